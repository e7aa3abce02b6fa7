/*
 * Opens the menus of the 3D chart actor and of the ticker wall, triggers their buttons and reads
 * the effect from the actor, the open windows, the viewport or the recorded requests. The two
 * largest tests run from tables whose rows name a button and what must follow, with Limpia
 * restoring the desktop between rows. A menu takes its target from Juego->GraficoStockMenu or
 * Juego->TickerMenu while it is created, so that pointer has to be set before CreateWidget. Chart
 * menus are tried in both places they can live: on the viewport, where a range leaves them up, and
 * on the actor's own widget component, where it does not.
 */
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidgetMenuGra.h"
#include "ChartWindows/UserWidgetMenuTextura.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Market/UserWidBuscar.h"
#include "Market/UserWidTicks.h"
#include "Portfolio/UserWidDialogoAlarma.h"
#include "Portfolio/UserWidDialogoComprar.h"
#include "Scene/ActorTicker.h"
#include "Scene/MeshCotizacion.h"
#include "Shell/ShellUtil.h"
#include "ShellTestSupport.h"
#include "Social/UserWidChat.h"

#include <functional>

namespace
{
	// The table lambdas receive the fixture as an FMenus3D&. A test's derived class may not reach
	// protected members through such a reference, so whatever the lambdas use has to be public,
	// while the helpers that only test bodies call stay protected.
	class FMenus3D : public FEscritorioGraficos
	{
	public:
		// The cases of a table look at the desktop through these.
		using FEscritorioPrueba::Juego;
		using FEscritorioPrueba::Transporte;

	protected:
		// The server address gives requests a base to build on; the tests only look for parts of
		// the resulting URLs.
		void SetUp() override
		{
			FEscritorioGraficos::SetUp();
			Juego->UrlServidor = TEXT("http://datos.prueba");
			Juego->Logeado = 1;
			Juego->Carteras.Add(MakeUnique<FDatosCartera>());
		}

		UWorld* Mundo() const { return Hud->GetWorld(); }

		// A 3D chart of Santander, as placed in a level.
		AGraficoStockActor* NuevoGrafico()
		{
			// The ASSERT macros return without a value and cannot be used in a function that
			// returns a pointer. A failed spawn is therefore recorded with EXPECT and handed back
			// as null for the caller to check.
			AGraficoStockActor* A = Mundo()->SpawnActor<AGraficoStockActor>();
			EXPECT_NE(A, nullptr);
			if (A)
			{
				// Tipo 9 is the 3D form. The menu's buttons turn it into 1 for the flat chart and
				// 11 for the texture.
				A->Tipo = 9;
				A->Motor.DatosPropios.ISIN = TEXT("ES0113900J37");
				A->Motor.DatosPropios.Plaza = TEXT("55");
				A->Motor.DatosPropios.NombreLargo = TEXT("Banco Santander SA");
			}
			return A;
		}

		// The actor's menu on the viewport, as a touch device shows it.
		UUserWidgetMenuGra* MenuEnPantalla(AGraficoStockActor* A)
		{
			Juego->GraficoStockMenu = A;
			UUserWidgetMenuGra* Menu = CreateWidget<UUserWidgetMenuGra>(Mundo(), A->ClaseMenu);
			EXPECT_NE(Menu, nullptr);
			if (Menu)
			{
				// These flags are set by hand because no click on the actor opened this menu.
				// EnPantalla at 1 makes it behave as on a touch screen.
				A->MenuAbierto = 1;
				Menu->EnPantalla = 1;
				Menu->AddToViewport(0);
				// Runs a frame before the menu is returned, so the widgets have been laid out when
				// a test clicks on them by path.
				FUIDriver::AdvanceTime(1.f / 60.f);
			}
			return Menu;
		}

	public:
		template <typename T>
		T* EnVista() const
		{
			// Returns the first viewport widget that is a T or derives from it, or null when there
			// is none.
			for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
			{
				if (T* Hallado = Cast<T>(W))
				{
					return Hallado;
				}
			}
			return nullptr;
		}

		bool AbiertaDeTipo(int32 Tipo) const
		{
			// Null entries in the list are skipped rather than read.
			return Hud->VentanasAbiertas.ContainsByPredicate([Tipo](const UUserWidgetVetana* V) { return V && V->Tipo == Tipo; });
		}

