#include "EngineTestClasses.h"

#include "Engine/Loop/Engine.h"
#include "Engine/Loop/TimerManager.h"
#include "Engine/Platform/NotificationManager.h"
#include "Http/HttpModule.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

// The loop in real time with nothing that needs every frame: it rests until a timer, a due tick or HTTP
// activity, and timers keep the clock.
namespace
{
	using FClock = std::chrono::steady_clock;

	double Since(FClock::time_point Start) { return std::chrono::duration<double>(FClock::now() - Start).count(); }

	double Median(TArray<double> Values)
	{
		std::sort(Values.begin(), Values.end());
		const int32 N = Values.Num();
		return N == 0 ? 0.0 : (N % 2 ? Values[N / 2] : 0.5 * (Values[N / 2 - 1] + Values[N / 2]));
	}

	class RestingLoopTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FEngineLoopSettings Settings;
			FString Error;
			ASSERT_TRUE(FEngineLoop::Get().Init(Settings, Error)) << Error.ToUtf8();
		}
		void TearDown() override { FEngineLoop::Get().Exit(); }
		FTimerManager& Timers() { return FEngineLoop::Get().GetGameInstance()->GetTimerManager(); }
	};

	// Answers one request on loopback, a while after it arrived; records when the answer went out.
	class FSlowServer
	{
	public:
		explicit FSlowServer(double DelaySeconds)
		{
			Listener = socket(AF_INET, SOCK_STREAM, 0);
			sockaddr_in Address{};
			Address.sin_family = AF_INET;
			Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			socklen_t Len = sizeof(Address);
			bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
			listen(Listener, 1);
			getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Len);
			Port = ntohs(Address.sin_port);
			Thread = std::thread(
			    [this, DelaySeconds]
			    {
				    const int Client = accept(Listener, nullptr, nullptr);
				    if (Client < 0)
				    {
					    return;
				    }
				    char Buffer[4096];
				    (void)read(Client, Buffer, sizeof(Buffer));
				    std::this_thread::sleep_for(std::chrono::duration<double>(DelaySeconds));
				    const char Reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
				    Answered = FClock::now();
				    bAnswered = true;
				    (void)write(Client, Reply, sizeof(Reply) - 1);
				    close(Client);
			    });
		}
		~FSlowServer()
		{
			shutdown(Listener, SHUT_RDWR);
			Thread.join();
			close(Listener);
		}
		int Port = 0;
		std::atomic<bool> bAnswered{false};
		FClock::time_point Answered;

	private:
		int Listener = -1;
		std::thread Thread;
	};
}

