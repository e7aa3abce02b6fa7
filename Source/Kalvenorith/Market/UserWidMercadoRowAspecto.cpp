// The quote row's looks: cell colours, theme, column layouts, text sizes and widths.
#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidMercado.h"
#include "Market/UserWidMercadoRow.h"
#include "Session/ZendavoGameInstance.h"
#include "UMG/UMG.h"

namespace
{
	const FColor Gris(160, 160, 160);
	const FColor Blanco(255, 255, 255);

	// Falls back to 1 when there is no game instance or its scale is zero or negative, so
	// AjustaTamano can divide by the result without a check.
	float Escala(const UZendavoGameInstance* J) { return J && J->EscalaActual > 0.0f ? J->EscalaActual : 1.0f; }

	// Does nothing when the widget is missing or is not a text block, so callers can pass the
	// result of Hijo unchecked.
	void ColorDeTexto(UWidget* Texto, const FColor& Color)
	{
		if (UTextBlock* Bloque = Cast<UTextBlock>(Texto))
		{
			Bloque->SetColorAndOpacity(FSlateColor(FLinearColor::FromSRGBColor(Color)));
		}
	}

	// Until a game instance is reached: its own defaults.
	const TArray<FColor> FilaClaro = {FColor(0xffffffffu), FColor(0xfffafafau), FColor(0xff282828u), FColor(0xff464646u)};
	// Both tables keep the order that AplicaTema reads by index: main background, second
	// background, main text, second text.
	const TArray<FColor> FilaOscuro = {FColor(0xff000000u), FColor(0xff141414u), FColor(0xffffffffu), FColor(0xdce6e6e6u)};
}

// The colour says how A stands against B, with the game instance's own rule when there is one.
// Without it, A above B is green, A below B is red and equal values are blue, so a last price of
// 10.5 against a previous 10.2 gives green.
FColor UUserWidMercadoRow::Cambio(float A, float B) const
{
	if (const UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		return J->ColorCambio(A, B, Oscuro);
	}
	return A > B ? FColor(10, 160, 10) : A < B ? FColor(190, 10, 10) : FColor(27, 98, 184);
}

