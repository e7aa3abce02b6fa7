// The terminal run headless against a data server, checked from both sides.
#include "TerminalEndToEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
	struct FRun
	{
		int Status = -1;
		std::string Output;
		// For a run stopped on an event: the event came.
		bool bSeen = false;
	};

	std::string TempDir()
	{
		char Template[] = "/tmp/kalv-terminal-test-XXXXXX";
		// Never a shared directory: the tests remove theirs when done.
		const char* Dir = mkdtemp(Template);
		if (!Dir)
		{
			std::perror("mkdtemp");
			std::abort();
		}
		return Dir;
	}

	// The terminal as a child without a shell, its output (and with bWithErrors its error output, where
	// the engine log goes) into a file, with extra environment entries.
	class FTerminalProcess
	{
	public:
		FTerminalProcess(
		    const std::vector<std::string>& Args, const std::vector<std::string>& ExtraEnv, const std::string& Dir, bool bWithErrors)
		    : OutPath(Dir + "/terminal.out")
		{
			std::vector<std::string> Env = {"XDG_DATA_HOME=" + Dir + "/data"};
			// An extra entry replaces an inherited one of its name.
			const auto Replaced = [&ExtraEnv](const std::string& Entry)
			{
				return std::any_of(ExtraEnv.begin(), ExtraEnv.end(),
				    [&Entry](const std::string& Extra) { return Entry.rfind(Extra.substr(0, Extra.find('=') + 1), 0) == 0; });
			};
			for (char** E = environ; E && *E; ++E)
			{
				const std::string Entry = *E;
				if (Entry.rfind("KALV_PASSWORD=", 0) != 0 && Entry.rfind("XDG_DATA_HOME=", 0) != 0 && Entry.rfind("DISPLAY=", 0) != 0 &&
				    !Replaced(Entry))
				{
					Env.push_back(Entry);
				}
			}
			Env.insert(Env.end(), ExtraEnv.begin(), ExtraEnv.end());
			std::vector<char*> Argv = {const_cast<char*>(KALV_TERMINAL_EXE)};
			for (const std::string& A : Args)
			{
				Argv.push_back(const_cast<char*>(A.c_str()));
			}
			Argv.push_back(nullptr);
			std::vector<char*> Envp;
			for (std::string& E : Env)
			{
				Envp.push_back(E.data());
			}
			Envp.push_back(nullptr);
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
			if (bWithErrors)
			{
				posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
			}
			if (posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), Envp.data()) != 0)
			{
				Pid = -1;
			}
			posix_spawn_file_actions_destroy(&Actions);
		}
		~FTerminalProcess()
		{
			Stop();
			Wait();
		}
		FTerminalProcess(const FTerminalProcess&) = delete;
		FTerminalProcess& operator=(const FTerminalProcess&) = delete;

		std::string Output() const
		{
			std::ifstream In(OutPath);
			std::stringstream Text;
			Text << In.rdbuf();
			return Text.str();
		}

		// Until the output shows Then Times times after the first match of After, the terminal ends, or
		// the limit passes.
		bool WaitForOutput(const std::regex& After, const std::string& Then, int Times)
		{
			const auto Limit = std::chrono::steady_clock::now() + RealTimeLimit;
			for (;;)
			{
				const std::string Text = Output();
				std::smatch Match;
				if (std::regex_search(Text, Match, After) &&
				    Count(Text, Then, static_cast<size_t>(Match.position(0) + Match.length(0))) >= Times)
				{
					return true;
				}
				if (HasEnded() || std::chrono::steady_clock::now() > Limit)
				{
					return false;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
		}

		// SIGTERM is the terminal's clean exit, as at the end of a --seconds run.
		void Stop()
		{
			if (Pid > 0 && !HasEnded())
			{
				kill(Pid, SIGTERM);
			}
		}

		// Until it ends; one that outlives the limit is killed, which the status then shows.
		int Wait()
		{
			const auto Limit = std::chrono::steady_clock::now() + RealTimeLimit;
			while (Pid > 0 && !HasEnded())
			{
				if (std::chrono::steady_clock::now() > Limit)
				{
					kill(Pid, SIGKILL);
					waitpid(Pid, &Status, 0);
					Pid = -1;
					break;
				}
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
			return Status;
		}

	private:
		static int Count(const std::string& Text, const std::string& Needle, size_t From)
		{
			int N = 0;
			for (size_t At = Text.find(Needle, From); !Needle.empty() && At != std::string::npos;
			     At = Text.find(Needle, At + Needle.size()))
			{
				++N;
			}
			return Needle.empty() ? 1 : N;
		}

		bool HasEnded()
		{
			if (Pid <= 0)
			{
				return true;
			}
			if (waitpid(Pid, &Status, WNOHANG) == Pid)
			{
				Pid = -1;
				return true;
			}
			return false;
		}

		// Generous: a loaded machine under the sanitizers still gets there, a hung terminal still fails.
		static constexpr std::chrono::seconds RealTimeLimit{90};
		std::string OutPath;
		pid_t Pid = -1;
		int Status = -1;
	};

	// A run that ends by itself (bad flags, a failed start, a --seconds window).
	FRun RunTerminal(
	    const std::vector<std::string>& Args, const std::vector<std::string>& ExtraEnv, const std::string& Dir, bool bWithErrors = false)
	{
		FTerminalProcess Terminal(Args, ExtraEnv, Dir, bWithErrors);
		FRun Run;
		Run.Status = Terminal.Wait();
		Run.Output = Terminal.Output();
		return Run;
	}

	// A run until its output shows After and then Times lines of Then, stopped as Ctrl-C would stop it.
	FRun RunTerminalUntil(const std::vector<std::string>& Args, const std::vector<std::string>& ExtraEnv, const std::string& Dir,
	    const std::regex& After, const std::string& Then = std::string(), int Times = 1)
	{
		FTerminalProcess Terminal(Args, ExtraEnv, Dir, true);
		FRun Run;
		Run.bSeen = Terminal.WaitForOutput(After, Then, Times);
		Terminal.Stop();
		Run.Status = Terminal.Wait();
		Run.Output = Terminal.Output();
		return Run;
	}

	std::string HttpGet(int Port, const std::string& Path) { return PruebaTerminal::Http(Port, "GET", Path); }

	// The count of one route in the stats JSON; 0 when it is not there.
	int RouteCount(const std::string& Stats, const std::string& Route)
	{
		const std::string Key = "\"" + Route + "\":";
		const size_t At = Stats.find(Key);
		return At == std::string::npos ? 0 : std::atoi(Stats.c_str() + At + Key.size());
	}

	class TerminalTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Dir = TempDir();
			Password = FServerProcess::MakePassword();
			std::string Error;
			ASSERT_TRUE(Server.Start(KALV_DATASERVER_EXE,
			    {"--port", "0", "--memory", "--quiet", "--kdf-iterations", "1000", "--demo-user", "demo", "--now", "18/12/2026 12:00:00",
			        "--frozen-clock"},
			    {{"KALV_DEMO_PASSWORD", Password}}, Error))
			    << Error;
			Url = "http://127.0.0.1:" + std::to_string(Server.GetPort());
		}
		void TearDown() override
		{
			Server.Stop();
			std::error_code Ignored;
			std::filesystem::remove_all(Dir, Ignored);
		}

		std::string Dir;
		std::string Password;
		std::string Url;
		FServerProcess Server;
	};
}

