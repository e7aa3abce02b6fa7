/*
 * Adds and removes favourites through the quote request and checks the reply against the stored
 * list. Two logged-in users are needed, because each change must reach only the list of the user
 * whose id and key come with the request. Refusals answer "0" with a status that tells the cause,
 * and a database dump taken before and after proves that they store nothing.
 */
#include "TestSupport.h"

#include <algorithm>

namespace DataServerTest
{
	namespace
	{

		class DataServerFavourites : public ::testing::Test
		{
		protected:
			DataServerFavourites() : S(MakeService())
			{
				// The first two fields of a login reply are the user's id and key, read in that
				// order here and for the second user.
				FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body);
				Id = c.Next();
				Key = c.Next();
				// The second account is made here, before its login.
				const std::optional<int64_t> other = S->Users().CreateAccount("otra", "otra@example.org", "otra-pass");
				EXPECT_TRUE(other.has_value());
				FieldCursor o(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=otra&Contra=otra-pass&Version=112")).Body);
				OtherId = o.Next();
				OtherKey = o.Next();
			}

			std::string Add(const std::string& isin, const std::string& plaza, const std::string& key, const std::string& id)
			{
				// The whole reply is kept in the fixture while only the body is returned, so a
				// test can compare the body and then look at the status or error of the same call.
				// The next call overwrites it.
				LastReply = S->Handle(
				    Get("/CotizacionComprar?Tipo=Unreal&Estado=FavoritoAdd&ISIN=" + isin + "&Plaza=" + plaza + "&Uk=" + key + "&ik=" + id));
				return LastReply.Body;
			}

			std::unique_ptr<Service> S;
			Reply LastReply;
			std::string Id, Key, OtherId, OtherKey;
		};

		TEST_F(DataServerFavourites, AddsForTheSessionUserAndAnswersTheQuoteRecord)
		{
			const std::vector<FavouriteRecord> before = S->Data().Favourites(std::stoll(Id));
			// A Madrid value the demo user does not hold yet.
			const ValueInfo* v = nullptr;
			// Picks the first value of market 55 that is not among the favourites yet; a value
			// already held could not show the list growing by one.
			for (const ValueInfo& c : S->Values().Values())
			{
				if (!v && c.Plaza == "55" &&
				    std::none_of(before.begin(), before.end(), [&c](const FavouriteRecord& f) { return f.Isin == c.Isin; }))
					v = &c;
			}
			ASSERT_NE(v, nullptr);
			std::string lower = v->Isin;
			// The cast to unsigned char is required because std::tolower has undefined behaviour
			// for negative values, which a plain char may hold.
			for (char& ch : lower)
				ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
			// The value named in another case is stored in its own spelling.
			const std::vector<std::string> f = Fields(Add(lower, "55", Key, Id));
			ASSERT_EQ(LastReply.Status, 200) << LastReply.Error;
			// A refusal is the bare "0", so a long list of fields also tells a quote record from a
			// failure.
			ASSERT_GE(f.size(), 20u);
			EXPECT_EQ(f[0], v->Isin);
			EXPECT_EQ(f[1], v->LongName);
			EXPECT_EQ(f[3], "55");
			const std::vector<FavouriteRecord> after = S->Data().Favourites(std::stoll(Id));
			ASSERT_EQ(after.size(), before.size() + 1);
			// A new favourite goes to the end of the list.
			EXPECT_EQ(after.back().Isin, v->Isin);
			EXPECT_TRUE(S->Data().Favourites(std::stoll(OtherId)).empty()) << "only the session's user gains it";
		}

