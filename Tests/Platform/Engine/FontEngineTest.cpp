/*
 * Checks that a new engine object hands out the same font objects as UFont's own getters.
 */
#include "Engine/Loop/Engine.h"
#include "Render2D/Font.h"

#include <gtest/gtest.h>

TEST(FontEngineTest, TheEngineHandsOutTheEngineFonts)
{
	TObjectPtr<UEngine> Engine = NewObject<UEngine>();
	EXPECT_EQ(Engine->GetTinyFont(), UFont::GetTinyFont());
	EXPECT_EQ(Engine->GetSmallFont(), UFont::GetSmallFont());
	EXPECT_EQ(Engine->GetMediumFont(), UFont::GetMediumFont());
	EXPECT_EQ(Engine->GetLargeFont(), UFont::GetLargeFont());
	EXPECT_EQ(Engine->GetSubtitleFont(), UFont::GetSubtitleFont());
	// Guards against getters that share one font, which the checks above would pass.
	EXPECT_NE(Engine->GetLargeFont(), Engine->GetMediumFont());
	Engine = nullptr;
	CollectGarbage();
}
