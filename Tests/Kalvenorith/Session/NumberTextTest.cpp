/*
 * Covers the conversions between numbers and the text shown to users, with a decimal comma and
 * dots between thousands, plus the date, percentage change and change colour helpers. Text that is
 * no number gives a fixed fallback instead of an error, and values that cannot be shown give "0".
 * The last test holds the chart's text reader to the same results as the game instance's.
 */
#include "Chart/GraficoMotor.h"
#include "Session/ZendavoGameInstance.h"

#include "SessionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using GI = UZendavoGameInstance;

TEST(NumberText, TextoAFloatReadsDecimalCommaOrGivesOne)
{
	struct FCaso
	{
		const TCHAR* Texto;
		float Valor;
	};
	// The fallback is 1, not 0, so "0" and "0,00" must be told apart from text that cannot be
	// read. A trailing percent sign makes the whole text unreadable, and the 3.5e38 row is beyond
	// a float.
	const FCaso Casos[] = {
	    {TEXT("1.234,56"), 1234.56f},
	    {TEXT("12,5"), 12.5f},
	    {TEXT(""), 1.0f},
	    {TEXT("-0,75"), -0.75f},
	    {TEXT("0"), 0.0f},
	    {TEXT("0,00"), 0.0f},
	    {TEXT("n/d"), 1.0f},
	    {TEXT("1,5%"), 1.0f},
	    {TEXT("350.000.000.000.000.000.000.000.000.000.000.000.000"), 1.0f},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_FLOAT_EQ(GI::TextoAFloat(C.Texto), C.Valor) << FString(C.Texto).ToUtf8();
	}
}

TEST(NumberText, TextoAEnteroReadsWholeNumbersOrGivesZero)
{
	struct FCaso
	{
		const TCHAR* Texto;
		int32 Valor;
	};
	const FCaso Casos[] = {
	    {TEXT("1.234"), 1234},
	    {TEXT("12,5"), 0},
	    {TEXT("012"), 12},
	    {TEXT(""), 0},
	    {TEXT("-8"), -8},
	    {TEXT("3.000.000.000"), 0},
	    {TEXT("7a"), 0},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(GI::TextoAEntero(C.Texto), C.Valor) << FString(C.Texto).ToUtf8();
	}
}

TEST(NumberText, FormateaPrecio)
{
	struct FCaso
	{
		float Valor;
		int32 Decimales;
		const TCHAR* Texto;
	};
	// The size of the value limits the decimals: four are kept for 99.5 but two for 123.456. With
	// none asked for, the value is cut, not rounded, so 1234.56 gives 1.234. 999.999 rounds up to
	// 1000,00 without a dot, as grouping goes by the value before rounding. Decimal counts of -1
	// and 7 give "0". Two to the 68th does not fit in 64 bits, so its digits cannot be grouped
	// through an int64.
	const FCaso Casos[] = {
	    {12.3456f, 4, TEXT("12,3456")},
	    {123.456f, 4, TEXT("123,46")},
	    {99.5f, 4, TEXT("99,5000")},
	    {1234.5f, 4, TEXT("1.234,50")},
	    {-1234.5f, 2, TEXT("-1.234,50")},
	    {999.999f, 2, TEXT("1000,00")},
	    {5.0f, 7, TEXT("0")},
	    {5.0f, -1, TEXT("0")},
	    {0.5f, 0, TEXT("0")},
	    {-12.34f, 1, TEXT("-12,3")},
	    {1234.56f, 0, TEXT("1.234")},
	    {-1234.99f, 0, TEXT("-1.234")},
	    {9999.99f, 2, TEXT("9.999,99")},
	    {-9999.99f, 3, TEXT("-9.999,99")},
	    {10000.0f, 2, TEXT("10.000,00")},
	    // Above ten thousand in magnitude one decimal, rounded, for either sign.
	    {10000.05f, 2, TEXT("10.000,0")},
	    {12345.67f, 2, TEXT("12.345,7")},
	    {-12345.67f, 2, TEXT("-12.345,7")},
	    {11234.5f, 4, TEXT("11.234,5")},
	    {12345.64f, 1, TEXT("12.345,6")},
	    {99999.96f, 2, TEXT("100.000,0")},
	    {100000.5f, 3, TEXT("100.000,5")},
	    {1234567.89f, 2, TEXT("1.234.567,9")},
	    {-98765.43f, 1, TEXT("-98.765,4")},
	    {std::ldexp(1.0f, 68), 2, TEXT("295.147.905.179.352.825.856,0")},
	    {std::numeric_limits<float>::quiet_NaN(), 2, TEXT("0")},
	    {std::numeric_limits<float>::infinity(), 2, TEXT("0")},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(GI::FormateaPrecio(C.Valor, C.Decimales), C.Texto) << C.Valor << " " << C.Decimales;
	}
}

