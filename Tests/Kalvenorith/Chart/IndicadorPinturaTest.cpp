#include "Chart/IndicadorADX.h"
#include "Chart/IndicadorICHIMOKU.h"
#include "PinturaTestSupport.h"

using namespace PruebaPintura;

namespace
{
	const uint32 Negro = 0xff000000u;
	const uint32 Azul = 0xff2060c0u;

	// A chart of ten rising bars, for panes whose outputs the tests set by hand.
	struct FGraficoCorto : FGrafico
	{
		FGraficoCorto(int32 Ancho = 400, int32 Alto = 200) : FGrafico(Ancho, Alto)
		{
			Diarias({{10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 16}, {16, 17}, {17, 18}, {18, 19}, {19, 20}});
		}
	};

	FLinearColor ConAlfaPrueba(uint32 Color, float Alfa)
	{
		FLinearColor C{FColor(Color)};
		C.A = Alfa;
		return C;
	}

	int32 XDe(const FGraficoIndicador* I, const FBarraGrafico& P, const FDatosGrafico& D)
	{
		return static_cast<int32>(P.PosicionX * D.PixelesPorUnidad + D.PixelesPorUnidad * D.Posicion(I->Puntos[0].Fecha));
	}
}

TEST(IndicadorPintura, ZonasDelRSIEnSuEscala)
{
	for (const int32 Tema : {0, 1})
	{
		SCOPED_TRACE(Tema);
		FGraficoCorto G;
		G.Motor.FormatoDark = Tema;
		FPanel P(G, ETipoIndicador::RSI, {Linea(14, Azul)});
		P.Ind->Puntos = FPanel::Serie(G, {35, 40, 62, 50, 45, 38, 55, 60, 41, 50});
		FLienzo L(400, 120);
		P.Pinta(L);
		// Visible 35 to 62: the scale runs 10 beyond them.
		EXPECT_FLOAT_EQ(P.Motor.PrecioArriba, 72.0f);
		EXPECT_FLOAT_EQ(P.Motor.PrecioAbajo, 25.0f);
		const float Alfa = Tema == 1 ? 0.04f : 0.1f;
		const FColor Fondo = P.Motor.ColorFondo;
		// Left of the first point: the zones alone, red above 70, green below 30, none between.
		// Both passes lay them, so each is tinted twice.
		const FLinearColor Rojo(1, 0, 0, Alfa), Verde(0, 1, 0, Alfa);
		EXPECT_TRUE(Cerca(L.En(5, static_cast<int32>(P.Y(71.0f))), Sobre(Sobre(Fondo, Rojo), Rojo), 2));
		EXPECT_TRUE(Cerca(L.En(5, static_cast<int32>(P.Y(27.0f))), Sobre(Sobre(Fondo, Verde), Verde), 2));
		EXPECT_TRUE(Cerca(L.En(5, static_cast<int32>(P.Y(40.0f))), Fondo));
		// The scale column stands right of the plot in the pane's background colour, its grid
		// line at 50 across the plot.
		EXPECT_TRUE(Cerca(L.En(static_cast<int32>(P.Motor.Ancho) + 30, static_cast<int32>(P.Y(60.0f))), P.Motor.ColorFondo));
		const auto [Fila, Parte] = FilaDeLinea(P.Y(50.0f));
		EXPECT_TRUE(Cerca(L.En(5, Fila), Cubre(Fondo, P.Motor.ColorMarco, Parte)));
	}
}

