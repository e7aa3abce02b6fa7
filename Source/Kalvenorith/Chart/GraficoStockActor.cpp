/*
 * Runs one 3D stock monitor in the world: a mesh whose screen shows a drawn chart, a list screen,
 * or a widget panel (forum, ticks, chart pane, news, information, market). Data flows in a chain:
 * a quote request goes out, its reply repaints the header and then opens a panel or asks for the
 * history or intraday series, whose reply redraws the chart. The menu and the panels share a
 * single widget component, so opening one replaces what was there. The chart engine and the list
 * screen can point at the same record, so code that replaces a record must redirect both before
 * the old one is freed.
 */
#include "Chart/GraficoStockActor.h"

#include "Chart/GraficoCanvas.h"
#include "Chart/PeticionGrafico.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetMenuGra.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Http/HttpModule.h"
#include "Market/UserWidInformacion.h"
#include "Market/UserWidMercado.h"
#include "Market/UserWidNoticias.h"
#include "Market/UserWidTicks.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"
#include "Scene/MeshCotizacion.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Social/UserWidChat.h"
#include "UMG/UserWidget.h"

IMPLEMENT_KALV_CLASS(AGraficoStockActor)
{
	KPROP(MyWidgetGra);
	KPROP(Root);
	KPROP(Hijo);
	KPROP(Monitor);
	KPROP(Cabecera);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(TaX);
	KPROP(TaY);
	KPROP(AjuXpan);
	KPROP(AjuYpan);
	// What the monitor shows now: 0 forum, 1 chart pane, 2 ticks, 3 market, 7 information, 8 news,
	// 9 the drawn chart with its header, 11 the list screen. Most methods branch on it, so
	// changing it too early or too late sends a call down another path.
	KPROP(Tipo);
	// The kind of stand, which picks panel sizes and positions. A monitor with 1 ignores hovering
	// and never opens the menu.
	KPROP(TipoMonitor);
	KPROP(TipoGrafico);
	KPROP(MaterialRojo);
	KPROP(MatFondo);
	KPROP(MatFondoLineas);
	KPROP(MatFondoTitulo);
	KPROP(MaterialAzul);
	KPROP(MaterialVerde);
	KPROP(PantallaLista);
	KPROP(MatGraficoLineaNegro);
	KPROP(MatGraficoNegro);
	KPROP(MatIndiBolNegro);
	KPROP(MatGraficoLineaNegro1);
	KPROP(MatNeutro);
	KPROP(MatReflexNegro);
	KPROP(MatFondoNegroMetal);
	KPROP(MatGraficoLinea);
	KPROP(MatGrafico);
	KPROP(MatIndiBol);
	KPROP(MatGraficoLinea1);
	KPROP(MatFondoBlanco);
	KPROP(MatVelaVerdeTrans);
	KPROP(MatVelaAzulTrans);
	KPROP(MatVelaRojaTrans);
	KFUNC(CustomOnBeginMouseOver);
	KFUNC(CustomOnEndMouseOver);
	KFUNC(CustomOnInputTouchBegin);
	KFUNC(CustomOnInputTouchEnd);
	KFUNC(NotifyActorRelease);
	KFUNC(AyudaDemo);
}

// EnviarPeticion puts the actor's constants straight into an FPeticionGrafico, so both
// enumerations must keep the same numbers. A mismatch stops the build here instead of sending
// another kind of request.
static_assert(static_cast<int32>(AGraficoStockActor::PeticionCotizacion) == FPeticionGrafico::Cotizacion &&
                  static_cast<int32>(AGraficoStockActor::PeticionHistorico) == FPeticionGrafico::Historico &&
                  static_cast<int32>(AGraficoStockActor::PeticionIntradia) == FPeticionGrafico::Intradia &&
                  static_cast<int32>(AGraficoStockActor::PeticionIntradiaDias) == FPeticionGrafico::IntradiaDias,
    "the monitor's request kinds are the sender's");

namespace
{
	// Pitch, yaw, roll: a quarter turn of yaw, shared by the monitor mesh and the widget surface
	// so that both face the same way.
	const FRotator Frente(0.0, 90.0, 0.0);

	// A tick is 100 ns, so dividing by 1000 gives units of 0.1 ms: one second is 10000. The press
	// limit in NotifyActorRelease is in this unit.
	int64 Ahora() { return FDateTime::Now().GetTicks() / 1000; }

	// ConstructorHelpers finders may run only inside a constructor, so call this from there and
	// nowhere else. Code that runs later uses LoadObject, as the hover handlers do.
	UMaterialInterface* Material(const TCHAR* Ruta) { return ConstructorHelpers::FObjectFinder<UMaterialInterface>(Ruta).Object; }

	const FDatosGrafico& SinRegistro()
	{
		// Static because Dibujado returns a reference, which must still be valid after the call
		// when the engine has no record.
		static const FDatosGrafico Vacio;
		return Vacio;
	}
}

// Builds the components and finds assets and widget classes. Values set per instance are not known
// yet at this point, which is why BeginPlay copies ISIN, Plaza, the sizes and the chart type to
// the engine a second time.
AGraficoStockActor::AGraficoStockActor()
{
	PrimaryActorTick.bCanEverTick = true;
	// Header changes are gathered between ticks, so live quotes repaint the header at most about
	// 2.5 times a second.
	PrimaryActorTick.TickInterval = 0.4f;

	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	SetRootComponent(Root.Get());

	Monitor = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Monitor"));
	Monitor->SetupAttachment(Root.Get());
	Monitor->SetStaticMesh(
	    ConstructorHelpers::FObjectFinder<UStaticMesh>(TEXT("'/Game/Geometry/Meshes/PantallaTicker.PantallaTicker'")).Object);
	Monitor->SetRelativeTransform(FTransform(Frente, FVector(24.6, 9.6, 14.95), FVector(0.49, 0.225, 0.27)));

	Cabecera = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Cabecera"));
	Cabecera->SetupAttachment(Root.Get());
	Cabecera->SetStaticMesh(
	    ConstructorHelpers::FObjectFinder<UStaticMesh>(TEXT("'/Game/Geometry/PlanoLogoMonitor3d.PlanoLogoMonitor3d'")).Object);
	// Hidden until CreaMateriales finds Tipo 9, the mode that shows the header plate.
	Cabecera->SetHiddenInGame(true, true);
	Cabecera->SetRelativeTransform(FTransform(FRotator(0.0, 0.0, 90.0), FVector(24.6, 11.3, 30.35), FVector(0.5, 0.028, 0.34)));

	// The single surface for the menu and the panels. It starts hidden and without a class; the
	// Ventana methods, Restaura and the menu each set their class on it.
	MyWidgetGra = CreateDefaultSubobject<UWidgetComponent>(TEXT("WidgetGra"));
	MyWidgetGra->SetupAttachment(Root.Get());
	ClaseTicks = ConstructorHelpers::FClassFinder<UUserWidTicks>(TEXT("/Game/Geometry/Meshes/WidgetTicks")).Class;
	ClaseInformacion = ConstructorHelpers::FClassFinder<UUserWidInformacion>(TEXT("/Game/Geometry/Meshes/WidgetInfo")).Class;
	ClaseNoticias = ConstructorHelpers::FClassFinder<UUserWidNoticias>(TEXT("/Game/Geometry/Meshes/WidgetNoticias")).Class;
	ClaseMercado = ConstructorHelpers::FClassFinder<UUserWidMercado>(TEXT("/Game/Geometry/Meshes/WidgetMercado")).Class;
	ClaseChat = ConstructorHelpers::FClassFinder<UUserWidChat>(TEXT("/Game/Geometry/Meshes/WidgetChat")).Class;
	ClaseGrafico = ConstructorHelpers::FClassFinder<UUserWidGrafico>(TEXT("/Game/Geometry/Meshes/BlueGrafico")).Class;
	ClaseMenu = ConstructorHelpers::FClassFinder<UUserWidgetMenuGra>(TEXT("/Game/Geometry/Meshes/MenuGraficoPeq")).Class;
	MyWidgetGra->SetRelativeTransform(FTransform(FRotator(), FVector(23.8, 14.0, 15.0), FVector(0.08, 0.09, 0.08)));
	MyWidgetGra->SetDrawSize(FIntPoint(400, 320));
	MyWidgetGra->SetHiddenInGame(true, true);

	for (const TCHAR* Ruta :
	    {TEXT("'/Game/Geometry/Grafico/M_VelaVerde.M_VelaVerde'"), TEXT("'/Game/Geometry/Grafico/M_VelaAzul.M_VelaAzul'"),
	        TEXT("'/Game/Geometry/Grafico/M_VelaRoja.M_VelaRoja'"), TEXT("'/Game/Geometry/Grafico/FondoNegro.FondoNegro'")})
	{
		Material(Ruta);
	}
	MatVelaVerdeTrans = Material(TEXT("'/Game/Geometry/Grafico/M_VelaVerdeTrans.M_VelaVerdeTrans'"));
	MatVelaAzulTrans = Material(TEXT("'/Game/Geometry/Grafico/M_VelaAzulTrans.M_VelaAzulTrans'"));
	MatVelaRojaTrans = Material(TEXT("'/Game/Geometry/Grafico/M_VelaRojaTrans.M_VelaRojaTrans'"));
	MatGraficoLinea = Material(TEXT("'/Game/Geometry/Grafico/GraficoLinea.GraficoLinea'"));
	MatGraficoLineaNegro = Material(TEXT("'/Game/Geometry/Grafico/GraficoLineaNegro.GraficoLineaNegro'"));
	MatGraficoLinea1 = Material(TEXT("'/Game/Geometry/Grafico/GraficoLinea1.GraficoLinea1'"));
	MatGraficoLineaNegro1 = Material(TEXT("'/Game/Geometry/Grafico/GraficoLineaNegro1.GraficoLineaNegro1'"));
	MatGrafico = Material(TEXT("'/Game/Geometry/Grafico/MaterialGrafico.MaterialGrafico'"));
	MatGraficoNegro = Material(TEXT("'/Game/Geometry/Grafico/MaterialGraficoNegro.MaterialGraficoNegro'"));
	MatIndiBol = Material(TEXT("'/Game/Geometry/Grafico/MaterialIndiBol.MaterialIndiBol'"));
	MatIndiBolNegro = Material(TEXT("'/Game/Geometry/Grafico/MaterialIndiBolNegro.MaterialIndiBolNegro'"));
	MatFondoBlanco = Material(TEXT("'/Game/Geometry/Grafico/FondoBlanco.FondoBlanco'"));
	MatReflexNegro = Material(TEXT("'/Game/Geometry/Grafico/ReflexNegro.ReflexNegro'"));
	MatFondoNegroMetal = Material(TEXT("'/Game/Geometry/Grafico/FondoNegroMetal.FondoNegroMetal'"));

	// The piece belongs to this actor through the unique pointer, while its mesh is a component
	// attached to the root.
	PiezaLinea = MakeUnique<FPiezaGrafico3D>();
	UProceduralMeshComponent* Linea = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("MeshComponentLine1X"));
	Linea->SetupAttachment(Root.Get());
	Linea->SetMaterial(0, MatReflexNegro.Get());
	PiezaLinea->Malla = Linea;
	PiezaLinea->AnadeRectangulo(1.0f, 1.0f, 1.0f, 1.0f, 11.89f);
	PiezaLinea->ActualizaMalla();

	Motor = FGraficoMotorStock();
	Motor.Actor = this;
	Motor.Modo3D = 1;
	Motor.ISIN = ISIN;
	Motor.Plaza = Plaza;
	Motor.AjuXpan = AjuXpan;
	Motor.AjuYpan = AjuYpan;
	Motor.RaizPiezas = Root.Get();
	Motor.FormatoDark = 1;
	Motor.TipoGrafico = TipoGrafico;
	// Must come after the engine has been assigned above: the pointer leads into this very object,
	// and one copied from the temporary would dangle. Assigning Motor again needs this line again.
	Motor.Datos = &Motor.DatosPropios;

	// EnviarPeticion sends through this pointer and falls back to the global module when it is
	// null.
	ModuloPeticiones = &FHttpModule::Get();
}