TEST(NumberText, FormateaNumeroSwapsSeparatorsAndCuts)
{
	EXPECT_EQ(GI::FormateaNumero(TEXT("1,234.56"), 0), TEXT("1.234,56"));
	// With the cut on, seven characters are kept, dots and comma included, so a comma may be left
	// at the end.
	EXPECT_EQ(GI::FormateaNumero(TEXT("12,345.678"), 1), TEXT("12.345,"));
	EXPECT_EQ(GI::FormateaNumero(TEXT("12,345.678"), 0), TEXT("12.345,678"));
	EXPECT_EQ(GI::FormateaNumero(TEXT("1234567"), 1), TEXT("1234567"));
	// An asterisk in the input comes out as a dot, so it is not preserved as text.
	EXPECT_EQ(GI::FormateaNumero(TEXT("2*3.5"), 0), TEXT("2.3,5"));
	EXPECT_EQ(GI::FormateaNumero(TEXT(""), 1), TEXT(""));
}

TEST(NumberText, TheSevenCharacterCutDropsDecimalsOnly)
{
	// The cut never shortens the whole part: "-12345678.25" keeps its nine characters and loses
	// only the comma and decimals. In "123456.7" the comma is the seventh character and stays.
	const struct
	{
		const TCHAR* Texto;
		const TCHAR* Cortado;
	} Casos[] = {
	    {TEXT("12345678"), TEXT("12345678")},
	    {TEXT("-1234567"), TEXT("-1234567")},
	    {TEXT("1234.5678"), TEXT("1234,56")},
	    {TEXT("-12345678.25"), TEXT("-12345678")},
	    {TEXT("12,345,678.5"), TEXT("12.345.678")},
	    {TEXT("123456.7"), TEXT("123456,")},
	    {TEXT("-12.5"), TEXT("-12,5")},
	};
	for (const auto& C : Casos)
	{
		EXPECT_EQ(GI::FormateaNumero(C.Texto, 1), C.Cortado) << FString(C.Texto).ToUtf8();
	}
}

TEST(NumberText, FormateaEnteroShowsEveryDigit)
{
	struct FCaso
	{
		int64 Valor;
		const TCHAR* Texto;
	};
	// Groups after the first need their zeros, or 1000000001 would read 1.0.1. The sign must not
	// count as a digit, which would give "-.123.456". The lowest int64 has no positive
	// counterpart, so it cannot be negated first.
	const FCaso Casos[] = {
	    {0, TEXT("0")},
	    {999, TEXT("999")},
	    {1000, TEXT("1.000")},
	    {1234567, TEXT("1.234.567")},
	    {1000000001, TEXT("1.000.000.001")},
	    {12345678901, TEXT("12.345.678.901")},
	    {-1234, TEXT("-1.234")},
	    {-123456, TEXT("-123.456")},
	    {std::numeric_limits<int64>::min(), TEXT("-9.223.372.036.854.775.808")},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(GI::FormateaEntero(C.Valor), C.Texto) << C.Valor;
	}
}

TEST(NumberText, FormateaMilesGroupsTheWholePartAndKeepsTheFraction)
{
	struct FCaso
	{
		double Valor;
		const TCHAR* Texto;
	};
	// 1.05 must keep the zero after the comma, or it would read as 1,5. Negative zero loses its
	// sign, and a value that is no number shows "0".
	const FCaso Casos[] = {
	    {1234567.0, TEXT("1.234.567")},
	    {999.0, TEXT("999")},
	    {100.0, TEXT("100")},
	    {0.0, TEXT("0")},
	    {-0.0, TEXT("0")},
	    {1.05, TEXT("1,05")},
	    {10.05, TEXT("10,05")},
	    {1000.05, TEXT("1.000,05")},
	    {1234.5, TEXT("1.234,5")},
	    {-123456.0, TEXT("-123.456")},
	    {-1234567.25, TEXT("-1.234.567,25")},
	    {std::nan(""), TEXT("0")},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(GI::FormateaMiles(C.Valor), C.Texto) << C.Valor;
	}
}

