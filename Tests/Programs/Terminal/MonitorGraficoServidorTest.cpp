// A 3D chart monitor of the test level against the data server on loopback: it fetches its value,
// its chart is built from the bars fetched, and the period, day count and chart type reload and
// rebuild it; codes that cannot go into a request send nothing.
#include "TerminalEndToEnd.h"

#include "Chart/GraficoStockActor.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/TextRenderComponent.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Scene/MeshCotizacion.h"

#include <cstdlib>

using namespace PruebaTerminal;

namespace
{
	class MonitorGraficoServidor : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("monitor-e2e");
			std::string Error;
			// A Friday at noon, the Madrid session open.
			ASSERT_TRUE(ArrancaServidor(Server, {"--memory", "--quiet", "--now", "18/12/2026 12:00:00", "--frozen-clock"}, Error)) << Error;
			FHttpModule::Get().SetTransport(nullptr);
			IniciaTerminal();
			Juego->UrlIntradia = Url;
			Juego->ZendavoVariables.PrimeraVez = false;
			Juego->AutoLogin = false;
			Juego->Modo = 3;
			FString Fallo;
			ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/MonitorGrafico"), FString(), Fallo)) << Fallo.ToUtf8();
			TArray<AActor*> Todos;
			UGameplayStatics::GetAllActorsOfClass(GEngine->GameViewport->GetWorld(), AGraficoStockActor::StaticClass(), Todos);
			for (AActor* A : Todos)
			{
				if (A->GetName() == TEXT("MonitorPrincipal"))
				{
					Monitor = Cast<AGraficoStockActor>(A);
				}
			}
			ASSERT_NE(Monitor, nullptr);
		}

		// Every request of the monitor answered.
		bool Sereno() const { return FHttpModule::Get().GetNumRequestsInFlight() == 0; }

		struct FCuenta
		{
			int32 Vertices = 0;
			int32 Triangulos = 0;
		};
		static FCuenta Cuenta(const TArray<FPiezaGrafico3D>& Piezas)
		{
			FCuenta C;
			for (const FPiezaGrafico3D& P : Piezas)
			{
				const UProceduralMeshComponent* M = P.Malla.Get();
				if (M && M->IsVisible() && M->GetNumSections() > 0)
				{
					C.Vertices += M->GetSectionVertices(0).Num();
					C.Triangulos += M->GetSectionTriangles(0).Num() / 3;
				}
			}
			return C;
		}

		// The chart body and its volume bars as the bars say: x of each bar, in the pane or not.
		void CompruebaCuerpo(const char* Vista)
		{
			SCOPED_TRACE(Vista);
			const FGraficoMotorStock& M = Monitor->Motor;
			const FDatosGrafico& D = *M.Datos;
			ASSERT_NE(M.PrimeraBarraVisible, -1);
			int32 EnPanel = 0;
			int32 ConVolumen = 0;
			int32 Velas = 0;
			const float Mitad = M.AnchoVela * 0.5f - 0.8f;
			for (int32 I = M.PrimeraBarraVisible; I < M.Barras.Num(); ++I)
			{
				const float X = static_cast<float>(
				    static_cast<int32>((M.Barras[I].PosicionX + M.PosicionPrimeraBarra) * D.PixelesPorUnidad + D.DesplazamientoX));
				const bool bDentro = X > 0.0f && X < M.Ancho;
				EnPanel += bDentro ? 1 : 0;
				ConVolumen += bDentro && I > 0 && M.Barras[I].Volumen > 0 ? 1 : 0;
				Velas += X - Mitad > 0.0f ? 1 : 0;
			}
			ASSERT_GT(EnPanel, 10);
			const FCuenta Todo = Cuenta(M.PiezasGrafico);
			const bool bVelas = M.TipoGrafico == 2 || M.TipoGrafico == 5;
			const int32 Cuerpo = bVelas ? 8 * Velas : 4 * EnPanel;
			const int32 TriangulosCuerpo = bVelas ? 4 * Velas : 4 * EnPanel;
			EXPECT_EQ(Todo.Vertices, Cuerpo + 4 * ConVolumen);
			EXPECT_EQ(Todo.Triangulos, TriangulosCuerpo + 2 * ConVolumen);
			// The volume pieces carry the dark theme's translucent materials; the body its colour kind.
			ASSERT_GE(M.PiezasGrafico.Num(), 3);
			const int32 N = M.PiezasGrafico.Num();
			EXPECT_EQ(M.PiezasGrafico[N - 2].Malla->GetMaterial(0), Monitor->MatVelaVerdeTrans.Get());
			EXPECT_EQ(M.PiezasGrafico[N - 1].Malla->GetMaterial(0), Monitor->MatVelaRojaTrans.Get());
			if (bVelas)
			{
				EXPECT_EQ(M.PiezasGrafico[0].Malla->GetMaterial(0), static_cast<UMaterialInterface*>(Monitor->MaterialRojo.Get()));
				EXPECT_EQ(M.PiezasGrafico[1].Malla->GetMaterial(0), static_cast<UMaterialInterface*>(Monitor->MaterialVerde.Get()));
			}
			else
			{
				const UMaterialInterface* Linea =
				    D.Ultimo > M.PrecioReferencia   ? static_cast<UMaterialInterface*>(Monitor->MaterialVerde.Get())
				    : D.Ultimo < M.PrecioReferencia ? static_cast<UMaterialInterface*>(Monitor->MaterialRojo.Get())
				                                    : Monitor->MatIndiBolNegro.Get();
				EXPECT_EQ(M.PiezasGrafico[0].Malla->GetMaterial(0), Linea);
			}
			// The header: 25 texts, the value's name among them.
			ASSERT_EQ(M.Componentes.Num(), 25);
			EXPECT_EQ(Cast<UTextRenderComponent>(M.Componentes[1].Get())->Text.ToString(), D.NombreLargo);
			EXPECT_FALSE(M.PiezasLineas.IsEmpty());
			EXPECT_FALSE(M.PiezasEje.IsEmpty());
		}

		AGraficoStockActor* Monitor = nullptr;
	};
}

