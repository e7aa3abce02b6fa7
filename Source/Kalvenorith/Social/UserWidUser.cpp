/*
 * Runs a user's page. MuestraUsuario asks the server for the profile, EnviarPeticion tags a
 * request with a kind number, and Respuesta routes the reply by that number. RespuestaPerfil fills
 * the header and then opens the view that Modo names, so Modo has to be set before the profile is
 * requested. Forum messages live in one ChatMensajes widget, made when first needed and reused
 * afterwards, while conversations and user lists are kept as row records that are emptied before a
 * new list is read.
 */
#include "Social/UserWidUser.h"

#include "Engine/GameFramework/World.h"
#include "Http/Interfaces/IHttpResponse.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/OpenUrlIOS.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidMenPrivado.h"
#include "Social/UserWidReporte.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidUser)
{
	KPROP(ChatMensajes);
	KPROP(TamanoTexto);
	KPROP(Dark);
	KPROP(NombreUsuario);
	KPROP(IdUsuario);
	KPROP(Usuario);
	KPROP(ScrollMensajes);
	KPROP(Modo);
	// NativeConstruct binds handlers by their text names, so a method renamed here needs the same
	// change in its table.
	KFUNC(ButMensajesClick);
	KFUNC(ButMensajes);
	KFUNC(ButMensajesUser);
	KFUNC(ButAtras);
	KFUNC(ButMensaPrivado);
	KFUNC(ButEnviarChat);
	KFUNC(ButPrivados);
	KFUNC(ButSiguiendo);
	KFUNC(ButIgnorados);
	KFUNC(ButSeguir);
	KFUNC(ButIgnorar);
	KFUNC(ButMisGra);
	KFUNC(ButPerfil);
	KFUNC(ButDesconectar);
	KFUNC(ButBorrar);
	KFUNC(ButDark);
	KFUNC(ButLarge);
	KFUNC(OnLoginTextChanged);
	KFUNC(OnChatTextCommitted);
}

namespace
{
	constexpr ESlateVisibility Visible = ESlateVisibility::Visible;
	constexpr ESlateVisibility Colapsado = ESlateVisibility::Collapsed;

	// Null when there is no game instance or no HUD yet, so callers test the result before they
	// use it.
	AHUDZendavo* HudDe(const UObject* Contexto)
	{
		UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto);
		return J ? J->HUD.Get() : nullptr;
	}

	// The session part is appended to a path that already has parameters, hence the leading "&".
	// Without a game instance it adds nothing.
	FString Sesion(const UZendavoGameInstance* J)
	{
		return J ? TEXT("&Uk=") + J->IkUser + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser) : FString();
	}

	void Color(const UUserWidget* W, const TCHAR* Nombre, const FLinearColor& C)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(W, Nombre))
		{
			T->SetColorAndOpacity(FSlateColor(C));
		}
	}

	void Fondo(const UUserWidget* W, const TCHAR* Nombre, const FLinearColor& C)
	{
		if (UBorder* B = ShellUtil::Hijo<UBorder>(W, Nombre))
		{
			B->SetBrushColor(C);
		}
	}

	// Eight digits are read as red, green, blue and alpha: 16109DFF gives 22, 16, 157 and an
	// opaque 255. The conversion to FLinearColor then turns the sRGB values into linear ones, so
	// they differ from plain division by 255.
	FLinearColor Hex(const TCHAR* Texto) { return FLinearColor(FColor::FromHex(Texto)); }
}

