/*
 * Lets chart users upload, copy, delete and choose stored chart configurations, share charts
 * through the forum, and read the stored documents back. Each request handler checks the session
 * and its parameters first and touches the store last. Configurations and shared charts are
 * records of one store, told apart by Kind: 0 for a configuration, 1 for a shared chart. The
 * pictures lie beside the records under names built from the record's id, so a record must exist
 * before its picture can be named.
 */
#include <optional>
#include <string>
#include <string_view>

#include "DataServer/ForumText.h"
#include "DataServer/MarketData.h"
#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/Text.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{
		// Limits the forum text of a shared chart as well as the name of a configuration, since
		// both arrive in "Men".
		constexpr size_t MaxNameBytes = 2000;
		constexpr size_t MaxDocumentBytes = 1024 * 1024;
		constexpr size_t MaxPictureBytes = 3 * 1024 * 1024;
		constexpr uint32_t MaxPictureSide = 8192;
		// The terminal ends its document with this and then appends the picture.
		constexpr std::string_view Split = "</Ventana>]";

		// The configuration or chart a request names by "Cual" (whole number of at least Min).
		std::optional<int64_t> ReadId(const Request& r, const char* name, int64_t min)
		{
			// An absent, empty, unreadable or too small number all end as nullopt, so a caller
			// needs just one refusal text. Callers pass a minimum of 0 where the standard
			// configuration is allowed and 1 where a stored record is needed.
			const std::string* text = r.Param(name);
			if (!text || text->empty())
				return std::nullopt;
			const std::optional<int64_t> v = ReadInteger<int64_t>(*text);
			if (!v || *v < min)
				return std::nullopt;
			return v;
		}

		// Reads four bytes from position at; the caller must have checked that they exist.
		uint32_t BigEndian(std::string_view b, size_t at)
		{
			// The cast to uint8_t comes first because a char of 0x80 or more may be negative and
			// would spread its sign into the upper bits. Bytes 00 00 04 00 give 1024.
			return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
			       uint32_t(uint8_t(b[at + 3]));
		}

		// A PNG file of sensible size: the signature, then the header chunk with both sides in range.
		bool PlainPng(std::string_view b)
		{
			static constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
			// 33 bytes are the 8 of the signature plus the whole header chunk: length 4, type 4,
			// data 13, checksum 4. Testing the size first keeps the reads at 12, 16 and 20 inside
			// the data.
			if (b.size() < 33 || b.size() > MaxPictureBytes || b.substr(0, 8) != Signature || b.substr(12, 4) != "IHDR")
				return false;
			const uint32_t w = BigEndian(b, 16);
			const uint32_t h = BigEndian(b, 20);
			return w > 0 && h > 0 && w <= MaxPictureSide && h <= MaxPictureSide;
		}

		// Well-formed UTF-8 without a zero byte.
		bool ValidUtf8(std::string_view t)
		{
			for (size_t i = 0; i < t.size();)
			{
				const uint8_t c = uint8_t(t[i]);
				// The lead byte's high bits give the length of the sequence: 0xC3 >> 5 is 6, so 2
				// bytes; 0xE2 >> 4 is 14, so 3; 0xF0 >> 3 is 30, so 4. A zero byte or a stray
				// continuation byte such as 0x80 gives 0 and is refused.
				const size_t n = c == 0 ? 0 : c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
				if (n == 0 || i + n > t.size())
					return false;
				for (size_t k = 1; k < n; ++k)
				{
					// Continuation bytes have the top bits 10, which is 2 after the shift.
					if ((uint8_t(t[i + k]) >> 6) != 2)
						return false;
				}
				i += n;
			}
			return true;
		}

		// A configuration the user may read: their own, or one offered to all.
		std::optional<ChartConfigRecord> Readable(Service& service, int64_t user, int64_t id)
		{
			std::optional<ChartConfigRecord> c = service.Data().FindChartConfig(id);
			// Kind 0 keeps shared charts out. A missing record and another user's private one look
			// alike to the caller, so both are answered as not found.
			if (!c || c->Kind != 0 || (c->UserId != user && !c->Shared))
				return std::nullopt;
			return c;
		}

		std::string Percent(Service& service, const ValueInfo& v)
		{
			const Quote q = service.Prices().QuoteAt(v, service.Time().Now());
			// A previous price of 0 gives no change instead of a division by zero. Last 105
			// against Previous 100 gives 5.
			return FormatDecimal(q.Previous != 0 ? (q.Last - q.Previous) / q.Previous * 100.0 : 0.0, 2);
		}

		// A shared chart's or a configuration's upload: the document, "]", and one PNG picture.
		Reply Upload(Service& service, const Request& r, bool configuration)
		{
			const std::optional<int64_t> user = SessionUser(service, r);
			if (!user)
				return Reply::Refused(403, "no valid session");
			const std::string* pub = r.Param("Public");
			if (!pub || (*pub != "0" && *pub != "1"))
				return Reply::Refused(400, "Public must be 0 or 1");
			const std::string* men = r.Param("Men");
			// The length is measured after the conversion, so the limit holds for the text as
			// kept. A missing "Men" becomes an empty text and gets the same refusal.
			const std::string text = men ? ForumText::StoredText(*men) : std::string();
			if (text.empty() || text.size() > MaxNameBytes)
				return Reply::Refused(400, "Men must hold a text of at most " + std::to_string(MaxNameBytes) + " bytes");
			const std::string* isin = r.Param("ISIN");
			const std::string* plaza = r.Param("Plaza");
			const ValueInfo* v = isin && plaza ? service.Values().Find(*isin, *plaza) : nullptr;
			if (!v)
				return Reply::Refused(404, "unknown value");
			const std::string_view body(r.Body);
			// The first match counts, so picture bytes that happen to look like the mark cannot
			// move the cut.
			const size_t cut = body.find(Split);
			if (cut == std::string_view::npos)
				return Reply::Refused(400, "the body holds no document ending \"</Ventana>]\"");
			// The document keeps its closing tag but not the "]". With cut at 100 it takes bytes 0
			// to 109, the "]" is byte 110 and the picture starts at 111.
			const std::string_view document = body.substr(0, cut + Split.size() - 1);
			const std::string_view picture = body.substr(cut + Split.size());
			if (document.size() > MaxDocumentBytes || document.substr(0, 8) != "<Ventana" || !ValidUtf8(document))
				return Reply::Refused(400, "the document is not a chart document");
			if (!PlainPng(picture))
				return Reply::Refused(400, "the picture is not a PNG within the size limits");
			// "Public=0" offers it to all users.
			const bool shared = *pub == "0";
			// Every refusal lies above this point, so a refused upload stores nothing.
			const LocalSeconds now = service.Time().Now();
			const std::string png(picture);
			if (configuration)
			{
				const int64_t id = service.Data().AddChartConfig(*user, text, std::string(document), 0, shared, now);
				const std::string file = std::to_string(id) + "Confi.jpg";
				service.Data().PutPicture("Configuraciones", file, png);
				service.Data().PutPicture("ConfiguracionesPeq", file, png);
				return Reply::Ok(std::to_string(id));
			}
			// Kind 1 makes Readable reject this record, so a shared chart can be neither copied
			// nor made the default configuration.
			const int64_t number = service.Data().AddChartConfig(*user, text.substr(0, 40), std::string(document), 1, shared, now);
			const std::string file = std::to_string(number) + "Grafico.jpg";
			service.Data().PutPicture("FilesCompartir", file, png);
			service.Data().PutPicture("FilesCompartirPeq", file, png);
			NewForumMessage m;
			m.UserId = *user;
			m.Isin = v->Isin;
			m.Plaza = v->Plaza;
			m.Text = text;
			// The chart's number ties the message to its record; ordinary forum posts carry "0"
			// here.
			m.Attachment = std::to_string(number);
			m.Percent = Percent(service, *v);
			service.Data().AddForumMessage(m, now);
			return Reply::Ok(std::to_string(number));
		}
	} // namespace

	void RegisterChartConfigPaths(Router& router, Service& service)
	{
		// The user's default configuration; 0 the standard one. Answers the id.
		router.AddSelected("/MensajeNuevo", "Tipo", "DefectoConfi",
		    [&service](const Request& r)
		    {
			    const std::optional<int64_t> user = SessionUser(service, r);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    const std::optional<int64_t> id = ReadId(r, "Cual", 0);
			    if (!id)
				    return Reply::Refused(400, "Cual must be a whole number of at least 0");
			    // 0 has no stored record, so it skips the lookup.
			    if (*id != 0 && !Readable(service, *user, *id))
				    return Reply::Refused(404, "no such configuration");
			    service.Data().SetDefaultConfig(*user, *id);
			    return Reply::Ok(std::to_string(*id));
		    });

		// A copy of a configuration offered to all, or of one's own: "id[name[".
		router.AddSelected("/MensajeNuevo", "Tipo", "CopiarConfi",
		    [&service](const Request& r)
		    {
			    const std::optional<int64_t> user = SessionUser(service, r);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    const std::optional<int64_t> id = ReadId(r, "Cual", 1);
			    if (!id)
				    return Reply::Refused(400, "Cual must be a whole number of at least 1");
			    const std::optional<ChartConfigRecord> c = Readable(service, *user, *id);
			    if (!c)
				    return Reply::Refused(404, "no such configuration");
			    // The copy belongs to the session user and starts out private, even when its
			    // source was offered to all.
			    const int64_t copy = service.Data().AddChartConfig(*user, c->Name, c->Xml, 0, false, service.Time().Now());
			    for (const char* folder : {"Configuraciones", "ConfiguracionesPeq"})
			    {
				    // A folder without a picture is passed over, and the copy still succeeds.
				    if (std::optional<std::string> picture = service.Data().Picture(folder, std::to_string(*id) + "Confi.jpg"))
					    service.Data().PutPicture(folder, std::to_string(copy) + "Confi.jpg", *picture);
			    }
			    return Reply::Ok(std::to_string(copy) + "[" + c->Name + "[");
		    });

		// Only the user's own configuration.
		router.AddSelected("/MensajeNuevo", "Tipo", "BorrarConfi",
		    [&service](const Request& r)
		    {
			    const std::optional<int64_t> user = SessionUser(service, r);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    const std::optional<int64_t> id = ReadId(r, "Cual", 1);
			    if (!id)
				    return Reply::Refused(400, "Cual must be a whole number of at least 1");
			    // Readable would be too wide a test here, as it also admits configurations other
			    // users have shared. The user's id goes to the store with the request instead.
			    if (!service.Data().DeleteConfiguration(*user, *id))
				    return Reply::Refused(404, "not a configuration of this user");
			    return Reply::Ok("1");
		    });

		router.AddSelected(
		    "/MensajeNuevo", "Tipo", "MensajeConfiUnreal", [&service](const Request& r) { return Upload(service, r, true); });
		router.AddSelected("/MensajeNuevo", "Tipo", "MensajeGraUnreal", [&service](const Request& r) { return Upload(service, r, false); });

		// The author's own message of a shared chart, by the chart's number.
		router.AddSelected("/ForoUnreal", "Tipo", "51",
		    [&service](const Request& r)
		    {
			    const std::optional<int64_t> user = SessionUser(service, r);
			    if (!user)
				    return Reply::Refused(403, "no valid session");
			    // "IdMen" is the number Upload answered with, not a message id as in the vote and
			    // save requests.
			    const std::optional<int64_t> id = ReadId(r, "IdMen", 1);
			    if (!id)
				    return Reply::Refused(400, "IdMen must be a whole number of at least 1");
			    if (!service.Data().DeleteSharedChartMessage(*user, *id))
				    return Reply::Refused(404, "not a shared chart of this user");
			    return Reply::Ok("1");
		    });
	}

	std::optional<std::string> ChartDocument(Service& service, const std::string& folder, const std::string& file)
	{
		// "<id>Confi.xml" of a configuration, "<id>Grafico.xml" of a shared chart.
		const std::string_view suffix = folder == "Configuraciones" ? "Confi.xml" : folder == "FilesCompartir" ? "Grafico.xml" : "";
		// The name must be longer than the suffix, which leaves at least one character for the id
		// and keeps the subtraction from wrapping. "42Confi.xml" has 11 characters, the suffix 9,
		// so "42" remains.
		if (suffix.empty() || file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
			return std::nullopt;
		const std::optional<int64_t> id = ReadInteger<int64_t>(std::string_view(file).substr(0, file.size() - suffix.size()));
		if (!id || *id < 1)
			return std::nullopt;
		const std::optional<ChartConfigRecord> c = service.Data().FindChartConfig(*id);
		// Both kinds share one range of ids, so the folder must match the record: "7Grafico.xml"
		// finds nothing when record 7 is a configuration.
		if (!c || c->Kind != (folder == "Configuraciones" ? 0 : 1))
			return std::nullopt;
		return c->Xml;
	}

} // namespace DataServer
