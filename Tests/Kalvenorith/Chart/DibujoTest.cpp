// The drawn objects' own geometry: what each kind starts with, the segment and handle hit tests,
// and what painting leaves in the record for the pointer code.
#include "Chart/DatosDibujo.h"
#include "PinturaTestSupport.h"

using namespace PruebaPintura;

// The kind number alone decides the name, the extension flags, the fill, the pen and the text
// defaults, while the position and text scale come from the arguments. A text object (12) differs
// from the others in most of these: no fill, no box, pen style 3 and its own placeholder text at
// size 14.
TEST(Dibujo, EachKindStartsWithItsNameAndDefaults)
{
	struct FCaso
	{
		int32 Tipo;
		const char* Nombre;
		bool Extiende;
		bool Rellenar;
		int32 PenWidth;
		int32 PenEstilo;
		const char* Texto;
		int32 TextoSize;
		bool Cuadro;
	};
	const FCaso Casos[] = {
	    {3, "Linea", false, true, 2, 0, "", 10, true},
	    {5, "Soporte", true, true, 2, 0, "", 10, true},
	    {18, "Flecha", false, true, 2, 0, "", 10, true},
	    {8, "Paralela", false, true, 2, 0, "", 10, true},
	    {1, "Rectangulo", false, true, 2, 0, "", 10, true},
	    {12, "Texto", false, false, 1, 3, "Texto", 14, false},
	    {7, "Fibonacci", false, true, 1, 0, "", 10, true},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		FDatosDibujo D;
		// The object starts with both ends on the same point, so X1 equals X2 and Y1 equals Y2
		// until something moves one of them.
		D.Inicializa(C.Tipo, 120.0, 80.0, nullptr, false, 1.5f);
		EXPECT_EQ(U8(D.Nombre), C.Nombre);
		EXPECT_EQ(D.Tipo, C.Tipo);
		EXPECT_EQ(D.X1, 120.0);
		EXPECT_EQ(D.X2, 120.0);
		EXPECT_EQ(D.Y1, 80.0);
		EXPECT_EQ(D.Y2, 80.0);
		EXPECT_EQ(D.EscalaTexto, 1.5f);
		EXPECT_EQ(D.ExtenderLinea1, C.Extiende);
		EXPECT_EQ(D.ExtenderLinea2, C.Extiende);
		EXPECT_EQ(D.Rellenar, C.Rellenar);
		EXPECT_EQ(D.PenWidth, C.PenWidth);
		EXPECT_EQ(D.PenEstilo, C.PenEstilo);
		EXPECT_EQ(U8(D.Texto), C.Texto);
		EXPECT_EQ(D.TextoSize, C.TextoSize);
		EXPECT_EQ(D.CuadroPintar, C.Cuadro);
		// The parallel's offset starts as the negated start coordinate: with the start at (120,
		// 80), a channel (8) takes -120 from x and the other kinds take -80 from y.
		EXPECT_EQ(D.DesplazaPara, C.Tipo == 8 ? -120.0f : -80.0f);
		EXPECT_EQ(D.Agarre, -1);
		EXPECT_EQ(D.ColorLine, 0xff000000u);
	}
}

TEST(Dibujo, TocaSegmentoMeasuresToTheSegmentOrItsNearestEnd)
{
	struct FCaso
	{
		const char* Que;
		FVector2D A, B, P;
		int32 Tolerancia;
		float Escala;
		bool Tactil;
		bool Toca;
	};
	const FCaso Casos[] = {
	    {"on the line", {0, 0}, {100, 0}, {50, 0}, 4, 1.0f, false, true},
	    {"4 px off, tolerance 4", {0, 0}, {100, 0}, {50, 4}, 4, 1.0f, false, true},
	    {"5 px off", {0, 0}, {100, 0}, {50, 5}, 4, 1.0f, false, false},
	    {"diagonal, 4 px off the middle", {0, 0}, {100, 100}, {50 + 2.8, 50 - 2.8}, 4, 1.0f, false, true},
	    {"beyond the end, near it", {0, 0}, {100, 0}, {103, 0}, 4, 1.0f, false, true},
	    {"beyond the end, along the line", {0, 0}, {100, 0}, {110, 0}, 4, 1.0f, false, false},
	    {"before the start, diagonal to it", {0, 0}, {100, 0}, {-3, 3}, 4, 1.0f, false, false},
	    {"scale doubles the reach", {0, 0}, {100, 0}, {50, 8}, 4, 2.0f, false, true},
	    {"scale truncates the reach", {0, 0}, {100, 0}, {50, 6}, 4, 1.6f, false, true},
	    {"scale truncates the reach, past it", {0, 0}, {100, 0}, {50, 7}, 4, 1.6f, false, false},
	    {"touch adds 6 before scaling", {0, 0}, {100, 0}, {50, 10}, 4, 1.0f, true, true},
	    {"touch, past it", {0, 0}, {100, 0}, {50, 11}, 4, 1.0f, true, false},
	    {"zero length is never hit", {40, 40}, {40, 40}, {40, 40}, 4, 1.0f, false, false},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		FDatosDibujo D;
		D.EscalaTexto = C.Escala;
		D.Tactil = C.Tactil;
		// The points go in by address and the call can overwrite an end, so each case works on its
		// own copies and the table stays constant.
		FVector2D A = C.A, B = C.B, P = C.P;
		// The last argument, 1, asks for the ends exactly as given, which keeps the object's
		// extended ends out of the distances measured here.
		EXPECT_EQ(D.TocaSegmento(&A, &B, &P, C.Tolerancia, 1), C.Toca);
	}
}

