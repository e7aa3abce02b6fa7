/*
 * Fetches pages of forum messages, shared charts and shared configurations from the server and
 * shows them as rows in the host's scroll box. A request picks its reply handler by kind; the
 * handler reads the counted records and passes them one by one to AnadirMensaje, which filters
 * them and builds the row. Filas runs from oldest to newest and is drawn backwards, while answers
 * live in FilasHilo, tied to their parent by IdPadre. Live messages wait in Pendientes until the
 * view is near the top. Clearing the list raises Generacion, which makes page replies still on
 * their way void.
 */
#include "Social/UserWidChatMensajes.h"

#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "Http/Interfaces/IHttpResponse.h"
#include "Render2D/Texture2D.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidMenChat.h"
#include "UMG/UMG.h"

// NativeOnInitialized and NativeConstruct bind two of these functions by their name as text, so a
// rename has to be made in both places.
IMPLEMENT_KALV_CLASS(UUserWidChatMensajes)
{
	KPROP(Dark);
	KPROP(TamanoTexto);
	KPROP(Tipo);
	KPROP(IdAmigo);
	KPROP(ISIN);
	KPROP(Plaza);
	KFUNC(OnClickMasMensajes);
	KFUNC(MyOnUserScrolledCallback);
	KFUNC(MostrarFilas);
}

namespace
{
	constexpr const TCHAR* ClaseMensaje = TEXT("/Game/Geometry/Meshes/WidgetMenChat.WidgetMenChat_C");
	// Below this scroll offset the view counts as being at the top: MostrarFilas shows waiting
	// messages and Recoloca may drop old rows. Further down, the rows being read must not move.
	constexpr float LimiteArriba = 600.0f;
	constexpr int32 FilasAlTope = 30;

	int32 Entero(FLectorCampos& Lector)
	{
		// Starts at 0, so a field from which no number is stored counts as 0.
		int32 Valor = 0;
		Lector.LeeEntero(Valor);
		return Valor;
	}

	// The count before the first "[" found from the second character; below 0 is none.
	int32 Cuenta(FLectorCampos& Lector)
	{
		int64 N = 0;
		FLectorCampos::TextoAEntero(Lector.Cabecera(), N);
		// The upper cap keeps the conversion to int32 exact and the reading loop bounded: 250000
		// becomes 100000, -3 becomes 0.
		return N < 0 ? 0 : (N > 100000 ? 100000 : int32(N));
	}

	// The records a reply counts, each read by Campos; a record cut short is not one and ends the reply.
	template <typename FCampos>
	void LeeRegistros(const FString& Texto, TArray<FMensajeForo>& Registros, FCampos Campos)
	{
		// The announced count is just an upper bound. The reader is checked before a record and
		// again after its fields, because it can run out halfway through; that half-filled record
		// is dropped instead of becoming a row with blank fields.
		FLectorCampos Lector(Texto);
		const int32 N = Cuenta(Lector);
		for (int32 I = 0; I < N && !Lector.Agotado(); ++I)
		{
			FMensajeForo M;
			Campos(Lector, M);
			if (Lector.Agotado())
			{
				break;
			}
			Registros.Add(std::move(M));
		}
	}

	// The number of a shared chart or configuration: the attachment's text and the row's id.
	void LeeNumero(FLectorCampos& Lector, FMensajeForo& M)
	{
		M.Adjunto = Lector.LeeTexto();
		int64 Numero = 0;
		FLectorCampos::TextoAEntero(M.Adjunto.GetStorage(), Numero);
		// A number outside 1 to 2147483647 gives id 0: "4000000000" keeps its text in Adjunto but
		// has no usable id. AnadirMensaje does not look for duplicates of id 0.
		M.IdMensaje = Numero > 0 && Numero <= 0x7fffffff ? int32(Numero) : 0;
		// These replies carry no change of the day; AnadirMensaje hides the text for kinds 50 and
		// 60.
		M.Porcentaje = TEXT("0");
	}

	// True for one to ten digits and nothing else. DireccionImagen puts the text inside a path, so
	// "12a", "-5" or anything with a slash must not pass.
	bool EsNumero(const FString& Texto)
	{
		if (Texto.IsEmpty() || Texto.Len() > 10)
		{
			return false;
		}
		for (const TCHAR C : Texto.GetStorage())
		{
			if (C < u'0' || C > u'9')
			{
				return false;
			}
		}
		return true;
	}

	void Ver(UWidget* W, bool bVisible)
	{
		if (W)
		{
			W->SetVisibility(bVisible ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		}
	}

	void Ver(const UUserWidget* Fila, const TCHAR* Nombre, bool bVisible) { Ver(ShellUtil::Hijo(Fila, Nombre), bVisible); }

	void Relleno(UWidget* W, const FMargin& Margen)
	{
		// The padding belongs to the slot, which a widget has only once it is inside a panel.
		// Callers therefore add the widget first and call this afterwards.
		if (UAlignedPanelSlot* Ranura = W ? Cast<UAlignedPanelSlot>(W->Slot) : nullptr)
		{
			Ranura->SetPadding(Margen);
		}
	}
}

// Starts with the loading mark up and the "more" button hidden, until a reply changes them. The
// row class is loaded once here; if it cannot be loaded, AnadirMensaje adds no rows.
void UUserWidChatMensajes::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	Http = &FHttpModule::Get();
	ShellUtil::EnlazaBoton(this, TEXT("ButtonMasMensajes"), this, TEXT("OnClickMasMensajes"));
	CajaMensajes = ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalBoxMensajes"));
	Marca(TEXT("BorderCargando"), ESlateVisibility::Visible);
	Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Collapsed);
	ClaseFila = LoadClass<UUserWidget>(nullptr, ClaseMensaje);
}

void UUserWidChatMensajes::NativeConstruct()
{
	Super::NativeConstruct();
	// The engine can construct a widget again when it is put back on screen, so the link to the
	// scroll box is made on the first pass alone. The host has to set ScrollAnfitrion before that.
	if (Construido == 1)
	{
		return;
	}
	Construido = 1;
	if (UScrollBox* Scroll = ScrollAnfitrion.Get())
	{
		FOnUserScrolledEvent::FDelegate Enlace;
		Enlace.BindUFunction(this, TEXT("MyOnUserScrolledCallback"));
		Scroll->OnUserScrolled.AddUnique(Enlace);
	}
}

// The host pages on scroll itself.
void UUserWidChatMensajes::MyOnUserScrolledCallback(float) {}

