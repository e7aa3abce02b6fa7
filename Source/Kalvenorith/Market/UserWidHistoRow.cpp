/*
 * Shows one day of the daily history as a row: date, prices, change and volume, with backgrounds
 * that alternate and prices coloured by their relation to the previous close. The window that owns
 * the list sets Lista, Indice, Fecha and Referencia before Inicia, which takes the rest from the
 * bar and then applies size and theme. PonColorFila does the painting for the theme, the
 * alternation and the mouse alike. The window is held weakly, so each use of it checks that it
 * still exists, and a click hands it the row's index.
 */
#include "Market/UserWidHistoRow.h"

#include "Market/UserWidTickRow.h"
#include "Market/UserWidTicks.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidHistoRow)
{
	KFUNC(ButtonClick);
	KFUNC(MouseDow);
	KFUNC(MouseUp);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
}

namespace
{
	// The cells whose background PonColorFila paints; one left out would keep its old colour when
	// the theme changes or the mouse enters.
	const TCHAR* const Bordes[] = {TEXT("BorderFecha"), TEXT("BorderUltimo"), TEXT("BorderDif"), TEXT("BorderMaximo"), TEXT("BorderMinimo"),
	    TEXT("BorderOpen"), TEXT("BorderVol")};

	FString Numero(const FString& Texto, int32 Corte) { return UZendavoGameInstance::FormateaNumero(Texto, Corte); }
}

float UUserWidHistoRow::RellenoColumna5(const UObject* Contexto, int32 AnchoVentana)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto);
	const float Escala = J && J->EscalaActual > 0.0f ? J->EscalaActual : 1.0f;
	// The width is scaled, then cut to a whole number: 1200 at scale 1.5 is 800 and shows the
	// column, while 1199 is 799.33, cut to 799, and does not.
	return int32(float(AnchoVentana) / Escala) >= 800 ? 2.0f : 0.01f;
}

void UUserWidHistoRow::NativeConstruct()
{
	Super::NativeConstruct();
	// A widget can be constructed again when it is put back on screen; the flag keeps the click
	// from being bound a second time.
	if (!bConstruida)
	{
		bConstruida = true;
		SetCursor(EMouseCursor::Hand);
		ShellUtil::EnlazaBoton(this, TEXT("ButtonClick"), this, TEXT("ButtonClick"));
	}
}

void UUserWidHistoRow::Inicia(const FBarraGrafico& Barra)
{
	const UUserWidTicks* Ventana = Lista.Get();
	Oscuro = Ventana ? Ventana->Oscuro : 0;
	Apertura = Barra.Apertura;
	Cierre = Barra.Cierre;
	Maximo = Barra.Maximo;
	Minimo = Barra.Minimo;
	VolumenDia = Barra.Volumen;
	SetCursor(EMouseCursor::Hand);
	// The date comes from the row's own field and not from the bar, as does the close that the
	// change is measured from.
	ShellUtil::PonTexto(this, TEXT("TextFecha"), UZendavoGameInstance::FormateaFecha(Fecha));
	ShellUtil::PonTexto(this, TEXT("TextUltimo"), Numero(FString::Printf(TEXT("%.4f"), Cierre), 1));
	ShellUtil::PonTexto(this, TEXT("TextMaximo"), Numero(FString::Printf(TEXT("%.4f"), Maximo), 1));
	ShellUtil::PonTexto(this, TEXT("TextMinimo"), Numero(FString::Printf(TEXT("%.4f"), Minimo), 1));
	ShellUtil::PonTexto(this, TEXT("TextOpen"), Numero(FString::Printf(TEXT("%.4f"), Apertura), 1));
	// A day without a previous close reads 0,00%, never a division by zero.
	ShellUtil::PonTexto(
	    this, TEXT("TextDif"), Numero(FString::Printf(TEXT("%.2f%%"), UZendavoGameInstance::CalculaDiferencia(Cierre, Referencia)), 0));
	ShellUtil::PonTexto(this, TEXT("TextVolumen"), Numero(FString::FormatAsNumber(VolumenDia), 0));
	AplicaTamano();
	// Last, because the repaint colours the prices and so needs the figures stored above.
	AplicaTema(Oscuro);
}

void UUserWidHistoRow::PonAlterna(int32 A)
{
	// Kept so that a theme change and the mouse leaving can find the row's normal background
	// again.
	Alterna = A;
	PonColorFila(A == 1 ? ColorImpar : ColorPar);
}

