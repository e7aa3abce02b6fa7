/*
 * Runs HTTP requests for the game: it numbers each one, hands it to a transport and delivers the
 * reply from Tick. InFlight owns a request from its start until its reply is delivered, so callers
 * may let go of theirs. Failures found locally and cancellations become replies in LocalReplies
 * and take the same path as network ones, so completions run from Tick and not from inside the
 * starting or cancelling call. Something must therefore keep calling Tick, or PumpUntil, which
 * calls it.
 */
#include "Http/HttpModule.h"

#include "Http/Private/CurlTransport.h"
#include "Http/Private/HttpRequestImpl.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

DEFINE_LOG_CATEGORY(LogHttp);

FHttpModule& FHttpModule::Get()
{
	static FHttpModule Instance;
	return Instance;
}

FHttpModule::FHttpModule()
{
	if (const char* Env = std::getenv("KALV_HTTP_CA_FILE"))
	{
		CaFile = FString(Env);
	}
}

FHttpModule::~FHttpModule()
{
	// At exit: no logging and no callbacks, other singletons may be gone already.
	for (auto& [Id, Request] : InFlight)
	{
		Request->Abandon();
	}
	// Requests go first, then the transport, and libcurl's global cleanup last, since it must not
	// run while the transport still holds libcurl handles.
	InFlight.clear();
	LocalReplies.Empty();
	Transport.Reset();
	if (bCurlInitialised)
	{
		KalvCurlGlobalCleanup();
	}
}

TSharedRef<IHttpRequest> FHttpModule::CreateRequest() { return MakeShared<FHttpRequestImpl>(); }

IHttpTransport& FHttpModule::EnsureTransport()
{
	// Made on first use. After SetTransport with null or a Shutdown of the curl transport, the
	// next request builds a new one, while the global initialisation is done only once.
	if (!Transport)
	{
		if (!bCurlInitialised)
		{
			KalvCurlGlobalInit();
			bCurlInitialised = true;
		}
		Transport = KalvMakeCurlTransport();
		bCustomTransport = false;
		Transport->SetCaFile(CaFile);
	}
	return *Transport;
}

bool FHttpModule::StartRequest(const TSharedRef<FHttpRequestImpl>& Request)
{
	const uint64 Id = NextId++;
	Request->BeginProcessing(Id);
	// Registered before validation, because Deliver drops replies whose id is not in flight; a
	// rejected request still completes on a later Tick although this returns false.
	InFlight.emplace(Id, Request);
	const FString Problem = Request->Validate();
	if (!Problem.IsEmpty())
	{
		LocalReplies.Add(FHttpTransportReply::NoResponse(Id, EHttpFailureReason::Other, Problem));
		return false;
	}
	UE_LOG(LogHttp, Verbose, TEXT("%s"), *Request->DescribeForLog());
	EnsureTransport().Start(Request->MakeTransportRequest(HttpTimeout));
	return true;
}

void FHttpModule::CancelRequest(FHttpRequestImpl& Request)
{
	if (Request.GetStatus() != EHttpRequestStatus::Processing || InFlight.find(Request.GetId()) == InFlight.end())
	{
		return;
	}
	if (Transport)
	{
		// The transport is told first, then a local reply finishes the request. Should a second
		// reply with this id turn up, Deliver finds nothing and ignores it.
		Transport->Cancel(Request.GetId());
	}
	Request.MarkCancelled();
	LocalReplies.Add(FHttpTransportReply::NoResponse(Request.GetId(), EHttpFailureReason::Cancelled, TEXT("cancelled")));
}

void FHttpModule::Deliver(FHttpTransportReply&& Reply)
{
	const auto It = InFlight.find(Reply.Id);
	if (It == InFlight.end())
	{
		return;
	}
	const TSharedPtr<FHttpRequestImpl> Request = std::move(It->second);
	// Removed before the completion runs, so the handler sees this request as no longer in flight
	// and may start new ones. The local pointer keeps the request alive until the handler returns.
	InFlight.erase(It);
	Request->Finish(std::move(Reply));
	Request->RunCompletion();
}

