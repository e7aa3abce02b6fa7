/*
 * Drives a chart widget's indicator menu, settings dialog, side panes and indicator list as a user
 * would, then checks both the widgets and the chart engine's data behind them. A menu opens in an
 * anchor on the chart, a pick replaces it with a dialog, and the dialog's create button puts the
 * indicator on the price canvas or in a new canvas of CanvasArray. The game object's GraficoMenu
 * and MallaMenu fields tell an opening menu which chart or grid it serves, so they must be set
 * before it opens. Popups are looked up again after each step, because a null lookup is how the
 * tests see that one has closed.
 */
#include "../Chart/GraficoTestSupport.h"
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/TablaIndicadores.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoDialogoIndicador.h"
#include "ChartWindows/UserWidGraficoIndiRow.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidMenuGraficoIndi.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMalla.h"
#include "Market/UserWidMercadoRow.h"
#include "PanePrueba.h"
#include "Render2D/Texture2D.h"
#include "ShellTestSupport.h"

#include <cstdlib>
#include <string>

namespace
{
	// The lookups take any user widget as owner, so the same helpers work for a single chart and
	// for a grid. They cache nothing, and each call reports what is open at that moment.
	class FIndicadores : public FPanePrueba
	{
	protected:
		// Null comes back for a null owner, a missing anchor, or an anchor that shows no widget of
		// this class. Tests therefore check for a non-null dialog before they let a later null
		// mean that it closed.
		static UUserWidGraficoDialogoIndicador* Dialogo(UUserWidget* Dueno)
		{
			UMenuAnchor* A = Dueno ? Cast<UMenuAnchor>(Dueno->GetWidgetFromName(TEXT("MenuIndi"))) : nullptr;
			return A ? Cast<UUserWidGraficoDialogoIndicador>(A->GetMenuWidget()) : nullptr;
		}

		static UUserWidMenuGraficoIndi* Menu(UUserWidget* Dueno)
		{
			UMenuAnchor* A = Dueno ? Cast<UMenuAnchor>(Dueno->GetWidgetFromName(TEXT("MenuAnchorIndica"))) : nullptr;
			return A ? Cast<UUserWidMenuGraficoIndi>(A->GetMenuWidget()) : nullptr;
		}

		static FString TextoDe(UUserWidget* W, const TCHAR* Nombre)
		{
			UTextBlock* T = W ? Cast<UTextBlock>(W->GetWidgetFromName(FName(Nombre))) : nullptr;
			return T ? T->GetText().ToString() : FString(TEXT("<none>"));
		}

		// K counts from 1, as the layout's names do, while Lineas counts from 0: box 1 normally
		// edits Lineas[0]. W must not be null, so callers assert the dialog first.
		static USpinBox* Spin(UUserWidget* W, int32 K)
		{
			return Cast<USpinBox>(W->GetWidgetFromName(FName(*FString::Printf(TEXT("SpinDatoLin%d"), K))));
		}

		// Finds the function by name through reflection, so a renamed handler fails here at run
		// time and not at compile time. The final true allows functions that are not marked Exec.
		// The assertion leaves only this helper; the calling test goes on.
		static void Llama(UObject* O, const TCHAR* Funcion)
		{
			FOutputDeviceNull Nulo;
			ASSERT_TRUE(O->CallFunctionByNameWithArguments(Funcion, Nulo, nullptr, true)) << FString(Funcion).ToUtf8();
		}

		// A new indicator of that kind through the menu's button and the dialog's create.
		FGraficoIndicador* Crea(UUserWidGrafico* Pane, const TCHAR* Boton)
		{
			// Runs the whole user path: open the menu, pick, create. Each popup is checked before
			// use, and a missing one records a failure and returns null, which callers assert on.
			Pane->ButListaIndi();
			UUserWidMenuGraficoIndi* M = Menu(Pane);
			EXPECT_NE(M, nullptr);
			if (!M)
			{
				return nullptr;
			}
			Llama(M, Boton);
			UUserWidGraficoDialogoIndicador* D = Dialogo(Pane);
			EXPECT_NE(D, nullptr);
			if (!D)
			{
				return nullptr;
			}
			Llama(D, TEXT("ButCrearIndi"));
			EXPECT_EQ(Dialogo(Pane), nullptr) << "create closes the dialog";
			// Works out where the new indicator went. It is in the last side pane only if that
			// pane's single indicator is of the dialog's kind. After an RSI, creating a SAR finds
			// kind 4 in the last pane instead of 15, so the lookup falls through to the price
			// canvas.
			if (!Pane->CanvasArray.IsEmpty() && Pane->CanvasArray.Last()->Motor.Indicadores.Num() == 1 &&
			    Pane->CanvasArray.Last()->Motor.Indicadores[0]->Indicador == D->Indicador->Indicador)
			{
				return Pane->CanvasArray.Last()->Motor.Indicadores[0];
			}
			// New overlays are appended, so the last one is the one just created. An empty list
			// gives null instead of an out-of-range Last().
			return Pane->GrafCanvas->Motor.Indicadores.IsEmpty() ? nullptr : Pane->GrafCanvas->Motor.Indicadores.Last();
		}
	};

	// C and L lead to the same check, since everything but V is expected to be collapsed.
	// Unscoped, so the table below can use the bare letters.
	enum EVis : int32
	{
		V, // visible
		C, // collapsed
		L, // as the layout has it (collapsed)
	};

	// Expected state of one dialog just after its kind is picked. The value, colour and thickness
	// fields describe the first line, Lineas[0].
	struct FCasoTipo
	{
		// Serves both as a widget name, to find the button, and as a function name when Crea calls
		// the handler, so the two must stay equal in the menu.
		const TCHAR* Boton;
		// The numbers have gaps (3 and 8 are absent, for example), so a row's position in the
		// table is not its kind.
		int32 Tipo;
		const TCHAR* Titulo;
		const TCHAR* Etiqueta1;
		// Element 0 stands for VerticalBoxLinea1 and element 4 for VerticalBoxLinea5.
		EVis Filas[5];
		// Checked three times: in the pending indicator, in the first spin box, and in the
		// indicator after creation.
		float Valor1;
		// Packed as ARGB with alpha in the top byte, so 0xff0000ff is opaque blue and 0xffff0000
		// opaque red.
		uint32 Color1;
		// Also the height of the thickness sample, whose brush is 50 wide: a thickness of 2 is
		// expected to show as 50 by 2.
		int32 Grosor1;
		// True puts the indicator on the price canvas, false in a side pane of its own.
		bool bSobrePrecio;
	};

