#include "Http/HttpTestTransport.h"

#include "HttpTestSupport.h"

#include <gtest/gtest.h>

namespace
{
	class HttpTestTransportTest : public ::testing::Test
	{
	protected:
		void SetUp() override { FHttpModule::Get().SetTransport(Transport.ToSharedPtr()); }
		void TearDown() override { FHttpModule::Get().SetTransport(nullptr); }

		FHttpRequestRef Send(const FString& Url, const FString& Verb = TEXT("GET"))
		{
			FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(Url);
			Request->SetVerb(Verb);
			RecordCompletions(Request, Done);
			EXPECT_TRUE(Request->ProcessRequest());
			return Request;
		}

		TArray<FString> DoneBodies() const
		{
			TArray<FString> Out;
			for (const FSeenCompletion& C : Done)
			{
				Out.Add(C.Response ? C.Response->GetContentAsString() : FString(TEXT("<none>")));
			}
			return Out;
		}

		TSharedRef<FHttpTestTransport> Transport = MakeShared<FHttpTestTransport>();
		TArray<FSeenCompletion> Done;
	};

	TEST_F(HttpTestTransportTest, RecordsTheRequestAndAnswersOnlyFromThePump)
	{
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(TEXT("https://srv.test/Login?Estado=Entra&Uk=k1"));
		Request->SetVerb(TEXT("POST"));
		Request->SetHeader(TEXT("Content-Type"), TEXT("text/plain"));
		Request->SetHeader(TEXT("content-type"), TEXT("application/x-www-form-urlencoded"));
		Request->SetHeader(TEXT("User-Agent"), TEXT("Terminal-Agent"));
		Request->SetContentAsString(TEXT("a=1&b=2"));
		RecordCompletions(Request, Done);
		ASSERT_TRUE(Request->ProcessRequest());

		ASSERT_EQ(Transport->Num(), 1);
		const FHttpTestRequest& R = (*Transport)[0];
		EXPECT_EQ(R.Url, TEXT("https://srv.test/Login?Estado=Entra&Uk=k1"));
		EXPECT_EQ(R.Verb, TEXT("POST"));
		EXPECT_EQ(R.Headers.Num(), 2);
		EXPECT_EQ(R.GetHeader(TEXT("CONTENT-TYPE")), TEXT("application/x-www-form-urlencoded"));
		EXPECT_EQ(R.GetContentAsString(), TEXT("a=1&b=2"));
		EXPECT_EQ(R.GetURLParameter(TEXT("estado")), TEXT("Entra"));
		EXPECT_FLOAT_EQ(R.TimeoutSeconds, 30.f);
		EXPECT_TRUE(R.IsPending());

		ASSERT_TRUE(Transport->Respond(0, 200, TEXT("1[Ana["), {{TEXT("X-Extra"), TEXT("v")}}));
		EXPECT_TRUE(Done.IsEmpty());
		EXPECT_FALSE(Transport->Respond(0, 200, TEXT("again")));
		FHttpModule::Get().Tick(0.f);

		ASSERT_EQ(Done.Num(), 1);
		ASSERT_TRUE(Done[0].bConnected);
		EXPECT_EQ(Done[0].Response->GetResponseCode(), 200);
		EXPECT_EQ(Done[0].Response->GetContentAsString(), TEXT("1[Ana["));
		EXPECT_EQ(Done[0].Response->GetHeader(TEXT("x-extra")), TEXT("v"));
		EXPECT_EQ(Done[0].Response->GetURL(), Request->GetURL());
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(Done.Num(), 1);
	}