TEST(IndicadorPintura, HistogramasDeMACDyAO)
{
	struct FCaso
	{
		int32 Tipo;
		int32 Tema;
		int32 Punto;
		bool bRojo; // else green; both at a fixed alpha for MACD
	};
	// MACD: the difference of the line and its signal, red below zero. AO: red when the value
	// fell from the bar before (and on the first bar), green when it rose.
	const FCaso Casos[] = {
	    {ETipoIndicador::MACD, 0, 2, true},
	    {ETipoIndicador::MACD, 0, 7, false},
	    {ETipoIndicador::MACD, 1, 2, true},
	    {ETipoIndicador::AO, 0, 0, true},
	    {ETipoIndicador::AO, 0, 1, false},
	    {ETipoIndicador::AO, 0, 2, true},
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << Caso.Tipo << " theme " << Caso.Tema << " point " << Caso.Punto);
		FGraficoCorto G;
		G.Motor.FormatoDark = Caso.Tema;
		FPanel P(G, Caso.Tipo, {Linea(12, Azul), Linea(26, Azul), Linea(9, Azul)});
		float Valor = 0.0f;
		if (Caso.Tipo == ETipoIndicador::MACD)
		{
			// The signal at half the line: the histogram runs from zero to the half, the band
			// between the lines beyond it.
			P.Ind->Puntos = FPanel::Serie(G, {-1, -1, -1, -1, -1, 1, 1, 1, 1, 1});
			P.Ind->Puntos2 = FPanel::Serie(G, {-0.5f, -0.5f, -0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
			Valor = P.Ind->Puntos[Caso.Punto].Cierre - P.Ind->Puntos2[Caso.Punto].Cierre;
		}
		else
		{
			P.Ind->Puntos = FPanel::Serie(G, {-1, 1, 0.5f, 0.2f, 0.8f});
			Valor = P.Ind->Puntos[Caso.Punto].Cierre;
		}
		FLienzo L(400, 120);
		P.Pinta(L);
		FLinearColor Color(Caso.bRojo ? P.Motor.ColorRojo : P.Motor.ColorVerde);
		if (Caso.Tipo == ETipoIndicador::MACD)
		{
			Color.A = 0.7f;
		}
		const int32 X = XDe(P.Ind, P.Ind->Puntos[Caso.Punto], G.D);
		EXPECT_TRUE(Cerca(L.En(X, static_cast<int32>(P.Y(Valor * 0.5f))), Sobre(P.Motor.ColorFondo, Color)));
	}
	// An AO that stays above zero, on a scale whose bottom stays above zero: no bars at all.
	FGraficoCorto G;
	FPanel P(G, ETipoIndicador::AO, {});
	P.Ind->Puntos = FPanel::Serie(G, {1, 2, 1.5f});
	FLienzo L(400, 120);
	P.Pinta(L);
	ASSERT_GT(P.Motor.PrecioAbajo, 0.0f);
	const int32 X = XDe(P.Ind, P.Ind->Puntos[1], G.D);
	EXPECT_TRUE(Cerca(L.En(X, static_cast<int32>(P.Motor.AltoTotal) - 3), P.Motor.ColorFondo));
}

TEST(IndicadorPintura, LineaNegraEsBlancaSoloEnElTemaOscuro1)
{
	struct FCaso
	{
		int32 Tema;
		FColor Esperado;
	};
	const FCaso Casos[] = {{0, FColor(Negro)}, {1, FColor(255, 255, 255)}, {2, FColor(Negro)}};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(Caso.Tema);
		FGrafico G(400, 200);
		G.Motor.FormatoDark = Caso.Tema;
		G.Motor.ColorFondo = FColor(64, 64, 64);
		G.Motor.TipoGrafico = 1;
		Indicador(G.Motor, ETipoIndicador::SMA, {Linea(3, Negro)});
		G.Diarias({{10, 12}, {12, 8}, {8, 10}, {10, 12}, {12, 8}, {8, 10}, {10, 12}, {12, 8}, {8, 10}});
		FLienzo L(400, 200);
		G.Pinta(L);
		// A three-bar average of a three-bar cycle is flat at 10.
		const TArray<FBarraGrafico>& Media = G.Motor.Indicadores[0]->Puntos;
		ASSERT_GE(Media.Num(), 3);
		const auto [Fila, Parte] = FilaDeLinea(G.Motor.PrecioAY(10.0f));
		const int32 X = (Media[1].PixelX + Media[2].PixelX) / 2;
		EXPECT_TRUE(Cerca(L.En(X, Fila), Cubre(G.Motor.ColorFondo, Caso.Esperado, Parte)));
	}
}

