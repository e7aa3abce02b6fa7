// The terminal's loop on the home screen, in real time against a data server on loopback: it rests
// between events, and the once-a-second price update keeps its second.
#include "Backend/SDLBackend.h"
#include "Core/Logging.h"
#include "Engine/EngineLoop.h"
#include "Engine/TimerManager.h"
#include "Engine/World.h"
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

	// The terminal's clock, and the moments the price update replies arrive.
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
	// The HUD's clock, and when it fired: real time, and how far past its due time on the loop's clock.
	TArray<FClock::time_point> Fired;
	TArray<double> FiredDue;
	TArray<double> FiredLate;
	FTimerHandle Reloj;
	FTimerManager& Timers = Loop.GetWorld()->GetTimerManager();
	Timers.SetTimer(Reloj,
	    FTimerDelegate::CreateLambda(
	        [&]
	        {
		        const double Late = Timers.GetTimerElapsed(Reloj);
		        Fired.Add(FClock::now());
		        FiredLate.Add(Late);
		        FiredDue.Add(Loop.GetWorld()->GetTimeSeconds() - Late);
		        Juego->PideActualizacion(1.0f);
	        }),
	    1.0f, true);

	// Logged in first, however long the password check takes here; then the loop at rest.
	const FClock::time_point LoginLimit = FClock::now() + std::chrono::seconds(60);
	while (Juego->IkUser.IsEmpty() && FClock::now() < LoginLimit)
	{
		Loop.RunRealTime(0.1);
	}
	ASSERT_FALSE(Juego->IkUser.IsEmpty()) << "not logged in";
	Replies.Empty();
	Fired.Empty();
	FiredDue.Empty();
	FiredLate.Empty();
	const FClock::time_point Start = FClock::now();
	const int32 Frames = Loop.RunRealTime(6.0);
	const double Ran = std::chrono::duration<double>(FClock::now() - Start).count();
	FLogSink::RemoveListener(Listener);

	// A second of the loop's clock between due times, one update per second of the run (a stall of
	// the machine may cost one), and each update answered (the last one may still be on its way, the first may have been sent before).
	ASSERT_GE(Fired.Num(), 4);
	for (int32 I = 1; I < FiredDue.Num(); ++I)
	{
		EXPECT_NEAR(FiredDue[I] - FiredDue[0], 1.0 * I, 1e-3) << "update " << I;
	}
	EXPECT_LE(Fired.Num(), static_cast<int32>(std::floor(Ran)) + 1);
	EXPECT_GE(Fired.Num(), static_cast<int32>(std::floor(Ran)) - 1) << "in " << Ran << " s";
	EXPECT_GE(Replies.Num(), Fired.Num() - 1);
	EXPECT_LE(Replies.Num(), Fired.Num() + 1);
	// The typical update on time and a second after the one before, sent and answered: one
	// descheduled frame moves neither, a loop that wakes late, drifts or bunches moves them.
	TArray<double> Sent;
	TArray<double> Answered;
	for (int32 I = 1; I < Fired.Num(); ++I)
	{
		Sent.Add(std::chrono::duration<double>(Fired[I] - Fired[I - 1]).count());
	}
	for (int32 I = 1; I < Replies.Num(); ++I)
	{
		Answered.Add(std::chrono::duration<double>(Replies[I] - Replies[I - 1]).count());
	}
	EXPECT_LT(Median(FiredLate), 0.05);
	EXPECT_NEAR(Median(Sent), 1.0, 0.05);
	EXPECT_NEAR(Median(Answered), 1.0, 0.1);
	// Six seconds at the frame cap would be 360 frames.
	EXPECT_LT(Frames, 120);
	EXPECT_GT(Loop.GetRestsTaken(), 0);
	Loop.Exit();
	Server.Stop();
}
