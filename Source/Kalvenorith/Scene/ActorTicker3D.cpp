/*
 * Runs a wall monitor for one quoted value: it requests a record from the server, or is handed
 * one, and writes it into text components, a logo and the screen's material. The constructor
 * builds the components under Root, and BeginPlay moves them to the layout chosen by Tipo and
 * binds the pointer events. PideValor, EnviaPeticion and RespuestaValor form the request path,
 * which ends in ActualizaValor, the one place where the shown data changes. The first record is
 * kept in DatosValor as the reference for later quotes and for clicks. ISIN gates the interaction:
 * while it is empty, requests, hover highlights and clicks do nothing.
 */
#include "Scene/ActorTicker3D.h"

#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(AActorTicker3D)
{
	KPROP(Monitor);
	KPROP(Logo);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(Tipo);
	KPROP(TextDif);
	KPROP(TextUltimo);
	KPROP(TextVolumen);
	KPROP(TextHora);
	KPROP(TextTicker);
	KPROP(TextNombre);
	KPROP(TextNombre1);
	KPROP(Root);
	KFUNC(CustomOnBeginMouseOver);
	KFUNC(CustomOnEndMouseOver);
	KFUNC(CustomOnInputTouchBegin);
	KFUNC(NotifyActorRelease);
}

namespace
{
	const TCHAR* const MaterialEncima = TEXT("/Game/Geometry/Grafico/ZENDAVO_ROJO.ZENDAVO_ROJO");
	const TCHAR* const MaterialMarco = TEXT("/Game/Bolsas/StockExchange/Assets/Electronics/Materials/MI_Monitor_01.MI_Monitor_01");
	const TCHAR* const MaterialLogoMonitor = TEXT("/Game/Geometry/MaterialLogoMonitor3D.MaterialLogoMonitor3D");

	// The screen's material by layout (1, 2) and state (rising, falling, unchanged).
	const TCHAR* const MaterialesPantalla[2][3] = {
	    {TEXT("/Game/Geometry/MaterialMonitor3dAdvVerde.MaterialMonitor3dAdvVerde"),
	        TEXT("/Game/Geometry/MaterialMonitor3dAdv.MaterialMonitor3dAdv"),
	        TEXT("/Game/Geometry/MaterialMonitor3dAdvAzul.MaterialMonitor3dAdvAzul")},
	    {TEXT("/Game/Geometry/MaterialMonitor3dAdvVerdePeq.MaterialMonitor3dAdvVerdePeq"),
	        TEXT("/Game/Geometry/MaterialMonitor3dAdvPeq.MaterialMonitor3dAdvPeq"),
	        TEXT("/Game/Geometry/MaterialMonitor3dAdvAzulPeq.MaterialMonitor3dAdvAzulPeq")},
	};

	// Where a component sits in one layout; Oculto turns it off with its children.
	struct FColocacion
	{
		// Relative to Root, since each placed component is attached to it.
		FVector Lugar;
		EHorizTextAligment Horizontal = EHTA_Left;
		EVerticalTextAligment Vertical = EVRTA_TextBottom;
		// Applies both alignments; bSoloHorizontal applies the horizontal one alone. With neither
		// set, the component keeps the alignment it already had, and the two fields above are
		// ignored.
		bool bAlineado = false;
		bool bSoloHorizontal = false;
		bool bOculto = false;
	};

	// Builds a placement that sets both alignments. The long names are written out by hand
	// instead, because they set one alignment or none.
	FColocacion Texto(double X, double Y, double Z, EHorizTextAligment H, EVerticalTextAligment V, bool bOculto = false)
	{
		return FColocacion{FVector(X, Y, Z), H, V, true, false, bOculto};
	}

	// Does nothing without a world or a first player controller, so callers need no check of their
	// own.
	void Cursor(UWorld* Mundo, EMouseCursor::Type Tipo)
	{
		if (APlayerController* PC = Mundo ? Mundo->GetFirstPlayerController() : nullptr)
		{
			PC->CurrentMouseCursor = Tipo;
		}
	}

