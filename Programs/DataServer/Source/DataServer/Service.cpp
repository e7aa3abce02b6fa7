/*
 * Assembles the whole server from its options and answers requests through the router.
 * Construction runs in three stages: the members are built, each from the ones before it, then the
 * path families are registered, then demo content is put into a database that lacks it. After that
 * a request passes from Handle to the router and comes back as a Reply, and an exception on the
 * way becomes a status 500 refusal. The demo steps write through the same store and market that
 * serve requests, so the seeded prices fit the quotes of the clock in use.
 */
#include "DataServer/Service.h"

#include <cmath>
#include <iostream>

#include "DataServer/Crypto.h"
#include "DataServer/ForumSeed.h"
#include "DataServer/Paths/PathFamilies.h"

namespace DataServer
{

	// Without a start time the system clock is used and FrozenClock has no effect; with one, the
	// flag chooses between a clock that stands still there and one that runs on from it.
	Clock ClockFor(const Options& options)
	{
		if (!options.StartTime)
			return Clock::System();
		return options.FrozenClock ? Clock::Frozen(*options.StartTime) : Clock::Running(*options.StartTime);
	}

	// The options are copied here, not moved, because ClockFor reads them in the same argument
	// list and the order of evaluation is unspecified.
	Service::Service(Options options) : Service(options, ClockFor(options)) {}

	// Initialisation follows the declaration order in Service.h, not this list, so Opts must stay
	// declared first: the seed, database path and account settings are read from it after the
	// move. The store refers to the database and must be destroyed before it, which that order
	// also ensures.
	Service::Service(Options options, Clock clock)
	    : Opts(std::move(options)), ClockValue(clock), MarketValue(UniverseValue, Opts.Seed),
	      DatabaseValue(std::make_unique<Database>(Opts.InMemory ? std::string(":memory:") : Opts.DatabasePath)),
	      StoreValue(std::make_unique<Store>(*DatabaseValue)),
	      AccountsValue(std::make_unique<Accounts>(*StoreValue, ClockValue, Opts.KdfIterations, Opts.SessionDays))
	{
		RegisterVersionPaths(Routes, *this);
		RegisterLoginPaths(Routes, *this);
		RegisterRegistrationPaths(Routes, *this);
		RegisterWebSignInPaths(Routes, *this);
		RegisterPriceUpdatePaths(Routes, *this);
		RegisterWebPaths(Routes, *this);
		RegisterChartPagePaths(Routes, *this);
		RegisterTickPaths(Routes, *this);
		RegisterStatsPaths(Routes, *this);
		RegisterValuePaths(Routes, *this);
		RegisterFavouritePaths(Routes, *this);
		RegisterSearchPaths(Routes, *this);
		RegisterValueLookupPaths(Routes, *this);
		RegisterNoticePaths(Routes, *this);
		RegisterRankingPaths(Routes, *this);
		RegisterGridListPaths(Routes, *this);
		RegisterWorldPaths(Routes, *this);
		RegisterForumPaths(Routes, *this);
		RegisterChartConfigPaths(Routes, *this);
		RegisterUserPaths(Routes, *this);
		RegisterPortfolioPaths(Routes, *this);
		RegisterTradePaths(Routes, *this);
		RegisterAgendaPaths(Routes, *this);
		RegisterHomePaths(Routes, *this);
		RegisterNewsPaths(Routes, *this);
		EnsureDemoAccount();
		EnsureDemoRooms();
	}

	Service::~Service() = default;

	Reply Service::Handle(const Request& request)
	{
		try
		{
			return Routes.Dispatch(request);
		}
		catch (const std::exception& e)
		{
			// The cause goes to the error stream only; the client gets a "0" body and a general
			// reason.
			std::cerr << "DataServer: request failed: " << e.what() << std::endl;
			return Reply::Refused(500, "internal error");
		}
	}

