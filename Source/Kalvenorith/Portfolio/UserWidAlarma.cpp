/*
 * Keeps the alarm window's list: it loads the alarms from the server, draws one row for each and
 * feeds them live quotes and notices. PideAlarmas empties Filas and sends the request,
 * ParseaAlarmas fills Filas from the reply and merges what the game instance remembers, and
 * RehacerLista makes the widgets. A row's Indice is its place in Filas, which its actions pass
 * back. Option changes are applied at once to the line, the row and the game instance's copy, and
 * are undone if the server does not accept them.
 */
#include "Portfolio/UserWidAlarma.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Portfolio/UserWidAlarmaRow.h"
#include "Portfolio/UserWidCartera.h"
#include "Portfolio/UserWidDialogoAlarma.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"
#include "Session/ZendavoGameInstance.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidAlarma)
{
	KFUNC(PideAlarmas);
	KFUNC(RehacerLista);
	KFUNC(ButDark);
	KFUNC(ButLarge);
	KFUNC(AplicaTema);
	KFUNC(AplicaTamano);
	KFUNC(ButCerrar);
	KFUNC(ButValor);
}

namespace
{
	constexpr float DuracionDestello = 0.5f;
	const FColor VerdeDestello(0xff009600u);
	const FColor RojoDestello(0xffeb1414u);

	using JuegoComun::MismoTexto;

	// World time in seconds, the clock against which flashes are started and ended.
	float Segundos(const UUserWidget* W)
	{
		const UWorld* Mundo = W->GetWorld();
		return Mundo ? static_cast<float>(Mundo->GetTimeSeconds()) : 0.0f;
	}

	// Kinds 0 to 2 follow the quote; the notice methods below deal with kinds 4, 5 and 8.
	bool EsPrecio(int32 Tipo) { return Tipo >= 0 && Tipo <= 2; }

	// Dialogs belong to the level, as they outlive the window that opened them.
	UObject* DuenoDialogo(const UUserWidget* Ventana)
	{
		UWorld* Mundo = Ventana->GetWorld();
		return Mundo ? static_cast<UObject*>(Mundo) : const_cast<UUserWidget*>(Ventana);
	}

	// Returns null when the class cannot be loaded, so each caller tests the result.
	template <typename T>
	T* CreaDeRuta(UObject* Dueno, const TCHAR* Ruta)
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
		return Clase ? CreateWidget<T>(Dueno, Clase) : nullptr;
	}

	// The toggle is called by function name, with the argument written in the text, so only a
	// plain UUserWidget is needed. The null device swallows any output of the call.
	void PonEstado(UUserWidget* Toggle, bool Encendido)
	{
		if (Toggle)
		{
			FOutputDeviceNull Nulo;
			Toggle->CallFunctionByNameWithArguments(Encendido ? TEXT("Ponerestado true") : TEXT("Ponerestado false"), Nulo, nullptr, true);
		}
	}
}

UZendavoGameInstance* UUserWidAlarma::Juego() const { return ShellUtil::GetJuego(this); }

