/*
 * Gives game code one drawing object that can be pointed at one target after another. BeginDrawing
 * saves the current state on a stack and opens a canvas over the new surface; EndDrawing flushes
 * that canvas and restores what was saved, so the calls must be paired. The drawing helpers check
 * their input, build a canvas item and hand it to DrawItem, which draws it and copies it into
 * Recording when one is set. Measuring text needs no open target and reuses the last font, while
 * the word wrapper makes its own font and splits text into lines by measured width.
 */
#include "Render2D/Canvas.h"

#include "Render2D/Texture.h"

#include <cmath>
#include <limits>

IMPLEMENT_KALV_CLASS(UCanvas)
{
	KPROP(OrgX);
	KPROP(OrgY);
	KPROP(ClipX);
	KPROP(ClipY);
	KPROP(DrawColor);
	KPROP(SizeX);
	KPROP(SizeY);
}

UCanvas::UCanvas() = default;

UCanvas::~UCanvas() = default;

UCanvas* UCanvas::GetSharedCanvas()
{
	// The weak pointer does not keep the object alive; AddToRoot below does. Should the object be
	// destroyed all the same, Get returns null and the next call makes a new one.
	static TWeakObjectPtr<UCanvas> Slot;
	if (UCanvas* Existing = Slot.Get())
	{
		return Existing;
	}
	UCanvas* Made = NewObject<UCanvas>(nullptr, UCanvas::StaticClass(), FName(TEXT("CanvasObject")));
	Made->AddToRoot();
	Slot = Made;
	return Made;
}

void UCanvas::BeginDrawing(FPainterSurface* Surface, UTexture* Target)
{
	// The level stores the state of the target being left, not of the new one, so it must be
	// filled before SizeX and SizeY are overwritten below.
	FLevel Level;
	Level.Target = Target;
	Level.OrgX = OrgX;
	Level.OrgY = OrgY;
	Level.ClipX = ClipX;
	Level.ClipY = ClipY;
	Level.DrawColor = DrawColor;
	Level.SizeX = SizeX;
	Level.SizeY = SizeY;
	const bool bHasPixels = Surface && Surface->IsValid();
	if (bHasPixels)
	{
		Level.Canvas = std::make_unique<FCanvas>(*Surface, Target);
	}
	// The raw pointer stays good when the level is moved into the vector, and when the vector
	// grows, because the FCanvas itself lives on the heap.
	Canvas = Level.Canvas.get();
	SizeX = bHasPixels ? Surface->GetWidth() : 0;
	SizeY = bHasPixels ? Surface->GetHeight() : 0;
	// A level is pushed even without a usable surface. Its canvas is null, so drawing does
	// nothing, but the matching EndDrawing still finds its own level to close.
	Levels.push_back(std::move(Level));
	// Reset takes the clip from SizeX and SizeY, so it has to come after they describe the new
	// target.
	Reset();
}

void UCanvas::EndDrawing()
{
	if (Levels.empty())
	{
		return;
	}
	// The level is moved out first, so its FCanvas lives until this method returns, long enough to
	// be flushed.
	FLevel Level = std::move(Levels.back());
	Levels.pop_back();
	if (Level.Canvas)
	{
		Level.Canvas->Flush_GameThread();
	}
	OrgX = Level.OrgX;
	OrgY = Level.OrgY;
	ClipX = Level.ClipX;
	ClipY = Level.ClipY;
	DrawColor = Level.DrawColor;
	SizeX = Level.SizeX;
	SizeY = Level.SizeY;
	// The outer target becomes current again. This may be null inside a nest too, when the outer
	// level was opened without a usable surface.
	Canvas = Levels.empty() ? nullptr : Levels.back().Canvas.get();
}

void UCanvas::Reset(bool bKeepOrigin)
{
	if (!bKeepOrigin)
	{
		OrgX = 0.0f;
		OrgY = 0.0f;
	}
	// The clip is set to the full target size even when the origin is kept; the origin is not
	// subtracted from it.
	ClipX = static_cast<float>(SizeX);
	ClipY = static_cast<float>(SizeY);
	DrawColor = FColor::White;
	bCenterX = false;
	bCenterY = false;
	bNoSmooth = false;
}

