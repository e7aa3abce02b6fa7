// Version check, login reply and price update of the game instance, against a test transport.
#include "SessionTestSupport.h"

#include "Engine/GameFramework/World.h"
#include "Shell/HUDZendavo.h"

#include <gtest/gtest.h>

namespace
{
	// A twenty-field quote record as the login reply carries it.
	FString Cotizacion(const TCHAR* ISIN, const TCHAR* Plaza, const TCHAR* Ultimo)
	{
		// The previous close is 10,00 in the sixth field and the last price is the seventh. The
		// number of fields must stay at twenty, as the next part of a login reply begins right
		// after the last bracket.
		return FString(ISIN) + TEXT("[Nombre largo[x[") + Plaza + TEXT("[A[10,00[") + Ultimo +
		       TEXT("[12,00[9,00[1.500[x[2026-12-18 10:15:30[10,50[Corto[3[x[11,10[200[11,00[300[");
	}

	// Reply of the price update: N, server time, N fourteen-field records, no private message, forum id.
	FString Actualizacion(const FString& Registros, int32 N, const TCHAR* Hora = TEXT("18/12/2026 16:05:09"), int32 Foro = 0)
	{
		// One character precedes the count, and "N[" stands between the records and the forum id.
		// N is not derived from the records, so a test can announce more than it sends.
		return TEXT("X") + FString::FromInt(N) + TEXT("[") + Hora + TEXT("[") + Registros + TEXT("N[") + FString::FromInt(Foro) + TEXT("[");
	}

	FString Registro(const TCHAR* ISIN, const TCHAR* Plaza, const TCHAR* Ultimo, const TCHAR* Maximo, const TCHAR* Minimo)
	{
		// Fields nine and ten are the ask and its volume, 20,5 and 10; twelve and thirteen are the
		// bid and its volume, 20,1 and 20. The update test expects these values in the favourite.
		return FString(ISIN) + TEXT("[") + Plaza + TEXT("[") + Ultimo + TEXT("[7.000[18/12/2026 16:05:00[") + Maximo + TEXT("[") + Minimo +
		       TEXT("[0[20,5[10[0[20,1[20[0[");
	}
}

TEST(ControlVersion, AnonymousOnceThenOnlyWithASession)
{
	FSesionDePrueba Sesion;
	// Automatic login is on by default and holds the check back until there is a login, so it is
	// switched off here.
	Sesion.Juego->AutoLogin = false;
	Sesion.Juego->ControlVersion();
	Sesion.Juego->ControlVersion();
	// Two calls but one request: without a session the check goes out once only.
	ASSERT_EQ(Sesion.Transporte->Num(), 1);
	EXPECT_TRUE((*Sesion.Transporte)[0].Url.EndsWith(TEXT("/Login?Estado=ControlVersion&Version=112&IdUser=0")));

	// With a session the check is sent again and carries the session key as Uk and the user number
	// as ik, in place of IdUser=0.
	Sesion.Juego->Logeado = 1;
	Sesion.Juego->IkUser = TEXT("abc");
	Sesion.Juego->Personaje.IdUser = 7;
	Sesion.Juego->ControlVersion();
	ASSERT_EQ(Sesion.Transporte->Num(), 2);
	EXPECT_TRUE((*Sesion.Transporte)[1].Url.EndsWith(TEXT("&Version=112&Uk=abc&ik=7")));
}

TEST(ControlVersion, NoCheckWithAutomaticLoginBeforeALogin)
{
	FSesionDePrueba Sesion;
	Sesion.Juego->ControlVersion();
	EXPECT_EQ(Sesion.Transporte->Num(), 0);
}

