// The value texts of the chart document: how numbers, colours, dates and switches are written and
// read, the drawing codes, and the escaping of texts.
#include "Chart/DatosDibujo.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Session/ZendavoGameInstance.h"
#include "Xml/XmlParser.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const FString& Texto, std::ostream* Salida) { *Salida << '"' << Texto.ToUtf8() << '"'; }

namespace
{
	// A group element with one child of that text, as the reader finds it.
	struct FNodo
	{
		explicit FNodo(const FString& Hijos) : Archivo(TEXT("<G>") + Hijos + TEXT("</G>"), EConstructMethod::ConstructFromBuffer) {}
		const FXmlNode* Raiz() const { return Archivo.GetRootNode(); }
		FXmlFile Archivo;
	};

	FNodo Con(const TCHAR* Etiqueta, const FString& Valor) { return FNodo(UUserWidGrafico::EscribirXml(Etiqueta, Valor)); }
}

TEST(DocumentoValores, NumbersAreWrittenAndReadInTheirEncodings)
{
	// The four-decimal form: seven characters at most, a point, no separators.
	struct FDecimal
	{
		double Valor;
		const TCHAR* Texto;
	};
	for (const FDecimal& C : {FDecimal{-2.0, TEXT("-2.0000")}, FDecimal{0.15, TEXT("0.1500")}, FDecimal{12345.6, TEXT("12345.6")},
	         FDecimal{12.5, TEXT("12.5000")}, FDecimal{1234.5678, TEXT("1234.56")}, FDecimal{0.02, TEXT("0.0200")}})
	{
		EXPECT_EQ(UUserWidGrafico::DecimalATexto(C.Valor), C.Texto) << C.Valor;
	}
	EXPECT_EQ(UUserWidGrafico::EnteroATexto(14.9), TEXT("14"));
	EXPECT_EQ(UUserWidGrafico::EnteroATexto(-2.7), TEXT("-2")) << "truncated toward zero";
	EXPECT_EQ(UUserWidGrafico::EnteroATexto(123456789.0), TEXT("123456789")) << "no separators";

	// Whole numbers: -1 when missing or no number, so a grouped 1,000 reads back as -1.
	struct FEntero
	{
		const TCHAR* Texto;
		int32 Valor;
	};
	for (const FEntero& C : {FEntero{TEXT("42"), 42}, FEntero{TEXT("-3"), -3}, FEntero{TEXT("1,000"), -1}, FEntero{TEXT("12,5"), -1},
	         FEntero{TEXT("abc"), -1}, FEntero{TEXT(""), -1}, FEntero{TEXT("99999999999"), -1}})
	{
		EXPECT_EQ(UUserWidGrafico::LeerXml(Con(TEXT("N"), C.Texto).Raiz(), TEXT("N")), C.Valor) << FString(C.Texto).ToUtf8();
	}
	EXPECT_EQ(UUserWidGrafico::LeerXml(FNodo(FString()).Raiz(), TEXT("N")), -1);
	EXPECT_EQ(FString::FormatAsNumber(1000), TEXT("1,000"));

	// Decimals: a comma is the decimal point; missing, invalid or infinite gives 0.
	struct FLeido
	{
		const TCHAR* Texto;
		float Valor;
	};
	for (const FLeido& C :
	    {FLeido{TEXT("12,5"), 12.5f}, FLeido{TEXT("1234,5678"), 1234.5678f}, FLeido{TEXT("0.02"), 0.02f}, FLeido{TEXT("-4,25"), -4.25f},
	        FLeido{TEXT("x"), 0.0f}, FLeido{TEXT("inf"), 0.0f}, FLeido{TEXT("1e999"), 0.0f}, FLeido{TEXT("0x10"), 0.0f}})
	{
		EXPECT_FLOAT_EQ(UUserWidGrafico::LeerDecimalXml(Con(TEXT("D"), C.Texto).Raiz(), TEXT("D")), C.Valor) << FString(C.Texto).ToUtf8();
	}
	EXPECT_EQ(UUserWidGrafico::LeerDecimalXml(FNodo(FString()).Raiz(), TEXT("D")), 0.0f);
}

TEST(DocumentoValores, ColoursAreHexOrSignedArgbAndBlackWhenMissing)
{
	struct FCaso
	{
		const TCHAR* Texto;
		uint32 Argb;
	};
	const FCaso Casos[] = {
	    // An ARGB number saved signed: its red, green and blue, made opaque.
	    {TEXT("-7286533"), 0xff90d0fbu},
	    {TEXT("-16777216"), 0xff000000u},
	    {TEXT("FF0000FF"), 0xffff0000u},
	    {TEXT("00FF0080"), 0x8000ff00u},
	    {TEXT("#0000FF"), 0xff0000ffu},
	    // A "-" that is no number is white; other text the hex reader's black.
	    {TEXT("-x1"), 0xffffffffu},
	    {TEXT("verde"), 0xff000000u},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(UUserWidGrafico::LeerColorXml(Con(TEXT("C"), C.Texto).Raiz(), TEXT("C")), C.Argb) << FString(C.Texto).ToUtf8();
	}
	EXPECT_EQ(UUserWidGrafico::LeerColorXml(FNodo(FString()).Raiz(), TEXT("C")), 0xff000000u);
	// The writer's form reads back as it was.
	const uint32 Argb = 0x80a907e4u;
	EXPECT_EQ(FColor(Argb).ToHex(), TEXT("A907E480"));
	EXPECT_EQ(UUserWidGrafico::LeerColorXml(Con(TEXT("C"), FColor(Argb).ToHex()).Raiz(), TEXT("C")), Argb);
}

