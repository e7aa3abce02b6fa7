/*
 * Converts reflected records to JSON text and back, and checks the exact output, round trips,
 * tolerant reading, refusal of malformed text and the limit on nesting. The record types register
 * their fields with KPROP, and the converter reaches them through StaticStruct. MakeFull builds a
 * populated record and ToJson turns a record into a string, which also serves as a snapshot: equal
 * strings before and after a read mean that no written field changed. References are absent from
 * that snapshot because the writer leaves them out. The enum test builds its UScriptStruct and
 * property by hand, so that it can attach a table of enum names.
 */
#include "Json/JsonObjectConverter.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
	// Values run 0, 1, 7, so a converter that confused a value with its position in the list would
	// be caught. The uint8 base sets the range: 256 must be refused for a field of this type.
	enum class ETestLado : uint8
	{
		Izquierda,
		Derecha,
		Centro = 7
	};
}

// Serves as array element and as map value, which makes the converter recurse into a nested
// record. It is brace-initialised by position as Id, Etiqueta, Pos, so reordering the fields
// breaks those initialisers.
struct FTestPunto
{
	DECLARE_KALV_STRUCT(FTestPunto)
	int32 Id = 0;
	FString Etiqueta;
	FVector2D Pos;
};

// The expected texts list the keys in the order registered here; moving a line changes the output.
IMPLEMENT_KALV_STRUCT(FTestPunto)
{
	KPROP(Id);
	KPROP(Etiqueta);
	KPROP(Pos);
}

// Every kind of field the converter handles, plus references it must leave out.
struct FTestVentanas
{
	DECLARE_KALV_STRUCT(FTestVentanas)
	int32 Ventanas = 0;
	FString Nombre;
	// Written as the key iSIN, since just the first letter is lowered.
	FString ISIN;
	bool bActive = false;
	float Escala = 1.0f;
	double Precio = 0.0;
	int64 Volumen = 0;
	uint8 Fondo = 0;
	uint64 Marca = 0;
	int8 Signo = 0;
	ETestLado Lado = ETestLado::Izquierda;
	FName Etiqueta;
	FText Titulo;
	FDateTime Desde;
	FVector2D Posicion;
	FColor Color;
	FLinearColor Tinte;
	TArray<FString> Codigos;
	TArray<FVector2D> Tamanos;
	TArray<FDateTime> Fechas;
	TArray<FTestPunto> Puntos;
	TMap<FString, int32> Cuentas;
	TMap<int32, FTestPunto> PorId;
	// Stays null in these tests, as do Fuerte and Debil. The three cover a raw, an owning and a
	// weak kind of reference.
	UObject* Propietario = nullptr;
	TObjectPtr<UObject> Fuerte;
	TWeakObjectPtr<UObject> Debil;
};

// The three reference fields are registered like the rest, so their absence from the output comes
// from the converter and not from a forgotten KPROP.
IMPLEMENT_KALV_STRUCT(FTestVentanas)
{
	KPROP(Ventanas);
	KPROP(Nombre);
	KPROP(ISIN);
	KPROP(bActive);
	KPROP(Escala);
	KPROP(Precio);
	KPROP(Volumen);
	KPROP(Fondo);
	KPROP(Marca);
	KPROP(Signo);
	KPROP(Lado);
	KPROP(Etiqueta);
	KPROP(Titulo);
	KPROP(Desde);
	KPROP(Posicion);
	KPROP(Color);
	KPROP(Tinte);
	KPROP(Codigos);
	KPROP(Tamanos);
	KPROP(Fechas);
	KPROP(Puntos);
	KPROP(Cuentas);
	KPROP(PorId);
	KPROP(Propietario);
	KPROP(Fuerte);
	KPROP(Debil);
}