TEST_F(TerminalTest, DemoLoginVersionCheckAndPriceUpdatesReachTheServer)
{
	// Logged in, then three price update replies read.
	const FRun Run = RunTerminalUntil({"--server", Url, "--user", "demo", "--headless", "--screenshots", Dir + "/shots"},
	    {"KALV_PASSWORD=" + Password}, Dir, std::regex("session: user id [1-9][0-9]*, key set"), "Actualizacion: ", 3);
	EXPECT_TRUE(Run.bSeen) << Run.Output;
	ASSERT_TRUE(WIFEXITED(Run.Status)) << Run.Output;
	EXPECT_EQ(WEXITSTATUS(Run.Status), 0) << Run.Output;

	std::smatch Match;
	ASSERT_TRUE(std::regex_search(Run.Output, Match, std::regex("session: user id ([0-9]+), key set"))) << Run.Output;
	EXPECT_GT(std::stoi(Match[1].str()), 0);
	EXPECT_EQ(Run.Output.find(Password), std::string::npos) << "the password reached the terminal's output";
	EXPECT_NE(Run.Output.find("exited cleanly"), std::string::npos) << Run.Output;
	// The price update replies were read: the terminal's clock is the server's frozen one.
	EXPECT_NE(Run.Output.find("last server time: 18/12/2026 12:00:00"), std::string::npos) << Run.Output;

	const std::string Stats = HttpGet(Server.GetPort(), "/__stats");
	ASSERT_FALSE(Stats.empty());
	EXPECT_EQ(RouteCount(Stats, "/Login?Estado=LogUnreal"), 1) << Stats;
	EXPECT_GE(RouteCount(Stats, "/Login?Estado=ControlVersion"), 1) << Stats;
	EXPECT_GE(RouteCount(Stats, "/ValoresActuUnreal"), 3) << Stats;
	EXPECT_NE(Stats.find("&IDB=" + Match[1].str()), std::string::npos) << "no price update on behalf of the user: " << Stats;
	// Every one of them was answered, none refused.
	EXPECT_EQ(Stats.find("\"status\":4"), std::string::npos) << Stats;
	EXPECT_EQ(Stats.find("\"status\":5"), std::string::npos) << Stats;
	EXPECT_EQ(Stats.find(Password), std::string::npos);
	EXPECT_TRUE(std::filesystem::exists(Dir + "/shots/end.png"));
}

