#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/Font.h"

#include <memory>
#include <vector>

class UTexture;

// The area and font a text is sized or wrapped in: a box at DrawX, DrawY of DrawXL x DrawYL, a font
// (at its LegacyFontSize), a scale and extra pixels between characters.
struct FTextSizingParameters
{
	FTextSizingParameters() = default;
	FTextSizingParameters(
	    float InDrawX, float InDrawY, float InDrawXL, float InDrawYL, const UFont* InFont = nullptr, float InSpacingAdjust = 0.0f)
	    : DrawX(InDrawX), DrawY(InDrawY), DrawXL(InDrawXL), DrawYL(InDrawYL), Scaling(1.0, 1.0), DrawFont(InFont),
	      SpacingAdjust(InSpacingAdjust, 0.0)
	{
	}
	FTextSizingParameters(const UFont* InFont, float InScaleX, float InScaleY) : Scaling(InScaleX, InScaleY), DrawFont(InFont) {}

	float DrawX = 0.0f;
	float DrawY = 0.0f;
	float DrawXL = 0.0f;
	float DrawYL = 0.0f;
	FVector2D Scaling = FVector2D(1.0, 1.0);
	const UFont* DrawFont = nullptr;
	FVector2D SpacingAdjust = FVector2D::ZeroVector;
};

// One line of wrapped text and its size.
struct FWrappedStringElement
{
	FWrappedStringElement() = default;
	FWrappedStringElement(const TCHAR* InValue, float InWidth, float InHeight) : Value(InValue), LineExtent(InWidth, InHeight) {}
	FWrappedStringElement(const FString& InValue, float InWidth, float InHeight) : Value(InValue), LineExtent(InWidth, InHeight) {}

	FString Value;
	FVector2D LineExtent;
};

// Breaks a text into lines no wider than the sizing box (DrawXL): at spaces where it can, inside a
// word that alone is wider than the box, and at every "\n". Spaces at a break are dropped; no line is
// dropped for the box's height.
class FCanvasWordWrapper
{
public:
	// Per line: the index of its first character in the text and one past its last.
	using FWrappedLineData = TArray<TPair<int32, int32>>;

	FCanvasWordWrapper() = default;
	void Execute(const TCHAR* const InString, const FTextSizingParameters& InParameters, TArray<FWrappedStringElement>& OutStrings,
	    FWrappedLineData* const OutWrappedLineData);
	// The first line starts FirstLineOffset pixels into the box.
	void Execute(const TCHAR* const InString, const FTextSizingParameters& InParameters, float FirstLineOffset,
	    TArray<FWrappedStringElement>& OutStrings, FWrappedLineData* const OutWrappedLineData);
};

// The items a canvas drew, each copied as it was drawn: what a painting put on its target, to be
// looked at by tests or drawn again elsewhere. Textures and fonts are referred to, not copied, so a
// recording is replayed while they live.
class FCanvasItemRecording
{
public:
	FCanvasItemRecording() = default;
	FCanvasItemRecording(const FCanvasItemRecording&) = delete;
	FCanvasItemRecording& operator=(const FCanvasItemRecording&) = delete;

	// Items of kinds the canvas does not know are left out.
	void Add(const FCanvasItem& Item);
	void Reset() { Recorded.clear(); }
	int32 Num() const { return static_cast<int32>(Recorded.size()); }
	const FCanvasItem& operator[](int32 Index) const { return *Recorded[static_cast<size_t>(Index)]; }
	// The recorded items of one kind, in the order drawn.
	template <typename T>
	TArray<const T*> Items() const
	{
		TArray<const T*> Out;
		for (const std::unique_ptr<FCanvasItem>& I : Recorded)
		{
			if (const T* Typed = dynamic_cast<const T*>(I.get()))
			{
				Out.Add(Typed);
			}
		}
		return Out;
	}
	// Draws every item again, in order, onto that canvas.
	void Replay(FCanvas& Target) const;

private:
	std::vector<std::unique_ptr<FCanvasItem>> Recorded;
};

// The canvas a render target is drawn with. One object serves every render target (the game keeps
// the pointer it is handed and draws through it into whichever target is being painted): SizeX,
// SizeY, ClipX, ClipY and Canvas describe the target being drawn, and Canvas is null when none is
// (then every draw call does nothing). Colours are linear; see FCairoPainter for how they land.
class UCanvas : public UObject
{
	DECLARE_KALV_CLASS(UCanvas, UObject)
public:
	UCanvas();
	~UCanvas() override;

	// The shared canvas of render-target drawing (rooted, made on first use).
	static UCanvas* GetSharedCanvas();

	void DrawItem(FCanvasItem& Item);
	void DrawItem(FCanvasItem& Item, const FVector2D& InPosition);
	void DrawItem(FCanvasItem& Item, float X, float Y);

