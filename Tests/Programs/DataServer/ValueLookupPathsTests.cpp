/*
 * Checks that the DatosEmpre request answers a known code with its names, code and plaza, and the
 * other inputs tried here with "1[", always under status 200.
 */
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		TEST(DataServerValueLookup, NamesAKnownValueAndRefusesAnyOther)
		{
			auto s = MakeService();
			const DataServer::ValueInfo* santander = s->Values().Find("ES0113900J37", "55");
			ASSERT_NE(santander, nullptr);
			// Built from the catalogue entry, so a renamed value does not break the test.
			const std::string known = santander->LongName + "[ES0113900J37[55[" + santander->ShortName + "[";
			// In the last target %26 and %3D are decoded only after the parameters are split. The
			// whole "ES0113900J37&Tipo=0" is then one code, which is not found.
			struct Case
			{
				std::string Target;
				std::string Body;
			} cases[] = {
			    {"/UsersFavoritosUnreal?Tipo=DatosEmpre&Merca=ES0113900J37&hif=0", known},
			    {"/UsersFavoritosUnreal?Tipo=datosempre&Merca=es0113900j37&hif=1", known},
			    {"/UsersFavoritosUnreal?Tipo=DatosEmpre&Merca=XX0000000000&hif=0", "1["},
			    {"/UsersFavoritosUnreal?Tipo=DatosEmpre&Merca=&hif=0", "1["},
			    {"/UsersFavoritosUnreal?Tipo=DatosEmpre&hif=0", "1["},
			    {"/UsersFavoritosUnreal?Tipo=DatosEmpre&Merca=ES0113900J37%26Tipo%3D0&hif=0", "1["},
			};
			for (const Case& c : cases)
			{
				const DataServer::Reply r = s->Handle(Post(c.Target));
				EXPECT_EQ(r.Status, 200) << c.Target;
				EXPECT_EQ(r.Body, c.Body) << c.Target;
			}
		}

	} // namespace
} // namespace DataServerTest