void UUserWidAlarma::NativeConstruct()
{
	Super::NativeConstruct();
	const UZendavoGameInstance* J = Juego();
	// The game instance can supply its own HTTP module; otherwise the engine's global one serves.
	// The senders repeat this choice in case Http is not set.
	Http = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
	ShellUtil::EnlazaPulsado(this, TEXT("ButDark"), this, TEXT("ButDark"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButLarge"), this, TEXT("ButLarge"));
	AplicaTema();
	AplicaTamano();
}

void UUserWidAlarma::PideAlarmas()
{
	// The rows stay on screen until the reply; their actions do nothing meanwhile.
	Filas.Empty();
	// Raised before sending, so any reply still on its way carries an older number and is dropped.
	++Cargas;
	const UZendavoGameInstance* J = Juego();
	if (J == nullptr)
	{
		return;
	}
	EnviarPeticion(TEXT("/CarterasUnreal?Tipo=1&Uk=") + FGenericPlatformHttp::UrlEncode(J->IkUser) + TEXT("&ik=") +
	                   FString::FromInt(J->Personaje.IdUser),
	    0);
}

void UUserWidAlarma::EnviarPeticion(FString Ruta, int32 Tipo)
{
	const UZendavoGameInstance* J = Juego();
	// Only requests of kind 0 are sent; other values are ignored.
	if (J == nullptr || Tipo != 0)
	{
		return;
	}
	FHttpModule& Modulo = Http ? *Http : (J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// Copied by value: the reply must be compared with the count at sending, not with the one at
	// arrival.
	const int32 Carga = Cargas;
	// The weak binding skips the callback if the window is destroyed before the reply comes.
	Peticion->OnProcessRequestComplete().BindWeakLambda(
	    this, [this, Carga](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado) { RespuestaAlarmas(P, R, bConectado, Carga); });
	UZendavoGameInstance::PreparaPeticion(*Peticion, J->UrlServidor + Ruta);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->ProcessRequest();
}

void UUserWidAlarma::RespuestaAlarmas(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado, int32 Carga)
{
	// A load overtaken by a newer one is not read: both would fill the list.
	if (Carga != Cargas)
	{
		return;
	}
	if (!bConectado || !Respuesta)
	{
		if (UZendavoGameInstance* J = Juego())
		{
			J->MuestraAviso(0, JuegoComun::TituloErrorServidor, JuegoComun::MensajeErrorEnvio, FString());
		}
		return;
	}
	if (Respuesta->GetResponseCode() == 200)
	{
		ParseaAlarmas(Respuesta->GetContentAsString());
	}
}

// The text holds a count and that many alarms, then a second count and that many quotes. Fields
// are taken in sequence, so the order of the reads is the format itself. After parsing, remembered
// state is merged, the game instance's list is replaced and the rows are built.
void UUserWidAlarma::ParseaAlarmas(const FString& Texto)
{
	Filas.Empty();
	JuegoComun::FLectorRespuesta L(Texto);
	for (int32 I = 0, N = L.Cuenta(); I < N && L.Sigue(); ++I)
	{
		FFilaAlarma Linea;
		FDatosAlarma& A = Linea.Alarma;
		A.IdAlarma = L.Entero();
		// The second field is read and not kept.
		L.Salta();
		A.ISIN = L.Cadena();
		A.Plaza = L.Cadena();
		A.Precio = L.Decimal();
		A.Tipo = L.Entero();
		A.Aviso = L.Entero();
		A.Top = L.Entero();
		A.Email = L.Entero();
		// A record cut by the end of the text is not kept.
		if (L.Sigue())
		{
			Filas.Add(std::move(Linea));
		}
	}
	FDatosGrafico Cotizacion;
	for (int32 I = 0, M = L.Cuenta(); I < M && L.Sigue() && L.Cotizacion(Cotizacion); ++I)
	{
		// All lines are searched without stopping at the first match, since several alarms can
		// watch the same value on the same market.
		for (FFilaAlarma& Linea : Filas)
		{
			if (MismoTexto(Linea.Alarma.ISIN, Cotizacion.ISIN) && MismoTexto(Linea.Alarma.Plaza, Cotizacion.Plaza))
			{
				Linea.Alarma.Grafico = Cotizacion;
			}
		}
	}
	UZendavoGameInstance* J = Juego();
	if (J)
	{
		// The unseen counts and fired flags the game instance kept survive the reload.
		for (FFilaAlarma& Linea : Filas)
		{
			const int32 Previa = J->BuscaAlarma(Linea.Alarma.Tipo, Linea.Alarma.ISIN);
			if (Previa == INDEX_NONE)
			{
				continue;
			}
			if (UUserWidAlarmaRow::EsContador(Linea.Alarma.Tipo))
			{
				// For counting kinds Precio holds the number of unseen notices, so the remembered
				// count replaces the one just read.
				Linea.Alarma.Precio = J->Alarmas[Previa].Precio;
			}
			else
			{
				Linea.Alarma.Disparada = J->Alarmas[Previa].Disparada;
			}
		}
		// The old list can be emptied only now, as the merge above reads from it.
		J->Alarmas.Empty();
		for (const FFilaAlarma& Linea : Filas)
		{
			J->Alarmas.Add(Linea.Alarma);
		}
		if (AHUDZendavo* Hud = J->HUD.Get())
		{
			// Called after the copy is complete, so the HUD refreshes against the new list.
			Hud->RefrescaAvisos();
		}
	}
	RehacerLista();
}

void UUserWidAlarma::RehacerLista()
{
	UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(this, TEXT("ScrollValores"));
	if (Caja)
	{
		// The first child belongs to the layout.
		for (int32 I = Caja->GetChildrenCount() - 1; I >= 1; --I)
		{
			// Removing from the end leaves the positions still to be visited unchanged.
			Caja->RemoveChildAt(I);
		}
	}
	for (int32 I = 0; I < Filas.Num(); ++I)
	{
		UUserWidAlarmaRow* Fila = CreaFila(Filas[I]);
		// A row that could not be made stays null here, and the methods that use Fila check for
		// that.
		Filas[I].Fila = Fila;
		if (Fila)
		{
			if (Caja)
			{
				Caja->AddChild(Fila);
			}
			Fila->Indice = I;
			Fila->Refresca(0);
		}
	}
	// Passing the stored width back gives the new rows their size without narrowing the window
	// again.
	AjustaTamano(static_cast<float>(Ancho), static_cast<float>(Alto), 1);
}

UUserWidAlarmaRow* UUserWidAlarma::CreaFila(FFilaAlarma& Linea)
{
	UUserWidAlarmaRow* Fila = CreaDeRuta<UUserWidAlarmaRow>(this, RutaFila);
	if (Fila)
	{
		// Assigned before PonerDatos so that the row already knows its window when it is filled.
		Fila->Lista = this;
		Fila->PonerDatos(Linea.Alarma, Linea.Alarma.Grafico);
	}
	return Fila;
}

// Works in two passes: the first records what changed and starts the flashes, the second refills
// the changed rows, which by then have their flash times set. Only the last price and its time are
// copied into the line's own quote.
void UUserWidAlarma::ActualizaValor(FDatosGrafico Cotizacion)
{
	const float Ahora = Segundos(this);
	for (FFilaAlarma& Linea : Filas)
	{
		FDatosGrafico& Propia = Linea.Alarma.Grafico;
		if (!EsPrecio(Linea.Alarma.Tipo) || !MismoTexto(Linea.Alarma.ISIN, Cotizacion.ISIN) ||
		    !MismoTexto(Linea.Alarma.Plaza, Cotizacion.Plaza))
		{
			continue;
		}
		UUserWidAlarmaRow* Fila = Linea.Fila.Get();
		if (Cotizacion.Ultimo != Propia.Ultimo)
		{
			if (Fila)
			{
				Fila->FinDestello = Ahora + DuracionDestello;
				// Must be compared before the new price overwrites the old: 10.00 to 10.05 flashes
				// green for half a second, 10.05 to 10.00 red.
				Fila->ColorDestello = Cotizacion.Ultimo > Propia.Ultimo ? VerdeDestello : RojoDestello;
			}
			Propia.Ultimo = Cotizacion.Ultimo;
			Linea.Cambiado = 1;
		}
		// The time is checked apart from the price, so a trade at an unchanged price still flashes
		// the hour.
		if (Cotizacion.FechaHora != Propia.FechaHora)
		{
			if (Fila)
			{
				Fila->FinDestelloHora = Ahora + DuracionDestello;
			}
			Propia.FechaHora = Cotizacion.FechaHora;
			Linea.Cambiado = 1;
		}
	}
	for (FFilaAlarma& Linea : Filas)
	{
		if (Linea.Cambiado == 1)
		{
			if (UUserWidAlarmaRow* Fila = Linea.Fila.Get())
			{
				Fila->PonerDatos(Linea.Alarma, Cotizacion);
			}
			// Cleared even when the line has no row, or the mark would linger until a later quote.
			Linea.Cambiado = 0;
		}
	}
}

// Ends flashes that have run out. Zero means no flash is running; price and hour have separate
// ends, but if both expire in one tick the row is repainted once.
void UUserWidAlarma::NativeTick(const FGeometry&, float)
{
	const float Ahora = Segundos(this);
	for (const FFilaAlarma& Linea : Filas)
	{
		UUserWidAlarmaRow* Fila = Linea.Fila.Get();
		if (Fila == nullptr)
		{
			continue;
		}
		bool Acabado = false;
		for (float* Fin : {&Fila->FinDestello, &Fila->FinDestelloHora})
		{
			if (*Fin != 0.0f && Ahora > *Fin)
			{
				*Fin = 0.0f;
				Acabado = true;
			}
		}
		if (Acabado)
		{
			// Reapplying the row's own theme is what makes it paint again once the end times are
			// back at 0.
			Fila->AplicaTema(Fila->Oscuro);
		}
	}
}

// Counting is left to the row, so a line without a widget is passed over.
void UUserWidAlarma::AvisaForoNuevo(FMensajeForo Mensaje)
{
	for (FFilaAlarma& Linea : Filas)
	{
		if (Linea.Alarma.Tipo == 4 && MismoTexto(Linea.Alarma.ISIN, Mensaje.ISIN) && Linea.Fila)
		{
			Linea.Fila->SumaAviso();
		}
	}
}

void UUserWidAlarma::AvisaMensajeUsuario(FMensajeForo Mensaje)
{
	// Alarms of kind 8 keep a user's id in the ISIN field, so the author's number is turned into
	// text to compare: 57 matches "57".
	const FString Autor = FString::FromInt(Mensaje.IdUsuario);
	for (FFilaAlarma& Linea : Filas)
	{
		if (Linea.Alarma.Tipo == 8 && MismoTexto(Linea.Alarma.ISIN, Autor) && Linea.Fila)
		{
			Linea.Fila->SumaAviso();
		}
	}
}

void UUserWidAlarma::AvisaVentaNueva(FDatosGrafico Cotizacion)
{
	// The market is not compared: a value's trades count on each of its markets.
	for (FFilaAlarma& Linea : Filas)
	{
		if (Linea.Alarma.Tipo == 5 && MismoTexto(Linea.Alarma.ISIN, Cotizacion.ISIN) && Linea.Fila)
		{
			Linea.Fila->SumaAviso();
		}
	}
}

// Clave is compared with the ISIN field, so for kind 8 it has to be the user's id as text.
void UUserWidAlarma::AlarmaVista(FString Clave, int32 Tipo)
{
	for (FFilaAlarma& Linea : Filas)
	{
		if (Linea.Alarma.Tipo == Tipo && MismoTexto(Linea.Alarma.ISIN, Clave) && Linea.Fila)
		{
			Linea.Fila->AlarmaVista();
		}
	}
}

// The three options share ModOpcion and differ in the toggle's widget name, the field and the
// Estado word sent. The names are literals, which matters because the pending request keeps the
// bare pointer to the toggle's name.
void UUserWidAlarma::ModAviso(int32 Indice) { ModOpcion(Indice, TEXT("WidUserToogleAviso"), &FDatosAlarma::Aviso, TEXT("AlarModAviso")); }

void UUserWidAlarma::ModEmail(int32 Indice) { ModOpcion(Indice, TEXT("WidUserToogleEmail"), &FDatosAlarma::Email, TEXT("AlarModEmail")); }

void UUserWidAlarma::ModTop(int32 Indice) { ModOpcion(Indice, TEXT("WidUserToogleTop"), &FDatosAlarma::Top, TEXT("AlarModTop")); }

// Changes one option without waiting for the server. The old value travels with the request so
// that RespuestaOpcion can put it back.
void UUserWidAlarma::ModOpcion(int32 Indice, const TCHAR* Toggle, int32 FDatosAlarma::*Campo, const TCHAR* Estado)
{
	UZendavoGameInstance* J = Juego();
	if (!Filas.IsValidIndex(Indice) || J == nullptr)
	{
		return;
	}
	FFilaAlarma& Linea = Filas[Indice];
	// Pressed before the toggle flips: an image still shown means the option is off and goes on.
	const UWidget* Imagen = ShellUtil::Hijo(Linea.Fila ? ShellUtil::Hijo<UUserWidget>(Linea.Fila.Get(), Toggle) : nullptr, TEXT("Image"));
	const int32 Nuevo =
	    Imagen && Imagen->GetVisibility() != ESlateVisibility::Hidden && Imagen->GetVisibility() != ESlateVisibility::Collapsed ? 1 : 0;
	// Read before the overwrite, as this is the value a failed request returns to.
	const int32 Anterior = Linea.Alarma.*Campo;
	Linea.Alarma.*Campo = Nuevo;
	if (Linea.Fila)
	{
		Linea.Fila->Alarma.*Campo = Nuevo;
	}
	// The reply looks the alarm up by id, because a reload may have changed its position in the
	// meantime.
	const int32 Id = Linea.Alarma.IdAlarma;
	const FString Ruta = FString(TEXT("/CotizacionComprar?Tipo=Unreal&Estado=")) + Estado + TEXT("&Uk=") +
	                     FGenericPlatformHttp::UrlEncode(J->IkUser) + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser) +
	                     TEXT("&IdAlar=") + FString::FromInt(Id) + TEXT("&Valor=") + FString::FromInt(Nuevo);
	FHttpModule& Modulo = Http ? *Http : (J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	Peticion->OnProcessRequestComplete().BindWeakLambda(this,
	    [this, Id, Campo, Anterior, Toggle](FHttpRequestPtr, FHttpResponsePtr R, bool bConectado)
	    { RespuestaOpcion(R, bConectado, Id, Campo, Anterior, Toggle); });
	UZendavoGameInstance::PreparaPeticion(*Peticion, J->UrlServidor + Ruta);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->ProcessRequest();
	J->ActualizaAlarma(Linea.Alarma);
}

void UUserWidAlarma::RespuestaOpcion(
    FHttpResponsePtr Respuesta, bool bConectado, int32 IdAlarma, int32 FDatosAlarma::*Campo, int32 Anterior, const TCHAR* Toggle)
{
	const bool bSinRespuesta = !bConectado || !Respuesta;
	// A 200 needs no work, since the new value is already in place everywhere.
	if (!bSinRespuesta && Respuesta->GetResponseCode() == 200)
	{
		return;
	}
	// Not taken by the server: the line, the game instance's copy and the toggle go back.
	UZendavoGameInstance* J = Juego();
	for (FFilaAlarma& Linea : Filas)
	{
		if (Linea.Alarma.IdAlarma != IdAlarma)
		{
			continue;
		}
		Linea.Alarma.*Campo = Anterior;
		if (UUserWidAlarmaRow* Fila = Linea.Fila.Get())
		{
			Fila->Alarma.*Campo = Anterior;
			// The toggle has flipped by itself on the press, so it must be told its former state
			// explicitly.
			PonEstado(ShellUtil::Hijo<UUserWidget>(Fila, Toggle), Anterior != 0);
		}
		if (J)
		{
			J->ActualizaAlarma(Linea.Alarma);
		}
	}
	if (J && Filas.IsEmpty())
	{
		// Reloading: the game instance's copy still goes back.
		for (FDatosAlarma& A : J->Alarmas)
		{
			if (A.IdAlarma == IdAlarma)
			{
				A.*Campo = Anterior;
			}
		}
	}
	// The notice is for a missing reply only; a reply with another status just undoes the change.
	if (bSinRespuesta && J)
	{
		J->MuestraAviso(0, JuegoComun::TituloErrorServidor, JuegoComun::MensajeErrorEnvio, FString());
	}
}

void UUserWidAlarma::BorrarAlarma(int32 Indice)
{
	if (!Filas.IsValidIndex(Indice))
	{
		return;
	}
	if (UUserWidDialogoBorrarModi* Dialogo = CreaDeRuta<UUserWidDialogoBorrarModi>(DuenoDialogo(this), RutaDialogoBorrar))
	{
		const FFilaAlarma& Linea = Filas[Indice];
		// The dialog receives the alarm's id instead of Indice, so it does not depend on the row's
		// position while open.
		Dialogo->AbrirBorrarAlarma(Linea.Alarma.IdAlarma, Linea.Alarma.Grafico.NombreLargo);
		Dialogo->AddToViewport(0);
	}
}

void UUserWidAlarma::ModificarAlarma(int32 Indice)
{
	const UZendavoGameInstance* J = Juego();
	// Checked before the dialog is created, because the HUD is what displays it.
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	if (!Filas.IsValidIndex(Indice) || Hud == nullptr)
	{
		return;
	}
	if (UUserWidDialogoAlarma* Dialogo = CreaDeRuta<UUserWidDialogoAlarma>(DuenoDialogo(this), RutaDialogoAlarma))
	{
		const FFilaAlarma& Linea = Filas[Indice];
		Dialogo->AbrirModificar(Linea.Alarma.Grafico, Linea.Alarma);
		Hud->MuestraEnCaja(Dialogo);
	}
}

void UUserWidAlarma::VerBotonesValor(int32 Indice, int32 Mostrar)
{
	if (Ventana && Filas.IsValidIndex(Indice))
	{
		// The pointer leads into Filas and is good only until that array next changes.
		Ventana->VerBotonesValor(Mostrar, &Filas[Indice].Alarma.Grafico);
	}
}

// Fills Out and returns the same reference, so a caller can use the result in an expression. Class
// defaults supply the colours when there is no game instance.
FColor& UUserWidAlarma::ColorCambio(FColor& Out, float A, float B) const
{
	const UZendavoGameInstance* J = Juego();
	const UZendavoGameInstance& Colores = J ? *J : *GetDefault<UZendavoGameInstance>();
	Out = Colores.ColorCambio(A, B, Oscuro == 1 ? 1 : 0);
	return Out;
}

// Can be called without a window, in which case the fixed colour is returned whatever A and B are.
FColor UUserWidAlarma::CambioDe(const UUserWidAlarma* Ventana, float A, float B)
{
	FColor Color(0xff1b62b8u);
	return Ventana ? Ventana->ColorCambio(Color, A, B) : Color;
}

void UUserWidAlarma::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidAlarma::ButDark()
{
	Oscuro = Oscuro == 1 ? 0 : 1;
	AplicaTema();
}

void UUserWidAlarma::AplicaTema()
{
	const bool bOscuro = Oscuro == 1;
	// The caption names the theme the button switches to.
	ShellUtil::PonTexto(this, TEXT("TextDark"), bOscuro ? TEXT("Light") : TEXT("Dark"));
	ShellUtil::PonColorFondo(this, TEXT("Border3d"), bOscuro ? FColor(0xff000000u) : FColor(0xffffffffu));
	for (int32 I = Filas.Num() - 1; I >= 0; --I)
	{
		if (UUserWidAlarmaRow* Fila = Filas[I].Fila.Get())
		{
			Fila->AplicaTema(Oscuro);
		}
	}
}

void UUserWidAlarma::ButLarge()
{
	Grande = Grande != 0 ? 0 : 1;
	AplicaTamano();
}

// Has the rows set their text size first, then runs the layout again with the stored measures.
void UUserWidAlarma::AplicaTamano()
{
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), Grande == 1 ? TEXT("Small") : TEXT("Large"));
	for (int32 I = Filas.Num() - 1; I >= 0; --I)
	{
		if (UUserWidAlarmaRow* Fila = Filas[I].Fila.Get())
		{
			Fila->AplicaTamano();
		}
	}
	AjustaTamano(static_cast<float>(Ancho), static_cast<float>(Alto), 1);
}

// Takes the outer size, keeps it less a margin and hands the same Ancho to the grid, the rows and
// the box. The third argument is ignored.
void UUserWidAlarma::AjustaTamano(float AnchoNuevo, float AltoNuevo, int32)
{
	const int32 W = FMath::RoundToInt(AnchoNuevo);
	const int32 H = FMath::RoundToInt(AltoNuevo);
	// Called again with the width in use, nothing moves.
	if (W != Ancho)
	{
		Alto = H;
		// A width of 410 is stored as 400. RehacerLista and AplicaTamano pass that 400 back, which
		// equals Ancho and is left alone; without the test each call would take off another 10. A
		// new height is accepted only along with a width that differs from Ancho.
		Ancho = W - 10;
	}
	const float Relleno = UUserWidCartera::Relleno(this, static_cast<float>(Ancho));
	UUserWidCartera::RellenaColumnas(ShellUtil::Hijo<UGridPanel>(this, TEXT("GridPanel")), {3, 4, 5}, Relleno);
	for (int32 I = Filas.Num() - 1; I >= 0; --I)
	{
		if (UUserWidAlarmaRow* Fila = Filas[I].Fila.Get())
		{
			Fila->AjustaTamano(Ancho);
		}
	}
	// Never sized yet: the box keeps the layout's size.
	if (Ancho >= 0)
	{
		if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxTicks")))
		{
			Caja->SetHeightOverride(static_cast<float>(Alto));
			Caja->SetWidthOverride(static_cast<float>(Ancho));
		}
	}
}
