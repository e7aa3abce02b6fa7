#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "DataServer/FaultInjector.h"
#include "DataServer/Service.h"

namespace DataServer
{

	// How long and how much a client may take. Connections are read and written by the
	// event threads, so a slow or idle client holds no worker; these bound what it holds at all.
	struct HttpLimits
	{
		int HeadMillis = 5000;  // from a request's first byte to the end of its head
		int BodyMillis = 10000; // from the end of the head to the end of the body
		int IdleMillis = 3000;  // a connection with no request under way
		int WriteMillis = 10000;
		int StopMillis = 400; // answers under way when stopping get this long to go out
		size_t MaxConnections = 4096;
		size_t MaxPerAddress = 256;
		size_t MaxLineBytes = 8192;
		size_t MaxHeadBytes = 16384;
		size_t MaxBodyBytes = 4 * 1024 * 1024;
		size_t MaxParams = 1000;             // query and form body together
		size_t MaxBusyPerAddress = 8;        // requests of one address answered at once; the rest wait in order
		size_t MaxHeldBytes = 256 << 20;     // request and answer bytes held for requests under way, in all
		size_t TrimAfterBytes = 1024 * 1024; // a request this large gives its memory back when answered
	};

	// The HTTP/1.1 front of a Service on 127.0.0.1, on libmicrohttpd: a few event threads read
	// and write the connections, every whole GET and POST goes to the router on a pool of
	// workers, through the fault injector, and is recorded in the request log.
	class HttpServer
	{
	public:
		explicit HttpServer(Service& service, HttpLimits limits = {});
		~HttpServer();
		HttpServer(const HttpServer&) = delete;
		HttpServer& operator=(const HttpServer&) = delete;

		// Binds to the port (0 = any free one) and listens; returns the port, or -1.
		int Bind(int port);
		// Serves until a stop is asked for; call after Bind.
		void Serve();
		// Serves on a thread of its own.
		void Start();
		// Asks the server to stop; safe in a signal handler. Serve returns once the answers
		// under way went out (at most StopMillis later).
		void RequestStop();
		// RequestStop, then waits for the thread Start made.
		void Stop();
		int Port() const { return BoundPort; }
		// The listen queue length asked of the system.
		int Backlog() const { return BacklogValue; }
		// Request and answer bytes held right now for requests under way.
		size_t HeldBytes() const;

	private:
		struct Impl;
		std::unique_ptr<Impl> Self;
		int BoundPort = -1;
		int BacklogValue = 0;
		std::thread Worker;
	};

} // namespace DataServer
