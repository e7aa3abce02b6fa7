/*
 * Paints rectangles, lines, boxes, triangle lists, polygons and text onto a canvas. An item is
 * filled in by its constructor and its public fields, and Draw then sets the canvas blend mode and
 * hands the stored geometry to the painter. Without a canvas, Draw does nothing. Text takes an
 * extra step: a painter font is built from the item, measured for centring, drawn, and its size
 * left in DrawnSize.
 */
#include "Render2D/CanvasItem.h"

#include "Render2D/Font.h"
#include "Render2D/Texture.h"

#include <vector>

namespace
{
	// Null and GWhiteTexture both mean a plain colour fill. The textured branches dereference the
	// texture, so null has to be caught here first.
	bool IsSolid(const FTexture* Texture) { return !Texture || Texture == GWhiteTexture; }
}

// ---------------------------------------------------------------------------------------------------
// FCanvasTileItem

FCanvasTileItem::FCanvasTileItem(const FVector2D& InPosition, const FVector2D& InSize, const FLinearColor& InColor)
    : FCanvasItem(InPosition), Size(InSize), Texture(GWhiteTexture)
{
	SetColor(InColor);
}

FCanvasTileItem::FCanvasTileItem(const FVector2D& InPosition, const FTexture* InTexture, const FLinearColor& InColor)
    : FCanvasItem(InPosition), Texture(InTexture)
{
	SetColor(InColor);
	if (InTexture)
	{
		// A 64x32 texture gives a Size of (64, 32).
		Size = FVector2D(InTexture->GetSizeX(), InTexture->GetSizeY());
	}
}

FCanvasTileItem::FCanvasTileItem(
    const FVector2D& InPosition, const FTexture* InTexture, const FVector2D& InSize, const FLinearColor& InColor)
    : FCanvasItem(InPosition), Size(InSize), Texture(InTexture)
{
	SetColor(InColor);
}

// UV0 and UV1 pick a part of the texture: (0, 0) to (0.5, 0.5) stretches one quarter of it over
// the rectangle.
FCanvasTileItem::FCanvasTileItem(const FVector2D& InPosition, const FTexture* InTexture, const FVector2D& InSize, const FVector2D& InUV0,
    const FVector2D& InUV1, const FLinearColor& InColor)
    : FCanvasItem(InPosition), Size(InSize), UV0(InUV0), UV1(InUV1), Texture(InTexture)
{
	SetColor(InColor);
}

void FCanvasTileItem::Draw(FCanvas* InCanvas)
{
	if (!InCanvas)
	{
		return;
	}
	// The canvas keeps the mode of whatever was drawn before, so the item sets its own ahead of
	// the primitive.
	InCanvas->SetBlendMode(BlendMode);
	FCairoPainter& Painter = InCanvas->GetPainter();
	if (!IsSolid(Texture))
	{
		// DrawImage takes the angle and pivot itself; only the solid fill below needs the
		// painter's transform.
		Painter.DrawImage(Texture->GetSurface(), Position, Size, UV0, UV1, Color, static_cast<float>(Rotation.Yaw), PivotPoint);
		return;
	}
	// An unturned fill, the plain case, skips saving and changing the transform.
	if (Rotation.Yaw == 0.0)
	{
		Painter.FillRect(Position, Size, Color);
		return;
	}
	// PivotPoint is a fraction of the size: Position (10, 20), Size (100, 40) and pivot (0.5, 0.5)
	// give (60, 40).
	const FVector2D Pivot = Position + Size * PivotPoint;
	// Moving to the pivot, turning, then moving back leaves the pivot where it was; without the
	// two moves the rectangle would swing around the canvas origin. Save and Restore keep the turn
	// from reaching later items.
	Painter.Save();
	Painter.Translate(Pivot);
	Painter.Rotate(Rotation.Yaw);
	Painter.Translate(-Pivot);
	Painter.FillRect(Position, Size, Color);
	Painter.Restore();
}

// ---------------------------------------------------------------------------------------------------
// FCanvasLineItem

FCanvasLineItem::FCanvasLineItem(const FVector2D& InPosition, const FVector2D& InEndPos)
    : FCanvasItem(InPosition), Origin(InPosition, 0.0), EndPos(InEndPos, 0.0)
{
}

// Origin and EndPos keep their z, but Draw passes on x and y alone.
FCanvasLineItem::FCanvasLineItem(const FVector& InPosition, const FVector& InEndPos)
    : FCanvasItem(FVector2D(InPosition)), Origin(InPosition), EndPos(InEndPos)
{
}

