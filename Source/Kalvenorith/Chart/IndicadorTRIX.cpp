#include "Chart/IndicadorTRIX.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("TRIX (%.0f,%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorTRIX, 2>(ETipoIndicador::TRIX, Formato);
}

void FIndicadorTRIX::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1)
{
	Indicador = ETipoIndicador::TRIX;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	PonNombre(Formato, 2);
}

void FIndicadorTRIX::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 2);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorTRIX::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorTRIX::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	const float Periodo = Lineas[0].Valor;
	// The three exponential averages in a row, in plain floats: the same steps as MediaExponencial
	// applied to each result, with no series of records in between.
	const float Alfa = 2.0f / (Periodo + 1.0f);
	const int32 N = Serie.Num();
	const FBarraGrafico* S = Serie.GetData();
	FMedias M;
	int32 Inicio = 0;
	if (Medias.Sirve(Desde, N, Puntos))
	{
		Inicio = Medias.Entrada;
		M = Medias.Estado;
		Puntos.SetNum(Medias.Salidas);
	}
	else
	{
		Puntos.Reset(N);
	}
	Medias.Entrada = INDEX_NONE;
	const int32 Primera = Puntos.Num();
	for (int32 I = Inicio; I < N; ++I)
	{
		if (I == N - 1)
		{
			Medias.Guarda(I, Puntos.Num(), M);
		}
		const float Anterior = M.E3;
		M.E1 = I == 0 ? S[I].Cierre : (1.0f - Alfa) * M.E1 + Alfa * S[I].Cierre;
		M.E2 = I == 0 ? M.E1 : (1.0f - Alfa) * M.E2 + Alfa * M.E1;
		M.E3 = I == 0 ? M.E2 : (1.0f - Alfa) * M.E3 + Alfa * M.E2;
		// Change in percent of the triple average from one bar to the next; a zero average gives a
		// non-finite value, stored as it comes.
		if (I > 0)
		{
			AnadePunto(Puntos, M.E3 * 100.0f / Anterior - 100.0f, S[I].Fecha);
		}
	}
	PonPosiciones(Puntos, Primera);
	CopiaPosiciones(Puntos2, Puntos, MediaExponencial(Puntos, Lineas[1].Valor, Puntos2, &Senal, Primera, CorteTras(Medias)));
}

void FIndicadorTRIX::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) ||
	    !PintaEscalaCeroConMargen(Canvas, {&Puntos, &Puntos2}, 0.4f, DerechaPanel, Pasada))
	{
		return;
	}
	PintaCruce(Canvas, Lineas[1]);
	TextoValor(Canvas);
}

void FIndicadorTRIX::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("TRIX (%.0f,%.0f) %.2f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(Lineas[1].Valor),
	    static_cast<double>(ValorActual())));
}
