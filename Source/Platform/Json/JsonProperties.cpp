/*
 * Fills reflected properties and records from parsed JSON, under two rule sets that share one
 * recursive walk. Lenient reading accepts near-matching values, carries on past a bad one and
 * reports only by its result; strict reading stops at the first bad value and builds an error text
 * that leads to it. TPropertyReader does the walk: Value picks a reader by property kind, and
 * records, lists and maps call back into it one level deeper, up to MaxJsonDepth. SetValue and
 * SetObjectValue enter it strictly, ReadStructLenient leniently. The shared state is the table of
 * struct readers, which strict reading asks first, so a reader must be registered before its
 * struct is read.
 */
#include "Json/JsonProperties.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>

using json = nlohmann::json;
using KalvProperties::EJsonRules;

namespace
{
	// ---- Numbers and texts by the lenient rules ----

	// Range of an integer field; enums by their storage size, accepting either signedness of that size.
	void IntegerRange(const FProperty& Prop, int64& OutMin, uint64& OutMax)
	{
		// Int64 and UInt64 have no case below and keep this width.
		int32 Bits = 64;
		switch (Prop.Kind)
		{
		case EPropertyKind::Int8:
		case EPropertyKind::UInt8: Bits = 8; break;
		case EPropertyKind::Int16:
		case EPropertyKind::UInt16: Bits = 16; break;
		case EPropertyKind::Int32:
		case EPropertyKind::UInt32: Bits = 32; break;
		// An enum whose recorded size is not 1, 2 or 8 counts as four bytes wide.
		case EPropertyKind::Enum: Bits = (Prop.EnumSize == 1 || Prop.EnumSize == 2 || Prop.EnumSize == 8 ? Prop.EnumSize : 4) * 8; break;
		default: break;
		}
		const bool bUnsignedKind = Prop.Kind == EPropertyKind::UInt8 || Prop.Kind == EPropertyKind::UInt16 ||
		                           Prop.Kind == EPropertyKind::UInt32 || Prop.Kind == EPropertyKind::UInt64;
		const bool bFullUnsignedRange = bUnsignedKind || Prop.Kind == EPropertyKind::Enum;
		// 64 bits is a case of its own here and below, because the shifts would overflow. With 8
		// bits: Int8 gets -128 to 127, UInt8 0 to 255, and a one-byte enum -128 to 255.
		OutMin = bUnsignedKind ? 0 : Bits == 64 ? std::numeric_limits<int64>::min() : -(int64(1) << (Bits - 1));
		if (bFullUnsignedRange)
		{
			OutMax = Bits == 64 ? std::numeric_limits<uint64>::max() : (uint64(1) << Bits) - 1;
		}
		else
		{
			OutMax = Bits == 64 ? uint64(std::numeric_limits<int64>::max()) : (uint64(1) << (Bits - 1)) - 1;
		}
	}

	// A whole number that may exceed int64 on the positive side.
	struct FWholeNumber
	{
		bool bBig = false; // Big holds a value above int64's range
		// Holds the value whenever bBig is false; Big is then 0 and not looked at.
		int64 Small = 0;
		uint64 Big = 0;
	};

	// Drops the fraction toward zero: -3.7 gives -3, and 1e19 lands in Big. Out is written only on
	// success.
	bool WholeFromDouble(double Value, FWholeNumber& Out)
	{
		if (!std::isfinite(Value))
		{
			return false;
		}
		const double Truncated = std::trunc(Value);
		// The limits are powers of two, which a double holds exactly. The upper one is excluded
		// because 2^63 itself does not fit int64 and casting it would be undefined.
		if (Truncated >= -9223372036854775808.0 && Truncated < 9223372036854775808.0)
		{
			Out = {false, static_cast<int64>(Truncated), 0};
			return true;
		}
		// Values below int64's range also get here; the test against zero turns them away.
		if (Truncated >= 0.0 && Truncated < 18446744073709551616.0)
		{
			Out = {true, 0, static_cast<uint64>(Truncated)};
			return true;
		}
		return false;
	}

