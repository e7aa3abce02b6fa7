/*
 * Turns quote, daily and intraday page text into the bars a chart shows, with their places in
 * trading time, their price scale and the indicators over them. The parsers fill the record behind
 * Datos, PreparaRango settles the date range, and Recalcula derives the geometry, rebuilds Barras
 * from Diarias or Intradia, runs the indicators and rescales. ActualizaTick folds live trades into
 * Barras and logs them with CambiaBarra, so that a later CalculaIndicador redoes just what
 * changed. The page parsers return at once while Datos is null, so a record must be in place
 * first. Code that replaces the contents of Barras has to give them a new number with NuevaSerie.
 */
#include "Chart/GraficoMotor.h"

#include "Chart/CalendarioMercado.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/TablaIndicadores.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/TextRenderComponent.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"
#include "Session/LectorCampos.h"
#include "Session/PaginaDiaria.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

namespace
{
	constexpr int64 TicksMinuto = ETimespan::TicksPerMinute;
	constexpr int64 TicksDia = ETimespan::TicksPerDay;
	// Pages are capped so that a runaway or hostile page bounds the work.
	constexpr int32 MaximoRegistrosPagina = 55000;
	// Applied twice to a quote reply, once to the dividends and once to the capital adjustments.
	constexpr int32 MaximoEventos = 100;
	// Date-times far outside any chart; walks stop there rather than leaving the calendar.
	constexpr int64 DiasMaximosSalto = 1000000;

	// Float to int32 toward zero; NaN gives 0 and values out of range saturate, so a broken
	// scale never turns into undefined behaviour.
	int32 Trunca(double Valor)
	{
		// NaN is the one value that differs from itself.
		if (!(Valor == Valor))
		{
			return 0;
		}
		if (Valor >= 2147483647.0)
		{
			return INT32_MAX;
		}
		if (Valor <= -2147483648.0)
		{
			return INT32_MIN;
		}
		return static_cast<int32>(Valor);
	}

	// The 64-bit twin of Trunca. Its bounds are 9.2e18 because a double cannot hold the largest
	// int64 exactly; values between the bound and the true limit of about 9.223e18 saturate a
	// little early.
	int64 Trunca64(double Valor)
	{
		if (!(Valor == Valor))
		{
			return 0;
		}
		if (Valor >= 9.2e18)
		{
			return std::numeric_limits<int64>::max();
		}
		if (Valor <= -9.2e18)
		{
			return std::numeric_limits<int64>::min();
		}
		return static_cast<int64>(Valor);
	}

	bool Es(const FString& Plaza, const TCHAR* Codigo) { return Plaza.Equals(FString(Codigo), ESearchCase::IgnoreCase); }

	// True when days are counted on the civil calendar: for weekly and monthly views whatever the
	// market, and for daily views on the markets the calendar names. SumaDias chooses its path by
	// it.
	bool DiasNaturales(const FDatosGrafico& D) { return D.Periodo != 1 || FCalendarioMercado::CuentaDiasNaturales(D.Plaza); }

	// The date of T at the hour and minute of Hora (seconds 0).
	FDateTime ALaHora(const FDateTime& T, const FDateTime& Hora) { return T.GetDate() + FTimespan(Hora.GetHour(), Hora.GetMinute(), 0); }

	// T without its fraction of a second.
	FDateTime SinFraccion(const FDateTime& T) { return T - FTimespan(T.GetTicks() % ETimespan::TicksPerSecond); }

	FTimespan Minutos(int32 N) { return FTimespan(static_cast<int64>(std::floor(static_cast<double>(N) * TicksMinuto + 0.5))); }

	// A start date in 1900 means that no range has been chosen; PreparaRango and ParseaIntradia
	// replace it with a default one.
	bool EsAnio1900(const FDateTime& T) { return T.GetYear() == 1900; }

	// The same day of the year, whatever the year; the same date answers without the civil calendar.
	bool MismoDiaDelAnio(const FDateTime& A, const FDateTime& B)
	{
		return A.GetTicks() / TicksDia == B.GetTicks() / TicksDia || A.GetDayOfYear() == B.GetDayOfYear();
	}
}

FGraficoMotor::FGraficoMotor() = default;

FGraficoMotor::~FGraficoMotor() { LiberaIndicadores(); }

// Deletes through the base pointer, which relies on FGraficoIndicador's virtual destructor. The
// list is emptied afterwards so that a second call, such as the destructor's, has nothing to
// delete twice.
void FGraficoMotor::LiberaIndicadores()
{
	for (FGraficoIndicador* Indicador : Indicadores)
	{
		delete Indicador;
	}
	Indicadores.Reset();
}

// Refuses null and pointers that are not on this engine's list, leaving them alone. After a true
// result the caller's pointer dangles.
bool FGraficoMotor::BorraIndicador(FGraficoIndicador* Indicador)
{
	if (!Indicador || !Indicadores.Contains(Indicador))
	{
		return false;
	}
	Indicadores.Remove(Indicador);
	delete Indicador;
	return true;
}

// Moves the fields as one block and then repairs what a memberwise move gets wrong: indicator
// pointers held by both sides, a pointer into the source's own record, and the source's emptied
// PiezaActual.
FGraficoMotor& FGraficoMotor::operator=(FGraficoMotor&& Otro) noexcept
{
	if (this == &Otro)
	{
		return *this;
	}
	// Asked before the move, while Otro is still whole.
	const bool bDatosPropiosOtro = Otro.Datos == &Otro.DatosPropios;
	// This engine's indicators are deleted first, since the assignment below overwrites the
	// pointers to them.
	LiberaIndicadores();
	FCamposGraficoMotor::operator=(std::move(Otro));
	// The indicators now belong to this engine alone.
	Otro.Indicadores.Reset();
	// A pointer at the source's own record would dangle once the source is gone.
	if (bDatosPropiosOtro)
	{
		Datos = &DatosPropios;
	}
	// The piece being filled is never null, on either side.
	Otro.PiezaActual = MakeUnique<FPiezaGrafico3D>();
	return *this;
}

void FGraficoMotor::CreaPieza(FPiezaGrafico3D*, int32) {}

int32 FGraficoMotor::PintaTexto(int32, int32, FString, int32, uint32) { return 0; }

void FGraficoMotor::CreaTexto(FPiezaGrafico3D*) {}

void FGraficoMotor::CreaTexto2(FPiezaGrafico3D*) {}

void FGraficoMotor::Redibuja(int32, int32) {}

// A name that is not in NombresTipo leaves TipoGrafico as it was.
void FGraficoMotor::PonTipoPorNombre(const FString& Nombre)
{
	for (const FNombreTipo& T : NombresTipo)
	{
		if (Nombre.Equals(T.Nombre, ESearchCase::IgnoreCase))
		{
			TipoGrafico = T.Tipo;
		}
	}
}

void FGraficoMotor::ActualizaBorde(int32, int32) {}

void FGraficoMotor::PintaCabecera() {}

// Equal values, and a NaN on either side, fail both comparisons and take the unchanged colour.
// FormatoDark 0 selects the light set, 1 and 2 the dark one.
FColor FGraficoMotor::ColorCambio(float Valor, float Referencia)
{
	const bool bSube = Valor > Referencia;
	const bool bBaja = Valor < Referencia;
	if (FormatoDark == 0)
	{
		return bSube ? ColorVerde : (bBaja ? ColorRojo : ColorBlue);
	}
	if (FormatoDark == 1 || FormatoDark == 2)
	{
		return bSube ? ColorVerdeOscuro : (bBaja ? ColorRojoOscuro : ColorIgualOscuro);
	}
	return ColorBlue;
}

// Accepts null and components already being destroyed, so callers can pass the parts of a
// half-filled piece unchecked.
void FGraficoMotor::DestruyeComponente(UActorComponent* Componente)
{
	if (Componente && IsValid(Componente))
	{
		Componente->UnregisterComponent();
		Componente->DestroyComponent();
	}
}

// Destroys the components before emptying the lists that lead to them; in the other order nothing
// here could find them again.
void FGraficoMotor::BorraPiezas()
{
	for (const TObjectPtr<UObject>& C : Componentes)
	{
		DestruyeComponente(Cast<UActorComponent>(C.Get()));
	}
	Componentes.Empty();
	const auto Borra = [](TArray<FPiezaGrafico3D>& Lista)
	{
		for (FPiezaGrafico3D& P : Lista)
		{
			DestruyeComponente(P.Malla.Get());
			DestruyeComponente(P.Texto1.Get());
			DestruyeComponente(P.Texto2.Get());
		}
		Lista.Empty();
	};
	Borra(PiezasGrafico);
	// The mesh goes but the piece itself stays, because PiezaActual is dereferenced without a null
	// test.
	DestruyeComponente(PiezaActual->Malla.Get());
	Borra(PiezasLineas);
	Borra(PiezasEje);
	Borra(PiezasNiveles);
	// The header's background pieces go with its texts: the next header paint makes them again.
	for (TUniquePtr<FPiezaGrafico3D>* Fondo : {&PiezaFondo, &PiezaFondo2})
	{
		if (*Fondo)
		{
			DestruyeComponente((*Fondo)->Malla.Get());
			Fondo->reset();
		}
	}
	SueltaReserva();
}

FColor FGraficoMotor::ColorCambio2(float Valor, float Referencia) { return FGraficoMotor::ColorCambio(Valor, Referencia); }

namespace
{
	// Series numbers are never reused, by any engine: an indicator moved to another engine never
	// mistakes its series for the one it saw.
	uint64 NuevoNumeroSerie()
	{
		// The first number given is 1, which leaves 0 to mean that no series has been numbered
		// yet. CambiaBarra, CalculaIndicador and BarraDeHora test for that 0. The plain counter
		// expects its calls from one thread at a time.
		static uint64 Ultimo = 0;
		return ++Ultimo;
	}
}

// Gives the present contents of Barras a new identity. Seals that carry the old number stop
// matching, so the indicators calculate whole. The time order is checked here as well, because
// BarraDeHora may search by halves only in ordered bars; equal times count as ordered.
void FGraficoMotor::NuevaSerie()
{
	FCambiosBarras& C = CambiosBarras;
	C.Serie = NuevoNumeroSerie();
	C.Numero = 0;
	C.NumBarras = Barras.Num();
	C.bEnOrden = true;
	for (int32 I = 1; I < Barras.Num() && C.bEnOrden; ++I)
	{
		C.bEnOrden = !(Barras.GetData()[I].Fecha < Barras.GetData()[I - 1].Fecha);
	}
}

// Logs one changed or appended bar and must be called after the change is made. The indices go
// round a ring of Memoria places: if Memoria were 4, the change numbered 5 would overwrite place
// 1.
void FGraficoMotor::CambiaBarra(int32 Indice)
{
	FCambiosBarras& C = CambiosBarras;
	if (C.Serie == 0)
	{
		// Numbering the bars as they stand already includes this change, so there is nothing to
		// log.
		NuevaSerie();
		return;
	}
	C.Barra[C.Numero % FCambiosBarras::Memoria] = Indice;
	++C.Numero;
	// An appended bar needs comparing with its neighbour alone. A change in place is expected to
	// leave Fecha as it was, so the order found before still holds.
	if (Barras.Num() != C.NumBarras && Indice == Barras.Num() - 1 && Indice > 0)
	{
		C.bEnOrden = C.bEnOrden && !(Barras[Indice].Fecha < Barras[Indice - 1].Fecha);
	}
	C.NumBarras = Barras.Num();
}

// The lowest bar index changed since a reader had seen Vistos changes. INDEX_NONE means the ring
// no longer holds them and the reader has to start over. With Vistos 7 and Numero 10 the entries
// 7, 8 and 9 are compared.
int32 FGraficoMotor::PrimeraCambiada(int64 Vistos) const
{
	const FCambiosBarras& C = CambiosBarras;
	if (Vistos < 0 || Vistos > C.Numero || C.Numero - Vistos > FCambiosBarras::Memoria)
	{
		return INDEX_NONE;
	}
	// With no change since, the result is one past the last bar, which CalculaIndicador takes as
	// nothing to do.
	int32 Primera = Barras.Num();
	for (int64 K = Vistos; K < C.Numero; ++K)
	{
		Primera = std::min(Primera, C.Barra[K % FCambiosBarras::Memoria]);
	}
	return std::max(Primera, 0);
}

