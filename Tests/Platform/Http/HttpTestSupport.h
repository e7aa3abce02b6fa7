#pragma once

// The server library's configuration (TLS support) comes from its pkg-config flags.
#include <httplib.h>

#include "Http/HttpModule.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

// Readable failures: gtest prints text as text.
inline void PrintTo(const FString& S, std::ostream* Os) { *Os << '"' << S.ToUtf8() << '"'; }

// How long a test waits at most for requests that should complete: generous, so a loaded machine
// still gets there, while a request that hangs still fails. Waits end as soon as they complete.
constexpr double WaitLimitSeconds = 60.0;

// One completion as a handler saw it.
struct FSeenCompletion
{
	FHttpRequestPtr Request;
	FHttpResponsePtr Response;
	bool bConnected = false;
	std::thread::id Thread;
};

inline void RecordCompletions(const FHttpRequestRef& Request, TArray<FSeenCompletion>& Out)
{
	Request->OnProcessRequestComplete().BindLambda(
	    [&Out](FHttpRequestPtr Req, FHttpResponsePtr Resp, bool bConnected) {
		    Out.Add({Req, Resp, bConnected, std::this_thread::get_id()});
	    });
}

// A loopback server on a free port, serving on its own thread while the test drives the client.
class FLoopbackServer
{
public:
	explicit FLoopbackServer(std::unique_ptr<httplib::Server> InServer = std::make_unique<httplib::Server>()) : Server(std::move(InServer))
	{
		// Connections libcurl keeps open must not hold the server's stop for long.
		Server->set_keep_alive_timeout(1);
		// Replies go out at once instead of waiting on the client's delayed acknowledgement.
		Server->set_tcp_nodelay(true);
	}
	~FLoopbackServer() { Stop(); }

	httplib::Server& operator*() { return *Server; }
	httplib::Server* operator->() { return Server.get(); }

	bool Start()
	{
		Port = Server->bind_to_any_port("127.0.0.1");
		if (Port <= 0)
		{
			return false;
		}
		Thread = std::thread([this] { Server->listen_after_bind(); });
		for (int I = 0; I < 2000 && !Server->is_running(); ++I)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return Server->is_running();
	}

	// Releases handlers still waiting in Hold, then stops serving.
	void Stop()
	{
		{
			std::lock_guard<std::mutex> Lock(HoldMutex);
			bReleased = true;
		}
		HoldSignal.notify_all();
		if (Thread.joinable())
		{
			Server->stop();
			Thread.join();
		}
	}

	// In a handler: waits Milliseconds, or less when the server stops.
	void Hold(int Milliseconds)
	{
		std::unique_lock<std::mutex> Lock(HoldMutex);
		HoldSignal.wait_for(Lock, std::chrono::milliseconds(Milliseconds), [this] { return bReleased; });
	}

	FString Url(const char* PathAndQuery, const char* Scheme = "http", const char* Host = "127.0.0.1") const
	{
		return FString(std::string(Scheme) + "://" + Host + ":" + std::to_string(Port) + PathAndQuery);
	}

	int Port = 0;

private:
	std::unique_ptr<httplib::Server> Server;
	std::thread Thread;
	std::mutex HoldMutex;
	std::condition_variable HoldSignal;
	bool bReleased = false;
};

// A loopback port that refuses connections: bound, never listening, for as long as this lives.
class FRefusingPort
{
public:
	FRefusingPort()
	{
		Socket = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Addr{};
		Addr.sin_family = AF_INET;
		Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Len = sizeof(Addr);
		if (Socket >= 0 && ::bind(Socket, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) == 0 &&
		    ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Addr), &Len) == 0)
		{
			Port = ntohs(Addr.sin_port);
		}
	}
	~FRefusingPort()
	{
		if (Socket >= 0)
		{
			::close(Socket);
		}
	}
	FRefusingPort(const FRefusingPort&) = delete;
	FRefusingPort& operator=(const FRefusingPort&) = delete;

	FString Url(const char* PathAndQuery) const { return FString("http://127.0.0.1:" + std::to_string(Port) + PathAndQuery); }

	int Port = 0;

private:
	int Socket = -1;
};
