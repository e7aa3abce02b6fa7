#include "ChartWindows/GeometriaVentana.h"

#include <gtest/gtest.h>

namespace
{
	using EAccion = FGeometriaVentana::EAccionBarra;

	// A normal frame at P of size S on a 1280 x 720 viewport, in a drag from (600, 300).
	FGeometriaVentana Arrastrada(FVector2D P, FVector2D S)
	{
		FGeometriaVentana G;
		G.Posicion = P;
		G.Tamano = S;
		G.AnchoVista = 1280;
		G.AltoVista = 720;
		G.Arrastrando = 1;
		G.UltimoRaton = FVector2D(600, 300);
		return G;
	}
}

TEST(GeometriaVentana, ADragStepMovesByThePointerInUnitsAndTakesTheEdgeDistances)
{
	struct FCaso
	{
		FVector2D Puntero;
		float Escala;
		FVector2D Posicion;
		int32 WidDerecha, DifXWid, WidArriba, DifYWid;
	};
	// Slot 400 x 300 at (-100, -50): the centre is at (640, 360).
	const FCaso Casos[] = {
	    // Right of the centre: the distance from the frame's right side to the right edge.
	    {{750, 400}, 1.f, {50, 50}, 1, 640 - 450, 1, 360 - 350},
	    // Left and above: the distance from the left (top) edge to the frame's left (top) side.
	    {{550, 250}, 1.f, {-150, -100}, 0, 640 - 150, 0, 360 - 100},
	    // Twice the pixels per unit: half the move, and the distances in units of a viewport half as wide.
	    {{500, 100}, 2.f, {-150, -150}, 0, 640 / 2 - 150, 0, 360 / 2 - 150},
	};
	for (const FCaso& C : Casos)
	{
		FGeometriaVentana G = Arrastrada({-100, -50}, {400, 300});
		EXPECT_TRUE(G.PasoArrastre(C.Puntero, C.Escala)) << "the first step fronts the frame";
		EXPECT_EQ(G.Posicion, C.Posicion);
		EXPECT_EQ(G.UltimoRaton, C.Puntero);
		EXPECT_EQ(G.WidDerecha, C.WidDerecha);
		EXPECT_EQ(G.DifXWid, C.DifXWid);
		EXPECT_EQ(G.WidArriba, C.WidArriba);
		EXPECT_EQ(G.DifYWid, C.DifYWid);
		EXPECT_EQ(G.Arrastrando, 1);
		EXPECT_FALSE(G.PasoArrastre(C.Puntero + FVector2D(1, 0), C.Escala)) << "once per drag";
	}
}

TEST(GeometriaVentana, TheDragEndsNearTheEdgesAfterApplyingThatStep)
{
	struct FCaso
	{
		FVector2D Puntero;
		bool Sigue;
	};
	// The cut-offs: x < 10, x > w - 30, y < 2, y > h - 20 on 1280 x 720.
	const FCaso Casos[] = {{{10, 300}, true}, {{9, 300}, false}, {{1250, 300}, true}, {{1251, 300}, false}, {{600, 2}, true},
	    {{600, 1.5}, false}, {{600, 700}, true}, {{600, 701}, false}};
	// A small frame placed so that none of these steps takes it off the viewport.
	const FVector2D Desde(-40, -61);
	for (const FCaso& C : Casos)
	{
		FGeometriaVentana G = Arrastrada(Desde, {20, 20});
		G.PasoArrastre(C.Puntero, 1.f);
		EXPECT_EQ(G.Arrastrando, C.Sigue ? 1 : 0) << C.Puntero.X << "," << C.Puntero.Y;
		if (C.Puntero.Y > 1.0)
		{
			EXPECT_EQ(G.Posicion, Desde + C.Puntero - FVector2D(600, 300)) << "the last step still moves";
		}
	}
	// Pointer positions of 1 and less are no reading at all: nothing moves.
	FGeometriaVentana G = Arrastrada({0, 0}, {400, 300});
	G.PasoArrastre({600, 1}, 1.f);
	EXPECT_EQ(G.Posicion, FVector2D(0, 0));
	EXPECT_EQ(G.Arrastrando, 1);
	// Maximised and minimised frames do not drag.
	for (const int32 Estado : {1, 2})
	{
		FGeometriaVentana M = Arrastrada({0, 0}, {400, 300});
		M.IsMaxiMini = Estado;
		M.PasoArrastre({700, 400}, 1.f);
		EXPECT_EQ(M.Posicion, FVector2D(0, 0));
	}
}