	// Can give null, so callers test the result before using it.
	UZendavoGameInstance* Juego(const AActor* Actor) { return Actor->GetGameInstance<UZendavoGameInstance>(); }
}

AActorTicker3D::AActorTicker3D()
{
	// Nothing happens per frame: a ticking monitor would only keep the idle loop from resting.
	PrimaryActorTick.bCanEverTick = false;
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root.Get();
	Monitor = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Monitor"));
	// FObjectFinder may only be used while a constructor runs; the materials that change later go
	// through LoadObject instead.
	Monitor->SetStaticMesh(ConstructorHelpers::FObjectFinder<UStaticMesh>(TEXT("/Game/Geometry/Meshes/Monitor3D.Monitor3D")).Object);
	// The mesh faces +X; the texts face +Y.
	Monitor->SetRelativeRotation(FRotator(0, 90, 0));
	Logo = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Logo"));
	Logo->SetStaticMesh(
	    ConstructorHelpers::FObjectFinder<UStaticMesh>(TEXT("/Game/Geometry/PlanoLogoMonitor3d.PlanoLogoMonitor3d")).Object);
	TextDif = CreateDefaultSubobject<UTextRenderComponent>(TEXT("TextDif"));
	TextUltimo = CreateDefaultSubobject<UTextRenderComponent>(TEXT("TextUltimo"));
	TextVolumen = CreateDefaultSubobject<UTextRenderComponent>(TEXT("TextVolumen"));
	TextHora = CreateDefaultSubobject<UTextRenderComponent>(TEXT("TextHora"));
	TextTicker = CreateDefaultSubobject<UTextRenderComponent>(TEXT("TextTicker"));
	TextNombre1 = CreateDefaultSubobject<UTextRenderComponent>(TEXT("TextNombre"));
	// Everything hangs from Root, so the monitor moves as one piece and the offsets in BeginPlay
	// are measured from the same origin. The casts give the initializer list a single element
	// type.
	for (USceneComponent* C : {static_cast<USceneComponent*>(Monitor.Get()), static_cast<USceneComponent*>(Logo.Get()),
	         static_cast<USceneComponent*>(TextDif.Get()), static_cast<USceneComponent*>(TextUltimo.Get()),
	         static_cast<USceneComponent*>(TextVolumen.Get()), static_cast<USceneComponent*>(TextHora.Get()),
	         static_cast<USceneComponent*>(TextTicker.Get()), static_cast<USceneComponent*>(TextNombre1.Get())})
	{
		C->SetupAttachment(Root.Get());
	}
	// Sized to the layouts' rows, ten units apart; the change reads larger.
	for (UTextRenderComponent* T : {TextUltimo.Get(), TextVolumen.Get(), TextHora.Get(), TextTicker.Get(), TextNombre1.Get()})
	{
		T->SetWorldSize(8.f);
	}
	TextDif->SetWorldSize(12.f);
	// These alignments matter when Tipo is outside 0 to 2, as BeginPlay then leaves the texts as
	// they are here.
	TextDif->SetHorizontalAlignment(EHTA_Center);
	TextDif->SetVerticalAlignment(EVRTA_TextTop);
	TextUltimo->SetHorizontalAlignment(EHTA_Right);
}

