/*
 * Shows a list of quoted values, either a market fetched over HTTP or the user's favourites held
 * in the game instance. A choice empties Filas, the reply is parsed into new entries, and
 * RellenaLista then puts their rows in the scroll box and rebuilds the key index that live quotes
 * use. Eleccion numbers the choices so that late replies can be told apart. Code that changes the
 * order or number of entries has to call RellenaLista afterwards, because both the rows' indices
 * and the key index depend on it.
 */
#include "Market/UserWidMercado.h"

#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMercadoRow.h"
#include "Market/UserWidValorBotonRow.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

// More handlers are registered than NativeConstruct binds: the market choices, such as ButIbex35,
// are also called directly by the markets menu.
IMPLEMENT_KALV_CLASS(UUserWidMercado)
{
	KPROP(Disposicion);
	KFUNC(ButIbex35);
	KFUNC(ButContinuo);
	KFUNC(ButBME);
	KFUNC(ButMAB);
	KFUNC(ButDowJones);
	KFUNC(ButNasdaq);
	KFUNC(ButDivisas);
	KFUNC(ButCripto);
	KFUNC(ButFavoritos);
	KFUNC(ButValor);
	KFUNC(ButUltimo);
	KFUNC(ButDif);
	KFUNC(ButHora);
	KFUNC(ButVolumen);
	KFUNC(ButMaximo);
	KFUNC(ButMinimo);
	KFUNC(ButDark);
	KFUNC(ButLarge);
	KFUNC(ButPosi);
	KFUNC(ButListaMercados);
	KFUNC(ButCerrar);
	KFUNC(But15M);
	KFUNC(But30M);
}

namespace
{
	// Upper case makes the match ignore case: "abc1" on "55" gives "ABC1|55". The bar keeps "A1"
	// on "23" apart from "A12" on "3".
	FString ClaveDe(const FDatosGrafico& D) { return D.ISIN.ToUpper() + TEXT("|") + D.Plaza.ToUpper(); }

	AHUDZendavo* HudDe(const UObject* Objeto)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(Objeto);
		return J ? J->HUD.Get() : nullptr;
	}
}

// The pointer leads into the window's own record, so it is for immediate use only. It is null once
// the window has gone or when there was none.
FDatosGrafico* UUserWidMercado::ValorVentana() const
{
	UUserWidgetVetana* Ventana = VentanaValor.Get();
	return Ventana ? &Ventana->Valor : nullptr;
}

