#include "DataServer/Service.h"

#include <cmath>
#include <iostream>

#include "DataServer/Crypto.h"
#include "DataServer/Paths/PathFamilies.h"

namespace DataServer
{

	Clock ClockFor(const Options& options)
	{
		if (!options.StartTime)
			return Clock::System();
		return options.FrozenClock ? Clock::Frozen(*options.StartTime) : Clock::Running(*options.StartTime);
	}

	Service::Service(Options options) : Service(options, ClockFor(options)) {}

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
		RegisterStatsPaths(Routes, *this);
		RegisterValuePaths(Routes, *this);
		RegisterFavouritePaths(Routes, *this);
		RegisterSearchPaths(Routes, *this);
		RegisterValueLookupPaths(Routes, *this);
		RegisterNoticePaths(Routes, *this);
		RegisterRankingPaths(Routes, *this);
		RegisterWorldPaths(Routes, *this);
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
			std::cerr << "DataServer: request failed: " << e.what() << std::endl;
			return Reply::Refused(500, "internal error");
		}
	}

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

		// Something to show on first login: favourites, a portfolio, two alarms, a forum post.
		const LocalSeconds now = ClockValue.Now();
		Store& s = *StoreValue;
		Transaction tx(*DatabaseValue);
		const std::pair<const char*, const char*> favourites[] = {
		    {"ES0SI0000005", "55"}, {"ES0113900J37", "55"}, {"DE0008469008", "22"}, {"US2605661048", "145"}, {"394751213801333", "3801"}};
		for (const auto& [isin, plaza] : favourites)
			s.AddFavourite(DemoId, isin, plaza);

		auto price = [&](const char* isin, const char* plaza, double factor)
		{
			const ValueInfo* v = UniverseValue.Find(isin, plaza);
			const double p = MarketValue.QuoteAt(*v, now).Last * factor;
			const double scale = std::pow(10.0, v->Decimals);
			return std::round(p * scale) / scale;
		};
		const int64_t portfolio = s.CreatePortfolio(DemoId, "Cartera Demo", now);
		const LocalSeconds bought = (DayOf(now) - 30) * SecondsPerDay + 10 * 3600 + 30 * 60;
		s.AddPosition(DemoId, {0, portfolio, "ES0113900J37", "55", 500, price("ES0113900J37", "55", 0.95), 9.95, bought, 0});
		s.AddPosition(DemoId, {0, portfolio, "ES0113860A34", "55", 1000, price("ES0113860A34", "55", 1.02), 9.95, bought, 0});
		s.AddAlarm(DemoId, {0, "ES0SI0000005", "55", price("ES0SI0000005", "55", 1.02), 0, {0, 0, 0}}, now);
		s.AddAlarm(DemoId, {0, "ES0113900J37", "55", price("ES0113900J37", "55", 0.95), 1, {0, 0, 0}}, now);
		s.AddForumMessage(DemoId, "ES0SI0000005", "55", "Bienvenido al foro del IBEX 35.", 0, now);
		tx.Commit();
	}

	void Service::EnsureDemoRooms()
	{
		if (!StoreValue->Rooms().empty())
			return;
		// Two rooms to join, a full one and one whose port takes no connection; ports chosen at start.
		const RoomRecord rooms[] = {
		    {0, "Sala IBEX 35", "127.0.0.1", 0, 3, 50, "ES0SI0000005", "55", true},
		    {0, "Sala Santander", "127.0.0.1", 0, 12, 50, "ES0113900J37", "55", true},
		    {0, "Sala Sabadell", "127.0.0.1", 0, 20, 20, "ES0113860A34", "55", true},
		    {0, "Sala Cerrada", "127.0.0.1", 0, 0, 50, "ES0SI0000005", "55", false},
		};
		Transaction tx(*DatabaseValue);
		for (const RoomRecord& room : rooms)
			StoreValue->AddRoom(room);
		tx.Commit();
	}

} // namespace DataServer
