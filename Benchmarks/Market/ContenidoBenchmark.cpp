// One price update of 500 quotes handed to the home panel filled with its 23 rows and its chart
// pane on one of the 500 values, against the same update with no panel, in the same run. The two
// replies alternate so that every quote brings a new price and time.
#include "ChartWindows/UserWidGrafico.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMercadoRow.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"

#include <benchmark/benchmark.h>

namespace
{
	constexpr int32 Filas = 23;

	FString Actualizacion(int32 Vuelta)
	{
		FString Texto = TEXT("0500[18/12/2026 16:05:09[");
		for (int32 I = 0; I < 500; ++I)
		{
			Texto +=
			    FString::Printf(TEXT("ES%010d[55[%d,%02d[%d[18/12/2026 16:%02d:%02d[1.100,50[990,75[0[1.001,50[1.200[0[1.000,25[3.400[0["),
			        I, 10 + I % 90, Vuelta == 0 ? 25 : 75, 1000 + I, Vuelta == 0 ? 5 : 6, I % 60);
		}
		return Texto + TEXT("N[12[");
	}

	struct FEscritorio
	{
		UWorld* Mundo = nullptr;
		UZendavoGameInstance* Juego = nullptr;
		AHUDZendavo* Hud = nullptr;
		UUserWidContenido* Panel = nullptr;
	};

	// The session in the 2D desktop and, with bPanel, the home panel with a row for every 20th of
	// the 500 values and its chart on value 0. False when a layout did not load.
	bool Prepara(FEscritorio& E, bool bPanel)
	{
		E.Mundo = NewObject<UWorld>();
		E.Mundo->AddToRoot();
		E.Juego = NewObject<UZendavoGameInstance>();
		E.Juego->AddToRoot();
		E.Hud = NewObject<AHUDZendavo>(E.Mundo);
		E.Juego->HUD = E.Hud;
		E.Hud->Modo2D = true;
		E.Juego->Actualizar = 1;
		E.Juego->HoraRespuesta = FDateTime::Now();
		E.Juego->UltimoForo = 12;
		if (!bPanel)
		{
			return true;
		}
		E.Panel = NewObject<UUserWidContenido>(E.Juego);
		E.Panel->UltimaCotizacion = FDateTime::Now();
		E.Hud->Contenido = E.Panel;
		UClass* ClaseFila = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetMercadoRow.WidgetMercadoRow_C"));
		UClass* ClaseGrafico = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
		if (ClaseFila == nullptr || ClaseGrafico == nullptr)
		{
			return false;
		}
		for (int32 I = 0; I < Filas; ++I)
		{
			FFilaMercado Fila;
			Fila.Datos.ISIN = FString::Printf(TEXT("ES%010d"), I * 20);
			Fila.Datos.Plaza = TEXT("55");
			Fila.Datos.Anterior = 10.0f;
			UUserWidMercadoRow* Widget = CreateWidget<UUserWidMercadoRow>(E.Juego, ClaseFila);
			Widget->Inicia(Fila.Datos);
			Fila.Fila = Widget;
			E.Panel->Filas.Add(std::move(Fila));
			E.Panel->PosicionesFilas.Add(I);
		}
		E.Panel->GrafCanvas0 = CreateWidget<UUserWidGrafico>(E.Juego, ClaseGrafico);
		if (E.Panel->GrafCanvas0 == nullptr)
		{
			return false;
		}
		E.Panel->GrafCanvas0->DatosValor.ISIN = TEXT("ES0000000000");
		E.Panel->GrafCanvas0->DatosValor.Plaza = TEXT("55");
		return true;
	}

	void Recoge(FEscritorio& E)
	{
		if (E.Panel)
		{
			E.Panel->Filas.Empty();
		}
		E.Hud->Contenido = nullptr;
		E.Juego->HUD.Reset();
		E.Juego->RemoveFromRoot();
		E.Mundo->RemoveFromRoot();
		CollectGarbage();
	}

	void Actualiza(benchmark::State& Estado, bool bPanel)
	{
		FEscritorio E;
		if (!Prepara(E, bPanel))
		{
			Estado.SkipWithError("the row or chart layout did not load");
			Recoge(E);
			return;
		}
		const FString Textos[] = {Actualizacion(0), Actualizacion(1)};
		int32 Vuelta = 0;
		for (auto _ : Estado)
		{
			E.Juego->ParseaActualizacion(Textos[Vuelta]);
			Vuelta ^= 1;
			benchmark::DoNotOptimize(E.Juego->UltimaHora);
		}
		// The last update's price of value 0 reached the first row.
		if (E.Panel && E.Panel->Filas[0].Fila->Datos.Ultimo != (Vuelta == 1 ? 10.25f : 10.75f))
		{
			Estado.SkipWithError("the quotes did not reach the rows");
		}
		Estado.SetItemsProcessed(Estado.iterations() * 500);
		Recoge(E);
	}

	// The floor: the game instance's own hand-out of the same quotes, no panel.
	void BM_ActualizacionSinPanel(benchmark::State& Estado) { Actualiza(Estado, false); }
	void BM_ActualizacionConPanel(benchmark::State& Estado) { Actualiza(Estado, true); }
}

BENCHMARK(BM_ActualizacionSinPanel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActualizacionConPanel)->Unit(benchmark::kMicrosecond);
