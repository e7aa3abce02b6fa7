/*
 * Gives the mesh, shape, camera, spring arm, text and audio components their behaviour, and
 * registers the properties of these and of some asset classes. Mesh components look up materials
 * in their overrides first and in the asset second. Setters that change a size or a mesh store the
 * value and then call UpdateBounds, because the bounds are worked out from the stored fields. The
 * spring arm computes its end on request and refreshes its transform each tick, while audio is a
 * clock and two flags that AdvancePlayback moves on.
 */
#include "Engine/Assets/EngineMisc.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/AudioComponent.h"
#include "Engine/Components/CameraComponent.h"
#include "Engine/Components/ShapeComponent.h"
#include "Engine/Components/SkeletalMeshComponent.h"
#include "Engine/Components/SpringArmComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/Components/TextRenderComponent.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"

#include <cmath>

// Mesh components.

IMPLEMENT_KALV_CLASS(UMeshComponent) { KPROP(OverrideMaterials); }

// Overrides may reach past the mesh's own slots: 2 default slots and an override at index 4 give
// 5.
int32 UMeshComponent::GetNumMaterials() const { return FMath::Max(GetNumDefaultMaterials(), OverrideMaterials.Num()); }

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
	// An empty override entry counts as no override, so the slot falls back to the asset's
	// material.
	if (OverrideMaterials.IsValidIndex(ElementIndex) && OverrideMaterials[ElementIndex])
	{
		return OverrideMaterials[ElementIndex].Get();
	}
	return GetDefaultMaterial(ElementIndex);
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
	{
		return;
	}
	if (ElementIndex >= OverrideMaterials.Num())
	{
		// Setting index 3 on an empty array makes 4 entries; 0 to 2 stay null and keep showing the
		// asset's materials. Passing a null material gives a slot back to the asset in the same
		// way.
		OverrideMaterials.SetNum(ElementIndex + 1);
	}
	OverrideMaterials[ElementIndex] = Material;
}

// Searches the asset's slots, not the overrides, as only those have names. With duplicate names
// the lowest index wins.
int32 UMeshComponent::GetMaterialIndex(FName MaterialSlotName) const
{
	const int32 Count = GetNumDefaultMaterials();
	for (int32 I = 0; I < Count; ++I)
	{
		if (GetDefaultSlotName(I) == MaterialSlotName)
		{
			return I;
		}
	}
	return INDEX_NONE;
}

TArray<FName> UMeshComponent::GetMaterialSlotNames() const
{
	TArray<FName> Names;
	for (int32 I = 0; I < GetNumDefaultMaterials(); ++I)
	{
		Names.Add(GetDefaultSlotName(I));
	}
	return Names;
}

TArray<UMaterialInterface*> UMeshComponent::GetMaterials() const
{
	TArray<UMaterialInterface*> Out;
	for (int32 I = 0; I < GetNumMaterials(); ++I)
	{
		Out.Add(GetMaterial(I));
	}
	return Out;
}

IMPLEMENT_KALV_CLASS(UStaticMesh) {}

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
	return StaticMaterials.IsValidIndex(MaterialIndex) ? StaticMaterials[MaterialIndex].MaterialInterface.Get() : nullptr;
}

int32 UStaticMesh::GetMaterialIndex(FName MaterialSlotName) const
{
	return StaticMaterials.IndexOfByPredicate([&](const FStaticMaterial& M) { return M.MaterialSlotName == MaterialSlotName; });
}

void UStaticMesh::BeginDestroy()
{
	StaticMaterials.Empty();
	Super::BeginDestroy();
}

IMPLEMENT_KALV_CLASS(UStaticMeshComponent) { KPROP(StaticMesh); }

UStaticMeshComponent::UStaticMeshComponent()
{
	SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName);
	SetGenerateOverlapEvents(false);
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	// The same mesh again is not a change: the bounds stay as they are and the caller is told
	// false.
	if (NewMesh == StaticMesh.Get())
	{
		return false;
	}
	StaticMesh = NewMesh;
	UpdateBounds();
	return true;
}

FBox UStaticMeshComponent::GetLocalBox() const
{
	// Without a mesh the box is a point at the component's origin.
	return StaticMesh ? StaticMesh->LocalBounds : FBox(FVector::ZeroVector, FVector::ZeroVector);
}

