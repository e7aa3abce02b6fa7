#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "DataServer/Clock.h"
#include "DataServer/Crypto.h"
#include "DataServer/Store.h"

namespace DataServer
{

	struct SessionGrant
	{
		int64_t UserId = 0;
		std::string Key;         // the session key the client sends back as "Uk"
		int64_t UpdateToken = 0; // the number the client echoes in the price update
	};

	// Accounts and sessions. Passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes;
	// session keys are 256 random bits from the CSPRNG and are stored only as their SHA-256.
	class Accounts
	{
	public:
		Accounts(Store& store, const Clock& clock, int64_t kdfIterations, int sessionDays);

		// Name: 1 to 40 characters, none of them a control character or "["; password: 1 to
		// 256 bytes. Returns the new user id, or nothing when the name is taken or invalid.
		std::optional<int64_t> CreateAccount(const std::string& name, const std::string& email, const std::string& password);
		std::optional<SessionGrant> LogIn(const std::string& name, const std::string& password);
		// Continues a session the client already holds (the stored external sign-in).
		std::optional<SessionGrant> Resume(std::string_view userId, std::string_view key);
		// The user id of a live session whose key and user id match, for user actions.
		std::optional<int64_t> CheckSession(std::string_view key, std::string_view userId);
		// Whether the user has a live session that was given this update token.
		bool UpdateTokenValid(int64_t userId, int64_t token);

		static bool ValidName(const std::string& name);

	private:
		bool PasswordMatches(const UserRecord& user, const std::string& password) const;
		std::optional<SessionRecord> LiveSession(const Bytes& keyHash, std::string_view userId, int64_t& id);

		Store& StoreRef;
		const Clock& ClockRef;
		int64_t Iterations;
		int64_t SessionSeconds;
	};

} // namespace DataServer
