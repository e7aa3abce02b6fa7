/*
 * Builds wall screens from mesh components and keeps the market list on them. BeginPlay starts the
 * kind that Tipo names; for a list, EnviaPeticion sends a numbered request and RespuestaLista
 * turns the reply into rows, refilling old row components before making new ones. A market button
 * goes through CambiaMercado, which either asks the server the same way or builds the favourites
 * at once. Filas, PosicionY and FilasVisibles are shared along this path and have to be reset
 * before rows are placed. After a reply, row data also goes to other walls found by tag.
 */
#include "Scene/ActorTicker.h"

#include "ChartWindows/UserWidgetMenuTextura.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Components/WidgetComponent.h"
#include "Render2D/Texture2D.h"
#include "Scene/MeshBoton.h"
#include "Scene/MeshCotizacion.h"
#include "Scene/MeshNoticia.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(AActorTicker)
{
	KPROP(Monitor);
	KPROP(Scroll);
	KPROP(MoniNoticia);
	KPROP(Boton1);
	KPROP(Tipo);
	KPROP(TamaLista);
	KPROP(TamaListaY);
	KPROP(SaltoLista);
	KPROP(ListaYInit);
	KPROP(ListaDivTamX);
	KPROP(DivTamYGrafico);
	KPROP(ListaSumoYBotones);
	KPROP(WidgetMenu);
	KPROP(ColorTexto);
	KPROP(ColorFondo);
	KPROP(Root);
	KFUNC(CustomOnBeginMouseOver);
	KFUNC(CustomOnEndMouseOver);
	KFUNC(NotifyActorRelease);
	KFUNC(CustomOnInputTouchEnd);
	KFUNC(CustomOnInputTouchBegin);
	KFUNC(ClickedMercados);
	KFUNC(CustomOnInputTouchBeginBoton);
	KFUNC(ClickedBotLista1);
	KFUNC(ClickedBotLista2);
	KFUNC(ClickedBotLista3);
	KFUNC(ClickedBotLista4);
	KFUNC(ClickedBotLista5);
	KFUNC(TocuhBotLista1);
	KFUNC(TocuhBotLista2);
	KFUNC(TocuhBotLista3);
	KFUNC(TocuhBotLista4);
	KFUNC(TocuhBotLista5);
	KFUNC(CustomOnWheelDown);
	KFUNC(CustomOnWheelUp);
}

namespace
{
	const TCHAR* const MallaPlano = TEXT("/Engine/BasicShapes/Plane.Plane");

	UTexture2D* Textura(const TCHAR* Ruta) { return ConstructorHelpers::FObjectFinder<UTexture2D>(Ruta).Object; }

	// The list of each market button, in the buttons' order; the first is built from the favourites.
	struct FMercado
	{
		const TCHAR* Plaza;
		const TCHAR* Lista;
		const TCHAR* Titulo;
	};
	// Indexed by position in BotonesMercado, so buttons and entries must stay in step.
	const FMercado Mercados[] = {
	    {nullptr, nullptr, TEXT("FAVORITOS")},
	    {TEXT("55"), TEXT("ES0SI0000005"), TEXT("IBEX 35")},
	    {TEXT("55"), TEXT("ESI500000000"), TEXT("MERCADO CONTINUO")},
	    {TEXT("55"), TEXT("BMEGrowth"), TEXT("BME Growth")},
	    {TEXT("55"), TEXT("MAB"), TEXT("MAB")},
	    {TEXT("145"), TEXT("US2605661048"), TEXT("DOW JONES")},
	    {TEXT("67"), TEXT("US6311011026"), TEXT("NASDAQ 100")},
	};

	// Not for entry 0, whose Plaza and Lista are null. Entry 1 gives
	// /UsersFavoritosUnreal?Tipo=0&Plaza=55&Merca=ES0SI0000005; the question mark is already
	// there, so EnviaPeticion can append its own parameter with an ampersand.
	FString RutaLista(const FMercado& M)
	{
		return FString(TEXT("/UsersFavoritosUnreal?Tipo=0&Plaza=")) + M.Plaza + TEXT("&Merca=") + M.Lista;
	}