	void K2_DrawLine(FVector2D ScreenPositionA = FVector2D(0, 0), FVector2D ScreenPositionB = FVector2D(0, 0), float Thickness = 1.0f,
	    FLinearColor RenderColor = FLinearColor::White);
	// A null texture draws white.
	void K2_DrawTexture(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D ScreenSize, FVector2D CoordinatePosition,
	    FVector2D CoordinateSize = FVector2D(1, 1), FLinearColor RenderColor = FLinearColor::White,
	    EBlendMode BlendMode = BLEND_Translucent, float Rotation = 0.0f, FVector2D PivotPoint = FVector2D(0.5, 0.5));
	void K2_DrawText(UFont* RenderFont, const FString& RenderText, FVector2D ScreenPosition, FVector2D Scale = FVector2D(1.0, 1.0),
	    FLinearColor RenderColor = FLinearColor::White, float Kerning = 0.0f, FLinearColor ShadowColor = FLinearColor(0, 0, 0, 1),
	    FVector2D ShadowOffset = FVector2D(1, 1), bool bCentreX = false, bool bCentreY = false, bool bOutlined = false,
	    FLinearColor OutlineColor = FLinearColor(0, 0, 0, 1));
	void K2_DrawBox(FVector2D ScreenPosition, FVector2D ScreenSize, float Thickness = 1.0f, FLinearColor RenderColor = FLinearColor::White);
	// A filled regular polygon around ScreenPosition; fewer than 3 sides draw nothing.
	void K2_DrawPolygon(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D Radius = FVector2D(1, 1), int32 NumberOfSides = 3,
	    FLinearColor RenderColor = FLinearColor::White);
	void K2_DrawTriangle(UTexture* RenderTexture, TArray<FCanvasUVTri> Triangles);
	// Width and height of the text in the font at its LegacyFontSize, times Scale; (0, 0) for no font.
	FVector2D K2_TextSize(UFont* RenderFont, const FString& RenderText, FVector2D Scale = FVector2D(1.0, 1.0));
	FVector2D K2_StrLen(UFont* RenderFont, const FString& RenderText);

	void TextSize(const UFont* InFont, const FString& InText, float& XL, float& YL, float ScaleX = 1.0f, float ScaleY = 1.0f);
	void TextSize(const UFont* InFont, const FString& InText, double& XL, double& YL, float ScaleX = 1.0f, float ScaleY = 1.0f);
	// Returns the width rounded up.
	int32 StrLen(const UFont* InFont, const FString& InText, float& XL, float& YL, bool bDPIAware = false);
	int32 StrLen(const UFont* InFont, const FString& InText, double& XL, double& YL, bool bDPIAware = false);
	void WrapString(FTextSizingParameters& Parameters, const float InCurX, const TCHAR* const pText,
	    TArray<FWrappedStringElement>& out_Lines, FCanvasWordWrapper::FWrappedLineData* const OutWrappedLineData = nullptr);

	// Draws with DrawColor; returns the width drawn.
	float DrawText(const UFont* InFont, const FString& InText, float X, float Y, float XScale = 1.0f, float YScale = 1.0f);
	// U, V, UL, VL in texels of the texture; tinted by DrawColor.
	void DrawTile(UTexture* Tex, float X, float Y, float XL, float YL, float U, float V, float UL, float VL,
	    EBlendMode BlendMode = BLEND_Translucent);

	void SetDrawColor(uint8 R, uint8 G, uint8 B, uint8 A = 255) { DrawColor = FColor(R, G, B, A); }
	void SetDrawColor(FColor Color) { DrawColor = Color; }
	void SetClip(float X, float Y)
	{
		ClipX = X;
		ClipY = Y;
	}
	// Origin 0, clip to the whole target, white draw colour.
	void Reset(bool bKeepOrigin = false);
	// Opaque line items drawn together (see FCairoPainter::SetLineBatching) in the target being
	// drawn; returns whether they were before. Ends with the target's drawing.
	bool SetLineBatching(bool bEnabled);
	bool IsLineBatching() const;

	float OrgX = 0.0f;
	float OrgY = 0.0f;
	float ClipX = 0.0f;
	float ClipY = 0.0f;
	FColor DrawColor = FColor::White;
	bool bCenterX = false;
	bool bCenterY = false;
	bool bNoSmooth = false;
	int32 SizeX = 0;
	int32 SizeY = 0;
	// The target being drawn; null outside drawing.
	FCanvas* Canvas = nullptr;
	// While set, every item drawn through this canvas is also copied into it (not owned).
	FCanvasItemRecording* Recording = nullptr;

	// Drawing into a target opens a level; levels nest (a target repainted while another is being drawn)
	// and each close brings back the target before it. For the render targets and the rendering
	// library; game code does not call these.
	void BeginDrawing(FPainterSurface* Surface, UTexture* Target);
	void EndDrawing();
	int32 GetDrawingDepth() const { return static_cast<int32>(Levels.size()); }

private:
	struct FLevel
	{
		std::unique_ptr<FCanvas> Canvas;
		UTexture* Target = nullptr;
		float OrgX, OrgY, ClipX, ClipY;
		FColor DrawColor;
		int32 SizeX, SizeY;
	};
	std::vector<FLevel> Levels;
};
