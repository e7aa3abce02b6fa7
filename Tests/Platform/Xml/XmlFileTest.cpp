/*
 * Parses XML through FXmlFile and checks the FXmlNode tree it yields, from an ordinary document to
 * broken and oversized ones. Text goes in directly with ConstructFromBuffer; without that argument
 * the constructor takes its string as a path. Where a test goes on to read nodes it asserts
 * success first, since a failed load leaves the root null. Boundary inputs are generated from the
 * limits FXmlFile publishes, so they follow when a limit changes.
 */
#include "Xml/XmlParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
	const std::string FixturePath = std::string(KALV_SOURCE_DIR) + "/Tests/Platform/Xml/Fixtures/ChartDocument.xml";

	// Binary mode keeps the line endings as they are on disk. If the file can't be opened the
	// result is empty text, which the parser rejects, so the caller's IsValid assertion stops the
	// test.
	FString ReadFixture()
	{
		std::ifstream Stream(FixturePath, std::ios::binary);
		std::stringstream Text;
		Text << Stream.rdbuf();
		return FString(Text.str());
	}

	// A missing child gives the marker "<absent>", which tells it apart from an element that is
	// present but empty. A null Parent gives the same marker, so a lookup through a missing group
	// fails its comparison instead of crashing.
	std::string Content(const FXmlNode* Parent, const TCHAR* Tag)
	{
		const FXmlNode* Child = Parent ? Parent->FindChildNode(Tag) : nullptr;
		return Child ? Child->GetContent().ToUtf8() : "<absent>";
	}

	// Looks at direct children and keeps their order. Unlike Content, it needs a non-null Parent.
	TArray<const FXmlNode*> ChildrenNamed(const FXmlNode* Parent, const TCHAR* Tag)
	{
		TArray<const FXmlNode*> Out;
		for (const FXmlNode* Child : Parent->GetChildrenNodes())
		{
			if (Child->GetTag() == Tag)
			{
				Out.Add(Child);
			}
		}
		return Out;
	}

	std::string Repeat(const std::string& Part, int32 Count)
	{
		std::string Out;
		// Count is widened before the multiplication, so the product is computed in size_t; "</a>"
		// repeated 100000 times reserves 400000 bytes at once. Count must not be negative, as the
		// cast would turn it into a huge size.
		Out.reserve(Part.size() * size_t(Count));
		for (int32 I = 0; I < Count; ++I)
		{
			Out += Part;
		}
		return Out;
	}
}

TEST(XmlFile, ReadsAChartDocumentFromMemory)
{
	const FXmlFile File(ReadFixture(), EConstructMethod::ConstructFromBuffer);
	ASSERT_TRUE(File.IsValid()) << File.GetLastError().ToUtf8();
	const FXmlNode* Root = File.GetRootNode();
	ASSERT_NE(Root, nullptr);
	EXPECT_EQ(Root->GetTag().ToUtf8(), "Ventana");

	// Tags are found without regard to case; the writer's bare "&" is kept as text.
	EXPECT_EQ(Content(Root, TEXT("nombre")), "Banco Santander & Cia");
	EXPECT_EQ(Content(Root, TEXT("FORMATODARK")), "1");
	EXPECT_EQ(Content(Root, TEXT("HastaInFe")), "5/3/2024 9:05:00");
	EXPECT_EQ(Content(Root, TEXT("TextoColor")), "<absent>");
	EXPECT_EQ(Content(Root->FindChildNode(TEXT("Valores")), TEXT("Codigo")), "ES0113900J37");
	EXPECT_EQ(Content(Root->FindChildNode(TEXT("Valores")), TEXT("Plaza")), "MC");
	EXPECT_EQ(Content(Root, TEXT("Valores")), ""); // a group has no text of its own

	const TArray<const FXmlNode*> Indicadores = ChildrenNamed(Root, TEXT("Indicadores"));
	ASSERT_EQ(Indicadores.Num(), 2);
	EXPECT_EQ(Content(Indicadores[0], TEXT("Indicador")), "2");
	EXPECT_EQ(Content(Indicadores[1], TEXT("Indicador")), "7");
	const FXmlNode* Dibujo = Indicadores[1]->FindChildNode(TEXT("Dibujo"));
	ASSERT_NE(Dibujo, nullptr);
	// A decimal comma stays as written, because content is text and the parser does not convert
	// numbers.
	EXPECT_EQ(Content(Dibujo, TEXT("entryStartY")), "0,5");
	ASSERT_NE(Dibujo->GetNextNode(), nullptr);
	EXPECT_EQ(Content(Dibujo->GetNextNode(), TEXT("Nombre")), "Flecha");
	EXPECT_EQ(Dibujo->GetNextNode()->GetNextNode(), nullptr);

	// The drawings nested in the second Indicadores group are not counted here, since the search
	// covers only the root's own children. The null next node below also shows that this drawing
	// is the root's last child.
	const TArray<const FXmlNode*> Dibujos = ChildrenNamed(Root, TEXT("Dibujo"));
	ASSERT_EQ(Dibujos.Num(), 1);
	EXPECT_EQ(Content(Dibujos[0], TEXT("TextoRectangle")), "Soporte-r-nclave");
	EXPECT_EQ(Dibujos[0]->GetNextNode(), nullptr);

	// Siblings chain in document order.
	int32 Count = 0;
	for (const FXmlNode* Node = Root->GetFirstChildNode(); Node; Node = Node->GetNextNode())
	{
		// Compares addresses, so the sibling chain and the child array must expose the same nodes
		// and not equal copies.
		ASSERT_EQ(Node, Root->GetChildrenNodes()[Count]);
		++Count;
	}
	EXPECT_EQ(Count, Root->GetChildrenNodes().Num());
	// Tied to the number of root children in the fixture; the load from disk in the next test
	// expects the same 39, so change both with the fixture.
	EXPECT_EQ(Count, 39);
}