TEST(NumberText, FormateaFechaAndChange)
{
	EXPECT_EQ(GI::FormateaFecha(FDateTime(2024, 3, 5, 17, 30)), TEXT("05/03/2024"));
	// The year is filled to four digits, so the text is always ten characters for years up to
	// 9999.
	EXPECT_EQ(GI::FormateaFecha(FDateTime(987, 11, 22)), TEXT("22/11/0987"));

	// The change is a percentage of the second argument: (11 - 10) / 10 gives 10.
	EXPECT_FLOAT_EQ(GI::CalculaDiferencia(11.0f, 10.0f), 10.0f);
	EXPECT_FLOAT_EQ(GI::CalculaDiferencia(9.0f, 10.0f), -10.0f);
	// Live quotes carry no previous close.
	EXPECT_EQ(GI::CalculaDiferencia(11.0f, 0.0f), 0.0f);
	EXPECT_EQ(GI::CalculaDiferencia(0.0f, 0.0f), 0.0f);
	// The quotient overflows a float, and 0 is returned instead of infinity.
	EXPECT_EQ(GI::CalculaDiferencia(3.0e38f, 1.0e-30f), 0.0f);
}

TEST(NumberText, ColorCambioBySchemeAndDirection)
{
	UZendavoGameInstance* Juego = NewObject<UZendavoGameInstance>();
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	struct FCaso
	{
		float A;
		float B;
		int32 Esquema;
		FColor Color;
	};
	// Schemes outside 0 to 4 give one colour whatever the direction. Comparisons with NaN are
	// false both ways, so it gets the scheme's colour for no change.
	const FCaso Casos[] = {
	    {10, 9, 0, FColor(10, 160, 10, 255)},
	    {8, 9, 0, FColor(190, 10, 10, 255)},
	    {9, 9, 0, FColor(27, 98, 184, 255)},
	    {10, 9, 1, FColor(50, 220, 50, 255)},
	    {8, 9, 2, FColor(255, 40, 40, 255)},
	    {9, 9, 2, FColor(0, 255, 255, 255)},
	    {10, 9, 3, FColor(20, 140, 20, 255)},
	    {8, 9, 3, FColor(185, 20, 20, 255)},
	    {9, 9, 3, FColor(0, 255, 255, 255)},
	    {10, 9, 4, FColor(10, 140, 10, 255)},
	    {8, 9, 4, FColor(250, 20, 20, 255)},
	    {9, 9, 4, FColor(27, 98, 184, 255)},
	    {10, 9, 7, FColor(27, 98, 184, 255)},
	    {8, 9, -1, FColor(27, 98, 184, 255)},
	    {NaN, 9, 1, FColor(0, 255, 255, 255)},
	    {9, NaN, 0, FColor(27, 98, 184, 255)},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(Juego->ColorCambio(C.A, C.B, C.Esquema), C.Color) << C.A << " " << C.B << " " << C.Esquema;
	}
	EXPECT_EQ(Juego->ColorBlanco, FColor(255, 255, 255, 255));
	EXPECT_EQ(Juego->ColoresFilaOscuro[3], FColor(230, 230, 230, 220));
}

TEST(NumberText, TheChartsEventReaderIsTheSameReader)
{
	// The chart's copy once let a number too large for a float through as infinity.
	for (const TCHAR* Texto :
	    {TEXT("1.234,56"), TEXT(""), TEXT("-0,75"), TEXT("n/d"), TEXT("350.000.000.000.000.000.000.000.000.000.000.000.000"),
	        TEXT("-350.000.000.000.000.000.000.000.000.000.000.000.000"), TEXT("0,0000001")})
	{
		const float Grafico = FGraficoMotor::TextoAFloat(Texto);
		// Checked on its own because two infinities would pass the comparison below.
		EXPECT_TRUE(std::isfinite(Grafico)) << FString(Texto).ToUtf8();
		EXPECT_FLOAT_EQ(Grafico, GI::TextoAFloat(Texto)) << FString(Texto).ToUtf8();
	}
}
