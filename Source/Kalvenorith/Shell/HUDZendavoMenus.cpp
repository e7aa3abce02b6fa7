// The menus' buttons: their binding, their handlers and the dialogs they open, the search boxes and the room entries.

#include "ChartWindows/UserWidgetVetana.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/EngineMisc.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Market/UserWidBuscar.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/HUDZendavoInterno.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidEntrada.h"
#include "Shell/UserWidLogin.h"
#include "Shell/UserWidPersonaje.h"
#include "Shell/UserWidServer.h"
#include "Shell/UserWidServerListaPeq.h"
#include "Shell/UserWidWorkSpace.h"
#include "Shell/UserWidgetConfigurar.h"

using namespace HUDZendavoInterno;

namespace
{
	// One handler and the buttons of each menu bound to it, in binding order.
	struct FEnlaceMenu
	{
		// The handler's method name as text, which the compiler does not check against the class:
		// renaming a handler means renaming it here too.
		const TCHAR* Funcion;
		// These names are looked up in MenuAbajo, those of Arriba in MenuArriba. One handler can
		// serve both menus, as ButConfi does with a ButConfi1 in each.
		TArray<const TCHAR*> Abajo;
		TArray<const TCHAR*> Arriba;
	};

	// Button and handler names need not match: ButConectado leads to ButUser and ButMostrarTick to
	// ButOcultarTicker, so look for a button's handler in this table, not by its name.
	const TArray<FEnlaceMenu>& EnlacesMenus()
	{
		// Built on the first call and kept for the rest of the run. The entries point at string
		// literals, which live as long, so nothing here needs freeing.
		static const TArray<FEnlaceMenu> Tabla = {
		    {TEXT("ButMercados"), {TEXT("ButMercado")}, {}},
		    {TEXT("ButFavoritos"), {TEXT("ButFavorito"), TEXT("ButFavorito1")}, {TEXT("ButtonFavoritos")}},
		    {TEXT("ButCarteras"), {TEXT("ButCarteras"), TEXT("ButCarteras1")}, {}},
		    {TEXT("ButAlarmas"), {TEXT("ButAlarmas")}, {}},
		    {TEXT("ButSelfi"), {TEXT("ButSelfi")}, {}},
		    {TEXT("ButSave3d"), {TEXT("ButSave3d")}, {}},
		    {TEXT("ButtonServidores"), {}, {TEXT("ButtonServidores")}},
		    {TEXT("ButCambioPos"), {}, {TEXT("ButCambioPos")}},
		    {TEXT("ButCambioFavo"), {}, {TEXT("ButCambioFavo")}},
		    {TEXT("ButForo"), {TEXT("ButForo")}, {}},
		    {TEXT("ButEco"), {TEXT("ButEco")}, {}},
		    {TEXT("ButtonCambio2"), {TEXT("ButtonCambio2")}, {}},
		    {TEXT("ButMenus"), {TEXT("ButMenus")}, {}},
		    {TEXT("ButMenus1"), {TEXT("ButMenus1")}, {}},
		    {TEXT("ButLogin"), {TEXT("ButLogin")}, {}},
		    {TEXT("ButTarjeta"), {TEXT("ButTarjeta")}, {}},
		    {TEXT("But2D"), {TEXT("But2D")}, {}},
		    {TEXT("ButMinAll"), {TEXT("ButMinAll")}, {}},
		    {TEXT("ButMalla"), {TEXT("ButMalla")}, {}},
		    {TEXT("ButMaxAll"), {TEXT("ButMaxAll")}, {}},
		    {TEXT("ButSave"), {TEXT("ButSave")}, {}},
		    {TEXT("ButCambioFavorito"), {}, {TEXT("ButCambioFavorito")}},
		    {TEXT("ButCambioCartera"), {}, {TEXT("ButCambioCartera")}},
		    {TEXT("ButCambioSuben"), {}, {TEXT("ButCambioSuben")}},
		    {TEXT("ButCambioBajan"), {}, {TEXT("ButCambioBajan")}},
		    {TEXT("ButCambioMensajes"), {}, {TEXT("ButCambioMensajes")}},
		    {TEXT("ButCambioVolumen"), {}, {TEXT("ButCambioVolumen")}},
		    {TEXT("ButDark"), {}, {TEXT("ButDark")}},
		    {TEXT("ButUser3d"), {TEXT("ButUser3d")}, {}},
		    {TEXT("ButAyuda"), {TEXT("ButAyuda"), TEXT("ButAyuda1")}, {}},
		    {TEXT("ButConfi"), {TEXT("ButConfi"), TEXT("ButConfi1")}, {TEXT("ButConfi1")}},
		    {TEXT("SubirCamara"), {TEXT("SubirCamara")}, {}},
		    {TEXT("BajarCamara"), {TEXT("BajarCamara")}, {}},
		    {TEXT("ButCamaraTour"), {}, {TEXT("ButCamaraTour")}},
		    {TEXT("ButCamaraSeguridad"), {}, {TEXT("ButCamaraSeguridad")}},
		    {TEXT("ButCamaraValores"), {}, {TEXT("ButCamaraValores")}},
		    {TEXT("ButCamaraPersonaje"), {}, {TEXT("ButCamaraPersonaje")}},
		    {TEXT("ButFullScreen"), {}, {TEXT("ButFullScreen")}},
		    {TEXT("ButZendavo"), {}, {TEXT("ButZendavo")}},
		    {TEXT("ButOcultarTicker"), {}, {TEXT("ButMostrarTick")}},
		    {TEXT("ButPersonaje"), {TEXT("ButPersonaje")}, {}},
		    {TEXT("ButMovimiento"), {TEXT("ButMovimiento")}, {}},
		    {TEXT("ButUser"), {TEXT("ButConectado")}, {}},
		    {TEXT("ButBuscarValor"), {TEXT("ButBuscarValor")}, {}},
		    {TEXT("ButBuscarUsuario"), {TEXT("ButBuscarUsuario"), TEXT("ButBuscarUsuario1")}, {}},
		};
		return Tabla;
	}
}