void UUserWidMercado::NativeConstruct()
{
	Super::NativeConstruct();
	// A widget can be constructed again when it returns to the screen; the flag keeps its buttons
	// from being bound twice.
	if (Construida)
	{
		return;
	}
	Construida = 1;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// A module set in the game instance takes precedence over the engine's own.
	Http = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
	struct FEnlace
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	// Widget and function are named separately because one pair differs: the widget is ButLArge
	// and the function ButLarge.
	for (const FEnlace& E : {FEnlace{TEXT("ButDark"), TEXT("ButDark")}, FEnlace{TEXT("ButLArge"), TEXT("ButLarge")},
	         FEnlace{TEXT("ButCerrar"), TEXT("ButCerrar")}, FEnlace{TEXT("ButFavoritos"), TEXT("ButFavoritos")},
	         FEnlace{TEXT("ButValor"), TEXT("ButValor")}, FEnlace{TEXT("ButUltimo"), TEXT("ButUltimo")},
	         FEnlace{TEXT("ButDif"), TEXT("ButDif")}, FEnlace{TEXT("ButHora"), TEXT("ButHora")},
	         FEnlace{TEXT("ButVolumen"), TEXT("ButVolumen")}, FEnlace{TEXT("ButMaximo"), TEXT("ButMaximo")},
	         FEnlace{TEXT("ButMinimo"), TEXT("ButMinimo")}, FEnlace{TEXT("ButListaMercados"), TEXT("ButListaMercados")},
	         FEnlace{TEXT("ButCripto"), TEXT("ButCripto")}, FEnlace{TEXT("ButDivisas"), TEXT("ButDivisas")}})
	{
		ShellUtil::EnlazaBoton(this, E.Boton, this, E.Funcion);
	}
	if (J && J->Mobile)
	{
		if (UScrollBox* Caja = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollValores")))
		{
			Caja->SetScrollBarVisibility(ESlateVisibility::Collapsed);
		}
	}
}

// Ends the rows' price flashes against world time. Rows without a running flash are not touched.
void UUserWidMercado::NativeTick(const FGeometry& Geometria, float Delta)
{
	Super::NativeTick(Geometria, Delta);
	const UWorld* Mundo = GetWorld();
	if (Mundo == nullptr)
	{
		return;
	}
	const float Ahora = float(Mundo->GetTimeSeconds());
	for (const FFilaMercado& F : Filas)
	{
		if (UUserWidMercadoRow* Fila = F.Fila.Get(); Fila && Fila->HayFlash())
		{
			Fila->TerminaFlashes(Ahora);
		}
	}
}

void UUserWidMercado::PonTitulo(const FString& Titulo)
{
	// The list's own title widget is looked up only when a 3D chart's monitor holds the list, and
	// is then kept for later calls.
	if (Monitor.IsValid() && !TituloTexto.IsValid())
	{
		TituloTexto = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextNombre"));
	}
	if (UTextBlock* Texto = TituloTexto.Get())
	{
		Texto->SetText(FText::FromString(Titulo));
	}
	// A HUD frame shows the list's name in its caption.
	if (UTextBlock* Texto = TextoTitulo.Get())
	{
		Texto->SetText(FText::FromString(Titulo));
	}
}

// The common path of all market buttons: closes the menu, notes the choice in CodigoLista and in
// the window's record, sets the captions and sends the request. Corto may be null, and the market
// button then keeps its caption.
void UUserWidMercado::Selecciona(int32 Codigo, const TCHAR* Plaza, const TCHAR* Clave, const TCHAR* Titulo, const TCHAR* Corto)
{
	if (UMenuAnchor* Menu = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuMercados")))
	{
		Menu->Close();
	}
	CodigoLista = Codigo;
	if (FDatosGrafico* Valor = ValorVentana())
	{
		Valor->ISIN = Clave;
		Valor->Plaza = Plaza;
	}
	PonTitulo(Titulo);
	if (Corto)
	{
		ShellUtil::PonTexto(this, TEXT("TextBlockMercado"), Corto);
	}
	PideMercado(Clave, Plaza);
}

void UUserWidMercado::ButIbex35()
{
	Llamadas.Add(TEXT("ButIbex35"));
	Selecciona(ListaMercados, TEXT("55"), TEXT("ES0SI0000005"), TEXT("IBEX 35"), TEXT("IBEX 35"));
}
void UUserWidMercado::ButContinuo()
{
	Llamadas.Add(TEXT("ButContinuo"));
	Selecciona(ListaMercados, TEXT("55"), TEXT("ESI500000000"), TEXT("MERCADO CONTINUO"), TEXT("M.CONTINUO"));
}
void UUserWidMercado::ButBME()
{
	Llamadas.Add(TEXT("ButBME"));
	Selecciona(ListaMercados, TEXT("55"), TEXT("BMEGrowth"), TEXT("BME Growth"), TEXT("BME GROW."));
}
void UUserWidMercado::ButMAB()
{
	Llamadas.Add(TEXT("ButMAB"));
	Selecciona(ListaMercados, TEXT("55"), TEXT("MAB"), TEXT("MAB"), TEXT("MAB"));
}
// Dow Jones and Nasdaq carry list codes of their own. The other markets share ListaMercados and
// are told apart by key and venue.
void UUserWidMercado::ButDowJones()
{
	Llamadas.Add(TEXT("ButDowJones"));
	Selecciona(ListaDowJones, TEXT("145"), TEXT("US2605661048"), TEXT("DOW JONES"), TEXT("DOW JONES"));
}
void UUserWidMercado::ButNasdaq()
{
	Llamadas.Add(TEXT("ButNasdaq"));
	Selecciona(ListaNasdaq, TEXT("67"), TEXT("US6311011026"), TEXT("NASDAQ"), TEXT("NASDAQ"));
}
// Currencies and crypto pass no short caption, so the market button goes on showing the last
// market chosen there.
void UUserWidMercado::ButDivisas()
{
	Llamadas.Add(TEXT("ButDivisas"));
	Selecciona(ListaMercados, TEXT("244"), TEXT("Divisas"), TEXT("DIVISAS"), nullptr);
}
void UUserWidMercado::ButCripto()
{
	Llamadas.Add(TEXT("ButCripto"));
	Selecciona(ListaMercados, TEXT("3801"), TEXT("CRIPTO"), TEXT("CRIPTOMONEDAS"), nullptr);
}

// Builds the list from the favourites in memory, so no list request is sent. RespuestaBorrado also
// ends here, to redraw after a removal.
void UUserWidMercado::ButFavoritos()
{
	Llamadas.Add(TEXT("ButFavoritos"));
	if (UMenuAnchor* Menu = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuMercados")))
	{
		Menu->Close();
	}
	CodigoLista = ListaFavoritos;
	// A list reply still on its way is for an earlier choice.
	++Eleccion;
	if (FDatosGrafico* Valor = ValorVentana())
	{
		Valor->ISIN = TEXT("Favoritos");
	}
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J)
	{
		J->RellenaFavoritos();
	}
	Filas.Reset();
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->ButCambioFavorito();
	}
	if (J)
	{
		for (const FDatosGrafico& Favorito : J->Favoritos)
		{
			// A favourite without a last price gets no row, the same rule ParseaLista applies to
			// market records.
			if (Favorito.Ultimo == 0.0f)
			{
				continue;
			}
			FFilaMercado& Nueva = Filas.AddDefaulted_GetRef();
			Nueva.Datos = Favorito;
			Nueva.Fila = CreaFila(Favorito);
			if (UUserWidMercadoRow* Fila = Nueva.Fila.Get())
			{
				// CreaFila has typed the row by ModoLista, so the type is corrected afterwards and
				// the layout applied again for the favourite type.
				Fila->TipoFila = UUserWidMercadoRow::FilaFavorito;
				Fila->AplicaDisposicion(Fila->Disposicion, 1);
			}
		}
	}
	PonTitulo(TEXT("Favoritos"));
	RellenaLista();
	// Passing the stored Ancho back leaves it unchanged, so this only spreads the present size to
	// the new rows.
	AjustaTamano(Ancho, Alto, 1);
}

// Makes one row and copies the list's present settings into it before Inicia receives the record.
// It returns null when there is no world or the row's class cannot be loaded; the entry then stays
// in Filas without a row, which is why every loop tests the pointer.
UUserWidMercadoRow* UUserWidMercado::CreaFila(const FDatosGrafico& Registro)
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetMercadoRow.WidgetMercadoRow_C"));
	UUserWidMercadoRow* Fila = Clase && GetWorld() ? Cast<UUserWidMercadoRow>(CreateWidget<UUserWidget>(GetWorld(), Clase)) : nullptr;
	if (Fila == nullptr)
	{
		return nullptr;
	}
	Fila->ModoLista = ModoLista;
	Fila->Lista = this;
	Fila->Disposicion = Disposicion;
	Fila->TipoFila = ModoLista == 1 ? UUserWidMercadoRow::FilaPanel : UUserWidMercadoRow::FilaLista;
	Fila->FilaInicio = FilaInicio;
	Fila->Oscuro = Oscuro;
	Fila->Grande = Grande;
	Fila->Inicia(Registro);
	return Fila;
}

