// The drawing tools of a chart window driven as a user would: the tools menu, placing a drawing and
// its properties dialog (pickers, check boxes, text size, name, text, prices, lock, compact and full
// body), and the dialog going with its drawing.
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoDialogoDibujo.h"
#include "ChartWindows/UserWidGraficoDialogoIndicador.h"
#include "ChartWindows/UserWidGraficoIndiRow.h"
#include "ChartWindows/UserWidgetMenuDibujo.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "CotizacionPrueba.h"
#include "Render2D/Texture2D.h"
#include "Shell/ShellUtil.h"
#include "ShellTestSupport.h"

using PruebaShell::Cotizacion;

namespace
{
	// Path prefixes for FUIDriver, each ending in a slash so that a widget's name can be appended:
	// Dialogo_ + "ButOk" gives "DialogoDibujo/ButOk".
	const FString Pane_ = TEXT("WidgetVetanaPC/BlueGrafico/");
	const FString Dialogo_ = TEXT("DialogoDibujo/");
	const FString Menu_ = TEXT("MenuDibujo/");

	// Opens one chart with its quote and a day of bars loaded, and offers helpers to draw on it
	// and to read the dialog that opens for the new drawing. The tests reach widgets by path and
	// compare them with the FDatosDibujo the dialog edits.
	class FDialogoDibujo : public FEscritorioGraficos
	{
	public:
		void SetUp() override
		{
			FEscritorioGraficos::SetUp();
			// A failed ASSERT in the base SetUp only returns from that function, so it has to be
			// looked for here before its results are used.
			if (HasFatalFailure())
			{
				return;
			}
			Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
			ASSERT_NE(Pane, nullptr);
			// The order matters: the quote is answered and delivered first, and only then is the
			// day's series looked for among the requests. The trade time of 15:00:09 fits the 360
			// one-minute bars that follow, since 09:00 plus 360 minutes is 15:00.
			ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"), TEXT("2024-03-05 15:00:09"))));
			Entrega();
			// Prices climb a cent a minute from 4.00 to 4.89 and start again every 90 bars, so the
			// plot has a price range to draw in.
			ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200,
			    PruebaShell::PaginaIntradia(
			        PruebaShell::MinutosDesdeLasNueve(360), [](int32 I) { return 4.0f + 0.01f * static_cast<float>(I % 90); })));
			Entrega();
			FUIDriver::AdvanceTime(2.f / 60.f);
		}

		// The engine of the price chart. Indicator panes have engines and drawing lists of their
		// own, which this does not reach.
		FGraficoMotorCanvas& M() const { return Pane->GrafCanvas->Motor; }

		// The viewport point at a share of the price chart's plot.
		FVector2D EnGrafico(double FX, double FY) const
		{
			// The layout is brought up to date first, because the cached geometry read next is
			// only as fresh as the last pass. The shares run from the top left corner: {0.3, 0.7}
			// is 30% across and 70% down.
			FSlateApplication::Get().Layout();
			const FGeometry& G = Pane->GrafCanvas->BorderGrafico->GetCachedGeometry();
			return G.LocalToAbsolute(FVector2D(G.GetLocalSize().X * FX, G.GetLocalSize().Y * FY));
		}

		// Picks the tool in the tools menu and draws it from one point of the chart to another.
		FDatosDibujo* Dibuja(const TCHAR* Boton, FVector2D Desde, FVector2D Hasta)
		{
			// EXPECT is used throughout because gtest's ASSERT macros cannot be used in a function
			// that returns a value. Callers must check the result for null.
			EXPECT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButListaDibujo")));
			FUIDriver::AdvanceTime(0.05);
			EXPECT_TRUE(FUIDriver::Click(Menu_ + Boton)) << FString(Boton).ToUtf8();
			FUIDriver::AdvanceTime(0.6);
			const FVector2D A = EnGrafico(Desde.X, Desde.Y);
			const FVector2D B = EnGrafico(Hasta.X, Hasta.Y);
			// Counted before the press, since the drawing joins the list when the button goes
			// down, not when it is released.
			const int32 Antes = M().Dibujos.Num();
			FUIDriver::MouseMove(A);
			FUIDriver::AdvanceTime(0.02);
			FUIDriver::MouseDown(A);
			for (int32 I = 1; I <= 4; ++I)
			{
				FUIDriver::AdvanceTime(0.02);
				// Moves in quarters of the way, the last one landing on B before the release. The
				// divisor is 4.0 because a whole-number division would give 0 for the first three
				// steps. With A equal to B, as for a text, the pointer stays put.
				FUIDriver::MouseMove(A + (B - A) * (I / 4.0));
			}
			FUIDriver::MouseUp(B);
			FUIDriver::AdvanceTime(0.05);
			EXPECT_EQ(M().Dibujos.Num(), Antes + 1);
			// New drawings go to the end of the list, so Last is the new one provided that exactly
			// one was added; otherwise the result is null.
			return M().Dibujos.Num() == Antes + 1 ? M().Dibujos.Last() : nullptr;
		}

		// The drawing dialog the pane has open now, or null when the anchor holds none. Ask again
		// after each step that may close or reopen it instead of keeping the pointer.
		UUserWidGraficoDialogoDibujo* Dialogo() const
		{
			UMenuAnchor* A = ShellUtil::Hijo<UMenuAnchor>(Pane, TEXT("MenuDibujoDef"));
			return A ? Cast<UUserWidGraficoDialogoDibujo>(A->GetMenuWidget()) : nullptr;
		}

		// The width and height set on the dialog's size box, which tell the compact body from the
		// full one. (-1, -1) means that the box was not found.
		FVector2D Cuerpo() const
		{
			USizeBox* Caja = FUIDriver::Find<USizeBox>(Dialogo_ + TEXT("SizeBox"));
			return Caja ? FVector2D(Caja->WidthOverride, Caja->HeightOverride) : FVector2D(-1, -1);
		}

		ESlateVisibility Vis(const TCHAR* Nombre) const
		{
			UWidget* W = FUIDriver::Find(Dialogo_ + Nombre);
			// A missing widget is reported here, so the Collapsed returned for it cannot pass
			// unnoticed where a test expects Collapsed.
			EXPECT_NE(W, nullptr) << FString(Nombre).ToUtf8();
			return W ? W->GetVisibility() : ESlateVisibility::Collapsed;
		}

		// Clicks a widget of the dialog and lets one frame run, so that what the click changed can
		// be read at once. The result says only whether the click was made.
		bool Pulsa(const TCHAR* Nombre) const
		{
			const bool bHecho = FUIDriver::Click(Dialogo_ + Nombre);
			FUIDriver::AdvanceTime(1.f / 60.f);
			return bHecho;
		}

		// The object an image's brush draws. Tests compare it by address with a texture from
		// LoadObject, which returns the object already loaded for the same path.
		static UObject* Recurso(const FString& Ruta)
		{
			UImage* I = FUIDriver::Find<UImage>(Ruta);
			return I ? I->GetBrush().GetResourceObject() : nullptr;
		}

		// Set by SetUp before each test body runs.
		UUserWidGrafico* Pane = nullptr;
	};
}

