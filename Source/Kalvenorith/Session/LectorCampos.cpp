#include "Session/LectorCampos.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
	constexpr double Potencias10[] = {
	    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
	constexpr uint64 MaximoInt64 = static_cast<uint64>(std::numeric_limits<int64>::max());

	bool EsBlanco(TCHAR C) { return C == u' ' || (C >= u'\t' && C <= u'\r') || C == 0x00A0; }

	// The digits of a number, gathered one character at a time so a field is parsed while it is scanned.
	template <bool bEntero>
	struct TCifras
	{
		static constexpr bool bEsEntero = bEntero;
		// Digits the quick reading of a field can take without reaching the limits below.
		static constexpr int32 MaximoRapido = bEntero ? 18 : 15;
		uint64 Mantisa = 0;
		int32 Decimales = 0;
		bool bNegativo = false;
		bool bSigno = false;
		bool bComa = false;
		bool bDigito = false;
		// Too many digits for the quick conversion (decimals) or for 64 bits (whole numbers).
		bool bLargo = false;
		bool bValido = true;

		void AnadeCifra(uint32 Cifra)
		{
			bDigito = true;
			if constexpr (bEntero)
			{
				if (Mantisa > (MaximoInt64 + 1 - Cifra) / 10)
				{
					bLargo = true;
				}
				else
				{
					Mantisa = Mantisa * 10 + Cifra;
				}
			}
			else if (Mantisa < (1ull << 53) / 10)
			{
				Mantisa = Mantisa * 10 + Cifra;
				Decimales += bComa ? 1 : 0;
			}
			else
			{
				bLargo = true;
			}
		}

		void Anade(TCHAR C)
		{
			const uint32 Cifra = static_cast<uint32>(C) - u'0';
			if (Cifra <= 9)
			{
				AnadeCifra(Cifra);
			}
			else if (C == u'.' || EsBlanco(C))
			{
			}
			else if (C == u',' && !bEntero && !bComa)
			{
				bComa = true;
			}
			else if ((C == u'-' || C == u'+') && !bSigno && !bDigito && !bComa)
			{
				bSigno = true;
				bNegativo = C == u'-';
			}
			else
			{
				bValido = false;
			}
		}
	};

	// Texts too long for the quick path: the library reads the cleaned digits.
	bool DecimalLargo(std::u16string_view Texto, bool bNegativo, double& Valor)
	{
		std::string Limpio;
		Limpio.reserve(Texto.size());
		for (const TCHAR C : Texto)
		{
			if (C >= u'0' && C <= u'9')
			{
				Limpio += static_cast<char>(C);
			}
			else if (C == u',')
			{
				Limpio += '.';
			}
		}
		double Resultado = 0.0;
		const auto Leido = std::from_chars(Limpio.data(), Limpio.data() + Limpio.size(), Resultado, std::chars_format::fixed);
		if (Leido.ec != std::errc() || !std::isfinite(Resultado))
		{
			return false;
		}
		Valor = bNegativo ? -Resultado : Resultado;
		return true;
	}

	bool Decimal(const TCifras<false>& Cifras, std::u16string_view Texto, double& Valor)
	{
		if (!Cifras.bValido || !Cifras.bDigito)
		{
			return false;
		}
		if (Cifras.bLargo || Cifras.Decimales > 22)
		{
			return DecimalLargo(Texto, Cifras.bNegativo, Valor);
		}
		// Both operands are exact, so the one division rounds correctly.
		const double Resultado = static_cast<double>(Cifras.Mantisa) / Potencias10[Cifras.Decimales];
		Valor = Cifras.bNegativo ? -Resultado : Resultado;
		return true;
	}

	bool Entero(const TCifras<true>& Cifras, int64& Valor)
	{
		if (!Cifras.bValido || !Cifras.bDigito || Cifras.bLargo || (!Cifras.bNegativo && Cifras.Mantisa > MaximoInt64))
		{
			return false;
		}
		Valor = Cifras.bNegativo ? static_cast<int64>(0 - Cifras.Mantisa) : static_cast<int64>(Cifras.Mantisa);
		return true;
	}

	// Index of the first "[" at or after Desde, or Longitud.
	int32 BuscaCorchete(const TCHAR* Datos, int32 Desde, int32 Longitud)
	{
		int32 I = Desde;
#if defined(__SSE2__)
		// Texts and names are long enough for eight characters at a time to pay.
		const __m128i Corchete = _mm_set1_epi16(static_cast<short>(u'['));
		for (; I + 8 <= Longitud; I += 8)
		{
			const __m128i Bloque = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Datos + I));
			const int Mascara = _mm_movemask_epi8(_mm_cmpeq_epi16(Bloque, Corchete));
			if (Mascara != 0)
			{
				return I + __builtin_ctz(static_cast<unsigned>(Mascara)) / 2;
			}
		}
