#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"

#include <array>
#include <charconv>
#include <cmath>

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

	namespace
	{
		constexpr double MaxThreshold = 1e12;

		// Price and volume alarms: above (0) or below (1) a price, volume above a threshold (2).
		bool IsPriceKind(int64_t kind) { return kind >= 0 && kind <= 2; }

		// A threshold written with a decimal point, 0 or more.
		std::optional<double> Threshold(const Request& r)
		{
			const std::string* text = r.Param("Precio");
			if (!text || text->empty())
				return std::nullopt;
			double v = 0;
			const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), v, std::chars_format::fixed);
			if (ec != std::errc() || ptr != text->data() + text->size() || !std::isfinite(v) || v < 0 || v > MaxThreshold)
				return std::nullopt;
			return v;
		}

		std::optional<int64_t> AlarmId(const Request& r)
		{
			const std::string* text = r.Param("IdAlar");
			const std::optional<int64_t> id = text ? ReadInteger<int64_t>(*text) : std::nullopt;
			return id && *id > 0 ? id : std::nullopt;
		}

		// The three notice flags of the alarm dialog; false when one is not 0 or 1.
		bool DialogFlags(const Request& r, std::array<int64_t, 3>& flags)
		{
			const std::optional<int64_t> sound = Flag(r, "Sonido", 1);
			const std::optional<int64_t> top = Flag(r, "Prio", 0);
			const std::optional<int64_t> email = Flag(r, "ConEmail", 0);
			if (!sound || !top || !email)
				return false;
			flags = {*sound, *top, *email};
			return true;
		}

		// One of the three notice options of the session user's alarm: "Valor" 0 or 1.
		void AddOptionPath(Router& router, Service& service, const char* state, size_t flag)
		{
			router.AddSelected("/CotizacionComprar", "Estado", state,
			    [&service, flag](const Request& r)
			    {
				    Reply refusal;
				    const std::optional<int64_t> user = UnrealSessionUser(service, r, refusal);
				    if (!user)
					    return refusal;
				    const std::optional<int64_t> id = AlarmId(r);
				    if (!id)
					    return Reply::Refused(400, "IdAlar must be an alarm id");
				    const std::string* valueText = r.Param("Valor");
				    const std::optional<int64_t> value = valueText ? ReadInteger<int64_t>(*valueText) : std::nullopt;
				    if (!value || (*value != 0 && *value != 1))
					    return Reply::Refused(400, "Valor is 0 or 1");
				    std::optional<AlarmRecord> alarm = service.Data().FindAlarm(*user, *id);
				    // Another user's alarm answers as a missing one.
				    if (!alarm)
					    return Reply::Refused(404, "no such alarm");
				    alarm->Flags[flag] = *value;
				    if (!service.Data().UpdateAlarm(*user, *alarm))
					    return Reply::Refused(404, "no such alarm");
				    return Reply::Ok("0");
			    });
		}
	}

	void RegisterNoticePaths(Router& router, Service& service)
	{
		// The flags in the order the alarms table keeps them: on-screen notice, to the front, e-mail.
		AddOptionPath(router, service, "AlarModAviso", 0);
		AddOptionPath(router, service, "AlarModTop", 1);
		AddOptionPath(router, service, "AlarModEmail", 2);

		// A new price or volume alarm of the session user on a value; no mail is ever sent.
		router.AddSelected("/CotizacionComprar", "Estado", "Alar",
		    [&service](const Request& r)
		    {
			    const std::optional<int64_t> user = SessionUser(service, r);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    const std::string* tipo = r.Param("Tipo");
			    const std::optional<int64_t> kind = tipo ? ReadInteger<int64_t>(*tipo) : std::nullopt;
			    if (!kind || !IsPriceKind(*kind))
				    return Reply::Refused(400, "Tipo must be an alarm kind: 0, 1 or 2");
			    const std::optional<double> threshold = Threshold(r);
			    if (!threshold)
				    return Reply::Refused(400, "Precio must be a number of 0 or more");
			    AlarmRecord alarm;
			    if (!DialogFlags(r, alarm.Flags))
				    return Reply::Refused(400, "Sonido, Prio and ConEmail are 0 or 1");
			    Reply refusal;
			    const ValueInfo* v = NamedValue(service, r, refusal);
			    if (!v)
				    return refusal;
			    alarm.Kind = *kind;
			    alarm.Threshold = *threshold;
			    alarm.Text1 = v->Isin;
			    alarm.Text2 = v->Plaza;
			    service.Data().AddAlarm(*user, alarm, service.Time().Now());
			    return Reply::Ok("0");
		    });

		// The session user's alarm modified: a price alarm takes a new threshold and may become another
		// price kind; any other alarm keeps its kind and threshold and takes the flags only.
		router.AddSelected("/CotizacionComprar", "Estado", "AlarModNue",
		    [&service](const Request& r)
		    {
			    const std::optional<int64_t> user = SessionUser(service, r);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    const std::optional<int64_t> id = AlarmId(r);
			    if (!id)
				    return Reply::Refused(400, "IdAlar must be an alarm id");
			    const std::string* tipo = r.Param("Tipo");
			    const std::optional<int64_t> kind = tipo ? ReadInteger<int64_t>(*tipo) : std::nullopt;
			    if (!kind || *kind < 0 || *kind > 10 || *kind == 3)
				    return Reply::Refused(400, "Tipo must be an alarm kind");
			    std::array<int64_t, 3> flags{};
			    if (!DialogFlags(r, flags))
				    return Reply::Refused(400, "Sonido, Prio and ConEmail are 0 or 1");
			    std::optional<AlarmRecord> alarm = service.Data().FindAlarm(*user, *id);
			    if (!alarm)
				    return Reply::Refused(404, "no such alarm");
			    // The dialog sends the alarm's own key back: anything else is not this alarm.
			    const std::string* isin = r.Param("ISIN");
			    const std::string* plaza = r.Param("Plaza");
			    if (!isin || !plaza || !EqualsNoCase(*isin, alarm->Text1) || !EqualsNoCase(*plaza, alarm->Text2))
				    return Reply::Refused(400, "ISIN and Plaza must name the alarm's own key");
			    if (IsPriceKind(alarm->Kind) != IsPriceKind(*kind) || (!IsPriceKind(*kind) && *kind != alarm->Kind))
				    return Reply::Refused(400, "a notice keeps its kind, a price alarm stays a price alarm");
			    if (IsPriceKind(*kind))
			    {
				    const std::optional<double> threshold = Threshold(r);
				    if (!threshold)
					    return Reply::Refused(400, "Precio must be a number of 0 or more");
				    alarm->Threshold = *threshold;
				    alarm->Kind = *kind;
			    }
			    alarm->Flags = flags;
			    if (!service.Data().UpdateAlarm(*user, *alarm))
				    return Reply::Refused(404, "no such alarm");
			    return Reply::Ok("0");
		    });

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