TEST_F(FDialogoDibujo, TheToolsMenuTakesItsPaneAndASupportExtendsBothWaysWithoutFill)
{
	ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButListaDibujo")));
	FUIDriver::AdvanceTime(0.05);
	UUserWidgetMenuDibujo* Menu = FUIDriver::Find<UUserWidgetMenuDibujo>(TEXT("MenuDibujo"));
	ASSERT_NE(Menu, nullptr);
	EXPECT_EQ(Menu->Grafico.Get(), Pane);
	// The pane reaches the menu through this field of the game object, which must be empty once
	// the menu has taken it.
	EXPECT_EQ(Juego->GraficoMenu.Get(), nullptr) << "the hand-over field was left set";
	ASSERT_TRUE(FUIDriver::Click(Menu_ + TEXT("ButtonSoporte")));
	EXPECT_EQ(FUIDriver::Find(TEXT("MenuDibujo")), nullptr) << "a pick closes the menu";
	EXPECT_TRUE(Pane->HerramientaDibujo.Activa);
	EXPECT_EQ(Pane->HerramientaDibujo.Tipo, FDatosDibujo::Soporte);
	EXPECT_EQ(Pane->GetCursor(), EMouseCursor::Crosshairs);

	// The tool is armed already; Dibuja opens the menu and picks it once more, and still just one
	// drawing must come of the drag.
	FDatosDibujo* Soporte = Dibuja(TEXT("ButtonSoporte"), {0.3, 0.7}, {0.6, 0.7});
	ASSERT_NE(Soporte, nullptr);
	EXPECT_EQ(Soporte->Tipo, FDatosDibujo::Soporte);
	EXPECT_TRUE(Soporte->ExtenderLinea1 && Soporte->ExtenderLinea2);
	ASSERT_NE(Dialogo(), nullptr);
	EXPECT_EQ(Dialogo()->Dibujo, Soporte);
	// The same kind of hand-over as for the menu: the drawing now lives in the dialog's own
	// Dibujo.
	EXPECT_EQ(Juego->DibujoActual, nullptr) << "the dialog took the drawing and cleared the field";
	EXPECT_TRUE(Juego->TecladoShow);
	EXPECT_EQ(Vis(TEXT("CheckRellenar")), ESlateVisibility::Hidden);
	EXPECT_EQ(Vis(TEXT("ButColorReyenar")), ESlateVisibility::Hidden);
	UCheckBox* A = FUIDriver::Find<UCheckBox>(Dialogo_ + TEXT("CheckExtenderA"));
	ASSERT_NE(A, nullptr);
	EXPECT_TRUE(A->IsChecked());
	EXPECT_EQ(Cuerpo(), UUserWidGraficoDialogoDibujo::TamanoCompacto);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-dibujo-soporte.png")));
	// "ButtonLimpiar" with nothing left to clear still closes the menu and leaves the lists empty.
	ASSERT_TRUE(Pulsa(TEXT("ButBorrar")));
	ASSERT_TRUE(M().Dibujos.IsEmpty());
	ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButListaDibujo")));
	FUIDriver::AdvanceTime(0.05);
	ASSERT_TRUE(FUIDriver::Click(Menu_ + TEXT("ButtonLimpiar")));
	EXPECT_EQ(FUIDriver::Find(TEXT("MenuDibujo")), nullptr);
	EXPECT_TRUE(M().Dibujos.IsEmpty());
	// The panes are checked one by one because each keeps its own list.
	for (const UGraficoCanvas* P : Pane->CanvasArray)
	{
		EXPECT_TRUE(P->Motor.Dibujos.IsEmpty());
	}
}

