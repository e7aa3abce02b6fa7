/*
 * Checks the forum's text helpers: encoding an outgoing message, joining a path to the server's
 * base, escaping rich text, accepting relative paths, finding a link and formatting an hour. The
 * helpers are static calls from a value to a result, so the tests need no window, transport or
 * set-up order. Most go through a table of inputs and expected results, and name the input when a
 * case fails. The escaping test also feeds its result to the rich text reader, to show that both
 * agree.
 */
#include "Social/TextoForo.h"

#include "UMG/TextWidgets.h"

#include <gtest/gtest.h>

namespace
{
	// Comparing as std::string makes the checks exact to the byte, while FString's == ignores case
	// and would accept "%2c" for "%2C". GoogleTest can also print the text on a failure.
	std::string U8(const FString& T) { return T.ToUtf8(); }
}

// "&" goes out as the word aajikij and an apostrophe as %22; other characters become their UTF-8
// bytes in upper-case hex, so ñ gives %C3%B1. Letters, digits and "-", "_", "~", "." stay.
TEST(FTextoForo, AMessageGoesOutWithItsAmpersandsApostrophesAndBytesEncoded)
{
	struct FCaso
	{
		const TCHAR* Escrito;
		const TCHAR* Enviado;
	} const Casos[] = {
	    {TEXT("a & b'c"), TEXT("a%20aajikij%20b%22c")},
	    {TEXT(""), TEXT("")},
	    {TEXT("   "), TEXT("%20%20%20")},
	    {TEXT("Sube 1,5% hoy"), TEXT("Sube%201%2C5%25%20hoy")},
	    {TEXT("a=b?c#d/e"), TEXT("a%3Db%3Fc%23d%2Fe")},
	    {TEXT("Niño €"), TEXT("Ni%C3%B1o%20%E2%82%AC")},
	    {TEXT("-emo1: ok_~."), TEXT("-emo1%3A%20ok_~.")},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(U8(FTextoForo::CodificaMensaje(C.Escrito)), U8(C.Enviado)) << U8(C.Escrito);
	}
}

TEST(FTextoForo, OnlyAPathThatIsNoWebAddressTakesTheBase)
{
	const FString Base = TEXT("http://datos");
	EXPECT_EQ(U8(FTextoForo::ConBase(Base, TEXT("/ForoUnreal?Tipo=0"))), "http://datos/ForoUnreal?Tipo=0");
	EXPECT_EQ(U8(FTextoForo::ConBase(Base, TEXT("https://otro/x"))), "https://otro/x");
	EXPECT_EQ(U8(FTextoForo::ConBase(Base, TEXT("HTTP://otro/x"))), "HTTP://otro/x");
	// A path that only holds "http" somewhere is the server's.
	EXPECT_EQ(U8(FTextoForo::ConBase(Base, TEXT("/MensajeNuevo?Men=ver%20http%3A%2F%2Fx"))),
	    "http://datos/MensajeNuevo?Men=ver%20http%3A%2F%2Fx");
	EXPECT_EQ(U8(FTextoForo::ConBase(Base, TEXT("httpx/y"))), "http://datoshttpx/y");
}