TEST_F(RestingLoopTest, RestsBetweenTimersThatKeepTheirRealTime)
{
	// Each firing: when it ran, how far past its due time on the loop's own clock, and in which frame.
	struct FFiring
	{
		double Real = 0.0;
		double Late = 0.0;
		double Due = 0.0;
		uint64 Frame = 0;
	};
	TArray<FFiring> Fired;
	FTimerHandle Handle;
	const FClock::time_point Start = FClock::now();
	Timers().SetTimer(
	    Handle,
	    [&]
	    {
		    const double Late = Timers().GetTimerElapsed(Handle);
		    Fired.Add({Since(Start), Late, FEngineLoop::Get().GetWorld()->GetTimeSeconds() - Late, FEngineLoop::Get().GetFrameCounter()});
	    },
	    0.5f, true);
	const int32 Frames = FEngineLoop::Get().RunRealTime(4.25);
	const double Ran = Since(Start);
	ASSERT_GE(Fired.Num(), 4);

	// Due times exactly a period apart: lateness never carries over into the next firing.
	for (int32 I = 0; I < Fired.Num(); ++I)
	{
		EXPECT_NEAR(Fired[I].Due - Fired[0].Due, 0.5 * I, 1e-3) << "firing " << I;
		// Never early, however loaded the machine.
		EXPECT_GE(Fired[I].Real, 0.5 * (I + 1) - 1e-3) << "firing " << I;
	}
	// One firing per due time in the run, each in a frame of its own. A machine that stalls the
	// process may cost the last one or bunch one pair; a loop that oversleeps costs more.
	const int32 Expected = static_cast<int32>(std::floor(Ran / 0.5));
	EXPECT_LE(Fired.Num(), Expected);
	EXPECT_GE(Fired.Num(), Expected - 1) << "in " << Ran << " s";
	int32 OwnFrames = 1;
	for (int32 I = 1; I < Fired.Num(); ++I)
	{
		OwnFrames += Fired[I].Frame != Fired[I - 1].Frame ? 1 : 0;
	}
	EXPECT_GE(OwnFrames, Fired.Num() - 1);
	// The typical firing is on time and the typical interval a period: a single descheduled frame
	// moves neither, a loop that wakes late or drifts moves both.
	TArray<double> Late;
	TArray<double> Intervals;
	for (int32 I = 0; I < Fired.Num(); ++I)
	{
		Late.Add(Fired[I].Late);
		if (I > 0)
		{
			Intervals.Add(Fired[I].Real - Fired[I - 1].Real);
		}
	}
	EXPECT_LT(Median(Late), 0.05);
	EXPECT_NEAR(Median(Intervals), 0.5, 0.03);
	// At the frame cap that would be over 250 frames; resting, one or two per timer, and a rest
	// before every firing.
	EXPECT_LT(Frames, 60);
	EXPECT_GE(FEngineLoop::Get().GetRestsTaken(), Fired.Num());
}

TEST_F(RestingLoopTest, KeepsItsCadenceWhileSomethingTicksEveryFrameAndRestsOnceItStops)
{
	AKalvTestTicker* Ticker = FEngineLoop::Get().GetWorld()->SpawnActor<AKalvTestTicker>();
	ASSERT_NE(Ticker, nullptr);
	FEngineLoop::Get().RunRealTime(0.5);
	EXPECT_EQ(FEngineLoop::Get().GetRestsTaken(), 0);
	EXPECT_EQ(FEngineLoop::Get().GetSecondsUntilFrameNeeded(), 0.0);
	Ticker->SetActorTickEnabled(false);
	Ticker->Counter->SetComponentTickEnabled(false);
	EXPECT_GT(FEngineLoop::Get().GetSecondsUntilFrameNeeded(), 0.5);
	const int32 Frames = FEngineLoop::Get().RunRealTime(1.0);
	EXPECT_GT(FEngineLoop::Get().GetRestsTaken(), 0);
	EXPECT_LT(Frames, 10);
}

TEST_F(RestingLoopTest, AToastNeedsFramesOnlyWhileItFadesAndWakesTheLoopForItsExpiry)
{
	FSlateNotificationManager& Toasts = FSlateNotificationManager::Get();
	Toasts.Reset();
	// One that waits for the user: frames while it fades in, then rest.
	FNotificationInfo Espera(FText::FromString(TEXT("waits")));
	Espera.bFireAndForget = false;
	Espera.ExpireDuration = 0.f;
	Espera.FadeInDuration = 0.2f;
	const TSharedPtr<SNotificationItem> Toast = Toasts.AddNotification(Espera);
	ASSERT_TRUE(Toast.IsValid());
	EXPECT_EQ(FEngineLoop::Get().GetSecondsUntilFrameNeeded(), 0.0) << "fading in";
	FEngineLoop::Get().AdvanceSeconds(0.3, 0.05f);
	ASSERT_EQ(Toast->GetPhase(), SNotificationItem::EPhase::Visible);
	EXPECT_GT(FEngineLoop::Get().GetSecondsUntilFrameNeeded(), 0.5) << "up and waiting";
	const int32 Frames = FEngineLoop::Get().RunRealTime(1.0);
	EXPECT_LT(Frames, 10);
	EXPECT_GT(FEngineLoop::Get().GetRestsTaken(), 0);
	// One that expires: the loop comes back for its fade-out.
	Toast->SetExpireDuration(0.4f);
	Toast->ExpireAndFadeout();
	const double Hasta = FEngineLoop::Get().GetSecondsUntilFrameNeeded();
	EXPECT_GT(Hasta, 0.3);
	EXPECT_LE(Hasta, 0.4 + 1e-6);
	FEngineLoop::Get().RunRealTime(0.6);
	EXPECT_NE(Toast->GetPhase(), SNotificationItem::EPhase::Visible) << "its expiry came while the loop rested";
	Toasts.Reset();
}