	TEST_F(HttpTestTransportTest, AnswersArriveInTheOrderTheTestGivesThem)
	{
		Send(TEXT("https://srv.test/a"));
		Send(TEXT("https://srv.test/b"));
		Send(TEXT("https://srv.test/c"));
		ASSERT_TRUE(Transport->Respond(2, 200, TEXT("c")));
		ASSERT_TRUE(Transport->Fail(0));
		ASSERT_TRUE(Transport->Respond(1, 500, TEXT("b")));
		FHttpModule::Get().Tick(0.f);

		EXPECT_EQ(DoneBodies(), TArray<FString>({TEXT("c"), TEXT("<none>"), TEXT("b")}));
		EXPECT_TRUE(Done[2].bConnected);
		EXPECT_EQ(Done[2].Response->GetResponseCode(), 500);
		EXPECT_FALSE(Done[1].bConnected);
		EXPECT_EQ(Done[1].Request->GetStatus(), EHttpRequestStatus::Failed);
		EXPECT_EQ(Done[1].Request->GetFailureReason(), EHttpFailureReason::ConnectionError);

		Send(TEXT("https://srv.test/d"));
		Send(TEXT("https://srv.test/e"));
		EXPECT_EQ(Transport->RespondAllReversed(200, TEXT("x")), 2);
		FHttpModule::Get().Tick(0.f);
		ASSERT_EQ(Done.Num(), 5);
		EXPECT_TRUE(Done[3].Request->GetURL().EndsWith(TEXT("/e")));
		EXPECT_TRUE(Done[4].Request->GetURL().EndsWith(TEXT("/d")));
	}

	TEST_F(HttpTestTransportTest, FindAndAnswerByUrlOrPredicate)
	{
		Send(TEXT("https://srv.test/Login?Estado=PidoVersion"));
		Send(TEXT("https://srv.test/Favoritos?Anade=1"), TEXT("POST"));
		Send(TEXT("https://srv.test/Login?Estado=Entra"));

		EXPECT_EQ(Transport->FindByUrlPart(TEXT("/Login?")), 0);
		EXPECT_EQ(Transport->FindByUrlPart(TEXT("/Login?"), 1), 2);
		EXPECT_EQ(Transport->FindByUrlPart(TEXT("/Nada")), INDEX_NONE);
		EXPECT_FALSE(Transport->RespondByUrlPart(TEXT("/Nada"), 200, TEXT("x")));

		EXPECT_TRUE(Transport->RespondByUrlPart(TEXT("/login?"), 200, TEXT("version")));
		EXPECT_EQ(Transport->FindPendingByUrlPart(TEXT("/Login?")), 2);
		EXPECT_TRUE(Transport->Respond([](const FHttpTestRequest& R) { return R.Verb == TEXT("POST"); }, 200, TEXT("fav")));
		EXPECT_TRUE(Transport->FailByUrlPart(TEXT("Estado=Entra"), EHttpFailureReason::TimedOut));
		EXPECT_EQ(Transport->NumPending(), 0);
		EXPECT_EQ(Transport->RespondAll(200, TEXT("late")), 0);
		FHttpModule::Get().Tick(0.f);

		EXPECT_EQ(DoneBodies(), TArray<FString>({TEXT("version"), TEXT("fav"), TEXT("<none>")}));
		EXPECT_EQ(Done[2].Request->GetFailureReason(), EHttpFailureReason::TimedOut);
	}

	TEST_F(HttpTestTransportTest, AutoResponsesAnswerLaterRequestsThroughThePump)
	{
		Transport->AddAutoResponse(TEXT("/Salas"), 200, TEXT("2[sala1[sala2["));
		Send(TEXT("https://srv.test/Salas?x=1"));
		Send(TEXT("https://srv.test/Otra"));
		EXPECT_TRUE(Done.IsEmpty());
		EXPECT_EQ(Transport->PendingIndices(), TArray<int32>({1}));
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(DoneBodies(), TArray<FString>({TEXT("2[sala1[sala2[")}));
	}