// The default values are the test data: the formatting test writes a default-constructed record
// and compares the whole text, so a change to a default needs the same change in the expected
// string.
struct FTestPequeno
{
	DECLARE_KALV_STRUCT(FTestPequeno)
	int32 Ventanas = 2;
	// Holds quotes and a line break, which must come out as escapes.
	FString Nombre = TEXT("Ibex \"35\"\n");
	bool bActive = true;
	FString ISIN = TEXT("ES0113900J37");
	TArray<int32> Tipo = {1, 12};
	TArray<FString> Vacio;
	FVector2D Pos = FVector2D(1.5, -2.0);
	// Must be written as 0.1. Widened to double, the float would print as 0.10000000149011612.
	float Escala = 0.1f;
	FDateTime Desde = FDateTime(2024, 3, 5, 9, 5, 0, 250);
	UObject* Propietario = nullptr;
	TArray<FTestPunto> Puntos = {FTestPunto{3, FString(), FVector2D()}};
	// Inserted as b, then a, so sorted output would fail the text comparison.
	TMap<FString, int32> Cuentas = {{TEXT("b"), 2}, {TEXT("a"), 1}};
};

IMPLEMENT_KALV_STRUCT(FTestPequeno)
{
	KPROP(Ventanas);
	KPROP(Nombre);
	KPROP(bActive);
	KPROP(ISIN);
	KPROP(Tipo);
	KPROP(Vacio);
	KPROP(Pos);
	KPROP(Escala);
	KPROP(Desde);
	KPROP(Propietario);
	KPROP(Puntos);
	KPROP(Cuentas);
}

// A record type that contains itself: nesting depth comes from the data.
struct FTestArbol
{
	DECLARE_KALV_STRUCT(FTestArbol)
	int32 Valor = 0;
	TArray<FTestArbol> Hijos;
};

IMPLEMENT_KALV_STRUCT(FTestArbol)
{
	KPROP(Valor);
	KPROP(Hijos);
}

namespace
{
	// A failed write is recorded without ending the test, because EXPECT continues; the caller
	// then gets whatever Out holds.
	std::string ToJson(const FTestVentanas& R)
	{
		FString Out;
		EXPECT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(R, Out));
		return Out.ToUtf8();
	}

	std::string Utf8(const FString& S) { return S.ToUtf8(); }

	// Fills the non-reference fields with values that differ from their defaults, several of them
	// at the edge of their type. The conversion table relies on details such as Ventanas being 3,
	// so check its cases before changing a value here.
	FTestVentanas MakeFull()
	{
		FTestVentanas R;
		R.Ventanas = 3;
		// Mixes letters outside ASCII with a quote, a backslash, a tab and control character 1,
		// which JSON does not allow unescaped inside a string.
		R.Nombre = TEXT("Título ñ € \"q\" \\ /\t\x01");
		R.ISIN = TEXT("ES0113900J37");
		R.bActive = true;
		R.Escala = 0.1f;
		// One third has no finite binary or decimal form, so the exact comparison after the round
		// trip fails if the writer rounds to too few digits.
		R.Precio = 1.0 / 3.0;
		R.Volumen = 9007199254740993; // not representable as a double
		R.Fondo = 255;
		// Above the int64 maximum, so the value is lost if it passes through a signed integer or a
		// double.
		R.Marca = std::numeric_limits<uint64>::max();
		R.Signo = -128;
		R.Lado = ETestLado::Centro;
		R.Etiqueta = FName(TEXT("MercadoContinuo"));
		R.Titulo = FText::FromString(TEXT("Gráfico"));
		R.Desde = FDateTime(2024, 3, 5, 9, 5, 7, 123);
		R.Posicion = FVector2D(-650.0, -450.25);
		R.Color = FColor(10, 20, 30, 40);
		R.Tinte = FLinearColor(0.25f, 0.5f, 0.1f, 1.0f);
		R.Codigos = {TEXT("ES0113900J37"), FString(), TEXT("a\nb")};
		R.Tamanos = {FVector2D(1100.0, 800.0), FVector2D(0.5, 1e-7)};
		R.Fechas = {FDateTime(1999, 12, 31, 23, 59, 59, 999), FDateTime(2030, 1, 1)};
		R.Puntos = {FTestPunto{1, TEXT("uno"), FVector2D(1.0, 2.0)}, FTestPunto{2, TEXT("dos"), FVector2D(-3.0, 4.5)}};
		R.Cuentas = {{TEXT("zeta"), 1}, {TEXT("alfa"), -2}};
		// JSON keys are text, so the integer keys 5 and -3 have to be turned into strings and
		// parsed back, sign included.
		R.PorId = {{5, FTestPunto{5, TEXT("cinco"), FVector2D(5.0, 5.0)}}, {-3, FTestPunto{-3, TEXT("menos"), FVector2D()}}};
		return R;
	}
}

