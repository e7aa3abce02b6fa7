// The home panel's data: the home request and its reply, the news pictures, the rows and their boxes, the week strip.
#include "ChartWindows/UserWidGrafico.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMercadoRow.h"
#include "Render2D/Texture2D.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidMenPrivado.h"
#include "UMG/UMG.h"

namespace
{
	// Counts a reply may give; a larger one is a garbled reply, not a long list.
	constexpr int64 MaxCuenta = 1000;

	// Stricter than the day calendar's count: a negative number is refused here, not taken as 0.
	// "0" and "1000" pass, "-1" and "1001" fail, and on failure Cuenta is left untouched.
	bool LeeCuenta(std::u16string_view Campo, int32& Cuenta)
	{
		int64 Valor = 0;
		if (!FLectorCampos::TextoAEntero(Campo, Valor) || Valor < 0 || Valor > MaxCuenta)
		{
			return false;
		}
		Cuenta = static_cast<int32>(Valor);
		return true;
	}

	// The trailing space separates name and day number, as in "Lunes 04". Etiquetas must keep the
	// same order and names as the table DiaSemana uses, because that method reads back the dates
	// written through this one.
	const TCHAR* const Prefijos[5] = {TEXT("Lunes "), TEXT("Martes "), TEXT("Miercoles "), TEXT("Jueves "), TEXT("Viernes ")};
	const TCHAR* const Etiquetas[5] = {
	    TEXT("TextLunes"), TEXT("TextMartes"), TEXT("TextMiercoles"), TEXT("TextJueves"), TEXT("TextViernes")};
}

// Builds the home request with the user's favourites. Two favourites A1 on P1 and B2 on P2 give
// Cuantos=2 and Valores=[A1[P1[B2[P2[, each part closed by a bracket. With none, Cuantos is 0 and
// the list is just the opening bracket.
FString UUserWidContenido::RutaHome(const TArray<FDatosGrafico>& Favoritos)
{
	FString Lista;
	for (const FDatosGrafico& F : Favoritos)
	{
		Lista += F.ISIN + TEXT("[") + F.Plaza + TEXT("[");
	}
	return TEXT("/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=") + FString::FromInt(Favoritos.Num()) + TEXT("&Valores=[") + Lista;
}

namespace
{
	// Reads the whole reply into Salida; false as soon as it does not parse.
	bool LeeEntera(const FString& Texto, UUserWidContenido::FRespuestaHome& Salida)
	{
		// The reply is a news count, the news items, then four lists of quote records, each with
		// its own count in front.
		FLectorCampos Lector(Texto);
		int32 N = 0;
		if (!LeeCuenta(Lector.Cabecera(), N) || Lector.Agotado())
		{
			return false;
		}
		for (int32 I = 0; I < N; ++I)
		{
			UUserWidContenido::FNoticiaLeida Noticia;
			// The order of these reads is the reply's format, and it differs from the order of the
			// struct's fields.
			Noticia.Titulo = Lector.LeeTexto();
			Noticia.Descripcion = Lector.LeeTexto();
			Noticia.Imagen = Lector.LeeTexto();
			Noticia.Enlace = Lector.LeeTexto();
			Noticia.Fecha = Lector.LeeTexto();
			Noticia.Nombre = Lector.LeeTexto();
			Noticia.Valor = Lector.LeeTexto();
			// One step of the reply between the value and the media code is passed over; without
			// it the code would be read from the wrong place.
			Lector.Salta();
			int32 Medio = -1;
			// A media code that isn't a number does not spoil the reply: it becomes -1, for which
			// LogoDeMedio has no logo. A reader that has run out does, in the check below.
			if (!Lector.LeeEntero(Medio))
			{
				Medio = -1;
			}
			if (Lector.Agotado())
			{
				return false;
			}
			Noticia.Medio = Medio;
			Salida.Noticias.Add(std::move(Noticia));
		}
		// Posicion runs on through all four lists and does not restart with each one, since
		// CajaDePosicion expects a place in the whole reply.
		int32 Posicion = 0;
		int32 P = Lector.Posicion();
		for (int32 L = 0; L < 4; ++L)
		{
			// A new reader starts at P for each count, because the records in between are parsed
			// by ParseaDatosGrafico, outside any reader.
			FLectorCampos Cuenta(Texto, P);
			int32 C = 0;
			if (!LeeCuenta(Cuenta.Siguiente(), C) || Cuenta.Agotado())
			{
				return false;
			}
			P = Cuenta.Posicion();
			// Posicion also advances when a record is skipped. If the second of three records has
			// no last price, the kept rows have places 0 and 2, and the next list still starts at
			// 3, so later rows don't slide into a wrong section.
			for (int32 I = 0; I < C; ++I, ++Posicion)
			{
				FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Texto, P + 1, P);
				// A record cut short ends the reply: it does not parse whole.
				if (Registro.PosicionFin <= P || Registro.ISIN.IsEmpty())
				{
					return false;
				}
				// The next record, or the next list's count, is read from where this record ended.
				P = Registro.PosicionFin;
				// A value without a last price is no row; its place stays its own.
				if (Registro.Ultimo == 0.0f)
				{
					continue;
				}
				Salida.Filas.Add(std::move(Registro));
				Salida.Posiciones.Add(Posicion);
			}
		}
		return true;
	}
}