// The choice number goes up before the request is sent, because EnviaPeticion copies it into the
// reply handler. The old rows leave at once, so the list is empty while it waits.
void UUserWidMercado::PideMercado(FString ListaISIN, FString ListaPlaza)
{
	Llamadas.Add(TEXT("PideMercado ") + ListaISIN + TEXT(" ") + ListaPlaza);
	++Eleccion;
	Filas.Reset();
	RellenaLista();
	EnviaPeticion(TEXT("/UsersFavoritosUnreal?Tipo=0&Plaza=") + ListaPlaza + TEXT("&Merca=") + ListaISIN, PeticionLista);
}

void UUserWidMercado::EnviaPeticion(FString Ruta, int32 Tipo)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	FHttpModule& Modulo = Http ? *Http : (J && J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	// A relative path gets the server's address in front and an absolute one is kept. The suffix
	// begins with "&", so Ruta must already contain its "?" part.
	FString Url = (UZendavoGameInstance::EsDireccionAbsoluta(Ruta) || J == nullptr ? FString() : J->UrlServidor) + Ruta + TEXT("&hif=1");
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// The list may be closed before the reply arrives; the weak pointer then turns the reply into
	// nothing.
	const TWeakObjectPtr<UUserWidMercado> Yo(this);
	if (Tipo == PeticionLista || Tipo == 1)
	{
		// Copied by value: if the request leaves as choice 3 and the user picks again, Eleccion
		// becomes 4 and the reply marked 3 no longer matches.
		const int32 Cual = Eleccion;
		Peticion->OnProcessRequestComplete().BindLambda(
		    [Yo, Cual](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
		    {
			    if (UUserWidMercado* L = Yo.Get())
			    {
				    L->RespuestaLista(P, R, bConectado, Cual);
			    }
		    });
	}
	else if (Tipo == PeticionBorrado)
	{
		Peticion->OnProcessRequestComplete().BindUObject(this, &UUserWidMercado::RespuestaBorrado);
	}
	Peticion->SetURL(Url);
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->ProcessRequest();
}

// A failed connection shows a notice. A late reply, or one with a status other than 200, is
// dropped silently and leaves the rows as they are.
void UUserWidMercado::RespuestaLista(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado, int32 Cual)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		return;
	}
	// Only the reply to the latest choice is shown: an earlier market's rows would mix in.
	if (Cual != Eleccion || Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	ParseaLista(Respuesta->GetContentAsString());
}

