/*
 * Paints shapes, text and textures into small render targets through UCanvas and reads the pixels
 * back. MakeTarget supplies a target with a known clear colour, Draw runs a painting callback
 * between the begin and end calls, and the result is inspected after the end, by single pixels, by
 * counting or by the bounding box of the ink. Two tests paint one scene by two routes, batched
 * against single lines and paired against loose triangles, and compare the targets pixel by pixel.
 * Others feed in extreme numbers or missing targets and check that the canvas stays usable.
 */
#include "Render2D/Canvas.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

namespace
{
	// Three different channel values reveal swapped channels, and its red of 10 lies below the
	// threshold in InkBox.
	const FColor Background(10, 20, 30, 255);

	TObjectPtr<UTextureRenderTarget2D> MakeTarget(int32 W, int32 H, FColor Clear = Background)
	{
		TObjectPtr<UTextureRenderTarget2D> Target = NewObject<UTextureRenderTarget2D>();
		Target->ClearColor = FLinearColor(Clear);
		Target->InitCustomFormat(W, H, PF_B8G8R8A8, true);
		return Target;
	}

	// Paint runs before this function returns, so callbacks may capture the caller's locals by
	// reference, and values they set can be used right after the call.
	void Draw(UTextureRenderTarget2D* Target, const std::function<void(UCanvas*)>& Paint)
	{
		UCanvas* Canvas = nullptr;
		FVector2D Size;
		FDrawToRenderTargetContext Context;
		UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Target, Canvas, Size, Context);
		Paint(Canvas);
		UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Context);
	}

	FColor Pixel(UTextureRenderTarget2D* Target, int32 X, int32 Y)
	{
		return UKismetRenderingLibrary::ReadRenderTargetPixel(nullptr, Target, X, Y);
	}

	// The channel differences are computed as int, so 10 - 20 gives -10 and does not wrap around
	// as an unsigned byte would.
	bool Near(FColor A, FColor B, int32 Tolerance = 1)
	{
		return std::abs(A.R - B.R) <= Tolerance && std::abs(A.G - B.G) <= Tolerance && std::abs(A.B - B.B) <= Tolerance &&
		       std::abs(A.A - B.A) <= Tolerance;
	}

	// The box of pixels brighter than the background in the red channel; false when there are none.
	bool InkBox(UTextureRenderTarget2D* Target, int32& MinX, int32& MinY, int32& MaxX, int32& MaxY)
	{
		TArray<FColor> Pixels;
		Target->ReadPixels(Pixels);
		// Start values outside any target here: the first bright pixel replaces all four, and MaxX
		// still at -1 at the end means that none was found.
		MinX = MinY = 1 << 30;
		MaxX = MaxY = -1;
		for (int32 Y = 0; Y < Target->SizeY; ++Y)
		{
			for (int32 X = 0; X < Target->SizeX; ++X)
			{
				// Pixels are stored row by row, so row Y starts at Y * SizeX. The threshold of 64
				// also drops the faintest antialiased edges.
				if (Pixels[Y * Target->SizeX + X].R > 64)
				{
					MinX = std::min(MinX, X);
					MaxX = std::max(MaxX, X);
					MinY = std::min(MinY, Y);
					MaxY = std::max(MaxY, Y);
				}
			}
		}
		return MaxX >= 0;
	}

	class CanvasItemsTest : public ::testing::Test
	{
	protected:
		// Runs after the test body has returned, when the local pointers to targets and textures
		// are already gone.
		void TearDown() override { CollectGarbage(); }
	};
}

TEST_F(CanvasItemsTest, TilesFillTheirRectangleByBlendMode)
{
	struct FCase
	{
		const char* Name;
		ESimpleElementBlendMode Blend;
		FColor Tile;
		// For the translucent case, alpha 128 is about half: red is 200 * 128/255 + 10 * 127/255,
		// about 105, and green 100 over 20 gives 60. Additive sums the channels, 100 + 10 = 110.
		// Alpha stays 255 because the background is opaque.
		FColor Expected;
	};
	// The background is (10, 20, 30); half alpha is 128.
	const FCase Cases[] = {
	    {"opaque ignores alpha", SE_BLEND_Opaque, FColor(200, 100, 0, 128), FColor(200, 100, 0, 255)},
	    {"translucent blends", SE_BLEND_Translucent, FColor(200, 100, 0, 128), FColor(105, 60, 15, 255)},
	    {"translucent, invisible", SE_BLEND_Translucent, FColor(200, 100, 0, 0), Background},
	    {"additive adds", SE_BLEND_Additive, FColor(100, 50, 25, 255), FColor(110, 70, 55, 255)},
	};
	for (const FCase& C : Cases)
	{
		// A new target for each case, so that no blend builds on the one before.
		TObjectPtr<UTextureRenderTarget2D> Target = MakeTarget(16, 16);
		Draw(Target,
		    [&](UCanvas* Canvas)
		    {
			    // Position (2, 3) and size (4, 5) cover columns 2 to 5 and rows 3 to 7. Pixel (5,
			    // 7) is therefore the last one inside, and column 6 and row 8 are the first
			    // outside.
			    FCanvasTileItem Tile(FVector2D(2, 3), FVector2D(4, 5), FLinearColor(C.Tile));
			    Tile.BlendMode = C.Blend;
			    Canvas->DrawItem(Tile);
		    });
		EXPECT_TRUE(Near(Pixel(Target, 2, 3), C.Expected)) << C.Name << " " << Pixel(Target, 2, 3).ToString().ToUtf8();
		EXPECT_TRUE(Near(Pixel(Target, 5, 7), C.Expected)) << C.Name;
		// Whole-pixel edges: nothing spills next to the rectangle.
		EXPECT_EQ(Pixel(Target, 6, 3), Background) << C.Name;
		EXPECT_EQ(Pixel(Target, 2, 8), Background) << C.Name;
		EXPECT_EQ(Pixel(Target, 1, 3), Background) << C.Name;
	}
}

