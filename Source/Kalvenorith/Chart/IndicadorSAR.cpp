#include "Chart/IndicadorSAR.h"

#include "Chart/TablaIndicadores.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Session/DatosGrafico.h"

#include <cmath>
#include <limits>

namespace
{
	const TCHAR* const Formato = TEXT("SAR (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorSAR, 2>(ETipoIndicador::SAR, Formato);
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

void FIndicadorSAR::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonPosiciones(Puntos, ParabolicoSAR(Serie, Lineas[0].Valor, Lineas[0].ValorSecundario, Puntos, &Tendencia));
}

bool FIndicadorSAR::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	PonPosiciones(Puntos, ParabolicoSAR(Serie, Lineas[0].Valor, Lineas[0].ValorSecundario, Puntos, &Tendencia, Desde));
	return true;
}

int32 FIndicadorSAR::ParabolicoSAR(
    const TArray<FBarraGrafico>& Serie, float Paso, float Maximo, TArray<FBarraGrafico>& Salida, TReanuda<FTendencia>* R, int32 Desde)
{
	const int32 N = Serie.Num();
	if (N < 4)
	{
		Salida.Reset();
		if (R)
		{
			R->Entrada = INDEX_NONE;
		}
		return 0;
	}
	const FBarraGrafico* S = Serie.GetData();
	FTendencia Estado;
	// Bar 1 only serves as a previous bar.
	int32 Inicio = 2;
	if (R && R->Sirve(Desde, N, Salida))
	{
		Inicio = R->Entrada;
		Estado = R->Estado;
		Salida.SetNum(R->Salidas);
	}
	else
	{
		Salida.Reset();
		FGraficoIndicador::Reserva(Salida, N - 2);
		Estado.Sar = S[0].Minimo;
		Estado.ExtremoAlto = S[0].Maximo;
		Estado.ExtremoBajo = S[0].Minimo;
		Estado.Factor = Paso;
	}
	if (R)
	{
		R->Entrada = INDEX_NONE;
	}
	const int32 Primera = Salida.Num();
	bool& bSube = Estado.bSube;
	float& Sar = Estado.Sar;
	float& ExtremoAlto = Estado.ExtremoAlto;
	float& ExtremoBajo = Estado.ExtremoBajo;
	float& Factor = Estado.Factor;
	int32& Pasos = Estado.Pasos;
	// The steps are counted, not compared as a float sum: 0.02 added ten times stays below 0.2, and
	// an eleventh step would pass a maximum that is a whole multiple of the step.
	const int32 Tope = PasosHastaMaximo(Paso, Maximo);
	for (int32 T = Inicio; T < N; ++T)
	{
		if (R && T == N - 1)
		{
			R->Guarda(T, Salida.Num(), Estado);
		}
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
				if (Pasos < Tope)
				{
					Factor += Paso;
					++Pasos;
				}
			}
			if (Siguiente >= B.Minimo)
			{
				Sar = ExtremoAlto;
				bSube = false;
				ExtremoAlto = B.Maximo;
				ExtremoBajo = B.Minimo;
				Factor = Paso;
				Pasos = 0;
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
				if (Pasos < Tope)
				{
					Factor += Paso;
					++Pasos;
				}
			}
			if (Siguiente <= B.Maximo)
			{
				Sar = ExtremoBajo;
				bSube = true;
				ExtremoBajo = B.Minimo;
				ExtremoAlto = B.Maximo;
				Factor = Paso;
				Pasos = 0;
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
	return Primera;
}

int32 FIndicadorSAR::PasosHastaMaximo(float Paso, float Maximo)
{
	if (!(Paso > 0.0f))
	{
		return 0;
	}
	// Maximo / Paso within a ten-thousandth of a whole number counts as that number: the two are
	// decimals typed by the user, which floats hold only approximately.
	const double Cociente = static_cast<double>(Maximo) / static_cast<double>(Paso) - 1.0 - 1e-4;
	if (!(Cociente > 0.0))
	{
		return 0;
	}
	return Cociente >= 2147483647.0 ? std::numeric_limits<int32>::max() : static_cast<int32>(std::ceil(Cociente));
}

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
