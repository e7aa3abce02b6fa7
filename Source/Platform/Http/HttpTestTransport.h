#pragma once

#include "Http/HttpTransport.h"

// One request as a test transport saw it.
struct FHttpTestRequest
{
	uint64 Id = 0;
	FString Url;
	FString Verb;
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Body;
	float TimeoutSeconds = 0.f;
	bool bAnswered = false;
	bool bCancelled = false;

	bool IsPending() const { return !bAnswered && !bCancelled; }
	// Ignoring the case of the name; empty when absent.
	FString GetHeader(const FString& Name) const;
	// The body read as UTF-8.
	FString GetContentAsString() const;
	// The decoded value of a query parameter of the URL, or empty.
	FString GetURLParameter(const FString& Name) const;
};

// A transport for unit tests: records every request and answers only when the test says so. Answers
// are delivered, in the order given, by the module's next pump (FHttpModule::Tick / WaitForAll), so a
// test decides both the replies and the order they arrive in.
//
//   auto Transport = MakeShared<FHttpTestTransport>();
//   FHttpModule::Get().SetTransport(Transport);
//   ... code under test sends ...
//   Transport->Respond(Transport->FindByUrlPart(TEXT("/Login?")), 200, TEXT("1[Ana["));
//   FHttpModule::Get().Tick(0.f);
class FHttpTestTransport final : public IHttpTransport
{
public:
	using FHeaders = TArray<TPair<FString, FString>>;

	// Every request started, in order; indices stay valid until Reset.
	const TArray<FHttpTestRequest>& Requests() const { return Recorded; }
	int32 Num() const { return Recorded.Num(); }
	const FHttpTestRequest& operator[](int32 Index) const { return Recorded[Index]; }
	const FHttpTestRequest* Last() const { return Recorded.IsEmpty() ? nullptr : &Recorded.Last(); }
	// Indices of the requests still waiting for an answer.
	TArray<int32> PendingIndices() const;
	int32 NumPending() const { return PendingIndices().Num(); }

	// The first request at or after StartIndex whose URL contains Part (ignoring case), or INDEX_NONE.
	int32 FindByUrlPart(const FString& Part, int32 StartIndex = 0) const;
	// The first request still pending whose URL contains Part, or INDEX_NONE.
	int32 FindPendingByUrlPart(const FString& Part) const;
	int32 FindPending(const TFunction<bool(const FHttpTestRequest&)>& Predicate) const;

	// Each answers a pending request; false (and nothing happens) for an index that is out of range,
	// already answered or cancelled.
	bool Respond(int32 Index, int32 Code, const FString& Body, const FHeaders& Headers = {});
	bool RespondBytes(int32 Index, int32 Code, const TArray<uint8>& Body, const FHeaders& Headers = {});
	// Ends the request with no reply.
	bool Fail(int32 Index, EHttpFailureReason Reason = EHttpFailureReason::ConnectionError);
	// The first pending request that matches.
	bool Respond(const TFunction<bool(const FHttpTestRequest&)>& Predicate, int32 Code, const FString& Body, const FHeaders& Headers = {});
	bool RespondByUrlPart(const FString& Part, int32 Code, const FString& Body, const FHeaders& Headers = {});
	bool FailByUrlPart(const FString& Part, EHttpFailureReason Reason = EHttpFailureReason::ConnectionError);
	// Every pending request, oldest first (RespondAllReversed: newest first). Returns how many.
	int32 RespondAll(int32 Code, const FString& Body);
	int32 RespondAllReversed(int32 Code, const FString& Body);
	int32 FailAll(EHttpFailureReason Reason = EHttpFailureReason::ConnectionError);

	// Standing answer: every request started from now on whose URL contains Part is answered at once
	// (still delivered by the next pump). The first rule that matches wins.
	void AddAutoResponse(const FString& UrlPart, int32 Code, const FString& Body);
	void ClearAutoResponses() { AutoResponses.Empty(); }

	// Forgets the record; requests still pending are never answered.
	void Reset();
	FString GetCaFile() const { return CaFile; }

	// IHttpTransport
	void Start(const FHttpTransportRequest& Request) override;
	void Cancel(uint64 Id) override;
	void Poll(TArray<FHttpTransportReply>& OutFinished) override;
	void Wait(double MaxSeconds) override;
	void SetCaFile(const FString& Path) override { CaFile = Path; }
	void Shutdown() override;

private:
	struct FAutoResponse
	{
		FString UrlPart;
		int32 Code = 200;
		FString Body;
	};
	bool Answer(int32 Index, FHttpTransportReply&& Reply);

	TArray<FHttpTestRequest> Recorded;
	TArray<FHttpTransportReply> Queue;
	TArray<FAutoResponse> AutoResponses;
	FString CaFile;
};