bool UCanvas::SetLineBatching(bool bEnabled)
{
	if (!Canvas)
	{
		return false;
	}
	FCairoPainter& Painter = Canvas->GetPainter();
	const bool bBefore = Painter.IsBatchingLines();
	Painter.SetLineBatching(bEnabled);
	// Returning the former setting lets a caller switch batching for a while and then put it back.
	// With no open target the answer is false and nothing is changed.
	return bBefore;
}

bool UCanvas::IsLineBatching() const { return Canvas && Canvas->GetPainter().IsBatchingLines(); }

namespace
{
	// Copies the item as a T when it is one. The copy is exactly a T, so an object of a class
	// derived from T keeps only its T part.
	template <typename T>
	bool CopyAs(const FCanvasItem& Item, std::vector<std::unique_ptr<FCanvasItem>>& Out)
	{
		if (const T* Typed = dynamic_cast<const T*>(&Item))
		{
			Out.push_back(std::make_unique<T>(*Typed));
			return true;
		}
		return false;
	}
}

void FCanvasItemRecording::Add(const FCanvasItem& Item)
{
	// The chain stops at the first kind that matches, so an item is stored at most once.
	CopyAs<FCanvasTextItem>(Item, Recorded) || CopyAs<FCanvasTileItem>(Item, Recorded) || CopyAs<FCanvasLineItem>(Item, Recorded) ||
	    CopyAs<FCanvasTriangleItem>(Item, Recorded) || CopyAs<FCanvasBoxItem>(Item, Recorded) || CopyAs<FCanvasPolygonItem>(Item, Recorded);
}

void FCanvasItemRecording::Replay(FCanvas& Target) const
{
	for (const std::unique_ptr<FCanvasItem>& I : Recorded)
	{
		// Items go straight to the FCanvas rather than through UCanvas::DrawItem, so a replay adds
		// nothing to a recording.
		Target.DrawItem(*I);
	}
}

void UCanvas::DrawItem(FCanvasItem& Item)
{
	if (Canvas)
	{
		Canvas->DrawItem(Item);
		if (Recording)
		{
			// The copy is taken after drawing, so it includes whatever drawing wrote into the
			// item. Items passed while no target is open are not recorded.
			Recording->Add(Item);
		}
	}
}

void UCanvas::DrawItem(FCanvasItem& Item, const FVector2D& InPosition)
{
	if (Canvas)
	{
		Canvas->DrawItem(Item, InPosition);
		if (Recording)
		{
			Recording->Add(Item);
		}
	}
}

void UCanvas::DrawItem(FCanvasItem& Item, float X, float Y)
{
	if (Canvas)
	{
		Canvas->DrawItem(Item, X, Y);
		if (Recording)
		{
			Recording->Add(Item);
		}
	}
}

void UCanvas::K2_DrawLine(FVector2D ScreenPositionA, FVector2D ScreenPositionB, float Thickness, FLinearColor RenderColor)
{
	if (!Canvas)
	{
		return;
	}
	FCanvasLineItem Line(ScreenPositionA, ScreenPositionB);
	Line.LineThickness = Thickness;
	Line.SetColor(RenderColor);
	DrawItem(Line);
}