// Brings an indicator up to date by the cheapest way its seal allows: no work, CalculaDesde from
// the first changed bar, or a whole Calcula. It then seals the outputs with the series, change
// count and bar count they reflect.
void FGraficoMotor::CalculaIndicador(FGraficoIndicador* Indicador)
{
	if (!Indicador)
	{
		return;
	}
	// Bars added or taken out other than by a tick are a series of their own.
	if (CambiosBarras.Serie == 0 || Barras.Num() != CambiosBarras.NumBarras)
	{
		NuevaSerie();
	}
	const FCambiosBarras& C = CambiosBarras;
	// The bars' steps on the time axis are measured once and read by every indicator; after a tick
	// only those of the bars it changed.
	if (SeriePosiciones != C.Serie || CambiosPosiciones != C.Numero || !PosicionesBarras.Vale(Datos))
	{
		// The steps keep a change count of their own, apart from the seals. The first indicator
		// after a tick pays for the measuring and the others reuse it.
		const int32 Desde = SeriePosiciones == C.Serie ? PrimeraCambiada(CambiosPosiciones) : INDEX_NONE;
		if (Desde == INDEX_NONE)
		{
			PosicionesBarras.Mide(Barras, Datos);
		}
		else
		{
			PosicionesBarras.MideDesde(Barras, Datos, Desde);
		}
		SeriePosiciones = C.Serie;
		CambiosPosiciones = C.Numero;
	}
	Indicador->Datos = Datos;
	// Lent for this calculation and taken back below, because the steps are measured anew as the
	// bars change.
	Indicador->Posiciones = &PosicionesBarras;
	const FGraficoIndicador::FSello& Sello = Indicador->Sello;
	// Picking up needs the same series, at least as many bars as were sealed, and unchanged
	// settings. If one of these fails, the outputs are built from the start.
	const int32 Desde = Sello.Serie == C.Serie && Sello.NumBarras <= Barras.Num() && Indicador->MismosAjustes()
	                        ? PrimeraCambiada(Sello.Cambios)
	                        : INDEX_NONE;
	if (Desde == INDEX_NONE)
	{
		Indicador->Calcula(Barras);
	}
	else if (Desde < Barras.Num() || Sello.NumBarras != Barras.Num())
	{
		if (!Indicador->CalculaDesde(Barras, Desde))
		{
			Indicador->Calcula(Barras);
		}
	}
	Indicador->Posiciones = nullptr;
	Indicador->Sella(C.Serie, C.Numero, Barras.Num());
}

// The engine owns the new indicator, so the returned pointer is on loan until BorraIndicador or
// LiberaIndicadores. Null when the factory makes nothing of the template. CalculaIndicador is not
// called here.
FGraficoIndicador* FGraficoMotor::CreaIndicador(const FGraficoIndicador& Plantilla)
{
	FGraficoIndicador* Nuevo = CreaIndicadorDeTipo(Plantilla);
	if (Nuevo)
	{
		Indicadores.Add(Nuevo);
	}
	return Nuevo;
}

// Keeps the replaced record alive in RegistroAnterior, so pointers to it stay good until the next
// replacement. The current record has to be moved aside before the new one takes its place. A null
// Registro changes nothing.
FDatosGrafico* FGraficoMotor::AdoptaDatos(TUniquePtr<FDatosGrafico> Registro)
{
	if (!Registro)
	{
		return Datos;
	}
	RegistroAnterior = std::move(RegistroActual);
	RegistroActual = std::move(Registro);
	Datos = RegistroActual.get();
	return Datos;
}

const FString& FGraficoMotor::PlazaDatos() const { return Datos ? Datos->Plaza : Plaza; }

// ---------------------------------------------------------------------------------------------
// Trading time

int32 FGraficoMotor::DiasEntre(const FDateTime& Desde, const FDateTime& Hasta) const
{
	return Datos ? FCalendarioMercado::DiasEntre(Desde, Hasta, Datos->Plaza, Datos->Periodo) : 0;
}

int32 FGraficoMotor::SegundosHabiles(
    const FDateTime& Tiempo, const FDateTime& Referencia, const FDateTime& Apertura, const FDateTime& Cierre) const
{
	// The time to measure comes first and the origin second, the reverse of the order in
	// DiasEntre.
	return Trunca(FCalendarioMercado::SegundosHabiles(Tiempo, Referencia, Apertura, Cierre, PlazaDatos()));
}

// Distance from FechaInicio in the axis's own units: trading seconds in intraday views, days in
// historic ones, and 0 without a record.
int32 FGraficoMotor::Posicion(const FDateTime& Tiempo) const
{
	if (!Datos)
	{
		return 0;
	}
	if (Datos->Historico == 0)
	{
		return SegundosHabiles(Tiempo, Datos->FechaInicio, Datos->AperturaSesion, Datos->CierreSesion);
	}
	if (Datos->Historico == 1)
	{
		// The engine puts an unset date a little right of the start; the record's copy at 0.
		if (Tiempo.GetTicks() == 0)
		{
			return 10;
		}
		// The earlier date goes first and the sign is put back here, so a date three days before
		// the start gives -3.
		return Tiempo < Datos->FechaInicio ? -DiasEntre(Tiempo, Datos->FechaInicio) : DiasEntre(Datos->FechaInicio, Tiempo);
	}
	return 0;
}

// The way back from a pane x to a time. Intraday, at 20 seconds a pixel, x 90 lies 1800 trading
// seconds after FechaInicio. Without a usable record the answer is the current time.
FDateTime FGraficoMotor::TiempoDeX(float X) const
{
	if (Datos && Datos->Historico == 0)
	{
		return SumaSegundosHabiles(Datos->FechaInicio, X * Datos->UnidadesPorPixel, Datos->AperturaSesion, Datos->CierreSesion);
	}
	if (Datos && Datos->Historico == 1)
	{
		// With 365 days over 1000 pixels, x 500 gives 182.5, which is cut to 182 days.
		const int32 Dias = Ancho > 0.0f ? Trunca(static_cast<double>(Datos->DiasRango) / Ancho * X) : 0;
		return SumaDias(Datos->FechaInicio, Dias);
	}
	return FDateTime::Now();
}

// Drops the fraction of a second and keeps the time of day. Daily views on markets with a trading
// calendar step over closed days; other views add calendar days.
FDateTime FGraficoMotor::SumaDias(const FDateTime& Tiempo, int32 Dias) const
{
	const FDateTime T = SinFraccion(Tiempo);
	if (Datos && !DiasNaturales(*Datos))
	{
		// No step was asked for, so a closed day is left where it is.
		if (Dias == 0)
		{
			return T;
		}
		const FCalendarioMercado::ECalendario Calendario = FCalendarioMercado::De(Datos->Plaza);
		const int64 Dia = FCalendarioMercado::NumeroDia(T);
		const int64 Destino = FCalendarioMercado::Desplaza(Dia, Dias, Calendario);
		return T + FTimespan((Destino - Dia) * TicksDia);
	}
	return T + FTimespan(static_cast<int64>(std::floor(static_cast<double>(Dias) * TicksDia + 0.5)));
}

// Adds the difference between two day numbers, which keeps the time of day whatever day the
// calendar counts from. DiaHabilSiguiente works the same way forward.
FDateTime FGraficoMotor::DiaHabilAnterior(const FDateTime& Tiempo) const
{
	const FCalendarioMercado::ECalendario Calendario = FCalendarioMercado::De(PlazaDatos());
	const int64 Dia = FCalendarioMercado::NumeroDia(Tiempo);
	return Tiempo + FTimespan((FCalendarioMercado::HabilAnterior(Dia, Calendario) - Dia) * TicksDia);
}

FDateTime FGraficoMotor::DiaHabilSiguiente(const FDateTime& Tiempo) const
{
	const FCalendarioMercado::ECalendario Calendario = FCalendarioMercado::De(PlazaDatos());
	const int64 Dia = FCalendarioMercado::NumeroDia(Tiempo);
	return Tiempo + FTimespan((FCalendarioMercado::HabilSiguiente(Dia, Calendario) - Dia) * TicksDia);
}

// Walks an amount of trading time from Tiempo, backward when it is negative: whole sessions in one
// jump, then minute by minute with a carry over close and open, then the seconds left. TiempoDeX
// reads a pixel's time with it and Zoom moves the start. An infinite or NaN amount gives Tiempo
// back without its fraction.
FDateTime FGraficoMotor::SumaSegundosHabiles(
    const FDateTime& Tiempo, float Segundos, const FDateTime& Apertura, const FDateTime& Cierre) const
{
	FDateTime P = SinFraccion(Tiempo);
	if (!std::isfinite(Segundos))
	{
		return P;
	}
	// The date merely carries two times of day. A session from 9:00 to 17:30 becomes 9:01:00 to
	// 17:30:02, which is 30542 seconds.
	const FDateTime AperturaRef = FDateTime(2020, 1, 1) + FTimespan(Apertura.GetHour(), Apertura.GetMinute() + 1, Apertura.GetSecond());
	const FDateTime CierreRef = FDateTime(2020, 1, 1) + FTimespan(Cierre.GetHour(), Cierre.GetMinute(), Cierre.GetSecond() + 2);
	// The reference session is a minute shorter at the open and two seconds longer at the close.
	const float Sesion = static_cast<float>(Trunca64((CierreRef - AperturaRef).GetTotalSeconds()));
	double X = Segundos;

	const FCalendarioMercado::ECalendario Calendario = FCalendarioMercado::De(PlazaDatos());
	const auto SaltaDias = [&](int64 N)
	{
		const int64 Dia = FCalendarioMercado::NumeroDia(P);
		int64 Destino = Dia;
		// N steps of "one day on, then on over closed days" land on the N-th trading day.
		if (N != 0)
		{
			Destino = FCalendarioMercado::Desplaza(Dia, N, Calendario);
		}
		P = P + FTimespan((Destino - Dia) * TicksDia);
	};

	// Whole sessions: the count a step-by-step walk would make, in one jump.
	if (Sesion > 0.0f)
	{
		if (X > 0.0 && X > Sesion)
		{
			// The ceiling less one leaves a last stretch for the minute walk rather than nothing.
			// With a session of 30000 seconds, 65000 jumps two sessions and leaves 5000, while
			// 60000 jumps one and leaves 30000.
			const int64 N = std::min<int64>(static_cast<int64>(std::ceil(X / Sesion)) - 1, DiasMaximosSalto);
			SaltaDias(N);
			X -= static_cast<double>(N) * Sesion;
		}
		else if (X <= 0.0 && -X > Sesion)
		{
			// The same count going back, with X rising toward zero.
			const int64 N = std::min<int64>(static_cast<int64>(std::ceil(-X / Sesion)) - 1, DiasMaximosSalto);
			SaltaDias(-N);
			X += static_cast<double>(N) * Sesion;
		}
	}

	// Minutes, carried over the close into the next session and back.
	const FTimespan UnMinuto(TicksMinuto);
	if (X > 0.0)
	{
		// After the jump at most one session is left. The step cap bounds the walk when the
		// session is empty or the jump itself was cut short.
		for (int32 Paso = 0; X > 60.0 && Paso < 1000000; ++Paso)
		{
			P = P + UnMinuto;
			// ALaHora drops the seconds, so the bound is the closing minute. With a 17:30 close,
			// 17:31 turns into 9:01 on the next trading day.
			if (P > ALaHora(P, CierreRef))
			{
				const FDateTime Dia = P + FTimespan(TicksDia);
				P = ALaHora(DiaHabilSiguiente(Dia), AperturaRef);
			}
			X -= 60.0;
		}
	}
	else
	{
		for (int32 Paso = 0; X < -60.0 && Paso < 1000000; ++Paso)
		{
			P = P - UnMinuto;
			// Going back, a time before the reference open turns into the close of the trading day
			// before.
			if (P < ALaHora(P, AperturaRef))
			{
				const FDateTime Dia = P - FTimespan(TicksDia);
				P = ALaHora(DiaHabilAnterior(Dia), CierreRef);
			}
			X += 60.0;
		}
	}
	const float Resto = static_cast<float>(X);
	// What is left, a minute at most unless the walk reached its cap, becomes ticks of 100
	// nanoseconds: 2.5 seconds add 25,000,000.
	return P + FTimespan(Trunca64(std::floor(Resto * 10000000.0f + 0.5f)));
}

// The end of the slot that starts at Tiempo, and so the start of the next one in
// ConstruyeIntradia. An Intervalo of 0 counts as one minute.
FDateTime FGraficoMotor::SiguienteBarraIntradia(const FDateTime& Tiempo, int32 Intervalo) const
{
	if (!Datos)
	{
		return Tiempo + Minutos(Intervalo == 0 ? 1 : Intervalo);
	}
	const FDateTime Fin = ALaHora(Tiempo, Datos->CierreMercado);
	FDateTime P = Tiempo.GetDate() + FTimespan(Tiempo.GetHour(), Tiempo.GetMinute(), 0) + Minutos(Intervalo == 0 ? 1 : Intervalo);
	// Whole minutes past the close. With a 17:30 close and five-minute slots, 17:28 leads to
	// 17:33, so M is 3 and the slot ends three minutes after the next open. Ending exactly at
	// 17:30 gives 0 and stays in the day.
	const int64 M = Trunca64((P - Fin).GetTotalSeconds()) / 60;
	if (M > 0)
	{
		// The overflow past the close is carried into the next session.
		if (MismoDiaDelAnio(P, Fin))
		{
			// Needed while P is still on the closing day. A slot that ran past midnight is on the
			// next day already, and one more day would skip it.
			P = P + FTimespan(TicksDia);
		}
		P = DiaHabilSiguiente(P);
		P = ALaHora(P, Datos->AperturaMercado) + FTimespan(M * TicksMinuto);
	}
	return P;
}