void FCanvasLineItem::Draw(FCanvas* InCanvas)
{
	if (!InCanvas)
	{
		return;
	}
	InCanvas->SetBlendMode(BlendMode);
	InCanvas->GetPainter().DrawLine(FVector2D(Origin), FVector2D(EndPos), LineThickness, Color);
}

// Draw reads Origin and not Position, so the inherited version, which sets only Position, would
// leave the line where it was.
void FCanvasLineItem::Draw(FCanvas* InCanvas, const FVector2D& InPosition)
{
	Position = InPosition;
	Origin = FVector(InPosition, 0.0);
	Draw(InCanvas);
}

// ---------------------------------------------------------------------------------------------------
// FCanvasBoxItem

FCanvasBoxItem::FCanvasBoxItem(const FVector2D& InPosition, const FVector2D& InSize) : FCanvasItem(InPosition), Size(InSize) {}

void FCanvasBoxItem::Draw(FCanvas* InCanvas)
{
	if (!InCanvas)
	{
		return;
	}
	InCanvas->SetBlendMode(BlendMode);
	InCanvas->GetPainter().StrokeRect(Position, Size, LineThickness, Color);
}

// ---------------------------------------------------------------------------------------------------
// FCanvasTriangleItem

FCanvasTriangleItem::FCanvasTriangleItem(
    const FVector2D& InPointA, const FVector2D& InPointB, const FVector2D& InPointC, const FTexture* InTexture)
    : FCanvasTriangleItem(InPointA, InPointB, InPointC, FVector2D(0, 0), FVector2D(1, 0), FVector2D(1, 1), InTexture)
{
}

FCanvasTriangleItem::FCanvasTriangleItem(const FVector2D& InPointA, const FVector2D& InPointB, const FVector2D& InPointC,
    const FVector2D& InTexCoordPointA, const FVector2D& InTexCoordPointB, const FVector2D& InTexCoordPointC, const FTexture* InTexture)
    : FCanvasItem(InPointA), Texture(InTexture)
{
	// The corner colours stay at their white default until SetColor is called, so a textured
	// triangle starts untinted.
	FCanvasUVTri& Tri = TriangleList.AddDefaulted_GetRef();
	Tri.V0_Pos = InPointA;
	Tri.V1_Pos = InPointB;
	Tri.V2_Pos = InPointC;
	Tri.V0_UV = InTexCoordPointA;
	Tri.V1_UV = InTexCoordPointB;
	Tri.V2_UV = InTexCoordPointC;
}

// An empty list has no first corner to read, so Position falls back to zero. Draw takes its points
// from the corners, not from Position.
FCanvasTriangleItem::FCanvasTriangleItem(const TArray<FCanvasUVTri>& InTriangleList, const FTexture* InTexture)
    : FCanvasItem(InTriangleList.IsEmpty() ? FVector2D::ZeroVector : InTriangleList[0].V0_Pos), TriangleList(InTriangleList),
      Texture(InTexture)
{
}

// Draw uses the corner colours and not Color, so both are set. Triangles added to the list after
// this call keep the colours they came with.
void FCanvasTriangleItem::SetColor(const FLinearColor& InColor)
{
	FCanvasItem::SetColor(InColor);
	for (FCanvasUVTri& Tri : TriangleList)
	{
		Tri.V0_Color = Tri.V1_Color = Tri.V2_Color = InColor;
	}
}

void FCanvasTriangleItem::Draw(FCanvas* InCanvas)
{
	if (!InCanvas || TriangleList.IsEmpty())
	{
		return;
	}
	InCanvas->SetBlendMode(BlendMode);
	// One buffer for every item of the frame: a chart draws its bodies as one list of thousands.
	static thread_local std::vector<FPainterVertex> Vertices;
	// The buffer still holds the previous item's vertices. Clearing drops them but keeps the
	// memory, so later lists of similar length need no new allocation.
	Vertices.clear();
	// Three vertices for each triangle, so 1000 triangles reserve 3000. The cast comes before the
	// multiplication so the product is not computed in 32 bits.
	Vertices.reserve(static_cast<size_t>(TriangleList.Num()) * 3);
	for (const FCanvasUVTri& Tri : TriangleList)
	{
		// Corners go in as consecutive groups of three, which is how the painter tells one
		// triangle from the next.
		Vertices.push_back(FPainterVertex{Tri.V0_Pos, Tri.V0_Color, Tri.V0_UV});
		Vertices.push_back(FPainterVertex{Tri.V1_Pos, Tri.V1_Color, Tri.V1_UV});
		Vertices.push_back(FPainterVertex{Tri.V2_Pos, Tri.V2_Color, Tri.V2_UV});
	}
	FCairoPainter& Painter = InCanvas->GetPainter();
	if (IsSolid(Texture))
	{
		// The count passed is vertices, not triangles.
		Painter.FillTriangles(Vertices.data(), static_cast<int32>(Vertices.size()));
	}
	else
	{
		Painter.DrawImageTriangles(Texture->GetSurface(), Vertices.data(), static_cast<int32>(Vertices.size()));
	}
}