void FHttpModule::Tick(float /*DeltaSeconds*/)
{
	// Collected first, delivered after: a completion may start, cancel or pump requests itself.
	TArray<FHttpTransportReply> Ready = std::move(LocalReplies);
	LocalReplies.Empty();
	if (Transport)
	{
		Transport->Poll(Ready);
	}
	for (FHttpTransportReply& Reply : Ready)
	{
		Deliver(std::move(Reply));
	}
}

void FHttpModule::AddWaitHandles(std::vector<pollfd>& Fds, double& MaxSeconds)
{
	if (!LocalReplies.IsEmpty())
	{
		// A reply is already waiting, so the caller must not sleep before its next Tick.
		MaxSeconds = 0.0;
		return;
	}
	if (Transport && !InFlight.empty())
	{
		Transport->AddWaitHandles(Fds, MaxSeconds);
	}
}

void FHttpModule::WaitBriefly(double MaxSeconds)
{
	if (!LocalReplies.IsEmpty())
	{
		return;
	}
	if (Transport && !InFlight.empty())
	{
		Transport->Wait(MaxSeconds);
		return;
	}
	// With nothing in flight there is no socket to wait on, so it naps for at most a millisecond.
	std::this_thread::sleep_for(std::chrono::duration<double>(std::min(MaxSeconds, 0.001)));
}

bool FHttpModule::PumpUntil(const TFunction<bool()>& Predicate, double TimeoutSeconds)
{
	using FClock = std::chrono::steady_clock;
	const FClock::time_point Deadline =
	    FClock::now() + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(TimeoutSeconds));
	while (true)
	{
		// Ticks and tests before looking at the clock, so even a timeout of 0 delivers what is
		// ready and checks once. Waits are cut to 0.05 seconds so the predicate is tested
		// regularly.
		Tick(0.f);
		if (Predicate())
		{
			return true;
		}
		const double Remaining = std::chrono::duration<double>(Deadline - FClock::now()).count();
		if (Remaining <= 0.0)
		{
			return false;
		}
		WaitBriefly(std::min(Remaining, 0.05));
	}
}

bool FHttpModule::WaitForAll(double TimeoutSeconds)
{
	// Rejected and cancelled requests count too, as they stay in flight until their local reply is
	// delivered.
	return PumpUntil([this] { return InFlight.empty(); }, TimeoutSeconds);
}

// Negative values become 0. The value is read when a request starts, so those already running keep
// theirs.
void FHttpModule::SetHttpTimeout(float TimeoutSeconds) { HttpTimeout = TimeoutSeconds > 0.f ? TimeoutSeconds : 0.f; }

void FHttpModule::SetCaFile(const FString& Path)
{
	CaFile = Path;
	if (Transport)
	{
		Transport->SetCaFile(CaFile);
	}
}

void FHttpModule::DropAll()
{
	// Taken out first: releasing a request may release whatever its handler captured.
	std::map<uint64, TSharedPtr<FHttpRequestImpl>> Dropped;
	Dropped.swap(InFlight);
	LocalReplies.Empty();
	for (auto& [Id, Request] : Dropped)
	{
		if (Transport)
		{
			Transport->Cancel(Id);
		}
		Request->Abandon();
	}
	if (!Dropped.empty())
	{
		UE_LOG(LogHttp, Log, TEXT("%d request(s) in flight dropped"), static_cast<int32>(Dropped.size()));
	}
}

void FHttpModule::SetTransport(TSharedPtr<IHttpTransport> InTransport)
{
	// Requests belong to the old transport, so they are dropped before it is shut down and
	// replaced.
	DropAll();
	if (Transport)
	{
		Transport->Shutdown();
	}
	Transport = std::move(InTransport);
	// Passing null clears the flag, and EnsureTransport will build the curl transport when next
	// needed.
	bCustomTransport = Transport.IsValid();
	if (Transport)
	{
		Transport->SetCaFile(CaFile);
	}
}

void FHttpModule::Shutdown()
{
	DropAll();
	if (Transport)
	{
		Transport->Shutdown();
		// libcurl's connections close with its transport; a test's transport stays for inspection.
		if (!bCustomTransport)
		{
			Transport.Reset();
		}
	}
}
