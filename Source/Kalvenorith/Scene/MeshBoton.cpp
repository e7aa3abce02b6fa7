/*
 * Paints a button onto its own render target: first the background, then the picture if the kind
 * has one, last the text on top. PonMaterial must come first, since it creates the target, and has
 * to be called again if TamaX or TamaY change. The pointer handlers change Encima and repaint;
 * Encima and Seleccionado together choose the background, and whoever changes Seleccionado or the
 * text must call Pinta for it to show.
 */
#include "Scene/MeshBoton.h"

#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/Texture.h"
#include "Render2D/Texture2D.h"
#include "Render2D/TextureRenderTarget2D.h"

#include <algorithm>

IMPLEMENT_KALV_CLASS(UMeshBoton)
{
	KPROP(Fondo);
	KPROP(FondoOver);
	KPROP(Imagen);
	KPROP(TamaX);
	KPROP(TamaY);
	KPROP(TipoBoton);
	KPROP(ColorTexto);
	KPROP(ColorFondo);
	KPROP(ColorFondoSelec);
	KPROP(ColorFondoOver);
	KPROP(ColorBorde);
	KPROP(Texto);
	KFUNC(CustomOnBeginMouseOverSkel);
	KFUNC(CustomOnEndMouseOverSkel);
	KFUNC(NotifyActorOnClicked);
}

namespace
{
	const TCHAR* const MaterialBoton = TEXT("/Game/Geometry/GraficoFondoAzul.GraficoFondoAzul");

	void Cursor(UWorld* Mundo, EMouseCursor::Type Tipo)
	{
		if (APlayerController* PC = Mundo ? Mundo->GetFirstPlayerController() : nullptr)
		{
			PC->CurrentMouseCursor = Tipo;
		}
	}

	void Dibujo(UCanvas* Canvas, UTexture2D* Textura, double X, double Y, double W, double H)
	{
		// K2_DrawTexture would fill the place of a missing picture with white, so null is skipped.
		if (Textura)
		{
			Canvas->K2_DrawTexture(Textura, FVector2D(X, Y), FVector2D(W, H), FVector2D(0, 0), FVector2D(1, 1), FLinearColor::White,
			    BLEND_Translucent, 0.0f, FVector2D(0.5, 0.5));
		}
	}
}

UMeshBoton::UMeshBoton()
{
	Fondo = ConstructorHelpers::FObjectFinder<UTexture2D>(TEXT("/Game/Geometry/PantallaPequeRoja2.PantallaPequeRoja2")).Object;
	FondoOver = Fondo;
	Imagen = ConstructorHelpers::FObjectFinder<UTexture2D>(TEXT("/Game/Geometry/Grafico/banco__4_.banco__4_")).Object;
	OnBeginCursorOver.AddDynamic(this, &UMeshBoton::CustomOnBeginMouseOverSkel);
	OnEndCursorOver.AddDynamic(this, &UMeshBoton::CustomOnEndMouseOverSkel);
}

const TCHAR* UMeshBoton::CaraTexto(int32 Tipo) { return Tipo == 2 || Tipo == 6 ? TEXT("Bold") : TEXT("Normal"); }

// Pinta repeats 22, 42 and 28 where it measures the text for kinds 1, 6 and the default, so a size
// changed here must be changed there too or the text goes off centre.
float UMeshBoton::TamanoTexto(int32 Tipo)
{
	switch (Tipo)
	{
	case 1: return 22.0f;
	case 2: return 32.0f;
	case 6: return 42.0f;
	default: return 28.0f;
	}
}

UMaterialInstanceDynamic* UMeshBoton::PonMaterial(int32 TipoMat, int32 Slot)
{
	UMaterialInterface* Padre = LoadObject<UMaterialInterface>(nullptr, MaterialBoton);
	UMaterialInstanceDynamic* Resultado = UMaterialInstanceDynamic::Create(Padre, this);
	UTextureRenderTarget2D* Nueva = NewObject<UTextureRenderTarget2D>(this);
	Nueva->ClearColor = ColorFondo;
	Nueva->InitCustomFormat(static_cast<uint32>(std::max(TamaX, 0)), static_cast<uint32>(std::max(TamaY, 0)), PF_B8G8R8A8, true);
	Textura = Nueva;
	MaterialPuesto = 1;
	TipoMaterial = TipoMat;
	// For other kinds the returned instance has no texture set, so connecting it to Textura and
	// placing it is left to the caller.
	if (TipoMat != 0)
	{
		return Resultado;
	}
	UMaterialInstanceDynamic* Material = UMaterialInstanceDynamic::Create(Padre, this);
	if (!Material)
	{
		return Resultado;
	}
	Material->SetTextureParameterValue(FName(TEXT("Base Texture")), Textura.Get());
	SetMaterial(Slot, Material);
	return Material;
}

