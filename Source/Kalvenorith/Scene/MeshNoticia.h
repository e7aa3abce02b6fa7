#pragma once

#include "Engine/Components/StaticMeshComponent.h"
#include "Http/HttpModule.h"

class UCanvas;
class UMaterialInstanceDynamic;
class UTexture2D;
class UTextureRenderTarget2D;

// A flat screen of the scene showing one news item or one heading: photo, word-wrapped headline,
// date and author painted on its own texture, shown through a dissolve material. The pointer over
// it highlights it and a short click opens its link. Layouts (Tipo): 0 a large item with the photo
// above, 1 a small one with the photo at the left, 2 the same in normal type with a framed hover,
// 3 a heading (or only its photo), 4 a photo item with the texts below.
class UMeshNoticia : public UStaticMeshComponent
{
	DECLARE_KALV_CLASS(UMeshNoticia, UStaticMeshComponent)

public:
	UMeshNoticia();

	// Reflected, in this order.
	int32 Tipo = 0;
	// What a click opens; an empty link leaves the screen inert.
	FString Link;
	// The photo's whole address.
	FString Foto;
	FString Texto;
	// Declared; not used.
	FString Cabecera;
	FString Fecha;
	FString Redactor;
	int32 TamaX = 1200;
	int32 TamaY = 320;
	FLinearColor ColorTexto = FLinearColor(FColor(10, 10, 10));
	FLinearColor ColorFondo = FLinearColor::White;
	// The downloaded photo.
	TObjectPtr<UTexture2D> Imagen;

	TObjectPtr<UTextureRenderTarget2D> Textura;
	int32 TexturaCreada = 0;
	// The dissolve material kind on element 0.
	int32 EstadoMaterial = 0;
	// Place along the board's scroll axis, and the board's scroll offset; written by the board.
	int32 PosicionY = 0;
	int32 DesplazamientoTablero = 0;
	bool Encima = false;
	bool Pulsado = false;
	int64 TiempoPulsado = 0;
	// The photo has been asked for, or has come.
	bool FotoPedida = false;
	FHttpModule* ModuloRed = nullptr;

	// Makes the texture once and puts the dissolve material of that kind (0 to 3) on element 0.
	UMaterialInstanceDynamic* PonMaterial(int32 TipoMat);
	void Repinta();
	void Pinta(int32 X, int32 Y, UCanvas* Canvas);
	// Asks for the photo; only an http or https address is asked for.
	void PideFoto();
	void RespuestaFoto(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	// Shows or hides the screen as its board scrolls; shown, it asks for its photo once and fades
	// far from the board's top.
	void PonVisible(bool bVisible);

	void CustomOnBeginMouseOverSkel(UPrimitiveComponent* Actor);
	void CustomOnEndMouseOverSkel(UPrimitiveComponent* Actor);
	void CustomOnInputTouchBegin(ETouchIndex::Type FingerIndex, UPrimitiveComponent* Actor);
	void CustomOnInputTouchEnd(ETouchIndex::Type FingerIndex, UPrimitiveComponent* Actor);
	void NotifyActorOnClicked(UPrimitiveComponent* Actor, FKey ButtonPressed);
	void NotifyActorRelease(UPrimitiveComponent* Actor, FKey ButtonPressed);

	// The headline's lines for a wrap width and height at a font size.
	TArray<FString> Lineas(float Tamano, float Ancho, float Alto) const;

private:
	void TextoEn(UCanvas* Canvas, double X, double Y, const FString& Linea, const TCHAR* Cara, float Tamano) const;
	void Titular(UCanvas* Canvas, const TCHAR* Cara, float Tamano, float Ancho, float Alto, double X, double Y) const;
	void FotoEn(UCanvas* Canvas, double X, double Y, double W, double H) const;
};
