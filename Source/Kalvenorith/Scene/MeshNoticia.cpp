/*
 * Shows one news item on a mesh by painting its headline, date, writer and photo into a texture
 * that the mesh's material displays. PonMaterial creates that texture, and Repinta does nothing
 * until it exists. PonVisible starts the photo download on the first showing, and a good reply
 * stores the decoded image and repaints. Hovering changes the highlight and repaints too, while a
 * short press opens the item's link. Pinta chooses the layout by Tipo and draws straight from the
 * component's fields, so a changed field shows only after the next repaint.
 */
#include "Scene/MeshNoticia.h"

#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/Texture.h"
#include "Render2D/Texture2D.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "Scene/RelojEscena.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/OpenUrlIOS.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogPantallaNoticia, Log, All);

IMPLEMENT_KALV_CLASS(UMeshNoticia)
{
	KPROP(Tipo);
	KPROP(Link);
	KPROP(Foto);
	KPROP(Texto);
	KPROP(Cabecera);
	KPROP(Fecha);
	KPROP(Redactor);
	KPROP(TamaX);
	KPROP(TamaY);
	KPROP(ColorTexto);
	KPROP(ColorFondo);
	KPROP(Imagen);
	KFUNC(CustomOnBeginMouseOverSkel);
	KFUNC(CustomOnEndMouseOverSkel);
	KFUNC(CustomOnInputTouchBegin);
	KFUNC(CustomOnInputTouchEnd);
	KFUNC(NotifyActorOnClicked);
	KFUNC(NotifyActorRelease);
}

UMeshNoticia::UMeshNoticia()
{
	OnInputTouchEnd.AddDynamic(this, &UMeshNoticia::CustomOnInputTouchEnd);
	OnInputTouchBegin.AddDynamic(this, &UMeshNoticia::CustomOnInputTouchBegin);
	OnBeginCursorOver.AddDynamic(this, &UMeshNoticia::CustomOnBeginMouseOverSkel);
	OnEndCursorOver.AddDynamic(this, &UMeshNoticia::CustomOnEndMouseOverSkel);
	OnClicked.AddDynamic(this, &UMeshNoticia::NotifyActorOnClicked);
	OnReleased.AddDynamic(this, &UMeshNoticia::NotifyActorRelease);
	ModuloRed = &FHttpModule::Get();
}

// The texture is made once and handed to each new material, so switching materials keeps what is
// already painted. Later changes to TamaX or TamaY do not resize it.
UMaterialInstanceDynamic* UMeshNoticia::PonMaterial(int32 TipoMat)
{
	ModuloRed = &FHttpModule::Get();
	if (TexturaCreada == 0)
	{
		UTextureRenderTarget2D* Nueva = NewObject<UTextureRenderTarget2D>(this);
		Nueva->ClearColor = ColorFondo;
		// A negative size is raised to 0 first, since the unsigned cast would turn -1 into
		// 4294967295.
		Nueva->InitCustomFormat(static_cast<uint32>(std::max(TamaX, 0)), static_cast<uint32>(std::max(TamaY, 0)), PF_B8G8R8A8, true);
		Textura = Nueva;
	}
	TexturaCreada = 1;
	EstadoMaterial = TipoMat;
	static const TCHAR* const Materiales[] = {TEXT("/Game/Bolsas/BolsaMadrid/Materials/M_Disolve_Inst.M_Disolve_Inst"),
	    TEXT("/Game/Bolsas/BolsaMadrid/Materials/M_Disolve_Inst1.M_Disolve_Inst1"),
	    TEXT("/Game/Bolsas/BolsaMadrid/Materials/M_Disolve_Inst2.M_Disolve_Inst2"),
	    TEXT("/Game/Bolsas/BolsaMadrid/Materials/M_Disolve_Inst3.M_Disolve_Inst3")};
	// Guards the table index. A kind outside 0 to 3 gets no material, though the texture exists
	// and EstadoMaterial already holds that kind.
	if (TipoMat < 0 || TipoMat > 3)
	{
		return nullptr;
	}
	UMaterialInstanceDynamic* Material =
	    UMaterialInstanceDynamic::Create(LoadObject<UMaterialInterface>(nullptr, Materiales[TipoMat]), this);
	if (!Material)
	{
		return nullptr;
	}
	Material->SetTextureParameterValue(FName(TEXT("Base Texture")), Textura.Get());
	SetMaterial(0, Material);
	return Material;
}

void UMeshNoticia::Repinta()
{
	if (!Textura)
	{
		return;
	}
	// Picks up a ColorFondo changed since the texture was created.
	Textura->ClearColor = ColorFondo;
	UCanvas* Canvas = nullptr;
	FVector2D Tamano;
	FDrawToRenderTargetContext Contexto;
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(this, Textura.Get(), Canvas, Tamano, Contexto);
	Pinta(0, 0, Canvas);
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(this, Contexto);
}

