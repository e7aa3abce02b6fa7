// The portfolio window's live quotes and their flashes, its theme, text size and column layout.

#include "Engine/GameFramework/World.h"
#include "Portfolio/USerWidCarteraRow.h"
#include "Portfolio/UserWidCartera.h"
#include "Portfolio/UserWidCarteraResRow.h"
#include "Portfolio/UserWidCarteraValorRow.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

namespace
{
	// Seconds a flash lasts. ActualizaValor adds it to the clock, and NativeTick ends the flash
	// once the clock has passed that sum.
	constexpr float DuracionDestello = 0.5f;
	const FColor VerdeDestello(0xff009600u);
	const FColor RojoDestello(0xffeb1414u);

	// Codes compared ignoring case from their last character: the codes of a market share their
	// first ones, and each quote is compared with every position.
	bool MismoCodigo(const FString& A, const FString& B)
	{
		// Lengths are compared first, so one index is valid in both strings. "ABC1" against "ABC2"
		// is settled at the first comparison, and two empty codes match.
		const int32 N = A.Len();
		if (N != B.Len())
		{
			return false;
		}
		const TCHAR* PA = *A;
		const TCHAR* PB = *B;
		for (int32 I = N - 1; I >= 0; --I)
		{
			// The plain comparison comes first, so letters are lowered only where the characters
			// differ.
			if (PA[I] != PB[I] && FChar::ToLower(PA[I]) != FChar::ToLower(PB[I]))
			{
				return false;
			}
		}
		return true;
	}

	// The world's clock in seconds, or 0 without a world. The ends of the flashes are set and
	// tested against this same clock.
	float Segundos(const UUserWidget* W)
	{
		const UWorld* Mundo = W->GetWorld();
		return Mundo ? static_cast<float>(Mundo->GetTimeSeconds()) : 0.0f;
	}

	// Each list from its last record to its first.
	template <typename TRegistro, typename FHacer>
	void CadaFila(TArray<TRegistro>& Lista, FHacer Hacer)
	{
		for (int32 I = Lista.Num() - 1; I >= 0; --I)
		{
			if (auto* Fila = Lista[I].Fila.Get())
			{
				Hacer(*Fila);
			}
		}
	}
}

// Works in three steps: it copies the new price and time into the matching positions and marks
// them in Cambiado, has CalculaTotales redo the amounts, then refills the rows whose figures
// moved. Several positions may hold the same value, so the search does not stop at the first
// match.
void UUserWidCartera::ActualizaValor(FDatosGrafico Cotizacion)
{
	if (VerOperaciones == 1)
	{
		return;
	}
	const float Ahora = Segundos(this);
	bool AlgunCambio = false;
	for (FFilaValorCartera& Posicion : Valores)
	{
		FDatosGrafico& Propia = Posicion.Datos.Grafico;
		if (!MismoCodigo(Propia.ISIN, Cotizacion.ISIN) || !MismoCodigo(Propia.Plaza, Cotizacion.Plaza))
		{
			continue;
		}
		// The record follows the quote even when its row could not be made; only a row flashes.
		UUserWidCarteraValorRow* Fila = Posicion.Fila.Get();
		if (Cotizacion.Ultimo != Propia.Ultimo)
		{
			if (Fila)
			{
				Fila->FinDestello = Ahora + DuracionDestello;
				// Must be decided before Propia.Ultimo is overwritten below; afterwards both
				// prices would be equal and a rise could not be told from a fall.
				Fila->ColorDestello = Cotizacion.Ultimo > Propia.Ultimo ? VerdeDestello : RojoDestello;
				Fila->Grafico.Ultimo = Cotizacion.Ultimo;
			}
			Propia.Ultimo = Cotizacion.Ultimo;
			Posicion.Cambiado = 1;
		}
		// The time has its own flash end, so a quote at an unchanged price flashes the time alone.
		if (Cotizacion.FechaHora != Propia.FechaHora)
		{
			if (Fila)
			{
				Fila->FinDestelloHora = Ahora + DuracionDestello;
			}
			Propia.FechaHora = Cotizacion.FechaHora;
			Posicion.Cambiado = 1;
		}
		AlgunCambio = AlgunCambio || Posicion.Cambiado == 1;
	}
	// A quote of a value not held, or one that brings nothing new, leaves every sum as it is.
	if (!AlgunCambio)
	{
		return;
	}
	// Has to come before the rows are refilled: PonerDatos is handed Posicion.Importes, which are
	// worked out here from the new price.
	CalculaTotales();
	for (FFilaValorCartera& Posicion : Valores)
	{
		if (Posicion.Cambiado == 1)
		{
			if (UUserWidCarteraValorRow* Fila = Posicion.Fila.Get())
			{
				Fila->PonerDatos(Posicion.Datos, Posicion.Importes, Cotizacion);
			}
			Posicion.Cambiado = 0;
		}
	}
	// A portfolio that does not hold the value keeps its sums: its row stays as it is.
	for (const FFilaCartera& Cartera : Carteras)
	{
		UUSerWidCarteraRow* Fila = Cartera.Fila.Get();
		// An exact comparison of floats works here: CalculaTotales sums from zero in list order,
		// so a portfolio whose positions did not change arrives at the very same values.
		if (Fila && !(Fila->Importes == Cartera.Importes))
		{
			Fila->PonerDatos(Cartera.Datos, Cartera.Importes);
		}
	}
}

