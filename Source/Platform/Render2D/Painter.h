#pragma once

#include "Core/CoreMinimal.h"
#include "Render2D/Font.h"

#include <memory>

// Pixels the painter draws into or reads from: B8G8R8A8 rows with premultiplied alpha (what cairo
// calls ARGB32 on a little-endian machine). The bytes are sRGB-encoded, as a display shows them.
class FPainterSurface
{
public:
	// Larger surfaces are refused: a side beyond MaxDimension or more than MaxPixels in all.
	static constexpr int32 MaxDimension = 16384;
	static constexpr int64 MaxPixels = int64(8192) * 8192;

	FPainterSurface();
	~FPainterSurface();
	FPainterSurface(const FPainterSurface&) = delete;
	FPainterSurface& operator=(const FPainterSurface&) = delete;

	static bool IsAcceptableSize(int64 Width, int64 Height);

	// Transparent pixels of the given size. A size that is not acceptable leaves the surface empty,
	// logs why and returns false.
	bool Allocate(int32 Width, int32 Height);
	// Draws into memory the caller owns and keeps alive (a window's back buffer): premultiplied
	// B8G8R8A8 rows, Stride bytes apart (a multiple of 4).
	bool WrapExternal(uint8* Pixels, int32 Width, int32 Height, int32 Stride);
	void Release();

	bool IsValid() const { return NativeSurface != nullptr; }
	int32 GetWidth() const { return Width; }
	int32 GetHeight() const { return Height; }
	int32 GetStride() const { return Stride; }
	// Premultiplied pixel rows; call MarkDirty after writing them directly.
	uint8* GetData();
	const uint8* GetData() const;
	void MarkDirty();
	// Changes every time the pixels change through this class or a painter on it.
	uint64 GetRevision() const { return Revision; }

	// Every pixel set to a straight-alpha colour, whatever was there.
	void Fill(FColor Color);
	// Straight-alpha pixels in memory order B, G, R, A (FColor's layout), row after row.
	void ReadPixels(TArray<FColor>& OutPixels) const;
	FColor GetPixel(int32 X, int32 Y) const;
	// Replaces the pixels with straight-alpha rows of Width * 4 bytes, B, G, R, A or R, G, B, A.
	// The surface is reallocated when the size differs. False (and an unchanged surface) for a size
	// that is not acceptable or too little data.
	bool WritePixels(const uint8* Source, int64 SourceBytes, int32 InWidth, int32 InHeight, bool bSourceIsRGBA);
	// Same pixels, same size.
	bool CopyFrom(const FPainterSurface& Other);

	// The surface as a PNG file (straight alpha); false with a log line when it cannot be written.
	bool SavePng(const FString& Path) const;

	// The cairo surface, for the painter's own code.
	void* GetNativeHandle() const { return NativeSurface; }
	// A copy of the pixels multiplied by a colour, kept until the pixels or the colour change.
	const FPainterSurface& GetTinted(FColor Tint) const;

private:
	void Touch() { ++Revision; }

	void* NativeSurface = nullptr;
	int32 Width = 0;
	int32 Height = 0;
	int32 Stride = 0;
	uint64 Revision = 1;

	mutable std::unique_ptr<FPainterSurface> TintCache;
	mutable uint32 TintCacheColor = 0;
	mutable uint64 TintCacheRevision = 0;

	friend class FCairoPainter;
};

// A rectangle of whole pixels on a surface.
struct FPainterRect
{
	int32 X = 0;
	int32 Y = 0;
	int32 Width = 0;
	int32 Height = 0;

	bool IsEmpty() const { return Width <= 0 || Height <= 0; }
	int64 Area() const { return IsEmpty() ? 0 : int64(Width) * Height; }
	bool operator==(const FPainterRect& O) const { return X == O.X && Y == O.Y && Width == O.Width && Height == O.Height; }
};

// How a primitive combines with what is below it.
enum class EPainterBlend : uint8
{
	// Colour written as is with full opacity; images keep their own alpha.
	Opaque,
	// Alpha blending over the destination.
	Translucent,
	// Colour times alpha added to the destination.
	Additive,
	// Destination multiplied by the colour.
	Modulate,
	// Destination alpha removed where the primitive covers it.
	Holdout,
};

// One corner of a triangle: where it is, its colour and, for textured triangles, its texture
// coordinate (0..1 across the image).
struct FPainterVertex
{
	FVector2D Position;
	FLinearColor Color = FLinearColor::White;
	FVector2D UV;
};

// Extras of a text: a drop shadow drawn first, an outline around the glyphs.
struct FPainterTextEffects
{
	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColor = FLinearColor::Transparent;
	float OutlineSize = 0.0f;
	FLinearColor OutlineColor = FLinearColor::Black;
};