// Places the components for the layout, then binds the events. A Tipo outside 0 to 2 skips the
// placing, which also keeps the table indexes in range, but the events are bound all the same.
void AActorTicker3D::BeginPlay()
{
	Super::BeginPlay();
	if (Tipo >= 0 && Tipo <= 2)
	{
		// Per layout: TextDif, TextUltimo, TextTicker, TextVolumen, TextHora, then the logo and the long name.
		const FColocacion Textos[3][5] = {
		    {Texto(0, 12, -3, EHTA_Center, EVRTA_TextTop), Texto(44, 12, -18, EHTA_Right, EVRTA_TextBottom),
		        Texto(-43, 12, -18, EHTA_Left, EVRTA_TextBottom), Texto(-43, 12, -28, EHTA_Left, EVRTA_TextBottom),
		        Texto(44, 12, -28, EHTA_Right, EVRTA_TextBottom)},
		    {Texto(17, 12, 6.7, EHTA_Center, EVRTA_TextTop), Texto(44, 12, -18, EHTA_Right, EVRTA_TextBottom),
		        Texto(-43, 12, -18, EHTA_Left, EVRTA_TextBottom), Texto(-43, 12, -28, EHTA_Left, EVRTA_TextBottom),
		        Texto(44, 12, -28, EHTA_Right, EVRTA_TextBottom)},
		    {Texto(56, 12, -1, EHTA_Center, EVRTA_TextTop), Texto(-32, 12, -8, EHTA_Left, EVRTA_TextBottom),
		        Texto(-43, 12, -18, EHTA_Left, EVRTA_TextBottom, true), Texto(-32, 12, -17, EHTA_Left, EVRTA_TextBottom),
		        Texto(70, 12, -17, EHTA_Right, EVRTA_TextBottom)},
		};
		const FVector LugaresLogo[3] = {FVector(0, 12, 18), FVector(-31, 12, 7), FVector(-56, 12, 0)};
		const FVector EscalasLogo[3] = {FVector(0.25), FVector(0.25), FVector(0.4, 0.34, 0.34)};
		// Layout 0 hides the long name. Layout 1 changes no alignment, and layout 2 sets only the
		// horizontal one.
		FColocacion Nombres[3] = {
		    {FVector(0, 12, 31), EHTA_Left, EVRTA_TextBottom, false, false, true},
		    {FVector(0, 12, 30), EHTA_Left, EVRTA_TextBottom, false, false, false},
		    {FVector(-21, 12, 18), EHTA_Left, EVRTA_TextBottom, false, true, false},
		};
		// The yaw of 90 turns each text to face +Y, and the scale stays at 1 so that the world
		// size set in the constructor decides the letter height.
		const auto Coloca = [](UTextRenderComponent* T, const FColocacion& C)
		{
			T->SetRelativeTransform(FTransform(FRotator(0, 90, 0), C.Lugar, FVector(1)));
			if (C.bAlineado || C.bSoloHorizontal)
			{
				T->SetHorizontalAlignment(C.Horizontal);
			}
			if (C.bAlineado)
			{
				T->SetVerticalAlignment(C.Vertical);
			}
			if (C.bOculto)
			{
				// The second argument carries the change down to the component's children.
				T->SetVisibility(false, true);
			}
		};
		// Same order as the columns of Textos: for Tipo 1, index 0 puts TextDif at (17, 12, 6.7).
		UTextRenderComponent* const Orden[5] = {TextDif.Get(), TextUltimo.Get(), TextTicker.Get(), TextVolumen.Get(), TextHora.Get()};
		for (int32 I = 0; I < 5; ++I)
		{
			Coloca(Orden[I], Textos[Tipo][I]);
		}
		// The logo is a plane, not a text, so it is turned by a roll of 90 and is sized by its
		// scale. Layout 2 stretches it, 0.4 by 0.34.
		Logo->SetRelativeTransform(FTransform(FRotator(0, 0, 90), LugaresLogo[Tipo], EscalasLogo[Tipo]));
		Coloca(TextNombre1.Get(), Nombres[Tipo]);
	}
	OnBeginCursorOver.AddDynamic(this, &AActorTicker3D::CustomOnBeginMouseOver);
	OnEndCursorOver.AddDynamic(this, &AActorTicker3D::CustomOnEndMouseOver);
	OnReleased.AddDynamic(this, &AActorTicker3D::NotifyActorRelease);
}

void AActorTicker3D::Tick(float DeltaSeconds) { Super::Tick(DeltaSeconds); }

// Before the first record the level's ISIN and Plaza decide: an empty ISIN matches nothing and an
// empty Plaza accepts any market. Afterwards both must equal those of the kept record. Case is
// ignored throughout.
bool AActorTicker3D::EsSuValor(const FDatosGrafico& Datos) const
{
	if (ValorRecibido == 0)
	{
		return !ISIN.IsEmpty() && ISIN.Equals(Datos.ISIN, ESearchCase::IgnoreCase) &&
		       (Plaza.IsEmpty() || Plaza.Equals(Datos.Plaza, ESearchCase::IgnoreCase));
	}
	return DatosValor.ISIN.Equals(Datos.ISIN, ESearchCase::IgnoreCase) && DatosValor.Plaza.Equals(Datos.Plaza, ESearchCase::IgnoreCase);
}

