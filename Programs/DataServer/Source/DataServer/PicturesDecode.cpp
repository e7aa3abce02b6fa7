// Uploaded pictures: decoded with the system's PNG and JPEG libraries, within the size limits, and
// scaled down for the small copy.
#include "DataServer/Pictures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace DataServer
{
	namespace
	{
		// Mgr has to stay the first member: libjpeg only keeps a pointer to it, and JpegFail casts
		// that pointer back to the whole struct to reach Jump.
		struct JpegError
		{
			jpeg_error_mgr Mgr;
			std::jmp_buf Jump;
		};

		// The library's default error_exit ends the process, and a replacement must not return.
		// This one jumps back to the setjmp in DecodeJpeg, which reports the failure as false.
		void JpegFail(j_common_ptr info)
		{
			JpegError* e = reinterpret_cast<JpegError*>(info->err);
			std::longjmp(e->Jump, 1);
		}

		// Warnings are dropped, so a damaged picture that libjpeg can still work through is not
		// refused for them.
		void JpegQuiet(j_common_ptr, int) {}

		bool Acceptable(uint64_t w, uint64_t h)
		{
			return w > 0 && h > 0 && w <= static_cast<uint64_t>(Pictures::MaxSide) && h <= static_cast<uint64_t>(Pictures::MaxSide);
		}

		// Kept outside the function that jumps: nothing with a destructor lives across setjmp.
		bool DecodeJpeg(std::string_view bytes, Pictures::Image& out)
		{
			jpeg_decompress_struct info;
			JpegError err;
			info.err = jpeg_std_error(&err.Mgr);
			err.Mgr.error_exit = JpegFail;
			err.Mgr.emit_message = JpegQuiet;
			// Zero on the direct call, nonzero when JpegFail jumps here. It must be set before the
			// first library call that can raise an error.
			if (setjmp(err.Jump))
			{
				jpeg_destroy_decompress(&info);
				return false;
			}
			jpeg_create_decompress(&info);
			jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
			// The header alone gives the sides, so an oversized picture is refused before memory
			// for its pixels is reserved.
			if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !Acceptable(info.image_width, info.image_height))
			{
				jpeg_destroy_decompress(&info);
				return false;
			}
			// Only takes effect between reading the header and starting. It makes grey pictures
			// come out with three bytes a pixel too, as the buffer size assumes.
			info.out_color_space = JCS_RGB;
			jpeg_start_decompress(&info);
			out.Width = static_cast<int>(info.output_width);
			out.Height = static_cast<int>(info.output_height);
			out.Rgb.resize(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height) * 3);
			while (info.output_scanline < info.output_height)
			{
				JSAMPROW row = out.Rgb.data() + static_cast<size_t>(info.output_scanline) * static_cast<size_t>(out.Width) * 3;
				jpeg_read_scanlines(&info, &row, 1);
			}
			jpeg_finish_decompress(&info);
			jpeg_destroy_decompress(&info);
			return true;
		}

		bool DecodePng(std::string_view bytes, Pictures::Image& out)
		{
			png_image image;
			// libpng requires the structure zeroed and its version set before the read begins.
			std::memset(&image, 0, sizeof image);
			image.version = PNG_IMAGE_VERSION;
			if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
				return false;
			if (!Acceptable(image.width, image.height))
			{
				// A read abandoned here still holds the library's state; a completed
				// png_image_finish_read releases it itself.
				png_image_free(&image);
				return false;
			}
			// Set after the header is read, which fills in the file's own format, and before
			// PNG_IMAGE_SIZE, which takes the bytes per pixel from it.
			image.format = PNG_FORMAT_RGB;
			out.Width = static_cast<int>(image.width);
			out.Height = static_cast<int>(image.height);
			out.Rgb.resize(PNG_IMAGE_SIZE(image));
			if (!png_image_finish_read(&image, nullptr, out.Rgb.data(), 0, nullptr))
			{
				png_image_free(&image);
				return false;
			}
			return true;
		}
	}

	namespace Pictures
	{
		std::optional<Image> Decode(std::string_view bytes)
		{
			if (bytes.empty() || bytes.size() > MaxUploadBytes)
				return std::nullopt;
			const std::string_view type = ContentType(bytes);
			Image out;
			const bool ok = type == "image/jpeg" ? DecodeJpeg(bytes, out) : (type == "image/png" && DecodePng(bytes, out));
			if (!ok)
				return std::nullopt;
			return out;
		}

		// Keeps the proportions and never enlarges. With maxSide 200, 800x600 becomes 200x150; for
		// 800x3 the height 3 * 200 / 800 rounds down to 0 and is raised to 1.
		Image Smaller(const Image& image, int maxSide)
		{
			const int longest = std::max(image.Width, image.Height);
			if (longest <= maxSide)
				return image;
			Image out;
			out.Width = std::max(1, image.Width * maxSide / longest);
			out.Height = std::max(1, image.Height * maxSide / longest);
			out.Rgb.resize(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height) * 3);
			// Each small pixel is the average of the box of pixels it covers.
			for (int y = 0; y < out.Height; ++y)
			{
				// One box ends where the next begins, so no source row is skipped: 5 rows shrunk
				// to 2 give rows 0-1 and 2-4. The y0 + 1 keeps a box from being empty, and so n
				// from being zero.
				const int y0 = y * image.Height / out.Height;
				const int y1 = std::max(y0 + 1, (y + 1) * image.Height / out.Height);
				for (int x = 0; x < out.Width; ++x)
				{
					const int x0 = x * image.Width / out.Width;
					const int x1 = std::max(x0 + 1, (x + 1) * image.Width / out.Width);
					uint64_t sum[3] = {0, 0, 0};
					for (int sy = y0; sy < y1; ++sy)
						for (int sx = x0; sx < x1; ++sx)
							for (int c = 0; c < 3; ++c)
								sum[c] +=
								    image.Rgb[(static_cast<size_t>(sy) * static_cast<size_t>(image.Width) + static_cast<size_t>(sx)) * 3 +
								              static_cast<size_t>(c)];
					const uint64_t n = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
					for (int c = 0; c < 3; ++c)
						out.Rgb[(static_cast<size_t>(y) * static_cast<size_t>(out.Width) + static_cast<size_t>(x)) * 3 +
						        static_cast<size_t>(c)] = static_cast<uint8_t>(sum[c] / n);
				}
			}
			return out;
		}
	}

} // namespace DataServer
