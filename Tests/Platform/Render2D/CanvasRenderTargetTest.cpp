/*
 * Exercises canvas painting on render targets and checks the result by reading single pixels,
 * whole pixel arrays or a decoded PNG. Painting starts in one of two ways: UpdateResource raises
 * an event that reaches a listener, which records the call and runs the test's paint function, or
 * a Begin/End pair hands out a canvas directly. Both end in the target's stored pixels, so checks
 * come after the update or the End call. Content folder and asset cache are process-wide state,
 * reset together with a garbage collection after each test.
 */
#include "ImageWrapper/IImageWrapperModule.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasRenderTarget2D.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

// Records the update events of canvas render targets and paints what the test asks for.
class UCanvasTestListener : public UObject
{
	DECLARE_KALV_CLASS(UCanvasTestListener, UObject)
public:
	// Canvas is kept to compare addresses, not to draw with later: the tests expect the same
	// canvas object for different targets, with nothing bound to it once an update is over.
	struct FCall
	{
		UCanvas* Canvas;
		int32 Width;
		int32 Height;
	};
	TArray<FCall> Calls;
	// May be empty, in which case an update is only recorded. Most paint functions here capture
	// locals of the test by reference, so they must not run after the test body returns.
	std::function<void(UCanvas*)> Paint;

	void OnUpdate(UCanvas* Canvas, int32 Width, int32 Height)
	{
		// Recorded before painting, because Paint may update another target and re-enter this
		// method. The outer update therefore gets index 0 and the nested one index 1.
		Calls.Add(FCall{Canvas, Width, Height});
		if (Paint)
		{
			Paint(Canvas);
		}
	}
};

IMPLEMENT_KALV_CLASS(UCanvasTestListener) { KFUNC(OnUpdate); }

namespace
{
	std::filesystem::path TempDir(const char* Name)
	{
		// The process id keeps test runs that go on at the same time in separate folders. A folder
		// that already exists is reused, as create_directories accepts it.
		const std::filesystem::path Dir = std::filesystem::temp_directory_path() / (std::string(Name) + "-" + std::to_string(::getpid()));
		std::filesystem::create_directories(Dir);
		return Dir;
	}

	// Returns false if the wrapper can't be made or the bytes don't decode, and then leaves the
	// three outputs untouched.
	bool DecodePng(const std::filesystem::path& File, int32& Width, int32& Height, TArray<FColor>& Pixels)
	{
		std::ifstream In(File, std::ios::binary);
		const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
		TSharedPtr<IImageWrapper> Png = FImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
		TArray<uint8> Raw;
		if (!Png || !Png->SetCompressed(Bytes.data(), static_cast<int64>(Bytes.size())) || !Png->GetRaw(ERGBFormat::BGRA, 8, Raw))
		{
			return false;
		}
		Width = Png->GetWidth();
		Height = Png->GetHeight();
		// Sized before the copy, since memcpy writes straight into the array. BGRA at 8 bits is
		// four bytes per pixel in the memory order of FColor, so a 16x8 picture copies 512 bytes
		// into 128 elements.
		Pixels.SetNum(Width * Height);
		std::memcpy(Pixels.GetData(), Raw.GetData(), static_cast<size_t>(Raw.Num()));
		return true;
	}

	FColor Pixel(UTextureRenderTarget2D* Target, int32 X, int32 Y)
	{
		return UKismetRenderingLibrary::ReadRenderTargetPixel(nullptr, Target, X, Y);
	}

	class CanvasRenderTargetTest : public ::testing::Test
	{
	protected:
		// Runs after the test body has returned, so its local pointers are gone by the time
		// garbage is collected. The override and the cache are cleared so that a later test
		// doesn't look up assets in a temporary folder that has been deleted.
		void TearDown() override
		{
			FPaths::SetContentDirOverride(FString());
			FAssetRegistry::ClearCache();
			CollectGarbage();
		}
	};
}