	// The rows' window on the wall.
	constexpr float FilaArriba = -10.0f;
	// With the header's defaults, a first row at -17.5 and a step of 10.2, the 25th row stands at
	// -262.3 and shows, while the 26th at -272.5 is hidden.
	constexpr float FilaAbajo = -269.0f;
}

AActorTicker::AActorTicker()
{
	PrimaryActorTick.bCanEverTick = true;
	BanderaEspana = Textura(TEXT("'/Game/Geometry/Grafico/espana.espana'"));
	BanderaUSA = Textura(TEXT("'/Game/Geometry/Grafico/estados-unidos256.estados-unidos256'"));
	BanderaAlemania = Textura(TEXT("'/Game/Geometry/Grafico/alemania.alemania'"));
	IconoCripto = Textura(TEXT("'/Game/Geometry/Grafico/Cripto.Cripto'"));
	LogoEthereum = Textura(TEXT("'/Game/Geometry/Logos/logoEthereum.logoEthereum'"));

	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root.Get();
	Monitor = CreateDefaultSubobject<UMeshCotizacion>(TEXT("Monitor"));
	Monitor->SetupAttachment(Root.Get());
	Monitor->SetStaticMesh(
	    ConstructorHelpers::FObjectFinder<UStaticMesh>(TEXT("'/Game/Geometry/Meshes/PantallaTicker.PantallaTicker'")).Object);
	MoniNoticia = CreateDefaultSubobject<UMeshNoticia>(TEXT("MonNoticia"));

	WidgetMenu = CreateDefaultSubobject<UWidgetComponent>(TEXT("WidgetMenu"));
	WidgetMenu->SetupAttachment(Root.Get());
	ClaseMenu = ConstructorHelpers::FClassFinder<UUserWidgetMenuTextura>(TEXT("/Game/Geometry/Meshes/MenuGraficoTextura")).Class;
	WidgetMenu->SetRelativeLocation(FVector(4, 0, 0));
	WidgetMenu->SetRelativeRotation(FRotator(0, 0, 0));
	WidgetMenu->SetRelativeScale3D(FVector(0.08, 0.35, 0.25));
	WidgetMenu->SetDrawSize(FIntPoint(580, 320));
	WidgetMenu->SetVisibility(false, true);

	Scroll = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Scroll"));
	Scroll->SetupAttachment(Root.Get());
	Scroll->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, MallaPlano));
	Scroll->SetRelativeLocation(FVector(4.2, -117, -33));
	Scroll->SetRelativeRotation(FRotator(-90, 0, 0));
	Scroll->SetRelativeScale3D(FVector(1, 0.0525, 4.625));
	Scroll->SetVisibility(false, true);
	ModuloRed = &FHttpModule::Get();
}

FTransform AActorTicker::Cara(const FVector& Lugar, double Ancho, double Alto)
{
	return FTransform(FRotator(0, -90, 90), Lugar, FVector(Ancho, Alto, 1));
}

UZendavoGameInstance* AActorTicker::Juego() const { return ShellUtil::GetJuego(this); }

template <typename T>
T* AActorTicker::NuevoPlano()
{
	T* C = NewObject<T>(this);
	C->SetupAttachment(Root.Get());
	C->RegisterComponent();
	C->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, MallaPlano));
	return C;
}

// The template's body is in this file, so these instantiations let other source files of the class
// link to it; another component type needs its own line here if used elsewhere.
template UMeshBoton* AActorTicker::NuevoPlano<UMeshBoton>();
template UMeshCotizacion* AActorTicker::NuevoPlano<UMeshCotizacion>();

