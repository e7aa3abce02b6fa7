#include "Chart/CalendarioMercado.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
	// The holiday lists are data of the markets, not a rule: they carry days no rule gives and
	// end in 2026, after which only weekends are closed. Dates as yyyymmdd.
	constexpr int32 TablaEuropea[] = {
	    20110422,
	    20110425, //
	    20120406,
	    20120409,
	    20120501,
	    20121225,
	    20121226, //
	    20130101,
	    20130329,
	    20130401,
	    20130501,
	    20131225,
	    20131226, //
	    20140101,
	    20140418,
	    20140421,
	    20140501,
	    20141225,
	    20141226, //
	    20150101,
	    20150403,
	    20150406,
	    20150501,
	    20151225, //
	    20160101,
	    20160325,
	    20160328,
	    20161226, //
	    20170414,
	    20170417,
	    20170501,
	    20171225,
	    20171226, //
	    20180101,
	    20180330,
	    20180402,
	    20180501,
	    20181225,
	    20181226, //
	    20190101,
	    20190419,
	    20190422,
	    20190501,
	    20191225,
	    20191226, //
	    20200101,
	    20200410,
	    20200413,
	    20200501,
	    20201225, //
	    20210101,
	    20210402,
	    20210405,
	    20211224,
	    20211231, //
	    20220415,
	    20220418,
	    20221226, //
	    20230407,
	    20230410,
	    20230501,
	    20231225,
	    20231226, //
	    20240101,
	    20240329,
	    20240401,
	    20240501,
	    20241225,
	    20241226, //
	    20250101,
	    20250418,
	    20250421,
	    20250501,
	    20251225,
	    20251226, //
	    20260101,
	    20260403,
	    20260406,
	    20260501,
	    20261225,
	};

	constexpr int32 TablaEEUU[] = {
	    20110117,
	    20110221,
	    20110401,
	    20110422,
	    20110530,
	    20110704,
	    20110905,
	    20111124, //
	    20120102,
	    20120116,
	    20120220,
	    20120406,
	    20120528,
	    20120704,
	    20120903,
	    20121122,
	    20121225, //
	    20130101,
	    20130121,
	    20130218,
	    20130329,
	    20130527,
	    20130704,
	    20130902,
	    20131128,
	    20131225, //
	    20140101,
	    20140120,
	    20140217,
	    20140418,
	    20140526,
	    20140704,
	    20140901,
	    20141127,
	    20141225, //
	    20150101,
	    20150119,
	    20150216,
	    20150403,
	    20150525,
	    20150703,
	    20150907,
	    20151126,
	    20151225, //
	    20160101,
	    20160119,
	    20160216,
	    20160525,
	    20160704,
	    20160905,
	    20161124,
	    20161226, //
	    20170102,
	    20170116,
	    20170220,
	    20170414,
	    20170529,
	    20170704,
	    20170904,
	    20171123,
	    20171225, //
	    20180101,
	    20180115,
	    20180219,
	    20180330,
	    20180528,
	    20180704,
	    20180903,
	    20181122, //
	    20190101,
	    20190121,
	    20190218,
	    20190419,
	    20190527,
	    20190704,
	    20190902,
	    20191225, //
	    20200101,
	    20200121,
	    20200217,
	    20200410,
	    20200525,
	    20200902,
	    20201225,
	    20201228, //
	    20210101,
	    20210118,
	    20210215,
	    20210402,
	    20210902,
	    20211228, //
	    20220118,
	    20220215,
	    20220415,
	    20220704,
	    20220902,
	    20221228, //
	    20230102,
	    20230116,
	    20230220,
	    20230407,
	    20230529,
	    20230704,
	    20230904,
	    20231123,
	    20231225,
	    20231226, //
	    20240102,
	    20240116,
	    20240220,
	    20240529,
	    20240704,
	    20240904,
	    20241225,
	    20241226, //
	    20250101,
	    20250120,
	    20250217,
	    20250418,
	    20250526,
	    20250619,
	    20250704,
	    20250901,
	    20251127,
	    20251224,
	    20251225,
	    20260101,
	    20260119,
	    20260216,
	    20260525,
	    20260619,
	    20260907,
	    20261012,
	    20261111,
	    20261126,
	    20261225,
	};

	constexpr int32 AdicionesAlemanas[] = {
	    20161003,
	    20170605,
	    20171003,
	    20181003,
	    20181231,
	    20191003,
	    20191231,
	    20201231,
	    20221003,
	    20231003,
	    20241003,
	    20241231,
	    20251003,
	    20251231,
	};

	// Closed on every market that has holidays at all.
	constexpr int32 DiaCerradoComun = 20111226;

	int64 DivisionEntera(int64 A, int64 B)
	{
		const int64 Q = A / B;
		return (A % B != 0 && (A < 0) != (B < 0)) ? Q - 1 : Q;
	}

	int64 DiaDeClave(int32 Clave) { return FCalendarioMercado::NumeroDia(FDateTime(Clave / 10000, Clave / 100 % 100, Clave % 100)); }

	// Weekday holidays of one calendar, as sorted day numbers (weekend dates of the lists are
	// closed anyway and would be counted twice).
	struct FFestivos
	{
		std::vector<int64> Dias;

		template <size_t N>
		void Anade(const int32 (&Tabla)[N])
		{
			for (const int32 Clave : Tabla)
			{
				Anade(Clave);
			}
		}
		void Anade(int32 Clave)
		{
			const int64 Dia = DiaDeClave(Clave);
			if (Dia % 7 < 5)
			{
				Dias.push_back(Dia);
			}
		}
		void Ordena()
		{
			std::sort(Dias.begin(), Dias.end());
			Dias.erase(std::unique(Dias.begin(), Dias.end()), Dias.end());
		}
	};

	const std::vector<int64>& Festivos(FCalendarioMercado::ECalendario Calendario)
	{
		using ECalendario = FCalendarioMercado::ECalendario;
		static const FFestivos Tablas[5] = {
		    []
		    {
			    FFestivos F;
			    F.Anade(TablaEuropea);
			    F.Anade(DiaCerradoComun);
			    F.Ordena();
			    return F;
		    }(),
		    []
		    {
			    FFestivos F;
			    F.Anade(TablaEuropea);
			    F.Anade(AdicionesAlemanas);
			    F.Anade(DiaCerradoComun);
			    F.Ordena();
			    return F;
		    }(),
		    []
		    {
			    FFestivos F;
			    F.Anade(TablaEEUU);
			    F.Anade(DiaCerradoComun);
			    F.Ordena();
			    return F;
		    }(),
		    []
		    {
			    FFestivos F;
			    F.Anade(DiaCerradoComun);
			    return F;
		    }(),
		    FFestivos{},
		};
		static_assert(static_cast<int32>(ECalendario::Continuo) == 4);
		return Tablas[static_cast<int32>(Calendario)].Dias;
	}

	bool Es(const FString& Plaza, const TCHAR* Codigo) { return Plaza.Equals(Codigo, ESearchCase::IgnoreCase); }
}

