/*
 * Shows one value of the search window and passes clicks on it back to that window by index.
 * Datos, Dueno and FormatoDark should be in place before the row is constructed, because
 * NativeConstruct writes the texts once and a later construct returns early. Colours go from the
 * session's theme list through TomaColores into the row's fields, and PintaColor spreads them over
 * the borders. Hovering only repaints and leaves ColorFondo alone, so leaving the row can restore
 * it.
 */
#include "Market/UserWidBuscarRow.h"

#include "Market/UserWidBuscar.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidBuscarRow)
{
	KFUNC(MouseDow);
	KFUNC(MouseDowGra);
	KFUNC(ButTicks);
	KFUNC(ButChat);
	KFUNC(ButFavoritos);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
}

namespace
{
	void PintaBorde(const UUserWidget* Fila, const TCHAR* Nombre, const FLinearColor& Fondo, const FLinearColor* Contenido)
	{
		if (UBorder* Borde = ShellUtil::Hijo<UBorder>(Fila, Nombre))
		{
			Borde->SetBrushColor(Fondo);
			if (Contenido)
			{
				Borde->SetContentColorAndOpacity(*Contenido);
			}
		}
	}
}

FString UUserWidBuscarRow::EtiquetaMercado(const FString& Plaza)
{
	if (Plaza == TEXT("55"))
	{
		return TEXT("ESP");
	}
	// Several codes share one label, so a label cannot be turned back into a code; commands must
	// go on using Datos.Plaza.
	if (Plaza == TEXT("145") || Plaza == TEXT("144") || Plaza == TEXT("67") || Plaza == TEXT("65"))
	{
		return TEXT("EEUU");
	}
	if (Plaza == TEXT("244"))
	{
		return TEXT("DIV");
	}
	if (Plaza == TEXT("3801"))
	{
		return TEXT("CRIP");
	}
	return Plaza;
}

void UUserWidBuscarRow::NativeConstruct()
{
	Super::NativeConstruct();
	// UMG can construct the same widget again when it is put back on screen; without this flag the
	// buttons would be bound a second time.
	if (bConstruida)
	{
		return;
	}
	bConstruida = true;
	SetCursor(EMouseCursor::Hand);
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (UBorder* Grafico = ShellUtil::Hijo<UBorder>(this, TEXT("BorderGrafico")))
	{
		// Touch rows choose on the lift, so that a swipe over the list can still scroll it.
		(J && J->Mobile ? Grafico->OnMouseButtonUpEvent : Grafico->OnMouseButtonDownEvent).BindUFunction(this, FName(TEXT("MouseDow")));
	}
	ShellUtil::EnlazaBoton(this, TEXT("ButTicks1"), this, TEXT("ButTicks"));
	ShellUtil::EnlazaBoton(this, TEXT("ButChat1"), this, TEXT("ButChat"));
	ShellUtil::EnlazaBoton(this, TEXT("ButFavoritos1"), this, TEXT("ButFavoritos"));
	ShellUtil::PonTexto(this, TEXT("TextTicker"), Datos.Nombre);
	ShellUtil::PonTexto(this, TEXT("TextNombre"), Datos.NombreLargo);
	ShellUtil::PonTexto(this, TEXT("TextMercado"), EtiquetaMercado(Datos.Plaza));
	// The change is rounded to two decimals first, so 1.237 enters FormateaNumero as "1.24%".
	ShellUtil::PonTexto(this, TEXT("TextDif"),
	    UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.2f%%"), static_cast<double>(Datos.Diferencia)), 0));
	TomaColores();
	PintaColor(ColorFondo);
	PonFuentes();
}

void UUserWidBuscarRow::TomaColores()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	const TArray<FColor>& Tema = FormatoDark == 1 ? J->ColoresFilaOscuro : J->ColoresFilaClaro;
	// A theme list with fewer than four colours is ignored as a whole, and the row keeps the
	// colours it already has.
	if (Tema.Num() >= 4)
	{
		ColorFondo = Tema[0];
		ColorFondo2 = Tema[1];
		ColorTexto = Tema[2];
		ColorTexto2 = Tema[3];
	}
}

