#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Service.h"
#include "ServidorEnProceso.h"
#include "ShellTestSupport.h"

namespace
{
	// App links, answered by the data server's value look-up.
	class FDeepLink : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			FEscritorioPrueba::SetUp();
			Servidor = ServidorEnProceso();
		}

		// The codes the pending look-ups ask for, answered by the server.
		TArray<FString> Sirve()
		{
			TArray<FString> Codigos;
			for (const int32 I : Transporte->PendingIndices())
			{
				const FHttpTestRequest R = (*Transporte)[I];
				if (!R.Url.Contains(TEXT("Tipo=DatosEmpre")))
				{
					continue;
				}
				FString Codigo;
				R.Url.Split(TEXT("&Merca="), nullptr, &Codigo);
				Codigo.Split(TEXT("&hif="), &Codigo, nullptr);
				Codigos.Add(Codigo);
				ServirConServidor(*Servidor, *Transporte, I, Juego->UrlServidor);
			}
			FUIDriver::AdvanceTime(1.f / 60.f);
			return Codigos;
		}

		std::unique_ptr<DataServer::Service> Servidor;
	};
}

TEST_F(FDeepLink, ALinkBeforeTheSessionIsReadyWaitsForTheReplay)
{
	Juego->SesionLista = false;
	Juego->DeepLink(TEXT("forosapp/ES0113900J37"));
	EXPECT_EQ(Juego->DeepLinkPendiente, TEXT("forosapp/ES0113900J37"));
	// A later link replaces the kept one.
	Juego->DeepLink(TEXT("graficoapp/ES0113860A34"));
	EXPECT_EQ(Juego->DeepLinkPendiente, TEXT("graficoapp/ES0113860A34"));
	EXPECT_TRUE(Sirve().IsEmpty());
	EXPECT_EQ(Juego->DeepLinksBorrados, 0);
	EXPECT_TRUE(Hud->VentanasAbiertas.IsEmpty());

	// The HUD has placed the saved windows: the link is replayed and its chart opens.
	Hud->RestauraVentanas();
	EXPECT_TRUE(Juego->SesionLista);
	EXPECT_EQ(Sirve(), TArray<FString>{TEXT("ES0113860A34")});
	EXPECT_EQ(Juego->DeepLinksBorrados, 1);
	EXPECT_TRUE(Juego->DeepLinkPendiente.IsEmpty());
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	EXPECT_EQ(Hud->VentanasAbiertas[0]->Tipo, 1);
	EXPECT_EQ(Hud->VentanasAbiertas[0]->WindGrafico->DatosValor.ISIN, TEXT("ES0113860A34"));
}

TEST_F(FDeepLink, EachLinkFormAsksForItsValue)
{
	Juego->SesionLista = true;
	struct FCaso
	{
		const TCHAR* Enlace;
		// The looked-up codes as sent, and the windows the replies open (0 forum, 1 chart).
		TArray<FString> Codigos;
		TArray<int32> Ventanas;
		int32 Borrados;
	};
	const FCaso Casos[] = {
	    {TEXT("https://zendavo.example/FOROSAPP/ES0113900J37#12,34"), {TEXT("ES0113900J37")}, {0}, 1},
	    // This form keeps the "#" and what follows: no value has that code.
	    {TEXT("https://zendavo.example/foros/ES0113900J37#5"), {TEXT("ES0113900J37%235")}, {}, 1},
	    {TEXT("graficoapp/ES0113900J37"), {TEXT("ES0113900J37")}, {1}, 1},
	    {TEXT("forosappES0113860A34"), {TEXT("ES0113860A34")}, {0}, 1},
	    {TEXT("foros/graficoapp/ES0113860A34#7"), {TEXT("ES0113860A34"), TEXT("ES0113860A34")}, {0, 1}, 1},
	    {TEXT("https://zendavo.example/otra/ES0113900J37"), {}, {}, 1},
	    {TEXT(""), {}, {}, 0},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Enlace).ToUtf8());
		Juego->DeepLinksBorrados = 0;
		Juego->DeepLinkPendiente = TEXT("kept");
		for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
		{
			V->ButCerrar();
		}
		FUIDriver::AdvanceTime(1.f / 60.f);
		ASSERT_TRUE(Hud->VentanasAbiertas.IsEmpty());
		Juego->AvisoActual.Reset();
		Juego->DeepLink(C.Enlace);
		TArray<FString> Codigos = Sirve();
		Codigos.Sort();
		EXPECT_EQ(Codigos, C.Codigos);
		TArray<int32> Ventanas;
		for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
		{
			Ventanas.Add(V->Tipo);
		}
		Ventanas.Sort();
		EXPECT_EQ(Ventanas, C.Ventanas);
		EXPECT_EQ(Juego->DeepLinksBorrados, C.Borrados);
		EXPECT_EQ(Juego->DeepLinkPendiente.IsEmpty(), C.Borrados == 1);
	}
}