AGraficoStockActor::~AGraficoStockActor()
{
	// The quote screen may outlive this actor for a frame: it must not read the records freed here.
	if (UMeshCotizacion* Pantalla = PantallaLista.Get())
	{
		// The screen's own record lives inside the screen's engine, so it lasts as long as the
		// screen does.
		Pantalla->Grafico.Datos = &Pantalla->Grafico.DatosPropios;
	}
}

UZendavoGameInstance* AGraficoStockActor::Juego() const { return GetGameInstance<UZendavoGameInstance>(); }

// The reference dies when the record is replaced, as a quote reply or AdoptaRegistro does. Copy
// the result if it is needed beyond such a call.
const FDatosGrafico& AGraficoStockActor::Dibujado() const { return Motor.Datos ? *Motor.Datos : SinRegistro(); }

// A copy of what the user sees: the list screen's record in mode 11, otherwise the engine's.
// Before a quote has arrived the record may have no ISIN, so the monitor's own ISIN and Plaza are
// filled in.
FDatosGrafico AGraficoStockActor::RegistroActual() const
{
	FDatosGrafico Valor = Tipo == 11 && PantallaLista ? PantallaLista->Datos : Dibujado();
	if (Valor.ISIN.IsEmpty())
	{
		Valor.ISIN = ISIN;
		Valor.Plaza = Plaza;
	}
	return Valor;
}

// The first tag is the monitor's identity: it picks the saved state and the role in a level. With
// no tags it is empty and matches none of the role names.
FString AGraficoStockActor::PrimeraEtiqueta() const { return Tags.IsEmpty() ? FString() : Tags[0].ToString(); }

bool AGraficoStockActor::EsNivelValor() const
{
	const UZendavoGameInstance* J = Juego();
	return J && J->Modo == 5;
}

