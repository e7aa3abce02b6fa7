#pragma once

#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AActorTicker;
class AGraficoStockActor;
class UUserWidBuscarRow;
class UUserWidBuscarUserRow;
class UUserWidFoto;
class UUserWidMalla;
class UZendavoGameInstance;

// The search of values and users: results as the user types, the recent choices before that, and
// the chosen one handed to whoever opened the window.
class UUserWidBuscar : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidBuscar, UUserWidget)

public:
	// Request kinds, each with its reply handler.
	enum EPeticion : int32
	{
		PeticionValores = 0,
		PeticionUsuarios = 1,
	};
	// The recent values and users kept, newest first.
	static constexpr int32 MaxRecientes = 11;

	// 0 values (a choice opens the chart), 1 users, 2 values for the favourites, 3 values to buy.
	int32 Modo = 0;
	// At most one owner, set by the opener; it takes the chosen value instead of the mode.
	TWeakObjectPtr<UUserWidFoto> DuenoFoto;
	TWeakObjectPtr<UUserWidMalla> DuenoMalla;
	TWeakObjectPtr<AGraficoStockActor> DuenoGrafico;
	TWeakObjectPtr<AActorTicker> DuenoTicker;
	TArray<TObjectPtr<UUserWidBuscarRow>> FilasValores;
	TArray<TObjectPtr<UUserWidBuscarUserRow>> FilasUsuarios;
	int32 FormatoDark = 0;
	int32 FormatoLarge = 0;
	// -1 unset.
	int32 AnchoGuardado = -1;
	int32 AltoGuardado = -1;

	void NativeConstruct() override;

	void BuscarValores(FString Texto);
	void BuscarUsuarios(FString Texto);

	// Handlers bound by name.
	void ButCerrar();
	void ButDark();
	void ButLarge();
	void OnLoginTextChanged(const FText& Texto);
	void OnChatTextCommitted(const FText& Texto, ETextCommit::Type Forma);

	// Called by the rows with their index.
	void SeleccionaValor(int32 Indice);
	void AbreForoValor(int32 Indice);
	void AbreTicksValor(int32 Indice);
	void SeleccionaUsuario(int32 Indice);

	void MuestraValores();
	void MuestraUsuarios();
	void AjustaTamano(int32 Ancho, int32 Alto);
	void EnviaPeticion(FString Ruta, int32 Tipo);
	void RespuestaValores(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaUsuarios(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

	// The value search for a 3D chart or a ticker wall, which then shows the value chosen: in the HUD's
	// centre box on touch devices, else on the viewport.
	static UUserWidBuscar* AbreParaObjeto3D(const UObject* Contexto, AGraficoStockActor* Grafico, AActorTicker* Ticker);
	// The owner that takes the chosen value is a 3D object.
	bool DuenoEs3D() const { return DuenoGrafico.IsValid() || DuenoTicker.IsValid(); }
	// The row's record made from a value result or a recent value.
	static FDatosGrafico Resultado(
	    const FString& Nombre, const FString& Ticker, float Diferencia, const FString& ISIN, const FString& Plaza);

private:
	UZendavoGameInstance* Juego() const;
	// The search of a kind for the text, encoded for the address; nothing for an empty text.
	void Busca(int32 Tipo, const FString& Texto);
	// Rows in list order into "ScrollValores" after its first two children.
	template <typename TFila>
	void MuestraFilas(const TArray<TObjectPtr<TFila>>& Filas);
	UUserWidBuscarRow* CreaFilaValor(const FDatosGrafico& Datos);
	void CreaRecientes();
	// Keeps the chosen value first among the recent ones and saves them.
	void RecuerdaValor(const FDatosGrafico& Valor);
	void Cierra();
	// Whether a reply is still the newest search's; an older one only reports a lost connection.
	bool EsVigente(int32 Numero, const FHttpResponsePtr& Respuesta, bool bConectado);
	// The connection-error notice of a search that got no response.
	void AvisaSinRespuesta();

	FHttpModule* ModuloHttp = nullptr;
	bool bConstruido = false;
	// Numbers the searches sent; the reply of the last one is the only one shown.
	int32 UltimaPeticion = 0;
};