// ---------------------------------------------------------------------------------------------
// Recalculation

bool FGraficoMotor::MargenAutomatico() const
{
	// Compared as printed, so a float that is merely close still matches: 0.1499 prints as 0.15.
	// CalculaEscala then sets the exact value again.
	char Texto[64];
	std::snprintf(Texto, sizeof(Texto), "%.2f", static_cast<double>(MargenEscala));
	return std::string_view(Texto) == "0.15";
}

// Finds the bar whose span holds Hora, from its Fecha up to but not including Fecha plus
// Intervalo. The quick path needs the log's word that the bars are in time order and as many as it
// counted; otherwise the bars are tried from the front.
int32 FGraficoMotor::BarraDeHora(const FDateTime& Hora, const FTimespan& Intervalo) const
{
	const int32 N = Barras.Num();
	const FBarraGrafico* B = Barras.GetData();
	const auto Contiene = [&](int32 I) { return !(Hora < B[I].Fecha) && Hora < B[I].Fecha + Intervalo; };
	const FCambiosBarras& C = CambiosBarras;
	if (C.Serie != 0 && C.bEnOrden && C.NumBarras == N && Intervalo >= FTimespan(0))
	{
		// In time order the bars holding Hora follow each other, and the first of them is the first
		// bar whose interval ends after it. A live trade mostly falls in the last bar or past it.
		const auto Termina = [&](int32 I) { return Hora < B[I].Fecha + Intervalo; };
		int32 Primera = N;
		if (N > 0 && Termina(N - 1))
		{
			// When the last bar ends after Hora and the one before it does not, no search is
			// needed.
			if (N == 1 || !Termina(N - 2))
			{
				Primera = N - 1;
			}
			else
			{
				// Hasta starts at a bar known to end after Hora, so the halving closes on a valid
				// answer. With bars ending at 10:05, 10:10, 10:15 and 10:20, Hora 10:07 gives
				// index 1.
				int32 Desde = 0;
				int32 Hasta = N - 2;
				while (Desde < Hasta)
				{
					const int32 Medio = Desde + (Hasta - Desde) / 2;
					if (Termina(Medio))
					{
						Hasta = Medio;
					}
					else
					{
						Desde = Medio + 1;
					}
				}
				Primera = Desde;
			}
		}
		// In a gap between bars, the first bar ending after Hora also starts after it, and then no
		// bar holds it.
		return Primera < N && Contiene(Primera) ? Primera : INDEX_NONE;
	}
	for (int32 I = 0; I < N; ++I)
	{
		if (Contiene(I))
		{
			return I;
		}
	}
	return INDEX_NONE;
}

// PosicionX counts from the first bar and PosicionPrimeraBarra from FechaInicio to that bar, so
// the two are added before scaling. With 600 for the first bar, 300 for this one and 0.05 pixels a
// unit, x is 45 plus the shift.
float FGraficoMotor::XDeBarra(const FBarraGrafico& Barra) const
{
	const float Desplazamiento = Datos ? Datos->DesplazamientoX : 0.0f;
	return (Barra.PosicionX + PosicionPrimeraBarra) * PixelesPorUnidad + Desplazamiento;
}

// Derives the pixel geometry from the date range, rebuilds the bars and indicators unless
// SoloGeometria is set, then rescales and redraws. The order matters: the scale asks which bars
// are visible, and that depends on the geometry and on the first bar's position.
void FGraficoMotor::Recalcula(int32 SoloGeometria)
{
	if (!Datos)
	{
		return;
	}
	FDatosGrafico& D = *Datos;
	const auto CalculaIndicadores = [this]()
	{
		// The bars have just been rebuilt, and the new number makes every indicator calculate
		// whole.
		NuevaSerie();
		for (FGraficoIndicador* Indicador : Indicadores)
		{
			CalculaIndicador(Indicador);
		}
	};
	const auto Escalas = [this]()
	{
		if (PanelIndicador == 0)
		{
			if (MargenAutomatico())
			{
				// AjustaEscala looks for the visible extremes and calls CalculaEscala itself. With
				// another margin the extremes found earlier are kept.
				AjustaEscala();
			}
			else
			{
				CalculaEscala();
			}
		}
	};

	if (D.Historico == 0 && D.IntradiaCargado != 0)
	{
		// The session hours come first, because the counts of trading seconds below depend on
		// them.
		D.PonHorarioSesion();
		SegundosRango = SegundosHabiles(D.FechaFin, D.FechaInicio, D.AperturaSesion, D.CierreSesion);
		// A range of one second or less keeps the previous scale.
		if (SegundosRango > 1)
		{
			PixelesPorUnidad = Ancho / static_cast<float>(SegundosRango);
			D.PixelesPorUnidad = PixelesPorUnidad;
			// A pane of no width has no seconds per pixel to give.
			if (Ancho > 0.0f)
			{
				D.UnidadesPorPixel = static_cast<float>(SegundosRango) / Ancho;
			}
		}
		const int32 Inicio = Posicion(D.FechaInicio);
		// The width of one interval as the axis counts it. Five minutes within the session are 300
		// units, so at 0.05 pixels a unit the slot takes 15 pixels. The candle loses one for the
		// gap and one more for being wider than 8, which leaves 13.
		AnchoBarra = static_cast<float>(Posicion(D.FechaInicio + Minutos(D.Intervalo)) - Inicio) * PixelesPorUnidad;
		AnchoVela = AnchoBarra - 1.0f;
		if (Modo3D == 0)
		{
			AnchoVela = static_cast<float>(Trunca(AnchoVela));
		}
		if (AnchoVela > 8.0f)
		{
			AnchoVela -= 1.0f;
		}
		if (AnchoVela > 18.0f)
		{
			AnchoVela -= 2.0f;
		}
		D.AnchoBarra = AnchoVela;
		if (SoloGeometria == 0 && PanelIndicador == 0)
		{
			Barras.Reset();
			ConstruyeIntradia(D.Intervalo, D.FechaInicio, D.FechaFin);
			CalculaIndicadores();
		}
		if (Barras.IsEmpty())
		{
			return;
		}
		// Has to be set before Escalas, since XDeBarra needs it to tell which bars are in view.
		PosicionPrimeraBarra = static_cast<float>(Posicion(Barras[0].Fecha));
		Escalas();
		D.Piezas.Empty();
		Redibuja(0, 0);
	}

	if (D.Historico == 1)
	{
		DiasRango = DiasEntre(D.FechaInicio, D.FechaFin);
		// A range from the unset year 1900 overflows 32 bits of seconds.
		SegundosRango = static_cast<int32>(std::clamp<int64>(static_cast<int64>(DiasRango) * 86400, INT32_MIN, INT32_MAX));
		if (DiasRango > 2)
		{
			PixelesPorUnidad = Ancho / static_cast<float>(DiasRango);
			D.PixelesPorUnidad = PixelesPorUnidad;
			D.DiasRango = DiasRango;
			if (Ancho > 0.0f)
			{
				D.UnidadesPorPixel = static_cast<float>(SegundosRango) / Ancho;
				if (!Es(D.Plaza, TEXT("22")) && !Es(D.Plaza, TEXT("3801")))
				{
					D.UnidadesPorPixel *= 0.33333334f;
				}
			}
		}
		AnchoBarra = PixelesPorUnidad;
		if (D.Periodo == 3)
		{
			// A monthly candle gets the room of 29 days, and a weekly one below that of 7.
			AnchoBarra *= 29.0f;
		}
		else if (D.Periodo == 2)
		{
			AnchoBarra *= 7.0f;
		}
		if (AnchoBarra > 0.0f)
		{
			AnchoVela = AnchoBarra - 1.0f;
			if (AnchoVela > 8.0f)
			{
				AnchoVela -= 1.0f;
			}
			// Very thin candles gain a pixel: a day width of 3 gives 2 and then 3, and a width of
			// 2 gives 1 and then 2. The tests are for exact values, so 2.4 stays 2.4.
			if (AnchoVela == 2.0f)
			{
				AnchoVela = 3.0f;
			}
			else if (AnchoVela == 1.0f)
			{
				AnchoVela = 2.0f;
			}
		}
		else
		{
			AnchoVela = 0.0f;
		}
		D.AnchoBarra = AnchoVela;
		if (SoloGeometria == 0)
		{
			// An indicator pane rebuilds a historic series too.
			D.DesplazamientoX = 0.0f;
			Barras.Reset();
			ConstruyeHistorico(D.Periodo, D.FechaInicio, D.FechaFin);
			CalculaIndicadores();
		}
		if (!Barras.IsEmpty())
		{
			PosicionPrimeraBarra = static_cast<float>(Posicion(Barras[0].Fecha));
			Escalas();
			D.Piezas.Empty();
			Redibuja(0, 0);
		}
		EstadoSerie = 2;
	}
}

// ---------------------------------------------------------------------------------------------
// Visible range and price scale

void FGraficoMotor::AjustaEscala()
{
	// Takes the price extremes and the largest volume from the bars inside the pane, then
	// refreshes the volume profile and the scale. The bars are expected in time order, because the
	// first one past the right edge ends the scan.
	MaximoVisible = 0.0f;
	MinimoVisible = 0.0f;
	PrimeraBarraVisible = -1;
	int32 PrimeraContada = -1;
	int32 Fin = Barras.Num();
	for (int32 I = 0; I < Barras.Num(); ++I)
	{
		const FBarraGrafico& Barra = Barras[I];
		const int32 X = Trunca(XDeBarra(Barra));
		PosicionAux = X;
		// X is already truncated, so a bar at 0.9 counts as 0 and is passed over.
		if (X <= 0)
		{
			continue;
		}
		// Set before the right edge is tested: the first bar right of the left edge may lie past the pane.
		if (PrimeraBarraVisible == -1)
		{
			PrimeraBarraVisible = I;
		}
		if (static_cast<float>(X) > Ancho)
		{
			Fin = I;
			break;
		}
		if (PrimeraContada == -1)
		{
			// The first bar in view seeds the extremes. Comparing against the zeros set above
			// would hold the minimum at 0.
			PrimeraContada = I;
			MaximoVisible = Barra.Maximo;
			MinimoVisible = Barra.Minimo;
			if (Datos)
			{
				Datos->VolumenMaximo = Barra.Volumen;
			}
			continue;
		}
		MaximoVisible = FMath::Max(MaximoVisible, Barra.Maximo);
		MinimoVisible = FMath::Min(MinimoVisible, Barra.Minimo);
		if (Datos && Barra.Volumen > Datos->VolumenMaximo)
		{
			Datos->VolumenMaximo = Barra.Volumen;
		}
	}
	CalculaPerfilVolumen(PrimeraContada == -1 ? 0 : PrimeraContada, Fin);
	CalculaEscala();
}

// Shares the volume of the bars from Primera up to, but not including, Fin among 40 equal price
// levels, according to their closes.
void FGraficoMotor::CalculaPerfilVolumen(int32 Primera, int32 Fin)
{
	if (!Datos)
	{
		return;
	}
	FDatosGrafico& D = *Datos;
	D.VolumenPerfilMaximo = 0;
	const float Paso = (MaximoVisible - MinimoVisible) * 0.025f;
	D.PerfilVolumen.Empty();
	D.PerfilVolumen.Reserve(40);
	// Counting down puts the highest price at index 0. For a visible range of 10 to 20 the step is
	// 0.25, the first level is 20 and the last 10.25.
	for (int32 N = 40; N >= 1; --N)
	{
		FBarraGrafico Nivel;
		Nivel.Maximo = Nivel.Minimo = static_cast<float>(N) * Paso + MinimoVisible;
		D.PerfilVolumen.Add(Nivel);
	}
	Primera = FMath::Max(Primera, 0);
	Fin = FMath::Min(Fin, Barras.Num());
	for (int32 I = Primera; I < Fin; ++I)
	{
		// A flat range has no levels to tell apart: all of its volume sits on the top one.
		const float K = Paso != 0.0f ? (MaximoVisible - Barras[I].Cierre) / Paso : 0.0f;
		// In that range a close of 17.6 gives a K of 9.6 and level 9. A close on the minimum gives
		// 40 and is held at 39, and a NaN goes to level 0.
		const int32 Nivel = K >= 40.0f ? 39 : (K > 0.0f ? Trunca(K) : 0);
		FBarraGrafico& Destino = D.PerfilVolumen[Nivel];
		Destino.Volumen += Barras[I].Volumen;
		D.VolumenPerfilMaximo = FMath::Max(D.VolumenPerfilMaximo, Destino.Volumen);
	}
}

