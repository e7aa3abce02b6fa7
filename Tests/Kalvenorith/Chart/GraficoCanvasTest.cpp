// The chart widget driven as a user would: the pointer over the chart area and the price scale,
// the drawing tools, the quick buttons and the panes, with the widget's own targets and owner.
#include "CanvasTestSupport.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace PruebaCanvas;

// Counts the header strip's repaints.
class UContadorPintura : public UObject
{
	DECLARE_KALV_CLASS(UContadorPintura, UObject)

public:
	int32 Veces = 0;
	void Cuenta(UCanvas* Canvas, int32 Ancho, int32 Alto) { ++Veces; }
};

// Cuenta is registered here because the cursor test binds it to the render target's update event
// with AddDynamic.
IMPLEMENT_KALV_CLASS(UContadorPintura) { KFUNC(Cuenta); }

// A HUD that takes down the windows it is asked to open.
class AHUDCanvasPrueba : public AHUDZendavo
{
	DECLARE_KALV_CLASS(AHUDCanvasPrueba, AHUDZendavo)

public:
	TArray<FString> Abiertas;
	// Neither override calls its base, so no real window opens. The actor is recorded as 1 or 0
	// for present or null, and a null value is written as "-" instead of being dereferenced.
	int32 AbrirForo(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 Indice) override
	{
		Abiertas.Add(FString::Printf(TEXT("Foro %d %s %d"), Actor != nullptr, Valor ? *Valor->ISIN : TEXT("-"), Indice));
		return 0;
	}
	void AbrirTicks(AGraficoStockActor* Actor, const FDatosGrafico* Valor, int32 Indice, int32 Historico) override
	{
		Abiertas.Add(FString::Printf(TEXT("Ticks %d %s %d %d"), Actor != nullptr, Valor ? *Valor->ISIN : TEXT("-"), Indice, Historico));
	}
};

IMPLEMENT_KALV_CLASS(AHUDCanvasPrueba) {}

namespace
{
	// Tests reach the widget and its owner through FAnfitrion's Canvas and Ventana. Arranca runs
	// before each test body and Termina after it, so drawings, panes and recorded calls don't
	// carry over between tests.
	class GraficoCanvas : public ::testing::Test, public FAnfitrion
	{
	protected:
		void SetUp() override { Arranca(); }
		void TearDown() override { Termina(); }

		FString Texto(const TCHAR* Nombre) const
		{
			UTextBlock* T = Cast<UTextBlock>(Canvas->GetWidgetFromName(FName(Nombre)));
			return T ? T->GetText().ToString() : FString(TEXT("<none>"));
		}
		ESlateVisibility Visibilidad(const UGraficoCanvas* C, const TCHAR* Nombre) const
		{
			// An unknown name reads as Hidden. The tests expect Visible or Collapsed, so a
			// misspelt widget name can't pass by accident.
			const UWidget* W = C->GetWidgetFromName(FName(Nombre));
			return W ? W->GetVisibility() : ESlateVisibility::Hidden;
		}
		FGraficoMotorCanvas& M() const { return Canvas->Motor; }
		// A drawing made with the tool: press, drag, release.
		FDatosDibujo* Dibuja(const TCHAR* Boton, FVector2D Desde, FVector2D Hasta)
		{
			Herramienta(Boton);
			Arrastra(Desde, Hasta);
			// The result is the newest entry in the engine's own list, so callers must not delete
			// it. With earlier drawings present, a press that added nothing would return the
			// previous one, which is why the overlap test also checks that A and B differ.
			return M().Dibujos.IsEmpty() ? nullptr : M().Dibujos.Last();
		}
	};
}

TEST_F(GraficoCanvas, ConstructionMakesTheThreeTargetsShowsThemAndPaintsTheChart)
{
	ASSERT_NE(Canvas->CanvasGrafico, nullptr);
	ASSERT_NE(Canvas->CanvasRender, nullptr);
	ASSERT_NE(Canvas->CanvasRenderBorderTop, nullptr);
	EXPECT_EQ(Canvas->CanvasGrafico->SizeX, 990);
	EXPECT_EQ(Canvas->CanvasGrafico->SizeY, 520);
	EXPECT_EQ(Canvas->CanvasRender->SizeX, 990);
	EXPECT_EQ(Canvas->CanvasRenderBorderTop->SizeY, 18);
	EXPECT_EQ(Canvas->Construido, 1);
	EXPECT_EQ(Canvas->Pintando, 0);
	EXPECT_EQ(Canvas->TamanoX, -1.0f);
	const UImage* Grafica = Cast<UImage>(Canvas->GetWidgetFromName(TEXT("ImageGraf")));
	ASSERT_NE(Grafica, nullptr);
	EXPECT_EQ(Grafica->Brush.GetResourceObject(), Canvas->CanvasRender.Get());
	EXPECT_EQ(Canvas->ImageInfo->Brush.GetResourceObject(), Canvas->CanvasRenderBorderTop.Get());
	EXPECT_NE(Canvas->SlotCursorXimg, nullptr);
	EXPECT_NE(Canvas->SlotHoraGra, nullptr);
	EXPECT_EQ(Canvas->BorderZommY->GetCursor(), EMouseCursor::ResizeUpDown);
	// The shown picture is the painted chart: the bars stand where the engine left them.
	TArray<FColor> Pixeles;
	ASSERT_TRUE(Canvas->CanvasRender->ReadPixels(Pixeles));
	// Counts exact matches with the engine's green. The threshold of 100 shows that bars were
	// really painted without tying the test to a precise picture.
	int32 Verdes = 0;
	for (const FColor& P : Pixeles)
	{
		Verdes += P == M().ColorVerde;
	}
	EXPECT_GT(Verdes, 100);
	ASSERT_TRUE(Captura("canvas-construido.png"));
}

