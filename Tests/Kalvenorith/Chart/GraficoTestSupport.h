#pragma once

#include "Chart/CalendarioMercado.h"
#include "Chart/GraficoMotor.h"
#include "Session/DatosGrafico.h"

#include <gtest/gtest.h>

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
