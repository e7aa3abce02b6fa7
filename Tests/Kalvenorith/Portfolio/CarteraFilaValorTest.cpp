// The open-position row: its painting, flashes and hover, fonts and columns, the detail panel with
// the frame's value buttons, and the buttons that open the dialogs through the window.
#include "CarteraPrueba.h"

using namespace PruebaCartera;

namespace
{
	// Adds to the shared fixture a lookup of a position's row by its place in the window's Valores
	// list.
	class FFilaValor : public FCarteraPrueba
	{
	protected:
		UUserWidCarteraValorRow* Fila(UUserWidCartera* Ventana, int32 I = 0)
		{
			UUserWidCarteraValorRow* F = Ventana && I < Ventana->Valores.Num() ? Ventana->Valores[I].Fila.Get() : nullptr;
			EXPECT_NE(F, nullptr);
			return F;
		}
	};
}

TEST_F(FFilaValor, FlashesPaintThePriceCellsAndTheTimeCell)
{
	UUserWidCarteraValorRow* F = Fila(AbreCon(Ejemplo()));
	ASSERT_NE(F, nullptr);
	const FLinearColor Blanco = ComoBorde(FColor(255, 255, 255, 255));
	// Taken from the row rather than written as a number, so the checks hold for the theme the
	// window opened with.
	const FLinearColor Fondo = ComoBorde(F->ColorFondo);
	EXPECT_EQ(ColorFondo(F, TEXT("BorderUltimo")), Fondo);
	EXPECT_EQ(ColorContenido(F, TEXT("BorderUltimo")), ComoBorde(Juego->ColorSube)) << "12 against a previous close of 11";
	EXPECT_EQ(ColorContenido(F, TEXT("BorderNombre")), ComoBorde(F->ColorTexto));
	EXPECT_EQ(ColorFondo(F, TEXT("BorderLado")), ComoBorde(Juego->ColorSube)) << "the value above its cost";

	// The end time and colour are set by hand and Refresca(0) repaints, so the flash is tested
	// without a live quote or a running clock.
	F->FinDestello = 5.f;
	F->ColorDestello = FColor(0xff009600u);
	F->Refresca(0);
	for (const TCHAR* Celda :
	    {TEXT("BorderPlusvalias"), TEXT("BorderRenta"), TEXT("BorderDifAyer"), TEXT("BorderDif"), TEXT("BorderUltimo")})
	{
		EXPECT_EQ(ColorFondo(F, Celda), ComoBorde(FColor(0xff009600u))) << FString(Celda).ToUtf8();
		EXPECT_EQ(ColorContenido(F, Celda), Blanco) << FString(Celda).ToUtf8();
	}
	EXPECT_EQ(ColorFondo(F, TEXT("BorderHora")), Fondo) << "the time flash is its own";
	EXPECT_EQ(ColorFondo(F, TEXT("BorderEuros")), Fondo);
	// Hovering during the flash keeps the price cells flashing.
	F->OnMouseEnterBlu(FGeometry(), FPointerEvent());
	EXPECT_EQ(ColorFondo(F, TEXT("BorderPrin")), ComoBorde(FColor(0xffdcdcdcu)));
	EXPECT_EQ(ColorFondo(F, TEXT("BorderUltimo")), ComoBorde(FColor(0xff009600u)));

	// The two flashes have separate end times. With the price one at 0 and the time one at 5, the
	// same repaint must restore the price cells and light the time cell in its fixed grey.
	F->FinDestello = 0.f;
	F->FinDestelloHora = 5.f;
	F->Refresca(0);
	EXPECT_EQ(ColorFondo(F, TEXT("BorderHora")), ComoBorde(FColor(160, 160, 160, 255)));
	EXPECT_EQ(ColorContenido(F, TEXT("BorderHora")), Blanco);
	EXPECT_EQ(ColorFondo(F, TEXT("BorderUltimo")), Fondo);

	// The window ends the flash and the theme paints the normal colours again.
	F->FinDestelloHora = 0.f;
	F->AplicaTema(F->Oscuro);
	EXPECT_EQ(ColorFondo(F, TEXT("BorderHora")), Fondo);
	EXPECT_EQ(ColorContenido(F, TEXT("BorderHora")), ComoBorde(F->ColorTexto));
}