void UUserWidMercadoRow::PintaColores(FColor B)
{
	// "BorderHora" stands for the whole widget tree: while it can't be found no cell is painted,
	// and callers may still set colours beforehand.
	if (Hijo(TEXT("BorderHora")) == nullptr)
	{
		return;
	}
	const FColor A = ColorFondo2;
	const FColor T = ColorTexto;
	const FColor S = ColorTexto2;
	const FDatosGrafico& D = Datos;
	const auto Celda = [this](const TCHAR* Nombre, const FColor& Fondo, const FColor& Contenido)
	{ ShellUtil::PonColoresCelda(Hijo(Nombre), Fondo, Contenido); };
	// An end time other than 0 means the flash is on. The time is not compared with the clock
	// here, so a cell keeps its flash colours on every repaint until its field is set back to 0.
	const bool bUltimo = FinFlashUltimo != 0.0f;
	Celda(TEXT("BorderHora"), FinFlashHora != 0.0f ? Gris : B, FinFlashHora != 0.0f ? Blanco : T);
	Celda(TEXT("BorderUltimo"), bUltimo ? ColorFlashUltimo : B, bUltimo ? Blanco : T);
	// The change cell has no flash of its own: it lights up together with the last price, in the
	// same colour, and otherwise shows the last price against the previous one.
	Celda(TEXT("BorderDif"), bUltimo ? ColorFlashUltimo : B, bUltimo ? Blanco : Cambio(D.Ultimo, D.Anterior));
	ColorDeTexto(Hijo(TEXT("TextDifEur")), Cambio(D.Ultimo, D.Anterior));
	ColorDeTexto(Hijo(TEXT("TextVolumen2")), S);
	ColorDeTexto(Hijo(TEXT("TextMensajes")), S);
	Celda(TEXT("BorderMaximo"), B, Cambio(D.Maximo, D.Anterior));
	Celda(TEXT("BorderMinimo"), B, Cambio(D.Minimo, D.Anterior));
	// Around the opening and closing auctions the side shows the bid against the last price.
	const int32 Minuto = D.FechaHora.GetHour() * 60 + D.FechaHora.GetMinute();
	// Both ends count, in minutes of the quote's own time and not of the clock: 08:30 to 08:59 is
	// 510 to 539 and 17:30 to 17:34 is 1050 to 1054. A quote stamped 09:00 is minute 540 and goes
	// back to comparing the last price with the previous one.
	const bool bSubasta = (Minuto >= 8 * 60 + 30 && Minuto <= 8 * 60 + 59) || (Minuto >= 17 * 60 + 30 && Minuto <= 17 * 60 + 34);
	ShellUtil::PonColorFondo(Hijo(TEXT("BorderLado")), bSubasta ? Cambio(D.Compra, D.Ultimo) : Cambio(D.Ultimo, D.Anterior));
	Celda(TEXT("BorderNombreLargo"), B, T);
	for (const TCHAR* Nombre : {TEXT("BorderImage"), TEXT("BorderBotones"), TEXT("BorderPrin")})
	{
		ShellUtil::PonColorFondo(Hijo(Nombre), B);
	}
	Celda(TEXT("BorderValor"), B, S);
	// The order-book summary stands on the second background A, while the quote cells above use
	// the background given by the caller.
	for (const TCHAR* Nombre : {TEXT("BorderVenta"), TEXT("BorderCompra"), TEXT("BordeTextBlockMax"), TEXT("BordeTextBlockMin"),
	         TEXT("BordeVolumen"), TEXT("BordeTextVolumen"), TEXT("BordeTexVolumenEur"), TEXT("BordeTextVolumenEur")})
	{
		Celda(Nombre, A, T);
	}
	const bool bVolVenta = FinFlashVolVenta != 0.0f;
	const bool bVenta = FinFlashVenta != 0.0f;
	const bool bVolCompra = FinFlashVolCompra != 0.0f;
	const bool bCompra = FinFlashCompra != 0.0f;
	Celda(TEXT("BordeTextVentaVol"), bVolVenta ? Gris : A, bVolVenta ? Blanco : T);
	// Price and difference of the sell side share one flash and its colour. At rest they compare
	// the ask with the last price, not with the previous one as the day's range does. The buy side
	// below works the same way with the bid.
	for (const TCHAR* Nombre : {TEXT("BordeTextVentaUlt"), TEXT("BordeTextVentaDif")})
	{
		Celda(Nombre, bVenta ? ColorFlashVenta : A, bVenta ? Blanco : Cambio(D.Venta, D.Ultimo));
	}
	Celda(TEXT("BordeTextCompraVol"), bVolCompra ? Gris : A, bVolCompra ? Blanco : T);
	for (const TCHAR* Nombre : {TEXT("BordeTextCompraUlt"), TEXT("BordeTextCompraDif")})
	{
		Celda(Nombre, bCompra ? ColorFlashCompra : A, bCompra ? Blanco : Cambio(D.Compra, D.Ultimo));
	}
	Celda(TEXT("BordeTextMax"), A, Cambio(D.Maximo, D.Anterior));
	Celda(TEXT("BordeTextMaxDif"), A, Cambio(D.Maximo, D.Anterior));
	Celda(TEXT("BordeTextMin"), A, Cambio(D.Minimo, D.Anterior));
	Celda(TEXT("BordeTextMinDif"), A, Cambio(D.Minimo, D.Anterior));
	Celda(TEXT("BorderVol"), FinFlashVolumen != 0.0f ? Gris : B, FinFlashVolumen != 0.0f ? Blanco : T);
}