	protected:
		// Closes the windows and dialogs a case opened.
		void Limpia()
		{
			// Both loops walk copies, because ButCerrar and RemoveFromParent take entries out of
			// the very lists being walked.
			for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
			{
				V->ButCerrar();
			}
			for (UUserWidget* W : TArray<UUserWidget*>(FSlateApplication::Get().GetViewportWidgets()))
			{
				// Only the kinds of widget that the cases open are removed. Clearing the whole
				// viewport would also take away the desktop that the next case needs.
				if (Cast<UUserWidBuscar>(W) || Cast<UUserWidDialogoComprar>(W) || Cast<UUserWidDialogoAlarma>(W) ||
				    Cast<UUserWidgetMenuGra>(W) || Cast<UUserWidgetMenuTextura>(W))
				{
					W->RemoveFromParent();
				}
			}
			// A level asked for is not opened: the desktop stays for the next case.
			FEngineLoop::Get().CancelPendingTravel();
			// Points the game back at the fixture's HUD once the travel is cancelled, so the next
			// case acts on the same desktop.
			Juego->HUD = Hud;
			FUIDriver::AdvanceTime(1.f / 60.f);
		}
	};

	// One row of the chart menu's table. Boton is the widget's name below MenuGraficoPeq, and
	// Comprueba runs right after the press, before Limpia closes what the button opened.
	struct FCasoGra
	{
		const TCHAR* Boton;
		// A range leaves the menu on the viewport.
		bool bRango;
		std::function<void(FMenus3D&, AGraficoStockActor&)> Comprueba;
	};
}