bool UUserWidContenido::LeeRespuestaHome(const FString& Texto, FRespuestaHome& Salida)
{
	// LeeEntera only appends, so a reused Salida would otherwise mix two replies.
	Salida = FRespuestaHome();
	// Nothing of a reply that does not parse whole is kept.
	if (!LeeEntera(Texto, Salida))
	{
		Salida = FRespuestaHome();
		return false;
	}
	return true;
}

// The borders are fixed places in the reply: 0 to 2, 3 to 8, 9 and 10, 11 to 15, 16 to 20, and the
// rest from 21 on. Place 9 is therefore the first crypto row. If the reply's lists change length,
// these borders must change with them.
const TCHAR* UUserWidContenido::CajaDePosicion(int32 Posicion)
{
	if (Posicion < 0)
	{
		return nullptr;
	}
	if (Posicion <= 2)
	{
		return TEXT("VerticalBoxIndices");
	}
	if (Posicion <= 8)
	{
		return TEXT("VerticalBoxImportantes");
	}
	if (Posicion <= 10)
	{
		return TEXT("VerticalBoxCripto");
	}
	if (Posicion <= 15)
	{
		return TEXT("VerticalBoxMasSuben");
	}
	if (Posicion <= 20)
	{
		return TEXT("VerticalBoxMasBajan");
	}
	return TEXT("VerticalBoxBusquedas");
}

const TCHAR* UUserWidContenido::LogoDeMedio(int32 Medio)
{
	// The codes have gaps. One without a case here gives null, and AplicaRespuestaHome then hides
	// the logo image.
	switch (Medio)
	{
	case 0: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio0.LogoMedio0");
	case 1: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio1.LogoMedio1");
	case 6: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio6.LogoMedio6");
	case 9: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio9.LogoMedio9");
	case 13: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio13.LogoMedio13");
	case 21: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio21.LogoMedio21");
	case 22: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio22.LogoMedio22");
	case 23: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio23.LogoMedio23");
	case 29: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio29.LogoMedio29");
	case 35: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio35.LogoMedio35");
	case 36: return TEXT("/Game/Geometry/Logos/Medios/LogoMedio36.LogoMedio36");
	default: return nullptr;
	}
}

void UUserWidContenido::PedirHome()
{
	Llamadas.Add(TEXT("PedirHome"));
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	// Both steps come before the request, so they are done by the time the reply reaches
	// ColocaFilas, which calls the chat's ButLista.
	J->UltimoForo = 0;
	if (AHUDZendavo* Hud = J->HUD.Get())
	{
		Hud->MarcaRefrescoChat();
	}
	EnviarPeticion(RutaHome(J->Favoritos), 0);
}

void UUserWidContenido::ActualizaFavoritos()
{
	Llamadas.Add(TEXT("ActualizaFavoritos"));
	// The favourites are part of the home request, so a changed list means asking for the whole
	// page again.
	PedirHome();
}

