#pragma once

#include "Chart/GraficoIndicador.h"
#include "Chart/TablaIndicadores.h"
#include "Session/DatosGrafico.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

namespace Prueba
{
	// The first bar of every test series: Monday 1 January 2024.
	inline const FDateTime Origen(2024, 1, 1);

	struct FVela
	{
		float Maximo;
		float Minimo;
		float Cierre;
		int64 Volumen = 0;
	};

	// A historic record of a market that trades every day, so positions count calendar days.
	inline FDatosGrafico DatosDiarios(const TCHAR* Plaza = TEXT("3801"))
	{
		FDatosGrafico Datos;
		Datos.Plaza = Plaza;
		Datos.Historico = 1;
		return Datos;
	}

	// Daily bars from Origen; a bar given by its close alone has no range.
	inline TArray<FBarraGrafico> Velas(std::initializer_list<FVela> Valores, FDateTime Desde = Origen, int64 Paso = ETimespan::TicksPerDay)
	{
		TArray<FBarraGrafico> Barras;
		for (const FVela& V : Valores)
		{
			FBarraGrafico& B = Barras.AddDefaulted_GetRef();
			B.Apertura = V.Cierre;
			B.Maximo = V.Maximo;
			B.Minimo = V.Minimo;
			B.Cierre = V.Cierre;
			B.Volumen = V.Volumen;
			B.Fecha = Desde + FTimespan(Paso * (Barras.Num() - 1));
		}
		return Barras;
	}

	inline TArray<FBarraGrafico> Cierres(std::initializer_list<float> Valores)
	{
		TArray<FBarraGrafico> Barras;
		for (const float C : Valores)
		{
			FBarraGrafico& B = Barras.AddDefaulted_GetRef();
			B.Apertura = B.Maximo = B.Minimo = B.Cierre = C;
			B.Fecha = Origen + FTimespan(ETimespan::TicksPerDay * (Barras.Num() - 1));
		}
		return Barras;
	}

	// A random walk with ranges and volumes, prices rounded to cents so that equal highs and lows occur.
	inline TArray<FBarraGrafico> Aleatoria(int32 Num, uint32 Semilla = 7)
	{
		std::mt19937 Generador(Semilla);
		std::normal_distribution<float> Paso(0.0f, 0.8f);
		std::uniform_real_distribution<float> Rango(0.0f, 1.5f);
		std::uniform_int_distribution<int64> Volumen(0, 5000);
		TArray<FBarraGrafico> Barras;
		float Precio = 100.0f;
		for (int32 I = 0; I < Num; ++I)
		{
			Precio = std::fmax(1.0f, Precio + Paso(Generador));
			FBarraGrafico& B = Barras.AddDefaulted_GetRef();
			B.Cierre = std::round(Precio * 100.0f) / 100.0f;
			B.Apertura = std::round((Precio - Paso(Generador) * 0.5f) * 100.0f) / 100.0f;
			B.Maximo = std::round((std::fmax(B.Cierre, B.Apertura) + Rango(Generador)) * 10.0f) / 10.0f + 0.1f;
			B.Minimo = std::round((std::fmin(B.Cierre, B.Apertura) - Rango(Generador)) * 10.0f) / 10.0f - 0.1f;
			B.Volumen = Volumen(Generador);
			B.Fecha = Origen + FTimespan(ETimespan::TicksPerDay * I);
		}
		return Barras;
	}

	// A live indicator of the kind, its lines' Valor in order, reading Datos.
	inline TUniquePtr<FGraficoIndicador> Crea(int32 Tipo, const std::vector<float>& Valores, FDatosGrafico* Datos)
	{
		FGraficoIndicador Plantilla;
		Plantilla.Indicador = Tipo;
		int32 I = 0;
		for (const float V : Valores)
		{
			Plantilla.Lineas[I++].Valor = V;
		}
		TUniquePtr<FGraficoIndicador> Indicador(CreaIndicadorDeTipo(Plantilla));
		if (Indicador)
		{
			Indicador->Datos = Datos;
		}
		return Indicador;
	}

	// Whole days from Origen to the point's time.
	inline int32 Dia(const FBarraGrafico& Punto)
	{
		return static_cast<int32>((Punto.Fecha.GetTicks() - Origen.GetTicks()) / ETimespan::TicksPerDay);
	}

	// Expected points: value, day of its time, position on the axis.
	struct FEsperado
	{
		float Valor;
		int32 Dia;
		float Posicion;
	};

	inline void EsperaSerie(const TArray<FBarraGrafico>& Serie, const std::vector<FEsperado>& Esperados, float Tolerancia = 1e-4f)
	{
		ASSERT_EQ(Serie.Num(), static_cast<int32>(Esperados.size()));
		for (int32 I = 0; I < Serie.Num(); ++I)
		{
			const FEsperado& E = Esperados[static_cast<SIZE_T>(I)];
			EXPECT_NEAR(Serie[I].Cierre, E.Valor, Tolerancia * std::fmax(1.0f, std::fabs(E.Valor))) << "point " << I;
			EXPECT_EQ(Dia(Serie[I]), E.Dia) << "point " << I;
			EXPECT_FLOAT_EQ(Serie[I].PosicionX, E.Posicion) << "point " << I;
		}
	}

	inline std::vector<float> Valores(const TArray<FBarraGrafico>& Serie, float FBarraGrafico::*Campo = &FBarraGrafico::Cierre)
	{
		std::vector<float> Salida;
		for (const FBarraGrafico& P : Serie)
		{
			Salida.push_back(P.*Campo);
		}
		return Salida;
	}

	inline void EsperaValores(const std::vector<float>& Reales, const std::vector<float>& Esperados, float Tolerancia = 1e-4f)
	{
		ASSERT_EQ(Reales.size(), Esperados.size());
		for (SIZE_T I = 0; I < Reales.size(); ++I)
		{
			EXPECT_NEAR(Reales[I], Esperados[I], Tolerancia * std::fmax(1.0f, std::fabs(Esperados[I]))) << "point " << I;
		}
	}

	// One row of a table: the lines' periods, the bars and the points expected in one output.
	struct FCaso
	{
		const char* Nombre;
		std::vector<float> Periodos;
		TArray<FBarraGrafico> Barras;
		std::vector<FEsperado> Esperados;
	};

	inline void CompruebaCasos(
	    int32 Tipo, const std::vector<FCaso>& Casos, TArray<FBarraGrafico> FGraficoIndicador::*Salida = &FGraficoIndicador::Puntos)
	{
		for (const FCaso& Caso : Casos)
		{
			SCOPED_TRACE(Caso.Nombre);
			FDatosGrafico Datos = DatosDiarios();
			const TUniquePtr<FGraficoIndicador> I = Crea(Tipo, Caso.Periodos, &Datos);
			ASSERT_TRUE(I);
			I->Calcula(Caso.Barras);
			EsperaSerie((*I).*Salida, Caso.Esperados);
		}
	}
}