TEST_F(CanvasRenderTargetTest, UpdateRaisesTheEventWithTheRealSizeOnTheSharedCanvas)
{
	// The sizes are truncated products: 1.5 * 990 gives 1485, 1.5 * 520 gives 780 and 1.5 * 18
	// gives 27. The two heights differ, which lets the checks tell the targets apart by the
	// recorded call.
	TObjectPtr<UCanvasRenderTarget2D> Chart = UCanvasRenderTarget2D::CreateCanvasRenderTarget2D(
	    nullptr, UCanvasRenderTarget2D::StaticClass(), int32(1.5 * 990), int32(1.5 * 520));
	TObjectPtr<UCanvasRenderTarget2D> Header =
	    UCanvasRenderTarget2D::CreateCanvasRenderTarget2D(nullptr, UCanvasRenderTarget2D::StaticClass(), int32(1.5 * 990), int32(1.5 * 18));
	ASSERT_NE(Chart.Get(), nullptr);
	ASSERT_NE(Header.Get(), nullptr);
	TObjectPtr<UCanvasTestListener> Listener = NewObject<UCanvasTestListener>();
	Chart->OnCanvasRenderTargetUpdate.AddDynamic(Listener.Get(), &UCanvasTestListener::OnUpdate);
	Header->OnCanvasRenderTargetUpdate.AddDynamic(Listener.Get(), &UCanvasTestListener::OnUpdate);

	Listener->Paint = [&](UCanvas* Canvas)
	{
		// The tile takes its size from the shared canvas, so it fills the target only if SizeX and
		// SizeY were set for the target being updated. The pixel at 1484, 779 is the last one of
		// the chart and shows that the fill reached the far corner.
		FCanvasTileItem Tile(FVector2D(0, 0), FVector2D(Canvas->SizeX, Canvas->SizeY), FLinearColor::Red);
		Canvas->DrawItem(Tile);
	};
	Chart->UpdateResource();
	Header->UpdateResource();
	ASSERT_EQ(Listener->Calls.Num(), 2);
	EXPECT_EQ(Listener->Calls[0].Width, 1485);
	EXPECT_EQ(Listener->Calls[0].Height, 780);
	EXPECT_EQ(Listener->Calls[1].Width, 1485);
	EXPECT_EQ(Listener->Calls[1].Height, 27);
	// One canvas object for every target, as the painters that keep the pointer expect.
	EXPECT_EQ(Listener->Calls[0].Canvas, UCanvas::GetSharedCanvas());
	EXPECT_EQ(Listener->Calls[1].Canvas, Listener->Calls[0].Canvas);
	EXPECT_EQ(Pixel(Chart, 1484, 779), FColor::Red);
	EXPECT_EQ(UCanvas::GetSharedCanvas()->Canvas, nullptr);

	// Repainting another target from inside an update draws there and comes back; repainting the
	// target being painted is dropped.
	Listener->Calls.Reset();
	// Counts paint calls: 1 is the chart's own update, 2 the header's update nested in it. Without
	// the count the header's paint would start updates again.
	int32 Depth = 0;
	Listener->Paint = [&](UCanvas* Canvas)
	{
		if (++Depth == 1)
		{
			// Dropped without an event, as the chart is the target being painted. That is why two
			// calls are expected below and not three.
			Chart->UpdateResource();
			Header->UpdateResource();
			// Drawn after the nested update through the same canvas pointer, so blue lands on the
			// chart only if the canvas was bound to it again when the header was done.
			FCanvasTileItem Tile(FVector2D(0, 0), FVector2D(10, 10), FLinearColor::Blue);
			Canvas->DrawItem(Tile);
		}
		else
		{
			FCanvasTileItem Tile(FVector2D(0, 0), FVector2D(10, 10), FLinearColor::Green);
			Canvas->DrawItem(Tile);
		}
	};
	Chart->UpdateResource();
	ASSERT_EQ(Listener->Calls.Num(), 2);
	EXPECT_EQ(Listener->Calls[1].Height, 27);
	EXPECT_EQ(Pixel(Header, 5, 5), FColor::Green);
	EXPECT_EQ(Pixel(Chart, 5, 5), FColor::Blue);
	// The update cleared the target first: the old red is gone where nothing was painted.
	EXPECT_EQ(Pixel(Chart, 100, 100), FColor(0, 0, 0, 0));

	// With clearing off and no paint function, the update has nothing to change, so the blue from
	// the previous update must still be there.
	Chart->bShouldClearRenderTargetOnReceiveUpdate = false;
	Listener->Paint = nullptr;
	Chart->UpdateResource();
	EXPECT_EQ(Pixel(Chart, 5, 5), FColor::Blue);
}

