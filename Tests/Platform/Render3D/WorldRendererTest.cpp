#include "Render3DTestScene.h"

#include "Backend/UIDriver.h"

#include "Engine/Components/TextRenderComponent.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "UMG/SlateApplication.h"
#include "UMG/TextWidgets.h"
#include "UMG/UserWidget.h"

// Screenshots of small scenes, checked by their pixels.

TEST_F(FRender3DScene, RedCubeStandsInFrontOfBluePlane)
{
	// The plane turned to face the camera, 1000 across, 700 away; the cube 100 across, 450 away.
	Spawn(TEXT("Plane"), FVector(200, 0, 0), FRotator(90, 0, 0), FVector(10, 10, 1), FLinearColor(0, 0, 1, 1));
	Spawn(TEXT("Cube"), FVector(0, 0, 0), FRotator::ZeroRotator, FVector(1, 1, 1), FLinearColor(1, 0, 0, 1));
	ASSERT_TRUE(Shot("cube-plane.png"));
	EXPECT_TRUE(IsReddish(Pixel(Width / 2, Height / 2))) << Pixel(Width / 2, Height / 2).ToString().ToUtf8();
	for (const FIntPoint& P : {FIntPoint(Width / 4, Height / 2), FIntPoint(Width * 3 / 4, Height / 2), FIntPoint(Width / 2, Height / 5)})
	{
		EXPECT_TRUE(IsBluish(Pixel(P.X, P.Y))) << P.X << "," << P.Y << " " << Pixel(P.X, P.Y).ToString().ToUtf8();
	}
	// Beyond the plane's edge is the empty world.
	EXPECT_EQ(Pixel(2, 2), FColor(0, 0, 0, 255));
}

TEST_F(FRender3DScene, AMaterialOfPartialAlphaShowsWhatLiesBehindIt)
{
	Spawn(TEXT("Plane"), FVector(200, 0, 0), FRotator(90, 0, 0), FVector(10, 10, 1), FLinearColor(0, 0, 1, 1));
	Spawn(TEXT("Cube"), FVector(0, 0, 0), FRotator::ZeroRotator, FVector(1, 1, 1), FLinearColor(1, 0, 0, 0.45f));
	ASSERT_TRUE(Shot("translucent-cube.png"));
	// Red over blue: both show, where an opaque cube would be red alone.
	const FColor Mitad = Pixel(Width / 2, Height / 2);
	EXPECT_GT(Mitad.R, 60) << Mitad.ToString().ToUtf8();
	EXPECT_GT(Mitad.B, 60) << Mitad.ToString().ToUtf8();
	// An opaque one hides the plane.
	Spawn(TEXT("Cube"), FVector(-100, 0, 0), FRotator::ZeroRotator, FVector(0.5, 0.5, 0.5), FLinearColor(1, 0, 0, 1));
	ASSERT_TRUE(Shot("opaque-cube.png"));
	EXPECT_TRUE(IsReddish(Pixel(Width / 2, Height / 2))) << Pixel(Width / 2, Height / 2).ToString().ToUtf8();
}

TEST_F(FRender3DScene, DepthOrderFollowsTheCamera)
{
	Spawn(TEXT("Cube"), FVector(0, 0, 0), FRotator::ZeroRotator, FVector(1, 1, 1), FLinearColor(1, 0, 0, 1));
	Spawn(TEXT("Cube"), FVector(300, 0, 0), FRotator::ZeroRotator, FVector(2, 2, 2), FLinearColor(0, 0, 1, 1));
	ASSERT_TRUE(Shot("depth-front.png"));
	EXPECT_TRUE(IsReddish(Pixel(Width / 2, Height / 2)));
	// The larger blue cube shows around the red one.
	EXPECT_TRUE(IsBluish(Pixel(Width / 2 + Width * 65 / 1000, Height / 2)));

	// From the far side, looking back, the blue cube hides the red one.
	Camera()->SetActorLocationAndRotation(FVector(900, 0, 0), FRotator(0, 180, 0));
	ASSERT_TRUE(Shot("depth-back.png"));
	EXPECT_TRUE(IsBluish(Pixel(Width / 2, Height / 2))) << Pixel(Width / 2, Height / 2).ToString().ToUtf8();
}