TEST_F(FMenus3D, EachButtonOfTheChartMenuCallsItsActorOperation)
{
	using F = FMenus3D;
	using A3 = AGraficoStockActor;
	// These helpers build checks for the table. The inner lambdas capture by value because the
	// helper's own parameters are gone by the time a row is run.
	const auto Tipo = [](int32 T) { return [T](F&, A3& A) { EXPECT_EQ(A.Motor.TipoGrafico, T); }; };
	const auto Ventana = [](int32 T) { return [T](F& P, A3&) { EXPECT_TRUE(P.AbiertaDeTipo(T)); }; };
	// A range button has to request a URL that contains Parte and leave Pendiente in the actor.
	// Days are kept for intraday ranges and months for historical ones: But5d leaves 5 and But5A
	// leaves 5 x 12 = 60. But60d leaves 60 as well, so only the URL tells those two apart.
	const auto Pide = [](const TCHAR* Parte, int32 Pendiente)
	{
		return [Parte, Pendiente](F& P, A3& A)
		{
			EXPECT_NE(P.Transporte->FindByUrlPart(Parte), INDEX_NONE) << FString(Parte).ToUtf8();
			EXPECT_EQ(A.CargaPendiente, Pendiente);
		};
	};
	const FCasoGra Casos[] = {
	    {TEXT("ButConfi"), false, Ventana(1)},
	    {TEXT("ButGrafico"), false, Ventana(1)},
	    {TEXT("ButGrafico2D"), false,
	        [](F&, A3& A)
	        {
		        EXPECT_EQ(A.Tipo, 1);
		        EXPECT_NE(Cast<UUserWidGrafico>(A.MyWidgetGra->Widget.Get()), nullptr);
	        }},
	    {TEXT("ButGrafico3d"), false, [](F&, A3& A) { EXPECT_EQ(A.Tipo, 9); }},
	    {TEXT("ButGraficoTextura"), false,
	        [](F&, A3& A)
	        {
		        EXPECT_EQ(A.Tipo, 11);
		        EXPECT_NE(A.PantallaLista.Get(), nullptr);
	        }},
	    {TEXT("ButForo3d"), false, [](F&, A3& A) { EXPECT_NE(Cast<UUserWidChat>(A.MyWidgetGra->Widget.Get()), nullptr); }},
	    {TEXT("ButForo"), false, Ventana(0)},
	    {TEXT("ButTicks3D"), false, [](F&, A3& A) { EXPECT_NE(Cast<UUserWidTicks>(A.MyWidgetGra->Widget.Get()), nullptr); }},
	    {TEXT("ButTicks"), false, Ventana(2)},
	    {TEXT("ButConfiValor"), false,
	        [](F& P, A3& A)
	        {
		        UUserWidBuscar* B = P.EnVista<UUserWidBuscar>();
		        ASSERT_NE(B, nullptr);
		        // Finding the search window is not enough: it also has to hold this very chart as
		        // its owner.
		        EXPECT_EQ(B->DuenoGrafico.Get(), &A);
	        }},
	    {TEXT("ButComprar"), false, [](F& P, A3&) { EXPECT_NE(P.EnVista<UUserWidDialogoComprar>(), nullptr); }},
	    {TEXT("ButAlarma"), false, [](F& P, A3&) { EXPECT_NE(P.EnVista<UUserWidDialogoAlarma>(), nullptr); }},
	    {TEXT("ButFavorito"), false,
	        [](F& P, A3&) { EXPECT_NE(P.Transporte->FindByUrlPart(TEXT("Estado=FavoritoAdd&ISIN=ES0113900J37&Plaza=55")), INDEX_NONE); }},
	    {TEXT("ButMundo"), false,
	        [](F& P, A3&)
	        {
		        // The travel is still pending here. Mode and ISIN are already stored in the game
		        // by then, and Limpia cancels the travel before a frame can open the level.
		        EXPECT_TRUE(FEngineLoop::Get().HasPendingTravel());
		        EXPECT_EQ(P.Juego->Modo, 5);
		        EXPECT_EQ(P.Juego->ISIN, TEXT("ES0113900J37"));
	        }},
	    {TEXT("ButLinea"), false, Tipo(0)},
	    {TEXT("ButVelas"), false, Tipo(2)},
	    {TEXT("ButArea"), false, Tipo(4)},
	    {TEXT("ButHeiken"), false, Tipo(5)},
	    {TEXT("ButLight"), false, [](F&, A3& A) { EXPECT_EQ(A.Motor.FormatoDark, 0) << "from the dark default"; }},
	    {TEXT("ButCerrar"), false, [](F&, A3& A) { EXPECT_EQ(A.MenuAbierto, 0); }},
	    {TEXT("But1d"), true, Pide(TEXT("/GrafIntraPruNu/GrINuES0113900J3755"), 0)},
	    {TEXT("But5d"), true, Pide(TEXT("/GrafIntraPruNu/GrINuES0113900J3755"), 5)},
	    {TEXT("But30d"), true, Pide(TEXT("/GrafIntraPruNu/"), 30)},
	    {TEXT("But60d"), true, Pide(TEXT("/GrafIntraPruNu/"), 60)},
	    {TEXT("But6M"), true, Pide(TEXT("/GrafHisto/GrHES0113900J3755"), 6)},
	    {TEXT("ButA"), true, Pide(TEXT("/GrafHisto/"), 1)},
	    {TEXT("But1A"), true, Pide(TEXT("/GrafHisto/"), 12)},
	    {TEXT("But2A"), true, Pide(TEXT("/GrafHisto/"), 24)},
	    {TEXT("But5A"), true, Pide(TEXT("/GrafHisto/"), 60)},
	    {TEXT("ButALL"), true, Pide(TEXT("/GrafHisto/"), 1000)},
	};
	for (const FCasoGra& C : Casos)
	{
		SCOPED_TRACE(FString(C.Boton).ToUtf8());
		// A new actor for each row keeps a chart type, form or pending range from one button out
		// of the next check.
		AGraficoStockActor* A = NuevoGrafico();
		ASSERT_NE(A, nullptr);
		const TObjectPtr<UUserWidgetMenuGra> Menu = MenuEnPantalla(A);
		ASSERT_NE(Menu, nullptr);
		ASSERT_EQ(Menu->Destino.Get(), A);
		// Cleared after the actor and its menu exist, so a request made while they were set up
		// cannot pass for the button's own.
		Transporte->Reset();
		if (FString(C.Boton) == TEXT("ButMundo"))
		{
			// Pressed without running a frame, which would open the level.
			Menu->ButMundo();
		}
		else
		{
			ASSERT_TRUE(FUIDriver::Click(FString(TEXT("MenuGraficoPeq/")) + C.Boton));
		}
		C.Comprueba(*this, *A);
		// On a touch device only a range leaves the menu on the screen.
		EXPECT_EQ(Menu->IsInViewport(), C.bRango);
		Limpia();
		A->Destroy();
	}
	// The handlers no button is bound to.
	AGraficoStockActor* A = NuevoGrafico();
	UUserWidgetMenuGra* Menu = MenuEnPantalla(A);
	// In these names 2D and 15D are days, and 10A is ten years, kept as 10 x 12 = 120 months. One
	// menu serves all three calls because a range leaves it on the viewport, as the check after
	// the loop confirms.
	for (const TPair<const TCHAR*, int32>& P : {TPair<const TCHAR*, int32>{TEXT("OnBut2D"), 2},
	         TPair<const TCHAR*, int32>{TEXT("OnBut15D"), 15}, TPair<const TCHAR*, int32>{TEXT("OnBut10A"), 120}})
	{
		FOutputDeviceNull Nulo;
		// The call returns false when no function has that name, so a renamed handler fails here
		// instead of passing unnoticed.
		ASSERT_TRUE(Menu->CallFunctionByNameWithArguments(P.Key, Nulo, nullptr, true));
		EXPECT_EQ(A->CargaPendiente, P.Value) << FString(P.Key).ToUtf8();
	}
	EXPECT_TRUE(Menu->IsInViewport());
}