TEST_F(CanvasRenderTargetTest, SizesOutsideTheLimitsMakeNoTarget)
{
	struct FCase
	{
		int32 Width;
		int32 Height;
	};
	// Covers zero and negative sides, a single side that is too long, and 16384 by 16384, which
	// comes to 268435456 pixels.
	const FCase Bad[] = {{0, 10}, {10, 0}, {-5, 10}, {100000, 10}, {16384, 16384}};
	for (const FCase& C : Bad)
	{
		EXPECT_EQ(
		    UCanvasRenderTarget2D::CreateCanvasRenderTarget2D(nullptr, UCanvasRenderTarget2D::StaticClass(), C.Width, C.Height), nullptr)
		    << C.Width << "x" << C.Height;
		EXPECT_EQ(UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, C.Width, C.Height), nullptr) << C.Width << "x" << C.Height;
		EXPECT_EQ(UTexture2D::CreateTransient(C.Width, C.Height), nullptr) << C.Width << "x" << C.Height;
	}
	// The size is valid in these two, so the refusal comes from the null class and from the pixel
	// format.
	EXPECT_EQ(UCanvasRenderTarget2D::CreateCanvasRenderTarget2D(nullptr, nullptr, 8, 8), nullptr);
	EXPECT_EQ(UTexture2D::CreateTransient(8, 8, PF_FloatRGBA), nullptr);

	// A target whose size becomes invalid has no pixels and raises no update; a valid resize brings
	// them back.
	TObjectPtr<UCanvasRenderTarget2D> Target =
	    UCanvasRenderTarget2D::CreateCanvasRenderTarget2D(nullptr, UCanvasRenderTarget2D::StaticClass(), 8, 8);
	TObjectPtr<UCanvasTestListener> Listener = NewObject<UCanvasTestListener>();
	Target->OnCanvasRenderTargetUpdate.AddDynamic(Listener.Get(), &UCanvasTestListener::OnUpdate);
	// The listener is bound before the resize, so an event raised for the invalid size would be
	// counted. The single call expected at the end also shows that resizing raises none by itself.
	Target->ResizeTarget(0, 8);
	EXPECT_FALSE(Target->HasPixels());
	Target->UpdateResource();
	EXPECT_EQ(Listener->Calls.Num(), 0);
	Target->ResizeTarget(6, 4);
	Target->UpdateResource();
	ASSERT_EQ(Listener->Calls.Num(), 1);
	EXPECT_EQ(Listener->Calls[0].Width, 6);
	EXPECT_EQ(Listener->Calls[0].Height, 4);
}

TEST_F(CanvasRenderTargetTest, PixelsReadBackStraightAndSurviveAPngRoundTrip)
{
	TObjectPtr<UTextureRenderTarget2D> Target = NewObject<UTextureRenderTarget2D>();
	// The ground is transparent because over an opaque one the translucent tile would blend into
	// it, and neither its colour nor its alpha of 128 could be read back.
	Target->ClearColor = FLinearColor::Transparent;
	Target->InitCustomFormat(16, 8, PF_B8G8R8A8, true);
	UCanvas* Canvas = nullptr;
	FVector2D Size;
	FDrawToRenderTargetContext Context;
	// Fills Canvas, Size and Context. The same Context has to go to the End call, and the pixels
	// are read only after that.
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Target, Canvas, Size, Context);
	EXPECT_EQ(Size, FVector2D(16, 8));
	FCanvasTileItem Half(FVector2D(0, 0), FVector2D(8, 8), FLinearColor(FColor(200, 100, 50, 128)));
	Half.BlendMode = SE_BLEND_Translucent;
	Canvas->DrawItem(Half);
	FCanvasTileItem Solid(FVector2D(8, 0), FVector2D(8, 8), FLinearColor(FColor(37, 128, 224)));
	Canvas->DrawItem(Solid);
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Context);

	TArray<FColor> Pixels;
	ASSERT_TRUE(Target->ReadPixels(Pixels));
	ASSERT_EQ(Pixels.Num(), 16 * 8);
	// Stored premultiplied, read back straight (within rounding).
	const FColor Translucent = Pixels[0];
	// Alpha 128 costs some precision: a byte of 200 is kept as 200 * 128 / 255, about 100, and
	// comes back as 100 * 255 / 128, about 199. Alpha itself is not scaled and must match exactly.
	EXPECT_NEAR(Translucent.R, 200, 2);
	EXPECT_NEAR(Translucent.G, 100, 2);
	EXPECT_NEAR(Translucent.B, 50, 2);
	EXPECT_EQ(Translucent.A, 128);
	// Pixels run row by row, so index 8 is x 8 in the top row, the first pixel of the solid tile.
	// Opaque colours lose nothing to premultiplying, hence the exact comparison.
	EXPECT_EQ(Pixels[8], FColor(37, 128, 224));
	// The same pixels through the engine's resource, as the chart capture reads them.
	TArray<FColor> FromResource;
	ASSERT_NE(Target->GameThread_GetRenderTargetResource(), nullptr);
	Target->GameThread_GetRenderTargetResource()->ReadPixels(FromResource);
	EXPECT_EQ(FromResource, Pixels);

	const std::filesystem::path Dir = TempDir("kalv-canvas-png");
	const std::filesystem::path File = Dir / "target.png";
	ASSERT_TRUE(Target->ExportToPng(FString(File.string())));
	int32 W = 0, H = 0;
	TArray<FColor> Decoded;
	ASSERT_TRUE(DecodePng(File, W, H, Decoded));
	EXPECT_EQ(W, 16);
	EXPECT_EQ(H, 8);
	// Exact even for the translucent half, because PNG is lossless and holds straight alpha, the
	// same form that ReadPixels returned.
	EXPECT_EQ(Decoded, Pixels);
	// A folder that does not exist is an error, not a crash.
	EXPECT_FALSE(Target->ExportToPng(FString((Dir / "missing" / "x.png").string())));
	std::filesystem::remove_all(Dir);
}