void UUserWidUser::NativeConstruct()
{
	Super::NativeConstruct();
	// NativeConstruct runs again each time the widget is put back on screen; the flag keeps the
	// button set-up to the first time.
	if (Construido == 1)
	{
		return;
	}
	Construido = 1;
	Http = &FHttpModule::Get();
	static const TCHAR* const Botones[][2] = {{TEXT("ButMensajes"), TEXT("ButMensajesClick")},
	    {TEXT("ButMensajesUser"), TEXT("ButMensajesUser")}, {TEXT("ButAtras"), TEXT("ButAtras")},
	    {TEXT("ButMensaPrivado"), TEXT("ButMensaPrivado")}, {TEXT("ButEnviarChat"), TEXT("ButEnviarChat")},
	    {TEXT("ButPrivados"), TEXT("ButPrivados")}, {TEXT("ButSiguiendo"), TEXT("ButSiguiendo")},
	    {TEXT("ButIgnorados"), TEXT("ButIgnorados")}, {TEXT("ButSeguir"), TEXT("ButSeguir")}, {TEXT("ButIgnorar"), TEXT("ButIgnorar")},
	    {TEXT("ButMisGra"), TEXT("ButMisGra")}, {TEXT("ButPerfil"), TEXT("ButPerfil")}, {TEXT("ButDesconectar"), TEXT("ButDesconectar")},
	    {TEXT("ButBorrar"), TEXT("ButBorrar")}};
	for (const auto& B : Botones)
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(this, B[0]))
		{
			Boton->SetCursor(EMouseCursor::Hand);
		}
		ShellUtil::EnlazaBoton(this, B[0], this, B[1]);
	}
	if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("TextEnviarChat")))
	{
		FOnEditableTextChangedEvent::FDelegate Cambio;
		// BindUFunction finds the method by its name at run time, so a misspelt name still
		// compiles.
		Cambio.BindUFunction(this, FName(TEXT("OnLoginTextChanged")));
		Caja->OnTextChanged.AddUnique(Cambio);
		FOnEditableTextCommittedEvent::FDelegate Fin;
		Fin.BindUFunction(this, FName(TEXT("OnChatTextCommitted")));
		Caja->OnTextCommitted.AddUnique(Fin);
	}
}

void UUserWidUser::NativeTick(const FGeometry& Geometria, float Delta)
{
	Super::NativeTick(Geometria, Delta);
	if (ChatMensajes)
	{
		ChatMensajes->TickMensajes();
	}
	const UWorld* Mundo = GetWorld();
	// Zero means that no scroll is waiting. A row stamped at 12.0 seconds brings the scroll on the
	// first tick past 12.1, and clearing the stamp makes it happen once, so the user can scroll
	// back up afterwards.
	if (MomentoScroll != 0.0f && Mundo && Mundo->GetTimeSeconds() - MomentoScroll > 0.1f)
	{
		// The last row is in view once the layout has settled.
		if (ScrollMensajes)
		{
			ScrollMensajes->ScrollToEnd();
		}
		MomentoScroll = 0.0f;
	}
}