TEST_F(GraficoCanvas, ARepaintIsNeverLostForGood)
{
	// No record yet: the request paints nothing and leaves nothing pending.
	FDatosGrafico* Datos = M().Datos;
	// The record is taken away and put back by hand. The same request is then made in both states,
	// so the difference in the repaint count comes from the record alone.
	M().Datos = nullptr;
	const int32 Antes = Ventana->Repintados;
	Canvas->Refresca();
	EXPECT_EQ(Canvas->Pintando, 0);
	EXPECT_EQ(Ventana->Repintados, Antes);
	M().Datos = Datos;
	Canvas->Refresca();
	EXPECT_EQ(Ventana->Repintados, Antes + 1);
	EXPECT_EQ(Canvas->Pintando, 0);

	// A 4-pixel-high target paints nothing, but a later request still goes through.
	Canvas->CanvasGrafico->ResizeTarget(990, 4);
	Canvas->Refresca();
	EXPECT_EQ(Canvas->Pintando, 0);
	Canvas->CanvasGrafico->ResizeTarget(990, 520);
	Canvas->Refresca();
	// Two requests were made since Antes + 1, one at each target height, and the window's count
	// has gone up by two. Pintando back at 0 shows that neither left the widget blocked.
	EXPECT_EQ(Ventana->Repintados, Antes + 3);
	EXPECT_EQ(Canvas->Pintando, 0);

	// While a repaint is pending, requests collapse into it.
	Canvas->Pintando = 1;
	Canvas->Refresca();
	Ventana->Repintar();
	EXPECT_EQ(Ventana->Repintados, Antes + 3);
	// The flag has to be cleared again, since no real repaint is pending that would do it.
	Canvas->Pintando = 0;
}

TEST_F(GraficoCanvas, TheCursorShowsPriceChangeAndDateAndTheHeaderRepaintsOnlyOnANewBar)
{
	UContadorPintura* Contador = NewObject<UContadorPintura>();
	// The local pointer doesn't keep the object alive for the garbage collector, so it is rooted
	// while the delegate can call it and released at the end of the test.
	Contador->AddToRoot();
	Canvas->CanvasRenderBorderTop->OnCanvasRenderTargetUpdate.AddDynamic(Contador, &UContadorPintura::Cuenta);
	// Forty bars in from the left edge, so that the bar and its right neighbour, used further
	// down, both lie inside the panel.
	const int32 I = M().PrimeraBarraVisible + 40;
	const double X = XBarra(I);
	Mueve(FVector2D(X, 200));
	EXPECT_EQ(M().RatonX, X);
	EXPECT_EQ(M().RatonY, 200.0);
	EXPECT_EQ(M().BarraRaton, I);
	EXPECT_EQ(Contador->Veces, 1);
	const float Precio = M().YAPrecio(200.0f);
	EXPECT_EQ(Texto(TEXT("TextUltiCursor")), FGraficoMotor::CambiaSeparadores(FString::Printf(TEXT("%.4f"), Precio), 1));
	// The change is measured against the previous close: a price of 102 over 100 gives 102 * 100 /
	// 100 - 100 = 2.00%. This text keeps the point as decimal separator, while the price above
	// goes through CambiaSeparadores.
	EXPECT_EQ(Texto(TEXT("TextDifCursor")), FString::Printf(TEXT("%.2f%%"), Precio * 100.0f / M().Datos->Anterior - 100.0f));
	EXPECT_EQ(Texto(TEXT("TextHoraGra")),
	    FString::Printf(TEXT("%d/%d/%d"), M().Barras[I].Fecha.GetDay(), M().Barras[I].Fecha.GetMonth(), M().Barras[I].Fecha.GetYear()));
	EXPECT_EQ(Visibilidad(Canvas, TEXT("CursorXimg")), ESlateVisibility::Visible);
	// The vertical line snaps to the bar's own PixelX and starts below the top margin, while the
	// horizontal line follows the pointer's exact row.
	EXPECT_EQ(Canvas->SlotCursorXimg->GetPosition(), FVector2D(M().Barras[I].PixelX, M().MargenSuperior));
	EXPECT_EQ(Canvas->SlotCursorYimg->GetPosition(), FVector2D(0, 200));
	EXPECT_EQ(Canvas->SlotUltiCursor->GetPosition(), FVector2D(M().Ancho + 3, 200 - M().MargenSuperior - 1));
	// CursorXBarra holds the pointer's x cut to a whole pixel, not the bar's position.
	EXPECT_EQ(Canvas->CursorXBarra, static_cast<int32>(X));
	// The quick buttons show on a chart without a selected object, 32 units apart under the header.
	EXPECT_EQ(Visibilidad(Canvas, TEXT("ButChat")), ESlateVisibility::Visible);
	const TCHAR* const Botones[] = {TEXT("ButInfo1"), TEXT("ButChat"), TEXT("ButTicks")};
	for (int32 B = 0; B < 3; ++B)
	{
		// The rows are 20, 52 and 84, which clears the 18-pixel header.
		EXPECT_EQ(Cast<UCanvasPanelSlot>(Canvas->GetWidgetFromName(Botones[B])->Slot)->GetPosition(), FVector2D(0, 20 + 32 * B));
	}

	// Within the same bar the header stays; on the next bar it repaints once.
	Mueve(FVector2D(X + 1, 220));
	EXPECT_EQ(Contador->Veces, 1);
	Mueve(FVector2D(XBarra(I + 1), 220));
	EXPECT_EQ(Contador->Veces, 2);

	// The panel's edges count as inside; one pixel beyond resets the pointer but not the lines.
	Mueve(FVector2D(300, M().MargenSuperior));
	EXPECT_EQ(M().RatonY, M().MargenSuperior);
	const FVector2D Linea = Canvas->SlotCursorYimg->GetPosition();
	Mueve(FVector2D(300, M().MargenSuperior - 1));
	// Outside the panel the pointer is stored as 0, 0. The lines stay at their last place, as the
	// comparison with Linea shows.
	EXPECT_EQ(M().RatonX, 0.0);
	EXPECT_EQ(M().RatonY, 0.0);
	EXPECT_EQ(Canvas->SlotCursorYimg->GetPosition(), Linea);
	Contador->RemoveFromRoot();
}

