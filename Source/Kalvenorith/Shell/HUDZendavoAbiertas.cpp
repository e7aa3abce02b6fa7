// The open windows: the openers' shared steps, a kind's appearance, closing frames, and the messages handed on to them.

#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidMalla.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/HUDZendavoInterno.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidUser.h"

using namespace HUDZendavoInterno;

namespace
{
	// Sets the frame's reference of the kind and the content's reference to its frame.
	void EnlazaContenido(UUserWidgetVetana* V, int32 Tipo, UUserWidget* C)
	{
		// The casts are used without a null test, so Tipo and C must agree: a content of another
		// class would leave a null reference that the next line follows. PreparaVentana checks the
		// class against the one its caller expects, so that caller must pass the class belonging
		// to the kind. Kinds 3, 7, 8, 10 and 13 get no reference back to the frame.
		switch (Tipo)
		{
		case 0:
			V->WindChat = Cast<UUserWidChat>(C);
			V->WindChat->Ventana = V;
			break;
		case 1:
			V->WindGrafico = Cast<UUserWidGrafico>(C);
			V->WindGrafico->VentanaPadre = V;
			break;
		case 2:
			V->WindTicks = Cast<UUserWidTicks>(C);
			V->WindTicks->Marco = V;
			break;
		case 3: V->WindMercado = Cast<UUserWidMercado>(C); break;
		case 4:
			V->WindCartera = Cast<UUserWidCartera>(C);
			V->WindCartera->Ventana = V;
			break;
		case 5:
			V->WindAlarmas = Cast<UUserWidAlarma>(C);
			V->WindAlarmas->Ventana = V;
			break;
		case 6:
			V->WindUser = Cast<UUserWidUser>(C);
			V->WindUser->VentanaPadre = V;
			break;
		case 7: V->WindInfo = Cast<UUserWidInformacion>(C); break;
		case 8: V->WindNoticias = Cast<UUserWidNoticias>(C); break;
		case 10: V->WindFotos = Cast<UUserWidFoto>(C); break;
		case 12:
			V->WindMalla = Cast<UUserWidMalla>(C);
			V->WindMalla->VentanaPadre = V;
			break;
		case 13: V->WindTecnico = Cast<UUserWidTecnico>(C); break;
		default: break;
		}
	}
}

void AHUDZendavo::CierraVentanas()
{
	// Each frame closes itself and leaves the list.
	const TArray<TObjectPtr<UUserWidgetVetana>> Abiertas = VentanasAbiertas;
	// The walk goes over a copy because closing a frame removes it from VentanasAbiertas; on the
	// live list, the positions would shift during the loop.
	for (int32 Indice = Abiertas.Num() - 1; Indice >= 0; --Indice)
	{
		if (UUserWidgetVetana* Ventana = Abiertas[Indice].Get())
		{
			Ventana->ButCerrar();
		}
	}
	// Also drops the null entries, which the loop passes over.
	VentanasAbiertas.Empty();
}

// The result points into the game instance, so writing through it changes the session's own
// setting. Kinds 6 and 12 share one setting, and a kind without one, such as 10, gives nullptr.
FVentanasDef* AHUDZendavo::AparienciaDe(UZendavoGameInstance& J, int32 Tipo)
{
	switch (Tipo)
	{
	case 0: return &J.VenChatIns;
	case 1: return &J.VenGraficoIns;
	case 2: return &J.VenTicksIns;
	case 3: return &J.VenMercadoIns;
	case 4: return &J.VenCarteraIns;
	case 5: return &J.VenAlarmasIns;
	case 6:
	case 12: return &J.VenUserIns;
	case 7: return &J.VenInfoIns;
	case 8: return &J.VenNoticiasIns;
	case 13: return &J.VenTecnicoIns;
	default: return nullptr;
	}
}