TEST_F(TerminalTest, AWrongPasswordLeavesNoSessionAndNoUpdateForTheUser)
{
	// Refused, then three anonymous price updates that could have carried the user.
	const FRun Run = RunTerminalUntil({"--server", Url, "--user", "demo", "--headless"}, {"KALV_PASSWORD=not-" + Password}, Dir,
	    std::regex("did not accept the user name or password"), "Actualizacion: ", 3);
	EXPECT_TRUE(Run.bSeen) << Run.Output;
	ASSERT_TRUE(WIFEXITED(Run.Status)) << Run.Output;
	EXPECT_EQ(WEXITSTATUS(Run.Status), 0) << Run.Output;
	EXPECT_NE(Run.Output.find("session: user id 0, key empty"), std::string::npos) << Run.Output;

	const std::string Stats = HttpGet(Server.GetPort(), "/__stats");
	EXPECT_EQ(RouteCount(Stats, "/Login?Estado=LogUnreal"), 1) << Stats;
	EXPECT_EQ(RouteCount(Stats, "/Login?Estado=ControlVersion"), 0) << Stats;
	// The anonymous price update may run, but never on behalf of the user.
	EXPECT_FALSE(std::regex_search(Stats, std::regex("IDB=[1-9]"))) << Stats;
}

TEST_F(TerminalTest, WithoutFlagsItStartsItsOwnServerAndStopsItAtExit)
{
	// The started server hashes the password with its full work factor: the login waits for it.
	const FRun Run = RunTerminalUntil(
	    {"--headless", "--quiet", "--data-server", KALV_DATASERVER_EXE}, {}, Dir, std::regex("session: user id [1-9][0-9]*, key set"));
	EXPECT_TRUE(Run.bSeen) << Run.Output;
	ASSERT_TRUE(WIFEXITED(Run.Status)) << Run.Output;
	EXPECT_EQ(WEXITSTATUS(Run.Status), 0) << Run.Output;
	std::smatch Match;
	ASSERT_TRUE(std::regex_search(Run.Output, Match, std::regex("data server: http://127\\.0\\.0\\.1:[0-9]+ \\(pid ([0-9]+)\\)")))
	    << Run.Output;
	EXPECT_TRUE(std::regex_search(Run.Output, std::regex("session: user id [1-9][0-9]*, key set"))) << Run.Output;
	const pid_t Child = static_cast<pid_t>(std::stol(Match[1].str()));
	EXPECT_TRUE(kill(Child, 0) != 0 && errno == ESRCH) << "the data server outlived the terminal";
}

