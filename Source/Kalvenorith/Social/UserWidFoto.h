#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class UTexture2D;

// The photo post: a captured picture to send to a value's forum.
class UUserWidFoto : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidFoto, UUserWidget)

public:
	FDatosGrafico Valor;
	int32 Oscuro = 0;
	int32 Ancho = 0;
	int32 Alto = 0;
	// The captured picture, kept for sending.
	TArray<FColor> Pixeles;
	TObjectPtr<UTexture2D> Imagen;
	TArray<FString> Llamadas;

	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);

	void PonValor(FString ValorISIN, FString ValorPlaza);
	// The value whose forum the photo goes to.
	void PonerDestinatario(FDatosGrafico Destino);
	void VerImagen(int32 InAncho, int32 InAlto, const TArray<FColor>& InPixeles);
	void OcultaCabecera3d();
};
