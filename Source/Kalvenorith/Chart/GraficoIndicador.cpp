#include "Chart/GraficoIndicador.h"

#include "Chart/PosicionesSerie.h"
#include "Session/DatosGrafico.h"

#include <cmath>
#include <limits>
#include <vector>

void FGraficoIndicador::Calcula(const TArray<FBarraGrafico>& Serie) {}

int32 FGraficoIndicador::PintaEtiqueta(UCanvas* Canvas, int32 X, int32 Y) { return 0; }

void FGraficoIndicador::PintaPanel(TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo, float Base) {}

void FGraficoIndicador::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
}

void FGraficoIndicador::TextoValor(UCanvas* Canvas) {}

void FGraficoIndicador::PintaLinea(UCanvas* Canvas, FVector2D Desde, FVector2D Hasta, FLinearColor Color, int32 Grosor, int32 Estilo) {}

float FGraficoIndicador::PosicionSiguiente(
    float PosicionAnterior, const FDateTime& FechaAnterior, const FDateTime& Fecha, int32 PuntosPrevios) const
{
	if (PuntosPrevios == 0)
	{
		return 0.0f;
	}
	if (Datos == nullptr)
	{
		return PosicionAnterior;
	}
	if (Datos->Historico != 0)
	{
		return PosicionAnterior + static_cast<float>(Datos->DiasHabiles(FechaAnterior, Fecha));
	}
	return PosicionAnterior + Datos->SegundosHabiles(Fecha, FechaAnterior, Datos->AperturaSesion, Datos->CierreSesion);
}

void FGraficoIndicador::PonPosiciones(TArray<FBarraGrafico>& Serie) const
{
	if (Posiciones != nullptr && Posiciones->Vale(Datos))
	{
		Posiciones->PonPosiciones(Serie);
		return;
	}
	// The market is classified once for the whole series.
	FPosicionesSerie Propias;
	Propias.Resuelve(Datos);
	Propias.PonPosiciones(Serie);
}

void FGraficoIndicador::CopiaPosiciones(TArray<FBarraGrafico>& Serie, const TArray<FBarraGrafico>& Modelo)
{
	const int32 N = Serie.Num() < Modelo.Num() ? Serie.Num() : Modelo.Num();
	for (int32 I = 0; I < N; ++I)
	{
		Serie.GetData()[I].PosicionX = Modelo.GetData()[I].PosicionX;
	}
}

FBarraGrafico& FGraficoIndicador::AnadePunto(TArray<FBarraGrafico>& Serie, float Valor, const FDateTime& Fecha)
{
	FBarraGrafico& P = Serie.AddDefaulted_GetRef();
	P.Cierre = Valor;
	P.Fecha = Fecha;
	return P;
}

void FGraficoIndicador::MediaSimple(const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida)
{
	Salida.Reset();
	// A negative period would take values back out of the sum from beyond the series.
	if (!(Periodo > 0.0f))
	{
		return;
	}
	const FBarraGrafico* S = Serie.GetData();
	const int32 N = Serie.Num();
	Salida.Reserve(N);
	float Suma = 0.0f;
	for (int32 I = 0; I < N; ++I)
	{
		// The point at bar i averages the bars before it: the chart draws it one bar late, as the
		// users have always seen it.
		if (static_cast<float>(I) >= Periodo)
		{
			FBarraGrafico& P = AnadePunto(Salida, Suma / Periodo, S[I].Fecha);
			P.IndiceBarra = I;
			Suma -= S[Truncado(static_cast<float>(I) - Periodo)].Cierre;
		}
		Suma += S[I].Cierre;
	}
}

