#include "Chart/CalendarioMercado.h"

#include <algorithm>
#include <cmath>

namespace
{
	int64 DivisionEntera(int64 A, int64 B)
	{
		const int64 Q = A / B;
		return (A % B != 0 && (A < 0) != (B < 0)) ? Q - 1 : Q;
	}
}

int64 FCalendarioMercado::NumeroDia(const FDateTime& Fecha) { return DivisionEntera(Fecha.GetTicks(), ETimespan::TicksPerDay); }

FDateTime FCalendarioMercado::FechaDeDia(int64 Dia) { return FDateTime(Dia * ETimespan::TicksPerDay); }

int32 FCalendarioMercado::DiasEntre(const FDateTime& Desde, const FDateTime& Hasta, const FString& Plaza, int32 Periodo)
{
	return DiasEntre(Desde, Hasta, Mercado(Plaza), Periodo);
}

double FCalendarioMercado::SegundosHabiles(
    const FDateTime& Tiempo, const FDateTime& Referencia, const FDateTime& Apertura, const FDateTime& Cierre, const FString& Plaza)
{
	return SegundosHabiles(Tiempo, Referencia, Apertura, Cierre, De(Plaza));
}

int32 FCalendarioMercado::DiasEntre(const FDateTime& Desde, const FDateTime& Hasta, MarketCalendar::Market M, int32 Periodo)
{
	const int64 DiaDesde = NumeroDia(Desde);
	const int64 DiaHasta = NumeroDia(Hasta);
	const int64 Dias = Periodo == 1 && !MarketCalendar::CountsCalendarDays(M) ? Habiles(DiaDesde, DiaHasta, De(M)) : DiaHasta - DiaDesde;
	return static_cast<int32>(std::clamp<int64>(Dias, INT32_MIN, INT32_MAX));
}

double FCalendarioMercado::SegundosHabiles(
    const FDateTime& Tiempo, const FDateTime& Referencia, const FDateTime& Apertura, const FDateTime& Cierre, ECalendario Calendario)
{
	const bool bAdelante = Tiempo > Referencia;
	const FDateTime Temprano = bAdelante ? Referencia : Tiempo;
	const FDateTime Tarde = bAdelante ? Tiempo : Referencia;
	const double Signo = bAdelante ? 1.0 : -1.0;
	const int64 DiaTemprano = NumeroDia(Temprano);
	const int64 DiaTarde = NumeroDia(Tarde);
	if (DiaTemprano == DiaTarde)
	{
		return (Tarde - Temprano).GetTotalSeconds() * Signo;
	}

	const int64 HoraApertura = Apertura.GetTimeOfDay().GetTicks();
	const int64 FinSesion = Cierre.GetTimeOfDay().GetTicks() + ETimespan::TicksPerSecond;
	const int64 Sesion = (FinSesion - HoraApertura) / ETimespan::TicksPerSecond;

	// The first day, from its point to the close, then one whole session per trading day before the last.
	const int64 PrimerDia = (FechaDeDia(DiaTemprano).GetTicks() + FinSesion - Temprano.GetTicks()) / ETimespan::TicksPerSecond;
	const int64 Acumulado = PrimerDia + Sesion * Habiles(DiaTemprano + 1, DiaTarde, Calendario);

	const FDateTime AperturaUltimo = FechaDeDia(DiaTarde) + FTimespan(HoraApertura);
	if (EsFestivo(DiaTarde, Calendario) || AperturaUltimo > Tarde)
	{
		return static_cast<double>(Acumulado) * Signo;
	}
	return std::trunc((Tarde - AperturaUltimo).GetTotalSeconds() + static_cast<double>(Acumulado)) * Signo;
}
