// The user page's list views: the conversation and its sending, the list of conversations, the
// followed and ignored users, and the avatars of their rows.
#include "Engine/GameFramework/World.h"
#include "Http/Interfaces/IHttpResponse.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "Social/UserWidMenPrivado.h"
#include "Social/UserWidSiguiendo.h"
#include "Social/UserWidUser.h"
#include "UMG/UMG.h"

namespace
{
	constexpr ESlateVisibility Visible = ESlateVisibility::Visible;
	constexpr ESlateVisibility Colapsado = ESlateVisibility::Collapsed;
	constexpr ESlateVisibility Oculto = ESlateVisibility::Hidden;

	// The parameters that carry the session. They begin with "&", so they belong behind an address
	// that already has a parameter; without a game instance the request goes out with none of
	// them.
	FString Sesion(const UZendavoGameInstance* J)
	{
		return J ? TEXT("&Uk=") + J->IkUser + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser) : FString();
	}

	// Each call uses up one field of the reply, so the order of the calls is the order of the
	// fields.
	int32 Entero(FLectorCampos& L) { return UZendavoGameInstance::TextoAEntero(L.LeeTexto()); }

	bool Igual(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }

	// The view area is as tall as the window, whatever it holds: a conversation sits at its
	// bottom, by its input box, or scrolling to the newest message would scroll a short
	// conversation out of sight; the lists start at its top.
	void AlineaVista(UUserWidget* Pagina, EVerticalAlignment Alineacion)
	{
		// Nothing changes when the box is missing or when its slot is of another kind.
		const UWidget* Caja = ShellUtil::Hijo<UWidget>(Pagina, TEXT("VerticalBoxChat"));
		if (UAlignedPanelSlot* Hueco = Caja ? Cast<UAlignedPanelSlot>(Caja->Slot) : nullptr)
		{
			Hueco->SetVerticalAlignment(Alineacion);
		}
	}

	// The class is loaded as a plain user widget and the instance is cast to T, so a missing asset
	// and a blueprint with another parent both end in null. The callers then return without adding
	// a row.
	template <typename T>
	T* Crea(UUserWidget* Dueno, const TCHAR* Ruta)
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
		return Clase ? Cast<T>(CreateWidget<UUserWidget>(Dueno->GetWorld(), Clase)) : nullptr;
	}
}

// Reads the reply as a flat run of fields: for Tipo 1 a header of name, avatar and user id, then
// for every Tipo a count and the records. Nothing in the run names a field, so each case must read
// exactly the fields of its record, in order; one too many or too few shifts everything behind it.
TArray<FMensajeForo> UUserWidUser::LeeLista(const FString& Cuerpo, int32 Tipo, FDatosUsuario* Cabecera)
{
	TArray<FMensajeForo> Lista;
	FLectorCampos L(Cuerpo);
	if (Tipo == 1)
	{
		// Stands in when the caller passes no header: its three fields must be read either way to
		// reach the count.
		FDatosUsuario Vacio;
		FDatosUsuario& C = Cabecera ? *Cabecera : Vacio;
		C.Nombre = L.LeeTexto();
		C.Avatar = L.LeeTexto();
		C.IdUsuario = Entero(L);
		// User id 0 ends the reading with an empty list. A header passed by the caller has already
		// been overwritten by then.
		if (C.IdUsuario == 0)
		{
			return Lista;
		}
	}
	// The count comes from the reply: a negative one becomes 0, and one larger than the body ends
	// when the reader runs out.
	const int32 Cuenta = FMath::Max(0, Entero(L));
	for (int32 I = 0; I < Cuenta && !L.Agotado(); ++I)
	{
		FMensajeForo M;
		switch (Tipo)
		{
		case 1:
			M.TextoMensaje = L.LeeTexto();
			M.HoraMensaje = L.LeeTexto();
			M.Entero2 = Entero(L);
			M.IdUsuario = Entero(L);
			M.EnlaceMensaje = L.LeeTexto();
			M.IdMensaje = Entero(L);
			break;
		case 3:
			M.TextoMensaje = L.LeeTexto();
			M.HoraMensaje = L.LeeTexto();
			M.AvatarUsuario = L.LeeTexto();
			M.Entero2 = Entero(L);
			M.IdUsuario = Entero(L);
			M.EnlaceMensaje = L.LeeTexto();
			M.UsuarioRespuesta = L.LeeTexto();
			M.IdMensaje = Entero(L);
			break;
		default:
			M.IdMensaje = Entero(L);
			M.IdUsuario = Entero(L);
			M.TickerValor = L.LeeTexto();
			M.EnlaceMensaje = L.LeeTexto();
			M.Entero1 = Entero(L);
			M.ISIN = L.LeeTexto();
			M.Entero2 = Entero(L);
			M.AvatarUsuario = L.LeeTexto();
			break;
		}
		// A record cut short by the end of the body is no record.
		if (L.Agotado())
		{
			break;
		}
		Lista.Add(std::move(M));
	}
	return Lista;
}

