#include "Chart/IndicadorTRIX.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("TRIX (%.0f,%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorTRIX, 2>(ETipoIndicador::TRIX, Formato);
}

void FIndicadorTRIX::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1)
{
	Indicador = ETipoIndicador::TRIX;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	PonNombre(Formato, 2);
}

void FIndicadorTRIX::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 2);
	const float Periodo = Lineas[0].Valor;
	const TArray<FBarraGrafico> Triple = MediaExponencial(MediaExponencial(MediaExponencial(Serie, Periodo), Periodo), Periodo);
	Puntos.Reset(Triple.Num());
	// Change in percent of the triple average from one bar to the next; a zero average gives a
	// non-finite value, stored as it comes.
	for (int32 I = 1; I < Triple.Num(); ++I)
	{
		const FBarraGrafico& E = Triple.GetData()[I];
		AnadePunto(Puntos, E.Cierre * 100.0f / Triple.GetData()[I - 1].Cierre - 100.0f, E.Fecha);
	}
	PonPosiciones(Puntos);
	Puntos2 = MediaExponencial(Puntos, Lineas[1].Valor);
	CopiaPosiciones(Puntos2, Puntos);
}

void FIndicadorTRIX::PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) {}

void FIndicadorTRIX::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
}

void FIndicadorTRIX::TextoValor(UCanvas* Canvas) {}