TArray<FString> UMeshNoticia::Lineas(float Tamano, float Ancho, float Alto) const
{
	UFont* Fuente = UFont::GetLargeFont();
	// The wrapper measures in the font at its legacy size, which the other painters expect at 12.
	Fuente->LegacyFontSize = static_cast<int32>(Tamano);
	TArray<FWrappedStringElement> Partes;
	FCanvasWordWrapper().Execute(*Texto, FTextSizingParameters(0.0f, 0.0f, Ancho, Alto, Fuente, 0.0f), Partes, nullptr);
	// The font object is shared, so its size must go back before anyone else measures with it; a
	// return added between the two assignments would leave it altered.
	Fuente->LegacyFontSize = 12;
	TArray<FString> Resultado;
	for (const FWrappedStringElement& P : Partes)
	{
		Resultado.Add(P.Value);
	}
	return Resultado;
}

void UMeshNoticia::TextoEn(UCanvas* Canvas, double X, double Y, const FString& Linea, const TCHAR* Cara, float Tamano) const
{
	if (Linea.IsEmpty())
	{
		return;
	}
	FCanvasTextItem Item(FVector2D(X, Y), FText::FromString(Linea), FSlateFontInfo(UFont::GetLargeFont(), Tamano, FName(Cara)), ColorTexto);
	Item.BlendMode = SE_BLEND_Translucent;
	Canvas->DrawItem(Item);
}

void UMeshNoticia::Titular(UCanvas* Canvas, const TCHAR* Cara, float Tamano, float Ancho, float Alto, double X, double Y) const
{
	const TArray<FString> L = Lineas(Tamano, Ancho, Alto);
	for (int32 I = 0; I < L.Num(); ++I)
	{
		// Lines are a fixed 60 pixels apart whatever the letter size, so the third starts at Y +
		// 120. Alto only reaches the wrapper; each line that comes back is drawn.
		TextoEn(Canvas, X, Y + 60.0 * I, L[I], Cara, Tamano);
	}
}

void UMeshNoticia::FotoEn(UCanvas* Canvas, double X, double Y, double W, double H) const
{
	// Until the photo comes its place is plain white.
	Canvas->K2_DrawTexture(Imagen.Get(), FVector2D(X, Y), FVector2D(W, H), FVector2D(0, 0), FVector2D(1, 1), FLinearColor::White,
	    BLEND_Translucent, 0.0f, FVector2D(0.5, 0.5));
}