TEST_F(CanvasItemsTest, LinesCoverTheirPixelsAndNoMore)
{
	const FColor Ink(250, 200, 0);
	TObjectPtr<UTextureRenderTarget2D> Target = MakeTarget(32, 32);
	Draw(Target,
	    [&](UCanvas* Canvas)
	    {
		    FCanvasLineItem Thin(FVector2D(2, 10), FVector2D(20, 10));
		    Thin.SetColor(FLinearColor(Ink));
		    Canvas->DrawItem(Thin);
		    FCanvasLineItem Thick(FVector2D(2, 20), FVector2D(20, 20));
		    Thick.LineThickness = 3.0f;
		    Thick.SetColor(FLinearColor(Ink));
		    Canvas->DrawItem(Thick);
		    // Start and end coincide, which gives the line no direction to derive its width from;
		    // it must still leave a mark.
		    Canvas->K2_DrawLine(FVector2D(25, 2), FVector2D(25, 2), 2.0f, FLinearColor(Ink));
		    // Runs from bottom left to top right along x + y = 53. Pixel (26, 26) lies beside that
		    // line, while (23, 23) is about five pixels away.
		    Canvas->K2_DrawLine(FVector2D(22, 31), FVector2D(31, 22), 2.0f, FLinearColor(Ink));
	    });
	// A 1-pixel line covers its row from end to end inclusive.
	EXPECT_EQ(Pixel(Target, 2, 10), Ink);
	EXPECT_EQ(Pixel(Target, 11, 10), Ink);
	EXPECT_EQ(Pixel(Target, 20, 10), Ink);
	EXPECT_EQ(Pixel(Target, 21, 10), Background);
	EXPECT_EQ(Pixel(Target, 11, 9), Background);
	EXPECT_EQ(Pixel(Target, 11, 11), Background);
	// Thickness 3 around row 20.
	EXPECT_EQ(Pixel(Target, 11, 19), Ink);
	EXPECT_EQ(Pixel(Target, 11, 21), Ink);
	EXPECT_EQ(Pixel(Target, 11, 18), Background);
	EXPECT_EQ(Pixel(Target, 11, 22), Background);
	// A line of no length is a dot of its thickness.
	EXPECT_EQ(Pixel(Target, 25, 2), Ink);
	EXPECT_EQ(Pixel(Target, 27, 2), Background);
	// The diagonal passes through its middle and nowhere near the corner away from it.
	EXPECT_TRUE(Near(Pixel(Target, 26, 26), Ink, 40));
	EXPECT_EQ(Pixel(Target, 23, 23), Background);
}

TEST_F(CanvasItemsTest, BoxesDrawOnlyTheirOutline)
{
	const FColor Ink(0, 250, 0);
	TObjectPtr<UTextureRenderTarget2D> Target = MakeTarget(24, 24);
	Draw(Target,
	    [&](UCanvas* Canvas)
	    {
		    // The second argument is a size, not a corner: the edges lie at x 4 and 14 and at y 4
		    // and 12.
		    FCanvasBoxItem Box(FVector2D(4, 4), FVector2D(10, 8));
		    Box.SetColor(FLinearColor(Ink));
		    Canvas->DrawItem(Box);
	    });
	EXPECT_EQ(Pixel(Target, 9, 4), Ink);  // top edge
	EXPECT_EQ(Pixel(Target, 9, 12), Ink); // bottom edge
	EXPECT_EQ(Pixel(Target, 4, 8), Ink);  // left edge
	EXPECT_EQ(Pixel(Target, 14, 8), Ink); // right edge
	EXPECT_EQ(Pixel(Target, 9, 8), Background);
	EXPECT_EQ(Pixel(Target, 16, 8), Background);
}

