#pragma once

#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "Session/DatosGrafico.h"

class UMeshCotizacion;
class UWidgetComponent;
class UZendavoGameInstance;

// The ticker wall of a level.
class AActorTicker : public AActor
{
	DECLARE_KALV_CLASS(AActorTicker, AActor)

public:
	AActorTicker();

	// The screen, the actor's root; the level file gives it its mesh and material.
	TObjectPtr<UStaticMeshComponent> Pantalla;
	// The scrolling list; the character tests whether it is shown.
	TObjectPtr<USceneComponent> Scroll;
	// The quote screen whose chart the wall's menu changes.
	TObjectPtr<UMeshCotizacion> Monitor;
	// The surface the wall's chart menu is shown on.
	TObjectPtr<UWidgetComponent> WidgetMenu;
	UClass* ClaseMenu = nullptr;
	// 0 a single quote screen, 2 and 3 a list of quote screens.
	int32 Tipo = 0;
	// The value of its single quote screen (Tipo 0), and of the quote screens of its list (Tipo 2, 3).
	FDatosGrafico ValorMonitor;
	TArray<FDatosGrafico> Pantallas;
	// Set by the wall when it is touched; the character clears it.
	bool bTocado = false;
	// The wheel scrolls the list one step while scrolling is on.
	bool bScrollActivo = true;
	int32 PasoScroll = 0;
	// 1 while the chart menu is shown.
	int32 MenuAbierto = 0;
	// A press is under way, and when it began (ticks / 1000).
	bool Pulsado = false;
	int64 TiempoPulsado = 0;
	// The calls the wall got, in order.
	TArray<FString> Llamadas;

	void BeginPlay() override;
	void NotifyActorOnClicked(FKey ButtonPressed) override;
	void NotifyActorRelease(AActor* Actor, FKey ButtonPressed);

	void ActualizaValor(FDatosGrafico Valor);
	void RecargaMonitor(FDatosGrafico Valor);
	void CustomOnWheelDown();
	void CustomOnWheelUp();

	// The chart menu and what its buttons ask of the wall.
	void AbreMenu();
	void CierraMenu();
	void AbrirGrafico(int32 NoUsado = 0);
	void AbrirForo(int32 NoUsado = 0);
	void AbrirTicks();
	void AbrirMundo();
	void PonPeriodoHistorico(int32 Meses);
	void PonDiasIntradia(int32 Dias);
	void PonTipoGrafico(FString Nombre);

private:
	UZendavoGameInstance* Juego() const;
};
