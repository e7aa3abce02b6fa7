#pragma once

#include "Engine/Components/ActorComponent.h"

// An actor component with no behaviour of its own, for levels to place.
class UActorTickerRender : public UActorComponent
{
	DECLARE_KALV_CLASS(UActorTickerRender, UActorComponent)

public:
	UActorTickerRender();

	void BeginPlay() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	bool KalvTickCanRest() const override { return true; }
};
