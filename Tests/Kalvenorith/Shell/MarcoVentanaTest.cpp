// The window frame on the home desktop, driven through the HUD and by pointer events.
#include "../../Platform/Backend/XvfbTestSupport.h"
#include "ChartWindows/UserWidToogle.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Portfolio/UserWidDialogoAlarma.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"

#include <cstdlib>
#include <functional>

namespace
{
	using FMarco = FEscritorioPrueba;
	using PruebaShell::Valor;

	// The phone's layout: frames dock into the top menu's box.
	class FMarcoMovil : public FEscritorioPrueba
	{
	protected:
		// The base setup runs first and the phone flag is set after it, so nothing the base does
		// to the game instance can overwrite it.
		void Prepara(UZendavoGameInstance& Juego) override
		{
			FEscritorioPrueba::Prepara(Juego);
			Juego.Mobile = true;
		}
	};

	// The chart windows of Santander and of BBVA, opened in that order.
	void AbreDosGraficos(AHUDZendavo* Hud)
	{
		const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
		const FDatosGrafico Bbva = Valor(TEXT("ES0113211835"), TEXT("BBVA"));
		Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
		Hud->AbrirGrafico(nullptr, &Bbva, -1, 0);
	}

	// Gives the canvas slot of the box inside the frame, not of the frame itself; that slot holds
	// the position and size the tests check. The result is null for a null frame, for a missing
	// box, and when the box does not sit in a canvas panel.
	UCanvasPanelSlot* Ranura(UUserWidgetVetana* V)
	{
		UWidget* Caja = V ? V->GetWidgetFromName(TEXT("SizeBoxCaja")) : nullptr;
		return Caja ? Cast<UCanvasPanelSlot>(Caja->Slot) : nullptr;
	}

	FString TextoDe(UUserWidget* W, const TCHAR* Nombre)
	{
		UTextBlock* T = ShellUtil::Hijo<UTextBlock>(W, Nombre);
		return T ? T->GetText().ToString() : FString(TEXT("<none>"));
	}

	// A missing border gives -1 in every channel, a colour no expected value here has, so absence
	// cannot pass for a match.
	FLinearColor ColorDe(UUserWidget* W, const TCHAR* Nombre)
	{
		UBorder* B = ShellUtil::Hijo<UBorder>(W, Nombre);
		return B ? B->GetBrushColor() : FLinearColor(-1, -1, -1, -1);
	}

	void CierraTodas(AHUDZendavo* Hud)
	{
		// Walks a copy of the list, because closing a frame takes it out of VentanasAbiertas and
		// would otherwise change the array under the loop.
		for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
		{
			V->ButCerrar();
		}
	}

	// Counts the entries in the window bar. A missing bar gives -1, which keeps it apart from an
	// empty bar's 0.
	int32 EntradasBarra(AHUDZendavo* Hud)
	{
		UPanelWidget* Barra = ShellUtil::Hijo<UPanelWidget>(Hud->MenuAbajo.Get(), TEXT("ScrollBoxVenMin"));
		return Barra ? Barra->GetChildrenCount() : -1;
	}

	// Press on the widget's centre, rounded to whole pixels, move there by Delta in four steps, release.
	bool Arrastra(const FString& Ruta, FVector2D Delta)
	{
		FVector2D Centro;
		// Without a centre no pointer event is sent at all, and the caller's ASSERT_TRUE stops the
		// test.
		if (!FUIDriver::GetCenter(Ruta, Centro))
		{
			return false;
		}
		// A start on whole pixels keeps the tests' exact position checks free of half-pixel
		// remainders.
		const FVector2D Desde(FMath::RoundToDouble(Centro.X), FMath::RoundToDouble(Centro.Y));
		FUIDriver::MouseMove(Desde);
		FUIDriver::MouseDown(Desde);
		// Several moves exercise the frame's handling during a drag, not just its end. A Delta of
		// (120, 60) passes through (30, 15), (60, 30) and (90, 45), and the last move already
		// reaches the point where the button is released.
		for (int32 I = 1; I <= 4; ++I)
		{
			FUIDriver::MouseMove(Desde + Delta * (double(I) / 4.0));
		}
		FUIDriver::MouseUp(Desde + Delta);
		return true;
	}

	// The header images that must be collapsed unless they are the expected one. The images of the
	// list windows, such as ImageCabeceraMercado, are not in this list, so for those windows all
	// six must be collapsed.
	const TCHAR* const ImagenesValor[] = {TEXT("ImageCabeceraTick"), TEXT("ImageCabecera"), TEXT("ImageCabeceraGra"),
	    TEXT("ImageCabeceraTecnico"), TEXT("ImageCabeceraInfo"), TEXT("ImageCabeceraNoti")};
}