void UUserWidMercadoRow::AplicaTema(int32 NuevoOscuro)
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), NuevoOscuro));
	Oscuro = NuevoOscuro;
	// Another value is still stored in Oscuro and the row is still repainted, but its colours,
	// icons and labels stay as they were.
	if (NuevoOscuro == 0 || NuevoOscuro == 1)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		const TArray<FColor>& Colores = NuevoOscuro == 1 ? (J ? J->ColoresFilaOscuro : FilaOscuro) : (J ? J->ColoresFilaClaro : FilaClaro);
		// A table with fewer than four colours is ignored as a whole, so the row never mixes two
		// themes' backgrounds and texts.
		if (Colores.Num() >= 4)
		{
			ColorFondo = Colores[0];
			ColorFondo2 = Colores[1];
			ColorTexto = Colores[2];
			ColorTexto2 = Colores[3];
		}
		const FLinearColor Icono = NuevoOscuro == 1 ? FLinearColor(1, 1, 1, 1) : FLinearColor(0, 0, 0, 1);
		for (const TCHAR* Nombre : {TEXT("ImageGrafico"), TEXT("ImageAgenda"), TEXT("ImageChat"), TEXT("ImageFavoritos"),
		         TEXT("ImageAlarma"), TEXT("ImageCartera")})
		{
			if (UImage* Imagen = Hijo<UImage>(Nombre))
			{
				Imagen->SetColorAndOpacity(Icono);
			}
		}
		for (const TCHAR* Nombre : {TEXT("TextMundo"), TEXT("TextChat2"), TEXT("TextBorrar"), TEXT("TextQuitar"), TEXT("TextCerrar")})
		{
			ColorDeTexto(Hijo(Nombre), ColorTexto);
		}
		if (UImage* Chat = Hijo<UImage>(TEXT("ImageChat_1")))
		{
			Chat->SetColorAndOpacity(FLinearColor::FromSRGBColor(ColorTexto2));
		}
		if (UImage* Separador = Hijo<UImage>(TEXT("Separator")))
		{
			Separador->SetColorAndOpacity(NuevoOscuro == 1 ? FLinearColor(0.05f, 0.05f, 0.05f, 1) : FLinearColor(0.8f, 0.8f, 0.8f, 1));
		}
	}
	// Runs last because PintaColores reads ColorFondo2, ColorTexto, ColorTexto2 and Oscuro, which
	// have just been set.
	PintaColores(ColorFondo);
}

void UUserWidMercadoRow::PonColumna(const TCHAR* Panel, int32 Columna, float Relleno)
{
	if (UGridPanel* Rejilla = Hijo<UGridPanel>(Panel))
	{
		Rejilla->SetColumnFill(Columna, Relleno);
	}
}

