#include <optional>
#include <string>

#include "DataServer/ForumText.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{

		constexpr int PageSize = 20;
		constexpr size_t MaxTextBytes = 2000;

		// A whole number of at least Min, or a refusal naming the parameter.
		struct Number
		{
			std::optional<int64_t> Value;
			std::optional<Reply> Error;
		};

		Number ReadNumber(const Request& r, const char* name, int64_t min, std::optional<int64_t> fallback = std::nullopt)
		{
			const std::string* text = r.Param(name);
			if (!text || text->empty())
			{
				if (fallback)
					return {fallback, std::nullopt};
				return {std::nullopt, Reply::Refused(400, std::string("missing parameter ") + name)};
			}
			const std::optional<int64_t> v = ReadInteger<int64_t>(*text);
			if (!v || *v < min)
				return {
				    std::nullopt, Reply::Refused(400, std::string(name) + " must be a whole number of at least " + std::to_string(min))};
			return {v, std::nullopt};
		}

		// The forum a list or a post names: all values ("Todos"), or a value the server knows.
		struct Forum
		{
			bool All = false;
			const ValueInfo* Value = nullptr;
			std::optional<Reply> Error;
		};

		Forum ReadForum(Service& service, const Request& r)
		{
			const std::string* isin = r.Param("ISIN");
			const std::string* plaza = r.Param("Plaza");
			if (!isin || isin->empty())
				return {false, nullptr, Reply::Refused(400, "missing parameter ISIN")};
			if (EqualsNoCase(*isin, "Todos"))
				return {true, nullptr, std::nullopt};
			if (!plaza || plaza->empty())
				return {false, nullptr, Reply::Refused(400, "missing parameter Plaza")};
			const ValueInfo* v = service.Values().Find(*isin, *plaza);
			if (!v)
				return {false, nullptr, Reply::Refused(404, "unknown value")};
			return {false, v, std::nullopt};
		}

		ForumQuery QueryFor(const Forum& f)
		{
			ForumQuery q;
			q.AllValues = f.All;
			if (f.Value)
			{
				q.Isin = f.Value->Isin;
				q.Plaza = f.Value->Plaza;
			}
			q.Limit = PageSize;
			return q;
		}

		Reply Messages(Service& service, const std::vector<ForumMessageRecord>& list)
		{
			ReplyWriter w;
			w.Reserve(list.size() * 300 + 8);
			w.Int(static_cast<int64_t>(list.size()));
			const LocalSeconds now = service.Time().Now();
			for (const ForumMessageRecord& m : list)
				ForumText::WriteMessage(w, m, service.Values(), now);
			return Reply::Ok(w.Take());
		}

		// A page of a forum list: the forum, then the cursor "IdMen" (0 the newest).
		Reply Page(Service& service, const Request& r, ForumQuery::Show attached)
		{
			const Forum f = ReadForum(service, r);
			if (f.Error)
				return *f.Error;
			const Number before = ReadNumber(r, "IdMen", 0, 0);
			if (before.Error)
				return *before.Error;
			ForumQuery q = QueryFor(f);
			q.Attached = attached;
			q.Before = *before.Value;
			return Messages(service, service.Data().ForumMessages(q));
		}

		// The text of a post as it is kept: what the terminal wrote for "&" back to "&", its emoji
		// codes as the spans the lists send.
		std::optional<std::string> PostText(const Request& r, std::string& why)
		{
			const std::string* men = r.Param("Men");
			if (!men)
			{
				why = "missing parameter Men";
				return std::nullopt;
			}
			std::string text = ForumText::StoredText(*men);
			if (text.empty())
			{
				why = "Men is empty";
				return std::nullopt;
			}
			if (text.size() > MaxTextBytes)
			{
				why = "Men is longer than " + std::to_string(MaxTextBytes) + " bytes";
				return std::nullopt;
			}
			return text;
		}

		std::string Percent(Service& service, const ValueInfo* v)
		{
			if (!v)
				return "0,00";
			const Quote q = service.Prices().QuoteAt(*v, service.Time().Now());
			const std::string text = FormatDecimal(q.Previous != 0 ? (q.Last - q.Previous) / q.Previous * 100.0 : 0.0, 2);
			// A change that rounds to nothing is no change, whichever side it was on.
			return text == "-0,00" ? "0,00" : text;
		}

		// The status of a votes reply: what the panel shows for the user's standing.
		const char* VoteStatus(VoteStanding standing)
		{
			switch (standing)
			{
			case VoteStanding::May: return "0";
			case VoteStanding::Ignored: return "100";
			case VoteStanding::Voted: return "3";
			case VoteStanding::Own: return "4";
			case VoteStanding::TooMany: return "5";
			}
			return "5";
		}

		// A user action: refused without the session key's live user, else handled for that user.
		template <typename F>
		Handler WithSession(Service& service, F handle)
		{
			return [&service, handle](const Request& r)
			{
				const std::optional<int64_t> user = SessionUser(service, r);
				if (!user)
					return Reply::Refused(403, "no valid session");
				return handle(r, *user);
			};
		}

	} // namespace

	void RegisterForumPaths(Router& router, Service& service)
	{
		// A value's forum, or all values' ("ISIN=Todos").
		router.AddSelected("/ForoUnreal", "Tipo", "0", [&service](const Request& r) { return Page(service, r, ForumQuery::Show::All); });

		// One user's messages ("Per=" the user id).
		router.AddSelected("/ForoUnreal", "Tipo", "100",
		    [&service](const Request& r)
		    {
			    const Number per = ReadNumber(r, "Per", 1);
			    if (per.Error)
				    return *per.Error;
			    const Number before = ReadNumber(r, "IdMen", 0, 0);
			    if (before.Error)
				    return *before.Error;
			    if (!service.Data().FindUserById(*per.Value))
				    return Reply::Refused(404, "unknown user");
			    ForumQuery q;
			    q.Author = *per.Value;
			    q.Before = *before.Value;
			    q.Limit = PageSize;
			    return Messages(service, service.Data().ForumMessages(q));
		    });

		// The best rated messages: one page, no cursor.
		router.AddSelected("/ForoUnreal", "Tipo", "23",
		    [&service](const Request& r)
		    {
			    const Forum f = ReadForum(service, r);
			    if (f.Error)
				    return *f.Error;
			    ForumQuery q = QueryFor(f);
			    q.RatedBest = true;
			    return Messages(service, service.Data().ForumMessages(q));
		    });

		// Every answer of one message, oldest first ("ISIN=Resp").
		router.AddSelected("/ForoUnreal", "Tipo", "26",
		    [&service](const Request& r)
		    {
			    const Number id = ReadNumber(r, "IdMen", 1);
			    if (id.Error)
				    return *id.Error;
			    if (!service.Data().FindForumMessage(*id.Value))
				    return Reply::Refused(404, "no such message");
			    ForumQuery q;
			    q.AnswersTo = *id.Value;
			    q.Limit = 500;
			    return Messages(service, service.Data().ForumMessages(q));
		    });

		// The news of a value: what the house account posts.
		router.AddSelected("/ForoUnreal", "Tipo", "224",
		    [&service](const Request& r)
		    {
			    const std::optional<UserRecord> house = service.Data().FindUserByName(ForumText::HouseAccount);
			    const Forum f = ReadForum(service, r);
			    if (f.Error)
				    return *f.Error;
			    const Number before = ReadNumber(r, "IdMen", 0, 0);
			    if (before.Error)
				    return *before.Error;
			    if (!house)
				    return Messages(service, {});
			    ForumQuery q = QueryFor(f);
			    q.Author = house->Id;
			    q.Before = *before.Value;
			    return Messages(service, service.Data().ForumMessages(q));
		    });

		// Messages with a shared chart; "ISIN=Todos&Plaza=1" asks for those of the user "IdUser".
		router.AddSelected("/ForoUnreal", "Tipo", "226",
		    [&service](const Request& r)
		    {
			    const std::string* isin = r.Param("ISIN");
			    const std::string* plaza = r.Param("Plaza");
			    if (isin && plaza && EqualsNoCase(*isin, "Todos") && *plaza == "1")
			    {
				    const Number author = ReadNumber(r, "IdUser", 1);
				    if (author.Error)
					    return *author.Error;
				    const Number before = ReadNumber(r, "IdMen", 0, 0);
				    if (before.Error)
					    return *before.Error;
				    ForumQuery q;
				    q.Attached = ForumQuery::Show::Charts;
				    q.Author = *author.Value;
				    q.Before = *before.Value;
				    q.Limit = PageSize;
				    return Messages(service, service.Data().ForumMessages(q));
			    }
			    return Page(service, r, ForumQuery::Show::Charts);
		    });

		// Messages with a photo.
		router.AddSelected(
		    "/ForoUnreal", "Tipo", "228", [&service](const Request& r) { return Page(service, r, ForumQuery::Show::Photos); });

		// The session user's saved messages, of one forum or of all; one page.
		router.AddSelected("/ForoUnreal", "Tipo", "150",
		    WithSession(service,
		        [&service](const Request& r, int64_t user)
		        {
			        Forum f{true, nullptr, std::nullopt};
			        if (const std::string* isin = r.Param("ISIN"); isin && !isin->empty() && !EqualsNoCase(*isin, "Todos"))
			        {
				        const std::string* plaza = r.Param("Plaza");
				        f.All = false;
				        // The panel names only the ISIN: the first value of that code.
				        f.Value = plaza ? service.Values().Find(*isin, *plaza) : service.Values().FindIsin(*isin);
				        if (!f.Value)
					        return Reply::Refused(404, "unknown value");
			        }
			        ForumQuery q = QueryFor(f);
			        q.SavedBy = user;
			        q.Limit = 200;
			        return Messages(service, service.Data().ForumMessages(q));
		        }));

		// Keeps a message among the session user's saved ones.
		router.AddSelected("/ForoUnreal", "Tipo", "GuardoForoGuardo",
		    WithSession(service,
		        [&service](const Request& r, int64_t user)
		        {
			        const Number id = ReadNumber(r, "IdMen", 1);
			        if (id.Error)
				        return *id.Error;
			        if (!service.Data().FindForumMessage(*id.Value))
				        return Reply::Refused(404, "no such message");
			        service.Data().SaveForumMessage(user, *id.Value, service.Time().Now());
			        return Reply::Ok("1");
		        }));

		router.AddSelected("/ForoUnreal", "Tipo", "GuardoForoBorrar",
		    WithSession(service,
		        [&service](const Request& r, int64_t user)
		        {
			        const Number id = ReadNumber(r, "IdMen", 1);
			        if (id.Error)
				        return *id.Error;
			        if (!service.Data().UnsaveForumMessage(user, *id.Value))
				        return Reply::Refused(404, "not a saved message of this user");
			        return Reply::Ok("1");
		        }));

		// Shared charts of a value by one author ("IdAmigo", 0 any): chart number, value, author,
		// text, time. Without that author's own session only the public ones.
		router.AddSelected("/ForoUnreal", "Tipo", "50",
		    [&service](const Request& r)
		    {
			    const Forum f = ReadForum(service, r);
			    if (f.Error)
				    return *f.Error;
			    const Number author = ReadNumber(r, "IdAmigo", 0, 0);
			    if (author.Error)
				    return *author.Error;
			    const Number before = ReadNumber(r, "IdMen", 0, 0);
			    if (before.Error)
				    return *before.Error;
			    const std::optional<int64_t> user = SessionUser(service, r);
			    const bool own = user && *author.Value > 0 && *user == *author.Value;
			    const std::vector<ChartListRecord> list = service.Data().SharedCharts(f.All, f.Value ? f.Value->Isin : std::string(),
			        f.Value ? f.Value->Plaza : std::string(), *author.Value, !own, *before.Value, PageSize);
			    ReplyWriter w;
			    w.Int(static_cast<int64_t>(list.size()));
			    const LocalSeconds now = service.Time().Now();
			    for (const ChartListRecord& c : list)
			    {
				    w.Int(c.Number).Text(c.Isin).Text(c.Plaza).Int(c.UserId).Text(ForumText::ValueName(service.Values(), c.Isin, c.Plaza));
				    w.Text(c.UserName).Text(c.Text).Put(ForumText::TimeText(c.Created, now));
			    }
			    return Reply::Ok(w.Take());
		    });

		// One author's chart configurations ("IdAmigo", 0 every author's): number, description, author,
		// time. Without that author's own session only the public ones.
		router.AddSelected("/ForoUnreal", "Tipo", "60",
		    [&service](const Request& r)
		    {
			    const Number author = ReadNumber(r, "IdAmigo", 0);
			    if (author.Error)
				    return *author.Error;
			    const Number before = ReadNumber(r, "IdMen", 0, 0);
			    if (before.Error)
				    return *before.Error;
			    const std::optional<int64_t> user = SessionUser(service, r);
			    const bool own = user && *author.Value > 0 && *user == *author.Value;
			    const std::vector<ChartListRecord> list = service.Data().ConfigList(*author.Value, !own, *before.Value, PageSize);
			    ReplyWriter w;
			    w.Int(static_cast<int64_t>(list.size()));
			    const LocalSeconds now = service.Time().Now();
			    for (const ChartListRecord& c : list)
				    w.Int(c.Number).Text(c.Text).Text(c.UserName).Put(ForumText::TimeText(c.Created, now));
			    return Reply::Ok(w.Take());
		    });

		// A new message in a forum: "1" once it is kept.
		router.AddSelected("/MensajeNuevo", "Tipo", "Unreal",
		    WithSession(service,
		        [&service](const Request& r, int64_t user)
		        {
			        const Forum f = ReadForum(service, r);
			        if (f.Error)
				        return *f.Error;
			        std::string why;
			        const std::optional<std::string> text = PostText(r, why);
			        if (!text)
				        return Reply::Refused(400, why);
			        NewForumMessage m;
			        m.UserId = user;
			        m.Isin = f.Value ? f.Value->Isin : "Todos";
			        m.Plaza = f.Value ? f.Value->Plaza : "55";
			        m.Text = *text;
			        m.Attachment = "0";
			        m.Percent = Percent(service, f.Value);
			        service.Data().AddForumMessage(m, service.Time().Now());
			        return Reply::Ok("1");
		        }));

		// An answer: it goes to the forum of the message it answers ("IDMen").
		router.AddSelected("/MensajeNuevo", "Tipo", "1",
		    WithSession(service,
		        [&service](const Request& r, int64_t user)
		        {
			        const Number target = ReadNumber(r, "IDMen", 1);
			        if (target.Error)
				        return *target.Error;
			        const std::optional<ForumMessageRecord> answered = service.Data().FindForumMessage(*target.Value);
			        if (!answered)
				        return Reply::Refused(404, "no such message");
			        std::string why;
			        const std::optional<std::string> text = PostText(r, why);
			        if (!text)
				        return Reply::Refused(400, why);
			        NewForumMessage m;
			        m.UserId = user;
			        m.Isin = answered->Isin;
			        m.Plaza = answered->Plaza;
			        m.Text = *text;
			        m.Attachment = "0";
			        m.Percent = Percent(service, service.Values().Find(answered->Isin, answered->Plaza));
			        m.ReplyTo = answered->Id;
			        service.Data().AddForumMessage(m, service.Time().Now());
			        return Reply::Ok("1");
		        }));

		// The room list: every value's forum with messages, its count, the day's change and its newest message.
		router.AddSelected("/ForoUnreal", "Tipo", "20",
		    [&service](const Request& r)
		    {
			    const std::string* isin = r.Param("ISIN");
			    if (!isin || !EqualsNoCase(*isin, "Lista"))
				    return Reply::Refused(400, "ISIN must be Lista");
			    const LocalSeconds now = service.Time().Now();
			    ReplyWriter w;
			    int64_t count = 0;
			    ReplyWriter list;
			    for (const ForumRoomRecord& room : service.Data().ForumRooms())
			    {
				    const ValueInfo* v = service.Values().Find(room.Isin, room.Plaza);
				    if (!v)
					    continue;
				    ++count;
				    list.Text(v->Isin).Text(v->Plaza).Text(v->LongName).Text(v->ShortName).Int(room.Messages);
				    list.Put(Percent(service, v)).Put(ForumText::TimeText(room.LastCreated, now));
				    list.Text(room.LastText).Text(room.LastUser);
			    }
			    w.Int(count).Raw(list.Str());
			    return Reply::Ok(w.Take());
		    });

		// The votes of a message and what the session user may do: the status, the count, then per vote
		// its stars, the voter's name and id and the time.
		router.AddSelected("/ForoUnreal", "Tipo", "VotoVerUnreal",
		    WithSession(service,
		        [&service](const Request& r, int64_t user)
		        {
			        const Number id = ReadNumber(r, "IdMen", 1);
			        if (id.Error)
				        return *id.Error;
			        const std::optional<ForumMessageRecord> m = service.Data().FindForumMessage(*id.Value);
			        if (!m)
				        return Reply::Refused(404, "no such message");
			        const LocalSeconds now = service.Time().Now();
			        const VoteStanding standing = service.Data().StandingOf(m->Id, m->UserId, user, now - 24 * 3600);
			        const std::vector<VoteRecord> votes = service.Data().Votes(m->Id);
			        ReplyWriter w;
			        w.Put(VoteStatus(standing)).Int(static_cast<int64_t>(votes.size()));
			        for (const VoteRecord& v : votes)
				        w.Int(v.Value).Text(v.UserName).Int(v.UserId).Put(ForumText::TimeText(v.Created, now));
			        return Reply::Ok(w.Take());
		        }));

		// A vote of one to five stars ("IdAmigo"): "0" once it is kept.
		router.AddSelected("/ForoUnreal", "Tipo", "VotoUnreal",
		    WithSession(service,
		        [&service](const Request& r, int64_t user)
		        {
			        const Number id = ReadNumber(r, "IdMen", 1);
			        if (id.Error)
				        return *id.Error;
			        const Number stars = ReadNumber(r, "IdAmigo", 1);
			        if (stars.Error)
				        return *stars.Error;
			        if (*stars.Value > 5)
				        return Reply::Refused(400, "IdAmigo must be 1 to 5");
			        const std::optional<ForumMessageRecord> m = service.Data().FindForumMessage(*id.Value);
			        if (!m)
				        return Reply::Refused(404, "no such message");
			        switch (service.Data().Vote(m->Id, m->UserId, user, *stars.Value, service.Time().Now()))
			        {
			        case VoteStanding::May: return Reply::Ok("0");
			        case VoteStanding::Ignored: return Reply::Refused(403, "the author ignores this user");
			        case VoteStanding::Own: return Reply::Refused(403, "a user does not rate their own message");
			        case VoteStanding::Voted: return Reply::Refused(403, "this message has this user's vote already");
			        case VoteStanding::TooMany: return Reply::Refused(403, "five votes to this author within 24 hours already");
			        }
			        return Reply::Refused(403, "vote refused");
		        }));
	}

} // namespace DataServer
