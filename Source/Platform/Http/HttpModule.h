#pragma once

#include "Http/HttpTransport.h"
#include "Http/Interfaces/IHttpRequest.h"
#include "Http/Interfaces/IHttpResponse.h"

#include <map>

class FHttpRequestImpl;

DECLARE_LOG_CATEGORY_EXTERN(LogHttp, Log, All);

// The engine's HTTP module: makes requests and delivers their completions on the game thread, from
// Tick, which the main loop calls every frame. Transfers run on libcurl's multi interface and advance
// only inside Tick (and the waiting helpers), so no handler ever runs on another thread. A test may
// install a transport of its own. Game thread only.
class FHttpModule
{
public:
	static FHttpModule& Get();

	TSharedRef<IHttpRequest> CreateRequest();

	// Advances transfers and runs the completions of the ones that ended.
	void Tick(float DeltaSeconds);
	// Pumps until no request is in flight; false when TimeoutSeconds passed first.
	bool WaitForAll(double TimeoutSeconds);
	// Pumps until Predicate holds (checked after each pump); false when TimeoutSeconds passed first.
	bool PumpUntil(const TFunction<bool()>& Predicate, double TimeoutSeconds);
	// For the main loop's rest: the sockets whose activity may complete a request, and how long at most
	// it may wait (only ever lowered; 0 when a completion is ready to deliver).
	void AddWaitHandles(std::vector<pollfd>& Fds, double& MaxSeconds);
	// Requests started whose completion has not run yet.
	int32 GetNumRequestsInFlight() const { return static_cast<int32>(InFlight.size()); }

	// Default connect + transfer limit of a request, in seconds (30 unless set; 0: none).
	void SetHttpTimeout(float TimeoutSeconds);
	float GetHttpTimeout() const { return HttpTimeout; }
	// A PEM file of certificate authorities trusted on top of the system's, for a server with a
	// certificate of its own. Starts from the KALV_HTTP_CA_FILE environment variable. Empty for none.
	void SetCaFile(const FString& Path);
	FString GetCaFile() const { return CaFile; }

	// Installs a transport (tests); null goes back to libcurl. Requests in flight on the previous
	// transport are dropped without their completions.
	void SetTransport(TSharedPtr<IHttpTransport> InTransport);
	TSharedPtr<IHttpTransport> GetTransport() const { return Transport; }

	// Drops every request in flight without running its completion and closes connections. A request
	// made afterwards starts the module again.
	void Shutdown();

	FHttpModule(const FHttpModule&) = delete;
	FHttpModule& operator=(const FHttpModule&) = delete;

private:
	friend class FHttpRequestImpl;

	FHttpModule();
	~FHttpModule();

	// From FHttpRequestImpl.
	bool StartRequest(const TSharedRef<FHttpRequestImpl>& Request);
	void CancelRequest(FHttpRequestImpl& Request);

	IHttpTransport& EnsureTransport();
	void DropAll();
	void Deliver(FHttpTransportReply&& Reply);
	// Waits for progress when nothing is ready to deliver.
	void WaitBriefly(double MaxSeconds);

	TSharedPtr<IHttpTransport> Transport;
	bool bCustomTransport = false;
	// Keeps every request alive until its completion ran.
	std::map<uint64, TSharedPtr<FHttpRequestImpl>> InFlight;
	// Completions decided by the module itself (cancelled, could not start), delivered from the next pump.
	TArray<FHttpTransportReply> LocalReplies;
	uint64 NextId = 1;
	float HttpTimeout = 30.f;
	FString CaFile;
	bool bCurlInitialised = false;
};
