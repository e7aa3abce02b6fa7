#include "CoreUObject/AssetRegistry.h"

#include <filesystem>
#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogAssets, Log, All);

namespace
{
	struct FKind
	{
		FAssetRegistry::FObjectLoader ObjectLoader;
		FAssetRegistry::FClassLoader ClassLoader;
	};
	struct FAssetState
	{
		std::unordered_map<FString, FKind> Kinds;
		std::unordered_map<FString, UClass*> Classes;
		std::unordered_map<FString, TObjectPtr<UObject>> Objects;
		// Generated classes live for the run: objects of a class outlive a cache reset.
		std::vector<std::unique_ptr<UClass>> Generated;
	};
	FAssetState& State()
	{
		static FAssetState* Instance = new FAssetState();
		return *Instance;
	}

	bool IsSafeSegment(const FString& Segment) { return !Segment.IsEmpty() && Segment != TEXT(".") && Segment != TEXT(".."); }

	// Each missing path is named once a run: a board asking every second does not fill the log.
	TArray<FString>& Missing()
	{
		static TArray<FString>* Paths = new TArray<FString>();
		return *Paths;
	}
	void ReportMissing(const FString& Text)
	{
		if (!Missing().ContainsByPredicate([&Text](const FString& P) { return P.Equals(Text, ESearchCase::CaseSensitive); }))
		{
			Missing().Add(Text);
			UE_LOG(LogAssets, Warning, TEXT("Missing asset %s"), *Text);
		}
	}
}

