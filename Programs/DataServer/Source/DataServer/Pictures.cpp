/*
 * Draws avatars, charts and landscape photos from a seed and encodes them as PNG, and also
 * recognises picture types and acceptable file names. Each drawing function seeds its own
 * generator, paints a Canvas from back to front so that later shapes cover earlier ones, and hands
 * it to Png. The random draws are taken in sequence, so adding or moving one changes the pictures
 * that existing seeds give.
 */
#include "DataServer/Pictures.h"

#include "DataServer/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace DataServer
{
	namespace
	{

		struct Rgb
		{
			uint8_t R = 0, G = 0, B = 0;
		};

		// Pixels lie row by row from the top left, with y growing downwards. Set drops points
		// outside, so shapes may hang over the edges.
		class Canvas
		{
		public:
			Canvas(int w, int h, Rgb fill) : W(w), H(h), Px(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

			void Set(int x, int y, Rgb c)
			{
				if (x >= 0 && y >= 0 && x < W && y < H)
					Px[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)] = c;
			}
			// The right and bottom edges are excluded: y0 = 5 and y1 = 6 paint row 5 alone.
			void Rect(int x0, int y0, int x1, int y1, Rgb c)
			{
				for (int y = std::max(0, y0); y < std::min(H, y1); ++y)
					for (int x = std::max(0, x0); x < std::min(W, x1); ++x)
						Set(x, y, c);
			}
			// Tests pixel centres, hence the 0.5. With a centre of 10 and a radius of 2, column 8
			// can be painted (1.5 away) but column 12 cannot (2.5 away).
			void Disc(double cx, double cy, double r, Rgb c)
			{
				for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r) + 1; ++y)
					for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r) + 1; ++x)
						if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r)
							Set(x, y, c);
			}
			// A line of that thickness, drawn as discs along it.
			void Line(double x0, double y0, double x1, double y1, double thick, Rgb c)
			{
				const double len = std::hypot(x1 - x0, y1 - y0);
				// About one disc per pixel of length; the minimum of 1 avoids dividing by zero
				// when both ends coincide.
				const int steps = std::max(1, static_cast<int>(len));
				for (int i = 0; i <= steps; ++i)
				{
					const double t = static_cast<double>(i) / steps;
					Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thick / 2, c);
				}
			}
			// Everything under the polyline down to the bottom, for mountains and areas.
			void FillBelow(const std::vector<double>& heights, Rgb c)
			{
				// Each entry is the y where filling starts in that column, so smaller numbers make
				// taller hills.
				for (int x = 0; x < W && x < static_cast<int>(heights.size()); ++x)
					for (int y = std::max(0, static_cast<int>(heights[static_cast<size_t>(x)])); y < H; ++y)
						Set(x, y, c);
			}

			int W, H;
			std::vector<Rgb> Px;
		};

		// Expects t from 0 (all a) to 1 (all b), which keeps the result within a byte: 200 and 100
		// at 0.25 give 175.
		Rgb Mix(Rgb a, Rgb b, double t)
		{
			auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
			return {m(a.R, b.R), m(a.G, b.G), m(a.B, b.B)};
		}

		// The CRC-32 that PNG chunks use, with a table built on the first call. Passing an earlier
		// result as crc continues the sum over further bytes.
		uint32_t Crc(const unsigned char* p, size_t n, uint32_t crc = 0)
		{
			static const std::array<uint32_t, 256> table = []
			{
				std::array<uint32_t, 256> t{};
				for (uint32_t i = 0; i < 256; ++i)
				{
					uint32_t c = i;
					for (int k = 0; k < 8; ++k)
						c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
					t[i] = c;
				}
				return t;
			}();
			crc = ~crc;
			for (size_t i = 0; i < n; ++i)
				crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
			return ~crc;
		}

		void Be32(std::string& out, uint32_t v)
		{
			for (int s = 24; s >= 0; s -= 8)
				out += static_cast<char>((v >> s) & 0xFF);
		}

		// The length counts the data alone, but the checksum covers type and data, so those two
		// are joined first.
		void Chunk(std::string& out, const char* type, const std::string& data)
		{
			Be32(out, static_cast<uint32_t>(data.size()));
			std::string body = std::string(type, 4) + data;
			out += body;
			Be32(out, Crc(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
		}

		// An RGB PNG whose image data is zlib's stored (uncompressed) blocks: no deflate library needed.
		std::string Png(const Canvas& c)
		{
			std::string raw;
			raw.reserve(static_cast<size_t>(c.H) * (static_cast<size_t>(c.W) * 3 + 1));
			for (int y = 0; y < c.H; ++y)
			{
				// PNG wants a filter byte before each row; 0 means unfiltered. A 3 by 2 canvas
				// gives 2 * (9 + 1) = 20 bytes.
				raw += '\0';
				for (int x = 0; x < c.W; ++x)
				{
					const Rgb p = c.Px[static_cast<size_t>(y) * static_cast<size_t>(c.W) + static_cast<size_t>(x)];
					raw += static_cast<char>(p.R);
					raw += static_cast<char>(p.G);
					raw += static_cast<char>(p.B);
				}
			}
			std::string z = "\x78\x01";
			// A stored block's length has 16 bits, so 150000 bytes become blocks of 65535, 65535
			// and 18930, the last one flagged final. The test for pos == 0 gives empty data its
			// one final block.
			for (size_t pos = 0; pos < raw.size() || pos == 0;)
			{
				const size_t n = std::min<size_t>(65535, raw.size() - pos);
				const bool last = pos + n >= raw.size();
				z += static_cast<char>(last ? 1 : 0);
				z += static_cast<char>(n & 0xFF);
				z += static_cast<char>((n >> 8) & 0xFF);
				// The length is repeated with its bits inverted, as the deflate format requires.
				z += static_cast<char>(~n & 0xFF);
				z += static_cast<char>((~n >> 8) & 0xFF);
				z.append(raw, pos, n);
				pos += n;
				if (last)
					break;
			}
			// Adler-32 over the raw bytes, not over the block headers; zlib wants it at the end,
			// high byte first.
			uint32_t a = 1, b = 0;
			for (const char ch : raw)
			{
				a = (a + static_cast<unsigned char>(ch)) % 65521;
				b = (b + a) % 65521;
			}
			Be32(z, (b << 16) | a);

			std::string out = "\x89PNG\r\n\x1a\n";
			std::string ihdr;
			Be32(ihdr, static_cast<uint32_t>(c.W));
			Be32(ihdr, static_cast<uint32_t>(c.H));
			// The explicit length keeps the zero bytes, where a plain C string would stop. The
			// fields are 8 bits per channel, RGB, then default compression, filter and no
			// interlacing.
			ihdr += std::string("\x08\x02\x00\x00\x00", 5);
			Chunk(out, "IHDR", ihdr);
			Chunk(out, "IDAT", z);
			Chunk(out, "IEND", std::string());
			return out;
		}

		// Avatar repeats these table lengths as 5, 3 and 4 in its draws, so a changed table needs
		// its bound changed there.
		const Rgb Shirts[] = {{0x2B, 0x4C, 0x6F}, {0xB8, 0x3B, 0x3B}, {0x3B, 0x8E, 0x5A}, {0x8E, 0x5A, 0xB8}, {0xD9, 0x8C, 0x1F}};
		const Rgb Skins[] = {{0xF1, 0xC2, 0x9A}, {0xD9, 0xA0, 0x76}, {0xA8, 0x6B, 0x45}};
		const Rgb Hair[] = {{0x3A, 0x2A, 0x1E}, {0x9A, 0x6A, 0x2E}, {0x1E, 0x1E, 0x1E}, {0xC8, 0xA0, 0x50}};

	} // namespace

	namespace Pictures
	{

		std::string Avatar(uint64_t seed, int size)
		{
			Rng r(seed);
			const Rgb back = Mix({0xDD, 0xE6, 0xF0}, Shirts[r.Below(5)], 0.25);
			Canvas c(size, size, back);
			// Coordinates are laid out on a 96 by 96 grid and scaled: a size of 48 halves them.
			const double s = size / 96.0;
			const Rgb shirt = Shirts[r.Below(5)];
			const Rgb skin = Skins[r.Below(3)];
			const Rgb hair = Hair[r.Below(4)];
			// The centre lies below the picture, so only the top of the disc shows, as shoulders.
			c.Disc(48 * s, 104 * s, 40 * s, shirt);
			c.Disc(48 * s, 42 * s, 22 * s, skin);
			c.Rect(static_cast<int>(26 * s), static_cast<int>(18 * s), static_cast<int>(70 * s), static_cast<int>(32 * s), hair);
			c.Disc(48 * s, 28 * s, 20 * s, hair);
			// A second skin disc cuts the face out of the hair, leaving a fringe above it.
			c.Disc(48 * s, 46 * s, 18 * s, skin);
			c.Disc(41 * s, 44 * s, 2.5 * s, {0x22, 0x22, 0x22});
			c.Disc(55 * s, 44 * s, 2.5 * s, {0x22, 0x22, 0x22});
			c.Line(42 * s, 54 * s, 54 * s, 54 * s, 2 * s, {0x8A, 0x3B, 0x2E});
			return Png(c);
		}

		std::string Chart(uint64_t seed, int width, int height, bool withIndicator)
		{
			Rng r(seed);
			Canvas c(width, height, {0xFF, 0xFF, 0xFF});
			// With the indicator, a height of 200 gives the prices the top 140 rows; without it,
			// 192.
			const int priceBottom = withIndicator ? height * 7 / 10 : height - 8;
			for (int y = 8; y < priceBottom; y += std::max(8, height / 8))
				c.Rect(0, y, width, y + 1, {0xE6, 0xEA, 0xEF});
			for (int x = 0; x < width; x += std::max(8, width / 8))
				c.Rect(x, 0, x + 1, priceBottom, {0xE6, 0xEA, 0xEF});
			// At least ten bars, so the ten-bar average has a point even on a narrow chart.
			const int bars = std::max(10, width / 8);
			std::vector<double> close(static_cast<size_t>(bars));
			double p = 100;
			for (double& v : close)
			{
				p += r.Normal() * 1.6 + 0.15;
				v = p;
			}
			const auto [lo, hi] = std::minmax_element(close.begin(), close.end());
			// The floor avoids dividing by zero if all closes are equal.
			const double span = std::max(1e-6, *hi - *lo);
			// Turns a price into a row: with priceBottom at 140, the highest close lands on 10 and
			// the lowest on 130.
			auto y = [&](double v) { return 10 + (priceBottom - 20) * (1.0 - (v - *lo) / span); };
			const double step = static_cast<double>(width) / bars;
			// Each bar opens at the previous close. The first has none, so it opens at its own
			// close and comes out flat and green.
			double prev = close[0];
			for (int i = 0; i < bars; ++i)
			{
				const double v = close[static_cast<size_t>(i)];
				const Rgb col = v >= prev ? Rgb{0x0A, 0xA0, 0x0A} : Rgb{0xBE, 0x0A, 0x0A};
				const double x = step * i + step / 2;
				c.Line(x, y(std::max(v, prev)) - 3, x, y(std::min(v, prev)) + 3, 1, col);
				c.Rect(static_cast<int>(x - step * 0.3), static_cast<int>(y(std::max(v, prev))), static_cast<int>(x + step * 0.3) + 1,
				    static_cast<int>(y(std::min(v, prev))) + 2, col);
				prev = v;
			}
			// A ten-bar moving average over the bars.
			double lastX = -1, lastY = 0;
			for (int i = 9; i < bars; ++i)
			{
				double sum = 0;
				for (int k = i - 9; k <= i; ++k)
					sum += close[static_cast<size_t>(k)];
				const double x = step * i + step / 2, yy = y(sum / 10);
				// A negative lastX means there is no earlier point to join yet.
				if (lastX >= 0)
					c.Line(lastX, lastY, x, yy, 2, {0x1B, 0x62, 0xB8});
				lastX = x;
				lastY = yy;
			}
			if (withIndicator)
			{
				c.Rect(0, priceBottom, width, priceBottom + 1, {0xB0, 0xB8, 0xC4});
				const int top = priceBottom + 6, bottom = height - 6;
				double px = -1, py = 0;
				for (int i = 0; i < bars; ++i)
				{
					// A sine wave shifted by the seed, not computed from the prices. It stays
					// between 0.05 and 0.95, inside the panel.
					const double v = 0.5 + 0.45 * std::sin(i * 0.35 + static_cast<double>(seed % 7));
					const double x = step * i + step / 2, yy = top + (bottom - top) * (1 - v);
					if (px >= 0)
						c.Line(px, py, x, yy, 2, {0xD9, 0x8C, 0x1F});
					px = x;
					py = yy;
				}
			}
			return Png(c);
		}

		std::string Photo(uint64_t seed, int width, int height)
		{
			Rng r(seed);
			Canvas c(width, height, {0, 0, 0});
			const Rgb skyTop{0x4A, 0x86, 0xC8}, skyBottom{0xF2, 0xC9, 0x8F};
			for (int yy = 0; yy < height; ++yy)
				c.Rect(0, yy, width, yy + 1, Mix(skyTop, skyBottom, static_cast<double>(yy) / height));
			c.Disc(width * r.Uniform(0.2, 0.8), height * 0.3, height * 0.09, {0xFF, 0xE8, 0x9C});
			// The far ridge comes first so the near one overlaps it. At a height of 100 the far
			// ridge swings 18 rows around 55, the near one 10 around 70.
			for (int layer = 0; layer < 2; ++layer)
			{
				std::vector<double> h(static_cast<size_t>(width));
				const double base = height * (layer == 0 ? 0.55 : 0.7);
				const double amp = height * (layer == 0 ? 0.18 : 0.1);
				const double f1 = r.Uniform(1.5, 3.5), f2 = r.Uniform(4, 9), ph = r.Uniform(0, 6.28);
				for (int x = 0; x < width; ++x)
				{
					const double t = static_cast<double>(x) / width;
					h[static_cast<size_t>(x)] = base - amp * (0.6 * std::sin(t * f1 * 3.14 + ph) + 0.4 * std::sin(t * f2 * 3.14));
				}
				c.FillBelow(h, layer == 0 ? Rgb{0x5D, 0x6B, 0x84} : Rgb{0x3E, 0x6B, 0x3A});
			}
			return Png(c);
		}

		// Judges by the leading bytes, not by a name; an empty result means unrecognised and
		// leaves the choice to the caller.
		std::string_view ContentType(std::string_view bytes)
		{
			if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8))
				return "image/png";
			if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 &&
			    static_cast<unsigned char>(bytes[2]) == 0xFF)
				return "image/jpeg";
			return {};
		}

		// Accepts 1 to 100 ASCII letters, digits, "_", "-" and ".", without a leading dot or a
		// double one: "foto_1.png" passes; ".png", "a..b" and "a/b" fail.
		bool PlainName(std::string_view name)
		{
			if (name.empty() || name.size() > 100 || name.front() == '.')
				return false;
			for (const char ch : name)
			{
				const bool ok =
				    (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.';
				if (!ok)
					return false;
			}
			return name.find("..") == std::string_view::npos;
		}

	} // namespace Pictures

} // namespace DataServer