// Takes a frame off the list and, on a phone, brings back the screen that was behind it. A frame
// that is not listed is ignored, so a second call for the same frame does nothing.
void AHUDZendavo::QuitaVentana(UUserWidgetVetana* Ventana)
{
	const int32 Indice =
	    VentanasAbiertas.IndexOfByPredicate([Ventana](const TObjectPtr<UUserWidgetVetana>& W) { return W.Get() == Ventana; });
	if (Indice == INDEX_NONE)
	{
		return;
	}
	switch (Ventana->Tipo)
	{
	case 0: Ventana->WindChat = nullptr; break;
	case 1:
		// The chart is closed while the frame still refers to it; once the reference is cleared,
		// it could not be reached from here.
		if (Ventana->WindGrafico)
		{
			Ventana->WindGrafico->ButCerrar();
		}
		Ventana->WindGrafico = nullptr;
		break;
	case 12: Ventana->WindMalla = nullptr; break;
	default: break;
	}
	// Later entries move down one place, so an index kept from before this call may point to
	// another window.
	VentanasAbiertas.RemoveAt(Indice);
	if (!EsMovilHUD)
	{
		return;
	}
	Visibilidad(MenuArriba, TEXT("HorizontalBoxMobile"), Oculto);
	if (UWidget* Caja = ShellUtil::Hijo(MenuArriba, TEXT("HorizontalBoxMobile")))
	{
		if (UAlignedPanelSlot* Ranura = Cast<UAlignedPanelSlot>(Caja->Slot))
		{
			Ranura->SetHorizontalAlignment(HAlign_Left);
		}
	}
	// In the 3D scene the world is drawn again and the character gets its input back; the 2D menus
	// below are not touched.
	if (!Modo2D)
	{
		PintaMundoSegunPantalla();
		EntradaPersonaje(true);
		return;
	}
	Visibilidad(MenuArriba, TEXT("BorderFondo"), Visible);
	// A visible help panel decides which 2D screen is built again: the desktop if it is showing,
	// the ordinary 2D screen otherwise.
	if (AyudaECO && AyudaECO->GetVisibility() == Visible)
	{
		MontaEscritorio(true);
	}
	else
	{
		MontaPantalla2D();
	}
}

// Offers the message to each open window in three ways: a user page showing its author's posts, a
// chart's information panel, and a forum window. Forum windows that do not show the message's own
// forum then lead to the count on the favourites.
void AHUDZendavo::NuevoMensajeForo(FMensajeForo Mensaje)
{
	UZendavoGameInstance* J = Juego();
	// A favourite counts a message once, however many forum windows do not show it.
	bool FavoritosContados = false;
	for (int32 I = 0; I < VentanasAbiertas.Num(); ++I)
	{
		UUserWidgetVetana* V = VentanasAbiertas[I].Get();
		if (V == nullptr)
		{
			continue;
		}
		if (V->Tipo == 6 && V->WindUser)
		{
			UUserWidChatMensajes* Lista = V->WindUser->ChatMensajes.Get();
			if (Lista && V->WindUser->Modo == 0 && Igual(V->WindUser->NombreUsuario, Mensaje.NombreUsuario))
			{
				// A reader who has scrolled away keeps their place: the message waits in
				// Pendientes instead of being inserted. At an offset of 300 it is still inserted,
				// at 301 it waits. The forum list below does the same with a limit of 600.
				if (Lista->Desplazamiento() > 300.0f)
				{
					Lista->Pendientes.Add(Mensaje);
				}
				else
				{
					Lista->MostrarFilas();
					Lista->AnadirMensaje(Mensaje, 0, 0, 1);
				}
			}
		}
		if (V->Tipo == 1 && V->WindGrafico && V->WindGrafico->GraficoInfor)
		{
			V->WindGrafico->GraficoInfor->NuevoMensajeForo(Mensaje);
		}
		UUserWidChat* Chat = V->WindChat.Get();
		if (V->Tipo != 0 || Chat == nullptr)
		{
			continue;
		}
		UUserWidChatMensajes* Lista = Chat->ChatMensajes.Get();
		const bool DeEsteForo = Igual(Mensaje.ISIN, Chat->ISIN) || Igual(Chat->ISIN, TEXT("Todos"));
		if (Chat->TipoLista == 0 && DeEsteForo && Lista)
		{
			if (Lista->Desplazamiento() > 600.0f)
			{
				Lista->Pendientes.Add(Mensaje);
				ShellUtil::Visibilidad(Chat, TEXT("BorderHayMensajes"), Visible);
			}
			else
			{
				Lista->MostrarFilas();
				Lista->AnadirMensaje(Mensaje, 0, 0, 1);
			}
			// A minimised window adds one to the number on its small frame, whether the message
			// was inserted or held back. A shown 4 becomes 5; the text itself is the counter.
			if (V->Geometria.IsMaxiMini == 2)
			{
				Visibilidad(V->VentanaMini.Get(), TEXT("BorderAlarAviso"), Visible);
				UTextBlock* Cuenta = ShellUtil::Hijo<UTextBlock>(V->VentanaMini.Get(), TEXT("TextAlarAviso"));
				if (Cuenta)
				{
					const int32 Antes = UZendavoGameInstance::TextoAEntero(Cuenta->GetText().ToString());
					Cuenta->SetText(FText::AsNumber(Antes + 1));
				}
			}
		}
		const bool Muestra = Chat->TipoLista == 0 && Igual(Chat->ISIN, Mensaje.ISIN) && Lista &&
		                     Lista->GetVisibility() != ESlateVisibility::Collapsed && Lista->GetVisibility() != ESlateVisibility::Hidden;
		if (Muestra || J == nullptr)
		{
			continue;
		}
		// Favourites past the sixth are neither counted nor redrawn here.
		const int32 Primeros = FMath::Min(J->Favoritos.Num(), 6);
		for (int32 N = 0; N < Primeros; ++N)
		{
			if (Igual(J->Favoritos[N].ISIN, Mensaje.ISIN))
			{
				if (!FavoritosContados)
				{
					++J->Favoritos[N].MensajesNuevos;
				}
				// The button belongs to this window, so it is refilled even when the count was
				// raised earlier. With two such windows and a count of 2, the first makes it 3 and
				// the second just redraws 3.
				Chat->RellenarBotonFavorito(N);
			}
		}
		// Set after the whole pass over the favourites, so two entries with the same ISIN would
		// both be counted.
		FavoritosContados = true;
	}
}

