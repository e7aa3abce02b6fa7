// The portfolio window's request and the reading of its reply: the four sections into the three
// lists, the quotes matched to their values, the rows built and the game instance's positions.
#include "CarteraPrueba.h"

using namespace PruebaCartera;

namespace
{
	// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
	class FRespuestaCartera : public FCarteraPrueba
	{
	};

	// Two portfolios; Santander held in both and sold once, Sabadell sent in lower case with a
	// fraction of a share and the flag set, a value with no quote, and a second, later quote of
	// Santander that wins.
	FString Completa()
	{
		// Both Santander positions rely on the default ISIN, which is also the default of the sold
		// result below, so one quote has three entries to reach.
		FPosicion San1{11, 1};
		FPosicion San2{12, 2};
		San2.Titulos = TEXT("50");
		// Marca is declared last in FPosicion though it is written third in the record, which is
		// why the flag closes this list.
		FPosicion Sab{13, 1, TEXT("es0113860a34"), TEXT("55"), TEXT("10,7"), TEXT("1,5"), TEXT("0"), TEXT("01/02/2024 09:00:00"), TEXT("0"),
		    TEXT("1")};
		// No quote below carries this ISIN, and the quote of APPLE in turn belongs to no position.
		FPosicion SinCotizacion{14, 2, TEXT("ES0144580Y14")};
		FResultado Vendida{21, 2};
		Vendida.Titulos = TEXT("30");
		return Respuesta({Cartera(TEXT("Cartera Uno"), 1), Cartera(TEXT("Cartera Dos"), 2)}, {San1, San2, Sab, SinCotizacion}, {Vendida},
		    {Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("4,00"), TEXT("4,10")),
		        Cotizacion(TEXT("ES0113860A34"), TEXT("SABADELL"), TEXT("1,80"), TEXT("1,90")),
		        Cotizacion(TEXT("US0378331005"), TEXT("APPLE"), TEXT("180"), TEXT("181"), TEXT("65")),
		        Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("4,00"), TEXT("4,25"))});
	}
}

// The expected address is put together from what Abre sets: the server, the key as Uk and the
// user's id 7 as ik.
TEST_F(FRespuestaCartera, TheRequestCarriesTheSessionOnTheDataServer)
{
	ASSERT_NE(Abre(), nullptr);
	const int32 I = Transporte->FindByUrlPart(TEXT("/CarterasUnreal"));
	ASSERT_NE(I, INDEX_NONE);
	const FHttpTestRequest& R = (*Transporte)[I];
	EXPECT_EQ(R.Url, TEXT("http://datos.prueba/CarterasUnreal?Tipo=0&Uk=clave&ik=7"));
	EXPECT_EQ(R.Verb, TEXT("GET"));
	EXPECT_EQ(R.GetHeader(TEXT("User-Agent")), TEXT("X-UnrealEngine-Agent"));
	EXPECT_EQ(R.GetHeader(TEXT("Content-Type")), TEXT("application/x-www-form-urlencoded"));
	EXPECT_TRUE(R.Body.IsEmpty());
	// The search resumes just past the first match, so a second request of the same opening would
	// be found.
	EXPECT_EQ(Transporte->FindByUrlPart(TEXT("/CarterasUnreal"), I + 1), INDEX_NONE) << "one request per opening";
}

