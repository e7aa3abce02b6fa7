/*
 * Fills one row widget of a list, either a user or a room, and answers its buttons. Inicia sets up
 * a user row and IniciaConectar a room row, and the same ButBorrar button serves both, with a
 * different handler bound. Name, id and, for a user row, ModoLista have to be in place before,
 * since Inicia reads the mode and the handlers pass the id on.
 */
#include "Social/UserWidSiguiendo.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidUser.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidSiguiendo)
{
	KPROP(Nombre);
	KPROP(Id);
	KPROP(ModoLista);
	KFUNC(ButNombre);
	KFUNC(ButClick);
	KFUNC(ButBorrar);
	KFUNC(ButConectar);
}

namespace
{
	void AbreUsuario(const UObject* Fila, const FString& Nombre, int32 Id, int32 Vista)
	{
		UZendavoGameInstance* J = ShellUtil::GetJuego(Fila);
		if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
		{
			Hud->AbrirUsuario(-1, Nombre, Id, Vista);
		}
	}
}

void UUserWidSiguiendo::ButNombre() { AbreUsuario(this, Nombre, Id, 0); }

void UUserWidSiguiendo::ButClick() { AbreUsuario(this, Nombre, Id, 1); }

void UUserWidSiguiendo::ButBorrar()
{
	UUserWidUser* P = Pagina.Get();
	// Pagina is a weak pointer, so a page that is already gone ends the click here.
	if (P == nullptr)
	{
		return;
	}
	ModoLista == 0 ? P->QuitarSiguiendo(Id) : P->QuitarIgnorado(Id);
}

void UUserWidSiguiendo::Inicia()
{
	static const TCHAR* const Botones[][2] = {
	    {TEXT("ButMensaPrivado"), TEXT("ButClick")}, {TEXT("ButBorrar"), TEXT("ButBorrar")}, {TEXT("ButNombre"), TEXT("ButNombre")}};
	for (const auto& B : Botones)
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(this, B[0]))
		{
			Boton->SetCursor(EMouseCursor::Hand);
		}
		ShellUtil::EnlazaBoton(this, B[0], this, B[1]);
	}
	if (ModoLista == 1)
	{
		ShellUtil::Visibilidad(this, TEXT("ButBorrar"), ESlateVisibility::Collapsed);
	}
}

void UUserWidSiguiendo::ButConectar()
{
	if (UZendavoGameInstance* Juego = ShellUtil::GetJuego(this))
	{
		Juego->ConectaServidor(Id);
	}
}

void UUserWidSiguiendo::IniciaConectar(bool bEnUso)
{
	ModoLista = 2;
	UButton* Boton = ShellUtil::Hijo<UButton>(this, TEXT("ButBorrar"));
	if (Boton)
	{
		Boton->SetCursor(EMouseCursor::Hand);
	}
	if (bEnUso)
	{
		ShellUtil::Visibilidad(this, TEXT("ButBorrar"), ESlateVisibility::Collapsed);
		if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("Border")))
		{
			Fondo->SetBrushColor(FLinearColor(FColor::FromHex(TEXT("FF6C6CFF"))));
		}
		return;
	}
	// The room in use returned above, so only the other rooms get a button that joins.
	ShellUtil::EnlazaBoton(this, TEXT("ButBorrar"), this, TEXT("ButConectar"));
}