TEST_F(CanvasRenderTargetTest, BeginDrawKeepsPixelsAndClearSetsThem)
{
	TObjectPtr<UTextureRenderTarget2D> Target = UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, 8, 8, RTF_RGBA8, FLinearColor::Blue);
	ASSERT_NE(Target.Get(), nullptr);
	EXPECT_EQ(Pixel(Target, 3, 3), FColor::Blue);
	// Wraps one complete draw, so each use opens the target again. That makes it possible to see
	// whether opening clears what the previous draw left.
	const auto Paint = [&](const std::function<void(UCanvas*)>& Body)
	{
		UCanvas* Canvas = nullptr;
		FVector2D Size;
		FDrawToRenderTargetContext Context;
		UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Target, Canvas, Size, Context);
		Body(Canvas);
		UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Context);
	};
	Paint([](UCanvas* Canvas) { Canvas->K2_DrawLine(FVector2D(0, 0), FVector2D(7, 0), 1.0f, FLinearColor::Red); });
	// A second draw paints over the first without clearing it.
	Paint([](UCanvas* Canvas) { Canvas->K2_DrawLine(FVector2D(0, 7), FVector2D(7, 7), 1.0f, FLinearColor::Green); });
	EXPECT_EQ(Pixel(Target, 3, 0), FColor::Red);
	EXPECT_EQ(Pixel(Target, 3, 7), FColor::Green);
	EXPECT_EQ(Pixel(Target, 3, 3), FColor::Blue);
	// Cleared inside an open draw, then painted over.
	Paint(
	    [&](UCanvas* Canvas)
	    {
		    // The canvas stays usable after the clear. The green line at row 7 must turn red,
		    // while the white tile drawn afterwards must stay on top.
		    UKismetRenderingLibrary::ClearRenderTarget2D(nullptr, Target, FLinearColor::Red);
		    FCanvasTileItem Tile(FVector2D(0, 0), FVector2D(2, 2), FLinearColor::White);
		    Canvas->DrawItem(Tile);
	    });
	EXPECT_EQ(Pixel(Target, 1, 1), FColor::White);
	EXPECT_EQ(Pixel(Target, 3, 7), FColor::Red);
}

