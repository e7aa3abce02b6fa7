#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"

#include <array>

namespace DataServer
{

	namespace
	{
		// Notices: a new forum message on a value (4), a new trade (5), a new news item (10), a new
		// private message (7, the own account) and a new forum message by a user (8).
		bool IsNoticeKind(int64_t kind) { return kind == 4 || kind == 5 || kind == 7 || kind == 8 || kind == 10; }

		// An optional 0/1 flag; a missing one takes its default.
		std::optional<int64_t> Flag(const Request& r, const char* name, int64_t fallback)
		{
			const std::string* text = r.Param(name);
			if (!text)
				return fallback;
			const std::optional<int64_t> v = ReadInteger<int64_t>(*text);
			if (!v || (*v != 0 && *v != 1))
				return std::nullopt;
			return v;
		}
	}

	void RegisterNoticePaths(Router& router, Service& service)
	{
		// Creates a notice of the session user; answers "0" when it exists afterwards.
		router.AddSelected("/CotizacionComprar", "Estado", "AlarNue",
		    [&service](const Request& r)
		    {
			    const std::optional<int64_t> user = SessionUser(service, r);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    const std::string* tipo = r.Param("Tipo");
			    const std::optional<int64_t> kind = tipo ? ReadInteger<int64_t>(*tipo) : std::nullopt;
			    if (!kind || !IsNoticeKind(*kind))
				    return Reply::Refused(400, "Tipo must be a notice kind: 4, 5, 7, 8 or 10");
			    const std::string* isin = r.Param("ISIN");
			    const std::string* plaza = r.Param("Plaza");
			    if (!isin || !plaza || isin->empty())
				    return Reply::Refused(400, "missing parameter ISIN or Plaza");
			    if (const std::string* precio = r.Param("Precio"); precio && *precio != "0")
				    return Reply::Refused(400, "a notice has no price");
			    const std::optional<int64_t> sound = Flag(r, "Sonido", 1);
			    const std::optional<int64_t> top = Flag(r, "Prio", 0);
			    const std::optional<int64_t> email = Flag(r, "ConEmail", 0);
			    if (!sound || !top || !email)
				    return Reply::Refused(400, "Sonido, Prio and ConEmail are 0 or 1");

			    AlarmRecord notice;
			    notice.Kind = *kind;
			    notice.Flags = {*sound, *top, *email};
			    if (*kind == 7 || *kind == 8)
			    {
				    // Keyed by the user's id; the stored name is the account's own, not the one sent.
				    const std::optional<int64_t> id = ReadInteger<int64_t>(*isin);
				    if (!id)
					    return Reply::Refused(400, "ISIN must be a user id");
				    if (*kind == 7 && *id != *user)
					    return Reply::Refused(403, "private-message notices are for the own account only");
				    const std::optional<UserRecord> watched = service.Data().FindUserById(*id);
				    if (!watched)
					    return Reply::Refused(404, "unknown user");
				    notice.Text1 = std::to_string(watched->Id);
				    notice.Text2 = watched->Name;
			    }
			    else
			    {
				    const ValueInfo* v = service.Values().Find(*isin, *plaza);
				    if (!v)
					    return Reply::Refused(404, "unknown value");
				    notice.Text1 = v->Isin;
				    notice.Text2 = v->Plaza;
			    }
			    // One notice per kind and key: asking again changes nothing.
			    for (const AlarmRecord& a : service.Data().Alarms(*user))
			    {
				    if (a.Kind == notice.Kind && EqualsNoCase(a.Text1, notice.Text1))
					    return Reply::Ok("0");
			    }
			    service.Data().AddAlarm(*user, notice, service.Time().Now());
			    return Reply::Ok("0");
		    });

		// Deletes one of the session user's alarms or notices.
		router.AddSelected("/CotizacionComprar", "Estado", "AlarBor",
		    [&service](const Request& r)
		    {
			    Reply refusal;
			    const std::optional<int64_t> user = UnrealSessionUser(service, r, refusal);
			    if (!user)
				    return refusal;
			    const std::string* idText = r.Param("IdAlar");
			    const std::optional<int64_t> id = idText ? ReadInteger<int64_t>(*idText) : std::nullopt;
			    if (!id || *id <= 0)
				    return Reply::Refused(400, "IdAlar must be an alarm id");
			    // Another user's alarm answers as a missing one: nothing tells them apart.
			    if (!service.Data().DeleteAlarm(*user, *id))
				    return Reply::Refused(404, "no such alarm");
			    return Reply::Ok("0");
		    });
	}

} // namespace DataServer