TEST(JsonObjectConverter, WritesEngineKeysAndPrettyFormat)
{
	FString Out;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(FTestPequeno(), Out));
	// Fixes the layout: tabs for indentation, an object's brace on a line of its own below the
	// key, an array's bracket on the key's line, and an empty array closed at once. Nothing stands
	// between desde and puntos, where the null Propietario is registered.
	const char* Expected = "{\n"
	                       "\t\"ventanas\": 2,\n"
	                       "\t\"nombre\": \"Ibex \\\"35\\\"\\n\",\n"
	                       "\t\"bActive\": true,\n"
	                       "\t\"iSIN\": \"ES0113900J37\",\n"
	                       "\t\"tipo\": [\n"
	                       "\t\t1,\n"
	                       "\t\t12\n"
	                       "\t],\n"
	                       "\t\"vacio\": [],\n"
	                       "\t\"pos\":\n"
	                       "\t{\n"
	                       "\t\t\"x\": 1.5,\n"
	                       "\t\t\"y\": -2\n"
	                       "\t},\n"
	                       "\t\"escala\": 0.1,\n"
	                       "\t\"desde\": \"2024-03-05T09:05:00.250Z\",\n"
	                       "\t\"puntos\": [\n"
	                       "\t\t{\n"
	                       "\t\t\t\"id\": 3,\n"
	                       "\t\t\t\"etiqueta\": \"\",\n"
	                       "\t\t\t\"pos\":\n"
	                       "\t\t\t{\n"
	                       "\t\t\t\t\"x\": 0,\n"
	                       "\t\t\t\t\"y\": 0\n"
	                       "\t\t\t}\n"
	                       "\t\t}\n"
	                       "\t],\n"
	                       "\t\"cuentas\":\n"
	                       "\t{\n"
	                       "\t\t\"b\": 2,\n"
	                       "\t\t\"a\": 1\n"
	                       "\t}\n"
	                       "}";
	EXPECT_EQ(Out.ToUtf8(), Expected);

	// The temporary FTestPequeno lives until the end of the full expression, so the pointer into
	// its Puntos array stays valid during the call. Out is reused and must hold just the new
	// compact text afterwards.
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(
	    FTestPunto::StaticStruct(), &FTestPequeno().Puntos[0], Out, 0, 0, 0, /*bPrettyPrint=*/false));
	EXPECT_EQ(Out.ToUtf8(), R"({"id":3,"etiqueta":"","pos":{"x":0,"y":0}})");
}

TEST(JsonObjectConverter, LowerCasesOnlyTheFirstLetterAndSkipsReferences)
{
	EXPECT_EQ(Utf8(FJsonObjectConverter::StandardizeCase(TEXT("ISIN"))), "iSIN");
	EXPECT_EQ(Utf8(FJsonObjectConverter::StandardizeCase(TEXT("bActive"))), "bActive");
	EXPECT_EQ(Utf8(FJsonObjectConverter::StandardizeCase(TEXT("GuardoPosVentana"))), "guardoPosVentana");

	const std::string Json = ToJson(FTestVentanas());
	for (const char* Key : {"\"propietario\"", "\"fuerte\"", "\"debil\""})
	{
		EXPECT_EQ(Json.find(Key), std::string::npos) << Key;
	}
	// A linear colour is a value, not a reference, so it must be present: an object that starts
	// with r, where the default 0 is written without a decimal point.
	EXPECT_NE(Json.find("\"tinte\":\n\t{\n\t\t\"r\": 0,"), std::string::npos) << Json;
}