	// Text made only of spaces comes back empty, which ParseNumberText then refuses.
	std::string Trimmed(const std::string& Text)
	{
		const auto IsSpace = [](char C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r'; };
		size_t Begin = 0;
		size_t End = Text.size();
		while (Begin < End && IsSpace(Text[Begin]))
		{
			++Begin;
		}
		while (End > Begin && IsSpace(Text[End - 1]))
		{
			--End;
		}
		return Text.substr(Begin, End - Begin);
	}

	// Decimal text, whole or not; "nan", "inf" and hex are not numbers here.
	bool ParseNumberText(const std::string& Raw, bool& bOutWhole, FWholeNumber& OutWhole, double& OutDouble)
	{
		std::string Text = Trimmed(Raw);
		// std::from_chars takes a leading minus but no leading plus, so "+5" has to lose its sign
		// first.
		if (!Text.empty() && Text[0] == '+')
		{
			Text.erase(0, 1);
		}
		// The character check is what keeps "nan" and "inf" out, since from_chars would read both
		// as doubles.
		if (Text.empty() || Text.find_first_not_of("0123456789+-.eE") != std::string::npos)
		{
			return false;
		}
		const char* Begin = Text.data();
		const char* End = Begin + Text.size();
		int64 Signed = 0;
		// Whole numbers are tried before doubles so that large ones keep all their digits. The end
		// pointer must reach the end of the text: "1.5" stops at the dot and falls through to the
		// double.
		auto [SignedEnd, SignedErr] = std::from_chars(Begin, End, Signed);
		if (SignedErr == std::errc() && SignedEnd == End)
		{
			bOutWhole = true;
			OutWhole = {false, Signed, 0};
			return true;
		}
		uint64 Unsigned = 0;
		// Only a positive number too large for int64 succeeds here, so a whole result with bBig
		// set is above int64's range.
		auto [UnsignedEnd, UnsignedErr] = std::from_chars(Begin, End, Unsigned);
		if (UnsignedErr == std::errc() && UnsignedEnd == End)
		{
			bOutWhole = true;
			OutWhole = {true, 0, Unsigned};
			return true;
		}
		// Reached by text such as "1.5" or "1e3", and by whole numbers too long for uint64.
		// "1e400" overflows and is refused.
		double Value = 0;
		auto [DoubleEnd, DoubleErr] = std::from_chars(Begin, End, Value);
		if (DoubleErr != std::errc() || DoubleEnd != End || !std::isfinite(Value))
		{
			return false;
		}
		bOutWhole = false;
		OutDouble = Value;
		return true;
	}

	// A JSON number, numeric string or bool as a whole number (fractions truncated toward zero).
	template <typename J>
	bool LenientWhole(const J& Value, FWholeNumber& Out)
	{
		switch (Value.type())
		{
		// The parser stores negative whole numbers as number_integer and the others as
		// number_unsigned, so both types need a case.
		case J::value_t::number_integer: Out = {false, Value.template get<int64>(), 0}; return true;
		case J::value_t::number_unsigned:
		{
			const uint64 U = Value.template get<uint64>();
			// Values that fit int64 go to Small, which keeps the rule that bBig means above
			// int64's range; the range check in LenientInteger depends on it.
			Out = U > uint64(std::numeric_limits<int64>::max()) ? FWholeNumber{true, 0, U} : FWholeNumber{false, int64(U), 0};
			return true;
		}
		case J::value_t::number_float: return WholeFromDouble(Value.template get<double>(), Out);
		case J::value_t::boolean: Out = {false, Value.template get<bool>() ? 1 : 0, 0}; return true;
		case J::value_t::string:
		{
			bool bWhole = false;
			double D = 0;
			if (!ParseNumberText(Value.template get_ref<const std::string&>(), bWhole, Out, D))
			{
				return false;
			}
			// A whole text is already in Out. Otherwise D is truncated, so "2.9" reads as 2.
			return bWhole || WholeFromDouble(D, Out);
		}
		default: return false;
		}
	}

	// Accepts what LenientWhole does, without truncating. Null, lists and objects are refused.
	template <typename J>
	bool LenientDouble(const J& Value, double& Out)
	{
		switch (Value.type())
		{
		case J::value_t::number_integer:
		case J::value_t::number_unsigned:
		case J::value_t::number_float: Out = Value.template get<double>(); return std::isfinite(Out);
		case J::value_t::boolean: Out = Value.template get<bool>() ? 1.0 : 0.0; return true;
		case J::value_t::string:
		{
			bool bWhole = false;
			FWholeNumber W;
			if (!ParseNumberText(Value.template get_ref<const std::string&>(), bWhole, W, Out))
			{
				return false;
			}
			// Whole text such as "12" comes back in W and leaves Out unset, so it is converted
			// here.
			if (bWhole)
			{
				Out = W.bBig ? static_cast<double>(W.Big) : static_cast<double>(W.Small);
			}
			return true;
		}
		default: return false;
		}
	}

	// Numbers and flags become their text: 12 gives "12", 0.5 gives "0.5", true gives "true".
	// Null, lists and objects are refused and leave Out alone.
	template <typename J>
	bool LenientText(const J& Value, FString& Out)
	{
		switch (Value.type())
		{
		case J::value_t::string: Out = FString(Value.template get_ref<const std::string&>()); return true;
		case J::value_t::number_integer: Out = FString(std::to_string(Value.template get<int64>())); return true;
		case J::value_t::number_unsigned: Out = FString(std::to_string(Value.template get<uint64>())); return true;
		case J::value_t::number_float:
		{
			const double D = Value.template get<double>();
			if (!std::isfinite(D))
			{
				return false;
			}
			char Buffer[64];
			// Without a precision to_chars writes the shortest text that reads back to the same
			// double, which fits the buffer easily. It adds no terminator, so the string is built
			// from the returned end.
			const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), D);
			Out = FString(std::string(Buffer, Result.ptr));
			return true;
		}
		case J::value_t::boolean: Out = FString(Value.template get<bool>() ? "true" : "false"); return true;
		default: return false;
		}
	}

	// A number other than 0 is true. Text must be one of the four spellings below, so "yes" or "2"
	// is refused although the number 2 is accepted.
	template <typename J>
	bool LenientBool(const J& Value, bool& Out)
	{
		if (Value.is_boolean())
		{
			Out = Value.template get<bool>();
			return true;
		}
		if (Value.is_number())
		{
			const double D = Value.template get<double>();
			Out = D != 0.0;
			return !std::isnan(D);
		}
		if (Value.is_string())
		{
			const FString Text = FString(Value.template get_ref<const std::string&>()).TrimStartAndEnd();
			if (Text == TEXT("true") || Text == TEXT("1"))
			{
				Out = true;
				return true;
			}
			if (Text == TEXT("false") || Text == TEXT("0"))
			{
				Out = false;
				return true;
			}
		}
		return false;
	}

	// Reads integers and enums. The value is gathered in W and checked against the field's range
	// before anything is written, so a refused value leaves the field as it was.
	template <typename J>
	bool LenientInteger(const FProperty& Prop, const J& Value, void* Ptr)
	{
		FWholeNumber W;
		if (Prop.Kind == EPropertyKind::Enum && Prop.Enum && Value.is_string())
		{
			// Marks a name the enum does not have. The text is then tried as a number, so "3"
			// works for an enum without an entry of that name.
			constexpr int64 Missing = std::numeric_limits<int64>::min();
			const int64 ByName =
			    Prop.Enum->GetValueByNameString(FString(Value.template get_ref<const std::string&>()).TrimStartAndEnd(), Missing);
			if (ByName != Missing)
			{
				W = {false, ByName, 0};
			}
			else if (!LenientWhole(Value, W))
			{
				return false;
			}
		}
		else if (!LenientWhole(Value, W))
		{
			return false;
		}
		int64 Min = 0;
		uint64 Max = 0;
		IntegerRange(Prop, Min, Max);
		// A negative value is compared with Min alone, because the cast to uint64 would turn -1
		// into a huge number. For UInt8, 300 fails against Max 255 and -1 against Min 0.
		const bool bInRange = W.bBig ? W.Big <= Max : (W.Small >= Min && (W.Small < 0 || uint64(W.Small) <= Max));
		if (!bInRange)
		{
			return false;
		}
		// Big passes the check only where Max exceeds int64's range, so for UInt64 and 8-byte
		// enums. It is handed over as the int64 with the same bits: 18446744073709551615 goes in
		// as -1.
		Prop.SetIntegerValue(Ptr, W.bBig ? static_cast<int64>(W.Big) : W.Small);
		return true;
	}

	// Out-of-range numbers are refused, not clamped, and the field is then left alone.
	template <typename J>
	bool LenientFloating(const FProperty& Prop, const J& Value, void* Ptr)
	{
		double D = 0;
		if (!LenientDouble(Value, D))
		{
			return false;
		}
		if (Prop.Kind == EPropertyKind::Float)
		{
			// Casting a double beyond float's range is undefined, so 1e39 is refused for a Float
			// field while a Double field takes it.
			if (std::fabs(D) > double(std::numeric_limits<float>::max()))
			{
				return false;
			}
			*static_cast<float*>(Ptr) = static_cast<float>(D);
		}
		else
		{
			*static_cast<double*>(Ptr) = D;
		}
		return true;
	}

	// ISO-8601 (or the engine's own date text), within the dates that text can show again.
	bool ReadDateTime(const std::string& Value, FDateTime& Out)
	{
		const FString Text(Value);
		// Parsing goes into a local, so a text that parses but falls outside the range does not
		// reach Out.
		FDateTime Parsed;
		if (!FDateTime::ParseIso8601(*Text, Parsed) && !FDateTime::Parse(Text, Parsed))
		{
			return false;
		}
		if (Parsed < FDateTime::MinValue() || Parsed > FDateTime::MaxValue())
		{
			return false;
		}
		Out = Parsed;
		return true;
	}

	// ---- Values by the strict rules ----

	bool IntegerInRange(EPropertyKind Kind, int64 V)
	{
		// Kinds without a case pass: an Int64 always fits, StrictInteger tests the sign of a
		// UInt64 itself, and enums are checked in StrictEnum.
		switch (Kind)
		{
		case EPropertyKind::Int8: return V >= std::numeric_limits<int8>::min() && V <= std::numeric_limits<int8>::max();
		case EPropertyKind::Int16: return V >= std::numeric_limits<int16>::min() && V <= std::numeric_limits<int16>::max();
		case EPropertyKind::Int32: return V >= std::numeric_limits<int32>::min() && V <= std::numeric_limits<int32>::max();
		case EPropertyKind::UInt8: return V >= 0 && V <= std::numeric_limits<uint8>::max();
		case EPropertyKind::UInt16: return V >= 0 && V <= std::numeric_limits<uint16>::max();
		case EPropertyKind::UInt32: return V >= 0 && V <= static_cast<int64>(std::numeric_limits<uint32>::max());
		default: return true;
		}
	}

	// Accepts 3 and 3.0, but neither 3.5 nor the text "3".
	template <typename J>
	bool StrictWhole(const J& Value, int64& Out)
	{
		if (Value.is_number_integer())
		{
			Out = Value.template get<int64>();
			return true;
		}
		if (Value.is_number_float())
		{
			const double D = Value.template get<double>();
			// Below this limit neighbouring whole numbers are still distinct doubles, so the cast
			// gives exactly the number that was stored.
			if (std::isfinite(D) && D == std::floor(D) && std::abs(D) < 9.0e15)
			{
				Out = static_cast<int64>(D);
				return true;
			}
		}
		return false;
	}

	// "HAlign_Center", "Center", "EStretch::Fill" or "Fill", in any case: the exact name first.
	bool FindEnumValue(const UEnum& Enum, const FString& Text, int64& Out)
	{
		// The first pass compares full names, the second names without their prefix. Doing all
		// full names first keeps an entry's short form from hiding another entry's full name.
		for (int32 Pass = 0; Pass < 2; ++Pass)
		{
			for (const auto& E : Enum.Entries)
			{
				FString Name = E.Key.ToString();
				if (Pass == 1)
				{
					// Cuts after the last "::", or failing that after the first underscore:
					// "HAlign_Center" is compared as "Center", and "A_B_C" as "B_C".
					int32 Cut = Name.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
					if (Cut != INDEX_NONE)
					{
						Name = Name.Mid(Cut + 2);
					}
					else if (Name.FindChar(u'_', Cut))
					{
						Name = Name.Mid(Cut + 1);
					}
				}
				if (Name == Text)
				{
					Out = E.Value;
					return true;
				}
			}
		}
		return false;
	}

	// Lists the full entry names, as in "expects one of HAlign_Left HAlign_Center"; the caller
	// puts the field's name in front.
	FString EnumChoices(const UEnum& Enum)
	{
		FString Out = TEXT("expects one of");
		for (const auto& E : Enum.Entries)
		{
			Out += TEXT(" ") + E.Key.ToString();
		}
		return Out;
	}

	// Reads a list by position or an object by member name. The first Required numbers must be
	// there, and the rest up to Count may be missing, so the caller fills Out with defaults first.
	// With Count 4, Required 3 and defaults 0, 0, 0, 1, the list [1, 0.5, 0] leaves Out[3] at 1.
	// Out may be partly written when this returns false, so callers pass a local.
	template <typename J>
	bool ReadNumbers(const J& Value, const char* const* Names, int32 Count, int32 Required, double* Out)
	{
		if (Value.is_array())
		{
			if (static_cast<int32>(Value.size()) < Required || static_cast<int32>(Value.size()) > Count)
			{
				return false;
			}
			for (int32 I = 0; I < static_cast<int32>(Value.size()); ++I)
			{
				if (!Value[static_cast<size_t>(I)].is_number())
				{
					return false;
				}
				Out[I] = Value[static_cast<size_t>(I)].template get<double>();
			}
			return true;
		}
		if (Value.is_object())
		{
			for (int32 I = 0; I < Count; ++I)
			{
				const json* Field = KalvProperties::FindMember(Value, Names[I]);
				if (!Field)
				{
					if (I < Required)
					{
						return false;
					}
					// Only optional numbers get here; the caller's default stays in Out. Members
					// with other names are ignored.
					continue;
				}
				if (!Field->is_number())
				{
					return false;
				}
				Out[I] = Field->get<double>();
			}
			return true;
		}
		return false;
	}

	std::unordered_map<const UScriptStruct*, KalvProperties::FStructReader>& StructReaders()
	{
		// Created on first use and never deleted, so static initialisers can register readers
		// whatever order they run in, and the table outlives other statics at exit. It has no
		// lock: registration must not overlap reading on another thread.
		static auto* Readers = new std::unordered_map<const UScriptStruct*, KalvProperties::FStructReader>();
		return *Readers;
	}

	// Reads a struct into a copy, so a value that fails half-way leaves the struct as it was.
	template <typename Fn>
	bool FillStructCopy(const UScriptStruct& S, void* Ptr, Fn&& Fill)
	{
		// Without all three functions no copy can be made. Fill then works on the struct itself,
		// and what it wrote before a failure stays.
		if (!S.NewInstance || !S.CopyInstance || !S.DeleteInstance)
		{
			return Fill(Ptr);
		}
		void* Copy = S.NewInstance();
		// The copy starts from the current values, so fields the JSON does not mention keep them
		// when the copy is written back.
		S.CopyInstance(Copy, Ptr);
		const bool bOk = Fill(Copy);
		if (bOk)
		{
			S.CopyInstance(Ptr, Copy);
		}
		S.DeleteInstance(Copy);
		return bOk;
	}

	// ---- The reader ----

	// One walk over properties for both rule sets: the rules decide how a scalar reads, whether a bad
	// member stops the read, and what a struct may be written as. J is the JSON type the caller parsed
	// (saves keep member order, for maps).
	template <typename J>
	class TPropertyReader
	{
	public:
		explicit TPropertyReader(EJsonRules Rules) : bLenient(Rules == EJsonRules::Lenient) {}

		// Reads one value into the storage at Ptr, which must be of P's kind. Level counts the
		// nesting so far. Strict failures describe the problem in Err, worded to follow a field or
		// entry name; lenient callers go by the result alone.
		bool Value(const FProperty& P, void* Ptr, const J& V, FString& Err, int32 Level)
		{
			// Lenient null means "keep the value" for every kind. Strict null goes on to the
			// switch, where only object and class references take it, as a cleared reference.
			if (bLenient && V.is_null())
			{
				return true;
			}
			switch (P.Kind)
			{
			case EPropertyKind::Bool:
				if (bLenient)
				{
					return LenientBool(V, *static_cast<bool*>(Ptr));
				}
				if (V.is_boolean())
				{
					*static_cast<bool*>(Ptr) = V.template get<bool>();
					return true;
				}
				Err = TEXT("expects true or false");
				return false;
			case EPropertyKind::Int8:
			case EPropertyKind::Int16:
			case EPropertyKind::Int32:
			case EPropertyKind::Int64:
			case EPropertyKind::UInt8:
			case EPropertyKind::UInt16:
			case EPropertyKind::UInt32:
			case EPropertyKind::UInt64: return bLenient ? LenientInteger(P, V, Ptr) : StrictInteger(P, V, Ptr, Err);
			case EPropertyKind::Enum: return bLenient ? LenientInteger(P, V, Ptr) : StrictEnum(P, V, Ptr, Err);
			case EPropertyKind::Float:
			case EPropertyKind::Double:
				if (bLenient)
				{
					return LenientFloating(P, V, Ptr);
				}
				if (V.is_number() && std::isfinite(V.template get<double>()))
				{
					P.SetFloatingValue(Ptr, V.template get<double>());
					return true;
				}
				Err = TEXT("expects a number");
				return false;
			case EPropertyKind::String: return Text(V, *static_cast<FString*>(Ptr), TEXT("expects a text"), Err);
			case EPropertyKind::Name:
			{
				FString T;
				// The comma expression assigns only after Text succeeded and then yields true, so
				// a bad value leaves the name as it was.
				return Text(V, T, TEXT("expects a name"), Err) && (*static_cast<FName*>(Ptr) = FName(T), true);
			}
			case EPropertyKind::Text:
			{
				FString T;
				return Text(V, T, TEXT("expects a text"), Err) && (*static_cast<FText*>(Ptr) = FText::FromString(T), true);
			}
			case EPropertyKind::DateTime:
				if (V.is_string() && ReadDateTime(V.template get_ref<const std::string&>(), *static_cast<FDateTime*>(Ptr)))
				{
					return true;
				}
				Err = TEXT("expects an ISO-8601 date");
				return false;
			case EPropertyKind::Struct: return Struct(P, Ptr, V, Err, Level);
			// Lenient reading reports success without touching the reference, so such a field
			// cannot make the whole read fail.
			case EPropertyKind::Object: return bLenient || ObjectReference(P, Ptr, V, Err);
			case EPropertyKind::Class: return bLenient || ClassReference(P, Ptr, V, Err);
			case EPropertyKind::Array: return Array(P, Ptr, V, Err, Level);
			case EPropertyKind::Map: return Map(P, Ptr, V, Err, Level);
			// Kinds without a reader are passed over when lenient and are an error when strict.
			default: Err = TEXT("has a type this layer cannot fill"); return bLenient;
			}
		}

		// Lenient: every field with a JSON form whose member is there; strict: the members as fields.
		bool Fields(const UStruct& S, void* Ptr, const J& V, FString& Err, int32 Level)
		{
			// Ends the recursion for record types that contain themselves through a list or map.
			// The root is level 0, a record in one of its fields level 1, and a record in a list
			// field level 2, since the list takes a level too.
			if (Level >= KalvProperties::MaxJsonDepth)
			{
				Err = TEXT("is nested too deeply");
				return false;
			}
			if (bLenient)
			{
				// Lower-cased member name -> value; a later spelling of the same name wins.
				std::unordered_map<std::u16string, const J*> Members;
				Members.reserve(V.size());
				for (auto It = V.begin(); It != V.end(); ++It)
				{
					// Points into V, which must stay unchanged while the fields are read. Both
					// sides are lower-cased, so "ISIN", "isin" and "iSIN" all find the same field.
					Members[FString(It.key()).ToLower().GetStorage()] = &It.value();
				}
				bool bAll = true;
				for (const FProperty* Field : S.GetProperties())
				{
					const auto Found =
					    KalvProperties::HasJsonForm(*Field) ? Members.find(Field->GetName().ToLower().GetStorage()) : Members.end();
					if (Found != Members.end())
					{
						// Value must stand left of &&: with bAll first, one bad field would stop
						// the later ones from being read.
						bAll = Value(*Field, Field->ContainerPtrToValuePtr(Ptr), *Found->second, Err, Level + 1) && bAll;
					}
				}
				return bAll;
			}
			const std::vector<const FProperty*>& List = S.GetProperties();
			if (V.is_array())
			{
				// A strict list fills fields in declaration order. It may be shorter than the
				// record, and the remaining fields then keep their values.
				if (V.size() > List.size())
				{
					Err = FString::Printf(TEXT("has %d fields, not %d"), static_cast<int32>(List.size()), static_cast<int32>(V.size()));
					return false;
				}
				for (size_t I = 0; I < V.size(); ++I)
				{
					FString Inner;
					if (!Value(*List[I], List[I]->ContainerPtrToValuePtr(Ptr), V[I], Inner, Level + 1))
					{
						// Each level puts its own name before the inner text, which builds
						// messages like "field Items entry 2 expects a whole number".
						Err = FString::Printf(TEXT("field %s %s"), *List[I]->GetName(), *Inner);
						return false;
					}
				}
				return true;
			}
			for (auto It = V.begin(); It != V.end(); ++It)
			{
				// Strict reading goes from member to field, so a misspelt member is an error; the
				// lenient branch goes from field to member and ignores unknown ones.
				const FProperty* Field = S.FindPropertyByName(FName(FString(It.key())));
				if (!Field)
				{
					Err = FString::Printf(TEXT("has no field %s"), *FString(It.key()));
					return false;
				}
				FString Inner;
				if (!Value(*Field, Field->ContainerPtrToValuePtr(Ptr), It.value(), Inner, Level + 1))
				{
					Err = FString::Printf(TEXT("field %s %s"), *Field->GetName(), *Inner);
					return false;
				}
			}
			return true;
		}

	private:
		// Shared by string, name and text fields. Expected is the strict error wording for the
		// kind at hand.
		bool Text(const J& V, FString& Out, const TCHAR* Expected, FString& Err)
		{
			if (bLenient)
			{
				return LenientText(V, Out);
			}
			if (V.is_string())
			{
				Out = FString(V.template get_ref<const std::string&>());
				return true;
			}
			Err = Expected;
			return false;
		}

		bool StrictInteger(const FProperty& P, const J& V, void* Ptr, FString& Err)
		{
			int64 N = 0;
			if (!StrictWhole(V, N))
			{
				Err = TEXT("expects a whole number");
				return false;
			}
			// The number comes through int64, so one above int64's maximum arrives negative for a
			// UInt64 field and is refused together with real negatives.
			if (!IntegerInRange(P.Kind, N) || (P.Kind == EPropertyKind::UInt64 && N < 0))
			{
				Err = FString::Printf(TEXT("%lld is out of range"), static_cast<long long>(N));
				return false;
			}
			P.SetIntegerValue(Ptr, N);
			return true;
		}

		bool StrictEnum(const FProperty& P, const J& V, void* Ptr, FString& Err)
		{
			int64 N = 0;
			// A number must be one of the values when the enum's names are known.
			const bool bKnownNumber =
			    StrictWhole(V, N) && (!P.Enum || P.Enum->Entries.ContainsByPredicate([N](const auto& E) { return E.Value == N; }));
			// N is set either by StrictWhole or by FindEnumValue. Without a known enum any whole
			// number is accepted and names are not.
			if (bKnownNumber || (V.is_string() && P.Enum && FindEnumValue(*P.Enum, FString(V.template get_ref<const std::string&>()), N)))
			{
				P.SetIntegerValue(Ptr, N);
				return true;
			}
			Err = P.Enum ? EnumChoices(*P.Enum) : FString(TEXT("expects one of the enum's values"));
			return false;
		}

		bool Struct(const FProperty& P, void* Ptr, const J& V, FString& Err, int32 Level)
		{
			const UScriptStruct* S = P.GetStruct();
			if (!S)
			{
				Err = TEXT("has a record type this layer cannot fill");
				return bLenient;
			}
			// Lenient records must be objects and are read in place, so the good fields stay even
			// when another one fails.
			if (bLenient)
			{
				return V.is_object() && Fields(*S, Ptr, V, Err, Level);
			}
			// Registered readers and KnownForm take plain json, so this part must not be compiled
			// for the ordered type. A registered reader comes first and replaces the built-in
			// forms and the field-by-field reading.
			if constexpr (std::is_same_v<J, json>)
			{
				if (auto Reader = StructReaders().find(S); Reader != StructReaders().end())
				{
					return FillStructCopy(*S, Ptr, [&](void* Copy) { return Reader->second(Copy, V, Err); });
				}
				if (const EForm Form = KnownForm(*S, Ptr, V, Err); Form != EForm::None)
				{
					return Form == EForm::Read;
				}
			}
			if (V.is_array() || V.is_object())
			{
				return FillStructCopy(*S, Ptr, [&](void* Copy) { return Fields(*S, Copy, V, Err, Level); });
			}
			Err = TEXT("expects an object or a list of its fields");
			return false;
		}

		// None sends the value on to field-by-field reading, Read means the struct is filled, and
		// Bad means it was refused with Err already set.
		enum class EForm
		{
			None,
			Read,
			Bad
		};

		// The engine types with a form of their own: a vector as one number, colours as hex text.
		EForm KnownForm(const UScriptStruct& S, void* Ptr, const json& V, FString& Err)
		{
			const FString Name = S.GetName();
			// One number sets both axes: 4 gives (4, 4).
			if (Name == TEXT("FVector2D") && V.is_number())
			{
				*static_cast<FVector2D*>(Ptr) = FVector2D(V.get<double>(), V.get<double>());
				return EForm::Read;
			}
			// Only a list of the wrong length is refused here. Lists of two and objects fall
			// through to None and are read as ordinary fields, which would otherwise accept [1]
			// and leave y unchanged.
			if (Name == TEXT("FVector2D") && V.is_array() && V.size() != 2)
			{
				Err = TEXT("expects [x, y] or one number for both");
				return EForm::Bad;
			}
			if (Name == TEXT("FLinearColor"))
			{
				FLinearColor C;
				if (!KalvProperties::ReadLinearColor(V, C))
				{
					Err = TEXT("expects a colour: [r, g, b, a] or \"RRGGBBAA\"");
					return EForm::Bad;
				}
				*static_cast<FLinearColor*>(Ptr) = C;
				return EForm::Read;
			}
			if (Name == TEXT("FColor"))
			{
				if (V.is_string())
				{
					FColor C;
					if (!FColor::TryFromHex(FString(V.get<std::string>()), C))
					{
						Err = TEXT("expects a colour: [r, g, b, a] or \"RRGGBBAA\"");
						return EForm::Bad;
					}
					*static_cast<FColor*>(Ptr) = C;
					return EForm::Read;
				}
				static const char* const Names[] = {"R", "G", "B", "A"};
				// Alpha is optional and starts opaque: [255, 128, 0] gets 255 as its fourth
				// number.
				double C[4] = {0, 0, 0, 255};
				if (!ReadNumbers(V, Names, 4, 3, C))
				{
					Err = TEXT("expects a colour: [r, g, b, a] from 0 to 255");
					return EForm::Bad;
				}
				// Clamping comes before the cast because casting a double outside uint8's range is
				// undefined. 300 becomes 255, -5 becomes 0 and 12.7 becomes 12.
				auto Byte = [](double D) { return static_cast<uint8>(FMath::Clamp(D, 0.0, 255.0)); };
				*static_cast<FColor*>(Ptr) = FColor(Byte(C[0]), Byte(C[1]), Byte(C[2]), Byte(C[3]));
				return EForm::Read;
			}
			return EForm::None;
		}

		// Null and empty text clear the reference; any other text must load as an object of the
		// property's class. The field is written last, so a failed load keeps the old reference.
		bool ObjectReference(const FProperty& P, void* Ptr, const J& V, FString& Err)
		{
			UObject* Object = nullptr;
			if (!V.is_null())
			{
				if (!V.is_string())
				{
					Err = TEXT("expects an asset path");
					return false;
				}
				const FString Path(V.template get_ref<const std::string&>());
				if (!Path.IsEmpty())
				{
					Object = StaticLoadObject(P.GetPropertyClass(), nullptr, *Path);
					if (!Object)
					{
						Err = FString::Printf(TEXT("could not load %s"), *Path);
						return false;
					}
				}
			}
			// The field is either a TObjectPtr or a plain pointer, and the assignment must go
			// through the type that is really stored there.
			if (P.bStrongReference)
			{
				*static_cast<TObjectPtr<UObject>*>(Ptr) = Object;
			}
			else
			{
				*static_cast<UObject**>(Ptr) = Object;
			}
			return true;
		}

		// Null and empty text clear the reference. ResolveClass also checks the property's base
		// class and has already set Err when it returns null.
		bool ClassReference(const FProperty& P, void* Ptr, const J& V, FString& Err)
		{
			UClass* Class = nullptr;
			if (!V.is_null())
			{
				if (!V.is_string())
				{
					Err = TEXT("expects a class name or class path");
					return false;
				}
				const FString Name(V.template get_ref<const std::string&>());
				if (!Name.IsEmpty())
				{
					Class = KalvProperties::ResolveClass(Name, P.GetPropertyClass(), Err);
					if (!Class)
					{
						return false;
					}
				}
			}
			// A class reference (TSubclassOf or UClass*) is one class pointer.
			*static_cast<UClass**>(Ptr) = Class;
			return true;
		}

		// The whole list is replaced. Lenient: elements start from their defaults and a bad one is skipped.
		bool Array(const FProperty& P, void* Ptr, const J& V, FString& Err, int32 Level)
		{
			// The size is checked because element counts and indexes are int32.
			if (!V.is_array() || !P.Inner || V.size() > size_t(std::numeric_limits<int32>::max()))
			{
				Err = TEXT("expects a list");
				return false;
			}
			if (Level >= KalvProperties::MaxJsonDepth)
			{
				Err = TEXT("is nested too deeply");
				return false;
			}
			const int32 Num = static_cast<int32>(V.size());
			if (bLenient)
			{
				// Emptying first discards the old elements. Strict reading only resizes, so a
				// record already in the list can keep values that its JSON object does not
				// mention.
				P.ArraySetNum(Ptr, 0);
			}
			P.ArraySetNum(Ptr, Num);
			bool bAll = true;
			for (int32 I = 0; I < Num; ++I)
			{
				FString Inner;
				// A bad entry still holds its place: lenient [1, "x", 3] for whole numbers gives
				// three elements with the middle one at its default, and the result is false.
				if (!Value(*P.Inner, P.ArrayAt(Ptr, I), V[static_cast<size_t>(I)], Inner, Level + 1))
				{
					Err = FString::Printf(TEXT("entry %d %s"), I, *Inner);
					bAll = false;
					if (!bLenient)
					{
						return false;
					}
				}
			}
			return bAll;
		}

		bool Map(const FProperty& P, void* Ptr, const J& V, FString& Err, int32 Level)
		{
			if (!V.is_object() || !P.Inner || !P.ValueProperty)
			{
				Err = TEXT("expects an object");
				return false;
			}
			if (Level >= KalvProperties::MaxJsonDepth)
			{
				Err = TEXT("is nested too deeply");
				return false;
			}
			// Emptied only after the shape and depth checks, so a value that is no object leaves
			// the map as it was.
			P.MapEmpty(Ptr);
			bool bAll = true;
			for (auto It = V.begin(); It != V.end(); ++It)
			{
				FString Inner;
				if (!MapEntry(P, It.key(), It.value(), Ptr, Inner, Level))
				{
					Err = FString::Printf(TEXT("entry %s %s"), *FString(It.key()), *Inner);
					bAll = false;
					if (!bLenient)
					{
						return false;
					}
				}
			}
			return bAll;
		}

		// The key is read from its text in a local of the key's type, then the value into the added entry.
		bool MapEntry(const FProperty& P, const std::string& KeyText, const J& V, void* Map, FString& Err, int32 Level)
		{
			const FProperty& KeyProp = *P.Inner;
			// The entry is added before its value is read, straight into the storage MapAdd
			// returns. A value that fails leaves the entry in the map.
			const auto AddAndRead = [&](const void* Key) { return Value(*P.ValueProperty, P.MapAdd(Map, Key), V, Err, Level + 1); };
			switch (KeyProp.Kind)
			{
			case EPropertyKind::String:
			{
				const FString Key(KeyText);
				return AddAndRead(&Key);
			}
			case EPropertyKind::Name:
			{
				const FName Key{FString(KeyText)};
				return AddAndRead(&Key);
			}
			case EPropertyKind::DateTime:
			{
				FDateTime Key;
				return ReadDateTime(KeyText, Key) && AddAndRead(&Key);
			}
			default:
			{
				// The same key kinds are ruled out in HasJsonForm; strict reading gets here
				// without that check, so it is repeated.
				if (!KalvProperties::HasJsonForm(KeyProp) || KeyProp.Kind == EPropertyKind::Struct ||
				    KeyProp.Kind == EPropertyKind::Array || KeyProp.Kind == EPropertyKind::Map || KeyProp.Kind == EPropertyKind::Text)
				{
					Err = TEXT("has keys of a kind this layer cannot fill");
					return false;
				}
				// Numbers, enums and bools: at most eight bytes, written through the key property itself.
				alignas(8) unsigned char Storage[8] = {};
				// JSON keys are text even for number keys, so they are read leniently under both
				// rule sets: the key "7" becomes the Int32 7, while strict reading would refuse
				// it.
				TPropertyReader KeyReader(EJsonRules::Lenient);
				FString Ignored;
				if (!KeyReader.Value(KeyProp, Storage, J(KeyText), Ignored, Level))
				{
					Err = FString::Printf(
					    TEXT("key %s is not a %s"), *FString(KeyText), KeyProp.Kind == EPropertyKind::Bool ? TEXT("flag") : TEXT("number"));
					return false;
				}
				return AddAndRead(Storage);
			}
			}
		}

		// Set once by the constructor and the same for the whole walk.
		bool bLenient;
	};
}

