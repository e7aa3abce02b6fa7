#include "PinturaTestSupport.h"
#include "Session/ZendavoGameInstance.h"

using namespace PruebaPintura;

namespace
{
	// Rising, falling and flat bars: bar 3 and bar 4 close at the same price (a flat line
	// segment), bar 5 falls below the first close.
	const std::vector<std::pair<float, float>> Velas = {
	    {10.0f, 11.0f}, {11.0f, 13.0f}, {13.0f, 12.0f}, {12.0f, 14.0f}, {14.5f, 14.0f}, {14.0f, 9.0f}, {9.0f, 12.0f}, {12.0f, 12.5f}};

	const FColor Blanco(255, 255, 255);
}

TEST(GraficoPintura, CadaTipoDeGraficoPintaSuSerie)
{
	struct FCaso
	{
		int32 Tipo;
		int32 SinVelas;
		int32 Barra;
		// Where to probe: the close of the bar, the middle of its body, or just above the bottom.
		enum
		{
			Cierre,
			Cuerpo,
			Fondo
		} Sonda;
		std::function<FColor(const FGraficoMotor&, const FBarraGrafico&)> Esperado;
	};
	const FColor Verde = FGraficoMotor().ColorVerde;
	const FColor Rojo = FGraficoMotor().ColorRojo;
	const FCaso Casos[] = {
	    {0, 0, 4, FCaso::Cierre, [](const FGraficoMotor& M, const FBarraGrafico&) { return M.ColorLinea; }},
	    // Against the reference (the first close, 11): above it green, below it red.
	    {3, 0, 4, FCaso::Cierre, [Verde](const FGraficoMotor&, const FBarraGrafico&) { return Verde; }},
	    {2, 0, 3, FCaso::Cuerpo, [Verde](const FGraficoMotor&, const FBarraGrafico&) { return Verde; }},
	    {2, 0, 5, FCaso::Cuerpo, [Rojo](const FGraficoMotor&, const FBarraGrafico&) { return Rojo; }},
	    {5, 0, 5, FCaso::Cuerpo,
	        [Verde, Rojo](const FGraficoMotor&, const FBarraGrafico& B) { return B.HACierre >= B.HAApertura ? Verde : Rojo; }},
	    // Area: the last price is above the reference, so the light rising fill.
	    {4, 0, 4, FCaso::Fondo,
	        [](const FGraficoMotor& M, const FBarraGrafico&) { return Sobre(M.ColorFondo, FLinearColor(0.0f, 0.75f, 0.0f, 0.45f)); }},
	    // No series for an unknown type, nor candles while they are switched off.
	    {1, 0, 4, FCaso::Cierre, [](const FGraficoMotor& M, const FBarraGrafico&) { return M.ColorFondo; }},
	    {2, 1, 3, FCaso::Cuerpo, [](const FGraficoMotor& M, const FBarraGrafico&) { return M.ColorFondo; }},
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << "type " << Caso.Tipo << " SinVelas " << Caso.SinVelas);
		FGrafico G(300, 200);
		G.Motor.TipoGrafico = Caso.Tipo;
		G.Motor.SinVelas = Caso.SinVelas;
		G.Diarias(Velas);
		FLienzo L(300, 200);
		G.Pinta(L);
		const FBarraGrafico& B = G.Motor.Barras[Caso.Barra];
		int32 X = static_cast<int32>(std::floor((B.PosicionX + G.Motor.PosicionPrimeraBarra) * G.D.PixelesPorUnidad));
		int32 Y = G.Y(B.Cierre);
		if (Caso.Sonda == FCaso::Cierre)
		{
			// Halfway along the flat segment from the bar before, where the line is one pixel exact.
			const FBarraGrafico& Antes = G.Motor.Barras[Caso.Barra - 1];
			X = (X + static_cast<int32>(std::floor((Antes.PosicionX + G.Motor.PosicionPrimeraBarra) * G.D.PixelesPorUnidad))) / 2;
		}
		else if (Caso.Sonda == FCaso::Cuerpo)
		{
			const bool bHA = Caso.Tipo == 5;
			Y = (G.Y(bHA ? B.HAApertura : B.Apertura) + G.Y(bHA ? B.HACierre : B.Cierre)) / 2;
		}
		else if (Caso.Sonda == FCaso::Fondo)
		{
			Y = G.Motor.MargenSuperior + static_cast<int32>(G.Motor.Alto) - 3;
		}
		FColor Esperado = Caso.Esperado(G.Motor, B);
		if (Caso.Sonda == FCaso::Cierre)
		{
			// The line stands at the close's exact y, which may fall between two rows.
			const auto [Fila, Parte] = FilaDeLinea(G.Motor.PrecioAY(B.Cierre));
			Y = Fila;
			Esperado = Cubre(G.Motor.ColorFondo, Esperado, Parte);
		}
		EXPECT_TRUE(Cerca(L.En(X, Y), Esperado)) << "at " << X << "," << Y;
		if (Caso.Tipo == 0 || Caso.Tipo == 4)
		{
			// The painted place is left in the bar for the pointer code.
			EXPECT_EQ(B.PixelX, static_cast<int32>((B.PosicionX + G.Motor.PosicionPrimeraBarra) * G.D.PixelesPorUnidad));
			EXPECT_EQ(static_cast<int32>(B.Datos6[1]), G.Y(B.Cierre));
		}
	}
	// The two-colour line: bars 2 and 3 close at 9, below the first close, so that flat segment is red.
	FGrafico G(300, 200);
	G.Motor.TipoGrafico = 3;
	G.Diarias({{10.0f, 11.0f}, {11.0f, 13.0f}, {13.0f, 9.0f}, {9.0f, 9.0f}, {9.0f, 12.0f}});
	FLienzo L(300, 200);
	G.Pinta(L);
	EXPECT_FLOAT_EQ(G.Motor.PrecioReferencia, 11.0f);
	const auto [Fila, Parte] = FilaDeLinea(G.Motor.PrecioAY(9.0f));
	EXPECT_TRUE(Cerca(L.En((G.Motor.Barras[2].PixelX + G.Motor.Barras[3].PixelX) / 2, Fila), Cubre(G.Motor.ColorFondo, Rojo, Parte)));
}