// Whole units, rounded down: 59 gives "59 Min.", 60 gives "1 Horas", 1439 gives "23 Horas" and
// 1440 gives "1 Dias".
FString UUserWidUser::TextoMinutos(int32 Minutos)
{
	if (Minutos > 59)
	{
		const int32 Dias = Minutos / 1440;
		return Dias >= 1 ? FString::FromInt(Dias) + TEXT(" Dias") : FString::FromInt(Minutos / 60) + TEXT(" Horas");
	}
	return FString::FromInt(Minutos) + TEXT(" Min.");
}

// Gives the address an avatar is downloaded from, or an empty text, which the row builders take as
// no picture to ask for.
FString UUserWidUser::DireccionAvatar(const FString& Ruta) const
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const FString Sitio = J ? J->UrlWeb : FString();
	if (Sitio.IsEmpty() || Ruta.IsEmpty())
	{
		return FString();
	}
	// A full address counts only on the avatar site; a path is taken without its leading slashes.
	if (Ruta.StartsWith(Sitio + TEXT("/"), ESearchCase::IgnoreCase))
	{
		// The slash was part of the comparison, so a longer host name that merely begins like
		// Sitio does not get here. Only the rest is checked; the address itself is returned as it
		// came.
		const FString Resto = Ruta.Mid(Sitio.Len() + 1);
		return FTextoForo::EsRutaRelativa(Resto) ? Ruta : FString();
	}
	// "//fotos//a.png" becomes "/fotos/a.png" here and "fotos/a.png" after the loop, and is then
	// joined to Sitio with a single slash.
	FString Limpia = Ruta.Replace(TEXT("//"), TEXT("/"));
	while (Limpia.StartsWith(TEXT("/")))
	{
		Limpia.RightChopInline(1);
	}
	return FTextoForo::EsRutaRelativa(Limpia) ? Sitio + TEXT("/") + Limpia : FString();
}

// Asks for the conversation with the user of the page. The name is free text inside a query, so it
// is encoded first. The number passed last to EnviarPeticion differs for each kind of request made
// here.
void UUserWidUser::ButMensaPrivado()
{
	Modo = 1;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	EnviarPeticion(
	    TEXT("/ForoUnreal?Tipo=Us1&Per=") + FTextoForo::CodificaParametro(Usuario.Nombre) + TEXT("&Plaza=55&IdMen=0") + Sesion(J), 1);
}

// Without a session the login opens instead and the text stays in its box. That check comes before
// the one for empty text, so an empty box leads to the login too.
void UUserWidUser::ButEnviarChat()
{
	UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, TEXT("TextEnviarChat"));
	const FString Texto = Caja ? Caja->GetText().ToString() : FString();
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr || J->Logeado == 0)
	{
		if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
		{
			Hud->ButLogin();
		}
		return;
	}
	if (Texto.IsEmpty())
	{
		return;
	}
	// Hidden before the request leaves, so that a second press cannot send the same text again.
	// Hidden, unlike Collapsed, keeps the button's place in the layout.
	ShellUtil::Visibilidad(this, TEXT("ButEnviarChat"), Oculto);
	EnviarPeticion(TEXT("/MensajeNuevo?Tipo=UnrealUs&IdUsu=") + FString::FromInt(IdUsuario) + TEXT("&Men=") +
	                   FTextoForo::CodificaMensaje(Texto) + Sesion(J),
	    2);
}

// The three list buttons work alike: clear the marks, mark their own button, set Modo (2
// conversations, 3 followed, 4 ignored) and send a request under a number of its own.
void UUserWidUser::ButPrivados()
{
	DesmarcaBotones();
	Marca(TEXT("ButPrivados"));
	Modo = 2;
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=Us2") + Sesion(ShellUtil::GetJuego(this)), 3);
}