void UCanvas::K2_DrawTexture(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D ScreenSize, FVector2D CoordinatePosition,
    FVector2D CoordinateSize, FLinearColor RenderColor, EBlendMode BlendMode, float Rotation, FVector2D PivotPoint)
{
	// The negated comparisons also reject NaN sizes, which a plain test for <= 0 would let
	// through. Positions are absolute, without OrgX and OrgY, and only tiles starting beyond the
	// right or bottom clip edge are skipped here.
	if (!Canvas || !(ScreenSize.X > 0.0) || !(ScreenSize.Y > 0.0) || ScreenPosition.X > ClipX || ScreenPosition.Y > ClipY)
	{
		return;
	}
	// A null texture means white, but a texture that has no resource draws nothing.
	const FTexture* Resource = RenderTexture ? static_cast<const FTexture*>(RenderTexture->GetResource()) : GWhiteTexture;
	if (!Resource)
	{
		return;
	}
	// The item takes a start and an end coordinate, not a size: position 0.5 with size 0.25 covers
	// 0.5 to 0.75.
	FCanvasTileItem Tile(ScreenPosition, Resource, ScreenSize, CoordinatePosition, CoordinatePosition + CoordinateSize, RenderColor);
	Tile.Rotation.Yaw = Rotation;
	Tile.PivotPoint = PivotPoint;
	Tile.BlendMode = FCanvas::BlendToSimpleElementBlend(BlendMode);
	DrawItem(Tile);
}

void UCanvas::K2_DrawText(UFont* RenderFont, const FString& RenderText, FVector2D ScreenPosition, FVector2D Scale, FLinearColor RenderColor,
    float Kerning, FLinearColor ShadowColor, FVector2D ShadowOffset, bool bCentreX, bool bCentreY, bool bOutlined,
    FLinearColor OutlineColor)
{
	if (!Canvas || !RenderFont || RenderText.IsEmpty())
	{
		return;
	}
	FCanvasTextItem Text(ScreenPosition, FText::FromString(RenderText), RenderFont, RenderColor);
	Text.Scale = Scale;
	Text.HorizSpacingAdjust = Kerning;
	Text.ShadowColor = ShadowColor;
	Text.ShadowOffset = ShadowOffset;
	Text.bCentreX = bCentreX;
	Text.bCentreY = bCentreY;
	Text.bOutlined = bOutlined;
	Text.OutlineColor = OutlineColor;
	DrawItem(Text);
}

void UCanvas::K2_DrawBox(FVector2D ScreenPosition, FVector2D ScreenSize, float Thickness, FLinearColor RenderColor)
{
	if (!Canvas)
	{
		return;
	}
	FCanvasBoxItem Box(ScreenPosition, ScreenSize);
	Box.LineThickness = Thickness;
	Box.SetColor(RenderColor);
	DrawItem(Box);
}

void UCanvas::K2_DrawPolygon(
    UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D Radius, int32 NumberOfSides, FLinearColor RenderColor)
{
	// More sides than this are a circle to the eye.
	constexpr int32 MaxSides = 1024;
	if (!Canvas || NumberOfSides < 3 || !std::isfinite(Radius.X) || !std::isfinite(Radius.Y))
	{
		return;
	}
	// The cap bounds the triangle list and the time spent on it whatever count the caller passes:
	// 5000 sides are drawn as 1024.
	NumberOfSides = std::min(NumberOfSides, MaxSides);
	const FTexture* Resource = RenderTexture ? static_cast<const FTexture*>(RenderTexture->GetResource()) : GWhiteTexture;
	if (!Resource)
	{
		return;
	}
	TArray<FCanvasUVTri> Triangles;
	Triangles.Reserve(NumberOfSides);
	// The polygon is a fan with one triangle per side, all sharing the centre. For 4 sides the
	// step is a quarter turn, so the corners lie at 0, 90, 180 and 270 degrees.
	const double Step = 2.0 * 3.14159265358979323846 / NumberOfSides;
	const auto Corner = [&](int32 I, FVector2D& Pos, FVector2D& UV)
	{
		const double A = Step * I;
		Pos = FVector2D(ScreenPosition.X + Radius.X * std::cos(A), ScreenPosition.Y + Radius.Y * std::sin(A));
		// Maps the unit circle into the 0..1 texture square: angle 0 gives (1, 0.5), so the
		// polygon shows the round middle part of the texture.
		UV = FVector2D(0.5 + 0.5 * std::cos(A), 0.5 + 0.5 * std::sin(A));
	};
	for (int32 I = 0; I < NumberOfSides; ++I)
	{
		FCanvasUVTri& Tri = Triangles.AddDefaulted_GetRef();
		Tri.V0_Pos = ScreenPosition;
		Tri.V0_UV = FVector2D(0.5, 0.5);
		Corner(I, Tri.V1_Pos, Tri.V1_UV);
		// For the last side, I + 1 equals NumberOfSides, a full turn, which lands on the first
		// corner again and closes the shape.
		Corner(I + 1, Tri.V2_Pos, Tri.V2_UV);
	}
	FCanvasTriangleItem Polygon(Triangles, Resource);
	Polygon.SetColor(RenderColor);
	DrawItem(Polygon);
}

