// The 2D editor of a 3D chart monitor in the 3D exchange, against the data server on loopback: the
// monitor opens the chart pane on its surface, the user clicks the pane's period, chart-type, apply and
// close buttons where the pointer meets the monitor, and the monitor's 3D chart takes what the pane shows.
#include "TerminalEndToEnd.h"

#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"

using namespace PruebaTerminal;

namespace
{
	class Editor3D : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("editor3d-e2e");
			std::string Error;
			// A Friday at noon, the Madrid session open.
			ASSERT_TRUE(ArrancaServidor(Server, {"--memory", "--quiet", "--now", "18/12/2026 12:00:00", "--frozen-clock"}, Error)) << Error;
			FHttpModule::Get().SetTransport(nullptr);
			IniciaTerminal();
			Juego->UrlIntradia = Url;
			// The demo user logged in on the desktop, then the HUD's level button to the city's exchange hall.
			EntraComoDemo();
			ASSERT_TRUE(EsperaReal([this] { return Juego->HUD.IsValid() && Juego->Logeado == 1; })) << "no login";
			Juego->HUD->ButDowJones();
			ASSERT_TRUE(Espera([this] { return Mundo() && Mundo()->GetMapName() == TEXT("BolsasCity") && Juego->HUD.IsValid(); }))
			    << "no exchange hall";
			Juego->HUD->MontaMundo3D();
			for (TActorIterator<AGraficoStockActor> It(Mundo()); It; ++It)
			{
				if (It->PrimeraEtiqueta() == TEXT("GraficoPrin"))
				{
					Monitor = *It;
				}
			}
			ASSERT_NE(Monitor, nullptr);
		}

		static UWorld* Mundo() { return GEngine->GameViewport->GetWorld(); }

		// Every request answered.
		static bool Sereno() { return FHttpModule::Get().GetNumRequestsInFlight() == 0; }

		// The camera before the monitor's screen (its front is the actor's +Y), level with a point of it and
		// that far off; the world drawn from now on.
		void MiraAlMonitor(const FVector& Punto, double Distancia)
		{
			const FTransform T = Monitor->GetActorTransform();
			const FVector Centro = T.TransformPosition(Punto);
			const FVector Frente = T.TransformVector(FVector(0, 1, 0)).GetSafeNormal();
			if (!Camara)
			{
				Camara = Mundo()->SpawnActor<ACameraActor>(FVector::ZeroVector, FRotator::ZeroRotator);
			}
			Camara->SetActorLocation(Centro + Frente * Distancia, false, nullptr, ETeleportType::None);
			Camara->SetActorRotation((-Frente).Rotation());
			Mundo()->GetFirstPlayerController()->SetViewTarget(Camara);
			Dibuja();
		}
		// The monitor's 3D chart, and its work window, whole.
		void MiraAlGrafico() { MiraAlMonitor(FVector(21, 11.3, 11), 46.0); }
		void MiraALaVentana() { MiraAlMonitor(Monitor->MyWidgetGra->GetRelativeLocation(), 50.0); }

		static void Dibuja()
		{
			GEngine->GameViewport->bDisableWorldRendering = false;
			FUIDriver::AdvanceTime(3.f / 60.f, 1.f / 60.f);
		}

		// A click where the pointer meets the named button of the widget on the monitor's surface, as
		// the user gives it: through the viewport, the player controller and the surface.
		bool PulsaEnMonitor(UUserWidget* Panel, const TCHAR* Nombre)
		{
			UWidget* Boton = Panel ? Panel->GetWidgetFromName(Nombre) : nullptr;
			if (!Boton || Boton->GetVisibility() != ESlateVisibility::Visible)
			{
				ADD_FAILURE() << "no button " << FString(Nombre).ToUtf8() << " shown on the surface";
				return false;
			}
			Dibuja();
			const FGeometry& G = Boton->GetCachedGeometry();
			const FVector2D Pixel = G.LocalToAbsolute(G.GetLocalSize() * 0.5);
			const UWidgetComponent* S = Monitor->MyWidgetGra.Get();
			const FVector Punto = S->GetComponentTransform().TransformPosition(
			    FVector(0.5, S->Pivot.X * S->DrawSize.X - Pixel.X, S->Pivot.Y * S->DrawSize.Y - Pixel.Y));
			FVector2D Pantalla;
			if (!Mundo()->GetFirstPlayerController()->ProjectWorldLocationToScreen(Punto, Pantalla))
			{
				ADD_FAILURE() << FString(Nombre).ToUtf8() << " is not in view";
				return false;
			}
			FUIDriver::MouseMove(Pantalla);
			FUIDriver::AdvanceTime(2.f / 60.f, 1.f / 60.f);
			FUIDriver::MouseDown(Pantalla);
			FUIDriver::AdvanceTime(2.f / 60.f, 1.f / 60.f);
			FUIDriver::MouseUp(Pantalla);
			FUIDriver::AdvanceTime(2.f / 60.f, 1.f / 60.f);
			return true;
		}

		AGraficoStockActor* Monitor = nullptr;
		ACameraActor* Camara = nullptr;
	};
}

