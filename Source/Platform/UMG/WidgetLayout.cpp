/*
 * Turns JSON layouts into classes whose user widgets build their trees from the parsed file, and
 * JSON data tables into rows of text styles or images. Loading parses a layout into FLayoutNode
 * objects held by the generated class, then builds the tree once in checking mode to collect
 * errors. KalvBuildWidgetLayout later runs the same BuildNode for a live user widget, without
 * reporting. In both cases ApplySetting maps a key to a hook, an alias path or a reflected
 * property. The registered keys, the cache of resolved keys and the set of paths being loaded are
 * process-wide and used without a lock, so these calls belong on one thread.
 */
#include "UMG/WidgetLayout.h"

#include "Engine/Assets/MaterialInterface.h"
#include "Render2D/Font.h"
#include "Render2D/Texture.h"
#include "UMG/TextWidgets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogWidgetLayout, Log, All);

using json = nlohmann::json;

namespace
{
	// ---- Layout data held by a generated class ----

	struct FLayoutEvent
	{
		// The event's name on the widget's class. Function is a name on the user widget that owns
		// the tree, not on the widget that raises the event.
		FString Event;
		FName Function;
	};

	// One widget of a parsed layout. The nodes are shared by all user widgets made from the file:
	// BuildNode only reads them and interprets the raw JSON values anew for each widget it makes.
	struct FLayoutNode
	{
		FString Name;
		// Kept as written when the class cannot be resolved and an overlay stands in, so Describe
		// and the messages still show what was asked for.
		FString Type;
		// Not null once ParseNode has returned the node, so BuildNode uses it without a check.
		UClass* Class = nullptr;
		json Settings = json::object();
		// Settings for the slot that the parent panel creates. They are resolved against that
		// slot's class, so which keys are known depends on the parent and not on this widget.
		json Slot = json::object();
		TArray<FLayoutEvent> Events;
		TArray<std::shared_ptr<FLayoutNode>> Children;
	};

	// What a generated class keeps of its file. The class holds it through a type-erased pointer,
	// and LayoutOf casts it back.
	struct FWidgetLayoutData
	{
		FString File;
		UClass* NativeClass = nullptr;
		// Null when the file has no root or the root is not an object; KalvBuildWidgetLayout then
		// returns false.
		std::shared_ptr<FLayoutNode> Root;
		TArray<FString> Errors;
	};

	// Finds the layout nearest to the class on its chain of base classes, so a class derived from
	// a generated one uses that layout too. The result points into the class's own data and must
	// not outlive it.
	const FWidgetLayoutData* LayoutOf(const UClass* Class)
	{
		for (const UClass* C = Class; C; C = C->GetSuperClass())
		{
			// AssetData carries no type of its own. The flag and the file suffix are what make the
			// cast below valid, so data of another type must not be stored under this suffix.
			if (C->HasAnyClassFlags(CLASS_AssetGenerated) && C->AssetData && C->AssetFile.EndsWith(TEXT(".widget.json")))
			{
				return static_cast<const FWidgetLayoutData*>(C->AssetData.get());
			}
		}
		return nullptr;
	}

	FString Lower(const FString& S) { return S.ToLower(); }

	// Shortens a value for use in a message: text over 60 bytes keeps its first 57 and gets three
	// dots, 60 bytes again.
	FString Dump(const json& J)
	{
		std::string S = J.dump();
		if (S.size() > 60)
		{
			S = S.substr(0, 57) + "...";
		}
		return FString(S);
	}

	// ---- Values ----

	bool ReadNumber(const json& J, double& Out)
	{
		// Takes whole and fractional JSON numbers. The JSON library does not count true, false or
		// a quoted "12" as numbers, and Out stays untouched when the value is refused.
		if (J.is_number())
		{
			Out = J.get<double>();
			return true;
		}
		return false;
	}

	bool ReadFloat(const json& J, float& Out, FString& Err)
	{
		double D;
		if (!ReadNumber(J, D))
		{
			Err = TEXT("a number is expected");
			return false;
		}
		Out = float(D);
		return true;
	}

	bool ReadInt(const json& J, int32& Out, FString& Err)
	{
		// The JSON library stores 12.0 as a floating-point value, so it is refused here although
		// its value is whole; 12 is accepted.
		if (!J.is_number_integer())
		{
			Err = TEXT("a whole number is expected");
			return false;
		}
		Out = J.get<int32>();
		return true;
	}

	bool ReadString(const json& J, FString& Out, FString& Err)
	{
		if (!J.is_string())
		{
			Err = TEXT("a text is expected");
			return false;
		}
		Out = FString(J.get<std::string>());
		return true;
	}

}

// ---- Values ----

namespace KalvLayoutValues
{
	// Accepts two numbers, or one number for both axes: 8 gives (8, 8). An array of any other
	// length, or one holding something else than numbers, ends at the error with Out unchanged.
	bool ReadVector(const json& J, FVector2D& Out, FString& Err)
	{
		double A, B;
		if (J.is_array() && J.size() == 2 && ReadNumber(J[0], A) && ReadNumber(J[1], B))
		{
			Out = FVector2D(A, B);
			return true;
		}
		if (ReadNumber(J, A))
		{
			Out = FVector2D(A, A);
			return true;
		}
		Err = TEXT("[x, y] is expected");
		return false;
	}

	bool ReadMargin(const json& J, FMargin& Out, FString& Err)
	{
		double V[4];
		if (ReadNumber(J, V[0]))
		{
			Out = FMargin(float(V[0]));
			return true;
		}
		// Three values are refused, as they fit neither form. [8, 4] means 8 left and right and 4
		// above and below; [8] means the same as a plain 8.
		if (J.is_array() && (J.size() == 1 || J.size() == 2 || J.size() == 4))
		{
			// Only the entries the array has are filled in V, and the choice below reads no more
			// of them than that.
			for (size_t I = 0; I < J.size(); ++I)
			{
				if (!ReadNumber(J[I], V[I]))
				{
					Err = TEXT("numbers are expected");
					return false;
				}
			}
			Out = J.size() == 1   ? FMargin(float(V[0]))
			      : J.size() == 2 ? FMargin(float(V[0]), float(V[1]))
			                      : FMargin(float(V[0]), float(V[1]), float(V[2]), float(V[3]));
			return true;
		}
		Err = TEXT("a number, [horizontal, vertical] or [left, top, right, bottom] is expected");
		return false;
	}

