/*
 * Stands in for the network in unit tests: it records each started request and queues the replies
 * the test hands it. The Respond and Fail helpers pick a record by index, predicate or URL part
 * and all end in Answer, which marks the record answered, stamps its id on the reply and queues
 * it. Poll then moves the queue out in the order the answers were given. Cancel and Shutdown mark
 * pending records cancelled and remove queued replies, but keep the records for the test to
 * inspect.
 */
#include "Http/HttpTestTransport.h"

#include "Http/HttpUrl.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
	// The size is counted in UTF-8 bytes, not characters: "é" gives 2.
	TArray<uint8> Utf8Bytes(const FString& Text)
	{
		const std::string Utf8 = Text.ToUtf8();
		return TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.data()), static_cast<int32>(Utf8.size()));
	}
}

FString FHttpTestRequest::GetHeader(const FString& Name) const
{
	for (const TPair<FString, FString>& H : Headers)
	{
		if (H.Key.Equals(Name, ESearchCase::IgnoreCase))
		{
			return H.Value;
		}
	}
	return FString();
}

FString FHttpTestRequest::GetContentAsString() const
{
	return FString(FString::FromUtf8(std::string_view(reinterpret_cast<const char*>(Body.GetData()), static_cast<SIZE_T>(Body.Num()))));
}

FString FHttpTestRequest::GetURLParameter(const FString& Name) const { return FHttpUrl::GetParameter(Url, Name); }

TArray<int32> FHttpTestTransport::PendingIndices() const
{
	TArray<int32> Out;
	for (int32 I = 0; I < Recorded.Num(); ++I)
	{
		if (Recorded[I].IsPending())
		{
			Out.Add(I);
		}
	}
	return Out;
}

// A negative StartIndex searches from 0. Answered and cancelled records match too, unlike in
// FindPendingByUrlPart.
int32 FHttpTestTransport::FindByUrlPart(const FString& Part, int32 StartIndex) const
{
	for (int32 I = std::max(StartIndex, 0); I < Recorded.Num(); ++I)
	{
		if (Recorded[I].Url.Contains(Part))
		{
			return I;
		}
	}
	return INDEX_NONE;
}

int32 FHttpTestTransport::FindPendingByUrlPart(const FString& Part) const
{
	return FindPending([&Part](const FHttpTestRequest& R) { return R.Url.Contains(Part); });
}

// The pending check runs first, so Predicate sees only requests that can still be answered.
int32 FHttpTestTransport::FindPending(const TFunction<bool(const FHttpTestRequest&)>& Predicate) const
{
	return Recorded.IndexOfByPredicate([&Predicate](const FHttpTestRequest& R) { return R.IsPending() && Predicate(R); });
}

// INDEX_NONE from a failed search is refused here as an invalid index, so callers pass search
// results on unchecked.
bool FHttpTestTransport::Answer(int32 Index, FHttpTransportReply&& Reply)
{
	if (!Recorded.IsValidIndex(Index) || !Recorded[Index].IsPending())
	{
		return false;
	}
	// Marking the record makes a second answer to the same index fail, so a request gets at most
	// one reply.
	Recorded[Index].bAnswered = true;
	Reply.Id = Recorded[Index].Id;
	Queue.Add(std::move(Reply));
	return true;
}

bool FHttpTestTransport::RespondBytes(int32 Index, int32 Code, const TArray<uint8>& Body, const FHeaders& Headers)
{
	FHttpTransportReply Reply;
	Reply.bConnected = true;
	Reply.ResponseCode = Code;
	Reply.Headers = Headers;
	Reply.Body = Body;
	return Answer(Index, std::move(Reply));
}

bool FHttpTestTransport::Respond(int32 Index, int32 Code, const FString& Body, const FHeaders& Headers)
{
	return RespondBytes(Index, Code, Utf8Bytes(Body), Headers);
}

bool FHttpTestTransport::Fail(int32 Index, EHttpFailureReason Reason)
{
	// A reply without a connection needs a reason, so None becomes ConnectionError.
	if (Reason == EHttpFailureReason::None)
	{
		Reason = EHttpFailureReason::ConnectionError;
	}
	// The id 0 is overwritten by Answer.
	return Answer(Index, FHttpTransportReply::NoResponse(0, Reason, TEXT("failed by the test")));
}

