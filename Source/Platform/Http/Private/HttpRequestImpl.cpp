/*
 * Carries one HTTP exchange from the caller's settings to its outcome. ProcessRequest hands the
 * object to the module, which gets a reason for refusal from Validate and a self-contained copy
 * from MakeTransportRequest. BeginProcessing has to run before MakeTransportRequest, because it
 * stores the Id and SentUrl that are copied there. Finish turns the transport's reply into a
 * status, a failure reason and perhaps a response, while MarkCancelled settles the outcome early
 * and makes a later Finish discard its reply. RunCompletion only reports what is already stored,
 * so the state must be settled before it is called.
 */
#include "Http/Private/HttpRequestImpl.h"

#include "Http/HttpModule.h"
#include "Http/HttpUrl.h"

namespace
{
	// The result points into the list and is good only until the list changes. Null means absent,
	// which differs from a header present with an empty value.
	const FString* FindHeader(const FHttpHeaderList& Headers, const FString& Name)
	{
		for (const TPair<FString, FString>& H : Headers)
		{
			if (H.Key.Equals(Name, ESearchCase::IgnoreCase))
			{
				return &H.Value;
			}
		}
		return nullptr;
	}

	TArray<FString> FormatHeaders(const FHttpHeaderList& Headers)
	{
		TArray<FString> Out;
		for (const TPair<FString, FString>& H : Headers)
		{
			Out.Add(H.Key + TEXT(": ") + H.Value);
		}
		return Out;
	}

	// A CR or LF would end the header line early and turn the rest of the value into a header of
	// its own; a NUL would cut the text short wherever it is read as a C string.
	bool HasLineBreakOrNul(const FString& Text)
	{
		for (const TCHAR C : Text.GetStorage())
		{
			if (C == u'\r' || C == u'\n' || C == 0)
			{
				return true;
			}
		}
		return false;
	}

	// RFC 9110 token characters; anything else in a name or verb would let a caller forge a request line.
	bool IsToken(const FString& Text)
	{
		// Empty text needs its own test, since the loop below would accept it without looking at a
		// character.
		if (Text.IsEmpty())
		{
			return false;
		}
		static const std::u16string_view Extra = u"!#$%&'*+-.^_`|~";
		for (const TCHAR C : Text.GetStorage())
		{
			if (!FChar::IsAlpha(C) && !FChar::IsDigit(C) && Extra.find(C) == std::u16string_view::npos)
			{
				return false;
			}
		}
		return true;
	}
}

const TCHAR* LexToString(EHttpRequestStatus Status)
{
	switch (Status)
	{
	case EHttpRequestStatus::NotStarted: return TEXT("NotStarted");
	case EHttpRequestStatus::Processing: return TEXT("Processing");
	case EHttpRequestStatus::Failed: return TEXT("Failed");
	case EHttpRequestStatus::Succeeded: return TEXT("Succeeded");
	}
	// Reached only by a value outside the enumerators, such as one made by a cast.
	return TEXT("Unknown");
}

const TCHAR* LexToString(EHttpFailureReason Reason)
{
	switch (Reason)
	{
	case EHttpFailureReason::None: return TEXT("None");
	case EHttpFailureReason::ConnectionError: return TEXT("ConnectionError");
	case EHttpFailureReason::Cancelled: return TEXT("Cancelled");
	case EHttpFailureReason::TimedOut: return TEXT("TimedOut");
	case EHttpFailureReason::Other: return TEXT("Other");
	}
	return TEXT("Unknown");
}

FHttpResponseImpl::FHttpResponseImpl(const FString& InUrl, int32 InCode, FHttpHeaderList&& InHeaders, TArray<uint8>&& InContent)
    : Url(InUrl), Code(InCode), Headers(std::move(InHeaders)), Content(std::move(InContent))
{
}

FString FHttpResponseImpl::GetURLParameter(const FString& ParameterName) const { return FHttpUrl::GetParameter(Url, ParameterName); }

FString FHttpResponseImpl::GetHeader(const FString& HeaderName) const
{
	// Repeated headers read as one list, as HTTP allows.
	FString Out;
	for (const TPair<FString, FString>& H : Headers)
	{
		if (H.Key.Equals(HeaderName, ESearchCase::IgnoreCase))
		{
			// "Vary: Accept" followed by "vary: Origin" reads as "Accept, Origin". The separator
			// depends on the text so far, so a leading empty value adds none.
			if (!Out.IsEmpty())
			{
				Out += TEXT(", ");
			}
			Out += H.Value;
		}
	}
	return Out;
}

