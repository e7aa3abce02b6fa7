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

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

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

	// The HUD's clock posts the update; the moments its replies arrive.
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

	// Logged in and settled first; then five seconds at rest.
	Loop.RunRealTime(2.0);
	EXPECT_FALSE(Juego->IkUser.IsEmpty()) << "not logged in";
	Replies.Empty();
	const int32 Frames = Loop.RunRealTime(5.0);
	FLogSink::RemoveListener(Listener);

	ASSERT_GE(Replies.Num(), 4);
	for (int32 I = 1; I < Replies.Num(); ++I)
	{
		EXPECT_NEAR(std::chrono::duration<double>(Replies[I] - Replies[I - 1]).count(), 1.0, 0.1)
		    << "between replies " << I - 1 << " and " << I;
	}
	// Five seconds at the frame cap would be 300 frames.
	EXPECT_LT(Frames, 100);
	EXPECT_GT(Loop.GetRestsTaken(), 0);
	Loop.Exit();
	Server.Stop();
}