TEST(Dibujo, TocaSegmentoUsesTheExtendedEndsUnlessExact)
{
	FDatosDibujo D;
	D.EscalaTexto = 1.0f;
	D.ExtenderLinea2 = true;
	D.X2Extendida = 500.0;
	D.Y2Extendida = 0.0;
	// The point lies 200 px past B but on the way to the extended end at x = 500, so it hits only
	// when the extended end is used.
	const FVector2D Lejos(300, 0);
	FVector2D A(0, 0), B(100, 0), P = Lejos;
	EXPECT_TRUE(D.TocaSegmento(&A, &B, &P, 4, 0));
	// The caller's end point now holds the extended one.
	EXPECT_EQ(B, FVector2D(500, 0));
	// A and B are set again because the call above replaced B; without this the exact test would
	// measure to (500, 0) and hit.
	A = FVector2D(0, 0);
	B = FVector2D(100, 0);
	P = Lejos;
	EXPECT_FALSE(D.TocaSegmento(&A, &B, &P, 4, 1));
	EXPECT_EQ(B, FVector2D(100, 0));
}

// A handle hit is strict on the tested edges: a point on the border is outside. At scale 2 without
// touch the box runs from 100 - 20 = 80 across 20 + 40 = 60, to 140. On touch at scale 1 it runs
// from 100 - 30 = 70 across 50, to 120, so it gains reach on the left and loses some on the right.
TEST(Dibujo, HandleBoxesReachFurtherRightAndDownAndGrowOnTouch)
{
	struct FCaso
	{
		const char* Que;
		bool Tactil;
		float Escala;
		FVector2D P;
		bool Toca;
	};
	// The point is (100, 100); the box starts 10 s left and above and is 20 + 20 s wide and high
	// (touch: 15 s + 15 before, 20 + 30 s across).
	const FCaso Casos[] = {
	    {"on the point", false, 1.0f, {100, 100}, true},
	    {"just inside left", false, 1.0f, {90.5, 100}, true},
	    {"on the left edge", false, 1.0f, {90, 100}, false},
	    {"just inside right", false, 1.0f, {129.5, 100}, true},
	    {"on the right edge", false, 1.0f, {130, 100}, false},
	    {"just inside bottom", false, 1.0f, {100, 129.5}, true},
	    {"scale 2, left", false, 2.0f, {80.5, 100}, true},
	    {"scale 2, right", false, 2.0f, {139.5, 100}, true},
	    {"touch, left", true, 1.0f, {70.5, 100}, true},
	    {"touch, past left", true, 1.0f, {70, 100}, false},
	    {"touch, right", true, 1.0f, {119.5, 100}, true},
	    {"touch, past right", true, 1.0f, {120, 100}, false},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		FDatosDibujo D;
		D.Tactil = C.Tactil;
		D.EscalaTexto = C.Escala;
		EXPECT_EQ(D.TocaAsa(C.P, 100.0, 100.0), C.Toca);
	}
	FDatosDibujo D;
	D.EscalaTexto = 1.0f;
	FCajaDibujo Caja{100, 100, 20, 20};
	// This overload takes the box itself and grows it in place, whether or not the point hits. At
	// scale 1 the 20 x 20 box at (100, 100) moves 10 left and up and becomes 40 x 40, so a caller
	// must pass a copy if it still needs the original box.
	D.TocaAsa(FVector2D(0, 0), Caja);
	EXPECT_EQ(Caja.X, 90.0);
	EXPECT_EQ(Caja.Y, 90.0);
	EXPECT_EQ(Caja.W, 40.0);
	EXPECT_EQ(Caja.H, 40.0);
}

