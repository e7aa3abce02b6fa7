#include "ImageWrapper/IImageWrapperModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	using FBytes = std::vector<uint8>;

	IImageWrapperModule& Module() { return FImageWrapperModule::Get(); }

	// A BGRA picture with every channel varying, so a swapped or shifted channel shows.
	FBytes MakePattern(int32 W, int32 H, bool bVaryAlpha)
	{
		FBytes Pixels(size_t(W) * H * 4);
		for (int32 Y = 0; Y < H; ++Y)
		{
			for (int32 X = 0; X < W; ++X)
			{
				uint8* P = &Pixels[(size_t(Y) * W + X) * 4];
				P[0] = static_cast<uint8>(X * 255 / (W - 1));                 // blue across
				P[1] = static_cast<uint8>(Y * 255 / (H - 1));                 // green down
				P[2] = static_cast<uint8>(255 - (X + Y) * 255 / (W + H - 2)); // red diagonal
				P[3] = bVaryAlpha ? static_cast<uint8>(64 + (X * 7 + Y * 13) % 192) : 255;
			}
		}
		return Pixels;
	}

	FBytes SwapRedBlue(FBytes Pixels)
	{
		for (size_t I = 0; I + 3 < Pixels.size(); I += 4)
		{
			std::swap(Pixels[I], Pixels[I + 2]);
		}
		return Pixels;
	}

	FBytes Encode(EImageFormat Format, const FBytes& Bgra, int32 W, int32 H, int32 Quality = 0)
	{
		TSharedPtr<IImageWrapper> Wrapper = Module().CreateImageWrapper(Format);
		EXPECT_TRUE(Wrapper.IsValid());
		EXPECT_TRUE(Wrapper->SetRaw(Bgra.data(), int64(Bgra.size()), W, H, ERGBFormat::BGRA, 8));
		const TArray64<uint8> Compressed = Wrapper->GetCompressed(Quality);
		return FBytes(Compressed.begin(), Compressed.end());
	}

	// What the game does with downloaded bytes: detect, wrap, decode.
	bool Decode(const uint8* Data, size_t Size, ERGBFormat Format, FBytes& OutPixels, int32* OutW = nullptr, int32* OutH = nullptr)
	{
		TSharedPtr<IImageWrapper> Wrapper = Module().CreateImageWrapper(Module().DetectImageFormat(Data, int64(Size)));
		if (!Wrapper || !Wrapper->SetCompressed(Data, int64(Size)))
		{
			return false;
		}
		TArray<uint8> Raw;
		if (!Wrapper->GetRaw(Format, 8, Raw))
		{
			return false;
		}
		EXPECT_EQ(int64(Raw.Num()), int64(Wrapper->GetWidth()) * Wrapper->GetHeight() * 4);
		OutPixels.assign(Raw.begin(), Raw.end());
		if (OutW)
		{
			*OutW = Wrapper->GetWidth();
		}
		if (OutH)
		{
			*OutH = Wrapper->GetHeight();
		}
		return true;
	}

	bool Decode(const FBytes& File, ERGBFormat Format, FBytes& OutPixels, int32* OutW = nullptr, int32* OutH = nullptr)
	{
		return Decode(File.data(), File.size(), Format, OutPixels, OutW, OutH);
	}

	void PutU32LE(FBytes& B, size_t At, uint32 V)
	{
		for (int I = 0; I < 4; ++I)
		{
			B[At + I] = static_cast<uint8>(V >> (8 * I));
		}
	}
	void PutU32BE(FBytes& B, size_t At, uint32 V)
	{
		for (int I = 0; I < 4; ++I)
		{
			B[At + I] = static_cast<uint8>(V >> (24 - 8 * I));
		}
	}

	uint32 Crc32(const uint8* Data, size_t Size)
	{
		uint32 Crc = 0xFFFFFFFFu;
		for (size_t I = 0; I < Size; ++I)
		{
			Crc ^= Data[I];
			for (int K = 0; K < 8; ++K)
			{
				Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
			}
		}
		return ~Crc;
	}

	// A real PNG whose header claims other dimensions (with a correct checksum, so only the size is wrong).
	FBytes PngClaiming(uint32 W, uint32 H)
	{
		FBytes Png = Encode(EImageFormat::PNG, MakePattern(8, 8, false), 8, 8);
		// signature (8), IHDR length (4), "IHDR" (4), width, height, 5 bytes, CRC over type and data
		PutU32BE(Png, 16, W);
		PutU32BE(Png, 20, H);
		PutU32BE(Png, 29, Crc32(&Png[12], 17));
		return Png;
	}

	// A real JPEG whose frame header claims other dimensions.
	FBytes JpegClaiming(uint16 W, uint16 H)
	{
		FBytes Jpeg = Encode(EImageFormat::JPEG, MakePattern(8, 8, false), 8, 8);
		for (size_t I = 2; I + 9 < Jpeg.size(); ++I)
		{
			if (Jpeg[I] == 0xFF && Jpeg[I + 1] == 0xC0)
			{
				Jpeg[I + 5] = static_cast<uint8>(H >> 8);
				Jpeg[I + 6] = static_cast<uint8>(H);
				Jpeg[I + 7] = static_cast<uint8>(W >> 8);
				Jpeg[I + 8] = static_cast<uint8>(W);
				return Jpeg;
			}
		}
		ADD_FAILURE() << "no baseline frame header";
		return Jpeg;
	}

	// An uncompressed bitmap; a negative height stores rows top-down. Without pixels only the
	// headers are written, so the header may claim any size.
	FBytes MakeBmp(int32 W, int32 H, int32 BitCount, const FBytes& Bgra)
	{
		const int32 Rows = Bgra.empty() ? 0 : std::abs(H);
		const size_t Stride = (size_t(BitCount) * size_t(W) + 31) / 32 * 4;
		FBytes Bmp(54 + Stride * size_t(Rows));
		Bmp[0] = 'B';
		Bmp[1] = 'M';
		PutU32LE(Bmp, 2, uint32(Bmp.size()));
		PutU32LE(Bmp, 10, 54);
		PutU32LE(Bmp, 14, 40);
		PutU32LE(Bmp, 18, uint32(W));
		PutU32LE(Bmp, 22, uint32(H));
		Bmp[26] = 1;
		Bmp[28] = static_cast<uint8>(BitCount);
		for (int32 Row = 0; Row < Rows; ++Row)
		{
			const int32 PictureRow = H < 0 ? Row : Rows - 1 - Row;
			for (int32 X = 0; X < W; ++X)
			{
				std::memcpy(&Bmp[54 + Row * Stride + X * (BitCount / 8)], &Bgra[(size_t(PictureRow) * W + X) * 4], size_t(BitCount / 8));
			}
		}
		return Bmp;
	}
}