UMaterialInterface* UStaticMeshComponent::GetDefaultMaterial(int32 ElementIndex) const
{
	return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

int32 UStaticMeshComponent::GetNumDefaultMaterials() const { return StaticMesh ? StaticMesh->StaticMaterials.Num() : 0; }

FName UStaticMeshComponent::GetDefaultSlotName(int32 ElementIndex) const
{
	return (StaticMesh && StaticMesh->StaticMaterials.IsValidIndex(ElementIndex))
	           ? StaticMesh->StaticMaterials[ElementIndex].MaterialSlotName
	           : NAME_None;
}

IMPLEMENT_KALV_CLASS(USkeletalMesh) {}

IMPLEMENT_KALV_CLASS(UAnimInstance) {}

IMPLEMENT_KALV_CLASS(USkinnedMeshComponent) {}

IMPLEMENT_KALV_CLASS(USkeletalMeshComponent) { KPROP(SkeletalMeshAsset); }

USkeletalMeshComponent::USkeletalMeshComponent()
{
	SetCollisionProfileName(FName(TEXT("CharacterMesh")));
	SetGenerateOverlapEvents(false);
}

FBox USkeletalMeshComponent::GetLocalBox() const
{
	return SkeletalMeshAsset ? SkeletalMeshAsset->LocalBounds : FBox(FVector::ZeroVector, FVector::ZeroVector);
}

// Shapes.

IMPLEMENT_KALV_CLASS(UShapeComponent)
{
	KPROP(ShapeColor);
	KPROP(bDrawOnlyIfSelected);
}

UShapeComponent::UShapeComponent()
{
	SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName);
	SetGenerateOverlapEvents(true);
}

IMPLEMENT_KALV_CLASS(UBoxComponent) { KPROP(BoxExtent); }

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool)
{
	BoxExtent = InBoxExtent;
	UpdateBounds();
}

IMPLEMENT_KALV_CLASS(USphereComponent) { KPROP(SphereRadius); }

void USphereComponent::SetSphereRadius(float InSphereRadius, bool)
{
	SphereRadius = InSphereRadius;
	UpdateBounds();
}

// A sphere cannot stretch, so the smallest axis scale by magnitude decides: radius 50 at scale (2,
// -1, 3) stays 50.
float USphereComponent::GetScaledSphereRadius() const { return SphereRadius * static_cast<float>(GetComponentScale().GetAbsMin()); }

IMPLEMENT_KALV_CLASS(UCapsuleComponent)
{
	KPROP(CapsuleHalfHeight);
	KPROP(CapsuleRadius);
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool)
{
	InitCapsuleSize(InRadius, InHalfHeight);
	UpdateBounds();
}

// Stores the size without touching the bounds; SetCapsuleSize is the one to use once the bounds
// matter. The half height includes the round cap, so it can't be less than the radius: radius 50
// with half height 30 becomes 50 and 50, and a negative radius becomes 0.
void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
	CapsuleRadius = FMath::Max(0.f, InRadius);
	CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
	const FVector S = GetComponentScale();
	// The radius lies in the XY plane, so Z scale is left to the half height. At scale (2, -1, 3)
	// a radius of 34 stays 34 while a half height of 88 becomes 264.
	return CapsuleRadius * static_cast<float>(FMath::Min(FMath::Abs(S.X), FMath::Abs(S.Y)));
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
	return CapsuleHalfHeight * static_cast<float>(FMath::Abs(GetComponentScale().Z));
}

// Cameras.

IMPLEMENT_KALV_CLASS(UCameraComponent)
{
	KPROP(FieldOfView);
	KPROP(OrthoWidth);
	KPROP(AspectRatio);
	KPROP(bConstrainAspectRatio);
	KPROP(bUsePawnControlRotation);
}

UCameraComponent::UCameraComponent() {}

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
	DesiredView.Location = GetComponentLocation();
	DesiredView.Rotation = GetComponentRotation();
	if (bUsePawnControlRotation)
	{
		// A pawn without a controller has no view direction to follow, so the component's own
		// rotation stands.
		if (const APawn* Pawn = Cast<APawn>(GetOwner()); Pawn && Pawn->GetController())
		{
			DesiredView.Rotation = Pawn->GetControlRotation();
		}
	}
	DesiredView.FOV = FieldOfView;
	DesiredView.AspectRatio = AspectRatio;
	DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
}

const FName USpringArmComponent::SocketName(TEXT("SpringEndpoint"));

IMPLEMENT_KALV_CLASS(USpringArmComponent)
{
	KPROP(TargetArmLength);
	KPROP(SocketOffset);
	KPROP(TargetOffset);
	KPROP(bDoCollisionTest);
	KPROP(bUsePawnControlRotation);
	KPROP(bInheritPitch);
	KPROP(bInheritYaw);
	KPROP(bInheritRoll);
	KPROP(bEnableCameraLag);
	KPROP(bEnableCameraRotationLag);
}

USpringArmComponent::USpringArmComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	// Ticks after the pre-physics and physics groups, so the arm's end follows what they moved
	// this frame.
	PrimaryComponentTick.TickGroup = TG_PostPhysics;
}

