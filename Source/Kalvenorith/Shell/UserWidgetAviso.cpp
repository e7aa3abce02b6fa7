/*
 * Shows a notice whose kind, title, text and link were put into its fields beforehand;
 * NativeConstruct copies the texts into the named children, so the fields must be filled before
 * the dialog is shown. OK and close both drop the game instance's WidgetConectando and end in
 * Cierra, except that OK on kind 5 asks the program to exit instead.
 */
#include "Shell/UserWidgetAviso.h"

#include "Engine/Platform/PlatformServices.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/OpenUrlIOS.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidgetAviso)
{
	KFUNC(ButOK);
	KFUNC(ButCerrar);
}

void UUserWidgetAviso::NativeConstruct()
{
	Super::NativeConstruct();
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar1"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrarOk"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaBoton(this, TEXT("ButOK"), this, TEXT("ButOK"));
	ShellUtil::Visibilidad(this, TEXT("ButOK"), ESlateVisibility::Visible);
	ShellUtil::PonTexto(this, TEXT("TextMensaje1"), Titulo);
	ShellUtil::PonTexto(this, TEXT("TextMensaje3"), Mensaje);
	// Kind 5 loses both close buttons, which leaves OK as the way on.
	if (Tipo == 5)
	{
		ShellUtil::Visibilidad(this, TEXT("ButCerrar1"), ESlateVisibility::Collapsed);
		ShellUtil::Visibilidad(this, TEXT("ButCerrarOk"), ESlateVisibility::Collapsed);
	}
	if (Tipo == 5 || Tipo == 6)
	{
		ShellUtil::PonTexto(this, TEXT("TextContratar"), TEXT("Actualizar"));
	}
}

void UUserWidgetAviso::ButOK()
{
	UZendavoGameInstance* Juego = ShellUtil::GetJuego(this);
	if (Juego)
	{
		Juego->WidgetConectando.Reset();
	}
	if (Tipo == 5)
	{
		// The program is too old to go on: the dialog stays until it ends.
		UOpenUrlIOS::LaunchURLForIos(Enlace);
		FPlatformServices::Get().RequestExit(false);
		return;
	}
	if (Tipo == 6 || Tipo == 8)
	{
		UOpenUrlIOS::LaunchURLForIos(Enlace);
	}
	Cierra();
}

void UUserWidgetAviso::ButCerrar()
{
	if (UZendavoGameInstance* Juego = ShellUtil::GetJuego(this))
	{
		Juego->WidgetConectando.Reset();
	}
	Cierra();
}

void UUserWidgetAviso::Cierra()
{
	// The game instance's reference is dropped too, so that AvisoActual does not go on naming a
	// closed dialog.
	if (UZendavoGameInstance* Juego = ShellUtil::GetJuego(this))
	{
		Juego->AvisoActual.Reset();
	}
	RemoveFromParent();
}
