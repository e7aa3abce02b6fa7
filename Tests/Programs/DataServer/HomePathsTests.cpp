#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		// The ISINs of one quote list of a home reply, read on from its count.
		std::vector<std::string> QuoteList(FieldCursor& c)
		{
			std::vector<std::string> isins;
			const int64_t n = c.Int();
			for (int64_t i = 0; i < n; ++i)
			{
				std::vector<std::string> record = c.Take(20);
				isins.push_back(record[0]);
			}
			return isins;
		}

		TEST(DataServerHome, TheHomeReplyHoldsNewsAndFourQuoteListsWithTheAskedFavouritesLast)
		{
			auto s = MakeService();
			struct Case
			{
				std::string Query;
				std::vector<std::string> Favourites;
			} cases[] = {
			    {"&Cuantos=0&Valores=[", {}},
			    // An ISIN the market does not list is left out; the others keep their order.
			    {"&Cuantos=3&Valores=[ES0113900J37[55[XX0000000000[55[ES0SI0000005[55[", {"ES0113900J37", "ES0SI0000005"}},
			};
			for (const Case& k : cases)
			{
				SCOPED_TRACE(k.Query);
				const Reply r = s->Handle(Request::From("GET", "/UsersFavoritosUnreal?Tipo=Home3&hif=1" + k.Query));
				ASSERT_EQ(r.Status, 200);
				FieldCursor c(r.Body);
				const int64_t news = c.Int();
				ASSERT_GT(news, 0);
				int withoutPicture = 0;
				for (int64_t i = 0; i < news; ++i)
				{
					const std::vector<std::string> item = c.Take(9);
					EXPECT_FALSE(item[0].empty());
					if (item[2] == "Sin")
						++withoutPicture;
					else
						EXPECT_EQ(s->Handle(Request::From("GET", item[2].substr(item[2].find("/FotosNoticias/")))).Status, 200) << item[2];
					EXPECT_EQ(s->Handle(Request::From("GET", item[3].substr(item[3].find("/Noticias/")))).Status, 200) << item[3];
				}
				EXPECT_EQ(withoutPicture, 1);
				const std::vector<std::string> first = QuoteList(c);
				ASSERT_EQ(first.size(), 11u);
				EXPECT_EQ(first[0], "ES0SI0000005");
				EXPECT_EQ(QuoteList(c).size(), 5u);
				EXPECT_EQ(QuoteList(c).size(), 5u);
				EXPECT_EQ(QuoteList(c), k.Favourites);
				EXPECT_TRUE(c.AtEnd());
			}
		}

		TEST(DataServerHome, ABadCountListOrDateIsRefused)
		{
			auto s = MakeService();
			for (const std::string target :
			    {"/UsersFavoritosUnreal?Tipo=Home3&hif=1&Valores=[", "/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=-1&Valores=[",
			        "/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=2&Valores=[ES0113900J37[55[",
			        "/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=1&Valores=ES0113900J37[55[",
			        "/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=1&Valores=[ES0113900J37[5'5[",
			        "/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=101&Valores=[", "/UsersFavoritosUnreal?Tipo=11",
			        "/UsersFavoritosUnreal?Tipo=11&Fecha=31/02/2026", "/UsersFavoritosUnreal?Tipo=11&Fecha=5/1/2026",
			        "/UsersFavoritosUnreal?Tipo=11&Fecha=05/13/2026", "/UsersFavoritosUnreal?Tipo=11&Fecha=aa/bb/cccc"})
			{
				ExpectRefused(s->Handle(Request::From("GET", target)), 400, target);
			}
			for (const std::string target :
			    {"/FotosNoticias/noticia2.png", "/FotosNoticias/noticia9.png", "/FotosNoticias/../x.png", "/Noticias/noticia.html"})
			{
				ExpectRefused(s->Handle(Request::From("GET", target)), 404, target);
			}
		}

		TEST(DataServerHome, AWeekdayHasEventsRecommendationsAndDividendsAndAWeekendNone)
		{
			auto s = MakeService();
			struct Case
			{
				std::string Date;
				bool Weekday;
			} cases[] = {{"16/12/2026", true}, {"14/12/2026", true}, {"19/12/2026", false}, {"20/12/2026", false}};
			for (const Case& k : cases)
			{
				SCOPED_TRACE(k.Date);
				const Reply r = s->Handle(Request::From("GET", "/UsersFavoritosUnreal?Tipo=11&Fecha=" + k.Date));
				ASSERT_EQ(r.Status, 200);
				FieldCursor c(r.Body);
				const int64_t events = c.Int();
				EXPECT_EQ(events > 0, k.Weekday);
				for (int64_t i = 0; i < events; ++i)
				{
					const std::vector<std::string> e = c.Take(9);
					EXPECT_EQ(e[1].substr(0, 10), k.Date);
					EXPECT_TRUE(e[5] == "0" || e[5] == "1" || e[5] == "2") << e[5];
				}
				const int64_t recommendations = c.Int();
				EXPECT_EQ(recommendations > 0, k.Weekday);
				for (int64_t i = 0; i < recommendations; ++i)
					EXPECT_EQ(c.Take(9)[1], k.Date);
				const int64_t dividends = c.Int();
				for (int64_t i = 0; i < dividends; ++i)
					EXPECT_EQ(c.Take(8)[1], k.Date);
				EXPECT_TRUE(c.AtEnd());
			}
		}

	} // namespace
} // namespace DataServerTest
