// Reading a price update reply of 500 quotes, with favourites to keep current.
#include "Engine/World.h"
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