// Sends a path to the game's server. Tipo never travels as such; it is kept in the completion
// handler and tells Respuesta how to read the reply.
void UUserWidUser::EnviarPeticion(FString Ruta, int32 Tipo)
{
	// A profile reply in view 0 carries the forum messages too, and RespuestaPerfil can only pass
	// them on if the message list exists by then.
	if (Tipo == 0 && Modo == 0 && ChatMensajes == nullptr)
	{
		ButMensajes();
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	FHttpModule& Modulo = Http ? *Http : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// Any other kind is sent without a completion handler, so its reply is ignored. A new kind
	// that needs its reply has to be let in here as well as in Respuesta.
	if ((Tipo >= 0 && Tipo <= 5) || (Tipo >= 7 && Tipo <= 10))
	{
		// The weak binding keeps the handler from running on a page that was destroyed while the
		// request was under way.
		Peticion->OnProcessRequestComplete().BindWeakLambda(
		    this, [this, Tipo](FHttpRequestPtr, FHttpResponsePtr R, bool bConectado) { Respuesta(Tipo, R, bConectado); });
	}
	FTextoForo::Envia(Peticion, J ? J->UrlServidor : FString(), Ruta);
}

// Starts the page for a user in one of the five views. Modo is stored before the request goes out
// because EnviarPeticion and, later, RespuestaPerfil both read it.
void UUserWidUser::MuestraUsuario(FString Nombre, int32 Id, int32 NuevoModo)
{
	FilasPrivados.Reset();
	FilasSiguiendo.Reset();
	ScrollMensajes = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes"));
	Modo = NuevoModo;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Without a game instance there is no own id to compare with, so the page counts as another
	// user's.
	OtroUsuario = J && Id == J->Personaje.IdUser ? 0 : 1;
	if (OtroUsuario == 0)
	{
		ShellUtil::Visibilidad(this, TEXT("BoxSelecValor"), Visible);
		Marca(TEXT("ButMensajes"));
		ShellUtil::Visibilidad(this, TEXT("HorizontalUserNormal"), Colapsado);
		ShellUtil::Visibilidad(this, TEXT("HorizontalUserYo"), Visible);
		ShellUtil::Visibilidad(this, TEXT("ButMisGra"), Visible);
	}
	else
	{
		ShellUtil::Visibilidad(this, TEXT("BoxSelecValor"), Colapsado);
	}
	NombreUsuario = Nombre;
	IdUsuario = Id;
	// The server is asked by name; the id only decides between own and other page and is kept for
	// later calls.
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=U1&Per=") + FTextoForo::CodificaParametro(Nombre) + TEXT("&Plaza=55&IdMen=0") + Sesion(J), 0);
}

// Reads the fields strictly in the order the server sends them, so a read added, dropped or moved
// shifts all those after it. Being static, it works on text alone and touches no widget.
bool UUserWidUser::LeePerfil(const FString& Cuerpo, FDatosUsuario& U, FString& Resto)
{
	if (Cuerpo.Len() < 20 || Cuerpo.Len() > 6000)
	{
		return false;
	}
	FLectorCampos L(Cuerpo);
	U.Nombre = L.LeeTexto();
	U.Avatar = L.LeeTexto();
	U.IdUsuario = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
	// A zero id means that no user was found. The reply still counts as read, but the later fields
	// keep the values the caller passed in, and RespuestaPerfil stops on that zero.
	if (U.IdUsuario == 0)
	{
		Resto.Reset();
		return true;
	}
	// The fourth field is passed over, yet it has to be consumed to keep the rest in step.
	L.Salta();
	U.Dato5 = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
	U.Puntos = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
	U.Votos = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
	U.MensajesEnviados = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
	U.Dato9 = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
	U.Conectado = L.LeeTexto();
	U.Donde = L.LeeTexto();
	U.Desde = L.LeeTexto();
	U.Dato13 = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
	U.Seguidores = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
	U.LeIgnoran = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
	U.Dato16 = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
	// Skips one character at the reader's position, so the message list starts with its own first
	// field. A profile with nothing after it gives an empty text.
	Resto = L.Agotado() ? FString() : Cuerpo.Mid(L.Posicion() + 1);
	return true;
}

void UUserWidUser::Respuesta(int32 Tipo, FHttpResponsePtr R, bool bConectado)
{
	if (Tipo == 2)
	{
		// Sent or not, the page can send again; a refused text stays in the box.
		ShellUtil::Visibilidad(this, TEXT("ButEnviarChat"), Visible);
	}
	if (!bConectado || !R.IsValid())
	{
		FTextoForo::AvisoSinRespuesta(this);
		return;
	}
	// Leaving before the switch keeps the rows on screen when the server answers with an error,
	// because each list is emptied only inside its own case.
	if (R->GetResponseCode() != 200)
	{
		return;
	}
	const FString Cuerpo = R->GetContentAsString();
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	switch (Tipo)
	{
	case 0: RespuestaPerfil(Cuerpo); break;
	case 1:
	{
		FilasPrivados.Reset();
		FilasSiguiendo.Reset();
		if (UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(this, TEXT("VerticalBoxChat")))
		{
			// This also takes ChatMensajes out of the box if it was there; ButMensajes adds it
			// again on the way back to the message view.
			Caja->ClearChildren();
		}
		FDatosUsuario Cabecera;
		const TArray<FMensajeForo> Lista = LeeLista(Cuerpo, 1, &Cabecera);
		// A conversation without a valid header leaves the box empty and the stored user
		// unchanged.
		if (Cabecera.IdUsuario == 0)
		{
			return;
		}
		Usuario.Nombre = Cabecera.Nombre;
		Usuario.IdUsuario = Cabecera.IdUsuario;
		Usuario.Imagen = ShellUtil::Hijo<UImage>(this, TEXT("ImageUser"));
		const FString Direccion = DireccionAvatar(Cabecera.Avatar);
		if (!Direccion.IsEmpty())
		{
			Usuario.Avatar = Direccion;
			PideImagen(Direccion, 1);
		}
		else
		{
			ShellUtil::Visibilidad(this, TEXT("ImageUser"), Visible);
		}
		for (const FMensajeForo& M : Lista)
		{
			MuestraPrivados(M, 0);
		}
		// AplicaTamano restyles only the rows already held in FilasPrivados, so it has to come
		// after the loop.
		AplicaTamano();
		VistaConversacion();
		break;
	}
	case 2:
	{
		if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("TextEnviarChat")))
		{
			Caja->SetText(FText::GetEmpty());
		}
		// The reply returns the text as stored, its id and its time. The sender is not read from
		// it, so the own name and id are filled in and the new row appears without asking for the
		// whole conversation again.
		FLectorCampos L(Cuerpo);
		FMensajeForo M;
		M.TextoMensaje = L.LeeTexto();
		M.IdMensaje = UZendavoGameInstance::TextoAEntero(L.LeeTexto());
		M.HoraMensaje = L.LeeTexto();
		M.EnlaceMensaje = J ? J->Personaje.NombreUser : FString();
		M.IdUsuario = J ? J->Personaje.IdUser : 0;
		MuestraPrivados(M, 0);
		break;
	}
	case 3:
	{
		FilasPrivados.Reset();
		FilasSiguiendo.Reset();
		for (const FMensajeForo& M : LeeLista(Cuerpo, 3, nullptr))
		{
			MuestraPrivados(M, 1);
		}
		AplicaTamano();
		MuestraListaPrivados();
		break;
	}
	case 4:
	case 5:
	{
		FilasPrivados.Reset();
		FilasSiguiendo.Reset();
		for (const FMensajeForo& M : LeeLista(Cuerpo, Tipo, nullptr))
		{
			AnadirSiguiendo(M, Tipo == 5 ? 1 : 0);
		}
		AplicaTamano();
		MuestraSiguiendo();
		break;
	}
	case 7:
	case 8:
		// After following or ignoring someone, the own page opens on the list that has just
		// changed: kind 7 leads to view 3, the followed users, and kind 8 to view 4, the ignored
		// ones.
		if (AHUDZendavo* Hud = HudDe(this); Hud && J)
		{
			Hud->AbrirUsuario(-1, J->Personaje.NombreUser, J->Personaje.IdUser, Tipo == 7 ? 3 : 4);
		}
		break;
	case 9: ButSiguiendo(); break;
	case 10: ButIgnorados(); break;
	default: break;
	}
}

