/*
 * Sends quotes one at a time to ActualizaTick and checks its return code, the change flags, the
 * quote record and the drawn bars. The FTick fixture sets up a known quote with three bars, and
 * its Tick helper makes the call. Volume is passed as the day's running total, so a bar gains the
 * difference from the previous call. Calls in one test therefore build on each other and can't be
 * reordered. The last test leaves ticks aside and calls CalculaHeikinAshi directly.
 */
#include "GraficoTestSupport.h"

using namespace PruebaGrafico;

namespace
{
	// An intraday chart of five-minute bars whose last bar starts at 10:05, quote at 10:06.
	struct FTick : FMotorPrueba
	{
		FTick(int32 Intervalo = 5, const TCHAR* Plaza = TEXT("55")) : FMotorPrueba(Plaza)
		{
			D.Historico = 0;
			D.Intervalo = Intervalo;
			D.Ultimo = 10.0f;
			D.Volumen = 1000;
			D.FechaHora = Fecha(2024, 6, 10, 10, 6);
			D.Compra = 9.9f;
			D.Venta = 10.1f;
			D.CompraVolumen = 50;
			D.VentaVolumen = 60;
			D.FechaFin = Fecha(2024, 6, 10, 10, 30);
			// The record starts with one entry, so a trade that is stored brings Intradia to 2.
			D.Intradia.Add(Barra(Fecha(2024, 6, 10, 10, 6), 10.0f, 1000));
			for (int32 I = 0; I < 3; ++I)
			{
				// Bars start at 9:55, 10:00 and 10:05. Their positions, 0, 300 and 600, are in
				// seconds and stay 300 apart even when Intervalo is 0.
				FBarraGrafico B = Barra(Fecha(2024, 6, 10, 9, 55) + FTimespan::FromMinutes(5 * I), 10.0f, 100, 10.2f, 9.8f);
				B.PosicionX = 300.0f * static_cast<float>(I);
				Motor.Barras.Add(B);
			}
			Motor.MaximoVisible = 10.2f;
			Motor.MinimoVisible = 9.8f;
		}

		// The default bid, the ask and both sizes repeat the fixture's quote, so a test changes
		// just what it passes. The 10.5 and 9.5 are the day's high and low.
		int32 Tick(float Precio, int64 Volumen, const FDateTime& Hora, float Compra = 9.9f)
		{
			return Motor.ActualizaTick(Precio, Volumen, Hora, 10.5f, 9.5f, 10.1f, 60, Compra, 50);
		}
	};
}

TEST(GraficoTick, SoloCambiaLaMejorCompra)
{
	FTick T;
	EXPECT_EQ(T.Tick(10.0f, 1000, T.D.FechaHora, 9.95f), 2);
	EXPECT_EQ(T.Motor.CambioCompra, 1);
	EXPECT_EQ(
	    T.Motor.CambioUltimo + T.Motor.CambioHora + T.Motor.CambioVenta + T.Motor.CambioVolumenCompra + T.Motor.CambioVolumenVenta, 0);
	EXPECT_FLOAT_EQ(T.D.Compra, 9.95f);
	EXPECT_EQ(T.D.Intradia.Num(), 1);
	EXPECT_EQ(T.Tick(10.0f, 1000, T.D.FechaHora, 9.95f), 0);
}

TEST(GraficoTick, OperacionEnUnaBarraExistente)
{
	FTick T;
	// 10:09:59 is the last second of the 10:05 bar. The 300 traded since 1000 raises its volume
	// from 100 to 400, and with the price unchanged the result is 0.
	EXPECT_EQ(T.Tick(10.0f, 1300, Fecha(2024, 6, 10, 10, 9, 59)), 0);
	EXPECT_EQ(T.Motor.CambioHora, 1);
	EXPECT_EQ(T.Motor.CambioUltimo, 0);
	EXPECT_EQ(T.D.FechaHora, Fecha(2024, 6, 10, 10, 9, 59));
	EXPECT_EQ(T.D.Volumen, 1300);
	EXPECT_FLOAT_EQ(T.D.Maximo, 10.5f);
	EXPECT_EQ(T.Motor.Barras.Num(), 3);
	EXPECT_EQ(T.Motor.Barras[2].Volumen, 400);
	EXPECT_EQ(T.D.Intradia.Num(), 2);
	EXPECT_EQ(T.D.Intradia.Last().Volumen, 300);

	// A new price in the same bar moves its close and its high.
	EXPECT_EQ(T.Tick(10.4f, 1400, Fecha(2024, 6, 10, 10, 9, 59) + FTimespan::FromSeconds(0.5)), 2);
	EXPECT_FLOAT_EQ(T.Motor.Barras[2].Cierre, 10.4f);
	EXPECT_FLOAT_EQ(T.Motor.Barras[2].Maximo, 10.4f);
	// The visible range widens and the scale follows it.
	EXPECT_FLOAT_EQ(T.Motor.MaximoVisible, 10.4f);
	EXPECT_GT(T.Motor.PrecioArriba, 10.4f);
}

TEST(GraficoTick, OperacionQueAbreUnaBarra)
{
	FTick T;
	EXPECT_EQ(T.Tick(10.1f, 1100, Fecha(2024, 6, 10, 10, 10, 30)), 1);
	ASSERT_EQ(T.Motor.Barras.Num(), 4);
	// This reference is valid only until the next tick, which may add a bar and move the array's
	// storage.
	const FBarraGrafico& Nueva = T.Motor.Barras.Last();
	EXPECT_EQ(Nueva.Fecha, Fecha(2024, 6, 10, 10, 10));
	EXPECT_EQ(Nueva.Volumen, 100);
	EXPECT_FLOAT_EQ(Nueva.PosicionX, 900.0f);
	EXPECT_FLOAT_EQ(Nueva.HAApertura, (T.Motor.Barras[2].HAApertura + T.Motor.Barras[2].HACierre) * 0.5f);
	// Past the end of the range, the range follows the trade.
	EXPECT_EQ(T.Tick(10.2f, 1200, Fecha(2024, 6, 10, 10, 40)), 1);
	EXPECT_EQ(T.D.FechaFin, Fecha(2024, 6, 10, 10, 50));
}

