// The HUD's three main views, the menus' toggles and the fitting to the viewport and scale.

#include "ChartWindows/UserWidgetVetana.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/SoundBase.h"
#include "Engine/Components/AudioComponent.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Market/UserWidContenido.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/HUDZendavoInterno.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMGSettings.h"

#include <cmath>

using namespace HUDZendavoInterno;

namespace
{
	// Hidden together by MenusSin3D but shown one by one in MontaMundo3D, so a button added here
	// needs its line there too. ButSave3d is the exception: it stays hidden in the 3D view as
	// well.
	const TCHAR* const Botones3D[] = {TEXT("ButUser3d"), TEXT("SubirCamara"), TEXT("BajarCamara"), TEXT("ButSelfi"), TEXT("ButSave3d"),
	    TEXT("ButMovimiento"), TEXT("ButPersonaje")};

	// What the bottom menu gives up on a narrow screen; AplicaEscala collapses and restores these
	// as a group.
	const TCHAR* const BotonesCompactos[] = {TEXT("ButConfi"), TEXT("ButAyuda"), TEXT("ButBuscarUsuario"), TEXT("ButCarteras"),
	    TEXT("ButFavorito"), TEXT("ButTarjeta"), TEXT("TextBlockConen")};

	// The desktop's menus: the scene's buttons hidden, the top menu's bar shown.
	void MenusSin3D(UUserWidget* MenuAbajo, UUserWidget* MenuArriba)
	{
		for (const TCHAR* Boton : Botones3D)
		{
			Visibilidad(MenuAbajo, Boton, Oculto);
		}
		// The scene buttons' own row would take the window bar's room on the desktop.
		Visibilidad(MenuAbajo, TEXT("BorderMenu3d"), Colapsado);
		// The counterpart of MontaMundo3D, which collapses this bar.
		Visibilidad(MenuArriba, TEXT("VerticalBoxArriba"), Visible);
	}

	// The switch names the view it leads to, however the current one was entered.
	void CaptionCambio(UUserWidget* MenuAbajo, bool En3D)
	{
		ShellUtil::PonTexto(MenuAbajo, TEXT("Text2d"), En3D ? TEXT("2D") : TEXT("3D"));
		if (UWidget* Boton = ShellUtil::Hijo(MenuAbajo, TEXT("ButtonCambio2")))
		{
			Boton->SetToolTipText(FText::FromString(En3D ? TEXT("Cambiar a 2D") : TEXT("Cambiar a 3D")));
		}
	}

	void AnadeLlenando(UUserWidget* Menu, const TCHAR* Caja, UWidget* Hijo)
	{
		UVerticalBox* Vertical = ShellUtil::Hijo<UVerticalBox>(Menu, Caja);
		// A null child is accepted, so callers may pass a widget whose creation failed.
		if (Vertical == nullptr || Hijo == nullptr)
		{
			return;
		}
		if (UVerticalBoxSlot* Ranura = Vertical->AddChildToVerticalBox(Hijo))
		{
			// A fill slot of weight 1 takes the height that the automatic slots leave free, shared
			// by weight with other fill slots.
			FSlateChildSize Llenar(ESlateSizeRule::Fill);
			Llenar.Value = 1.0f;
			Ranura->SetSize(Llenar);
			Ranura->SetHorizontalAlignment(HAlign_Fill);
			Ranura->SetVerticalAlignment(VAlign_Fill);
		}
	}

	// A mobile inset of Margen pixels on a screen AltoReferencia high, taken to the viewport's height and the interface scale.
	int32 MargenMovil(const UZendavoGameInstance* J, int32 Margen, int32 AltoReferencia, double Alto)
	{
		const float Escala = J && J->EscalaActual > 0.f ? J->EscalaActual : 1.f;
		// Whole division, held to at least 1 so that an inset larger than the reference height
		// cannot bring a division by zero. A reference of 2300 gives 28 for an inset of 81 and 15
		// for one of 144.
		const int32 Divisor = Margen > 0 ? FMath::Max(AltoReferencia / Margen, 1) : 1;
		// Cut to whole pixels first and to interface units after. With a height of 2400 and a
		// scale of 1.5, a divisor of 28 gives 85 pixels and then 56 units; a divisor of 15 gives
		// 160 and then 106.
		return int32(std::trunc(std::trunc(Alto / Divisor) / Escala));
	}

