#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/EngineLoop.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Render2D/Painter.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <gtest/gtest.h>

// The widget layer inside the engine loop: widgets tick and paint in its frames, input reaches them
// first (the game sees only what they leave), and a screenshot request gets the painted frame.
TEST(EngineLoopWidgetsTest, LoopTicksPaintsRoutesInputAndDeliversScreenshots)
{
	FEngineLoop& Loop = FEngineLoop::Get();
	FEngineLoopSettings Settings;
	auto Backend = MakeShared<FInjectedHeadlessBackend>();
	Settings.Backend = Backend;
	FString Error;
	ASSERT_TRUE(Loop.Init(Settings, Error)) << Error.ToUtf8();
	GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
	ASSERT_NE(GEngine, nullptr);
	ASSERT_NE(GEngine->GameViewport, nullptr);

	UClass* Class = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Test/UMG/TestWindow.TestWindow_C"));
	ASSERT_NE(Class, nullptr);
	TObjectPtr<UUserWidget> Widget = CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), Class);
	Widget->AddToViewport(3);
	Loop.Tick(1.f / 60.f);
	EXPECT_EQ(Backend->GetPresentedFrames(), 1);
	const FIntPoint Size = FSlateApplication::Get().GetViewportSize();
	EXPECT_EQ(Size, GEngine->GameViewport->Viewport->GetSizeXY());
	EXPECT_EQ(FKalvWidgetLayer::GetFrameSurface().GetWidth(), Size.X);
	EXPECT_EQ(FKalvWidgetLayer::GetFrameSurface().GetPixel(Size.X / 2, Size.Y - 30), FColor(0x20, 0x60, 0xC0));

	// A press on the viewport's margin reaches no widget: it is left to the game.
	FPlatformInputEvent Press;
	Press.Type = EPlatformEventType::MouseButtonDown;
	Press.Key = EKeys::LeftMouseButton;
	Press.Position = FVector2D(5, 5);
	EXPECT_FALSE(FKalvWidgetLayer::RouteInput(Press));
	Press.Type = EPlatformEventType::MouseButtonUp;
	FKalvWidgetLayer::RouteInput(Press);

	int32 Shots = 0;
	FColor Centre;
	FDelegateHandle H = UGameViewportClient::OnScreenshotCaptured().AddLambda(
	    [&](int32 W, int32 Hh, const TArray<FColor>& Pixels)
	    {
		    ++Shots;
		    Centre = Pixels[(Hh - 30) * W + W / 2];
	    });
	FScreenshotRequest::RequestScreenshot(false, false);
	FUIDriver::AdvanceTime(2.f / 60.f);
	UGameViewportClient::OnScreenshotCaptured().Remove(H);
	EXPECT_EQ(Shots, 1);
	EXPECT_EQ(Centre, FColor(0x20, 0x60, 0xC0));
	EXPECT_NE(FUIDriver::Find(TEXT("TestWindow/TextVentana")), nullptr);

	Widget->RemoveFromParent();
	Widget = nullptr;
	Loop.Exit();
	FSlateApplication::Get().Reset();
}