void UUserWidUser::ButSiguiendo()
{
	DesmarcaBotones();
	Marca(TEXT("ButSiguiendo"));
	Modo = 3;
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=Si1") + Sesion(ShellUtil::GetJuego(this)), 4);
}

void UUserWidUser::ButIgnorados()
{
	DesmarcaBotones();
	Marca(TEXT("ButIgnorados"));
	Modo = 4;
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=Si2") + Sesion(ShellUtil::GetJuego(this)), 5);
}

void UUserWidUser::QuitarSiguiendo(int32 IdAmigo)
{
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=SegBorr&IdAmigo=") + FString::FromInt(IdAmigo) + Sesion(ShellUtil::GetJuego(this)), 9);
}

// The user leaves the local set at once, without waiting for the reply.
void UUserWidUser::QuitarIgnorado(int32 IdAmigo)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J)
	{
		J->UsuariosBloqueados.Remove(IdAmigo);
	}
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=IgnBorr&IdAmigo=") + FString::FromInt(IdAmigo) + Sesion(J), 10);
}

// Sets TecladoShow and, on mobile, lifts the input box with a bottom padding of 300.
// OnChatTextCommitted takes both back, so a change to one of the two needs its counterpart in the
// other.
void UUserWidUser::OnLoginTextChanged(const FText&)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	J->TecladoShow = true;
	if (J->Mobile)
	{
		if (UWidget* Caja = ShellUtil::Hijo(this, TEXT("BoxEnviar")); Caja && Cast<UVerticalBoxSlot>(Caja->Slot))
		{
			Cast<UVerticalBoxSlot>(Caja->Slot)->SetPadding(FMargin(0, 0, 0, 300));
		}
	}
}

// Runs for whatever kind of commit and sends nothing: a message leaves only through ButEnviarChat.
void UUserWidUser::OnChatTextCommitted(const FText&, ETextCommit::Type)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	J->TecladoShow = false;
	if (J->Mobile)
	{
		if (UWidget* Caja = ShellUtil::Hijo(this, TEXT("BoxEnviar")); Caja && Cast<UVerticalBoxSlot>(Caja->Slot))
		{
			Cast<UVerticalBoxSlot>(Caja->Slot)->SetPadding(FMargin(0));
		}
	}
}

// Lays the page out for a conversation: input box and back button shown, the selection and button
// rows collapsed. The bottom alignment set last is undone by MuestraSiguiendo and
// MuestraListaPrivados, which share the same box.
void UUserWidUser::VistaConversacion()
{
	ShellUtil::Visibilidad(this, TEXT("BoxEnviar"), Visible);
	ShellUtil::Visibilidad(this, TEXT("BoxSelecValor"), Colapsado);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxButon"), Colapsado);
	ShellUtil::Visibilidad(this, TEXT("HorizontalUserNormal"), Colapsado);
	ShellUtil::Visibilidad(this, TEXT("ButAtras"), Visible);
	if (UImage* Imagen = ShellUtil::Hijo<UImage>(this, TEXT("ImageUser")))
	{
		Imagen->SetDesiredSizeOverride(FVector2D(40, 40));
	}
	ShellUtil::Visibilidad(this, TEXT("VerticalBoxChat"), Visible);
	AlineaVista(this, VAlign_Bottom);
}