// Turns the visible extremes into the prices at the top and bottom of the plot. Escala 1 works in
// percent against the previous close, and 2 is the logarithmic scale of PrecioAY and YAPrecio.
void FGraficoMotor::CalculaEscala()
{
	// One single price in view spans no range, so the record's Maximo and Minimo are used.
	if (MaximoVisible == MinimoVisible && Datos)
	{
		MaximoVisible = Datos->Maximo;
		MinimoVisible = Datos->Minimo;
	}
	float Alto_ = MaximoVisible;
	float Bajo = MinimoVisible;
	if (Escala == 1 && Datos && Datos->Anterior != 0.0f)
	{
		// Without a previous close there is no change to show: the prices stand as they are.
		Alto_ = CambioPorCiento(Alto_, Datos->Anterior);
		Bajo = CambioPorCiento(Bajo, Datos->Anterior);
	}
	if (Escala == 0 || Escala == 1)
	{
		if (MargenAutomatico())
		{
			MargenEscala = 0.15f;
		}
		// Half of the margin goes on either side: 10 and 20 with a margin of 0.15 become 9.25 and
		// 20.75.
		const float Mitad = (Alto_ - Bajo) * MargenEscala * 0.5f;
		if (Mitad != 0.0f)
		{
			PrecioArriba = Alto_ + Mitad;
			PrecioAbajo = Bajo - Mitad;
		}
		if (MargenEscala == 0.0f)
		{
			PrecioArriba = Alto_;
			PrecioAbajo = Bajo;
			if (MargenSuperior == 0)
			{
				// YAPrecio reads the two ends as they stand. The top moves first and the bottom is
				// then worked out on the widened scale, so swapping these lines changes both
				// results.
				PrecioArriba = YAPrecio(-2.0f);
				PrecioAbajo = YAPrecio(Alto + 10.0f);
			}
			else
			{
				PrecioArriba = YAPrecio(-5.0f);
				PrecioAbajo = YAPrecio(static_cast<float>(MargenSuperior) + 15.0f + Alto + 20.0f);
			}
		}
	}
	else
	{
		const float Mitad = (Alto_ - Bajo) * MargenEscala * 0.5f;
		if (Mitad != 0.0f)
		{
			PrecioArriba = Alto_ + Mitad;
			PrecioAbajo = Bajo - Mitad;
		}
		// The extra room is given in pixels through YAPrecio, because on a logarithmic scale an
		// equal step in pixels is a ratio of prices, not a difference.
		PrecioArriba = YAPrecio(-10.0f);
		PrecioAbajo = MargenSuperior == 0 ? YAPrecio(Alto + 10.0f) : YAPrecio(static_cast<float>(MargenSuperior) + Alto + 35.0f);
	}
	// Added last and to both ends alike, so shifting the view leaves its price range unchanged.
	if (DesplazamientoPrecio != 0.0f)
	{
		PrecioArriba += DesplazamientoPrecio;
		PrecioAbajo += DesplazamientoPrecio;
	}
}

// Maps a price to a height. In 3D it grows upward from the bottom price; in 2D it is turned round
// and moved down by MargenSuperior. With ends 20 and 10 and an Alto of 400, a price of 17.5 gives
// 300 in 3D and 100 plus the margin in 2D. Indicator panes stay linear even with Escala 2.
float FGraficoMotor::PrecioAY(float Precio) const
{
	double T = PrecioArriba;
	double B = PrecioAbajo;
	double P = Precio;
	if (Escala == 2 && PanelIndicador == 0)
	{
		if (B < 0.0)
		{
			// The margin can push the bottom below zero, where there is no logarithm. YAPrecio
			// makes the same replacement, so both mappings work on one scale.
			B = 0.01;
		}
		// No logarithm for a price of 0 (nor below it).
		if (P <= 0.0 || T <= 0.0 || B <= 0.0)
		{
			return 0.0f;
		}
		P = std::log(P);
		T = std::log(T);
		B = std::log(B);
	}
	if (T == 0.0 && B == 0.0)
	{
		return 0.0f;
	}
	// A flat or broken scale has no height to spread prices over: everything sits on the top line.
	const double Rango = T - B;
	if (Rango == 0.0 || !std::isfinite(Rango) || !std::isfinite(P))
	{
		return Modo3D ? 0.0f : static_cast<float>(MargenSuperior);
	}
	const double E = Alto / Rango * (P - B);
	return static_cast<float>(Modo3D ? E : Alto - E + MargenSuperior);
}

// The way back from PrecioAY in 2D, in whole pixels. CalculaEscala also calls it with y outside
// the plot, which carries the scale on beyond its ends. A plot under one pixel high, or a result
// that is not finite, gives 1.
float FGraficoMotor::YAPrecio(float Y) const
{
	// Measured downward from the top margin also in 3D, where prices map upward.
	const int32 K = Trunca(static_cast<double>(Y) - MargenSuperior);
	double T = PrecioArriba;
	double B = PrecioAbajo;
	const bool bLog = Escala == 2 && PanelIndicador == 0;
	if (bLog)
	{
		if (B < 0.0)
		{
			B = 0.01;
		}
		T = std::log(T);
		B = std::log(B);
	}
	const int32 H = Trunca(Alto);
	if (H < 1)
	{
		return 1.0f;
	}
	// With ends 20 and 10, a height of 400 and K at 100 this is 20 - 0.025 * 100 = 17.5.
	const double R = T - (T - B) / H * K;
	const double Resultado = bLog ? std::exp(R) : R;
	return std::isfinite(Resultado) ? static_cast<float>(Resultado) : 1.0f;
}

// Moves FechaInicio and leaves FechaFin alone. A Direccion of 1 or more narrows the view, a
// negative one widens it and 0 does nothing. A refused step leaves the range as it was.
void FGraficoMotor::Zoom(int32 Direccion, int32 Fino)
{
	if (!Datos)
	{
		return;
	}
	FDatosGrafico& D = *Datos;
	double Parte = 0.0;
	if (D.Historico == 0)
	{
		// The share of the range moved in one step: 30000 seconds move by 3000, or by 600 with
		// Fino.
		Parte = Fino == 0 ? 0.10 : 0.02;
	}
	else if (D.Historico == 1)
	{
		Parte = Fino == 0 ? 0.05 : (Es(D.Plaza, TEXT("3801")) ? 0.022 : 0.011);
	}
	// Historic views move by trading seconds of the axis session too, not by days.
	const int32 Paso = Trunca(static_cast<double>(SegundosRango) * Parte);
	if (Direccion >= 1)
	{
		const FDateTime Nuevo = SumaSegundosHabiles(D.FechaInicio, static_cast<float>(Paso), D.AperturaSesion, D.CierreSesion);
		// Never narrower than a minute: a range that shrinks to nothing has no scale to draw.
		const bool bDemasiadoCorto = D.Historico == 0 ? SegundosHabiles(D.FechaFin, Nuevo, D.AperturaSesion, D.CierreSesion) < 60
		                                              : D.FechaFin - Nuevo < FTimespan(TicksMinuto);
		// A Paso of 0 comes from a range too short for its share to reach a whole second, and
		// would only draw the same view again.
		if (Paso <= 0 || bDemasiadoCorto)
		{
			return;
		}
		D.FechaInicio = Nuevo;
		Recalcula(1);
		return;
	}
	if (Direccion == 0 || Barras.Num() <= 2)
	{
		return;
	}
	// Widening stops once the start is too many days ahead of the first bar. The limit is the
	// number of days the bars span, halved in historic views, or 2 when that comes to less than
	// one. Bars over 90 days in a historic view allow 45 empty ones.
	int32 Extension = Trunca((Barras.Last().Fecha - Barras[0].Fecha).GetTotalDays());
	if (D.Historico == 1)
	{
		Extension /= 2;
	}
	if (Extension < 1)
	{
		Extension = 2;
	}
	const int32 Delante = Trunca((Barras[0].Fecha - D.FechaInicio).GetTotalDays());
	if (Delante >= Extension)
	{
		return;
	}
	D.FechaInicio = SumaSegundosHabiles(D.FechaInicio, -static_cast<float>(Paso), D.AperturaSesion, D.CierreSesion);
	Recalcula(1);
}

// Writes a value with English separators and lets CambiaSeparadores swap them at the end. Values
// over 1000 take paths of their own; the switch serves the rest, negative ones included.
FString FGraficoMotor::TextoValor(float Valor, int32 Tipo)
{
	FString Texto;
	if (Valor > 1000000000.0f)
	{
		// Above a thousand million the last three digits are cut and shown as zeros: 1234567890
		// becomes 1,234,567,000 before the separators are swapped.
		Texto = FString::FormatAsNumber(Trunca64(static_cast<double>(Valor) * 0.001)) + TEXT(",000");
	}
	else
	{
		if (Tipo == 4 && Valor > 100.0f)
		{
			// Four decimals give way to two above 100, so 123.4567 shows as 123,46.
			Tipo = 2;
		}
		if (Valor > 1000.0f)
		{
			Texto = FString::FormatAsNumber(Trunca64(Valor));
			if (Tipo >= 1)
			{
				// The grouped whole part and the decimals are written apart. Here Tipo decides
				// just whether decimals appear; the size of the value decides how many, one above
				// 10000 and two below. 1234.5 ends up as 1.234,50.
				const FString Impreso = FString::Printf(TEXT("%.2f"), static_cast<double>(Valor));
				int32 Punto = INDEX_NONE;
				Impreso.FindChar(TEXT('.'), Punto);
				const int32 Cifras = Valor > 10000.0f ? 1 : 2;
				Texto += TEXT(".");
				Texto += Punto == INDEX_NONE ? FString() : Impreso.Mid(Punto + 1, Cifras);
			}
		}
		else
		{
			switch (Tipo)
			{
			case 0: Texto = FString::Printf(TEXT("%.0f"), static_cast<double>(Valor)); break;
			case 1: Texto = FString::Printf(TEXT("%.1f"), static_cast<double>(Valor)); break;
			case 2: Texto = FString::Printf(TEXT("%.2f"), static_cast<double>(Valor)); break;
			case 3: Texto = FString::Printf(TEXT("%.3f"), static_cast<double>(Valor)); break;
			case 4: Texto = FString::Printf(TEXT("%.4f"), static_cast<double>(Valor)); break;
			default: Texto = TEXT("0"); break;
			}
		}
	}
	return CambiaSeparadores(Texto, 0);
}

// The star holds the place of the commas while the dots change, otherwise the new dots would be
// swapped back: 1,234.50 passes through 1*234.50 and 1*234,50 to 1.234,50.
FString FGraficoMotor::CambiaSeparadores(const FString& Texto, int32 Corte)
{
	FString Resultado = Texto.Replace(TEXT(","), TEXT("*")).Replace(TEXT("."), TEXT(",")).Replace(TEXT("*"), TEXT("."));
	if (Corte == 1 && Resultado.Len() > 7)
	{
		Resultado = Resultado.Left(7);
	}
	return Resultado;
}

// The text is cut, not rounded, to seven characters: 1234.5 is written 1234,5000 and shown as
// 1234,50.
FString FGraficoMotor::TextoNivel(float Precio) { return CambiaSeparadores(FString::Printf(TEXT("%.4f"), static_cast<double>(Precio)), 1); }

// 105 against 100 gives 5. A Referencia of 0 gives 0 unless bDivideSiempre lets the division
// through, which then yields an infinity or NaN.
float FGraficoMotor::CambioPorCiento(float Valor, float Referencia, bool bDivideSiempre)
{
	return (Referencia != 0.0f || bDivideSiempre) ? Valor * 100.0f / Referencia - 100.0f : 0.0f;
}

