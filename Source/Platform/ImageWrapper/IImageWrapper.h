#pragma once

#include "Core/CoreMinimal.h"

// Byte arrays of images; our TArray already counts in int32, which the size limits below fit.
template <typename T>
using TArray64 = TArray<T>;

enum class EImageFormat : int8
{
	Invalid = -1,
	PNG = 0,
	JPEG,
	BMP,
	ICO,
	EXR,
	ICNS,
	HDR,
	TIFF,
	DDS,
};

// Channel order of raw pixels.
enum class ERGBFormat : int8
{
	Invalid = -1,
	RGBA = 0,
	BGRA,
};

// One image in one compressed format: hand it compressed bytes and read pixels, or hand it pixels
// and read the compressed stream.
class IImageWrapper
{
public:
	// Anything larger is refused before a byte of it is allocated.
	static constexpr int32 MaxDimension = 16384;
	static constexpr int64 MaxRawBytes = int64(256) * 1024 * 1024;
	static constexpr int64 MaxCompressedBytes = int64(256) * 1024 * 1024;

	virtual ~IImageWrapper() = default;

	// False when the bytes are not an image of this wrapper's format, or it is too large.
	virtual bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) = 0;
	// Packed rows of InWidth pixels, 4 bytes each at bit depth 8. False when the size does not match.
	virtual bool SetRaw(const void* InRawData, int64 InRawSize, int32 InWidth, int32 InHeight, ERGBFormat InFormat, int32 InBitDepth) = 0;

	// The compressed stream: the bytes given to SetCompressed unchanged, or the pixels given to SetRaw
	// encoded. Quality 0 is the format's default (JPEG: 85); PNG ignores it. Empty on failure.
	virtual TArray64<uint8> GetCompressed(int32 Quality = 0) = 0;
	// The pixels, decoded on first use. Only bit depth 8 is supported. False when decoding fails.
	virtual bool GetRaw(ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData) = 0;

	virtual int32 GetWidth() const = 0;
	virtual int32 GetHeight() const = 0;
	virtual int32 GetBitDepth() const = 0;
};