void UCanvas::K2_DrawTriangle(UTexture* RenderTexture, TArray<FCanvasUVTri> Triangles)
{
	if (!Canvas || Triangles.IsEmpty())
	{
		return;
	}
	const FTexture* Resource = RenderTexture ? static_cast<const FTexture*>(RenderTexture->GetResource()) : GWhiteTexture;
	if (!Resource)
	{
		return;
	}
	FCanvasTriangleItem Item(Triangles, Resource);
	DrawItem(Item);
}

FVector2D UCanvas::K2_TextSize(UFont* RenderFont, const FString& RenderText, FVector2D Scale)
{
	if (!RenderFont)
	{
		return FVector2D::ZeroVector;
	}
	float XL = 0.0f;
	float YL = 0.0f;
	TextSize(RenderFont, RenderText, XL, YL, static_cast<float>(Scale.X), static_cast<float>(Scale.Y));
	return FVector2D(XL, YL);
}

FVector2D UCanvas::K2_StrLen(UFont* RenderFont, const FString& RenderText)
{
	return K2_TextSize(RenderFont, RenderText, FVector2D(1.0, 1.0));
}

void UCanvas::TextSize(const UFont* InFont, const FString& InText, double& XL, double& YL, float ScaleX, float ScaleY)
{
	float FX = 0.0f;
	float FY = 0.0f;
	TextSize(InFont, InText, FX, FY, ScaleX, ScaleY);
	XL = FX;
	YL = FY;
}

namespace
{
	// The font last measured with: measuring many labels in one font resolves it once.
	struct FMeasureCache
	{
		TWeakObjectPtr<const UFont> Font;
		int32 LegacySize = 0;
		float Scaling = 0.0f;
		FVector2D Scale;
		FPainterFont PainterFont;

		const FPainterFont& Get(const UFont* InFont, const FVector2D& InScale)
		{
			// InFont must not be null; TextSize checks that first. Size and scaling are compared
			// as well as the pointer because they can change on the same font object. Any further
			// font field that comes to affect measuring must join this test, or old sizes would be
			// returned.
			if (Font.Get() != InFont || LegacySize != InFont->LegacyFontSize || Scaling != InFont->ScalingFactor || Scale != InScale)
			{
				Font = InFont;
				LegacySize = InFont->LegacyFontSize;
				Scaling = InFont->ScalingFactor;
				Scale = InScale;
				PainterFont = FPainterFont::Make(InFont, InScale);
			}
			return PainterFont;
		}
	};
	FMeasureCache GMeasureCache;
}

void UCanvas::TextSize(const UFont* InFont, const FString& InText, float& XL, float& YL, float ScaleX, float ScaleY)
{
	// Cleared first, so a null font reports a size of zero instead of leaving the caller's values.
	XL = 0.0f;
	YL = 0.0f;
	if (!InFont)
	{
		return;
	}
	const FVector2D Size = GMeasureCache.Get(InFont, FVector2D(ScaleX, ScaleY)).Measure(InText);
	XL = static_cast<float>(Size.X);
	YL = static_cast<float>(Size.Y);
}

