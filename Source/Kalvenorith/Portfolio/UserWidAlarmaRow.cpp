/*
 * Fills and paints one row of the alarm window and passes its presses on. PonerDatos does the
 * one-time work on its first call (names, buttons, toggles) and on later calls refreshes the
 * figures of price and volume alarms. The state kept in Resaltada, FinDestello, FinDestelloHora,
 * ColorFondo and ColorTexto is turned into cell colours in one place, Pinta, so a method that
 * changes it repaints afterwards. Option, modify and delete presses go to the window through the
 * weak pointer Lista together with Indice, while the chart, trades, forum and user buttons go to
 * the HUD.
 */
#include "Portfolio/UserWidAlarmaRow.h"

#include "ChartWindows/UserWidToogle.h"
#include "Portfolio/UserWidAlarma.h"
#include "Portfolio/UserWidCartera.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"

IMPLEMENT_KALV_CLASS(UUserWidAlarmaRow)
{
	// PonerDatos names the button functions as text when it binds them, so a rename here must be
	// made in its tables too.
	KFUNC(ButAviso);
	KFUNC(ButTop);
	KFUNC(ButEmail);
	KFUNC(ButModificar);
	KFUNC(ButBorrar);
	KFUNC(ButGrafico);
	KFUNC(ButTicks);
	KFUNC(ButChat);
	KFUNC(OnMouseDowRow);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
}

namespace
{
	const FColor Naranja(0xfff39c12u);
	const FColor GrisHora(160, 160, 160, 255);
	const FColor Blanco(0xffffffffu);

	struct FPresentacion
	{
		const TCHAR* Tipo;
		// The button shown: 0 none, 1 chart, 2 trades, 3 forum or user page.
		int32 Boton;
	};

	// Kind 3 and unknown kinds take the default: no text and no button. Kinds 6 and 10 share their
	// text and differ in the name shown, "Noticias" for 6 and the value's long name for 10.
	FPresentacion PresentacionDe(int32 Tipo)
	{
		switch (Tipo)
		{
		case 0: return {TEXT("Mayor de"), 1};
		case 1: return {TEXT("Menor de"), 1};
		case 2: return {TEXT("Volumen >"), 1};
		case 4: return {TEXT("Foro Nuevo"), 3};
		case 5: return {TEXT("Venta Nueva"), 2};
		case 6: return {TEXT("Noticia Nueva"), 0};
		case 7: return {TEXT("Privado Nuevo"), 3};
		case 8: return {TEXT("Mensaje Usuario"), 3};
		case 9: return {TEXT("Conectado"), 3};
		case 10: return {TEXT("Noticia Nueva"), 0};
		default: return {TEXT(""), 0};
		}
	}

	bool EsPrecio(int32 Tipo) { return Tipo >= 0 && Tipo <= 2; }

	AHUDZendavo* HudDe(const UObject* Contexto)
	{
		UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto);
		return J ? J->HUD.Get() : nullptr;
	}
}

FString UUserWidAlarmaRow::TextoPrecio(float Valor)
{
	return UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.4f"), Valor), 0);
}

FString UUserWidAlarmaRow::TextoMiles(double Valor)
{
	// Whole units; a value beyond what a whole number holds shows as its limit.
	const double Truncado = FMath::Clamp(std::trunc(std::isfinite(Valor) ? Valor : 0.0), -9.0e18, 9.0e18);
	// A value that is not finite counts as 0, and the clamp keeps the cast inside the 64-bit
	// range, which ends near 9.22e18. The fraction is cut, not rounded: 1234.9 becomes 1234 before
	// it is formatted.
	return UZendavoGameInstance::FormateaNumero(FString::FormatAsNumber(static_cast<int64>(Truncado)), 0);
}

FString UUserWidAlarmaRow::TextoDif(float Ultimo, float Anterior)
{
	return UZendavoGameInstance::FormateaNumero(
	    FString::Printf(TEXT("%.2f%%"), UZendavoGameInstance::CalculaDiferencia(Ultimo, Anterior)), 0);
}

FString UUserWidAlarmaRow::TextoHora(const FDateTime& Hora)
{
	// Each part is padded to two digits, so 9:05:07 shows as 09:05:07.
	return FString::Printf(TEXT("%.2d:%.2d:%.2d"), Hora.GetHour(), Hora.GetMinute(), Hora.GetSecond());
}

