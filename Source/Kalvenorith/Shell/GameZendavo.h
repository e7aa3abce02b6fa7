#pragma once

#include "Engine/GameFramework/GameModeBase.h"

// The game mode of the levels; which HUD, controller and pawn it brings is set by the level files.
class AGameZendavo : public AGameModeBase
{
	DECLARE_KALV_CLASS(AGameZendavo, AGameModeBase)

public:
	AGameZendavo();

	void BeginPlay() override;
};