TEST(IndicadorPintura, RellenosDeBollingerEIchimokuYPuntosDelSAR)
{
	struct FCaso
	{
		int32 Tipo;
		int32 Tema;
		uint32 ColorRelleno; // the fill setting of BOLL's first line
		FLinearColor Esperado;
	};
	const FCaso Casos[] = {
	    // The default cyan fill gives the fixed colours of each theme.
	    {ETipoIndicador::BOLL, 0, 0xff00ffffu, FLinearColor(0.1f, 0.7f, 0.9f, 0.2f)},
	    {ETipoIndicador::BOLL, 1, 0xff00ffffu, FLinearColor(0.1f, 0.1f, 0.2f, 0.2f)},
	    {ETipoIndicador::BOLL, 0, 0xffff8000u, ConAlfaPrueba(0xffff8000u, 0.1f)},
	    // The cloud: green where span A is above span B, red below; fainter on any dark theme.
	    {ETipoIndicador::ICHIMOKU, 0, 0, FLinearColor(0, 1, 0, 0.2f)},
	    {ETipoIndicador::ICHIMOKU, 2, 0, FLinearColor(0, 1, 0, 0.04f)},
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << Caso.Tipo << " theme " << Caso.Tema);
		FGrafico G(600, 300);
		G.Motor.FormatoDark = Caso.Tema;
		G.Motor.TipoGrafico = 1;
		FGraficoIndicador* I =
		    Caso.Tipo == ETipoIndicador::BOLL
		        ? Indicador(G.Motor, Caso.Tipo, {Linea(10, Azul), Linea(2, Azul), Linea(-2, Azul)})
		        : Indicador(G.Motor, Caso.Tipo, {Linea(26, Azul), Linea(9, Azul), Linea(26, Azul), Linea(26, Azul), Linea(52, Azul)});
		I->Lineas[0].RellenarColor = Caso.ColorRelleno;
		G.Aleatoria(Caso.Tipo == ETipoIndicador::BOLL ? 80 : 160);
		FLienzo L(600, 300);
		G.Pinta(L);
		// The widest stretch of the band, probed a quarter of the way from its upper edge.
		const bool bBoll = Caso.Tipo == ETipoIndicador::BOLL;
		const TArray<FBarraGrafico>& A = bBoll ? I->Puntos : static_cast<FIndicadorICHIMOKU*>(I)->Puntos6;
		const TArray<FBarraGrafico>& B = bBoll ? I->Puntos : static_cast<FIndicadorICHIMOKU*>(I)->Puntos7;
		const auto Arriba = [&](int32 K) { return G.Motor.PrecioAY(bBoll ? A[K].Maximo : A[K].Cierre); };
		const auto Abajo = [&](int32 K) { return G.Motor.PrecioAY(bBoll ? B[K].Minimo : B[K].Cierre); };
		int32 Mejor = -1;
		float Hueco = 0.0f;
		for (int32 K = 2; K < std::min(A.Num(), B.Num()); ++K)
		{
			if (A[K].PixelX <= 20 || A[K].PixelX >= G.Motor.Ancho - 20 || A[K - 1].PixelX == -1)
			{
				continue;
			}
			const float Menor = std::min(std::fabs(Abajo(K) - Arriba(K)), std::fabs(Abajo(K - 1) - Arriba(K - 1)));
			if ((Abajo(K) - Arriba(K)) * (Abajo(K - 1) - Arriba(K - 1)) > 0.0f && Menor > Hueco)
			{
				Hueco = Menor;
				Mejor = K;
			}
		}
		ASSERT_NE(Mejor, -1);
		ASSERT_GT(Hueco, 8.0f);
		FLinearColor Esperado = Caso.Esperado;
		if (!bBoll && Abajo(Mejor) < Arriba(Mejor))
		{
			Esperado = FLinearColor(1, 0, 0, Esperado.A);
		}
		const int32 Y = static_cast<int32>(Arriba(Mejor) + (Abajo(Mejor) - Arriba(Mejor)) * 0.25f);
		EXPECT_TRUE(Cerca(L.En(A[Mejor].PixelX - 1, Y), Sobre(G.Motor.ColorFondo, Esperado), 4)) << "point " << Mejor;
	}

	// SAR: a dot under the price in line 0's colour, one over it (Maximo set) in line 1's.
	FGraficoCorto G;
	G.Motor.TipoGrafico = 1;
	FGraficoIndicador* Sar = Indicador(G.Motor, ETipoIndicador::SAR, {Linea(0.02f, Azul, 0.2f), Linea(0, Azul)});
	Sar->Datos = G.Motor.Datos;
	Sar->Puntos = FPanel::Serie(G, {10.5f, 12.0f, 12.5f, 14.0f, 16.5f});
	Sar->Puntos[3].Maximo = 1.0f;
	FLienzo L(400, 200);
	G.Pinta(L);
	for (const int32 K : {2, 3})
	{
		const FBarraGrafico& P = Sar->Puntos[K];
		ASSERT_NE(P.PixelX, -1) << K;
		EXPECT_TRUE(Cerca(L.En(P.PixelX, static_cast<int32>(G.Motor.PrecioAY(P.Cierre)) + 2), FColor(Sar->Lineas[K == 3 ? 1 : 0].Color)));
	}
}

