#include "Chart/IndicadorSAR.h"

#include "Engine/Canvas.h"
#include "Engine/CanvasItem.h"
#include "Session/DatosGrafico.h"

namespace
{
	const TCHAR* const Formato = TEXT("SAR (%.0f)");
}

void FIndicadorSAR::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1)
{
	Indicador = ETipoIndicador::SAR;
	Lineas[0] = std::move(Linea0);
	Lineas[1] = std::move(Linea1);
	// Dots under the prices in green, over them in red, whatever the template says.
	Lineas[0].Color = 0xff00ff00;
	Lineas[1].Color = 0xffff0000;
	PonNombre(Formato, 1);
}

void FIndicadorSAR::Calcula(TArray<FBarraGrafico> Serie)
{
	Puntos = ParabolicoSAR(Serie, Lineas[0].Valor, Lineas[0].ValorSecundario);
	PonPosiciones(Puntos);
}

TArray<FBarraGrafico> FIndicadorSAR::ParabolicoSAR(const TArray<FBarraGrafico>& Serie, float Paso, float Maximo)
{
	TArray<FBarraGrafico> Salida;
	const int32 N = Serie.Num();
	if (N < 4)
	{
		return Salida;
	}
	const FBarraGrafico* S = Serie.GetData();
	bool bSube = true;
	float Sar = S[0].Minimo;
	float ExtremoAlto = S[0].Maximo;
	float ExtremoBajo = S[0].Minimo;
	float Factor = Paso;
	Salida.Reserve(N - 2);
	// Bar 1 only serves as a previous bar.
	for (int32 T = 2; T < N; ++T)
	{
		const FBarraGrafico& B = S[T];
		if (bSube)
		{
			const float Siguiente = Sar + Factor * (ExtremoAlto - Sar);
			if (B.Minimo < ExtremoBajo)
			{
				ExtremoBajo = B.Minimo;
			}
			if (B.Maximo > ExtremoAlto)
			{
				ExtremoAlto = B.Maximo;
				// The step is added while below the maximum, so it may end above it by less than one step.
				if (Factor < Maximo)
				{
					Factor += Paso;
				}
			}
			if (Siguiente >= B.Minimo)
			{
				Sar = ExtremoAlto;
				bSube = false;
				ExtremoAlto = B.Maximo;
				ExtremoBajo = B.Minimo;
				Factor = Paso;
			}
			else
			{
				Sar = Siguiente;
				if (Sar > S[T - 1].Minimo || Sar > S[T - 2].Minimo)
				{
					Sar = S[T - 1].Minimo < S[T - 2].Minimo ? S[T - 1].Minimo : S[T - 2].Minimo;
				}
			}
		}
		else
		{
			const float Siguiente = Sar - Factor * (Sar - ExtremoBajo);
			if (B.Maximo > ExtremoAlto)
			{
				ExtremoAlto = B.Maximo;
			}
			if (B.Minimo < ExtremoBajo)
			{
				ExtremoBajo = B.Minimo;
				if (Factor < Maximo)
				{
					Factor += Paso;
				}
			}
			if (Siguiente <= B.Maximo)
			{
				Sar = ExtremoBajo;
				bSube = true;
				ExtremoBajo = B.Minimo;
				ExtremoAlto = B.Maximo;
				Factor = Paso;
			}
			else
			{
				Sar = Siguiente;
				if (Sar < S[T - 1].Maximo || Sar < S[T - 2].Maximo)
				{
					Sar = S[T - 1].Maximo > S[T - 2].Maximo ? S[T - 1].Maximo : S[T - 2].Maximo;
				}
			}
		}
		FBarraGrafico& P = AnadePunto(Salida, Sar, B.Fecha);
		P.Maximo = bSube ? 0.0f : 1.0f;
	}
	return Salida;
}

void FIndicadorSAR::PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) {}

void FIndicadorSAR::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	EmpiezaDibujo(Ancho, Alto, Arriba, Tema, Izquierda);
	if (Puntos.IsEmpty())
	{
		return;
	}
	EscalaSegunGrafico(Maximo, Minimo);
	PonOrigen(Puntos);
	float W = Datos ? Datos->AnchoBarra : 0.0f;
	W = W == 0.0f ? 4.0f : (W < 1.5f ? 1.0f : W);
	const FLinearColor Baja(FColor(Lineas[1].Color));
	const FLinearColor Sube(FColor(Lineas[0].Color));
	TArray<FCanvasUVTri> Puntitos;
	for (FBarraGrafico& Punto : Puntos)
	{
		const float X = XPunto(Punto);
		const float Y = YValor(Punto.Cierre, false);
		if (!(X > 0.0f && X < Ancho - 2.0f && ArribaPanel < Y && Y < ArribaPanel + AltoPanel))
		{
			continue;
		}
		// Maximo marks the points of a falling trend.
		const FLinearColor& Color = Punto.Maximo != 0.0f ? Baja : Sube;
		AnadeTriangulo(Puntitos, FVector2D(X - W / 2, Y), FVector2D(X + W / 2, Y), FVector2D(X + W / 2, Y + 4.0f), Color);
		AnadeTriangulo(Puntitos, FVector2D(X - W / 2, Y), FVector2D(X + W / 2, Y + 4.0f), FVector2D(X - W / 2, Y + 4.0f), Color);
		MarcaPunto(Punto, X, Y);
	}
	PintaTriangulos(Canvas, Puntitos);
}
