#include "DataServer/HttpServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>

#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		bool SameEndpoint(const sockaddr_storage& a, const std::string& ip, int port)
		{
			char text[INET6_ADDRSTRLEN] = {};
			int p = -1;
			if (a.ss_family == AF_INET)
			{
				const auto* in = reinterpret_cast<const sockaddr_in*>(&a);
				inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
				p = ntohs(in->sin_port);
			}
			else if (a.ss_family == AF_INET6)
			{
				const auto* in = reinterpret_cast<const sockaddr_in6*>(&a);
				inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
				p = ntohs(in->sin6_port);
			}
			else
			{
				return false;
			}
			return p == port && ip == text;
		}

		// The HTTP library does not hand its socket to handlers; a dropped request finds it by
		// its two endpoints and shuts it down, so the client gets no byte of an answer.
		void CloseConnectionOf(const httplib::Request& req)
		{
			DIR* dir = opendir("/proc/self/fd");
			if (!dir)
				return;
			while (dirent* entry = readdir(dir))
			{
				const int fd = std::atoi(entry->d_name);
				if (fd <= 2 || fd == dirfd(dir))
					continue;
				struct stat st
				{
				};
				if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode))
					continue;
				sockaddr_storage local{}, peer{};
				socklen_t localSize = sizeof local, peerSize = sizeof peer;
				if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0)
					continue;
				if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
					continue;
				if (SameEndpoint(local, req.local_addr, req.local_port) && SameEndpoint(peer, req.remote_addr, req.remote_port))
				{
					shutdown(fd, SHUT_RDWR);
					break;
				}
			}
			closedir(dir);
		}

		bool IsFormBody(const httplib::Request& req)
		{
			const std::string type = req.get_header_value("Content-Type");
			return type.empty() || StartsWithNoCase(type, "application/x-www-form-urlencoded");
		}

		// Set while a request runs through the router, so the library's logger can tell the
		// requests it answered by itself (malformed ones) and record those too.
		thread_local bool HandledHere = false;

	} // namespace

	struct HttpServer::Impl
	{
		explicit Impl(Service& service) : App(service), Faults(service.Settings().Faults) {}

		void Handle(const httplib::Request& req, std::string body, httplib::Response& res)
		{
			HandledHere = true;
			const auto started = std::chrono::steady_clock::now();
			const bool form = IsFormBody(req);
			Request request = Request::From(req.method, req.target, form ? body : std::string());
			if (!form)
				request.Body = std::move(body);
			request.RemoteAddr = req.remote_addr;

			// The statistics path stays out of the faults, or a test could not read them.
			const bool internal = request.Path.rfind("/__", 0) == 0;
			const FaultPlan plan = internal ? FaultPlan{} : Faults.Plan(request.Path);

			RequestLogEntry entry;
			entry.Time = App.Time().Now();
			entry.Method = req.method;
			entry.Route = App.RouteName(request);
			entry.Query = RequestLog::MaskedParams(request);
			entry.Fault = plan.Describe();

			Reply reply;
			if (!plan.Drop)
			{
				reply = App.Handle(request);
				Faults.Apply(plan, reply);
			}
			if (plan.DelayMs > 0)
				std::this_thread::sleep_for(std::chrono::milliseconds(plan.DelayMs));

			entry.Millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
			if (!plan.Drop)
			{
				res.status = reply.Status;
				if (!reply.Error.empty())
					res.set_header("X-Error", reply.Error);
				res.set_content(reply.Body, reply.ContentType.c_str());
				entry.Status = reply.Status;
				entry.Bytes = reply.Body.size();
			}
			// Recorded before a dropped connection closes, so a client that sees the close can
			// already find the request in the statistics.
			if (!internal)
			{
				if (App.Settings().LogRequests)
					std::cerr << RequestLog::Line(entry) << '\n';
				App.Log().Record(std::move(entry));
			}
			if (plan.Drop)
				CloseConnectionOf(req);
		}

		Service& App;
		FaultInjector Faults;
		httplib::Server Http;
	};

	HttpServer::HttpServer(Service& service) : Self(std::make_unique<Impl>(service))
	{
		// A client that goes away mid-answer (or a dropped connection) must not end the process.
		std::signal(SIGPIPE, SIG_IGN);
		const int threads = service.Settings().Threads;
		Self->Http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
		Self->Http.set_payload_max_length(4 * 1024 * 1024);
		// Small answers go out at once rather than waiting on the client's delayed ACK.
		Self->Http.set_tcp_nodelay(true);
		Self->Http.set_read_timeout(10);
		Self->Http.set_write_timeout(10);
		Self->Http.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Self->Handle(req, {}, res); });
		// A POST without Content-Length or chunked coding has no body; the library would wait
		// for one until the read time-out, so the body is read here only when announced.
		Self->Http.Post(".*",
		    [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader)
		    {
			    if (req.is_multipart_form_data())
			    {
				    res.status = 415;
				    res.set_header("X-Error", "multipart bodies are not accepted");
				    res.set_content("0", "text/plain; charset=utf-8");
				    return;
			    }
			    std::string body;
			    const bool announced =
			        req.has_header("Content-Length") || req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
			    if (announced && !reader(
			                         [&body](const char* data, size_t size)
			                         {
				                         body.append(data, size);
				                         return true;
			                         }))
			    {
				    // Too large or cut off; the library's logger records it.
				    if (res.status < 400)
					    res.status = 400;
				    res.set_header("X-Error", "unreadable body");
				    res.set_content("0", "text/plain; charset=utf-8");
				    return;
			    }
			    Self->Handle(req, std::move(body), res);
		    });
		Self->Http.set_logger(
		    [this](const httplib::Request& req, const httplib::Response& res)
		    {
			    if (HandledHere)
			    {
				    HandledHere = false;
				    return;
			    }
			    RequestLogEntry entry;
			    entry.Time = Self->App.Time().Now();
			    entry.Method = req.method;
			    entry.Route = "(malformed)";
			    entry.Status = res.status;
			    entry.Bytes = res.body.size();
			    if (Self->App.Settings().LogRequests)
				    std::cerr << RequestLog::Line(entry) << '\n';
			    Self->App.Log().Record(std::move(entry));
		    });
		// Errors the library answers itself (a request line too long, a body too large).
		Self->Http.set_error_handler(
		    [](const httplib::Request&, httplib::Response& res)
		    {
			    if (res.body.empty())
			    {
				    res.set_header("X-Error", "malformed request");
				    res.set_content("0", "text/plain; charset=utf-8");
			    }
		    });
		Self->Http.set_exception_handler(
		    [](const httplib::Request&, httplib::Response& res, std::exception_ptr)
		    {
			    res.status = 500;
			    res.set_header("X-Error", "internal error");
			    res.set_content("0", "text/plain; charset=utf-8");
		    });
	}

	HttpServer::~HttpServer() { Stop(); }

	int HttpServer::Bind(int port)
	{
		if (port == 0)
		{
			BoundPort = Self->Http.bind_to_any_port("127.0.0.1");
		}
		else
		{
			BoundPort = Self->Http.bind_to_port("127.0.0.1", port) ? port : -1;
		}
		return BoundPort;
	}

	void HttpServer::Serve() { Self->Http.listen_after_bind(); }

	void HttpServer::Start()
	{
		if (BoundPort < 0)
			return;
		Worker = std::thread([this] { Serve(); });
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (!Self->Http.is_running() && std::chrono::steady_clock::now() < deadline)
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	void HttpServer::Stop()
	{
		Self->Http.stop();
		if (Worker.joinable())
			Worker.join();
	}

} // namespace DataServer