// Opens one window of each kind in turn and closes it again, so the frame under test is the only
// one in the list at index 0.
TEST_F(FMarco, EachKindGetsItsHeaderImageAndItsValueRow)
{
	Juego->Logeado = 1;
	Juego->Personaje.NombreUser = TEXT("ana");
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	struct FCaso
	{
		const char* Nombre;
		// The lambdas capture the fixture and Santander by reference; that holds because they run
		// inside this test, while both still exist.
		std::function<void()> Abre;
		int32 Tipo;
		const TCHAR* Imagen;
		// Whether the row of value buttons shows as soon as the window opens. Having a value is
		// not enough: the photos window is opened for Santander too and still expects false.
		bool FilaValor;
	};
	const FCaso Casos[] = {
	    {"chart", [&] { Hud->AbrirGrafico(nullptr, &Santander, -1, 0); }, 1, TEXT("ImageCabeceraGra"), true},
	    {"forum", [&] { Hud->AbrirForo(nullptr, &Santander, -1); }, 0, TEXT("ImageCabecera"), true},
	    {"trades", [&] { Hud->AbrirTicks(nullptr, &Santander, -1, 0); }, 2, TEXT("ImageCabeceraTick"), true},
	    {"information", [&] { Hud->AbrirInformacion(nullptr, &Santander, -1); }, 7, TEXT("ImageCabeceraInfo"), true},
	    {"news", [&] { Hud->AbrirNoticias(nullptr, &Santander, -1); }, 8, TEXT("ImageCabeceraNoti"), true},
	    {"technical", [&] { Hud->AbrirTecnico(nullptr, &Santander, -1); }, 13, TEXT("ImageCabeceraTecnico"), true},
	    {"market list", [&] { Hud->AbrirMercado(TEXT("ES0SI0000005"), TEXT("55"), TEXT("IBEX 35"), -1); }, 3, TEXT("ImageCabeceraMercado"),
	        false},
	    {"portfolios", [&] { Hud->AbrirCarteras(-1); }, 4, TEXT("ImageCabeceraCartera"), false},
	    {"alarms", [&] { Hud->AbrirAlarmas(-1); }, 5, TEXT("ImageAlarma"), false},
	    {"user page", [&] { Hud->AbrirUsuario(-1, TEXT("luis"), 7, 0); }, 6, TEXT("ImageCabeceraUser"), false},
	    {"grid", [&] { Hud->AbrirMalla(-1, TEXT("Malla"), 0); }, 12, TEXT("ImageCabeceraMalla"), false},
	    {"photos", [&] { Hud->AbrirFotos(&Santander); }, 10, TEXT("ImageCabeceraFoto"), false},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		C.Abre();
		// Also proves that the previous case closed its window; the next line indexes the list and
		// relies on this.
		ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
		UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
		EXPECT_EQ(V->Tipo, C.Tipo);
		EXPECT_EQ(Vis(V, C.Imagen), ESlateVisibility::Visible);
		EXPECT_EQ(Vis(V->VentanaMini.Get(), C.Imagen), ESlateVisibility::Visible) << "the bar entry shows the same image";
		for (const TCHAR* Otra : ImagenesValor)
		{
			// Compares the characters, not the pointers, since equal literals in two tables need
			// not share an address.
			if (FCString::Strcmp(Otra, C.Imagen) != 0)
			{
				EXPECT_EQ(Vis(V, Otra), ESlateVisibility::Collapsed) << FString(Otra).ToUtf8();
			}
		}
		// A list window keeps the row's space until a row of the list is chosen.
		EXPECT_EQ(Vis(V, TEXT("HorizontalBotonesValor")), C.FilaValor ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
		// Three buttons depend on the kind alone: the column button belongs to type 3 and the
		// layout button to type 12, while type 13 is the one kind without ButLArge.
		EXPECT_EQ(Vis(V, TEXT("ButOcultar")), C.Tipo == 3 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		EXPECT_EQ(Vis(V, TEXT("ButConfMalla")), C.Tipo == 12 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		EXPECT_EQ(Vis(V, TEXT("ButLArge")), C.Tipo == 13 ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
		CierraTodas(Hud);
	}
	// A row chosen in a list shows the row for that value.
	Hud->AbrirAlarmas(-1);
	UUserWidgetVetana* Alarmas = Hud->VentanasAbiertas[0].Get();
	// Passing a record does two things: the hidden row appears, and the frame takes the record as
	// its Valor, which the value buttons then act on.
	Alarmas->VerBotonesValor(1, &Santander);
	EXPECT_EQ(Vis(Alarmas, TEXT("HorizontalBotonesValor")), ESlateVisibility::Visible);
	EXPECT_EQ(Alarmas->Valor.ISIN, Santander.ISIN);
	// Without a record only the visibility changes: the buttons still act on the last value.
	Alarmas->VerBotonesValor(0, nullptr);
	Alarmas->VerBotonesValor(1, nullptr);
	EXPECT_EQ(Alarmas->Valor.ISIN, Santander.ISIN);
}

// The allowance lives in the game instance and is shared by the frames: it starts at 2, the chart
// and the forum each use one, and the trades window finds 0 left.
TEST_F(FMarco, OnlyTwoFramesOfARunMayPulseAndNoneAfterTwoSeconds)
{
	Juego->Logeado = 1;
	ASSERT_EQ(Juego->PulsosRestantes, 2);
	const FDatosGrafico Valores[] = {Valor(TEXT("ES0113900J37"), TEXT("SANTANDER")), Valor(TEXT("ES0113211835"), TEXT("BBVA")),
	    Valor(TEXT("ES0113860A34"), TEXT("SABADELL"))};
	Hud->AbrirGrafico(nullptr, &Valores[0], -1, 0);
	Hud->AbrirForo(nullptr, &Valores[1], -1);
	Hud->AbrirTicks(nullptr, &Valores[2], -1, 0);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 3);
	EXPECT_EQ(Juego->PulsosRestantes, 0);
	// PulsoTerminado is 0 while a frame's pulse is still running and 1 once it is over. The third
	// frame got no pulse, so it starts at 1.
	const int32 Esperado[] = {0, 0, 1};
	for (int32 I = 0; I < 3; ++I)
	{
		UUserWidgetVetana* V = Hud->VentanasAbiertas[I].Get();
		EXPECT_EQ(V->PulsoTerminado, Esperado[I]) << I;
		// The desktop never shows them.
		EXPECT_EQ(Vis(V, TEXT("BorderPulsar")), ESlateVisibility::Collapsed) << I;
		EXPECT_EQ(Vis(V, TEXT("BorderPulsar1")), ESlateVisibility::Collapsed) << I;
	}
	// Advances in steps of 0.1 s. After 1.5 s the pulse must still run; another 0.6 s makes 2.1 s,
	// just past the two-second limit.
	FUIDriver::AdvanceTime(1.5, 0.1f);
	EXPECT_EQ(Hud->VentanasAbiertas[0]->PulsoTerminado, 0) << "one whole second is not enough";
	FUIDriver::AdvanceTime(0.6, 0.1f);
	EXPECT_EQ(Hud->VentanasAbiertas[0]->PulsoTerminado, 1);
	EXPECT_EQ(Hud->VentanasAbiertas[1]->PulsoTerminado, 1);
}

// Clicks each value button of one chart frame and checks the window it opens, then checks the
// buttons that act on the value instead of opening a view.
TEST_F(FMarco, TheValueButtonsOpenTheValuesViewsTitledByItsName)
{
	Juego->Logeado = 1;
	// No short name: the views take the long one.
	FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT(""));
	Santander.NombreLargo = TEXT("Banco Santander");
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	UUserWidgetVetana* Grafico = Hud->VentanasAbiertas[0].Get();
	struct FCaso
	{
		const TCHAR* Boton;
		int32 Tipo;
		// The expected ModoHistorico, or -1 where the window has none to check. ButTicks and
		// ButHistorico both open type 2, so only this mode, 0 or 1, tells them apart.
		int32 Modo;
	};
	const FCaso Casos[] = {{TEXT("ButChat"), 0, -1}, {TEXT("ButTicks"), 2, 0}, {TEXT("ButHistorico"), 2, 1}, {TEXT("ButInfo1"), 7, -1},
	    {TEXT("ButNoticias1"), 8, -1}, {TEXT("ButTecnico"), 13, -1}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Boton).ToUtf8());
		FUIDriver::AdvanceTime(1.f / 60.f);
		// The path names a frame widget, not a particular frame. It reaches the chart because each
		// window opened here is closed at the end of its pass, leaving the chart as the only
		// frame.
		ASSERT_TRUE(FUIDriver::Click(FString(TEXT("WidgetVetanaPC/")) + C.Boton));
		ASSERT_EQ(Hud->VentanasAbiertas.Num(), 2);
		UUserWidgetVetana* Nueva = Hud->VentanasAbiertas[1].Get();
		EXPECT_EQ(Nueva->Tipo, C.Tipo);
		EXPECT_EQ(Nueva->Valor.ISIN, Santander.ISIN);
		EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(Nueva, TEXT("TextNombreCabecera"))->GetText().ToString(), TEXT("Banco Santander"));
		// WindTicks is read only for the two trades cases, as the other rows carry -1.
		if (C.Modo >= 0)
		{
			EXPECT_EQ(Nueva->WindTicks->ModoHistorico, C.Modo);
		}
		Nueva->ButCerrar();
	}
	// The fallback is also stored in the frame's own value: Nombre was empty when the chart was
	// opened and now holds the long name.
	EXPECT_EQ(Grafico->Valor.Nombre, TEXT("Banco Santander"));
	// The chart's own button brings its frame forward instead of opening another.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButGrafico")));
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 1);

	// The actions on the value.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButFavoritos")));
	// The favourite button shows its effect as a request, so the test looks for it among those the
	// transport recorded.
	EXPECT_NE(Transporte->FindByUrlPart(TEXT("Estado=FavoritoAdd")), INDEX_NONE);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButAlarma1")));
	UUserWidDialogoAlarma* Dialogo = nullptr;
	// The frame hands out no pointer to the dialog, so it is searched for among the viewport's
	// widgets. The conditional keeps the first match and ignores later ones.
	for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
	{
		Dialogo = Dialogo ? Dialogo : Cast<UUserWidDialogoAlarma>(W);
	}
	ASSERT_NE(Dialogo, nullptr);
	EXPECT_EQ(Dialogo->ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(Dialogo->Modificar, 0);
	// Taken off the viewport before the next click, so that it cannot lie over the frame and catch
	// the pointer.
	Dialogo->RemoveFromParent();
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButCarteras1")));
	ASSERT_TRUE(Juego->AvisoActual.IsValid()) << "no portfolio yet: the buy dialog asks for one first";
	EXPECT_EQ(Juego->AvisoActual->Titulo, TEXT("No Tienes Carteras"));
	UButton* Mundo = ShellUtil::Hijo<UButton>(Grafico, TEXT("ButMundo"));
	ASSERT_NE(Mundo, nullptr);
	// Only the binding is checked here; the button is not clicked.
	EXPECT_TRUE(Mundo->OnClicked.IsBound());
}

