#pragma once

#include <memory>
#include <optional>
#include <string>

#include "DataServer/Accounts.h"
#include "DataServer/Clock.h"
#include "DataServer/Database.h"
#include "DataServer/MarketData.h"
#include "DataServer/Options.h"
#include "DataServer/RequestLog.h"
#include "DataServer/RoomListeners.h"
#include "DataServer/Router.h"
#include "DataServer/Store.h"
#include "DataServer/Universe.h"

namespace DataServer
{

	// The data server without its HTTP front: state, market, accounts and the router with
	// every path family registered. Tests and benchmarks call Handle directly.
	class Service
	{
	public:
		explicit Service(Options options);
		Service(Options options, Clock clock);
		~Service();

		// Dispatches one request; never throws.
		Reply Handle(const Request& request);
		std::string RouteName(const Request& request) const { return Routes.RouteName(request); }

		const Options& Settings() const { return Opts; }
		Clock& Time() { return ClockValue; }
		const Universe& Values() const { return UniverseValue; }
		Market& Prices() { return MarketValue; }
		Database& Db() { return *DatabaseValue; }
		Store& Data() { return *StoreValue; }
		Accounts& Users() { return *AccountsValue; }
		RequestLog& Log() { return LogValue; }
		RoomListeners& Rooms() { return RoomsValue; }
		// Opens the rooms' loopback ports; false with the reason when one cannot be had.
		bool StartRooms(std::string& error) { return RoomsValue.Start(StoreValue->Rooms(), error); }

		// The server's own base address ("http://127.0.0.1:port"), for the addresses its replies carry.
		const std::string& OwnAddress() const { return OwnAddressValue; }
		void SetOwnAddress(std::string address) { OwnAddressValue = std::move(address); }

		int64_t DemoUserId() const { return DemoId; }
		// Set only when this start created the demo account with a generated password.
		const std::optional<std::string>& GeneratedDemoPassword() const { return GeneratedPassword; }

	private:
		void EnsureDemoAccount();
		void EnsureDemoRooms();

		Options Opts;
		Clock ClockValue;
		Universe UniverseValue;
		Market MarketValue;
		std::unique_ptr<Database> DatabaseValue;
		std::unique_ptr<Store> StoreValue;
		std::unique_ptr<Accounts> AccountsValue;
		RequestLog LogValue;
		RoomListeners RoomsValue;
		Router Routes;
		int64_t DemoId = 0;
		std::string OwnAddressValue = "http://127.0.0.1";
		std::optional<std::string> GeneratedPassword;
	};

	Clock ClockFor(const Options& options);

} // namespace DataServer