FCalendarioMercado::ECalendario FCalendarioMercado::De(const FString& Plaza)
{
	if (Es(Plaza, TEXT("2")) || Es(Plaza, TEXT("3801")))
	{
		return ECalendario::Continuo;
	}
	if (Es(Plaza, TEXT("65")) || Es(Plaza, TEXT("67")) || Es(Plaza, TEXT("145")) || Es(Plaza, TEXT("152")))
	{
		return ECalendario::EEUU;
	}
	if (Es(Plaza, TEXT("244")) || Es(Plaza, TEXT("0")))
	{
		return ECalendario::FinesDeSemana;
	}
	return Es(Plaza, TEXT("22")) ? ECalendario::Aleman : ECalendario::Europeo;
}

bool FCalendarioMercado::CuentaDiasNaturales(const FString& Plaza) { return Es(Plaza, TEXT("22")) || Es(Plaza, TEXT("3801")); }

int64 FCalendarioMercado::NumeroDia(const FDateTime& Fecha) { return DivisionEntera(Fecha.GetTicks(), ETimespan::TicksPerDay); }

FDateTime FCalendarioMercado::FechaDeDia(int64 Dia) { return FDateTime(Dia * ETimespan::TicksPerDay); }

bool FCalendarioMercado::EsFestivo(int64 Dia, ECalendario Calendario)
{
	if (Calendario == ECalendario::Continuo)
	{
		return false;
	}
	const int64 DiaSemana = Dia - DivisionEntera(Dia, 7) * 7;
	if (DiaSemana >= 5)
	{
		return true;
	}
	const std::vector<int64>& Dias = Festivos(Calendario);
	return std::binary_search(Dias.begin(), Dias.end(), Dia);
}

int64 FCalendarioMercado::Rango(int64 Dia, ECalendario Calendario)
{
	if (Calendario == ECalendario::Continuo)
	{
		return Dia;
	}
	const int64 Semanas = DivisionEntera(Dia, 7);
	const int64 Laborables = Semanas * 5 + std::min<int64>(Dia - Semanas * 7, 5);
	const std::vector<int64>& Dias = Festivos(Calendario);
	return Laborables - (std::lower_bound(Dias.begin(), Dias.end(), Dia) - Dias.begin());
}

int64 FCalendarioMercado::Habiles(int64 Desde, int64 Hasta, ECalendario Calendario)
{
	return Hasta > Desde ? Rango(Hasta, Calendario) - Rango(Desde, Calendario) : 0;
}

