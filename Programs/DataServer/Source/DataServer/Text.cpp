/*
 * Checks, compares, decodes and escapes text byte by byte, with no shared state and no use of the
 * locale. The case-insensitive functions all go through Lower. ParseForm cuts a form into items
 * and hands both sides to PercentDecode, which reads its digits with HexValue. FieldText and
 * JsonEscape keep "[" out of text bound for a "["-ended field.
 */
#include "DataServer/Text.h"

#include <cstdio>

namespace DataServer
{
	namespace
	{

		// Folds ASCII letters alone; the bytes of multi-byte UTF-8 characters pass unchanged.
		char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

		int HexValue(char c)
		{
			if (c >= '0' && c <= '9')
				return c - '0';
			if (c >= 'a' && c <= 'f')
				return c - 'a' + 10;
			if (c >= 'A' && c <= 'F')
				return c - 'A' + 10;
			return -1;
		}

	} // namespace

	bool IsUtf8(std::string_view text)
	{
		for (size_t i = 0; i < text.size();)
		{
			const unsigned char c = static_cast<unsigned char>(text[i]);
			// The top bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so two
			// bytes. A continuation byte in lead position gives 0 and fails.
			const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
			// The length test must come before the loop below, which reads up to text[i + n - 1].
			if (n == 0 || i + n > text.size())
				return false;
			for (size_t k = 1; k < n; ++k)
			{
				if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
					return false;
			}
			i += n;
		}
		return true;
	}

	bool EqualsNoCase(std::string_view a, std::string_view b)
	{
		if (a.size() != b.size())
			return false;
		for (size_t i = 0; i < a.size(); ++i)
		{
			if (Lower(a[i]) != Lower(b[i]))
				return false;
		}
		return true;
	}

	bool StartsWithNoCase(std::string_view text, std::string_view prefix)
	{
		return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
	}

	std::string ToLower(std::string_view text)
	{
		std::string out(text);
		for (char& c : out)
			c = Lower(c);
		return out;
	}

	std::string PercentDecode(std::string_view text)
	{
		std::string out;
		out.reserve(text.size());
		for (size_t i = 0; i < text.size(); ++i)
		{
			// Both digits must exist: "%41" becomes "A" (4 * 16 + 1 = 65), while a final "%4" is
			// copied as it stands.
			if (text[i] == '%' && i + 2 < text.size())
			{
				const int hi = HexValue(text[i + 1]);
				const int lo = HexValue(text[i + 2]);
				if (hi >= 0 && lo >= 0)
				{
					out += static_cast<char>(hi * 16 + lo);
					i += 2;
					continue;
				}
			}
			out += text[i];
		}
		return out;
	}

	std::vector<std::pair<std::string, std::string>> ParseForm(std::string_view text)
	{
		std::vector<std::pair<std::string, std::string>> out;
		size_t start = 0;
		// For "a=1&" the last round starts at the end of the text, finds an empty item and skips
		// it; end + 1 then ends the loop.
		while (start <= text.size())
		{
			size_t end = text.find('&', start);
			if (end == std::string_view::npos)
				end = text.size();
			const std::string_view item = text.substr(start, end - start);
			if (!item.empty())
			{
				const size_t eq = item.find('=');
				if (eq == std::string_view::npos)
				{
					out.emplace_back(PercentDecode(item), std::string());
				}
				else
				{
					// Splitting comes before decoding, so an encoded "&" or "=" stays part of its
					// key or value.
					out.emplace_back(PercentDecode(item.substr(0, eq)), PercentDecode(item.substr(eq + 1)));
				}
			}
			start = end + 1;
		}
		return out;
	}

	std::string FieldText(std::string_view text)
	{
		std::string out(text);
		for (char& c : out)
		{
			if (c == '[')
				c = '(';
		}
		return out;
	}

	std::string JsonEscape(std::string_view text)
	{
		std::string out;
		out.reserve(text.size() + 8);
		for (const char ch : text)
		{
			// Without the cast, bytes from 0x80 up could be negative and be taken for control
			// characters below.
			const unsigned char c = static_cast<unsigned char>(ch);
			switch (c)
			{
			case '"': out += "\\\""; break;
			case '\\': out += "\\\\"; break;
			case '\n': out += "\\n"; break;
			case '\r': out += "\\r"; break;
			case '\t': out += "\\t"; break;
			case '[': out += "\\u005b"; break;
			default:
				if (c < 0x20)
				{
					char buf[8];
					std::snprintf(buf, sizeof buf, "\\u%04x", c);
					out += buf;
				}
				else
				{
					out += ch;
				}
			}
		}
		return out;
	}

} // namespace DataServer