// Decides which fields lenient reading looks at and which kinds can be map keys.
bool KalvProperties::HasJsonForm(const FProperty& Prop)
{
	switch (Prop.Kind)
	{
	case EPropertyKind::Unsupported:
	case EPropertyKind::Object:
	case EPropertyKind::WeakObject:
	case EPropertyKind::Class: return false;
	// Only the record's type has to be known; its own fields are judged one by one when it is
	// read.
	case EPropertyKind::Struct: return Prop.GetStruct() != nullptr;
	// A list is only as convertible as its elements, so a list of object references has no JSON
	// form, nor has a list of such lists.
	case EPropertyKind::Array: return Prop.Inner && HasJsonForm(*Prop.Inner);
	case EPropertyKind::Map:
		// Keys must be writable as one piece of text, which rules out records, lists, maps and
		// FText; the value may be anything that has a form itself.
		return Prop.Inner && Prop.ValueProperty && Prop.Inner->Kind != EPropertyKind::Struct && Prop.Inner->Kind != EPropertyKind::Array &&
		       Prop.Inner->Kind != EPropertyKind::Map && Prop.Inner->Kind != EPropertyKind::Text && HasJsonForm(*Prop.Inner) &&
		       HasJsonForm(*Prop.ValueProperty);
	default: return true;
	}
}

