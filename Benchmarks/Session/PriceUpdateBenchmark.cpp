// Reading a price update reply of 500 quotes, with favourites to keep current; and one whole
// cycle (the keys and body of the request, the reply read and handed to 50 open windows showing
// those 500 values) against the reading alone of the same reply; and that cycle with the ticker bar
// showing each of its three rankings of 30 values against the cycle without it.
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidMercadoRow.h"
#include "Market/UserWidTicker.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"

#include <benchmark/benchmark.h>

namespace
{
	FString Respuesta(int32 Cuantos)
	{
		FString Texto = TEXT("0") + FString::FromInt(Cuantos) + TEXT("[18/12/2026 16:05:09[");
		for (int32 I = 0; I < Cuantos; ++I)
		{
			Texto +=
			    FString::Printf(TEXT("ES%010d[55[1.%03d,25[%d[18/12/2026 16:05:%02d[1.100,50[990,75[0[1.001,50[1.200[0[1.000,25[3.400[0["),
			        I, I % 1000, 1000 + I, I % 60);
		}
		return Texto + TEXT("N[12[");
	}

	void BM_ParseaActualizacion(benchmark::State& Estado)
	{
		UWorld* Mundo = NewObject<UWorld>();
		Mundo->AddToRoot();
		UZendavoGameInstance* Juego = NewObject<UZendavoGameInstance>();
		Juego->AddToRoot();
		Juego->HUD = NewObject<AHUDZendavo>(Mundo);
		Juego->HoraRespuesta = FDateTime::Now();
		Juego->UltimoForo = 12;
		for (int32 I = 0; I < 20; ++I)
		{
			FDatosGrafico Favorito;
			Favorito.ISIN = FString::Printf(TEXT("ES%010d"), I * 25);
			Favorito.Plaza = TEXT("55");
			Favorito.Anterior = 1000.0f;
			Juego->Favoritos.Add(Favorito);
		}
		const FString Texto = Respuesta(static_cast<int32>(Estado.range(0)));
		for (auto _ : Estado)
		{
			Juego->ParseaActualizacion(Texto);
			benchmark::DoNotOptimize(Juego->Favoritos[0].Ultimo);
		}
		Estado.SetItemsProcessed(Estado.iterations() * Estado.range(0));
		Estado.SetBytesProcessed(Estado.iterations() * Texto.Len() * 2);
		Juego->HUD.Reset();
		Juego->RemoveFromRoot();
		Mundo->RemoveFromRoot();
	}
}

BENCHMARK(BM_ParseaActualizacion)->Arg(500);

namespace
{
	FDatosGrafico ValorN(int32 I)
	{
		FDatosGrafico V;
		V.ISIN = FString::Printf(TEXT("ES%010d"), I);
		V.Plaza = TEXT("55");
		V.Anterior = 1000.0f;
		return V;
	}

	// The floor: the reply read with no window open.
	void BM_CicloSoloLectura(benchmark::State& Estado)
	{
		UWorld* Mundo = NewObject<UWorld>();
		Mundo->AddToRoot();
		UZendavoGameInstance* Juego = NewObject<UZendavoGameInstance>();
		Juego->AddToRoot();
		Juego->HUD = NewObject<AHUDZendavo>(Mundo);
		Juego->HoraRespuesta = FDateTime::Now();
		Juego->UltimoForo = 12;
		const FString Texto = Respuesta(500);
		for (auto _ : Estado)
		{
			Juego->ParseaActualizacion(Texto);
			benchmark::DoNotOptimize(Juego->UltimaHora);
		}
		Estado.SetItemsProcessed(Estado.iterations() * 500);
		Juego->HUD.Reset();
		Juego->RemoveFromRoot();
		Mundo->RemoveFromRoot();
	}

	// The values of a ranking of 30 among the 500 of the lists: 1 risers, 2 fallers, 3 most traded.
	TArray<int32> Ranking(int32 Tipo)
	{
		TArray<int32> Indices;
		for (int32 I = 0; I < 30; ++I)
		{
			Indices.Add(Tipo == 1 ? I : Tipo == 2 ? 499 - I : I * 16);
		}
		return Indices;
	}