// Hands the message to the open conversations with its sender. If none took it, the unread count
// in the bottom menu goes up instead, so a delivered message is not also counted as unread.
void AHUDZendavo::NuevoMensajePrivado(FMensajeForo Mensaje)
{
	bool Entregado = false;
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : VentanasAbiertas)
	{
		UUserWidgetVetana* V = Entrada.Get();
		UUserWidUser* Pagina = V && V->Tipo == 6 ? V->WindUser.Get() : nullptr;
		// Only the open conversation with the sender takes the message.
		if (Pagina == nullptr || Pagina->ScrollMensajes == nullptr || Pagina->Modo != 1 ||
		    !Igual(Pagina->NombreUsuario, Mensaje.EnlaceMensaje))
		{
			continue;
		}
		Pagina->MuestraPrivados(Mensaje, 0);
		Entregado = true;
		if (V->Geometria.IsMaxiMini == 2)
		{
			if (UBorder* Aviso = ShellUtil::Hijo<UBorder>(V->VentanaMini.Get(), TEXT("BorderAlarAviso")))
			{
				Aviso->SetBrushColor(FLinearColor(1.0f, 0.286f, 0.0f, 1.0f));
				Aviso->SetVisibility(Visible);
			}
			if (UTextBlock* Cuenta = ShellUtil::Hijo<UTextBlock>(V->VentanaMini.Get(), TEXT("TextAlarAviso")))
			{
				Cuenta->SetText(FText::AsNumber(UZendavoGameInstance::TextoAEntero(Cuenta->GetText().ToString()) + 1));
			}
		}
	}
	UZendavoGameInstance* J = Juego();
	if (Entregado || J == nullptr)
	{
		return;
	}
	// The count lives in the game instance and the HUD keeps a copy, which is the number the menu
	// shows.
	++J->MensajesPrivados;
	MensajesPrivadosHUD = J->MensajesPrivados;
	Visibilidad(MenuAbajo, TEXT("SizeBoxMensa"), Visible);
	Visibilidad(MenuAbajo, TEXT("BorderUserAvisoPrivado"), Visible);
	ShellUtil::PonTexto(MenuAbajo, TEXT("TextUserAviso"), FText::AsNumber(MensajesPrivadosHUD).ToString());
}

