// The reply parsers against the floor of a plain scan of the same text for "[".
#include "EscaneoCorchetes.h"
#include "Session/ZendavoGameInstance.h"

#include <benchmark/benchmark.h>

namespace
{
	// A market-list reply: a count and 500 quote records back to back.
	FString ListaCotizaciones(int32 Registros)
	{
		FString Texto = FString::Printf(TEXT("%d["), Registros);
		for (int32 I = 0; I < Registros; ++I)
		{
			// Runs from 3.0 to 73.176 (I % 97 = 96) and then starts over; the record's other
			// prices are small factors of it.
			const double Precio = 3.0 + (I % 97) * 0.731;
			Texto += FString::Printf(TEXT("ES0%09d[Empresa numero %d S.A.[x[55[101[%.3f[%.3f[%.3f[%.3f[%d.%03d.%03d[%d[2024-03-%02d "
			                              "%d:%02d:%02d[%.3f[EMP%d[%d[y[%.3f[%d.%03d[%.3f[%d.%03d["),
			    I, I, Precio * 0.99, Precio, Precio * 1.02, Precio * 0.97, I % 50, I % 1000, (I * 7) % 1000, I, 1 + I % 28, 9 + I % 9,
			    I % 60, (I * 7) % 60, Precio * 0.995, I, I % 300, Precio * 1.001, I % 90, I % 1000, Precio * 0.999, I % 80, (I * 3) % 1000);
		}
		for (TCHAR& C : Texto.GetStorage())
		{
			// Printf writes decimal points and the reply has commas, so 3.000 becomes 3,000. Every
			// dot is replaced, including those that group the volume's digits and those in the
			// company name.
			C = C == u'.' ? u',' : C;
		}
		return Texto;
	}

	// Thirty years of daily bars, oldest first.
	FString HistoricoDiario(int32 Barras)
	{
		FString Texto = TEXT("OK[");
		FDateTime Dia(1994, 1, 3);
		for (int32 I = 0; I < Barras; ++I)
		{
			// The start date is a Monday and weekends are skipped, giving five bars a week: 7500
			// bars span 1500 weeks.
			while (Dia.GetDayOfWeek() == EDayOfWeek::Saturday || Dia.GetDayOfWeek() == EDayOfWeek::Sunday)
			{
				Dia += FTimespan::FromDays(1);
			}
			const double Cierre = 10.0 + (I % 500) * 0.0137;
			Texto += FString::Printf(TEXT("%.2f[%.2f[%.2f[%d.%03d.%03d[%.2f[%s["), Cierre, Cierre * 1.01, Cierre * 0.99, I % 40, I % 1000,
			    (I * 13) % 1000, Cierre * 0.998, *Dia.ToString(TEXT("%d/%m/%Y")));
			Dia += FTimespan::FromDays(1);
		}
		Texto += TEXT("}");
		// Decimal commas; the thousands dots of the volumes stay.
		FString Salida;
		// Each character is replaced by exactly one, so the source's size is all the output needs.
		Salida.GetStorage().reserve(Texto.GetStorage().size());
		const std::u16string& Fuente = Texto.GetStorage();
		for (SIZE_T I = 0; I < Fuente.size(); ++I)
		{
			// A decimal point is told by the "[" three places on, after its two decimals: 10.01[
			// becomes 10,01[. In 1.001.013[ neither dot matches, as three digits follow each. The
			// bound check comes before the lookahead so that it stays inside the text.
			const bool bDecimal = Fuente[I] == u'.' && I + 3 < Fuente.size() && Fuente[I + 3] == u'[';
			Salida += bDecimal ? TCHAR(u',') : Fuente[I];
		}
		return Salida;
	}

	void ParseaLista(benchmark::State& State)
	{
		const FString Texto = ListaCotizaciones(500);
		// The bracket that closes the leading count: index 3 in "500[", so the first record starts
		// at 4.
		const int32 Primero = Texto.Find(TEXT("["));
		for (auto _ : State)
		{
			int32 Corchete = Primero;
			for (int32 I = 0; I < 500; ++I)
			{
				// Records have no index, so they are read in a chain: each starts one past
				// PosicionFin of the record before. The 500 steps must match the number generated,
				// since the count in the text is not consulted here.
				FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Texto, Corchete + 1, Corchete);
				Corchete = Registro.PosicionFin;
				benchmark::DoNotOptimize(Registro);
			}
		}
		State.SetBytesProcessed(State.iterations() * Texto.Len() * int64(sizeof(TCHAR)));
	}
	BENCHMARK(ParseaLista)->Name("ParseaDatosGrafico/500");

	void EscaneaLista(benchmark::State& State)
	{
		const FString Texto = ListaCotizaciones(500);
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(CuentaCorchetes(Texto));
		}
		State.SetBytesProcessed(State.iterations() * Texto.Len() * int64(sizeof(TCHAR)));
	}
	BENCHMARK(EscaneaLista)->Name("Escaneo memchr/500 cotizaciones");

	void ParseaHistorico(benchmark::State& State)
	{
		const FString Texto = HistoricoDiario(7500);
		for (auto _ : State)
		{
			// A new record per pass keeps the bars of one pass out of the next; building and
			// destroying it is part of the measured time.
			FDatosGrafico Registro;
			Registro.Plaza = TEXT("55");
			UZendavoGameInstance::ParseaHistoricoDiario(Texto, Registro);
			benchmark::DoNotOptimize(Registro.Diarias.GetData());
		}
		State.SetBytesProcessed(State.iterations() * Texto.Len() * int64(sizeof(TCHAR)));
	}
	BENCHMARK(ParseaHistorico)->Name("ParseaHistoricoDiario/7500");

	void EscaneaHistorico(benchmark::State& State)
	{
		// The same arguments as in ParseaHistorico give the same text, so the two byte rates
		// compare directly.
		const FString Texto = HistoricoDiario(7500);
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(CuentaCorchetes(Texto));
		}
		State.SetBytesProcessed(State.iterations() * Texto.Len() * int64(sizeof(TCHAR)));
	}
	BENCHMARK(EscaneaHistorico)->Name("Escaneo memchr/7500 barras");
}
