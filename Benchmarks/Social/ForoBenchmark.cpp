// A forum page of the general layout read into its records, against the floor of a plain scan of the
// same bytes for "[".
#include "../Session/EscaneoCorchetes.h"
#include "Social/UserWidChatMensajes.h"

#include <benchmark/benchmark.h>

namespace
{
	// 500 messages, newest first; every fifth answers another and carries its four quoted fields,
	// every seventh a shared chart or a photo.
	FString Pagina(int32 Mensajes)
	{
		FString Texto = FString::Printf(TEXT("%d["), Mensajes);
		for (int32 I = 0; I < Mensajes; ++I)
		{
			const int32 Id = 100000 - I;
			const bool bResponde = I % 5 == 0;
			const TCHAR* Adjunto = I % 7 == 0 ? (I % 14 == 0 ? TEXT("10") : TEXT("3127")) : TEXT("0");
			Texto += FString::Printf(TEXT("%d[ES0113900J37[55[SAN[%d[%d,%02d[%s[%s[%d[%d[%d[usuario_%d[Fotos/usuario_%d.png["
			                              "Mensaje numero %d sobre el soporte de los 11.000 puntos y la media de 200 sesiones, con "
			                              "volumen alto en la subida de hoy[%02d:%02d[%d["),
			    Id, I % 300, I % 4, I % 100, Adjunto, I % 14 == 0 ? TEXT("foto.png") : TEXT(""), I % 9 == 0 ? 1 : 0, I % 40, I % 160,
			    I % 300, I % 300, I, 9 + I % 8, I % 60, bResponde ? Id - 3 : 0);
			if (bResponde)
			{
				Texto += FString::Printf(TEXT("Pregunta anterior %d sobre el dividendo[usuario_%d[%d[%02d:%02d["), I, (I + 7) % 300, I % 6,
				    9 + I % 8, (I + 13) % 60);
			}
			Texto += FString::Printf(TEXT("%d[%d["), I % 5, (I % 5) * 4);
		}
		return Texto;
	}

	void Parsea(benchmark::State& State)
	{
		const FString Texto = Pagina(500);
		for (auto _ : State)
		{
			TArray<FMensajeForo> Registros;
			UUserWidChatMensajes::LeeMensajes(Texto, Registros);
			if (Registros.Num() != 500)
			{
				State.SkipWithError("the page did not read as 500 records");
			}
			benchmark::DoNotOptimize(Registros.GetData());
		}
		State.SetBytesProcessed(State.iterations() * Texto.Len() * int64(sizeof(TCHAR)));
	}
	BENCHMARK(Parsea)->Name("LeeMensajes/500");

	void Escanea(benchmark::State& State)
	{
		const FString Texto = Pagina(500);
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(CuentaCorchetes(Texto));
		}
		State.SetBytesProcessed(State.iterations() * Texto.Len() * int64(sizeof(TCHAR)));
	}
	BENCHMARK(Escanea)->Name("Escaneo memchr/500 mensajes");
}
