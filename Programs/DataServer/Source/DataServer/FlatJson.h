#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace DataServer
{

	// The members of one JSON object whose values are strings, numbers, booleans or null;
	// nested objects and arrays are checked and skipped. Keys are kept in lower case, since
	// the terminal's records match keys without regard to case.
	struct FlatJsonValue
	{
		enum class Kind
		{
			String,
			Number,
			Bool,
			Null,
			Nested
		} Type = Kind::Null;
		std::string Text; // the string, or the number's text
		double Number = 0;
		bool Boolean = false;
	};

	std::optional<std::map<std::string, FlatJsonValue>> ParseFlatJson(std::string_view text);

} // namespace DataServer