// Without a host scroll box the offset is 0, which counts as being at the top, so waiting messages
// are shown at once.
float UUserWidChatMensajes::Desplazamiento() const
{
	const UScrollBox* Scroll = ScrollAnfitrion.Get();
	return Scroll ? Scroll->GetScrollOffset() : 0.0f;
}

void UUserWidChatMensajes::Marca(const TCHAR* Nombre, ESlateVisibility Visibilidad) { ShellUtil::Visibilidad(this, Nombre, Visibilidad); }

void UUserWidChatMensajes::MarcaAnfitrion(const TCHAR* Nombre, ESlateVisibility Visibilidad) const
{
	ShellUtil::Visibilidad(Anfitrion.Get(), Nombre, Visibilidad);
}

// Has an effect only when the host is a chart window whose information panel exists; with the
// forum panel as host the cast gives null and nothing happens.
void UUserWidChatMensajes::MarcaPanelInformacion(bool bGraficos, ESlateVisibility Visibilidad) const
{
	const UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(Anfitrion.Get());
	if (Grafico && Grafico->GraficoInfor)
	{
		ShellUtil::Visibilidad(
		    Grafico->GraficoInfor.Get(), bGraficos ? TEXT("BorderNoTienesGraf") : TEXT("BorderNoTienesConfi"), Visibilidad);
	}
}

// False for a host that is not the forum panel. AnadirMensaje uses it to refuse rows while the
// room list is on show.
bool UUserWidChatMensajes::AnfitrionEnSalas() const
{
	const UUserWidChat* Chat = Cast<UUserWidChat>(Anfitrion.Get());
	return Chat && Chat->TipoLista == 20;
}

bool UUserWidChatMensajes::AnfitrionEn3D() const
{
	const UUserWidChat* Chat = Cast<UUserWidChat>(Anfitrion.Get());
	return Chat && Chat->ActorGrafico.IsValid();
}

void UUserWidChatMensajes::AvisoSinRespuesta() const { FTextoForo::AvisoSinRespuesta(this); }

void UUserWidChatMensajes::EnviarPeticion(FString Ruta, int32 TipoPeticion)
{
	Marca(TEXT("BorderCargando"), ESlateVisibility::Visible);
	Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Collapsed);
	Marca(TEXT("BorderNoDatos"), ESlateVisibility::Collapsed);
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	FHttpModule& Modulo = Http ? *Http : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	using FManejador = void (UUserWidChatMensajes::*)(FHttpRequestPtr, FHttpResponsePtr, bool);
	FManejador Manejador = nullptr;
	// The kind chooses the reader of the reply. A kind without a case is still sent, but its reply
	// is ignored.
	switch (TipoPeticion)
	{
	case 0:
	case 10:
	case 23:
	case 100:
	case 224:
	case 226:
	case 228: Manejador = &UUserWidChatMensajes::RespuestaMensajes; break;
	case 150: Manejador = &UUserWidChatMensajes::RespuestaGuardados; break;
	case 26: Manejador = &UUserWidChatMensajes::RespuestaHilo; break;
	case 50: Manejador = &UUserWidChatMensajes::RespuestaGraficos; break;
	case 60: Manejador = &UUserWidChatMensajes::RespuestaConfiguraciones; break;
	default: break;
	}
	if (Manejador)
	{
		// The request remembers the generation it was sent in. If it leaves with 4 and
		// BorrarMensajes raises the counter to 5 before the reply comes, the reply is dropped;
		// otherwise the rows of a tab already left would land in the new one. The weak binding
		// covers the case where the list itself is gone.
		const int32 Enviada = Generacion;
		Peticion->OnProcessRequestComplete().BindWeakLambda(this,
		    [this, Manejador, Enviada](FHttpRequestPtr P, FHttpResponsePtr R, bool C)
		    {
			    if (Enviada == Generacion)
			    {
				    (this->*Manejador)(P, R, C);
			    }
		    });
	}
	const bool bConRespuesta = Manejador != nullptr;
	// Tipo is the kind of the list on show, and both the next page and the look of the rows depend
	// on it. The answers of a thread (26) open inside that list, so they must not replace it.
	if (bConRespuesta && TipoPeticion != 26)
	{
		Tipo = TipoPeticion;
	}
	FTextoForo::Envia(Peticion, J ? J->UrlServidor : FString(), Ruta);
}

// Asks for the page after the last one read, with the same kind and filters. Saved messages (150)
// have no case here because their single page is the whole list.
void UUserWidChatMensajes::OnClickMasMensajes()
{
	Cargando = 1;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const FString Sesion = J ? TEXT("&Uk=") + J->IkUser + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser) : FString();
	const FString Usuario = J ? FString::FromInt(J->Personaje.IdUser) : TEXT("0");
	const FString Valor = TEXT("&ISIN=") + FTextoForo::CodificaParametro(ISIN) + TEXT("&Plaza=") + FTextoForo::CodificaParametro(Plaza);
	// IdMenMinimo is left by the reader of the last page and tells the server where that page
	// ended.
	const FString Cursor = TEXT("&IdMen=") + FString::FromInt(IdMenMinimo);
	switch (Tipo)
	{
	case 0:
	case 224:
	case 228: EnviarPeticion(FString::Printf(TEXT("/ForoUnreal?Tipo=%d"), Tipo) + Valor + Cursor + Sesion, Tipo); break;
	case 226: EnviarPeticion(TEXT("/ForoUnreal?Tipo=226") + Valor + Cursor + TEXT("&IdUser=") + Usuario + Sesion, 226); break;
	case 50:
		EnviarPeticion(TEXT("/ForoUnreal?Tipo=50") + Valor + TEXT("&IdAmigo=") + FString::FromInt(IdAmigo) + Cursor + Sesion, 50);
		break;
	case 60: EnviarPeticion(TEXT("/ForoUnreal?Tipo=60&IdAmigo=") + FString::FromInt(IdAmigo) + Cursor + Sesion, 60); break;
	// The address asks for 100 but the request is sent as kind 10, so Tipo stays 10 and the new
	// rows look like those already listed.
	case 10: EnviarPeticion(TEXT("/ForoUnreal?Tipo=100&Per=") + FString::FromInt(IdAmigo) + Cursor + Sesion, 10); break;
	default: break;
	}
}