TEST(DocumentoValores, DatesKeepMidnightAndMissingOnesAreTheZeroDate)
{
	struct FCaso
	{
		FDateTime Fecha;
		const TCHAR* Texto;
	};
	const FCaso Casos[] = {
	    {FDateTime(2024, 3, 5, 9, 5, 7), TEXT("5/3/2024 9:05:07")},
	    {FDateTime(2024, 12, 31, 23, 59, 0), TEXT("31/12/2024 23:59:00")},
	    // Currencies and crypto trade from midnight: a point at 00:xx stays there.
	    {FDateTime(2024, 3, 5, 0, 30, 0), TEXT("5/3/2024 0:30:00")},
	    {FDateTime(0), TEXT("1/1/1 0:00:00")},
	};
	for (const FCaso& C : Casos)
	{
		const FString Texto = UUserWidGrafico::FechaATexto(C.Fecha);
		EXPECT_EQ(Texto, C.Texto);
		EXPECT_EQ(UUserWidGrafico::LeerFechaXml(Con(TEXT("F"), Texto).Raiz(), TEXT("F")), C.Fecha) << FString(C.Texto).ToUtf8();
	}
	EXPECT_EQ(UUserWidGrafico::LeerFechaXml(FNodo(FString()).Raiz(), TEXT("F")), FDateTime(0));
	// The server's texts keep their rule: hour 0 is the session's opening.
	EXPECT_EQ(UZendavoGameInstance::LeeFechaHora(TEXT("5/3/2024 0:30:00")), FDateTime(2024, 3, 5, 8, 30, 0));
	EXPECT_EQ(UZendavoGameInstance::TextoAFechaHora(TEXT("05/03/2024 00:30:00")), FDateTime(2024, 3, 5, 8, 30, 0));
	EXPECT_EQ(UZendavoGameInstance::LeeFechaHoraPropia(TEXT("5/3/2024 26:30:15")), FDateTime(2024, 3, 5, 0, 30, 15));
}

TEST(DocumentoValores, DrawingCodesMapBothWaysAndUnknownOnesAreLines)
{
	struct FCaso
	{
		int32 Tipo;
		int32 Codigo;
	};
	const FCaso Tabla[] = {
	    {1, 19}, {2, 13}, {3, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 5}, {10, 6}, {12, 18}, {15, 7}, {16, 8}, {17, 9}, {18, 12}};
	for (const FCaso& C : Tabla)
	{
		EXPECT_EQ(UUserWidGrafico::CodigoDibujo(C.Tipo), C.Codigo) << C.Tipo;
		EXPECT_EQ(UUserWidGrafico::TipoDibujo(C.Codigo), C.Tipo) << C.Codigo;
	}
	// A kind without a code is written as a line's and comes back as a line.
	EXPECT_EQ(UUserWidGrafico::CodigoDibujo(4), 0);
	for (const int32 Codigo : {-1, 10, 11, 14, 99})
	{
		EXPECT_EQ(UUserWidGrafico::TipoDibujo(Codigo), FDatosDibujo::Linea) << Codigo;
	}
}

TEST(DocumentoValores, TextsAreEscapedSoACraftedOneAddsNoElementsAndOldOnesStillRead)
{
	// Plain texts keep the form they always had.
	EXPECT_EQ(UUserWidGrafico::EscribirXml(TEXT("Nombre"), TEXT("Soporte [1] -n")), TEXT("<Nombre>Soporte [1] -n</Nombre>"));
	const FString Malicioso = TEXT("x</Nombre><Indicadores><Indicador>4</Indicador></Indicadores><Nombre>");
	struct FCaso
	{
		FString Texto;
		FString Escrito;
	};
	const FCaso Casos[] = {
	    {Malicioso,
	        TEXT("<N>x&lt;/Nombre&gt;&lt;Indicadores&gt;&lt;Indicador&gt;4&lt;/Indicador&gt;&lt;/Indicadores&gt;&lt;Nombre&gt;</N>")},
	    {TEXT("A & B"), TEXT("<N>A &amp; B</N>")},
	    {TEXT("&amp;"), TEXT("<N>&amp;amp;</N>")},
	    // The parser would drop blanks alone and turn a carriage return into a line feed.
	    {TEXT("  "), TEXT("<N>&#32;&#32;</N>")},
	    {TEXT("a\rb"), TEXT("<N>a&#13;b</N>")},
	};
	for (const FCaso& C : Casos)
	{
		const FString Escrito = UUserWidGrafico::EscribirXml(TEXT("N"), C.Texto);
		EXPECT_EQ(Escrito, C.Escrito);
		const FNodo Nodo(Escrito);
		ASSERT_NE(Nodo.Raiz(), nullptr) << Escrito.ToUtf8();
		EXPECT_EQ(Nodo.Raiz()->GetChildrenNodes().Num(), 1);
		const FXmlNode* N = Nodo.Raiz()->FindChildNode(TEXT("N"));
		ASSERT_NE(N, nullptr);
		EXPECT_TRUE(N->GetChildrenNodes().IsEmpty());
		EXPECT_TRUE(N->GetContent().Equals(C.Texto, ESearchCase::CaseSensitive)) << N->GetContent().ToUtf8();
	}
	// A document written before the escaping: a bare "&" reads as itself.
	const FNodo Viejo(TEXT("<N>Compra & venta</N>"));
	ASSERT_NE(Viejo.Raiz(), nullptr);
	EXPECT_EQ(Viejo.Raiz()->FindChildNode(TEXT("N"))->GetContent(), TEXT("Compra & venta"));
}
