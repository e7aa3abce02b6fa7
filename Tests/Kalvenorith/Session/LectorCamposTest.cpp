/*
 * Exercises a reader that walks through text whose fields each end in "[", and the number parsers
 * behind it. Siguiente and the typed reads share one position, which rests on the bracket that
 * closed the last field, so the order of calls decides which field is read. Siguiente hands out
 * views that own no characters, which is why texts are kept in locals that outlive their reader.
 * Number reads report failure by their result and leave the target as it was.
 */
#include "Session/LectorCampos.h"

#include "SessionTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace
{
	// Copies the view into an FString so it can be compared with text literals.
	FString Campo(std::u16string_view V) { return FString(V); }
}

TEST(LectorCampos, ReadsFieldsInOrderAndStopsAtAMissingBracket)
{
	const FString Texto = TEXT("a[bc[[d");
	FLectorCampos Lector(Texto);
	EXPECT_EQ(Campo(Lector.Siguiente()), TEXT("a"));
	// The position is that of the closing bracket, not of the next field: 1 after "a", 4 after
	// "bc" and 5 after the empty field.
	EXPECT_EQ(Lector.Posicion(), 1);
	EXPECT_EQ(Campo(Lector.Siguiente()), TEXT("bc"));
	EXPECT_EQ(Campo(Lector.Siguiente()), TEXT(""));
	EXPECT_EQ(Lector.Posicion(), 5);
	EXPECT_FALSE(Lector.Agotado());
	// "d" has no "[": it reads empty, and so does everything after it.
	EXPECT_TRUE(Lector.Siguiente().empty());
	EXPECT_TRUE(Lector.Agotado());
	// Running out moves the position to the length, 7 here, and further reads stay there.
	EXPECT_EQ(Lector.Posicion(), Texto.Len());
	EXPECT_TRUE(Lector.Siguiente().empty());
	EXPECT_EQ(Lector.Restantes(), 0);
	EXPECT_EQ(Lector.CaracterSiguiente(), TCHAR(0));
}

TEST(LectorCampos, StartsAfterTheGivenBracketOrAtTheGivenStart)
{
	const FString Texto = TEXT("2[uno[dos[");
	FLectorCampos DesdeCorchete(Texto, 1);
	EXPECT_EQ(Campo(DesdeCorchete.Siguiente()), TEXT("uno"));

	// The record's text may start before the bracket the search starts from.
	FLectorCampos ConInicio(Texto, 0, 1);
	// The field starts at 0 but its end is searched after the bracket at 1, so it closes at 5 and
	// keeps the inner bracket as text.
	EXPECT_EQ(Campo(ConInicio.Siguiente()), TEXT("2[uno"));
	EXPECT_EQ(Campo(ConInicio.Siguiente()), TEXT("dos"));

	// Starts past the closing bracket read an empty first field.
	FLectorCampos InicioTardio(Texto, 8, 1);
	EXPECT_EQ(Campo(InicioTardio.Siguiente()), TEXT(""));
	EXPECT_EQ(Campo(InicioTardio.Siguiente()), TEXT("dos"));

	// At the end, just past it and far past it: an index taken from bad data must give an
	// exhausted reader, not a read outside the text.
	for (const int32 Fuera : {Texto.Len(), Texto.Len() + 50, 1 << 30})
	{
		FLectorCampos Lejos(Texto, Fuera, Fuera);
		EXPECT_TRUE(Lejos.Siguiente().empty());
		EXPECT_TRUE(Lejos.Agotado());
	}
	// Negative positions count as the beginning of the text.
	FLectorCampos Negativo(Texto, -7, -9);
	EXPECT_EQ(Campo(Negativo.Siguiente()), TEXT("2"));
}

TEST(LectorCampos, HeaderIsSearchedFromTheSecondCharacter)
{
	struct FCaso
	{
		const TCHAR* Texto;
		const TCHAR* Cabecera;
		const TCHAR* Siguiente;
	};
	// In "[[a[" the first bracket is the header itself, since the search begins at index 1. A text
	// of one character therefore has no header, even if that character is a bracket.
	const FCaso Casos[] = {
	    {TEXT("3[a["), TEXT("3"), TEXT("a")},
	    {TEXT("[[a["), TEXT("["), TEXT("a")},
	    {TEXT("OK"), TEXT(""), TEXT("")},
	    {TEXT(""), TEXT(""), TEXT("")},
	    {TEXT("["), TEXT(""), TEXT("")},
	};
	for (const FCaso& C : Casos)
	{
		const FString Texto = C.Texto;
		FLectorCampos Lector(Texto);
		EXPECT_EQ(Campo(Lector.Cabecera()), C.Cabecera) << Texto.ToUtf8();
		EXPECT_EQ(Campo(Lector.Siguiente()), C.Siguiente) << Texto.ToUtf8();
	}
}