// Binds the table once and, part of the way through it, puts both menus on the viewport. The menus
// have to exist before the first call: the flag is set at the end even when they are null, and
// later calls return at once.
void AHUDZendavo::EnlazaBotones()
{
	if (BotonesEnlazados != 0)
	{
		return;
	}
	for (const FEnlaceMenu& Enlace : EnlacesMenus())
	{
		// Compared by content, because two equal literals need not share an address. Minimising
		// and restoring all windows from the menu is kept for the desktop.
		const bool SoloPC =
		    FCString::Strcmp(Enlace.Funcion, TEXT("ButMinAll")) == 0 || FCString::Strcmp(Enlace.Funcion, TEXT("ButMaxAll")) == 0;
		for (const TCHAR* Boton : Enlace.Abajo)
		{
			if (SoloPC && EsMovilHUD)
			{
				// Collapsed rather than hidden, so the unbound button leaves no gap in the mobile
				// menu.
				Visibilidad(MenuAbajo, Boton, Colapsado);
				continue;
			}
			ShellUtil::EnlazaBoton(MenuAbajo, Boton, this, Enlace.Funcion);
		}
		for (const TCHAR* Boton : Enlace.Arriba)
		{
			ShellUtil::EnlazaBoton(MenuArriba, Boton, this, Enlace.Funcion);
		}
		// The But2D row doubles as the moment the menus go on screen: rows above it are bound
		// before that, rows below it after. Taking the row out of the table would leave this
		// method never showing the menus.
		if (FCString::Strcmp(Enlace.Funcion, TEXT("But2D")) == 0)
		{
			if (MenuArriba)
			{
				MenuArriba->AddToViewport(0);
			}
			if (MenuAbajo)
			{
				MenuAbajo->AddToViewport(0);
			}
		}
	}
	BotonesEnlazados = 1;
}

