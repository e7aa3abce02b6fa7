/*
 * Shows one portfolio's sums as a row and sends its tick and buttons back to the portfolio window.
 * PonerDatos stores the figures, writes the texts, and then applies the detail panel, font size
 * and theme, ending in Pinta, which colours the cells from the stored sums. Hovering repaints with
 * a passing background, while ColorFondo keeps the theme's own. The window is held weakly, so
 * handlers check it before each use.
 */
#include "Portfolio/USerWidCarteraRow.h"

#include "Session/ZendavoGameInstance.h"

IMPLEMENT_KALV_CLASS(UUSerWidCarteraRow)
{
	KFUNC(ButCheck);
	KFUNC(ButModificar);
	KFUNC(ButBorrar);
	KFUNC(OnMouseDowRow);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
}

UWidget* UUSerWidCarteraRow::Hijo(const TCHAR* Nombre)
{
	// The row is filled again after every live quote: its children are found once.
	if (!Hijos)
	{
		Hijos = MakeUnique<ShellUtil::FHijos>(this);
	}
	return Hijos->Busca(Nombre);
}

void UUSerWidCarteraRow::PonerDatos(const FDatosCartera& Cartera, const FImportesCartera& Sumas)
{
	if (const UUserWidCartera* Ventana = Lista.Get())
	{
		// Without a window the row keeps the theme it last had.
		Oscuro = Ventana->Oscuro;
	}
	Datos = Cartera;
	Importes = Sumas;
	SetCursor(EMouseCursor::Hand);
	// Bindings, cursors and the name are set on the first fill only; later fills change just the
	// figures, and a second binding is avoided.
	if (Iniciada == 0)
	{
		ShellUtil::PonTexto(Hijo(TEXT("TextNombre")), Cartera.Nombre);
		if (UWidget* Tick = Hijo(TEXT("CheckValor")))
		{
			Tick->SetCursor(EMouseCursor::Hand);
		}
		ShellUtil::EnlazaCasilla(this, TEXT("CheckValor"), this, TEXT("ButCheck"));
		for (const TCHAR* Boton : {TEXT("ButModificar"), TEXT("ButBorrar")})
		{
			if (UWidget* B = Hijo(Boton))
			{
				B->SetCursor(EMouseCursor::Hand);
			}
			ShellUtil::EnlazaPulsado(this, Boton, this, Boton);
		}
	}

	// A per cent against nothing shows 0,00 %: the quotient has no finite value.
	auto PorCiento = [](float Valor, float Base) { return Valor == 0.0f || Base == 0.0f ? 0.0f : Valor * 100.0f / Base - 100.0f; };
	// A value of 1100 against a cost of 1000 shows a gain of 100 and a return of 1100 * 100 / 1000
	// - 100 = 10 %.
	ShellUtil::PonTexto(Hijo(TEXT("TextPlusvalias")), UZendavoGameInstance::FormateaPrecio(Sumas.Valor - Sumas.Coste, 0));
	ShellUtil::PonTexto(Hijo(TEXT("TextRenta")), UUserWidCartera::TextoPorCiento(PorCiento(Sumas.Valor, Sumas.Coste)));
	ShellUtil::PonTexto(Hijo(TEXT("TextDifAyer")), UZendavoGameInstance::FormateaPrecio(Sumas.Valor - Sumas.ValorAyer, 0));
	ShellUtil::PonTexto(Hijo(TEXT("TextDifAyerP")), UUserWidCartera::TextoPorCiento(PorCiento(Sumas.Valor, Sumas.ValorAyer)));
	ShellUtil::PonTexto(Hijo(TEXT("TextEuros")), UUserWidCartera::TextoMiles(Sumas.Valor));
	ShellUtil::PonTexto(Hijo(TEXT("TextTitulos")), UUserWidCartera::TextoMiles(Sumas.TitulosCartera));

	Iniciada = 1;
	// Puts the panel back as Detalle last left it, so a refill does not close an open row.
	PonerDetalle(Detalle);
	AplicaTamano();
	// Comes after Importes is stored, because the repaint takes its gain and loss colours from
	// there.
	AplicaTema(Oscuro);
}

void UUSerWidCarteraRow::Refresca(int32 Estilo)
{
	if (Estilo == 0 || Estilo == 1)
	{
		Pinta(ColorFondo);
	}
}