TEST(LectorCampos, NumbersKeepTheTargetWhenTheFieldIsNone)
{
	const FString Texto = TEXT("1.234,5[abc[7[12,5[[-3[");
	FLectorCampos Lector(Texto);
	float Precio = -1.0f;
	EXPECT_TRUE(Lector.LeeDecimal(Precio));
	EXPECT_FLOAT_EQ(Precio, 1234.5f);
	// A failed read still consumes its field: "abc" is passed over and the next read gets 7.
	// Callers can keep a default without losing their place.
	EXPECT_FALSE(Lector.LeeDecimal(Precio));
	EXPECT_FLOAT_EQ(Precio, 1234.5f);
	int32 Entero = -1;
	EXPECT_TRUE(Lector.LeeEntero(Entero));
	EXPECT_EQ(Entero, 7);
	// "12,5" is refused as a whole number, not cut to 12, and the empty field after it is refused
	// too.
	EXPECT_FALSE(Lector.LeeEntero(Entero));
	EXPECT_FALSE(Lector.LeeEntero(Entero));
	EXPECT_EQ(Entero, 7);
	int64 Grande = 0;
	EXPECT_TRUE(Lector.LeeEntero(Grande));
	EXPECT_EQ(Grande, -3);
	// Nothing is left, which reads as an empty field and so fails.
	EXPECT_FALSE(Lector.LeeEntero(Grande));
}

TEST(LectorCampos, DecimalCommaNumbers)
{
	struct FCaso
	{
		const TCHAR* Texto;
		bool bValido;
		double Valor;
	};
	// Dots and spaces are skipped, so " 1 234 ,5 " gives 1234.5. One side of the comma may be
	// missing but not both, and a sign is accepted in front only. Exponents and "nan" are refused,
	// though the C library's own parsers would take them.
	const FCaso Casos[] = {
	    {TEXT("1.234,56"), true, 1234.56},
	    {TEXT("12,5"), true, 12.5},
	    {TEXT("-0,75"), true, -0.75},
	    {TEXT("+3"), true, 3.0},
	    {TEXT(" 1 234 ,5 "), true, 1234.5},
	    {TEXT(",5"), true, 0.5},
	    {TEXT("5,"), true, 5.0},
	    {TEXT("007"), true, 7.0},
	    {TEXT("1.000.000"), true, 1e6},
	    {TEXT("0,1"), true, 0.1},
	    {TEXT("123456789012345678901234,5"), true, 123456789012345678901234.5},
	    {TEXT("0,0000000000000000000000001"), true, 1e-25},
	    {TEXT(""), false, 0},
	    {TEXT("   "), false, 0},
	    {TEXT("-"), false, 0},
	    {TEXT(","), false, 0},
	    {TEXT("abc"), false, 0},
	    {TEXT("12a"), false, 0},
	    {TEXT("1,2,3"), false, 0},
	    {TEXT("--1"), false, 0},
	    {TEXT("1-"), false, 0},
	    {TEXT("1e5"), false, 0},
	    {TEXT("nan"), false, 0},
	    {TEXT("\u00bd"), false, 0},
	};
	for (const FCaso& C : Casos)
	{
		// A value no row expects, so a refused text that still wrote to the target would be seen.
		double Valor = -99.0;
		const FString Texto = C.Texto;
		EXPECT_EQ(FLectorCampos::TextoADecimal(std::u16string_view(*Texto), Valor), C.bValido) << Texto.ToUtf8();
		if (C.bValido)
		{
			EXPECT_DOUBLE_EQ(Valor, C.Valor) << Texto.ToUtf8();
		}
		else
		{
			EXPECT_EQ(Valor, -99.0) << Texto.ToUtf8();
		}
	}
}

