#include "Chart/IndicadorICHIMOKU.h"

#include "Chart/TablaIndicadores.h"
#include "Session/DatosGrafico.h"

#include <limits>

namespace
{
	const TCHAR* const Formato = TEXT("ICHIMOKU (%.0f,%.0f,%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorICHIMOKU, 5>(ETipoIndicador::ICHIMOKU, Formato);

	// Fecha plus Pasos steps; far-fetched intervals saturate instead of overflowing.
	FDateTime Proyecta(const FDateTime& Fecha, int64 Pasos, int64 Paso)
	{
		int64 Desplazamiento = 0;
		int64 Ticks = 0;
		if (__builtin_mul_overflow(Pasos, Paso, &Desplazamiento) || __builtin_add_overflow(Fecha.GetTicks(), Desplazamiento, &Ticks))
		{
			Ticks = (Paso < 0) != (Pasos < 0) ? std::numeric_limits<int64>::min() : std::numeric_limits<int64>::max();
		}
		return FDateTime(Ticks);
	}
}

void FIndicadorICHIMOKU::PonParametros(
    FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2, FLineaIndicador Linea3, FLineaIndicador Linea4)
{
	Indicador = ETipoIndicador::ICHIMOKU;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	Lineas[3] = std::move(Linea3);
	Lineas[4] = std::move(Linea4);
	PonNombre(Formato, 3);
}

void FIndicadorICHIMOKU::Calcula(const TArray<FBarraGrafico>& Serie)
{
	const float Kijun = Lineas[0].Valor;
	const float Tenkan = Lineas[1].Valor;
	const float Chikou = Lineas[2].Valor;
	const float DesplazamientoA = Lineas[3].Valor;
	const float PeriodoB = Lineas[4].Valor;
	const int32 N = Serie.Num();
	const FBarraGrafico* S = Serie.GetData();

	PuntoMedio(Serie, Kijun, Puntos3);
	PuntoMedio(Serie, Tenkan, Puntos4);

	// The close drawn back at the bar Chikou bars before.
	Puntos5.Reset();
	for (int32 T = 0; T < N; ++T)
	{
		if (static_cast<float>(T) >= Chikou)
		{
			const int32 Origen = Truncado(static_cast<float>(T) - Chikou);
			if (Origen >= 0 && Origen < N)
			{
				AnadePunto(Puntos5, S[T].Cierre, S[Origen].Fecha);
			}
		}
	}

	// The spans run ahead of the last bar in calendar steps (a day, or the intraday interval), not
	// in trading days: projected days that fall on a weekend share their position on the axis.
	int64 Paso = ETimespan::TicksPerDay;
	if (Datos != nullptr && Datos->Historico != 1)
	{
		Paso = static_cast<int64>(Datos->Intervalo) * ETimespan::TicksPerMinute;
	}

	// Senkou span A pairs each Kijun point with the Tenkan point of the same bar, which holds while
	// neither line has a gap from a flat window.
	Puntos6.Reset();
	const int32 N3 = Puntos3.Num();
	const int32 N4 = Puntos4.Num();
	int64 Proyectados = 0;
	for (int32 K = 0; K < N3; ++K)
	{
		const float KF = static_cast<float>(K);
		if (KF < Kijun)
		{
			continue;
		}
		const float Pareja = Kijun - Tenkan + KF;
		if (!(Pareja < static_cast<float>(N4)))
		{
			break;
		}
		const int32 IndiceTenkan = Truncado(Pareja);
		if (IndiceTenkan < 0)
		{
			continue;
		}
		FDateTime Fecha;
		if (KF + Kijun >= static_cast<float>(N3))
		{
			Fecha = Proyecta(Puntos3.Last().Fecha, ++Proyectados, Paso);
		}
		else if (KF + DesplazamientoA >= static_cast<float>(N3))
		{
			break;
		}
		else
		{
			const int32 Destino = Truncado(KF + DesplazamientoA);
			if (Destino < 0)
			{
				continue;
			}
			Fecha = Puntos3[Destino].Fecha;
		}
		AnadePunto(Puntos6, (Puntos4[IndiceTenkan].Cierre + Puntos3[K].Cierre) * 0.5f, Fecha);
	}

	// Senkou span B: the midpoint of the longer window, drawn Kijun points ahead.
	TArray<FBarraGrafico>& Medio = MedioLargo;
	PuntoMedio(Serie, PeriodoB, Medio);
	const int32 NM = Medio.Num();
	Puntos7.Reset();
	int64 Pasos = 0;
	for (int32 L = 0; L < NM; ++L)
	{
		const float Destino = static_cast<float>(L) + Kijun;
		FDateTime Fecha;
		if (Destino >= static_cast<float>(NM))
		{
			Fecha = Proyecta(Medio.Last().Fecha, ++Pasos, Paso);
		}
		else
		{
			const int32 Indice = Truncado(Destino);
			if (Indice < 0)
			{
				continue;
			}
			Fecha = Medio[Indice].Fecha;
		}
		AnadePunto(Puntos7, Medio[L].Cierre, Fecha);
	}

	PonPosiciones(Puntos3);
	PonPosiciones(Puntos4);
	PonPosiciones(Puntos5);
	PonPosiciones(Puntos6);
	PonPosiciones(Puntos7);
	Barras = Serie;
}

void FIndicadorICHIMOKU::PuntoMedio(const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida)
{
	// The window ends at the bar, and the first one starts at bar 1.
	ValorVentanas(
	    Serie, Periodo, [](float Alto, float Bajo, float) { return (Alto + Bajo) * 0.5f; }, Salida);
}

void FIndicadorICHIMOKU::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaSobreGrafico(Ancho, Alto, Maximo, Minimo, Arriba, Tema, Izquierda, Puntos3))
	{
		return;
	}
	PintaSerieSobreGrafico(Canvas, Puntos3, Lineas[0]);
	PintaSerieSobreGrafico(Canvas, Puntos4, Lineas[1]);
	PintaSerieSobreGrafico(Canvas, Puntos5, Lineas[2]);
	if (!Puntos6.IsEmpty())
	{
		const float A = Tema == 0 ? 0.2f : 0.04f;
		PonOrigen(Puntos6);
		PintaRelleno(Canvas, Puntos6, Puntos7, Lineas[3], Lineas[4], FLinearColor(0.0f, 1.0f, 0.0f, A), FLinearColor(1.0f, 0.0f, 0.0f, A));
	}
}
