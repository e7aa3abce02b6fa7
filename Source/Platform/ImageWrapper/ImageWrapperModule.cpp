/*
 * Recognises an image format from the first bytes of a buffer and creates the wrapper for a
 * format. The two steps are separate: a caller passes the detected format on to get a wrapper, and
 * both outcomes can be negative, Invalid from the first and null from the second.
 */
#include "ImageWrapper/IImageWrapperModule.h"

#include "ImageWrapper/ImageWrapperBase.h"

#include <cstring>

namespace
{
	struct FMagic
	{
		EImageFormat Format;
		const char* Bytes;
		// Stored rather than measured, since some signatures contain zero bytes where strlen would
		// stop.
		size_t Length;
	};

	// First bytes of each format; the longest match is not needed, none is a prefix of another.
	const FMagic Magics[] = {
	    {EImageFormat::PNG, "\x89PNG\r\n\x1a\n", 8},
	    {EImageFormat::JPEG, "\xFF\xD8\xFF", 3},
	    {EImageFormat::BMP, "BM", 2},
	    {EImageFormat::ICO, "\x00\x00\x01\x00", 4},
	    {EImageFormat::EXR, "\x76\x2F\x31\x01", 4},
	    {EImageFormat::ICNS, "icns", 4},
	    {EImageFormat::HDR, "#?RADIANCE", 10},
	    {EImageFormat::HDR, "#?RGBE", 6},
	    {EImageFormat::TIFF, "II*\x00", 4},
	    {EImageFormat::TIFF, "MM\x00*", 4},
	    {EImageFormat::DDS, "DDS ", 4},
	};
}

IImageWrapperModule& FImageWrapperModule::Get()
{
	static FImageWrapperModule Module;
	return Module;
}

EImageFormat FImageWrapperModule::DetectImageFormat(const void* CompressedData, int64 CompressedSize)
{
	if (!CompressedData || CompressedSize <= 0)
	{
		return EImageFormat::Invalid;
	}
	for (const FMagic& Magic : Magics)
	{
		// The size test comes first so memcmp stays inside a short buffer.
		if (CompressedSize >= int64(Magic.Length) && std::memcmp(CompressedData, Magic.Bytes, Magic.Length) == 0)
		{
			return Magic.Format;
		}
	}
	return EImageFormat::Invalid;
}

TSharedPtr<IImageWrapper> FImageWrapperModule::CreateImageWrapper(EImageFormat InFormat)
{
	switch (InFormat)
	{
	case EImageFormat::PNG: return MakePngImageWrapper();
	case EImageFormat::JPEG: return MakeJpegImageWrapper();
	case EImageFormat::BMP: return MakeBmpImageWrapper();
	// Detection knows more formats than can be opened: GIF-like misses aside, ICO or DDS data is
	// recognised but gets null here.
	default: return nullptr;
	}
}