// "&", "<" and ">" are escaped while quotes stay. An entity already typed is escaped again, so
// "&lt;" is shown as those four characters. An emoji span passes just when its number and its
// content both fit.
TEST(FTextoForo, RichTextShowsOtherUsersMarkupAsTextButKeepsTheEmojiSpans)
{
	struct FCaso
	{
		const TCHAR* Texto;
		const TCHAR* Escapado;
	} const Casos[] = {
	    {TEXT("<b>negrita</b>"), TEXT("&lt;b&gt;negrita&lt;/b&gt;")},
	    {TEXT("a & b"), TEXT("a &amp; b")},
	    {TEXT("&lt;"), TEXT("&amp;lt;")},
	    {TEXT("<img id=\"EmojiChat1\"/>"), TEXT("&lt;img id=\"EmojiChat1\"/&gt;")},
	    {TEXT("x<span class=\"Emo1\">&emsp;</span>y"), TEXT("x<span class=\"Emo1\">&emsp;</span>y")},
	    {TEXT("<SPAN class=\"Emo46\">&emsp;</SPAN>"), TEXT("<SPAN class=\"Emo46\">&emsp;</SPAN>")},
	    // Not one of the 46: escaped like any other tag.
	    {TEXT("<span class=\"Emo47\">&emsp;</span>"), TEXT("&lt;span class=\"Emo47\"&gt;&amp;emsp;&lt;/span&gt;")},
	    {TEXT("<span class=\"Emo1\">x</span>"), TEXT("&lt;span class=\"Emo1\"&gt;x&lt;/span&gt;")},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(U8(FTextoForo::EscapaTextoRico(C.Texto)), U8(C.Escapado)) << U8(C.Texto);
	}
	// What the markup reader shows of an escaped text is the text itself, in one plain run.
	const FString Texto = TEXT("<Rojo>grita</> & <img id=\"x\"/>");
	// Round trip: the reader must undo the escaping and find no tag, so it yields a single part
	// without a style name.
	const TArray<FKalvRichTextMarkup::FPart> Partes = FKalvRichTextMarkup::Parse(FTextoForo::EscapaTextoRico(Texto));
	ASSERT_EQ(Partes.Num(), 1);
	EXPECT_TRUE(Partes[0].Parse.Name.IsEmpty());
	EXPECT_EQ(U8(Partes[0].Content), U8(Texto));
}

// Accepts names of letters, digits, "_", "-" and "." joined by single slashes. A percent sign is
// refused outright, so "%2e%2e/x" cannot bring in a parent folder in encoded form.
TEST(FTextoForo, OnlyAPlainRelativePathMayBecomeAnAddress)
{
	struct FCaso
	{
		const TCHAR* Ruta;
		bool Vale;
	} const Casos[] = {
	    {TEXT("Fotos/ana.png"), true},
	    {TEXT("foto11.png"), true},
	    {TEXT("a_b-c.d/e"), true},
	    {TEXT(""), false},
	    {TEXT("../ForoUnreal"), false},
	    {TEXT("Fotos/../../x"), false},
	    {TEXT("/ForoUnreal"), false},
	    {TEXT("x//y"), false},
	    {TEXT("http://otro/x.png"), false},
	    {TEXT("x.png?Tipo=GuardoForoBorrar"), false},
	    {TEXT("x.png#a"), false},
	    {TEXT("%2e%2e/x"), false},
	    {TEXT("a b.png"), false},
	    {TEXT("a\\b"), false},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(FTextoForo::EsRutaRelativa(C.Ruta), C.Vale) << U8(C.Ruta);
	}
}

// The scheme is matched in either case but returned as written, and the first of two links wins.
// Plain http does not count.
TEST(FTextoForo, TheFirstHttpsLinkRunsToTheNextSpace)
{
	struct FCaso
	{
		const TCHAR* Texto;
		const TCHAR* Enlace;
	} const Casos[] = {
	    {TEXT("mira https://a.es/x y más"), TEXT("https://a.es/x")},
	    {TEXT("al final https://a.es/x"), TEXT("https://a.es/x")},
	    {TEXT("HTTPS://A.es dos https://b.es"), TEXT("HTTPS://A.es")},
	    {TEXT("solo http://a.es"), TEXT("")},
	    {TEXT("sin enlace"), TEXT("")},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(U8(FTextoForo::PrimerEnlace(C.Texto)), U8(C.Enlace)) << U8(C.Texto);
	}
}

TEST(FTextoForo, TheHourOfTicksHasNoLeadingZero)
{
	// Minutes and seconds keep two digits while the hour does not: 9:05:07, and midnight is
	// 0:00:00.
	EXPECT_EQ(U8(FTextoForo::HoraDeTicks(FDateTime(2024, 3, 5, 9, 5, 7).GetTicks())), "9:05:07");
	EXPECT_EQ(U8(FTextoForo::HoraDeTicks(FDateTime(2024, 3, 5, 0, 0, 0).GetTicks())), "0:00:00");
	EXPECT_EQ(U8(FTextoForo::HoraDeTicks(FDateTime(2024, 3, 5, 23, 59, 59).GetTicks())), "23:59:59");
}