TEST_F(MonitorGraficoServidor, TheMonitorFetchesItsValueAndEachLoaderRebuildsIt)
{
	// The quote, then today's page: the chart is built of the bars fetched.
	ASSERT_TRUE(EsperaReal([this] { return !Monitor->Motor.PiezasGrafico.IsEmpty() && Sereno(); })) << "no chart was built";
	const FDatosGrafico& D = *Monitor->Motor.Datos;
	EXPECT_EQ(D.ISIN, TEXT("ES0113900J37"));
	EXPECT_GT(D.Ultimo, 0.0f);
	EXPECT_EQ(D.Historico, 0);
	EXPECT_FALSE(D.Intradia.IsEmpty());
	// One-minute bars for a last trade before noon, five-minute ones after.
	EXPECT_EQ(D.Intervalo, D.FechaHora.GetHour() < 12 ? 1 : 5);
	CompruebaCuerpo("today");

	Monitor->CargaHistorico(12);
	ASSERT_TRUE(EsperaReal([this] { return Monitor->Motor.Datos->HistoricoCargado == 1 && Monitor->CargaPendiente == 0 && Sereno(); }));
	EXPECT_EQ(Monitor->Motor.Datos->Historico, 1);
	EXPECT_GT(Monitor->Motor.Barras.Num(), 200);
	CompruebaCuerpo("a year of days");

	Monitor->CargaIntradia(5);
	ASSERT_TRUE(EsperaReal([this] { return Monitor->CargaPendiente == 0 && Sereno(); }));
	EXPECT_EQ(Monitor->Motor.Datos->Historico, 0);
	EXPECT_EQ(Monitor->Motor.Datos->VariosDias, 1);
	CompruebaCuerpo("five days");

	Monitor->PonTipoGrafico(TEXT("Velas"));
	EXPECT_EQ(Monitor->Motor.TipoGrafico, 2);
	CompruebaCuerpo("candles");

	// List mode: the quote screen paints the value's chart into its texture.
	Monitor->ModoLista();
	UMeshCotizacion* Pantalla = Monitor->PantallaLista.Get();
	ASSERT_NE(Pantalla, nullptr);
	ASSERT_NE(Pantalla->Textura.Get(), nullptr);
	EXPECT_FALSE(Pantalla->Grafico.Barras.IsEmpty());
	const FString Carpeta(PruebaShell::CarpetaCapturas(Dir).c_str());
	EXPECT_TRUE(UKismetRenderingLibrary::ExportRenderTarget(nullptr, Pantalla->Textura.Get(), Carpeta, TEXT("MonitorListaServidor.png")));
	EXPECT_TRUE(std::filesystem::exists((Carpeta + TEXT("/MonitorListaServidor.png")).ToUtf8()));
	Monitor->CambiaValor();
	ASSERT_EQ(Monitor->Tipo, 9);

	// Codes that cannot go into a request send nothing and leave the chart as it is.
	const int32 Piezas = Monitor->Motor.PiezasGrafico.Num();
	for (const TCHAR* Malo : {TEXT("ES0113900J37&Plaza=65"), TEXT("http://otro/"), TEXT("../x")})
	{
		FDatosGrafico Valor;
		Valor.ISIN = Malo;
		Valor.Plaza = TEXT("55");
		Monitor->PideValor(Valor);
		EXPECT_EQ(FHttpModule::Get().GetNumRequestsInFlight(), 0) << FString(Malo).ToUtf8();
	}
	FDatosGrafico Plaza;
	Plaza.ISIN = TEXT("ES0113900J37");
	Plaza.Plaza = TEXT("55&x=1");
	Monitor->PideValor(Plaza);
	EXPECT_EQ(FHttpModule::Get().GetNumRequestsInFlight(), 0);
	FUIDriver::AdvanceTime(0.2, 0.02f);
	EXPECT_EQ(Monitor->Motor.PiezasGrafico.Num(), Piezas);
}