// Works in passes, and a later pass overrides an earlier one: first the panels and title of the
// chosen layout, then the chart or the folding state, and last the delete button. Moving a block
// therefore changes which panels end up visible.
void UUserWidMercadoRow::AplicaDisposicion(int32 NuevaDisposicion, int32 Plegar)
{
	Llamadas.Add(FString::Printf(TEXT("AplicaDisposicion %d %d"), NuevaDisposicion, Plegar));
	// Any layout but 0 and 2 is layout 1.
	Disposicion = NuevaDisposicion == 0 || NuevaDisposicion == 2 ? NuevaDisposicion : 1;
	// A row owned by a live chart window gets narrower name columns, the short name and no action
	// buttons, whatever Plegar says.
	const bool bGrafico = Grafico.IsValid();
	const FString& Corto = Datos.Nombre;
	const FString& Largo = Datos.NombreLargo;
	if (Disposicion == 2)
	{
		PonColumna(TEXT("GridPanel"), 0, 0.4f);
		PonColumna(TEXT("GridPanel"), 1, 2.0f);
		for (const TCHAR* Nombre : {TEXT("GridPanelPosi"), TEXT("HorizontalBoxNombreLargo"), TEXT("BorderImage"), TEXT("GridPanel2"),
		         TEXT("BorderBotones"), TEXT("ImageBandera")})
		{
			Visible(Nombre, true);
		}
		Visible(TEXT("ImageBandera1"), false);
		if (FilaInicio)
		{
			Visible(TEXT("BorderImage"), false);
		}
		if (Compacta)
		{
			for (const TCHAR* Nombre : {TEXT("HorizontalBoxNombreLargo"), TEXT("BorderImage"), TEXT("GridPanel2")})
			{
				Visible(Nombre, false);
			}
		}
		PonTexto(TEXT("TextValor"), Corto);
	}
	else if (Disposicion == 1)
	{
		PonColumna(TEXT("GridPanel"), 0, 0.4f);
		PonColumna(TEXT("GridPanel"), 1, bGrafico ? 2.0f : 2.6f);
		for (const TCHAR* Nombre : {TEXT("HorizontalBoxNombreLargo"), TEXT("GridPanel2"), TEXT("ImageBandera1")})
		{
			Visible(Nombre, true);
		}
		for (const TCHAR* Nombre : {TEXT("BorderImage"), TEXT("GridPanelPosi"), TEXT("BorderBotones"), TEXT("ImageBandera")})
		{
			Visible(Nombre, false);
		}
		if (bGrafico)
		{
			Visible(TEXT("GridPanelPosi"), true);
			Visible(TEXT("HorizontalBoxNombreLargo"), false);
			Visible(TEXT("GridPanel2"), false);
		}
		PonTexto(TEXT("TextValor"), Corto);
	}
	else
	{
		PonColumna(TEXT("GridPanel"), 0, 0.7f);
		PonColumna(TEXT("GridPanel"), 1, bGrafico ? 1.8f : 2.8f);
		Visible(TEXT("BorderBotones"), true);
		Visible(TEXT("ImageBandera"), true);
		for (const TCHAR* Nombre : {TEXT("GridPanelPosi"), TEXT("GridPanel2"), TEXT("HorizontalBoxNombreLargo"), TEXT("ImageBandera1")})
		{
			Visible(Nombre, false);
		}
		// In layout 0 this pass shows the picture only for index rows; the unfolding below can
		// still bring it back for the others.
		Visible(TEXT("BorderImage"), TipoFila == FilaIndice);
		if (Compacta)
		{
			for (const TCHAR* Nombre : {TEXT("HorizontalBoxNombreLargo"), TEXT("GridPanelPosi"), TEXT("GridPanel2"), TEXT("BorderBotones")})
			{
				Visible(Nombre, false);
			}
		}
		// A compact row outside a chart matches neither case, so its title keeps the text it had.
		if (bGrafico)
		{
			PonTexto(TEXT("TextValor"), Corto);
		}
		else if (!Compacta)
		{
			PonTexto(TEXT("TextValor"), AnchoPx < AnchoNombre ? Corto : Largo);
		}
	}
	if (bGrafico)
	{
		Visible(TEXT("BorderBotones"), false);
	}
	else
	{
		if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
		{
			// Rows outside a chart share this value: the last one laid out decides what the game
			// instance holds. Chart rows never write it.
			J->DisposicionFilaMercado = Disposicion;
		}
		if (Plegar != 0)
		{
			Visible(TEXT("BorderBotones"), false);
		}
		else
		{
			// Plegar 0 unfolds the row and overrides the layout above. AplicaDisposicion(0, 0)
			// first hides "GridPanelPosi" and the long name's box, then this loop shows them
			// again, and the title turns to the short name because the long one now has its own
			// box.
			for (const TCHAR* Nombre :
			    {TEXT("HorizontalBoxNombreLargo"), TEXT("BorderImage"), TEXT("GridPanelPosi"), TEXT("BorderBotones")})
			{
				Visible(Nombre, true);
			}
			PonTexto(TEXT("TextValor"), Corto);
		}
		// Has to come after the unfolding, which has just shown the long name's box again.
		if (Disposicion == 1 && Compacta)
		{
			Visible(TEXT("HorizontalBoxNombreLargo"), false);
			PonTexto(TEXT("TextValor"), Corto);
		}
	}
	// Only shows the button; rows of other kinds are left as they are, not hidden.
	if (TipoFila == FilaFavorito)
	{
		Visible(TEXT("ButBorrar"), true);
	}
}

