// The sliding-window calculations against a direct scan of every window, on random series.
#include "Chart/IndicadorICHIMOKU.h"

#include "IndicadorTestSupport.h"

#include <cfloat>

using namespace Prueba;

namespace
{
	// One reference point, filled by the direct scans and read through member pointers in Compara.
	// Dia is the index of the bar the point is dated at; it also counts days from Origen because
	// Aleatoria spaces its bars one day apart.
	struct FPunto
	{
		float Valor;
		float Alto = 0.0f;
		float Bajo = 0.0f;
		int32 Dia;
	};

	// Weights 1 to p over the p closes before bar i + p.
	std::vector<FPunto> PonderadaDirecta(const TArray<FBarraGrafico>& S, int32 P)
	{
		std::vector<FPunto> Salida;
		const float W = static_cast<float>(P * (P + 1) / 2);
		// Needs a bar after the window to date the point, so n bars give n - P points and none
		// when n <= P. With P = 3 and closes 10, 20, 30, W is 6 and the point is (10 + 40 + 90) /
		// 6 = 23.33, dated at bar 3.
		for (int32 I = 0; I + P < S.Num(); ++I)
		{
			float T = 0.0f;
			for (int32 J = I; J < I + P; ++J)
			{
				T += static_cast<float>(J - I + 1) * S[J].Cierre;
			}
			Salida.push_back({T / W, 0, 0, I + P});
		}
		return Salida;
	}

	// Mean and sample deviation of the q closes before each bar.
	std::vector<FPunto> BandasDirectas(const TArray<FBarraGrafico>& S, int32 Q, float K1, float K2)
	{
		std::vector<FPunto> Salida;
		for (int32 T = Q; T < S.Num(); ++T)
		{
			float Suma = 0.0f;
			for (int32 J = T - Q; J < T; ++J)
			{
				Suma += S[J].Cierre;
			}
			const float Media = Suma / Q;
			float D = 0.0f;
			for (int32 J = T - Q; J < T; ++J)
			{
				const double X = S[J].Cierre - Media;
				D = static_cast<float>(D + X * X);
			}
			// The divisor is Q - 1, so Q must be at least 2; the test skips the bands for period
			// 1. Closes 10 and 12 give mean 11, D = 2 and Sigma = 1.414, so K1 = 2 puts the upper
			// band at 13.83.
			const float Sigma = std::sqrt(D / (Q - 1));
			Salida.push_back({Media, Media + K1 * Sigma, Media + K2 * Sigma, T});
		}
		return Salida;
	}

	// Highest high (from 0) and lowest low of the Ancho bars ending at bar t, for t from Desde on.
	void Extremos(const TArray<FBarraGrafico>& S, int32 T, int32 Ancho, float& Alto, float& Bajo)
	{
		Alto = 0.0f;
		Bajo = FLT_MAX;
		// The window includes bar T itself, and T must be at least Ancho - 1 or the index goes
		// below zero.
		for (int32 J = T - Ancho + 1; J <= T; ++J)
		{
			Alto = S[J].Maximo > Alto ? S[J].Maximo : Alto;
			Bajo = S[J].Minimo < Bajo ? S[J].Minimo : Bajo;
		}
	}

	// Midpoint of the Q bars ending at bar T. Starting at T = Q makes the first window bars 1 to
	// Q, so bar 0 enters none. A window whose high equals its low gives no point, which would
	// shorten the result.
	std::vector<FPunto> PuntoMedioDirecto(const TArray<FBarraGrafico>& S, int32 Q)
	{
		std::vector<FPunto> Salida;
		for (int32 T = Q; T < S.Num(); ++T)
		{
			float Alto, Bajo;
			Extremos(S, T, Q, Alto, Bajo);
			if (Alto != Bajo)
			{
				Salida.push_back({(Alto + Bajo) * 0.5f, 0, 0, T});
			}
		}
		return Salida;
	}

	// Here the window is B + 1 bars, T - B to T, so bar 0 does enter the first one: B = 2 starts
	// with bars 0, 1 and 2.
	std::vector<FPunto> MaxMinDirecto(const TArray<FBarraGrafico>& S, int32 B)
	{
		std::vector<FPunto> Salida;
		for (int32 T = B; T < S.Num(); ++T)
		{
			float Alto, Bajo;
			Extremos(S, T, B + 1, Alto, Bajo);
			Salida.push_back({Alto, Alto, Bajo, T});
		}
		return Salida;
	}

	// Raw %K (in Apertura of the smoothed points) and Williams %R.
	std::vector<FPunto> EstocasticoDirecto(const TArray<FBarraGrafico>& S, int32 P, bool bWilliams)
	{
		std::vector<FPunto> Salida;
		for (int32 T = P; T < S.Num(); ++T)
		{
			float Alto, Bajo;
			Extremos(S, T, P, Alto, Bajo);
			// Also keeps the division below from a zero range. With high 12, low 8 and close 11,
			// %K is 75 and %R is -25.
			if (Alto != Bajo)
			{
				const float V = bWilliams ? (Alto - S[T].Cierre) / (Alto - Bajo) * -100.0f : (S[T].Cierre - Bajo) / (Alto - Bajo) * 100.0f;
				Salida.push_back({V, 0, 0, T});
			}
		}
		return Salida;
	}