// ---------------------------------------------------------------------------------------------------
// FCanvasPolygonItem

FCanvasPolygonItem::FCanvasPolygonItem(const TArray<FVector2D>& InPoints, const FLinearColor& InColor)
    : FCanvasItem(InPoints.IsEmpty() ? FVector2D::ZeroVector : InPoints[0]), Points(InPoints)
{
	SetColor(InColor);
}

void FCanvasPolygonItem::Draw(FCanvas* InCanvas)
{
	// Fewer than three points enclose no area.
	if (!InCanvas || Points.Num() < 3)
	{
		return;
	}
	InCanvas->SetBlendMode(BlendMode);
	InCanvas->GetPainter().FillPolygon(Points.GetData(), Points.Num(), Color);
}

// ---------------------------------------------------------------------------------------------------
// FCanvasTextItem

FCanvasTextItem::FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const UFont* InFont, const FLinearColor& InColor)
    : FCanvasItem(InPosition), Text(InText), Font(InFont)
{
	// The base class default is Opaque, which would ignore the colour's alpha.
	BlendMode = SE_BLEND_Translucent;
	SetColor(InColor);
}

// Font may be null here, when the info does not refer to a UFont. That is fine because
// MakeItemFont looks at SlateFontInfo first.
FCanvasTextItem::FCanvasTextItem(
    const FVector2D& InPosition, const FText& InText, const FSlateFontInfo& InFontInfo, const FLinearColor& InColor)
    : FCanvasItem(InPosition), Text(InText), Font(Cast<UFont>(InFontInfo.FontObject.Get())), SlateFontInfo(InFontInfo)
{
	BlendMode = SE_BLEND_Translucent;
	SetColor(InColor);
}

namespace
{
	// Shared by MeasureText and Draw so that both see the same font. Scale and character spacing
	// go into the font, so sizes measured with it already include them.
	FPainterFont MakeItemFont(const FCanvasTextItem& Item)
	{
		if (Item.SlateFontInfo.IsSet())
		{
			return FPainterFont::Make(Item.SlateFontInfo.GetValue(), Item.Scale, Item.HorizSpacingAdjust);
		}
		return FPainterFont::Make(Item.Font, Item.Scale, Item.HorizSpacingAdjust);
	}
}

FVector2D FCanvasTextItem::MeasureText() const { return MakeItemFont(*this).Measure(Text.ToString()); }

void FCanvasTextItem::Draw(FCanvas* InCanvas)
{
	// Reset first, so that a Draw that returns early reports zero and not the size of an earlier
	// call.
	DrawnSize = FVector2D::ZeroVector;
	const FString& String = Text.ToString();
	if (!InCanvas || String.IsEmpty())
	{
		return;
	}
	const FPainterFont PainterFont = MakeItemFont(*this);
	if (!PainterFont.IsValid())
	{
		return;
	}
	const FVector2D Extent = PainterFont.Measure(String);
	// Centring shifts a copy. Changing Position itself would move the text further on each Draw.
	FVector2D TopLeft = Position;
	if (bCentreX)
	{
		// A text 80 wide centred on x = 100 starts at 60.
		TopLeft.X -= Extent.X * 0.5;
	}
	if (bCentreY)
	{
		TopLeft.Y -= Extent.Y * 0.5;
	}
	FPainterTextEffects Effects;
	// DisableShadow only zeroes the offset and leaves the colour, so the offset is what tells
	// whether there is a shadow.
	Effects.ShadowOffset = ShadowOffset;
	Effects.ShadowColor = ShadowColor;
	if (bOutlined)
	{
		Effects.OutlineSize = 1.0f;
		Effects.OutlineColor = OutlineColor;
	}
	InCanvas->SetBlendMode(BlendMode);
	InCanvas->GetPainter().DrawText(PainterFont, String, TopLeft, Color, Effects);
	DrawnSize = Extent;
}