TEST(GraficoPintura, VolumenSinBarraParaLaPrimeraYColoreadoPorElCierre)
{
	FGrafico G(300, 200);
	G.Motor.TipoGrafico = 1;
	G.Motor.CheckTiempo = 1;
	G.Diarias(Velas, 5000);
	G.D.VolumenMaximo = 0; // the first bar with a volume raises it and stands at the full 15%
	FLienzo L(300, 200);
	G.Pinta(L);
	ASSERT_EQ(G.Motor.PrimeraBarraVisible, 0);
	const int32 Fondo = G.Motor.MargenSuperior + static_cast<int32>(G.Motor.Alto) - 2;
	const int32 Alto15 = static_cast<int32>(G.Motor.Alto * 0.15f);
	const auto X = [&](int32 I)
	{ return static_cast<int32>((G.Motor.Barras[I].PosicionX + G.Motor.PosicionPrimeraBarra) * G.D.PixelesPorUnidad); };
	struct FCaso
	{
		int32 Barra;
		FColor Esperado;
	};
	const FCaso Casos[] = {
	    {0, G.Motor.ColorFondo},                                  // none for bar 0
	    {1, Sobre(G.Motor.ColorFondo, G.Motor.ColorVolumenSube)}, // close above the one before
	    {2, Sobre(G.Motor.ColorFondo, G.Motor.ColorVolumenBaja)}, // below
	    {4, Sobre(G.Motor.ColorFondo, G.Motor.ColorVolumenSube)}, // equal counts as rising
	};
	for (const FCaso& Caso : Casos)
	{
		EXPECT_TRUE(Cerca(L.En(X(Caso.Barra) - 1, Fondo), Caso.Esperado)) << "bar " << Caso.Barra;
	}
	EXPECT_EQ(G.D.VolumenMaximo, 5000);
	// Every bar has the same volume: all of them reach 15% of the pane, not more.
	EXPECT_TRUE(Cerca(L.En(X(1) - 1, Fondo + 2 - Alto15 + 1), Sobre(G.Motor.ColorFondo, G.Motor.ColorVolumenSube)));
	EXPECT_TRUE(Cerca(L.En(X(1) - 1, Fondo + 2 - Alto15 - 2), G.Motor.ColorFondo));
}

