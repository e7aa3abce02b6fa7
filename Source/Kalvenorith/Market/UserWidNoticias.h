#pragma once

#include "Http/HttpModule.h"
#include "Market/FilaNoticia.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;

// The news of one value, or of all values for the ISIN "Todas", page by page: ten items a page,
// the next one asked for near the end of the list or by "ButtonMasMensajes".
class UUserWidNoticias : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidNoticias, UUserWidget)

public:
	// Only its code and market are used.
	FDatosGrafico Valor;
	// The 3D chart monitor that shows the window on its surface; null elsewhere.
	TWeakObjectPtr<AGraficoStockActor> Monitor;
	int32 Grande = 0;
	int32 Oscuro = 0;
	// Every item received for the value shown, in the order received.
	TArray<FFilaNoticia> ListaNoticias;
	// Paging key of the next request: the key of the last item received.
	int32 ClaveBuscar = 0;
	// 1 from a next-page request until a reply with a response.
	int32 Pidiendo = 0;
	int32 AlternaFila = 0;
	// Content size: the width already less 10; -1 until the first AjustaTamano.
	int32 Ancho = -1;
	int32 Alto = -1;
	FHttpModule* ModuloRed = nullptr;
	TArray<FString> Llamadas;

	// A downloaded picture larger than this is not decoded.
	static constexpr int32 MaxBytesImagen = 8 * 1024 * 1024;

	void NativeConstruct() override;

	// Keeps the value and asks for the page of ClaveBuscar; another value starts the list again.
	void PideNoticias(FString ValorISIN, FString ValorPlaza);
	void PideNoticiasValor(FDatosGrafico Datos);
	void OcultaCabecera3d();

	void EnviaPeticion(FString Ruta, int32 Canal);
	void RespuestaNoticias(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaImagen(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	// Adds the items of a page; nothing is read outside the text.
	void LeePagina(const FString& Cuerpo);

	// The media logo texture path of a code; null for a medium without one.
	static const TCHAR* LogoDeMedio(int32 Medio);

	// Reflected handlers.
	void OnClickMasMensajes();
	void MyOnUserScrolledCallback(float scrollValue);
	void ButtonSubir();
	void ButDark();
	void ButLarge();
	void ButCerrar();

	void AplicaTema();
	void AplicaTamano();
	int32 AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca);

private:
	void PidePagina(bool bSiguiente);
	// Sizes the content and the pictures for the width and height given.
	void Dimensiona(int32 W, int32 H);
	// Forgets the items of another value.
	void Empieza(const FString& ISIN, const FString& Plaza);
};