TEST(XmlFile, ReadsAttributesEntitiesAndFiles)
{
	// The raw string begins right at the XML declaration, which may not be preceded by even a line
	// break. It mixes both quote styles, entities, CDATA, a comment and an empty element.
	const FXmlFile File(FString(R"(<?xml version="1.0" encoding="UTF-8"?>
<Malla Filas="2" columnas='3'>
	<Celda id="1">a &lt;b&gt; &amp; &#233;<![CDATA[<raw>]]></Celda>
	<!-- nota -->
	<Celda/>
</Malla>)"),
	    EConstructMethod::ConstructFromBuffer);
	ASSERT_TRUE(File.IsValid()) << File.GetLastError().ToUtf8();
	const FXmlNode* Root = File.GetRootNode();
	EXPECT_EQ(Root->GetAttribute(TEXT("filas")).ToUtf8(), "2");
	EXPECT_EQ(Root->GetAttribute(TEXT("Columnas")).ToUtf8(), "3");
	EXPECT_TRUE(Root->GetAttribute(TEXT("nada")).IsEmpty());
	ASSERT_EQ(Root->GetAttributes().Num(), 2);
	// Lookup ignores case, but the stored name keeps its spelling and its place in the document.
	EXPECT_EQ(Root->GetAttributes()[1].GetTag().ToUtf8(), "columnas");
	// The comment between the two cells does not become a node.
	ASSERT_EQ(Root->GetChildrenNodes().Num(), 2);
	// Plain text, decoded entities and CDATA are joined into one string. &#233; is U+00E9, which
	// is C3 A9 in UTF-8.
	EXPECT_EQ(Root->GetChildrenNodes()[0]->GetContent().ToUtf8(), "a <b> & \xC3\xA9<raw>");
	EXPECT_TRUE(Root->GetChildrenNodes()[1]->GetContent().IsEmpty());
	EXPECT_TRUE(Root->GetContent().IsEmpty()); // indentation between elements is not content

	// The braces matter: with parentheses this line would declare a function taking an FString
	// parameter called FixturePath.
	const FXmlFile FromFile{FString(FixturePath)};
	ASSERT_TRUE(FromFile.IsValid()) << FromFile.GetLastError().ToUtf8();
	EXPECT_EQ(FromFile.GetRootNode()->GetChildrenNodes().Num(), 39);

	const FXmlFile Missing(FString(FixturePath + ".missing"));
	EXPECT_FALSE(Missing.IsValid());
	EXPECT_FALSE(Missing.GetLastError().IsEmpty());
}

