#include "Chart/IndicadorMMP.h"

#include "Chart/TablaIndicadores.h"

#include <cmath>

namespace
{
	const TCHAR* const Formato = TEXT("MMP (%.0f)");
	[[maybe_unused]] const bool bRegistrado = FTablaIndicadores::Registra<FIndicadorMMP, 1>(ETipoIndicador::MMP, Formato);
}

void FIndicadorMMP::PonParametros(FLineaIndicador Linea0)
{
	Indicador = ETipoIndicador::MMP;
	Lineas[0] = std::move(Linea0);
	PonNombre(Formato, 1);
}

void FIndicadorMMP::Calcula(const TArray<FBarraGrafico>& Serie)
{
	PonNombre(Formato, 1);
	PonPosiciones(Puntos, MediaPonderada(Serie, Lineas[0].Valor, Puntos, &Sumas));
}

bool FIndicadorMMP::CalculaDesde(const TArray<FBarraGrafico>& Serie, int32 Desde)
{
	PonPosiciones(Puntos, MediaPonderada(Serie, Lineas[0].Valor, Puntos, &Sumas, Desde));
	return true;
}

int32 FIndicadorMMP::MediaPonderada(
    const TArray<FBarraGrafico>& Serie, float Periodo, TArray<FBarraGrafico>& Salida, TReanuda<FSumas>* R, int32 Desde)
{
	const int32 P = PeriodoEntero(Periodo);
	const int32 N = Serie.Num();
	if (P == 0 || P >= N)
	{
		Salida.Reset();
		if (R)
		{
			R->Entrada = INDEX_NONE;
		}
		return 0;
	}
	const FBarraGrafico* S = Serie.GetData();
	const float Pesos = static_cast<float>(static_cast<double>(P) * (static_cast<double>(P) + 1.0) * 0.5);
	// The point at bar i + p weighs the p closes before it, like the simple average, one bar late.
	// The plain and the weighted sums slide from one window to the next; they are formed afresh every
	// p windows so that rounding cannot build up, and a window that holds a non-finite close (which
	// could not be taken back out of a sum) is summed on its own. Window i is counted from its
	// first bar, so the one a changed bar first enters is p before it.
	FSumas Estado;
	int32 Inicio = 0;
	if (R && Desde >= 0 && R->Sirve(Desde - P, N - P, Salida))
	{
		Inicio = R->Entrada;
		Estado = R->Estado;
		Salida.SetNum(R->Salidas);
	}
	else
	{
		Salida.Reset();
		FGraficoIndicador::Reserva(Salida, N - P);
		if (R)
		{
			R->Entrada = INDEX_NONE;
		}
	}
	const int32 Primera = Salida.Num();
	double& Suma = Estado.Suma;
	double& Ponderada = Estado.Ponderada;
	int32& NoFinitos = Estado.NoFinitos;
	for (int32 I = Inicio; I + P < N; ++I)
	{
		if (R && I + P == N - 1)
		{
			R->Guarda(I, Salida.Num(), Estado);
		}
		if (I % P == 0)
		{
			Suma = 0.0;
			Ponderada = 0.0;
			NoFinitos = 0;
			for (int32 J = 0; J < P; ++J)
			{
				const float C = S[I + J].Cierre;
				if (std::isfinite(C))
				{
					Suma += C;
					Ponderada += static_cast<double>(J + 1) * C;
				}
				else
				{
					++NoFinitos;
				}
			}
		}
		else
		{
			// Every weight drops by one, which takes the oldest close out, and the new close enters with weight p.
			Ponderada -= Suma;
			const float Sale = S[I - 1].Cierre;
			if (std::isfinite(Sale))
			{
				Suma -= Sale;
			}
			else
			{
				--NoFinitos;
			}
			const float Entra = S[I + P - 1].Cierre;
			if (std::isfinite(Entra))
			{
				Suma += Entra;
				Ponderada += static_cast<double>(P) * Entra;
			}
			else
			{
				++NoFinitos;
			}
		}
		float Valor;
		if (NoFinitos == 0)
		{
			Valor = static_cast<float>(Ponderada / Pesos);
		}
		else
		{
			float Total = 0.0f;
			for (int32 J = 0; J < P; ++J)
			{
				Total += static_cast<float>(J + 1) * S[I + J].Cierre;
			}
			Valor = Total / Pesos;
		}
		AnadePunto(Salida, Valor, S[I + P].Fecha).Apertura = S[I].Cierre;
	}
	return Primera;
}

void FIndicadorMMP::PintaLineas(UCanvas* Canvas, TArray<FBarraGrafico> Barras, float Ancho, float Alto, float Maximo, float Minimo,
    float Arriba, int32 Tema, float Izquierda, int32 Pasada)
{
	if (!EmpiezaSobreGrafico(Ancho, Alto, Maximo, Minimo, Arriba, Tema, Izquierda, Puntos))
	{
		return;
	}
	PintaSerieSobreGrafico(Canvas, Puntos, Lineas[0]);
}
