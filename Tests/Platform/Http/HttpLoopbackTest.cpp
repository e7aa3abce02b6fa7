/*
 * Sends real requests through the HTTP module to a server on the loopback address and compares
 * what both ends saw. The fixture registers its routes and starts the server before a test, and
 * afterwards shuts the module down before the server. A test builds a request, has its completions
 * recorded in a list, and then pumps the module, which is when callbacks run on the test's own
 * thread. Handlers run on the server's threads, so what they remember passes through a mutex. The
 * last test checks what happens when the object a completion is bound to has gone.
 */
#include "HttpTestSupport.h"

#include "CoreUObject/CoreUObject.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
	// What the server saw of one request.
	struct FServerSaw
	{
		std::string Method;
		std::string Path;
		std::string Query;
		std::string Body;
		std::string ContentType;
		std::string UserAgent;
	};

	class HttpLoopbackTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Routes are registered before Start, because serving begins there on another thread.
			Server->Get("/hello",
			    [this](const httplib::Request& Req, httplib::Response& Res)
			    {
				    Remember(Req);
				    Res.set_header("X-Reply", "yes");
				    // Eight bytes in UTF-8 for five characters: the accented letter takes two and
				    // the euro sign three. The GET test relies on that count.
				    Res.set_content("Ol\xC3\xA1 \xE2\x82\xAC", "text/plain; charset=utf-8");
			    });
			Server->Post("/echo",
			    [this](const httplib::Request& Req, httplib::Response& Res)
			    {
				    Remember(Req);
				    // Sent back as plain binary, so a test can compare the body byte for byte.
				    Res.set_content(Req.body, "application/octet-stream");
			    });
			Server->Get(R"(/status/(\d+))",
			    [](const httplib::Request& Req, httplib::Response& Res)
			    {
				    Res.status = std::stoi(Req.matches[1]);
				    // A 204 reply carries no body by definition. Other codes name themselves, so
				    // /status/404 answers "status 404".
				    if (Res.status != 204)
				    {
					    Res.set_content("status " + std::string(Req.matches[1]), "text/plain");
				    }
			    });
			Server->Get("/redirect",
			    [](const httplib::Request&, httplib::Response& Res)
			    {
				    // Marks the intermediate reply, so a test can tell whether its headers leak
				    // into the final one.
				    Res.set_header("X-Hop", "1");
				    Res.set_redirect("/hello");
			    });
			Server->Get("/slow",
			    [this](const httplib::Request& Req, httplib::Response& Res)
			    {
				    // Waits in Hold instead of sleeping, so stopping the server can cut the delay
				    // short. Without an ms parameter it is 300.
				    Server.Hold(Req.has_param("ms") ? std::stoi(Req.get_param_value("ms")) : 300);
				    Res.set_content("slow", "text/plain");
			    });
			Server->Get("/fast", [](const httplib::Request&, httplib::Response& Res) { Res.set_content("fast", "text/plain"); });
			ASSERT_TRUE(Server.Start());
		}

		void TearDown() override
		{
			// Closes libcurl's connections first so the server's workers end at once.
			FHttpModule::Get().Shutdown();
			// The module is shared by all tests, and the time-out test lowers this value to 0.2,
			// so it is put back here.
			FHttpModule::Get().SetHttpTimeout(30.f);
			Server.Stop();
		}

		void Remember(const httplib::Request& Req)
		{
			// Runs on a server thread while the test's thread may be reading through LastSaw.
			std::lock_guard<std::mutex> Lock(SawMutex);
			// The raw query of the request line; the server's parameter list mixes in form fields.
			const size_t Mark = Req.target.find('?');
			// "/echo?Estado=Guarda&ik=7" gives "Estado=Guarda&ik=7"; a target without a question
			// mark gives an empty string.
			const std::string Query = Mark == std::string::npos ? std::string() : Req.target.substr(Mark + 1);
			Saw.push_back(
			    {Req.method, Req.path, Query, Req.body, Req.get_header_value("Content-Type"), Req.get_header_value("User-Agent")});
		}

		FServerSaw LastSaw()
		{
			std::lock_guard<std::mutex> Lock(SawMutex);
			// Returns a copy made under the lock, so the caller can read it freely. It is blank
			// when no request has been remembered.
			return Saw.empty() ? FServerSaw{} : Saw.back();
		}

		// Out is captured by reference in the callback, so it must outlive the request's
		// completion.
		FHttpRequestRef Send(const FString& Url, TArray<FSeenCompletion>& Out)
		{
			FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(Url);
			RecordCompletions(Request, Out);
			// EXPECT rather than ASSERT, because gtest's ASSERT can only be used in functions that
			// return void.
			EXPECT_TRUE(Request->ProcessRequest());
			return Request;
		}

		// Declared first and so destroyed last, after the mutex and list its handlers use.
		// TearDown therefore has to stop it before the members go.
		FLoopbackServer Server;
		// Guards Saw, which handlers append to and tests read.
		std::mutex SawMutex;
		std::vector<FServerSaw> Saw;
	};

	TEST_F(HttpLoopbackTest, GetDeliversTheReplyOnTheGameThreadFromThePump)
	{
		TArray<FSeenCompletion> Done;
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Server.Url("/hello?Estado=PidoVersion"));
		Request->SetHeader(TEXT("User-Agent"), TEXT("first"));
		// Header names ignore case, so this replaces the value set above instead of adding a
		// second header.
		Request->SetHeader(TEXT("user-agent"), TEXT("Terminal-Agent"));
		RecordCompletions(Request, Done);
		EXPECT_EQ(Request->GetVerb(), TEXT("GET"));
		ASSERT_TRUE(Request->ProcessRequest());
		// ProcessRequest only starts the transfer. The callback has to wait for the pump, even if
		// the reply comes in sooner.
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Processing);
		EXPECT_TRUE(Done.IsEmpty());

		ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));
		ASSERT_EQ(Done.Num(), 1);
		const FSeenCompletion& C = Done[0];
		// The callback ran on the thread that called WaitForAll, not on a worker.
		EXPECT_EQ(C.Thread, std::this_thread::get_id());
		ASSERT_TRUE(C.bConnected);
		ASSERT_TRUE(C.Response.IsValid());
		EXPECT_EQ(C.Request.Get(), &Request.Get());
		EXPECT_EQ(C.Response->GetResponseCode(), 200);
		EXPECT_TRUE(C.Response->GetContentAsString().Equals(FString(u"Ol\u00e1 \u20ac")));
		EXPECT_EQ(C.Response->GetContent().Num(), 8);
		EXPECT_EQ(C.Response->GetHeader(TEXT("x-reply")), TEXT("yes"));
		EXPECT_TRUE(C.Response->GetURL().Equals(Server.Url("/hello?Estado=PidoVersion")));
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);

		const FServerSaw S = LastSaw();
		EXPECT_EQ(S.Method, "GET");
		EXPECT_EQ(S.Query, "Estado=PidoVersion");
		EXPECT_EQ(S.UserAgent, "Terminal-Agent");
	}

	TEST_F(HttpLoopbackTest, PostSendsAFormBodyAndKeepsTheQuery)
	{
		TArray<FSeenCompletion> Done;
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Server.Url("/echo?Estado=Guarda&ik=7"));
		Request->SetVerb(TEXT("POST"));
		Request->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
		// The accented letter must leave as the UTF-8 bytes C3 BA, while the %20 already in the
		// text must be neither decoded nor escaped again.
		Request->SetContentAsString(FString(u"nombre=J\u00falia&nota=a%20b"));
		RecordCompletions(Request, Done);
		ASSERT_TRUE(Request->ProcessRequest());
		ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));

		ASSERT_EQ(Done.Num(), 1);
		ASSERT_TRUE(Done[0].bConnected);
		const FServerSaw S = LastSaw();
		EXPECT_EQ(S.Method, "POST");
		EXPECT_EQ(S.Query, "Estado=Guarda&ik=7");
		EXPECT_EQ(S.ContentType, "application/x-www-form-urlencoded");
		EXPECT_EQ(S.Body, "nombre=J\xC3\xBAlia&nota=a%20b");
	}

	TEST_F(HttpLoopbackTest, PostSendsRawBytesExactly)
	{
		// A PNG signature and the bytes text handling tends to break: NUL, CR LF, 0xFF.
		const TArray<uint8> Bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0x00, 0xFF, 0x00, 0x7F, '\r'};
		TArray<FSeenCompletion> Done;
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(Server.Url("/echo"));
		// Given in lower case; the server must still see POST.
		Request->SetVerb(TEXT("post"));
		Request->SetHeader(TEXT("Content-Type"), TEXT("image/png"));
		Request->SetContent(Bytes);
		RecordCompletions(Request, Done);
		ASSERT_TRUE(Request->ProcessRequest());
		ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));

		ASSERT_EQ(Done.Num(), 1);
		ASSERT_TRUE(Done[0].Response.IsValid());
		const FServerSaw S = LastSaw();
		EXPECT_EQ(S.Method, "POST");
		EXPECT_EQ(S.ContentType, "image/png");
		// Built with an explicit length, since the bytes contain NULs that would end a C string
		// early.
		EXPECT_EQ(S.Body, std::string(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num()));
		EXPECT_EQ(Done[0].Response->GetContent(), Bytes);
	}

	TEST_F(HttpLoopbackTest, AnyStatusIsAResponse)
	{
		// An error code is still an answer from the server. Only a failed transfer counts as no
		// response, so even 500 ends as Succeeded.
		for (const int32 Code : {201, 204, 404, 500, 503})
		{
			SCOPED_TRACE(Code);
			TArray<FSeenCompletion> Done;
			Send(Server.Url(("/status/" + std::to_string(Code)).c_str()), Done);
			ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));
			ASSERT_EQ(Done.Num(), 1);
			EXPECT_TRUE(Done[0].bConnected);
			ASSERT_TRUE(Done[0].Response.IsValid());
			EXPECT_EQ(Done[0].Response->GetResponseCode(), Code);
			EXPECT_EQ(Done[0].Request->GetStatus(), EHttpRequestStatus::Succeeded);
			if (Code != 204)
			{
				EXPECT_EQ(Done[0].Response->GetContentAsString(), FString::Printf(TEXT("status %d"), Code));
			}
		}
	}

	TEST_F(HttpLoopbackTest, RedirectIsFollowedAndOnlyTheFinalHeadersAreKept)
	{
		TArray<FSeenCompletion> Done;
		Send(Server.Url("/redirect"), Done);
		ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));
		ASSERT_EQ(Done.Num(), 1);
		ASSERT_TRUE(Done[0].Response.IsValid());
		EXPECT_EQ(Done[0].Response->GetResponseCode(), 200);
		// Set by /hello, so this reply comes from the end of the redirect. X-Hop and Location
		// belonged to the first reply and must be gone.
		EXPECT_EQ(Done[0].Response->GetHeader(TEXT("X-Reply")), TEXT("yes"));
		EXPECT_TRUE(Done[0].Response->GetHeader(TEXT("X-Hop")).IsEmpty());
		EXPECT_TRUE(Done[0].Response->GetHeader(TEXT("Location")).IsEmpty());
	}

	TEST_F(HttpLoopbackTest, RefusedConnectionIsNoResponse)
	{
		// Keeps the port bound for the whole test, so nothing else can start listening on it and
		// answer.
		FRefusingPort Refusing;
		ASSERT_GT(Refusing.Port, 0);
		TArray<FSeenCompletion> Done;
		FHttpRequestRef Request = Send(Refusing.Url("/Login?Estado=PidoVersion"), Done);
		ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));
		// A refused connection still completes, exactly once, so callers need not watch for
		// silence.
		ASSERT_EQ(Done.Num(), 1);
		EXPECT_FALSE(Done[0].bConnected);
		EXPECT_FALSE(Done[0].Response.IsValid());
		EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Failed);
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::ConnectionError);
	}

	TEST_F(HttpLoopbackTest, TimeOutIsNoResponse)
	{
		struct FCase
		{
			const char* Name;
			float ModuleTimeout;
			TOptional<float> RequestTimeout;
		};
		// Both cases come down to 0.2 seconds: a request's own value wins over the module's 30,
		// and a request without one takes the module's.
		const FCase Cases[] = {{"request's own", 30.f, 0.2f}, {"module default", 0.2f, {}}};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			FHttpModule::Get().SetHttpTimeout(Case.ModuleTimeout);
			TArray<FSeenCompletion> Done;
			FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(Server.Url("/slow?ms=3000"));
			if (Case.RequestTimeout.IsSet())
			{
				Request->SetTimeout(Case.RequestTimeout.GetValue());
			}
			RecordCompletions(Request, Done);
			ASSERT_TRUE(Request->ProcessRequest());
			ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));
			ASSERT_EQ(Done.Num(), 1);
			EXPECT_FALSE(Done[0].bConnected);
			EXPECT_FALSE(Done[0].Response.IsValid());
			EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::TimedOut);
			// Far below the 3 seconds the server would take, with slack over 0.2 for a busy
			// machine.
			EXPECT_LT(Request->GetElapsedTime(), 1.5f);
		}
	}

	TEST_F(HttpLoopbackTest, RepliesCompleteInTheOrderTheyArrive)
	{
		TArray<FSeenCompletion> Done;
		Send(Server.Url("/slow?ms=300"), Done);
		Send(Server.Url("/fast"), Done);
		// Nothing has been pumped since the two sends, so both still count as in flight.
		EXPECT_EQ(FHttpModule::Get().GetNumRequestsInFlight(), 2);
		ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));
		ASSERT_EQ(Done.Num(), 2);
		// The request sent second finishes first: completions follow the replies, not the order of
		// sending.
		EXPECT_EQ(Done[0].Response->GetContentAsString(), TEXT("fast"));
		EXPECT_EQ(Done[1].Response->GetContentAsString(), TEXT("slow"));
		EXPECT_TRUE(Done[1].Request->GetURL().Contains(TEXT("/slow")));
	}

	TEST_F(HttpLoopbackTest, ShutdownDropsRequestsInFlightWithoutCallbacks)
	{
		TArray<FSeenCompletion> Done;
		FHttpRequestRef Slow = Send(Server.Url("/slow?ms=3000"), Done);
		// The condition is never true, so this pumps for the full 0.05 seconds and gets the
		// request under way before the shutdown.
		FHttpModule::Get().PumpUntil([] { return false; }, 0.05);
		FHttpModule::Get().Shutdown();
		EXPECT_EQ(FHttpModule::Get().GetNumRequestsInFlight(), 0);
		// Pumping again would bring out any callback left in a queue.
		FHttpModule::Get().PumpUntil([] { return false; }, 0.1);
		EXPECT_TRUE(Done.IsEmpty());
		EXPECT_EQ(Slow->GetStatus(), EHttpRequestStatus::Failed);

		// The module serves again afterwards.
		Send(Server.Url("/fast"), Done);
		ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));
		// The dropped request added nothing, so the single entry belongs to the new one.
		ASSERT_EQ(Done.Num(), 1);
		EXPECT_TRUE(Done[0].bConnected);
	}

	TEST_F(HttpLoopbackTest, CancelInFlightCompletesOnceWithoutResponse)
	{
		TArray<FSeenCompletion> Done;
		FHttpRequestRef Slow = Send(Server.Url("/slow?ms=3000"), Done);
		FHttpModule::Get().PumpUntil([] { return false; }, 0.05);
		Slow->CancelRequest();
		// Cancelling does not call back from inside CancelRequest; the completion comes with the
		// next pump.
		EXPECT_TRUE(Done.IsEmpty());
		ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));
		ASSERT_EQ(Done.Num(), 1);
		EXPECT_FALSE(Done[0].bConnected);
		EXPECT_EQ(Slow->GetFailureReason(), EHttpFailureReason::Cancelled);
		// A further pump shows that the cancelled transfer does not complete a second time.
		FHttpModule::Get().PumpUntil([] { return false; }, 0.05);
		EXPECT_EQ(Done.Num(), 1);
	}

	TEST_F(HttpLoopbackTest, LogsNeverShowTheQuery)
	{
		FRefusingPort Refusing;
		TArray<FString> Lines;
		const int32 Listener =
		    FLogSink::AddListener([&Lines](const FLogCategory&, ELogVerbosity, const FString& Line) { Lines.Add(Line); });
		TArray<FSeenCompletion> Done;
		Send(Refusing.Url("/Accion?Sesion=zq81secret&Otro=1"), Done);
		// The result is not asserted here: an ASSERT that failed would return before the listener
		// is removed and leave it holding a reference to Lines, which would be gone.
		FHttpModule::Get().WaitForAll(WaitLimitSeconds);
		FLogSink::RemoveListener(Listener);

		ASSERT_EQ(Done.Num(), 1);
		const FString All = FString::Join(Lines, TEXT("\n"));
		// Shows that the request was logged at all; without it, the two checks below would also
		// pass on an empty log.
		EXPECT_TRUE(All.Contains(TEXT("/Accion"))) << All.ToUtf8();
		EXPECT_FALSE(All.Contains(TEXT("zq81secret"))) << All.ToUtf8();
		EXPECT_FALSE(All.Contains(TEXT("Sesion="))) << All.ToUtf8();
	}
}