	// "#RRGGBB[AA]" (sRGB, as a colour picker writes it) or [r, g, b(, a)] linear.
	bool ReadColor(const json& J, FLinearColor& Out, FString& Err)
	{
		if (J.is_string())
		{
			FColor C;
			if (FColor::TryFromHex(FString(J.get<std::string>()), C))
			{
				Out = FLinearColor(C);
				return true;
			}
			Err = TEXT("a colour \"#RRGGBB\" or \"#RRGGBBAA\" is expected");
			return false;
		}
		// The preset alpha of 1 stays when three channels are given, so [1, 0, 0] is opaque red.
		// Channels are not clamped to 0..1.
		double V[4] = {0, 0, 0, 1};
		if (J.is_array() && (J.size() == 3 || J.size() == 4))
		{
			for (size_t I = 0; I < J.size(); ++I)
			{
				if (!ReadNumber(J[I], V[I]))
				{
					Err = TEXT("colour channels are numbers");
					return false;
				}
			}
			Out = FLinearColor(float(V[0]), float(V[1]), float(V[2]), float(V[3]));
			return true;
		}
		Err = TEXT("a colour \"#RRGGBB(AA)\" or [r, g, b, a] is expected");
		return false;
	}

	bool ReadSlateColor(const json& J, FSlateColor& Out, FString& Err)
	{
		// The word must be caught before ReadColor, which would refuse it as a malformed hex
		// colour. It stands for the inherited foreground instead of a fixed colour.
		if (J.is_string() && Lower(FString(J.get<std::string>())) == TEXT("foreground"))
		{
			Out = FSlateColor::UseForeground();
			return true;
		}
		FLinearColor C;
		if (!ReadColor(J, C, Err))
		{
			return false;
		}
		Out = FSlateColor(C);
		return true;
	}

	// Loads the asset named by a path. When the path is a text but nothing loads, Out has already
	// been set to null; when the value is not a text, Out keeps its old content.
	bool ReadObjectPath(const json& J, UObject*& Out, FString& Err)
	{
		FString Path;
		if (!ReadString(J, Path, Err))
		{
			return false;
		}
		Out = FAssetRegistry::LoadObject(Path);
		if (!Out)
		{
			Err = FString::Printf(TEXT("no asset %s"), *Path);
			return false;
		}
		return true;
	}

	// {"family": "Roboto" | font file | font object path, "typeface": "Bold", "size": 12, "letterSpacing": 0,
	//  "outline": 1, "outlineColor": ...}
	bool ReadFont(const json& J, FSlateFontInfo& Out, FString& Err)
	{
		if (!J.is_object())
		{
			Err = TEXT("a font object {\"size\": ..., \"typeface\": ...} is expected");
			return false;
		}
		// Work goes on in a copy of the caller's font. Keys that are left out start from the
		// caller's values, and an error in any key returns before the copy is written back, so Out
		// is never half changed.
		FSlateFontInfo F = Out;
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			const FString K = Lower(FString(It.key()));
			if (K == TEXT("size"))
			{
				// A number that is zero or negative reads well but fails the second test. Both
				// cases give the same message, which replaces the one from ReadFloat.
				if (!ReadFloat(*It, F.Size, Err) || F.Size <= 0.0f)
				{
					Err = TEXT("font size: a positive number is expected");
					return false;
				}
			}
			else if (K == TEXT("typeface"))
			{
				FString T;
				if (!ReadString(*It, T, Err))
				{
					return false;
				}
				F.TypefaceFontName = FName(T);
				// A file font takes the face by its file name.
				if (!F.FontObject && F.CompositeFont)
				{
					F = FSlateFontInfo(FString::Printf(TEXT("Slate/Fonts/Roboto-%s.ttf"), *T), F.Size);
					F.TypefaceFontName = FName(T);
				}
			}
			else if (K == TEXT("family"))
			{
				FString Family;
				if (!ReadString(*It, Family, Err))
				{
					return false;
				}
				if (Family.StartsWith(TEXT("/")) && !Family.EndsWith(TEXT(".ttf")) && !Family.EndsWith(TEXT(".otf")))
				{
					UObject* Font = FAssetRegistry::LoadObject(Family);
					if (!Cast<UFont>(Font))
					{
						Err = FString::Printf(TEXT("no font %s"), *Family);
						return false;
					}
					const FName Face = F.TypefaceFontName;
					F = FSlateFontInfo(Font, F.Size, Face);
				}
				else if (Family.EndsWith(TEXT(".ttf")) || Family.EndsWith(TEXT(".otf")))
				{
					F = FSlateFontInfo(Family, F.Size);
				}
				else
				{
					// A plain family name becomes a file name together with the face. With no face
					// set, "Roboto" gives Slate/Fonts/Roboto-Regular.ttf.
					const FString Face = F.TypefaceFontName.IsNone() ? FString(TEXT("Regular")) : F.TypefaceFontName.ToString();
					F = FSlateFontInfo(FString::Printf(TEXT("Slate/Fonts/%s-%s.ttf"), *Family, *Face), F.Size);
				}
			}
			else if (K == TEXT("letterspacing"))
			{
				if (!ReadInt(*It, F.LetterSpacing, Err))
				{
					return false;
				}
			}
			else if (K == TEXT("outline"))
			{
				if (!ReadInt(*It, F.OutlineSettings.OutlineSize, Err))
				{
					return false;
				}
			}
			else if (K == TEXT("outlinecolor"))
			{
				if (!ReadColor(*It, F.OutlineSettings.OutlineColor, Err))
				{
					return false;
				}
			}
			else
			{
				Err = FString::Printf(TEXT("unknown font setting \"%s\""), *K);
				return false;
			}
		}
		Out = F;
		return true;
	}

	// A colour, or {"color", "image" (texture or material path), "drawAs", "size", "margin",
	// "cornerRadius", "outlineColor", "outlineWidth"}.
	bool ReadBrush(const json& J, FSlateBrush& Out, FString& Err)
	{
		// As in ReadFont, a copy of the caller's brush is changed and stored only when all keys
		// were read. {"size": [16, 16]} changes ImageSize and leaves the tint, margin and image
		// the caller passed in.
		FSlateBrush B = Out;
		if (!J.is_object())
		{
			FLinearColor C;
			if (!ReadColor(J, C, Err))
			{
				Err = TEXT("a brush object or a colour is expected");
				return false;
			}
			B.TintColor = FSlateColor(C);
			// A bare colour means a brush without an image. If the old resource stayed, the colour
			// would tint that image instead of replacing it.
			B.SetResourceObject(nullptr);
			Out = B;
			return true;
		}
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			const FString K = Lower(FString(It.key()));
			bool bOk = true;
			if (K == TEXT("color") || K == TEXT("tint"))
			{
				bOk = ReadSlateColor(*It, B.TintColor, Err);
			}
			else if (K == TEXT("image"))
			{
				UObject* O = nullptr;
				bOk = ReadObjectPath(*It, O, Err);
				// ReadObjectPath accepts an asset of any class, so the kind is checked here,
				// before the brush takes it.
				if (bOk && !Cast<UTexture>(O) && !Cast<UMaterialInterface>(O))
				{
					Err = TEXT("brush image: a texture or a material is expected");
					bOk = false;
				}
				if (bOk)
				{
					B.SetResourceObject(O);
				}
			}
			else if (K == TEXT("drawas"))
			{
				bOk = ReadEnum(*It, B.DrawAs, Err);
			}
			else if (K == TEXT("size"))
			{
				bOk = ReadVector(*It, B.ImageSize, Err);
			}
			else if (K == TEXT("margin"))
			{
				bOk = ReadMargin(*It, B.Margin, Err);
			}
			else if (K == TEXT("cornerradius"))
			{
				bOk = ReadFloat(*It, B.CornerRadius, Err);
			}
			else if (K == TEXT("outlinecolor"))
			{
				bOk = ReadColor(*It, B.OutlineColor, Err);
			}
			else if (K == TEXT("outlinewidth"))
			{
				bOk = ReadFloat(*It, B.OutlineWidth, Err);
			}
			else
			{
				Err = FString::Printf(TEXT("unknown brush setting \"%s\""), *K);
				bOk = false;
			}
			// One check after the chain serves all keys: the first bad one ends the reading, and B
			// with the settings read so far is dropped.
			if (!bOk)
			{
				return false;
			}
		}
		Out = B;
		return true;
	}

	bool ReadTextStyle(const json& J, FTextBlockStyle& Out, FString& Err)
	{
		if (!J.is_object())
		{
			Err = TEXT("a text style {\"font\", \"color\", \"shadowOffset\", \"shadowColor\"} is expected");
			return false;
		}
		// The nested readers change this copy. A bad font in an otherwise good style therefore
		// leaves the caller's whole style as it was.
		FTextBlockStyle S = Out;
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			const FString K = Lower(FString(It.key()));
			bool bOk = true;
			if (K == TEXT("font"))
			{
				bOk = ReadFont(*It, S.Font, Err);
			}
			else if (K == TEXT("color"))
			{
				bOk = ReadSlateColor(*It, S.ColorAndOpacity, Err);
			}
			else if (K == TEXT("shadowoffset"))
			{
				bOk = ReadVector(*It, S.ShadowOffset, Err);
			}
			else if (K == TEXT("shadowcolor"))
			{
				bOk = ReadColor(*It, S.ShadowColorAndOpacity, Err);
			}
			else if (K != TEXT("name"))
			{
				Err = FString::Printf(TEXT("unknown text style setting \"%s\""), *K);
				bOk = false;
			}
			if (!bOk)
			{
				return false;
			}
		}
		Out = S;
		return true;
	}

	// Reads a class that must be Base or derive from it. A leading slash marks an asset path,
	// loaded through the asset registry; other text is looked up as a class name. Base must not be
	// null, and Out changes only on success.
	bool ReadClassPath(const json& J, UClass* Base, UClass*& Out, FString& Err)
	{
		FString Path;
		if (!ReadString(J, Path, Err))
		{
			return false;
		}
		UClass* C = Path.StartsWith(TEXT("/")) ? FAssetRegistry::LoadClass(Path) : FClassRegistry::FindClass(Path);
		if (!C)
		{
			// Worded as for a layout's own class: a class of a module the binary does not link.
			Err = FString::Printf(TEXT("unknown class \"%s\""), *Path);
			return false;
		}
		if (!C->IsChildOf(Base))
		{
			Err = FString::Printf(TEXT("%s is not a %s class"), *Path, *Base->GetName());
			return false;
		}
		Out = C;
		return true;
	}

	// A decorator's "imageSet" (a data table of images) and its other reflected numbers, flags and texts.
}