	TEST_F(HttpTestTransportTest, RawBytesTravelUnchanged)
	{
		const TArray<uint8> Upload = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(TEXT("https://srv.test/Foto"));
		Request->SetVerb(TEXT("POST"));
		Request->SetContent(Upload);
		RecordCompletions(Request, Done);
		ASSERT_TRUE(Request->ProcessRequest());
		EXPECT_EQ((*Transport)[0].Body, Upload);

		// Invalid UTF-8 and a NUL in a reply read without harm; the bytes stay exact.
		const TArray<uint8> Reply = {'A', 0xFF, 0x00, 0xC3, 'B'};
		ASSERT_TRUE(Transport->RespondBytes(0, 200, Reply));
		FHttpModule::Get().Tick(0.f);
		ASSERT_EQ(Done.Num(), 1);
		EXPECT_EQ(Done[0].Response->GetContent(), Reply);
		const FString Text = Done[0].Response->GetContentAsString();
		EXPECT_TRUE(Text.StartsWith(TEXT("A")));
		EXPECT_TRUE(Text.EndsWith(TEXT("B")));
	}

	TEST_F(HttpTestTransportTest, RequestStaysAliveUntilItsCompletionRan)
	{
		TWeakPtr<IHttpRequest> Weak;
		{
			FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Weak = Request;
			Request->SetURL(TEXT("https://srv.test/Suelta"));
			RecordCompletions(Request, Done);
			ASSERT_TRUE(Request->ProcessRequest());
		}
		EXPECT_TRUE(Weak.IsValid());
		Transport->RespondAll(200, TEXT("ok"));
		FHttpModule::Get().Tick(0.f);
		ASSERT_EQ(Done.Num(), 1);
		EXPECT_TRUE(Done[0].Request->GetURL().EndsWith(TEXT("/Suelta")));
		Done.Empty();
		EXPECT_FALSE(Weak.IsValid());
	}

	TEST_F(HttpTestTransportTest, CancelCompletesOnceWithoutResponse)
	{
		FHttpRequestRef Request = Send(TEXT("https://srv.test/a"));
		Request->CancelRequest();
		Request->CancelRequest();
		EXPECT_TRUE(Done.IsEmpty());
		EXPECT_TRUE((*Transport)[0].bCancelled);
		EXPECT_FALSE(Transport->Respond(0, 200, TEXT("late")));
		FHttpModule::Get().Tick(0.f);
		FHttpModule::Get().Tick(0.f);
		ASSERT_EQ(Done.Num(), 1);
		EXPECT_FALSE(Done[0].bConnected);
		EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Cancelled);

