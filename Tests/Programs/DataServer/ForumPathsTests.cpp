/*
 * Covers the forum from posting to reading: message pages and their filters, answers, saved
 * messages, shared charts, pictures, the room list and votes. Most tests place messages directly
 * in the store as the user ana and then read them through the request handler as demo, as ana or
 * without a session. The replies are flat runs of fields behind a count, so the readers here must
 * know the layout of each record and check that nothing is left over. Tests of refused requests
 * compare database dumps to show that nothing was written.
 */
#include "TestSupport.h"

#include "DataServer/ForumText.h"
#include "DataServer/Pictures.h"

namespace DataServerTest
{
	namespace
	{

		// One record of the general layout as the terminal reads it.
		struct Record
		{
			// Sixteen fields are common to all records, four more follow if the message answers
			// another, and two vote fields close it. The votes are therefore at 16 and 17 in a
			// plain record but at 20 and 21 in an answer.
			std::vector<std::string> F;
			int64_t Id() const { return std::stoll(F[0]); }
			int64_t Answered() const { return std::stoll(F[15]); }
			const std::string& Text() const { return F[13]; }
		};

		std::vector<Record> Records(const std::string& body)
		{
			FieldCursor c(body);
			const int64_t n = c.Int();
			std::vector<Record> out;
			for (int64_t i = 0; i < n; ++i)
			{
				Record r;
				// The sixteen common fields must be read first, because the last of them, the id
				// of the answered message, decides whether the four quoted fields follow. Guessing
				// wrong would shift each later record.
				r.F = c.Take(16);
				if (r.Answered() != 0)
				{
					const std::vector<std::string> quoted = c.Take(4);
					r.F.insert(r.F.end(), quoted.begin(), quoted.end());
				}
				const std::vector<std::string> votes = c.Take(2);
				r.F.insert(r.F.end(), votes.begin(), votes.end());
				out.push_back(std::move(r));
			}
			// A count or layout that does not match the body leaves the cursor short of the end.
			EXPECT_TRUE(c.AtEnd());
			return out;
		}

		std::vector<int64_t> Ids(const std::string& body)
		{
			std::vector<int64_t> ids;
			for (const Record& r : Records(body))
				ids.push_back(r.Id());
			return ids;
		}

		class DataServerForum : public ::testing::Test
		{
		protected:
			// The service is new for each test, and ana's account must be created before her
			// login.
			DataServerForum() : S(MakeService())
			{
				Login("demo", "demo-pass", Id, Key);
				S->Users().CreateAccount("ana", "", "ana-pass");
				Login("ana", "ana-pass", AnaId, AnaKey);
			}

			void Login(const std::string& name, const std::string& pass, std::string& id, std::string& key)
			{
				FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=" + name + "&Contra=" + pass + "&Version=112")).Body);
				id = c.Next();
				key = c.Next();
			}

			std::string Session() const { return "&Uk=" + Key + "&ik=" + Id; }

			// The rest of the query must begin with "&", since it is joined directly to the page
			// kind.
			Reply Page(const std::string& kind, const std::string& rest) { return S->Handle(Post("/ForoUnreal?Tipo=" + kind + rest)); }

			int64_t AddMessage(const std::string& isin, const std::string& text, int64_t replyTo = 0, const std::string& attachment = "0")
			{
				// Writes to the store without going through a request, so none of the checks on
				// posts apply. The author is ana, the time is the service's clock, and the
				// attachment "0" means none.
				NewForumMessage m;
				m.UserId = std::stoll(AnaId);
				m.Isin = isin;
				// Only the one index used here belongs to market 22; any other ISIN a test passes
				// is filed under market 55.
				m.Plaza = isin == "DE0008469008" ? "22" : "55";
				m.Text = text;
				m.Attachment = attachment;
				m.ReplyTo = replyTo;
				return S->Data().AddForumMessage(m, S->Time().Now());
			}

			std::unique_ptr<Service> S;
			std::string Id, Key, AnaId, AnaKey;
		};