// Strict entry at level 0. Structs are read into a copy where their type allows it, but a list or
// map that fails half-way has already been changed.
bool KalvProperties::SetValue(const FProperty& P, void* Ptr, const json& Value, FString& OutError)
{
	return TPropertyReader<json>(EJsonRules::Strict).Value(P, Ptr, Value, OutError, 0);
}

bool KalvProperties::SetObjectValue(UObject* Target, const FProperty& P, const json& Value, FString& OutError)
{
	if (!Target)
	{
		OutError = TEXT("has no object");
		return false;
	}
	// A property with a setter must be changed through it. The callback reads the JSON into the
	// storage it is given and reports whether that worked; other properties are written directly
	// in the object.
	if (P.SetThroughSetter)
	{
		return P.SetThroughSetter(static_cast<void*>(Target), [&](void* Ptr) { return SetValue(P, Ptr, Value, OutError); });
	}
	return SetValue(P, P.ContainerPtrToValuePtr(static_cast<void*>(Target)), Value, OutError);
}

// Returns false and changes nothing for a null argument or a value that is not an object. The
// ordered type keeps members in text order, which is what makes the last of two spellings win;
// plain json sorts its keys.
bool KalvProperties::ReadStructLenient(const UStruct* Struct, void* Container, const nlohmann::ordered_json& Object)
{
	if (!Struct || !Container || !Object.is_object())
	{
		return false;
	}
	FString Ignored;
	return TPropertyReader<nlohmann::ordered_json>(EJsonRules::Lenient).Fields(*Struct, Container, Object, Ignored, 0);
}