// Builds one row and adds it to FilasPrivados and to the box: a message of the open conversation
// when EnLista is 0, a conversation of the list when it is 1. List rows are placed only
// provisionally, since MuestraListaPrivados empties the box and adds them again in its own order.
void UUserWidUser::MuestraPrivados(FMensajeForo Mensaje, int32 EnLista)
{
	// Kept in the member because the two list views scroll through it without looking it up
	// themselves.
	ScrollMensajes = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes"));
	UUserWidMenPrivado* Fila = Crea<UUserWidMenPrivado>(this, TEXT("/Game/Geometry/Meshes/WidgetMenPrivado.WidgetMenPrivado_C"));
	if (Fila == nullptr)
	{
		return;
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const FString Yo = J ? J->Personaje.NombreUser : FString();
	Fila->Propietario = this;
	Fila->Tipo = EnLista == 1 ? 1 : 0;
	Fila->Inicia();
	ShellUtil::PonTexto(Fila, TEXT("TextNombre"), Mensaje.EnlaceMensaje);
	ShellUtil::PonTexto(Fila, TEXT("TextFecha"), Mensaje.HoraMensaje);
	ShellUtil::PonTexto(Fila, TEXT("RichTexMensa"), FTextoForo::EscapaTextoRico(Mensaje.TextoMensaje));
	const bool bPropia = Igual(Mensaje.EnlaceMensaje, Yo);
	UBorder* Borde = ShellUtil::Hijo<UBorder>(Fila, TEXT("Border"));
	if (bPropia && Borde)
	{
		Borde->SetBrushColor(FLinearColor(FColor::FromHex(TEXT("E6FFE7FF"))));
	}
	if (EnLista == 1)
	{
		// Unread takes both conditions: with Entero2 at 0 the row turns orange, unless
		// UsuarioRespuesta is the player, when it stays white. This colour replaces the green set
		// above for the player's own name.
		const bool bNoLeido = Mensaje.Entero2 == 0 && !Igual(Mensaje.UsuarioRespuesta, Yo);
		if (Borde)
		{
			Borde->SetBrushColor(bNoLeido ? FLinearColor(FColor(243, 156, 18, 255)) : FLinearColor(FColor::FromHex(TEXT("FFFFFF"))));
		}
		ShellUtil::Visibilidad(Fila, TEXT("ImageUser"), Visible);
		Fila->NombreUsuario = Mensaje.EnlaceMensaje;
		Fila->IdUsuario = Mensaje.IdUsuario;
		Fila->Inicia();
	}
	TUniquePtr<FFilaPrivado> Registro = MakeUnique<FFilaPrivado>();
	Registro->Widget = Fila;
	Registro->Imagen = ShellUtil::Hijo<UImage>(Fila, TEXT("ImageUser"));
	if (!Mensaje.AvatarUsuario.IsEmpty())
	{
		Registro->Direccion = DireccionAvatar(Mensaje.AvatarUsuario);
	}
	// An avatar equal to the page user's needs no download of its own. If that texture has not
	// arrived yet, the row stays without it until the callback in PideImagen finds the row by its
	// address.
	if (!Registro->Direccion.IsEmpty())
	{
		if (!Igual(Registro->Direccion, Usuario.Avatar))
		{
			PideImagen(Registro->Direccion, 2);
		}
		else if (Usuario.Textura)
		{
			PonImagen(Registro->Imagen, Usuario.Textura);
		}
	}
	// The two marks appear on the player's own messages in a conversation, and on list rows whose
	// two names differ. The comparisons bind tighter than the conditional: Entero2 at 0 or 1 shows
	// ImageVistoNo alone, 2 shows ImageVisto alone.
	if ((bPropia && EnLista == 0) || (EnLista == 1 && !Igual(Mensaje.UsuarioRespuesta, Mensaje.EnlaceMensaje)))
	{
		ShellUtil::Visibilidad(Fila, TEXT("ImageVisto"), Mensaje.Entero2 == 0 || Mensaje.Entero2 == 1 ? Colapsado : Visible);
		ShellUtil::Visibilidad(Fila, TEXT("ImageVistoNo"), Mensaje.Entero2 == 2 ? Colapsado : Visible);
	}
	FilasPrivados.Add(std::move(Registro));
	if (UVerticalBox* Caja = ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalBoxChat")))
	{
		Caja->SetVisibility(Visible);
		if (UVerticalBoxSlot* Hueco = Caja->AddChildToVerticalBox(Fila))
		{
			// The player's messages keep to the right and the others to the left; the margin of
			// 100 on the far side stops a long message from filling the whole width.
			const bool bDerecha = bPropia;
			Hueco->SetHorizontalAlignment(bDerecha ? HAlign_Right : HAlign_Left);
			Hueco->SetPadding(bDerecha ? FMargin(100, 5, 4, 5) : FMargin(2, 5, 100, 5));
		}
	}
	if (EnLista == 0)
	{
		const UWorld* Mundo = GetWorld();
		// Held at 0.001 or more, so a recorded moment never reads as 0, not even at the start of
		// the world's time.
		MomentoScroll = Mundo ? FMath::Max(Mundo->GetTimeSeconds(), 0.001f) : 0.001f;
		if (ScrollMensajes)
		{
			ScrollMensajes->ScrollToEnd();
		}
	}
}

// Builds a row of the followed users (ListaIgnorados 0) or of the ignored ones and only stores it;
// MuestraSiguiendo puts the stored rows on the page.
void UUserWidUser::AnadirSiguiendo(FMensajeForo Registro, int32 ListaIgnorados)
{
	UUserWidSiguiendo* Fila = Crea<UUserWidSiguiendo>(this, TEXT("/Game/Geometry/Meshes/WidgetSiguiendo.WidgetSiguiendo_C"));
	if (Fila == nullptr)
	{
		return;
	}
	Fila->Pagina = this;
	Fila->ModoLista = ListaIgnorados;
	Fila->Nombre = Registro.EnlaceMensaje;
	Fila->Id = Registro.IdUsuario;
	Fila->Inicia();
	ShellUtil::PonTexto(Fila, TEXT("UserName"), Registro.EnlaceMensaje);
	ShellUtil::PonTexto(Fila, TEXT("TextDonde"), Registro.TickerValor);
	TUniquePtr<FFilaSiguiendo> F = MakeUnique<FFilaSiguiendo>();
	F->Widget = Fila;
	F->Minutos = Registro.Entero1;
	if (ListaIgnorados == 0)
	{
		// Entero1 holds minutes: 4 shows "ON:" with the text of TickerValor, 5 shows "OFF:" with
		// "5 Min." in its place. MuestraSiguiendo splits its groups at the same 5, so both limits
		// must change together.
		const bool bFuera = Registro.Entero1 >= 5;
		if (bFuera)
		{
			ShellUtil::PonTexto(Fila, TEXT("TextDonde"), TextoMinutos(Registro.Entero1));
			if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(Fila, TEXT("TextDonde")))
			{
				T->SetColorAndOpacity(FSlateColor(FLinearColor(0, 0, 0, 1)));
			}
		}
		ShellUtil::PonTexto(Fila, TEXT("TextOn"), bFuera ? TEXT("OFF:") : TEXT("ON:"));
		if (bFuera)
		{
			if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(Fila, TEXT("TextOn")))
			{
				T->SetColorAndOpacity(FSlateColor(FLinearColor(1, 0, 0, 1)));
			}
		}
		ShellUtil::Visibilidad(Fila, TEXT("ImageVerde"), bFuera ? Colapsado : Visible);
		ShellUtil::Visibilidad(Fila, TEXT("ImageRojo"), bFuera ? Visible : Colapsado);
		if (UBorder* B = ShellUtil::Hijo<UBorder>(Fila, TEXT("Border")))
		{
			B->SetBrushColor(FLinearColor(FColor::FromHex(bFuera ? TEXT("FFc1d0aa") : TEXT("d6FFCFaa"))));
		}
	}
	else
	{
		// Hidden and not collapsed, so the row keeps the measures of a followed user's row.
		ShellUtil::Visibilidad(Fila, TEXT("ButMensaPrivado"), Oculto);
		ShellUtil::Visibilidad(Fila, TEXT("HorizontalBoxDonde"), Oculto);
	}
	F->Imagen = ShellUtil::Hijo<UImage>(Fila, TEXT("ImageUser"));
	F->Direccion = DireccionAvatar(Registro.AvatarUsuario);
	if (!F->Direccion.IsEmpty())
	{
		if (!Igual(F->Direccion, Usuario.Avatar))
		{
			PideImagen(F->Direccion, 3);
		}
		else if (Usuario.Textura)
		{
			PonImagen(F->Imagen, Usuario.Textura);
		}
	}
	FilasSiguiendo.Add(std::move(F));
}