// Closes one frame by its own button and the other by its bar entry, and expects both ways to
// remove the entry, shorten the list and save once.
TEST_F(FMarco, ClosingTakesTheBarEntryAndTheListEntryAndSaves)
{
	Juego->Logeado = 1;
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	// Later counts are relative to this one, so the test does not depend on what the bar holds at
	// the start.
	const int32 Antes = EntradasBarra(Hud);
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	// Clear of the window bar, which frames may cover.
	Hud->VentanasAbiertas[0]->PonerTamano(400, 300);
	Hud->VentanasAbiertas[0]->Mover(-600, -340);
	Hud->AbrirTicks(nullptr, &Santander, -1, 0);
	ASSERT_EQ(EntradasBarra(Hud), Antes + 2);
	UUserWidgetVetana* Ticks = Hud->VentanasAbiertas[1].Get();
	// Held here, so it outlives its frame.
	const TObjectPtr<UUserWidTicks> Contenido = Ticks->WindTicks;
	// Content and frame point at each other. The link back must be cleared on closing, or a
	// content widget that outlives its frame would keep pointing to it.
	ASSERT_EQ(Contenido->Marco, Ticks);
	const int32 Guardados = Juego->Guardados;
	FUIDriver::AdvanceTime(1.f / 60.f);
	// Two frames are open, and the click must close the trades frame opened last; the type 1 left
	// in the list below confirms it.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButCerrar")));
	EXPECT_EQ(Juego->Guardados, Guardados + 1);
	EXPECT_EQ(EntradasBarra(Hud), Antes + 1);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	EXPECT_EQ(Hud->VentanasAbiertas[0]->Tipo, 1);
	EXPECT_EQ(Contenido->Marco, nullptr) << "the trades widget keeps no frame";
	// The bar entry's own close button closes its frame.
	FUIDriver::AdvanceTime(1.f / 60.f);
	// "#0" picks the bar's first child. The trades entry is gone by now, so this is the chart's.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ScrollBoxVenMin/#0/ButCerrar")));
	EXPECT_TRUE(Hud->VentanasAbiertas.IsEmpty());
	EXPECT_EQ(EntradasBarra(Hud), Antes);
	EXPECT_EQ(Juego->Guardados, Guardados + 2);
}