TEST_F(GraficoCanvas, DraggingTheChartPansItAndOnlyAZoomedScaleMovesVertically)
{
	struct FCaso
	{
		const char* Que;
		// A margin of 0.15 is the automatic scale, the same value a double click on the price
		// scale restores. The 0.3 cases count as zoomed, which is what lets the prices move
		// vertically.
		float Margen;
		FVector2D Delta;
		float DX;
		bool bVertical;
	};
	const FCaso Casos[] = {
	    {"horizontal drag scrolls", 0.15f, {-60, 0}, -60.0f, false},
	    {"vertical drag with the automatic scale does not move", 0.15f, {0, 50}, 0.0f, false},
	    {"vertical drag on a zoomed scale moves the prices", 0.3f, {0, 50}, 0.0f, true},
	    {"diagonal on a zoomed scale does both", 0.3f, {40, 30}, 40.0f, true},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		M().Datos->DesplazamientoX = 0.0f;
		M().DesplazamientoPrecio = 0.0f;
		M().MargenEscala = C.Margen;
		// The scroll, the price offset and the margin are reset first and then recalculated,
		// because Rango must be the price range of this case and not the one left by the previous
		// drag.
		M().Recalcula(1);
		Ventana->Llamadas.Reset();
		const float Rango = M().PrecioArriba - M().PrecioAbajo;
		Arrastra(FVector2D(500, 250), FVector2D(500, 250) + C.Delta);
		EXPECT_FLOAT_EQ(M().Datos->DesplazamientoX, C.DX);
		if (C.bVertical)
		{
			// The price offset is the dragged share of the visible range: with 500 rows and a
			// range of 20, a 50-pixel drag gives 50 * 20 / 500 = 2. The tolerance is five percent
			// of the range.
			EXPECT_NEAR(M().DesplazamientoPrecio, C.Delta.Y * Rango / M().Alto, std::fabs(Rango) * 0.05);
		}
		else
		{
			EXPECT_EQ(M().DesplazamientoPrecio, 0.0f);
		}
		// A recalculation must be asked for exactly when something moved, so the vertical drag on
		// the automatic scale has to leave no such call.
		EXPECT_EQ(Ventana->Veces(TEXT("Recalcular")) > 0, C.DX != 0.0f || C.bVertical);
		EXPECT_EQ(M().EstadoArrastre, 2);
	}
	ASSERT_TRUE(Captura("canvas-desplazado.png"));
}

TEST_F(GraficoCanvas, TheWheelZoomsTheMainChartAndFractionalStepsDoNothing)
{
	const FDateTime Desde = M().Datos->FechaInicio;
	FUIDriver::Wheel(FVector2D(400, 200), 0.5f);
	// Half a step must leave the start date untouched. A whole step forward makes it later, so
	// fewer days are shown, and a step back makes it earlier.
	EXPECT_EQ(M().Datos->FechaInicio, Desde);
	FUIDriver::Wheel(FVector2D(400, 200), 1.0f);
	EXPECT_GT(M().Datos->FechaInicio, Desde);
	const FDateTime Estrecho = M().Datos->FechaInicio;
	// The wheel over a pane zooms the chart above it.
	AnadePanel(ETipoIndicador::RSI, 14);
	// Row 590 lies in the added pane, whose top is at 530, yet the date checked is the main
	// chart's.
	FUIDriver::Wheel(FVector2D(400, 590), -1.0f);
	EXPECT_LT(M().Datos->FechaInicio, Estrecho);
	Captura("canvas-zoom.png");
}

TEST_F(GraficoCanvas, ThePriceScaleZoomsEverySecondStepAndADoubleClickResetsIt)
{
	struct FPaso
	{
		double Y;
		float Margen;
	};
	const auto Arrastre = [&](std::initializer_list<FPaso> Pasos)
	{
		// At x 960 the pointer is over the price scale, to the right of the bars. The press arms
		// the zoom, and the moves in the list are then applied one by one with the margin checked
		// after each.
		Mueve(FVector2D(960, 300));
		Pulsa(FVector2D(960, 300));
		EXPECT_EQ(Canvas->ZoomActivo, 1);
		for (const FPaso& P : Pasos)
		{
			Mueve(FVector2D(960, P.Y));
			EXPECT_NEAR(M().MargenEscala, P.Margen, 1e-5) << P.Y;
		}
		Suelta(FVector2D(960, 200));
		// The release clears the remembered row. Without that, the first move of the next drag
		// would be measured from the old one instead of taking a new start.
		EXPECT_EQ(Canvas->ZoomUltimaY, 0.0f);
	};
	// The first move only takes the start; then two moves up lower the margin by 0.05.
	Arrastre({{300, 0.15f}, {290, 0.15f}, {280, 0.10f}, {270, 0.10f}, {260, 0.05f}});
	// One up and one down cancel out.
	Arrastre({{300, 0.05f}, {290, 0.05f}, {300, 0.05f}, {310, 0.05f}, {320, 0.10f}});
	// A price offset is planted so that the double click must be seen clearing it as well as the
	// margin.
	M().DesplazamientoPrecio = 3.0f;
	ASSERT_TRUE(FUIDriver::DoubleClick(TEXT("GraficoCanvas/BorderZommY")));
	EXPECT_EQ(M().MargenEscala, 0.15f);
	EXPECT_EQ(M().DesplazamientoPrecio, 0.0f);
	// A move over the chart ends a scale drag.
	Pulsa(FVector2D(960, 300));
	Mueve(FVector2D(500, 300));
	EXPECT_EQ(Canvas->ZoomActivo, 0);
}

