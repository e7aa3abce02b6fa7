#pragma once

#include "Engine/GameFramework/Actor.h"

class USceneComponent;
class UStaticMeshComponent;

// An actor of the exchange level with a root and a list of candle meshes; it does nothing yet.
class AGraficoBolsa : public AActor
{
	DECLARE_KALV_CLASS(AGraficoBolsa, AActor)

public:
	AGraficoBolsa();

	TObjectPtr<USceneComponent> Root;
	TArray<TObjectPtr<UStaticMeshComponent>> VelasLinea;

	void BeginPlay() override;
};
