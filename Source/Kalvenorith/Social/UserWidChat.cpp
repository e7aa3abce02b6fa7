/*
 * Runs the forum panel of one value, named by ISIN and Plaza: its tabs, its message list and two
 * entry boxes that post messages. NativeOnInitialized binds the buttons and takes over a waiting
 * 3D chart, NativeConstruct finishes the set-up once, and NativeTick does delayed work from flags
 * and frame counters. The list is a child widget that Lista creates when the first page is asked
 * for; until then a tab only changes colour. Requests made here leave through Envia, while the
 * list is given paths and fetches its own pages.
 */
#include "Social/UserWidChat.h"

#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Http/Interfaces/IHttpResponse.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "Social/UserWidChatMensajes.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidChat)
{
	KPROP(ChatMensajes);
	KPROP(GrafCanvas);
	KPROP(Valor);
	KPROP(ISIN);
	KPROP(Plaza);
	KFUNC(OnButMensajes);
	KFUNC(OnButNoticias);
	KFUNC(OnButMejores);
	KFUNC(OnButGraficos);
	KFUNC(OnButFotos);
	KFUNC(ButGuardo);
	KFUNC(OnClickMasMensajes);
	KFUNC(ButEnviarChat);
	KFUNC(ButEnviarChat1);
	KFUNC(ButCerrar);
	KFUNC(ButOcultar);
	KFUNC(OnButChat0);
	KFUNC(OnButChat1);
	KFUNC(OnButChat2);
	KFUNC(OnButChat3);
	KFUNC(OnButChat4);
	KFUNC(OnButChat5);
	KFUNC(OnButChat6);
	KFUNC(OnButChat7);
	KFUNC(OnButChat8);
	KFUNC(OnButChat9);
	KFUNC(ButLista);
	KFUNC(ButFoto);
	KFUNC(ButDark);
	KFUNC(ButLArge);
}

namespace
{
	constexpr const TCHAR* ClaseLista = TEXT("/Game/Geometry/Meshes/WidChatMensajes.WidChatMensajes_C");
	const FLinearColor PestanaNormal(0.027f, 0.34f, 0.57f, 1.0f);
	const FLinearColor PestanaElegida(0.25f, 0.28f, 0.54f, 1.0f);
	const TCHAR* const Pestanas[] = {
	    TEXT("ButNoticias"), TEXT("ButMejores"), TEXT("ButGraficos"), TEXT("ButGuardo"), TEXT("ButFotos"), TEXT("ButMensajes")};
	// Cajas, Botones and Estados run in parallel: index 0 is the first entry box with its send
	// button and status text, index 1 the second. CuentaAtras uses the same index, so the order
	// must stay equal in all of them.
	const TCHAR* const Cajas[] = {TEXT("TextEnviarChat"), TEXT("TextEnviarChat1")};
	const TCHAR* const Botones[] = {TEXT("ButEnviarChat"), TEXT("ButEnviarChat1")};
	const TCHAR* const Estados[] = {TEXT("TextEnviandoMensaje"), TEXT("TextEnviandoMensaje1")};

	void Tinta(UUserWidget* Panel, const TCHAR* Nombre, const FLinearColor& Color)
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(Panel, Nombre))
		{
			// The style is copied, altered and set again, so the hovered and pressed looks of the
			// layout survive.
			FButtonStyle Estilo = Boton->GetStyle();
			Estilo.Normal.TintColor = FSlateColor(Color);
			Boton->SetStyle(Estilo);
		}
	}

	// Bound without the hand cursor: the 3D window's own buttons keep the layout's.
	void EnlazaSinMano(UUserWidget* Panel, const TCHAR* Nombre, const TCHAR* Funcion)
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(Panel, Nombre))
		{
			FOnButtonClickedEvent::FDelegate Enlace;
			Enlace.BindUFunction(Panel, FName(Funcion));
			Boton->OnClicked.AddUnique(Enlace);
		}
	}

}

