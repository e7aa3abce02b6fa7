/*
 * Checks registration and the sign-in that passes through a browser. Registration tests send name,
 * password and e-mail to the login address, then look into the database for what was stored. In
 * the browser sign-in the terminal polls with a ticket while the user enters the password on a
 * page carrying the same ticket; a correct password binds the ticket to a session, and the next
 * poll collects name, id and key. The last test works on SignInTickets directly, with times passed
 * in by hand.
 */
#include "DataServer/SignInTickets.h"
#include "TestSupport.h"

#include <thread>

namespace DataServerTest
{
	namespace
	{

		// 32 digits, a form the service accepts; MalformedTicketsAreRefused shows 3 digits, 65
		// digits and a trailing letter being turned away.
		const std::string Ticket = "48213957730216648801937520014433";

		// Does no escaping. Callers pass text that is already percent-encoded, so "name%5B1"
		// reaches the service as "name[1"; a raw "&" would start another field.
		std::string Form(const std::string& name, const std::string& password, const std::string& email)
		{
			return "Nombre=" + name + "&Contra=" + password + "&Email=" + email;
		}

		// Returns the first column of the first row, or -1 when there is no row, which keeps that
		// apart from a count of 0. Parameters are numbered from 1 and columns from 0. The lock is
		// declared before the statement, so it is released only after the statement is gone.
		int64_t Count(Service& s, const std::string& sql, const std::string& bound)
		{
			auto lock = s.Db().Lock();
			auto st = s.Db().Prepare(sql);
			st.Bind(1, bound);
			return st.Step() ? st.Int(0) : -1;
		}

		TEST(DataServerRegistration, StoresTheUserOnceWithASaltedHash)
		{
			auto s = MakeService();
			const Reply r =
			    s->Handle(Post("/Login?Estado=RegisUnreal", Form("Jos%C3%A9%20Luis", "clave-Secreta1", "jose%40correo.prueba")));
			ASSERT_EQ(r.Status, 200) << r.Error;
			// Success is a bare "0" without a field end, whereas a refusal is "1[".
			EXPECT_EQ(r.Body, "0");

			EXPECT_EQ(Count(*s, "SELECT COUNT(*) FROM users WHERE name = ?", "José Luis"), 1);
			EXPECT_EQ(Count(*s, "SELECT COUNT(*) FROM users WHERE email = ?", "jose@correo.prueba"), 1);
			EXPECT_EQ(s->Db().Dump().find("clave-Secreta1"), std::string::npos) << "the password is stored in the clear";
			const std::optional<UserRecord> user = s->Data().FindUserByName("José Luis");
			ASSERT_TRUE(user);
			EXPECT_EQ(user->Salt.size(), 16u);
			EXPECT_EQ(user->Hash.size(), 32u);

			// The new account logs in; the name cannot be taken again, in any letter case.
			EXPECT_NE(s->Handle(Post("/Login?Estado=LogUnreal&Version=112", "Nombre=Jos%C3%A9%20Luis&Contra=clave-Secreta1")).Body, "1[");
			const std::string before = s->Db().Dump();
			// Password and e-mail are new, so only the name can cause the refusal. Just the ASCII
			// letters change case; the é is the same in both spellings.
			const Reply again = s->Handle(Post("/Login?Estado=RegisUnreal", Form("JOSé%20luis", "otra-clave-9", "otro%40correo.prueba")));
			EXPECT_EQ(again.Status, 200);
			EXPECT_EQ(again.Body, "1[");
			EXPECT_FALSE(again.Error.empty());
			EXPECT_EQ(s->Db().Dump(), before);
			// The address form with the fields in the query is accepted too.
			EXPECT_EQ(s->Handle(Get("/Login?Estado=RegisUnreal&Nombre=Pedro&Contra=pedro-clave&Email=p%40a.es")).Body, "0");
		}

		TEST(DataServerRegistration, RacingRegistrationsOfOneNameStoreItOnce)
		{
			auto s = MakeService();
			std::vector<std::thread> threads;
			// Sized before the threads start: each one writes its own element, and the vector
			// never reallocates under them.
			std::vector<Reply> replies(8);
			for (size_t i = 0; i < replies.size(); ++i)
			{
				// i is captured by value because the loop changes it while earlier threads may
				// still be running.
				threads.emplace_back(
				    [&s, &replies, i] {
					    replies[i] = s->Handle(
					        Post("/Login?Estado=RegisUnreal", Form("Carrera", "clave-" + std::to_string(i) + "-larga", "c%40c.es")));
				    });
			}
			for (std::thread& t : threads)
				t.join();
			int stored = 0;
			for (const Reply& r : replies)
			{
				EXPECT_EQ(r.Status, 200);
				// The comparison adds 1 for each request told it succeeded. Together with the
				// count in the table this shows that the one success matches the one row.
				stored += r.Body == "0";
			}
			EXPECT_EQ(stored, 1);
			EXPECT_EQ(Count(*s, "SELECT COUNT(*) FROM users WHERE name = ?", "Carrera"), 1);
		}