void UUserWidChatMensajes::RespuestaMensajes(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	// Cargando and the marks are reset before the checks, so a failed request also leaves the
	// "more" button there to try again. Only a 200 reply with a body of 20 characters or fewer,
	// which counts as empty, hides it and shows the "no data" notice.
	Cargando = 0;
	Marca(TEXT("BorderCargando"), ESlateVisibility::Collapsed);
	Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Visible);
	if (!bConectado || !Respuesta.IsValid())
	{
		AvisoSinRespuesta();
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	if (Cuerpo.Len() > 20)
	{
		ParseaMensajes(Cuerpo, Tipo);
		return;
	}
	Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Collapsed);
	Marca(TEXT("BorderNoDatos"), ESlateVisibility::Visible);
}

void UUserWidChatMensajes::RespuestaGuardados(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	Marca(TEXT("BorderCargando"), ESlateVisibility::Collapsed);
	Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Collapsed);
	Marca(TEXT("BorderNoDatos"), ESlateVisibility::Collapsed);
	if (!bConectado || !Respuesta.IsValid())
	{
		AvisoSinRespuesta();
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	const FString Cuerpo = Respuesta->GetContentAsString();
	if (Cuerpo.Len() > 20)
	{
		// ParseaMensajes shows the "more" button when it ends, so hiding it has to come after this
		// call.
		ParseaMensajes(Cuerpo, 150);
		// Saved messages come in one page.
		Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Collapsed);
		return;
	}
	Marca(TEXT("BorderNoDatos"), ESlateVisibility::Visible);
}

void UUserWidChatMensajes::RespuestaHilo(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		return;
	}
	Marca(TEXT("BorderCargando"), ESlateVisibility::Collapsed);
	Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Visible);
	if (Respuesta->GetResponseCode() == 200)
	{
		ParseaMensajes(Respuesta->GetContentAsString(), 26);
	}
}

void UUserWidChatMensajes::RespuestaGraficos(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	RespuestaDeGrafico(Respuesta, bConectado, true);
}

void UUserWidChatMensajes::RespuestaConfiguraciones(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	RespuestaDeGrafico(Respuesta, bConectado, false);
}

// Shared path of charts and configurations: bGraficos chooses the reader and which "you have none"
// notice of the host's information panel is used.
void UUserWidChatMensajes::RespuestaDeGrafico(FHttpResponsePtr Respuesta, bool bConectado, bool bGraficos)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		AvisoSinRespuesta();
		return;
	}
	Cargando = 0;
	Marca(TEXT("BorderCargando"), ESlateVisibility::Collapsed);
	MarcaPanelInformacion(bGraficos, ESlateVisibility::Collapsed);
	Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Visible);
	const FString Cuerpo = Respuesta->GetContentAsString();
	// Unlike RespuestaMensajes, a status other than 200 is shown here as an empty list.
	if (Respuesta->GetResponseCode() == 200 && Cuerpo.Len() > 20)
	{
		bGraficos ? ParseaGraficos(Cuerpo) : ParseaConfiguraciones(Cuerpo);
		return;
	}
	MarcaPanelInformacion(bGraficos, ESlateVisibility::Visible);
	Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Collapsed);
	Marca(TEXT("BorderNoDatos"), ESlateVisibility::Visible);
}

// The order of these reads is the order of the fields in the reply, so a line moved or left out
// shifts every field after it.
void UUserWidChatMensajes::LeeMensajes(const FString& Texto, TArray<FMensajeForo>& Registros)
{
	LeeRegistros(Texto, Registros,
	    [](FLectorCampos& Lector, FMensajeForo& M)
	    {
		    M.IdMensaje = Entero(Lector);
		    M.ISIN = Lector.LeeTexto();
		    M.Plaza = Lector.LeeTexto();
		    M.TickerValor = Lector.LeeTexto();
		    M.IdUsuario = Entero(Lector);
		    M.Porcentaje = Lector.LeeTexto();
		    M.Adjunto = Lector.LeeTexto();
		    M.Imagen = Lector.LeeTexto();
		    M.MarcaAutor = Entero(Lector);
		    M.VotosUsuario = float(Entero(Lector));
		    M.PuntosUsuario = float(Entero(Lector));
		    M.NombreUsuario = Lector.LeeTexto();
		    M.AvatarUsuario = Lector.LeeTexto();
		    M.TextoMensaje = Lector.LeeTexto();
		    M.HoraMensaje = Lector.LeeTexto();
		    M.TieneRespuesta = Entero(Lector);
		    // The four fields of the quoted answer are sent only when this mark is not 0: a record
		    // has 18 fields without them and 22 with them. Reading them regardless would take the
		    // votes for text and run into the next record.
		    if (M.TieneRespuesta != 0)
		    {
			    M.TextoRespuesta = Lector.LeeTexto();
			    M.UsuarioRespuesta = Lector.LeeTexto();
			    M.NumeroRespuestas = Lector.LeeTexto();
			    M.HoraRespuestaCitada = Lector.LeeTexto();
		    }
		    M.VotosMensaje = float(Entero(Lector));
		    M.PuntosMensaje = float(Entero(Lector));
	    });
}

void UUserWidChatMensajes::LeeGraficos(const FString& Texto, TArray<FMensajeForo>& Registros)
{
	LeeRegistros(Texto, Registros,
	    [](FLectorCampos& Lector, FMensajeForo& M)
	    {
		    // Eight fields per chart; the number is the attachment and the row's id at once.
		    LeeNumero(Lector, M);
		    M.ISIN = Lector.LeeTexto();
		    M.Plaza = Lector.LeeTexto();
		    M.IdUsuario = Entero(Lector);
		    M.TickerValor = Lector.LeeTexto();
		    M.NombreUsuario = Lector.LeeTexto();
		    M.TextoMensaje = Lector.LeeTexto();
		    M.HoraMensaje = Lector.LeeTexto();
	    });
}

void UUserWidChatMensajes::LeeConfiguraciones(const FString& Texto, TArray<FMensajeForo>& Registros)
{
	LeeRegistros(Texto, Registros,
	    [](FLectorCampos& Lector, FMensajeForo& M)
	    {
		    // Four fields per configuration. There is no ISIN among them, which is why
		    // AnadirMensaje does not compare the value when Tipo is 60.
		    LeeNumero(Lector, M);
		    M.TextoMensaje = Lector.LeeTexto();
		    M.NombreUsuario = Lector.LeeTexto();
		    M.HoraMensaje = Lector.LeeTexto();
	    });
}