TEST(GraficoPintura, MejoresPreciosDeCompraYVentaSoloIntradiaTipo101)
{
	struct FCaso
	{
		const TCHAR* Tipo;
		int32 Historico;
		int64 VolumenCompra;
		int64 VolumenVenta;
		bool bBarras;
	};
	const FCaso Casos[] = {
	    {TEXT("101"), 0, 3000, 1000, true},
	    {TEXT("501"), 0, 3000, 1000, false},
	    // An empty book: no length to share, the texts still painted.
	    {TEXT("101"), 0, 0, 0, false},
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << U8(Caso.Tipo) << " " << Caso.VolumenCompra);
		FGrafico G(600, 300);
		G.Motor.TipoGrafico = 1;
		G.Motor.MostrarPosiciones = 1;
		G.D.TipoValor = Caso.Tipo;
		G.Intradia({10.0f, 10.2f, 10.4f, 10.1f, 9.8f, 10.0f});
		G.D.Venta = 10.3f;
		G.D.Compra = 9.9f;
		G.D.VentaVolumen = Caso.VolumenVenta;
		G.D.CompraVolumen = Caso.VolumenCompra;
		FLienzo L(600, 300);
		G.Pinta(L);
		// The ask lies above the last price (green), the bid below it (red): each bar runs from the
		// pane's right edge leftwards, its share of 10% of the width long. Probed below the digits
		// of the price texts drawn over them.
		const FColor Venta = Sobre(Blanco, FColor::FromHex(TEXT("00ff0055")));
		const FColor Compra = Sobre(Blanco, FColor::FromHex(TEXT("ff000055")));
		const float Q = G.Motor.Ancho * 0.1f / 4000.0f;
		const auto Barra = [&](float Y, float Volumen, const FColor& C)
		{
			const int32 Fila = static_cast<int32>(Y) + 7;
			const int32 Largo = static_cast<int32>(std::floor(Volumen * Q));
			const int32 Inicio = static_cast<int32>(G.Motor.Ancho) - Largo + 2;
			return Cerca(L.En(Inicio + 1, Fila), C) && Cerca(L.En(Inicio - 2, Fila), Blanco);
		};
		const float YV = G.Motor.PrecioAY(10.3f);
		const float YC = std::max(YV + 12.0f, G.Motor.PrecioAY(9.9f));
		EXPECT_EQ(Barra(YV, 1000.0f, Venta), Caso.bBarras);
		EXPECT_EQ(Barra(YC, 3000.0f, Compra), Caso.bBarras);
		if (!Caso.bBarras)
		{
			EXPECT_TRUE(Cerca(L.En(static_cast<int32>(G.Motor.Ancho) - 1, static_cast<int32>(YC) + 7), Blanco));
		}
	}
}

