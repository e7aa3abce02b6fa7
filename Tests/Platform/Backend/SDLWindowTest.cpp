#include "Backend/DisplayGamma.h"
#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "Engine/Loop/Engine.h"
#include "Render2D/Painter.h"
#include "UMG/SlateApplication.h"
#include "UMG/TextWidgets.h"
#include "UMG/UMGSettings.h"
#include "XvfbTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

// A real window under a virtual X display: the test runs itself again under xvfb-run, bounded by
// a time-out, and the inner run shows a widget in an SDL window and reads the window's pixels back.
// The window draws through OpenGL where it can, else on its own surface; both are run.
namespace
{
	const char* InnerFlag = "KALV_SDL_WINDOW_TEST_INNER";

	FString ScreenshotPath(const TCHAR* Name) { return FPaths::Combine(FString(testing::TempDir()), Name); }

	void ShowsAWidget(const FString& Screenshot);
}

TEST(SDLWindowTest, ShowsAWidgetInARealWindowAndItsScreenshot)
{
	const FString Shot = ScreenshotPath(TEXT("sdl-window.png"));
	if (!std::getenv(InnerFlag))
	{
		XvfbTest::RunInner(InnerFlag, 60, Shot);
		return;
	}
	ShowsAWidget(Shot);
}

TEST(SDLWindowTest, OnTheWindowsOwnSurfaceWithoutOpenGL)
{
	const FString Shot = ScreenshotPath(TEXT("sdl-window-surface.png"));
	if (!std::getenv(InnerFlag))
	{
		// A GL version below what the window asks for leaves it its surface (Mesa reads this).
		setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 1);
		XvfbTest::RunInner(InnerFlag, 60, Shot);
		unsetenv("MESA_GL_VERSION_OVERRIDE");
		return;
	}
	ShowsAWidget(Shot);
}

namespace
{
	void ShowsAWidget(const FString& Screenshot)
	{
		FSDLBackend Backend(400, 300, TEXT("Prueba"));
		FString Error;
		ASSERT_TRUE(Backend.Startup(Error)) << Error.ToUtf8();
		if (std::getenv("MESA_GL_VERSION_OVERRIDE") && Backend.IsUsingOpenGL())
		{
			Backend.Shutdown();
			// Another GL driver: the surface cannot be had here, and the screenshot still shows the run ended.
			FPainterSurface Empty;
			Empty.Allocate(1, 1);
			Empty.SavePng(Screenshot);
			GTEST_SKIP() << "the GL driver ignores the version override";
		}
		GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
		FSlateApplication::Get().SetViewportSize(Backend.GetMainWindow()->GetSize());
		UClass* Class = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Test/UMG/TestWindow.TestWindow_C"));
		ASSERT_NE(Class, nullptr);
		TObjectPtr<UUserWidget> Widget = CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), Class);
		ASSERT_NE(Widget, nullptr);
		Widget->AddToViewport(0);
		TArray<FPlatformInputEvent> Events;
		for (int32 I = 0; I < 10; ++I)
		{
			Backend.PumpEvents(Events);
			FSlateApplication::Get().Tick(1.f / 60.f);
			FKalvWidgetLayer::PaintNow();
			Backend.Present();
			usleep(10000);
		}
		// The first frame is shown whole; the nine that painted nothing show nothing.
		EXPECT_EQ(Backend.GetPresentedFrames(), 1);

		// A new text is shown by sending the rectangles painted again, and the window then holds the frame.
		UTextBlock* Text = Cast<UTextBlock>(Widget->GetWidgetFromName(TEXT("TextVentana")));
		ASSERT_NE(Text, nullptr);
		Text->SetText(FText::FromString(TEXT("Otro texto")));
		Backend.PumpEvents(Events);
		FSlateApplication::Get().Tick(1.f / 60.f);
		FKalvWidgetLayer::PaintNow();
		Backend.Present();
		EXPECT_EQ(Backend.GetPresentedFrames(), 2);
		const TArray<FPainterRect> Painted = FSlateApplication::Get().GetLastPaintedRegion();
		ASSERT_FALSE(Painted.IsEmpty());
		EXPECT_EQ(Backend.GetLastPresentedRegion().Num(), Painted.Num());
		for (int32 I = 0; I < FMath::Min(Painted.Num(), Backend.GetLastPresentedRegion().Num()); ++I)
		{
			EXPECT_TRUE(Backend.GetLastPresentedRegion()[I] == Painted[I]);
		}
		TArray<FColor> Frame;
		FKalvWidgetLayer::GetFrameSurface().ReadPixels(Frame);

		TArray<FColor> Pixels;
		int32 W = 0, H = 0;
		ASSERT_TRUE(Backend.ReadWindowPixels(Pixels, W, H));
		ASSERT_EQ(Pixels.Num(), Frame.Num());
		int32 Different = 0;
		for (int32 I = 0; I < Pixels.Num(); ++I)
		{
			Different += FColor(Pixels[I].R, Pixels[I].G, Pixels[I].B) != FColor(Frame[I].R, Frame[I].G, Frame[I].B) ? 1 : 0;
		}
		EXPECT_EQ(Different, 0);
		ASSERT_EQ(W, 400);
		ASSERT_EQ(H, 300);
		// Inside the border, away from its text: the border's colour; the margin around it is black.
		const FColor Inside = Pixels[250 * W + 380 - 20];
		EXPECT_EQ(FColor(Inside.R, Inside.G, Inside.B), FColor(0x20, 0x60, 0xC0));
		EXPECT_EQ(FColor(Pixels[5 * W + 5].R, Pixels[5 * W + 5].G, Pixels[5 * W + 5].B), FColor(0, 0, 0));
		// Another display gamma: every pixel shown goes through its table, the frame painted stays as it is.
		// The engine object holds the gamma; this window runs without the loop, so it gets one of its own.
		TObjectPtr<UEngine> Motor = NewObject<UEngine>();
		GEngine = Motor.Get();
		for (const float Gamma : {1.0f, 3.0f, 2.2f})
		{
			SCOPED_TRACE(
			    testing::Message() << "gamma " << Gamma << (Backend.IsUsingOpenGL() ? " through OpenGL" : " on the window's surface"));
			GEngine->DisplayGamma = Gamma;
			Backend.PumpEvents(Events);
			FSlateApplication::Get().Tick(1.f / 60.f);
			FKalvWidgetLayer::PaintNow();
			Backend.Present();
			uint8 Tabla[256];
			KalvDisplayGamma::BuildTable(Gamma, Tabla);
			TArray<FColor> Vistos;
			ASSERT_TRUE(Backend.ReadWindowPixels(Vistos, W, H));
			const FColor Borde = Vistos[250 * W + 380 - 20];
			EXPECT_EQ(FColor(Borde.R, Borde.G, Borde.B), FColor(Tabla[0x20], Tabla[0x60], Tabla[0xC0]));
			EXPECT_EQ(FKalvWidgetLayer::GetFrameSurface().GetPixel(380 - 20, 250), FColor(0x20, 0x60, 0xC0));
		}
		GEngine = nullptr;
		for (FColor& P : Pixels)
		{
			P.A = 255;
		}
		FPainterSurface Shot;
		ASSERT_TRUE(Shot.WritePixels(reinterpret_cast<const uint8*>(Pixels.GetData()), int64(Pixels.Num()) * 4, W, H, false));
		EXPECT_TRUE(Shot.SavePng(Screenshot));
		Widget->RemoveFromParent();
		Backend.Shutdown();
	}
}
