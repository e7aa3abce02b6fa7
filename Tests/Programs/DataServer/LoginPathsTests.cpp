/*
 * Sends login requests to a freshly made service and checks the '['-separated replies. A full
 * reply is read through a FieldCursor from front to back, so the checks must run in the order in
 * which the fields are written, and a field of no interest still has to be consumed. The expected
 * ids, quotes and records are asked from the same service rather than written down as constants.
 * Other tests cover the short refusal replies, percent-encoded credentials, a later login with a
 * stored key, and the avatar change that is sent to the same route.
 */
#include "TestSupport.h"

#include <tuple>

namespace DataServerTest
{
	namespace
	{

		// Name and password go into the target exactly as given, so text holding '&', '=' or
		// spaces must be percent-encoded by the caller. The default version suits the tests that
		// are not about versions; the refusal test passes 99 to fall below its minimum.
		std::string LoginTarget(const std::string& name, const std::string& password, int version = 112)
		{
			return "/Login?Estado=LogUnreal&Nombre=" + name + "&Contra=" + password + "&Version=" + std::to_string(version);
		}

		TEST(DataServerLogin, DemoLoginReplyCarriesEverySection)
		{
			auto s = MakeService();
			const Reply r = s->Handle(Post(LoginTarget("demo", "demo-pass")));
			ASSERT_EQ(r.Status, 200);
			ASSERT_FALSE(r.Body.empty());
			// Each field is closed by a '[', the last one included, as in the one-field reply
			// "1[".
			ASSERT_EQ(r.Body.back(), '[');
			// The quotes in the reply are recomputed below for this instant, so they match only
			// while the service clock gives the same time as when the reply was built.
			const LocalSeconds now = s->Time().Now();
			const Universe& u = s->Values();
			FieldCursor c(r.Body);

			// 1-10: session and user record.
			EXPECT_EQ(c.Int(), s->DemoUserId());
			const std::string key = c.Next();
			// The key is proved by asking the user store whether it opens a session for this id,
			// so no fixed key text is needed.
			EXPECT_TRUE(s->Users().CheckSession(key, std::to_string(s->DemoUserId())));
			EXPECT_EQ(c.Next(), ""); // no photo
			const std::string json = c.Next();
			EXPECT_EQ(json.front(), '{');
			EXPECT_NE(json.find("\"nombreUser\":\"demo\""), std::string::npos);
			EXPECT_NE(json.find("\"idUser\":" + std::to_string(s->DemoUserId())), std::string::npos);
			// Fields 5 and 6 are stepped over unchecked; without this the dates below would be
			// read from the wrong place.
			c.Take(2);
			for (int i = 0; i < 3; ++i)
				EXPECT_TRUE(ParseDmyHms(c.Next())) << "date-time field " << 7 + i;
			const int64_t token = c.Int();
			EXPECT_TRUE(s->Users().UpdateTokenValid(s->DemoUserId(), token));

			// 11: favourites with their quotes.
			ASSERT_EQ(c.Int(), 5);
			// Each favourite is an id, one field that is not checked, and a full quote record. The
			// pairs decay to const char*, so codes of different lengths still give the single
			// element type that the list needs.
			for (const auto& [isin, plaza] : {std::pair{"ES0SI0000005", "55"}, std::pair{"ES0113900J37", "55"},
			         std::pair{"DE0008469008", "22"}, std::pair{"US2605661048", "145"}, std::pair{"394751213801333", "3801"}})
			{
				const ValueInfo* v = u.Find(isin, plaza);
				EXPECT_EQ(c.Int(), v->Id);
				c.Next();
				ExpectQuoteRecord(c, s->Prices().QuoteAt(*v, now));
			}
			// 12: blocked users; 13: portfolios.
			EXPECT_EQ(c.Int(), 0);
			ASSERT_EQ(c.Int(), 2);
			EXPECT_EQ(c.Next(), "Cartera Demo");
			// Both portfolio ids are kept because the positions further down refer to them.
			const int64_t first = c.Int();
			EXPECT_EQ(c.Next(), "Cartera Largo Plazo");
			const int64_t second = c.Int();
			// 14: the open positions, ten fields each; the sold ones are not among them.
			const std::string third = u.List("ES0SI0000005").at(2)->Isin;
			// The share counts are compared as text: "1.000" is one thousand with a grouping dot,
			// while "12,5000" is twelve and a half, written with a decimal comma and four
			// decimals.
			const std::vector<std::tuple<std::string, int64_t, std::string>> open = {{"ES0113900J37", first, "500"},
			    {"ES0113860A34", first, "1.000"}, {"ES0113900J37", second, "200"}, {third, second, "12,5000"}};
			ASSERT_EQ(c.Int(), static_cast<int64_t>(open.size()));
			for (const auto& [isin, portfolio, shares] : open)
			{
				// In this reply the portfolio id is the third field of a position, whereas
				// /CarterasUnreal puts it second.
				const std::vector<std::string> p = c.Take(10);
				EXPECT_EQ(std::stoll(p[2]), portfolio);
				EXPECT_EQ(p[3], isin);
				EXPECT_EQ(p[4], "55");
				EXPECT_EQ(p[5], shares);
				EXPECT_TRUE(ParseDmyHms(p[8]));
			}
			// 15: alarms, nine fields each.
			// The seeded kinds, in order: IBEX above, SANTANDER below, SABADELL's volume, the IBEX's
			// forum, SABADELL's trades, a user's forum messages.
			ASSERT_EQ(c.Int(), 6);
			const std::pair<const char*, const char*> seeded[] = {{"ES0SI0000005", "0"}, {"ES0113900J37", "1"}, {"ES0113860A34", "2"},
			    {"ES0SI0000005", "4"}, {"ES0113860A34", "5"}, {nullptr, "8"}};
			for (const auto& [isin, kind] : seeded)
			{
				const std::vector<std::string> a = c.Take(9);
				// A null code skips the comparison: kind 8 is about a user, so its third field is
				// not the code of a value.
				if (isin)
				{
					EXPECT_EQ(a[2], isin);
				}
				EXPECT_EQ(a[5], kind);
			}
			// 16: one quote per value of the positions and alarms.
			ASSERT_EQ(c.Int(), 4);
			// Values come in order of first mention, positions before alarms, and repeats are
			// dropped. The four positions give three values and the alarms add only ES0SI0000005,
			// hence four quotes.
			for (const std::string& isin : {std::string("ES0113900J37"), std::string("ES0113860A34"), third, std::string("ES0SI0000005")})
			{
				ExpectQuoteRecord(c, s->Prices().QuoteAt(*u.Find(isin, "55"), now));
			}
			// 17-21.
			EXPECT_EQ(c.Int(), 0);
			EXPECT_EQ(c.Int(), 0);
			EXPECT_EQ(c.Int(), 0);
			EXPECT_EQ(c.Next(), "demo@localhost");
			EXPECT_EQ(c.Next(), "demo");
			// Proves that the reply holds no field beyond the ones read above.
			EXPECT_TRUE(c.AtEnd());
		}