TEST_F(FMenus3D, OnTheDesktopEveryActionTakesTheMenuOffTheWorkWindow)
{
	FDateTime Reloj(2024, 3, 5, 12, 0, 0);
	// The lambda holds Reloj by reference, so adding to Reloj moves the time that the code under
	// test reads. The length of a press then does not depend on how fast the test runs.
	FScopedDateTimeNowOverride Hora([&Reloj] { return Reloj; });
	// The two ranges are the telling cases: on the viewport they leave the menu up, while here
	// they have to take it away like the others.
	for (const TCHAR* Handler : {TEXT("OnBut5D"), TEXT("OnBut1A"), TEXT("ButVelas"), TEXT("ButGrafico2D"), TEXT("ButCerrar")})
	{
		SCOPED_TRACE(FString(Handler).ToUtf8());
		AGraficoStockActor* A = NuevoGrafico();
		ASSERT_NE(A, nullptr);
		A->Monitor->DispatchOnClicked(EKeys::LeftMouseButton);
		// FTimespan counts ticks of 100 nanoseconds, so 100 * 1000 ticks make a press of 10
		// milliseconds, short enough to count as a click.
		Reloj += FTimespan(100 * 1000);
		A->Monitor->DispatchOnReleased(EKeys::LeftMouseButton);
		UUserWidgetMenuGra* Menu = Cast<UUserWidgetMenuGra>(A->MyWidgetGra->Widget.Get());
		ASSERT_NE(Menu, nullptr);
		EXPECT_EQ(Menu->EnPantalla, 0);
		FOutputDeviceNull Nulo;
		ASSERT_TRUE(Menu->CallFunctionByNameWithArguments(Handler, Nulo, nullptr, true));
		// Compares addresses only: the component may now hold nothing or a different widget, such
		// as the flat chart after ButGrafico2D.
		EXPECT_NE(A->MyWidgetGra->Widget.Get(), Menu) << "hidden or replaced by what was chosen";
		Limpia();
		A->Destroy();
	}
}

TEST_F(FMenus3D, TheLightLabelFollowsTheActorsLightFlag)
{
	AGraficoStockActor* A = NuevoGrafico();
	ASSERT_NE(A, nullptr);
	A->Motor.FormatoDark = 0;
	// The label names the theme that a press would switch to. From 0 it reads "Dark" and the press
	// gives 1, then "Light" and 0, then "Dark" and 1 again. A new menu is made on each turn
	// because ButLight takes the old one off the viewport.
	for (const int32 Siguiente : {1, 0, 1})
	{
		UUserWidgetMenuGra* Menu = MenuEnPantalla(A);
		ASSERT_NE(Menu, nullptr);
		EXPECT_EQ(Texto(TEXT("MenuGraficoPeq/TextLight")), A->Motor.FormatoDark == 0 ? TEXT("Dark") : TEXT("Light"));
		Menu->ButLight();
		EXPECT_EQ(A->Motor.FormatoDark, Siguiente);
		EXPECT_FALSE(Menu->IsInViewport());
		FUIDriver::AdvanceTime(1.f / 60.f);
	}
}