TEST_F(CanvasItemsTest, TrianglesFillInsideOnlyAndListsFormCleanShapes)
{
	const FColor Green(0, 200, 0);
	TObjectPtr<UTextureRenderTarget2D> Target = MakeTarget(48, 48);
	Draw(Target,
	    [&](UCanvas* Canvas)
	    {
		    // The slanted side is x + y = 20, so (3, 3) is inside and (17, 17), with a sum of 34,
		    // is well outside.
		    FCanvasTriangleItem Tri(FVector2D(0, 0), FVector2D(20, 0), FVector2D(0, 20), GWhiteTexture);
		    Tri.SetColor(FLinearColor(Green));
		    Canvas->DrawItem(Tri);

		    // A translucent quad as two triangles of opposite winding: one even fill, no seam on the
		    // shared diagonal, no hole.
		    TArray<FCanvasUVTri> Quad;
		    // A is filled before the next element is added, because growing the array may move its
		    // elements and leave this reference dangling.
		    FCanvasUVTri& A = Quad.AddDefaulted_GetRef();
		    A.V0_Pos = FVector2D(24, 24);
		    A.V1_Pos = FVector2D(44, 24);
		    A.V2_Pos = FVector2D(44, 44);
		    FCanvasUVTri& B = Quad.AddDefaulted_GetRef();
		    B.V0_Pos = FVector2D(24, 24);
		    B.V1_Pos = FVector2D(24, 44);
		    B.V2_Pos = FVector2D(44, 44);
		    FCanvasTriangleItem Band(Quad, GWhiteTexture);
		    Band.SetColor(FLinearColor(255, 255, 255, 0.5f));
		    Band.BlendMode = SE_BLEND_Translucent;
		    Canvas->DrawItem(Band);

		    // Per-corner colours.
		    FCanvasUVTri Shaded;
		    Shaded.V0_Pos = FVector2D(0, 47);
		    Shaded.V1_Pos = FVector2D(20, 47);
		    Shaded.V2_Pos = FVector2D(0, 27);
		    // Red sits at the bottom-left corner and blue at the other two, so the colour must
		    // shift from red to blue along the bottom row.
		    Shaded.V0_Color = FLinearColor::Red;
		    Shaded.V1_Color = FLinearColor::Blue;
		    Shaded.V2_Color = FLinearColor::Blue;
		    Canvas->K2_DrawTriangle(nullptr, {Shaded});
	    });
	EXPECT_EQ(Pixel(Target, 3, 3), Green);
	EXPECT_EQ(Pixel(Target, 17, 17), Background); // beyond the hypotenuse
	// Taken from inside the first triangle. Blending both triangles on the diagonal would make
	// (34, 34) differ from it, and so would a gap between them.
	const FColor Inside = Pixel(Target, 40, 28);
	EXPECT_EQ(Pixel(Target, 34, 34), Inside); // on the shared diagonal
	EXPECT_EQ(Pixel(Target, 28, 40), Inside);
	EXPECT_NE(Inside, Background);
	const FColor NearRed = Pixel(Target, 1, 46);
	const FColor NearBlue = Pixel(Target, 17, 46);
	EXPECT_GT(NearRed.R, NearRed.B);
	EXPECT_GT(NearBlue.B, NearBlue.R);
}

TEST_F(CanvasItemsTest, TextLandsInsideItsMeasuredBox)
{
	UFont* Font = UFont::GetLargeFont();
	Font->LegacyFontSize = 20;
	struct FCase
	{
		const char* Name;
		bool bCentre;
		FVector2D Position;
	};
	const FCase Cases[] = {{"top-left", false, FVector2D(10, 8)}, {"centred", true, FVector2D(60, 30)}};
	for (const FCase& C : Cases)
	{
		// Black behind white text, so InkBox can find the glyphs by their red channel.
		TObjectPtr<UTextureRenderTarget2D> Target = MakeTarget(120, 60, FColor::Black);
		FVector2D Measured;
		Draw(Target,
		    [&](UCanvas* Canvas)
		    {
			    Measured = Canvas->K2_TextSize(Font, TEXT("Hxgj"));
			    FCanvasTextItem Text(C.Position, FText::FromString(TEXT("Hxgj")), Font, FLinearColor::White);
			    // With centring on, Position is the middle of the text and no longer its top-left
			    // corner, which is why TopLeft below subtracts half the measured size.
			    Text.bCentreX = Text.bCentreY = C.bCentre;
			    Canvas->DrawItem(Text);
			    // DrawnSize is read after DrawItem, which fills it in; it must agree with the size
			    // measured beforehand.
			    EXPECT_EQ(Text.DrawnSize, Measured) << C.Name;
		    });
		const FVector2D TopLeft = C.bCentre ? C.Position - Measured * 0.5 : C.Position;
		int32 MinX, MinY, MaxX, MaxY;
		// Without ink the box holds just its start values, so the comparisons below would mean
		// nothing.
		ASSERT_TRUE(InkBox(Target, MinX, MinY, MaxX, MaxY)) << C.Name;
		// The ink stays inside the measured box and spans most of its width ("H" starts at its left
		// side bearing, "j" ends near the advance); "H" reaches the cap height, "gj" the descent.
		EXPECT_GE(MinX, TopLeft.X) << C.Name;
		EXPECT_LE(MinX, TopLeft.X + 4) << C.Name;
		EXPECT_LE(MaxX, TopLeft.X + Measured.X) << C.Name;
		EXPECT_GE(MaxX, TopLeft.X + Measured.X - 6) << C.Name;
		EXPECT_GE(MinY, TopLeft.Y) << C.Name;
		EXPECT_LE(MaxY, TopLeft.Y + Measured.Y) << C.Name;
		// Guards against text squashed or cut off in height, which the upper bounds alone would
		// let through.
		EXPECT_GT(MaxY - MinY, Measured.Y * 0.6) << C.Name;
	}
}

