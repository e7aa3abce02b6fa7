/*
 * Sends GET targets straight into an in-process data service and checks the flat field replies
 * against the tables that same service holds. Each test builds its own service. Where a reply is
 * read with a FieldCursor, the reads consume fields in order, so they have to follow the reply's
 * layout exactly, and a skipped field shifts all later checks. Only the rooms test opens real
 * ports; the refusal test also compares database dumps to show that requests leave the store
 * unchanged.
 */
#include "TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace DataServerTest
{
	namespace
	{

		// Fields in one quote record. The tests rely on field 0 being the ISIN, field 3 the market
		// and field 6 a value that is not "0".
		constexpr int QuoteFields = 20;

		// A loopback connect to the port: true when something listens there.
		bool Connects(int64_t port)
		{
			const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
			sockaddr_in a{};
			a.sin_family = AF_INET;
			a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			a.sin_port = htons(static_cast<uint16_t>(port));
			// The kernel completes the handshake from the listen backlog, so this succeeds even
			// before the server accepts. A loopback port with no listener refuses at once, so no
			// timeout is needed.
			const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
			::close(fd);
			return ok;
		}

		TEST(DataServerWorldPaths, EachSceneIndexListHoldsItsMembersQuotes)
		{
			auto s = MakeService();
			const struct
			{
				const char* Plaza;
				const char* Index;
				int AtLeast;
			} lists[] = {{"55", "ES0SI0000005", 30}, {"55", "ESI500000000", 100}, {"55", "BMEGrowth", 20}, {"55", "mab", 10},
			    {"145", "US2605661048", 30}, {"67", "us6311011026", 30}, {"244", "Divisas", 5}, {"3801", "CRIPTO", 10}};
			for (const auto& l : lists)
			{
				const Reply r =
				    s->Handle(Get(std::string("/UsersFavoritosUnreal?Tipo=0&Plaza=") + l.Plaza + "&Merca=" + l.Index + "&hif=0"));
				ASSERT_EQ(r.Status, 200) << l.Index;
				FieldCursor c(r.Body);
				const int64_t count = c.Int();
				// Both sides would agree on an empty list, so the minimum below is what proves
				// that the index has members.
				EXPECT_EQ(static_cast<size_t>(count), s->Values().List(l.Index).size());
				EXPECT_GE(count, l.AtLeast) << l.Index;
				for (int64_t i = 0; i < count; ++i)
				{
					const std::vector<std::string> record = c.Take(QuoteFields);
					EXPECT_EQ(record[3], l.Plaza);
					EXPECT_NE(record[6], "0") << record[0];
				}
				// Nothing may follow the records: 30 members make exactly 1 + 30 * 20 = 601
				// fields.
				EXPECT_TRUE(c.AtEnd());
			}
		}

		TEST(DataServerWorldPaths, TheValueDataHasTwoLayoutsByTheSceneFlag)
		{
			auto s = MakeService();
			const ValueInfo* v = s->Values().Find("ES0113900J37", "55");
			// With hif=1 the reply carries seven text fields after the quotes, without it eight.
			for (const bool scene : {true, false})
			{
				SCOPED_TRACE(scene);
				const Reply r =
				    s->Handle(Get(std::string("/ValoresPidoUnreal?Tipo=1&ISIN=ES0113900J37&Plaza=55") + (scene ? "&hif=1" : "")));
				ASSERT_EQ(r.Status, 200);
				FieldCursor c(r.Body);
				const int64_t count = c.Int();
				ASSERT_GE(count, 3);
				EXPECT_LE(count, 7);
				for (int64_t i = 0; i < count; ++i)
				{
					const std::vector<std::string> record = c.Take(QuoteFields);
					// The requested value comes first and must not appear again among the related
					// ones.
					EXPECT_EQ(record[0] == v->Isin, i == 0);
					const ValueInfo* related = s->Values().Find(record[0], record[3]);
					ASSERT_NE(related, nullptr);
					EXPECT_EQ(related->Sector, v->Sector) << "the level's other monitors show the value's sector";
				}
				const std::vector<std::string> texts = c.Take(scene ? 7 : 8);
				// The longer layout has a listing code at index 1, which moves the sector from 1
				// to 2.
				EXPECT_EQ(texts[scene ? 1 : 2], v->Sector);
				EXPECT_EQ(texts.back().find("<br>") != std::string::npos, true);
				if (!scene)
				{
					EXPECT_NE(texts[1], "5386") << "the listing code of another market";
				}
				const int64_t recommendations = c.Int();
				EXPECT_GE(recommendations, 3);
				EXPECT_LE(recommendations, 19);
				for (int64_t i = 0; i < recommendations; ++i)
				{
					const std::vector<std::string> rec = c.Take(4);
					EXPECT_FALSE(rec[0].empty());
					// Two slashes are the shape of a day/month/year date.
					EXPECT_EQ(std::count(rec[3].begin(), rec[3].end(), '/'), 2) << rec[3];
				}
				const std::vector<Dividend> paid = s->Prices().Dividends(*v, s->Prices().QuoteAt(*v, s->Time().Now()).SessionDay);
				std::string rest;
				const size_t total = Fields(r.Body, &rest).size();
				// Dividends take three fields each. With the scene flag, 3 quotes, 5
				// recommendations and 2 dividends give 1 + 60 + 7 + 1 + 20 + 6 = 95 fields;
				// without it, 96.
				EXPECT_EQ(
				    total, static_cast<size_t>(1 + count * QuoteFields + (scene ? 7 : 8) + 1 + 4 * recommendations) + 3 * paid.size());
				EXPECT_EQ(rest, "}");
			}
		}

		TEST(DataServerWorldPaths, AMonitorsQuoteIsOneRecord)
		{
			auto s = MakeService();
			// The doubled ampersand leaves an empty parameter, which must not disturb the ones
			// after it.
			const Reply r = s->Handle(Get("/ValoresPidoUnreal?Tipo=4&&ISIN=ES0113900J37&Plaza=55"));
			ASSERT_EQ(r.Status, 200);
			// No count comes first here, unlike in the list replies.
			EXPECT_EQ(Fields(r.Body).size(), static_cast<size_t>(QuoteFields));
			EXPECT_EQ(Fields(r.Body)[0], "ES0113900J37");
		}

		TEST(DataServerWorldPaths, RoomsComeFromTheTableAndTheOpenOnesListenOnLoopback)
		{
			auto s = MakeService();
			std::string error;
			// The rooms must be started before the list is requested, because the loop below
			// connects to the ports it announces.
			ASSERT_TRUE(s->StartRooms(error)) << error;
			const Reply r = s->Handle(Get("/UsersFavoritosUnreal?Tipo=ServerLista"));
			ASSERT_EQ(r.Status, 200);
			FieldCursor c(r.Body);
			const std::vector<RoomRecord> rooms = s->Data().Rooms();
			ASSERT_EQ(c.Int(), static_cast<int64_t>(rooms.size()));
			bool full = false, closed = false;
			for (const RoomRecord& room : rooms)
			{
				EXPECT_EQ(c.Int(), room.Id);
				EXPECT_EQ(c.Next(), room.Name);
				EXPECT_EQ(c.Next(), "127.0.0.1");
				const int64_t port = c.Int();
				EXPECT_GT(port, 0);
				const int64_t users = c.Int();
				const int64_t limit = c.Int();
				EXPECT_FALSE(c.Next().empty());
				EXPECT_EQ(c.Next(), "55");
				// A closed room still announces a port above zero; only the connection attempt
				// tells it from an open one.
				EXPECT_EQ(Connects(port), room.Open) << room.Name;
				full = full || users >= limit;
				closed = closed || !room.Open;
			}
			EXPECT_TRUE(c.AtEnd());
			EXPECT_TRUE(full && closed) << "the demo data has a full room and a closed port";
			// Stopped, the ports take no connection.
			const int64_t first = s->Rooms().PortOf(rooms[0]);
			s->Rooms().Stop();
			EXPECT_FALSE(Connects(first));
		}

		TEST(DataServerWorldPaths, BadParametersAreRefusedClearly)
		{
			auto s = MakeService();
			const std::string before = s->Db().Dump();
			// A missing, empty or malformed parameter gives 400; a well-formed one that matches
			// nothing, such as an index of another market, gives 404. An encoded ampersand stays
			// inside its value, so Divisas%26Tipo%3D1 is looked up as one name. The last case
			// shows that an unknown parameter is ignored.
			const struct
			{
				const char* Target;
				int Status;
			} cases[] = {
			    {"/UsersFavoritosUnreal?Tipo=0", 400},
			    {"/UsersFavoritosUnreal?Tipo=0&Plaza=55", 400},
			    {"/UsersFavoritosUnreal?Tipo=0&Plaza=55&Merca=", 400},
			    {"/UsersFavoritosUnreal?Tipo=0&Plaza=145&Merca=ES0SI0000005", 404},
			    {"/UsersFavoritosUnreal?Tipo=0&Plaza=145&Merca=MAB", 404},
			    {"/UsersFavoritosUnreal?Tipo=0&Plaza=55&Merca=CRIPTO", 404},
			    {"/UsersFavoritosUnreal?Tipo=0&Plaza=244&Merca=Divisas%26Tipo%3D1", 404},
			    {"/UsersFavoritosUnreal?Tipo=0&Plaza=55&Merca=ES0SI0000005%27--", 404},
			    {"/UsersFavoritosUnreal?Tipo=0&Plaza=55&Merca=ES0SI0000005&hif=x", 400},
			    {"/ValoresPidoUnreal?Tipo=1&ISIN=ES0113900J37", 400},
			    {"/ValoresPidoUnreal?Tipo=1&ISIN=XX0000000000&Plaza=55&hif=0", 404},
			    {"/ValoresPidoUnreal?Tipo=1&ISIN=ES0113900J37&Plaza=55&hif=1;DROP", 400},
			    {"/ValoresPidoUnreal?Tipo=4&ISIN=&Plaza=55", 400},
			    {"/UsersFavoritosUnreal?Tipo=ServerLista&x=%27", 200},
			};
			for (const auto& c : cases)
			{
				const Reply r = s->Handle(Get(c.Target));
				EXPECT_EQ(r.Status, c.Status) << c.Target;
				if (r.Status != 200)
				{
					// A refused request answers with a bare "0"; the reason is kept in Error,
					// apart from the body.
					EXPECT_EQ(r.Body, "0") << c.Target;
					EXPECT_FALSE(r.Error.empty()) << c.Target;
				}
			}
			EXPECT_EQ(s->Db().Dump(), before);
		}

	} // namespace
} // namespace DataServerTest
