/*
 * Shows one position of the portfolio window and passes clicks on it back to that window.
 * PonerDatos stores the figures, writes the texts and ends in AplicaTema, which picks the base
 * colours and hands over to Pinta; hover and Refresca go straight to Pinta. The window is reached
 * through the weak pointer Lista, which has to be set before the first fill, because the name, the
 * tick and the layout are chosen from it. The buttons send the window the row's Indice, so that
 * number must match the window's list.
 */
#include "Portfolio/UserWidCarteraValorRow.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidCarteraValorRow)
{
	// PonerDatos binds the buttons, the tick and the body's mouse events by text name, so a
	// handler renamed here needs its string changed there too.
	KFUNC(ButCheck);
	KFUNC(ButVender);
	KFUNC(ButModificar);
	KFUNC(ButBorrar);
	KFUNC(ButGrafico);
	KFUNC(MouseDow);
	KFUNC(MouseUp);
	KFUNC(OnMouseDowRow);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
}

namespace
{
	const FColor Blanco(255, 255, 255, 255);

	FString Hora(const FDateTime& Fecha)
	{
		return FString::Printf(TEXT("%.2d:%.2d:%.2d"), Fecha.GetHour(), Fecha.GetMinute(), Fecha.GetSecond());
	}
}

UWidget* UUserWidCarteraValorRow::Hijo(const TCHAR* Nombre)
{
	// A row paints its cells many times over: its children are found once.
	if (!Hijos)
	{
		Hijos = MakeUnique<ShellUtil::FHijos>(this);
	}
	return Hijos->Busca(Nombre);
}

// Without a live window this is false: the row takes the card fonts and AjustaTamano does nothing.
bool UUserWidCarteraValorRow::EsTabla() const
{
	const UUserWidCartera* Ventana = Lista.Get();
	return Ventana && !Ventana->Incrustado && Ventana->ModoLista;
}

bool UUserWidCarteraValorRow::EsMovil() const
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	return J && J->Mobile;
}

// Serves both the first fill and later quotes, told apart by Iniciada. A refresh leaves Grafico as
// it was, yet Pinta takes the day's colour from Grafico.Ultimo, so the caller has to keep that
// price current.
void UUserWidCarteraValorRow::PonerDatos(const FDatosCartera& Posicion, const FImportesCartera& Calculados, FDatosGrafico& Cotizacion)
{
	const UUserWidCartera* Ventana = Lista.Get();
	if (Ventana)
	{
		Oscuro = Ventana->Oscuro;
	}
	SetCursor(EMouseCursor::Hand);
	Datos = Posicion;
	Importes = Calculados;
	if (Iniciada == 0)
	{
		Grafico = Cotizacion;
		ShellUtil::PonTexto(Hijo(TEXT("TextNombre")), EsTabla() ? Cotizacion.Nombre : Cotizacion.NombreLargo);
		ShellUtil::EnlazaCasilla(this, TEXT("CheckValor"), this, TEXT("ButCheck"));
		if (Ventana && Ventana->Incrustado)
		{
			ShellUtil::Visibilidad(this, TEXT("CheckValor"), ESlateVisibility::Collapsed);
		}
		for (const TCHAR* Boton : {TEXT("ButVender"), TEXT("ButModificar"), TEXT("ButGrafico"), TEXT("ButBorrar")})
		{
			// The widget's name doubles as the handler's name, so a button and its method must be
			// spelled alike.
			ShellUtil::EnlazaPulsado(this, Boton, this, Boton);
		}
		if (UBorder* Cuerpo = Cast<UBorder>(Hijo(TEXT("BorderPrin"))))
		{
			Cuerpo->SetCursor(EMouseCursor::Hand);
			Cuerpo->OnMouseButtonDownEvent.BindUFunction(this, TEXT("MouseDow"));
			Cuerpo->OnMouseButtonUpEvent.BindUFunction(this, TEXT("MouseUp"));
		}
	}
	else
	{
		// The day's change is always against the previous close the row was made with.
		Cotizacion.Anterior = Grafico.Anterior;
	}

	ShellUtil::PonTexto(Hijo(TEXT("TextPlusvalias")), UZendavoGameInstance::FormateaPrecio(Posicion.Plusvalias, 0));
	ShellUtil::PonTexto(Hijo(TEXT("TextRenta")), UUserWidCartera::TextoPorCiento(Posicion.Rentabilidad));
	ShellUtil::PonTexto(Hijo(TEXT("TextDifAyer")), UZendavoGameInstance::FormateaPrecio(Calculados.DifAyer, 0));
	ShellUtil::PonTexto(Hijo(TEXT("TextDif")),
	    UUserWidCartera::TextoPorCiento(UZendavoGameInstance::CalculaDiferencia(Cotizacion.Ultimo, Cotizacion.Anterior)));
	ShellUtil::PonTexto(Hijo(TEXT("TextUltimo")), UZendavoGameInstance::FormateaPrecio(Cotizacion.Ultimo, 4));
	ShellUtil::PonTexto(Hijo(TEXT("TextHora")), Hora(Cotizacion.FechaHora));
	ShellUtil::PonTexto(Hijo(TEXT("TextEuros")), UUserWidCartera::TextoMiles(Calculados.Valor));
	ShellUtil::PonTexto(Hijo(TEXT("TextTitulos")), UZendavoGameInstance::FormateaPrecio(static_cast<float>(Posicion.Titulos), 0));
	ShellUtil::PonTexto(Hijo(TEXT("TextPrecioCompra")), UZendavoGameInstance::FormateaPrecio(Posicion.PrecioCompra, 4));
	ShellUtil::PonTexto(Hijo(TEXT("TextComisiones")), UZendavoGameInstance::FormateaPrecio(Posicion.Comisiones, 0));
	ShellUtil::PonTexto(Hijo(TEXT("TextFechaCompra")), UZendavoGameInstance::FormateaFecha(Posicion.FechaCompra));
	Iniciada = 1;
	ShellUtil::PonTexto(Hijo(TEXT("TextDividendos")), UZendavoGameInstance::FormateaPrecio(Posicion.Dividendos, 0));

	// The theme paints the row last; a painting before it would be overwritten unseen.
	PonerDetalle(Detalle);
	AplicaTamano();
	// Ends in Pinta, which reads the Importes stored at the top, so the colours agree with the
	// texts just written.
	AplicaTema(Oscuro);
}