void UMeshNoticia::Pinta(int32 X, int32 Y, UCanvas* Canvas)
{
	if (!Canvas)
	{
		return;
	}
	const double W = TamaX;
	const double H = TamaY;
	// Kind 2 keeps its background under the cursor and gets the red frame at the end instead.
	const FLinearColor Fondo = Encima && Tipo != 2 ? FLinearColor(FColor::FromHex(TEXT("0000daFF"))) : ColorFondo;
	FCanvasTileItem Tile(FVector2D(0, 0), GWhiteTexture, FVector2D(W, H), Fondo);
	Canvas->DrawItem(Tile);
	const float WF = static_cast<float>(W);
	switch (Tipo)
	{
	case 0:
		// The bottom 200 pixels belong to the texts. At a height of 800 the photo takes 600, the
		// headline starts at 610 and the date stands at 764.
		FotoEn(Canvas, X, Y, W, H - 200);
		Titular(Canvas, TEXT("Bold"), 42.0f, WF, 200.0f, X + 10, Y + H - 190);
		TextoEn(Canvas, X + W - 210, Y + H - 36, Fecha, TEXT("Bold"), 24.0f);
		TextoEn(Canvas, X + 10, Y + H - 40, Redactor, TEXT("Bold"), 28.0f);
		break;
	case 1:
	case 2:
		// The photo keeps the left 380 pixels; the headline starts at 400 and wraps in the width
		// that remains.
		FotoEn(Canvas, X, Y + (Tipo == 1 ? 10 : 8), 380, Tipo == 1 ? 280 : 304);
		Titular(Canvas, Tipo == 1 ? TEXT("Bold") : TEXT("Normal"), Tipo == 1 ? 40.0f : 46.0f, WF - 400.0f, 300.0f, X + 400, Y + 20);
		TextoEn(Canvas, X + W - 200, Y + H - 38, Fecha, TEXT("Bold"), 24.0f);
		TextoEn(Canvas, X + 400, Y + H - 42, Redactor, TEXT("Bold"), 28.0f);
		break;
	case 3:
		// Decided by the address, not by the image: an item with a photo address shows no headline
		// here, even while the photo is still on its way.
		if (!Foto.IsEmpty())
		{
			FotoEn(Canvas, X, Y, W, H);
		}
		else
		{
			const TArray<FString> L = Lineas(60.0f, WF, 250.0f);
			// A single line sits lower, at 120; two lines start at 40 and 100.
			const double Y0 = Y + (L.Num() == 1 ? 120.0 : 40.0);
			for (int32 I = 0; I < L.Num(); ++I)
			{
				TextoEn(Canvas, X + 40, Y0 + 60.0 * I, L[I], TEXT("Bold"), 60.0f);
			}
		}
		break;
	case 4:
		FotoEn(Canvas, X + 10, Y + 10, W - 20, H - 300);
		Titular(Canvas, TEXT("Normal"), 42.0f, WF, 200.0f, X + 10, Y + H - 270);
		TextoEn(Canvas, X + W - 210, Y + H - 46, Fecha, TEXT("Bold"), 24.0f);
		TextoEn(Canvas, X + 10, Y + H - 50, Redactor, TEXT("Bold"), 28.0f);
		break;
	default: break;
	}
	if (Tipo == 0 || Tipo == 1)
	{
		FCanvasLineItem Raya(FVector2D(0, H), FVector2D(W, H));
		Raya.LineThickness = 2.0f;
		Raya.SetColor(FLinearColor(0.0f, 0.0f, 1.0f, 1.0f));
		Canvas->DrawItem(Raya);
	}
	// Painted last so that neither the photo nor the texts cover the frame.
	if (Tipo == 2 && Encima)
	{
		FCanvasBoxItem Marco(FVector2D(0, 0), FVector2D(W, H));
		Marco.LineThickness = 6.0f;
		Marco.SetColor(FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
		Canvas->DrawItem(Marco);
	}
}

void UMeshNoticia::PideFoto()
{
	// A photo comes only from the web: no other scheme, no server path.
	if (!UZendavoGameInstance::EsDireccionAbsoluta(Foto))
	{
		if (!Foto.IsEmpty())
		{
			UE_LOG(LogPantallaNoticia, Warning, TEXT("News screen: a photo address that is not http or https; not asked for"));
		}
		return;
	}
	FHttpModule& Modulo = ModuloRed ? *ModuloRed : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	Peticion->OnProcessRequestComplete().BindWeakLambda(this,
	    [this, Pedida = Foto](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
	    {
		    // A photo for an address the screen no longer shows is not this item's.
		    if (Pedida == Foto)
		    {
			    RespuestaFoto(P, R, bConectado);
		    }
	    });
	Peticion->SetURL(Foto);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->ProcessRequest();
}

void UMeshNoticia::RespuestaFoto(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	// A failed reply leaves Imagen and the painted texture as they were.
	if (!bConectado || !Respuesta.IsValid() || Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	// Also covers a photo requested before the first PonVisible, which then does not ask for it
	// again.
	FotoPedida = true;
	UWorld* Mundo = GetWorld();
	UZendavoGameInstance* J = Mundo ? Mundo->GetGameInstance<UZendavoGameInstance>() : nullptr;
	Imagen = (J ? J : GetMutableDefault<UZendavoGameInstance>())->DecodificaImagen(Respuesta->GetContent());
	Repinta();
}

void UMeshNoticia::PonVisible(bool bVisible)
{
	if (!bVisible)
	{
		SetVisibility(false, true);
		return;
	}
	// The flag is set whether or not PideFoto could send anything, so hiding and showing the item
	// does not repeat the request.
	if (!FotoPedida)
	{
		PideFoto();
		FotoPedida = true;
	}
	SetVisibility(true, true);
	// Position relative to the board's scroll. With PosicionY 900 and a scroll of 500 the result
	// is 400 and material 1 is set; at a scroll of 700 it is 200 and material 0 returns. Testing
	// EstadoMaterial avoids building a new material on each call, and leaves kinds 2 and 3 alone.
	const int32 D = PosicionY - DesplazamientoTablero;
	if (D >= 300 && EstadoMaterial == 0)
	{
		PonMaterial(1);
	}
	else if (D < 300 && EstadoMaterial == 1)
	{
		PonMaterial(0);
	}
}

void UMeshNoticia::CustomOnBeginMouseOverSkel(UPrimitiveComponent*)
{
	// An item without a link does not react to the cursor, as a press on it would open nothing.
	if (!Link.IsEmpty())
	{
		Encima = true;
		Repinta();
	}
}

void UMeshNoticia::CustomOnEndMouseOverSkel(UPrimitiveComponent*)
{
	if (!Link.IsEmpty())
	{
		Encima = false;
		Repinta();
	}
}

// Touch shares the mouse path; the empty key does no harm because the handlers ignore it.
void UMeshNoticia::CustomOnInputTouchBegin(ETouchIndex::Type, UPrimitiveComponent* Actor) { NotifyActorOnClicked(Actor, FKey()); }

void UMeshNoticia::CustomOnInputTouchEnd(ETouchIndex::Type, UPrimitiveComponent* Actor) { NotifyActorRelease(Actor, FKey()); }

void UMeshNoticia::NotifyActorOnClicked(UPrimitiveComponent*, FKey)
{
	Pulsado = true;
	TiempoPulsado = FRelojEscena::Ahora();
}

void UMeshNoticia::NotifyActorRelease(UPrimitiveComponent*, FKey)
{
	// A release counts only after a press that began on this mesh.
	if (!Pulsado)
	{
		return;
	}
	Pulsado = false;
	// A press lasting exactly PulsacionCorta still opens the link; a longer one only clears
	// Pulsado.
	if (FRelojEscena::Ahora() - TiempoPulsado <= FRelojEscena::PulsacionCorta && !Link.IsEmpty())
	{
		UOpenUrlIOS::LaunchURLForIos(Link);
	}
}
