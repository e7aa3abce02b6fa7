/*
 * Turns clicks on one message row into forum requests, clipboard copies, browser launches, or
 * calls to the HUD and the widget that hosts the list. IniciaBotones ties the row's named children
 * to the handlers and fetches the star pictures the rating panel uses. Most handlers read Mensaje,
 * and those that depend on the kind of list also check TipoLista and cast Prin to the host class
 * they need. Requests pass through EnviarPeticion, whose kind number picks the method that
 * receives the reply. Mensaje, TipoLista, Prin and Lista therefore have to be filled before the
 * user can act on the row.
 */
#include "Social/UserWidMenChat.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Platform/PlatformApplicationMisc.h"
#include "Http/Interfaces/IHttpResponse.h"
#include "Render2D/Texture2D.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/OpenUrlIOS.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidReporte.h"
#include "Social/UserWidUser.h"
#include "UMG/UMG.h"

// Handlers are bound by their text name in IniciaBotones, so renaming one means changing it here
// and in the tables there together.
IMPLEMENT_KALV_CLASS(UUserWidMenChat)
{
	KPROP(Prin);
	KPROP(Mensaje);
	KPROP(TexturaEstrellaBu);
	KPROP(TexturaEstrellaVa);
	KFUNC(ButResponder);
	KFUNC(ButCerrarRespuesta);
	KFUNC(ButEnviarChat);
	KFUNC(ButCopiar);
	KFUNC(ButGuardar);
	KFUNC(ButBlock);
	KFUNC(ButNombre);
	KFUNC(ButUserRespuesta);
	KFUNC(ButVerTodas);
	KFUNC(ButtonTicker);
	KFUNC(ButtonVer);
	KFUNC(ButtonVerWeb);
	KFUNC(ButVerLink);
	KFUNC(ButtonBorrar);
	KFUNC(ButtonCopiar);
	KFUNC(ButtonDefecto);
	KFUNC(ButImagen);
	KFUNC(BorderDown);
	KFUNC(BorderUp);
	KFUNC(MouseDownImage);
	KFUNC(MouseUpImage);
	KFUNC(ButValorar);
	KFUNC(OnButton1Valorar);
	KFUNC(OnButton2Valorar);
	KFUNC(OnButton3Valorar);
	KFUNC(OnButton4Valorar);
	KFUNC(OnButton5Valorar);
	KFUNC(OnButtonValorar);
	KFUNC(OnButtonCerrarValorar);
}

namespace
{
	const FLinearColor BordeSinCopia(1.f, 1.f, 1.f, 0.f);
	const FLinearColor BordeCopia(0.2f, 0.2f, 0.2f, 0.2f);

	// Null when there is no game instance or it has no HUD at the moment; callers test the result
	// before using it.
	AHUDZendavo* HudDe(const UObject* Contexto)
	{
		UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto);
		return J ? J->HUD.Get() : nullptr;
	}

	void Abre(const FString& Direccion) { UOpenUrlIOS::LaunchURLForIos(Direccion); }
}

void UUserWidMenChat::NativeConstruct()
{
	Super::NativeConstruct();
	Http = &FHttpModule::Get();
}