	// Seven kinds go over the price and sixteen into their own pane. Button names do not always
	// tell the kind: ButtonIndAroon_2 opens ACD. Trailing spaces in titles count in the
	// comparison.
	const FCasoTipo CasosTipo[] = {
	    {TEXT("ButtonIndSMA"), 0, TEXT("Media Simple (SMA)"), TEXT("Periodo Linea"), {V, L, L, L, L}, 20, 0xff0000ff, 1, true},
	    {TEXT("ButtonIndEMA"), 1, TEXT("Media Exponencial (EMA)"), TEXT("Periodo Linea"), {V, L, L, L, L}, 20, 0xff0000ff, 1, true},
	    {TEXT("ButtonIndBOLL"), 2, TEXT("BOLL (Bandas Bollinger)"), TEXT("Periodo Linea"), {V, V, V, L, L}, 20, 0xffff0000, 1, true},
	    {TEXT("ButtonIndRSI"), 4, TEXT("RSI (Relative Strength Index)"), TEXT("Periodo Linea"), {V, L, L, L, L}, 14, 0xff000000, 1, false},
	    {TEXT("ButtonIndMOM"), 5, TEXT("MOMENTUM (MOM)"), TEXT("Peirodo Linea"), {V, L, L, L, L}, 10, 0xff000000, 1, false},
	    {TEXT("ButtonIndSTO"), 6, TEXT("STOCASTICO (STO)"), TEXT("Sesi. Linea K%"), {V, V, V, L, L}, 14, 0xff00ff00, 1, false},
	    {TEXT("ButtonIndMACD"), 7, TEXT("MACD"), TEXT("Sesi. Corto Plazo"), {V, V, V, L, L}, 12, 0xff00ff00, 1, false},
	    {TEXT("ButtonIndMMP"), 9, TEXT("Media Ponderada (MMP)"), TEXT("Periodo Linea"), {V, L, L, L, L}, 20, 0xff00ffff, 1, true},
	    {TEXT("ButtonIndWillians"), 10, TEXT("Willians %R"), TEXT("Periodo Linea"), {V, L, L, L, L}, 14, 0xff000000, 1, false},
	    {TEXT("ButtonIndTRIX"), 11, TEXT("TRIX"), TEXT("Periodo para el calculo"), {V, V, C, L, L}, 15, 0xff00ff00, 1, false},
	    {TEXT("ButtonIndCCI"), 12, TEXT("CCI "), TEXT("Periodo Linea"), {V, L, L, L, L}, 20, 0xff000000, 1, false},
	    {TEXT("ButtonIndAroon"), 13, TEXT("AROON "), TEXT("Periodo Linea"), {V, V, L, L, L}, 14, 0xff0000ff, 2, false},
	    {TEXT("ButtonIndAroon_2"), 14, TEXT("ACD (Acumulacion/Distribucion)"), TEXT("Formato Linea"), {V, L, L, L, L}, 0, 0xff000000, 1,
	        false},
	    {TEXT("ButtonIndSAR"), 15, TEXT("Parabolic SAR (SAR)"), TEXT("Aceleracion"), {V, V, C, L, L}, 0.02f, 0xff00ff00, 1, true},
	    {TEXT("ButtonIndATR"), 16, TEXT("Rango Verdadero(ATR)"), TEXT("Periodo Linea"), {V, L, L, L, L}, 14, 0xff000000, 1, false},
	    {TEXT("ButtonIndAO"), 17, TEXT("Osci. Asombroso (AO)"), TEXT("Peirodo Linea"), {C, L, L, L, L}, 0, 0xff0000ff, 1, false},
	    {TEXT("ButtonIndICHIMOKU"), 18, TEXT("ICHIMOKU"), TEXT("Kijun-Sen"), {V, V, V, V, V}, 26, 0xff00ff00, 2, true},
	    {TEXT("ButtonIndAroon_1"), 19, TEXT("ADX (Average Directional Index)"), TEXT("Periodo Calculo"), {V, V, V, L, L}, 14, 0xff000000, 1,
	        false},
	    {TEXT("ButtonIndElder"), 20, TEXT("Elder Ray"), TEXT("Bull Power"), {V, V, C, L, L}, 13, 0xff00ff00, 1, false},
	    {TEXT("ButtonIndMaxMin"), 23, TEXT("Max - Min "), TEXT("Maximo"), {V, V, L, L, L}, 52, 0xff00ff00, 2, true},
	    {TEXT("ButtonIndMFI"), 24, TEXT("MFI (Money Flow Index)"), TEXT("Periodo Linea"), {V, L, L, L, L}, 14, 0xff000000, 1, false},
	    {TEXT("ButtonIndIVN"), 26, TEXT("Indicador Volumen Negativo (IVN)"), TEXT("Valor Inicial"), {V, V, C, L, L}, 1000, 0xff0000ff, 1,
	        false},
	    {TEXT("ButtonIndIVP"), 27, TEXT("Indicador Volumen Positivo (IVP)"), TEXT("Valor Inicial"), {V, V, C, L, L}, 1000, 0xff0000ff, 1,
	        false},
	};
}

