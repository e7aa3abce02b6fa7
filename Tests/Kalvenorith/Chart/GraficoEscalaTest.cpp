#include "GraficoTestSupport.h"

#include <cmath>

using namespace PruebaGrafico;

namespace
{
	// Bars one unit apart from position Desde, with the given highs and lows.
	void PonBarras(FGraficoMotor& Motor, std::initializer_list<std::pair<float, float>> Rangos, float Desde = 1.0f)
	{
		Motor.Barras.Empty();
		float X = Desde;
		for (const auto& [Maximo, Minimo] : Rangos)
		{
			FBarraGrafico B = Barra(Fecha(2024, 6, 10), (Maximo + Minimo) * 0.5f, 10, Maximo, Minimo);
			B.PosicionX = X;
			X += 1.0f;
			Motor.Barras.Add(B);
		}
		Motor.PixelesPorUnidad = 10.0f;
		Motor.PosicionPrimeraBarra = 0.0f;
	}

	void EsperaGeometriaFinita(const FGraficoMotor& Motor)
	{
		for (const float Precio : {0.0f, 1.0f, 5.0f, 10.0f, -3.0f})
		{
			EXPECT_TRUE(std::isfinite(Motor.PrecioAY(Precio))) << Precio;
		}
		for (const float Y : {-10.0f, 0.0f, 50.0f, 500.0f})
		{
			EXPECT_TRUE(std::isfinite(Motor.YAPrecio(Y))) << Y;
		}
		EXPECT_TRUE(std::isfinite(Motor.PrecioArriba));
		EXPECT_TRUE(std::isfinite(Motor.PrecioAbajo));
	}
}

TEST(GraficoEscala, MargenLinealYDesplazamiento)
{
	FMotorPrueba M;
	M.Motor.MaximoVisible = 20.0f;
	M.Motor.MinimoVisible = 10.0f;
	M.Motor.CalculaEscala();
	EXPECT_FLOAT_EQ(M.Motor.PrecioArriba, 20.75f);
	EXPECT_FLOAT_EQ(M.Motor.PrecioAbajo, 9.25f);
	M.Motor.DesplazamientoPrecio = 1.0f;
	M.Motor.CalculaEscala();
	EXPECT_FLOAT_EQ(M.Motor.PrecioArriba, 21.75f);
	EXPECT_FLOAT_EQ(M.Motor.PrecioAbajo, 10.25f);
	// Prices map onto the pane and back.
	M.Motor.DesplazamientoPrecio = 0.0f;
	M.Motor.CalculaEscala();
	EXPECT_FLOAT_EQ(M.Motor.PrecioAY(M.Motor.PrecioArriba), 18.0f);
	EXPECT_FLOAT_EQ(M.Motor.PrecioAY(M.Motor.PrecioAbajo), 210.0f + 18.0f);
	EXPECT_FLOAT_EQ(M.Motor.YAPrecio(18.0f), M.Motor.PrecioArriba);
	M.Motor.Modo3D = 1;
	EXPECT_FLOAT_EQ(M.Motor.PrecioAY(M.Motor.PrecioArriba), 210.0f);
	EXPECT_FLOAT_EQ(M.Motor.PrecioAY(M.Motor.PrecioAbajo), 0.0f);
}

TEST(GraficoEscala, PorcentajeYLogaritmica)
{
	FMotorPrueba M;
	M.D.Anterior = 10.0f;
	M.Motor.MaximoVisible = 11.0f;
	M.Motor.MinimoVisible = 9.0f;
	M.Motor.Escala = 1;
	M.Motor.CalculaEscala();
	EXPECT_NEAR(M.Motor.PrecioArriba, 11.5f, 1e-4f);
	EXPECT_NEAR(M.Motor.PrecioAbajo, -11.5f, 1e-4f);
	// Without a previous close there is no change to show, and nothing turns infinite.
	M.D.Anterior = 0.0f;
	M.Motor.CalculaEscala();
	EXPECT_NEAR(M.Motor.PrecioArriba, 11.15f, 1e-4f);
	EsperaGeometriaFinita(M.Motor);

	M.Motor.Escala = 2;
	M.Motor.MargenEscala = 0.0f;
	M.Motor.PrecioArriba = 100.0f;
	M.Motor.PrecioAbajo = 10.0f;
	EXPECT_FLOAT_EQ(M.Motor.PrecioAY(0.0f), 0.0f);
	EXPECT_NEAR(M.Motor.PrecioAY(std::sqrt(1000.0f)), 18.0f + 105.0f, 1e-3f);
	EXPECT_NEAR(M.Motor.YAPrecio(18.0f + 105.0f), std::sqrt(1000.0f), 1e-2f);
	M.Motor.PanelIndicador = 1; // an indicator pane stays linear
	EXPECT_NEAR(M.Motor.PrecioAY(55.0f), 18.0f + 105.0f, 1e-3f);
}

