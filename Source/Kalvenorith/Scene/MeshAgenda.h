#pragma once

#include "Engine/Components/StaticMeshComponent.h"

class UCanvas;
class UFont;
class UMaterialInstanceDynamic;
class UTexture2D;
class UTextureRenderTarget2D;
struct FSlateFontInfo;

// One line of the calendar board: a flat mesh showing a texture it paints itself. Kinds (Tipo):
// 0 an economic event, 1 a recommendation of today, 2 an upcoming dividend, 3 and 4 the titles and
// column headers of recommendations and dividends, 5 the events' column header. The board fills
// the record, places the line and paints it; the line repaints itself on hover only, and a
// recommendation or a dividend opens its value when clicked.
class UMeshAgenda : public UStaticMeshComponent
{
	DECLARE_KALV_CLASS(UMeshAgenda, UStaticMeshComponent)

public:
	UMeshAgenda();

	// Reflected, in this order.
	FLinearColor ColorTexto = FLinearColor::White;
	FLinearColor ColorFondo = FLinearColor(FColor(0, 0, 40));
	// An event whose time has passed.
	FLinearColor ColorFondo1 = FLinearColor(FColor(48, 48, 88));
	// The country's flag of an event.
	TObjectPtr<UTexture2D> Imagen;
	int32 TamaX = 1200;
	int32 TamaY = 320;
	int32 Tipo = 0;

	// The record, texts as received (decimal comma included).
	FString Referencia;
	FDateTime Fecha;
	FDateTime FechaAbono;
	FString Nombre;
	FString ISIN;
	FString Plaza;
	FString Firma;
	FString Pais;
	FString Importancia;
	FString Anterior;
	FString Dato;
	FString Dato2;
	FString ColorDato;

	// One step of an event's importance.
	TObjectPtr<UTexture2D> Estrella;
	// The line's height on its board, kept by the board.
	float PosicionY = 0.0f;
	int32 TipoMaterial = 0;
	bool Encima = false;
	TObjectPtr<UTextureRenderTarget2D> Textura;

	// A new texture of TamaX x TamaY cleared to ColorFondo; kinds 0 to 3 also put a material showing
	// it on the slot and return that one, any other kind returns a plain dissolve instance.
	UMaterialInstanceDynamic* PonMaterial(int32 Kind, int32 Slot);
	// Paints the texture by Tipo; nothing before PonMaterial.
	void Pinta();

	void CustomOnBeginMouseOverSkel(UPrimitiveComponent* Actor);
	void CustomOnEndMouseOverSkel(UPrimitiveComponent* Actor);
	void NotifyActorOnClicked(UPrimitiveComponent* Actor, FKey ButtonPressed);

	// One column caption: a filled tile in the packed ARGB colour, the caption centred over it.
	void PintaCelda(UCanvas* Canvas, FVector2D Posicion, FVector2D Tamano, const FString& Titulo, uint32 Color, UFont* Fuente,
	    const FSlateFontInfo& Letra) const;

private:
	void Fondo(UCanvas* Canvas) const;
	void Separador(UCanvas* Canvas) const;
	void TextoEn(UCanvas* Canvas, double X, double Y, const FString& Texto, const FSlateFontInfo& Letra, const FLinearColor& Color) const;
	void TextoDerecha(UCanvas* Canvas, double R, const FString& Texto, const FSlateFontInfo& Letra, const FLinearColor& Color) const;
};