void UUserWidUser::RespuestaPerfil(const FString& Cuerpo)
{
	FString Resto;
	// Read into a copy, so a dropped reply leaves the shown user as it was.
	FDatosUsuario Leido = Usuario;
	if (!LeePerfil(Cuerpo, Leido, Resto))
	{
		return;
	}
	Leido.Imagen = Usuario.Imagen;
	Leido.Textura = Usuario.Textura;
	Usuario = Leido;
	if (Usuario.IdUsuario == 0)
	{
		return;
	}
	Usuario.Imagen = ShellUtil::Hijo<UImage>(this, TEXT("ImageUser"));
	const FString Direccion = DireccionAvatar(Usuario.Avatar);
	if (!Direccion.IsEmpty())
	{
		PideImagen(Direccion, 1);
	}
	else
	{
		ShellUtil::Visibilidad(this, TEXT("ImageUser"), Visible);
	}
	// Modo is read when the reply arrives, not when the request was sent, so a view chosen in
	// between wins. View 0 uses the messages that came with the profile; the others go through
	// their own button handlers.
	switch (Modo)
	{
	case 0:
		if (ChatMensajes)
		{
			ChatMensajes->Tipo = 10;
			ChatMensajes->IdAmigo = Usuario.IdUsuario;
			// The old rows go first, or the new user's messages would join those of the previous
			// one.
			ChatMensajes->BorrarMensajes();
			ChatMensajes->ParseaMensajes(Resto, 0);
		}
		break;
	case 1:
		VistaConversacion();
		ButMensaPrivado();
		break;
	case 2: ButPrivados(); break;
	case 3: ButSiguiendo(); break;
	case 4: ButIgnorados(); break;
	default: break;
	}
	ShellUtil::PonTexto(this, TEXT("UserName"), Usuario.Nombre.ToLower());
	ShellUtil::PonTexto(this, TEXT("TextDesde"), Usuario.Desde);
	// An average needs at least 21 votes, which also keeps the division away from zero.
	if (Usuario.Votos > 20)
	{
		// With 90 points from 25 votes the average is 3.6: the text shows "3.6", the count shows
		// "(25)" and the star takes the last of the four tints, which grow brighter and more
		// opaque with each whole point.
		const double Media = double(Usuario.Puntos) / double(Usuario.Votos);
		ShellUtil::Visibilidad(this, TEXT("TextEstrellasPun"), Visible);
		ShellUtil::PonTexto(this, TEXT("TextEstrellasPun"), FString::Printf(TEXT("%.1f"), Media));
		if (UImage* Estrella = ShellUtil::Hijo<UImage>(this, TEXT("Estrella")))
		{
			if (Media < 4.0)
			{
				Estrella->SetColorAndOpacity(Media < 1.0   ? FLinearColor(0.4f, 0.3f, 0.3f, 0.1f)
				                             : Media < 2.0 ? FLinearColor(0.4f, 0.4f, 0.4f, 0.2f)
				                             : Media < 3.0 ? FLinearColor(0.6f, 0.6f, 0.6f, 0.4f)
				                                           : FLinearColor(0.8f, 0.8f, 0.8f, 0.6f));
			}
			Estrella->SetVisibility(Visible);
		}
		ShellUtil::Visibilidad(this, TEXT("TextEstrellasNum"), Visible);
		ShellUtil::PonTexto(this, TEXT("TextEstrellasNum"), TEXT("(") + FString::FromInt(Usuario.Votos) + TEXT(")"));
	}
	const struct
	{
		const TCHAR* Hijo;
		int32 Valor;
	} Cuentas[] = {{TEXT("TextMenEnviados"), Usuario.MensajesEnviados}, {TEXT("TextSeguidores"), Usuario.Seguidores},
	    {TEXT("TextLeIgnoran"), Usuario.LeIgnoran}};
	for (const auto& C : Cuentas)
	{
		// Grouped by thousands with ",", then turned to the decimal-comma style.
		FString Cifras = FString::FromInt(FMath::Abs(C.Valor));
		// Working from the right keeps the earlier positions valid: 1234567 becomes 1234,567 and
		// then 1,234,567. The sign is put back only afterwards, since counting it as a digit would
		// turn -123 into "-,123".
		for (int32 I = Cifras.Len() - 3; I > 0; I -= 3)
		{
			Cifras.InsertAt(I, TEXT(","));
		}
		ShellUtil::PonTexto(this, C.Hijo, UZendavoGameInstance::FormateaNumero((C.Valor < 0 ? TEXT("-") : TEXT("")) + Cifras, 0));
	}
	// Conectado has two uses: "1" means on line, and any other text is itself shown in place of
	// the user's whereabouts.
	const bool bEnLinea = Usuario.Conectado.Equals(TEXT("1"), ESearchCase::IgnoreCase);
	ShellUtil::PonTexto(this, TEXT("TextDonde"), bEnLinea ? Usuario.Donde : Usuario.Conectado);
	ShellUtil::PonTexto(this, TEXT("TextOn"), bEnLinea ? TEXT("ON:") : TEXT("OFF:"));
	ShellUtil::Visibilidad(this, TEXT("ImageVerde"), bEnLinea ? Visible : Colapsado);
	ShellUtil::Visibilidad(this, TEXT("ImageRojo"), bEnLinea ? Colapsado : Visible);
}

