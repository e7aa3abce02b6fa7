// The grid of charts against the data server on loopback, driven as a user would: a grid of the
// day's risers opened from the HUD starts its twelve charts one after another, a period button
// reaches every chart, the list menu refills it with the most traded, and the saved desktop brings
// it back after the terminal starts again. Pictures of the square and the row layouts.
#include "TerminalEndToEnd.h"

#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidMalla.h"
#include "Shell/DatosVentanas.h"
#include "Json/JsonObjectConverter.h"

using namespace PruebaTerminal;

namespace
{
	const FString Malla_ = TEXT("WidgetVetanaPC/Malla/");

	class MallaEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("malla-e2e");
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, {"--memory", "--quiet", "--now", "16/12/2026 11:00:00"}, Error)) << Error;
		}

		UUserWidMalla* Malla() const
		{
			AHUDZendavo* Hud = Juego ? Juego->HUD.Get() : nullptr;
			for (int32 I = 0; Hud && I < Hud->VentanasAbiertas.Num(); ++I)
			{
				if (UUserWidgetVetana* V = Hud->VentanasAbiertas[I].Get(); V && V->Tipo == 12 && V->WindMalla)
				{
					return V->WindMalla.Get();
				}
			}
			return nullptr;
		}

		// The values the server lists for that key, in order (at most the grid's twelve).
		TArray<FString> ListaServidor(const TCHAR* Clave) const
		{
			const FRespuesta R = Pide(Url + TEXT("/UsersFavoritosUnreal?Tipo=Malla&Merca=") + Clave);
			EXPECT_EQ(R.Codigo, 200);
			TArray<FString> Partes;
			R.Texto.ParseIntoArray(Partes, TEXT("["), true);
			TArray<FString> Isins;
			for (int32 I = 1; I + 1 < Partes.Num() && Isins.Num() < UUserWidMalla::MaxGraficos; I += 2)
			{
				Isins.Add(Partes[I]);
			}
			return Isins;
		}

		static TArray<FString> Isins(const UUserWidMalla* M)
		{
			TArray<FString> T;
			for (const UUserWidGrafico* G : M->Graficos)
			{
				T.Add(G->DatosValor.ISIN);
			}
			return T;
		}

		// Each chart's history flag, bar period and intraday bar minutes.
		static TArray<FString> Vistas(const UUserWidMalla* M)
		{
			TArray<FString> T;
			for (const UUserWidGrafico* G : M->Graficos)
			{
				const FDatosGrafico* D = G->GrafCanvas ? G->GrafCanvas->Motor.Datos : nullptr;
				T.Add(D ? FString::Printf(TEXT("%d %d %d"), D->Historico, D->Periodo, D->Intervalo) : FString());
			}
			return T;
		}

		// Every chart started and loaded, watching on the way that no two load at once.
		bool EsperaCargada(UUserWidMalla* M, int32 Cuantos)
		{
			int32 MaxCargando = 0;
			const bool bListo = Espera(
			    [&]
			    {
				    int32 Cargando = 0;
				    int32 Cargados = 0;
				    for (const UUserWidGrafico* G : M->Graficos)
				    {
					    Cargando += G->EstadoMalla == 1 && G->PeticionesEnCurso > 0;
					    Cargados += G->EstadoMalla == 2 && G->Esperando == 0;
				    }
				    MaxCargando = FMath::Max(MaxCargando, Cargando);
				    return M->Graficos.Num() == Cuantos && Cargados == Cuantos;
			    },
			    90.0, 0.05f, 1);
			for (const UUserWidGrafico* G : M->Graficos)
			{
				EXPECT_TRUE(bListo && G->EstadoMalla == 2)
				    << G->DatosValor.ISIN.ToUtf8() << " state " << G->EstadoMalla << " requests " << G->PeticionesEnCurso;
			}
			EXPECT_LE(MaxCargando, 1) << "two charts loading at once";
			return bListo;
		}
	};
}