// ---- Settings: reflected properties, and the keys classes declare ----

namespace
{
	// The keys registered for one class, without those of its bases. Both maps are keyed in lower
	// case; an alias's value is a property path that keeps its spelling.
	struct FClassLayoutKeys
	{
		std::unordered_map<FString, FString> Aliases;
		std::unordered_map<FString, FKalvLayoutHook> Hooks;
	};

	// Created on first use, so a registration made during static initialisation finds it ready
	// whatever the order of the source files. It is never freed, which keeps it valid while other
	// static objects are destroyed.
	std::unordered_map<const UClass*, FClassLayoutKeys>& LayoutKeys()
	{
		static auto* Keys = new std::unordered_map<const UClass*, FClassLayoutKeys>();
		return *Keys;
	}

	// Object references are set by hooks only: a layout names assets, not live objects.
	bool IsLayoutSettable(const FProperty& P)
	{
		// For an array or a map, the kind of its values decides: an array of object references is
		// refused just like a single reference, while an array of numbers is accepted.
		const FProperty* Value = (P.Kind == EPropertyKind::Array || P.Kind == EPropertyKind::Map)
		                             ? (P.ValueProperty ? P.ValueProperty.get() : P.Inner.get())
		                             : &P;
		return Value && Value->Kind != EPropertyKind::Object && Value->Kind != EPropertyKind::WeakObject &&
		       Value->Kind != EPropertyKind::Unsupported;
	}

	// The property a key names among a class's own: "autoSize" is bAutoSize.
	const FProperty* FindOwnProperty(const UClass* Class, const FString& Key)
	{
		const FName Name(Key);
		const FName Flag(TEXT("b") + Key);
		for (const auto& P : Class->OwnProperties)
		{
			if ((P->Name == Name || P->Name == Flag) && IsLayoutSettable(*P))
			{
				return P.get();
			}
		}
		return nullptr;
	}