		TEST(DataServerRegistration, BadFieldsAreRefusedAndStoreNothing)
		{
			auto s = MakeService();
			const std::string before = s->Db().Dump();
			// A field that is present but unacceptable is answered with status 200 and "1[". The
			// names include one of 3 and one of 21 characters, a decoded "[", a line break, a text
			// direction override, bytes that are not UTF-8, and the taken name demo. The longest
			// e-mail is 95 + 5 = 100 characters once decoded.
			struct Case
			{
				std::string Name, Password, Email;
				int Status;
			} cases[] = {
			    {"abc", "password1", "a@b.es", 200},
			    {std::string(21, 'n'), "password1", "a@b.es", 200},
			    {"%27%20OR%20%271%27%3D%271", "password1", "a@b.es", 200},
			    {"x%27%3B%20DROP%20TABLE%20users%3B--", "password1", "a@b.es", 200},
			    {"name%5B1", "password1", "a@b.es", 200},
			    {"bad%0Aname", "password1", "a@b.es", 200},
			    {"%20lead", "password1", "a@b.es", 200},
			    {"%E2%80%AEevil", "password1", "a@b.es", 200},
			    {"%FF%FEname", "password1", "a@b.es", 200},
			    {"goodname", "short", "a@b.es", 200},
			    {"goodname", std::string(21, 'p'), "a@b.es", 200},
			    {"goodname", "pass%00word1", "a@b.es", 200},
			    {"goodname", "password1", "no-at-sign", 200},
			    {"goodname", "password1", "a%40b%40c.es", 200},
			    {"goodname", "password1", "x%27--%40b.es", 200},
			    {"goodname", "password1", "%3Cscript%3E%40b.es", 200},
			    {"goodname", "password1", std::string(95, 'e') + "%40b.es", 200},
			    {"demo", "password1", "a@b.es", 200},
			};
			for (const Case& c : cases)
			{
				const Reply r = s->Handle(Post("/Login?Estado=RegisUnreal", Form(c.Name, c.Password, c.Email)));
				EXPECT_EQ(r.Status, c.Status) << c.Name << " " << c.Password << " " << c.Email;
				EXPECT_EQ(r.Body, "1[") << c.Name << " " << c.Password << " " << c.Email;
				EXPECT_FALSE(r.Error.empty()) << c.Name;
			}
			// A field that is missing altogether is an error of the request, so the status is 400
			// here and not 200.
			for (const char* missing :
			    {"Contra=password1&Email=a%40b.es", "Nombre=goodname&Email=a%40b.es", "Nombre=goodname&Contra=password1"})
			{
				const Reply r = s->Handle(Post("/Login?Estado=RegisUnreal", missing));
				EXPECT_EQ(r.Status, 400) << missing;
				EXPECT_NE(r.Body, "0[");
			}
			// One comparison covers both loops, so a row left by any of the refused requests would
			// show.
			EXPECT_EQ(s->Db().Dump(), before);
		}

		// Plays both sides of the sign-in: Poll() is the terminal, which sends the ticket as Uk,
		// and SignIn() is the browser's form, which sends it as IdTick. With their defaults both
		// use the same Ticket and so meet.
		class DataServerWebSignIn : public ::testing::Test
		{
		protected:
			DataServerWebSignIn() : S(MakeService()) {}
			Reply Poll(const std::string& ticket = Ticket) { return S->Handle(Get("/Login?Estado=LogGooEspe&Uk=" + ticket)); }
			Reply SignIn(const std::string& password, const std::string& ticket = Ticket)
			{
				return S->Handle(Post("/LogZendavo", "IdTick=" + ticket + "&Nombre=demo&Contra=" + password));
			}
			std::unique_ptr<Service> S;
		};