		TEST(DataServerLogin, RefusalsAreTheTwoShortReplies)
		{
			Options o = TestOptions();
			// With the minimum at 100, version 99 is answered "2[" although its credentials are
			// right, while 112 goes on to the credential check.
			o.MinVersion = 100;
			auto s = MakeService(Wednesday11(), o);
			// A wrong password, an unknown name and a missing field all get the same "1[". The
			// last case has both a bad key and version 50 and still gets "2[", so the version
			// decides first.
			struct Case
			{
				std::string Target;
				std::string Body;
			} cases[] = {
			    {LoginTarget("demo", "wrong"), "1["},
			    {LoginTarget("nobody", "demo-pass"), "1["},
			    {LoginTarget("demo", "demo-pass", 99), "2["},
			    {"/Login?Estado=LogUnreal&Nombre=demo&Version=112", "1["},
			    {"/Login?Estado=LogUnreal&Contra=demo-pass&Version=112", "1["},
			    {"/Login?Estado=LogUnrealGoo&ik=1&uk=0123&Version=112", "1["},
			    {"/Login?Estado=LogUnrealGoo&Version=112", "1["},
			    {"/Login?Estado=LogUnrealGoo&ik=1&uk=x&Version=50", "2["},
			};
			for (const Case& c : cases)
			{
				const Reply r = s->Handle(Post(c.Target));
				// These refusals travel with status 200; the client can tell them from a success
				// only by the body.
				EXPECT_EQ(r.Status, 200) << c.Target;
				EXPECT_EQ(r.Body, c.Body) << c.Target;
			}
			EXPECT_EQ(s->Handle(Post(LoginTarget("demo", "demo-pass") + "x")).Status, 400); // Version=112x
		}