TEST_F(CanvasRenderTargetTest, TargetsDrawIntoOtherTargetsAsTextures)
{
	// The chart's picture copied into the shown target, then the edited drawing over it.
	TObjectPtr<UTextureRenderTarget2D> Picture =
	    UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, 9, 5, RTF_RGBA8, FLinearColor::Transparent);
	TObjectPtr<UTextureRenderTarget2D> Shown = UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, 9, 5, RTF_RGBA8, FLinearColor::Blue);
	const auto Paint = [](UTextureRenderTarget2D* Target, const std::function<void(UCanvas*)>& Body)
	{
		UCanvas* Canvas = nullptr;
		FVector2D Size;
		FDrawToRenderTargetContext Context;
		UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Target, Canvas, Size, Context);
		Body(Canvas);
		UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Context);
	};
	Paint(Picture,
	    [](UCanvas* Canvas)
	    {
		    // Paints columns 0 to 3 over all five rows and leaves columns 4 to 8 transparent. The
		    // checks at 3, 4 and 5, 2 lie on either side of that edge.
		    FCanvasTileItem Left(FVector2D(0, 0), FVector2D(4, 5), FLinearColor(FColor(12, 34, 56)));
		    Canvas->DrawItem(Left);
	    });
	Paint(Shown,
	    [&](UCanvas* Canvas)
	    {
		    Canvas->K2_DrawTexture(Picture, FVector2D(0, 0), FVector2D(9, 5), FVector2D(0, 0), FVector2D(1, 1), FLinearColor::White,
		        BLEND_Translucent, 0.0f, FVector2D(0.5, 0.5));
		    Canvas->K2_DrawLine(FVector2D(8, 0), FVector2D(8, 4), 1.0f, FLinearColor::Red);
		    // A target drawn into itself reads what it had before the draw.
		    Canvas->K2_DrawTexture(Shown, FVector2D(0, 0), FVector2D(9, 5), FVector2D(0, 0));
	    });
	EXPECT_EQ(Pixel(Shown, 0, 0), FColor(12, 34, 56));
	EXPECT_EQ(Pixel(Shown, 3, 4), FColor(12, 34, 56));
	EXPECT_EQ(Pixel(Shown, 5, 2), FColor::Blue); // the picture is transparent there
	EXPECT_EQ(Pixel(Shown, 8, 2), FColor::Red);
}

TEST_F(CanvasRenderTargetTest, TextureAssetsLoadFromPngsBesideThem)
{
	const std::filesystem::path Dir = TempDir("kalv-canvas-assets");
	std::filesystem::create_directories(Dir / "Geometry");
	// A 3x2 PNG: a red row over a green row (the last column transparent).
	const FColor Source[6] = {FColor::Red, FColor::Red, FColor(0, 0, 0, 0), FColor::Green, FColor::Green, FColor(0, 0, 0, 0)};
	TSharedPtr<IImageWrapper> Png = FImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
	ASSERT_TRUE(Png->SetRaw(Source, sizeof(Source), 3, 2, ERGBFormat::BGRA, 8));
	const TArray64<uint8> Bytes = Png->GetCompressed();
	// The stream is a temporary, so the file is flushed and closed at the end of this statement,
	// before anything loads it. The same holds for the small files below.
	std::ofstream(Dir / "Geometry" / "Logo.png", std::ios::binary).write(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
	std::ofstream(Dir / "Geometry" / "Logo.texture.json") << R"({ "File": "Logo.png" })";
	// The bad assets differ in kind: bytes that are no image, a path that climbs out of the
	// asset's folder, a picture that isn't there, and a description that is not JSON. Absent,
	// loaded further down, has no file at all.
	std::ofstream(Dir / "Geometry" / "Broken.png") << "not a png";
	std::ofstream(Dir / "Geometry" / "Broken.texture.json") << R"({ "File": "Broken.png" })";
	std::ofstream(Dir / "Geometry" / "Escape.texture.json") << R"({ "File": "../Logo.png" })";
	std::ofstream(Dir / "Geometry" / "Missing.texture.json") << R"({ "File": "Nowhere.png" })";
	std::ofstream(Dir / "Geometry" / "Garbage.texture.json") << "Logo.png";
	FPaths::SetContentDirOverride(FString(Dir.string()));
	// Cleared after the override is set, so the lookups below can't be answered from entries
	// cached for the previous content folder.
	FAssetRegistry::ClearCache();

	// /Game stands for the content folder, so this finds Logo.texture.json in Geometry, whose File
	// entry names the PNG beside it. The quoted form of the path is accepted here; the bad paths
	// below are given without quotes.
	TObjectPtr<UTexture2D> Logo = LoadObject<UTexture2D>(nullptr, TEXT("'/Game/Geometry/Logo.Logo'"));
	ASSERT_NE(Logo.Get(), nullptr);
	EXPECT_EQ(Logo->GetSizeX(), 3);
	EXPECT_EQ(Logo->GetSizeY(), 2);
	// Its mip holds the decoded BGRA bytes, as code that reads textures expects.
	const uint8* Mip = static_cast<const uint8*>(Logo->GetPlatformData()->Mips[0].BulkData.LockReadOnly());
	EXPECT_EQ(Mip[3 * 4 + 1], 255); // green of the second row's first pixel
	Logo->GetPlatformData()->Mips[0].BulkData.Unlock();

	TObjectPtr<UTextureRenderTarget2D> Target = UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, 6, 4, RTF_RGBA8, FLinearColor::Blue);
	UCanvas* Canvas = nullptr;
	FVector2D Size;
	FDrawToRenderTargetContext Context;
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Target, Canvas, Size, Context);
	Canvas->K2_DrawTexture(Logo, FVector2D(0, 0), FVector2D(3, 2), FVector2D(0, 0));
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Context);
	EXPECT_EQ(Pixel(Target, 0, 0), FColor::Red);
	EXPECT_EQ(Pixel(Target, 1, 1), FColor::Green);
	EXPECT_EQ(Pixel(Target, 2, 0), FColor::Blue); // transparent texel: the background shows

	for (const TCHAR* Bad : {TEXT("/Game/Geometry/Broken.Broken"), TEXT("/Game/Geometry/Escape.Escape"),
	         TEXT("/Game/Geometry/Missing.Missing"), TEXT("/Game/Geometry/Garbage.Garbage"), TEXT("/Game/Geometry/Absent.Absent")})
	{
		EXPECT_EQ(LoadObject<UTexture2D>(nullptr, Bad), nullptr) << FString(Bad).ToUtf8();
	}
	// Bytes straight from a download: decoded when they are an image, refused when not.
	TArray<uint8> Downloaded(Bytes.GetData(), Bytes.Num());
	TObjectPtr<UTexture2D> Decoded = KalvCreateTextureFromImageBytes(Downloaded);
	ASSERT_NE(Decoded.Get(), nullptr);
	EXPECT_EQ(Decoded->GetSizeX(), 3);
	// Keeps the first 20 bytes: 8 of PNG signature, 8 of chunk length and type, and the 4 of the
	// width. It still begins like a PNG but ends before the height and any pixel data. The whole
	// image had to be decoded before this cut.
	Downloaded.SetNum(20);
	EXPECT_EQ(KalvCreateTextureFromImageBytes(Downloaded), nullptr);
	EXPECT_EQ(KalvCreateTextureFromImageBytes(TArray<uint8>()), nullptr);
	std::filesystem::remove_all(Dir);
}

