/*
 * Holds the parts of reflection that need no templates. FinishClass and FinishStruct complete a
 * type after its members were listed and add it to the registry, and the ParseArgument overloads
 * turn one text token into a value for calls by text, leaving Out untouched when they return
 * false.
 */
#include "CoreUObject/Reflection.h"

#include "CoreUObject/DynamicDelegate.h"

namespace KalvReflection
{
	void FinishClass(UClass* Class, const TCHAR* Name, UClass* Super, std::function<UObject*()> Constructor)
	{
		Class->Name = FName(Name);
		Class->SuperStruct = Super;
		Class->ClassConstructor = std::move(Constructor);
		// An empty constructor comes from a type that cannot be default-constructed; the flag
		// makes Construct refuse it.
		if (!Class->ClassConstructor)
		{
			Class->ClassFlags |= CLASS_Abstract;
		}
		FString Short(Name);
		if (Short.Len() > 1 && (Short[0] == u'U' || Short[0] == u'A'))
		{
			Short = Short.Mid(1);
		}
		Class->PathName = FString(TEXT("/Script/Engine.")) + Short;
		FClassRegistry::Add(Class);
	}

	void FinishStruct(UScriptStruct* Struct, const TCHAR* Name)
	{
		Struct->Name = FName(Name);
		FClassRegistry::AddStruct(Struct);
	}

	bool ParseArgument(const FString& Text, bool& Out)
	{
		if (Text == TEXT("true") || Text == TEXT("1") || Text == TEXT("yes"))
		{
			Out = true;
			return true;
		}
		if (Text == TEXT("false") || Text == TEXT("0") || Text == TEXT("no"))
		{
			Out = false;
			return true;
		}
		return false;
	}

	bool ParseArgument(const FString& Text, int64& Out)
	{
		const FString T = Text.TrimStartAndEnd();
		int32 Start = (T.StartsWith(TEXT("-")) || T.StartsWith(TEXT("+"))) ? 1 : 0;
		// Refuses empty text and a sign with no digits after it.
		if (T.Len() <= Start)
		{
			return false;
		}
		for (int32 I = Start; I < T.Len(); ++I)
		{
			if (!FChar::IsDigit(T[I]))
			{
				return false;
			}
		}
		Out = FCString::Atoi64(*T);
		return true;
	}

	bool ParseArgument(const FString& Text, double& Out)
	{
		const FString T = Text.TrimStartAndEnd();
		if (T.IsEmpty() || !FCString::IsNumeric(*T))
		{
			return false;
		}
		Out = FCString::Atod(*T);
		return true;
	}

	bool ParseArgument(const FString& Text, FString& Out)
	{
		Out = Text;
		return true;
	}

	bool ParseArgument(const FString& Text, FName& Out)
	{
		Out = FName(Text);
		return true;
	}

	bool ParseArgument(const FString& Text, FText& Out)
	{
		Out = FText::FromString(Text);
		return true;
	}
}

FName KalvFunctionNameFromText(const TCHAR* Text)
{
	const FString S(Text);
	// Searching from the end keeps only the last part: &UMenu::OnBack has its colons at 6, so
	// Mid(8) gives OnBack. Without colons the whole text is used, less any ampersand.
	const int32 Colons = S.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
	FString Name = Colons == INDEX_NONE ? S : S.Mid(Colons + 2);
	Name.ReplaceInline(TEXT("&"), TEXT(""));
	return FName(Name.TrimStartAndEnd());
}