void UUserWidChatMensajes::ParseaMensajes(const FString& Texto, int32 TipoRespuesta)
{
	TArray<FMensajeForo> Registros;
	LeeMensajes(Texto, Registros);
	int32 Padre = INDEX_NONE;
	// The answers go under the row whose id is IdMenHilo. The index found stays good during the
	// loop because answers are stored in FilasHilo and do not move Filas.
	if (TipoRespuesta == 26)
	{
		for (int32 I = 0; I < Filas.Num(); ++I)
		{
			if (Filas[I].IdMen == IdMenHilo)
			{
				Padre = I;
				break;
			}
		}
	}
	else
	{
		// The cursor is worked out afresh for a page; answers leave it alone, or the next page
		// would start from an id inside the thread.
		IdMenMinimo = 0;
	}
	for (FMensajeForo& M : Registros)
	{
		if (TipoRespuesta == 26)
		{
			// The message the answers belong under is no longer listed: they have nowhere to go.
			if (Padre == INDEX_NONE)
			{
				break;
			}
			AnadirMensaje(std::move(M), 26, Padre, 0);
			continue;
		}
		// Keeps the lowest id of the page: 120, 118, 121 leaves 118. It is taken before
		// AnadirMensaje, which may refuse the message, so a page full of blocked users still moves
		// the cursor on. The id also has to be read before the record is moved away.
		if (IdMenMinimo == 0 || M.IdMensaje < IdMenMinimo)
		{
			IdMenMinimo = M.IdMensaje;
		}
		AnadirMensaje(std::move(M), 1, 0, 0);
	}
	// A body long enough to be read can still hold no whole record, and then the notice is shown
	// too.
	if (Registros.IsEmpty())
	{
		Marca(TEXT("BorderNoDatos"), ESlateVisibility::Visible);
	}
	Marca(TEXT("BorderCargando"), ESlateVisibility::Collapsed);
	Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Visible);
}

void UUserWidChatMensajes::ParseaGraficos(const FString& Texto)
{
	TArray<FMensajeForo> Registros;
	LeeGraficos(Texto, Registros);
	MuestraCompartidos(Registros);
}

void UUserWidChatMensajes::ParseaConfiguraciones(const FString& Texto)
{
	TArray<FMensajeForo> Registros;
	LeeConfiguraciones(Texto, Registros);
	MuestraCompartidos(Registros);
}

void UUserWidChatMensajes::MuestraCompartidos(TArray<FMensajeForo>& Registros)
{
	// The cursor is the last record's number.
	IdMenMinimo = 0;
	for (FMensajeForo& M : Registros)
	{
		// Taken from the record in reply order, not as a minimum as in ParseaMensajes, and before
		// the record is moved into the row.
		IdMenMinimo = M.IdMensaje;
		AnadirMensaje(std::move(M), 1, 0, 0);
	}
	Marca(TEXT("BorderCargando"), ESlateVisibility::Collapsed);
	Marca(TEXT("ButtonMasMensajes"), ESlateVisibility::Visible);
	Recoloca();
}

// Tint for an average of stars, fainter the lower it is: 3.5 gives grey 0.8 at opacity 0.6. From 4
// up bPropio is true and the author's star keeps its own colour; the vote button ignores bPropio
// and takes the white returned here.
FLinearColor UUserWidChatMensajes::TintaEstrella(float Media, bool& bPropio)
{
	bPropio = Media >= 4.0f;
	if (Media < 1.0f)
	{
		return FLinearColor(0.4f, 0.3f, 0.3f, 0.1f);
	}
	if (Media < 2.0f)
	{
		return FLinearColor(0.4f, 0.4f, 0.4f, 0.2f);
	}
	if (Media < 3.0f)
	{
		return FLinearColor(0.6f, 0.6f, 0.6f, 0.4f);
	}
	if (Media < 4.0f)
	{
		return FLinearColor(0.8f, 0.8f, 0.8f, 0.6f);
	}
	return FLinearColor(1.f, 1.f, 1.f, 1.f);
}

// Works on the text as received, with its decimal comma: "0,00" is blue, "-1,25" red and anything
// else green, in a lighter green on the dark scheme.
FLinearColor UUserWidChatMensajes::ColorCambio(const FString& Variacion, bool bOscuro)
{
	if (Variacion == TEXT("0,00"))
	{
		return FLinearColor(0.f, 150.f / 255.f, 250.f / 255.f, 1.f);
	}
	if (Variacion.StartsWith(TEXT("-"), ESearchCase::CaseSensitive))
	{
		return FLinearColor(1.f, 0.f, 0.f, 1.f);
	}
	return bOscuro ? FLinearColor(38.f / 255.f, 200.f / 255.f, 115.f / 255.f, 1.f) : FLinearColor(0.f, 120.f / 255.f, 0.f, 1.f);
}

// Builds the full address of a row's picture, or an empty text when there is none to fetch.
// Adjunto "57" in the small size gives UrlWeb followed by "/FilesCompartirPeq/57Grafico.jpg". With
// Adjunto "10" the file name comes from Mensaje.Imagen, which must still hold the path as
// received.
FString UUserWidChatMensajes::DireccionImagen(const FMensajeForo& Mensaje, bool bGrande) const
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const FString Web = J ? J->UrlWeb : FString();
	if (Tipo == 60)
	{
		return EsNumero(Mensaje.Adjunto)
		           ? Web + (bGrande ? TEXT("/Configuraciones/") : TEXT("/ConfiguracionesPeq/")) + Mensaje.Adjunto + TEXT("Confi.jpg")
		           : FString();
	}
	if (Mensaje.Adjunto == TEXT("10"))
	{
		return FTextoForo::EsRutaRelativa(Mensaje.Imagen)
		           ? Web + (bGrande ? TEXT("/GrafUserMen/") : TEXT("/GrafUserMenPeq/")) + Mensaje.Imagen
		           : FString();
	}
	return EsNumero(Mensaje.Adjunto)
	           ? Web + (bGrande ? TEXT("/FilesCompartir/") : TEXT("/FilesCompartirPeq/")) + Mensaje.Adjunto + TEXT("Grafico.jpg")
	           : FString();
}

void UUserWidChatMensajes::VerIcono(const FFilaMensaje& Fila) const
{
	// Ancho is already 10 less than the frame, so the icon appears from a frame width of 390.
	// Charts and configurations never show it.
	Ver(Fila.Widget.Get(), TEXT("HorizontalBoxIcono"), Ancho >= 380 && Tipo != 50 && Tipo != 60);
}

