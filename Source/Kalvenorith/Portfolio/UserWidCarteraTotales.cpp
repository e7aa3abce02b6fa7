// The portfolio window's two views, its column sorts, the amounts of every entry, the ticks' filter,
// the totals line and the home panel's summary.

#include "Portfolio/USerWidCarteraRow.h"
#include "Portfolio/UserWidCartera.h"
#include "Portfolio/UserWidCarteraResRow.h"
#include "Portfolio/UserWidCarteraValorRow.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

#include <cmath>

namespace
{
	const FColor VerdeOscuro(0xff006400u);
	const FColor RojoOscuro(0xff640000u);

	// A float amount cut toward zero; one that is no number is 0.
	int64 Trunca(double Valor)
	{
		if (!std::isfinite(Valor))
		{
			return 0;
		}
		// The clamp keeps the value inside int64, whose limit lies near 9.22e18; a cast from
		// beyond it would be undefined. 1999.9 becomes 1999 and -1999.9 becomes -1999.
		return static_cast<int64>(std::trunc(FMath::Clamp(Valor, -9.0e18, 9.0e18)));
	}

	// A per cent of A against a base, 0 against a base of 0: no NaN or infinity reaches a text.
	float PorCiento(float A, float Base) { return Base == 0.0f ? 0.0f : A * 100.0f / Base - 100.0f; }

	FString Decimales4(float Valor) { return UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.4f"), Valor), 0); }

	// Numbers compare as floats; one that is no number sorts below every other, so the order stays strict.
	bool Menor(float A, float B) { return (std::isnan(A) && !std::isnan(B)) || A < B; }
	bool Menor(const FDateTime& A, const FDateTime& B) { return A < B; }
	// Names that differ in case alone count as equal.
	bool Menor(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }

	// An entry without a row counts as not ticked.
	template <typename TFila>
	bool Marcada(const TFila* Fila)
	{
		return Fila && Fila->Marcada;
	}

	template <typename TFila>
	bool Visible(const TFila* Fila)
	{
		// VisibilidadDe gives either Visible or Collapsed, so testing for Visible is enough.
		return Fila && Fila->GetVisibility() == ESlateVisibility::Visible;
	}

	void Tintes(UUserWidget* Ventana, const TCHAR* Nombre, const FLinearColor& Normal, const FLinearColor& Encima)
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(Ventana, Nombre))
		{
			// The style is copied, changed and set back whole, so the parts not touched here stay
			// as the layout has them.
			FButtonStyle Estilo = Boton->GetStyle();
			Estilo.Normal.TintColor = FSlateColor(Normal);
			Estilo.Hovered.TintColor = FSlateColor(Encima);
			Boton->SetStyle(Estilo);
		}
	}

	// The active tab takes this tint both normally and under the pointer, so it does not react to
	// hovering.
	const FLinearColor TinteActivo(0.14f, 0.14f, 0.14f, 1.0f);
	const FLinearColor TinteInactivo(0.42f, 0.44f, 0.47f, 1.0f);
	const FLinearColor TinteInactivoEncima(0.28f, 0.29f, 0.31f, 1.0f);

	// The totals are painted in the light theme whatever the window's.
	struct FTemaClaro
	{
		// Sets the window's own Oscuro to 0 and puts it back when the object goes out of scope. It
		// has to be a named local: a temporary would restore the theme at once.
		explicit FTemaClaro(int32& InOscuro) : Oscuro(InOscuro), Antes(InOscuro) { Oscuro = 0; }
		~FTemaClaro() { Oscuro = Antes; }
		int32& Oscuro;
		const int32 Antes;
	};

	// The visibility a portfolio's rows take from the portfolios' ticks.
	ESlateVisibility VisibilidadDe(const UUSerWidCarteraRow* Cartera, bool AlgunaCartera)
	{
		// With no portfolio ticked every row shows; once one is ticked, only the rows of ticked
		// portfolios do. Cartera must not be null.
		return Cartera->Marcada || !AlgunaCartera ? ESlateVisibility::Visible : ESlateVisibility::Collapsed;
	}
}