void UUserWidBuscarRow::PintaColor(FColor Fondo)
{
	const FLinearColor F(Fondo);
	const FLinearColor Texto(ColorTexto);
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// The sign of the day's change picks the colour, with exactly zero as its own case; without a
	// game instance the change takes the plain text colour.
	const FColor Cambio = !J ? ColorTexto : Datos.Diferencia > 0.0f ? J->ColorSube : Datos.Diferencia < 0.0f ? J->ColorBaja : J->ColorIgual;
	const FLinearColor CambioLineal(Cambio);
	PintaBorde(this, TEXT("BorderTicker"), F, &Texto);
	PintaBorde(this, TEXT("BorderNombre"), F, &Texto);
	PintaBorde(this, TEXT("BorderDif"), F, &CambioLineal);
	// With no content colour passed, the market label keeps the one it has.
	PintaBorde(this, TEXT("BorderMerca"), F, nullptr);
}

void UUserWidBuscarRow::PonFuentes()
{
	const UUserWidBuscar* Ventana = Dueno.Get();
	// Size 10 unless the window is in large text; then 11, or 12 when a 3D chart opened it. A
	// ticker wall as owner still gives 11.
	const int32 Tamano = !Ventana || Ventana->FormatoLarge == 0 ? 10 : Ventana->DuenoGrafico.IsValid() ? 12 : 11;
	if (UTextBlock* Nombre = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextNombre")))
	{
		Nombre->SetFont(FSlateFontInfo(TEXT("Slate/Fonts/Roboto-Bold.ttf"), Tamano));
	}
	for (const TCHAR* Campo : {TEXT("TextTicker"), TEXT("TextMercado"), TEXT("TextDif")})
	{
		if (UTextBlock* Texto = ShellUtil::Hijo<UTextBlock>(this, Campo))
		{
			Texto->SetFont(FSlateFontInfo(TEXT("Slate/Fonts/Roboto-Regular.ttf"), Tamano));
		}
	}
}

void UUserWidBuscarRow::PonParidad(int32 NuevaParidad) { Paridad = NuevaParidad; }

void UUserWidBuscarRow::PonDark(int32 Oscuro)
{
	// The colours must be taken before painting, or the row would be painted in the old theme's
	// background.
	FormatoDark = Oscuro;
	TomaColores();
	PintaColor(ColorFondo);
}

FEventReply UUserWidBuscarRow::MouseDow(FGeometry, const FPointerEvent&)
{
	if (UUserWidBuscar* Ventana = Dueno.Get())
	{
		Ventana->SeleccionaValor(Indice);
	}
	// The event is left unhandled, so the widgets around the row, such as a scrolling list, still
	// receive it.
	return FEventReply(false);
}

FEventReply UUserWidBuscarRow::MouseDowGra(FGeometry Geometria, const FPointerEvent& Evento) { return MouseDow(Geometria, Evento); }

void UUserWidBuscarRow::ButTicks()
{
	if (UUserWidBuscar* Ventana = Dueno.Get())
	{
		Ventana->AbreTicksValor(Indice);
	}
}

void UUserWidBuscarRow::ButChat()
{
	if (UUserWidBuscar* Ventana = Dueno.Get())
	{
		Ventana->AbreForoValor(Indice);
	}
}

void UUserWidBuscarRow::ButFavoritos()
{
	// Goes straight to the game instance, so it works even when the owning window is gone.
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		J->AnadirFavorito(Datos.ISIN, Datos.Plaza);
	}
}

void UUserWidBuscarRow::OnMouseEnterBlu() { PintaColor(FormatoDark == 1 ? FColor(0x5a, 0x5a, 0x5a) : FColor(0xdc, 0xdc, 0xdc)); }

void UUserWidBuscarRow::OnMouseLeaveBlu() { PintaColor(ColorFondo); }

void UUserWidBuscarRow::NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento)
{
	Super::NativeOnMouseEnter(Geometria, Evento);
	OnMouseEnterBlu();
}

void UUserWidBuscarRow::NativeOnMouseLeave(const FPointerEvent& Evento)
{
	Super::NativeOnMouseLeave(Evento);
	OnMouseLeaveBlu();
}