		TEST(DataServerLogin, EncodedCredentialsAndTheStoredExternalSignIn)
		{
			auto s = MakeService();
			// The account is stored with the raw characters. In the request "é" travels as the
			// UTF-8 bytes %C3%A9, "&" as %26 and "=" as %3D; unencoded, the last two would split
			// the password into further parameters.
			ASSERT_TRUE(s->Users().CreateAccount("José & Ana", "", "p@ss word&=1"));
			const Reply r = s->Handle(Post("/Login?Estado=LogUnreal&Nombre=Jos%C3%A9%20%26%20Ana&Contra=p%40ss%20word%26%3D1&Version=112"));
			ASSERT_EQ(r.Status, 200);
			FieldCursor c(r.Body);
			// The id stays text because it is put straight back into the next request.
			const std::string id = c.Next();
			const std::string key = c.Next();
			ASSERT_EQ(key.size(), 64u);

			// The terminal keeps "&ik=" id "&uk=" key and logs in with it next time: same session.
			const Reply again = s->Handle(Post("/Login?Estado=LogUnrealGoo&ik=" + id + "&uk=" + key + "&Version=112"));
			FieldCursor c2(again.Body);
			EXPECT_EQ(c2.Next(), id);
			EXPECT_EQ(c2.Next(), key);
			// Someone else's id with this key is refused.
			EXPECT_EQ(s->Handle(Post("/Login?Estado=LogUnrealGoo&ik=" + std::to_string(s->DemoUserId()) + "&uk=" + key)).Body, "1[");
		}

		TEST(DataServerLogin, AvatarChangeNeedsTheSessionAndTakesOnlyAvatarParts)
		{
			auto s = MakeService();
			FieldCursor c(s->Handle(Post(LoginTarget("demo", "demo-pass"))).Body);
			const std::string id = c.Next();
			const std::string key = c.Next();
			// The terminal's whole user record, its net id a nested object.
			const std::string json = "%7B%22avatar%22%3A3%2C%22avatarPelo%22%3A7%2C%22idUser%22%3A99%2C%22nombreUser%22%3A%22x%22%2C"
			                         "%22myReplicatedId%22%3A%7B%22type%22%3A%22NULL%22%2C%22id%22%3A%22ab%22%7D%7D";
			const std::string path = "/Login?Estado=Perso&Avatar=" + json;

			// Here "1[" means success, although the same text refuses a login.
			EXPECT_EQ(s->Handle(Get(path + "&Uk=" + key + "&ik=" + id)).Body, "1[");
			const UserRecord u = *s->Data().FindUserById(s->DemoUserId());
			// "avatar" lands in slot 0 and "avatarPelo" in slot 6, while the posted id 99 and name
			// "x" are ignored.
			EXPECT_EQ(u.Avatar[0], 3);
			EXPECT_EQ(u.Avatar[6], 7);
			EXPECT_EQ(u.Name, "demo");
			EXPECT_EQ(u.Id, s->DemoUserId());

			// Taken after the accepted change, so that any difference at the end can only come
			// from the refused requests.
			const std::string before = s->Db().Dump();
			EXPECT_EQ(s->Handle(Get(path + "&Uk=" + std::string(64, 'a') + "&ik=" + id)).Status, 403);
			EXPECT_EQ(s->Handle(Get(path)).Status, 403);
			// From here the session is valid and only the avatar is wrong, first as broken JSON
			// and then as a negative part, so the answer is 400 instead of 403.
			EXPECT_EQ(s->Handle(Get("/Login?Estado=Perso&Avatar=%7Bnot%20json&Uk=" + key + "&ik=" + id)).Status, 400);
			EXPECT_EQ(s->Handle(Get("/Login?Estado=Perso&Avatar=%7B%22avatar%22%3A-1%7D&Uk=" + key + "&ik=" + id)).Status, 400);
			EXPECT_EQ(s->Db().Dump(), before);
		}

	} // namespace
} // namespace DataServerTest