		TEST_F(DataServerForum, AForumPageIsNewestFirstTwentyAtATimeAndItsCursorAsksBelow)
		{
			// Twenty-five messages make one full page of 20 and a second of 5.
			std::vector<int64_t> santander;
			for (int i = 0; i < 25; ++i)
				santander.push_back(AddMessage("ES0113900J37", "Mensaje " + std::to_string(i)));
			// The newest message overall lies in another forum, so it would lead the first page if
			// the filter by value failed.
			const int64_t dax = AddMessage("DE0008469008", "Frankfurt");

			const std::vector<int64_t> first = Ids(Page("0", "&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=0").Body);
			ASSERT_EQ(first.size(), 20u);
			EXPECT_EQ(first.front(), santander.back());
			// Sorted when read backwards means that the ids fall from first to last.
			EXPECT_TRUE(std::is_sorted(first.rbegin(), first.rend()));
			// The cursor is the last id already shown and is itself excluded: the first page holds
			// messages 24 to 5, the second 4 to 0. The lower-case ISIN must find the same forum.
			const std::vector<int64_t> second = Ids(Page("0", "&ISIN=es0113900j37&Plaza=55&IdMen=" + std::to_string(first.back())).Body);
			ASSERT_EQ(second.size(), 5u);
			EXPECT_EQ(second.back(), santander.front());
			// Below the oldest message the page is empty, which is a count of zero and not an
			// error.
			EXPECT_EQ(Page("0", "&ISIN=ES0113900J37&Plaza=55&IdMen=" + std::to_string(santander.front())).Body, "0[");
			// All values: every forum, the welcome too.
			const std::vector<int64_t> all = Ids(Page("0", "&ISIN=Todos&Plaza=55&IdMen=0").Body);
			EXPECT_EQ(all.front(), dax);
			// One user's messages.
			EXPECT_EQ(Ids(Page("100", "&Per=" + Id + "&IdMen=0").Body), std::vector<int64_t>({1}));
		}

		TEST_F(DataServerForum, ARecordHasEighteenFieldsOrTwentyTwoWithTheMessageItAnswers)
		{
			const int64_t q = AddMessage("ES0113900J37", "Pregunta");
			const int64_t a = AddMessage("ES0113900J37", "Respuesta", q);
			// One vote of 4 stars, so the vote count and the points differ and cannot be mixed up
			// unnoticed.
			S->Data().AddVote(a, std::stoll(Id), 4);
			const std::vector<Record> r = Records(Page("0", "&ISIN=ES0113900J37&Plaza=55&IdMen=0").Body);
			ASSERT_EQ(r.size(), 2u);
			// The newest comes first, so the answer is record 0 and the question it quotes record
			// 1.
			ASSERT_EQ(r[0].F.size(), 22u);
			EXPECT_EQ(r[0].Id(), a);
			EXPECT_EQ(r[0].F[1], "ES0113900J37");
			EXPECT_EQ(r[0].F[2], "55");
			EXPECT_EQ(r[0].F[3], "SAN");
			EXPECT_EQ(r[0].F[4], AnaId);
			EXPECT_EQ(r[0].F[6], "0");
			EXPECT_EQ(r[0].F[11], "ana");
			EXPECT_EQ(r[0].Text(), "Respuesta");
			// A message of the current day shows only its time, here the service's clock.
			EXPECT_EQ(r[0].F[14], "11:00");
			EXPECT_EQ(r[0].Answered(), q);
			EXPECT_EQ(r[0].F[16], "Pregunta");
			EXPECT_EQ(r[0].F[17], "ana");
			EXPECT_EQ(r[0].F[18], "1");
			EXPECT_EQ(r[0].F[20], "1") << "votes";
			EXPECT_EQ(r[0].F[21], "4") << "points";
			ASSERT_EQ(r[1].F.size(), 18u);
			EXPECT_EQ(r[1].Answered(), 0);
			// The time of another day carries its date.
			EXPECT_EQ(ForumText::TimeText(Wednesday11() - SecondsPerDay, Wednesday11()), "15/12/2026 11:00");
		}