		TEST_F(DataServerWebSignIn, TheBrowserBindsTheTicketAndThePollAnswersItOnce)
		{
			// An unbound ticket is no error: "0" tells the terminal to go on polling.
			EXPECT_EQ(Poll().Body, "0");
			const Reply page = S->Handle(Get("/LogZendavo?&IdTick=" + Ticket));
			ASSERT_EQ(page.Status, 200);
			EXPECT_EQ(page.ContentType, "text/html; charset=utf-8");
			EXPECT_NE(page.Body.find("<form method=\"post\" action=\"/LogZendavo\">"), std::string::npos);
			EXPECT_NE(page.Body.find("value=\"" + Ticket + "\""), std::string::npos);

			// A wrong password returns the page with a message under status 200 and leaves the
			// ticket unbound, so the right password can still follow.
			const Reply wrong = SignIn("not-the-password");
			EXPECT_EQ(wrong.Status, 200);
			EXPECT_NE(wrong.Body.find("Fallo en usuario o password"), std::string::npos);
			EXPECT_EQ(Poll().Body, "0");

			const Reply right = SignIn("demo-pass");
			ASSERT_EQ(right.Status, 200);
			EXPECT_NE(right.Body.find("Usuario conectado"), std::string::npos);
			// A ticket waiting for its poll cannot be bound to another session.
			EXPECT_EQ(SignIn("demo-pass").Status, 403);

			FieldCursor c(Poll().Body);
			EXPECT_EQ(c.Next(), "demo");
			const std::string id = c.Next();
			EXPECT_EQ(id, std::to_string(S->DemoUserId()));
			const std::string key = c.Next();
			EXPECT_TRUE(c.AtEnd());
			// The key must be a working session: CheckSession accepts it with the id, and the
			// login that takes a key instead of a password does too.
			EXPECT_TRUE(S->Users().CheckSession(key, id));
			EXPECT_NE(S->Handle(Post("/Login?Estado=LogUnrealGoo&Version=112", "ik=" + id + "&uk=" + key)).Body, "1[");
			// Once only.
			EXPECT_EQ(Poll().Body, "0");
		}

		TEST_F(DataServerWebSignIn, AnExpiredTicketKeepsAnsweringZero)
		{
			ASSERT_EQ(SignIn("demo-pass").Status, 200);
			// The clock moves by exactly the lifetime, so a ticket already counts as expired at
			// that second, not one later.
			S->Time().Set(S->Time().Now() + SignInTickets::LifetimeSeconds);
			EXPECT_EQ(Poll().Body, "0");
			EXPECT_EQ(Poll().Body, "0");
			// A ticket that was never bound gets the same answer, so the reply does not tell it
			// from an expired one.
			EXPECT_EQ(Poll("99999999999999999999").Body, "0");
		}

		TEST_F(DataServerWebSignIn, MalformedTicketsAreRefused)
		{
			for (const std::string& bad :
			    {std::string("123"), std::string("1234567890123456x"), std::string(65, '1'), std::string("%27%20OR%201")})
			{
				// Poll, form post and form page each take the ticket on their own, so each must
				// refuse it.
				EXPECT_EQ(Poll(bad).Status, 400) << bad;
				EXPECT_EQ(SignIn("demo-pass", bad).Status, 400) << bad;
				EXPECT_EQ(S->Handle(Get("/LogZendavo?IdTick=" + bad)).Status, 400) << bad;
			}
			EXPECT_EQ(S->Handle(Get("/Login?Estado=LogGooEspe")).Status, 400);
		}

		TEST_F(DataServerWebSignIn, ThePlatformSignInIsRefusedAndThePlainPagesAnswer)
		{
			EXPECT_EQ(
			    S->Handle(Post("/Login?Estado=LoginFireBase&Nombre=demo&Email=demo%40localhost&Uk=uid&Foto=x&Version=112")).Body, "1[");
			// The external sign-in page leads on to the own form with the same ticket, and only with a real one.
			EXPECT_NE(S->Handle(Get("/Identity/Account/ExternalLogin?provider=Google&IdTick=" + Ticket))
			              .Body.find("href=\"/LogZendavo?IdTick=" + Ticket + "\""),
			    std::string::npos);
			// The ticket decodes to a quote, ">" and a script tag, which would close the link's
			// attribute if copied into the page unchanged.
			EXPECT_EQ(S->Handle(Get("/Identity/Account/ExternalLogin?provider=Google&IdTick=%22%3E%3Cscript%3E")).Body.find("<script>"),
			    std::string::npos);
			for (const char* page :
			    {"/Identity/Account/ExternalLogin?provider=Google&IdTick=1", "/Identity/Account/ForgotPassword", "/Condiciones"})
			{
				// The ExternalLogin page still answers 200 for the too short ticket "1", whereas
				// /LogZendavo gives 400 for a malformed one.
				const Reply r = S->Handle(Get(page));
				EXPECT_EQ(r.Status, 200) << page;
				EXPECT_EQ(r.ContentType, "text/html; charset=utf-8") << page;
				EXPECT_NE(r.Body.find("<h1>"), std::string::npos) << page;
			}
		}

		TEST(DataServerSignInTickets, PendingTicketsAreBounded)
		{
			SignInTickets t;
			for (size_t i = 0; i < SignInTickets::MaxPending; ++i)
				ASSERT_TRUE(t.Bind(std::to_string(1000000000000000ULL + i), {1, "a", "k"}, 0));
			// Still time 0, so nothing has expired and the table is full.
			EXPECT_FALSE(t.Bind("9999999999999999", {1, "a", "k"}, 0));
			// Expired ones make room.
			EXPECT_TRUE(t.Bind("9999999999999999", {1, "a", "k"}, SignInTickets::LifetimeSeconds));
			// The tickets bound at 0 all expire together, which leaves only the one just added.
			EXPECT_EQ(t.Pending(), 1u);
		}

	} // namespace
} // namespace DataServerTest
