/*
 * Paints one row or column header of a board onto a render target and shows it on the mesh through
 * a material. PonMaterial has to run first, because it creates the target that Pinta draws on;
 * Pinta then chooses the layout by Tipo and uses small helpers for background, captions and text.
 * The hover handlers flip Encima and call Pinta again, while a click hands the row's identifiers
 * to the game instance. Text sizes go through a shared engine font, whose legacy size Pinta saves
 * and puts back.
 */
#include "Scene/MeshAgenda.h"

#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/Texture.h"
#include "Render2D/Texture2D.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "Session/DatosGrafico.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_KALV_CLASS(UMeshAgenda)
{
	KPROP(ColorTexto);
	KPROP(ColorFondo);
	KPROP(ColorFondo1);
	KPROP(Imagen);
	KPROP(TamaX);
	KPROP(TamaY);
	KPROP(Tipo);
	KFUNC(CustomOnBeginMouseOverSkel);
	KFUNC(CustomOnEndMouseOverSkel);
	KFUNC(NotifyActorOnClicked);
}

namespace
{
	const FLinearColor Rojo = FLinearColor(FColor(255, 0, 0));
	const FLinearColor Verde = FLinearColor(FColor(0, 255, 0));
	const FLinearColor Banda = FLinearColor(FColor(0, 60, 220));
	constexpr uint32 ColorCelda = 0xFF464646u;

	// X and Ancho are texture units, laid out for a texture 1200 wide with a gap of 5 between
	// columns: 0 + 305 + 5 gives 310, the start of the second recommendation column. Each table
	// needs five entries, because Celdas in Pinta walks indices 0 to 4.
	struct FCelda
	{
		const TCHAR* Titulo;
		double X;
		double Ancho;
	};

	const FCelda CeldasRecomendaciones[] = {{TEXT("Valor"), 0, 305}, {TEXT("Firma"), 310, 385}, {TEXT("Ante."), 700, 165},
	    {TEXT("Obje."), 870, 165}, {TEXT("Ult.%"), 1040, 155}};
	const FCelda CeldasDividendos[] = {{TEXT("Valor"), 0, 315}, {TEXT("Descuento"), 320, 215}, {TEXT("Abono"), 540, 215},
	    {TEXT("Dividendo"), 760, 215}, {TEXT("Rent.%"), 980, 215}};
	const FCelda CeldasEventos[] = {{TEXT("Hora"), 0, 150}, {TEXT("Info"), 155, 450}, {TEXT("Anterior"), 610, 185},
	    {TEXT("Previsto"), 800, 185}, {TEXT("Dato"), 990, 210}};

	FSlateFontInfo Letra(const TCHAR* Cara, float Tamano)
	{
		// Widths are measured at the size in use, which the large font's legacy size must follow.
		UFont* Fuente = UFont::GetLargeFont();
		Fuente->LegacyFontSize = static_cast<int32>(Tamano);
		return FSlateFontInfo(Fuente, Tamano, FName(Cara));
	}

	void Dibujo(UCanvas* Canvas, UTexture2D* Textura, double X, double Y, double W, double H)
	{
		// No texture draws the engine's white one, as an event without a known flag shows.
		Canvas->K2_DrawTexture(Textura, FVector2D(X, Y), FVector2D(W, H), FVector2D(0, 0), FVector2D(1, 1), FLinearColor::White,
		    BLEND_Translucent, 0.0f, FVector2D(0.5, 0.5));
	}
}

UMeshAgenda::UMeshAgenda()
{
	Estrella = ConstructorHelpers::FObjectFinder<UTexture2D>(TEXT("/Game/Geometry/Meshes/EstrellaBu.EstrellaBu")).Object;
	OnBeginCursorOver.AddDynamic(this, &UMeshAgenda::CustomOnBeginMouseOverSkel);
	OnEndCursorOver.AddDynamic(this, &UMeshAgenda::CustomOnEndMouseOverSkel);
	OnClicked.AddDynamic(this, &UMeshAgenda::NotifyActorOnClicked);
}

