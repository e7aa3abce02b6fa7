/*
 * Creates, lists and deletes a user's notices through /CotizacionComprar and compares the replies
 * with what the store holds. The fixture logs in two users, so a test can mix one user's key with
 * the other's id or notice. Successes and refusals both answer with the body "0", so the status
 * and the stored records tell them apart. The refusal test takes a database dump beforehand and
 * compares it at the end, which shows that none of its refused requests wrote anything.
 */
#include "TestSupport.h"

#include <algorithm>

namespace DataServerTest
{
	namespace
	{

		class DataServerNotices : public ::testing::Test
		{
		protected:
			DataServerNotices() : S(MakeService())
			{
				// The first two fields of a login reply are the user id and the session key, read
				// in that order.
				FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body);
				Id = c.Next();
				Key = c.Next();
				const std::optional<int64_t> other = S->Users().CreateAccount("Otra", "otra@example.org", "otra-pass");
				// Uses EXPECT because gtest's ASSERT macros return from the function, which a
				// constructor does not allow.
				EXPECT_TRUE(other.has_value());
				FieldCursor o(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=Otra&Contra=otra-pass&Version=112")).Body);
				OtherId = o.Next();
				OtherKey = o.Next();
			}

			// The frame's create form, as the terminal sends it (a POST without a body).
			Reply Create(const std::string& isin, const std::string& plaza, const std::string& kind, const std::string& key,
			    const std::string& id, const std::string& precio = "0")
			{
				// Key and id are separate arguments so that a test can send a pair that does not
				// belong together. Tipo carries the notice kind here, unlike in the delete
				// request.
				return S->Handle(Post("/CotizacionComprar?Estado=AlarNue&ConEmail=0&Email=No&Sonido=1&Prio=0&ISIN=" + isin +
				                      "&Plaza=" + plaza + "&Precio=" + precio + "&Tipo=" + kind + "&Uk=" + key + "&ik=" + id));
			}

			Reply Delete(const std::string& alarm, const std::string& key, const std::string& id, const std::string& tipo = "Unreal")
			{
				// In a delete request Tipo must be "Unreal"; the parameter exists so that a test
				// can send another word and see it refused.
				return S->Handle(Post("/CotizacionComprar?Tipo=" + tipo + "&Estado=AlarBor&IdAlar=" + alarm + "&Uk=" + key + "&ik=" + id));
			}

			// The user's notices of that kind, and on that key when one is given (the demo has seeded ones).
			std::vector<AlarmRecord> Notices(const std::string& user, int64_t kind, const std::string& key = std::string())
			{
				std::vector<AlarmRecord> all = S->Data().Alarms(std::stoll(user));
				// Filters a local copy of the records, so the store stays as it is. An empty key
				// leaves the kind as the only condition.
				all.erase(std::remove_if(all.begin(), all.end(),
				              [&](const AlarmRecord& a) { return a.Kind != kind || (!key.empty() && a.Text1 != key); }),
				    all.end());
				return all;
			}

			std::unique_ptr<Service> S;
			std::string Id, Key, OtherId, OtherKey;
		};

		TEST_F(DataServerNotices, EachKindIsCreatedOnceListedAtLoginAndDeleted)
		{
			struct Case
			{
				const char* What;
				std::string Isin, Plaza, Kind;
				// What the store keeps: the value's own spelling, the account's own name.
				std::string Text1, Text2;
			};
			// The first code is sent in lower case and must be stored as "ES0113900J37"; likewise
			// "DEMO" becomes "demo" and "otra" becomes "Otra".
			const std::vector<Case> cases = {
			    {"forum of a value", "es0113900j37", "55", "4", "ES0113900J37", "55"},
			    {"trades of a value", "ES0113900J37", "55", "5", "ES0113900J37", "55"},
			    {"news of a value", "ES0113900J37", "55", "10", "ES0113900J37", "55"},
			    {"own private messages", Id, "DEMO", "7", Id, "demo"},
			    {"another user's forum messages", OtherId, "otra", "8", OtherId, "Otra"},
			};
			for (const Case& c : cases)
			{
				const Reply r = Create(c.Isin, c.Plaza, c.Kind, Key, Id);
				EXPECT_EQ(r.Status, 200) << c.What << " " << r.Error;
				// Refusals have this body too, so it proves success only together with the status
				// checked above.
				EXPECT_EQ(r.Body, "0") << c.What;
				// Asked again, the notice is not doubled.
				EXPECT_EQ(Create(c.Isin, c.Plaza, c.Kind, Key, Id).Body, "0") << c.What;
				// Filtering by kind alone would also find the demo user's seeded notices, for
				// example the one of kind 4 on ES0SI0000005.
				const std::vector<AlarmRecord> n = Notices(Id, std::stoll(c.Kind), c.Text1);
				ASSERT_EQ(n.size(), 1u) << c.What;
				EXPECT_EQ(n[0].Text1, c.Text1) << c.What;
				EXPECT_EQ(n[0].Text2, c.Text2) << c.What;
				EXPECT_EQ(n[0].Threshold, 0.0) << c.What;
				// Only Sonido is sent as 1, so the first flag is the one it sets.
				EXPECT_EQ(n[0].Flags, (std::array<int64_t, 3>{1, 0, 0})) << c.What;
			}
			// The kind 8 notice names the other user but belongs to the one who asked for it.
			EXPECT_TRUE(S->Data().Alarms(std::stoll(OtherId)).empty()) << "only the session's user gains them";

			// The login reply's alarm list carries them with their kinds.
			const std::string login = S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body;
			for (const AlarmRecord& a : S->Data().Alarms(std::stoll(Id)))
			{
				// The '[' at both ends keeps a short id from matching inside a longer one: "[1["
				// is not found in "[11[".
				const std::string record = "[" + std::to_string(a.Id) + "[0[" + a.Text1 + "[" + a.Text2 + "[";
				EXPECT_NE(login.find(record), std::string::npos) << record;
			}

			for (const Case& c : cases)
			{
				const std::vector<AlarmRecord> n = Notices(Id, std::stoll(c.Kind), c.Text1);
				// Must stop here when nothing is found, because n[0] is read next.
				ASSERT_EQ(n.size(), 1u);
				const Reply r = Delete(std::to_string(n[0].Id), Key, Id);
				EXPECT_EQ(r.Status, 200) << c.What << " " << r.Error;
				EXPECT_EQ(r.Body, "0");
				EXPECT_TRUE(Notices(Id, std::stoll(c.Kind), c.Text1).empty()) << c.What;
				EXPECT_EQ(Delete(std::to_string(n[0].Id), Key, Id).Status, 404) << "deleted once";
			}
		}

