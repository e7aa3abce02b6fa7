// The record's trading-time operations. They belong to the chart engine's calendar, so they live
// here beside it rather than with the rest of the record.
#include "Chart/CalendarioMercado.h"
#include "Session/DatosGrafico.h"

#include <cmath>

namespace
{
	// A time of day, in seconds, on the day session times are kept on.
	FDateTime Hora2020(int32 Segundos) { return FDateTime(2020, 1, 1) + FTimespan(Segundos * ETimespan::TicksPerSecond); }

	FDateTime DiaALaHora(const FDateTime& Dia, const FDateTime& Hora)
	{
		return Dia.GetDate() + FTimespan(Hora.GetHour(), Hora.GetMinute(), 0);
	}

	// The same day some years earlier; 29 February falls back to the 28th in a common year.
	FDateTime AniosAntes(const FDateTime& Fecha, int32 Anios)
	{
		const int32 Anio = Fecha.GetYear() - Anios;
		const int32 Mes = Fecha.GetMonth();
		const int32 Dia = FMath::Min(Fecha.GetDay(), FDateTime::DaysInMonth(Anio, Mes));
		return FDateTime(Anio, Mes, Dia);
	}
}

bool FDatosGrafico::EsFestivo(const FDateTime& Dia) const { return FCalendarioMercado::EsFestivo(Dia, Plaza); }

int32 FDatosGrafico::DiasHabiles(const FDateTime& Desde, const FDateTime& Hasta) const
{
	return FCalendarioMercado::DiasEntre(Desde, Hasta, Plaza, Periodo);
}

float FDatosGrafico::SegundosHabiles(
    const FDateTime& Tiempo, const FDateTime& Referencia, const FDateTime& Apertura, const FDateTime& Cierre) const
{
	return static_cast<float>(FCalendarioMercado::SegundosHabiles(Tiempo, Referencia, Apertura, Cierre, Plaza));
}

float FDatosGrafico::Posicion(const FDateTime& Tiempo) const
{
	if (Historico == 0)
	{
		return std::trunc(SegundosHabiles(Tiempo, FechaInicio, AperturaSesion, CierreSesion));
	}
	if (Historico == 1)
	{
		if (Tiempo.GetTicks() == 0)
		{
			return 0.0f;
		}
		return static_cast<float>(Tiempo < FechaInicio ? -DiasHabiles(Tiempo, FechaInicio) : DiasHabiles(FechaInicio, Tiempo));
	}
	return 0.0f;
}

void FDatosGrafico::PonHorarioSesion()
{
	// Other markets keep what they have.
	const MarketCalendar::Market Mercado = FCalendarioMercado::Mercado(Plaza);
	const std::optional<MarketCalendar::SessionHours> Sesion = MarketCalendar::OwnSession(Mercado);
	if (!Sesion)
	{
		return;
	}
	AperturaMercado = AperturaSesion = Hora2020(Sesion->Open);
	CierreMercado = Hora2020(Sesion->Close);
	CierreSesion = Hora2020(MarketCalendar::AxisClose(Mercado, Intervalo).value_or(Sesion->Close));
}

void FDatosGrafico::PreparaHistorico(int32 Codigo)
{
	// Without a daily bar there is no range to derive; the view stays as it was.
	if (Diarias.IsEmpty())
	{
		return;
	}
	const FDateTime Ultimo = Diarias.Last().Fecha;
	const FTimespan Apertura(AperturaSesion.GetHour(), AperturaSesion.GetMinute(), 0);
	const FTimespan Dias5 = FTimespan::FromDays(5);
	RangoHistorico = Codigo;
	Historico = 1;
	FechaFin = Ultimo;
	FechaInicio = Ultimo.GetDate() + Apertura;
	switch (Codigo)
	{
	case 6:
		Periodo = 1;
		FechaInicio = Ultimo.GetDate() + Apertura - FTimespan::FromDays(180);
		FechaFin = Ultimo + Dias5;
		break;
	case 1:
		Periodo = 1;
		FechaInicio = FDateTime(Ultimo.GetYear(), 1, 1) + Apertura;
		FechaFin = Ultimo + Dias5;
		break;
	case 12:
		Periodo = 1;
		FechaInicio = AniosAntes(Ultimo, 1) + Apertura;
		FechaFin = Ultimo + Dias5;
		break;
	case 24:
		Periodo = 1;
		FechaInicio = AniosAntes(Ultimo, 2) + Apertura - FTimespan::FromDays(20);
		FechaFin = Ultimo + FTimespan::FromDays(25);
		break;
	case 60:
		Periodo = 2;
		FechaInicio = AniosAntes(Ultimo, 5) + Apertura - FTimespan::FromDays(20);
		FechaFin = Ultimo + FTimespan::FromDays(25);
		break;
	case 120:
		Periodo = 3;
		FechaInicio = AniosAntes(Ultimo, 10) + Apertura - FTimespan::FromDays(30);
		FechaFin = Ultimo + FTimespan::FromDays(35);
		break;
	case 1000:
		// The first bar is skipped on purpose; a one-bar history has only that one to start from.
		Periodo = 3;
		FechaInicio = Diarias[Diarias.Num() > 1 ? 1 : 0].Fecha - FTimespan::FromDays(30);
		FechaFin = Ultimo + FTimespan::FromDays(35);
		break;
	default: FechaFin = Ultimo + Dias5; break;
	}
}

void FDatosGrafico::PreparaIntradiaDias(int32 Dias)
{
	RangoIntradia = Dias;
	switch (Dias)
	{
	case 1: Intervalo = 1; break;
	case 2: Intervalo = 5; break;
	case 5: Intervalo = 15; break;
	case 15: Intervalo = 30; break;
	case 30: Intervalo = 60; break;
	case 60: Intervalo = 120; break;
	case 1000: Intervalo = 1; break;
	default: break;
	}
	PonHorarioSesion();
	Historico = 0;
	const FDateTime Ultimo = Intradia.IsEmpty() ? FDateTime::Now() : Intradia.Last().Fecha;
	FechaFin = Ultimo;
	// The close of the calendar day before the last bar's.
	const FDateTime Vispera = DiaALaHora(Ultimo - FTimespan::FromDays(1), CierreSesion);
	const auto Minutos = [](int32 N) { return FTimespan::FromMinutes(N); };
	switch (Dias)
	{
	case 1:
		FechaInicio = Vispera - Minutos(5);
		FechaFin = Ultimo + Minutos(6);
		break;
	case 2:
		FechaInicio = Vispera - FTimespan::FromDays(1) - Minutos(20);
		FechaFin = Ultimo + Minutos(10);
		break;
	case 5:
		FechaInicio = Vispera - FTimespan::FromDays(5) - Minutos(30);
		FechaFin = Ultimo + Minutos(30);
		break;
	case 15:
		FechaInicio = Vispera - FTimespan::FromDays(15) - Minutos(30);
		FechaFin = Ultimo + Minutos(60);
		break;
	case 30:
		FechaInicio = Vispera - FTimespan::FromDays(30) - Minutos(30);
		FechaFin = Ultimo + Minutos(120);
		break;
	case 60:
		FechaInicio = Vispera - FTimespan::FromDays(60) - Minutos(60);
		FechaFin = Ultimo + Minutos(240);
		break;
	case 1000:
		FechaInicio = Ultimo + Minutos(6) - Minutos(60);
		FechaFin = Ultimo + Minutos(6);
		break;
	default: FechaInicio = Vispera; break;
	}
}