TEST_F(FDialogoDibujo, ARectanglesExtensionsAreDisabledAndAnyOtherDrawingOpensCompact)
{
	FDatosDibujo* Cuadro = Dibuja(TEXT("ButtonCuadrado"), {0.2, 0.3}, {0.4, 0.6});
	ASSERT_NE(Cuadro, nullptr);
	ASSERT_NE(Dialogo(), nullptr);
	// A rectangle leaves both extension boxes without a use, so they are greyed out, while the
	// fill controls a support hides are shown.
	for (const TCHAR* Nombre : {TEXT("CheckExtenderA"), TEXT("CheckExtenderB")})
	{
		UWidget* W = FUIDriver::Find(Dialogo_ + Nombre);
		ASSERT_NE(W, nullptr);
		EXPECT_FALSE(W->GetIsEnabled()) << FString(Nombre).ToUtf8();
	}
	EXPECT_EQ(Vis(TEXT("CheckRellenar")), ESlateVisibility::Visible);
	// At the layout's size; the first "ButCompleto" opens it whole and fills the prices.
	EXPECT_EQ(Cuerpo(), UUserWidGraficoDialogoDibujo::TamanoCompacto);
	EXPECT_FALSE(Dialogo()->Completo);
	ASSERT_TRUE(Pulsa(TEXT("ButCompleto")));
	EXPECT_EQ(Cuerpo(), UUserWidGraficoDialogoDibujo::TamanoCompleto);
	EXPECT_TRUE(Dialogo()->Completo);
	USpinBox* Precio = FUIDriver::Find<USpinBox>(Dialogo_ + TEXT("SpinDatoLin2"));
	ASSERT_NE(Precio, nullptr);
	// The second price box stands for the end point; the first one stands for the start, as the
	// test of OK shows.
	EXPECT_FLOAT_EQ(Precio->GetValue(), Cuadro->endPointY);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-dibujo-rectangulo.png")));
}