TEST_F(FMarco, TheChangeBadgeFlashesOnlyWhenItsTextChanges)
{
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	UUserWidget* Barra = V->VentanaMini.Get();
	// Fully transparent, so a badge that was not painted during a step can be told from one that
	// flashed.
	const FLinearColor Sin(0, 0, 0, 0);
	const FLinearColor Destello = FLinearColor::FromSRGBColor(FColor(200, 200, 200, 130));
	struct FPaso
	{
		float Ultimo, Anterior;
		const TCHAR* Texto;
		bool Destella;
	};
	// The steps run in order and each is compared with the text left by the one before. 11 against
	// 10 gives (11 - 10) / 10 = 10,00% and flashes; the same quote again leaves the text alone and
	// does not; 9 against 10 gives -10,00% and flashes again.
	const FPaso Pasos[] = {
	    // No previous close: no change, never "inf%" or "nan%"; the first text does not flash.
	    {10.f, 0.f, TEXT("0,00%"), false},
	    {0.f, 0.f, TEXT("0,00%"), false},
	    {11.f, 10.f, TEXT("10,00%"), true},
	    {11.f, 10.f, TEXT("10,00%"), false},
	    {9.f, 10.f, TEXT("-10,00%"), true},
	};
	for (const FPaso& P : Pasos)
	{
		// Cleared before each step; otherwise the flash of the third would still be there in the
		// fourth and look like a new one.
		ShellUtil::Hijo<UBorder>(Barra, TEXT("BorderDif"))->SetBrushColor(Sin);
		FDatosGrafico Cotizacion = Santander;
		Cotizacion.Ultimo = P.Ultimo;
		Cotizacion.Anterior = P.Anterior;
		// Called on the frame, but its text and colour appear on the bar entry, which is where
		// they are read.
		V->VerDiferencia(Cotizacion);
		EXPECT_EQ(TextoDe(Barra, TEXT("TextBlockDif")), P.Texto);
		EXPECT_EQ(ColorDe(Barra, TEXT("BorderDif")), P.Destella ? Destello : Sin) << P.Ultimo << " " << P.Anterior;
	}
	// The loop ended on 9 against 10, so the text must have the colour of that fall.
	const FSlateColor Color = ShellUtil::Hijo<UTextBlock>(Barra, TEXT("TextBlockDif"))->GetColorAndOpacity();
	EXPECT_EQ(Color.GetSpecifiedColor(), FLinearColor::FromSRGBColor(Juego->ColorCambio(9.f, 10.f, 4)));
}