TEST(GraficoPintura, ClasesDeNivelDePrecio)
{
	struct FCaso
	{
		int32 Clase;
		int32 Pasada;
		// Probe x from the pane's left edge (negative: from the scale column's left edge).
		int32 X;
		bool bColorPropio; // the level's colour, else ColorMarco or the background
		bool bPintado;
	};
	const FCaso Casos[] = {
	    {1, 1, 150, false, true},  // grid line in the grid pass
	    {1, 0, 150, false, false}, // no line in the label pass
	    {8, 0, 150, true, true},   // reference level across the pane
	    {11, 0, 150, true, true},  // the "Ayer" level draws like one
	    {6, 0, 150, true, true},   // best book price across the pane
	    {5, 0, 2, true, true},     // pivot dashes: 5 on ...
	    {5, 0, 7, true, false},    // ... 5 off
	    {7, 0, 61, true, true},    // dots: 3 on ...
	    {7, 0, 64, true, false},   // ... 3 off
	    {12, 0, 61, true, true},   // last price dots
	};
	const uint32 Color = 0xff2060c0u;
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << "clase " << Caso.Clase << " pasada " << Caso.Pasada << " x " << Caso.X);
		FGrafico G(300, 200);
		G.Diarias(Velas);
		FLienzo L(300, 200);
		float Y = 0.0f;
		L.Pinta(G.Motor.ColorFondo,
		    [&](UCanvas* C)
		    {
			    G.Motor.Canvas = C;
			    Y = G.Motor.PintaLineaPrecio(12.0f, Caso.Clase, Color, TEXT("R2"), Caso.Pasada);
		    });
		EXPECT_FLOAT_EQ(Y, G.Motor.PrecioAY(12.0f));
		const FColor Visto = L.En(Caso.X, static_cast<int32>(Y));
		const FColor Esperado = Caso.bPintado ? (Caso.bColorPropio ? FColor(Color) : G.Motor.ColorMarco) : G.Motor.ColorFondo;
		EXPECT_TRUE(Cerca(Visto, Esperado));
	}
	// The last price has its blue box in the scale column.
	FGrafico G(300, 200);
	G.Diarias(Velas);
	FLienzo L(300, 200);
	float Y = 0.0f;
	L.Pinta(G.Motor.ColorFondo,
	    [&](UCanvas* C)
	    {
		    G.Motor.Canvas = C;
		    Y = G.Motor.PintaLineaPrecio(12.0f, 12, Color, FString(), 0);
	    });
	EXPECT_TRUE(Cerca(L.En(static_cast<int32>(G.Motor.Ancho) + 6, static_cast<int32>(Y) - 6), FColor(0xff0000ffu)));
	// A level above the scale is left out, and a pane of no height has no level at all.
	L.Pinta(G.Motor.ColorFondo,
	    [&](UCanvas* C)
	    {
		    G.Motor.Canvas = C;
		    G.Motor.PintaLineaPrecio(G.Motor.PrecioArriba + 5.0f, 8, Color, FString(), 0);
	    });
	for (int32 Fila = 0; Fila < L.H; ++Fila)
	{
		ASSERT_TRUE(Cerca(L.En(150, Fila), G.Motor.ColorFondo)) << Fila;
	}
	G.Motor.Alto = 0.0f;
	EXPECT_EQ(G.Motor.PintaLineaPrecio(12.0f, 8, Color, FString(), 0), 0.0f);
}

namespace
{
	// The marks inside the pane, and that each is drawn where the data says: a grid line at its x.
	std::vector<std::pair<std::string, int32>> MarcasVisibles(const FGrafico& G, const FLienzo& L)
	{
		std::vector<std::pair<std::string, int32>> Vistas;
		for (const FPiezaGrafico3D& Marca : G.D.Piezas)
		{
			EXPECT_TRUE(std::isfinite(Marca.X1));
			const float X = Marca.X1 + G.D.DesplazamientoX;
			if (X > 10.0f && X < G.Motor.Ancho)
			{
				Vistas.emplace_back(U8(Marca.Etiqueta), Marca.Tipo);
				const FColor Linea = Marca.Tipo == 1 ? G.Motor.ColorMarco2 : G.Motor.ColorMarco;
				EXPECT_TRUE(Cerca(
				    L.En(static_cast<int32>(X), G.Motor.MargenSuperior + 5), Cubre(G.Motor.ColorFondo, Linea, 1.0 - (X - std::floor(X)))))
				    << U8(Marca.Etiqueta);
			}
		}
		return Vistas;
	}
}

