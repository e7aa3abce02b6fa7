#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace DataServer
{

	// The whole text as a base-10 integer: an optional "-", then digits and nothing else. None
	// for any other text, and for a value T cannot hold.
	template <typename T>
	std::optional<T> ReadInteger(std::string_view text)
	{
		static_assert(std::is_integral_v<T>);
		T value{};
		const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
		if (ec != std::errc() || ptr != text.data() + text.size())
			return std::nullopt;
		return value;
	}

	// Every byte sequence is a UTF-8 character of one to four bytes.
	bool IsUtf8(std::string_view text);

	bool EqualsNoCase(std::string_view a, std::string_view b);
	bool StartsWithNoCase(std::string_view text, std::string_view prefix);
	std::string ToLower(std::string_view text);

	// %XX sequences become their byte; anything else (a lone "%", "+") stays as it is.
	std::string PercentDecode(std::string_view text);

	// "a=1&b=2" into ordered pairs, each side percent-decoded. A key is the text up to the
	// first "="; the value keeps any later "=".
	std::vector<std::pair<std::string, std::string>> ParseForm(std::string_view text);

	// Text going into a "["-ended reply field: a "[" inside it would end the field early, so
	// it is written as "(" instead.
	std::string FieldText(std::string_view text);

	// Text inside a JSON string literal; "[" is written as \u005b so that the JSON can travel
	// as one "["-ended field.
	std::string JsonEscape(std::string_view text);

} // namespace DataServer