TEST_F(CanvasItemsTest, TextShadowAndOutlineDrawAroundTheGlyphs)
{
	const FSlateFontInfo FontInfo(UFont::GetLargeFont(), 18, FName(TEXT("Bold")));
	// Counts pixels with strong red and little green. White glyphs and their grey edges have equal
	// channels and are not counted.
	const auto RedPixels = [](UTextureRenderTarget2D* Target)
	{
		TArray<FColor> Pixels;
		Target->ReadPixels(Pixels);
		int32 Count = 0;
		for (const FColor& P : Pixels)
		{
			Count += (P.R > 128 && P.G < 64) ? 1 : 0;
		}
		return Count;
	};
	TObjectPtr<UTextureRenderTarget2D> Plain = MakeTarget(80, 40, FColor::Black);
	TObjectPtr<UTextureRenderTarget2D> Shadowed = MakeTarget(80, 40, FColor::Black);
	TObjectPtr<UTextureRenderTarget2D> Outlined = MakeTarget(80, 40, FColor::Black);
	Draw(Plain,
	    [&](UCanvas* Canvas)
	    {
		    FCanvasTextItem Text(FVector2D(5, 5), FText::FromString(TEXT("AB")), FontInfo, FLinearColor::White);
		    Canvas->DrawItem(Text);
	    });
	Draw(Shadowed,
	    [&](UCanvas* Canvas)
	    {
		    FCanvasTextItem Text(FVector2D(5, 5), FText::FromString(TEXT("AB")), FontInfo, FLinearColor::White);
		    Text.EnableShadow(FLinearColor::Red, FVector2D(3, 3));
		    Canvas->DrawItem(Text);
	    });
	Draw(Outlined,
	    [&](UCanvas* Canvas)
	    {
		    FCanvasTextItem Text(FVector2D(5, 5), FText::FromString(TEXT("AB")), FontInfo, FLinearColor::White);
		    Text.bOutlined = true;
		    Text.OutlineColor = FLinearColor::Red;
		    Canvas->DrawItem(Text);
	    });
	// The control for the other two counts: plain white text must contribute nothing, so red
	// elsewhere comes from the shadow or the outline.
	EXPECT_EQ(RedPixels(Plain), 0);
	// A loose lower bound, so the test does not depend on the exact shape of the glyphs.
	EXPECT_GT(RedPixels(Shadowed), 20);
	EXPECT_GT(RedPixels(Outlined), 20);
}