TEST(GraficoPintura, EjeHistoricoMarcaAniosMesesYDias)
{
	struct FCaso
	{
		float PixelesPorDia;
		std::vector<std::pair<std::string, int32>> Marcas;
	};
	// 20 pixels a day: the month mark is major and days are labelled more than 80 pixels apart.
	// 1 pixel a day: a month label about every fourth month and the year, major, at its change.
	const FCaso Casos[] = {
	    {20.0f, {{"Jun", 1}, {"7", 0}, {"13", 0}, {"19", 0}}},
	    {1.0f, {{"Jun", 0}, {"Oct", 0}, {"2025", 1}, {"May", 0}, {"Sep", 0}}},
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(Caso.PixelesPorDia);
		FGrafico G(400, 200);
		G.Motor.TipoGrafico = 0;
		G.Motor.SeparacionEtiquetas = 80;
		const int32 Dias = static_cast<int32>(G.Motor.Ancho / Caso.PixelesPorDia);
		G.D.Diarias.Add(Barra(Fecha(2024, 5, 31), 10.0f));
		G.D.HistoricoCargado = 1;
		G.D.Historico = 1;
		G.D.FechaInicio = Fecha(2024, 5, 31, 9);
		G.D.FechaFin = G.Motor.SumaDias(G.D.FechaInicio, Dias);
		for (FDateTime Dia = Fecha(2024, 6, 3); Dia < G.D.FechaFin; Dia = G.Motor.DiaHabilSiguiente(Dia + FTimespan::FromDays(1)))
		{
			G.D.Diarias.Add(Barra(Dia, 10.0f));
		}
		G.Motor.Recalcula(0);
		ASSERT_NEAR(G.Motor.PixelesPorUnidad, Caso.PixelesPorDia, 0.5f);
		FLienzo L(400, 200);
		G.Pinta(L);
		std::vector<std::pair<std::string, int32>> Vistas = MarcasVisibles(G, L);
		Vistas.resize(std::min(Vistas.size(), Caso.Marcas.size()));
		EXPECT_EQ(Vistas, Caso.Marcas);
		// A repaint reuses the marks.
		const int32 Antes = G.D.Piezas.Num();
		G.Pinta(L);
		EXPECT_EQ(G.D.Piezas.Num(), Antes);
	}
}

TEST(GraficoPintura, EjeIntradiaPasosDeHoraYMarcasDeDia)
{
	struct FCaso
	{
		FDateTime Desde;
		int32 Minutos; // from 09:00 of 10 June
		std::vector<std::pair<std::string, int32>> Marcas;
	};
	const FCaso Casos[] = {
	    // 290 pixels over 150 minutes, labels 80 apart: the hourly step.
	    {Fecha(2024, 6, 10, 9), 150, {{"10:00", 0}, {"11:00", 0}}},
	    // From Friday: 4-hour steps; Monday's day mark, major, at the end of Friday's session, takes
	    // the place of the 17:00 label too close to it.
	    {Fecha(2024, 6, 7, 9), 150, {{"13:00", 0}, {"10", 1}}},
	    // A range under a minute still paints, with no time-of-day step.
	    {Fecha(2024, 6, 10, 9), 0, {}},
	};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << PruebaGrafico::Texto(Caso.Desde) << " " << Caso.Minutos);
		FGrafico G(344, 200);
		G.Motor.TipoGrafico = 0;
		G.Motor.SeparacionEtiquetas = 80;
		G.Intradia({10.0f, 10.1f, 10.2f, 10.1f}, Caso.Minutos);
		G.D.FechaInicio = Caso.Desde;
		G.Motor.Recalcula(0);
		FLienzo L(344, 200);
		G.Pinta(L);
		std::vector<std::pair<std::string, int32>> Vistas = MarcasVisibles(G, L);
		Vistas.resize(std::min(Vistas.size(), Caso.Marcas.size()));
		EXPECT_EQ(Vistas, Caso.Marcas);
	}
}

