// Ticker walls against the data server on loopback: after the demo login the Madrid hall's list,
// indices and numbered walls fill and follow thirty seconds of the price update; in the office a list
// row clicked by pointer fills the work monitors and the work wall's monitor.
#include "TerminalEndToEnd.h"

#include "Chart/GraficoStockActor.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Render3D/Render3D.h"
#include "Scene/ActorTicker.h"
#include "Scene/MeshCotizacion.h"

using namespace PruebaTerminal;

namespace
{
	// Both tests go through Entra first, since Pared looks walls up in the level it loads.
	// SoloEscena comes after the data checks, and the click test depends on the view it sets.
	class ParedesTickerEndToEnd : public FTerminalEndToEnd
	{
	protected:
		// Returns void because the ASSERT_ macros leave by a bare return. The login runs before
		// the level loads, so the walls ask for their data with a session already open.
		void Entra(const TCHAR* Nivel, int32 Modo)
		{
			CreaDirectorio("paredes-e2e");
			std::string Error;
			// A Wednesday morning, the Madrid session open; the server's clock runs from there.
			ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--quiet"}, Error)) << Error;
			IniciaTerminal();
			EntraComoDemo();
			ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";
			Juego->AutoLogin = false;
			Juego->Modo = Modo;
			FString Fallo;
			ASSERT_TRUE(FEngineLoop::Get().LoadLevel(Nivel, FString(), Fallo)) << Fallo.ToUtf8();
			FUIDriver::AdvanceTime(2.f / 60.f);
			// With the price update held off, the requests in flight can drain to zero, which both
			// tests wait for before they read rows.
			Juego->Actualizar = 0;
			Juego->PreparaMundo();
		}

		AActorTicker* Pared(const TCHAR* Tag) const { return Juego->BuscaActorTicker(Tag); }

		// The scene alone, from a camera before the wall's face, the widget layer out of the way.
		void SoloEscena(const AActorTicker* Frente)
		{
			UWorld* Mundo = GEngine->GameViewport->GetWorld();
			const FVector Cara = Frente->GetActorForwardVector();
			// A wall at the origin facing +X puts the camera at (430, 0, -110) looking along -X:
			// level, and aimed 110 below the wall's own location.
			const FVector Lugar = Frente->GetActorLocation() + Cara * 430.0 + FVector(0, 0, -110);
			ACameraActor* Camara = Mundo->SpawnActor<ACameraActor>(Lugar, (-Cara).Rotation());
			Mundo->GetFirstPlayerController()->SetViewTarget(Camara);
			UGameplayStatics::SetEnableWorldRendering(Juego, true);
			// The layers stay collapsed for the rest of the test, so that none covers the picture
			// or takes the click meant for a row.
			for (UUserWidget* Capa : FSlateApplication::Get().GetViewportWidgets())
			{
				Capa->SetVisibility(ESlateVisibility::Collapsed);
			}
			FUIDriver::AdvanceTime(2.f / 60.f);
		}
	};
}