TEST_F(FMenus3D, AMenuMadeAfterItsOpenerWentActsOnNothing)
{
	AGraficoStockActor* A = NuevoGrafico();
	AActorTicker* Pared = Mundo()->SpawnActor<AActorTicker>();
	ASSERT_TRUE(A && Pared);
	Juego->GraficoStockMenu = A;
	Juego->TickerMenu = Pared;
	// The actors go after being registered as openers and before the menus are made, so both
	// pointers in Juego are stale when the menus look for their target.
	A->Destroy();
	Pared->Destroy();
	// The second chart is spawned only for its menu class. It is alive but never registered in
	// Juego, so the menu must not take it as its target.
	UUserWidgetMenuGra* MenuGra = CreateWidget<UUserWidgetMenuGra>(Mundo(), NuevoGrafico()->ClaseMenu);
	// The _C suffix names the class generated from the blueprint asset, which is what LoadClass
	// needs.
	UClass* ClaseTextura = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/MenuGraficoTextura.MenuGraficoTextura_C"));
	UUserWidgetMenuTextura* MenuTex = CreateWidget<UUserWidgetMenuTextura>(Mundo(), ClaseTextura);
	ASSERT_TRUE(MenuGra && MenuTex);
	EXPECT_EQ(MenuGra->Destino.Get(), nullptr);
	EXPECT_EQ(MenuTex->Destino.Get(), nullptr);
	EXPECT_FALSE(Juego->GraficoStockMenu.IsValid());
	EXPECT_FALSE(Juego->TickerMenu.IsValid());
	Transporte->Reset();
	// The desktop has viewport widgets of its own, so the check compares with this count instead
	// of zero.
	const int32 EnPantalla = FSlateApplication::Get().GetViewportWidgets().Num();
	FOutputDeviceNull Nulo;
	for (const TCHAR* F : {TEXT("ButGrafico"), TEXT("ButForo"), TEXT("ButTicks2D"), TEXT("ButConfiValor"), TEXT("ButComprar"),
	         TEXT("ButAlarma"), TEXT("ButMundo"), TEXT("ButLinea"), TEXT("OnBut1D"), TEXT("OnBut6M"), TEXT("ButLight"), TEXT("ButCerrar")})
	{
		// The call has to succeed on both menus, so the names in this list must exist in both
		// classes. Success only means that the handler was found and run; the checks after the
		// loop show that it did nothing.
		EXPECT_TRUE(MenuGra->CallFunctionByNameWithArguments(F, Nulo, nullptr, true)) << FString(F).ToUtf8();
		EXPECT_TRUE(MenuTex->CallFunctionByNameWithArguments(F, Nulo, nullptr, true)) << FString(F).ToUtf8();
	}
	// Called on the chart menu alone, outside the list shared by both menus.
	EXPECT_TRUE(MenuGra->CallFunctionByNameWithArguments(TEXT("ButFavorito"), Nulo, nullptr, true));
	EXPECT_EQ(Transporte->Num(), 0) << "no request";
	EXPECT_TRUE(Hud->VentanasAbiertas.IsEmpty()) << "no window";
	EXPECT_EQ(FSlateApplication::Get().GetViewportWidgets().Num(), EnPantalla) << "no dialog or search window";
	EXPECT_FALSE(FEngineLoop::Get().HasPendingTravel());
}