bool FHttpTestTransport::Respond(
    const TFunction<bool(const FHttpTestRequest&)>& Predicate, int32 Code, const FString& Body, const FHeaders& Headers)
{
	return Respond(FindPending(Predicate), Code, Body, Headers);
}

bool FHttpTestTransport::RespondByUrlPart(const FString& Part, int32 Code, const FString& Body, const FHeaders& Headers)
{
	return Respond(FindPendingByUrlPart(Part), Code, Body, Headers);
}

bool FHttpTestTransport::FailByUrlPart(const FString& Part, EHttpFailureReason Reason) { return Fail(FindPendingByUrlPart(Part), Reason); }

int32 FHttpTestTransport::RespondAll(int32 Code, const FString& Body)
{
	int32 Count = 0;
	for (const int32 Index : PendingIndices())
	{
		Count += Respond(Index, Code, Body) ? 1 : 0;
	}
	return Count;
}

// With 0, 2 and 5 pending, the queue receives 5, 2, 0, and Poll keeps that order.
int32 FHttpTestTransport::RespondAllReversed(int32 Code, const FString& Body)
{
	const TArray<int32> Pending = PendingIndices();
	int32 Count = 0;
	for (int32 I = Pending.Num() - 1; I >= 0; --I)
	{
		Count += Respond(Pending[I], Code, Body) ? 1 : 0;
	}
	return Count;
}

int32 FHttpTestTransport::FailAll(EHttpFailureReason Reason)
{
	int32 Count = 0;
	for (const int32 Index : PendingIndices())
	{
		Count += Fail(Index, Reason) ? 1 : 0;
	}
	return Count;
}

void FHttpTestTransport::AddAutoResponse(const FString& UrlPart, int32 Code, const FString& Body)
{
	AutoResponses.Add({UrlPart, Code, Body});
}

// Automatic answers and the CA file setting survive a reset.
void FHttpTestTransport::Reset()
{
	Recorded.Empty();
	Queue.Empty();
}

void FHttpTestTransport::Start(const FHttpTransportRequest& Request)
{
	FHttpTestRequest& R = Recorded.AddDefaulted_GetRef();
	R.Id = Request.Id;
	R.Url = Request.Url;
	R.Verb = Request.Verb;
	R.Headers = Request.Headers;
	R.Body = Request.Body;
	R.TimeoutSeconds = Request.TimeoutSeconds;
	const FAutoResponse* Rule = AutoResponses.FindByPredicate([&R](const FAutoResponse& A) { return R.Url.Contains(A.UrlPart); });
	if (Rule)
	{
		// The new record is the last one, so its index is Num() - 1. It is no longer pending when
		// Start returns.
		Respond(Recorded.Num() - 1, Rule->Code, Rule->Body);
	}
}

// A request already answered but not yet polled keeps bAnswered and only loses its queued reply.
void FHttpTestTransport::Cancel(uint64 Id)
{
	for (FHttpTestRequest& R : Recorded)
	{
		if (R.Id == Id && R.IsPending())
		{
			R.bCancelled = true;
		}
	}
	Queue.RemoveAll([Id](const FHttpTransportReply& Reply) { return Reply.Id == Id; });
}

void FHttpTestTransport::Poll(TArray<FHttpTransportReply>& OutFinished)
{
	for (FHttpTransportReply& Reply : Queue)
	{
		OutFinished.Add(std::move(Reply));
	}
	Queue.Empty();
}

void FHttpTestTransport::Wait(double MaxSeconds)
{
	// Answers come from the test's own thread of control; nothing to wait for but time.
	if (Queue.IsEmpty())
	{
		// Sleeps at most 1 ms, even for a MaxSeconds of 0.5, so the caller soon gets to check its
		// own condition again.
		std::this_thread::sleep_for(std::chrono::duration<double>(std::min(MaxSeconds, 0.001)));
	}
}

void FHttpTestTransport::Shutdown()
{
	for (FHttpTestRequest& R : Recorded)
	{
		if (R.IsPending())
		{
			R.bCancelled = true;
		}
	}
	Queue.Empty();
}