int32 UCanvas::StrLen(const UFont* InFont, const FString& InText, float& XL, float& YL, bool /*bDPIAware*/)
{
	TextSize(InFont, InText, XL, YL, 1.0f, 1.0f);
	// Rounding up keeps the whole text inside the returned width: 12.2 becomes 13, while an exact
	// 12 stays 12.
	return static_cast<int32>(std::ceil(XL));
}

int32 UCanvas::StrLen(const UFont* InFont, const FString& InText, double& XL, double& YL, bool /*bDPIAware*/)
{
	TextSize(InFont, InText, XL, YL, 1.0f, 1.0f);
	return static_cast<int32>(std::ceil(XL));
}

void UCanvas::WrapString(FTextSizingParameters& Parameters, const float InCurX, const TCHAR* const pText,
    TArray<FWrappedStringElement>& out_Lines, FCanvasWordWrapper::FWrappedLineData* const OutWrappedLineData)
{
	FCanvasWordWrapper Wrapper;
	Wrapper.Execute(pText, Parameters, InCurX, out_Lines, OutWrappedLineData);
}

float UCanvas::DrawText(const UFont* InFont, const FString& InText, float X, float Y, float XScale, float YScale)
{
	if (!Canvas || !InFont || InText.IsEmpty())
	{
		return 0.0f;
	}
	// Unlike the K2 functions, X and Y here are relative to OrgX and OrgY.
	FCanvasTextItem Text(FVector2D(OrgX + X, OrgY + Y), FText::FromString(InText), InFont, FLinearColor(DrawColor));
	Text.Scale = FVector2D(XScale, YScale);
	DrawItem(Text);
	// The width is read from the item after DrawItem, and is the drawn one rather than a separate
	// measurement.
	return static_cast<float>(Text.DrawnSize.X);
}

void UCanvas::DrawTile(UTexture* Tex, float X, float Y, float XL, float YL, float U, float V, float UL, float VL, EBlendMode BlendMode)
{
	if (!Canvas || !Tex || !(XL > 0.0f) || !(YL > 0.0f))
	{
		return;
	}
	const FTexture* Resource = Tex->GetResource();
	const float W = Tex->GetSurfaceWidth();
	const float H = Tex->GetSurfaceHeight();
	if (!Resource || !(W > 0.0f) || !(H > 0.0f))
	{
		return;
	}
	// Texels become fractions of the surface: U = 64 and UL = 64 on a width of 256 give 0.25 to
	// 0.5.
	FCanvasTileItem Tile(FVector2D(OrgX + X, OrgY + Y), Resource, FVector2D(XL, YL), FVector2D(U / W, V / H),
	    FVector2D((U + UL) / W, (V + VL) / H), FLinearColor(DrawColor));
	Tile.BlendMode = FCanvas::BlendToSimpleElementBlend(BlendMode);
	DrawItem(Tile);
}

// ---------------------------------------------------------------------------------------------------
// FCanvasWordWrapper

void FCanvasWordWrapper::Execute(const TCHAR* const InString, const FTextSizingParameters& InParameters,
    TArray<FWrappedStringElement>& OutStrings, FWrappedLineData* const OutWrappedLineData)
{
	Execute(InString, InParameters, 0.0f, OutStrings, OutWrappedLineData);
}

namespace
{
	inline bool IsBreakSpace(TCHAR C) { return C == u' ' || C == u'\t'; }
	inline int32 CharUnits(const TCHAR* S, int32 I, int32 Len)
	{
		// A surrogate pair counts as one character of two units, so a line break never falls
		// between its halves.
		return (S[I] >= 0xD800 && S[I] <= 0xDBFF && I + 1 < Len && S[I + 1] >= 0xDC00 && S[I + 1] <= 0xDFFF) ? 2 : 1;
	}
}