TEST_F(FMenus3D, TheTickerWallsMenuOpensOnAClickAndEachButtonCallsTheWall)
{
	FDateTime Reloj(2024, 3, 5, 12, 0, 0);
	FScopedDateTimeNowOverride Hora([&Reloj] { return Reloj; });
	AActorTicker* Pared = Mundo()->SpawnActor<AActorTicker>();
	ASSERT_NE(Pared, nullptr);
	// The menu acts on the value the wall's screen shows, so it is set before the first press. The
	// calls logged below carry this ISIN.
	Pared->Monitor->Datos = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN"));
	// One unit is 1000 ticks, or a tenth of a millisecond: Pulsa(200) holds the button for 20
	// milliseconds and Pulsa(3001) for 300.1, which is too long to count as a click.
	const auto Pulsa = [&](int64 Unidades)
	{
		Pared->Monitor->DispatchOnClicked(EKeys::LeftMouseButton);
		Reloj += FTimespan(Unidades * 1000);
		Pared->Monitor->DispatchOnReleased(EKeys::LeftMouseButton);
	};
	Pulsa(3001);
	EXPECT_EQ(Pared->MenuAbierto, 0) << "a long press";
	Pulsa(200);
	ASSERT_EQ(Pared->MenuAbierto, 1);
	const UUserWidgetMenuTextura* Abierto = Cast<UUserWidgetMenuTextura>(Pared->WidgetMenu->Widget.Get());
	ASSERT_NE(Abierto, nullptr);
	EXPECT_EQ(Abierto->Destino.Get(), Pared);
	// The pointer only hands the wall over to the new menu and is empty again afterwards, so a
	// menu made later cannot pick up this wall by accident.
	EXPECT_FALSE(Juego->TickerMenu.IsValid());
	EXPECT_EQ(Pared->WidgetMenu->DrawSize, FIntPoint(580, 320));
	EXPECT_TRUE(Pared->WidgetMenu->IsVisible());
	// A second click closes the menu: its widget is dropped and the drawing surface shrinks from
	// 580 by 320 to 1 by 1.
	Pulsa(200);
	EXPECT_EQ(Pared->MenuAbierto, 0);
	EXPECT_EQ(Pared->WidgetMenu->Widget.Get(), nullptr);
	EXPECT_EQ(Pared->WidgetMenu->DrawSize, FIntPoint(1, 1));

	struct FCaso
	{
		const TCHAR* Boton;
		// What the wall was asked, empty for none.
		const TCHAR* Llamada;
		// The screen's chart type afterwards, -1 unchanged; the range whose series it asked for,
		// -1 none, 0 one day (no range kept while it waits).
		int32 Tipo;
		// The number does not identify a button: But60d and But5A both have 60 here, and Llamada
		// separates them as PonDiasIntradia 60 and PonPeriodoHistorico 60.
		int32 Rango;
		// Rows with nothing more to check pass nullptr. That makes an empty function, which has to
		// be tested before it is called.
		std::function<void(FMenus3D&)> Comprueba;
	};
	const FCaso Casos[] = {
	    {TEXT("ButGrafico"), TEXT("AbrirGrafico ES0113900J37"), -1, -1, [](FMenus3D& P) { EXPECT_TRUE(P.AbiertaDeTipo(1)); }},
	    {TEXT("ButForo"), TEXT("AbrirForo ES0113900J37"), -1, -1, [](FMenus3D& P) { EXPECT_TRUE(P.AbiertaDeTipo(0)); }},
	    {TEXT("ButTicks"), TEXT("AbrirTicks ES0113900J37"), -1, -1, [](FMenus3D& P) { EXPECT_TRUE(P.AbiertaDeTipo(2)); }},
	    {TEXT("ButMundo"), TEXT("AbrirMundo ES0113900J37"), -1, -1, [](FMenus3D& P) { EXPECT_EQ(P.Juego->Modo, 5); }},
	    {TEXT("ButConfiValor"), TEXT(""), -1, -1,
	        [](FMenus3D& P)
	        {
		        UUserWidBuscar* B = P.EnVista<UUserWidBuscar>();
		        ASSERT_NE(B, nullptr);
		        EXPECT_TRUE(B->DuenoTicker.IsValid());
	        }},
	    {TEXT("ButComprar"), TEXT(""), -1, -1, [](FMenus3D& P) { EXPECT_NE(P.EnVista<UUserWidDialogoComprar>(), nullptr); }},
	    {TEXT("ButAlarma"), TEXT(""), -1, -1, [](FMenus3D& P) { EXPECT_NE(P.EnVista<UUserWidDialogoAlarma>(), nullptr); }},
	    {TEXT("ButLinea"), TEXT("PonTipoGrafico Linea"), 0, -1, nullptr},
	    {TEXT("ButVelas"), TEXT("PonTipoGrafico Velas"), 2, -1, nullptr},
	    {TEXT("ButArea"), TEXT("PonTipoGrafico Area"), 4, -1, nullptr},
	    {TEXT("ButHeiken"), TEXT("PonTipoGrafico Heiken Ashi"), 5, -1, nullptr},
	    {TEXT("But1d"), TEXT("PonDiasIntradia 1"), -1, 0, nullptr},
	    {TEXT("But5d"), TEXT("PonDiasIntradia 5"), -1, 5, nullptr},
	    {TEXT("But30d"), TEXT("PonDiasIntradia 30"), -1, 30, nullptr},
	    {TEXT("But60d"), TEXT("PonDiasIntradia 60"), -1, 60, nullptr},
	    {TEXT("But6M"), TEXT("PonPeriodoHistorico 6"), -1, 6, nullptr},
	    {TEXT("ButA"), TEXT("PonPeriodoHistorico 1"), -1, 1, nullptr},
	    {TEXT("But1A"), TEXT("PonPeriodoHistorico 12"), -1, 12, nullptr},
	    {TEXT("But2A"), TEXT("PonPeriodoHistorico 24"), -1, 24, nullptr},
	    {TEXT("But5A"), TEXT("PonPeriodoHistorico 60"), -1, 60, nullptr},
	    {TEXT("ButALL"), TEXT("PonPeriodoHistorico 1000"), -1, 1000, nullptr},
	    {TEXT("ButLight"), TEXT(""), -1, -1, nullptr},
	    {TEXT("ButCerrar"), TEXT(""), -1, -1, nullptr},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Boton).ToUtf8());
		// One click opens the menu only if the previous row left it closed. If a button failed to
		// close it, this click would shut it and the ASSERT would stop the test.
		Pulsa(200);
		ASSERT_EQ(Pared->MenuAbierto, 1);
		UUserWidgetMenuTextura* Menu = Cast<UUserWidgetMenuTextura>(Pared->WidgetMenu->Widget.Get());
		ASSERT_NE(Menu, nullptr);
		// Cleared after the menu is open, so the log and the requests hold only what the button
		// causes.
		Pared->Llamadas.Reset();
		Transporte->Reset();
		// Neither a type nor a range the buttons set.
		Pared->Monitor->Grafico.TipoGrafico = 3;
		Pared->Monitor->PeriodoPendiente = -1;
		// The menu lives on a 3D surface: its buttons are pressed through their handlers.
		const TMap<FString, FString> Manejador = {{TEXT("But1d"), TEXT("OnBut1D")}, {TEXT("But5d"), TEXT("OnBut5D")},
		    {TEXT("But30d"), TEXT("OnBut30D")}, {TEXT("But60d"), TEXT("OnBut60D")}, {TEXT("But6M"), TEXT("OnBut6M")},
		    {TEXT("ButA"), TEXT("OnButA")}, {TEXT("But1A"), TEXT("OnBut1A")}, {TEXT("But2A"), TEXT("OnBut2A")},
		    {TEXT("But5A"), TEXT("OnBut5A")}, {TEXT("ButALL"), TEXT("OnButALL")}, {TEXT("ButTicks"), TEXT("ButTicks2D")}};
		// Buttons whose handler has another name are translated, as But5d to OnBut5D; the rest,
		// such as ButLinea, are not in the map and name their handler directly. In **Otro the
		// first star follows the pointer and the second turns the FString into characters.
		const FString* Otro = Manejador.Find(C.Boton);
		FOutputDeviceNull Nulo;
		ASSERT_TRUE(Menu->CallFunctionByNameWithArguments(Otro ? **Otro : C.Boton, Nulo, nullptr, true));
		if (*C.Llamada)
		{
			EXPECT_TRUE(Pared->Llamadas.Contains(C.Llamada));
		}
		// With a negative Tipo the 3 planted above has to survive; ButVelas, for example, has to
		// turn it into 2.
		EXPECT_EQ(Pared->Monitor->Grafico.TipoGrafico, C.Tipo < 0 ? 3 : C.Tipo);
		// A series page is named by the ISIN and the market together; so is the trades window's quote page.
		const bool bSerie = Transporte->Requests().ContainsByPredicate(
		    [](const FHttpTestRequest& R) { return R.Url.Contains(TEXT("ES0113900J3755")) && !R.Url.Contains(TEXT("/DatHoy/")); });
		// Joining ISIN and market gives ES0113900J3755. ButTicks also fetches a page with that
		// name, under /DatHoy/, and would count as a range without the exclusion. Zero counts as a
		// range here but not in the next check: But1d requests a series and still leaves
		// PeriodoPendiente at -1.
		EXPECT_EQ(bSerie, C.Rango >= 0) << "the range's series";
		EXPECT_EQ(Pared->Monitor->PeriodoPendiente, C.Rango > 0 ? C.Rango : -1);
		if (C.Comprueba)
		{
			C.Comprueba(*this);
		}
		EXPECT_EQ(Pared->MenuAbierto, 0) << "every button closes the menu";
		EXPECT_EQ(Pared->WidgetMenu->Widget.Get(), nullptr);
		Limpia();
	}
	// A chart type redraws the screen with the value it shows.
	Pared->Monitor->Iniciado = 0;
	// Called directly, with no menu open. Iniciado was set to 0 just before, so a 1 afterwards
	// shows that this call started the screen again.
	Pared->PonTipoGrafico(TEXT("Heiken Ashi"));
	EXPECT_EQ(Pared->Monitor->Grafico.TipoGrafico, 5);
	EXPECT_EQ(Pared->Monitor->Iniciado, 1) << "the screen took its value again";
	EXPECT_EQ(Pared->Monitor->Datos.ISIN, TEXT("ES0113900J37"));
	Pared->PonTipoGrafico(TEXT("Velas"));
	EXPECT_EQ(Pared->Monitor->Grafico.TipoGrafico, 2);
}