	void Colapsa(UWidget* W)
	{
		if (W)
		{
			W->SetVisibility(Colapsado);
		}
	}
}

// Shows the desktop without the home panel. The part above the check of EscritorioMontado runs on
// every call; the rest, which handles the ECO panel, runs when the flag is clear, and ButEco
// clears it on purpose before calling.
void AHUDZendavo::MontaEscritorio(bool ConEco)
{
	UZendavoGameInstance* J = Juego();
	Modo2D = true;
	MundoSinPintar();
	EntradaPersonaje(false);
	MenusSin3D(MenuAbajo, MenuArriba);
	Colapsa(Contenido.Get());
	Visibilidad(MenuArriba, TEXT("HorizontalBoxMobile"), Colapsado);
	Visibilidad(MenuArriba, TEXT("VerticalBoxMedio"), Visible);
	Visibilidad(MenuArriba, TEXT("VerticalBoxContenido"), Visible);
	Visibilidad(MenuArriba, TEXT("BorderFondo"), Visible);
	// A desktop already mounted returns here, leaving the ECO panel as it is whatever ConEco says.
	if (EscritorioMontado)
	{
		return;
	}
	if (UVerticalBoxSlot* Ranura = RanuraVertical(MenuArriba, TEXT("HorizontalBoxMobile")))
	{
		Ranura->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	}
	Visibilidad(MenuAbajo, TEXT("BorderVetanaSelec"), Visible);
	Visibilidad(MenuAbajo, TEXT("BorderAbajo"), Visible);
	Colapsa(Contenido.Get());
	if (ConEco)
	{
		// The help would share the screen with the ECO panel, so it gives way.
		Colapsa(Ayuda.Get());
		if (AyudaECO)
		{
			// The toggle reads the panel's own visibility, so the panel must be shown with exactly
			// Visible: another drawn state would count as closed.
			if (AyudaECO->GetVisibility() == Visible)
			{
				AyudaECO->SetVisibility(Colapsado);
				// Undoes the 2D state set at the top of this method, Modo2D included, when the
				// scene can be mounted.
				MontaMundo3D();
				Visibilidad(MenuArriba, TEXT("VerticalBoxCamaras"), Visible);
			}
			else
			{
				AyudaECO->SetVisibility(Visible);
				ActivaAmbiente(false);
				if (J)
				{
					// Entrada records the view last shown: 2 for the ECO panel, 1 for the 2D view
					// and 0 for the 3D world.
					J->ZendavoVariables.Entrada = 2;
				}
				Visibilidad(MenuArriba, TEXT("VerticalBoxCamaras"), Colapsado);
			}
		}
		else
		{
			// The panel is made on first use and then kept inside the menu, so later presses only
			// change its visibility.
			UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetECO.WidgetECO_C"));
			AyudaECO = Clase ? CreateWidget<UUserWidget>(GetWorld(), Clase) : nullptr;
			if (AyudaECO)
			{
				AnadeLlenando(MenuArriba, TEXT("VerticalBoxContenido"), AyudaECO.Get());
				AyudaECO->SetVisibility(Visible);
				// Bound at creation and not on each showing. ButMundo3D goes to ButEco, which
				// finds the panel visible and therefore closes it and calls MontaMundo3D.
				ShellUtil::EnlazaBoton(AyudaECO.Get(), TEXT("ButMundo3D"), this, TEXT("ButEco"));
				ShellUtil::EnlazaBoton(AyudaECO.Get(), TEXT("ButMasSuben"), this, TEXT("ButMallaMasSuben"));
				ShellUtil::EnlazaBoton(AyudaECO.Get(), TEXT("ButMasBajan"), this, TEXT("ButMallaMasBajan"));
				ShellUtil::EnlazaBoton(AyudaECO.Get(), TEXT("ButListaForo"), this, TEXT("ButForo"));
				ShellUtil::EnlazaBoton(AyudaECO.Get(), TEXT("ButServidores"), this, TEXT("ButtonServidores"));
			}
			// Done even when the layout did not load, so the state is that of the ECO view either
			// way.
			ActivaAmbiente(false);
			if (J)
			{
				J->ZendavoVariables.Entrada = 2;
			}
			Visibilidad(MenuArriba, TEXT("VerticalBoxCamaras"), Colapsado);
		}
	}
	else
	{
		Colapsa(AyudaECO.Get());
	}
	EscritorioMontado = true;
}