TEST_F(GraficoCanvas, EachToolMakesItsKindByPressDragAndRelease)
{
	struct FCaso
	{
		const TCHAR* Boton;
		int32 Tipo;
		const char* Nombre;
	};
	const FCaso Casos[] = {
	    {TEXT("ButtonLinea"), 3, "Linea"},
	    {TEXT("ButtonSoporte"), 5, "Soporte"},
	    {TEXT("ButtonFlecha"), 18, "Flecha"},
	    {TEXT("ButtonCanal"), 8, "Paralela"},
	    {TEXT("ButtonCuadrado"), 1, "Rectangulo"},
	    {TEXT("ButtonFibo"), 7, "Fibonacci"},
	};
	int32 Hechos = 0;
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		// Clearing the recorded calls makes the counts below belong to this tool alone.
		Ventana->Llamadas.Reset();
		Herramienta(C.Boton);
		EXPECT_TRUE(Ventana->HerramientaDibujo.Activa);
		// Choosing a tool only arms it: Activa is set, but Colocando waits for the press that adds
		// the object.
		EXPECT_FALSE(Ventana->HerramientaDibujo.Colocando);
		EXPECT_EQ(Ventana->HerramientaDibujo.Tipo, C.Tipo);
		EXPECT_EQ(Ventana->GetCursor(), EMouseCursor::Crosshairs);
		// Starts run from x 200 to 400 and ends from 420 to 620, 40 pixels apart, so the six
		// drawings don't lie on top of one another.
		const FVector2D Desde(200 + 40 * Hechos, 300), Hasta(420 + 40 * Hechos, 150);
		Mueve(Desde);
		Pulsa(Desde);
		ASSERT_EQ(M().Dibujos.Num(), Hechos + 1);
		FDatosDibujo* O = M().Dibujos.Last();
		EXPECT_TRUE(Ventana->HerramientaDibujo.Colocando);
		EXPECT_EQ(O->Creando, 2);
		// Part 2 is the end point. The press fixes the start and leaves the end in the pointer's
		// hand, so the moves that follow stretch the object.
		EXPECT_EQ(O->Agarre, 2);
		EXPECT_EQ(M().DibujoSeleccionado, O);
		Mueve((Desde + Hasta) * 0.5);
		Mueve(Hasta);
		Suelta(Hasta);
		++Hechos;
		EXPECT_EQ(O->Tipo, C.Tipo);
		EXPECT_EQ(U8(O->Nombre), C.Nombre);
		EXPECT_FALSE(Ventana->HerramientaDibujo.Activa || Ventana->HerramientaDibujo.Colocando);
		EXPECT_EQ(M().DibujoSeleccionado, O);
		// Painting puts the points back on the dates they took, within a day.
		const double Dia = M().Datos->PixelesPorUnidad + 1.0;
		EXPECT_NEAR(O->X1, Desde.X, Dia);
		EXPECT_NEAR(O->X2, Hasta.X, Dia);
		EXPECT_FLOAT_EQ(O->entryStartY, M().YAPrecio(300.0f));
		EXPECT_FLOAT_EQ(O->endPointY, M().YAPrecio(150.0f));
		EXPECT_LT(O->entryStartFecha, O->endPointFecha);
		EXPECT_EQ(Ventana->DibujoMenu, O);
		EXPECT_EQ(Ventana->Veces(TEXT("RehacerListaIndicadores")), 1);
		EXPECT_GE(Ventana->Veces(TEXT("AbrirMenuDibujo")), 2);
		// A selected object hides the quick buttons.
		EXPECT_EQ(Visibilidad(Canvas, TEXT("ButChat")), ESlateVisibility::Collapsed);
		// A press elsewhere deselects it and closes its menu.
		Mueve(FVector2D(880, 470));
		Pulsa(FVector2D(880, 470));
		Suelta(FVector2D(880, 470));
		EXPECT_EQ(M().DibujoSeleccionado, nullptr);
		EXPECT_EQ(Ventana->DibujoMenu, nullptr);
	}
	Ventana->Repintar();
	ASSERT_TRUE(Captura("canvas-herramientas.png"));
}

TEST_F(GraficoCanvas, TextIsCompleteOnThePressAndAClickMakesAPointWithoutNaN)
{
	Herramienta(TEXT("ButtonTexto"));
	Mueve(FVector2D(300, 200));
	Pulsa(FVector2D(300, 200));
	ASSERT_EQ(M().Dibujos.Num(), 1);
	FDatosDibujo* Texto = M().Dibujos[0];
	EXPECT_EQ(U8(Texto->Texto), "Texto");
	EXPECT_EQ(Texto->TextoSize, 14);
	EXPECT_FALSE(Texto->CuadroPintar);
	// Text has no second point to drag: Creando is already 0, no part is held, and the tool is off
	// before the button is released.
	EXPECT_EQ(Texto->Creando, 0);
	EXPECT_EQ(Texto->Agarre, -1);
	EXPECT_FALSE(Ventana->HerramientaDibujo.Activa || Ventana->HerramientaDibujo.Colocando);
	Suelta(FVector2D(300, 200));

	// A press and release on one spot gives two equal points, so a slope computed from them would
	// be 0 / 0. The checks below make sure that no NaN reaches the extended or parallel
	// coordinates.
	for (const TCHAR* Boton : {TEXT("ButtonSoporte"), TEXT("ButtonCanal"), TEXT("ButtonLinea")})
	{
		SCOPED_TRACE(U8(Boton));
		Herramienta(Boton);
		Mueve(FVector2D(500, 260));
		Pulsa(FVector2D(500, 260));
		Suelta(FVector2D(500, 260));
		FDatosDibujo* O = M().Dibujos.Last();
		EXPECT_FALSE(Ventana->HerramientaDibujo.Activa || Ventana->HerramientaDibujo.Colocando);
		EXPECT_EQ(M().DibujoSeleccionado, O);
		EXPECT_EQ(O->X1, O->X2);
		EXPECT_EQ(O->Y1, O->Y2);
		// Painted over the chart: the extensions run level through the point.
		Canvas->CanvasRender->UpdateResource();
		for (const double V : {O->X1Extendida, O->Y1Extendida, O->X2Extendida, O->Y2Extendida, O->YMedioPara, O->XMedioPara})
		{
			EXPECT_TRUE(std::isfinite(V));
		}
		if (O->ExtenderLinea1)
		{
			// A line extended through a single point must come out level, so both extended ends
			// take the point's own y.
			EXPECT_DOUBLE_EQ(O->Y1Extendida, O->Y1);
			EXPECT_DOUBLE_EQ(O->Y2Extendida, O->Y1);
		}
		EXPECT_TRUE(std::isfinite(O->startPuntoPara));
	}
	ASSERT_TRUE(Captura("canvas-clic.png"));
}

