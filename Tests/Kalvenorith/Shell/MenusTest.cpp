/*
 * Drives the desktop's menus with simulated clicks, keys and direct handler calls, then checks the
 * windows, viewport widgets, search requests, visibilities and painted pixels that result. The two
 * tests that sweep over buttons press through one helper that compares the desktop before and
 * after, so they describe a press by what it added. The fixture supplies the HUD, the game state
 * and the recorded HTTP requests. Cases inside a test share that desktop, so they must put back
 * what they opened before the next case counts or looks up widgets by name.
 */
#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidBuscar.h"
#include "Render2D/Painter.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidEntrada.h"
#include "Shell/UserWidLogin.h"
#include "Shell/UserWidPersonaje.h"
#include "Shell/UserWidServer.h"
#include "Shell/UserWidWorkSpace.h"
#include "Shell/UserWidgetConfigurar.h"
#include "ShellTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

namespace
{
	using FMenus = FEscritorioPrueba;

	// What a press left behind: the kinds of the windows it opened and the widgets it added to the viewport.
	struct FHuella
	{
		// Kinds in the order the windows were appended to the HUD's list.
		TArray<int32> Tipos;
		// Window frames are left out here, since their kinds already stand in Tipos. The pointers
		// are not owned.
		TArray<UUserWidget*> Nuevos;
	};

	// Takes a snapshot for comparing by address; it neither owns the widgets nor keeps them alive.
	std::set<UUserWidget*> EnPantalla()
	{
		std::set<UUserWidget*> Todos;
		for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
		{
			Todos.insert(W);
		}
		return Todos;
	}

	// Swallows whatever text the calls by function name would print; those calls need an output
	// device.
	FOutputDeviceNull Nulo;

	// Records what is open, runs the action, lets one frame pass and returns only the difference.
	// The action's own result goes out through Pulsado, so a caller can tell a button that could
	// not be pressed from one that did nothing.
	FHuella Pulsa(AHUDZendavo* Hud, const std::function<bool()>& Accion, bool& Pulsado)
	{
		// Both records must be taken before the action runs, or its own windows would count as
		// old.
		const std::set<UUserWidget*> Antes = EnPantalla();
		const int32 Abiertas = Hud->VentanasAbiertas.Num();
		Pulsado = Accion();
		FUIDriver::AdvanceTime(1.f / 60.f);
		FHuella H;
		// Reads from the old count onward: with 2 windows open before and 3 after, only index 2 is
		// reported. A press that closed a window would not show up here, so callers that care
		// compare the count themselves.
		for (int32 I = Abiertas; I < Hud->VentanasAbiertas.Num(); ++I)
		{
			H.Tipos.Add(Hud->VentanasAbiertas[I]->Tipo);
		}
		for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
		{
			// The order of the viewport list does not matter, because membership in the earlier
			// snapshot decides what is new.
			if (!Antes.count(W) && !Cast<UUserWidgetVetana>(W))
			{
				H.Nuevos.Add(W);
			}
		}
		return H;
	}

	// Builds a check that a widget is a T and, for types with a Modo field, that it is in the
	// given mode. The default of -1 accepts any mode; for a type without that field the argument
	// has no effect.
	template <typename T>
	std::function<bool(UUserWidget*)> EsDe(int32 Modo = -1)
	{
		return [Modo](UUserWidget* W)
		{
			T* D = Cast<T>(W);
			// Decided at compile time, so the same template also compiles for widgets that have no
			// Modo, where reading the field would be an error.
			if constexpr (requires { D->Modo; })
			{
				// The null test comes first because the cast gives null for a widget of another
				// class.
				return D && (Modo < 0 || D->Modo == Modo);
			}
			return D != nullptr;
		};
	}

	// A button of a menu or of the entry overlay, and what it must make.
	struct FBoton
	{
		// The owning widget's name, a slash and the button's name, as the UI driver looks it up.
		const TCHAR* Ruta;
		// Without a session the press opens the login window instead.
		bool Sesion;
		// The window kind it opens, or -1.
		int32 Tipo;
		// The one widget it adds to the viewport, or none.
		std::function<bool(UUserWidget*)> Widget;
	};

