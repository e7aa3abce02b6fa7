/*
 * Checks how the HUD turns a value look-up into windows: a request goes out through the test
 * transport, the data server's own handlers answer it inside the process, and the reply opens a
 * chart or a forum window or raises a notice. Nothing is answered until a test calls Sirve, or
 * fails or answers the request itself, so each test decides when a reply lands. Sirve also keeps
 * the URLs it served, in order, which the tests read back by position.
 */
#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Database.h"
#include "DataServer/Service.h"
#include "ServidorEnProceso.h"
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"

namespace
{
	// The value look-up answered by the data server's handlers.
	class FDatosEmpresa : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			FEscritorioPrueba::SetUp();
			Servidor = ServidorEnProceso();
		}

		// Answers the pending look-ups as the server does and delivers the replies.
		int32 Sirve()
		{
			int32 Servidas = 0;
			for (const int32 I : Transporte->PendingIndices())
			{
				// Taken by value, so the URL can be used whatever answering does to the
				// transport's list.
				const FHttpTestRequest R = (*Transporte)[I];
				if (!R.Url.Contains(TEXT("Tipo=DatosEmpre")))
				{
					// Requests of other kinds stay pending and are not counted.
					continue;
				}
				Urls.Add(R.Url);
				ServirConServidor(*Servidor, *Transporte, I, Juego->UrlServidor);
				++Servidas;
			}
			FUIDriver::AdvanceTime(1.f / 60.f);
			return Servidas;
		}

		std::unique_ptr<DataServer::Service> Servidor;
		TArray<FString> Urls;
	};
}

TEST_F(FDatosEmpresa, TheChartOfTheReturnedValueOpensAndAMinimisedOneIsRestored)
{
	Hud->PideDatosEmpresaGrafico(TEXT("ES0113900J37"));
	ASSERT_EQ(Sirve(), 1);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	EXPECT_EQ(V->Tipo, 1);
	const FDatosGrafico& Valor = V->WindGrafico->DatosValor;
	EXPECT_EQ(Valor.ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(Valor.Plaza, TEXT("55"));
	EXPECT_EQ(Valor.NombreLargo, TEXT("Santander"));
	EXPECT_EQ(Valor.Nombre, TEXT("SANTANDER"));
	ASSERT_EQ(Urls.Num(), 1);
	EXPECT_EQ(Urls[0], Juego->UrlServidor + TEXT("/UsersFavoritosUnreal?Tipo=DatosEmpre&Merca=ES0113900J37&hif=0"));
	const FHttpTestRequest& Peticion = (*Transporte)[Transporte->FindByUrlPart(TEXT("DatosEmpre"))];
	EXPECT_EQ(Peticion.Verb, TEXT("POST"));
	EXPECT_TRUE(Peticion.Body.IsEmpty());
	EXPECT_EQ(Peticion.GetHeader(TEXT("Content-Type")), TEXT("application/x-www-form-urlencoded"));

	// With the chart minimised, both look-ups are answered in one go. The forum one adds a window
	// and the chart one restores the window already there, so the count goes from 1 to 2, not 3.
	V->Minimizar();
	Hud->PideDatosEmpresaForo(TEXT("ES0113900J37"));
	Hud->PideDatosEmpresaGrafico(TEXT("ES0113900J37"));
	ASSERT_EQ(Sirve(), 2);
	EXPECT_EQ(V->Geometria.IsMaxiMini, 0) << "the chart window of the value came back";
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 2);
	EXPECT_EQ(Hud->VentanasAbiertas[1]->Tipo, 0);
	EXPECT_EQ(Hud->VentanasAbiertas[1]->WindChat->ISIN, TEXT("ES0113900J37"));
}

TEST_F(FDatosEmpresa, AnUnknownOrHostileValueOpensNothingAndChangesNothing)
{
	// The whole store as text, compared again at the end to show that no case wrote to it.
	const std::string Antes = Servidor->Db().Dump();
	const TCHAR* const Casos[] = {
	    TEXT("XX0000000000"), TEXT(""), TEXT("ES0113900J37&Tipo=0"), TEXT("' OR '1'='1"), TEXT("ES0113900J37\r\nX: y"), TEXT("[[[[")};
	for (const TCHAR* Caso : Casos)
	{
		// Dropped before each case, so a notice left from the previous one cannot satisfy the
		// checks below.
		Juego->AvisoActual.Reset();
		Hud->PideDatosEmpresaGrafico(Caso);
		ASSERT_EQ(Sirve(), 1) << FString(Caso).ToUtf8();
		EXPECT_EQ(Hud->VentanasAbiertas.Num(), 0) << FString(Caso).ToUtf8();
		ASSERT_TRUE(Juego->AvisoActual.IsValid()) << FString(Caso).ToUtf8();
		EXPECT_EQ(Juego->AvisoActual->Titulo, TEXT("Error en Servidor"));
		EXPECT_EQ(Juego->AvisoActual->Mensaje, TEXT("Error al pedir informacion de un valor"));
		Juego->AvisoActual->RemoveFromParent();
	}
	// The ISIN travels as one parameter, whatever it holds.
	EXPECT_TRUE(Urls[2].Contains(TEXT("&Merca=ES0113900J37%26Tipo%3D0&hif=0")));
	// Each case serves one request, so index 4 is the fifth case, the one with a line break in it.
	EXPECT_FALSE(Urls[4].Contains(TEXT("\r")));
	EXPECT_EQ(Servidor->Db().Dump(), Antes);
}

TEST_F(FDatosEmpresa, NoAnswerShowsTheConnectionNoticeAndAnErrorStatusNothing)
{
	Hud->PideDatosEmpresaForo(TEXT("ES0113900J37"));
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("DatosEmpre")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(Juego->AvisoActual->Tipo, 0);
	Juego->AvisoActual->RemoveFromParent();
	Juego->AvisoActual.Reset();
	Hud->PideDatosEmpresaForo(TEXT("ES0113900J37"));
	// The body holds the same four fields the first test reads, so the status alone keeps a window
	// from opening.
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("DatosEmpre"), 500, TEXT("Santander[ES0113900J37[55[SANTANDER[")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_FALSE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 0);
}
