// The value search of the HUD's menu against the data server on loopback: part of a value's name
// typed into the menu's box, the value chosen from the rows that come, its chart window, and the
// value first among the recent ones after the terminal starts again on its saved state.
#include "DataServer/Universe.h"
#include "Market/UserWidBuscar.h"
#include "Market/UserWidBuscarRow.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "TerminalEndToEnd.h"

using namespace PruebaTerminal;

namespace
{
	class BuscarEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("buscar-e2e");
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, {"--quiet", "--now", "16/12/2026 11:00:00"}, Error)) << Error;
		}

		// The terminal started on the desktop, its HUD up.
		AHUDZendavo* Arranca()
		{
			IniciaTerminal();
			CargaEscritorio();
			EXPECT_TRUE(EsperaReal([this] { return Juego->HUD.IsValid(); }));
			AHUDZendavo* Hud = Juego->HUD.Get();
			if (Hud)
			{
				// The room list's minute would move the menu's buttons while the test types there.
				Hud->TiempoServidores = -1.f;
			}
			return Hud;
		}

		// The engine stopped as at the end of a run; the saved state stays in the folder.
		void Para()
		{
			FEngineLoop::Get().Exit();
			FSlateApplication::Get().Reset();
			FLogSink::RemoveListener(LogId);
			Juego = nullptr;
		}
	};
}

TEST_F(BuscarEndToEnd, TypingPartOfANameFindsTheValueOpensItsChartAndRemembersIt)
{
	const DataServer::Universe Mercado;
	const DataServer::ValueInfo* Sabadell = Mercado.Find("ES0113860A34", "55");
	ASSERT_NE(Sabadell, nullptr);
	const FString Nombre(Sabadell->LongName.c_str());
	// A part of the name's longest word, as a user remembers it, in lower case.
	TArray<FString> Palabras;
	Nombre.ParseIntoArray(Palabras, TEXT(" "));
	FString Larga;
	for (const FString& P : Palabras)
	{
		Larga = P.Len() > Larga.Len() ? P : Larga;
	}
	const FString Parte = Larga.Mid(1, 5).ToLower();

	AHUDZendavo* Hud = Arranca();
	ASSERT_NE(Hud, nullptr);
	UUserWidBuscar* Lista = ShellUtil::Hijo<UUserWidBuscar>(Hud->MenuArriba, TEXT("WidgetBuscarValor"));
	ASSERT_NE(Lista, nullptr);
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetMenuArribaPC/TextBuscarValor"), Parte));
	int32 Fila = INDEX_NONE;
	ASSERT_TRUE(EsperaReal(
	    [&]
	    {
		    Fila = Lista->FilasValores.IndexOfByPredicate(
		        [](const UUserWidBuscarRow* R) { return R && R->Datos.ISIN == TEXT("ES0113860A34"); });
		    return Fila != INDEX_NONE;
	    }))
	    << "no row for " << Parte.ToUtf8();
	EXPECT_EQ(Lista->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(Lista->FilasValores[Fila]->Datos.NombreLargo, Nombre);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("buscar-menu.png")));

	ASSERT_TRUE(FUIDriver::Click(FString::Printf(TEXT("WidgetMenuArribaPC/WidgetBuscarValor/ScrollValores/#%d/BorderGrafico"), Fila + 2)));
	const auto Ventana = [Hud]
	{
		return Hud->VentanasAbiertas.ContainsByPredicate([](const UUserWidgetVetana* V)
		    { return V && V->Tipo == 1 && V->WindGrafico && V->WindGrafico->DatosValor.ISIN == TEXT("ES0113860A34"); });
	};
	ASSERT_TRUE(EsperaReal(Ventana)) << "no chart window";
	EXPECT_EQ(Lista->GetVisibility(), ESlateVisibility::Collapsed) << "the list went back into its menu";

	// Another run on the same saved state: the value heads the recent list.
	Para();
	Hud = Arranca();
	ASSERT_NE(Hud, nullptr);
	Hud->ButBuscarValor();
	FUIDriver::AdvanceTime(2.f / 60.f);
	const UUserWidBuscar* Ventana2 = FUIDriver::Find<UUserWidBuscar>(TEXT("WidgetBuscarValor"));
	ASSERT_NE(Ventana2, nullptr);
	ASSERT_FALSE(Ventana2->FilasValores.IsEmpty());
	EXPECT_EQ(Ventana2->FilasValores[0]->Datos.ISIN, TEXT("ES0113860A34"));
	EXPECT_EQ(Ventana2->FilasValores[0]->Datos.NombreLargo, Nombre);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("buscar-recientes.png")));
}
