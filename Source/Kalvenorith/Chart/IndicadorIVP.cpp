/*
 * Binds the shared volume index to rising volume: the true given to the base and to the static
 * helper selects it; registration runs during static initialisation.
 */
#include "Chart/IndicadorIVP.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("IVP (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorIVP, 3>(ETipoIndicador::IVP, Formato);
}

FIndicadorIVP::FIndicadorIVP() : FIndicadorIndiceVolumen(ETipoIndicador::IVP, Formato, true) {}

void FIndicadorIVP::VolumenPositivo(const TArray<FBarraGrafico>& Barras, float Inicial, TArray<FBarraGrafico>& Salida)
{
	IndiceVolumen(Barras, Inicial, true, Salida);
}
