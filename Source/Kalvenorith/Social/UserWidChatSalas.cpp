// The forum panel's rooms: the favourite room buttons, entering a room and the room list.
#include "ChartWindows/UserWidgetVetana.h"
#include "CoreUObject/AssetRegistry.h"
#include "Http/Interfaces/IHttpResponse.h"
#include "Render2D/Texture2D.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidListaChat.h"
#include "UMG/UMG.h"

namespace
{
	constexpr const TCHAR* ClaseFilaSala = TEXT("/Game/Geometry/Meshes/WidgetListaChat.WidgetListaChat_C");
	// Matches the children BotonChatSelec1 to BotonChatSelec9 and the handlers OnButChat1 to
	// OnButChat9; further favourites get no button.
	constexpr int32 MaxBotones = 9;
	// Lies outside the favourite indexes 0 to 8, so one int can name either a favourite or the
	// general room.
	constexpr int32 SalaGeneral = 10;
	// A percentage in this colour is waiting for its real one: RellenarBotonFavorito paints it,
	// and ColoreaCambios looks for exactly this value.
	const FLinearColor Marcador(189.f / 255.f, 195.f / 255.f, 199.f / 255.f, 1.f);

	FLinearColor Bytes(float R, float G, float B) { return FLinearColor(R / 255.f, G / 255.f, B / 255.f, 1.f); }

	// A room button's tints: chosen or not.
	void TintaSala(UButton* Boton, bool bElegido)
	{
		if (Boton == nullptr)
		{
			return;
		}
		FButtonStyle Estilo = Boton->GetStyle();
		Estilo.Normal.TintColor = FSlateColor(bElegido ? FLinearColor(0.7f, 0.7f, 0.7f, 1.f) : FLinearColor(1.f, 1.f, 1.f, 1.f));
		Estilo.Hovered.TintColor = FSlateColor(FLinearColor(0.6f, 0.6f, 0.6f, 1.f));
		Boton->SetStyle(Estilo);
	}

	void Ver(const UUserWidget* W, const TCHAR* Nombre, ESlateVisibility V) { ShellUtil::Visibilidad(W, Nombre, V); }

	// The room's logo, only for a code that can name an asset as it is; no logo otherwise.
	UTexture2D* LogoSala(const FString& ISIN)
	{
		if (ISIN.IsEmpty() || ShellUtil::CodigoDeRuta(ISIN) != ISIN)
		{
			return nullptr;
		}
		// For ES0SI0000005 this gives /Game/Geometry/Logos/M_ES0SI0000005.M_ES0SI0000005. The
		// asset is looked up before loading, so a room without a logo does not try to load one.
		const FString Ruta = TEXT("/Game/Geometry/Logos/M_") + ISIN + TEXT(".M_") + ISIN;
		return FAssetRegistry::Exists(Ruta) ? LoadObject<UTexture2D>(nullptr, *Ruta) : nullptr;
	}
}

void UUserWidChat::OnButChat1() { SeleccionarSala(0); }
void UUserWidChat::OnButChat2() { SeleccionarSala(1); }
void UUserWidChat::OnButChat3() { SeleccionarSala(2); }
void UUserWidChat::OnButChat4() { SeleccionarSala(3); }
void UUserWidChat::OnButChat5() { SeleccionarSala(4); }
void UUserWidChat::OnButChat6() { SeleccionarSala(5); }
void UUserWidChat::OnButChat7() { SeleccionarSala(6); }
void UUserWidChat::OnButChat8() { SeleccionarSala(7); }
void UUserWidChat::OnButChat9() { SeleccionarSala(8); }
void UUserWidChat::OnButChat0() { SeleccionarSala(SalaGeneral); }

int32 UUserWidChat::TextoAEntero(FString Texto) { return UZendavoGameInstance::TextoAEntero(Texto); }

// The change in per cent with two decimals: 105 against 100 gives 5.00%, and 99.997 against 100,
// which is -0.003, gives 0.00% instead of -0.00%.
FString UUserWidChat::TextoCambio(float Ultimo, float Anterior)
{
	// Without a previous close there is no change to show: it reads as none.
	const double Cambio = Anterior != 0.0f ? double(Ultimo) * 100.0 / double(Anterior) - 100.0 : 0.0;
	// A change that rounds to nothing shows without a sign.
	const double Mostrado = FMath::IsFinite(Cambio) && FMath::Abs(Cambio) >= 0.005 ? Cambio : 0.0;
	return FString::Printf(TEXT("%.2f%%"), Mostrado);
}

