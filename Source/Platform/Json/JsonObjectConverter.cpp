/*
 * Converts reflected structs to JSON text and back. For writing, FWriter walks the property list
 * and recurses from WriteStruct through WriteMemberValue and WriteValue into nested structs,
 * arrays and maps, appending to a single string. A false result at any depth travels back to the
 * top, where the text is dropped. For reading, nlohmann parses the text and KalvProperties fills
 * the struct from the parsed tree.
 */
#include "Json/JsonObjectConverter.h"

#include "Json/JsonProperties.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

namespace
{
	// Ordered, so map members keep the order of the text.
	using FJson = nlohmann::ordered_json;

	// to_chars without a precision gives the shortest text that reads back as the same value. That
	// fits well within 64 characters for a float or double, so the error code is not checked. The
	// buffer is not null-terminated, hence the length from Result.ptr.
	template <typename T>
	std::string ShortestText(T Value)
	{
		char Buffer[64];
		const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
		return std::string(Buffer, Result.ptr);
	}

	// A float is printed as a float: 0.1f gives 0.1, but widened to double first it would give
	// 0.10000000149011612. Any other kind is read as a double, so callers must pass only floating
	// kinds.
	std::string FloatText(const FProperty& Prop, const void* Ptr)
	{
		if (Prop.Kind == EPropertyKind::Float)
		{
			return ShortestText(*static_cast<const float*>(Ptr));
		}
		return ShortestText(*static_cast<const double*>(Ptr));
	}

	std::string IntegerText(const FProperty& Prop, const void* Ptr)
	{
		// Read directly as unsigned, so that values above the signed 64-bit maximum print
		// unchanged.
		if (Prop.Kind == EPropertyKind::UInt64)
		{
			return std::to_string(*static_cast<const uint64*>(Ptr));
		}
		return std::to_string(Prop.GetIntegerValue(Ptr));
	}

	// The entry name of an enum value without its "EType::" prefix; empty when the enum has no names or no entry.
	FString EnumName(const FProperty& Prop, const void* Ptr)
	{
		FString Name = Prop.Enum ? Prop.Enum->GetNameStringByValue(Prop.GetIntegerValue(Ptr)) : FString();
		const int32 Colons = Name.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		// For "EColor::Red" the colons are found at 6 and Mid(8) gives "Red". A name without
		// colons is returned whole.
		return Colons == INDEX_NONE ? Name : Name.Mid(Colons + 2);
	}

	// Plain text of a scalar: map keys and the strings of text fields.
	bool ScalarText(const FProperty& Prop, const void* Ptr, std::string& Out)
	{
		switch (Prop.Kind)
		{
		case EPropertyKind::Bool: Out = *static_cast<const bool*>(Ptr) ? "true" : "false"; return true;
		case EPropertyKind::Int8:
		case EPropertyKind::Int16:
		case EPropertyKind::Int32:
		case EPropertyKind::Int64:
		case EPropertyKind::UInt8:
		case EPropertyKind::UInt16:
		case EPropertyKind::UInt32:
		case EPropertyKind::UInt64: Out = IntegerText(Prop, Ptr); return true;
		case EPropertyKind::Enum:
		{
			const FString Name = EnumName(Prop, Ptr);
			// A value without a name falls back to its number.
			Out = Name.IsEmpty() ? std::to_string(Prop.GetIntegerValue(Ptr)) : Name.ToUtf8();
			return true;
		}
		case EPropertyKind::Float:
		case EPropertyKind::Double: Out = FloatText(Prop, Ptr); return true;
		case EPropertyKind::String: Out = static_cast<const FString*>(Ptr)->ToUtf8(); return true;
		case EPropertyKind::Name: Out = static_cast<const FName*>(Ptr)->ToString().ToUtf8(); return true;
		case EPropertyKind::Text: Out = static_cast<const FText*>(Ptr)->ToString().ToUtf8(); return true;
		case EPropertyKind::DateTime: Out = static_cast<const FDateTime*>(Ptr)->ToIso8601().ToUtf8(); return true;
		// Structs, arrays and maps have no scalar text; Out is left as it was.
		default: return false;
		}
	}

	// Level is the nesting depth of the value being written, 0 for the root. After a false return
	// Out holds an unfinished fragment and must not be used.
	class FWriter
	{
	public:
		// A negative indent becomes 0, because NewLine converts the sum with the level to an
		// unsigned count.
		FWriter(bool bInPretty, int32 InIndent) : bPretty(bInPretty), BaseIndent(InIndent > 0 ? InIndent : 0) {}

