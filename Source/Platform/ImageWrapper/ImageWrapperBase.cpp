/*
 * Keeps one image as compressed bytes, BGRA pixels or both, and makes the missing form on request
 * through the codec's Encode or Decode. SetCompressed and SetRaw clear the object first, so a
 * refused input leaves it empty and not with the previous image. Converted results are kept for
 * later calls. The getters that fill these caches take no lock, so they must not run on one object
 * from several threads at once.
 */
#include "ImageWrapper/ImageWrapperBase.h"

#include <cstring>
#include <new>

namespace
{
	bool IsSupportedRaw(ERGBFormat Format, int32 BitDepth)
	{
		return BitDepth == 8 && (Format == ERGBFormat::BGRA || Format == ERGBFormat::RGBA);
	}

	// Copies 4-byte pixels, swapping the first and third channel when the orders differ.
	void CopyPixels(const uint8* From, ERGBFormat FromFormat, uint8* To, ERGBFormat ToFormat, size_t PixelCount)
	{
		if (FromFormat == ToFormat)
		{
			std::memcpy(To, From, PixelCount * 4);
			return;
		}
		for (size_t I = 0; I < PixelCount; ++I, From += 4, To += 4)
		{
			To[0] = From[2];
			To[1] = From[1];
			To[2] = From[0];
			To[3] = From[3];
		}
	}
}

bool FImageWrapperBase::IsAcceptableSize(int64 InWidth, int64 InHeight)
{
	// Each side is limited before the product is formed, so it fits in int64. The byte limit is
	// the tighter one for large squares: 8192 x 8192 x 4 is exactly 256 MiB and passes, while
	// 16384 x 16384 does not.
	return InWidth > 0 && InHeight > 0 && InWidth <= MaxDimension && InHeight <= MaxDimension && InWidth * InHeight * 4 <= MaxRawBytes;
}

void FImageWrapperBase::Clear()
{
	Compressed.Empty();
	RawBgra.Empty();
	Width = 0;
	Height = 0;
	bCompressedFromRaw = false;
	CompressedQuality = 0;
	bDecodeFailed = false;
}

bool FImageWrapperBase::SetCompressed(const void* InCompressedData, int64 InCompressedSize)
{
	Clear();
	if (!InCompressedData || InCompressedSize <= 0 || InCompressedSize > MaxCompressedBytes)
	{
		return false;
	}
	const uint8* Bytes = static_cast<const uint8*>(InCompressedData);
	int32 W = 0;
	int32 H = 0;
	if (!ReadHeader(Bytes, static_cast<size_t>(InCompressedSize), W, H) || !IsAcceptableSize(W, H))
	{
		return false;
	}
	// The bytes are copied only once the header and size are accepted; MaxCompressedBytes keeps
	// the count within int32.
	Compressed = TArray<uint8>(Bytes, static_cast<int32>(InCompressedSize));
	Width = W;
	Height = H;
	return true;
}

bool FImageWrapperBase::SetRaw(const void* InRawData, int64 InRawSize, int32 InWidth, int32 InHeight, ERGBFormat InFormat, int32 InBitDepth)
{
	Clear();
	// The dimensions are checked before they are multiplied, and the size must match exactly, with
	// no row padding.
	if (!InRawData || !IsSupportedRaw(InFormat, InBitDepth) || !IsAcceptableSize(InWidth, InHeight) ||
	    InRawSize != int64(InWidth) * InHeight * 4)
	{
		return false;
	}
	RawBgra.SetNum(static_cast<int32>(InRawSize));
	CopyPixels(static_cast<const uint8*>(InRawData), InFormat, RawBgra.GetData(), ERGBFormat::BGRA, size_t(InWidth) * size_t(InHeight));
	Width = InWidth;
	Height = InHeight;
	return true;
}

TArray64<uint8> FImageWrapperBase::GetCompressed(int32 Quality)
{
	// A stream from SetCompressed is returned whatever the quality, while one encoded here is
	// reused only for the same quality. Asking for 85 and then 60 encodes twice, both times from
	// RawBgra, so losses do not add up.
	if (!Compressed.IsEmpty() && (!bCompressedFromRaw || CompressedQuality == Quality))
	{
		return Compressed;
	}
	if (RawBgra.IsEmpty())
	{
		return {};
	}
	TArray<uint8> Encoded;
	// A failed encode leaves an earlier stream of another quality in place.
	if (!Encode(RawBgra.GetData(), Width, Height, Quality, Encoded) || Encoded.Num() > MaxCompressedBytes)
	{
		return {};
	}
	Compressed = std::move(Encoded);
	bCompressedFromRaw = true;
	CompressedQuality = Quality;
	return Compressed;
}

bool FImageWrapperBase::GetRaw(ERGBFormat InFormat, int32 InBitDepth, TArray<uint8>& OutRawData)
{
	if (!IsSupportedRaw(InFormat, InBitDepth) || Width <= 0 || Height <= 0)
	{
		return false;
	}
	const size_t PixelCount = size_t(Width) * size_t(Height);
	if (RawBgra.IsEmpty())
	{
		// A failure is remembered until the next SetCompressed or SetRaw, so a broken image is not
		// decoded again on each call.
		if (bDecodeFailed || Compressed.IsEmpty())
		{
			return false;
		}
		// Decoding goes into a local array so that a half-written result never becomes RawBgra.
		TArray<uint8> Decoded;
		try
		{
			Decoded.SetNum(static_cast<int32>(PixelCount * 4));
		}
		catch (const std::bad_alloc&)
		{
			bDecodeFailed = true;
			return false;
		}
		if (!Decode(Compressed.GetData(), static_cast<size_t>(Compressed.Num()), Width, Height, Decoded.GetData()))
		{
			bDecodeFailed = true;
			return false;
		}
		RawBgra = std::move(Decoded);
	}
	// The output is first touched here, so a return of false leaves the caller's array as it was.
	OutRawData.SetNum(static_cast<int32>(PixelCount * 4));
	CopyPixels(RawBgra.GetData(), ERGBFormat::BGRA, OutRawData.GetData(), InFormat, PixelCount);
	return true;
}