TEST_F(CanvasItemsTest, TexturesDrawWithUVsTintAndRotation)
{
	// 4x4 texture of 2x2 blocks: red, green / blue, white.
	TObjectPtr<UTexture2D> Texture = UTexture2D::CreateTransient(4, 4, PF_B8G8R8A8);
	ASSERT_NE(Texture.Get(), nullptr);
	uint8* Mip = static_cast<uint8*>(Texture->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
	for (int32 Y = 0; Y < 4; ++Y)
	{
		for (int32 X = 0; X < 4; ++X)
		{
			const FColor C = Y < 2 ? (X < 2 ? FColor::Red : FColor::Green) : (X < 2 ? FColor::Blue : FColor::White);
			// Four bytes per pixel, stored as blue, green, red, alpha. The pixel at X 2, Y 1
			// starts at byte (1 * 4 + 2) * 4 = 24.
			uint8* P = Mip + (Y * 4 + X) * 4;
			P[0] = C.B;
			P[1] = C.G;
			P[2] = C.R;
			P[3] = C.A;
		}
	}
	Texture->GetPlatformData()->Mips[0].BulkData.Unlock();
	// Called after the unlock, once the pixels are complete, so that drawing uses the new
	// contents.
	Texture->UpdateResource();
	EXPECT_EQ(Texture->GetSizeX(), 4);
	EXPECT_EQ(Texture->GetSizeY(), 4);

	struct FCheck
	{
		int32 X, Y;
		FColor Expected;
	};
	struct FCase
	{
		const char* Name;
		// UV0 and UVSize are fractions of the texture: start (0.5, 0) with size (0.5, 0.5) selects
		// the top-right block.
		FVector2D UV0;
		FVector2D UVSize;
		FLinearColor Tint;
		float Rotation;
		TArray<FCheck> Checks; // pixels within the 8x8 rectangle, clear of the blend between blocks
	};
	// A tint multiplies channel by channel: green times red is black, white times red stays red.
	// The quarter turn happens about the rectangle's centre, so the area stays the same while blue
	// moves from bottom left to top left and red from top left to top right.
	const FCase Cases[] = {
	    {"whole", FVector2D(0, 0), FVector2D(1, 1), FLinearColor::White, 0.0f,
	        {{1, 1, FColor::Red}, {6, 1, FColor::Green}, {1, 6, FColor::Blue}, {6, 6, FColor::White}}},
	    {"top-right block", FVector2D(0.5, 0), FVector2D(0.5, 0.5), FLinearColor::White, 0.0f,
	        {{2, 2, FColor::Green}, {5, 5, FColor::Green}, {7, 0, FColor::Green}}},
	    {"tinted red", FVector2D(0, 0), FVector2D(1, 1), FLinearColor::Red, 0.0f,
	        {{1, 1, FColor::Red}, {6, 1, FColor::Black}, {1, 6, FColor::Black}, {6, 6, FColor::Red}}},
	    {"quarter turn clockwise", FVector2D(0, 0), FVector2D(1, 1), FLinearColor::White, 90.0f,
	        {{1, 1, FColor::Blue}, {6, 1, FColor::Red}, {1, 6, FColor::White}, {6, 6, FColor::Green}}},
	};
	for (const FCase& C : Cases)
	{
		TObjectPtr<UTextureRenderTarget2D> Target = MakeTarget(12, 12);
		Draw(Target, [&](UCanvas* Canvas)
		    { Canvas->K2_DrawTexture(Texture, FVector2D(2, 2), FVector2D(8, 8), C.UV0, C.UVSize, C.Tint, BLEND_Translucent, C.Rotation); });
		for (const FCheck& Check : C.Checks)
		{
			// Check positions are relative to the rectangle, which is drawn at (2, 2).
			EXPECT_EQ(Pixel(Target, 2 + Check.X, 2 + Check.Y), Check.Expected) << C.Name << " at " << Check.X << "," << Check.Y;
		}
		EXPECT_EQ(Pixel(Target, 1, 1), Background) << C.Name;
	}

	// No texture draws the area white; a texture without pixels draws nothing.
	TObjectPtr<UTexture2D> Empty = UTexture2D::CreateTransient(4, 4, PF_B8G8R8A8);
	// Leaves three bytes, less than a single four-byte pixel, in a texture that still claims to be
	// 4 by 4.
	Empty->GetPlatformData()->Mips[0].BulkData.Realloc(3);
	Empty->UpdateResource();
	TObjectPtr<UTextureRenderTarget2D> Target = MakeTarget(12, 12);
	Draw(Target,
	    [&](UCanvas* Canvas)
	    {
		    Canvas->K2_DrawTexture(nullptr, FVector2D(0, 0), FVector2D(4, 4), FVector2D(0, 0));
		    Canvas->K2_DrawTexture(Empty, FVector2D(6, 6), FVector2D(4, 4), FVector2D(0, 0));
	    });
	EXPECT_EQ(Pixel(Target, 2, 2), FColor::White);
	EXPECT_EQ(Pixel(Target, 8, 8), Background);
}

TEST_F(CanvasItemsTest, PolygonsAndTheLegacyCallsDraw)
{
	TObjectPtr<UTexture2D> White = UTexture2D::CreateTransient(2, 2, PF_G8);
	// PF_G8 takes one byte per pixel, so four bytes fill the 2 by 2 texture with white.
	std::memset(White->GetPlatformData()->Mips[0].BulkData.Lock(LOCK_READ_WRITE), 255, 4);
	White->GetPlatformData()->Mips[0].BulkData.Unlock();
	White->UpdateResource();
	TObjectPtr<UTextureRenderTarget2D> Target = MakeTarget(40, 40);
	Draw(Target,
	    [&](UCanvas* Canvas)
	    {
		    // Six corners at distance 10 from (12, 12). Pixel (3, 3) is more than 12 away and has
		    // to stay background.
		    Canvas->K2_DrawPolygon(nullptr, FVector2D(12, 12), FVector2D(10, 10), 6, FLinearColor::Red);
		    // Two sides enclose no area; the call has to leave (30, 30) untouched.
		    Canvas->K2_DrawPolygon(nullptr, FVector2D(30, 30), FVector2D(5, 5), 2, FLinearColor::Red); // too few sides
		    Canvas->K2_DrawBox(FVector2D(26, 2), FVector2D(10, 10), 1.0f, FLinearColor::Green);
		    // The legacy tile call: texels, the canvas origin and its draw colour.
		    Canvas->SetDrawColor(FColor::Blue);
		    // The origin shifts the tile from (0, 0) to (20, 20). Being 4 by 4, it covers columns
		    // 20 to 23, which leaves (25, 21) outside.
		    Canvas->OrgX = 20;
		    Canvas->OrgY = 20;
		    Canvas->DrawTile(White, 0, 0, 4, 4, 0, 0, 2, 2);
	    });
	EXPECT_EQ(Pixel(Target, 12, 12), FColor::Red);
	EXPECT_EQ(Pixel(Target, 3, 3), Background); // outside the hexagon's corner
	EXPECT_EQ(Pixel(Target, 30, 30), Background);
	EXPECT_EQ(Pixel(Target, 31, 2), FColor::Green);
	EXPECT_EQ(Pixel(Target, 31, 7), Background);
	EXPECT_EQ(Pixel(Target, 21, 21), FColor::Blue);
	EXPECT_EQ(Pixel(Target, 25, 21), Background);
}

TEST_F(CanvasItemsTest, AbsurdGeometryDrawsNothingAndLeavesTheCanvasWorking)
{
	TObjectPtr<UTexture2D> Texture = UTexture2D::CreateTransient(2, 2, PF_B8G8R8A8);
	Texture->UpdateResource();
	// NaN and infinity are only half of the inputs here. The finite 1e300 and 1e-300 pass a plain
	// finiteness test but can still overflow or vanish once multiplied or converted.
	const double Nan = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	TObjectPtr<UTextureRenderTarget2D> Target = MakeTarget(16, 16);
	Draw(Target,
	    [&](UCanvas* Canvas)
	    {
		    // Each of these once could leave cairo in an error state that ends all drawing.
		    Canvas->K2_DrawTexture(Texture, FVector2D(0, 0), FVector2D(1e300, 1e300), FVector2D(0, 0));
		    Canvas->K2_DrawTexture(Texture, FVector2D(0, 0), FVector2D(1e-300, 4), FVector2D(0, 0));
		    Canvas->K2_DrawTexture(Texture, FVector2D(0, 0), FVector2D(4, 4), FVector2D(1e300, 0));
		    Canvas->K2_DrawTexture(Texture, FVector2D(Nan, 0), FVector2D(4, 4), FVector2D(0, 0));
		    Canvas->K2_DrawLine(FVector2D(0, 0), FVector2D(Inf, 3), 2.0f, FLinearColor::Red);
		    Canvas->K2_DrawLine(FVector2D(-1e300, 5), FVector2D(1e300, 7), 1e30f, FLinearColor::Red);
		    Canvas->K2_DrawPolygon(nullptr, FVector2D(8, 8), FVector2D(1e300, 1e300), 5, FLinearColor(1, 0, 0, 0.5f));
		    FCanvasTileItem Tile(FVector2D(Nan, Nan), FVector2D(4, 4), FLinearColor::Red);
		    Canvas->DrawItem(Tile);
		    FCanvasTileItem Turned(FVector2D(0, 0), FVector2D(4, 4), FLinearColor::Red);
		    // Position and size are ordinary here, so the rotation alone makes the geometry
		    // unusable.
		    Turned.Rotation.Yaw = Nan;
		    Canvas->DrawItem(Turned);
		    for (const FVector2D Scale : {FVector2D(1e-300, 1), FVector2D(1e300, 1), FVector2D(1, 0), FVector2D(Nan, 1)})
		    {
			    Canvas->K2_DrawText(UFont::GetLargeFont(), TEXT("abc"), FVector2D(0, 0), Scale, FLinearColor::Red);
		    }
		    FCanvasUVTri Bad;
		    Bad.V0_Pos = FVector2D(Nan, 0);
		    Canvas->K2_DrawTriangle(nullptr, {Bad});
		    // A scale of zero has no inverse. The painter must remain valid, and the last tile
		    // must still land at its normal place and size.
		    Canvas->Canvas->GetPainter().Scale(FVector2D(0, 0));
		    EXPECT_TRUE(Canvas->Canvas->GetPainter().IsValid());

		    Canvas->K2_DrawBox(FVector2D(0, 0), FVector2D(0, 0), 1.0f, FLinearColor::Red);
		    // Drawn after everything else, so green at (12, 12) shows that neither the drawing
		    // state nor the transform was left damaged.
		    FCanvasTileItem Last(FVector2D(10, 10), FVector2D(4, 4), FLinearColor::Green);
		    Canvas->DrawItem(Last);
	    });
	EXPECT_EQ(Pixel(Target, 12, 12), FColor::Green);
}

TEST_F(CanvasItemsTest, DrawingWithoutATargetDoesNothing)
{
	UCanvas* Shared = UCanvas::GetSharedCanvas();
	// Outside a draw the shared UCanvas has no inner canvas, so the two calls below have nothing
	// to paint on and must simply return.
	ASSERT_EQ(Shared->Canvas, nullptr);
	FCanvasTileItem Tile(FVector2D(0, 0), FVector2D(4, 4), FLinearColor::Red);
	Shared->DrawItem(Tile);
	Shared->K2_DrawLine(FVector2D(0, 0), FVector2D(5, 5));

	// A target without pixels still opens and closes a draw; the canvas has nothing to draw into.
	TObjectPtr<UTextureRenderTarget2D> Sizeless = NewObject<UTextureRenderTarget2D>();
	Sizeless->InitCustomFormat(0, 10, PF_B8G8R8A8, true);
	EXPECT_FALSE(Sizeless->HasPixels());
	// Runs the same sequence for a target of zero width and for no target at all.
	for (UTextureRenderTarget2D* Target : {Sizeless.Get(), static_cast<UTextureRenderTarget2D*>(nullptr)})
	{
		UCanvas* Canvas = nullptr;
		// Starts at -1 so that the zero size checked below proves that the begin call wrote it.
		FVector2D Size(-1, -1);
		FDrawToRenderTargetContext Context;
		UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Target, Canvas, Size, Context);
		// Callers get the shared canvas even when there is nothing to draw into, so they can use
		// it without a null check.
		ASSERT_EQ(Canvas, Shared);
		EXPECT_EQ(Canvas->Canvas, nullptr);
		EXPECT_EQ(Size, FVector2D(0, 0));
		Canvas->DrawItem(Tile);
		UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Context);
		// Each begin must be matched by its end, or the depth would carry over into the next draw.
		EXPECT_EQ(Shared->GetDrawingDepth(), 0);
	}
	// An end without its begin is refused, not an underflow.
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, FDrawToRenderTargetContext());
	EXPECT_EQ(Shared->GetDrawingDepth(), 0);
}