	// "Brush.ImageSize": a property, then fields of its structs; the setter is used for a whole property only.
	bool SetPropertyPath(UObject* Target, const FString& Path, const json& Value, FString& Err)
	{
		TArray<FString> Parts;
		// Empty parts are dropped, so a path with no names in it gives no parts and ends at the
		// error below.
		Path.ParseIntoArray(Parts, TEXT("."), true);
		const FProperty* P = Parts.Num() ? Target->GetClass()->FindPropertyByName(FName(Parts[0])) : nullptr;
		if (!P)
		{
			Err = FString::Printf(TEXT("%s has no property %s"), *Target->GetClass()->GetName(), *Path);
			return false;
		}
		if (Parts.Num() == 1)
		{
			return KalvProperties::SetObjectValue(Target, *P, Value, Err);
		}
		// Walks from the object into the nested struct by address. For "Brush.ImageSize", Ptr
		// first points at the Brush inside Target, then the one turn of the loop moves it to
		// ImageSize inside that brush, where the value is written.
		void* Ptr = P->ContainerPtrToValuePtr(static_cast<void*>(Target));
		for (int32 I = 1; I < Parts.Num(); ++I)
		{
			// A path that goes on after a property that is not a struct has no fields to search,
			// so it ends with the same error as a misspelt field.
			const UScriptStruct* S = P->Kind == EPropertyKind::Struct ? P->GetStruct() : nullptr;
			P = S ? S->FindPropertyByName(FName(Parts[I])) : nullptr;
			if (!P)
			{
				Err = FString::Printf(TEXT("%s has no field %s"), *Target->GetClass()->GetName(), *Path);
				return false;
			}
			Ptr = P->ContainerPtrToValuePtr(Ptr);
		}
		return KalvProperties::SetValue(*P, Ptr, Value, Err);
	}

	// Unknown and Failed are kept apart because only a failed setting comes with text in Err. For
	// an unknown key the callers word the message themselves.
	enum class ESettingResult
	{
		Applied,
		Unknown,
		Failed
	};

	// What a layout key of a class sets: a hook, an alias's property path or a property of its own.
	struct FSettingTarget
	{
		const FKalvLayoutHook* Hook = nullptr;
		const FString* Alias = nullptr;
		const FProperty* Property = nullptr;
	};

	// Searches from the class towards its bases, and at each class tries its hooks, then its
	// aliases, then its own properties. The nearest class therefore wins: a property declared on a
	// derived class comes before a hook that a base registered for the same key.
	FSettingTarget ResolveSetting(const UClass* Class, const FString& Key)
	{
		const FString K = Key.ToLower();
		for (const UClass* C = Class; C; C = C->GetSuperClass())
		{
			if (auto Keys = LayoutKeys().find(C); Keys != LayoutKeys().end())
			{
				if (auto Hook = Keys->second.Hooks.find(K); Hook != Keys->second.Hooks.end())
				{
					return FSettingTarget{&Hook->second, nullptr, nullptr};
				}
				if (auto Alias = Keys->second.Aliases.find(K); Alias != Keys->second.Aliases.end())
				{
					return FSettingTarget{nullptr, &Alias->second, nullptr};
				}
			}
			if (const FProperty* P = FindOwnProperty(C, Key))
			{
				return FSettingTarget{nullptr, nullptr, P};
			}
		}
		return FSettingTarget{};
	}

	// Every widget a layout makes looks its keys up along its class chain: resolved once per native
	// class and key, and forgotten whenever a key is registered.
	std::unordered_map<const UClass*, std::unordered_map<FString, FSettingTarget>>& ResolvedSettings()
	{
		static std::unordered_map<const UClass*, std::unordered_map<FString, FSettingTarget>> Resolved;
		return Resolved;
	}

	ESettingResult ApplySetting(UObject* Target, const FString& Key, const json& Value, FString& Err)
	{
		UClass* Class = Target->GetClass();
		FSettingTarget To;
		// Only native classes live as long as the program; a class made from a layout may go.
		if (Class->GetNativeClass() == Class)
		{
			// Entries are stored under the key as spelled, so "autoSize" and "AUTOSIZE" take one
			// entry each. A key that resolves to nothing is stored too, and later lookups of it
			// skip the search.
			std::unordered_map<FString, FSettingTarget>& OfClass = ResolvedSettings()[Class];
			auto It = OfClass.find(Key);
			if (It == OfClass.end())
			{
				It = OfClass.emplace(Key, ResolveSetting(Class, Key)).first;
			}
			// The target is copied out, so no reference into the cache is held while a hook runs.
			To = It->second;
		}
		else
		{
			To = ResolveSetting(Class, Key);
		}
		if (To.Hook)
		{
			return (*To.Hook)(Target, Value, Err) ? ESettingResult::Applied : ESettingResult::Failed;
		}
		if (To.Alias)
		{
			return SetPropertyPath(Target, *To.Alias, Value, Err) ? ESettingResult::Applied : ESettingResult::Failed;
		}
		if (To.Property)
		{
			return KalvProperties::SetObjectValue(Target, *To.Property, Value, Err) ? ESettingResult::Applied : ESettingResult::Failed;
		}
		return ESettingResult::Unknown;
	}

	// The layout's forms of the value types its widgets hold, for every reader of reflected values.
	template <typename T>
	void RegisterForm(bool (*Read)(const json&, T&, FString&))
	{
		// The registered reader receives an untyped pointer and casts it to T. That is valid
		// because it is filed under T's own struct, so it must be called only with the address of
		// a T.
		KalvProperties::RegisterStructReader(
		    T::StaticStruct(), [Read](void* Ptr, const json& Value, FString& Err) { return Read(Value, *static_cast<T*>(Ptr), Err); });
	}

	// Accepts 0.5 for one value everywhere, [0.5, 1] for a point, or four numbers for a minimum
	// and a maximum corner: [0, 0, 1, 0] spans the top edge of the parent.
	bool ReadAnchors(const json& J, FAnchors& Out, FString& Err)
	{
		double V[4];
		if (ReadNumber(J, V[0]))
		{
			Out = FAnchors(float(V[0]));
			return true;
		}
		if (J.is_array() && (J.size() == 2 || J.size() == 4))
		{
			for (size_t I = 0; I < J.size(); ++I)
			{
				if (!ReadNumber(J[I], V[I]))
				{
					Err = TEXT("anchors are numbers");
					return false;
				}
			}
			Out = J.size() == 2 ? FAnchors(float(V[0]), float(V[1])) : FAnchors(float(V[0]), float(V[1]), float(V[2]), float(V[3]));
			return true;
		}
		Err = TEXT("anchors: a number, [x, y] or [minX, minY, maxX, maxY] is expected");
		return false;
	}