// Reads a count and then that many records, adding them to Filas. It does not empty Filas itself:
// PideMercado did that when the choice was made.
void UUserWidMercado::ParseaLista(const FString& Cuerpo)
{
	FLectorCampos Lector(Cuerpo);
	int64 Cuenta = 0;
	FLectorCampos::TextoAEntero(Lector.Cabecera(), Cuenta);
	// P marks the position just before the next record, hence the P + 1 below. An exhausted reader
	// puts it at the end of the text, so the loop does not start.
	int32 P = Lector.Agotado() ? Cuerpo.Len() : Lector.Posicion();
	// The text limits the loop as well as the count: a header of 5 followed by three records
	// yields at most three.
	for (int64 I = 0; I < Cuenta && P + 1 < Cuerpo.Len(); ++I)
	{
		const FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Cuerpo, P + 1, P);
		// A cut reply ends where it stops.
		if (Registro.PosicionFin <= P)
		{
			break;
		}
		// Moves on before the price test, so a record that is skipped is still consumed.
		P = Registro.PosicionFin;
		if (Registro.Ultimo == 0.0f)
		{
			continue;
		}
		FFilaMercado& Nueva = Filas.AddDefaulted_GetRef();
		Nueva.Datos = Registro;
		Nueva.Fila = CreaFila(Registro);
	}
	RellenaLista();
	AjustaTamano(Ancho, Alto, 1);
}

// Maps each key to every position that holds it, since the same value can be listed more than
// once. The positions are good only until Filas is reordered, so RellenaLista calls this at its
// end.
void UUserWidMercado::IndexaFilas()
{
	PorClave.Reset();
	for (int32 I = 0; I < Filas.Num(); ++I)
	{
		PorClave.FindOrAdd(ClaveDe(Filas[I].Datos)).Add(I);
	}
}

// Hands a live quote to every row showing that value, through the index rather than a search of
// the list. A value that is not listed is ignored.
void UUserWidMercado::ActualizaValor(FDatosGrafico Cotizacion)
{
	if (PorClave.Num() != 0 || Filas.Num() != 0)
	{
		if (const TArray<int32>* Indices = PorClave.Find(ClaveDe(Cotizacion)))
		{
			for (const int32 I : *Indices)
			{
				// The range check covers the time between a change to Filas and the next indexing,
				// when a stored position may no longer exist.
				if (UUserWidMercadoRow* Fila = Filas.IsValidIndex(I) ? Filas[I].Fila.Get() : nullptr)
				{
					Fila->Inicia(Cotizacion);
				}
			}
		}
	}
}

