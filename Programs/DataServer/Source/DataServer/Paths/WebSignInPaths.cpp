/*
 * Lets a user sign in through a browser on behalf of a waiting terminal. Both sides name the same
 * ticket: the form carries it in a hidden field, a successful POST binds it to the new session,
 * and the terminal's poll takes that binding away. The two handlers meet only in the ticket store
 * made at registration, so they have to be registered together. The other routes answer with fixed
 * replies or simple pages.
 */
#include <memory>
#include <string>

#include "DataServer/Paths/PathFamilies.h"
#include "DataServer/Service.h"
#include "DataServer/SignInTickets.h"
#include "DataServer/WireFormat.h"

namespace DataServer
{
	namespace
	{

		// Works one character at a time, so the "&" of a replacement is not escaped again: "a<b"
		// becomes "a&lt;b". Quotes are replaced too because the result also goes inside attribute
		// values.
		std::string HtmlEscape(std::string_view text)
		{
			std::string out;
			for (const char c : text)
			{
				switch (c)
				{
				case '&': out += "&amp;"; break;
				case '<': out += "&lt;"; break;
				case '>': out += "&gt;"; break;
				case '"': out += "&quot;"; break;
				case '\'': out += "&#39;"; break;
				default: out += c;
				}
			}
			return out;
		}

		// The title is escaped here but the body is inserted as it stands, so callers must escape
		// any outside text they put in it.
		Reply Page(const std::string& title, const std::string& body)
		{
			Reply r = Reply::Ok("<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
			                    "</title></head><body><h1>" + HtmlEscape(title) + "</h1>\n" + body + "\n</body></html>\n");
			r.ContentType = "text/html; charset=utf-8";
			return r;
		}

		// Serves both the first visit and a failed attempt; an empty message leaves out the alert
		// paragraph.
		Reply SignInForm(const std::string& ticket, const std::string& message)
		{
			std::string body;
			if (!message.empty())
				body += "<p role=\"alert\">" + HtmlEscape(message) + "</p>\n";
			body += "<form method=\"post\" action=\"/LogZendavo\">\n"
			        "<input type=\"hidden\" name=\"IdTick\" value=\"" +
			        HtmlEscape(ticket) +
			        "\">\n"
			        "<label>Usuario <input name=\"Nombre\" autocomplete=\"username\" required></label>\n"
			        "<label>Password <input name=\"Contra\" type=\"password\" autocomplete=\"current-password\" required></label>\n"
			        "<button type=\"submit\">Entrar</button>\n</form>";
			return Page("Entrar en Zendavo", body);
		}

		// The ticket the terminal made, or a refusal saying what is wrong with it.
		const std::string* TicketOf(const Request& r, const char* name, Reply& refusal)
		{
			// Either the pointer is returned and the refusal stays untouched, or null is returned
			// and the refusal is filled in. Callers test the pointer first.
			const std::string* ticket = r.Param(name);
			if (!ticket)
				refusal = Reply::Refused(400, std::string("missing parameter ") + name);
			else if (!SignInTickets::Valid(*ticket))
				refusal = Reply::Refused(400, "a ticket is 16 to 64 digits");
			else
				return ticket;
			return nullptr;
		}

	} // namespace

	void RegisterWebSignInPaths(Router& router, Service& service)
	{
		// Each handler copies this pointer, so the store lives as long as either of them does.
		auto tickets = std::make_shared<SignInTickets>();

		// The browser's page: GET shows the form, POST signs in and binds the ticket to a new session.
		router.Add("/LogZendavo",
		    [&service, tickets](const Request& r)
		    {
			    Reply refusal;
			    const std::string* ticket = TicketOf(r, "IdTick", refusal);
			    if (!ticket)
				    return refusal;
			    // Any method other than POST just gets the form, so a sign-in is attempted only on
			    // POST.
			    if (r.Method != "POST")
				    return SignInForm(*ticket, {});
			    const std::string* name = r.Param("Nombre");
			    const std::string* password = r.Param("Contra");
			    if (!name || !password)
				    return Reply::Refused(400, "missing parameter Nombre or Contra");
			    // The password is checked before the ticket is touched, so after a mistake the
			    // user can try again with the same ticket.
			    const std::optional<SessionGrant> grant = service.Users().LogIn(*name, *password);
			    if (!grant)
				    return SignInForm(*ticket, "Fallo en usuario o password");
			    // The grant gives the id and the key; the record adds the name that the terminal
			    // is also told. Without a record, Bind is not called and the ticket stays unbound.
			    const std::optional<UserRecord> user = service.Data().FindUserById(grant->UserId);
			    if (!user || !tickets->Bind(*ticket, {user->Id, user->Name, grant->Key}, service.Time().Now()))
				    return Reply::Refused(403, "this ticket has been used");
			    return Page("Usuario conectado", "<p>Ya puedes volver a Zendavo.</p>");
		    });

		// The terminal's poll: "0" until the browser has signed in, then name, id and key, once.
		router.AddSelected("/Login", "Estado", "LogGooEspe",
		    [&service, tickets](const Request& r)
		    {
			    Reply refusal;
			    const std::string* ticket = TicketOf(r, "Uk", refusal);
			    if (!ticket)
				    return refusal;
			    // No binding is not an error: the answer is "0" and the terminal can ask again.
			    const std::optional<SignInTickets::Binding> bound = tickets->Take(*ticket, service.Time().Now());
			    if (!bound)
				    return Reply::Ok("0");
			    ReplyWriter w;
			    w.Text(bound->Name).Int(bound->UserId).Put(bound->Key);
			    return Reply::Ok(w.Take());
		    });

		// No platform identity can be verified here: the platform sign-in is always refused.
		router.AddSelected("/Login", "Estado", "LoginFireBase", [](const Request&) { return Reply::Ok("1["); });

		// No external accounts here: the page sends the user on to the own sign-in with the same ticket.
		router.Add("/Identity/Account/ExternalLogin",
		    [](const Request& r)
		    {
			    std::string body = "<p>Este servidor no ofrece acceso con cuentas externas.</p>";
			    const std::string* ticket = r.Param("IdTick");
			    // The ticket goes into the link without escaping, so the Valid test has to come
			    // first. A missing or malformed ticket only drops the link; the page is still
			    // shown.
			    if (ticket && SignInTickets::Valid(*ticket))
				    body += "\n<p><a href=\"/LogZendavo?IdTick=" + *ticket + "\">Entra con tu usuario de Zendavo</a></p>";
			    return Page("Acceso externo", body);
		    });
		router.Add("/Identity/Account/ForgotPassword",
		    [](const Request&)
		    {
			    return Page("Recuperar password",
			        "<p>Este servidor no envia correos. Pide al administrador del servidor que restablezca tu password.</p>");
		    });
		router.Add("/Condiciones",
		    [](const Request&)
		    {
			    return Page("Condiciones de uso",
			        "<p>Zendavo muestra datos de mercado con fines informativos. No es una recomendacion de inversion.</p>");
		    });
	}

} // namespace DataServer