// Leaves the date in FechaRaton as well. A bar under the pointer lends its own time; elsewhere the
// pixel is turned into one. Day and month are not padded, and intraday views add the time, as in
// 9:05.
FString FGraficoMotor::TextoFechaRaton()
{
	if (!Datos)
	{
		return FString();
	}
	if (Barras.IsValidIndex(BarraRaton))
	{
		FechaRaton = Barras[BarraRaton].Fecha;
	}
	else
	{
		// The shift of the view is taken off first, because TiempoDeX has FechaInicio at x 0.
		FechaRaton = TiempoDeX(static_cast<float>(RatonX - Datos->DesplazamientoX));
	}
	const FString Fecha = FString::Printf(TEXT("%d/%d/%d"), FechaRaton.GetDay(), FechaRaton.GetMonth(), FechaRaton.GetYear());
	if (Datos->Historico == 1)
	{
		return Fecha;
	}
	if (Datos->Historico == 0)
	{
		return Fecha + FString::Printf(TEXT("   %d:%02d"), FechaRaton.GetHour(), FechaRaton.GetMinute());
	}
	return FString();
}

// ---------------------------------------------------------------------------------------------
// Quote reply

namespace
{
	// A start past the end gives an empty text, where substr would throw, so the readers below can
	// take fixed places in short fields.
	std::u16string_view Parte(std::u16string_view Texto, size_t Desde, size_t Cuantos = std::u16string_view::npos)
	{
		return Desde < Texto.size() ? Texto.substr(Desde, Cuantos) : std::u16string_view();
	}

	// "07" reads 7: a part that starts with a zero loses every zero before it is read.
	std::u16string SinCeros(std::u16string_view Texto)
	{
		std::u16string Resultado(Texto);
		if (!Resultado.empty() && Resultado[0] == u'0')
		{
			// A text of zeros such as 00 ends up empty and then reads as no number, which is why
			// the time readers treat 00 apart.
			Resultado.erase(std::remove(Resultado.begin(), Resultado.end(), u'0'), Resultado.end());
		}
		return Resultado;
	}

	// Leaves Valor untouched when the text is no number or does not fit 32 bits. Callers count on
	// this to keep a default or the part read from the record before.
	bool LeeEntero(std::u16string_view Texto, int32& Valor)
	{
		int64 Leido = 0;
		if (!FLectorCampos::TextoAEntero(Texto, Leido) || Leido < INT32_MIN || Leido > INT32_MAX)
		{
			return false;
		}
		Valor = static_cast<int32>(Leido);
		return true;
	}

	bool IgualSinCaso(std::u16string_view A, const char16_t* B)
	{
		const std::u16string_view Otro(B);
		if (A.size() != Otro.size())
		{
			return false;
		}
		for (size_t I = 0; I < A.size(); ++I)
		{
			if (FChar::ToLower(A[I]) != FChar::ToLower(Otro[I]))
			{
				return false;
			}
		}
		return true;
	}

	// Field 9 of the quote reply, "2024-03-05 17:35:09". False for a time without seconds,
	// which ends the reply.
	bool LeeFechaHoraCotizacion(std::u16string_view Texto, FDateTime& FechaHora)
	{
		// For these fixed texts the current time is used in place of the date they spell.
		if (IgualSinCaso(Texto, u"1-01-01 0:00:00") || IgualSinCaso(Texto, u"2001-01-01 0:00:00") ||
		    IgualSinCaso(Texto, u"2001/01/01 0:00:00") || IgualSinCaso(Texto, u"00:00"))
		{
			FechaHora = FDateTime::Now();
			return true;
		}
		int32 Anio = 0;
		int32 Mes = 0;
		int32 Dia = 0;
		LeeEntero(Parte(Texto, 0, 4), Anio);
		LeeEntero(SinCeros(Parte(Texto, 5, 2)), Mes);
		LeeEntero(SinCeros(Parte(Texto, 8, 2)), Dia);
		const FDateTime Fecha(Anio, Mes, Dia);
		const std::u16string_view Hora = Parte(Texto, 10);
		if (Hora == u" 0:00:00")
		{
			// Exact midnight is moved to 8:00. An hour that reads as 0, or cannot be read, gets
			// the same 8 below.
			FechaHora = Fecha + FTimespan(8, 0, 0);
			return true;
		}
		// The search starts after the space that parts date and time, so the hour may have one
		// digit or two.
		const size_t DosPuntos = Hora.find(u':', 1);
		int32 H = 0;
		if (!LeeEntero(SinCeros(Parte(Hora, 1, DosPuntos == std::u16string_view::npos ? std::u16string_view::npos : DosPuntos - 1)), H) ||
		    H == 0)
		{
			H = 8;
		}
		if (H > 24 || H < 0)
		{
			H = 0;
		}
		const size_t InicioMinutos = DosPuntos == std::u16string_view::npos ? Hora.size() : DosPuntos + 1;
		const auto LeeMinutos = [](std::u16string_view Parte_)
		{
			int32 Valor = 0;
			if (Parte_ != u"00")
			{
				LeeEntero(SinCeros(Parte_), Valor);
			}
			return Valor > 60 || Valor < 0 ? 0 : Valor;
		};
		const int32 M = LeeMinutos(Parte(Hora, InicioMinutos, 2));
		// Three characters on from the minutes, past their two digits and a colon. With its
		// leading space, 17:35:09 has the first colon at 3, the minutes at 4 and the seconds at 7.
		const std::u16string_view TextoSegundos = Parte(Hora, InicioMinutos + 3, 2);
		if (TextoSegundos.empty())
		{
			return false;
		}
		const int32 S = LeeMinutos(TextoSegundos);
		// Added as a span: an hour of 24 or a minute of 60 rolls over instead of making no date.
		FechaHora = Fecha + FTimespan(H, M, S);
		return true;
	}

	// Reads the fields in their fixed order, so one added or dropped here shifts what the later
	// ones receive. An empty first name or a time without seconds ends the reading early.
	// ParseaCotizacion recognises a full reading by its five buy prices.
	void LeeCotizacion(FLectorCampos& L, FDatosGrafico& R)
	{
		R.NombreLargo = L.LeeTexto();
		if (R.NombreLargo.IsEmpty())
		{
			return;
		}
		R.Nombre = L.LeeTexto();
		L.Salta();
		R.Plaza = L.LeeTexto();
		R.TipoValor = L.LeeTexto();
		L.LeeDecimal(R.Ultimo);
		L.LeeDecimal(R.Anterior);
		L.LeeEntero(R.Volumen);
		if (R.Volumen > 1000000000)
		{
			R.Volumen /= 10;
		}
		FDateTime FechaHora;
		if (!LeeFechaHoraCotizacion(L.Siguiente(), FechaHora))
		{
			return;
		}
		R.FechaHora = FechaHora;
		L.LeeDecimal(R.Maximo);
		L.LeeDecimal(R.Minimo);
		L.LeeEntero(R.Acciones);
		L.LeeDecimal(R.Apertura);
		L.LeeEntero(R.Mensajes);
		R.TextoCotizacion1 = L.LeeTexto();
		R.TextoCotizacion2 = L.LeeTexto();
		L.LeeDecimal(R.Venta);
		int32 Volumen32 = 0;
		L.LeeEntero(Volumen32);
		R.VentaVolumen = Volumen32;
		L.LeeDecimal(R.Compra);
		// Cleared so that the second side does not start from the first side's volume.
		Volumen32 = 0;
		L.LeeEntero(Volumen32);
		R.CompraVolumen = Volumen32;

		float C = 0.0f;
		float H = 0.0f;
		float Lo = 0.0f;
		L.LeeDecimal(C);
		L.LeeDecimal(H);
		L.LeeDecimal(Lo);
		// The usual pivot levels from a close, a high and a low. With 10, 12 and 8 the pivot is
		// 10, the resistances are 12, 14 and 16, and the supports 8, 6 and 4.
		const float P = (Lo + H + C) * 0.33333334f;
		R.Pivote = P;
		R.Resistencia1 = 2.0f * P - Lo;
		R.Soporte1 = 2.0f * P - H;
		R.Resistencia2 = P + (H - Lo);
		R.Soporte2 = P - (H - Lo);
		R.Resistencia3 = H + 2.0f * (P - Lo);
		R.Soporte3 = Lo - 2.0f * (H - P);
		L.Salta();

		// Adds five levels whatever the fields hold, so a list of five shows that the reading got
		// this far.
		const auto LeeLado = [&L](TArray<float>& Precios, TArray<FString>& Volumenes)
		{
			Precios.Empty();
			Volumenes.Empty();
			for (int32 Nivel = 0; Nivel < 5; ++Nivel)
			{
				float Precio = 0.0f;
				L.LeeDecimal(Precio);
				Precios.Add(Precio);
				Volumenes.Add(L.LeeTexto());
			}
		};
		LeeLado(R.PreciosVenta, R.VolumenesVenta);
		LeeLado(R.PreciosCompra, R.VolumenesCompra);
	}

	// Dividends (date, amount, a value not used) then capital adjustments (factor, date).
	void LeeEventos(const FString& Texto, FLectorCampos& L, FDatosGrafico& R)
	{
		if (L.Agotado() || std::u16string_view(Texto.GetStorage()).substr(static_cast<size_t>(L.Posicion()) + 1) == u"[}")
		{
			return;
		}
		L.Salta();
		for (int32 N = 0; N < MaximoEventos; ++N)
		{
			const std::u16string_view Fecha = L.Siguiente();
			if (L.Agotado())
			{
				return;
			}
			if (Fecha.empty() || Fecha == u"}")
			{
				break;
			}
			const std::u16string_view Importe = L.Siguiente();
			L.Salta();
			// The text ended inside a record, and the half-read dividend is dropped.
			if (L.Agotado())
			{
				return;
			}
			FBarraGrafico Dividendo;
			Dividendo.Fecha = FGraficoMotor::TextoAFecha(FString(Fecha));
			Dividendo.Cierre = FGraficoMotor::TextoAFloat(FString(Importe));
			R.Dividendos.Add(std::move(Dividendo));
		}
		// After a full hundred dividends the adjustments start right after the hundredth.
		for (int32 N = 0; N < MaximoEventos; ++N)
		{
			const std::u16string_view Factor = L.Siguiente();
			const std::u16string_view Fecha = L.Siguiente();
			if (L.Agotado() || Fecha.empty() || Fecha == u"}")
			{
				return;
			}
			FBarraGrafico Ajuste;
			// Dated one day back, so that in daily series AjustaCapital applies the factor from
			// the day before the stated date toward the past.
			Ajuste.Fecha = FGraficoMotor::TextoAFecha(FString(Fecha)) - FTimespan(TicksDia);
			Ajuste.Cierre = FGraficoMotor::TextoAFloat(FString(Factor));
			R.Ajustes.Add(std::move(Ajuste));
		}
	}
}

// Builds the reply into a fresh record and adopts it when its ISIN and market fit this engine.
// Otherwise the record shown stays and is returned. Bars loaded into the earlier record are not
// carried over to the new one.
FDatosGrafico* FGraficoMotor::ParseaCotizacion(FString Texto)
{
	TUniquePtr<FDatosGrafico> Nuevo = MakeUnique<FDatosGrafico>();
	FDatosGrafico& R = *Nuevo;
	FLectorCampos L(Texto);
	R.ISIN = FString(L.Cabecera());
	// Replies come back in any order: one for a value no longer asked for must not replace
	// the value shown.
	if (!R.ISIN.Equals(ISIN, ESearchCase::IgnoreCase))
	{
		return Datos;
	}
	LeeCotizacion(L, R);
	// A reply that names no market is let through.
	if (!R.Plaza.IsEmpty() && !R.Plaza.Equals(Plaza, ESearchCase::IgnoreCase))
	{
		return Datos;
	}
	// The events follow the price levels, so they can be read only when the quote was read to its
	// end.
	if (!R.NombreLargo.IsEmpty() && R.PreciosCompra.Num() == 5)
	{
		LeeEventos(Texto, L, R);
	}
	return AdoptaDatos(std::move(Nuevo));
}

FDateTime FGraficoMotor::TextoAFecha(const FString& Texto)
{
	return FLectorCampos::TextoAFecha(std::u16string_view(Texto.GetStorage()), 0);
}

float FGraficoMotor::TextoAFloat(const FString& Texto) { return FLectorCampos::TextoAFloat(std::u16string_view(Texto.GetStorage())); }

// ---------------------------------------------------------------------------------------------
// Daily and intraday pages

namespace
{
	// A record of a page may start when eight characters are left and its second one does not
	// close the page.
	bool QuedaRegistro(const FString& Texto, const FLectorCampos& L)
	{
		if (L.Agotado() || L.Restantes() - 1 < 8)
		{
			return false;
		}
		const int32 Segundo = L.Posicion() + 2;
		return !(Segundo < Texto.Len() && Texto[Segundo] == TEXT('}'));
	}

	// "dd/mm/yyyy": the parts by position; a part that cannot be read keeps its value.
	void LeeFechaPagina(std::u16string_view Texto, int32& Anio, int32& Mes, int32& Dia)
	{
		// In 05/03/2024 the day starts at 0, the month at 3 and the year at 6.
		LeeEntero(SinCeros(Parte(Texto, 0, 2)), Dia);
		LeeEntero(SinCeros(Parte(Texto, 3, 2)), Mes);
		LeeEntero(Parte(Texto, 6, 4), Anio);
	}