// Settles which value and view the monitor starts with, in this order: its own properties, the
// saved state for its tag, then the level's value in mode 5. Information, news and market monitors
// open their panel and return; the others request a quote, and its reply opens the panel or loads
// the chart.
void AGraficoStockActor::BeginPlay()
{
	Super::BeginPlay();
	UZendavoGameInstance* J = Juego();
	// Without a game instance the level counts as 7, which takes none of the special branches for
	// 0, 1 or 5.
	const int32 Escena = J ? J->Modo : 7;
	const FString Primera = PrimeraEtiqueta();
	const bool bTrabajo = Primera.Equals(TEXT("GraficoWorkChat"), ESearchCase::IgnoreCase) ||
	                      Primera.Equals(TEXT("GraficoWorkTicker"), ESearchCase::IgnoreCase);
	if (bTrabajo)
	{
		SetActorHiddenInGame(false);
		if (Escena != 5)
		{
			// Chat and ticker monitors work only in level mode 5. Elsewhere they stop here, with
			// no input handlers bound and no request sent.
			return;
		}
	}
	else if (Escena != 5 && Primera.Equals(TEXT("GraficoWorkPrin2"), ESearchCase::IgnoreCase))
	{
		// Set before TipoInicial is copied from it below, so the first quote reply opens the forum
		// on this monitor.
		Tipo = 0;
	}

	Motor.Ancho = TaX;
	Motor.Alto = TaY;
	Motor.AjuXpan = AjuXpan;
	Motor.AjuYpan = AjuYpan;
	Motor.TipoGrafico = TipoGrafico;
	// Tipo is the current mode; TipoInicial is what the replies consult to decide which panel to
	// open: 0 forum, 2 ticks, 1 chart pane.
	TipoInicial = Tipo;
	Motor.MargenSuperior = 0;

	if (J && Escena != 0)
	{
		const FDatosActorGra& S = J->ActoresGuardados;
		const int32 N = S.Actores;
		// The saved set is parallel arrays indexed by monitor. If one of these seven is shorter
		// than the count the whole set is skipped, because the loop indexes them without further
		// checks.
		if (N > 0 && S.Nombre.Num() >= N && S.ISIN.Num() >= N && S.Plaza.Num() >= N && S.Tipo.Num() >= N && S.Intradia.Num() >= N &&
		    S.Desde.Num() >= N && S.Hasta.Num() >= N)
		{
			for (int32 I = 0; I < N; ++I)
			{
				// The first entry whose name equals this monitor's first tag wins, ignoring case,
				// and the loop ends there.
				if (!S.Nombre[I].Equals(Primera, ESearchCase::IgnoreCase))
				{
					continue;
				}
				ISIN = S.ISIN[I];
				Plaza = S.Plaza[I];
				TipoInicial = S.Tipo[I];
				// Sets saved before the monitors kept their formats hold zeros and an empty range start
				// (no record starts there): the monitor keeps its own formats and view.
				if (S.Desde[I].GetTicks() == 0)
				{
					break;
				}
				// The three format arrays are not part of the length check above, so each is
				// checked on its own and a set without them still restores the value and the
				// range.
				if (S.FormatoDark.Num() >= N)
				{
					Motor.FormatoDark = S.FormatoDark[I];
				}
				if (S.FormatoLarge.Num() >= N)
				{
					Motor.FormatoLarge = S.FormatoLarge[I];
				}
				if (S.TipoGrafico.Num() >= N)
				{
					Motor.TipoGrafico = S.TipoGrafico[I];
				}
				FDatosGrafico& D = *Motor.Datos;
				D.Historico = S.Intradia[I];
				if (D.Historico == 1)
				{
					D.FechaInicio = S.Desde[I];
				}
				else if ((S.Hasta[I] - S.Desde[I]).GetTicks() >= ETimespan::TicksPerDay)
				{
					// A saved intraday range of a day or more is moved to the present: saved from
					// Monday 09:00 to Thursday 17:00, it starts again five days before now. A
					// shorter range leaves the start as it was.
					D.FechaInicio = FDateTime::Now() - FTimespan::FromDays(5.0);
				}
				D.FechaFin = S.Hasta[I];
				break;
			}
		}
	}

	// Bound after the early return above, so the chat and ticker monitors that stop there do not
	// react to the pointer.
	OnInputTouchEnd.AddDynamic(this, &AGraficoStockActor::CustomOnInputTouchEnd);
	OnInputTouchBegin.AddDynamic(this, &AGraficoStockActor::CustomOnInputTouchBegin);
	OnBeginCursorOver.AddDynamic(this, &AGraficoStockActor::CustomOnBeginMouseOver);
	OnEndCursorOver.AddDynamic(this, &AGraficoStockActor::CustomOnEndMouseOver);
	OnReleased.AddDynamic(this, &AGraficoStockActor::NotifyActorRelease);

	if (Escena == 5 && J)
	{
		// In this level the monitors show the value the world was opened for, so an ISIN restored
		// from the saved set is overwritten here while its formats stay.
		ModoValor = 1;
		ISIN = J->ValorMundo.ISIN;
		Plaza = J->ValorMundo.Plaza;
		Motor.ISIN = ISIN;
		Motor.Plaza = Plaza;
		FDatosGrafico& D = *Motor.Datos;
		// The first matching tag decides. Chat and ticks only set the mode and wait for the quote
		// reply to open their panel; information and news open theirs now and return without a
		// quote request.
		if (ActorHasTag(TEXT("GraficoChat")))
		{
			TipoMonitor = 1;
			TipoInicial = 0;
			Tipo = 0;
		}
		else if (ActorHasTag(TEXT("GraficoTicks")))
		{
			TipoMonitor = 1;
			TipoInicial = 2;
			Tipo = 2;
		}
		else if (ActorHasTag(TEXT("GraficoHisto1")))
		{
			D.FechaInicio = FDateTime::Now() - FTimespan::FromDays(90.0);
			D.Historico = 1;
		}
		else if (ActorHasTag(TEXT("GraficoIntra2")))
		{
			D.Historico = 0;
			D.FechaInicio = FDateTime::Now() - FTimespan::FromDays(15.0);
		}
		else if (ActorHasTag(TEXT("GraficoInfo")))
		{
			TipoMonitor = 1;
			TipoInicial = 7;
			Tipo = 7;
			VentanaInformacion();
			return;
		}
		else if (ActorHasTag(TEXT("GraficoNoticias")))
		{
			TipoMonitor = 1;
			TipoInicial = 8;
			Tipo = 8;
			VentanaNoticias();
			return;
		}
	}
	else
	{
		Motor.ISIN = ISIN;
		Motor.Plaza = Plaza;
		if (Escena == 0 && ActorHasTag(TEXT("GraficoNoticias")))
		{
			TipoMonitor = 1;
			TipoInicial = 8;
			Tipo = 8;
			VentanaNoticias();
			return;
		}
	}
	// A market monitor lists many values, so it needs neither the chart theme nor a quote of its
	// own.
	if (Tipo == 3)
	{
		VentanaMercado();
		return;
	}
	AplicaTema();
	PiezaLinea->AnadeRectangulo(1.0f, 1.0f, 1.0f, 1.0f, 11.89f);
	PiezaLinea->ActualizaMalla();
	EnviarPeticion(PeticionCotizacion, ISIN, Plaza);
}

// Collects change flags into one repaint: price, volume and time changing together between two
// ticks cost a single PintaCabecera. The two auxiliary flags are cleared too but do not trigger a
// repaint by themselves.
void AGraficoStockActor::Tick(float DeltaSeconds)
{
	FGraficoMotor& M = Motor;
	if (M.CambioUltimo == 1 || M.CambioHora == 1 || M.CambioCompra == 1 || M.CambioVolumenCompra == 1 || M.CambioVenta == 1 ||
	    M.CambioVolumenVenta == 1)
	{
		M.CambioUltimo = M.CambioHora = M.CambioCompra = M.CambioVolumenCompra = 0;
		M.CambioVenta = M.CambioVolumenVenta = M.CambioAuxiliar1 = M.CambioAuxiliar2 = 0;
		Motor.PintaCabecera();
	}
	Super::Tick(DeltaSeconds);
}

void AGraficoStockActor::AyudaDemo(int32)
{
	if (Tipo == 0)
	{
		// Drops a pending price change while the forum is shown, so the next tick does not repaint
		// the header because of it.
		Motor.CambioUltimo = 0;
	}
}

// Brings materials and header visibility in line with the theme and Tipo. In mode 11 it also
// builds a new list screen, so a pointer into the old screen must not be used after calling this,
// or after AplicaTema, which calls it.
void AGraficoStockActor::CreaMateriales()
{
	if (Tipo == 11)
	{
		CreaPantallaLista(1000);
		if (PantallaLista)
		{
			PantallaLista->PideValor();
		}
		Cabecera->SetHiddenInGame(true, true);
	}
	const int32 Tema = Motor.FormatoDark;
	if (Tema == 0 || Tema == 1)
	{
		const bool bClaro = Tema == 0;
		struct FMaterial
		{
			// A pointer to member lets one loop handle the six materials; a new themed material
			// needs just another row.
			TObjectPtr<UMaterialInstanceDynamic> AGraficoStockActor::*Miembro;
			FLinearColor Claro;
			FLinearColor Oscuro;
			// Index 0 is the light theme and 1 the dark one, as in FormatoDark.
			float Specular[2];
			// Negative: not set.
			float Roughness[2];
		};
		const FMaterial Tabla[] = {
		    {&AGraficoStockActor::MatFondo, FLinearColor(0.47f, 0.47f, 0.47f, 1.0f), FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), {0.5f, 0.3f},
		        {0.0f, -1.0f}},
		    {&AGraficoStockActor::MatFondoLineas, FLinearColor(0.25f, 0.25f, 0.25f, 1.0f), FLinearColor(0.02f, 0.02f, 0.02f, 1.0f),
		        {0.0f, 0.0f}, {1.0f, 0.0f}},
		    {&AGraficoStockActor::MatFondoTitulo, FLinearColor(0.25f, 0.0f, 0.0f, 1.0f), FLinearColor(0.25f, 0.0f, 0.0f, 1.0f),
		        {0.3f, 0.3f}, {-1.0f, -1.0f}},
		    {&AGraficoStockActor::MaterialRojo, FLinearColor(0.25f, 0.0f, 0.0f, 1.0f), FLinearColor(0.25f, 0.0f, 0.0f, 1.0f), {0.0f, 0.0f},
		        {1.0f, 1.0f}},
		    {&AGraficoStockActor::MaterialVerde, FLinearColor(0.0f, 0.125f, 0.0f, 1.0f), FLinearColor(0.0f, 0.125f, 0.0f, 1.0f),
		        {0.0f, 0.0f}, {1.0f, 1.0f}},
		    {&AGraficoStockActor::MaterialAzul, FLinearColor(0.0f, 0.0f, 1.0f, 1.0f), FLinearColor(0.0f, 0.0f, 1.0f, 1.0f), {0.0f, 0.0f},
		        {-1.0f, -1.0f}},
		};
		const int32 K = bClaro ? 0 : 1;
		for (const FMaterial& F : Tabla)
		{
			// Made once: each theme and quote sets the same instance afresh, so the meshes that show it follow.
			TObjectPtr<UMaterialInstanceDynamic>& Miembro = this->*F.Miembro;
			if (Miembro && Miembro->Parent.Get() == MatFondoNegroMetal.Get())
			{
				// Needed because a row can skip a parameter. MatFondo has roughness 0 in the light
				// theme and -1 in the dark one; without this, switching to dark would keep the
				// light theme's 0 instead of the parent's value.
				Miembro->ClearParameterValues();
			}
			else
			{
				Miembro = UMaterialInstanceDynamic::Create(MatFondoNegroMetal.Get(), this);
			}
			UMaterialInstanceDynamic* Dinamico = Miembro.Get();
			if (!Dinamico)
			{
				continue;
			}
			Dinamico->SetVectorParameterValue(FName(TEXT("Color")), bClaro ? F.Claro : F.Oscuro);
			Dinamico->SetScalarParameterValue(FName(TEXT("Specular")), F.Specular[K]);
			if (F.Roughness[K] >= 0.0f)
			{
				Dinamico->SetScalarParameterValue(FName(TEXT("Roughness")), F.Roughness[K]);
			}
		}
		// Set again on each pass, since the loop may have made a new instance rather than reused
		// the old one.
		Cabecera->SetMaterial(0, MatFondoTitulo.Get());
	}
	if (Tipo == 9)
	{
		Cabecera->SetHiddenInGame(false, true);
		// Material slot 1 is the screen area. The list screen puts its own material there, so
		// going back to the chart has to put the background back.
		Monitor->SetMaterial(1, MatFondo.Get());
	}
	else
	{
		Cabecera->SetHiddenInGame(true, true);
	}
}