void UUserWidMercadoRow::AplicaTamano()
{
	const UUserWidMercado* L = Lista.Get();
	if (L)
	{
		// The list's size setting replaces the row's own one. A row without a living list keeps
		// the Grande it had.
		Grande = L->Grande;
	}
	Llamadas.Add(FString::Printf(TEXT("AplicaTamano %d"), Grande));
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const bool bMovil = J && J->Mobile;
	const bool bAlojada = L && L->Monitor.IsValid();
	// E is an offset added to the base sizes of the main cells, while D is a whole font size for
	// the order-book texts and counts on mobile only.
	int32 E = 0;
	int32 D = 9;
	if (TipoFila == FilaCorta)
	{
		// Short rows choose their size by width in layout units, so Ancho must be up to date
		// before this runs. At 300 on desktop E is 1, which gives a date of 11 and a last price of
		// 12; at 450 E is 4, which gives 14 and 15.
		if (Ancho >= 450)
		{
			E = bMovil ? 3 : 4;
			D = bMovil ? 10 : 9;
		}
		else if (Ancho >= 250)
		{
			E = bMovil ? 2 : 1;
			D = bMovil ? 9 : 7;
		}
		else
		{
			E = bMovil ? 1 : -2;
			D = bMovil ? 8 : 5;
		}
	}
	else if (TipoFila == FilaCorta3D)
	{
		E = 5;
		D = 10;
	}
	else if (TipoFila == FilaPanel)
	{
		E = bMovil ? -1 : -2;
		D = E;
	}
	else
	{
		E = bMovil ? 0 : (bAlojada ? 1 : -2);
		D = 9;
	}
	// Kept before the enlargement, because the small-row test for Letra must see the unenlarged
	// offset. An ordinary desktop row with -2 and Grande 1 ends with E at 0, yet Letra is 9 + 1 -
	// 1 = 9.
	const int32 Base = E;
	if (Grande == 1)
	{
		E += 2;
	}
	if (UImage* Logo = Hijo<UImage>(TEXT("ImageValor")))
	{
		const float Lado = Grande == 1 ? 62.0f : 50.0f;
		Logo->SetBrushSize(FVector2D(Lado, Lado));
	}
	const int32 Letra = bMovil ? D + (Grande == 1 ? 1 : 0) : 9 + (Grande == 1 ? 1 : 0) - (Base == -2 ? 1 : 0);
	const UTextBlock* Fecha = Hijo<UTextBlock>(TEXT("TextFecha"));
	const UTextBlock* Ultimo = Hijo<UTextBlock>(TEXT("TextUltimo"));
	// The two fonts are copied by value before any text changes, since the loops below also resize
	// "TextFecha" and "TextUltimo". The copies spread these two typefaces over the figures, and
	// Pon replaces only the size.
	const FSlateFontInfo FuenteFecha = Fecha ? Fecha->GetFont() : FSlateFontInfo();
	const FSlateFontInfo FuenteUltimo = Ultimo ? Ultimo->GetFont() : FSlateFontInfo();
	const auto Pon = [this](const TCHAR* Nombre, const FSlateFontInfo* Fuente, int32 Tamano)
	{
		if (UTextBlock* Texto = Hijo<UTextBlock>(Nombre))
		{
			// Without a given font the text keeps its own typeface and only its size changes, as
			// for the long name.
			FSlateFontInfo Nueva = Fuente ? *Fuente : Texto->GetFont();
			Nueva.Size = float(Tamano);
			Texto->SetFont(Nueva);
		}
	};
	for (const TCHAR* Nombre : {TEXT("TextFecha"), TEXT("TextMaximo"), TEXT("TextMinimo"), TEXT("TextVolumen")})
	{
		Pon(Nombre, &FuenteFecha, E + 10);
	}
	Pon(TEXT("TextNombreLargo"), nullptr, E + 10);
	Pon(TEXT("TextValor"), &FuenteUltimo, bMovil ? E + 9 : E + 10);
	Pon(TEXT("TextUltimo"), &FuenteUltimo, E + 11);
	Pon(TEXT("TextDif"), &FuenteUltimo, E + 11);
	for (const TCHAR* Nombre :
	    {TEXT("TextVentaVol"), TEXT("TextVentaDif"), TEXT("TextCompraVol"), TEXT("TextCompraDif"), TEXT("TextMaxDif"), TEXT("TextMinDif")})
	{
		Pon(Nombre, &FuenteFecha, Letra);
	}
	for (const TCHAR* Nombre :
	    {TEXT("TextVolumenAbajo"), TEXT("TextVolumenEur"), TEXT("TextVentaUlt"), TEXT("TextCompraUlt"), TEXT("TextMax"), TEXT("TextMin")})
	{
		Pon(Nombre, &FuenteUltimo, Letra);
	}
}

