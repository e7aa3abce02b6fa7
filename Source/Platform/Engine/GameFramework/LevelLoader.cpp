/*
 * Turns JSON content into levels, actor settings and classes. FindAllLevels lists the level files,
 * ResolveLevel picks one by name, and ParseLevelFile reads it into a description whose property
 * blocks stay JSON until there is an object to receive them. The property functions then write
 * such blocks onto objects and components through reflection. Class assets use the same functions:
 * LoadClassAsset keeps their JSON with the generated class, and KalvApplyClassDefaults applies it
 * to an object. Bad single values usually cost a warning and are skipped, while an unreadable file
 * or a wrong overall shape fails the load.
 */
#include "Engine/GameFramework/LevelLoader.h"

#include "Engine/Assets/ClassDefaults.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/Actor.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogLevelLoader, Log, All);

using json = nlohmann::json;

namespace
{
	const char* LevelSuffix = ".level.json";

	FString JsonToText(const json& V) { return FString(V.dump()); }

	bool ReadFile(const FString& File, std::string& Out)
	{
		// Binary mode keeps the bytes as stored, so the parser sees exactly what is on disk.
		std::ifstream In(File.ToUtf8(), std::ios::binary);
		if (!In)
		{
			return false;
		}
		std::ostringstream Buffer;
		Buffer << In.rdbuf();
		Out = Buffer.str();
		return true;
	}
}

// Content files.

bool KalvContent::ReadJsonFile(const FString& File, json& Out, const FLogCategory& Category)
{
	std::string Text;
	if (!ReadFile(File, Text))
	{
		UE_LOG(Category, Warning, TEXT("Cannot read %s"), *File);
		return false;
	}
	try
	{
		// The parser throws on bad text, so the exception is caught here and callers only have to
		// test a bool.
		Out = json::parse(Text);
	}
	catch (const json::exception& E)
	{
		UE_LOG(Category, Warning, TEXT("%s is not valid JSON: %s"), *File, *FString(std::string(E.what())));
		return false;
	}
	return true;
}

// Levels.

TArray<FLevelEntry> KalvLevels::FindAllLevels()
{
	TArray<FLevelEntry> Levels;
	const std::filesystem::path Root(FPaths::ProjectContentDir().ToUtf8());
	std::error_code Ec;
	// A missing content folder is not an error: the result is an empty list, and ResolveLevel then
	// reports that the level does not exist.
	if (!std::filesystem::is_directory(Root, Ec))
	{
		return Levels;
	}
	const auto Options = std::filesystem::directory_options::skip_permission_denied;
	// The error-code forms keep the walk from throwing. Folders without read permission are
	// skipped, and an error while stepping ends the walk with the levels found so far.
	for (auto It = std::filesystem::recursive_directory_iterator(Root, Options, Ec);
	     !Ec && It != std::filesystem::recursive_directory_iterator(); It.increment(Ec))
	{
		const std::string Name = It->path().filename().string();
		const size_t SuffixLen = std::char_traits<char>::length(LevelSuffix);
		// The length must exceed the suffix, so a file named just ".level.json" is not taken as a
		// level without a name. The length test also has to come first, because the subtraction
		// after it would wrap around on a shorter name.
		if (Name.size() <= SuffixLen || Name.compare(Name.size() - SuffixLen, SuffixLen, LevelSuffix) != 0 || !It->is_regular_file(Ec))
		{
			continue;
		}
		std::filesystem::path Relative = std::filesystem::relative(It->path(), Root, Ec);
		if (Ec)
		{
			Ec.clear();
			continue;
		}
		std::string Rel = Relative.generic_string();
		// Cuts the 11 characters of the suffix: "Maps/Arena.level.json" has 21, leaving
		// "Maps/Arena". The package name becomes "/Game/Maps/Arena" and the short name "Arena".
		Rel.resize(Rel.size() - SuffixLen);
		FLevelEntry Entry;
		Entry.PackageName = FString("/Game/") + FString(Rel);
		Entry.ShortName = FString(Name.substr(0, Name.size() - SuffixLen));
		Entry.File = FString(It->path().string());
		Levels.Add(Entry);
	}
	// Directory order differs between systems, so the list is sorted. ResolveLevel relies on this
	// when it takes the first of several matches.
	Levels.Sort(
	    [](const FLevelEntry& A, const FLevelEntry& B) { return A.PackageName.Compare(B.PackageName, ESearchCase::IgnoreCase) < 0; });
	return Levels;
}