TEST_F(CanvasItemsTest, BatchedLinesPaintWhatTheLinesPaintOneByOne)
{
	const auto Line = [](UCanvas* Canvas, FVector2D A, FVector2D B, FLinearColor C, float Thickness = 1.0f)
	{
		FCanvasLineItem Item(A, B);
		Item.LineThickness = Thickness;
		Item.SetColor(C);
		Canvas->DrawItem(Item);
	};
	// Paints the same scene under either setting, so differences between the two targets come from
	// batching alone.
	const auto Scene = [&](UCanvas* Canvas, bool bBatch)
	{
		// False is expected back in both runs, whichever setting is passed.
		EXPECT_FALSE(Canvas->SetLineBatching(bBatch));
		// Wicks of two colours on top of each other in a few columns: the last one over a row wins.
		for (int32 I = 0; I < 40; ++I)
		{
			// Integer division puts eight successive lines in each of the columns 2 to 6.
			const double X = 2 + I / 8;
			// The remainder jumps between 0 and 12, so lines in one column overlap out of order
			// and the colour seen depends on drawing order. A batch that grouped lines by colour
			// would change the picture.
			const double Top = 4 + (I * 7) % 13;
			Line(Canvas, FVector2D(X, Top), FVector2D(X, Top + 3 + I % 5), I % 3 ? FLinearColor::Red : FLinearColor::Green);
		}
		Line(Canvas, FVector2D(20, 4), FVector2D(20, 30), FLinearColor::Green, 3.0f);
		// A chain crossing its pixel columns many times, and one spike inside a column.
		TArray<FVector2D> Chain;
		for (int32 I = 0; I <= 400; ++I)
		{
			// Steps of 0.1 put ten points in each pixel column while y swings between 24 and 36.
			// Point 205 lies at x 50.5 and is lifted by 20 to a y of about 13, so column 50 holds
			// a spike.
			Chain.Add(FVector2D(30 + I * 0.1, 30 + 6 * std::sin(I * 1.3) + (I == 205 ? -20 : 0)));
		}
		for (int32 I = 1; I < Chain.Num(); ++I)
		{
			Line(Canvas, Chain[I - 1], Chain[I], FLinearColor::Blue);
		}
		// A tile drawn after lines covers them; lines after it lie over it.
		FCanvasTileItem Tile(FVector2D(0, 36), FVector2D(20, 8), FLinearColor::White);
		Line(Canvas, FVector2D(4, 34), FVector2D(4, 46), FLinearColor::Red);
		// Lines waiting in a batch must be painted before this tile, or the red line at x 4 would
		// end up over it instead of beneath it.
		Canvas->DrawItem(Tile);
		Line(Canvas, FVector2D(8, 34), FVector2D(8, 46), FLinearColor::Red);
		// Translucent lines are drawn one by one whatever the setting.
		Line(Canvas, FVector2D(2, 50), FVector2D(18, 50), FLinearColor(0, 1, 0, 0.5f));
		// Repeats the same translucent line: two separate blends give a stronger green than one,
		// so merging the pair would show.
		Line(Canvas, FVector2D(2, 50), FVector2D(18, 50), FLinearColor(0, 1, 0, 0.5f));
		EXPECT_EQ(Canvas->IsLineBatching(), bBatch);
	};
	TObjectPtr<UTextureRenderTarget2D> OneByOne = MakeTarget(80, 56);
	TObjectPtr<UTextureRenderTarget2D> Batched = MakeTarget(80, 56);
	Draw(OneByOne, [&](UCanvas* Canvas) { Scene(Canvas, false); });
	Draw(Batched, [&](UCanvas* Canvas) { Scene(Canvas, true); });
	// The folder is relative to the working directory. The exported pictures are for looking at;
	// the checks use the pixels read back from the targets.
	std::filesystem::create_directories("test-output/render2d");
	OneByOne->ExportToPng(TEXT("test-output/render2d/lines-one-by-one.png"));
	Batched->ExportToPng(TEXT("test-output/render2d/lines-batched.png"));
	TArray<FColor> A, B;
	OneByOne->ReadPixels(A);
	Batched->ReadPixels(B);
	int32 Apart = 0;
	for (int32 Y = 0; Y < 56; ++Y)
	{
		for (int32 X = 0; X < 80; ++X)
		{
			const FColor P = A[Y * 80 + X], Q = B[Y * 80 + X];
			// The shapes on whole pixels end before column 28 and the chain starts at 30, so an
			// exact match is demanded to the left and a tolerant one to the right.
			if (X < 28)
			{
				// Lines on whole pixels, the tile and the translucent line: the same pixels.
				EXPECT_EQ(P, Q) << "at " << X << "," << Y;
			}
			else if (!Near(P, Q, 48))
			{
				++Apart;
			}
		}
	}
	// The chain differs only in the spike's column, which its box fills whole.
	EXPECT_LE(Apart, 16);
	EXPECT_EQ(Pixel(Batched, 4, 40), FColor::White);
	EXPECT_EQ(Pixel(Batched, 8, 40), FColor::Red);
	EXPECT_NE(Pixel(Batched, 50, 18), Background) << "the spike is painted";
	// Row 50 holds the translucent line and row 49 is bare background, so more green shows that
	// the line was painted in the batched run too.
	EXPECT_GT(Pixel(Batched, 10, 50).G, Pixel(Batched, 10, 49).G);
}