TEST_F(FFilaValor, HoverThemeFontsAndColumnsFollowTheSettings)
{
	UUserWidCartera* Ventana = AbreCon(Ejemplo());
	UUserWidCarteraValorRow* F = Fila(Ventana);
	ASSERT_NE(F, nullptr);
	// On the desktop the hover grey depends on the theme. On a touch device it equals the theme's
	// background, white or black, so hovering shows no change there.
	const struct
	{
		int32 Oscuro;
		bool Movil;
		FColor Encima;
	} Casos[] = {
	    {0, false, FColor(0xffdcdcdcu)}, {1, false, FColor(0xff5a5a5au)}, {0, true, FColor(0xffffffffu)}, {1, true, FColor(0xff000000u)}};
	for (const auto& C : Casos)
	{
		Juego->Mobile = C.Movil;
		F->AplicaTema(C.Oscuro);
		EXPECT_EQ(F->ColorFondo, C.Oscuro == 1 ? FColor(0xff000000u) : FColor(0xffffffffu));
		EXPECT_EQ(F->ColorTexto, C.Oscuro == 1 ? Juego->ColoresFilaOscuro[2] : Juego->ColoresFilaClaro[2]);
		EXPECT_EQ(
		    ShellUtil::Hijo<UImage>(F, TEXT("ImageGrafico"))->ColorAndOpacity, C.Oscuro == 1 ? FLinearColor::White : FLinearColor::Black);
		F->OnMouseEnterBlu(FGeometry(), FPointerEvent());
		EXPECT_EQ(ColorFondo(F, TEXT("BorderPrin")), ComoBorde(C.Encima)) << C.Oscuro << " " << C.Movil;
		F->OnMouseLeaveBlu(FGeometry(), FPointerEvent());
		// Leaving must bring back the theme's background, or the next case would start from a
		// highlighted row.
		EXPECT_EQ(ColorFondo(F, TEXT("BorderPrin")), ComoBorde(F->ColorFondo));
	}
	Juego->Mobile = false;

	// Fonts: the name in bold 9, 10 with large text, one more on a touch device.
	const struct
	{
		// Here the buy date has the same size as the name, unlike the result rows, whose dates are
		// smaller than their figures.
		int32 Grande;
		bool Movil;
		float Nombre, Fecha;
	} Fuentes[] = {{0, false, 9, 9}, {1, false, 10, 10}, {1, true, 11, 11}};
	for (const auto& T : Fuentes)
	{
		// The text size setting lives on the window and the touch flag on the game object; the row
		// picks up both when AplicaTamano runs, so they are set first.
		Ventana->TextoGrande = T.Grande;
		Juego->Mobile = T.Movil;
		F->AplicaTamano();
		EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(F, TEXT("TextNombre"))->GetFont().Size, T.Nombre);
		EXPECT_TRUE(ShellUtil::Hijo<UTextBlock>(F, TEXT("TextNombre"))->GetFont().ResolveFontFile().Contains(TEXT("Bold")));
		EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(F, TEXT("TextFechaCompra"))->GetFont().Size, T.Fecha);
	}
	Juego->Mobile = false;

	// Columns 3, 8, 9 and 10 shrink below 600 pixels of the interface scale.
	const UGridPanel* Columnas = ShellUtil::Hijo<UGridPanel>(F, TEXT("GridPanel"));
	ASSERT_NE(Columnas, nullptr);
	// The width is divided by the scale before it is compared with 600: 899 / 1.5 is 599.3 and
	// shrinks the columns, 900 / 1.5 is exactly 600 and keeps a fill of 2.
	for (const auto& [Ancho, Escala, Relleno] :
	    {std::tuple{600, 1.f, 2.f}, std::tuple{599, 1.f, 0.01f}, std::tuple{899, 1.5f, 0.01f}, std::tuple{900, 1.5f, 2.f}})
	{
		Juego->EscalaActual = Escala;
		F->AjustaTamano(Ancho);
		for (const int32 Columna : {3, 8, 9, 10})
		{
			EXPECT_FLOAT_EQ(Columnas->ColumnFill[Columna], Relleno) << Ancho << " column " << Columna;
		}
		EXPECT_GT(Columnas->ColumnFill[1], 1.f) << "the name keeps its width";
	}
	// The scale belongs to the shared game object, so it is put back once the cases are done.
	Juego->EscalaActual = 1.f;
}

