/*
 * Shows one value in a ticker entry and marks what changed. The first Inicia writes the names,
 * binds the buttons and stores the value in Valor; later calls compare the incoming figures with
 * Valor and start a flash for those that differ. PintaColores then paints the cells from Valor,
 * the theme and FinesFlash. It tests a flash end only for being nonzero, so a flash lasts until
 * its end is set back to 0 and the cells are painted again. The button handlers hand Valor, or its
 * codes, to the HUD or the game instance.
 */
#include "Market/UserWidTicker.h"

#include "Engine/GameFramework/World.h"
#include "Session/DatosCartera.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidTicker)
{
	KPROP(Tipo);
	KPROP(Indice);
	KPROP(Valor);
	// Inicia binds handlers by these names as text, so renaming one means changing both places.
	KFUNC(ButGrafico);
	KFUNC(ButTicks);
	KFUNC(ButChat);
	KFUNC(ButFavoritos);
	KFUNC(ButAlarma);
	KFUNC(ButCartera);
	KFUNC(ButMundo);
	KFUNC(MouseDown);
	KFUNC(OnMouseDowRow);
}

namespace
{
	// The light pair also colours the price flashes in the dark theme, under the white TextoFlash.
	const FColor SubeClaro(0xff009600u);
	const FColor BajaClaro(0xffeb1414u);
	const FColor IgualClaro(0xff2580e0u);
	const FColor SubeOscuro(0xff32ff32u);
	const FColor BajaOscuro(0xffff5050u);
	const FColor IgualOscuro(0xff00ffffu);
	const FColor GrisFlash(0xffa0a0a0u);
	const FColor TextoFlash(0xffffffffu);

	FString Numero(const TCHAR* Formato, double Valor, int32 Corte)
	{
		return UZendavoGameInstance::FormateaNumero(FString::Printf(Formato, Valor), Corte);
	}

	// Quantities stay 64-bit up to the text.
	FString Entero(int64 Valor) { return UZendavoGameInstance::FormateaNumero(FString::FormatAsNumber(Valor), 0); }

	// Both figures are narrowed to float before the call. Callers pass the figure first and its
	// reference second.
	double Porcentaje(double A, double B) { return UZendavoGameInstance::CalculaDiferencia(float(A), float(B)); }

	// Null without a game instance or a HUD; the button handlers then do nothing.
	AHUDZendavo* HudDe(const UObject* Objeto)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(Objeto);
		return J ? J->HUD.Get() : nullptr;
	}
}

// Without a world the clock reads 0, yet a flash still gets a nonzero end: 0 + 0.5.
float UUserWidTicker::Ahora() const
{
	const UWorld* Mundo = GetWorld();
	return Mundo ? float(Mundo->GetTimeSeconds()) : 0.f;
}

// Equality is exact, so the smallest difference already counts as a rise or a fall.
FColor UUserWidTicker::ColorCambio(float A, float B) const
{
	if (Tema == 1)
	{
		return A > B ? SubeOscuro : A == B ? IgualOscuro : BajaOscuro;
	}
	return A > B ? SubeClaro : A == B ? IgualClaro : BajaClaro;
}

