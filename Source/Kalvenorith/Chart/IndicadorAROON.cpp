#include "Chart/IndicadorAROON.h"

#include "Chart/TablaIndicadores.h"

#include <algorithm>

namespace
{
	const TCHAR* const Formato = TEXT("AROON (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorAROON, 3>(ETipoIndicador::AROON, Formato);
}

void FIndicadorAROON::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2)
{
	Indicador = ETipoIndicador::AROON;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	EscalaMaxima = 100.0f;
	EscalaMinima = 0.0f;
	NivelSuperior = 70.0f;
	NivelInferior = 30.0f;
	PonNombre(Formato, 1);
}

void FIndicadorAROON::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorAROON::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorAROON::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	// One scan of the windows' extremes serves both lines.
	const int32 P = PeriodoEntero(Lineas[0].Valor);
	int32 Primera = 0;
	if (P != 0 && P < Serie.Num())
	{
		Primera = IndicesExtremos(Serie, P, IndiceMaximo, IndiceMinimo, &Ventanas, Desde, Ultimo(Serie));
	}
	else
	{
		IndiceMaximo.Reset();
		IndiceMinimo.Reset();
		Ventanas.Entrada = INDEX_NONE;
	}
	// A point reads the extremes of the bar before it.
	AroonDeExtremos(Serie, P, IndiceMaximo, IndiceMinimo, true, Puntos, Primera);
	AroonDeExtremos(Serie, P, IndiceMaximo, IndiceMinimo, false, Puntos2, Primera);
	const int32 PrimerPunto = std::max(Primera - P, 0);
	PonPosiciones(Puntos, PrimerPunto);
	CopiaPosiciones(Puntos2, Puntos, PrimerPunto);
}

void FIndicadorAROON::Aroon(const TArray<FBarraGrafico>& Barras, float Periodo, bool bArriba, TArray<FBarraGrafico>& Salida)
{
	Salida.Reset();
	const int32 P = PeriodoEntero(Periodo);
	const int32 N = Barras.Num();
	if (P == 0 || P >= N)
	{
		return;
	}
	TArray<int32> IndiceMaximo;
	TArray<int32> IndiceMinimo;
	IndicesExtremos(Barras, P, IndiceMaximo, IndiceMinimo);
	AroonDeExtremos(Barras, P, IndiceMaximo, IndiceMinimo, bArriba, Salida);
}

void FIndicadorAROON::AroonDeExtremos(const TArray<FBarraGrafico>& Barras, int32 P, const TArray<int32>& IndiceMaximo,
    const TArray<int32>& IndiceMinimo, bool bArriba, TArray<FBarraGrafico>& Salida, int32 Desde)
{
	const int32 N = Barras.Num();
	if (P == 0 || P >= N)
	{
		Salida.Reset();
		return;
	}
	// Point i belongs to bar p + i.
	const int32 Inicio = std::clamp(Desde, P, P + Salida.Num());
	Salida.SetNum(Inicio - P);
	FGraficoIndicador::Reserva(Salida, N - P);
	const FBarraGrafico* S = Barras.GetData();
	const float PF = static_cast<float>(P);
	// The window of bar t is the p bars before it; the distance counts bars back from t - 1, and a
	// tie keeps the older bar.
	for (int32 T = Inicio; T < N; ++T)
	{
		int32 Distancia = 0;
		if (bArriba)
		{
			// The high starts from 0.
			const int32 Alto = IndiceMaximo[T - 1];
			if (Alto >= 0 && S[Alto].Maximo > 0.0f)
			{
				Distancia = T - 1 - Alto;
			}
		}
		else
		{
			// The lowest low is measured as the highest high is, so that the oldest bar of the window
			// gives 100 / p on both lines.
			const int32 Bajo = IndiceMinimo[T - 1];
			Distancia = Bajo >= 0 ? T - 1 - Bajo : P - 1;
		}
		AnadePunto(Salida, (PF - static_cast<float>(Distancia)) / PF * 100.0f, S[T].Fecha);
	}
}

void FIndicadorAROON::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda))
	{
		return;
	}
	if (!PintaEscalaZonas(Canvas, 10.0f, {{NivelSuperior, TEXT("70")}, {NivelInferior, TEXT("30")}, {50.0f, TEXT("50")}}, Pasada))
	{
		return;
	}
	PonOrigen(Puntos);
	PintaSerie(Canvas, Puntos, Lineas[0], true);
	PonOrigen(Puntos2);
	PintaSerie(Canvas, Puntos2, Lineas[1], true);
	TextoValor(Canvas);
}

void FIndicadorAROON::TextoValor(UCanvas*) { EscribeValor(FString::Printf(TEXT("AROON (%.0f)"), static_cast<double>(Lineas[0].Valor))); }
