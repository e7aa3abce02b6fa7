#pragma once

#include "Chart/CalendarioMercado.h"
#include "Chart/GraficoMotor.h"
#include "Session/DatosGrafico.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace PruebaGrafico
{
	inline FDateTime Fecha(int32 Anio, int32 Mes, int32 Dia, int32 Hora = 0, int32 Minuto = 0, int32 Segundo = 0)
	{
		return FDateTime(Anio, Mes, Dia, Hora, Minuto, Segundo);
	}

	inline FDateTime Hora2020(int32 Hora, int32 Minuto, int32 Segundo = 0) { return FDateTime(2020, 1, 1, Hora, Minuto, Segundo); }

	inline std::string Texto(const FDateTime& T) { return T.ToString(TEXT("%Y-%m-%d %H:%M:%S")).ToUtf8(); }
	inline std::string U8(const FString& T) { return T.ToUtf8(); }
	inline std::string U8(const TCHAR* T) { return FString(T).ToUtf8(); }

	inline FBarraGrafico Barra(const FDateTime& Cuando, float Cierre, int64 Volumen = 100, float Maximo = 0.0f, float Minimo = 0.0f)
	{
		FBarraGrafico B;
		B.Fecha = Cuando;
		B.Apertura = Cierre;
		B.Cierre = Cierre;
		B.Maximo = Maximo != 0.0f ? Maximo : Cierre;
		B.Minimo = Minimo != 0.0f ? Minimo : Cierre;
		B.Volumen = Volumen;
		return B;
	}

	// The day itself, or the Monday after when it falls on a weekend.
	inline void Laborable(FDateTime& Dia)
	{
		while (Dia.GetDayOfWeek() == EDayOfWeek::Saturday || Dia.GetDayOfWeek() == EDayOfWeek::Sunday)
		{
			Dia += FTimespan::FromDays(1);
		}
	}

	// A historic view of the daily bars from Inicio to Dias days after the last one, with the last
	// close and the one before it.
	inline void VistaHistorica(FDatosGrafico& D, const FDateTime& Inicio, int32 Dias)
	{
		D.HistoricoCargado = 1;
		D.Historico = 1;
		D.Periodo = 1;
		D.FechaInicio = Inicio;
		D.FechaFin = D.Diarias.Last().Fecha + FTimespan::FromDays(Dias);
		D.Ultimo = D.Diarias.Last().Cierre;
		D.Anterior = D.Diarias.Num() > 1 ? D.Diarias[D.Diarias.Num() - 2].Cierre : D.Ultimo;
	}

	// Weekday bars of a seeded random walk from 2 January 2024, each with a range and a volume, in a
	// historic view.
	inline void SerieAleatoria(FDatosGrafico& D, int32 Num, uint32 Semilla = 11)
	{
		uint32 Estado = Semilla;
		const auto Siguiente = [&Estado]()
		{
			Estado = Estado * 1664525u + 1013904223u;
			return static_cast<float>(Estado >> 8) / 16777216.0f;
		};
		float Precio = 20.0f;
		FDateTime Dia = Fecha(2024, 1, 2);
		for (int32 I = 0; I < Num; ++I)
		{
			Laborable(Dia);
			const float Apertura = Precio;
			Precio = std::max(2.0f, Precio + (Siguiente() - 0.48f) * 1.2f);
			FBarraGrafico B = Barra(Dia, Precio, 1000 + static_cast<int64>(Siguiente() * 9000.0f),
			    std::max(Apertura, Precio) + Siguiente() * 0.6f, std::min(Apertura, Precio) - Siguiente() * 0.6f);
			B.Apertura = Apertura;
			D.Diarias.Add(B);
			Dia += FTimespan::FromDays(1);
		}
		VistaHistorica(D, Fecha(2023, 12, 27, 9), 10);
	}

	// An engine drawing its own record of a market, sized like a small chart.
	struct FMotorPrueba
	{
		FGraficoMotor Motor;
		FDatosGrafico& D;

		explicit FMotorPrueba(const TCHAR* Plaza = TEXT("55")) : D(Motor.DatosPropios)
		{
			Motor.Datos = &Motor.DatosPropios;
			Motor.Plaza = Plaza;
			D.Plaza = Plaza;
		}
	};

	// Counts the redraws a renderer is asked for.
	class FMotorContador : public FGraficoMotor
	{
	public:
		int32 Redibujos = 0;
		void Redibuja(int32, int32) override { ++Redibujos; }
	};
}