// R is a copy on purpose: its derived fields are overwritten below, and the pointer handlers pass
// Valor itself. In that case nothing differs, so no flash starts and only the texts and colours
// are redone.
void UUserWidTicker::Inicia(FDatosGrafico R)
{
	if (Iniciado == 1)
	{
		// A later Anterior is ignored: the first one stays the base for the change, the high and
		// the low.
		R.Anterior = Valor.Anterior;
	}
	else
	{
		ShellUtil::PonTexto(this, TEXT("TextValor"), R.Nombre);
		ShellUtil::PonTexto(this, TEXT("TextNombre"), R.NombreLargo);
		// Kept apart from Iniciado, so setting Iniciado back to 0 to take another value does not
		// bind the buttons again.
		if (!bEnlazado)
		{
			bEnlazado = true;
			// The first name is the button in the widget and the last is the handler; they differ
			// here and for ButCarteras.
			ShellUtil::EnlazaBoton(this, TEXT("ButGra"), this, TEXT("ButGrafico"));
			ShellUtil::EnlazaBoton(this, TEXT("ButTicks"), this, TEXT("ButTicks"));
			ShellUtil::EnlazaBoton(this, TEXT("ButChat"), this, TEXT("ButChat"));
			ShellUtil::EnlazaBoton(this, TEXT("ButFavoritos"), this, TEXT("ButFavoritos"));
			ShellUtil::EnlazaBoton(this, TEXT("ButAlarma"), this, TEXT("ButAlarma"));
			ShellUtil::EnlazaBoton(this, TEXT("ButCarteras"), this, TEXT("ButCartera"));
			if (UBorder* Borde = ShellUtil::Hijo<UBorder>(this, TEXT("Border")))
			{
				Borde->OnMouseButtonDownEvent.BindUFunction(this, TEXT("MouseDown"));
			}
		}
	}
	ShellUtil::PonTexto(this, TEXT("TextFecha"),
	    FString::Printf(TEXT("%.2d:%.2d:%.2d"), R.FechaHora.GetHour(), R.FechaHora.GetMinute(), R.FechaHora.GetSecond()));
	ShellUtil::PonTexto(this, TEXT("TextUltimo"), Numero(TEXT("%.4f"), R.Ultimo, 1));
	// Worked out again from the kept Anterior, so the incoming Diferencia is not used.
	R.Diferencia = float(Porcentaje(R.Ultimo, R.Anterior));
	ShellUtil::PonTexto(this, TEXT("TextDif"), Numero(TEXT("%.2f%%"), R.Diferencia, 0));
	// The first fill counts as a new price, so a portfolio position gets its figures at once.
	bool bNuevoUltimo = Iniciado == 0;
	if (Iniciado == 1)
	{
		const float Fin = Ahora() + DuracionFlash;
		// Compared as the text shown: 10.00001 and 10.00002 both print as 10.0000 and start no
		// flash.
		if (FString::Printf(TEXT("%.4f"), Valor.Ultimo) != FString::Printf(TEXT("%.4f"), R.Ultimo))
		{
			ColorFlashUltimo = Valor.Ultimo > R.Ultimo ? BajaClaro : SubeClaro;
			FinesFlash[FlashUltimo] = Fin;
			Valor.Ultimo = R.Ultimo;
			Valor.Volumen = R.Volumen;
			bNuevoUltimo = true;
		}
		if (R.FechaHora != Valor.FechaHora)
		{
			FinesFlash[FlashHora] = Fin;
			Valor.FechaHora = R.FechaHora;
		}
		// The high can only grow: with 10.5 kept, an incoming high of 0 and a last price of 10.8,
		// it becomes 10.8.
		Valor.Maximo = FMath::Max(Valor.Maximo, FMath::Max(R.Ultimo, R.Maximo));
		// A low of 0 is none yet.
		const float Menor = R.Minimo > 0.f ? FMath::Min(R.Ultimo, R.Minimo) : R.Ultimo;
		// With no low kept or received, a last price of 10.2 becomes the low; a later low of 10.1
		// with a last price of 10.3 then gives 10.1.
		Valor.Minimo = Valor.Minimo > 0.f ? FMath::Min(Valor.Minimo, Menor) : Menor;
		// The merged high and low go back into R, so the texts below agree with the colours, which
		// are taken from Valor.
		R.Maximo = Valor.Maximo;
		R.Minimo = Valor.Minimo;
		if (R.VentaVolumen != Valor.VentaVolumen)
		{
			FinesFlash[FlashVentaVol] = Fin;
			Valor.VentaVolumen = R.VentaVolumen;
		}
		if (R.Venta != Valor.Venta)
		{
			// The direction is read before Valor.Venta is overwritten. Unlike the last price, this
			// is an exact comparison, so a change past the fourth decimal flashes too.
			ColorFlashVenta = R.Venta < Valor.Venta ? BajaClaro : SubeClaro;
			FinesFlash[FlashVenta] = Fin;
			Valor.Venta = R.Venta;
		}
		if (R.CompraVolumen != Valor.CompraVolumen)
		{
			FinesFlash[FlashCompraVol] = Fin;
			Valor.CompraVolumen = R.CompraVolumen;
		}
		if (R.Compra != Valor.Compra)
		{
			ColorFlashCompra = R.Compra < Valor.Compra ? BajaClaro : SubeClaro;
			FinesFlash[FlashCompra] = Fin;
			Valor.Compra = R.Compra;
		}
	}
	// Under the pointer, Venta and Compra are shown against the last price, and the high and low
	// against Anterior.
	const bool bEncima = RatonEncima != 0.f;
	ShellUtil::PonTexto(this, TEXT("TextVentaVol"), Entero(R.VentaVolumen));
	ShellUtil::PonTexto(this, TEXT("TextCompraVol"), Entero(R.CompraVolumen));
	ShellUtil::PonTexto(
	    this, TEXT("TextVentaUlt"), bEncima ? Numero(TEXT("%.2f%%"), Porcentaje(R.Venta, R.Ultimo), 0) : Numero(TEXT("%.4f"), R.Venta, 1));
	ShellUtil::PonTexto(this, TEXT("TextCompraUlt"),
	    bEncima ? Numero(TEXT("%.2f%%"), Porcentaje(R.Compra, R.Ultimo), 0) : Numero(TEXT("%.4f"), R.Compra, 1));
	ShellUtil::PonTexto(this, TEXT("TextMaximo"),
	    bEncima ? Numero(TEXT("%.2f%%"), Porcentaje(R.Maximo, R.Anterior), 0) : Numero(TEXT("%.4f"), R.Maximo, 1));
	ShellUtil::PonTexto(this, TEXT("TextMinimo"),
	    bEncima ? Numero(TEXT("%.2f%%"), Porcentaje(R.Minimo, R.Anterior), 0) : Numero(TEXT("%.4f"), R.Minimo, 1));
	ShellUtil::PonTexto(this, TEXT("TextVolumen"), Entero(R.Volumen));
	if (!R.TipoValor.Equals(TEXT("501"), ESearchCase::IgnoreCase))
	{
		// Turnover in double: a float volume loses the units long before a large day's total.
		const double Importe = std::trunc(double(R.Volumen) * double(R.Ultimo));
		// The fraction is cut: 1000 at 12.3456 shows 12345. The largest int64 is about 9.22e18, so
		// larger amounts are capped before the cast, which would otherwise be undefined.
		ShellUtil::PonTexto(this, TEXT("TextVolumenEur"), Entero(Importe >= 9.2e18 ? INT64_MAX : int64(Importe)));
	}
	ShellUtil::PonTexto(this, TEXT("TextMensajes"), Entero(R.Mensajes));
	ShellUtil::PonColorContenido(this, TEXT("BordeTextCompraVol"), ColorTexto);
	ShellUtil::PonColorContenido(this, TEXT("BordeTextVentaVol"), ColorTexto);
	// The name and the grid swap places: one is collapsed whenever the other is visible.
	ShellUtil::Visibilidad(this, TEXT("BorderNombre"), bEncima ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("GridPanel"), bEncima ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
	// Stored only now, after Diferencia is set; from here on Inicia takes the comparing path.
	if (Iniciado == 0)
	{
		Valor = R;
		Iniciado = 1;
	}
	Llamadas.Add(FString::Printf(TEXT("Inicia %s %.4f"), *Valor.ISIN, Valor.Ultimo));
	// Needs the new price in Valor, and must run before the painting, which compares ValorPosicion
	// with CostePosicion.
	if (Tipo == 1 && bNuevoUltimo)
	{
		PosicionCartera();
	}
	PintaColores(ColorFondo);
	// Ends with its own repaint on ColorFondo, so a caller wanting another background has to paint
	// after Inicia.
	AplicaTema(Tema);
}

void UUserWidTicker::PosicionCartera()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	bool bHallada = false;
	// The loop does not stop at a match: if several positions share the IdValor, the last one
	// gives the figures.
	for (const FDatosCartera& P : J->Posiciones)
	{
		if (P.Grafico.IdValor == Valor.IdValor)
		{
			// For 100 titles bought at 10 with commissions of 5, a last price of 12 and dividends
			// of 20, the value is 1220, the cost 1005 and the gain shown 215.
			ValorPosicion = float(double(P.Titulos) * double(Valor.Ultimo) + double(P.Dividendos));
			CostePosicion = float(double(P.Titulos) * double(P.PrecioCompra) + double(P.Comisiones));
			bHallada = true;
		}
	}
	// With no match the texts and the two figures stay as they were.
	if (!bHallada)
	{
		return;
	}
	ShellUtil::PonTexto(this, TEXT("TextPlus"), Numero(TEXT("%.0f"), double(ValorPosicion) - double(CostePosicion), 1));
	// A position of no value, or of no cost, has no return to show.
	ShellUtil::PonTexto(this, TEXT("TextRentPlus"),
	    ValorPosicion == 0.f ? FString(TEXT("0")) : Numero(TEXT("%.2f%%"), Porcentaje(ValorPosicion, CostePosicion), 0));
}