	// A box slot's "size": "auto" or "fill" (a weight is the slot's "fill" setting).
	bool ReadChildSize(const json& J, FSlateChildSize& Out, FString& Err)
	{
		// A text other than the accepted words falls through to the same error as a value that is
		// not a text, and Out is unchanged in both cases.
		if (J.is_string())
		{
			const FString S = Lower(FString(J.get<std::string>()));
			if (S == TEXT("auto") || S == TEXT("automatic"))
			{
				Out = FSlateChildSize(ESlateSizeRule::Automatic);
				return true;
			}
			if (S == TEXT("fill"))
			{
				Out = FSlateChildSize(ESlateSizeRule::Fill);
				return true;
			}
		}
		Err = TEXT("\"auto\" or \"fill\" is expected (or \"fill\": weight)");
		return false;
	}

	// Registers the short forms by struct type, so a property of one of these types can be written
	// in a layout the way the readers above expect, such as a margin as a single number.
	const FKalvAutoRegister GRegisterLayoutForms(
	    []
	    {
		    RegisterForm<FMargin>(&KalvLayoutValues::ReadMargin);
		    RegisterForm<FSlateColor>(&KalvLayoutValues::ReadSlateColor);
		    RegisterForm<FSlateFontInfo>(&KalvLayoutValues::ReadFont);
		    RegisterForm<FSlateBrush>(&KalvLayoutValues::ReadBrush);
		    RegisterForm<FTextBlockStyle>(&KalvLayoutValues::ReadTextStyle);
		    RegisterForm<FAnchors>(&ReadAnchors);
		    RegisterForm<FSlateChildSize>(&ReadChildSize);
	    });
}

// The key is stored in lower case because ResolveSetting searches for it that way. Registering it
// again for the same class replaces the earlier path.
void KalvRegisterLayoutAlias(const UClass* Class, const TCHAR* Key, const TCHAR* PropertyPath)
{
	LayoutKeys()[Class].Aliases[FString(Key).ToLower()] = FString(PropertyPath);
	// The whole cache goes, not just this class's part: derived classes may have resolved the key
	// as unknown or to something further up, and would keep that answer.
	ResolvedSettings().clear();
}

// For the same class and key a hook comes before an alias, whichever of the two was registered
// first.
void KalvRegisterLayoutHook(const UClass* Class, const TCHAR* Key, FKalvLayoutHook Hook)
{
	LayoutKeys()[Class].Hooks[FString(Key).ToLower()] = std::move(Hook);
	ResolvedSettings().clear();
}

namespace
{
	// ---- Parsing a file ----

	const std::set<std::string> ReservedKeys = {"type", "name", "slot", "children", "events", "comment"};

	// Collects the errors of one load. Error both stores the line for KalvGetWidgetLayoutErrors
	// and logs it, and it does not stop the load. Data is borrowed and must outlive the context.
	struct FLoadContext
	{
		FWidgetLayoutData* Data = nullptr;
		// The names seen so far, in lower case, so "Title" and "title" count as the same name.
		std::set<FString> Names;
		void Error(const FString& Where, const FString& What)
		{
			const FString Line = FString::Printf(TEXT("%s: %s: %s"), *FPaths::GetCleanFilename(Data->File), *Where, *What);
			Data->Errors.Add(Line);
			UE_LOG(LogWidgetLayout, Warning, TEXT("%s"), *Line);
		}
	};

	// The layouts whose loading has begun and not ended. Loading nests when a layout uses another
	// one, so several paths can be in the set at once.
	std::set<FString>& LoadingPaths()
	{
		static std::set<FString>* S = new std::set<FString>();
		return *S;
	}

	// Returns null after recording an error, and ParseNode then puts an overlay in place. A type
	// with a leading slash must be a user widget asset; any other type is a class name for a
	// widget that is not abstract.
	UClass* ResolveType(const FString& Type, FLoadContext& Ctx, const FString& Where)
	{
		UClass* C = nullptr;
		if (Type.StartsWith(TEXT("/")))
		{
			FAssetPath P;
			// Must be tested before LoadClass. If A holds B and B holds A, loading A leads to B,
			// and there A is found in the set: the inner use becomes an overlay and an error of B,
			// where a new load of A would start the circle again.
			if (FAssetPath::Parse(Type, P) && LoadingPaths().count(P.ToString()))
			{
				Ctx.Error(Where, FString::Printf(TEXT("%s contains itself"), *Type));
				return nullptr;
			}
			C = FAssetRegistry::LoadClass(Type);
			if (C && !C->IsChildOf(UUserWidget::StaticClass()))
			{
				Ctx.Error(Where, FString::Printf(TEXT("%s is not a user widget class"), *Type));
				return nullptr;
			}
		}
		else
		{
			C = FClassRegistry::FindClass(Type);
			if (C && !C->IsChildOf(UWidget::StaticClass()))
			{
				Ctx.Error(Where, FString::Printf(TEXT("%s is not a widget"), *Type));
				return nullptr;
			}
			if (C && C->HasAnyClassFlags(CLASS_Abstract))
			{
				Ctx.Error(Where, FString::Printf(TEXT("%s cannot be made (abstract)"), *Type));
				return nullptr;
			}
		}
		if (!C)
		{
			Ctx.Error(Where, FString::Printf(TEXT("unknown widget type \"%s\""), *Type));
		}
		return C;
	}

