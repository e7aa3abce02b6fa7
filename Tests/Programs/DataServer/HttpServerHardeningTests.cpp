#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "DataServer/HttpServer.h"
#include "DataServer/WorkerPool.h"
#include "SocketSupport.h"
#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		// Six parameters.
		const std::string Update = "Valores=[ES0SI0000005[55[DE0008469008[22[&Hora=16/12/2026 10:00:00&Cuantos=2&Foro=1&Men=0&IDB=0";

		struct Front
		{
			explicit Front(HttpLimits limits = {}, Options o = TestOptions())
			    : App(MakeService(Wednesday11(), std::move(o))), Http(*App, limits)
			{
				Port = Http.Bind(0);
				Http.Start();
			}
			std::unique_ptr<Service> App;
			HttpServer Http;
			int Port = -1;
		};

		// One request on a fresh connection from `from`: everything the server sent until it closed.
		std::string Exchange(int port, const std::string& request, const char* from = "127.0.0.1", milliseconds limit = milliseconds(20000))
		{
			const int fd = ConnectFrom(from, port);
			if (fd < 0)
				return {};
			std::string got;
			bool closed = false;
			if (Send(fd, request))
				got = ReadUntilClosed(fd, limit, closed);
			close(fd);
			return got;
		}

		std::string FormHead(const std::string& target, size_t length)
		{
			return "POST " + target +
			       " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(length) +
			       "\r\nConnection: close\r\n\r\n";
		}
		std::string FormPost(const std::string& target, const std::string& body) { return FormHead(target, body.size()) + body; }

		bool Answered(const std::string& got, const char* status) { return got.rfind(std::string("HTTP/1.1 ") + status + " ", 0) == 0; }

		std::string BodyOf(const std::string& got)
		{
			const size_t end = got.find("\r\n\r\n");
			return end == std::string::npos ? std::string() : got.substr(end + 4);
		}

		// Waits, bounded in real time, for a condition another thread makes true.
		template <typename F>
		bool WaitFor(F condition, milliseconds limit = milliseconds(5000))
		{
			for (const auto until = SteadyClock::now() + limit; !condition(); std::this_thread::sleep_for(milliseconds(2)))
			{
				if (SteadyClock::now() >= until)
					return condition();
			}
			return true;
		}

		TEST(DataServerHardening, ParametersAreCappedAtAThousand)
		{
			Front s;
			// The price update padded to `total` parameters, the padding shared between query and body.
			auto update = [](size_t total)
			{
				std::string query = "?", body = Update;
				for (size_t i = 6; i < total; ++i)
				{
					if (i % 2)
						body += "&p=1";
					else
						query += "q=1&";
				}
				return FormPost("/ValoresActuUnreal" + query, body);
			};
			const std::string atLimit = Exchange(s.Port, update(1000));
			EXPECT_TRUE(Answered(atLimit, "200")) << atLimit.substr(0, 200);
			EXPECT_EQ(BodyOf(atLimit).substr(0, 3), "02[");
			const std::string over = Exchange(s.Port, update(1001));
			EXPECT_TRUE(Answered(over, "413")) << over.substr(0, 200);
			EXPECT_NE(over.find("X-Error: too many parameters"), std::string::npos);
			EXPECT_EQ(BodyOf(over), "0");

			// In the query alone; empty items are no parameters.
			std::string query = "GET /Login?Estado=PidoVersion";
			for (int i = 0; i < 1000; ++i)
				query += "&&a";
			const std::string refused = Exchange(s.Port, query + " HTTP/1.1\r\nConnection: close\r\n\r\n");
			EXPECT_TRUE(Answered(refused, "413")) << refused.substr(0, 200);
			query.resize(query.size() - 3);
			const std::string atLimitInQuery = Exchange(s.Port, query + " HTTP/1.1\r\nConnection: close\r\n\r\n");
			EXPECT_TRUE(Answered(atLimitInQuery, "200")) << atLimitInQuery.substr(0, 200);

			// A refused request is not read at all: the account is not made.
			auto registration = [](size_t total)
			{
				std::string body = "Nombre=capped&Contra=password1&Email=capped@example.com";
				for (size_t i = 4; i < total; ++i) // and the query's Estado
					body += "&p=1";
				return FormPost("/Login?Estado=RegisUnreal", body);
			};
			EXPECT_TRUE(Answered(Exchange(s.Port, registration(1001)), "413"));
			EXPECT_FALSE(s.App->Data().FindUserByName("capped"));
			const std::string made = Exchange(s.Port, registration(1000));
			EXPECT_TRUE(Answered(made, "200")) << made.substr(0, 200);
			EXPECT_TRUE(s.App->Data().FindUserByName("capped"));
		}

		// The data server program on a free port, for what only its own process shows.
		class ServerProgram
		{
		public:
			ServerProgram()
			{
				int out[2];
				if (pipe(out) != 0)
					return;
				Pid = fork();
				if (Pid == 0)
				{
					dup2(out[1], STDOUT_FILENO);
					close(out[0]);
					close(out[1]);
					execl(KALV_DATASERVER_EXE, KALV_DATASERVER_EXE, "--port", "0", "--memory", "--quiet", "--kdf-iterations", "1000",
					    "--demo-password", "demo-pass", "--now", "16/12/2026 11:00:00", static_cast<char*>(nullptr));
					_exit(127);
				}
				close(out[1]);
				// Its first line names the port.
				std::string line;
				for (const auto until = SteadyClock::now() + std::chrono::seconds(60); SteadyClock::now() < until;)
				{
					pollfd p{out[0], POLLIN, 0};
					if (poll(&p, 1, 100) <= 0)
						continue;
					char c;
					if (read(out[0], &c, 1) != 1)
						break;
					if (c == '\n')
					{
						if (line.rfind("listening on 127.0.0.1:", 0) == 0)
						{
							Port = std::stoi(line.substr(23));
							break;
						}
						line.clear();
					}
					else
						line += c;
				}
				close(out[0]);
			}
			~ServerProgram()
			{
				if (Pid > 0)
				{
					kill(Pid, SIGTERM);
					int status = 0;
					waitpid(Pid, &status, 0);
				}
			}
			ServerProgram(const ServerProgram&) = delete;
			ServerProgram& operator=(const ServerProgram&) = delete;

			// Resident memory in MB.
			double RssMb() const
			{
				std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
				for (std::string line; std::getline(status, line);)
				{
					if (line.rfind("VmRSS:", 0) == 0)
						return std::stod(line.substr(6)) / 1024.0;
				}
				return 0;
			}

			pid_t Pid = -1;
			int Port = -1;
		};

		TEST(DataServerHardening, LargeRequestsGiveTheirMemoryBack)
		{
			ServerProgram server;
			ASSERT_GT(server.Port, 0);
			// A million parameters in 4 MB, refused; and 4 MB in one value, answered.
			std::string million;
			million.reserve(4'000'000);
			for (int i = 0; i < 1'000'000; ++i)
				million += i ? "&a=1" : "a=1";
			const std::string refused = FormPost("/ValoresActuUnreal", million);
			const std::string answered = FormPost("/ValoresActuUnreal", Update + "&pad=" + std::string(4'000'000, 'x'));
			ASSERT_TRUE(Answered(Exchange(server.Port, refused), "413"));
			ASSERT_TRUE(Answered(Exchange(server.Port, answered), "200"));
			const double before = server.RssMb();

			std::atomic<int> left{140}, wrong{0};
			std::vector<std::thread> clients;
			for (int t = 0; t < 4; ++t)
			{
				clients.emplace_back(
				    [&]
				    {
					    for (int i; (i = --left) >= 0;)
					    {
						    const bool big = i % 7 == 0;
						    if (!Answered(Exchange(server.Port, big ? answered : refused), big ? "200" : "413"))
							    ++wrong;
					    }
				    });
			}
			// The price update stays prompt meanwhile, from another address.
			double slowest = 0;
			int updates = 0;
			while (left > 0)
			{
				const auto started = SteadyClock::now();
				EXPECT_TRUE(Answered(Exchange(server.Port, FormPost("/ValoresActuUnreal", Update), "127.0.0.2"), "200"));
				slowest = std::max(slowest, std::chrono::duration<double>(SteadyClock::now() - started).count());
				++updates;
			}
			for (std::thread& t : clients)
				t.join();
			const double after = server.RssMb();
			EXPECT_EQ(wrong, 0);
			EXPECT_GT(updates, 0);
			EXPECT_LT(slowest, 1.0);
			EXPECT_LT(after - before, 200.0) << "RSS " << before << " MB before, " << after << " MB after";
			RecordProperty("rss_before_mb", static_cast<int>(before));
			RecordProperty("rss_after_mb", static_cast<int>(after));
		}

		TEST(DataServerHardening, LoginsOfOneAddressLeaveWorkersForOthers)
		{
			// Nine workers and nine slow logins from one address: eight are answered at once, the
			// ninth waits, and a worker stays free for another address's price updates.
			Options o = TestOptions();
			o.Threads = 9;
			o.KdfIterations = 2'000'000;
			Front s(HttpLimits{}, o);
			const std::string login = "POST /Login?Estado=LogUnreal&Nombre=demo&Contra=demo-pass&Version=112 HTTP/1.1\r\nHost: x\r\n"
			                          "Content-Length: 0\r\nConnection: close\r\n\r\n";
			std::atomic<int> done{0}, ok{0};
			std::vector<std::thread> logins;
			for (int i = 0; i < 9; ++i)
			{
				logins.emplace_back(
				    [&]
				    {
					    if (Answered(Exchange(s.Port, login, "127.0.0.2", milliseconds(60000)), "200"))
						    ++ok;
					    ++done;
				    });
			}
			// Were the logins to hold every worker, no update would be answered before the first
			// of them is done: counted by that event, not by a time that a loaded machine stretches.
			int updates = 0;
			int beforeAnyLogin = 0;
			while (done < 9)
			{
				const std::string got = Exchange(s.Port, FormPost("/ValoresActuUnreal", Update), "127.0.0.3");
				EXPECT_TRUE(Answered(got, "200")) << "update " << updates;
				beforeAnyLogin += done == 0 ? 1 : 0;
				++updates;
			}
			for (std::thread& t : logins)
				t.join();
			EXPECT_EQ(ok, 9); // waited, not refused
			EXPECT_GT(beforeAnyLogin, 2);
		}

		TEST(DataServerHardening, WorkerPoolKeepsEachAddressToItsShare)
		{
			WorkerPool pool(3, 2);
			std::mutex m;
			std::condition_variable changed;
			std::vector<std::string> started;
			std::set<std::string> released;
			// Each job records its start and waits until it is let finish.
			auto blocking = [&](std::string name)
			{
				return [&, name]
				{
					std::unique_lock<std::mutex> lock(m);
					started.push_back(name);
					changed.notify_all();
					changed.wait(lock, [&] { return released.count(name) > 0 || released.count("*") > 0; });
				};
			};
			auto release = [&](const std::string& name, size_t thenStarted)
			{
				std::unique_lock<std::mutex> lock(m);
				released.insert(name);
				changed.notify_all();
				return changed.wait_for(lock, std::chrono::seconds(5), [&] { return started.size() == thenStarted; });
			};
			for (const char* name : {"a1", "a2", "a3", "a4"})
				pool.Submit("a", blocking(name));
			pool.Submit("b", blocking("b1"));
			ASSERT_TRUE(release("", 3));
			{
				// "a" has its two; the third worker went to "b", not to a3.
				std::lock_guard<std::mutex> lock(m);
				EXPECT_EQ(std::set<std::string>(started.begin(), started.end()), (std::set<std::string>{"a1", "a2", "b1"}));
			}
			EXPECT_EQ(pool.Busy("a"), 2u);
			EXPECT_EQ(pool.Waiting("a"), 2u);
			// Each place "a" gives back goes to its next job, in the order they came.
			ASSERT_TRUE(release("a1", 4));
			ASSERT_TRUE(release("a2", 5));
			{
				std::lock_guard<std::mutex> lock(m);
				EXPECT_EQ(started[3], "a3");
				EXPECT_EQ(started[4], "a4");
			}
			EXPECT_EQ(pool.Waiting("a"), 0u);
			release("*", 5);
			pool.Stop();
			EXPECT_EQ(pool.Busy("a"), 0u);
		}

		TEST(DataServerHardening, BytesHeldForRequestsAreBoundedInAll)
		{
			HttpLimits limits;
			limits.MaxHeldBytes = 1 << 20;
			Front s(limits);
			const std::string body = Update + "&pad=" + std::string(400 * 1024, 'x');
			// Two bodies under way, all but their last byte sent, hold 800 KB of the megabyte.
			std::vector<int> slow;
			for (int i = 0; i < 2; ++i)
			{
				slow.push_back(ConnectFrom("127.0.0.2", s.Port));
				ASSERT_TRUE(Send(slow.back(), FormHead("/ValoresActuUnreal", body.size()) + body.substr(0, body.size() - 1)));
			}
			ASSERT_TRUE(WaitFor([&] { return s.Http.HeldBytes() >= 2 * (body.size() - 1); })) << s.Http.HeldBytes();
			// A head that promises a body holds nothing until the body comes.
			const int promise = ConnectFrom("127.0.0.4", s.Port);
			ASSERT_TRUE(Send(promise, FormHead("/ValoresActuUnreal", 100 * 1024)));

			// A third is refused at its head, and nothing it asked for is done.
			const std::string registration = "Nombre=heldback&Contra=password1&Email=held@example.com&pad=" + std::string(400 * 1024, 'x');
			const std::string busy = Exchange(s.Port, FormHead("/Login?Estado=RegisUnreal", registration.size()), "127.0.0.3");
			EXPECT_TRUE(Answered(busy, "503")) << busy.substr(0, 200);
			EXPECT_NE(busy.find("X-Error: "), std::string::npos);
			EXPECT_EQ(BodyOf(busy), "0");
			EXPECT_FALSE(s.App->Data().FindUserByName("heldback"));

			// Once those are answered their bytes are free again.
			EXPECT_LT(s.Http.HeldBytes(), 2 * body.size());
			for (const int fd : slow)
			{
				ASSERT_TRUE(Send(fd, body.substr(body.size() - 1)));
				bool closed = false;
				EXPECT_EQ(BodyOf(ReadUntilClosed(fd, milliseconds(10000), closed)).substr(0, 3), "02[");
				close(fd);
			}
			close(promise);
			EXPECT_TRUE(WaitFor([&] { return s.Http.HeldBytes() == 0; })) << s.Http.HeldBytes();
			const std::string made = Exchange(s.Port, FormPost("/Login?Estado=RegisUnreal", registration), "127.0.0.3");
			EXPECT_TRUE(Answered(made, "200")) << made.substr(0, 200);
			EXPECT_TRUE(s.App->Data().FindUserByName("heldback"));
		}

		TEST(DataServerHardening, HeadIsAnsweredWithoutABodyAndOtherMethodsAreRefused)
		{
			Front s;
			const std::string head = Exchange(s.Port, "HEAD /Login?Estado=PidoVersion HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
			EXPECT_TRUE(Answered(head, "200")) << head;
			EXPECT_NE(head.find("Content-Length: 2\r\n"), std::string::npos) << head; // the GET answer's length
			EXPECT_EQ(BodyOf(head), "");
			const std::string put = Exchange(s.Port, "PUT /Login?Estado=PidoVersion HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
			EXPECT_TRUE(Answered(put, "405")) << put;
			EXPECT_NE(put.find("Allow: GET, HEAD, POST\r\n"), std::string::npos);
			EXPECT_EQ(BodyOf(put), "0");
		}

		TEST(DataServerHardening, HeaderFieldsTwoReadersCouldReadApartAreRefused)
		{
			Front s;
			// What the server answers for each field; "200" rows are what the HTTP library reads in
			// a way of its own, with nothing left for a second reader to disagree on (see README).
			struct Case
			{
				const char* What;
				std::string Field;
				const char* Status;
			} cases[] = {
			    {"plain field", "X-Pad: b", "200"},
			    {"blank before the colon", "X-Pad : b", "400"},
			    {"tab before the colon", "X-Pad\t: b", "400"},
			    {"CR inside a value", "X-Pad: b\rc", "400"},
			    {"LF inside a value", "X-Pad: b\nc", "400"},
			    {"LF inside a value, then a colon", "X-Pad: b\nc: d", "200"},
			    {"NUL inside a value", std::string("X-Pad: b\0c", 10), "200"},
			    {"NUL inside a name", std::string("X-P\0ad: b", 9), "400"},
			    {"folded value", "X-Pad: b\r\n c", "200"},
			    {"folded value with a blank", "X-Pad: b\r\n c d", "400"},
			    {"first field folded", " X-Pad: b", "400"},
			};
			for (const Case& c : cases)
			{
				const std::string got =
				    Exchange(s.Port, "GET /Login?Estado=PidoVersion HTTP/1.1\r\nHost: x\r\n" + c.Field + "\r\nConnection: close\r\n\r\n");
				EXPECT_TRUE(Answered(got, c.Status)) << c.What << " -> " << got.substr(0, 120);
			}
			EXPECT_TRUE(Answered(Exchange(s.Port, FormPost("/ValoresActuUnreal", Update)), "200"));
		}

	} // namespace
} // namespace DataServerTest