namespace
{
	// The monitor's colours in the light (0) and dark (1) theme.
	struct FTemaMonitor
	{
		// The text colours are hex strings for FColor::FromHex in RRGGBBAA order, with alpha last.
		// Fuente is a colour name and is not parsed.
		const TCHAR* Texto;
		const TCHAR* Texto2;
		const TCHAR* Fondo;
		const TCHAR* FondoGra;
		const TCHAR* Fondo2;
		const TCHAR* Fuente;
		// These numbers are 0xAARRGGBB, alpha first, unlike the strings above. 0x96eb1414 is alpha
		// 150, red 235, green 20, blue 20; the dark theme's 0x46 is alpha 70.
		uint32 Linea;
		uint32 Marco;
		uint32 Marco2;
		uint32 VolumenBaja;
		uint32 VolumenSube;
		uint32 Area;
		float AlfaRelleno;
	};
	const FTemaMonitor TemasMonitor[2] = {
	    {TEXT("000000FF"), TEXT("202020FF"), TEXT("FFFFFFFF"), TEXT("fafafaFF"), TEXT("c0c0c0FF"), TEXT("Black"), 0xff000000u, 0xffebebebu,
	        0xffe1e1e1u, 0x96eb1414u, 0x96269d73u, 0x964394ccu, 60.0f},
	    {TEXT("FFFFFFFF"), TEXT("C0C0C0FF"), TEXT("1a1a1aFF"), TEXT("202020FF"), TEXT("4a4a4aFF"), TEXT("White"), 0xffdcdcdcu, 0xff323232u,
	        0xff4b4b4bu, 0x46cd1414u, 0x46269d73u, 0x46009eccu, 20.0f},
	};
}

// Copies the theme's colours into the engine without drawing the chart, so the caller has to
// repaint: AplicaConfiguracion does it at once, BeginPlay leaves it to the replies.
void AGraficoStockActor::AplicaTema()
{
	CreaMateriales();
	FGraficoMotor& M = Motor;
	// FormatoDark can come from a saved set or from another engine and indexes a table of two, so
	// other values leave the colours as they are.
	if (M.FormatoDark != 0 && M.FormatoDark != 1)
	{
		return;
	}
	const FTemaMonitor& T = TemasMonitor[M.FormatoDark];
	// The background piece does not exist before something has been drawn.
	if (M.PiezaFondo && M.PiezaFondo->Malla.IsValid())
	{
		M.PiezaFondo->Malla->SetMaterial(0, M.FormatoDark == 0 ? MatFondoBlanco.Get() : MatReflexNegro.Get());
	}
	M.ColorTexto = FColor::FromHex(T.Texto);
	M.ColorTexto2 = FColor::FromHex(T.Texto2);
	M.ColorFondo = FColor::FromHex(T.Fondo);
	M.ColorFondoGra = FColor::FromHex(T.FondoGra);
	M.ColorFondo2 = FColor::FromHex(T.Fondo2);
	M.ColorFuente = T.Fuente;
	M.ColorLinea = FColor(T.Linea);
	M.ColorMarco = FColor(T.Marco);
	M.ColorMarco2 = FColor(T.Marco2);
	M.ColorRojo = FColor(0xffcd3c3cu);
	M.ColorVerde = FColor(0xff269d73u);
	M.ColorBlue = FColor(0xff2580e0u);
	M.ColorVolumenBaja = FColor(T.VolumenBaja);
	M.ColorVolumenSube = FColor(T.VolumenSube);
	M.ColorArea = FColor(T.Area);
	// Alpha is given on the 0 to 255 scale and divided here: 60 becomes about 0.24 in the light
	// theme, 20 about 0.08 in the dark one.
	M.ColorRelleno = FLinearColor(0.0185f, 0.2159f, 0.7454f, T.AlfaRelleno / 255.0f);
}

void AGraficoStockActor::CustomOnBeginMouseOver(AActor*)
{
	// Monitors with a fixed panel have no menu, so they give no hint that they can be clicked.
	if (Tipo == 3 || Tipo == 7 || Tipo == 8 || TipoMonitor == 1)
	{
		return;
	}
	if (APlayerController* PC = GetWorld() ? GetWorld()->GetFirstPlayerController() : nullptr)
	{
		PC->CurrentMouseCursor = EMouseCursor::Hand;
	}
	// Slot 0 is the frame, which lights up while the pointer is over it; the screen in slot 1 is
	// left alone.
	Monitor->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Geometry/Grafico/ZENDAVO_ROJO.ZENDAVO_ROJO")));
}

void AGraficoStockActor::CustomOnEndMouseOver(AActor*)
{
	// Leaving the monitor cancels the press, so releasing the button elsewhere does not open the
	// menu.
	Pulsado = false;
	Monitor->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/TV_Studio/Materials/MI_Plastic_02.MI_Plastic_02")));
	if (APlayerController* PC = GetWorld() ? GetWorld()->GetFirstPlayerController() : nullptr)
	{
		PC->CurrentMouseCursor = EMouseCursor::Crosshairs;
	}
}

// Touch goes through the same press and release as the mouse. The key is only a filler: the
// release handler ignores its arguments.
void AGraficoStockActor::CustomOnInputTouchBegin(ETouchIndex::Type, AActor*) { NotifyActorOnClicked(FKey(TEXT("a"))); }

void AGraficoStockActor::CustomOnInputTouchEnd(ETouchIndex::Type, AActor*) { NotifyActorRelease(nullptr, FKey(TEXT("a"))); }

void AGraficoStockActor::NotifyActorOnClicked(FKey ButtonPressed)
{
	Super::NotifyActorOnClicked(ButtonPressed);
	// Only the drawn chart and the list screen open the menu by a click. In other modes no press
	// is recorded, so the release returns at once.
	if (Tipo == 9 || Tipo == 11)
	{
		Pulsado = true;
		InicioPulsacion = Ahora();
	}
}

// Turns a short press into a click that opens the menu, or closes it if it is already open.
void AGraficoStockActor::NotifyActorRelease(AActor*, FKey)
{
	if (!Pulsado)
	{
		return;
	}
	Pulsado = false;
	// The limit is 0.3 s in units of 0.1 ms. A press of 0.2 s counts 2000 and goes on; one of 0.35
	// s counts 3500 and is ignored.
	if (Ahora() - InicioPulsacion > 3000)
	{
		return;
	}
	UZendavoGameInstance* J = Juego();
	if (Tipo == 3 || Tipo == 7 || Tipo == 8 || TipoMonitor == 1 || !J || !J->HUD.IsValid())
	{
		return;
	}
	if (MenuAbierto == 1)
	{
		CierraSuperficie();
		return;
	}
	MenuAbierto = 1;
	// Set only while the menu is being created, on the mobile path as well as on the surface, and
	// cleared right after, the same handover as in Restaura.
	J->GraficoStockMenu = this;
	// On mobile the menu is a separate widget in the viewport, and the monitor's surface gets no
	// menu class.
	if (J->Mobile)
	{
		if (UUserWidgetMenuGra* Menu = CreateWidget<UUserWidgetMenuGra>(GetWorld(), ClaseMenu))
		{
			Menu->EnPantalla = 1;
			Menu->AddToViewport(0);
		}
	}
	else
	{
		MyWidgetGra->SetWidgetClass(ClaseMenu);
	}
	J->GraficoStockMenu = nullptr;
	MyWidgetGra->SetDrawSize(FIntPoint(360, 334));
	MyWidgetGra->SetRelativeTransform(FTransform(Frente, FVector(TaX <= 500.0f ? 24.0 : 25.0, 12.5, 15.0), FVector(0.08, 0.09, 0.08)));
	MuestraSuperficie();
}

// Removing the class drops the widget together with what it holds. Anything needed from a panel
// must be read before this, as CambiaValor does.
void AGraficoStockActor::CierraSuperficie()
{
	MyWidgetGra->SetDrawSize(FIntPoint(1, 1));
	MyWidgetGra->SetWidgetClass(nullptr);
	MyWidgetGra->SetHiddenInGame(true, true);
	MenuAbierto = 0;
}

void AGraficoStockActor::MuestraSuperficie() { MyWidgetGra->SetHiddenInGame(false, true); }

