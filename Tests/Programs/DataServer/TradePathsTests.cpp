/*
 * Covers the requests posted to /CotizacionComprar, where Estado selects the action, and what they
 * do to portfolios, open positions and closed results. The fixture logs in the demo user and a
 * second user with a portfolio and a position of their own, and the tests read the tables back
 * through S->Data(). The first test is one chain in which later steps use rows left by earlier
 * ones, so its steps cannot be reordered. The second sends only requests that must be refused and
 * compares the whole database before and after.
 */
#include "TestSupport.h"

#include "DataServer/CivilTime.h"

#include <cmath>

namespace DataServerTest
{
	namespace
	{

		// GoogleTest constructs the fixture anew for each test, so the changes of one test are not
		// seen by the other.
		class DataServerTrades : public ::testing::Test
		{
		protected:
			// The order matters: the second account must exist before it can log in, its portfolio
			// before the position placed in it, and the three lists are read last as the state
			// before any trade.
			DataServerTrades() : S(MakeService())
			{
				// The first two fields of a login reply are the user id and the session key, which
				// trade requests send back as ik and Uk.
				FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body);
				Id = c.Next();
				Key = c.Next();
				User = std::stoll(Id);
				// An ASSERT macro returns from the function it is in, which a constructor does not
				// allow, so this has to be an EXPECT.
				EXPECT_TRUE(S->Users().CreateAccount("Otra", "otra@example.org", "otra-pass").has_value());
				FieldCursor o(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=Otra&Contra=otra-pass&Version=112")).Body);
				OtherId = o.Next();
				OtherKey = o.Next();
				Other = std::stoll(OtherId);
				OtherPortfolio = S->Data().CreatePortfolio(Other, "Ajena", Wednesday11());
				// Gives the second user a position that the demo user's requests can try to reach.
				S->Data().AddPosition(Other, {0, OtherPortfolio, "ES0113900J37", "55", 10, 5, 0, Wednesday11(), 0, false, 0, 0});
				Portfolios = S->Data().Portfolios(User);
				Open = S->Data().OpenPositions(User);
				Closed = S->Data().ClosedResults(User);
			}

			// Joins params to the URL as they are, so they must start with "&" and be
			// percent-encoded already. Key and id are parameters so that a test can pair an id
			// with the wrong key; the shorter overload uses the demo user's own session.
			Reply Trade(const std::string& estado, const std::string& params, const std::string& key, const std::string& id)
			{
				return S->Handle(Post("/CotizacionComprar?Tipo=Unreal&Estado=" + estado + params + "&Uk=" + key + "&ik=" + id));
			}
			Reply Trade(const std::string& estado, const std::string& params) { return Trade(estado, params, Key, Id); }

			static std::string Num(int64_t v) { return std::to_string(v); }

			std::unique_ptr<Service> S;
			std::string Id, Key, OtherId, OtherKey;
			int64_t User = 0, Other = 0, OtherPortfolio = 0;
			std::vector<PortfolioRecord> Portfolios;
			// Both lists share one record type; SoldPrice and SoldAt are what a closed result adds
			// to a position.
			std::vector<PositionRecord> Open, Closed;
		};