// Empties the box down to its header and adds the rows again in the order of Filas. Sorting,
// closing an action bar and loading a list all rely on it to bring the screen into line with the
// array.
void UUserWidMercado::RellenaLista()
{
	Llamadas.Add(TEXT("RellenaLista"));
	UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(this, TEXT("ScrollValores"));
	if (Caja)
	{
		// The first child is the column header.
		for (int32 I = Caja->GetChildrenCount() - 1; I >= 1; --I)
		{
			Caja->RemoveChildAt(I);
		}
	}
	// Alternates only when a row is placed, so an action bar or an entry without a row does not
	// upset the striping.
	int32 Paridad = 0;
	for (int32 I = 0; I < Filas.Num(); ++I)
	{
		FFilaMercado& F = Filas[I];
		if (UUserWidMercadoRow* Fila = F.Fila.Get())
		{
			if (Caja)
			{
				Caja->AddChild(Fila);
			}
			// Rewritten at each rebuild, because a sort moves entries and the row actions, such as
			// AbreGraficoFila, take a position in Filas.
			Fila->Indice = I;
			Fila->PonFondo(Paridad);
			Paridad = 1 - Paridad;
		}
		// Added right after its own row, so an open bar stays below the value it belongs to, even
		// after a sort.
		if (UUserWidValorBotonRow* Barra = F.BarraAcciones.Get())
		{
			if (Caja)
			{
				Caja->AddChild(Barra);
			}
			Barra->Indice = I;
		}
	}
	IndexaFilas();
}

// Sorts by a comparison that returns a negative number, zero or a positive one, and reverses
// direction at every call. All columns share the one flag: starting from 0, a press on the name
// sorts upwards and a following press on the volume sorts downwards.
template <typename FClave>
void UUserWidMercado::Ordena(FClave Clave)
{
	const bool bAscendente = OrdenAscendente == 0;
	OrdenAscendente = bAscendente ? 1 : 0;
	// The descending case tests for above zero instead of negating the ascending test. Equal
	// entries thus give false both ways, as a sort predicate must.
	Filas.Sort([&Clave, bAscendente](const FFilaMercado& A, const FFilaMercado& B)
	    { return bAscendente ? Clave(A.Datos, B.Datos) < 0 : Clave(A.Datos, B.Datos) > 0; });
	RellenaLista();
	AjustaTamano(Ancho, Alto, 1);
}

namespace
{
	// Needs only the less-than operator. Subtracting would lose fractions in the whole-number
	// result: 1.2 against 1.5 gives -1 here, where a truncated difference would give 0.
	template <typename T>
	int32 Compara(const T& A, const T& B)
	{
		return A < B ? -1 : (B < A ? 1 : 0);
	}
}

void UUserWidMercado::ButValor()
{
	// Names compare without regard to case, so "abc" and "ABC" count as equal.
	Ordena([](const FDatosGrafico& A, const FDatosGrafico& B) { return A.NombreLargo.Compare(B.NombreLargo, ESearchCase::IgnoreCase); });
}
void UUserWidMercado::ButUltimo()
{
	Ordena([](const FDatosGrafico& A, const FDatosGrafico& B) { return Compara(A.Ultimo, B.Ultimo); });
}
void UUserWidMercado::ButDif()
{
	Ordena([](const FDatosGrafico& A, const FDatosGrafico& B) { return Compara(A.Diferencia, B.Diferencia); });
}
void UUserWidMercado::ButHora()
{
	Ordena([](const FDatosGrafico& A, const FDatosGrafico& B) { return Compara(A.FechaHora, B.FechaHora); });
}
void UUserWidMercado::ButVolumen()
{
	Ordena([](const FDatosGrafico& A, const FDatosGrafico& B) { return Compara(A.Volumen, B.Volumen); });
}
void UUserWidMercado::ButMaximo()
{
	Ordena([](const FDatosGrafico& A, const FDatosGrafico& B) { return Compara(A.Maximo, B.Maximo); });
}
void UUserWidMercado::ButMinimo()
{
	Ordena([](const FDatosGrafico& A, const FDatosGrafico& B) { return Compara(A.Minimo, B.Minimo); });
}