FRotator USpringArmComponent::GetTargetRotation() const
{
	// Starts from the component's rotation and replaces single axes: with only bInheritYaw set,
	// yaw comes from the controller while pitch and roll remain the component's.
	FRotator Rotation = GetComponentRotation();
	if (bUsePawnControlRotation)
	{
		if (const APawn* Pawn = Cast<APawn>(GetOwner()); Pawn && Pawn->GetController())
		{
			const FRotator Control = Pawn->GetViewRotation();
			if (bInheritPitch)
			{
				Rotation.Pitch = Control.Pitch;
			}
			if (bInheritYaw)
			{
				Rotation.Yaw = Control.Yaw;
			}
			if (bInheritRoll)
			{
				Rotation.Roll = Control.Roll;
			}
		}
	}
	return Rotation;
}

FTransform USpringArmComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	// Only the arm's end is computed here; other sockets are left to the base class.
	if (InSocketName != SocketName)
	{
		return Super::GetSocketTransform(InSocketName, TransformSpace);
	}
	const FRotator Rotation = GetTargetRotation();
	const FQuat Quat(Rotation);
	const FVector Origin = GetComponentLocation() + TargetOffset;
	// The arm reaches backwards from the origin. TargetOffset is added in world axes, whereas
	// SocketOffset turns with the arm. With no rotation, a length of 300 and a SocketOffset of (0,
	// 0, 50), the end lies at (-300, 0, 50) from the origin.
	FVector End = Origin - Quat.GetForwardVector() * static_cast<double>(TargetArmLength) + Quat.RotateVector(SocketOffset);
	// Something between the owner and the arm's end pulls the end in, a probe's size short of it, so the
	// camera never looks from behind a wall.
	const UWorld* W = bDoCollisionTest ? GetWorld() : nullptr;
	FHitResult Hit;
	FCollisionQueryParams Params;
	// The trace starts at the owner, whose own collision would otherwise stop it at once.
	Params.AddIgnoredActor(GetOwner());
	if (W && W->LineTraceSingleByChannel(Hit, Origin, End, ProbeChannel, Params) && Hit.bBlockingHit)
	{
		// A hit at 200 with a probe size of 12 keeps 188 of the arm. A hit nearer than the probe
		// size keeps 0, which puts the end on the origin and not in front of it.
		const double Keep = FMath::Max(0.0, static_cast<double>(Hit.Distance) - static_cast<double>(ProbeSize));
		End = Origin + (End - Origin).GetSafeNormal() * Keep;
	}
	const FTransform World(Quat, End, GetComponentScale());
	switch (TransformSpace)
	{
	case RTS_World: return World;
	case RTS_Component:
	// The end was built in world space, so it is converted back for callers that attach to the
	// component.
	case RTS_ParentBoneSpace: return World.GetRelativeTransform(GetComponentTransform());
	case RTS_Actor:
		if (const AActor* Owner = GetOwner())
		{
			return World.GetRelativeTransform(Owner->GetActorTransform());
		}
		return World;
	}
	return World;
}

void USpringArmComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	// The arm's end follows the controller, which the component's own transform does not see.
	UpdateComponentToWorld();
}

// Text.

IMPLEMENT_KALV_CLASS(UTextRenderComponent)
{
	KPROP(Text);
	KPROP(TextMaterial);
	KPROP(TextRenderColor);
	KPROP(XScale);
	KPROP(YScale);
	KPROP(WorldSize);
	KPROP(HorizSpacingAdjust);
	KPROP(VertSpacingAdjust);
}

UTextRenderComponent::UTextRenderComponent()
{
	SetCollisionProfileName(UCollisionProfile::NoCollision_ProfileName);
	SetGenerateOverlapEvents(false);
}

void UTextRenderComponent::SetText(const FText& Value)
{
	Text = Value;
	UpdateBounds();
}

void UTextRenderComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	// Text has a single material, so any index but 0 is ignored.
	if (ElementIndex == 0)
	{
		TextMaterial = Material;
	}
}