namespace
{
	// A chart of two months of daily bars with one object on it.
	struct FConDibujo
	{
		FGrafico G{990, 520};
		FDatosDibujo O;

		// The object is anchored by the dates of bars I1 and I2 and by two prices. Both indexes
		// must be below 40, the number of bars made here.
		FConDibujo(int32 Tipo, int32 I1, float P1, int32 I2, float P2)
		{
			std::vector<std::pair<float, float>> Barras;
			for (int32 I = 0; I < 40; ++I)
			{
				Barras.push_back({10.0f + I * 0.1f, 10.1f + I * 0.1f});
			}
			G.Diarias(Barras);
			// The zero coordinates are only placeholders: painting works out the screen points
			// from the dates and prices set below.
			O.Inicializa(Tipo, 0, 0, nullptr, false, 1.0f);
			O.entryStartFecha = G.Motor.Barras[I1].Fecha;
			O.entryStartY = P1;
			O.endPointFecha = G.Motor.Barras[I2].Fecha;
			O.endPointY = P2;
			// The engine's list holds a pointer to the member O, so this struct must stay where it
			// is and must not be copied.
			G.Motor.Dibujos.Add(&O);
		}
		// O is declared after G and is therefore destroyed first; emptying the list here keeps G
		// from being torn down with a pointer to an object that is gone.
		~FConDibujo() { G.Motor.Dibujos.Reset(); }

		// Works out a bar's screen x independently of the painting code, from its date position,
		// the pixels per unit and the current horizontal shift.
		double X(int32 I) const
		{
			const FGraficoMotor& M = G.Motor;
			return M.Posicion(M.Barras[I].Fecha) * M.Datos->PixelesPorUnidad + M.Datos->DesplazamientoX;
		}
	};
}

TEST(DibujoPintura, PaintingLeavesTheScreenPointsAndTheExtendedEnds)
{
	struct FCaso
	{
		const char* Que;
		int32 Tipo;
		float P1, P2;
		bool Extiende;
	};
	const FCaso Casos[] = {
	    {"a line", 3, 11.0f, 12.5f, false},
	    {"a line extended both ways", 3, 11.0f, 12.5f, true},
	    {"a support is level at its end price", 5, 11.0f, 12.5f, true},
	    {"an arrow", 18, 12.0f, 11.0f, false},
	    {"a channel", 8, 11.0f, 12.0f, false},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		FConDibujo E(C.Tipo, 5, C.P1, 30, C.P2);
		// Set after the constructor, because Inicializa gives each kind its own extension flags
		// and would overwrite these.
		E.O.ExtenderLinea1 = E.O.ExtenderLinea2 = C.Extiende;
		FLienzo L(990, 520);
		E.G.Pinta(L);
		const FGraficoMotor& M = E.G.Motor;
		EXPECT_NEAR(E.O.X1, E.X(5), 1e-3);
		EXPECT_NEAR(E.O.X2, E.X(30), 1e-3);
		// A support takes its end price for both ends, so its slope J below is 0 and its start
		// price has no effect on the picture.
		const float Y1 = M.PrecioAY(C.Tipo == 5 ? C.P2 : C.P1);
		EXPECT_NEAR(E.O.Y1, Y1, 1e-3);
		EXPECT_NEAR(E.O.Y2, M.PrecioAY(C.P2), 1e-3);
		const double J = (E.O.Y2 - E.O.Y1) / (E.O.X2 - E.O.X1);
		// An extended line is carried along its own slope to x = 0 on the left and to 100 px past
		// the pane width on the right; otherwise the extended x values simply equal the object's
		// own.
		if (C.Extiende)
		{
			EXPECT_EQ(E.O.X1Extendida, 0.0);
			EXPECT_NEAR(E.O.Y1Extendida, E.O.Y1 - J * E.O.X1, 1e-3);
			EXPECT_EQ(E.O.X2Extendida, M.Ancho + 100.0);
			EXPECT_NEAR(E.O.Y2Extendida, E.O.Y1 + J * (M.Ancho + 100.0 - E.O.X1), 1e-3);
		}
		else
		{
			EXPECT_EQ(E.O.X1Extendida, E.O.X1);
			EXPECT_EQ(E.O.X2Extendida, E.O.X2);
		}
		// The line is on the picture, in the light theme's black, halfway along it.
		const int32 XM = static_cast<int32>((E.O.X1 + E.O.X2) / 2);
		const int32 YM = static_cast<int32>(std::lround(E.O.Y1 + J * (XM - E.O.X1)));
		bool bNegro = false;
		// Five rows are searched so that rounding of the sloping line and its pen width cannot
		// make the sample miss it.
		for (int32 Dy = -2; Dy <= 2; ++Dy)
		{
			const FColor P = L.En(XM, YM + Dy);
			bNegro |= P.R < 80 && P.G < 80 && P.B < 80;
		}
		EXPECT_TRUE(bNegro) << "no line near " << XM << "," << YM;
		if (C.Tipo == 8)
		{
			// The parallel line keeps its stored price: none yet, so it sits on the price 0 line's offset.
			EXPECT_EQ(E.O.DesplazaPara, M.PrecioAY(E.O.startPuntoPara) - static_cast<float>(E.O.Y1));
			EXPECT_NEAR(E.O.XMedioPara, (E.O.X1 + E.O.X2) / 2, 1e-6);
		}
	}
}

