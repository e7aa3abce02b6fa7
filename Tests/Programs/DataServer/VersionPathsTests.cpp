/*
 * Checks how the login address answers a terminal that asks about its version. The reply starts
 * with a status from 0 to 3; the other three statuses are followed by a text and an address, while
 * 0 stands alone. Limits, message and addresses come from Options, which are handed over when the
 * service is made, so each case builds its own service.
 */
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		TEST(DataServerVersion, StatusByVersionAndMakerMessage)
		{
			// Version 111 is behind Latest 112 and gets 1; with Min 112 it is below the minimum
			// and gets 2. A maker message gives 3 even to a current terminal. PidoVersion sends no
			// version, so only the message decides between 3 and 0.
			struct Case
			{
				int Min, Latest;
				const char* Message;
				const char* Target;
				const char* Status; // first field
				const char* Text2;  // third field, the address
			} cases[] = {
			    {0, 112, "", "/Login?Estado=ControlVersion&Version=112&IdUser=0", "0", nullptr},
			    {0, 112, "", "/Login?Estado=ControlVersion&Version=111&IdUser=0", "1", "https://example.invalid/update"},
			    {112, 113, "", "/Login?Estado=ControlVersion&Version=111&Uk=k&ik=1", "2", "https://example.invalid/update"},
			    {0, 112, "Hola", "/Login?Estado=ControlVersion&Version=112&IdUser=0", "3", "https://example.invalid/news"},
			    {0, 112, "Hola", "/Login?Estado=PidoVersion", "3", "https://example.invalid/news"},
			    {0, 112, "", "/Login?Estado=PidoVersion", "0", nullptr},
			    {0, 112, "", "/login?estado=pidoversion", "0", nullptr},
			};
			for (const Case& c : cases)
			{
				Options o = TestOptions();
				o.MinVersion = c.Min;
				o.LatestVersion = c.Latest;
				o.MakerMessage = c.Message;
				o.UpdateUrl = "https://example.invalid/update";
				o.MakerMessageUrl = "https://example.invalid/news";
				auto s = MakeService(Wednesday11(), o);
				const Reply r = s->Handle(Get(c.Target));
				ASSERT_EQ(r.Status, 200) << c.Target;
				std::string rest;
				const std::vector<std::string> f = Fields(r.Body, &rest);
				EXPECT_EQ(rest, "") << r.Body;
				ASSERT_FALSE(f.empty());
				EXPECT_EQ(f[0], c.Status) << c.Target;
				// A null Text2 marks the cases with status 0, whose whole body must be that one
				// field.
				if (c.Text2)
				{
					ASSERT_EQ(f.size(), 3u) << r.Body;
					EXPECT_FALSE(f[1].empty());
					EXPECT_EQ(f[2], c.Text2);
				}
				else
				{
					EXPECT_EQ(r.Body, "0[");
				}
			}
		}

		TEST(DataServerVersion, MakerMessageTextCannotBreakTheFields)
		{
			Options o = TestOptions();
			o.MakerMessage = "Nueva [sala] abierta";
			auto s = MakeService(Wednesday11(), o);
			// Only "[" is replaced, by "("; the "]" may stay because it ends no field. The closing
			// "[[" is the end of the text and an empty address.
			EXPECT_EQ(s->Handle(Get("/Login?Estado=PidoVersion")).Body, "3[Nueva (sala] abierta[[");
		}

		TEST(DataServerVersion, MalformedVersionIsAnError)
		{
			auto s = MakeService();
			// Unlike PidoVersion, ControlVersion cannot do without a number: absent, non-numeric
			// and empty versions are all errors.
			EXPECT_EQ(s->Handle(Get("/Login?Estado=ControlVersion&IdUser=0")).Status, 400);
			EXPECT_EQ(s->Handle(Get("/Login?Estado=ControlVersion&Version=abc")).Status, 400);
			EXPECT_EQ(s->Handle(Get("/Login?Estado=ControlVersion&Version=")).Status, 400);
		}

	} // namespace
} // namespace DataServerTest
