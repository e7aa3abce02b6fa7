#pragma once

#include "Chart/PiezaGrafico3D.h"
#include "CoreUObject/CoreUObject.h"
#include "Session/BarraGrafico.h"

// The quote and chart data of one value, identified by ISIN and Plaza. Every holder keeps its own
// copy; copies share nothing but the scene components the 3D pieces point at.
struct FDatosGrafico
{
	DECLARE_KALV_STRUCT(FDatosGrafico)

	// Calendar work at compile time: a record is built for every row of every reply.
	static constexpr FDateTime FechaFija(int32 Anio, int32 Mes, int32 Dia, int32 Hora)
	{
		const int32 Y = Anio - (Mes <= 2 ? 1 : 0);
		const int32 Era = (Y >= 0 ? Y : Y - 399) / 400;
		const int32 AnioEra = Y - Era * 400;
		const int32 DiaAnio = (153 * (Mes + (Mes > 2 ? -3 : 9)) + 2) / 5 + Dia - 1;
		const int32 DiaEra = AnioEra * 365 + AnioEra / 4 - AnioEra / 100 + DiaAnio;
		const int64 DiasDesde1970 = static_cast<int64>(Era) * 146097 + DiaEra - 719468;
		return FDateTime((DiasDesde1970 + 719162) * ETimespan::TicksPerDay + Hora * ETimespan::TicksPerHour);
	}

	FDatosGrafico() = default;
	FDatosGrafico(const FDatosGrafico&) = default;
	FDatosGrafico(FDatosGrafico&&) noexcept = default;
	FDatosGrafico& operator=(const FDatosGrafico&) = default;
	// The source keeps its numbers and loses its texts and arrays; a record moved onto itself stays whole.
	FDatosGrafico& operator=(FDatosGrafico&& Other) noexcept;
	~FDatosGrafico() = default;

	float Apertura = 0.0f;
	float Ultimo = 0.0f;
	// Previous session's close: the base of every change figure.
	float Anterior = 0.0f;
	// Change in percent against Anterior.
	float Diferencia = 0.0f;
	float Maximo = 0.0f;
	float Minimo = 0.0f;
	// Best bid ("Compra") and best ask ("Venta").
	float Compra = 0.0f;
	float Venta = 0.0f;
	// The bid's distance from the last price in percent, as a quote row last painted it.
	float DiferenciaCompra = 0.0f;
	int32 DiasRango = 0;
	float PixelesPorUnidad = 0.0f;
	float UnidadesPorPixel = 0.0f;
	float DesplazamientoX = 0.0f;
	float AnchoBarra = 0.0f;
	// The chart's price-scale mode (0 linear, 1 percent, 2 logarithmic), handed to the indicator
	// and drawing painters.
	int32 Escala = 0;
	// Volumes at the best bid and ask; 64 bits, as every volume.
	int64 CompraVolumen = 0;
	int64 VentaVolumen = 0;
	// Forum messages of the value.
	int32 Mensajes = 0;
	int64 Volumen = 0;
	// Last trade.
	FDateTime FechaHora;
	FString ISIN;
	FString Plaza;
	TArray<FPiezaGrafico3D> Piezas;
	// Instrument kind: "101" rows show a money turnover, "501" ticker entries do not.
	FString TipoValor;
	// Forum messages of a favourite that arrived while its forum was not on show.
	int32 MensajesNuevos = 0;
	// Index in the reply of the "[" that closed the record; the next record starts after it.
	int32 PosicionFin = 0;
	// Id the holding list attaches: a favourite's value id, a position's or an alarm's id.
	int32 IdValor = 0;
	FString NombreLargo;
	FString Nombre;
	float Pivote = 0.0f;
	float Resistencia1 = 0.0f;
	float Resistencia2 = 0.0f;
	float Resistencia3 = 0.0f;
	float Soporte1 = 0.0f;
	float Soporte2 = 0.0f;
	float Soporte3 = 0.0f;
	// Five-level order book.
	TArray<float> PreciosCompra;
	TArray<float> PreciosVenta;
	TArray<FString> VolumenesCompra;
	TArray<FString> VolumenesVenta;
	// Company texts: second the sector, fourth the web, sixth the director, seventh the profile.
	FString Textos[8];
	int32 VariosDias = 0;
	int32 HistoricoCargado = 0;
	// Daily bars, oldest first.
	TArray<FBarraGrafico> Diarias;
	// 0 none, 1 the session's intraday series, 2 a several-day one.
	int32 IntradiaCargado = 0;
	TArray<FBarraGrafico> Intradia;
	TArray<FBarraGrafico> PerfilVolumen;
	TArray<FBarraGrafico> Ajustes;
	TArray<FBarraGrafico> Dividendos;
	TArray<FBarraGrafico> Recomendaciones;
	int64 VolumenMaximo = 0;
	int64 VolumenPerfilMaximo = 0;
	int32 RangoAmpliado = 0;
	FDateTime FechaInicio = FechaFija(1900, 1, 1, 9);
	FDateTime FechaFin;
	// Only the time of day of the session times counts.
	FDateTime AperturaMercado = FechaFija(2020, 1, 1, 9);
	FDateTime CierreMercado = FechaFija(2020, 1, 1, 18);
	FDateTime AperturaSesion = FechaFija(2020, 1, 1, 9);
	FDateTime CierreSesion = FechaFija(2020, 1, 1, 18);
	// 1 the daily history is shown, 0 the intraday series.
	int32 Historico = 0;
	// 1 day, 2 week, 3 month.
	int32 Periodo = 1;
	// Intraday minutes per bar.
	int32 Intervalo = 1;
	bool IntervaloFijo = false;
	int32 RangoHistorico = 1;
	int32 RangoIntradia = 1;

	// Quote reply of a chart: shares of the value and two texts, kept as received.
	int64 Acciones = 0;
	FString TextoCotizacion1;
	FString TextoCotizacion2;

	// Trading time of the record's market, for the chart engine and its indicators (defined in
	// Chart/DatosGraficoTiempo.cpp, beside the market calendar). AperturaSesion and CierreSesion
	// are the axis session; AperturaMercado and CierreMercado the market's own hours.
	bool EsFestivo(const FDateTime& Dia) const;
	// Trading days from one date to another (calendar days on "22" and "3801", or for weekly and
	// monthly bars).
	int32 DiasHabiles(const FDateTime& Desde, const FDateTime& Hasta) const;
	// Signed trading seconds from Referencia to Tiempo, in sessions running from Apertura to Cierre.
	float SegundosHabiles(const FDateTime& Tiempo, const FDateTime& Referencia, const FDateTime& Apertura, const FDateTime& Cierre) const;
	// Position on the chart's compressed time axis, counted from FechaInicio.
	float Posicion(const FDateTime& Tiempo) const;
	// Session and axis hours of the record's market and interval.
	void PonHorarioSesion();
	// Historic view over a period code (6, 1, 12, 24, 60, 120, 1000).
	void PreparaHistorico(int32 Codigo);
	// Intraday view over a number of days (1, 2, 5, 15, 30, 60, 1000), with its bar interval.
	void PreparaIntradiaDias(int32 Dias);
};
