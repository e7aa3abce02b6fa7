/*
 * Checks ReadInteger with a table of texts, each paired with its number or with nullopt where the
 * text must be refused, and then with other target types.
 */
#include "DataServer/Text.h"
#include "TestSupport.h"

#include <cstdint>
#include <optional>

namespace DataServerTest
{
	namespace
	{

		TEST(DataServerText, ReadIntegerTakesTheWholeTextOrNothing)
		{
			struct Case
			{
				const char* Text;
				std::optional<int64_t> Value;
			} cases[] = {
			    {"0", 0},
			    {"42", 42},
			    {"-7", -7},
			    {"007", 7},
			    {"9223372036854775807", INT64_MAX},
			    {"-9223372036854775808", INT64_MIN},
			    {"9223372036854775808", std::nullopt},
			    {"", std::nullopt},
			    {"+5", std::nullopt},
			    {" 5", std::nullopt},
			    {"5 ", std::nullopt},
			    {"5x", std::nullopt},
			    {"1.5", std::nullopt},
			    {"-", std::nullopt},
			};
			for (const Case& c : cases)
			{
				EXPECT_EQ(ReadInteger<int64_t>(c.Text), c.Value) << "'" << c.Text << "'";
			}
			// The target type bounds what fits.
			EXPECT_EQ(ReadInteger<int>("2147483647"), 2147483647);
			// One above the largest int is refused, although the same digits fit an int64_t.
			EXPECT_EQ(ReadInteger<int>("2147483648"), std::nullopt);
			// A minus sign is refused for an unsigned type; it must not wrap round to
			// 18446744073709551615.
			EXPECT_EQ(ReadInteger<uint64_t>("-1"), std::nullopt);
			EXPECT_EQ(ReadInteger<uint64_t>("18446744073709551615"), UINT64_MAX);
		}

	} // namespace
} // namespace DataServerTest