TEST(VersionRecibida, NoticesByStatus)
{
	FSesionDePrueba Sesion;
	FAvisosRegistrados Avisos;
	Sesion.Juego->AutoLogin = false;
	// The first field is the status. Status 2 raises the old-version notice and 3 shows a message;
	// 0, 5 and an empty status stay silent, which leaves two notices for five replies.
	const TCHAR* Cuerpos[] = {TEXT("2[Actualiza ya[http://x/u["), TEXT("0["), TEXT("5[a[b["), TEXT("3[Hola[http://x/m["), TEXT("[[")};
	for (const TCHAR* Cuerpo : Cuerpos)
	{
		// Clears the mark of a check already sent; otherwise only the first round would send a
		// request and the later replies would have none to answer.
		Sesion.Juego->VersionPedida = 0;
		Sesion.Juego->ControlVersion();
		Sesion.Transporte->Respond(Sesion.Transporte->Num() - 1, 200, Cuerpo);
		Sesion.Entrega();
	}
	ASSERT_EQ(Avisos.Lineas.Num(), 2);
	EXPECT_TRUE(Avisos.Lineas[0].StartsWith(TEXT("Aviso 5: Version Antigua - Actualiza ya")));
	EXPECT_TRUE(Avisos.Lineas[1].StartsWith(TEXT("Aviso 8: Mensaje de Zendavo - Hola")));
}

TEST(Login, NoCredentialsSendsNothingAndEnablesTheUpdate)
{
	FSesionDePrueba Sesion;
	// A name without a password is not enough to log in. The price update is still switched on, so
	// prices can run without a user.
	Sesion.Juego->Personaje.NombreUser = TEXT("ana");
	Sesion.Juego->Login();
	EXPECT_EQ(Sesion.Transporte->Num(), 0);
	EXPECT_EQ(Sesion.Juego->Actualizar, 1);
}

TEST(Login, CredentialsTravelEncodedInTheBodyNotTheAddress)
{
	FSesionDePrueba Sesion;
	// Spaces, ampersands and equals signs would split the form into wrong fields unless encoded:
	// "p&s w=rd" has to travel as "p%26s%20w%3Drd".
	Sesion.Juego->Personaje.NombreUser = TEXT("ana maria&co");
	Sesion.Juego->Pass = TEXT("p&s w=rd");
	Sesion.Juego->Login();
	ASSERT_EQ(Sesion.Transporte->Num(), 1);
	const FHttpTestRequest& Enviada = (*Sesion.Transporte)[0];
	EXPECT_EQ(Enviada.Verb, TEXT("POST"));
	EXPECT_TRUE(Enviada.Url.EndsWith(TEXT("/Login?Estado=LogUnreal&Version=112"))) << Enviada.Url.ToUtf8();
	// Searches for the encoded form, because that is how the password would look if it had ended
	// up in the address.
	EXPECT_FALSE(Enviada.Url.Contains(TEXT("p%26s")));
	EXPECT_EQ(Enviada.GetContentAsString(), TEXT("Nombre=ana%20maria%26co&Contra=p%26s%20w%3Drd"));
}

TEST(Login, StoredExternalSignInAndAutomaticLoginOff)
{
	FSesionDePrueba Sesion;
	Sesion.Juego->Personaje.NombreUser = TEXT("ana");
	// A stored password of this form is not a typed one but the pair of values from an external
	// sign-in. It goes to a different address, loses its leading ampersand and is not encoded, as
	// its separators must survive.
	Sesion.Juego->Pass = TEXT("&ik=7&uk=KEY");
	Sesion.Juego->Login();
	ASSERT_EQ(Sesion.Transporte->Num(), 1);
	EXPECT_TRUE((*Sesion.Transporte)[0].Url.EndsWith(TEXT("/Login?Estado=LogUnrealGoo&Version=112")));
	EXPECT_EQ((*Sesion.Transporte)[0].GetContentAsString(), TEXT("ik=7&uk=KEY"));

	// With automatic login off, even complete credentials are left unused and only the version is
	// requested.
	Sesion.Juego->AutoLogin = false;
	Sesion.Juego->Login();
	ASSERT_EQ(Sesion.Transporte->Num(), 2);
	EXPECT_TRUE((*Sesion.Transporte)[1].Url.EndsWith(TEXT("/Login?Estado=PidoVersion")));
}

