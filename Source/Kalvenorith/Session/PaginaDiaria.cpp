/*
 * Turns the text of a daily-history page into bars appended to a record's Diarias. Lee walks the
 * fields with one FLectorCampos, and DiaDeRegistro turns each date into a day number; that number
 * decides whether the bar stays, whether its volume is multiplied by ten and whether the record's
 * own quote is newer. The quote's prices and FechaHora are read from the same record after the
 * loop, so the caller fills them first.
 */
#include "Session/PaginaDiaria.h"

#include "Session/DatosGrafico.h"
#include "Session/LectorCampos.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace
{
	// A part of a fixed-place date: "07" reads 7. Nothing for a part that is no whole number.
	std::optional<int32> ParteFecha(std::u16string_view Texto)
	{
		// Declared outside the block because Texto may come to view it and is read after the block
		// ends.
		std::u16string SinCeros;
		if (!Texto.empty() && Texto[0] == u'0')
		{
			SinCeros.reserve(Texto.size());
			// Removes every zero of a part that starts with one: "07" becomes "7", while "10"
			// starts with 1 and is left whole.
			std::copy_if(Texto.begin(), Texto.end(), std::back_inserter(SinCeros), [](TCHAR C) { return C != u'0'; });
			Texto = SinCeros;
		}
		int64 Valor = 0;
		// The range is tested on 64 bits, before the value is narrowed to int32.
		if (!FLectorCampos::TextoAEntero(Texto, Valor) || Valor < 0 || Valor > 9999)
		{
			return std::nullopt;
		}
		return static_cast<int32>(Valor);
	}

	// substr throws when the start lies past the end, so a short field gives an empty part here.
	std::u16string_view Trozo(std::u16string_view Texto, size_t Desde, size_t Cuantos)
	{
		return Desde < Texto.size() ? Texto.substr(Desde, Cuantos) : std::u16string_view();
	}

	// dd/mm/yyyy by position, as a day of the shared calendar; nothing for a text that is no date
	// of the years the calendar answers for.
	std::optional<MarketCalendar::Day> DiaDeRegistro(std::u16string_view Campo)
	{
		// Unsigned: a character below "0" wraps to a huge number, so one "<= 9" tests both ends of
		// the range.
		const auto Cifra = [&](size_t I) { return static_cast<uint32>(Campo[I]) - u'0'; };
		int32 Anio = 0;
		int32 Mes = 0;
		int32 Dia = 0;
		// The length is tested first, as the digits are then read by index. Positions 2 and 5 are
		// not looked at, so the separator may be any character.
		if (Campo.size() == 10 && Cifra(0) <= 9 && Cifra(1) <= 9 && Cifra(3) <= 9 && Cifra(4) <= 9 && Cifra(6) <= 9 && Cifra(7) <= 9 &&
		    Cifra(8) <= 9 && Cifra(9) <= 9)
		{
			// The page's usual form, read straight.
			Anio = static_cast<int32>(Cifra(6) * 1000 + Cifra(7) * 100 + Cifra(8) * 10 + Cifra(9));
			Mes = static_cast<int32>(Cifra(3) * 10 + Cifra(4));
			Dia = static_cast<int32>(Cifra(0) * 10 + Cifra(1));
		}
		else
		{
			// Takes what the straight reading refuses, such as a day written " 7", whose blank
			// TextoAEntero ignores.
			const std::optional<int32> A = ParteFecha(Trozo(Campo, 6, 4));
			const std::optional<int32> M = ParteFecha(Trozo(Campo, 3, 2));
			const std::optional<int32> D = ParteFecha(Trozo(Campo, 0, 2));
			if (!A || !M || !D)
			{
				return std::nullopt;
			}
			Anio = *A;
			Mes = *M;
			Dia = *D;
		}
		// Turns away days such as 31/02 before they reach the day arithmetic.
		if (!FDateTime::Validate(Anio, Mes, Dia, 0, 0, 0, 0))
		{
			return std::nullopt;
		}
		const MarketCalendar::Day Resultado = MarketCalendar::DaysFromCivil(Anio, Mes, Dia);
		return MarketCalendar::Covers(Resultado) ? std::optional<MarketCalendar::Day>(Resultado) : std::nullopt;
	}

	FDateTime FechaDeDia(MarketCalendar::Day Dia) { return FDateTime((Dia + MarketCalendar::DaysFromYearOne) * ETimespan::TicksPerDay); }

	MarketCalendar::Day DiaDe(const FDateTime& Fecha)
	{
		const int64 Ticks = Fecha.GetTicks();
		// Division rounds towards zero, so a negative remainder takes one more day off: -1 tick
		// belongs to day -1, not day 0.
		return Ticks / ETimespan::TicksPerDay - (Ticks % ETimespan::TicksPerDay < 0 ? 1 : 0) - MarketCalendar::DaysFromYearOne;
	}

	int64 PorDiez(int64 Volumen)
	{
		constexpr int64 Tope = std::numeric_limits<int64>::max();
		constexpr int64 Suelo = std::numeric_limits<int64>::min();
		// Compares before multiplying, so an overflow stops at the type's limit instead of
		// wrapping.
		return Volumen > Tope / 10 ? Tope : Volumen < Suelo / 10 ? Suelo : Volumen * 10;
	}
}