// Reads the HUD for the star pictures and the game instance for the platform, so both should exist
// when it is called. Without a HUD the two textures stay as they were and the star buttons later
// get those.
void UUserWidMenChat::IniciaBotones()
{
	// Pairs of child name and handler name. They are mostly equal, but in the second table the
	// star buttons differ: Button3Valorar calls OnButton3Valorar.
	const TCHAR* const Botones[][2] = {{TEXT("ButCopiar"), TEXT("ButCopiar")}, {TEXT("ButVerTodas"), TEXT("ButVerTodas")},
	    {TEXT("ButUserRespuesta"), TEXT("ButUserRespuesta")}, {TEXT("ButNombre"), TEXT("ButNombre")},
	    {TEXT("ButtonTicker"), TEXT("ButtonTicker")}, {TEXT("ButGuardar"), TEXT("ButGuardar")},
	    {TEXT("ButResponder"), TEXT("ButResponder")}};
	for (const auto& B : Botones)
	{
		ShellUtil::EnlazaBoton(this, B[0], this, B[1]);
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// A touch opens the picture on release, so that a scroll starting on it does not.
	if (UBorder* Imagen = ShellUtil::Hijo<UBorder>(this, TEXT("BorderImage")))
	{
		Imagen->SetCursor(EMouseCursor::Hand);
		// One of the two events is bound, not both; otherwise a single click would run
		// AccionImagen twice, on press and again on release.
		if (J && J->Mobile)
		{
			Imagen->OnMouseButtonUpEvent.BindUFunction(this, TEXT("MouseUpImage"));
		}
		else
		{
			Imagen->OnMouseButtonDownEvent.BindUFunction(this, TEXT("MouseDownImage"));
		}
	}
	if (UBorder* Rico = ShellUtil::Hijo<UBorder>(this, TEXT("BorderRich")))
	{
		Rico->SetCursor(EMouseCursor::Hand);
		// The press does nothing by itself; the copy button is toggled on release, in BorderUp.
		Rico->OnMouseButtonDownEvent.BindUFunction(this, TEXT("BorderDown"));
		Rico->OnMouseButtonUpEvent.BindUFunction(this, TEXT("BorderUp"));
	}
	const TCHAR* const Resto[][2] = {{TEXT("ButBlock"), TEXT("ButBlock")}, {TEXT("ButVerLink"), TEXT("ButVerLink")},
	    {TEXT("ButEnviarChat"), TEXT("ButEnviarChat")}, {TEXT("ButCerrarRespuesta"), TEXT("ButCerrarRespuesta")},
	    {TEXT("ButtonVer"), TEXT("ButtonVer")}, {TEXT("ButtonVerWeb"), TEXT("ButtonVerWeb")}, {TEXT("ButtonBorrar"), TEXT("ButtonBorrar")},
	    {TEXT("ButtonDefecto"), TEXT("ButtonDefecto")}, {TEXT("ButtonCopiar"), TEXT("ButtonCopiar")},
	    {TEXT("ButValorar"), TEXT("ButValorar")}, {TEXT("Button1Valorar"), TEXT("OnButton1Valorar")},
	    {TEXT("Button2Valorar"), TEXT("OnButton2Valorar")}, {TEXT("Button3Valorar"), TEXT("OnButton3Valorar")},
	    {TEXT("Button4Valorar"), TEXT("OnButton4Valorar")}, {TEXT("Button5Valorar"), TEXT("OnButton5Valorar")},
	    {TEXT("ButtonValorar"), TEXT("OnButtonValorar")}, {TEXT("ButtonCerrarValorar"), TEXT("OnButtonCerrarValorar")}};
	for (const auto& B : Resto)
	{
		ShellUtil::EnlazaBoton(this, B[0], this, B[1]);
	}
	if (const AHUDZendavo* Hud = HudDe(this))
	{
		TexturaEstrellaBu = Hud->EstrellaBu;
		TexturaEstrellaVa = Hud->EstrellaVa;
	}
}

// Kinds 2 and 30 answer to RespuestaEnvio, 0 to RespuestaVerVotos and 1 to RespuestaVotar. Another
// kind would be sent with no handler, so a new one needs its branch here.
void UUserWidMenChat::EnviarPeticion(FString Ruta, int32 Tipo)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Http is set in NativeConstruct; the fallback lets a request go out before that has run.
	FHttpModule& Modulo = Http ? *Http : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	if (Tipo == 2 || Tipo == 30)
	{
		// The weak binding drops the reply if the row has been destroyed in the meantime, which
		// happens easily when a list is refilled while a request is under way.
		Peticion->OnProcessRequestComplete().BindWeakLambda(
		    this, [this](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado) { RespuestaEnvio(P, R, bConectado); });
	}
	else if (Tipo == 0 || Tipo == 1)
	{
		Peticion->OnProcessRequestComplete().BindWeakLambda(this, [this, Tipo](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
		    { Tipo == 0 ? RespuestaVerVotos(P, R, bConectado) : RespuestaVotar(P, R, bConectado); });
	}
	FTextoForo::Envia(Peticion, J ? J->UrlServidor : FString(), Ruta);
}

void UUserWidMenChat::RespuestaEnvio(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	// Validity is tested before the status code is read, since a failed request may carry no
	// response object. A reply with a code other than 200 changes nothing in the row.
	if (!bConectado || !Respuesta.IsValid())
	{
		FTextoForo::AvisoSinRespuesta(this);
		return;
	}
	if (Respuesta->GetResponseCode() == 200)
	{
		ButCerrarRespuesta();
	}
}

// The answer box and the row of controls replace each other: this shows the first and hides the
// second, and ButCerrarRespuesta does the reverse.
void UUserWidMenChat::ButResponder()
{
	ShellUtil::Visibilidad(this, TEXT("BorderResponder"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxControl"), ESlateVisibility::Collapsed);
	if (UWidget* Caja = ShellUtil::Hijo(this, TEXT("TextEnviarChat")))
	{
		// Focus goes to the text box so that the user can type without clicking it first.
		Caja->SetKeyboardFocus();
	}
}

void UUserWidMenChat::ButCerrarRespuesta()
{
	ShellUtil::Visibilidad(this, TEXT("BorderResponder"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxControl"), ESlateVisibility::Visible);
}

void UUserWidMenChat::ButEnviarChat()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	// A user who is not logged in gets the login window, and the typed text stays in the box
	// because nothing here clears it.
	if (J->Logeado == 0)
	{
		if (AHUDZendavo* Hud = J->HUD.Get())
		{
			Hud->ButLogin();
		}
		return;
	}
	const UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("TextEnviarChat"));
	const FString Texto = FTextoForo::CodificaMensaje(Caja ? Caja->GetText().ToString() : FString());
	// The test is on the encoded text, so a missing text box, which gives an empty string, and an
	// empty message both end here without a request.
	if (Texto.IsEmpty())
	{
		return;
	}
	// An answer to an answer belongs to the message the first one answers.
	const int32 Destino = Mensaje.TieneRespuesta != 0 ? Mensaje.TieneRespuesta : Mensaje.IdMensaje;
	// With IdMensaje 70 and TieneRespuesta 50 the request carries IDMen=50; with TieneRespuesta 0
	// it carries IDMen=70. Threads thus stay one level deep.
	EnviarPeticion(FString::Printf(TEXT("/MensajeNuevo?Tipo=1&IDMen=%d&ISIN="), Destino) + FTextoForo::CodificaParametro(Mensaje.ISIN) +
	                   TEXT("&Plaza=") + FTextoForo::CodificaParametro(Mensaje.Plaza) + TEXT("&Men=") + Texto + TEXT("&Uk=") + J->IkUser +
	                   TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser),
	    2);
	// The box closes without waiting for the server; a 200 reply closes it again through
	// RespuestaEnvio, which then has no visible effect.
	ButCerrarRespuesta();
}

// Undoes what BorderUp shows: the copy button goes away and the border's brush returns to zero
// alpha, so it is invisible again.
void UUserWidMenChat::CierraCopia()
{
	ShellUtil::Visibilidad(this, TEXT("ButCopiar"), ESlateVisibility::Collapsed);
	if (UBorder* Rico = ShellUtil::Hijo<UBorder>(this, TEXT("BorderRich")))
	{
		Rico->SetBrushColor(BordeSinCopia);
	}
}

void UUserWidMenChat::ButCopiar()
{
	// The message as it was written: the row shows it escaped for the rich text.
	FPlatformApplicationMisc::ClipboardCopy(*Mensaje.TextoMensaje);
	CierraCopia();
}

FEventReply UUserWidMenChat::BorderDown(FGeometry, const FPointerEvent&) { return FEventReply(false); }

// Toggles the copy button. The button's own visibility is the state, so there is no flag to keep
// in step: a first release shows it and tints the border, a second one hides both through
// CierraCopia.
FEventReply UUserWidMenChat::BorderUp(FGeometry, const FPointerEvent&)
{
	const UWidget* Copiar = ShellUtil::Hijo(this, TEXT("ButCopiar"));
	if (Copiar && Copiar->GetVisibility() == ESlateVisibility::Visible)
	{
		CierraCopia();
	}
	else
	{
		ShellUtil::Visibilidad(this, TEXT("ButCopiar"), ESlateVisibility::Visible);
		if (UBorder* Rico = ShellUtil::Hijo<UBorder>(this, TEXT("BorderRich")))
		{
			Rico->SetBrushColor(BordeCopia);
		}
	}
	// An unhandled reply lets the event continue to the parent widgets.
	return FEventReply(false);
}

void UUserWidMenChat::ButGuardar()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	EnviarPeticion(FString::Printf(TEXT("/ForoUnreal?Tipo=GuardoForoGuardo&IdMen=%d&Uk="), Mensaje.IdMensaje) + J->IkUser + TEXT("&ik=") +
	                   FString::FromInt(J->Personaje.IdUser),
	    30);
}

void UUserWidMenChat::ButBlock()
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetReportar.WidgetReportar_C"));
	// The cast gives null if the asset's class does not derive from UUserWidReporte, and the
	// method then ends without showing anything.
	UUserWidReporte* Reporte = Clase ? Cast<UUserWidReporte>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
	if (Reporte == nullptr)
	{
		return;
	}
	// The report window works on its own Mensaje, from which it takes the author's id and name and
	// the message's id. It is filled before the window is shown, so its buttons cannot act on an
	// empty message.
	Reporte->Mensaje = Mensaje;
	Reporte->AddToViewport(0);
}