UWidget* UUserWidAlarmaRow::Hijo(const TCHAR* Nombre)
{
	// Live quotes fill the row again and again: its children are found once.
	if (!Hijos)
	{
		Hijos = MakeUnique<ShellUtil::FHijos>(this);
	}
	return Hijos->Busca(Nombre);
}

// The condition is tested on Cotizacion while the figures shown come from Datos.Grafico, so a
// caller has to bring both up to date or colour and numbers disagree.
void UUserWidAlarmaRow::PonerDatos(const FDatosAlarma& Datos, const FDatosGrafico& Cotizacion)
{
	if (const UUserWidAlarma* Ventana = Lista.Get())
	{
		Oscuro = Ventana->Oscuro;
	}
	SetCursor(EMouseCursor::Hand);
	// Live quotes call this again and again; the guard keeps the buttons from being bound again
	// and the toggles from being set back. It also means Alarma is copied on the first fill only,
	// and later fills leave the row's copy as it is.
	if (Iniciada == 0)
	{
		ShellUtil::PonTexto(Hijo(TEXT("TextNombre")), Datos.Grafico.NombreLargo);
		Alarma = Datos;
		const FPresentacion P = PresentacionDe(Datos.Tipo);
		// The long name written above is a default. News and private messages have a fixed name
		// instead, and the user kinds 8 and 9 carry the name to show in Plaza.
		if (Datos.Tipo == 6 || Datos.Tipo == 7)
		{
			ShellUtil::PonTexto(Hijo(TEXT("TextNombre")), Datos.Tipo == 6 ? TEXT("Noticias") : TEXT("Privados"));
		}
		else if (Datos.Tipo == 8 || Datos.Tipo == 9)
		{
			ShellUtil::PonTexto(Hijo(TEXT("TextNombre")), Datos.Plaza);
		}
		if (Datos.Tipo != 3)
		{
			ShellUtil::PonTexto(Hijo(TEXT("TextTipoAlarma")), P.Tipo);
		}
		// The position in this table plus one is the Boton number of PresentacionDe. Kind 5 gives
		// 2, so ButTicks1 is shown and the other two collapse; 0 matches no entry and hides the
		// three. Reordering the table means renumbering there.
		const TCHAR* const Botones[] = {TEXT("ButGrafico"), TEXT("ButTicks1"), TEXT("ButChat1")};
		for (int32 B = 0; B < 3; ++B)
		{
			if (UWidget* W = Hijo(Botones[B]))
			{
				W->SetVisibility(P.Boton == B + 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
			}
		}
		// Kinds that concern a quoted value keep it for the chart, trades and forum buttons. For
		// the rest Grafico stays empty, and their button, if they have one, opens a user page from
		// Alarma.
		if (EsPrecio(Datos.Tipo) || Datos.Tipo == 4 || Datos.Tipo == 5 || Datos.Tipo == 10)
		{
			Grafico = Cotizacion;
		}
		// Events already counted when the list arrives light the row at once. A count of 0 leaves
		// the layout's own text and the plain background.
		if (EsContador(Datos.Tipo) && Datos.Precio != 0.0f)
		{
			ShellUtil::PonTexto(Hijo(TEXT("TextAlarma")), TextoMiles(Datos.Precio));
			Resaltada = 1;
		}
		const TCHAR* const Pulsados[][2] = {{TEXT("ButModificar"), TEXT("ButModificar")}, {TEXT("ButBorrar"), TEXT("ButBorrar")},
		    {TEXT("ButGrafico"), TEXT("ButGrafico")}, {TEXT("ButTicks1"), TEXT("ButTicks")}, {TEXT("ButChat1"), TEXT("ButChat")}};
		for (const auto& E : Pulsados)
		{
			ShellUtil::EnlazaPulsado(this, E[0], this, E[1]);
		}
		// The press is bound to the "Button" child inside the toggle, not to the toggle itself.
		// The saved option is then set by calling Ponerestado by name, with the argument written
		// after it; any value other than 0 counts as on.
		const struct
		{
			const TCHAR* Toggle;
			const TCHAR* Funcion;
			int32 Valor;
		} Opciones3[] = {{TEXT("WidUserToogleAviso"), TEXT("ButAviso"), Datos.Aviso}, {TEXT("WidUserToogleTop"), TEXT("ButTop"), Datos.Top},
		    {TEXT("WidUserToogleEmail"), TEXT("ButEmail"), Datos.Email}};
		for (const auto& O : Opciones3)
		{
			UUserWidget* Toggle = Cast<UUserWidget>(Hijo(O.Toggle));
			if (UUserWidToogle* Opcion = Cast<UUserWidToogle>(Toggle))
			{
				Opcion->ComoOpcion();
			}
			ShellUtil::EnlazaPulsado(Toggle, TEXT("Button"), this, O.Funcion);
			if (Toggle)
			{
				FOutputDeviceNull Nulo;
				Toggle->CallFunctionByNameWithArguments(
				    O.Valor != 0 ? TEXT("Ponerestado true") : TEXT("Ponerestado false"), Nulo, nullptr, true);
			}
		}
	}
	if (EsPrecio(Datos.Tipo))
	{
		// Both price comparisons are strict. With a threshold of 10, a last price of 10.5 lights
		// kind 0 and 9.5 lights kind 1, while exactly 10 lights neither. EsPrecio lets through
		// kinds 0 to 2 alone, so the default branch is kind 2, the volume.
		switch (Datos.Tipo)
		{
		case 0: Resaltada = Alarma.Precio < Cotizacion.Ultimo ? 1 : 0; break;
		case 1: Resaltada = Cotizacion.Ultimo < Alarma.Precio ? 1 : 0; break;
		// Single precision, as the threshold is kept.
		default: Resaltada = static_cast<float>(Cotizacion.Volumen) > Alarma.Precio ? 1 : 0; break;
		}
		const FDatosGrafico& Q = Datos.Grafico;
		ShellUtil::PonTexto(Hijo(TEXT("TextUltimo")), TextoPrecio(Q.Ultimo));
		// The threshold of kind 2 is an amount of volume and is written in whole units; for kinds
		// 0 and 1 it is a price with four decimals.
		ShellUtil::PonTexto(Hijo(TEXT("TextAlarma")), Datos.Tipo == 2 ? TextoMiles(Alarma.Precio) : TextoPrecio(Alarma.Precio));
		ShellUtil::PonTexto(Hijo(TEXT("TextVolumen")), TextoMiles(static_cast<double>(Q.Volumen)));
		ShellUtil::PonTexto(Hijo(TEXT("TextDif")), TextoDif(Q.Ultimo, Q.Anterior));
		ShellUtil::PonTexto(Hijo(TEXT("TextHora")), TextoHora(Q.FechaHora));
	}
	Iniciada = 1;
	// Applies the open or closed state again, so a refill does not close an options panel the user
	// has opened. AplicaTema comes last because it sets the theme's colours and repaints with
	// them.
	PonerOpciones(Opciones);
	Pinta(ColorFondo);
	AplicaTamano();
	AplicaTema(Oscuro);
}

void UUserWidAlarmaRow::SumaAviso()
{
	// For the counter kinds Precio is the number of unseen events, so one more event takes a shown
	// 2 to 3 and keeps the row orange.
	Alarma.Precio += 1.0f;
	ShellUtil::PonTexto(Hijo(TEXT("TextAlarma")), TextoMiles(Alarma.Precio));
	Resaltada = 1;
	Pinta(ColorFondo);
}

void UUserWidAlarmaRow::AlarmaVista()
{
	// Text, count and highlight are cleared together; with the old count left in Precio, the next
	// SumaAviso would go on from it.
	ShellUtil::PonTexto(Hijo(TEXT("TextAlarma")), TEXT("0"));
	Alarma.Precio = 0.0f;
	Resaltada = 0;
	Pinta(ColorFondo);
}

void UUserWidAlarmaRow::AplicaTema(int32 O)
{
	Oscuro = O;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Without a game instance the colours come from the class defaults, so the row can still be
	// painted. Entries 1 and 2 are read, so a colour list needs at least three.
	const UZendavoGameInstance& Colores = J ? *J : *GetDefault<UZendavoGameInstance>();
	const TArray<FColor>& Fila = O == 1 ? Colores.ColoresFilaOscuro : Colores.ColoresFilaClaro;
	ColorFondo = Fila[1];
	ColorTexto = Fila[2];
	// The tint multiplies the icon's own colours: white leaves them as drawn, black turns the
	// icons black for the light theme.
	const FLinearColor Tinte = O == 1 ? FLinearColor(1, 1, 1, 1) : FLinearColor(0, 0, 0, 1);
	for (const TCHAR* Nombre : {TEXT("ImageGrafico"), TEXT("ImageAgenda"), TEXT("ImageChat")})
	{
		if (UImage* Icono = Cast<UImage>(Hijo(Nombre)))
		{
			Icono->SetColorAndOpacity(Tinte);
		}
	}
	for (const TCHAR* Nombre : {TEXT("TextAviso"), TEXT("TextTop"), TEXT("TextEmail")})
	{
		ShellUtil::PonColorTexto(Hijo(Nombre), ColorTexto);
	}
	Pinta(ColorFondo);
}

void UUserWidAlarmaRow::Pinta(FColor Fondo)
{
	// The highlight wins over the background passed in, so an orange row stays orange under the
	// mouse.
	const FColor F = Resaltada == 1 ? Naranja : Fondo;
	const UUserWidAlarma* Ventana = Lista.Get();
	const FColor Cambio = UUserWidAlarma::CambioDe(Ventana, Alarma.Grafico.Ultimo, Alarma.Grafico.Anterior);
	auto Celda = [this](const TCHAR* Nombre, const FColor& Brocha, const FColor& Contenido)
	{ ShellUtil::PonColoresCelda(Hijo(Nombre), Brocha, Contenido); };
	for (const TCHAR* Nombre : {TEXT("BorderNombre"), TEXT("BorderTipoAlarma"), TEXT("BorderAlarma"), TEXT("BorderVolumen")})
	{
		Celda(Nombre, F, ColorTexto);
	}
	for (const TCHAR* Nombre : {TEXT("BorderUltimo"), TEXT("BorderDif")})
	{
		// A flash is on while its end time is not 0. The time is not compared here, so whoever
		// ends a flash must set the field back to 0 and repaint.
		if (FinDestello != 0.0f)
		{
			Celda(Nombre, ColorDestello, Blanco);
		}
		else
		{
			Celda(Nombre, F, Cambio);
		}
	}
	if (FinDestelloHora != 0.0f)
	{
		Celda(TEXT("BorderHora"), GrisHora, Blanco);
	}
	else
	{
		Celda(TEXT("BorderHora"), F, ColorTexto);
	}
	for (const TCHAR* Nombre : {TEXT("BorderAviso"), TEXT("BorderTop"), TEXT("BorderEmail"), TEXT("BorderSepa"), TEXT("BorderFila")})
	{
		ShellUtil::PonColorFondo(Hijo(Nombre), F);
	}
	// The side strip shows the direction of the price even on an orange row, where the other cells
	// take the highlight.
	ShellUtil::PonColorFondo(Hijo(TEXT("BorderLado")), Cambio);
}

void UUserWidAlarmaRow::AplicaTamano()
{
	const UUserWidAlarma* Ventana = Lista.Get();
	const float Tamano = UUserWidCartera::TamanoFuenteFila(this, Ventana && Ventana->Grande == 1 ? 11.0f : 10.0f);
	// Every refill comes through here, so the fonts are set again only when the size differs from
	// the last one applied. The field starts at 0, which lets the first call through.
	if (Tamano == TamanoFuente)
	{
		return;
	}
	TamanoFuente = Tamano;
	const FSlateFontInfo Negrita(TEXT("Slate/Fonts/Roboto-Bold.ttf"), Tamano);
	const FSlateFontInfo Normal(TEXT("Slate/Fonts/Roboto-Regular.ttf"), Tamano);
	for (const TCHAR* Nombre : {TEXT("TextNombre"), TEXT("TextAlarma"), TEXT("TextUltimo"), TEXT("TextDif")})
	{
		if (UTextBlock* Bloque = Cast<UTextBlock>(Hijo(Nombre)))
		{
			Bloque->SetFont(Negrita);
		}
	}
	for (const TCHAR* Nombre : {TEXT("TextTipoAlarma"), TEXT("TextHora"), TEXT("TextVolumen")})
	{
		if (UTextBlock* Bloque = Cast<UTextBlock>(Hijo(Nombre)))
		{
			Bloque->SetFont(Normal);
		}
	}
}

void UUserWidAlarmaRow::AjustaTamano(int32 Ancho)
{
	UUserWidCartera::RellenaColumnas(
	    Cast<UGridPanel>(Hijo(TEXT("GridPanel"))), {4, 5, 3}, UUserWidCartera::Relleno(this, static_cast<float>(Ancho)));
}

void UUserWidAlarmaRow::Refresca(int32 Estilo)
{
	// Styles 0 and 1 repaint; other values are ignored.
	if (Estilo == 0 || Estilo == 1)
	{
		Pinta(ColorFondo);
	}
}

void UUserWidAlarmaRow::PonerOpciones(int32 A)
{
	// The state is kept even when the layout has no such panel, because OnMouseDowRow toggles from
	// it and reports it to the window.
	Opciones = A;
	if (UWidget* Panel = Hijo(TEXT("GridPanelOpciones")))
	{
		Panel->SetVisibility(A == 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
}

template <typename FCambio>
void UUserWidAlarmaRow::Opcion(FCambio Cambio)
{
	// The window is held weakly: once it is gone a press does nothing. The change runs before this
	// returns, so the lambdas read Indice as it is at the press.
	if (UUserWidAlarma* Ventana = Lista.Get())
	{
		Cambio(*Ventana);
	}
}

void UUserWidAlarmaRow::ButAviso()
{
	Opcion([this](UUserWidAlarma& V) { V.ModAviso(Indice); });
}

void UUserWidAlarmaRow::ButTop()
{
	Opcion([this](UUserWidAlarma& V) { V.ModTop(Indice); });
}

void UUserWidAlarmaRow::ButEmail()
{
	Opcion([this](UUserWidAlarma& V) { V.ModEmail(Indice); });
}

void UUserWidAlarmaRow::ButModificar()
{
	Opcion([this](UUserWidAlarma& V) { V.ModificarAlarma(Indice); });
}

void UUserWidAlarmaRow::ButBorrar()
{
	Opcion([this](UUserWidAlarma& V) { V.BorrarAlarma(Indice); });
}

void UUserWidAlarmaRow::ButGrafico()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirGrafico(nullptr, &Grafico, -1, 0);
	}
}

void UUserWidAlarmaRow::ButTicks()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirTicks(nullptr, &Grafico, -1, 0);
	}
}