// Brings the room list in line with J->Servidores. When the counts differ the entries are made
// anew; when they match, the existing ones get fresh texts. With three entries and four rooms the
// box is emptied and four are made; with four and four no widget is created.
void AHUDZendavo::RellenaServidores()
{
	UZendavoGameInstance* J = Juego();
	UScrollBox* Caja = J ? ShellUtil::Hijo<UScrollBox>(MenuArriba.Get(), TEXT("ScrollBoxServers")) : nullptr;
	if (Caja)
	{
		const auto Rellena = [J](UUserWidServerListaPeq* Entrada, const FDatosServidor& Sala)
		{
			ShellUtil::PonTexto(Entrada, TEXT("TexServer"), Sala.Nombre);
			ShellUtil::PonTexto(Entrada, TEXT("TextUser"), FString::FromInt(Sala.Usuarios));
			UButton* Boton = ShellUtil::Hijo<UButton>(Entrada, TEXT("Button"));
			// The room the player is in gets a red, half transparent button. The style is copied,
			// changed and set back, and only its normal state is touched, so hovering and pressing
			// look as the layout has them.
			if (Boton && Sala.Id == J->ServerID)
			{
				FButtonStyle Estilo = Boton->GetStyle();
				Estilo.Normal.TintColor = FSlateColor(FLinearColor(0.827f, 0.046f, 0.077f, 0.5f));
				Boton->SetStyle(Estilo);
			}
		};
		// An entry that could not be created leaves the box short of the room count, so the next
		// call comes through here again and retries.
		if (Caja->GetChildrenCount() != J->Servidores.Num())
		{
			Caja->ClearChildren();
			UClass* Clase = LoadClass<UUserWidServerListaPeq>(nullptr, UUserWidServerListaPeq::Ruta);
			// Taken by reference and not const, because the new entry is stored in the room
			// itself; the refresh branch below finds its widget through that pointer.
			for (FDatosServidor& Sala : J->Servidores)
			{
				UUserWidServerListaPeq* Entrada = Clase ? CreateWidget<UUserWidServerListaPeq>(GetWorld(), Clase) : nullptr;
				if (Entrada == nullptr)
				{
					continue;
				}
				Sala.Entrada = Entrada;
				// The entry carries the room's Id, not its position in the list, so the order of
				// the rooms may change without harm to it.
				Entrada->Indice = Sala.Id;
				if (UScrollBoxSlot* Hueco = Cast<UScrollBoxSlot>(Caja->AddChild(Entrada)))
				{
					Hueco->SetPadding(FMargin(0.f, 1.f, 0.f, 0.f));
				}
				Rellena(Entrada, Sala);
			}
		}
		else
		{
			for (const FDatosServidor& Sala : J->Servidores)
			{
				// A room whose entry is gone is passed over; this branch does not make a new one.
				if (UUserWidServerListaPeq* Entrada = Sala.Entrada.Get())
				{
					Entrada->Indice = Sala.Id;
					Rellena(Entrada, Sala);
				}
			}
		}
	}
	// The favourites are refilled even when the top menu has no room list to fill.
	if (J)
	{
		J->RellenaFavoritos();
	}
	// Restarted on every call, whatever was found above, so the count of time since the last
	// refresh begins again here.
	TiempoServidores = 0.f;
}

// Buttons kept for the menus' sake that do nothing.
void AHUDZendavo::But2D() {}
void AHUDZendavo::ButCamaraTour() {}
void AHUDZendavo::ButFullScreen() {}
void AHUDZendavo::ButSpain() {}

// Handled tells Slate the press has been dealt with, so it does not go on to the widgets behind.
FEventReply AHUDZendavo::MouseDown(FGeometry Geo, FPointerEvent Evento) { return UWidgetBlueprintLibrary::Handled(); }

// The same ISIN, market and name as the first-run chart in ViewportCambiado; the two places hold
// their own copies.
void AHUDZendavo::ButMercados() { AbrirMercado(TEXT("ES0SI0000005"), TEXT("55"), TEXT("IBEX 35"), -1); }
// The word Favoritos goes where ButMercados passes an ISIN, with the market and the name left
// empty.
void AHUDZendavo::ButFavoritos() { AbrirMercado(TEXT("Favoritos"), FString(), FString(), -1); }
void AHUDZendavo::ButCarteras() { AbrirCarteras(-1); }
void AHUDZendavo::ButForo() { AbrirForo(nullptr, nullptr, -2); }
void AHUDZendavo::ButNoticias() { AbrirNoticias(nullptr, nullptr, -1); }
// The three Malla handlers differ only in the last argument: 0 here, 1 for ButMallaMasSuben and 2
// for ButMallaMasBajan. The last two are bound to the ECO panel's buttons in MontaEscritorio.
void AHUDZendavo::ButMalla() { AbrirMalla(-1, TEXT("Malla"), 0); }
void AHUDZendavo::ButMallaMasSuben() { AbrirMalla(-1, TEXT("Malla"), 1); }
void AHUDZendavo::ButMallaMasBajan() { AbrirMalla(-1, TEXT("Malla"), 2); }