TEST_F(FRender3DScene, RenderTargetShowsOnAPlaneWhereItWasPainted)
{
	UTextureRenderTarget2D* Target = UKismetRenderingLibrary::CreateRenderTarget2D(World(), 64, 32);
	ASSERT_NE(Target, nullptr);
	{
		FCairoPainter Painter(*Target->GetRenderSurface());
		Painter.FillRect(FVector2D(0, 0), FVector2D(32, 32), FLinearColor(0, 1, 0, 1));
		Painter.FillRect(FVector2D(32, 0), FVector2D(32, 32), FLinearColor(1, 0, 0, 1));
		Painter.Flush();
	}
	Target->GetRenderSurface()->MarkDirty();
	// Turned to face the camera at -X, its width across the view.
	AStaticMeshActor* Screen = Spawn(TEXT("Plane"), FVector(0, 0, 0), FRotator(0, 90, 90), FVector(8, 4, 1), FLinearColor::White);
	UMaterialInstanceDynamic* M = Cast<UMaterialInstanceDynamic>(Screen->GetStaticMeshComponent()->GetMaterial(0));
	M->SetTextureParameterValue(FName(TEXT("Base Texture")), Target);
	M->SetVectorParameterValue(FName(TEXT("Color")), FLinearColor::White);
	ASSERT_TRUE(Shot("render-target.png"));
	// Left half green, right half red, as painted, seen from the front.
	EXPECT_TRUE(IsGreenish(Pixel(Width / 2 - Width / 8, Height / 2))) << Pixel(Width / 2 - Width / 8, Height / 2).ToString().ToUtf8();
	EXPECT_TRUE(IsReddish(Pixel(Width / 2 + Width / 8, Height / 2))) << Pixel(Width / 2 + Width / 8, Height / 2).ToString().ToUtf8();

	// Painting it again reaches the next frame.
	{
		FCairoPainter Painter(*Target->GetRenderSurface());
		Painter.FillRect(FVector2D(0, 0), FVector2D(64, 32), FLinearColor(0, 0, 1, 1));
		Painter.Flush();
	}
	ASSERT_TRUE(Shot("render-target-repainted.png"));
	EXPECT_TRUE(IsBluish(Pixel(Width / 2 - Width / 8, Height / 2)));
}