void UUserWidUser::Marca(const TCHAR* Nombre)
{
	if (UButton* Boton = ShellUtil::Hijo<UButton>(this, Nombre))
	{
		// The style is changed in a copy and set back whole, so the button keeps its brushes and
		// the rest of its look.
		FButtonStyle Estilo = Boton->GetStyle();
		Estilo.Normal.TintColor = FSlateColor(FLinearColor(0.027f, 0.346f, 0.577f, 1.0f));
		Estilo.Hovered.TintColor = FSlateColor(FLinearColor(0.027f, 0.28f, 0.477f, 1.0f));
		Boton->SetStyle(Estilo);
	}
}

// Clears the way for another view: the four view buttons lose their mark and the message list is
// hidden. A caller that wants the message list has to show it again afterwards, as ButMensajes
// does.
void UUserWidUser::DesmarcaBotones()
{
	for (const TCHAR* Nombre : {TEXT("ButMensajes"), TEXT("ButPrivados"), TEXT("ButSiguiendo"), TEXT("ButIgnorados")})
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(this, Nombre))
		{
			FButtonStyle Estilo = Boton->GetStyle();
			Estilo.Normal.TintColor = FSlateColor(FLinearColor(1, 1, 1, 1));
			Boton->SetStyle(Estilo);
		}
	}
	if (ChatMensajes)
	{
		ChatMensajes->SetVisibility(Colapsado);
	}
	ShellUtil::Visibilidad(this, TEXT("ScrollMensajes"), Visible);
}