		bool WriteStruct(const UStruct* Struct, const void* Container, int32 Level)
		{
			// Bounds the recursion. Structs, arrays and maps share the same count, so the limit
			// holds for any mix of them.
			if (Level >= FJsonObjectConverter::MaxDepth)
			{
				return false;
			}
			bool bFirst = true;
			for (const FProperty* Prop : Struct->GetProperties())
			{
				if (!KalvProperties::HasJsonForm(*Prop))
				{
					continue;
				}
				// The opening brace waits for the first property that can be written, and later
				// ones get a comma instead. Fields Count = 3 and bOpen = true give
				// {"count":3,"bOpen":true} in compact form.
				Out += bFirst ? "{" : ",";
				bFirst = false;
				NewLine(Level + 1);
				WriteString(FJsonObjectConverter::StandardizeCase(Prop->GetName()).ToUtf8());
				Out += ':';
				if (!WriteMemberValue(*Prop, Prop->ContainerPtrToValuePtr(Container), Level + 1))
				{
					return false;
				}
			}
			// No property was written, so no brace is open yet.
			if (bFirst)
			{
				Out += "{}";
				return true;
			}
			NewLine(Level);
			Out += '}';
			return true;
		}

		std::string Out;

	private:
		void NewLine(int32 Level)
		{
			if (bPretty)
			{
				Out += '\n';
				// With a base indent of 1, level 2 starts with three tabs.
				Out.append(static_cast<size_t>(BaseIndent + Level), '\t');
			}
		}

		// A member's value after its "key": a non-empty object opens on a line of its own, anything else follows.
		bool WriteMemberValue(const FProperty& Prop, const void* Ptr, int32 Level)
		{
			if (bPretty)
			{
				// This test has to agree with the skip rule in WriteStruct; otherwise an empty {}
				// would land on a line of its own.
				const bool bObject = (Prop.Kind == EPropertyKind::Struct && HasConvertibleField(Prop.GetStruct())) ||
				                     (Prop.Kind == EPropertyKind::Map && Prop.MapNum(Ptr) > 0);
				if (bObject)
				{
					NewLine(Level);
				}
				else
				{
					Out += ' ';
				}
			}
			return WriteValue(Prop, Ptr, Level);
		}

		static bool HasConvertibleField(const UStruct* Struct)
		{
			for (const FProperty* Prop : Struct->GetProperties())
			{
				if (KalvProperties::HasJsonForm(*Prop))
				{
					return true;
				}
			}
			return false;
		}

		bool WriteValue(const FProperty& Prop, const void* Ptr, int32 Level)
		{
			switch (Prop.Kind)
			{
			case EPropertyKind::Bool:
			case EPropertyKind::Int8:
			case EPropertyKind::Int16:
			case EPropertyKind::Int32:
			case EPropertyKind::Int64:
			case EPropertyKind::UInt8:
			case EPropertyKind::UInt16:
			case EPropertyKind::UInt32:
			case EPropertyKind::UInt64:
			{
				// ScalarText handles all of these kinds, so its result needs no check.
				std::string Text;
				ScalarText(Prop, Ptr, Text);
				Out += Text;
				return true;
			}
			case EPropertyKind::Float:
			case EPropertyKind::Double:
			{
				// JSON has no NaN or infinity; null reads back as "no value".
				const double Value = Prop.GetFloatingValue(Ptr);
				Out += std::isfinite(Value) ? FloatText(Prop, Ptr) : "null";
				return true;
			}
			case EPropertyKind::Enum:
			{
				// ScalarText is not used here because it hides whether it found a name: names need
				// quotes, while the numeric fallback is written bare.
				const FString Name = EnumName(Prop, Ptr);
				if (Name.IsEmpty())
				{
					Out += std::to_string(Prop.GetIntegerValue(Ptr));
				}
				else
				{
					WriteString(Name.ToUtf8());
				}
				return true;
			}
			case EPropertyKind::String:
			case EPropertyKind::Name:
			case EPropertyKind::Text:
			case EPropertyKind::DateTime:
			{
				std::string Text;
				ScalarText(Prop, Ptr, Text);
				WriteString(Text);
				return true;
			}
			case EPropertyKind::Struct: return WriteStruct(Prop.GetStruct(), Ptr, Level);
			case EPropertyKind::Array: return WriteArray(Prop, Ptr, Level);
			case EPropertyKind::Map: return WriteMap(Prop, Ptr, Level);
			// Nothing is written here although the key is already out, so a kind that HasJsonForm
			// accepts needs its own case above.
			default: return true;
			}
		}