void AHUDZendavo::ButAlarmas()
{
	// The count and its badge are cleared before the window opens, so opening the alarms counts as
	// having seen the notices. The badge is hidden, not collapsed, and keeps its place in the bar.
	AvisosAlarmasHUD = 0;
	Visibilidad(MenuAbajo, TEXT("BorderAlarAviso"), Oculto);
	AbrirAlarmas(-1);
}

void AHUDZendavo::ButEco()
{
	// MontaEscritorio returns early while this flag is set, before it reaches the ECO panel.
	// Clearing it makes each press a toggle: the first creates and shows the panel, the next
	// collapses it and calls MontaMundo3D, a third shows the kept panel again.
	EscritorioMontado = false;
	MontaEscritorio(true);
}

void AHUDZendavo::ButMenus()
{
	Visibilidad(MenuAbajo, TEXT("BorderMenu"), Colapsado);
	Visibilidad(MenuAbajo, TEXT("BorderMenuArriba"), Visible);
}

// The reverse of ButMenus: exactly one of the two borders is visible after either. AplicaMenus
// also calls this to bring the bottom menu back.
void AHUDZendavo::ButMenus1()
{
	Visibilidad(MenuAbajo, TEXT("BorderMenu"), Visible);
	Visibilidad(MenuAbajo, TEXT("BorderMenuArriba"), Colapsado);
}

void AHUDZendavo::ButTarjeta()
{
	if (UZendavoGameInstance* J = Juego())
	{
		// The same window as ButUser opens, with 5 as its last argument where ButUser passes 2 or
		// 0.
		AbrirUsuario(-1, J->Personaje.NombreUser, J->Personaje.IdUser, 5);
	}
}

void AHUDZendavo::ButUser()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	// Waiting private messages choose the window's last argument, 2 instead of 0. The count is
	// then cleared, so a second press with no new message passes 0.
	if (J->MensajesPrivados != 0)
	{
		AbrirUsuario(-1, J->Personaje.NombreUser, J->Personaje.IdUser, 2);
		J->MensajesPrivados = 0;
	}
	else
	{
		AbrirUsuario(-1, J->Personaje.NombreUser, J->Personaje.IdUser, 0);
	}
}

void AHUDZendavo::ButMinAll()
{
	// The list changes while frames minimise into the bottom bar: walk a copy.
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : TArray<TObjectPtr<UUserWidgetVetana>>(VentanasAbiertas))
	{
		// Frames already at 2 are left alone, the same split MinimizarTodas makes with its test
		// for less than 2. Empty entries are skipped.
		if (UUserWidgetVetana* V = Entrada.Get(); V && V->Geometria.IsMaxiMini != 2)
		{
			V->Minimizar();
		}
	}
}

void AHUDZendavo::ButMaxAll()
{
	// Walks a copy as ButMinAll does, so Restaurar is free to change the list. Frames at 0 are
	// left as they are.
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : TArray<TObjectPtr<UUserWidgetVetana>>(VentanasAbiertas))
	{
		if (UUserWidgetVetana* V = Entrada.Get(); V && V->Geometria.IsMaxiMini != 0)
		{
			V->Restaurar();
		}
	}
}

void AHUDZendavo::ButtonCambio2()
{
	// Without an engine or a viewport this is false, and the button then leads to the 2D view.
	const bool SinMundo = GEngine && GEngine->GameViewport && GEngine->GameViewport->bDisableWorldRendering;
	UWidget* Boton = ShellUtil::Hijo(MenuAbajo, TEXT("ButtonCambio2"));
	// Both have to hold before the 3D world is mounted. If Modo2D is set while the world is still
	// drawn, the press mounts the 2D view again. The caption names the view the next press leads
	// to, so it reads 2D while in 3D.
	if (SinMundo && Modo2D)
	{
		MontaMundo3D();
		ShellUtil::PonTexto(MenuAbajo, TEXT("Text2d"), TEXT("2D"));
		if (Boton)
		{
			Boton->SetToolTipText(FText::FromString(TEXT("Cambiar a 2D")));
		}
	}
	else
	{
		MontaPantalla2D();
		ShellUtil::PonTexto(MenuAbajo, TEXT("Text2d"), TEXT("3D"));
		if (Boton)
		{
			Boton->SetToolTipText(FText::FromString(TEXT("Cambiar a 3D")));
		}
	}
}