// Registering a struct again replaces its reader, and a null struct is ignored. Lenient reading
// does not use these readers.
void KalvProperties::RegisterStructReader(const UScriptStruct* Struct, FStructReader Reader)
{
	if (Struct)
	{
		StructReaders()[Struct] = std::move(Reader);
	}
}

// Scans the members in the object's sorted key order and returns the first match, so with both "X"
// and "x" present "X" is found. The pointer is into Object and lasts only while that is alive and
// unchanged.
const json* KalvProperties::FindMember(const json& Object, const char* Key)
{
	if (!Object.is_object())
	{
		return nullptr;
	}
	for (auto It = Object.begin(); It != Object.end(); ++It)
	{
		if (FString(It.key()).Equals(FString(Key), ESearchCase::IgnoreCase))
		{
			return &It.value();
		}
	}
	return nullptr;
}

// Takes [1, 2, 3] or an object with X, Y and Z in any case. All three are required, and Out is
// written only on success.
bool KalvProperties::ReadVector(const json& Value, FVector& Out)
{
	static const char* const Names[] = {"X", "Y", "Z"};
	double V[3] = {0, 0, 0};
	if (!ReadNumbers(Value, Names, 3, 3, V))
	{
		return false;
	}
	Out = FVector(V[0], V[1], V[2]);
	return true;
}