// Turns the server's text into the code that ColorTendencia paints: exactly 0,00 gives 1, a minus
// sign gives 2 and the rest gives 0, so -1,25 is 2 and 0,35 is 0. The zero is matched with a
// comma, not with the point that TextoCambio writes.
int32 UUserWidChat::TendenciaDe(const FString& Cambio)
{
	if (Cambio == TEXT("0,00"))
	{
		return 1;
	}
	return Cambio.Contains(TEXT("-"), ESearchCase::CaseSensitive) ? 2 : 0;
}

void UUserWidChat::CrearBotonesFavoritos()
{
	Llamadas.Add(TEXT("CrearBotonesFavoritos"));
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const int32 Favoritos = J ? J->Favoritos.Num() : 0;
	for (int32 N = 0; N < Favoritos && N < MaxBotones; ++N)
	{
		UUserWidget* Boton = ShellUtil::Hijo<UUserWidget>(this, *FString::Printf(TEXT("BotonChatSelec%d"), N + 1));
		if (Boton == nullptr)
		{
			continue;
		}
		Ver(Boton, TEXT("ButChat"), ESlateVisibility::Visible);
		// Appended, not replaced: a second call leaves the first nine as they were.
		BotonesSala.Add(Boton);
		RellenarBotonFavorito(N);
	}
}