void UUserWidChat::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// Each row holds the child's name, then the handler's. The two photo buttons share ButFoto.
	const TCHAR* const ConMano[][2] = {{TEXT("ButChat0"), TEXT("OnButChat0")}, {TEXT("ButLista"), TEXT("ButLista")},
	    {TEXT("ButGuardo"), TEXT("ButGuardo")}, {TEXT("ButEnviarChat"), TEXT("ButEnviarChat")},
	    {TEXT("ButEnviarChat1"), TEXT("ButEnviarChat1")}, {TEXT("ButNoticias"), TEXT("OnButNoticias")},
	    {TEXT("ButMejores"), TEXT("OnButMejores")}, {TEXT("ButGraficos"), TEXT("OnButGraficos")}, {TEXT("ButFotos"), TEXT("OnButFotos")},
	    {TEXT("ButMensajes"), TEXT("OnButMensajes")}, {TEXT("ButSacoFoto"), TEXT("ButFoto")}, {TEXT("ButSacoFoto1"), TEXT("ButFoto")}};
	for (const auto& B : ConMano)
	{
		ShellUtil::EnlazaBoton(this, B[0], this, B[1]);
	}
	for (const TCHAR* Nombre : {TEXT("ButCerrar"), TEXT("ButOcultar"), TEXT("ButDark"), TEXT("ButLArge")})
	{
		EnlazaSinMano(this, Nombre, Nombre);
	}
	for (int32 N = 1; N <= 9; ++N)
	{
		// The room buttons are widgets of their own, so the click is bound to the ButChat inside
		// each, with the handler on this panel: the one in BotonChatSelec3 calls OnButChat3.
		const UUserWidget* Boton = ShellUtil::Hijo<UUserWidget>(this, *FString::Printf(TEXT("BotonChatSelec%d"), N));
		ShellUtil::EnlazaBoton(Boton, TEXT("ButChat"), this, *FString::Printf(TEXT("OnButChat%d"), N));
	}
	ShellUtil::Visibilidad(this, TEXT("ButLista"), ESlateVisibility::Visible);

	// A 3D chart that is building its forum window hands itself over.
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AGraficoStockActor* Actor = J ? J->ActorForoPendiente.Get() : nullptr)
	{
		ActorGrafico = Actor;
		// Cleared at once, so that the next panel to be initialized does not take the same chart.
		J->ActorForoPendiente.Reset();
		Dark = 1;
		TamanoTexto = 0;
		Ancho = 490;
		Alto = 400;
		const FString Nombre = Actor->Dibujado().NombreLargo;
		ShellUtil::PonTexto(this, TEXT("TextNombre"), Nombre);
		HintEntrada(Nombre);
		// The chart asks for its value's messages once it has given the panel its value.
	}
}