void UUserWidUser::MuestraSiguiendo()
{
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxButon"), Colapsado);
	UVerticalBox* Caja = ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalBoxChat"));
	if (Caja == nullptr)
	{
		return;
	}
	Caja->SetVisibility(Visible);
	// Emptied first, since every stored row is added again below.
	Caja->ClearChildren();
	AlineaVista(this, VAlign_Fill);
	if (ScrollMensajes)
	{
		ScrollMensajes->ScrollToStart();
	}
	// On-line users first, each group in the reverse of the reply order.
	bool bPrimeroFuera = true;
	// With minutes A 2, B 30, C 0 and D 7 in the reply, the first pass adds C and A, the second D
	// and B.
	for (const bool bEnLinea : {true, false})
	{
		for (int32 I = FilasSiguiendo.Num() - 1; I >= 0; --I)
		{
			const FFilaSiguiendo& F = *FilasSiguiendo[I];
			if ((F.Minutos < 5) != bEnLinea || F.Widget == nullptr)
			{
				continue;
			}
			UVerticalBoxSlot* Hueco = Caja->AddChildToVerticalBox(F.Widget);
			// Read before the flag is cleared in the next line, so only the first off-line row
			// gets the wider gap of 8 above it.
			const bool bSeparado = !bEnLinea && bPrimeroFuera;
			bPrimeroFuera = bEnLinea ? bPrimeroFuera : false;
			if (Hueco)
			{
				Hueco->SetPadding(bSeparado ? FMargin(4, 8, 4, 2) : FMargin(4, 2, 4, 2));
			}
		}
	}
}

