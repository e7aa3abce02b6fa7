#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace DataServer
{

	// Numbers the way the terminal reads them: decimal comma, "." between thousands
	// ("1.234,56"). Values that are not finite are written as 0.
	std::string FormatDecimal(double value, int decimals);
	// Whole numbers with "." between thousands ("1.234.567").
	std::string FormatGrouped(int64_t value);
	// Whole numbers with no separator: ids, counts, kinds.
	std::string FormatInt(int64_t value);
	// A share count: whole counts without decimals, fractions with four.
	std::string FormatShares(double shares);

	// Builds a reply as a run of fields, each ended by "[".
	class ReplyWriter
	{
	public:
		ReplyWriter& Text(std::string_view text); // a "[" in the text is written as "("
		ReplyWriter& Int(int64_t value) { return Put(FormatInt(value)); }
		ReplyWriter& Grouped(int64_t value) { return Put(FormatGrouped(value)); }
		ReplyWriter& Decimal(double value, int decimals) { return Put(FormatDecimal(value, decimals)); }
		// Text already known to hold no "[".
		ReplyWriter& Put(std::string_view field);
		// Appends without ending a field.
		ReplyWriter& Raw(std::string_view text);

		const std::string& Str() const { return Out; }
		std::string Take() { return std::move(Out); }
		void Reserve(size_t n) { Out.reserve(n); }

	private:
		std::string Out;
	};

} // namespace DataServer
