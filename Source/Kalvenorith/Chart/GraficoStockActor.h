#pragma once

#include "Chart/GraficoMotorStock.h"
#include "Engine/GameFramework/Actor.h"
#include "Session/DatosGrafico.h"

class FHttpModule;
class UMaterialInstanceDynamic;
class UMaterialInterface;
class UMeshCotizacion;
class UProceduralMeshComponent;
class USceneComponent;
class UStaticMeshComponent;
class UWidgetComponent;
class UZendavoGameInstance;

// The 3D chart monitor of a level: one value as a 3D chart on a monitor mesh, a title plate, and a
// widget surface in front of it for the work windows and the small chart menu.
class AGraficoStockActor : public AActor
{
	DECLARE_KALV_CLASS(AGraficoStockActor, AActor)

public:
	// Request kinds, each with its reply handler.
	enum EPeticion : int32
	{
		PeticionCotizacion = 0,
		PeticionHistorico = 1,
		PeticionIntradia = 2,
		PeticionIntradiaDias = 3,
	};

	AGraficoStockActor();
	~AGraficoStockActor() override;

	TObjectPtr<UWidgetComponent> MyWidgetGra;
	TObjectPtr<USceneComponent> Root;
	TObjectPtr<USceneComponent> Hijo;
	TObjectPtr<UStaticMeshComponent> Monitor;
	TObjectPtr<UStaticMeshComponent> Cabecera;
	FString ISIN = TEXT("ES0113900J37");
	FString Plaza = TEXT("55");
	float TaX = 420.0f;
	float TaY = 210.0f;
	float AjuXpan = 0.0f;
	float AjuYpan = 0.0f;
	// 0 forum, 1 chart window, 2 trades, 3 market list, 7 information, 8 news, 9 the 3D chart,
	// 10 as placed, 11 list mode.
	int32 Tipo = 10;
	// 0 standard, 1 fixed window, 3 wide.
	int32 TipoMonitor = 0;
	int32 TipoGrafico = 0;
	TObjectPtr<UMaterialInstanceDynamic> MaterialRojo;
	TObjectPtr<UMaterialInstanceDynamic> MatFondo;
	TObjectPtr<UMaterialInstanceDynamic> MatFondoLineas;
	TObjectPtr<UMaterialInstanceDynamic> MatFondoTitulo;
	TObjectPtr<UMaterialInstanceDynamic> MaterialAzul;
	TObjectPtr<UMaterialInstanceDynamic> MaterialVerde;

	// The quote screen of list mode; null otherwise.
	TObjectPtr<UMeshCotizacion> PantallaLista;
	int32 MenuAbierto = 0;
	int32 ModoValor = 0;
	TObjectPtr<UMaterialInterface> MatGraficoLineaNegro;
	TObjectPtr<UMaterialInterface> MatGraficoNegro;
	TObjectPtr<UMaterialInterface> MatIndiBolNegro;
	TObjectPtr<UMaterialInterface> MatGraficoLineaNegro1;
	// Never assigned: kind 2 pieces keep the default material.
	TObjectPtr<UMaterialInterface> MatNeutro;
	TObjectPtr<UMaterialInterface> MatReflexNegro;
	TObjectPtr<UMaterialInterface> MatFondoNegroMetal;
	TObjectPtr<UMaterialInterface> MatGraficoLinea;
	TObjectPtr<UMaterialInterface> MatGrafico;
	TObjectPtr<UMaterialInterface> MatIndiBol;
	TObjectPtr<UMaterialInterface> MatGraficoLinea1;
	TObjectPtr<UMaterialInterface> MatFondoBlanco;
	// Period code or day count applied when the awaited series arrives; 0 none.
	int32 CargaPendiente = 0;
	bool Pulsado = false;
	// Time of the press in units of 100 microseconds.
	int64 InicioPulsacion = 0;
	TObjectPtr<UMaterialInterface> MatVelaVerdeTrans;
	TObjectPtr<UMaterialInterface> MatVelaAzulTrans;
	TObjectPtr<UMaterialInterface> MatVelaRojaTrans;
	UClass* ClaseMercado = nullptr;
	UClass* ClaseTicks = nullptr;
	UClass* ClaseInformacion = nullptr;
	UClass* ClaseNoticias = nullptr;
	UClass* ClaseChat = nullptr;
	UClass* ClaseGrafico = nullptr;
	UClass* ClaseMenu = nullptr;
	int32 TipoInicial = 9;
	FHttpModule* ModuloPeticiones = nullptr;
	// A background plate whose mesh is the subobject "MeshComponentLine1X".
	TUniquePtr<FPiezaGrafico3D> PiezaLinea;
	int32 HistoricoInicial = 0;
	FGraficoMotorStock Motor;
	// The quotes handed to the monitor, in order, for the tests.
	TArray<FString> Llamadas;

