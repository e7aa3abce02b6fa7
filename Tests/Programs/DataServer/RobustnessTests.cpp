/*
 * Sends hostile, incomplete and unknown requests through the service and checks that each gets a
 * clear answer and that the database stays the same. The Routes table drives a sweep that puts
 * each hostile text into each listed parameter while the others stay valid. The fixture logs in
 * first and supplies the id and key for routes that need a session. A second table pins exact
 * statuses for single requests, and the last test covers who may read the statistics. The sweep
 * and the second table compare a database dump from before with one from after, so no request in
 * them may have a lasting effect.
 */
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		// Texts an attacker or a broken client might put in any parameter.
		const std::vector<std::string> HostileTexts = {
		    "' OR '1'='1",
		    "1; DROP TABLE users; --",
		    "demo'--",
		    "\" OR \"\"=\"",
		    "%27%20OR%201%3D1%20--",
		    "x%00y",
		    "\xff\xfe\x80",
		    "[[[[",
		    "-99999999999999999999999",
		    std::string(100000, 'A'),
		};

		// Every path the server answers, with the parameters each one reads.
		struct Route
		{
			std::string Method;
			// The path with any fixed query that selects the action. It may lack a question mark,
			// which the sweep then adds.
			std::string Base;
			// Names are matched by exact spelling when the sweep picks valid values, and a name it
			// does not know gets "1". A route with no names here is not requested by the sweep at
			// all.
			std::vector<std::string> Params;
		};

		// When adding a route that writes, list only parameters whose hostile values make the
		// server refuse the request. A text that the route would store changes the database and
		// fails the final comparison.
		const std::vector<Route> Routes = {
		    {"GET", "/Login?Estado=ControlVersion", {"Version", "IdUser", "Uk", "ik"}},
		    {"GET", "/Login?Estado=PidoVersion", {}},
		    {"POST", "/Login?Estado=LogUnreal", {"Nombre", "Contra", "Version"}},
		    {"POST", "/Login?Estado=LogUnrealGoo", {"ik", "uk", "Version"}},
		    {"GET", "/Login?Estado=Perso", {"Avatar", "Uk", "ik"}},
		    {"POST", "/ValoresActuUnreal", {"Valores", "Hora", "Cuantos", "Foro", "Not", "Men", "bhes", "IDB"}},
		    {"GET", "/__stats", {"since"}},
		    {"GET", "/GrafHisto/GrH", {"x"}},
		    {"GET", "/DatHoy/TRES0113900J3755.html", {"x"}},
		    {"GET", "/Tick20261216ES0113900J3755.html", {"x"}},
		    {"GET", "/PidoTicks.aspx", {"ISIN", "Plaza", "Id"}},
		    {"GET", "/ValoresPidoUnreal?Tipo=U", {"ISIN", "Plaza", "hif"}},
		    {"GET", "/CotizacionComprar?Tipo=Unreal&Estado=FavoritoAdd", {"ISIN", "Plaza", "Uk", "ik"}},
		    {"GET", "/CotizacionComprar?Tipo=Unreal&Estado=FavoritoBorro", {"IdVal", "Uk", "ik"}},
		    {"GET", "/ValoresPidoUnreal?Tipo=BuVa", {"Buscar"}},
		    {"GET", "/ValoresPidoUnreal?Tipo=BuUs", {"Buscar"}},
		    {"POST", "/Login?Estado=RegisUnreal", {"Nombre", "Contra", "Email"}},
		    {"GET", "/Login?Estado=RegisUnreal", {"Nombre", "Contra", "Email"}},
		    {"GET", "/Login?Estado=LogGooEspe", {"Uk"}},
		    {"GET", "/LogZendavo", {"IdTick"}},
		    {"POST", "/LogZendavo", {"IdTick", "Nombre", "Contra"}},
		    {"POST", "/Login?Estado=LoginFireBase", {"Nombre", "Email", "Uk", "Foto", "Version"}},
		    {"GET", "/Identity/Account/ExternalLogin", {"provider", "IdTick"}},
		    {"GET", "/Identity/Account/ForgotPassword", {"x"}},
		    {"POST", "/UsersFavoritosUnreal?Tipo=DatosEmpre", {"Merca", "hif"}},
		    {"POST", "/CotizacionComprar?Estado=AlarNue&Email=No",
		        {"ISIN", "Plaza", "Precio", "Tipo", "ConEmail", "Sonido", "Prio", "Uk", "ik"}},
		    {"POST", "/CotizacionComprar?Tipo=Unreal&Estado=AlarBor", {"IdAlar", "Uk", "ik"}},
		    {"POST", "/UsersFavoritosUnreal?Tipo=1", {"Merca", "Plaza", "hif"}},
		    {"POST", "/UsersFavoritosUnreal?Tipo=2", {"Merca", "Plaza", "hif"}},
		    {"POST", "/UsersFavoritosUnreal?Tipo=3", {"Merca", "Plaza", "hif"}},
		    {"POST", "/UsersFavoritosUnreal?Tipo=Ping", {"hif"}},
		    {"GET", "/UsersFavoritosUnreal?Tipo=Malla", {"Merca"}},
		    {"POST", "/UsersFavoritosUnreal?Tipo=0", {"Plaza", "Merca", "hif"}},
		    {"POST", "/ValoresPidoUnreal?Tipo=1", {"ISIN", "Plaza", "hif"}},
		    {"GET", "/ValoresPidoUnreal?Tipo=1", {"ISIN", "Plaza"}},
		    {"GET", "/ValoresPidoUnreal?Tipo=4", {"ISIN", "Plaza", "hif"}},
		    {"GET", "/ValoresPidoUnreal?Tipo=2", {"ISIN", "Plaza"}},
		    {"GET", "/ValoresPidoUnreal?Tipo=3Pc", {"ISIN", "Plaza", "Buscar"}},
		    {"GET", "/ValoresPidoUnreal?Tipo=3", {"ISIN", "Plaza", "Buscar"}},
		    {"GET", "/ValoresPidoUnreal?Tipo=3", {"ISIN", "Plaza"}},
		    {"GET", "/UsersFavoritosUnreal?Tipo=ServerLista", {"hif", "x"}},
		    {"GET", "/UsersFavoritosUnreal?Tipo=11", {"Fecha", "hif"}},
		    {"POST", "/ForoUnreal?Tipo=0", {"ISIN", "Plaza", "IdMen", "IdUser", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=100", {"Per", "IdMen", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=23", {"ISIN", "Plaza", "IdMen", "IdUser"}},
		    {"POST", "/ForoUnreal?Tipo=26&ISIN=Resp", {"IdMen", "IdUser"}},
		    {"POST", "/ForoUnreal?Tipo=50", {"ISIN", "Plaza", "IdAmigo", "IdMen", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=60", {"IdAmigo", "IdMen", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=150", {"IdMen", "ISIN", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=224", {"ISIN", "Plaza", "IdMen", "IdUser"}},
		    {"POST", "/ForoUnreal?Tipo=226", {"ISIN", "Plaza", "IdMen", "IdUser", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=228", {"ISIN", "Plaza", "IdMen", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=GuardoForoGuardo", {"IdMen", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=GuardoForoBorrar", {"IdMen", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=20", {"ISIN", "Plaza", "IdMen", "IdUser"}},
		    {"POST", "/ForoUnreal?Tipo=VotoVerUnreal", {"IdMen", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=VotoUnreal", {"IdMen", "IdAmigo", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=U1", {"Per", "Plaza", "IdMen", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=Seg", {"IdAmigo", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=Ign", {"IdAmigo", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=SegBorr", {"IdAmigo", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=IgnBorr", {"IdAmigo", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=Spam1", {"IdAmigo", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=Spam2", {"IdAmigo", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=Baja", {"Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=Us1", {"Per", "Plaza", "IdMen", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=Us2", {"Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=Si1", {"Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=Si2", {"Uk", "ik"}},
		    {"POST", "/MensajeNuevo?Tipo=UnrealUs", {"IdUsu", "Men", "Uk", "ik"}},
		    // A post keeps any text as typed (ForumPathsTests): its text is left out here, so each
		    // hostile parameter meets a post that is refused for it.
		    {"POST", "/MensajeNuevo?Tipo=Unreal", {"ISIN", "Plaza", "Uk", "ik"}},
		    {"POST", "/MensajeNuevo?Tipo=1", {"IDMen", "ISIN", "Plaza", "Uk", "ik"}},
		    {"GET", "/FotosPeq/demo.png", {"x"}},
		    {"GET", "/GrafUserMen/foto1.png", {"x"}},
		    {"GET", "/CarterasUnreal?Tipo=0", {"Uk", "ik"}},
		    {"GET", "/CarterasUnreal?Tipo=1", {"Uk", "ik"}},
		    {"GET", "/CotizacionComprar?Tipo=Unreal&Estado=AlarModAviso", {"Uk", "ik", "IdAlar", "Valor"}},
		    {"GET", "/CotizacionComprar?Tipo=Unreal&Estado=AlarModEmail", {"Uk", "ik", "IdAlar", "Valor"}},
		    {"GET", "/CotizacionComprar?Tipo=Unreal&Estado=AlarModTop", {"Uk", "ik", "IdAlar", "Valor"}},
		    {"POST", "/CotizacionComprar?Estado=Alar&Email=No",
		        {"ConEmail", "Sonido", "Prio", "ISIN", "Plaza", "Precio", "Tipo", "Uk", "ik"}},
		    {"POST", "/CotizacionComprar?Estado=AlarModNue&Email=No",
		        {"ConEmail", "Sonido", "Prio", "ISIN", "Plaza", "Precio", "Tipo", "IdAlar", "Uk", "ik"}},
		    {"POST", "/CotizacionComprar?Tipo=Unreal&Estado=Com",
		        {"ISIN", "Plaza", "Precio", "Titulos", "Comisiones", "Fecha", "IdCartera", "Uk", "ik"}},
		    {"POST", "/CotizacionComprar?Tipo=Unreal&Estado=VenUnReal",
		        {"IdVal", "Precio", "Titulos", "Comisiones", "Dividendos", "Fecha", "IdCartera", "Uk", "ik"}},
		    {"POST", "/CotizacionComprar?Tipo=Unreal&Estado=ModUnReal",
		        {"IdVal", "Precio", "Titulos", "Comisiones", "Dividendos", "Fecha", "IdCartera", "Uk", "ik"}},
		    {"POST", "/CotizacionComprar?Tipo=Unreal&Estado=ModResUnReal",
		        {"IdVal", "Precio", "Titulos", "Comisiones", "Dividendos", "Fecha", "IdCartera", "Uk", "ik"}},
		    {"POST", "/CotizacionComprar?Tipo=Unreal&Estado=Bor", {"IdVal", "Uk", "ik"}},
		    {"POST", "/CotizacionComprar?Tipo=Unreal&Estado=BorRes", {"IdVal", "Uk", "ik"}},
		    {"POST", "/CotizacionComprar?Tipo=Unreal&Estado=BorCar", {"IdVal", "Uk", "ik"}},
		    // A portfolio keeps any name of text as typed (TradePathsTests): the name is left out here,
		    // so each hostile parameter meets a rename or a creation that is refused for it.
		    {"POST", "/CotizacionComprar?Tipo=Unreal&Estado=RenCar", {"IdVal", "Uk", "ik"}},
		    {"POST", "/CotizacionComprar?Tipo=Unreal&Estado=CreCar", {"Publi", "Uk", "ik"}},
		    {"GET", "/UsersFavoritosUnreal?Tipo=Home3", {"hif", "Cuantos", "Valores"}},
		    {"GET", "/FotosNoticias/noticia0.png", {"x"}},
		    {"GET", "/Noticias/noticia0.html", {"x"}},
		    {"POST", "/MensajeNuevo?Tipo=DefectoConfi", {"Cual", "Uk", "ik"}},
		    {"POST", "/MensajeNuevo?Tipo=CopiarConfi", {"Cual", "Uk", "ik"}},
		    {"POST", "/MensajeNuevo?Tipo=BorrarConfi", {"Cual", "Uk", "ik"}},
		    {"POST", "/MensajeNuevo?Tipo=MensajeConfiUnreal", {"Public", "Men", "ISIN", "Plaza", "Uk", "ik"}},
		    {"POST", "/MensajeNuevo?Tipo=MensajeGraUnreal", {"Public", "Men", "ISIN", "Plaza", "Uk", "ik"}},
		    {"POST", "/ForoUnreal?Tipo=51", {"IdMen", "Uk", "ik"}},
		    {"GET", "/Configuraciones/1Confi.xml", {"x"}},
		    {"GET", "/FilesCompartir/1Grafico.xml", {"x"}},
		};

		// Percent-encodes each byte that is not a letter or digit. Text that already holds percent
		// signs is encoded once more, "%27" becoming "%2527", so decoding it once gives back the
		// characters as listed.
		std::string Encode(const std::string& text)
		{
			static const char hex[] = "0123456789ABCDEF";
			std::string out;
			// The bytes must be unsigned: with a signed char, 0xFF would be negative, which
			// isalnum does not accept and which would index outside the hex digits.
			for (const unsigned char c : text)
			{
				if (isalnum(c))
				{
					out += static_cast<char>(c);
				}
				else
				{
					out += '%';
					// The high four bits come first: an apostrophe is 0x27, which gives "%27".
					out += hex[c >> 4];
					out += hex[c & 15];
				}
			}
			return out;
		}

		// The login runs in the constructor, before a test body takes its first dump, so anything
		// the login writes is already part of the state compared.
		class DataServerRobustness : public ::testing::Test
		{
		protected:
			DataServerRobustness() : S(MakeService())
			{
				// A logged-in demo session, so authenticated paths get past the session check too.
				FieldCursor c(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body);
				// The login reply opens with the id and then the key; each Next moves on by one
				// field, so these two lines cannot change places.
				Id = c.Next();
				Key = c.Next();
			}

			// Answers that say what went wrong, in the protocol's words.
			static void ExpectClearAnswer(const Reply& r, const std::string& what)
			{
				// A 200 passes with any body, because some refusals, such as a failed login, are
				// told inside it. The three refusal statuses must carry the body "0" and an error
				// text beside it. Any other status, a 500 for example, is a failure.
				switch (r.Status)
				{
				case 200: break;
				case 400:
				case 403:
				case 404:
					EXPECT_EQ(r.Body, "0") << what;
					EXPECT_FALSE(r.Error.empty()) << what;
					break;
				// Records the failure without stopping, so one run reports all the requests that
				// go wrong. The body is cut to keep the message readable.
				default: ADD_FAILURE() << what << " answered " << r.Status << " " << r.Body.substr(0, 80);
				}
			}

			std::unique_ptr<Service> S;
			// Sent as ik or IDB and as Uk, in that order.
			std::string Id, Key;
		};

		TEST_F(DataServerRobustness, HostileTextInEveryParameterChangesNothing)
		{
			// Taken after the fixture's login and before the first hostile request.
			const std::string before = S->Db().Dump();
			int requests = 0;
			for (const Route& route : Routes)
			{
				for (size_t p = 0; p < route.Params.size(); ++p)
				{
					// Ten texts, each sent encoded and raw, make 20 requests for each parameter; a
					// route with four parameters gets 80.
					for (const std::string& hostile : HostileTexts)
					{
						// The two forms reach the server as different bytes. Raw, "x%00y" carries
						// an encoded zero byte; encoded, it becomes "x%2500y", which stands for
						// the five characters themselves.
						for (const bool encoded : {true, false})
						{
							// The other parameters stay valid so the hostile one is what gets read.
							std::string target = route.Base;
							// Rebuilds the whole query for each request, so a hostile value from
							// one round cannot remain in the next.
							for (size_t q = 0; q < route.Params.size(); ++q)
							{
								const std::string& name = route.Params[q];
								// The starting value; the checks below replace it for names that
								// need a particular form. Without the real id and key, routes that
								// need a session would refuse the request before reading the
								// parameter under test.
								std::string value = name == "Uk" || name == "uk" ? Key : name == "ik" || name == "IDB" ? Id : "1";
								if (name == "Valores")
									value = "[ES0SI0000005[55[";
								// An empty JSON object, written percent-encoded because it goes
								// straight into the target.
								if (name == "Avatar")
									value = "%7B%7D";
								// Together with market code 55 this names a value that the server
								// knows, so the request is not refused for its ISIN when another
								// parameter is the hostile one.
								if (name == "ISIN")
									value = "ES0113900J37";
								if (name == "Plaza")
									value = "55";
								// The rankings' market, so a hostile market code meets a known list.
								if (name == "Merca" && route.Base.find("DatosEmpre") == std::string::npos)
									value = "ESI500000000";
								// A well-formed ticket, so the other fields of the sign-in are read.
								if (name == "IdTick" || (name == "Uk" && route.Base.find("LogGooEspe") != std::string::npos))
									value = "12345678901234567890";
								// Must come after all the valid values, since any of them would
								// otherwise overwrite the hostile text.
								if (q == p)
									value = encoded ? Encode(hostile) : hostile;
								// The first parameter gets a question mark if the base has none,
								// and the rest get ampersands: "/GrafHisto/GrH" becomes
								// "/GrafHisto/GrH?x=", while "/Login?Estado=Perso" goes on with
								// "&Avatar=".
								target += (target.find('?') == std::string::npos ? "?" : "&") + name + "=" + value;
							}
							// The parameters travel in the target for POST routes too, so no body
							// is needed.
							const Reply r = S->Handle(Request::From(route.Method, target));
							ExpectClearAnswer(r, route.Base + " " + route.Params[p]);
							++requests;
						}
					}
				}
			}
			// Keeps the test from passing on an empty table, where the dumps would match because
			// nothing was sent.
			EXPECT_GT(requests, 300);
			// One comparison covers the whole sweep: it shows that some request wrote to the
			// database, but not which one.
			EXPECT_EQ(S->Db().Dump(), before);
			// The demo account still logs in, and a hostile name did not log anyone in.
			EXPECT_NE(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112")).Body, "1[");
			// "1[" is the answer to a failed login. In a query pasted together from text, the
			// quote would end the name and the dashes would comment out the password check.
			EXPECT_EQ(S->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo'--&Contra=x&Version=112")).Body, "1[");
		}

		// Checks exact statuses, where the sweep accepts any clear answer.
		TEST_F(DataServerRobustness, UnknownAndIncompleteRequests)
		{
			const std::string before = S->Db().Dump();
			// A missing or malformed parameter gives 400, an unknown path, action or value 404,
			// and a request that lacks its session 403. A date must exist and not just look right:
			// 31/02/2024 is refused, 05/03/2024 is accepted. Paths that climb out of their folder
			// give 404, whether their slashes are plain or encoded. A login without a name gives
			// 200, since its refusal is in the body.
			struct Case
			{
				std::string Method;
				std::string Target;
				int Status;
			} cases[] = {
			    {"GET", "/", 404},
			    {"GET", "/NoSuchPath?Tipo=1", 404},
			    {"GET", "/Login", 400},
			    {"GET", "/Login?Estado=", 404},
			    {"GET", "/Login?Estado=DropTables", 404},
			    {"POST", "/Login?Estado=LogUnreal", 200},
			    {"GET", "/Login?Estado=Perso&Avatar=%7B%7D", 403},
			    {"POST", "/ValoresActuUnreal", 400},
			    {"GET", "/ValoresPidoUnreal?Tipo=U", 400},
			    {"GET", "/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55&hif=1'", 400},
			    {"GET", "/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37%27--&Plaza=55", 404},
			    {"GET", "/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55", 200},
			    {"POST", "/UsersFavoritosUnreal?Tipo=7&Merca=ESI500000000&Plaza=55", 404},
			    {"POST", "/UsersFavoritosUnreal?Tipo=1&Merca=ESI500000000%27--&Plaza=55", 404},
			    {"POST", "/UsersFavoritosUnreal?Tipo=3", 400},
			    {"GET", "/UsersFavoritosUnreal?Tipo=11", 400},
			    {"GET", "/UsersFavoritosUnreal?Tipo=11&Fecha=31/02/2024", 400},
			    {"GET", "/UsersFavoritosUnreal?Tipo=11&Fecha=05/03/2024%27--", 400},
			    {"GET", "/UsersFavoritosUnreal?Tipo=11&Fecha=05/03/2024", 200},
			    {"GET", "/ValoresPidoUnreal?Tipo=2&ISIN=XX0000000000&Plaza=55", 404},
			    {"GET", "/ValoresPidoUnreal?Tipo=3Pc&ISIN=ES0113900J37&Plaza=55&Buscar=-1", 400},
			    {"GET", "/ValoresPidoUnreal?Tipo=3Pc&ISIN=ES0113900J37&Plaza=55&Buscar=1%27--", 400},
			    {"GET", "/ValoresPidoUnreal?Tipo=3Pc&ISIN=ES0113900J37%27--&Plaza=55&Buscar=0", 404},
			    {"GET", "/ValoresPidoUnreal?Tipo=3&ISIN=Todas&Plaza=55&Buscar=0", 200},
			    {"GET", "/ValoresPidoUnreal?Tipo=3&ISIN=Todas&Plaza=55", 404},
			    {"GET", "/ValoresPidoUnreal?Tipo=3&ISIN=ES0SI0000005&Plaza=55", 200},
			    {"GET", "/__stats?since=x", 400},
			    {"GET", "/Configuraciones/1Confi.xml", 404},
			    {"GET", "/Login?Estado=RegisUnreal", 400},
			    {"POST", "/Login?Estado=RegisUnreal&Nombre=abcd", 400},
			    {"GET", "/Login?Estado=LogGooEspe", 400},
			    {"GET", "/LogZendavo", 400},
			    {"POST", "/LogZendavo?IdTick=12345678901234567890", 400},
			    {"GET", "/FilesCompartir/../../etc/passwd", 404},
			    {"GET", "//FotosPeq/..%2F..%2Fetc%2Fpasswd", 404},
			    {"GET", "/GrafUserMenPeq/%00", 404},
			    {"GET", "/ForoUnreal?Tipo=0&ISIN=Todos&Plaza=55&IdMen=0", 200},
			    {"POST", "/MensajeNuevo?Tipo=Unreal&ISIN=Todos&Plaza=55&Men=hola", 403},
			    {"GET", "/%00", 404},
			    {"GET", "/Login?Estado=LogUnreal&" + std::string(200000, '&'), 200},
			    {"GET", "/Login?" + std::string(50000, 'E') + "=1", 400},
			};
			for (const Case& c : cases)
			{
				// Each request is built from method and target alone; a POST here has no body
				// either, which is why /ValoresActuUnreal answers 400.
				const Reply r = S->Handle(Request::From(c.Method, c.Target));
				// Only the first 60 characters are shown, because some targets run to many
				// thousands.
				EXPECT_EQ(r.Status, c.Status) << c.Target.substr(0, 60);
				ExpectClearAnswer(r, c.Target.substr(0, 60));
			}
			// The table includes registrations, a forum post and a ticket sign-in; none of them
			// may leave a row behind.
			EXPECT_EQ(S->Db().Dump(), before);
		}

		TEST_F(DataServerRobustness, StatisticsAreLoopbackOnly)
		{
			// The same request is sent three times with only the remote address changed, so the
			// address alone decides the status.
			Request r = Get("/__stats");
			// An address from a range reserved for documentation, so it is not a loopback one.
			r.RemoteAddr = "192.0.2.7";
			EXPECT_EQ(S->Handle(r).Status, 403);
			r.RemoteAddr = "127.0.0.1";
			EXPECT_EQ(S->Handle(r).Status, 200);
			// Loopback has an IPv4 and an IPv6 form, and both must be let in.
			r.RemoteAddr = "::1";
			EXPECT_EQ(S->Handle(r).Status, 200);
		}

	} // namespace
} // namespace DataServerTest