TEST_F(CanvasRenderTargetTest, CandleChartExportsWithTheRisingColour)
{
	// Theme colours of the chart, as packed ARGB words are turned into canvas colours.
	const FColor Rising(0x26, 0x9d, 0x73);
	const FColor Falling(0xcd, 0x3c, 0x3c);
	const FColor Frame(0xeb, 0xeb, 0xeb);
	const FColor Paper(255, 255, 255);
	struct FBar
	{
		double Open, High, Low, Close;
	};
	const FBar Bars[] = {{10, 12, 9, 11.5}, {11.5, 12, 10, 10.5}, {10.5, 13, 10.2, 12.8}, {12.8, 13.5, 11, 11.2}, {11.2, 12.5, 11, 12.4}};
	const double Top = 14, Bottom = 8, Height = 120, BarWidth = 12;
	// Maps a price to a row, with higher prices nearer the top. Six price units span 120 pixels,
	// so one unit is 20: 14 gives 0, 12 gives 40 and 8 gives 120.
	const auto Y = [&](double Price) { return (Top - Price) / (Top - Bottom) * Height; };

	TObjectPtr<UCanvasRenderTarget2D> Target =
	    UCanvasRenderTarget2D::CreateCanvasRenderTarget2D(nullptr, UCanvasRenderTarget2D::StaticClass(), 200, 120);
	TObjectPtr<UCanvasTestListener> Listener = NewObject<UCanvasTestListener>();
	Target->OnCanvasRenderTargetUpdate.AddDynamic(Listener.Get(), &UCanvasTestListener::OnUpdate);
	Listener->Paint = [&](UCanvas* Canvas)
	{
		// Opaque paper over the whole target, which the update has cleared. The exported pixels
		// between the candles can then equal Paper, alpha included.
		FCanvasTileItem Background(FVector2D(0, 0), FVector2D(Canvas->SizeX, Canvas->SizeY), FLinearColor(Paper));
		Canvas->DrawItem(Background);
		// Draws lines for prices 9 to 13, at rows 100, 80, 60, 40 and 20. They stop at x 170 to
		// leave room for the label at 172.
		for (double Price = 9; Price < Top; Price += 1)
		{
			FCanvasLineItem Grid(FVector2D(0, Y(Price)), FVector2D(170, Y(Price)));
			Grid.SetColor(FLinearColor(Frame));
			Canvas->DrawItem(Grid);
		}
		// Bodies as one triangle list, wicks as single lines.
		TArray<FCanvasUVTri> Bodies;
		for (int32 I = 0; I < 5; ++I)
		{
			const FBar& Bar = Bars[I];
			const double X = 20 + I * 30;
			// A bar that closes where it opened counts as rising.
			const FLinearColor Color(Bar.Close >= Bar.Open ? Rising : Falling);
			FCanvasLineItem Wick(FVector2D(X, Y(Bar.High)), FVector2D(X, Y(Bar.Low)));
			Wick.SetColor(Color);
			Canvas->DrawItem(Wick);
			const double X0 = X - BarWidth / 2, X1 = X + BarWidth / 2, Y0 = Y(Bar.Open), Y1 = Y(Bar.Close);
			// Two triangles share the diagonal from the open at the left to the close at the
			// right. Y1 is above Y0 for a rising bar and below it for a falling one, so the
			// winding flips and both directions must be drawn. A is filled in completely before B
			// is added, since adding may move the array and leave the reference dangling.
			FCanvasUVTri& A = Bodies.AddDefaulted_GetRef();
			A.V0_Pos = FVector2D(X0, Y0);
			A.V1_Pos = FVector2D(X1, Y0);
			A.V2_Pos = FVector2D(X1, Y1);
			A.V0_Color = A.V1_Color = A.V2_Color = Color;
			FCanvasUVTri& B = Bodies.AddDefaulted_GetRef();
			B.V0_Pos = FVector2D(X0, Y0);
			B.V1_Pos = FVector2D(X0, Y1);
			B.V2_Pos = FVector2D(X1, Y1);
			B.V0_Color = B.V1_Color = B.V2_Color = Color;
		}
		// Drawn after the wicks, so the bodies cover their middle parts. A white texture leaves
		// the vertex colours as they are.
		FCanvasTriangleItem BodyItem(Bodies, GWhiteTexture);
		Canvas->DrawItem(BodyItem);
		UFont* Font = UFont::GetLargeFont();
		// Set before the text is measured, to agree with the size 8 given to the label's font
		// info.
		Font->LegacyFontSize = 8;
		// Moved up by half the text height, so the label is centred on row 40, the grid line of
		// price 12.
		FCanvasTextItem Label(FVector2D(172, Y(12) - Canvas->K2_TextSize(Font, TEXT("12,00")).Y / 2), FText::FromString(TEXT("12,00")),
		    FSlateFontInfo(Font, 8, FName(TEXT("Bold"))), FLinearColor::Black);
		Canvas->DrawItem(Label);
	};
	Target->UpdateResource();

	const std::filesystem::path Dir = TempDir("kalv-canvas-chart");
	const std::filesystem::path File = Dir / "candles.png";
	ASSERT_TRUE(Target->ExportToPng(FString(File.string())));
	int32 W = 0, H = 0;
	TArray<FColor> Png;
	ASSERT_TRUE(DecodePng(File, W, H, Png));
	ASSERT_EQ(W, 200);
	ASSERT_EQ(H, 120);
	const auto At = [&](double X, double PY) { return Png[static_cast<int32>(PY) * W + static_cast<int32>(X)]; };
	// Inside the third (rising) body, off its wick; inside the second (falling) body; beside a candle.
	EXPECT_EQ(At(20 + 2 * 30 - 3, (Y(10.5) + Y(12.8)) / 2), Rising);
	EXPECT_EQ(At(20 + 1 * 30 + 3, (Y(11.5) + Y(10.5)) / 2), Falling);
	// Column 90 lies between the body that ends at 86 and the next one, which starts at 104. Row
	// 53 avoids the grid lines at 40 and 60.
	EXPECT_EQ(At(20 + 2 * 30 + 10, Y(11.5) + 3), Paper);
	// The wick above the rising body.
	EXPECT_EQ(At(20 + 2 * 30, Y(12.9)), Rising);
	std::filesystem::remove_all(Dir);
}