void AGraficoStockActor::Coloca(FIntPoint Tamano, FVector Posicion, FVector Escala)
{
	MyWidgetGra->SetDrawSize(Tamano);
	// A panel is taking the place of the menu on the shared surface, so the next click must open
	// the menu instead of closing it.
	MenuAbierto = 0;
	MyWidgetGra->SetRelativeTransform(FTransform(Frente, Posicion, Escala));
}

// Clears the screen for a panel: the chart's pieces go, the header plate is hidden and the plain
// background returns to slot 1.
void AGraficoStockActor::Preambulo()
{
	Motor.BorraPiezas();
	Cabecera->SetHiddenInGame(true, true);
	Monitor->SetMaterial(1, MatFondo.Get());
}

// Does nothing when the surface is empty or the panel has no child of that name, so callers need
// not know which panel is up. Collapsed also gives up the child's space in the layout.
void AGraficoStockActor::VerHijo(const TCHAR* Nombre, bool bVisible)
{
	if (UUserWidget* W = Cast<UUserWidget>(MyWidgetGra->Widget.Get()))
	{
		if (UWidget* Hijo1 = W->GetWidgetFromName(FName(Nombre)))
		{
			Hijo1->SetVisibility(bVisible ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		}
	}
}

// Shown when no reply came at all. A reply with a status other than 200 gives no notice.
void AGraficoStockActor::AvisoSinRespuesta() const
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->MuestraAviso(
		    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
	}
}

void AGraficoStockActor::AdoptaRegistro(const FDatosGrafico& Registro)
{
	// Copied before anything is released, so Registro may itself be part of the record being
	// replaced.
	TUniquePtr<FDatosGrafico> Nuevo = MakeUnique<FDatosGrafico>(Registro);
	Repunta(Motor.Datos, Nuevo.get());
	Motor.Datos = Nuevo.get();
	// The list screen may show the engine's record or the monitor's previous own one, and these
	// can differ, so both are redirected before the old one is freed below.
	Repunta(RegistroPropio.get(), Nuevo.get());
	// Every engine now shows the new record: the old one can go.
	RegistroPropio = std::move(Nuevo);
}

void AGraficoStockActor::Repunta(const FDatosGrafico* Viejo, FDatosGrafico* Nuevo)
{
	// Moves the list screen only if it shows exactly this record. The old pointer is compared and
	// not read, so it may already be freed.
	if (UMeshCotizacion* Pantalla = PantallaLista.Get(); Pantalla && Viejo && Pantalla->Grafico.Datos == Viejo)
	{
		Pantalla->Grafico.Datos = Nuevo;
	}
}

// Sends a request whose reply arrives later at the handler for its kind. It returns false without
// a game instance or a usable value, and the loaders then leave CargaPendiente unset.
bool AGraficoStockActor::EnviarPeticion(int32 Tipo, const FString& ValorISIN, const FString& ValorPlaza)
{
	UZendavoGameInstance* J = Juego();
	const FPeticionGrafico Peticion{Tipo, ValorISIN, ValorPlaza};
	if (!J || !Peticion.EsValida())
	{
		UE_LOG(LogTemp, Warning, TEXT("3D chart: no request of kind %d for \"%s\" \"%s\""), Tipo, *ValorISIN, *ValorPlaza);
		return false;
	}
	FHttpModule& Modulo = ModuloPeticiones ? *ModuloPeticiones : FHttpModule::Get();
	return Peticion.Envia(Modulo, FPeticionGrafico::FServidores::De(*J), this,
	    [this](const FPeticionGrafico& Enviada, const FRespuestaGrafico& R)
	    {
		    // A reply for a value the monitor no longer shows changes nothing.
		    if (!Enviada.Acepta(R, Motor.ISIN, Motor.Plaza))
		    {
			    return;
		    }
		    // One handler for each kind, listed in the same order as the static_assert above. A
		    // new kind needs an entry in both places.
		    static constexpr FPeticionGrafico::TManejador<AGraficoStockActor> Manejadores[] = {&AGraficoStockActor::RespuestaCotizacion,
		        &AGraficoStockActor::RespuestaHistorico, &AGraficoStockActor::RespuestaIntradia,
		        &AGraficoStockActor::RespuestaIntradiaDias};
		    Enviada.Entrega(*this, Manejadores, R);
	    });
}

// Passes a new value to whatever is showing: the list screen in mode 11, the chart pane in mode 1,
// otherwise the monitor itself, which starts over with a quote. The parameter is a copy because
// CambiaValor can pass the very record that is reset here.
void AGraficoStockActor::PideValor(FDatosGrafico Valor)
{
	Llamadas.Add(TEXT("PideValor ") + Valor.ISIN);
	if (Tipo == 11)
	{
		ISIN = Valor.ISIN;
		Plaza = Valor.Plaza;
		AdoptaRegistro(Valor);
		Motor.ISIN = ISIN;
		Motor.Plaza = Plaza;
		if (PantallaLista)
		{
			PantallaLista->ISIN = Valor.ISIN;
			PantallaLista->Plaza = Valor.Plaza;
			PantallaLista->PideValor();
		}
		return;
	}
	if (Tipo == 1)
	{
		if (UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(MyWidgetGra->Widget.Get()))
		{
			Grafico->PedirValor(Valor);
		}
		return;
	}
	ISIN = Valor.ISIN;
	Plaza = Valor.Plaza;
	if (FDatosGrafico* D = Motor.Datos)
	{
		if (D->Historico == 0 && D->VariosDias == 0)
		{
			// The same start that CargaIntradia sets for one day. A history or a view of several
			// days keeps its start date.
			D->FechaInicio = FDateTime(1900, 1, 1, 9);
		}
		D->VariosDias = 0;
		// The loaded flags must fall together with the arrays: CargaHistorico and CargaIntradia
		// trust them and would otherwise prepare a view from empty series.
		D->IntradiaCargado = 0;
		D->HistoricoCargado = 0;
		D->Intradia.Empty();
		D->Diarias.Empty();
	}
	// Set before sending, because a reply is accepted only if it matches the engine's ISIN and
	// Plaza.
	Motor.ISIN = ISIN;
	Motor.Plaza = Plaza;
	EnviarPeticion(PeticionCotizacion, Valor.ISIN, Valor.Plaza);
}

// Shows a history period. If the series is loaded it is prepared at once; if not it is requested
// and the code waits in CargaPendiente for RespuestaHistorico. There 0 means nothing is waiting,
// so a code of 0 just gives a plain redraw.
void AGraficoStockActor::CargaHistorico(int32 Codigo)
{
	if (Tipo == 11)
	{
		if (PantallaLista)
		{
			PantallaLista->PonPeriodoHistorico(Codigo);
		}
	}
	else if (Motor.Datos && Motor.Datos->HistoricoCargado)
	{
		Motor.Datos->PreparaHistorico(Codigo);
		Motor.Recalcula(0);
	}
	else if (EnviarPeticion(PeticionHistorico, Dibujado().ISIN, Dibujado().Plaza))
	{
		CargaPendiente = Codigo;
	}
	CierraSuperficie();
}

void AGraficoStockActor::CargaIntradia(int32 Dias)
{
	if (Tipo == 11)
	{
		if (PantallaLista)
		{
			PantallaLista->PonDiasIntradia(Dias);
		}
	}
	else if (Motor.Datos && Motor.Datos->IntradiaCargado)
	{
		// One day can be prepared from any intraday series, but more days need the long one.
		// Asking for 5 with one day loaded sends the request for several days and keeps the 5, and
		// RespuestaIntradiaDias then calls this method again with it.
		if (Motor.Datos->VariosDias == 1 || Dias == 1)
		{
			Motor.PreparaIntradia(Dias);
		}
		else if (EnviarPeticion(PeticionIntradiaDias, Dibujado().ISIN, Dibujado().Plaza))
		{
			CargaPendiente = Dias;
		}
	}
	else if (Motor.Datos)
	{
		if (Dias == 1)
		{
			Motor.Datos->FechaInicio = FDateTime(1900, 1, 1, 9);
		}
		if (EnviarPeticion(PeticionIntradia, Dibujado().ISIN, Dibujado().Plaza) && Dias != 1)
		{
			CargaPendiente = Dias;
		}
	}
	CierraVentana(0);
}

void AGraficoStockActor::PonTipoGrafico(FString Nombre)
{
	if (Tipo == 11)
	{
		if (PantallaLista)
		{
			PantallaLista->PonTipoGrafico(Nombre);
			PantallaLista->ActualizaValor(PantallaLista->Datos, 1);
		}
		return;
	}
	Motor.PonTipoPorNombre(Nombre);
	// Only the drawing changes and not the data, so a redraw with grid and time axis is enough.
	Motor.Redibuja(0, 0);
}

