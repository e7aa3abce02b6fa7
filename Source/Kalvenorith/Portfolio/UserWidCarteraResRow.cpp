/*
 * Shows one closed result as a row of the portfolio window and hands the user's clicks back to
 * that window. The window fills the row through PonerDatos, which stores the record and amounts,
 * writes the texts and ends by applying text size and theme. Every repaint goes through Pinta,
 * which derives the gain colour from the stored amounts. The first fill also binds the tick and
 * the buttons. The window is held by a weak pointer, so it is checked at each use, and the edit
 * and delete clicks name the result by Indice, which must match its place in the window's list.
 */
#include "Portfolio/UserWidCarteraResRow.h"

#include "Session/ZendavoGameInstance.h"

IMPLEMENT_KALV_CLASS(UUserWidCarteraResRow)
{
	// PonerDatos binds the tick and the two buttons by these names as text, so a renamed method
	// must be changed there too.
	KFUNC(ButCheck);
	KFUNC(ButModificar);
	KFUNC(ButBorrar);
	KFUNC(OnMouseDowRow);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
}

namespace
{
	FString Numero(const TCHAR* Formato, float Valor, int32 Corte)
	{
		return UZendavoGameInstance::FormateaNumero(FString::Printf(Formato, Valor), Corte);
	}

	FString Dia(const FDateTime& Fecha)
	{
		// The precisions pad with zeros: a day of 5 prints as 05.
		return FString::Printf(TEXT("%.2d/%.2d/%.4d"), Fecha.GetDay(), Fecha.GetMonth(), Fecha.GetYear());
	}
}

UWidget* UUserWidCarteraResRow::Hijo(const TCHAR* Nombre)
{
	// The lookup is made the first time a child is asked for, then kept for the row's life.
	if (!Hijos)
	{
		Hijos = MakeUnique<ShellUtil::FHijos>(this);
	}
	return Hijos->Busca(Nombre);
}

void UUserWidCarteraResRow::PonerDatos(const FDatosCartera& Resultado, const FImportesCartera& Calculados, FDatosGrafico& Cotizacion)
{
	if (const UUserWidCartera* Ventana = Lista.Get())
	{
		Oscuro = Ventana->Oscuro;
	}
	SetCursor(EMouseCursor::Hand);
	Datos = Resultado;
	Importes = Calculados;
	// The quote record, the name and the bindings are taken on the first fill alone; Iniciada
	// turns 1 at the end of it.
	if (Iniciada == 0)
	{
		Grafico = Cotizacion;
		ShellUtil::PonTexto(Hijo(TEXT("TextNombre")), Cotizacion.Nombre);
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
			// The button and its handler share one name, so the same text serves for both.
			ShellUtil::EnlazaPulsado(this, Boton, this, Boton);
		}
	}
	else
	{
		// On a refill the data flows the other way: the Anterior kept from the first fill is
		// written into the caller's record.
		Cotizacion.Anterior = Grafico.Anterior;
	}

	ShellUtil::PonTexto(Hijo(TEXT("TextPlusvalias")), Numero(TEXT("%.0f"), Resultado.Plusvalias, 1));
	ShellUtil::PonTexto(Hijo(TEXT("TextRenta")), UUserWidCartera::TextoPorCiento(Resultado.Rentabilidad));
	ShellUtil::PonTexto(Hijo(TEXT("TextCompra")), Numero(TEXT("%.4f"), Resultado.PrecioCompra, 1));
	ShellUtil::PonTexto(Hijo(TEXT("TextTitulos")), UUserWidCartera::TextoMiles(Resultado.Titulos));
	ShellUtil::PonTexto(Hijo(TEXT("TextVenta")), Numero(TEXT("%.4f"), Resultado.PrecioVenta, 1));
	ShellUtil::PonTexto(Hijo(TEXT("TextDividendos")), Numero(TEXT("%.0f"), Resultado.Dividendos, 0));
	ShellUtil::PonTexto(Hijo(TEXT("TextComisiones")), UUserWidCartera::TextoMiles(Resultado.Comisiones));
	ShellUtil::PonTexto(Hijo(TEXT("TextEuros")), UUserWidCartera::TextoMiles(Calculados.Valor));
	ShellUtil::PonTexto(Hijo(TEXT("TextFechaCompra")), Dia(Resultado.FechaCompra));
	ShellUtil::PonTexto(Hijo(TEXT("TextFechaVenta")), Dia(Resultado.FechaVenta));

	Iniciada = 1;
	// Applied again from the stored state, so a refill leaves an open detail panel open.
	PonerDetalle(Detalle);
	AplicaTamano();
	// Comes last because it paints through Pinta, which needs the new Importes stored above.
	AplicaTema(Oscuro);
}

// Styles 0 and 1 both repaint with the theme's background; any other value does nothing.
void UUserWidCarteraResRow::Refresca(int32 Estilo)
{
	if (Estilo == 0 || Estilo == 1)
	{
		Pinta(ColorFondo);
	}
}