TArray<FString> FHttpResponseImpl::GetAllHeaders() const { return FormatHeaders(Headers); }

FString FHttpResponseImpl::GetContentAsString() const
{
	// The length is passed explicitly because the body has no terminating zero. The bytes are read
	// as UTF-8 whatever charset the Content-Type names.
	return FString(
	    FString::FromUtf8(std::string_view(reinterpret_cast<const char*>(Content.GetData()), static_cast<SIZE_T>(Content.Num()))));
}

FString FHttpRequestImpl::GetURLParameter(const FString& ParameterName) const { return FHttpUrl::GetParameter(Url, ParameterName); }

FString FHttpRequestImpl::GetHeader(const FString& HeaderName) const
{
	const FString* Found = FindHeader(Headers, HeaderName);
	return Found ? *Found : FString();
}

TArray<FString> FHttpRequestImpl::GetAllHeaders() const { return FormatHeaders(Headers); }

void FHttpRequestImpl::SetContentAsString(const FString& ContentString)
{
	// The body is stored as UTF-8 without a terminator, so its length counts bytes: "é" makes 2.
	// No Content-Type is set here.
	const std::string Utf8 = ContentString.ToUtf8();
	Content = TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.data()), static_cast<int32>(Utf8.size()));
}

void FHttpRequestImpl::SetHeader(const FString& HeaderName, const FString& HeaderValue)
{
	if (!IsToken(HeaderName) || HasLineBreakOrNul(HeaderValue))
	{
		// The name is logged only when it is a token, so a refused line break can't split the log
		// line; the value is not logged at all.
		UE_LOG(LogHttp, Warning, TEXT("Header \"%s\" refused: a name must be a plain word and a value a single line"),
		    IsToken(HeaderName) ? *HeaderName : TEXT("?"));
		return;
	}
	for (TPair<FString, FString>& H : Headers)
	{
		// Replacing in place keeps the first spelling and position of the name. It also keeps
		// names unique regardless of case, which is why FindHeader may stop at its first match.
		if (H.Key.Equals(HeaderName, ESearchCase::IgnoreCase))
		{
			H.Value = HeaderValue;
			return;
		}
	}
	Headers.Add({HeaderName, HeaderValue});
}

void FHttpRequestImpl::AppendToHeader(const FString& HeaderName, const FString& AdditionalHeaderValue)
{
	// "gzip" plus "br" becomes "gzip, br"; a missing or empty header simply takes the new value.
	// SetHeader checks the joined text, so a refused addition leaves the old value in place.
	const FString Existing = GetHeader(HeaderName);
	SetHeader(HeaderName, Existing.IsEmpty() ? AdditionalHeaderValue : Existing + TEXT(", ") + AdditionalHeaderValue);
}

bool FHttpRequestImpl::ProcessRequest()
{
	// Only a request in flight is turned away; one that has finished may be sent again with the
	// same object.
	if (Status == EHttpRequestStatus::Processing)
	{
		UE_LOG(LogHttp, Warning, TEXT("%s is already in flight"), *DescribeForLog());
		return false;
	}
	return FHttpModule::Get().StartRequest(AsShared());
}

void FHttpRequestImpl::CancelRequest() { FHttpModule::Get().CancelRequest(*this); }

float FHttpRequestImpl::GetElapsedTime() const
{
	if (Status == EHttpRequestStatus::NotStarted)
	{
		return 0.f;
	}
	// The clock runs while the request is in flight and stands still at EndTime afterwards.
	const auto End = Status == EHttpRequestStatus::Processing ? std::chrono::steady_clock::now() : EndTime;
	return std::chrono::duration<float>(End - StartTime).count();
}

// Clears what an earlier run left behind, so a reused object can't show an old response or
// cancellation. Copying Url into SentUrl keeps a later SetURL out of this run's response and log
// lines.
void FHttpRequestImpl::BeginProcessing(uint64 InId)
{
	Id = InId;
	SentUrl = Url;
	Status = EHttpRequestStatus::Processing;
	FailureReason = EHttpFailureReason::None;
	bCancelled = false;
	Response.Reset();
	StartTime = std::chrono::steady_clock::now();
	EndTime = StartTime;
}