// Reads the figures from Valor, so they must be stored before this is called. Fondo is only
// painted, not kept, which lets the pointer highlight an entry without losing ColorFondo.
void UUserWidTicker::PintaColores(FColor Fondo)
{
	const FDatosGrafico& D = Valor;
	// A null Contenido leaves the content colour alone, for cells where only the background
	// matters.
	const auto Celda = [this](const TCHAR* Nombre, const FColor& Brocha, const FColor* Contenido)
	{
		UWidget* Borde = ShellUtil::Hijo(this, Nombre);
		ShellUtil::PonColorFondo(Borde, Brocha);
		if (Contenido)
		{
			ShellUtil::PonColorContenido(Borde, *Contenido);
		}
	};
	const auto Flash = [this](EFlash F) { return FinesFlash[F] != 0.f; };
	for (const TCHAR* Nombre : {TEXT("BorderValor"), TEXT("BorderNombre")})
	{
		Celda(Nombre, Fondo, &ColorTexto);
	}
	Celda(TEXT("BorderBotones"), Fondo, nullptr);
	Celda(TEXT("BorderBotones1"), Fondo, nullptr);
	Celda(TEXT("BorderHora"), Flash(FlashHora) ? GrisFlash : Fondo, Flash(FlashHora) ? &TextoFlash : &ColorTexto);
	Celda(TEXT("BorderUltimo"), Flash(FlashUltimo) ? ColorFlashUltimo : Fondo, Flash(FlashUltimo) ? &TextoFlash : &ColorTexto);
	// Held in a local because Celda takes the address of the colour; the same goes for the other
	// change colours below.
	const FColor CambioUltimo = ColorCambio(D.Ultimo, D.Anterior);
	Celda(TEXT("BorderDif"), Flash(FlashUltimo) ? ColorFlashUltimo : Fondo, Flash(FlashUltimo) ? &TextoFlash : &CambioUltimo);
	// The side strip has no flash: it keeps the colour of the day's change even while the price
	// cells flash.
	Celda(TEXT("BorderLado"), CambioUltimo, nullptr);
	Celda(TEXT("BordeTextVentaVol"), Flash(FlashVentaVol) ? GrisFlash : Fondo, Flash(FlashVentaVol) ? &TextoFlash : &ColorTexto);
	// Coloured against the last price, while the high and low further down use Anterior, matching
	// the percentages shown under the pointer.
	const FColor CambioVenta = ColorCambio(D.Venta, D.Ultimo);
	Celda(TEXT("BordeTextVentaUlt"), Flash(FlashVenta) ? ColorFlashVenta : Fondo, Flash(FlashVenta) ? &TextoFlash : &CambioVenta);
	Celda(TEXT("BordeTextCompraVol"), Flash(FlashCompraVol) ? GrisFlash : Fondo, Flash(FlashCompraVol) ? &TextoFlash : &ColorTexto);
	const FColor CambioCompra = ColorCambio(D.Compra, D.Ultimo);
	Celda(TEXT("BordeTextCompraUlt"), Flash(FlashCompra) ? ColorFlashCompra : Fondo, Flash(FlashCompra) ? &TextoFlash : &CambioCompra);
	const FColor CambioMaximo = ColorCambio(D.Maximo, D.Anterior);
	const FColor CambioMinimo = ColorCambio(D.Minimo, D.Anterior);
	Celda(TEXT("BordeMaximo"), Fondo, &CambioMaximo);
	Celda(TEXT("BordeMinimo"), Fondo, &CambioMinimo);
	// Both figures start at 0, so an entry that is no position gets the colour for no change.
	const FColor CambioPosicion = ColorCambio(ValorPosicion, CostePosicion);
	Celda(TEXT("BordePlusTex"), Fondo, &CambioPosicion);
	Celda(TEXT("BordeRentTe"), Fondo, &CambioPosicion);
	for (const TCHAR* Nombre : {TEXT("BordeMaximoTe"), TEXT("BordeMinimoTe"), TEXT("BordeMensajesTe"), TEXT("BordeMensajes"),
	         TEXT("BordeOnLineTe"), TEXT("BordeOnLine"), TEXT("BordeVol"), TEXT("BordeVolText"), TEXT("BordeEur"), TEXT("BordeEurTe"),
	         TEXT("BordePlus"), TEXT("BordeRent")})
	{
		Celda(Nombre, Fondo, &ColorTexto);
	}
}