void UUserWidCarteraResRow::PonerDetalle(int32 Valor)
{
	Detalle = Valor;
	if (UWidget* Panel = Hijo(TEXT("GridPanelPosi")))
	{
		Panel->SetVisibility(Valor == 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
}

void UUserWidCarteraResRow::Pinta(FColor Fondo)
{
	// Value against cost, as the window worked them out. Once the window is gone, CambioDe gives
	// the unchanged blue.
	const FColor Ganancia = UUserWidCartera::CambioDe(Lista.Get(), Importes.Valor, Importes.Coste);
	auto Celda = [this, &Fondo](const TCHAR* Nombre, const FColor& Contenido)
	{ ShellUtil::PonColoresCelda(Hijo(Nombre), Fondo, Contenido); };
	Celda(TEXT("BorderNombre"), ColorTexto);
	Celda(TEXT("BorderCheck"), FColor(200, 200, 200, 255));
	Celda(TEXT("BorderPlusvalias"), Ganancia);
	Celda(TEXT("BorderRenta"), Ganancia);
	// Here the gain colour is the fill itself, not the colour of the content.
	ShellUtil::PonColorFondo(Hijo(TEXT("BorderLado")), Ganancia);
	for (const TCHAR* Nombre :
	    {TEXT("BorderCompra"), TEXT("BorderTitulos"), TEXT("BorderVenta"), TEXT("BorderDividendo"), TEXT("BorderComision"),
	        TEXT("BorderEuros"), TEXT("BordeTextBlockMax"), TEXT("BordeTextMax"), TEXT("BordeTextBlockMin"), TEXT("BordeTextMin")})
	{
		Celda(Nombre, ColorTexto);
	}
	ShellUtil::PonColorFondo(Hijo(TEXT("BorderSepa")), Fondo);
	ShellUtil::PonColorFondo(Hijo(TEXT("BorderSepa1")), Fondo);
}

void UUserWidCarteraResRow::AplicaTema(int32 O)
{
	Oscuro = O;
	// Any other value is stored, and the row is repainted with the colours it already has.
	if (O == 0 || O == 1)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		// Without a game instance the class defaults supply the palettes.
		const UZendavoGameInstance& Colores = J ? *J : *GetDefault<UZendavoGameInstance>();
		ColorFondo = O == 1 ? FColor(0xff000000u) : FColor(0xffffffffu);
		ColorTexto = (O == 1 ? Colores.ColoresFilaOscuro : Colores.ColoresFilaClaro)[2];
		UUserWidCartera::TinteSeparador(Cast<UImage>(Hijo(TEXT("Separator2"))), O);
	}
	Pinta(ColorFondo);
}

void UUserWidCarteraResRow::AplicaTamano()
{
	const UUserWidCartera* Ventana = Lista.Get();
	const bool Grande = Ventana && Ventana->TextoGrande == 1;
	const float Tamano = UUserWidCartera::TamanoFuenteFila(this, Grande ? 11.0f : 9.0f);
	// One size stands for the whole set: 9 or 11 on a desktop, 10 or 12 on a phone, and F3 follows
	// from the same two conditions. TamanoFuente starts at 0, so the first call does set the
	// fonts.
	if (Tamano == TamanoFuente)
	{
		return;
	}
	TamanoFuente = Tamano;
	const FSlateFontInfo F1(TEXT("Slate/Fonts/Roboto-Bold.ttf"), Tamano);
	const FSlateFontInfo F2(TEXT("Slate/Fonts/Roboto-Regular.ttf"), Tamano);
	const FSlateFontInfo F3(TEXT("Slate/Fonts/Roboto-Regular.ttf"), UUserWidCartera::TamanoFuenteFila(this, Grande ? 9.0f : 8.0f));
	const struct
	{
		const TCHAR* Nombre;
		const FSlateFontInfo& Fuente;
	} Textos[] = {{TEXT("TextNombre"), F1}, {TEXT("TextPlusvalias"), F1}, {TEXT("TextRenta"), F1}, {TEXT("TextCompra"), F1},
	    {TEXT("TextVenta"), F1}, {TEXT("TextTitulos"), F2}, {TEXT("TextDividendos"), F2}, {TEXT("TextComisiones"), F2},
	    {TEXT("TextEuros"), F2}, {TEXT("TextFechaCompra"), F3}, {TEXT("TextFechaVenta"), F3}};
	for (const auto& T : Textos)
	{
		if (UTextBlock* Bloque = Cast<UTextBlock>(Hijo(T.Nombre)))
		{
			Bloque->SetFont(T.Fuente);
		}
	}
}

void UUserWidCarteraResRow::AjustaTamano(int32 Ancho)
{
	// These columns give way together with those of the window's GridPanelResumen, at the same
	// limit.
	UUserWidCartera::RellenaColumnas(Cast<UGridPanel>(Hijo(TEXT("GridPanel"))), {7, 8, 9}, UUserWidCartera::Relleno(this, Ancho));
}

void UUserWidCarteraResRow::ButCheck(bool Che)
{
	// Stored before the totals are redone, since CalculaTotalesRes reads Marcada to choose the
	// results it counts.
	Marcada = Che;
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->CalculaTotalesRes();
	}
}

void UUserWidCarteraResRow::ButModificar()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->ModificarResultado(Indice);
	}
}

void UUserWidCarteraResRow::ButBorrar()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->BorrarResultado(Indice);
	}
}

FEventReply UUserWidCarteraResRow::OnMouseDowRow(FGeometry, const FPointerEvent&)
{
	PonerDetalle(Detalle == 1 ? 0 : 1);
	// Reported as unhandled, so the press goes on to the parent widgets.
	return FEventReply(false);
}

// The hover colours equal the theme's backgrounds: a result row does not light up.
FEventReply UUserWidCarteraResRow::OnMouseEnterBlu(FGeometry, const FPointerEvent&)
{
	Pinta(Oscuro == 1 ? FColor(0xff000000u) : FColor(0xffffffffu));
	return FEventReply(false);
}

FEventReply UUserWidCarteraResRow::OnMouseLeaveBlu(FGeometry, const FPointerEvent&)
{
	Pinta(ColorFondo);
	return FEventReply(false);
}

void UUserWidCarteraResRow::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	OnMouseEnterBlu(InGeometry, InMouseEvent);
}

// The handler ignores the geometry, so an empty one will do.
void UUserWidCarteraResRow::NativeOnMouseLeave(const FPointerEvent& InMouseEvent) { OnMouseLeaveBlu(FGeometry(), InMouseEvent); }
