/*
 * Posts price updates to a service and checks the replies field by field. Body builds the form
 * text, Update posts it, and ReadQuotes consumes the head and the quote records through a
 * FieldCursor. That leaves the cursor on the private-message flag, followed by the newest forum
 * message's number and sometimes its record, which the tests read next. The fields carry no
 * labels, so a read skipped or out of order shifts all that follow. Expected times rest on the
 * service's clock, which stands at 16/12/2026 11:00:00 in these replies.
 */
#include <regex>

#include "TestSupport.h"

#include "DataServer/ForumText.h"

namespace DataServerTest
{
	namespace
	{

		// Five keys of two fields each, an ISIN and a market code. The list opens with a bracket
		// and each field closes with one, a shape that MalformedBodiesAreRefused shows to be
		// required.
		const char* const FixedKeys = "[ES0SI0000005[55[DE0008469008[22[US2605661048[145[394751213801333[3801[401495613801333[3801[";

		// The defaults describe an anonymous client that has seen no forum message. The texts go
		// in unescaped, so keys and hora must not contain an ampersand.
		std::string Body(const std::string& keys, const std::string& hora, int count, int64_t foro = 0, int64_t men = 0, int64_t user = 0)
		{
			return "Valores=" + keys + "&Hora=" + hora + "&Cuantos=" + std::to_string(count) + "&Foro=" + std::to_string(foro) +
			       "&Not=35754&Men=" + std::to_string(men) + "&bhes=0&IDB=" + std::to_string(user);
		}