// Switches the view at once and then loads the profile again, so the page changes before the reply
// is there.
void UUserWidUser::ButMensajesClick()
{
	ButMensajes();
	MuestraUsuario(NombreUsuario, IdUsuario, 0);
}

// Puts the message list into the page but asks the server for nothing; fresh messages come with
// the profile request of MuestraUsuario or the request in ButMisGra.
void UUserWidUser::ButMensajes()
{
	DesmarcaBotones();
	Marca(TEXT("ButMensajes"));
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxButon"), Visible);
	UVerticalBox* Caja = ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalBoxChat"));
	if (Caja)
	{
		Caja->SetVisibility(Visible);
		Caja->ClearChildren();
		// The message list fills the view area again after a conversation sat at its bottom.
		if (UAlignedPanelSlot* Hueco = Cast<UAlignedPanelSlot>(Caja->Slot))
		{
			Hueco->SetVerticalAlignment(VAlign_Fill);
		}
	}
	if (UScrollBox* S = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes")))
	{
		S->ScrollToStart();
	}
	// Made once and kept, so a return to this view finds the same widget with its rows. If the
	// class can't be loaded the pointer stays null, and the next call tries again.
	if (ChatMensajes == nullptr)
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidChatMensajes.WidChatMensajes_C"));
		ChatMensajes = Clase ? Cast<UUserWidChatMensajes>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
		if (ChatMensajes)
		{
			ChatMensajes->ScrollAnfitrion = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes"));
			ChatMensajes->Anfitrion = this;
			ChatMensajes->Tipo = 10;
			// A new list knows nothing of the page's size, theme or text size, so they are handed
			// over before it is added to the box.
			ChatMensajes->AjustaTamano(Ancho, Alto, 0);
			ChatMensajes->Dark = Dark;
			ChatMensajes->TamanoTexto = TamanoTexto;
		}
	}
	if (ChatMensajes && Caja)
	{
		if (UVerticalBoxSlot* Hueco = Caja->AddChildToVerticalBox(ChatMensajes))
		{
			Hueco->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		}
	}
	if (ChatMensajes)
	{
		ChatMensajes->SetVisibility(Visible);
	}
	Modo = 0;
}

void UUserWidUser::ButMensajesUser() { MuestraUsuario(NombreUsuario, IdUsuario, 0); }