	// An account found by name is taken as already seeded: only its id is remembered, so changes
	// made to the demo data survive a restart and no generated password is reported.
	void Service::EnsureDemoAccount()
	{
		if (const auto existing = StoreValue->FindUserByName(Opts.DemoUser))
		{
			DemoId = existing->Id;
			return;
		}
		std::string password;
		if (Opts.DemoPassword)
		{
			password = *Opts.DemoPassword;
		}
		else
		{
			password = RandomPassword(16);
			GeneratedPassword = password;
		}
		const auto id = AccountsValue->CreateAccount(Opts.DemoUser, Opts.DemoUser + "@localhost", password);
		if (!id)
			throw DatabaseError("cannot create the demo account '" + Opts.DemoUser + "'");
		DemoId = *id;

		// Something to show on first login: favourites, two portfolios with a value in both, a fraction
		// of a share, sold positions with their dividends, alarms of six kinds, a forum post.
		const LocalSeconds now = ClockValue.Now();
		Store& s = *StoreValue;
		// The demo rows are committed together at the end.
		Transaction tx(*DatabaseValue);
		const std::pair<const char*, const char*> favourites[] = {
		    {"ES0SI0000005", "55"}, {"ES0113900J37", "55"}, {"DE0008469008", "22"}, {"US2605661048", "145"}, {"394751213801333", "3801"}};
		for (const auto& [isin, plaza] : favourites)
			s.AddFavourite(DemoId, isin, plaza);

		auto price = [&](const ValueInfo& v, double factor)
		{
			// Rounds to the value's own decimals: a last price of 4.1234 with factor 0.95 gives
			// 3.91723, which at three decimals becomes 3917 / 1000 = 3.917.
			const double p = MarketValue.QuoteAt(v, now).Last * factor;
			const double scale = std::pow(10.0, v.Decimals);
			return std::round(p * scale) / scale;
		};
		// Counts from midnight of the day, so 30 days and 10 * 60 + 30 minutes mean 10:30 in the
		// morning thirty days ago, whatever the time is now.
		auto daysAgo = [&](int64_t days, int64_t minutes) { return (DayOf(now) - days) * SecondsPerDay + minutes * 60; };
		// Bought at that share of today's price; a sale price closes the position.
		auto hold = [&](int64_t portfolio, const ValueInfo& v, double shares, double buy, double commissions, int64_t boughtDays,
		                double dividends, double sell = 0, int64_t soldDays = 0)
		{
			// Leaving out the sale price keeps the position open, with zero as its sale price and
			// time.
			const bool closed = sell > 0;
			s.AddPosition(DemoId, {0, portfolio, v.Isin, v.Plaza, shares, price(v, buy), commissions, daysAgo(boughtDays, 10 * 60 + 30),
			                          dividends, closed, closed ? price(v, sell) : 0, closed ? daysAgo(soldDays, 16 * 60 + 15) : 0});
		};
		// The universe must list these three values, as the results are dereferenced directly.
		const ValueInfo& santander = *UniverseValue.Find("ES0113900J37", "55");
		const ValueInfo& sabadell = *UniverseValue.Find("ES0113860A34", "55");
		const ValueInfo& ibex = *UniverseValue.Find("ES0SI0000005", "55");
		// Indexes up to 4 are used below, so the index needs at least five members; at() throws
		// otherwise and the start fails.
		const std::vector<const ValueInfo*> members = UniverseValue.List("ES0SI0000005");

		const int64_t first = s.CreatePortfolio(DemoId, "Cartera Demo", now);
		hold(first, santander, 500, 0.95, 9.95, 30, 0);
		hold(first, sabadell, 1000, 1.02, 9.95, 30, 0);
		// Bought 150 days ago at 85% of today's price and sold 40 days ago at 98%, so it shows a
		// gain; the next one, 1.1 against 0.96, shows a loss.
		hold(first, *members.at(3), 300, 0.85, 19.9, 150, 27, 0.98, 40);
		hold(first, sabadell, 400, 1.1, 14.9, 120, 0, 0.96, 60);
		const int64_t second = s.CreatePortfolio(DemoId, "Cartera Largo Plazo", now);
		hold(second, santander, 200, 0.9, 9.95, 200, 36);
		hold(second, *members.at(2), 12.5, 0.97, 4.95, 200, 0);
		hold(second, *members.at(4), 150, 0.8, 9.95, 300, 52.5, 0.95, 100);
		s.AddAlarm(DemoId, {0, ibex.Isin, ibex.Plaza, price(ibex, 1.02), 0, {0, 0, 0}}, now);
		s.AddAlarm(DemoId, {0, santander.Isin, santander.Plaza, price(santander, 0.95), 1, {0, 0, 0}}, now);
		// A volume alarm already passed, notices of the forum and trades of a value, and of a second
		// account's forum messages (an account nobody can log in as).
		const double volume = static_cast<double>(MarketValue.QuoteAt(sabadell, now).Volume / 2);
		s.AddAlarm(DemoId, {0, sabadell.Isin, sabadell.Plaza, volume, 2, {1, 0, 0}}, now);
		s.AddAlarm(DemoId, {0, ibex.Isin, ibex.Plaza, 0, 4, {1, 0, 0}}, now);
		s.AddAlarm(DemoId, {0, sabadell.Isin, sabadell.Plaza, 0, 5, {1, 0, 0}}, now);
		const std::string watched = "Quintero";
		// User names are unique, so an account already there is reused instead of inserted again.
		const std::optional<UserRecord> existing = s.FindUserByName(watched);
		const int64_t watchedId =
		    existing ? existing->Id : s.CreateUser(watched, watched + "@localhost", RandomBytes(16), RandomBytes(32), 1, now);
		// For this kind the two texts hold a user's id and name where the others hold ISIN and
		// plaza.
		s.AddAlarm(DemoId, {0, std::to_string(watchedId), watched, 0, 8, {1, 0, 0}}, now);
		// The seeded forums come before the welcome, which stays the newest message.
		if (Opts.DemoForum)
			SeedDemoForum(s, MarketValue, DemoId, now);
		s.AddForumMessage(DemoId, "ES0SI0000005", "55", "Bienvenido al foro del IBEX 35.", 0, now);
		tx.Commit();
	}

	void Service::EnsureDemoRooms()
	{
		// Any room at all stops the seeding, so edited rooms are kept.
		if (!StoreValue->Rooms().empty())
			return;
		// Two rooms to join, a full one and one whose port takes no connection; ports chosen at start.
		const RoomRecord rooms[] = {
		    {0, "Sala IBEX 35", "127.0.0.1", 0, 3, 50, "ES0SI0000005", "55", true},
		    {0, "Sala Santander", "127.0.0.1", 0, 12, 50, "ES0113900J37", "55", true},
		    {0, "Sala Sabadell", "127.0.0.1", 0, 20, 20, "ES0113860A34", "55", true},
		    {0, "Sala Cerrada", "127.0.0.1", 0, 0, 50, "ES0SI0000005", "55", false},
		};
		// One transaction, because a partly filled table would pass the test above on the next
		// start.
		Transaction tx(*DatabaseValue);
		for (const RoomRecord& room : rooms)
			StoreValue->AddRoom(room);
		tx.Commit();
	}

} // namespace DataServer
