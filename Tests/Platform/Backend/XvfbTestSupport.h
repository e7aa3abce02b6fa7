#pragma once

#include "Core/CoreMinimal.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// Tests of a real window run themselves again under a virtual X display, bounded by a time-out: the
// outer run starts the inner one and checks that it passed and left its screenshot.
namespace XvfbTest
{
	inline bool HaveProgram(const char* Name)
	{
		const std::string Cmd = std::string("command -v ") + Name + " > /dev/null 2>&1";
		return std::system(Cmd.c_str()) == 0;
	}

	// Where xvfb-run starts looking for a free display: runs in parallel that all start at the same
	// number race for it, and the loser finds no display.
	inline int32 PrimerDisplay() { return 1000 + static_cast<int32>(getpid() % 30000); }

	// The outer run of the current test: InnerFlag marks the inner one, on a screen of that size.
	// Skips the test without xvfb-run.
	inline void RunInner(const char* InnerFlag, int32 TimeoutSeconds, const FString& Screenshot, const char* Screen = "1024x768x24")
	{
		if (!HaveProgram("xvfb-run") || !HaveProgram("timeout"))
		{
			GTEST_SKIP() << "xvfb-run is not installed";
		}
		char Self[4096] = {};
		const ssize_t N = readlink("/proc/self/exe", Self, sizeof(Self) - 1);
		ASSERT_GT(N, 0);
		std::remove(Screenshot.ToUtf8().c_str());
		const testing::TestInfo* Test = testing::UnitTest::GetInstance()->current_test_info();
		const std::string Filter = std::string(Test->test_suite_name()) + "." + Test->name();
		// The display libraries SDL loads keep allocations for the process's life (unsymbolised, after
		// dlclose): leaks are not checked in that run.
		const std::string Cmd = std::string("LSAN_OPTIONS=detect_leaks=0 ") + InnerFlag + "=1 timeout -k 5 " +
		                        std::to_string(TimeoutSeconds) + " xvfb-run -a -n " + std::to_string(PrimerDisplay()) + " -s '-screen 0 " +
		                        Screen + "' '" + Self + "' --gtest_filter=" + Filter + " > /dev/null 2>&1";
		EXPECT_EQ(std::system(Cmd.c_str()), 0) << "the run under xvfb-run failed (or timed out)";
		EXPECT_TRUE(FPaths::FileExists(Screenshot));
	}
}
