#pragma once

#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"

class UMeshBoton;
class UMeshCotizacion;
class UMeshNoticia;
class UTexture2D;
class UWidgetComponent;
class UZendavoGameInstance;

// A wall screen of the scene built of mesh components. Kinds (Tipo): 0 one quote screen with a
// chart menu, 1 a news item, 2 a market list with its buttons, headers and scroll thumb, 3 eight
// index screens; any other builds nothing.
class AActorTicker : public AActor
{
	DECLARE_KALV_CLASS(AActorTicker, AActor)

public:
	AActorTicker();

	// Reflected, in this order.
	TObjectPtr<UMeshCotizacion> Monitor;
	TObjectPtr<UStaticMeshComponent> Scroll;
	// Its subobject is "MonNoticia"; only its texture is shown, on the monitor.
	TObjectPtr<UMeshNoticia> MoniNoticia;
	// For the level editor; the wall does not use it.
	TObjectPtr<UMeshBoton> Boton1;
	int32 Tipo = 0;
	float TamaLista = 3.1f;
	float TamaListaY = 0.13f;
	float SaltoLista = 10.2f;
	float ListaYInit = -17.5f;
	// Divisors of the buttons', titles' and index screens' scales; never 0.
	float ListaDivTamX = 1.0f;
	float DivTamYGrafico = 1.0f;
	float ListaSumoYBotones = 0.0f;
	TObjectPtr<UWidgetComponent> WidgetMenu;
	FLinearColor ColorTexto = FLinearColor(1, 1, 1, 1);
	FLinearColor ColorFondo = FLinearColor(0, 0, 0, 1);
	TObjectPtr<USceneComponent> Root;

	UClass* ClaseMenu = nullptr;
	// The thumb's height with the list at its top.
	float ScrollYInit = 1.0f;
	// Where the next list row goes.
	float PosicionY = -10.0f;
	// A press is under way, and when it began (FRelojEscena units).
	bool Pulsado = false;
	int64 TiempoPulsado = 0;
	// Wheel steps waiting (positive down), rows scrolled, rows visible when placed.
	int32 RuedaPendiente = 0;
	float PasosScroll = 0.0f;
	int32 FilasVisibles = 0;
	// The list rows of a list wall or the index screens of an indices wall, in order.
	TArray<TObjectPtr<UMeshCotizacion>> Filas;
	// One sort direction for every column: 0 the next sort ascends.
	int32 OrdenAscendente = 0;
	// Column headers; on an indices wall the first three are its section headers.
	TObjectPtr<UMeshBoton> BotonLista1;
	TObjectPtr<UMeshBoton> BotonLista2;
	TObjectPtr<UMeshBoton> BotonLista3;
	TObjectPtr<UMeshBoton> BotonLista4;
	TObjectPtr<UMeshBoton> BotonLista5;
	TObjectPtr<UMeshBoton> BotonTitulo;
	TObjectPtr<UTexture2D> BanderaEspana;
	TObjectPtr<UTexture2D> BanderaUSA;
	TObjectPtr<UTexture2D> BanderaAlemania;
	TObjectPtr<UTexture2D> IconoCripto;
	TObjectPtr<UTexture2D> LogoEthereum;
	TArray<TObjectPtr<UMeshBoton>> BotonesMercado;
	// 1 while the list shows the auction columns.
	int32 EnSubasta = 0;
	FHttpModule* ModuloRed = nullptr;
	// 1 while the chart menu is shown.
	int32 MenuAbierto = 0;
	// The pointer or a finger is on the wall: the wheel scrolls only then.
	bool ScrollActivo = false;
	// The number of the last list request; a reply of an earlier one, or one made before the
	// favourites were built, is left alone so title, selection and rows name one market.
	int32 UltimaPeticionLista = 0;
	// The calls from outside the wall, in order.
	TArray<FString> Llamadas;

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	bool KalvTickCanRest() const override;
	void NotifyActorOnClicked(FKey ButtonPressed = EKeys::LeftMouseButton) override;