	// Turns one JSON object and its children into nodes. It returns null only when the value is
	// not an object; other mistakes are recorded and the node is kept with whatever could be read,
	// so one mistake does not cost the rest of the tree.
	std::shared_ptr<FLayoutNode> ParseNode(const json& J, FLoadContext& Ctx, const FString& ParentWhere)
	{
		if (!J.is_object())
		{
			Ctx.Error(ParentWhere, TEXT("a widget must be an object {\"type\", \"name\", ...}"));
			return nullptr;
		}
		auto Node = std::make_shared<FLayoutNode>();
		if (J.contains("name") && J["name"].is_string())
		{
			Node->Name = FString(J["name"].get<std::string>());
		}
		const FString Where = Node->Name.IsEmpty() ? ParentWhere + TEXT("/(unnamed)") : Node->Name;
		if (Node->Name.IsEmpty())
		{
			Ctx.Error(Where, TEXT("a widget needs a \"name\""));
		}
		else if (!Ctx.Names.insert(Lower(Node->Name)).second)
		{
			Ctx.Error(Where, TEXT("the name is used twice in this layout; the first one is found by name"));
		}
		if (!J.contains("type") || !J["type"].is_string())
		{
			Ctx.Error(Where, TEXT("a widget needs a \"type\"; an overlay is used"));
			Node->Type = TEXT("Overlay");
		}
		else
		{
			Node->Type = FString(J["type"].get<std::string>());
		}
		Node->Class = ResolveType(Node->Type, Ctx, Where);
		if (!Node->Class)
		{
			// Keeps its name and children, so the rest of the layout still works.
			Node->Class = UOverlay::StaticClass();
		}
		for (auto It = J.begin(); It != J.end(); ++It)
		{
			// A key that is not reserved is taken as a setting, unchecked at this point. The
			// comparison is exact, so "Name" counts as a setting and not as the widget's name.
			if (!ReservedKeys.count(It.key()))
			{
				Node->Settings[It.key()] = *It;
			}
		}
		if (J.contains("slot"))
		{
			if (J["slot"].is_object())
			{
				Node->Slot = J["slot"];
			}
			else
			{
				Ctx.Error(Where, TEXT("\"slot\" must be an object"));
			}
		}
		if (J.contains("events"))
		{
			if (!J["events"].is_array())
			{
				Ctx.Error(Where, TEXT("\"events\" must be a list of {\"event\", \"function\"}"));
			}
			else
			{
				for (const json& E : J["events"])
				{
					if (!E.is_object() || !E.contains("event") || !E.contains("function") || !E["event"].is_string() ||
					    !E["function"].is_string())
					{
						Ctx.Error(
						    Where, FString::Printf(TEXT("an event binding must be {\"event\": ..., \"function\": ...}, not %s"), *Dump(E)));
						// Only this binding is dropped; the widget and its other events stay.
						continue;
					}
					Node->Events.Add(
					    FLayoutEvent{FString(E["event"].get<std::string>()), FName(FString(E["function"].get<std::string>()))});
				}
			}
		}
		if (J.contains("children"))
		{
			if (!J["children"].is_array())
			{
				Ctx.Error(Where, TEXT("\"children\" must be a list"));
			}
			else
			{
				// Class is tested after the fallback to an overlay, which is a panel, so a widget
				// of unknown type still keeps its children.
				const bool bPanel = Node->Class->IsChildOf(UPanelWidget::StaticClass());
				const bool bSingle = Node->Class->IsChildOf(UContentWidget::StaticClass());
				if (!bPanel && !J["children"].empty())
				{
					Ctx.Error(Where, FString::Printf(TEXT("a %s holds no children; they are left out"), *Node->Type));
				}
				else
				{
					for (const json& C : J["children"])
					{
						// Counts the children that were accepted, not the entries read: if the
						// first entry is not an object, the second can still fill the single
						// place. The error is given once, however many entries remain.
						if (bSingle && Node->Children.Num() == 1)
						{
							Ctx.Error(Where, FString::Printf(TEXT("a %s holds one child; the others are left out"), *Node->Type));
							break;
						}
						if (auto Child = ParseNode(C, Ctx, Where))
						{
							Node->Children.Add(Child);
						}
					}
				}
			}
		}
		return Node;
	}

	// ---- Building a tree ----

	struct FBuildContext
	{
		// Owner and Tree are null while checking. BuildNode must test Validate before it uses
		// either of them.
		UUserWidget* Owner = nullptr;
		UWidgetTree* Tree = nullptr;
		UClass* OwnerClass = nullptr;
		// Checking a file: collect errors, bind nothing, initialise no nested widget.
		FLoadContext* Validate = nullptr;
	};

	void ApplySettings(UObject* Target, const json& Settings, FBuildContext& B, const FString& Where, const TCHAR* What)
	{
		// The JSON library keeps an object's keys sorted, so settings are applied in the order of
		// their names, not in the order of the file. A setting must not count on another one
		// written above it.
		for (auto It = Settings.begin(); It != Settings.end(); ++It)
		{
			const FString Key(It.key());
			FString Err;
			const ESettingResult Result = ApplySetting(Target, Key, *It, Err);
			if (Result == ESettingResult::Applied)
			{
				continue;
			}
			Err = Result == ESettingResult::Unknown
			          ? FString::Printf(TEXT("unknown %s \"%s\" for a %s"), What, *Key, *Target->GetClass()->GetName())
			          : FString::Printf(TEXT("%s \"%s\" = %s: %s; left at its default"), What, *Key, *Dump(*It), *Err);
			// Errors are reported only while checking. A live build skips the same bad settings in
			// silence, because loading has already recorded them, and they would repeat for each
			// widget made.
			if (B.Validate)
			{
				B.Validate->Error(Where, Err);
			}
		}
	}

	// Makes the widget of a node with everything below it, either for a live tree or, with
	// B.Validate set, as a trial whose result is dropped. Both modes share this code, so what the
	// check accepts is resolved the same way in a live build.
	UWidget* BuildNode(const FLayoutNode& Node, FBuildContext& B)
	{
		UWidget* W = nullptr;
		if (Node.Class->IsChildOf(UUserWidget::StaticClass()))
		{
			// A nested user widget goes through KalvCreateUserWidget only in a live build. While
			// checking, a bare object is enough to test its settings, and there is no owner to
			// pass.
			W = B.Validate ? NewObject<UWidget>(nullptr, Node.Class, FName(Node.Name))
			               : KalvCreateUserWidget(B.Owner, Node.Class, FName(Node.Name));
		}
		else
		{
			W = NewObject<UWidget>(B.Validate ? nullptr : static_cast<UObject*>(B.Tree), Node.Class, FName(Node.Name));
		}
		if (!W)
		{
			return nullptr;
		}
		// Settings come before the bindings below, so an event raised by a setter does not reach
		// the owner's functions while the tree is still being built.
		ApplySettings(W, Node.Settings, B, Node.Name, TEXT("setting"));
		for (const FLayoutEvent& E : Node.Events)
		{
			const FEventProperty* Binder = Node.Class->FindEventByName(FName(E.Event));
			if (!Binder)
			{
				if (B.Validate)
				{
					B.Validate->Error(Node.Name, FString::Printf(TEXT("a %s has no event \"%s\""), *Node.Class->GetName(), *E.Event));
				}
				continue;
			}
			if (B.Validate)
			{
				UFunction* F = B.OwnerClass ? B.OwnerClass->FindFunctionByName(E.Function) : nullptr;
				if (!F)
				{
					B.Validate->Error(Node.Name, FString::Printf(TEXT("event %s: %s has no function %s"), *E.Event,
					                                 B.OwnerClass ? *B.OwnerClass->GetName() : TEXT("(no class)"), *E.Function.ToString()));
				}
				else if (F->Signature != Binder->Signature)
				{
					B.Validate->Error(Node.Name, FString::Printf(TEXT("event %s: %s::%s takes other arguments than the event gives"),
					                                 *E.Event, *B.OwnerClass->GetName(), *E.Function.ToString()));
				}
				// While checking, the function is compared by name and signature but never bound,
				// since there is no owner object to call.
				continue;
			}
			Binder->Bind(W, B.Owner, E.Function);
		}
		if (UPanelWidget* Panel = Cast<UPanelWidget>(W))
		{
			for (const std::shared_ptr<FLayoutNode>& ChildNode : Node.Children)
			{
				UWidget* Child = BuildNode(*ChildNode, B);
				if (!Child)
				{
					continue;
				}
				// The slot exists only once the panel has taken the child, so slot settings must
				// follow AddChild. The root is added to no panel here, so its "slot" settings are
				// not applied.
				if (UPanelSlot* S = Panel->AddChild(Child))
				{
					ApplySettings(S, ChildNode->Slot, B, ChildNode->Name, TEXT("slot setting"));
				}
			}
		}
		return W;
	}

