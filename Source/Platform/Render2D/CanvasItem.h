#pragma once

#include "Core/CoreMinimal.h"
#include "Render2D/CanvasTypes.h"
#include "Render2D/SlateFontInfo.h"

class FTexture;
class UFont;

// Something drawn on a canvas with UCanvas::DrawItem (or FCanvas::DrawItem): position, colour,
// blend mode, and a Draw that paints it.
class FCanvasItem
{
public:
	explicit FCanvasItem(const FVector2D& InPosition) : Position(InPosition) {}
	virtual ~FCanvasItem() = default;

	virtual void Draw(FCanvas* InCanvas) = 0;
	virtual void Draw(FCanvas* InCanvas, const FVector2D& InPosition)
	{
		Position = InPosition;
		Draw(InCanvas);
	}
	virtual void Draw(FCanvas* InCanvas, float X, float Y) { Draw(InCanvas, FVector2D(X, Y)); }
	virtual void SetColor(const FLinearColor& InColor) { Color = InColor; }

	FVector2D Position;
	float StereoDepth = 0.0f;
	ESimpleElementBlendMode BlendMode = SE_BLEND_Opaque;
	bool bFreezeTime = false;
	FLinearColor Color = FLinearColor::White;
};

// A rectangle: a solid colour, or a texture's part from UV0 to UV1 tinted by the colour, turned by
// Rotation.Yaw degrees about PivotPoint (0..1 across the rectangle). Size 0 draws nothing; a negative
// size flips it.
class FCanvasTileItem : public FCanvasItem
{
public:
	using FCanvasItem::Draw;

	FCanvasTileItem(const FVector2D& InPosition, const FVector2D& InSize, const FLinearColor& InColor);
	// The texture at its own size.
	FCanvasTileItem(const FVector2D& InPosition, const FTexture* InTexture, const FLinearColor& InColor);
	FCanvasTileItem(const FVector2D& InPosition, const FTexture* InTexture, const FVector2D& InSize, const FLinearColor& InColor);
	FCanvasTileItem(const FVector2D& InPosition, const FTexture* InTexture, const FVector2D& InSize, const FVector2D& InUV0,
	    const FVector2D& InUV1, const FLinearColor& InColor);

	void Draw(FCanvas* InCanvas) override;

	FVector2D Size;
	float Z = 1.0f;
	FVector2D UV0 = FVector2D(0, 0);
	FVector2D UV1 = FVector2D(1, 1);
	// Null or GWhiteTexture: a solid fill.
	const FTexture* Texture = nullptr;
	FRotator Rotation;
	FVector2D PivotPoint = FVector2D(0.5, 0.5);
};

// A straight line from Origin to EndPos (z ignored). LineThickness 0 draws 1 pixel wide.
class FCanvasLineItem : public FCanvasItem
{
public:
	using FCanvasItem::Draw;

	FCanvasLineItem() : FCanvasItem(FVector2D::ZeroVector) {}
	FCanvasLineItem(const FVector2D& InPosition, const FVector2D& InEndPos);
	FCanvasLineItem(const FVector& InPosition, const FVector& InEndPos);

	void Draw(FCanvas* InCanvas) override;
	// Moves the start; the end stays.
	void Draw(FCanvas* InCanvas, const FVector2D& InPosition) override;
	void SetEndPos(const FVector2D& InEndPos) { EndPos = FVector(InEndPos, 0.0); }

	FVector Origin;
	FVector EndPos;
	float LineThickness = 0.0f;
};

// The outline of a rectangle, centred on its edges.
class FCanvasBoxItem : public FCanvasItem
{
public:
	using FCanvasItem::Draw;

	FCanvasBoxItem(const FVector2D& InPosition, const FVector2D& InSize);

	void Draw(FCanvas* InCanvas) override;

	FVector2D Size;
	float LineThickness = 0.0f;
};

// One triangle of an FCanvasTriangleItem: positions, texture coordinates, colours per corner.
struct FCanvasUVTri
{
	FVector2D V0_Pos;
	FVector2D V0_UV;
	FLinearColor V0_Color = FLinearColor::White;
	FVector2D V1_Pos;
	FVector2D V1_UV;
	FLinearColor V1_Color = FLinearColor::White;
	FVector2D V2_Pos;
	FVector2D V2_UV;
	FLinearColor V2_Color = FLinearColor::White;
};

// A list of triangles drawn as one item, solid (null texture or GWhiteTexture: the corner colours,
// interpolated) or textured (tinted by each triangle's first corner colour).
class FCanvasTriangleItem : public FCanvasItem
{
public:
	using FCanvasItem::Draw;

	FCanvasTriangleItem(const FVector2D& InPointA, const FVector2D& InPointB, const FVector2D& InPointC, const FTexture* InTexture);
	FCanvasTriangleItem(const FVector2D& InPointA, const FVector2D& InPointB, const FVector2D& InPointC, const FVector2D& InTexCoordPointA,
	    const FVector2D& InTexCoordPointB, const FVector2D& InTexCoordPointC, const FTexture* InTexture);
	FCanvasTriangleItem(const TArray<FCanvasUVTri>& InTriangleList, const FTexture* InTexture);

	void Draw(FCanvas* InCanvas) override;
	// Every corner of every triangle takes the colour.
	void SetColor(const FLinearColor& InColor) override;

	TArray<FCanvasUVTri> TriangleList;
	const FTexture* Texture = nullptr;
};

// A closed outline filled in one colour (non-zero winding): a band between two lines as one
// shape, where as triangles every row of it would cross an edge of each.
class FCanvasPolygonItem : public FCanvasItem
{
public:
	using FCanvasItem::Draw;

	FCanvasPolygonItem(const TArray<FVector2D>& InPoints, const FLinearColor& InColor);

	void Draw(FCanvas* InCanvas) override;

	TArray<FVector2D> Points;
};

// A text with its top-left corner at Position (centred on it with bCentreX / bCentreY), in a font
// object at its LegacyFontSize or in an FSlateFontInfo, scaled, with optional shadow and outline.
class FCanvasTextItem : public FCanvasItem
{
public:
	using FCanvasItem::Draw;

	FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const UFont* InFont, const FLinearColor& InColor);
	FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const FSlateFontInfo& InFontInfo, const FLinearColor& InColor);

	void Draw(FCanvas* InCanvas) override;

	void EnableShadow(const FLinearColor& InColor, const FVector2D& InOffset = FVector2D(1.0, 1.0))
	{
		ShadowColor = InColor;
		ShadowOffset = InOffset;
	}
	void DisableShadow() { ShadowOffset = FVector2D::ZeroVector; }

	// The size the text takes, scale included (what Draw covers, before any shadow).
	FVector2D MeasureText() const;

	FText Text;
	const UFont* Font = nullptr;
	TOptional<FSlateFontInfo> SlateFontInfo;
	FVector2D Scale = FVector2D(1.0, 1.0);
	// Extra pixels between characters.
	float HorizSpacingAdjust = 0.0f;
	bool bCentreX = false;
	bool bCentreY = false;
	bool bOutlined = false;
	FLinearColor OutlineColor = FLinearColor::Black;
	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColor = FLinearColor::Black;
	float Depth = 1.0f;
	// Set by Draw: the size of what it drew.
	FVector2D DrawnSize;
};