	// Reflected, bound to the wall's own events.
	void CustomOnBeginMouseOver(AActor* Actor);
	void CustomOnEndMouseOver(AActor* Actor);
	void NotifyActorRelease(AActor* Actor, FKey ButtonPressed);
	void CustomOnInputTouchEnd(ETouchIndex::Type FingerIndex, AActor* Actor);
	void CustomOnInputTouchBegin(ETouchIndex::Type FingerIndex, AActor* Actor);
	// Reflected, bound to the market buttons.
	void ClickedMercados(UPrimitiveComponent* Actor, FKey ButtonPressed);
	void CustomOnInputTouchBeginBoton(ETouchIndex::Type FingerIndex, UPrimitiveComponent* Actor);
	// Reflected, bound to the column headers.
	void ClickedBotLista1(UPrimitiveComponent* Actor, FKey ButtonPressed);
	void ClickedBotLista2(UPrimitiveComponent* Actor, FKey ButtonPressed);
	void ClickedBotLista3(UPrimitiveComponent* Actor, FKey ButtonPressed);
	void ClickedBotLista4(UPrimitiveComponent* Actor, FKey ButtonPressed);
	void ClickedBotLista5(UPrimitiveComponent* Actor, FKey ButtonPressed);
	void TocuhBotLista1(ETouchIndex::Type FingerIndex, UPrimitiveComponent* Actor);
	void TocuhBotLista2(ETouchIndex::Type FingerIndex, UPrimitiveComponent* Actor);
	void TocuhBotLista3(ETouchIndex::Type FingerIndex, UPrimitiveComponent* Actor);
	void TocuhBotLista4(ETouchIndex::Type FingerIndex, UPrimitiveComponent* Actor);
	void TocuhBotLista5(ETouchIndex::Type FingerIndex, UPrimitiveComponent* Actor);
	// Reflected; one wheel step each while the pointer is on the wall.
	void CustomOnWheelDown();
	void CustomOnWheelUp();

	// A live quote.
	void ActualizaValor(FDatosGrafico Valor);
	// Points the monitor at the record's value and asks for its quote.
	void RecargaMonitor(FDatosGrafico Valor);

	// The chart menu and what its buttons ask of the wall.
	void CierraMenu();
	void AbrirGrafico(int32 NoUsado = 0);
	void AbrirForo(int32 NoUsado = 0);
	void AbrirTicks();
	void AbrirMundo();
	void PonPeriodoHistorico(int32 Meses);
	void PonDiasIntradia(int32 Dias);
	void PonTipoGrafico(FString Nombre);

	void EnviaPeticion(FString Ruta, int32 Canal);
	void RespuestaLista(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void CambiaMercado(UMeshBoton* Boton);
	void CreaLista();
	UMeshBoton* CreaBotonMercado(FString Texto, int32 Ancho);
	void CreaIndices();
	void CreaPantallaIndice(FString ISIN, FString Plaza, int32 Hueco);
	void CreaFila(FDatosGrafico Valor, float Y);
	// Places every row again from the top.
	void ColocaLista();
	// Sorts the rows by a column (1 to 5) in the direction the flag gives, then flips the flag.
	void OrdenaColumna(int32 Columna);

	// A face of the wall at that place, Ancho and Alto scaling the plane mesh across and up: every
	// row, button and screen of a wall is turned the same way, so it reads upright from the front.
	static FTransform Cara(const FVector& Lugar, double Ancho, double Alto);

	// The auction windows of the Madrid exchange by the local clock: 08:30 to 08:59 and 17:30 to 17:34.
	static bool EsHoraSubasta(const FDateTime& Hora);

private:
	UZendavoGameInstance* Juego() const;
	void AbreMenu();
	// A new component of the wall on the plane mesh, attached to Root and registered.
	template <typename T>
	T* NuevoPlano();
	// A row placed at its PosicionY and shown only inside the list's window.
	void ColocaFila(UMeshCotizacion* Fila) const;
	void QuitaFilas();
	// A row of the former list given another value at that height.
	void ReutilizaFila(UMeshCotizacion* Fila, FDatosGrafico Valor, float Y);
	void SubeScroll();
	// Shows the thumb when the list is longer than its visible part.
	void MuestraScroll(bool bHayFilas);
	// Gives rows 2 onward to the walls tagged TickerTextura0 to TickerTextura34.
	void RepartePantallas();
};