void FCanvasWordWrapper::Execute(const TCHAR* const InString, const FTextSizingParameters& InParameters, float FirstLineOffset,
    TArray<FWrappedStringElement>& OutStrings, FWrappedLineData* const OutWrappedLineData)
{
	OutStrings.Reset();
	if (OutWrappedLineData)
	{
		OutWrappedLineData->Reset();
	}
	if (!InString || !*InString)
	{
		return;
	}
	const FPainterFont Font =
	    FPainterFont::Make(InParameters.DrawFont, InParameters.Scaling, static_cast<float>(InParameters.SpacingAdjust.X));
	const int32 Len = FCString::Strlen(InString);
	// A width of zero or less means no limit, so only line breaks in the text split it.
	const float Box = InParameters.DrawXL > 0.0f ? InParameters.DrawXL : std::numeric_limits<float>::infinity();
	const float LineHeight = Font.GetLineHeight();
	const float Spacing = Font.GetSpacing() * Font.GetStretch();

	const auto Emit = [&](int32 Start, int32 End)
	{
		// Trailing spaces are left out of the text, the measured width and the stored range alike,
		// so the ranges of neighbouring lines can have gaps between them.
		int32 Trimmed = End;
		while (Trimmed > Start && IsBreakSpace(InString[Trimmed - 1]))
		{
			--Trimmed;
		}
		const FString Line(InString + Start, Trimmed - Start);
		OutStrings.Emplace(Line, Font.MeasureWidth(InString + Start, Trimmed - Start), LineHeight);
		if (OutWrappedLineData)
		{
			OutWrappedLineData->Add(TPair<int32, int32>{Start, Trimmed});
		}
	};

	bool bFirstLine = true;
	int32 ParagraphStart = 0;
	// An empty paragraph between two line breaks still yields an empty line. Text without a final
	// break leaves the loop because ParagraphStart becomes Len + 1.
	while (ParagraphStart <= Len)
	{
		int32 ParagraphEnd = ParagraphStart;
		while (ParagraphEnd < Len && InString[ParagraphEnd] != u'\n')
		{
			++ParagraphEnd;
		}
		if (ParagraphEnd == Len && ParagraphStart == Len && Len > 0)
		{
			// Text ending in a line break: no empty line after it.
			break;
		}
		int32 LineStart = ParagraphStart;
		float Available = bFirstLine ? Box - FirstLineOffset : Box;
		float Width = 0.0f;
		int32 Count = 0;
		int32 LastSpace = INDEX_NONE;
		for (int32 I = LineStart; I < ParagraphEnd;)
		{
			const int32 Units = CharUnits(InString, I, Len);
			const float Advance = Font.MeasureWidth(InString + I, Units) + (Count > 0 ? Spacing : 0.0f);
			// The first character of a line is taken even if it does not fit. Without the I >
			// LineStart test, a box narrower than one character would loop forever.
			if (Width + Advance > Available && I > LineStart)
			{
				int32 BreakAt = I;
				// With characters 10 wide, no spacing and a box of 70, "hello world" overflows at
				// index 7. The last space is at 5, so the line is "hello" and "world" starts again
				// at 6. A space at LineStart is no use as a break, since it would give an empty
				// line and no progress.
				if (!IsBreakSpace(InString[I]) && LastSpace > LineStart)
				{
					BreakAt = LastSpace;
				}
				Emit(LineStart, BreakAt);
				bFirstLine = false;
				LineStart = BreakAt;
				while (LineStart < ParagraphEnd && IsBreakSpace(InString[LineStart]))
				{
					++LineStart;
				}
				// Scanning goes back to the new line start, so characters after the chosen space
				// are measured again for the next line.
				I = LineStart;
				Available = Box;
				Width = 0.0f;
				Count = 0;
				LastSpace = INDEX_NONE;
				continue;
			}
			if (IsBreakSpace(InString[I]))
			{
				LastSpace = I;
			}
			Width += Advance;
			++Count;
			I += Units;
		}
		// When a break has swallowed the rest of the paragraph as spaces, no extra line follows.
		// The second test lets an empty paragraph through.
		if (LineStart < ParagraphEnd || LineStart == ParagraphStart)
		{
			Emit(LineStart, ParagraphEnd);
		}
		bFirstLine = false;
		ParagraphStart = ParagraphEnd + 1;
	}
}