		TEST_F(DataServerForum, TheTabsFilterBestNewsChartsPhotosAndThreads)
		{
			const int64_t q = AddMessage("ES0113900J37", "Pregunta");
			const int64_t a1 = AddMessage("ES0113900J37", "Uno", q);
			// Attachment "31" puts the message in the chart tab and "10" in the photo tab, while
			// the "12" further down must appear in neither.
			const int64_t chart = AddMessage("ES0113900J37", "Grafico", 0, "31");
			const int64_t photo = AddMessage("ES0113900J37", "Foto", 0, "10");
			const int64_t a2 = AddMessage("ES0113900J37", "Dos", q);
			AddMessage("ES0113900J37", "Sin adjunto", 0, "12");
			S->Data().AddVote(q, std::stoll(Id), 2);
			S->Data().AddVote(chart, std::stoll(Id), 5);
			const std::string value = "&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=0";
			// Only messages that have votes are listed. The chart has 5 points and the question 2,
			// but the chart is also the newer one, so this order alone does not tell sorting by
			// points from sorting by age.
			EXPECT_EQ(Ids(Page("23", value).Body), std::vector<int64_t>({chart, q}));
			EXPECT_EQ(Ids(Page("226", value).Body), std::vector<int64_t>({chart}));
			EXPECT_EQ(Ids(Page("228", value).Body), std::vector<int64_t>({photo}));
			// In a thread IdMen names the question instead of a page cursor. The answers come
			// oldest first, unlike the other lists, and the question itself is left out.
			EXPECT_EQ(Ids(Page("26", "&ISIN=Resp&IdMen=" + std::to_string(q) + "&IdUser=0").Body), std::vector<int64_t>({a1, a2}));
			EXPECT_EQ(Page("26", "&ISIN=Resp&IdMen=999&IdUser=0").Status, 404);
			// A user's shared charts.
			EXPECT_EQ(Ids(Page("226", "&ISIN=Todos&Plaza=1&IdMen=0&IdUser=" + AnaId).Body), std::vector<int64_t>({chart}));
			// The same request for a user who shared no chart gives an empty list.
			EXPECT_EQ(Page("226", "&ISIN=Todos&Plaza=1&IdMen=0&IdUser=" + Id).Body, "0[");
			// News: the house account's messages.
			EXPECT_EQ(Page("224", value).Body, "0[");
			// The news tab goes by the author's account, so the same kind of message by ana did
			// not count as news above.
			const std::optional<int64_t> house = S->Users().CreateAccount(ForumText::HouseAccount, "", "x-pass");
			NewForumMessage n;
			n.UserId = *house;
			n.Isin = "ES0113900J37";
			n.Plaza = "55";
			n.Text = "Noticia";
			const int64_t news = S->Data().AddForumMessage(n, S->Time().Now());
			EXPECT_EQ(Ids(Page("224", value).Body), std::vector<int64_t>({news}));
		}

		TEST_F(DataServerForum, APostIsKeptAsTypedAndReachesTheNextPriceUpdate)
		{
			const Reply r = S->Handle(
			    Post("/MensajeNuevo?Tipo=Unreal&ISIN=ES0113900J37&Plaza=55&Men=a%20aajikij%20b%22c%20-emo1:-emo10:-emo47:" + Session()));
			// The text arrives with "aajikij" where an "&" was meant, because a real "&" would end
			// the parameter; it is turned back before the message is stored.
			ASSERT_EQ(r.Status, 200);
			EXPECT_EQ(r.Body, "1");
			const std::optional<ForumMessageRecord> kept = S->Data().NewestForumMessage();
			ASSERT_TRUE(kept.has_value());
			// Codes 1 and 10 become their spans while 47 stays as typed. The colon closes the
			// number, so "-emo10:" must not be taken for code 1 followed by a zero.
			EXPECT_EQ(kept->Text, "a & b\"c " + ForumText::EmojiSpan(1) + ForumText::EmojiSpan(10) + "-emo47:");
			EXPECT_EQ(kept->UserId, std::stoll(Id));
			EXPECT_FALSE(kept->Percent.empty());
			// Markup is the lists' business: whatever was written is kept exactly.
			const std::string hostile = "<b>x</b>' OR '1'='1; DROP TABLE users; --";
			// The text is percent-encoded, so its quotes, equals sign and semicolon reach the
			// server as part of Men and are not read as query syntax.
			ASSERT_EQ(S->Handle(Post("/MensajeNuevo?Tipo=Unreal&ISIN=Todos&Plaza=55&Men=" +
			                         std::string("%3Cb%3Ex%3C%2Fb%3E%27%20OR%20%271%27%3D%271"
			                                     "%3B%20DROP%20TABLE%20users%3B%20--") +
			                         Session()))
			              .Body,
			    "1");
			EXPECT_EQ(S->Data().NewestForumMessage()->Text, hostile);
			EXPECT_EQ(S->Data().NewestForumMessage()->Isin, "Todos");
			// The next update carries it as the newest message.
			const Reply update = S->Handle(Post("/ValoresActuUnreal", "Valores=[&Foro=0"));
			EXPECT_NE(update.Body.find(std::to_string(S->Data().NewestForumMessage()->Id) + "[Todos[55[Todos["), std::string::npos);
		}

		TEST_F(DataServerForum, AnAnswerGoesToTheForumOfTheMessageItAnswers)
		{
			// The question is in another forum than the one named by the post below, so the test
			// can tell which of the two decides.
			const int64_t q = AddMessage("DE0008469008", "Frankfurt");
			ASSERT_EQ(
			    S->Handle(Post("/MensajeNuevo?Tipo=1&IDMen=" + std::to_string(q) + "&ISIN=ES0113900J37&Plaza=55&Men=Vale" + Session()))
			        .Body,
			    "1");
			const std::optional<ForumMessageRecord> kept = S->Data().NewestForumMessage();
			// The ISIN sent along with an answer is overridden by that of the question.
			EXPECT_EQ(kept->Isin, "DE0008469008");
			EXPECT_EQ(kept->ReplyId, q);
			EXPECT_EQ(kept->Text, "Vale");
		}