// Themes other than 0 and 1 keep the colours already set, and ColorCambio treats them as light.
// Inicia passes the current theme again, which also picks up changes in the game instance's row
// colours.
void UUserWidTicker::AplicaTema(int32 NuevoTema)
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), NuevoTema));
	Tema = NuevoTema;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (NuevoTema == 0)
	{
		// Three entries are required even to read the second, so background and text come both
		// from the list or both from the defaults.
		ColorFondo = J && J->ColoresFilaClaro.Num() >= 3 ? J->ColoresFilaClaro[1] : FColor(0xfffafafau);
		ColorTexto = J && J->ColoresFilaClaro.Num() >= 3 ? J->ColoresFilaClaro[2] : FColor(0xff282828u);
		if (UImage* Separador = ShellUtil::Hijo<UImage>(this, TEXT("Separator2")))
		{
			Separador->SetColorAndOpacity(FLinearColor(0.1f, 0.1f, 0.1f, 1.f));
		}
	}
	else if (NuevoTema == 1)
	{
		// The dark background is fixed; only the text colour can come from the game instance.
		ColorFondo = FColor(0xff141414u);
		ColorTexto = J && J->ColoresFilaOscuro.Num() >= 3 ? J->ColoresFilaOscuro[2] : FColor(0xffffffffu);
		if (UImage* Separador = ShellUtil::Hijo<UImage>(this, TEXT("Separator2")))
		{
			Separador->SetColorAndOpacity(FLinearColor(0.7f, 0.7f, 0.7f, 1.f));
		}
	}
	PintaColores(ColorFondo);
}