	// Each row names either a window kind or a widget check, never both: a kind comes with a null
	// check, and -1 comes with a real one. The overlay rows must keep a path starting with
	// WidgetEntrada, because the test loop shows the overlay on that prefix.
	TArray<FBoton> BotonesQueAbren()
	{
		return {
		    {TEXT("WidgetMenuAbajo/ButMercado"), false, 3, nullptr},
		    {TEXT("WidgetMenuAbajo/ButFavorito"), false, 3, nullptr},
		    {TEXT("WidgetMenuAbajo/ButCarteras"), true, 4, nullptr},
		    {TEXT("WidgetMenuAbajo/ButAlarmas"), true, 5, nullptr},
		    {TEXT("WidgetMenuAbajo/ButForo"), false, 0, nullptr},
		    {TEXT("WidgetMenuAbajo/ButMalla"), false, 12, nullptr},
		    {TEXT("WidgetMenuAbajo/ButTarjeta"), true, 6, nullptr},
		    {TEXT("WidgetMenuAbajo/ButBuscarValor"), false, -1, EsDe<UUserWidBuscar>(0)},
		    {TEXT("WidgetMenuAbajo/ButBuscarUsuario"), false, -1, EsDe<UUserWidBuscar>(1)},
		    {TEXT("WidgetMenuAbajo/ButConfi"), false, -1, EsDe<UUserWidgetConfigurar>()},
		    {TEXT("WidgetMenuAbajo/ButAyuda"), false, -1, EsDe<UUserWidEntrada>()},
		    {TEXT("WidgetMenuArribaPC/ButtonFavoritos"), false, 3, nullptr},
		    {TEXT("WidgetMenuArribaPC/ButtonServidores"), false, -1, EsDe<UUserWidServer>()},
		    {TEXT("WidgetMenuArribaPC/ButConfi1"), false, -1, EsDe<UUserWidgetConfigurar>()},
		    // The entry overlay's shortcuts, on the overlay the help button shows.
		    {TEXT("WidgetEntradaSin3D/ButConfi"), false, -1, EsDe<UUserWidgetConfigurar>()},
		    {TEXT("WidgetEntradaSin3D/ButBuscarValor"), false, -1, EsDe<UUserWidBuscar>(0)},
		    {TEXT("WidgetEntradaSin3D/ButMercado"), false, 3, nullptr},
		    {TEXT("WidgetEntradaSin3D/ButCarteras"), true, 4, nullptr},
		    {TEXT("WidgetEntradaSin3D/ButAlarmas"), true, 5, nullptr},
		    {TEXT("WidgetEntradaSin3D/ButFavorito"), false, 3, nullptr},
		    {TEXT("WidgetEntradaSin3D/ButForo"), false, 0, nullptr},
		};
	}

	// Scene buttons the desktop hides: pressed through the name their menu binds.
	struct FLlamada
	{
		// Must match the handler's name on the HUD exactly, since the call is resolved from this
		// text at run time.
		const TCHAR* Funcion;
		std::function<bool(UUserWidget*)> Widget;
	};

	// Returns the desktop to the widgets in Base, so the next case starts without leftovers. Base
	// has to be taken before the first press, otherwise whatever that press opened would be kept.
	void CierraTodo(AHUDZendavo* Hud, const std::set<UUserWidget*>& Base)
	{
		// Loops over a copy because closing a window takes it out of the HUD's list, which would
		// disturb a loop over the list itself.
		for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
		{
			V->ButCerrar();
		}
		// Copied for the same reason: removing a widget changes the viewport's list.
		for (UUserWidget* W : TArray<UUserWidget*>(FSlateApplication::Get().GetViewportWidgets()))
		{
			if (!Base.count(W))
			{
				W->RemoveFromParent();
			}
		}
		// The login widget was taken off the viewport directly above, so the HUD's handle to it is
		// cleared by hand. The next login press is then expected to create a new window instead of
		// finding this one.
		Hud->VentanaLogin = nullptr;
	}
}