TEST(GeometriaVentana, ADraggedFrameStaysOnTheViewportAboveTheBottomMenuAndKeepsItsGrip)
{
	struct FCaso
	{
		const char* Nombre;
		FVector2D Desde;
		FVector2D Tamano;
		FVector2D Puntero;
		float Escala;
		FVector2D Posicion;
	};
	// On 1280 x 720 with 70 units of bottom menu; the pointer from (600, 300).
	const FCaso Casos[] = {
	    {"left", {-100, -50}, {400, 300}, {10, 300}, 1.f, {-640, -50}},
	    {"right", {-100, -50}, {400, 300}, {1200, 300}, 1.f, {640 - 400, -50}},
	    {"top", {-100, -300}, {400, 300}, {600, 100}, 1.f, {-100, -360}},
	    {"under the bottom menu", {-100, -50}, {400, 300}, {600, 650}, 1.f, {-100, 360 - 70 - 300}},
	    // At 2 pixels per unit the viewport is 640 x 360 units.
	    {"right at scale 2", {-100, -150}, {200, 100}, {1200, 300}, 2.f, {320 - 200, -150}},
	    {"bottom at scale 2", {-100, -150}, {200, 100}, {600, 690}, 2.f, {-100, 180 - 70 - 100}},
	    // Inside, it follows the pointer.
	    {"inside", {-100, -50}, {400, 300}, {700, 330}, 1.f, {0, -20}},
	};
	for (const FCaso& C : Casos)
	{
		FGeometriaVentana G = Arrastrada(C.Desde, C.Tamano);
		G.AbajoReservado = 70;
		G.PasoArrastre(C.Puntero, C.Escala);
		EXPECT_EQ(G.Posicion, C.Posicion) << C.Nombre;
		// The pointer back where the drag started takes the frame back where it was.
		G.PasoArrastre({600, 300}, C.Escala);
		EXPECT_EQ(G.Posicion, C.Desde) << C.Nombre << ": the grip is kept";
	}
	// A frame taller than the room above the menu keeps its top edge.
	FGeometriaVentana Alta = Arrastrada({-100, -50}, {400, 700});
	Alta.AbajoReservado = 70;
	Alta.PasoArrastre({600, 500}, 1.f);
	EXPECT_EQ(Alta.Posicion.Y, -360);
}

TEST(GeometriaVentana, AResizeStopsAtItsKindsMinimumAndEnds)
{
	struct FCaso
	{
		int32 Tipo;
		FVector2D Puntero;
		FVector2D Tamano;
		bool Sigue;
	};
	// From 400 x 400 with the pointer at (600, 300).
	const FCaso Casos[] = {
	    {3, {650, 350}, {450, 450}, true},
	    {3, {480, 300}, {280, 400}, true},
	    {3, {460, 300}, {270, 400}, false},
	    {3, {600, 160}, {400, 270}, false},
	    {1, {500, 300}, {320, 400}, false},
	    {1, {600, 390}, {400, 490}, true},
	    // Both below the minimum less 10: the step is refused and the resize ends.
	    {3, {459, 159}, {400, 400}, false},
	    {1, {509, 209}, {400, 400}, false},
	    // Both below the minimum but within 10: both clamp.
	    {1, {515, 215}, {320, 320}, false},
	};
	for (const FCaso& C : Casos)
	{
		FGeometriaVentana G;
		G.Tipo = C.Tipo;
		G.Tamano = {400, 400};
		G.AnchoVista = 1280;
		G.AltoVista = 720;
		G.Redimensionando = 1;
		G.UltimoRaton = {600, 300};
		const FVector2D Contenido = G.PasoRedimension(C.Puntero, 1.f);
		EXPECT_EQ(G.Tamano, C.Tamano) << C.Tipo << " " << C.Puntero.X << "," << C.Puntero.Y;
		EXPECT_EQ(Contenido, C.Tamano);
		EXPECT_EQ(G.Redimensionando, C.Sigue ? 1 : 0) << C.Tipo << " " << C.Puntero.X << "," << C.Puntero.Y;
	}
	// Outside the viewport the resize ends and the size stays.
	for (const FVector2D Fuera : {FVector2D(1, 300), FVector2D(600, 1), FVector2D(1280, 300), FVector2D(600, 720)})
	{
		FGeometriaVentana G;
		G.Tamano = {400, 400};
		G.AnchoVista = 1280;
		G.AltoVista = 720;
		G.Redimensionando = 1;
		G.UltimoRaton = {600, 300};
		EXPECT_EQ(G.PasoRedimension(Fuera, 1.f), FVector2D(400, 400));
		EXPECT_EQ(G.Redimensionando, 0);
	}
}

