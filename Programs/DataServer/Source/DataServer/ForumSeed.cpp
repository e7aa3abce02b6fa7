/*
 * Fills the forums with demo content by creating users first, then their posts, pictures, chart
 * configurations and votes. The order matters because each step needs ids returned by an earlier
 * one: a post needs its author, an answer or a vote needs the message it refers to. Seeder carries
 * the store, the market and one fixed current time, from which message and configuration ages are
 * counted back in minutes.
 */
#include "DataServer/ForumSeed.h"

#include <string>

#include "DataServer/Crypto.h"
#include "DataServer/ForumText.h"
#include "DataServer/Pictures.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{
		// Built as an aggregate in SeedDemoForum, so the order of its first three members must
		// match the values given there. It holds references and must not outlive the store or the
		// market.
		struct Seeder
		{
			Store& S;
			Market& M;
			LocalSeconds Now;

			// A user nobody can log in as: a random hash of no known password.
			int64_t User(const std::string& name, uint64_t pictureSeed, int64_t votes, int64_t points)
			{
				const int64_t id = S.CreateUser(name, name + "@localhost", RandomBytes(16), RandomBytes(32), 1, Now);
				Avatar(id, name, pictureSeed);
				// The totals are written outright, with no single votes behind them.
				S.SetUserRating(id, votes, points);
				return id;
			}

			void Avatar(int64_t id, const std::string& name, uint64_t pictureSeed)
			{
				// Both sizes are drawn from the same seed and share one file name in two folders;
				// the user's icon points to the larger one.
				S.PutPicture("Fotos", name + ".png", Pictures::Avatar(pictureSeed, 96));
				S.PutPicture("FotosPeq", name + ".png", Pictures::Avatar(pictureSeed, 48));
				S.SetUserIcon(id, "Fotos/" + name + ".png");
			}

			// Change from the previous price in percent, as text: 10.00 to 10.25 gives 2.5 before
			// formatting. An unknown value or a previous price of zero counts as no change, which
			// also avoids dividing by zero.
			std::string Percent(const char* isin, const char* plaza)
			{
				const ValueInfo* v = M.Values().Find(isin, plaza);
				if (!v)
					return "0,00";
				// The quote is taken at Now, whatever the age of the post that shows it.
				const Quote q = M.QuoteAt(*v, Now);
				return FormatDecimal(q.Previous != 0 ? (q.Last - q.Previous) / q.Previous * 100.0 : 0.0, 2);
			}

			int64_t Post(int64_t user, const char* isin, const char* plaza, const std::string& text, int minutesAgo, int64_t replyTo = 0,
			    const std::string& attachment = "0", const std::string& image = "", int64_t mark = 0)
			{
				NewForumMessage m;
				m.UserId = user;
				m.Isin = isin;
				m.Plaza = plaza;
				m.Text = text;
				m.Attachment = attachment;
				m.Image = image;
				m.Percent = Percent(isin, plaza);
				m.AuthorMark = mark;
				m.ReplyTo = replyTo;
				// Ages become seconds: 240 minutes ago is Now - 14400. The returned id is what
				// answers and votes refer to.
				return S.AddForumMessage(m, Now - minutesAgo * 60);
			}

			// A shared chart: its document, its two pictures and the message that shows it.
			int64_t Chart(int64_t user, const char* isin, const char* plaza, const std::string& text, int minutesAgo, uint64_t seed)
			{
				// The configuration is stored first because its number names both picture files
				// and becomes the message's attachment. The title is cut at 40 bytes, not letters,
				// so a new text should not have an accented letter across that point.
				const int64_t number = S.AddChartConfig(user, text.substr(0, 40), "<Ventana></Ventana>", 1, true, Now - minutesAgo * 60);
				const std::string file = std::to_string(number) + "Grafico.jpg";
				S.PutPicture("FilesCompartir", file, Pictures::Chart(seed, 600, 600, true));
				S.PutPicture("FilesCompartirPeq", file, Pictures::Chart(seed, 320, 180, true));
				return Post(user, isin, plaza, text, minutesAgo, 0, std::to_string(number));
			}

			int64_t Photo(int64_t user, const char* isin, const char* plaza, const std::string& text, int minutesAgo, uint64_t seed)
			{
				// The name comes from the seed, so each photo needs a seed of its own or it would
				// share a file name with another. Here the message carries the file name in Image,
				// with a fixed attachment text, where Chart sends a number.
				const std::string file = "foto" + std::to_string(seed) + ".png";
				S.PutPicture("GrafUserMen", file, Pictures::Photo(seed, 600, 600));
				S.PutPicture("GrafUserMenPeq", file, Pictures::Photo(seed, 320, 180));
				return Post(user, isin, plaza, text, minutesAgo, 0, "10", file);
			}

			// Stores a configuration and its two pictures without posting a message about it.
			void Config(int64_t user, const std::string& name, int minutesAgo, uint64_t seed)
			{
				const int64_t id = S.AddChartConfig(user, name, "<Ventana></Ventana>", 0, true, Now - minutesAgo * 60);
				const std::string file = std::to_string(id) + "Confi.jpg";
				S.PutPicture("Configuraciones", file, Pictures::Chart(seed, 600, 600, true));
				S.PutPicture("ConfiguracionesPeq", file, Pictures::Chart(seed, 240, 135, true));
			}
		};
	} // namespace

	void SeedDemoForum(Store& store, Market& market, int64_t demoId, LocalSeconds now)
	{
		Seeder s{store, market, now};
		// The demo user already exists under demoId, so it only gets its pictures and icon.
		s.Avatar(demoId, "demo", 1);
		const int64_t ana = s.User("ana_bolsa", 2, 34, 141);
		const int64_t luis = s.User("luis_trader", 3, 25, 71);
		const int64_t marta = s.User("marta_inversora", 4, 12, 50);
		const int64_t casa = s.User(ForumText::HouseAccount, 5, 0, 0);

		const char* ibex = "ES0SI0000005";
		const char* san = "ES0113900J37";
		const char* sabadell = "ES0113860A34";
		const char* dax = "DE0008469008";

		// The "0" and "" repeat the defaults only to reach the last parameter, the author mark,
		// which is 1 for the house account's posts.
		s.Post(casa, ibex, "55", "El BCE mantiene los tipos de interés en su reunión de hoy.", 300, 0, "0", "", 1);
		// The id is kept because the next two posts answer this one; their ages of 230 and 220
		// minutes place them after it.
		const int64_t soporte =
		    s.Post(ana, ibex, "55", "El IBEX aguanta el soporte de los 11.000 puntos, buena señal para la semana.", 240);
		s.Post(luis, ibex, "55", "Yo esperaría a ver la apertura de Wall Street antes de entrar.", 230, soporte);
		s.Post(marta, ibex, "55", "Coincido con ana: volumen alto en la subida.", 220, soporte);
		s.Photo(marta, ibex, "55", "Así sigo el mercado desde casa, con buenas vistas.", 200, 11);
		const int64_t grafico = s.Chart(ana, ibex, "55", "Soporte en la media de 200 sesiones, mirad el gráfico.", 180, 21);
		s.Post(luis, ibex, "55", "Muy claro, gracias por compartirlo. Más análisis en https://www.example.com/analisis/ibex cada semana.",
		    170, grafico);
		s.Post(casa, ibex, "55", "Los resultados de la banca animan la sesión en Madrid.", 150, 0, "0", "", 1);

		const int64_t dividendo = s.Post(luis, san, "55", "Santander paga dividendo el mes que viene, ¿alguien sabe el importe?", 160);
		s.Post(ana, san, "55", "Unos 10 céntimos por acción, según su web.", 150, dividendo);
		s.Chart(marta, san, "55", "Triángulo en Santander: ruptura al alza si supera máximos.", 120, 22);
		s.Photo(ana, san, "55", "La presentación de resultados de esta mañana.", 100, 12);
		s.Post(marta, sabadell, "55", "Sabadell sigue más fuerte que el sector.", 90);
		s.Post(luis, dax, "22", "El DAX marca máximos del año.", 60);

		s.Config(ana, "Medias 50 y 200", 500, 31);
		s.Config(casa, "Favoritos Zendavo", 600, 32);

		// Each vote is dated after its message (posted 240 minutes ago, voted on 200 minutes ago)
		// and comes from someone other than its author.
		for (const int64_t voter : {luis, marta})
			store.AddVote(soporte, voter, 5, now - 200 * 60);
		store.AddVote(grafico, marta, 4, now - 150 * 60);
		store.AddVote(dividendo, ana, 2, now - 140 * 60);
	}

} // namespace DataServer