TEST_F(ParedesTickerEndToEnd, TheMadridWallsFillAndFollowThePriceUpdate)
{
	Entra(TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"), 0);
	AActorTicker* Lista = Pared(TEXT("TickerTexturaLista"));
	AActorTicker* Indices = Pared(TEXT("TickerTexturaIndices"));
	ASSERT_TRUE(Lista && Indices);
	// A last price of zero counts as a quote not yet received. The thirty rows also guard the
	// fixed row indexes used below.
	const auto Lleno = [&]
	{
		for (const TObjectPtr<UMeshCotizacion>& P : Indices->Filas)
		{
			if (P->Datos.Ultimo == 0.0f)
			{
				return false;
			}
		}
		return Lista->Filas.Num() >= 30 && FHttpModule::Get().GetNumRequestsInFlight() == 0;
	};
	ASSERT_TRUE(EsperaReal(Lleno)) << Lista->Filas.Num();
	EXPECT_EQ(Lista->FilasVisibles, 25);
	EXPECT_TRUE(Lista->Scroll->GetRelativeLocation().Z == Lista->ScrollYInit);
	for (int32 N = 0; N < 5; ++N)
	{
		const AActorTicker* Numerada = Pared(*(TEXT("TickerTextura") + FString::FromInt(N)));
		ASSERT_NE(Numerada, nullptr) << N;
		// The numbered walls are one row behind the list: TickerTextura0 shows row 1 and
		// TickerTextura4 shows row 5, so row 0 has no wall here.
		EXPECT_EQ(Numerada->Monitor->Datos.ISIN, Lista->Filas[N + 1]->Datos.ISIN) << N;
	}
	// Times are kept by row index, so the comparison after the update holds only while the list
	// keeps its rows and their order.
	TArray<FDateTime> Horas;
	for (const TObjectPtr<UMeshCotizacion>& F : Lista->Filas)
	{
		Horas.Add(F->Datos.FechaHora);
	}

	// Thirty seconds of the price update, each waiting for a reply of a later server time.
	Juego->Actualizar = 1;
	ASSERT_TRUE(EsperaReal([this] { return Juego->HoraServidorLeida; })) << "no reply at all";
	for (int32 Segundo = 0; Segundo < 30; ++Segundo)
	{
		// Taken before time advances, so a reply that lands during the advance also counts as
		// newer.
		const FDateTime Antes = Juego->UltimaHora;
		FUIDriver::AdvanceTime(1.0, 0.1f);
		ASSERT_TRUE(EsperaReal([&] { return Juego->UltimaHora > Antes; })) << "no newer reply in second " << Segundo;
	}
	Juego->Actualizar = 0;
	int32 Movidas = 0;
	for (int32 I = 0; I < Lista->Filas.Num(); ++I)
	{
		// One changed time is enough, as a quiet value may not trade within the thirty seconds.
		Movidas += Lista->Filas[I]->Datos.FechaHora != Horas[I] ? 1 : 0;
	}
	EXPECT_GT(Movidas, 0) << "no row traded in thirty seconds";
	// The data checks are already done here, so without a renderer only the picture is dropped.
	if (!FRender3D::Get().GetRenderer())
	{
		GTEST_SKIP() << "no GL here";
	}
	SoloEscena(Lista);
	EXPECT_TRUE(FUIDriver::Screenshot(Captura("madrid-paredes.png")));
}

TEST_F(ParedesTickerEndToEnd, AListRowClickedInTheOfficeFillsTheWorkMonitors)
{
	Entra(TEXT("/Game/Offices/Levels/Room2"), 4);
	AActorTicker* Lista = Pared(TEXT("TickerTexturaLista"));
	AActorTicker* Trabajo = Pared(TEXT("GraficoWorkTicker"));
	ASSERT_TRUE(Lista && Trabajo);
	ASSERT_TRUE(EsperaReal([&] { return Lista->Filas.Num() >= 30 && FHttpModule::Get().GetNumRequestsInFlight() == 0; }));
	if (!FRender3D::Get().GetRenderer())
	{
		GTEST_SKIP() << "no GL here";
	}
	SoloEscena(Lista);
	UMeshCotizacion* Fila = Lista->Filas[2];
	APlayerController* PC = GEngine->GameViewport->GetWorld()->GetFirstPlayerController();
	FVector2D Punto;
	// The projection uses the current view, so the camera must already be in place.
	ASSERT_TRUE(PC->ProjectWorldLocationToScreen(Fila->GetComponentLocation(), Punto));
	FUIDriver::MouseMove(Punto);
	FUIDriver::MouseDown(Punto);
	FUIDriver::MouseUp(Punto);
	FUIDriver::AdvanceTime(2.f / 60.f);
	const FString Valor = Fila->Datos.ISIN;
	ASSERT_TRUE(EsperaReal([&] { return Trabajo->Monitor->Datos.ISIN == Valor && FHttpModule::Get().GetNumRequestsInFlight() == 0; }))
	    << Trabajo->Monitor->Datos.ISIN.ToUtf8();
	int32 Monitores = 0;
	for (TActorIterator<AGraficoStockActor> It(GEngine->GameViewport->GetWorld()); It; ++It)
	{
		// Only the first tag is compared; an untagged actor gives an empty string, which matches
		// none of the names.
		const FString Tag = It->Tags.IsEmpty() ? FString() : It->Tags[0].ToString();
		if (Tag == TEXT("GraficoWork1") || Tag == TEXT("GraficoWorkPrin1") || Tag == TEXT("GraficoWorkPrin2") ||
		    Tag == TEXT("GraficoWorkChat") || Tag == TEXT("GraficoWorkTicker"))
		{
			EXPECT_EQ(It->ISIN, Valor) << Tag.ToUtf8();
			++Monitores;
		}
	}
	// Without this count, a missing chart would pass unnoticed, because the check inside the loop
	// would not run for it.
	EXPECT_EQ(Monitores, 5);
	FUIDriver::AdvanceTime(0.5, 0.1f);
	EXPECT_TRUE(FUIDriver::Screenshot(Captura("oficina-paredes.png")));
}
