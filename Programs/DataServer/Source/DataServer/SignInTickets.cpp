/*
 * Holds sign-ins between Bind and Take in a map keyed by ticket hash, with a queue in expiry order
 * beside it. Both calls check the ticket's form and hash it before locking, then drop expired
 * entries before they look.
 */
#include "DataServer/SignInTickets.h"

#include "DataServer/Crypto.h"

namespace DataServer
{

	bool SignInTickets::Valid(std::string_view ticket)
	{
		if (ticket.size() < 16 || ticket.size() > 64)
			return false;
		for (const char c : ticket)
		{
			if (c < '0' || c > '9')
				return false;
		}
		return true;
	}

	// The caller must hold Mutex.
	void SignInTickets::DropExpired(LocalSeconds now)
	{
		while (!ByExpiry.empty() && ByExpiry.front().first <= now)
		{
			const auto it = Entries.find(ByExpiry.front().second);
			// A ticket taken and bound again has two queue items. Bound at 0 and again at 100, its
			// item for 300 must not erase the entry that expires at 400.
			if (it != Entries.end() && it->second.Expires == ByExpiry.front().first)
				Entries.erase(it);
			ByExpiry.pop_front();
		}
	}

	bool SignInTickets::Bind(std::string_view ticket, Binding binding, LocalSeconds now)
	{
		if (!Valid(ticket))
			return false;
		const std::string id = ToHex(Sha256(ticket));
		std::lock_guard<std::mutex> lock(Mutex);
		DropExpired(now);
		if (Entries.count(id) || Entries.size() >= MaxPending)
			return false;
		Entries.emplace(id, Entry{std::move(binding), now + LifetimeSeconds});
		ByExpiry.emplace_back(now + LifetimeSeconds, id);
		return true;
	}

	std::optional<SignInTickets::Binding> SignInTickets::Take(std::string_view ticket, LocalSeconds now)
	{
		if (!Valid(ticket))
			return std::nullopt;
		const std::string id = ToHex(Sha256(ticket));
		std::lock_guard<std::mutex> lock(Mutex);
		DropExpired(now);
		const auto it = Entries.find(id);
		if (it == Entries.end())
			return std::nullopt;
		Binding out = std::move(it->second.Value);
		Entries.erase(it);
		return out;
	}

	size_t SignInTickets::Pending() const
	{
		// Expired entries count until the next Bind or Take drops them.
		std::lock_guard<std::mutex> lock(Mutex);
		return Entries.size();
	}

} // namespace DataServer