	// Lists the tree depth first with each parent before its children; the root has an empty
	// parent name. An event is written as "OnClicked:HandleClick", the event and then the
	// function.
	void Describe(const FLayoutNode& Node, const FString& Parent, TArray<FWidgetLayoutEntry>& Out)
	{
		FWidgetLayoutEntry E;
		E.Name = Node.Name;
		E.Type = Node.Type;
		E.Class = Node.Class;
		E.ParentName = Parent;
		for (const FLayoutEvent& Ev : Node.Events)
		{
			E.Events.Add(Ev.Event + TEXT(":") + Ev.Function.ToString());
		}
		Out.Add(E);
		for (const auto& C : Node.Children)
		{
			Describe(*C, Node.Name, Out);
		}
	}

	// The value is not used: initialising it runs the registration at program start. Only the
	// class loader is given, as a layout yields a class and not an object.
	const bool GRegisterWidgetKind = []
	{
		FAssetRegistry::RegisterKind(
		    TEXT("widget"), nullptr, [](const FString& File, const FAssetPath& Path) { return KalvLoadWidgetLayout(File, Path); });
		return true;
	}();
}

// Loads a layout file and makes its class. Null is returned here only when the file cannot be read
// or is not a JSON object; other mistakes go into the class's error list and the class is still
// made.
UClass* KalvLoadWidgetLayout(const FString& File, const FAssetPath& Path)
{
	std::ifstream In(File.ToUtf8());
	if (!In)
	{
		UE_LOG(LogWidgetLayout, Error, TEXT("Cannot read the layout %s"), *File);
		return nullptr;
	}
	// The last two arguments turn off exceptions and allow comments in the file. Broken JSON
	// therefore comes back as a discarded value, which the next line tests.
	json Doc = json::parse(In, nullptr, false, true);
	if (Doc.is_discarded() || !Doc.is_object())
	{
		UE_LOG(LogWidgetLayout, Error, TEXT("%s is not a layout: not a JSON object"), *File);
		return nullptr;
	}
	auto Data = std::make_shared<FWidgetLayoutData>();
	Data->File = File;
	FLoadContext Ctx;
	Ctx.Data = Data.get();
	const FString Key = Path.ToString();
	// Must come before ParseNode, which loads nested layouts, and be matched by the erase near the
	// end. The early returns lie above it; a return added in between would leave the path marked,
	// and later layouts using this widget would be told that it contains itself.
	LoadingPaths().insert(Key);

	FString NativeName;
	if (Doc.contains("class") && Doc["class"].is_string())
	{
		NativeName = FString(Doc["class"].get<std::string>());
	}
	UClass* Native = NativeName.IsEmpty() ? nullptr : FClassRegistry::FindClass(NativeName);
	if (NativeName.IsEmpty())
	{
		Ctx.Error(TEXT("class"), TEXT("the layout names no \"class\"; UUserWidget is used"));
	}
	else if (!Native)
	{
		Ctx.Error(TEXT("class"), FString::Printf(TEXT("unknown class \"%s\"; UUserWidget is used"), *NativeName));
	}
	else if (!Native->IsChildOf(UUserWidget::StaticClass()))
	{
		Ctx.Error(TEXT("class"), FString::Printf(TEXT("%s is not a user widget; UUserWidget is used"), *NativeName));
		Native = nullptr;
	}
	Data->NativeClass = Native ? Native : UUserWidget::StaticClass();
	for (auto It = Doc.begin(); It != Doc.end(); ++It)
	{
		if (It.key() != "class" && It.key() != "root" && It.key() != "comment")
		{
			Ctx.Error(TEXT("file"), FString::Printf(TEXT("unknown key \"%s\""), *FString(It.key())));
		}
	}
	if (Doc.contains("root"))
	{
		Data->Root = ParseNode(Doc["root"], Ctx, TEXT("root"));
	}
	else
	{
		Ctx.Error(TEXT("root"), TEXT("the layout has no \"root\" widget; the widget is empty"));
	}
	// Settings are checked by building the tree once, on objects nobody keeps.
	if (Data->Root)
	{
		FBuildContext B;
		// The generated class does not exist yet, so event functions are looked up on the native
		// class it is about to be made from.
		B.OwnerClass = Data->NativeClass;
		B.Validate = &Ctx;
		BuildNode(*Data->Root, B);
	}
	LoadingPaths().erase(Key);
	// The class takes a share in Data, so the nodes and errors stay alive after this function
	// returns.
	return FAssetRegistry::MakeGeneratedClass(Data->NativeClass, Path, File, Data);
}

// Builds the widget's tree from its class's layout. It returns false and leaves the tree alone
// when the widget is null, has no WidgetTree, or its class has no layout with a root.
bool KalvBuildWidgetLayout(UUserWidget* Widget)
{
	const FWidgetLayoutData* Data = Widget ? LayoutOf(Widget->GetClass()) : nullptr;
	if (!Data || !Data->Root || !Widget->WidgetTree)
	{
		return false;
	}
	FBuildContext B;
	B.Owner = Widget;
	B.Tree = Widget->WidgetTree.Get();
	B.OwnerClass = Widget->GetClass();
	// The new tree is complete before it becomes the root. A root set earlier is replaced, and it
	// becomes null if the root widget could not be made.
	Widget->WidgetTree->RootWidget = BuildNode(*Data->Root, B);
	return Widget->WidgetTree->RootWidget != nullptr;
}

// Returns a reference to the list inside the class's layout data, valid as long as that data. A
// class without a layout gives a shared empty list, the same answer as a layout without errors.
const TArray<FString>& KalvGetWidgetLayoutErrors(const UClass* LayoutClass)
{
	static const TArray<FString> None;
	const FWidgetLayoutData* Data = LayoutOf(LayoutClass);
	return Data ? Data->Errors : None;
}