// Undoes the layout of the conversation view and goes back to the user's forum messages.
void UUserWidUser::ButAtras()
{
	ShellUtil::Visibilidad(this, TEXT("BoxEnviar"), Colapsado);
	ShellUtil::Visibilidad(this, TEXT("BoxSelecValor"), Visible);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxButon"), Visible);
	ShellUtil::Visibilidad(this, TEXT("HorizontalUserNormal"), Visible);
	ShellUtil::Visibilidad(this, TEXT("ButAtras"), Colapsado);
	DesmarcaBotones();
	if (UImage* Imagen = ShellUtil::Hijo<UImage>(this, TEXT("ImageUser")))
	{
		Imagen->SetDesiredSizeOverride(FVector2D(60, 60));
	}
	Modo = 0;
	ButMensajes();
	// Has to come last, because it decides again which boxes belong to the page: for another user
	// it collapses BoxSelecValor, which was shown above.
	MuestraUsuario(NombreUsuario, IdUsuario, 0);
}

void UUserWidUser::ButSeguir()
{
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=Seg&IdAmigo=") + FString::FromInt(Usuario.IdUsuario) + Sesion(ShellUtil::GetJuego(this)), 7);
}

void UUserWidUser::ButIgnorar()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J)
	{
		// The id is added to the local list before the server answers, so the block already holds
		// in this session while the request is under way.
		J->UsuariosBloqueados.Add(Usuario.IdUsuario);
	}
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=Ign&IdAmigo=") + FString::FromInt(Usuario.IdUsuario) + Sesion(J), 8);
}

void UUserWidUser::ButMisGra()
{
	// Opened straight into a list view, the page has no message list yet: the message view first.
	if (ChatMensajes == nullptr || Modo != 0)
	{
		ButMensajes();
	}
	if (ChatMensajes == nullptr)
	{
		return;
	}
	ChatMensajes->BorrarMensajes();
	ChatMensajes->ISIN = TEXT("Todos");
	ChatMensajes->Plaza = TEXT("1");
	// Sent by the message list and not by this page, so the reply goes to the list and never
	// reaches Respuesta. The list is emptied and its ISIN and Plaza are set beforehand to match
	// the path.
	ChatMensajes->EnviarPeticion(
	    TEXT("/ForoUnreal?Tipo=226&ISIN=Todos&Plaza=1&IdMen=0&IdUser=") + FString::FromInt(Usuario.IdUsuario), 226);
}

void UUserWidUser::ButPerfil()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	UOpenUrlIOS::LaunchURLForIos((J ? J->UrlServidor : FString()) + TEXT("/user/") + FTextoForo::CodificaParametro(Usuario.Nombre));
}

void UUserWidUser::ButDesconectar()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->CerrarSesion();
	}
}

// Removes nothing by itself: it opens the report dialog in its account-removal mode, where the
// user still has to act.
void UUserWidUser::ButBorrar()
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetReportar.WidgetReportar_C"));
	UUserWidReporte* Reporte = Clase ? Cast<UUserWidReporte>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
	if (Reporte == nullptr)
	{
		return;
	}
	// The mode is set before the dialog goes on screen, so it never appears as a report.
	Reporte->AbrirDarBaja();
	Reporte->AddToViewport(0);
}

void UUserWidUser::ButDark()
{
	Dark = Dark == 1 ? 0 : 1;
	AplicaTema();
}

void UUserWidUser::ButLarge()
{
	TamanoTexto = TamanoTexto == 0 ? 1 : 0;
	AplicaTamano();
}

