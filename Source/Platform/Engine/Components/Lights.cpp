/*
 * Registers the light classes with their editable values, and has each light actor create its
 * light component and make it the root, so that moving or turning the actor moves or turns the
 * light.
 */
#include "Engine/Components/LightComponent.h"

IMPLEMENT_KALV_CLASS(ULightComponentBase)
{
	KPROP(Intensity);
	KPROP(LightColor);
}

IMPLEMENT_KALV_CLASS(UDirectionalLightComponent) {}

IMPLEMENT_KALV_CLASS(USkyLightComponent) {}

IMPLEMENT_KALV_CLASS(ADirectionalLight) { KPROP(LightComponent); }

ADirectionalLight::ADirectionalLight()
{
	LightComponent = CreateDefaultSubobject<UDirectionalLightComponent>(TEXT("LightComponent0"));
	RootComponent = LightComponent.Get();
}

IMPLEMENT_KALV_CLASS(ASkyLight) { KPROP(LightComponent); }

ASkyLight::ASkyLight()
{
	LightComponent = CreateDefaultSubobject<USkyLightComponent>(TEXT("SkyLightComponent0"));
	RootComponent = LightComponent.Get();
}