TEST(RespuestaLogin, FillsTheSessionAndItsLists)
{
	FSesionDePrueba Sesion;
	UZendavoGameInstance* J = Sesion.Juego;
	// An entry that the reply must remove; if the list were appended to, three positions would
	// remain instead of two.
	J->Posiciones.AddDefaulted();
	// Fields are read strictly in order and each list starts with its own count, so a missing or
	// extra field shifts everything after it. The JSON names user 9, yet the leading 42 is the id
	// that has to win.
	const FString Cuerpo = FString(TEXT("42[KEY123[[{\"avatar\": 3, \"idUser\": 9}[1[2[1/1/2020 1:1:1[1/1/2020 1:1:1[1/1/2020 1:1:1[77[")) +
	                       // Favourites: one.
	                       TEXT("1[501[0[") + Cotizacion(TEXT("ES0113900J37"), TEXT("55"), TEXT("11,00")) +
	                       // Blocked users, portfolios.
	                       TEXT("2[5[6[1[Mi cartera[3[") +
	                       // Positions: one matching, one not.
	                       TEXT("2[10[0[3[es0113900j37[55[100,5[10,00[1,50[2/3/2024 10:11:12[0,20[") +
	                       TEXT("11[0[3[XX[55[1[1[0[2/3/2024 10:11:12[0[") +
	                       // Alarms, quotes, default configuration, configurations, messages, e-mail, name.
	                       TEXT("1[20[0[ES0113900J37[55[12,5[0[1[0[1[") + TEXT("1[") +
	                       Cotizacion(TEXT("ES0113900J37"), TEXT("55"), TEXT("11,50")) + TEXT("0[1[4[Conf[-3[ana@example.org[Ana[");
	J->RespuestaLogin(Cuerpo, 0);

	EXPECT_EQ(J->Personaje.IdUser, 42);
	EXPECT_EQ(J->IdUserNew, TEXT("42"));
	EXPECT_EQ(J->IkUser, TEXT("KEY123"));
	EXPECT_EQ(J->Personaje.Avatar, 3);
	EXPECT_EQ(J->ValorMen, 77);
	EXPECT_EQ(J->Logeado, 1);
	EXPECT_EQ(J->Actualizar, 1);
	ASSERT_EQ(J->Favoritos.Num(), 1);
	EXPECT_EQ(J->Favoritos[0].IdValor, 501);
	EXPECT_FLOAT_EQ(J->Favoritos[0].Ultimo, 11.0f);
	EXPECT_EQ(J->UsuariosBloqueados, (TArray<int32>{5, 6}));
	ASSERT_EQ(J->Carteras.Num(), 1);
	EXPECT_EQ(J->Carteras[0]->Nombre, TEXT("Mi cartera"));
	EXPECT_EQ(J->Carteras[0]->IdCartera, 3);
	// Replaced like the other lists: the entry that was there is gone.
	ASSERT_EQ(J->Posiciones.Num(), 2);
	EXPECT_EQ(J->Posiciones[0].IdPosicion, 10);
	EXPECT_FLOAT_EQ(J->Posiciones[0].PrecioCompra, 10.0f);
	// The position writes its ISIN in lower case and still finds its quote. The price is 11,50
	// from the later quote list, not 11,00 from the favourite with the same ISIN.
	EXPECT_FLOAT_EQ(J->Posiciones[0].Grafico.Ultimo, 11.5f);
	// The embedded quote takes the id of the position. The second position, "XX", finds no quote
	// and keeps an empty one with id 0.
	EXPECT_EQ(J->Posiciones[0].Grafico.IdValor, 10);
	EXPECT_EQ(J->Posiciones[1].Grafico.IdValor, 0);
	EXPECT_TRUE(J->Posiciones[1].Grafico.ISIN.IsEmpty());
	ASSERT_EQ(J->Alarmas.Num(), 1);
	EXPECT_FLOAT_EQ(J->Alarmas[0].Precio, 12.5f);
	EXPECT_EQ(J->Alarmas[0].Grafico.IdValor, 20);
	EXPECT_EQ(J->ConfiguracionDefecto, 0);
	ASSERT_EQ(J->Configuraciones.Num(), 1);
	EXPECT_EQ(J->Configuraciones[0]->IdCartera, 4);
	// The reply carries -3 private messages, and a negative count is stored as 0.
	EXPECT_EQ(J->MensajesPrivados, 0);
	EXPECT_EQ(J->Personaje.Email, TEXT("ana@example.org"));
	EXPECT_EQ(J->NombreLogin, TEXT("Ana"));
	// No configuration and no photo to fetch.
	EXPECT_EQ(Sesion.Transporte->Num(), 0);
}