void UUserWidChatMensajes::AnadeAlFinal(UWidget* Widget)
{
	if (CajaMensajes)
	{
		CajaMensajes->AddChild(Widget);
		Relleno(Widget, FMargin(3, 4, 3, 10));
	}
}

// Filters a message, builds its row and stores it. Modo says where it goes: 1 is a row of a page,
// placed at the bottom; 26 an answer, placed under Filas[IndicePadre]; any other value a live
// message, placed at the top. ImagenGrande 1 asks for the full-size picture. A refused message
// leaves no trace and gives no error.
void UUserWidChatMensajes::AnadirMensaje(FMensajeForo Mensaje, int32 Modo, int32 IndicePadre, int32 ImagenGrande)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const bool bOtroValor =
	    !ISIN.Equals(TEXT("Todos"), ESearchCase::IgnoreCase) && Tipo != 60 && !ISIN.Equals(Mensaje.ISIN, ESearchCase::IgnoreCase);
	const bool bIgnorado = J && J->UsuariosBloqueados.Contains(Mensaje.IdUsuario);
	if (bOtroValor || bIgnorado || !Anfitrion.IsValid() || AnfitrionEnSalas())
	{
		return;
	}
	// Checked before the widget is made, since the parent row is read by this index at the end.
	if (Modo == 26 && !Filas.IsValidIndex(IndicePadre))
	{
		return;
	}
	// A live message that a page already brought, or a page that overlaps the live ones, shows once.
	const int32 Id = Mensaje.IdMensaje;
	if (Modo != 26 && Id != 0 && Filas.ContainsByPredicate([Id](const FFilaMensaje& F) { return F.IdMen == Id; }))
	{
		return;
	}
	UUserWidMenChat* Widget = ClaseFila ? Cast<UUserWidMenChat>(CreateWidget<UUserWidget>(this, ClaseFila.Get())) : nullptr;
	if (Widget == nullptr)
	{
		return;
	}
	FFilaMensaje Fila;
	Fila.IdMen = Mensaje.IdMensaje;
	Fila.Modo = Modo;
	Fila.TipoLista = Tipo;
	Fila.Widget = Widget;
	Widget->Prin = Anfitrion.Get();
	Widget->TipoLista = Tipo;
	Widget->Lista = this;
	Widget->IniciaBotones();
	Fila.Borde = ShellUtil::Hijo<UBorder>(Widget, TEXT("Border"));
	Fila.Nombre = ShellUtil::Hijo<UTextBlock>(Widget, TEXT("UserName"));
	Fila.Texto = ShellUtil::Hijo<URichTextBlock>(Widget, TEXT("RichMensaje"));
	Fila.ImagenUsuario = ShellUtil::Hijo<UImage>(Widget, TEXT("ImageUser"));
	Fila.ImagenGrafico = ShellUtil::Hijo<UImage>(Widget, TEXT("ImageGra"));
	Fila.Hora = ShellUtil::Hijo<UTextBlock>(Widget, TEXT("Hora"));
	Fila.Ticker = ShellUtil::Hijo<UTextBlock>(Widget, TEXT("Ticker"));

	// A message without a ready hour text gets one made from its date.
	ShellUtil::PonTexto(Widget, TEXT("Hora"),
	    Mensaje.HoraMensaje.IsEmpty() ? FTextoForo::HoraDeTicks(Mensaje.FechaMensaje.GetTicks()) : Mensaje.HoraMensaje);
	ShellUtil::PonTexto(Widget, TEXT("Ticker"), Mensaje.TickerValor);
	ShellUtil::PonTexto(Widget, TEXT("Porcentaje"), Mensaje.Porcentaje + TEXT("%"));
	if (UTextBlock* Cambio = ShellUtil::Hijo<UTextBlock>(Widget, TEXT("Porcentaje")))
	{
		Cambio->SetColorAndOpacity(FSlateColor(ColorCambio(Mensaje.Porcentaje, Dark == 1)));
	}
	const bool bDestacado = Mensaje.MarcaAutor == 1;
	ShellUtil::PonTexto(Widget, TEXT("UserName"), bDestacado ? Mensaje.NombreUsuario.ToUpper() : Mensaje.NombreUsuario.ToLower());
	Ver(Widget, TEXT("Pre"), bDestacado);
	Ver(Widget, TEXT("BorderLado"), bDestacado);

	// The author's average appears from 21 votes on, which also rules out dividing by 0: 84 points
	// from 24 votes show "3.5" and "(24)".
	if (Mensaje.VotosUsuario > 20.0f)
	{
		const float Media = Mensaje.PuntosUsuario / Mensaje.VotosUsuario;
		ShellUtil::PonTexto(Widget, TEXT("TextEstrellasPun"), FString::Printf(TEXT("%.1f"), double(Media)));
		Ver(Widget, TEXT("TextEstrellasPun"), true);
		bool bPropio = false;
		const FLinearColor Tinta = TintaEstrella(Media, bPropio);
		if (UImage* Estrella = ShellUtil::Hijo<UImage>(Widget, TEXT("Estrella")))
		{
			if (!bPropio)
			{
				Estrella->SetColorAndOpacity(Tinta);
			}
			Estrella->SetVisibility(ESlateVisibility::Visible);
		}
		ShellUtil::PonTexto(Widget, TEXT("TextEstrellasNum"), FString::Printf(TEXT("(%d)"), int32(Mensaje.VotosUsuario)));
		Ver(Widget, TEXT("TextEstrellasNum"), true);
	}
	// A message's own average needs a single vote; with none there would be a division by 0.
	if (Mensaje.VotosMensaje > 0.0f)
	{
		const float Media = Mensaje.PuntosMensaje / Mensaje.VotosMensaje;
		ShellUtil::PonTexto(Widget, TEXT("TextEstrellasPunMen"), FString::Printf(TEXT("%.1f"), double(Media)));
		Ver(Widget, TEXT("TextEstrellasPunMen"), true);
		bool bPropio = false;
		const FLinearColor Tinta = TintaEstrella(Media, bPropio);
		if (UButton* Valorar = ShellUtil::Hijo<UButton>(Widget, TEXT("ButValorar")))
		{
			// The style is set as a whole, so it is read first and just the normal state is
			// changed; the other states keep their look. Without a HUD the image stays and only
			// the tint changes.
			FButtonStyle Estilo = Valorar->GetStyle();
			if (const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
			{
				Estilo.Normal.SetResourceObject(Hud->EstrellaBu.Get());
			}
			Estilo.Normal.TintColor = FSlateColor(Tinta);
			Valorar->SetStyle(Estilo);
		}
		ShellUtil::PonTexto(Widget, TEXT("TextEstrellasNumMen"), FString::Printf(TEXT("(%d)"), int32(Mensaje.VotosMensaje)));
		Ver(Widget, TEXT("TextEstrellasNumMen"), true);
	}

	// The record keeps the address the row shows, and only that: no picture, no address to open.
	const FString ImagenRecibida = std::move(Mensaje.Imagen);
	Mensaje.Imagen.Reset();
	if (Mensaje.Adjunto != TEXT("0") && Mensaje.Adjunto != TEXT("12") && !Mensaje.Adjunto.IsEmpty())
	{
		// Put back for a moment because DireccionImagen reads it when Adjunto is "10"; the
		// resolved address, or an empty text, replaces it just below.
		Mensaje.Imagen = ImagenRecibida;
		const FString Direccion = DireccionImagen(Mensaje, ImagenGrande == 1);
		if (Tipo != 60 && Mensaje.Adjunto != TEXT("10") && !Direccion.IsEmpty())
		{
			Ver(Widget, TEXT("ButtonVer"), true);
			Ver(Widget, TEXT("ButtonVerWeb"), true);
		}
		// A picture the reply names outside the web server's folders is not fetched.
		Mensaje.Imagen = Direccion;
		// RespuestaImagen finds its rows by comparing this text exactly, so it has to be the same
		// address that is passed to PedirImagen.
		Fila.UrlImagen = Direccion;
		if (!Direccion.IsEmpty())
		{
			Ver(Fila.ImagenGrafico, true);
			PedirImagen(Direccion);
		}
	}
	Mensaje.EnlaceMensaje = FTextoForo::PrimerEnlace(Mensaje.TextoMensaje);
	if (!Mensaje.EnlaceMensaje.IsEmpty())
	{
		if (UWidget* Enlace = ShellUtil::Hijo(Widget, TEXT("ButVerLink")))
		{
			Enlace->SetCursor(EMouseCursor::Hand);
			Enlace->SetVisibility(ESlateVisibility::Visible);
		}
	}
	if (Mensaje.TieneRespuesta != 0)
	{
		Ver(Widget, TEXT("VerticalBoxRespuesta"), true);
		ShellUtil::PonTexto(Widget, TEXT("UserNameRespuesta"), Mensaje.UsuarioRespuesta);
		ShellUtil::PonTexto(Widget, TEXT("HoraRespuesta"), TEXT("Hora: ") + Mensaje.HoraRespuestaCitada);
		ShellUtil::PonTexto(Widget, TEXT("RespuetasNum"), TEXT("Respuestas (") + Mensaje.NumeroRespuestas + TEXT(")"));
		if (URichTextBlock* Citado = ShellUtil::Hijo<URichTextBlock>(Widget, TEXT("RichMensajeRespuesta")))
		{
			Citado->SetText(FText::FromString(TextoRico(Mensaje.TextoRespuesta)));
		}
	}
	if (Fila.Texto)
	{
		Fila.Texto->SetText(FText::FromString(TextoRico(Mensaje.TextoMensaje)));
	}

	if (Tipo == 10)
	{
		Ver(Fila.ImagenUsuario, false);
	}
	else if (FTextoForo::EsRutaRelativa(Mensaje.AvatarUsuario))
	{
		// Points to the small avatar: "Fotos/7.jpg" becomes "FotosPeq/7.jpg" and then gets the web
		// address in front.
		const FString Ruta = Mensaje.AvatarUsuario.Replace(TEXT("Fotos"), TEXT("FotosPeq"), ESearchCase::IgnoreCase);
		Mensaje.AvatarUsuario = (J ? J->UrlWeb : FString()) + TEXT("//") + Ruta;
		Fila.UrlFoto = Mensaje.AvatarUsuario;
		// An avatar already loaded in another row is reused, and FotoCargada 1 then keeps this row
		// from asking for it again.
		const FFilaMensaje* Cargada = Filas.FindByPredicate(
		    [&Fila](const FFilaMensaje& F) { return F.FotoCargada == 1 && F.UrlFoto.Equals(Fila.UrlFoto, ESearchCase::IgnoreCase); });
		if (Cargada && Cargada->ImagenUsuario && Fila.ImagenUsuario)
		{
			Fila.ImagenUsuario->SetBrush(Cargada->ImagenUsuario->GetBrush());
			Fila.FotoCargada = 1;
		}
	}
	else
	{
		// An avatar the reply names outside the web site's folders is not fetched.
		Mensaje.AvatarUsuario.Reset();
	}
	// Handed over after the picture, link and avatar fields have been rewritten, so the row holds
	// the resolved addresses and not the ones received.
	Widget->Mensaje = Mensaje;
	AplicaAspecto(Widget, Modo);

	switch (Tipo)
	{
	case 150: Ver(Widget, TEXT("ButtonBorrar"), true); break;
	case 50:
		Ver(Widget, TEXT("Porcentaje"), false);
		Ver(Widget, TEXT("BoxBotonesAbajo"), false);
		Ver(Widget, TEXT("ButtonVer"), true);
		Ver(Widget, TEXT("ButtonVerWeb"), true);
		Ver(Widget, TEXT("ButtonBorrar"), true);
		break;
	case 60:
	{
		Ver(Widget, TEXT("Porcentaje"), false);
		Ver(Widget, TEXT("BoxBotonesAbajo"), false);
		const FString Autor = Mensaje.NombreUsuario.ToLower();
		// The user's own configurations, and those of the fixed author name here, can be made the
		// default or deleted; the rest can be copied instead.
		const bool bPropia = (J && Autor == J->Personaje.NombreUser.ToLower()) || Autor == TEXT("zendavo");
		if (bPropia)
		{
			if (UWidget* Defecto = ShellUtil::Hijo(Widget, TEXT("ButtonDefecto")))
			{
				Defecto->SetVisibility(ESlateVisibility::Visible);
				// The configuration in use has its button disabled and reads "ACTIVADA";
				// QuitarDefectos undoes both.
				if (J && Mensaje.IdMensaje == J->ConfiguracionDefecto)
				{
					Defecto->SetIsEnabled(false);
					ShellUtil::PonTexto(Widget, TEXT("TextBlockDefecto"), TEXT("ACTIVADA"));
				}
			}
			Ver(Widget, TEXT("ButtonCopiar"), false);
			Ver(Widget, TEXT("ButtonBorrar"), true);
		}
		else
		{
			Ver(Widget, TEXT("ButtonDefecto"), false);
			Ver(Widget, TEXT("ButtonCopiar"), true);
			Ver(Widget, TEXT("ButtonBorrar"), false);
		}
		break;
	}
	default: break;
	}

	// Read now because Fila is moved into its array below and must not be used after that.
	const FString Foto = Fila.UrlFoto;
	const bool bPideFoto = !Foto.IsEmpty() && Fila.FotoCargada == 0;
	if (Modo == 26)
	{
		UUserWidMenChat* Padre = Filas[IndicePadre].Widget.Get();
		if (UVerticalBox* Hilo = ShellUtil::Hijo<UVerticalBox>(Padre, TEXT("VerticalBoxVerTodos")))
		{
			Hilo->AddChild(Widget);
			Relleno(Widget, FMargin(22, 4, 22, 10));
			Hilo->SetVisibility(ESlateVisibility::Visible);
		}
		Ver(Padre, TEXT("HorizontalBoxArriba"), false);
		Ver(Padre, TEXT("BoxBotonesAbajo"), false);
		// This id is what removes the answer when Recoloca or QuitarMensaje drops its parent. An
		// index would not do, since rows shift.
		Fila.IdPadre = Filas[IndicePadre].IdMen;
		FilasHilo.Add(std::move(Fila));
	}
	else
	{
		VerIcono(Fila);
		if (Modo == 1)
		{
			// Filas is drawn from its end to its start, so the bottom row is index 0. A page
			// bringing 90, 89, 88 leaves 88, 89, 90 in the array and 90 on top, and adding the
			// widget at the end of the box is enough.
			Filas.Insert(std::move(Fila), 0);
			AnadeAlFinal(Widget);
		}
		else
		{
			// A live message goes to the top, and the box is filled from top to bottom, so it has
			// to be rebuilt.
			Filas.Add(std::move(Fila));
			Recoloca();
		}
	}
	// Asked for last because PedirFoto looks through the stored rows, and this one has just become
	// one of them.
	if (bPideFoto)
	{
		PedirFoto(Foto);
	}
}

