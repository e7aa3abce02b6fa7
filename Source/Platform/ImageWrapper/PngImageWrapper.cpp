#include "ImageWrapper/ImageWrapperBase.h"

#include <cstring>
#include <png.h>

namespace
{
	// libpng's simplified interface keeps its setjmp/longjmp inside libpng: every failure comes back
	// as a zero return, so no C++ frame is ever jumped over.
	class FPngImageWrapper final : public FImageWrapperBase
	{
	protected:
		bool ReadHeader(const uint8* Data, size_t Size, int32& OutWidth, int32& OutHeight) override
		{
			if (Size < 8 || png_sig_cmp(Data, 0, 8) != 0)
			{
				return false;
			}
			png_image Image;
			std::memset(&Image, 0, sizeof(Image));
			Image.version = PNG_IMAGE_VERSION;
			if (!png_image_begin_read_from_memory(&Image, Data, Size))
			{
				return false;
			}
			const bool bOk = FImageWrapperBase::IsAcceptableSize(Image.width, Image.height);
			OutWidth = bOk ? static_cast<int32>(Image.width) : 0;
			OutHeight = bOk ? static_cast<int32>(Image.height) : 0;
			png_image_free(&Image);
			return bOk;
		}

		bool Decode(const uint8* Data, size_t Size, int32 InWidth, int32 InHeight, uint8* OutBgra) override
		{
			png_image Image;
			std::memset(&Image, 0, sizeof(Image));
			Image.version = PNG_IMAGE_VERSION;
			if (!png_image_begin_read_from_memory(&Image, Data, Size))
			{
				return false;
			}
			if (Image.width != png_uint_32(InWidth) || Image.height != png_uint_32(InHeight))
			{
				png_image_free(&Image);
				return false;
			}
			Image.format = PNG_FORMAT_BGRA;
			// Frees the image on success and on failure alike.
			return png_image_finish_read(&Image, nullptr, OutBgra, 0, nullptr) != 0;
		}

		bool Encode(const uint8* Bgra, int32 InWidth, int32 InHeight, int32 /*Quality*/, TArray<uint8>& Out) override
		{
			png_image Image;
			std::memset(&Image, 0, sizeof(Image));
			Image.version = PNG_IMAGE_VERSION;
			Image.width = png_uint_32(InWidth);
			Image.height = png_uint_32(InHeight);
			Image.format = PNG_FORMAT_BGRA;
			// The worst case of the stream, so it is compressed once.
			const png_alloc_size_t MaxSize = PNG_IMAGE_PNG_SIZE_MAX(Image);
			if (MaxSize == 0 || MaxSize > png_alloc_size_t(0x7fffffff))
			{
				return false;
			}
			Out.SetNum(static_cast<int32>(MaxSize));
			png_alloc_size_t Written = MaxSize;
			if (!png_image_write_to_memory(&Image, Out.GetData(), &Written, 0, Bgra, 0, nullptr))
			{
				png_image_free(&Image);
				Out.Empty();
				return false;
			}
			Out.SetNum(static_cast<int32>(Written));
			return true;
		}
	};
}

TSharedPtr<IImageWrapper> MakePngImageWrapper() { return TSharedPtr<IImageWrapper>(std::make_shared<FPngImageWrapper>()); }