// Installs the new quote record and decides what follows: a panel for forum or ticks monitors, or
// the request for the series of the current view.
void AGraficoStockActor::RespuestaCotizacion(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (!bRespuesta)
	{
		AvisoSinRespuesta();
		return;
	}
	if (Estado != 200)
	{
		return;
	}
	CreaMateriales();
	// A copy and not a reference, because parsing replaces the record that Dibujado refers to.
	const FDatosGrafico Copia = Dibujado();
	FDatosGrafico* Antes = Motor.Datos;
	FDatosGrafico* Nuevo = Motor.ParseaCotizacion(Cuerpo);
	// A null or unchanged pointer means the body gave no new record, so the old one stays on show
	// and the chain ends here.
	if (!Nuevo || Nuevo == Antes)
	{
		UE_LOG(LogTemp, Warning, TEXT("3D chart: the quote reply is not for %s"), *Motor.ISIN);
		return;
	}
	Repunta(Antes, Nuevo);
	// The monitor's own record is no longer shown by any engine.
	RegistroPropio.reset();
	FDatosGrafico& D = *Nuevo;
	// A last price of 0 means that no quote had been shown yet. On later quotes the user's range
	// and view carry over into the new record.
	if (Copia.Ultimo != 0.0f)
	{
		D.Historico = Copia.Historico;
		D.Intervalo = Copia.Intervalo;
		D.Periodo = Copia.Periodo;
		D.FechaInicio = Copia.FechaInicio;
		D.FechaFin = Copia.FechaFin;
	}
	// Whole hours since the epoch modulo 24 give the hour of the day. A quote at 11:59 gives 11
	// and an interval of 1; at 12:00 it gives 12 and an interval of 5.
	const int64 Horas = (D.FechaHora.GetTicks() / ETimespan::TicksPerHour) % 24;
	D.Intervalo = Horas < 12 ? 1 : 5;
	Motor.PintaCabecera();
	if (TipoInicial == 0)
	{
		VentanaForos(0);
		if (ModoValor == 1)
		{
			// In the value level a panel monitor shows nothing but its panel, so no series is
			// requested.
			return;
		}
	}
	if (TipoInicial == 2)
	{
		VentanaTicker(0);
		if (ModoValor == 1)
		{
			return;
		}
	}
	// Happens once: the main monitor of the value level opens with 180 days of history, and
	// HistoricoInicial keeps later quotes from undoing the view the user has chosen since.
	if (ActorHasTag(TEXT("GraficoWorkPrin2")) && EsNivelValor() && HistoricoInicial == 0)
	{
		D.FechaInicio = FDateTime::Now() - FTimespan::FromDays(180.0);
		D.Historico = 1;
		HistoricoInicial = 1;
	}
	EnviarPeticion(D.Historico == 1 ? PeticionHistorico : PeticionIntradia, ISIN, Plaza);
}

void AGraficoStockActor::RespuestaHistorico(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (!bRespuesta)
	{
		AvisoSinRespuesta();
		return;
	}
	if (Estado != 200 || !Motor.Datos)
	{
		return;
	}
	Motor.ParseaHistorico(Cuerpo);
	// A period chosen before the series was loaded is applied now and then cleared, so that later
	// replies do not apply it again.
	if (CargaPendiente != 0)
	{
		Motor.Datos->PreparaHistorico(CargaPendiente);
		Motor.Recalcula(0);
		CargaPendiente = 0;
		if (Tipo == 11)
		{
			ActualizaPantallaLista();
		}
	}
	else
	{
		Motor.Recalcula(0);
	}
}

void AGraficoStockActor::RespuestaIntradia(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (!bRespuesta)
	{
		AvisoSinRespuesta();
		return;
	}
	if (Estado != 200 || !Motor.Datos)
	{
		return;
	}
	Motor.ParseaIntradia(Cuerpo, 0);
	if (Motor.Datos->Intradia.IsEmpty())
	{
		// An empty one-day series falls back to the series of several days, and its handler does
		// the redraw.
		EnviarPeticion(PeticionIntradiaDias, ISIN, Plaza);
	}
	else
	{
		Motor.Recalcula(0);
	}
	if (TipoInicial == 1)
	{
		Restaura();
	}
}

void AGraficoStockActor::RespuestaIntradiaDias(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (!bRespuesta)
	{
		AvisoSinRespuesta();
		return;
	}
	if (!Motor.Datos)
	{
		return;
	}
	if (Estado == 200)
	{
		Motor.ParseaIntradia(Cuerpo, 1);
		if (CargaPendiente != 0)
		{
			const int32 Dias = CargaPendiente;
			CargaIntradia(Dias);
			// Cleared after the call on purpose: if CargaIntradia has to ask again it sets this
			// once more, and clearing it keeps that reply from starting yet another round.
			CargaPendiente = 0;
		}
	}
	// Runs for other statuses too, so the chart is drawn with whatever is already loaded.
	Motor.Recalcula(0);
}

void AGraficoStockActor::CierraVentana(int32 Aplica)
{
	if (Aplica == 1)
	{
		// CambiaValor reads the panel's value, so it must run before the surface is closed. It
		// ends by calling this method with 0, which does not come back here.
		CambiaValor();
	}
	CierraSuperficie();
}

// Opens the chart pane on the monitor. Closing first drops the previous widget, so the pane is
// made anew and picks up this monitor during the handover below.
void AGraficoStockActor::Restaura()
{
	CierraVentana(0);
	Preambulo();
	UZendavoGameInstance* J = Juego();
	if (!J || !J->HUD.IsValid())
	{
		return;
	}
	Coloca(FIntPoint(800, 510), FVector(24.52, 11.28, 15.0), FVector(0.06, 0.0836, 0.0738));
	// Handed over for editing: the pane takes this monitor as it is made, and shows its record when
	// it is first constructed. Cleared after, should the class make no pane.
	J->GraficoStockMenu = this;
	MyWidgetGra->SetWidgetClass(ClaseGrafico);
	J->GraficoStockMenu = nullptr;
	if (UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(MyWidgetGra->Widget.Get()))
	{
		Grafico->PonerTamanoGrafico(800, 505, 0);
		// It shows the monitor's record in the monitor's format.
		Grafico->OscuroActor = Motor.FormatoDark;
	}
	MuestraSuperficie();
	// From here on PideValor hands new values to the pane instead of requesting a quote for the
	// monitor.
	Tipo = 1;
}

void AGraficoStockActor::AbrirVentanaGrafico()
{
	CierraSuperficie();
	UZendavoGameInstance* J = Juego();
	if (AHUDZendavo* H = J ? J->HUD.Get() : nullptr)
	{
		H->AbrirGrafico(this, nullptr, -1, 0);
		CierraSuperficie();
	}
}