TEST(JsonObjectConverter, RoundTripsNestedRecordsArraysAndMaps)
{
	const FTestVentanas In = MakeFull();
	const std::string Json = ToJson(In);

	// Starts from defaults, so a field the reader misses shows up as a difference from In.
	FTestVentanas Out;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(Json), &Out)) << Json;
	EXPECT_EQ(Out.Ventanas, In.Ventanas);
	EXPECT_TRUE(Out.Nombre.Equals(In.Nombre)) << Utf8(Out.Nombre);
	EXPECT_TRUE(Out.ISIN.Equals(In.ISIN));
	EXPECT_EQ(Out.bActive, In.bActive);
	// Exact equality is intended for the floating-point fields: the text must carry enough digits
	// to restore the same bits.
	EXPECT_EQ(Out.Escala, In.Escala);
	EXPECT_EQ(Out.Precio, In.Precio);
	EXPECT_EQ(Out.Volumen, In.Volumen);
	EXPECT_EQ(Out.Fondo, In.Fondo);
	EXPECT_EQ(Out.Marca, In.Marca);
	EXPECT_EQ(Out.Signo, In.Signo);
	EXPECT_EQ(Out.Lado, In.Lado);
	EXPECT_EQ(Utf8(Out.Etiqueta.ToString()), "MercadoContinuo");
	EXPECT_TRUE(Out.Titulo.EqualTo(In.Titulo));
	EXPECT_EQ(Out.Desde.GetTicks(), In.Desde.GetTicks());
	EXPECT_EQ(Out.Posicion, In.Posicion);
	EXPECT_EQ(Out.Color, In.Color);
	EXPECT_EQ(Out.Tinte, In.Tinte);
	// ASSERT rather than EXPECT, since the loop below indexes Out by the length of In.
	ASSERT_EQ(Out.Codigos.Num(), In.Codigos.Num());
	for (int32 I = 0; I < In.Codigos.Num(); ++I)
	{
		EXPECT_TRUE(Out.Codigos[I].Equals(In.Codigos[I]));
	}
	EXPECT_EQ(Out.Tamanos, In.Tamanos);
	ASSERT_EQ(Out.Fechas.Num(), 2);
	EXPECT_EQ(Out.Fechas[0].GetTicks(), In.Fechas[0].GetTicks());
	EXPECT_EQ(Out.Fechas[1].GetTicks(), In.Fechas[1].GetTicks());
	ASSERT_EQ(Out.Puntos.Num(), 2);
	EXPECT_EQ(Out.Puntos[1].Id, 2);
	EXPECT_EQ(Utf8(Out.Puntos[1].Etiqueta), "dos");
	EXPECT_EQ(Out.Puntos[1].Pos, FVector2D(-3.0, 4.5));
	TArray<FString> Keys;
	Out.Cuentas.GetKeys(Keys);
	ASSERT_EQ(Keys.Num(), 2);
	EXPECT_EQ(Utf8(Keys[0]), "zeta"); // the text's order is kept
	EXPECT_EQ(Out.Cuentas.FindRef(TEXT("alfa")), -2);
	ASSERT_EQ(Out.PorId.Num(), 2);
	// Stops the test when the key is missing, because the next line dereferences the result of the
	// same lookup.
	ASSERT_NE(Out.PorId.Find(-3), nullptr);
	EXPECT_EQ(Utf8(Out.PorId.Find(-3)->Etiqueta), "menos");
	EXPECT_EQ(Out.PorId.Find(5)->Pos, FVector2D(5.0, 5.0));

	// Writing what was read gives the same text.
	EXPECT_EQ(ToJson(Out), Json);
}

TEST(JsonObjectConverter, MatchesKeysWithoutRegardToCase)
{
	FTestVentanas R;
	// Keys at the top level and inside nested records are spelt in mixed case. NoMbRe and nombre
	// address one field, and the unknown key desconocido is skipped without making the read fail.
	// The element in puntos gives just Y, so its X stays at the default 0.
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(
	    FString(R"({"VENTANAS": 5, "NoMbRe": "primero", "isin": "ES1", "BACTIVE": true, "POSICION": {"X": 3, "y": 4},
	        "puntos": [{"ID": 9, "Pos": {"Y": 1}}], "nombre": "segundo", "desconocido": [1, 2]})"),
	    &R));
	EXPECT_EQ(R.Ventanas, 5);
	EXPECT_EQ(Utf8(R.Nombre), "segundo"); // the later spelling wins
	EXPECT_EQ(Utf8(R.ISIN), "ES1");
	EXPECT_TRUE(R.bActive);
	EXPECT_EQ(R.Posicion, FVector2D(3.0, 4.0));
	ASSERT_EQ(R.Puntos.Num(), 1);
	EXPECT_EQ(R.Puntos[0].Id, 9);
	EXPECT_EQ(R.Puntos[0].Pos, FVector2D(0.0, 1.0));
}