TEST_F(FRender3DScene, ProceduralSectionShowsItsVertexColours)
{
	AActor* Owner = World()->SpawnActor<AActor>(FVector(0, 0, 0), FRotator::ZeroRotator);
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Owner, FName(TEXT("Barras")));
	Owner->SetRootComponent(Mesh);
	Mesh->RegisterComponent();
	// A quad facing the camera: red along the top edge, blue along the bottom.
	const TArray<FVector> Corners{{0, 200, 200}, {0, -200, 200}, {0, 200, -200}, {0, -200, -200}};
	const TArray<FLinearColor> Colors{{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
	Mesh->CreateMeshSection_LinearColor(0, Corners, {0, 2, 1, 1, 2, 3}, {}, {}, Colors, {}, false);
	Mesh->SetMaterial(0, MakeMaterial(Owner, FLinearColor::White));
	ASSERT_TRUE(Shot("procedural.png"));
	EXPECT_TRUE(IsReddish(Pixel(Width / 2, Height / 2 - Height * 3 / 10)))
	    << Pixel(Width / 2, Height / 2 - Height * 3 / 10).ToString().ToUtf8();
	EXPECT_TRUE(IsBluish(Pixel(Width / 2, Height / 2 + Height * 3 / 10)))
	    << Pixel(Width / 2, Height / 2 + Height * 3 / 10).ToString().ToUtf8();

	// A hidden section is not drawn.
	Mesh->SetMeshSectionVisible(0, false);
	ASSERT_TRUE(Shot("procedural-hidden.png"));
	EXPECT_EQ(Pixel(Width / 2, Height / 2 - Height * 3 / 10), FColor(0, 0, 0, 255));
}

TEST_F(FRender3DScene, TextRenderInksItsTextInItsColour)
{
	AActor* Owner = World()->SpawnActor<AActor>(FVector(0, 0, 0), FRotator::ZeroRotator);
	UTextRenderComponent* Text = NewObject<UTextRenderComponent>(Owner, FName(TEXT("Rotulo")));
	Owner->SetRootComponent(Text);
	Text->RegisterComponent();
	// Facing the camera: the text reads left to right.
	Owner->SetActorRotation(FRotator(0, 180, 0));
	Text->SetText(FString(TEXT("IBEX 35")));
	Text->SetWorldSize(80.f);
	Text->SetHorizontalAlignment(EHTA_Center);
	Text->SetVerticalAlignment(EVRTA_TextCenter);
	Text->SetTextRenderColor(FColor(255, 200, 0));
	ASSERT_TRUE(Shot("text.png"));
	// Ink in the text's colour around the middle, balanced left and right; black elsewhere.
	int32 Ink = 0;
	int64 SumX = 0;
	for (int32 Y = Height / 3; Y < Height * 2 / 3; ++Y)
	{
		for (int32 X = 0; X < Width; ++X)
		{
			const FColor C = Pixel(X, Y);
			if (C.R > 200 && C.G > 150 && C.B < 60)
			{
				++Ink;
				SumX += X;
			}
		}
	}
	ASSERT_GT(Ink, 500);
	// Read from the front, not mirrored: the first ink column is the "I", as tall as the capitals.
	int32 First = Width;
	int32 Top = Height;
	int32 Bottom = 0;
	for (int32 Y = Height / 3; Y < Height * 2 / 3; ++Y)
	{
		for (int32 X = 0; X < Width; ++X)
		{
			if (const FColor C = Pixel(X, Y); C.R > 200 && C.G > 150 && C.B < 60)
			{
				First = FMath::Min(First, X);
				Top = FMath::Min(Top, Y);
				Bottom = FMath::Max(Bottom, Y);
			}
		}
	}
	int32 Column = 0;
	for (int32 Y = Top; Y <= Bottom; ++Y)
	{
		const FColor C = Pixel(First + 2, Y);
		Column += C.R > 200 && C.G > 150 && C.B < 60 ? 1 : 0;
	}
	EXPECT_GT(Column, (Bottom - Top + 1) * 8 / 10);
	EXPECT_NEAR(static_cast<double>(SumX) / Ink, Width / 2.0, Width / 20.0);
	EXPECT_EQ(Pixel(Width / 2, Height / 8), FColor(0, 0, 0, 255));

	// Hidden in game: gone.
	Text->SetHiddenInGame(true);
	ASSERT_TRUE(Shot("text-hidden.png"));
	EXPECT_EQ(Pixel(Width / 2, Height / 2), FColor(0, 0, 0, 255));
}

TEST_F(FRender3DScene, WorldIsRedrawnOnlyWhenItChanged)
{
	AStaticMeshActor* Cube = Spawn(TEXT("Cube"), FVector(0, 0, 0), FRotator::ZeroRotator, FVector(1, 1, 1), FLinearColor(1, 0, 0, 1));
	ASSERT_TRUE(Shot("changes.png"));
	EXPECT_FALSE(FRender3D::Get().IsWorldChanged());
	UMaterialInstanceDynamic* M = Cast<UMaterialInstanceDynamic>(Cube->GetStaticMeshComponent()->GetMaterial(0));
	struct FCase
	{
		const char* What;
		TFunction<void()> Change;
	};
	const FCase Cases[] = {
	    {"material parameter", [&] { M->SetVectorParameterValue(FName(TEXT("Color")), FLinearColor(0, 1, 0, 1)); }},
	    {"transform", [&] { Cube->SetActorLocation(FVector(0, 30, 0)); }},
	    {"camera", [&] { Camera()->SetActorRotation(FRotator(0, 5, 0)); }},
	    {"visibility", [&] { Cube->GetStaticMeshComponent()->SetVisibility(false); }},
	    {"world rendering off", [&] { GEngine->GameViewport->bDisableWorldRendering = true; }},
	};
	for (const FCase& C : Cases)
	{
		C.Change();
		EXPECT_TRUE(FRender3D::Get().IsWorldChanged() || GEngine->GameViewport->bDisableWorldRendering) << C.What;
		ASSERT_TRUE(Shot("changes.png"));
		EXPECT_FALSE(FRender3D::Get().IsWorldChanged()) << C.What;
	}
	// With world rendering off the widgets are painted over black.
	EXPECT_EQ(Pixel(Width / 2, Height / 2), FColor(0, 0, 0, 255));
	GEngine->GameViewport->bDisableWorldRendering = false;
	Cube->GetStaticMeshComponent()->SetVisibility(true);
	ASSERT_TRUE(Shot("changes.png"));
	EXPECT_TRUE(IsGreenish(Pixel(Width / 2, Height / 2)));
}

TEST_F(FRender3DScene, RestingLoopPaintsTheFrameWholeOnlyWhenTheWorldChanged)
{
	AStaticMeshActor* Cube = Spawn(TEXT("Cube"), FVector(0, 0, 0), FRotator::ZeroRotator, FVector(1, 1, 1), FLinearColor(1, 0, 0, 1));
	TObjectPtr<UUserWidget> Band = CreateWidget<UUserWidget>(
	    static_cast<UObject*>(nullptr), LoadClass<UUserWidget>(nullptr, TEXT("/Game/Test/Render3D/Franja.Franja_C")));
	ASSERT_NE(Band, nullptr);
	Band->AddToViewport(0);
	FSlateApplication& App = FSlateApplication::Get();
	FEngineLoop::Get().AdvanceFrames(2);
	EXPECT_TRUE(IsReddish(Pixel(Width / 2, Height / 2)));

	// Nothing changed: nothing painted.
	FEngineLoop::Get().Tick(1.f / 60.f);
	EXPECT_TRUE(App.GetLastPaintedRegion().IsEmpty());

	// The band's text changes: only its rectangle is painted again, the world around it stays.
	Cast<UTextBlock>(Band->GetWidgetFromName(FName(TEXT("TextFranja"))))->SetText(FText::FromString(TEXT("Mercado cerrado")));
	FEngineLoop::Get().Tick(1.f / 60.f);
	EXPECT_FALSE(App.GetLastPaintedRegion().IsEmpty());
	EXPECT_FALSE(App.WasLastPaintWhole());
	EXPECT_TRUE(IsReddish(Pixel(Width / 2, Height / 2)));
	FVector2D BandMiddle;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("Franja/BorderFranja"), BandMiddle));
	EXPECT_EQ(Pixel(int32(BandMiddle.X), int32(BandMiddle.Y)), FColor(0x20, 0x60, 0xC0));

	// The cube moves: the whole frame, with the cube at its new place.
	Cube->SetActorLocation(FVector(0, 0, 150));
	FEngineLoop::Get().Tick(1.f / 60.f);
	EXPECT_TRUE(App.WasLastPaintWhole());
	EXPECT_EQ(Pixel(Width / 2, Height / 2), FColor(0, 0, 0, 255));
	EXPECT_TRUE(IsReddish(Pixel(Width / 2, Height / 2 - Height / 4))) << Pixel(Width / 2, Height / 2 - Height / 4).ToString().ToUtf8();
	FEngineLoop::Get().Tick(1.f / 60.f);
	EXPECT_TRUE(App.GetLastPaintedRegion().IsEmpty());
	ASSERT_TRUE(Shot("resting.png"));

	Band->RemoveFromParent();
	Band = nullptr;
}