void FPaginaDiaria::Lee(const FString& Texto, const FOpciones& Opciones, FDatosGrafico& Registro)
{
	FLectorCampos Lector(Texto);
	Lector.Cabecera();
	TArray<FBarraGrafico>& Diarias = Registro.Diarias;
	// A record takes some forty characters: room guessed from the length, not from a pass of its own.
	Diarias.Reserve(Diarias.Num() + std::min(Texto.Len() / 40, MaximoRegistros) + 1);
	const int32 Desfase = Opciones.bLimitesDesdeElRegistro ? 1 : 0;
	// With 8 characters left counting the "[", a record is tried when Desfase is 0; when it is 1
	// only 7 count and the list ends.
	const auto QuedaRegistro = [&]
	{
		if (Lector.Agotado() || Lector.Restantes() - Desfase < 8)
		{
			return false;
		}
		const int32 Marca = Lector.Posicion() + 1 + Desfase;
		return !(Marca < Texto.Len() && Texto[Marca] == u'}');
	};

	std::optional<MarketCalendar::Day> UltimoLeido;
	for (int32 Leidos = 0; Leidos < MaximoRegistros && QuedaRegistro(); ++Leidos)
	{
		// Built in place and taken back when the day is dropped.
		const float Referencia = Opciones.bReferencias && !Diarias.IsEmpty() ? Diarias.Last().Cierre : 0.0f;
		// Referencia is taken before this line, since afterwards Last would be the new, empty bar.
		FBarraGrafico& Barra = Diarias.AddDefaulted_GetRef();
		Lector.LeeDecimal(Barra.Cierre);
		Lector.LeeDecimal(Barra.Maximo);
		Lector.LeeDecimal(Barra.Minimo);
		Lector.LeeEntero(Barra.Volumen);
		Lector.LeeDecimal(Barra.Apertura);
		const std::u16string_view CampoFecha = Lector.Siguiente();
		if (Lector.Agotado())
		{
			Diarias.RemoveAt(Diarias.Num() - 1);
			break;
		}
		const std::optional<MarketCalendar::Day> Dia = DiaDeRegistro(CampoFecha);
		if (!Dia)
		{
			Diarias.RemoveAt(Diarias.Num() - 1);
			continue;
		}
		// Set before the holiday test, so a closed day still counts as read and a quote of that
		// same day adds no bar.
		UltimoLeido = *Dia;
		Barra.Fecha = FechaDeDia(*Dia);
		Barra.Referencia = Referencia;
		if (MarketCalendar::VolumeInTens(Opciones.Mercado, *Dia))
		{
			Barra.Volumen = PorDiez(Barra.Volumen);
		}
		if (MarketCalendar::IsHoliday(*Dia, Opciones.Calendario))
		{
			Diarias.RemoveAt(Diarias.Num() - 1);
		}
	}

	// Today's bar comes from the quote until the page has it.
	const MarketCalendar::Day Hoy = DiaDe(Registro.FechaHora);
	// Whole days are compared: a quote at 17:35 on the last record's day is not newer.
	const bool bAnade = UltimoLeido ? Hoy > *UltimoLeido : (Opciones.bCotizacionSinRegistros || Hoy > DiaDe(FDateTime()));
	if (bAnade)
	{
		FBarraGrafico& Barra = Diarias.AddDefaulted_GetRef();
		Barra.Apertura = Registro.Apertura;
		Barra.Cierre = Registro.Ultimo;
		Barra.Maximo = Registro.Maximo;
		Barra.Minimo = Registro.Minimo;
		Barra.Volumen = Registro.Volumen;
		Barra.Fecha = Registro.FechaHora;
		if (Opciones.bReferencias && Diarias.Num() > 1)
		{
			// The quote's bar is already the last one, so the bar before it is at Num - 2.
			Barra.Referencia = Diarias[Diarias.Num() - 2].Cierre;
		}
	}
}
