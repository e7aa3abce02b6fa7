/*
 * Exercises the two searches behind /ValoresPidoUnreal, BuVa over listed values and BuUs over user
 * accounts, by passing requests straight to Service::Handle with no socket in between. ReadValues
 * turns a BuVa body into structs, so a hit can be checked against the value table and the quote of
 * the same instant. Each test builds its own in-memory service with a frozen clock, so accounts
 * and logins do not carry over from one test to the next.
 */
#include "TestSupport.h"

#include <algorithm>

namespace DataServerTest
{
	namespace
	{

		struct FoundValue
		{
			std::string Name, Short, Isin, Plaza;
			double Change = 0;
		};

		// The body is a count followed by five fields per value. A count that is too low leaves
		// fields over and fails the AtEnd check; one that is too high runs out of fields, and
		// Number then throws on the empty text.
		std::vector<FoundValue> ReadValues(const std::string& body)
		{
			FieldCursor c(body);
			const int64_t n = c.Int();
			std::vector<FoundValue> out;
			for (int64_t i = 0; i < n; ++i)
			{
				FoundValue v;
				v.Name = c.Next();
				v.Short = c.Next();
				v.Change = c.Number();
				v.Isin = c.Next();
				v.Plaza = c.Next();
				out.push_back(v);
			}
			EXPECT_TRUE(c.AtEnd()) << body.substr(0, 80);
			return out;
		}

		TEST(DataServerSearch, ValuesByNameTickerOrIsinInAnyCase)
		{
			auto s = MakeService();
			const ValueInfo* san = s->Values().Find("ES0113900J37", "55");
			ASSERT_NE(san, nullptr);
			// Starting at the second character makes the search prove that it matches inside a
			// name and not just at its beginning.
			const std::string namePart = san->LongName.substr(1, 5);
			std::string lowerName = namePart;
			std::transform(lowerName.begin(), lowerName.end(), lowerName.begin(), [](unsigned char ch) { return std::tolower(ch); });
			for (const std::string& text : {lowerName, san->ShortName, std::string("es0113900j37")})
			{
				const Reply r = s->Handle(Get("/ValoresPidoUnreal?Tipo=BuVa&Buscar=" + text));
				ASSERT_EQ(r.Status, 200) << text << " " << r.Error;
				const std::vector<FoundValue> found = ReadValues(r.Body);
				ASSERT_FALSE(found.empty()) << text;
				ASSERT_LE(found.size(), 40u);
				const auto it = std::find_if(found.begin(), found.end(), [](const FoundValue& f) { return f.Isin == "ES0113900J37"; });
				ASSERT_NE(it, found.end()) << text;
				EXPECT_EQ(it->Name, san->LongName);
				EXPECT_EQ(it->Short, san->ShortName);
				EXPECT_EQ(it->Plaza, "55");
				const Quote q = s->Prices().QuoteAt(*san, s->Time().Now());
				// The change is a percentage of Previous: 4.00 to 4.05 is 1.25. The tolerance is a
				// little over half of 0.01, enough for a figure rounded to two decimals.
				EXPECT_NEAR(it->Change, (q.Last - q.Previous) / q.Previous * 100.0, 0.006) << text;
				for (const FoundValue& f : found)
				{
					const ValueInfo* v = s->Values().Find(f.Isin, f.Plaza);
					ASSERT_NE(v, nullptr) << f.Isin;
				}
			}
			// The ticker itself comes first.
			EXPECT_EQ(
			    ReadValues(s->Handle(Get("/ValoresPidoUnreal?Tipo=BuVa&Buscar=" + san->ShortName)).Body).front().Isin, "ES0113900J37");
			// No match is a count of none.
			const Reply none = s->Handle(Get("/ValoresPidoUnreal?Tipo=BuVa&Buscar=zzqqxx"));
			EXPECT_EQ(none.Status, 200);
			EXPECT_EQ(none.Body, "0[");
		}

		TEST(DataServerSearch, UsersByNameWithTheirOnLineState)
		{
			auto s = MakeService();
			ASSERT_TRUE(s->Users().CreateAccount("Ana Lopez", "a@example.org", "ana-pass-1").has_value());
			const std::optional<int64_t> anaB = s->Users().CreateAccount("ana_b", "b@example.org", "ana-pass-2");
			ASSERT_TRUE(anaB.has_value());
			ASSERT_TRUE(s->Users().CreateAccount("Bea", "c@example.org", "bea-pass-3").has_value());
			// ana_b is logged in now; Ana Lopez never was.
			ASSERT_EQ(s->Handle(Post("/Login?Estado=LogUnreal&Nombre=ana_b&Contra=ana-pass-2&Version=112")).Status, 200);

			const Reply r = s->Handle(Get("/ValoresPidoUnreal?Tipo=BuUs&Buscar=ANA"));
			ASSERT_EQ(r.Status, 200) << r.Error;
			FieldCursor c(r.Body);
			// The upper-case text finds both spellings and leaves out Bea. Five fields follow for
			// each user, the second being the account id.
			ASSERT_EQ(c.Int(), 2);
			EXPECT_EQ(c.Next(), "Ana Lopez");
			c.Next();
			EXPECT_EQ(c.Next(), "//images//user_comment.png");
			EXPECT_EQ(c.Next(), "Sin conexion");
			EXPECT_EQ(c.Next(), "");
			EXPECT_EQ(c.Next(), "ana_b");
			EXPECT_EQ(c.Int(), *anaB);
			c.Next();
			EXPECT_EQ(c.Next(), "1");
			EXPECT_EQ(c.Next(), "Zendavo");
			EXPECT_TRUE(c.AtEnd());
			// "_" and "%" are letters to the search, not patterns.
			EXPECT_EQ(Fields(s->Handle(Get("/ValoresPidoUnreal?Tipo=BuUs&Buscar=_")).Body).front(), "1");
			// %25 is the URL form of a single percent sign. Taken as an SQL LIKE pattern it would
			// match every account, so a count of none shows that it is compared literally.
			EXPECT_EQ(s->Handle(Get("/ValoresPidoUnreal?Tipo=BuUs&Buscar=%25")).Body, "0[");
		}

		TEST(DataServerSearch, ABadTextIsRefusedWithItsReason)
		{
			auto s = MakeService();
			for (const std::string kind : {"BuVa", "BuUs"})
			{
				// In order: no Buscar at all, an empty one, 65 bytes where 64 still pass, a line
				// feed, and two bytes that are not valid UTF-8.
				for (const std::string& query : {std::string(""), std::string("&Buscar="), "&Buscar=" + std::string(65, 'a'),
				         std::string("&Buscar=a%0Ab"), std::string("&Buscar=%FF%FE")})
				{
					ExpectRefused(s->Handle(Get("/ValoresPidoUnreal?Tipo=" + kind + query)), 400, kind + query);
				}
				// Accented letters and a full 64 bytes are a search like any other.
				EXPECT_EQ(s->Handle(Get("/ValoresPidoUnreal?Tipo=" + kind + "&Buscar=Ib%C3%A9rica")).Status, 200) << kind;
				EXPECT_EQ(s->Handle(Get("/ValoresPidoUnreal?Tipo=" + kind + "&Buscar=" + std::string(64, 'a'))).Status, 200) << kind;
			}
		}

	} // namespace
} // namespace DataServerTest