TEST(GraficoTick, PreaperturaDeMadridNoEntra)
{
	FTick T;
	// The quote goes back to 8:00 so that the 8:30 trade is still later than it. The last price
	// updates, but neither bars nor Intradia take the trade; market 22 accepts the same one.
	T.D.FechaHora = Fecha(2024, 6, 10, 8, 0);
	EXPECT_EQ(T.Tick(10.3f, 1100, Fecha(2024, 6, 10, 8, 30)), 0);
	EXPECT_EQ(T.Motor.Barras.Num(), 3);
	EXPECT_EQ(T.D.Intradia.Num(), 1);
	EXPECT_FLOAT_EQ(T.D.Ultimo, 10.3f);
	FTick Otro(5, TEXT("22"));
	Otro.D.FechaHora = Fecha(2024, 6, 10, 8, 0);
	EXPECT_EQ(Otro.Tick(10.3f, 1100, Fecha(2024, 6, 10, 8, 30)), 1);
}

TEST(GraficoTick, VistaHistoricaYSinCotizacion)
{
	FTick T;
	T.D.Historico = 1;
	// In a historic view the trade goes into the last bar whatever its time: 100 + 500 = 600, and
	// no bar is added.
	EXPECT_EQ(T.Tick(10.7f, 1500, Fecha(2024, 6, 10, 10, 30)), 2);
	EXPECT_EQ(T.Motor.Barras.Num(), 3);
	EXPECT_FLOAT_EQ(T.Motor.Barras[2].Cierre, 10.7f);
	EXPECT_FLOAT_EQ(T.Motor.Barras[2].Maximo, 10.7f);
	EXPECT_EQ(T.Motor.Barras[2].Volumen, 600);

	FTick SinPrecio;
	SinPrecio.D.Ultimo = 0.0f;
	EXPECT_EQ(SinPrecio.Tick(10.7f, 1500, Fecha(2024, 6, 10, 10, 30)), 0);
	FGraficoMotor SinDatos;
	EXPECT_EQ(SinDatos.ActualizaTick(1.0f, 1, Fecha(2024, 6, 10), 1.0f, 1.0f, 1.0f, 1, 1.0f, 1), 0);
}

TEST(GraficoTick, UnaBarraPorOperacion)
{
	FTick T(0);
	EXPECT_EQ(T.Tick(10.1f, 1100, Fecha(2024, 6, 10, 10, 10, 30)), 1);
	EXPECT_EQ(T.Motor.Barras.Last().Fecha, Fecha(2024, 6, 10, 10, 10, 30));
	// The same trade again only adds its volume.
	EXPECT_EQ(T.Tick(10.1f, 1150, Fecha(2024, 6, 10, 10, 10, 31)), 1);
	// Three starting bars plus one for each trade: an equal price one second later still gets its
	// own bar.
	EXPECT_EQ(T.Motor.Barras.Num(), 5);
	// Both times are set by hand so that the next trade falls exactly on the last bar's time. It
	// then joins that bar, giving 1150 - 1100 = 50 plus 1180 - 1150 = 30.
	T.Motor.Barras.Last().Fecha = Fecha(2024, 6, 10, 10, 10, 40);
	T.D.FechaHora = Fecha(2024, 6, 10, 10, 10, 39);
	EXPECT_EQ(T.Tick(10.1f, 1180, Fecha(2024, 6, 10, 10, 10, 40)), 1);
	EXPECT_EQ(T.Motor.Barras.Num(), 5);
	EXPECT_EQ(T.Motor.Barras.Last().Volumen, 50 + 30);

	// Nothing drawn yet: a trade has no bar to follow.
	FTick Vacio;
	Vacio.Motor.Barras.Empty();
	EXPECT_EQ(Vacio.Tick(10.1f, 1100, Fecha(2024, 6, 10, 10, 10, 30)), 0);
}

TEST(GraficoTick, HeikinAshi)
{
	FMotorPrueba M;
	FBarraGrafico Previa;
	Previa.HAApertura = 10.0f;
	Previa.HACierre = 11.0f;
	M.Motor.Barras.Add(Previa);
	FBarraGrafico B;
	B.Apertura = 10.0f;
	B.Cierre = 12.0f;
	B.Maximo = 13.0f;
	B.Minimo = 9.0f;
	// The close is (10 + 12 + 13 + 9) / 4 = 11 and the open is the middle of the previous bar's
	// pair, (10 + 11) / 2 = 10.5. The 1 counts back from the end of Barras, and B itself is not in
	// the array.
	M.Motor.CalculaHeikinAshi(B, 1);
	EXPECT_FLOAT_EQ(B.HACierre, 11.0f);
	EXPECT_FLOAT_EQ(B.HAApertura, 10.5f);
	EXPECT_FLOAT_EQ(B.HAMaximo, 13.0f);
	EXPECT_FLOAT_EQ(B.HAMinimo, 9.0f);
	// A one-bar series has no bar two back: nothing is read or written.
	FBarraGrafico Otra;
	M.Motor.CalculaHeikinAshi(Otra, 2);
	EXPECT_FLOAT_EQ(Otra.HACierre, 0.0f);
	M.Motor.Barras.Empty();
	M.Motor.CalculaHeikinAshi(Otra, 1);
	EXPECT_FLOAT_EQ(Otra.HAApertura, 0.0f);
}
