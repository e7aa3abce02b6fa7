#include "Chart/IndicadorACD.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("ACD ");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorACD, 1>(ETipoIndicador::ACD, Formato);
}

void FIndicadorACD::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::ACD;
	Lineas[0] = std::move(Linea0);
	EscalaMaxima = 100.0f;
	EscalaMinima = 0.0f;
	NivelSuperior = 70.0f;
	NivelInferior = 30.0f;
	PonNombre(Formato, 0);
}

void FIndicadorACD::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 0);
	Puntos2.Reset();
	PonPosiciones(Puntos, AcumulacionDistribucion(Serie, Puntos, &Linea));
}

bool FIndicadorACD::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	PonPosiciones(Puntos, AcumulacionDistribucion(Serie, Puntos, &Linea, Desde));
	return true;
}

int32 FIndicadorACD::AcumulacionDistribucion(
    const TArray<FBarraGrafico>& Barras, TArray<FBarraGrafico>& Salida, TReanuda<float>* R, int32 Desde)
{
	const int32 N = Barras.Num();
	float Valor = 0.0f;
	int32 Inicio = 0;
	if (R && R->Sirve(Desde, N, Salida))
	{
		Inicio = R->Entrada;
		Valor = R->Estado;
		Salida.SetNum(R->Salidas);
	}
	else
	{
		Salida.Reset();
		FGraficoIndicador::Reserva(Salida, N);
	}
	if (R)
	{
		R->Entrada = INDEX_NONE;
	}
	const int32 Primera = Salida.Num();
	for (int32 I = Inicio; I < N; ++I)
	{
		if (R && I == N - 1)
		{
			R->Guarda(I, Salida.Num(), Valor);
		}
		const FBarraGrafico& B = Barras.GetData()[I];
		// Where the close lies in the bar's range, from -1 at the low to 1 at the high; a bar
		// without range moves the line neither way.
		const float Rango = B.Maximo - B.Minimo;
		const float Posicion = B.Maximo != B.Minimo ? ((B.Cierre - B.Minimo) - (B.Maximo - B.Cierre)) / Rango : 0.0f;
		// The line starts at the first bar's own flow.
		Valor += Posicion * static_cast<float>(B.Volumen);
		AnadePunto(Salida, Valor, B.Fecha);
	}
	return Primera;
}

void FIndicadorACD::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	PintaLineaEscalada(Canvas, Ancho, Alto, Arriba, Tema, Izquierda, Pasada);
}

void FIndicadorACD::TextoValor(UCanvas*) { EscribeValor(FString::Printf(TEXT("ACD  %.1f"), static_cast<double>(ValorActual()))); }
