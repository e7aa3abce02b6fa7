/*
 * Reads one JSON object in a single forward pass, with Pos as the cursor that all the parsing
 * methods advance. Object stores the outer members, while Value and Nested call each other to
 * check deeper content, which is then discarded. A failed step is passed straight up and ends as
 * nullopt, so the caller never sees a half-filled map.
 */
#include "DataServer/FlatJson.h"

#include <charconv>

#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		class Parser
		{
		public:
			explicit Parser(std::string_view text) : Text(text) {}

			std::optional<std::map<std::string, FlatJsonValue>> Object()
			{
				std::map<std::string, FlatJsonValue> out;
				Skip();
				if (!Eat('{'))
					return std::nullopt;
				Skip();
				if (Eat('}'))
					return Finish(out);
				for (;;)
				{
					Skip();
					std::string key;
					if (!String(key))
						return std::nullopt;
					Skip();
					if (!Eat(':'))
						return std::nullopt;
					Skip();
					FlatJsonValue value;
					if (!Value(value, 0))
						return std::nullopt;
					// Keys that differ only in case share one entry and the last one wins:
					// {"Id":1,"ID":2} leaves id as 2.
					out[ToLower(key)] = std::move(value);
					Skip();
					if (Eat('}'))
						return Finish(out);
					if (!Eat(','))
						return std::nullopt;
				}
			}

		private:
			std::optional<std::map<std::string, FlatJsonValue>> Finish(std::map<std::string, FlatJsonValue>& out)
			{
				Skip();
				// Only blanks may follow the closing brace, so "{} x" is refused as a whole.
				if (Pos != Text.size())
					return std::nullopt;
				// out is a reference, so without the move the map would be copied.
				return std::move(out);
			}

			void Skip()
			{
				while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t' || Text[Pos] == '\n' || Text[Pos] == '\r'))
				{
					++Pos;
				}
			}

			bool Eat(char c)
			{
				if (Pos < Text.size() && Text[Pos] == c)
				{
					++Pos;
					return true;
				}
				return false;
			}

			bool Literal(std::string_view word)
			{
				// substr clips at the end of the text, so a short remainder simply fails to match.
				// A longer word such as truex passes here and fails at the next comma or bracket
				// check.
				if (Text.substr(Pos, word.size()) != word)
					return false;
				Pos += word.size();
				return true;
			}

			// Four hex digits give at most 0xffff, so three bytes are enough. 0xf1 takes the
			// two-byte branch and becomes 0xc3 0xb1.
			static void AppendUtf8(std::string& out, unsigned code)
			{
				if (code < 0x80)
				{
					out += static_cast<char>(code);
				}
				else if (code < 0x800)
				{
					out += static_cast<char>(0xc0 | (code >> 6));
					out += static_cast<char>(0x80 | (code & 0x3f));
				}
				else
				{
					out += static_cast<char>(0xe0 | (code >> 12));
					out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
					out += static_cast<char>(0x80 | (code & 0x3f));
				}
			}

			bool String(std::string& out)
			{
				if (!Eat('"'))
					return false;
				while (Pos < Text.size())
				{
					const char c = Text[Pos++];
					if (c == '"')
						return true;
					// Without the cast, bytes from 0x80 up would be negative where char is signed
					// and be refused as control characters.
					if (static_cast<unsigned char>(c) < 0x20)
						return false;
					if (c != '\\')
					{
						out += c;
						continue;
					}
					if (Pos >= Text.size())
						return false;
					const char e = Text[Pos++];
					switch (e)
					{
					case '"': out += '"'; break;
					case '\\': out += '\\'; break;
					case '/': out += '/'; break;
					case 'b': out += '\b'; break;
					case 'f': out += '\f'; break;
					case 'n': out += '\n'; break;
					case 'r': out += '\r'; break;
					case 't': out += '\t'; break;
					case 'u':
					{
						if (Pos + 4 > Text.size())
							return false;
						unsigned code = 0;
						const auto [ptr, ec] = std::from_chars(Text.data() + Pos, Text.data() + Pos + 4, code, 16);
						// from_chars stops at the first non-hex character, so the end pointer is
						// checked too; otherwise 12G4 would pass as 0x12.
						if (ec != std::errc() || ptr != Text.data() + Pos + 4)
							return false;
						Pos += 4;
						AppendUtf8(out, code);
						break;
					}
					default: return false;
					}
				}
				return false;
			}

			bool Value(FlatJsonValue& v, int depth)
			{
				// Values of the outer object are at depth 0 and each nesting adds one, so a value
				// at depth 33 is refused. This bounds the recursion on input such as a long run of
				// opening brackets.
				if (depth > 32 || Pos >= Text.size())
					return false;
				const char c = Text[Pos];
				if (c == '"')
				{
					v.Type = FlatJsonValue::Kind::String;
					return String(v.Text);
				}
				if (c == '{' || c == '[')
				{
					v.Type = FlatJsonValue::Kind::Nested;
					return Nested(depth);
				}
				if (Literal("true"))
				{
					v.Type = FlatJsonValue::Kind::Bool;
					v.Boolean = true;
					return true;
				}
				if (Literal("false"))
				{
					v.Type = FlatJsonValue::Kind::Bool;
					return true;
				}
				if (Literal("null"))
				{
					v.Type = FlatJsonValue::Kind::Null;
					return true;
				}
				// Takes the whole run of number characters first, then requires from_chars to use
				// all of it: 1-2 stops after the 1 and is refused, as are +5 and the out-of-range
				// 1e999.
				const size_t start = Pos;
				while (Pos < Text.size() && (std::string_view("+-.eE0123456789").find(Text[Pos]) != std::string_view::npos))
					++Pos;
				if (Pos == start)
					return false;
				v.Type = FlatJsonValue::Kind::Number;
				v.Text = std::string(Text.substr(start, Pos - start));
				const auto [ptr, ec] = std::from_chars(v.Text.data(), v.Text.data() + v.Text.size(), v.Number);
				return ec == std::errc() && ptr == v.Text.data() + v.Text.size();
			}

			bool Nested(int depth)
			{
				// Value has seen the bracket but not consumed it, so Pos still stands on it here.
				const char open = Text[Pos++];
				const char close = open == '{' ? '}' : ']';
				Skip();
				if (Eat(close))
					return true;
				for (;;)
				{
					Skip();
					if (open == '{')
					{
						std::string key;
						if (!String(key))
							return false;
						Skip();
						if (!Eat(':'))
							return false;
						Skip();
					}
					FlatJsonValue inner;
					// A trailing comma fails here, because a closing bracket cannot start a value.
					if (!Value(inner, depth + 1))
						return false;
					Skip();
					if (Eat(close))
						return true;
					if (!Eat(','))
						return false;
				}
			}

			// A view of the caller's text, which must outlive the parser; the results hold their
			// own copies.
			std::string_view Text;
			size_t Pos = 0;
		};

	} // namespace

	std::optional<std::map<std::string, FlatJsonValue>> ParseFlatJson(std::string_view text)
	{
		if (text.size() > 65536)
			return std::nullopt;
		return Parser(text).Object();
	}

} // namespace DataServer
