// The chart-request sender: each kind's address and host, the code check, and which replies are read.
#include "Chart/PeticionGrafico.h"
#include "CoreUObject/CoreUObject.h"
#include "Http/HttpModule.h"
#include "Http/HttpTestTransport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
	// For failure messages and traces, which are built from std::string.
	std::string U8(const FString& T) { return T.ToUtf8(); }

	// Three different hosts, so that comparing a whole address also shows which server was chosen.
	const TCHAR* const Datos = TEXT("http://datos.prueba");
	const TCHAR* const Web = TEXT("http://web.prueba");
	const TCHAR* const Intradia = TEXT("http://intradia.prueba");

	FPeticionGrafico::FServidores Servidores(bool bHif = false) { return {Datos, Web, Intradia, bHif}; }

	// The module on a recording transport for the length of a test.
	class FPeticionGraficoTest : public ::testing::Test
	{
	protected:
		void SetUp() override { FHttpModule::Get().SetTransport(Transporte); }
		// Takes the transport off the shared module, so that it does not outlast its test there,
		// and then collects the owner objects the test created.
		void TearDown() override
		{
			FHttpModule::Get().SetTransport(nullptr);
			CollectGarbage();
		}
		// The tests call this after answering a request and before looking at what was delivered.
		static void Entrega() { FHttpModule::Get().Tick(0.0f); }

		// Sends the request, answers it with Responde and hands back what the sender delivered.
		struct FLlegada
		{
			FPeticionGrafico Enviada;
			FRespuestaGrafico Respuesta;
		};
		// The result stays empty if the sender's callback did not run, so callers assert has_value
		// before reading it. Responde picks the request by its index in the transport, which keeps
		// counting within a test: a second call in the same test answers request 1.
		std::optional<FLlegada> EnviaYResponde(const FPeticionGrafico& Peticion, TFunction<bool(FHttpTestTransport&)> Responde)
		{
			std::optional<FLlegada> Llegada;
			TObjectPtr<UObject> Dueno = NewObject<UObject>();
			// The callback writes to a local by reference, so the reply has to be delivered before
			// this function returns; Entrega below does that.
			const bool bEnviada = Peticion.Envia(FHttpModule::Get(), Servidores(), Dueno.Get(),
			    [&Llegada](const FPeticionGrafico& Enviada, const FRespuestaGrafico& R) {
				    // Keeps copies of both arguments, since the references are not used beyond the
				    // callback.
				    Llegada = FLlegada{Enviada, R};
			    });
			EXPECT_TRUE(bEnviada);
			EXPECT_TRUE(Responde(*Transporte));
			Entrega();
			return Llegada;
		}

		// The fixture is built anew for each test, so every test starts with no requests recorded.
		TSharedPtr<FHttpTestTransport> Transporte = MakeShared<FHttpTestTransport>();
	};
}

