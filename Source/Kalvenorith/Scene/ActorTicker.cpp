#include "Scene/ActorTicker.h"

#include "ChartWindows/UserWidgetMenuTextura.h"
#include "CoreUObject/AssetRegistry.h"
#include "Engine/Components/WidgetComponent.h"
#include "Scene/MeshCotizacion.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(AActorTicker)
{
	KPROP(Pantalla);
	KPROP(Scroll);
	KPROP(Monitor);
	KPROP(WidgetMenu);
	KPROP(Tipo);
	KFUNC(CustomOnWheelDown);
	KFUNC(CustomOnWheelUp);
	KFUNC(NotifyActorRelease);
}

AActorTicker::AActorTicker()
{
	Pantalla = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Pantalla"));
	RootComponent = Pantalla.Get();
	Scroll = CreateDefaultSubobject<USceneComponent>(TEXT("Scroll"));
	Scroll->SetupAttachment(Pantalla.Get());
	Monitor = CreateDefaultSubobject<UMeshCotizacion>(TEXT("Monitor"));
	Monitor->SetupAttachment(Pantalla.Get());
	WidgetMenu = CreateDefaultSubobject<UWidgetComponent>(TEXT("WidgetMenu"));
	WidgetMenu->SetupAttachment(Pantalla.Get());
	// Before the first open the surface keeps the menu's size, hidden.
	WidgetMenu->SetDrawSize(FIntPoint(580, 320));
	WidgetMenu->SetHiddenInGame(true, true);
	ClaseMenu = ConstructorHelpers::FClassFinder<UUserWidgetMenuTextura>(TEXT("/Game/Geometry/Meshes/MenuGraficoTextura")).Class;
}

void AActorTicker::BeginPlay()
{
	Super::BeginPlay();
	OnReleased.AddDynamic(this, &AActorTicker::NotifyActorRelease);
	// Just off the screen's face, at a size of its own whatever the wall's scale.
	WidgetMenu->SetRelativeLocation(FVector(-60.0, 0.0, 0.0));
	WidgetMenu->SetRelativeRotation(FRotator(0.0, 180.0, 0.0));
	WidgetMenu->SetWorldScale3D(FVector(0.3, 0.3, 0.3));
}

UZendavoGameInstance* AActorTicker::Juego() const { return ShellUtil::GetJuego(this); }

void AActorTicker::ActualizaValor(FDatosGrafico Valor) { Llamadas.Add(TEXT("ActualizaValor ") + Valor.ISIN); }

void AActorTicker::RecargaMonitor(FDatosGrafico Valor)
{
	Llamadas.Add(TEXT("RecargaMonitor ") + Valor.ISIN);
	// Shorter codes are no value the screen can ask for.
	if (Valor.ISIN.Len() > 5)
	{
		ValorMonitor.ISIN = Valor.ISIN;
		ValorMonitor.Plaza = Valor.Plaza;
		Monitor->ISIN = Valor.ISIN;
		Monitor->Plaza = Valor.Plaza;
		Monitor->PideValor();
	}
}

void AActorTicker::CustomOnWheelDown()
{
	if (bScrollActivo)
	{
		++PasoScroll;
	}
}

void AActorTicker::CustomOnWheelUp()
{
	if (bScrollActivo && PasoScroll > 0)
	{
		--PasoScroll;
	}
}

void AActorTicker::NotifyActorOnClicked(FKey ButtonPressed)
{
	Super::NotifyActorOnClicked(ButtonPressed);
	Pulsado = true;
	TiempoPulsado = FDateTime::Now().GetTicks() / 1000;
}

void AActorTicker::NotifyActorRelease(AActor*, FKey)
{
	if (!Pulsado)
	{
		return;
	}
	Pulsado = false;
	// A long press is the user turning the view, no click.
	if (FDateTime::Now().GetTicks() / 1000 - TiempoPulsado > 3000 || Tipo == 1 || Tipo == 2 || Tipo == 3)
	{
		return;
	}
	MenuAbierto == 1 ? CierraMenu() : AbreMenu();
}

void AActorTicker::AbreMenu()
{
	MenuAbierto = 1;
	UZendavoGameInstance* J = Juego();
	if (J)
	{
		J->TickerMenu = this;
	}
	// The menu is made here, and takes its wall from the hand-over field while it is made.
	WidgetMenu->SetWidgetClass(ClaseMenu);
	if (J)
	{
		J->TickerMenu = nullptr;
	}
	WidgetMenu->SetDrawSize(FIntPoint(580, 320));
	WidgetMenu->SetHiddenInGame(false, true);
}

void AActorTicker::CierraMenu()
{
	WidgetMenu->SetDrawSize(FIntPoint(1, 1));
	WidgetMenu->SetWidgetClass(nullptr);
	MenuAbierto = 0;
}

void AActorTicker::AbrirGrafico(int32)
{
	CierraMenu();
	Llamadas.Add(TEXT("AbrirGrafico ") + ValorMonitor.ISIN);
	if (UZendavoGameInstance* J = Juego())
	{
		J->AbrirGraficoPrin(ValorMonitor);
	}
}

void AActorTicker::AbrirForo(int32)
{
	CierraMenu();
	Llamadas.Add(TEXT("AbrirForo ") + ValorMonitor.ISIN);
	const UZendavoGameInstance* J = Juego();
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AbrirForo(nullptr, &ValorMonitor, -1);
	}
}

void AActorTicker::AbrirTicks()
{
	CierraMenu();
	Llamadas.Add(TEXT("AbrirTicks ") + ValorMonitor.ISIN);
	const UZendavoGameInstance* J = Juego();
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AbrirTicks(nullptr, &ValorMonitor, -1, 0);
	}
}

void AActorTicker::AbrirMundo()
{
	CierraMenu();
	Llamadas.Add(TEXT("AbrirMundo ") + ValorMonitor.ISIN);
	const UZendavoGameInstance* J = Juego();
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AbrirBolsaMadrid(ValorMonitor.ISIN, ValorMonitor.Plaza);
	}
}

void AActorTicker::PonPeriodoHistorico(int32 Meses)
{
	Llamadas.Add(FString::Printf(TEXT("PonPeriodoHistorico %d"), Meses));
	Monitor->PonPeriodoHistorico(Meses);
	CierraMenu();
}

void AActorTicker::PonDiasIntradia(int32 Dias)
{
	Llamadas.Add(FString::Printf(TEXT("PonDiasIntradia %d"), Dias));
	Monitor->PonDiasIntradia(Dias);
	CierraMenu();
}

void AActorTicker::PonTipoGrafico(FString Nombre)
{
	Llamadas.Add(TEXT("PonTipoGrafico ") + Nombre);
	Monitor->PonTipoGrafico(Nombre);
	// Redrawn with the value it shows; the menu's own button closes the menu.
	Monitor->ActualizaValor(Monitor->Datos, 1);
}
