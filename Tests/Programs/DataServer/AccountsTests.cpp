/*
 * Checks account creation, login and session lifetime against an in-memory database and a frozen
 * clock, so nothing persists and time moves only when a test sets it. Requests go through
 * Accounts, while the stored result is read back through Store or as a text dump of the database.
 * Sessions are checked by key together with the user id as text, and both have to match.
 */
#include <set>

#include "DataServer/Accounts.h"
#include "DataServer/Crypto.h"
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		class DataServerAccounts : public ::testing::Test
		{
		protected:
			// Members are initialised in declaration order, and each one here uses those before
			// it, so the order of the fields below matters. The 1000 is the hash iteration count,
			// kept low for speed, and the 30 is the number of idle days a session survives.
			DataServerAccounts() : Db(":memory:"), Data(Db), Time(Clock::Frozen(Wednesday11())), Users(Data, Time, 1000, 30) {}

			Database Db;
			Store Data;
			Clock Time;
			Accounts Users;
		};

		TEST_F(DataServerAccounts, PasswordsAreStoredOnlyAsSaltedHashes)
		{
			const auto a = Users.CreateAccount("ana", "ana@example.org", "correct horse battery");
			const auto b = Users.CreateAccount("bea", "", "correct horse battery");
			ASSERT_TRUE(a && b);
			const std::string dump = Db.Dump();
			EXPECT_EQ(dump.find("correct horse battery"), std::string::npos);
			const UserRecord ua = *Data.FindUserById(*a);
			const UserRecord ub = *Data.FindUserById(*b);
			EXPECT_EQ(ua.Salt.size(), 16u);
			EXPECT_NE(ua.Salt, ub.Salt);
			EXPECT_NE(ua.Hash, ub.Hash); // same password, different salt
			// Recomputing the hash from the stored salt and count shows that the record holds what
			// a later login needs.
			EXPECT_EQ(ua.Hash, Pbkdf2Sha256("correct horse battery", ua.Salt, 1000));
			EXPECT_EQ(ua.Iterations, 1000);
		}

		TEST_F(DataServerAccounts, AccountNamesAreCheckedAndUnique)
		{
			EXPECT_TRUE(Users.CreateAccount("Ana", "", "pw"));
			EXPECT_FALSE(Users.CreateAccount("ana", "", "pw")); // names do not differ by case alone
			// The last name is given with its length, because otherwise the string would end at
			// the embedded null and become the valid name "a".
			for (const std::string& bad :
			    {std::string(), std::string("   "), std::string(41, 'x'), std::string("a[b"), std::string("a\nb"), std::string("a\0b", 3)})
			{
				EXPECT_FALSE(Users.CreateAccount(bad, "", "pw")) << bad;
			}
			// The refused attempts must not reserve the name, since "carla" is still created
			// below. Together the three calls fix the password length at 1 to 256.
			EXPECT_FALSE(Users.CreateAccount("carla", "", ""));
			EXPECT_FALSE(Users.CreateAccount("carla", "", std::string(257, 'p')));
			EXPECT_TRUE(Users.CreateAccount("carla", "", std::string(256, 'p')));
		}

		TEST_F(DataServerAccounts, LoginGivesAFreshUnguessableSession)
		{
			const int64_t id = *Users.CreateAccount("ana", "", "secret");
			EXPECT_FALSE(Users.LogIn("ana", "Secret"));
			EXPECT_FALSE(Users.LogIn("nobody", "secret"));
			EXPECT_FALSE(Users.LogIn("ana", ""));
			std::set<std::string> keys;
			for (int i = 0; i < 20; ++i)
			{
				// Alternating the spelling shows that names match without regard to case, while
				// "Secret" above fails because passwords do not.
				const auto grant = Users.LogIn(i % 2 ? "ANA" : "ana", "secret");
				ASSERT_TRUE(grant);
				EXPECT_EQ(grant->UserId, id);
				EXPECT_EQ(grant->Key.size(), 64u);
				EXPECT_EQ(grant->Key.find_first_not_of("0123456789abcdef"), std::string::npos);
				EXPECT_GT(grant->UpdateToken, 0);
				// The insert reports false for a key already in the set, so a repeated key fails
				// here.
				EXPECT_TRUE(keys.insert(grant->Key).second);
				// Only the key's hash is kept.
				EXPECT_EQ(Db.Dump().find(grant->Key), std::string::npos);
			}
		}

		TEST_F(DataServerAccounts, SessionsBelongToTheirUserAndExpire)
		{
			const int64_t ana = *Users.CreateAccount("ana", "", "secret");
			const int64_t bea = *Users.CreateAccount("bea", "", "secret2");
			const SessionGrant g = *Users.LogIn("ana", "secret");
			const std::string anaId = std::to_string(ana);

			EXPECT_EQ(Users.CheckSession(g.Key, anaId), ana);
			EXPECT_FALSE(Users.CheckSession(g.Key, std::to_string(bea)));
			EXPECT_FALSE(Users.CheckSession(g.Key, anaId + " "));
			EXPECT_FALSE(Users.CheckSession(g.Key, "0"));
			std::string other = g.Key;
			// Picks a replacement that is sure to differ from the first character, so exactly one
			// character of the key is wrong.
			other[0] = other[0] == 'a' ? 'b' : 'a';
			EXPECT_FALSE(Users.CheckSession(other, anaId));
			EXPECT_FALSE(Users.CheckSession("' OR '1'='1", anaId));
			EXPECT_TRUE(Users.UpdateTokenValid(ana, g.UpdateToken));
			EXPECT_FALSE(Users.UpdateTokenValid(bea, g.UpdateToken));

			const auto resumed = Users.Resume(anaId, g.Key);
			ASSERT_TRUE(resumed);
			EXPECT_EQ(resumed->Key, g.Key);
			EXPECT_EQ(resumed->UpdateToken, g.UpdateToken);

			// Use keeps a session alive; thirty days without use end it.
			Time.Set(Wednesday11() + 29 * 86400);
			EXPECT_TRUE(Users.CheckSession(g.Key, anaId));
			Time.Set(Wednesday11() + 58 * 86400);
			EXPECT_TRUE(Users.CheckSession(g.Key, anaId));
			Time.Set(Wednesday11() + 89 * 86400);
			EXPECT_FALSE(Users.CheckSession(g.Key, anaId));
			EXPECT_FALSE(Users.Resume(anaId, g.Key));
			// The update token ends together with the session it was issued with.
			EXPECT_FALSE(Users.UpdateTokenValid(ana, g.UpdateToken));
		}

	} // namespace
} // namespace DataServerTest