// Every case runs on the same chart, so indicators pile up from one round to the next and the
// counts are checked as differences.
TEST_F(FIndicadores, EachKindOpensItsDialogWithItsTitleRowsAndDefaultsAndGoesWhereItBelongs)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	// Guards against a row dropped by accident; adding a kind to the table means raising this
	// number too.
	ASSERT_EQ(std::size(CasosTipo), size_t(23));
	for (const FCasoTipo& K : CasosTipo)
	{
		// Names the running case in each failure message, since all the cases share the same
		// assertions.
		SCOPED_TRACE(FString(K.Titulo).ToUtf8());
		Pane->ButListaIndi();
		UUserWidMenuGraficoIndi* M = Menu(Pane);
		ASSERT_NE(M, nullptr);
		EXPECT_EQ(Juego->GraficoMenu.Get(), nullptr) << "the menu clears the hand-over field";
		// Through the layout's binding of the button's click.
		UButton* B = Cast<UButton>(M->GetWidgetFromName(FName(K.Boton)));
		ASSERT_NE(B, nullptr);
		B->OnClicked.Broadcast();
		EXPECT_EQ(Menu(Pane), nullptr) << "a pick closes the menu";
		UUserWidGraficoDialogoIndicador* D = Dialogo(Pane);
		ASSERT_NE(D, nullptr);
		ASSERT_NE(D->Indicador, nullptr);
		EXPECT_EQ(D->Indicador->Indicador, K.Tipo);
		EXPECT_EQ(TextoDe(D, TEXT("TextCabecera")), K.Titulo);
		EXPECT_EQ(TextoDe(D, TEXT("TextLin1")), K.Etiqueta1);
		EXPECT_EQ(TextoDe(D, TEXT("TextAlarmaBoton")), TEXT("CREAR INDICADOR"));
		for (int32 F = 0; F < 5; ++F)
		{
			const ESlateVisibility Esperada = K.Filas[F] == V ? ESlateVisibility::Visible : ESlateVisibility::Collapsed;
			EXPECT_EQ(Vis(D, *FString::Printf(TEXT("VerticalBoxLinea%d"), F + 1)), Esperada) << "row " << F + 1;
		}
		EXPECT_FLOAT_EQ(D->Indicador->Lineas[0].Valor, K.Valor1);
		EXPECT_EQ(D->Indicador->Lineas[0].Color, K.Color1);
		EXPECT_EQ(D->Indicador->Lineas[0].Grosor, K.Grosor1);
		EXPECT_FLOAT_EQ(Spin(D, 1)->GetValue(), K.Valor1);
		UImage* Muestra = Cast<UImage>(D->GetWidgetFromName(TEXT("ImageColor1")));
		EXPECT_EQ(UUserWidGraficoDialogoIndicador::ArgbDeColor(Muestra->GetColorAndOpacity()), K.Color1);
		UImage* Grosor = Cast<UImage>(D->GetWidgetFromName(TEXT("ImageGrosor1")));
		EXPECT_EQ(Grosor->Brush.ImageSize, FVector2D(50, K.Grosor1));

		// Counted just before creation because earlier rounds left their indicators behind. An
		// overlay must raise Encima by one and leave Paneles alone; any other kind does the
		// reverse.
		const int32 Encima = Pane->GrafCanvas->Motor.Indicadores.Num();
		const int32 Paneles = Pane->CanvasArray.Num();
		Llama(D, TEXT("ButCrearIndi"));
		EXPECT_EQ(Dialogo(Pane), nullptr);
		EXPECT_EQ(Pane->GrafCanvas->Motor.Indicadores.Num(), Encima + (K.bSobrePrecio ? 1 : 0));
		// Asserted, not just expected, because the lookup that follows calls Last() on this array.
		ASSERT_EQ(Pane->CanvasArray.Num(), Paneles + (K.bSobrePrecio ? 0 : 1));
		const FGraficoIndicador* Hecho =
		    K.bSobrePrecio ? Pane->GrafCanvas->Motor.Indicadores.Last() : Pane->CanvasArray.Last()->Motor.Indicadores[0];
		EXPECT_EQ(Hecho->Indicador, K.Tipo);
		EXPECT_EQ(Hecho->Nuevo, 0);
		EXPECT_FLOAT_EQ(Hecho->Lineas[0].Valor, K.Valor1);
	}
	// The list holds every one of them.
	Pane->VerInformacion(0);
	EXPECT_EQ(Pane->FilasIndicadores.Num(), Pane->GrafCanvas->Motor.Indicadores.Num() + Pane->CanvasArray.Num());
}

// Edits live indicators through the dialog that also creates them, and checks the result against a
// separate calculation.
TEST_F(FIndicadores, TheDialogKeepsAModifiedIndicatorsValuesAndRecomputesIt)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	FGraficoIndicador* RSI = Crea(Pane, TEXT("ButtonIndRSI"));
	ASSERT_NE(RSI, nullptr);
	// Written straight into the indicator so that it differs from the default of 14. A dialog that
	// reloaded defaults would show 14 below instead of 21.
	RSI->Lineas[0].Valor = 21.0f;
	Pane->EditarIndicador(RSI);
	UUserWidGraficoDialogoIndicador* D = Dialogo(Pane);
	ASSERT_NE(D, nullptr);
	EXPECT_EQ(D->Indicador, RSI) << "modifying edits the live indicator";
	EXPECT_FLOAT_EQ(Spin(D, 1)->GetValue(), 21.0f);
	EXPECT_EQ(TextoDe(D, TEXT("TextAlarmaBoton")), TEXT("MODIFICAR INDICADOR"));
	Spin(D, 1)->SetValue(30.0f);
	// The same handler creates and modifies. Here it must apply the spin box to the existing RSI,
	// which is why the pane count has to stay at 1.
	Llama(D, TEXT("ButCrearIndi"));
	EXPECT_EQ(Dialogo(Pane), nullptr);
	EXPECT_FLOAT_EQ(RSI->Lineas[0].Valor, 30.0f);
	EXPECT_EQ(Pane->CanvasArray.Num(), 1) << "no second indicator";
	// Recomputed with 30: the points of an RSI of 30 computed directly on the same bars.
	{
		FGraficoMotorCanvas& M = Pane->GrafCanvas->Motor;
		// A second indicator built from the RSI's settings, owned by this block. It gets the same
		// Datos and bars as the chart, so only the period could make the two sets of points
		// differ.
		TUniquePtr<FGraficoIndicador> Directo(CreaIndicadorDeTipo(*RSI));
		ASSERT_TRUE(Directo);
		Directo->Datos = M.Datos;
		Directo->Calcula(M.Barras);
		// With no points the comparison loop would run zero times and pass without proving
		// anything.
		ASSERT_FALSE(Directo->Puntos.IsEmpty());
		ASSERT_EQ(RSI->Puntos.Num(), Directo->Puntos.Num());
		for (int32 I = 0; I < RSI->Puntos.Num(); ++I)
		{
			ASSERT_FLOAT_EQ(RSI->Puntos[I].Cierre, Directo->Puntos[I].Cierre) << I;
		}
		// The counter-check: the same object recalculated with 21 must give another number of
		// points or at least one different close. Without it, the match above would also hold if
		// the period were ignored.
		Directo->Lineas[0].Valor = 21.0f;
		Directo->Calcula(M.Barras);
		bool bDistinto = Directo->Puntos.Num() != RSI->Puntos.Num();
		for (int32 I = 0; !bDistinto && I < RSI->Puntos.Num(); ++I)
		{
			bDistinto = RSI->Puntos[I].Cierre != Directo->Puntos[I].Cierre;
		}
		EXPECT_TRUE(bDistinto) << "an RSI of 21 reads otherwise";
	}

	// SAR: the second spin box is the maximum acceleration, with two decimals.
	FGraficoIndicador* SAR = Crea(Pane, TEXT("ButtonIndSAR"));
	ASSERT_NE(SAR, nullptr);
	// The usual pairing of box K with Lineas[K - 1] does not hold here: box 2 edits
	// ValorSecundario of the first line, not the value of the second.
	EXPECT_FLOAT_EQ(SAR->Lineas[0].ValorSecundario, 0.2f);
	Pane->EditarIndicador(SAR);
	// Looked up again because the pointer from the RSI edit belongs to a popup that has closed.
	D = Dialogo(Pane);
	ASSERT_NE(D, nullptr);
	EXPECT_FLOAT_EQ(Spin(D, 2)->GetValue(), 0.2f);
	EXPECT_EQ(Spin(D, 2)->GetMinFractionalDigits(), 2);
	EXPECT_EQ(Spin(D, 1)->GetMinFractionalDigits(), 2);
	Spin(D, 2)->SetValue(0.3f);
	Llama(D, TEXT("ButCrearIndi"));
	EXPECT_FLOAT_EQ(SAR->Lineas[0].ValorSecundario, 0.3f);

	// MACD keeps its hidden histogram value; AO has no row and takes the settings' defaults.
	FGraficoIndicador* MACD = Crea(Pane, TEXT("ButtonIndMACD"));
	ASSERT_NE(MACD, nullptr);
	// MACD shows three rows, which cover Lineas[0] to Lineas[2]. Lineas[3] has no visible row, so
	// creating must leave its 20 alone.
	EXPECT_FLOAT_EQ(MACD->Lineas[3].Valor, 20.0f);
	EXPECT_FLOAT_EQ(MACD->Lineas[2].Valor, 9.0f);
	FGraficoIndicador* AO = Crea(Pane, TEXT("ButtonIndAO"));
	ASSERT_NE(AO, nullptr);
	EXPECT_EQ(AO->Indicador, ETipoIndicador::AO);
	// RSI, MACD and AO have a pane each; SAR lies over the price and adds none.
	EXPECT_EQ(Pane->CanvasArray.Num(), 3);
}