		TEST_F(DataServerNotices, RefusalsAndForeignNoticesChangeNothing)
		{
			// Gives the other user a private notice of their own, which the deletions below try to
			// remove.
			ASSERT_EQ(Create(OtherId, "otra", "7", OtherKey, OtherId).Body, "0");
			const std::vector<AlarmRecord> others = Notices(OtherId, 7);
			ASSERT_EQ(others.size(), 1u);
			// Taken after that notice is created, since creating it changes the database.
			const std::string before = S->Db().Dump();
			struct Case
			{
				const char* What;
				std::string Isin, Plaza, Kind, Key, Id, Precio;
				int Status;
			};
			// A key that does not match the id gives 403, an unknown user or value 404, and a
			// malformed field 400. Kind 7 may name only the session's own user, while kind 8 may
			// name another; a code of 70000 characters is treated like any unknown value.
			const std::vector<Case> creates = {
			    {"no key", "ES0113900J37", "55", "4", "", Id, "0", 403},
			    {"another user's key", "ES0113900J37", "55", "4", OtherKey, Id, "0", 403},
			    {"a key for another id", "ES0113900J37", "55", "4", Key, OtherId, "0", 403},
			    {"private messages of another user", OtherId, "otra", "7", Key, Id, "0", 403},
			    {"unknown user", "999999", "nadie", "8", Key, Id, "0", 404},
			    {"user id that is no number", "otra", "otra", "8", Key, Id, "0", 400},
			    {"unknown value", "XX0000000000", "55", "5", Key, Id, "0", 404},
			    {"known value, wrong market", "ES0113900J37", "22", "10", Key, Id, "0", 404},
			    {"a price alarm kind", "ES0113900J37", "55", "1", Key, Id, "0", 400},
			    {"kind that is no number", "ES0113900J37", "55", "4x", Key, Id, "0", 400},
			    {"a price", "ES0113900J37", "55", "4", Key, Id, "12,5", 400},
			    {"empty ISIN", "", "55", "4", Key, Id, "0", 400},
			    {"oversized ISIN", std::string(70000, 'E'), "55", "4", Key, Id, "0", 404},
			};
			for (const Case& c : creates)
			{
				const Reply r = Create(c.Isin, c.Plaza, c.Kind, c.Key, c.Id, c.Precio);
				EXPECT_EQ(r.Status, c.Status) << c.What;
				EXPECT_EQ(r.Body, "0") << c.What;
				// The reason for a refusal is held in Error, while the body stays the plain "0".
				EXPECT_FALSE(r.Error.empty()) << c.What;
			}
			// The helper fixes Sonido at 1, so this request is written out in full to send 2,
			// which is not an accepted flag.
			const Reply badFlag =
			    S->Handle(Post("/CotizacionComprar?Estado=AlarNue&ConEmail=0&Sonido=2&Prio=0&ISIN=ES0113900J37&Plaza=55&Precio=0"
			                   "&Tipo=4&Uk=" +
			                   Key + "&ik=" + Id));
			EXPECT_EQ(badFlag.Status, 400);

			const std::string foreign = std::to_string(others[0].Id);
			struct Removal
			{
				const char* What;
				std::string Alarm, Key, Id, Tipo;
				int Status;
			};
			// Another user's notice gets the same 404 as an id that does not exist, so the reply
			// does not tell whether it is there. The last case uses the owner's valid session,
			// leaving the word "Web" as the only reason to refuse.
			const std::vector<Removal> deletes = {
			    {"another user's notice", foreign, Key, Id, "Unreal", 404},
			    {"another user's notice with a key for their id", foreign, Key, OtherId, "Unreal", 403},
			    {"a missing id", "987654", Key, Id, "Unreal", 404},
			    {"an id that is no number", "1 OR 1=1", Key, Id, "Unreal", 400},
			    {"a negative id", "-1", Key, Id, "Unreal", 400},
			    {"no session", foreign, "", Id, "Unreal", 403},
			    {"wrong kind", foreign, OtherKey, OtherId, "Web", 400},
			};
			for (const Removal& d : deletes)
			{
				const Reply r = Delete(d.Alarm, d.Key, d.Id, d.Tipo);
				EXPECT_EQ(r.Status, d.Status) << d.What;
				EXPECT_EQ(r.Body, "0") << d.What;
			}
			EXPECT_EQ(S->Db().Dump(), before);
			EXPECT_EQ(Notices(OtherId, 7).size(), 1u) << "the other user's notice is still there";
		}

	} // namespace
} // namespace DataServerTest
