// Live ticks recompute only the indicator points they reach: after every tick, each kind's outputs
// equal, byte for byte, those of a whole calculation on the same bars.
#include "Chart/IndicadorADX.h"
#include "Chart/IndicadorElderRay.h"
#include "Chart/IndicadorICHIMOKU.h"
#include "Chart/PosicionesSerie.h"
#include "Chart/TablaIndicadores.h"
#include "GraficoTestSupport.h"

#include <cstring>
#include <vector>

using namespace PruebaGrafico;

namespace
{
	struct FAjuste
	{
		int32 Tipo;
		std::vector<float> Valores;
	};

	// Every kind with the indicator dialog's usual periods.
	const std::vector<FAjuste> Ajustes = {
	    {ETipoIndicador::SMA, {20}},
	    {ETipoIndicador::EMA, {50}},
	    {ETipoIndicador::BOLL, {20, 2, -2}},
	    {ETipoIndicador::RSI, {14}},
	    {ETipoIndicador::MOM, {10}},
	    {ETipoIndicador::STO, {14, 3, 5}},
	    {ETipoIndicador::MACD, {12, 26, 9, 20}},
	    {ETipoIndicador::MMP, {20}},
	    {ETipoIndicador::WilliansR, {14}},
	    {ETipoIndicador::TRIX, {15, 9}},
	    {ETipoIndicador::CCI, {20}},
	    {ETipoIndicador::AROON, {14}},
	    {ETipoIndicador::ACD, {}},
	    {ETipoIndicador::SAR, {0.02f}},
	    {ETipoIndicador::ATR, {14}},
	    {ETipoIndicador::AO, {}},
	    {ETipoIndicador::ICHIMOKU, {26, 9, 26, 26, 52}},
	    {ETipoIndicador::ADX, {14}},
	    {ETipoIndicador::ElderRay, {13, 13}},
	    {ETipoIndicador::MaxMin, {52}},
	    {ETipoIndicador::MFI, {14}},
	    {ETipoIndicador::IVN, {1000, 20}},
	    {ETipoIndicador::IVP, {1000, 20}},
	};

	FGraficoIndicador Plantilla(const FAjuste& A)
	{
		FGraficoIndicador P;
		P.Indicador = A.Tipo;
		for (SIZE_T L = 0; L < A.Valores.size(); ++L)
		{
			P.Lineas[L].Valor = A.Valores[L];
		}
		P.Lineas[0].ValorSecundario = 0.2f;
		return P;
	}

	// Every series an indicator leaves, the kept copy of its input included.
	std::vector<TArray<FBarraGrafico>*> Salidas(FGraficoIndicador& I)
	{
		std::vector<TArray<FBarraGrafico>*> Todas = {&I.Puntos, &I.Puntos2, &I.Barras};
		if (FIndicadorICHIMOKU* X = dynamic_cast<FIndicadorICHIMOKU*>(&I))
		{
			Todas.insert(Todas.end(), {&X->Puntos3, &X->Puntos4, &X->Puntos5, &X->Puntos6, &X->Puntos7});
		}
		if (FIndicadorADX* X = dynamic_cast<FIndicadorADX*>(&I))
		{
			Todas.insert(Todas.end(), {&X->Puntos3, &X->Puntos4});
		}
		if (FIndicadorElderRay* X = dynamic_cast<FIndicadorElderRay*>(&I))
		{
			Todas.insert(Todas.end(), {&X->Puntos3, &X->Puntos4});
		}
		return Todas;
	}

	// A point's bytes, its text apart: the fields before Etiqueta and those after it lie in two
	// runs without gaps (checked by TEST IndicadorTick.LosPuntosSeComparanPorSusBytes).
	SIZE_T Desplazamiento(const FBarraGrafico& B, const void* Campo)
	{
		return static_cast<SIZE_T>(static_cast<const char*>(Campo) - reinterpret_cast<const char*>(&B));
	}

	bool MismosBytes(const FBarraGrafico& A, const FBarraGrafico& B)
	{
		const SIZE_T Texto = Desplazamiento(A, &A.Etiqueta);
		const SIZE_T Resto = Desplazamiento(A, &A.Dato10);
		const SIZE_T Fin = Desplazamiento(A, &A.PosicionX) + sizeof(float);
		const char* PA = reinterpret_cast<const char*>(&A);
		const char* PB = reinterpret_cast<const char*>(&B);
		return std::memcmp(PA, PB, Texto) == 0 && std::memcmp(PA + Resto, PB + Resto, Fin - Resto) == 0 && A.Etiqueta == B.Etiqueta;
	}