UMaterialInstanceDynamic* UMeshAgenda::PonMaterial(int32 Kind, int32 Slot)
{
	UMaterialInstanceDynamic* Resultado = UMaterialInstanceDynamic::Create(
	    LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Bolsas/BolsaMadrid/Materials/M_Disolve_Inst.M_Disolve_Inst")), this);
	UTextureRenderTarget2D* Nueva = NewObject<UTextureRenderTarget2D>();
	Nueva->ClearColor = ColorFondo;
	// A negative size becomes 0 before the cast, since -1 as uint32 would ask for 4294967295
	// texels.
	Nueva->InitCustomFormat(static_cast<uint32>(std::max(TamaX, 0)), static_cast<uint32>(std::max(TamaY, 0)), PF_B8G8R8A8, true);
	Textura = Nueva;
	TipoMaterial = Kind;
	const TCHAR* Ruta = nullptr;
	switch (Kind)
	{
	case 0: Ruta = TEXT("/Game/Bolsas/BolsaMadrid/Materials/M_Disolve_Inst2.M_Disolve_Inst2"); break;
	case 1: Ruta = TEXT("/Game/Bolsas/BolsaMadrid/Materials/M_Disolve_Inst3.M_Disolve_Inst3"); break;
	case 2:
	case 3: Ruta = TEXT("/Game/Geometry/GraficoFondoAzul.GraficoFondoAzul"); break;
	default: return Resultado;
	}
	UMaterialInstanceDynamic* Material = UMaterialInstanceDynamic::Create(LoadObject<UMaterialInterface>(nullptr, Ruta), this);
	if (!Material)
	{
		return Resultado;
	}
	Material->SetTextureParameterValue(FName(TEXT("Base Texture")), Textura.Get());
	// Kinds 2 and 3 share a parent material and differ in this alone: 2 keeps the parent's
	// Specular.
	if (Kind != 2)
	{
		Material->SetScalarParameterValue(FName(TEXT("Specular")), 0.5f);
	}
	SetMaterial(Slot, Material);
	return Material;
}

void UMeshAgenda::TextoEn(
    UCanvas* Canvas, double X, double Y, const FString& Texto, const FSlateFontInfo& Fuente, const FLinearColor& Color) const
{
	if (Texto.IsEmpty())
	{
		return;
	}
	FCanvasTextItem Item(FVector2D(X, Y), FText::FromString(Texto), Fuente, Color);
	Item.BlendMode = SE_BLEND_Translucent;
	Canvas->DrawItem(Item);
}

// R is the right edge: the text is measured first and starts its own width before it, so a text
// 100 wide with R = 760 starts at 660. Figures of different lengths thus line up in their column.
void UMeshAgenda::TextoDerecha(
    UCanvas* Canvas, double R, const FString& Texto, const FSlateFontInfo& Fuente, const FLinearColor& Color) const
{
	const FCanvasTextItem Medida(FVector2D(0, 0), FText::FromString(Texto), Fuente, Color);
	TextoEn(Canvas, R - Medida.MeasureText().X, 3.0, Texto, Fuente, Color);
}

void UMeshAgenda::PintaCelda(
    UCanvas* Canvas, FVector2D Posicion, FVector2D Tamano, const FString& Titulo, uint32 Color, UFont*, const FSlateFontInfo& Fuente) const
{
	FCanvasTileItem Celda(Posicion, GWhiteTexture, Tamano, FLinearColor(FColor(Color)));
	Canvas->DrawItem(Celda);
	const FCanvasTextItem Medida(FVector2D(0, 0), FText::FromString(Titulo), Fuente, ColorTexto);
	// Truncating keeps the offset whole: a caption 100 wide in a tile of 305 leaves 205, half is
	// 102.5 and the caption starts 102 in. A caption wider than its tile sticks out on both sides.
	const double X = Posicion.X + std::trunc((Tamano.X - Medida.MeasureText().X) * 0.5);
	TextoEn(Canvas, X, Posicion.Y + 3.0, Titulo, Fuente, ColorTexto);
}

// The pointer wins over the past-event colour, which concerns Tipo 0 alone. The clock is read at
// painting time, so an event that passes while the row is shown changes colour at the next Pinta,
// not by itself.
void UMeshAgenda::Fondo(UCanvas* Canvas) const
{
	FLinearColor Color = ColorFondo;
	if (Encima)
	{
		Color = FLinearColor(FColor::FromHex(TEXT("303030FF")));
	}
	else if (Tipo == 0 && FDateTime::Now() > Fecha)
	{
		Color = ColorFondo1;
	}
	FCanvasTileItem Tile(FVector2D(0, 0), GWhiteTexture, FVector2D(TamaX + 5, TamaY), Color);
	Canvas->DrawItem(Tile);
}

void UMeshAgenda::Separador(UCanvas* Canvas) const
{
	FCanvasLineItem Raya(FVector2D(10, TamaY - 1), FVector2D(TamaX, TamaY - 1));
	Raya.LineThickness = 2.0f;
	Raya.SetColor(FLinearColor(FColor(90, 90, 90)));
	Canvas->DrawItem(Raya);
}

void UMeshAgenda::Pinta()
{
	if (!Textura)
	{
		return;
	}
	Textura->ClearColor = ColorFondo;
	UCanvas* Canvas = nullptr;
	FVector2D Tamano;
	FDrawToRenderTargetContext Contexto;
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(this, Textura.Get(), Canvas, Tamano, Contexto);
	if (!Canvas)
	{
		return;
	}
	UFont* Fuente = UFont::GetLargeFont();
	// Letra changes the size of the one large font that other users share, so the old value is
	// kept here and restored before leaving. The early returns above come before any change and
	// need no restoring.
	const int32 TamanoPrevio = Fuente->LegacyFontSize;
	const auto Celdas = [&](const FCelda* Lista, const FSlateFontInfo& L)
	{
		for (int32 I = 0; I < 5; ++I)
		{
			PintaCelda(Canvas, FVector2D(Lista[I].X, 70), FVector2D(Lista[I].Ancho, 48), Lista[I].Titulo, ColorCelda, Fuente, L);
		}
	};
	switch (Tipo)
	{
	case 0:
	{
		Fondo(Canvas);
		// The name is drawn at 30 before Letra is called for 28, because each call resets the
		// shared font's legacy size; the right-aligned texts further down are then measured at 28.
		TextoEn(Canvas, 10, 60, Nombre, Letra(TEXT("Normal"), 30.0f), ColorTexto);
		const FSlateFontInfo Normal = Letra(TEXT("Normal"), 28.0f);
		TextoEn(Canvas, 10, 3, FString::Printf(TEXT("%.2d:%.2d"), Fecha.GetHour(), Fecha.GetMinute()), Normal, ColorTexto);
		const FSlateFontInfo Negrita = Letra(TEXT("Bold"), 28.0f);
		// The right edges fall inside the columns of CeldasEventos: 760 in Anterior (610 to 795),
		// 970 in Previsto (800 to 985), 1180 in Dato (990 to 1200). If a column moves there, these
		// must follow.
		TextoDerecha(Canvas, 760, Anterior, Negrita, ColorTexto);
		TextoDerecha(Canvas, 970, Dato2, Negrita, ColorTexto);
		// Without a known colour code the figure itself is left out, not just its colour; 0 takes
		// the text colour, 1 green and 2 red.
		if (ColorDato == TEXT("0") || ColorDato == TEXT("1") || ColorDato == TEXT("2"))
		{
			TextoDerecha(Canvas, 1180, Dato, Negrita, ColorDato == TEXT("0") ? ColorTexto : (ColorDato == TEXT("1") ? Verde : Rojo));
		}
		Dibujo(Canvas, Imagen.Get(), 185, -5, 58, 58);
		// Codes 0, 1 and 2 give one, two and three stars, at 270, 340 and 410; any other text
		// gives none.
		const int32 Estrellas = Importancia == TEXT("0") ? 1 : (Importancia == TEXT("1") ? 2 : (Importancia == TEXT("2") ? 3 : 0));
		for (int32 I = 0; I < Estrellas; ++I)
		{
			Dibujo(Canvas, Estrella.Get(), 270 + 70 * I, -3, 50, 50);
		}
		Separador(Canvas);
		break;
	}
	case 1:
	{
		const FSlateFontInfo Normal = Letra(TEXT("Normal"), 28.0f);
		Fondo(Canvas);
		TextoEn(Canvas, 10, 3, Nombre, Normal, ColorTexto);
		TextoEn(Canvas, 320, 3, Firma, Normal, ColorTexto);
		TextoDerecha(Canvas, 855, Anterior, Normal, ColorTexto);
		// Here code 0 means red and anything else green, unlike the events above, so the code has
		// to be read together with Tipo.
		TextoDerecha(Canvas, 1020, Dato, Normal, ColorDato == TEXT("0") ? Rojo : Verde);
		// The figure is kept as text, so its sign is looked for there: -1,25 is red, 0,00 green.
		TextoDerecha(Canvas, 1190, Dato2, Normal, Dato2.Contains(TEXT("-")) ? Rojo : Verde);
		Separador(Canvas);
		break;
	}
	case 2:
	{
		const FSlateFontInfo Normal = Letra(TEXT("Normal"), 28.0f);
		Fondo(Canvas);
		TextoEn(Canvas, 10, 3, Nombre, Normal, ColorTexto);
		TextoEn(Canvas, 350, 3, Fecha.ToString(TEXT("%d/%m/%Y")), Normal, ColorTexto);
		TextoEn(Canvas, 570, 3, FechaAbono.ToString(TEXT("%d/%m/%Y")), Normal, ColorTexto);
		TextoDerecha(Canvas, 960, Dato, Normal, ColorTexto);
		TextoDerecha(Canvas, 1190, Dato2, Normal, Verde);
		Separador(Canvas);
		break;
	}
	case 3:
	case 4:
	{
		FCanvasTileItem Cinta(FVector2D(0, 0), GWhiteTexture, FVector2D(TamaX, 60), Banda);
		Canvas->DrawItem(Cinta);
		const FSlateFontInfo Normal = Letra(TEXT("Normal"), 28.0f);
		TextoEn(Canvas, 10, 8, Tipo == 3 ? TEXT("RECOMENDACIONES HOY") : TEXT("PROXIMOS DIVIDENDOS"), Normal, ColorTexto);
		Celdas(Tipo == 3 ? CeldasRecomendaciones : CeldasDividendos, Normal);
		break;
	}
	// Tipos 3, 4 and 5 do not call Fondo, so hovering repaints them with the same content.
	case 5: Celdas(CeldasEventos, Letra(TEXT("Bold"), 28.0f)); break;
	default: break;
	}
	Fuente->LegacyFontSize = TamanoPrevio;
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(this, Contexto);
}

void UMeshAgenda::CustomOnBeginMouseOverSkel(UPrimitiveComponent*)
{
	Encima = true;
	ShellUtil::PonCursor(this, EMouseCursor::Hand);
	Pinta();
}

void UMeshAgenda::CustomOnEndMouseOverSkel(UPrimitiveComponent*)
{
	Encima = false;
	ShellUtil::PonCursor(this, EMouseCursor::Crosshairs);
	Pinta();
}

void UMeshAgenda::NotifyActorOnClicked(UPrimitiveComponent*, FKey)
{
	if (Tipo != 1 && Tipo != 2)
	{
		return;
	}
	FDatosGrafico Datos;
	Datos.ISIN = ISIN;
	Datos.Plaza = Plaza;
	Datos.NombreLargo = Nombre;
	UWorld* Mundo = GetWorld();
	if (UZendavoGameInstance* J = Mundo ? Mundo->GetGameInstance<UZendavoGameInstance>() : nullptr)
	{
		J->AbrirGraficoPrin(Datos);
	}
}
