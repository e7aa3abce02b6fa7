#include "Chart/PosicionesSerie.h"

#include "Session/DatosGrafico.h"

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
	const int32 N = Serie.Num();
	Fechas.SetNum(N);
	Pasos.SetNum(N);
	const FBarraGrafico* S = Serie.GetData();
	FDateTime* F = Fechas.GetData();
	float* P = Pasos.GetData();
	for (int32 I = 0; I < N; ++I)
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
	return static_cast<float>(FCalendarioMercado::SegundosHabiles(Fecha, Anterior, Apertura, Cierre, Calendario));
}

void FPosicionesSerie::PonPosiciones(TArray<FBarraGrafico>& Puntos) const
{
	const int32 NumPuntos = Puntos.Num();
	if (NumPuntos == 0)
	{
		return;
	}
	FBarraGrafico* P = Puntos.GetData();
	P[0].PosicionX = 0.0f;
	if (Datos == nullptr)
	{
		for (int32 I = 1; I < NumPuntos; ++I)
		{
			P[I].PosicionX = 0.0f;
		}
		return;
	}
	const FDateTime* F = Fechas.GetData();
	const float* Pas = Pasos.GetData();
	const int32 N = Fechas.Num();
	// The first measured bar not before the point looked at; points come in time order, so it
	// only moves forward.
	int32 J = 0;
	FDateTime Anterior = P[0].Fecha;
	float Posicion = 0.0f;
	for (int32 I = 1; I < NumPuntos; ++I)
	{
		const FDateTime Fecha = P[I].Fecha;
		while (J < N && F[J] < Fecha)
		{
			++J;
		}
		const bool bSeguidas = J > 0 && J < N && F[J] == Fecha && F[J - 1] == Anterior;
		Posicion += bSeguidas ? Pas[J] : Paso(Anterior, Fecha);
		P[I].PosicionX = Posicion;
		Anterior = Fecha;
	}
}
