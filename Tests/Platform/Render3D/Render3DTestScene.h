#pragma once

#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Components/CameraComponent.h"
#include "Engine/Components/SpringArmComponent.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/StaticMeshActor.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/EngineLoop.h"
#include "Render3D/Render3D.h"

#include <filesystem>
#include <gtest/gtest.h>

// The engine loop on an empty level seen from a camera at (-500, 0, 0) looking along +X, with helpers
// that place basic shapes in plain colours.
class FRender3DScene : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	UWorld* World() const { return FEngineLoop::Get().GetWorld(); }
	APlayerController* Controller() const { return World()->GetFirstPlayerController(); }
	ACameraActor* Camera() const;
	// A basic shape ("Cube", "Plane", "Sphere", "Cylinder") at a place, in a colour of the lit material.
	AStaticMeshActor* Spawn(
	    const TCHAR* Shape, const FVector& Location, const FRotator& Rotation, const FVector& Scale, const FLinearColor& Color);
	UMaterialInstanceDynamic* MakeMaterial(UObject* Outer, const FLinearColor& Color);
	// Paints the frame and keeps it as a PNG for a look; true when it was written.
	bool Shot(const char* Name);
	FColor Pixel(int32 X, int32 Y) const;
	static bool IsReddish(const FColor& C) { return C.R > 60 && C.R > 2 * C.G && C.R > 2 * C.B; }
	static bool IsBluish(const FColor& C) { return C.B > 60 && C.B > 2 * C.R && C.B > 2 * C.G; }
	static bool IsGreenish(const FColor& C) { return C.G > 60 && C.G > 2 * C.R && C.G > 2 * C.B; }

	int32 Width = 0;
	int32 Height = 0;
	std::filesystem::path ShotDir;
};