	// A whole calculation of the kind on the engine's bars, as Recalcula(0) makes it with the bars'
	// steps measured on them.
	void Entero(FGraficoIndicador& I, const FGraficoMotor& M, const FPosicionesSerie& Tabla)
	{
		I.Datos = M.Datos;
		I.Posiciones = &Tabla;
		I.Calcula(M.Barras);
		I.Posiciones = nullptr;
	}

	// Empty when equal, otherwise where the two first differ.
	std::string Diferencia(FGraficoIndicador& Vivo, FGraficoIndicador& Todo)
	{
		const std::vector<TArray<FBarraGrafico>*> A = Salidas(Vivo);
		const std::vector<TArray<FBarraGrafico>*> B = Salidas(Todo);
		for (SIZE_T S = 0; S < A.size(); ++S)
		{
			if (A[S]->Num() != B[S]->Num())
			{
				return "series " + std::to_string(S) + ": " + std::to_string(A[S]->Num()) + " points, " + std::to_string(B[S]->Num()) +
				       " when whole";
			}
			for (int32 P = 0; P < A[S]->Num(); ++P)
			{
				const FBarraGrafico& X = (*A[S])[P];
				const FBarraGrafico& Y = (*B[S])[P];
				if (!MismosBytes(X, Y))
				{
					return "series " + std::to_string(S) + " point " + std::to_string(P) + " of " + std::to_string(A[S]->Num()) + ": " +
					       std::to_string(X.Cierre) + " at " + Texto(X.Fecha) + " pos " + std::to_string(X.PosicionX) + ", whole " +
					       std::to_string(Y.Cierre) + " at " + Texto(Y.Fecha) + " pos " + std::to_string(Y.PosicionX);
				}
			}
		}
		return {};
	}

	// A mark in the first point of every series of more than one: a calculation that kept its first
	// points keeps it.
	constexpr int32 Marca = 4242;
	void PonMarcas(FGraficoIndicador& I)
	{
		for (TArray<FBarraGrafico>* S : Salidas(I))
		{
			if (S->Num() > 1)
			{
				(*S)[0].PixelX = Marca;
			}
		}
	}
	// Whether every series marked kept its mark (Marcadas, their counts before); the marks are taken away.
	bool QuitaMarcas(FGraficoIndicador& I, const std::vector<int32>& Antes)
	{
		bool bTodas = true;
		const std::vector<TArray<FBarraGrafico>*> V = Salidas(I);
		for (SIZE_T Q = 0; Q < V.size(); ++Q)
		{
			TArray<FBarraGrafico>* S = V[Q];
			if (Antes[Q] > 1 && !S->IsEmpty())
			{
				bTodas = bTodas && (*S)[0].PixelX == Marca;
				if ((*S)[0].PixelX == Marca)
				{
					(*S)[0].PixelX = -1;
				}
			}
		}
		return bTodas;
	}

	// A seeded walk of prices and volumes.
	struct FPaseo
	{
		uint32 Estado;
		float Precio = 20.0f;
		int64 Volumen = 500000;

		explicit FPaseo(uint32 Semilla) : Estado(Semilla) {}

		float Azar()
		{
			Estado = Estado * 1664525u + 1013904223u;
			return static_cast<float>(Estado >> 8) / 16777216.0f;
		}
		// Cents, so that equal highs and lows occur.
		float Paso()
		{
			Precio = std::max(2.0f, std::round((Precio + (Azar() - 0.5f) * 0.3f) * 100.0f) / 100.0f);
			Volumen += 10 + static_cast<int64>(Azar() * 900.0f);
			return Precio;
		}
	};

	// A price with a decimal comma.
	FString Cifra(float Valor) { return FGraficoMotor::CambiaSeparadores(FString::Printf(TEXT("%.2f"), static_cast<double>(Valor)), 0); }

	// The next trading minute of the record's market after T: within its session, or at the open
	// of its next trading day.
	FDateTime Siguiente(const FDatosGrafico& D, FDateTime T, FTimespan Paso)
	{
		T += Paso;
		const FTimespan Abre = D.AperturaSesion.GetTimeOfDay();
		const FTimespan Cierra = D.CierreMercado.GetTimeOfDay();
		while (D.EsFestivo(T.GetDate()) || T.GetTimeOfDay() < Abre || !(T.GetTimeOfDay() < Cierra))
		{
			T = T.GetTimeOfDay() < Abre && !D.EsFestivo(T.GetDate()) ? T.GetDate() + Abre : T.GetDate() + FTimespan::FromDays(1) + Abre;
		}
		return T;
	}

	struct FEscenario
	{
		const TCHAR* Plaza;
		bool bHistorico;
		const char* Nombre;
	};

