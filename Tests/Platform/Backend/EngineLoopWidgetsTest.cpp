/*
 * Runs the widget layer inside the engine loop on a headless backend and reads pixels back to
 * compare what is painted with what is shown. Both tests start the loop, load the same widget
 * class, add it to the viewport and tick once, after which the frame surface holds the colours to
 * check. The loop, GEngine, the Slate application and the default settings outlive a single test.
 * So each test ends by taking its widget down, leaving the loop and resetting the application, in
 * that order.
 */
#include "Backend/DisplayGamma.h"
#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/EngineLoop.h"
#include "Engine/Loop/GameViewportClient.h"
#include "ImageWrapper/IImageWrapperModule.h"
#include "Render2D/Painter.h"
#include "UMG/Controls.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <vector>

// The widget layer inside the engine loop: widgets tick and paint in its frames, input reaches them
// first (the game sees only what they leave), and a screenshot request gets the painted frame.
TEST(EngineLoopWidgetsTest, LoopTicksPaintsRoutesInputAndDeliversScreenshots)
{
	FEngineLoop& Loop = FEngineLoop::Get();
	FEngineLoopSettings Settings;
	// Kept in a variable of its own so that the presented frames can be counted after the settings
	// have taken it.
	auto Backend = MakeShared<FInjectedHeadlessBackend>();
	Settings.Backend = Backend;
	FString Error;
	ASSERT_TRUE(Loop.Init(Settings, Error)) << Error.ToUtf8();
	// Without the DPI curve the widget is not scaled to the viewport, which the fixed pixel
	// offsets below depend on.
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
	// Half way across and 30 pixels above the bottom lies plain border colour. The screenshot is
	// sampled at the same point further down.
	EXPECT_EQ(FKalvWidgetLayer::GetFrameSurface().GetPixel(Size.X / 2, Size.Y - 30), FColor(0x20, 0x60, 0xC0));

	// A press on the viewport's margin reaches no widget: it is left to the game.
	FPlatformInputEvent Press;
	Press.Type = EPlatformEventType::MouseButtonDown;
	Press.Key = EKeys::LeftMouseButton;
	Press.Position = FVector2D(5, 5);
	EXPECT_FALSE(FKalvWidgetLayer::RouteInput(Press));
	// The release is sent as well, so that the press does not stay open for the steps that follow.
	Press.Type = EPlatformEventType::MouseButtonUp;
	FKalvWidgetLayer::RouteInput(Press);

	int32 Shots = 0;
	FColor Centre;
	// The lambda writes to locals through references, so its handle is kept and removed before
	// they go out of scope.
	FDelegateHandle H = UGameViewportClient::OnScreenshotCaptured().AddLambda(
	    [&](int32 W, int32 Hh, const TArray<FColor>& Pixels)
	    {
		    ++Shots;
		    // Pixels come row after row, W to a row, which makes this the same point as the one
		    // read from the frame surface.
		    Centre = Pixels[(Hh - 30) * W + W / 2];
	    });
	FScreenshotRequest::RequestScreenshot(false, false);
	FUIDriver::AdvanceTime(2.f / 60.f);
	UGameViewportClient::OnScreenshotCaptured().Remove(H);
	// Two sixtieths of a second pass after the request, yet it must be answered just once.
	EXPECT_EQ(Shots, 1);
	EXPECT_EQ(Centre, FColor(0x20, 0x60, 0xC0));
	EXPECT_NE(FUIDriver::Find(TEXT("TestWindow/TextVentana")), nullptr);

	Widget->RemoveFromParent();
	Widget = nullptr;
	Loop.Exit();
	FSlateApplication::Get().Reset();
}