TEST_F(FRender3DScene, ViewIsThePlayersCameraOnItsSpringArmWithItsFieldOfView)
{
	Spawn(TEXT("Cube"), FVector(0, 0, 0), FRotator::ZeroRotator, FVector(1, 1, 1), FLinearColor(1, 0, 0, 1));
	// A rig 500 in front of the cube, looking back at it from the end of a 900 arm: the camera is 400
	// behind the cube's centre, on the far side.
	AActor* Rig = World()->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	USceneComponent* Root = NewObject<USceneComponent>(Rig, FName(TEXT("Raiz")));
	Rig->SetRootComponent(Root);
	Root->RegisterComponent();
	Rig->SetActorLocation(FVector(-500, 0, 0));
	USpringArmComponent* Arm = NewObject<USpringArmComponent>(Rig, FName(TEXT("Brazo")));
	Arm->SetupAttachment(Root);
	Arm->TargetArmLength = 900.f;
	Arm->bDoCollisionTest = false;
	Arm->RegisterComponent();
	Arm->SetRelativeRotation(FRotator(0, 180, 0));
	UCameraComponent* Eye = NewObject<UCameraComponent>(Rig, FName(TEXT("Ojo")));
	Eye->SetupAttachment(Arm, USpringArmComponent::SocketName);
	Eye->RegisterComponent();
	Controller()->SetViewTarget(Rig);
	FEngineLoop::Get().Tick(1.f / 60.f);
	ASSERT_TRUE(Shot("spring-arm.png"));
	// The cube is 400 away (its near face 350): with a 90 degree view it spans 100 / 350 of the half width.
	auto RedWidth = [this]
	{
		int32 N = 0;
		for (int32 X = 0; X < Width; ++X)
		{
			N += IsReddish(Pixel(X, Height / 2)) ? 1 : 0;
		}
		return N;
	};
	const int32 Wide = RedWidth();
	EXPECT_NEAR(Wide, Width / 2.0 * 100.0 / 350.0, 6.0);
	// A narrower field of view makes it larger by the ratio of the tangents.
	Eye->SetFieldOfView(45.f);
	ASSERT_TRUE(Shot("spring-arm-narrow.png"));
	EXPECT_NEAR(RedWidth(), Wide * std::tan(FMath::DegreesToRadians(45.0)) / std::tan(FMath::DegreesToRadians(22.5)), 10.0);
}