		// Points group thousands and a comma starts the decimals: "-1.234,50" passes, while
		// "1234,5" fails because a fourth digit needs a point before it.
		bool IsDecimal(const std::string& t) { return std::regex_match(t, std::regex(R"(-?\d{1,3}(\.\d{3})*(,\d+)?)")); }
		// Checks the shape only, with two digits for the hour; a month of 99 would pass.
		bool IsDateTime(const std::string& t) { return std::regex_match(t, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")); }

		struct UpdateRecord
		{
			// The 14 fields in the order they arrive; the indexes used in the tests are positions
			// in this vector.
			std::vector<std::string> F;
		};

		// Reads the head and the records of a price-update reply.
		std::vector<UpdateRecord> ReadQuotes(FieldCursor& c, const std::string& body, std::string* serverTime = nullptr)
		{
			EXPECT_EQ(body.front(), '0'); // one leading character the terminal skips
			const std::string head = c.Next();
			// The skipped character comes off first: "04" gives 4 records and "00" gives none. A
			// head with nothing after that character makes stoll throw, which fails the test.
			const int64_t n = std::stoll(head.substr(1));
			const std::string time = c.Next();
			EXPECT_TRUE(IsDateTime(time)) << time;
			if (serverTime)
				*serverTime = time;
			std::vector<UpdateRecord> out;
			// The count in the head drives the reading. Four quotes take 56 fields, and the cursor
			// then rests on the private-message flag.
			for (int64_t i = 0; i < n; ++i)
				out.push_back({c.Take(14)});
			return out;
		}

		// Google Test builds a new fixture object for each test, so each one starts with a service
		// from its own MakeService call.
		class DataServerPriceUpdate : public ::testing::Test
		{
		protected:
			DataServerPriceUpdate() : S(MakeService()) {}
			Reply Update(const std::string& body) { return S->Handle(Post("/ValoresActuUnreal", body)); }
			std::unique_ptr<Service> S;
		};

		TEST_F(DataServerPriceUpdate, FixedKeysAnswerInTheTerminalsFormat)
		{
			// The client's last server time is one hour before the reply's, so values that traded
			// within that hour are due.
			const Reply r = Update(Body(FixedKeys, "16/12/2026 10:00:00", 5));
			ASSERT_EQ(r.Status, 200);
			FieldCursor c(r.Body);
			std::string time;
			const std::vector<UpdateRecord> quotes = ReadQuotes(c, r.Body, &time);
			EXPECT_EQ(time, "16/12/2026 11:00:00");
			// New York has not traded since yesterday's close, so it is left out.
			ASSERT_EQ(quotes.size(), 4u);
			// The quotes keep the order of the requested keys, with the New York one taken out.
			const char* expected[] = {"ES0SI0000005", "DE0008469008", "394751213801333", "401495613801333"};
			for (size_t i = 0; i < quotes.size(); ++i)
			{
				const std::vector<std::string>& f = quotes[i].F;
				const ValueInfo* v = S->Values().Find(f[0], f[1]);
				ASSERT_NE(v, nullptr);
				EXPECT_EQ(v->Isin, expected[i]);
				// The expected figures come from the same service at the same clock time, so the
				// test compares the written text with the price source and needs no fixed prices.
				const Quote q = S->Prices().QuoteAt(*v, S->Time().Now());
				for (const size_t k : {2, 5, 6, 8, 11})
					EXPECT_TRUE(IsDecimal(f[k])) << f[k];
				// These fields are whole numbers without a sign; only the grouping points are
				// allowed, as in "12.345".
				for (const size_t k : {3, 9, 12})
					EXPECT_TRUE(std::regex_match(f[k], std::regex(R"(\d{1,3}(\.\d{3})*)"))) << f[k];
				EXPECT_TRUE(IsDateTime(f[4])) << f[4];
				EXPECT_EQ(f[2], FormatDecimal(q.Last, v->Decimals));
				EXPECT_EQ(f[4], FormatDmyHms(q.LastTradeTime));
				EXPECT_EQ(f[5], FormatDecimal(q.High, v->Decimals));
				EXPECT_EQ(f[6], FormatDecimal(q.Low, v->Decimals));
				EXPECT_EQ(f[8], FormatDecimal(q.Asks[0].Price, v->Decimals));
				EXPECT_EQ(f[11], FormatDecimal(q.Bids[0].Price, v->Decimals));
			}
			// No private message for an anonymous client; the newest forum message is new to it.
			EXPECT_EQ(c.Next(), "N");
			// The client sent Foro=0 and the newest message is number 1, so the record of that
			// message follows its number.
			EXPECT_EQ(c.Int(), 1);
			const std::vector<std::string> m = c.Take(15);
			EXPECT_EQ(m[0], "ES0SI0000005");
			EXPECT_EQ(m[1], "55");
			EXPECT_EQ(m[3], std::to_string(S->DemoUserId()));
			EXPECT_EQ(m[10], "demo");
			EXPECT_EQ(m[12], "Bienvenido al foro del IBEX 35.");
			EXPECT_TRUE(IsDateTime(m[13]));
			// Zero means the message answers no other, so its record ends here at 15 fields. A
			// reply has the answered message's number in this place and four more fields after it.
			EXPECT_EQ(m[14], "0");
			EXPECT_TRUE(c.AtEnd());
		}

		TEST_F(DataServerPriceUpdate, TheClientsLastServerTimeChoosesTheQuotes)
		{
			auto count = [&](const std::string& hora)
			{
				const Reply r = Update(Body(FixedKeys, hora, 5, 1));
				FieldCursor c(r.Body);
				return ReadQuotes(c, r.Body).size();
			};
			EXPECT_EQ(count("16/12/2026 7:00:00"), 4u); // the whole day: New York last traded yesterday
			// This time lies before New York's last trade of that day, so all five values are due.
			EXPECT_EQ(count("15/12/2026 21:00:00"), 5u);
			// One second ahead of the server's clock, so no trade can be newer.
			EXPECT_EQ(count("16/12/2026 11:00:01"), 0u);
			// A text that does not read as a time filters nothing, just like the missing Hora
			// below.
			EXPECT_EQ(count("not a time"), 5u);
			// Written by hand because Body puts an Hora in whatever it is given.
			const Reply noTime = Update("Valores=" + std::string(FixedKeys) + "&Cuantos=5&Foro=1");
			FieldCursor c(noTime.Body);
			EXPECT_EQ(ReadQuotes(c, noTime.Body).size(), 5u);
			EXPECT_EQ(c.Next(), "N");
			EXPECT_EQ(c.Int(), 1);
			EXPECT_TRUE(c.AtEnd()); // the client has seen message 1 already
		}

		TEST_F(DataServerPriceUpdate, UnknownAndRepeatedKeys)
		{
			// One quote comes out of four keys: the lower-case key names the same value as the
			// first, the third ISIN is unknown, and the last market code does not go with this
			// ISIN. The empty fields at the end are tolerated.
			const Reply r = Update(Body("[ES0SI0000005[55[es0si0000005[55[XX0000000000[55[ES0SI0000005[22[[[", "", 4, 1));
			ASSERT_EQ(r.Status, 200);
			FieldCursor c(r.Body);
			const auto quotes = ReadQuotes(c, r.Body);
			ASSERT_EQ(quotes.size(), 1u);
			EXPECT_EQ(quotes[0].F[0], "ES0SI0000005");

			// A lone bracket is a valid empty list. The head "00" is the skipped character and a
			// count of zero, and the final 1 is the newest forum message, which the client already
			// has.
			const Reply empty = Update(Body("[", "16/12/2026 10:00:00", 0, 1));
			EXPECT_EQ(empty.Body, "00[16/12/2026 11:00:00[N[1[");
		}

		TEST_F(DataServerPriceUpdate, PrivateMessageOnlyForTheLoggedInClient)
		{
			const int64_t ana = *S->Users().CreateAccount("ana", "", "pw");
			S->Data().AddPrivateMessage(ana, S->DemoUserId(), "Hola [demo]", S->Time().Now() - 60);
			FieldCursor login(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body);
			// Nine fields come before the session number that the client must send back as Men.
			login.Take(9);
			const int64_t token = login.Int();
			const int64_t demo = S->DemoUserId();

			// The user id alone, or with a wrong number, gets nothing.
			for (const int64_t men : {int64_t{0}, token + 1})
			{
				const Reply r = Update(Body(FixedKeys, "16/12/2026 11:00:00", 5, 1, men, demo));
				FieldCursor c(r.Body);
				ReadQuotes(c, r.Body);
				EXPECT_EQ(c.Next(), "N");
			}
			// The requests refused above must not have used up the message, since it is still
			// delivered here.
			const Reply r = Update(Body(FixedKeys, "16/12/2026 11:00:00", 5, 1, token, demo));
			FieldCursor c(r.Body);
			ReadQuotes(c, r.Body);
			ASSERT_EQ(c.Next(), "S");
			const std::vector<std::string> pm = c.Take(5);
			// The opening bracket separates fields, so a parenthesis takes its place in the text;
			// the closing bracket needs no change.
			EXPECT_EQ(pm[1], "Hola (demo]");
			EXPECT_EQ(pm[2], FormatDmyHms(S->Time().Now() - 60));
			EXPECT_EQ(pm[3], "ana");
			EXPECT_EQ(pm[4], std::to_string(ana));
			EXPECT_EQ(c.Int(), 1);
			EXPECT_TRUE(c.AtEnd());
			// Delivered once.
			const Reply again = Update(Body(FixedKeys, "16/12/2026 11:00:00", 5, 1, token, demo));
			FieldCursor c2(again.Body);
			ReadQuotes(c2, again.Body);
			EXPECT_EQ(c2.Next(), "N");
		}

		TEST_F(DataServerPriceUpdate, ForumReplyQuotesTheMessageItAnswers)
		{
			const int64_t ana = *S->Users().CreateAccount("ana", "", "pw");
			// The argument 1 makes this an answer to the welcome message, although it is posted
			// under another ISIN.
			const int64_t reply = S->Data().AddForumMessage(ana, "ES0113900J37", "55", "De acuerdo", 1, S->Time().Now());
			const Reply r = Update(Body("[", "", 0, 1));
			FieldCursor c(r.Body);
			ReadQuotes(c, r.Body);
			EXPECT_EQ(c.Next(), "N");
			EXPECT_EQ(c.Int(), reply);
			// The usual 15 fields plus four about the answered message: its text, author, number
			// and time.
			const std::vector<std::string> m = c.Take(19);
			EXPECT_EQ(m[0], "ES0113900J37");
			EXPECT_EQ(m[2], "SAN");
			EXPECT_EQ(m[12], "De acuerdo");
			EXPECT_EQ(m[14], "1");
			EXPECT_EQ(m[15], "Bienvenido al foro del IBEX 35.");
			EXPECT_EQ(m[16], "demo");
			EXPECT_EQ(m[17], "1");
			// The quoted time reads as in the forum pages: the welcome was written today.
			const std::optional<ForumMessageRecord> welcome = S->Data().FindForumMessage(1);
			ASSERT_TRUE(welcome.has_value());
			EXPECT_EQ(m[18], ForumText::TimeText(welcome->Created, S->Time().Now()));
			// Five characters pin the short form of the time; a full date and time would have
			// nineteen.
			EXPECT_EQ(m[18].size(), 5u) << m[18];
			EXPECT_TRUE(c.AtEnd());
		}

		TEST_F(DataServerPriceUpdate, EachUpdateCarriesTheForumMessagePostedBeforeIt)
		{
			// Sends Foro=0 and returns the number after the flag, leaving any record behind it
			// unread.
			auto newest = [this]
			{
				const Reply r = Update(Body("[", "", 0, 0));
				FieldCursor c(r.Body);
				ReadQuotes(c, r.Body);
				EXPECT_EQ(c.Next(), "N");
				return c.Int();
			};
			const int64_t first = newest();
			// Asking does not use up a forum message, unlike a private one.
			EXPECT_EQ(newest(), first);
			const int64_t ana = *S->Users().CreateAccount("ana", "", "pw");
			const int64_t posted = S->Data().AddForumMessage(ana, "ES0113900J37", "55", "Sube", 0, S->Time().Now());
			EXPECT_GT(posted, first);
			EXPECT_EQ(newest(), posted);
			// The rows go straight from the table, so the next update must notice that without
			// being told.
			S->Db().Exec("DELETE FROM forum_messages");
			EXPECT_EQ(newest(), 0);
		}

		TEST_F(DataServerPriceUpdate, NoForumMessageAtAll)
		{
			S->Db().Exec("DELETE FROM forum_messages");
			// The client's 0 equals the server's 0, so nothing follows the number. With 9 the two
			// differ, and one empty field follows.
			EXPECT_EQ(Update(Body("[", "", 0, 0)).Body, "00[16/12/2026 11:00:00[N[0[");
			// A client that remembers a message the server no longer has reads an empty ISIN and stops.
			EXPECT_EQ(Update(Body("[", "", 0, 9)).Body, "00[16/12/2026 11:00:00[N[0[[");
		}

		TEST_F(DataServerPriceUpdate, MalformedBodiesAreRefused)
		{
			// In turn: no body, no Valores, no opening bracket, an ISIN without its market code,
			// and three numbers that do not read as whole numbers from first to last character.
			for (const std::string& body :
			    {std::string(""), std::string("Hora=16/12/2026 10:00:00"), std::string("Valores=ES0SI0000005[55"),
			        std::string("Valores=[ES0SI0000005["), std::string("Valores=[ES0SI0000005[55[&Foro=abc"),
			        std::string("Valores=[A[1[&IDB=1e3"), std::string("Valores=[A[1[&Men=--1")})
			{
				const Reply r = Update(body);
				EXPECT_EQ(r.Status, 400) << body;
				EXPECT_EQ(r.Body, "0") << body;
				EXPECT_FALSE(r.Error.empty());
			}
			// Each of these 5001 keys is well formed, so the request is refused for their number
			// alone.
			std::string many = "Valores=[";
			for (int i = 0; i < 5001; ++i)
				many += "V" + std::to_string(i) + "[55[";
			EXPECT_EQ(Update(many).Status, 400);
		}

	} // namespace
} // namespace DataServerTest