// Runs the whole button table twice, with and without a session. Only the rows that need a session
// change their result: without one they add the login widget and open no window.
TEST_F(FMenus, EveryButtonOpensItsWindowOrDialogAndWithoutASessionTheLogin)
{
	const std::set<UUserWidget*> Base = EnPantalla();
	for (const bool ConSesion : {true, false})
	{
		Juego->Logeado = ConSesion ? 1 : 0;
		Juego->Personaje.NombreUser = TEXT("ana");
		Juego->Personaje.IdUser = 42;
		for (const FBoton& B : BotonesQueAbren())
		{
			SCOPED_TRACE(FString(B.Ruta).ToUtf8() + (ConSesion ? " logged in" : " logged out"));
			// The overlay is brought up before the press is measured, so it belongs to the earlier
			// snapshot and is not counted as something the button added.
			if (FString(B.Ruta).StartsWith(TEXT("WidgetEntrada")))
			{
				Hud->ButAyuda();
			}
			bool Pulsado = false;
			const FHuella H = Pulsa(
			    Hud, [&] { return FUIDriver::Click(B.Ruta); }, Pulsado);
			// A failed assertion ends the whole test here, so a missing button is reported as such
			// and not as a missing window.
			ASSERT_TRUE(Pulsado) << "the button is not on screen";
			if (B.Sesion && !ConSesion)
			{
				// The login replaces the window, it does not come on top of it: no new kind,
				// exactly one new widget, and the HUD's handle points at that widget.
				EXPECT_TRUE(H.Tipos.IsEmpty());
				ASSERT_EQ(H.Nuevos.Num(), 1);
				EXPECT_TRUE(Cast<UUserWidLogin>(H.Nuevos[0]));
				EXPECT_EQ(Hud->VentanaLogin.Get(), H.Nuevos[0]);
			}
			else
			{
				// A kind of -1 turns into an empty list. ButMercado must therefore give {3} and no
				// new widget, while ButConfi must give an empty list and one new widget.
				EXPECT_EQ(H.Tipos, B.Tipo < 0 ? TArray<int32>() : TArray<int32>{B.Tipo});
				// Fatal on a mismatch, because the next check reads element 0.
				ASSERT_EQ(H.Nuevos.Num(), B.Widget ? 1 : 0);
				if (B.Widget)
				{
					EXPECT_TRUE(B.Widget(H.Nuevos[0]));
				}
			}
			CierraTodo(Hud, Base);
		}
	}
	// The login button itself, twice: one window; after it closed, a new one.
	Juego->Logeado = 0;
	bool Pulsado = false;
	FHuella H = Pulsa(
	    Hud, [] { return FUIDriver::Click(TEXT("WidgetMenuAbajo/ButLogin")); }, Pulsado);
	ASSERT_TRUE(Pulsado);
	ASSERT_EQ(H.Nuevos.Num(), 1);
	EXPECT_TRUE(Cast<UUserWidLogin>(H.Nuevos[0]));
	// Opening the login also raises the keyboard flag.
	EXPECT_TRUE(Juego->TecladoShow);
	H = Pulsa(
	    Hud, [] { return FUIDriver::Click(TEXT("WidgetMenuAbajo/ButLogin")); }, Pulsado);
	// The first login window is still open, so the second press adds no other.
	EXPECT_TRUE(H.Nuevos.IsEmpty());
	CierraTodo(Hud, Base);
	H = Pulsa(
	    Hud, [] { return FUIDriver::Click(TEXT("WidgetMenuAbajo/ButLogin")); }, Pulsado);
	EXPECT_EQ(H.Nuevos.Num(), 1);
}

// Calls handlers by name on the HUD, without a click. Unlike the login, these widgets are not
// shared: a second press adds another one.
TEST_F(FMenus, SceneAndUnboundHandlersCreateTheirWidgetsInTheirMode)
{
	const std::set<UUserWidget*> Base = EnPantalla();
	// Two pairs share a widget class and differ only in mode: the character widget opens in 0 or
	// 1, the workspace widget in 1 or 0. The mode is what shows that the right handler ran.
	const FLlamada Casos[] = {
	    {TEXT("ButPersonaje"), EsDe<UUserWidPersonaje>(0)},
	    {TEXT("ButMovimiento"), EsDe<UUserWidPersonaje>(1)},
	    {TEXT("ButGoTo"), EsDe<UUserWidWorkSpace>(1)},
	    {TEXT("ButWorkDefino"), EsDe<UUserWidWorkSpace>(0)},
	    {TEXT("ButtonServidores"), EsDe<UUserWidServer>()},
	};
	for (const FLlamada& C : Casos)
	{
		SCOPED_TRACE(FString(C.Funcion).ToUtf8());
		// Nothing is closed between the two presses. The first widget is then already in the
		// second snapshot, so one new widget on the second press proves that another was created.
		for (int32 Vez = 1; Vez <= 2; ++Vez)
		{
			bool Pulsado = false;
			// The last argument lets the call reach functions that are not marked as console
			// commands.
			const FHuella H = Pulsa(
			    Hud, [&] { return Hud->CallFunctionByNameWithArguments(C.Funcion, Nulo, nullptr, true); }, Pulsado);
			EXPECT_TRUE(Pulsado);
			// A new widget per press.
			ASSERT_EQ(H.Nuevos.Num(), 1);
			EXPECT_TRUE(C.Widget(H.Nuevos[0]));
		}
		CierraTodo(Hud, Base);
	}
	// The news of all values and the grids of risers and fallers.
	Juego->Logeado = 1;
	for (const TCHAR* F : {TEXT("ButNoticias"), TEXT("ButMallaMasSuben"), TEXT("ButMallaMasBajan")})
	{
		SCOPED_TRACE(FString(F).ToUtf8());
		bool Pulsado = false;
		const FHuella H = Pulsa(
		    Hud, [&] { return Hud->CallFunctionByNameWithArguments(F, Nulo, nullptr, true); }, Pulsado);
		EXPECT_TRUE(Pulsado);
		// Both grids open the same window kind as the bottom menu's grid button, so this check
		// does not tell risers from fallers.
		EXPECT_EQ(H.Tipos, (TArray<int32>{FString(F) == TEXT("ButNoticias") ? 8 : 12}));
		CierraTodo(Hud, Base);
	}
	// Buttons that do nothing leave the desktop as it was.
	for (const TCHAR* F : {TEXT("But2D"), TEXT("ButCamaraTour"), TEXT("ButFullScreen"), TEXT("ButSpain")})
	{
		bool Pulsado = false;
		// Counted apart because the footprint lists only added windows; a handler that closed one
		// would otherwise go unnoticed.
		const int32 Abiertas = Hud->VentanasAbiertas.Num();
		const FHuella H = Pulsa(
		    Hud, [&] { return Hud->CallFunctionByNameWithArguments(F, Nulo, nullptr, true); }, Pulsado);
		// The names must still resolve to functions even though calling them changes nothing.
		EXPECT_TRUE(Pulsado) << FString(F).ToUtf8();
		EXPECT_TRUE(H.Nuevos.IsEmpty());
		EXPECT_EQ(Hud->VentanasAbiertas.Num(), Abiertas);
	}
}

