/*
 * Measures the trading time between neighbouring bars and adds it up into X positions for series
 * on the same axis. MideDesde fills Fechas and Pasos, kept at equal length, and PonPosiciones
 * walks them alongside the points, falling back to Paso where the table has no matching pair. The
 * settings are copied from the record, so Vale can tell when the steps no longer apply.
 */
#include "Chart/PosicionesSerie.h"

#include "Session/DatosGrafico.h"

#include <algorithm>

void FPosicionesSerie::Resuelve(const FDatosGrafico* NuevosDatos)
{
	Datos = NuevosDatos;
	Fechas.Reset();
	Pasos.Reset();
	if (Datos == nullptr)
	{
		return;
	}
	Historico = Datos->Historico;
	Periodo = Datos->Periodo;
	Plaza = Datos->Plaza;
	Mercado = FCalendarioMercado::Mercado(Plaza);
	Calendario = FCalendarioMercado::De(Mercado);
	Apertura = Datos->AperturaSesion;
	Cierre = Datos->CierreSesion;
}

void FPosicionesSerie::Mide(const TArray<FBarraGrafico>& Serie, const FDatosGrafico* NuevosDatos)
{
	Resuelve(NuevosDatos);
	MideDesde(Serie, NuevosDatos, 0);
}

void FPosicionesSerie::MideDesde(const TArray<FBarraGrafico>& Serie, const FDatosGrafico* NuevosDatos, int32 Desde)
{
	// Earlier steps can stay only if they were measured and the settings still hold; otherwise
	// measuring restarts at bar 0.
	if (Desde < 0 || Desde > Fechas.Num() || !Vale(NuevosDatos))
	{
		Resuelve(NuevosDatos);
		Desde = 0;
	}
	const int32 N = Serie.Num();
	// The series may have shrunk: with 8 bars left and Desde 10, the tables are just cut to 8.
	Desde = std::min(Desde, N);
	Fechas.SetNum(N);
	Pasos.SetNum(N);
	const FBarraGrafico* S = Serie.GetData();
	FDateTime* F = Fechas.GetData();
	float* P = Pasos.GetData();
	for (int32 I = Desde; I < N; ++I)
	{
		F[I] = S[I].Fecha;
		P[I] = I == 0 ? 0.0f : Paso(S[I - 1].Fecha, S[I].Fecha);
	}
}

bool FPosicionesSerie::Vale(const FDatosGrafico* Otros) const
{
	if (Otros != Datos)
	{
		return false;
	}
	if (Datos == nullptr)
	{
		return true;
	}
	// The record can change in place, so the same pointer is not enough.
	return Datos->Historico == Historico && Datos->Periodo == Periodo && Datos->AperturaSesion == Apertura &&
	       Datos->CierreSesion == Cierre && Datos->Plaza.Equals(Plaza, ESearchCase::CaseSensitive);
}

float FPosicionesSerie::Paso(const FDateTime& Anterior, const FDateTime& Fecha) const
{
	if (Datos == nullptr)
	{
		return 0.0f;
	}
	if (Historico != 0)
	{
		return static_cast<float>(FCalendarioMercado::DiasEntre(Anterior, Fecha, Mercado, Periodo));
	}
	// The later date goes first here, the reverse of DiasEntre.
	return static_cast<float>(FCalendarioMercado::SegundosHabiles(Fecha, Anterior, Apertura, Cierre, Calendario));
}

void FPosicionesSerie::PonPosiciones(TArray<FBarraGrafico>& Puntos, int32 Desde) const
{
	const int32 NumPuntos = Puntos.Num();
	Desde = std::max(Desde, 0);
	if (Desde >= NumPuntos)
	{
		return;
	}
	FBarraGrafico* P = Puntos.GetData();
	if (Desde == 0)
	{
		P[0].PosicionX = 0.0f;
		Desde = 1;
	}
	if (Datos == nullptr)
	{
		for (int32 I = Desde; I < NumPuntos; ++I)
		{
			P[I].PosicionX = 0.0f;
		}
		return;
	}
	const FDateTime* F = Fechas.GetData();
	const float* Pas = Pasos.GetData();
	const int32 N = Fechas.Num();
	// The first measured bar not before the point looked at; points come in time order, so it
	// only moves forward. A step depends on the two dates alone, so the table gives the same one
	// the calendar would.
	int32 J = 0;
	if (Desde > 1)
	{
		// Points picked up late in a series lie near its end.
		J = N;
		const FDateTime Primera = P[Desde].Fecha;
		while (J > 0 && !(F[J - 1] < Primera))
		{
			--J;
		}
	}
	// Desde is at least 1 by now, so there is a point before it whose position the sum continues
	// from.
	FDateTime Anterior = P[Desde - 1].Fecha;
	float Posicion = P[Desde - 1].PosicionX;
	for (int32 I = Desde; I < NumPuntos; ++I)
	{
		const FDateTime Fecha = P[I].Fecha;
		while (J < N && F[J] < Fecha)
		{
			++J;
		}
		// With bars on days 1, 2 and 3 and points on days 1 and 3, J stops at 2 but F[1] is day 2,
		// so Paso counts the whole gap.
		const bool bSeguidas = J > 0 && J < N && F[J] == Fecha && F[J - 1] == Anterior;
		Posicion += bSeguidas ? Pas[J] : Paso(Anterior, Fecha);
		P[I].PosicionX = Posicion;
		Anterior = Fecha;
	}
}