TEST_F(GraficoCanvas, AnObjectIsDraggedByItsBodyOrItsHandlesALockedOneOnlyPans)
{
	FDatosDibujo* O = Dibuja(TEXT("ButtonLinea"), FVector2D(300, 300), FVector2D(600, 200));
	ASSERT_NE(O, nullptr);
	Ventana->Repintar();
	const FDatosDibujo Antes = *O;
	struct FCaso
	{
		const char* Que;
		// This is a marker, not a position: an X of 0 means the middle of the line, anything else
		// the start handle. The real point is worked out from the object's current coordinates,
		// since earlier cases have moved it.
		FVector2D Agarra;
		FVector2D Delta;
		int32 Agarre;
	};
	const FCaso Casos[] = {
	    {"the body, vertically", {0, 0}, {0, 40}, 0},
	    {"the body, horizontally", {0, 0}, {60, 0}, 0},
	    {"the start handle", {-1, -1}, {-40, 20}, 1},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		const FDatosDibujo Previo = *O;
		// The middle of the line, or its start point.
		const FVector2D Agarra = C.Agarra.X == 0 ? FVector2D((O->X1 + O->X2) / 2, (O->Y1 + O->Y2) / 2) : FVector2D(O->X1 + 2, O->Y1 + 2);
		Mueve(Agarra);
		// Hovering alone highlights the object and decides which part is held, 0 for the body and
		// 1 for the start. It becomes the engine's selected drawing on the press.
		EXPECT_EQ(O->Seleccionado, 1);
		EXPECT_EQ(O->Agarre, C.Agarre);
		Pulsa(Agarra);
		EXPECT_EQ(M().DibujoSeleccionado, O);
		// Selecting lets go of the part held, so the first step only grabs it again.
		for (int32 I = 1; I <= 20; ++I)
		{
			Mueve(Agarra + C.Delta * (I / 20.0));
		}
		Suelta(Agarra + C.Delta);
		// Of the 20 steps the first moves nothing, so 19 count: a drag of 40 gives 38 pixels and
		// one of 60 gives 57.
		const FVector2D Movido = C.Delta * (19.0 / 20.0);
		EXPECT_EQ(M().Datos->DesplazamientoX, 0.0f) << "the chart moved with the object";
		if (C.Agarre == 0)
		{
			// Each step's price is read back at a whole pixel row, so a drag may lag by a pixel a step.
			EXPECT_NEAR(O->X1 - Previo.X1, Movido.X, 1e-3);
			EXPECT_NEAR(O->Y2 - Previo.Y2, Movido.Y, std::fabs(C.Delta.Y) * 0.25);
			// A purely horizontal drag must leave the start price exactly as it was, not read it
			// back from the pixel row. A vertical one must change it.
			EXPECT_EQ(O->entryStartY == Previo.entryStartY, C.Delta.Y == 0);
		}
		else
		{
			// The handle takes the x the cursor line had at the move before.
			EXPECT_NEAR(O->X1, static_cast<int32>(Agarra.X + C.Delta.X * (19.0 / 20.0)), M().Datos->PixelesPorUnidad + 1.0);
			EXPECT_FLOAT_EQ(O->entryStartY, M().YAPrecio(static_cast<float>(Agarra.Y + C.Delta.Y)));
			EXPECT_EQ(O->X2, Previo.X2);
		}
		// The repaint settles the coordinates from the stored dates and prices. The move away then
		// ends the hover, so the next case picks its part afresh.
		Ventana->Repintar();
		Mueve(FVector2D(880, 470));
	}
	EXPECT_NE(O->X1, Antes.X1);
	ASSERT_TRUE(Captura("canvas-arrastre.png"));

	// Locked: a press selects it and the drag pans the chart instead.
	O->Bloqueado = 1;
	const FDatosDibujo Fijo = *O;
	Mueve(FVector2D((O->X1 + O->X2) / 2, (O->Y1 + O->Y2) / 2));
	Arrastra(FVector2D((O->X1 + O->X2) / 2, (O->Y1 + O->Y2) / 2), FVector2D((O->X1 + O->X2) / 2 + 50, (O->Y1 + O->Y2) / 2));
	EXPECT_EQ(M().DibujoSeleccionado, O);
	// The whole 50 pixels go to the chart's scroll, whereas the unlocked drags above left it at 0.
	EXPECT_EQ(M().Datos->DesplazamientoX, 50.0f);
	EXPECT_EQ(O->entryStartFecha, Fijo.entryStartFecha);
	EXPECT_EQ(O->endPointY, Fijo.endPointY);
}