TEST(TerminalWindowed, CtrlCEndsTheWindowedTerminalAndItsServerPromptly)
{
	if (access("/usr/bin/Xvfb", X_OK) != 0)
	{
		GTEST_SKIP() << "Xvfb is not installed";
	}
	const std::string Dir = TempDir();
	// A display of this run's own.
	const std::string Display = ":" + std::to_string(1000 + getpid() % 30000);
	const std::string Socket = "/tmp/.X11-unix/X" + Display.substr(1);
	std::vector<std::string> XArgs = {"/usr/bin/Xvfb", Display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
	std::vector<char*> XArgv;
	for (std::string& A : XArgs)
	{
		XArgv.push_back(A.data());
	}
	XArgv.push_back(nullptr);
	posix_spawn_file_actions_t Quiet;
	posix_spawn_file_actions_init(&Quiet);
	posix_spawn_file_actions_addopen(&Quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
	pid_t Xvfb = -1;
	ASSERT_EQ(posix_spawn(&Xvfb, XArgv[0], &Quiet, nullptr, XArgv.data(), environ), 0);
	posix_spawn_file_actions_destroy(&Quiet);
	for (const auto Limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	     !std::filesystem::exists(Socket) && std::chrono::steady_clock::now() < Limit;)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	if (std::filesystem::exists(Socket))
	{
		// The display libraries keep allocations for the process's life; the leak check at exit is
		// no part of the user's wait either.
		FTerminalProcess Terminal({"--windowed", "--quiet", "--data-server", KALV_DATASERVER_EXE},
		    {"DISPLAY=" + Display, "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1", "LSAN_OPTIONS=detect_leaks=0"}, Dir, true);
		ASSERT_TRUE(Terminal.WaitForOutput(std::regex("session: user id [1-9][0-9]*, key set"), "", 1)) << Terminal.Output();
		std::smatch Match;
		const std::string Output = Terminal.Output();
		ASSERT_TRUE(std::regex_search(Output, Match, std::regex("data server: http://127\\.0\\.0\\.1:[0-9]+ \\(pid ([0-9]+)\\)")));
		const pid_t Child = static_cast<pid_t>(std::stol(Match[1].str()));
		// The desktop at rest, as a user leaves it before pressing Ctrl-C.
		std::this_thread::sleep_for(std::chrono::milliseconds(1500));
		const auto Start = std::chrono::steady_clock::now();
		Terminal.Stop();
		const int Status = Terminal.Wait();
		const double Took = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
		ASSERT_TRUE(WIFEXITED(Status)) << Terminal.Output();
		EXPECT_EQ(WEXITSTATUS(Status), 0) << Terminal.Output();
		EXPECT_TRUE(kill(Child, 0) != 0 && errno == ESRCH) << "the data server outlived the terminal";
		// A release build ends in about a tenth of a second; this one runs under the sanitizers beside
		// the rest of the suite, where the same exit has taken up to a second.
		EXPECT_LT(Took, 1.5) << "the windowed terminal took " << Took << " s to end";
	}
	else
	{
		ADD_FAILURE() << "Xvfb did not open " << Display;
	}
	kill(Xvfb, SIGTERM);
	waitpid(Xvfb, nullptr, 0);
	std::error_code Ignored;
	std::filesystem::remove_all(Dir, Ignored);
}

TEST(TerminalFlags, APasswordFlagIsRefused)
{
	const std::string Dir = TempDir();
	const FRun Run = RunTerminal({"--password", "secret", "--headless", "--seconds", "1"}, {}, Dir);
	ASSERT_TRUE(WIFEXITED(Run.Status));
	EXPECT_EQ(WEXITSTATUS(Run.Status), 2);
	std::error_code Ignored;
	std::filesystem::remove_all(Dir, Ignored);
}

TEST_F(TerminalTest, AFailedRunSaysWhatFailedAndNoServerTimeWithoutAnAnswer)
{
	const FRun Failed =
	    RunTerminal({"--server", Url, "--headless", "--seconds", "1", "--quiet", "--level", "/Game/NoSuchLevel"}, {}, Dir, true);
	ASSERT_TRUE(WIFEXITED(Failed.Status)) << Failed.Output;
	EXPECT_EQ(WEXITSTATUS(Failed.Status), 1) << Failed.Output;
	EXPECT_EQ(Failed.Output.find("exited cleanly"), std::string::npos) << Failed.Output;
	EXPECT_NE(Failed.Output.find("exited after an error: could not open /Game/NoSuchLevel"), std::string::npos) << Failed.Output;

	// Nothing listens on this port: no price update is ever answered.
	const int Closed = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Size = sizeof(Address);
	ASSERT_EQ(bind(Closed, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
	ASSERT_EQ(getsockname(Closed, reinterpret_cast<sockaddr*>(&Address), &Size), 0);
	const std::string Nowhere = "http://127.0.0.1:" + std::to_string(ntohs(Address.sin_port));
	const FRun Alone =
	    RunTerminal({"--server", Nowhere, "--user", "demo", "--headless", "--seconds", "2", "--quiet"}, {"KALV_PASSWORD=x"}, Dir);
	close(Closed);
	ASSERT_TRUE(WIFEXITED(Alone.Status)) << Alone.Output;
	EXPECT_EQ(Alone.Output.find("last server time"), std::string::npos) << Alone.Output;
	EXPECT_NE(Alone.Output.find("no price update was answered"), std::string::npos) << Alone.Output;
}

TEST(TerminalFlags, ArgumentErrorsSayWhatIsWrongOnce)
{
	const std::string Dir = TempDir();
	struct FCase
	{
		std::vector<std::string> Args;
		const char* Said;
		const char* NotSaid;
	};
	const FCase Cases[] = {
	    {{"--headless", "--seconds"}, "Terminal: --seconds needs a value\n", "fixed-step"},
	    {{"--seconds", "soon"}, "Terminal: --seconds takes a number of seconds, 0 or more, not \"soon\"", "frame"},
	    {{"--seconds", "1", "--fixed-step", "2"}, "Terminal: --fixed-step takes the length of a frame in seconds", "--seconds"},
	    {{"--user"}, "Terminal: --user needs a value\n", "not empty"},
	    {{"--user", ""}, "Terminal: --user needs a value that is not empty", "needs a value\n"},
	    {{"--bogus"}, "Terminal: unknown flag --bogus (see --help)", "needs"},
	};
	for (const FCase& Case : Cases)
	{
		const FRun Run = RunTerminal(Case.Args, {}, Dir, true);
		ASSERT_TRUE(WIFEXITED(Run.Status));
		EXPECT_EQ(WEXITSTATUS(Run.Status), 2) << Run.Output;
		EXPECT_NE(Run.Output.find(Case.Said), std::string::npos) << Run.Output;
		EXPECT_EQ(Run.Output.find(Case.NotSaid), std::string::npos) << Run.Output;
		// One line: one error, said once.
		EXPECT_EQ(std::count(Run.Output.begin(), Run.Output.end(), '\n'), 1) << Run.Output;
	}
	const FRun Help = RunTerminal({"--help"}, {}, Dir);
	ASSERT_TRUE(WIFEXITED(Help.Status));
	EXPECT_EQ(WEXITSTATUS(Help.Status), 0);
	for (const char* Flag : {"--seconds", "--fixed-step", "--after-login", "--real-time", "--headless", "--server"})
	{
		EXPECT_NE(Help.Output.find(Flag), std::string::npos) << Flag;
	}
	std::error_code Ignored;
	std::filesystem::remove_all(Dir, Ignored);
}

TEST(DataServerProcess, StopsPromptlyOnSigtermWhateverIsConnected)
{
	FServerProcess Server;
	std::string Error;
	ASSERT_TRUE(Server.Start(
	    KALV_DATASERVER_EXE, {"--port", "0", "--memory", "--quiet", "--kdf-iterations", "1000"}, {{"KALV_DEMO_PASSWORD", "x"}}, Error))
	    << Error;
	// One connection kept alive after an answer, one that never sent a byte.
	std::vector<int> Open;
	for (const bool bAsk : {true, false})
	{
		const int Fd = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_port = htons(static_cast<uint16_t>(Server.GetPort()));
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		ASSERT_EQ(connect(Fd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
		Open.push_back(Fd);
		if (bAsk)
		{
			const std::string Request = "GET /Login?Estado=PidoVersion HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
			ASSERT_EQ(write(Fd, Request.data(), Request.size()), static_cast<ssize_t>(Request.size()));
			char Buffer[512];
			ASSERT_GT(read(Fd, Buffer, sizeof(Buffer)), 0);
		}
	}
	// Both are closed at once, not left to the server's idle limit of three seconds; the margin
	// below it is for a loaded machine.
	const auto Started = std::chrono::steady_clock::now();
	ASSERT_EQ(kill(Server.GetPid(), SIGTERM), 0);
	for (const int Fd : Open)
	{
		// What is left of an answer, then the end.
		char Buffer[512];
		ssize_t Got = 1;
		for (pollfd Wait{Fd, POLLIN, 0}; Got > 0 && poll(&Wait, 1, 10000) == 1;)
		{
			Got = read(Fd, Buffer, sizeof(Buffer));
		}
		EXPECT_LE(Got, 0) << "a connection outlived the stop";
		close(Fd);
	}
	EXPECT_LT(std::chrono::steady_clock::now() - Started, std::chrono::milliseconds(2000));
	// And the process ends of itself, well before it would be killed.
	Server.Stop();
	EXPECT_LT(std::chrono::steady_clock::now() - Started, std::chrono::milliseconds(4000));
}

TEST(DataServerProcess, ARestartedServerReportsItsNewPort)
{
	FServerProcess Server;
	std::string Error;
	const std::vector<std::string> Args = {"--port", "0", "--memory", "--quiet", "--kdf-iterations", "1000"};
	ASSERT_TRUE(Server.Start(KALV_DATASERVER_EXE, Args, {{"KALV_DEMO_PASSWORD", "x"}}, Error)) << Error;
	// Holding the first port open makes sure the second server cannot be given the same one.
	const int First = Server.GetPort();
	const int Holder = socket(AF_INET, SOCK_STREAM, 0);
	Server.Stop();
	EXPECT_EQ(Server.GetPort(), 0);
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_port = htons(static_cast<uint16_t>(First));
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	const bool bHeld = bind(Holder, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0;
	ASSERT_TRUE(Server.Start(KALV_DATASERVER_EXE, Args, {{"KALV_DEMO_PASSWORD", "x"}}, Error)) << Error;
	EXPECT_GT(Server.GetPort(), 0);
	if (bHeld)
	{
		EXPECT_NE(Server.GetPort(), First);
	}
	Server.Stop();
	close(Holder);
}
