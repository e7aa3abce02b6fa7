#pragma once

#include <memory>
#include <string>
#include <thread>

#include "DataServer/FaultInjector.h"
#include "DataServer/Service.h"

namespace DataServer
{

	// The HTTP front of a Service on 127.0.0.1: every GET and POST goes to the router,
	// through the fault injector, and is recorded in the request log.
	class HttpServer
	{
	public:
		explicit HttpServer(Service& service);
		~HttpServer();
		HttpServer(const HttpServer&) = delete;
		HttpServer& operator=(const HttpServer&) = delete;

		// Binds to the port (0 = any free one) and returns the port, or -1.
		int Bind(int port);
		// Serves until Stop; call after Bind.
		void Serve();
		// Serves on a thread of its own.
		void Start();
		void Stop();
		int Port() const { return BoundPort; }

	private:
		struct Impl;
		std::unique_ptr<Impl> Self;
		int BoundPort = -1;
		std::thread Worker;
	};

} // namespace DataServer
