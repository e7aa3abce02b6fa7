// Single-value monitors of a 3D level against the data server on loopback: after the demo login
// the world set-up fills three monitors of the three layouts, they follow thirty seconds of the
// price update, and one clicked by pointer opens its value.
#include "TerminalEndToEnd.h"

#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Render3D/Render3D.h"
#include "Scene/ActorTicker3D.h"

using namespace PruebaTerminal;

namespace
{
	class MonitoresEndToEnd : public FTerminalEndToEnd
	{
	protected:
		AActorTicker3D* Monitor(const TCHAR* Nombre) const
		{
			for (TActorIterator<AActorTicker3D> It(GEngine->GameViewport->GetWorld()); It; ++It)
			{
				if (It->GetName() == Nombre)
				{
					return *It;
				}
			}
			ADD_FAILURE() << "no monitor " << FString(Nombre).ToUtf8();
			return nullptr;
		}

		// The scene alone, from the level's camera, the widget layer out of the way.
		void SoloEscena()
		{
			UWorld* Mundo = GEngine->GameViewport->GetWorld();
			TArray<AActor*> Camaras;
			UGameplayStatics::GetAllActorsOfClass(Mundo, ACameraActor::StaticClass(), Camaras);
			ASSERT_EQ(Camaras.Num(), 1);
			Mundo->GetFirstPlayerController()->SetViewTarget(Camaras[0]);
			UGameplayStatics::SetEnableWorldRendering(Juego, true);
			for (UUserWidget* Capa : FSlateApplication::Get().GetViewportWidgets())
			{
				Capa->SetVisibility(ESlateVisibility::Collapsed);
			}
			FUIDriver::AdvanceTime(2.f / 60.f);
		}
	};
}

TEST_F(MonitoresEndToEnd, ThreeMonitorsFillFollowTheQuotesAndOpenTheirValueOnAClick)
{
	CreaDirectorio("monitores-e2e");
	std::string Error;
	// A Wednesday morning, the Madrid session open; the server's clock runs from there.
	ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--quiet"}, Error)) << Error;
	IniciaTerminal();
	EntraComoDemo();
	ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";

	Juego->AutoLogin = false;
	Juego->Modo = 0;
	FString Fallo;
	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/Monitores3D"), FString(), Fallo)) << Fallo.ToUtf8();
	FUIDriver::AdvanceTime(2.f / 60.f);
	Juego->Actualizar = 0;
	AActorTicker3D* Cero = Monitor(TEXT("MonitorCero"));
	AActorTicker3D* Uno = Monitor(TEXT("MonitorUno"));
	AActorTicker3D* Dos = Monitor(TEXT("MonitorDos"));
	ASSERT_TRUE(Cero && Uno && Dos);
	EXPECT_EQ(Juego->MonitoresMundo.Num(), 3);
	ASSERT_TRUE(EsperaReal(
	    [&]
	    {
		    return Cero->ValorRecibido == 1 && Uno->ValorRecibido == 1 && Dos->ValorRecibido == 1 &&
		           FHttpModule::Get().GetNumRequestsInFlight() == 0;
	    }))
	    << Cero->ValorRecibido << Uno->ValorRecibido << Dos->ValorRecibido;
	for (AActorTicker3D* M : {Cero, Uno, Dos})
	{
		EXPECT_FALSE(M->DatosValor.ISIN.IsEmpty());
		EXPECT_EQ(M->ISIN, M->DatosValor.ISIN);
		EXPECT_FALSE(M->TextUltimo->Text.ToString().IsEmpty());
	}
	const FString HoraAntes = Uno->TextHora->Text.ToString();

	// Thirty seconds of the price update, each waiting for a reply of a later server time.
	Juego->Actualizar = 1;
	ASSERT_TRUE(EsperaReal([this] { return Juego->HoraServidorLeida; })) << "no reply at all";
	for (int32 Segundo = 0; Segundo < 30; ++Segundo)
	{
		const FDateTime Antes = Juego->UltimaHora;
		FUIDriver::AdvanceTime(1.0, 0.1f);
		ASSERT_TRUE(EsperaReal([&] { return Juego->UltimaHora > Antes; })) << "no newer reply in second " << Segundo;
	}
	Juego->Actualizar = 0;
	const bool bMovio = Cero->TextHora->Text.ToString() != HoraAntes || Uno->TextHora->Text.ToString() != HoraAntes ||
	                    Dos->TextHora->Text.ToString() != HoraAntes;
	EXPECT_TRUE(bMovio) << "no monitor's time moved in thirty seconds";

	// A click on the middle monitor, picked through the world renderer, opens its value.
	if (!FRender3D::Get().GetRenderer())
	{
		GTEST_SKIP() << "no GL here";
	}
	SoloEscena();
	EXPECT_TRUE(FUIDriver::Screenshot(Captura("Monitores.png")));
	APlayerController* PC = GEngine->GameViewport->GetWorld()->GetFirstPlayerController();
	FVector2D Punto;
	ASSERT_TRUE(PC->ProjectWorldLocationToScreen(Uno->GetActorLocation(), Punto));
	const int32 Antes = Juego->HUD->VentanasAbiertas.Num();
	FUIDriver::MouseMove(Punto);
	FUIDriver::MouseDown(Punto);
	FUIDriver::MouseUp(Punto);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_EQ(Juego->HUD->VentanasAbiertas.Num(), Antes + 1);
	EXPECT_EQ(Juego->HUD->VentanasAbiertas.Last()->Valor.ISIN, Uno->DatosValor.ISIN);
}