// Empties the brush so the image no longer holds the texture, then clears the pointers: replies
// that arrive later test them and skip the row.
void UUserWidChatMensajes::SueltaImagenes(FFilaMensaje& Fila)
{
	for (UImage* Imagen : {Fila.ImagenUsuario, Fila.ImagenGrafico})
	{
		if (Imagen)
		{
			Imagen->SetBrushResourceObject(nullptr);
			Imagen->RemoveFromParent();
		}
	}
	Fila.ImagenUsuario = nullptr;
	Fila.ImagenGrafico = nullptr;
}

// Rebuilds the box from Filas and, when the view is near the top, first cuts the list to 30 rows.
// Recolocando stops a nested call from clearing the box while it is being filled.
void UUserWidChatMensajes::Recoloca()
{
	if (Recolocando == 1)
	{
		return;
	}
	Recolocando = 1;
	if (Desplazamiento() < LimiteArriba && Filas.Num() > FilasAlTope)
	{
		// The surplus is taken from the start, where the oldest rows are: with 34 rows, indexes 0
		// to 3 go, along with the answers under them.
		const int32 Sobran = Filas.Num() - FilasAlTope;
		for (int32 I = 0; I < Sobran; ++I)
		{
			SueltaImagenes(Filas[I]);
			const int32 Id = Filas[I].IdMen;
			FilasHilo.RemoveAll([Id](const FFilaMensaje& R) { return R.IdPadre == Id; });
		}
		Filas.RemoveAt(0, Sobran);
	}
	if (CajaMensajes)
	{
		CajaMensajes->ClearChildren();
		for (int32 I = Filas.Num() - 1; I >= 0; --I)
		{
			AnadeAlFinal(Filas[I].Widget.Get());
		}
	}
	for (FFilaMensaje& Fila : Filas)
	{
		const FVector2D Tamano = Fila.Widget ? Fila.Widget->TamanoImagen : FVector2D(0, 0);
		// Width 0 means no picture has arrived yet. For the others, the size RespuestaImagen
		// stored is set again on the image once the rows are back in the box.
		if (Tamano.X != 0 && Fila.ImagenGrafico)
		{
			Fila.ImagenGrafico->SetDesiredSizeOverride(Tamano);
		}
	}
	Recolocando = 0;
}