void AActorTicker::BeginPlay()
{
	Super::BeginPlay();
	OnBeginCursorOver.AddDynamic(this, &AActorTicker::CustomOnBeginMouseOver);
	OnEndCursorOver.AddDynamic(this, &AActorTicker::CustomOnEndMouseOver);
	OnReleased.AddDynamic(this, &AActorTicker::NotifyActorRelease);
	OnInputTouchEnd.AddDynamic(this, &AActorTicker::CustomOnInputTouchEnd);
	OnInputTouchBegin.AddDynamic(this, &AActorTicker::CustomOnInputTouchBegin);
	switch (Tipo)
	{
	case 0:
		Monitor->PonMaterial(3, 1);
		Monitor->PideValor();
		break;
	case 1:
		Monitor->SetMaterial(1, MoniNoticia->PonMaterial(3));
		// The texts show while the photo is on its way.
		MoniNoticia->Repinta();
		MoniNoticia->PideFoto();
		break;
	case 2:
		// The wall opens on entry 1, IBEX 35. The request is only started here; its rows come
		// later through RespuestaLista, so CreaLista can't count on them.
		EnviaPeticion(RutaLista(Mercados[1]), 0);
		ScrollYInit = ListaDivTamX == 1.0f ? -41.0f : -38.0f;
		CreaLista();
		break;
	case 3: CreaIndices(); break;
	default: break;
	}
}

// Sends a GET for a list and numbers it, so that a slow earlier reply can't replace a newer
// choice: if requests 4 and 5 are out and 4 answers last, 4 no longer equals UltimaPeticionLista
// and its rows are dropped.
void AActorTicker::EnviaPeticion(FString Ruta, int32 Canal)
{
	const UZendavoGameInstance* J = Juego();
	FString Url = (J ? J->UrlServidor : FString()) + Ruta + TEXT("&hif=1");
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	// The wall has one reply channel.
	if (Canal != 0)
	{
		return;
	}
	const TSharedRef<IHttpRequest> Peticion = (ModuloRed ? *ModuloRed : FHttpModule::Get()).CreateRequest();
	const int32 Numero = ++UltimaPeticionLista;
	Peticion->OnProcessRequestComplete().BindLambda(
	    [Pared = TWeakObjectPtr<AActorTicker>(this), Numero](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
	    {
		    AActorTicker* Yo = Pared.Get();
		    if (!Yo)
		    {
			    return;
		    }
		    // Only the answer to the latest choice may rebuild the list; the failure notice still shows.
		    if (Numero != Yo->UltimaPeticionLista && R.IsValid() && bConectado)
		    {
			    return;
		    }
		    Yo->RespuestaLista(P, R, bConectado);
	    });
	Peticion->SetURL(Url);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->ProcessRequest();
}

void AActorTicker::QuitaFilas()
{
	for (const TObjectPtr<UMeshCotizacion>& Fila : Filas)
	{
		if (Fila)
		{
			Fila->UnregisterComponent();
			Fila->DestroyComponent();
		}
	}
	Filas.Empty();
}

// Rebuilds the list from a body that holds the record count, then an opening bracket, then the
// records. A failed connection only shows a notice and leaves the rows as they are.
void AActorTicker::RespuestaLista(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		if (UZendavoGameInstance* J = Juego())
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		return;
	}
	if (Respuesta->GetResponseCode() == 200)
	{
		const FString Cuerpo = Respuesta->GetContentAsString();
		// The rows there are take the new values; only a longer list makes more, a shorter drops the rest.
		TArray<TObjectPtr<UMeshCotizacion>> Previas = std::move(Filas);
		Filas.Empty();
		int32 Reutilizadas = 0;
		PosicionY = ListaYInit;
		EnSubasta = 0;
		// A rebuilt list starts its scrolling afresh with the rows it places.
		PasosScroll = 0.0f;
		FilasVisibles = 0;
		const int32 Corchete = Cuerpo.Find(TEXT("["), ESearchCase::CaseSensitive);
		// The count is the text before the bracket, so a body starting with 35[ gives 35. Without
		// a bracket it is 0: the loop is skipped and the former rows are all dropped below.
		const int32 Cuenta = Corchete == INDEX_NONE ? 0 : UZendavoGameInstance::TextoAEntero(Cuerpo.Left(Corchete));
		int32 P = Corchete;
		for (int32 I = 0; I < Cuenta && P >= 0 && P + 1 < Cuerpo.Len(); ++I)
		{
			// Reading starts just after P, which is first the bracket and then the end of the
			// previous record; PosicionFin has to move forward each time or the loop stops.
			FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Cuerpo, P + 1, P);
			// A cut reply ends the list where it ends.
			if (Registro.PosicionFin <= P)
			{
				break;
			}
			P = Registro.PosicionFin;
			// A record whose Ultimo is 0 gets no row, and as PosicionY is not lowered either, the
			// next one leaves no gap.
			if (Registro.Ultimo != 0.0f)
			{
				if (Reutilizadas < Previas.Num())
				{
					ReutilizaFila(Previas[Reutilizadas++].Get(), std::move(Registro), PosicionY);
				}
				else
				{
					CreaFila(std::move(Registro), PosicionY);
				}
				PosicionY -= SaltoLista;
			}
		}
		// Going from 35 rows to 30 leaves Previas[30] to Previas[34] unused, and these are
		// destroyed here.
		for (int32 I = Reutilizadas; I < Previas.Num(); ++I)
		{
			Previas[I]->UnregisterComponent();
			Previas[I]->DestroyComponent();
		}
		MuestraScroll(Cuenta > 0);
		SubeScroll();
	}
	// Also reached with a status other than 200; the other walls then get the rows already in
	// place.
	RepartePantallas();
}