void UUserWidMenChat::ButNombre()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirUsuario(-1, Mensaje.NombreUsuario, Mensaje.IdUsuario, 0);
	}
}

void UUserWidMenChat::ButUserRespuesta()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		// The answered user is looked up by name, with 0 passed as the id, whereas ButNombre
		// passes both name and id.
		Hud->AbrirUsuario(-1, Mensaje.UsuarioRespuesta, 0, 0);
	}
}

// Opens the thread in the message list of the host, not in this row. A host of another class, or
// one without a list, leaves Hilo null and nothing is requested.
void UUserWidMenChat::ButVerTodas()
{
	UUserWidChatMensajes* Hilo = nullptr;
	FString IdUser;
	if (TipoLista == 0)
	{
		if (const UUserWidChat* Chat = Cast<UUserWidChat>(Prin.Get()))
		{
			Hilo = Chat->ChatMensajes.Get();
			IdUser = FString::FromInt(Chat->IdUser);
		}
	}
	else if (TipoLista == 10)
	{
		if (const UUserWidUser* Pagina = Cast<UUserWidUser>(Prin.Get()))
		{
			Hilo = Pagina->ChatMensajes.Get();
			IdUser = TEXT("2");
		}
	}
	if (Hilo == nullptr)
	{
		return;
	}
	// The list notes this message's id, but the request names the message it answers: for message
	// 70 answering 50, IdMenHilo is 70 and the request has IdMen=50.
	Hilo->IdMenHilo = Mensaje.IdMensaje;
	Hilo->EnviarPeticion(FString::Printf(TEXT("/ForoUnreal?ISIN=Resp&Tipo=26&IdMen=%d&IdUser="), Mensaje.TieneRespuesta) + IdUser, 26);
}

