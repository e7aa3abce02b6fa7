// The game instance's readers and writers of the server's texts: numbers, dates, prices, list rows, quote records, holidays.
#include "MarketCalendar/MarketCalendar.h"
#include "Session/LectorCampos.h"
#include "Session/PaginaDiaria.h"
#include "Session/ZendavoGameInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace
{
	using FVista = std::u16string_view;

	FVista Vista(const FString& Texto) { return FVista(*Texto, static_cast<SIZE_T>(Texto.Len())); }

	// Mid with the engine's clamping: out-of-range starts and counts give what is there.
	FVista Trozo(FVista Texto, int64 Inicio, int64 Cuenta = std::numeric_limits<int32>::max())
	{
		const int64 Largo = static_cast<int64>(Texto.size());
		const int64 Desde = std::clamp<int64>(Inicio, 0, Largo);
		const int64 Hasta = std::clamp<int64>(Inicio + std::max<int64>(Cuenta, 0), Desde, Largo);
		return Texto.substr(static_cast<SIZE_T>(Desde), static_cast<SIZE_T>(Hasta - Desde));
	}

	// Leading whole number, as C's atoi: blanks first, a sign, digits; anything else ends it. A date
	// part that begins with "0" loses every "0" before it is read (05 is 5, 00 is 0).
	int32 LeeParteCon(FVista Texto, bool bSinCeros)
	{
		SIZE_T I = 0;
		const auto Salta = [&]
		{
			while (bSinCeros && I < Texto.size() && Texto[I] == u'0')
			{
				++I;
			}
		};
		Salta();
		while (I < Texto.size() && FChar::IsWhitespace(Texto[I]))
		{
			++I;
			Salta();
		}
		bool bNegativo = false;
		if (I < Texto.size() && (Texto[I] == u'-' || Texto[I] == u'+'))
		{
			bNegativo = Texto[I] == u'-';
			++I;
			Salta();
		}
		int64 Valor = 0;
		for (; I < Texto.size() && FChar::IsDigit(Texto[I]); ++I, Salta())
		{
			Valor = std::min<int64>(Valor * 10 + (Texto[I] - u'0'), std::numeric_limits<int32>::max() + int64(1));
		}
		Valor = bNegativo ? -Valor : Valor;
		return static_cast<int32>(std::clamp<int64>(Valor, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
	}

	// Short runs of plain digits, as nearly every date part is, read straight.
	bool SoloCifras(FVista Texto, int32& Valor)
	{
		if (Texto.empty() || Texto.size() > 9)
		{
			return false;
		}
		int32 Suma = 0;
		for (const TCHAR C : Texto)
		{
			const uint32 Cifra = static_cast<uint32>(C) - u'0';
			if (Cifra > 9)
			{
				return false;
			}
			Suma = Suma * 10 + static_cast<int32>(Cifra);
		}
		Valor = Suma;
		return true;
	}

	int32 Atoi(FVista Texto)
	{
		int32 Valor = 0;
		return SoloCifras(Texto, Valor) ? Valor : LeeParteCon(Texto, false);
	}

	int32 LeeParte(FVista Parte)
	{
		const bool bSinCeros = !Parte.empty() && Parte[0] == u'0';
		int32 Valor = 0;
		// Dropping the zeros of "05" or "00" changes nothing; of "010" it does.
		return (!bSinCeros || Parte.size() <= 2) && SoloCifras(Parte, Valor) ? Valor : LeeParteCon(Parte, bSinCeros);
	}

	// Splits Texto at the first Separador; without one the whole text is the part and nothing is left.
	bool Corta(FVista& Texto, TCHAR Separador, FVista& Parte)
	{
		const SIZE_T Pos = Texto.find(Separador);
		if (Pos == FVista::npos)
		{
			Parte = Texto;
			Texto = FVista();
			return false;
		}
		Parte = Texto.substr(0, Pos);
		Texto = Texto.substr(Pos + 1);
		return true;
	}

	// A calendar date with a time of day added as given, so an hour of 24 or a minute of 60 rolls
	// over as the server's texts expect. A date that is not a calendar date becomes 2000-01-01.
	FDateTime ComponeFecha(int32 Anio, int32 Mes, int32 Dia, int32 Hora, int32 Minuto, int32 Segundo)
	{
		if (!FDateTime::Validate(Anio, Mes, Dia, 0, 0, 0, 0))
		{
			Anio = 2000;
			Mes = 1;
			Dia = 1;
		}
		return FDateTime(Anio, Mes, Dia) + FTimespan(Hora, Minuto, Segundo);
	}

	// The server writes the opening of a session as hour 0 (bCeroEsApertura), and an hour after 24 as
	// no hour; a minute or second after 60 is none. With bNegativoSinHora a negative minute or second
	// drops the hour.
	void CorrigeHora(int32& Hora, int32& Minuto, int32& Segundo, bool bNegativoSinHora, bool bCeroEsApertura = true)
	{
		if (Hora == 0 && bCeroEsApertura)
		{
			Hora = 8;
		}
		else if (Hora > 24)
		{
			Hora = 0;
		}
		if (Minuto > 60)
		{
			Minuto = 0;
		}
		else if (bNegativoSinHora && Minuto < 0)
		{
			Hora = 0;
		}
		if (Segundo > 60)
		{
			Segundo = 0;
		}
		else if (bNegativoSinHora && Segundo < 0)
		{
			Hora = 0;
		}
	}

	// The time part of a fixed-place date-time: it starts with the blank after the date; the hour
	// runs to the first ":", minute and second are the two characters after it and after the next.
	void LeeHoraFija(FVista Tiempo, int32& Hora, int32& Minuto, int32& Segundo)
	{
		const SIZE_T DosPuntos = Tiempo.find(u':');
		if (DosPuntos == FVista::npos)
		{
			Hora = LeeParte(Trozo(Tiempo, 1));
			Minuto = 0;
			Segundo = 0;
		}
		else
		{
			const int64 Pos = static_cast<int64>(DosPuntos);
			Hora = LeeParte(Trozo(Tiempo, 1, Pos - 1));
			Minuto = LeeParte(Trozo(Tiempo, Pos + 1, 2));
			Segundo = LeeParte(Trozo(Tiempo, Pos + 4, 2));
		}
		CorrigeHora(Hora, Minuto, Segundo, false);
	}

	// The last-trade time of a quote record: yyyy-mm-dd h:mm:ss. False for a text that is no date.
	bool LeeFechaCotizacion(FVista Campo, FDateTime& Fecha)
	{
		static constexpr FVista SinHora[] = {u"1-01-01 0:00:00", u"2001-01-01 0:00:00", u"2001/01/01 0:00:00"};
		for (const FVista Marca : SinHora)
		{
			if (Campo == Marca)
			{
				// The server's way of saying "no trade yet".
				Fecha = FDateTime::Now();
				return true;
			}
		}
		const int32 Anio = Atoi(Trozo(Campo, 0, 4));
		const int32 Mes = LeeParte(Trozo(Campo, 5, 2));
		const int32 Dia = LeeParte(Trozo(Campo, 8, 2));
		if (!FDateTime::Validate(Anio, Mes, Dia, 0, 0, 0, 0))
		{
			return false;
		}
		int32 Hora = 0;
		int32 Minuto = 0;
		int32 Segundo = 0;
		LeeHoraFija(Trozo(Campo, 10), Hora, Minuto, Segundo);
		if (Hora > 23)
		{
			Hora = 0;
		}
		Fecha = FDateTime(Anio, Mes, Dia) + FTimespan(Hora, Minuto, Segundo);
		return true;
	}

	// "." every three digits of a run of decimal digits.
	FString AgrupaMiles(FVista Cifras)
	{
		std::u16string Salida;
		Salida.reserve(Cifras.size() + Cifras.size() / 3);
		for (SIZE_T I = 0; I < Cifras.size(); ++I)
		{
			if (I > 0 && (Cifras.size() - I) % 3 == 0)
			{
				Salida += u'.';
			}
			Salida += Cifras[I];
		}
		return FString(std::move(Salida));
	}

	FString AgrupaMiles(uint64 Valor) { return AgrupaMiles(Vista(FString(std::to_string(Valor)))); }

	// The quote hub's own calendar: the shared tables as they stood through 2022.
	MarketCalendar::Calendar CalendarioDe(const FString& Plaza)
	{
		return MarketCalendar::CalendarOf(MarketCalendar::Classify(Vista(Plaza)), MarketCalendar::HolidayTables::Through2022);
	}

}

void UZendavoGameInstance::LeeListaFilas(const FString& Cuerpo)
{
	constexpr int32 MaximoLineas = 10000;
	constexpr int32 CamposPorLinea = 13;
	const FVista Texto = Vista(Cuerpo);
	SIZE_T Pos = 0;
	for (int32 Linea = 0; Linea < MaximoLineas && Pos < Texto.size(); ++Linea)
	{
		if (Texto.find(u',', Pos) == FVista::npos)
		{
			break;
		}
		TArray<FString> Fila;
		Fila.Reserve(CamposPorLinea);
		bool bFin = false;
		for (int32 Campo = 0; Campo < CamposPorLinea - 1; ++Campo)
		{
			const SIZE_T Coma = bFin ? FVista::npos : Texto.find(u',', Pos);
			if (Coma == FVista::npos)
			{
				// A line cut short: what is there is kept, the missing fields are empty.
				Fila.Add(bFin ? FString() : FString(Texto.substr(Pos)));
				Pos = Texto.size();
				bFin = true;
				continue;
			}
			Fila.Add(FString(Texto.substr(Pos, Coma - Pos)));
			Pos = Coma + 1;
		}
		const SIZE_T Retorno = bFin ? FVista::npos : Texto.find(u'\r', Pos);
		if (Retorno == FVista::npos)
		{
			Fila.Add(TEXT("0"));
			ListaFilas.Add(std::move(Fila));
			break;
		}
		Fila.Add(FString(Texto.substr(Pos, Retorno - Pos)));
		ListaFilas.Add(std::move(Fila));
		Pos = Retorno + 2;
	}
}

float UZendavoGameInstance::TextoAFloat(const FString& Texto) { return FLectorCampos::TextoAFloat(Vista(Texto)); }

int32 UZendavoGameInstance::TextoAEntero(const FString& Texto)
{
	int64 Valor = 0;
	if (!FLectorCampos::TextoAEntero(Vista(Texto), Valor) || Valor < std::numeric_limits<int32>::min() ||
	    Valor > std::numeric_limits<int32>::max())
	{
		return 0;
	}
	return static_cast<int32>(Valor);
}

FDateTime UZendavoGameInstance::LeeFecha(const FString& Texto) { return FLectorCampos::TextoAFecha(Vista(Texto), 12); }

FDateTime UZendavoGameInstance::LeeFechaHora(const FString& Texto) { return LeeFechaHoraSeparada(Texto, true); }

FDateTime UZendavoGameInstance::LeeFechaHoraPropia(const FString& Texto) { return LeeFechaHoraSeparada(Texto, false); }

FDateTime UZendavoGameInstance::LeeFechaHoraSeparada(const FString& Texto, bool bCeroEsApertura)
{
	int32 Dia = 1;
	int32 Mes = 1;
	int32 Anio = 2000;
	int32 Hora = 12;
	int32 Minuto = 0;
	int32 Segundo = 0;
	FVista Resto = Vista(Texto);
	FVista Parte;
	if (Corta(Resto, u'/', Parte))
	{
		// Each part ends at its separator; a missing separator leaves the later parts as they were.
		Dia = LeeParte(Parte);
		if (Corta(Resto, u'/', Parte))
		{
			Mes = LeeParte(Parte);
			const bool bHayHora = Corta(Resto, u' ', Parte);
			Anio = LeeParte(Parte);
			if (bHayHora)
			{
				const bool bHayMinuto = Corta(Resto, u':', Parte);
				Hora = LeeParte(Parte);
				if (bHayMinuto)
				{
					const bool bHaySegundo = Corta(Resto, u':', Parte);
					Minuto = LeeParte(Parte);
					if (bHaySegundo)
					{
						Segundo = Atoi(Resto);
					}
				}
			}
		}
		CorrigeHora(Hora, Minuto, Segundo, true, bCeroEsApertura);
	}
	return ComponeFecha(Anio, Mes, Dia, Hora, Minuto, Segundo);
}

FDateTime UZendavoGameInstance::LeeFechaHoraFija(const FString& Texto)
{
	const FVista Campo = Vista(Texto);
	const int32 Dia = LeeParte(Trozo(Campo, 0, 2));
	const int32 Mes = LeeParte(Trozo(Campo, 3, 2));
	const int32 Anio = Atoi(Trozo(Campo, 6, 4));
	int32 Hora = 0;
	int32 Minuto = 0;
	int32 Segundo = 0;
	LeeHoraFija(Trozo(Campo, 10), Hora, Minuto, Segundo);
	return ComponeFecha(Anio, Mes, Dia, Hora, Minuto, Segundo);
}

FString UZendavoGameInstance::FormateaPrecio(float Valor, int32 Decimales)
{
	if (!std::isfinite(Valor))
	{
		return TEXT("0");
	}
	if (Decimales == 4 && Valor > 100.0f)
	{
		Decimales = 2;
	}
	FString Texto;
	if (Valor < 1000.0f && Valor > -1000.0f)
	{
		if (Decimales < 0 || Decimales > 4)
		{
			return TEXT("0");
		}
		Texto = FString::Printf(TEXT("%.*f"), Decimales, static_cast<double>(Valor));
		Texto.ReplaceInline(TEXT("."), TEXT(","));
		return Texto;
	}
	const bool bNegativo = Valor < 0.0f;
	const double Magnitud = std::fabs(static_cast<double>(Valor));
	if (Decimales <= 0)
	{
		Texto = AgrupaMiles(Vista(FString::Printf(TEXT("%.0f"), std::trunc(Magnitud))));
	}
	else if (Magnitud > 1e16)
	{
		// A float this large has no fraction.
		Texto = AgrupaMiles(Vista(FString::Printf(TEXT("%.0f"), Magnitud))) + TEXT(",0");
	}
	else if (Magnitud > 10000.0)
	{
		// One decimal above ten thousand, for either sign, rounded half away from zero on the
		// exact value (a float times 10 is exact in a double).
		const uint64 Decimas = static_cast<uint64>(std::llround(Magnitud * 10.0));
		Texto = AgrupaMiles(Decimas / 10) + FString::Printf(TEXT(",%d"), static_cast<int32>(Decimas % 10));
	}
	else
	{
		const uint64 Centimos = static_cast<uint64>(std::llround(Magnitud * 100.0));
		Texto = AgrupaMiles(Centimos / 100) + FString::Printf(TEXT(",%02d"), static_cast<int32>(Centimos % 100));
	}
	return bNegativo ? TEXT("-") + Texto : Texto;
}

FString UZendavoGameInstance::FormateaNumero(const FString& Texto, int32 Corte)
{
	// One pass of the three replacements "," -> "*", "." -> ",", "*" -> ".".
	FString Salida(Texto);
	for (TCHAR& C : Salida.GetStorage())
	{
		if (C == u',' || C == u'*')
		{
			C = u'.';
		}
		else if (C == u'.')
		{
			C = u',';
		}
	}
	// The cut takes decimals only: the sign and every digit before the decimal comma stay.
	if (Corte == 1 && Salida.Len() > 7)
	{
		const int32 Coma = Salida.Find(TEXT(","));
		Salida.LeftInline(FMath::Max(7, Coma == INDEX_NONE ? Salida.Len() : Coma));
	}
	return Salida;
}

FString UZendavoGameInstance::FormateaEntero(int64 Valor)
{
	const uint64 Magnitud = Valor < 0 ? 0 - static_cast<uint64>(Valor) : static_cast<uint64>(Valor);
	const FString Texto = AgrupaMiles(Magnitud);
	return Valor < 0 ? TEXT("-") + Texto : Texto;
}

FString UZendavoGameInstance::FormateaMiles(double Valor)
{
	if (!std::isfinite(Valor))
	{
		return TEXT("0");
	}
	// The shortest text that reads back as the value; a whole value loses its ".0".
	const FString Texto = FString::SanitizeFloat(std::fabs(Valor));
	FString Entera = Texto;
	FString Fraccion;
	Texto.Split(TEXT("."), &Entera, &Fraccion);
	FString Salida = AgrupaMiles(Vista(Entera));
	if (!Fraccion.IsEmpty() && Fraccion != TEXT("0"))
	{
		Salida += TEXT(",") + Fraccion;
	}
	return Valor < 0.0 && Salida != TEXT("0") ? TEXT("-") + Salida : Salida;
}

FString UZendavoGameInstance::FormateaFecha(const FDateTime& Fecha)
{
	int32 Anio = 0;
	int32 Mes = 0;
	int32 Dia = 0;
	Fecha.GetDate(Anio, Mes, Dia);
	return FString::Printf(TEXT("%.2d/%.2d/%.4d"), Dia, Mes, Anio);
}

float UZendavoGameInstance::CalculaDiferencia(float Ultimo, float Anterior)
{
	// Live quotes carry no previous close; a change against nothing is no change.
	if (Anterior == 0.0f)
	{
		return 0.0f;
	}
	const float Diferencia = Ultimo * 100.0f / Anterior - 100.0f;
	return std::isfinite(Diferencia) ? Diferencia : 0.0f;
}

FColor UZendavoGameInstance::ColorCambio(float A, float B, int32 Esquema) const
{
	const int32 Sentido = A > B ? 1 : (A < B ? -1 : 0);
	switch (Esquema)
	{
	case 0: return Sentido > 0 ? ColorSube : (Sentido < 0 ? ColorBaja : ColorIgual);
	case 1:
	case 2: return Sentido > 0 ? ColorSubeOscuro : (Sentido < 0 ? ColorBajaOscuro : ColorIgualOscuro);
	case 3: return Sentido > 0 ? FColor(20, 140, 20, 255) : (Sentido < 0 ? FColor(185, 20, 20, 255) : ColorIgualOscuro);
	case 4: return Sentido > 0 ? FColor(10, 140, 10, 255) : (Sentido < 0 ? FColor(250, 20, 20, 255) : ColorIgual);
	default: return ColorIgual;
	}
}

FDatosGrafico UZendavoGameInstance::ParseaDatosGrafico(const FString& Texto, int32 Inicio, int32 Corchete)
{
	FDatosGrafico Registro;
	if (Texto.IsEmpty())
	{
		return Registro;
	}
	FLectorCampos Lector(Texto, Inicio, Corchete);
	Registro.ISIN = Lector.LeeTexto();
	Registro.NombreLargo = Lector.LeeTexto();
	Lector.Salta();
	Registro.Plaza = Lector.LeeTexto();
	Registro.TipoValor = Lector.LeeTexto();
	Lector.LeeDecimal(Registro.Anterior);
	Lector.LeeDecimal(Registro.Ultimo);
	Lector.LeeDecimal(Registro.Maximo);
	Lector.LeeDecimal(Registro.Minimo);
	int64 Volumen = 0;
	if (Lector.LeeEntero(Volumen))
	{
		// The server sends volumes above a thousand million ten times too large.
		Registro.Volumen = Volumen > 1000000000 ? Volumen / 10 : Volumen;
	}
	Lector.LeeEntero(Registro.Acciones);
	LeeFechaCotizacion(Lector.Siguiente(), Registro.FechaHora);
	Lector.LeeDecimal(Registro.Apertura);
	Registro.Nombre = Lector.LeeTexto();
	Lector.LeeEntero(Registro.Mensajes);
	Lector.Salta();
	Registro.Diferencia = CalculaDiferencia(Registro.Ultimo, Registro.Anterior);
	Lector.LeeDecimal(Registro.Venta);
	Lector.LeeEntero(Registro.VentaVolumen);
	Lector.LeeDecimal(Registro.Compra);
	Lector.LeeEntero(Registro.CompraVolumen);
	Registro.PosicionFin = Lector.Posicion();
	return Registro;
}

void UZendavoGameInstance::ParseaHistoricoDiario(const FString& Texto, FDatosGrafico& Registro)
{
	Registro.HistoricoCargado = 1;
	FPaginaDiaria::FOpciones Opciones;
	Opciones.Mercado = MarketCalendar::Classify(Vista(Registro.Plaza));
	Opciones.Calendario = CalendarioDe(Registro.Plaza);
	Opciones.bReferencias = true;
	Opciones.bCotizacionSinRegistros = true;
	FPaginaDiaria::Lee(Texto, Opciones, Registro);
}

bool UZendavoGameInstance::EsFestivo(const FDateTime& Fecha, const FString& Plaza)
{
	const int64 Ticks = Fecha.GetTicks();
	const int64 Dia = Ticks / ETimespan::TicksPerDay - (Ticks % ETimespan::TicksPerDay < 0 ? 1 : 0);
	return MarketCalendar::IsHoliday(Dia - MarketCalendar::DaysFromYearOne, CalendarioDe(Plaza));
}