void AActorTicker::RepartePantallas()
{
	UZendavoGameInstance* J = Juego();
	if (!J)
	{
		return;
	}
	// K moves on only when a wall is found, so missing tags cost no row: if only walls 0, 2 and 5
	// exist, they get Filas[1], Filas[2] and Filas[3]. Filas[0] is not given out, and walls left
	// over once the rows run out are not touched.
	int32 K = 1;
	for (int32 N = 0; N < 35; ++N)
	{
		AActorTicker* Pared = J->BuscaActorTicker(TEXT("TickerTextura") + FString::FromInt(N));
		if (Pared && K < Filas.Num())
		{
			Pared->Monitor->PonValor(Filas[K]->Datos, 0);
			++K;
		}
	}
}

// With 40 rows of which 25 were visible when placed, the thumb shows; with 20, all visible, it
// stays hidden. An empty list hides it too, as 0 equals 0, whatever the argument.
void AActorTicker::MuestraScroll(bool bHayFilas) { Scroll->SetVisibility(bHayFilas && FilasVisibles != Filas.Num(), true); }

void AActorTicker::SubeScroll() { Scroll->SetRelativeLocation(FVector(4.2, -117, ScrollYInit)); }

// Resets the list state and deselects the buttons, then looks the pressed one up by address. A
// null or unknown button ends there, with no market selected and the rows left as they were.
void AActorTicker::CambiaMercado(UMeshBoton* Boton)
{
	PosicionY = ListaYInit;
	PasosScroll = 0.0f;
	FilasVisibles = 0;
	EnSubasta = 0;
	for (const TObjectPtr<UMeshBoton>& B : BotonesMercado)
	{
		B->Seleccionado = false;
		B->Pinta();
	}
	int32 Entrada = INDEX_NONE;
	for (int32 I = 0; I < BotonesMercado.Num(); ++I)
	{
		if (Boton && BotonesMercado[I].Get() == Boton)
		{
			Entrada = I;
		}
	}
	if (Entrada == INDEX_NONE || Entrada >= static_cast<int32>(std::size(Mercados)))
	{
		SubeScroll();
		return;
	}
	if (Entrada == 0)
	{
		// Built at once: any list reply still on its way is for an earlier choice.
		++UltimaPeticionLista;
		QuitaFilas();
		if (const UZendavoGameInstance* J = Juego())
		{
			for (const FDatosGrafico& Favorito : J->Favoritos)
			{
				CreaFila(Favorito, PosicionY);
				PosicionY -= SaltoLista;
			}
		}
		MuestraScroll(true);
	}
	else
	{
		// The present rows stay until the reply, where RespuestaLista reuses them.
		EnviaPeticion(RutaLista(Mercados[Entrada]), 0);
	}
	Boton->Seleccionado = true;
	Boton->Encima = false;
	Boton->Pinta();
	if (BotonTitulo)
	{
		BotonTitulo->Texto = Mercados[Entrada].Titulo;
		BotonTitulo->Pinta();
	}
	SubeScroll();
}

