#include "../Backend/XvfbTestSupport.h"
#include "Render3DTestScene.h"

#include "Backend/DisplayGamma.h"
#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "Render2D/Painter.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <cstdlib>
#include <gtest/gtest.h>

// The 3D view in a real window under a virtual X display: the window's GL context draws the world,
// the widget layer goes on top. The test runs itself again under xvfb-run, bounded by a time-out.
namespace
{
	const char* InnerFlag = "KALV_SDL_WORLD_TEST_INNER";

	FString ScreenshotPath() { return FPaths::Combine(FString(testing::TempDir()), TEXT("sdl-world-window.png")); }

	bool IsRed(const FColor& C) { return C.R > 80 && C.R > 2 * C.G && C.R > 2 * C.B; }
}

TEST(SDLWorldWindowTest, WindowDrawsTheWorldUnderTheWidgets)
{
	if (!std::getenv(InnerFlag))
	{
		XvfbTest::RunInner(InnerFlag, 90, ScreenshotPath());
		return;
	}

	FEngineLoopSettings Settings;
	auto Backend = MakeShared<FSDLBackend>(480, 270, TEXT("Mundo"));
	Settings.Backend = Backend;
	Settings.DefaultMap = TEXT("/Game/Test/Render3D/Escena");
	FString Error;
	ASSERT_TRUE(FEngineLoop::Get().Init(Settings, Error)) << Error.ToUtf8();
	ASSERT_TRUE(Backend->IsUsingOpenGL());
	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/Render3D/Escena"), FString(), Error)) << Error.ToUtf8();
	GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
	UWorld* World = FEngineLoop::Get().GetWorld();
	APlayerController* PC = World->GetFirstPlayerController();
	for (TActorIterator<ACameraActor> It(World); It; ++It)
	{
		PC->SetViewTarget(*It);
	}
	AStaticMeshActor* Cube = World->SpawnActor<AStaticMeshActor>(FVector(0, 0, 0), FRotator::ZeroRotator);
	Cube->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
	UMaterialInstanceDynamic* Red =
	    UMaterialInstanceDynamic::Create(LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Test/Materials/M_Base.M_Base")), Cube);
	Red->SetVectorParameterValue(FName(TEXT("Color")), FLinearColor(1, 0, 0, 1));
	Cube->GetStaticMeshComponent()->SetMaterial(0, Red);
	TObjectPtr<UUserWidget> Widget = CreateWidget<UUserWidget>(
	    static_cast<UObject*>(nullptr), LoadClass<UUserWidget>(nullptr, TEXT("/Game/Test/Render3D/Franja.Franja_C")));
	ASSERT_NE(Widget, nullptr);
	Widget->AddToViewport(0);
	FEngineLoop::Get().AdvanceFrames(5, 1.f / 60.f);

	TArray<FColor> Pixels;
	int32 W = 0;
	int32 H = 0;
	ASSERT_TRUE(Backend->ReadWindowPixels(Pixels, W, H));
	ASSERT_EQ(W, 480);
	ASSERT_EQ(H, 270);
	// The cube in the middle of the window, the band's colour along the top, black elsewhere.
	EXPECT_TRUE(IsRed(Pixels[(H / 2) * W + W / 2])) << Pixels[(H / 2) * W + W / 2].ToString().ToUtf8();
	const FColor Border = Pixels[30 * W + W - 10];
	EXPECT_EQ(FColor(Border.R, Border.G, Border.B), FColor(0x20, 0x60, 0xC0));
	EXPECT_EQ(FColor(Pixels[(H - 5) * W + 5].R, Pixels[(H - 5) * W + 5].G, Pixels[(H - 5) * W + 5].B), FColor(0, 0, 0));

	// Another display gamma: the last copy into the window takes the world and the widgets through its
	// table, each channel exactly; what is painted does not change.
	for (const float Gamma : {1.0f, 3.0f})
	{
		GEngine->DisplayGamma = Gamma;
		FEngineLoop::Get().AdvanceFrames(2, 1.f / 60.f);
		uint8 Tabla[256];
		KalvDisplayGamma::BuildTable(Gamma, Tabla);
		TArray<FColor> Vistos;
		ASSERT_TRUE(Backend->ReadWindowPixels(Vistos, W, H));
		const FColor Banda = Vistos[30 * W + W - 10];
		EXPECT_EQ(FColor(Banda.R, Banda.G, Banda.B), FColor(Tabla[0x20], Tabla[0x60], Tabla[0xC0])) << Gamma;
		const FColor Cubo = Vistos[(H / 2) * W + W / 2];
		const FColor Antes = Pixels[(H / 2) * W + W / 2];
		EXPECT_EQ(FColor(Cubo.R, Cubo.G, Cubo.B), FColor(Tabla[Antes.R], Tabla[Antes.G], Tabla[Antes.B])) << Gamma;
		EXPECT_EQ(FKalvWidgetLayer::GetFrameSurface().GetPixel(W - 10, 30), FColor(0x20, 0x60, 0xC0));
	}
	GEngine->DisplayGamma = 2.2f;
	FEngineLoop::Get().AdvanceFrames(2, 1.f / 60.f);
	TArray<FColor> Otra;
	ASSERT_TRUE(Backend->ReadWindowPixels(Otra, W, H));
	EXPECT_EQ(Otra[30 * W + W - 10], Pixels[30 * W + W - 10]) << "back at 2.2 the window shows the frame as painted";

	// A screenshot holds the same picture.
	ASSERT_TRUE(FUIDriver::Screenshot(ScreenshotPath()));
	EXPECT_EQ(FKalvWidgetLayer::GetFrameSurface().GetPixel(W - 10, 30), FColor(0x20, 0x60, 0xC0));
	EXPECT_TRUE(IsRed(FKalvWidgetLayer::GetFrameSurface().GetPixel(W / 2, H / 2)))
	    << FKalvWidgetLayer::GetFrameSurface().GetPixel(W / 2, H / 2).ToString().ToUtf8() << " "
	    << FKalvWidgetLayer::GetFrameSurface().GetWidth();

	Widget->RemoveFromParent();
	Widget = nullptr;
	FEngineLoop::Get().Exit();
	FSlateApplication::Get().Reset();
}
