// The calendar board of a 3D level against the data server on loopback: after the demo login it
// shows today's calendar, a day button clicked by pointer through the world's picking loads that
// day, and a finger dragged on the board scrolls the list; the box and the bar stand beside it.
#include "TerminalEndToEnd.h"

#include "DataServer/CivilTime.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Engine/Loop/InputInjection.h"
#include "Render3D/Render3D.h"
#include "Scene/ActorAgenda.h"
#include "Scene/Cuadro.h"
#include "Scene/MeshAgenda.h"
#include "Scene/MeshBoton.h"
#include "Scene/Triangulo.h"

using namespace PruebaTerminal;

namespace
{
	class AgendaEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void TearDown() override
		{
			FDateTime::SetNowOverride(nullptr);
			FTerminalEndToEnd::TearDown();
		}

		template <typename T>
		static T* Uno()
		{
			TActorIterator<T> It(GEngine->GameViewport->GetWorld());
			return It ? *It : nullptr;
		}

		// The reference the server gives the first event of a day: the day's number times 100.
		static FString PrimerEvento(int Anio, int Mes, int Dia)
		{
			return FString::Printf(TEXT("%lld"), static_cast<long long>(DataServer::DaysFromCivil(Anio, Mes, Dia) * 100));
		}

		FVector2D EnPantalla(const USceneComponent* C) const
		{
			APlayerController* PC = GEngine->GameViewport->GetWorld()->GetFirstPlayerController();
			FVector2D Punto;
			EXPECT_TRUE(PC->ProjectWorldLocationToScreen(C->GetComponentLocation(), Punto));
			return Punto;
		}
	};
}

TEST_F(AgendaEndToEnd, TodaysCalendarADayClickedByPointerAndADragThatScrolls)
{
	CreaDirectorio("agenda-e2e");
	std::string Error;
	// A Wednesday morning on both clocks: some of the day's figures are out, some to come.
	ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--quiet"}, Error)) << Error;
	FDateTime::SetNowOverride([] { return FDateTime(2026, 12, 16, 11, 0, 0); });
	IniciaTerminal();
	EntraComoDemo();
	ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";

	Juego->AutoLogin = false;
	Juego->Modo = 0;
	FString Fallo;
	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/Agenda3D"), FString(), Fallo)) << Fallo.ToUtf8();
	FUIDriver::AdvanceTime(2.f / 60.f);
	Juego->Actualizar = 0;
	AActorAgenda* A = Uno<AActorAgenda>();
	ASSERT_TRUE(A && Uno<ACuadro>() && Uno<ATriangulo>());
	ASSERT_TRUE(EsperaReal([&] { return !A->Filas.IsEmpty() && FHttpModule::Get().GetNumRequestsInFlight() == 0; }));
	EXPECT_TRUE(A->Botones[2]->Seleccionado);
	EXPECT_EQ(A->Filas[0]->Tipo, 5);
	EXPECT_EQ(A->Filas[1]->Referencia, PrimerEvento(2026, 12, 16));
	bool bDividendos = false;
	for (const TObjectPtr<UMeshAgenda>& F : A->Filas)
	{
		bDividendos |= F->Tipo == 4;
	}
	EXPECT_TRUE(bDividendos) << "a month ahead always holds some ex-date";

	if (!FRender3D::Get().GetRenderer())
	{
		GTEST_SKIP() << "no GL here";
	}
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
	EXPECT_TRUE(FUIDriver::Screenshot(Captura("AgendaHoy.png")));

	// Friday's button, clicked where it shows.
	const FVector2D Viernes = EnPantalla(A->Botones[4].Get());
	FUIDriver::MouseMove(Viernes);
	FUIDriver::MouseDown(Viernes);
	FUIDriver::MouseUp(Viernes);
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_TRUE(A->Botones[4]->Seleccionado);
	EXPECT_FALSE(A->Botones[2]->Seleccionado);
	ASSERT_TRUE(EsperaReal(
	    [&]
	    {
		    return A->Filas.Num() > 1 && A->Filas[1]->Referencia == PrimerEvento(2026, 12, 18) &&
		           FHttpModule::Get().GetNumRequestsInFlight() == 0;
	    }))
	    << (A->Filas.Num() > 1 ? A->Filas[1]->Referencia.ToUtf8() : std::string("no lines"));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_TRUE(FUIDriver::Screenshot(Captura("AgendaViernes.png")));

	// A finger on the list dragged up scrolls it while the list holds more than it shows.
	if (A->FilasVisibles == A->Filas.Num())
	{
		GTEST_SKIP() << "the day's list fits the board";
	}
	const FVector2D Lista = EnPantalla(A->Filas[2].Get());
	FInputInjection::TouchBegin(0, static_cast<float>(Lista.X), static_cast<float>(Lista.Y));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_TRUE(A->ScrollActivo) << "the finger is on the board";
	for (int32 I = 1; I <= 20 && A->PasosScroll == 0.0f; ++I)
	{
		FInputInjection::TouchMove(0, static_cast<float>(Lista.X), static_cast<float>(Lista.Y) - 20.0f * I);
		FUIDriver::AdvanceTime(1.f / 60.f);
	}
	EXPECT_GT(A->PasosScroll, 0.0f);
	EXPECT_LT(A->Filas[0]->PosicionY, -3.0f + 18.0f * A->PasosScroll + 0.01f);
	EXPECT_FALSE(A->Filas[0]->IsVisible()) << "the first line went up off the board";
	FInputInjection::TouchEnd(0, static_cast<float>(Lista.X), static_cast<float>(Lista.Y) - 400.0f);
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_TRUE(FUIDriver::Screenshot(Captura("AgendaDesplazada.png")));
}