TEST(XmlFile, RejectsBrokenDocuments)
{
	// Each entry breaks one rule, such as no root, an unclosed or crossed element, an unquoted
	// attribute value or a name starting with a digit. "<Ventana></ventana>" shows that end tags
	// must match in case, although lookups ignore it.
	const char* Texts[] = {
	    "",
	    "   ",
	    "texto suelto",
	    "<Ventana>",
	    "<Ventana><Nombre>x</Ventana>",
	    "<Ventana></ventana>",
	    "<a><b></a></b>",
	    "<a x=1/>",
	    "<a>1</a",
	    "<!-- solo un comentario -->",
	    "<1a/>",
	};
	for (const char* Text : Texts)
	{
		FXmlFile File(FString(Text), EConstructMethod::ConstructFromBuffer);
		EXPECT_FALSE(File.IsValid()) << Text;
		EXPECT_EQ(File.GetRootNode(), nullptr) << Text;
		EXPECT_FALSE(File.GetLastError().IsEmpty()) << Text;
	}

	// A failed load replaces an earlier document rather than leaving a stale tree.
	FXmlFile File(FString("<a><b/></a>"), EConstructMethod::ConstructFromBuffer);
	ASSERT_TRUE(File.IsValid());
	EXPECT_FALSE(File.LoadFile(FString("<a>"), EConstructMethod::ConstructFromBuffer));
	EXPECT_EQ(File.GetRootNode(), nullptr);
	EXPECT_TRUE(File.LoadFile(FString("<c/>"), EConstructMethod::ConstructFromBuffer));
	EXPECT_EQ(File.GetRootNode()->GetTag().ToUtf8(), "c");
	EXPECT_TRUE(File.GetLastError().IsEmpty());
}

TEST(XmlFile, EnforcesDepthSizeAndElementLimits)
{
	// Depth counts elements, so 3 gives "<a><a><a>x</a></a></a>" with the text inside the third.
	const auto Nested = [](int32 Depth) { return FString(Repeat("<a>", Depth) + "x" + Repeat("</a>", Depth)); };
	{
		const FXmlFile File(Nested(FXmlFile::MaxDepth), EConstructMethod::ConstructFromBuffer);
		ASSERT_TRUE(File.IsValid()) << File.GetLastError().ToUtf8();
		// Starts at 1 because the root itself is the first level.
		int32 Depth = 1;
		const FXmlNode* Node = File.GetRootNode();
		for (; Node->GetFirstChildNode(); Node = Node->GetFirstChildNode())
		{
			++Depth;
		}
		EXPECT_EQ(Depth, FXmlFile::MaxDepth);
		EXPECT_EQ(Node->GetContent().ToUtf8(), "x");
	}
	// One level too many tests the exact boundary. 100000 levels must end in the same error and
	// not in an exhausted call stack.
	for (const int32 Depth : {FXmlFile::MaxDepth + 1, 100000})
	{
		const FXmlFile File(Nested(Depth), EConstructMethod::ConstructFromBuffer);
		EXPECT_FALSE(File.IsValid()) << Depth;
		EXPECT_NE(File.GetLastError().Find(TEXT("deeper")), INDEX_NONE) << File.GetLastError().ToUtf8();
	}

	// Built as UTF-16 directly: converting 16 MiB of UTF-8 is slow under the sanitizers.
	const auto Padded = [](const TCHAR* Start, int64 Units, TCHAR Fill, const TCHAR* End)
	{ return FString(std::u16string(Start) + std::u16string(size_t(Units), Fill) + std::u16string(End)); };
	// "<a/>" takes 4 units, so this text has exactly MaxDocumentSize bytes and must pass; the next
	// one is a single space longer and must fail.
	EXPECT_TRUE(FXmlFile(Padded(u"<a/>", FXmlFile::MaxDocumentSize - 4, u' ', u""), EConstructMethod::ConstructFromBuffer).IsValid());
	const FXmlFile Large(Padded(u"<a/>", FXmlFile::MaxDocumentSize - 3, u' ', u""), EConstructMethod::ConstructFromBuffer);
	EXPECT_FALSE(Large.IsValid());
	EXPECT_NE(Large.GetLastError().Find(TEXT("larger")), INDEX_NONE);
	// The limit is on the UTF-8 text: two-byte characters count twice.
	const FXmlFile Wide(Padded(u"<a>", FXmlFile::MaxDocumentSize / 2, u'\u00E9', u"</a>"), EConstructMethod::ConstructFromBuffer);
	EXPECT_FALSE(Wide.IsValid());
	EXPECT_NE(Wide.GetLastError().Find(TEXT("larger")), INDEX_NONE);

	// The root counts too, so this makes MaxElements + 1 elements. Searching the error for a word
	// shows which limit stopped the load.
	const FXmlFile Many(FString("<r>" + Repeat("<b/>", FXmlFile::MaxElements) + "</r>"), EConstructMethod::ConstructFromBuffer);
	EXPECT_FALSE(Many.IsValid());
	EXPECT_NE(Many.GetLastError().Find(TEXT("elements")), INDEX_NONE);
}