TEST_F(FDialogoDibujo, ATextOpensWholeWithItsBoxSwitchAndTheBodyToggles)
{
	// Both points are the same because a text is complete on the press and needs no drag.
	FDatosDibujo* Nota = Dibuja(TEXT("ButtonTexto"), {0.25, 0.2}, {0.25, 0.2});
	ASSERT_NE(Nota, nullptr);
	EXPECT_EQ(Nota->Tipo, FDatosDibujo::Texto_);
	ASSERT_NE(Dialogo(), nullptr);
	EXPECT_EQ(Cuerpo(), UUserWidGraficoDialogoDibujo::TamanoCompleto);
	EXPECT_TRUE(Dialogo()->Completo);
	// For a text the dialog reuses the first extension box as the switch for the frame and hides
	// the second one.
	EXPECT_EQ(Texto(Dialogo_ + TEXT("TextBlockLineaA")), TEXT("Cuadro"));
	EXPECT_EQ(Texto(Dialogo_ + TEXT("TextoDibu")), TEXT("Texto"));
	EXPECT_EQ(Vis(TEXT("CheckExtenderB")), ESlateVisibility::Hidden);
	UComboBoxString* Tamano = FUIDriver::Find<UComboBoxString>(Dialogo_ + TEXT("ComboSizeText"));
	ASSERT_NE(Tamano, nullptr);
	EXPECT_EQ(Tamano->GetSelectedOption(), TEXT("14"));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-dibujo-texto.png")));
	// A text starts whole, so the first press shrinks the body and the next one brings it back,
	// the reverse of the other drawings.
	ASSERT_TRUE(Pulsa(TEXT("ButCompleto")));
	EXPECT_EQ(Cuerpo(), UUserWidGraficoDialogoDibujo::TamanoCompacto);
	ASSERT_TRUE(Pulsa(TEXT("ButCompleto")));
	EXPECT_EQ(Cuerpo(), UUserWidGraficoDialogoDibujo::TamanoCompleto);

	// The first check box switches the box around the text; the size from the list, kept in the dialog.
	ASSERT_TRUE(Pulsa(TEXT("CheckExtenderA")));
	EXPECT_TRUE(Nota->CuadroPintar);
	ASSERT_TRUE(FUIDriver::Click(Dialogo_ + TEXT("ComboSizeText")));
	ASSERT_TRUE(Tamano->IsOpen());
	FSlateApplication::Get().Layout();
	const FGeometry& G = Tamano->OpenList->GetCachedGeometry();
	// Half a row past four whole rows is the middle of the fifth row, which holds size 16. This
	// rests on the order of the sizes in the list and on the list not being scrolled.
	const FVector2D Fila16 = G.LocalToAbsolute(FVector2D(10, Tamano->GetRowHeight() * 4.5));
	FUIDriver::MouseDown(Fila16);
	FUIDriver::MouseUp(Fila16);
	EXPECT_EQ(Nota->TextoSize, 16);
	ASSERT_NE(Dialogo(), nullptr) << "a pick in the size list closed the dialog";
	// A size text that is none of the six changes nothing.
	Dialogo()->ComboSizeText(TEXT("13"), ESelectInfo::Direct);
	EXPECT_EQ(Nota->TextoSize, 16);
	ASSERT_TRUE(Pulsa(TEXT("CheckRellenarTexto")));
	EXPECT_TRUE(Nota->TextoRelleno);
}

