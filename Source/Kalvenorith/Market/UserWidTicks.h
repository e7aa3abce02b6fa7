#pragma once

#include "Http/HttpModule.h"

#include <initializer_list>

#include "Market/DatosTick.h"
#include "Market/VolumenTick.h"
#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;
class UUserWidHistoRow;
class UUserWidTickRow;
class UUserWidgetVetana;

// The trades of one value on one day, grouped as the user picks, polled every 4 seconds while the
// day is today; its second view is the value's daily history. Shown in a HUD frame, on a 3D chart
// monitor or in a chart's side panel.
class UUserWidTicks : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidTicks, UUserWidget)

public:
	// Request kinds.
	enum EPeticion : int32
	{
		PeticionFichero = 0,
		PeticionSondeo = 1,
		PeticionCotizacion = 2,
		PeticionHistorico = 3,
	};
	// Most trades a whole day is read to.
	static constexpr int32 MaximoTicksDia = 20000;

	FDatosGrafico Datos;
	// All trades of the loaded day, newest first.
	TArray<FDatosTick> Ticks;
	// The trades of the last parsed reply, newest first.
	TArray<FDatosTick> TicksNuevos;
	TArray<FVolumenTick> Volumenes;
	// The trade list's rows in list order.
	TArray<TObjectPtr<UUserWidTickRow>> FilasTicks;
	// The history table's rows, newest day first.
	TArray<TObjectPtr<UUserWidHistoRow>> FilasHisto;
	// The view the next AgrupaTicks builds: 0 single trades (or a poll's new ones), 1 seconds,
	// 2 one minute, 3 five, 4 fifteen, 5 thirty, 6 sixty, 7 by trade size.
	int32 VistaPendiente = 0;
	// Bucket of the last grouping: 101 seconds, minutes otherwise, 100 trade sizes.
	int32 PasoGrupo = 5;
	int32 OperacionesGrupo = 0;
	double ImporteTotal = 0.0;
	double VolumenTotal = 0.0;
	// World seconds of the last 4-second step.
	float UltimoSondeo = 0.0f;
	// 1 while the list may be polled; also marks the reply being parsed as a poll.
	int32 EnVivo = 0;
	int32 EsHoy = 0;
	// The reference of each trade's change.
	float PrecioReferencia = 0.0f;
	TWeakObjectPtr<AGraficoStockActor> Propietario;
	UUserWidgetVetana* Marco = nullptr;
	// Embedded in a chart's side panel.
	bool Integrado = false;
	// A day's trades were asked for while the frame was minimised; the frame makes it up.
	bool PeticionPendiente = false;
	// The value the side panel last loaded; only the panel reads them.
	FString IsinPanel;
	FString PlazaPanel;
	FDateTime FechaInicioHisto = FDateTime::Now();
	// 1 while the history view is shown.
	int32 ModoHistorico = 0;
	int32 Grande = 0;
	int32 Oscuro = 0;
	bool Construido = false;
	int32 Ancho = -1;
	int32 Alto = -1;
	int32 AlternaFila = 0;
	// The last volume the price update saw while the window was minimised.
	int64 UltimoVolumen = 0;
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);
	// The day whose trades are loaded or asked for; its replies alone are applied.
	FDateTime DiaCargado;
	// Counts the days asked for: a reply to an earlier one is stale.
	int32 Carga = 0;
	// The calls the window got from its hosts, in order.
	TArray<FString> Llamadas;

	void NativeConstruct() override;
	void NativeTick(const FGeometry& Geometria, float Delta) override;

	// Modo 0: the day's quote, whose reply loads the last trading day; Modo 1: the trades of Dia.
	void PideTicks(FDateTime Dia, int32 Modo);
	void EnviaPeticion(FString Url, int32 Tipo);
	// Reads a trades text: a whole day, or with EnVivo 1 a poll reply led by its count.
	void ParseaTicks(const FString& Texto);
	FColor ColorCambio(float Valor, float Referencia) const;

	void AplicaTema();
	void AplicaTamano();
	void AplicaFuentes();
	// Lays the content out for that width and list height; the third argument is not read.
	void AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca);
	void OcultaCabecera3d();

	// Handlers bound by name.
	void ButDark();
	void ButLarge();
	void ButCerrar();
	void ButtonSubir();
	void ButTicksCambio();
	void ButHistorico();
	void ButTick();
	void ButSec();
	void But1M();
	void But5M();
	// Only by code: no button, no tint.
	void But15M();
	void But30M();
	void But1H();
	void ButVol();
	void But3Meses();
	void ButEsteAno();
	void But1Ano();
	void But2Ano();
	void But5Ano();
	void But10Ano();
	void ButAllAno();

	// The trade list.
	void AgrupaTicks();
	void RellenaListaTicks();
	void CalculaVolumenes();
	void LimpiaBotonesTicks();
	// Opens (Desplegado -1) or closes the group row at Indice; Desplegado is its place when it was opened.
	void DespliegaGrupoHora(int32 Indice, FDateTime Hora, int32 Desplegado);
	void DespliegaGrupoVolumen(int32 Indice, int64 Volumen, int32 Desplegado);
	UUserWidTickRow* CreaFilaTick(const FDatosTick& Tick, int32 Numero, int32 Tipo);

	// The daily history.
	void RellenaHistorico();
	void LimpiaBotonesHistorico();
	void AbreDiaHistorico(int32 Indice);
	UUserWidHistoRow* CreaFilaHisto(const FBarraGrafico& Barra);

	void RespuestaCotizacion(FHttpResponsePtr Respuesta, bool bConectado, FString ISIN, FString Plaza);
	void RespuestaFicheroTicks(FHttpResponsePtr Respuesta, bool bConectado, int32 Cual);
	void RespuestaPidoTicks(FHttpResponsePtr Respuesta, bool bConectado, int32 Cual);
	void RespuestaHistorico(FHttpResponsePtr Respuesta, bool bConectado, FString ISIN, FString Plaza);

	// Font size of the rows: 8, 2 more on a touch screen or a 3D host, 2 more for the large size.
	int32 TamanoFilas() const;
	// Bold and regular fonts of one size for named texts of a widget.
	static void PonFuentes(
	    const UUserWidget* W, int32 Tamano, std::initializer_list<const TCHAR*> Negritas, std::initializer_list<const TCHAR*> Normales);
	// The list colours of a theme (0 light, 1 dark) from the game instance; false keeps them.
	static bool ColoresFila(const UObject* Contexto, int32 Tema, FColor& Impar, FColor& Par, FColor& Texto);

	// The tick file's name of a day: "Tick" + yyyymmdd.
	static FString NombreFichero(const FDateTime& Dia);
	// The same day and month N years back, at 00:00; 29 February gives 28 February in a common year.
	static FDateTime MismoDiaAnosAtras(const FDateTime& Hoy, int32 Anos);

private:
	// Selected or unselected tint of a view or period button.
	void PonTinte(const TCHAR* Boton, bool bSeleccionado);
	void Periodo(const TCHAR* Boton, FDateTime Inicio, const TCHAR* Titulo);
	// Column 5 of the history's header and rows, by the window's width.
	void AjustaColumna5();
	// Keeps the first two children of a scroll box.
	void VaciaLista(const TCHAR* Nombre);
	// The first frame of the HUD whose content is this window gets its colours again.
	void RepintaMarco();
	// Whether a trade falls in the bucket of that group time under PasoGrupo.
	bool EnGrupo(const FDateTime& Hora, const FDateTime& Grupo) const;
	void CierraGrupo(int32 Padre);
	// Puts the trades that match beneath the row at Indice, or takes them away again.
	void Despliega(int32 Indice, int32 Desplegado, TFunctionRef<bool(const FDatosTick&)> Coincide);
	FHttpModule* ModuloRed = nullptr;
};