void UUserWidMenChat::ButtonTicker()
{
	AHUDZendavo* Hud = HudDe(this);
	if (Hud == nullptr)
	{
		return;
	}
	FDatosGrafico Valor;
	Valor.ISIN = Mensaje.ISIN;
	Valor.Plaza = Mensaje.Plaza;
	Valor.NombreLargo = Mensaje.TickerValor;
	const UUserWidChat* Chat = Cast<UUserWidChat>(Prin.Get());
	if (Chat && Chat->ISIN.Equals(TEXT("Todos"), ESearchCase::IgnoreCase) && Hud->Modo2D && Hud->Contenido)
	{
		Hud->AbrirForo(nullptr, &Valor, -1);
		return;
	}
	Hud->AbrirGrafico(nullptr, &Valor, -1, 0);
}

// Adjunto holds the chart number as text. "1234" opens chart 1234, while "0", a negative number or
// "3000000000" opens nothing; the upper limit keeps the cast to int32 below from overflowing.
void UUserWidMenChat::AbreGraficoCompartido()
{
	int64 Numero = 0;
	// The server sends a number there; any other text opens nothing.
	if (!FLectorCampos::TextoAEntero(Mensaje.Adjunto.GetStorage(), Numero) || Numero <= 0 || Numero > 0x7fffffff)
	{
		return;
	}
	// A chart window that hosts the list loads the shared chart itself; from another host the HUD
	// opens it.
	if (UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(Prin.Get()))
	{
		Grafico->CargarGraficoCompartido(int32(Numero));
	}
	else if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirGrafico(nullptr, nullptr, -1, int32(Numero));
	}
}

FString UUserWidMenChat::ImagenGrande(const FString& Imagen)
{
	// The comparison ignores case. "FilesCompartirPeq/7.png" becomes "FilesCompartir/7.png", and
	// an address with neither small folder comes back unchanged.
	FString Grande = Imagen.Replace(TEXT("FilesCompartirPeq"), TEXT("FilesCompartir"), ESearchCase::IgnoreCase);
	return Grande.Replace(TEXT("GrafUserMenPeq"), TEXT("GrafUserMen"), ESearchCase::IgnoreCase);
}