// Each case starts from a window filled by a whole reply, asks again and answers with its own
// body. That tells a reply that was ignored, which leaves the old rows, from one that was read and
// found empty, which removes them.
TEST_F(FRespuestaCartera, RepliesAreReadOnlyWhenWholeAndLongerThanTenCharacters)
{
	UUserWidCartera* Ventana = Abre();
	ASSERT_NE(Ventana, nullptr);
	struct FCaso
	{
		const char* Que;
		FString Cuerpo;
		int32 Codigo;
		// -1: the reply is not read, and what was there stays.
		int32 Carteras, Posiciones, Resultados;
	};
	const FPosicion Cortada{31, 1, TEXT("ES0113900J37"), TEXT("55"), TEXT("100"), TEXT("10")};
	// The twelve characters cut are "10:30:00[20[", so the record ends inside its purchase date
	// and has no dividends field.
	const FString CortadaTexto = Cortada.Texto().LeftChop(12);
	const FCaso Casos[] = {
	    {"four zero counts in eight characters", TEXT("0[0[0[0["), 200, -1, -1, -1},
	    {"a refusal", TEXT("0"), 200, -1, -1, -1},
	    {"a whole reply with a status of 500", Completa(), 500, -1, -1, -1},
	    {"four zero counts in twelve characters", TEXT("000[000[0[0["), 200, 0, 0, 0},
	    {"a whole reply", Completa(), 200, 2, 4, 1},
	    {"a count beyond its records", TEXT("1[Uno[1[5[") + FPosicion{}.Texto(), 200, 1, 1, 0},
	    {"a record cut short", TEXT("1[Uno[1[2[") + FPosicion{}.Texto() + CortadaTexto, 200, 1, 1, 0},
	    {"a count no reply could hold", TEXT("1[Uno[1[2147483647[") + FPosicion{}.Texto() + TEXT("0[0["), 200, 1, 1, 0},
	};
	// A list ends at its first incomplete record, whatever its count says. With the count of
	// 2147483647, the "0[0[" after the one position gives just two of the ten fields a second
	// would need, so one position is kept and the results stay empty.
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		// Rows of an earlier reply on screen, and a positions list the reply may replace.
		Ventana->PideCarteras();
		// Completa has four positions, a number that none of the shorter replies gives, so rows
		// left over from it are easy to tell.
		Responde(Completa());
		ASSERT_EQ(Filas(Ventana, TEXT("VerticalBoxValoresCartera")), 4);
		FDatosCartera Anterior;
		Anterior.IdPosicion = 999;
		// The id 999 appears in no reply: finding it later proves that the game instance's list
		// was not replaced.
		Juego->Posiciones = {Anterior};

		// Asking empties the window's lists but not the boxes on screen, so until a reply is read
		// the two disagree.
		Ventana->PideCarteras();
		EXPECT_TRUE(Ventana->Carteras.IsEmpty()) << "asking empties the lists";
		Responde(C.Cuerpo, C.Codigo);
		// For an unread reply the lists stay as the request left them, empty, while the rows and
		// the game instance's positions stay as they were before it.
		if (C.Carteras < 0)
		{
			EXPECT_TRUE(Ventana->Carteras.IsEmpty());
			EXPECT_TRUE(Ventana->Valores.IsEmpty());
			ASSERT_EQ(Juego->Posiciones.Num(), 1);
			EXPECT_EQ(Juego->Posiciones[0].IdPosicion, 999);
			EXPECT_EQ(Filas(Ventana, TEXT("VerticalBoxValoresCartera")), 4) << "the rows on screen stay";
			continue;
		}
		EXPECT_EQ(Ventana->Carteras.Num(), C.Carteras);
		EXPECT_EQ(Ventana->Valores.Num(), C.Posiciones);
		EXPECT_EQ(Ventana->Resultados.Num(), C.Resultados);
		EXPECT_EQ(Juego->Posiciones.Num(), C.Posiciones);
		EXPECT_EQ(Filas(Ventana, TEXT("VerticalBoxCartera")), C.Carteras);
		// With four zero counts in twelve characters this means that the four earlier rows are
		// gone.
		EXPECT_EQ(Filas(Ventana, TEXT("VerticalBoxValoresCartera")), C.Posiciones) << "one row per position";
		EXPECT_EQ(Ventana->VerOperaciones, 0);
	}
}