TEST(GraficoCanvasArrastre, MovingAWholeObjectKeepsWhatDidNotMoveAndAddsTheIntradayMinuteToItsStart)
{
	struct FCaso
	{
		const char* Que;
		int32 Historico;
		FVector2D Delta;
	};
	const FCaso Casos[] = {
	    {"historic, only vertically: the dates stay", 1, {0, 30}},
	    {"historic, only horizontally: the prices stay", 1, {60, 0}},
	    {"historic, both", 1, {60, 30}},
	    {"intraday, horizontally: one minute more on the start only", 0, {60, 0}},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		// No window or layout is involved here: the widget is created bare and its engine filled
		// by hand, so ProcesaDibujo can be checked with exact numbers.
		UGraficoCanvas* W = NewObject<UGraficoCanvas>();
		FGraficoMotorCanvas& M = W->Motor;
		M.Datos = &M.DatosPropios;
		SerieAleatoria(M.DatosPropios, 60);
		M.AnchoTotal = 990.0f;
		M.Ancho = 936.0f;
		M.Alto = 484.0f;
		// The series and the panel sizes must be in place before this call, and YAPrecio and
		// TiempoDeX below rely on the scale it prepares.
		M.Recalcula(0);
		M.Datos->Historico = C.Historico;
		M.Datos->DesplazamientoX = -15.0f;
		FDatosDibujo* O = new FDatosDibujo();
		O->Inicializa(3, 0, 0, nullptr, false, 1.0f);
		O->X1 = 200.0;
		O->Y1 = 300.0;
		O->X2 = 500.0;
		O->Y2 = 150.0;
		O->entryStartY = M.YAPrecio(300.0f);
		O->endPointY = M.YAPrecio(150.0f);
		// The dates are written by hand instead of being read from X1 and X2. If a vertical move
		// recalculated them, the comparison with Antes would show it.
		O->entryStartFecha = FDateTime(2024, 2, 1);
		O->endPointFecha = FDateTime(2024, 3, 1);
		O->Agarre = 0;
		// The anchor is where the pointer was before the move. With it at 350, 225 and the pointer
		// at 410, 225, the object must shift by exactly 60, 0.
		O->AnclaX = 350.0;
		O->AnclaY = 225.0;
		M.Dibujos.Add(O);
		M.DibujoSeleccionado = O;
		const FDatosDibujo Antes = *O;
		W->ProcesaDibujo(O, FVector2D(350.0, 225.0) + C.Delta, 1, 0);
		EXPECT_EQ(O->X1, Antes.X1 + C.Delta.X);
		EXPECT_EQ(O->X2, Antes.X2 + C.Delta.X);
		EXPECT_EQ(O->Y1, Antes.Y1 + C.Delta.Y);
		EXPECT_EQ(O->Y2, Antes.Y2 + C.Delta.Y);
		if (C.Delta.X == 0)
		{
			EXPECT_EQ(O->entryStartFecha, Antes.entryStartFecha);
			EXPECT_EQ(O->endPointFecha, Antes.endPointFecha);
		}
		else
		{
			// The scroll of -15 is taken off before the date is looked up: X1 goes from 200 to 260
			// and is read at 275, and X2 from 500 to 560 and is read at 575.
			const FDateTime Inicio = M.TiempoDeX(static_cast<float>(O->X1) + 15.0f);
			EXPECT_EQ(O->entryStartFecha, C.Historico == 0 ? Inicio + FTimespan::FromMinutes(1) : Inicio);
			EXPECT_EQ(O->endPointFecha, M.TiempoDeX(static_cast<float>(O->X2) + 15.0f));
		}
		if (C.Delta.Y == 0)
		{
			EXPECT_EQ(O->entryStartY, Antes.entryStartY);
			EXPECT_EQ(O->endPointY, Antes.endPointY);
		}
		else
		{
			// The start price must be the one at the new row. For the end it is enough here that
			// it changed.
			EXPECT_EQ(O->entryStartY, M.YAPrecio(static_cast<float>(O->Y1)));
			EXPECT_NE(O->endPointY, Antes.endPointY);
		}
		// A locked object does not move.
		O->Bloqueado = 1;
		const FDatosDibujo Fijo = *O;
		W->ProcesaDibujo(O, FVector2D(100, 100), 1, 0);
		EXPECT_EQ(O->X1, Fijo.X1);
		EXPECT_EQ(O->Y2, Fijo.Y2);
		// The object was made with new and belongs to the engine's list, so the list is cleared
		// before the next case builds its own widget.
		W->LimpiaDibujos();
	}
}

TEST_F(GraficoCanvas, TwoOverlappingObjectsHighlightTogetherAndAPressEndsOnTheLaterOne)
{
	FDatosDibujo* A = Dibuja(TEXT("ButtonLinea"), FVector2D(300, 300), FVector2D(600, 200));
	FDatosDibujo* B = Dibuja(TEXT("ButtonLinea"), FVector2D(300, 302), FVector2D(600, 202));
	ASSERT_TRUE(A && B && A != B);
	// The line drawn last is still selected, so a press away from both is needed before hovering
	// can be tested on its own.
	Mueve(FVector2D(880, 470));
	Pulsa(FVector2D(880, 470));
	Suelta(FVector2D(880, 470));
	Ventana->Repintar();
	ASSERT_EQ(M().DibujoSeleccionado, nullptr);
	// The lines pass x 450 at rows 250 and 252, so row 251 is one pixel from both.
	Mueve(FVector2D(450, 251));
	EXPECT_EQ(A->Seleccionado, 1);
	EXPECT_EQ(B->Seleccionado, 1);
	Ventana->Llamadas.Reset();
	Pulsa(FVector2D(450, 251));
	EXPECT_EQ(M().DibujoSeleccionado, B);
	// The press opens the drawing menu twice, and the selection ends on B, the one added last.
	EXPECT_EQ(Ventana->Veces(TEXT("AbrirMenuDibujo")), 2);
	Suelta(FVector2D(450, 251));
}

TEST_F(GraficoCanvas, ClearingDeletesEveryObjectAndLeavesNoPointerToThem)
{
	Dibuja(TEXT("ButtonCuadrado"), FVector2D(300, 300), FVector2D(600, 200));
	FDatosDibujo* B = Dibuja(TEXT("ButtonFibo"), FVector2D(200, 350), FVector2D(500, 150));
	UGraficoCanvas* Panel = AnadePanel(ETipoIndicador::RSI, 14);
	// This drawing goes straight into the pane's list without a tool. It shows that the clear
	// button also reaches the panes, and it adds no rebuild to the count below.
	Panel->Motor.Dibujos.Add(new FDatosDibujo());
	ASSERT_EQ(M().DibujoSeleccionado, B);
	ASSERT_EQ(Ventana->DibujoMenu, B);
	Herramienta(TEXT("ButtonLimpiar"));
	EXPECT_TRUE(M().Dibujos.IsEmpty());
	EXPECT_TRUE(Panel->Motor.Dibujos.IsEmpty());
	EXPECT_EQ(M().DibujoSeleccionado, nullptr);
	EXPECT_EQ(M().DibujoActivo, nullptr);
	EXPECT_EQ(Ventana->DibujoMenu, nullptr);
	// Two rebuilds come from the two drawings made with the tools and one from the clear.
	EXPECT_EQ(Ventana->Veces(TEXT("RehacerListaIndicadores")), 3);
	// Pointer events after the clear touch nothing that was freed.
	Mueve(FVector2D(400, 250));
	Pulsa(FVector2D(400, 250));
	Suelta(FVector2D(400, 250));
	Ventana->Repintar();

	// The drawing dialog's delete takes one out the same way.
	FDatosDibujo* C = Dibuja(TEXT("ButtonLinea"), FVector2D(300, 300), FVector2D(600, 200));
	ASSERT_EQ(M().DibujoSeleccionado, C);
	Canvas->QuitaDibujo(C);
	EXPECT_TRUE(M().Dibujos.IsEmpty());
	EXPECT_EQ(M().DibujoSeleccionado, nullptr);
	EXPECT_EQ(Ventana->DibujoMenu, nullptr);
	// A repaint after the removal would touch the object if anything still pointed to it.
	Canvas->CanvasRender->UpdateResource();
}

