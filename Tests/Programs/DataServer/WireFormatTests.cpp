/*
 * Checks the text layer under the replies and requests: number formats, ReplyWriter, form and JSON
 * parsing, and civil time. The functions are called directly, without a service. Most tests
 * compare a given input with an exact text or value; the JSON escape and the day numbers are also
 * taken there and back. A theme running through them is that "[" ends a reply field and must not
 * slip in from a text.
 */
#include <cmath>
#include <limits>

#include "DataServer/CivilTime.h"
#include "DataServer/FlatJson.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		TEST(DataServerWireFormat, DecimalCommaWithThousandsPoints)
		{
			// Rounding comes before grouping, so 999.999 with two decimals gains a thousands
			// point: 1.000,00. A negative value that rounds to zero loses its sign, zero decimals
			// drop the comma, and NaN and infinity print as zero.
			struct Case
			{
				double Value;
				int Decimals;
				const char* Expected;
			} cases[] = {
			    {1234.5, 2, "1.234,50"},
			    {0.5, 3, "0,500"},
			    {-1234.567, 2, "-1.234,57"},
			    {999.999, 2, "1.000,00"},
			    {1234567.891, 0, "1.234.568"},
			    {12.3456, 4, "12,3456"},
			    {-0.001, 2, "0,00"},
			    {100, 2, "100,00"},
			    {123456, 2, "123.456,00"},
			    {std::nan(""), 2, "0,00"},
			    {std::numeric_limits<double>::infinity(), 0, "0"},
			};
			for (const Case& c : cases)
				EXPECT_EQ(FormatDecimal(c.Value, c.Decimals), c.Expected) << c.Value;
		}

		TEST(DataServerWireFormat, GroupedWholeNumbers)
		{
			EXPECT_EQ(FormatGrouped(0), "0");
			EXPECT_EQ(FormatGrouped(999), "999");
			EXPECT_EQ(FormatGrouped(1000), "1.000");
			EXPECT_EQ(FormatGrouped(1234567), "1.234.567");
			EXPECT_EQ(FormatGrouped(-1234567), "-1.234.567");
			// The smallest int64_t has no positive counterpart, so a formatter that simply negated
			// its input would overflow here.
			EXPECT_EQ(FormatGrouped(std::numeric_limits<int64_t>::min()), "-9.223.372.036.854.775.808");
		}

		TEST(DataServerWireFormat, ReplyWriterEndsFieldsAndKeepsTextsInsideThem)
		{
			ReplyWriter w;
			// Text() turns "[" into "(" and Put("") writes an empty field, hence the "[[". Raw()
			// adds its text without ending a field.
			w.Text("a[b").Int(-5).Decimal(2.5, 1).Put("").Raw("x");
			EXPECT_EQ(w.Str(), "a(b[-5[2,5[[x");
		}

		TEST(DataServerText, FormParsingKeepsOrderPlusAndLaterEquals)
		{
			// Pairs are split at "&" and then at the first "=", and only afterwards decoded. The
			// empty piece in "&&" yields no entry, which leaves six; "flag" without "=" gets an
			// empty value.
			const auto p = ParseForm("Valores=[A[55[&Hora=16/12/2026 7:05:09&x=a=b&flag&%41%2=1+2&&Nombre=Jos%C3%A9");
			ASSERT_EQ(p.size(), 6u);
			EXPECT_EQ(p[0], (std::pair<std::string, std::string>{"Valores", "[A[55["}));
			EXPECT_EQ(p[1].second, "16/12/2026 7:05:09");
			EXPECT_EQ(p[2].second, "a=b");
			EXPECT_EQ(p[3], (std::pair<std::string, std::string>{"flag", ""}));
			// A broken escape stays as written; "+" is a plus, the terminal sends blanks as %20.
			EXPECT_EQ(p[4], (std::pair<std::string, std::string>{"A%2", "1+2"}));
			EXPECT_EQ(p[5].second, "Jos\xC3\xA9");
		}

		TEST(DataServerText, JsonEscapeKeepsTheFieldEndOut)
		{
			EXPECT_EQ(JsonEscape("a[\"\\\n\x01"), "a\\u005b\\\"\\\\\\n\\u0001");
			const auto parsed = ParseFlatJson("{\"n\":\"" + JsonEscape("x[y\"z") + "\"}");
			ASSERT_TRUE(parsed);
			EXPECT_EQ(parsed->at("n").Text, "x[y\"z");
		}

		TEST(DataServerJson, ReadsMembersAndSkipsNestedValues)
		{
			const auto j = ParseFlatJson(R"( {"Avatar": 3, "nombreUser":"ana", "myReplicatedId":{"a":[1,{"b":null}]},
                                    "ok":true, "none":null, "x":-1.5e2} )");
			ASSERT_TRUE(j);
			// Member names are folded to lower case when stored, so lookups must use lower case:
			// "Avatar" is found as "avatar".
			EXPECT_EQ(j->at("avatar").Number, 3);
			EXPECT_EQ(j->at("nombreuser").Text, "ana");
			// A nested value is read past and only its kind is kept; the members after it must
			// still be found.
			EXPECT_EQ(j->at("myreplicatedid").Type, FlatJsonValue::Kind::Nested);
			EXPECT_TRUE(j->at("ok").Boolean);
			EXPECT_EQ(j->at("none").Type, FlatJsonValue::Kind::Null);
			EXPECT_EQ(j->at("x").Number, -150);
		}

		TEST(DataServerJson, RefusesWhatIsNotOneObject)
		{
			// Besides cut-off input, these cover a trailing comma, text after the object, an
			// unquoted name, a raw control character in a string and brackets that do not match.
			for (const char* text :
			    {"", "[]", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\":1} x", "{a:1}", "{\"a\":\"\x01\"}", "{\"a\":tru}", "{\"a\":[1,2}"})
			{
				EXPECT_FALSE(ParseFlatJson(text)) << text;
			}
			std::string deep = "{\"a\":";
			for (int i = 0; i < 100; ++i)
				deep += "[";
			EXPECT_FALSE(ParseFlatJson(deep));
		}

		TEST(DataServerCivilTime, DayNumbersRoundTripAndWeekdays)
		{
			// Negative days are included because division that truncates toward zero would put
			// them in the wrong era or year.
			for (const int64_t day : {int64_t{-719468}, int64_t{-1}, int64_t{0}, int64_t{11016}, int64_t{20803}, int64_t{2932896}})
			{
				const CivilDate d = CivilFromDays(day);
				EXPECT_EQ(DaysFromCivil(d.Year, d.Month, d.Day), day);
			}
			EXPECT_EQ(WeekdayOfDay(DaysFromCivil(2026, 12, 19)), 6); // a Saturday
			// A Thursday, so together with the Saturday above the count has Monday as 1.
			EXPECT_EQ(WeekdayOfDay(DaysFromCivil(2024, 2, 29)), 4);
			// The second before zero belongs to day -1 as its last second, 86399. Truncating
			// division would give day 0 and second -1.
			EXPECT_EQ(DayOf(-1), -1);
			EXPECT_EQ(SecondOfDay(-1), 86399);
		}

		TEST(DataServerCivilTime, FormatsOfRepliesAndRequests)
		{
			const LocalSeconds t = ToSeconds({2026, 3, 5, 9, 7, 2});
			EXPECT_EQ(FormatDmyHms(t), "05/03/2026 09:07:02");
			// Here the hour has no leading zero, unlike in the format above, while minutes and
			// seconds keep two digits.
			EXPECT_EQ(FormatYmdHms(t), "2026-03-05 9:07:02");
			EXPECT_EQ(FormatDmy(DayOf(t)), "05/03/2026");
		}

		TEST(DataServerCivilTime, ParsesTheTimesTerminalsSend)
		{
			// A date alone means midnight, but a time given without seconds is refused. The blank
			// may also arrive as "+" or as an undecoded %20. Dates must exist: 29/02/2023 fails
			// because 2023 is no leap year, and hour 24 is out of range.
			struct Case
			{
				const char* Text;
				std::optional<CivilDateTime> Expected;
			} cases[] = {
			    {"18/12/2026 10:15:30", CivilDateTime{2026, 12, 18, 10, 15, 30}},
			    {"18/12/2026 7:05:09", CivilDateTime{2026, 12, 18, 7, 5, 9}},
			    {"5/3/2024", CivilDateTime{2024, 3, 5, 0, 0, 0}},
			    {"18/12/2026+10:15:30", CivilDateTime{2026, 12, 18, 10, 15, 30}},
			    {"18/12/2026%2010:15:30", CivilDateTime{2026, 12, 18, 10, 15, 30}},
			    {"29/02/2023 10:00:00", std::nullopt},
			    {"18/13/2026 10:00:00", std::nullopt},
			    {"18/12/2026 24:00:00", std::nullopt},
			    {"2026-12-18 10:00:00", std::nullopt},
			    {"18/12/2026 10:00", std::nullopt},
			    {"", std::nullopt},
			    {"' OR 1=1 --", std::nullopt},
			};
			for (const Case& c : cases)
			{
				const auto parsed = ParseDmyHms(c.Text);
				// Once both are known to agree on having a value, a parsed result guarantees that
				// c.Expected can be dereferenced below.
				ASSERT_EQ(parsed.has_value(), c.Expected.has_value()) << c.Text;
				if (parsed)
				{
					EXPECT_EQ(*parsed, ToSeconds(*c.Expected)) << c.Text;
				}
			}
		}

	} // namespace
} // namespace DataServerTest
