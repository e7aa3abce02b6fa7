// One price update of 500 quotes handed to a framed portfolio window and to the home panel's
// embedded one, each of 5 portfolios and 100 positions on 100 of the 500 values, against the same
// update with no portfolio window open, in the same run. The two replies alternate so that every
// quote brings a new price and time.
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Portfolio/UserWidCartera.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"

#include <benchmark/benchmark.h>

namespace
{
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

	// 5 portfolios of 20 positions; position I holds value 5 x I, quoted by the reply.
	FString RespuestaCarteras()
	{
		FString Texto = TEXT("5[");
		for (int32 I = 1; I <= 5; ++I)
		{
			Texto += FString::Printf(TEXT("Cartera %d[%d["), I, I);
		}
		Texto += TEXT("100[");
		for (int32 I = 0; I < 100; ++I)
		{
			Texto += FString::Printf(TEXT("%d[%d[0[ES%010d[55[%d[%d,50[9,95[05/03/2024 10:%02d:00[%d,00["), 1000 + I, 1 + I % 5, I * 5,
			    10 + I, 5 + I % 40, I % 60, I % 50);
		}
		Texto += TEXT("0[100[");
		for (int32 I = 0; I < 100; ++I)
		{
			Texto += FString::Printf(TEXT("ES%010d[Empresa numero %d SA[x[55[101[%d,00[%d,00[%d,90[%d,10[1.000[9[2024-03-05 "
			                              "09:00:00[%d,00[EMP%d[3[y[%d,10[100[%d,00[200["),
			    I * 5, I, 10 + I % 90, 10 + I % 90, 11 + I % 90, 9 + I % 90, 10 + I % 90, I, 10 + I % 90, 10 + I % 90);
		}
		return Texto;
	}

	struct FEscritorio
	{
		UWorld* Mundo = nullptr;
		UZendavoGameInstance* Juego = nullptr;
		AHUDZendavo* Hud = nullptr;
		TArray<UUserWidCartera*> Carteras;
	};

	// The session with its HUD in the 2D desktop and, by the bits of Carteras, a framed portfolio
	// window (1) and the home panel's embedded one (2), filled from the same reply. False when a
	// layout or the reply did not load.
	bool Prepara(FEscritorio& E, int32 Carteras)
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
		UUserWidContenido* Panel = NewObject<UUserWidContenido>(E.Juego);
		E.Hud->Contenido = Panel;
		if (Carteras == 0)
		{
			return true;
		}
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetCartera.WidgetCartera_C"));
		const FString Texto = RespuestaCarteras();
		for (const bool Incrustado : {false, true})
		{
			if ((Carteras & (Incrustado ? 2 : 1)) == 0)
			{
				continue;
			}
			UUserWidCartera* Ventana = Clase ? CreateWidget<UUserWidCartera>(E.Juego, Clase) : nullptr;
			if (Ventana == nullptr)
			{
				return false;
			}
			Ventana->Incrustado = Incrustado;
			Ventana->ModoLista = !Incrustado;
			Ventana->AjustaTamano(800.f, 500.f, Incrustado ? 0 : 1);
			Ventana->ParseaCarteras(Texto);
			if (Ventana->Valores.Num() != 100 || !Ventana->Valores.Last().Fila)
			{
				return false;
			}
			if (Incrustado)
			{
				Panel->Cartera = Ventana;
			}
			else
			{
				UUserWidgetVetana* Marco = NewObject<UUserWidgetVetana>(E.Mundo);
				Marco->Tipo = 4;
				Marco->WindCartera = Ventana;
				E.Hud->VentanasAbiertas.Add(Marco);
			}
			E.Carteras.Add(Ventana);
		}
		return true;
	}

	void Recoge(FEscritorio& E)
	{
		E.Hud->VentanasAbiertas.Empty();
		E.Hud->Contenido = nullptr;
		E.Juego->HUD.Reset();
		E.Juego->RemoveFromRoot();
		E.Mundo->RemoveFromRoot();
		CollectGarbage();
	}

	void Actualiza(benchmark::State& Estado, int32 Carteras)
	{
		FEscritorio E;
		if (!Prepara(E, Carteras))
		{
			Estado.SkipWithError("the portfolio window's layout or reply did not load");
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
		for (const UUserWidCartera* Ventana : E.Carteras)
		{
			// The last update's price of value 0, which the first position holds.
			if (Ventana->Valores[0].Datos.Grafico.Ultimo != (Vuelta == 1 ? 10.25f : 10.75f))
			{
				Estado.SkipWithError("the quotes did not reach the positions");
			}
		}
		Estado.SetItemsProcessed(Estado.iterations() * 500);
		Recoge(E);
	}

	// The floor: the same update with no portfolio window.
	void BM_ActualizacionSinCarteras(benchmark::State& Estado) { Actualiza(Estado, 0); }

	// 1 the framed window, 2 the embedded one, 3 both.
	void BM_ActualizacionConCarteras(benchmark::State& Estado) { Actualiza(Estado, static_cast<int32>(Estado.range(0))); }
}

BENCHMARK(BM_ActualizacionSinCarteras)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActualizacionConCarteras)->ArgName("ventanas")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