// Both searches use one widget class under one name, and the mode decides title, picture and
// result grid.
TEST_F(FMenus, TheSearchWindowsSetTheirChildrenByKind)
{
	for (const bool Usuarios : {false, true})
	{
		Usuarios ? Hud->ButBuscarUsuario() : Hud->ButBuscarValor();
		UUserWidBuscar* B = FUIDriver::Find<UUserWidBuscar>(TEXT("WidgetBuscarValor"));
		ASSERT_NE(B, nullptr);
		EXPECT_EQ(B->Modo, Usuarios ? 1 : 0);
		const FString Titulo = Usuarios ? TEXT("Buscar Usuario") : TEXT("Buscar Valor");
		EXPECT_EQ(Texto(TEXT("WidgetBuscarValor/TextNombre")), Titulo);
		// The two pictures swap with Hidden, which keeps their space in the layout; the grids
		// below swap with Collapsed, which gives it up.
		EXPECT_EQ(Vis(B, TEXT("ImageUser")), Usuarios ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
		EXPECT_EQ(Vis(B, TEXT("ImageMercado")), Usuarios ? ESlateVisibility::Hidden : ESlateVisibility::Visible);
		EXPECT_EQ(Vis(B, TEXT("GridPanel")), Usuarios ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
		EXPECT_EQ(Vis(B, TEXT("GridPanelUser")), Usuarios ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(B, TEXT("TextBuscarValor"));
		ASSERT_NE(Caja, nullptr);
		EXPECT_EQ(Caja->GetHintText().ToString(), Titulo);
		// The box has the focus on opening, so typing needs no click first.
		EXPECT_TRUE(Caja->HasKeyboardFocus());
		// Needed before the second round: both windows carry the same name, so a leftover could be
		// found in place of the new one.
		B->RemoveFromParent();
	}
}

TEST_F(FMenus, TypingInTheTopSearchBoxesSendsOneSearchPerChange)
{
	// This is the list nested in the top menu, not the separate search window, although both bear
	// the same name.
	UUserWidBuscar* Lista = ShellUtil::Hijo<UUserWidBuscar>(Hud->MenuArriba, TEXT("WidgetBuscarValor"));
	ASSERT_NE(Lista, nullptr);
	EXPECT_EQ(Lista->GetVisibility(), ESlateVisibility::Collapsed);
	// The searches sent, as "kind text".
	const auto Buscados = [this]
	{
		// Keeps the order of sending and skips requests of other kinds, so unrelated traffic does
		// not upset the counts.
		TArray<FString> B;
		for (const FHttpTestRequest& R : Transporte->Requests())
		{
			const FString Tipo = R.GetURLParameter(TEXT("Tipo"));
			if (Tipo == TEXT("BuVa") || Tipo == TEXT("BuUs"))
			{
				B.Add(Tipo + TEXT(" ") + R.GetURLParameter(TEXT("Buscar")));
			}
		}
		return B;
	};

	// Forgets earlier requests, so the expected list starts at the first key.
	Transporte->Reset();
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetMenuArribaPC/TextBuscarValor"), TEXT("san")));
	// The extra parentheses keep the preprocessor from splitting the macro's argument at the
	// commas inside the braces.
	EXPECT_EQ(Buscados(), (TArray<FString>{TEXT("BuVa s"), TEXT("BuVa sa"), TEXT("BuVa san")}));
	EXPECT_EQ(Lista->GetVisibility(), ESlateVisibility::Visible);
	// Deleting it all collapses the list and asks nothing for the empty text.
	for (int32 I = 0; I < 3; ++I)
	{
		FUIDriver::PressKey(EKeys::BackSpace);
	}
	// Three searches from typing plus two from deleting, for "sa" and "s"; the third backspace
	// leaves an empty text and sends none.
	EXPECT_EQ(Buscados().Num(), 5);
	EXPECT_EQ(Buscados().Last(), TEXT("BuVa s"));
	EXPECT_EQ(Lista->GetVisibility(), ESlateVisibility::Collapsed);

	Transporte->Reset();
	// Lowered first, so that finding it raised below can only come from this typing.
	Juego->TecladoShow = false;
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetMenuArribaPC/TextBuscarUsuario"), TEXT("jo")));
	EXPECT_EQ(Buscados(), (TArray<FString>{TEXT("BuUs j"), TEXT("BuUs jo")}));
	EXPECT_TRUE(Juego->TecladoShow);
	EXPECT_EQ(Vis(Lista, TEXT("GridPanelUser")), ESlateVisibility::Visible) << "the users' look while typing";
	EXPECT_EQ(Texto(TEXT("WidgetMenuArribaPC/WidgetBuscarValor/TextNombre")), TEXT("Buscar Usuario"));
	// Enter keeps the text and the list, and switches the list to users.
	FUIDriver::PressKey(EKeys::Enter);
	EXPECT_EQ(Texto(TEXT("WidgetMenuArribaPC/TextBuscarUsuario")), TEXT("jo"));
	EXPECT_EQ(Lista->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Lista, TEXT("GridPanelUser")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Lista, TEXT("GridPanel")), ESlateVisibility::Collapsed);
	// Enter lowers the keyboard flag although the text and the list stay.
	EXPECT_FALSE(Juego->TecladoShow);

	// Leaving the box (2) or clearing it (3) empties it and closes the list; 0 and 1 leave both.
	struct FCierre
	{
		ETextCommit::Type Forma;
		bool Cierra;
	};
	for (const FCierre& C : {FCierre{ETextCommit::Default, false}, FCierre{ETextCommit::OnEnter, false},
	         FCierre{ETextCommit::OnUserMovedFocus, true}, FCierre{ETextCommit::OnCleared, true}})
	{
		SCOPED_TRACE(int32(C.Forma));
		// The change handler opens the list but is given only a text, so the box itself is filled
		// separately below. Without that, an emptied box could not be told from one that never
		// held anything.
		Hud->OnLoginTextChanged(FText::FromString(TEXT("bbva")));
		ShellUtil::PonTexto(Hud->MenuArriba, TEXT("TextBuscarValor"), TEXT("bbva"));
		Hud->OnChatTextCommitted(FText::FromString(TEXT("bbva")), C.Forma);
		EXPECT_EQ(Texto(TEXT("WidgetMenuArribaPC/TextBuscarValor")), C.Cierra ? TEXT("") : TEXT("bbva"));
		EXPECT_EQ(Lista->GetVisibility(), C.Cierra ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
		// The values' grid stays visible in all four cases; closing collapses the list around it,
		// not the grid.
		EXPECT_EQ(Vis(Lista, TEXT("GridPanel")), ESlateVisibility::Visible);
	}
}

TEST_F(FMenus, MenuBordersMinimiseAndRestoreAllAndTheTwoDThreeDSwitch)
{
	// The calendar button rebuilds the desktop base even when it was built.
	ShellUtil::Visibilidad(Hud->MenuAbajo, TEXT("BorderVetanaSelec"), ESlateVisibility::Collapsed);
	// The flag has to be true before the click, otherwise the border's return would prove only a
	// first build and not a rebuild.
	ASSERT_TRUE(Hud->EscritorioMontado);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButEco")));
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("BorderVetanaSelec")), ESlateVisibility::Visible);
	EXPECT_TRUE(Hud->EscritorioMontado);

	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButMenus")));
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("BorderMenu")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("BorderMenuArriba")), ESlateVisibility::Visible);
	// The collapsed menu leaves the button that brings it back, where a click reaches it.
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButMenus1")));
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("BorderMenu")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("BorderMenuArriba")), ESlateVisibility::Collapsed);

	// Alarm notices are marked seen.
	Juego->Logeado = 1;
	// A count above zero and a visible notice are set up so that the click has something to clear.
	Hud->AvisosAlarmasHUD = 3;
	ShellUtil::Visibilidad(Hud->MenuAbajo, TEXT("BorderAlarAviso"), ESlateVisibility::Visible);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButAlarmas")));
	EXPECT_EQ(Hud->AvisosAlarmasHUD, 0);
	EXPECT_EQ(Vis(Hud->MenuAbajo, TEXT("BorderAlarAviso")), ESlateVisibility::Hidden);

	// Minimise all leaves minimised ones alone; restore all brings back every one not normal.
	Hud->ButMercados();
	Hud->ButMalla();
	// The alarms button pressed above already opened a window at index 0, so these two calls bring
	// the total to three.
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 3);
	Hud->VentanasAbiertas[1]->Minimizar();
	// A mark that another minimise would overwrite: the bar entry's colour.
	const FLinearColor Marca(0.f, 1.f, 0.f, 1.f);
	auto ColorBarra = [](UUserWidgetVetana* V)
	{ return Cast<UBorder>(V->VentanaMini->GetWidgetFromName(TEXT("BorderCaja")))->GetBrushColor(); };
	// Painted after the window was minimised, so only a second minimise could wipe it.
	Cast<UBorder>(Hud->VentanasAbiertas[1]->VentanaMini->GetWidgetFromName(TEXT("BorderCaja")))->SetBrushColor(Marca);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButMinAll")));
	for (int32 I = 0; I < 3; ++I)
	{
		EXPECT_EQ(Hud->VentanasAbiertas[I]->Geometria.IsMaxiMini, 2);
		// Only index 1 keeps the mark: it was already minimised and was skipped, while 0 and 2
		// were minimised now and have their own colour.
		EXPECT_EQ(ColorBarra(Hud->VentanasAbiertas[I].Get()) == Marca, I == 1) << I;
	}
	Hud->ButMaxAll();
	for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
	{
		EXPECT_EQ(V->Geometria.IsMaxiMini, 0);
		EXPECT_TRUE(V->Llamadas.Contains(TEXT("Restaurar")));
		// Emptied so that the next round sees only calls made by the second restore.
		V->Llamadas.Empty();
	}
	Hud->ButMaxAll();
	for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
	{
		EXPECT_FALSE(V->Llamadas.Contains(TEXT("Restaurar"))) << "all normal: nothing to do";
	}

	// The switch names the other side. The home desktop has no scene: its way to 3D is the room list.
	EXPECT_EQ(Texto(TEXT("WidgetMenuAbajo/Text2d")), TEXT("3D"));
	ASSERT_TRUE(GEngine->GameViewport->bDisableWorldRendering);
	ASSERT_TRUE(Hud->Modo2D);
	UWidget* Boton = FUIDriver::Find(TEXT("WidgetMenuAbajo/ButtonCambio2"));
	ASSERT_NE(Boton, nullptr);
	bool Pulsado = false;
	const FHuella Salas = Pulsa(
	    Hud, [] { return FUIDriver::Click(TEXT("WidgetMenuAbajo/ButtonCambio2")); }, Pulsado);
	ASSERT_TRUE(Pulsado);
	ASSERT_EQ(Salas.Nuevos.Num(), 1);
	EXPECT_TRUE(Cast<UUserWidServer>(Salas.Nuevos[0]));
	// The label and tooltip flip although the press only opened the room list.
	EXPECT_EQ(Texto(TEXT("WidgetMenuAbajo/Text2d")), TEXT("2D"));
	EXPECT_EQ(Boton->GetToolTipText().ToString(), TEXT("Cambiar a 2D"));
	Salas.Nuevos[0]->RemoveFromParent();
	// In a value's level it goes to the scene and back.
	Juego->Modo = 5;
	// Called directly, and twice, to check the way there and the way back; label and Modo2D must
	// change together.
	Hud->ButtonCambio2();
	EXPECT_FALSE(Hud->Modo2D);
	EXPECT_EQ(Texto(TEXT("WidgetMenuAbajo/Text2d")), TEXT("2D"));
	Hud->ButtonCambio2();
	EXPECT_TRUE(Hud->Modo2D);
	EXPECT_EQ(Texto(TEXT("WidgetMenuAbajo/Text2d")), TEXT("3D"));
	EXPECT_EQ(Boton->GetToolTipText().ToString(), TEXT("Cambiar a 3D"));
	Juego->Modo = 7;
}