TEST_F(FMarco, TheGridsLayoutButtonCyclesItsThreeLayoutsAndItsToggleItsMenus)
{
	Hud->AbrirMalla(-1, TEXT("Malla"), 0);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	ASSERT_NE(V->WindMalla, nullptr);
	FUIDriver::AdvanceTime(1.f / 60.f);
	// Four clicks for three layouts: the last one checks that the cycle wraps from Cuadro back to
	// Vertical.
	for (const TCHAR* Nombre : {TEXT("Vertical"), TEXT("Horizon."), TEXT("Cuadro"), TEXT("Vertical")})
	{
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButConfMalla")));
		EXPECT_EQ(TextoDe(V, TEXT("TextConfiNombre")), Nombre);
	}
	// The grid is told the number as well as the caption changing. The wrapped click sends 1 for
	// Vertical; 2 is Horizon., as the caption check at the end of this test shows.
	EXPECT_EQ(V->WindMalla->Llamadas.Last(), TEXT("PonTipoMalla 1"));
	// Off (image hidden) shows the grid's menu bars, on hides them; the grid sets the toggle itself.
	Cast<UUserWidToogle>(V->GetWidgetFromName(TEXT("WidToogleMenus")))->Ponerestado(false);
	// The toggle's state is set by hand before each click, so each of the two branches is reached
	// whatever the previous click did to it.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidToogleMenus/Button")));
	EXPECT_EQ(V->WindMalla->Llamadas.Last(), TEXT("MuestraMenus"));
	Cast<UUserWidToogle>(V->GetWidgetFromName(TEXT("WidToogleMenus")))->Ponerestado(true);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidToogleMenus/Button")));
	EXPECT_EQ(V->WindMalla->Llamadas.Last(), TEXT("OcultaMenus"));
	// The grid restoring its layout asks for the caption only.
	V->WindMalla->TipoMalla = 2;
	V->PonerTextoMalla();
	EXPECT_EQ(TextoDe(V, TEXT("TextConfiNombre")), TEXT("Horizon."));
}

