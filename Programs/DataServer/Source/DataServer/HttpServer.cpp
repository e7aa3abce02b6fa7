#include "DataServer/HttpServer.h"

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <malloc.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "DataServer/Text.h"
#include "DataServer/WorkerPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define KALV_ASAN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALV_ASAN_ALLOCATOR 1
#endif
#endif
#ifdef KALV_ASAN_ALLOCATOR
// The address sanitizer's allocator: freed blocks wait in its quarantine until purged.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace DataServer
{
	namespace
	{

		using SteadyClock = std::chrono::steady_clock;
		using TimePoint = SteadyClock::time_point;

		TimePoint After(int millis) { return SteadyClock::now() + std::chrono::milliseconds(millis); }

		constexpr uint64_t ListenKey = 0;
		constexpr uint64_t WakeKey = 1;
		constexpr uint64_t LibraryKey = 2;

		std::string AddressText(const sockaddr* a)
		{
			char text[INET6_ADDRSTRLEN] = {};
			if (a && a->sa_family == AF_INET)
				inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
			else if (a && a->sa_family == AF_INET6)
				inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
			return text;
		}

		// The kernel caps a larger backlog at this value anyway; asking for it keeps a burst of
		// connection attempts from being dropped (each drop costs the client a 1 s retry).
		int SystemBacklog()
		{
			std::ifstream file("/proc/sys/net/core/somaxconn");
			int value = 0;
			if (file >> value && value > 0)
				return value;
			return SOMAXCONN;
		}

		// Freed memory goes back to the system: every allocator arena is trimmed, not only the
		// calling thread's, since request bodies are read on the event thread.
		void ReleaseFreedMemory()
		{
#ifdef KALV_ASAN_ALLOCATOR
			__sanitizer_purge_allocator();
#else
			malloc_trim(0);
#endif
		}

		// Bytes the kernel received on the socket so far: tells an idle connection from one
		// whose request head has begun but not yet reached the library's parser.
		uint64_t BytesReceived(int fd)
		{
			tcp_info info{};
			socklen_t size = sizeof info;
			if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0)
				return 0;
			return info.tcpi_bytes_received;
		}

		bool IsTokenChar(unsigned char c) { return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr; }

		bool IsFormBody(const std::string& type) { return type.empty() || StartsWithNoCase(type, "application/x-www-form-urlencoded"); }

		std::string OneLine(std::string text)
		{
			std::replace_if(
			    text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
			return text;
		}

		// The few answers the server sends on a socket the library is not answering: a
		// connection refused before it was handed over, or a request that ran out of time.
		std::string RawRefusal(int status, const char* why)
		{
			const char* reason = status == 408 ? "Request Timeout" : "Service Unavailable";
			return "HTTP/1.1 " + std::to_string(status) + " " + reason +
			       "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 1\r\nX-Error: " + why + "\r\nConnection: close\r\n\r\n0";
		}

		// Counts the non-empty items of a form text as it arrives, without keeping it.
		struct ParamCounter
		{
			size_t Count = 0;
			bool InItem = false;
			void Feed(const char* data, size_t size)
			{
				for (size_t i = 0; i < size; ++i)
				{
					if (data[i] == '&')
						InItem = false;
					else if (!InItem)
					{
						InItem = true;
						++Count;
					}
				}
			}
		};

		enum class Phase
		{
			Idle,     // no byte of a request yet
			Head,     // a request head is arriving
			Body,     // its body is arriving
			Handling, // a worker answers it; the connection is suspended meanwhile
			Delayed,  // the answer waits for an injected delay
			Writing,  // the library sends the answer
			Refused   // a timeout refusal went out; the connection closes
		};

		// What the event threads share.
		struct SharedState
		{
			SharedState(Service& service, HttpLimits limits)
			    : App(service), Faults(service.Settings().Faults), Limits(limits),
			      Pool(std::max(1, service.Settings().Threads), limits.MaxBusyPerAddress)
			{
			}
			Service& App;
			FaultInjector Faults;
			HttpLimits Limits;
			WorkerPool Pool;
			std::atomic<size_t> Held{0};
			std::atomic<bool> StopAsked{false};
			size_t Connections = 0; // under AddressMutex, as PerAddress
			std::mutex AddressMutex;
			std::unordered_map<std::string, size_t> PerAddress;
			int ListenFd = -1;
		};

		// One event thread with an instance of the library of its own: it accepts connections
		// from the shared listening socket and reads and writes them, so sending answers is
		// spread over a few threads.
		struct EventLoop
		{
			struct Exchange;

			struct Conn
			{
				MHD_Connection* Mhd = nullptr;
				int Fd = -1;
				std::string Peer;
				Phase At = Phase::Idle;
				TimePoint Deadline;
				uint64_t ReceivedMark = 0;
				Exchange* Current = nullptr;
				bool ShutDown = false;
			};

			// One request from its head to its answer.
			struct Exchange
			{
				Conn* Owner = nullptr;
				MHD_Connection* Mhd = nullptr;
				std::string Target; // as sent, query included
				std::string Method;
				std::string ContentType;
				bool Started = false;
				bool Form = true;
				std::string Body;
				ParamCounter Params;
				size_t Reserved = 0; // bytes counted in Held for the body
				std::optional<Reply> Refusal;
				const char* RefusalRoute = "(malformed)";
				bool TimedOut = false;
				// Filled by the worker before it resumes the connection.
				std::atomic<bool> Answered{false};
				Reply Answer;
				bool Drop = false;
				int DelayMs = 0;
				bool DelaySpent = false;
				bool Suspended = false;
			};

			// An answer's bytes, owned by the library's response until it has sent them.
			struct HeldReply
			{
				EventLoop* Server;
				std::string Body;
			};

			explicit EventLoop(SharedState& shared)
			    : Common(shared), App(shared.App), Faults(shared.Faults), Limits(shared.Limits), Pool(shared.Pool), Held(shared.Held),
			      StopAsked(shared.StopAsked), ListenFd(shared.ListenFd)
			{
				Epoll = epoll_create1(EPOLL_CLOEXEC);
				WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
				epoll_event ev{};
				ev.events = EPOLLIN;
				ev.data.u64 = WakeKey;
				epoll_ctl(Epoll, EPOLL_CTL_ADD, WakeFd, &ev);
			}

			~EventLoop()
			{
				ShutDownLibrary();
				if (Epoll >= 0)
					close(Epoll);
				if (WakeFd >= 0)
					close(WakeFd);
			}

			// ---- the library ----

			bool StartLibrary()
			{
				// The backstop for a connection the deadlines below somehow miss; they are tighter.
				const int longest = std::max({Limits.HeadMillis, Limits.BodyMillis, Limits.IdleMillis, Limits.WriteMillis});
				const unsigned backstop = static_cast<unsigned>(longest / 1000 + 2);
				// The library keeps a request head, and an entry per query parameter, in the
				// connection's memory: room for a head well over the limits and for a query of more
				// parameters than allowed, so that refusing those is ours ("0" and a reason).
				const size_t memory = 2 * (Limits.MaxLineBytes + Limits.MaxHeadBytes + Limits.MaxParams * 64) + 16384;
				Daemon = MHD_start_daemon(MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_NO_LISTEN_SOCKET | MHD_USE_ERROR_LOG, 0,
				    nullptr, nullptr, &EventLoop::OnRequest, this, MHD_OPTION_EXTERNAL_LOGGER, &EventLoop::OnLibraryLog, this,
				    MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(Limits.MaxConnections), MHD_OPTION_PER_IP_CONNECTION_LIMIT,
				    static_cast<unsigned>(Limits.MaxPerAddress), MHD_OPTION_CONNECTION_TIMEOUT, backstop,
				    MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory, MHD_OPTION_CONNECTION_MEMORY_INCREMENT, static_cast<size_t>(32768),
				    MHD_OPTION_NOTIFY_CONNECTION, &EventLoop::OnConnection, this, MHD_OPTION_NOTIFY_COMPLETED, &EventLoop::OnCompleted,
				    this, MHD_OPTION_URI_LOG_CALLBACK, &EventLoop::OnRequestLine, this, MHD_OPTION_SIGPIPE_HANDLED_BY_APP, 1,
				    MHD_OPTION_END);
				if (!Daemon)
					return false;
				const MHD_DaemonInfo* info = MHD_get_daemon_info(Daemon, MHD_DAEMON_INFO_EPOLL_FD);
				if (!info)
					return false;
				epoll_event ev{};
				ev.events = EPOLLIN;
				ev.data.u64 = LibraryKey;
				if (Epoll < 0 || WakeFd < 0 || epoll_ctl(Epoll, EPOLL_CTL_ADD, info->epoll_fd, &ev) != 0)
					return false;
				return WatchListener();
			}

			// One loop is woken per new connection, not all of them.
			bool WatchListener()
			{
				epoll_event ev{};
				ev.events = EPOLLIN | EPOLLEXCLUSIVE;
				ev.data.u64 = ListenKey;
				return epoll_ctl(Epoll, EPOLL_CTL_ADD, ListenFd, &ev) == 0;
			}

			void ShutDownLibrary()
			{
				if (!Daemon)
					return;
				// The library refuses to stop with a suspended connection: those whose job never ran
				// are let go without an answer.
				for (Conn* c : Conns)
				{
					if (c->Current && c->Current->Suspended)
					{
						c->Current->Drop = true;
						c->Current->Suspended = false;
						MHD_resume_connection(c->Mhd);
					}
				}
				MHD_stop_daemon(Daemon);
				Daemon = nullptr;
			}

			static Conn* ConnOf(MHD_Connection* connection)
			{
				const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
				return info ? static_cast<Conn*>(info->socket_context) : nullptr;
			}

			static void OnConnection(void* cls, MHD_Connection* connection, void** context, MHD_ConnectionNotificationCode code)
			{
				EventLoop& self = *static_cast<EventLoop*>(cls);
				if (code == MHD_CONNECTION_NOTIFY_STARTED)
				{
					auto* c = new Conn;
					c->Mhd = connection;
					if (const MHD_ConnectionInfo* fd = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
						c->Fd = fd->connect_fd;
					if (const MHD_ConnectionInfo* from = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS))
						c->Peer = AddressText(from->client_addr);
					self.SetPhase(*c, Phase::Idle, self.Limits.IdleMillis);
					self.Conns.insert(c); // counted when accepted
					*context = c;
					return;
				}
				auto* c = static_cast<Conn*>(*context);
				if (!c)
					return;
				self.Conns.erase(c);
				self.Leave(c->Peer);
				delete c;
				*context = nullptr;
			}

			// The request line has arrived: a request is under way, with the target as sent.
			static void* OnRequestLine(void* cls, const char* uri, MHD_Connection* connection)
			{
				EventLoop& self = *static_cast<EventLoop*>(cls);
				auto* ex = new Exchange;
				ex->Mhd = connection;
				ex->Target = uri ? uri : "";
				if (Conn* c = ConnOf(connection))
				{
					ex->Owner = c;
					c->Current = ex;
					if (c->At == Phase::Idle)
						self.SetPhase(*c, Phase::Head, self.Limits.HeadMillis);
				}
				return ex;
			}

			static void OnCompleted(void* cls, MHD_Connection*, void** context, MHD_RequestTerminationCode)
			{
				EventLoop& self = *static_cast<EventLoop*>(cls);
				auto* ex = static_cast<Exchange*>(*context);
				if (!ex)
					return;
				*context = nullptr;
				self.Release(ex->Reserved);
				if (Conn* c = ex->Owner)
				{
					c->Current = nullptr;
					if (c->At != Phase::Refused)
					{
						self.SetPhase(*c, Phase::Idle, self.Limits.IdleMillis);
						c->ReceivedMark = BytesReceived(c->Fd);
					}
				}
				delete ex;
			}

			// The library answers a malformed request itself; it says so here, and the request log
			// records it as the server's own refusals are.
			static void OnLibraryLog(void* cls, const char* format, va_list args)
			{
				static const char prefix[] = "Error processing request (HTTP response code is %u";
				if (!format || std::strncmp(format, prefix, sizeof prefix - 1) != 0)
					return;
				va_list copy;
				va_copy(copy, args);
				const unsigned status = va_arg(copy, unsigned);
				va_end(copy);
				static_cast<EventLoop*>(cls)->RecordRefusal("", static_cast<int>(status), 0, "(malformed)");
			}

			static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char*, const char* method, const char*,
			    const char* upload, size_t* uploadSize, void** context)
			{
				EventLoop& self = *static_cast<EventLoop*>(cls);
				auto* ex = static_cast<Exchange*>(*context);
				if (!ex)
					return MHD_NO; // every request line makes one
				if (!ex->Started)
				{
					ex->Started = true;
					ex->Method = method ? method : "";
					return self.BeginRequest(*ex);
				}
				if (*uploadSize > 0)
				{
					self.TakeBody(*ex, upload, *uploadSize);
					*uploadSize = 0;
					return MHD_YES;
				}
				return self.CompleteRequest(*ex);
			}

			// ---- one request ----

			struct HeadCheck
			{
				std::optional<size_t> Length;
				bool Chunked = false;
				bool OtherCoding = false;
				bool TwoLengths = false;
				bool BadLength = false;
				bool BadField = false;
				std::string ContentType;
			};

			static MHD_Result OnField(void* cls, MHD_ValueKind, const char* key, size_t keySize, const char* value, size_t valueSize)
			{
				HeadCheck& check = *static_cast<HeadCheck*>(cls);
				const std::string_view name(key ? key : "", keySize);
				const std::string_view text(value ? value : "", valueSize);
				// A blank before the colon, a folded line or a control character in a value lets two
				// readers of the same head see different fields.
				const bool badName = name.empty() || !std::all_of(name.begin(), name.end(),
				                                         [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
				const bool badValue = text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos ||
				                      (value && std::strlen(value) != valueSize);
				if (badName || badValue)
				{
					check.BadField = true;
					return MHD_YES;
				}
				if (EqualsNoCase(name, "Content-Length"))
				{
					const std::optional<size_t> length = ReadInteger<size_t>(Trim(text));
					if (!length)
						check.BadLength = true;
					else if (check.Length && *check.Length != *length)
						check.TwoLengths = true;
					else
						check.Length = *length;
				}
				else if (EqualsNoCase(name, "Transfer-Encoding"))
				{
					if (EqualsNoCase(Trim(text), "chunked"))
						check.Chunked = true;
					else
						check.OtherCoding = true;
				}
				else if (EqualsNoCase(name, "Content-Type"))
				{
					check.ContentType = std::string(Trim(text));
				}
				return MHD_YES;
			}

			static std::string_view Trim(std::string_view s)
			{
				while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
					s.remove_prefix(1);
				while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
					s.remove_suffix(1);
				return s;
			}

			// The head is whole: refused here, or its body awaited.
			MHD_Result BeginRequest(Exchange& ex)
			{
				if (ex.TimedOut || (ex.Owner && ex.Owner->At == Phase::Refused))
					return MHD_NO; // its 408 already went out
				HeadCheck check;
				MHD_get_connection_values_n(ex.Mhd, MHD_HEADER_KIND, &EventLoop::OnField, &check);
				size_t headBytes = 0;
				if (const MHD_ConnectionInfo* info = MHD_get_connection_info(ex.Mhd, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE))
					headBytes = info->header_size;
				ex.ContentType = check.ContentType;
				const size_t query = ex.Target.find('?');
				ParamCounter queryParams;
				if (query != std::string::npos)
					queryParams.Feed(ex.Target.data() + query + 1, ex.Target.size() - query - 1);

				auto refuse = [&](int status, const char* why, const char* route = "(malformed)")
				{
					ex.Refusal = Reply::Refused(status, why);
					ex.RefusalRoute = route;
					return Answer(ex, *ex.Refusal, true);
				};
				if (ex.Method.size() + ex.Target.size() + 10 > Limits.MaxLineBytes)
					return refuse(414, "request line too long");
				if (headBytes > Limits.MaxHeadBytes)
					return refuse(431, "request head too large");
				if (ex.Target.empty() || ex.Target.front() != '/')
					return refuse(400, "malformed request target");
				if (check.BadField)
					return refuse(400, "malformed header");
				if (check.BadLength || check.TwoLengths)
					return refuse(400, "bad Content-Length");
				if (check.OtherCoding)
					return refuse(501, "only chunked transfer coding is accepted");
				if (check.Chunked && check.Length)
					return refuse(400, "both Content-Length and chunked coding");
				if (check.Length && *check.Length > Limits.MaxBodyBytes)
					return refuse(413, "body too large");
				if (ex.Method != "GET" && ex.Method != "POST" && ex.Method != "HEAD")
					return refuse(405, "only GET, HEAD and POST");
				if (queryParams.Count > Limits.MaxParams)
					return refuse(413, "too many parameters", "(too many parameters)");
				const bool post = ex.Method == "POST";
				if (post && StartsWithNoCase(ex.ContentType, "multipart/form-data"))
					return refuse(415, "multipart bodies are not accepted");
				ex.Form = post && IsFormBody(ex.ContentType);
				ex.Params = queryParams;
				ex.Params.InItem = false;

				// Bytes count as they arrive, not as promised: heads that promise bodies and send
				// nothing must not shut others out.
				const size_t length = check.Length.value_or(0);
				if (length > 0)
				{
					if (Held.load() + length > Limits.MaxHeldBytes)
						return refuse(503, "too many bytes held for requests under way", "(busy)");
					ex.Body.reserve(std::min<size_t>(length, 64 * 1024)); // a promise is not memory yet
				}
				if (ex.Owner)
				{
					if (length > 0 || check.Chunked)
						SetPhase(*ex.Owner, Phase::Body, Limits.BodyMillis);
					else
						ex.Owner->At = Phase::Handling;
				}
				return MHD_YES;
			}

			void TakeBody(Exchange& ex, const char* data, size_t size)
			{
				if (ex.Refusal || ex.TimedOut)
					return; // read and dropped
				if (ex.Form)
				{
					ex.Params.Feed(data, size);
					if (ex.Params.Count > Limits.MaxParams)
					{
						DropBody(ex, Reply::Refused(413, "too many parameters"), "(too many parameters)");
						return;
					}
				}
				if (ex.Body.size() + size > Limits.MaxBodyBytes)
				{
					DropBody(ex, Reply::Refused(413, "body too large"), "(malformed)");
					return;
				}
				if (!Reserve(size))
				{
					DropBody(ex, Reply::Refused(503, "too many bytes held for requests under way"), "(busy)");
					return;
				}
				ex.Reserved += size;
				ex.Body.append(data, size);
			}

			// The rest of the body is read and dropped; the refusal goes out once it has arrived.
			void DropBody(Exchange& ex, Reply refusal, const char* route)
			{
				ex.Refusal = std::move(refusal);
				ex.RefusalRoute = route;
				std::string().swap(ex.Body);
				Release(ex.Reserved);
				ex.Reserved = 0;
			}

			MHD_Result CompleteRequest(Exchange& ex)
			{
				Conn* c = ex.Owner;
				if (ex.TimedOut)
					return MHD_NO; // its 408 already went out
				if (ex.Refusal)
					return Answer(ex, *ex.Refusal, true);
				if (!ex.Answered.load())
				{
					if (c)
						c->At = Phase::Handling;
					ex.Suspended = true;
					MHD_suspend_connection(ex.Mhd);
					const std::string peer = c ? c->Peer : std::string();
					Exchange* job = &ex;
					Pool.Submit(peer, [this, job] { Work(*job); });
					return MHD_YES;
				}
				ex.Suspended = false;
				if (ex.Drop)
					return MHD_NO;
				if (ex.DelayMs > 0 && !ex.DelaySpent && !Stopping)
				{
					ex.DelaySpent = true;
					ex.Suspended = true;
					if (c)
						SetPhase(*c, Phase::Delayed, ex.DelayMs);
					MHD_suspend_connection(ex.Mhd);
					return MHD_YES;
				}
				return Answer(ex, ex.Answer, false);
			}

			// Queues the answer; a refusal closes the connection after it.
			MHD_Result Answer(Exchange& ex, Reply& reply, bool refusal)
			{
				if (refusal)
					RecordRefusal(ex.Method, reply.Status, reply.Body.size(), ex.RefusalRoute);
				// The answer is held until it has gone out.
				auto* held = new HeldReply{this, std::move(reply.Body)};
				Add(held->Body.size());
				MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
				    held->Body.size(), held->Body.data(), &EventLoop::FreeReply, held);
				if (!response)
				{
					FreeReply(held);
					return MHD_NO;
				}
				MHD_add_response_header(response, "Content-Type", reply.ContentType.c_str());
				if (!reply.Error.empty())
					MHD_add_response_header(response, "X-Error", OneLine(reply.Error).c_str());
				if (reply.Status == 405)
					MHD_add_response_header(response, "Allow", "GET, HEAD, POST");
				if (refusal || Stopping)
					MHD_add_response_header(response, "Connection", "close");
				const MHD_Result queued = MHD_queue_response(ex.Mhd, static_cast<unsigned>(reply.Status), response);
				MHD_destroy_response(response);
				if (ex.Owner)
					SetPhase(*ex.Owner, Phase::Writing, Limits.WriteMillis);
				return queued;
			}

			static void FreeReply(void* cls)
			{
				auto* held = static_cast<HeldReply*>(cls);
				EventLoop& self = *held->Server;
				const size_t size = held->Body.size();
				delete held;
				self.Release(size);
				if (size > self.Limits.TrimAfterBytes)
					ReleaseFreedMemory();
			}

			// ---- workers ----

			void Work(Exchange& ex)
			{
				const auto started = SteadyClock::now();
				const size_t bodyBytes = ex.Body.size();
				try
				{
					const bool post = ex.Method == "POST";
					Request request =
					    Request::From(ex.Method == "HEAD" ? "GET" : ex.Method, ex.Target, ex.Form ? std::move(ex.Body) : std::string());
					if (post && !ex.Form)
						request.Body = std::move(ex.Body);
					request.RemoteAddr = ex.Owner ? ex.Owner->Peer : std::string();

					// The statistics path stays out of the faults, or a test could not read them.
					const bool internal = request.Path.rfind("/__", 0) == 0;
					const FaultPlan plan = internal ? FaultPlan{} : Faults.Plan(request.Path);

					RequestLogEntry entry;
					entry.Time = App.Time().Now();
					entry.Method = ex.Method;
					entry.Route = App.RouteName(request);
					entry.Query = RequestLog::MaskedParams(request);
					entry.Fault = plan.Describe();
					if (!plan.Drop)
					{
						ex.Answer = App.Handle(request);
						Faults.Apply(plan, ex.Answer);
						entry.Status = ex.Answer.Status;
						entry.Bytes = ex.Answer.Body.size();
					}
					ex.Drop = plan.Drop;
					ex.DelayMs = plan.DelayMs;
					entry.Millis = std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count() + plan.DelayMs;
					// Recorded before the answer goes out, so a client that has it (or sees a dropped
					// connection close) finds the request in the statistics.
					if (!internal)
					{
						if (App.Settings().LogRequests)
							std::cerr << RequestLog::Line(entry) << '\n';
						App.Log().Record(std::move(entry));
					}
				}
				catch (const std::exception&)
				{
					ex.Answer = Reply::Refused(500, "internal error");
					ex.Drop = false;
				}
				std::string().swap(ex.Body);
				Release(ex.Reserved);
				ex.Reserved = 0;
				if (bodyBytes + ex.Answer.Body.size() > Limits.TrimAfterBytes)
					ReleaseFreedMemory();
				ex.Answered.store(true);
				MHD_resume_connection(ex.Mhd);
				// The library's own signal does not reach the event thread's wait here.
				Wake();
			}

			// ---- bytes held ----

			bool Reserve(size_t bytes)
			{
				size_t now = Held.load();
				do
				{
					if (now + bytes > Limits.MaxHeldBytes)
						return false;
				} while (!Held.compare_exchange_weak(now, now + bytes));
				return true;
			}
			void Add(size_t bytes) { Held.fetch_add(bytes); }
			void Release(size_t bytes)
			{
				if (bytes > 0)
					Held.fetch_sub(bytes);
			}

			void RecordRefusal(const std::string& method, int status, size_t bytes, const char* route)
			{
				RequestLogEntry entry;
				entry.Time = App.Time().Now();
				entry.Method = method;
				entry.Route = route;
				entry.Status = status;
				entry.Bytes = bytes;
				if (App.Settings().LogRequests)
					std::cerr << RequestLog::Line(entry) << '\n';
				App.Log().Record(std::move(entry));
			}

			// ---- the event thread ----

			void SetPhase(Conn& c, Phase phase, int millis)
			{
				c.At = phase;
				c.Deadline = After(millis);
				NextSweep = std::min(NextSweep, c.Deadline);
			}

			// The library closes a connection once its socket reads as closed.
			void ShutDown(Conn& c)
			{
				if (c.ShutDown)
					return;
				c.ShutDown = true;
				shutdown(c.Fd, SHUT_RDWR);
			}

			// Takes a place for a connection from that address, when one is left.
			bool Admit(const std::string& address)
			{
				std::lock_guard<std::mutex> lock(Common.AddressMutex);
				size_t& count = Common.PerAddress[address];
				if (Common.Connections >= Limits.MaxConnections || count >= Limits.MaxPerAddress)
				{
					if (count == 0)
						Common.PerAddress.erase(address);
					return false;
				}
				++count;
				++Common.Connections;
				return true;
			}

			void Leave(const std::string& address)
			{
				std::lock_guard<std::mutex> lock(Common.AddressMutex);
				--Common.Connections;
				if (const auto count = Common.PerAddress.find(address); count != Common.PerAddress.end() && --count->second == 0)
					Common.PerAddress.erase(count);
			}

			void Accept()
			{
				while (true)
				{
					sockaddr_storage peer{};
					socklen_t size = sizeof peer;
					const int fd = accept4(ListenFd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
					if (fd < 0)
					{
						if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
						{
							// Out of descriptors: stop listening for a moment rather than spin.
							epoll_ctl(Epoll, EPOLL_CTL_DEL, ListenFd, nullptr);
							AcceptPausedUntil = After(100);
							AcceptPaused = true;
							NextSweep = std::min(NextSweep, AcceptPausedUntil);
						}
						return;
					}
					// Counted here, before the library takes it: another loop may accept the next
					// connection from the same address before this one's library has seen it.
					const std::string address = AddressText(reinterpret_cast<const sockaddr*>(&peer));
					if (!Admit(address))
					{
						static const std::string busy = RawRefusal(503, "too many connections");
						[[maybe_unused]] const ssize_t n = send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
						close(fd);
						RecordRefusal("", 503, 1, "(too many connections)");
						continue;
					}
					const int one = 1;
					setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
					// The library closes the socket itself when it cannot take it.
					if (MHD_add_connection(Daemon, fd, reinterpret_cast<const sockaddr*>(&peer), size) != MHD_YES)
						Leave(address);
				}
			}

			// Acts on connections past their deadline, at most every 100 ms unless a deadline
			// comes sooner.
			void Sweep()
			{
				const TimePoint now = SteadyClock::now();
				if (now < NextSweep)
					return;
				TimePoint next = now + std::chrono::milliseconds(100);
				std::vector<Conn*> due;
				for (Conn* c : Conns)
				{
					if (c->At == Phase::Handling || c->ShutDown)
						continue;
					if (c->Deadline <= now)
						due.push_back(c);
					else
						next = std::min(next, c->Deadline);
				}
				for (Conn* c : due)
				{
					switch (c->At)
					{
					case Phase::Idle:
						if (BytesReceived(c->Fd) != c->ReceivedMark && !Stopping)
						{
							// A head has begun, too short yet for the library to see.
							SetPhase(*c, Phase::Head, Limits.HeadMillis);
							next = std::min(next, c->Deadline);
						}
						else
						{
							ShutDown(*c);
						}
						break;
					case Phase::Head:
					case Phase::Body: TimeOut(*c); break;
					case Phase::Delayed:
						if (c->Current && c->Current->Suspended)
						{
							c->At = Phase::Handling;
							MHD_resume_connection(c->Mhd);
						}
						break;
					default: ShutDown(*c); break;
					}
				}
				if (AcceptPaused && !Stopping)
				{
					if (AcceptPausedUntil <= now)
					{
						AcceptPaused = false;
						WatchListener();
					}
					else
					{
						next = std::min(next, AcceptPausedUntil);
					}
				}
				NextSweep = next;
			}

			// A request that took too long to arrive: the library cannot answer a head it has not
			// finished, so the refusal is written here, on the event thread that owns the socket.
			void TimeOut(Conn& c)
			{
				static const std::string late = RawRefusal(408, "the request took too long to arrive");
				[[maybe_unused]] const ssize_t n = send(c.Fd, late.data(), late.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
				// Half closed, so the client reads the refusal before the connection goes.
				shutdown(c.Fd, SHUT_WR);
				if (c.Current)
					c.Current->TimedOut = true;
				RecordRefusal(c.Current ? c.Current->Method : std::string(), 408, 1, "(malformed)");
				SetPhase(c, Phase::Refused, 500);
			}

			// Stops listening and drops every connection that has no answer under way; answers
			// held back by a delay go out at once.
			void BeginStop()
			{
				Stopping = true;
				StopBy = After(Limits.StopMillis);
				// Stops listening for every loop; the socket is closed once they have all ended.
				epoll_ctl(Epoll, EPOLL_CTL_DEL, ListenFd, nullptr);
				shutdown(ListenFd, SHUT_RD);
				for (Conn* c : Conns)
				{
					if (c->At == Phase::Idle || c->At == Phase::Head || c->At == Phase::Body || c->At == Phase::Refused)
						ShutDown(*c);
					else if (c->At == Phase::Delayed && c->Current && c->Current->Suspended)
					{
						c->At = Phase::Handling;
						MHD_resume_connection(c->Mhd);
					}
				}
			}

			bool AnswersUnderWay() const
			{
				return std::any_of(Conns.begin(), Conns.end(),
				    [](const Conn* c)
				    { return !c->ShutDown && (c->At == Phase::Handling || c->At == Phase::Delayed || c->At == Phase::Writing); });
			}

			int WaitMillis()
			{
				const TimePoint now = SteadyClock::now();
				auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(NextSweep - now).count() + 1;
				MHD_UNSIGNED_LONG_LONG library = 0;
				if (MHD_get_timeout(Daemon, &library) == MHD_YES)
					wait = std::min<int64_t>(wait, static_cast<int64_t>(library));
				if (Stopping)
					wait = std::min<int64_t>(wait, 10);
				return static_cast<int>(std::clamp<int64_t>(wait, 0, 100));
			}

			void Run()
			{
				epoll_event events[16];
				while (true)
				{
					const int n = epoll_wait(Epoll, events, 16, WaitMillis());
					if (n < 0 && errno != EINTR)
						break;
					for (int i = 0; i < n; ++i)
					{
						const uint64_t key = events[i].data.u64;
						if (key == ListenKey && !Stopping)
							Accept();
						else if (key == WakeKey)
						{
							uint64_t count = 0;
							[[maybe_unused]] const ssize_t r = read(WakeFd, &count, sizeof count);
						}
					}
					Sweep();
					if (StopAsked.load() && !Stopping)
						BeginStop();
					MHD_run(Daemon);
					if (Stopping && (!AnswersUnderWay() || SteadyClock::now() >= StopBy))
						break;
				}
			}

			void Wake() const
			{
				const uint64_t one = 1;
				// A full counter already means "wake up"; nothing to do when the write fails.
				[[maybe_unused]] const ssize_t n = write(WakeFd, &one, sizeof one);
			}

			SharedState& Common;
			Service& App;
			FaultInjector& Faults;
			const HttpLimits& Limits;
			WorkerPool& Pool;
			std::atomic<size_t>& Held;
			std::atomic<bool>& StopAsked;
			const int& ListenFd;
			MHD_Daemon* Daemon = nullptr;

			int Epoll = -1;
			int WakeFd = -1;
			std::atomic<bool> Stopping{false};
			TimePoint StopBy;
			TimePoint NextSweep = SteadyClock::now();
			bool AcceptPaused = false;
			TimePoint AcceptPausedUntil;

			std::unordered_set<Conn*> Conns;
		};

	} // namespace

	struct HttpServer::Impl
	{
		Impl(Service& service, HttpLimits limits) : Common(service, limits)
		{
			// A few loops share the sending of answers; more would only contend.
			const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
			for (unsigned i = 0; i < std::clamp(cores / 2, 1u, 8u); ++i)
				Loops.push_back(std::make_unique<EventLoop>(Common));
		}

		~Impl()
		{
			Common.Pool.Stop();
			Loops.clear();
			if (Common.ListenFd >= 0)
				close(Common.ListenFd);
		}

		bool StartLibraries()
		{
			return std::all_of(Loops.begin(), Loops.end(), [](const auto& loop) { return loop->StartLibrary(); });
		}

		void Run()
		{
			std::vector<std::thread> others;
			for (size_t i = 1; i < Loops.size(); ++i)
				others.emplace_back([loop = Loops[i].get()] { loop->Run(); });
			Loops[0]->Run();
			for (std::thread& t : others)
				t.join();
			// No loop reads a connection any more: the jobs not started are dropped, and every
			// library instance closes what it still holds.
			Common.Pool.Stop();
			for (const auto& loop : Loops)
				loop->ShutDownLibrary();
		}

		void Wake() const
		{
			for (const auto& loop : Loops)
				loop->Wake();
		}

		SharedState Common;
		std::vector<std::unique_ptr<EventLoop>> Loops;
	};

	HttpServer::HttpServer(Service& service, HttpLimits limits) : Self(std::make_unique<Impl>(service, limits))
	{
		// A client that goes away mid-answer must not end the process.
		std::signal(SIGPIPE, SIG_IGN);
	}

	HttpServer::~HttpServer() { Stop(); }

	int HttpServer::Bind(int port)
	{
		if (Self->Common.ListenFd >= 0 || port < 0 || port > 65535)
			return -1;
		const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
		if (fd < 0)
			return -1;
		const int one = 1;
		setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
		sockaddr_in addr{};
		addr.sin_family = AF_INET;
		addr.sin_port = htons(static_cast<uint16_t>(port));
		addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		BacklogValue = SystemBacklog();
		socklen_t size = sizeof addr;
		if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, BacklogValue) != 0 ||
		    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
		{
			close(fd);
			return -1;
		}
		Self->Common.ListenFd = fd;
		if (!Self->StartLibraries())
			return -1;
		BoundPort = ntohs(addr.sin_port);
		return BoundPort;
	}

	void HttpServer::Serve()
	{
		if (BoundPort < 0)
			return;
		Self->Run();
	}

	void HttpServer::Start()
	{
		if (BoundPort < 0 || Worker.joinable())
			return;
		Worker = std::thread([this] { Serve(); });
	}

	void HttpServer::RequestStop()
	{
		Self->Common.StopAsked.store(true);
		Self->Wake();
	}

	void HttpServer::Stop()
	{
		RequestStop();
		if (Worker.joinable())
			Worker.join();
	}

	size_t HttpServer::HeldBytes() const { return Self->Common.Held.load(); }

} // namespace DataServer
