#include "Chart/IndicadorICHIMOKU.h"

#include "Chart/TablaIndicadores.h"
#include "Session/DatosGrafico.h"

#include <algorithm>
#include <cmath>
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

void FIndicadorICHIMOKU::Calcula(const TArray<FBarraGrafico>& Serie) { Actualiza(Serie, INDEX_NONE); }

bool FIndicadorICHIMOKU::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

namespace
{
	// Periods a late pick-up follows: never negative, so every line reads bars at or before its
	// own and the points of each line run without gaps once they start.
	bool Ordinario(float Periodo) { return Periodo >= 0.0f && Periodo <= 100000.0f; }

	// The dates of Linea's points from the one R's window picks up at, before they are written again.
	void GuardaFechas(const TArray<FBarraGrafico>& Linea, const FGraficoIndicador::TReanuda<FGraficoIndicador::FExtremos>& R,
	    std::vector<FDateTime>& Fechas)
	{
		Fechas.clear();
		const int32 Desde = R.Entrada != INDEX_NONE ? R.Salidas : Linea.Num();
		for (int32 I = Desde; I < Linea.Num(); ++I)
		{
			Fechas.push_back(Linea.GetData()[I].Fecha);
		}
	}

	// The first point whose date may have moved: the first written again whose date is not the kept
	// one, or the end of the points both calculations had.
	int32 PrimeraFechaNueva(const TArray<FBarraGrafico>& Linea, int32 Primera, int32 Antes, const std::vector<FDateTime>& Fechas)
	{
		const int32 Guardadas = Antes - static_cast<int32>(Fechas.size());
		if (Primera != Guardadas)
		{
			return Primera;
		}
		const int32 Fin = std::min(Linea.Num(), Antes);
		for (int32 I = Primera; I < Fin; ++I)
		{
			if (Linea.GetData()[I].Fecha != Fechas[static_cast<SIZE_T>(I - Guardadas)])
			{
				return I;
			}
		}
		return Fin;
	}

	// Where a calculation of a span picks up: a whole point before the lowest bound, within the
	// points there are.
	int32 InicioSpan(double Limite, int32 Minimo, int32 Maximo)
	{
		const double Abajo = std::floor(Limite) - 1.0;
		return Abajo <= Minimo ? Minimo : (Abajo >= Maximo ? Maximo : static_cast<int32>(Abajo));
	}

	// The first element K from Minimo on that a span projects ahead of the last of N points.
	int32 PrimeraProyectada(int32 Minimo, int32 N, float Adelanto)
	{
		int32 K = std::max(Minimo, FGraficoIndicador::Truncado(static_cast<float>(N) - Adelanto) - 2);
		while (static_cast<float>(K) + Adelanto < static_cast<float>(N))
		{
			++K;
		}
		return K;
	}
}