// MuestraPrivados has already added the rows in the order of the reply. They are taken out and
// added again from last to first, in new slots that do not keep the left or right alignment of a
// conversation.
void UUserWidUser::MuestraListaPrivados()
{
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxButon"), Colapsado);
	UVerticalBox* Caja = ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalBoxChat"));
	if (Caja == nullptr)
	{
		return;
	}
	Caja->SetVisibility(Visible);
	Caja->ClearChildren();
	AlineaVista(this, VAlign_Fill);
	if (ScrollMensajes)
	{
		ScrollMensajes->ScrollToStart();
	}
	for (int32 I = FilasPrivados.Num() - 1; I >= 0; --I)
	{
		if (UVerticalBoxSlot* Hueco = FilasPrivados[I]->Widget ? Caja->AddChildToVerticalBox(FilasPrivados[I]->Widget) : nullptr)
		{
			Hueco->SetPadding(FMargin(4, 2, 4, 2));
		}
	}
}

// A null on either side leaves the brush as it was, so the callback in PideImagen can pass on the
// result of a failed download.
void UUserWidUser::PonImagen(UImage* Imagen, UTexture2D* Textura)
{
	if (Imagen && Textura)
	{
		Imagen->SetBrushFromTexture(Textura);
	}
}

// Tipo 1 is the page user's own picture: it is requested even when its address is already in the
// set, while rows with that address then ask for nothing. Addresses are stored in lower case to
// match Igual, which ignores case.
void UUserWidUser::PideImagen(const FString& Direccion, int32 Tipo)
{
	// One download per address: the rows and the page share what arrives.
	if (Tipo != 1 && ImagenesPedidas.Contains(Direccion.ToLower()))
	{
		return;
	}
	ImagenesPedidas.Add(Direccion.ToLower());
	FHttpModule& Modulo = Http ? *Http : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	Peticion->SetURL(Direccion);
	Peticion->SetVerb(TEXT("GET"));
	// The weak binding drops the call when the page is gone before the reply arrives.
	Peticion->OnProcessRequestComplete().BindWeakLambda(this,
	    [this, Direccion, Tipo](FHttpRequestPtr, FHttpResponsePtr R, bool bConectado)
	    {
		    UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		    UTexture2D* Textura = bConectado && R.IsValid() && J ? J->DecodificaImagen(R->GetContent()) : nullptr;
		    // The address is compared as well, so a picture requested for a row also serves the
		    // page if it is the page user's by the time it arrives.
		    if (Tipo == 1 || Igual(Direccion, Usuario.Avatar))
		    {
			    if (Textura)
			    {
				    Usuario.Textura = Textura;
				    PonImagen(Usuario.Imagen, Textura);
			    }
			    // Shown even when the download or the decoding failed, with whatever brush the
			    // widget has.
			    if (Usuario.Imagen)
			    {
				    Usuario.Imagen->SetVisibility(Visible);
			    }
		    }
		    // Rows are found by address on arrival, not remembered from the request, so those
		    // added or replaced meanwhile are treated correctly.
		    for (const TUniquePtr<FFilaPrivado>& F : FilasPrivados)
		    {
			    if (Igual(F->Direccion, Direccion))
			    {
				    PonImagen(F->Imagen, Textura);
			    }
		    }
		    for (const TUniquePtr<FFilaSiguiendo>& F : FilasSiguiendo)
		    {
			    if (Igual(F->Direccion, Direccion))
			    {
				    PonImagen(F->Imagen, Textura);
			    }
		    }
	    });
	Peticion->ProcessRequest();
}
