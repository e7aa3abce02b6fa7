/*
 * Checks that the request log stays small and keeps passwords out. The first test feeds
 * MaskedParams oversized requests and looks for the notes that stand for what was cut. The second
 * fills two logs, one stopped by its byte limit and one by its entry limit, and checks that the
 * oldest entries go first while the totals still count them.
 */
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		RequestLogEntry EntryFor(const Request& request)
		{
			RequestLogEntry e;
			e.Method = request.Method;
			e.Route = "/ValoresActuUnreal";
			e.Query = RequestLog::MaskedParams(request);
			return e;
		}

		std::string Repeat(const std::string& piece, size_t times)
		{
			std::string out;
			out.reserve(piece.size() * times);
			for (size_t i = 0; i < times; ++i)
				out += piece;
			return out;
		}

		TEST(DataServerRequestLog, EachEntryIsBounded)
		{
			// A million parameters leave a note of 999968 more, so 32 of them are written out.
			struct Case
			{
				const char* What;
				std::string Body;
				const char* Expected; // a part of the logged parameters
			} cases[] = {
			    {"a million parameters", Repeat("a=1&", 1000000), "&...(999968 more parameters)"},
			    {"one long value", "Valores=" + std::string(100000, 'v'), "...(100000 bytes)"},
			    {"long keys", Repeat(std::string(500, 'k') + "=1&", 100), "...(500 bytes)=1"},
			    {"a secret among them", "Contra=hunter2&" + Repeat("a=1&", 100), "Contra=***&a=1"},
			};
			for (const Case& c : cases)
			{
				const std::string query = RequestLog::MaskedParams(Post("/ValoresActuUnreal", c.Body));
				// The extra 200 bytes leave room for the notes about what was cut.
				EXPECT_LE(query.size(), RequestLog::MaxQueryBytes + 200) << c.What;
				EXPECT_NE(query.find(c.Expected), std::string::npos) << c.What << ": " << query.substr(0, 200);
				EXPECT_EQ(query.find("hunter2"), std::string::npos);
			}
		}

		TEST(DataServerRequestLog, TheWholeLogIsBoundedByBytesAndCount)
		{
			const Request big = Post("/ValoresActuUnreal", Repeat("Valores=" + std::string(200, 'v') + "&", 40));
			// Only 500 entries are recorded, so the limit of 5000 is never reached and the byte
			// limit does the dropping.
			RequestLog bytes(5000, 64 * 1024);
			for (int i = 0; i < 500; ++i)
				bytes.Record(EntryFor(big));
			EXPECT_LE(bytes.Bytes(), 64u * 1024);
			EXPECT_GT(bytes.Size(), 10u);
			EXPECT_LT(bytes.Size(), 500u);
			// Dropped entries stay in the total and in the count per route.
			EXPECT_EQ(bytes.Total(), 500u);
			EXPECT_EQ(bytes.CountOf("/ValoresActuUnreal"), 500u);
			// The newest entries are the ones kept.
			const std::string json = bytes.ToJson(499);
			EXPECT_NE(json.find("\"seq\":500"), std::string::npos);
			EXPECT_EQ(json.find("\"seq\":499"), std::string::npos);
			EXPECT_NE(bytes.ToJson(0).find("\"seq\":" + std::to_string(500 - bytes.Size() + 1) + ","), std::string::npos);

			// Ten entries into three places leave numbers 8, 9 and 10.
			RequestLog count(3);
			for (int i = 0; i < 10; ++i)
				count.Record(EntryFor(Post("/ValoresActuUnreal", "a=1")));
			EXPECT_EQ(count.Size(), 3u);
			EXPECT_EQ(count.ToJson(0).find("\"seq\":7,"), std::string::npos);
			EXPECT_NE(count.ToJson(0).find("\"seq\":8,"), std::string::npos);
		}

	} // namespace
} // namespace DataServerTest
