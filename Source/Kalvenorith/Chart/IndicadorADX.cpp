#include "Chart/IndicadorADX.h"

#include "Chart/TablaIndicadores.h"

#include <cmath>

namespace
{
	const TCHAR* const Formato = TEXT("ADX (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorADX, 3>(ETipoIndicador::ADX, Formato);

	// +DI or -DI in Wilder's smoothing: the seed at bar p is the plain sum of the movements and of
	// the true ranges of bars 1 ... p, and every later bar adds its own to the decayed sums.
	void Direccional(const TArray<FBarraGrafico>& Barras, float Periodo, bool bMas, TArray<FBarraGrafico>& Salida,
	    FGraficoIndicador::TReanuda<FIndicadorADX::FSumas>* R, int32 Desde, int32& Primera)
	{
		Primera = 0;
		const int32 P = FGraficoIndicador::PeriodoEntero(Periodo);
		const int32 N = Barras.Num();
		if (P == 0 || P >= N)
		{
			Salida.Reset();
			if (R)
			{
				R->Entrada = INDEX_NONE;
			}
			return;
		}
		const FBarraGrafico* S = Barras.GetData();
		const float Inverso = 1.0f / static_cast<float>(P);
		FIndicadorADX::FSumas Sumas;
		int32 Inicio = 1;
		if (R && R->Sirve(Desde, N, Salida))
		{
			Inicio = R->Entrada;
			Sumas = R->Estado;
			Salida.SetNum(R->Salidas);
		}
		else
		{
			Salida.Reset();
			FGraficoIndicador::Reserva(Salida, N - P);
		}
		if (R)
		{
			R->Entrada = INDEX_NONE;
		}
		Primera = Salida.Num();
		float& Movimiento = Sumas.Movimiento;
		float& Rango = Sumas.Rango;
		for (int32 T = Inicio; T < N; ++T)
		{
			if (R && T == N - 1)
			{
				R->Guarda(T, Salida.Num(), Sumas);
			}
			const float Verdadero = FGraficoIndicador::RangoVerdadero(S[T], S[T - 1].Cierre);
			const float Sube = S[T].Maximo - S[T - 1].Maximo;
			const float Baja = S[T - 1].Minimo - S[T].Minimo;
			// A movement counts only when it is positive and larger than the other one.
			float Direccional = 0.0f;
			if (bMas && Sube > Baja && Sube > 0.0f)
			{
				Direccional = Sube;
			}
			else if (!bMas && Baja > Sube && Baja > 0.0f)
			{
				Direccional = Baja;
			}
			if (T <= P)
			{
				Movimiento += Direccional;
				Rango += Verdadero;
				if (T < P)
				{
					continue;
				}
			}
			else
			{
				Movimiento = Movimiento - Movimiento * Inverso + Direccional;
				Rango = Rango - Rango * Inverso + Verdadero;
			}
			// A series without any range divides 0 by 0; the value is stored as it comes.
			FBarraGrafico& Resultado = Salida.AddDefaulted_GetRef();
			Resultado.Cierre = Movimiento / Rango * 100.0f;
			Resultado.Fecha = S[T].Fecha;
		}
	}
}

void FIndicadorADX::PonParametros(FLineaIndicador Linea0, FLineaIndicador Linea1, FLineaIndicador Linea2)
{
	Indicador = ETipoIndicador::ADX;
	// Of the first line only the period and the colour are taken.
	Lineas[0].Valor = Linea0.Valor;
	Lineas[0].Color = Linea0.Color;
	Lineas[1] = std::move(Linea1);
	Lineas[2] = std::move(Linea2);
	EscalaMaxima = 100.0f;
	EscalaMinima = 0.0f;
	NivelAlto = 60;
	NivelBajo = 40;
	PonNombre(Formato, 1);
}

void FIndicadorADX::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	Actualiza(Serie, INDEX_NONE);
}

bool FIndicadorADX::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	Actualiza(Serie, Desde);
	return true;
}