	// 500 values on show in ten market lists of 50 rows, and 40 more windows: 20 charts, 10
	// forums with their chart, 5 alarm windows and 5 portfolios, with every one of them a value
	// of the lists; with a ranking kind, the ticker bar shows that ranking too.
	void CicloCompleto(benchmark::State& Estado, int32 TipoRanking)
	{
		UWorld* Mundo = NewObject<UWorld>();
		Mundo->AddToRoot();
		UZendavoGameInstance* Juego = NewObject<UZendavoGameInstance>();
		Juego->AddToRoot();
		AHUDZendavo* Hud = NewObject<AHUDZendavo>(Mundo);
		Juego->HUD = Hud;
		Juego->Actualizar = 1;
		Juego->HoraRespuesta = FDateTime::Now();
		Juego->UltimoForo = 12;
		TArray<UUserWidGrafico*> Graficos;
		TArray<UUserWidAlarma*> Alarmas;
		TArray<UUserWidgetVetana*> Marcos;
		auto Ventana = [&](int32 Tipo)
		{
			UUserWidgetVetana* V = NewObject<UUserWidgetVetana>(Mundo);
			V->Tipo = Tipo;
			Hud->VentanasAbiertas.Add(V);
			Marcos.Add(V);
			return V;
		};
		// Real lists with their rows, as a list reply leaves them.
		UClass* ClaseLista = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetMercado.WidgetMercado_C"));
		UClass* ClaseFila = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetMercadoRow.WidgetMercadoRow_C"));
		for (int32 L = 0; L < 10; ++L)
		{
			UUserWidgetVetana* V = Ventana(3);
			V->WindMercado = Cast<UUserWidMercado>(CreateWidget<UUserWidget>(Mundo, ClaseLista));
			for (int32 F = 0; F < 50; ++F)
			{
				FFilaMercado& Entrada = V->WindMercado->Filas.AddDefaulted_GetRef();
				Entrada.Datos = ValorN(L * 50 + F);
				UUserWidMercadoRow* Fila = Cast<UUserWidMercadoRow>(CreateWidget<UUserWidget>(Mundo, ClaseFila));
				Fila->Inicia(Entrada.Datos);
				Entrada.Fila = Fila;
			}
			V->WindMercado->RellenaLista();
		}
		for (int32 G = 0; G < 20; ++G)
		{
			UUserWidgetVetana* V = Ventana(1);
			V->WindGrafico = NewObject<UUserWidGrafico>(Mundo);
			V->WindGrafico->DatosValor = ValorN(G * 25);
			Graficos.Add(V->WindGrafico.Get());
		}
		for (int32 C = 0; C < 10; ++C)
		{
			UUserWidgetVetana* V = Ventana(0);
			V->WindChat = NewObject<UUserWidChat>(Mundo);
			V->WindChat->Valor = ValorN(C * 50 + 7);
			V->WindChat->GrafCanvas = NewObject<UUserWidGrafico>(Mundo);
			V->WindChat->GrafCanvas->DatosValor = V->WindChat->Valor;
			Graficos.Add(V->WindChat->GrafCanvas.Get());
		}
		for (int32 A = 0; A < 5; ++A)
		{
			Ventana(5)->WindAlarmas = NewObject<UUserWidAlarma>(Mundo);
			Alarmas.Add(Hud->VentanasAbiertas.Last()->WindAlarmas.Get());
			Ventana(4)->WindCartera = NewObject<UUserWidCartera>(Mundo);
		}
		if (TipoRanking != 0)
		{
			for (int32 I : Ranking(TipoRanking))
			{
				UUserWidTicker* Fila = NewObject<UUserWidTicker>(Hud);
				Fila->Inicia(ValorN(I));
				Hud->FilasTicker.Add(Fila);
			}
		}
		const FString Texto = Respuesta(500);
		for (auto _ : Estado)
		{
			const FString Cuerpo = Juego->CuerpoActualizacion();
			benchmark::DoNotOptimize(Cuerpo.Len());
			Juego->ParseaActualizacion(Texto);
			benchmark::DoNotOptimize(Juego->UltimaHora);
			// What the stand-ins note is not the cycle's work.
			Estado.PauseTiming();
			for (UUserWidGrafico* G : Graficos)
			{
				G->Llamadas.Reset();
			}
			for (UUserWidgetVetana* V : Marcos)
			{
				V->Llamadas.Reset();
			}
			for (const TObjectPtr<UUserWidTicker>& F : Hud->FilasTicker)
			{
				F->Llamadas.Reset();
			}
			Estado.ResumeTiming();
		}
		Estado.SetItemsProcessed(Estado.iterations() * 500);
		Hud->FilasTicker.Empty();
		Hud->VentanasAbiertas.Empty();
		Juego->HUD.Reset();
		Juego->RemoveFromRoot();
		Mundo->RemoveFromRoot();
	}

	// The floor of the ticker bar: the same cycle with the bar empty.
	void BM_CicloCompleto(benchmark::State& Estado) { CicloCompleto(Estado, 0); }

	void BM_CicloConTicker(benchmark::State& Estado) { CicloCompleto(Estado, static_cast<int32>(Estado.range(0))); }
}

BENCHMARK(BM_CicloSoloLectura);
BENCHMARK(BM_CicloCompleto);
BENCHMARK(BM_CicloConTicker)->ArgName("ranking")->Arg(1)->Arg(2)->Arg(3);