TEST_F(FMenus, OwnUserPageOpensOnPrivateMessagesOnceAndTheIntroEndLogsIn)
{
	Juego->Logeado = 1;
	Juego->Personaje.NombreUser = TEXT("ana");
	Juego->Personaje.IdUser = 42;
	// Waiting messages decide the page: with 2 of them the window opens in mode 2 and the count
	// drops to 0, so the next opening falls back to mode 0.
	Juego->MensajesPrivados = 2;
	Hud->ButUser();
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	ASSERT_NE(V->WindUser, nullptr);
	EXPECT_EQ(V->WindUser->NombreUsuario, TEXT("ana"));
	EXPECT_EQ(V->WindUser->IdUsuario, 42);
	EXPECT_EQ(V->WindUser->Modo, 2) << "the list of conversations";
	EXPECT_EQ(Juego->MensajesPrivados, 0);
	// Closed first, so the second call must build a new window; the list holds one entry again
	// afterwards.
	V->ButCerrar();
	Hud->ButUser();
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	EXPECT_EQ(Hud->VentanasAbiertas[0]->WindUser->Modo, 0) << "the own messages";

	// The chat input is unset on this HUD: pressing send changes nothing.
	Hud->ButEnviarChat();

	Hud->VentanasAbiertas[0]->ButCerrar();
	Juego->Logeado = 0;
	// Sets up a first run without a session. The end of the intro then clears this flag, opens the
	// login and the help overlay, and shows the settings border again.
	Juego->ZendavoVariables.PrimeraVez = true;
	ShellUtil::Visibilidad(Hud->MenuArriba, TEXT("BorderSettings"), ESlateVisibility::Collapsed);
	Hud->OnSequenceStop();
	EXPECT_FALSE(Juego->ZendavoVariables.PrimeraVez);
	EXPECT_TRUE(Hud->VentanaLogin.IsValid());
	ASSERT_NE(Hud->Ayuda, nullptr);
	EXPECT_TRUE(Cast<UUserWidEntrada>(Hud->Ayuda.Get()));
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("BorderSettings")), ESlateVisibility::Visible);
}