	// The parts of an intraday record's time; each keeps the previous record's value when it
	// cannot be read.
	struct FPartesHora
	{
		int32 Anio = 0;
		int32 Mes = 0;
		int32 Dia = 0;
		int32 Hora = 0;
		int32 Minuto = 0;
		int32 Segundo = 0;

		// Reads a date and time such as 05/03/2024 9:05:00. An hour of one digit shifts what
		// follows, so the minutes are found from the first colon.
		void Lee(std::u16string_view Texto)
		{
			LeeFechaPagina(Texto, Anio, Mes, Dia);
			const std::u16string_view Tiempo = Parte(Texto, 10);
			const size_t DosPuntos = Tiempo.find(u':', 1);
			const std::u16string_view TextoHora =
			    Parte(Tiempo, 1, DosPuntos == std::u16string_view::npos ? std::u16string_view::npos : DosPuntos - 1);
			// Set by hand, because SinCeros would empty 00 and the hour of the record before would
			// stay.
			if (TextoHora == u"00")
			{
				Hora = 0;
			}
			else
			{
				LeeEntero(SinCeros(TextoHora), Hora);
			}
			const size_t InicioMinutos = DosPuntos == std::u16string_view::npos ? Tiempo.size() : DosPuntos + 1;
			LeeParte(Parte(Tiempo, InicioMinutos, 2), Minuto);
			LeeParte(Parte(Tiempo, InicioMinutos + 3, 2), Segundo);
			Minuto = Minuto > 60 || Minuto < 0 ? 0 : Minuto;
			Segundo = Segundo > 60 || Segundo < 0 ? 0 : Segundo;
			// An hour of 24 becomes 0 here, whereas the quote's reader lets it roll into the next
			// day.
			Hora = Hora > 23 || Hora < 0 ? 0 : Hora;
		}

		static void LeeParte(std::u16string_view Texto, int32& Valor)
		{
			if (Texto == u"00")
			{
				Valor = 0;
				return;
			}
			LeeEntero(SinCeros(Texto), Valor);
		}

		// Minutes and seconds of 60 roll over instead of making no date.
		FDateTime Fecha() const { return FDateTime(Anio, Mes, Dia) + FTimespan(Hora, Minuto, Segundo); }
	};
}

// Replaces the daily bars of the current record, switches the view to historic and ends in
// PreparaRango, which recalculates the chart.
void FGraficoMotor::ParseaHistorico(FString Texto)
{
	if (!Datos)
	{
		return;
	}
	FDatosGrafico& D = *Datos;
	D.Diarias.Empty();
	D.Historico = 1;
	// The engine's own market decides, not the record's.
	FPaginaDiaria::FOpciones Opciones;
	Opciones.Mercado = FCalendarioMercado::Mercado(Plaza);
	Opciones.Calendario = FCalendarioMercado::Comun(FCalendarioMercado::De(Opciones.Mercado));
	Opciones.bLimitesDesdeElRegistro = true;
	FPaginaDiaria::Lee(Texto, Opciones, D);
	if (AjustoDividendos == 1)
	{
		// Dividends come off before the capital factors multiply. A price of 20 with a dividend of
		// 1 and a factor of 0.5 gives 9.5; the other order would give 9.
		AjustaDividendos(D.Diarias);
		AjustaCapital(D.Diarias, false);
	}
	PreparaRango();
	D.HistoricoCargado = 1;
}

// With VariosDias 0 the text is a day's page with a date header, and its bars replace those in the
// span they cover. Otherwise it is a page of several days without header, whose bars go in front
// of those held. That second path ends without recalculating.
void FGraficoMotor::ParseaIntradia(FString Texto, int32 VariosDias)
{
	if (!Datos || Texto.IsEmpty())
	{
		return;
	}
	FDatosGrafico& D = *Datos;
	D.Historico = 0;
	D.IntradiaCargado = 1;
	FLectorCampos L(Texto);
	if (VariosDias == 0)
	{
		const std::u16string_view Cabecera = L.Cabecera();
		// A page without a single "[" is no page: the range stays as it was.
		if (L.Agotado())
		{
			return;
		}
		int32 Anio = 0;
		int32 Mes = 0;
		int32 Dia = 0;
		// The header is the session's date from the second character on: the first one opens the page.
		LeeFechaPagina(Parte(Cabecera, 1), Anio, Mes, Dia);
		D.FechaFin = ALaHora(FDateTime(Anio, Mes, Dia), D.CierreMercado);
	}
	else
	{
		// No header: the records start at the second character.
		L = FLectorCampos(Texto, 1, 0);
	}

	// Bars of a several-day page from the first held bar's time on are left out, so the two parts
	// do not overlap.
	const bool bLimite = VariosDias != 0 && !D.Intradia.IsEmpty();
	const FDateTime Limite = bLimite ? D.Intradia[0].Fecha : FDateTime();
	// Some markets write their pages behind their own clock.
	const FTimespan Retraso(MarketCalendar::PageClockLagSeconds(FCalendarioMercado::Mercado(Plaza)) * ETimespan::TicksPerSecond);
	TArray<FBarraGrafico> Nuevas;
	Nuevas.Reserve(FMath::Min(Texto.Len() / 40 + 1, MaximoRegistrosPagina + 1));
	FPartesHora Partes;
	for (int32 Leidos = 0; Leidos < MaximoRegistrosPagina && QuedaRegistro(Texto, L); ++Leidos)
	{
		FBarraGrafico Barra;
		L.LeeDecimal(Barra.Cierre);
		L.LeeDecimal(Barra.Apertura);
		L.LeeDecimal(Barra.Maximo);
		L.LeeDecimal(Barra.Minimo);
		L.LeeEntero(Barra.Volumen);
		const std::u16string_view Fecha = L.Siguiente();
		if (L.Agotado())
		{
			break;
		}
		Partes.Lee(Fecha);
		Barra.Fecha = Partes.Fecha();
		// A date outside the calendar's years is a corrupt record.
		if (!MarketCalendar::Covers(FCalendarioMercado::DiaComun(FCalendarioMercado::NumeroDia(Barra.Fecha))))
		{
			continue;
		}
		// Added after the parts were read, so Fecha carries the shifted time while the parts
		// stored below keep the page's own clock.
		Barra.Fecha += Retraso;
		Barra.Dato10 = static_cast<float>(Partes.Anio);
		Barra.Datos11[0] = static_cast<float>(Partes.Mes);
		Barra.Datos11[1] = static_cast<float>(Partes.Dia);
		Barra.Datos11[2] = static_cast<float>(Partes.Hora);
		Barra.Datos11[3] = static_cast<float>(Partes.Minuto);
		// A day's page is taken up to the quote's time; later trades come in through
		// ActualizaTick.
		const bool bGuarda = VariosDias == 0 ? Barra.Fecha < D.FechaHora : (!bLimite || Barra.Fecha < Limite);
		if (bGuarda)
		{
			Nuevas.Add(std::move(Barra));
		}
	}

	if (VariosDias == 0)
	{
		// Today's page again replaces the bars it covers instead of adding them twice; older
		// days and the live trades after it stay.
		if (!Nuevas.IsEmpty())
		{
			// The new series is the older bars, the page, and then whatever is later than its last
			// bar. On equal times at either end the page wins. Its first and last bars bound the
			// span, so the page must be in time order.
			const FDateTime Primera = Nuevas[0].Fecha;
			const FDateTime Ultima = Nuevas.Last().Fecha;
			TArray<FBarraGrafico> Serie;
			Serie.Reserve(D.Intradia.Num() + Nuevas.Num());
			for (FBarraGrafico& Barra : D.Intradia)
			{
				if (Barra.Fecha < Primera)
				{
					Serie.Add(std::move(Barra));
				}
			}
			Serie.Append(Nuevas);
			for (FBarraGrafico& Barra : D.Intradia)
			{
				if (Barra.Fecha > Ultima)
				{
					Serie.Add(std::move(Barra));
				}
			}
			D.Intradia = std::move(Serie);
		}
		if (!D.Intradia.IsEmpty())
		{
			D.FechaFin = D.Intradia.Last().Fecha + Minutos(20);
		}
		PreparaRango();
		return;
	}

	if (!Nuevas.IsEmpty())
	{
		Nuevas.Append(D.Intradia);
		D.Intradia = std::move(Nuevas);
	}
	if (!D.Intradia.IsEmpty())
	{
		D.FechaFin = D.Intradia.Last().Fecha;
	}
	if (AjustoDividendos == 1)
	{
		AjustaDividendos(D.Intradia);
		AjustaCapital(D.Intradia, true);
	}
	// Leaves room at the right: with five-minute bars and the last one at 17:30, the range ends at
	// 18:05.
	D.FechaFin += Minutos(30) + Minutos(D.Intervalo);
	if (EsAnio1900(D.FechaInicio) && !D.Intradia.IsEmpty())
	{
		D.FechaInicio = ALaHora(DiaHabilAnterior(D.Intradia.Last().Fecha), D.AperturaSesion);
		D.PonHorarioSesion();
	}
	D.VariosDias = 1;
	D.IntradiaCargado = 2;
}

void FGraficoMotor::AjustaDividendos(TArray<FBarraGrafico>& Serie) const
{
	if (!Datos || Datos->Dividendos.IsEmpty())
	{
		return;
	}
	const TArray<FBarraGrafico>& Dividendos = Datos->Dividendos;
	float Razon = 1.0f;
	int32 K = 0;
	for (int32 I = Serie.Num() - 1; I >= 0; --I)
	{
		FBarraGrafico& Barra = Serie[I];
		if (K < Dividendos.Num() && Dividendos[K].Fecha > Barra.Fecha)
		{
			// The last bar before the ex-date loses the dividend; older ones follow by ratio.
			const float Importe = Dividendos[K].Cierre;
			const float CierreAntes = Barra.Cierre;
			// With a ratio of 1, a close of 20 and a dividend of 1 give 19, and older bars are
			// then multiplied by 0.95. The new ratio replaces the old one but already contains it,
			// since Razon is a factor of the new close.
			Barra.Cierre = Razon * (Barra.Cierre - Importe);
			Barra.Maximo = Razon * (Barra.Maximo - Importe);
			Barra.Minimo = Razon * (Barra.Minimo - Importe);
			Barra.Apertura = Razon * (Barra.Apertura - Importe);
			if (CierreAntes != 0.0f)
			{
				Razon = Barra.Cierre / CierreAntes;
			}
			++K;
			continue;
		}
		Barra.Maximo *= Razon;
		Barra.Minimo *= Razon;
		Barra.Apertura *= Razon;
		Barra.Cierre *= Razon;
	}
}

// Multiplies the prices by the product of the factors that lie after them in time. Both lists are
// walked from the end, so Ajustes must come oldest first. Two factors of 0.5 leave the bars before
// both at a quarter.
void FGraficoMotor::AjustaCapital(TArray<FBarraGrafico>& Serie, bool bIntradia) const
{
	if (!Datos)
	{
		return;
	}
	const TArray<FBarraGrafico>& Ajustes = Datos->Ajustes;
	float Factor = 1.0f;
	int32 K = Ajustes.Num() - 1;
	for (int32 I = Serie.Num() - 1; I >= 0; --I)
	{
		FBarraGrafico& Barra = Serie[I];
		// A daily bar on the stored day takes the factor too, while an intraday one has to be
		// earlier. One adjustment is taken up per bar, so a second one due at the same bar waits
		// for the next older one.
		if (K >= 0 && (bIntradia ? Ajustes[K].Fecha > Barra.Fecha : Ajustes[K].Fecha >= Barra.Fecha))
		{
			Factor *= Ajustes[K].Cierre;
			--K;
		}
		Barra.FactorAjuste = Factor;
		Barra.Maximo *= Factor;
		Barra.Minimo *= Factor;
		Barra.Apertura *= Factor;
		Barra.Cierre *= Factor;
	}
}

// ---------------------------------------------------------------------------------------------
// View range

void FGraficoMotor::PreparaIntradia(int32 Dias)
{
	if (!Datos)
	{
		return;
	}
	Datos->PreparaIntradiaDias(Dias);
	// Five steps only: a longer run of closed days is not skipped in full.
	const FCalendarioMercado::ECalendario Calendario = FCalendarioMercado::De(Plaza);
	for (int32 Paso = 0; Paso < 5; ++Paso)
	{
		if (FCalendarioMercado::EsFestivo(FCalendarioMercado::NumeroDia(Datos->FechaInicio), Calendario))
		{
			Datos->FechaInicio -= FTimespan(TicksDia);
		}
	}
	Recalcula(0);
}

