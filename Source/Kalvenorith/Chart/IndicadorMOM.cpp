#include "Chart/IndicadorMOM.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("MOM (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorMOM, 1>(ETipoIndicador::MOM, Formato);
}

void FIndicadorMOM::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::MOM;
	Lineas[0] = std::move(Linea0);
	PonNombre(Formato, 1);
}

void FIndicadorMOM::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	const float Periodo = Lineas[0].Valor;
	const int32 N = Serie.Num();
	const FBarraGrafico* S = Serie.GetData();
	Puntos.Reset();
	for (int32 T = 0; T < N; ++T)
	{
		if (static_cast<float>(T) >= Periodo)
		{
			const int32 Origen = Truncado(static_cast<float>(T) - Periodo);
			if (Origen >= 0 && Origen < N)
			{
				AnadePunto(Puntos, S[T].Cierre - S[Origen].Cierre, S[T].Fecha);
			}
		}
	}
	PonPosiciones(Puntos);
	// The zero line, one point per value, all at position 0.
	Puntos2.Reset(Puntos.Num());
	for (const FBarraGrafico& P : Puntos)
	{
		AnadePunto(Puntos2, 0.0f, P.Fecha);
	}
}

void FIndicadorMOM::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) || !PintaEscalaCeroConMargen(Canvas, {&Puntos}, 0.8f, DerechaPanel, Pasada))
	{
		return;
	}
	PintaCruce(Canvas, Lineas[1]);
	TextoValor(Canvas);
}

void FIndicadorMOM::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("MOM (%.0f) %.2f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