void FIndicadorADX::Actualiza(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	const float Periodo = Lineas[0].Valor;
	int32 Primera = DireccionalMas(Serie, Periodo, Puntos3, &SumasMas, Desde);
	if (DireccionalMenos(Serie, Periodo, Puntos4, &SumasMenos, Desde) != Primera)
	{
		// The two lines did not pick up together: both again.
		Primera = DireccionalMas(Serie, Periodo, Puntos3, &SumasMas);
		DireccionalMenos(Serie, Periodo, Puntos4, &SumasMenos);
	}
	PonPosiciones(Puntos3, Primera);
	CopiaPosiciones(Puntos4, Puntos3, Primera);
	const int32 P = PeriodoEntero(Periodo);
	if (P == 0)
	{
		Puntos.Reset();
		Indice.Entrada = INDEX_NONE;
		return;
	}
	const float PF = static_cast<float>(P);
	// The first ADX is the mean of the first p DX values and each later one is smoothed in; the
	// points keep the positions of the directional lines.
	FIndice Estado;
	int32 Inicio = 0;
	if (Primera > 0 && Indice.Sirve(Primera, Puntos3.Num(), Puntos))
	{
		Inicio = Indice.Entrada;
		Estado = Indice.Estado;
		Puntos.SetNum(Indice.Salidas);
	}
	else
	{
		Puntos.Reset();
	}
	Indice.Entrada = INDEX_NONE;
	const int32 Corte = CorteTras(SumasMas);
	float& Suma = Estado.Suma;
	float& Adx = Estado.Adx;
	for (int32 I = Inicio; I < Puntos3.Num() && I < Puntos4.Num(); ++I)
	{
		if (I == Corte)
		{
			Indice.Guarda(I, Puntos.Num(), Estado);
		}
		const FBarraGrafico& Mas = Puntos3.GetData()[I];
		const float Menos = Puntos4.GetData()[I].Cierre;
		const float Dx = std::fabs(Mas.Cierre - Menos) / (Mas.Cierre + Menos) * 100.0f;
		if (I < P)
		{
			Suma += Dx;
			if (I < P - 1)
			{
				continue;
			}
			Adx = Suma / PF;
		}
		else
		{
			Adx = ((PF - 1.0f) * Adx + Dx) / PF;
		}
		FBarraGrafico& Resultado = AnadePunto(Puntos, Adx, Mas.Fecha);
		Resultado.PosicionX = Mas.PosicionX;
	}
}

int32 FIndicadorADX::DireccionalMas(
    const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida, TReanuda<FSumas>* R, int32 Desde)
{
	int32 Primera = 0;
	Direccional(Barras, Periodo, true, Salida, R, Desde, Primera);
	return Primera;
}

int32 FIndicadorADX::DireccionalMenos(
    const TArray<FBarraGrafico>& Barras, float Periodo, TArray<FBarraGrafico>& Salida, TReanuda<FSumas>* R, int32 Desde)
{
	int32 Primera = 0;
	Direccional(Barras, Periodo, false, Salida, R, Desde, Primera);
	return Primera;
}

void FIndicadorADX::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	EmpiezaDibujo(Ancho, Alto, Arriba, Tema, Izquierda);
	if (Puntos.IsEmpty() || !MotorPanel())
	{
		return;
	}
	BuscaExtremos({&Puntos, &Puntos3, &Puntos4});
	EscalaMaxima += 10.0f;
	EscalaMinima = 0.0f;
	const float Tope = EscalaMaxima;
	const float Base = 0.0f;
	const FNivelPanel Niveles[3] = {{60.0f, TEXT("60")}, {40.0f, TEXT("40")}, {25.0f, TEXT("25")}};
	PintaEscalaPanel(Canvas, Tope, Base, DerechaPanel, Niveles, false, false, Pasada);
	if (Pasada == 1)
	{
		return;
	}
	const float A = Tema == 1 ? 0.1f : 0.3f;
	PonOrigen(Puntos3);
	PintaRelleno(Canvas, Puntos3, Puntos4, Lineas[1], Lineas[2], ConAlfa(Lineas[1].Color, A), ConAlfa(Lineas[2].Color, A));
	PonOrigen(Puntos);
	PintaSerie(Canvas, Puntos, Lineas[0], true);
	TextoValor(Canvas);
}

void FIndicadorADX::TextoValor(UCanvas*)
{
	EscribeValor(FString::Printf(TEXT("ADX (%.0f) %.1f"), static_cast<double>(Lineas[0].Valor), static_cast<double>(ValorActual())));
}