FString AActorTicker3D::TextoHora(const FDateTime& Hora)
{
	// A tick is 100 nanoseconds, so an hour is 36,000,000,000 of them, and the remainder by 24
	// drops whole days. For 09:05:07, 327,070,000,000 ticks into the day, the divisions give 9
	// hours, 545 minutes (545 % 60 = 5) and 32,707 seconds (32,707 % 60 = 7).
	const int64 Ticks = Hora.GetTicks();
	return FString::Printf(TEXT("%.2d:%.2d:%.2d"), static_cast<int32>((Ticks / 36000000000LL) % 24),
	    static_cast<int32>((Ticks / 600000000LL) % 60), static_cast<int32>((Ticks / 10000000LL) % 60));
}

// Shows a record. The names and the reference close come from the kept record, while price, time
// and volume come from the one passed in, so later quotes of the same value need not repeat the
// names or the close.
void AActorTicker3D::ActualizaValor(FDatosGrafico Datos)
{
	Llamadas.Add(TEXT("ActualizaValor ") + Datos.ISIN);
	// A record of another value (or of the same on another market) becomes the kept one, so the
	// change and a click always belong to the value shown.
	if (ValorRecibido == 0 || !EsSuValor(Datos))
	{
		// Replaced only when the value changes: later quotes of the same value are shown but not
		// stored here.
		DatosValor = Datos;
		TextTicker->SetText(DatosValor.Nombre);
		TextNombre1->SetText(Datos.NombreLargo);
		ValorRecibido = 1;
	}
	// Setting it also wakes a monitor that the level left without a value, since hover, click and
	// PideValor test this field.
	ISIN = Datos.ISIN;
	// The logo and its material change with the value only, not with every quote.
	if (!MaterialLogo || ISINLogo != ISIN)
	{
		// A value without its own logo shows the generic one; only an unusable code shows none.
		UTexture2D* Textura = ShellUtil::LogoDeValor(ISIN);
		MaterialLogo = UMaterialInstanceDynamic::Create(LoadObject<UMaterialInterface>(nullptr, MaterialLogoMonitor), this);
		if (MaterialLogo)
		{
			MaterialLogo->SetTextureParameterValue(FName(TEXT("Base Texture")), Textura);
		}
		Logo->SetMaterial(0, MaterialLogo.Get());
		Logo->SetVisibility(Textura != nullptr);
		ISINLogo = ISIN;
	}
	// Last price of this record against the close of the kept one.
	const float Cambio = UZendavoGameInstance::CalculaDiferencia(Datos.Ultimo, DatosValor.Anterior);
	TextDif->SetText(UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.2f%%"), Cambio), 0));
	// Replaces the top alignment given by the layout, so from the first record on the change is
	// centred on its position.
	TextDif->SetVerticalAlignment(EVRTA_TextCenter);
	TextUltimo->SetText(UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.4f"), Datos.Ultimo), 0));
	if (Tipo == 1 || Tipo == 2)
	{
		// With a close of 10.00, a last price of 10.05 gives 0, 9.95 gives 1 and 10.00 gives 2.
		// The result is the column of MaterialesPantalla.
		const int32 Estado = Datos.Ultimo > DatosValor.Anterior ? 0 : Datos.Ultimo < DatosValor.Anterior ? 1 : 2;
		// Loads a material only when the direction changes. EstadoColor starts at 1, so a first
		// falling price leaves the mesh's own material in place.
		if (Estado != EstadoColor)
		{
			EstadoColor = Estado;
			// Layouts 1 and 2 use rows 0 and 1 of the table; the test on Tipo above keeps layout 0
			// from indexing row -1.
			Monitor->SetMaterial(1, LoadObject<UMaterialInterface>(nullptr, MaterialesPantalla[Tipo - 1][Estado]));
		}
	}
	TextHora->SetText(TextoHora(Datos.FechaHora));
	// Grouped with dots already, in 64 bits.
	TextVolumen->SetText(UZendavoGameInstance::FormateaEntero(Datos.Volumen));
}

// Asks the server for the level's value. The reply comes later through RespuestaValor, so nothing
// on the monitor has changed when this returns. The call is logged even when the empty ISIN stops
// it.
void AActorTicker3D::PideValor()
{
	Llamadas.Add(TEXT("PideValor ") + ISIN);
	if (ISIN.IsEmpty())
	{
		return;
	}
	// The Tipo=4 here is fixed text of the route and has nothing to do with the layout field.
	// Channel 0 asks for the reply to be handled.
	EnviaPeticion(TEXT("/ValoresPidoUnreal?Tipo=4&&ISIN=") + ISIN + TEXT("&Plaza=") + Plaza, 0);
}

void AActorTicker3D::EnviaPeticion(const FString& Ruta, int32 Canal)
{
	UZendavoGameInstance* J = Juego(this);
	const TSharedRef<IHttpRequest> Peticion = FHttpModule::Get().CreateRequest();
	// Only channel 0 binds a handler; on another channel the request is sent and its reply is
	// dropped.
	if (Canal == 0)
	{
		// BindUObject holds the actor weakly, so the binding does not keep it alive until the
		// reply arrives.
		Peticion->OnProcessRequestComplete().BindUObject(this, &AActorTicker3D::RespuestaValor);
	}
	// A value code from a level or a reply never changes what the request asks.
	FString Url = (J ? J->UrlServidor : FString()) + Ruta;
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	Peticion->SetURL(Url);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Peticion->ProcessRequest();
}

// A failed connection warns the user, whereas a status other than 200 ends quietly with the
// monitor unchanged.
void AActorTicker3D::RespuestaValor(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
{
	// The reply may arrive when the actor is already being destroyed.
	if (!IsValid(this))
	{
		return;
	}
	if (!bConectado || !Respuesta.IsValid())
	{
		if (UZendavoGameInstance* J = Juego(this))
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		return;
	}
	FDatosGrafico Datos = UZendavoGameInstance::ParseaDatosGrafico(Respuesta->GetContentAsString(), 0, INDEX_NONE);
	// A reply without a value (an unknown code) leaves the monitor as it was.
	if (!Datos.ISIN.IsEmpty() && Datos.ISIN != TEXT("0"))
	{
		ActualizaValor(std::move(Datos));
	}
}

// Highlights the frame, material element 0; the direction colour sits on element 1, so the two
// never overwrite each other.
void AActorTicker3D::CustomOnBeginMouseOver(AActor*)
{
	if (ISIN.IsEmpty())
	{
		return;
	}
	Cursor(GetWorld(), EMouseCursor::Hand);
	Monitor->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, MaterialEncima));
}

void AActorTicker3D::CustomOnEndMouseOver(AActor*)
{
	// The frame is restored even with an empty ISIN; only the cursor depends on having a value.
	Monitor->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, MaterialMarco));
	if (!ISIN.IsEmpty())
	{
		Cursor(GetWorld(), EMouseCursor::Crosshairs);
	}
}

void AActorTicker3D::CustomOnInputTouchBegin(ETouchIndex::Type, AActor*) {}

// Bound in BeginPlay but without effect: this monitor acts on the click itself, in
// NotifyActorOnClicked.
void AActorTicker3D::NotifyActorRelease(AActor*, FKey) {}

void AActorTicker3D::NotifyActorOnClicked(FKey ButtonPressed)
{
	Super::NotifyActorOnClicked(ButtonPressed);
	if (ISIN.IsEmpty())
	{
		return;
	}
	if (UZendavoGameInstance* J = Juego(this))
	{
		// Opens the chart with the kept record, the one whose close the shown change is measured
		// from.
		J->AbrirGraficoPrin(DatosValor);
	}
}