int64 FCalendarioMercado::Desplaza(int64 Dia, int64 N, ECalendario Calendario)
{
	if (N == 0)
	{
		return Dia;
	}
	if (N > 0)
	{
		// The first day T after Dia with N trading days in (Dia, T]: such a T trades itself.
		const int64 Base = Rango(Dia + 1, Calendario);
		int64 Bajo = Dia + 1;
		int64 Paso = N;
		int64 Alto = Dia + Paso;
		while (Rango(Alto + 1, Calendario) - Base < N)
		{
			Bajo = Alto + 1;
			Paso *= 2;
			Alto = Dia + Paso;
		}
		while (Bajo < Alto)
		{
			const int64 Medio = Bajo + (Alto - Bajo) / 2;
			if (Rango(Medio + 1, Calendario) - Base >= N)
			{
				Alto = Medio;
			}
			else
			{
				Bajo = Medio + 1;
			}
		}
		return Bajo;
	}
	// The last day T before Dia with -N trading days in [T, Dia).
	const int64 Cuenta = -N;
	const int64 Tope = Rango(Dia, Calendario);
	int64 Alto = Dia - 1;
	int64 Paso = Cuenta;
	int64 Bajo = Dia - Paso;
	while (Tope - Rango(Bajo, Calendario) < Cuenta)
	{
		Alto = Bajo - 1;
		Paso *= 2;
		Bajo = Dia - Paso;
	}
	while (Bajo < Alto)
	{
		const int64 Medio = Alto - (Alto - Bajo) / 2;
		if (Tope - Rango(Medio, Calendario) >= Cuenta)
		{
			Bajo = Medio;
		}
		else
		{
			Alto = Medio - 1;
		}
	}
	return Bajo;
}

int64 FCalendarioMercado::HabilAnterior(int64 Dia, ECalendario Calendario)
{
	return EsFestivo(Dia, Calendario) ? Desplaza(Dia, -1, Calendario) : Dia;
}

int64 FCalendarioMercado::HabilSiguiente(int64 Dia, ECalendario Calendario)
{
	return EsFestivo(Dia, Calendario) ? Desplaza(Dia, 1, Calendario) : Dia;
}

int32 FCalendarioMercado::DiasEntre(const FDateTime& Desde, const FDateTime& Hasta, const FString& Plaza, int32 Periodo)
{
	const int64 DiaDesde = NumeroDia(Desde);
	const int64 DiaHasta = NumeroDia(Hasta);
	const int64 Dias = Periodo == 1 && !CuentaDiasNaturales(Plaza) ? Habiles(DiaDesde, DiaHasta, De(Plaza)) : DiaHasta - DiaDesde;
	return static_cast<int32>(std::clamp<int64>(Dias, INT32_MIN, INT32_MAX));
}

double FCalendarioMercado::SegundosHabiles(
    const FDateTime& Tiempo, const FDateTime& Referencia, const FDateTime& Apertura, const FDateTime& Cierre, const FString& Plaza)
{
	const bool bAdelante = Tiempo > Referencia;
	const FDateTime Temprano = bAdelante ? Referencia : Tiempo;
	const FDateTime Tarde = bAdelante ? Tiempo : Referencia;
	const double Signo = bAdelante ? 1.0 : -1.0;
	const int64 DiaTemprano = NumeroDia(Temprano);
	const int64 DiaTarde = NumeroDia(Tarde);
	if (DiaTemprano == DiaTarde)
	{
		return (Tarde - Temprano).GetTotalSeconds() * Signo;
	}

	const ECalendario Calendario = De(Plaza);
	const int64 HoraApertura = Apertura.GetTimeOfDay().GetTicks();
	const int64 FinSesion = Cierre.GetTimeOfDay().GetTicks() + ETimespan::TicksPerSecond;
	const int64 Sesion = (FinSesion - HoraApertura) / ETimespan::TicksPerSecond;

	// The first day, from its point to the close, then one whole session per trading day before the last.
	const int64 PrimerDia = (FechaDeDia(DiaTemprano).GetTicks() + FinSesion - Temprano.GetTicks()) / ETimespan::TicksPerSecond;
	const int64 Acumulado = PrimerDia + Sesion * Habiles(DiaTemprano + 1, DiaTarde, Calendario);

	const FDateTime AperturaUltimo = FechaDeDia(DiaTarde) + FTimespan(HoraApertura);
	if (EsFestivo(DiaTarde, Calendario) || AperturaUltimo > Tarde)
	{
		return static_cast<double>(Acumulado) * Signo;
	}
	return std::trunc((Tarde - AperturaUltimo).GetTotalSeconds() + static_cast<double>(Acumulado)) * Signo;
}
