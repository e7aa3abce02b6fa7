/*
 * Builds material, mesh, skeletal mesh and sound objects from JSON files. The registrar at the end
 * gives FAssetRegistry one loader per kind. A loader returns null when ParseFile fails; otherwise
 * it creates an object named after the asset path and copies in the fields it recognises, and an
 * unusable optional field is passed over without failing the load. Loading a material can load its
 * parent in turn, so the material loader shares a set of paths in progress to catch loops.
 */
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Assets/SoundBase.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/GameFramework/LevelLoader.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

DEFINE_LOG_CATEGORY_STATIC(LogEngineAssets, Log, All);

using json = nlohmann::json;

// The asset kinds of this module: "material", "mesh", "skeletalmesh" and "sound" files under Content/.

namespace
{
	bool ParseFile(const FString& File, json& Out)
	{
		if (!KalvContent::ReadJsonFile(File, Out, LogEngineAssets))
		{
			return false;
		}
		// Without this test a file holding an array or a number would parse, match no key and load
		// as an object full of defaults.
		if (!Out.is_object())
		{
			UE_LOG(LogEngineAssets, Warning, TEXT("%s: an asset file holds an object"), *File);
			return false;
		}
		return true;
	}

	// Materials loading their parents: a parent chain that comes back to itself is refused.
	std::unordered_set<std::u16string>& MaterialsLoading()
	{
		static std::unordered_set<std::u16string> Loading;
		return Loading;
	}

	UObject* LoadMaterial(const FString& File, const FAssetPath& Path)
	{
		json Data;
		if (!ParseFile(File, Data))
		{
			return nullptr;
		}
		// Lower case makes two spellings of one path count as the same material in the loop check.
		const std::u16string Key = Path.ToString().ToLower().GetStorage();
		// Take A with parent B, and B with parent A. Loading A inserts A, the nested load inserts
		// B, and a nested request for A that gets here fails to insert and returns null. B then
		// stands alone, and A still gets B as its parent.
		if (!MaterialsLoading().insert(Key).second)
		{
			UE_LOG(LogEngineAssets, Warning, TEXT("%s: the material's parents lead back to it"), *File);
			// The key stays in the set because it belongs to the outer call, which erases it once
			// its parent has loaded.
			return nullptr;
		}
		UMaterialInterface* Parent = nullptr;
		if (auto It = Data.find("parent"); It != Data.end() && It->is_string())
		{
			Parent = LoadObject<UMaterialInterface>(nullptr, *FString(It->get<std::string>()));
			if (!Parent)
			{
				UE_LOG(LogEngineAssets, Warning, TEXT("%s: parent %s is not a material; the material stands alone"), *File,
				    *FString(It->get<std::string>()));
			}
		}
		// The key guards only the parent load. Left in the set, it would make a later load of the
		// same path look like a loop.
		MaterialsLoading().erase(Key);
		// The resolved parent decides the class, not the presence of the "parent" key: a file
		// whose parent fails to load becomes a UMaterial.
		UMaterialInterface* Material =
		    Parent ? static_cast<UMaterialInterface*>(NewObject<UMaterialInstanceConstant>(nullptr, FName(Path.ObjectName)))
		           : static_cast<UMaterialInterface*>(NewObject<UMaterial>(nullptr, FName(Path.ObjectName)));
		Material->Parent = Parent;
		if (auto It = Data.find("scalars"); It != Data.end() && It->is_object())
		{
			for (auto S = It->begin(); S != It->end(); ++S)
			{
				if (S.value().is_number())
				{
					Material->ScalarParameters.Add(FName(FString(S.key())), S.value().get<float>());
				}
				else
				{
					UE_LOG(LogEngineAssets, Warning, TEXT("%s: scalar %s is not a number; skipped"), *File, *FString(S.key()));
				}
			}
		}
		if (auto It = Data.find("vectors"); It != Data.end() && It->is_object())
		{
			for (auto V = It->begin(); V != It->end(); ++V)
			{
				FLinearColor Color;
				if (KalvProperties::ReadLinearColor(V.value(), Color))
				{
					Material->VectorParameters.Add(FName(FString(V.key())), Color);
				}
				else
				{
					UE_LOG(LogEngineAssets, Warning, TEXT("%s: vector %s is not a colour; skipped"), *File, *FString(V.key()));
				}
			}
		}
		if (auto It = Data.find("textures"); It != Data.end() && It->is_object())
		{
			for (auto T = It->begin(); T != It->end(); ++T)
			{
				// A value that is not a string becomes null here, so it shares the warning below
				// with a path that fails to load.
				UObject* Texture =
				    T.value().is_string() ? StaticLoadObject(nullptr, nullptr, *FString(T.value().get<std::string>())) : nullptr;
				if (Texture)
				{
					Material->TextureParameters.Add(FName(FString(T.key())), Texture);
				}
				else
				{
					UE_LOG(LogEngineAssets, Warning, TEXT("%s: texture %s does not load; skipped"), *File, *FString(T.key()));
				}
			}
		}
		return Material;
	}

