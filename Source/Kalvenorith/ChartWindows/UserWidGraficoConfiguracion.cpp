// The chart pane's saved configurations, display defaults, shared charts and the upload of a chart or a configuration.
#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Http/HttpModule.h"
#include "ImageWrapper/IImageWrapperModule.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChatMensajes.h"
#include "UMG/UMG.h"
#include "Json/JsonObjectConverter.h"

#include <cstring>

namespace
{
	constexpr const TCHAR* TextoErrorConfi = TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo.");
	constexpr const TCHAR* TextoErrorGrafico = TEXT("Se ha producido un error al enviar el grafico,intentelo de nuevo.");

	// Plain digits read as a whole number; 0 for any other text (no sign, grouping or decimals).
	int32 Entero(const FString& Texto)
	{
		// Spaces around the digits are allowed: " 42 " gives 42, while "4 2", "-42" and an empty
		// text give 0.
		const FString T = Texto.TrimStartAndEnd();
		int64 V = 0;
		for (const TCHAR C : T.GetStorage())
		{
			// The size test comes before the multiplication, so V stays far inside 64 bits however
			// long the text is. 2147483648 passes the loop and is turned into 0 by the last line.
			if (C < u'0' || C > u'9' || V > 0x7fffffff)
			{
				return 0;
			}
			V = V * 10 + (C - u'0');
		}
		return V <= 0x7fffffff ? int32(V) : 0;
	}
}

FString UUserWidGrafico::NombreCorto(const FString& Nombre, int32 Maximo)
{
	// The two dots come on top of the limit: with 10, "Configuracion" becomes "Configurac..", 12
	// characters, while a name of exactly 10 stays whole.
	return Nombre.Len() > Maximo ? Nombre.Left(Maximo) + TEXT("..") : Nombre;
}

// Sends one GET and returns at once; the result arrives later in the lambda, where Tipo chooses
// the method that takes the body. A new kind of request therefore needs its own case there, unless
// its reply can be ignored.
void UUserWidGrafico::EnviarPeticionConfi(int32 Tipo, const FString& Ruta)
{
	UZendavoGameInstance* J = Juego();
	if (!J || Cerrado)
	{
		return;
	}
	// The documents lie on the web server; the rest goes to the data server.
	const bool bWeb = Ruta.StartsWith(TEXT("/Configuraciones/")) || Ruta.StartsWith(TEXT("/FilesCompartir/"));
	// These three kinds fetch a document that is then loaded into the chart, so the pane shows a
	// wait until the reply. The others run unnoticed.
	const bool bEspera = Tipo == PeticionCompartido || Tipo == PeticionCargarConfi || Tipo == PeticionConfiDefecto;
	if (bEspera)
	{
		EmpiezaEspera();
	}
	FHttpModule& Modulo = J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// Bound weakly, so a reply that comes after the pane is destroyed does not run. It must be
	// bound before ProcessRequest.
	Peticion->OnProcessRequestComplete().BindWeakLambda(this,
	    [this, Tipo, bEspera](FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
	    {
		    // Done before any of the returns below, so each wait begun is ended also when the
		    // connection fails, the status is an error or the pane has closed.
		    if (bEspera)
		    {
			    TerminaEspera();
		    }
		    const bool bRespuesta = bConectado && Respuesta.IsValid();
		    const int32 Estado = bRespuesta ? Respuesta->GetResponseCode() : 0;
		    const FString Cuerpo = bRespuesta ? Respuesta->GetContentAsString() : FString();
		    // The pane can close between sending and reply, so the check made before sending is
		    // not enough.
		    if (Cerrado)
		    {
			    return;
		    }
		    if (!bRespuesta)
		    {
			    AvisoSinRespuesta();
			    return;
		    }
		    // Only a missing response raises a notice; a reply with another status is dropped
		    // silently and the pane keeps what it shows.
		    if (Estado != 200)
		    {
			    return;
		    }
		    switch (Tipo)
		    {
		    case PeticionCompartido: RespuestaGraficoCompartido(Cuerpo); break;
		    case PeticionCargarConfi: RespuestaCargarConfi(Cuerpo); break;
		    case PeticionDefectoConfi: RespuestaDefectoConfi(Cuerpo); break;
		    case PeticionConfiDefecto: RespuestaConfiDefecto(Cuerpo); break;
		    case PeticionCopiarConfi: RespuestaCopiarConfi(Cuerpo); break;
		    case PeticionBorrarConfi: RefrescaListaConfi(); break;
		    // Deleting a shared message ends here, as its entry has already left the list.
		    default: break;
		    }
	    });
	Peticion->SetURL((bWeb ? J->UrlWeb : J->UrlServidor) + Ruta);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Peticion->ProcessRequest();
}

FString UUserWidGrafico::Sesion() const
{
	const UZendavoGameInstance* J = Juego();
	// Starts with an ampersand, so it can only be added to a route that already has a query. The
	// key is encoded so that its characters cannot split the query; without a game instance the
	// result is empty.
	return J ? TEXT("&Uk=") + FGenericPlatformHttp::UrlEncode(J->IkUser) + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser) : FString();
}

