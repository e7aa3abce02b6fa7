/*
 * Turns each button of the grid's list menu into a call on the grid that opened it. That grid is
 * taken from the game instance once, at initialisation, and held weakly. The favourites have a
 * grid call of their own, and the other buttons pass a list key through PideLista.
 */
#include "Market/UserWidMenuMalla.h"

#include "Market/UserWidMalla.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidMenuMalla)
{
	KFUNC(ButtonFavoritos);
	KFUNC(ButtonSuben);
	KFUNC(ButtonBajan);
	KFUNC(ButtonVolumen);
	KFUNC(ButtonBancos);
	KFUNC(ButtonEner);
	KFUNC(ButtonReno);
	KFUNC(ButtonCripto);
	KFUNC(ButtonPharma);
}

void UUserWidMenuMalla::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// Taken while the anchor makes the menu; both hand-over fields go empty either way.
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		Malla = J->TomaAbridoresMenu().Malla;
	}
	// Each text is both the widget's name and the handler's, so a new button needs the same name
	// here and in the KFUNC list.
	for (const TCHAR* Boton : {TEXT("ButtonFavoritos"), TEXT("ButtonSuben"), TEXT("ButtonBajan"), TEXT("ButtonVolumen"),
	         TEXT("ButtonBancos"), TEXT("ButtonEner"), TEXT("ButtonReno"), TEXT("ButtonCripto"), TEXT("ButtonPharma")})
	{
		ShellUtil::EnlazaBoton(this, Boton, this, Boton);
	}
}

void UUserWidMenuMalla::PideLista(const TCHAR* Clave)
{
	// A grid that has closed meanwhile makes the press do nothing.
	if (UUserWidMalla* M = Malla.Get())
	{
		M->PideListaValores(Clave);
	}
}

void UUserWidMenuMalla::ButtonFavoritos()
{
	if (UUserWidMalla* M = Malla.Get())
	{
		M->CargaFavoritos();
	}
}

void UUserWidMenuMalla::ButtonSuben() { PideLista(TEXT("Suben")); }
void UUserWidMenuMalla::ButtonBajan() { PideLista(TEXT("Bajan")); }
void UUserWidMenuMalla::ButtonVolumen() { PideLista(TEXT("Volu")); }
void UUserWidMenuMalla::ButtonBancos() { PideLista(TEXT("Bancos")); }
void UUserWidMenuMalla::ButtonEner() { PideLista(TEXT("Ener")); }
void UUserWidMenuMalla::ButtonReno() { PideLista(TEXT("Reno")); }
void UUserWidMenuMalla::ButtonCripto() { PideLista(TEXT("Cripto")); }
void UUserWidMenuMalla::ButtonPharma() { PideLista(TEXT("Pharma")); }
