#include "EngineTestClasses.h"

#include "Engine/TimerManager.h"
#include "Http/HttpModule.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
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
	const FClock::time_point Start = FClock::now();
	TArray<double> Fired;
	FTimerHandle Handle;
	Timers().SetTimer(
	    Handle, [&] { Fired.Add(Since(Start)); }, 0.5f, true);
	const int32 Frames = FEngineLoop::Get().RunRealTime(2.75);
	ASSERT_EQ(Fired.Num(), 5);
	for (int32 I = 0; I < Fired.Num(); ++I)
	{
		EXPECT_NEAR(Fired[I], 0.5 * (I + 1), 0.1) << "firing " << I;
	}
	// At the frame cap that would be over 160 frames; resting, a few per timer.
	EXPECT_LT(Frames, 40);
	EXPECT_GT(FEngineLoop::Get().GetRestsTaken(), 0);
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
	EXPECT_LT(std::chrono::duration<double>(Completed - Server.Answered).count(), 0.1);
	EXPECT_GT(FEngineLoop::Get().GetRestsTaken(), 0);
}
