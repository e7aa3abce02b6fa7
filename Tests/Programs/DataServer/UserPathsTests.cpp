/*
 * Drives the requests between users through Service::Handle: profile, follow, ignore, report,
 * account removal and private messages. The fixture logs in as demo and creates a second account,
 * otra, which has no session until a test logs it in. Effects are checked twice over, in the reply
 * fields and directly in the store through Data() and Db(). Where reading or removing has to be
 * shown from both sides, a test holds one key per user and the order of its requests matters.
 */
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		class DataServerUsers : public ::testing::Test
		{
		protected:
			DataServerUsers() : S(MakeService())
			{
				// A successful login answers with the user id first and the session key second, so
				// the two Next() calls cannot be swapped.
				FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body);
				Id = c.Next();
				Key = c.Next();
				const std::optional<int64_t> other = S->Users().CreateAccount("otra", "otra@example.org", "otra-pass");
				EXPECT_TRUE(other.has_value());
				OtherId = std::to_string(*other);
			}

			// Sends a request as demo. An empty key argument selects the session's own key, so a
			// request with an empty Uk cannot be made through here; pass some wrong text such as
			// "dead" instead.
			Reply Ask(const std::string& kind, const std::string& extra = {}, const std::string& key = {})
			{
				return S->Handle(Post("/ForoUnreal?Tipo=" + kind + extra + "&Uk=" + (key.empty() ? Key : key) + "&ik=" + Id));
			}

			std::unique_ptr<Service> S;
			std::string Id, Key, OtherId;
		};

		TEST_F(DataServerUsers, TheProfileCountsFollowersAndIgnorersAndStaysInsideItsWindow)
		{
			const int64_t other = std::stoll(OtherId);
			const int64_t self = std::stoll(Id);
			// Each text has 281 or 282 characters, 11270 in all. That is nearly twice the 6000 the
			// reply may take, so it cannot carry all forty messages whole.
			for (int i = 0; i < 40; ++i)
				S->Data().AddForumMessage(other, "ES0113900J37", "55", std::string(280, 'x') + std::to_string(i), 0, Wednesday11());
			// Following and ignoring the same user must not cancel each other: both counters are
			// expected to be 1 below.
			ASSERT_EQ(Ask("Seg", "&IdAmigo=" + OtherId).Status, 200);
			ASSERT_EQ(Ask("Ign", "&IdAmigo=" + OtherId).Status, 200);
			const Reply r = Ask("U1", "&Per=OTRA&Plaza=55&IdMen=0");
			ASSERT_EQ(r.Status, 200) << r.Error;
			EXPECT_LE(r.Body.size(), 6000u);
			EXPECT_GE(r.Body.size(), 20u);
			std::string rest;
			const std::vector<std::string> f = Fields(r.Body, &rest);
			ASSERT_GE(f.size(), 17u);
			EXPECT_EQ(f[0], "otra");
			EXPECT_EQ(f[2], OtherId);
			EXPECT_EQ(f[7], "40") << "messages written";
			EXPECT_EQ(f[13], "1") << "followers";
			EXPECT_EQ(f[14], "1") << "users who ignore them";
			// f[7] counts what the user has written, f[16] only what this reply carries, hence 40
			// there and fewer than 20 here.
			const int64_t listed = std::stoll(f[16]);
			EXPECT_GT(listed, 0);
			EXPECT_LT(listed, 20) << "fewer messages keep the reply inside the window";
			(void)self;
		}

		TEST_F(DataServerUsers, FollowIgnoreAndTheirUndoingActForTheSessionUserOnly)
		{
			// Comparing dumps from before and after the loop reveals a write made by a request
			// that was then refused.
			const std::string before = S->Db().Dump();
			struct Case
			{
				const char* Kind;
				std::string Friend, Key;
				int Status;
			};
			// A key that is not the session's gives 403. Naming oneself or sending something that
			// is no number gives 400. An unknown user, an unknown message, or undoing a follow or
			// block that does not exist gives 404.
			const std::vector<Case> cases = {
			    {"Seg", OtherId, "dead", 403},
			    {"Seg", Id, Key, 400},
			    {"Ign", "99999", Key, 404},
			    {"Ign", "x", Key, 400},
			    {"SegBorr", OtherId, Key, 404},
			    {"IgnBorr", OtherId, Key, 404},
			    {"Spam1", "99999999", Key, 404},
			};
			for (const Case& c : cases)
				ExpectRefused(Ask(c.Kind, "&IdAmigo=" + c.Friend, c.Key), c.Status, std::string(c.Kind) + " " + c.Friend);
			EXPECT_EQ(S->Db().Dump(), before) << "refusals change nothing";
			ExpectRefused(Ask("U1", "&Per=nadie"), 404, "unknown user");

			ASSERT_EQ(Ask("Ign", "&IdAmigo=" + OtherId).Status, 200);
			ASSERT_EQ(Ask("Ign", "&IdAmigo=" + OtherId).Status, 200) << "a second block is no error";
			// The repeated block must leave a single entry, so that one IgnBorr is enough to lift
			// it.
			EXPECT_EQ(S->Data().BlockedUsers(std::stoll(Id)), std::vector<int64_t>({std::stoll(OtherId)}));
			ASSERT_EQ(Ask("IgnBorr", "&IdAmigo=" + OtherId).Status, 200);
			EXPECT_TRUE(S->Data().BlockedUsers(std::stoll(Id)).empty());

			// A report names a message, and ignores its author; one's own message is no target.
			const int64_t theirs = S->Data().AddForumMessage(std::stoll(OtherId), "ES0113900J37", "55", "spam", 0, Wednesday11());
			const int64_t mine = S->Data().AddForumMessage(std::stoll(Id), "ES0113900J37", "55", "mio", 0, Wednesday11());
			// For the reports IdAmigo carries a message id, not a user id as in the other kinds.
			ExpectRefused(Ask("Spam1", "&IdAmigo=" + std::to_string(mine)), 400, "own message");
			ASSERT_EQ(Ask("Spam2", "&IdAmigo=" + std::to_string(theirs)).Status, 200);
			EXPECT_EQ(S->Data().ReportCount(theirs), 1);
			// The earlier block on this author was lifted by IgnBorr, so the entry found here can
			// only come from the report.
			EXPECT_EQ(S->Data().BlockedUsers(std::stoll(Id)), std::vector<int64_t>({std::stoll(OtherId)}));
		}

		TEST_F(DataServerUsers, RemovalDeletesTheUserAndKillsTheKey)
		{
			const std::string login = "/Login?Estado=LogUnreal&Nombre=otra&Contra=otra-pass&Version=112";
			// The fixture holds no key for otra, and removal acts on the user whose id and key are
			// sent, so this login supplies them.
			FieldCursor c(S->Handle(Post(login)).Body);
			const std::string id = c.Next();
			const std::string key = c.Next();
			ASSERT_EQ(id, OtherId);
			const auto baja = [&](const std::string& k) { return S->Handle(Post("/ForoUnreal?Tipo=Baja&Uk=" + k + "&ik=" + id)); };
			// Gives the account a stored relation with demo, so that the removal happens with a
			// follow in place.
			ASSERT_EQ(S->Handle(Post("/ForoUnreal?Tipo=Seg&IdAmigo=" + Id + "&Uk=" + key + "&ik=" + id)).Status, 200);
			ExpectRefused(baja("dead"), 403, "dead key");
			// The user must outlive the refused attempt; otherwise the check after the accepted
			// one would prove nothing.
			ASSERT_TRUE(S->Data().FindUserById(std::stoll(id)).has_value());
			ASSERT_EQ(baja(key).Status, 200);
			EXPECT_FALSE(S->Data().FindUserById(std::stoll(id)).has_value());
			ExpectRefused(S->Handle(Post("/ForoUnreal?Tipo=U1&Per=demo&Uk=" + key + "&ik=" + id)), 403, "the key died with the user");
			// Only the first field is compared: a login that worked would start with the old id,
			// as it did above.
			EXPECT_NE(FieldCursor(S->Handle(Post(login)).Body).Next(), id) << "the account cannot log in again";
			// Ask() still uses demo's key from the constructor, so this shows that removing one
			// user leaves the other's session working.
			EXPECT_EQ(Ask("U1", "&Per=demo&Plaza=55&IdMen=0").Status, 200) << "the others go on";
		}

		TEST_F(DataServerUsers, APrivateMessageIsStoredListedAndReadOnceTheReceiverLoadsIt)
		{
			FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=otra&Contra=otra-pass&Version=112")).Body);
			c.Next();
			// The first field, the id, was skipped because OtherId already holds it. This key lets
			// the test act as the receiver later on.
			const std::string otherKey = c.Next();
			ExpectRefused(S->Handle(Post("/MensajeNuevo?Tipo=UnrealUs&IdUsu=" + Id + "&Men=hola&Uk=" + Key + "&ik=" + Id)), 400, "oneself");
			ExpectRefused(S->Handle(Post("/MensajeNuevo?Tipo=UnrealUs&IdUsu=" + OtherId + "&Men=" + std::string(2001, 'x') + "&Uk=" + Key +
			                             "&ik=" + Id)),
			    400, "oversized");
			// The token aajikij stands for "&" and comes back as one in f[0]. A bare "&" would end
			// the Men parameter and cut the text short.
			const Reply sent =
			    S->Handle(Post("/MensajeNuevo?Tipo=UnrealUs&IdUsu=" + OtherId + "&Men=a%20aajikij%20b&Uk=" + Key + "&ik=" + Id));
			ASSERT_EQ(sent.Status, 200) << sent.Error;
			const std::vector<std::string> f = Fields(sent.Body);
			ASSERT_EQ(f.size(), 3u);
			EXPECT_EQ(f[0], "a & b");
			// The sender's list: one conversation with otra, the last message by demo, not read yet.
			const std::vector<std::string> mine = Fields(Ask("Us2").Body);
			ASSERT_EQ(mine.size(), 9u);
			EXPECT_EQ(mine[0], "1");
			EXPECT_EQ(mine[4], "0");
			EXPECT_EQ(mine[5], OtherId);
			EXPECT_EQ(mine[6], "otra");
			EXPECT_EQ(mine[7], "demo");
			// The receiver loads the conversation: the message turns read for the sender.
			const std::vector<std::string> conv =
			    Fields(S->Handle(Post("/ForoUnreal?Tipo=Us1&Per=demo&Plaza=55&IdMen=0&Uk=" + otherKey + "&ik=" + OtherId)).Body);
			ASSERT_EQ(conv.size(), 10u);
			EXPECT_EQ(conv[0], "demo");
			EXPECT_EQ(conv[3], "1");
			EXPECT_EQ(conv[4], "a & b");
			EXPECT_EQ(conv[8], "demo");
			// Runs as demo again. It must come after otra's request above, since that load is what
			// marks the message as read.
			const std::vector<std::string> after = Fields(Ask("Us1", "&Per=otra&Plaza=55&IdMen=0").Body);
			ASSERT_EQ(after.size(), 10u);
			EXPECT_EQ(after[6], "2") << "read";
			// Followed users: id, where, name and minutes away.
			ASSERT_EQ(Ask("Seg", "&IdAmigo=" + OtherId).Status, 200);
			const std::vector<std::string> si = Fields(Ask("Si1").Body);
			ASSERT_EQ(si.size(), 9u);
			EXPECT_EQ(si[2], OtherId);
			EXPECT_EQ(si[4], "otra");
			EXPECT_EQ(si[5], "0") << "on line: the session was just used";
			// With nothing to list the reply is still one field holding 0, not an empty body.
			EXPECT_EQ(Fields(Ask("Si2").Body), std::vector<std::string>({"0"}));
		}

	} // namespace
} // namespace DataServerTest
