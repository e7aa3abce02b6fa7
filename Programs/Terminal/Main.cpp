// The terminal: the engine loop with the game instance and the home level, against a data server
// it starts itself unless it is given one.
#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/LevelLoader.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/EngineLoop.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "UMG/UMGSettings.h"

#include "ServerProcess.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace
{
	const char* HomeLevel = "/Game/Bolsas/BolsaMadrid/level/BolsaMadrid";

	enum class EVentana
	{
		Auto,
		Headless,
		Windowed
	};

	struct FOptions
	{
		FString GameInstanceClass = TEXT("UZendavoGameInstanceBP");
		FString Level = FString(HomeLevel);
		FString ContentDir;
		// Empty: start a data server here.
		std::string Server;
		std::string Web;
		std::string Intraday;
		std::string Ticks;
		std::string Trades;
		std::string DataServer;
		// Empty: the self-started server keeps its data in memory.
		std::string ServerDb;
		std::string User;
		std::string PasswordEnv = "KALV_PASSWORD";
		bool bPasswordPrompt = false;
		std::string SavedDir;
		std::string ScreenshotDir;
		EVentana Ventana = EVentana::Auto;
		// 0: until the window closes or Ctrl-C.
		double Seconds = 0.0;
		// 0 runs against the clock; otherwise each frame is this long.
		double FixedStep = 0.0;
		bool bQuiet = false;
		bool b3D = false;
		bool bShowRepaints = false;
		// The --seconds start once the login is done, which takes real time however frames are stepped.
		bool bAfterLogin = false;
	};

	void PrintUsage()
	{
		std::printf("Usage: Terminal [flags]\n"
		            "  --server URL         the data server's base address (default: start one on a free loopback port)\n"
		            "  --web URL            the web server's base address (default: the data server's)\n"
		            "  --intraday URL       the intraday service's base address (default: the data server's)\n"
		            "  --ticks URL          the tick-file server's base address (default: the data server's)\n"
		            "  --trades URL         the trades service's base address (default: the data server's)\n"
		            "  --data-server PATH   the DataServer executable to start (default: the one built beside this program)\n"
		            "  --server-db PATH     the started server's database file (default: memory only)\n"
		            "  --user NAME          the user to log in (default: the started server's demo user)\n"
		            "  --password-env VAR   environment variable holding the password (default KALV_PASSWORD)\n"
		            "  --password-prompt    ask for the password on the terminal, without echo\n"
		            "  --saved-dir DIR      where the saved state goes (default: the user's data dir; a temporary one\n"
		            "                       for a started in-memory server)\n"
		            "  --seconds N          how long to run (default 0: until the window closes, Ctrl-C or SIGTERM)\n"
		            "  --fixed-step S       advance in frames of S seconds without waiting for the clock\n"
		            "  --after-login        wait in real time (at most 60 s) for the login before the --seconds start\n"
		            "  --real-time          run against the clock (the default; undoes an earlier --fixed-step)\n"
		            "  --headless | --windowed   (default: windowed when a display is there)\n"
		            "  --screenshots DIR    write a screenshot there at start and at the end\n"
		            "  --game-instance C    the game instance's class (default UZendavoGameInstanceBP)\n"
		            "  --level L            the level to open (default %s)\n"
		            "  --content DIR        the content folder (default Content/ or $KALV_CONTENT_DIR)\n"
		            "  --3d                 start in the 3D scene and draw the world whenever the HUD shows it\n"
		            "  --quiet              no engine log on the console\n"
		            "  --show-repaints      tint every rectangle painted again (for developers)\n",
		    HomeLevel);
	}

	bool ReadNumber(const char* Text, double& Out)
	{
		char* End = nullptr;
		Out = std::strtod(Text, &End);
		return End != Text && *End == '\0' && Out >= 0.0 && Out < 1e9;
	}

	// 0: run, 1: printed help, 2: bad flags.
	int ParseArguments(int Argc, char** Argv, FOptions& Out)
	{
		for (int I = 1; I < Argc; ++I)
		{
			const std::string Arg = Argv[I];
			auto Value = [&](std::string& Target) -> bool
			{
				if (I + 1 >= Argc)
				{
					std::fprintf(stderr, "Terminal: %s needs a value\n", Arg.c_str());
					return false;
				}
				Target = Argv[++I];
				return true;
			};
			std::string V;
			if (Arg == "--help" || Arg == "-h")
			{
				PrintUsage();
				return 1;
			}
			else if (Arg == "--password" || Arg.rfind("--password=", 0) == 0)
			{
				std::fprintf(stderr, "Terminal: a password on the command line shows in the process list; use --password-env "
				                     "or --password-prompt\n");
				return 2;
			}
			else if (Arg == "--seconds" || Arg == "--fixed-step")
			{
				const bool bFrame = Arg == "--fixed-step";
				double& Target = bFrame ? Out.FixedStep : Out.Seconds;
				if (!Value(V))
				{
					return 2;
				}
				if (!ReadNumber(V.c_str(), Target) || (bFrame && (Target <= 0.0 || Target > 1.0)))
				{
					std::fprintf(stderr,
					    bFrame ? "Terminal: --fixed-step takes the length of a frame in seconds, above 0 and at most 1, not \"%s\"\n"
					           : "Terminal: --seconds takes a number of seconds, 0 or more, not \"%s\"\n",
					    V.c_str());
					return 2;
				}
			}
			else if (Arg == "--real-time")
			{
				Out.FixedStep = 0.0;
			}
			else if (Arg == "--server" || Arg == "--web" || Arg == "--intraday" || Arg == "--ticks" || Arg == "--trades" ||
			         Arg == "--data-server" || Arg == "--server-db" || Arg == "--user" || Arg == "--password-env" || Arg == "--saved-dir" ||
			         Arg == "--screenshots")
			{
				std::string& Target = Arg == "--server"         ? Out.Server
				                      : Arg == "--web"          ? Out.Web
				                      : Arg == "--intraday"     ? Out.Intraday
				                      : Arg == "--ticks"        ? Out.Ticks
				                      : Arg == "--trades"       ? Out.Trades
				                      : Arg == "--data-server"  ? Out.DataServer
				                      : Arg == "--server-db"    ? Out.ServerDb
				                      : Arg == "--user"         ? Out.User
				                      : Arg == "--password-env" ? Out.PasswordEnv
				                      : Arg == "--saved-dir"    ? Out.SavedDir
				                                                : Out.ScreenshotDir;
				if (!Value(Target))
				{
					return 2;
				}
				if (Target.empty())
				{
					std::fprintf(stderr, "Terminal: %s needs a value that is not empty\n", Arg.c_str());
					return 2;
				}
			}
			else if (Arg == "--password-prompt")
			{
				Out.bPasswordPrompt = true;
			}
			else if (Arg == "--headless")
			{
				Out.Ventana = EVentana::Headless;
			}
			else if (Arg == "--windowed")
			{
				Out.Ventana = EVentana::Windowed;
			}
			else if (Arg == "--game-instance" || Arg == "--level" || Arg == "--content")
			{
				if (!Value(V))
				{
					return 2;
				}
				FString& Target = Arg == "--game-instance" ? Out.GameInstanceClass : (Arg == "--level" ? Out.Level : Out.ContentDir);
				Target = FString(V.c_str());
			}
			else if (Arg == "--show-repaints")
			{
				Out.bShowRepaints = true;
			}
			else if (Arg == "--after-login")
			{
				Out.bAfterLogin = true;
			}
			else if (Arg == "--quiet")
			{
				Out.bQuiet = true;
			}
			else if (Arg == "--3d")
			{
				Out.b3D = true;
			}
			else
			{
				std::fprintf(stderr, "Terminal: unknown flag %s (see --help)\n", Arg.c_str());
				return 2;
			}
		}
		if (Out.FixedStep > 0.0 && Out.Seconds <= 0.0)
		{
			std::fprintf(stderr, "Terminal: a fixed-step run needs --seconds above 0\n");
			return 2;
		}
		for (const std::string* Url : {&Out.Server, &Out.Web})
		{
			if (!Url->empty() && Url->rfind("http://", 0) != 0 && Url->rfind("https://", 0) != 0)
			{
				std::fprintf(stderr, "Terminal: a server address starts with http:// or https://\n");
				return 2;
			}
		}
		return 0;
	}

	bool ReadPasswordFromTerminal(std::string& Out)
	{
		FILE* Tty = std::fopen("/dev/tty", "r+");
		if (!Tty)
		{
			return false;
		}
		std::fputs("Password: ", Tty);
		std::fflush(Tty);
		termios Old{};
		const bool bTerm = tcgetattr(fileno(Tty), &Old) == 0;
		if (bTerm)
		{
			termios Quiet = Old;
			Quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
			tcsetattr(fileno(Tty), TCSAFLUSH, &Quiet);
		}
		char Buffer[512];
		const bool bRead = std::fgets(Buffer, sizeof(Buffer), Tty) != nullptr;
		if (bTerm)
		{
			tcsetattr(fileno(Tty), TCSAFLUSH, &Old);
		}
		std::fputs("\n", Tty);
		std::fclose(Tty);
		if (!bRead)
		{
			return false;
		}
		Out = Buffer;
		while (!Out.empty() && (Out.back() == '\n' || Out.back() == '\r'))
		{
			Out.pop_back();
		}
		return true;
	}

	std::string ExecutableDir()
	{
		std::error_code Error;
		const std::filesystem::path Self = std::filesystem::read_symlink("/proc/self/exe", Error);
		return Error ? std::string(".") : Self.parent_path().string();
	}

	std::string FindDataServer(const FOptions& Options)
	{
		if (!Options.DataServer.empty())
		{
			return Options.DataServer;
		}
		const std::filesystem::path Dir = ExecutableDir();
		for (const std::filesystem::path& Candidate : {Dir / "../DataServer/DataServer", Dir / "DataServer"})
		{
			std::error_code Error;
			if (std::filesystem::is_regular_file(Candidate, Error))
			{
				return Candidate.lexically_normal().string();
			}
		}
		return std::string();
	}

	volatile std::sig_atomic_t GInterrupted = 0;

	void OnInterrupt(int)
	{
		GInterrupted = 1;
		FEngineLoop::Interrupt();
	}

	void Screenshot(const FOptions& Options, const char* Name)
	{
		if (Options.ScreenshotDir.empty())
		{
			return;
		}
		std::error_code Error;
		std::filesystem::create_directories(Options.ScreenshotDir, Error);
		const std::string Path = (std::filesystem::path(Options.ScreenshotDir) / Name).string();
		if (FUIDriver::Screenshot(FString(Path.c_str())))
		{
			std::printf("screenshot: %s\n", Path.c_str());
		}
		else
		{
			std::fprintf(stderr, "Terminal: could not write %s\n", Path.c_str());
		}
	}

	// The HUD only ever switches world drawing off; as the project's own assets would, this switches it on
	// again whenever the HUD shows its 3D layout.
	void Show3DScene(UZendavoGameInstance* Juego)
	{
		// The scene's layout draws its world.
		if (AHUDZendavo* Hud = Juego->HUD.Get())
		{
			Hud->MontaMundo3D();
		}
	}

	// Before the level opens: its HUD logs in as it starts.
	bool PrepareSession(UZendavoGameInstance* Juego, const std::string& User, const std::string& Password, bool b3D)
	{
		// The home level as the 3D exchange rather than the 2D desktop.
		if (Juego && b3D)
		{
			Juego->Modo = 0;
		}
		if (Juego && !User.empty() && !Password.empty())
		{
			Juego->Personaje.NombreUser = FString(User.c_str());
			Juego->Pass = FString(Password.c_str());
			Juego->AutoLogin = true;
		}
		return true;
	}

	void PrintSession(const UZendavoGameInstance* Juego)
	{
		// The key itself is a credential: only whether there is one.
		std::printf("session: user id %d, key %s\n", Juego->Personaje.IdUser, Juego->IkUser.IsEmpty() ? "empty" : "set");
		std::fflush(stdout);
	}
}

