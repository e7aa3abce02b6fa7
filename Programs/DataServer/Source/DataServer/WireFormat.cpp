/*
 * Turns numbers and text into the "["-ended fields of a reply. The number functions produce plain
 * strings, with AppendGroupedDigits placing the thousands dots, and ReplyWriter appends them to
 * one growing string through chained calls.
 */
#include "DataServer/WireFormat.h"

#include <cmath>
#include <cstdio>

namespace DataServer
{
	namespace
	{

		// Inserts "." every three digits of a run of digits (no sign).
		void AppendGroupedDigits(std::string& out, std::string_view digits)
		{
			// For "1234567" a dot goes in where six and three digits remain: "1.234.567".
			const size_t n = digits.size();
			for (size_t i = 0; i < n; ++i)
			{
				if (i > 0 && (n - i) % 3 == 0)
					out += '.';
				out += digits[i];
			}
		}

	} // namespace

	std::string FormatShares(double shares)
	{
		// 12 gives "12" and 12.5 gives "12,5000".
		const double whole = std::trunc(shares);
		return FormatDecimal(shares, whole == shares ? 0 : 4);
	}

	std::string FormatDecimal(double value, int decimals)
	{
		if (!std::isfinite(value))
			value = 0;
		if (decimals < 0)
			decimals = 0;
		if (decimals > 8)
			decimals = 8;
		char buf[64];
		const int len = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
		// snprintf returns the length it needed, not what it wrote; without this test the view
		// could run past buf.
		if (len <= 0 || len >= static_cast<int>(sizeof buf))
			return "0";
		std::string_view text(buf, static_cast<size_t>(len));
		std::string out;
		out.reserve(text.size() + 8);
		if (!text.empty() && text.front() == '-')
		{
			text.remove_prefix(1);
			// "-0,00" reads back as 0 anyway; keep the sign off it.
			if (text.find_first_not_of("0.") != std::string_view::npos)
				out += '-';
		}
		// Expects "." from snprintf, as in the C locale. With no decimals, point is npos and the
		// whole text is grouped.
		const size_t point = text.find('.');
		AppendGroupedDigits(out, text.substr(0, point));
		if (point != std::string_view::npos)
		{
			out += ',';
			out.append(text.substr(point + 1));
		}
		return out;
	}

	std::string FormatGrouped(int64_t value)
	{
		// Removing the sign from the text avoids negating the value, which would overflow for the
		// smallest int64_t.
		std::string digits = std::to_string(value);
		std::string out;
		std::string_view view = digits;
		if (!view.empty() && view.front() == '-')
		{
			out += '-';
			view.remove_prefix(1);
		}
		AppendGroupedDigits(out, view);
		return out;
	}

	std::string FormatInt(int64_t value) { return std::to_string(value); }

	ReplyWriter& ReplyWriter::Text(std::string_view text)
	{
		for (const char c : text)
			Out += c == '[' ? '(' : c;
		// Added for empty text too, so later fields keep their places.
		Out += '[';
		return *this;
	}

	ReplyWriter& ReplyWriter::Put(std::string_view field)
	{
		Out.append(field);
		Out += '[';
		return *this;
	}

	ReplyWriter& ReplyWriter::Raw(std::string_view text)
	{
		Out.append(text);
		return *this;
	}

} // namespace DataServer
