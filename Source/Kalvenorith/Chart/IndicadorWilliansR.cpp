/*
 * Computes Williams %R, which places the close within the high and low of its window, and paints
 * it in a pane scaled from -100 to 0. Both calculations go through PorcentajeR, which leaves the
 * windows to ValorVentanas and supplies only the formula. Ventanas keeps their state from one call
 * to the next.
 */
#include "Chart/IndicadorWilliansR.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("WilliansR (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorWilliansR, 1>(ETipoIndicador::WilliansR, Formato);
}

void FIndicadorWilliansR::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::WilliansR;
	Lineas[0] = std::move(Linea0);
	EscalaMaxima = 0.0f;
	EscalaMinima = -100.0f;
	NivelSuperior = -20.0f;
	NivelInferior = -80.0f;
	PonNombre(Formato, 1);
}

void FIndicadorWilliansR::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Puntos2.Reset();
	PonPosiciones(Puntos, PorcentajeR(Serie, Lineas[0].Valor, Puntos, &Ventanas));
}

bool FIndicadorWilliansR::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	PonPosiciones(Puntos, PorcentajeR(Serie, Lineas[0].Valor, Puntos, &Ventanas, Desde));
	return true;
}

int32 FIndicadorWilliansR::PorcentajeR(
    const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida, TReanuda<FExtremos>* R, int32 Desde)
{
	// The factor of -100 puts a close at the high on 0 and one at the low on -100. With a high of
	// 110, a low of 100 and a close of 108 the value is 2 / 10 * -100 = -20, right on the upper
	// level.
	return ValorVentanas(
	    Barras, Periodo, [](float Alto, float Bajo, float Cierre) { return (Alto - Cierre) / (Alto - Bajo) * -100.0f; }, Salida, true, R,
	    Desde, Ultimo(Barras));
}

void FIndicadorWilliansR::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda))
	{
		return;
	}
	if (!PintaEscalaZonas(Canvas, 0.0f, {{NivelSuperior, TEXT("-20")}, {NivelInferior, TEXT("-80")}, {-50.0f, TEXT("-50")}}, Pasada))
	{
		// Without a scale neither the line nor the value text is written.
		return;
	}
	PonOrigen(Puntos);
	PintaSerie(Canvas, Puntos, Lineas[0], true);
	TextoValor(Canvas);
}

void FIndicadorWilliansR::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("WilliansR (%.0f) %.1f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