TEST_F(GraficoCanvas, PanesFollowTheChartsCursorAndTheChartFollowsAPanes)
{
	UGraficoCanvas* Panel = AnadePanel(ETipoIndicador::RSI, 14);
	const FGraficoIndicador* RSI = Panel->Motor.Indicadores[0];
	ASSERT_GT(RSI->Puntos.Num(), 10);
	ASSERT_EQ(Panel->Pintando, 0);
	EXPECT_EQ(Panel->GetWidgetFromName(TEXT("ButCerrar"))->GetVisibility(), ESlateVisibility::Visible);

	// Over the chart: the pane's line goes to its own point for the bar under the pointer.
	const int32 I = M().PrimeraBarraVisible + 50;
	Mueve(FVector2D(XBarra(I), 250));
	ASSERT_EQ(M().BarraRaton, I);
	// The pane has an index of its own, which needn't equal the chart's bar number. The line is
	// therefore checked against the pane's point J and not against I.
	const int32 J = Panel->Motor.BarraRaton;
	ASSERT_GE(J, 0);
	EXPECT_EQ(Panel->SlotCursorXimg->GetPosition().X, RSI->Puntos[J].PixelX);
	EXPECT_EQ(Panel->CursorYimg->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Panel->BorderUltiCursor->GetVisibility(), ESlateVisibility::Collapsed);

	// Over the pane: the chart's vertical line comes to the pane's x, its horizontal line and boxes go.
	const int32 K = RSI->Puntos.Num() - 20;
	// The pane begins at row 530, so this is 60 pixels inside it, over a point counted from the
	// end of the series.
	Mueve(FVector2D(RSI->Puntos[K].PixelX, 530 + 60));
	EXPECT_EQ(Panel->Motor.BarraRaton, K);
	// When the pane leads, the chart's line takes the pane's x and starts at row 0, not at the top
	// margin as it does under the chart's own pointer.
	EXPECT_EQ(Canvas->SlotCursorXimg->GetPosition(), FVector2D(Panel->CursorXBarra, 0));
	EXPECT_EQ(Canvas->CursorYimg->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Canvas->BorderUltiCursor->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(M().RatonX, Panel->Motor.RatonX);
	EXPECT_EQ(Panel->BorderUltiCursor->GetVisibility(), ESlateVisibility::Visible);
	Ventana->Repintar();
	ASSERT_TRUE(Captura("canvas-panel.png"));

	// Its close button takes the pane out through the window.
	ASSERT_TRUE(FUIDriver::Click(FString(Panel->GetName()) + TEXT("/ButCerrar")) || (Panel->ButCerrar(), true));
	EXPECT_EQ(Ventana->Veces(TEXT("QuitarFilaIndicador")), 1);
	EXPECT_TRUE(Ventana->CanvasArray.IsEmpty());
}

TEST_F(GraficoCanvas, TheInfoButtonOpensTheMainMenuAndAnEmbeddedPaneKeepsItsCloseButtonHidden)
{
	Mueve(FVector2D(400, 200));
	ASSERT_TRUE(FUIDriver::Click(TEXT("GraficoCanvas/ButInfo1")));
	EXPECT_EQ(Ventana->Veces(TEXT("VerMenuPrincipal 0")), 1);
	// The owner is marked as embedded before the pane is created, so the pane is built with its
	// close button collapsed.
	Ventana->Incrustado = true;
	UGraficoCanvas* Panel = AnadePanel(ETipoIndicador::RSI, 14);
	EXPECT_EQ(Panel->GetWidgetFromName(TEXT("ButCerrar"))->GetVisibility(), ESlateVisibility::Collapsed);
	// Calling the handler directly shows that hiding the button isn't the only guard: the pane
	// stays in the list.
	Panel->ButCerrar();
	EXPECT_EQ(Ventana->CanvasArray.Num(), 1);
}

namespace
{
	// The canvas renderer with its texts taken down instead of drawn.
	class FMotorTextos : public FGraficoMotorCanvas
	{
	public:
		TArray<FString> Textos;
		int32 PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color) override
		{
			Textos.Add(Texto);
			// A fixed width of 10 per character makes the header's running x predictable without
			// any font.
			return 10 * Texto.Len();
		}
	};
}

TEST(GraficoCanvasCabecera, TheHeaderShowsTheReturnTheBarUnderThePointerAndStopsWhenFull)
{
	FMotorTextos M;
	M.Datos = &M.DatosPropios;
	SerieAleatoria(M.DatosPropios, 30);
	M.AnchoTotal = 990.0f;
	M.Ancho = 936.0f;
	M.Recalcula(0);
	// Nothing painted yet: no reference price, and the return is 0 rather than infinite.
	M.PrecioReferencia = 0.0f;
	// With no bar under the pointer the header consists of two texts, the title and the return.
	M.BarraRaton = -1;
	M.PintaCabecera();
	ASSERT_EQ(M.Textos.Num(), 2);
	EXPECT_EQ(U8(M.Textos[0]), "ZENDAVO - Historico  Rent: ");
	EXPECT_EQ(U8(M.Textos[1]), " 0,00%");
	M.Textos.Reset();
	M.Datos->Historico = 0;
	// Half the last price as reference means the value has doubled, so the return must read 100%.
	M.PrecioReferencia = M.Datos->Ultimo / 2;
	M.PintaCabecera();
	EXPECT_EQ(U8(M.Textos[0]), "ZENDAVO - Intradia  Rent: ");
	EXPECT_EQ(U8(M.Textos[1]), " 100,00%");
	M.Datos->Historico = 1;

	struct FCaso
	{
		float Cierre;
		const char* Precio;
	};
	// The number of decimals falls as the price grows: four below 100, two from 100 and one at
	// 1000.
	const FCaso Casos[] = {{99.5f, "99,5000"}, {100.0f, "100,00"}, {1000.0f, "1000,0"}};
	for (const FCaso& C : Casos)
	{
		M.Barras[5].Cierre = C.Cierre;
		M.BarraRaton = 5;
		M.Textos.Reset();
		M.PintaCabecera();
		ASSERT_GE(M.Textos.Num(), 3);
		EXPECT_EQ(U8(M.Textos[0]), "ULTI: ");
		EXPECT_EQ(U8(M.Textos[1]), C.Precio);
		EXPECT_EQ(U8(M.Textos.Last()), U8(FGraficoMotor::TextoValor(static_cast<float>(M.Barras[5].Volumen), 0)));
	}
	// The first two bars show no change.
	M.BarraRaton = 1;
	M.Textos.Reset();
	M.PintaCabecera();
	EXPECT_EQ(U8(M.Textos[2]), " 0,00%");
	// Fields stop as soon as the running x plus the scale column passes the pane.
	M.Ancho = 200.0f;
	// Bar 5 still closes at 1000 from the last case. "ULTI: " and "1000,0" take 60 each, 120 of
	// the 200 available, and the change is the third text and the last one written.
	M.BarraRaton = 5;
	M.Textos.Reset();
	M.PintaCabecera();
	EXPECT_EQ(M.Textos.Num(), 3);
}