// Uses the dialog's pop-up palettes and checks the pending indicator after each choice, before
// create is ever pressed.
TEST_F(FIndicadores, PaletteThicknessAndDashAreWrittenAtOnce)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	// Opens the dialog by kind without passing through the menu. This kind shows all five rows, so
	// every spin box has a value to check.
	Pane->NuevoIndicador(ETipoIndicador::ICHIMOKU);
	UUserWidGraficoDialogoIndicador* D = Dialogo(Pane);
	ASSERT_NE(D, nullptr);
	const float Esperados[5] = {26, 9, 26, 26, 52};
	for (int32 K = 1; K <= 5; ++K)
	{
		EXPECT_FLOAT_EQ(Spin(D, K)->GetValue(), Esperados[K - 1]) << K;
	}
	// Image_14 is the swatch that goes with the button ButColorLin1_5. Reading its colour from the
	// layout keeps the test valid if the palette changes.
	const uint32 Muestra5 =
	    UUserWidGraficoDialogoIndicador::ArgbDeColor(Cast<UImage>(D->GetWidgetFromName(TEXT("Image_14")))->GetColorAndOpacity());
	struct FCaso
	{
		const TCHAR* Abre;
		const TCHAR* Popup;
		const TCHAR* Elige;
	};
	// The palette is shared, and the button that opened it decides which line gets the colour. The
	// "Lin1" in ButColorLin1_5 is not the target: after ButColorLin2 the colour goes to Lineas[1].
	Llama(D, TEXT("ButColorLin2"));
	EXPECT_EQ(Vis(D, TEXT("CanvasLineaColor")), ESlateVisibility::Visible);
	Llama(D, TEXT("ButColorLin1_5"));
	EXPECT_EQ(Vis(D, TEXT("CanvasLineaColor")), ESlateVisibility::Collapsed);
	EXPECT_EQ(D->Indicador->Lineas[1].Color, Muestra5);
	EXPECT_EQ(UUserWidGraficoDialogoIndicador::ArgbDeColor(Cast<UImage>(D->GetWidgetFromName(TEXT("ImageColor2")))->GetColorAndOpacity()),
	    Muestra5);
	EXPECT_NE(D->Indicador->Lineas[0].Color, Muestra5) << "only the chosen line";
	// The same palette button now writes the fill colour, because a different button opened the
	// palette.
	Llama(D, TEXT("ButColorRelleno"));
	Llama(D, TEXT("ButColorLin1_5"));
	EXPECT_EQ(D->Indicador->Lineas[0].RellenarColor, Muestra5);
	Llama(D, TEXT("ButTamaLin4"));
	EXPECT_EQ(Vis(D, TEXT("CanvasLineaGrosor")), ESlateVisibility::Visible);
	Llama(D, TEXT("ButTamaLin1_3"));
	EXPECT_EQ(D->Indicador->Lineas[3].Grosor, 3);
	EXPECT_EQ(Cast<UImage>(D->GetWidgetFromName(TEXT("ImageGrosor4")))->Brush.ImageSize, FVector2D(50, 3));
	EXPECT_EQ(Vis(D, TEXT("CanvasLineaGrosor")), ESlateVisibility::Collapsed);
	// ButTamaLin1_7 shares its prefix with the thickness options but belongs to the dash palette:
	// it sets Estilo, here to 3.
	Llama(D, TEXT("ButDohsLin1"));
	EXPECT_EQ(Vis(D, TEXT("CanvasLineaDash")), ESlateVisibility::Visible);
	Llama(D, TEXT("ButTamaLin1_7"));
	EXPECT_EQ(D->Indicador->Lineas[0].Estilo, 3);
	// Closing applies nothing more and adds nothing.
	const int32 Antes = Pane->GrafCanvas->Motor.Indicadores.Num();
	Llama(D, TEXT("ButCerrar"));
	EXPECT_EQ(Dialogo(Pane), nullptr);
	EXPECT_EQ(Pane->GrafCanvas->Motor.Indicadores.Num(), Antes);
}