TEST_F(FPeticionGraficoTest, EachKindGoesToTheHostOfItsKind)
{
	struct FCaso
	{
		int32 Tipo;
		const TCHAR* Plaza;
		bool bHif;
		FString Url;
	};
	// The flag is also set on some rows that are not quotes, and their expected addresses do not
	// show it: only the quote address carries hif.
	const FCaso Casos[] = {
	    {FPeticionGrafico::Cotizacion, TEXT("55"), false,
	        FString(Datos) + TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55&hif=0")},
	    {FPeticionGrafico::Cotizacion, TEXT("65"), true,
	        FString(Datos) + TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=65&hif=1")},
	    {FPeticionGrafico::Historico, TEXT("55"), true, FString(Web) + TEXT("/GrafHisto/GrHES0113900J3755.html")},
	    {FPeticionGrafico::Historico, TEXT("65"), false, FString(Web) + TEXT("/GrafHisto/GrHES0113900J3765.html")},
	    {FPeticionGrafico::Intradia, TEXT("55"), true, FString(Web) + TEXT("/GrafIntraPruNu/GrINuES0113900J3755.html")},
	    // Two markets take today's series from the intraday service.
	    {FPeticionGrafico::Intradia, TEXT("65"), false, FString(Intradia) + TEXT("/DatosIntradia.aspx?ISIN=ES0113900J37&Plaza=65")},
	    {FPeticionGrafico::Intradia, TEXT("67"), false, FString(Intradia) + TEXT("/DatosIntradia.aspx?ISIN=ES0113900J37&Plaza=67")},
	    {FPeticionGrafico::IntradiaDias, TEXT("55"), false, FString(Web) + TEXT("/GrafIntraHis/InTodNewES0113900J3755.html")},
	    {FPeticionGrafico::IntradiaDias, TEXT("65"), true, FString(Web) + TEXT("/GrafIntraHis/InTodNewES0113900J3765.html")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(U8(C.Url));
		const FPeticionGrafico Peticion{C.Tipo, TEXT("ES0113900J37"), C.Plaza};
		ASSERT_TRUE(Peticion.EsValida());
		const FString Url = Peticion.Url(Servidores(C.bHif));
		// FString's == ignores case, so addresses are compared with Equals and CaseSensitive;
		// otherwise an ISIN changed to lower case would pass.
		EXPECT_TRUE(Url.Equals(C.Url, ESearchCase::CaseSensitive)) << U8(Url);
		// The path is the address without its host, and without the quote's flag.
		EXPECT_TRUE(Url.Contains(Peticion.Ruta(), ESearchCase::CaseSensitive));
		// For the first row the path is /ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55; the
		// full address puts the host before it and &hif=0 after it.
		EXPECT_FALSE(Peticion.Ruta().Contains(TEXT("hif=")));
		// The hosts end without a slash, so the path has to bring its own.
		EXPECT_TRUE(Peticion.Ruta().StartsWith(TEXT("/")));

		// Forgets the previous row's request, so that the count of 1 and index 0 below refer to
		// this row.
		Transporte->Reset();
		// A null owner is accepted: the request still goes out.
		ASSERT_TRUE(
		    Peticion.Envia(FHttpModule::Get(), Servidores(C.bHif), nullptr, [](const FPeticionGrafico&, const FRespuestaGrafico&) {}));
		ASSERT_EQ(Transporte->Num(), 1);
		const FHttpTestRequest& Enviada = (*Transporte)[0];
		EXPECT_TRUE(Enviada.Url.Equals(C.Url, ESearchCase::CaseSensitive)) << U8(Enviada.Url);
		EXPECT_EQ(Enviada.Verb, TEXT("GET"));
		EXPECT_TRUE(Enviada.GetHeader(TEXT("User-Agent")).Equals(TEXT("X-UnrealEngine-Agent"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Enviada.GetHeader(TEXT("Content-Type")).Equals(TEXT("application/json"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Enviada.Body.IsEmpty());
	}
}

TEST_F(FPeticionGraficoTest, OnlyPlainCodesGoIntoAnAddressAndThenAsWritten)
{
	// Letters and digits pass unchanged, in their own case.
	const FPeticionGrafico Plano{FPeticionGrafico::Cotizacion, TEXT("es0113900J37"), TEXT("55")};
	EXPECT_TRUE(Plano.Ruta().Equals(TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=es0113900J37&Plaza=55"), ESearchCase::CaseSensitive))
	    << U8(Plano.Ruta());

	// Anything that could change what the address asks for, or where it goes, is refused outright.
	FString Acento = TEXT("ES0113900J3");
	// U+00D1 is a letter, but not an ASCII one, and it is refused as well. Appending it by its
	// code keeps the string independent of the source file's encoding.
	Acento.AppendChar(static_cast<TCHAR>(0x00D1));
	// Each pair spoils just one of the two codes, so a check that looked only at the ISIN or only
	// at the market would let some through. The first would otherwise put a second Plaza into the
	// quote address, and ES%3001 would be read as ES001 once decoded. An empty code counts as bad
	// in either place.
	const std::pair<FString, FString> Malos[] = {{TEXT("ES0113900J37&Plaza=1"), TEXT("55")}, {TEXT("../x"), TEXT("55")},
	    {TEXT("http://otro.host/x"), TEXT("55")}, {TEXT("ES 01"), TEXT("55")}, {TEXT("ES%3001"), TEXT("55")},
	    {TEXT("ES01.html"), TEXT("55")}, {TEXT("ES0113900J37?"), TEXT("55")}, {Acento, TEXT("55")}, {TEXT(""), TEXT("55")},
	    {TEXT("ES0113900J37"), TEXT("55/../x")}, {TEXT("ES0113900J37"), TEXT("5 5")}, {TEXT("ES0113900J37"), TEXT("5&5")},
	    {TEXT("ES0113900J37"), TEXT("")}};
	for (const auto& [ISIN, Plaza] : Malos)
	{
		// Every kind is tried because each one places the codes in a different address.
		for (const int32 Tipo :
		    {FPeticionGrafico::Cotizacion, FPeticionGrafico::Historico, FPeticionGrafico::Intradia, FPeticionGrafico::IntradiaDias})
		{
			SCOPED_TRACE(U8(ISIN) + " " + U8(Plaza) + " " + std::to_string(Tipo));
			const FPeticionGrafico Peticion{Tipo, ISIN, Plaza};
			EXPECT_FALSE(Peticion.EsValida());
			EXPECT_TRUE(Peticion.Ruta().IsEmpty());
			EXPECT_TRUE(Peticion.Url(Servidores()).IsEmpty());
			bool bTerminada = false;
			// The false result is the only sign of a refusal: the callback is not run, so a caller
			// that waits for it would wait for ever.
			EXPECT_FALSE(Peticion.Envia(FHttpModule::Get(), Servidores(), nullptr,
			    [&bTerminada](const FPeticionGrafico&, const FRespuestaGrafico&) { bTerminada = true; }));
			// Gives a wrongly queued callback its chance to run, so that the check on bTerminada
			// means something.
			Entrega();
			// Nothing resets the transport in this test, so the zero covers all the pairs tried so
			// far.
			EXPECT_EQ(Transporte->Num(), 0);
			EXPECT_FALSE(bTerminada);
		}
	}
	// A kind without a page of its own sends nothing either, whatever its codes.
	for (const int32 Tipo : {-1, 4, 52})
	{
		// The codes are good ones here, so only the kind can be the cause of the refusal.
		const FPeticionGrafico Peticion{Tipo, TEXT("ES0113900J37"), TEXT("55")};
		EXPECT_FALSE(Peticion.EsValida()) << Tipo;
		EXPECT_TRUE(Peticion.Url(Servidores()).IsEmpty()) << Tipo;
		EXPECT_FALSE(Peticion.Envia(FHttpModule::Get(), Servidores(), nullptr, [](const FPeticionGrafico&, const FRespuestaGrafico&) {}));
	}
	EXPECT_EQ(Transporte->Num(), 0);
}

TEST_F(FPeticionGraficoTest, AReplyIsReadOnlyWhileItsValueIsShown)
{
	const FPeticionGrafico Peticion{FPeticionGrafico::Historico, TEXT("ES0113900J37"), TEXT("55")};
	const auto Llegada = EnviaYResponde(Peticion, [](FHttpTestTransport& T) { return T.Respond(0, 200, TEXT("{05/03/2024[}")); });
	ASSERT_TRUE(Llegada.has_value());
	// What the request was sent for comes back with its reply.
	EXPECT_EQ(Llegada->Enviada.Tipo, FPeticionGrafico::Historico);
	EXPECT_TRUE(Llegada->Enviada.ISIN.Equals(TEXT("ES0113900J37"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Llegada->Enviada.Plaza.Equals(TEXT("55"), ESearchCase::CaseSensitive));
	const FRespuestaGrafico& R = Llegada->Respuesta;
	EXPECT_TRUE(R.bRespuesta);
	EXPECT_EQ(R.Estado, 200);
	EXPECT_TRUE(R.Cuerpo.Equals(TEXT("{05/03/2024[}"), ESearchCase::CaseSensitive));

	// Acepta is given the ISIN and market now shown, and both must match those of the request. The
	// checks below change one, then the other, then empty both.
	EXPECT_TRUE(Llegada->Enviada.Acepta(R, TEXT("ES0113900J37"), TEXT("55")));
	EXPECT_FALSE(Llegada->Enviada.Acepta(R, TEXT("ES0178430E18"), TEXT("55"))) << "another value";
	// One ISIN trades on several markets, each with its own series.
	EXPECT_FALSE(Llegada->Enviada.Acepta(R, TEXT("ES0113900J37"), TEXT("65"))) << "the same ISIN on another market";
	EXPECT_FALSE(Llegada->Enviada.Acepta(R, TEXT(""), TEXT(""))) << "nothing shown";

	// An error status is still a reply: it too is dropped for another value.
	const auto Error = EnviaYResponde(Peticion, [](FHttpTestTransport& T) { return T.Respond(1, 500, TEXT("")); });
	ASSERT_TRUE(Error.has_value());
	EXPECT_TRUE(Error->Respuesta.bRespuesta);
	EXPECT_EQ(Error->Respuesta.Estado, 500);
	EXPECT_TRUE(Error->Enviada.Acepta(Error->Respuesta, TEXT("ES0113900J37"), TEXT("55")));
	EXPECT_FALSE(Error->Enviada.Acepta(Error->Respuesta, TEXT("ES0178430E18"), TEXT("55")));
}

TEST_F(FPeticionGraficoTest, EachReplyGoesToTheHandlerOfTheKindItWasSentFor)
{
	// A sender with one handler a kind, each noting what it got.
	struct FRemitente
	{
		TArray<FString> Recibidas;
		// Writes one line for each call, such as "dias x 200 1": handler, body, status and whether
		// there was a reply. Comparing the lines checks the order of the calls and their arguments
		// together.
		void Nota(const TCHAR* Quien, const FString& Cuerpo, int32 Estado, bool bRespuesta)
		{
			Recibidas.Add(FString::Printf(TEXT("%s %s %d %d"), Quien, *Cuerpo, Estado, bRespuesta ? 1 : 0));
		}
		void Cotizacion(const FString& C, int32 E, bool B) { Nota(TEXT("cotizacion"), C, E, B); }
		void Historico(const FString& C, int32 E, bool B) { Nota(TEXT("historico"), C, E, B); }
		void Intradia(const FString& C, int32 E, bool B) { Nota(TEXT("intradia"), C, E, B); }
		void Dias(const FString& C, int32 E, bool B) { Nota(TEXT("dias"), C, E, B); }
	};
	// The handler is chosen by the request's kind, so the entries must stay in the order of the
	// kinds: quote, history, intraday, intraday days.
	static constexpr FPeticionGrafico::TManejador<FRemitente> Manejadores[] = {
	    &FRemitente::Cotizacion, &FRemitente::Historico, &FRemitente::Intradia, &FRemitente::Dias};
	FRemitente Remitente;
	const FRespuestaGrafico R{true, 200, TEXT("x")};
	// Sent in a different order from the table, so that handlers called simply in turn would not
	// match.
	for (const int32 Tipo :
	    {FPeticionGrafico::IntradiaDias, FPeticionGrafico::Cotizacion, FPeticionGrafico::Intradia, FPeticionGrafico::Historico})
	{
		FPeticionGrafico{Tipo, TEXT("ES0113900J37"), TEXT("55")}.Entrega(Remitente, Manejadores, R);
	}
	// A request that got no reply still reaches its own handler, with status 0 and an empty body.
	FPeticionGrafico{FPeticionGrafico::Historico, TEXT("ES0113900J37"), TEXT("55")}.Entrega(Remitente, Manejadores, {false, 0, FString()});
	// A kind without a handler reaches none.
	FPeticionGrafico{4, TEXT("ES0113900J37"), TEXT("55")}.Entrega(Remitente, Manejadores, R);
	// Six deliveries but five lines, since kind 4 adds none. The last line has two spaces because
	// the empty body stands between them.
	const TArray<FString> Esperadas = {
	    TEXT("dias x 200 1"), TEXT("cotizacion x 200 1"), TEXT("intradia x 200 1"), TEXT("historico x 200 1"), TEXT("historico  0 0")};
	// Asserted before the loop, which indexes both arrays; it would also catch a handler run for
	// kind 4.
	ASSERT_EQ(Remitente.Recibidas.Num(), Esperadas.Num());
	for (int32 I = 0; I < Esperadas.Num(); ++I)
	{
		EXPECT_TRUE(Remitente.Recibidas[I].Equals(Esperadas[I], ESearchCase::CaseSensitive)) << U8(Remitente.Recibidas[I]);
	}
}

TEST_F(FPeticionGraficoTest, NoReplyIsAlwaysReadForItsNotice)
{
	const FPeticionGrafico Peticion{FPeticionGrafico::Intradia, TEXT("ES0113900J37"), TEXT("55")};
	// Fail ends the request without any response, unlike the 500 status in the test above, which
	// counts as a reply.
	const auto Llegada = EnviaYResponde(Peticion, [](FHttpTestTransport& T) { return T.Fail(0); });
	ASSERT_TRUE(Llegada.has_value());
	const FRespuestaGrafico& R = Llegada->Respuesta;
	EXPECT_FALSE(R.bRespuesta);
	EXPECT_EQ(R.Estado, 0);
	EXPECT_TRUE(R.Cuerpo.IsEmpty());
	EXPECT_TRUE(Llegada->Enviada.Acepta(R, TEXT("ES0113900J37"), TEXT("55")));
	// Accepted although both the ISIN and the market differ: with bRespuesta false the value shown
	// does not matter, whereas a real reply would be dropped here.
	EXPECT_TRUE(Llegada->Enviada.Acepta(R, TEXT("ES0178430E18"), TEXT("65")));
}

TEST_F(FPeticionGraficoTest, AReplyAfterItsSenderWentRunsNothing)
{
	const FPeticionGrafico Peticion{FPeticionGrafico::Cotizacion, TEXT("ES0113900J37"), TEXT("55")};
	// Sent by hand and not through EnviaYResponde, because the owner has to go between the sending
	// and the reply.
	TObjectPtr<UObject> Dueno = NewObject<UObject>();
	bool bTerminada = false;
	ASSERT_TRUE(Peticion.Envia(FHttpModule::Get(), Servidores(), Dueno.Get(),
	    [&bTerminada](const FPeticionGrafico&, const FRespuestaGrafico&) { bTerminada = true; }));
	// Must come before the reply is delivered; with a live owner the same steps do run the
	// callback, as EnviaYResponde shows.
	Dueno->MarkAsGarbage();
	// The transport still takes the answer, so the request was pending and only the callback is
	// held back.
	ASSERT_TRUE(Transporte->Respond(0, 200, TEXT("")));
	Entrega();
	EXPECT_FALSE(bTerminada);
}
