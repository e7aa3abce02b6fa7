/*
 * Fills and paints one row of a trades window. Inicia copies the trade into the fields and texts,
 * and later paints go through PonColorFila, which takes the change colour from the window in
 * Lista. That link is set before Inicia, which reads the theme and reference price through it. A
 * press and release on a row of kind 1 asks the window to open or close the rows beneath it.
 */
#include "Market/UserWidTickRow.h"

#include "Market/UserWidTicks.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidTickRow)
{
	KFUNC(MouseDow);
	KFUNC(MouseUp);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
}

namespace
{
	const TCHAR* const Bordes[] = {TEXT("BorderValorCot"), TEXT("BorderHora"), TEXT("BorderVol"), TEXT("BorderEur"), TEXT("BorderDif")};

	FString Numero(const FString& Texto, int32 Corte) { return UZendavoGameInstance::FormateaNumero(Texto, Corte); }
}

// Written alpha first: 0xff9b1414 is opaque, with red 155, green 20 and blue 20.
FColor UUserWidTickRow::ColorDestello(int32 Tema) { return Tema == 1 ? FColor(0xff9b1414u) : FColor(0xfff39c12u); }

FColor UUserWidTickRow::ColorHijo(int32 Tema, int32 A)
{
	if (Tema == 1)
	{
		return FColor::FromHex(A == 1 ? TEXT("007a7a") : TEXT("007070"));
	}
	return FColor::FromHex(A == 1 ? TEXT("c4e0e0") : TEXT("c0e7e7"));
}

FColor UUserWidTickRow::ColorEncima(int32 Tema) { return Tema == 1 ? FColor(0xff5a5a5au) : FColor(0xffdcdcdcu); }

void UUserWidTickRow::NativeConstruct()
{
	Super::NativeConstruct();
	// Construction can run again when the widget is rebuilt; the cursor and the bindings are
	// needed once.
	if (bConstruida)
	{
		return;
	}
	bConstruida = true;
	// Tipo may still be 0 here, so Inicia sets the cursor again once the kind is known.
	SetCursor(Tipo == 1 ? EMouseCursor::Hand : EMouseCursor::Crosshairs);
	for (const TCHAR* Nombre : Bordes)
	{
		if (UBorder* Borde = ShellUtil::Hijo<UBorder>(this, Nombre))
		{
			Borde->OnMouseButtonDownEvent.BindUFunction(this, FName(TEXT("MouseDow")));
			Borde->OnMouseButtonUpEvent.BindUFunction(this, FName(TEXT("MouseUp")));
		}
	}
}

void UUserWidTickRow::Inicia(const FDatosTick& Tick, int32 NumeroFila, int32 Clase)
{
	const UUserWidTicks* Ventana = Lista.Get();
	Oscuro = Ventana ? Ventana->Oscuro : 0;
	Precio = Tick.Precio;
	Tipo = Clase;
	// NumeroFila has two meanings. For kind 2 it is the parent's place and Nuevo keeps its value;
	// otherwise it is the new mark and Padre takes the trade number.
	Padre = Clase == 2 ? NumeroFila : Tick.IdTick;
	if (Clase != 2)
	{
		Nuevo = NumeroFila;
	}
	// Price 0 marks a trade-size row. Its Hora is zeroed because MouseUp tests that to choose
	// between opening by time and opening by size.
	if (Tick.Precio == 0.0f)
	{
		Hora = FDateTime(0);
		Volumen = Tick.Volumen;
	}
	else
	{
		Hora = Tick.Hora;
	}
	SetCursor(Clase == 1 ? EMouseCursor::Hand : EMouseCursor::Crosshairs);
	if (Ventana)
	{
		PrecioReferencia = Ventana->PrecioReferencia;
	}
	const bool bSinPrecio = Tick.Precio == 0.0f;
	ShellUtil::PonTexto(this, TEXT("TextValor"), bSinPrecio ? FString(TEXT("--")) : Numero(FString::Printf(TEXT("%.4f"), Tick.Precio), 1));
	FString Vol = Numero(FString::FormatAsNumber(Tick.Volumen), 0);
	if (Tick.NumOperaciones != 0)
	{
		Vol += TEXT(" (") + Numero(FString::FormatAsNumber(Tick.NumOperaciones), 0) + TEXT(")");
	}
	ShellUtil::PonTexto(this, TEXT("TextVolumen"), Vol);
	// Type "501" leaves the amount text as it is. Elsewhere the cast drops the fraction: 3 shares
	// at 12.35 make 37.05, shown as 37.
	if (!(Ventana && Ventana->Datos.TipoValor == TEXT("501")))
	{
		// Shares and amounts are 64-bit: a day's turnover shows every digit.
		const int64 Importe = bSinPrecio ? Tick.Importe : int64(double(Tick.Volumen) * double(Tick.Precio));
		ShellUtil::PonTexto(this, TEXT("TextEur"), Numero(FString::FormatAsNumber(Importe), 0));
	}
	ShellUtil::PonTexto(this, TEXT("TextDif"),
	    bSinPrecio ? FString(TEXT("--"))
	               : Numero(FString::Printf(TEXT("%.2f%%"), UZendavoGameInstance::CalculaDiferencia(Precio, PrecioReferencia)), 0));
	// The hour is not padded: five past nine and seven seconds gives "9:05:07".
	ShellUtil::PonTexto(this, TEXT("TextHora"),
	    bSinPrecio ? FString(TEXT("--")) : FString::Printf(TEXT("%d:%.2d:%.2d"), Hora.GetHour(), Hora.GetMinute(), Hora.GetSecond()));
	AplicaTamano();
	// Comes last because painting needs Precio and PrecioReferencia. It uses the plain colour, so
	// a new row flashes only once PonAlterna is called.
	AplicaTema(Oscuro);
}

