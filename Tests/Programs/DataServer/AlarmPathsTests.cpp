/*
 * Drives the alarm requests through the service as two logged-in users, and compares each reply
 * with the alarms in the store. The fixture logs in first, because the requests carry a session
 * key and user id that come from the login reply. Price alarms (kinds 0 and 1) can be created and
 * edited, while for notices, such as kind 8, just the flags change. The last test takes a database
 * dump before a series of refused requests and expects the same dump after them.
 */
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		class DataServerAlarms : public ::testing::Test
		{
		protected:
			// The login reply starts with the user id and then the key, so the two reads must stay
			// in this order. EXPECT is used because the ASSERT macros return from the function,
			// which a constructor does not allow.
			DataServerAlarms() : S(MakeService())
			{
				FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body);
				Id = c.Next();
				Key = c.Next();
				EXPECT_TRUE(S->Users().CreateAccount("Otra", "otra@example.org", "otra-pass").has_value());
				FieldCursor o(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=Otra&Contra=otra-pass&Version=112")).Body);
				OtherId = o.Next();
				OtherKey = o.Next();
			}

			// Key and id are passed separately so that a test can pair a real id with a dead key,
			// or act as the other user.
			std::string Session(const std::string& key, const std::string& id) const { return "&Uk=" + key + "&ik=" + id; }
			std::string Session() const { return Session(Key, Id); }

			Reply List(const std::string& session) { return S->Handle(Get("/CarterasUnreal?Tipo=1" + session)); }

			// The value is passed as raw text, so that wrong ones such as "2" or "x" can be sent
			// too.
			Reply Option(const std::string& state, int64_t alarm, const std::string& value, const std::string& session)
			{
				return S->Handle(Get(
				    "/CotizacionComprar?Tipo=Unreal&Estado=" + state + session + "&IdAlar=" + std::to_string(alarm) + "&Valor=" + value));
			}

			// The alarm dialog's forms, as the terminal sends them.
			Reply Save(const std::string& state, const std::string& flags, const std::string& isin, const std::string& plaza,
			    const std::string& price, const std::string& kind, const std::string& id, const std::string& session)
			{
				// An empty id leaves the IdAlar field out, which is the form for a new alarm; an
				// edit names the alarm it changes.
				return S->Handle(Post("/CotizacionComprar?Estado=" + state + flags + "&ISIN=" + isin + "&Plaza=" + plaza +
				                      "&Precio=" + price + "&Tipo=" + kind + (id.empty() ? "" : "&IdAlar=" + id) + session));
			}

			// Reads the store afresh on each call, so a result kept by a test stays a snapshot
			// from before later requests.
			std::vector<AlarmRecord> Mine() { return S->Data().Alarms(std::stoll(Id)); }

			std::unique_ptr<Service> S;
			std::string Id, Key, OtherId, OtherKey;
		};

		// The digits are the resulting Flags in stored order: Sonido 1, Prio 0, ConEmail 0. The
		// form sends them in a different order.
		const std::string Flags100 = "&ConEmail=0&Email=No&Sonido=1&Prio=0";

		TEST_F(DataServerAlarms, TheListHoldsTheSeededKindsInNineFieldsAndTheQuotesOfTheirValues)
		{
			const std::vector<AlarmRecord> seeded = Mine();
			std::vector<int64_t> kinds;
			for (const AlarmRecord& a : seeded)
				kinds.push_back(a.Kind);
			// The order matters as well as the content, since a later test picks the alarm of kind
			// 8 by its position.
			EXPECT_EQ(kinds, (std::vector<int64_t>{0, 1, 2, 4, 5, 8}));
			const Reply r = List(Session());
			ASSERT_EQ(r.Status, 200) << r.Error;
			FieldCursor c(r.Body);
			ASSERT_EQ(c.Int(), static_cast<int64_t>(seeded.size()));
			for (const AlarmRecord& a : seeded)
			{
				EXPECT_EQ(c.Int(), a.Id);
				EXPECT_EQ(c.Next(), "0");
				EXPECT_EQ(c.Next(), a.Text1);
				EXPECT_EQ(c.Next(), a.Text2);
				// Kinds 0 and 1 hold prices written with four decimals, while the other thresholds
				// are compared as whole numbers.
				EXPECT_NEAR(c.Number(), a.Threshold, a.Kind <= 1 ? 1e-4 : 0.5);
				EXPECT_EQ(c.Int(), a.Kind);
				EXPECT_EQ(c.Int(), a.Flags[0]);
				EXPECT_EQ(c.Int(), a.Flags[1]);
				EXPECT_EQ(c.Int(), a.Flags[2]);
			}
			// The IBEX, SANTANDER and SABADELL: a user's id brings no quote.
			const int64_t quotes = c.Int();
			EXPECT_EQ(quotes, 3);
			for (int64_t i = 0; i < quotes; ++i)
			{
				const std::string isin = c.Next();
				EXPECT_TRUE(isin == "ES0SI0000005" || isin == "ES0113900J37" || isin == "ES0113860A34") << isin;
				// Each quote has 20 fields. The first was read above, so 19 are skipped to reach
				// the next quote.
				for (int f = 1; f < 20; ++f)
					c.Next();
			}
			EXPECT_TRUE(c.AtEnd());

			// A user without alarms gets two zero counts.
			EXPECT_EQ(List(Session(OtherKey, OtherId)).Body, "0[0[");
		}

		TEST_F(DataServerAlarms, NewAndModifiedAlarmsAndTheirOptionsAreTheSessionUsersOwn)
		{
			const size_t before = Mine().size();
			// The ISIN is sent in lower case and must be stored in upper case. Prices are sent
			// with a decimal point, although the list prints a comma.
			Reply r = Save("Alar", "&ConEmail=1&Email=No&Sonido=0&Prio=1", "es0113900j37", "55", "12.5000", "0", "", Session());
			ASSERT_EQ(r.Status, 200) << r.Error;
			EXPECT_EQ(r.Body, "0");
			std::vector<AlarmRecord> mine = Mine();
			ASSERT_EQ(mine.size(), before + 1);
			// The newest alarm comes last in the list, so back() is the one just saved and the
			// seeded alarms keep their positions.
			const AlarmRecord added = mine.back();
			EXPECT_EQ(added.Text1, "ES0113900J37");
			EXPECT_EQ(added.Kind, 0);
			EXPECT_DOUBLE_EQ(added.Threshold, 12.5);
			EXPECT_EQ(added.Flags, (std::array<int64_t, 3>{0, 1, 1}));

			r = Save("AlarModNue", Flags100, "ES0113900J37", "55", "11.2500", "1", std::to_string(added.Id), Session());
			ASSERT_EQ(r.Status, 200) << r.Error;
			AlarmRecord changed = *S->Data().FindAlarm(std::stoll(Id), added.Id);
			EXPECT_EQ(changed.Kind, 1);
			EXPECT_DOUBLE_EQ(changed.Threshold, 11.25);
			EXPECT_EQ(changed.Flags, (std::array<int64_t, 3>{1, 0, 0}));

			// A notice keeps its kind and count; only its flags change.
			const AlarmRecord user = mine[5];
			ASSERT_EQ(user.Kind, 8);
			r = Save(
			    "AlarModNue", "&ConEmail=1&Email=No&Sonido=1&Prio=1", user.Text1, user.Text2, "", "8", std::to_string(user.Id), Session());
			ASSERT_EQ(r.Status, 200) << r.Error;
			changed = *S->Data().FindAlarm(std::stoll(Id), user.Id);
			EXPECT_EQ(changed.Flags, (std::array<int64_t, 3>{1, 1, 1}));
			EXPECT_EQ(changed.Text2, user.Text2);

			const struct
			{
				const char* State;
				size_t Flag;
			} options[] = {{"AlarModAviso", 0}, {"AlarModTop", 1}, {"AlarModEmail", 2}};
			for (const auto& o : options)
			{
				// Sending 0 and then 1 shows the flag moving both ways, and leaves each of the
				// three flags at 1 for the list check below.
				for (const char* value : {"0", "1"})
				{
					r = Option(o.State, added.Id, value, Session());
					EXPECT_EQ(r.Status, 200) << o.State << " " << r.Error;
					EXPECT_EQ(r.Body, "0");
					EXPECT_EQ(S->Data().FindAlarm(std::stoll(Id), added.Id)->Flags[o.Flag], std::stoll(value)) << o.State;
				}
			}
			// The list after a reload shows the state the options left.
			EXPECT_NE(List(Session()).Body.find("[" + std::to_string(added.Id) + "[0[ES0113900J37[55[11,2500[1[1[1[1["), std::string::npos);
		}

		TEST_F(DataServerAlarms, RefusalsChangeNothing)
		{
			const AlarmRecord own = Mine().front();
			ASSERT_TRUE(S->Users().CreateAccount("Tercera", "t@example.org", "tercera-pass").has_value());
			// Taken after the third account is created, so that the account is part of the
			// expected state.
			const std::string before = S->Db().Dump();
			const std::string id = std::to_string(own.Id);
			// The requests run while this array is built, before the loop checks the first reply.
			// A dead key gives 403, malformed or disallowed input 400, and something not found
			// 404. Another user's alarm answers 404 just like a missing one, so the reply does not
			// reveal that it exists.
			const struct
			{
				const char* What;
				Reply Got;
				int Status;
			} cases[] = {
			    {"list with a dead key", List(Session("dead", Id)), 403},
			    {"list with no user id", List("&Uk=" + Key), 400},
			    {"option with a dead key", Option("AlarModAviso", own.Id, "1", Session("dead", Id)), 403},
			    {"option on another user's alarm", Option("AlarModTop", own.Id, "1", Session(OtherKey, OtherId)), 404},
			    {"option on a missing alarm", Option("AlarModEmail", 999999, "1", Session()), 404},
			    {"option value 2", Option("AlarModAviso", own.Id, "2", Session()), 400},
			    {"option value no number", Option("AlarModAviso", own.Id, "x", Session()), 400},
			    {"option without Tipo=Unreal",
			        S->Handle(Get("/CotizacionComprar?Estado=AlarModAviso" + Session() + "&IdAlar=" + id + "&Valor=1")), 400},
			    {"new with a dead key", Save("Alar", Flags100, "ES0113900J37", "55", "1.0000", "0", "", Session("dead", Id)), 403},
			    {"new of a notice kind", Save("Alar", Flags100, "ES0113900J37", "55", "1.0000", "4", "", Session()), 400},
			    {"new of an unknown kind", Save("Alar", Flags100, "ES0113900J37", "55", "1.0000", "11", "", Session()), 400},
			    {"new with a decimal comma", Save("Alar", Flags100, "ES0113900J37", "55", "1,5", "0", "", Session()), 400},
			    {"new with a negative price", Save("Alar", Flags100, "ES0113900J37", "55", "-1", "0", "", Session()), 400},
			    {"new on an unknown value", Save("Alar", Flags100, "XX0000000000", "55", "1.0000", "0", "", Session()), 404},
			    {"new with a flag of 2",
			        Save("Alar", "&ConEmail=2&Email=No&Sonido=1&Prio=0", "ES0113900J37", "55", "1.0000", "0", "", Session()), 400},
			    {"modify another user's alarm",
			        Save("AlarModNue", Flags100, own.Text1, own.Text2, "1.0000", "0", id, Session(OtherKey, OtherId)), 404},
			    {"modify naming another value", Save("AlarModNue", Flags100, "ES0113900J37", "55", "1.0000", "0", id, Session()), 400},
			    {"modify a price alarm into a notice", Save("AlarModNue", Flags100, own.Text1, own.Text2, "", "4", id, Session()), 400},
			    {"modify with no price", Save("AlarModNue", Flags100, own.Text1, own.Text2, "", "0", id, Session()), 400},
			    {"modify with no id", Save("AlarModNue", Flags100, own.Text1, own.Text2, "1.0000", "0", "x", Session()), 400},
			};
			for (const auto& c : cases)
			{
				EXPECT_EQ(c.Got.Status, c.Status) << c.What << " " << c.Got.Error;
				// Successful saves answer "0" as well, so the status and the error text are what
				// mark a refusal.
				EXPECT_EQ(c.Got.Body, "0") << c.What;
				EXPECT_FALSE(c.Got.Error.empty()) << c.What;
			}
			// One comparison covers the whole series; a failure here means that some refused
			// request still wrote to the database, without telling which.
			EXPECT_EQ(S->Db().Dump(), before) << "nothing changed";
		}

	} // namespace
} // namespace DataServerTest