bool FAssetPath::Parse(const FString& Text, FAssetPath& Out)
{
	FString P = Text.TrimStartAndEnd();
	// Class'/Game/X.X_C' and '/Game/X.X'
	const int32 Quote = P.Find(TEXT("'"));
	if (Quote != INDEX_NONE)
	{
		const int32 Last = P.Find(TEXT("'"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (Last <= Quote)
		{
			return false;
		}
		P = P.Mid(Quote + 1, Last - Quote - 1);
	}
	if (!P.StartsWith(TEXT("/")))
	{
		return false;
	}
	FString Package = P;
	FString Object;
	int32 Dot = INDEX_NONE;
	if (P.FindLastChar(u'.', Dot) && Dot > P.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd))
	{
		Package = P.Left(Dot);
		Object = P.Mid(Dot + 1);
	}
	else
	{
		int32 Slash = INDEX_NONE;
		P.FindLastChar(u'/', Slash);
		Object = P.Mid(Slash + 1);
	}
	TArray<FString> Segments;
	Package.ParseIntoArray(Segments, TEXT("/"));
	for (const FString& S : Segments)
	{
		if (!IsSafeSegment(S))
		{
			return false;
		}
	}
	if (Segments.IsEmpty() || Object.IsEmpty())
	{
		return false;
	}
	Out.PackageName = Package;
	Out.ObjectName = Object;
	Out.bIsNative = Package.StartsWith(TEXT("/Script/"));
	Out.bIsClass = Out.bIsNative || Object.EndsWith(TEXT("_C"), ESearchCase::CaseSensitive);
	return true;
}

void FAssetRegistry::RegisterKind(const FString& Kind, FObjectLoader ObjectLoader, FClassLoader ClassLoader)
{
	State().Kinds[Kind] = FKind{std::move(ObjectLoader), std::move(ClassLoader)};
}

bool FAssetRegistry::ResolveFile(const FAssetPath& Path, FString& OutFile, FString& OutKind)
{
	// "/Game/A/B" lives at Content/A/B.<kind>.json; other mount points ("/Engine/...") under Content/<Mount>/.
	FString Relative = Path.PackageName;
	if (Relative.StartsWith(TEXT("/Game/")))
	{
		Relative = Relative.Mid(6);
	}
	else
	{
		Relative = Relative.Mid(1);
	}
	const std::filesystem::path Base = std::filesystem::path(FPaths::ProjectContentDir().ToUtf8()) / Relative.ToUtf8();
	const std::filesystem::path Dir = Base.parent_path();
	const std::string Stem = Base.filename().string() + ".";
	std::error_code Ec;
	if (!std::filesystem::is_directory(Dir, Ec))
	{
		return false;
	}
	for (const auto& Entry : std::filesystem::directory_iterator(Dir, Ec))
	{
		const std::string Name = Entry.path().filename().string();
		if (Entry.is_regular_file(Ec) && Name.size() > Stem.size() + 5 && Name.compare(0, Stem.size(), Stem) == 0 &&
		    Name.ends_with(".json"))
		{
			const std::string Kind = Name.substr(Stem.size(), Name.size() - Stem.size() - 5);
			if (Kind.find('.') == std::string::npos)
			{
				OutFile = FString(Entry.path().string());
				OutKind = FString(Kind);
				return true;
			}
		}
	}
	return false;
}

TArray<FString> FAssetRegistry::GetMissing() { return Missing(); }

bool FAssetRegistry::Exists(const FString& Text)
{
	FAssetPath Path;
	FString File, Kind;
	return FAssetPath::Parse(Text, Path) && (Path.bIsNative || ResolveFile(Path, File, Kind));
}

UClass* FAssetRegistry::LoadClass(const FString& Text)
{
	FAssetPath Path;
	if (!FAssetPath::Parse(Text, Path))
	{
		UE_LOG(LogAssets, Warning, TEXT("Not an asset path: %s"), *Text);
		return nullptr;
	}
	if (Path.bIsNative)
	{
		UClass* Native = FClassRegistry::FindClass(Path.ObjectName);
		if (!Native)
		{
			UE_LOG(LogAssets, Warning, TEXT("No native class %s"), *Text);
		}
		return Native;
	}
	FAssetState& S = State();
	const FString Key = Path.ToString();
	if (auto It = S.Classes.find(Key); It != S.Classes.end())
	{
		return It->second;
	}
	FString File, Kind;
	if (!ResolveFile(Path, File, Kind))
	{
		ReportMissing(Text);
		return nullptr;
	}
	auto KindIt = S.Kinds.find(Kind);
	if (KindIt == S.Kinds.end() || !KindIt->second.ClassLoader)
	{
		UE_LOG(LogAssets, Warning, TEXT("No class loader for %s assets (%s)"), *Kind, *Text);
		return nullptr;
	}
	UClass* Class = KindIt->second.ClassLoader(File, Path);
	if (!Class)
	{
		UE_LOG(LogAssets, Warning, TEXT("Could not load class %s from %s"), *Text, *File);
		return nullptr;
	}
	S.Classes[Key] = Class;
	return Class;
}

UObject* FAssetRegistry::LoadObject(const FString& Text)
{
	FAssetPath Path;
	if (!FAssetPath::Parse(Text, Path))
	{
		UE_LOG(LogAssets, Warning, TEXT("Not an asset path: %s"), *Text);
		return nullptr;
	}
	FAssetState& S = State();
	const FString Key = Path.ToString();
	if (auto It = S.Objects.find(Key); It != S.Objects.end() && IsValid(It->second.Get()))
	{
		return It->second.Get();
	}
	FString File, Kind;
	if (!ResolveFile(Path, File, Kind))
	{
		ReportMissing(Text);
		return nullptr;
	}
	auto KindIt = S.Kinds.find(Kind);
	if (KindIt == S.Kinds.end() || !KindIt->second.ObjectLoader)
	{
		UE_LOG(LogAssets, Warning, TEXT("No loader for %s assets (%s)"), *Kind, *Text);
		return nullptr;
	}
	UObject* Object = KindIt->second.ObjectLoader(File, Path);
	if (!Object)
	{
		UE_LOG(LogAssets, Warning, TEXT("Could not load %s from %s"), *Text, *File);
		return nullptr;
	}
	// Loaded assets stay for the run, as the engine keeps them referenced by their package.
	S.Objects[Key] = Object;
	return Object;
}

void FAssetRegistry::ClearCache()
{
	State().Classes.clear();
	State().Objects.clear();
}

UClass* FAssetRegistry::MakeGeneratedClass(UClass* NativeParent, const FAssetPath& Path, const FString& File, std::shared_ptr<void> Data)
{
	UClass* Class = new UClass();
	Class->Name = FName(Path.ObjectName);
	Class->SuperStruct = NativeParent;
	Class->ClassFlags = CLASS_AssetGenerated;
	Class->PathName = Path.ToString();
	Class->AssetFile = File;
	Class->AssetData = std::move(Data);
	State().Generated.emplace_back(Class);
	return Class;
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* /*Outer*/, const TCHAR* Path)
{
	UClass* Class = FAssetRegistry::LoadClass(FString(Path));
	if (Class && BaseClass && !Class->IsChildOf(BaseClass))
	{
		UE_LOG(LogAssets, Warning, TEXT("%s is not a %s"), Path, *BaseClass->GetName());
		return nullptr;
	}
	return Class;
}

UObject* StaticLoadObject(UClass* Class, UObject* /*Outer*/, const TCHAR* Path)
{
	UObject* Object = FAssetRegistry::LoadObject(FString(Path));
	if (Object && Class && !Object->IsA(Class))
	{
		UE_LOG(LogAssets, Warning, TEXT("%s is not a %s"), Path, *Class->GetName());
		return nullptr;
	}
	return Object;
}
