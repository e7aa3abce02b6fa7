#include "Chart/IndicadorMACD.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("MACD (%.0f,%.0f,%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorMACD, 4>(ETipoIndicador::MACD, Formato);
}

void FIndicadorMACD::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2, FLineaIndicador Linea3)
{
	Indicador = ETipoIndicador::MACD;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	// Stored with the configuration; the calculation does not use it.
	Lineas[3] = std::move(Linea3);
	PonNombre(Formato, 3);
}

void FIndicadorMACD::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 3);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorMACD::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorMACD::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	int32 Primera = MediaExponencial(Serie, Lineas[0].Valor, Puntos, &Corta, Desde, Ultimo(Serie));
	if (Primera > 0 && Larga.Entrada != Primera)
	{
		// The short average picked up with no long one to go on from: everything again.
		Primera = MediaExponencial(Serie, Lineas[0].Valor, Puntos, &Corta, INDEX_NONE, Ultimo(Serie));
	}
	// Both averages have one point per bar; the long one is taken in a plain float, with the steps
	// of MediaExponencial, and the line keeps the bar's close in Apertura. It is taken off the
	// short average in place, so it picks up exactly where the new points start.
	const float Alfa = 2.0f / (Lineas[1].Valor + 1.0f);
	float L = Primera > 0 ? Larga.Estado : 0.0f;
	const int32 Corte = CorteTras(Corta);
	Larga.Entrada = INDEX_NONE;
	for (int32 I = Primera; I < Puntos.Num(); ++I)
	{
		if (I == Corte)
		{
			Larga.Guarda(I, I, L);
		}
		const float Cierre = Serie.GetData()[I].Cierre;
		L = I == 0 ? Cierre : (1.0f - Alfa) * L + Alfa * Cierre;
		Puntos.GetData()[I].Cierre -= L;
	}
	PonPosiciones(Puntos, Primera);
	// The signal line holds the MACD value in Apertura.
	CopiaPosiciones(Puntos2, Puntos, MediaExponencial(Puntos, Lineas[2].Valor, Puntos2, &Senal, Primera, Corte));
}

void FIndicadorMACD::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) || !PintaEscalaCeroConMargen(Canvas, {&Puntos, &Puntos2}, 0.4f, Ancho, Pasada))
	{
		return;
	}
	PonOrigen(Puntos);
	PintaHistograma(Canvas, Puntos, &Puntos2, true);
	PintaCruce(Canvas, Lineas[1]);
	TextoValor(Canvas);
}

void FIndicadorMACD::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("MACD (%.0f,%.0f,%.0f) %.2f"), static_cast<double>(Lineas[0].Valor),
	    static_cast<double>(Lineas[1].Valor), static_cast<double>(Lineas[2].Valor), static_cast<double>(ValorActual())));
}