TEST(RespuestaLogin, UserIdZeroLeavesTheListsAndCutRepliesNeverCrash)
{
	FSesionDePrueba Sesion;
	UZendavoGameInstance* J = Sesion.Juego;
	J->Favoritos.AddDefaulted();
	J->Posiciones.AddDefaulted();
	J->IkUser = TEXT("previa");
	J->Pass = TEXT("clave");
	// A refusal: nothing of the session changes, and the price update is not started for it.
	EXPECT_FALSE(J->RespuestaLogin(TEXT("0[KEY[http://x/foto.png[{}[1[2[a[b[c[0[3[9[9["), 1));
	EXPECT_EQ(J->Logeado, 0);
	EXPECT_EQ(J->Favoritos.Num(), 1);
	EXPECT_EQ(J->Posiciones.Num(), 1);
	EXPECT_EQ(J->Actualizar, 0);
	EXPECT_EQ(J->IkUser, TEXT("previa"));
	EXPECT_EQ(J->Pass, TEXT("clave"));
	EXPECT_TRUE(J->Personaje.Icono.IsEmpty());
	EXPECT_EQ(Sesion.Transporte->Num(), 0);

	// Counts far beyond what the text holds, and a text cut anywhere.
	const FString Largo = TEXT("5[K[[{}[1[2[a[b[c[0[999999999[1[2[") + Cotizacion(TEXT("A"), TEXT("55"), TEXT("1"));
	// Runs through every cut including the whole text, reusing one instance, so each call also
	// starts from whatever the previous one left.
	for (int32 Corte = 0; Corte <= Largo.Len(); ++Corte)
	{
		J->RespuestaLogin(Largo.Left(Corte), 0);
	}
	// The reply announces 999999999 favourites but holds a single record, so reading has to end
	// with the text and not with the count.
	EXPECT_LE(J->Favoritos.Num(), 2);
}

TEST(LoginRecibido, RefusalAndOldVersion)
{
	FSesionDePrueba Sesion;
	FAvisosRegistrados Avisos;
	Sesion.Juego->Personaje.NombreUser = TEXT("ana");
	Sesion.Juego->Pass = TEXT("x");
	Sesion.Juego->Login();
	// Status 1 rejects the login without a notice; the single notice counted below comes from the
	// status 2 reply.
	Sesion.Transporte->Respond(0, 200, TEXT("1["));
	Sesion.Entrega();
	EXPECT_EQ(Sesion.Juego->Logeado, 0);
	EXPECT_EQ(Sesion.Juego->Actualizar, 0);
	Sesion.Juego->Login();
	Sesion.Transporte->Respond(1, 200, TEXT("2["));
	Sesion.Entrega();
	ASSERT_EQ(Avisos.Lineas.Num(), 1);
	EXPECT_TRUE(Avisos.Lineas[0].StartsWith(TEXT("Aviso 5: Version Antigua - Tienes que actualizar")));
	EXPECT_TRUE(Sesion.Juego->IkUser.IsEmpty());
}

