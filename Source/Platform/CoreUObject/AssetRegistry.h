#pragma once

#include "CoreUObject/UObjectGlobals.h"

#include <functional>

// An engine asset path taken apart: "/Game/Geometry/Meshes/WidgetLogin.WidgetLogin_C" (also wrapped
// as "Class'...'" or "'...'") is package "/Game/Geometry/Meshes/WidgetLogin", object "WidgetLogin_C".
struct FAssetPath
{
	FString PackageName;
	FString ObjectName;
	bool bIsClass = false;
	bool bIsNative = false; // "/Script/Module.Class"

	static bool Parse(const FString& Text, FAssetPath& Out);
	FString ToString() const { return PackageName + TEXT(".") + ObjectName; }
};

// Our stand-ins for the project's assets: one file per asset under Content/, at the asset's path,
// named "<Asset>.<kind>.json" (kind "widget", "level", "material", "mesh", ...). A module registers a
// loader for each kind it understands. A missing or unreadable asset gives null and a log line (a
// missing one, the first time it is asked for).
class FAssetRegistry
{
public:
	using FObjectLoader = std::function<UObject*(const FString& File, const FAssetPath& Path)>;
	using FClassLoader = std::function<UClass*(const FString& File, const FAssetPath& Path)>;

	static void RegisterKind(const FString& Kind, FObjectLoader ObjectLoader, FClassLoader ClassLoader);
	// The file of an asset and its kind, or false when there is none.
	static bool ResolveFile(const FAssetPath& Path, FString& OutFile, FString& OutKind);
	static UClass* LoadClass(const FString& Path);
	static UObject* LoadObject(const FString& Path);
	// Whether the path names an asset that has its file, without loading it or logging.
	static bool Exists(const FString& Path);
	// Every path asked for this run that had no file, in the order first asked; each is logged once.
	static TArray<FString> GetMissing();
	// Forgets loaded assets (tests that rewrite Content files).
	static void ClearCache();

	// A class made from an asset on a native parent, e.g. a widget layout's class.
	static UClass* MakeGeneratedClass(UClass* NativeParent, const FAssetPath& Path, const FString& File, std::shared_ptr<void> Data);
};

UClass* StaticLoadClass(UClass* BaseClass, UObject* Outer, const TCHAR* Path);
UObject* StaticLoadObject(UClass* Class, UObject* Outer, const TCHAR* Path);

template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Path)
{
	return Cast<T>(StaticLoadObject(T::StaticClass(), Outer, Path));
}

template <typename T>
UClass* LoadClass(UObject* Outer, const TCHAR* Path)
{
	return StaticLoadClass(T::StaticClass(), Outer, Path);
}

namespace ConstructorHelpers
{
	template <typename T>
	struct FClassFinder
	{
		explicit FClassFinder(const TCHAR* Path)
		{
			// The finder names the class without its "_C"; the asset path takes it.
			FString P(Path);
			FAssetPath Parsed;
			if (FAssetPath::Parse(P, Parsed) && !Parsed.bIsNative && !Parsed.ObjectName.EndsWith(TEXT("_C")))
			{
				Parsed.ObjectName += TEXT("_C");
				P = Parsed.ToString();
			}
			Class = StaticLoadClass(T::StaticClass(), nullptr, *P);
		}
		bool Succeeded() const { return Class != nullptr; }
		TSubclassOf<T> Class;
	};

	template <typename T>
	struct FObjectFinder
	{
		explicit FObjectFinder(const TCHAR* Path) : Object(LoadObject<T>(nullptr, Path)) {}
		bool Succeeded() const { return Object != nullptr; }
		T* Object = nullptr;
	};
}