// Opens the forum, in a HUD window when En2D is 1 and on the monitor otherwise. Stands 0 and 1 get
// a small panel and return with Tipo unchanged; stand 3 gets the full one with header and value
// list; other stands show nothing.
void AGraficoStockActor::VentanaForos(int32 En2D)
{
	UZendavoGameInstance* J = Juego();
	if (En2D == 1)
	{
		if (AHUDZendavo* H = J ? J->HUD.Get() : nullptr)
		{
			CierraVentana(0);
			H->AbrirForo(this, nullptr, -1);
			MyWidgetGra->SetDrawSize(FIntPoint(1, 1));
			MyWidgetGra->SetHiddenInGame(true, true);
		}
		return;
	}
	Preambulo();
	const auto Prepara = [this](UUserWidChat* Chat)
	{
		if (!Chat)
		{
			return;
		}
		Chat->ISIN = ISIN;
		Chat->Plaza = Plaza;
		Chat->Dark = Motor.FormatoDark;
		Chat->TamanoTexto = Motor.FormatoLarge;
		Chat->ActorGrafico = this;
		Chat->AplicaTema();
		Chat->AplicaTamano();
	};
	// The panel made now takes this chart as its host; a panel already there keeps it.
	const auto CreaPanel = [this, J]()
	{
		if (J)
		{
			J->ActorForoPendiente = this;
		}
		MyWidgetGra->SetWidgetClass(ClaseChat);
		if (J)
		{
			J->ActorForoPendiente.Reset();
		}
	};
	if (TipoMonitor == 0 || TipoMonitor == 1)
	{
		Coloca(FIntPoint(550, 400), FVector(24.3, 12.4, 15.3), FVector(0.06, 0.09, 0.084));
		CreaPanel();
		Prepara(Cast<UUserWidChat>(MyWidgetGra->Widget.Get()));
		MuestraSuperficie();
		return;
	}
	if (TipoMonitor != 3)
	{
		return;
	}
	Coloca(FIntPoint(750, 450), FVector(24.6, 11.28, 14.95), FVector(0.06, 0.0895, 0.084));
	if (!MyWidgetGra->Widget)
	{
		CreaPanel();
	}
	UUserWidChat* Chat = Cast<UUserWidChat>(MyWidgetGra->Widget.Get());
	if (EsNivelValor())
	{
		if (PrimeraEtiqueta().Equals(TEXT("GraficoWorkChat"), ESearchCase::IgnoreCase))
		{
			SetActorHiddenInGame(false);
			Coloca(FIntPoint(550, 840), FVector(18.3, 11.28, -1.6), FVector(0.06, 0.0895, 0.084));
			VerHijo(TEXT("ButCerrar"), false);
			if (Chat)
			{
				Chat->AjustaTamano(540, 840, 0);
			}
		}
	}
	else if (Chat)
	{
		Chat->AjustaTamano(750, 450, 0);
	}
	Prepara(Chat);
	if (Chat)
	{
		Chat->ActorGrafico = this;
	}
	MuestraSuperficie();
	// Lista is not a value but the name for the forum list. With a real ISIN the chat of that
	// value opens; with Lista the value picker and the favourites are shown.
	if (!ISIN.Equals(TEXT("Lista"), ESearchCase::IgnoreCase))
	{
		VerHijo(TEXT("BoxSelecValor"), false);
		VerHijo(TEXT("ButOcultar"), true);
		VerHijo(TEXT("BoxCabecera3d"), true);
		if (Tipo == 11 && PantallaLista)
		{
			AplicaConfiguracion(&PantallaLista->Grafico);
		}
		if (Chat)
		{
			Chat->AbrirChatValor(ISIN, Plaza, Dibujado().NombreLargo);
			Chat->PonTextoHijo(TEXT("TextNombre"), Dibujado().NombreLargo);
		}
	}
	else if (Chat)
	{
		Chat->Bloqueado = 0;
		Chat->IndiceFavoritos = 0;
		Chat->CrearBotonesFavoritos();
		const int32 Favoritos = J ? J->Favoritos.Num() : 0;
		// At most nine favourites get a button, even if the user has more.
		for (int32 I = 0; I < Favoritos && I < 9; ++I)
		{
			Chat->RellenarBotonFavorito(I);
		}
		Chat->ButLista();
		VerHijo(TEXT("BoxCabecera3d"), true);
		VerHijo(TEXT("ButOcultar"), true);
		VerHijo(TEXT("BoxSelecValor"), true);
		Chat->PonTextoHijo(TEXT("TextNombre"), TEXT("Foros"));
	}
	// Set last, because the check for the list screen above still needs the previous mode.
	Tipo = 0;
	TipoInicial = 0;
}

// Opens the tick list, in a HUD window when En2D is 1 and on the monitor otherwise. Creating the
// panel and starting it are two steps, so that the full stand can arrange its buttons and size in
// between.
void AGraficoStockActor::VentanaTicker(int32 En2D)
{
	UZendavoGameInstance* J = Juego();
	if (En2D == 1)
	{
		CierraVentana(0);
		if (AHUDZendavo* H = J ? J->HUD.Get() : nullptr)
		{
			H->AbrirTicks(this, &Dibujado(), -1, 0);
		}
		return;
	}
	Preambulo();
	const auto PrimeraMitad = [this](const FDatosGrafico& Registro)
	{
		MyWidgetGra->SetWidgetClass(ClaseTicks);
		UUserWidTicks* Ticks = Cast<UUserWidTicks>(MyWidgetGra->Widget.Get());
		if (Ticks)
		{
			Ticks->Propietario = this;
			Ticks->Datos = Registro;
		}
		return Ticks;
	};
	const auto SegundaMitad = [this](UUserWidTicks* Ticks)
	{
		if (!Ticks)
		{
			return;
		}
		Ticks->Oscuro = Motor.FormatoDark;
		Ticks->Grande = Motor.FormatoLarge;
		Ticks->AplicaTema();
		Ticks->AplicaTamano();
		Ticks->PideTicks(Dibujado().FechaHora, 0);
	};
	// Worked out before the switch, since two of its cases change Tipo.
	const bool bLista = Tipo == 11 && PantallaLista;
	switch (TipoMonitor)
	{
	case 1:
	{
		Coloca(FIntPoint(550, 790), FVector(23.05, 11.9, 15.3), FVector(0.06, 0.0905, 0.0435));
		UUserWidTicks* Ticks = PrimeraMitad(bLista && PantallaLista->Grafico.Datos ? *PantallaLista->Grafico.Datos : Dibujado());
		SegundaMitad(Ticks);
		if (Ticks)
		{
			Ticks->AjustaTamano(528, 790, 0);
		}
		VerHijo(TEXT("ButCerrar"), false);
		MuestraSuperficie();
		Tipo = 2;
		TipoInicial = 2;
		break;
	}
	case 3:
	{
		Tipo = 2;
		TipoInicial = 2;
		Coloca(FIntPoint(700, 500), FVector(24.52, 11.28, 15.0), FVector(0.06, 0.0955, 0.075));
		UUserWidTicks* Ticks = PrimeraMitad(Dibujado());
		if (EsNivelValor())
		{
			if (PrimeraEtiqueta().Equals(TEXT("GraficoWorkTicker"), ESearchCase::IgnoreCase))
			{
				SetActorHiddenInGame(false);
				Coloca(FIntPoint(550, 840), FVector(18.3, 11.28, -1.6), FVector(0.06, 0.0895, 0.084));
				VerHijo(TEXT("ButCerrar"), false);
				MyWidgetGra->SetDrawSize(FIntPoint(550, 840));
			}
		}
		else
		{
			VerHijo(TEXT("ButCerrar"), true);
			MyWidgetGra->SetDrawSize(FIntPoint(700, 500));
		}
		SegundaMitad(Ticks);
		MuestraSuperficie();
		break;
	}
	case 0:
	{
		Coloca(FIntPoint(550, 400), FVector(24.3, 12.4, 15.3), FVector(0.06, 0.09, 0.084));
		const FDatosGrafico* Registro = &Dibujado();
		if (bLista)
		{
			AplicaConfiguracion(&PantallaLista->Grafico);
			// Taken after AplicaConfiguracion, which replaces the list screen while Tipo is 11; a
			// pointer taken earlier would lead into the old screen.
			Registro = &PantallaLista->Datos;
		}
		UUserWidTicks* Ticks = PrimeraMitad(*Registro);
		SegundaMitad(Ticks);
		if (Ticks)
		{
			Ticks->AjustaTamano(528, 400, 0);
		}
		MuestraSuperficie();
		break;
	}
	default: break;
	}
}

// Puts a panel on the surface and gives it this monitor, its record and its format. T needs the
// members Monitor, Valor, Oscuro and Grande and a method AplicaTema. The result is null when the
// surface holds no panel of type T, so callers check it.
template <typename T>
T* AGraficoStockActor::PanelDeValor(UClass* Clase)
{
	MyWidgetGra->SetWidgetClass(Clase);
	T* Panel = Cast<T>(MyWidgetGra->Widget.Get());
	if (Panel)
	{
		Panel->Monitor = this;
		Panel->Valor = Dibujado();
		Panel->Oscuro = Motor.FormatoDark;
		Panel->Grande = Motor.FormatoLarge;
		Panel->AplicaTema();
	}
	return Panel;
}

void AGraficoStockActor::VentanaInformacion()
{
	CierraSuperficie();
	Coloca(FIntPoint(450, 640), FVector(23.0, 11.9, 15.3), FVector(0.09, 0.11, 0.054));
	if (UUserWidInformacion* Info = PanelDeValor<UUserWidInformacion>(ClaseInformacion))
	{
		Info->PideGeneral(ISIN, Plaza);
		Info->AjustaTamano(450, 790, 0);
	}
	// This panel is the monitor's only content, so it gets no close button.
	VerHijo(TEXT("ButCerrar"), false);
	MuestraSuperficie();
}

void AGraficoStockActor::VentanaNoticias()
{
	CierraSuperficie();
	const UZendavoGameInstance* J = Juego();
	const int32 Escena = J ? J->Modo : 7;
	if (Escena == 0 || Escena == 1)
	{
		Coloca(FIntPoint(630, 1000), FVector(22.95, 10.38, 15.1), FVector(0.06, 0.082, 0.035));
	}
	else
	{
		Coloca(FIntPoint(550, 640), FVector(23.0, 11.9, 15.3), FVector(0.09, 0.11, 0.054));
	}
	if (UUserWidNoticias* Noticias = PanelDeValor<UUserWidNoticias>(ClaseNoticias))
	{
		Noticias->PideNoticias(ISIN, Plaza);
		Noticias->AjustaTamano(550, 790, 0);
	}
	VerHijo(TEXT("ButCerrar"), false);
	MuestraSuperficie();
}