TEST_F(FRender3DScene, SpringArmStopsShortOfWhatBlocksIt)
{
	Spawn(TEXT("Cube"), FVector(0, 0, 0), FRotator::ZeroRotator, FVector(1, 1, 1), FLinearColor(1, 0, 0, 1));
	// The rig of the test above, its arm running back through the cube: with the collision test the end
	// stops a probe's size in front of the cube's near face.
	AActor* Rig = World()->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
	USceneComponent* Root = NewObject<USceneComponent>(Rig, FName(TEXT("Raiz")));
	Rig->SetRootComponent(Root);
	Root->RegisterComponent();
	Rig->SetActorLocation(FVector(-500, 0, 0));
	USpringArmComponent* Arm = NewObject<USpringArmComponent>(Rig, FName(TEXT("Brazo")));
	Arm->SetupAttachment(Root);
	Arm->TargetArmLength = 900.f;
	Arm->RegisterComponent();
	Arm->SetRelativeRotation(FRotator(0, 180, 0));
	struct FCaso
	{
		bool Prueba;
		float Brazo;
		double X;
	};
	const FCaso Casos[] = {{true, 900.f, -50.0 - 12.0}, {false, 900.f, 400.0}, {true, 300.f, -200.0}, {true, 0.f, -500.0}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(testing::Message() << "test " << C.Prueba << " arm " << C.Brazo);
		Arm->bDoCollisionTest = C.Prueba;
		Arm->TargetArmLength = C.Brazo;
		EXPECT_NEAR(Arm->GetSocketTransform(USpringArmComponent::SocketName).GetLocation().X, C.X, 1e-6);
	}
}
