#include "ImageWrapper/ImageWrapperBase.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

// jpeglib.h first: it brings the configuration that jerror.h's list of messages depends on.
#include <jpeglib.h>

#include <jerror.h>

namespace
{
	// libjpeg reports errors by calling error_exit, which must not return: we longjmp back to the
	// function that started the work. Those functions (the three below) hold only plain C data, so
	// nothing with a destructor is ever jumped over; C++ objects live in the callers.
	struct FJpegError
	{
		jpeg_error_mgr Manager; // first, so the library's pointer is also ours
		jmp_buf Jump;
	};

	// Progressive streams can repeat scans without end; real pictures have a dozen or so.
	constexpr int MaxScans = 1000;
	// libjpeg's own working memory (progressive coefficient buffers), on top of the decoded pixels.
	constexpr long MaxLibraryMemory = 512L * 1024 * 1024;

	[[noreturn]] void OnJpegError(j_common_ptr Info)
	{
		FJpegError* Error = reinterpret_cast<FJpegError*>(Info->err);
		std::longjmp(Error->Jump, 1);
	}

	// Warnings that mean the picture is truncated or its data is damaged: the rest would be filler.
	// Nothing is printed.
	void OnJpegMessage(j_common_ptr Info, int Level)
	{
		if (Level >= 0)
		{
			return;
		}
		switch (Info->err->msg_code)
		{
		case JWRN_JPEG_EOF:
		case JWRN_HIT_MARKER:
		case JWRN_HUFF_BAD_CODE:
#if defined(C_ARITH_CODING_SUPPORTED) || defined(D_ARITH_CODING_SUPPORTED)
		case JWRN_ARITH_BAD_CODE:
#endif
		case JWRN_MUST_RESYNC:
		case JWRN_BOGUS_PROGRESSION: Info->err->error_exit(Info); break;
		default: Info->err->num_warnings++; break;
		}
	}

	void OnJpegProgress(j_common_ptr Info)
	{
		if (Info->is_decompressor && reinterpret_cast<j_decompress_ptr>(Info)->input_scan_number > MaxScans)
		{
			Info->err->msg_code = JERR_NOT_COMPILED;
			Info->err->error_exit(Info);
		}
	}

	void InitError(FJpegError& Error)
	{
		jpeg_std_error(&Error.Manager);
		Error.Manager.error_exit = OnJpegError;
		Error.Manager.emit_message = OnJpegMessage;
	}

	bool ReadJpegHeader(const uint8* Data, size_t Size, int32* OutWidth, int32* OutHeight)
	{
		jpeg_decompress_struct Info;
		FJpegError Error;
		InitError(Error);
		Info.err = &Error.Manager;
		if (setjmp(Error.Jump))
		{
			jpeg_destroy_decompress(&Info);
			return false;
		}
		jpeg_create_decompress(&Info);
		jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
		if (jpeg_read_header(&Info, TRUE) != JPEG_HEADER_OK || !FImageWrapperBase::IsAcceptableSize(Info.image_width, Info.image_height))
		{
			jpeg_destroy_decompress(&Info);
			return false;
		}
		*OutWidth = static_cast<int32>(Info.image_width);
		*OutHeight = static_cast<int32>(Info.image_height);
		jpeg_destroy_decompress(&Info);
		return true;
	}

	// Print shops' CMYK (Adobe writes it inverted) to BGRA, in place: both are 4 bytes a pixel.
	void CmykToBgra(uint8* Pixels, size_t PixelCount, bool bInverted)
	{
		for (size_t I = 0; I < PixelCount; ++I, Pixels += 4)
		{
			unsigned C = Pixels[0], M = Pixels[1], Y = Pixels[2], K = Pixels[3];
			if (!bInverted)
			{
				C = 255 - C;
				M = 255 - M;
				Y = 255 - Y;
				K = 255 - K;
			}
			Pixels[0] = static_cast<uint8>(Y * K / 255);
			Pixels[1] = static_cast<uint8>(M * K / 255);
			Pixels[2] = static_cast<uint8>(C * K / 255);
			Pixels[3] = 255;
		}
	}

	bool DecodeJpeg(const uint8* Data, size_t Size, int32 Width, int32 Height, uint8* OutBgra)
	{
		jpeg_decompress_struct Info;
		FJpegError Error;
		jpeg_progress_mgr Progress;
		InitError(Error);
		Progress.progress_monitor = OnJpegProgress;
		Info.err = &Error.Manager;
		if (setjmp(Error.Jump))
		{
			jpeg_destroy_decompress(&Info);
			return false;
		}
		jpeg_create_decompress(&Info);
		Info.mem->max_memory_to_use = MaxLibraryMemory;
		Info.progress = &Progress;
		jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
		if (jpeg_read_header(&Info, TRUE) != JPEG_HEADER_OK || Info.image_width != JDIMENSION(Width) ||
		    Info.image_height != JDIMENSION(Height))
		{
			jpeg_destroy_decompress(&Info);
			return false;
		}
		const bool bCmyk = Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
		Info.out_color_space = bCmyk ? JCS_CMYK : JCS_EXT_BGRA;
		jpeg_start_decompress(&Info);
		if (Info.output_width != JDIMENSION(Width) || Info.output_height != JDIMENSION(Height) || Info.output_components != 4)
		{
			jpeg_destroy_decompress(&Info);
			return false;
		}
		const size_t RowBytes = size_t(Width) * 4;
		while (Info.output_scanline < Info.output_height)
		{
			JSAMPROW Row = OutBgra + size_t(Info.output_scanline) * RowBytes;
			jpeg_read_scanlines(&Info, &Row, 1);
		}
		if (bCmyk)
		{
			CmykToBgra(OutBgra, size_t(Width) * size_t(Height), Info.saw_Adobe_marker);
		}
		jpeg_finish_decompress(&Info);
		jpeg_destroy_decompress(&Info);
		return true;
	}

