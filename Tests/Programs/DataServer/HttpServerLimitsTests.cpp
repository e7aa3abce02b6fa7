#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "DataServer/HttpServer.h"
#include "SocketSupport.h"
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		const char* const Update = "Valores=[ES0SI0000005[55[DE0008469008[22[&Hora=16/12/2026 10:00:00&Cuantos=2&Foro=1&Men=0&IDB=0";

		struct LimitedServer
		{
			explicit LimitedServer(HttpLimits limits, Options o = TestOptions())
			    : App(MakeService(Wednesday11(), std::move(o))), Http(*App, limits)
			{
				Port = Http.Bind(0);
				Http.Start();
			}
			// A price update from 127.0.0.1 on a fresh connection; true when answered in full.
			bool PriceUpdate() const
			{
				httplib::Client c("127.0.0.1", Port);
				c.set_connection_timeout(5);
				c.set_read_timeout(5);
				const auto r = c.Post("/ValoresActuUnreal", Update, "application/x-www-form-urlencoded");
				return r && r->status == 200 && r->body.rfind("02[", 0) == 0;
			}
			std::unique_ptr<Service> App;
			HttpServer Http;
			int Port = -1;
		};

		TEST(DataServerLimits, SlowAndIdleClientsDoNotHoldUpOthers)
		{
			HttpLimits limits;
			limits.HeadMillis = 60000; // the slow clients must still be connected when measured
			limits.IdleMillis = 60000;
			LimitedServer s(limits);
			ASSERT_GT(s.Port, 0);
			// 200 connections from two other addresses, more than the 32 workers: half stay idle,
			// half have sent the first bytes of a request head and then wait.
			std::vector<int> slow;
			for (int i = 0; i < 200; ++i)
			{
				const int fd = ConnectFrom(i % 2 ? "127.0.0.2" : "127.0.0.3", s.Port);
				ASSERT_GE(fd, 0);
				slow.push_back(fd);
				if (i % 4 < 2)
				{
					ASSERT_TRUE(Send(fd, "POST /ValoresActuUnreal HTTP/1.1\r\nHost: x\r\nContent-"));
				}
			}
			for (int i = 0; i < 5; ++i)
			{
				const auto started = SteadyClock::now();
				// Held up, it would wait out the clients' minute-long limits; the margin is for a loaded machine.
				EXPECT_TRUE(s.PriceUpdate());
				EXPECT_LT(SteadyClock::now() - started, std::chrono::seconds(4));
			}
			int open = 0;
			for (const int fd : slow)
			{
				open += StillOpen(fd) ? 1 : 0;
				close(fd);
			}
			EXPECT_EQ(open, 200);
		}

		TEST(DataServerLimits, DeadlinesEndSlowRequestsAndIdleConnections)
		{
			HttpLimits limits;
			limits.HeadMillis = 300;
			limits.BodyMillis = 300;
			limits.IdleMillis = 300;
			LimitedServer s(limits);
			struct Case
			{
				const char* What;
				std::string First;   // sent at once
				std::string Trickle; // then one byte every 50 ms
				const char* Answer;  // start of what the server sends before closing
			} cases[] = {
			    {"idle after connecting", "", "", ""},
			    {"head sent a byte at a time", "", "GET /Login?Estado=PidoVersion HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(200, 'p'),
			        "HTTP/1.1 408 "},
			    {"body never finished", "POST /ValoresActuUnreal HTTP/1.1\r\nContent-Length: 100\r\n\r\nValores=", "", "HTTP/1.1 408 "},
			    {"kept alive after an answer", "GET /Login?Estado=PidoVersion HTTP/1.1\r\nHost: x\r\n\r\n", "", "HTTP/1.1 200 "},
			};
			for (const Case& c : cases)
			{
				const int fd = ConnectFrom("127.0.0.1", s.Port);
				ASSERT_GE(fd, 0);
				const auto started = SteadyClock::now();
				if (!c.First.empty())
				{
					ASSERT_TRUE(Send(fd, c.First));
				}
				std::string got;
				bool closed = false;
				for (const char byte : c.Trickle)
				{
					// The server may cut the connection before the text runs out.
					if (!Send(fd, std::string(1, byte)))
						break;
					got += ReadUntilClosed(fd, milliseconds(50), closed);
					if (closed)
						break;
				}
				if (!closed)
					got += ReadUntilClosed(fd, milliseconds(5000), closed);
				EXPECT_TRUE(closed) << c.What;
				EXPECT_LT(SteadyClock::now() - started, std::chrono::seconds(3)) << c.What;
				EXPECT_EQ(got.substr(0, std::string(c.Answer).size()), c.Answer) << c.What;
				close(fd);
			}
			EXPECT_TRUE(s.PriceUpdate());
		}

		// One whole answer read from a connection that stays open: its head and its body's length.
		bool AnsweredOnce(int fd, milliseconds limit)
		{
			std::string got;
			const auto until = SteadyClock::now() + limit;
			while (SteadyClock::now() < until)
			{
				const size_t head = got.find("\r\n\r\n");
				if (head != std::string::npos)
				{
					const size_t at = got.find("Content-Length: ");
					const size_t length = at < head ? std::stoul(got.substr(at + 16)) : 0;
					if (got.size() >= head + 4 + length)
						return got.rfind("HTTP/1.1 200 ", 0) == 0;
				}
				pollfd p{fd, POLLIN, 0};
				const auto left = std::chrono::duration_cast<milliseconds>(until - SteadyClock::now()).count();
				if (poll(&p, 1, static_cast<int>(std::max<int64_t>(left, 1))) <= 0)
					return false;
				char buf[4096];
				const ssize_t n = recv(fd, buf, sizeof buf, 0);
				if (n <= 0)
					return false;
				got.append(buf, static_cast<size_t>(n));
			}
			return false;
		}

		TEST(DataServerLimits, ConnectionsPerAddressAreCapped)
		{
			HttpLimits limits;
			limits.MaxPerAddress = 4;
			limits.IdleMillis = 60000; // the held ones must outlast a loaded machine's pauses
			LimitedServer s(limits);
			// Each held one is answered before the next comes: the event threads accept in no set
			// order, so four merely connected could still be queued behind the fifth.
			std::vector<int> held;
			for (int i = 0; i < 4; ++i)
			{
				held.push_back(ConnectFrom("127.0.0.2", s.Port));
				ASSERT_GE(held.back(), 0);
				ASSERT_TRUE(Send(held.back(), "GET /Login?Estado=PidoVersion HTTP/1.1\r\nHost: x\r\n\r\n"));
				ASSERT_TRUE(AnsweredOnce(held.back(), milliseconds(10000))) << "held " << i;
			}
			// The fifth from the same address is told why and closed; other addresses still get in.
			const int extra = ConnectFrom("127.0.0.2", s.Port);
			ASSERT_GE(extra, 0);
			bool closed = false;
			const std::string answer = ReadUntilClosed(extra, milliseconds(10000), closed);
			close(extra);
			EXPECT_TRUE(closed);
			EXPECT_EQ(answer.rfind("HTTP/1.1 503 ", 0), 0u) << answer;
			EXPECT_NE(answer.find("X-Error: too many connections"), std::string::npos);
			EXPECT_TRUE(s.PriceUpdate());
			for (const int fd : held)
				EXPECT_TRUE(StillOpen(fd));

			// A closed connection frees its place once the server has seen it go.
			close(held.back());
			held.pop_back();
			bool admitted = false;
			for (const auto until = SteadyClock::now() + std::chrono::seconds(10); !admitted && SteadyClock::now() < until;)
			{
				const int again = ConnectFrom("127.0.0.2", s.Port);
				ASSERT_GE(again, 0);
				ASSERT_TRUE(Send(again, "GET /Login?Estado=PidoVersion HTTP/1.1\r\nConnection: close\r\n\r\n"));
				admitted = ReadUntilClosed(again, milliseconds(10000), closed).rfind("HTTP/1.1 200 ", 0) == 0;
				close(again);
			}
			EXPECT_TRUE(admitted);
			for (const int fd : held)
				close(fd);
		}

		TEST(DataServerLimits, ListenQueueTakesABurstOfConnections)
		{
			const auto app = MakeService();
			HttpServer http(*app);
			const int port = http.Bind(0);
			ASSERT_GT(port, 0);
			int system = 0;
			std::ifstream("/proc/sys/net/core/somaxconn") >> system;
			EXPECT_EQ(http.Backlog(), system > 0 ? system : SOMAXCONN);

			// Nobody accepts yet: every attempt must wait in the queue rather than be dropped.
			const int burst = std::min(300, http.Backlog());
			std::vector<pollfd> pending;
			for (int i = 0; i < burst; ++i)
			{
				const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
				sockaddr_in addr{};
				addr.sin_family = AF_INET;
				addr.sin_port = htons(static_cast<uint16_t>(port));
				addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
				connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
				pending.push_back({fd, POLLOUT, 0});
			}
			int connected = 0;
			const auto until = SteadyClock::now() + std::chrono::seconds(2);
			while (connected < burst && SteadyClock::now() < until)
			{
				poll(pending.data(), pending.size(), 100);
				connected = 0;
				for (pollfd& p : pending)
				{
					int error = -1;
					socklen_t size = sizeof error;
					if ((p.revents & POLLOUT) && getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
						++connected;
				}
			}
			EXPECT_EQ(connected, burst);
			for (const pollfd& p : pending)
				close(p.fd);
		}

		TEST(DataServerLimits, StopIsPromptAndFinishesAnswersUnderWay)
		{
			Options o = TestOptions();
			o.Faults.Delay = 1;
			o.Faults.DelayMs = 5000;
			o.Faults.PathPrefix = "/ValoresActuUnreal";
			LimitedServer s(HttpLimits{}, o);

			// One connection kept alive after an answer, one in the middle of a head, one waiting
			// for its (held) price update.
			const int idle = ConnectFrom("127.0.0.1", s.Port);
			ASSERT_TRUE(Send(idle, "GET /Login?Estado=PidoVersion HTTP/1.1\r\nHost: x\r\n\r\n"));
			bool closed = false;
			ASSERT_EQ(ReadUntilClosed(idle, milliseconds(300), closed).rfind("HTTP/1.1 200 ", 0), 0u);
			ASSERT_FALSE(closed);
			const int partial = ConnectFrom("127.0.0.1", s.Port);
			ASSERT_TRUE(Send(partial, "GET /Login?Est"));
			const int waiting = ConnectFrom("127.0.0.1", s.Port);
			const std::string body = Update;
			ASSERT_TRUE(
			    Send(waiting, "POST /ValoresActuUnreal HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
			                      std::to_string(body.size()) + "\r\n\r\n" + body));
			// The update is under way once the log has it (it is recorded before its delay).
			for (const auto until = SteadyClock::now() + std::chrono::seconds(3);
			     s.App->Log().CountOf("/ValoresActuUnreal") == 0 && SteadyClock::now() < until;)
				std::this_thread::sleep_for(milliseconds(5));
			ASSERT_EQ(s.App->Log().CountOf("/ValoresActuUnreal"), 1u);

			// Held answers go out at once: far below their five-second hold, whatever the load.
			const auto started = SteadyClock::now();
			s.Http.Stop();
			EXPECT_LT(SteadyClock::now() - started, milliseconds(2000));

			const std::string answer = ReadUntilClosed(waiting, milliseconds(1000), closed);
			EXPECT_TRUE(closed);
			EXPECT_EQ(answer.rfind("HTTP/1.1 200 ", 0), 0u) << answer;
			EXPECT_NE(answer.find("\r\n\r\n02["), std::string::npos);
			EXPECT_NE(answer.find("Connection: close"), std::string::npos);
			for (const int fd : {idle, partial})
			{
				EXPECT_EQ(ReadUntilClosed(fd, milliseconds(1000), closed), "");
				EXPECT_TRUE(closed);
			}
			for (const int fd : {idle, partial, waiting})
				close(fd);
		}

		TEST(DataServerLimits, ChunkedBodiesAndExpectContinue)
		{
			LimitedServer s(HttpLimits{});
			const std::string body = Update;
			const std::string half = body.substr(0, 20);
			const std::string rest = body.substr(20);
			char hexA[16], hexB[16];
			std::snprintf(hexA, sizeof hexA, "%zx", half.size());
			std::snprintf(hexB, sizeof hexB, "%zx", rest.size());
			const int fd = ConnectFrom("127.0.0.1", s.Port);
			ASSERT_TRUE(Send(fd, "POST /ValoresActuUnreal HTTP/1.1\r\nTransfer-Encoding: chunked\r\nExpect: 100-continue\r\n"
			                     "Connection: close\r\n\r\n"));
			bool closed = false;
			EXPECT_EQ(ReadUntilClosed(fd, milliseconds(300), closed), "HTTP/1.1 100 Continue\r\n\r\n");
			ASSERT_TRUE(Send(fd, std::string(hexA) + "\r\n" + half + "\r\n" + hexB + ";ext=1\r\n" + rest + "\r\n0\r\n\r\n"));
			const std::string answer = ReadUntilClosed(fd, milliseconds(3000), closed);
			close(fd);
			EXPECT_NE(answer.find("\r\n\r\n" + s.App->Handle(Post("/ValoresActuUnreal", body)).Body), std::string::npos) << answer;

			// The HTTP library refuses a few inputs before the server sees them, in its own words
			// rather than the protocol's "0"; the status and the close are the same.
			struct Case
			{
				std::string Request;
				const char* Status;
				bool ByLibrary = false;
			} refused[] = {
			    {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n", "400"},
			    {"POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", "400"},
			    {"POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n", "400", true},
			    {"POST / HTTP/1.1\r\nContent-Length: 5x\r\n\r\n", "400", true},
			    {"POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", "501"},
			    {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "400", true},
			    {"POST / HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", "413"},
			    {"DELETE / HTTP/1.1\r\n\r\n", "405"},
			    {"GET / HTTP/2.0\r\n\r\n", "505", true},
			    {"GET nowhere HTTP/1.1\r\n\r\n", "400"},
			    {"GET /" + std::string(9000, 'x') + " HTTP/1.1\r\n\r\n", "414"},
			    {"GET / HTTP/1.1\r\nX: " + std::string(20000, 'x') + "\r\n\r\n", "431"},
			};
			for (const Case& c : refused)
			{
				const int r = ConnectFrom("127.0.0.1", s.Port);
				ASSERT_TRUE(Send(r, c.Request));
				const std::string got = ReadUntilClosed(r, milliseconds(3000), closed);
				close(r);
				EXPECT_TRUE(closed) << c.Request.substr(0, 60);
				EXPECT_EQ(got.rfind(std::string("HTTP/1.1 ") + c.Status + " ", 0), 0u) << c.Request.substr(0, 60) << " -> " << got;
				if (!c.ByLibrary)
				{
					EXPECT_NE(got.find("\r\n\r\n0"), std::string::npos) << c.Request.substr(0, 60);
				}
			}
			EXPECT_TRUE(s.PriceUpdate());
		}

	} // namespace
} // namespace DataServerTest