TEST_F(FDialogoDibujo, CloseKeepsTheOldNameButWhatThePickersSetStays)
{
	FDatosDibujo* Linea = Dibuja(TEXT("ButtonLinea"), {0.15, 0.75}, {0.45, 0.25});
	ASSERT_NE(Linea, nullptr);
	ASSERT_NE(Dialogo(), nullptr);
	// Kept to show that editing and closing the dialog leave the drawing's start date alone.
	const FDateTime Desde = Linea->entryStartFecha;
	ASSERT_TRUE(Pulsa(TEXT("ButCompleto")));
	UEditableTextBase* Nombre = FUIDriver::Find<UEditableTextBase>(Dialogo_ + TEXT("EditableNombreLinea"));
	ASSERT_NE(Nombre, nullptr);
	EXPECT_EQ(Nombre->GetText().ToString(), TEXT("Linea"));
	// Emptied first, so that the field holds just the name typed next.
	Nombre->SetText(FText());
	ASSERT_TRUE(FUIDriver::Type(Dialogo_ + TEXT("EditableNombreLinea"), TEXT("Canal alcista")));
	// Thickness 3, dash 2, the third swatch as the line's colour, the first extension.
	ASSERT_TRUE(Pulsa(TEXT("ButTamaLin1")));
	EXPECT_EQ(Vis(TEXT("CanvasLineaGrosor")), ESlateVisibility::Visible);
	ASSERT_TRUE(Pulsa(TEXT("ButTamaLin1_3")));
	EXPECT_EQ(Vis(TEXT("CanvasLineaGrosor")), ESlateVisibility::Collapsed);
	ASSERT_TRUE(Pulsa(TEXT("ButDohsLin1")));
	// Despite its name this button picks a dash style: the thickness and dash pickers share one
	// run of button names, and number 6 gives dash 2.
	ASSERT_TRUE(Pulsa(TEXT("ButTamaLin1_6")));
	ASSERT_TRUE(Pulsa(TEXT("ButColorLin1")));
	EXPECT_EQ(Vis(TEXT("CanvasLineaColor")), ESlateVisibility::Visible);
	ASSERT_TRUE(Pulsa(TEXT("ButColorLin1_3")));
	EXPECT_EQ(Vis(TEXT("CanvasLineaColor")), ESlateVisibility::Collapsed);
	ASSERT_TRUE(Pulsa(TEXT("CheckExtenderA")));
	// The swatch images are numbered nine above their buttons: ButColorLin1_3 shows Image_12 and
	// ButColorLin1_5 shows Image_14. The expected colour is read from the swatch, so the test
	// survives a change of palette.
	const FLinearColor Muestra = FUIDriver::Find<UImage>(Dialogo_ + TEXT("Image_12"))->GetColorAndOpacity();
	EXPECT_EQ(Linea->PenWidth, 3);
	EXPECT_EQ(FUIDriver::Find<UImage>(Dialogo_ + TEXT("ImageGrosor1"))->GetBrush().ImageSize, FVector2D(50, 3));
	// The sample's height is the thickness, so width 3 gives an image of 50 by 3.
	EXPECT_EQ(Linea->PenEstilo, 2);
	// Dash styles count from 1 and the icon table from 0, so style 2 uses entry 1.
	EXPECT_EQ(Recurso(Dialogo_ + TEXT("ImageDash")), LoadObject<UTexture2D>(nullptr, UUserWidGraficoDialogoDibujo::IconosDash[1]));
	EXPECT_EQ(Linea->ColorLine, UUserWidGraficoDialogoIndicador::ArgbDeColor(Muestra));
	EXPECT_EQ(FUIDriver::Find<UImage>(Dialogo_ + TEXT("ImageColor1"))->GetColorAndOpacity(), Muestra);
	EXPECT_TRUE(Linea->ExtenderLinea1);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-dibujo-linea.png")));

	// The pickers and check boxes have written to the drawing already, so closing has nothing to
	// undo for them. The typed name is still only in its field and is lost.
	ASSERT_TRUE(Pulsa(TEXT("ButCerrar")));
	EXPECT_EQ(Dialogo(), nullptr);
	EXPECT_FALSE(Juego->TecladoShow);
	EXPECT_EQ(Linea->Nombre, TEXT("Linea")) << "the name is written only by OK";
	EXPECT_EQ(Linea->PenWidth, 3);
	EXPECT_EQ(Linea->PenEstilo, 2);
	EXPECT_TRUE(Linea->ExtenderLinea1);
	EXPECT_EQ(Linea->entryStartFecha, Desde);
}

