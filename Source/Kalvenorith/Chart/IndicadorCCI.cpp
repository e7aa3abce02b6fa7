#include "Chart/IndicadorCCI.h"

#include "Chart/TablaIndicadores.h"

#include <cmath>

namespace
{
	const TCHAR* const Formato = TEXT("CCI (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorCCI, 1>(ETipoIndicador::CCI, Formato);

	// The simple average of the p values before each point, each window summed on its own in double
	// precision. The running sum of MediaSimple may end a rounding step away from a constant price,
	// and the index divides that step by a deviation of the same size: a flat series would read
	// +-66.67 instead of 0.
	TArray<FBarraGrafico> MediaExacta(const TArray<FBarraGrafico>& Serie, float Periodo)
	{
		TArray<FBarraGrafico> Salida;
		const int32 P = FGraficoIndicador::PeriodoEntero(Periodo);
		const int32 N = Serie.Num();
		if (P == 0 || P >= N)
		{
			return Salida;
		}
		const FBarraGrafico* S = Serie.GetData();
		Salida.Reserve(N - P);
		for (int32 I = P; I < N; ++I)
		{
			double Suma = 0.0;
			for (int32 J = I - P; J < I; ++J)
			{
				Suma += S[J].Cierre;
			}
			FBarraGrafico& Media = Salida.AddDefaulted_GetRef();
			Media.Cierre = static_cast<float>(Suma / P);
			Media.Fecha = S[I].Fecha;
			Media.IndiceBarra = I;
		}
		return Salida;
	}
}

void FIndicadorCCI::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::CCI;
	Lineas[0] = std::move(Linea0);
	EscalaMaxima = 140.0f;
	EscalaMinima = -140.0f;
	NivelSuperior = 100.0f;
	NivelInferior = -100.0f;
	PonNombre(Formato, 1);
}

void FIndicadorCCI::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	const float Periodo = Lineas[0].Valor;
	Puntos2 = PrecioTipico(Serie);
	const TArray<FBarraGrafico> Medias = MediaExacta(Puntos2, Periodo);
	const TArray<FBarraGrafico> Desviaciones = DesviacionMedia(Puntos2, Medias, Periodo);
	Puntos.Reset(Medias.Num());
	for (int32 J = 0; J < Medias.Num() && J < Desviaciones.Num(); ++J)
	{
		// Against the newest typical price of the average's window.
		const int32 Nuevo = J + PeriodoEntero(Periodo) - 1;
		const double Diferencia = Puntos2[Nuevo].Cierre - Medias[J].Cierre;
		const double Desviacion = Desviaciones[J].Cierre;
		// 66.67 is 1 / 0.015; without any deviation the difference is not divided.
		const double Valor = Desviacion != 0.0 ? Diferencia * (66.66666666666667 / Desviacion) : Diferencia * 66.66666666666667;
		AnadePunto(Puntos, static_cast<float>(Valor), Medias[J].Fecha);
	}
	PonPosiciones(Puntos);
}

TArray<FBarraGrafico> FIndicadorCCI::DesviacionMedia(
    const TArray<FBarraGrafico>& Tipicos, const TArray<FBarraGrafico>& Medias, float Periodo)
{
	TArray<FBarraGrafico> Salida;
	const int32 P = PeriodoEntero(Periodo);
	if (P == 0)
	{
		return Salida;
	}
	const float Inverso = 1.0f / static_cast<float>(P);
	const int32 N = Tipicos.Num();
	Salida.Reserve(Medias.Num());
	// Average j is that of Tipicos[j] ... Tipicos[j + p - 1].
	for (int32 J = 0; J < Medias.Num(); ++J)
	{
		const float Media = Medias[J].Cierre;
		float Suma = 0.0f;
		const int32 Fin = P < N - J ? J + P : N;
		for (int32 K = J; K < Fin; ++K)
		{
			Suma += std::fabs(Media - Tipicos.GetData()[K].Cierre);
		}
		AnadePunto(Salida, Suma * Inverso, Medias[J].Fecha);
	}
	return Salida;
}

void FIndicadorCCI::PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) {}

void FIndicadorCCI::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
}

void FIndicadorCCI::TextoValor(UCanvas* Canvas) {}
