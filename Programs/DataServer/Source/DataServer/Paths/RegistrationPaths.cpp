/*
 * Answers the account sign-up request: the path reads three parameters, checks each for form and
 * only then asks the user store to create the account. Name and password are decoded from UTF-8
 * first, so their lengths count characters and not bytes. The e-mail check works on plain bytes
 * and admits ASCII only. A missing parameter is refused with status 400, while a badly formed
 * value or a taken name goes through Failed.
 */
#include <optional>
#include <string>
#include <string_view>

#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"

namespace DataServer
{
	namespace
	{

		// The terminal reads "0" as registered and any other body as a failure.
		const char* const Registered = "0";
		const char* const NotRegistered = "1[";

		// Status stays 200, so the body alone tells the terminal of the failure; the reason
		// travels beside the body, not in it.
		Reply Failed(std::string why) { return Reply{200, NotRegistered, "text/plain; charset=utf-8", std::move(why)}; }

		// Code points of a UTF-8 text; nothing when it is not UTF-8.
		std::optional<std::u32string> Decode(std::string_view text)
		{
			std::u32string out;
			for (size_t i = 0; i < text.size();)
			{
				const unsigned char c = static_cast<unsigned char>(text[i]);
				const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
				if (extra < 0 || i + static_cast<size_t>(extra) >= text.size())
					return std::nullopt;
				// The mask keeps the payload bits of the lead byte: C3 B1 has extra 1, so C3 gives
				// 3, and (3 << 6) | 0x31 is F1, "ñ".
				char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
				for (int k = 1; k <= extra; ++k)
				{
					const unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
					if ((next & 0xc0) != 0x80)
						return std::nullopt;
					cp = (cp << 6) | (next & 0x3f);
				}
				static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
				// Rejects a longer form than the value needs (C0 AF would give 2F, below 0x80),
				// surrogates and values past the Unicode range, so a character has one accepted
				// spelling.
				if (cp < least[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
					return std::nullopt;
				out.push_back(cp);
				i += static_cast<size_t>(extra) + 1;
			}
			return out;
		}

		// Letters of any script, digits, and " _-." inside; no controls, quotes, brackets or
		// invisible characters, so a name shows the same everywhere it is written.
		bool NameCharacter(char32_t c)
		{
			if (c < 0x80)
				return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-' ||
				       c == '.';
			if (c < 0xc0 || c == 0xd7 || c == 0xf7)
				return false;
			// Leaves out the General Punctuation block, with its zero-width and direction marks,
			// the byte order mark and the specials at the end of the first plane.
			return !(c >= 0x2000 && c <= 0x206f) && c != 0xfeff && !(c >= 0xfff0 && c <= 0xffff);
		}

		bool ValidName(const std::string& name)
		{
			const auto text = Decode(name);
			// The length test comes before front() and back(), which need a text that is not
			// empty.
			if (!text || text->size() < 4 || text->size() > 20 || text->front() == ' ' || text->back() == ' ')
				return false;
			for (const char32_t c : *text)
			{
				if (!NameCharacter(c))
					return false;
			}
			return true;
		}

		bool ValidPassword(const std::string& password)
		{
			const auto text = Decode(password);
			if (!text || text->size() < 8 || text->size() > 20)
				return false;
			for (const char32_t c : *text)
			{
				if (c < 0x20 || c == 0x7f)
					return false;
			}
			return true;
		}

		// local@domain: the local part of letters, digits and "._+-", the domain of dot-separated
		// labels of letters, digits and "-".
		bool ValidEmail(std::string_view email)
		{
			// This is the first "@"; a second one lands in the domain and fails its character
			// test.
			const size_t at = email.find('@');
			if (email.size() > 100 || at == std::string_view::npos || at == 0 || at > 64 || at + 1 == email.size())
				return false;
			auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
			for (const char c : email.substr(0, at))
			{
				if (!alnum(c) && c != '.' && c != '_' && c != '+' && c != '-')
					return false;
			}
			const std::string_view domain = email.substr(at + 1);
			if (domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string_view::npos)
				return false;
			for (const char c : domain)
			{
				if (!alnum(c) && c != '.' && c != '-')
					return false;
			}
			return true;
		}

	} // namespace

	void RegisterRegistrationPaths(Router& router, Service& service)
	{
		router.AddSelected("/Login", "Estado", "RegisUnreal",
		    [&service](const Request& r)
		    {
			    const std::string* name = r.Param("Nombre");
			    const std::string* password = r.Param("Contra");
			    const std::string* email = r.Param("Email");
			    if (!name || !password || !email)
				    return Reply::Refused(400, "missing parameter Nombre, Contra or Email");
			    if (!ValidName(*name))
				    return Failed("the name must be 4 to 20 letters, digits, spaces or _-.");
			    if (!ValidPassword(*password))
				    return Failed("the password must be 8 to 20 characters");
			    if (!ValidEmail(*email))
				    return Failed("the e-mail address is not valid");
			    // The store has the last word on duplicates: false from here is reported as a
			    // taken name.
			    if (!service.Users().CreateAccount(*name, *email, *password))
				    return Failed("the name is taken");
			    return Reply::Ok(Registered);
		    });
	}

} // namespace DataServer