// Follows one frame through its states, each step starting from the place and size the previous
// one left. IsMaxiMini is 0 for normal, 1 for maximised and 2 for minimised.
TEST_F(FMarco, AChartFrameIsDraggedResizedMaximisedMinimisedAndRestoredByThePointer)
{
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	// The slot stays valid throughout: dragging, maximising and minimising change its values and
	// do not replace it.
	UCanvasPanelSlot* R = Ranura(V);
	ASSERT_NE(R, nullptr);
	V->PonerTamano(600, 450);
	// High enough that the drag keeps it clear of the bottom menu.
	V->Mover(-300, -260);
	FUIDriver::AdvanceTime(1.f / 60.f);

	ASSERT_TRUE(Arrastra(TEXT("WidgetVetanaPC/TextNombreCabecera"), FVector2D(120, 60)));
	FUIDriver::AdvanceTime(1.f / 60.f);
	// Positions count from the centre of the viewport: -300 + 120 = -180 and -260 + 60 = -200.
	EXPECT_EQ(R->GetPosition(), FVector2D(-180, -200));
	EXPECT_EQ(V->Geometria.Arrastrando, 0) << "the release ends the drag";
	EXPECT_EQ(V->Geometria.WidDerecha, 0);
	// With WidDerecha at 0 the kept distance is measured from the left edge. Half of the 1280 wide
	// viewport is 640, so a frame at -180 stands 460 from it.
	EXPECT_EQ(V->Geometria.DifXWid, 640 - 180);

	ASSERT_TRUE(Arrastra(TEXT("WidgetVetanaPC/BorderResize"), FVector2D(80, 50)));
	FUIDriver::AdvanceTime(1.f / 60.f);
	// 600 + 80 = 680 and 450 + 50 = 500; the position does not take part in a resize from this
	// corner.
	EXPECT_EQ(R->GetSize(), FVector2D(680, 500));
	// The bars take 60 of the 500 in height, which leaves 440 for the content. The chart pane is
	// another 12 narrower than the frame, 668 here.
	EXPECT_TRUE(V->Llamadas.Contains(TEXT("AjustaTamanoContenido 680 440"))) << "the content is told the height below the bars";
	EXPECT_EQ(V->WindGrafico->AnchoPanel, 680 - 12) << "the chart pane takes the new size";
	EXPECT_EQ(V->WindGrafico->AltoPanel, 440);
	// A chart does not go below 320.
	ASSERT_TRUE(Arrastra(TEXT("WidgetVetanaPC/BorderResize"), FVector2D(-400, 0)));
	FUIDriver::AdvanceTime(1.f / 60.f);
	// 680 - 400 would be 280, so the width stops at 320. The height keeps its 500, as the drag was
	// purely horizontal.
	EXPECT_EQ(R->GetSize(), FVector2D(320, 500));

	ASSERT_TRUE(FUIDriver::DoubleClick(TEXT("WidgetVetanaPC/TextNombreCabecera")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(V->Geometria.IsMaxiMini, 1);
	EXPECT_EQ(R->GetSize(), FVector2D(1280, 720));
	// The top left corner of a 1280 by 720 viewport, counted from its centre.
	EXPECT_EQ(R->GetPosition(), FVector2D(-640, -360));
	EXPECT_EQ(Vis(V, TEXT("ButRestore")), ESlateVisibility::Visible);
	// DamePosicion answers with the remembered normal place, not with the slot's current one. The
	// second double click depends on that memory to bring the frame back.
	EXPECT_EQ(V->DamePosicion(), FVector2D(-180, -200)) << "the normal place is kept";
	ASSERT_TRUE(FUIDriver::DoubleClick(TEXT("WidgetVetanaPC/TextNombreCabecera")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(V->Geometria.IsMaxiMini, 0);
	EXPECT_EQ(R->GetPosition(), FVector2D(-180, -200));
	EXPECT_EQ(R->GetSize(), FVector2D(320, 500));

	// Minimised into the bar; its pending configuration waits for the restore.
	V->WindGrafico->ConfiguracionPendiente = TEXT("<Ventana><Valores/></Ventana>");
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButMinimize")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(V->Geometria.IsMaxiMini, 2);
	// A minimised frame stays in its canvas and is parked out of view: 1000 lies beyond the right
	// edge at 640, and -1000 above the top edge at -360.
	EXPECT_EQ(R->GetPosition(), FVector2D(1000, -1000));
	EXPECT_EQ(ColorDe(V->VentanaMini.Get(), TEXT("BorderCaja")), FLinearColor(0.13f, 0.169853f, 0.229167f, 1.0f));
	// Veces counts recorded calls. Zero here means that minimising did not apply the document set
	// just before.
	EXPECT_EQ(V->WindGrafico->Veces(TEXT("CargarXml 1")), 0);
	USizeBox* Titulo = Cast<USizeBox>(V->GetWidgetFromName(TEXT("SizeBoxTitulo")));
	EXPECT_EQ(Titulo->GetWidthOverride(), 230.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ScrollBoxVenMin/#0/BorderARRIBA")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(V->Geometria.IsMaxiMini, 0);
	EXPECT_FALSE(Titulo->bOverride_WidthOverride) << "the title takes its layout width again";
	EXPECT_EQ(R->GetPosition(), FVector2D(-180, -200));
	// The restore applies the waiting document once and then empties it, which is what keeps a
	// later restore from loading it again.
	EXPECT_EQ(V->WindGrafico->Veces(TEXT("CargarXml 1")), 1);
	EXPECT_TRUE(V->WindGrafico->ConfiguracionPendiente.IsEmpty());
	EXPECT_EQ(V->WindGrafico->IndicadoresPuestos, 1);
	// Restoring a chart also makes its value the current one of the game instance.
	EXPECT_EQ(Juego->ValorActual, Santander.ISIN);
	// On the desktop the entry keeps the colour minimising gave it. A second click minimises, and the
	// pending document is not applied again.
	EXPECT_EQ(ColorDe(V->VentanaMini.Get(), TEXT("BorderCaja")), FLinearColor(0.13f, 0.169853f, 0.229167f, 1.0f));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ScrollBoxVenMin/#0/BorderARRIBA")));
	EXPECT_EQ(V->Geometria.IsMaxiMini, 2);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ScrollBoxVenMin/#0/BorderARRIBA")));
	// This is the second restore, yet the count is still 1.
	EXPECT_EQ(V->WindGrafico->Veces(TEXT("CargarXml 1")), 1);
}

TEST_F(FMarco, WhileAFrameIsMaximisedTheClickedEntryTakesItsPlace)
{
	AbreDosGraficos(Hud);
	UUserWidgetVetana* Primera = Hud->VentanasAbiertas[0].Get();
	UUserWidgetVetana* Segunda = Hud->VentanasAbiertas[1].Get();
	// The order matters: the first frame has to be in the bar already when the second fills the
	// viewport.
	Primera->ButMinimize();
	Segunda->ButMaximize();
	ASSERT_EQ(Hud->AcopladaMaximizada, 1);
	// The maximised frame covers the bar: its entry's press and release come straight to the handlers.
	const FGeometry Geo;
	const FPointerEvent Evento;
	// A click on a bar entry is a press followed by a release, and the release acts only if the
	// press came first.
	auto PulsaEntrada = [&](UUserWidgetVetana* V)
	{
		EXPECT_TRUE(V->MouseDownBorderARRIBAAbajo(Geo, Evento).NativeReply.IsEventHandled());
		EXPECT_TRUE(V->MouseUpBorderARRIBAAbajo(Geo, Evento).NativeReply.IsEventHandled());
	};
	PulsaEntrada(Primera);
	EXPECT_EQ(Primera->Geometria.IsMaxiMini, 1) << "restored into the maximised place";
	EXPECT_EQ(Ranura(Primera)->GetSize(), FVector2D(1280, 720));
	// The maximised frame's own entry restores it.
	PulsaEntrada(Primera);
	EXPECT_EQ(Primera->Geometria.IsMaxiMini, 0);
	// With nothing maximised a release without its press does nothing; a click minimises.
	Hud->AcopladaMaximizada = 0;
	// The release is still reported as handled, though it changes nothing.
	EXPECT_TRUE(Primera->MouseUpBorderARRIBAAbajo(Geo, Evento).NativeReply.IsEventHandled());
	EXPECT_EQ(Primera->Geometria.IsMaxiMini, 0);
	PulsaEntrada(Primera);
	EXPECT_EQ(Primera->Geometria.IsMaxiMini, 2);
}

TEST_F(FMarco, HeadlessScreenshotOfThreeFramesOneMinimisedIntoTheBar)
{
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	const FDatosGrafico Sabadell = Valor(TEXT("ES0113860A34"), TEXT("SABADELL"));
	AbreTresVentanas(Santander, Sabadell);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 3);
	// The two visible frames are moved apart, so both can be seen in the picture.
	Hud->VentanasAbiertas[0]->Mover(-620, -320);
	Hud->VentanasAbiertas[2]->Mover(-100, -300);
	Hud->VentanasAbiertas[1]->ButMinimize();
	FDatosGrafico Cotizacion = Sabadell;
	// (2.5 - 2.4) / 2.4 = 0.041666..., which rounds to the 4,17% expected at the end.
	Cotizacion.Ultimo = 2.5f;
	Cotizacion.Anterior = 2.4f;
	Hud->VentanasAbiertas[0]->VerDiferencia(Cotizacion);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("marcos-barra.png")));
	// The minimised forum is out of sight; its entry is the middle one of the bar.
	UUserWidgetVetana* Foro = Hud->VentanasAbiertas[1].Get();
	EXPECT_EQ(Ranura(Foro)->GetPosition(), FVector2D(1000, -1000));
	EXPECT_EQ(EntradasBarra(Hud), 3);
	EXPECT_EQ(TextoDe(Foro->VentanaMini.Get(), TEXT("TextNombreCabecera")), TEXT("SANTANDER"));
	EXPECT_EQ(TextoDe(Hud->VentanasAbiertas[0]->VentanaMini.Get(), TEXT("TextBlockDif")), TEXT("4,17%"));
}

namespace
{
	// The environment variable that tells the two runs of the window test apart: set in the inner
	// run, absent in the outer one.
	const char* const MarcoInterior = "KALV_MARCO_WINDOW_TEST_INNER";

	// Both runs build the path here, so the file name the outer one hands over is the one the
	// inner one writes.
	FString CapturaVentana() { return FPaths::Combine(FString(testing::TempDir()), TEXT("marcos-ventana.png")); }

	// The desktop in a real SDL window when run under xvfb-run by the outer test.
	class FMarcoVentana : public FEscritorioPrueba
	{
	protected:
		// Opens a real window only when the variable is set. Any other run takes the fixture's
		// usual backend and needs no display.
		TSharedPtr<IPlatformBackend> CreaBackend() override
		{
			if (std::getenv(MarcoInterior))
			{
				return MakeShared<FSDLBackend>(1024, 700, TEXT("Marcos"));
			}
			return FEscritorioPrueba::CreaBackend();
		}
	};
}

TEST_F(FMarcoVentana, ThreeFramesShowInARealWindow)
{
	// The outer run only starts the inner one and returns; the frames are opened and checked in
	// the inner run, where the same test body goes past this block.
	if (!std::getenv(MarcoInterior))
	{
		XvfbTest::RunInner(MarcoInterior, 120, CapturaVentana());
		return;
	}
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	const FDatosGrafico Sabadell = Valor(TEXT("ES0113860A34"), TEXT("SABADELL"));
	AbreTresVentanas(Santander, Sabadell);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 3);
	// Offsets fit the smaller 1024 by 700 window, whose edges lie 512 and 350 from its centre; the
	// -620 of the headless test would start outside it.
	Hud->VentanasAbiertas[0]->Mover(-500, -320);
	Hud->VentanasAbiertas[2]->Mover(20, -300);
	Hud->VentanasAbiertas[1]->ButMinimize();
	FUIDriver::AdvanceTime(5.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(CapturaVentana()));
	EXPECT_EQ(Ranura(Hud->VentanasAbiertas[1].Get())->GetPosition(), FVector2D(1000, -1000));
}

// On the phone a single frame is in view at a time: opening the forum docks it in the top menu's
// box and sends the chart to the bar.
TEST_F(FMarcoMovil, ASecondFrameDocksInTheMenuAndMinimisesTheFirst)
{
	Juego->Logeado = 1;
	ASSERT_TRUE(Hud->EsMovilHUD);
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	const FDatosGrafico Bbva = Valor(TEXT("ES0113211835"), TEXT("BBVA"));
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	Hud->AbrirForo(nullptr, &Bbva, -1);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 2);
	UUserWidgetVetana* Primera = Hud->VentanasAbiertas[0].Get();
	UUserWidgetVetana* Segunda = Hud->VentanasAbiertas[1].Get();
	UWidget* Caja = Hud->MenuArriba->GetWidgetFromName(TEXT("HorizontalBoxMobile"));
	ASSERT_NE(Caja, nullptr);
	EXPECT_EQ(Segunda->GetParent(), Caja);
	EXPECT_TRUE(Segunda->Movil);
	EXPECT_EQ(Primera->Geometria.IsMaxiMini, 2);
	// A minimised phone frame is collapsed, not parked at (1000, -1000) as on the desktop.
	EXPECT_EQ(Primera->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(Segunda->Geometria.IsMaxiMini, 0);
	// Docked, the frame's box stretches over the box it sits in.
	const FAnchors Anclas = Ranura(Segunda)->GetAnchors();
	EXPECT_EQ(Anclas.Minimum, FVector2D(0, 0));
	EXPECT_EQ(Anclas.Maximum, FVector2D(1, 1));
	EXPECT_EQ(Vis(Segunda, TEXT("BorderResize")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Vis(Segunda, TEXT("ButCerrar2")), ESlateVisibility::Visible);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("marco-movil.png")));
	// The phone shows the pulse borders of the first frames until two seconds have passed.
	EXPECT_EQ(Vis(Primera, TEXT("BorderPulsar1")), ESlateVisibility::Visible);
	FUIDriver::AdvanceTime(2.1, 0.1f);
	EXPECT_EQ(Vis(Segunda, TEXT("BorderPulsar1")), ESlateVisibility::Collapsed);
}