// Covers the menu's height, its choice between a chart and a grid, and its recovery after being
// opened for an empty grid.
TEST_F(FIndicadores, TheMenuSizesItselfForShortPanesAndTheGridWins)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	struct FCaso
	{
		int32 Alto;
		uint8 Malla;
		FVector2D Esperado;
	};
	// Below 620 the menu is the pane's height less 100: 500 gives 400 and 619 gives 519. From 620
	// it jumps to the full 560. A height of -1 also gives 560, and so does any grid cell, even at
	// 500.
	for (const FCaso& C : {FCaso{500, 0, FVector2D(282, 400)}, FCaso{619, 0, FVector2D(282, 519)}, FCaso{620, 0, FVector2D(282, 560)},
	         FCaso{500, 1, FVector2D(282, 560)}, FCaso{-1, 0, FVector2D(282, 560)}})
	{
		Pane->AltoPanel = C.Alto;
		Pane->ModoMalla = C.Malla;
		Pane->ButListaIndi();
		UUserWidMenuGraficoIndi* M = Menu(Pane);
		ASSERT_NE(M, nullptr);
		UCanvasPanelSlot* Hueco = Cast<UCanvasPanelSlot>(M->GetWidgetFromName(TEXT("SizeBox"))->Slot);
		ASSERT_NE(Hueco, nullptr);
		EXPECT_EQ(Hueco->GetSize(), C.Esperado) << C.Alto << " " << int32(C.Malla);
		EXPECT_FALSE(M->Multi);
		EXPECT_EQ(M->Destino.Get(), Pane);
		EXPECT_EQ(Vis(M, TEXT("ButtonLimpiar")), ESlateVisibility::Visible);
		// Leaves no menu open, so the next round's size comes from a newly opened one.
		Pane->CerrarMenuIndica();
	}
	Pane->ModoMalla = 0;

	// A grid of four charts set beside the pane's own field: the grid is served.
	UMenuAnchor* Ancla = Cast<UMenuAnchor>(Pane->GetWidgetFromName(TEXT("MenuAnchorIndica")));
	UClass* ClaseMalla = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/Malla.Malla_C"));
	UUserWidMalla* Malla = Cast<UUserWidMalla>(CreateWidget<UUserWidget>(Juego, ClaseMalla));
	ASSERT_NE(Malla, nullptr);
	Malla->AddToViewport(5);
	for (int32 I = 0; I < 4; ++I)
	{
		UUserWidGrafico* G = Cast<UUserWidGrafico>(
		    CreateWidget<UUserWidget>(Juego, LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"))));
		ASSERT_NE(G, nullptr);
		Malla->Graficos.Add(G);
		G->AddToViewport(1);
		ASSERT_NE(G->GrafCanvas, nullptr);
		Datos(G);
	}
	// Both fields are filled before Open to make them compete. Afterwards both must be null, or a
	// later menu could pick up an old target.
	Juego->GraficoMenu = Pane;
	Juego->MallaMenu = Malla;
	Ancla->Open(true);
	UUserWidMenuGraficoIndi* M = Menu(Pane);
	ASSERT_NE(M, nullptr);
	EXPECT_TRUE(M->Multi);
	EXPECT_EQ(M->Destino.Get(), Malla);
	EXPECT_EQ(Juego->GraficoMenu.Get(), nullptr);
	EXPECT_EQ(Juego->MallaMenu.Get(), nullptr);
	// ADX sits on the button named after Aroon; the dialog serves the grid and creates on all four.
	Cast<UButton>(M->GetWidgetFromName(TEXT("ButtonIndAroon_1")))->OnClicked.Broadcast();
	// The menu hung from the chart's anchor, but the dialog opens in the grid's own, so the lookup
	// goes through Malla.
	UUserWidGraficoDialogoIndicador* D = Dialogo(Malla);
	ASSERT_NE(D, nullptr);
	EXPECT_TRUE(D->Multi);
	ASSERT_NE(Malla->IndicadorDialogo, nullptr);
	// The grid holds the pending indicator through a smart pointer and the dialog only points at
	// it. Each chart then ends up with a pane of its own.
	EXPECT_EQ(D->Indicador, Malla->IndicadorDialogo.get());
	EXPECT_EQ(TextoDe(D, TEXT("TextCabecera")), TEXT("ADX (Average Directional Index)"));
	Llama(D, TEXT("ButCrearIndi"));
	EXPECT_EQ(Dialogo(Malla), nullptr);
	for (UUserWidGrafico* G : Malla->Graficos)
	{
		ASSERT_EQ(G->CanvasArray.Num(), 1);
		EXPECT_EQ(G->CanvasArray[0]->Motor.Indicadores[0]->Indicador, ETipoIndicador::ADX);
	}
	// A chart closed with its own button leaves the grid; clearing on the grid clears the others.
	UUserWidGrafico* Cerrado = Malla->Graficos[3];
	Cerrado->ButCerrar();
	Ancla->Close();
	// Set again because the earlier opening cleared it.
	Juego->MallaMenu = Malla;
	Ancla->Open(true);
	Llama(Menu(Pane), TEXT("ButtonLimpiar"));
	EXPECT_EQ(Malla->Graficos.Num(), 3);
	EXPECT_FALSE(Malla->Graficos.Contains(Cerrado));
	for (UUserWidGrafico* G : Malla->Graficos)
	{
		EXPECT_TRUE(G->CanvasArray.IsEmpty());
	}
	Ancla->Close();

	// An empty grid ends the menu's construction early; the next menu still acts on its own pane.
	Malla->Graficos.Reset();
	Juego->MallaMenu = Malla;
	Ancla->Open(true);
	ASSERT_NE(Menu(Pane), nullptr);
	EXPECT_EQ(Vis(Menu(Pane), TEXT("ButtonLimpiar")), ESlateVisibility::Collapsed) << "nothing to clear";
	Ancla->Close();
	Malla->RemoveFromParent();
	// If the empty grid were still in MallaMenu, it would win over the chart here. The checks on
	// Destino and Multi show that it was not left behind.
	Pane->ButListaIndi();
	M = Menu(Pane);
	ASSERT_NE(M, nullptr);
	EXPECT_EQ(M->Destino.Get(), Pane);
	EXPECT_FALSE(M->Multi);
	Llama(M, TEXT("ButtonIndRSI"));
	EXPECT_NE(Dialogo(Pane), nullptr);
}

// The test addresses rows by index, so the order of the list matters to every step below.
TEST_F(FIndicadores, TheListShowsIndicatorsDrawingsAndPanesInOrderAndItsRowsAct)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	// Starts from no indicators, which fixes the rows as 0 SMA, 1 EMA, 2 the price drawing, 3 RSI
	// and 4 the drawing on the RSI pane.
	Pane->LimpiarIndicadores();
	Crea(Pane, TEXT("ButtonIndSMA"));
	Crea(Pane, TEXT("ButtonIndEMA"));
	FGraficoIndicador* RSI = Crea(Pane, TEXT("ButtonIndRSI"));
	ASSERT_NE(RSI, nullptr);
	FDatosDibujo* Linea = new FDatosDibujo();
	Linea->Nombre = TEXT("Linea tendencia");
	Pane->GrafCanvas->Motor.Dibujos.Add(Linea);
	FDatosDibujo* Otra = new FDatosDibujo();
	Otra->Nombre = TEXT("Soporte RSI");
	Pane->CanvasArray[0]->Motor.Dibujos.Add(Otra);
	Pane->VerInformacion(0);
	ASSERT_NE(Pane->GraficoInfor, nullptr);
	// Reads the rows afresh on each call, since the list changes during the test. A bar follows
	// every name, the last one included, so expected strings end with one.
	const auto Nombres = [Pane]()
	{
		FString T;
		for (UUserWidGraficoIndiRow* R : Pane->FilasIndicadores)
		{
			T += TextoDe(R, TEXT("TextNombre")) + TEXT("|");
		}
		return T;
	};
	// Copies of the names, because the SMA is deleted later in the test.
	const FString SMA = Pane->GrafCanvas->Motor.Indicadores[0]->Nombre;
	const FString EMA = Pane->GrafCanvas->Motor.Indicadores[1]->Nombre;
	// The price canvas comes first, indicators before drawings, and then each side pane with its
	// indicator followed by its drawings.
	EXPECT_EQ(Nombres(), SMA + TEXT("|") + EMA + TEXT("|Linea tendencia|") + RSI->Nombre + TEXT("|Soporte RSI|"));
	UWidget* Caja = Cast<UUserWidget>(Pane->Divisor)->GetWidgetFromName(TEXT("VerticalBoxIndicadores"));

	// Unchecking the RSI row hides its pane and drops its drawing from the list.
	UUserWidGraficoIndiRow* FilaRSI = Pane->FilasIndicadores[3];
	// Setting the box from code does not fire its change event, so the handler is called by hand
	// with the same value.
	Cast<UCheckBox>(FilaRSI->GetWidgetFromName(TEXT("CheckValor")))->SetIsChecked(false);
	FilaRSI->ButCheck(false);
	EXPECT_FALSE(RSI->Activo);
	EXPECT_EQ(Pane->CanvasArray[0]->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Caja->GetVisibility(), ESlateVisibility::Collapsed);
	// Five rows become four: the pane's drawing goes, but the RSI row stays so that the indicator
	// can be switched on again.
	EXPECT_EQ(Pane->FilasIndicadores.Num(), 4);
	// Taken from the array again, as the previous call changed the list.
	Pane->FilasIndicadores[3]->ButCheck(true);
	EXPECT_EQ(Pane->FilasIndicadores.Num(), 5);
	EXPECT_EQ(Caja->GetVisibility(), ESlateVisibility::Visible);

	// All at once, both ways.
	for (const bool bMostrar : {false, true})
	{
		Pane->MostrarIndicadores(bMostrar);
		for (FGraficoIndicador* I : Pane->GrafCanvas->Motor.Indicadores)
		{
			EXPECT_EQ(I->Activo, bMostrar);
		}
		EXPECT_EQ(Linea->Visible, bMostrar);
		EXPECT_EQ(RSI->Activo, bMostrar);
		EXPECT_EQ(Caja->GetVisibility(), bMostrar ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		for (UUserWidGraficoIndiRow* R : Pane->FilasIndicadores)
		{
			EXPECT_EQ(Cast<UCheckBox>(R->GetWidgetFromName(TEXT("CheckValor")))->IsChecked(), bMostrar);
		}
	}

	// The padlock, pressed twice; hover colours.
	UUserWidGraficoIndiRow* FilaLinea = Pane->FilasIndicadores[2];
	ASSERT_EQ(FilaLinea->Dibujo, Linea);
	UImage* Candado = Cast<UImage>(FilaLinea->GetWidgetFromName(TEXT("ImageBloqueo")));
	// Looks at the brush on each call because pressing the padlock swaps the texture.
	const auto Textura = [Candado]() { return Candado->Brush.GetResourceObject(); };
	FilaLinea->ButBloquear();
	EXPECT_EQ(Linea->Bloqueado, 1);
	// Loading an asset that is already in memory returns the same object, so comparing pointers is
	// enough.
	EXPECT_EQ(Textura(), LoadObject<UTexture2D>(nullptr, UUserWidGraficoIndiRow::Candado));
	FilaLinea->ButBloquear();
	EXPECT_EQ(Linea->Bloqueado, 0);
	EXPECT_EQ(Textura(), LoadObject<UTexture2D>(nullptr, UUserWidGraficoIndiRow::CandadoAbierto));
	UBorder* Fondo = Cast<UBorder>(FilaLinea->GetWidgetFromName(TEXT("BorderRow")));
	for (const int32 Oscuro : {0, 1})
	{
		FilaLinea->AplicaTema(Oscuro);
		// Read after the theme is applied, since leaving the row must restore that theme's colour.
		// The hover colour is converted to sRGB before packing, to match the hex constants.
		const FLinearColor Normal = Fondo->GetBrushColor();
		FilaLinea->OnMouseEnterBlu(FGeometry(), FPointerEvent());
		EXPECT_EQ(Fondo->GetBrushColor().ToFColor(true).ToPackedARGB(), Oscuro ? 0xff5a5a5au : 0xffdcdcdcu);
		FilaLinea->OnMouseLeaveBlu(FGeometry(), FPointerEvent());
		EXPECT_EQ(Fondo->GetBrushColor(), Normal);
	}

	// A row deletes its own item from its handler; an open dialog on it closes with it.
	Pane->EditarIndicador(RSI);
	ASSERT_NE(Dialogo(Pane), nullptr);
	EXPECT_EQ(Pane->IndicadorEditado, RSI);
	Pane->FilasIndicadores[3]->ButBorrar();
	EXPECT_EQ(Dialogo(Pane), nullptr);
	EXPECT_EQ(Pane->IndicadorEditado, nullptr);
	EXPECT_TRUE(Pane->CanvasArray.IsEmpty());
	// The drawing on the RSI pane goes too, because its canvas was removed along with the
	// indicator.
	EXPECT_EQ(Nombres(), SMA + TEXT("|") + EMA + TEXT("|Linea tendencia|"));
	// Lets two frames pass before a second row deletes its own item.
	FUIDriver::AdvanceTime(2.f / 60.f);
	Pane->FilasIndicadores[0]->ButBorrar();
	EXPECT_EQ(Pane->GrafCanvas->Motor.Indicadores.Num(), 1);
	EXPECT_EQ(Nombres(), EMA + TEXT("|Linea tendencia|"));
}

// Removes indicators by four routes (row, close button of the pane, clear all, cancelled dialog)
// and checks that no pointer or popup outlives them.
TEST_F(FIndicadores, PanesGoWithTheirIndicatorAndTakeTheirDialogWithThem)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	Pane->LimpiarIndicadores();
	Pane->VerInformacion(0);
	FGraficoIndicador* RSI = Crea(Pane, TEXT("ButtonIndRSI"));
	ASSERT_NE(RSI, nullptr);
	UGraficoCanvas* Panel = Pane->CanvasArray[0];
	UWidget* Caja = Cast<UUserWidget>(Pane->Divisor)->GetWidgetFromName(TEXT("VerticalBoxIndicadores"));
	EXPECT_EQ(Caja->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(Panel->Motor.MargenSuperior, 0);
	EXPECT_EQ(Panel->Motor.PanelIndicador, 1);

	// The pane's only drawing goes; the pane stays.
	FDatosDibujo* Dibujo = new FDatosDibujo();
	Dibujo->Nombre = TEXT("Soporte");
	Panel->Motor.Dibujos.Add(Dibujo);
	// The drawing was added directly to the engine, which does not touch the list, so its row
	// exists only after this rebuild.
	Pane->RehacerListaIndicadores();
	ASSERT_EQ(Pane->FilasIndicadores.Num(), 2);
	Pane->FilasIndicadores[1]->ButBorrar();
	EXPECT_TRUE(Panel->Motor.Dibujos.IsEmpty());
	EXPECT_EQ(Pane->CanvasArray.Num(), 1);
	EXPECT_EQ(Pane->FilasIndicadores.Num(), 1);

	// An indicator the pane does not hold changes nothing but the list.
	FGraficoIndicador Ajeno;
	// Counts calls by name; the difference of one shows that the list is rebuilt even when nothing
	// was found.
	const int32 Antes = Pane->Veces(TEXT("RehacerListaIndicadores"));
	Pane->BorrarIndicador(&Ajeno);
	EXPECT_EQ(Pane->Veces(TEXT("RehacerListaIndicadores")), Antes + 1);
	EXPECT_EQ(Pane->CanvasArray.Num(), 1);

	// The pane's own close button, with the dialog open on its indicator.
	Pane->EditarIndicador(RSI);
	ASSERT_NE(Dialogo(Pane), nullptr);
	// Closes from the canvas itself, not from a row or the dialog. It must still reach the chart's
	// clean-up, and neither Panel nor RSI may be used afterwards.
	Panel->ButCerrar();
	EXPECT_TRUE(Pane->CanvasArray.IsEmpty());
	EXPECT_EQ(Caja->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Dialogo(Pane), nullptr) << "the dialog goes with its indicator";
	EXPECT_EQ(Pane->IndicadorEditado, nullptr);
	EXPECT_TRUE(Pane->FilasIndicadores.IsEmpty());

	// Clearing all with the dialog open on an overlay.
	FGraficoIndicador* SMA = Crea(Pane, TEXT("ButtonIndSMA"));
	ASSERT_NE(SMA, nullptr);
	Pane->EditarIndicador(SMA);
	ASSERT_NE(Dialogo(Pane), nullptr);
	Pane->LimpiarIndicadores();
	EXPECT_EQ(Dialogo(Pane), nullptr);
	EXPECT_EQ(Pane->IndicadorEditado, nullptr);
	EXPECT_TRUE(Pane->GrafCanvas->Motor.Indicadores.IsEmpty());
	// A pick whose dialog is closed unapplied adds nothing.
	Pane->NuevoIndicador(ETipoIndicador::EMA);
	// Goes through the cancel button's press event, a different way out from the ButCerrar call
	// used elsewhere.
	Cast<UButton>(Dialogo(Pane)->GetWidgetFromName(TEXT("ButCancel")))->OnPressed.Broadcast();
	EXPECT_EQ(Dialogo(Pane), nullptr);
	EXPECT_TRUE(Pane->GrafCanvas->Motor.Indicadores.IsEmpty());
}

// Calls can still arrive after a chart is closed, such as replies to earlier requests. Each must
// find the canvas gone and return without effect.
TEST_F(FIndicadores, AClosedPaneLetsGoOfItsCanvasAndIgnoresEveryLaterCall)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	FGraficoIndicador* RSI = Crea(Pane, TEXT("ButtonIndRSI"));
	ASSERT_NE(RSI, nullptr);
	Pane->EditarIndicador(RSI);
	ASSERT_NE(Dialogo(Pane), nullptr);
	// A weak pointer does not keep the canvas alive, so it can tell whether the close really
	// released it.
	TWeakObjectPtr<UGraficoCanvas> Canvas = Pane->GrafCanvas.Get();
	// Filled by hand to show that closing also withdraws the chart from the hand-over field.
	Juego->GraficoMenu = Pane;
	Pane->ButCerrar();
	EXPECT_EQ(Pane->GrafCanvas, nullptr);
	EXPECT_FALSE(Canvas.IsValid()) << "the canvas is released at once";
	EXPECT_TRUE(Pane->CanvasArray.IsEmpty());
	EXPECT_EQ(Dialogo(Pane), nullptr);
	EXPECT_EQ(Pane->IndicadorEditado, nullptr);
	EXPECT_EQ(Juego->GraficoMenu.Get(), nullptr);
	// Every entry point after the close: nothing happens, nothing breaks.
	const int32 Repintados = Pane->Repintados;
	Pane->ActualizarCotizacion(4.6f, 100, FDateTime(2024, 3, 5, 17, 0, 0), 4.7f, 4.3f, 4.61f, 10, 4.59f, 10);
	Pane->Repintar();
	Pane->RecalcularIndicadores();
	Pane->RespuestaValor(TEXT("x"), 200, true);
	Pane->RespuestaHistorico(TEXT("{}"), 200, true);
	Pane->RespuestaIntradia(TEXT("{}"), 200, true);
	Pane->RespuestaIntradiaDias(TEXT("{}"), 200, true);
	Pane->NuevoIndicador(ETipoIndicador::SMA);
	// Normally opens the menu for this chart. Here it must open nothing and also leave GraficoMenu
	// null.
	Pane->ButListaIndi();
	EXPECT_EQ(Dialogo(Pane), nullptr);
	EXPECT_EQ(Menu(Pane), nullptr);
	EXPECT_EQ(Juego->GraficoMenu.Get(), nullptr);
	// A second close has to be harmless too. The 0.2 seconds that follow give any delayed repaint
	// time to be counted.
	Pane->ButCerrar();
	FUIDriver::AdvanceTime(0.2);
	EXPECT_EQ(Pane->Repintados, Repintados);
	EXPECT_EQ(Pane->GrafCanvas, nullptr);
	// The home panel holding it lets go at its next price update.
	UUserWidContenido* Inicio = NewObject<UUserWidContenido>(Juego);
	Inicio->GrafCanvas0 = Pane;
	FDatosGrafico Cotizacion = Pane->DatosValor;
	Inicio->ActualizaValor(Cotizacion);
	EXPECT_EQ(Inicio->GrafCanvas0, nullptr);
}