		// An answer already given but not yet delivered loses to a cancel.
		FHttpRequestRef Second = Send(TEXT("https://srv.test/b"));
		ASSERT_TRUE(Transport->Respond(1, 200, TEXT("b")));
		Second->CancelRequest();
		FHttpModule::Get().Tick(0.f);
		ASSERT_EQ(Done.Num(), 2);
		EXPECT_FALSE(Done[1].Response.IsValid());
	}

	TEST_F(HttpTestTransportTest, ShutdownRunsNoCompletionEvenForGivenAnswers)
	{
		Send(TEXT("https://srv.test/a"));
		Send(TEXT("https://srv.test/b"));
		ASSERT_TRUE(Transport->Respond(0, 200, TEXT("a")));
		FHttpModule::Get().Shutdown();
		FHttpModule::Get().Tick(0.f);
		EXPECT_TRUE(Done.IsEmpty());
		EXPECT_TRUE((*Transport)[1].bCancelled);
		EXPECT_FALSE(Transport->Respond(1, 200, TEXT("b")));
	}

	TEST_F(HttpTestTransportTest, RequestThatCannotBeSentCompletesFromThePump)
	{
		struct FCase
		{
			const TCHAR* Url;
			const TCHAR* Verb;
		};
		const FCase Cases[] = {
		    {TEXT(""), TEXT("GET")},
		    {TEXT("ftp://srv.test/file"), TEXT("GET")},
		    {TEXT("file:///etc/passwd"), TEXT("GET")},
		    {TEXT("/Login?Estado=Entra"), TEXT("GET")},
		    {TEXT("https:///no-host"), TEXT("GET")},
		    {TEXT("https://srv.test/a\r\nX-Injected: 1"), TEXT("GET")},
		    {TEXT("https://srv.test/a"), TEXT("GET /b HTTP/1.1\r\n")},
		    {TEXT("https://srv.test/a"), TEXT("")},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(FString(Case.Url).ToUtf8() + " " + FString(Case.Verb).ToUtf8());
			Done.Empty();
			FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
			Request->SetURL(Case.Url);
			Request->SetVerb(Case.Verb);
			RecordCompletions(Request, Done);
			EXPECT_FALSE(Request->ProcessRequest());
			EXPECT_TRUE(Done.IsEmpty());
			FHttpModule::Get().Tick(0.f);
			ASSERT_EQ(Done.Num(), 1);
			EXPECT_FALSE(Done[0].bConnected);
			EXPECT_EQ(Request->GetFailureReason(), EHttpFailureReason::Other);
		}
		EXPECT_EQ(Transport->Num(), 0);
	}

	TEST_F(HttpTestTransportTest, SecondProcessWhileInFlightIsRefused)
	{
		FHttpRequestRef Request = Send(TEXT("https://srv.test/a"));
		EXPECT_FALSE(Request->ProcessRequest());
		EXPECT_EQ(Transport->Num(), 1);
		Transport->RespondAll(200, TEXT("a"));
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(Done.Num(), 1);

		// Once completed it may be sent again.
		EXPECT_TRUE(Request->ProcessRequest());
		EXPECT_EQ(Transport->Num(), 2);
	}

	TEST_F(HttpTestTransportTest, HeadersThatWouldSplitTheRequestAreRefused)
	{
		FHttpRequestRef Request = FHttpModule::Get().CreateRequest();
		Request->SetURL(TEXT("https://srv.test/a"));
		Request->SetHeader(TEXT("X-Ok"), TEXT("fine"));
		Request->SetHeader(TEXT("X-Ok"), TEXT("evil\r\nX-Injected: 1"));
		Request->SetHeader(TEXT("X-Bad Name"), TEXT("v"));
		Request->SetHeader(TEXT("X-Colon:"), TEXT("v"));
		Request->SetHeader(TEXT("X-Lf"), TEXT("a\nb"));
		ASSERT_TRUE(Request->ProcessRequest());
		const FHttpTestRequest& R = (*Transport)[0];
		ASSERT_EQ(R.Headers.Num(), 1);
		EXPECT_EQ(R.GetHeader(TEXT("X-Ok")), TEXT("fine"));
	}

	TEST_F(HttpTestTransportTest, CompletionMaySendAndPumpAgain)
	{
		FHttpRequestRef First = FHttpModule::Get().CreateRequest();
		First->SetURL(TEXT("https://srv.test/Login"));
		TSharedPtr<IHttpRequest> Second;
		First->OnProcessRequestComplete().BindLambda(
		    [this, &Second](FHttpRequestPtr Req, FHttpResponsePtr, bool)
		    {
			    Second = Send(TEXT("https://srv.test/Config")).ToSharedPtr();
			    // Reusing the finished request from inside its own completion is allowed too.
			    Req->OnProcessRequestComplete().BindLambda(
			        [this](FHttpRequestPtr R, FHttpResponsePtr P, bool b) {
				        Done.Add({R, P, b, std::this_thread::get_id()});
			        });
			    Req->ProcessRequest();
			    FHttpModule::Get().Tick(0.f);
		    });
		ASSERT_TRUE(First->ProcessRequest());
		Transport->RespondAll(200, TEXT("login"));
		FHttpModule::Get().Tick(0.f);
		ASSERT_EQ(Transport->Num(), 3);
		EXPECT_EQ(Transport->RespondAll(200, TEXT("next")), 2);
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(DoneBodies(), TArray<FString>({TEXT("next"), TEXT("next")}));
	}
}