TEST_F(RestingLoopTest, AFrameThatOverranItsCadenceIsNoRest)
{
	// Uncapped, every frame ends past its cadence; with something ticking every frame none of them
	// waits, and none may count as a rest.
	FEngineLoop::Get().GetEngine()->SetMaxFPS(0.f);
	ASSERT_NE(FEngineLoop::Get().GetWorld()->SpawnActor<AKalvTestTicker>(), nullptr);
	const int32 Frames = FEngineLoop::Get().RunRealTime(0.2);
	EXPECT_GT(Frames, 1);
	EXPECT_EQ(FEngineLoop::Get().GetRestsTaken(), 0);
}

TEST_F(RestingLoopTest, HttpReplyWakesTheRestingLoop)
{
	FSlowServer Server(0.3);
	FClock::time_point Completed;
	bool bCompleted = false;
	TSharedRef<IHttpRequest> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("GET"));
	Request->SetURL(FString::Printf(TEXT("http://127.0.0.1:%d/despacio"), Server.Port));
	Request->OnProcessRequestComplete().BindLambda(
	    [&](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
	    {
		    bCompleted = bConnected && Response && Response->GetResponseCode() == 200;
		    Completed = FClock::now();
	    });
	ASSERT_TRUE(Request->ProcessRequest());
	// With no timer and no tick the loop would rest a whole second; the reply must not wait for that.
	FEngineLoop::Get().RunRealTime(1.5);
	ASSERT_TRUE(Server.bAnswered);
	ASSERT_TRUE(bCompleted);
	// Unwoken, it would wait until the rest's end, 0.7 s after the answer; half that leaves room for a
	// loaded machine.
	EXPECT_LT(std::chrono::duration<double>(Completed - Server.Answered).count(), 0.35);
	EXPECT_GT(FEngineLoop::Get().GetRestsTaken(), 0);
}

TEST_F(RestingLoopTest, AnInterruptFromAnotherThreadEndsTheRestingRunAtOnce)
{
	// Resting with nothing due, as a desktop waits for the user; a signal on another thread must
	// still wake it and end the run, not the rest's or the run's end.
	std::atomic<bool> bSent{false};
	FClock::time_point Sent;
	std::thread Signaller(
	    [&]
	    {
		    std::this_thread::sleep_for(std::chrono::milliseconds(300));
		    Sent = FClock::now();
		    bSent = true;
		    FEngineLoop::Interrupt();
	    });
	const FClock::time_point Start = FClock::now();
	FEngineLoop::Get().RunRealTime(10.0);
	const FClock::time_point Ended = FClock::now();
	Signaller.join();
	ASSERT_TRUE(bSent);
	EXPECT_TRUE(FEngineLoop::IsInterrupted());
	EXPECT_LT(std::chrono::duration<double>(Ended - Sent).count(), 0.2);
	EXPECT_LT(std::chrono::duration<double>(Ended - Start).count(), 5.0);

	// A new start forgets it: the next run rests its time out.
	FEngineLoop::Get().Exit();
	FEngineLoopSettings Settings;
	FString Error;
	ASSERT_TRUE(FEngineLoop::Get().Init(Settings, Error)) << Error.ToUtf8();
	EXPECT_FALSE(FEngineLoop::IsInterrupted());
	const FClock::time_point Again = FClock::now();
	FEngineLoop::Get().RunRealTime(0.3);
	EXPECT_GE(Since(Again), 0.29);
}