void UUSerWidCarteraRow::PonerDetalle(int32 Valor)
{
	Detalle = Valor;
	if (UWidget* Panel = Hijo(TEXT("GridPanelPosi")))
	{
		Panel->SetVisibility(Valor == 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
}

// Fondo is a parameter so that hovering can paint another background without losing ColorFondo.
// The gain cells and the side border compare the value with the cost, and the day cells compare it
// with yesterday's value.
void UUSerWidCarteraRow::Pinta(FColor Fondo)
{
	const UUserWidCartera* Ventana = Lista.Get();
	auto Cambio = [Ventana](float A, float B) { return UUserWidCartera::CambioDe(Ventana, A, B); };
	auto Celda = [this](const TCHAR* Nombre, const FColor& Brocha, const FColor& Contenido)
	{ ShellUtil::PonColoresCelda(Hijo(Nombre), Brocha, Contenido); };
	const FColor Ganancia = Cambio(Importes.Valor, Importes.Coste);
	const FColor Dia = Cambio(Importes.Valor, Importes.ValorAyer);
	Celda(TEXT("BorderNombre"), Fondo, ColorTexto);
	Celda(TEXT("BorderPlusvalias"), Fondo, Ganancia);
	Celda(TEXT("BorderRenta"), Fondo, Ganancia);
	Celda(TEXT("BorderDifAyer"), Fondo, Dia);
	Celda(TEXT("BorderDifAyerP"), Fondo, Dia);
	Celda(TEXT("BorderEuros"), Fondo, ColorTexto);
	Celda(TEXT("BorderTitulos"), Fondo, ColorTexto);
	Celda(TEXT("BorderCheck"), Fondo, FColor(200, 200, 200, 255));
	ShellUtil::PonColorFondo(Hijo(TEXT("BorderLado")), Ganancia);
	ShellUtil::PonColorFondo(Hijo(TEXT("BorderSepa")), Fondo);
}

// A theme other than 0 or 1 keeps the present colours and only repaints. Without a game instance
// the palette comes from the class defaults.
void UUSerWidCarteraRow::AplicaTema(int32 O)
{
	Oscuro = O;
	if (O == 0 || O == 1)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		const UZendavoGameInstance& Colores = J ? *J : *GetDefault<UZendavoGameInstance>();
		const TArray<FColor>& Fila = O == 1 ? Colores.ColoresFilaOscuro : Colores.ColoresFilaClaro;
		// Entries 1 and 2 are read unchecked, so both palettes need at least three colours.
		ColorFondo = Fila[1];
		ColorTexto = Fila[2];
		UUserWidCartera::TinteSeparador(Cast<UImage>(Hijo(TEXT("Separator2"))), O);
	}
	Pinta(ColorFondo);
}

// The base size is 11 when the window shows large text and 9 otherwise, also when there is no
// window. PonerDatos calls this on each fill, so an unchanged size returns before any font is set.
void UUSerWidCarteraRow::AplicaTamano()
{
	const UUserWidCartera* Ventana = Lista.Get();
	const float Tamano = UUserWidCartera::TamanoFuenteFila(this, Ventana && Ventana->TextoGrande == 1 ? 11.0f : 9.0f);
	if (Tamano == TamanoFuente)
	{
		return;
	}
	TamanoFuente = Tamano;
	const FSlateFontInfo F1(TEXT("Slate/Fonts/Roboto-Bold.ttf"), Tamano);
	const FSlateFontInfo F2(TEXT("Slate/Fonts/Roboto-Regular.ttf"), Tamano);
	for (const TCHAR* Nombre : {TEXT("TextNombre"), TEXT("TextPlusvalias"), TEXT("TextRenta"), TEXT("TextDifAyer"), TEXT("TextDifAyerP")})
	{
		if (UTextBlock* Bloque = Cast<UTextBlock>(Hijo(Nombre)))
		{
			Bloque->SetFont(F1);
		}
	}
	for (const TCHAR* Nombre : {TEXT("TextEuros"), TEXT("TextTitulos")})
	{
		if (UTextBlock* Bloque = Cast<UTextBlock>(Hijo(Nombre)))
		{
			Bloque->SetFont(F2);
		}
	}
}

void UUSerWidCarteraRow::AjustaTamano(int32 Ancho)
{
	UUserWidCartera::RellenaColumnas(Cast<UGridPanel>(Hijo(TEXT("GridPanel"))), {6, 7}, UUserWidCartera::Relleno(this, Ancho));
}

void UUSerWidCarteraRow::ButCheck(bool Che)
{
	// Stored before the window adds up again, so that the new totals can take the tick into
	// account.
	Marcada = Che;
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		if (Ventana->VerOperaciones == 1)
		{
			Ventana->CalculaTotalesRes();
		}
		else
		{
			Ventana->CalculaTotales();
		}
	}
}

// Indice must be the row's current place in the window's list, as it is all the window receives.
void UUSerWidCarteraRow::ButModificar()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->ModificarCartera(Indice);
	}
}

void UUSerWidCarteraRow::ButBorrar()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->BorrarCartera(Indice);
	}
}

// Detalle flips between 1 and 0. The reply is marked as not handled, so the press can still travel
// on to other widgets.
FEventReply UUSerWidCarteraRow::OnMouseDowRow(FGeometry, const FPointerEvent&)
{
	PonerDetalle(Detalle == 1 ? 0 : 1);
	return FEventReply(false);
}

// ColorFondo is left alone here, which is what lets OnMouseLeaveBlu restore the theme's
// background.
FEventReply UUSerWidCarteraRow::OnMouseEnterBlu(FGeometry, const FPointerEvent&)
{
	Pinta(Oscuro == 1 ? FColor(0xff5a5a5au) : FColor(0xffdcdcdcu));
	return FEventReply(false);
}

FEventReply UUSerWidCarteraRow::OnMouseLeaveBlu(FGeometry, const FPointerEvent&)
{
	Pinta(ColorFondo);
	return FEventReply(false);
}

// The row's own hover and press, as its layout would call them.
void UUSerWidCarteraRow::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	OnMouseEnterBlu(InGeometry, InMouseEvent);
}

// The leave event brings no geometry; an empty one will do because the handler ignores it.
void UUSerWidCarteraRow::NativeOnMouseLeave(const FPointerEvent& InMouseEvent) { OnMouseLeaveBlu(FGeometry(), InMouseEvent); }