		TEST_F(DataServerForum, BadPostsAreRefusedAndChangeNothing)
		{
			const int64_t q = AddMessage("ES0113900J37", "Pregunta");
			// The question is stored before the dump, so only effects of the refused requests can
			// make a difference.
			const std::string before = S->Db().Dump();
			struct Case
			{
				std::string Target;
				int Status;
			} const cases[] = {
			    {"/MensajeNuevo?Tipo=Unreal&ISIN=ES0113900J37&Plaza=55&Men=hola&Uk=muerta&ik=" + Id, 403},
			    {"/MensajeNuevo?Tipo=Unreal&ISIN=ES0113900J37&Plaza=55&Men=hola&Uk=" + AnaKey + "&ik=" + Id, 403},
			    {"/MensajeNuevo?Tipo=Unreal&ISIN=XX0000000000&Plaza=55&Men=hola" + Session(), 404},
			    {"/MensajeNuevo?Tipo=Unreal&ISIN=ES0113900J37&Plaza=55&Men=%20%20" + Session(), 400},
			    {"/MensajeNuevo?Tipo=Unreal&ISIN=ES0113900J37&Plaza=55" + Session(), 400},
			    {"/MensajeNuevo?Tipo=Unreal&ISIN=ES0113900J37&Plaza=55&Men=" + std::string(2001, 'a') + Session(), 400},
			    {"/MensajeNuevo?Tipo=1&IDMen=999&ISIN=ES0113900J37&Plaza=55&Men=hola" + Session(), 404},
			    {"/MensajeNuevo?Tipo=1&IDMen=uno&ISIN=ES0113900J37&Plaza=55&Men=hola" + Session(), 400},
			    {"/MensajeNuevo?Tipo=Otro&Men=hola" + Session(), 404},
			    {"/ForoUnreal?Tipo=GuardoForoGuardo&IdMen=" + std::to_string(q) + "&Uk=muerta&ik=" + Id, 403},
			    {"/ForoUnreal?Tipo=GuardoForoGuardo&IdMen=999" + Session(), 404},
			    {"/ForoUnreal?Tipo=GuardoForoBorrar&IdMen=" + std::to_string(q) + Session(), 404},
			    {"/ForoUnreal?Tipo=150&IdMen=0&ISIN=Todos&Uk=muerta&ik=" + Id, 403},
			    {"/ForoUnreal?Tipo=0&ISIN=ES0113900J37&Plaza=55&IdMen=-1", 400},
			    {"/ForoUnreal?Tipo=0&ISIN=ES0113900J37&Plaza=55&IdMen=x", 400},
			    {"/ForoUnreal?Tipo=0&Plaza=55&IdMen=0", 400},
			    {"/ForoUnreal?Tipo=60&IdMen=0", 400},
			    {"/ForoUnreal?Tipo=100&Per=999&IdMen=0", 404},
			    {"/ForoUnreal?Tipo=7&ISIN=Todos", 404},
			};
			for (const Case& c : cases)
			{
				const Reply r = S->Handle(Post(c.Target));
				// The target is cut to 120 characters because one of them carries a text of 2001.
				EXPECT_EQ(r.Status, c.Status) << c.Target.substr(0, 120);
				EXPECT_EQ(r.Body, "0") << c.Target.substr(0, 120);
				EXPECT_FALSE(r.Error.empty()) << c.Target.substr(0, 120);
			}
			EXPECT_EQ(S->Db().Dump(), before);
		}

		TEST_F(DataServerForum, SavedMessagesBelongToTheSessionsUser)
		{
			const int64_t a = AddMessage("ES0113900J37", "Uno");
			const int64_t b = AddMessage("DE0008469008", "Dos");
			// The first message is saved twice and both requests succeed.
			for (const int64_t id : {a, b, a})
				ASSERT_EQ(S->Handle(Post("/ForoUnreal?Tipo=GuardoForoGuardo&IdMen=" + std::to_string(id) + Session())).Body, "1");
			// The repeated save neither lists the message twice nor moves it above the other one.
			EXPECT_EQ(Ids(Page("150", "&IdMen=0&ISIN=Todos" + Session()).Body), std::vector<int64_t>({b, a}));
			EXPECT_EQ(Ids(Page("150", "&IdMen=0&ISIN=ES0113900J37" + Session()).Body), std::vector<int64_t>({a}));
			EXPECT_EQ(Page("150", "&IdMen=0&ISIN=Todos&Uk=" + AnaKey + "&ik=" + AnaId).Body, "0[") << "ana saved none";
			// Ana did not save this message, so she gets 404, and demo's own removal afterwards
			// still finds it.
			EXPECT_EQ(
			    S->Handle(Post("/ForoUnreal?Tipo=GuardoForoBorrar&IdMen=" + std::to_string(a) + "&Uk=" + AnaKey + "&ik=" + AnaId)).Status,
			    404);
			ASSERT_EQ(S->Handle(Post("/ForoUnreal?Tipo=GuardoForoBorrar&IdMen=" + std::to_string(a) + Session())).Body, "1");
			EXPECT_EQ(Ids(Page("150", "&IdMen=0&ISIN=Todos" + Session()).Body), std::vector<int64_t>({b}));
		}