// Shows one box and returns its title. A number outside 0 to 4 collapses all five and returns an
// empty text, but is still kept in CajaActual.
FString UUserWidTicker::PonTitulosCajas(int32 Caja)
{
	static const TCHAR* const Cajas[] = {
	    TEXT("BoxPosiciones"), TEXT("BoxVolumen"), TEXT("BoxMaxMin"), TEXT("BoxMensajes"), TEXT("BoxPlusvalias")};
	static const TCHAR* const Titulos[] = {TEXT("Posiciones"), TEXT("Volumen"), TEXT("Max Min"), TEXT("Mensajes"), TEXT("Plusvalias")};
	// The 5 here and in the range check below must follow the length of both tables, whose entries
	// pair up by place.
	for (int32 I = 0; I < 5; ++I)
	{
		ShellUtil::Visibilidad(this, Cajas[I], I == Caja ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
	CajaActual = Caja;
	return Caja >= 0 && Caja < 5 ? FString(Titulos[Caja]) : FString();
}

// Steps round the boxes: a position goes 0, 1, 2, 3, 4 and back to 0, while other entries return
// to 0 after 3, since only a position has its gain worked out. A CajaActual of -1 also leads to 0.
FString UUserWidTicker::SiguienteCaja()
{
	const int32 Ultima = Tipo == 1 ? 4 : 3;
	return PonTitulosCajas(CajaActual >= Ultima ? 0 : CajaActual + 1);
}

// The buttons take the place of the figures, so VerticalBoxPosi is collapsed exactly while they
// are open. BotonesAbiertos records the state that the press handlers flip.
void UUserWidTicker::MuestraBotones(int32 Mostrar)
{
	BotonesAbiertos = Mostrar;
	if (Mostrar == 1)
	{
		ShellUtil::Visibilidad(this, TEXT("BorderBotones"), ESlateVisibility::Visible);
		ShellUtil::Visibilidad(this, TEXT("VerticalBoxPosi"), ESlateVisibility::Collapsed);
	}
	else
	{
		ShellUtil::Visibilidad(this, TEXT("BorderBotones"), ESlateVisibility::Collapsed);
		ShellUtil::Visibilidad(this, TEXT("BorderBotones1"), ESlateVisibility::Collapsed);
		ShellUtil::Visibilidad(this, TEXT("VerticalBoxPosi"), ESlateVisibility::Visible);
	}
}

FEventReply UUserWidTicker::MouseDown(FGeometry, const FPointerEvent&)
{
	MuestraBotones(BotonesAbiertos == 1 ? 0 : 1);
	// A press at world second 100 sets the end to 103.2, and the HUD hides the buttons by that
	// time.
	FinBotones = Ahora() + 3.2f;
	return FEventReply(true);
}

// Flips the buttons like MouseDown, but leaves FinBotones as it was.
FEventReply UUserWidTicker::OnMouseDowRow(FGeometry, const FPointerEvent&)
{
	MuestraBotones(BotonesAbiertos == 1 ? 0 : 1);
	return FEventReply(true);
}

void UUserWidTicker::OnMouseEnterBlu(FGeometry, const FPointerEvent&)
{
	// Set before Inicia, which reads it to choose percentages and to show the name.
	RatonEncima = 1.f;
	Inicia(Valor);
	// Must follow Inicia, whose last paint uses ColorFondo and would wipe out the highlight.
	PintaColores(Tema == 1 ? FColor(0xff323232u) : FColor(0xffdcdcdcu));
	// The buttons stay while the pointer is over the entry.
	FinBotones = 0.f;
}

void UUserWidTicker::OnMouseLeaveBlu(const FPointerEvent&)
{
	RatonEncima = 0.f;
	// Leaving starts a shorter wait of 2.2 seconds, replacing any end set by a press.
	FinBotones = Ahora() + 2.2f;
	Inicia(Valor);
	PintaColores(ColorFondo);
}

void UUserWidTicker::NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento)
{
	Super::NativeOnMouseEnter(Geometria, Evento);
	OnMouseEnterBlu(Geometria, Evento);
}

void UUserWidTicker::NativeOnMouseLeave(const FPointerEvent& Evento)
{
	Super::NativeOnMouseLeave(Evento);
	OnMouseLeaveBlu(Evento);
}

void UUserWidTicker::ButGrafico()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		// The HUD gets the address of the entry's own Valor, which is valid only while this widget
		// lives; the other handlers that pass &Valor do the same.
		Hud->AbrirGrafico(nullptr, &Valor, -1, 0);
	}
}

void UUserWidTicker::ButTicks()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirTicks(nullptr, &Valor, -1, 0);
	}
}

void UUserWidTicker::ButChat()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirForo(nullptr, &Valor, -1);
	}
}

void UUserWidTicker::ButFavoritos()
{
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		// Goes to the game instance, so it works without a HUD. ISIN and Plaza together name the
		// value.
		J->AnadirFavorito(Valor.ISIN, Valor.Plaza);
	}
}

void UUserWidTicker::ButAlarma()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirDialogoAlarma(&Valor);
	}
}

void UUserWidTicker::ButCartera()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirDialogoComprar(&Valor);
	}
}

void UUserWidTicker::ButMundo()
{
	if (AHUDZendavo* Hud = HudDe(this))
	{
		Hud->AbrirBolsaMadrid(Valor.ISIN, Valor.Plaza);
	}
}