TEST(ImageWrapper, DetectsFormatsByTheirFirstBytes)
{
	struct FCase
	{
		std::string Bytes;
		EImageFormat Expected;
		bool bHasCodec;
	};
	const FCase Cases[] = {
	    {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), EImageFormat::PNG, true},
	    {std::string("\x89PNG\r\n\x1a", 7), EImageFormat::Invalid, false}, // shorter than the signature
	    {std::string("\xFF\xD8\xFF\xE0", 4), EImageFormat::JPEG, true},
	    {std::string("\xFF\xD8", 2), EImageFormat::Invalid, false},
	    {"BM\x36\0\0\0", EImageFormat::BMP, true},
	    {std::string("\0\0\x01\0\x01\0", 6), EImageFormat::ICO, false},
	    {std::string("\x76\x2F\x31\x01", 4), EImageFormat::EXR, false},
	    {"icns", EImageFormat::ICNS, false},
	    {"#?RADIANCE\n", EImageFormat::HDR, false},
	    {std::string("II*\0", 4), EImageFormat::TIFF, false},
	    {std::string("MM\0*", 4), EImageFormat::TIFF, false},
	    {"DDS |", EImageFormat::DDS, false},
	    {"GIF89a", EImageFormat::Invalid, false},
	    {"<html>", EImageFormat::Invalid, false},
	    {"", EImageFormat::Invalid, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::PrintToString(Case.Bytes));
		const EImageFormat Format = Module().DetectImageFormat(Case.Bytes.data(), int64(Case.Bytes.size()));
		EXPECT_EQ(Format, Case.Expected);
		EXPECT_EQ(Module().CreateImageWrapper(Format).IsValid(), Case.bHasCodec);
	}
	EXPECT_EQ(Module().DetectImageFormat(nullptr, 8), EImageFormat::Invalid);
}