void UUserWidContenido::EnviarPeticion(FString Ruta, int32 Tipo)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// A module set from outside takes the place of the engine's shared one.
	FHttpModule& Modulo = HttpModule ? *HttpModule : FHttpModule::Get();
	FString Url = (J ? J->UrlServidor : FString()) + Ruta;
	// A raw space would break the request line.
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// Type 0 is the home request and type 1 the day request. Any other type is sent too, but
	// nothing handles its reply.
	if (Tipo == 0)
	{
		// The lambda keeps its own copy of the number. If request 2 is answered after request 3
		// was sent, 2 no longer equals the counter and its reply is dropped. Home and day have
		// separate counters, so neither cancels the other.
		const int32 Numero = ++UltimaPeticionHome;
		// Bound weakly, so a reply that arrives after the panel is gone does not call into it.
		Peticion->OnProcessRequestComplete().BindWeakLambda(this,
		    [this, Numero](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
		    {
			    // An older request's reply would put back what a newer one replaced.
			    if (Numero == UltimaPeticionHome)
			    {
				    RespuestaHome(P, R, bConectado);
			    }
		    });
	}
	else if (Tipo == 1)
	{
		const int32 Numero = ++UltimaPeticionAgenda;
		Peticion->OnProcessRequestComplete().BindWeakLambda(this,
		    [this, Numero](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
		    {
			    // Only the day chosen last is shown.
			    if (Numero == UltimaPeticionAgenda)
			    {
				    RespuestaAgenda(P, R, bConectado);
			    }
		    });
	}
	Peticion->SetURL(Url);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->ProcessRequest();
}

void UUserWidContenido::RespuestaHome(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!bConectado || !Respuesta.IsValid())
	{
		if (J)
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		// Leaving here also skips the chart, the deep link and the week strip; those follow any
		// answer from the server, even one with a failing code.
		return;
	}
	Llamadas.Add(FString::Printf(TEXT("RespuestaHome %d"), Respuesta->GetResponseCode()));
	FRespuestaHome Leida;
	// A reply that failed or does not parse whole leaves the rows on screen, and their live quotes.
	if (Respuesta->GetResponseCode() == 200 && LeeRespuestaHome(Respuesta->GetContentAsString(), Leida))
	{
		AplicaRespuestaHome(std::move(Leida));
	}
	if (GrafCanvas0)
	{
		// Asks the chart again for the value it already shows, so a home refresh refreshes the
		// chart without changing it.
		const FDatosGrafico Valor = GrafCanvas0->ValorMostrado();
		GrafCanvas0->PedirValor(Valor);
	}
	DeepLinkPendiente();
	// This also starts the calendar: PonSemana ends in DiaSemana, which sends the day request. A
	// home refresh therefore moves the selection back to the current day.
	PonSemana(SemanaDe(FDateTime::Now()));
}