TEST(GraficoPintura, PosicionesYAlarmasDelValorEnSusPrecios)
{
	TObjectPtr<UZendavoGameInstance> Juego = NewObject<UZendavoGameInstance>();
	const auto Posicion = [](const TCHAR* Isin, int32 Titulos, float Precio)
	{
		FDatosCartera P;
		P.ISIN = Isin;
		P.Titulos = Titulos;
		P.PrecioCompra = Precio;
		P.Comisiones = 10.0f;
		return P;
	};
	const auto Alarma = [](const TCHAR* Isin, int32 Tipo, float Precio)
	{
		FDatosAlarma A;
		A.ISIN = Isin;
		A.Tipo = Tipo;
		A.Precio = Precio;
		return A;
	};
	Juego->Posiciones.Add(Posicion(TEXT("es0113900j37"), 100, 11.0f)); // another case: the same value
	Juego->Posiciones.Add(Posicion(TEXT("ES0113860A34"), 100, 13.0f)); // another value
	Juego->Posiciones.Add(Posicion(TEXT("ES0113900J37"), 10, 12.5f));  // bought at the last price
	Juego->Alarmas.Add(Alarma(TEXT("ES0113900J37"), 0, 14.0f));
	Juego->Alarmas.Add(Alarma(TEXT("ES0113900J37"), 1, 10.0f));
	Juego->Alarmas.Add(Alarma(TEXT("ES0113900J37"), 2, 13.5f)); // a volume alarm: not a price level

	FGrafico G(300, 200);
	G.Motor.TipoGrafico = 1;
	G.Motor.Juego = Juego.Get();
	G.Motor.MostrarCarteras = 1;
	G.Motor.MostrarAlarmas = 1;
	G.Diarias(Velas);
	ASSERT_FLOAT_EQ(G.D.Ultimo, 12.5f);
	FLienzo L(300, 200);
	G.Pinta(L);

	struct FCaso
	{
		float Precio;
		const TCHAR* Color; // null: nothing painted there
	};
	const FCaso Casos[] = {
	    {11.0f, TEXT("10aa1077")}, // the position bought below the last price: in profit
	    {12.5f, TEXT("2080f088")}, // bought at the last price
	    {14.0f, TEXT("f0101077")}, // the alarm above the price
	    {10.0f, TEXT("10aa1077")}, // the alarm below it
	    {13.0f, nullptr},          // the other value's position
	    {13.5f, nullptr},          // the volume alarm
	};
	for (const FCaso& Caso : Casos)
	{
		// The level's line, where its row is covered most.
		const auto [Fila, Parte] = FilaDeLinea(G.Motor.PrecioAY(Caso.Precio));
		EXPECT_TRUE(Cerca(L.En(200, Fila), Caso.Color ? Cubre(Blanco, FColor::FromHex(Caso.Color), Parte) : Blanco)) << Caso.Precio;
	}
	// The amounts of the matching positions follow the last price.
	const FDatosCartera& P = Juego->Posiciones[0];
	EXPECT_EQ(P.Euros, 1250);
	EXPECT_FLOAT_EQ(P.EurosAyer, 100.0f * G.D.Anterior);
	EXPECT_FLOAT_EQ(P.Plusvalias, 1250.0f - 1110.0f);
	EXPECT_NEAR(P.Rentabilidad, 1250.0f * 100.0f / 1110.0f - 100.0f, 1e-3f);
	EXPECT_EQ(Juego->Posiciones[1].Euros, 0);

	// Without a game instance nothing of the kind is painted.
	G.Motor.Juego = nullptr;
	G.Pinta(L);
	EXPECT_TRUE(Cerca(L.En(200, FilaDeLinea(G.Motor.PrecioAY(11.0f)).first), Blanco));
}

TEST(GraficoPintura, EntradasDegeneradasPintanSinCoordenadasRotas)
{
	struct FCaso
	{
		const char* Nombre;
		std::function<void(FGrafico&)> Prepara;
		bool bEnPanel = true;
	};
	const FCaso Casos[] = {
	    {"all prices equal",
	        [](FGrafico& G) {
		        G.Diarias({{5.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 5.0f}});
	        }},
	    {"one bar",
	        [](FGrafico& G) {
		        G.Diarias({{5.0f, 6.0f}});
	        }},
	    {"intraday under a minute",
	        [](FGrafico& G) {
		        G.Intradia({10.0f, 10.0f}, 0);
	        }},
	    {"empty book",
	        [](FGrafico& G)
	        {
		        G.D.TipoValor = TEXT("101");
		        G.Motor.MostrarPosiciones = 1;
		        G.Intradia({10.0f, 10.1f, 10.2f});
		        G.D.Compra = G.D.Venta = 0.0f;
	        }},
	    {"zero scale",
	        [](FGrafico& G)
	        {
		        G.Diarias({{5.0f, 6.0f}, {6.0f, 5.0f}});
		        G.Motor.PrecioArriba = G.Motor.PrecioAbajo = 0.0f;
		        G.Motor.MaximoVisible = G.Motor.MinimoVisible = 0.0f;
	        },
	        false},
	};
	for (const int32 Tipo : {0, 2, 4, 5})
	{
		for (const FCaso& Caso : Casos)
		{
			SCOPED_TRACE(testing::Message() << Caso.Nombre << ", type " << Tipo);
			FGrafico G(300, 200);
			G.Motor.TipoGrafico = Tipo;
			G.Motor.CheckTiempo = 1;
			G.Motor.MostrarUltimo = G.Motor.MostrarPrimer = G.Motor.VerPivotsPoint = G.Motor.MostrarSoportes = 1;
			Caso.Prepara(G);
			FLienzo L(300, 200);
			G.Pinta(L);
			EXPECT_TRUE(std::isfinite(G.Motor.PrecioArriba) && std::isfinite(G.Motor.PrecioAbajo));
			EXPECT_TRUE(std::isfinite(G.Motor.PosicionAuxY));
			// The series stands inside the pane: its last painted point is neither lost above
			// the top edge nor below the bottom one.
			if (Caso.bEnPanel && !G.Motor.Barras.IsEmpty() && G.Motor.Barras.Last().PixelX != -1)
			{
				const float Y = G.Motor.Barras.Last().Datos6[1];
				EXPECT_GT(Y, G.Motor.MargenSuperior);
				EXPECT_LT(Y, G.Motor.MargenSuperior + G.Motor.Alto);
			}
		}
	}
}