void UUserWidMercado::AplicaTema()
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro));
	ShellUtil::PonTexto(this, TEXT("TextDark"), Oscuro == 1 ? TEXT("Light") : TEXT("Dark"));
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Entries 0 and 2 of the tables are used, so both tables need at least three. With fewer, the
	// header keeps its colours, while the button caption and the rows still change.
	if (J && J->ColoresFilaOscuro.Num() >= 3 && J->ColoresFilaClaro.Num() >= 3)
	{
		const TArray<FColor>& Tabla = Oscuro == 1 ? J->ColoresFilaOscuro : J->ColoresFilaClaro;
		// The header's captions follow the theme's text colour.
		ShellUtil::PonColoresCelda(ShellUtil::Hijo(this, TEXT("Border3d")), Tabla[0], Tabla[2]);
		// Button captions take their button's colour, not the list's.
		const FLinearColor Letra = FLinearColor::FromSRGBColor(Tabla[2]);
		for (const TCHAR* Nombre : {TEXT("TextBlockMercado"), TEXT("TextFlecha"), TEXT("TextFavoritos"), TEXT("TextDivisas"),
		         TEXT("TextCripto"), TEXT("TextDark"), TEXT("TextButLarge"), TEXT("TextCerrarLista"), TEXT("TextBlock1"),
		         TEXT("TextBlock2"), TEXT("TextBlock3"), TEXT("TextBlock4"), TEXT("TextBlock5"), TEXT("TextBlock6"), TEXT("TextBlock7")})
		{
			if (UTextBlock* Texto = ShellUtil::Hijo<UTextBlock>(this, Nombre))
			{
				Texto->SetColorAndOpacity(FSlateColor(Letra));
			}
		}
	}
	for (int32 I = Filas.Num() - 1; I >= 0; --I)
	{
		if (UUserWidMercadoRow* Fila = Filas[I].Fila.Get())
		{
			Fila->AplicaTema(Oscuro);
		}
	}
}

void UUserWidMercado::AplicaTamano()
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTamano %d"), Grande));
	// On a 3D chart's monitor the header uses a fixed font of 14, whatever the value of Grande.
	if (Monitor.IsValid())
	{
		for (const TCHAR* Nombre : {TEXT("TextBlock1"), TEXT("TextBlock2"), TEXT("TextBlock3"), TEXT("TextBlock4"), TEXT("TextBlock5"),
		         TEXT("TextBlock6"), TEXT("TextBlock7"), TEXT("TextDark"), TEXT("TextButLarge")})
		{
			if (UTextBlock* Texto = ShellUtil::Hijo<UTextBlock>(this, Nombre))
			{
				Texto->SetFont(FSlateFontInfo(TEXT("Slate/Fonts/Roboto-Regular.ttf"), 14.0f));
			}
		}
	}
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), Grande == 1 ? TEXT("Small") : TEXT("Large"));
	for (int32 I = Filas.Num() - 1; I >= 0; --I)
	{
		if (UUserWidMercadoRow* Fila = Filas[I].Fila.Get())
		{
			Fila->AplicaTamano();
		}
	}
	// Runs the layout once more with the stored size, now that the rows have their new text size.
	AjustaTamano(Ancho, Alto, 1);
}

// Called by the host with a new size, and by the list itself with the stored one after its rows
// change. It sizes the box, every row and the header's optional columns.
void UUserWidMercado::AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca)
{
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(NuevoAncho), double(NuevoAlto), Marca));
	const int32 W = int32(NuevoAncho);
	// The stored width is the host's less 10: a host width of 810 stores 800. A call with 800 then
	// matches and takes nothing more off.
	if (W != Ancho)
	{
		Alto = int32(NuevoAlto);
		Ancho = W - 10;
	}
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxTicks")))
	{
		// Until a host gives a size the box takes what it is given.
		if (NuevoAlto > 0)
		{
			Caja->SetHeightOverride(NuevoAlto);
		}
		if (Ancho > 0)
		{
			Caja->SetWidthOverride(float(Ancho));
		}
	}
	for (int32 I = Filas.Num() - 1; I >= 0; --I)
	{
		if (UUserWidMercadoRow* Fila = Filas[I].Fila.Get())
		{
			Fila->AjustaTamano(Ancho, ModoEscala, 0);
		}
	}
	UGridPanel* Cabecera = ShellUtil::Hijo<UGridPanel>(this, TEXT("GridPanel"));
	if (Cabecera == nullptr)
	{
		return;
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const float Escala = J && J->EscalaActual > 0.0f ? J->EscalaActual : 1.0f;
	// Column limits are in unscaled units: 800 at scale 1.25 is 640. With ModoEscala 0 that shows
	// column 4 and hides 5 and 6; in the other mode it shows 4 and 5 and hides only 6.
	const int32 Unidades = int32(float(Ancho) / Escala);
	// A hidden column keeps a fill of 0.01 because a fill of zero would size it to its content
	// instead of closing it.
	const auto Pon = [Cabecera](int32 Columna, bool bMuestra) { Cabecera->SetColumnFill(Columna, bMuestra ? 2.0f : 0.01f); };
	if (ModoEscala == 0)
	{
		Pon(6, Unidades >= 900);
		Pon(5, Unidades >= 900);
		Pon(4, Unidades >= 600);
	}
	else
	{
		Pon(6, Unidades >= 650);
		Pon(5, Unidades >= 620);
		Pon(4, Unidades >= 600);
	}
}