void UUserWidContenido::AplicaRespuestaHome(FRespuestaHome&& Leida)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Filas and PosicionesFilas are emptied and refilled together, since ColocaFilas pairs them by
	// index. The old widgets leave the boxes later, in ColocaFilas.
	Filas.Empty();
	PosicionesFilas.Empty();
	Noticias.Empty();
	UClass* ClaseNoticia = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetMenNoticia.WidgetMenNoticia_C"));
	for (FNoticiaLeida& Leido : Leida.Noticias)
	{
		UUserWidMenPrivado* Item = ClaseNoticia && GetWorld() ? CreateWidget<UUserWidMenPrivado>(GetWorld(), ClaseNoticia) : nullptr;
		if (Item == nullptr)
		{
			// Ends the news loop but not the method: the quote rows below are still built.
			break;
		}
		Item->Tipo = 2;
		Item->Inicia();
		Item->Propietario = this;
		FNoticiaHome Noticia;
		Noticia.Item = Item;
		Noticia.ImageUser = ShellUtil::Hijo<UImage>(Item, TEXT("ImageUser"));
		// The word "Sin" in any letter case stands for no picture: the image is collapsed and no
		// download starts.
		const bool bSinImagen = Leido.Imagen.Equals(TEXT("Sin"), ESearchCase::IgnoreCase);
		if (bSinImagen && Noticia.ImageUser)
		{
			Noticia.ImageUser->SetVisibility(ESlateVisibility::Collapsed);
		}
		Item->PonMensaje(Leido.Titulo);
		Item->PonDescripcion(Leido.Descripcion);
		ShellUtil::PonTexto(Item, TEXT("TextNombre"), Leido.Nombre);
		ShellUtil::PonTexto(Item, TEXT("TextValor"), Leido.Valor);
		ShellUtil::PonTexto(Item, TEXT("TextFecha"), Leido.Fecha);
		Item->Link = Leido.Enlace;
		if (UImage* Logo = ShellUtil::Hijo<UImage>(Item, TEXT("Logo")))
		{
			const TCHAR* Ruta = LogoDeMedio(Leido.Medio);
			UTexture2D* Textura = Ruta ? LoadObject<UTexture2D>(nullptr, Ruta) : nullptr;
			Logo->SetVisibility(Textura ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
			if (Textura)
			{
				Logo->SetBrushFromTexture(Textura);
			}
		}
		// The size flag is set before the style call so that the new item follows the panel's
		// current text size.
		Item->TextoGrande = FormatoLarge;
		Item->AplicaEstiloTexto();
		Noticia.Imagen = Leido.Imagen;
		Noticia.Enlace = Leido.Enlace;
		Noticia.Titulo = Leido.Titulo;
		Noticia.Descripcion = Leido.Descripcion;
		Noticia.Fecha = Leido.Fecha;
		Noticia.Nombre = Leido.Nombre;
		Noticia.Valor = Leido.Valor;
		// Must come before the picture request, because RespuestaImagen finds its item by
		// searching Noticias for the address.
		Noticias.Add(std::move(Noticia));
		if (!Leido.Imagen.IsEmpty() && !bSinImagen)
		{
			PideImagen(Leido.Imagen, 0);
		}
	}
	for (int32 I = 0; I < Leida.Filas.Num(); ++I)
	{
		FFilaMercado Fila;
		// The widget is made from the record before the record is moved into the row. A row whose
		// widget failed is still added, which keeps both lists the same length.
		Fila.Fila = CreaFila(Leida.Filas[I]);
		Fila.Datos = std::move(Leida.Filas[I]);
		Fila.Tipo = 0;
		Filas.Add(std::move(Fila));
		PosicionesFilas.Add(Leida.Posiciones[I]);
	}
	// CreaFila makes rows with Oscuro and Grande at 0, so the panel's settings are applied once
	// all rows exist.
	AplicaTema();
	AplicaTamano();
	ColocaFilas();
	ButListaPongo();
	if (const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		AjustaTamano(static_cast<int32>(Hud->TamanoViewport.X), static_cast<int32>(Hud->TamanoViewport.Y));
		ShellUtil::Visibilidad(Hud->MenuArriba, TEXT("VerticalBoxContenido"), ESlateVisibility::Visible);
	}
	ShellUtil::Visibilidad(
	    this, TEXT("HorizontalBoxNoTienes"), J && J->Favoritos.IsEmpty() ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxFavoritosCadu"), ESlateVisibility::Collapsed);
}

void UUserWidContenido::DeepLinkPendiente()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Each login state hands the link on once. Home replies arrive again and again, and later ones
	// in the same state stop here.
	if (J == nullptr || DeepLinkSesion == J->Logeado)
	{
		return;
	}
	// An automatic login still to come gets the link after it.
	const bool bLoginPorVenir = J->AutoLogin && !J->Personaje.NombreUser.IsEmpty() && !J->Pass.IsEmpty() && J->Logeado != 1;
	if (bLoginPorVenir)
	{
		// DeepLinkSesion is left unchanged, so a later home reply tries again. With an automatic
		// login pending the link waits, and once Logeado is 1 it goes through.
		return;
	}
	// Set before the call, so if DeepLink led back here the link would not be handed on twice.
	DeepLinkSesion = J->Logeado;
	if (!J->DeepLinkPendiente.IsEmpty())
	{
		Llamadas.Add(TEXT("DeepLink ") + J->DeepLinkPendiente);
		J->DeepLink(J->DeepLinkPendiente);
	}
}

UUserWidMercadoRow* UUserWidContenido::CreaFila(const FDatosGrafico& Valor)
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetMercadoRow.WidgetMercadoRow_C"));
	UUserWidMercadoRow* Fila = Clase && GetWorld() ? CreateWidget<UUserWidMercadoRow>(GetWorld(), Clase) : nullptr;
	if (Fila == nullptr)
	{
		return nullptr;
	}
	// These are set before Inicia, so the row already has its kind and layout when it takes the
	// value.
	Fila->TipoFila = 0;
	Fila->Disposicion = 1;
	Fila->FilaInicio = true;
	Fila->Oscuro = 0;
	Fila->Grande = 0;
	Fila->Inicia(Valor);
	Fila->AjustaTamano(500, 0, 0);
	return Fila;
}