// Refreshes one favourite's button from J->Favoritos. A changed percentage is just marked here;
// ColoreaCambios gives it its colour later.
void UUserWidChat::RellenarBotonFavorito(int32 N)
{
	Llamadas.Add(FString::Printf(TEXT("RellenarBotonFavorito %d"), N));
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (Bloqueado == 1 || J == nullptr || !J->Favoritos.IsValidIndex(N) || N >= MaxBotones)
	{
		return;
	}
	if (ShellUtil::Hijo(this, TEXT("BotonChatSelec1")))
	{
		Ver(this, *FString::Printf(TEXT("BotonChatSelec%d"), N + 1), ESlateVisibility::Visible);
	}
	const FDatosGrafico& Favorito = J->Favoritos[N];
	const FString Cambio = TextoCambio(Favorito.Ultimo, Favorito.Anterior);
	const UUserWidget* Boton = BotonesSala.IsValidIndex(N) ? BotonesSala[N].Get() : nullptr;
	UWidget* Nombre = ShellUtil::Hijo(Boton, TEXT("TexValor"));
	UTextBlock* Por = ShellUtil::Hijo<UTextBlock>(Boton, TEXT("TextPor"));
	UWidget* Marca = ShellUtil::Hijo(Boton, TEXT("BorderChat"));
	UWidget* Cuenta = ShellUtil::Hijo(Boton, TEXT("TextMensas"));
	UWidget* Pulsar = ShellUtil::Hijo(Boton, TEXT("ButChat"));
	if (!Nombre || !Por || !Marca || !Cuenta || !Pulsar)
	{
		return;
	}
	// An unnamed favourite is an empty place: Hidden keeps its room in the layout, where Collapsed
	// would move the neighbours.
	if (Favorito.Nombre.IsEmpty())
	{
		for (UWidget* W : {Nombre, static_cast<UWidget*>(Por), Marca, Cuenta, Pulsar})
		{
			W->SetVisibility(ESlateVisibility::Hidden);
		}
		return;
	}
	ShellUtil::PonTexto(Nombre, Favorito.Nombre);
	// Repainting waits for a new text, so a button that shows the same change keeps its colour and
	// raises no flag.
	if (Por->GetText().ToString() != Cambio)
	{
		Por->SetText(FText::FromString(Cambio));
		Por->SetColorAndOpacity(FSlateColor(Marcador));
		ColorSalaPendiente = true;
		bTicksEveryFrame = true;
	}
	const bool bNuevos = Favorito.MensajesNuevos != 0;
	Marca->SetVisibility(bNuevos ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	Cuenta->SetVisibility(bNuevos ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	if (bNuevos)
	{
		ShellUtil::PonTexto(Cuenta, FString::FromInt(Favorito.MensajesNuevos));
	}
}

// The second half of a refresh: it takes up the percentages still in the Marcador colour and skips
// those already painted, so repeated calls change nothing more. The same index runs through
// buttons and favourites, bounded by both lists.
void UUserWidChat::ColoreaCambios()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (Bloqueado != 0 || J == nullptr || BotonesSala.IsEmpty() || J->Favoritos.IsEmpty())
	{
		return;
	}
	for (int32 I = 0; I < MaxBotones && I < BotonesSala.Num() && I < J->Favoritos.Num(); ++I)
	{
		UTextBlock* Por = ShellUtil::Hijo<UTextBlock>(BotonesSala[I].Get(), TEXT("TextPor"));
		if (Por == nullptr || Por->GetColorAndOpacity().GetSpecifiedColor() != Marcador)
		{
			continue;
		}
		const FDatosGrafico& F = J->Favoritos[I];
		// Compares the prices, not the shown text: 100.003 against 100 reads 0.00% and is still
		// green. Equal prices get cyan in the dark and blue in the light.
		const FLinearColor Color = F.Ultimo > F.Anterior   ? Bytes(0, 100, 1)
		                           : F.Ultimo < F.Anterior ? Bytes(255, 0, 0)
		                           : Dark == 1             ? Bytes(0, 255, 255)
		                                                   : Bytes(0, 0, 255);
		Por->SetColorAndOpacity(FSlateColor(Color));
	}
}

void UUserWidChat::ReiniciaBotonesSala()
{
	for (int32 I = 0; I < BotonesSala.Num() && I < MaxBotones; ++I)
	{
		TintaSala(ShellUtil::Hijo<UButton>(BotonesSala[I].Get(), TEXT("ButChat")), false);
	}
	TintaSala(ShellUtil::Hijo<UButton>(this, TEXT("ButChat0")), false);
	TintaSala(ShellUtil::Hijo<UButton>(this, TEXT("ButLista")), false);
}

// Enters a room: the chosen button is tinted, the room's fields are set, the window is told, the
// old messages are cleared and the request goes out last, when ISIN, Plaza and TipoLista already
// describe the new room.
void UUserWidChat::SeleccionarSala(int32 Sala)
{
	ReiniciaBotonesSala();
	if (Sala == SalaGeneral)
	{
		TintaSala(ShellUtil::Hijo<UButton>(this, TEXT("ButChat0")), true);
	}
	else if (BotonesSala.IsValidIndex(Sala))
	{
		TintaSala(ShellUtil::Hijo<UButton>(BotonesSala[Sala].Get(), TEXT("ButChat")), true);
	}
	Ver(this, TEXT("BoxBotones"), ESlateVisibility::Visible);
	Ver(this, TEXT("VerticalBoxMensaje"), ESlateVisibility::Visible);
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const bool bFavorito = Sala != SalaGeneral;
	if (bFavorito)
	{
		if (J == nullptr || !J->Favoritos.IsValidIndex(Sala))
		{
			return;
		}
		// Zeroed before the button is refilled, so RellenarBotonFavorito collapses the count of
		// unread messages.
		J->Favoritos[Sala].MensajesNuevos = 0;
		// Covers favourites alone: choosing the general room again clears the messages and asks
		// once more.
		if (J->Favoritos[Sala].ISIN.Equals(ISIN, ESearchCase::IgnoreCase))
		{
			// The room is already shown.
			RellenarBotonFavorito(Sala);
			return;
		}
	}
	ISIN = TEXT("Todos");
	Plaza = TEXT("55");
	if (bFavorito)
	{
		RellenarBotonFavorito(Sala);
		const FDatosGrafico& Favorito = J->Favoritos[Sala];
		ISIN = Favorito.ISIN;
		Plaza = Favorito.Plaza;
		Valor = Favorito;
		HintEntrada(Favorito.NombreLargo);
	}
	else
	{
		Valor = FDatosGrafico();
		Valor.ISIN = TEXT("ES0SI0000005");
		Valor.Plaza = TEXT("55");
		Valor.NombreLargo = TEXT("IBEX 35");
		Valor.Nombre = TEXT("IBEX");
		HintEntrada(TEXT("IBEX 35"));
	}
	// A panel of a 3D chart tells nobody; the home panel has no value row to show.
	if (ModoHome == 0 && !ActorGrafico.IsValid() && Ventana)
	{
		if (bFavorito)
		{
			Ventana->VerBotonesValor(1, &Valor);
		}
		else
		{
			FDatosGrafico Todos;
			Todos.ISIN = TEXT("Todos");
			Todos.Plaza = TEXT("55");
			Ventana->VerBotonesValor(0, &Todos);
		}
	}
	TipoLista = 0;
	if (ChatMensajes)
	{
		ChatMensajes->BorrarMensajes();
	}
	EnviarPeticion(FString(), 0);
}

// Changes the panel to the room list: the message parts are collapsed and the list box is shown.
// RespuestaListaSalas builds the rows and takes the loading notice away.
void UUserWidChat::ButLista()
{
	Llamadas.Add(TEXT("ButLista"));
	TipoLista = 20;
	ReiniciaBotonesSala();
	// Replaces the last room's code, so choosing that same room afterwards no longer counts as
	// already shown in SeleccionarSala and loads it again.
	ISIN = TEXT("Lista");
	if (ModoHome == 1)
	{
		Ver(this, TEXT("VerticalBoxChat"), ESlateVisibility::Collapsed);
		Ver(this, TEXT("BoxSelecValor"), ESlateVisibility::Collapsed);
	}
	else if (UScrollBox* Salas = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes")))
	{
		Salas->ClearChildren();
	}
	if (ChatMensajes)
	{
		ChatMensajes->BorrarMensajes();
	}
	FilasSalas.Empty();
	Ver(this, TEXT("BorderCargando"), ESlateVisibility::Visible);
	Ver(this, TEXT("VerticalBoxLista"), ESlateVisibility::Visible);
	Ver(this, TEXT("ScrollMensajesChat"), ESlateVisibility::Collapsed);
	Ver(this, TEXT("VerticalBoxMensaje"), ESlateVisibility::Collapsed);
	Ver(this, TEXT("BoxBotones"), ESlateVisibility::Collapsed);
	TintaSala(ShellUtil::Hijo<UButton>(this, TEXT("ButLista")), true);
	EnviarPeticion(TEXT("/ForoUnreal?Tipo=20&ISIN=") + ISIN + TEXT("&Plaza=") + FTextoForo::CodificaParametro(Plaza) +
	                   TEXT("&IdMen=0&IdUser=") + FString::FromInt(IdUser),
	    20);
}

// Reads a count and then nine texts per room. The count is an upper limit: the loop also ends when
// the reader runs out, and the room being read at that point is dropped, so no half-filled row
// comes out. A count of 0 gives an empty list.
TArray<UUserWidChat::FSala> UUserWidChat::LeeSalas(const FString& Texto)
{
	TArray<FSala> Salas;
	FLectorCampos Lector(Texto);
	const int32 Cuenta = TextoAEntero(Lector.LeeTexto());
	for (int32 I = 0; I < Cuenta && !Lector.Agotado(); ++I)
	{
		FSala S;
		// The order of these fields is the order in the answer; moving one would put the texts
		// after it into the wrong fields.
		for (FString* Campo : {&S.ISIN, &S.Plaza, &S.NombreLargo, &S.NombreCorto, &S.Mensajes, &S.Cambio, &S.Hora, &S.Texto, &S.Autor})
		{
			*Campo = Lector.LeeTexto();
		}
		if (Lector.Agotado())
		{
			break;
		}
		Salas.Add(std::move(S));
	}
	return Salas;
}

UUserWidListaChat* UUserWidChat::FilaSala(const FSala& Sala)
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, ClaseFilaSala);
	UUserWidListaChat* Fila = Clase ? Cast<UUserWidListaChat>(CreateWidget<UUserWidget>(this, Clase)) : nullptr;
	if (Fila == nullptr)
	{
		return nullptr;
	}
	if (ActorGrafico.IsValid())
	{
		Ver(Fila, TEXT("But2D"), ESlateVisibility::Visible);
	}
	Fila->Chat = this;
	ShellUtil::PonTexto(Fila, TEXT("ChatName"), Sala.NombreLargo);
	// Set before the theme, because AplicaTemaOscuro and AplicaTemaClaro colour the percentage by
	// it.
	Fila->Tendencia = TendenciaDe(Sala.Cambio);
	ShellUtil::PonTexto(Fila, TEXT("ChatPorcentaje"), TEXT("(") + Sala.Cambio + TEXT("%)"));
	ShellUtil::PonTexto(Fila, TEXT("ChatNumMensajes"), Sala.Mensajes);
	ShellUtil::PonTexto(Fila, TEXT("TextHora"), Sala.Hora);
	// A plain text block: the server's emoji spans have no picture there and are left out.
	FString Texto = Sala.Texto;
	for (int32 N = 1; N <= FTextoForo::NumEmojis; ++N)
	{
		Texto.ReplaceInline(FTextoForo::SpanEmoji(N), FString(), ESearchCase::IgnoreCase);
	}
	ShellUtil::PonTexto(Fila, TEXT("TextMesaje"), Texto);
	ShellUtil::PonTexto(Fila, TEXT("TextUserName"), Sala.Autor);
	if (UImage* Logo = ShellUtil::Hijo<UImage>(Fila, TEXT("ImageValor")))
	{
		FSlateBrush Pincel = Logo->GetBrush();
		UTexture2D* Textura = LogoSala(Sala.ISIN);
		// Also set when null, so that a picture from the layout cannot stay behind for a room
		// without a logo.
		Pincel.SetResourceObject(Textura);
		// The layout's empty logo is clear; a logo shows as it is.
		if (Textura)
		{
			Pincel.TintColor = FSlateColor(FLinearColor::White);
		}
		Pincel.ImageSize = FVector2D(50, 50);
		Logo->SetBrush(Pincel);
	}
	Fila->ISIN = Sala.ISIN;
	Fila->Plaza = Sala.Plaza;
	Fila->NombreCorto = Sala.NombreCorto;
	Fila->NombreLargo = Sala.NombreLargo;
	Fila->ModoHome = ModoHome;
	if (Dark == 1)
	{
		Fila->AplicaTemaOscuro();
	}
	else
	{
		Fila->AplicaTemaClaro();
	}
	// AplicaTamano reads TamanoTexto, ModoHome and Chat, so it runs after the three are set.
	Fila->TamanoTexto = TamanoTexto;
	Fila->AplicaTamano();
	Fila->Inicia();
	return Fila;
}