TEST(GraficoPintura, MuchasBarrasPorColumnaPintanLoQueBarraABarra)
{
	struct FTipo
	{
		int32 Tipo;
		const char* Nombre;
	};
	struct FVista
	{
		int32 Barras, Ancho, Alto;
		std::vector<FTipo> Tipos;
	};
	// Ten bars a pixel column, and thirty thousand bars in a wide pane: every kind of chart.
	const FVista Vistas[] = {
	    {4000, 420, 260, {{2, "velas"}, {0, "linea"}, {3, "dos-colores"}, {4, "area"}}},
	    {30000, 990, 520, {{2, "velas"}, {0, "linea"}, {3, "dos-colores"}, {4, "area"}, {5, "heikin-ashi"}}},
	};
	for (const FVista& V : Vistas)
	{
		for (const FTipo& Caso : V.Tipos)
		{
			SCOPED_TRACE(testing::Message() << V.Barras << " bars, " << Caso.Nombre);
			float PrecioPico = 0.0f;
			// Bar by bar: every bar and every point drawn on its own; else the canvas batches the lines
			// and the painters go a pixel column at a time.
			const auto Pinta = [&](bool bAgrupa, FLienzo& L, int32& XPico, int32& YPico)
			{
				FGrafico G(V.Ancho, V.Alto);
				G.Motor.TipoGrafico = Caso.Tipo;
				G.Motor.CheckTiempo = 1;
				G.Motor.AgruparTrazos = bAgrupa;
				G.Motor.PintarPorColumnas = bAgrupa;
				SerieAleatoria(G.D, V.Barras);
				float Maximo = 0.0f;
				for (const FBarraGrafico& B : G.D.Diarias)
				{
					Maximo = std::max(Maximo, B.Maximo);
				}
				// One bar among the many of its column reaches far above the rest.
				FBarraGrafico& Pico = G.D.Diarias[V.Barras * 5 / 8];
				Pico.Cierre = Pico.Maximo = PrecioPico = Maximo * 1.3f;
				G.D.FechaInicio = G.D.Diarias[0].Fecha;
				G.D.FechaFin = G.D.Diarias.Last().Fecha + FTimespan::FromDays(5);
				G.Motor.Recalcula(0);
				if (Caso.Tipo == 2 || V.Barras > 4000)
				{
					Indicador(G.Motor, ETipoIndicador::EMA, {Linea(20, 0xff2580e0u)});
					FGraficoIndicador* B =
					    Indicador(G.Motor, ETipoIndicador::BOLL, {Linea(20, 0xff000000u), Linea(2, 0xffe08000u), Linea(-2, 0xffe08000u)});
					B->Lineas[0].Rellenar = true;
					G.Motor.Recalcula(0);
				}
				ASSERT_GT(G.Motor.Barras.Num(), 6 * static_cast<int32>(G.Motor.Ancho)) << "several bars in every pixel column";
				G.Pinta(L);
				const FBarraGrafico* B = G.Motor.Barras.FindByPredicate([&](const FBarraGrafico& X) { return X.Maximo == PrecioPico; });
				ASSERT_NE(B, nullptr);
				XPico = B->PixelX;
				YPico = G.Y(Caso.Tipo == 5 ? B->HAMaximo : PrecioPico);
			};
			FLienzo PorBarra(V.Ancho, V.Alto), Agrupado(V.Ancho, V.Alto);
			int32 X = 0, Y = 0, X2 = 0, Y2 = 0;
			Pinta(false, PorBarra, X, Y);
			Pinta(true, Agrupado, X2, Y2);
			ASSERT_EQ(X, X2);
			const std::string Nombre = std::string("muchas-barras-") + std::to_string(V.Barras) + "-" + Caso.Nombre;
			PorBarra.Guarda(Nombre + "-por-barra.png");
			Agrupado.Guarda(Nombre + "-por-columna.png");
			// Only anti-aliased pixels where lines meet or cross may differ, by little on the whole.
			int32 Distintos = 0;
			double Suma = 0.0;
			for (int32 I = 0; I < PorBarra.Pixeles.Num(); ++I)
			{
				const FColor P = PorBarra.Pixeles[I], Q = Agrupado.Pixeles[I];
				Suma += std::abs(P.R - Q.R) + std::abs(P.G - Q.G) + std::abs(P.B - Q.B);
				Distintos += Cerca(P, Q, 40) ? 0 : 1;
			}
			const double Media = Suma / (3.0 * PorBarra.Pixeles.Num());
			EXPECT_LE(Distintos, PorBarra.Pixeles.Num() / 100) << Distintos << " pixels apart";
			EXPECT_LT(Media, 1.0);
			// The spike stands in both, a pixel below its top.
			const auto Pico = [&](const FLienzo& L)
			{
				bool bPintado = false;
				for (int32 DX = -1; DX <= 1; ++DX)
				{
					bPintado |= !Cerca(L.En(X + DX, Y + 1), FGraficoMotor().ColorFondo, 40);
				}
				return bPintado;
			};
			EXPECT_TRUE(Pico(PorBarra));
			EXPECT_TRUE(Pico(Agrupado)) << "at " << X << "," << Y + 1;
		}
	}
}