void UUserWidChat::NativeConstruct()
{
	Super::NativeConstruct();
	// A widget is constructed again when it returns to the screen; the flag keeps that from
	// resetting the theme, text size and box heights.
	if (Construido == 1)
	{
		return;
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const bool bMovil = J && J->Mobile;
	// In any other mode ScrollChat is not looked up here and SizeBoxChat keeps the height of the
	// layout.
	if (ModoHome == 0)
	{
		ScrollChat = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajesChat"));
		if (ScrollChat && bMovil)
		{
			ScrollChat->SetScrollBarVisibility(ESlateVisibility::Collapsed);
		}
		if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxChat")))
		{
			Caja->SetMinDesiredHeight(200);
			Caja->SetHeightOverride(300);
		}
	}
	if (UScrollBox* Salas = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes")); Salas && bMovil)
	{
		Salas->SetScrollBarVisibility(ESlateVisibility::Collapsed);
	}
	// A panel inside a chart window got its theme and text size in NativeOnInitialized; setting
	// them here as well would turn its Dark back to 0.
	if (!ActorGrafico.IsValid())
	{
		TamanoTexto = 0;
		Dark = 0;
	}
	Construido = 1;
}

void UUserWidChat::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	// A pending refresh takes the whole tick: the early return leaves the list's tick and the
	// countdowns to a later one.
	if (RefrescoPendiente == 1)
	{
		RefrescoPendiente = 0;
		OnButMensajes();
		return;
	}
	if (ChatMensajes)
	{
		ChatMensajes->TickMensajes();
	}
	if (ColorSalaPendiente)
	{
		// Cleared before the call, so that a request raised during ColoreaCambios would last until
		// the next tick and keep the frames coming.
		ColorSalaPendiente = false;
		ColoreaCambios();
	}
	bool bCuenta = false;
	for (int32 Caja = 0; Caja < 2; ++Caja)
	{
		if (CuentaAtras[Caja] == 0)
		{
			continue;
		}
		// Zero means no countdown, and the box comes back when the count reaches 1: from 3, the
		// first tick leaves 2, the second leaves 1 and restores the box.
		if (--CuentaAtras[Caja] <= 1)
		{
			RestauraCaja(Caja);
			CuentaAtras[Caja] = 0;
		}
		bCuenta = bCuenta || CuentaAtras[Caja] != 0;
	}
	// The countdown counts frames: they must keep coming while it runs.
	bTicksEveryFrame = bCuenta || ColorSalaPendiente || (ChatMensajes && ChatMensajes->bDesvaneciendo);
}

// Returns the message list, creating it on first use. The result is null when the layout has no
// VerticalBoxChat or the class does not load; nothing is stored then, so the next call tries again
// and callers must check.
UUserWidChatMensajes* UUserWidChat::Lista()
{
	if (ChatMensajes)
	{
		return ChatMensajes.Get();
	}
	UVerticalBox* Caja = ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalBoxChat"));
	UClass* Clase = LoadClass<UUserWidget>(nullptr, ClaseLista);
	UUserWidChatMensajes* Nueva = Caja && Clase ? Cast<UUserWidChatMensajes>(CreateWidget<UUserWidget>(this, Clase)) : nullptr;
	if (Nueva == nullptr)
	{
		return nullptr;
	}
	Caja->SetVisibility(ESlateVisibility::Visible);
	// The host, its scroll box and the size are given before AddChild, so they are in place when
	// the list is constructed.
	Nueva->Anfitrion = this;
	Nueva->ScrollAnfitrion = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajesChat"));
	Nueva->AjustaTamano(Ancho, Alto, 0);
	Caja->AddChild(Nueva);
	if (UVerticalBoxSlot* Ranura = Cast<UVerticalBoxSlot>(Nueva->Slot))
	{
		Ranura->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	}
	Nueva->Dark = Dark;
	Nueva->TamanoTexto = TamanoTexto;
	ChatMensajes = Nueva;
	return Nueva;
}

void UUserWidChat::Envia(FString Ruta, TFunction<void(FHttpResponsePtr, bool)> AlTerminar)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const TSharedRef<IHttpRequest> Peticion = FHttpModule::Get().CreateRequest();
	if (AlTerminar)
	{
		// The weak binding drops the reply if the panel is gone by then; the handlers passed in
		// capture this and depend on it.
		Peticion->OnProcessRequestComplete().BindWeakLambda(
		    this, [AlTerminar](FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado) { AlTerminar(Respuesta, bConectado); });
	}
	FTextoForo::Envia(Peticion, J ? J->UrlServidor : FString(), Ruta);
}

// Tipo picks the route: 0 opens the value's first page through the list, 2 sends the first entry
// box, 20 asks for the rooms, and other kinds are sent without a reply handler. Ruta counts only
// for 20 and those other kinds.
void UUserWidChat::EnviarPeticion(FString Ruta, int32 Tipo)
{
	switch (Tipo)
	{
	case 0:
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		TipoLista = 0;
		UUserWidChatMensajes* L = Lista();
		if (L == nullptr)
		{
			return;
		}
		// Handed over at every opening, because the list is kept when the panel changes to another
		// value.
		L->ISIN = ISIN;
		L->Plaza = Plaza;
		ShellUtil::Visibilidad(this, ModoHome == 1 ? TEXT("VerticalBoxChat") : TEXT("ScrollMensajesChat"), ESlateVisibility::Visible);
		ShellUtil::Visibilidad(this, TEXT("BorderEnviar"), ESlateVisibility::Visible);
		ShellUtil::Visibilidad(this, TEXT("VerticalBoxMensaje"), ESlateVisibility::Visible);
		ShellUtil::Visibilidad(this, TEXT("VerticalBoxLista"), ESlateVisibility::Collapsed);
		// The caller's path is not used: the first page is always the panel's value.
		L->EnviarPeticion(RutaPestana(0, J ? J->Personaje.IdUser : 0), 0);
		return;
	}
	case 2: EnviaCaja(0); return;
	case 20:
		TipoLista = 20;
		Envia(Ruta, [this](FHttpResponsePtr Respuesta, bool bConectado) { RespuestaListaSalas(Respuesta, bConectado); });
		return;
	default:
		// The delete's reply and the panel's own pages are dropped whatever they hold.
		Envia(Ruta, nullptr);
		return;
	}
}