TEST(GraficoEscala, RangoPlanoPanelSinAlturaYLibroVacio)
{
	// A flat range with a flat session: the scale keeps what it had and stays finite.
	FMotorPrueba M;
	M.D.Maximo = M.D.Minimo = 5.0f;
	M.Motor.MaximoVisible = M.Motor.MinimoVisible = 5.0f;
	M.Motor.PrecioArriba = 7.0f;
	M.Motor.PrecioAbajo = 3.0f;
	M.Motor.CalculaEscala();
	EXPECT_FLOAT_EQ(M.Motor.PrecioArriba, 7.0f);
	EXPECT_FLOAT_EQ(M.Motor.PrecioAbajo, 3.0f);
	M.Motor.PrecioArriba = M.Motor.PrecioAbajo = 5.0f;
	EsperaGeometriaFinita(M.Motor);
	M.Motor.Escala = 2;
	EsperaGeometriaFinita(M.Motor);

	// A pane of no height.
	FMotorPrueba Plano;
	Plano.Motor.Alto = 0.0f;
	Plano.Motor.MargenEscala = 0.0f;
	Plano.Motor.MaximoVisible = 12.0f;
	Plano.Motor.MinimoVisible = 8.0f;
	Plano.Motor.CalculaEscala();
	EXPECT_FLOAT_EQ(Plano.Motor.YAPrecio(30.0f), 1.0f);
	EsperaGeometriaFinita(Plano.Motor);

	// Every visible bar at one price: the volume profile puts it all on one level, no NaN index.
	FMotorPrueba Perfil;
	PonBarras(Perfil.Motor, {{4.0f, 4.0f}, {4.0f, 4.0f}, {4.0f, 4.0f}});
	Perfil.Motor.AjustaEscala();
	ASSERT_EQ(Perfil.D.PerfilVolumen.Num(), 40);
	EXPECT_EQ(Perfil.D.PerfilVolumen[0].Volumen, 30);
	EXPECT_EQ(Perfil.D.VolumenPerfilMaximo, 30);
	EsperaGeometriaFinita(Perfil.Motor);

	// A live trade over a flat range and an empty set of volume levels.
	Perfil.D.Ultimo = 4.0f;
	Perfil.D.Historico = 0;
	Perfil.D.Intervalo = 1;
	Perfil.Motor.Barras[0].Fecha = Fecha(2024, 6, 10, 10);
	Perfil.Motor.ActualizaTick(4.0f, 50, Fecha(2024, 6, 10, 10, 0, 30), 4.0f, 4.0f, 0.0f, 0, 0.0f, 0);
	EXPECT_EQ(Perfil.Motor.Barras[0].Volumen, 60);
	EsperaGeometriaFinita(Perfil.Motor);
}

TEST(GraficoEscala, AjusteVisible)
{
	FMotorPrueba M;
	PonBarras(M.Motor, {{12.0f, 10.0f}, {20.0f, 15.0f}, {14.0f, 11.0f}, {99.0f, 1.0f}});
	M.Motor.Ancho = 35.0f; // the fourth bar, at x 40, lies past the pane
	M.Motor.AjustaEscala();
	EXPECT_EQ(M.Motor.PrimeraBarraVisible, 0);
	EXPECT_FLOAT_EQ(M.Motor.MaximoVisible, 20.0f);
	EXPECT_FLOAT_EQ(M.Motor.MinimoVisible, 10.0f);
	EXPECT_FLOAT_EQ(M.Motor.PrecioArriba, 20.75f);
	EXPECT_EQ(M.D.VolumenMaximo, 10);

	// Nothing right of the left edge: the session's range stands in.
	M.D.DesplazamientoX = -1000.0f;
	M.D.Maximo = 30.0f;
	M.D.Minimo = 28.0f;
	M.Motor.AjustaEscala();
	EXPECT_EQ(M.Motor.PrimeraBarraVisible, -1);
	EXPECT_FLOAT_EQ(M.Motor.MaximoVisible, 30.0f);
	EXPECT_FLOAT_EQ(M.Motor.MinimoVisible, 28.0f);
}

