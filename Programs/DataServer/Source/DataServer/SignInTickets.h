#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "DataServer/CivilTime.h"

namespace DataServer
{

	// The web sign-in: the terminal makes a random ticket, the browser signs in with it and the
	// terminal polls for the session bound to it. A ticket is a bearer secret, so it is kept only
	// in memory, as its hash, for a few minutes, and handed out once.
	class SignInTickets
	{
	public:
		struct Binding
		{
			int64_t UserId = 0;
			std::string Name;
			std::string Key; // the session key
		};

		static constexpr LocalSeconds LifetimeSeconds = 300;
		static constexpr size_t MaxPending = 10000;

		// 16 to 64 decimal digits; nothing else can be a ticket.
		static bool Valid(std::string_view ticket);

		// False when the ticket is already bound and not yet expired, or too many are pending.
		bool Bind(std::string_view ticket, Binding binding, LocalSeconds now);
		// The binding once, then never again; nothing for an unknown or expired ticket.
		std::optional<Binding> Take(std::string_view ticket, LocalSeconds now);
		size_t Pending() const;

	private:
		struct Entry
		{
			Binding Value;
			LocalSeconds Expires = 0;
		};
		void DropExpired(LocalSeconds now);

		mutable std::mutex Mutex;
		std::map<std::string, Entry> Entries; // SHA-256 of the ticket, hex
		// Bindings in the order they expire (every one lives as long); entries already taken stay
		// here until their time comes.
		std::deque<std::pair<LocalSeconds, std::string>> ByExpiry;
	};

} // namespace DataServer