TEST_F(FDialogoDibujo, OkWritesTheNameTheTextAndBothPricesButNotTheDates)
{
	FDatosDibujo* Flecha = Dibuja(TEXT("ButtonFlecha"), {0.2, 0.6}, {0.5, 0.4});
	ASSERT_NE(Flecha, nullptr);
	const FDateTime Desde = Flecha->entryStartFecha;
	const FDateTime Hasta = Flecha->endPointFecha;
	// Opening the full body for the first time fills the price boxes from the drawing, so the
	// prices set below have to come after it.
	ASSERT_TRUE(Pulsa(TEXT("ButCompleto")));
	FUIDriver::Find<UEditableTextBase>(Dialogo_ + TEXT("EditableNombreLinea"))->SetText(FText::FromString(TEXT("Objetivo")));
	FUIDriver::Find<UEditableTextBase>(Dialogo_ + TEXT("TextoDibu"))->SetText(FText::FromString(TEXT("linea 1\nlinea 2")));
	// The new prices differ from each other, so a start and end written the wrong way round would
	// show.
	FUIDriver::Find<USpinBox>(Dialogo_ + TEXT("SpinDatoLin1"))->SetValue(4.25f);
	FUIDriver::Find<USpinBox>(Dialogo_ + TEXT("SpinDatoLin2"))->SetValue(4.75f);
	ASSERT_TRUE(Pulsa(TEXT("ButOk")));
	EXPECT_EQ(Dialogo(), nullptr);
	EXPECT_EQ(Flecha->Nombre, TEXT("Objetivo"));
	EXPECT_EQ(Flecha->Texto, TEXT("linea 1\nlinea 2"));
	EXPECT_FLOAT_EQ(Flecha->entryStartY, 4.25f);
	EXPECT_FLOAT_EQ(Flecha->endPointY, 4.75f);
	// OK changes the prices at both ends but leaves the points where they were in time.
	EXPECT_EQ(Flecha->entryStartFecha, Desde);
	EXPECT_EQ(Flecha->endPointFecha, Hasta);
	// The side panel lists it by its new name.
	Pane->RehacerListaIndicadores();
	// Rows may be null or belong to an indicator, so both pointers are tested before the name is
	// read.
	EXPECT_TRUE(Pane->FilasIndicadores.ContainsByPredicate(
	    [](const UUserWidGraficoIndiRow* R) { return R && R->Dibujo && R->Dibujo->Nombre == TEXT("Objetivo"); }));
}