		TEST_F(DataServerForum, ChartListsShowWhatIsPublicUnlessTheAuthorAsks)
		{
			const int64_t ana = std::stoll(AnaId);
			// The argument 1 stores the document as that of a shared chart, where 0 further down
			// makes it a configuration; the flag after it says whether others may see it.
			const int64_t shared = S->Data().AddChartConfig(ana, "Canal", "<Ventana/>", 1, true, S->Time().Now());
			const int64_t hidden = S->Data().AddChartConfig(ana, "Privado", "<Ventana/>", 1, false, S->Time().Now());
			// The attachment holds the chart's number, which links the message to its document.
			AddMessage("ES0113900J37", "Mirad", 0, std::to_string(shared));
			AddMessage("ES0113900J37", "Solo yo", 0, std::to_string(hidden));
			const std::string charts = "&ISIN=ES0113900J37&Plaza=55&IdAmigo=" + AnaId + "&IdMen=0";
			FieldCursor open(Page("50", charts).Body);
			EXPECT_EQ(open.Int(), 1);
			// A record of this list starts with the chart's number and not with that of the
			// message; seven more fields follow.
			EXPECT_EQ(open.Int(), shared);
			EXPECT_EQ(open.Take(7), std::vector<std::string>({"ES0113900J37", "55", AnaId, "SAN", "ana", "Mirad", "11:00"}));
			// The first field is the count of records, which is all that needs comparing here.
			EXPECT_EQ(Fields(Page("50", charts + "&Uk=" + Key + "&ik=" + Id).Body)[0], "1") << "another user's session is not the author's";
			EXPECT_EQ(Fields(Page("50", charts + "&Uk=" + AnaKey + "&ik=" + AnaId).Body)[0], "2") << "the author sees both";
			// The cursor of this list is a chart number as well. The hidden chart was added last,
			// so only the shared one lies below it.
			const std::string below = "&ISIN=ES0113900J37&Plaza=55&IdAmigo=" + AnaId + "&IdMen=" + std::to_string(hidden);
			EXPECT_EQ(Fields(Page("50", below + "&Uk=" + AnaKey + "&ik=" + AnaId).Body)[0], "1") << "the next page, below its cursor";

			const int64_t config = S->Data().AddChartConfig(ana, "Medias", "<Ventana/>", 0, true, S->Time().Now());
			S->Data().AddChartConfig(ana, "Mia", "<Ventana/>", 0, false, S->Time().Now());
			// Without a session only the public configuration is listed, as number, name, author
			// and time.
			EXPECT_EQ(Page("60", "&IdAmigo=" + AnaId + "&IdMen=0").Body, "1[" + std::to_string(config) + "[Medias[ana[11:00[");
			EXPECT_EQ(Fields(Page("60", "&IdAmigo=" + AnaId + "&IdMen=0&Uk=" + AnaKey + "&ik=" + AnaId).Body)[0], "2");
			// Shared charts' documents are not the user's configurations.
			EXPECT_EQ(S->Data().Configurations(ana).size(), 2u);
		}

		TEST_F(DataServerForum, PicturesAreServedByPlainNameFromTheirFolder)
		{
			const std::string png = Pictures::Avatar(3, 48);
			// A picture is stored under a folder and a plain file name, and the path of a request
			// has to give exactly these two.
			S->Data().PutPicture("FotosPeq", "ana.png", png);
			// A doubled slash at the start of the path is accepted as well.
			for (const char* path : {"/FotosPeq/ana.png", "//FotosPeq/ana.png"})
			{
				const Reply r = S->Handle(Get(path));
				EXPECT_EQ(r.Status, 200) << path;
				EXPECT_EQ(r.ContentType, "image/png");
				EXPECT_EQ(r.Body, png);
			}
			// Another folder, a step through the parent folder, a name with a leading dot, an
			// empty name and a nested one are each refused as not found.
			for (const char* path : {"/Fotos/ana.png", "/FotosPeq/../FotosPeq/ana.png", "/FotosPeq/.ana.png", "/FotosPeq/",
			         "/FotosPeq/a/b.png", "/GrafUserMenPeq/ana.png"})
				EXPECT_EQ(S->Handle(Get(path)).Status, 404) << path;
			EXPECT_EQ(Pictures::ContentType(Pictures::Photo(1, 20, 10)), "image/png");
			// The type is recognised from the leading bytes and not from a file extension; a
			// format that is not served gives an empty type.
			EXPECT_EQ(Pictures::ContentType("\xFF\xD8\xFF\xE0"), "image/jpeg");
			EXPECT_EQ(Pictures::ContentType("GIF89a"), "");
		}

