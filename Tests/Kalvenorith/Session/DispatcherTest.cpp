/*
 * Sends requests through a game instance and checks what reaches a test transport and what the
 * replies change. The transport keeps requests in sending order, so Respond and Fail take that
 * index, and Entrega has to run before the effects of a reply are checked. Notices raised along
 * the way are collected in Avisos, which makes silence testable as an empty list. URLs are
 * compared with an explicit case flag, since Unreal's == on FString ignores case.
 */
#include "SessionTestSupport.h"

#include <gtest/gtest.h>

namespace
{
	// Relative paths are expected behind this address, so the session's game instance must be set
	// up with the same one.
	const FString Base = TEXT("http://datos.prueba:8421");
}

TEST(EnviaPeticion, EveryChannelOfTheTable)
{
	struct FCanal
	{
		int32 Canal;
		const TCHAR* Verbo;
		// Text the channel adds behind the path; empty where the path goes out unchanged.
		const TCHAR* Anadido;
		// The game instance's handler shows the no-response notice.
		bool bAvisa;
	};
	// Channels 0 and 99 still send a GET but raise no notice on failure, so an unlisted channel
	// number is not an error. 1 and 11 are the POST channels, and 4 and 5 add the user's flag,
	// which is 0 in a fresh session.
	const FCanal Canales[] = {
	    {1, TEXT("POST"), TEXT(""), true},
	    {2, TEXT("GET"), TEXT(""), true},
	    {3, TEXT("GET"), TEXT(""), true},
	    {4, TEXT("GET"), TEXT("&hif=0"), true},
	    {5, TEXT("GET"), TEXT("&hif=0"), true},
	    {6, TEXT("GET"), TEXT(""), true},
	    {7, TEXT("GET"), TEXT(""), true},
	    {10, TEXT("GET"), TEXT(""), true},
	    {11, TEXT("POST"), TEXT(""), true},
	    {62, TEXT("GET"), TEXT(""), true},
	    {0, TEXT("GET"), TEXT(""), false},
	    {99, TEXT("GET"), TEXT(""), false},
	};
	for (const FCanal& C : Canales)
	{
		// A new session for each row keeps the request at index 0 and starts the notice count from
		// nothing.
		FSesionDePrueba Sesion;
		FAvisosRegistrados Avisos;
		Sesion.Juego->EnviaPeticion(TEXT("/Login?Estado=PidoVersion"), C.Canal);
		// Fatal on purpose: the next line indexes the request, which must exist.
		ASSERT_EQ(Sesion.Transporte->Num(), 1) << C.Canal;
		const FHttpTestRequest& Enviada = (*Sesion.Transporte)[0];
		EXPECT_TRUE(Enviada.Url.Equals(Base + TEXT("/Login?Estado=PidoVersion") + C.Anadido, ESearchCase::CaseSensitive))
		    << Enviada.Url.ToUtf8();
		EXPECT_EQ(Enviada.Verb, C.Verbo) << C.Canal;
		EXPECT_TRUE(Enviada.GetHeader(TEXT("User-Agent")).Equals(TEXT("X-UnrealEngine-Agent"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Enviada.GetHeader(TEXT("Content-Type")).Equals(TEXT("application/x-www-form-urlencoded"), ESearchCase::CaseSensitive));
		// Even the POST channels send an empty body here; their parameters travel in the URL.
		EXPECT_TRUE(Enviada.Body.IsEmpty());

		// Failing the request stands for no response at all, as opposed to a reply with an error
		// status.
		Sesion.Transporte->Fail(0);
		Sesion.Entrega();
		ASSERT_EQ(Avisos.Lineas.Num(), C.bAvisa ? 1 : 0) << C.Canal;
		if (C.bAvisa)
		{
			// Kind 0 always shows the dialog's own connection texts.
			EXPECT_TRUE(Avisos.Lineas[0].Contains(TEXT("Error en la conexion a Internet.")));
			EXPECT_FALSE(Avisos.Lineas[0].Contains(TEXT("Error en Servidor")));
		}
	}
}

TEST(EnviaPeticion, SceneChannelsCarryTheUsersFlagAndAreThenEscaped)
{
	FSesionDePrueba Sesion;
	// The flag is read when the request is sent: 1 gives &hif=1 on the first, and after the change
	// 7 gives &hif=0 on the second, so the number itself is not copied into the URL.
	Sesion.Juego->Personaje.TrEsp = 1;
	Sesion.Juego->EnviaPeticion(TEXT("/UsersFavoritosUnreal?Tipo=0&Merca=a b+c"), 4);
	Sesion.Juego->Personaje.TrEsp = 7;
	Sesion.Juego->EnviaPeticion(TEXT("/ValoresPidoUnreal?Tipo=1&ISIN=X Y"), 5);
	EXPECT_TRUE(
	    (*Sesion.Transporte)[0].Url.Equals(Base + TEXT("/UsersFavoritosUnreal?Tipo=0&Merca=a%20b+c&hif=1"), ESearchCase::CaseSensitive));
	EXPECT_TRUE((*Sesion.Transporte)[1].Url.Equals(Base + TEXT("/ValoresPidoUnreal?Tipo=1&ISIN=X%20Y&hif=0"), ESearchCase::CaseSensitive));
}

TEST(EnviaPeticion, OnlySpacesAreEscaped)
{
	FSesionDePrueba Sesion;
	// Mixes a double space, a plus, a ready-made %41, quotes and a trailing space. Full URL
	// encoding would turn %41 into %2541 and change the quotes as well, which the server would
	// then receive as different text.
	const FString Ruta = TEXT("/MensajeNuevo?Tipo=1&Texto=hola  que tal+%41*aajikij\"'()&Uk=k&ik=3 ");
	Sesion.Juego->EnviaPeticion(Ruta, 10);
	FString Esperada = Base + Ruta;
	Esperada.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	EXPECT_TRUE((*Sesion.Transporte)[0].Url.Equals(Esperada, ESearchCase::CaseSensitive)) << (*Sesion.Transporte)[0].Url.ToUtf8();
	// Guards against trimming: the last space must arrive as %20 and not vanish.
	EXPECT_TRUE((*Sesion.Transporte)[0].Url.EndsWith(TEXT("&ik=3%20"), ESearchCase::CaseSensitive));
}

TEST(EnviaPeticion, OnlyASchemePicksTheHost)
{
	struct FCaso
	{
		const TCHAR* Ruta;
		bool bAbsoluta;
	};
	const FCaso Casos[] = {
	    {TEXT("https://web.prueba/Configuraciones/12Confi.xml"), true},
	    {TEXT("HTTP://WEB.PRUEBA/x"), true},
	    {TEXT("HttpS://web.prueba/x"), true},
	    // Text that merely holds "http" is a path of the data server.
	    {TEXT("/ForoUnreal?Tipo=1&Texto=mira http://x"), false},
	    {TEXT("/ValoresPidoUnreal?Tipo=BuVa&Buscar=HTTP"), false},
	    {TEXT("httpx/ruta"), false},
	    {TEXT(" http://x"), false},
	};
	for (const FCaso& C : Casos)
	{
		FSesionDePrueba Sesion;
		Sesion.Juego->EnviaPeticion(C.Ruta, 62);
		// The path is joined to the base with no slash put in between, so "httpx/ruta" follows the
		// port number directly. Absolute addresses keep the case they were written in.
		FString Esperada = C.bAbsoluta ? FString(C.Ruta) : Base + C.Ruta;
		Esperada.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
		EXPECT_TRUE((*Sesion.Transporte)[0].Url.Equals(Esperada, ESearchCase::CaseSensitive)) << (*Sesion.Transporte)[0].Url.ToUtf8();
	}
}

TEST(EnviaFormulario, PostsTheBodyAlwaysToTheDataServer)
{
	FSesionDePrueba Sesion;
	FAvisosRegistrados Avisos;
	// Unlike EnviaPeticion, the form sender does not look for a scheme: even an https address is
	// placed behind the base. The last argument picks the handler, 0 for the update and 1 for
	// none.
	Sesion.Juego->EnviaFormulario(TEXT("https://otro/ValoresActuUnreal?a=1 2"), TEXT("Valores=ES0SI0000005,55;&IDB=3"), 0);
	Sesion.Juego->EnviaFormulario(TEXT("/ValoresActuUnreal"), TEXT("x"), 1);
	const FHttpTestRequest& Primera = (*Sesion.Transporte)[0];
	EXPECT_TRUE(Primera.Url.Equals(Base + TEXT("https://otro/ValoresActuUnreal?a=1%202"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Primera.Verb, TEXT("POST"));
	// The body goes out exactly as given, with its comma and semicolon unescaped; space escaping
	// applies to the URL.
	EXPECT_TRUE(Primera.GetContentAsString().Equals(TEXT("Valores=ES0SI0000005,55;&IDB=3"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Primera.GetHeader(TEXT("Content-Type")).Equals(TEXT("application/x-www-form-urlencoded"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Primera.GetHeader(TEXT("User-Agent")).Equals(TEXT("X-UnrealEngine-Agent"), ESearchCase::CaseSensitive));

	// A server error on the update is told; the one sent without a handler stays silent.
	Sesion.Transporte->Respond(0, 500, TEXT(""));
	Sesion.Transporte->Respond(1, 500, TEXT(""));
	Sesion.Entrega();
	// Two replies with status 500 but one notice, which must come from the first request.
	ASSERT_EQ(Avisos.Lineas.Num(), 1);
}

TEST(EnviaPeticion, RepliesInAnyOrderReachTheirOwnHandlers)
{
	FSesionDePrueba Sesion;
	Sesion.Juego->EnviaPeticion(TEXT("https://web.prueba/Configuraciones/7Confi.xml"), 62);
	Sesion.Juego->EnviaPeticion(TEXT("/Lista"), 2);
	Sesion.Juego->EnviaPeticion(TEXT("https://web.prueba/Configuraciones/8Confi.xml"), 62);
	// Requests 1 and 2 are answered while 0 is still waiting, so a handler tied to the latest
	// request or to arrival order would get the wrong text.
	Sesion.Transporte->Respond(1, 200, TEXT("a,b,c,d,e,f,g,h,i,j,k,l,m\r\n"));
	Sesion.Transporte->Respond(2, 200, TEXT("<Ventana>ocho</Ventana>"));
	Sesion.Entrega();
	EXPECT_EQ(Sesion.Juego->ListaFilas.Num(), 1);
	EXPECT_EQ(Sesion.Juego->ConfiguracionXML, TEXT("<Ventana>ocho</Ventana>"));
	// The oldest request is answered last and still replaces the newer text: the last reply
	// delivered wins, not the last request sent.
	Sesion.Transporte->Respond(0, 200, TEXT("<Ventana>siete</Ventana>"));
	Sesion.Entrega();
	EXPECT_EQ(Sesion.Juego->ConfiguracionXML, TEXT("<Ventana>siete</Ventana>"));
	EXPECT_EQ(Sesion.Juego->ListaFilas.Num(), 1);

	// Other statuses change nothing.
	Sesion.Juego->EnviaPeticion(TEXT("/Lista"), 2);
	// Earlier requests stay in the transport, so these two are numbers 3 and 4.
	Sesion.Juego->EnviaPeticion(TEXT("https://web.prueba/x"), 62);
	Sesion.Transporte->Respond(3, 404, TEXT("a,b,c,d,e,f,g,h,i,j,k,l,m\r\n"));
	Sesion.Transporte->Respond(4, 500, TEXT("nada"));
	Sesion.Entrega();
	EXPECT_EQ(Sesion.Juego->ListaFilas.Num(), 1);
	EXPECT_EQ(Sesion.Juego->ConfiguracionXML, TEXT("<Ventana>siete</Ventana>"));
}

TEST(EnviaPeticion, AReplyAfterTheGameInstanceIsGoneRunsNothing)
{
	FSesionDePrueba Sesion;
	FAvisosRegistrados Avisos;
	// Channel 6 shows a notice on failure while the instance lives, so an empty list at the end
	// proves that its handler did not run.
	Sesion.Juego->EnviaPeticion(TEXT("/Login?Estado=PidoVersion"), 6);
	Sesion.Juego->EnviaPeticion(TEXT("/Lista"), 2);
	// The root reference must go before CollectGarbage, or the instance would survive and the
	// replies would find it alive. The session's pointer is cleared because it would dangle
	// afterwards.
	Sesion.Juego->RemoveFromRoot();
	Sesion.Juego->MarkAsGarbage();
	Sesion.Juego = nullptr;
	CollectGarbage();
	Sesion.Transporte->Fail(0);
	Sesion.Transporte->Respond(1, 200, TEXT("a,b,c,d,e,f,g,h,i,j,k,l,m\r\n"));
	Sesion.Entrega();
	EXPECT_TRUE(Avisos.Lineas.IsEmpty());
}

TEST(ListaRecibida, LinesOfThirteenFields)
{
	struct FCaso
	{
		const TCHAR* Cuerpo;
		int32 Filas;
		const TCHAR* UltimoCampo;
	};
	// A thirteenth field without a line break is not taken: in the first row the "13" is lost and
	// the field reads "0". In the row with "c\r\nd" the third field swallows the break, e to m
	// fill fields four to twelve, and "n,o,p" is left for the thirteenth.
	const FCaso Casos[] = {
	    {TEXT("a,b,c,d,e,f,g,h,i,j,k,l,m\r\n1,2,3,4,5,6,7,8,9,10,11,12,13"), 2, TEXT("0")},
	    {TEXT("a,b,c,d,e,f,g,h,i,j,k,l,m\r\n"), 1, TEXT("m")},
	    {TEXT("a,b,c,d,e,f,g,h,i,j,k,l,m,con coma\r\n"), 1, TEXT("m,con coma")},
	    {TEXT("a,b,c,d,e,f,g,h,i,j,k,l,m\r"), 1, TEXT("m")},
	    {TEXT("sin comas\r\n"), 0, nullptr},
	    {TEXT(""), 0, nullptr},
	    // Fields end at commas; only the thirteenth ends at the line break.
	    {TEXT("a,b,c\r\nd,e,f,g,h,i,j,k,l,m,n,o,p\r\n"), 1, TEXT("n,o,p")},
	    // A line cut short keeps what came and stops the reading.
	    {TEXT("a,b,c"), 1, TEXT("0")},
	};
	for (const FCaso& C : Casos)
	{
		FSesionDePrueba Sesion;
		Sesion.Juego->LeeListaFilas(C.Cuerpo);
		const TArray<TArray<FString>>& Filas = Sesion.Juego->ListaFilas;
		ASSERT_EQ(Filas.Num(), C.Filas) << FString(C.Cuerpo).ToUtf8();
		for (const TArray<FString>& Fila : Filas)
		{
			EXPECT_EQ(Fila.Num(), 13);
		}
		// Rows that expect no lines have a null last field, and Last() needs a filled array.
		if (C.Filas > 0)
		{
			EXPECT_TRUE(Filas.Last().Last().Equals(C.UltimoCampo, ESearchCase::CaseSensitive)) << FString(C.Cuerpo).ToUtf8();
			EXPECT_TRUE(Filas[0][0].Equals(TEXT("a"), ESearchCase::CaseSensitive));
		}
	}

	FSesionDePrueba Sesion;
	Sesion.Juego->LeeListaFilas(TEXT("a,b,c\r\n"));
	// With no comma after it, the third field takes the rest of the text, line break included, and
	// the fourth stays empty.
	EXPECT_EQ(Sesion.Juego->ListaFilas[0][2], TEXT("c\r\n"));
	EXPECT_TRUE(Sesion.Juego->ListaFilas[0][3].IsEmpty());
	// Rows are added to what the list holds, at most ten thousand lines a reply.
	FString Muchas;
	for (int32 I = 0; I < 10005; ++I)
	{
		Muchas += TEXT("1,2,3,4,5,6,7,8,9,10,11,12,13\r\n");
	}
	Sesion.Juego->LeeListaFilas(Muchas);
	// One row was there already and 10000 of the 10005 lines are added.
	EXPECT_EQ(Sesion.Juego->ListaFilas.Num(), 10001);
}