TEST_F(FDialogoDibujo, ThePaletteSetsTheColourLastChosenUntilAnotherIsChosen)
{
	FDatosDibujo* Nota = Dibuja(TEXT("ButtonTexto"), {0.3, 0.3}, {0.3, 0.3});
	ASSERT_NE(Nota, nullptr);
	ASSERT_NE(Dialogo(), nullptr);
	// The palette is shared by several colours, and DestinoColor says which one a swatch sets. It
	// starts at 1 and becomes 3 once the text colour's button is pressed.
	EXPECT_EQ(Dialogo()->DestinoColor, 1);
	// The two colours that must not change while the text's colour is being picked.
	const uint32 Linea = Nota->ColorLine;
	const uint32 Relleno = Nota->TextoRellenoColor;
	ASSERT_TRUE(Pulsa(TEXT("ButColorTexto")));
	ASSERT_TRUE(Pulsa(TEXT("ButColorLin1_5")));
	const FLinearColor Primero = FUIDriver::Find<UImage>(Dialogo_ + TEXT("Image_14"))->GetColorAndOpacity();
	EXPECT_EQ(Nota->TextoColor, UUserWidGraficoDialogoIndicador::ArgbDeColor(Primero));
	EXPECT_EQ(Vis(TEXT("CanvasLineaColor")), ESlateVisibility::Collapsed) << "the palette closes after a pick";
	// The palette opened again by hand sets the same colour.
	ShellUtil::Visibilidad(Dialogo(), TEXT("CanvasLineaColor"), ESlateVisibility::Visible);
	// No colour button was pressed this time, so the swatch must go to the target remembered from
	// before.
	ASSERT_TRUE(Pulsa(TEXT("ButColorLin1_3")));
	const FLinearColor Segundo = FUIDriver::Find<UImage>(Dialogo_ + TEXT("Image_12"))->GetColorAndOpacity();
	EXPECT_EQ(Nota->TextoColor, UUserWidGraficoDialogoIndicador::ArgbDeColor(Segundo));
	EXPECT_EQ(Dialogo()->DestinoColor, 3);
	EXPECT_EQ(Nota->ColorLine, Linea);
	EXPECT_EQ(Nota->TextoRellenoColor, Relleno);
	EXPECT_EQ(FUIDriver::Find<UImage>(Dialogo_ + TEXT("ImageColor3"))->GetColorAndOpacity(), Segundo);
	// Another target: the text background.
	ASSERT_TRUE(Pulsa(TEXT("ButColorReyenarTexto")));
	// The first swatch again, so that the background gets another colour than the text now has and
	// a pick sent to the wrong field would show.
	ASSERT_TRUE(Pulsa(TEXT("ButColorLin1_5")));
	EXPECT_EQ(Nota->TextoRellenoColor, UUserWidGraficoDialogoIndicador::ArgbDeColor(Primero));
	EXPECT_EQ(Nota->TextoColor, UUserWidGraficoDialogoIndicador::ArgbDeColor(Segundo));
}

TEST_F(FDialogoDibujo, TheLockTogglesItsIconAndTheDrawing)
{
	FDatosDibujo* Linea = Dibuja(TEXT("ButtonLinea"), {0.2, 0.6}, {0.5, 0.4});
	ASSERT_NE(Linea, nullptr);
	// The dialog shows the same two padlock pictures as the rows of the side panel, so the paths
	// are taken from the row class.
	UObject* Abierto = LoadObject<UTexture2D>(nullptr, UUserWidGraficoIndiRow::CandadoAbierto);
	UObject* Cerrado = LoadObject<UTexture2D>(nullptr, UUserWidGraficoIndiRow::Candado);
	ASSERT_TRUE(Abierto && Cerrado);
	EXPECT_EQ(Recurso(Dialogo_ + TEXT("ImageBloqueo")), Abierto);
	ASSERT_TRUE(Pulsa(TEXT("ButBloquear")));
	EXPECT_EQ(Linea->Bloqueado, 1);
	EXPECT_EQ(Recurso(Dialogo_ + TEXT("ImageBloqueo")), Cerrado);
	ASSERT_TRUE(Pulsa(TEXT("ButBloquear")));
	EXPECT_EQ(Linea->Bloqueado, 0);
	EXPECT_EQ(Recurso(Dialogo_ + TEXT("ImageBloqueo")), Abierto);
}

