#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
	}

} // namespace DataServer
