/*
 * Declares the request and response objects behind the public HTTP interfaces. A request has a
 * caller's side, which edits the settings, and a module's side, which starts it, copies it for the
 * transport and settles it. The settings stay editable during a run, because the transport works
 * from a copy and the response reports SentUrl. No field is locked or atomic, so calls on one
 * request must not overlap across threads.
 */
#pragma once

#include "Http/HttpTransport.h"
#include "Http/Interfaces/IHttpRequest.h"
#include "Http/Interfaces/IHttpResponse.h"

#include <chrono>

using FHttpHeaderList = TArray<TPair<FString, FString>>;

class FHttpResponseImpl final : public IHttpResponse
{
public:
	// Takes over the header and body arrays, so a large body is moved and not copied.
	FHttpResponseImpl(const FString& InUrl, int32 InCode, FHttpHeaderList&& InHeaders, TArray<uint8>&& InContent);

	FString GetURL() const override { return Url; }
	FString GetURLParameter(const FString& ParameterName) const override;
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	// Counts the body bytes held, which need not equal a Content-Length header.
	uint64 GetContentLength() const override { return static_cast<uint64>(Content.Num()); }
	const TArray<uint8>& GetContent() const override { return Content; }
	int32 GetResponseCode() const override { return Code; }
	FString GetContentAsString() const override;

private:
	FString Url;
	int32 Code = 0;
	FHttpHeaderList Headers;
	TArray<uint8> Content;
};

// ProcessRequest and RunCompletion call AsShared, so the object must already be owned by a shared
// pointer when they run.
class FHttpRequestImpl final : public IHttpRequest, public TSharedFromThis<FHttpRequestImpl>
{
public:
	FString GetURL() const override { return Url; }
	FString GetURLParameter(const FString& ParameterName) const override;
	FString GetHeader(const FString& HeaderName) const override;
	TArray<FString> GetAllHeaders() const override;
	FString GetContentType() const override { return GetHeader(TEXT("Content-Type")); }
	uint64 GetContentLength() const override { return static_cast<uint64>(Content.Num()); }
	const TArray<uint8>& GetContent() const override { return Content; }

	FString GetVerb() const override { return Verb; }
	// " post " is stored as "POST". The characters are not checked until Validate, so a bad verb
	// is accepted here.
	void SetVerb(const FString& InVerb) override { Verb = InVerb.TrimStartAndEnd().ToUpper(); }
	void SetURL(const FString& InUrl) override { Url = InUrl; }
	void SetContent(const TArray<uint8>& ContentPayload) override { Content = ContentPayload; }
	void SetContent(TArray<uint8>&& ContentPayload) override { Content = std::move(ContentPayload); }
	void SetContentAsString(const FString& ContentString) override;
	void SetHeader(const FString& HeaderName, const FString& HeaderValue) override;
	void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) override;
	// Stores the number as given; MakeTransportRequest turns anything not above zero into 0.
	void SetTimeout(float InTimeoutSecs) override { Timeout = InTimeoutSecs; }
	void ClearTimeout() override { Timeout.Reset(); }
	TOptional<float> GetTimeout() const override { return Timeout; }

	bool ProcessRequest() override;
	void CancelRequest() override;

	FHttpRequestCompleteDelegate& OnProcessRequestComplete() override { return Completion; }
	EHttpRequestStatus GetStatus() const override { return Status; }
	EHttpFailureReason GetFailureReason() const override { return FailureReason; }
	FHttpResponsePtr GetResponse() const override { return Response; }
	float GetElapsedTime() const override;

	// The module's side.
	uint64 GetId() const { return Id; }
	void BeginProcessing(uint64 InId);
	// Why the request cannot be sent, or empty.
	FString Validate() const;
	FHttpTransportRequest MakeTransportRequest(float DefaultTimeout) const;
	void MarkCancelled();
	void Finish(FHttpTransportReply&& Reply);
	// Dropped by a shutdown: ends without a completion.
	void Abandon();
	void RunCompletion();
	// Verb and URL as they may appear in a log.
	FString DescribeForLog() const;

private:
	FString Url;
	FString Verb = TEXT("GET");
	FHttpHeaderList Headers;
	TArray<uint8> Content;
	// Unset means the default handed to MakeTransportRequest, which is not the same as a value of
	// 0.
	TOptional<float> Timeout;
	FHttpRequestCompleteDelegate Completion;

	// Stays 0 until the first BeginProcessing, and each new run overwrites it.
	uint64 Id = 0;
	// The URL the request was started with; its response reports it.
	FString SentUrl;
	EHttpRequestStatus Status = EHttpRequestStatus::NotStarted;
	EHttpFailureReason FailureReason = EHttpFailureReason::None;
	// Remains set until the next BeginProcessing, so that Finish can recognise a reply arriving
	// after the cancellation.
	bool bCancelled = false;
	FHttpResponsePtr Response;
	std::chrono::steady_clock::time_point StartTime;
	// Equal to StartTime during a run; Finish or MarkCancelled gives it its final value.
	std::chrono::steady_clock::time_point EndTime;
};