void UUserWidCarteraValorRow::Refresca(int32 Estilo)
{
	if (Estilo == 0 || Estilo == 1)
	{
		Pinta(ColorFondo);
	}
}

// Just 1 opens the panel; another value collapses it, which also frees its space in the layout.
// The value is kept so that PonerDatos can apply it again on a refill.
void UUserWidCarteraValorRow::PonerDetalle(int32 Valor)
{
	Detalle = Valor;
	if (UWidget* Panel = Hijo(TEXT("GridPanelPosi")))
	{
		Panel->SetVisibility(Valor == 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
}

// Fondo is a parameter so that hover can paint a passing background while ColorFondo keeps the one
// to go back to.
void UUserWidCarteraValorRow::Pinta(FColor Fondo)
{
	const UUserWidCartera* Ventana = Lista.Get();
	auto Cambio = [Ventana](float A, float B) { return UUserWidCartera::CambioDe(Ventana, A, B); };
	auto Celda = [this](const TCHAR* Nombre, const FColor& Brocha, const FColor& Contenido)
	{ ShellUtil::PonColoresCelda(Hijo(Nombre), Brocha, Contenido); };
	// The end times are not compared with the clock here. Any nonzero value paints the flash, so
	// it lasts until the field is 0 again and the row is repainted.
	const bool Destello = FinDestello != 0.0f;
	const bool DestelloHora = FinDestelloHora != 0.0f;
	const FColor FondoPrecio = Destello ? ColorDestello : Fondo;
	const FColor Ganancia = Cambio(Importes.Valor, Importes.Coste);

	ShellUtil::PonColorFondo(Hijo(TEXT("BorderPrin")), Fondo);
	Celda(TEXT("BorderNombre"), Fondo, ColorTexto);
	Celda(TEXT("BorderPlusvalias"), FondoPrecio, Destello ? Blanco : Ganancia);
	Celda(TEXT("BorderRenta"), FondoPrecio, Destello ? Blanco : Ganancia);
	// The day's change of the position, dividends left out as in its figure.
	Celda(TEXT("BorderDifAyer"), FondoPrecio, Destello ? Blanco : Cambio(Importes.DifAyer, 0.0f));
	const FColor Dia = Destello ? Blanco : Cambio(Grafico.Ultimo, Grafico.Anterior);
	Celda(TEXT("BorderDif"), FondoPrecio, Dia);
	Celda(TEXT("BorderUltimo"), FondoPrecio, Dia);
	Celda(TEXT("BorderEuros"), Fondo, ColorTexto);
	Celda(TEXT("BorderTitulos"), Fondo, ColorTexto);
	// The time has its own flash, so this cell can be lit while the price cells are not, and the
	// other way round.
	Celda(TEXT("BorderHora"), DestelloHora ? FColor(160, 160, 160, 255) : Fondo, DestelloHora ? Blanco : ColorTexto);
	Celda(TEXT("BorderCheck"), Fondo, FColor(200, 200, 200, 255));
	// Keeps the gain or loss colour even during a flash, when the price cells turn white on
	// ColorDestello.
	ShellUtil::PonColorFondo(Hijo(TEXT("BorderLado")), Ganancia);
	ShellUtil::PonColorFondo(Hijo(TEXT("BorderSepa")), Fondo);
	ShellUtil::PonColorFondo(Hijo(TEXT("BorderSepa1")), Fondo);
	for (const TCHAR* Nombre : {TEXT("BordeTextBlockMax"), TEXT("BordeTextMax"), TEXT("BordeTextBlockMin"), TEXT("BordeTextMin"),
	         TEXT("BordeDiviCabe"), TEXT("BordeDiviTe"), TEXT("BorderFechaCompra")})
	{
		Celda(Nombre, Fondo, ColorTexto);
	}
}

void UUserWidCarteraValorRow::AplicaTema(int32 O)
{
	Oscuro = O;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// With no game instance the colour tables come from the class's default object, so the row can
	// still be themed.
	const UZendavoGameInstance& Colores = J ? *J : *GetDefault<UZendavoGameInstance>();
	// Another value of O keeps the colours already held, though Oscuro has changed and the repaint
	// below still runs.
	if (O == 0 || O == 1)
	{
		const bool bOscuro = O == 1;
		ColorFondo = bOscuro ? FColor(0xff000000u) : FColor(0xffffffffu);
		ColorTexto = (bOscuro ? Colores.ColoresFilaOscuro : Colores.ColoresFilaClaro)[2];
		const float Gris = bOscuro ? 0.1f : 0.7f;
		if (UImage* Separador = Cast<UImage>(Hijo(TEXT("Separator2"))))
		{
			Separador->SetColorAndOpacity(FLinearColor(Gris, Gris, Gris, 1.0f));
		}
		if (UImage* Icono = Cast<UImage>(Hijo(TEXT("ImageGrafico"))))
		{
			Icono->SetColorAndOpacity(bOscuro ? FLinearColor::White : FLinearColor::Black);
		}
	}
	Pinta(ColorFondo);
}

void UUserWidCarteraValorRow::AplicaTamano()
{
	const UUserWidCartera* Ventana = Lista.Get();
	const bool Grande = Ventana && Ventana->TextoGrande == 1;
	const float Mas = EsMovil() ? 1.0f : 0.0f;
	// Every live quote fills the row again: the fonts are set only when their sizes or layout change.
	const int32 Clave = (Grande ? 1 : 0) | (Mas > 0.0f ? 2 : 0) | (EsTabla() ? 4 : 0) | 8;
	// The 8 is in every key, so a key is never 0 and the first call cannot match the initial
	// FuentesPuestas. A plain desktop card gives 8; large text on a phone in table layout gives
	// 1+2+4+8 = 15.
	if (Clave == FuentesPuestas)
	{
		return;
	}
	FuentesPuestas = Clave;
	// Large text picks the second size and a phone adds one point to either: F1 is 12 normally, 13
	// with large text and 14 with large text on a phone.
	auto Fuente = [Mas, Grande](bool Negrita, float Normal, float ConGrande)
	{
		return FSlateFontInfo(
		    Negrita ? TEXT("Slate/Fonts/Roboto-Bold.ttf") : TEXT("Slate/Fonts/Roboto-Regular.ttf"), (Grande ? ConGrande : Normal) + Mas);
	};
	const FSlateFontInfo F1 = Fuente(true, 12, 13);
	const FSlateFontInfo F2 = Fuente(false, 10, 11);
	const FSlateFontInfo F3 = Fuente(true, 10, 11);
	const FSlateFontInfo F4 = Fuente(false, 9, 10);
	const FSlateFontInfo F5 = Fuente(false, 7, 7);
	const FSlateFontInfo F6 = Fuente(true, 9, 10);
	const bool Tabla = EsTabla();
	// The fonts are held by reference to the locals above, so these entries must not outlive this
	// call.
	struct FTexto
	{
		const TCHAR* Nombre;
		const FSlateFontInfo& Tabla;
		const FSlateFontInfo& Tarjeta;
	};
	// The first font is for the table, the second for the card: TextEuros is regular 9 in a table
	// and bold 12 in a card, before any enlargement.
	const FTexto Textos[] = {{TEXT("TextNombre"), F6, F6}, {TEXT("TextPlusvalias"), F6, F1}, {TEXT("TextDif"), F6, F2},
	    {TEXT("TextUltimo"), F6, F3}, {TEXT("TextRenta"), F4, F4}, {TEXT("TextDifAyer"), F4, F4}, {TEXT("TextHora"), F4, F4},
	    {TEXT("TextEuros"), F4, F1}, {TEXT("TextFechaCompra"), F4, F5}, {TEXT("TextTitulos"), F4, F2}, {TEXT("TextPrecioCompra"), F4, F2},
	    {TEXT("TextComisiones"), F4, F2}, {TEXT("TextBlockMax"), F4, F2}, {TEXT("TextBockMin"), F4, F2}, {TEXT("TextDiviCa"), F4, F2},
	    {TEXT("TextDividendos"), F4, F2}};
	for (const FTexto& T : Textos)
	{
		if (UTextBlock* Bloque = Cast<UTextBlock>(Hijo(T.Nombre)))
		{
			Bloque->SetFont(Tabla ? T.Tabla : T.Tarjeta);
		}
	}
}

void UUserWidCarteraValorRow::AjustaTamano(int32 Ancho)
{
	if (!EsTabla())
	{
		return;
	}
	UUserWidCartera::RellenaColumnas(
	    Cast<UGridPanel>(Hijo(TEXT("GridPanel"))), {3, 8, 9, 10}, UUserWidCartera::Relleno(this, static_cast<float>(Ancho)));
}

// Marcada is stored first because CalculaTotales takes no argument: the new tick can reach the
// totals just through the row.
void UUserWidCarteraValorRow::ButCheck(bool Che)
{
	Marcada = Che;
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->CalculaTotales();
	}
}

// Lista is weak, so a click after the window has gone does nothing. The same holds for modifying
// and deleting.
void UUserWidCarteraValorRow::ButVender()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->VenderValor(Indice);
	}
}