// The display gamma goes into the picture shown, never into the one painted: a screenshot keeps the
// painted frame unless it asks for the shown one, and at 2.2 the two are the same file.
TEST(EngineLoopWidgetsTest, DisplayGammaChangesOnlyTheShownPicture)
{
	FEngineLoop& Loop = FEngineLoop::Get();
	FEngineLoopSettings Settings;
	Settings.Backend = MakeShared<FInjectedHeadlessBackend>();
	FString Error;
	ASSERT_TRUE(Loop.Init(Settings, Error)) << Error.ToUtf8();
	GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
	TObjectPtr<UUserWidget> Widget = CreateWidget<UUserWidget>(
	    static_cast<UObject*>(nullptr), LoadClass<UUserWidget>(nullptr, TEXT("/Game/Test/UMG/TestWindow.TestWindow_C")));
	ASSERT_NE(Widget, nullptr);
	// A middle grey is used because gamma leaves 0 and 255 where they are and would not show on
	// them.
	Cast<UBorder>(Widget->GetWidgetFromName(TEXT("BorderVentana")))->SetBrushColor(FLinearColor(FColor(128, 128, 128)));
	Widget->AddToViewport(0);
	Loop.Tick(1.f / 60.f);
	const FIntPoint Size = FSlateApplication::Get().GetViewportSize();
	const FIntPoint Gris(Size.X - 40, Size.Y - 40);
	ASSERT_EQ(FKalvWidgetLayer::GetFrameSurface().GetPixel(Gris.X, Gris.Y), FColor(128, 128, 128));

	const FString Dir(testing::TempDir().c_str());
	const auto Lee = [](const FString& Path)
	{
		std::ifstream In(Path.ToUtf8(), std::ios::binary);
		return std::vector<uint8>((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
	};
	// Decodes the file and returns its pixel at Gris. It reports trouble with ADD_FAILURE because
	// ASSERT cannot be used in a function that returns a value.
	const auto PixelDe = [&](const FString& Path)
	{
		const std::vector<uint8> Bytes = Lee(Path);
		IImageWrapperModule& Module = FImageWrapperModule::Get();
		TSharedPtr<IImageWrapper> Png = Module.CreateImageWrapper(EImageFormat::PNG);
		TArray<uint8> Raw;
		if (!Png || !Png->SetCompressed(Bytes.data(), int64(Bytes.size())) || !Png->GetRaw(ERGBFormat::BGRA, 8, Raw))
		{
			ADD_FAILURE() << "no PNG at " << Path.ToUtf8();
			return FColor();
		}
		// Four bytes to a pixel: in a picture 400 wide, the point (360, 250) starts at byte (250 *
		// 400 + 360) * 4 = 401440. The bytes are in BGRA order, so red is the third.
		const uint8* P = &Raw[(static_cast<size_t>(Gris.Y) * Png->GetWidth() + Gris.X) * 4];
		return FColor(P[2], P[1], P[0], P[3]);
	};
	const FString Pintada = Dir + TEXT("/gamma-pintada.png");
	const FString Neutra = Dir + TEXT("/gamma-2.2.png");
	ASSERT_TRUE(FUIDriver::Screenshot(Pintada));
	// DisplayGamma has not been set yet, so this also relies on the engine starting at 2.2.
	ASSERT_TRUE(FUIDriver::Screenshot(Neutra, FUIDriver::EPicture::Shown));
	EXPECT_EQ(Lee(Pintada), Lee(Neutra)) << "2.2 shows the frame byte for byte";

	struct FCaso
	{
		float Gamma;
		// Whether the grey must come out brighter than 128: darker at gamma 1.0, brighter at 3.0.
		bool bMasClaro;
	};
	for (const FCaso C : {FCaso{1.0f, false}, FCaso{3.0f, true}})
	{
		SCOPED_TRACE(C.Gamma);
		GEngine->DisplayGamma = C.Gamma;
		const FString Mostrada = Dir + FString::Printf(TEXT("/gamma-%.1f.png"), C.Gamma);
		ASSERT_TRUE(FUIDriver::Screenshot(Mostrada, FUIDriver::EPicture::Shown));
		const FColor Visto = PixelDe(Mostrada);
		uint8 Tabla[256];
		KalvDisplayGamma::BuildTable(C.Gamma, Tabla);
		// This ties the picture to the table, while the next check tests the direction without
		// relying on the table.
		EXPECT_EQ(Visto, FColor(Tabla[128], Tabla[128], Tabla[128], 255));
		EXPECT_EQ(Visto.R > 128, C.bMasClaro) << int(Visto.R);
		// Needed beside the check above, which an unchanged 128 would also pass at gamma 1.0.
		EXPECT_NE(Visto.R, 128);
		// What is painted, and a plain screenshot, stay as they were.
		ASSERT_TRUE(FUIDriver::Screenshot(Pintada));
		EXPECT_EQ(PixelDe(Pintada), FColor(128, 128, 128, 255));
		EXPECT_EQ(FKalvWidgetLayer::GetFrameSurface().GetPixel(Gris.X, Gris.Y), FColor(128, 128, 128));
	}
	// The table's ends stay where they are, and its middle only moves one way.
	uint8 Tabla[256];
	KalvDisplayGamma::BuildTable(1.0f, Tabla);
	EXPECT_EQ(Tabla[0], 0);
	EXPECT_EQ(Tabla[255], 255);
	// NaN fails every ordered comparison, so a plain test for zero or less would let it through.
	for (const float Malo : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
	{
		KalvDisplayGamma::BuildTable(Malo, Tabla);
		EXPECT_EQ(Tabla[100], 100) << "a gamma that is no positive number changes nothing";
	}
	// Puts back the neutral value before the loop is left.
	GEngine->DisplayGamma = 2.2f;
	Widget->RemoveFromParent();
	Widget = nullptr;
	Loop.Exit();
	FSlateApplication::Get().Reset();
}