void UUserWidMercadoRow::TituloSegunAncho()
{
	if (Disposicion != 0 || TipoFila == FilaCorta || TipoFila == FilaCorta3D)
	{
		PonTexto(TEXT("TextValor"), Datos.Nombre);
	}
	else if (!Compacta)
	{
		// The limit itself already counts as wide: with AnchoNombre at 300, a width of 299 shows
		// the short name and 300 the long one. A compact row in layout 0 keeps its title.
		PonTexto(TEXT("TextValor"), Ancho < AnchoNombre ? Datos.Nombre : Datos.NombreLargo);
	}
}

void UUserWidMercadoRow::AjustaTamano(int32 NuevoAncho, int32 UnidadesLayout, int32 ReglaEstrecha)
{
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %d %d %d"), NuevoAncho, UnidadesLayout, ReglaEstrecha));
	// Pixels are divided by the current scale, so 900 pixels at a scale of 1.5 become 600 layout
	// units. The thresholds below all compare layout units.
	Ancho = UnidadesLayout == 1 ? float(NuevoAncho) : float(NuevoAncho) / Escala(ShellUtil::GetJuego(this));
	// Fonts are redone only when the given width changes. AplicaTamano reads Ancho and refreshes
	// Grande, so it must run after the line above and before the title limit below.
	if (NuevoAncho != AnchoPx)
	{
		AnchoPx = NuevoAncho;
		AplicaTamano();
	}
	AnchoNombre = Grande == 1 ? 400 : 300;
	TituloSegunAncho();
	// Below 600 units the range and volume boxes move to a second line, under columns 0 and 1, and
	// columns 2 and 3 give up their space. From 600 on everything returns to one line.
	const bool bEstrecha = Ancho < 600;
	PonColumna(TEXT("GridPanelPosi"), 2, bEstrecha ? 0.0f : 5.0f);
	PonColumna(TEXT("GridPanelPosi"), 3, bEstrecha ? 0.0f : 5.0f);
	const auto Mueve = [this](const TCHAR* Nombre, int32 Fila, int32 Columna)
	{
		if (UWidget* Caja = Hijo(Nombre))
		{
			// Row and column belong to the grid slot, so a box placed in another kind of panel is
			// left where it is.
			if (UGridSlot* Ranura = Cast<UGridSlot>(Caja->Slot))
			{
				Ranura->SetRow(Fila);
				Ranura->SetColumn(Columna);
			}
		}
	};
	Mueve(TEXT("HorizontalBoxMaxMin"), bEstrecha ? 1 : 0, bEstrecha ? 0 : 2);
	Mueve(TEXT("HorizontalBoxVolumen"), bEstrecha ? 1 : 0, bEstrecha ? 1 : 3);
	// Home rows have no second line: when narrow they hide both boxes instead of showing them
	// below.
	if (FilaInicio)
	{
		Visible(TEXT("HorizontalBoxMaxMin"), !bEstrecha);
		Visible(TEXT("HorizontalBoxVolumen"), !bEstrecha);
	}
	const auto Columna = [this](int32 N, const TCHAR* Celda, bool bMuestra, bool bTambien2)
	{
		// A hidden column keeps a fill of 0.01 instead of 0. With bTambien2 the same column of
		// "GridPanel2" follows, so the two grids stay aligned.
		PonColumna(TEXT("GridPanel"), N, bMuestra ? 2.0f : 0.01f);
		if (bTambien2)
		{
			PonColumna(TEXT("GridPanel2"), N, bMuestra ? 2.0f : 0.01f);
		}
		Visible(Celda, bMuestra);
	};
	// With the narrow rule the low goes before the high as the row shrinks: 650 shows both, 630
	// only the high, 610 neither. The volume column is not touched in this case.
	if (ReglaEstrecha)
	{
		Columna(6, TEXT("BorderMinimo"), Ancho >= 650, true);
		Columna(5, TEXT("BorderMaximo"), Ancho >= 620, true);
	}
	else
	{
		// The wide rule shows high and low together or not at all, and never in the two short
		// kinds. Volume appears earlier, from 600.
		const bool bRango = Ancho >= 900 && TipoFila != FilaCorta && TipoFila != FilaCorta3D;
		Columna(6, TEXT("BorderMinimo"), bRango, false);
		Columna(5, TEXT("BorderMaximo"), bRango, false);
		Columna(4, TEXT("BorderVol"), Ancho >= 600, false);
	}
}