	// Aroon over the p bars before bar t, scanned oldest first; a tie keeps the older bar.
	std::vector<FPunto> AroonDirecto(const TArray<FBarraGrafico>& S, int32 P)
	{
		std::vector<FPunto> Salida;
		for (int32 T = P; T < S.Num(); ++T)
		{
			float Alto = 0.0f;
			int32 DistanciaAlto = 0;
			float Bajo = S[T - P].Minimo;
			int32 DistanciaBajo = P - 1;
			for (int32 J = T - P; J < T; ++J)
			{
				// Bar T is outside the window, so the distance runs from 0 for bar T - 1 to P - 1
				// for the oldest. With P = 5, a highest high at distance 1 gives (5 - 1) / 5 * 100
				// = 80, and a lowest low in the oldest bar gives 20.
				const int32 D = T - 1 - J;
				if (S[J].Maximo > Alto)
				{
					Alto = S[J].Maximo;
					DistanciaAlto = D;
				}
				if (S[J].Minimo < Bajo)
				{
					Bajo = S[J].Minimo;
					DistanciaBajo = D;
				}
			}
			Salida.push_back(
			    {static_cast<float>(P - DistanciaAlto) / P * 100.0f, 0, static_cast<float>(P - DistanciaBajo) / P * 100.0f, T});
		}
		return Salida;
	}

	// Compares one field of the indicator's points with one field of the reference, and the dates
	// too. The count is asserted first because the loop indexes both by the same number. A failed
	// ASSERT leaves only this function, so the test goes on to its next comparison.
	void Compara(
	    const TArray<FBarraGrafico>& Serie, const std::vector<FPunto>& Directos, float FBarraGrafico::*Campo, float FPunto::*Referencia)
	{
		ASSERT_EQ(Serie.Num(), static_cast<int32>(Directos.size()));
		for (int32 I = 0; I < Serie.Num(); ++I)
		{
			const FPunto& D = Directos[static_cast<SIZE_T>(I)];
			const float Esperado = D.*Referencia;
			// Relative tolerance with a floor: 0.02 for an expected 100, but 2e-4 for anything
			// within 1 of zero.
			ASSERT_NEAR(Serie[I].*Campo, Esperado, 2e-4f * std::fmax(1.0f, std::fabs(Esperado))) << "point " << I;
			ASSERT_EQ(Dia(Serie[I]), D.Dia) << "point " << I;
		}
	}

	const int32 Periodos[] = {1, 2, 3, 5, 14, 20, 52, 150};
}

TEST(IndicadorReferencia, SlidingWindowsMatchADirectScan)
{
	for (const uint32 Semilla : {1u, 2u})
	{
		const TArray<FBarraGrafico> S = Aleatoria(1200, Semilla);
		for (const int32 P : Periodos)
		{
			SCOPED_TRACE(testing::Message() << "seed " << Semilla << ", period " << P);
			// Declared before the indicators, which hold its address, so that it is destroyed
			// after them.
			FDatosGrafico Datos = DatosDiarios();
			const float PF = static_cast<float>(P);

			const TUniquePtr<FGraficoIndicador> Mmp = Crea(ETipoIndicador::MMP, {PF}, &Datos);
			Mmp->Calcula(S);
			Compara(Mmp->Puntos, PonderadaDirecta(S, P), &FBarraGrafico::Cierre, &FPunto::Valor);

			if (P >= 2)
			{
				// Unequal factors, +2 and -3, so that swapped or mirrored bands would not match.
				const TUniquePtr<FGraficoIndicador> Boll = Crea(ETipoIndicador::BOLL, {PF, 2, -3}, &Datos);
				Boll->Calcula(S);
				const std::vector<FPunto> Bandas = BandasDirectas(S, P, 2, -3);
				Compara(Boll->Puntos, Bandas, &FBarraGrafico::Cierre, &FPunto::Valor);
				Compara(Boll->Puntos, Bandas, &FBarraGrafico::Maximo, &FPunto::Alto);
				Compara(Boll->Puntos, Bandas, &FBarraGrafico::Minimo, &FPunto::Bajo);
			}

			const TUniquePtr<FGraficoIndicador> Ichimoku = Crea(ETipoIndicador::ICHIMOKU, {PF, PF, 1, 1, PF}, &Datos);
			Ichimoku->Calcula(S);
			// The cast to a reference throws if Crea returned an indicator of another class.
			Compara(dynamic_cast<const FIndicadorICHIMOKU&>(*Ichimoku).Puntos3, PuntoMedioDirecto(S, P), &FBarraGrafico::Cierre,
			    &FPunto::Valor);

			const TUniquePtr<FGraficoIndicador> MaxMin = Crea(ETipoIndicador::MaxMin, {PF}, &Datos);
			MaxMin->Calcula(S);
			const std::vector<FPunto> Extremos = MaxMinDirecto(S, P);
			Compara(MaxMin->Puntos, Extremos, &FBarraGrafico::Cierre, &FPunto::Alto);
			Compara(MaxMin->Puntos2, Extremos, &FBarraGrafico::Cierre, &FPunto::Bajo);

			const TUniquePtr<FGraficoIndicador> Sto = Crea(ETipoIndicador::STO, {PF, 3, 3}, &Datos);
			Sto->Calcula(S);
			// The two 3s have no part in the reference, which depends on the period alone.
			Compara(Sto->Puntos, EstocasticoDirecto(S, P, false), &FBarraGrafico::Apertura, &FPunto::Valor);

			const TUniquePtr<FGraficoIndicador> Williams = Crea(ETipoIndicador::WilliansR, {PF}, &Datos);
			Williams->Calcula(S);
			Compara(Williams->Puntos, EstocasticoDirecto(S, P, true), &FBarraGrafico::Cierre, &FPunto::Valor);

			const TUniquePtr<FGraficoIndicador> Aroon = Crea(ETipoIndicador::AROON, {PF}, &Datos);
			Aroon->Calcula(S);
			const std::vector<FPunto> Distancias = AroonDirecto(S, P);
			Compara(Aroon->Puntos, Distancias, &FBarraGrafico::Cierre, &FPunto::Valor);
			Compara(Aroon->Puntos2, Distancias, &FBarraGrafico::Cierre, &FPunto::Bajo);
		}
	}
}