TEST_F(Editor3D, TheMonitorsEditorChangesItsChartAndClosesBackToIt)
{
	// The monitor's value and today's bars; drawn as a 3D chart, as the scene's chart monitors show them.
	ASSERT_TRUE(EsperaReal([this] { return !Monitor->Dibujado().Intradia.IsEmpty() && Sereno(); }))
	    << "no bars came: " << FHttpModule::Get().GetNumRequestsInFlight() << " requests in flight";
	Monitor->Tipo = 9;
	Monitor->Motor.TipoGrafico = 0;
	Monitor->Motor.Recalcula(0);
	ASSERT_FALSE(Monitor->Motor.PiezasGrafico.IsEmpty());
	ASSERT_EQ(Monitor->Dibujado().Historico, 0);
	MiraAlGrafico();
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("editor3d-antes.png")));

	// Its 2D editor on the surface, through the opener the monitor's menu calls.
	Monitor->Restaura();
	MiraALaVentana();
	// Held by the test: once closed, nothing else keeps it.
	const TObjectPtr<UUserWidGrafico> Pane = Cast<UUserWidGrafico>(Monitor->MyWidgetGra->Widget.Get());
	ASSERT_TRUE(Pane && Pane->GrafCanvas) << "the editor is built as the surface is drawn";
	EXPECT_TRUE(Pane->EditaObjeto);
	EXPECT_FALSE(Juego->GraficoStockMenu.IsValid());
	EXPECT_EQ(Pane->DatosValor.ISIN, Monitor->ISIN);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("editor3d-abierto.png")));
	// Laid out on the surface as on the desktop: the chart fits its box, price scale and all.
	EXPECT_GT(Pane->GrafCanvas->TamanoX, 0.f);
	EXPECT_LE(Pane->GrafCanvas->Motor.AnchoTotal, static_cast<float>(Pane->AnchoPanel));

	// A year of days, then the next chart type of the cycle, both in the pane only.
	ASSERT_TRUE(PulsaEnMonitor(Pane, TEXT("But1A")));
	ASSERT_TRUE(EsperaReal([&] { return Pane->GrafCanvas->Motor.Datos->HistoricoCargado == 1 && Pane->Esperando == 0 && Sereno(); }))
	    << "the year was not loaded";
	EXPECT_EQ(Pane->GrafCanvas->Motor.Datos->Historico, 1);
	const int32 TipoAntes = Pane->GrafCanvas->Motor.TipoGrafico;
	ASSERT_TRUE(PulsaEnMonitor(Pane, TEXT("ButListaLineas1")));
	const int32 Tipo = Pane->GrafCanvas->Motor.TipoGrafico;
	EXPECT_NE(Tipo, TipoAntes);
	EXPECT_EQ(Monitor->Motor.TipoGrafico, 0) << "nothing reaches the monitor before it is applied";
	EXPECT_EQ(Monitor->Dibujado().Historico, 0);

	// Applied: the monitor draws the pane's year in the pane's type; the editor stays open.
	const int32 PiezasAntes = Monitor->Motor.Barras.Num();
	ASSERT_TRUE(PulsaEnMonitor(Pane, TEXT("ButAplicar1")));
	EXPECT_EQ(Monitor->Motor.TipoGrafico, Tipo);
	EXPECT_EQ(Monitor->Dibujado().Historico, 1);
	EXPECT_GT(Monitor->Motor.Barras.Num(), 200) << "a year of daily bars, " << PiezasAntes << " before";
	EXPECT_EQ(Monitor->MyWidgetGra->Widget.Get(), Pane);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("editor3d-aplicado.png")));

	// Closed: the surface empties and the monitor shows its 3D chart of the year again.
	ASSERT_TRUE(PulsaEnMonitor(Pane, TEXT("ButCerrarr")));
	EXPECT_TRUE(Pane->Cerrado);
	EXPECT_EQ(Monitor->MyWidgetGra->Widget.Get(), nullptr);
	EXPECT_EQ(Monitor->Tipo, 9);
	EXPECT_EQ(Monitor->Motor.TipoGrafico, Tipo);
	EXPECT_FALSE(Monitor->Motor.PiezasGrafico.IsEmpty());
	MiraAlGrafico();
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("editor3d-cerrado.png")));
}