		TEST_F(DataServerFavourites, BadInputGetsZeroAndStoresNothing)
		{
			const std::string before = S->Db().Dump();
			struct Case
			{
				const char* What;
				std::string Isin, Plaza, Key, Id;
				int Status;
			};
			// Key and id have to belong together, so a mismatch is tried from both sides. An empty
			// ISIN is a malformed request (400), while one of 70000 characters is simply a value
			// that does not exist (404).
			const std::vector<Case> cases = {
			    {"no key", "ES0113900J37", "55", "", Id, 403},
			    {"another user's key", "ES0113900J37", "55", OtherKey, Id, 403},
			    {"a key for another id", "ES0113900J37", "55", Key, OtherId, 403},
			    {"unknown ISIN", "XX0000000000", "55", Key, Id, 404},
			    {"known ISIN, wrong market", "ES0113900J37", "22", Key, Id, 404},
			    {"empty ISIN", "", "55", Key, Id, 400},
			    {"oversized ISIN", std::string(70000, 'E'), "55", Key, Id, 404},
			    {"oversized market", "ES0113900J37", std::string(70000, '5'), Key, Id, 404},
			    {"oversized key", "ES0113900J37", "55", std::string(70000, 'k'), Id, 403},
			};
			for (const Case& c : cases)
			{
				EXPECT_EQ(Add(c.Isin, c.Plaza, c.Key, c.Id), "0") << c.What;
				EXPECT_EQ(LastReply.Status, c.Status) << c.What;
			}
			// Here the key and id are missing altogether, unlike the case above that sends an
			// empty key.
			const Reply noSession = S->Handle(Get("/CotizacionComprar?Tipo=Unreal&Estado=FavoritoAdd&ISIN=ES0113900J37&Plaza=55"));
			EXPECT_EQ(noSession.Body, "0");
			const Reply wrongKind =
			    S->Handle(Get("/CotizacionComprar?Tipo=Web&Estado=FavoritoAdd&ISIN=ES0113900J37&Plaza=55&Uk=" + Key + "&ik=" + Id));
			EXPECT_EQ(wrongKind.Body, "0");
			EXPECT_EQ(S->Db().Dump(), before);
		}

		TEST_F(DataServerFavourites, RemovesOnlyTheSessionUsersFavouriteByItsValueId)
		{
			// Any body longer than the one character of a refusal counts as success. Both users
			// take the same value, so a removal that ignored the user would show up in the other
			// list.
			ASSERT_EQ(Add("ES0113900J37", "55", Key, Id).size() > 1, true) << LastReply.Error;
			ASSERT_EQ(Add("ES0113900J37", "55", OtherKey, OtherId).size() > 1, true) << LastReply.Error;
			const ValueInfo* v = S->Values().Find("ES0113900J37", "55");
			ASSERT_NE(v, nullptr);
			// Removal names the value by its numeric id, whereas adding uses ISIN and market.
			const std::string id = std::to_string(v->Id);
			const auto Remove = [this](const std::string& idVal, const std::string& key, const std::string& user)
			{ return S->Handle(Get("/CotizacionComprar?Tipo=Unreal&Estado=FavoritoBorro&IdVal=" + idVal + "&Uk=" + key + "&ik=" + user)); };
			// Compares ISIN and market together, since one ISIN may be listed on several markets.
			const auto Holds = [this, v](const std::string& user)
			{
				const std::vector<FavouriteRecord> f = S->Data().Favourites(std::stoll(user));
				return std::any_of(f.begin(), f.end(), [v](const FavouriteRecord& r) { return r.Isin == v->Isin && r.Plaza == v->Plaza; });
			};

			const std::string before = S->Db().Dump();
			struct Case
			{
				const char* What;
				std::string IdVal, Key, User;
				int Status;
			};
			// The id must be a number from start to end, so a trailing "x" is refused. Twenty
			// nines exceed the largest 64-bit integer, 9223372036854775807, and get 400 like other
			// unreadable ids, not the 404 of an unknown value.
			const std::vector<Case> refused = {
			    {"another user's key", id, OtherKey, Id, 403},
			    {"no key", id, "", Id, 403},
			    {"an id that is no number", id + "x", Key, Id, 400},
			    {"an id too big for one", "99999999999999999999", Key, Id, 400},
			    {"an unknown value", "987654", Key, Id, 404},
			    {"a value that is no favourite", std::to_string(v->Id + 1), Key, Id, 404},
			};
			for (const Case& c : refused)
			{
				ExpectRefused(Remove(c.IdVal, c.Key, c.User), c.Status, c.What);
			}
			// Checked before the successful removal, which does change the database.
			EXPECT_EQ(S->Db().Dump(), before);

			const Reply done = Remove(id, Key, Id);
			EXPECT_EQ(done.Status, 200) << done.Error;
			EXPECT_FALSE(Holds(Id));
			EXPECT_TRUE(Holds(OtherId)) << "the other user keeps theirs";
			// Removing is not silently repeatable: once the favourite is gone, the same request is
			// answered with 404.
			EXPECT_EQ(Remove(id, Key, Id).Status, 404) << "a second removal finds nothing";
		}

	} // namespace
} // namespace DataServerTest