// The 2D painter of the engine layer, over cairo: canvases of render targets and the widget layer
// draw through it. Colours are linear (FLinearColor) and are sRGB-encoded into the target, so an
// FColor turned into a linear colour lands on the target as the same FColor.
//
// Geometry conventions: pixel (x, y) covers [x, x + 1) x [y, y + 1). A line of odd whole thickness
// is centred on the pixel centres, so a 1-pixel line from (0, 10) to (100, 10) covers row 10, columns
// 0 to 100; lines have square ends, and a line of zero length is a dot of its thickness.
// Coordinates that are not finite make a primitive draw nothing.
class FCairoPainter
{
public:
	explicit FCairoPainter(FPainterSurface& Target);
	~FCairoPainter();
	FCairoPainter(const FCairoPainter&) = delete;
	FCairoPainter& operator=(const FCairoPainter&) = delete;

	bool IsValid() const;
	int32 GetWidth() const;
	int32 GetHeight() const;

	// Transform, clip, blend and antialiasing are saved and restored together.
	void Save();
	void Restore();
	void Translate(const FVector2D& Offset);
	// Degrees, clockwise on screen (y grows downwards).
	void Rotate(double Degrees);
	// Zero or non-finite factors are ignored.
	void Scale(const FVector2D& Factors);
	void ResetTransform();
	// Intersects the clip with a rectangle in the current transform.
	void ClipRect(const FVector2D& Position, const FVector2D& Size);
	void ClipRoundedRect(const FVector2D& Position, const FVector2D& Size, float Radius);
	// Back to the region clip (the whole target when none is set).
	void ResetClip();
	// Limits everything painted from now on, Clear included, to these pixel rectangles; ResetClip keeps
	// them. Call before any Save.
	void SetRegionClip(const TArray<FPainterRect>& Region);
	void SetBlend(EPainterBlend InBlend);
	EPainterBlend GetBlend() const;
	void SetAntialias(bool bEnabled);
	// While on, opaque lines (DrawLine) are gathered and drawn together, one fill and one stroke a
	// colour, when anything else is drawn or the state changes: the pixels are those of the lines
	// drawn one by one, except where lines of different colours cross (the order among colours is
	// lost) and at anti-aliased edges that overlap. A pixel column a chain of lines crosses many
	// times keeps its first, lowest, highest and last point.
	void SetLineBatching(bool bEnabled);
	bool IsBatchingLines() const;

	// The whole target (within the clip) set to the colour, blend ignored.
	void Clear(const FLinearColor& Color);
	void FillRect(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Color);
	// Corner radius clamped to half the shorter side.
	void FillRoundedRect(const FVector2D& Position, const FVector2D& Size, float Radius, const FLinearColor& Color);
	// The outline centred on the rectangle's edges.
	void StrokeRect(const FVector2D& Position, const FVector2D& Size, float Thickness, const FLinearColor& Color);
	void StrokeRoundedRect(const FVector2D& Position, const FVector2D& Size, float Radius, float Thickness, const FLinearColor& Color);
	void FillEllipse(const FVector2D& Center, const FVector2D& Radius, const FLinearColor& Color);
	// Thickness 0 or less draws 1 pixel wide.
	void DrawLine(const FVector2D& From, const FVector2D& To, float Thickness, const FLinearColor& Color);
	// Joined segments (round joins), one stroke.
	void DrawPolyline(const FVector2D* Points, int32 Count, float Thickness, const FLinearColor& Color, bool bClosed = false);
	void FillPolygon(const FVector2D* Points, int32 Count, const FLinearColor& Color);
	// Count vertices, three per triangle; each corner's colour is interpolated across its triangle.
	void FillTriangles(const FPainterVertex* Vertices, int32 Count);
	// Textured triangles: UVs map the image onto each triangle, tinted by the first corner's colour.
	void DrawImageTriangles(const FPainterSurface& Image, const FPainterVertex* Vertices, int32 Count);

	// The image's part from UV0 to UV1 (0..1 across it; beyond that it repeats) stretched over the
	// rectangle, multiplied by Tint, turned by RotationDegrees about Pivot (0..1 across the rectangle).
	void DrawImage(const FPainterSurface& Image, const FVector2D& Position, const FVector2D& Size, const FVector2D& UV0 = FVector2D(0, 0),
	    const FVector2D& UV1 = FVector2D(1, 1), const FLinearColor& Tint = FLinearColor::White, float RotationDegrees = 0.0f,
	    const FVector2D& Pivot = FVector2D(0.5, 0.5));

	// Text with its top-left corner (the top of its first line box) at TopLeft; "\n" starts a line.
	// Returns the size it took (the font's Measure).
	FVector2D DrawText(const FPainterFont& Font, const FString& Text, const FVector2D& TopLeft, const FLinearColor& Color,
	    const FPainterTextEffects& Effects = FPainterTextEffects());

	// Finishes pending work so the target's pixels can be read.
	void Flush();

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};

// The same colour rule as FLinearColor::ToFColor(true), by table: the painter encodes every colour.
FColor KalvEncodeLinearColor(const FLinearColor& Color);