	// One market and view: a page read by the engine, every kind on its bars, then 500 live ticks.
	void Recorre(const FEscenario& E)
	{
		SCOPED_TRACE(E.Nombre);
		FMotorPrueba M(E.Plaza);
		FDatosGrafico& D = M.D;
		M.Motor.AjustoDividendos = 0;
		FPaseo Paseo(E.bHistorico ? 5 : 9);
		const FTimespan Cinco = FTimespan::FromMinutes(5);
		FDateTime Hora;
		// Enough bars for the longest window, Senkou B's 52, and little more: the whole
		// calculations it is compared with run after every tick.
		constexpr int32 Registros = 70;
		if (E.bHistorico)
		{
			// 70 trading days from November 2011: the United States volumes come in tens from 22 February 2012.
			FString Pagina = TEXT("{OK[");
			FDateTime Dia = Fecha(2011, 11, 25);
			for (int32 I = 0; I < Registros; ++I)
			{
				do
				{
					Dia += FTimespan::FromDays(1);
				} while (D.EsFestivo(Dia));
				const float Apertura = Paseo.Precio;
				const float Cierre = Paseo.Paso();
				Pagina += FString::Printf(TEXT("%s[%s[%s[%lld[%s[%s["), *Cifra(Cierre), *Cifra(std::max(Apertura, Cierre) + 0.1f),
				    *Cifra(std::min(Apertura, Cierre) - 0.1f), static_cast<long long>(100 + I * 37 % 500), *Cifra(Apertura),
				    *Dia.ToString(TEXT("%d/%m/%Y")));
			}
			D.FechaHora = Dia + FTimespan::FromHours(16);
			M.Motor.ParseaHistorico(Pagina + TEXT("}"));
			VistaHistorica(D, D.Diarias[0].Fecha, 3);
			Hora = D.FechaHora;
		}
		else
		{
			// Five-minute trades up to an hour before the close: the ticks go on into the next session.
			D.Intervalo = 5;
			D.IntervaloFijo = true;
			D.PonHorarioSesion();
			FString Pagina = TEXT("{");
			Hora = Siguiente(
			    D, Fecha(2024, 6, 10) + D.CierreMercado.GetTimeOfDay() - FTimespan::FromMinutes(60 + 5 * Registros), FTimespan(0));
			for (int32 I = 0; I < Registros; ++I)
			{
				Hora = Siguiente(D, Hora, Cinco);
				const float Apertura = Paseo.Precio;
				const float Cierre = Paseo.Paso();
				// The page's own clock, an hour behind on the markets that write it so.
				const FDateTime Pag = Hora - FTimespan::FromSeconds(static_cast<double>(
				                                 MarketCalendar::PageClockLagSeconds(FCalendarioMercado::Mercado(FString(E.Plaza)))));
				Pagina += FString::Printf(TEXT("%s[%s[%s[%s[%lld[%s["), *Cifra(Cierre), *Cifra(Apertura),
				    *Cifra(std::max(Apertura, Cierre) + 0.05f), *Cifra(std::min(Apertura, Cierre) - 0.05f),
				    static_cast<long long>(100 + I * 37 % 500), *Pag.ToString(TEXT("%d/%m/%Y %H:%M:%S")));
			}
			D.FechaHora = Hora;
			M.Motor.ParseaIntradia(Pagina + TEXT("}"), 1);
			D.FechaInicio = D.Intradia[0].Fecha;
			D.Intervalo = 5;
			D.PonHorarioSesion();
		}
		D.Ultimo = Paseo.Precio;
		D.Volumen = Paseo.Volumen;
		for (const FAjuste& A : Ajustes)
		{
			ASSERT_NE(M.Motor.CreaIndicador(Plantilla(A)), nullptr);
		}
		M.Motor.Recalcula(0);
		ASSERT_GT(M.Motor.Barras.Num(), 60);
		const FDateTime UltimaDePagina = M.Motor.Barras.Last().Fecha;
		int32 Incrementales = 0;
		int32 Anadidas = 0;
		// The whole calculations, by indicators made afresh every 50 ticks.
		std::vector<TUniquePtr<FGraficoIndicador>> Enteros(Ajustes.size());

		for (int32 K = 0; K < 500; ++K)
		{
			bool bEntera = false;
			if (K == 250)
			{
				// A period change: weekly bars, or ten-minute ones.
				if (E.bHistorico)
				{
					D.Periodo = 2;
				}
				else
				{
					D.Intervalo = 10;
					D.PonHorarioSesion();
				}
				M.Motor.Recalcula(0);
				bEntera = true;
			}
			std::vector<std::vector<int32>> Antes;
			for (FGraficoIndicador* I : M.Motor.Indicadores)
			{
				PonMarcas(*I);
				Antes.emplace_back();
				for (const TArray<FBarraGrafico>* S : Salidas(*I))
				{
					Antes.back().push_back(S->Num());
				}
			}
			const int32 NumAntes = M.Motor.Barras.Num();
			Hora = E.bHistorico ? Hora + FTimespan::FromSeconds(17) : Siguiente(D, Hora, FTimespan::FromSeconds(17));
			const float Precio = Paseo.Paso();
			M.Motor.ActualizaTick(Precio, Paseo.Volumen, Hora, Precio + 0.5f, Precio - 0.5f, Precio + 0.01f, 10, Precio - 0.01f, 10);
			if (E.bHistorico && K % 60 == 30)
			{
				// A new session's bar on the daily chart, as a tick that opens one would mark it.
				FBarraGrafico Nueva = M.Motor.Barras.Last();
				Nueva.Fecha = M.Motor.DiaHabilSiguiente(Nueva.Fecha + FTimespan::FromDays(1));
				Nueva.Apertura = Nueva.Cierre;
				Nueva.Volumen = 50;
				M.Motor.Barras.Add(Nueva);
				M.Motor.CambiaBarra(M.Motor.Barras.Num() - 1);
			}
			Anadidas += M.Motor.Barras.Num() > NumAntes ? 1 : 0;
			FPosicionesSerie Tabla;
			Tabla.Mide(M.Motor.Barras, M.Motor.Datos);
			for (int32 T = 0; T < static_cast<int32>(Ajustes.size()); ++T)
			{
				FGraficoIndicador& Vivo = *M.Motor.Indicadores[T];
				M.Motor.CalculaIndicador(&Vivo);
				const bool bMarcas = QuitaMarcas(Vivo, Antes[static_cast<SIZE_T>(T)]);
				// A tick within the last bar keeps every point before it; one that adds a bar may
				// move every point a span projects ahead.
				if (!bEntera && M.Motor.Barras.Num() == NumAntes)
				{
					Incrementales += bMarcas ? 1 : 0;
					EXPECT_TRUE(bMarcas) << "kind " << Ajustes[T].Tipo << " at tick " << K << " calculated all of its points";
				}
				TUniquePtr<FGraficoIndicador>& Todo = Enteros[static_cast<SIZE_T>(T)];
				if (K % 50 == 0)
				{
					Todo.reset(CreaIndicadorDeTipo(Plantilla(Ajustes[T])));
				}
				Entero(*Todo, M.Motor, Tabla);
				const std::string Distinto = Diferencia(Vivo, *Todo);
				if (!Distinto.empty())
				{
					ADD_FAILURE() << "kind " << Ajustes[T].Tipo << " at tick " << K << ", " << Texto(Hora) << ": " << Distinto;
					return;
				}
			}
		}
		// The ticks opened bars, intraday in a session after the page's.
		EXPECT_GT(Anadidas, 5);
		if (!E.bHistorico)
		{
			EXPECT_GT(M.Motor.Barras.Last().Fecha.GetDate(), UltimaDePagina.GetDate());
		}
		EXPECT_GT(Incrementales, 300 * static_cast<int32>(Ajustes.size()));
	}
}

