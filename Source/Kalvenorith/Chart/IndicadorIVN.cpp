#include "Chart/IndicadorIVN.h"

namespace
{
	const TCHAR* const Formato = TEXT("IVN (%.0f)");
}

void FIndicadorIVN::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2)
{
	Indicador = ETipoIndicador::IVN;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	PonNombre(Formato, 1);
}

void FIndicadorIVN::Calcula(TArray<FBarraGrafico> Serie)
{
	PonNombre(Formato, 1);
	Puntos = VolumenNegativo(Serie, Lineas[0].Valor);
	PonPosiciones(Puntos);
	Puntos2 = MediaExponencial(Puntos, Lineas[1].Valor);
	CopiaPosiciones(Puntos2, Puntos);
}

TArray<FBarraGrafico> FIndicadorIVN::VolumenNegativo(const TArray<FBarraGrafico>& Barras, float Inicial)
{
	TArray<FBarraGrafico> Salida;
	const int32 N = Barras.Num();
	if (N == 0)
	{
		return Salida;
	}
	const FBarraGrafico* S = Barras.GetData();
	// The index starts at a whole value and follows the closes only on bars whose volume falls.
	float Valor = static_cast<float>(Truncado(Inicial));
	Salida.Reserve(N);
	AnadePunto(Salida, Valor, S[0].Fecha);
	for (int32 T = 1; T < N; ++T)
	{
		if (S[T].Volumen < S[T - 1].Volumen)
		{
			Valor = Valor * ((S[T].Cierre - S[T - 1].Cierre) / S[T - 1].Cierre + 1.0f);
		}
		AnadePunto(Salida, Valor, S[T].Fecha);
	}
	return Salida;
}

void FIndicadorIVN::PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) {}

void FIndicadorIVN::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
}

void FIndicadorIVN::TextoValor(UCanvas* Canvas) {}
