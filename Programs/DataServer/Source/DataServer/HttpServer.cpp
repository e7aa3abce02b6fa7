#include "DataServer/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DataServer/Text.h"

namespace DataServer
{
	namespace
	{

		using SteadyClock = std::chrono::steady_clock;
		using TimePoint = SteadyClock::time_point;

		TimePoint After(int millis) { return SteadyClock::now() + std::chrono::milliseconds(millis); }

		constexpr uint64_t ListenKey = 0;
		constexpr uint64_t WakeKey = 1;

		const char* ReasonOf(int status)
		{
			switch (status)
			{
			case 200: return "OK";
			case 400: return "Bad Request";
			case 403: return "Forbidden";
			case 404: return "Not Found";
			case 405: return "Method Not Allowed";
			case 408: return "Request Timeout";
			case 413: return "Payload Too Large";
			case 414: return "URI Too Long";
			case 415: return "Unsupported Media Type";
			case 431: return "Request Header Fields Too Large";
			case 500: return "Internal Server Error";
			case 501: return "Not Implemented";
			case 503: return "Service Unavailable";
			case 505: return "HTTP Version Not Supported";
			default: return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Server Error";
			}
		}

		std::string AddressText(const sockaddr_storage& a)
		{
			char text[INET6_ADDRSTRLEN] = {};
			if (a.ss_family == AF_INET)
				inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&a)->sin_addr, text, sizeof text);
			else if (a.ss_family == AF_INET6)
				inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&a)->sin6_addr, text, sizeof text);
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

		std::string_view Trim(std::string_view s)
		{
			while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
				s.remove_prefix(1);
			while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
				s.remove_suffix(1);
			return s;
		}

		std::string_view WithoutCr(std::string_view line)
		{
			if (!line.empty() && line.back() == '\r')
				line.remove_suffix(1);
			return line;
		}

		bool ContainsNoCase(std::string_view text, std::string_view word) { return ToLower(text).find(word) != std::string::npos; }

		struct Refusal
		{
			int Status;
			const char* Why;
		};

		struct Head
		{
			std::string Method;
			std::string Target;
			std::string ContentType;
			std::optional<size_t> ContentLength;
			bool Http10 = false;
			bool Chunked = false;
			bool KeepAlive = true;
			bool ExpectContinue = false;
		};

		std::optional<Refusal> ParseHead(std::string_view text, const HttpLimits& limits, Head& head)
		{
			const size_t lineEnd = std::min(text.find('\n'), text.size());
			const std::string_view line = WithoutCr(text.substr(0, lineEnd));
			if (line.size() > limits.MaxLineBytes)
				return Refusal{414, "request line too long"};
			const size_t sp1 = line.find(' ');
			const size_t sp2 = line.rfind(' ');
			if (sp1 == std::string_view::npos || sp2 == sp1)
				return Refusal{400, "malformed request line"};
			head.Method = std::string(line.substr(0, sp1));
			head.Target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
			const std::string_view version = line.substr(sp2 + 1);
			if (version == "HTTP/1.0")
			{
				head.Http10 = true;
				head.KeepAlive = false;
			}
			else if (version != "HTTP/1.1")
			{
				return Refusal{505, "only HTTP/1.0 and HTTP/1.1"};
			}
			if (head.Target.empty() || head.Target.front() != '/')
				return Refusal{400, "malformed request target"};

			for (size_t pos = lineEnd + 1; pos < text.size();)
			{
				const size_t end = std::min(text.find('\n', pos), text.size());
				const std::string_view field = WithoutCr(text.substr(pos, end - pos));
				pos = end + 1;
				const size_t colon = field.find(':');
				if (colon == std::string_view::npos || colon == 0 || field.front() == ' ' || field.front() == '\t')
					return Refusal{400, "malformed header"};
				const std::string_view name = field.substr(0, colon);
				const std::string_view value = Trim(field.substr(colon + 1));
				if (EqualsNoCase(name, "Content-Length"))
				{
					const std::optional<size_t> length = ReadInteger<size_t>(value);
					// Two different lengths would let a proxy and this server read different requests.
					if (!length || (head.ContentLength && *head.ContentLength != *length))
						return Refusal{400, "bad Content-Length"};
					head.ContentLength = *length;
				}
				else if (EqualsNoCase(name, "Transfer-Encoding"))
				{
					if (!EqualsNoCase(value, "chunked"))
						return Refusal{501, "only chunked transfer coding is accepted"};
					head.Chunked = true;
				}
				else if (EqualsNoCase(name, "Connection"))
				{
					if (ContainsNoCase(value, "close"))
						head.KeepAlive = false;
					else if (ContainsNoCase(value, "keep-alive"))
						head.KeepAlive = true;
				}
				else if (EqualsNoCase(name, "Expect"))
				{
					head.ExpectContinue = EqualsNoCase(value, "100-continue");
				}
				else if (EqualsNoCase(name, "Content-Type"))
				{
					head.ContentType = std::string(value);
				}
			}
			if (head.Chunked && head.ContentLength)
				return Refusal{400, "both Content-Length and chunked coding"};
			if (head.ContentLength && *head.ContentLength > limits.MaxBodyBytes)
				return Refusal{413, "body too large"};
			if (head.Method != "GET" && head.Method != "POST" && head.Method != "HEAD")
				return Refusal{405, "only GET, HEAD and POST"};
			return std::nullopt;
		}

		// A chunked body, decoded as its bytes arrive.
		struct ChunkedReader
		{
			enum class Step
			{
				Size,
				Data,
				DataEnd,
				Trailer
			};
			Step At = Step::Size;
			size_t Left = 0;

			enum class Outcome
			{
				More,
				Done,
				Bad,
				TooLarge
			};

			Outcome Feed(const std::string& in, size_t& pos, std::string& body, size_t maxBody)
			{
				while (true)
				{
					if (At == Step::Data)
					{
						const size_t take = std::min(Left, in.size() - pos);
						body.append(in, pos, take);
						pos += take;
						Left -= take;
						if (Left > 0)
							return Outcome::More;
						At = Step::DataEnd;
					}
					const size_t eol = in.find('\n', pos);
					if (eol == std::string::npos)
						return in.size() - pos > 1024 ? Outcome::Bad : Outcome::More;
					std::string_view line = WithoutCr(std::string_view(in).substr(pos, eol - pos));
					pos = eol + 1;
					switch (At)
					{
					case Step::Size:
					{
						line = Trim(line.substr(0, line.find(';')));
						size_t size = 0;
						const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
						if (line.empty() || ec != std::errc() || ptr != line.data() + line.size())
							return Outcome::Bad;
						if (size > maxBody - body.size())
							return Outcome::TooLarge;
						At = size == 0 ? Step::Trailer : Step::Data;
						Left = size;
						break;
					}
					case Step::DataEnd:
						if (!line.empty())
							return Outcome::Bad;
						At = Step::Size;
						break;
					case Step::Trailer:
						if (line.empty())
							return Outcome::Done;
						break;
					case Step::Data: break;
					}
				}
			}
		};

		enum class Phase
		{
			Idle,     // no byte of a request yet
			Head,     // reading a request head
			Body,     // reading its body
			Handling, // a worker answers it; the connection is not watched meanwhile
			Delayed,  // the answer waits for an injected delay
			Writing,
			Draining // a refusal went out; what the client still sends is read and dropped
		};

		struct Connection
		{
			uint64_t Key = 0;
			int Fd = -1;
			std::string Peer;
			Phase At = Phase::Idle;
			TimePoint Deadline;
			std::string In;
			size_t Scanned = 0; // bytes of In already searched for the end of the head
			Head Current;
			std::string Body;
			ChunkedReader Chunks;
			Reply Pending; // an answer held back by an injected delay
			std::string Out;
			size_t Sent = 0;
			bool CloseAfter = false;
			bool Linger = false;
			uint32_t Watched = 0; // epoll events asked for, 0 when not in the set
		};

		struct Job
		{
			uint64_t Key = 0;
			int Fd = -1;
			bool KeepAlive = true;
			bool Http10 = false;
			std::string Method;
			std::string Target;
			std::string ContentType;
			std::string Body;
			std::string Peer;
		};

		struct Outcome
		{
			uint64_t Key = 0;
			Reply Answer;
			bool Drop = false;
			int DelayMs = 0;
			// Set when the worker wrote the answer itself (its first bytes at least).
			bool Written = false;
			bool KeepAlive = false;
			std::string Out;
			size_t Sent = 0;
		};

		bool IsFormBody(const std::string& type) { return type.empty() || StartsWithNoCase(type, "application/x-www-form-urlencoded"); }

		std::string Serialize(const Reply& r, bool keepAlive, bool http10, bool headOnly)
		{
			std::string out;
			out.reserve(r.Body.size() + 192);
			out += "HTTP/1.1 " + std::to_string(r.Status) + " " + ReasonOf(r.Status) + "\r\n";
			out += "Content-Type: " + r.ContentType + "\r\n";
			out += "Content-Length: " + std::to_string(r.Body.size()) + "\r\n";
			if (!r.Error.empty())
			{
				std::string why = r.Error;
				std::replace_if(
				    why.begin(), why.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
				out += "X-Error: " + why + "\r\n";
			}
			if (!keepAlive)
				out += "Connection: close\r\n";
			else if (http10)
				out += "Connection: keep-alive\r\n";
			out += "\r\n";
			if (!headOnly)
				out += r.Body;
			return out;
		}

	} // namespace

	struct HttpServer::Impl
	{
		Impl(Service& service, HttpLimits limits) : App(service), Faults(service.Settings().Faults), Limits(limits) {}

		~Impl()
		{
			for (auto& [key, c] : Conns)
				close(c->Fd);
			if (ListenFd >= 0)
				close(ListenFd);
			if (Epoll >= 0)
				close(Epoll);
			if (WakeFd >= 0)
				close(WakeFd);
		}

		// ---- workers ----

		Outcome Answer(Job& job)
		{
			const auto started = SteadyClock::now();
			Outcome done;
			done.Key = job.Key;
			const bool post = job.Method == "POST";
			if (post && StartsWithNoCase(job.ContentType, "multipart/form-data"))
			{
				done.Answer = Reply::Refused(415, "multipart bodies are not accepted");
				RecordMalformed(job.Method, done.Answer.Status, done.Answer.Body.size());
				return done;
			}
			const bool form = post && IsFormBody(job.ContentType);
			Request request = Request::From(job.Method == "HEAD" ? "GET" : job.Method, job.Target, form ? job.Body : std::string());
			if (post && !form)
				request.Body = std::move(job.Body);
			request.RemoteAddr = job.Peer;

			// The statistics path stays out of the faults, or a test could not read them.
			const bool internal = request.Path.rfind("/__", 0) == 0;
			const FaultPlan plan = internal ? FaultPlan{} : Faults.Plan(request.Path);

			RequestLogEntry entry;
			entry.Time = App.Time().Now();
			entry.Method = job.Method;
			entry.Route = App.RouteName(request);
			entry.Query = RequestLog::MaskedParams(request);
			entry.Fault = plan.Describe();

			if (!plan.Drop)
			{
				done.Answer = App.Handle(request);
				Faults.Apply(plan, done.Answer);
				entry.Status = done.Answer.Status;
				entry.Bytes = done.Answer.Body.size();
			}
			done.Drop = plan.Drop;
			done.DelayMs = plan.DelayMs;
			entry.Millis = std::chrono::duration<double, std::milli>(SteadyClock::now() - started).count() + plan.DelayMs;
			// Recorded before the answer goes out, so a client that has it (or sees a dropped
			// connection close) finds the request in the statistics.
			if (!internal)
			{
				if (App.Settings().LogRequests)
					std::cerr << RequestLog::Line(entry) << '\n';
				App.Log().Record(std::move(entry));
			}
			return done;
		}

		void WorkerLoop()
		{
			while (true)
			{
				Job job;
				{
					std::unique_lock<std::mutex> lock(JobsMutex);
					JobsReady.wait(lock, [this] { return WorkersStop || !Jobs.empty(); });
					if (Jobs.empty())
						return;
					job = std::move(Jobs.front());
					Jobs.pop_front();
				}
				Outcome done;
				try
				{
					done = Answer(job);
				}
				catch (const std::exception&)
				{
					done = Outcome{};
					done.Key = job.Key;
					done.Answer = Reply::Refused(500, "internal error");
				}
				if (!done.Drop && done.DelayMs == 0)
					SendFromWorker(job, done);
				{
					std::lock_guard<std::mutex> lock(DoneMutex);
					Done.push_back(std::move(done));
				}
				Wake();
			}
		}

		// The loop leaves a connection alone while its request is answered, so the worker may
		// write to it: one hand-over less between threads for every answer.
		void SendFromWorker(const Job& job, Outcome& done)
		{
			done.KeepAlive = job.KeepAlive && !StopAsked.load();
			done.Out = Serialize(done.Answer, done.KeepAlive, job.Http10, job.Method == "HEAD");
			done.Answer = Reply{};
			done.Written = true;
			while (done.Sent < done.Out.size())
			{
				const ssize_t n = send(job.Fd, done.Out.data() + done.Sent, done.Out.size() - done.Sent, MSG_NOSIGNAL);
				if (n > 0)
					done.Sent += static_cast<size_t>(n);
				else if (!(n < 0 && errno == EINTR))
					break; // the loop writes the rest, or finds the error
			}
		}

		void StartWorkers()
		{
			const int count = std::max(1, App.Settings().Threads);
			for (int i = 0; i < count; ++i)
				Workers.emplace_back([this] { WorkerLoop(); });
		}

		void StopWorkers()
		{
			{
				std::lock_guard<std::mutex> lock(JobsMutex);
				WorkersStop = true;
				Jobs.clear();
			}
			JobsReady.notify_all();
			for (std::thread& t : Workers)
				t.join();
			Workers.clear();
		}

		void Wake() const
		{
			const uint64_t one = 1;
			// A full counter already means "wake up"; nothing to do when the write fails.
			[[maybe_unused]] const ssize_t n = write(WakeFd, &one, sizeof one);
		}

		void RecordMalformed(const std::string& method, int status, size_t bytes, const char* route = "(malformed)")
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

		// ---- the event loop ----

		void SetDeadline(Connection& c, int millis)
		{
			c.Deadline = After(millis);
			NextSweep = std::min(NextSweep, c.Deadline);
		}

		void Watch(Connection& c, uint32_t events)
		{
			if (c.Watched == events)
				return;
			epoll_event ev{};
			ev.events = events;
			ev.data.u64 = c.Key;
			if (events == 0)
				epoll_ctl(Epoll, EPOLL_CTL_DEL, c.Fd, nullptr);
			else
				epoll_ctl(Epoll, c.Watched == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, c.Fd, &ev);
			c.Watched = events;
		}

		void CloseConnection(uint64_t key)
		{
			const auto it = Conns.find(key);
			if (it == Conns.end())
				return;
			Connection& c = *it->second;
			if (c.Watched)
				epoll_ctl(Epoll, EPOLL_CTL_DEL, c.Fd, nullptr);
			close(c.Fd);
			if (const auto count = PerAddress.find(c.Peer); count != PerAddress.end() && --count->second == 0)
				PerAddress.erase(count);
			Conns.erase(it);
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
				std::string address = AddressText(peer);
				size_t& count = PerAddress[address];
				if (Conns.size() >= Limits.MaxConnections || count >= Limits.MaxPerAddress)
				{
					if (count == 0)
						PerAddress.erase(address);
					static const std::string busy = Serialize(Reply::Refused(503, "too many connections"), false, false, false);
					[[maybe_unused]] const ssize_t n = send(fd, busy.data(), busy.size(), MSG_NOSIGNAL);
					close(fd);
					RecordMalformed("", 503, 1, "(too many connections)");
					continue;
				}
				++count;
				const int one = 1;
				setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
				auto c = std::make_unique<Connection>();
				c->Key = NextKey++;
				c->Fd = fd;
				c->Peer = std::move(address);
				SetDeadline(*c, Limits.IdleMillis);
				Connection& added = *c;
				Conns.emplace(added.Key, std::move(c));
				Watch(added, EPOLLIN);
			}
		}

		void Refuse(Connection& c, int status, const char* why)
		{
			const Reply reply = Reply::Refused(status, why);
			RecordMalformed(c.Current.Method, status, reply.Body.size());
			c.CloseAfter = true;
			c.Linger = true;
			StartWriting(c, Serialize(reply, false, false, false));
		}

		void StartWriting(Connection& c, std::string out)
		{
			c.Out = std::move(out);
			c.Sent = 0;
			c.At = Phase::Writing;
			SetDeadline(c, Limits.WriteMillis);
			Write(c);
		}

		// Returns false when the connection was closed.
		bool Write(Connection& c)
		{
			while (c.Sent < c.Out.size())
			{
				const ssize_t n = send(c.Fd, c.Out.data() + c.Sent, c.Out.size() - c.Sent, MSG_NOSIGNAL);
				if (n > 0)
				{
					c.Sent += static_cast<size_t>(n);
					continue;
				}
				if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
				{
					Watch(c, EPOLLOUT);
					return true;
				}
				if (n < 0 && errno == EINTR)
					continue;
				CloseConnection(c.Key);
				return false;
			}
			if (c.Linger && !Stopping)
			{
				// Closing with unread bytes would reset the connection, and the client could
				// lose the refusal before reading it.
				shutdown(c.Fd, SHUT_WR);
				c.At = Phase::Draining;
				SetDeadline(c, 500);
				Watch(c, EPOLLIN);
				return false;
			}
			if (c.CloseAfter || Stopping)
			{
				CloseConnection(c.Key);
				return false;
			}
			c.Out.clear();
			c.Out.shrink_to_fit();
			c.Body.clear();
			c.Body.shrink_to_fit();
			c.At = Phase::Idle;
			SetDeadline(c, Limits.IdleMillis);
			Watch(c, EPOLLIN);
			return Advance(c);
		}

		void Read(Connection& c)
		{
			const size_t cap = Limits.MaxHeadBytes + Limits.MaxBodyBytes + 65536;
			char buffer[16384];
			while (c.In.size() < cap)
			{
				const ssize_t n = recv(c.Fd, buffer, sizeof buffer, 0);
				if (n > 0)
				{
					c.In.append(buffer, static_cast<size_t>(n));
					continue;
				}
				if (n < 0 && errno == EINTR)
					continue;
				if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
					break;
				// The client closed its side: what it sent may still be a whole request, which
				// is answered before the connection closes.
				const uint64_t key = c.Key;
				c.CloseAfter = true;
				Watch(c, 0);
				if (Advance(c))
				{
					const auto it = Conns.find(key);
					if (it != Conns.end() &&
					    (it->second->At == Phase::Idle || it->second->At == Phase::Head || it->second->At == Phase::Body))
						CloseConnection(key);
				}
				return;
			}
			Advance(c);
		}

		void Drain(Connection& c)
		{
			char buffer[16384];
			while (true)
			{
				const ssize_t n = recv(c.Fd, buffer, sizeof buffer, 0);
				if (n > 0)
					continue;
				if (n < 0 && errno == EINTR)
					continue;
				if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
					return;
				CloseConnection(c.Key);
				return;
			}
		}

		void Dispatch(Connection& c)
		{
			c.At = Phase::Handling;
			Watch(c, 0);
			Job job;
			job.Key = c.Key;
			job.Fd = c.Fd;
			job.KeepAlive = c.Current.KeepAlive && !c.CloseAfter;
			job.Http10 = c.Current.Http10;
			job.Method = c.Current.Method;
			job.Target = c.Current.Target;
			job.ContentType = c.Current.ContentType;
			job.Body = std::move(c.Body);
			job.Peer = c.Peer;
			{
				std::lock_guard<std::mutex> lock(JobsMutex);
				Jobs.push_back(std::move(job));
			}
			JobsReady.notify_one();
		}

		// Moves a connection on with the bytes it has; false when it was closed.
		bool Advance(Connection& c)
		{
			if (c.At == Phase::Idle)
			{
				// Blank lines before a request are allowed and skipped.
				const size_t start = c.In.find_first_not_of("\r\n");
				c.In.erase(0, start == std::string::npos ? c.In.size() : start);
				if (c.In.empty())
					return true;
				c.At = Phase::Head;
				c.Current = Head{};
				SetDeadline(c, Limits.HeadMillis);
			}
			if (c.At == Phase::Head)
			{
				// Searched from where the last search stopped: a head sent a byte at a time
				// must not cost its whole length again for every byte.
				const size_t from = c.Scanned > 3 ? c.Scanned - 3 : 0;
				size_t end = c.In.find("\r\n\r\n", from);
				size_t skip = 4;
				if (const size_t bare = c.In.find("\n\n", from); bare < end)
				{
					end = bare;
					skip = 2;
				}
				c.Scanned = c.In.size();
				if (end == std::string::npos)
				{
					const size_t firstLine = c.In.find('\n');
					if (firstLine == std::string::npos ? c.In.size() > Limits.MaxLineBytes : firstLine > Limits.MaxLineBytes + 1)
						Refuse(c, 414, "request line too long");
					else if (c.In.size() > Limits.MaxHeadBytes)
						Refuse(c, 431, "request head too large");
					return true;
				}
				if (end > Limits.MaxHeadBytes)
				{
					Refuse(c, 431, "request head too large");
					return true;
				}
				const std::string head = c.In.substr(0, end);
				c.In.erase(0, end + skip);
				c.Scanned = 0;
				if (const std::optional<Refusal> refusal = ParseHead(head, Limits, c.Current))
				{
					Refuse(c, refusal->Status, refusal->Why);
					return true;
				}
				// A POST without Content-Length or chunked coding has no body.
				if (!c.Current.Chunked && c.Current.ContentLength.value_or(0) == 0)
				{
					Dispatch(c);
					return true;
				}
				c.At = Phase::Body;
				c.Body.clear();
				c.Chunks = ChunkedReader{};
				SetDeadline(c, Limits.BodyMillis);
				if (c.Current.ExpectContinue && c.In.empty())
				{
					static const char continueLine[] = "HTTP/1.1 100 Continue\r\n\r\n";
					if (send(c.Fd, continueLine, sizeof continueLine - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof continueLine - 1))
					{
						CloseConnection(c.Key);
						return false;
					}
				}
			}
			if (c.At == Phase::Body)
			{
				if (c.Current.Chunked)
				{
					size_t pos = 0;
					const ChunkedReader::Outcome got = c.Chunks.Feed(c.In, pos, c.Body, Limits.MaxBodyBytes);
					c.In.erase(0, pos);
					if (got == ChunkedReader::Outcome::More)
						return true;
					if (got != ChunkedReader::Outcome::Done)
					{
						Refuse(c, got == ChunkedReader::Outcome::TooLarge ? 413 : 400,
						    got == ChunkedReader::Outcome::TooLarge ? "body too large" : "unreadable body");
						return true;
					}
				}
				else
				{
					const size_t take = std::min(*c.Current.ContentLength - c.Body.size(), c.In.size());
					c.Body.append(c.In, 0, take);
					c.In.erase(0, take);
					if (c.Body.size() < *c.Current.ContentLength)
						return true;
				}
				Dispatch(c);
			}
			return true;
		}

		void Finish(Outcome& done)
		{
			const auto it = Conns.find(done.Key);
			if (it == Conns.end())
				return;
			Connection& c = *it->second;
			if (done.Drop)
			{
				CloseConnection(c.Key);
				return;
			}
			if (done.Written)
			{
				c.CloseAfter = c.CloseAfter || !done.KeepAlive;
				c.Out = std::move(done.Out);
				c.Sent = done.Sent;
				c.At = Phase::Writing;
				SetDeadline(c, Limits.WriteMillis);
				Write(c);
				return;
			}
			if (done.DelayMs > 0 && !Stopping)
			{
				c.Pending = std::move(done.Answer);
				c.At = Phase::Delayed;
				SetDeadline(c, done.DelayMs);
				return;
			}
			WriteAnswer(c, std::move(done.Answer));
		}

		// May close the connection: `c` is not to be used after it.
		void WriteAnswer(Connection& c, Reply answer)
		{
			const bool keepAlive = c.Current.KeepAlive && !c.CloseAfter && !Stopping;
			c.CloseAfter = !keepAlive;
			StartWriting(c, Serialize(answer, keepAlive, c.Current.Http10, c.Current.Method == "HEAD"));
		}

		void TakeDone()
		{
			std::deque<Outcome> done;
			{
				std::lock_guard<std::mutex> lock(DoneMutex);
				done.swap(Done);
			}
			for (Outcome& d : done)
				Finish(d);
		}

		// Closes or refuses connections past their deadline, at most every 100 ms unless a
		// deadline comes sooner; returns the milliseconds until the next sweep.
		int Sweep()
		{
			const TimePoint now = SteadyClock::now();
			if (now < NextSweep)
				return WaitUntil(NextSweep, now);
			TimePoint next = now + std::chrono::milliseconds(100);
			std::vector<uint64_t> due;
			for (const auto& [key, c] : Conns)
			{
				if (c->At == Phase::Handling)
					continue;
				if (c->Deadline <= now)
					due.push_back(key);
				else
					next = std::min(next, c->Deadline);
			}
			for (const uint64_t key : due)
			{
				const auto it = Conns.find(key);
				if (it == Conns.end())
					continue;
				Connection& c = *it->second;
				switch (c.At)
				{
				case Phase::Head:
				case Phase::Body: Refuse(c, 408, "the request took too long to arrive"); break;
				case Phase::Delayed: WriteAnswer(c, std::exchange(c.Pending, Reply{})); break;
				default: CloseConnection(key); break;
				}
			}
			if (AcceptPaused && !Stopping)
			{
				if (AcceptPausedUntil <= now)
				{
					AcceptPaused = false;
					epoll_event ev{};
					ev.events = EPOLLIN;
					ev.data.u64 = ListenKey;
					epoll_ctl(Epoll, EPOLL_CTL_ADD, ListenFd, &ev);
				}
				else
				{
					next = std::min(next, AcceptPausedUntil);
				}
			}
			NextSweep = next;
			return WaitUntil(next, now);
		}

		static int WaitUntil(TimePoint when, TimePoint now)
		{
			const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(when - now).count();
			return static_cast<int>(std::clamp<int64_t>(wait + 1, 1, 100));
		}

		// Stops listening and drops every connection that has no answer under way.
		void BeginStop()
		{
			Stopping = true;
			StopBy = After(Limits.StopMillis);
			epoll_ctl(Epoll, EPOLL_CTL_DEL, ListenFd, nullptr);
			close(ListenFd);
			ListenFd = -1;
			std::vector<uint64_t> idle;
			for (auto& [key, c] : Conns)
			{
				if (c->At == Phase::Idle || c->At == Phase::Head || c->At == Phase::Body || c->At == Phase::Draining)
					idle.push_back(key);
				else
					c->CloseAfter = true;
			}
			for (const uint64_t key : idle)
				CloseConnection(key);
			std::vector<uint64_t> delayed;
			for (auto& [key, c] : Conns)
			{
				if (c->At == Phase::Delayed)
					delayed.push_back(key);
			}
			for (const uint64_t key : delayed)
				WriteAnswer(*Conns.at(key), std::exchange(Conns.at(key)->Pending, Reply{}));
		}

		void Run()
		{
			StartWorkers();
			std::vector<epoll_event> events(256);
			int timeout = 100;
			while (true)
			{
				const int n = epoll_wait(Epoll, events.data(), static_cast<int>(events.size()), timeout);
				if (n < 0 && errno != EINTR)
					break;
				for (int i = 0; i < n; ++i)
				{
					const uint64_t key = events[static_cast<size_t>(i)].data.u64;
					if (key == ListenKey)
					{
						if (!Stopping)
							Accept();
						continue;
					}
					if (key == WakeKey)
					{
						uint64_t count = 0;
						[[maybe_unused]] const ssize_t r = read(WakeFd, &count, sizeof count);
						continue;
					}
					const auto it = Conns.find(key);
					if (it == Conns.end())
						continue;
					Connection& c = *it->second;
					if (c.At == Phase::Writing)
						Write(c);
					else if (c.At == Phase::Draining)
						Drain(c);
					else
						Read(c);
				}
				TakeDone();
				if (StopAsked.load() && !Stopping)
					BeginStop();
				timeout = Sweep();
				if (Stopping && (Conns.empty() || SteadyClock::now() >= StopBy))
					break;
			}
			StopWorkers();
			while (!Conns.empty())
				CloseConnection(Conns.begin()->first);
		}

		Service& App;
		FaultInjector Faults;
		HttpLimits Limits;

		int ListenFd = -1;
		int Epoll = -1;
		int WakeFd = -1;
		std::atomic<bool> StopAsked{false};
		bool Stopping = false;
		TimePoint StopBy;
		TimePoint NextSweep = SteadyClock::now();
		bool AcceptPaused = false;
		TimePoint AcceptPausedUntil;

		std::unordered_map<uint64_t, std::unique_ptr<Connection>> Conns;
		std::unordered_map<std::string, size_t> PerAddress;
		uint64_t NextKey = 2;

		std::vector<std::thread> Workers;
		std::mutex JobsMutex;
		std::condition_variable JobsReady;
		std::deque<Job> Jobs;
		bool WorkersStop = false;
		std::mutex DoneMutex;
		std::deque<Outcome> Done;
	};

	HttpServer::HttpServer(Service& service, HttpLimits limits) : Self(std::make_unique<Impl>(service, limits))
	{
		// A client that goes away mid-answer must not end the process.
		std::signal(SIGPIPE, SIG_IGN);
		Self->Epoll = epoll_create1(EPOLL_CLOEXEC);
		Self->WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
		epoll_event ev{};
		ev.events = EPOLLIN;
		ev.data.u64 = WakeKey;
		epoll_ctl(Self->Epoll, EPOLL_CTL_ADD, Self->WakeFd, &ev);
	}

	HttpServer::~HttpServer() { Stop(); }

	int HttpServer::Bind(int port)
	{
		if (Self->ListenFd >= 0 || Self->Epoll < 0 || Self->WakeFd < 0 || port < 0 || port > 65535)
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
		Self->ListenFd = fd;
		epoll_event ev{};
		ev.events = EPOLLIN;
		ev.data.u64 = ListenKey;
		epoll_ctl(Self->Epoll, EPOLL_CTL_ADD, fd, &ev);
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
		Self->StopAsked.store(true);
		Self->Wake();
	}

	void HttpServer::Stop()
	{
		RequestStop();
		if (Worker.joinable())
			Worker.join();
	}

} // namespace DataServer