// Builds the path of a tab's first page. Kind 150 identifies the user by Uk and ik from the game
// instance, ignoring Usuario and leaving out Plaza; the other kinds name the value by ISIN and
// Plaza and end in Usuario, so kind 23 for user 7 starts with Tipo=23 and ends with IdUser=7. ISIN
// and Plaza are encoded first, so a special character in them cannot break the query.
FString UUserWidChat::RutaPestana(int32 Tipo, int32 Usuario) const
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const FString ValorISIN = FTextoForo::CodificaParametro(ISIN);
	const FString ValorPlaza = FTextoForo::CodificaParametro(Plaza);
	if (Tipo == 150)
	{
		return TEXT("/ForoUnreal?Tipo=150&IdMen=0&ISIN=") + ValorISIN + TEXT("&Uk=") + (J ? J->IkUser : FString()) + TEXT("&ik=") +
		       FString::FromInt(J ? J->Personaje.IdUser : 0);
	}
	return FString::Printf(TEXT("/ForoUnreal?Tipo=%d&ISIN="), Tipo) + ValorISIN + TEXT("&Plaza=") + ValorPlaza + TEXT("&IdMen=0&IdUser=") +
	       FString::FromInt(Usuario);
}

void UUserWidChat::ReiniciaPestanas()
{
	for (const TCHAR* Nombre : Pestanas)
	{
		Tinta(this, Nombre, PestanaNormal);
	}
}

void UUserWidChat::Pestana(const TCHAR* Boton, int32 Tipo, const FString& Ruta)
{
	ReiniciaPestanas();
	Tinta(this, Boton, PestanaElegida);
	if (ChatMensajes == nullptr)
	{
		return;
	}
	// Emptied before the request, so the previous tab's rows do not stand under the new one while
	// the reply is on its way.
	ChatMensajes->BorrarMensajes();
	TipoLista = Tipo;
	ChatMensajes->EnviarPeticion(Ruta, Tipo);
}

void UUserWidChat::OnButMensajes() { Pestana(TEXT("ButMensajes"), 0, RutaPestana(0, IdUser)); }

void UUserWidChat::OnButNoticias() { Pestana(TEXT("ButNoticias"), 224, RutaPestana(224, IdUser)); }

void UUserWidChat::OnButMejores() { Pestana(TEXT("ButMejores"), 23, RutaPestana(23, IdUser)); }

void UUserWidChat::OnButGraficos() { Pestana(TEXT("ButGraficos"), 226, RutaPestana(226, IdUser)); }

void UUserWidChat::OnButFotos() { Pestana(TEXT("ButFotos"), 228, RutaPestana(228, IdUser)); }

void UUserWidChat::ButGuardo() { Pestana(TEXT("ButGuardo"), 150, RutaPestana(150, IdUser)); }

// Ignored while a page is loading, so that a second press does not ask for the same page again,
// and while the list is empty, when there is no oldest message to go back from.
void UUserWidChat::OnClickMasMensajes()
{
	// The list keeps the oldest message shown and asks for the page before it.
	if (ChatMensajes && ChatMensajes->Cargando == 0 && !ChatMensajes->Filas.IsEmpty())
	{
		ChatMensajes->OnClickMasMensajes();
	}
}

void UUserWidChat::HintEntrada(const FString& Nombre)
{
	for (const TCHAR* Caja : Cajas)
	{
		if (UEditableTextBase* Texto = ShellUtil::Hijo<UEditableTextBase>(this, Caja))
		{
			Texto->SetHintText(FText::FromString(TEXT("Escriba en ") + Nombre));
		}
	}
}

