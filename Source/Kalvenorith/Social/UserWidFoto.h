#pragma once

#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class UTexture2D;

// The photo post: a screenshot or a picture file, a text and the forum it goes to; it uploads both
// as a forum message and asks for a share link of the picture.
class UUserWidFoto : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidFoto, UUserWidget)

public:
	// A picture file to load on the next tick, written by the layout.
	FString ImagenLoad;
	// The picture exactly as it is uploaded: what the preview shows, or nothing.
	TArray<uint8> BytesImagen;
	int32 TextoGrande = 0;
	int32 Oscuro = 0;
	FDatosGrafico Valor;
	int32 AnchoInfo = -1;
	int32 AltoInfo = -1;
	// The size of the picture shown.
	int32 Ancho = 0;
	int32 Alto = 0;
	// The last screenshot's pixels.
	TArray<FColor> Pixeles;
	TObjectPtr<UTexture2D> Imagen;
	TArray<FString> Llamadas;
	// The share pages' hosts.
	FString WebFacebook = TEXT("https://www.facebook.com");
	FString WebTwitter = TEXT("https://twitter.com");

	// What an upload may be: the data server refuses anything larger.
	static constexpr int32 MaxBytesImagen = 3 * 1024 * 1024;
	static constexpr int32 MaxLadoImagen = 4096;

	void NativeConstruct() override;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;

	void PonValor(FString ValorISIN, FString ValorPlaza);
	void PonerDestinatario(const FDatosGrafico& Destino);
	// A screenshot's pixels (B, G, R, A) become the picture: JPEG bytes, preview and size texts.
	void VerImagen(int32 InAncho, int32 InAlto, const TArray<FColor>& InPixeles);
	// A picture file becomes the picture; null, with preview and bytes cleared, when it cannot be one.
	UTexture2D* CargarArchivoImagen(FString Ruta);
	void OcultaCabecera3d();

	void ButCambiarForo();
	void ButCargarImagen();
	void ButCerrar();
	void ButDark();
	void ButEnviarChat();
	void ButLarge();
	void ButLink();
	void ButtonDisco();
	void ButtonFace();
	void ButtonInsta();
	void ButtonServidor();
	void ButtonTwitter();

	void AplicaTema();
	void AplicaTamano();
	void AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);

	// Asks for the share link: 0 only shows it, 1 and 2 also open a share page.
	void PideEnlace(int32 Destino);
	void RespuestaEnvioFoto(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaEnlace(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaCompartirFace(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaCompartirTwitter(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

	// The size texts: "1920x1080 Pixels" and "146Kb".
	static FString TextoPixeles(int32 InAncho, int32 InAlto);
	static FString TextoKb(int64 Bytes);
	// A name the picture files may have: ".png", ".jpg" or ".jpeg", any case.
	static bool EsNombreImagen(const FString& Ruta);

private:
	// Logged out: the login window instead, and true.
	bool PideLogin() const;
	void MuestraTextura(UTexture2D* Textura);
	void Direccion(const FString& NombreLargo, const FString& TextoBoton);
	// Shows the link of a 200 reply; false for anything else.
	bool MuestraEnlace(const FHttpResponsePtr& Respuesta, bool bConectado, FString& Enlace);
	void VuelveAComponer();
	// Drops the picture: the preview and the bytes go together.
	void BorraImagen();
	// Sets the texts of a picture of that size and bytes.
	void TextosTamano(int32 InAncho, int32 InAlto, int64 Bytes);
	UTexture2D* Carga(const FString& Ruta, bool bBorraSiFalla);
};