// Shows the desktop with the home panel, creating the panel the first time and reusing it later.
// Sound, character input, the help and the ECO panel are put away first, whichever view was open
// before.
void AHUDZendavo::MontaPantalla2D()
{
	UZendavoGameInstance* J = Juego();
	ActivaAmbiente(false);
	Modo2D = true;
	MundoSinPintar();
	EntradaPersonaje(false);
	MenusSin3D(MenuAbajo, MenuArriba);
	CaptionCambio(MenuAbajo, false);
	if (J)
	{
		J->ZendavoVariables.Entrada = 1;
	}
	Colapsa(Ayuda.Get());
	Colapsa(AyudaECO.Get());
	Visibilidad(MenuArriba, TEXT("HorizontalBoxMobile"), Colapsado);
	Visibilidad(MenuArriba, TEXT("VerticalBoxMedio"), Visible);
	Visibilidad(MenuArriba, TEXT("VerticalBoxContenido"), Visible);
	Visibilidad(MenuArriba, TEXT("BorderFondo"), Visible);
	Visibilidad(MenuArriba, TEXT("BorderServidores"), Colapsado);
	Visibilidad(MenuArriba, TEXT("VerticalBoxCamaras"), Colapsado);
	// A desktop mounted by MontaEscritorio may have no home panel yet, so the flag alone is not
	// enough to return here.
	if (EscritorioMontado && Contenido)
	{
		Contenido->SetVisibility(Visible);
		return;
	}
	if (Contenido == nullptr)
	{
		// The home panel belongs to the market views; without its layout the desktop stays empty.
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetContenido.WidgetContenido_C"));
		if (Clase)
		{
			Visibilidad(MenuArriba, TEXT("VerticalBoxContenido"), Oculto);
			Contenido = CreateWidget<UUserWidContenido>(GetWorld(), Clase);
			// The panel's saved looks, before its first construction applies them.
			if (Contenido && J)
			{
				Contenido->FormatoDark = J->ZendavoVariables.FormatoDarkHome;
				Contenido->FormatoLarge = J->ZendavoVariables.FormatoLargeHome;
				Contenido->TamanoGrafico = J->ZendavoVariables.GrafTamaYHome;
			}
			AnadeLlenando(MenuArriba, TEXT("VerticalBoxContenido"), Contenido.Get());
			if (UCanvasPanelSlot* Caja = RanuraLienzo(Contenido.Get(), TEXT("SizeBoxCaja")))
			{
				// With anchors from 0 to 1 the position and size act as distances to the edges, so
				// zeros make the box fill its panel.
				Caja->SetPosition(FVector2D(0, 0));
				Caja->SetSize(FVector2D(0, 0));
				Caja->SetAnchors(FAnchors(0, 0, 1, 1));
			}
			// The panel's buttons reuse the menu's handlers, several to one: ButCarteras1 and
			// ButVerCartera1 both lead to ButCarteras.
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButConfi"), this, TEXT("ButConfi"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButCarteras1"), this, TEXT("ButCarteras"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButVerCartera1"), this, TEXT("ButCarteras"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButFavorito"), this, TEXT("ButFavoritos"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButVerFavoritos"), this, TEXT("ButFavoritos"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButVerFavoritos2"), this, TEXT("ButFavoritos"));
			ShellUtil::EnlazaBoton(Contenido.Get(), TEXT("ButBuscarUsuario"), this, TEXT("ButBuscarUsuario"));
			FOutputDeviceNull Nulo;
			// Called by name, with the null device swallowing any message. The last argument
			// allows functions not marked as console commands. It comes after the panel has its
			// place and its bindings.
			Contenido->CallFunctionByNameWithArguments(TEXT("PedirHome"), Nulo, nullptr, true);
		}
	}
	// Set even if the layout was missing. Contenido is then still null, so the next call tries to
	// load it again.
	EscritorioMontado = true;
}

