// Pictures of whole charts, kept in the suite's output folder (test-output/chart) for a look.
#include "PinturaTestSupport.h"

using namespace PruebaPintura;

namespace
{
	// The theme colours the chart widget gives its engines.
	void Tema(FGraficoMotor& M, bool bOscuro)
	{
		M.FormatoDark = bOscuro ? 1 : 0;
		M.ColorTexto = bOscuro ? FColor(230, 230, 230) : FColor(0, 0, 0);
		M.ColorFondo = bOscuro ? FColor(24, 24, 24) : FColor(255, 255, 255);
		M.ColorFondoGra = bOscuro ? FColor(60, 60, 60) : FColor(200, 200, 200);
		M.ColorLinea = FColor(bOscuro ? 0xffdcdcdcu : 0xff000000u);
		M.ColorMarco = FColor(bOscuro ? 0xff323232u : 0xffebebebu);
		M.ColorMarco2 = FColor(bOscuro ? 0xff4b4b4bu : 0xffd7d7d7u);
		M.ColorRojo = FColor(0xffcd3c3cu);
		M.ColorVerde = FColor(0xff269d73u);
		M.ColorVolumenBaja = FColor(bOscuro ? 0x78cd1414u : 0x96eb1414u);
		M.ColorVolumenSube = FColor(bOscuro ? 0x78269d73u : 0x96269d73u);
	}

	// A candle chart of most of a year with volume, the reference and last prices, and four overlays: SMA, Bollinger
	// bands with their fill, the Ichimoku cloud and the SAR.
	void Grafico(FGrafico& G, bool bOscuro)
	{
		Tema(G.Motor, bOscuro);
		G.Motor.TipoGrafico = 2;
		G.Motor.CheckTiempo = 1;
		G.Motor.MostrarUltimo = 1;
		G.Motor.MostrarPrimer = 1;
		Indicador(G.Motor, ETipoIndicador::SMA, {Linea(50, 0xff000000u)});
		Indicador(G.Motor, ETipoIndicador::BOLL, {Linea(20, 0xff2580e0u), Linea(2, 0xff2580e0u), Linea(-2, 0xff2580e0u)});
		Indicador(G.Motor, ETipoIndicador::ICHIMOKU,
		    {Linea(26, 0xffc000c0u), Linea(9, 0xffe08000u), Linea(26, 0xff808080u), Linea(26, 0xff30a030u), Linea(52, 0xffc03030u)});
		Indicador(G.Motor, ETipoIndicador::SAR, {Linea(0.02f, 0, 0.2f), Linea(0, 0)});
		G.Aleatoria(200);
	}

	void Guarda(FGrafico& G, FLienzo& L, const std::string& Nombre)
	{
		G.Pinta(L);
		L.Guarda(Nombre);
	}
}

TEST(GraficoCaptura, VelasConMediasBandasNubeYSARYPanelesDeRSIMACDyADX)
{
	for (const bool bOscuro : {false, true})
	{
		SCOPED_TRACE(bOscuro);
		const std::string Sufijo = bOscuro ? "-oscuro" : "";
		FGrafico G(990, 520);
		Grafico(G, bOscuro);
		FLienzo L(990, 520);
		Guarda(G, L, "velas-indicadores" + Sufijo + ".png");
		// The picture holds what it should: rising and falling bodies, and the time axis' marks.
		int32 Verdes = 0, Rojas = 0;
		for (const FColor& P : L.Pixeles)
		{
			Verdes += P == G.Motor.ColorVerde;
			Rojas += P == G.Motor.ColorRojo;
		}
		EXPECT_GT(Verdes, 200);
		EXPECT_GT(Rojas, 200);
		EXPECT_GT(G.D.Piezas.Num(), 4);

		struct FPanelCaptura
		{
			int32 Tipo;
			std::vector<FLineaIndicador> Lineas;
			const char* Nombre;
		};
		const FPanelCaptura Paneles[] = {
		    {ETipoIndicador::RSI, {Linea(14, 0xff2580e0u)}, "rsi"},
		    {ETipoIndicador::MACD, {Linea(12, 0xff2580e0u), Linea(26, 0xffe08000u), Linea(9, 0xff808080u), Linea(0, 0)}, "macd"},
		    {ETipoIndicador::ADX, {Linea(14, 0xff000000u), Linea(14, 0xff269d73u), Linea(14, 0xffcd3c3cu)}, "adx"},
		};
		for (const FPanelCaptura& Datos : Paneles)
		{
			FPanel P(G, Datos.Tipo, Datos.Lineas, 130);
			Tema(P.Motor, bOscuro);
			ASSERT_FALSE(P.Ind->Puntos.IsEmpty()) << Datos.Nombre;
			FLienzo LP(990, 130);
			P.Pinta(LP);
			LP.Guarda(std::string("panel-") + Datos.Nombre + Sufijo + ".png");
			EXPECT_GT(P.Motor.PrecioArriba, P.Motor.PrecioAbajo) << Datos.Nombre;
			// The scale column is painted right of the plot.
			EXPECT_TRUE(Cerca(LP.En(static_cast<int32>(P.Motor.Ancho) + 45, 60), P.Motor.ColorFondo)) << Datos.Nombre;
		}
	}
}