void AHUDZendavo::ButEnviarChat()
{
	UUserWidget* Chat = ChatHUD.Get();
	UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(Chat, TEXT("TextEnviarChat"));
	if (Caja == nullptr || Caja->GetText().IsEmpty())
	{
		return;
	}
	Visibilidad(Chat, TEXT("TextEnviarChat"), Oculto);
	Visibilidad(Chat, TEXT("ButEnviarChat"), Oculto);
	ShellUtil::PonTexto(Chat, TEXT("TextEnviandoMensaje"), TEXT("Enviando Mensaje"));
}

// Runs the steps that follow the intro sequence. The first-run flag is cleared before ButAyuda,
// which reads it, and the login form is opened before the help, so the help is added to the
// viewport after it.
void AHUDZendavo::OnSequenceStop()
{
	SequencePlayer = nullptr;
	if (UZendavoGameInstance* J = Juego())
	{
		J->ZendavoVariables.PrimeraVez = false;
	}
	ButLogin();
	ButAyuda();
	Visibilidad(MenuArriba, TEXT("BorderSettings"), Visible);
}

void AHUDZendavo::ButLogin()
{
	// While the last form still exists nothing is done, so repeated presses do not stack login
	// forms.
	if (VentanaLogin.IsValid())
	{
		return;
	}
	UUserWidLogin* Ventana = CreaDe<UUserWidLogin>(this, TEXT("/Game/Geometry/Meshes/WidgetLogin.WidgetLogin_C"));
	if (Ventana == nullptr)
	{
		return;
	}
	// Kept so that the check above finds this form on the next press.
	VentanaLogin = Ventana;
	MuestraEnCaja(Ventana);
	if (UZendavoGameInstance* J = Juego())
	{
		J->TecladoShow = true;
	}
}

// Opens a new login form and submits it at once with the stored password. Unlike ButLogin it does
// not look for an open form: VentanaLogin simply moves on to the new one.
void AHUDZendavo::LoginTrasRegistro()
{
	UZendavoGameInstance* J = Juego();
	UUserWidLogin* Ventana = CreaDe<UUserWidLogin>(this, TEXT("/Game/Geometry/Meshes/WidgetLogin.WidgetLogin_C"));
	if (J == nullptr || Ventana == nullptr)
	{
		return;
	}
	VentanaLogin = Ventana;
	// Goes first because adding a widget to the viewport constructs it; the password is written
	// afterwards, so construction cannot overwrite it.
	Ventana->AddToViewport(0);
	// The fresh form shows the password only when it is remembered; this login needs it either way.
	ShellUtil::PonTexto(Ventana, TEXT("EditablePass"), J->Pass);
	// This is the form's own ButLogin, not the HUD's method of the same name, and it needs the
	// password already in the box.
	Ventana->ButLogin();
	J->TecladoShow = true;
}

void AHUDZendavo::ButConfi()
{
	if (UUserWidgetConfigurar* Dialogo =
	        CreaDe<UUserWidgetConfigurar>(this, TEXT("/Game/Geometry/Meshes/WidgetConfigurar.WidgetConfigurar_C")))
	{
		Dialogo->AddToViewport(0);
	}
}