		TEST_F(DataServerTrades, EachStateChangesTheUsersOwnTables)
		{
			// These checks guard the indexing below: two portfolios to move between, one position
			// to sell, and at least one closed result to begin with.
			ASSERT_GE(Portfolios.size(), 2u);
			ASSERT_FALSE(Open.empty());
			ASSERT_FALSE(Closed.empty());
			const int64_t first = Portfolios[0].Id, second = Portfolios[1].Id;
			// Fecha is day/month/year, so 5/3/2024 is 5 March and not 3 May. It carries no time
			// and is stored as midnight.
			const LocalSeconds march5 = ToSeconds({2024, 3, 5, 0, 0, 0});
			const PositionRecord held = Open[0];
			ASSERT_GE(held.Shares, 2);
			// Rounding down keeps the request to whole shares: of 7 held, 3 are sold and 4 stay.
			// The check for at least 2 shares makes this 1 or more.
			const double half = std::floor(held.Shares / 2);

			// A buy is a new open position of the value as the universe spells it.
			ASSERT_EQ(
			    Trade("Com", "&ISIN=es0113900j37&Plaza=55&Precio=10.5000&Titulos=100&Comisiones=12&Fecha=5/3/2024&IdCartera=" + Num(second))
			        .Body,
			    "0");
			const std::vector<PositionRecord> bought = S->Data().OpenPositions(User);
			ASSERT_EQ(bought.size(), Open.size() + 1);
			// Relies on the new position being listed last. The reference points into bought, a
			// copy that is not changed again, so b.Id stays usable after the position has been
			// moved and deleted.
			const PositionRecord& b = bought.back();
			EXPECT_EQ(b.Isin, "ES0113900J37");
			EXPECT_EQ(b.PortfolioId, second);
			EXPECT_DOUBLE_EQ(b.Price, 10.5);
			EXPECT_DOUBLE_EQ(b.Shares, 100);
			EXPECT_DOUBLE_EQ(b.Commissions, 12);
			// The buy request has no Dividendos field, and the position starts at zero.
			EXPECT_DOUBLE_EQ(b.Dividends, 0);
			EXPECT_EQ(b.BoughtAt, march5);

			// Half of a position sold: the rest stays open, the sold half is a closed result.
			const Reply sold = Trade("VenUnReal", "&IdVal=" + Num(held.Id) + "&Precio=9.2500&Titulos=" + Num(int64_t(half)) +
			                                          "&Comisiones=4&Dividendos=1&Fecha=15/12/2026&IdCartera=" + Num(held.PortfolioId));
			ASSERT_EQ(sold.Status, 200) << sold.Error;
			// The last argument chooses where to look: false for open positions, true for closed
			// results.
			const std::optional<PositionRecord> rest = S->Data().FindPosition(User, held.Id, false);
			ASSERT_TRUE(rest.has_value());
			EXPECT_DOUBLE_EQ(rest->Shares, held.Shares - half);
			EXPECT_DOUBLE_EQ(rest->Price, held.Price);
			// The commissions of the sale are taken off those of the position and go to the
			// result, never below zero: 12 held less 4 leaves 8, while 3 held less 4 leaves 0.
			EXPECT_DOUBLE_EQ(rest->Commissions, std::max(0.0, held.Commissions - 4));
			EXPECT_EQ(rest->BoughtAt, held.BoughtAt);
			std::vector<PositionRecord> results = S->Data().ClosedResults(User);
			ASSERT_EQ(results.size(), Closed.size() + 1);
			// As with the buy, the newest result is expected last. It keeps the price and day of
			// the buy and adds those of the sale.
			const PositionRecord& r = results.back();
			EXPECT_EQ(r.Isin, held.Isin);
			EXPECT_DOUBLE_EQ(r.Shares, half);
			EXPECT_DOUBLE_EQ(r.Price, held.Price);
			EXPECT_DOUBLE_EQ(r.SoldPrice, 9.25);
			EXPECT_DOUBLE_EQ(r.Commissions, 4);
			EXPECT_DOUBLE_EQ(r.Dividends, 1);
			EXPECT_EQ(r.BoughtAt, held.BoughtAt);
			EXPECT_EQ(r.SoldAt, ToSeconds({2026, 12, 15, 0, 0, 0}));

			// Selling the rest closes the position.
			ASSERT_EQ(Trade("VenUnReal", "&IdVal=" + Num(held.Id) + "&Precio=9&Titulos=" + Num(int64_t(rest->Shares)) +
			                                 "&Comisiones=0&Dividendos=0&Fecha=16/12/2026&IdCartera=" + Num(held.PortfolioId))
			              .Status,
			    200);
			EXPECT_FALSE(S->Data().FindPosition(User, held.Id, false).has_value());
			// Two sales of one position are two separate results; the second is not merged into
			// the first.
			EXPECT_EQ(S->Data().ClosedResults(User).size(), Closed.size() + 2);

			// A position corrected and moved to the other portfolio.
			ASSERT_EQ(Trade("ModUnReal", "&IdVal=" + Num(b.Id) +
			                                 "&Precio=11.0000&Titulos=80&Comisiones=3&Dividendos=2&Fecha=6/3/2024&IdCartera=" + Num(first))
			              .Status,
			    200);
			// The id survives the move to another portfolio. A correction replaces the stored
			// figures, so commissions go from 12 to 3, where a sale would have subtracted.
			const std::optional<PositionRecord> fixed = S->Data().FindPosition(User, b.Id, false);
			ASSERT_TRUE(fixed.has_value());
			EXPECT_EQ(fixed->PortfolioId, first);
			EXPECT_DOUBLE_EQ(fixed->Price, 11);
			EXPECT_DOUBLE_EQ(fixed->Shares, 80);
			EXPECT_DOUBLE_EQ(fixed->Commissions, 3);
			EXPECT_DOUBLE_EQ(fixed->Dividends, 2);
			EXPECT_EQ(fixed->BoughtAt, ToSeconds({2024, 3, 6, 0, 0, 0}));

			// A result corrected: its sale price and buy day; the buy price and the sale day stay.
			ASSERT_EQ(
			    Trade("ModResUnReal",
			        "&IdVal=" + Num(r.Id) + "&Precio=9.5000&Titulos=3&Comisiones=1&Dividendos=0&Fecha=1/1/2024&IdCartera=" + Num(second))
			        .Status,
			    200);
			// r is still the record as read before the correction, so r.Price and r.SoldAt are the
			// old values that must not have moved. Precio changed SoldPrice from 9.25 to 9.5.
			const std::optional<PositionRecord> result = S->Data().FindPosition(User, r.Id, true);
			ASSERT_TRUE(result.has_value());
			EXPECT_DOUBLE_EQ(result->SoldPrice, 9.5);
			EXPECT_DOUBLE_EQ(result->Price, r.Price);
			EXPECT_DOUBLE_EQ(result->Shares, 3);
			EXPECT_EQ(result->SoldAt, r.SoldAt);
			EXPECT_EQ(result->BoughtAt, ToSeconds({2024, 1, 1, 0, 0, 0}));
			EXPECT_EQ(result->PortfolioId, second);

			// Deletions of a position and a result, a rename with a blank and an "&", a new portfolio,
			// and a portfolio deleted with everything it holds.
			ASSERT_EQ(Trade("Bor", "&IdVal=" + Num(b.Id)).Status, 200);
			EXPECT_FALSE(S->Data().FindPosition(User, b.Id, false).has_value());
			ASSERT_EQ(Trade("BorRes", "&IdVal=" + Num(r.Id)).Status, 200);
			EXPECT_FALSE(S->Data().FindPosition(User, r.Id, true).has_value());
			ASSERT_EQ(Trade("RenCar", "&IdVal=" + Num(first) + "&Nombre=Largo%20%26%20Corto").Status, 200);
			// The "&" was sent as %26; a bare one would have ended the Nombre parameter. Index 0
			// also shows that a new name does not change the portfolio's place in the list.
			EXPECT_EQ(S->Data().Portfolios(User)[0].Name, "Largo & Corto");
			ASSERT_EQ(Trade("CreCar", "&Publi=1&Nombre=Nueva").Status, 200);
			EXPECT_EQ(S->Data().Portfolios(User).back().Name, "Nueva");
			ASSERT_EQ(Trade("BorCar", "&IdVal=" + Num(second)).Status, 200);
			// Deleting a portfolio must take its rows out of both lists, so both are searched for
			// its id.
			for (const PositionRecord& p : S->Data().OpenPositions(User))
				EXPECT_NE(p.PortfolioId, second);
			for (const PositionRecord& p : S->Data().ClosedResults(User))
				EXPECT_NE(p.PortfolioId, second);
			// One portfolio was created and one deleted, so the count is back where it began.
			EXPECT_EQ(S->Data().Portfolios(User).size(), Portfolios.size());
			// The other user's records are untouched.
			EXPECT_EQ(S->Data().OpenPositions(Other).size(), 1u);
			EXPECT_EQ(S->Data().Portfolios(Other)[0].Name, "Ajena");
		}

