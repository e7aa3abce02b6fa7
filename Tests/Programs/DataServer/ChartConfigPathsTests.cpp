/*
 * Drives chart configurations and shared charts through the service's request handler and checks
 * both replies and stored data. The fixture logs in two users, and its helpers append a user's
 * session to a request. An upload carries a document and a picture joined by "]"; the reply is a
 * number, which then names the document, the picture and the list record. The refusal test
 * compares a dump of the database from before and after, so a request that fails must also write
 * nothing.
 */
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{
		// A PNG header of that size; the server reads no further than the header chunk.
		std::string Png(uint32_t w, uint32_t h, size_t extra = 16)
		{
			// The explicit length is needed because the literal contains NUL bytes, where a plain
			// C string would end. Sixteen bytes are the 8 of the PNG signature, the 4 of the chunk
			// length (13) and the 4 of "IHDR".
			std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
			for (const uint32_t v : {w, h})
			{
				// PNG stores numbers with the highest byte first, so 990 (0x3DE) becomes 00 00 03
				// DE.
				for (int s = 24; s >= 0; s -= 8)
					b += char((v >> s) & 0xff);
			}
			// Bit depth 8, colour type 6 and three zero bytes complete the 13 bytes of the header
			// chunk; the last four zeros fill the place of its checksum.
			b += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
			// The padding sets the size in bytes apart from the width and height, so a test can
			// exceed one limit while keeping to the others.
			return b + std::string(extra, 'p');
		}

		// Contains no "]" of its own, so the first one in an upload body is the split before the
		// picture.
		const std::string Documento = "<Ventana><Nombre>Banco Santander</Nombre></Ventana>";

		// GoogleTest builds a new fixture for each test, so messages, configurations and keys do
		// not carry over from one test to the next.
		class DataServerChartConfigs : public ::testing::Test
		{
		protected:
			DataServerChartConfigs() : S(MakeService())
			{
				Login("demo", "demo-pass", Id, Key);
				// The account has to exist before the login below; demo needs no such step because
				// the service already knows it.
				S->Users().CreateAccount("ana", "", "ana-pass");
				Login("ana", "ana-pass", AnaId, AnaKey);
			}

			void Login(const std::string& name, const std::string& pass, std::string& id, std::string& key)
			{
				// The name and password go into the URL unescaped, so only plain characters work
				// here. The reply starts with the user id and then the key, and the two reads must
				// keep that order.
				FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=" + name + "&Contra=" + pass + "&Version=112")).Body);
				id = c.Next();
				key = c.Next();
			}

			// Starts with "&" so that it can be appended to a query that already has parameters;
			// the key goes in Uk and the id in ik.
			std::string Demo() const { return "&Uk=" + Key + "&ik=" + Id; }
			std::string Ana() const { return "&Uk=" + AnaKey + "&ik=" + AnaId; }

			Reply Upload(const std::string& kind, const std::string& pub, const std::string& men, const std::string& session,
			    const std::string& body)
			{
				// The title in men must arrive already percent-encoded, and session is either
				// empty or begins with "&". The ISIN and market are fixed, so a test of another
				// value has to build its own request.
				return S->Handle(
				    Post("/MensajeNuevo?Tipo=" + kind + "&Public=" + pub + "&Men=" + men + "&ISIN=ES0113900J37&Plaza=55" + session, body));
			}

			// The ids of a configuration list's records.
			static std::vector<int64_t> ConfigIds(const std::string& body)
			{
				// The list is a count followed by four fields for each record: the id, which is
				// kept, and three that are skipped. A record with a field too many or too few
				// shows up in the check that the cursor ends exactly at the end.
				FieldCursor c(body);
				const int64_t n = c.Int();
				std::vector<int64_t> out;
				for (int64_t i = 0; i < n; ++i)
				{
					out.push_back(c.Int());
					c.Take(3);
				}
				EXPECT_TRUE(c.AtEnd());
				return out;
			}

			std::unique_ptr<Service> S;
			std::string Id, Key, AnaId, AnaKey;
		};

		TEST_F(DataServerChartConfigs, AnUploadKeepsItsDocumentAndPictureAndListsThemByWhoMayRead)
		{
			// A configuration kept for oneself and one offered to all ("Public=0").
			const Reply own = Upload("MensajeConfiUnreal", "1", "Mis%20medias", Demo(), Documento + "]" + Png(990, 700));
			const Reply offered = Upload("MensajeConfiUnreal", "0", "Para%20todos", Demo(), Documento + "]" + Png(990, 520));
			ASSERT_EQ(own.Status, 200) << own.Error;
			ASSERT_EQ(offered.Status, 200) << offered.Error;
			// The reply body is the new number alone. std::stoll throws on other text, which is
			// why the status is asserted first.
			const int64_t a = std::stoll(own.Body);
			const int64_t b = std::stoll(offered.Body);
			EXPECT_NE(a, b);
			for (const int64_t id : {a, b})
			{
				const Reply doc = S->Handle(Get("/Configuraciones/" + std::to_string(id) + "Confi.xml"));
				EXPECT_EQ(doc.Status, 200);
				EXPECT_EQ(doc.Body, Documento) << "the document without the split";
				// The first byte of a PNG is 0x89, so the readable "PNG" starts at index 1.
				EXPECT_EQ(S->Handle(Get("/Configuraciones/" + std::to_string(id) + "Confi.jpg")).Body.substr(1, 3), "PNG");
			}
			// The author sees both; anybody else only the offered one, also in the all-users list.
			EXPECT_EQ(
			    ConfigIds(S->Handle(Post("/ForoUnreal?Tipo=60&IdAmigo=" + Id + "&IdMen=0" + Demo())).Body), (std::vector<int64_t>{b, a}));
			// IdAmigo names the author whose list is wanted, while the session tells who is
			// asking; a private entry appears only when both are the same user.
			EXPECT_EQ(ConfigIds(S->Handle(Post("/ForoUnreal?Tipo=60&IdAmigo=" + Id + "&IdMen=0" + Ana())).Body), (std::vector<int64_t>{b}));
			EXPECT_EQ(ConfigIds(S->Handle(Post("/ForoUnreal?Tipo=60&IdAmigo=" + Id + "&IdMen=0")).Body), (std::vector<int64_t>{b}));
			EXPECT_EQ(ConfigIds(S->Handle(Post("/ForoUnreal?Tipo=60&IdAmigo=0&IdMen=0" + Ana())).Body), (std::vector<int64_t>{b}));

			// A shared chart: its document, its picture and a forum message with its number.
			const Reply chart = Upload("MensajeGraUnreal", "0", "Rompe%20resistencia", Demo(), Documento + "]" + Png(990, 820));
			ASSERT_EQ(chart.Status, 200) << chart.Error;
			// Kept as text because it goes straight into paths and is compared with a text field.
			const std::string n = chart.Body;
			EXPECT_EQ(S->Handle(Get("/FilesCompartir/" + n + "Grafico.xml")).Body, Documento);
			EXPECT_EQ(S->Handle(Get("/Configuraciones/" + n + "Confi.xml")).Status, 404) << "a chart is no configuration";
			const Reply page = S->Handle(Post("/ForoUnreal?Tipo=50&ISIN=ES0113900J37&Plaza=55&IdAmigo=0&IdMen=0"));
			ASSERT_EQ(page.Status, 200) << page.Error;
			FieldCursor list(page.Body);
			// One record, although two configurations were uploaded for the same value: they do
			// not enter the chart list.
			ASSERT_EQ(list.Int(), 1);
			EXPECT_EQ(list.Next(), n);
		}

		TEST_F(DataServerChartConfigs, ABadUploadIsRefusedAndChangesNothing)
		{
			// Taken after the fixture's logins, so the comparison at the end covers the refused
			// uploads alone.
			const std::string before = S->Db().Dump();
			const std::string good = Documento + "]" + Png(990, 520);
			struct Caso
			{
				const char* Que;
				std::string Pub;
				std::string Session;
				std::string Body;
				int Status;
			};
			// Each case departs from an acceptable upload in one respect, so its status can be
			// traced to that cause. The oversized picture, for example, still declares 990 by 520
			// in its header and only its 4 MiB of padding can refuse it, while the too wide one is
			// just a few bytes long.
			const Caso casos[] = {
			    {"no session", "0", "", good, 403},
			    {"someone else's key", "0", "&Uk=" + AnaKey + "&ik=" + Id, good, 403},
			    {"a publish flag of 2", "2", Demo(), good, 400},
			    {"no split", "0", Demo(), Documento + Png(10, 10), 400},
			    {"no picture", "0", Demo(), Documento + "]", 400},
			    {"a JPEG", "0", Demo(), Documento + "]\xff\xd8\xff\xe0" + std::string(40, 'j'), 400},
			    {"a picture too wide", "0", Demo(), Documento + "]" + Png(100000, 10), 400},
			    {"a picture too big", "0", Demo(), Documento + "]" + Png(990, 520, 4 * 1024 * 1024), 400},
			    {"not a chart document", "0", Demo(), "<html></Ventana>]" + Png(10, 10), 400},
			    {"a broken document", "0", Demo(), "<Ventana>\xff\xfe</Ventana>]" + Png(10, 10), 400},
			};
			for (const char* kind : {"MensajeConfiUnreal", "MensajeGraUnreal"})
			{
				for (const Caso& c : casos)
					ExpectRefused(Upload(kind, c.Pub, "Nombre", c.Session, c.Body), c.Status, std::string(kind) + ": " + c.Que);
				// Has a valid session and body, so the 404 comes from the ISIN alone.
				ExpectRefused(
				    S->Handle(Post(std::string("/MensajeNuevo?Tipo=") + kind + "&Public=0&Men=x&ISIN=XX&Plaza=55" + Demo(), good)), 404,
				    "unknown value");
			}
			EXPECT_EQ(S->Db().Dump(), before);
		}

		TEST_F(DataServerChartConfigs, DefaultCopyAndDeleteReachOnlyWhatTheUserMayTouch)
		{
			const int64_t anaPrivate = std::stoll(Upload("MensajeConfiUnreal", "1", "Privada", Ana(), Documento + "]" + Png(9, 9)).Body);
			const int64_t anaOffered = std::stoll(Upload("MensajeConfiUnreal", "0", "Ofrecida", Ana(), Documento + "]" + Png(9, 9)).Body);
			// Cual carries the number of the configuration the action applies to.
			const auto Send = [&](const std::string& kind, int64_t id, const std::string& session)
			{ return S->Handle(Post("/MensajeNuevo?Tipo=" + kind + "&Cual=" + std::to_string(id) + session)); };

			// Another user's private configuration can be neither the default, copied nor deleted.
			for (const char* kind : {"DefectoConfi", "CopiarConfi", "BorrarConfi"})
				ExpectRefused(Send(kind, anaPrivate, Demo()), 404, kind);
			// Being allowed to read a configuration gives no right to delete it, and the answer is
			// the same 404 as for a private one.
			ExpectRefused(Send("BorrarConfi", anaOffered, Demo()), 404, "deleting an offered one");
			ExpectRefused(Send("DefectoConfi", 1, ""), 403, "without a session");

			EXPECT_EQ(Send("DefectoConfi", anaOffered, Demo()).Body, std::to_string(anaOffered));
			// The reply to a copy has two fields, the number of the new configuration and the name
			// taken over from the source.
			const std::vector<std::string> copy = Fields(Send("CopiarConfi", anaOffered, Demo()).Body);
			ASSERT_EQ(copy.size(), 2u);
			EXPECT_EQ(copy[1], "Ofrecida");
			const int64_t mine = std::stoll(copy[0]);
			// The copy belongs to the user who made it, which is what lets demo delete it further
			// down although the source is ana's.
			EXPECT_EQ(S->Data().FindChartConfig(mine)->UserId, std::stoll(Id));
			EXPECT_EQ(S->Handle(Get("/Configuraciones/" + copy[0] + "Confi.xml")).Body, Documento);

			// The login lists the copy and the default; deleting the default puts the standard back.
			EXPECT_EQ(Send("DefectoConfi", mine, Demo()).Body, copy[0]);
			EXPECT_EQ(S->Data().FindUserById(std::stoll(Id))->DefaultConfig, mine);
			EXPECT_EQ(Send("BorrarConfi", mine, Demo()).Body, "1");
			EXPECT_FALSE(S->Data().FindChartConfig(mine));
			// Deleting a configuration must also clear it as its owner's default, or the user
			// would keep pointing at a number that no longer exists.
			EXPECT_EQ(S->Data().FindUserById(std::stoll(Id))->DefaultConfig, 0);
			// Zero is accepted although no configuration has that number; it selects the standard
			// one.
			EXPECT_EQ(Send("DefectoConfi", 0, Demo()).Body, "0") << "the standard configuration";
			EXPECT_TRUE(S->Data().FindChartConfig(anaOffered)) << "the original stays";
		}

		TEST_F(DataServerChartConfigs, OnlyTheAuthorDeletesTheMessageOfASharedChart)
		{
			const std::string n = Upload("MensajeGraUnreal", "0", "Soporte", Ana(), Documento + "]" + Png(9, 9)).Body;
			// Reads just the leading count of the chart list, asked without a session.
			const auto Charts = [&]()
			{ return FieldCursor(S->Handle(Post("/ForoUnreal?Tipo=50&ISIN=ES0113900J37&Plaza=55&IdAmigo=0&IdMen=0")).Body).Int(); };
			ASSERT_EQ(Charts(), 1);
			// A valid session of the wrong user gets 404 and a missing session 403; the count
			// afterwards shows that neither removed the message.
			ExpectRefused(S->Handle(Post("/ForoUnreal?Tipo=51&IdMen=" + n + Demo())), 404, "another user");
			ExpectRefused(S->Handle(Post("/ForoUnreal?Tipo=51&IdMen=" + n)), 403, "no session");
			EXPECT_EQ(Charts(), 1);
			EXPECT_EQ(S->Handle(Post("/ForoUnreal?Tipo=51&IdMen=" + n + Ana())).Body, "1");
			EXPECT_EQ(Charts(), 0);
			ExpectRefused(S->Handle(Post("/ForoUnreal?Tipo=51&IdMen=" + n + Ana())), 404, "already gone");
		}

	} // namespace
} // namespace DataServerTest