TEST_F(FMarcoMovil, TheGridsLayoutButtonSkipsTheSquareGridOnThePhone)
{
	Hud->AbrirMalla(-1, TEXT("Malla"), 0);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	ASSERT_NE(V->WindMalla, nullptr);
	// Five presses go round the two remaining layouts more than twice, and Cuadro must not turn up
	// at any of them.
	for (const TCHAR* Nombre : {TEXT("Vertical"), TEXT("Horizon."), TEXT("Vertical"), TEXT("Horizon."), TEXT("Vertical")})
	{
		V->ButConfMalla();
		EXPECT_EQ(TextoDe(V, TEXT("TextConfiNombre")), Nombre);
	}
}

// Each frame is placed near a different corner, so the distance is checked against all four edges.
TEST_F(FMarco, FramesKeepTheirDistanceToTheNearerEdgesWhenTheViewportGrows)
{
	AbreDosGraficos(Hud);
	UUserWidgetVetana* Izquierda = Hud->VentanasAbiertas[0].Get();
	UUserWidgetVetana* Derecha = Hud->VentanasAbiertas[1].Get();
	Izquierda->PonerTamano(400, 300);
	// In a 1280 by 720 viewport this is 640 - 600 = 40 from the left and 360 - 340 = 20 from the
	// top. At 1600 by 900 the same gaps give -800 + 40 = -760 and -450 + 20 = -430.
	Izquierda->Mover(-600, -340);
	Derecha->PonerTamano(400, 300);
	// The right edge is at 200 + 400 = 600 and the bottom at 20 + 300 = 320, so both gaps are 40.
	// In the larger viewport that gives 800 - 40 - 400 = 360 and 450 - 40 - 300 = 110.
	Derecha->Mover(200, 20);
	FViewport* Vista = GEngine->GameViewport->Viewport;
	ASSERT_NE(Vista, nullptr);
	// Both sizes are changed before the event is broadcast, so a listener that reads either one
	// finds the new value.
	Vista->SetSizeXY(FIntPoint(1600, 900));
	FSlateApplication::Get().SetViewportSize(FIntPoint(1600, 900));
	FViewport::ViewportResizedEvent.Broadcast(Vista, 0);
	EXPECT_EQ(Ranura(Izquierda)->GetPosition(), FVector2D(-760, -430)) << "40 and 20 from the left and top edges";
	EXPECT_EQ(Ranura(Derecha)->GetPosition(), FVector2D(360, 110)) << "40 and 40 from the right and bottom edges";
	// The frame records the width it was last laid out for; the next resize is reckoned from it.
	EXPECT_EQ(Izquierda->Geometria.AnchoVista, 1600);
}