#endif
		while (I < Longitud && Datos[I] != u'[')
		{
			++I;
		}
		return I;
	}

	bool CabeEnFloat(double Valor) { return std::isfinite(static_cast<float>(Valor)); }
	bool CabeEnInt32(int64 Valor) { return Valor >= std::numeric_limits<int32>::min() && Valor <= std::numeric_limits<int32>::max(); }
}

FLectorCampos::FLectorCampos(const FString& Texto, int32 Corchete)
    : Datos(*Texto), Longitud(Texto.Len()), Cursor(std::clamp(Corchete, -1, Texto.Len()))
{
	bAgotado = Cursor >= Longitud;
}

FLectorCampos::FLectorCampos(const FString& Texto, int32 Inicio, int32 Corchete) : FLectorCampos(Texto, Corchete)
{
	InicioPendiente = std::clamp(Inicio, 0, Longitud);
}

std::u16string_view FLectorCampos::Cabecera()
{
	// The search starts at the second character and the header at the first.
	bAgotado = Longitud == 0;
	Cursor = 0;
	InicioPendiente = 0;
	return Siguiente();
}

std::u16string_view FLectorCampos::Siguiente()
{
	if (bAgotado)
	{
		return {};
	}
	const int32 Desde = Cursor + 1;
	const int32 Comienzo = InicioPendiente != INDEX_NONE ? InicioPendiente : Desde;
	InicioPendiente = INDEX_NONE;
	const int32 Fin = BuscaCorchete(Datos, std::max(Desde, 0), Longitud);
	if (Fin >= Longitud)
	{
		bAgotado = true;
		Cursor = Longitud;
		return {};
	}
	Cursor = Fin;
	return Comienzo < Fin ? std::u16string_view(Datos + Comienzo, static_cast<SIZE_T>(Fin - Comienzo)) : std::u16string_view();
}

void FLectorCampos::Salta(int32 Campos)
{
	for (int32 I = 0; I < Campos && !bAgotado; ++I)
	{
		Siguiente();
	}
}

template <typename FCifras>
bool FLectorCampos::Recorre(FCifras& Cifras, std::u16string_view& Campo)
{
	if (bAgotado)
	{
		return false;
	}
	if (InicioPendiente != INDEX_NONE)
	{
		// A first field that starts apart from its "[" is rare: read it the plain way.
		Campo = Siguiente();
		for (const TCHAR C : Campo)
		{
			Cifras.Anade(C);
		}
		return !bAgotado;
	}
	const int32 Desde = Cursor + 1;
	int32 Fin = Desde;
	{
		// Nearly every field is plain digits with thousands dots and at most one decimal comma:
		// those are read in one tight pass. Any other is read again, the general way below.
		uint64 Mantisa = 0;
		int32 NumCifras = 0;
		int32 Decimales = 0;
		bool bComa = false;
		for (; Fin < Longitud; ++Fin)
		{
			const TCHAR C = Datos[Fin];
			const uint32 Cifra = static_cast<uint32>(C) - u'0';
			if (Cifra <= 9)
			{
				Mantisa = Mantisa * 10 + Cifra;
				++NumCifras;
				Decimales += bComa ? 1 : 0;
			}
			else if (C == u'[')
			{
				break;
			}
			else if (C == u',' && !FCifras::bEsEntero && !bComa)
			{
				bComa = true;
			}
			else if (C != u'.')
			{
				NumCifras = FCifras::MaximoRapido + 1;
				break;
			}
		}
		if (NumCifras <= FCifras::MaximoRapido)
		{
			if (Fin >= Longitud)
			{
				bAgotado = true;
				Cursor = Longitud;
				return false;
			}
			Cifras.Mantisa = Mantisa;
			Cifras.Decimales = Decimales;
			Cifras.bComa = bComa;
			Cifras.bDigito = NumCifras > 0;
			Campo = std::u16string_view(Datos + Desde, static_cast<SIZE_T>(Fin - Desde));
			Cursor = Fin;
			return true;
		}
		Fin = Desde;
	}
	for (; Fin < Longitud; ++Fin)
	{
		const TCHAR C = Datos[Fin];
		const uint32 Cifra = static_cast<uint32>(C) - u'0';
		if (Cifra <= 9)
		{
			Cifras.AnadeCifra(Cifra);
		}
		else if (C == u'[')
		{
			break;
		}
		else if (Cifras.bValido)
		{
			Cifras.Anade(C);
		}
	}
	if (Fin >= Longitud)
	{
		bAgotado = true;
		Cursor = Longitud;
		return false;
	}
	Campo = std::u16string_view(Datos + Desde, static_cast<SIZE_T>(Fin - Desde));
	Cursor = Fin;
	return true;
}

