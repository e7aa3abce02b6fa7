// The game instance's alarm watch: price, volume, trade, forum and user alarms, private messages, and their desktop notifications.
#include "ChartWindows/UserWidgetVetana.h"
#include "Session/ZendavoGameInstance.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/AppStyle.h"

using namespace JuegoComun;

namespace
{
	// The alarm windows among the open windows, in list order.
	TArray<UUserWidAlarma*> VentanasAlarma(const AHUDZendavo* Hud)
	{
		TArray<UUserWidAlarma*> Salida;
		if (Hud)
		{
			for (const TObjectPtr<UUserWidgetVetana>& Ref : Hud->VentanasAbiertas)
			{
				// The pointers are plain ones and own nothing; the list is meant for use within
				// the call that asked for it.
				if (Ref && Ref->Tipo == 5 && Ref->WindAlarmas)
				{
					Salida.Add(Ref->WindAlarmas.Get());
				}
			}
		}
		return Salida;
	}

	// Adds one to the menu's alarm count and shows it. The price and forum alarms call it only
	// when no alarm window is open to show the event itself; a private message calls it in any
	// case. Without a HUD nothing is counted.
	void InsigniaAlarma(AHUDZendavo* Hud)
	{
		if (Hud == nullptr)
		{
			return;
		}
		++Hud->AvisosAlarmasHUD;
		ShellUtil::Visibilidad(Hud->MenuAbajo.Get(), TEXT("BorderAlarAviso"), ESlateVisibility::Visible);
		ShellUtil::PonTexto(Hud->MenuAbajo.Get(), TEXT("TextAlarAviso"), UZendavoGameInstance::FormateaEntero(Hud->AvisosAlarmasHUD));
	}

	// An open window of that kind whose value (or page's user) matches.
	bool VentanaAbierta(const AHUDZendavo* Hud, int32 Tipo, const FString& ISIN)
	{
		// Without a HUD the walk runs over an empty list and the answer is false. The conditional
		// yields a copy, so the open list itself is not being walked.
		for (const TObjectPtr<UUserWidgetVetana>& Ref : Hud ? Hud->VentanasAbiertas : TArray<TObjectPtr<UUserWidgetVetana>>())
		{
			if (Ref && Ref->Tipo == Tipo && MismoTexto(Ref->Valor.ISIN, ISIN))
			{
				return true;
			}
		}
		return false;
	}

	// Looks for the page of one user among the open windows. Null means that no such page is open
	// or that its view is not built.
	const UUserWidgetVetana* VentanaUsuario(const AHUDZendavo* Hud, int32 IdUsuario)
	{
		for (const TObjectPtr<UUserWidgetVetana>& Ref : Hud ? Hud->VentanasAbiertas : TArray<TObjectPtr<UUserWidgetVetana>>())
		{
			if (Ref && Ref->Tipo == 6 && Ref->WindUser && Ref->WindUser->IdUsuario == IdUsuario)
			{
				return Ref.Get();
			}
		}
		return nullptr;
	}
}