void UUserWidAlarmaRow::ButChat()
{
	AHUDZendavo* Hud = HudDe(this);
	if (Hud == nullptr)
	{
		return;
	}
	// Kind 4 concerns a value and opens its forum. The other kinds with this button open a user
	// page, where Plaza is passed as the name and ISIN, read as a number, as the user's id.
	if (Alarma.Tipo == 4)
	{
		Hud->AbrirForo(nullptr, &Grafico, -1);
	}
	else
	{
		Hud->AbrirUsuario(-1, Alarma.Plaza, UZendavoGameInstance::TextoAEntero(Alarma.ISIN), 0);
	}
}

FEventReply UUserWidAlarmaRow::OnMouseDowRow(FGeometry, const FPointerEvent&)
{
	// The panel is toggled first, so the window receives the new state: a press on a closed row
	// passes 1, the next one 0. The reply is unhandled, which lets the press travel on to the
	// parent widgets.
	PonerOpciones(Opciones == 1 ? 0 : 1);
	if (UUserWidAlarma* Ventana = Lista.Get())
	{
		Ventana->VerBotonesValor(Indice, Opciones);
	}
	return FEventReply(false);
}

FEventReply UUserWidAlarmaRow::OnMouseEnterBlu(FGeometry, const FPointerEvent&)
{
	// The hover colour is passed without being stored in ColorFondo, which is how leaving the row
	// can restore the theme's background.
	Pinta(Oscuro == 1 ? FColor(0xff5a5a5au) : FColor(0xffdcdcdcu));
	return FEventReply(false);
}

FEventReply UUserWidAlarmaRow::OnMouseLeaveBlu(FGeometry, const FPointerEvent&)
{
	Pinta(ColorFondo);
	return FEventReply(false);
}

// The row's own hover, as its layout would call it.
void UUserWidAlarmaRow::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	OnMouseEnterBlu(InGeometry, InMouseEvent);
}

// A leave event brings no geometry; the handler ignores that argument, so an empty one will do.
void UUserWidAlarmaRow::NativeOnMouseLeave(const FPointerEvent& InMouseEvent) { OnMouseLeaveBlu(FGeometry(), InMouseEvent); }