bool FLectorCampos::LeeDecimal(double& Valor)
{
	TCifras<false> Cifras;
	std::u16string_view Campo;
	return Recorre(Cifras, Campo) && Decimal(Cifras, Campo, Valor);
}

bool FLectorCampos::LeeDecimal(float& Valor)
{
	double Leido = 0.0;
	// A number too large for the field is no number for it.
	if (!LeeDecimal(Leido) || !CabeEnFloat(Leido))
	{
		return false;
	}
	Valor = static_cast<float>(Leido);
	return true;
}

bool FLectorCampos::LeeEntero(int64& Valor)
{
	TCifras<true> Cifras;
	std::u16string_view Campo;
	return Recorre(Cifras, Campo) && Entero(Cifras, Valor);
}

bool FLectorCampos::LeeEntero(int32& Valor)
{
	int64 Leido = 0;
	if (!LeeEntero(Leido) || !CabeEnInt32(Leido))
	{
		return false;
	}
	Valor = static_cast<int32>(Leido);
	return true;
}

bool FLectorCampos::TextoADecimal(std::u16string_view Texto, double& Valor)
{
	TCifras<false> Cifras;
	for (const TCHAR C : Texto)
	{
		Cifras.Anade(C);
	}
	return Decimal(Cifras, Texto, Valor);
}

bool FLectorCampos::TextoAEntero(std::u16string_view Texto, int64& Valor)
{
	TCifras<true> Cifras;
	for (const TCHAR C : Texto)
	{
		Cifras.Anade(C);
	}
	return Entero(Cifras, Valor);
}

float FLectorCampos::TextoAFloat(std::u16string_view Texto)
{
	double Valor = 0.0;
	return TextoADecimal(Texto, Valor) && CabeEnFloat(Valor) ? static_cast<float>(Valor) : 1.0f;
}

namespace
{
	// A date part: "07" reads 7; the part keeps Valor when it is no whole number of 32 bits.
	void LeeParteFecha(std::u16string_view Texto, int32& Valor)
	{
		std::u16string SinCeros;
		if (!Texto.empty() && Texto[0] == u'0')
		{
			SinCeros.reserve(Texto.size());
			std::copy_if(Texto.begin(), Texto.end(), std::back_inserter(SinCeros), [](TCHAR C) { return C != u'0'; });
			Texto = SinCeros;
		}
		int64 Leido = 0;
		if (FLectorCampos::TextoAEntero(Texto, Leido) && CabeEnInt32(Leido))
		{
			Valor = static_cast<int32>(Leido);
		}
	}
}

FDateTime FLectorCampos::TextoAFecha(std::u16string_view Texto, int32 Hora)
{
	int32 Dia = 1;
	int32 Mes = 1;
	int32 Anio = 2000;
	const size_t Barra1 = Texto.find(u'/');
	if (Barra1 != std::u16string_view::npos)
	{
		LeeParteFecha(Texto.substr(0, Barra1), Dia);
		const std::u16string_view Resto = Texto.substr(Barra1 + 1);
		const size_t Barra2 = Resto.find(u'/');
		if (Barra2 != std::u16string_view::npos)
		{
			LeeParteFecha(Resto.substr(0, Barra2), Mes);
			LeeParteFecha(Resto.substr(Barra2 + 1), Anio);
		}
	}
	if (!FDateTime::Validate(Anio, Mes, Dia, 0, 0, 0, 0))
	{
		Anio = 2000;
		Mes = 1;
		Dia = 1;
	}
	return FDateTime(Anio, Mes, Dia) + FTimespan(Hora, 0, 0);
}