// Runs for each quote of a reply: first the alarm windows take the price, then the alarms are
// tested. Types 0, 1 and 2 fire once and stay fired, while type 5 is armed again at the end of its
// turn.
void UZendavoGameInstance::CompruebaAlarmas(FDatosGrafico Cotizacion)
{
	AHUDZendavo* Hud = HUD.Get();
	const TArray<UUserWidAlarma*> Ventanas = VentanasAlarma(Hud);
	for (UUserWidAlarma* Ventana : Ventanas)
	{
		Ventana->ActualizaValor(Cotizacion);
	}
	for (int32 I = 0; I < Alarmas.Num(); ++I)
	{
		FDatosAlarma& Alarma = Alarmas[I];
		// Leaves types 0, 1, 2 and 5. Forum and author alarms, types 4 and 8, are raised from
		// AvisaForo, and an alarm that has already fired is not tested again.
		if ((Alarma.Tipo > 2 && Alarma.Tipo != 5) || Alarma.Disparada != 0 || !MismoValor(Alarma.Grafico, Cotizacion))
		{
			continue;
		}
		switch (Alarma.Tipo)
		{
		// The comparison is strict: with a threshold of 10, a price of 10 does not fire and 10.01
		// does.
		case 0: Alarma.Disparada = Cotizacion.Ultimo > Alarma.Precio ? 1 : 0; break;
		case 1: Alarma.Disparada = Cotizacion.Ultimo < Alarma.Precio ? 1 : 0; break;
		// Single precision, as the threshold is kept.
		case 2: Alarma.Disparada = static_cast<float>(Cotizacion.Volumen) > Alarma.Precio ? 1 : 0; break;
		case 5:
			// Grafico.Volumen is the volume already announced. With 5000 stored, a quote of 5200
			// fires and stores 5200, so the same 5200 in the next reply stays quiet.
			if (Cotizacion.Volumen > Alarma.Grafico.Volumen)
			{
				Alarma.Disparada = 1;
				// For this type Precio is no threshold but the number of events since the alarm
				// was last seen; AlarmaVista sets it back to 0.
				Alarma.Precio += 1.0f;
				// An open trades window for the value spares the alarm windows this event, but the
				// desktop notification below still goes out.
				if (!VentanaAbierta(Hud, 2, Cotizacion.ISIN))
				{
					for (UUserWidAlarma* Ventana : Ventanas)
					{
						Ventana->AvisaVentaNueva(Cotizacion);
					}
				}
				Alarma.Grafico.Volumen = Cotizacion.Volumen;
			}
			break;
		default: break;
		}
		if (Alarma.Disparada == 1)
		{
			// Notifying may show windows; the alarm is copied first.
			NotificaAlarma(Alarmas[I]);
			if (Ventanas.IsEmpty())
			{
				InsigniaAlarma(Hud);
			}
		}
		// The index is checked again because the list may have changed during the notification.
		// Type 5 goes back to 0 so that the next trade can fire it.
		if (Alarmas.IsValidIndex(I) && Alarmas[I].Tipo == 5)
		{
			Alarmas[I].Disparada = 0;
		}
	}
}

// Tests two alarms in turn, the one on the message's value and the one on its author. Each counts
// the event, notifies, and then tells the alarm windows or, with none open, the menu badge.
void UZendavoGameInstance::AvisaForo(FMensajeForo Mensaje)
{
	AHUDZendavo* Hud = HUD.Get();
	const int32 Foro = BuscaAlarma(4, Mensaje.ISIN);
	if (Foro != INDEX_NONE)
	{
		// With the value's forum already open the method ends here, and the author's alarm is not
		// looked up.
		if (VentanaAbierta(Hud, 0, Mensaje.ISIN))
		{
			return;
		}
		// Raised before the call, because NotificaAlarma takes a copy of the alarm as it stands.
		Alarmas[Foro].Precio += 1.0f;
		NotificaAlarma(Alarmas[Foro]);
		const TArray<UUserWidAlarma*> Ventanas = VentanasAlarma(Hud);
		for (UUserWidAlarma* Ventana : Ventanas)
		{
			Ventana->AvisaForoNuevo(Mensaje);
		}
		if (Ventanas.IsEmpty())
		{
			InsigniaAlarma(Hud);
		}
	}
	// An author alarm keeps the user's number as text in its ISIN field, so user 42 is looked up
	// as "42".
	const int32 Autor = BuscaAlarma(8, FString::FromInt(Mensaje.IdUsuario));
	if (Autor != INDEX_NONE)
	{
		if (VentanaUsuario(Hud, Mensaje.IdUsuario))
		{
			return;
		}
		Alarmas[Autor].Disparada = 1;
		Alarmas[Autor].Precio += 1.0f;
		NotificaAlarma(Alarmas[Autor]);
		const TArray<UUserWidAlarma*> Ventanas = VentanasAlarma(Hud);
		for (UUserWidAlarma* Ventana : Ventanas)
		{
			Ventana->AvisaMensajeUsuario(Mensaje);
		}
		if (Ventanas.IsEmpty())
		{
			InsigniaAlarma(Hud);
		}
	}
}

void UZendavoGameInstance::AvisaPrivado(FMensajeForo Mensaje)
{
	AHUDZendavo* Hud = HUD.Get();
	// A page open at normal or full size already shows the message, so nothing is counted. A
	// minimised page does not stop the notice.
	if (const UUserWidgetVetana* Pagina = VentanaUsuario(Hud, Mensaje.IdUsuario); Pagina && Pagina->Geometria.IsMaxiMini != 2)
	{
		return;
	}
	if (Hud)
	{
		++Hud->MensajesPrivadosHUD;
		ShellUtil::Visibilidad(Hud->MenuAbajo.Get(), TEXT("BorderUserAvisoPrivado"), ESlateVisibility::Visible);
		ShellUtil::PonTexto(Hud->MenuAbajo.Get(), TEXT("TextUserAviso"), FormateaEntero(Hud->MensajesPrivadosHUD));
	}
	// A passing alarm that never enters Alarmas. Aviso must be 1 or NotificaAlarma would turn it
	// away; Texto2 and Numero carry the name and number that the click needs later.
	FDatosAlarma Aviso;
	Aviso.Tipo = 7;
	Aviso.Aviso = 1;
	Aviso.Texto2 = Mensaje.EnlaceMensaje;
	Aviso.Numero = Mensaje.IdUsuario;
	NotificaAlarma(Aviso);
	InsigniaAlarma(Hud);
}