void FIndicadorICHIMOKU::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	const float PeriodoKijun = Lineas[0].Valor;
	const float PeriodoTenkan = Lineas[1].Valor;
	const float Chikou = Lineas[2].Valor;
	const float DesplazamientoA = Lineas[3].Valor;
	const float PeriodoB = Lineas[4].Valor;
	const int32 N = Serie.Num();
	const FBarraGrafico* S = Serie.GetData();
	const bool bSigue = Desde >= 0 && Ordinario(PeriodoKijun) && Ordinario(PeriodoTenkan) && Ordinario(Chikou) &&
	                    Ordinario(DesplazamientoA) && Ordinario(PeriodoB);
	const int32 DesdeBarra = bSigue ? Desde : INDEX_NONE;
	if (!bSigue)
	{
		PrimeraSpanA = INDEX_NONE;
	}

	// What the spans read of the lines as they were.
	const int32 N3Antes = Puntos3.Num();
	const int32 N4Antes = Puntos4.Num();
	const int32 NMAntes = MedioLargo.Num();
	GuardaFechas(Puntos3, Kijun, FechasKijun);
	GuardaFechas(MedioLargo, Largo, FechasLargo);
	const int32 P3 = PuntoMedio(Serie, PeriodoKijun, Puntos3, &Kijun, DesdeBarra);
	const int32 P4 = PuntoMedio(Serie, PeriodoTenkan, Puntos4, &Tenkan, DesdeBarra);
	const int32 PM = PuntoMedio(Serie, PeriodoB, MedioLargo, &Largo, DesdeBarra);
	const int32 D3 = PrimeraFechaNueva(Puntos3, P3, N3Antes, FechasKijun);
	const int32 DM = PrimeraFechaNueva(MedioLargo, PM, NMAntes, FechasLargo);

	// The close drawn back at the bar Chikou bars before: every bar from the first at or past
	// Chikou has its point.
	int32 PrimeraChikou = Truncado(Chikou);
	if (bSigue && static_cast<float>(PrimeraChikou) < Chikou)
	{
		++PrimeraChikou;
	}
	const int32 T0 = bSigue ? std::clamp(Desde, PrimeraChikou, PrimeraChikou + Puntos5.Num()) : 0;
	const int32 P5 = bSigue ? T0 - PrimeraChikou : 0;
	Puntos5.SetNum(P5);
	for (int32 T = T0; T < N; ++T)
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
	// neither line has a gap from a flat window. A late pick-up starts before the first point that
	// reads a value or a date written again, or that the end of either line moves.
	const int32 N3 = Puntos3.Num();
	const int32 N4 = Puntos4.Num();
	int32 K0 = 0;
	int64 Proyectados = 0;
	if (bSigue)
	{
		if (PrimeraSpanA == INDEX_NONE)
		{
			int32 K = 0;
			while (static_cast<float>(K) < PeriodoKijun || Truncado(PeriodoKijun - PeriodoTenkan + static_cast<float>(K)) < 0)
			{
				++K;
			}
			PrimeraSpanA = K;
		}
		const double Pareja = static_cast<double>(PeriodoKijun) - PeriodoTenkan;
		double Limite = std::min<double>(P3, P4 - Pareja);
		if (D3 < std::min(N3, N3Antes))
		{
			Limite = std::min<double>(Limite, D3 - static_cast<double>(DesplazamientoA));
		}
		if (N3 != N3Antes || D3 < N3)
		{
			Limite = std::min<double>({Limite, std::min(N3, N3Antes) - static_cast<double>(PeriodoKijun),
			    std::min(N3, N3Antes) - static_cast<double>(DesplazamientoA)});
		}
		if (N4 != N4Antes)
		{
			Limite = std::min(Limite, std::min(N4, N4Antes) - Pareja);
		}
		K0 = InicioSpan(Limite, PrimeraSpanA, PrimeraSpanA + Puntos6.Num());
		Proyectados = std::max(0, K0 - PrimeraProyectada(PrimeraSpanA, N3, PeriodoKijun));
	}
	Puntos6.SetNum(K0 - (bSigue ? PrimeraSpanA : 0));
	const int32 P6 = Puntos6.Num();
	for (int32 K = K0; K < N3; ++K)
	{
		const float KF = static_cast<float>(K);
		if (KF < PeriodoKijun)
		{
			continue;
		}
		const float Pareja = PeriodoKijun - PeriodoTenkan + KF;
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
		if (KF + PeriodoKijun >= static_cast<float>(N3))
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

	// Senkou span B: the midpoint of the longer window, drawn Kijun points ahead; one point per
	// midpoint.
	const TArray<FBarraGrafico>& Medio = MedioLargo;
	const int32 NM = Medio.Num();
	int32 L0 = 0;
	int64 Pasos = 0;
	if (bSigue)
	{
		double Limite = PM;
		if (DM < std::min(NM, NMAntes))
		{
			Limite = std::min<double>(Limite, DM - static_cast<double>(PeriodoKijun));
		}
		if (NM != NMAntes || DM < NM)
		{
			Limite = std::min<double>(Limite, std::min(NM, NMAntes) - static_cast<double>(PeriodoKijun));
		}
		L0 = InicioSpan(Limite, 0, Puntos7.Num());
		Pasos = std::max(0, L0 - PrimeraProyectada(0, NM, PeriodoKijun));
	}
	Puntos7.SetNum(L0);
	for (int32 L = L0; L < NM; ++L)
	{
		const float Destino = static_cast<float>(L) + PeriodoKijun;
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

	PonPosiciones(Puntos3, P3);
	PonPosiciones(Puntos4, P4);
	PonPosiciones(Puntos5, P5);
	PonPosiciones(Puntos6, P6);
	PonPosiciones(Puntos7, L0);
	CopiaSerie(Serie, DesdeBarra);
}

int32 FIndicadorICHIMOKU::PuntoMedio(
    const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida, TReanuda<FExtremos>* R, int32 Desde)
{
	// The window ends at the bar, and the first one starts at bar 1.
	return ValorVentanas(
	    Serie, Periodo, [](float Alto, float Bajo, float) { return (Alto + Bajo) * 0.5f; }, Salida, false, R, Desde, Ultimo(Serie));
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