	// Engine events.
	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	bool KalvTickCanRest() const override { return true; }
	void NotifyActorOnClicked(FKey ButtonPressed) override;

	void CustomOnBeginMouseOver(AActor* Actor);
	void CustomOnEndMouseOver(AActor* Actor);
	void CustomOnInputTouchBegin(ETouchIndex::Type FingerIndex, AActor* Actor);
	void CustomOnInputTouchEnd(ETouchIndex::Type FingerIndex, AActor* Actor);
	void NotifyActorRelease(AActor* Actor, FKey ButtonPressed);
	void AyudaDemo(int32 Cual);

	void AplicaTema();
	void CreaMateriales();

	// Data loading.
	void PideValor(FDatosGrafico Valor);
	void CargaHistorico(int32 Codigo);
	void CargaIntradia(int32 Dias);
	void PonTipoGrafico(FString Nombre);
	// Sends one request of a kind for the value; false when its codes cannot go into a request.
	bool EnviarPeticion(int32 Tipo, const FString& ValorISIN, const FString& ValorPlaza);
	// The reply handlers; Cuerpo and Estado mean nothing without bRespuesta.
	void RespuestaCotizacion(const FString& Cuerpo, int32 Estado, bool bRespuesta);
	void RespuestaHistorico(const FString& Cuerpo, int32 Estado, bool bRespuesta);
	void RespuestaIntradia(const FString& Cuerpo, int32 Estado, bool bRespuesta);
	void RespuestaIntradiaDias(const FString& Cuerpo, int32 Estado, bool bRespuesta);

	// Work windows.
	void CierraVentana(int32 Aplica);
	void Restaura();
	void AbrirVentanaGrafico();
	void VentanaForos(int32 En2D);
	void VentanaTicker(int32 En2D);
	void ModoLista();
	void AbrirMundo();
	void CambiaValor();
	void AplicaConfiguracion(FGraficoMotor* Fuente);
	void ActualizaInformacion(FDatosGrafico Valor);
	void ActualizaMercado(FDatosGrafico Valor);
	void VentanaNoticias();
	void VentanaInformacion();
	void VentanaMercado();
	void ActualizaPantallaLista();

	// The record drawn: the engine's, or a default one when it has none.
	const FDatosGrafico& Dibujado() const;
	// The record the monitor shows: its quote screen's in list mode, otherwise its engine's; a
	// monitor that has drawn nothing yet gives its value's identity.
	FDatosGrafico RegistroActual() const;
	// The first tag as text; empty without tags.
	FString PrimeraEtiqueta() const;
	UZendavoGameInstance* Juego() const;
	// The surface emptied: 1 x 1, no widget class, hidden, menu closed.
	void CierraSuperficie();

private:
	void Coloca(FIntPoint Tamano, FVector Posicion, FVector Escala);
	void Preambulo();
	void MuestraSuperficie();
	// Shows or collapses a child of the surface's widget by name.
	void VerHijo(const TCHAR* Nombre, bool bVisible);
	// A value panel of class Clase on the surface, showing this monitor's value in its theme; null
	// when the class makes none.
	template <typename T>
	T* PanelDeValor(UClass* Clase);
	// A new quote screen on the monitor, with its material on the screen slot.
	void CreaPantallaLista(int32 AltoTextura);
	// The engine shows Registro from now on; a record it owns is kept until no engine shows the old one.
	void AdoptaRegistro(const FDatosGrafico& Registro);
	// The quote screen's engine leaves a record that is being replaced.
	void Repunta(const FDatosGrafico* Viejo, FDatosGrafico* Nuevo);
	void AvisoSinRespuesta() const;
	bool EsNivelValor() const;

	// Drawn records this monitor made; the engine and the quote screen's engine point at the last.
	TUniquePtr<FDatosGrafico> RegistroPropio;
};
