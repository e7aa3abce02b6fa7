#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataServer/Router.h"

namespace DataServer
{

	class Service;
	class Universe;
	struct ValueInfo;

	// One file per path family; each registers its paths on the router.
	void RegisterVersionPaths(Router& router, Service& service);      // /Login?Estado=ControlVersion, PidoVersion
	void RegisterLoginPaths(Router& router, Service& service);        // /Login?Estado=LogUnreal, LogUnrealGoo, Perso
	void RegisterRegistrationPaths(Router& router, Service& service); // /Login?Estado=RegisUnreal
	// /LogZendavo, /Login?Estado=LogGooEspe, LoginFireBase, /Identity/Account/..., /Condiciones
	void RegisterWebSignInPaths(Router& router, Service& service);
	void RegisterPriceUpdatePaths(Router& router, Service& service); // /ValoresActuUnreal
	// /GrafUserMen[Peq]/, /FilesCompartir[Peq]/, /Configuraciones[Peq]/, /Fotos[Peq]/: the social views' pictures
	void RegisterWebPaths(Router& router, Service& service);
	// /ForoUnreal?Tipo=0, 100, 20, 23, 26, 50, 60, 150, 224, 226, 228, GuardoForoGuardo, GuardoForoBorrar,
	// VotoVerUnreal, VotoUnreal;
	// /MensajeNuevo?Tipo=Unreal, 1
	void RegisterForumPaths(Router& router, Service& service);
	// /ForoUnreal?Tipo=U1, Us1, Us2, Si1, Si2, Seg, Ign, SegBorr, IgnBorr, Spam1, Spam2, Baja; /MensajeNuevo?Tipo=UnrealUs
	void RegisterUserPaths(Router& router, Service& service);
	void RegisterChartPagePaths(Router& router, Service& service);   // /GrafHisto/, /GrafIntraPruNu/, /GrafIntraHis/, /DatosIntradia.aspx
	void RegisterTickPaths(Router& router, Service& service);        // /DatHoy/TR, /Tick, /PidoTicks.aspx
	void RegisterStatsPaths(Router& router, Service& service);       // /__stats (loopback only)
	void RegisterValuePaths(Router& router, Service& service);       // /ValoresPidoUnreal?Tipo=U
	void RegisterFavouritePaths(Router& router, Service& service);   // /CotizacionComprar?Tipo=Unreal&Estado=FavoritoAdd, FavoritoBorro
	void RegisterSearchPaths(Router& router, Service& service);      // /ValoresPidoUnreal?Tipo=BuVa, BuUs
	void RegisterValueLookupPaths(Router& router, Service& service); // /UsersFavoritosUnreal?Tipo=DatosEmpre
	void RegisterNoticePaths(Router& router, Service& service);      // /CotizacionComprar?Estado=AlarNue, AlarBor
	void RegisterRankingPaths(Router& router, Service& service);     // /UsersFavoritosUnreal?Tipo=1, 2, 3, Ping
	void RegisterGridListPaths(Router& router, Service& service);    // /UsersFavoritosUnreal?Tipo=Malla (a grid's value list)
	// The shares of a list key on one market by the day's move: 0 risers, 1 fallers, 2 most traded; at most 30.
	std::vector<const ValueInfo*> RankedShares(Service& service, int kind, const std::string& list, const std::string& plaza);
	// /UsersFavoritosUnreal?Tipo=0 (a scene's index list), Tipo=ServerLista; /ValoresPidoUnreal?Tipo=1, Tipo=2, Tipo=4
	void RegisterWorldPaths(Router& router, Service& service);
	void RegisterPortfolioPaths(Router& router, Service& service); // /CarterasUnreal?Tipo=0
	// /CotizacionComprar?Tipo=Unreal&Estado=Com, VenUnReal, ModUnReal, ModResUnReal, Bor, BorRes, BorCar, RenCar, CreCar
	void RegisterTradePaths(Router& router, Service& service);
	void RegisterAgendaPaths(Router& router, Service& service); // /UsersFavoritosUnreal?Tipo=11 (a day's economic calendar)
	// /UsersFavoritosUnreal?Tipo=Home3; /FotosNoticias/, /Noticias/
	void RegisterHomePaths(Router& router, Service& service);
	// /ValoresPidoUnreal?Tipo=3Pc, Tipo=3 (a value's news pages, and the news board's page without "Buscar")
	void RegisterNewsPaths(Router& router, Service& service);
	// /MensajeNuevo?Tipo=DefectoConfi, CopiarConfi, BorrarConfi, MensajeConfiUnreal, MensajeGraUnreal; /ForoUnreal?Tipo=51
	void RegisterChartConfigPaths(Router& router, Service& service);
	// The document of "/Configuraciones/<id>Confi.xml" or "/FilesCompartir/<id>Grafico.xml"; none for other files.
	std::optional<std::string> ChartDocument(Service& service, const std::string& folder, const std::string& file);

	// The user id of a user action's session ("&Uk=" key, "&ik=" user id), if it is live.
	std::optional<int64_t> SessionUser(Service& service, const Request& request);
	// The same for a request of the terminal's kind ("Tipo=Unreal"); otherwise none, with the refusal.
	std::optional<int64_t> UnrealSessionUser(Service& service, const Request& request, Reply& refusal);
	// The value of a page named by its ISIN and market code run together ("ES0113900J3755"), or null.
	const ValueInfo* ValueOfPageName(const Universe& values, std::string_view name);
	// The name between the prefix and ".html" of a page's path; nothing for another shape.
	std::optional<std::string_view> PageName(std::string_view path, std::string_view prefix);
	// The value the request names by "ISIN" and "Plaza"; otherwise null, with the refusal.
	const ValueInfo* NamedValue(Service& service, const Request& request, Reply& refusal);

} // namespace DataServer
