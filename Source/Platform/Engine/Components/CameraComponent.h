#pragma once

#include "Engine/Components/SceneComponent.h"

namespace ECameraProjectionMode
{
	enum Type : uint8
	{
		Perspective,
		Orthographic
	};
}

// A point of view. The player's view uses the first active camera of its view target.
class UCameraComponent : public USceneComponent
{
	DECLARE_KALV_CLASS(UCameraComponent, USceneComponent)
public:
	UCameraComponent();

	// Horizontal field of view, degrees.
	float FieldOfView = 90.f;
	float OrthoWidth = 512.f;
	float AspectRatio = 1.777778f;
	bool bConstrainAspectRatio = false;
	// Looks where the owning pawn's controller looks rather than along the component's rotation.
	bool bUsePawnControlRotation = false;
	ECameraProjectionMode::Type ProjectionMode = ECameraProjectionMode::Perspective;

	void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
	void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
	void SetProjectionMode(ECameraProjectionMode::Type InProjectionMode) { ProjectionMode = InProjectionMode; }
	virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};