// Shows the waiting messages once the view is near the top. Returns 1 when there was a queue to go
// through, even if AnadirMensaje refused its messages.
int32 UUserWidChatMensajes::MostrarFilas()
{
	if (Desplazamiento() >= LimiteArriba || Pendientes.IsEmpty())
	{
		return 0;
	}
	// The queue is taken out before the loop, so a message queued meanwhile waits for the next
	// call and does not alter the array being walked.
	const TArray<FMensajeForo> Cola = std::move(Pendientes);
	Pendientes.Empty();
	for (const FMensajeForo& Mensaje : Cola)
	{
		AnadirMensaje(Mensaje, 0, 0, 1);
	}
	MarcaAnfitrion(TEXT("BorderHayMensajes"), ESlateVisibility::Collapsed);
	return 1;
}

// Tries the queue again on each call, so scrolling back up is enough for waiting messages to
// appear.
void UUserWidChatMensajes::TickMensajes()
{
	MostrarFilas();
	Desvanece();
}

void UUserWidChatMensajes::BorrarMensajes()
{
	// Raised so that page replies still on their way are ignored. With those void, Cargando has to
	// be reset here, as their handlers will not run to do it.
	++Generacion;
	Cargando = 0;
	for (FFilaMensaje& Fila : Filas)
	{
		SueltaImagenes(Fila);
	}
	for (FFilaMensaje& Fila : FilasHilo)
	{
		SueltaImagenes(Fila);
	}
	Filas.Empty();
	FilasHilo.Empty();
	if (CajaMensajes)
	{
		CajaMensajes->ClearChildren();
	}
	if (UScrollBox* Scroll = ScrollAnfitrion.Get())
	{
		Scroll->ScrollToStart();
	}
	Recoloca();
}

// Removes a listed message together with its answers. An id that is not in Filas, such as that of
// an answer, removes nothing and the box is just rebuilt.
void UUserWidChatMensajes::QuitarMensaje(int32 IdMen)
{
	for (int32 I = Filas.Num() - 1; I >= 0; --I)
	{
		if (Filas[I].IdMen == IdMen)
		{
			SueltaImagenes(Filas[I]);
			FilasHilo.RemoveAll([IdMen](const FFilaMensaje& R) { return R.IdPadre == IdMen; });
			Filas.RemoveAt(I);
			break;
		}
	}
	Recoloca();
}

