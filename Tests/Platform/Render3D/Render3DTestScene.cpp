/*
 * Runs the engine loop on a test level and gives 3D tests coloured shapes, screenshots and pixel
 * reads. SetUp loads the level, points the player's view at its camera and records the viewport
 * size and screenshot folder that the helpers and tests use. Pixel reads the last painted frame,
 * so a scene change shows there only after Shot or a tick has painted it.
 */
#include "Render3DTestScene.h"

#include "Backend/UIDriver.h"
#include "Engine/Loop/Engine.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

void FRender3DScene::SetUp()
{
	FEngineLoopSettings Settings;
	Settings.DefaultMap = TEXT("/Game/Test/Render3D/Escena");
	FString Error;
	// A failed ASSERT leaves only SetUp; googletest then skips the test body but still calls
	// TearDown.
	ASSERT_TRUE(FEngineLoop::Get().Init(Settings, Error)) << Error.ToUtf8();
	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/Render3D/Escena"), FString(), Error)) << Error.ToUtf8();
	FEngineLoop::Get().Tick(1.f / 60.f);
	ASSERT_NE(Camera(), nullptr);
	Controller()->SetViewTarget(Camera());
	const FIntPoint Size = FSlateApplication::Get().GetViewportSize();
	Width = Size.X;
	Height = Size.Y;
	ShotDir = std::filesystem::temp_directory_path() / "kalv-render3d";
	std::filesystem::create_directories(ShotDir);
	ASSERT_TRUE(FRender3D::Get().GetRenderer() != nullptr) << "no GL here: " << FRender3D::Get().GetFailure().ToUtf8();
}

void FRender3DScene::TearDown()
{
	FEngineLoop::Get().Exit();
	FSlateApplication::Get().Reset();
}

ACameraActor* FRender3DScene::Camera() const
{
	// Returns the first camera found, or null when the level has none.
	for (TActorIterator<ACameraActor> It(World()); It; ++It)
	{
		return *It;
	}
	return nullptr;
}

UMaterialInstanceDynamic* FRender3DScene::MakeMaterial(UObject* Outer, const FLinearColor& Color)
{
	UMaterialInterface* Base = LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Test/Materials/M_Base.M_Base"));
	UMaterialInstanceDynamic* M = UMaterialInstanceDynamic::Create(Base, Outer);
	M->SetVectorParameterValue(FName(TEXT("Color")), Color);
	// A highlight would lighten the plain colour, and the pixel checks compare channels by ratio.
	M->SetScalarParameterValue(FName(TEXT("Specular")), 0.f);
	return M;
}

AStaticMeshActor* FRender3DScene::Spawn(
    const TCHAR* Shape, const FVector& Location, const FRotator& Rotation, const FVector& Scale, const FLinearColor& Color)
{
	AStaticMeshActor* A = World()->SpawnActor<AStaticMeshActor>(Location, Rotation);
	A->SetActorScale3D(Scale);
	// "Cube" becomes "/Engine/BasicShapes/Cube.Cube".
	UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, *FString::Printf(TEXT("/Engine/BasicShapes/%s.%s"), Shape, Shape));
	// EXPECT, because ASSERT cannot be used in a function that returns a value.
	EXPECT_NE(Mesh, nullptr) << FString(Shape).ToUtf8();
	A->GetStaticMeshComponent()->SetStaticMesh(Mesh);
	A->GetStaticMeshComponent()->SetMaterial(0, MakeMaterial(A, Color));
	return A;
}

bool FRender3DScene::Shot(const char* Name) { return FUIDriver::Screenshot(FString((ShotDir / Name).string().c_str())); }

FColor FRender3DScene::Pixel(int32 X, int32 Y) const { return FKalvWidgetLayer::GetFrameSurface().GetPixel(X, Y); }
