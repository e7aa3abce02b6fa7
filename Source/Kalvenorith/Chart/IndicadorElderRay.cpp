#include "Chart/IndicadorElderRay.h"

#include "Chart/TablaIndicadores.h"

namespace
{
	const TCHAR* const Formato = TEXT("ElderRay (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorElderRay, 3>(ETipoIndicador::ElderRay, Formato);
}

void FIndicadorElderRay::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2)
{
	Indicador = ETipoIndicador::ElderRay;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	PonNombre(Formato, 1);
}

void FIndicadorElderRay::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	const FBarraGrafico* S = Serie.GetData();
	// Bull power: the high above the average.
	MediaExponencial(Serie, Lineas[0].Valor, Puntos3);
	PonPosiciones(Puntos3);
	Puntos.Reset(Puntos3.Num());
	for (int32 I = 0; I < Puntos3.Num(); ++I)
	{
		const FBarraGrafico& E = Puntos3.GetData()[I];
		AnadePunto(Puntos, S[I].Maximo - E.Cierre, E.Fecha).PosicionX = E.PosicionX;
	}
	// Bear power: the low against the second average, which stays in Puntos3.
	MediaExponencial(Serie, Lineas[1].Valor, Puntos3);
	CopiaPosiciones(Puntos3, Puntos);
	Puntos2.Reset(Puntos3.Num());
	for (int32 I = 0; I < Puntos3.Num(); ++I)
	{
		const FBarraGrafico& E = Puntos3.GetData()[I];
		AnadePunto(Puntos2, S[I].Minimo - E.Cierre, E.Fecha).PosicionX = E.PosicionX;
	}
}

void FIndicadorElderRay::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaPanel(Ancho, Alto, Arriba, Tema, Izquierda) ||
	    !PintaEscalaCeroConMargen(Canvas, {&Puntos, &Puntos2}, 0.4f, DerechaPanel, Pasada))
	{
		return;
	}
	const FLinearColor Banda = ConAlfa(Lineas[0].RellenarColor, 0.1f);
	PonOrigen(Puntos);
	PintaRelleno(Canvas, Puntos, Puntos2, Lineas[0], Lineas[1], Banda, Banda);
	TextoValor(Canvas);
}

void FIndicadorElderRay::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("ElderRay (%.0f) %.2f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