		TEST(DataServerDemoForum, TheSeededForumsHaveAnswersPhotosChartsAndEveryPictureTheyName)
		{
			// This test stands outside the fixture because it needs a service whose demo forum is
			// switched on by an option.
			Options o = TestOptions();
			o.DemoForum = true;
			std::unique_ptr<Service> S = MakeService(Wednesday11(), o);
			const std::string all = S->Handle(Post("/ForoUnreal?Tipo=0&ISIN=Todos&Plaza=55&IdMen=0")).Body;
			const std::vector<Record> page = Records(all);
			ASSERT_GE(page.size(), 10u);
			EXPECT_EQ(page.front().Text(), "Bienvenido al foro del IBEX 35.") << "the welcome stays the newest";
			int answers = 0, photos = 0, charts = 0;
			for (const Record& r : page)
			{
				// The comparison yields 0 or 1, so this counts the answers.
				answers += r.Answered() != 0;
				const std::string avatar = r.F[12];
				// rfind limited to position 0 tests for a prefix. The avatar path must begin with
				// "Fotos/", since the next line cuts off exactly those six characters to ask for
				// the small version.
				ASSERT_EQ(avatar.rfind("Fotos/", 0), 0u) << avatar;
				EXPECT_EQ(S->Handle(Get("//FotosPeq/" + avatar.substr(6))).Status, 200) << avatar;
				// For a photo, field 7 is the file name in both the small and the large folder.
				// For a chart, field 6 itself is the number that the picture's name is built from.
				if (r.F[6] == "10")
				{
					++photos;
					EXPECT_EQ(S->Handle(Get("/GrafUserMenPeq/" + r.F[7])).Status, 200);
					EXPECT_EQ(S->Handle(Get("/GrafUserMen/" + r.F[7])).Status, 200);
				}
				else if (r.F[6] != "0")
				{
					++charts;
					EXPECT_EQ(S->Handle(Get("/FilesCompartirPeq/" + r.F[6] + "Grafico.jpg")).Status, 200);
					EXPECT_EQ(S->Handle(Get("/FilesCompartir/" + r.F[6] + "Grafico.jpg")).Status, 200);
				}
			}
			EXPECT_GE(answers, 3);
			EXPECT_GE(photos, 2);
			EXPECT_GE(charts, 2);
			EXPECT_NE(S->Handle(Post("/ForoUnreal?Tipo=224&ISIN=ES0SI0000005&Plaza=55&IdMen=0")).Body, "0[");
			EXPECT_NE(S->Handle(Post("/ForoUnreal?Tipo=23&ISIN=Todos&Plaza=55&IdMen=0")).Body, "0[");
		}

	} // namespace
} // namespace DataServerTest

namespace DataServerTest
{
	namespace
	{

		// One room of the room list: ISIN, market, long and short name, messages, change, time, text, author.
		std::vector<std::vector<std::string>> Rooms(const std::string& body)
		{
			FieldCursor c(body);
			const int64_t n = c.Int();
			std::vector<std::vector<std::string>> out;
			// Each room is a fixed nine fields, with no optional part as in a message record.
			for (int64_t i = 0; i < n; ++i)
				out.push_back(c.Take(9));
			EXPECT_TRUE(c.AtEnd());
			return out;
		}