		TEST_F(DataServerTrades, WhatCannotBeRecordedIsRefusedAndChangesNothing)
		{
			ASSERT_FALSE(Open.empty());
			ASSERT_FALSE(Closed.empty());
			const PositionRecord& held = Open[0];
			const std::string p = Num(held.PortfolioId);
			const std::string pos = Num(held.Id);
			// Both prefixes leave out Titulos, and buy leaves out IdCartera too, so that a case
			// can add the one value it is about to a request that is otherwise complete.
			const std::string buy = "&ISIN=ES0113900J37&Plaza=55&Precio=10.0000&Comisiones=0&Fecha=5/3/2024";
			const std::string sale = "&IdVal=" + pos + "&Precio=9.0000&Comisiones=0&Dividendos=0&Fecha=15/12/2026&IdCartera=" + p;
			const std::string other = S->Data().OpenPositions(Other)[0].Id > 0 ? Num(S->Data().OpenPositions(Other)[0].Id) : "0";
			// Taken after the logins and accounts of the fixture, so what they wrote is part of
			// the state to be kept.
			const std::string before = S->Db().Dump();
			struct Case
			{
				const char* What;
				std::string Estado, Params;
				int Status;
				// Defaults to true so that only the case with a dead key has to spell it out.
				bool OwnSession = true;
			};
			// A field that is missing, unreadable or out of range gets 400. A record that is not
			// found gets 404, and another user's record gets the same 404 as one that does not
			// exist. An open position and a closed result do not stand in for each other: the id
			// of one is not found where the other is asked for.
			const Case cases[] = {
			    {"no shares", "Com", buy + "&Titulos=0&IdCartera=" + p, 400},
			    {"shares below zero, as printed", "Com", buy + "&Titulos=-0&IdCartera=" + p, 400},
			    {"a negative price", "Com",
			        "&ISIN=ES0113900J37&Plaza=55&Precio=-1.0000&Titulos=5&Comisiones=0&Fecha=5/3/2024&IdCartera=" + p, 400},
			    {"a decimal comma", "Com", "&ISIN=ES0113900J37&Plaza=55&Precio=10,5&Titulos=5&Comisiones=0&Fecha=5/3/2024&IdCartera=" + p,
			        400},
			    {"negative commissions", "Com",
			        "&ISIN=ES0113900J37&Plaza=55&Precio=1.0000&Titulos=5&Comisiones=-3&Fecha=5/3/2024&IdCartera=" + p, 400},
			    {"a day that does not exist", "Com",
			        "&ISIN=ES0113900J37&Plaza=55&Precio=1.0000&Titulos=5&Comisiones=0&Fecha=31/4/2024&IdCartera=" + p, 400},
			    {"a year out of reach", "Com",
			        "&ISIN=ES0113900J37&Plaza=55&Precio=1.0000&Titulos=5&Comisiones=0&Fecha=1/1/99999&IdCartera=" + p, 400},
			    {"an unknown value", "Com",
			        "&ISIN=XX0000000000&Plaza=55&Precio=1.0000&Titulos=5&Comisiones=0&Fecha=5/3/2024&IdCartera=" + p, 404},
			    {"another user's portfolio", "Com", buy + "&Titulos=5&IdCartera=" + Num(OtherPortfolio), 404},
			    {"a portfolio that does not exist", "Com", buy + "&Titulos=5&IdCartera=999999", 404},
			    {"more shares sold than held", "VenUnReal", sale + "&Titulos=" + Num(int64_t(held.Shares) + 1), 400},
			    {"a sale before the buy", "VenUnReal",
			        "&IdVal=" + pos + "&Precio=9.0000&Titulos=1&Comisiones=0&Dividendos=0&Fecha=1/1/1990&IdCartera=" + p, 400},
			    {"another user's position", "VenUnReal",
			        "&IdVal=" + other + "&Precio=9.0000&Titulos=1&Comisiones=0&Dividendos=0&Fecha=15/12/2026&IdCartera=" + p, 404},
			    {"a sale without dividends", "VenUnReal",
			        "&IdVal=" + pos + "&Precio=9.0000&Titulos=1&Comisiones=0&Fecha=15/12/2026&IdCartera=" + p, 400},
			    {"a result as a position", "ModUnReal",
			        "&IdVal=" + Num(Closed[0].Id) + "&Precio=1.0000&Titulos=1&Comisiones=0&Dividendos=0&Fecha=5/3/2024&IdCartera=" + p,
			        404},
			    {"a position as a result", "ModResUnReal",
			        "&IdVal=" + pos + "&Precio=1.0000&Titulos=1&Comisiones=0&Dividendos=0&Fecha=5/3/2024&IdCartera=" + p, 404},
			    {"another user's position deleted", "Bor", "&IdVal=" + other, 404},
			    {"a result deleted as a position", "Bor", "&IdVal=" + Num(Closed[0].Id), 404},
			    {"another user's portfolio deleted", "BorCar", "&IdVal=" + Num(OtherPortfolio), 404},
			    {"another user's portfolio renamed", "RenCar", "&IdVal=" + Num(OtherPortfolio) + "&Nombre=Mia", 404},
			    {"an empty name", "RenCar", "&IdVal=" + p + "&Nombre=", 400},
			    {"a name of blanks", "CreCar", "&Publi=1&Nombre=%20%20", 400},
			    {"an oversized name", "CreCar", "&Publi=1&Nombre=" + std::string(51, 'a'), 400},
			    {"a name with a control character", "CreCar", "&Publi=1&Nombre=a%0Ab", 400},
			    {"no name", "CreCar", "&Publi=1", 400},
			    {"an id that is no number", "BorRes", "&IdVal=1x", 400},
			    {"a dead session key", "CreCar", "&Publi=1&Nombre=Nueva", 403, false},
			};
			for (const Case& c : cases)
			{
				// The dead session sends a key that no login here returned, together with the demo
				// user's real id.
				const Reply r = c.OwnSession ? Trade(c.Estado, c.Params) : Trade(c.Estado, c.Params, std::string(64, 'a'), Id);
				ExpectRefused(r, c.Status, c.What);
			}
			// Sent without the Trade helper, which always puts Tipo=Unreal in the URL.
			ExpectRefused(S->Handle(Post("/CotizacionComprar?Estado=CreCar&Nombre=Nueva&Uk=" + Key + "&ik=" + Id)), 400, "no Tipo");
			// OtherKey belongs to a live session, but not to this id; a key is accepted only
			// together with its own user.
			ExpectRefused(Trade("CreCar", "&Nombre=Nueva", OtherKey, Id), 403, "another user's key");
			// One comparison after all the requests: it catches a write by any of them but does
			// not tell which one made it.
			EXPECT_EQ(S->Db().Dump(), before);
		}

	} // namespace
} // namespace DataServerTest