void UUserWidGrafico::CargarGraficoCompartido(int32 Id)
{
	Llamadas.Add(FString::Printf(TEXT("CargarGraficoCompartido %d"), Id));
	EnviarPeticionConfi(PeticionCompartido, FString::Printf(TEXT("/FilesCompartir/%dGrafico.xml"), Id));
}

void UUserWidGrafico::RespuestaGraficoCompartido(const FString& Cuerpo) { CargarXml(Cuerpo, 0); }

void UUserWidGrafico::BorrarMensajeCompartido(int32 Numero)
{
	Llamadas.Add(FString::Printf(TEXT("BorrarMensajeCompartido %d"), Numero));
	EnviarPeticionConfi(PeticionBorrarMensaje, FString::Printf(TEXT("/ForoUnreal?Tipo=51&IdMen=%d"), Numero) + Sesion());
	if (GraficoInfor && GraficoInfor->ListaGraficos)
	{
		// Taken off the list at once, without waiting for the server's answer.
		GraficoInfor->ListaGraficos->QuitarMensaje(Numero);
	}
}

void UUserWidGrafico::CargarConfi(int32 Numero)
{
	Llamadas.Add(FString::Printf(TEXT("CargarConfi %d"), Numero));
	CierraMenu(TEXT("MenuAnchorConfiGra"));
	EnviarPeticionConfi(PeticionCargarConfi, FString::Printf(TEXT("/Configuraciones/%dConfi.xml"), Numero));
	// The name is shown before the document arrives, so it changes even if the load then fails.
	VerNombreConfi(Numero);
}

void UUserWidGrafico::RespuestaCargarConfi(const FString& Cuerpo) { CargarXml(Cuerpo, 1); }

// First of two requests: the reply to this one carries a number, RespuestaDefectoConfi asks for
// that document, and RespuestaConfiDefecto stores and applies it.
void UUserWidGrafico::DefectoConfi(int32 Numero)
{
	Llamadas.Add(FString::Printf(TEXT("DefectoConfi %d"), Numero));
	CierraMenu(TEXT("MenuAnchorConfiGra"));
	EnviarPeticionConfi(PeticionDefectoConfi, FString::Printf(TEXT("/MensajeNuevo?Tipo=DefectoConfi&Cual=%d"), Numero) + Sesion());
	VerNombreConfi(Numero);
	// Number 0 is the standard configuration. Its label is set after VerNombreConfi, which could
	// match a list entry whose id is still 0.
	if (Numero == 0)
	{
		PonTextoConfi(TEXT("Estandar"));
	}
}

void UUserWidGrafico::RespuestaDefectoConfi(const FString& Cuerpo)
{
	UZendavoGameInstance* J = Juego();
	if (!J)
	{
		return;
	}
	// The document is asked for by the number read, never by the reply's text.
	J->ConfiguracionDefecto = Entero(Cuerpo);
	EnviarPeticionConfi(PeticionConfiDefecto, FString::Printf(TEXT("/Configuraciones/%dConfi.xml"), J->ConfiguracionDefecto));
}

void UUserWidGrafico::RespuestaConfiDefecto(const FString& Cuerpo)
{
	if (UZendavoGameInstance* J = Juego())
	{
		// The text is kept in the game instance as well as loaded here, so the default outlives
		// this pane.
		J->ConfiguracionXML = Cuerpo;
	}
	CargarXml(Cuerpo, 1);
	ConfiguracionPendiente.Reset();
}

void UUserWidGrafico::CopiarConfi(int32 Numero)
{
	Llamadas.Add(FString::Printf(TEXT("CopiarConfi %d"), Numero));
	// Unlike a deletion, the list is left alone until the reply, because the copy's id comes from
	// the server.
	EnviarPeticionConfi(PeticionCopiarConfi, FString::Printf(TEXT("/MensajeNuevo?Tipo=CopiarConfi&Cual=%d"), Numero) + Sesion());
}

