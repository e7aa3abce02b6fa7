/*
 * Checks the home reply (Tipo=Home3) by reading its body front to back with one cursor: a news
 * count and its items, then four quote lists. Since nothing but the counts marks where a part
 * begins, each part must be consumed whole before the next can be read. The links inside the news
 * items are requested from the same service, and malformed queries and unknown files must be
 * refused.
 */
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
				// All 20 fields are taken though only the ISIN is kept; this leaves the cursor on
				// the count of the next list.
				std::vector<std::string> record = c.Take(20);
				isins.push_back(record[0]);
			}
			return isins;
		}

		TEST(DataServerHome, TheHomeReplyHoldsNewsAndFourQuoteListsWithTheAskedFavouritesLast)
		{
			auto s = MakeService();
			// Each entry in Valores is an ISIN and a market, both closed by "[". The second query
			// sends three entries and expects two back.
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
					// "Sin" in the picture field marks an item without one. It must be tested
					// first, because find would return npos for it and substr would then throw.
					if (item[2] == "Sin")
						++withoutPicture;
					else
						EXPECT_EQ(s->Handle(Request::From("GET", item[2].substr(item[2].find("/FotosNoticias/")))).Status, 200) << item[2];
					// Cutting at the path drops whatever comes before it in the link, leaving a
					// target that Handle can take.
					EXPECT_EQ(s->Handle(Request::From("GET", item[3].substr(item[3].find("/Noticias/")))).Status, 200) << item[3];
				}
				EXPECT_EQ(withoutPicture, 1);
				// The four QuoteList calls advance the shared cursor, so their order is the order
				// of the reply: 11 quotes, 5, 5, then the favourites.
				const std::vector<std::string> first = QuoteList(c);
				ASSERT_EQ(first.size(), 11u);
				EXPECT_EQ(first[0], "ES0SI0000005");
				EXPECT_EQ(QuoteList(c).size(), 5u);
				EXPECT_EQ(QuoteList(c).size(), 5u);
				EXPECT_EQ(QuoteList(c), k.Favourites);
				EXPECT_TRUE(c.AtEnd());
			}
		}

		TEST(DataServerHome, ABadCountOrListIsRefused)
		{
			auto s = MakeService();
			// In turn: no count, a negative count, a count of 2 with one entry, a list without its
			// opening "[", a quote mark in the market, and a count of 101 with an empty list.
			for (const std::string target :
			    {"/UsersFavoritosUnreal?Tipo=Home3&hif=1&Valores=[", "/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=-1&Valores=[",
			        "/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=2&Valores=[ES0113900J37[55[",
			        "/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=1&Valores=ES0113900J37[55[",
			        "/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=1&Valores=[ES0113900J37[5'5[",
			        "/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=101&Valores=["})
			{
				ExpectRefused(s->Handle(Request::From("GET", target)), 400, target);
			}
			// File paths that name nothing served, one of them with "..", answer 404 rather than
			// the 400 of a bad query.
			for (const std::string target :
			    {"/FotosNoticias/noticia2.png", "/FotosNoticias/noticia9.png", "/FotosNoticias/../x.png", "/Noticias/noticia.html"})
			{
				ExpectRefused(s->Handle(Request::From("GET", target)), 404, target);
			}
		}

	} // namespace
} // namespace DataServerTest
