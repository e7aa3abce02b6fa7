#pragma once

#include "Engine/GameFramework/Actor.h"

class AGameModeBase;

// The state of the game shared by every player of the level.
class AGameStateBase : public AActor
{
	DECLARE_KALV_CLASS(AGameStateBase, AActor)
public:
	TObjectPtr<AGameModeBase> AuthorityGameMode;
	double GetServerWorldTimeSeconds() const;
	bool HasBegunPlay() const { return HasActorBegunPlay(); }
};