// Shows the 3D scene and strips the desktop's parts from the menus. EscritorioMontado is left
// alone, so going back to 2D can reuse the home panel.
void AHUDZendavo::MontaMundo3D()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// In this mode the room list opens instead, and sound, input and menus stay as they were.
	if (J->Modo == 7)
	{
		ButtonServidores();
		return;
	}
	// This asks for the sound; ActivaAmbiente still plays it only when the saved setting is 1.
	ActivaAmbiente(true);
	Modo2D = false;
	// The scene's layout shows its world, whether it came from the desktop, a room or the start.
	PintaMundoSegunPantalla();
	CaptionCambio(MenuAbajo, true);
	J->ZendavoVariables.Entrada = 0;
	EntradaPersonaje(true);
	Visibilidad(MenuArriba, TEXT("BorderServidores"), Visible);
	Visibilidad(MenuArriba, TEXT("VerticalBoxCamaras"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButUser3d"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButSelfi"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButSave3d"), Oculto);
	Visibilidad(MenuAbajo, TEXT("SubirCamara"), Visible);
	Visibilidad(MenuAbajo, TEXT("BajarCamara"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButMovimiento"), Visible);
	Visibilidad(MenuAbajo, TEXT("ButPersonaje"), Visible);
	Visibilidad(MenuArriba, TEXT("VerticalBoxArriba"), Colapsado);
	// Has to follow the lines that show the camera buttons, since it hides two of them again on
	// mobile.
	if (J->Mobile)
	{
		Visibilidad(MenuAbajo, TEXT("SubirCamara"), Oculto);
		Visibilidad(MenuAbajo, TEXT("BajarCamara"), Oculto);
	}
	Visibilidad(MenuAbajo, TEXT("BorderMenu3d"), Visible);
	Visibilidad(MenuAbajo, TEXT("HorizontalBox3d"), Visible);
	// These desktop boxes would cover the scene; collapsing them also gives up their room.
	Visibilidad(MenuArriba, TEXT("HorizontalBoxMobile"), Colapsado);
	Visibilidad(MenuArriba, TEXT("VerticalBoxMedio"), Colapsado);
	Visibilidad(MenuArriba, TEXT("BorderFondo"), Colapsado);
}

void AHUDZendavo::MuestraCajasMovil()
{
	if (!EsMovilHUD)
	{
		return;
	}
	Visibilidad(MenuArriba, TEXT("HorizontalBoxMobile"), Visible);
	Visibilidad(MenuArriba, TEXT("VerticalBoxMedio"), Visible);
	Visibilidad(MenuAbajo, TEXT("HorizontalBox3d"), Colapsado);
}

void AHUDZendavo::MinimizarTodas()
{
	if (EsMovilHUD)
	{
		// Num() is read again on each turn, so a list that changes while frames minimise cannot
		// lead the index past its end.
		for (int32 I = 0; I < VentanasAbiertas.Num(); ++I)
		{
			UUserWidgetVetana* Ventana = VentanasAbiertas[I].Get();
			if (Ventana && Ventana->Geometria.IsMaxiMini < 2)
			{
				Ventana->Minimizar();
			}
		}
	}
	// Shown on the desktop too, where the windows are left as they are.
	Visibilidad(MenuAbajo, TEXT("ButSave"), Visible);
}

// Switches between hidden and shown menus, with MenusOcultos telling which comes next. Hiding
// stores the ticker setting in TickersGuardado, and showing uses that to put it back.
void AHUDZendavo::AplicaMenus()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	UVerticalBoxSlot* RanuraMovil = RanuraVertical(MenuArriba, TEXT("HorizontalBoxMobile"));
	if (J->MenusOcultos == 0)
	{
		Visibilidad(MenuAbajo, TEXT("BorderMenu"), Colapsado);
		Visibilidad(MenuAbajo, TEXT("BorderMenuArriba"), Colapsado);
		J->MenusOcultos = 1;
		TickersGuardado = J->ZendavoVariables.TickersVer;
		// Forced to true before ButOcultarTicker, whatever the player had; the real setting is
		// already saved in the line above.
		J->ZendavoVariables.TickersVer = true;
		ButOcultarTicker();
		if (RanuraMovil)
		{
			RanuraMovil->SetPadding(FMargin(0));
		}
		Visibilidad(MenuAbajo, TEXT("BorderVetanaSelec"), Colapsado);
		return;
	}
	J->MenusOcultos = 0;
	float Arriba = 0.f;
	// The setting is given the opposite of the saved value just before ButOcultarTicker is called.
	// A visible ticker also needs 60 units at the top, so the padding becomes 60 above and 100
	// below; without it, 0 and 100.
	if (TickersGuardado)
	{
		J->ZendavoVariables.TickersVer = false;
		Visibilidad(MenuArriba, TEXT("VerticalBoxZendavo"), Visible);
		Arriba = 60.f;
	}
	else
	{
		J->ZendavoVariables.TickersVer = true;
	}
	ButOcultarTicker();
	// The bottom menu comes back with BorderMenu open, even if BorderMenuArriba was the open one
	// when it was hidden.
	ButMenus1();
	if (RanuraMovil)
	{
		RanuraMovil->SetPadding(FMargin(0.f, Arriba, 0.f, 100.f));
	}
	Visibilidad(MenuAbajo, TEXT("BorderVetanaSelec"), Visible);
}

// Takes in a new viewport size, does the first run's setup once and then fits menus and windows. A
// null viewport keeps the last known size.
void AHUDZendavo::ViewportCambiado(FViewport* Viewport, uint32 Sin)
{
	UZendavoGameInstance* J = Juego();
	if (Viewport)
	{
		const FIntPoint Tamano = Viewport->GetSizeXY();
		TamanoViewport = FVector2D(Tamano.X, Tamano.Y);
	}
	// The first run's welcome chart waits for the login: before it the window would have no value
	// to show and the desktop it opens on is not there yet.
	if (J && TamanoViewport.X != 0 && J->ZendavoVariables.PrimeraVez && (J->Mobile || J->Logeado == 1))
	{
		if (J->Mobile)
		{
			const double X = TamanoViewport.X;
			// Narrow phones get larger widgets: 640 pixels give 1.6, 700 give 1.5, and 750 or more
			// give 1.
			const float Escala = X < 650 ? 1.6f : (X < 750 ? 1.5f : 1.0f);
			GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = Escala;
			// Read after the chosen scale is set, since the viewport's scale is worked out from
			// it. EscalaDPI keeps the chosen figure and EscalaActual the resulting one.
			J->EscalaActual = UWidgetLayoutLibrary::GetViewportScale(this);
			J->ZendavoVariables.EscalaDPI = Escala;
			AplicaEscala();
			J->GuardarPartida();
		}
		else
		{
			FDatosGrafico Indice;
			Indice.ISIN = TEXT("ES0SI0000005");
			Indice.Plaza = TEXT("55");
			Indice.NombreLargo = TEXT("IBEX 35");
			AbrirGrafico(nullptr, &Indice, -1, 0);
			ButAyuda();
		}
		// Cleared after ButAyuda has read it and then saved, so this setup does not run again at
		// the next change of size.
		J->ZendavoVariables.PrimeraVez = false;
		J->GuardarPartida();
	}
	// The engine's scale follows the viewport's size.
	if (J)
	{
		// Has to come before AplicaEscala, which divides the width by it.
		J->EscalaActual = UWidgetLayoutLibrary::GetViewportScale(this);
	}
	AplicaEscala();
	// Each frame keeps its distance to the nearer viewport edges.
	if (TamanoViewport.X > 0 && TamanoViewport.Y > 0)
	{
		// Walks the list itself and not a copy, so PonerTitulo must not add or remove frames.
		for (const TObjectPtr<UUserWidgetVetana>& V : VentanasAbiertas)
		{
			if (V)
			{
				V->PonerTitulo(int32(TamanoViewport.X), int32(TamanoViewport.Y));
			}
		}
	}
}

// Fits the menus to TamanoViewport and EscalaActual; callers update both before calling.
void AHUDZendavo::AplicaEscala()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	FOutputDeviceNull Nulo;
	CallFunctionByNameWithArguments(TEXT("AnchoTicker"), Nulo, nullptr, true);
	const float Escala = J->EscalaActual > 0.f ? J->EscalaActual : 1.f;
	// Width in interface units, not pixels: 1200 pixels at a scale of 1.5 are 800 and count as
	// narrow, while 1500 are 1000 and count as wide.
	const double Ancho = TamanoViewport.X / Escala;
	// MenuCompacto remembers the current form, so visibility changes only when the width crosses
	// 800 and other code's choices survive the calls in between.
	if (Ancho > 800.0 && MenuCompacto == 1)
	{
		MenuCompacto = 0;
		for (const TCHAR* Nombre : BotonesCompactos)
		{
			Visibilidad(MenuAbajo, Nombre, Visible);
		}
		Visibilidad(MenuAbajo, TEXT("HorizontalBoxArriba"), Visible);
		Visibilidad(MenuAbajo, TEXT("VerticalBoxUser"), Visible);
	}
	else if (Ancho <= 800.0 && MenuCompacto == 0)
	{
		MenuCompacto = 1;
		for (const TCHAR* Nombre : BotonesCompactos)
		{
			Visibilidad(MenuAbajo, Nombre, Colapsado);
		}
	}
	if (Modo2D && Contenido)
	{
		// The size travels as text behind the function's name, for example AjustaTamano 1920 1080,
		// in pixels and not in interface units.
		Contenido->CallFunctionByNameWithArguments(
		    *FString::Printf(TEXT("AjustaTamano %d %d"), int32(TamanoViewport.X), int32(TamanoViewport.Y)), Nulo, nullptr, true);
	}
	if (J->Mobile)
	{
		// The two insets below are worked out from the fields this fills, so it goes first.
		LeeMargenesMovil();
		const int32 T = MargenSuperiorMovil();
		const int32 B = MargenInferiorMovil();
		if (UCanvasPanelSlot* Abajo = RanuraLienzo(MenuAbajo, TEXT("VerticalBoxAbajo")))
		{
			// The phone's menu has a fixed height; the desktop's grows with what it shows.
			Abajo->SetAutoSize(false);
			// Moved up by its own height plus the bottom inset: an inset of 106 gives -206. The
			// 100 here and the height in the next line belong together.
			Abajo->SetPosition(FVector2D(0, -100 - B));
			Abajo->SetSize(FVector2D(0, 100));
		}
		if (UWidget* Principal = ShellUtil::Hijo(MenuAbajo, TEXT("HorizontalBoxPrincipal")))
		{
			if (UAlignedPanelSlot* Ranura = Cast<UAlignedPanelSlot>(Principal->Slot))
			{
				Ranura->SetPadding(FMargin(0));
			}
		}
		if (UCanvasPanelSlot* Arriba = RanuraLienzo(MenuArriba, TEXT("VerticalBoxArriba")))
		{
			Arriba->SetOffsets(FMargin(0, T, 0, B));
		}
	}
}

// The first four assignments are fallbacks; the text then replaces them, leaving 81 and 144 for
// the insets, 2300 for the reference height and 1 for the mode.
void AHUDZendavo::LeeMargenesMovil()
{
	MargenArriba = 81;
	MargenAbajo = 144;
	ModoMargenes = 1;
	AltoReferencia = 1100;
	MargenesMovil = TEXT("81-144-2300-1-");
	TArray<FString> Partes;
	// Empty pieces are kept so that each number stays at its position. The closing dash therefore
	// yields a fifth, empty piece, which the limit of four ignores.
	MargenesMovil.ParseIntoArray(Partes, TEXT("-"), false);
	// In the order of the text, where the reference height comes before the mode. A text with
	// fewer pieces would leave the remaining fallbacks in force.
	int32* const Destinos[] = {&MargenArriba, &MargenAbajo, &AltoReferencia, &ModoMargenes};
	for (int32 I = 0; I < 4 && I < Partes.Num(); ++I)
	{
		*Destinos[I] = FCString::Atoi(*Partes[I]);
	}
}

int32 AHUDZendavo::MargenSuperiorMovil() const { return MargenMovil(Juego(), MargenArriba, AltoReferencia, TamanoViewport.Y); }

int32 AHUDZendavo::MargenInferiorMovil() const { return MargenMovil(Juego(), MargenAbajo, AltoReferencia, TamanoViewport.Y); }

// Puts a dialog on the viewport, on mobile at larger scales with its box stretched between the top
// and bottom insets. The margins are set before the widget is added, so it is first drawn in its
// final place.
void AHUDZendavo::MuestraEnCaja(UUserWidget* Widget)
{
	if (Widget == nullptr)
	{
		return;
	}
	UZendavoGameInstance* J = Juego();
	// Below 1.3, and on the desktop, the layout's own box position is kept.
	if (J && J->Mobile && J->EscalaActual >= 1.3f)
	{
		if (UCanvasPanelSlot* Caja = RanuraLienzo(Widget, TEXT("SizeBoxCaja")))
		{
			Caja->SetPosition(FVector2D(0, 0));
			// With the stretched anchors of the next line these are distances to the screen's
			// edges, and they replace the position set above.
			Caja->SetOffsets(FMargin(0, MargenSuperiorMovil(), 0, MargenInferiorMovil()));
			Caja->SetAnchors(FAnchors(0, 0, 1, 1));
		}
	}
	Widget->AddToViewport(0);
}

// Applies a scale chosen by the player. The engine gets it first, even without a game instance;
// then windows and menus follow, and it is saved last.
void AHUDZendavo::PonEscala(float Escala)
{
	GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = Escala;
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// The scale in force is the one the widgets are drawn at: the chosen scale on the engine's
	// curve for this viewport. Frame drags, maximising and placement divide pixels by it.
	const float Antes = J->EscalaActual;
	J->EscalaActual = UWidgetLayoutLibrary::GetViewportScale(this);
	// Needs the old scale as well as the new one, so the old value is taken before EscalaActual is
	// overwritten.
	ReescalaVentanas(Antes);
	AplicaEscala();
	J->ZendavoVariables.EscalaDPI = Escala;
	J->GuardarPartida();
}

void AHUDZendavo::ReescalaVentanas(float Antes)
{
	const UZendavoGameInstance* J = Juego();
	// Written as a negation so that a scale that is not a number is refused along with zero and
	// negatives. An unchanged scale needs no work.
	if (J == nullptr || !(Antes > 0.f) || J->EscalaActual == Antes)
	{
		return;
	}
	// A copy, so CambiaEscala may change the list while it is walked.
	for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(VentanasAbiertas))
	{
		if (V)
		{
			V->CambiaEscala(Antes, J->EscalaActual);
		}
	}
}