void FGraficoIndicador::MediaExponencial(const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida)
{
	Salida.Reset();
	Salida.Reserve(Serie.Num());
	const float Alfa = 2.0f / (Periodo + 1.0f);
	float E = 0.0f;
	for (int32 I = 0; I < Serie.Num(); ++I)
	{
		const FBarraGrafico& B = Serie.GetData()[I];
		E = I == 0 ? B.Cierre : (1.0f - Alfa) * E + Alfa * B.Cierre;
		FBarraGrafico& P = AnadePunto(Salida, E, B.Fecha);
		P.Apertura = B.Cierre;
		P.IndiceBarra = I;
	}
}

void FGraficoIndicador::PrecioTipico(const TArray<FBarraGrafico>& Barras, TArray<FBarraGrafico>& Salida)
{
	Salida.Reset();
	Salida.Reserve(Barras.Num());
	for (const FBarraGrafico& B : Barras)
	{
		AnadePunto(Salida, (B.Minimo + B.Maximo + B.Cierre) * 0.33333334f, B.Fecha);
	}
}

float FGraficoIndicador::RangoVerdadero(const FBarraGrafico& Barra, float CierreAnterior)
{
	const float Rango = Barra.Maximo - Barra.Minimo;
	const float Arriba = std::fabs(Barra.Maximo - CierreAnterior);
	const float Abajo = std::fabs(Barra.Minimo - CierreAnterior);
	float Mayor = Rango;
	if (Arriba > Mayor)
	{
		Mayor = Arriba;
	}
	if (Abajo > Mayor)
	{
		Mayor = Abajo;
	}
	return Mayor;
}

void FGraficoIndicador::IndicesExtremos(
    const TArray<FBarraGrafico>& Serie, int32 Ancho, TArray<int32>& IndiceMaximo, TArray<int32>& IndiceMinimo)
{
	const int32 N = Serie.Num();
	IndiceMaximo.SetNum(N);
	IndiceMinimo.SetNum(N);
	if (N == 0)
	{
		return;
	}
	if (Ancho < 1)
	{
		Ancho = 1;
	}
	// The highs and lows are read once into arrays of their own: the queues below come back to them
	// out of order, and the bars are large.
	std::vector<float> Altos(static_cast<SIZE_T>(N));
	std::vector<float> Bajos(static_cast<SIZE_T>(N));
	for (int32 T = 0; T < N; ++T)
	{
		Altos[static_cast<SIZE_T>(T)] = Serie.GetData()[T].Maximo;
		Bajos[static_cast<SIZE_T>(T)] = Serie.GetData()[T].Minimo;
	}
	// Two monotonic queues of indices: the front of each is the extreme of the window, and a later
	// element only pushes out those it beats strictly, so the older one stays in front on a tie.
	std::vector<int32> ColaMax(static_cast<SIZE_T>(N));
	std::vector<int32> ColaMin(static_cast<SIZE_T>(N));
	int32* Maximos = IndiceMaximo.GetData();
	int32* Minimos = IndiceMinimo.GetData();
	int32 InicioMax = 0, FinMax = 0, InicioMin = 0, FinMin = 0;
	for (int32 T = 0; T < N; ++T)
	{
		const float Alto = Altos[static_cast<SIZE_T>(T)];
		if (!std::isnan(Alto))
		{
			while (FinMax > InicioMax && Altos[static_cast<SIZE_T>(ColaMax[static_cast<SIZE_T>(FinMax - 1)])] < Alto)
			{
				--FinMax;
			}
			ColaMax[static_cast<SIZE_T>(FinMax++)] = T;
		}
		const float Bajo = Bajos[static_cast<SIZE_T>(T)];
		if (!std::isnan(Bajo))
		{
			while (FinMin > InicioMin && Bajos[static_cast<SIZE_T>(ColaMin[static_cast<SIZE_T>(FinMin - 1)])] > Bajo)
			{
				--FinMin;
			}
			ColaMin[static_cast<SIZE_T>(FinMin++)] = T;
		}
		const int32 Primero = T - Ancho + 1;
		while (FinMax > InicioMax && ColaMax[static_cast<SIZE_T>(InicioMax)] < Primero)
		{
			++InicioMax;
		}
		while (FinMin > InicioMin && ColaMin[static_cast<SIZE_T>(InicioMin)] < Primero)
		{
			++InicioMin;
		}
		Maximos[T] = FinMax > InicioMax ? ColaMax[static_cast<SIZE_T>(InicioMax)] : INDEX_NONE;
		Minimos[T] = FinMin > InicioMin ? ColaMin[static_cast<SIZE_T>(InicioMin)] : INDEX_NONE;
	}
}