void UUserWidHistoRow::AplicaTema(int32 Tema)
{
	Oscuro = Tema;
	// The row's colours are renewed before the repaint, which would otherwise use those of the
	// previous theme.
	UUserWidTicks::ColoresFila(this, Tema, ColorImpar, ColorPar, ColorTexto);
	PonColorFila(Alterna == 1 ? ColorImpar : ColorPar);
}

void UUserWidHistoRow::AplicaTamano()
{
	if (const UUserWidTicks* Ventana = Lista.Get())
	{
		UUserWidTicks::PonFuentes(this, Ventana->TamanoFilas(), {TEXT("TextUltimo"), TEXT("TextDif")},
		    {TEXT("TextFecha"), TEXT("TextMaximo"), TEXT("TextMinimo"), TEXT("TextOpen"), TEXT("TextVolumen")});
	}
}

void UUserWidHistoRow::PonColorFila(const FColor& Color)
{
	const UUserWidTicks* Ventana = Lista.Get();
	// Each price is compared with the previous close on its own, so with a close of 10 a maximum
	// of 10.2 and a minimum of 9.8 are judged separately. Without a window they take the plain
	// text colour.
	const auto Cambio = [&](float Valor) { return Ventana ? Ventana->ColorCambio(Valor, Referencia) : ColorTexto; };
	for (const TCHAR* Nombre : Bordes)
	{
		ShellUtil::PonColorFondo(this, Nombre, Color);
	}
	ShellUtil::PonColorContenido(this, TEXT("BorderFecha"), ColorTexto);
	ShellUtil::PonColorContenido(this, TEXT("BorderVol"), ColorTexto);
	ShellUtil::PonColorContenido(this, TEXT("BorderUltimo"), Cambio(Cierre));
	// The change has the colour of the closing price, from which it is calculated.
	ShellUtil::PonColorContenido(this, TEXT("BorderDif"), Cambio(Cierre));
	ShellUtil::PonColorContenido(this, TEXT("BorderMaximo"), Cambio(Maximo));
	ShellUtil::PonColorContenido(this, TEXT("BorderMinimo"), Cambio(Minimo));
	ShellUtil::PonColorContenido(this, TEXT("BorderOpen"), Cambio(Apertura));
}

void UUserWidHistoRow::AjustaAncho(int32 AnchoVentana)
{
	const float Relleno = RellenoColumna5(this, AnchoVentana);
	if (UGridPanel* Rejilla = ShellUtil::Hijo<UGridPanel>(this, TEXT("GridPanel")))
	{
		Rejilla->SetColumnFill(5, Relleno);
	}
	// A column squeezed to nothing would still draw its text over its neighbours.
	ShellUtil::Visibilidad(this, TEXT("BorderOpen"), Relleno > 1.0f ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

void UUserWidHistoRow::ButtonClick()
{
	if (UUserWidTicks* Ventana = Lista.Get())
	{
		// The window finds the day by this index, so it must follow the row's place whenever the
		// rows are rebuilt.
		Ventana->AbreDiaHistorico(Indice);
	}
}

FEventReply UUserWidHistoRow::MouseDow(FGeometry, const FPointerEvent&) { return FEventReply(false); }

FEventReply UUserWidHistoRow::MouseUp(FGeometry, const FPointerEvent&)
{
	ButtonClick();
	return FEventReply(false);
}

// Only the background differs under the mouse; the prices keep their colours because the same
// painting method sets them again.
void UUserWidHistoRow::OnMouseEnterBlu(FGeometry, const FPointerEvent&) { PonColorFila(UUserWidTickRow::ColorEncima(Oscuro)); }

void UUserWidHistoRow::OnMouseLeaveBlu(FGeometry, const FPointerEvent&) { PonColorFila(Alterna == 1 ? ColorImpar : ColorPar); }

void UUserWidHistoRow::NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento)
{
	Super::NativeOnMouseEnter(Geometria, Evento);
	OnMouseEnterBlu(Geometria, Evento);
}

void UUserWidHistoRow::NativeOnMouseLeave(const FPointerEvent& Evento)
{
	Super::NativeOnMouseLeave(Evento);
	// Leaving brings no geometry, so an empty one is passed; the handler does not read it.
	OnMouseLeaveBlu(FGeometry(), Evento);
}
