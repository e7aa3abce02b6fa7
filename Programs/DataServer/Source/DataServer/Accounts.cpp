/*
 * Creates accounts, checks passwords and keeps sessions alive on top of the store and the clock. A
 * login hands the client a random key and an update token, while the store receives the key's
 * hash. Later requests come back through Resume or CheckSession, which both rely on LiveSession to
 * match key and user and to apply the sliding expiry. UpdateTokenValid is a lighter path that asks
 * the store about the token alone, without renewing the session.
 */
#include "DataServer/Accounts.h"

#include <optional>

#include "DataServer/Crypto.h"
#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		constexpr size_t MaxPasswordBytes = 256;

		// Zero, negative and unreadable ids all come back as nothing, so callers have one failure
		// to handle.
		std::optional<int64_t> ReadUserId(std::string_view text)
		{
			const std::optional<int64_t> id = ReadInteger<int64_t>(text);
			if (!id || *id <= 0)
				return std::nullopt;
			return id;
		}

		// Session keys are 64 lower-case hex digits; anything else cannot be one.
		bool LooksLikeKey(std::string_view key)
		{
			if (key.size() != 64)
				return false;
			for (const char c : key)
			{
				if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
					return false;
			}
			return true;
		}

	} // namespace

	// The days are widened before multiplying: 25,000 days make 2,160,000,000 seconds, more than a
	// 32-bit int holds.
	Accounts::Accounts(Store& store, const Clock& clock, int64_t kdfIterations, int sessionDays)
	    : StoreRef(store), ClockRef(clock), Iterations(kdfIterations), SessionSeconds(int64_t{sessionDays} * 86400)
	{
	}

	// Lengths are in bytes, so 20 two-byte letters fill the limit of 40. The cast keeps UTF-8
	// bytes above 0x7f from turning negative where char is signed and being refused as control
	// characters. A name of blanks alone is refused too.
	bool Accounts::ValidName(const std::string& name)
	{
		if (name.empty() || name.size() > 40)
			return false;
		for (const char c : name)
		{
			if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '[')
				return false;
		}
		return name.find_first_not_of(' ') != std::string::npos;
	}

	std::optional<int64_t> Accounts::CreateAccount(const std::string& name, const std::string& email, const std::string& password)
	{
		if (!ValidName(name) || password.empty() || password.size() > MaxPasswordBytes || email.size() > 200 ||
		    email.find('[') != std::string::npos)
		{
			return std::nullopt;
		}
		// An early look that spares the costly derivation when the name is already taken.
		if (StoreRef.FindUserByName(name))
			return std::nullopt;
		const Bytes salt = RandomBytes(16);
		// Derived before the lock is taken, so the slow work does not hold up other users of the
		// connection.
		const Bytes hash = Pbkdf2Sha256(password, salt, Iterations);
		// Two registrations of one name may race: look again while holding the connection.
		auto lock = StoreRef.Db().Lock();
		if (StoreRef.FindUserByName(name))
			return std::nullopt;
		return StoreRef.CreateUser(name, email, salt, hash, Iterations, ClockRef.Now());
	}

	bool Accounts::PasswordMatches(const UserRecord& user, const std::string& password) const
	{
		if (user.Iterations < 1 || user.Salt.empty())
			return false;
		// Uses the count and hash length stored with the user, not the current setting, so
		// changing Iterations leaves existing passwords valid.
		return ConstantTimeEquals(Pbkdf2Sha256(password, user.Salt, user.Iterations, user.Hash.size()), user.Hash);
	}

	std::optional<SessionGrant> Accounts::LogIn(const std::string& name, const std::string& password)
	{
		if (name.empty() || name.size() > 200 || password.empty() || password.size() > MaxPasswordBytes)
		{
			return std::nullopt;
		}
		const std::optional<UserRecord> user = StoreRef.FindUserByName(name);
		if (!user)
		{
			// Same work as a wrong password, so the answer time does not tell which names exist.
			static const Bytes dummySalt(16, 0x5a);
			(void)Pbkdf2Sha256(password, dummySalt, Iterations);
			return std::nullopt;
		}
		if (!PasswordMatches(*user, password))
			return std::nullopt;

		const LocalSeconds now = ClockRef.Now();
		// Logins also clear out expired sessions, with the same cutoff that LiveSession applies.
		StoreRef.DeleteSessionsSeenBefore(now - SessionSeconds);
		SessionGrant grant;
		grant.UserId = user->Id;
		grant.Key = ToHex(RandomBytes(32));
		grant.UpdateToken = RandomPositiveInt31();
		StoreRef.CreateSession(Sha256(grant.Key), user->Id, grant.UpdateToken, now);
		return grant;
	}

	// Finds the session by key hash, then requires the same user and a LastSeen inside the window.
	// Renewing LastSeen makes the expiry slide: a session ends after SessionSeconds without use,
	// not that long after login. `id` is written on success alone.
	std::optional<SessionRecord> Accounts::LiveSession(const Bytes& keyHash, std::string_view userId, int64_t& id)
	{
		const std::optional<int64_t> wanted = ReadUserId(userId);
		if (!wanted)
			return std::nullopt;
		std::optional<SessionRecord> s = StoreRef.FindSession(keyHash);
		const LocalSeconds now = ClockRef.Now();
		if (!s || s->UserId != *wanted || s->LastSeen < now - SessionSeconds)
			return std::nullopt;
		// Touch once a minute at most: every price update of a logged-in user would write otherwise.
		if (now - s->LastSeen >= 60)
			StoreRef.TouchSession(keyHash, now);
		id = *wanted;
		return s;
	}

	// Issues nothing new: the client gets back its own key and the token stored at login.
	std::optional<SessionGrant> Accounts::Resume(std::string_view userId, std::string_view key)
	{
		if (!LooksLikeKey(key))
			return std::nullopt;
		const Bytes keyHash = Sha256(key);
		int64_t id = 0;
		const std::optional<SessionRecord> s = LiveSession(keyHash, userId, id);
		if (!s)
			return std::nullopt;
		return SessionGrant{id, std::string(key), s->UpdateToken};
	}

	std::optional<int64_t> Accounts::CheckSession(std::string_view key, std::string_view userId)
	{
		// Malformed keys are turned away before hashing or touching the store.
		if (!LooksLikeKey(key))
			return std::nullopt;
		int64_t id = 0;
		if (!LiveSession(Sha256(key), userId, id))
			return std::nullopt;
		return id;
	}

	bool Accounts::UpdateTokenValid(int64_t userId, int64_t token)
	{
		// Issued tokens start at 1, so zero or less cannot match.
		if (userId <= 0 || token <= 0)
			return false;
		return StoreRef.HasSessionWithToken(userId, token, ClockRef.Now() - SessionSeconds);
	}

} // namespace DataServer
