#include "Http/HttpModule.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
	// The module reads its environment once, when first used, so this runs in a fresh process.
	TEST(HttpSettingsDeathTest, CaFileStartsFromTheEnvironment)
	{
		GTEST_FLAG_SET(death_test_style, "threadsafe");
		::setenv("KALV_HTTP_CA_FILE", "/etc/kalv/local-ca.pem", 1);
		EXPECT_EXIT(std::_Exit(FHttpModule::Get().GetCaFile() == TEXT("/etc/kalv/local-ca.pem") ? 0 : 1), ::testing::ExitedWithCode(0), "");
		::unsetenv("KALV_HTTP_CA_FILE");
	}
}