TEST(ImageWrapper, PngKeepsEveryPixelAndChannelOrder)
{
	const int32 W = 37, H = 23;
	const FBytes Bgra = MakePattern(W, H, true);
	const FBytes Png = Encode(EImageFormat::PNG, Bgra, W, H);
	ASSERT_EQ(Module().DetectImageFormat(Png.data(), int64(Png.size())), EImageFormat::PNG);

	FBytes Out;
	int32 OutW = 0, OutH = 0;
	ASSERT_TRUE(Decode(Png, ERGBFormat::BGRA, Out, &OutW, &OutH));
	EXPECT_EQ(OutW, W);
	EXPECT_EQ(OutH, H);
	EXPECT_EQ(Out, Bgra);
	ASSERT_TRUE(Decode(Png, ERGBFormat::RGBA, Out));
	EXPECT_EQ(Out, SwapRedBlue(Bgra));

	// Pixels handed over as RGBA are the same picture.
	TSharedPtr<IImageWrapper> FromRgba = Module().CreateImageWrapper(EImageFormat::PNG);
	const FBytes Rgba = SwapRedBlue(Bgra);
	ASSERT_TRUE(FromRgba->SetRaw(Rgba.data(), int64(Rgba.size()), W, H, ERGBFormat::RGBA, 8));
	const TArray64<uint8> Png2 = FromRgba->GetCompressed();
	ASSERT_TRUE(Decode(Png2.GetData(), size_t(Png2.Num()), ERGBFormat::BGRA, Out));
	EXPECT_EQ(Out, Bgra);
}

TEST(ImageWrapper, JpegDecodesCloseToTheOriginalAndDefaultsToQuality85)
{
	const int32 W = 48, H = 32;
	const FBytes Bgra = MakePattern(W, H, false);
	const FBytes Default = Encode(EImageFormat::JPEG, Bgra, W, H, 0);
	ASSERT_EQ(Module().DetectImageFormat(Default.data(), int64(Default.size())), EImageFormat::JPEG);
	EXPECT_EQ(Default, Encode(EImageFormat::JPEG, Bgra, W, H, 85));
	EXPECT_NE(Default, Encode(EImageFormat::JPEG, Bgra, W, H, 30));

	FBytes Out;
	ASSERT_TRUE(Decode(Encode(EImageFormat::JPEG, Bgra, W, H, 95), ERGBFormat::BGRA, Out));
	ASSERT_EQ(Out.size(), Bgra.size());
	int MaxDiff = 0;
	for (size_t I = 0; I < Out.size(); ++I)
	{
		MaxDiff = std::max(MaxDiff, std::abs(int(Out[I]) - int(Bgra[I])));
	}
	EXPECT_LE(MaxDiff, 16); // a smooth picture at high quality; a swapped channel would be off by ~255
	ASSERT_TRUE(Decode(Default, ERGBFormat::RGBA, Out));
	// The top-left pixel is red 255, blue 0: red comes first in RGBA.
	EXPECT_GE(Out[0], 235);
	EXPECT_LE(Out[2], 20);
	EXPECT_EQ(Out[3], 255);
}

TEST(ImageWrapper, KeepsWhatItWasGiven)
{
	// A loaded file is sent as it is, not re-encoded.
	const FBytes Png = Encode(EImageFormat::PNG, MakePattern(9, 9, true), 9, 9);
	TSharedPtr<IImageWrapper> Loaded = Module().CreateImageWrapper(EImageFormat::PNG);
	ASSERT_TRUE(Loaded->SetCompressed(Png.data(), int64(Png.size())));
	TArray<uint8> Raw;
	ASSERT_TRUE(Loaded->GetRaw(ERGBFormat::RGBA, 8, Raw));
	const TArray64<uint8> Again = Loaded->GetCompressed(50);
	EXPECT_EQ(FBytes(Again.begin(), Again.end()), Png);

	// A screenshot encoded as JPEG still previews its exact pixels.
	const FBytes Shot = MakePattern(16, 8, false);
	TSharedPtr<IImageWrapper> Jpeg = Module().CreateImageWrapper(EImageFormat::JPEG);
	ASSERT_TRUE(Jpeg->SetRaw(Shot.data(), int64(Shot.size()), 16, 8, ERGBFormat::BGRA, 8));
	EXPECT_FALSE(Jpeg->GetCompressed().IsEmpty());
	ASSERT_TRUE(Jpeg->GetRaw(ERGBFormat::RGBA, 8, Raw));
	EXPECT_EQ(FBytes(Raw.begin(), Raw.end()), SwapRedBlue(Shot));
	EXPECT_EQ(Jpeg->GetWidth(), 16);
	EXPECT_EQ(Jpeg->GetHeight(), 8);
}