// Colours the existing message rows and the page's own header. Rows made later take their theme
// from the Dark value copied into the list.
void UUserWidUser::AplicaTema()
{
	if (ChatMensajes)
	{
		ChatMensajes->Dark = Dark;
		for (int32 I = ChatMensajes->Filas.Num() - 1; I >= 0; --I)
		{
			UUserWidMenChat* Fila = ChatMensajes->Filas[I].Widget.Get();
			Dark == 1 ? ChatMensajes->PonerColoresDark(Fila, 0) : ChatMensajes->PonerColoresLight(Fila, 0);
		}
	}
	if (Dark == 1)
	{
		Fondo(this, TEXT("Border3d"), FLinearColor(FColor(50, 50, 50, 255)));
		Fondo(this, TEXT("BorderDatosUser"), FLinearColor(FColor(60, 60, 60, 255)));
		Color(this, TEXT("TextEstrellasPun"), FLinearColor(0.784f, 0.784f, 0.784f, 1));
		Color(this, TEXT("Hora"), FLinearColor(0.784f, 0.784f, 0.784f, 1));
		Color(this, TEXT("TextEstrellasNum"), FLinearColor(0.588f, 0.588f, 0.588f, 1));
		Color(this, TEXT("TextDonde"), FLinearColor(0, 0.784f, 0.941f, 1));
		Color(this, TEXT("UserName"), FLinearColor(0, 0.784f, 0.941f, 1));
		Color(this, TEXT("TextDesde"), FLinearColor(0.941f, 0.941f, 0.941f, 1));
		Color(this, TEXT("TextOn"), FLinearColor(0.941f, 0.941f, 0.941f, 1));
		// The button names the theme that the next press brings, not the one in use.
		ShellUtil::PonTexto(this, TEXT("TextDark"), TEXT("Light"));
		return;
	}
	Fondo(this, TEXT("Border3d"), Hex(TEXT("Eeeeeeff")));
	Fondo(this, TEXT("BorderDatosUser"), FLinearColor(FColor(255, 255, 255, 255)));
	for (const TCHAR* N : {TEXT("TextEstrellasPun"), TEXT("TextDesde"), TEXT("TextOn")})
	{
		Color(this, N, FLinearColor(0, 0, 0, 1));
	}
	Color(this, TEXT("TextEstrellasNum"), FLinearColor(0.196f, 0.196f, 0.196f, 1));
	Color(this, TEXT("Hora"), FLinearColor(0.196f, 0.196f, 0.196f, 1));
	Color(this, TEXT("TextDonde"), Hex(TEXT("16109DFF")));
	Color(this, TEXT("UserName"), Hex(TEXT("16109DFF")));
	ShellUtil::PonTexto(this, TEXT("TextDark"), TEXT("Dark"));
}

// Passes the text size to the message list, its rows and the private rows, then sets the view
// area's size again. It has to run again after new private rows are added.
void UUserWidUser::AplicaTamano()
{
	if (ChatMensajes)
	{
		ChatMensajes->TamanoTexto = TamanoTexto;
		for (int32 I = ChatMensajes->Filas.Num() - 1; I >= 0; --I)
		{
			UUserWidMenChat* Fila = ChatMensajes->Filas[I].Widget.Get();
			TamanoTexto == 1 ? ChatMensajes->PonerTextoPequeno(Fila) : ChatMensajes->PonerTextoGrande(Fila);
		}
	}
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), TamanoTexto == 1 ? TEXT("Small") : TEXT("Large"));
	for (const TUniquePtr<FFilaPrivado>& F : FilasPrivados)
	{
		if (F->Widget)
		{
			// The two flags run opposite ways: TamanoTexto 1 means small, TextoGrande 1 means
			// large.
			F->Widget->TextoGrande = TamanoTexto == 1 ? 0 : 1;
			F->Widget->AplicaEstiloTexto();
		}
	}
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxChat")))
	{
		Caja->SetHeightOverride(float(Alto));
		Caja->SetWidthOverride(float(Ancho));
	}
	if (Modo == 0 && ChatMensajes)
	{
		ChatMensajes->AjustaTamano(Ancho, Alto, 0);
	}
}

// Takes the size from the surrounding frame. A first call with 800.7 by 600 is cut to 800 by 600,
// which gives a view area 790 wide and 600 high; TamanoAjustado keeps the uncut request.
void UUserWidUser::AjustaTamano(float NuevoAncho, float NuevoAlto, int32)
{
	TamanoAjustado = FVector2D(NuevoAncho, NuevoAlto);
	const int32 W = int32(NuevoAncho);
	const int32 H = int32(NuevoAlto);
	if (W != Ancho)
	{
		Ancho = W - 10;
		Alto = H;
	}
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxChat")))
	{
		Caja->SetHeightOverride(float(H));
		Caja->SetWidthOverride(float(Ancho));
	}
	// The message list takes the new size only while its view is the one open.
	if (Modo == 0 && ChatMensajes)
	{
		ChatMensajes->AjustaTamano(Ancho, Alto, 0);
	}
}

void UUserWidUser::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), Colapsado); }
