/*
 * Reads a user's holdings through /CarterasUnreal and compares each field with the records in the
 * store. The reply has four counted lists, namely portfolios, open positions, closed results and
 * quotes, so a wrong count or a skipped field shifts everything after it. The fixture logs in the
 * demo user and a new user without holdings, which gives the tests a full reply, an empty one and
 * mismatched sessions to send.
 */
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		class DataServerPortfolios : public ::testing::Test
		{
		protected:
			DataServerPortfolios() : S(MakeService())
			{
				FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body);
				Id = c.Next();
				Key = c.Next();
				EXPECT_TRUE(S->Users().CreateAccount("Otra", "otra@example.org", "otra-pass").has_value());
				FieldCursor o(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=Otra&Contra=otra-pass&Version=112")).Body);
				OtherId = o.Next();
				OtherKey = o.Next();
			}

			// Takes key and id separately, so a test can pair one user's key with another user's
			// id.
			Reply Portfolios(const std::string& key, const std::string& id)
			{
				return S->Handle(Get("/CarterasUnreal?Tipo=0&Uk=" + key + "&ik=" + id));
			}

			std::unique_ptr<Service> S;
			std::string Id, Key, OtherId, OtherKey;
		};

		TEST_F(DataServerPortfolios, TheDemoReplyHoldsPortfoliosPositionsResultsAndTheirQuotes)
		{
			const Reply r = Portfolios(Key, Id);
			ASSERT_EQ(r.Status, 200) << r.Error;
			const int64_t user = std::stoll(Id);
			const Universe& u = S->Values();
			FieldCursor c(r.Body);

			const std::vector<PortfolioRecord> portfolios = S->Data().Portfolios(user);
			// The counts are asserted rather than expected because the loops below consume the
			// reply record by record and, with a wrong count, would read the wrong fields.
			ASSERT_EQ(portfolios.size(), 2u);
			ASSERT_EQ(c.Int(), 2);
			for (const PortfolioRecord& p : portfolios)
			{
				EXPECT_EQ(c.Next(), p.Name);
				EXPECT_EQ(c.Int(), p.Id);
			}

			// Open positions: id, portfolio, a flag, value, market, shares, price, commissions, bought, dividends.
			const std::vector<PositionRecord> open = S->Data().OpenPositions(user);
			ASSERT_EQ(open.size(), 4u);
			ASSERT_EQ(c.Int(), 4);
			for (const PositionRecord& p : open)
			{
				const std::vector<std::string> f = c.Take(10);
				EXPECT_EQ(std::stoll(f[0]), p.Id);
				EXPECT_EQ(std::stoll(f[1]), p.PortfolioId);
				EXPECT_EQ(f[2], "0");
				EXPECT_EQ(f[3], p.Isin);
				EXPECT_EQ(f[4], p.Plaza);
				EXPECT_EQ(f[5], FormatShares(p.Shares));
				// Prices use the number of decimals of the value itself, while commissions and
				// dividends have two.
				EXPECT_EQ(f[6], FormatDecimal(p.Price, u.DecimalsOf(p.Isin, p.Plaza)));
				EXPECT_EQ(f[7], FormatDecimal(p.Commissions, 2));
				// The date is parsed back and compared as a time, so it must survive the trip
				// through text without loss.
				EXPECT_EQ(ParseDmyHms(f[8]), p.BoughtAt);
				EXPECT_EQ(f[9], FormatDecimal(p.Dividends, 2));
			}
			// Santander is held in both portfolios, and one holding is a fraction of a share.
			EXPECT_EQ(open[0].Isin, open[2].Isin);
			EXPECT_NE(open[0].PortfolioId, open[2].PortfolioId);
			EXPECT_EQ(FormatShares(open[3].Shares), "12,5000");

			// Closed results: id, portfolio, value, market, whole shares, bought at, sold at,
			// commissions, bought, sold, dividends.
			const std::vector<PositionRecord> closed = S->Data().ClosedResults(user);
			ASSERT_EQ(closed.size(), 3u);
			ASSERT_EQ(c.Int(), 3);
			bool dividends = false;
			for (const PositionRecord& p : closed)
			{
				const std::vector<std::string> f = c.Take(11);
				EXPECT_EQ(std::stoll(f[0]), p.Id);
				EXPECT_EQ(std::stoll(f[1]), p.PortfolioId);
				EXPECT_EQ(f[2], p.Isin);
				EXPECT_EQ(f[3], p.Plaza);
				// Closed results show whole shares only: the cast drops any fraction, where an
				// open position would show "12,5000".
				EXPECT_EQ(f[4], FormatInt(static_cast<int64_t>(p.Shares)));
				EXPECT_EQ(f[5], FormatDecimal(p.Price, u.DecimalsOf(p.Isin, p.Plaza)));
				EXPECT_EQ(f[6], FormatDecimal(p.SoldPrice, u.DecimalsOf(p.Isin, p.Plaza)));
				EXPECT_GT(p.SoldPrice, 0);
				EXPECT_EQ(f[7], FormatDecimal(p.Commissions, 2));
				EXPECT_EQ(ParseDmyHms(f[8]), p.BoughtAt);
				EXPECT_EQ(ParseDmyHms(f[9]), p.SoldAt);
				EXPECT_LT(p.BoughtAt, p.SoldAt);
				EXPECT_EQ(f[10], FormatDecimal(p.Dividends, 2));
				// Remembers whether at least one result paid dividends, so that the last field is
				// not tested on zeros alone.
				dividends = dividends || p.Dividends > 0;
			}
			EXPECT_TRUE(dividends);

			// One quote per value, in order of first mention: Sabadell, open and sold, comes once.
			const std::vector<const ValueInfo*> members = u.List("ES0SI0000005");
			// The four open positions cover three values, since one is held twice; the three sold
			// ones add two more, which makes five quotes for seven records.
			const std::vector<const ValueInfo*> quoted = {members[0], members[1], members[2], members[3], members[4]};
			ASSERT_EQ(c.Int(), 5);
			for (const ValueInfo* v : quoted)
				ExpectQuoteRecord(c, S->Prices().QuoteAt(*v, S->Time().Now()));
			// Anything left over here would mean a list longer than its count.
			EXPECT_TRUE(c.AtEnd());
		}

		TEST_F(DataServerPortfolios, EachUserSeesOnlyTheirOwnAndBadSessionsChangeNothing)
		{
			// Taken after the fixture's logins and before the first request, so that the accepted
			// reads are covered as well as the refused ones.
			const std::string before = S->Db().Dump();
			const Reply own = Portfolios(OtherKey, OtherId);
			EXPECT_EQ(own.Status, 200);
			// A user without holdings still gets all four lists, each as a count of zero.
			EXPECT_EQ(own.Body, "0[0[0[0[");

			struct Case
			{
				const char* What;
				std::string Key, Id;
				int Status;
			};
			// An id that is missing or not a number is malformed and gives 400, even with a valid
			// key; a well-formed id whose key does not fit gives 403.
			const Case cases[] = {
			    {"another user's id with one's own key", OtherKey, Id, 403},
			    {"a dead key", std::string(64, 'a'), Id, 403},
			    {"no key", "", Id, 403},
			    {"an id that is no number", Key, Id + "x", 400},
			    {"no id", Key, "", 400},
			};
			for (const Case& c : cases)
				ExpectRefused(Portfolios(c.Key, c.Id), c.Status, c.What);
			ExpectRefused(S->Handle(Get("/CarterasUnreal?Tipo=0&Uk=" + Key)), 400, "the id left out");
			// The session is valid here, so the 404 comes from the unknown Tipo alone.
			EXPECT_EQ(S->Handle(Get("/CarterasUnreal?Tipo=7&Uk=" + Key + "&ik=" + Id)).Status, 404);
			EXPECT_EQ(S->Db().Dump(), before);
		}

	} // namespace
} // namespace DataServerTest