void AActorTicker::ClickedMercados(UPrimitiveComponent* Actor, FKey) { CambiaMercado(Cast<UMeshBoton>(Actor)); }

void AActorTicker::CustomOnInputTouchBeginBoton(ETouchIndex::Type, UPrimitiveComponent* Actor) { CambiaMercado(Cast<UMeshBoton>(Actor)); }

void AActorTicker::ColocaFila(UMeshCotizacion* Fila) const
{
	Fila->SetRelativeTransform(Cara(FVector(4.15, -5, Fila->PosicionY), TamaLista, TamaListaY));
	Fila->SetVisibility(Fila->PosicionY >= FilaAbajo && Fila->PosicionY <= FilaArriba, true);
}

void AActorTicker::CreaFila(FDatosGrafico Valor, float Y)
{
	UMeshCotizacion* Fila = NuevoPlano<UMeshCotizacion>();
	Fila->TamaX = 1200;
	Fila->TamaY = 62;
	Fila->Tipo = 4;
	Fila->ColorFondo = ColorFondo;
	Fila->ColorTexto = ColorTexto;
	Fila->SetRelativeTransform(Cara(FVector(4.15, -5, Y), TamaLista, TamaListaY));
	Fila->PonMaterial(2, 0);
	Fila->PosicionY = Y;
	Fila->PonValor(std::move(Valor), 0);
	Fila->bForceMipStreaming = true;
	Fila->SetCastShadow(false);
	Fila->bAffectDynamicIndirectLighting = false;
	Filas.Add(Fila);
	// Only the lower edge is tested, because a list is placed from its top downward. FilasVisibles
	// counts the rows that pass, so the caller has to zero it before a rebuild.
	if (Y < FilaAbajo)
	{
		Fila->SetVisibility(false, true);
	}
	else
	{
		++FilasVisibles;
	}
}

// Size, colours and material stay as CreaFila set them; the row is added to Filas again because
// RespuestaLista emptied the array.
void AActorTicker::ReutilizaFila(UMeshCotizacion* Fila, FDatosGrafico Valor, float Y)
{
	// The row starts over as a new one would: no flash, hover, press or bid of the value before.
	Fila->Iniciado = 0;
	Fila->TiempoFlash = 0.0f;
	Fila->ColorFlash = 0;
	Fila->VerCompra = 0;
	Fila->Encima = false;
	Fila->Pulsado = false;
	Fila->PosicionY = Y;
	Fila->SetRelativeTransform(Cara(FVector(4.15, -5, Y), TamaLista, TamaListaY));
	Fila->SetVisibility(Y >= FilaAbajo, true);
	Fila->PonValor(std::move(Valor), 0);
	Filas.Add(Fila);
	FilasVisibles += Y >= FilaAbajo ? 1 : 0;
}

void AActorTicker::ColocaLista()
{
	PasosScroll = 0.0f;
	float Y = ListaYInit;
	for (const TObjectPtr<UMeshCotizacion>& Fila : Filas)
	{
		Fila->PosicionY = Y;
		ColocaFila(Fila.Get());
		Y -= SaltoLista;
	}
	SubeScroll();
}

// Every call is noted in Llamadas, including those the length test turns away: a five-character
// ISIN is logged but the monitor keeps its value, while six or more characters are taken.
void AActorTicker::RecargaMonitor(FDatosGrafico Valor)
{
	Llamadas.Add(TEXT("RecargaMonitor ") + Valor.ISIN);
	// Shorter codes are no value the screen can ask for.
	if (Valor.ISIN.Len() > 5)
	{
		Monitor->ISIN = Valor.ISIN;
		Monitor->Plaza = Valor.Plaza;
		Monitor->PideValor();
	}
}