// Stores the player's sound setting, applies it at once and saves it.
void AHUDZendavo::PonAmbiente(int32 Ajuste)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	J->ZendavoVariables.Ambiente = Ajuste;
	if (AudioComponent == nullptr && MySoundCue)
	{
		// The volume is fixed by whichever method creates the component: 1 here, 0.2 in
		// ActivaAmbiente.
		AudioComponent = UGameplayStatics::SpawnSound2D(this, MySoundCue.Get(), 1.f, 1.f, 0.f, nullptr, false, true);
	}
	if (AudioComponent)
	{
		// Ambiente was just given the value of Ajuste, so the sound plays for 1 and stops for 0 or
		// any other value.
		if (Ajuste != 0 && J->ZendavoVariables.Ambiente == 1)
		{
			AudioComponent->Play(0.f);
		}
		else
		{
			AudioComponent->Stop();
		}
	}
	J->GuardarPartida();
}

// Starts or stops the sound as the views change, without touching the saved setting. A view can
// ask for it, but the setting has to be 1 as well; without a game instance the sound stops.
void AHUDZendavo::ActivaAmbiente(bool Encendido)
{
	UZendavoGameInstance* J = Juego();
	if (AudioComponent == nullptr && MySoundCue)
	{
		AudioComponent = UGameplayStatics::SpawnSound2D(this, MySoundCue.Get(), 0.2f, 1.f, 0.f, nullptr, false, true);
	}
	if (AudioComponent)
	{
		if (Encendido && J && J->ZendavoVariables.Ambiente == 1)
		{
			AudioComponent->Play(0.f);
		}
		else
		{
			AudioComponent->Stop();
		}
	}
}