void UMeshBoton::Pinta()
{
	if (!Textura)
	{
		return;
	}
	Textura->ClearColor = ColorFondo;
	// The red is covered by the background tile right after, as long as the tile is opaque and
	// TamaX and TamaY are those the texture was made with.
	UKismetRenderingLibrary::ClearRenderTarget2D(this, Textura.Get(), FLinearColor(1.0f, 0.0f, 0.0f, 1.0f));
	UCanvas* Canvas = nullptr;
	FVector2D Tamano;
	FDrawToRenderTargetContext Contexto;
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(this, Textura.Get(), Canvas, Tamano, Contexto);
	// The pointer comes before the selection, so the selected colour shows under the pointer just
	// because the hover handler leaves Encima false for a selected button.
	const FLinearColor Fondo1 = Encima ? ColorFondoOver : (Seleccionado ? ColorFondoSelec : ColorFondo);
	FCanvasTileItem Fondo2(FVector2D(0, 0), GWhiteTexture, FVector2D(TamaX, TamaY), Fondo1);
	Canvas->DrawItem(Fondo2);
	if (TipoBoton == 1 && Texto.IsEmpty())
	{
		FCanvasLineItem Raya(FVector2D(0, TamaY - 2), FVector2D(TamaX, TamaY - 2));
		Raya.LineThickness = 3.0f;
		Raya.SetColor(ColorBorde);
		Canvas->DrawItem(Raya);
	}
	const auto Medida = [&](float Tamano1)
	{
		const FCanvasTextItem M(FVector2D(0, 0), FText::FromString(Texto),
		    FSlateFontInfo(UFont::GetLargeFont(), Tamano1, FName(CaraTexto(TipoBoton))), ColorTexto);
		return M.MeasureText();
	};
	// With TamaX 1200 and a text 300 wide, X is 450. Kind 6 measures again below at its own size.
	FVector2D Caja = Medida(TipoBoton == 1 ? 22.0f : 28.0f);
	double X = (TamaX - Caja.X) / 2.0;
	double Y = (TamaY - Caja.Y) / 2.0;
	if (TipoBoton == 2)
	{
		// The picture ends at 64, so a text starting at 80 clears it; Y stays as centred above.
		Dibujo(Canvas, Imagen.Get(), 6, 1, 58, 58);
		X = 80.0;
	}
	else if (TipoBoton == 3)
	{
		Dibujo(Canvas, Imagen.Get(), 0, 0, TamaX, TamaY);
	}
	else if (TipoBoton == 6)
	{
		Caja = Medida(42.0f);
		// The picture leaves 50 at each side, 80 above for the title and 20 below, so the button
		// must measure more than 100 in both directions: 400 x 400 gives a picture of 300 x 300.
		Dibujo(Canvas, Imagen.Get(), 50, 80, TamaX - 100, TamaY - 100);
		X = (TamaX - Caja.X) / 2.0;
		Y = 2.0;
	}
	if (!Texto.IsEmpty())
	{
		FCanvasTextItem Item(FVector2D(X, Y), FText::FromString(Texto),
		    FSlateFontInfo(UFont::GetLargeFont(), TamanoTexto(TipoBoton), FName(CaraTexto(TipoBoton))), ColorTexto);
		Item.BlendMode = SE_BLEND_Translucent;
		Canvas->DrawItem(Item);
	}
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(this, Contexto);
}

void UMeshBoton::CustomOnBeginMouseOverSkel(UPrimitiveComponent*)
{
	if (TipoBoton == 2)
	{
		return;
	}
	// A selected button keeps its selected background under the pointer.
	Encima = !Seleccionado;
	Cursor(GetWorld(), EMouseCursor::Hand);
	Pinta();
}

void UMeshBoton::CustomOnEndMouseOverSkel(UPrimitiveComponent*)
{
	if (TipoBoton == 2)
	{
		return;
	}
	Encima = false;
	Cursor(GetWorld(), EMouseCursor::Crosshairs);
	Pinta();
}

void UMeshBoton::NotifyActorOnClicked(UPrimitiveComponent*, FKey) {}
