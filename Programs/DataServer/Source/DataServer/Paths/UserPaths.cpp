/*
 * Serves the social side of the forum: profiles, following and ignoring, reports, private messages
 * and account removal. Each path is picked by its Tipo value and wrapped in WithSession, which
 * resolves the session before the handler runs and passes it the user id. Handlers then check
 * their parameters, call the data store and write the reply, where a list is preceded by its
 * count. The handlers keep a reference to the service, so it must outlive the router.
 */
#include <algorithm>
#include <optional>
#include <string>

#include "DataServer/CivilTime.h"
#include "DataServer/ForumText.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{
		// The terminal drops a profile outside this window, message list included.
		constexpr size_t MaxProfileChars = 6000;
		constexpr int ProfileMessages = 20;
		// The limit is inclusive in Profile: 300 seconds since the last use is still on line, 301
		// is not.
		constexpr LocalSeconds OnLineSeconds = 5 * 60;

		// The user "IdAmigo" names: another user the server knows.
		struct Target
		{
			int64_t Id = 0;
			// When set, Id is 0 and must not be used; callers return this reply as it stands.
			std::optional<Reply> Error;
		};

		// The cheap tests on the number come first and the store is asked last, so an own id gets
		// 400 without a lookup.
		Target OtherUser(Service& service, const Request& r, int64_t self)
		{
			const std::string* text = r.Param("IdAmigo");
			const std::optional<int64_t> id = text ? ReadInteger<int64_t>(*text) : std::nullopt;
			if (!id || *id < 1)
				return {0, Reply::Refused(400, "IdAmigo must be a user id")};
			if (*id == self)
				return {0, Reply::Refused(400, "a user cannot do this to themselves")};
			if (!service.Data().FindUserById(*id))
				return {0, Reply::Refused(404, "unknown user")};
			return {*id, std::nullopt};
		}

		template <typename F>
		Handler WithSession(Service& service, F handle)
		{
			// The handler is copied into the closure because it runs long after registration has
			// returned; the service is held by reference.
			return [&service, handle](const Request& r)
			{
				const std::optional<int64_t> user = SessionUser(service, r);
				if (!user)
					return Reply::Refused(403, "no valid session");
				return handle(r, *user);
			};
		}

		// Sixteen fields, then the user's newest messages: as many as keep the whole inside the window.
		Reply Profile(Service& service, const Request& r)
		{
			const std::string* per = r.Param("Per");
			if (!per || per->empty())
				return Reply::Refused(400, "missing parameter Per");
			const std::optional<UserRecord> u = service.Data().FindUserByName(*per);
			if (!u)
				return Reply::Refused(404, "unknown user");
			const LocalSeconds now = service.Time().Now();
			const UserCounts counts = service.Data().CountsOf(u->Id);
			const LocalSeconds seen = service.Data().LastSeenOf(u->Id);
			const bool onLine = seen > 0 && now - seen <= OnLineSeconds;
			// A login counts towards the last visit but not towards being on line, which rests on
			// the session's last use alone.
			const LocalSeconds last = std::max(seen, u->LastLogin);
			ReplyWriter head;
			head.Text(u->Name).Text(u->Icon.empty() ? "//images//user_comment.png" : u->Icon).Int(u->Id).Int(0).Int(0);
			head.Int(u->Points).Int(u->Votes).Int(counts.Messages).Int(0);
			// Both branches write two fields, so the fields after them keep their places; with
			// neither a session nor a login on record the text is "Sin conexion".
			if (onLine)
				head.Put("1").Put("Zendavo");
			else
				head.Put(last > 0 ? "Desde " + FormatDmy(DayOf(last)) : "Sin conexion").Put("");
			head.Put("Miembro desde " + FormatDmy(DayOf(u->Created))).Int(0).Int(counts.Followers).Int(counts.IgnoredBy).Int(0);
			ForumQuery q;
			q.Author = u->Id;
			q.Limit = ProfileMessages;
			std::vector<ForumMessageRecord> list = service.Data().ForumMessages(q);
			// The count stands before the messages, so dropping one means writing the reply again
			// from the finished head. The loop ends at the latest with an empty list, which is
			// sent even if the head alone exceeds the limit.
			for (;;)
			{
				ReplyWriter w;
				w.Raw(head.Str()).Int(static_cast<int64_t>(list.size()));
				for (const ForumMessageRecord& m : list)
					ForumText::WriteMessage(w, m, service.Values(), now);
				if (w.Str().size() <= MaxProfileChars || list.empty())
					return Reply::Ok(w.Take());
				// Takes from the end of the list, where the oldest message stands.
				list.pop_back();
			}
		}

		// Caps the lines of one conversation and also the number of conversations listed.
		constexpr int64_t ConversationLines = 60;
		constexpr size_t MaxPrivateBytes = 2000;

		std::string AvatarOf(const std::string& icon) { return icon.empty() ? "//images//user_comment.png" : icon; }

		// Followed or blocked users: 0, id, where, name, minutes away, "", 0, avatar.
		Reply ListedUsers(Service& service, int64_t user, bool blocked)
		{
			const LocalSeconds now = service.Time().Now();
			const std::vector<UserSearchRecord> users = service.Data().Listed(user, blocked);
			ReplyWriter w;
			w.Int(static_cast<int64_t>(users.size()));
			for (const UserSearchRecord& u : users)
			{
				const LocalSeconds last = std::max(u.LastSeen, u.LastLogin);
				// A time ahead of the clock counts as 0 minutes, and a user never seen gets 99999.
				// Whole minutes are cut, not rounded: 299 seconds give 4 and show "Zendavo", 300
				// give 5 and leave the field empty. Unlike in Profile, a recent login is enough
				// here.
				const int64_t minutes = last > 0 ? std::max<int64_t>(0, (now - last) / 60) : 99999;
				w.Int(0).Int(u.Id).Put(minutes < 5 ? "Zendavo" : "").Text(u.Name).Int(minutes).Put("").Int(0).Text(AvatarOf(u.Icon));
			}
			return Reply::Ok(w.Take());
		}

	} // namespace

	void RegisterUserPaths(Router& router, Service& service)
	{
		// The session only opens the door: the profile shown is that of "Per", whoever asks.
		router.AddSelected(
		    "/ForoUnreal", "Tipo", "U1", WithSession(service, [&service](const Request& r, int64_t) { return Profile(service, r); }));

		// Follow, ignore and their undoing: "1" once done; undoing what was not done is refused.
		using Act = bool (*)(Service&, int64_t, int64_t);
		const struct
		{
			const char* Kind;
			// Follow and Block yield true through the comma operator whatever they did, so only
			// the two undoing acts can lead to the 404 below.
			Act Do;
		} acts[] = {
		    {"Seg", [](Service& s, int64_t u, int64_t o) { return s.Data().Follow(u, o, s.Time().Now()), true; }},
		    {"Ign", [](Service& s, int64_t u, int64_t o) { return s.Data().Block(u, o, s.Time().Now()), true; }},
		    {"SegBorr", [](Service& s, int64_t u, int64_t o) { return s.Data().Unfollow(u, o); }},
		    {"IgnBorr", [](Service& s, int64_t u, int64_t o) { return s.Data().Unblock(u, o); }},
		};
		for (const auto& act : acts)
		{
			// The function pointer is copied into the closure, since the table is a local that is
			// gone when requests arrive.
			router.AddSelected("/ForoUnreal", "Tipo", act.Kind,
			    WithSession(service,
			        [&service, doIt = act.Do](const Request& r, int64_t user)
			        {
				        const Target t = OtherUser(service, r, user);
				        if (t.Error)
					        return *t.Error;
				        if (!doIt(service, user, t.Id))
					        return Reply::Refused(404, "nothing to undo");
				        return Reply::Ok("1");
			        }));
		}

		// A report of a message ("IdAmigo" the message id) as spam (1) or offensive (2); its author is
		// ignored as well.
		for (const int kind : {1, 2})
		{
			router.AddSelected("/ForoUnreal", "Tipo", kind == 1 ? "Spam1" : "Spam2",
			    WithSession(service,
			        [&service, kind](const Request& r, int64_t user)
			        {
				        const std::string* text = r.Param("IdAmigo");
				        const std::optional<int64_t> id = text ? ReadInteger<int64_t>(*text) : std::nullopt;
				        if (!id || *id < 1)
					        return Reply::Refused(400, "IdAmigo must be a message id");
				        const std::optional<ForumMessageRecord> m = service.Data().FindForumMessage(*id);
				        if (!m)
					        return Reply::Refused(404, "no such message");
				        // This also keeps the Block below from making users ignore themselves.
				        if (m->UserId == user)
					        return Reply::Refused(400, "a user does not report their own message");
				        const LocalSeconds now = service.Time().Now();
				        // The report and the block carry the same time, read once.
				        service.Data().AddReport(user, m->Id, kind, now);
				        service.Data().Block(user, m->UserId, now);
				        return Reply::Ok("1");
			        }));
		}

		// The conversation with "Per": its header, then text, date, read state, author id and name, id.
		router.AddSelected("/ForoUnreal", "Tipo", "Us1",
		    WithSession(service,
		        [&service](const Request& r, int64_t user)
		        {
			        const std::string* per = r.Param("Per");
			        // A missing "Per" takes the same way as an unknown name and gets 404.
			        const std::optional<UserRecord> other = per ? service.Data().FindUserByName(*per) : std::nullopt;
			        if (!other)
				        return Reply::Refused(404, "unknown user");
			        if (other->Id == user)
				        return Reply::Refused(400, "no conversation with oneself");
			        const LocalSeconds now = service.Time().Now();
			        const std::vector<PrivateLine> lines = service.Data().Conversation(user, other->Id, ConversationLines);
			        // Marking comes after the lines are fetched, so the reply still shows which of
			        // them were unread before this request.
			        service.Data().MarkConversationRead(user, other->Id);
			        ReplyWriter w;
			        w.Text(other->Name).Text(AvatarOf(other->Icon)).Int(other->Id).Int(static_cast<int64_t>(lines.size()));
			        for (const PrivateLine& l : lines)
				        w.Text(l.Text).Put(ForumText::TimeText(l.Created, now)).Int(l.Read).Int(l.UserId).Text(l.UserName).Int(l.Id);
			        return Reply::Ok(w.Take());
		        }));

		// The own conversations: the last message's text and date, the partner's avatar, read state,
		// partner id and name, the last author's name and the message id.
		router.AddSelected("/ForoUnreal", "Tipo", "Us2",
		    WithSession(service,
		        [&service](const Request&, int64_t user)
		        {
			        const LocalSeconds now = service.Time().Now();
			        const std::vector<PrivateLine> lines = service.Data().Conversations(user, ConversationLines);
			        ReplyWriter w;
			        w.Int(static_cast<int64_t>(lines.size()));
			        for (const PrivateLine& l : lines)
			        {
				        // Extra holds the author's name and avatar path joined by "[": "bob[x.png"
				        // splits at 3 into "bob" and "x.png". Without a bracket the whole text is
				        // the name, and the empty path falls back to the default avatar.
				        const size_t cut = l.Extra.find('[');
				        const std::string author = l.Extra.substr(0, cut);
				        const std::string icon = cut == std::string::npos ? std::string() : l.Extra.substr(cut + 1);
				        w.Text(l.Text)
				            .Put(ForumText::TimeText(l.Created, now))
				            .Text(AvatarOf(icon))
				            .Int(l.Read)
				            .Int(l.UserId)
				            .Text(l.UserName);
				        w.Text(author).Int(l.Id);
			        }
			        return Reply::Ok(w.Take());
		        }));

		router.AddSelected("/ForoUnreal", "Tipo", "Si1",
		    WithSession(service, [&service](const Request&, int64_t user) { return ListedUsers(service, user, false); }));
		// The last argument picks the list: true for ignored users, false for followed ones.
		router.AddSelected("/ForoUnreal", "Tipo", "Si2",
		    WithSession(service, [&service](const Request&, int64_t user) { return ListedUsers(service, user, true); }));

		// A private message to "IdUsu": the stored text, its id and its date.
		router.AddSelected("/MensajeNuevo", "Tipo", "UnrealUs",
		    WithSession(service,
		        [&service](const Request& r, int64_t user)
		        {
			        const std::string* to = r.Param("IdUsu");
			        const std::optional<int64_t> id = to ? ReadInteger<int64_t>(*to) : std::nullopt;
			        if (!id || *id < 1)
				        return Reply::Refused(400, "IdUsu must be a user id");
			        if (*id == user)
				        return Reply::Refused(400, "no message to oneself");
			        if (!service.Data().FindUserById(*id))
				        return Reply::Refused(404, "unknown user");
			        const std::string* men = r.Param("Men");
			        // Emptiness and length are judged on the converted text, as that is what gets
			        // stored and sent back; a missing "Men" becomes an empty one.
			        const std::string text = men ? ForumText::StoredText(*men) : std::string();
			        if (text.empty())
				        return Reply::Refused(400, "Men is empty");
			        if (text.size() > MaxPrivateBytes)
				        return Reply::Refused(400, "Men is too long");
			        const LocalSeconds now = service.Time().Now();
			        const int64_t mid = service.Data().AddPrivateMessage(user, *id, text, now);
			        ReplyWriter w;
			        // The same moment serves as creation time and as present, so the date reads as
			        // that of a message written just now.
			        w.Text(text).Int(mid).Put(ForumText::TimeText(now, now));
			        return Reply::Ok(w.Take());
		        }));

		// The session's user removes their account; the key dies with it.
		router.AddSelected("/ForoUnreal", "Tipo", "Baja",
		    WithSession(service,
		        [&service](const Request&, int64_t user)
		        {
			        // The id comes from the session and not from a parameter, so a request can
			        // remove only its own account.
			        service.Data().DeleteUser(user);
			        return Reply::Ok("1");
		        }));
	}

} // namespace DataServer