bool KalvLevels::ResolveLevel(const FString& InLevelName, FLevelEntry& Out, FString& OutError)
{
	FString Name = InLevelName.TrimStartAndEnd();
	int32 Question = INDEX_NONE;
	// Travel options are cut off first, so that slashes and dots inside them cannot be mistaken
	// for parts of the level path.
	if (Name.FindChar(u'?', Question))
	{
		Name = Name.Left(Question);
	}
	Name = Name.TrimQuotes().Replace(TEXT("'"), TEXT(""));
	if (Name.IsEmpty())
	{
		OutError = TEXT("no level named");
		return false;
	}
	// "/Game/A/B.B" names the same level as "/Game/A/B".
	int32 LastSlash = INDEX_NONE;
	int32 Dot = INDEX_NONE;
	Name.FindLastChar(u'/', LastSlash);
	// Only a dot after the last slash counts, so "/Game/v1.2/Arena" keeps its folder name. Without
	// a slash LastSlash is -1, and "Arena.Arena" becomes "Arena".
	if (Name.FindLastChar(u'.', Dot) && Dot > LastSlash)
	{
		Name = Name.Left(Dot);
	}
	// Trailing slashes are dropped, but a lone "/" is kept so the name never becomes empty here.
	while (Name.Len() > 1 && Name.EndsWith(TEXT("/")))
	{
		Name.LeftChopInline(1);
	}
	// Candidates points into this array, so the array must stay alive and unchanged until the
	// chosen entry is copied to Out.
	const TArray<FLevelEntry> Levels = FindAllLevels();
	TArray<const FLevelEntry*> Candidates;
	if (Name.StartsWith(TEXT("/")))
	{
		for (const FLevelEntry& L : Levels)
		{
			// An exact package name wins at once, before any looser match is considered.
			if (L.PackageName == Name)
			{
				Out = L;
				return true;
			}
		}
		// Searched again because removing trailing slashes may have made the earlier position
		// stale. The path is now tried as a folder holding a level of the same name:
		// "/Game/Maps/Arena" can open "/Game/Maps/Arena/Arena".
		Name.FindLastChar(u'/', LastSlash);
		const FString Short = Name.Mid(LastSlash + 1);
		// The added slash limits the match to that folder; otherwise "/Game/Maps/Arena2/Arena"
		// would match as well.
		const FString Prefix = Name + TEXT("/");
		for (const FLevelEntry& L : Levels)
		{
			if (L.ShortName == Short && L.PackageName.StartsWith(Prefix))
			{
				Candidates.Add(&L);
			}
		}
	}
	else
	{
		for (const FLevelEntry& L : Levels)
		{
			// A bare name matches in any folder, so several levels can qualify.
			if (L.ShortName == Name)
			{
				Candidates.Add(&L);
			}
		}
	}
	if (Candidates.IsEmpty())
	{
		OutError = FString::Printf(TEXT("there is no level %s under %s"), *InLevelName, *FPaths::ProjectContentDir());
		return false;
	}
	// An ambiguous name is still opened: the first in sorted order is used, and the warning says
	// which one.
	if (Candidates.Num() > 1)
	{
		UE_LOG(
		    LogLevelLoader, Warning, TEXT("%s names %d levels; opening %s"), *InLevelName, Candidates.Num(), *Candidates[0]->PackageName);
	}
	Out = *Candidates[0];
	return true;
}