// Opens the help in the layout that suits the device: one for machines without 3D, another for the
// rest. Both are created as UUserWidEntrada, so a replacement layout has to derive from that
// class.
void AHUDZendavo::ButAyuda()
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	UUserWidEntrada* Entrada =
	    CreaDe<UUserWidEntrada>(this, J->Sin3D ? TEXT("/Game/Geometry/Meshes/WidgetEntradaSin3D.WidgetEntradaSin3D_C")
	                                           : TEXT("/Game/Geometry/Meshes/WidgetEntradaNew.WidgetEntradaNew_C"));
	if (Entrada == nullptr)
	{
		return;
	}
	// Remembered so that MontaPantalla2D and the ECO branch of MontaEscritorio can collapse the
	// help when their view takes over.
	Ayuda = Entrada;
	// Both ways end in AddToViewport(0). MuestraEnCaja adds margins first, and only on mobile at a
	// scale of 1.3 or more.
	if (J->Mobile || !J->ZendavoVariables.PrimeraVez)
	{
		MuestraEnCaja(Entrada);
	}
	else
	{
		Entrada->AddToViewport(0);
	}
}

void AHUDZendavo::ButGoTo()
{
	if (UUserWidWorkSpace* Menu = CreaDe<UUserWidWorkSpace>(this, TEXT("/Game/Geometry/Meshes/WidgetGoTo.WidgetGoTo_C")))
	{
		// Set before the widget goes on the viewport, so the value is there when it is
		// constructed. ButWorkDefino uses the same class with another layout and leaves Modo at
		// its default.
		Menu->Modo = 1;
		Menu->AddToViewport(0);
	}
}

void AHUDZendavo::ButWorkDefino()
{
	if (UUserWidWorkSpace* Menu = CreaDe<UUserWidWorkSpace>(this, TEXT("/Game/Geometry/Meshes/WidgetWorkSapace.WidgetWorkSapace_C")))
	{
		MuestraEnCaja(Menu);
	}
}

void AHUDZendavo::ButPersonaje()
{
	if (UUserWidPersonaje* Ventana = CreaDe<UUserWidPersonaje>(this, TEXT("/Game/Geometry/Meshes/WidgetPersonajes.WidgetPersonajes_C")))
	{
		// One class serves two layouts: Modo is 0 for this one and 1 for the one ButMovimiento
		// opens. It is set before construction in both.
		Ventana->Modo = 0;
		Ventana->AddToViewport(0);
	}
}

void AHUDZendavo::ButMovimiento()
{
	if (UUserWidPersonaje* Ventana =
	        CreaDe<UUserWidPersonaje>(this, TEXT("/Game/Geometry/Meshes/WidgetPersonaMovimientos.WidgetPersonaMovimientos_C")))
	{
		Ventana->Modo = 1;
		Ventana->AddToViewport(0);
	}
}

// Besides its buttons, MontaMundo3D calls this in place of showing the scene when the game
// instance's Modo is 7.
void AHUDZendavo::ButtonServidores()
{
	if (UUserWidServer* Salas = CreaDe<UUserWidServer>(this, TEXT("/Game/Geometry/Meshes/WidServer.WidServer_C")))
	{
		Salas->AddToViewport(0);
	}
}

namespace
{
	// The children of a search list that tell values from users; the hint only in a search window.
	void PonModoBuscar(UUserWidget* Lista, bool Usuarios, bool ConPista)
	{
		ShellUtil::PonTexto(Lista, TEXT("TextNombre"), Usuarios ? TEXT("Buscar Usuario") : TEXT("Buscar Valor"));
		// The two pictures are hidden, which keeps their room, while the two grids below are
		// collapsed, so the one in use takes the place of the other.
		Visibilidad(Lista, TEXT("ImageUser"), Usuarios ? Visible : Oculto);
		Visibilidad(Lista, TEXT("ImageMercado"), Usuarios ? Oculto : Visible);
		Visibilidad(Lista, TEXT("GridPanel"), Usuarios ? Colapsado : Visible);
		Visibilidad(Lista, TEXT("GridPanelUser"), Usuarios ? Visible : Colapsado);
		// Without ConPista the pointer stays null and the hint is left as it was.
		if (UEditableTextBase* Caja = ConPista ? ShellUtil::Hijo<UEditableTextBase>(Lista, TEXT("TextBuscarValor")) : nullptr)
		{
			Caja->SetHintText(FText::FromString(Usuarios ? TEXT("Buscar Usuario") : TEXT("Buscar Valor")));
		}
	}
}

