#include "Chart/IndicadorSTO.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("STO (%.0f,%.0f,%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorSTO, 3>(ETipoIndicador::STO, Formato);
}

void FIndicadorSTO::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2)
{
	Indicador = ETipoIndicador::STO;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	EscalaMaxima = 100.0f;
	EscalaMinima = 0.0f;
	NivelSuperior = 80.0f;
	NivelInferior = 20.0f;
	PonNombre(Formato, 3);
}

void FIndicadorSTO::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 3);
	Estocastico(Serie, Lineas[0].Valor, Lineas[1].Valor, Puntos);
	PonPosiciones(Puntos);
	MediaExponencial(Puntos, Lineas[2].Valor, Puntos2);
	CopiaPosiciones(Puntos2, Puntos);
}

void FIndicadorSTO::Estocastico(const TArray<FBarraGrafico>& Barras, float Periodo, float Suavizado, TArray<FBarraGrafico>& Salida)
{
	ValorVentanas(
	    Barras, Periodo, [](float Alto, float Bajo, float Cierre) { return (Cierre - Bajo) / (Alto - Bajo) * 100.0f; }, Salida);
	// %K is smoothed with an exponential average, not a simple one: the chart's stochastic has
	// always been the smoother of the two. MediaExponencial's steps, in place: each point needs
	// only its own raw value, which it keeps in Apertura.
	const float Alfa = 2.0f / (Suavizado + 1.0f);
	float E = 0.0f;
	FBarraGrafico* P = Salida.GetData();
	for (int32 I = 0; I < Salida.Num(); ++I)
	{
		const float Crudo = P[I].Cierre;
		E = I == 0 ? Crudo : (1.0f - Alfa) * E + Alfa * Crudo;
		P[I].Cierre = E;
		P[I].Apertura = Crudo;
		P[I].IndiceBarra = I;
	}
}

void FIndicadorSTO::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) ||
	    !PintaEscalaZonasVisibles(Canvas, 10.0f, {{NivelSuperior, TEXT("80")}, {NivelInferior, TEXT("20")}, {50.0f, TEXT("50")}}, Pasada))
	{
		return;
	}
	PintaCruce(Canvas, Lineas[2]);
	TextoValor(Canvas);
}

void FIndicadorSTO::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("STO (%.0f,%.0f,%.0f) %.1f"), static_cast<double>(Lineas[0].Valor),
	    static_cast<double>(Lineas[1].Valor), static_cast<double>(Lineas[2].Valor), static_cast<double>(ValorActual())));
}
