#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DataServer
{

	// The pictures of the social views, drawn by the server itself: avatars, shared-chart and
	// configuration images, photos. Each is a PNG; the same seed draws the same picture.
	namespace Pictures
	{
		std::string Avatar(uint64_t seed, int size);
		std::string Chart(uint64_t seed, int width, int height, bool withIndicator);
		std::string Photo(uint64_t seed, int width, int height);

		// "image/png" or "image/jpeg" by the bytes' signature; empty for anything else.
		std::string_view ContentType(std::string_view bytes);
		// A picture's file name as it may be served: letters, digits, "_", "-" and ".", no leading
		// "." and nothing that leaves its folder.
		bool PlainName(std::string_view name);

		// What an uploaded picture may be.
		constexpr size_t MaxUploadBytes = 3 * 1024 * 1024;
		constexpr int MaxSide = 4096;
		// The side of a photo's small copy.
		constexpr int SmallSide = 320;

		// Packed RGB rows.
		struct Image
		{
			int Width = 0;
			int Height = 0;
			std::vector<uint8_t> Rgb;
		};
		// A PNG or JPEG by its bytes, within the limits above; none for anything else.
		std::optional<Image> Decode(std::string_view bytes);
		// Scaled to fit a square of that side, the same when it already does.
		Image Smaller(const Image& image, int maxSide);
		std::string Png(const Image& image);
	}

} // namespace DataServer