// Rebuilds the list from the answer. Without an answer it shows a notice and touches no row; with
// a status other than 200 or a body of 20 characters or fewer, FilasSalas ends empty.
void UUserWidChat::RespuestaListaSalas(FHttpResponsePtr Respuesta, bool bConectado)
{
	Ver(this, TEXT("BorderCargando"), ESlateVisibility::Collapsed);
	if (!bConectado || !Respuesta.IsValid())
	{
		FTextoForo::AvisoSinRespuesta(this);
		return;
	}
	FilasSalas.Empty();
	UVerticalBox* CajaHome = ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalBoxLista"));
	if (ModoHome == 1 && CajaHome)
	{
		CajaHome->ClearChildren();
	}
	int32 Total = 0;
	const FString Cuerpo = Respuesta->GetContentAsString();
	if (Respuesta->GetResponseCode() == 200 && Cuerpo.Len() > 20)
	{
		UScrollBox* Lista = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes"));
		for (const FSala& Sala : LeeSalas(Cuerpo))
		{
			// Added before the home limit is tested: with rooms of 5, 3 and 2 messages and two
			// rows allowed, the total is still 10. For the same reason the limit continues instead
			// of breaking.
			Total += TextoAEntero(Sala.Mensajes);
			if (ModoHome == 1 && FilasSalas.Num() >= FilasEnHome)
			{
				continue;
			}
			UUserWidListaChat* Fila = FilaSala(Sala);
			if (Fila == nullptr)
			{
				continue;
			}
			FilasSalas.Add(Fila);
			UPanelWidget* Caja = ModoHome == 1 ? static_cast<UPanelWidget*>(CajaHome) : static_cast<UPanelWidget*>(Lista);
			if (UPanelSlot* Ranura = Caja ? Caja->AddChild(Fila) : nullptr)
			{
				if (UAlignedPanelSlot* Alineada = Cast<UAlignedPanelSlot>(Ranura))
				{
					Alineada->SetPadding(ModoHome == 1 ? FMargin(1) : FMargin(1, 3, 1, 3));
				}
			}
		}
	}
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Raises the day's count and never lowers it, so a smaller total cannot undo a higher figure.
	if (J && Total > J->MensajesHoy)
	{
		J->MensajesHoy = Total;
	}
	if (ModoHome == 1)
	{
		// Runs after the loop because OcultaDetallesLista walks FilasSalas.
		OcultaDetallesLista(J && J->ZendavoVariables.GrafTamaYHome == 700);
	}
}