void AGraficoStockActor::VentanaMercado()
{
	CierraSuperficie();
	const UZendavoGameInstance* J = Juego();
	const int32 Escena = J ? J->Modo : 7;
	const bool bSala = Escena == 0 || Escena == 1;
	if (bSala)
	{
		Coloca(FIntPoint(630, 1000), FVector(22.95, 10.38, 15.1), FVector(0.06, 0.082, 0.035));
	}
	else
	{
		Coloca(FIntPoint(545, 780), FVector(23.2, 12.0, 15.3), FVector(0.06, 0.091, 0.044));
	}
	MyWidgetGra->SetWidgetClass(ClaseMercado);
	UUserWidMercado* Lista = Cast<UUserWidMercado>(MyWidgetGra->Widget.Get());
	if (!Lista)
	{
		// The surface was hidden at the start and stays hidden when no list could be made.
		return;
	}
	Lista->Monitor = this;
	Lista->Oscuro = Motor.FormatoDark;
	Lista->Grande = Motor.FormatoLarge;
	if (bSala)
	{
		// In modes 0 and 1 the large text is forced, whatever format the monitor has.
		Lista->Grande = 1;
		const FString Primera = PrimeraEtiqueta();
		// The first tag chooses which list is loaded. With a tag outside these four no list is
		// requested here.
		if (Primera.Equals(TEXT("GraficoWorkIBEX"), ESearchCase::IgnoreCase))
		{
			Lista->ButIbex35();
		}
		else if (Primera.Equals(TEXT("GraficoWorkMercadoContinuo"), ESearchCase::IgnoreCase))
		{
			Lista->ButContinuo();
		}
		else if (Primera.Equals(TEXT("GraficoWorkFavoritos"), ESearchCase::IgnoreCase))
		{
			Lista->ButFavoritos();
		}
		else if (Primera.Equals(TEXT("GraficoWorkNoticias"), ESearchCase::IgnoreCase))
		{
			Lista->ButMAB();
		}
		Lista->AplicaTema();
		Lista->AjustaTamano(600, 900, 0);
	}
	else
	{
		// The same default value that CambiaValor uses when it leaves the forum list.
		Lista->PideMercado(TEXT("ES0SI0000005"), TEXT("55"));
		Lista->AjustaTamano(528, 790, 0);
		Lista->AplicaTema();
	}
	Lista->AplicaTamano();
	VerHijo(TEXT("ButCerrar"), false);
	Lista->EnMonitor = 1;
	MuestraSuperficie();
}

void AGraficoStockActor::AbrirMundo()
{
	CierraSuperficie();
	UZendavoGameInstance* J = Juego();
	if (AHUDZendavo* H = J ? J->HUD.Get() : nullptr)
	{
		H->AbrirBolsaMadrid(Dibujado().ISIN, Dibujado().Plaza);
	}
}

// Makes the list screen and puts its picture in slot 1 of the monitor. An earlier screen is
// detached from the shared record and destroyed, so there is one at a time.
void AGraficoStockActor::CreaPantallaLista(int32 AltoTextura)
{
	UMeshCotizacion* Pantalla = NewObject<UMeshCotizacion>(this);
	Pantalla->AttachToComponent(Root.Get(), FAttachmentTransformRules::KeepRelativeTransform);
	// A component made at run time takes no part in the world until it is registered.
	Pantalla->RegisterComponent();
	Pantalla->Tipo = 7;
	Pantalla->TamaX = 1200;
	Pantalla->TamaY = AltoTextura;
	Pantalla->ISIN = ISIN;
	Pantalla->Plaza = Plaza;
	if (UMeshCotizacion* Vieja = PantallaLista.Get())
	{
		// The old screen goes with this replacement; its engine must not keep our records.
		Vieja->Grafico.Datos = &Vieja->Grafico.DatosPropios;
		FGraficoMotor::DestruyeComponente(Vieja);
	}
	PantallaLista = Pantalla;
	Monitor->SetMaterial(1, Pantalla->PonMaterial(0, 1));
}

// Turns the monitor into the list screen. The chart's pieces are removed, but the engine keeps its
// record, and ActualizaPantallaLista hands that record to the new screen.
void AGraficoStockActor::ModoLista()
{
	CierraSuperficie();
	Tipo = 11;
	Motor.BorraPiezas();
	TipoInicial = 11;
	CreaPantallaLista(965);
	ActualizaPantallaLista();
	Cabecera->SetHiddenInGame(true, true);
}

void AGraficoStockActor::ActualizaPantallaLista()
{
	UMeshCotizacion* Pantalla = PantallaLista.Get();
	if (!Pantalla)
	{
		return;
	}
	const FDatosGrafico Copia = Dibujado();
	Pantalla->PonValor(Copia, 1);
	if (Motor.Datos)
	{
		// From here the list screen and this monitor share one record, without the screen owning
		// it. This is why Repunta and the destructor have to redirect the pointer.
		Pantalla->Grafico.Datos = Motor.Datos;
	}
	Pantalla->Grafico.TipoGrafico = Motor.TipoGrafico;
	Pantalla->Grafico.Recalcula(0);
	Pantalla->ActualizaValor(Copia, 1);
}

// Takes over value, record, chart type and theme from another engine, the list screen's or the
// chart pane's, and redraws. The record is copied, so the monitor does not depend on the source's
// life.
void AGraficoStockActor::AplicaConfiguracion(FGraficoMotor* Fuente)
{
	if (!Fuente)
	{
		return;
	}
	ISIN = Fuente->ISIN;
	Plaza = Fuente->Plaza;
	Motor.ISIN = Fuente->ISIN;
	Motor.Plaza = Fuente->Plaza;
	// A copy first: the source may show the very record that is about to be replaced.
	const FDatosGrafico Copia = Fuente->Datos ? *Fuente->Datos : FDatosGrafico();
	AdoptaRegistro(Copia);
	Motor.TipoGrafico = Fuente->TipoGrafico;
	Motor.FormatoDark = Fuente->FormatoDark;
	// Everything wanted from Fuente is read above this line: in mode 11 this call replaces the
	// list screen, whose engine Fuente may be.
	AplicaTema();
	Motor.PintaCabecera();
	Motor.Recalcula(0);
}

// Returns from the list or a panel to the drawn chart, taking along the value shown there. Each
// block sets Tipo to 9, which none of the later tests match, so at most one block runs.
void AGraficoStockActor::CambiaValor()
{
	if (Tipo == 11)
	{
		// Set first, so that the materials are built for the chart and CreaMateriales does not
		// make another list screen.
		Tipo = TipoInicial = 9;
		if (PantallaLista)
		{
			AplicaConfiguracion(&PantallaLista->Grafico);
		}
		CreaMateriales();
		Motor.PintaCabecera();
		Motor.Recalcula(0);
	}
	if (Tipo == 1)
	{
		Tipo = TipoInicial = 9;
		UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(MyWidgetGra->Widget.Get());
		if (Grafico && Grafico->GrafCanvas)
		{
			AplicaConfiguracion(&Grafico->GrafCanvas->Motor);
		}
		CreaMateriales();
		Motor.PintaCabecera();
		Motor.Recalcula(0);
	}
	if (Tipo == 0)
	{
		// Changed before PideValor, which chooses its path by Tipo and must see the chart mode.
		Tipo = TipoInicial = 9;
		if (ISIN.Equals(TEXT("Lista"), ESearchCase::IgnoreCase))
		{
			// Lista has no quote, so the chart falls back to a default value.
			ISIN = TEXT("ES0SI0000005");
			Plaza = TEXT("55");
		}
		FDatosGrafico Valor;
		Valor.ISIN = ISIN;
		Valor.Plaza = Plaza;
		PideValor(Valor);
		CreaMateriales();
		Motor.PintaCabecera();
	}
	if (Tipo == 2)
	{
		Tipo = TipoInicial = 9;
		const UUserWidTicks* Ticks = Cast<UUserWidTicks>(MyWidgetGra->Widget.Get());
		PideValor(Ticks ? Ticks->Datos : Dibujado());
		CreaMateriales();
		Motor.PintaCabecera();
		Motor.Recalcula(0);
	}
	// Closed last, because the blocks above read the panel's widget.
	CierraVentana(0);
}

// Reaches the panel only if information is on the surface now; otherwise the value is dropped. The
// log line reads the ISIN first because the move below empties the parameter.
void AGraficoStockActor::ActualizaInformacion(FDatosGrafico Valor)
{
	Llamadas.Add(TEXT("ActualizaInformacion ") + Valor.ISIN);
	if (UUserWidInformacion* Info = Cast<UUserWidInformacion>(MyWidgetGra->Widget.Get()))
	{
		Info->PonValor(std::move(Valor));
	}
}

void AGraficoStockActor::ActualizaMercado(FDatosGrafico Valor)
{
	Llamadas.Add(TEXT("ActualizaMercado ") + Valor.ISIN);
	if (UUserWidMercado* Lista = Cast<UUserWidMercado>(MyWidgetGra->Widget.Get()))
	{
		Lista->ActualizaValor(std::move(Valor));
	}
}