// A reply without a user is a refusal on both login channels: no session, no stored token.
TEST(LoginRecibido, AReplyWithoutAUserIsARefusalOnBothChannels)
{
	for (const int32 Canal : {1, 11})
	{
		SCOPED_TRACE(Canal);
		FSesionDePrueba Sesion;
		UZendavoGameInstance* J = Sesion.Juego;
		J->Pass = TEXT("clave");
		J->AutoLogin = false;
		// Sends the request directly because Login picks the channel from the credentials, and
		// here both are needed with the same reply.
		J->EnviaPeticion(TEXT("/Login?Estado=LogUnreal&Version=112"), Canal);
		// Complete in form, with a key, an e-mail and a name, but with user 0. None of those
		// values may be kept, and the earlier password must survive.
		Sesion.Transporte->Respond(0, 200, TEXT("0[K[[{}[0[0[a[b[c[0[0[0[0[0[0[0[0[0[0[x@y.es[ana["));
		Sesion.Entrega();
		EXPECT_EQ(J->Logeado, 0);
		EXPECT_EQ(J->Actualizar, 0);
		EXPECT_TRUE(J->IkUser.IsEmpty());
		EXPECT_EQ(J->Pass, TEXT("clave"));
		EXPECT_FALSE(J->AutoLogin);
		EXPECT_TRUE(J->NombreLogin.IsEmpty());
	}
}

TEST(PideActualizacion, FixedKeysFirstEachKeyOnceAndTheHourAsSeven)
{
	FSesionDePrueba Sesion;
	UZendavoGameInstance* J = Sesion.Juego;
	J->UltimaHora = FDateTime(2026, 12, 18, 16, 5, 9);
	FDatosGrafico Favorito;
	// Written in lower case, yet the list holds this ISIN once and in upper case, so keys are
	// compared without regard to case.
	Favorito.ISIN = TEXT("es0si0000005");
	Favorito.Plaza = TEXT("55");
	J->Favoritos.Add(Favorito);
	J->Alarmas.AddDefaulted();
	// Cuantos counts the pairs of ISIN and market: five with an ISIN, plus the blank pair of the
	// empty alarm, which appears as the closing "[[" and makes six.
	EXPECT_EQ(J->CuerpoActualizacion(),
	    TEXT("Valores=[ES0SI0000005[55[DE0008469008[22[US2605661048[145[394751213801333[3801[401495613801333[3801[[[&Hora=18/12/2026 "
	         "16:05:09&Cuantos=6&Foro=0&Not=35754&Men=0&bhes=0&IDB=0"));
	J->PedirDiaCompleto = true;
	// Only the hour changes, from 16 to 7; minutes and seconds stay. Building the body also clears
	// the flag, so it affects one request, and calling this function just to look at the text
	// would use it up.
	EXPECT_TRUE(J->CuerpoActualizacion().Contains(TEXT("&Hora=18/12/2026 7:05:09&")));
	EXPECT_FALSE(J->PedirDiaCompleto);
	EXPECT_TRUE(J->CuerpoActualizacion().Contains(TEXT("&Hora=18/12/2026 16:05:09&")));

	// Nothing is posted without a HUD or while the update is off.
	J->Actualizar = 1;
	// It returns true although nothing was sent, so a missing HUD is not reported as a failure.
	EXPECT_TRUE(J->PideActualizacion(0.0f));
	EXPECT_EQ(Sesion.Transporte->Num(), 0);
}