TEST(IndicadorPintura, TrazosDeLaLineaDiscontinua)
{
	struct FCaso
	{
		int32 Estilo;
		float Largo;
		std::vector<int32> Puestos; // x offsets from the start that are drawn
		std::vector<int32> Vacios;  // and that are not
	};
	const FCaso Casos[] = {
	    {2, 13.0f, {}, {0, 3, 6}},               // shorter than one dash and gap: nothing
	    {2, 14.0f, {0, 3, 5}, {7, 10, 13}},      // one dash of 6
	    {2, 30.0f, {0, 5, 14, 19}, {7, 12, 21}}, // two
	    {3, 7.0f, {0}, {2, 5}},                  // a dot
	    {1, 13.0f, {0, 6, 12}, {}},              // solid
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << "style " << Caso.Estilo << " length " << Caso.Largo);
		FGraficoIndicador I;
		FLienzo L(64, 16);
		L.Pinta(FColor(255, 255, 255), [&](UCanvas* C)
		    { I.PintaLinea(C, FVector2D(10, 8), FVector2D(10 + Caso.Largo, 8), FLinearColor(FColor(Negro)), 1, Caso.Estilo); });
		for (const int32 X : Caso.Puestos)
		{
			EXPECT_TRUE(Cerca(L.En(10 + X, 8), FColor(Negro), 40)) << X;
		}
		for (const int32 X : Caso.Vacios)
		{
			EXPECT_TRUE(Cerca(L.En(10 + X, 8), FColor(255, 255, 255), 40)) << X;
		}
	}
	// Broken coordinates draw nothing rather than reaching the painter.
	FGraficoIndicador I;
	FLienzo L(16, 16);
	L.Pinta(FColor(255, 255, 255),
	    [&](UCanvas* C)
	    {
		    I.PintaLinea(C, FVector2D(2, 2), FVector2D(std::numeric_limits<double>::quiet_NaN(), 8), FLinearColor(FColor(Negro)), 1, 1);
		    I.PintaLinea(C, FVector2D(2, 2), FVector2D(std::numeric_limits<double>::infinity(), 2), FLinearColor(FColor(Negro)), 1, 2);
	    });
	for (const FColor& P : L.Pixeles)
	{
		ASSERT_TRUE(Cerca(P, FColor(255, 255, 255)));
	}
}

TEST(IndicadorPintura, LeyendasSobreElPrecioSoloDeLosActivos)
{
	FGraficoCorto G;
	G.Motor.TipoGrafico = 1;
	Indicador(G.Motor, ETipoIndicador::SMA, {Linea(3, Azul)});
	Indicador(G.Motor, ETipoIndicador::EMA, {Linea(3, Azul)})->Activo = false;
	Indicador(G.Motor, ETipoIndicador::MMP, {Linea(3, Azul)});
	G.Motor.Recalcula(0);
	FLienzo L(400, 200);
	G.Pinta(L);
	// The first label at 25, the next one, of the third indicator, right after it.
	UFont* Fuente = UFont::GetLargeFont();
	Fuente->LegacyFontSize = 8;
	const int32 Ancho1 = static_cast<int32>(UCanvas::GetSharedCanvas()->K2_TextSize(Fuente, G.Motor.Indicadores[0]->Nombre).X + 5.0f);
	const auto Tinta = [&](int32 Desde, int32 Hasta)
	{
		for (int32 X = Desde; X < Hasta; ++X)
		{
			for (int32 Y = G.Motor.MargenSuperior + 5; Y < G.Motor.MargenSuperior + 16; ++Y)
			{
				if (!Cerca(L.En(X, Y), G.Motor.ColorFondo, 40))
				{
					return true;
				}
			}
		}
		return false;
	};
	EXPECT_FALSE(Tinta(10, 25));
	EXPECT_TRUE(Tinta(25, 25 + Ancho1 - 5));
	EXPECT_FALSE(Tinta(25 + Ancho1 - 3, 25 + Ancho1));
	EXPECT_TRUE(Tinta(25 + Ancho1, 25 + Ancho1 + 10));
}

