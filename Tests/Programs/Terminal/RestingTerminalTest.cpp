// The terminal's loop on the home screen, in real time against a data server on loopback: it rests
// between events, and the once-a-second price update keeps its second.
#include "Backend/SDLBackend.h"
#include "Core/Logging.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/EngineLoop.h"
#include "Http/HttpModule.h"
#include "Market/UserWidContenido.h"
#include "ServerProcess.h"
#include "Session/ZendavoGameInstanceBP.h"
#include "Shell/HUDZendavo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
	double Median(TArray<double> Values)
	{
		std::sort(Values.begin(), Values.end());
		const int32 N = Values.Num();
		return N == 0 ? 0.0 : (N % 2 ? Values[N / 2] : 0.5 * (Values[N / 2 - 1] + Values[N / 2]));
	}
}

TEST(RestingTerminal, PriceUpdateFiresEverySecondWhileTheLoopRests)
{
	const std::string Password = FServerProcess::MakePassword();
	FServerProcess Server;
	std::string Error;
	ASSERT_TRUE(Server.Start(KALV_DATASERVER_EXE, {"--port", "0", "--memory", "--quiet", "--kdf-iterations", "1000", "--demo-user", "demo"},
	    {{"KALV_DEMO_PASSWORD", Password}}, Error))
	    << Error;
	const std::string Url = "http://127.0.0.1:" + std::to_string(Server.GetPort());
	setenv("KALV_SERVER_URL", Url.c_str(), 1);
	setenv("KALV_WEB_URL", Url.c_str(), 1);

	FEngineLoop& Loop = FEngineLoop::Get();
	FEngineLoopSettings Settings;
	Settings.GameInstanceClass = UZendavoGameInstanceBP::StaticClass();
	Settings.Backend = MakeShared<FInjectedHeadlessBackend>();
	FString LoopError;
	ASSERT_TRUE(Loop.Init(Settings, LoopError)) << LoopError.ToUtf8();
	UZendavoGameInstance* Juego = Cast<UZendavoGameInstance>(Loop.GetGameInstance());
	ASSERT_NE(Juego, nullptr);
	Juego->Personaje.NombreUser = TEXT("demo");
	Juego->Pass = FString(Password.c_str());
	Juego->AutoLogin = true;
	ASSERT_TRUE(Loop.LoadLevel(TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"), FString(), LoopError)) << LoopError.ToUtf8();

	// The moments the price update replies arrive.
	using FClock = std::chrono::steady_clock;
	TArray<FClock::time_point> Replies;
	const int32 Listener = FLogSink::AddListener(
	    [&](const FLogCategory& Category, ELogVerbosity, const FString& Text)
	    {
		    if (Category.GetCategoryName() == FName(TEXT("LogZendavo")) && Text.StartsWith(TEXT("Actualizacion:")))
		    {
			    Replies.Add(FClock::now());
		    }
	    });
	// The HUD's clock posts the update: when it did, in real time and on the loop's clock.
	TArray<FClock::time_point> Fired;
	TArray<double> FiredWorld;
	Juego->OnActualizacionEnviada.AddLambda(
	    [&]
	    {
		    Fired.Add(FClock::now());
		    FiredWorld.Add(Loop.GetWorld()->GetTimeSeconds());
	    });

	// Logged in first, however long the password check takes here; then the loop at rest.
	const FClock::time_point LoginLimit = FClock::now() + std::chrono::seconds(60);
	while (Juego->IkUser.IsEmpty() && FClock::now() < LoginLimit)
	{
		Loop.RunRealTime(0.1);
	}
	ASSERT_FALSE(Juego->IkUser.IsEmpty()) << "not logged in";
	// The login fills the home panel and the walls from their replies: building those rows is a
	// one-off, not the loop at rest. Measured once they are in and nothing but the price update
	// (on a loaded machine, always on its way) is.
	const FClock::time_point SettleLimit = FClock::now() + std::chrono::seconds(60);
	auto Settled = [&]
	{
		const AHUDZendavo* Hud = Juego->HUD.Get();
		return Hud && Hud->Contenido && !Hud->Contenido->Filas.IsEmpty() && FHttpModule::Get().GetNumRequestsInFlight() <= 1;
	};
	while (!Settled() && FClock::now() < SettleLimit)
	{
		Loop.RunRealTime(0.05);
	}
	ASSERT_TRUE(Settled()) << "the home panel's reply never came";
	Replies.Empty();
	Fired.Empty();
	FiredWorld.Empty();
	// What each frame's own work took: a tick falls due during a frame and runs in the next, so
	// a machine slow enough to make frames long moves each update by up to one frame.
	TArray<double> Work;
	FClock::time_point FrameStart;
	const FDelegateHandle PreTick = FEngineLoop::OnPreTick.AddLambda([&] { FrameStart = FClock::now(); });
	const FDelegateHandle EndFrame =
	    FEngineLoop::OnEndFrame.AddLambda([&] { Work.Add(std::chrono::duration<double>(FClock::now() - FrameStart).count()); });
	const FClock::time_point Start = FClock::now();
	const int32 Frames = Loop.RunRealTime(6.0);
	const double Ran = std::chrono::duration<double>(FClock::now() - Start).count();
	FLogSink::RemoveListener(Listener);
	FEngineLoop::OnPreTick.Remove(PreTick);
	FEngineLoop::OnEndFrame.Remove(EndFrame);
	const double FrameWork = Median(Work);

	// One update per second of the run (a stall of the machine may cost one), and each update
	// answered (the last one may still be on its way, the first may have been sent before).
	ASSERT_GE(Fired.Num(), 4);
	EXPECT_LE(Fired.Num(), static_cast<int32>(std::floor(Ran)) + 1);
	EXPECT_GE(Fired.Num(), static_cast<int32>(std::floor(Ran)) - 1) << "in " << Ran << " s";
	EXPECT_GE(Replies.Num(), Fired.Num() - 1);
	EXPECT_LE(Replies.Num(), Fired.Num() + 1);
	// The typical update on time and a second after the one before, sent and answered, within a
	// typical frame: one descheduled frame moves neither, a loop that wakes late, drifts or
	// bunches moves them.
	TArray<double> Sent;
	TArray<double> SentWorld;
	TArray<double> Answered;
	for (int32 I = 1; I < Fired.Num(); ++I)
	{
		Sent.Add(std::chrono::duration<double>(Fired[I] - Fired[I - 1]).count());
		SentWorld.Add(FiredWorld[I] - FiredWorld[I - 1]);
	}
	for (int32 I = 1; I < Replies.Num(); ++I)
	{
		Answered.Add(std::chrono::duration<double>(Replies[I] - Replies[I - 1]).count());
	}
	EXPECT_NEAR(Median(SentWorld), 1.0, 0.05 + FrameWork) << "a frame's work " << FrameWork << " s";
	EXPECT_NEAR(Median(Sent), 1.0, 0.05 + FrameWork) << "a frame's work " << FrameWork << " s";
	EXPECT_NEAR(Median(Answered), 1.0, 0.1 + FrameWork) << "a frame's work " << FrameWork << " s";
	// Six seconds at the frame cap would be 360 frames.
	EXPECT_LT(Frames, 120);
	EXPECT_GT(Loop.GetRestsTaken(), 0);
	Loop.Exit();
	Server.Stop();
}