// Settles the date range once a page is loaded: a start still in 1900 gets a default, and the end
// goes a little past the last bar. Historic views are then recalculated. An intraday view with a
// chosen start has its end moved and RangoAmpliado raised when needed, with no recalculation.
void FGraficoMotor::PreparaRango()
{
	if (!Datos)
	{
		return;
	}
	FDatosGrafico& D = *Datos;
	if (D.Historico == 0)
	{
		if (D.Intradia.IsEmpty())
		{
			return;
		}
		EstadoSerie = 2;
		D.PonHorarioSesion();
		const FDateTime Ultima = D.Intradia.Last().Fecha;
		D.FechaFin = Ultima + Minutos(15) + Minutos(D.Intervalo);
		if (EsAnio1900(D.FechaInicio))
		{
			D.RangoAmpliado = 0;
			// This recalculates with the interval as it was. Intervalo may change in the lines
			// that follow, hence the second Recalcula.
			PreparaIntradia(1);
			if (D.FechaHora.GetHour() >= 12)
			{
				D.Intervalo = 5;
			}
			if (D.IntervaloFijo)
			{
				D.Intervalo = 1;
			}
			Recalcula(0);
			D.Piezas.Empty();
		}
		else
		{
			// The view starts before today's page: the caller fetches the several-day page.
			const FDateTime Limite = ALaHora(Ultima - FTimespan(TicksDia), D.CierreSesion) - Minutos(65);
			// With the last bar on the 6th and a close at 17:35, Limite is 16:30 on the 5th.
			if (Limite > D.FechaInicio)
			{
				D.RangoAmpliado = 1;
			}
		}
		return;
	}
	if (D.Historico == 1)
	{
		if (EsAnio1900(D.FechaInicio))
		{
			D.FechaInicio = FDateTime::Now() - FTimespan(160 * TicksDia);
		}
		if (!D.Diarias.IsEmpty())
		{
			D.FechaFin = D.Diarias.Last().Fecha + FTimespan(2 * TicksDia);
		}
		Recalcula(0);
	}
}

// ---------------------------------------------------------------------------------------------
// Live trades

int32 FGraficoMotor::ActualizaTick(float Precio, int64 Volumen, FDateTime Hora, float Maximo, float Minimo, float PrecioVentaNuevo,
    int32 VolumenVentaNuevo, float PrecioCompraNuevo, int32 VolumenCompraNuevo)
{
	// Trades are dropped until a quote has given a last price. The result is 1 when the trade fell
	// in no existing bar, and 2 when a quoted value or the last price changed. A trade at an
	// unchanged price that fits an existing bar can return 0 although its volume is added.
	if (!Datos || Datos->Ultimo == 0.0f)
	{
		return 0;
	}
	FDatosGrafico& D = *Datos;
	int32 Resultado = 0;
	if (PrecioCompraNuevo != D.Compra)
	{
		D.Compra = PrecioCompraNuevo;
		CambioCompra = 1;
		Resultado = 2;
	}
	if (VolumenCompraNuevo != D.CompraVolumen)
	{
		D.CompraVolumen = VolumenCompraNuevo;
		CambioVolumenCompra = 1;
		Resultado = 2;
	}
	if (PrecioVentaNuevo != D.Venta)
	{
		D.Venta = PrecioVentaNuevo;
		CambioVenta = 1;
		Resultado = 2;
	}
	if (VolumenVentaNuevo != D.VentaVolumen)
	{
		D.VentaVolumen = VolumenVentaNuevo;
		CambioVolumenVenta = 1;
		Resultado = 2;
	}
	// A trade is new when its time is later and the day's volume has moved. A repeat at the same
	// price ends below, while a changed price goes on in either case.
	const bool bNueva = Hora > D.FechaHora && Volumen != D.Volumen;
	if (Precio != D.Ultimo)
	{
		D.Ultimo = Precio;
		CambioUltimo = 1;
		Resultado = 2;
	}
	else if (!bNueva)
	{
		return Resultado;
	}
	if (Hora != D.FechaHora)
	{
		D.FechaHora = Hora;
		CambioHora = 1;
	}
	// The step is a 32-bit difference, as the trade records carry it.
	const int32 Paso = static_cast<int32>(static_cast<uint32>(static_cast<uint64>(Volumen) - static_cast<uint64>(D.Volumen)));
	// Volumen is a running total, so it is stored after the difference is taken: 10500 following
	// 10000 is a trade of 500.
	D.Volumen = Volumen;
	D.Maximo = Maximo;
	D.Minimo = Minimo;

	if (D.Historico == 1)
	{
		if (!Barras.IsEmpty())
		{
			// In historic views the last bar is the live one and takes the trade whatever its
			// time.
			FBarraGrafico& Ultima = Barras.Last();
			Ultima.Cierre = Precio;
			Ultima.Maximo = FMath::Max(Ultima.Maximo, Precio);
			Ultima.Minimo = FMath::Min(Ultima.Minimo, Precio);
			Ultima.Volumen += Paso;
			CambiaBarra(Barras.Num() - 1);
		}
		return Resultado;
	}
	if (D.Historico != 0)
	{
		return Resultado;
	}

	FBarraGrafico Nueva;
	Nueva.Apertura = Nueva.Cierre = Nueva.Maximo = Nueva.Minimo = Precio;
	Nueva.Fecha = Hora;
	// The pre-opening hour of the Madrid market trades nothing the chart shows.
	if (Es(D.Plaza, TEXT("55")) && Hora.GetHour() == 8)
	{
		return 0;
	}
	if (!D.Intradia.IsEmpty() && D.Intradia.Last().Cierre == Precio && D.Intradia.Last().Fecha == Hora)
	{
		Nueva.Volumen = D.Intradia.Last().Volumen;
	}
	else
	{
		Nueva.Volumen = Paso;
		D.Intradia.Add(Nueva);
	}

	const FTimespan Intervalo = Minutos(D.Intervalo);
	const int32 Encontrada = BarraDeHora(Hora, Intervalo);
	if (Encontrada != INDEX_NONE)
	{
		FBarraGrafico& Barra = Barras[Encontrada];
		Barra.Cierre = Precio;
		// A price of 0 counts as not set yet. Without this, the minimum would stay at 0.
		if (Barra.Maximo == 0.0f)
		{
			Barra.Maximo = Precio;
		}
		if (Barra.Minimo == 0.0f)
		{
			Barra.Minimo = Precio;
		}
		if (Barra.Apertura == 0.0f)
		{
			Barra.Apertura = Precio;
		}
		Barra.Maximo = FMath::Max(Barra.Maximo, Precio);
		Barra.Minimo = FMath::Min(Barra.Minimo, Precio);
		Barra.Volumen += Paso;
		CambiaBarra(Encontrada);
		D.VolumenMaximo = FMath::Max(D.VolumenMaximo, Barra.Volumen);
		if (Encontrada > 2)
		{
			CalculaHeikinAshi(Barra, 2);
		}
		// A flat visible range has no levels to tell apart.
		const float Rango = MaximoVisible - MinimoVisible;
		if (Rango > 0.0f)
		{
			// Forty levels counted down from the top: in a range of 10 to 20 a price of 17.6 falls
			// on level 9. The clamp is for prices outside the range in view.
			const int32 Nivel = FMath::Clamp(Trunca(40.0f / Rango * (MaximoVisible - Precio)), 0, 39);
			if (Nivel < NivelesVolumen.Num())
			{
				NivelesVolumen[Nivel].Volumen += Paso;
				D.VolumenPerfilMaximo = FMath::Max(D.VolumenPerfilMaximo, NivelesVolumen[Nivel].Volumen);
			}
		}
	}
	else
	{
		if (Hora > D.FechaFin)
		{
			D.FechaFin = Hora + Minutos(10);
		}
		// A new bar is placed relative to the last one, so without bars the trade just stays in
		// Intradia for the next rebuild.
		if (Barras.IsEmpty())
		{
			return 0;
		}
		const FBarraGrafico& Ultima = Barras.Last();
		if (D.Intervalo != 0)
		{
			// The bar starts on the trade's own minute, not on a multiple of the interval: a trade
			// at 10:07:30 opens a bar at 10:07.
			Nueva.Fecha = Hora.GetDate() + FTimespan(Hora.GetHour(), Hora.GetMinute(), 0);
			Nueva.PosicionX =
			    Ultima.PosicionX + static_cast<float>(SegundosHabiles(Nueva.Fecha, Ultima.Fecha, D.AperturaSesion, D.CierreSesion));
			CalculaHeikinAshi(Nueva, 1);
			Barras.Add(std::move(Nueva));
		}
		else if (Ultima.Cierre == Precio && Ultima.Fecha == Hora)
		{
			// With an Intervalo of 0 a trade makes a bar of its own. A repeat of the last one adds
			// its volume there.
			Barras.Last().Volumen += Paso;
		}
		else
		{
			Nueva.PosicionX = Ultima.PosicionX + static_cast<float>(SegundosHabiles(Hora, Ultima.Fecha, D.AperturaSesion, D.CierreSesion));
			CalculaHeikinAshi(Nueva, 1);
			Barras.Add(std::move(Nueva));
		}
		// One call serves the three cases above, because the bar added or filled is the last one.
		CambiaBarra(Barras.Num() - 1);
		Resultado = 1;
	}
	if (Precio > MaximoVisible)
	{
		// The ends of the scale are derived from the visible extremes and are worked out again at
		// once.
		MaximoVisible = Precio;
		CalculaEscala();
	}
	if (Precio < MinimoVisible)
	{
		MinimoVisible = Precio;
		CalculaEscala();
	}
	return Resultado;
}

// The smoothed close is the mean of the bar's four prices, and the smoothed open the middle of the
// earlier bar's smoothed open and close: 10 and 12 give 11. Desfase counts from the end of Barras
// to that earlier bar, so it is 1 for a bar not yet added and 2 for the last one in the list.
void FGraficoMotor::CalculaHeikinAshi(FBarraGrafico& Barra, int32 Desfase)
{
	const int32 Previa = Barras.Num() - Desfase;
	// Without that earlier bar there is nothing to start the smoothing from.
	if (!Barras.IsValidIndex(Previa))
	{
		return;
	}
	const FBarraGrafico& P = Barras[Previa];
	Barra.HACierre = (Barra.Apertura + Barra.Cierre + Barra.Maximo + Barra.Minimo) * 0.25f;
	Barra.HAApertura = (P.HAApertura + P.HACierre) * 0.5f;
	Barra.HAMaximo = FMath::Max(Barra.Maximo, FMath::Max(Barra.HAApertura, Barra.HACierre));
	Barra.HAMinimo = FMath::Min(Barra.Minimo, FMath::Min(Barra.HAApertura, Barra.HACierre));
}

void FGraficoMotor::PonHeikinAshi(FBarraGrafico& Barra) const
{
	// Written as a negation so that a NaN close is left unsmoothed too, along with closes of 0 and
	// below.
	if (!(Barra.Cierre > 0.0f))
	{
		return;
	}
	Barra.HACierre = (Barra.Minimo + Barra.Maximo + Barra.Apertura + Barra.Cierre) * 0.25f;
	if (Barras.IsEmpty())
	{
		// The first bar of a series has none before it, so its smoothed open starts from its own
		// open and close.
		Barra.HAApertura = (Barra.Apertura + Barra.Cierre) * 0.5f;
		return;
	}
	const FBarraGrafico& P = Barras.Last();
	Barra.HAApertura = (P.HAApertura + P.HACierre) * 0.5f;
	Barra.HAMaximo = FMath::Max(Barra.Maximo, FMath::Max(Barra.HAApertura, Barra.HACierre));
	Barra.HAMinimo = FMath::Min(Barra.Minimo, FMath::Min(Barra.HAApertura, Barra.HACierre));
}

// ---------------------------------------------------------------------------------------------
// Series of the visible range

