/*
 * Forwards each choice in the markets menu to the handler of the same name on the market list that
 * opened it. The list is read from the game instance at every construction and held weakly, so a
 * choice made after the list has gone does nothing.
 */
#include "Market/UserWidMenuMercados.h"

#include "Market/UserWidMercado.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidMenuMercados)
{
	KFUNC(ButBME);
	KFUNC(ButContinuo);
	KFUNC(ButDowJones);
	KFUNC(ButIbex35);
	KFUNC(ButMAB);
	KFUNC(ButNasdaq);
}

void UUserWidMenuMercados::NativeConstruct()
{
	Super::NativeConstruct();
	// The list that opened the menu left itself in the game instance just before.
	if (const UZendavoGameInstance* J = ShellUtil::GetJuego(this); J && J->MercadoMenu.IsValid())
	{
		Lista = J->MercadoMenu;
	}
	// The guard stands after the list is taken: a menu built again still switches to the list that
	// opened it, but its buttons are not bound twice.
	if (bConstruido)
	{
		return;
	}
	bConstruido = true;
	for (const TCHAR* Boton :
	    {TEXT("ButIbex35"), TEXT("ButContinuo"), TEXT("ButBME"), TEXT("ButMAB"), TEXT("ButDowJones"), TEXT("ButNasdaq")})
	{
		ShellUtil::EnlazaBoton(this, Boton, this, Boton);
	}
}

// The one argument names both the menu's method and the list's, so the list must have a handler
// spelled exactly alike. ButBME, for example, becomes a method that calls L->ButBME().
#define KALV_MENU_MERCADO(Boton)                                                                                                           \
	void UUserWidMenuMercados::Boton()                                                                                                     \
	{                                                                                                                                      \
		if (UUserWidMercado* L = Lista.Get())                                                                                              \
		{                                                                                                                                  \
			L->Boton();                                                                                                                    \
		}                                                                                                                                  \
	}

KALV_MENU_MERCADO(ButBME)
KALV_MENU_MERCADO(ButContinuo)
KALV_MENU_MERCADO(ButDowJones)
KALV_MENU_MERCADO(ButIbex35)
KALV_MENU_MERCADO(ButMAB)
KALV_MENU_MERCADO(ButNasdaq)

#undef KALV_MENU_MERCADO