void UUserWidMercado::ButDark()
{
	// Any value other than 1 counts as light and turns dark.
	Oscuro = Oscuro == 1 ? 0 : 1;
	AplicaTema();
}

void UUserWidMercado::ButLarge()
{
	Grande = Grande ? 0 : 1;
	AplicaTamano();
}

void UUserWidMercado::ButPosi()
{
	Llamadas.Add(TEXT("ButPosi"));
	// Steps 0, 1, 2 and back to 0. A value outside that range is left alone, but is still applied
	// to the rows.
	if (Disposicion >= 0 && Disposicion <= 2)
	{
		Disposicion = (Disposicion + 1) % 3;
	}
	for (const FFilaMercado& F : Filas)
	{
		if (UUserWidMercadoRow* Fila = F.Fila.Get())
		{
			Fila->AplicaDisposicion(Disposicion, 1);
		}
	}
}

void UUserWidMercado::ButListaMercados()
{
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		// Set before the menu opens, because the menu reads it while it is being constructed.
		J->MercadoMenu = this;
	}
	if (UMenuAnchor* Menu = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuMercados")))
	{
		Menu->Open(true);
	}
}

void UUserWidMercado::ButCerrar()
{
	// Only the work window of a 3D chart has the list closed by its own button.
	if (AGraficoStockActor* Dueno = Monitor.Get())
	{
		Dueno->CierraVentana(0);
	}
}

// Records the list code only; no request goes out and the rows stay.
void UUserWidMercado::But15M() { CodigoLista = 4; }

void UUserWidMercado::But30M() { CodigoLista = 5; }

// The pointer leads into Filas and is good only until the array is sorted, emptied or extended. An
// index out of range gives null.
const FFilaMercado* UUserWidMercado::Entrada(int32 Indice) const { return Filas.IsValidIndex(Indice) ? &Filas[Indice] : nullptr; }

// Drops the reference only. The bar leaves the screen at the next RellenaLista, which is why each
// caller ends with one.
void UUserWidMercado::QuitaBarra(int32 Indice)
{
	if (Filas.IsValidIndex(Indice))
	{
		Filas[Indice].BarraAcciones = nullptr;
	}
}

void UUserWidMercado::CierraBarra(int32 Indice)
{
	QuitaBarra(Indice);
	RellenaLista();
}

// The row actions share one pattern: drop the bar, act on the entry if it still exists, rebuild
// the list. Without a HUD or a valid entry the bar still closes.
void UUserWidMercado::AbreGraficoFila(int32 Indice)
{
	QuitaBarra(Indice);
	AHUDZendavo* Hud = HudDe(this);
	if (const FFilaMercado* F = Entrada(Indice); F && Hud)
	{
		Hud->AbrirGrafico(nullptr, &F->Datos, -1, 0);
	}
	RellenaLista();
}

void UUserWidMercado::AbreForoFila(int32 Indice)
{
	QuitaBarra(Indice);
	AHUDZendavo* Hud = HudDe(this);
	if (const FFilaMercado* F = Entrada(Indice); F && Hud)
	{
		Hud->AbrirForo(nullptr, &F->Datos, -1);
	}
	RellenaLista();
}