// A listener whose completions count in a global: the object itself may be gone when they would run.
class UHttpTestListener : public UObject
{
	DECLARE_KALV_CLASS(UHttpTestListener, UObject)
public:
	static inline int32 Calls = 0;
	void OnReply(FHttpRequestPtr, FHttpResponsePtr, bool) { ++Calls; }
};

IMPLEMENT_KALV_CLASS(UHttpTestListener) {}

namespace
{
	TEST_F(HttpLoopbackTest, CompletionBoundToAnObjectThatIsGoneRunsNothing)
	{
		enum class EFate
		{
			KeptAlive,
			MarkedAsGarbage,
			Reclaimed
		};
		struct FCase
		{
			const char* Name;
			EFate Fate;
			int32 ExpectedCalls;
		};
		const FCase Cases[] = {
		    {"kept alive", EFate::KeptAlive, 1}, {"marked as garbage", EFate::MarkedAsGarbage, 0}, {"reclaimed", EFate::Reclaimed, 0}};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			UHttpTestListener::Calls = 0;
			// The only strong reference to the listener. The binding below does not keep it alive.
			TObjectPtr<UHttpTestListener> Keeper = NewObject<UHttpTestListener>();
			FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(Server.Url("/fast"));
			Request->OnProcessRequestComplete().BindUObject(Keeper.Get(), &UHttpTestListener::OnReply);
			ASSERT_TRUE(Request->ProcessRequest());
			// Decided after sending but before any pump, so the callback cannot have run yet.
			switch (Case.Fate)
			{
			case EFate::KeptAlive: break;
			case EFate::MarkedAsGarbage: Keeper->MarkAsGarbage(); break;
			// Letting go of the last strong reference allows the collection below to reclaim the
			// object.
			case EFate::Reclaimed: Keeper = nullptr; break;
			}
			CollectGarbage();
			ASSERT_TRUE(FHttpModule::Get().WaitForAll(WaitLimitSeconds));
			// The request succeeds in all three cases; only the call to the lost object is
			// skipped.
			EXPECT_EQ(Request->GetStatus(), EHttpRequestStatus::Succeeded);
			EXPECT_EQ(UHttpTestListener::Calls, Case.ExpectedCalls);
		}
	}
}