// The screenshots are only checked for having been written, not compared with stored images; the
// theme checks in between are the ones that test values.
TEST_F(FIndicadores, HeadlessScreenshotsOfTheMenuTheDialogAndTheIndicatorsTab)
{
	FOutputDeviceNull Nulo_;
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	Pane->LimpiarIndicadores();
	Crea(Pane, TEXT("ButtonIndSMA"));
	Crea(Pane, TEXT("ButtonIndRSI"));
	FDatosDibujo* Linea = new FDatosDibujo();
	Linea->Nombre = TEXT("Linea tendencia");
	Linea->ColorLine = 0xffb40100u;
	Pane->GrafCanvas->Motor.Dibujos.Add(Linea);
	Pane->AltoPanel = 560;
	Pane->VerInformacion(0);
	// The panes take their measured sizes on the next ticks, then the charts repaint.
	FUIDriver::AdvanceTime(0.3);
	Pane->Repintar();
	FUIDriver::AdvanceTime(4.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("indicators-tab.png")));
	// Dark, then light again: the engine, the panes and the rows follow.
	ASSERT_TRUE(Pane->CallFunctionByNameWithArguments(TEXT("ButDark"), Nulo_, nullptr, true));
	EXPECT_EQ(Pane->FormatoOscuro, 1);
	EXPECT_EQ(Pane->GrafCanvas->Motor.FormatoDark, 1);
	EXPECT_EQ(Pane->CanvasArray[0]->Motor.FormatoDark, 1);
	EXPECT_EQ(Pane->GrafCanvas->Motor.ColorFondoGra, FColor(0xff141414u));
	EXPECT_EQ(TextoDe(Pane, TEXT("TextDark")), TEXT("Light"));
	for (UUserWidGraficoIndiRow* R : Pane->FilasIndicadores)
	{
		EXPECT_EQ(R->Dark, 1);
	}
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("indicators-tab-dark.png")));
	Pane->ButDark();
	EXPECT_EQ(Pane->FormatoOscuro, 0);
	EXPECT_EQ(Pane->CanvasArray[0]->Motor.FormatoDark, 0);
	EXPECT_EQ(TextoDe(Pane, TEXT("TextDark")), TEXT("Dark"));
	EXPECT_EQ(Pane->FilasIndicadores[0]->Dark, 0);
	Pane->ButListaIndi();
	// A newly opened popup gets two frames before its picture is taken; the dialog and the palette
	// below get the same.
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_NE(Menu(Pane), nullptr);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("indicator-menu.png")));
	Llama(Menu(Pane), TEXT("ButtonIndBOLL"));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_NE(Dialogo(Pane), nullptr);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("indicator-dialog.png")));
	Llama(Dialogo(Pane), TEXT("ButColorLin1"));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("indicator-dialog-palette.png")));
}