		TEST_F(DataServerForum, TheRoomListNamesEachValuesForumWithItsCountAndNewestMessage)
		{
			// Read before the messages are added, so the test can check how the count grows
			// instead of relying on an initial number.
			const std::vector<std::vector<std::string>> before = Rooms(Page("20", "&ISIN=Lista&Plaza=55&IdMen=0&IdUser=0").Body);
			const auto find = [](const std::vector<std::vector<std::string>>& rooms, const std::string& isin)
			{
				for (const std::vector<std::string>& r : rooms)
					if (r[0] == isin)
						return r;
				// An empty record means there is no such room; callers test for that before
				// reading a field.
				return std::vector<std::string>();
			};
			const std::vector<std::string> earlier = find(before, "ES0113900J37");
			// A forum without messages may be absent from the list and then counts as zero.
			const int64_t known = earlier.empty() ? 0 : std::stoll(earlier[4]);
			AddMessage("ES0113900J37", "Primero");
			AddMessage("ES0113900J37", "Segundo [con corchete]");
			AddMessage("DE0008469008", "Frankfurt");
			// The keyword is accepted in lower case too.
			const std::vector<std::vector<std::string>> rooms = Rooms(Page("20", "&ISIN=lista&Plaza=55&IdMen=0&IdUser=0").Body);
			ASSERT_FALSE(rooms.empty());
			EXPECT_EQ(rooms[0][0], "DE0008469008") << "the newest message's forum first";
			EXPECT_EQ(rooms[0][1], "22");
			const std::vector<std::string> san = find(rooms, "ES0113900J37");
			ASSERT_EQ(san.size(), 9u);
			const ValueInfo* value = S->Values().Find("ES0113900J37", "55");
			ASSERT_NE(value, nullptr);
			EXPECT_EQ(san[2], value->LongName);
			EXPECT_EQ(san[3], value->ShortName);
			// Two messages were added to this forum; the one for Frankfurt must not be counted
			// here.
			EXPECT_EQ(std::stoll(san[4]), known + 2);
			EXPECT_NE(san[5].find(','), std::string::npos) << "a change with a decimal comma: " << san[5];
			// A tiny negative change rounded to two decimals must not keep its minus sign.
			EXPECT_NE(san[5], "-0,00");
			EXPECT_EQ(san[6], "11:00");
			// Only the opening bracket ends a field, so it alone is replaced; the closing one
			// stays as typed.
			EXPECT_EQ(san[7], "Segundo (con corchete]") << "a \"[\" in a text cannot end its field";
			EXPECT_EQ(san[8], "ana");
			EXPECT_TRUE(find(rooms, "Todos").empty()) << "a room is a value's forum";
			// The room list needs its keyword in ISIN; a real ISIN in that place is a bad request.
			const Reply wrong = Page("20", "&ISIN=ES0113900J37&Plaza=55&IdMen=0");
			EXPECT_EQ(wrong.Status, 400);
			EXPECT_EQ(wrong.Body, "0");
		}

		TEST_F(DataServerForum, TheVotesReplySaysWhatTheSessionsUserMayDo)
		{
			const int64_t ana = std::stoll(AnaId);
			const int64_t demo = std::stoll(Id);
			const LocalSeconds now = S->Time().Now();
			// Returns the first field of the reply, the code for what the asking user may do with
			// the message.
			const auto standing = [&](int64_t message, const std::string& session)
			{
				const Reply r = Page("VotoVerUnreal", "&IdMen=" + std::to_string(message) + session);
				EXPECT_EQ(r.Status, 200) << r.Error;
				return FieldCursor(r.Body).Next();
			};
			struct Case
			{
				const char* What;
				// Receives the id of the message about to be asked about, and puts the store into
				// the state the case describes.
				std::function<void(int64_t message)> Prepare;
				bool Own;
				const char* Status;
			};
			// "0" means the user may vote; the other codes give the reason why not: "3" voted
			// already, "4" own message, "5" too many votes to this author within a day, "100"
			// ignored by the author.
			const std::vector<Case> cases = {
			    {"another user's message", [](int64_t) {}, false, "0"},
			    {"the user's own message", [](int64_t) {}, true, "4"},
			    {"a message voted already", [&](int64_t m) { S->Data().AddVote(m, demo, 3, now - 60); }, false, "3"},
			    {"ignored by the author",
			        [&](int64_t) { S->Db().Run("INSERT INTO blocks (blocker_id, blocked_id, created) VALUES (?, ?, ?)", ana, demo, now); },
			        false, "100"},
			    {"five votes to the author today",
			        [&](int64_t)
			        {
				        // The votes are placed one to five hours before 11:00, from 10:00 back to
				        // 6:00, each on a different message because a message takes only one vote
				        // per user.
				        for (int i = 0; i < 5; ++i)
					        S->Data().AddVote(AddMessage("ES0113900J37", "Otro"), demo, 5, now - 3600 * (i + 1));
			        },
			        false, "5"},
			    {"five votes to the author, older than a day",
			        [&](int64_t)
			        {
				        // Twenty-five hours back is just past the day, so these five votes no
				        // longer block a new one.
				        for (int i = 0; i < 5; ++i)
					        S->Data().AddVote(AddMessage("ES0113900J37", "Viejo"), demo, 5, now - 25 * 3600);
			        },
			        false, "0"},
			};
			for (const Case& c : cases)
			{
				// Each case starts from a new service so that the votes and the block of one do
				// not affect the next. The keys of the old service are useless then, hence the new
				// logins. The ids and the time captured before the loop are not read again, so
				// they hold only while a new service gives the same ones.
				S = MakeService();
				Login("demo", "demo-pass", Id, Key);
				S->Users().CreateAccount("ana", "", "ana-pass");
				Login("ana", "ana-pass", AnaId, AnaKey);
				const int64_t m = AddMessage("ES0113900J37", "Valorame");
				c.Prepare(m);
				EXPECT_EQ(standing(m, c.Own ? "&Uk=" + AnaKey + "&ik=" + AnaId : Session()), c.Status) << c.What;
			}
		}