TEST(ImageWrapper, RefusesBadRawInput)
{
	const FBytes Pixels = MakePattern(4, 4, false);
	struct FCase
	{
		int64 Size;
		int32 W, H;
		ERGBFormat Format;
		int32 BitDepth;
		bool bOk;
	};
	const FCase Cases[] = {
	    {64, 4, 4, ERGBFormat::BGRA, 8, true},
	    {63, 4, 4, ERGBFormat::BGRA, 8, false},
	    {64, 4, 4, ERGBFormat::BGRA, 16, false},
	    {64, 4, 4, ERGBFormat::Invalid, 8, false},
	    {0, 0, 4, ERGBFormat::BGRA, 8, false},
	    {64, -4, -4, ERGBFormat::RGBA, 8, false},
	    // The size a 20000-wide picture would have; refused before it is read.
	    {int64(20000) * 4 * 4, 20000, 4, ERGBFormat::BGRA, 8, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.Size << " " << Case.W << "x" << Case.H << " depth " << Case.BitDepth);
		TSharedPtr<IImageWrapper> Wrapper = Module().CreateImageWrapper(EImageFormat::PNG);
		EXPECT_EQ(Wrapper->SetRaw(Pixels.data(), Case.Size, Case.W, Case.H, Case.Format, Case.BitDepth), Case.bOk);
		EXPECT_EQ(Wrapper->GetCompressed().IsEmpty(), !Case.bOk);
	}
	TSharedPtr<IImageWrapper> Wrapper = Module().CreateImageWrapper(EImageFormat::PNG);
	TArray<uint8> Raw;
	EXPECT_FALSE(Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw)) << "nothing to decode";
	ASSERT_TRUE(Wrapper->SetRaw(Pixels.data(), 64, 4, 4, ERGBFormat::BGRA, 8));
	EXPECT_FALSE(Wrapper->GetRaw(ERGBFormat::BGRA, 16, Raw));
}

TEST(ImageWrapper, RefusesHeadersClaimingHugeSizes)
{
	struct FCase
	{
		const char* Name;
		FBytes File;
		bool bAccepted;
	};
	const FCase Cases[] = {
	    {"png as encoded", PngClaiming(8, 8), true},
	    {"png 16384 wide, 1 high", PngClaiming(16384, 1), true}, // the header is fine; its data is short
	    {"png 16385 wide", PngClaiming(16385, 1), false},
	    {"png 16384 square: 1 GiB of pixels", PngClaiming(16384, 16384), false},
	    {"png 2^31 high", PngClaiming(1, 0x80000000u), false},
	    {"jpeg as encoded", JpegClaiming(8, 8), true},
	    {"jpeg 65535 square", JpegClaiming(65535, 65535), false},
	    {"jpeg 16384 square", JpegClaiming(16384, 16384), false},
	    {"jpeg 20000 by 1", JpegClaiming(20000, 1), false},
	    {"bmp 2x2", MakeBmp(2, 2, 24, MakePattern(2, 2, false)), true},
	    {"bmp 16385 wide", MakeBmp(16385, 1, 24, {}), false},
	    {"bmp height -2^31", MakeBmp(1, INT32_MIN, 24, {}), false},
	    {"bmp width -1", MakeBmp(-1, 1, 24, {}), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TSharedPtr<IImageWrapper> Wrapper =
		    Module().CreateImageWrapper(Module().DetectImageFormat(Case.File.data(), int64(Case.File.size())));
		ASSERT_TRUE(Wrapper.IsValid());
		EXPECT_EQ(Wrapper->SetCompressed(Case.File.data(), int64(Case.File.size())), Case.bAccepted);
		if (!Case.bAccepted)
		{
			TArray<uint8> Raw;
			EXPECT_EQ(Wrapper->GetWidth(), 0);
			EXPECT_FALSE(Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw));
		}
	}
	// Accepted by its header, the 16384-wide PNG still fails to decode: its pixel data is that of 8x8.
	const FBytes Short = PngClaiming(16384, 1);
	FBytes Out;
	EXPECT_FALSE(Decode(Short, ERGBFormat::BGRA, Out));
}

