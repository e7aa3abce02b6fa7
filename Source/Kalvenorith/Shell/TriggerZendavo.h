#pragma once

#include "Engine/GameFramework/TriggerBox.h"

// A box in the levels that opens a company level or the show room when the player walks into it.
class ATriggerZendavo : public ATriggerBox
{
	DECLARE_KALV_CLASS(ATriggerZendavo, ATriggerBox)

public:
	ATriggerZendavo();

	// "Santander", "Sabadell" or "Evento" (any case); anything else makes the box inert.
	FString Tipo = TEXT("Santander");

	void OnOverlapBegin(AActor* OverlappedActor, AActor* OtherActor);
	void OnOverlapEnd(AActor* OverlappedActor, AActor* OtherActor);
};
