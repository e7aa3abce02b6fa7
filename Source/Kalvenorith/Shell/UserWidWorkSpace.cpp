#include "Shell/UserWidWorkSpace.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidWorkSpace)
{
	KPROP(Modo);
	KFUNC(ButWorkSpace);
	KFUNC(ButDubai);
	KFUNC(ButTvStudio);
	KFUNC(ButDowJones);
	KFUNC(ButNasdaq);
}

void UUserWidWorkSpace::NativeConstruct()
{
	Super::NativeConstruct();
	if (Modo != 1)
	{
		return;
	}
	for (const TCHAR* Boton : {TEXT("ButWorkSpace"), TEXT("ButDubai"), TEXT("ButTvStudio"), TEXT("ButDowJones"), TEXT("ButNasdaq")})
	{
		ShellUtil::EnlazaBoton(this, Boton, this, Boton);
	}
}

void UUserWidWorkSpace::VaA(const TCHAR* Manejador)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		FOutputDeviceNull Nulo;
		Hud->CallFunctionByNameWithArguments(Manejador, Nulo, nullptr, true);
	}
	RemoveFromParent();
}

void UUserWidWorkSpace::ButWorkSpace() { VaA(TEXT("ButWorkSpace")); }

void UUserWidWorkSpace::ButDubai() { VaA(TEXT("ButDubai")); }

void UUserWidWorkSpace::ButTvStudio() { VaA(TEXT("ButTvStudio")); }

void UUserWidWorkSpace::ButDowJones() { VaA(TEXT("ButDowJones")); }

void UUserWidWorkSpace::ButNasdaq() { VaA(TEXT("ButNasdaq")); }