TEST_F(FMarco, AChartFramesTitleBarFollowsItsQuoteAndTheListButtonCyclesColumns)
{
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	const FLinearColor Antes = ColorDe(V, TEXT("BorderARRIBA"));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(TextoDe(V, TEXT("TextNombreCabecera")), TEXT("SANTANDER")) << "no price yet: title and colour stay";
	EXPECT_EQ(ColorDe(V, TEXT("BorderARRIBA")), Antes);
	struct FCaso
	{
		float Ultimo, Anterior;
	};
	// A rise, a fall and an unchanged price, one for each direction the title colour can follow.
	for (const FCaso C : {FCaso{11.f, 10.f}, FCaso{9.f, 10.f}, FCaso{10.f, 10.f}})
	{
		V->WindGrafico->DatosValor.Nombre = TEXT("SAN");
		V->WindGrafico->DatosValor.Ultimo = C.Ultimo;
		V->WindGrafico->DatosValor.Anterior = C.Anterior;
		// The test writes straight into the chart's data and calls nothing on the frame. Passing
		// time is enough for the frame to pick up the new name and colour.
		FUIDriver::AdvanceTime(2.f / 60.f);
		EXPECT_EQ(TextoDe(V, TEXT("TextNombreCabecera")), TEXT("SAN"));
		EXPECT_EQ(ColorDe(V, TEXT("BorderARRIBA")), FLinearColor::FromSRGBColor(Juego->ColorCambio(C.Ultimo, C.Anterior, 0))) << C.Ultimo;
	}
	// A market list's button runs the list's column-layout cycle.
	Hud->AbrirMercado(TEXT("ES0SI0000005"), TEXT("55"), TEXT("IBEX 35"), -1);
	// The chart is still open at index 0, so the list is taken from the end.
	UUserWidgetVetana* Lista = Hud->VentanasAbiertas.Last().Get();
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButOcultar")));
	EXPECT_EQ(Lista->WindMercado->Llamadas.Last(), TEXT("ButPosi"));
}

TEST_F(FMarcoMovil, TheLowerBoxButtonShowsAndHidesTheTabRow)
{
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	// The flag is held by the game instance, not by the frame, and starts at 1, which is why the
	// row is visible at first.
	ASSERT_EQ(Juego->VerTodo, 1);
	EXPECT_EQ(Vis(V, TEXT("BoxAbajo")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(V, TEXT("ButtonVerTodo")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(V, TEXT("BorderZoom")), ESlateVisibility::Visible) << "the phone's chart has the zoom strip";
	// Each press flips both the row and the shared flag; checking them together catches one
	// changing without the other.
	V->ButtonVerTodo();
	EXPECT_EQ(Vis(V, TEXT("BoxAbajo")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Juego->VerTodo, 0);
	V->ButtonVerTodo();
	EXPECT_EQ(Vis(V, TEXT("BoxAbajo")), ESlateVisibility::Visible);
	EXPECT_EQ(Juego->VerTodo, 1);
	EXPECT_EQ(Cast<UCanvasPanelSlot>(V->BorderZoom->Slot)->GetPosition(), FVector2D(40, -67));
}
