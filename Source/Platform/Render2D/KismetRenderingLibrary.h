#pragma once

#include "Render2D/TextureRenderTarget2D.h"

class UCanvas;

// What BeginDrawCanvasToRenderTarget hands back for the matching end.
struct FDrawToRenderTargetContext
{
	UTextureRenderTarget2D* RenderTarget = nullptr;
	// The shared canvas's drawing level this draw opened (0 when none was opened).
	int32 DrawingDepth = 0;
};

// Drawing into render targets from game code.
class UKismetRenderingLibrary : public UObject
{
	DECLARE_KALV_CLASS(UKismetRenderingLibrary, UObject)
public:
	// A new target of Width x Height cleared to ClearColor; null for a size of 0 or beyond the limits.
	static UTextureRenderTarget2D* CreateRenderTarget2D(UObject* WorldContextObject, int32 Width = 256, int32 Height = 256,
	    ETextureRenderTargetFormat Format = RTF_RGBA16f, FLinearColor ClearColor = FLinearColor::Black, bool bAutoGenerateMipMaps = false,
	    bool bSupportUAVs = false);
	// Every pixel set to ClearColor (also while a canvas is open on it).
	static void ClearRenderTarget2D(
	    UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget, FLinearColor ClearColor = FLinearColor(0, 0, 0, 1));
	// Opens the shared canvas on the target, without clearing it. Canvas is the shared canvas in any
	// case; for a null target or one without pixels it has nothing to draw into (its draws do nothing)
	// and a log line says why. Each Begin wants its End with the same context.
	static void BeginDrawCanvasToRenderTarget(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget, UCanvas*& Canvas,
	    FVector2D& Size, FDrawToRenderTargetContext& Context);
	static void EndDrawCanvasToRenderTarget(UObject* WorldContextObject, const FDrawToRenderTargetContext& Context);
	// The target as a PNG file FileName in FilePath.
	static bool ExportRenderTarget(
	    UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget, const FString& FilePath, const FString& FileName);
	// One pixel, straight alpha; transparent black outside the target.
	static FColor ReadRenderTargetPixel(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget, int32 X, int32 Y);
};
