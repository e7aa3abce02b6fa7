/*
 * Drives the HTTP front over real loopback sockets and compares what arrives with what the service
 * answers in process. Each HTTP test starts its own server, sends requests through httplib or,
 * where the exact bytes matter, a raw socket, then checks bodies, timing and the recorded
 * statistics. Service and server share one object, so a test can also read users and the log
 * directly while the server runs. The last test needs no network: it asks the fault planner for
 * plans and checks their shares and repeatability.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "DataServer/HttpServer.h"
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		// Five pairs of fields, each field ended by "[", to agree with Cuantos=5. The blank in
		// Hora is a literal space, not an escape.
		const char* const FixedUpdate =
		    "Valores=[ES0SI0000005[55[DE0008469008[22[US2605661048[145[394751213801333[3801[401495613801333[3801[&Hora=16/12/"
		    "2026 10:00:00&Cuantos=5&Foro=1&Not=35754&Men=0&bhes=0&IDB=0";

		// A service with its HTTP front on a free loopback port.
		struct LiveServer
		{
			explicit LiveServer(Options o = TestOptions()) : App(MakeService(Wednesday11(), std::move(o))), Http(*App)
			{
				// Port 0 lets the system choose a free port, so Bind must run first and its result
				// be kept for the clients.
				Port = Http.Bind(0);
				Http.Start();
			}
			// Returns a new client each time, so threads share none. The 5 s read timeout must
			// stay above the longest injected delay used here, 1500 ms.
			httplib::Client Client() const
			{
				httplib::Client c("127.0.0.1", Port);
				c.set_connection_timeout(2);
				c.set_read_timeout(5);
				return c;
			}
			httplib::Result PostUpdate(const std::string& body = FixedUpdate) const
			{
				return Client().Post("/ValoresActuUnreal", body, "application/x-www-form-urlencoded");
			}
			// Declared before Http, which is built from *App: members are constructed in this
			// order and destroyed in reverse, so the service outlives the server using it.
			std::unique_ptr<Service> App;
			HttpServer Http;
			int Port = -1;
		};

		// Sends raw bytes and reads until the server closes; empty when nothing came back.
		std::string RawExchange(int port, const std::string& request)
		{
			const int fd = socket(AF_INET, SOCK_STREAM, 0);
			// Limits each recv to 3 s, not the whole exchange. On expiry recv returns -1, the loop
			// ends, and whatever had arrived is returned.
			timeval timeout{3, 0};
			setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
			sockaddr_in addr{};
			addr.sin_family = AF_INET;
			addr.sin_port = htons(static_cast<uint16_t>(port));
			addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			std::string response;
			// MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE that would end the
			// test program. A partial send counts as failure and gives an empty response.
			if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
			    send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
			{
				char buf[4096];
				for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;)
					response.append(buf, static_cast<size_t>(n));
			}
			close(fd);
			return response;
		}

		TEST(DataServerHttp, AnswersTheTerminalsRequestsOverLoopback)
		{
			LiveServer s;
			ASSERT_GT(s.Port, 0);
			auto c = s.Client();
			c.set_default_headers({{"User-Agent", "X-UnrealEngine-Agent"}});

			const auto version = c.Get("/Login?Estado=ControlVersion&Version=112&IdUser=0");
			ASSERT_TRUE(version);
			EXPECT_EQ(version->status, 200);
			EXPECT_EQ(version->body, "0[");

			const auto login =
			    c.Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112", "", "application/x-www-form-urlencoded");
			ASSERT_TRUE(login);
			EXPECT_EQ(login->status, 200);
			const std::vector<std::string> fields = Fields(login->body);
			// Guards the indexing below: field 0 is the user id and field 1 the session key, which
			// CheckSession takes in the opposite order.
			ASSERT_GT(fields.size(), 20u);
			EXPECT_EQ(fields[0], std::to_string(s.App->DemoUserId()));
			EXPECT_TRUE(s.App->Users().CheckSession(fields[1], fields[0]));

			// The update body travels unescaped, blank included, and matches the in-process answer.
			const auto update = s.PostUpdate();
			ASSERT_TRUE(update);
			EXPECT_EQ(update->status, 200);
			EXPECT_EQ(update->body, s.App->Handle(Post("/ValoresActuUnreal", FixedUpdate)).Body);
			// The time is the service's fixed clock, 11:00:00, not the 10:00:00 sent in Hora. The
			// expected prefix is 23 characters long.
			EXPECT_EQ(update->body.substr(0, 23), "04[16/12/2026 11:00:00[");

			const auto unknown = c.Get("/NoSuchPath");
			ASSERT_TRUE(unknown);
			EXPECT_EQ(unknown->status, 404);
			EXPECT_EQ(unknown->body, "0");
			EXPECT_FALSE(unknown->get_header_value("X-Error").empty());
		}

		TEST(DataServerHttp, PostWithoutLengthIsAnsweredAtOnce)
		{
			LiveServer s;
			const auto started = std::chrono::steady_clock::now();
			// Sent raw so that the request really carries no Content-Length. A server waiting for
			// a body would run into the 3 s receive timeout and miss the 2 s bound.
			const std::string response =
			    RawExchange(s.Port, "POST /Login?Estado=LogUnreal&Nombre=demo&Contra=wrong&Version=112 HTTP/1.1\r\nHost: x\r\n"
			                        "Connection: close\r\n\r\n");
			EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
			EXPECT_NE(response.find("200 OK"), std::string::npos);
			// Without this check, a shorter response would make size() - 6 wrap around and substr
			// throw.
			ASSERT_GE(response.size(), 6u);
			EXPECT_EQ(response.substr(response.size() - 6), "\r\n\r\n1[");
		}

		TEST(DataServerHttp, StatisticsRecordRoutesWithoutSecrets)
		{
			LiveServer s;
			auto c = s.Client();
			const auto login = c.Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112", "", "text/plain");
			ASSERT_TRUE(login);
			const std::string key = Fields(login->body)[1];
			const std::string id = Fields(login->body)[0];
			ASSERT_TRUE(c.Get("/Login?Estado=ControlVersion&Version=112&Uk=" + key + "&ik=" + id));
			ASSERT_TRUE(c.Post("/Login?Estado=LogUnrealGoo&ik=" + id + "&uk=" + key + "&Version=112", "", "text/plain"));
			ASSERT_TRUE(s.PostUpdate());
			// Fifth and last counted request. It is filed under "(malformed)", which is why
			// ControlVersion still shows 1 below.
			ASSERT_TRUE(c.Get("/Login?Estado=ControlVersion&Version=112&IdUser=0&" + std::string(10000, 'x'))); // too long

			// The refused request is recorded by the server's thread after its answer went out, so the
			// statistics may need a moment to show it.
			httplib::Result stats = c.Get("/__stats");
			// Waits at most 50 times 20 ms, and stops early if a read fails, which the assertion
			// after the loop then reports.
			for (int Attempt = 0; Attempt < 50 && stats && stats->body.find("\"total\":5") == std::string::npos; ++Attempt)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
				stats = c.Get("/__stats");
			}
			ASSERT_TRUE(stats);
			EXPECT_EQ(stats->get_header_value("Content-Type"), "application/json");
			const std::string& json = stats->body;
			EXPECT_NE(json.find("\"total\":5"), std::string::npos) << json;
			EXPECT_NE(json.find("\"/Login?Estado=LogUnreal\":1"), std::string::npos);
			EXPECT_NE(json.find("\"/Login?Estado=ControlVersion\":1"), std::string::npos);
			EXPECT_NE(json.find("\"/ValoresActuUnreal\":1"), std::string::npos);
			EXPECT_NE(json.find("\"(malformed)\":1"), std::string::npos);
			EXPECT_NE(json.find("Contra=***"), std::string::npos);
			EXPECT_EQ(json.find("demo-pass"), std::string::npos);
			EXPECT_EQ(json.find(key), std::string::npos);
			EXPECT_EQ(json.find("/__stats"), std::string::npos); // reading the statistics is not counted

			// The since value is exclusive: with five records, 4 leaves only number 5.
			const auto later = c.Get("/__stats?since=4");
			ASSERT_TRUE(later);
			EXPECT_EQ(later->body.find("\"seq\":4"), std::string::npos);
			EXPECT_NE(later->body.find("\"seq\":5"), std::string::npos);
		}

		TEST(DataServerHttp, InjectedFaults)
		{
			const std::string full = MakeService()->Handle(Post("/ValoresActuUnreal", FixedUpdate)).Body;
			// Takes a plain function pointer, so the lambdas passed in cannot capture. Each block
			// gets fresh options and its own server.
			auto with = [](void (*set)(FaultOptions&))
			{
				Options o = TestOptions();
				set(o.Faults);
				return o;
			};
			{
				LiveServer s(with([](FaultOptions& f) { f.Drop = 1; }));
				const auto r = s.PostUpdate();
				EXPECT_FALSE(r); // the connection closed without a byte
				const auto stats = s.Client().Get("/__stats");
				ASSERT_TRUE(stats); // the statistics stay out of the faults
				EXPECT_NE(stats->body.find("\"status\":0,\"fault\":\"drop\""), std::string::npos) << stats->body;
			}
			{
				LiveServer s(with([](FaultOptions& f) { f.Error500 = 1; }));
				const auto r = s.PostUpdate();
				ASSERT_TRUE(r);
				EXPECT_EQ(r->status, 500);
			}
			{
				LiveServer s(with([](FaultOptions& f) { f.Truncate = 1; }));
				const auto r = s.PostUpdate();
				ASSERT_TRUE(r);
				EXPECT_EQ(r->status, 200);
				EXPECT_LT(r->body.size(), full.size());
				// A truncated answer must be a strict prefix of the full one, whereas a garbled
				// one keeps the length and changes the content.
				EXPECT_EQ(full.substr(0, r->body.size()), r->body);
			}
			{
				LiveServer s(with([](FaultOptions& f) { f.Garble = 1; }));
				const auto r = s.PostUpdate();
				ASSERT_TRUE(r);
				EXPECT_EQ(r->body.size(), full.size());
				EXPECT_NE(r->body, full);
			}
			{
				LiveServer s(with(
				    [](FaultOptions& f)
				    {
					    f.Delay = 1;
					    f.DelayMs = 1500;
					    f.PathPrefix = "/ValoresActuUnreal";
				    }));
				auto started = std::chrono::steady_clock::now();
				ASSERT_TRUE(s.PostUpdate());
				EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
				// Other paths are left alone: answered well within the delay, however loaded the machine.
				started = std::chrono::steady_clock::now();
				ASSERT_TRUE(s.Client().Get("/Login?Estado=PidoVersion"));
				EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
			}
		}

		TEST(DataServerHttp, ManyClientsAtOnce)
		{
			LiveServer s;
			std::atomic<int> ok{0};
			std::vector<std::thread> clients;
			for (int t = 0; t < 8; ++t)
			{
				clients.emplace_back(
				    [&s, &ok, t]
				    {
					    auto c = s.Client();
					    for (int i = 0; i < 10; ++i)
					    {
						    // Shifting by t mixes logins and updates across threads at the same
						    // moment: thread 0 logs in at i = 0, 3, 6 and 9, thread 1 at 2, 5 and
						    // 8.
						    const auto r = (i + t) % 3 == 0 ? c.Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112", "",
						                                          "text/plain")
						                                    : s.PostUpdate();
						    // More than two bytes rules out a bare refusal such as "1[", which
						    // also comes with status 200.
						    if (r && r->status == 200 && r->body.size() > 2)
							    ++ok;
					    }
				    });
			}
			// All threads must be joined before ok is read and before s, which they hold by
			// reference, goes away.
			for (std::thread& t : clients)
				t.join();
			EXPECT_EQ(ok, 80);
			EXPECT_EQ(s.App->Log().Total(), 80u);
		}

		TEST(DataServerFaults, PlansFollowTheSharesAndTheSeed)
		{
			FaultOptions o;
			o.Reorder = 1;
			o.ReorderMs = 1000;
			o.Drop = 0.25;
			o.Seed = 42;
			// Same options and seed, so the two must agree plan by plan as long as they are asked
			// equally often and in the same order.
			FaultInjector a(o), b(o);
			int drops = 0;
			std::set<int> delays;
			for (int i = 0; i < 400; ++i)
			{
				const FaultPlan pa = a.Plan("/ValoresActuUnreal");
				const FaultPlan pb = b.Plan("/ValoresActuUnreal");
				EXPECT_EQ(pa.Describe(), pb.Describe());
				drops += pa.Drop ? 1 : 0;
				EXPECT_FALSE(pa.Error500 || pa.Truncate || pa.Garble);
				EXPECT_GE(pa.DelayMs, 0);
				EXPECT_LT(pa.DelayMs, 1000);
				delays.insert(pa.DelayMs);
			}
			// A share of 0.25 over 400 plans gives about 100 drops; 60 to 140 leaves room for
			// chance without accepting a wrong share.
			EXPECT_GT(drops, 60);
			EXPECT_LT(drops, 140);
			EXPECT_GT(delays.size(), 100u); // random holds put answers out of order

			EXPECT_FALSE(FaultInjector(FaultOptions{}).Plan("/x").Any());
			FaultOptions only = o;
			only.PathPrefix = "/Login";
			// Reorder is 1 here, so only the path prefix can keep this plan empty.
			EXPECT_FALSE(FaultInjector(only).Plan("/ValoresActuUnreal").Any());
		}

	} // namespace
} // namespace DataServerTest