void UZendavoGameInstance::AlarmaVista(FString Clave, int32 Tipo)
{
	const int32 Indice = BuscaAlarma(Tipo, Clave);
	if (Indice != INDEX_NONE)
	{
		// Suits the types that count events in Precio, namely 4, 5 and 8. For types 0 to 2 the
		// same field is the threshold, and this would wipe it.
		Alarmas[Indice].Precio = 0.0f;
	}
	for (UUserWidAlarma* Ventana : VentanasAlarma(HUD.Get()))
	{
		Ventana->AlarmaVista(Clave, Tipo);
	}
}

int32 UZendavoGameInstance::IdAlarma(int32 Tipo, FString Clave) const
{
	const int32 Indice = BuscaAlarma(Tipo, Clave);
	// Returns -1 when there is no such alarm, so callers must test for it before using the number.
	return Indice == INDEX_NONE ? -1 : Alarmas[Indice].IdAlarma;
}

// Returns the first match in list order. The key is compared with the alarm's own ISIN field,
// which holds a user number for type 8; the market is not compared.
int32 UZendavoGameInstance::BuscaAlarma(int32 Tipo, FString Clave) const
{
	for (int32 I = 0; I < Alarmas.Num(); ++I)
	{
		if (Alarmas[I].Tipo == Tipo && MismoTexto(Alarmas[I].ISIN, Clave))
		{
			return I;
		}
	}
	return INDEX_NONE;
}

// Replaces the alarm with the same IdAlarma in place, keeping its position. An unknown number is
// ignored, not added.
void UZendavoGameInstance::ActualizaAlarma(FDatosAlarma Alarma)
{
	for (FDatosAlarma& Existente : Alarmas)
	{
		if (Existente.IdAlarma == Alarma.IdAlarma)
		{
			Existente = std::move(Alarma);
			return;
		}
	}
}

// Desktop notifications, on the engine's in-application toasts.

void UZendavoGameInstance::NotificaAlarma(FDatosAlarma Alarma)
{
	if (Alarma.Aviso != 1 || Mobile)
	{
		return;
	}
	const FString Nombre = Alarma.Grafico.NombreLargo;
	// The format sets the decimals before FormateaNumero sees the text: a price of 10.5 goes in as
	// "10.5000", a volume of 20000 as "20000".
	auto Umbral = [&Alarma](const TCHAR* Formato) { return FormateaNumero(FString::Printf(Formato, Alarma.Precio), 0); };
	FString Titulo;
	switch (Alarma.Tipo)
	{
	case 0: Titulo = Nombre + TEXT(" - Sube de ") + Umbral(TEXT("%.4f")); break;
	case 1: Titulo = Nombre + TEXT(" - Baja de ") + Umbral(TEXT("%.4f")); break;
	case 2: Titulo = Nombre + TEXT(" - Volumen > ") + Umbral(TEXT("%.0f")); break;
	case 4: Titulo = Nombre + TEXT(" - Nuevo Mensaje"); break;
	case 5: Titulo = Nombre + TEXT(" - Nueva Venta"); break;
	case 7: Titulo = Alarma.Texto2 + TEXT(" - Mensaje Privado"); break;
	case 8: Titulo = Alarma.Plaza + TEXT(" - Mensaje en Foro"); break;
	default: return;
	}
	const TSharedPtr<FNotificacionAlarma> Registro = MakeShared<FNotificacionAlarma>().ToSharedPtr();
	const bool bDelante = Alarma.Top == 1;
	MuestraNotificacion(Registro, Titulo, Alarma, this);
	TArray<TSharedRef<SWindow>> Ventanas;
	FSlateNotificationManager::Get().GetWindows(Ventanas);
	for (const TSharedRef<SWindow>& Ventana : Ventanas)
	{
		// A tooltip marks a window already dealt with. The toast just added has none yet, so this
		// walk finds it, gives it one and, for an alarm with Top at 1, brings it to the front and
		// stops.
		if (Ventana->GetToolTip().IsValid())
		{
			continue;
		}
		Ventana->SetToolTipText(FText::FromString(Nombre));
		if (bDelante)
		{
			Ventana->Restore();
			Ventana->ShowWindow();
			Ventana->BringToFront(true);
			Ventana->HACK_ForceToFront();
			break;
		}
	}
}

