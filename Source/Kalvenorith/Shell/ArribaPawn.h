#pragma once

#include "Engine/GameFramework/Pawn.h"

// An empty pawn the levels may use.
class AArribaPawn : public APawn
{
	DECLARE_KALV_CLASS(AArribaPawn, APawn)

public:
	AArribaPawn();

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
};