TEST_F(CanvasItemsTest, RectanglesInATriangleListFillAsTheirTriangles)
{
	// The same rectangles as corner pairs (A, B, C and A, C, D) and as triangles in another order.
	const auto Scene = [](UCanvas* Canvas, bool bPairs)
	{
		TArray<FCanvasUVTri> List;
		const auto Add = [&List](FVector2D P, FVector2D Q, FVector2D R, FLinearColor C)
		{
			FCanvasUVTri& T = List.AddDefaulted_GetRef();
			T.V0_Pos = P;
			T.V1_Pos = Q;
			T.V2_Pos = R;
			T.V0_Color = T.V1_Color = T.V2_Color = C;
		};
		const struct
		{
			// The first two rectangles overlap between (6, 5) and (12, 9), the second and third
			// have edges between pixels, and the last has no height.
			double X0, Y0, X1, Y1;
		} Rects[] = {{2, 2, 12, 9}, {6, 5, 20, 18.5}, {14.25, 1, 17.75, 6}, {22, 3, 30, 3}};
		for (const auto& R : Rects)
		{
			// P, Q, S and T are the corners clockwise from the top left, so P to S is the diagonal
			// that both triangles share.
			const FVector2D P(R.X0, R.Y0), Q(R.X1, R.Y0), S(R.X1, R.Y1), T(R.X0, R.Y1);
			if (bPairs)
			{
				Add(P, Q, S, FLinearColor(1, 0, 0, 0.5f));
				Add(P, S, T, FLinearColor(1, 0, 0, 0.5f));
			}
			else
			{
				// The same two triangles with their corners rotated. The covered area is
				// unchanged, but the list no longer has the corner order of a rectangle pair.
				Add(Q, S, P, FLinearColor(1, 0, 0, 0.5f));
				Add(T, P, S, FLinearColor(1, 0, 0, 0.5f));
			}
		}
		FCanvasTriangleItem Item(List, GWhiteTexture);
		Item.BlendMode = SE_BLEND_Translucent;
		Canvas->DrawItem(Item);
	};
	TObjectPtr<UTextureRenderTarget2D> Pairs = MakeTarget(32, 24);
	TObjectPtr<UTextureRenderTarget2D> Loose = MakeTarget(32, 24);
	Draw(Pairs, [&](UCanvas* Canvas) { Scene(Canvas, true); });
	Draw(Loose, [&](UCanvas* Canvas) { Scene(Canvas, false); });
	TArray<FColor> A, B;
	Pairs->ReadPixels(A);
	Loose->ReadPixels(B);
	for (int32 I = 0; I < A.Num(); ++I)
	{
		// Edges between pixels come out of the two fills within a few levels.
		EXPECT_TRUE(Near(A[I], B[I], 6)) << "at " << I % 32 << "," << I / 32;
	}
	// Overlapping rectangles of one list blend once, and a rectangle of no height draws nothing.
	EXPECT_EQ(Pixel(Pairs, 8, 7), Pixel(Pairs, 3, 3));
	EXPECT_EQ(Pixel(Pairs, 26, 3), Background);
}