// Fills the shared record first, then builds the toast around it. The alarm is moved in, so later
// lines read it through the record.
void UZendavoGameInstance::MuestraNotificacion(
    const TSharedPtr<FNotificacionAlarma>& Registro, FString Titulo, FDatosAlarma Alarma, UZendavoGameInstance* Juego)
{
	Registro->Alarma = std::move(Alarma);
	Registro->Juego = Juego;
	const FDatosAlarma& A = Registro->Alarma;
	FNotificationInfo Info(FText::FromString(Titulo));
	Info.FadeInDuration = 0.5f;
	Info.bUseLargeFont = true;
	// With Top at 0 the toast leaves by itself after 10 seconds. Otherwise it stays until the link
	// or the button calls CierraNotificacion.
	Info.bFireAndForget = A.Top == 0;
	Info.ExpireDuration = A.Top == 0 ? 10.0f : 0.0f;
	const TCHAR* Enlace = TEXT("");
	switch (A.Tipo)
	{
	case 5: Enlace = TEXT("VER NUEVA VENTA"); break;
	case 4: Enlace = TEXT("VER NUEVO MENSAJE"); break;
	case 0:
	case 1:
	case 2: Enlace = TEXT("VER GRAFICO DE LA ACCION"); break;
	case 8: Enlace = TEXT("VER MENSAJES USUARIO"); break;
	case 7: Enlace = TEXT("VER MENSAJE PRIVADO"); break;
	default: break;
	}
	// The callbacks share the record, which lives as long as either can still be called.
	Info.Hyperlink = FSimpleDelegate::CreateLambda([Registro] { NotificacionPulsada(Registro); });
	Info.HyperlinkText = FText::FromString(Enlace);
	if (A.Tipo == 7)
	{
		// A private message has no stored alarm to find by number, so its name and user are kept
		// for the click.
		Registro->NombrePrivado = A.Texto2;
		Registro->IdPrivado = A.Numero;
	}
	if (A.Tipo == 5)
	{
		Info.Image = FAppStyle::Get().GetBrush(FName(TEXT("MessageLog.Warning")));
	}
	// The toast is never given a completion state, so the button must be tied to CS_None to be
	// visible.
	Info.ButtonDetails.Add(FNotificationButtonInfo(FText::FromString(TEXT("CANCEL")), FText(),
	    FSimpleDelegate::CreateLambda([Registro] { CierraNotificacion(Registro); }), SNotificationItem::CS_None));
	// The record keeps only a weak handle. The toast holds the record through its callbacks, and a
	// strong handle back would keep both alive.
	Registro->Notificacion = FSlateNotificationManager::Get().AddNotification(Info);
}

void UZendavoGameInstance::NotificacionPulsada(const TSharedPtr<FNotificacionAlarma>& Registro)
{
	// The window opened may outlive the game instance's own checks; the record is held for the call.
	const TSharedPtr<FNotificacionAlarma> Propio = Registro;
	if (UZendavoGameInstance* Juego = Propio->Juego; Juego && IsValid(Juego))
	{
		// A private message opens from the name and number in the record, while other types go by
		// the number of the stored alarm.
		if (Propio->Alarma.Tipo == 7)
		{
			Juego->AcceptClickedPrivado(Propio->NombrePrivado, Propio->IdPrivado);
		}
		else
		{
			Juego->AcceptClicked(Propio->Alarma.IdAlarma);
		}
	}
	CierraNotificacion(Propio);
}

void UZendavoGameInstance::CierraNotificacion(const TSharedPtr<FNotificacionAlarma>& Registro)
{
	const TSharedPtr<SNotificationItem> Toast = Registro->Notificacion.Pin();
	// Cleared before the fade begins, so a second click during the fade finds no toast and does
	// nothing.
	Registro->Notificacion.Reset();
	if (!Toast)
	{
		return;
	}
	Toast->SetExpireDuration(0.0f);
	Toast->SetFadeOutDuration(0.5f);
	Toast->ExpireAndFadeout();
}