// Entries are added to OutEntries without clearing it first. A layout without a root returns true
// with no entries; false means that the class has no layout, and then both outputs are untouched.
bool KalvDescribeWidgetLayout(const UClass* LayoutClass, UClass*& OutNativeClass, TArray<FWidgetLayoutEntry>& OutEntries)
{
	const FWidgetLayoutData* Data = LayoutOf(LayoutClass);
	if (!Data)
	{
		return false;
	}
	OutNativeClass = Data->NativeClass;
	if (Data->Root)
	{
		Describe(*Data->Root, FString(), OutEntries);
	}
	return true;
}

namespace
{
	// Applies one setting given as JSON text, for widgets and slots alike. OutError is filled for
	// a null target, for bad JSON and for an unknown key; for a refused value it holds the
	// reader's message.
	bool ApplyOne(UObject* Target, const FString& Key, const FString& JsonValue, FString& OutError)
	{
		if (!Target)
		{
			OutError = TEXT("no widget");
			return false;
		}
		// The text must be full JSON, so a word needs its quotes: "Hello" with quotes is accepted,
		// the bare word is not. Comments are not allowed here, unlike in layout files.
		json J = json::parse(JsonValue.ToUtf8(), nullptr, false);
		if (J.is_discarded())
		{
			OutError = TEXT("not JSON");
			return false;
		}
		const ESettingResult Result = ApplySetting(Target, Key, J, OutError);
		if (Result == ESettingResult::Unknown)
		{
			OutError = FString::Printf(TEXT("unknown setting \"%s\" for a %s"), *Key, *Target->GetClass()->GetName());
		}
		return Result == ESettingResult::Applied;
	}
}

// A setting from code may reach a field past its widget's setter (a colour), so the widget is painted again.
bool KalvApplyWidgetSetting(UWidget* Widget, const FString& Key, const FString& JsonValue, FString& OutError)
{
	const bool bApplied = ApplyOne(Widget, Key, JsonValue, OutError);
	// Success also means that Widget is not null, since ApplyOne refuses a null target, so the
	// call below needs no check of its own.
	if (bApplied)
	{
		Widget->Invalidate(EInvalidateWidgetReason::Layout);
	}
	return bApplied;
}

// A slot's setting moves its widget, which the next layout pass finds by itself.
bool KalvApplySlotSetting(UPanelSlot* Slot, const FString& Key, const FString& JsonValue, FString& OutError)
{
	return ApplyOne(Slot, Key, JsonValue, OutError);
}

// ---- Data tables of text styles and images ----

namespace
{
	// Null means that the file could not be read or is not a JSON object. With a wrong "rowStruct"
	// or no list of rows the caller still gets a table, but an empty one, and the reason is in the
	// log.
	UObject* LoadDataTable(const FString& File, const FAssetPath& Path)
	{
		std::ifstream In(File.ToUtf8());
		json Doc = In ? json::parse(In, nullptr, false, true) : json();
		if (!In || Doc.is_discarded() || !Doc.is_object())
		{
			UE_LOG(LogWidgetLayout, Error, TEXT("%s is not a data table: not a JSON object"), *File);
			return nullptr;
		}
		const FString RowType =
		    Doc.contains("rowStruct") && Doc["rowStruct"].is_string() ? FString(Doc["rowStruct"].get<std::string>()) : FString();
		UDataTable* Table = NewObject<UDataTable>(nullptr, FName(Path.ObjectName));
		const bool bStyles = RowType == TEXT("FRichTextStyleRow") || RowType == TEXT("RichTextStyleRow");
		const bool bImages = RowType == TEXT("FRichImageRow") || RowType == TEXT("RichImageRow");
		if (!bStyles && !bImages)
		{
			UE_LOG(LogWidgetLayout, Error, TEXT("%s: \"rowStruct\" must be FRichTextStyleRow or FRichImageRow"), *File);
			return Table;
		}
		// Set before any row is added, and one file holds one kind of row: bStyles picks both this
		// struct and the type of the rows below.
		Table->RowStruct = bStyles ? FRichTextStyleRow::StaticStruct() : FRichImageRow::StaticStruct();
		if (!Doc.contains("rows") || !Doc["rows"].is_array())
		{
			UE_LOG(LogWidgetLayout, Error, TEXT("%s: \"rows\" must be a list of rows"), *File);
			return Table;
		}
		for (const json& R : Doc["rows"])
		{
			FString Name, Err;
			// A row that is not an object or has no text as its name cannot be looked up later, so
			// it is skipped and the rest of the table is still read.
			if (!R.is_object() || !R.contains("name") || !ReadString(R["name"], Name, Err))
			{
				UE_LOG(LogWidgetLayout, Warning, TEXT("%s: a row needs a \"name\"; %s is left out"), *File, *Dump(R));
				continue;
			}
			if (bStyles)
			{
				FRichTextStyleRow Row;
				// Set before reading because ReadTextStyle keeps what a row leaves out: a row that
				// gives only "color" gets the default font. If the style is refused, the row is
				// still added with this font, so its name can be found.
				Row.TextStyle.Font = KalvFlatStyle::DefaultFont();
				if (!KalvLayoutValues::ReadTextStyle(R, Row.TextStyle, Err))
				{
					UE_LOG(LogWidgetLayout, Warning, TEXT("%s: row %s: %s"), *File, *Name, *Err);
				}
				Table->AddRow(FName(Name), Row);
			}
			else
			{
				FRichImageRow Row;
				// An image row keeps its settings under "brush". Without that key an empty object
				// is read, which changes nothing and gives the default brush; a refused brush also
				// leaves the row with the default.
				json Brush = R.contains("brush") ? R["brush"] : json::object();
				if (!KalvLayoutValues::ReadBrush(Brush, Row.Brush, Err))
				{
					UE_LOG(LogWidgetLayout, Warning, TEXT("%s: row %s: %s"), *File, *Name, *Err);
				}
				Table->AddRow(FName(Name), Row);
			}
		}
		return Table;
	}

	// Registers the loader at program start, as for layouts, but with the object loader set and no
	// class loader: a data table file yields an object.
	const bool GRegisterDataTableKind = []
	{
		FAssetRegistry::RegisterKind(
		    TEXT("datatable"), [](const FString& File, const FAssetPath& Path) { return LoadDataTable(File, Path); }, nullptr);
		return true;
	}();
}