// Runs through four ways a drawing can go while its dialog is open. In each, the dialog must close
// and no field may keep pointing at the drawing.
TEST_F(FDialogoDibujo, ADrawingThatGoesWhileItsDialogIsOpenTakesTheDialogWithIt)
{
	struct FCaso
	{
		const char* Que;
		// Removes the drawing by one route. A failed ASSERT inside it leaves only this function,
		// and the checks after the call still run.
		TFunction<void(FDialogoDibujo&, FDatosDibujo*)> Quita;
	};
	const FCaso Casos[] = {
	    {"its dialog's delete", [](FDialogoDibujo& T, FDatosDibujo*) { ASSERT_TRUE(T.Pulsa(TEXT("ButBorrar"))); }},
	    {"its row's delete",
	        [](FDialogoDibujo& T, FDatosDibujo* D)
	        {
		        // The rows are rebuilt first so that the new drawing has one to be found by.
		        T.Pane->RehacerListaIndicadores();
		        UUserWidGraficoIndiRow* Fila = nullptr;
		        for (UUserWidGraficoIndiRow* R : T.Pane->FilasIndicadores)
		        {
			        // Keeps the match once found; other rows leave Fila as it was.
			        Fila = R && R->Dibujo == D ? R : Fila;
		        }
		        ASSERT_NE(Fila, nullptr);
		        Fila->ButBorrar();
	        }},
	    {"a document applied", [](FDialogoDibujo& T, FDatosDibujo*) { T.Pane->CargarXml(TEXT("<Ventana><Rango>0</Rango></Ventana>"), 1); }},
	    {"the tools menu's clear",
	        [](FDialogoDibujo& T, FDatosDibujo*)
	        {
		        // The tools menu is opened here with the drawing's dialog still up.
		        ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButListaDibujo")));
		        FUIDriver::AdvanceTime(0.05);
		        ASSERT_TRUE(FUIDriver::Click(Menu_ + TEXT("ButtonLimpiar")));
	        }},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		// The cases share one pane, so each draws its own line and relies on the one before having
		// closed its dialog.
		FDatosDibujo* Linea = Dibuja(TEXT("ButtonLinea"), {0.2, 0.6}, {0.5, 0.4});
		ASSERT_NE(Linea, nullptr);
		UUserWidGraficoDialogoDibujo* Abierto = Dialogo();
		ASSERT_NE(Abierto, nullptr);
		ASSERT_EQ(Abierto->Dibujo, Linea);
		// A weak pointer neither keeps the closed dialog alive nor dangles if it is collected, so
		// the checks at the end run only if the object still exists.
		TWeakObjectPtr<UUserWidGraficoDialogoDibujo> Vigila(Abierto);
		C.Quita(*this, Linea);
		FUIDriver::AdvanceTime(1.f / 60.f);
		// The drawing may be gone from memory by now. Contains compares addresses only, so Linea
		// must not be read through from here on.
		EXPECT_FALSE(M().Dibujos.Contains(Linea));
		EXPECT_EQ(Dialogo(), nullptr);
		EXPECT_EQ(Juego->DibujoActual, nullptr);
		EXPECT_EQ(Pane->DibujoMenu, nullptr);
		EXPECT_FALSE(Juego->TecladoShow);
		if (Vigila.IsValid())
		{
			EXPECT_EQ(Vigila->Dibujo, nullptr) << "the closed dialog still points at the drawing";
			// A late press on what is left of it reaches nothing.
			Vigila->ButBloquear();
			Vigila->ButTamaLin1_2();
		}
	}
}