TEST_F(FMenus, HeadlessScreenshotsOfTheWindowsTheMenusCreate)
{
	// The local name hides the fixture's member, hence the explicit this.
	const std::string Carpeta = PruebaShell::CarpetaCapturas(this->Carpeta);
	const std::set<UUserWidget*> Base = EnPantalla();
	struct FCaptura
	{
		const TCHAR* Funcion;
		const char* Archivo;
		const TCHAR* Raiz;
		// Expected width of the window's face in pixels, used to find its left edge from the
		// centre.
		int32 Ancho;
	};
	// The search window has its own look and shots (BuscarTest).
	for (const FCaptura& C : {FCaptura{TEXT("ButGoTo"), "menus-goto.png", TEXT("WidgetGoTo"), 260},
	         FCaptura{TEXT("ButWorkDefino"), "menus-workspace.png", TEXT("WidgetWorkSapace"), 300},
	         FCaptura{TEXT("ButPersonaje"), "menus-avatar.png", TEXT("WidgetPersonajes"), 360},
	         FCaptura{TEXT("ButMovimiento"), "menus-dances.png", TEXT("WidgetPersonaMovimientos"), 360},
	         FCaptura{TEXT("ButtonServidores"), "menus-rooms.png", TEXT("WidServer"), 320}})
	{
		SCOPED_TRACE(C.Archivo);
		ASSERT_TRUE(Hud->CallFunctionByNameWithArguments(C.Funcion, Nulo, nullptr, true));
		// The centre is read from laid-out geometry, so frames must pass after the widget is
		// created.
		FUIDriver::AdvanceTime(2.f / 60.f);
		FVector2D Centro;
		ASSERT_TRUE(FUIDriver::GetCenter(FString(C.Raiz) + TEXT("/BorderFondo"), Centro));
		const std::string Ruta = Carpeta + "/" + C.Archivo;
		ASSERT_TRUE(FUIDriver::Screenshot(FString(Ruta.c_str())));
		EXPECT_TRUE(std::filesystem::file_size(Ruta) > 0);
		// The window's face, not the desktop behind it, just inside its left edge.
		EXPECT_EQ(FUIDriver::GetPixel(int32(Centro.X) - C.Ancho / 2 + 3, int32(Centro.Y)), FColor(0xF4, 0xF6, 0xF8));
		// Together the two probes pin the edge: for a width of 260 they read 127 and 133 pixels
		// left of the centre, so the face must end between them. The margin of 3 absorbs the
		// rounding of the centre.
		EXPECT_EQ(FUIDriver::GetPixel(int32(Centro.X) - C.Ancho / 2 - 3, int32(Centro.Y)), FColor(0xD9, 0xDE, 0xE4));
		CierraTodo(Hud, Base);
	}
}

