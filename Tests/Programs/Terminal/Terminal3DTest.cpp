// The terminal in its 3D scene on the home level, headless, with and without a GL driver.
#include "ImageWrapper/IImageWrapperModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace
{
	struct F3DRun
	{
		int Status = -1;
		std::string Output;
		std::string Log;
	};

	// Headless, or windowed under a virtual X display.
	F3DRun RunOnce(const std::string& Dir, const std::vector<std::string>& ExtraEnv, bool bWindowed)
	{
		std::vector<std::string> Env = {"XDG_DATA_HOME=" + Dir + "/data"};
		for (char** E = environ; E && *E; ++E)
		{
			const std::string Entry = *E;
			if (Entry.rfind("XDG_DATA_HOME=", 0) != 0 && Entry.rfind("DISPLAY=", 0) != 0)
			{
				Env.push_back(Entry);
			}
		}
		Env.insert(Env.end(), ExtraEnv.begin(), ExtraEnv.end());
		std::vector<std::string> Args;
		if (bWindowed)
		{
			// The display libraries keep allocations for the process's life: no leak check in that run.
			Env.push_back("LSAN_OPTIONS=detect_leaks=0");
			Args = {"timeout", "-k", "5", "90", "xvfb-run", "-a", "-s", "-screen 0 1280x720x24"};
		}
		else
		{
			// The software GL driver keeps a few blocks of its own past exit now and then; leaks
			// anywhere else still fail the run.
			const std::string Supresiones = Dir + "/lsan-gl.supp";
			std::ofstream(Supresiones) << "leak:swrast_dri.so\n";
			Env.push_back("LSAN_OPTIONS=suppressions=" + Supresiones);
		}
		const std::vector<std::string> Terminal = {KALV_TERMINAL_EXE, bWindowed ? "--windowed" : "--headless", "--3d", "--after-login",
		    "--seconds", "1", "--fixed-step", "0.1", "--data-server", KALV_DATASERVER_EXE, "--saved-dir", Dir + "/saved", "--screenshots",
		    Dir + "/shots"};
		Args.insert(Args.end(), Terminal.begin(), Terminal.end());
		std::vector<char*> Argv;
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
		posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, (Dir + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, (Dir + "/log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		F3DRun Run;
		pid_t Pid = -1;
		if (posix_spawnp(&Pid, Argv[0], &Actions, nullptr, Argv.data(), Envp.data()) == 0)
		{
			waitpid(Pid, &Run.Status, 0);
		}
		posix_spawn_file_actions_destroy(&Actions);
		auto Slurp = [](const std::string& Path)
		{
			std::ifstream In(Path);
			std::stringstream Text;
			Text << In.rdbuf();
			return Text.str();
		};
		Run.Output = Slurp(Dir + "/out");
		Run.Log = Slurp(Dir + "/log");
		return Run;
	}

	// A first run shows the welcome overlay over everything and saves that it was shown; the run that is
	// checked is the second, on the same saved state.
	F3DRun Run3D(const std::string& Dir, const std::vector<std::string>& ExtraEnv, bool bWindowed = false)
	{
		RunOnce(Dir, ExtraEnv, false);
		return RunOnce(Dir, ExtraEnv, bWindowed);
	}

	// B, G, R, A rows of a PNG.
	bool ReadPng(const std::string& Path, std::vector<uint8>& Out, int32& W, int32& H)
	{
		std::ifstream In(Path, std::ios::binary);
		const std::vector<uint8> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
		IImageWrapperModule& Module = FImageWrapperModule::Get();
		TSharedPtr<IImageWrapper> Wrapper = Module.CreateImageWrapper(Module.DetectImageFormat(Bytes.data(), int64(Bytes.size())));
		TArray<uint8> Raw;
		if (!Wrapper || !Wrapper->SetCompressed(Bytes.data(), int64(Bytes.size())) || !Wrapper->GetRaw(ERGBFormat::BGRA, 8, Raw))
		{
			return false;
		}
		W = Wrapper->GetWidth();
		H = Wrapper->GetHeight();
		Out.assign(Raw.begin(), Raw.end());
		return true;
	}

	int Count(const std::string& Text, const std::string& What)
	{
		int N = 0;
		for (size_t At = Text.find(What); At != std::string::npos; At = Text.find(What, At + 1))
		{
			++N;
		}
		return N;
	}

	// The standing view of the home level: the beige floor low in the picture, the grey wall above it, dark
	// blue boards between.
	void ExpectStandingView(const std::vector<uint8>& Pixels, int32 W, int32 H)
	{
		int Floor = 0;
		int Wall = 0;
		int Board = 0;
		for (int32 Y = H / 6; Y < H * 5 / 6; ++Y)
		{
			for (int32 X = 0; X < W; ++X)
			{
				const uint8* P = &Pixels[(static_cast<size_t>(Y) * W + X) * 4];
				const int B = P[0];
				const int G = P[1];
				const int R = P[2];
				Floor += R > 120 && R > B + 20 && G > B + 5 ? 1 : 0;
				Wall += R > 140 && std::abs(R - G) < 12 && B >= R && B < R + 20 ? 1 : 0;
				Board += B > 60 && B > R + 30 && B > G + 15 ? 1 : 0;
			}
		}
		const int Area = W * H;
		EXPECT_GT(Floor, Area / 20) << "floor";
		EXPECT_GT(Wall, Area / 20) << "wall";
		EXPECT_GT(Board, Area / 40) << "boards";
	}

	std::string TempDir()
	{
		char Template[] = "/tmp/kalv-terminal3d-XXXXXX";
		const char* Dir = mkdtemp(Template);
		return Dir ? Dir : "/tmp";
	}
}

TEST(Terminal3DTest, HeadlessHomeLevelShowsFloorWallsAndBoards)
{
	const std::string Dir = TempDir();
	const F3DRun Run = Run3D(Dir, {});
	ASSERT_TRUE(WIFEXITED(Run.Status)) << Run.Output << Run.Log;
	EXPECT_EQ(WEXITSTATUS(Run.Status), 0) << Run.Output << Run.Log;
	ASSERT_EQ(Count(Run.Log, "3D view on"), 1) << Run.Log;
	std::vector<uint8> Pixels;
	int32 W = 0;
	int32 H = 0;
	ASSERT_TRUE(ReadPng(Dir + "/shots/end.png", Pixels, W, H));
	// Kept for a look when asked for.
	if (const char* Copy = std::getenv("KALV_3D_SHOT"))
	{
		std::filesystem::copy_file(Dir + "/shots/end.png", Copy, std::filesystem::copy_options::overwrite_existing);
	}
	ExpectStandingView(Pixels, W, H);
	std::error_code Ignored;
	std::filesystem::remove_all(Dir, Ignored);
}

TEST(Terminal3DTest, WithoutAGLDriverItStartsLogsOnceAndShowsTheDesktop)
{
	const std::string Dir = TempDir();
	// No vendor library: EGL has no driver to offer.
	const F3DRun Run = Run3D(Dir, {"__EGL_VENDOR_LIBRARY_FILENAMES=" + Dir + "/none.json"});
	ASSERT_TRUE(WIFEXITED(Run.Status)) << Run.Output << Run.Log;
	EXPECT_EQ(WEXITSTATUS(Run.Status), 0) << Run.Output << Run.Log;
	EXPECT_EQ(Count(Run.Log, "3D view off"), 1) << Run.Log;
	EXPECT_EQ(Count(Run.Log, "3D view on"), 0) << Run.Log;
	EXPECT_NE(Run.Output.find("exited cleanly"), std::string::npos) << Run.Output;
	std::vector<uint8> Pixels;
	int32 W = 0;
	int32 H = 0;
	ASSERT_TRUE(ReadPng(Dir + "/shots/end.png", Pixels, W, H));
	// The menus are painted over black where the world would be.
	const uint8* Middle = &Pixels[(static_cast<size_t>(H / 2) * W + W / 2) * 4];
	EXPECT_EQ(Middle[0] + Middle[1] + Middle[2], 0);
	const uint8* Menu = &Pixels[(static_cast<size_t>(H - 20) * W + W / 2) * 4];
	EXPECT_GT(Menu[0] + Menu[1] + Menu[2], 30);
	std::error_code Ignored;
	std::filesystem::remove_all(Dir, Ignored);
}

TEST(Terminal3DTest, WindowedUnderAVirtualDisplayTheWindowDrawsTheWorld)
{
	if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
	{
		GTEST_SKIP() << "xvfb-run is not installed";
	}
	const std::string Dir = TempDir();
	const F3DRun Run = Run3D(Dir, {}, true);
	ASSERT_TRUE(WIFEXITED(Run.Status)) << Run.Output << Run.Log;
	EXPECT_EQ(WEXITSTATUS(Run.Status), 0) << Run.Output << Run.Log;
	EXPECT_EQ(Count(Run.Log, "3D view on the SDL window"), 1) << Run.Log;
	std::vector<uint8> Pixels;
	int32 W = 0;
	int32 H = 0;
	ASSERT_TRUE(ReadPng(Dir + "/shots/end.png", Pixels, W, H));
	ExpectStandingView(Pixels, W, H);
	std::error_code Ignored;
	std::filesystem::remove_all(Dir, Ignored);
}