TEST(LectorCampos, WholeNumbers)
{
	struct FCaso
	{
		const TCHAR* Texto;
		bool bValido;
		int64 Valor;
	};
	// The lowest value has a magnitude one above the highest, so it cannot be read as a positive
	// number and then negated. One more than the maximum is refused instead of wrapping, and
	// "12,0" is refused for its comma although its value is whole.
	const FCaso Casos[] = {
	    {TEXT("1.234"), true, 1234},
	    {TEXT("012"), true, 12},
	    {TEXT("-42"), true, -42},
	    {TEXT(" 7 "), true, 7},
	    {TEXT("9.223.372.036.854.775.807"), true, INT64_MAX},
	    {TEXT("-9223372036854775808"), true, INT64_MIN},
	    {TEXT("9223372036854775808"), false, 0},
	    {TEXT("99999999999999999999"), false, 0},
	    {TEXT("12,5"), false, 0},
	    {TEXT("12,0"), false, 0},
	    {TEXT(""), false, 0},
	    {TEXT("x1"), false, 0},
	};
	for (const FCaso& C : Casos)
	{
		int64 Valor = -99;
		const FString Texto = C.Texto;
		EXPECT_EQ(FLectorCampos::TextoAEntero(std::u16string_view(*Texto), Valor), C.bValido) << Texto.ToUtf8();
		EXPECT_EQ(Valor, C.bValido ? C.Valor : -99) << Texto.ToUtf8();
	}
}

TEST(LectorCampos, ThirtyTwoBitTargetsRefuseWhatDoesNotFit)
{
	// The first field is exactly the largest int32 and the second is one more. The last is 3.5e38,
	// just above the largest float of about 3.4e38; it would become infinity if narrowed
	// unchecked.
	const FString Texto = TEXT("2.147.483.647[2.147.483.648[1e40[350.000.000.000.000.000.000.000.000.000.000.000.000[");
	FLectorCampos Lector(Texto);
	int32 Entero = 0;
	EXPECT_TRUE(Lector.LeeEntero(Entero));
	EXPECT_EQ(Entero, INT32_MAX);
	EXPECT_FALSE(Lector.LeeEntero(Entero));
	EXPECT_EQ(Entero, INT32_MAX);
	float Decimal = 2.0f;
	EXPECT_FALSE(Lector.LeeDecimal(Decimal));
	// Beyond the largest float: no number for a float field.
	EXPECT_FALSE(Lector.LeeDecimal(Decimal));
	EXPECT_EQ(Decimal, 2.0f);
}

TEST(LectorCampos, FieldsReadInPlaceMatchTheTextReaders)
{
	// Plain fields take a quick pass, the rest the general one: both must read what the text
	// readers read, to the bit, and leave the reader on the field's "[".
	const char16_t* const Textos[] = {u"12,5", u"1.234,56", u"0", u"", u",5", u"5,", u"1,2,3", u"1,2.3", u"-3,5", u"+4", u" 7", u"7 ",
	    u"...", u"12.345.678", u"999999999999999", u"9999999999999999", u"12345678901234567890", u"9223372036854775807",
	    u"9223372036854775808", u"0,000000000000000000000001", u"1e5", u"abc", u"3-", u"00012,0100"};
	for (const char16_t* T : Textos)
	{
		SCOPED_TRACE(testing::Message() << FString(T).ToUtf8());
		// Neighbours on both sides show whether a read begins or ends in the wrong field.
		const FString Texto = TEXT("x[") + FString(T) + TEXT("[y[");
		double Esperado = -1.0, Leido = -1.0;
		const bool bEsperado = FLectorCampos::TextoADecimal(T, Esperado);
		FLectorCampos Decimal(Texto);
		Decimal.Siguiente();
		EXPECT_EQ(Decimal.LeeDecimal(Leido), bEsperado);
		if (bEsperado)
		{
			// Comparing bits is stricter than ==, which takes 0 and -0 as equal.
			EXPECT_EQ(std::bit_cast<uint64>(Leido), std::bit_cast<uint64>(Esperado));
		}
		// The bracket after the field is third from the end: in "x[12,5[y[", of length 9, it is at
		// 6. This is checked for refused fields too.
		EXPECT_EQ(Decimal.Posicion(), Texto.Len() - 3);
		int64 EnteroEsperado = -1, EnteroLeido = -1;
		const bool bEntero = FLectorCampos::TextoAEntero(T, EnteroEsperado);
		FLectorCampos Entero(Texto);
		Entero.Siguiente();
		EXPECT_EQ(Entero.LeeEntero(EnteroLeido), bEntero);
		if (bEntero)
		{
			EXPECT_EQ(EnteroLeido, EnteroEsperado);
		}
		EXPECT_EQ(Campo(Entero.Siguiente()), TEXT("y"));
	}
}