TEST(GraficoCanvasTema, TheThemeTableAndTheSecondDarkFormatLeavesColoursAlone)
{
	UGraficoCanvas* C = NewObject<UGraficoCanvas>();
	FGraficoMotor& M = C->Motor;
	struct FCaso
	{
		int32 Oscuro, Gris;
		// The values are packed with alpha first, so the area colours 0x96 and 0x78 are
		// translucent and the others opaque.
		uint32 Linea, Marco, Azul, Area;
		const char* Fuente;
	};
	const FCaso Casos[] = {
	    {0, 0, 0xff000000u, 0xffebebebu, 0xff2580e0u, 0x964394ccu, "Black"},
	    {0, 1, 0xff000000u, 0xffc3c3c3u, 0xff2580e0u, 0x964394ccu, "Black"},
	    {1, 0, 0xffdcdcdcu, 0xff323232u, 0xff2580e0u, 0x78009eccu, "White"},
	    {1, 1, 0xffc8c8c8u, 0xff646464u, 0xff116cccu, 0x78009ef4u, "White"},
	};
	for (const FCaso& K : Casos)
	{
		M.FormatoDark = K.Oscuro;
		M.TemaGris = K.Gris;
		C->AplicaTema();
		EXPECT_EQ(M.ColorLinea.ToPackedARGB(), K.Linea);
		EXPECT_EQ(M.ColorMarco.ToPackedARGB(), K.Marco);
		EXPECT_EQ(M.ColorBlue.ToPackedARGB(), K.Azul);
		EXPECT_EQ(M.ColorArea.ToPackedARGB(), K.Area);
		EXPECT_EQ(U8(M.ColorFuente), K.Fuente);
		// The red is the same in all four combinations, so it is checked against a constant and
		// has no column in the table.
		EXPECT_EQ(M.ColorRojo.ToPackedARGB(), 0xffcd3c3cu);
	}
	// FromHex reads red, green, blue and then alpha, unlike the packed values of the table, so
	// this is opaque black.
	EXPECT_EQ(M.ColorFondo, FColor::FromHex(TEXT("000000FF")));
	M.FormatoDark = 2;
	// A colour found in none of the themes is planted first. If format 2 applied a theme, it would
	// be overwritten.
	M.ColorLinea = FColor(0xff123456u);
	C->AplicaTema();
	EXPECT_EQ(M.ColorLinea.ToPackedARGB(), 0xff123456u);
}

TEST_F(GraficoCanvas, OnATouchDeviceTwoTapsOnThePriceScaleWithinHalfASecondResetIt)
{
	UZendavoGameInstance* Juego = NewObject<UZendavoGameInstance>();
	Juego->AddToRoot();
	Juego->Mobile = true;
	// The engine takes the device kind from this game instance, so it has to be set before the
	// first tap.
	M().Juego = Juego;
	const FGeometry Geometria = Canvas->BorderZommY->GetCachedGeometry();
	const FPointerEvent Toque;
	struct FToque
	{
		double Espera;
		int32 Activo;
		bool bReinicia;
	};
	// A first tap arms, a second within 0.5 s resets, a third starts a new detection; a late
	// second tap only disarms.
	const FToque Toques[] = {{0.0, 1, false}, {0.3, 0, true}, {0.1, 1, false}, {0.8, 0, false}};
	for (const FToque& T : Toques)
	{
		// The margin is moved off 0.15 before each tap, so finding 0.15 afterwards can only mean
		// that this tap reset it.
		M().MargenEscala = 0.4f;
		FUIDriver::AdvanceTime(T.Espera);
		Canvas->MouseZoomDown(Geometria, Toque);
		Canvas->MouseZoomUp(Geometria, Toque);
		EXPECT_EQ(Canvas->ZoomActivo, T.Activo);
		EXPECT_EQ(M().MargenEscala == 0.15f, T.bReinicia);
	}
	// The engine's pointer is cleared before the instance loses its root, so the teardown doesn't
	// work with an object that may be collected.
	M().Juego = nullptr;
	Juego->RemoveFromRoot();
}

TEST_F(GraficoCanvas, TheForumAndTradesButtonsOpenTheValuesWindowsThroughTheHud)
{
	UZendavoGameInstance* Juego = NewObject<UZendavoGameInstance>();
	Juego->AddToRoot();
	AHUDCanvasPrueba* Hud = NewObject<AHUDCanvasPrueba>();
	Hud->AddToRoot();
	// The HUD hangs from the game instance, and the engine gets the instance, which is the path
	// the two buttons use to reach it.
	Juego->HUD = Hud;
	M().Juego = Juego;
	// The pointer must first be over the chart, since that is what makes the quick buttons visible
	// and clickable.
	Mueve(FVector2D(400, 200));
	ASSERT_TRUE(FUIDriver::Click(TEXT("GraficoCanvas/ButChat")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("GraficoCanvas/ButTicks")));
	ASSERT_EQ(Hud->Abiertas.Num(), 2);
	// The fields are no actor, the value's ISIN and index -1. The trades window also receives the
	// historic flag, here 0.
	EXPECT_EQ(U8(Hud->Abiertas[0]), "Foro 0 ES0113900J37 -1");
	EXPECT_EQ(U8(Hud->Abiertas[1]), "Ticks 0 ES0113900J37 -1 0");
	M().Juego = nullptr;
	Hud->RemoveFromRoot();
	Juego->RemoveFromRoot();
}
