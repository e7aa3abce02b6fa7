// A value's chart window against the data server on loopback: the HUD opens it, the user presses
// period buttons, the price update extends the last bar, and a series request the server drops
// leaves the chart as it was until the period is pressed again. A picture after each step.
#include "TerminalEndToEnd.h"

#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidMercadoRow.h"

#include <cstdlib>

using namespace PruebaTerminal;

namespace
{
	class GraficoPaneEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("pane-e2e");
			std::string Error;
			const std::vector<std::string> Base = {"--memory", "--quiet", "--now", "16/12/2026 11:00:00"};
			ASSERT_TRUE(ArrancaServidor(Server, Base, Error)) << Error;
			// A second web host of the same market that answers no daily page at all.
			std::vector<std::string> Sin = Base;
			Sin.insert(Sin.end(), {"--fault-drop", "1", "--fault-path", "/GrafHisto/"});
			ASSERT_TRUE(ArrancaServidor(Caido, Sin, Error)) << Error;
		}

		void TearDown() override
		{
			FTerminalEndToEnd::TearDown();
			Caido.Stop();
		}

		FServerProcess Caido;
	};
}

TEST_F(GraficoPaneEndToEnd, PeriodsLiveTicksAndADroppedSeriesRequest)
{
	// The price update waits until the chart is open; the HUD opens the value's chart window and the
	// pane asks its quote and today's series.
	UUserWidGrafico* Pane = AbreGraficoDemo();
	ASSERT_NE(Pane, nullptr);
	FGraficoMotor& M = Pane->GrafCanvas->Motor;
	ASSERT_NE(M.Datos, nullptr);
	EXPECT_EQ(M.Datos->Historico, 0);
	EXPECT_GT(M.Datos->Intradia.Num(), 10);
	ASSERT_NE(Pane->FilaCotizacion, nullptr);
	ASSERT_NE(Pane->CircularEspera, nullptr);

	// The daily page's request is dropped: the circle goes, the notice tells, today's chart stays.
	const int32 BarrasHoy = M.Barras.Num();
	Juego->UrlWeb = FString(("http://127.0.0.1:" + std::to_string(Caido.GetPort())).c_str());
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButALL")));
	EXPECT_EQ(Pane->PeriodoPendiente, 1000);
	EXPECT_EQ(Pane->CircularEspera->GetVisibility(), ESlateVisibility::Visible);
	ASSERT_TRUE(EsperaReal([Pane] { return Pane->Esperando == 0; })) << "the dropped request never completed";
	EXPECT_EQ(Pane->CircularEspera->GetVisibility(), ESlateVisibility::Hidden);
	EXPECT_EQ(M.Datos->HistoricoCargado, 0);
	EXPECT_EQ(M.Datos->Historico, 0);
	EXPECT_EQ(M.Barras.Num(), BarrasHoy);
	EXPECT_EQ(Pane->PeriodoPendiente, 1000) << "the choice waits for its series";
	FUIDriver::AdvanceTime(0.1);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("pane-e2e-caido.png")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetAviso/ButCerrarOk")) || FUIDriver::Click(TEXT("WidgetAviso/ButOK")) ||
	            FUIDriver::Click(TEXT("WidgetAviso/ButCerrar1")));
	FUIDriver::AdvanceTime(0.1);
	// With the web host answering again, pressing the period again brings the whole history in monthly bars.
	Juego->UrlWeb = Url;
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButALL")));
	ASSERT_TRUE(EsperaReal([&M, Pane] { return Pane->Esperando == 0 && M.Datos->HistoricoCargado == 1; })) << "no history";
	EXPECT_EQ(M.Datos->Historico, 1);
	EXPECT_EQ(M.Datos->Periodo, 3);
	EXPECT_GT(M.Barras.Num(), 12);
	FUIDriver::AdvanceTime(0.1);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("pane-e2e-todo.png")));

	// Five days: the several-day page, 15-minute bars.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/But5d")));
	ASSERT_TRUE(EsperaReal([&M, Pane] { return Pane->Esperando == 0 && M.Datos->VariosDias != 0; })) << "no several-day page";
	EXPECT_EQ(M.Datos->Historico, 0);
	EXPECT_EQ(M.Datos->Intervalo, 15);
	EXPECT_GT(M.Barras.Num(), 20);
	FUIDriver::AdvanceTime(0.1);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("pane-e2e-5d.png")));

	// The last hour in one-minute bars, from what is loaded.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/But1h")));
	EXPECT_EQ(Pane->Esperando, 0);
	EXPECT_EQ(M.Datos->Intervalo, 1);
	EXPECT_EQ(M.Datos->FechaFin - M.Datos->FechaInicio, FTimespan::FromMinutes(60));
	FUIDriver::AdvanceTime(0.1);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("pane-e2e-1h.png")));

	// Thirty seconds of the HUD's clock: each reply newer than the last, the last bar follows the price.
	const int32 Ticks = M.Datos->Intradia.Num();
	const FDateTime UltimaAntes = M.Datos->FechaHora;
	Juego->Actualizar = 1;
	ASSERT_TRUE(EsperaReal([this] { return Juego->HoraServidorLeida; })) << "no price update";
	for (int32 Segundo = 0; Segundo < 30; ++Segundo)
	{
		const FDateTime Antes = Juego->UltimaHora;
		FUIDriver::AdvanceTime(1.0, 0.1f);
		ASSERT_TRUE(EsperaReal([&] { return Juego->UltimaHora > Antes; })) << "no newer reply in second " << Segundo;
	}
	EXPECT_GT(M.Datos->FechaHora, UltimaAntes) << "no trade in thirty seconds";
	EXPECT_GT(M.Datos->Intradia.Num(), Ticks);
	ASSERT_FALSE(M.Barras.IsEmpty());
	EXPECT_FLOAT_EQ(M.Barras.Last().Cierre, M.Datos->Ultimo);
	EXPECT_FLOAT_EQ(Pane->DatosValor.Ultimo, M.Datos->Ultimo);
	EXPECT_EQ(Pane->FilaCotizacion->Datos.FechaHora, Pane->DatosValor.FechaHora);
	FUIDriver::AdvanceTime(0.1);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("pane-e2e-vivo.png")));
}
