/*
 * Turns stored forum messages into reply fields and posted text into the form that is kept.
 * WriteMessage relies on ValueName and TimeText for the derived fields, while StoredText replaces
 * the terminal's codes once, before storage, so the lists pass the kept text on as it is.
 */
#include "DataServer/ForumText.h"

#include <cstdio>

namespace DataServer
{
	namespace ForumText
	{

		std::string ValueName(const Universe& values, const std::string& isin, const std::string& plaza)
		{
			if (isin == "Todos")
				return "Todos";
			const ValueInfo* v = values.Find(isin, plaza);
			// An unknown value gives an empty name, so the field is still written and later ones
			// keep their place.
			return v ? v->Ticker : std::string();
		}

		std::string TimeText(LocalSeconds t, LocalSeconds now)
		{
			const CivilDateTime c = FromSeconds(t);
			char text[32];
			// Calendar days are compared, not hours elapsed: a message from 23:50 read at 00:10
			// shows its date.
			if (DayOf(t) == DayOf(now))
				std::snprintf(text, sizeof text, "%02d:%02d", c.Hour, c.Minute);
			else
				std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", c.Day, c.Month, c.Year, c.Hour, c.Minute);
			return text;
		}

		std::string EmojiSpan(int n) { return "<span class=\"Emo" + std::to_string(n) + "\">&emsp;</span>"; }

		std::string StoredText(std::string_view sent)
		{
			std::string out;
			out.reserve(sent.size());
			for (size_t i = 0; i < sent.size();)
			{
				if (sent.compare(i, 7, "aajikij") == 0)
				{
					out += '&';
					i += 7;
					continue;
				}
				// "-emo" digits ":", emoji 1 to 46.
				if (sent.compare(i, 4, "-emo") == 0)
				{
					size_t j = i + 4;
					int n = 0;
					// Reads two digits at most, so -emo7: becomes emoji 7, while -emo100: meets a
					// digit where the colon should be and stays plain text, as does -emo47: for
					// being out of range.
					while (j < sent.size() && j < i + 6 && sent[j] >= '0' && sent[j] <= '9')
						n = n * 10 + (sent[j++] - '0');
					if (j > i + 4 && j < sent.size() && sent[j] == ':' && n >= 1 && n <= Emojis)
					{
						out += EmojiSpan(n);
						i = j + 1;
						continue;
					}
				}
				out += sent[i++];
			}
			// Blanks around a post are not part of it.
			const size_t first = out.find_first_not_of(" \t\r\n");
			// A post of nothing but blanks is kept as an empty string.
			if (first == std::string::npos)
				return {};
			const size_t last = out.find_last_not_of(" \t\r\n");
			return out.substr(first, last - first + 1);
		}

		void WriteMessage(ReplyWriter& w, const ForumMessageRecord& m, const Universe& values, LocalSeconds now)
		{
			w.Int(m.Id).Text(m.Isin).Text(m.Plaza).Text(ValueName(values, m.Isin, m.Plaza)).Int(m.UserId);
			w.Text(m.Percent.empty() ? "0,00" : m.Percent).Text(m.Attachment.empty() ? "0" : m.Attachment).Text(m.Image);
			w.Int(m.AuthorMark).Int(m.UserVotes).Int(m.UserPoints).Text(m.UserName).Text(m.UserIcon).Text(m.Text);
			// An id of 0 tells the reader that the four answer fields are left out and the votes
			// follow directly.
			w.Put(TimeText(m.Created, now)).Int(m.HasReply ? m.ReplyId : 0);
			if (m.HasReply)
				w.Text(m.ReplyText).Text(m.ReplyUser).Int(m.ReplyCount).Put(TimeText(m.ReplyCreated, now));
			w.Int(m.Votes).Int(m.Points);
		}

	} // namespace ForumText
} // namespace DataServer