	// A mesh file's drawn shape and its bounds; bounds that make no box leave the mesh's own.
	template <typename TMesh>
	void ReadShapeAndBounds(const FString& File, const json& Data, TMesh& Mesh)
	{
		if (auto It = Data.find("shape"); It != Data.end() && It->is_string())
		{
			Mesh.KalvShape = FString(It->get<std::string>());
		}
		if (auto It = Data.find("bounds"); It != Data.end())
		{
			FVector Min;
			FVector Max;
			// Data is const, and operator[] on a const json needs the key to exist, so contains
			// has to be tested first.
			const bool bMin = It->is_object() && It->contains("min") && KalvProperties::ReadVector((*It)["min"], Min);
			const bool bMax = It->is_object() && It->contains("max") && KalvProperties::ReadVector((*It)["max"], Max);
			// Equal limits pass, so a flat mesh is allowed: min (0, 0, 0) with max (100, 100, 0)
			// is taken, while min Z 5 with max Z 0 is refused.
			if (bMin && bMax && Min.X <= Max.X && Min.Y <= Max.Y && Min.Z <= Max.Z)
			{
				Mesh.LocalBounds = FBox(Min, Max);
			}
			else
			{
				UE_LOG(LogEngineAssets, Warning,
				    TEXT("%s: \"bounds\" needs \"min\" and \"max\", min not above max; the mesh keeps its own"), *File);
			}
		}
	}

	UObject* LoadMesh(const FString& File, const FAssetPath& Path)
	{
		json Data;
		if (!ParseFile(File, Data))
		{
			return nullptr;
		}
		UStaticMesh* Mesh = NewObject<UStaticMesh>(nullptr, FName(Path.ObjectName));
		ReadShapeAndBounds(File, Data, *Mesh);
		if (auto It = Data.find("materials"); It != Data.end() && It->is_array())
		{
			int32 Index = 0;
			for (const json& M : *It)
			{
				FStaticMaterial Slot;
				// Index advances for named entries too, so default names follow the array
				// position: a plain path, an entry with slot "Trim" and another plain path give
				// Element0, Trim and Element2.
				Slot.MaterialSlotName = FName(FString::Printf(TEXT("Element%d"), Index++));
				FString MaterialPath;
				if (M.is_string())
				{
					MaterialPath = FString(M.get<std::string>());
				}
				else if (M.is_object())
				{
					if (M.contains("slot") && M["slot"].is_string())
					{
						Slot.MaterialSlotName = FName(FString(M["slot"].get<std::string>()));
					}
					if (M.contains("material") && M["material"].is_string())
					{
						MaterialPath = FString(M["material"].get<std::string>());
					}
				}
				if (!MaterialPath.IsEmpty())
				{
					Slot.MaterialInterface = LoadObject<UMaterialInterface>(nullptr, *MaterialPath);
				}
				// The slot is added even when it has no material, which keeps the later slots at
				// the same index as in the file.
				Mesh->StaticMaterials.Add(Slot);
			}
		}
		return Mesh;
	}

	UObject* LoadSkeletalMesh(const FString& File, const FAssetPath& Path)
	{
		json Data;
		if (!ParseFile(File, Data))
		{
			return nullptr;
		}
		USkeletalMesh* Mesh = NewObject<USkeletalMesh>(nullptr, FName(Path.ObjectName));
		ReadShapeAndBounds(File, Data, *Mesh);
		return Mesh;
	}

	UObject* LoadSound(const FString& File, const FAssetPath& Path)
	{
		json Data;
		if (!ParseFile(File, Data))
		{
			return nullptr;
		}
		// Matches part of the class name, so "SoundWave" gives a USoundWave. A missing class, one
		// that is not a string, or a name without "Wave" gives a USoundCue.
		const bool bWave =
		    Data.contains("class") && Data["class"].is_string() && FString(Data["class"].get<std::string>()).Contains(TEXT("Wave"));
		USoundBase* Sound = bWave ? static_cast<USoundBase*>(NewObject<USoundWave>(nullptr, FName(Path.ObjectName)))
		                          : static_cast<USoundBase*>(NewObject<USoundCue>(nullptr, FName(Path.ObjectName)));
		if (Data.contains("duration") && Data["duration"].is_number())
		{
			Sound->Duration = Data["duration"].get<float>();
		}
		if (Data.contains("looping") && Data["looping"].is_boolean())
		{
			Sound->bLooping = Data["looping"].get<bool>();
		}
		return Sound;
	}

	const FKalvAutoRegister RegisterEngineAssets(
	    []
	    {
		    FAssetRegistry::RegisterKind(TEXT("material"), &LoadMaterial, nullptr);
		    FAssetRegistry::RegisterKind(TEXT("mesh"), &LoadMesh, nullptr);
		    FAssetRegistry::RegisterKind(TEXT("skeletalmesh"), &LoadSkeletalMesh, nullptr);
		    FAssetRegistry::RegisterKind(TEXT("sound"), &LoadSound, nullptr);
	    });
}