		TEST_F(DataServerForum, AVoteIsTakenOnceAndCountsWithItsVoterAndStars)
		{
			const int64_t m = AddMessage("ES0113900J37", "Valorame");
			const std::string id = "&IdMen=" + std::to_string(m);
			// IdAmigo carries the stars here. A refused vote also has the body "0", so the proof
			// that this one was taken is the list read next.
			EXPECT_EQ(Page("VotoUnreal", id + "&IdAmigo=4" + Session()).Body, "0");
			FieldCursor c(Page("VotoVerUnreal", id + Session()).Body);
			EXPECT_EQ(c.Next(), "3");
			EXPECT_EQ(c.Int(), 1);
			// A vote is listed as stars, voter's name, voter's id and time.
			EXPECT_EQ(c.Take(4), std::vector<std::string>({"4", "demo", Id, "11:00"}));
			// The author sees the votes of their own message.
			EXPECT_EQ(FieldCursor(Page("VotoVerUnreal", id + "&Uk=" + AnaKey + "&ik=" + AnaId).Body).Next(), "4");
			const auto ana = S->Data().FindUserById(std::stoll(AnaId));
			ASSERT_TRUE(ana);
			// The author's own record counts the votes received.
			EXPECT_EQ(ana->Votes, 1);
		}

		TEST_F(DataServerForum, RefusedVotesChangeNothing)
		{
			const int64_t m = AddMessage("ES0113900J37", "Valorame");
			const std::string id = "&IdMen=" + std::to_string(m);
			EXPECT_EQ(Page("VotoUnreal", id + "&IdAmigo=2" + Session()).Body, "0");
			// With the vote above these make five to the same author within a day, which uses up
			// demo's allowance.
			for (int i = 0; i < 4; ++i)
				S->Data().AddVote(AddMessage("ES0113900J37", "Otro"), std::stoll(Id), 5, S->Time().Now() - 60);
			// Has no vote yet, so a refusal for it cannot come from voting twice.
			const int64_t sixth = AddMessage("ES0113900J37", "Sexto");
			const std::string before = S->Db().Dump();
			struct Case
			{
				std::string Rest;
				int Status;
			};
			// With the allowance used up, stars of 0, 6 or "3,5" still give 400 and not 403, so
			// the value is judged before the limit.
			const std::vector<Case> cases = {
			    {id + "&IdAmigo=3" + Session(), 403},                                // a second vote
			    {id + "&IdAmigo=3&Uk=" + AnaKey + "&ik=" + AnaId, 403},              // the author's own
			    {"&IdMen=" + std::to_string(sixth) + "&IdAmigo=3" + Session(), 403}, // a sixth vote to ana today
			    {"&IdMen=" + std::to_string(sixth) + "&IdAmigo=0" + Session(), 400}, // stars outside 1 to 5
			    {"&IdMen=" + std::to_string(sixth) + "&IdAmigo=6" + Session(), 400},
			    {"&IdMen=" + std::to_string(sixth) + "&IdAmigo=3,5" + Session(), 400},
			    {"&IdMen=x&IdAmigo=3" + Session(), 400},                                  // an unreadable id
			    {"&IdMen=999999&IdAmigo=3" + Session(), 404},                             // no such message
			    {"&IdMen=" + std::to_string(sixth) + "&IdAmigo=3&Uk=dead&ik=" + Id, 403}, // a dead key
			};
			for (const Case& c : cases)
			{
				const Reply r = Page("VotoUnreal", c.Rest);
				EXPECT_EQ(r.Status, c.Status) << c.Rest;
				EXPECT_EQ(r.Body, "0") << c.Rest;
				EXPECT_FALSE(r.Error.empty()) << c.Rest;
			}
			// Asking about the votes needs a living key as well, not only casting one.
			EXPECT_EQ(Page("VotoVerUnreal", "&IdMen=" + std::to_string(sixth) + "&Uk=dead&ik=" + Id).Status, 403);
			EXPECT_EQ(S->Db().Dump(), before);
		}

	} // namespace
} // namespace DataServerTest