// Opens a search window, for values with Modo 0 and for users with 1. The mode is stored before
// the window is shown; the texts and grids are set afterwards, on top of what its construction
// did.
UUserWidBuscar* AHUDZendavo::AbreBuscar(int32 Modo)
{
	UUserWidBuscar* Ventana = CreaDe<UUserWidBuscar>(this, TEXT("/Game/Geometry/Meshes/WidgetBuscarValor.WidgetBuscarValor_C"));
	if (Ventana == nullptr)
	{
		return nullptr;
	}
	Ventana->Modo = Modo;
	MuestraEnCaja(Ventana);
	PonModoBuscar(Ventana, Modo == 1, true);
	if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(Ventana, TEXT("TextBuscarValor")))
	{
		Caja->SetText(FText());
		// On mobile the value search opens without taking the focus, while the user search takes
		// it everywhere. The call comes after MuestraEnCaja because focus needs the widget to be
		// on screen.
		if (Modo == 1 || !EsMovilHUD)
		{
			Caja->SetKeyboardFocus();
		}
	}
	return Ventana;
}

void AHUDZendavo::ButBuscarValor() { AbreBuscar(0); }

void AHUDZendavo::ButBuscarUsuario() { AbreBuscar(1); }

void AHUDZendavo::EnlazaBusquedas()
{
	// The menu's own result list drops down from under the boxes by its top-left corner; the
	// layout it shares with the search window centres it for the centre box.
	if (UCanvasPanelSlot* Caja = RanuraLienzo(ShellUtil::Hijo<UUserWidget>(MenuArriba, TEXT("WidgetBuscarValor")), TEXT("SizeBoxCaja")))
	{
		Caja->SetAnchors(FAnchors(0.f, 0.f));
		Caja->SetAlignment(FVector2D(0, 0));
		Caja->SetPosition(FVector2D(0, 0));
	}
	struct FEnlaceTexto
	{
		// A box of the top menu and the names of its two handlers. They are bound by name, so both
		// have to be reflected functions of this class with the delegates' signatures.
		const TCHAR* Caja;
		const TCHAR* Cambio;
		const TCHAR* Fin;
	};
	for (const FEnlaceTexto& E : {FEnlaceTexto{TEXT("TextBuscarValor"), TEXT("OnLoginTextChanged"), TEXT("OnChatTextCommitted")},
	         FEnlaceTexto{TEXT("TextBuscarUsuario"), TEXT("OnLoginTextChangedUser"), TEXT("OnChatTextCommittedUser")}})
	{
		UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(MenuArriba, E.Caja);
		// A layout that lacks one of the boxes still gets the other bound.
		if (Caja == nullptr)
		{
			continue;
		}
		FOnEditableTextChangedEvent::FDelegate Cambio;
		Cambio.BindUFunction(this, FName(E.Cambio));
		// AddUnique keeps a second call of this method from running the handler twice for each
		// change.
		Caja->OnTextChanged.AddUnique(Cambio);
		FOnEditableTextCommittedEvent::FDelegate Fin;
		Fin.BindUFunction(this, FName(E.Fin));
		Caja->OnTextCommitted.AddUnique(Fin);
	}
	// The menu's boxes type into its list: the list's own box would be a second one. The list
	// drops down from the boxes instead of standing in the middle like a search window.
	if (UUserWidget* Lista = ShellUtil::Hijo<UUserWidget>(MenuArriba, TEXT("WidgetBuscarValor")))
	{
		// The menu and the list each have a TextBuscarValor; looking it up in Lista reaches the
		// list's own box and leaves the menu's visible.
		Visibilidad(Lista, TEXT("TextBuscarValor"), Colapsado);
		if (UCanvasPanelSlot* Caja = RanuraLienzo(Lista, TEXT("SizeBoxCaja")))
		{
			Caja->SetAnchors(FAnchors(0, 0, 0, 0));
			Caja->SetAlignment(FVector2D(0, 0));
			// This is the position that stays: it comes after the one set at the top of the
			// method, so the list ends 4 units from the left, not 0.
			Caja->SetPosition(FVector2D(4, 0));
		}
	}
}

void AHUDZendavo::VaciaBusquedas()
{
	for (const TCHAR* Nombre : {TEXT("TextBuscarValor"), TEXT("TextBuscarUsuario")})
	{
		if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(MenuArriba, Nombre))
		{
			Caja->SetText(FText());
		}
	}
	// Collapsed here directly, whatever the boxes' change handlers do with the emptied text.
	Visibilidad(MenuArriba, TEXT("WidgetBuscarValor"), Colapsado);
}