TEST(GeometriaVentana, MovingKeepsTheCornerAndTheSizeInsideTheViewport)
{
	struct FCaso
	{
		FVector2D Pedida, Tamano;
		float Escala;
		FVector2D Posicion, TamanoFinal;
		bool Recortada;
	};
	// 1280 x 720 pixels.
	const FCaso Casos[] = {
	    {{-200, -100}, {400, 300}, 1.f, {-200, -100}, {400, 300}, false},
	    {{-900, -500}, {400, 300}, 1.f, {-640, -360}, {400, 300}, false},
	    // Right and bottom are not clamped.
	    {{900, 500}, {400, 300}, 1.f, {900, 500}, {400, 300}, false},
	    {{-100, -100}, {1300, 300}, 1.f, {-100, -100}, {1260, 300}, true},
	    {{-100, -100}, {400, 721}, 1.f, {-100, -100}, {400, 700}, true},
	    // At two pixels per unit the viewport is 640 x 360 units.
	    {{-400, -300}, {700, 300}, 2.f, {-320, -180}, {620, 300}, true},
	};
	for (const FCaso& C : Casos)
	{
		FGeometriaVentana G;
		G.Tamano = C.Tamano;
		EXPECT_EQ(G.Mover(C.Pedida, {1280, 720}, C.Escala), C.Recortada);
		EXPECT_EQ(G.Posicion, C.Posicion);
		EXPECT_EQ(G.Tamano, C.TamanoFinal);
	}
}

TEST(GeometriaVentana, PlacementKeepsTheNearerEdgesDistanceAcrossAViewportChange)
{
	struct FCaso
	{
		FVector2D Posicion;
		FVector2D Despues;
	};
	// Placed on 1280 x 720, then the viewport grows to 1600 x 900: a frame right of (below) the centre
	// keeps its distance to the right (bottom) edge, one left of (above) it to the left (top) edge.
	const FCaso Casos[] = {
	    {{100, 50}, {100 + 160, 50 + 90}},
	    {{-500, -300}, {-500 - 160, -300 - 90}},
	    {{-500, 50}, {-500 - 160, 50 + 90}},
	    {{100, -300}, {100 + 160, -300 - 90}},
	};
	for (const FCaso& C : Casos)
	{
		FGeometriaVentana G;
		G.Posicion = C.Posicion;
		G.Tamano = {300, 200};
		ASSERT_EQ(G.DifXWid, FGeometriaVentana::SinColocar);
		// A never-placed frame only takes its edge values, and tells the content its size.
		EXPECT_EQ(G.Coloca(1280, 720, {1280, 720}, 1.f), TArray<FVector2D>({FVector2D(300, 200)}));
		EXPECT_EQ(G.Posicion, C.Posicion);
		EXPECT_NE(G.DifXWid, FGeometriaVentana::SinColocar);
		EXPECT_TRUE(G.Coloca(1600, 900, {1600, 900}, 1.f).IsEmpty());
		EXPECT_EQ(G.Posicion, C.Despues) << C.Posicion.X << "," << C.Posicion.Y;
		EXPECT_EQ(G.AnchoVista, 1600);
		EXPECT_EQ(G.AltoVista, 900);
		// And back again.
		G.Coloca(1280, 720, {1280, 720}, 1.f);
		EXPECT_EQ(G.Posicion, C.Posicion);
	}
	// Moved from outside once placed, a frame keeps its distances from where it was moved to.
	FGeometriaVentana G;
	G.Posicion = {-500, -300};
	G.Tamano = {300, 200};
	G.Coloca(1280, 720, {1280, 720}, 1.f);
	G.Mover({100, 50}, {1280, 720}, 1.f);
	EXPECT_EQ(G.WidDerecha, 1);
	EXPECT_EQ(G.DifXWid, 640 - 400);
	G.Coloca(1600, 900, {1600, 900}, 1.f);
	EXPECT_EQ(G.Posicion, FVector2D(260, 140));
}