void UUserWidCartera::NativeTick(const FGeometry&, float)
{
	if (VerOperaciones == 1)
	{
		return;
	}
	const float Ahora = Segundos(this);
	for (const FFilaValorCartera& Posicion : Valores)
	{
		UUserWidCarteraValorRow* Fila = Posicion.Fila.Get();
		if (Fila == nullptr)
		{
			continue;
		}
		bool Acabado = false;
		for (float* Fin : {&Fila->FinDestello, &Fila->FinDestelloHora})
		{
			// An end of 0 means no flash is running. A flash that is over goes back to 0, so the
			// theme is put back once and not again on each frame.
			if (*Fin != 0.0f && Ahora > *Fin)
			{
				*Fin = 0.0f;
				Acabado = true;
			}
		}
		if (Acabado)
		{
			Fila->AplicaTema(Fila->Oscuro);
		}
	}
}

void UUserWidCartera::ButDark()
{
	Oscuro = Oscuro == 1 ? 0 : 1;
	AplicaTema();
}

void UUserWidCartera::AplicaTema()
{
	const bool bOscuro = Oscuro == 1;
	// The caption names the theme the button switches to.
	ShellUtil::PonTexto(this, TEXT("TextDark"), bOscuro ? TEXT("Light") : TEXT("Dark"));
	ShellUtil::PonColorFondo(this, TEXT("Border3d"), bOscuro ? FColor(0xff000000u) : FColor(0xffffffffu));
	// CalculaTotales writes this text without giving it a colour, so the theme sets the colour
	// here.
	if (UUserWidget* Panel = PanelInicio())
	{
		ShellUtil::PonColorTexto(Panel, TEXT("TextCarteraEuros"), bOscuro ? FColor(0xffffffffu) : FColor(0xff000000u));
	}
	// The rows of both views are repainted, whichever of the two is shown.
	CadaFila(Carteras, [this](UUSerWidCarteraRow& Fila) { Fila.AplicaTema(Oscuro); });
	CadaFila(Valores, [this](UUserWidCarteraValorRow& Fila) { Fila.AplicaTema(Oscuro); });
	CadaFila(Resultados, [this](UUserWidCarteraResRow& Fila) { Fila.AplicaTema(Oscuro); });
}

void UUserWidCartera::ButLarge()
{
	TextoGrande = TextoGrande == 0 ? 1 : 0;
	AplicaTamano();
}

