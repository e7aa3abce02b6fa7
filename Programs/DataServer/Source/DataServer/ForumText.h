#pragma once

#include <string>
#include <string_view>

#include "DataServer/CivilTime.h"
#include "DataServer/Store.h"
#include "DataServer/Universe.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{

	// How forum messages are written and read: the record of the message lists, the time texts,
	// and a post's text as it is kept.
	namespace ForumText
	{
		// The maker's account: its messages are the forums' news.
		inline constexpr const char* HouseAccount = "zendavo";

		// One message of the general list layout: 18 fields, 22 with an answered message.
		void WriteMessage(ReplyWriter& w, const ForumMessageRecord& m, const Universe& values, LocalSeconds now);
		// The value's ticker, or "Todos" for the forum of all values.
		std::string ValueName(const Universe& values, const std::string& isin, const std::string& plaza);
		// "14:05" today, "15/12/2026 14:05" on another day.
		std::string TimeText(LocalSeconds t, LocalSeconds now);
		// A post as the terminal sends it (already percent-decoded) as it is kept: "aajikij" is the
		// terminal's "&", "-emoN:" the code of emoji N, kept as the span the lists send.
		std::string StoredText(std::string_view sent);
		// The span of emoji N inside a kept text.
		std::string EmojiSpan(int n);
		inline constexpr int Emojis = 46;
	}

} // namespace DataServer