int main(int argc, char** argv)
{
	FOptions Options;
	if (const int Parsed = ParseArguments(argc, argv, Options); Parsed != 0)
	{
		return Parsed == 1 ? 0 : 2;
	}
	if (!Options.ContentDir.IsEmpty())
	{
		FPaths::SetContentDirOverride(Options.ContentDir);
	}
	if (Options.bQuiet)
	{
		FLogSink::SetConsoleOutput(false);
	}

	// The password: from the terminal, from the environment (then dropped from it), or made up for the
	// demo account of a server started here.
	std::string Password;
	if (Options.bPasswordPrompt && !ReadPasswordFromTerminal(Password))
	{
		std::fprintf(stderr, "Terminal: could not read a password from the terminal\n");
		return 2;
	}
	if (!Options.bPasswordPrompt)
	{
		if (const char* FromEnv = std::getenv(Options.PasswordEnv.c_str()); FromEnv && *FromEnv)
		{
			Password = FromEnv;
		}
	}
	unsetenv(Options.PasswordEnv.c_str());

	// From here on Ctrl-C or SIGTERM ends the run cleanly, even during the start: a server started here
	// is stopped, not left behind.
	std::signal(SIGINT, OnInterrupt);
	std::signal(SIGTERM, OnInterrupt);
	FServerProcess Server;
	std::string TemporarySaved;
	if (Options.Server.empty())
	{
		const std::string Executable = FindDataServer(Options);
		if (Executable.empty())
		{
			std::fprintf(stderr, "Terminal: no DataServer beside this program; build it or give --data-server or --server\n");
			return 1;
		}
		if (Options.User.empty())
		{
			Options.User = "demo";
		}
		if (Password.empty())
		{
			Password = FServerProcess::MakePassword();
		}
		std::vector<std::string> Args = {"--port", "0", "--quiet", "--demo-user", Options.User};
		if (Options.ServerDb.empty())
		{
			Args.push_back("--memory");
		}
		else
		{
			Args.push_back("--db");
			Args.push_back(Options.ServerDb);
		}
		std::string Error;
		if (!Server.Start(Executable, Args, {{"KALV_DEMO_PASSWORD", Password}}, Error))
		{
			std::fprintf(stderr, "Terminal: the data server did not start: %s\n", Error.c_str());
			return 1;
		}
		Options.Server = "http://127.0.0.1:" + std::to_string(Server.GetPort());
		std::printf("data server: %s (pid %d)\n", Options.Server.c_str(), static_cast<int>(Server.GetPid()));
		if (Options.SavedDir.empty() && Options.ServerDb.empty())
		{
			// An in-memory server's session is gone with it; it must not replace the user's saved state.
			char Template[] = "/tmp/kalv-terminal-XXXXXX";
			if (const char* Dir = mkdtemp(Template))
			{
				TemporarySaved = Dir;
				Options.SavedDir = Dir;
			}
		}
	}
	if (Options.Web.empty())
	{
		Options.Web = Options.Server;
	}
	setenv("KALV_SERVER_URL", Options.Server.c_str(), 1);
	setenv("KALV_WEB_URL", Options.Web.c_str(), 1);
	setenv("KALV_INTRADAY_URL", (Options.Intraday.empty() ? Options.Server : Options.Intraday).c_str(), 1);
	setenv("KALV_TICKS_URL", (Options.Ticks.empty() ? Options.Server : Options.Ticks).c_str(), 1);
	setenv("KALV_TRADES_URL", (Options.Trades.empty() ? Options.Server : Options.Trades).c_str(), 1);
	if (!Options.SavedDir.empty())
	{
		FPaths::SetSavedDirOverride(FString(Options.SavedDir.c_str()));
	}

	int ExitCode = 0;
	// What stopped the run, said again as its last line.
	std::string Failure;
	{
		FString Error;
		UClass* InstanceClass = KalvProperties::ResolveClass(Options.GameInstanceClass, UGameInstance::StaticClass(), Error);
		FEngineLoopSettings Settings;
		Settings.GameInstanceClass = InstanceClass;
		Settings.DefaultMap = FString(HomeLevel);
		const bool bWindowed =
		    Options.Ventana == EVentana::Windowed || (Options.Ventana == EVentana::Auto && FSDLBackend::IsDisplayAvailable());
		if (bWindowed)
		{
			Settings.Backend = MakeShared<FSDLBackend>();
		}
		FEngineLoop& Loop = FEngineLoop::Get();
		FKalvWidgetLayer::SetShowRepaints(Options.bShowRepaints);
		if (!InstanceClass)
		{
			Failure = "game instance class: " + Error.ToUtf8();
			std::fprintf(stderr, "Terminal: %s\n", Failure.c_str());
			ExitCode = 1;
		}
		else if (!Loop.Init(Settings, Error))
		{
			Failure = "the engine did not start: " + Error.ToUtf8();
			std::fprintf(stderr, "Terminal: %s\n", Failure.c_str());
			ExitCode = 1;
		}
		else if (!PrepareSession(Cast<UZendavoGameInstance>(Loop.GetGameInstance()), Options.User, Password, Options.b3D) ||
		         !Loop.LoadLevel(Options.Level, FString(), Error))
		{
			Failure = "could not open " + Options.Level.ToUtf8() + ": " + Error.ToUtf8();
			std::fprintf(stderr, "Terminal: %s\n", Failure.c_str());
			Loop.Exit();
			ExitCode = 1;
		}
		if (ExitCode == 0)
		{
			const FLevelLoadReport& Report = Loop.GetLastLevelReport();
			std::printf("game instance: %s; level %s, %d actors\n", InstanceClass->GetName().ToUtf8().c_str(),
			    Report.ShortName.ToUtf8().c_str(), Report.ActorsSpawned);

			UZendavoGameInstance* Juego = Cast<UZendavoGameInstance>(Loop.GetGameInstance());
			UWorld* World = Loop.GetWorld();
			if (Juego && World)
			{
				Juego->OnSesionAplicada.AddLambda([Juego] { PrintSession(Juego); });
				// A level whose game mode brings no HUD gets one, which logs in as it starts.
				if (!Juego->HUD.IsValid())
				{
					World->SpawnActor<AHUDZendavo>();
				}
				if (!Juego->HUD.IsValid())
				{
					Juego->Login();
				}
			}
			Password.assign(Password.size(), '\0');
			if (Options.b3D && Juego)
			{
				Show3DScene(Juego);
			}

			Screenshot(Options, "start.png");
			// Until a price update is read this is the time the game instance was made, which no
			// server's whole-second time equals.
			const FDateTime HoraInicial = Juego ? Juego->UltimaHora : FDateTime();
			int32 Frames = 0;
			const double Step = Options.FixedStep;
			const double Total = Options.Seconds;
			if (Options.bAfterLogin && Juego)
			{
				for (const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
				     Juego->IkUser.IsEmpty() && !GInterrupted && !Loop.IsExitRequested() && std::chrono::steady_clock::now() < Until;)
				{
					Frames += Loop.RunRealTime(0.1);
				}
			}
			// Short slices so Ctrl-C is seen.
			for (double Done = 0.0; !GInterrupted && !Loop.IsExitRequested() && (Total <= 0.0 || Done < Total);)
			{
				const double Slice = Total <= 0.0 ? 0.25 : std::min(0.25, Total - Done);
				Frames += Step > 0.0 ? Loop.AdvanceSeconds(Slice, static_cast<float>(Step)) : Loop.RunRealTime(Slice);
				Done += Slice;
			}
			Screenshot(Options, "end.png");
			// The server winds down while the terminal does.
			Server.RequestStop();
			World = Loop.GetWorld();
			std::printf("ran %d frames; world time %.2f s%s\n", Frames, World ? World->GetTimeSeconds() : 0.0,
			    GInterrupted ? " (interrupted)" : (Loop.IsExitRequested() ? " (window closed)" : ""));
			if (Juego)
			{
				PrintSession(Juego);
				if (Juego->UltimaHora != HoraInicial)
				{
					std::printf("last server time: %s\n", Juego->UltimaHora.ToString(TEXT("%d/%m/%Y %H:%M:%S")).ToUtf8().c_str());
				}
				else
				{
					std::printf("no price update was answered\n");
				}
			}
			Loop.Exit();
		}
	}
	Server.Stop();
	if (!TemporarySaved.empty())
	{
		std::error_code Error;
		std::filesystem::remove_all(TemporarySaved, Error);
	}
	if (ExitCode == 0)
	{
		std::printf("exited cleanly\n");
	}
	else
	{
		std::printf("exited after an error: %s\n", Failure.c_str());
	}
	return ExitCode;
}