void UUserWidGrafico::RespuestaCopiarConfi(const FString& Cuerpo)
{
	TArray<FString> Partes;
	// The reply is the new id and the name split by a bracket: "57[Mi copia" gives id 57 and name
	// "Mi copia". Empty parts are kept, so a missing id reads as 0 and the name does not slide
	// into its place.
	Cuerpo.ParseIntoArray(Partes, TEXT("["), false);
	if (UZendavoGameInstance* J = Juego())
	{
		TUniquePtr<FDatosCartera> Entrada = MakeUnique<FDatosCartera>();
		Entrada->IdCartera = Partes.IsEmpty() ? 0 : Entero(Partes[0]);
		Entrada->Nombre = Partes.Num() > 1 ? Partes[1] : FString();
		J->Configuraciones.Add(std::move(Entrada));
	}
	RefrescaListaConfi();
}

void UUserWidGrafico::BorrarConfi(int32 Numero)
{
	Llamadas.Add(FString::Printf(TEXT("BorrarConfi %d"), Numero));
	if (UZendavoGameInstance* J = Juego())
	{
		// Null entries are skipped and only the first match is removed. INDEX_NONE means the list
		// did not hold the number, and the server is still asked to delete it.
		const int32 I =
		    J->Configuraciones.IndexOfByPredicate([Numero](const TUniquePtr<FDatosCartera>& C) { return C && C->IdCartera == Numero; });
		if (I != INDEX_NONE)
		{
			J->Configuraciones.RemoveAt(I);
		}
	}
	EnviarPeticionConfi(PeticionBorrarConfi, FString::Printf(TEXT("/MensajeNuevo?Tipo=BorrarConfi&Cual=%d"), Numero) + Sesion());
}

// Runs after the server has answered a copy or a deletion, so the panel is rebuilt from the list
// already changed.
void UUserWidGrafico::RefrescaListaConfi()
{
	// Only a panel that exists: these requests start from its own lists.
	if (GraficoInfor && PanelMostrado)
	{
		GraficoInfor->ButConfigurar();
		GraficoInfor->ButMenUser();
	}
}

void UUserWidGrafico::VerNombreConfi(int32 Numero)
{
	const UZendavoGameInstance* J = Juego();
	if (!J)
	{
		return;
	}
	for (const TUniquePtr<FDatosCartera>& C : J->Configuraciones)
	{
		if (C && C->IdCartera == Numero)
		{
			// The label gets at most 10 characters of the name plus the dots. When no entry
			// matches, the previous text stays.
			PonTextoConfi(NombreCorto(C->Nombre, 10));
			return;
		}
	}
}

void UUserWidGrafico::PonTextoConfi(const FString& Texto) { ShellUtil::PonTexto(this, TEXT("TextConfiNombre"), Texto); }

FString UUserWidGrafico::TextoConfi() const
{
	const UTextBlock* T = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextConfiNombre"));
	return T ? T->GetText().ToString() : FString();
}

void UUserWidGrafico::GuardarDefecto()
{
	Llamadas.Add(TEXT("GuardarDefecto"));
	UZendavoGameInstance* J = Juego();
	// A pane in forum mode never overwrites the user's defaults.
	if (ModoForo || !J || !GrafCanvas)
	{
		return;
	}
	const FGraficoMotor& M = GrafCanvas->Motor;
	// A reference, so the fields written below change the game instance's own defaults and not a
	// copy.
	FGraficoDefectoDef& G = J->GraficoDefecto;
	G.GraficoAjustadoDividendo = M.AjustoDividendos;
	G.TipoGrafico = M.TipoGrafico;
	G.MostrarAlarmas = M.MostrarAlarmas;
	G.MostrarCarteras = M.MostrarCarteras;
	G.MostrarPrimer = M.MostrarPrimer;
	G.VerPivotsPoint = M.VerPivotsPoint;
	G.MostrarSoportes = M.MostrarSoportes;
	G.MostrarUltimo = M.MostrarUltimo;
	G.VeoCotizacion = M.VeoCotizacion;
	G.FormatoDark = M.FormatoDark;
	G.FormatoLarge = M.FormatoLarge;
	G.MostrarPosiciones = M.MostrarPosiciones;
	G.Logaritmico = M.Escala;
	FString Json;
	FJsonObjectConverter::UStructToJsonObjectString(G, Json);
	// The function called next is given no arguments, so the JSON has to be in place before the
	// call.
	J->VenGraficoIns.Para1String = Json;
	J->CallFunctionByNameWithArguments(TEXT("GuardarDefectoGrafico"));
}