TEST_F(FMenus, InTheSceneTheWindowBarStaysBesideTheSceneBarAndTheDesktopHidesTheCameraButtons)
{
	const FDatosGrafico Santander = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	// Minimised so that the window bar has an entry to click later.
	V->ButMinimize();
	Juego->Modo = 5;
	Hud->MontaMundo3D();
	FUIDriver::AdvanceTime(2.f / 60.f);
	UWidget* Barra = FUIDriver::Find(TEXT("WidgetMenuAbajo/BorderVetanaSelec"));
	UWidget* Barra3D = FUIDriver::Find(TEXT("WidgetMenuAbajo/BorderMenu3d"));
	UWidget* Menu = FUIDriver::Find(TEXT("WidgetMenuAbajo/BorderMenu"));
	// Checked before any geometry is read, since a failed lookup gives null.
	ASSERT_TRUE(Barra && Barra3D && Menu);
	const FSlateRect R = FSlateRect::FromGeometry(Barra->GetCachedGeometry());
	const FSlateRect R3D = FSlateRect::FromGeometry(Barra3D->GetCachedGeometry());
	const FSlateRect RMenu = FSlateRect::FromGeometry(Menu->GetCachedGeometry());
	EXPECT_GE(R.GetSize().Y, 36.0) << "the window bar keeps its height";
	EXPECT_GT(R3D.GetSize().Y, 10.0);
	// Vertical positions grow downwards, so a bottom not greater than the next top means stacked
	// without overlap. The half pixel allows for rounding.
	EXPECT_LE(R.Bottom, R3D.Top + 0.5) << "above the scene bar, not under it";
	EXPECT_LE(R3D.Bottom, RMenu.Top + 0.5);
	EXPECT_LE(RMenu.Bottom, 720.0);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("scene-window-bar.png")));
	// Its entry still answers: a click restores the frame over the scene.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ScrollBoxVenMin/#0/BorderARRIBA")));
	EXPECT_EQ(V->Geometria.IsMaxiMini, 0);
	EXPECT_FALSE(GEngine->GameViewport->bDisableWorldRendering) << "a normal frame leaves the scene drawn";

	// On the desktop, closing a window does not bring up the scene's camera buttons.
	Hud->MontaPantalla2D();
	// Fatal, because the check after closing means nothing unless the buttons were hidden
	// beforehand.
	ASSERT_EQ(Vis(Hud->MenuArriba, TEXT("VerticalBoxCamaras")), ESlateVisibility::Collapsed);
	V->ButCerrar();
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("VerticalBoxCamaras")), ESlateVisibility::Collapsed);
	EXPECT_TRUE(GEngine->GameViewport->bDisableWorldRendering);
}

