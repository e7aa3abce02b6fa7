// A message text as a row shows it (escaped, then the server's emoji spans as image runs) over 1,000
// seeded texts, against the floor of one case-insensitive search for "<span" in each of them.
#include "Social/TextoForo.h"
#include "Social/UserWidChatMensajes.h"

#include <benchmark/benchmark.h>

#include <iterator>

namespace
{
	// Texts of 20 to 60 words; about half carry one to four emoji, some "&", "<" and ">" of their own.
	const TArray<FString>& Textos()
	{
		static const TArray<FString> Lista = []
		{
			const TCHAR* const Palabras[] = {TEXT("soporte"), TEXT("resistencia"), TEXT("dividendo"), TEXT("volumen"), TEXT("IBEX"),
			    TEXT("subida"), TEXT("media"), TEXT("200"), TEXT("sesiones"), TEXT("&"), TEXT("<b>"), TEXT("objetivo"), TEXT("->"),
			    TEXT("cierre"), TEXT("apertura"), TEXT("banca")};
			uint32 Semilla = 12345;
			const auto Siguiente = [&Semilla](uint32 N)
			{
				Semilla = Semilla * 1103515245u + 12345u;
				return (Semilla >> 16) % N;
			};
			TArray<FString> Salida;
			for (int32 I = 0; I < 1000; ++I)
			{
				FString T;
				const uint32 N = 20 + Siguiente(41);
				const bool bEmojis = Siguiente(2) == 0;
				for (uint32 P = 0; P < N; ++P)
				{
					T += Palabras[Siguiente(uint32(std::size(Palabras)))];
					T += TEXT(" ");
					if (bEmojis && Siguiente(12) == 0)
					{
						T += FTextoForo::SpanEmoji(1 + int32(Siguiente(FTextoForo::NumEmojis)));
					}
				}
				Salida.Add(std::move(T));
			}
			return Salida;
		}();
		return Lista;
	}

	void Convierte(benchmark::State& State)
	{
		const TArray<FString>& Lista = Textos();
		for (auto _ : State)
		{
			int64 Longitud = 0;
			for (const FString& T : Lista)
			{
				Longitud += UUserWidChatMensajes::TextoRico(T).Len();
			}
			benchmark::DoNotOptimize(Longitud);
		}
		State.SetItemsProcessed(State.iterations() * Lista.Num());
	}
	BENCHMARK(Convierte)->Name("ConvierteEmojis con escapado/1000 textos");

	void Busca(benchmark::State& State)
	{
		const TArray<FString>& Lista = Textos();
		for (auto _ : State)
		{
			int32 Con = 0;
			for (const FString& T : Lista)
			{
				Con += T.Contains(TEXT("<span"), ESearchCase::IgnoreCase) ? 1 : 0;
			}
			benchmark::DoNotOptimize(Con);
		}
		State.SetItemsProcessed(State.iterations() * Lista.Num());
	}
	BENCHMARK(Busca)->Name("Suelo: busqueda de <span/1000 textos");
}