void UUserWidMenChat::AccionImagen(bool bNavegador)
{
	UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(Prin.Get());
	// In lists 50 and 60 the picture stands for an item of the chart window, and IdMensaje is that
	// item's id. The method returns even without a chart host, so these lists do not fall through
	// to the browser.
	if (TipoLista == 50 || TipoLista == 60)
	{
		if (Grafico)
		{
			TipoLista == 50 ? Grafico->CargarGraficoCompartido(Mensaje.IdMensaje) : Grafico->CargarConfi(Mensaje.IdMensaje);
		}
		return;
	}
	// The attachment text "10" marks a photo, so it has to be tested before the text is read as a
	// chart number; otherwise a photo would open chart 10.
	const bool bFoto = Mensaje.Adjunto.Equals(TEXT("10"), ESearchCase::IgnoreCase);
	// If the host is gone the chart is not attempted, and the picture goes to the browser when
	// bNavegador allows it.
	if (!bFoto && (TipoLista == 0 || TipoLista == 10 || TipoLista == 226) && Prin.IsValid())
	{
		AbreGraficoCompartido();
		return;
	}
	if (bNavegador)
	{
		Abre(ImagenGrande(Mensaje.Imagen));
	}
}

FEventReply UUserWidMenChat::MouseDownImage(FGeometry, const FPointerEvent&)
{
	AccionImagen(true);
	return FEventReply(false);
}

FEventReply UUserWidMenChat::MouseUpImage(FGeometry, const FPointerEvent&)
{
	AccionImagen(true);
	return FEventReply(false);
}

void UUserWidMenChat::ButImagen() { AccionImagen(false); }

void UUserWidMenChat::ButtonVer()
{
	if (!Prin.IsValid())
	{
		return;
	}
	if (TipoLista == 50)
	{
		if (UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(Prin.Get()))
		{
			Grafico->CargarGraficoCompartido(Mensaje.IdMensaje);
		}
	}
	else if (TipoLista == 0 || TipoLista == 10 || TipoLista == 226)
	{
		AbreGraficoCompartido();
	}
}

void UUserWidMenChat::ButtonVerWeb() { Abre(ImagenGrande(Mensaje.Imagen)); }

void UUserWidMenChat::ButVerLink() { Abre(Mensaje.EnlaceMensaje); }

// IdMensaje names a different thing in each list: a shared chart in 50, a configuration in 60 and
// a saved message in 150. The right delete call therefore depends on TipoLista as well as on the
// host's class.
void UUserWidMenChat::ButtonBorrar()
{
	UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(Prin.Get());
	if (TipoLista == 50 && Grafico)
	{
		Grafico->BorrarMensajeCompartido(Mensaje.IdMensaje);
	}
	else if (TipoLista == 60 && Grafico)
	{
		Grafico->BorrarConfi(Mensaje.IdMensaje);
	}
	else if (TipoLista == 150)
	{
		if (UUserWidChat* Chat = Cast<UUserWidChat>(Prin.Get()))
		{
			Chat->BorrarGuardado(Mensaje.IdMensaje);
		}
	}
}

void UUserWidMenChat::ButtonCopiar()
{
	// The cast is made just for list 60, so in other lists the pointer is null and the click does
	// nothing.
	if (UUserWidGrafico* Grafico = TipoLista == 60 ? Cast<UUserWidGrafico>(Prin.Get()) : nullptr)
	{
		Grafico->CopiarConfi(Mensaje.IdMensaje);
	}
}

void UUserWidMenChat::ButtonDefecto()
{
	UUserWidGrafico* Grafico = TipoLista == 60 ? Cast<UUserWidGrafico>(Prin.Get()) : nullptr;
	if (Grafico == nullptr)
	{
		return;
	}
	if (UUserWidChatMensajes* L = Lista.Get())
	{
		// The list clears its marks before this row sets its own below, so the row's disabled
		// button and its "ACTIVADA" text are written last and remain.
		L->QuitarDefectos();
	}
	Grafico->DefectoConfi(Mensaje.IdMensaje);
	if (UWidget* Boton = ShellUtil::Hijo(this, TEXT("ButtonDefecto")))
	{
		Boton->SetVisibility(ESlateVisibility::Visible);
		// The button stays visible but disabled, so the item already in use cannot be activated
		// again.
		Boton->SetIsEnabled(false);
	}
	ShellUtil::PonTexto(this, TEXT("TextBlockDefecto"), TEXT("ACTIVADA"));
}