TEST_F(FMenus, TheTopSearchListDropsOverTheDesktopAndPaintsPieceByPieceAsAWholeRepaint)
{
	Juego->Logeado = 1;
	FUIDriver::AdvanceTime(2.f / 60.f);
	// Starts from a full paint, so the later calls without the flag build on a complete frame.
	FKalvWidgetLayer::PaintNow(true);
	const auto Rect = [](const TCHAR* Ruta)
	{
		UWidget* W = FUIDriver::Find(Ruta);
		// A path that finds nothing gives a default rectangle instead of a null access.
		return W ? FSlateRect::FromGeometry(W->GetCachedGeometry()) : FSlateRect();
	};
	const FSlateRect Fondo = Rect(TEXT("WidgetMenuArribaPC/BorderFondo"));
	ASSERT_GT(Fondo.GetSize().Y, 100.0);
	FPainterSurface Entero;
	// Paints the pending changes into the layer's frame, paints the whole interface into a second
	// surface, and compares them pixel by pixel. A difference means a partial repaint left
	// something stale or missed a region.
	const auto Compara = [&](const char* Paso)
	{
		SCOPED_TRACE(Paso);
		FUIDriver::AdvanceTime(1.f / 60.f);
		FKalvWidgetLayer::PaintNow();
		FSlateApplication::Get().Paint(Entero, true);
		TArray<FColor> A, B;
		FKalvWidgetLayer::GetFrameSurface().ReadPixels(A);
		Entero.ReadPixels(B);
		ASSERT_EQ(A.Num(), B.Num());
		// At least 1, because the message below divides by it.
		const int32 W = FMath::Max(Entero.GetWidth(), 1);
		int32 Primero = INDEX_NONE, Cuantos = 0;
		for (int32 I = 0; I < A.Num(); ++I)
		{
			if (A[I] != B[I])
			{
				// Keeps the first differing index while counting them all. The message turns it
				// into a position: with a width of 1280, index 2570 is reported as (10, 2).
				Primero = Primero == INDEX_NONE ? I : Primero;
				++Cuantos;
			}
		}
		EXPECT_EQ(Cuantos, 0) << "first at (" << Primero % W << ", " << Primero / W << ")";
	};
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetMenuArribaPC/TextBuscarValor"), TEXT("san")));
	Compara("typed");
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("search-typed.png")));
	// The list hangs under the boxes over the desktop, which stays where it was: no band opens
	// in the menu's flow, no box is covered.
	const FSlateRect Caja = Rect(TEXT("WidgetMenuArribaPC/TextBuscarValor"));
	const FSlateRect Lista = Rect(TEXT("WidgetMenuArribaPC/WidgetBuscarValor/SizeBoxCaja"));
	EXPECT_GT(Lista.GetSize().X, 100.0);
	EXPECT_GE(Lista.Top, Caja.Bottom - 0.5);
	EXPECT_NEAR(Lista.Left, Caja.Left, 8.0);
	// The desktop's top edge is compared with the one measured before typing, so a list that
	// pushed the layout down would fail here.
	EXPECT_EQ(Rect(TEXT("WidgetMenuArribaPC/BorderFondo")).Top, Fondo.Top);
	for (int32 I = 0; I < 3; ++I)
	{
		FUIDriver::PressKey(EKeys::BackSpace);
	}
	// Shrinking is checked as well as growing, because the area the list covered has to be painted
	// again with what lies behind it.
	Compara("emptied");
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetMenuArribaPC/TextBuscarValor"), TEXT("b")));
	Compara("typed again");
	Hud->OnChatTextCommitted(FText::FromString(TEXT("b")), ETextCommit::OnCleared);
	Compara("closed");

	// The search window of the bottom menu, opened, typed in and closed.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButBuscarValor")));
	Compara("search window open");
	FUIDriver::PressKey(EKeys::Escape);
	Compara("search window closed");
}