TEST(IndicadorPintura, LeyendaDelPanelConElValorBajoElRaton)
{
	FGraficoCorto G;
	FPanel P(G, ETipoIndicador::RSI, {Linea(14, Azul)});
	P.Ind->Puntos = FPanel::Serie(G, {35, 40, 62, 50, 45, 38, 55, 60, 41, 50});
	const auto Leyenda = [&](int32 Barra)
	{
		P.Motor.BarraRaton = Barra;
		FLienzo L(400, 120);
		P.Pinta(L);
		std::vector<uint32> Zona;
		for (int32 Y = 2; Y < 14; ++Y)
		{
			for (int32 X = 30; X < 130; ++X)
			{
				Zona.push_back(L.En(X, Y).ToPackedARGB());
			}
		}
		return Zona;
	};
	// Pixels of the caption's ink, the pane's text colour.
	const auto Tinta = [&](const std::vector<uint32>& Zona)
	{ return std::count_if(Zona.begin(), Zona.end(), [&](uint32 C) { return Cerca(FColor(C), P.Motor.ColorTexto, 60); }); };
	const std::vector<uint32> Ultimo = Leyenda(-1);
	EXPECT_GT(Tinta(Ultimo), 20);
	// Over bar 0 the caption still shows the last value; over bar 2 its own.
	EXPECT_EQ(Leyenda(0), Ultimo);
	EXPECT_NE(Leyenda(2), Ultimo);
	// Without an owning widget the pane has no caption.
	P.Motor.Lienzo = nullptr;
	EXPECT_EQ(Tinta(Leyenda(-1)), 0);
}

TEST(IndicadorPintura, OsciladoresSobreSerieConstantePintanEscalaFinita)
{
	struct FCaso
	{
		int32 Tipo;
		std::vector<FLineaIndicador> Lineas;
	};
	const FCaso Casos[] = {
	    {ETipoIndicador::MOM, {Linea(5, Azul), Linea(5, Azul)}},
	    {ETipoIndicador::ATR, {Linea(5, Azul)}},
	    {ETipoIndicador::ACD, {Linea(5, Azul)}},
	    {ETipoIndicador::ElderRay, {Linea(5, Azul), Linea(5, Azul), Linea(5, Azul)}},
	    {ETipoIndicador::MACD, {Linea(3, Azul), Linea(6, Azul), Linea(3, Azul), Linea(0, Azul)}},
	    {ETipoIndicador::TRIX, {Linea(3, Azul), Linea(3, Azul)}},
	    {ETipoIndicador::AO, {}},
	    {ETipoIndicador::IVN, {Linea(5, Azul), Linea(5, Azul), Linea(5, Azul)}},
	    {ETipoIndicador::RSI, {Linea(5, Azul)}},
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(Caso.Tipo);
		FGrafico G(400, 200);
		G.Diarias(std::vector<std::pair<float, float>>(40, {5.0f, 5.0f}));
		FPanel P(G, Caso.Tipo, Caso.Lineas);
		FLienzo L(400, 120);
		P.Pinta(L);
		if (P.Ind->Puntos.IsEmpty())
		{
			continue;
		}
		// The scale opens around the flat value and every drawn point lies inside the pane.
		EXPECT_GT(P.Motor.PrecioArriba, P.Motor.PrecioAbajo);
		EXPECT_TRUE(std::isfinite(P.Motor.PrecioArriba) && std::isfinite(P.Motor.PrecioAbajo));
		int32 Pintados = 0;
		for (const FBarraGrafico& Punto : P.Ind->Puntos)
		{
			if (Punto.PixelX != -1)
			{
				++Pintados;
				EXPECT_GE(Punto.Datos6[1], 0.0f);
				EXPECT_LE(Punto.Datos6[1], P.Motor.AltoTotal);
			}
		}
		// The histogram kind records no points.
		EXPECT_EQ(Pintados > 0, Caso.Tipo != ETipoIndicador::AO);
	}
}

