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
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorSTO::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorSTO::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	const int32 Primera = Estocastico(Serie, Lineas[0].Valor, Lineas[1].Valor, Puntos, &Estado, Desde);
	PonPosiciones(Puntos, Primera);
	CopiaPosiciones(Puntos2, Puntos, MediaExponencial(Puntos, Lineas[2].Valor, Puntos2, &Senal, Primera, CorteTras(Estado.Ventanas)));
}

int32 FIndicadorSTO::Estocastico(
    const TArray<FBarraGrafico>& Barras, float Periodo, float Suavizado, TArray<FBarraGrafico>& Salida, FEstado* Estado, int32 Desde)
{
	const auto Crudos = [&](int32 DesdeBarra)
	{
		return ValorVentanas(
		    Barras, Periodo, [](float Alto, float Bajo, float Cierre) { return (Cierre - Bajo) / (Alto - Bajo) * 100.0f; }, Salida, false,
		    Estado ? &Estado->Ventanas : nullptr, DesdeBarra, Ultimo(Barras));
	};
	int32 Primera = Crudos(Desde);
	TReanuda<float>* R = Estado ? &Estado->Suavizado : nullptr;
	if (Primera > 0 && !(R && R->Entrada == Primera))
	{
		// Raw points picked up with no smoothing to go on from: everything again.
		Primera = Crudos(INDEX_NONE);
	}
	// %K is smoothed with an exponential average, not a simple one: the chart's stochastic has
	// always been the smoother of the two. MediaExponencial's steps, in place: each point needs
	// only its own raw value, which it keeps in Apertura. Points smoothed already are never
	// smoothed again, so the smoothing picks up exactly where the new points start.
	const float Alfa = 2.0f / (Suavizado + 1.0f);
	float E = 0.0f;
	int32 Inicio = 0;
	if (Primera > 0)
	{
		Inicio = Primera;
		E = R->Estado;
	}
	const int32 Corte = Estado ? CorteTras(Estado->Ventanas) : INDEX_NONE;
	if (R)
	{
		R->Entrada = INDEX_NONE;
	}
	FBarraGrafico* P = Salida.GetData();
	for (int32 I = Inicio; I < Salida.Num(); ++I)
	{
		if (R && I == Corte)
		{
			R->Guarda(I, I, E);
		}
		const float Crudo = P[I].Cierre;
		E = I == 0 ? Crudo : (1.0f - Alfa) * E + Alfa * Crudo;
		P[I].Cierre = E;
		P[I].Apertura = Crudo;
		P[I].IndiceBarra = I;
	}
	if (R && Corte == Salida.Num())
	{
		R->Guarda(Corte, Corte, E);
	}
	return Primera;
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