FString FHttpRequestImpl::Validate() const
{
	const FString Scheme = FHttpUrl::GetScheme(Url);
	if (Scheme.IsEmpty())
	{
		return TEXT("the URL is not an http or https address");
	}
	if (Url.Len() <= Scheme.Len() + 3 || Url[Scheme.Len() + 3] == u'/')
	{
		return TEXT("the URL has no host");
	}
	for (const TCHAR C : Url.GetStorage())
	{
		if (C < 0x20 || C == 0x7F)
		{
			return TEXT("the URL holds a control character");
		}
	}
	if (!IsToken(Verb))
	{
		return TEXT("the verb is not a plain word");
	}
	return FString();
}

FHttpTransportRequest FHttpRequestImpl::MakeTransportRequest(float DefaultTimeout) const
{
	FHttpTransportRequest Out;
	Out.Id = Id;
	Out.Url = SentUrl;
	Out.Verb = Verb;
	Out.Headers = Headers;
	Out.Body = Content;
	Out.TimeoutSeconds = Timeout.IsSet() ? Timeout.GetValue() : DefaultTimeout;
	// Written as a negation so that NaN is caught along with zero and negative values; all become
	// 0. A timeout explicitly set to 0 therefore stays 0 and does not fall back to DefaultTimeout.
	if (!(Out.TimeoutSeconds > 0.f))
	{
		Out.TimeoutSeconds = 0.f;
	}
	return Out;
}

void FHttpRequestImpl::MarkCancelled()
{
	bCancelled = true;
	Status = EHttpRequestStatus::Failed;
	FailureReason = EHttpFailureReason::Cancelled;
	EndTime = std::chrono::steady_clock::now();
}

void FHttpRequestImpl::Finish(FHttpTransportReply&& Reply)
{
	// A cancelled request keeps the end time from MarkCancelled, so its elapsed time does not grow
	// until the reply arrives.
	if (!bCancelled)
	{
		EndTime = std::chrono::steady_clock::now();
	}
	// The caller's cancellation outranks the reply, even one that connected and brought a full
	// response.
	if (bCancelled || (!Reply.bConnected && Reply.FailureReason == EHttpFailureReason::Cancelled))
	{
		Status = EHttpRequestStatus::Failed;
		FailureReason = EHttpFailureReason::Cancelled;
		Response.Reset();
		UE_LOG(LogHttp, Verbose, TEXT("%s cancelled"), *DescribeForLog());
		return;
	}
	// Success means that a server answered, whatever the code: a 404 ends as Succeeded, and
	// callers must look at the response code.
	if (Reply.bConnected)
	{
		Status = EHttpRequestStatus::Succeeded;
		FailureReason = EHttpFailureReason::None;
		Response = MakeShared<FHttpResponseImpl>(SentUrl, Reply.ResponseCode, std::move(Reply.Headers), std::move(Reply.Body));
		UE_LOG(LogHttp, Verbose, TEXT("%s: %d"), *DescribeForLog(), Reply.ResponseCode);
		return;
	}
	Status = EHttpRequestStatus::Failed;
	// A failed request must not report None as its reason, so a reply that gives none becomes
	// Other.
	FailureReason = Reply.FailureReason == EHttpFailureReason::None ? EHttpFailureReason::Other : Reply.FailureReason;
	Response.Reset();
	UE_LOG(LogHttp, Warning, TEXT("%s: no response (%s: %s)"), *DescribeForLog(), LexToString(FailureReason), *Reply.Error);
}

FString FHttpRequestImpl::DescribeForLog() const
{
	// SentUrl is filled by BeginProcessing, so before the first start only Url has something to
	// show.
	const FString& ShownUrl = Status == EHttpRequestStatus::NotStarted ? Url : SentUrl;
	return (IsToken(Verb) ? Verb : FString(TEXT("?"))) + TEXT(" ") + FHttpUrl::ForLog(ShownUrl);
}

void FHttpRequestImpl::Abandon()
{
	MarkCancelled();
	Response.Reset();
}

void FHttpRequestImpl::RunCompletion()
{
	// A copy: the handler may rebind this request's delegate or send it again.
	const FHttpRequestCompleteDelegate Handler = Completion;
	// The last argument is true whenever a response exists, so it is true for a 500 as well.
	Handler.ExecuteIfBound(AsShared(), Response, Response.IsValid());
}