TEST(GraficoEscala, TextoValor)
{
	struct FCaso
	{
		float Valor;
		int32 Tipo;
		const TCHAR* Texto;
	} Casos[] = {
	    {1234.567f, 2, TEXT("1.234,57")},
	    {12345.6f, 2, TEXT("12.345,6")},
	    {2500000000.0f, 2, TEXT("2.500.000.000")},
	    {15.5f, 1, TEXT("15,5")},
	    {999.6f, 0, TEXT("1000")},
	    {1000.5f, 0, TEXT("1.000")},
	    {1234567.89f, 2, TEXT("1.234.567,8")},
	    {150.1234f, 4, TEXT("150,12")},
	    {-2.5f, 1, TEXT("-2,5")},
	    {3.0f, 7, TEXT("0")},
	};
	for (const FCaso& Caso : Casos)
	{
		EXPECT_EQ(FGraficoMotor::TextoValor(Caso.Valor, Caso.Tipo), FString(Caso.Texto)) << Caso.Valor;
	}
	EXPECT_EQ(FGraficoMotor::CambiaSeparadores(TEXT("1,234.5678"), 1), FString(TEXT("1.234,5")));
}

TEST(GraficoEscala, TextoFechaRaton)
{
	FMotorPrueba M;
	M.D.Historico = 1;
	M.Motor.Barras.Add(Barra(Fecha(2024, 3, 5), 10.0f));
	M.Motor.BarraRaton = 0;
	EXPECT_EQ(M.Motor.TextoFechaRaton(), FString(TEXT("5/3/2024")));
	M.D.Historico = 0;
	M.Motor.Barras[0].Fecha = Fecha(2024, 3, 5, 9, 5);
	EXPECT_EQ(M.Motor.TextoFechaRaton(), FString(TEXT("5/3/2024   9:05")));
	M.D.Historico = 11;
	EXPECT_EQ(M.Motor.TextoFechaRaton(), FString());
	// Off any bar, the time under the pointer; with no pane width no day count is made up.
	M.D.Historico = 1;
	M.Motor.BarraRaton = -1;
	M.Motor.Ancho = 0.0f;
	M.D.FechaInicio = Fecha(2024, 3, 4);
	EXPECT_EQ(M.Motor.TextoFechaRaton(), FString(TEXT("4/3/2024")));
}

TEST(GraficoEscala, ZoomHastaUnMinutoYSinSalirseDeLosDatos)
{
	// Narrowing: the range moves in trading seconds but never below one minute.
	struct FCaso
	{
		FDateTime Hasta;
		FDateTime DesdeEsperado;
	} Casos[] = {
	    {Fecha(2024, 6, 10, 10, 2), Fecha(2024, 6, 10, 10, 0, 12)},
	    {Fecha(2024, 6, 10, 10, 1, 5), Fecha(2024, 6, 10, 10)},
	};
	for (const FCaso& Caso : Casos)
	{
		FMotorPrueba M;
		M.D.PonHorarioSesion();
		M.D.IntradiaCargado = 1;
		M.D.FechaInicio = Fecha(2024, 6, 10, 10);
		M.D.FechaFin = Caso.Hasta;
		M.D.Intradia.Add(Barra(Fecha(2024, 6, 10, 10), 5.0f));
		M.Motor.Recalcula(0);
		M.Motor.Zoom(1, 0);
		EXPECT_EQ(M.D.FechaInicio, Caso.DesdeEsperado) << Texto(Caso.Hasta);
		EXPECT_GE(M.Motor.SegundosRango, 60);
		EXPECT_TRUE(std::isfinite(M.Motor.PixelesPorUnidad));
		EXPECT_TRUE(std::isfinite(M.Motor.AnchoVela));
		EsperaGeometriaFinita(M.Motor);
	}

	// Widening stops once the range starts a whole span of the bars before the first bar
	// (half the span in historic views).
	for (const int32 Historico : {0, 1})
	{
		for (const int32 Delante : {19, 20, 39, 40})
		{
			FMotorPrueba M(TEXT("3801"));
			M.D.Historico = Historico;
			M.Motor.SegundosRango = 100000;
			for (const int32 Dia : {0, 20, 40})
			{
				M.Motor.Barras.Add(Barra(Fecha(2024, 3, 1) + FTimespan::FromDays(Dia), 5.0f));
			}
			const FDateTime Desde = Fecha(2024, 3, 1) - FTimespan::FromDays(Delante);
			M.D.FechaInicio = Desde;
			M.Motor.Zoom(-1, 0);
			const bool bAmplia = Delante < (Historico == 1 ? 20 : 40);
			EXPECT_EQ(M.D.FechaInicio < Desde, bAmplia) << Historico << " " << Delante;
		}
	}
	// Two bars or fewer never widen.
	FMotorPrueba Corto;
	Corto.Motor.SegundosRango = 100000;
	Corto.Motor.Barras.Add(Barra(Fecha(2024, 3, 1), 5.0f));
	Corto.D.FechaInicio = Fecha(2024, 3, 1);
	Corto.Motor.Zoom(-1, 0);
	EXPECT_EQ(Corto.D.FechaInicio, Fecha(2024, 3, 1));
}
