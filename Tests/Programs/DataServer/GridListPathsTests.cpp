/*
 * Sends grid list requests (Tipo=Malla) straight to a service object and checks what comes back.
 * Good keys must give ISIN and market pairs that agree with a second source: the ranking replies
 * for three keys, the service's own value table for the other five. Bad keys must give status 400
 * with an error text. Both kinds of good key go through Pairs, which checks the reply's form
 * before its content is compared.
 */
#include "TestSupport.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

namespace DataServerTest
{
	namespace
	{

		std::string Lower(std::string t)
		{
			// The lambda takes unsigned char because std::tolower is undefined for negative
			// values, which a plain char can hold for accented letters.
			std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
			return t;
		}

		// The ISIN and market pairs of a grid list reply, checked for its form.
		std::vector<std::pair<std::string, std::string>> Pairs(const Reply& r)
		{
			std::vector<std::pair<std::string, std::string>> out;
			FieldCursor f(r.Body);
			const int64_t count = f.Int();
			// The body is a count followed by two fields for each pair, so a count of 3 must leave
			// 6 fields.
			EXPECT_EQ(size_t(count) * 2, f.Remaining());
			// A failed EXPECT does not stop the function, so the loop also checks what remains and
			// never takes fields that a wrong count only promised.
			for (int64_t i = 0; i < count && f.Remaining() >= 2; ++i)
			{
				const std::vector<std::string> p = f.Take(2);
				out.emplace_back(p[0], p[1]);
			}
			EXPECT_TRUE(f.AtEnd());
			return out;
		}

		TEST(DataServerGridLists, EachKeyListsItsValuesAndTheRankingsMatchTheirOwnPaths)
		{
			auto s = MakeService();
			// The first three are the rankings of the continuous market, in their order.
			for (const auto& [key, tipo] : {std::pair<std::string, std::string>{"Suben", "1"}, {"Bajan", "2"}, {"Volu", "3"}})
			{
				SCOPED_TRACE(key);
				const Reply r = s->Handle(Get("/UsersFavoritosUnreal?Tipo=Malla&Merca=" + key));
				ASSERT_EQ(r.Status, 200) << r.Error;
				const auto pairs = Pairs(r);
				ASSERT_FALSE(pairs.empty());
				const Reply ranking = s->Handle(Post("/UsersFavoritosUnreal?Tipo=" + tipo + "&Merca=ESI500000000&Plaza=55&hif=0"));
				FieldCursor f(ranking.Body);
				// Asserted before the loop, since each pair takes one 20-field record from the
				// ranking. Records are compared by position, so the order must agree as well as
				// the content.
				ASSERT_EQ(f.Int(), int64_t(pairs.size()));
				for (const auto& [isin, plaza] : pairs)
				{
					const std::vector<std::string> record = f.Take(20);
					EXPECT_EQ(record[0], isin);
					EXPECT_EQ(record[3], plaza);
				}
			}
			// Belongs is asked only about values that were listed. Reno narrows Ener: the same
			// sector, but the long name must also contain "energ" in any case.
			struct Case
			{
				std::string Key;
				std::function<bool(const ValueInfo&)> Belongs;
			} cases[] = {
			    {"Bancos", [](const ValueInfo& v) { return v.Sector == "Banca"; }},
			    {"Ener", [](const ValueInfo& v) { return v.Sector == "Energia"; }},
			    {"Reno", [](const ValueInfo& v) { return v.Sector == "Energia" && Lower(v.LongName).find("energ") != std::string::npos; }},
			    {"Pharma", [](const ValueInfo& v) { return v.Sector == "Farmacia" || v.Sector == "Salud"; }},
			    {"Cripto", [](const ValueInfo& v) { return v.Kind == ValueKind::Crypto; }},
			};
			for (const Case& c : cases)
			{
				SCOPED_TRACE(c.Key);
				const Reply r = s->Handle(Get("/UsersFavoritosUnreal?Tipo=Malla&Merca=" + c.Key));
				ASSERT_EQ(r.Status, 200) << r.Error;
				const auto pairs = Pairs(r);
				EXPECT_FALSE(pairs.empty());
				EXPECT_LE(pairs.size(), 30u);
				std::set<std::string> seen;
				for (const auto& [isin, plaza] : pairs)
				{
					const ValueInfo* v = s->Values().Find(isin, plaza);
					ASSERT_NE(v, nullptr) << isin;
					EXPECT_TRUE(c.Belongs(*v)) << isin << " " << v->Sector;
					// The key joins ISIN and market, so one ISIN may appear on two markets but not
					// twice on the same one.
					EXPECT_TRUE(seen.insert(isin + plaza).second) << "listed twice: " << isin;
				}
			}
		}

		TEST(DataServerGridLists, AMissingOrUnknownKeyIsRefused)
		{
			auto s = MakeService();
			// In turn: no key, an empty key, a longer word that begins with the valid Volu, a
			// valid key in the wrong case, and a valid key with extra characters after it. Keys
			// must therefore match exactly.
			for (const std::string target : {"/UsersFavoritosUnreal?Tipo=Malla",
			         "/UsersFavoritosUnreal?Tipo=Malla&Merca=", "/UsersFavoritosUnreal?Tipo=Malla&Merca=Volumen",
			         "/UsersFavoritosUnreal?Tipo=Malla&Merca=suben", "/UsersFavoritosUnreal?Tipo=Malla&Merca=Suben%27%3B--"})
			{
				const Reply r = s->Handle(Get(target));
				EXPECT_EQ(r.Status, 400) << target;
				EXPECT_FALSE(r.Error.empty()) << target;
			}
		}

	} // namespace
} // namespace DataServerTest