TEST_F(FMenus3D, APaneEditingAThreeDChartTakesItsChartTypeAndTheme)
{
	// Runs with both themes, so whichever one a new pane starts with, one of the turns has to
	// change it.
	for (const int32 Oscuro : {0, 1})
	{
		SCOPED_TRACE(Oscuro);
		UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
		ASSERT_NE(Pane, nullptr);
		AGraficoStockActor* A = NuevoGrafico();
		ASSERT_NE(A, nullptr);
		A->Motor.TipoGrafico = 5;
		A->Motor.FormatoDark = Oscuro;
		// A float holds 4.25 exactly, so the equality check below is exact and the number marks
		// this record as the chart's own.
		A->Motor.DatosPropios.Ultimo = 4.25f;
		// Opening the pane may have made requests of its own. Clearing them here leaves only what
		// PonerDatos causes.
		Transporte->Reset();
		Pane->PonerDatos(A->Dibujado(), A);
		const FGraficoMotor& M = Pane->GrafCanvas->Motor;
		EXPECT_EQ(M.TipoGrafico, 5);
		EXPECT_EQ(M.FormatoDark, Oscuro);
		EXPECT_EQ(Pane->FormatoOscuro, Oscuro);
		// The button offers the opposite theme, so a dark pane reads "Light".
		EXPECT_EQ(Texto(TEXT("WidgetVetanaPC/BlueGrafico/TextDark")), Oscuro ? TEXT("Light") : TEXT("Dark"));
		ASSERT_NE(M.Datos, nullptr);
		EXPECT_EQ(M.Datos->Ultimo, 4.25f) << "the 3D chart's record";
		EXPECT_EQ(Pane->ObjetoOrigen.Get(), A);
		EXPECT_EQ(Transporte->Num(), 0) << "nothing asked: the 3D chart's record is the data";
		A->Destroy();
	}
}