TEST(GraficoPintura, LasBarrasDeVolumenDeUnaColumnaSeFundenComoUnaAUna)
{
	// Two, ten and forty bars a pixel column, of both colours and many heights, the volume scale
	// rising as higher bars come.
	struct FCaso
	{
		int32 Barras, Ancho;
		uint32 Semilla;
	};
	const FCaso Casos[] = {{500, 300, 5}, {2500, 300, 11}, {10000, 300, 23}};
	for (const FCaso& Caso : Casos)
	{
		SCOPED_TRACE(testing::Message() << Caso.Barras << " bars in " << Caso.Ancho << " px");
		const auto Pinta = [&](bool bPorColumnas, FLienzo& L)
		{
			FGrafico G(Caso.Ancho, 260);
			// No series: the volumes alone.
			G.Motor.TipoGrafico = 1;
			G.Motor.CheckTiempo = 1;
			G.Motor.AgruparTrazos = bPorColumnas;
			G.Motor.PintarPorColumnas = bPorColumnas;
			G.Aleatoria(Caso.Barras, Caso.Semilla);
			G.D.VolumenMaximo = 0;
			G.Pinta(L);
		};
		FLienzo PorBarra(Caso.Ancho, 260), PorColumna(Caso.Ancho, 260);
		Pinta(false, PorBarra);
		Pinta(true, PorColumna);
		int32 Pintados = 0;
		int32 Distintos = 0;
		for (int32 I = 0; I < PorBarra.Pixeles.Num(); ++I)
		{
			Pintados += PorBarra.Pixeles[I] != FGraficoMotor().ColorFondo ? 1 : 0;
			Distintos += Cerca(PorBarra.Pixeles[I], PorColumna.Pixeles[I], 3) ? 0 : 1;
		}
		EXPECT_GT(Pintados, Caso.Ancho * 5) << "the volumes are painted";
		EXPECT_EQ(Distintos, 0) << "pixels more than 3 levels apart";
	}
}