void UUserWidChat::AbrirChatValor(FString ValorISIN, FString ValorPlaza, FString Nombre)
{
	TipoLista = 0;
	if (ChatMensajes)
	{
		ChatMensajes->BorrarMensajes();
	}
	ISIN = std::move(ValorISIN);
	Plaza = std::move(ValorPlaza);
	// A fresh record clears what the previous value left in the other fields. ISIN and Plaza are
	// then read from the members, since the arguments have been moved from.
	Valor = FDatosGrafico();
	Valor.ISIN = ISIN;
	Valor.Plaza = Plaza;
	Valor.NombreLargo = Nombre;
	HintEntrada(Nombre);
	EnviarPeticion(FString(), 0);
}

void UUserWidChat::PonerTextoEntrada(FString Nombre)
{
	Bloqueado = 1;
	ShellUtil::Visibilidad(this, TEXT("BoxSelecValor"), ESlateVisibility::Collapsed);
	HintEntrada(Nombre);
}

void UUserWidChat::BorrarGuardado(int32 IdMen)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Kind 31 has no case of its own in EnviarPeticion, so its reply is dropped and the row below
	// goes at once, without waiting for the server.
	EnviarPeticion(FString::Printf(TEXT("/ForoUnreal?Tipo=GuardoForoBorrar&IdMen=%d&Uk="), IdMen) + (J ? J->IkUser : FString()) +
	                   TEXT("&ik=") + FString::FromInt(J ? J->Personaje.IdUser : 0),
	    31);
	if (ChatMensajes)
	{
		ChatMensajes->QuitarMensaje(IdMen);
	}
}

void UUserWidChat::ButEnviarChat() { EnviaCaja(0); }

void UUserWidChat::ButEnviarChat1() { EnviaCaja(1); }

void UUserWidChat::EnviaCaja(int32 Caja)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	// Without a login the press goes to the HUD's ButLogin, and the typed text stays in its box.
	if (J->Logeado == 0)
	{
		if (AHUDZendavo* Hud = J->HUD.Get())
		{
			Hud->ButLogin();
		}
		return;
	}
	UEditableTextBase* Entrada = ShellUtil::Hijo<UEditableTextBase>(this, Cajas[Caja]);
	// A missing box reads as empty text, and empty text sends nothing.
	const FString Texto = FTextoForo::CodificaMensaje(Entrada ? Entrada->GetText().ToString() : FString());
	if (Texto.IsEmpty())
	{
		return;
	}
	// Box and button stay hidden until RestauraCaja, so the same text cannot be sent again while
	// the request is under way.
	ShellUtil::Visibilidad(this, Cajas[Caja], ESlateVisibility::Hidden);
	ShellUtil::Visibilidad(this, Botones[Caja], ESlateVisibility::Hidden);
	ShellUtil::Visibilidad(this, Estados[Caja], ESlateVisibility::Visible);
	ShellUtil::PonTexto(this, Estados[Caja], TEXT("Enviando Mensaje"));
	// Stops the countdown of an earlier message, which could otherwise bring the box back before
	// this reply arrives.
	CuentaAtras[Caja] = 0;
	Envia(TEXT("/MensajeNuevo?Tipo=Unreal&ISIN=") + FTextoForo::CodificaParametro(ISIN) + TEXT("&Plaza=") +
	          FTextoForo::CodificaParametro(Plaza) + TEXT("&Men=") + Texto + TEXT("&Uk=") + J->IkUser + TEXT("&ik=") +
	          FString::FromInt(J->Personaje.IdUser),
	    [this, Caja](FHttpResponsePtr Respuesta, bool bConectado) { RespuestaMensaje(Caja, Respuesta, bConectado); });
}