TEST_F(FMenus3D, HeadlessScreenshotsOfBothMenus)
{
	AGraficoStockActor* A = NuevoGrafico();
	ASSERT_NE(A, nullptr);
	ASSERT_NE(MenuEnPantalla(A), nullptr);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("menu-grafico-3d.png")));
	FVector2D Centro;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("MenuGraficoPeq/BorderMenu"), Centro));
	// The point lies 177 left of the border's centre and 164 above it, so it only falls on the
	// menu if the border is at least 354 wide and 328 high. A menu that was laid out too small
	// fails here.
	EXPECT_EQ(FUIDriver::GetPixel(int32(Centro.X) - 177, int32(Centro.Y) - 164), FColor(0x1E, 0x2A, 0x38))
	    << "the menu's face at its corner";
	// Takes the chart menu away before the wall's menu is drawn, so the second picture does not
	// show both.
	Limpia();

	AActorTicker* Pared = Mundo()->SpawnActor<AActorTicker>();
	ASSERT_NE(Pared, nullptr);
	// This menu goes straight to the viewport without a click on the wall, so the opener has to be
	// registered by hand.
	Juego->TickerMenu = Pared;
	UUserWidgetMenuTextura* Menu = CreateWidget<UUserWidgetMenuTextura>(Mundo(), Pared->ClaseMenu);
	ASSERT_NE(Menu, nullptr);
	EXPECT_EQ(Menu->Destino.Get(), Pared);
	Menu->AddToViewport(0);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("menu-pantalla-cotizacion.png")));
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("MenuGraficoTextura/BorderMenu"), Centro));
	// Half of the wall menu's 580 by 320 is 290 by 160, so this point lies 3 pixels inside the
	// left and top edges when the border fills that size.
	EXPECT_EQ(FUIDriver::GetPixel(int32(Centro.X) - 287, int32(Centro.Y) - 157), FColor(0x1E, 0x2A, 0x38));
}