void FGraficoMotor::ConstruyeIntradia(int32 Intervalo, const FDateTime& Desde, const FDateTime& Hasta)
{
	// Walks the time slots up to Hasta and adds a bar for those that hold source bars. T is the
	// start of the slot and K the next source bar to use; AgregaIntradia returns how far K moves
	// on.
	if (!Datos || Datos->Intradia.IsEmpty())
	{
		return;
	}
	const FDatosGrafico& D = *Datos;
	const TArray<FBarraGrafico>& Fuente = D.Intradia;
	bool bOrdenada = true;
	for (int32 I = 1; I < Fuente.Num() && bOrdenada; ++I)
	{
		bOrdenada = !(Fuente[I].Fecha < Fuente[I - 1].Fecha);
	}

	// The series starts a calendar day before the trading day of the start.
	FDateTime T = DiaHabilAnterior(Desde);
	int32 DiaMes = T.GetDay();
	T -= FTimespan(TicksDia);
	int32 K = 0;
	// When the data starts after T, K stays 0. Otherwise the first source bar from T on is looked
	// for, and without one there is nothing to build.
	if (!(T < Fuente[0].Fecha))
	{
		K = INDEX_NONE;
		for (int32 I = 0; I < Fuente.Num(); ++I)
		{
			if (!(Fuente[I].Fecha < T))
			{
				K = I;
				break;
			}
		}
		if (K == INDEX_NONE)
		{
			return;
		}
	}
	if (T > Hasta)
	{
		return;
	}
	// Tells AgregaIntradia that it may stop at the first bar past a slot. Cleared after the walk,
	// as it describes Intradia as it is now.
	bFuenteOrdenada = bOrdenada;
	// Every slot takes at least one source bar.
	Barras.Reserve(Barras.Num() + Fuente.Num() - K);
	// Every step moves on by at least a minute; the cap only guards against a broken calendar.
	for (int32 Pasos = 0; Pasos < 20000000; ++Pasos)
	{
		FBarraGrafico Barra;
		FDateTime S = T;
		// A new day starts again at the session open, so minutes carried over the close do not
		// shift that day's slots.
		if (T.GetDay() != DiaMes)
		{
			DiaMes = T.GetDay();
			S = ALaHora(T, D.AperturaSesion);
			T = S;
		}
		const FDateTime E = SiguienteBarraIntradia(S, Intervalo);
		const int32 R = AgregaIntradia(S, K, E, Barra);
		// After -1, K stays where it is and the same source bar is tried against the next slot.
		if (R != -1)
		{
			if (!Barras.IsEmpty())
			{
				const FBarraGrafico& Previa = Barras.Last();
				Barra.PosicionX = Previa.PosicionX + D.SegundosHabiles(Barra.Fecha, Previa.Fecha, D.AperturaSesion, D.CierreSesion);
			}
			PonHeikinAshi(Barra);
			Barras.Add(std::move(Barra));
			K = R;
		}
		T = SiguienteBarraIntradia(T, Intervalo);
		if (T > Hasta)
		{
			break;
		}
	}
	bFuenteOrdenada = false;
}

// Folds the source bars that fall in the slot into Barra: the first open, the last close, the
// extremes and the summed volume. Returns the index of the first bar left over, or -1 with Barra
// untouched.
int32 FGraficoMotor::AgregaIntradia(const FDateTime& Inicio, int32 Indice, const FDateTime& Fin, FBarraGrafico& Barra)
{
	if (!Datos || Datos->Intradia.IsEmpty())
	{
		return -1;
	}
	const TArray<FBarraGrafico>& Fuente = Datos->Intradia;
	const int32 N = Fuente.Num();
	int32 I = Indice < 0 ? 0 : Indice;
	if (I >= N)
	{
		return -1;
	}
	while (I < N && (Fuente[I].Fecha < Inicio || !(Fuente[I].Fecha < Fin)))
	{
		// In time order, a bar past the slot means no later one falls in it.
		if (bFuenteOrdenada && !(Fuente[I].Fecha < Fin))
		{
			return -1;
		}
		++I;
	}
	if (I == N)
	{
		return -1;
	}
	// The day's last slot runs into the next session; its own part ends with the day's trading,
	// which on markets closing after 18:00 is later than 18:00.
	FDateTime Tope = Fin;
	if (!MismoDiaDelAnio(Inicio, Fin))
	{
		const FTimespan Cierre = Datos->CierreMercado.GetTimeOfDay() + FTimespan(TicksMinuto);
		// A close at 17:35 gives a limit of 18:00, and one at 22:00 a limit of 22:01.
		Tope = Inicio.GetDate() + FMath::Max(FTimespan(18, 0, 0), Cierre);
	}
	// A slot that no later bar closes takes every bar to the end.
	int32 Ultimo = N;
	for (int32 J = I; J < N; ++J)
	{
		if (!(Fuente[J].Fecha < Tope))
		{
			Ultimo = J;
			break;
		}
	}
	const FBarraGrafico& Primera = Fuente[I];
	// A first bar on a later day belongs to the next session and must not be drawn into this slot.
	if (!MismoDiaDelAnio(Primera.Fecha, Inicio) && Primera.Fecha > Inicio)
	{
		return -1;
	}
	Barra.Fecha = Inicio;
	Barra.Apertura = Primera.Apertura;
	Barra.Cierre = Primera.Cierre;
	Barra.Maximo = Primera.Maximo;
	Barra.Minimo = Primera.Minimo;
	for (int32 Parte_ = 0; Parte_ < 4; ++Parte_)
	{
		Barra.Datos11[Parte_] = Primera.Datos11[Parte_];
	}
	// The loop below adds the first bar's volume too, so the sum starts from 0. When the first bar
	// already lies at or past Tope the loop does not run, and the volume is taken here.
	Barra.Volumen = I == Ultimo ? Primera.Volumen : 0;
	for (int32 J = I; J < Ultimo; ++J)
	{
		const FBarraGrafico& Fb = Fuente[J];
		Barra.Maximo = FMath::Max(Barra.Maximo, Fb.Maximo);
		Barra.Minimo = FMath::Min(Barra.Minimo, Fb.Minimo);
		Barra.Volumen += Fb.Volumen;
		Barra.Cierre = Fb.Cierre;
	}
	return Ultimo;
}

void FGraficoMotor::ConstruyeHistorico(int32 Periodo, const FDateTime& Desde, const FDateTime& Hasta)
{
	if (!Datos || Datos->Diarias.IsEmpty())
	{
		return;
	}
	// Other periods fill no bar.
	if (Periodo < 1 || Periodo > 3)
	{
		return;
	}
	const int32 N = Datos->Diarias.Num();
	// Starts 100 calendar days before the view, which gives the indicators bars to the left of its
	// edge.
	FDateTime T = Desde.GetDate() + FTimespan(Desde.GetHour(), 0, 0) - FTimespan(100 * TicksDia);
	const FDateTime Fin = Hasta + FTimespan(TicksDia);
	if (Fin < T)
	{
		return;
	}
	// One step per calendar day of the range, each taking the next daily bars whatever the day:
	// once the bars are used up the steps left add nothing, so the walk ends with the bars and a
	// range reaching centuries ahead costs no more than the page.
	const int64 Pasos = (Fin - T).GetTicks() / TicksDia + 1;
	int32 K = 0;
	Barras.Reserve(Barras.Num() + N);
	for (int64 Paso = 0; Paso < Pasos && K < N; ++Paso, T += FTimespan(TicksDia))
	{
		FBarraGrafico Barra;
		const int32 R = AgregaHistorico(T, K, Periodo, Barra);
		if (R >= N + 1)
		{
			break;
		}
		if (R != -1)
		{
			if (!Barras.IsEmpty())
			{
				const FBarraGrafico& Previa = Barras.Last();
				Barra.PosicionX = Previa.PosicionX + static_cast<float>(DiasEntre(Previa.Fecha, Barra.Fecha));
			}
			// An Apertura of -1 is AgregaHistorico's mark for a bar it did not fill. Bars without
			// a positive close, or with a minimum of 0, are left out as well. K still moves on, so
			// they are not tried again.
			if (Barra.Apertura != -1.0f && Barra.Cierre > 0.0f)
			{
				PonHeikinAshi(Barra);
				if (Barra.Minimo != 0.0f)
				{
					Barras.Add(std::move(Barra));
				}
			}
			K = R;
		}
	}
}

// Builds one bar from the daily bars at Indice on and returns the index after the last one used.
// An Indice of 0 means the start of the walk and looks for the first bar from Tiempo on; a later
// one carries on whatever Tiempo says.
int32 FGraficoMotor::AgregaHistorico(const FDateTime& Tiempo, int32 Indice, int32 Periodo, FBarraGrafico& Barra)
{
	if (!Datos || Datos->Diarias.IsEmpty())
	{
		return 0;
	}
	const TArray<FBarraGrafico>& Diarias = Datos->Diarias;
	const int32 N = Diarias.Num();
	int32 I = Indice;
	if (Indice == 0)
	{
		// With no bar from that time on, the walk still starts at the first bar.
		const FDateTime Desde = SinFraccion(Tiempo);
		I = 0;
		for (int32 J = 0; J < N; ++J)
		{
			if (!(Diarias[J].Fecha < Desde))
			{
				I = J;
				break;
			}
		}
	}
	if (I < 0)
	{
		I = 0;
	}
	// Indices count volumes in thousands.
	const bool bMiles = Datos->TipoValor.Equals(TEXT("501"), ESearchCase::IgnoreCase);
	const auto VolumenDe = [bMiles](const FBarraGrafico& Diaria) { return bMiles ? Diaria.Volumen / 1000 : Diaria.Volumen; };
	if (Periodo < 1 || Periodo > 3)
	{
		return I;
	}
	Barra.Apertura = -1.0f;
	if (I < N)
	{
		const FBarraGrafico& Diaria = Diarias[I];
		Barra.Fecha = Diaria.Fecha;
		Barra.Maximo = Diaria.Maximo;
		Barra.Minimo = Diaria.Minimo;
		Barra.Cierre = Diaria.Cierre;
		Barra.Apertura = Diaria.Apertura;
		Barra.Volumen = VolumenDe(Diaria);
		++I;
	}
	// A daily bar is complete with its one source bar. A week or month that took the last source
	// bar has nothing to fold, and just has its date set.
	if (Periodo == 1 || I >= N)
	{
		if (Periodo == 2)
		{
			// Monday counts as 0 and Thursday as 3, so a Friday goes back one day and a Monday
			// forward three.
			Barra.Fecha += FTimespan(static_cast<int64>(3 - static_cast<int32>(Barra.Fecha.GetDayOfWeek())) * TicksDia);
		}
		else if (Periodo == 3)
		{
			Barra.Fecha = FDateTime(Barra.Fecha.GetYear(), Barra.Fecha.GetMonth(), 16) + Barra.Fecha.GetTimeOfDay();
		}
		return I;
	}
	const auto Pliega = [&Barra, &VolumenDe](const FBarraGrafico& Diaria)
	{
		Barra.Maximo = FMath::Max(Barra.Maximo, Diaria.Maximo);
		Barra.Minimo = FMath::Min(Barra.Minimo, Diaria.Minimo);
		Barra.Volumen += VolumenDe(Diaria);
		// Goes up by one for each daily bar folded in after the first.
		Barra.Dato4 += 1.0f;
		Barra.Cierre = Diaria.Cierre;
	};
	if (Periodo == 2)
	{
		// The week ends on the Saturday after the next bar, which folds a Friday that starts the
		// series together with the whole week after it.
		FDateTime Sabado = Diarias[I].Fecha;
		// From a Tuesday this is four days on, at the same time of day. A bar on a Saturday is its
		// own bound, and the fold then takes nothing.
		while (Sabado.GetDayOfWeek() != EDayOfWeek::Saturday)
		{
			Sabado += FTimespan(TicksDia);
		}
		while (I < N && Diarias[I].Fecha < Sabado)
		{
			Pliega(Diarias[I]);
			++I;
		}
		// Weekly bars sit on the Thursday of their week.
		Barra.Fecha += FTimespan(static_cast<int64>(3 - static_cast<int32>(Barra.Fecha.GetDayOfWeek())) * TicksDia);
		return I;
	}
	// The month's end is measured from the second bar, as the week's is. Any bar in December leads
	// to the first of January of the following year.
	const FDateTime Siguiente = Diarias[I].Fecha;
	const int32 MesSiguiente = Siguiente.GetMonth() == 12 ? 1 : Siguiente.GetMonth() + 1;
	const int32 AnioSiguiente = Siguiente.GetMonth() == 12 ? Siguiente.GetYear() + 1 : Siguiente.GetYear();
	const FDateTime PrimeroDeMes = FDateTime(AnioSiguiente, MesSiguiente, 1) + Siguiente.GetTimeOfDay();
	while (I < N && Diarias[I].Fecha < PrimeroDeMes)
	{
		Pliega(Diarias[I]);
		// Barra takes the date of the last folded bar up to the 16th. A first bar left from the
		// end of one month therefore moves to the month of the bars folded after it.
		if (Diarias[I].Fecha.GetDay() < 17)
		{
			Barra.Fecha = Diarias[I].Fecha;
		}
		++I;
	}
	// Monthly bars sit on the 16th.
	Barra.Fecha = FDateTime(Barra.Fecha.GetYear(), Barra.Fecha.GetMonth(), 16) + Barra.Fecha.GetTimeOfDay();
	return I;
}
