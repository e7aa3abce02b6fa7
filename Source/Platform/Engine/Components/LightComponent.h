#pragma once

#include "Engine/Components/SceneComponent.h"
#include "Engine/GameFramework/Actor.h"

// Light the 3D view is lit with: the first visible directional light shines along its forward vector,
// the first visible sky light gives the ambient term.
class ULightComponentBase : public USceneComponent
{
	DECLARE_KALV_CLASS(ULightComponentBase, USceneComponent)
public:
	float Intensity = 1.f;
	FLinearColor LightColor = FLinearColor::White;

	void SetIntensity(float NewIntensity) { Intensity = NewIntensity; }
	void SetLightColor(FLinearColor NewLightColor, bool bSRGB = true) { LightColor = NewLightColor; }
};

class UDirectionalLightComponent : public ULightComponentBase
{
	DECLARE_KALV_CLASS(UDirectionalLightComponent, ULightComponentBase)
};

class USkyLightComponent : public ULightComponentBase
{
	DECLARE_KALV_CLASS(USkyLightComponent, ULightComponentBase)
public:
	USkyLightComponent() { Intensity = 0.35f; }
};

class ADirectionalLight : public AActor
{
	DECLARE_KALV_CLASS(ADirectionalLight, AActor)
public:
	ADirectionalLight();
	TObjectPtr<UDirectionalLightComponent> LightComponent;
};

class ASkyLight : public AActor
{
	DECLARE_KALV_CLASS(ASkyLight, AActor)
public:
	ASkyLight();
	TObjectPtr<USkyLightComponent> LightComponent;
};