TEST(JsonObjectConverter, KeepsFieldsWithoutAKey)
{
	FTestVentanas R = MakeFull();
	const std::string Before = ToJson(R);
	// An empty object is valid input: the call succeeds and touches nothing.
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(FString("{}"), &R));
	EXPECT_EQ(ToJson(R), Before);

	// A nested record keeps its fields without a key; array elements start from their defaults.
	ASSERT_TRUE(
	    FJsonObjectConverter::JsonObjectStringToUStruct(FString(R"({"posicion": {"x": 1}, "puntos": [{"id": 8}], "precio": null})"), &R));
	// Just x was given, so (-650, -450.25) becomes (1, -450.25).
	EXPECT_EQ(R.Posicion, FVector2D(1.0, -450.25));
	// The array is replaced, not merged: the two points from MakeFull give way to the single one
	// in the text.
	ASSERT_EQ(R.Puntos.Num(), 1);
	EXPECT_EQ(R.Puntos[0].Id, 8);
	EXPECT_TRUE(R.Puntos[0].Etiqueta.IsEmpty());
	// A null value counts as no value, so the price from MakeFull survives.
	EXPECT_EQ(R.Precio, 1.0 / 3.0);
	EXPECT_EQ(R.Ventanas, 3);
	EXPECT_EQ(Utf8(R.ISIN), "ES0113900J37");
}

