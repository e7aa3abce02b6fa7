// The ticker wall's pointer, press and touch handling, its monitor and the chart menu's operations.
#include "Scene/ActorTicker.h"

#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Scene/MeshCotizacion.h"
#include "Scene/MeshNoticia.h"
#include "Scene/RelojEscena.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/OpenUrlIOS.h"

namespace
{
	void Cursor(UWorld* Mundo, EMouseCursor::Type Tipo)
	{
		if (APlayerController* PC = Mundo ? Mundo->GetFirstPlayerController() : nullptr)
		{
			PC->CurrentMouseCursor = Tipo;
		}
	}

	// Null without a game instance or without a HUD, so one test covers both for the menu
	// operations.
	AHUDZendavo* HudDe(const UZendavoGameInstance* J) { return J ? J->HUD.Get() : nullptr; }
}

// Marks the wall as the one under the pointer, which lets the wheel handlers queue steps. Kind 2
// then shows its scroll thumb and kind 0 highlights the monitor's frame; the other kinds only
// change the cursor.
void AActorTicker::CustomOnBeginMouseOver(AActor*)
{
	ScrollActivo = true;
	Cursor(GetWorld(), EMouseCursor::Hand);
	if (Tipo == 2)
	{
		MuestraScroll(true);
	}
	else if (Tipo == 0)
	{
		Monitor->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Geometry/Grafico/ZENDAVO_ROJO.ZENDAVO_ROJO")));
	}
}

void AActorTicker::CustomOnEndMouseOver(AActor*)
{
	// Leaving the wall cancels the press, so a later release does nothing.
	Pulsado = false;
	ScrollActivo = false;
	if (Tipo != 2)
	{
		Monitor->SetMaterial(0, LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/TV_Studio/Materials/MI_Plastic_02.MI_Plastic_02")));
	}
	else
	{
		// On touch devices the thumb stays.
		const UZendavoGameInstance* J = Juego();
		if (!(J && J->Mobile))
		{
			Scroll->SetVisibility(false, true);
		}
	}
	Cursor(GetWorld(), EMouseCursor::Crosshairs);
}

// Only notes the press and its time. The action waits for NotifyActorRelease, which can then tell
// a short press from a long one.
void AActorTicker::NotifyActorOnClicked(FKey ButtonPressed)
{
	Super::NotifyActorOnClicked(ButtonPressed);
	Pulsado = true;
	TiempoPulsado = FRelojEscena::Ahora();
}

void AActorTicker::CustomOnInputTouchBegin(ETouchIndex::Type, AActor*)
{
	// A touch need not be preceded by a hover, so the flag is set here and cleared again when the
	// touch ends.
	ScrollActivo = true;
	NotifyActorOnClicked(FKey(TEXT("a")));
}

void AActorTicker::CustomOnInputTouchEnd(ETouchIndex::Type, AActor*)
{
	ScrollActivo = false;
	// The key is only a filler, as NotifyActorRelease ignores both of its arguments.
	NotifyActorRelease(nullptr, FKey(TEXT("a")));
}

void AActorTicker::NotifyActorRelease(AActor*, FKey)
{
	if (!Pulsado)
	{
		return;
	}
	// Cleared before the time test, so that a long press is used up as well.
	Pulsado = false;
	// A long press is the user turning the view, no click.
	if (FRelojEscena::Ahora() - TiempoPulsado > FRelojEscena::PulsacionCorta)
	{
		return;
	}
	// Kind 1 opens the link of its news item, kinds 2 and 3 do nothing here, and the rest open or
	// close the chart menu.
	switch (Tipo)
	{
	case 1: UOpenUrlIOS::LaunchURLForIos(MoniNoticia->Link); break;
	case 2:
	case 3: break;
	default: MenuAbierto == 1 ? CierraMenu() : AbreMenu(); break;
	}
}

void AActorTicker::AbreMenu()
{
	MenuAbierto = 1;
	UZendavoGameInstance* J = Juego();
	if (J)
	{
		J->TickerMenu = this;
	}
	// The surface makes the menu here, and the menu takes its wall while it is made.
	WidgetMenu->SetWidgetClass(ClaseMenu);
	if (J)
	{
		// The reference is set only while SetWidgetClass runs, the moment when the menu reads it.
		J->TickerMenu = nullptr;
	}
	WidgetMenu->SetDrawSize(FIntPoint(580, 320));
	WidgetMenu->SetVisibility(true, true);
}

// Undoes AbreMenu: clearing the class drops the menu, and the next opening sets the class and the
// size again.
void AActorTicker::CierraMenu()
{
	WidgetMenu->SetDrawSize(FIntPoint(1, 1));
	WidgetMenu->SetWidgetClass(nullptr);
	MenuAbierto = 0;
}

void AActorTicker::AbrirGrafico(int32)
{
	CierraMenu();
	Llamadas.Add(TEXT("AbrirGrafico ") + Monitor->Datos.ISIN);
	if (UZendavoGameInstance* J = Juego())
	{
		J->AbrirGraficoPrin(Monitor->Datos);
	}
}

void AActorTicker::AbrirForo(int32)
{
	CierraMenu();
	Llamadas.Add(TEXT("AbrirForo ") + Monitor->Datos.ISIN);
	if (AHUDZendavo* Hud = HudDe(Juego()))
	{
		// Passes the address of the monitor's own record, which stays owned by the monitor.
		Hud->AbrirForo(nullptr, &Monitor->Datos, -1);
	}
}

void AActorTicker::AbrirTicks()
{
	CierraMenu();
	Llamadas.Add(TEXT("AbrirTicks ") + Monitor->Datos.ISIN);
	// A level with walls always has its HUD; the test only spares a wall spawned alone.
	if (AHUDZendavo* Hud = HudDe(Juego()))
	{
		Hud->AbrirTicks(nullptr, &Monitor->Datos, -1, 0);
	}
}

void AActorTicker::AbrirMundo()
{
	CierraMenu();
	Llamadas.Add(TEXT("AbrirMundo ") + Monitor->Datos.ISIN);
	if (AHUDZendavo* Hud = HudDe(Juego()))
	{
		Hud->AbrirBolsaMadrid(Monitor->Datos.ISIN, Monitor->Datos.Plaza);
	}
}

// Like PonDiasIntradia, hands the choice to the monitor and then closes the menu.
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
	// The 1 marks this as a different kind of update from live quotes, which pass 0.
	Monitor->PonTipoGrafico(Nombre);
	// Redrawn with the value it shows; the menu's own button closes the menu.
	Monitor->ActualizaValor(Monitor->Datos, 1);
}
