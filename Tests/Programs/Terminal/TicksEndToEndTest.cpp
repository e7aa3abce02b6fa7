// The trades window against the data server on loopback: a Madrid value's trades opened from a
// market list row, today's trades in 1-minute groups, new trades on top at the 4-second steps, a
// group opened and closed, the daily history over 5 years and an earlier day's trades.
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidHistoRow.h"
#include "Market/UserWidMercado.h"
#include "Market/UserWidMercadoRow.h"
#include "Market/UserWidTickRow.h"
#include "Market/UserWidTicks.h"
#include "Shell/ShellUtil.h"

#include <chrono>

using namespace PruebaTerminal;

namespace
{
	// A Wednesday morning: Madrid trades. Both sides run from it in real time.
	const FDateTime Inicio(2026, 12, 16, 11, 0, 0);

	class TicksEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			const auto Arranque = std::chrono::steady_clock::now();
			Reloj = std::make_unique<FScopedDateTimeNowOverride>(
			    [Arranque]
			    {
				    const auto Pasado = std::chrono::steady_clock::now() - Arranque;
				    return Inicio + FTimespan::FromSeconds(std::chrono::duration<double>(Pasado).count());
			    });
			CreaDirectorio("ticks-e2e");
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--quiet"}, Error)) << Error;
			IniciaTerminal();
			Juego->UrlFicheroTicks = Url;
			Juego->UrlPidoTicks = Url;
			EntraComoDemo();
			ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";
		}

		void TearDown() override
		{
			FTerminalEndToEnd::TearDown();
			Reloj.reset();
		}

		static FString Texto(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UTextBlock* B = ShellUtil::Hijo<UTextBlock>(W, Nombre);
			return B ? B->GetText().ToString() : TEXT("<none>");
		}

		std::unique_ptr<FScopedDateTimeNowOverride> Reloj;
	};
}

TEST_F(TicksEndToEnd, TodaysTradesLiveGroupsAndAnEarlierDayFromTheHistory)
{
	AHUDZendavo* Hud = Juego->HUD.Get();
	ASSERT_NE(Hud, nullptr);
	Hud->AbrirMercado(TEXT("ES0SI0000005"), TEXT("55"), TEXT("IBEX 35"), -1);
	UUserWidMercado* Lista = Hud->VentanasAbiertas.Last()->WindMercado;
	ASSERT_NE(Lista, nullptr);
	ASSERT_TRUE(EsperaReal([Lista] { return !Lista->Filas.IsEmpty(); })) << "the IBEX 35 list";
	Espera([] { return false; }, 0.2);
	const FString ISIN = Lista->Filas[0].Fila->Datos.ISIN;

	// The row's buttons, then its trades.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetMercadoRow/BorderValor")));
	Espera([] { return false; }, 0.1);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetMercadoRow/ButTicks1")));
	UUserWidTicks* T = nullptr;
	ASSERT_TRUE(EsperaReal(
	    [&]
	    {
		    for (UUserWidgetVetana* V : Hud->VentanasAbiertas)
		    {
			    T = V && V->WindTicks && V->WindTicks->Datos.ISIN == ISIN ? V->WindTicks.Get() : T;
		    }
		    return T && !T->FilasTicks.IsEmpty();
	    }))
	    << "today's trades";
	EXPECT_EQ(T->EsHoy, 1);
	EXPECT_EQ(Texto(T, TEXT("TextPeriodoTicks")), TEXT("Hoy"));
	EXPECT_EQ(T->PasoGrupo, 1) << "a whole day shows in 1-minute groups";
	EXPECT_EQ(T->FilasTicks[0]->Tipo, 1);
	EXPECT_EQ(Texto(T, TEXT("TextOpeTicks")), UZendavoGameInstance::FormateaNumero(FString::FormatAsNumber(T->Ticks.Num()), 0));
	Espera([] { return false; }, 0.1);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("ticks-e2e-hoy.png")));

	// New trades arrive on top, as single trades that flash.
	const int32 Antes = T->Ticks.Num();
	const int32 Ultimo = T->Ticks[0].IdTick;
	ASSERT_TRUE(EsperaReal([&] { return T->Ticks.Num() > Antes && !T->FilasTicks.IsEmpty() && T->FilasTicks[0]->Tipo == 0; }))
	    << "no new trade by the poll";
	EXPECT_GT(T->Ticks[0].IdTick, Ultimo);
	EXPECT_EQ(T->FilasTicks[0]->Padre, T->Ticks[0].IdTick);

	// A group opens into its trades and closes again.
	const int32 G = T->FilasTicks.IndexOfByPredicate([](const UUserWidTickRow* F) { return F && F->Tipo == 1; });
	ASSERT_NE(G, INDEX_NONE);
	UUserWidTickRow* Grupo = T->FilasTicks[G];
	const int32 Filas = T->FilasTicks.Num();
	Grupo->MouseDow(FGeometry(), FPointerEvent());
	Grupo->MouseUp(FGeometry(), FPointerEvent());
	ASSERT_GT(T->FilasTicks.Num(), Filas);
	EXPECT_EQ(T->FilasTicks[G + 1]->Tipo, 2);
	Grupo->MouseDow(FGeometry(), FPointerEvent());
	Grupo->MouseUp(FGeometry(), FPointerEvent());
	EXPECT_EQ(T->FilasTicks.FilterByPredicate([](const UUserWidTickRow* F) { return F && F->Tipo == 2; }).Num(), 0);

	// The history, five years of it, then an earlier day.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetTicks/ButHistorico")));
	ASSERT_TRUE(EsperaReal([T] { return T->Datos.HistoricoCargado == 1 && !T->FilasHisto.IsEmpty(); })) << "the history page";
	EXPECT_EQ(Texto(T, TEXT("TextPeriodo")), TEXT("3 months"));
	const int32 TresMeses = T->FilasHisto.Num();
	Espera([] { return false; }, 0.1);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetTicks/But5Ano")));
	EXPECT_EQ(Texto(T, TEXT("TextPeriodo")), TEXT("5 Years"));
	EXPECT_GT(T->FilasHisto.Num(), TresMeses * 10);
	EXPECT_NE(Texto(T, TEXT("TextRenta")), TEXT("--"));
	Espera([] { return false; }, 0.1);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("ticks-e2e-historico.png")));
	const FDateTime Dia = T->FilasHisto[1]->Fecha;
	// Two fixed children, then the rows newest first: #3 is the day before today.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetTicks/ScrollHisto/#3/ButtonClick")));
	EXPECT_EQ(T->ModoHistorico, 0);
	EXPECT_EQ(Texto(T, TEXT("TextPeriodoTicks")), UZendavoGameInstance::FormateaFecha(Dia));
	ASSERT_TRUE(EsperaReal([T] { return !T->Ticks.IsEmpty() && T->EnVivo == 1; })) << "the earlier day's trades";
	EXPECT_EQ(T->EsHoy, 0);
	const int32 DelDia = T->Ticks.Num();
	const int32 Cierre = T->Ticks[0].IdTick;
	Espera([] { return false; }, 9.0, 0.05f, 1);
	EXPECT_EQ(T->Ticks.Num(), DelDia) << "an earlier day is never polled";
	EXPECT_EQ(T->Ticks[0].IdTick, Cierre);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("ticks-e2e-dia-anterior.png")));
}