// Runs four passes, dark and light outside a grid and then inside one, and checks that each part
// of the chart follows the format.
TEST_F(FIndicadores, DarkAndLightPassesReachTheQuoteRowThePeriodButtonsAndAGridSeparator)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	ASSERT_NE(Pane->FilaCotizacion, nullptr);
	// Chosen before the passes, so that there is one marked period button whose look must survive
	// each change of format.
	Pane->OnBut5D();
	UButton* Marcado = Cast<UButton>(Pane->GetWidgetFromName(TEXT("But5d")));
	ASSERT_NE(Marcado, nullptr);
	const auto Letra = [Pane](const TCHAR* Texto)
	{
		UTextBlock* T = Cast<UTextBlock>(Pane->GetWidgetFromName(FName(Texto)));
		// A missing text block gives transparent, which matches neither white nor black, so the
		// check fails instead of crashing.
		return T ? T->GetColorAndOpacity().GetSpecifiedColor() : FLinearColor::Transparent;
	};
	// A grid cell also recolours its separator.
	for (const uint8 Malla : {uint8(0), uint8(1)})
	{
		Pane->ModoMalla = Malla;
		UBorder* Sepa = Cast<UBorder>(Pane->GetWidgetFromName(TEXT("BorderSepa")));
		ASSERT_NE(Sepa, nullptr);
		// Read once per grid mode, before any switch, so both passes outside a grid compare with
		// the same starting colour.
		const FLinearColor SepaAntes = Sepa->GetBrushColor();
		for (const int32 Oscuro : {1, 0})
		{
			SCOPED_TRACE(testing::Message() << "grid " << int32(Malla) << " dark " << Oscuro);
			// ButDark flips the current state, so the opposite is set first: for Oscuro 1 the
			// field becomes 0 and the press brings it to 1.
			Pane->FormatoOscuro = 1 - Oscuro;
			Pane->ButDark();
			ASSERT_EQ(Pane->GrafCanvas->Motor.FormatoDark, Oscuro);
			EXPECT_EQ(Pane->FilaCotizacion->Oscuro, Oscuro);
			// Its name and time, not only its flashing cells, stay readable on its background.
			const FColor Tinta2 = (Oscuro ? Juego->ColoresFilaOscuro : Juego->ColoresFilaClaro)[2];
			for (const TCHAR* Celda : {TEXT("BorderNombreLargo"), TEXT("BorderHora"), TEXT("BorderUltimo")})
			{
				const UBorder* B = Cast<UBorder>(Pane->FilaCotizacion->GetWidgetFromName(FName(Celda)));
				ASSERT_NE(B, nullptr) << FString(Celda).ToUtf8();
				EXPECT_EQ(B->ContentColorAndOpacity, FLinearColor::FromSRGBColor(Tinta2)) << FString(Celda).ToUtf8();
			}
			const FLinearColor Tinta = Oscuro ? FLinearColor::White : FLinearColor::Black;
			for (const UUserWidGrafico::FBotonPeriodo& P : UUserWidGrafico::BotonesPeriodo)
			{
				EXPECT_EQ(Letra(P.Texto), Tinta) << FString(P.Texto).ToUtf8();
				UButton* B = Cast<UButton>(Pane->GetWidgetFromName(FName(P.Boton)));
				ASSERT_NE(B, nullptr);
				// The chosen period stays marked; the others take the format's fill.
				EXPECT_EQ(B->GetStyle().Normal.DrawAs == ESlateBrushDrawType::RoundedBox, B == Marcado) << FString(P.Boton).ToUtf8();
				if (B != Marcado)
				{
					// A red part below 0.1 counts as a dark fill. It must be below in dark format
					// and not below in light.
					EXPECT_EQ(B->GetStyle().Normal.TintColor.GetSpecifiedColor().R < 0.1f, Oscuro == 1) << FString(P.Boton).ToUtf8();
				}
			}
			const FLinearColor Sepa_ = Sepa->GetBrushColor();
			if (Malla)
			{
				// The hex digits are red, green, blue, alpha: an opaque light grey in dark format
				// and an opaque dark grey in light.
				EXPECT_EQ(Sepa_, FLinearColor(FColor::FromHex(Oscuro ? TEXT("ccccccFF") : TEXT("444444FF"))));
			}
			else
			{
				EXPECT_EQ(Sepa_, SepaAntes) << "outside a grid the separator keeps its colour";
			}
		}
	}
}