FString UUserWidCartera::TextoMiles(double Valor)
{
	// Cut, not rounded: 1234567.8 gives 1.234.567.
	return UZendavoGameInstance::FormateaNumero(FString::FormatAsNumber(Trunca(Valor)), 0);
}

FString UUserWidCartera::TextoPorCiento(float Valor)
{
	return UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.2f%%"), Valor), 0);
}

FColor& UUserWidCartera::ColorCambio(FColor& Out, float A, float B, int32 Estilo) const
{
	const UZendavoGameInstance* J = Juego();
	const UZendavoGameInstance* Defecto = GetDefault<UZendavoGameInstance>();
	// Without a game instance the class defaults supply the colours.
	const UZendavoGameInstance& Colores = J ? *J : *Defecto;
	// A value that is no number compares equal.
	const bool Sube = A > B;
	const bool Baja = A < B;
	if (Oscuro == 1)
	{
		// Estilo 1 replaces one case in each theme; the remaining cases take the game's colours
		// for that theme.
		Out = Estilo == 1 && Baja ? RojoOscuro : Colores.ColorCambio(A, B, 1);
	}
	else
	{
		Out = Estilo == 1 && Sube ? VerdeOscuro : Colores.ColorCambio(A, B, 0);
	}
	// Returning Out lets a caller use the colour within the call and keep it for a later line, as
	// CalculaTotales does for the home panel.
	return Out;
}

FColor UUserWidCartera::CambioDe(const UUserWidCartera* Ventana, float A, float B)
{
	FColor Color(0xff1b62b8u);
	return Ventana ? Ventana->ColorCambio(Color, A, B, 0) : Color;
}

void UUserWidCartera::ButValores()
{
	// Lets ActualizaValor and NativeTick work again; both return at once while this is 1.
	VerOperaciones = 0;
	Tintes(this, TEXT("ButValores"), TinteActivo, TinteActivo);
	Tintes(this, TEXT("ButResumen"), TinteInactivo, TinteInactivoEncima);
	ShellUtil::PonTexto(this, TEXT("TexDifAyer"), TEXT("Dif. Ayer"));
	if (UUserWidget* Panel = PanelInicio())
	{
		// Counts the whole list, whatever the ticks filter out.
		ShellUtil::PonTexto(Panel, TEXT("TextVerCartera1"), UZendavoGameInstance::FormateaPrecio(Valores.Num(), 0) + TEXT(" Posiciones"));
	}
	ShellUtil::Visibilidad(this, TEXT("GridPanelValores"), ModoLista ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("ScrollBoxOrder"), ModoLista ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("GridPanelResumen"), ESlateVisibility::Collapsed);
	// The amounts must be in the lists before RehacerLista makes the rows from them.
	CalculaTotales();
	RehacerLista();
}