TEST(JsonObjectConverter, ConvertsBetweenKindsOrLeavesTheFieldAlone)
{
	struct FCase
	{
		const char* Json;
		// The expected return value. It is false as soon as one present key fails to convert, even
		// if other fields were read.
		bool bOk;
		std::function<bool(const FTestVentanas&)> Check; // null: the record must be unchanged
	};
	// Numbers given as text are trimmed and must convert whole: " 12 " reads as 12, "12abc" fails.
	// Fractions are cut toward zero, so -3.9 gives -3. A value outside the field's range fails
	// instead of wrapping, as 256 does for the uint8 Fondo. A failure inside a container leaves
	// partial results: ["a", {}] yields two entries, the second empty, and the map entry whose key
	// "siete" is no integer is dropped while key 7 stays.
	const FCase Cases[] = {
	    {R"({"ventanas": 3.9})", true, [](auto& R) { return R.Ventanas == 3; }},
	    {R"({"ventanas": -3.9})", true, [](auto& R) { return R.Ventanas == -3; }},
	    {R"({"ventanas": " 12 "})", true, [](auto& R) { return R.Ventanas == 12; }},
	    {R"({"ventanas": "-2147483648"})", true, [](auto& R) { return R.Ventanas == std::numeric_limits<int32>::min(); }},
	    {R"({"ventanas": true})", true, [](auto& R) { return R.Ventanas == 1; }},
	    {R"({"ventanas": "12abc"})", false, nullptr},
	    {R"({"ventanas": "0x10"})", false, nullptr},
	    {R"({"ventanas": 2147483648})", false, nullptr},
	    {R"({"ventanas": 1e20})", false, nullptr},
	    {R"({"ventanas": [1]})", false, nullptr},
	    {R"({"ventanas": null})", true, nullptr},
	    {R"({"fondo": 256})", false, nullptr},
	    {R"({"fondo": -1})", false, nullptr},
	    {R"({"signo": -129})", false, nullptr},
	    {R"({"marca": 18446744073709551615})", true, [](auto& R) { return R.Marca == std::numeric_limits<uint64>::max(); }},
	    {R"({"marca": -1})", false, nullptr},
	    {R"({"volumen": "9223372036854775807"})", true, [](auto& R) { return R.Volumen == std::numeric_limits<int64>::max(); }},
	    {R"({"escala": 3})", true, [](auto& R) { return R.Escala == 3.0f; }},
	    {R"({"escala": "2.5"})", true, [](auto& R) { return R.Escala == 2.5f; }},
	    {R"({"escala": 1e300})", false, nullptr},
	    {R"({"escala": "nan"})", false, nullptr},
	    {R"({"precio": "inf"})", false, nullptr},
	    {R"({"precio": 1e300})", true, [](auto& R) { return R.Precio == 1e300; }},
	    {R"({"bActive": 1})", true, [](auto& R) { return R.bActive; }},
	    {R"({"bActive": "TRUE"})", true, [](auto& R) { return R.bActive; }},
	    {R"({"bActive": "yes"})", false, nullptr},
	    {R"({"nombre": 42})", true, [](auto& R) { return R.Nombre.Equals(TEXT("42")); }},
	    {R"({"nombre": 2.5})", true, [](auto& R) { return R.Nombre.Equals(TEXT("2.5")); }},
	    {R"({"nombre": {}})", false, nullptr},
	    {R"({"lado": 7})", true, [](auto& R) { return R.Lado == ETestLado::Centro; }},
	    {R"({"lado": "1"})", true, [](auto& R) { return R.Lado == ETestLado::Derecha; }},
	    {R"({"lado": 256})", false, nullptr},
	    {R"({"etiqueta": "Plaza"})", true, [](auto& R) { return R.Etiqueta == FName(TEXT("plaza")); }},
	    {R"({"desde": "2024-03-05T09:05:07.123Z"})", true,
	        [](auto& R) { return R.Desde.GetTicks() == FDateTime(2024, 3, 5, 9, 5, 7, 123).GetTicks(); }},
	    {R"({"desde": "2024-03-05 09:05:07"})", true,
	        [](auto& R) { return R.Desde.GetTicks() == FDateTime(2024, 3, 5, 9, 5, 7).GetTicks(); }},
	    {R"({"desde": "ayer"})", false, nullptr},
	    {R"({"desde": 638450000000000000})", false, nullptr},
	    {R"({"posicion": [1, 2]})", false, nullptr},
	    {R"({"codigos": "ES1"})", false, nullptr},
	    {R"({"codigos": ["a", 1]})", true, [](auto& R) { return R.Codigos.Num() == 2 && R.Codigos[1].Equals(TEXT("1")); }},
	    {R"({"codigos": ["a", {}]})", false,
	        [](auto& R) { return R.Codigos.Num() == 2 && R.Codigos[0].Equals(TEXT("a")) && R.Codigos[1].IsEmpty(); }},
	    {R"({"porId": {"7": {"id": 7}, "siete": {"id": 8}}})", false,
	        [](auto& R) { return R.PorId.Num() == 1 && R.PorId.Find(7) && R.PorId.Find(7)->Id == 7; }},
	    {R"({"ventanas": "x", "nombre": "leido"})", false, [](auto& R) { return R.Ventanas == 3 && R.Nombre.Equals(TEXT("leido")); }},
	};
	const std::string Baseline = ToJson(MakeFull());
	for (const FCase& C : Cases)
	{
		// A fresh record for each case, so an earlier conversion can't hide a later failure.
		FTestVentanas R = MakeFull();
		EXPECT_EQ(FJsonObjectConverter::JsonObjectStringToUStruct(FString(C.Json), &R), C.bOk) << C.Json;
		if (C.Check)
		{
			EXPECT_TRUE(C.Check(R)) << C.Json << "\n" << ToJson(R);
		}
		else
		{
			EXPECT_EQ(ToJson(R), Baseline) << C.Json;
		}
	}
}

TEST(JsonObjectConverter, TextThatIsNotAnObjectChangesNothing)
{
	// Several entries begin with usable data, such as {"ventanas": 1} {} with its trailing object.
	// They must still change nothing, so the whole text has to be parsed before the first field is
	// written.
	const char* Texts[] = {
	    "",
	    "   ",
	    "{",
	    "[1, 2]",
	    "\"texto\"",
	    "42",
	    "null",
	    R"({"ventanas": })",
	    R"({"ventanas": 1} {})",
	    R"({'ventanas': 1})",
	    R"({"ventanas": 1,})",
	    R"({"nombre": "\ud800"})",
	    R"({"precio": NaN})",
	    R"(/* nota */ {"ventanas": 1})",
	};
	const FTestVentanas Original = MakeFull();
	const std::string Baseline = ToJson(Original);
	for (const char* Text : Texts)
	{
		FTestVentanas R = Original;
		EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(Text), &R)) << Text;
		EXPECT_EQ(ToJson(R), Baseline) << Text;
	}

	FTestVentanas R;
	FString Out = TEXT("previo");
	// Null arguments are refused in turn: no struct, no destination, and then no source, where Out
	// must keep its earlier text.
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(FString("{}"), nullptr, &R));
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(FString("{}"), FTestVentanas::StaticStruct(), nullptr));
	EXPECT_FALSE(FJsonObjectConverter::UStructToJsonObjectString(FTestVentanas::StaticStruct(), nullptr, Out));
	EXPECT_EQ(Utf8(Out), "previo");
}

