#pragma once

#include "ImageWrapper/IImageWrapper.h"

#include <cstddef>

// What every codec shares: the size limits, the copies of the compressed and raw data, and the
// conversion between channel orders. Pixels are kept as 8-bit BGRA.
class FImageWrapperBase : public IImageWrapper
{
public:
	bool SetCompressed(const void* InCompressedData, int64 InCompressedSize) final;
	bool SetRaw(const void* InRawData, int64 InRawSize, int32 InWidth, int32 InHeight, ERGBFormat InFormat, int32 InBitDepth) final;
	TArray64<uint8> GetCompressed(int32 Quality = 0) final;
	bool GetRaw(ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData) final;
	int32 GetWidth() const final { return Width; }
	int32 GetHeight() const final { return Height; }
	int32 GetBitDepth() const final { return Width > 0 ? 8 : 0; }

	// Width and height both within MaxDimension and 4 bytes a pixel within MaxRawBytes.
	static bool IsAcceptableSize(int64 InWidth, int64 InHeight);

protected:
	// Reads only the dimensions; false for bytes that are not this format.
	virtual bool ReadHeader(const uint8* Data, size_t Size, int32& OutWidth, int32& OutHeight) = 0;
	// Decodes into OutBgra, which holds Width * Height * 4 bytes.
	virtual bool Decode(const uint8* Data, size_t Size, int32 InWidth, int32 InHeight, uint8* OutBgra) = 0;
	// Encodes packed BGRA rows; false when the format has no encoder here.
	virtual bool Encode(const uint8* Bgra, int32 InWidth, int32 InHeight, int32 Quality, TArray<uint8>& Out) = 0;

private:
	void Clear();

	TArray<uint8> Compressed;
	TArray<uint8> RawBgra;
	int32 Width = 0;
	int32 Height = 0;
	// Compressed was made here from RawBgra at this quality (0 when it came from SetCompressed).
	bool bCompressedFromRaw = false;
	int32 CompressedQuality = 0;
	bool bDecodeFailed = false;
};

TSharedPtr<IImageWrapper> MakePngImageWrapper();
TSharedPtr<IImageWrapper> MakeJpegImageWrapper();
TSharedPtr<IImageWrapper> MakeBmpImageWrapper();