TEST(GeometriaVentana, PlacementOfMaximisedAndMinimisedFramesMovesOnlyTheKeptSlot)
{
	FGeometriaVentana G;
	G.Posicion = {100, 50};
	G.Tamano = {300, 200};
	G.Coloca(1280, 720, {1280, 720}, 1.f);
	G.Maximiza({1280, 720}, 1.f);
	EXPECT_EQ(G.Tamano, FVector2D(1280, 720));
	EXPECT_EQ(G.Posicion, FVector2D(-640, -360));
	const TArray<FVector2D> Avisos = G.Coloca(1600, 900, {1600, 900}, 1.f);
	EXPECT_EQ(Avisos, TArray<FVector2D>({FVector2D(1600, 900)})) << "maximised again for the new viewport";
	EXPECT_EQ(G.Posicion, FVector2D(-800, -450));
	EXPECT_EQ(G.DamePosicion(), FVector2D(260, 140)) << "the kept slot follows the right and bottom edges";
	EXPECT_EQ(G.DameTamano(), FVector2D(300, 200));
	G.Restaura();
	EXPECT_EQ(G.Posicion, FVector2D(260, 140));
	G.Minimiza();
	EXPECT_EQ(G.Tamano, FVector2D(1, 1));
	EXPECT_EQ(G.Posicion, FVector2D(1000, -1000)) << "out of sight";
	G.Coloca(1280, 720, {1280, 720}, 1.f);
	EXPECT_EQ(G.Posicion, FVector2D(1000, -1000));
	EXPECT_EQ(G.DamePosicion(), FVector2D(100, 50));
	// Minimising a maximised frame keeps the normal slot, not the maximised one.
	G.Restaura();
	G.Maximiza({1280, 720}, 1.f);
	G.Minimiza();
	G.Restaura();
	EXPECT_EQ(G.Tamano, FVector2D(300, 200));
	EXPECT_EQ(G.Posicion, FVector2D(100, 50));
}

TEST(GeometriaVentana, TheBarEntryAndTheDoubleClickChooseByState)
{
	struct FCaso
	{
		int32 Estado;
		bool HayMaximizada, Pulsado;
		EAccion Accion;
	};
	const FCaso Casos[] = {
	    {2, false, true, EAccion::Restaurar},
	    {0, false, true, EAccion::Minimizar},
	    {1, false, true, EAccion::Minimizar},
	    // A release without the press on the entry does nothing.
	    {2, false, false, EAccion::Nada},
	    {0, false, false, EAccion::Nada},
	    // While a frame is maximised the clicked one takes its place; the maximised one's own entry restores it.
	    {2, true, true, EAccion::RestaurarYMaximizar},
	    {0, true, false, EAccion::RestaurarYMaximizar},
	    {1, true, true, EAccion::Restaurar},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(FGeometriaVentana::AccionBarra(C.Estado, C.HayMaximizada, C.Pulsado), C.Accion)
		    << C.Estado << " " << C.HayMaximizada << " " << C.Pulsado;
	}
	EXPECT_TRUE(FGeometriaVentana::DobleClicMaximiza(0));
	EXPECT_FALSE(FGeometriaVentana::DobleClicMaximiza(1));
	EXPECT_FALSE(FGeometriaVentana::DobleClicMaximiza(2));
}

TEST(GeometriaVentana, TheZoomStripStepsOnEverySecondMove)
{
	FGeometriaVentana::FTiraZoom Tira;
	EXPECT_EQ(Tira.Mueve(100), 0) << "not pressed: hovering does not zoom";
	Tira.Pulsada = true;
	struct FPaso
	{
		double X;
		int32 Zoom;
	};
	// The first move only records; left is +1 on every second move, right -1; no movement counts nothing and a turn back cancels a step.
	const FPaso Pasos[] = {{100, 0}, {98, 0}, {96, 1}, {96, 0}, {94, 0}, {92, 1}, {95, 0}, {97, -1}, {95, 0}, {97, 0}};
	for (const FPaso& P : Pasos)
	{
		EXPECT_EQ(Tira.Mueve(P.X), P.Zoom) << P.X;
	}
	// After a release the next move only records the position again.
	Tira.Suelta();
	Tira.Pulsada = true;
	EXPECT_EQ(Tira.Mueve(50), 0);
	EXPECT_EQ(Tira.Mueve(40), 0);
	EXPECT_EQ(Tira.Mueve(30), 1);
}
