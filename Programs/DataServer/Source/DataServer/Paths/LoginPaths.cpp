/*
 * Signs users in, by password or by stored session key, and stores avatar changes. Both sign-ins
 * check the client version, obtain a session grant and hand it to AnswerLogin, which loads the
 * user, builds the reply and then records the login time. LoginReply writes one long run of fields
 * with a count before each list, so a field added, dropped or moved shifts all that follow. Wrong
 * credentials and old clients get an ordinary reply with a short code, while malformed requests
 * are refused with a status.
 */
#include <optional>

#include "DataServer/FlatJson.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/QuoteRecords.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		// A login refused for a wrong name or password, and one refused for an old client.
		const char* const WrongCredentials = "1[";
		const char* const OldVersion = "2[";

		// Keys of the avatar parts in the user record's JSON, in the order of UserRecord::Avatar.
		const char* const AvatarKeys[8] = {
		    "avatar", "avatarColor", "avatarCamisa", "avatarChaqueta", "avatarPantalon", "avatarGafas", "avatarPelo", "avatarZapato"};

		// The answer to a client older than the server takes, or whose version is not a number.
		std::optional<Reply> VersionRefusal(const Options& o, const Request& r)
		{
			// A request without Version goes on to the credentials; only a version that is sent
			// gets checked.
			const std::string* text = r.Param("Version");
			if (!text)
				return std::nullopt;
			const std::optional<int> version = ReadInteger<int>(*text);
			if (!version)
				return Reply::Refused(400, "Version is not a number");
			// The minimum itself is accepted: with a minimum of 10, version 9 is turned away and
			// 10 passes.
			if (*version < o.MinVersion)
				return Reply::Ok(OldVersion);
			return std::nullopt;
		}

		std::string UserJson(const UserRecord& u)
		{
			// Names, icons and emails are escaped because a quote inside them would end the JSON
			// string early; numbers are written bare.
			std::string json = "{\"nombreUser\":\"" + JsonEscape(u.Name) + "\",\"icono\":\"" + JsonEscape(u.Icon) +
			                   "\",\"idUser\":" + std::to_string(u.Id);
			for (size_t i = 0; i < 8; ++i)
				json += ",\"" + std::string(AvatarKeys[i]) + "\":" + std::to_string(u.Avatar[i]);
			json += ",\"trEsp\":" + std::to_string(u.TrEsp) + ",\"email\":\"" + JsonEscape(u.Email) + "\"}";
			return json;
		}

		std::string LoginReply(Service& s, const UserRecord& user, const SessionGrant& grant)
		{
			Store& store = s.Data();
			const Universe& values = s.Values();
			const LocalSeconds now = s.Time().Now();
			ReplyWriter w;
			w.Reserve(4096);

			w.Int(user.Id).Put(grant.Key).Text(user.Icon).Put(UserJson(user));
			w.Int(user.Points).Int(user.Votes);
			// A user who has never logged in gets the creation date. The record was read before
			// the new login is stored, so this shows the previous login.
			w.Put(FormatDmyHms(user.Created)).Put(FormatDmyHms(user.LastLogin > 0 ? user.LastLogin : user.Created));
			w.Put(FormatDmyHms(now));
			w.Int(grant.UpdateToken);

			// Favourites: value id, a spare integer, then the value's quote record.
			std::vector<const ValueInfo*> favourites;
			// Gathered before writing, because the count comes first and must leave out favourites
			// the universe no longer holds.
			for (const FavouriteRecord& f : store.Favourites(user.Id))
			{
				if (const ValueInfo* v = values.Find(f.Isin, f.Plaza))
					favourites.push_back(v);
			}
			w.Int(static_cast<int64_t>(favourites.size()));
			for (const ValueInfo* v : favourites)
			{
				w.Int(v->Id).Int(0);
				WriteQuoteRecord(w, s.Prices().QuoteAt(*v, now), store.ForumMessageCount(v->Isin, v->Plaza));
			}

			const std::vector<int64_t> blocked = store.BlockedUsers(user.Id);
			w.Int(static_cast<int64_t>(blocked.size()));
			for (const int64_t id : blocked)
				w.Int(id);

			const std::vector<PortfolioRecord> portfolios = store.Portfolios(user.Id);
			w.Int(static_cast<int64_t>(portfolios.size()));
			for (const PortfolioRecord& p : portfolios)
				w.Text(p.Name).Int(p.Id);

			// Values whose quotes follow the alarms.
			QuotedValues quoted(values);

			const std::vector<PositionRecord> positions = store.OpenPositions(user.Id);
			w.Int(static_cast<int64_t>(positions.size()));
			for (const PositionRecord& p : positions)
			{
				// Prices use the decimals of the position's own value, while commissions and
				// dividends always have two.
				const int d = values.DecimalsOf(p.Isin, p.Plaza);
				w.Int(p.Id).Int(0).Int(p.PortfolioId).Text(p.Isin).Text(p.Plaza).Put(FormatShares(p.Shares)).Decimal(p.Price, d);
				w.Decimal(p.Commissions, 2).Put(FormatDmyHms(p.BoughtAt)).Decimal(p.Dividends, 2);
				// Only noted here; the quotes of position and alarm values are written together
				// further on.
				quoted.Mention(p.Isin, p.Plaza);
			}

			const std::vector<AlarmRecord> alarms = store.Alarms(user.Id);
			w.Int(static_cast<int64_t>(alarms.size()));
			for (const AlarmRecord& a : alarms)
			{
				// The two texts serve as ISIN and market, both for the decimals of the threshold
				// and for the quotes below.
				w.Int(a.Id).Int(0).Text(a.Text1).Text(a.Text2).Decimal(a.Threshold, values.DecimalsOf(a.Text1, a.Text2));
				w.Int(a.Kind).Int(a.Flags[0]).Int(a.Flags[1]).Int(a.Flags[2]);
				quoted.Mention(a.Text1, a.Text2);
			}

			// Must stay after both loops, or values mentioned later would have no quote in the
			// reply.
			quoted.Write(w, s.Prices(), store, now);

			w.Int(user.DefaultConfig);
			const std::vector<ConfigRecord> configs = store.Configurations(user.Id);
			w.Int(static_cast<int64_t>(configs.size()));
			for (const ConfigRecord& c : configs)
				w.Int(c.Id).Text(c.Name);

			w.Int(store.UnreadPrivateMessages(user.Id));
			w.Text(user.Email).Text(user.Name);
			return w.Take();
		}

		// A failed sign-in and a grant whose user record is gone get the same answer, so the
		// client cannot tell them apart.
		Reply AnswerLogin(Service& s, const std::optional<SessionGrant>& grant)
		{
			if (!grant)
				return Reply::Ok(WrongCredentials);
			const std::optional<UserRecord> user = s.Data().FindUserById(grant->UserId);
			if (!user)
				return Reply::Ok(WrongCredentials);
			std::string body = LoginReply(s, *user, *grant);
			s.Data().SetLastLogin(user->Id, s.Time().Now());
			return Reply::Ok(std::move(body));
		}

	} // namespace

	void RegisterLoginPaths(Router& router, Service& service)
	{
		router.AddSelected("/Login", "Estado", "LogUnreal",
		    [&service](const Request& r)
		    {
			    // The version comes before the credentials, so an old client is told so even when
			    // its password is right.
			    if (std::optional<Reply> refusal = VersionRefusal(service.Settings(), r))
				    return *refusal;
			    const std::string* name = r.Param("Nombre");
			    const std::string* password = r.Param("Contra");
			    if (!name || !password)
				    return Reply::Ok(WrongCredentials);
			    return AnswerLogin(service, service.Users().LogIn(*name, *password));
		    });

		// The stored external sign-in: "&ik=" user id "&uk=" session key.
		router.AddSelected("/Login", "Estado", "LogUnrealGoo",
		    [&service](const Request& r)
		    {
			    if (std::optional<Reply> refusal = VersionRefusal(service.Settings(), r))
				    return *refusal;
			    const std::string* user = r.Param("ik");
			    const std::string* key = r.Param("uk");
			    if (!user || !key)
				    return Reply::Ok(WrongCredentials);
			    return AnswerLogin(service, service.Users().Resume(*user, *key));
		    });

		// Avatar change: only the avatar parts of the record are taken from the JSON.
		router.AddSelected("/Login", "Estado", "Perso",
		    [&service](const Request& r)
		    {
			    const std::optional<int64_t> userId = SessionUser(service, r);
			    if (!userId)
				    return Reply::Refused(403, "no valid session");
			    const std::string* avatar = r.Param("Avatar");
			    if (!avatar)
				    return Reply::Refused(400, "missing parameter Avatar");
			    const auto json = ParseFlatJson(*avatar);
			    if (!json)
				    return Reply::Refused(400, "Avatar is not a JSON object");
			    // A valid session is not enough: its user record must still exist, since the
			    // current avatar is the starting point.
			    const std::optional<UserRecord> user = service.Data().FindUserById(*userId);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    // Starts from the stored parts, so keys absent from the JSON keep their values;
			    // sending just avatarPelo changes parts[6] alone.
			    std::array<int64_t, 8> parts = user->Avatar;
			    for (size_t i = 0; i < 8; ++i)
			    {
				    // The lookup uses the key in lower case, so avatarPelo is sought as
				    // "avatarpelo".
				    const auto it = json->find(ToLower(AvatarKeys[i]));
				    if (it == json->end())
					    continue;
				    const FlatJsonValue& v = it->second;
				    // The range is tested before the cast, as converting a double too large for
				    // int64_t is undefined. The cast then finds fractions: 2.5 becomes 2, differs
				    // and is refused, while 3.0 passes.
				    if (v.Type != FlatJsonValue::Kind::Number || v.Number < 0 || v.Number > 1000000 ||
				        v.Number != static_cast<double>(static_cast<int64_t>(v.Number)))
				    {
					    return Reply::Refused(400, std::string("bad avatar part ") + AvatarKeys[i]);
				    }
				    parts[i] = static_cast<int64_t>(v.Number);
			    }
			    // Reached only when every part sent was valid, so one bad part leaves the whole
			    // stored avatar unchanged.
			    service.Data().SetAvatar(*userId, parts);
			    // The same text as WrongCredentials, but here it reports success.
			    return Reply::Ok("1[");
		    });
	}

} // namespace DataServer