void FGraficoIndicador::ValorVentanas(const TArray<FBarraGrafico>& Serie, float Periodo,
    float (*Valor)(float Alto, float Bajo, float Cierre), TArray<FBarraGrafico>& Salida, bool bEnExtremos)
{
	Salida.Reset();
	const int32 P = PeriodoEntero(Periodo);
	const int32 N = Serie.Num();
	if (P == 0 || P >= N)
	{
		return;
	}
	TArray<int32> IndiceMaximo;
	TArray<int32> IndiceMinimo;
	IndicesExtremos(Serie, P, IndiceMaximo, IndiceMinimo);
	const FBarraGrafico* S = Serie.GetData();
	Salida.Reserve(N - P);
	for (int32 T = P; T < N; ++T)
	{
		float Alto = 0.0f;
		if (IndiceMaximo[T] >= 0 && S[IndiceMaximo[T]].Maximo > Alto)
		{
			Alto = S[IndiceMaximo[T]].Maximo;
		}
		if (IndiceMinimo[T] < 0)
		{
			continue;
		}
		const float Bajo = S[IndiceMinimo[T]].Minimo;
		if (Alto != Bajo)
		{
			const float V = Valor(Alto, Bajo, S[T].Cierre);
			FBarraGrafico& Punto = AnadePunto(Salida, V, S[T].Fecha);
			if (bEnExtremos)
			{
				Punto.Maximo = V;
				Punto.Minimo = V;
			}
		}
	}
}

void FGraficoIndicador::IndiceVolumen(const TArray<FBarraGrafico>& Barras, float Inicial, bool bSube, TArray<FBarraGrafico>& Salida)
{
	Salida.Reset();
	const int32 N = Barras.Num();
	if (N == 0)
	{
		return;
	}
	const FBarraGrafico* S = Barras.GetData();
	float Valor = static_cast<float>(Truncado(Inicial));
	Salida.Reserve(N);
	AnadePunto(Salida, Valor, S[0].Fecha);
	for (int32 T = 1; T < N; ++T)
	{
		if (bSube ? S[T].Volumen > S[T - 1].Volumen : S[T].Volumen < S[T - 1].Volumen)
		{
			Valor = Valor * ((S[T].Cierre - S[T - 1].Cierre) / S[T - 1].Cierre + 1.0f);
		}
		AnadePunto(Salida, Valor, S[T].Fecha);
	}
}

int32 FGraficoIndicador::Truncado(float Valor)
{
	if (std::isnan(Valor))
	{
		return 0;
	}
	if (Valor >= 2147483648.0f)
	{
		return std::numeric_limits<int32>::max();
	}
	if (Valor < -2147483648.0f)
	{
		return std::numeric_limits<int32>::min();
	}
	return static_cast<int32>(Valor);
}

int32 FGraficoIndicador::PeriodoEntero(float Valor)
{
	const int32 Periodo = Truncado(Valor);
	return Periodo >= 1 ? Periodo : 0;
}

void FGraficoIndicador::PonNombre(const TCHAR* Formato, int32 NumValores)
{
	const double V0 = Lineas[0].Valor;
	const double V1 = Lineas[1].Valor;
	const double V2 = Lineas[2].Valor;
	switch (NumValores)
	{
	case 0: Nombre = Formato; break;
	case 1: Nombre = FString::Printf(Formato, V0); break;
	case 2: Nombre = FString::Printf(Formato, V0, V1); break;
	default: Nombre = FString::Printf(Formato, V0, V1, V2); break;
	}
}