// Raises a flag on the forum windows that have a message list; nothing is reloaded at this point.
void AHUDZendavo::MarcaRefrescoChat()
{
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : VentanasAbiertas)
	{
		UUserWidgetVetana* V = Entrada.Get();
		if (V && V->Tipo == 0 && V->WindChat && V->WindChat->ChatMensajes)
		{
			V->WindChat->RefrescoPendiente = 1;
		}
	}
}

// True means the caller should stop, as the login has already been called for. A missing game
// instance counts as no session.
bool AHUDZendavo::SinSesion()
{
	const UZendavoGameInstance* J = Juego();
	if (J && J->Logeado != 0)
	{
		return false;
	}
	ButLogin();
	return true;
}

// A minimised window goes to AlFrente, which restores it, so on a phone repeated presses alternate
// between the two states.
void AHUDZendavo::AlFrenteOMinimiza(UUserWidgetVetana* V)
{
	// On a phone, opening a shown list or user page again folds it away.
	if (EsMovilHUD && V->Geometria.IsMaxiMini == 0)
	{
		V->Minimizar();
	}
	else
	{
		AlFrente(V);
	}
}

// The native window is tested first, since re-adding its frame to the game viewport would not
// raise it. On a phone, a window that is neither native nor minimised is left as it is.
void AHUDZendavo::AlFrente(UUserWidgetVetana* V)
{
	if (V->EnVentanaNativa && V->VentanaNativa)
	{
		V->VentanaNativa->BringToFront(true);
	}
	else if (V->Geometria.IsMaxiMini == 2)
	{
		V->Restaurar();
	}
	else if (!EsMovilHUD)
	{
		// Added again, the frame is drawn above the others.
		V->RemoveFromParent();
		V->AddToViewport(0);
	}
}

void AHUDZendavo::CambiaA(UUserWidgetVetana* V, int32 Tipo)
{
	V->Tipo = Tipo;
	V->PonContenido(V->ContenidoDe(Tipo));
	V->PonerDarkTodo();
	V->PonerCabecera();
}

void AHUDZendavo::AlFrenteComo(UUserWidgetVetana* V, int32 Tipo)
{
	if (V->Tipo != Tipo)
	{
		CambiaA(V, Tipo);
	}
	AlFrente(V);
}

// Returns the first match in list order. Indice is written only on a match, so the caller's value
// survives a failed search.
UUserWidgetVetana* AHUDZendavo::Abierta(TFunctionRef<bool(const UUserWidgetVetana&)> Es, int32* Indice) const
{
	for (int32 I = 0; I < VentanasAbiertas.Num(); ++I)
	{
		UUserWidgetVetana* V = VentanasAbiertas[I].Get();
		if (V && Es(*V))
		{
			if (Indice)
			{
				*Indice = I;
			}
			return V;
		}
	}
	return nullptr;
}