TEST(ImageWrapper, TruncatedOrDamagedFilesFailWithoutCrashing)
{
	const FBytes Pixels = MakePattern(12, 10, true);
	struct FCase
	{
		const char* Name;
		FBytes File;
		// Prefixes at least this long may still decode (a PNG's trailing end chunk carries no pixels).
		size_t MayDecodeFrom;
	};
	const FBytes Png = Encode(EImageFormat::PNG, Pixels, 12, 10);
	const FBytes Jpeg = Encode(EImageFormat::JPEG, Pixels, 12, 10);
	const FBytes Bmp = MakeBmp(12, -10, 32, Pixels);
	const FCase Cases[] = {
	    {"png", Png, Png.size() - 12},
	    {"jpeg", Jpeg, Jpeg.size()},
	    {"bmp", Bmp, Bmp.size()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FBytes Out;
		ASSERT_TRUE(Decode(Case.File, ERGBFormat::BGRA, Out));
		for (size_t Len = 0; Len < Case.File.size(); ++Len)
		{
			// A copy of exactly Len bytes, so reading past it is caught by the address sanitizer.
			const FBytes Prefix(Case.File.begin(), Case.File.begin() + std::ptrdiff_t(Len));
			const bool bDecoded = Decode(Prefix.data(), Prefix.size(), ERGBFormat::BGRA, Out);
			if (Len < Case.MayDecodeFrom)
			{
				EXPECT_FALSE(bDecoded) << "prefix of " << Len << " bytes";
			}
		}
		// Every byte inverted in turn: any result is fine as long as it is a whole picture or none.
		for (size_t At = 0; At < Case.File.size(); ++At)
		{
			FBytes Damaged = Case.File;
			Damaged[At] ^= 0xFF;
			if (Decode(Damaged, ERGBFormat::BGRA, Out))
			{
				EXPECT_FALSE(Out.empty());
			}
		}
	}
}

TEST(ImageWrapper, BmpRowsPaddingAndAlpha)
{
	const int32 W = 3, H = 2; // 3 pixels of 24 bits leave 3 bytes of padding a row
	const FBytes Pixels = MakePattern(W, H, false);
	FBytes Out;
	ASSERT_TRUE(Decode(MakeBmp(W, H, 24, Pixels), ERGBFormat::BGRA, Out));
	EXPECT_EQ(Out, Pixels);
	ASSERT_TRUE(Decode(MakeBmp(W, -H, 24, Pixels), ERGBFormat::RGBA, Out));
	EXPECT_EQ(Out, SwapRedBlue(Pixels));

	const FBytes WithAlpha = MakePattern(W, H, true);
	ASSERT_TRUE(Decode(MakeBmp(W, H, 32, WithAlpha), ERGBFormat::BGRA, Out));
	EXPECT_EQ(Out, WithAlpha);
	FBytes NoAlpha = WithAlpha;
	for (size_t I = 3; I < NoAlpha.size(); I += 4)
	{
		NoAlpha[I] = 0;
	}
	ASSERT_TRUE(Decode(MakeBmp(W, H, 32, NoAlpha), ERGBFormat::BGRA, Out));
	EXPECT_EQ(Out, MakePattern(W, H, false)) << "fourth bytes all zero read as opaque";
}

TEST(ImageWrapper, FuzzSeedsAreValidPictures)
{
	const std::filesystem::path Dir = std::filesystem::path(KALV_SOURCE_DIR) / "Tests/Fuzz/corpus/image";
	int32 Seeds = 0;
	for (const auto& Entry : std::filesystem::directory_iterator(Dir))
	{
		SCOPED_TRACE(Entry.path().string());
		std::ifstream In(Entry.path(), std::ios::binary);
		const FBytes File((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
		FBytes Out;
		EXPECT_TRUE(Decode(File, ERGBFormat::BGRA, Out));
		++Seeds;
	}
	EXPECT_GE(Seeds, 2);
}
