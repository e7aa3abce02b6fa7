#include <optional>

#include "DataServer/ForumText.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/QuoteRecords.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		constexpr size_t MaxKeys = 5000;

		std::optional<int64_t> ReadInt(const std::string* text, int64_t fallback, bool& bad)
		{
			if (!text || text->empty())
				return fallback;
			const std::optional<int64_t> v = ReadInteger<int64_t>(*text);
			if (!v)
				bad = true;
			return v;
		}

		// "[ISIN[Plaza[ISIN[Plaza...[" into the values it names, each once, in order; keys of
		// values the server does not know are skipped.
		bool ReadKeys(std::string_view text, const Universe& values, std::vector<const ValueInfo*>& out)
		{
			if (text.size() < 1 || text.front() != '[' || text.back() != '[')
				return false;
			std::vector<bool> seen(values.Values().size() + 1, false);
			size_t pairs = 0;
			size_t pos = 1;
			while (pos < text.size())
			{
				const size_t isinEnd = text.find('[', pos);
				if (isinEnd == std::string_view::npos || isinEnd + 1 >= text.size())
					return false;
				const size_t plazaEnd = text.find('[', isinEnd + 1);
				if (plazaEnd == std::string_view::npos)
					return false;
				if (++pairs > MaxKeys)
					return false;
				const ValueInfo* v = values.Find(text.substr(pos, isinEnd - pos), text.substr(isinEnd + 1, plazaEnd - isinEnd - 1));
				if (v && !seen[static_cast<size_t>(v->Id)])
				{
					seen[static_cast<size_t>(v->Id)] = true;
					out.push_back(v);
				}
				pos = plazaEnd + 1;
			}
			return true;
		}

		void WriteForumMessage(ReplyWriter& w, const ForumMessageRecord& m, const Universe& values, LocalSeconds now)
		{
			w.Text(m.Isin);
			if (m.Isin.empty())
				return; // the terminal stops reading at an empty ISIN
			w.Text(m.Plaza)
			    .Text(ForumText::ValueName(values, m.Isin, m.Plaza))
			    .Int(m.UserId)
			    .Text(m.Percent)
			    .Text(m.Attachment)
			    .Text(m.Image);
			w.Int(m.AuthorMark).Int(m.UserVotes).Int(m.UserPoints).Text(m.UserName).Text(m.UserIcon).Text(m.Text);
			// The answered message's id: the terminal reads any number but 0 as "quoted texts follow".
			w.Put(FormatDmyHms(m.Created)).Int(m.HasReply ? m.ReplyId : 0);
			if (m.HasReply)
			{
				// The quoted time as the forum pages write it.
				w.Text(m.ReplyText).Text(m.ReplyUser).Int(m.ReplyCount).Put(ForumText::TimeText(m.ReplyCreated, now));
			}
		}

	} // namespace

	void RegisterPriceUpdatePaths(Router& router, Service& service)
	{
		router.Add("/ValoresActuUnreal",
		    [&service](const Request& r)
		    {
			    const std::string* valores = r.Param("Valores");
			    if (!valores)
				    return Reply::Refused(400, "missing parameter Valores");
			    std::vector<const ValueInfo*> keys;
			    if (!ReadKeys(*valores, service.Values(), keys))
			    {
				    return Reply::Refused(400, "Valores is not a list of [ISIN[market keys");
			    }

			    bool bad = false;
			    const std::optional<int64_t> foro = ReadInt(r.Param("Foro"), 0, bad);
			    const std::optional<int64_t> userId = ReadInt(r.Param("IDB"), 0, bad);
			    const std::optional<int64_t> token = ReadInt(r.Param("Men"), 0, bad);
			    if (bad)
				    return Reply::Refused(400, "Foro, IDB and Men are whole numbers");
			    // Quotes that have not traded since the client's last server time are left out; a
			    // missing or unreadable time asks for all of them.
			    std::optional<LocalSeconds> since;
			    if (const std::string* hora = r.Param("Hora"))
				    since = ParseDmyHms(*hora);

			    const LocalSeconds now = service.Time().Now();
			    ReplyWriter records;
			    records.Reserve(keys.size() * 120);
			    int64_t count = 0;
			    for (const ValueInfo* v : keys)
			    {
				    const Quote q = service.Prices().QuoteAt(*v, now);
				    if (since && q.LastTradeTime < *since)
					    continue;
				    WriteUpdateRecord(records, q);
				    ++count;
			    }

			    ReplyWriter w;
			    w.Reserve(records.Str().size() + 512);
			    w.Raw("0").Int(count).Put(FormatDmyHms(now)).Raw(records.Str());

			    // A private message travels only to a client that echoes the number its login gave it.
			    Store& store = service.Data();
			    std::optional<PrivateMessageRecord> pm;
			    if (*userId > 0 && *token > 0 && service.Users().UpdateTokenValid(*userId, *token))
			    {
				    pm = store.NextUnnotifiedPrivateMessage(*userId);
			    }
			    if (pm)
			    {
				    w.Put("S").Int(pm->Id).Text(pm->Text).Put(FormatDmyHms(pm->Created)).Text(pm->FromName).Int(pm->FromUser);
				    store.MarkPrivateMessageNotified(pm->Id);
			    }
			    else
			    {
				    w.Put("N");
			    }

			    const std::optional<ForumMessageRecord> newest = store.NewestForumMessage();
			    const int64_t newestId = newest ? newest->Id : 0;
			    w.Int(newestId);
			    if (newestId != *foro)
			    {
				    if (newest)
				    {
					    WriteForumMessage(w, *newest, service.Values(), now);
				    }
				    else
				    {
					    w.Put("");
				    }
			    }
			    return Reply::Ok(w.Take());
		    });
	}

} // namespace DataServer
