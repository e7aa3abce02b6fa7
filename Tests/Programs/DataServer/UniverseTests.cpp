/*
 * Checks the catalogue of values a default-built Universe holds: lookup by code and plaza, lookup
 * by id, the named lists, and the uniqueness and wire-readiness of the stored texts. The first two
 * tests each build their own Universe and need no service or clock. The last tries IsinCheckDigit
 * alone, the function the second test relies on.
 */
#include <set>

#include "DataServer/Universe.h"
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		TEST(DataServerUniverse, HoldsTheValuesTheTerminalAsksForByName)
		{
			const Universe u;
			struct Fixed
			{
				const char* Isin;
				const char* Plaza;
				const char* Tipo;
			} fixed[] = {{"ES0SI0000005", "55", "501"}, {"DE0008469008", "22", "501"}, {"US2605661048", "145", "501"},
			    {"US6311011026", "67", "501"}, {"394751213801333", "3801", "701"}, {"401495613801333", "3801", "701"},
			    {"ES0113900J37", "55", "101"}, {"ES0113860A34", "55", "101"}, {"ES0SI0000047", "55", "501"}, {"ES0SI0000021", "55", "501"},
			    {"ES0SI0000013", "55", "501"}};
			for (const Fixed& f : fixed)
			{
				const ValueInfo* v = u.Find(f.Isin, f.Plaza);
				ASSERT_NE(v, nullptr) << f.Isin;
				EXPECT_EQ(v->TipoValor, f.Tipo) << f.Isin;
				// The pointers are compared, so both lookups must reach the same stored object and
				// not just equal ones.
				EXPECT_EQ(u.FindById(v->Id), v);
			}
			EXPECT_EQ(u.Find("es0si0000005", "55"), u.Find("ES0SI0000005", "55"));
			EXPECT_EQ(u.Find("ES0SI0000005", "22"), nullptr);
			// Zero and size() + 1 lie just outside a numbering from 1 to size(), and both must
			// miss.
			EXPECT_EQ(u.FindById(0), nullptr);
			EXPECT_EQ(u.FindById(static_cast<int>(u.Values().size()) + 1), nullptr);
		}

		TEST(DataServerUniverse, ListsAndIdentitiesAreConsistent)
		{
			const Universe u;
			EXPECT_GE(u.Values().size(), 500u);
			EXPECT_EQ(u.List("ES0SI0000005").size(), 35u);
			EXPECT_EQ(u.List("DE0008469008").size(), 40u);
			EXPECT_EQ(u.List("US2605661048").size(), 30u);
			EXPECT_EQ(u.List("US6311011026").size(), 100u);
			EXPECT_GT(u.List("ESI500000000").size(), u.List("ES0SI0000005").size());
			EXPECT_FALSE(u.List("CRIPTO").empty());
			EXPECT_FALSE(u.List("Divisas").empty());
			EXPECT_FALSE(u.List("BMEGrowth").empty());
			EXPECT_FALSE(u.List("MAB").empty());

			std::set<std::string> keys, tickers, names;
			for (const ValueInfo& v : u.Values())
			{
				// insert() reports false for a duplicate. A code may appear under several plazas,
				// so only the pair has to be unique.
				EXPECT_TRUE(keys.insert(v.Isin + "[" + v.Plaza).second) << v.Isin;
				EXPECT_TRUE(tickers.insert(v.Ticker).second) << v.Ticker;
				EXPECT_TRUE(names.insert(v.LongName).second) << v.LongName;
				for (const std::string* text : {&v.Isin, &v.LongName, &v.ShortName, &v.Ticker, &v.Currency})
				{
					// "[" ends a field in the replies, so one inside a text would shift the fields
					// after it.
					EXPECT_EQ(text->find('['), std::string::npos) << *text;
				}
				EXPECT_GT(v.BasePrice, 0);
				EXPECT_GT(v.Tick, 0);
				// Twelve-character ISINs carry a valid check digit, the generated ones included.
				if (v.Isin.size() == 12 && v.Kind != ValueKind::Index)
				{
					EXPECT_EQ(IsinCheckDigit(v.Isin.substr(0, 11)), v.Isin[11]) << v.Isin;
				}
			}
		}

		TEST(DataServerUniverse, CheckDigitOfKnownIsins)
		{
			// Letters count as two digits (A = 10 to Z = 35), then Luhn applies: 14 28 0 1 1 3 9 0
			// 0 19 3 sums to 53, and 7 completes 60.
			EXPECT_EQ(IsinCheckDigit("ES0113900J3"), '7');
			EXPECT_EQ(IsinCheckDigit("ES0113860A3"), '4');
			EXPECT_EQ(IsinCheckDigit("US037833100"), '5');
			EXPECT_EQ(IsinCheckDigit("DE000846900"), '8');
		}

	} // namespace
} // namespace DataServerTest
