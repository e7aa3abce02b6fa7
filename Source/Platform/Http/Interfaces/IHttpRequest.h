#pragma once

#include "Http/Interfaces/IHttpBase.h"

enum class EHttpRequestStatus : uint8
{
	NotStarted,
	Processing,
	// Ended without a reply (see EHttpFailureReason).
	Failed,
	// A reply came, whatever its HTTP status.
	Succeeded
};

const TCHAR* LexToString(EHttpRequestStatus Status);

enum class EHttpFailureReason : uint8
{
	None,
	// Refused, unknown host, TLS handshake or certificate failure, connection lost.
	ConnectionError,
	Cancelled,
	TimedOut,
	// A request that could not be sent at all (bad URL, bad verb) or another transfer error.
	Other
};

const TCHAR* LexToString(EHttpFailureReason Reason);

// One HTTP exchange. Made by FHttpModule::CreateRequest; the module keeps it alive while it is in flight.
// Game thread only.
class IHttpRequest : public IHttpBase
{
public:
	virtual FString GetVerb() const = 0;
	// "GET" unless set. Verbs are upper-cased; one that is not a plain word is refused when processing.
	virtual void SetVerb(const FString& Verb) = 0;
	virtual void SetURL(const FString& URL) = 0;
	// The body as raw bytes.
	virtual void SetContent(const TArray<uint8>& ContentPayload) = 0;
	virtual void SetContent(TArray<uint8>&& ContentPayload) = 0;
	// The body as UTF-8 text.
	virtual void SetContentAsString(const FString& ContentString) = 0;
	// The last value set for a name wins. A name or value holding a line break is refused.
	virtual void SetHeader(const FString& HeaderName, const FString& HeaderValue) = 0;
	// Adds ", Value" to an existing header, or sets it.
	virtual void AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue) = 0;
	// Connect + transfer limit for this request, in seconds; overrides the module's default.
	virtual void SetTimeout(float InTimeoutSecs) = 0;
	virtual void ClearTimeout() = 0;
	virtual TOptional<float> GetTimeout() const = 0;

	// Starts the request. False when it cannot be sent (no http/https URL, bad verb) or is already
	// in flight; a request that cannot be sent still completes, without a reply, from the next pump.
	virtual bool ProcessRequest() = 0;
	// Stops a request in flight; its completion runs from the next pump without a reply.
	virtual void CancelRequest() = 0;

	virtual FHttpRequestCompleteDelegate& OnProcessRequestComplete() = 0;
	virtual EHttpRequestStatus GetStatus() const = 0;
	virtual EHttpFailureReason GetFailureReason() const = 0;
	// Null until a reply came.
	virtual FHttpResponsePtr GetResponse() const = 0;
	// Seconds since the request was started, frozen when it ended.
	virtual float GetElapsedTime() const = 0;
};
