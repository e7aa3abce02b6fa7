/*
 * Passes the presses on a row's action buttons to the market list that owns the row.
 * NativeConstruct binds the buttons once, by name, and most handlers then hand Indice to the list
 * through the weak pointer Lista, doing nothing if the list is gone. Adding a favourite goes to
 * the game instance instead. Lista, Indice, TipoLista, ISIN and Plaza are public fields to be
 * filled in from outside.
 */
#include "Market/UserWidValorBotonRow.h"

#include "Market/UserWidMercado.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidValorBotonRow)
{
	KFUNC(ButGrafico);
	KFUNC(ButTicks);
	KFUNC(ButChat);
	KFUNC(ButMundo);
	KFUNC(ButBorrar);
	KFUNC(ButCerrar);
	KFUNC(ButFavoritos);
	KFUNC(ButAlarma);
}

void UUserWidValorBotonRow::NativeConstruct()
{
	Super::NativeConstruct();
	// NativeConstruct can run again when the widget is put back on screen; the flag keeps the
	// buttons from being bound twice.
	if (Construido)
	{
		return;
	}
	Construido = true;
	struct FEnlace
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	// Handlers are found by name, so these texts must match the KFUNC entries. ButGra is the one
	// button whose handler has another name.
	for (const FEnlace& E : {FEnlace{TEXT("ButGra"), TEXT("ButGrafico")}, FEnlace{TEXT("ButMundo"), TEXT("ButMundo")},
	         FEnlace{TEXT("ButTicks"), TEXT("ButTicks")}, FEnlace{TEXT("ButChat"), TEXT("ButChat")},
	         FEnlace{TEXT("ButCerrar"), TEXT("ButCerrar")}, FEnlace{TEXT("ButFavoritos"), TEXT("ButFavoritos")},
	         FEnlace{TEXT("ButAlarma"), TEXT("ButAlarma")}, FEnlace{TEXT("ButBorrar"), TEXT("ButBorrar")}})
	{
		ShellUtil::EnlazaPulsado(this, E.Boton, this, E.Funcion);
	}
	// Decided on the first construction only, so TipoLista has to be set before then.
	ShellUtil::Visibilidad(this, TEXT("ButBorrar"), TipoLista == 10 ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
}

void UUserWidValorBotonRow::ButGrafico()
{
	if (UUserWidMercado* L = Lista.Get())
	{
		L->AbreGraficoFila(Indice);
	}
}

void UUserWidValorBotonRow::ButTicks()
{
	if (UUserWidMercado* L = Lista.Get())
	{
		L->AbreTicksFila(Indice);
	}
}

void UUserWidValorBotonRow::ButChat()
{
	if (UUserWidMercado* L = Lista.Get())
	{
		L->AbreForoFila(Indice);
	}
}

void UUserWidValorBotonRow::ButMundo()
{
	if (UUserWidMercado* L = Lista.Get())
	{
		L->AbreMundoFila(Indice);
	}
}

void UUserWidValorBotonRow::ButBorrar()
{
	if (UUserWidMercado* L = Lista.Get())
	{
		L->BorraFavorito(Indice);
	}
}

void UUserWidValorBotonRow::ButCerrar()
{
	if (UUserWidMercado* L = Lista.Get())
	{
		L->CierraBarra(Indice);
	}
}

// Works from ISIN and Plaza, so it needs neither Lista nor a current Indice.
void UUserWidValorBotonRow::ButFavoritos()
{
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		J->AnadirFavorito(ISIN, Plaza);
	}
}

void UUserWidValorBotonRow::ButAlarma() {}