// Stacks the main chart and its visible lower panels into one picture, then compresses it to PNG.
// EnviarCompartir sends whatever this left in ImagenComprimida, so it has to run before the
// upload.
void UUserWidGrafico::CapturarImagen()
{
	Llamadas.Add(TEXT("CapturarImagen"));
	// Emptied first, so a capture that fails leaves no picture from an earlier one to be sent.
	PixelesImagen.Reset();
	ImagenComprimida.Reset();
	TamanoImagen = FIntPoint(0, 0);
	const UGraficoCanvas* Canvas = GrafCanvas.Get();
	if (!Canvas || !Canvas->CanvasGrafico)
	{
		return;
	}
	TArray<FColor> Pixeles;
	if (!Canvas->CanvasGrafico->ReadPixels(Pixeles))
	{
		return;
	}
	const int32 Ancho = Canvas->CanvasGrafico->SizeX;
	int32 Alto = Canvas->CanvasGrafico->SizeY;
	static_assert(sizeof(FColor) == 4, "a pixel is its B, G, R and A bytes");
	const auto Anade = [this](const TArray<FColor>& Origen, int32 AnchoOrigen, int32 AltoOrigen, int32 AnchoDestino)
	{
		// A pane of another width is cut, or filled with transparent pixels, row by row.
		const int32 Copia = FMath::Min(AnchoOrigen, AnchoDestino) * 4;
		// Taken before the array grows, so each panel starts right below the rows already stored.
		const int32 Inicio = PixelesImagen.Num();
		PixelesImagen.AddZeroed(AnchoDestino * AltoOrigen * 4);
		for (int32 Y = 0; Y < AltoOrigen; ++Y)
		{
			// The target counts bytes and the source counts pixels. For a 600 pixel panel in an
			// 800 pixel picture, 2400 bytes are copied into each row of 3200 and the other 800
			// stay zero. From a 1000 pixel panel 3200 are copied, and the source still steps by
			// 1000 pixels.
			std::memcpy(PixelesImagen.GetData() + Inicio + Y * AnchoDestino * 4, Origen.GetData() + Y * AnchoOrigen, Copia);
		}
	};
	// Room for twice the main chart, only to save reallocations; taller panels make the array
	// grow.
	PixelesImagen.Reserve(Ancho * Alto * 4 * 2);
	Anade(Pixeles, Ancho, Alto, Ancho);
	for (const UGraficoCanvas* Panel : CanvasArray)
	{
		// Folded panels are left out, so the picture holds what the pane shows.
		if (!Panel || !Panel->CanvasGrafico || Panel->GetVisibility() == ESlateVisibility::Collapsed)
		{
			continue;
		}
		TArray<FColor> Suyos;
		if (Panel->CanvasGrafico->ReadPixels(Suyos))
		{
			Anade(Suyos, Panel->CanvasGrafico->SizeX, Panel->CanvasGrafico->SizeY, Ancho);
			// Grows only when rows were really added, which keeps the buffer at Ancho x Alto x 4
			// bytes, as SetRaw needs. A chart of 800 x 400 with a panel 100 high gives Alto 500
			// and 1,600,000 bytes.
			Alto += Panel->CanvasGrafico->SizeY;
		}
	}
	TamanoImagen = FIntPoint(Ancho, Alto);
	IImageWrapperModule& Modulo = FImageWrapperModule::Get();
	const TSharedPtr<IImageWrapper> Png = Modulo.CreateImageWrapper(EImageFormat::PNG);
	// If the PNG cannot be made, the raw pixels and the size remain but ImagenComprimida stays
	// empty, and an upload then carries the document alone.
	if (Png && Png->SetRaw(PixelesImagen.GetData(), PixelesImagen.Num(), Ancho, Alto, ERGBFormat::BGRA, 8))
	{
		const TArray64<uint8> Bytes = Png->GetCompressed();
		ImagenComprimida.Append(Bytes.GetData(), int32(Bytes.Num()));
	}
}

TArray<uint8> UUserWidGrafico::CuerpoCompartir(const FString& Documento, const TArray<uint8>& Imagen)
{
	// The bracket parts the text from the picture's bytes. The text is kept in a variable because
	// its data is read below, and it is measured in UTF-8 bytes, where an accented letter counts
	// as two.
	const std::string Texto = (Documento + TEXT("]")).ToUtf8();
	TArray<uint8> Cuerpo;
	Cuerpo.Reserve(int32(Texto.size()) + Imagen.Num());
	Cuerpo.Append(reinterpret_cast<const uint8*>(Texto.data()), int32(Texto.size()));
	Cuerpo.Append(Imagen);
	return Cuerpo;
}