void UUserWidCarteraValorRow::ButModificar()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->ModificarValor(Indice);
	}
}

void UUserWidCarteraValorRow::ButBorrar()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->BorrarValor(Indice);
	}
}

void UUserWidCarteraValorRow::ButGrafico()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		// Hands over the address of the row's own record, which is valid no longer than the row
		// itself.
		Hud->AbrirGrafico(nullptr, &Grafico, -1, 0);
	}
}

FEventReply UUserWidCarteraValorRow::MouseDow(FGeometry, const FPointerEvent&)
{
	Pulsada = true;
	return FEventReply(true);
}

// A click needs its press on the body too, so a release from a press begun elsewhere does not
// toggle the panel. PonerDetalle runs before the window is told, so VerBotonesValor receives the
// new state: 1 when the panel has just opened, 0 when it has closed.
FEventReply UUserWidCarteraValorRow::MouseUp(FGeometry, const FPointerEvent&)
{
	if (Pulsada)
	{
		PonerDetalle(Detalle == 1 ? 0 : 1);
		if (UUserWidCartera* Ventana = Lista.Get())
		{
			Ventana->VerBotonesValor(Indice, Detalle);
		}
	}
	Pulsada = false;
	return FEventReply(false);
}

FEventReply UUserWidCarteraValorRow::OnMouseDowRow(FGeometry, const FPointerEvent&) { return FEventReply(false); }

// Paints a grey without touching ColorFondo, which is what lets the leave handler restore the row.
// Phones skip both.
FEventReply UUserWidCarteraValorRow::OnMouseEnterBlu(FGeometry, const FPointerEvent&)
{
	if (!EsMovil())
	{
		Pinta(Oscuro == 1 ? FColor(0xff5a5a5au) : FColor(0xffdcdcdcu));
	}
	return FEventReply(false);
}

FEventReply UUserWidCarteraValorRow::OnMouseLeaveBlu(FGeometry, const FPointerEvent&)
{
	if (!EsMovil())
	{
		Pinta(ColorFondo);
	}
	return FEventReply(false);
}

// The row's own hover, as its layout would call it.
void UUserWidCarteraValorRow::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	OnMouseEnterBlu(InGeometry, InMouseEvent);
}

// A leave event brings no geometry; an empty one will do because the handler ignores it.
void UUserWidCarteraValorRow::NativeOnMouseLeave(const FPointerEvent& InMouseEvent) { OnMouseLeaveBlu(FGeometry(), InMouseEvent); }