TEST(IndicadorPintura, EscalaYPrimerNivelDeCadaPanel)
{
	struct FCaso
	{
		int32 Tipo;
		std::vector<float> A; // Puntos
		std::vector<float> B; // Puntos2 (or, for ADX, Puntos3 and Puntos4)
		float Arriba;
		float Abajo;
		float Nivel1;
		bool bColorLinea0;     // level labels in line 0's colour instead of the falling colour
		bool bSegundo = false; // the level probed is the second, labelled in the rising colour
	};
	const FCaso Casos[] = {
	    {ETipoIndicador::ACD, {2, 3, 6, 4}, {}, 6.8f, 1.2f, 6.0f, true}, // 0.2 of the middle, 4, on both sides
	    {ETipoIndicador::ATR, {2, 3, 6, 4}, {}, 6.8f, 1.2f, 6.0f, true},
	    {ETipoIndicador::ADX, {10, 30, 20}, {5, 40, 12}, 50.0f, 0.0f, 40.0f, false, true}, // top 10 over: level 60 is off the pane
	    {ETipoIndicador::AO, {-1, 3, 2}, {}, 3.4f, -1.4f, 3.0f, false},
	    {ETipoIndicador::AROON, {20, 80, 60}, {10, 90, 40}, 110.0f, -10.0f, 70.0f, false}, // its fixed 100 and 0
	    {ETipoIndicador::CCI, {-150, 120, 30}, {}, 150.0f, -180.0f, 100.0f, false},
	    {ETipoIndicador::ElderRay, {-2, 1, 0}, {-1, 3, 2}, 3.2f, -2.2f, 3.0f, false},
	    {ETipoIndicador::IVN, {100, 110, 104}, {95, 105, 99}, 110.75f, 94.25f, 110.0f, false}, // 0.05 of the span
	    {ETipoIndicador::IVP, {100, 110, 104}, {95, 105, 99}, 110.75f, 94.25f, 110.0f, false},
	    {ETipoIndicador::MACD, {-1, 2, 1}, {0, 1, 0.5f}, 2.2f, -1.2f, 2.0f, false},
	    {ETipoIndicador::MFI, {20, 80, 50}, {}, 90.0f, 10.0f, 80.0f, false},
	    {ETipoIndicador::RSI, {20, 80, 50}, {}, 90.0f, 10.0f, 70.0f, false},
	    {ETipoIndicador::STO, {20, 80, 50}, {30, 60, 40}, 90.0f, 10.0f, 80.0f, false},
	    {ETipoIndicador::MOM, {-4, 6, 1}, {-3, 5, 0}, 6.8f, -4.8f, 6.0f, false}, // 0.8 of the middle, 1
	    {ETipoIndicador::TRIX, {-1, 2, 1}, {0, 1, 0.5f}, 2.2f, -1.2f, 2.0f, false},
	    {ETipoIndicador::WilliansR, {-90, -10, -50}, {}, 0.0f, -100.0f, -20.0f, false}, // always 0 to -100
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(Caso.Tipo);
		FGraficoCorto G;
		FPanel P(G, Caso.Tipo, {Linea(14, Azul), Linea(14, Azul), Linea(14, Azul), Linea(0, Azul)});
		const auto Serie = [&](const std::vector<float>& V)
		{
			TArray<FBarraGrafico> S;
			for (size_t K = 0; K < V.size(); ++K)
			{
				FBarraGrafico B;
				B.Fecha = G.Motor.Barras[static_cast<int32>(K)].Fecha;
				B.PosicionX = G.Motor.Barras[static_cast<int32>(K)].PosicionX;
				B.Cierre = V[K];
				S.Add(B);
			}
			return S;
		};
		P.Ind->Puntos = Serie(Caso.A);
		P.Ind->Puntos2 = Serie(Caso.B);
		if (FIndicadorADX* Adx = dynamic_cast<FIndicadorADX*>(P.Ind))
		{
			Adx->Puntos3 = Serie(Caso.B);
			Adx->Puntos4 = Serie({4, 8, 6});
			P.Ind->Puntos2.Reset();
		}
		FLienzo L(400, 120);
		P.Pinta(L);
		EXPECT_NEAR(P.Motor.PrecioArriba, Caso.Arriba, 1e-3f);
		EXPECT_NEAR(P.Motor.PrecioAbajo, Caso.Abajo, 1e-3f);
		// The first level's label stands in the scale column at its value, in its colour.
		const FColor Tinta = Caso.bColorLinea0 ? FColor(Azul) : (Caso.bSegundo ? P.Motor.ColorVerde : P.Motor.ColorRojo);
		const int32 Y = static_cast<int32>(P.Y(Caso.Nivel1));
		int32 Puntos = 0;
		for (int32 Fila = Y - 7; Fila <= Y + 7; ++Fila)
		{
			for (int32 X = static_cast<int32>(P.Motor.Ancho) + 3; X < L.W; ++X)
			{
				Puntos += Cerca(L.En(X, Fila), Tinta, 70);
			}
		}
		EXPECT_GT(Puntos, 5) << "no label of level " << Caso.Nivel1;
	}
}
