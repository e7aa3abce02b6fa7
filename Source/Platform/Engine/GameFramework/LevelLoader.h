#pragma once

#include "Engine/Types/EngineTypes.h"
#include "Json/JsonProperties.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>

class AActor;

// One level description file: Content/<path>.level.json is the level "/Game/<path>".
struct FLevelEntry
{
	FString PackageName;
	FString ShortName;
	FString File;
};

struct FLevelActorDescription
{
	FString ClassName;
	FName Name;
	TArray<FName> Tags;
	FTransform Transform;
	bool bHidden = false;
	bool bHasHidden = false;
	std::shared_ptr<nlohmann::json> Properties;
	std::shared_ptr<nlohmann::json> Components;
};

// A parsed level file:
//   { "gameMode": "AGameModeBase", "gameModeProperties": { "HUDClass": "AHUD" },
//     "actors": [ { "class": "AStaticMeshActor", "name": "Suelo", "tags": ["Suelo"], "location": [0, 0, 0],
//                   "rotation": [0, 90, 0], "scale": [1, 1, 1], "hidden": false, "properties": { ... },
//                   "components": { "StaticMeshComponent": { "mesh": "/Engine/BasicShapes/Plane.Plane" } } } ] }
struct FLevelDescription
{
	FString GameModeClass;
	std::shared_ptr<nlohmann::json> GameModeProperties;
	TArray<FLevelActorDescription> Actors;
	TArray<FString> Warnings;
};

namespace KalvLevels
{
	// Every level file under the content folder, sorted by path.
	TArray<FLevelEntry> FindAllLevels();
	// The level a name means: a level path (compared without regard to case), a folder path whose level has
	// the folder's last name ("/Game/Bolsas/BolsaMadrid" for ".../BolsaMadrid/level/BolsaMadrid"), or a short name.
	bool ResolveLevel(const FString& LevelName, FLevelEntry& Out, FString& OutError);
	// "host:port", "[v6]:port" with a port from 1 to 65535 (and nothing else but options after "?").
	bool ParseNetworkAddress(const FString& URL, FString& OutHost, int32& OutPort, FString& OutOptions);
	// Reads and checks a level file; false with a reason when it cannot be used at all.
	bool ParseLevelFile(const FString& File, FLevelDescription& Out, FString& OutError);
}

namespace KalvContent
{
	// Reads a content file whole as JSON; false, logged under Category ("Cannot read <file>",
	// "<file> is not valid JSON: <why>"), when it cannot.
	bool ReadJsonFile(const FString& File, nlohmann::json& Out, const FLogCategory& Category);
}

namespace KalvProperties
{
	// Sets the object's properties by name (SetObjectValue); unknown names and bad values become warnings and are skipped.
	void ApplyObjectProperties(UObject* Target, const nlohmann::json& Properties, const FString& Context, TArray<FString>& OutWarnings);
	// Component settings by component (property name or subobject name): "location", "rotation", "scale",
	// "visible", "hiddenInGame", "mesh", "materials", "collisionProfile", "collisionEnabled",
	// "generateOverlapEvents", "tags", or any property name.
	void ApplyComponentSettings(AActor* Actor, const nlohmann::json& Components, const FString& Context, TArray<FString>& OutWarnings);
}
