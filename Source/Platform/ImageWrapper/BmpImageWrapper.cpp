/*
 * Decodes uncompressed 24-bit and 32-bit Windows bitmaps into top-down BGRA rows. ParseBmp makes
 * every check on header fields and file size, and its layout is what allows Decode to walk the
 * pixels without further bounds tests. Both ReadHeader and Decode parse the bytes anew, so no
 * state passes between them. There is no encoder.
 */
#include "ImageWrapper/ImageWrapperBase.h"

namespace
{
	// Builds the little-endian value byte by byte, which works at unaligned offsets and on any
	// host: 36 04 00 00 gives 0x436, or 1078.
	uint32 ReadU32(const uint8* P) { return uint32(P[0]) | uint32(P[1]) << 8 | uint32(P[2]) << 16 | uint32(P[3]) << 24; }
	uint16 ReadU16(const uint8* P) { return static_cast<uint16>(P[0] | P[1] << 8); }

	constexpr uint32 BiRgb = 0;
	constexpr uint32 BiBitfields = 3;

	// The uncompressed Windows bitmaps in 24 and 32 bits a pixel; palettes and RLE are refused.
	struct FBmpLayout
	{
		int32 Width = 0;
		// Always positive after ParseBmp; the sign of the stored height survives only in bTopDown.
		int32 Height = 0;
		bool bTopDown = false;
		int32 BytesPerPixel = 0;
		bool bHasAlphaMask = false;
		size_t PixelOffset = 0;
		size_t RowStride = 0;
	};

	bool ParseBmp(const uint8* Data, size_t Size, FBmpLayout& Out)
	{
		constexpr size_t FileHeader = 14;
		// 14 + 40 = 54 bytes cover all the fixed fields read below, the last of which ends at
		// offset 34.
		if (Size < FileHeader + 40 || Data[0] != 'B' || Data[1] != 'M')
		{
			return false;
		}
		const uint32 PixelOffset = ReadU32(Data + 10);
		const uint32 InfoSize = ReadU32(Data + 14);
		if (InfoSize < 40 || InfoSize > 1024 || FileHeader + InfoSize > Size)
		{
			return false;
		}
		const int32 Width = static_cast<int32>(ReadU32(Data + 18));
		const int32 RawHeight = static_cast<int32>(ReadU32(Data + 22));
		const uint16 Planes = ReadU16(Data + 26);
		const uint16 BitCount = ReadU16(Data + 28);
		const uint32 Compression = ReadU32(Data + 30);
		// The lower bound is tested before the height is negated, because the smallest int32 has
		// no positive counterpart.
		if (Planes != 1 || (BitCount != 24 && BitCount != 32) || RawHeight == 0 || RawHeight < -IImageWrapper::MaxDimension)
		{
			return false;
		}
		const int32 Height = RawHeight < 0 ? -RawHeight : RawHeight;
		if (!FImageWrapperBase::IsAcceptableSize(Width, Height))
		{
			return false;
		}
		Out.bHasAlphaMask = false;
		if (Compression == BiBitfields)
		{
			// Only the masks of the plain byte order; the masks follow a 40-byte header or sit inside a longer one.
			const size_t MaskAt = FileHeader + 40;
			// Three masks take 12 bytes. A header of 56 bytes or more also holds an alpha mask,
			// and 54 + 16 = 70 is exactly where a 56-byte header ends.
			const size_t MaskBytes = InfoSize >= 56 ? 16 : 12;
			if (BitCount != 32 || MaskAt + MaskBytes > Size)
			{
				return false;
			}
			if (ReadU32(Data + MaskAt) != 0x00FF0000u || ReadU32(Data + MaskAt + 4) != 0x0000FF00u ||
			    ReadU32(Data + MaskAt + 8) != 0x000000FFu)
			{
				return false;
			}
			const uint32 AlphaMask = MaskBytes == 16 ? ReadU32(Data + MaskAt + 12) : 0;
			if (AlphaMask != 0 && AlphaMask != 0xFF000000u)
			{
				return false;
			}
			Out.bHasAlphaMask = AlphaMask != 0;
		}
		else if (Compression != BiRgb)
		{
			return false;
		}
		// Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 =
		// 12 bytes for 9 bytes of colour.
		const size_t RowStride = (size_t(BitCount) * size_t(Width) + 31) / 32 * 4;
		// The offset is compared with Size before the subtraction, which would otherwise wrap.
		// Dividing by the stride avoids a product that could overflow, and the stride can't be
		// zero because the width is at least 1.
		if (PixelOffset < FileHeader + InfoSize || PixelOffset > Size || (Size - PixelOffset) / RowStride < size_t(Height))
		{
			return false;
		}
		Out.Width = Width;
		Out.Height = Height;
		Out.bTopDown = RawHeight < 0;
		Out.BytesPerPixel = BitCount / 8;
		Out.PixelOffset = PixelOffset;
		Out.RowStride = RowStride;
		return true;
	}

	class FBmpImageWrapper final : public FImageWrapperBase
	{
	protected:
		bool ReadHeader(const uint8* Data, size_t Size, int32& OutWidth, int32& OutHeight) override
		{
			FBmpLayout Layout;
			if (!ParseBmp(Data, Size, Layout))
			{
				return false;
			}
			OutWidth = Layout.Width;
			OutHeight = Layout.Height;
			return true;
		}

		bool Decode(const uint8* Data, size_t Size, int32 InWidth, int32 InHeight, uint8* OutBgra) override
		{
			FBmpLayout Layout;
			// OutBgra was sized from the width and height passed in, so a layout that disagrees
			// with them could write past its end.
			if (!ParseBmp(Data, Size, Layout) || Layout.Width != InWidth || Layout.Height != InHeight)
			{
				return false;
			}
			bool bAnyAlpha = false;
			for (int32 Y = 0; Y < Layout.Height; ++Y)
			{
				// Bitmaps normally store the bottom row first: with a height of 4, output row 0
				// comes from stored row 3.
				const int32 SourceRow = Layout.bTopDown ? Y : Layout.Height - 1 - Y;
				const uint8* In = Data + Layout.PixelOffset + size_t(SourceRow) * Layout.RowStride;
				uint8* Out = OutBgra + size_t(Y) * size_t(Layout.Width) * 4;
				for (int32 X = 0; X < Layout.Width; ++X, In += Layout.BytesPerPixel, Out += 4)
				{
					// The file already stores blue, green, red, so the channels need no swap.
					Out[0] = In[0];
					Out[1] = In[1];
					Out[2] = In[2];
					Out[3] = Layout.BytesPerPixel == 4 ? In[3] : 255;
					bAnyAlpha = bAnyAlpha || Out[3] != 0;
				}
			}
			// A 32-bit bitmap without an alpha mask whose fourth bytes are all zero is opaque, not invisible.
			if (Layout.BytesPerPixel == 4 && !Layout.bHasAlphaMask && !bAnyAlpha)
			{
				const size_t Count = size_t(Layout.Width) * size_t(Layout.Height);
				for (size_t I = 0; I < Count; ++I)
				{
					OutBgra[I * 4 + 3] = 255;
				}
			}
			return true;
		}

		// Returning false makes GetCompressed give an empty array for pixels set with SetRaw.
		bool Encode(const uint8*, int32, int32, int32, TArray<uint8>&) override { return false; }
	};
}

TSharedPtr<IImageWrapper> MakeBmpImageWrapper() { return TSharedPtr<IImageWrapper>(std::make_shared<FBmpImageWrapper>()); }
