#pragma once

#include "Core/CoreMinimal.h"

class IHttpRequest;
class IHttpResponse;

using FHttpRequestPtr = TSharedPtr<IHttpRequest>;
using FHttpResponsePtr = TSharedPtr<IHttpResponse>;
using FHttpRequestRef = TSharedRef<IHttpRequest>;
using FHttpResponseRef = TSharedRef<IHttpResponse>;

// Runs on the game thread once per processed request. Response is null when no reply came
// (refused, unknown host, time-out, TLS failure, cancelled); any HTTP status is a reply.
DECLARE_DELEGATE_ThreeParams(
    FHttpRequestCompleteDelegate, FHttpRequestPtr /*Request*/, FHttpResponsePtr /*Response*/, bool /*bConnectedSuccessfully*/);