void UUserWidCartera::ButResumen()
{
	VerOperaciones = 1;
	Tintes(this, TEXT("ButValores"), TinteInactivo, TinteInactivoEncima);
	Tintes(this, TEXT("ButResumen"), TinteActivo, TinteActivo);
	// In this view the box under the caption holds the number of results counted, written by
	// CalculaTotalesRes.
	ShellUtil::PonTexto(this, TEXT("TexDifAyer"), TEXT("Operaciones"));
	ShellUtil::Visibilidad(this, TEXT("GridPanelValores"), ESlateVisibility::Collapsed);
	// Both headers of the positions close here whatever ModoLista says; the results have a single
	// header.
	ShellUtil::Visibilidad(this, TEXT("ScrollBoxOrder"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("GridPanelResumen"), ESlateVisibility::Visible);
	CalculaTotalesRes();
	RehacerLista();
}

// Ticks or unticks every position that has a row, hidden ones included, and works out the totals
// once at the end. All ticked gives the same sums as none ticked, because without a tick the
// filter lets every visible position through.
void UUserWidCartera::ButCheck(bool Che)
{
	for (const FFilaValorCartera& Posicion : Valores)
	{
		if (UUserWidCarteraValorRow* Fila = Posicion.Fila.Get())
		{
			if (UCheckBox* Tick = ShellUtil::Hijo<UCheckBox>(Fila, TEXT("CheckValor")))
			{
				Tick->SetIsChecked(Che);
			}
			// Set even where the row has no tick control, because the totals read Marcada and not
			// the control.
			Fila->Marcada = Che;
		}
	}
	CalculaTotales();
}

template <typename TRegistro, typename TClave>
void UUserWidCartera::Ordena(TArray<TRegistro>& Lista, TClave Clave)
{
	// The direction is read, then flipped for the next call. OrdenAscendente starts at 1, so the
	// first sort is descending and the second ascending, even when the second is on another
	// column.
	const bool Ascendente = OrdenAscendente == 0;
	OrdenAscendente = Ascendente ? 1 : 0;
	// Descending swaps the operands instead of negating the result: equal keys then still compare
	// as not less, which a sort needs.
	Lista.Sort([&Clave, Ascendente](const TRegistro& A, const TRegistro& B)
	    { return Ascendente ? Menor(Clave(A), Clave(B)) : Menor(Clave(B), Clave(A)); });
	// The rows call back with their index in the list, so after a reorder they have to be made
	// again.
	RehacerLista();
}

void UUserWidCartera::ButValor()
{
	// The key is returned by reference, so no name is copied at each comparison.
	Ordena(Valores, [](const FFilaValorCartera& P) -> const FString& { return P.Datos.Grafico.Nombre; });
}

void UUserWidCartera::ButPlus()
{
	Ordena(Valores, [](const FFilaValorCartera& P) { return P.Datos.Plusvalias; });
}

void UUserWidCartera::ButFechaCompra()
{
	Ordena(Valores, [](const FFilaValorCartera& P) -> const FDateTime& { return P.Datos.FechaCompra; });
}

void UUserWidCartera::ButDif()
{
	// The quote's own difference, whereas ButDifAyer sorts by the amount the whole position moved.
	Ordena(Valores, [](const FFilaValorCartera& P) { return P.Datos.Grafico.Diferencia; });
}

void UUserWidCartera::ButEuros()
{
	// This amount comes from CalculaTotales, so the order reflects its last run.
	Ordena(Valores, [](const FFilaValorCartera& P) { return P.Importes.Valor; });
}

void UUserWidCartera::ButTitulos()
{
	// Cast so that the count takes the float overload of Menor.
	Ordena(Valores, [](const FFilaValorCartera& P) { return static_cast<float>(P.Datos.Titulos); });
}

void UUserWidCartera::ButDifAyer()
{
	Ordena(Valores, [](const FFilaValorCartera& P) { return P.Importes.DifAyer; });
}

void UUserWidCartera::ButRenta()
{
	Ordena(Valores, [](const FFilaValorCartera& P) { return P.Datos.Rentabilidad; });
}

void UUserWidCartera::ButValorRes()
{
	// A result's name is read from its own Grafico, not from Datos.Grafico as for a position.
	Ordena(Resultados, [](const FFilaResCartera& R) -> const FString& { return R.Grafico.Nombre; });
}

void UUserWidCartera::ButPlusRes()
{
	Ordena(Resultados, [](const FFilaResCartera& R) { return R.Datos.Plusvalias; });
}

void UUserWidCartera::ButRentaRes()
{
	Ordena(Resultados, [](const FFilaResCartera& R) { return R.Datos.Rentabilidad; });
}

// Runs in two passes, as the second depends on the first: the portfolios' ticks decide which
// position rows are visible, then each position's amounts are worked out and those that pass the
// filter are summed. The sums go to the totals line and, when embedded, to the home panel. The
// amounts stay in the lists, where the row fills and the column sorts find them.
void UUserWidCartera::CalculaTotales()
{
	if (Valores.IsEmpty())
	{
		return;
	}
	const bool AlgunaPosicion = Valores.ContainsByPredicate([](const FFilaValorCartera& P) { return Marcada(P.Fila.Get()); });
	const bool AlgunaCartera = Carteras.ContainsByPredicate([](const FFilaCartera& C) { return Marcada(C.Fila.Get()); });
	for (FFilaCartera& Cartera : Carteras)
	{
		// Cleared on each run, because the second pass adds to these sums.
		Cartera.Importes = FImportesCartera();
		if (const UUSerWidCarteraRow* Fila = Cartera.Fila.Get())
		{
			for (const FFilaValorCartera& Posicion : Valores)
			{
				if (Posicion.Fila && Posicion.Datos.IdCartera == Cartera.Datos.IdPosicion)
				{
					Posicion.Fila->SetVisibility(VisibilidadDe(Fila, AlgunaCartera));
				}
			}
		}
	}

	// T adds up titles, D dividends, K commissions, S today's value, B the purchases and Y the
	// previous value, over the positions that pass the filter.
	int32 T = 0;
	float D = 0.0f, K = 0.0f, S = 0.0f, B = 0.0f, Y = 0.0f;
	for (FFilaValorCartera& Posicion : Valores)
	{
		FDatosCartera& Datos = Posicion.Datos;
		FImportesCartera& Importes = Posicion.Importes;
		const float Titulos = static_cast<float>(Datos.Titulos);
		// With 100 titles bought at 10, a last price of 12 and 11.5 before it, 30 of dividends and
		// 25 of commissions: Hoy is 1200, DifAyer 50, Valor 1230, Coste 1025, Plusvalias 205 and
		// Rentabilidad 20.
		const float Hoy = Titulos * Datos.Grafico.Ultimo;
		const float Compra = Titulos * Datos.PrecioCompra;
		Importes.ValorAyer = Titulos * Datos.Grafico.Anterior;
		// The day's change leaves the dividends out: they were not earned today.
		Importes.DifAyer = Hoy - Importes.ValorAyer;
		Importes.Valor = Hoy + Datos.Dividendos;
		Importes.Coste = Compra + Datos.Comisiones;
		Datos.Plusvalias = Importes.Valor - Importes.Coste;
		Datos.Rentabilidad = PorCiento(Importes.Valor, Importes.Coste);
		const UUserWidCarteraValorRow* Fila = Posicion.Fila.Get();
		// A position without a row counts regardless of ticks. One with a row must be visible and,
		// as soon as any position is ticked, ticked itself.
		if (Fila == nullptr || (Visible(Fila) && (!AlgunaPosicion || Fila->Marcada)))
		{
			T += Datos.Titulos;
			D += Datos.Dividendos;
			K += Datos.Comisiones;
			S += Hoy;
			B += Compra;
			Y += Importes.ValorAyer;
		}
		// Outside the filter: a portfolio's sums take in all its positions, ticked or not, and
		// leave dividends and commissions out.
		for (FFilaCartera& Cartera : Carteras)
		{
			if (Cartera.Datos.IdPosicion == Datos.IdCartera)
			{
				Cartera.Importes.TitulosCartera += Titulos;
				Cartera.Importes.Coste += Compra;
				Cartera.Importes.Valor += Hoy;
				Cartera.Importes.ValorAyer += Importes.ValorAyer;
			}
		}
	}

	// Holds until the function returns, so each ColorCambio below takes the light colours.
	const FTemaClaro Claro(Oscuro);
	// Value with dividends against cost with commissions, as for a single position. The day's
	// figures use S and Y instead, which hold no dividends.
	const float V = S + D;
	const float P = B + K;
	const float R = V == 0.0f ? 0.0f : PorCiento(V, P);
	FColor ColorRenta;
	FColor ColorHoy;
	FColor Igual;
	ColorCambio(ColorRenta, V, P, 0);
	ColorCambio(ColorHoy, S, Y, 0);
	ColorCambio(Igual, 0.0f, 0.0f, 0);
	// A yield against nothing is no change.
	const FColor ColorRentaTexto = P == 0.0f ? Igual : ColorRenta;
	const FString Plusvalias = UZendavoGameInstance::FormateaPrecio(V - P, 0);
	const FString Euros = TextoMiles(V);
	const FString Renta = TextoPorCiento(R);
	const FString Hoy = UZendavoGameInstance::FormateaPrecio(S - Y, 0);
	ShellUtil::PonTexto(Hijo(TEXT("TextPlusvalias")), Plusvalias);
	ShellUtil::PonTexto(Hijo(TEXT("TextEuros")), Euros);
	ShellUtil::PonTexto(Hijo(TEXT("TextRenta")), Renta);
	ShellUtil::PonColorTexto(Hijo(TEXT("TextRenta")), ColorRentaTexto);
	if (UUserWidget* Panel = PanelInicio())
	{
		FColor Color;
		ShellUtil::PonTexto(Panel, TEXT("TextCarteraEuros"), Euros);
		ShellUtil::PonTexto(Panel, TEXT("TextCarteraPlus"), Plusvalias);
		ShellUtil::PonColorTexto(Panel, TEXT("TextCarteraPlus"), ColorCambio(Color, V, P, 1));
		ShellUtil::PonTexto(Panel, TEXT("TextCarteraDif"), Renta);
		// Color still holds what the ColorCambio call two lines above filled in, so the order of
		// these lines matters. The day's pair below works the same way.
		ShellUtil::PonColorTexto(Panel, TEXT("TextCarteraDif"), P == 0.0f ? Igual : Color);
		ShellUtil::PonTexto(Panel, TEXT("TextCarteraHoy"), Hoy);
		ShellUtil::PonColorTexto(Panel, TEXT("TextCarteraHoy"), ColorCambio(Color, S, Y, 1));
		ShellUtil::PonTexto(Panel, TEXT("TextCarteraHoyDif"), TextoPorCiento(PorCiento(S, Y)));
		ShellUtil::PonColorTexto(Panel, TEXT("TextCarteraHoyDif"), Y == 0.0f ? Igual : Color);
	}
	ShellUtil::PonTexto(Hijo(TEXT("TextDifAyer")), Hoy);
	ShellUtil::PonTexto(Hijo(TEXT("TextComisiones")), TextoMiles(K));
	ShellUtil::PonTexto(Hijo(TEXT("TextDividendos")), TextoMiles(D));
	ShellUtil::PonTexto(Hijo(TEXT("TextTitulos")), TextoMiles(T));
	// Commissions are part of the average price: a cost of 1025 over 100 titles gives 10.25. No
	// titles gives 0.
	ShellUtil::PonTexto(Hijo(TEXT("TextPreMedio")), Decimales4(T == 0 ? 0.0f : P / static_cast<float>(T)));
	// The gain keeps its colour even when P is 0; only the yield then turns to the unchanged one.
	ShellUtil::PonColorContenido(Hijo(TEXT("BorderPlusvalias")), ColorRenta);
	ShellUtil::PonColorContenido(Hijo(TEXT("BorderRenta")), ColorRentaTexto);
	ShellUtil::PonColorContenido(Hijo(TEXT("BorderDifAyer")), ColorHoy);
}

// Follows the two passes of CalculaTotales for the closed results: visibility from the portfolios'
// ticks, then amounts and filtered sums. The sale price takes the place of the quote, nothing is
// compared with the day before, and the portfolios' own sums are left alone.
void UUserWidCartera::CalculaTotalesRes()
{
	if (Resultados.IsEmpty())
	{
		return;
	}
	const bool AlgunResultado = Resultados.ContainsByPredicate([](const FFilaResCartera& R) { return Marcada(R.Fila.Get()); });
	const bool AlgunaCartera = Carteras.ContainsByPredicate([](const FFilaCartera& C) { return Marcada(C.Fila.Get()); });
	for (const FFilaCartera& Cartera : Carteras)
	{
		if (const UUSerWidCarteraRow* Fila = Cartera.Fila.Get())
		{
			for (const FFilaResCartera& Resultado : Resultados)
			{
				if (Resultado.Fila && Resultado.Datos.IdCartera == Cartera.Datos.IdPosicion)
				{
					Resultado.Fila->SetVisibility(VisibilidadDe(Fila, AlgunaCartera));
				}
			}
		}
	}

	// N counts the results that pass the filter; it is the figure shown under the caption
	// "Operaciones".
	int32 N = 0, T = 0;
	float D = 0.0f, K = 0.0f, S = 0.0f, B = 0.0f;
	for (FFilaResCartera& Resultado : Resultados)
	{
		FDatosCartera& Datos = Resultado.Datos;
		FImportesCartera& Importes = Resultado.Importes;
		const float Titulos = static_cast<float>(Datos.Titulos);
		Importes.Valor = Titulos * Datos.PrecioVenta + Datos.Dividendos;
		Importes.Coste = Titulos * Datos.PrecioCompra + Datos.Comisiones;
		Datos.Plusvalias = Importes.Valor - Importes.Coste;
		// Keeps the division below defined. It comes after Plusvalias, so the gain is still taken
		// against the real cost: a value of 30 at no cost is a gain of 30.
		if (Importes.Coste == 0.0f)
		{
			Importes.Coste = 1.0f;
		}
		Datos.Rentabilidad = Importes.Valor * 100.0f / Importes.Coste - 100.0f;
		const UUserWidCarteraResRow* Fila = Resultado.Fila.Get();
		// The same filter as for the positions, with the results' own ticks.
		if (Fila == nullptr || (Visible(Fila) && (!AlgunResultado || Fila->Marcada)))
		{
			++N;
			T += Datos.Titulos;
			D += Datos.Dividendos;
			K += Datos.Comisiones;
			S += Titulos * Datos.PrecioVenta;
			B += Titulos * Datos.PrecioCompra;
		}
	}

	const FTemaClaro Claro(Oscuro);
	const float V = S + D;
	float P = B + K;
	if (P == 0.0f)
	{
		P = 1.0f;
	}
	const float R = V == 0.0f ? 0.0f : V * 100.0f / P - 100.0f;
	FColor ColorRenta;
	ColorCambio(ColorRenta, V, P, 0);
	ShellUtil::PonTexto(Hijo(TEXT("TextPlusvalias")), UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.0f"), V - P), 1));
	ShellUtil::PonTexto(Hijo(TEXT("TextEuros")), TextoMiles(V));
	ShellUtil::PonTexto(Hijo(TEXT("TextRenta")), TextoPorCiento(R));
	ShellUtil::PonColorTexto(Hijo(TEXT("TextRenta")), ColorRenta);
	ShellUtil::PonTexto(Hijo(TEXT("TextDifAyer")), TextoMiles(N));
	ShellUtil::PonTexto(Hijo(TEXT("TextTitulos")), TextoMiles(T));
	ShellUtil::PonTexto(Hijo(TEXT("TextComisiones")), TextoMiles(K));
	ShellUtil::PonTexto(Hijo(TEXT("TextDividendos")), TextoMiles(D));
	// A count of 0 is replaced by 1, so the division is defined.
	ShellUtil::PonTexto(Hijo(TEXT("TextPreMedio")), Decimales4(P / static_cast<float>(T == 0 ? 1 : T)));
	ShellUtil::PonColorContenido(Hijo(TEXT("BorderPlusvalias")), ColorRenta);
	ShellUtil::PonColorContenido(Hijo(TEXT("BorderRenta")), ColorRenta);
	// Black, because the box holds a count here, which is neither a gain nor a loss.
	// CalculaTotales gives it a change colour again for the positions.
	ShellUtil::PonColorContenido(Hijo(TEXT("BorderDifAyer")), FColor(0, 0, 0, 255));
}
