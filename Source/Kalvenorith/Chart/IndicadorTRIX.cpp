#include "Chart/IndicadorTRIX.h"

namespace
{
	const TCHAR* const Formato = TEXT("TRIX (%.0f,%.0f)");
}

void FIndicadorTRIX::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1)
{
	Indicador = ETipoIndicador::TRIX;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	PonNombre(Formato, 2);
}

void FIndicadorTRIX::Calcula(TArray<FBarraGrafico> Serie)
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
	EmpiezaDibujo(Ancho, Alto, Arriba, Tema, Izquierda);
	if (Puntos.IsEmpty() || !MotorPanel())
	{
		return;
	}
	BuscaExtremos({&Puntos, &Puntos2});
	float Tope = 0.0f, Base = 0.0f;
	Margen(0.4f, Tope, Base);
	const FNivelPanel Niveles[3] = {{EscalaMaxima, FString::Printf(TEXT("%.2f"), static_cast<double>(EscalaMaxima))}, {EscalaMinima, FString::Printf(TEXT("%.2f"), static_cast<double>(EscalaMinima))}, {0.0f, TEXT("0")}};
	PintaEscalaPanel(Canvas, Tope, Base, DerechaPanel, Niveles, false, false, Pasada);
	if (Pasada == 1)
	{
		return;
	}
	const float A = Tema == 1 ? 0.1f : 0.3f;
	PonOrigen(Puntos);
	PintaRelleno(Canvas, Puntos, Puntos2, Lineas[0], Lineas[1], FLinearColor(0.0f, 1.0f, 0.0f, A), FLinearColor(1.0f, 0.0f, 0.0f, A));
	TextoValor(Canvas);
}

void FIndicadorTRIX::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("TRIX (%.0f,%.0f) %.2f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(Lineas[1].Valor), static_cast<double>(ValorActual())));
}