		bool WriteArray(const FProperty& Prop, const void* Ptr, int32 Level)
		{
			if (Level >= FJsonObjectConverter::MaxDepth)
			{
				return false;
			}
			const int32 Num = Prop.ArrayNum(Ptr);
			if (Num == 0)
			{
				Out += "[]";
				return true;
			}
			Out += '[';
			for (int32 I = 0; I < Num; ++I)
			{
				if (I > 0)
				{
					Out += ',';
				}
				NewLine(Level + 1);
				// ArrayAt takes a non-const pointer, hence the cast; the element is only read.
				if (!WriteValue(*Prop.Inner, Prop.ArrayAt(const_cast<void*>(Ptr), I), Level + 1))
				{
					return false;
				}
			}
			NewLine(Level);
			Out += ']';
			return true;
		}

		bool WriteMap(const FProperty& Prop, const void* Ptr, int32 Level)
		{
			if (Level >= FJsonObjectConverter::MaxDepth)
			{
				return false;
			}
			if (Prop.MapNum(Ptr) == 0)
			{
				Out += "{}";
				return true;
			}
			bool bFirst = true;
			bool bOk = true;
			Prop.MapForEach(const_cast<void*>(Ptr),
			    [&](void* Key, void* Value)
			    {
				    // The callback cannot stop the iteration, so after a failure the remaining
				    // entries are passed over and bOk carries the result out.
				    if (!bOk)
				    {
					    return;
				    }
				    Out += bFirst ? "{" : ",";
				    bFirst = false;
				    NewLine(Level + 1);
				    // JSON keys must be strings, so an integer key 7 is written as "7".
				    std::string KeyText;
				    ScalarText(*Prop.Inner, Key, KeyText);
				    WriteString(KeyText);
				    Out += ':';
				    bOk = WriteMemberValue(*Prop.ValueProperty, Value, Level + 1);
			    });
			NewLine(Level);
			Out += '}';
			return bOk;
		}

		void WriteString(const std::string& Text)
		{
			static constexpr char Hex[] = "0123456789abcdef";
			Out += '"';
			for (const char C : Text)
			{
				switch (C)
				{
				case '"': Out += "\\\""; break;
				case '\\': Out += "\\\\"; break;
				case '\b': Out += "\\b"; break;
				case '\f': Out += "\\f"; break;
				case '\n': Out += "\\n"; break;
				case '\r': Out += "\\r"; break;
				case '\t': Out += "\\t"; break;
				default:
					if (static_cast<unsigned char>(C) < 0x20)
					{
						Out += "\\u00";
						Out += Hex[(C >> 4) & 0xF];
						Out += Hex[C & 0xF];
					}
					else
					{
						Out += C;
					}
				}
			}
			Out += '"';
		}

		bool bPretty;
		int32 BaseIndent;
	};

}

// Lowers only the first character: "MaxHealth" becomes "maxHealth", "ID" becomes "iD" and "bOpen"
// stays. An empty name is returned as it is.
FString FJsonObjectConverter::StandardizeCase(const FString& FieldName)
{
	FString Out = FieldName;
	if (!Out.IsEmpty())
	{
		Out[0] = FChar::ToLower(Out[0]);
	}
	return Out;
}

bool FJsonObjectConverter::UStructToJsonObjectString(
    const UStruct* StructDefinition, const void* Struct, FString& OutJsonString, int64, int64, int32 Indent, bool bPrettyPrint)
{
	if (!StructDefinition || !Struct)
	{
		return false;
	}
	FWriter Writer(bPrettyPrint, Indent);
	if (!Writer.WriteStruct(StructDefinition, Struct, 0))
	{
		return false;
	}
	// Assigned only after the whole walk succeeded, so on failure the caller's string keeps its
	// old content.
	OutJsonString = FString(Writer.Out);
	return true;
}

bool FJsonObjectConverter::JsonObjectStringToUStruct(
    const FString& JsonString, const UStruct* StructDefinition, void* OutStruct, int64, int64)
{
	if (!StructDefinition || !OutStruct)
	{
		return false;
	}
	// With exceptions off, malformed text gives a discarded value instead of a throw, and that
	// value goes on to ReadStructLenient, whose result is returned.
	const FJson Parsed = FJson::parse(JsonString.ToUtf8(), nullptr, /*allow_exceptions=*/false);
	return KalvProperties::ReadStructLenient(StructDefinition, OutStruct, Parsed);
}