void UUserWidContenido::ColocaFilas()
{
	if (UVerticalBox* Caja = ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalBoxNoticias")))
	{
		// Emptying the boxes first lets this method run repeatedly without showing an item twice.
		Caja->ClearChildren();
		for (const FNoticiaHome& N : Noticias)
		{
			if (UVerticalBoxSlot* Ranura = N.Item ? Caja->AddChildToVerticalBox(N.Item) : nullptr)
			{
				Ranura->SetPadding(FMargin(0, 6, 0, 0));
			}
		}
	}
	for (const TCHAR* Nombre : {TEXT("VerticalBoxIndices"), TEXT("VerticalBoxCripto"), TEXT("VerticalBoxMasSuben"),
	         TEXT("VerticalBoxMasBajan"), TEXT("VerticalBoxBusquedas"), TEXT("VerticalBoxImportantes")})
	{
		if (UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(this, Nombre))
		{
			Caja->ClearChildren();
		}
	}
	for (int32 I = 0; I < Filas.Num(); ++I)
	{
		UUserWidMercadoRow* Fila = Filas[I].Fila.Get();
		// A row without a recorded place falls back to its index in Filas.
		const TCHAR* Nombre = CajaDePosicion(PosicionesFilas.IsValidIndex(I) ? PosicionesFilas[I] : I);
		UVerticalBox* Caja = Nombre ? ShellUtil::Hijo<UVerticalBox>(this, Nombre) : nullptr;
		if (UVerticalBoxSlot* Ranura = Fila && Caja ? Caja->AddChildToVerticalBox(Fila) : nullptr)
		{
			Ranura->SetPadding(FMargin(0, 1, 0, 0));
		}
	}
	if (Chat)
	{
		Chat->ButLista();
	}
}

void UUserWidContenido::PideImagen(FString Direccion, int32 Tipo)
{
	// Pictures come over the web only; the reply names them.
	if (!UZendavoGameInstance::EsDireccionAbsoluta(Direccion))
	{
		return;
	}
	FHttpModule& Modulo = HttpModule ? *HttpModule : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// Picture requests carry no number, unlike those of EnviarPeticion, because the reply is
	// matched to its items by address.
	if (Tipo == 0)
	{
		Peticion->OnProcessRequestComplete().BindWeakLambda(
		    this, [this](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado) { RespuestaImagen(P, R, bConectado); });
	}
	Peticion->SetURL(Direccion);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->ProcessRequest();
}

void UUserWidContenido::RespuestaImagen(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	FString Url;
	UTexture2D* Textura = nullptr;
	// On success this gives the address and, if there is one, the texture. The response is used
	// below without another check, so a true result has to mean that it is valid.
	if (!ShellUtil::ImagenDescargada(this, Peticion, Respuesta, bConectado, MaxBytesImagen, Url, Textura))
	{
		return;
	}
	const bool bVacia = Respuesta->GetContent().IsEmpty();
	// There is no early exit: several items may share one address and all of them get the picture.
	// A late reply for news since replaced normally finds no match and changes nothing.
	for (const FNoticiaHome& N : Noticias)
	{
		if (N.ImageUser == nullptr || !N.Imagen.Equals(Url, ESearchCase::IgnoreCase))
		{
			continue;
		}
		// An empty body hides the picture. A body that gave no texture leaves the image as it was.
		if (bVacia)
		{
			N.ImageUser->SetVisibility(ESlateVisibility::Collapsed);
		}
		else if (Textura)
		{
			N.ImageUser->SetBrushFromTexture(Textura, false);
		}
	}
}

UUserWidContenido::FSemana UUserWidContenido::SemanaDe(const FDateTime& Ahora)
{
	FSemana Semana;
	// The engine counts Monday as 0.
	const int32 D = static_cast<int32>(Ahora.GetDayOfWeek());
	// Goes back D days to Monday. On Wednesday the 6th D is 2, giving Monday the 4th. On Sunday
	// the 10th D is 6, so it is also Monday the 4th: a weekend belongs to the week just ended.
	const FDateTime Lunes = Ahora - FTimespan(static_cast<int64>(D) * ETimespan::TicksPerDay);
	for (int32 I = 0; I < 5; ++I)
	{
		Semana.Dias[I] = Lunes + FTimespan(static_cast<int64>(I) * ETimespan::TicksPerDay);
	}
	// Saturday (5) and Sunday (6) have no button, so both choose Friday.
	Semana.Elegido = D > 4 ? 4 : D;
	return Semana;
}

void UUserWidContenido::PonSemana(const FSemana& Semana)
{
	for (int32 I = 0; I < 5; ++I)
	{
		ShellUtil::PonTexto(this, Etiquetas[I], Prefijos[I] + Semana.Dias[I].ToString(TEXT("%d")));
		// The full date goes into the label with the "1" suffix, where DiaSemana picks it up for
		// the request.
		ShellUtil::PonTexto(this, *(FString(Etiquetas[I]) + TEXT("1")), Semana.Dias[I].ToString(TEXT("%d/%m/%Y")));
	}
	// Last, because it reads the date labels just written; called earlier it would request the
	// calendar of whatever date they held before.
	DiaSemana(Semana.Elegido);
}
