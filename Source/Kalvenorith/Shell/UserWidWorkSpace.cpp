/*
 * Binds the dialog's buttons by name and turns a press into one call of VaA, which may store a
 * layout number in the game instance, may run a HUD handler looked up by name, and then takes the
 * dialog off the screen. Modo decides both whether the two extra buttons are bound and what the
 * numbered ones do, so it must be set before NativeConstruct runs.
 */
#include "Shell/UserWidWorkSpace.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidWorkSpace)
{
	KPROP(Modo);
	KFUNC(ButtonWork1);
	KFUNC(ButtonWork2);
	KFUNC(ButtonWork3);
	KFUNC(ButtonWork4);
	KFUNC(ButCerrar);
	KFUNC(ButDubai);
	KFUNC(ButNasdaq);
}

namespace
{
	// No layout to set: the level opens as it is.
	constexpr int32 SinEspacio = -1;
}

void UUserWidWorkSpace::NativeConstruct()
{
	Super::NativeConstruct();
	for (const TCHAR* Boton : {TEXT("ButCerrar"), TEXT("ButtonWork1"), TEXT("ButtonWork2"), TEXT("ButtonWork3"), TEXT("ButtonWork4")})
	{
		ShellUtil::EnlazaBoton(this, Boton, this, Boton);
	}
	if (Modo == 1)
	{
		ShellUtil::EnlazaBoton(this, TEXT("ButDubai"), this, TEXT("ButDubai"));
		ShellUtil::EnlazaBoton(this, TEXT("ButNasdaq"), this, TEXT("ButNasdaq"));
	}
}

void UUserWidWorkSpace::VaA(int32 EspacioTrabajo, const TCHAR* Manejador)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// SinEspacio leaves the stored layout untouched, so a plain close changes nothing in the game
	// instance.
	if (J && EspacioTrabajo != SinEspacio)
	{
		J->TipoWorkSpace = EspacioTrabajo;
	}
	if (AHUDZendavo* Hud = J && Manejador ? J->HUD.Get() : nullptr)
	{
		FOutputDeviceNull Nulo;
		Hud->CallFunctionByNameWithArguments(Manejador, Nulo, nullptr, true);
	}
	RemoveFromParent();
}

// Defining the work space keeps 4, 8, 10 or all 18 of the office's charts; going to a level resets
// the office to all of them.
void UUserWidWorkSpace::ButtonWork1() { VaA(Modo == 1 ? 3 : 0, TEXT("ButWorkSpace")); }

void UUserWidWorkSpace::ButtonWork2()
{
	// In mode 1 this button only closes the dialog: no layout is stored and no HUD handler runs.
	if (Modo == 1)
	{
		VaA(SinEspacio, nullptr);
		return;
	}
	VaA(1, TEXT("ButWorkSpace"));
}

void UUserWidWorkSpace::ButtonWork3() { Modo == 1 ? VaA(3, TEXT("ButTvStudio")) : VaA(2, TEXT("ButWorkSpace")); }

void UUserWidWorkSpace::ButtonWork4() { Modo == 1 ? VaA(3, TEXT("ButDowJones")) : VaA(3, TEXT("ButWorkSpace")); }

void UUserWidWorkSpace::ButCerrar() { VaA(SinEspacio, nullptr); }

void UUserWidWorkSpace::ButDubai() { VaA(SinEspacio, TEXT("ButDubai")); }

void UUserWidWorkSpace::ButNasdaq() { VaA(SinEspacio, TEXT("ButNasdaq")); }
