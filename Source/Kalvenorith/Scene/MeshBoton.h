#pragma once

#include "Engine/Components/StaticMeshComponent.h"

class UCanvas;
class UMaterialInstanceDynamic;
class UTexture2D;
class UTextureRenderTarget2D;

// A button of the 3D boards: a flat mesh showing a texture it paints itself, a background that
// follows the pointer and the selection, an optional picture and a centred text. Its board binds
// the clicks; the button handles only its highlight. Kinds (TipoBoton): 1 an underline while it has
// no text, 2 a picture at the left and no highlight, 3 a picture over the whole button, 6 a large
// picture under a title; any other a plain text.
class UMeshBoton : public UStaticMeshComponent
{
	DECLARE_KALV_CLASS(UMeshBoton, UStaticMeshComponent)

public:
	UMeshBoton();

	// Reflected, in this order. Fondo and FondoOver are editable only.
	TObjectPtr<UTexture2D> Fondo;
	TObjectPtr<UTexture2D> FondoOver;
	TObjectPtr<UTexture2D> Imagen;
	int32 TamaX = 1200;
	int32 TamaY = 60;
	int32 TipoBoton = 0;
	FLinearColor ColorTexto = FLinearColor(FColor(255, 255, 255));
	FLinearColor ColorFondo = FLinearColor(FColor(70, 70, 70));
	FLinearColor ColorFondoSelec = FLinearColor(FColor(100, 100, 100));
	FLinearColor ColorFondoOver = FLinearColor(FColor(50, 50, 50));
	FLinearColor ColorBorde = FLinearColor(FColor(180, 180, 180));
	FString Texto;

	bool Encima = false;
	// The selected button of its group; written by the board.
	bool Seleccionado = false;
	TObjectPtr<UTextureRenderTarget2D> Textura;
	int32 MaterialPuesto = 0;
	int32 TipoMaterial = 0;
	// A day the calendar board keeps on its day buttons.
	FString FechaDia;

	// A new texture; kind 0 also shows it on the slot.
	UMaterialInstanceDynamic* PonMaterial(int32 TipoMat, int32 Slot);
	// Paints the texture; nothing before PonMaterial.
	void Pinta();

	void CustomOnBeginMouseOverSkel(UPrimitiveComponent* Actor);
	void CustomOnEndMouseOverSkel(UPrimitiveComponent* Actor);
	// Does nothing: the board binds the clicks.
	void NotifyActorOnClicked(UPrimitiveComponent* Actor, FKey ButtonPressed);

	// The face and size of the button's text by kind.
	static const TCHAR* CaraTexto(int32 Tipo);
	static float TamanoTexto(int32 Tipo);
};
