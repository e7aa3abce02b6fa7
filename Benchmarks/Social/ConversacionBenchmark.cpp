// A private conversation of 500 messages read into the records its rows show, against the floor of
// a plain scan of the same bytes for "[".
#include "../Session/EscaneoCorchetes.h"
#include "Social/DatosUsuario.h"
#include "Social/UserWidUser.h"

#include <benchmark/benchmark.h>

namespace
{
	// The other user's header, then the messages of both sides, every third with a link.
	FString Conversacion(int32 Mensajes)
	{
		FString Texto = FString::Printf(TEXT("usuario_77[Fotos/usuario_77.png[77[%d["), Mensajes);
		for (int32 I = 0; I < Mensajes; ++I)
		{
			Texto += FString::Printf(
			    TEXT("Mensaje privado numero %d: nos vemos en los 11.000 puntos si el volumen acompaña[%02d:%02d[%d[%d[%s[%d["), I,
			    9 + I % 8, I % 60, I % 2, I % 2 ? 77 : 12, I % 3 == 0 ? TEXT("https://ejemplo.es/analisis") : TEXT(""), 500000 + I);
		}
		return Texto;
	}

	void Lee(benchmark::State& State)
	{
		const FString Texto = Conversacion(500);
		for (auto _ : State)
		{
			FDatosUsuario Cabecera;
			TArray<FMensajeForo> Registros = UUserWidUser::LeeLista(Texto, 1, &Cabecera);
			if (Registros.Num() != 500 || Cabecera.IdUsuario != 77)
			{
				State.SkipWithError("the conversation did not read as 500 records");
			}
			benchmark::DoNotOptimize(Registros.GetData());
		}
		State.SetBytesProcessed(State.iterations() * Texto.Len() * int64(sizeof(TCHAR)));
	}
	BENCHMARK(Lee)->Name("LeeLista conversacion/500");

	void Escanea(benchmark::State& State)
	{
		const FString Texto = Conversacion(500);
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(CuentaCorchetes(Texto));
		}
		State.SetBytesProcessed(State.iterations() * Texto.Len() * int64(sizeof(TCHAR)));
	}
	BENCHMARK(Escanea)->Name("Escaneo memchr/500 mensajes privados");
}