// Builds the content and finds or creates its frame, but does not show them: the caller goes on to
// MuestraVentana with Contenido and Reusada. A nullptr result means there is nothing to show,
// whatever the output values hold.
UUserWidgetVetana* AHUDZendavo::PreparaVentana(
    int32 Tipo, UClass* Clase, UClass* Esperada, const FDatosGrafico* Reuso, UUserWidget*& Contenido, int32& Indice, bool& Reusada)
{
	UZendavoGameInstance* J = Juego();
	Contenido = nullptr;
	Indice = INDEX_NONE;
	Reusada = false;
	if (J == nullptr || Clase == nullptr || !Clase->IsChildOf(Esperada))
	{
		return nullptr;
	}
	UUserWidgetVetana* V = nullptr;
	// On a phone, a window already open for the same ISIN is taken over, whatever kind it shows.
	if (J->Mobile && Reuso)
	{
		Indice = VentanasAbiertas.IndexOfByPredicate(
		    [Reuso](const TObjectPtr<UUserWidgetVetana>& W) { return W && Igual(W->Valor.ISIN, Reuso->ISIN); });
		V = Indice != INDEX_NONE ? VentanasAbiertas[Indice].Get() : nullptr;
		Reusada = V != nullptr;
	}
	if (V == nullptr)
	{
		UClass* Marco = HUDWidgetVentana.Get();
		if (Marco == nullptr || !Marco->IsChildOf(UUserWidgetVetana::StaticClass()))
		{
			return nullptr;
		}
		// The value is kept across MinimizarTodas and put back, so minimising the other windows
		// does not lose it.
		const int32 Maximizada = AcopladaMaximizada;
		MinimizarTodas();
		AcopladaMaximizada = Maximizada;
		V = Cast<UUserWidgetVetana>(CreateWidget<UUserWidget>(GetWorld(), Marco));
		if (V == nullptr)
		{
			return nullptr;
		}
	}
	Contenido = CreateWidget<UUserWidget>(GetWorld(), Clase);
	if (Contenido == nullptr)
	{
		return nullptr;
	}
	if (Reusada && V->CajaContenido && V->CajaContenido->GetChildrenCount() > 0)
	{
		V->CajaContenido->RemoveChildAt(0);
	}
	// The frame joins the list only after its content exists, so a failed creation leaves no empty
	// window behind.
	if (!Reusada)
	{
		Indice = VentanasAbiertas.Add(V);
	}
	MuestraCajasMovil();
	EnlazaContenido(V, Tipo, Contenido);
	V->Tipo = Tipo;
	V->Acoplada = EsMovilHUD;
	return V;
}

// A reused frame ignores Normal, Tamano and Posicion and is restored as it stands; only a new one
// goes through Coloca.
void AHUDZendavo::MuestraVentana(
    UUserWidgetVetana* V, UUserWidget* Contenido, bool Reusada, bool Normal, FVector2D Tamano, FVector2D Posicion)
{
	if (Reusada)
	{
		V->PonContenido(Contenido);
		V->PonerCabecera();
		V->Restaurar();
	}
	else
	{
		Coloca(V, Contenido, Normal, Tamano, Posicion);
	}
}

// The frame is docked or added to the viewport before it gets its content and geometry. Size and
// position apply only on the desktop and when Normal is set.
void AHUDZendavo::Coloca(UUserWidgetVetana* V, UUserWidget* Contenido, bool Normal, FVector2D Tamano, FVector2D Posicion)
{
	if (EsMovilHUD)
	{
		V->AcoplarMovil(0);
	}
	else if (!V->IsInViewport())
	{
		V->AddToViewport(0);
	}
	V->PonContenido(Contenido);
	if (!EsMovilHUD && Normal)
	{
		V->PonerTamano(Tamano.X, Tamano.Y);
		V->Mover(Posicion.X, Posicion.Y);
	}
}

void AHUDZendavo::Apariencia(UUserWidgetVetana* V, int32 Tipo)
{
	UZendavoGameInstance* J = Juego();
	const FVentanasDef* Ajuste = J ? AparienciaDe(*J, Tipo) : nullptr;
	if (Ajuste == nullptr)
	{
		return;
	}
	// The frame's own buttons write the setting back; read it first.
	const int32 Fuente = Ajuste->Fuente;
	if (Ajuste->Fondo == 1)
	{
		V->ButDark();
	}
	if (Fuente == 1)
	{
		V->ButLArge();
	}
}

void AHUDZendavo::Titula(UUserWidgetVetana* V, const FString& Titulo) { ShellUtil::PonTexto(V, TEXT("TextNombreCabecera"), Titulo); }

void AHUDZendavo::TitulaYColoca(UUserWidgetVetana* V)
{
	// A width of 0 means there is no viewport size to work with, so the title is left alone.
	// Fractions are cut: 1919.6 is passed as 1919.
	if (TamanoViewport.X != 0)
	{
		V->PonerTitulo(int32(TamanoViewport.X), int32(TamanoViewport.Y));
	}
}

void AHUDZendavo::RefrescaAvisos()
{
	for (const TObjectPtr<UUserWidgetVetana>& Entrada : VentanasAbiertas)
	{
		UUserWidgetVetana* V = Entrada.Get();
		if (V && (V->Tipo == 0 || V->Tipo == 2 || V->Tipo == 6 || V->Tipo == 8))
		{
			V->CrearAvisos();
		}
	}
}