// A list is read as pitch, yaw, roll, the order in which FRotator is constructed below.
bool KalvProperties::ReadRotator(const json& Value, FRotator& Out)
{
	static const char* const Names[] = {"Pitch", "Yaw", "Roll"};
	double V[3] = {0, 0, 0};
	if (!ReadNumbers(Value, Names, 3, 3, V))
	{
		return false;
	}
	Out = FRotator(V[0], V[1], V[2]);
	return true;
}

// Takes hex text, a list of three or four numbers, or an object with R, G, B and optional A. Out
// is written only on success.
bool KalvProperties::ReadLinearColor(const json& Value, FLinearColor& Out)
{
	if (Value.is_string())
	{
		FColor C;
		if (!FColor::TryFromHex(FString(Value.get<std::string>()), C))
		{
			return false;
		}
		Out = FLinearColor(C);
		return true;
	}
	static const char* const Names[] = {"R", "G", "B", "A"};
	// Alpha starts at 1, so [1, 0.5, 0] is opaque. Unlike the FColor form, these numbers are not
	// clamped.
	double V[4] = {0, 0, 0, 1};
	if (!ReadNumbers(Value, Names, 4, 3, V))
	{
		return false;
	}
	Out = FLinearColor(static_cast<float>(V[0]), static_cast<float>(V[1]), static_cast<float>(V[2]), static_cast<float>(V[3]));
	return true;
}

UClass* KalvProperties::ResolveClass(const FString& Name, UClass* RequiredBase, FString& OutError)
{
	const FString Trimmed = Name.TrimStartAndEnd();
	UClass* Class = nullptr;
	// A leading slash or a quote marks a path, which the asset registry loads; anything else is
	// looked up as a class name.
	if (Trimmed.StartsWith(TEXT("/")) || Trimmed.Contains(TEXT("'")))
	{
		Class = FAssetRegistry::LoadClass(Trimmed);
	}
	else
	{
		Class = FClassRegistry::FindClass(Trimmed);
	}
	if (!Class)
	{
		OutError = FString::Printf(TEXT("no class %s"), *Trimmed);
		return nullptr;
	}
	// Without a RequiredBase any class that was found is accepted.
	if (RequiredBase && !Class->IsChildOf(RequiredBase))
	{
		OutError = FString::Printf(TEXT("%s is not a %s"), *Class->GetName(), *RequiredBase->GetName());
		return nullptr;
	}
	return Class;
}
