#pragma once

#include "Http/Interfaces/IHttpRequest.h"

#include <poll.h>
#include <vector>

// What a transport is given: a copy of the request taken when it started.
struct FHttpTransportRequest
{
	uint64 Id = 0;
	FString Url;
	FString Verb;
	// Names are unique (ignoring case), in the order they were first set.
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Body;
	// Connect + transfer limit; 0 means none.
	float TimeoutSeconds = 0.f;
};

// How a transfer ended. bConnected with any ResponseCode is a reply; otherwise there was none.
struct FHttpTransportReply
{
	uint64 Id = 0;
	bool bConnected = false;
	int32 ResponseCode = 0;
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Body;
	EHttpFailureReason FailureReason = EHttpFailureReason::None;
	// Why there was no reply, for the log.
	FString Error;

	static FHttpTransportReply NoResponse(uint64 InId, EHttpFailureReason Reason, const FString& InError)
	{
		FHttpTransportReply R;
		R.Id = InId;
		R.FailureReason = Reason;
		R.Error = InError;
		return R;
	}
};

// Moves requests over the wire, behind FHttpModule. Every call comes from the game thread; a transport
// never calls back into game code: finished transfers are collected by Poll, from the module's pump.
class IHttpTransport
{
public:
	virtual ~IHttpTransport() = default;

	// Begins a transfer. Failures to start are reported through Poll like any other.
	virtual void Start(const FHttpTransportRequest& Request) = 0;
	// Drops a transfer; Poll never reports it afterwards.
	virtual void Cancel(uint64 Id) = 0;
	// Advances transfers without blocking and appends the ones that ended.
	virtual void Poll(TArray<FHttpTransportReply>& OutFinished) = 0;
	// Blocks until there may be progress, at most MaxSeconds.
	virtual void Wait(double MaxSeconds) = 0;
	// For a wait of the whole loop while transfers are in flight: the sockets to watch, and how long at
	// most to wait (only ever lowered). A transport without sockets asks to be polled soon.
	virtual void AddWaitHandles(std::vector<pollfd>& Fds, double& MaxSeconds) { MaxSeconds = MaxSeconds < 0.005 ? MaxSeconds : 0.005; }
	// Extra certificate authorities trusted for HTTPS, on top of the system's; empty for none.
	virtual void SetCaFile(const FString& Path) {}
	// Drops every transfer.
	virtual void Shutdown() = 0;
};