// Counts from the text on screen, with no request: a row showing 12 goes to 13, and one without
// the count block is read as 0. Every row with the message's ISIN is raised, whatever the case of
// its letters.
void UUserWidChat::ActualizarNumMensajes(FMensajeForo Mensaje)
{
	for (const TObjectPtr<UUserWidListaChat>& Fila : FilasSalas)
	{
		if (Fila && Fila->ISIN.Equals(Mensaje.ISIN, ESearchCase::IgnoreCase))
		{
			const UTextBlock* Cuenta = ShellUtil::Hijo<UTextBlock>(Fila.Get(), TEXT("ChatNumMensajes"));
			const int32 Antes = Cuenta ? TextoAEntero(Cuenta->GetText().ToString()) : 0;
			ShellUtil::PonTexto(Fila.Get(), TEXT("ChatNumMensajes"), FString::FromInt(Antes + 1));
		}
	}
}

void UUserWidChat::OcultaDetallesLista(bool bOcultar)
{
	for (const TObjectPtr<UUserWidListaChat>& Fila : FilasSalas)
	{
		for (const TCHAR* Nombre : {TEXT("ImageValor"), TEXT("HorizontalBoxA"), TEXT("HorizontalBoxMen")})
		{
			Ver(Fila.Get(), Nombre, bOcultar ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
		}
	}
}