void UUserWidCartera::AplicaTamano()
{
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), TextoGrande == 1 ? TEXT("Small") : TEXT("Large"));
	CadaFila(Carteras, [](UUSerWidCarteraRow& Fila) { Fila.AplicaTamano(); });
	CadaFila(Valores, [](UUserWidCarteraValorRow& Fila) { Fila.AplicaTamano(); });
	CadaFila(Resultados, [](UUserWidCarteraResRow& Fila) { Fila.AplicaTamano(); });
	// Handing the stored width back takes the path in AjustaTamano that keeps it, so the margin is
	// not taken off a second time.
	AjustaTamano(Ancho, Alto, Incrustado ? 0 : 1);
}

void UUserWidCartera::AjustaTamano(float AnchoNuevo, float AltoNuevo, int32)
{
	const int32 W = FMath::RoundToInt(AnchoNuevo);
	const int32 H = FMath::RoundToInt(AltoNuevo);
	// Called again with the width in use, nothing moves.
	if (W != Ancho)
	{
		Alto = H;
		// The content is 10 units narrower than the frame: 800 gives 790. When AplicaTamano later
		// passes 790, it equals Ancho and stays.
		Ancho = W - 10;
	}
	// Never sized yet: the box keeps the layout's size.
	if (!Incrustado && Ancho >= 0)
	{
		if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxTicks")))
		{
			Caja->SetHeightOverride(static_cast<float>(H));
			Caja->SetWidthOverride(static_cast<float>(Ancho));
		}
	}
	CadaFila(Carteras, [this](UUSerWidCarteraRow& Fila) { Fila.AjustaTamano(Ancho); });
	CadaFila(Valores, [this](UUserWidCarteraValorRow& Fila) { Fila.AjustaTamano(Ancho); });
	CadaFila(Resultados, [this](UUserWidCarteraResRow& Fila) { Fila.AjustaTamano(Ancho); });

	const float F = Relleno(this, static_cast<float>(Ancho));
	// Relleno returns exactly 2.0f or 0.01f, so testing for equality is dependable. Column 5 of
	// the two grids in the loop below gets a little less than its neighbours when there is room,
	// and shrinks with them otherwise.
	const float G = F == 2.0f ? 1.6f : F;
	auto Rejilla = [this](const TCHAR* Nombre) { return ShellUtil::Hijo<UGridPanel>(this, Nombre); };
	RellenaColumnas(Rejilla(TEXT("GridPanelCarteras")), {6, 7}, F);
	for (const TCHAR* Nombre : {TEXT("GridPanelHistoArriba"), TEXT("GridPanelHistoArriba1")})
	{
		RellenaColumnas(Rejilla(Nombre), {6, 7}, F);
		RellenaColumnas(Rejilla(Nombre), {5}, G);
	}
	RellenaColumnas(Rejilla(TEXT("GridPanelValores")), {3, 8, 9, 10}, F);
	// The same columns that each result row shrinks in its own grid, so header and rows stay in
	// line.
	RellenaColumnas(Rejilla(TEXT("GridPanelResumen")), {7, 8, 9}, F);
}

void UUserWidCartera::TinteSeparador(UImage* Separador, int32 O)
{
	if (Separador)
	{
		const float Gris = O == 1 ? 0.1f : 0.7f;
		Separador->SetColorAndOpacity(FLinearColor(Gris, Gris, Gris, 1.0f));
	}
}

float UUserWidCartera::TamanoFuenteFila(const UObject* Contexto, float Tamano)
{
	// On a phone 9 becomes 10; without a game instance the size stays as given.
	const UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto);
	return Tamano + (J && J->Mobile ? 1.0f : 0.0f);
}

float UUserWidCartera::Relleno(const UObject* Contexto, float Ancho)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto);
	const float Escala = J ? J->EscalaActual : 1.0f;
	// At a scale of 1.5 the limit is 900: a width of 890 gives 0.01 and 900 gives 2. Without a
	// game instance the scale counts as 1.
	return Ancho >= 600.0f * Escala ? 2.0f : 0.01f;
}

void UUserWidCartera::RellenaColumnas(UGridPanel* Rejilla, std::initializer_list<int32> Columnas, float Valor)
{
	if (Rejilla == nullptr)
	{
		return;
	}
	for (const int32 Columna : Columnas)
	{
		Rejilla->SetColumnFill(Columna, Valor);
	}
}