// Runs on each change of a menu box. Typing B shows the list, raises the menu, gives the box its
// focus back and asks for B; deleting it leaves an empty text, which collapses the list without
// asking.
void AHUDZendavo::BuscaEnMenu(const FText& Texto, bool Usuarios)
{
	const FString Buscado = Texto.ToString();
	if (Buscado.IsEmpty())
	{
		Visibilidad(MenuArriba, TEXT("WidgetBuscarValor"), Colapsado);
		return;
	}
	Visibilidad(MenuArriba, TEXT("WidgetBuscarValor"), Visible);
	if (MenuArriba)
	{
		// Above the windows while the list is open. The box loses its focus on the way: that is no
		// commit of the user's, so it must not empty the box.
		SubiendoMenu = true;
		// Removing and adding again at the same order puts the menu last among the widgets of
		// order 0, which draws it over them.
		MenuArriba->RemoveFromParent();
		MenuArriba->AddToViewport(0);
		SubiendoMenu = false;
	}
	// Taking the menu off the viewport cost the box its focus; without this, typing would stop
	// after the first letter.
	if (UWidget* Caja = ShellUtil::Hijo(MenuArriba, Usuarios ? TEXT("TextBuscarUsuario") : TEXT("TextBuscarValor")))
	{
		Caja->SetKeyboardFocus();
	}
	// Every change asks once; replies are the list's to order.
	if (UUserWidBuscar* Lista = ShellUtil::Hijo<UUserWidBuscar>(MenuArriba, TEXT("WidgetBuscarValor")))
	{
		// Users' rows under the values' headers until the box is committed would mislead.
		PonModoBuscar(Lista, Usuarios, false);
		Usuarios ? Lista->BuscarUsuarios(Buscado) : Lista->BuscarValores(Buscado);
		// The list's own box would hide its hint on typing; the menu's boxes type for it.
		Visibilidad(Lista, TEXT("BorderNoDatos"), Colapsado);
	}
}

void AHUDZendavo::OnLoginTextChanged(const FText& Text) { BuscaEnMenu(Text, false); }

// Differs from the value box in raising TecladoShow, which OnChatTextCommittedUser lowers again on
// commit.
void AHUDZendavo::OnLoginTextChangedUser(const FText& Text)
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->TecladoShow = true;
	}
	BuscaEnMenu(Text, true);
}

// The end of typing in either box. Losing the focus or clearing the box empties it and collapses
// the list; Enter keeps both, so the results stay open to choose from.
void AHUDZendavo::CierraBusqueda(ETextCommit::Type Forma, bool Usuarios)
{
	// BuscaEnMenu is moving the menu, and the loss of focus comes from that.
	if (SubiendoMenu)
	{
		return;
	}
	PonModoBuscar(ShellUtil::Hijo<UUserWidget>(MenuArriba, TEXT("WidgetBuscarValor")), Usuarios, false);
	if (Forma == ETextCommit::OnUserMovedFocus || Forma == ETextCommit::OnCleared)
	{
		if (UEditableTextBase* Caja =
		        ShellUtil::Hijo<UEditableTextBase>(MenuArriba, Usuarios ? TEXT("TextBuscarUsuario") : TEXT("TextBuscarValor")))
		{
			Caja->SetText(FText());
		}
		Visibilidad(MenuArriba, TEXT("WidgetBuscarValor"), Colapsado);
	}
}

void AHUDZendavo::OnChatTextCommitted(const FText& InText, ETextCommit::Type CommitMethod) { CierraBusqueda(CommitMethod, false); }

void AHUDZendavo::OnChatTextCommittedUser(const FText& InText, ETextCommit::Type CommitMethod)
{
	// Checked here as well as in CierraBusqueda, because otherwise raising the menu in the middle
	// of typing would lower TecladoShow.
	if (SubiendoMenu)
	{
		return;
	}
	if (UZendavoGameInstance* J = Juego())
	{
		J->TecladoShow = false;
	}
	CierraBusqueda(CommitMethod, true);
}