TEST_F(FFilaValor, ARefreshKeepsThePreviousCloseTheRowWasMadeWith)
{
	UUserWidCarteraValorRow* F = Fila(AbreCon(Ejemplo()));
	ASSERT_NE(F, nullptr);
	// A live quote carries no previous close.
	FDatosGrafico Vivo = F->Grafico;
	// Zero stands for the missing close. PonerDatos takes the record by reference and writes the
	// row's 11 into it, so the day's change is (13.2 - 11) / 11 = 20%.
	Vivo.Anterior = 0.f;
	Vivo.Ultimo = 13.2f;
	F->PonerDatos(F->Datos, F->Importes, Vivo);
	EXPECT_FLOAT_EQ(Vivo.Anterior, 11.f);
	EXPECT_EQ(TextoDe(F, TEXT("TextDif")), TEXT("20,00%"));
	EXPECT_EQ(TextoDe(F, TEXT("TextUltimo")), TEXT("13,2000"));
	EXPECT_EQ(F->Grafico.Ultimo, 12.f) << "the row's own record is not replaced";
}

TEST_F(FFilaValor, AClickOnTheRowOpensItsDetailAndTheFramesValueButtons)
{
	UUserWidCartera* Ventana = AbreCon(Ejemplo());
	UUserWidCarteraValorRow* F = Fila(Ventana);
	ASSERT_NE(F, nullptr);
	ASSERT_NE(Marco, nullptr);
	EXPECT_EQ(ShellUtil::Hijo(F, TEXT("GridPanelPosi"))->GetVisibility(), ESlateVisibility::Collapsed);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxValoresCartera/#0/TextNombre")));
	// Two frames at 60 Hz pass between the click and the checks of the opened panel.
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(F->Detalle, 1);
	EXPECT_EQ(ShellUtil::Hijo(F, TEXT("GridPanelPosi"))->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(ShellUtil::Hijo(Marco, TEXT("HorizontalBotonesValor"))->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(Marco->Valor.ISIN, TEXT("ES0113900J37")) << "the frame's buttons are the position's value's";
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxValoresCartera/#0/TextNombre")));
	EXPECT_EQ(F->Detalle, 0);
	// Hidden, not Collapsed as the row's panel is: the frame's buttons keep their space in the
	// layout while they can't be seen.
	EXPECT_EQ(ShellUtil::Hijo(Marco, TEXT("HorizontalBotonesValor"))->GetVisibility(), ESlateVisibility::Hidden);

	// A button let go over the row that did not go down on it changes nothing.
	F->MouseUp(FGeometry(), FPointerEvent());
	EXPECT_EQ(F->Detalle, 0);
}

TEST_F(FFilaValor, TheRowsButtonsOpenTheDialogsOfTheirEntry)
{
	// The braces give the id, the portfolio's id and, for the third, the ISIN. Ids 21 to 23 differ
	// from the indices 0 to 2, so a dialog given an index instead of an id would fail.
	FResultado R1{21, 1};
	FResultado R2{22, 1};
	FResultado R3{23, 1, TEXT("ES0113860A34")};
	UUserWidCartera* Ventana = AbreCon(Respuesta({Cartera(TEXT("Cartera Uno"), 1)}, {FPosicion{11, 1}}, {R1, R2, R3},
	    {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12")),
	        Cotizacion(TEXT("ES0113860A34"), TEXT("SABADELL"), TEXT("2"), TEXT("2"))}));
	ASSERT_NE(Ventana, nullptr);
	// The detail panel starts collapsed, so it has to be opened before the buttons in it can be
	// clicked.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxValoresCartera/#0/TextNombre")));
	FUIDriver::AdvanceTime(2.f / 60.f);

	// Takes a dialog off the screen so that the next EnPantalla lookup can't find the one before
	// it.
	auto Quita = [](UUserWidget* W)
	{
		if (W)
		{
			W->RemoveFromParent();
		}
	};
	// Llamada starts with the dialog's mode. The buying dialog follows it with the ISIN and the
	// entry's id: 1 sells, 2 modifies a position and 3 a result. The other dialog follows it with
	// the id and a text: 0 deletes a position, 1 a portfolio and 4 a result, while 2 renames a
	// portfolio and 3 creates one.
	const struct
	{
		const TCHAR* Boton;
		bool Comprar;
		const TCHAR* Llamada;
	} Botones[] = {{TEXT("ButVender"), true, TEXT("1 ES0113900J37 11")}, {TEXT("ButModificar"), true, TEXT("2 ES0113900J37 11")},
	    {TEXT("ButBorrar"), false, TEXT("0 11 Desea borrar SANTANDER SA ?")}};
	for (const auto& B : Botones)
	{
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxValoresCartera/#0/") + FString(B.Boton))) << FString(B.Boton).ToUtf8();
		if (B.Comprar)
		{
			UUserWidDialogoComprar* D = EnPantalla<UUserWidDialogoComprar>();
			ASSERT_NE(D, nullptr) << FString(B.Boton).ToUtf8();
			EXPECT_EQ(Estado(D), B.Llamada);
			// When selling, the buy price sits in a different spin box than when modifying. The
			// expected 10 also tells it apart from the current price of 12.
			EXPECT_FLOAT_EQ(ValorSpin(D, D->Modo == 1 ? TEXT("SpinPrecioActual") : TEXT("SpinPrecio")), 10.f) << "the position's buy price";
			Quita(D);
		}
		else
		{
			UUserWidDialogoBorrarModi* D = EnPantalla<UUserWidDialogoBorrarModi>();
			ASSERT_NE(D, nullptr);
			EXPECT_EQ(Estado(D), B.Llamada);
			Quita(D);
		}
	}

	// The last of three results, and the portfolio, by their indices; one past the end opens nothing.
	Ventana->ModificarResultado(2);
	UUserWidDialogoComprar* Modificar = EnPantalla<UUserWidDialogoComprar>();
	ASSERT_NE(Modificar, nullptr);
	EXPECT_EQ(Estado(Modificar), TEXT("3 ES0113860A34 23"));
	Quita(Modificar);
	Ventana->BorrarResultado(2);
	UUserWidDialogoBorrarModi* Borrar = EnPantalla<UUserWidDialogoBorrarModi>();
	ASSERT_NE(Borrar, nullptr);
	EXPECT_EQ(Estado(Borrar), TEXT("4 23 Desea borrar SABADELL SA ?"));
	Quita(Borrar);
	Ventana->ModificarCartera(0);
	UUserWidDialogoBorrarModi* Renombrar = EnPantalla<UUserWidDialogoBorrarModi>();
	ASSERT_NE(Renombrar, nullptr);
	EXPECT_EQ(Estado(Renombrar), TEXT("2 1 Cartera Uno"));
	Quita(Renombrar);
	Ventana->BorrarCartera(0);
	Borrar = EnPantalla<UUserWidDialogoBorrarModi>();
	ASSERT_NE(Borrar, nullptr);
	EXPECT_EQ(Estado(Borrar), TEXT("1 1 Cartera Uno"));
	Quita(Borrar);
	// There are three results but one position and one portfolio, so -1, 3 and 100 lie outside
	// each of the three lists.
	for (const int32 Fuera : {-1, 3, 100})
	{
		Ventana->VenderValor(Fuera);
		Ventana->ModificarValor(Fuera);
		Ventana->BorrarValor(Fuera);
		Ventana->BorrarResultado(Fuera);
		Ventana->ModificarResultado(Fuera);
		Ventana->BorrarCartera(Fuera);
		Ventana->ModificarCartera(Fuera);
	}
	// Checked once after the whole loop: nothing removes a dialog in between, so one opened by any
	// of the calls would still be there.
	EXPECT_EQ(EnPantalla<UUserWidDialogoComprar>(), nullptr);
	EXPECT_EQ(EnPantalla<UUserWidDialogoBorrarModi>(), nullptr);

	// A new portfolio.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetCartera/ButNuevaCartera")));
	UUserWidDialogoBorrarModi* Crear = EnPantalla<UUserWidDialogoBorrarModi>();
	ASSERT_NE(Crear, nullptr);
	// Mode 3 with id 0 and an empty name, as the portfolio doesn't exist yet.
	EXPECT_EQ(Estado(Crear), TEXT("3 0 "));
	Quita(Crear);

	// The chart button opens the value's chart window.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/VerticalBoxValoresCartera/#0/ButGrafico")));
	// Searched by type and ISIN, so the place of the chart among the open windows doesn't matter.
	EXPECT_TRUE(Hud->VentanasAbiertas.ContainsByPredicate(
	    [](const TObjectPtr<UUserWidgetVetana>& V) { return V->Tipo == 1 && V->Valor.ISIN == TEXT("ES0113900J37"); }));
}