void UUserWidChat::RespuestaMensaje(int32 Caja, FHttpResponsePtr Respuesta, bool bConectado)
{
	const bool bRespuesta = bConectado && Respuesta.IsValid();
	if (!bRespuesta)
	{
		FTextoForo::AvisoSinRespuesta(this);
	}
	// Success takes a connection, code 200 and a body of exactly "1"; any other body counts as a
	// refusal.
	const bool bBien = bRespuesta && Respuesta->GetResponseCode() == 200 && Respuesta->GetContentAsString() == TEXT("1");
	// Only the box that sent shows its result; without a reply it is a refusal, the text kept.
	ShellUtil::PonTexto(this, Estados[Caja], bBien ? EnviadoBien : EnviadoMal);
	CuentaAtras[Caja] = TicksRestaura;
	// NativeTick works this flag out anew at each run, so it is raised here to give the new
	// countdown its frames.
	bTicksEveryFrame = true;
}

void UUserWidChat::RestauraCaja(int32 Caja)
{
	// The status text itself tells the outcome, so it must be read before it is emptied below. The
	// entry is cleared unless the status reads EnviadoMal, which lets the user send a refused
	// message again.
	const UTextBlock* Estado = ShellUtil::Hijo<UTextBlock>(this, Estados[Caja]);
	if (!Estado || Estado->GetText().ToString() != EnviadoMal)
	{
		ShellUtil::PonTexto(this, Cajas[Caja], FString());
	}
	ShellUtil::PonTexto(this, Estados[Caja], FString());
	ShellUtil::Visibilidad(this, Estados[Caja], ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, Cajas[Caja], ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, Botones[Caja], ESlateVisibility::Visible);
}

void UUserWidChat::ButCerrar()
{
	if (AGraficoStockActor* Actor = ActorGrafico.Get())
	{
		Actor->CierraVentana(1);
	}
}

void UUserWidChat::ButOcultar()
{
	if (AGraficoStockActor* Actor = ActorGrafico.Get())
	{
		Actor->ISIN = TEXT("Lista");
		Actor->VentanaForos(0);
	}
}

void UUserWidChat::ButFoto()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		// Left with the HUD before the capture is requested, because the screenshot is taken later
		// and not within this call.
		Hud->ValorFoto = Valor;
	}
	FScreenshotRequest::RequestScreenshot(true, false);
}

void UUserWidChat::ButDark() { Llamadas.Add(TEXT("ButDark")); }

void UUserWidChat::ButLArge() { Llamadas.Add(TEXT("ButLArge")); }

void UUserWidChat::AplicaTema() { Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Dark)); }

void UUserWidChat::AplicaTamano() { Llamadas.Add(FString::Printf(TEXT("AplicaTamano %d"), TamanoTexto)); }

void UUserWidChat::PonTextoHijo(const TCHAR* Nombre, const FString& Texto)
{
	ShellUtil::PonTexto(this, Nombre, Texto);
	Llamadas.Add(FString(Nombre) + TEXT(" ") + Texto);
}

void UUserWidChat::AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca)
{
	TamanoAjustado = FVector2D(NuevoAncho, NuevoAlto);
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(NuevoAncho), double(NuevoAlto), Marca));
	// The message list and the chat area follow the size; the rest of the looks come later.
	if (FMath::RoundToInt(NuevoAncho) - 10 == Ancho && FMath::RoundToInt(NuevoAlto) == Alto)
	{
		// Ancho is kept 10 below the given width. A chart window starts with 490 by 400, so a
		// first call with 500 and 400 ends here and lays nothing out again.
		return;
	}
	Ancho = FMath::RoundToInt(NuevoAncho) - 10;
	Alto = FMath::RoundToInt(NuevoAlto);
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// A missing or non-positive scale counts as 1, which keeps the division below from dividing by
	// zero. At scale 2, an Ancho of 490 gives a box 245 wide.
	const float Escala = J && J->EscalaActual > 0.0f ? J->EscalaActual : 1.0f;
	if (ChatMensajes)
	{
		ChatMensajes->AjustaTamano(FMath::RoundToInt(NuevoAncho), Alto, 0);
	}
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxChat")))
	{
		Caja->SetHeightOverride(float(Alto));
		Caja->SetWidthOverride(float(Ancho) / Escala);
	}
}

void UUserWidChat::OcultaCajaChat() { Llamadas.Add(TEXT("OcultaCajaChat")); }