TEST(IndicadorTick, LosPuntosSeComparanPorSusBytes)
{
	// Two runs without gaps: the sizes of the fields add up to the runs' lengths.
	const FBarraGrafico B;
	const SIZE_T Antes = 12 * sizeof(float) + sizeof(int64) + sizeof(FDateTime) + sizeof(double) + 2 * sizeof(float) + sizeof(int32) +
	                     8 * sizeof(float) + sizeof(float) + 8 * sizeof(float);
	EXPECT_EQ(Desplazamiento(B, &B.Etiqueta), Antes);
	EXPECT_EQ(Desplazamiento(B, &B.PosicionX) + sizeof(float) - Desplazamiento(B, &B.Dato10), 6 * sizeof(float) + sizeof(int32));
	FBarraGrafico C;
	EXPECT_TRUE(MismosBytes(B, C));
	C.PosicionX = 1.0f;
	EXPECT_FALSE(MismosBytes(B, C));
}

// Each market's page and view, then 500 ticks: new bars, another session and a change of period.
TEST(IndicadorTick, MadridDiario) { Recorre({TEXT("55"), true, "Madrid, daily"}); }
TEST(IndicadorTick, MadridIntradia) { Recorre({TEXT("55"), false, "Madrid, intraday"}); }
TEST(IndicadorTick, NuevaYorkDiarioConVolumenEnDecenas) { Recorre({TEXT("65"), true, "New York, daily (volumes in tens)"}); }
TEST(IndicadorTick, NuevaYorkIntradia) { Recorre({TEXT("65"), false, "New York, intraday"}); }
TEST(IndicadorTick, CriptoDiario) { Recorre({TEXT("3801"), true, "crypto, daily"}); }
TEST(IndicadorTick, CriptoIntradia) { Recorre({TEXT("3801"), false, "crypto, intraday"}); }