// An object counts as off the chart only when both ends are out on the same side, as the rows with
// one price above and with both above show. Painting then writes -1 into all four coordinates,
// which takes the place of a usable screen position.
TEST(DibujoPintura, AnObjectOffTheChartIsNotPaintedAndCannotBeHit)
{
	struct FCaso
	{
		const char* Que;
		float P1, P2;
		int32 I1, I2;
		bool Fuera;
	};
	const FCaso Casos[] = {
	    {"both prices above the scale", 100.0f, 200.0f, 5, 30, true},
	    {"both prices below the scale", 1.0f, 2.0f, 5, 30, true},
	    {"one price above", 11.0f, 200.0f, 5, 30, false},
	    {"both dates left of the pane", 11.0f, 12.0f, 0, 1, true},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		FConDibujo E(3, C.I1, C.P1, C.I2, C.P2);
		// Only the last row uses bar 1 as its end; the shift of -2000 px puts bars 0 and 1 left of
		// the pane.
		if (C.I2 == 1)
		{
			E.G.D.DesplazamientoX = -2000.0f;
		}
		FLienzo L(990, 520);
		E.G.Pinta(L);
		EXPECT_EQ(E.O.X1 == -1.0 && E.O.Y1 == -1.0 && E.O.X2 == -1.0 && E.O.Y2 == -1.0, C.Fuera);
	}
}

TEST(DibujoPintura, BlackOrWhiteLinesFollowTheThemeOtherColoursStay)
{
	struct FCaso
	{
		uint32 Color;
		int32 Oscuro;
		FColor Visto;
	};
	const FCaso Casos[] = {
	    {0xff000000u, 0, FColor(0, 0, 0)},
	    {0xff000000u, 1, FColor(255, 255, 255)},
	    {0xffffffffu, 0, FColor(0, 0, 0)},
	    {0xffff0000u, 1, FColor(255, 0, 0)},
	};
	for (const FCaso& C : Casos)
	{
		// A level support extended across the pane has one y everywhere, so the sample at column
		// 300 needs no slope.
		FConDibujo E(5, 5, 11.5f, 30, 11.5f);
		// Theme flag and background are set together, so that the line is painted against the
		// background that belongs to its theme.
		E.G.Motor.FormatoDark = C.Oscuro;
		E.G.Motor.ColorFondo = C.Oscuro ? FColor(24, 24, 24) : FColor(255, 255, 255);
		E.O.ColorLine = C.Color;
		E.O.PenWidth = 3;
		FLienzo L(990, 520);
		E.G.Pinta(L);
		const int32 Y = static_cast<int32>(std::lround(E.O.Y1));
		EXPECT_TRUE(Cerca(L.En(300, Y), C.Visto, 8)) << std::hex << C.Color << " dark " << C.Oscuro;
	}
}

TEST(DibujoPintura, FibonacciWithEqualPricesPutsEveryLevelOnOneLine)
{
	FConDibujo E(7, 5, 11.5f, 30, 11.5f);
	// The fill is turned off so that only the level lines colour the rows counted below.
	E.O.Rellenar = false;
	FLienzo L(990, 520);
	E.G.Pinta(L);
	const float Y = std::floor(E.G.Motor.PrecioAY(11.5f));
	// The last level drawn is the 0 level, in its own red (a line is opaque), two pixels thick.
	const FColor Rojo(255, 0, 0);
	int32 Filas = 0;
	for (int32 Dy = -3; Dy <= 3; ++Dy)
	{
		// The column lies midway between bars 5 and 6, inside the object's date span. Seven rows
		// are tested and exactly two may be red, which proves the levels did not spread.
		Filas += Cerca(L.En(static_cast<int32>((E.X(5) + E.X(6)) / 2), static_cast<int32>(Y) + Dy), Rojo, 10) ? 1 : 0;
	}
	EXPECT_EQ(Filas, 2);
	L.Guarda("dibujo-fibonacci-plano.png");
}