FColor UUserWidTickRow::ColorDeFila(bool bDestello) const
{
	// The flash wins over the kind, so a row marked new hides its other colour until it is painted
	// without the flash.
	if (Nuevo == 1 && bDestello)
	{
		return ColorDestello(Oscuro);
	}
	if (Tipo == 2)
	{
		return ColorHijo(Oscuro, Alterna);
	}
	return Alterna == 1 ? ColorImpar : ColorPar;
}

void UUserWidTickRow::PonAlterna(int32 A)
{
	Alterna = A;
	PonColorFila(ColorDeFila(true));
}

void UUserWidTickRow::AplicaTema(int32 Tema)
{
	Oscuro = Tema;
	UUserWidTicks::ColoresFila(this, Tema, ColorImpar, ColorPar, ColorTexto);
	// A theme change ends a flash at once.
	PonColorFila(ColorDeFila(false));
}

void UUserWidTickRow::AplicaTamano()
{
	if (const UUserWidTicks* Ventana = Lista.Get())
	{
		UUserWidTicks::PonFuentes(
		    this, Ventana->TamanoFilas(), {TEXT("TextValor"), TEXT("TextDif")}, {TEXT("TextVolumen"), TEXT("TextEur"), TEXT("TextHora")});
	}
}

// Paints the colour given without storing it, so hovering leaves Alterna and the list colours
// intact. Without a window the price and change use the plain text colour.
void UUserWidTickRow::PonColorFila(const FColor& Color)
{
	const UUserWidTicks* Ventana = Lista.Get();
	const FColor Cambio = Ventana ? Ventana->ColorCambio(Precio, PrecioReferencia) : ColorTexto;
	for (const TCHAR* Nombre : Bordes)
	{
		ShellUtil::PonColorFondo(this, Nombre, Color);
	}
	ShellUtil::PonColorContenido(this, TEXT("BorderValorCot"), Cambio);
	ShellUtil::PonColorContenido(this, TEXT("BorderDif"), Cambio);
	ShellUtil::PonColorContenido(this, TEXT("BorderVol"), ColorTexto);
	ShellUtil::PonColorContenido(this, TEXT("BorderEur"), ColorTexto);
	ShellUtil::PonColorContenido(this, TEXT("BorderHora"), ColorTexto);
}

FEventReply UUserWidTickRow::MouseDow(FGeometry, const FPointerEvent&)
{
	Pulsado = true;
	// Unhandled, so the widgets around the row still get the event.
	return FEventReply(false);
}

FEventReply UUserWidTickRow::MouseUp(FGeometry, const FPointerEvent&)
{
	if (Pulsado && Tipo == 1)
	{
		if (UUserWidTicks* Ventana = Lista.Get())
		{
			// The window is given the state before the flip. With Indice 7, the first click passes
			// -1 and leaves Desplegado at 7; the next passes 7, even if the row has moved since.
			const int32 Estado = Desplegado;
			Desplegado = Desplegado == -1 ? Indice : -1;
			if (Hora.GetTicks() != 0)
			{
				Ventana->DespliegaGrupoHora(Indice, Hora, Estado);
			}
			else
			{
				Ventana->DespliegaGrupoVolumen(Indice, Volumen, Estado);
			}
		}
	}
	Pulsado = false;
	return FEventReply(false);
}

void UUserWidTickRow::OnMouseEnterBlu(FGeometry, const FPointerEvent&)
{
	if (Tipo == 1)
	{
		PonColorFila(ColorEncima(Oscuro));
	}
}

void UUserWidTickRow::OnMouseLeaveBlu(FGeometry, const FPointerEvent&)
{
	if (Tipo == 1)
	{
		PonColorFila(Alterna == 1 ? ColorImpar : ColorPar);
	}
	// Leaving cancels the press, so a release after coming back does not count as a click.
	Pulsado = false;
}

void UUserWidTickRow::NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento)
{
	Super::NativeOnMouseEnter(Geometria, Evento);
	OnMouseEnterBlu(Geometria, Evento);
}

void UUserWidTickRow::NativeOnMouseLeave(const FPointerEvent& Evento)
{
	Super::NativeOnMouseLeave(Evento);
	OnMouseLeaveBlu(FGeometry(), Evento);
}