// Estimates the size from the character count, taking each character as half of WorldSize wide; no
// font is measured. "Hola" over "Mundo" at WorldSize 20 and scales of 1 has a longest line of 5,
// so it is 50 wide and 40 high, and centred text runs from -25 to 25 in Y. The box is 1 unit thick
// in X.
FBox UTextRenderComponent::GetLocalBox() const
{
	TArray<FString> Lines;
	// False keeps empty lines, so a blank line between two others still adds to the height.
	Text.ToString().ParseIntoArray(Lines, TEXT("\n"), false);
	int32 Longest = 0;
	for (const FString& L : Lines)
	{
		Longest = FMath::Max(Longest, L.Len());
	}
	const double Width = Longest * WorldSize * 0.5 * XScale;
	// Empty text still takes the height of one line.
	const double Height = FMath::Max(1, Lines.Num()) * WorldSize * YScale;
	double Y0 = 0.0;
	switch (HorizontalAlignment)
	{
	case EHTA_Left: Y0 = 0.0; break;
	case EHTA_Center: Y0 = -Width * 0.5; break;
	case EHTA_Right: Y0 = -Width; break;
	}
	double Z0 = 0.0;
	switch (VerticalAlignment)
	{
	case EVRTA_TextBottom: Z0 = 0.0; break;
	case EVRTA_TextCenter: Z0 = -Height * 0.5; break;
	case EVRTA_TextTop:
	case EVRTA_QuadTop: Z0 = -Height; break;
	}
	return FBox(FVector(-0.5, Y0, Z0), FVector(0.5, Y0 + Width, Z0 + Height));
}

// Sound.

IMPLEMENT_KALV_CLASS(USoundBase)
{
	KPROP(Duration);
	KPROP(bLooping);
}

IMPLEMENT_KALV_CLASS(USoundWave) {}

IMPLEMENT_KALV_CLASS(USoundCue) {}

IMPLEMENT_KALV_CLASS(USoundConcurrency) {}

IMPLEMENT_KALV_CLASS(UAudioComponent)
{
	KPROP(Sound);
	KPROP(VolumeMultiplier);
	KPROP(PitchMultiplier);
	KPROP(bAutoDestroy);
	KPROP(bIsUISound);
}

UAudioComponent::UAudioComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	// Registration must not mark the component active by itself; Play does that when a sound
	// starts.
	bAutoActivate = false;
}

void UAudioComponent::SetSound(USoundBase* NewSound)
{
	// Read before Stop clears it. Swapping the sound during playback therefore broadcasts
	// OnAudioFinished for the old one and starts the new one from 0.
	const bool bWasPlaying = bPlaying;
	Stop();
	Sound = NewSound;
	if (bWasPlaying)
	{
		Play();
	}
}

void UAudioComponent::Play(float StartTime)
{
	// Without a sound nothing starts and PlayCount stays the same.
	if (!Sound)
	{
		return;
	}
	// A negative start time counts as 0. Calling Play during playback restarts the clock without
	// broadcasting OnAudioFinished, and it also lifts a pause.
	PlaybackTime = FMath::Max(0.f, StartTime);
	bPlaying = true;
	bPaused = false;
	++PlayCount;
	Activate();
}

void UAudioComponent::Stop()
{
	if (!bPlaying)
	{
		return;
	}
	// Cleared before the broadcast, so a handler sees the sound as stopped and may call Stop
	// without recursing.
	bPlaying = false;
	OnAudioFinished.Broadcast();
}

void UAudioComponent::FadeIn(float FadeInDuration, float FadeVolumeLevel, float StartTime) { Play(StartTime); }

void UAudioComponent::FadeOut(float FadeOutDuration, float FadeVolumeLevel)
{
	// As sound is only state, a fade to 0 or below is an immediate stop, and any higher level
	// leaves it playing.
	if (FadeVolumeLevel <= 0.f)
	{
		Stop();
	}
}

void UAudioComponent::AdvancePlayback(float DeltaTime)
{
	if (!bPlaying || bPaused || !Sound)
	{
		return;
	}
	PlaybackTime += DeltaTime;
	// Looping sounds and those with a duration of 0 or less run until Stop. A sound of 2 seconds
	// started at 0 and advanced by 0.5 ends on the fourth call.
	if (!Sound->bLooping && Sound->Duration > 0.f && PlaybackTime >= Sound->Duration)
	{
		Stop();
		if (bAutoDestroy)
		{
			DestroyComponent();
		}
	}
}

void UAudioComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	AdvancePlayback(DeltaTime);
}

// Inert assets.

IMPLEMENT_KALV_CLASS(UBlueprintFunctionLibrary) {}

IMPLEMENT_KALV_CLASS(UAnimMontage) {}

IMPLEMENT_KALV_CLASS(UTouchInterface)
{
	KPROP(ActiveOpacity);
	KPROP(InactiveOpacity);
}

IMPLEMENT_KALV_CLASS(ULevelSequencePlayer) { KPROP(Duration); }

void ULevelSequencePlayer::Play()
{
	bPlaying = true;
	OnPlay.Broadcast();
}

void ULevelSequencePlayer::Stop()
{
	// OnStop fires only when something was playing, while Play broadcasts OnPlay on every call.
	if (bPlaying)
	{
		bPlaying = false;
		OnStop.Broadcast();
	}
}