TEST(ParseaActualizacion, MovesTheClockAndKeepsFavouritesCurrent)
{
	FSesionDePrueba Sesion;
	UZendavoGameInstance* J = Sesion.Juego;
	// Without a HUD only the clock moves.
	FDatosGrafico Favorito;
	Favorito.ISIN = TEXT("ES0113900J37");
	Favorito.Plaza = TEXT("55");
	Favorito.Maximo = 20.0f;
	Favorito.Minimo = 0.0f;
	// A previous close of 20 and a new price of 21 give 21 * 100 / 20 - 100 = 5, the change
	// expected below.
	Favorito.Anterior = 20.0f;
	J->Favoritos.Add(Favorito);
	J->ParseaActualizacion(Actualizacion(TEXT(""), 0));
	EXPECT_EQ(J->UltimaHora, FDateTime(2026, 12, 18, 16, 5, 9));

	UWorld* Mundo = NewObject<UWorld>();
	// The world is rooted because the HUD created inside it has to stay alive until the end of the
	// test.
	Mundo->AddToRoot();
	AHUDZendavo* Hud = NewObject<AHUDZendavo>(Mundo);
	J->HUD = Hud;
	// A recent reply time keeps the ten-minute rule from resetting the forum id during the first
	// updates.
	J->HoraRespuesta = FDateTime::Now();
	J->ParseaActualizacion(Actualizacion(
	    Registro(TEXT("es0113900j37"), TEXT("55"), TEXT("21,00"), TEXT("25,00"), TEXT("19,00")), 1, TEXT("18/12/2026 16:06:00"), 4));
	const FDatosGrafico& F = J->Favoritos[0];
	// The last price above the high wins over the quote's own high; a low of 0 stays 0.
	EXPECT_FLOAT_EQ(F.Ultimo, 21.0f);
	EXPECT_FLOAT_EQ(F.Maximo, 21.0f);
	EXPECT_FLOAT_EQ(F.Minimo, 0.0f);
	EXPECT_EQ(F.Volumen, 7000);
	EXPECT_NEAR(F.Diferencia, 5.0f, 1e-4f);
	EXPECT_FLOAT_EQ(F.Venta, 20.5f);
	EXPECT_EQ(F.CompraVolumen, 20);
	EXPECT_EQ(J->UltimaHora, FDateTime(2026, 12, 18, 16, 6, 0));
	EXPECT_EQ(J->UltimoForo, 4);
	// Forum id 4 is new, so it counts as one message for today and is remembered for the next
	// reply.
	EXPECT_EQ(J->MensajesHoy, 1);
	// The same forum id again is not counted.
	J->ParseaActualizacion(Actualizacion(TEXT(""), 0, TEXT("18/12/2026 16:07:00"), 4));
	EXPECT_EQ(J->MensajesHoy, 1);
	// More than ten minutes since the last reply: the forum id starts again.
	J->HoraRespuesta = FDateTime::Now() - FTimespan(0, 11, 0);
	J->ParseaActualizacion(Actualizacion(TEXT(""), 0, TEXT("18/12/2026 16:07:00"), 4));
	EXPECT_EQ(J->UltimoForo, 0);

	// Cut anywhere, a reply never reads outside its text; a cut record changes nothing.
	const FString Entera = Actualizacion(
	    Registro(TEXT("ES0113900J37"), TEXT("55"), TEXT("99,00"), TEXT("99,00"), TEXT("1,00")), 1, TEXT("18/12/2026 16:08:00"));
	// The tail after the record, "N[0[", is 4 characters long. Every cut below this length
	// therefore lacks at least the record's last bracket, and the price of 99 must never reach the
	// favourite.
	const int32 FinRegistro = Entera.Len() - 4;
	for (int32 Corte = 0; Corte < FinRegistro; ++Corte)
	{
		J->ParseaActualizacion(Entera.Left(Corte));
	}
	EXPECT_FLOAT_EQ(J->Favoritos[0].Ultimo, 21.0f);
	// The count announces records that the text does not have; the loop must stop when the text
	// runs out.
	J->ParseaActualizacion(TEXT("X999999999[18/12/2026 16:08:00["));
	// Drops the instance's link to the HUD before its world loses the root that keeps both alive.
	J->HUD.Reset();
	Mundo->RemoveFromRoot();
}
