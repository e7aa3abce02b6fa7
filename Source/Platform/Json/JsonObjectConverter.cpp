#include "Json/JsonObjectConverter.h"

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

	bool IsReference(EPropertyKind Kind)
	{
		return Kind == EPropertyKind::Object || Kind == EPropertyKind::WeakObject || Kind == EPropertyKind::Class;
	}

	// Fields that have a JSON form; the rest (references, unknown types) are neither written nor read.
	bool IsConvertible(const FProperty& Prop)
	{
		switch (Prop.Kind)
		{
		case EPropertyKind::Unsupported: return false;
		case EPropertyKind::Struct: return Prop.GetStruct() != nullptr;
		case EPropertyKind::Array: return Prop.Inner && IsConvertible(*Prop.Inner);
		case EPropertyKind::Map:
			return Prop.Inner && Prop.ValueProperty && Prop.Inner->Kind != EPropertyKind::Struct &&
			       Prop.Inner->Kind != EPropertyKind::Array && Prop.Inner->Kind != EPropertyKind::Map &&
			       Prop.Inner->Kind != EPropertyKind::Text && IsConvertible(*Prop.Inner) && IsConvertible(*Prop.ValueProperty);
		default: return !IsReference(Prop.Kind);
		}
	}

	// Range of an integer field; enums by their storage size, accepting either signedness of that size.
	void IntegerRange(const FProperty& Prop, int64& OutMin, uint64& OutMax)
	{
		int32 Bits = 64;
		switch (Prop.Kind)
		{
		case EPropertyKind::Int8:
		case EPropertyKind::UInt8: Bits = 8; break;
		case EPropertyKind::Int16:
		case EPropertyKind::UInt16: Bits = 16; break;
		case EPropertyKind::Int32:
		case EPropertyKind::UInt32: Bits = 32; break;
		case EPropertyKind::Enum: Bits = (Prop.EnumSize == 1 || Prop.EnumSize == 2 || Prop.EnumSize == 8 ? Prop.EnumSize : 4) * 8; break;
		default: break;
		}
		const bool bUnsignedKind = Prop.Kind == EPropertyKind::UInt8 || Prop.Kind == EPropertyKind::UInt16 ||
		                           Prop.Kind == EPropertyKind::UInt32 || Prop.Kind == EPropertyKind::UInt64;
		const bool bFullUnsignedRange = bUnsignedKind || Prop.Kind == EPropertyKind::Enum;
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
		int64 Small = 0;
		uint64 Big = 0;
	};

	bool WholeFromDouble(double Value, FWholeNumber& Out)
	{
		if (!std::isfinite(Value))
		{
			return false;
		}
		const double Truncated = std::trunc(Value);
		if (Truncated >= -9223372036854775808.0 && Truncated < 9223372036854775808.0)
		{
			Out = {false, static_cast<int64>(Truncated), 0};
			return true;
		}
		if (Truncated >= 0.0 && Truncated < 18446744073709551616.0)
		{
			Out = {true, 0, static_cast<uint64>(Truncated)};
			return true;
		}
		return false;
	}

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
		if (!Text.empty() && Text[0] == '+')
		{
			Text.erase(0, 1);
		}
		if (Text.empty() || Text.find_first_not_of("0123456789+-.eE") != std::string::npos)
		{
			return false;
		}
		const char* Begin = Text.data();
		const char* End = Begin + Text.size();
		int64 Signed = 0;
		auto [SignedEnd, SignedErr] = std::from_chars(Begin, End, Signed);
		if (SignedErr == std::errc() && SignedEnd == End)
		{
			bOutWhole = true;
			OutWhole = {false, Signed, 0};
			return true;
		}
		uint64 Unsigned = 0;
		auto [UnsignedEnd, UnsignedErr] = std::from_chars(Begin, End, Unsigned);
		if (UnsignedErr == std::errc() && UnsignedEnd == End)
		{
			bOutWhole = true;
			OutWhole = {true, 0, Unsigned};
			return true;
		}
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
	bool ReadWhole(const FJson& Value, FWholeNumber& Out)
	{
		switch (Value.type())
		{
		case FJson::value_t::number_integer: Out = {false, Value.get<int64>(), 0}; return true;
		case FJson::value_t::number_unsigned:
		{
			const uint64 U = Value.get<uint64>();
			Out = U > uint64(std::numeric_limits<int64>::max()) ? FWholeNumber{true, 0, U} : FWholeNumber{false, int64(U), 0};
			return true;
		}
		case FJson::value_t::number_float: return WholeFromDouble(Value.get<double>(), Out);
		case FJson::value_t::boolean: Out = {false, Value.get<bool>() ? 1 : 0, 0}; return true;
		case FJson::value_t::string:
		{
			bool bWhole = false;
			double D = 0;
			if (!ParseNumberText(Value.get_ref<const std::string&>(), bWhole, Out, D))
			{
				return false;
			}
			return bWhole || WholeFromDouble(D, Out);
		}
		default: return false;
		}
	}

	bool ReadDouble(const FJson& Value, double& Out)
	{
		switch (Value.type())
		{
		case FJson::value_t::number_integer:
		case FJson::value_t::number_unsigned:
		case FJson::value_t::number_float: Out = Value.get<double>(); return std::isfinite(Out);
		case FJson::value_t::boolean: Out = Value.get<bool>() ? 1.0 : 0.0; return true;
		case FJson::value_t::string:
		{
			bool bWhole = false;
			FWholeNumber W;
			if (!ParseNumberText(Value.get_ref<const std::string&>(), bWhole, W, Out))
			{
				return false;
			}
			if (bWhole)
			{
				Out = W.bBig ? static_cast<double>(W.Big) : static_cast<double>(W.Small);
			}
			return true;
		}
		default: return false;
		}
	}

	template <typename T>
	std::string ShortestText(T Value)
	{
		char Buffer[64];
		const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
		return std::string(Buffer, Result.ptr);
	}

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
			Out = Name.IsEmpty() ? std::to_string(Prop.GetIntegerValue(Ptr)) : Name.ToUtf8();
			return true;
		}
		case EPropertyKind::Float:
		case EPropertyKind::Double: Out = FloatText(Prop, Ptr); return true;
		case EPropertyKind::String: Out = static_cast<const FString*>(Ptr)->ToUtf8(); return true;
		case EPropertyKind::Name: Out = static_cast<const FName*>(Ptr)->ToString().ToUtf8(); return true;
		case EPropertyKind::Text: Out = static_cast<const FText*>(Ptr)->ToString().ToUtf8(); return true;
		case EPropertyKind::DateTime: Out = static_cast<const FDateTime*>(Ptr)->ToIso8601().ToUtf8(); return true;
		default: return false;
		}
	}

	class FWriter
	{
	public:
		FWriter(bool bInPretty, int32 InIndent) : bPretty(bInPretty), BaseIndent(InIndent > 0 ? InIndent : 0) {}

		bool WriteStruct(const UStruct* Struct, const void* Container, int32 Level)
		{
			if (Level >= FJsonObjectConverter::MaxDepth)
			{
				return false;
			}
			bool bFirst = true;
			for (const FProperty* Prop : Struct->GetProperties())
			{
				if (!IsConvertible(*Prop))
				{
					continue;
				}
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
				Out.append(static_cast<size_t>(BaseIndent + Level), '\t');
			}
		}

		// A member's value after its "key": a non-empty object opens on a line of its own, anything else follows.
		bool WriteMemberValue(const FProperty& Prop, const void* Ptr, int32 Level)
		{
			if (bPretty)
			{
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
				if (IsConvertible(*Prop))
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
				    if (!bOk)
				    {
					    return;
				    }
				    Out += bFirst ? "{" : ",";
				    bFirst = false;
				    NewLine(Level + 1);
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

	class FReader
	{
	public:
		bool ReadStruct(const UStruct* Struct, const FJson& Object, void* Container, int32 Level)
		{
			if (Level >= FJsonObjectConverter::MaxDepth)
			{
				return false;
			}
			// Lower-cased member name -> value; a later spelling of the same name wins.
			std::unordered_map<std::u16string, const FJson*> Members;
			Members.reserve(Object.size());
			for (auto It = Object.begin(); It != Object.end(); ++It)
			{
				Members[FString(It.key()).ToLower().GetStorage()] = &It.value();
			}
			bool bAll = true;
			for (const FProperty* Prop : Struct->GetProperties())
			{
				if (!IsConvertible(*Prop))
				{
					continue;
				}
				const auto Found = Members.find(Prop->GetName().ToLower().GetStorage());
				if (Found == Members.end())
				{
					continue;
				}
				bAll = ReadValue(*Prop, *Found->second, Prop->ContainerPtrToValuePtr(Container), Level + 1) && bAll;
			}
			return bAll;
		}

	private:
		static bool ReadText(const FJson& Value, FString& Out)
		{
			switch (Value.type())
			{
			case FJson::value_t::string: Out = FString(Value.get_ref<const std::string&>()); return true;
			case FJson::value_t::number_integer: Out = FString(std::to_string(Value.get<int64>())); return true;
			case FJson::value_t::number_unsigned: Out = FString(std::to_string(Value.get<uint64>())); return true;
			case FJson::value_t::number_float:
			{
				const double D = Value.get<double>();
				if (!std::isfinite(D))
				{
					return false;
				}
				Out = FString(ShortestText(D));
				return true;
			}
			case FJson::value_t::boolean: Out = FString(Value.get<bool>() ? "true" : "false"); return true;
			default: return false;
			}
		}

		static bool ReadBool(const FJson& Value, bool& Out)
		{
			if (Value.is_boolean())
			{
				Out = Value.get<bool>();
				return true;
			}
			if (Value.is_number())
			{
				const double D = Value.get<double>();
				Out = D != 0.0;
				return !std::isnan(D);
			}
			if (Value.is_string())
			{
				const FString Text = FString(Value.get_ref<const std::string&>()).TrimStartAndEnd();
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

		static bool ReadInteger(const FProperty& Prop, const FJson& Value, void* Ptr)
		{
			FWholeNumber W;
			if (Prop.Kind == EPropertyKind::Enum && Prop.Enum && Value.is_string())
			{
				constexpr int64 Missing = std::numeric_limits<int64>::min();
				const int64 ByName =
				    Prop.Enum->GetValueByNameString(FString(Value.get_ref<const std::string&>()).TrimStartAndEnd(), Missing);
				if (ByName != Missing)
				{
					W = {false, ByName, 0};
				}
				else if (!ReadWhole(Value, W))
				{
					return false;
				}
			}
			else if (!ReadWhole(Value, W))
			{
				return false;
			}
			int64 Min = 0;
			uint64 Max = 0;
			IntegerRange(Prop, Min, Max);
			const bool bInRange = W.bBig ? W.Big <= Max : (W.Small >= Min && (W.Small < 0 || uint64(W.Small) <= Max));
			if (!bInRange)
			{
				return false;
			}
			Prop.SetIntegerValue(Ptr, W.bBig ? static_cast<int64>(W.Big) : W.Small);
			return true;
		}

		static bool ReadFloating(const FProperty& Prop, const FJson& Value, void* Ptr)
		{
			double D = 0;
			if (!ReadDouble(Value, D))
			{
				return false;
			}
			if (Prop.Kind == EPropertyKind::Float)
			{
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

		static bool ReadDateTime(const FJson& Value, FDateTime& Out)
		{
			if (!Value.is_string())
			{
				return false;
			}
			const FString Text(Value.get_ref<const std::string&>());
			FDateTime Parsed;
			if (!FDateTime::ParseIso8601(*Text, Parsed) && !FDateTime::Parse(Text, Parsed))
			{
				return false;
			}
			// Only dates that ISO-8601 text can show again.
			if (Parsed < FDateTime::MinValue() || Parsed > FDateTime::MaxValue())
			{
				return false;
			}
			Out = Parsed;
			return true;
		}

		bool ReadValue(const FProperty& Prop, const FJson& Value, void* Ptr, int32 Level)
		{
			if (Value.is_null())
			{
				return true;
			}
			switch (Prop.Kind)
			{
			case EPropertyKind::Bool: return ReadBool(Value, *static_cast<bool*>(Ptr));
			case EPropertyKind::Int8:
			case EPropertyKind::Int16:
			case EPropertyKind::Int32:
			case EPropertyKind::Int64:
			case EPropertyKind::UInt8:
			case EPropertyKind::UInt16:
			case EPropertyKind::UInt32:
			case EPropertyKind::UInt64:
			case EPropertyKind::Enum: return ReadInteger(Prop, Value, Ptr);
			case EPropertyKind::Float:
			case EPropertyKind::Double: return ReadFloating(Prop, Value, Ptr);
			case EPropertyKind::String: return ReadText(Value, *static_cast<FString*>(Ptr));
			case EPropertyKind::Name:
			{
				FString Text;
				if (!ReadText(Value, Text))
				{
					return false;
				}
				*static_cast<FName*>(Ptr) = FName(Text);
				return true;
			}
			case EPropertyKind::Text:
			{
				FString Text;
				if (!ReadText(Value, Text))
				{
					return false;
				}
				*static_cast<FText*>(Ptr) = FText::FromString(Text);
				return true;
			}
			case EPropertyKind::DateTime: return ReadDateTime(Value, *static_cast<FDateTime*>(Ptr));
			case EPropertyKind::Struct: return Value.is_object() && ReadStruct(Prop.GetStruct(), Value, Ptr, Level);
			case EPropertyKind::Array: return ReadArray(Prop, Value, Ptr, Level);
			case EPropertyKind::Map: return ReadMap(Prop, Value, Ptr, Level);
			default: return true;
			}
		}

		bool ReadArray(const FProperty& Prop, const FJson& Value, void* Ptr, int32 Level)
		{
			if (!Value.is_array() || Level >= FJsonObjectConverter::MaxDepth || Value.size() > size_t(std::numeric_limits<int32>::max()))
			{
				return false;
			}
			const int32 Num = static_cast<int32>(Value.size());
			Prop.ArraySetNum(Ptr, 0);
			Prop.ArraySetNum(Ptr, Num);
			bool bAll = true;
			for (int32 I = 0; I < Num; ++I)
			{
				bAll = ReadValue(*Prop.Inner, Value[static_cast<size_t>(I)], Prop.ArrayAt(Ptr, I), Level + 1) && bAll;
			}
			return bAll;
		}

		bool ReadMap(const FProperty& Prop, const FJson& Value, void* Ptr, int32 Level)
		{
			if (!Value.is_object() || Level >= FJsonObjectConverter::MaxDepth)
			{
				return false;
			}
			Prop.MapEmpty(Ptr);
			bool bAll = true;
			for (auto It = Value.begin(); It != Value.end(); ++It)
			{
				bAll = ReadMapEntry(Prop, It.key(), It.value(), Ptr, Level) && bAll;
			}
			return bAll;
		}

		// The key is built in a local of the key's type, then the value is read into the added entry.
		bool ReadMapEntry(const FProperty& Prop, const std::string& KeyText, const FJson& Value, void* Map, int32 Level)
		{
			const FProperty& KeyProp = *Prop.Inner;
			const auto AddAndRead = [&](const void* Key)
			{ return ReadValue(*Prop.ValueProperty, Value, Prop.MapAdd(Map, Key), Level + 1); };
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
				return ReadDateTime(FJson(KeyText), Key) && AddAndRead(&Key);
			}
			default:
			{
				// Numbers, enums and bools: at most eight bytes, written through the key property itself.
				alignas(8) unsigned char Storage[8] = {};
				return ReadValue(KeyProp, FJson(KeyText), Storage, Level) && AddAndRead(Storage);
			}
			}
		}
	};
}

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
	const FJson Parsed = FJson::parse(JsonString.ToUtf8(), nullptr, /*allow_exceptions=*/false);
	if (!Parsed.is_object())
	{
		return false;
	}
	FReader Reader;
	return Reader.ReadStruct(StructDefinition, Parsed, OutStruct, 0);
}