TEST_F(MallaEndToEnd, AGridOfRisersLoadsChartByChartAndComesBackAfterARestart)
{
	IniciaTerminal();
	Juego->UrlIntradia = Url;
	EntraComoDemo();
	ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";
	AHUDZendavo* Hud = Juego->HUD.Get();
	ASSERT_NE(Hud, nullptr);

	// The HUD's grid of the day's risers.
	const TArray<FString> Suben = ListaServidor(TEXT("Suben"));
	ASSERT_EQ(Suben.Num(), 12);
	Hud->ButMallaMasSuben();
	UUserWidMalla* M = Malla();
	ASSERT_NE(M, nullptr);
	ASSERT_TRUE(EsperaCargada(M, 12)) << "the twelve charts did not load";
	EXPECT_EQ(Isins(M), Suben);
	EXPECT_TRUE(M->GetWidgetFromName(TEXT("VerticalBoxPrin"))->GetIsEnabled());
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("malla-cuadro.png")));

	// Five years for every chart from the grid's own button.
	ASSERT_TRUE(FUIDriver::Click(Malla_ + TEXT("But5A")));
	ASSERT_TRUE(EsperaReal(
	    [M]
	    {
		    for (const UUserWidGrafico* G : M->Graficos)
		    {
			    const FDatosGrafico* D = G->GrafCanvas ? G->GrafCanvas->Motor.Datos : nullptr;
			    if (G->PeriodoHistorico != 60 || G->Esperando || !D || D->Historico != 1 || !D->HistoricoCargado)
			    {
				    return false;
			    }
		    }
		    return true;
	    }))
	    << "not every chart switched to five years";

	// The row layout from the frame's layout button, then the most traded from the list menu.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButConfMalla")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButConfMalla")));
	EXPECT_EQ(M->TipoMalla, 2);
	ASSERT_TRUE(FUIDriver::Click(Malla_ + TEXT("ButListaPredef")));
	FUIDriver::AdvanceTime(0.05);
	ASSERT_TRUE(FUIDriver::Click(TEXT("MenuMalla/ButtonVolumen")));
	const TArray<FString> Volu = ListaServidor(TEXT("Volu"));
	ASSERT_TRUE(EsperaCargada(M, Volu.Num())) << "the most traded did not load";
	EXPECT_EQ(Isins(M), Volu);
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("malla-fila.png")));

	// The first chart in five-minute bars, the others as they are: each is saved with its own view.
	M->Graficos[0]->PonerIntervalo(5);
	const TArray<FString> Antes = Vistas(M);
	ASSERT_NE(Antes[0], Antes[1]);
	// The desktop saved: the grid's entry is its document.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButSave")));
	FDatosVentanas Set;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Juego->VentanasValor2D, &Set));
	const int32 Entrada = Set.Tipo.Find(12);
	ASSERT_NE(Entrada, INDEX_NONE);
	EXPECT_TRUE(Set.ConfiXML[Entrada].StartsWith(
	    TEXT("<Malla><MallaVerMenus>1</MallaVerMenus><MallaVerPosis>0</MallaVerPosis><TipoMalla>2</TipoMalla><Ventana>")));

	// The terminal ends and starts again on the same saved state.
	FEngineLoop::Get().Exit();
	FSlateApplication::Get().Reset();
	Juego = nullptr;
	FLogSink::RemoveListener(LogId);
	IniciaTerminal();
	Juego->UrlIntradia = Url;
	EntraComoDemo();
	ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session after the restart";
	ASSERT_TRUE(EsperaReal([this] { return Malla() != nullptr; })) << "no grid after the restart";
	UUserWidMalla* Otra = Malla();
	ASSERT_TRUE(EsperaCargada(Otra, Volu.Num()));
	EXPECT_EQ(Isins(Otra), Volu);
	EXPECT_EQ(Otra->TipoMalla, 2);
	EXPECT_EQ(Vistas(Otra), Antes) << "each chart comes back in its own view";
	EXPECT_FALSE(EnElLog(TEXT("Missing asset")));
}