bool KalvLevels::ParseNetworkAddress(const FString& URL, FString& OutHost, int32& OutPort, FString& OutOptions)
{
	FString Address = URL.TrimStartAndEnd();
	// Options are written even when the address is then rejected, whereas OutHost and OutPort
	// change only on success.
	OutOptions.Empty();
	int32 Question = INDEX_NONE;
	if (Address.FindChar(u'?', Question))
	{
		// The question mark itself is left out: "host:7777?Team=2" gives the options "Team=2".
		OutOptions = Address.Mid(Question + 1);
		Address = Address.Left(Question);
	}
	FString Host;
	FString Port;
	// Brackets mark an IPv6 host, whose own colons would otherwise be confused with the one before
	// the port. For "[a::b]:80" Close is 5, so the host is the 4 characters "a::b" and the port
	// text starts at 7.
	if (Address.StartsWith(TEXT("[")))
	{
		const int32 Close = Address.Find(TEXT("]:"));
		if (Close == INDEX_NONE)
		{
			return false;
		}
		Host = Address.Mid(1, Close - 1);
		Port = Address.Mid(Close + 2);
		if (Host.IsEmpty())
		{
			return false;
		}
		// Checks the characters only, not whether they form a valid address. The dot is allowed
		// because IPv6 text may end in an IPv4 part.
		for (int32 I = 0; I < Host.Len(); ++I)
		{
			const TCHAR C = Host[I];
			if (!(FChar::IsDigit(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F') || C == u':' || C == u'.'))
			{
				return false;
			}
		}
	}
	else
	{
		int32 Colon = INDEX_NONE;
		// The first and the last colon must be the same one. A plain level name has none and
		// "a:b:80" has two, so both are refused.
		if (!Address.FindLastChar(u':', Colon) || Address.Find(TEXT(":")) != Colon)
		{
			return false;
		}
		Host = Address.Left(Colon);
		Port = Address.Mid(Colon + 1);
		// A DNS name is at most 253 characters long in text form.
		if (Host.IsEmpty() || Host.Len() > 253 || Host.StartsWith(TEXT("-")) || Host.StartsWith(TEXT(".")))
		{
			return false;
		}
		for (int32 I = 0; I < Host.Len(); ++I)
		{
			const TCHAR C = Host[I];
			if (!(FChar::IsDigit(C) || FChar::IsAlpha(C) || C == u'-' || C == u'.'))
			{
				return false;
			}
		}
	}
	// At most five digits keeps the conversion below well inside int32: the largest text, "99999",
	// is converted and then refused by the range check.
	if (Port.IsEmpty() || Port.Len() > 5)
	{
		return false;
	}
	for (int32 I = 0; I < Port.Len(); ++I)
	{
		if (!FChar::IsDigit(Port[I]))
		{
			return false;
		}
	}
	const int32 Number = FCString::Atoi(*Port);
	// Port 0 is refused because it names no port that can be connected to.
	if (Number < 1 || Number > 65535)
	{
		return false;
	}
	OutHost = Host;
	OutPort = Number;
	return true;
}

bool KalvLevels::ParseLevelFile(const FString& File, FLevelDescription& Out, FString& OutError)
{
	std::string Text;
	if (!ReadFile(File, Text))
	{
		OutError = FString::Printf(TEXT("cannot read %s"), *File);
		return false;
	}
	json Root;
	try
	{
		Root = json::parse(Text);
	}
	catch (const json::exception& E)
	{
		OutError = FString::Printf(TEXT("%s is not valid JSON: %s"), *File, *FString(std::string(E.what())));
		return false;
	}
	if (!Root.is_object())
	{
		OutError = FString::Printf(TEXT("%s: a level file holds an object"), *File);
		return false;
	}
	// Out is reset only once the file has parsed to an object, so earlier failures leave the
	// caller's value as it was. The later failure for a bad "actors" value leaves it partly
	// filled.
	Out = FLevelDescription();
	Out.GameModeClass = TEXT("AGameModeBase");
	for (auto It = Root.begin(); It != Root.end(); ++It)
	{
		const FString Key(It.key());
		if (Key != TEXT("gameMode") && Key != TEXT("gameModeProperties") && Key != TEXT("actors"))
		{
			Out.Warnings.Add(FString::Printf(TEXT("%s: unknown key \"%s\" ignored"), *File, *Key));
		}
	}
	if (const json* Mode = KalvProperties::FindMember(Root, "gameMode"))
	{
		if (Mode->is_string())
		{
			Out.GameModeClass = FString(Mode->get<std::string>());
		}
		else
		{
			Out.Warnings.Add(FString::Printf(TEXT("%s: \"gameMode\" is not a class name; AGameModeBase used"), *File));
		}
	}
	if (const json* ModeProps = KalvProperties::FindMember(Root, "gameModeProperties"))
	{
		if (ModeProps->is_object())
		{
			// Copied to the heap because Root is destroyed on return, while the description keeps
			// the block for later.
			Out.GameModeProperties = std::make_shared<json>(*ModeProps);
		}
		else
		{
			Out.Warnings.Add(FString::Printf(TEXT("%s: \"gameModeProperties\" is not an object; ignored"), *File));
		}
	}
	const json* Actors = KalvProperties::FindMember(Root, "actors");
	// A level without actors is valid, so a missing key succeeds with an empty list, while a key
	// of the wrong type fails.
	if (!Actors)
	{
		return true;
	}
	if (!Actors->is_array())
	{
		OutError = FString::Printf(TEXT("%s: \"actors\" must be a list"), *File);
		return false;
	}
	int32 Index = 0;
	for (const json& A : *Actors)
	{
		// The counter moves on for skipped entries too, so the number in a warning is the position
		// in the file, starting at 0.
		const FString Where = FString::Printf(TEXT("%s: actor %d"), *File, Index++);
		if (!A.is_object())
		{
			Out.Warnings.Add(Where + TEXT(" is not an object; skipped"));
			continue;
		}
		const json* Class = KalvProperties::FindMember(A, "class");
		// The class is the one thing an actor cannot do without, so only this and a non-object
		// entry drop the whole actor; other mistakes lose just their own value.
		if (!Class || !Class->is_string() || Class->get<std::string>().empty())
		{
			Out.Warnings.Add(Where + TEXT(" has no class; skipped"));
			continue;
		}
		FLevelActorDescription D;
		D.ClassName = FString(Class->get<std::string>());
		for (auto It = A.begin(); It != A.end(); ++It)
		{
			const FString Key(It.key());
			if (Key != TEXT("class") && Key != TEXT("name") && Key != TEXT("tags") && Key != TEXT("location") && Key != TEXT("rotation") &&
			    Key != TEXT("scale") && Key != TEXT("hidden") && Key != TEXT("properties") && Key != TEXT("components"))
			{
				Out.Warnings.Add(FString::Printf(TEXT("%s: unknown key \"%s\" ignored"), *Where, *Key));
			}
		}
		if (const json* Name = KalvProperties::FindMember(A, "name"))
		{
			if (Name->is_string() && !Name->get<std::string>().empty())
			{
				D.Name = FName(FString(Name->get<std::string>()));
			}
			else
			{
				Out.Warnings.Add(Where + TEXT(": \"name\" is not a text; a made-up name is used"));
			}
		}
		if (const json* Tags = KalvProperties::FindMember(A, "tags"))
		{
			if (Tags->is_array())
			{
				for (const json& T : *Tags)
				{
					if (T.is_string())
					{
						D.Tags.Add(FName(FString(T.get<std::string>())));
					}
					else
					{
						Out.Warnings.Add(Where + TEXT(": a tag that is not a text was skipped"));
					}
				}
			}
			else
			{
				Out.Warnings.Add(Where + TEXT(": \"tags\" is not a list; ignored"));
			}
		}
		FVector Location;
		FRotator Rotation;
		// Starts at one, since an actor that gives no scale must keep its normal size.
		FVector Scale = FVector::OneVector;
		if (const json* L = KalvProperties::FindMember(A, "location"); L && !KalvProperties::ReadVector(*L, Location))
		{
			Out.Warnings.Add(Where + TEXT(": \"location\" is not three numbers; the origin is used"));
			// Set again because the failed read may have changed some of the components.
			Location = FVector::ZeroVector;
		}
		if (const json* R = KalvProperties::FindMember(A, "rotation"); R && !KalvProperties::ReadRotator(*R, Rotation))
		{
			Out.Warnings.Add(Where + TEXT(": \"rotation\" is not three numbers (pitch, yaw, roll); no rotation is used"));
			Rotation = FRotator::ZeroRotator;
		}
		if (const json* S = KalvProperties::FindMember(A, "scale"); S && !KalvProperties::ReadVector(*S, Scale))
		{
			Out.Warnings.Add(Where + TEXT(": \"scale\" is not three numbers; scale 1 is used"));
			Scale = FVector::OneVector;
		}
		D.Transform = FTransform(Rotation, Location, Scale);
		if (const json* H = KalvProperties::FindMember(A, "hidden"))
		{
			if (H->is_boolean())
			{
				D.bHidden = H->get<bool>();
				// Records that the file gave a value, so an explicit false can be told apart from
				// no setting at all.
				D.bHasHidden = true;
			}
			else
			{
				Out.Warnings.Add(Where + TEXT(": \"hidden\" is not true or false; ignored"));
			}
		}
		if (const json* P = KalvProperties::FindMember(A, "properties"))
		{
			if (P->is_object())
			{
				// Kept as JSON, because the value types are known only from the actor's class,
				// which is just a name at this stage.
				D.Properties = std::make_shared<json>(*P);
			}
			else
			{
				Out.Warnings.Add(Where + TEXT(": \"properties\" is not an object; ignored"));
			}
		}
		if (const json* C = KalvProperties::FindMember(A, "components"))
		{
			if (C->is_object())
			{
				D.Components = std::make_shared<json>(*C);
			}
			else
			{
				Out.Warnings.Add(Where + TEXT(": \"components\" is not an object; ignored"));
			}
		}
		Out.Actors.Add(std::move(D));
	}
	return true;
}

// Property values.

void KalvProperties::ApplyObjectProperties(UObject* Target, const json& Properties, const FString& Context, TArray<FString>& OutWarnings)
{
	if (!Target || !Properties.is_object())
	{
		return;
	}
	for (auto It = Properties.begin(); It != Properties.end(); ++It)
	{
		const FString Name(It.key());
		const FProperty* P = Target->GetClass()->FindPropertyByName(FName(Name));
		// An unknown name or a value that does not fit costs one warning and the loop goes on, so
		// one mistake does not block the other properties.
		if (!P)
		{
			OutWarnings.Add(FString::Printf(TEXT("%s: %s has no property %s; skipped"), *Context, *Target->GetClass()->GetName(), *Name));
			continue;
		}
		FString Error;
		if (!SetObjectValue(Target, *P, It.value(), Error))
		{
			OutWarnings.Add(FString::Printf(TEXT("%s: property %s %s (%s); skipped"), *Context, *Name, *Error, *JsonToText(It.value())));
		}
	}
	// Done once after all values are written, since any of them may have changed what the bounds
	// depend on.
	if (USceneComponent* Scene = Cast<USceneComponent>(Target))
	{
		Scene->UpdateBounds();
	}
}

namespace
{
	UActorComponent* FindComponentNamed(AActor* Actor, const FString& Name)
	{
		// The name of the class property is tried first and the component's own name second, so a
		// file can use either; the property wins if both exist.
		if (const FProperty* P = Actor->GetClass()->FindPropertyByName(FName(Name)); P && P->Kind == EPropertyKind::Object)
		{
			const void* Ptr = P->ContainerPtrToValuePtr(static_cast<void*>(Actor));
			// An object property is stored either as a TObjectPtr or as a raw pointer. The flag
			// tells which, and reading it as the other type would misread the memory.
			UObject* Held = P->bStrongReference ? static_cast<const TObjectPtr<UObject>*>(Ptr)->Get() : *static_cast<UObject* const*>(Ptr);
			// A null property, or one holding something other than a component, falls through to
			// the search by component name.
			if (UActorComponent* C = Cast<UActorComponent>(Held))
			{
				return C;
			}
		}
		for (const TObjectPtr<UActorComponent>& C : Actor->OwnedComponents)
		{
			if (C && C->GetFName() == FName(Name))
			{
				return C.Get();
			}
		}
		return nullptr;
	}

	bool ReadCollisionEnabled(const FString& Text, ECollisionEnabled::Type& Out)
	{
		// The position in this list is cast to the enum, so the order must match ECollisionEnabled
		// and a new entry must also raise the loop limit.
		static const TCHAR* Names[] = {
		    TEXT("NoCollision"), TEXT("QueryOnly"), TEXT("PhysicsOnly"), TEXT("QueryAndPhysics"), TEXT("ProbeOnly"), TEXT("QueryAndProbe")};
		for (int32 I = 0; I < 6; ++I)
		{
			// Both spellings are accepted: "QueryOnly" and "ECollisionEnabled::QueryOnly" each
			// match at position 1.
			if (Text == Names[I] || Text == FString(TEXT("ECollisionEnabled::")) + Names[I])
			{
				Out = static_cast<ECollisionEnabled::Type>(I);
				return true;
			}
		}
		return false;
	}
}

void KalvProperties::ApplyComponentSettings(AActor* Actor, const json& Components, const FString& Context, TArray<FString>& OutWarnings)
{
	if (!Actor || !Components.is_object())
	{
		return;
	}
	for (auto It = Components.begin(); It != Components.end(); ++It)
	{
		const FString Name(It.key());
		const FString Where = FString::Printf(TEXT("%s: component %s"), *Context, *Name);
		UActorComponent* Component = FindComponentNamed(Actor, Name);
		if (!Component)
		{
			OutWarnings.Add(FString::Printf(TEXT("%s: %s has no component %s; skipped"), *Context, *Actor->GetClass()->GetName(), *Name));
			continue;
		}
		if (!It.value().is_object())
		{
			OutWarnings.Add(Where + TEXT(" settings are not an object; skipped"));
			continue;
		}
		USceneComponent* Scene = Cast<USceneComponent>(Component);
		UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
		// Collects the keys that have no branch of their own; they are treated as ordinary
		// properties after the loop.
		json Rest = json::object();
		// A JSON object here is visited in alphabetical key order, so the order written in the
		// file has no effect.
		for (auto S = It.value().begin(); S != It.value().end(); ++S)
		{
			const std::string Key = S.key();
			const json& V = S.value();
			auto Warn = [&](const TCHAR* What)
			{ OutWarnings.Add(FString::Printf(TEXT("%s: \"%s\" %s; skipped"), *Where, *FString(Key), What)); };
			if (Key == "location" || Key == "rotation" || Key == "scale")
			{
				if (!Scene)
				{
					Warn(TEXT("needs a scene component"));
					continue;
				}
				FVector Vec;
				FRotator Rot;
				// The key decides which reader runs, so only one of Vec and Rot is filled, and the
				// branches below use the matching one.
				if (Key == "rotation" ? !ReadRotator(V, Rot) : !ReadVector(V, Vec))
				{
					Warn(TEXT("is not three numbers"));
					continue;
				}
				if (Key == "location")
				{
					Scene->SetRelativeLocation(Vec);
				}
				else if (Key == "rotation")
				{
					Scene->SetRelativeRotation(Rot);
				}
				else
				{
					Scene->SetRelativeScale3D(Vec);
				}
			}
			else if (Key == "visible" || Key == "hiddenInGame")
			{
				if (!Scene || !V.is_boolean())
				{
					Warn(TEXT("needs a scene component and true or false"));
					continue;
				}
				if (Key == "visible")
				{
					// False limits the change to this component and leaves its attached children
					// alone, as does the call for hiddenInGame.
					Scene->SetVisibility(V.get<bool>(), false);
				}
				else
				{
					Scene->SetHiddenInGame(V.get<bool>(), false);
				}
			}
			else if (Key == "mesh")
			{
				UStaticMeshComponent* MeshComponent = Cast<UStaticMeshComponent>(Component);
				if (!MeshComponent || !V.is_string())
				{
					Warn(TEXT("needs a static mesh component and a mesh path"));
					continue;
				}
				UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, *FString(V.get<std::string>()));
				if (!Mesh)
				{
					Warn(TEXT("names no mesh"));
					continue;
				}
				MeshComponent->SetStaticMesh(Mesh);
			}
			else if (Key == "materials")
			{
				if (!Primitive || !V.is_array())
				{
					Warn(TEXT("needs a primitive component and a list of material paths"));
					continue;
				}
				// The position in the list is the material slot. A null entry leaves its slot as
				// it is, so three entries with null in the middle set slots 0 and 2.
				for (size_t I = 0; I < V.size(); ++I)
				{
					if (V[I].is_null())
					{
						continue;
					}
					UMaterialInterface* Material =
					    V[I].is_string() ? LoadObject<UMaterialInterface>(nullptr, *FString(V[I].get<std::string>())) : nullptr;
					if (!Material)
					{
						Warn(TEXT("has an entry that names no material"));
						// Skips only this entry; the remaining slots are still set.
						continue;
					}
					Primitive->SetMaterial(static_cast<int32>(I), Material);
				}
			}
			else if (Key == "collisionProfile")
			{
				if (!Primitive || !V.is_string())
				{
					Warn(TEXT("needs a primitive component and a profile name"));
					continue;
				}
				UCollisionProfile::FPreset Preset;
				const FName Profile(FString(V.get<std::string>()));
				// The preset itself is not used: the lookup only proves that the name exists
				// before the component is given it.
				if (!UCollisionProfile::FindPreset(Profile, Preset))
				{
					Warn(TEXT("names no collision profile"));
					continue;
				}
				Primitive->SetCollisionProfileName(Profile);
			}
			else if (Key == "collisionEnabled")
			{
				ECollisionEnabled::Type Type;
				if (!Primitive || !V.is_string() || !ReadCollisionEnabled(FString(V.get<std::string>()), Type))
				{
					Warn(TEXT("needs a primitive component and NoCollision, QueryOnly, PhysicsOnly or QueryAndPhysics"));
					continue;
				}
				Primitive->SetCollisionEnabled(Type);
			}
			else if (Key == "generateOverlapEvents")
			{
				if (!Primitive || !V.is_boolean())
				{
					Warn(TEXT("needs a primitive component and true or false"));
					continue;
				}
				Primitive->SetGenerateOverlapEvents(V.get<bool>());
			}
			else if (Key == "tags")
			{
				if (!V.is_array())
				{
					Warn(TEXT("is not a list"));
					continue;
				}
				for (const json& T : V)
				{
					if (T.is_string())
					{
						// Adds to the tags the component already has, without doubling one that is
						// present. Entries that are not text are passed over without a warning.
						Component->ComponentTags.AddUnique(FName(FString(T.get<std::string>())));
					}
				}
			}
			else
			{
				Rest[Key] = V;
			}
		}
		// Runs after the setters above, so on a scene component the bounds are refreshed once
		// everything else is in place.
		ApplyObjectProperties(Component, Rest, Where, OutWarnings);
	}
}

// Class assets.

namespace
{
	// Holds a class asset's JSON behind a shared pointer, so it lives as long as the class that
	// refers to it.
	struct FClassAssetData
	{
		json Data;
	};

	const char* ClassAssetSuffix = ".blueprint.json";

	// Builds a class from an asset file by reading its parent and attaching the JSON. No default
	// is applied here; that happens per object in KalvApplyClassDefaults.
	UClass* LoadClassAsset(const FString& File, const FAssetPath& Path)
	{
		json Data;
		if (!KalvContent::ReadJsonFile(File, Data, LogLevelLoader))
		{
			return nullptr;
		}
		const json* Parent = Data.is_object() ? KalvProperties::FindMember(Data, "parent") : nullptr;
		if (!Parent || !Parent->is_string())
		{
			UE_LOG(LogLevelLoader, Warning, TEXT("%s: a class asset names its \"parent\" class"), *File);
			return nullptr;
		}
		FString Error;
		// UObject as the base admits any object class as parent, including one made from another
		// asset.
		UClass* ParentClass = KalvProperties::ResolveClass(FString(Parent->get<std::string>()), UObject::StaticClass(), Error);
		if (!ParentClass)
		{
			UE_LOG(LogLevelLoader, Warning, TEXT("%s: %s"), *File, *Error);
			return nullptr;
		}
		auto Asset = std::make_shared<FClassAssetData>();
		// Parent points into Data, so the move has to wait until the parent class has been
		// resolved.
		Asset->Data = std::move(Data);
		return FAssetRegistry::MakeGeneratedClass(ParentClass, Path, File, Asset);
	}

	// Registers the loader during static initialization, so the asset registry knows the
	// "blueprint" kind without an explicit call.
	const FKalvAutoRegister RegisterClassAssets([] { FAssetRegistry::RegisterKind(TEXT("blueprint"), nullptr, &LoadClassAsset); });
}

void KalvApplyClassDefaults(UObject* Object)
{
	if (!Object)
	{
		return;
	}
	TArray<UClass*> Chain;
	// Climbs only through classes generated from assets and stops at the first one that is not,
	// since below that point no JSON is attached.
	for (UClass* C = Object->GetClass(); C && C->HasAnyClassFlags(CLASS_AssetGenerated); C = C->GetSuperClass())
	{
		// The file suffix tells which generated classes hold an FClassAssetData. The unchecked
		// cast further down depends on this test.
		if (C->AssetData && C->AssetFile.EndsWith(FString(ClassAssetSuffix)))
		{
			// Inserted at the front, so the chain runs from base to derived. If C extends B, the
			// walk meets C first but the result is B, C, and C's values overwrite B's.
			Chain.Insert(C, 0);
		}
	}
	for (UClass* C : Chain)
	{
		const json& Data = std::static_pointer_cast<FClassAssetData>(C->AssetData)->Data;
		TArray<FString> Warnings;
		const FString Context = C->AssetFile;
		if (const json* Properties = KalvProperties::FindMember(Data, "properties"))
		{
			KalvProperties::ApplyObjectProperties(Object, *Properties, Context, Warnings);
		}
		if (AActor* Actor = Cast<AActor>(Object))
		{
			if (const json* Tags = KalvProperties::FindMember(Data, "tags"); Tags && Tags->is_array())
			{
				for (const json& T : *Tags)
				{
					if (T.is_string())
					{
						// Tags add up along the chain instead of replacing each other: the object
						// ends with the tags of its base assets and its own.
						Actor->Tags.Add(FName(FString(T.get<std::string>())));
					}
				}
			}
			// Components follow the properties, so a lookup by property name sees the values this
			// asset has just set.
			if (const json* Components = KalvProperties::FindMember(Data, "components"))
			{
				KalvProperties::ApplyComponentSettings(Actor, *Components, Context, Warnings);
			}
		}
		// Logged per class, with the asset's file as context, so a message points to the asset
		// that holds the bad value and not to the derived one.
		for (const FString& W : Warnings)
		{
			UE_LOG(LogLevelLoader, Warning, TEXT("%s"), *W);
		}
	}
}
