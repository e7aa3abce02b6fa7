/*
 * Binds the shared volume index to falling volume: the false given to the base and to the static
 * helper selects it; registration runs during static initialisation.
 */
#include "Chart/IndicadorIVN.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("IVN (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorIVN, 3>(ETipoIndicador::IVN, Formato);
}

FIndicadorIVN::FIndicadorIVN() : FIndicadorIndiceVolumen(ETipoIndicador::IVN, Formato, false) {}

void FIndicadorIVN::VolumenNegativo(const TArray<FBarraGrafico>& Barras, float Inicial, TArray<FBarraGrafico>& Salida)
{
	IndiceVolumen(Barras, Inicial, false, Salida);
}