TEST(JsonObjectConverter, WritesRegisteredEnumsByName)
{
	// Has no reflection of its own; the property built below is the sole link between the key and
	// this field.
	struct FConLado
	{
		ETestLado Lado = ETestLado::Izquierda;
	};
	UEnum Enum;
	Enum.Name = FName(TEXT("ETestLado"));
	// Derecha is left out on purpose, which gives a valid enum value without a name.
	Enum.Entries = {{FName(TEXT("ETestLado::Izquierda")), 0}, {FName(TEXT("ETestLado::Centro")), 7}};
	UScriptStruct Struct;
	auto Prop = KalvReflection::MakeProperty<ETestLado>(FName(TEXT("Lado")));
	// Prop points at the local Enum, which must outlive each conversion made through Struct.
	Prop->Enum = &Enum;
	// Turns a pointer to the record into a pointer to its field, the way the converter reaches the
	// value for both reading and writing.
	Prop->Access = [](void* Container) -> void* { return &static_cast<FConLado*>(Container)->Lado; };
	Struct.OwnProperties.push_back(Prop);

	FConLado Value{ETestLado::Centro};
	FString Out;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(&Struct, &Value, Out));
	// The name is written without its ETestLado:: prefix.
	EXPECT_EQ(Utf8(Out), "{\n\t\"lado\": \"Centro\"\n}");
	Value.Lado = ETestLado::Derecha; // no name: its number
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(&Struct, &Value, Out));
	EXPECT_EQ(Utf8(Out), "{\n\t\"lado\": 1\n}");

	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(R"({"lado": "centro"})"), &Struct, &Value));
	EXPECT_EQ(Value.Lado, ETestLado::Centro);
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(R"({"lado": 0})"), &Struct, &Value));
	EXPECT_EQ(Value.Lado, ETestLado::Izquierda);
	// An unknown name fails, and the field keeps the Izquierda read just before.
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(R"({"lado": "Arriba"})"), &Struct, &Value));
	EXPECT_EQ(Value.Lado, ETestLado::Izquierda);
}

TEST(JsonObjectConverter, BoundsNestingOfRecursiveRecords)
{
	// Builds Depth objects, one inside the other: Nested(2) is {"valor": 1, "hijos": [{"valor": 1,
	// "hijos": []}]}.
	const auto Nested = [](int32 Depth)
	{
		std::string Json;
		for (int32 I = 0; I < Depth; ++I)
		{
			Json += R"({"valor": 1, "hijos": [)";
		}
		for (int32 I = 0; I < Depth; ++I)
		{
			Json += "]}";
		}
		return Json;
	};
	FTestArbol Tree;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(Nested(20)), &Tree));
	// Starts at 1 to count the root; 20 objects are the root and 19 descendants.
	int32 Depth = 1;
	for (const FTestArbol* Node = &Tree; !Node->Hijos.IsEmpty(); Node = &Node->Hijos[0])
	{
		++Depth;
	}
	EXPECT_EQ(Depth, 20);
	FString Out;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Tree, Out));

	// Far deeper than any record nests: refused, not a stack overflow.
	FTestArbol Deep;
	EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(FString(Nested(5000)), &Deep));

	FTestArbol Built;
	FTestArbol* Leaf = &Built;
	// Adds MaxDepth levels below the root, so the chain holds MaxDepth + 1 records and the writer
	// must refuse it.
	for (int32 I = 0; I < FJsonObjectConverter::MaxDepth; ++I)
	{
		// Each array receives a single element and is not resized again, so the pointer to that
		// element stays valid while the chain grows.
		Leaf = &Leaf->Hijos.AddDefaulted_GetRef();
	}
	Out = TEXT("previo");
	EXPECT_FALSE(FJsonObjectConverter::UStructToJsonObjectString(Built, Out));
	EXPECT_EQ(Utf8(Out), "previo");
}
