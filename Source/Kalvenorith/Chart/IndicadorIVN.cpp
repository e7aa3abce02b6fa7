#include "Chart/IndicadorIVN.h"

#include "Chart/TablaIndicadores.h"

#include <cmath>

namespace
{
	const TCHAR* const Formato = TEXT("IVN (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorIVN, 3>(ETipoIndicador::IVN, Formato);
}

void FIndicadorIVN::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2)
{
	Indicador = ETipoIndicador::IVN;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	PonNombre(Formato, 1);
}

void FIndicadorIVN::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	VolumenNegativo(Serie, Lineas[0].Valor, Puntos);
	PonPosiciones(Puntos);
	MediaExponencial(Puntos, Lineas[1].Valor, Puntos2);
	CopiaPosiciones(Puntos2, Puntos);
}

void FIndicadorIVN::VolumenNegativo(const TArray<FBarraGrafico>& Barras, float Inicial, TArray<FBarraGrafico>& Salida)
{
	IndiceVolumen(Barras, Inicial, false, Salida);
}

void FIndicadorIVN::PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) {}

void FIndicadorIVN::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	PintaIndiceVolumen(Canvas, Ancho, Alto, Arriba, Tema, Izquierda, Pasada);
}

void FIndicadorIVN::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("IVN (%.0f) %.2f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