TEST_F(FRespuestaCartera, QuotesReachEveryEntryOfTheirValueIgnoringCase)
{
	UUserWidCartera* Ventana = AbreCon(Completa());
	ASSERT_NE(Ventana, nullptr);
	ASSERT_EQ(Ventana->Valores.Num(), 4);
	// These references point into the window's list, so they hold only while no new request
	// empties it. The entries follow the order of the reply.
	const FDatosCartera& San1 = Ventana->Valores[0].Datos;
	const FDatosCartera& San2 = Ventana->Valores[1].Datos;
	const FDatosCartera& Sab = Ventana->Valores[2].Datos;
	const FDatosCartera& Sin = Ventana->Valores[3].Datos;

	EXPECT_EQ(San1.IdPosicion, 11);
	EXPECT_EQ(San1.IdCartera, 1);
	EXPECT_EQ(San2.IdCartera, 2);
	EXPECT_FLOAT_EQ(San1.Grafico.Ultimo, 4.25f) << "the later record of a value wins";
	EXPECT_FLOAT_EQ(San2.Grafico.Ultimo, 4.25f) << "both positions of the value";
	EXPECT_EQ(San1.Grafico.Nombre, TEXT("SANTANDER"));
	EXPECT_EQ(Sab.Grafico.ISIN, TEXT("ES0113860A34")) << "a code in lower case still finds its quote";
	EXPECT_FLOAT_EQ(Sab.Grafico.Ultimo, 1.9f);
	// The reply says "10,7": the comma is the decimal mark, and the whole shares are kept without
	// rounding up to 11.
	EXPECT_EQ(Sab.Titulos, 10) << "the fraction of a share is cut";
	EXPECT_FLOAT_EQ(Sab.PrecioCompra, 1.5f);
	EXPECT_EQ(Ventana->Valores[2].Marca, 1) << "a flagged position is listed like any other";
	// Dates are written day first: "01/02/2024" is the first of February.
	EXPECT_EQ(Sab.FechaCompra, FDateTime(2024, 2, 1, 9, 0, 0));
	EXPECT_TRUE(Sin.Grafico.ISIN.IsEmpty()) << "a value without a quote keeps a default record";
	// Zero prices are what the amounts have to cope with when a value has no quote.
	EXPECT_EQ(Sin.Grafico.Ultimo, 0.0f);
	EXPECT_EQ(Sin.Grafico.Anterior, 0.0f);

	ASSERT_EQ(Ventana->Resultados.Num(), 1);
	const FFilaResCartera& Vendida = Ventana->Resultados[0];
	EXPECT_EQ(Vendida.Grafico.Nombre, TEXT("SANTANDER")) << "a result of the value gets the quote too";
	EXPECT_EQ(Vendida.Datos.Titulos, 30);
	// The sale price and date come from the result's own record, not from the quote, whose last
	// price is 4,25.
	EXPECT_FLOAT_EQ(Vendida.Datos.PrecioVenta, 12.0f);
	EXPECT_EQ(Vendida.Datos.FechaVenta, FDateTime(2024, 5, 7, 16, 15, 0));

	// The game instance holds a copy of every position, found by its id and value.
	ASSERT_EQ(Juego->Posiciones.Num(), 4);
	for (int32 I = 0; I < 4; ++I)
	{
		EXPECT_EQ(Juego->Posiciones[I].IdPosicion, Ventana->Valores[I].Datos.IdPosicion);
		// In the game instance's copy the quote's IdValor carries the id of the position, not one
		// of the value.
		EXPECT_EQ(Juego->Posiciones[I].Grafico.IdValor, Ventana->Valores[I].Datos.IdPosicion);
		EXPECT_EQ(Juego->Posiciones[I].ISIN, Ventana->Valores[I].Datos.ISIN);
	}

	// The rows: portfolios by name, positions in the table layout of a framed window.
	UUSerWidCarteraRow* Segunda = Ventana->Carteras[1].Fila.Get();
	ASSERT_NE(Segunda, nullptr);
	// The row keeps its place in the list, counted from zero.
	EXPECT_EQ(Segunda->Indice, 1);
	EXPECT_EQ(TextoDe(Segunda, TEXT("TextNombre")), TEXT("Cartera Dos"));
	UUserWidCarteraValorRow* Fila = Ventana->Valores[2].Fila.Get();
	ASSERT_NE(Fila, nullptr);
	EXPECT_EQ(Fila->Indice, 2);
	EXPECT_TRUE(Fila->GetClass()->GetName().Contains(TEXT("WidgetCarterasValRow")));
	EXPECT_EQ(TextoDe(Fila, TEXT("TextNombre")), TEXT("SABADELL")) << "the table shows the short name";
}

// A failed connection must end in a notice and leave the game instance's earlier positions alone,
// just as an unread reply does.
TEST_F(FRespuestaCartera, NoResponseShowsTheConnectionNoticeAndKeepsThePositions)
{
	ASSERT_NE(Abre(), nullptr);
	// The marker entry is set after the window has asked, so whatever changes it later comes from
	// the failure.
	FDatosCartera Anterior;
	Anterior.IdPosicion = 999;
	Juego->Posiciones = {Anterior};
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("/CarterasUnreal")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(Juego->AvisoActual->Titulo, TEXT("Error en la conexion a Internet."));
	ASSERT_EQ(Juego->Posiciones.Num(), 1);
	EXPECT_EQ(Juego->Posiciones[0].IdPosicion, 999);
}

// AbrirCarteras takes -1 to open the window or bring it forward, and -2 to make an open one ask
// again.
TEST_F(FRespuestaCartera, TheHudsRefreshAsksTheOpenWindowAgainAndBringingItForwardDoesNot)
{
	ASSERT_NE(AbreCon(Completa()), nullptr);
	const int32 Antes = Transporte->Num();
	Hud->AbrirCarteras(-1);
	EXPECT_EQ(Transporte->Num(), Antes) << "an open window only comes to the front";
	Hud->AbrirCarteras(-2);
	EXPECT_EQ(Transporte->Num(), Antes + 1);
	// The count alone would accept any request; this makes sure that the new one is for the
	// portfolios and still waits for its answer.
	EXPECT_NE(Transporte->FindPendingByUrlPart(TEXT("/CarterasUnreal?Tipo=0")), INDEX_NONE);
}