// Returns the rows to the state before one was marked as the default, so that an earlier
// "ACTIVADA" does not stay on show.
void UUserWidChatMensajes::QuitarDefectos()
{
	for (const FFilaMensaje& Fila : Filas)
	{
		if (UWidget* Defecto = ShellUtil::Hijo(Fila.Widget.Get(), TEXT("ButtonDefecto")))
		{
			Defecto->SetVisibility(ESlateVisibility::Visible);
			Defecto->SetIsEnabled(true);
		}
		ShellUtil::PonTexto(Fila.Widget.Get(), TEXT("TextBlockDefecto"), TEXT("Por Defecto"));
	}
}

void UUserWidChatMensajes::AjustaTamano(int32 NuevoAncho, int32 NuevoAlto, int32)
{
	// Same rule as the panel's Dimensiona: a frame of 500 stores 490, and a later call with 490
	// leaves it there instead of taking off another 10.
	if (NuevoAncho != Ancho)
	{
		Ancho = NuevoAncho - 10;
		Alto = NuevoAlto;
	}
	for (const FFilaMensaje& Fila : Filas)
	{
		VerIcono(Fila);
	}
}

void UUserWidChatMensajes::PedirImagen(const FString& Direccion)
{
	// ImagenesPedidas holds the addresses on their way, so rows with the same picture share one
	// download; the reply reaches them all through UrlImagen. Generacion plays no part here: after
	// a clear, the reply simply finds no matching row.
	if (ImagenesPedidas.Contains(Direccion))
	{
		return;
	}
	ImagenesPedidas.Add(Direccion);
	FHttpModule& Modulo = Http ? *Http : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	Peticion->OnProcessRequestComplete().BindWeakLambda(
	    this, [this, Direccion](FHttpRequestPtr, FHttpResponsePtr R, bool C) { RespuestaImagen(Direccion, R, C); });
	Peticion->SetURL(Direccion);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->ProcessRequest();
}

void UUserWidChatMensajes::PedirFoto(const FString& Direccion)
{
	const FFilaMensaje* Cargada = Filas.FindByPredicate(
	    [&Direccion](const FFilaMensaje& F) { return F.FotoCargada == 1 && F.UrlFoto.Equals(Direccion, ESearchCase::IgnoreCase); });
	// A loaded row of that avatar supplies its brush to the rows in both arrays that still lack
	// it, and no request is made.
	if (Cargada && Cargada->ImagenUsuario)
	{
		const FSlateBrush Brocha = Cargada->ImagenUsuario->GetBrush();
		for (TArray<FFilaMensaje>* Lista : {&Filas, &FilasHilo})
		{
			for (FFilaMensaje& F : *Lista)
			{
				if (F.FotoCargada == 0 && F.ImagenUsuario && F.UrlFoto.Equals(Direccion, ESearchCase::IgnoreCase))
				{
					F.ImagenUsuario->SetBrush(Brocha);
					F.FotoCargada = 1;
				}
			}
		}
		return;
	}
	// One download per avatar at a time; RespuestaFoto fills the rows that were waiting for it.
	if (FotosPedidas.Contains(Direccion))
	{
		return;
	}
	FotosPedidas.Add(Direccion);
	FHttpModule& Modulo = Http ? *Http : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	Peticion->OnProcessRequestComplete().BindWeakLambda(
	    this, [this, Direccion](FHttpRequestPtr, FHttpResponsePtr R, bool C) { RespuestaFoto(Direccion, R, C); });
	Peticion->SetURL(Direccion);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->ProcessRequest();
}

void UUserWidChatMensajes::RespuestaFoto(const FString& Direccion, FHttpResponsePtr Respuesta, bool bConectado)
{
	// Removed before any check, so a failed download can be asked for again by a later row.
	FotosPedidas.Remove(Direccion);
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!bConectado || !Respuesta.IsValid() || Respuesta->GetResponseCode() != 200 || J == nullptr)
	{
		return;
	}
	// One texture for every row of that avatar.
	UTexture2D* Textura = J->DecodificaImagen(Respuesta->GetContent());
	if (Textura == nullptr)
	{
		return;
	}
	for (TArray<FFilaMensaje>* Lista : {&Filas, &FilasHilo})
	{
		for (FFilaMensaje& F : *Lista)
		{
			// Compared without regard to case, as in PedirFoto and AnadirMensaje, so rows that
			// share a download also share its result.
			if (F.ImagenUsuario && F.UrlFoto.Equals(Direccion, ESearchCase::IgnoreCase))
			{
				F.FotoCargada = 1;
				F.ImagenUsuario->SetBrushResourceObject(Textura);
			}
		}
	}
}

void UUserWidChatMensajes::RespuestaImagen(const FString& Direccion, FHttpResponsePtr Respuesta, bool bConectado)
{
	ImagenesPedidas.Remove(Direccion);
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!bConectado || !Respuesta.IsValid() || Respuesta->GetResponseCode() != 200 || J == nullptr)
	{
		return;
	}
	UTexture2D* Textura = J->DecodificaImagen(Respuesta->GetContent());
	if (Textura == nullptr)
	{
		return;
	}
	// The closing slash matters: "/FilesCompartirPeq/" does not contain "/FilesCompartir/".
	// Full-size forum pictures are thus shown at 350 by 350, while small ones and configurations
	// keep the texture's size.
	const bool bCuadrada = Direccion.Contains(TEXT("/GrafUserMen/")) || Direccion.Contains(TEXT("/FilesCompartir/"));
	const FVector2D Tamano = bCuadrada ? FVector2D(350, 350) : FVector2D(Textura->GetSizeX(), Textura->GetSizeY());
	for (TArray<FFilaMensaje>* Lista : {&Filas, &FilasHilo})
	{
		for (FFilaMensaje& F : *Lista)
		{
			if (F.ImagenGrafico && F.Widget && F.UrlImagen == Direccion)
			{
				F.ImagenGrafico->SetBrushResourceObject(Textura);
				// Kept in the row as well, because Recoloca reads it to set the size again after a
				// rebuild.
				F.Widget->TamanoImagen = Tamano;
				F.ImagenGrafico->SetDesiredSizeOverride(Tamano);
			}
		}
	}
}