	// The compressed stream grows in a vector the caller owns; growing is the only step that can
	// throw, and it finishes before any error_exit.
	struct FJpegDestination
	{
		jpeg_destination_mgr Manager; // first, so the library's pointer is also ours
		std::vector<uint8>* Stream;
	};

	bool GrowStream(std::vector<uint8>& Stream, size_t NewSize) noexcept
	{
		if (NewSize > size_t(IImageWrapper::MaxCompressedBytes))
		{
			return false;
		}
		try
		{
			Stream.resize(NewSize);
		}
		catch (...)
		{
			return false;
		}
		return true;
	}

	void OnDestinationInit(j_compress_ptr Info)
	{
		FJpegDestination* Dest = reinterpret_cast<FJpegDestination*>(Info->dest);
		if (!GrowStream(*Dest->Stream, 64 * 1024))
		{
			Info->err->msg_code = JERR_OUT_OF_MEMORY;
			Info->err->error_exit(reinterpret_cast<j_common_ptr>(Info));
		}
		Dest->Manager.next_output_byte = Dest->Stream->data();
		Dest->Manager.free_in_buffer = Dest->Stream->size();
	}

	boolean OnDestinationFull(j_compress_ptr Info)
	{
		// Called when the whole buffer is full.
		FJpegDestination* Dest = reinterpret_cast<FJpegDestination*>(Info->dest);
		const size_t Used = Dest->Stream->size();
		if (!GrowStream(*Dest->Stream, Used * 2))
		{
			Info->err->msg_code = JERR_OUT_OF_MEMORY;
			Info->err->error_exit(reinterpret_cast<j_common_ptr>(Info));
		}
		Dest->Manager.next_output_byte = Dest->Stream->data() + Used;
		Dest->Manager.free_in_buffer = Dest->Stream->size() - Used;
		return TRUE;
	}

	void OnDestinationTerm(j_compress_ptr Info)
	{
		FJpegDestination* Dest = reinterpret_cast<FJpegDestination*>(Info->dest);
		Dest->Stream->resize(Dest->Stream->size() - Dest->Manager.free_in_buffer);
	}

	bool EncodeJpeg(const uint8* Bgra, int32 Width, int32 Height, int Quality, std::vector<uint8>* OutStream)
	{
		jpeg_compress_struct Info;
		FJpegError Error;
		FJpegDestination Dest;
		InitError(Error);
		Dest.Manager.init_destination = OnDestinationInit;
		Dest.Manager.empty_output_buffer = OnDestinationFull;
		Dest.Manager.term_destination = OnDestinationTerm;
		Dest.Stream = OutStream;
		Info.err = &Error.Manager;
		if (setjmp(Error.Jump))
		{
			jpeg_destroy_compress(&Info);
			return false;
		}
		jpeg_create_compress(&Info);
		Info.dest = &Dest.Manager;
		Info.image_width = JDIMENSION(Width);
		Info.image_height = JDIMENSION(Height);
		Info.input_components = 4;
		Info.in_color_space = JCS_EXT_BGRX; // JPEG has no alpha
		jpeg_set_defaults(&Info);
		jpeg_set_quality(&Info, Quality, TRUE);
		jpeg_start_compress(&Info, TRUE);
		const size_t RowBytes = size_t(Width) * 4;
		while (Info.next_scanline < Info.image_height)
		{
			JSAMPROW Row = const_cast<uint8*>(Bgra + size_t(Info.next_scanline) * RowBytes);
			jpeg_write_scanlines(&Info, &Row, 1);
		}
		jpeg_finish_compress(&Info);
		jpeg_destroy_compress(&Info);
		return true;
	}

	class FJpegImageWrapper final : public FImageWrapperBase
	{
	protected:
		bool ReadHeader(const uint8* Data, size_t Size, int32& OutWidth, int32& OutHeight) override
		{
			if (Size < 3 || Data[0] != 0xFF || Data[1] != 0xD8 || Data[2] != 0xFF)
			{
				return false;
			}
			return ReadJpegHeader(Data, Size, &OutWidth, &OutHeight);
		}

		bool Decode(const uint8* Data, size_t Size, int32 InWidth, int32 InHeight, uint8* OutBgra) override
		{
			return DecodeJpeg(Data, Size, InWidth, InHeight, OutBgra);
		}

		bool Encode(const uint8* Bgra, int32 InWidth, int32 InHeight, int32 Quality, TArray<uint8>& Out) override
		{
			const int EffectiveQuality = Quality <= 0 ? 85 : std::min(Quality, 100);
			std::vector<uint8> Stream;
			if (!EncodeJpeg(Bgra, InWidth, InHeight, EffectiveQuality, &Stream))
			{
				return false;
			}
			Out = TArray<uint8>(std::move(Stream));
			return true;
		}
	};
}

TSharedPtr<IImageWrapper> MakeJpegImageWrapper() { return TSharedPtr<IImageWrapper>(std::make_shared<FJpegImageWrapper>()); }