// Posts the document and the last captured picture in one body, with the name, the visibility and
// the chart's ISIN and market in the query. Tipo 1 saves a configuration and any other value
// shares a chart; it decides both the route and the method that takes the reply.
void UUserWidGrafico::EnviarCompartir(const FString& Documento, FString Nombre, int32 Publico, int32 Tipo)
{
	Llamadas.Add(FString::Printf(TEXT("EnviarCompartir %d %d %d"), Publico, Tipo, Documento.Len()));
	UZendavoGameInstance* J = Juego();
	if (!J || Cerrado)
	{
		return;
	}
	const bool bConfi = Tipo == 1;
	const FString Ruta =
	    FString(bConfi ? TEXT("/MensajeNuevo?Tipo=MensajeConfiUnreal&Public=") : TEXT("/MensajeNuevo?Tipo=MensajeGraUnreal&Public=")) +
	    FString::FromInt(Publico) + TEXT("&Men=") + FGenericPlatformHttp::UrlEncode(Nombre) + TEXT("&ISIN=") +
	    FGenericPlatformHttp::UrlEncode(DatosValor.ISIN) + TEXT("&Plaza=") + FGenericPlatformHttp::UrlEncode(DatosValor.Plaza) + Sesion();
	FHttpModule& Modulo = J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// The reply names the entry by the name this upload sent, whatever another upload did meanwhile.
	Peticion->OnProcessRequestComplete().BindWeakLambda(this,
	    [this, bConfi, Nombre](FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
	    {
		    const bool bRespuesta = bConectado && Respuesta.IsValid();
		    const int32 Estado = bRespuesta ? Respuesta->GetResponseCode() : 0;
		    const FString Cuerpo = bRespuesta ? Respuesta->GetContentAsString() : FString();
		    // Without a response the status is 0, so both methods look at bRespuesta first to tell
		    // a lost connection from a refusal.
		    bConfi ? RespuestaGuardarConfi(Nombre, Cuerpo, Estado, bRespuesta) : RespuestaCompartirGrafico(Estado, bRespuesta);
	    });
	Peticion->SetURL(J->UrlServidor + Ruta);
	Peticion->SetVerb(TEXT("POST"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/json;charset=utf-8"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("image/jpeg"));
	Peticion->SetContent(CuerpoCompartir(Documento, ImagenComprimida));
	Peticion->ProcessRequest();
}

void UUserWidGrafico::RespuestaGuardarConfi(const FString& Nombre, const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	UZendavoGameInstance* J = Juego();
	if (Cerrado || !J)
	{
		return;
	}
	if (!bRespuesta)
	{
		J->MuestraAviso(0, TEXT("Error en Servidor"), TextoErrorConfi, FString());
		return;
	}
	// The dialog closes on any reply, even an error, but stays open when none came, with the typed
	// text still in TextoCompartir.
	CerrarMenuCompartir();
	if (Estado != 200)
	{
		J->MuestraAviso(0, TEXT("Error en Servidor"), TextoErrorConfi, FString());
		return;
	}
	const int32 Id = Entero(Cuerpo);
	for (TUniquePtr<FDatosCartera>& C : J->Configuraciones)
	{
		// An entry with id 0 is one still waiting for its number. The name, compared without case,
		// finds it, and entries that already have an id are not touched.
		if (C && C->IdCartera == 0 && C->Nombre.Equals(Nombre, ESearchCase::IgnoreCase))
		{
			C->IdCartera = Id;
		}
	}
	// Cleared only on success, so after a failure the text is there for another try.
	TextoCompartir.Reset();
	VerInformacion(2);
	if (GraficoInfor)
	{
		GraficoInfor->ButMenUser();
	}
}

// Follows the same steps as RespuestaGuardarConfi, but reads no id and changes no list: a shared
// chart has no entry among the configurations.
void UUserWidGrafico::RespuestaCompartirGrafico(int32 Estado, bool bRespuesta)
{
	UZendavoGameInstance* J = Juego();
	if (Cerrado || !J)
	{
		return;
	}
	if (!bRespuesta)
	{
		J->MuestraAviso(0, TEXT("Error en Servidor"), TextoErrorConfi, FString());
		return;
	}
	CerrarMenuCompartir();
	if (Estado != 200)
	{
		J->MuestraAviso(0, TEXT("Error en Servidor"), TextoErrorGrafico, FString());
		return;
	}
	TextoCompartir.Reset();
	// Panel mode 1 follows a shared chart, where a saved configuration opens mode 2.
	VerInformacion(1);
}
