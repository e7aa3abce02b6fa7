#pragma once

#include "ImageWrapper/IImageWrapper.h"

// Finds the format of image bytes and makes wrappers for the formats that have a codec.
class IImageWrapperModule
{
public:
	virtual ~IImageWrapperModule() = default;

	// By the first bytes only; Invalid when nothing matches.
	virtual EImageFormat DetectImageFormat(const void* CompressedData, int64 CompressedSize) = 0;
	// Null for formats without a codec here (PNG, JPEG and BMP have one; BMP is read-only).
	virtual TSharedPtr<IImageWrapper> CreateImageWrapper(EImageFormat InFormat) = 0;
};

class FImageWrapperModule : public IImageWrapperModule
{
public:
	// The process-wide module, loaded on first use.
	static IImageWrapperModule& Get();

	EImageFormat DetectImageFormat(const void* CompressedData, int64 CompressedSize) override;
	TSharedPtr<IImageWrapper> CreateImageWrapper(EImageFormat InFormat) override;
};