void UUserWidMercado::AbreTicksFila(int32 Indice)
{
	QuitaBarra(Indice);
	AHUDZendavo* Hud = HudDe(this);
	if (const FFilaMercado* F = Entrada(Indice); F && Hud)
	{
		Hud->AbrirTicks(nullptr, &F->Datos, -1, 0);
	}
	RellenaLista();
}

void UUserWidMercado::AbreMundoFila(int32 Indice)
{
	QuitaBarra(Indice);
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (const FFilaMercado* F = Entrada(Indice); F && J)
	{
		// All three fields have to be set before OpenLevel, since the level is opened with an
		// empty options string and gets nothing that way.
		J->Modo = 5;
		J->ISIN = F->Datos.ISIN;
		J->PlazaDefecto = F->Datos.Plaza;
		// The value goes through the game instance: a name from the server is no travel option.
		UGameplayStatics::OpenLevel(this, FName(TEXT("/Game/FirstPersonBP/Maps/FirstPersonExampleMap")), true, FString());
	}
	RellenaLista();
}

// Only asks the server for the removal. The favourite stays listed until RespuestaBorrado sees a
// status of 200.
void UUserWidMercado::BorraFavorito(int32 Indice)
{
	QuitaBarra(Indice);
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (const FFilaMercado* F = Entrada(Indice); F && J)
	{
		// Kept as a fallback for the reply. A second removal overwrites it, so the id in the
		// request's own address takes precedence there.
		BorradoPendiente = F->Datos.IdValor;
		EnviaPeticion(TEXT("/CotizacionComprar?Tipo=Unreal&Estado=FavoritoBorro&IdVal=") + FString::FromInt(F->Datos.IdValor) +
		                  TEXT("&Uk=") + J->IkUser + TEXT("&ik=") + FString::FromInt(J->Personaje.IdUser),
		    PeticionBorrado);
	}
	RellenaLista();
}

void UUserWidMercado::RespuestaBorrado(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!bConectado || !Respuesta.IsValid())
	{
		if (J)
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		return;
	}
	if (Respuesta->GetResponseCode() != 200 || J == nullptr)
	{
		return;
	}
	Llamadas.Add(TEXT("RespuestaBorrado"));
	// The value id the request named: the favourite leaves the lists only now that the server has removed it.
	int32 IdValor = BorradoPendiente;
	const FString Url = Peticion.IsValid() ? Peticion->GetURL() : FString();
	const int32 Desde = Url.Find(TEXT("IdVal="));
	if (Desde != INDEX_NONE)
	{
		// Six is the length of "IdVal=". From "IdVal=42&Uk=" this leaves "42&Uk=", the "&" is
		// found at 2, and the id read is 42.
		const FString Resto = Url.Mid(Desde + 6);
		int32 Fin = Resto.Find(TEXT("&"));
		IdValor = FCString::Atoi(*(Fin == INDEX_NONE ? Resto : Resto.Left(Fin)));
	}
	// An id no longer among the favourites removes nothing, and the views below are refreshed all
	// the same.
	const int32 Cual = J->Favoritos.IndexOfByPredicate([IdValor](const FDatosGrafico& F) { return F.IdValor == IdValor; });
	if (Cual != INDEX_NONE)
	{
		J->Favoritos.RemoveAt(Cual);
	}
	// The home page is refreshed only if it is what the HUD currently holds as its content.
	if (UUserWidContenido* Inicio = J->HUD.IsValid() ? Cast<UUserWidContenido>(J->HUD->Contenido.Get()) : nullptr)
	{
		Inicio->ActualizaFavoritos();
	}
	ButFavoritos();
}

// Shows the value in the info panel's chart. If the panel or its chart has gone, nothing happens.
void UUserWidMercado::SeleccionaEnPanel(const FDatosGrafico& Valor)
{
	const UUserWidGraficoInfor* Panel = PanelInfo.Get();
	if (UUserWidGrafico* Grafico = Panel ? Panel->Grafico.Get() : nullptr)
	{
		Grafico->PonerDatos(Valor);
	}
}

void UUserWidMercado::FilaPulsada(int32) {}

// Collapsed rather than hidden, so the header also gives up its space.
void UUserWidMercado::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }
