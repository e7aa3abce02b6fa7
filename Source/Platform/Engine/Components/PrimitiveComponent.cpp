/*
 * Gives components their collision settings, bounds, overlap queries, simple impulse velocity and
 * dynamic materials, and passes clicks, touches, cursor moves and hits on to handlers. Collision
 * starts from a named preset in a table; changing the object type or a response by hand marks the
 * profile as custom, so the name does not claim a preset that no longer holds. The event methods
 * tell the owning actor first, through its notify method and then its delegate, and the
 * component's own delegate afterwards, except when the cursor or a finger leaves, where the
 * component comes first.
 */
#include "Engine/Components/PrimitiveComponent.h"

#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/GameFramework/Actor.h"

#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogPrimitiveComponent, Log, All);

const FName UCollisionProfile::NoCollision_ProfileName(TEXT("NoCollision"));
const FName UCollisionProfile::BlockAll_ProfileName(TEXT("BlockAll"));
const FName UCollisionProfile::BlockAllDynamic_ProfileName(TEXT("BlockAllDynamic"));
const FName UCollisionProfile::OverlapAll_ProfileName(TEXT("OverlapAll"));
const FName UCollisionProfile::OverlapAllDynamic_ProfileName(TEXT("OverlapAllDynamic"));
const FName UCollisionProfile::Pawn_ProfileName(TEXT("Pawn"));
const FName UCollisionProfile::PhysicsActor_ProfileName(TEXT("PhysicsActor"));
const FName UCollisionProfile::CustomCollisionProfileName(TEXT("Custom"));

namespace
{
	// One row of the preset table. A row names a single response for all channels and lists just
	// the channels that differ, so a channel without an entry follows Default.
	struct FPresetDef
	{
		const TCHAR* Name;
		ECollisionEnabled::Type Enabled;
		ECollisionChannel ObjectType;
		ECollisionResponse Default;
		std::initializer_list<std::pair<ECollisionChannel, ECollisionResponse>> Exceptions;
	};

	// The engine's presets, as the levels and the game name them.
	const FPresetDef PresetDefs[] = {
	    {TEXT("NoCollision"), ECollisionEnabled::NoCollision, ECC_WorldStatic, ECR_Ignore, {}},
	    {TEXT("BlockAll"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, {}},
	    {TEXT("OverlapAll"), ECollisionEnabled::QueryOnly, ECC_WorldStatic, ECR_Overlap, {}},
	    {TEXT("BlockAllDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block, {}},
	    {TEXT("OverlapAllDynamic"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, {}},
	    {TEXT("IgnoreOnlyPawn"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Block,
	        {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}}},
	    {TEXT("OverlapOnlyPawn"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Ignore,
	        {{ECC_Pawn, ECR_Overlap}, {ECC_Vehicle, ECR_Overlap}}},
	    {TEXT("Pawn"), ECollisionEnabled::QueryAndPhysics, ECC_Pawn, ECR_Block, {{ECC_Visibility, ECR_Ignore}}},
	    {TEXT("Spectator"), ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Ignore, {{ECC_WorldStatic, ECR_Block}}},
	    {TEXT("CharacterMesh"), ECollisionEnabled::QueryOnly, ECC_Pawn, ECR_Block, {{ECC_Pawn, ECR_Ignore}, {ECC_Vehicle, ECR_Ignore}}},
	    {TEXT("PhysicsActor"), ECollisionEnabled::QueryAndPhysics, ECC_PhysicsBody, ECR_Block, {}},
	    {TEXT("Destructible"), ECollisionEnabled::QueryAndPhysics, ECC_Destructible, ECR_Block, {}},
	    {TEXT("InvisibleWall"), ECollisionEnabled::QueryAndPhysics, ECC_WorldStatic, ECR_Block, {{ECC_Visibility, ECR_Ignore}}},
	    {TEXT("InvisibleWallDynamic"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block, {{ECC_Visibility, ECR_Ignore}}},
	    {TEXT("Trigger"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Ignore}}},
	    {TEXT("UI"), ECollisionEnabled::QueryOnly, ECC_WorldDynamic, ECR_Overlap, {{ECC_Visibility, ECR_Block}}},
	    {TEXT("Projectile"), ECollisionEnabled::QueryAndPhysics, ECC_WorldDynamic, ECR_Block, {}},
	};
}

// Searches the table from the top and fills Out only on a match; on false Out is untouched. The
// name Custom has no row, so callers have to deal with it themselves.
bool UCollisionProfile::FindPreset(FName ProfileName, FPreset& Out)
{
	for (const FPresetDef& Def : PresetDefs)
	{
		if (FName(Def.Name) == ProfileName)
		{
			Out.CollisionEnabled = Def.Enabled;
			Out.ObjectType = Def.ObjectType;
			// The default has to be written to all channels before the exceptions, or it would
			// wipe them out. For Pawn, all channels become Block and then Visibility alone becomes
			// Ignore.
			for (ECollisionResponse& R : Out.Responses)
			{
				R = Def.Default;
			}
			for (const auto& [Channel, Response] : Def.Exceptions)
			{
				Out.Responses[Channel] = Response;
			}
			return true;
		}
	}
	return false;
}

IMPLEMENT_KALV_CLASS(UPrimitiveComponent)
{
	KPROP(CastShadow);
	KPROP(bCastDynamicShadow);
	KPROP(bAffectDynamicIndirectLighting);
	KPROP(bReceivesDecals);
	KPROP(bOnlyOwnerSee);
	KPROP(bOwnerNoSee);
	KPROP(bRenderCustomDepth);
	KPROP(bForceMipStreaming);
	KPROP(bVisibleInReflectionCaptures);
	KPROP(bRenderInMainPass);
	KPROP(TranslucencySortPriority);
	KPROP(BoundsScale);
	KPROP(bNotifyRigidBodyCollision);
}

// A new component blocks everything as a dynamic object until a subclass or its owner picks
// another profile.
UPrimitiveComponent::UPrimitiveComponent() { SetCollisionProfileName(UCollisionProfile::BlockAllDynamic_ProfileName); }

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType) { CollisionEnabled = NewType; }

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
	// Custom stands for whatever is set at present, so only the name changes and the enabled
	// state, object type and responses stay.
	if (InCollisionProfileName == UCollisionProfile::CustomCollisionProfileName)
	{
		CollisionProfileName = InCollisionProfileName;
		return;
	}
	UCollisionProfile::FPreset Preset;
	// An unknown name changes nothing, not even the stored profile name, so name and settings
	// still belong together.
	if (!UCollisionProfile::FindPreset(InCollisionProfileName, Preset))
	{
		UE_LOG(LogPrimitiveComponent, Warning, TEXT("%s: no collision profile named %s; collision left as it was"), *GetName(),
		    *InCollisionProfileName.ToString());
		return;
	}
	CollisionProfileName = InCollisionProfileName;
	CollisionEnabled = Preset.CollisionEnabled;
	ObjectType = Preset.ObjectType;
	for (int32 I = 0; I < KalvCollisionChannelCount; ++I)
	{
		Responses[I] = Preset.Responses[I];
	}
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
	// The channel also serves as an index into Responses, so a value past the last channel is
	// ignored instead of stored.
	if (Channel < KalvCollisionChannelCount)
	{
		ObjectType = Channel;
		CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
	}
}

// Both values are checked first, as the channel indexes the array directly. After the change the
// settings may match no preset, hence the custom name; the object type and the other channels keep
// what the last preset gave them.
void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	if (Channel < KalvCollisionChannelCount && NewResponse < ECR_MAX)
	{
		Responses[Channel] = NewResponse;
		CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
	}
}

// Overwrites the exceptions of a preset too. To block a single channel, call this with Ignore
// first and then set that channel; the other order would lose it.
void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
	if (NewResponse < ECR_MAX)
	{
		for (ECollisionResponse& R : Responses)
		{
			R = NewResponse;
		}
		CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
	}
}

ECollisionResponse UPrimitiveComponent::GetCollisionResponseToChannel(ECollisionChannel Channel) const
{
	// A channel out of range reads as Ignore, so a trace on it finds nothing.
	return Channel < KalvCollisionChannelCount ? Responses[Channel] : ECR_Ignore;
}

// All conditions have to hold together. An Overlap response is not enough, since a trace stops
// only at what blocks it, and an actor with collision turned off hides all its components from
// traces.
bool UPrimitiveComponent::IsTraceableBy(ECollisionChannel Channel) const
{
	const AActor* Owner = GetOwner();
	return IsRegistered() && IsQueryCollisionEnabled() && HasCollisionGeometry() && GetCollisionResponseToChannel(Channel) == ECR_Block &&
	       (!Owner || Owner->GetActorEnableCollision());
}

// A box shrunk to a point counts as no geometry. A flat one still counts, because its corners
// differ along at least one axis.
bool UPrimitiveComponent::HasCollisionGeometry() const
{
	const FBox Local = GetLocalBox();
	return Local.IsValid && Local.Min != Local.Max;
}

FBoxSphereBounds UPrimitiveComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	FBox World = GetLocalBox().TransformBy(LocalToWorld);
	// Scales about the box's own centre, so the bounds grow evenly: a half size of 50 with a
	// BoundsScale of 2 becomes 100 on each side.
	if (World.IsValid && BoundsScale != 1.f)
	{
		World = FBox::BuildAABB(World.GetCenter(), World.GetExtent() * BoundsScale);
	}
	// Without a valid box the bounds are a point of no size at the component's location, so
	// callers still get a usable position.
	return World.IsValid ? FBoxSphereBounds(World) : FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0);
}

// Derives the actors from the overlapping components. The caller's array is emptied first,
// components that are gone are skipped, and a null filter lets every class through.
void UPrimitiveComponent::GetOverlappingActors(TArray<AActor*>& OverlappingActors, UClass* ClassFilter) const
{
	OverlappingActors.Reset();
	for (const TWeakObjectPtr<UPrimitiveComponent>& Other : KalvOverlaps)
	{
		if (UPrimitiveComponent* C = Other.Get())
		{
			AActor* A = C->GetOwner();
			if (A && IsValid(A) && (!ClassFilter || A->IsA(ClassFilter)))
			{
				// An actor may overlap with several of its components and is still listed once.
				OverlappingActors.AddUnique(A);
			}
		}
	}
}

void UPrimitiveComponent::GetOverlappingComponents(TArray<UPrimitiveComponent*>& Out) const
{
	Out.Reset();
	for (const TWeakObjectPtr<UPrimitiveComponent>& Other : KalvOverlaps)
	{
		if (UPrimitiveComponent* C = Other.Get())
		{
			Out.AddUnique(C);
		}
	}
}

// Asks the same list as GetOverlappingActors, so an actor that is no longer valid is not reported.
// The const is cast away only to compare pointers.
bool UPrimitiveComponent::IsOverlappingActor(const AActor* Other) const
{
	TArray<AActor*> Actors;
	GetOverlappingActors(Actors);
	return Other && Actors.Contains(const_cast<AActor*>(Other));
}

bool UPrimitiveComponent::IsOverlappingComponent(const UPrimitiveComponent* OtherComp) const
{
	// The null check matters: a weak pointer whose component is gone also yields null and would
	// otherwise match a null argument.
	return OtherComp &&
	       KalvOverlaps.ContainsByPredicate([OtherComp](const TWeakObjectPtr<UPrimitiveComponent>& W) { return W.Get() == OtherComp; });
}

void UPrimitiveComponent::AddImpulse(FVector Impulse, FName, bool bVelChange)
{
	if (bSimulatePhysics)
	{
		// An impulse is divided by the mass to give a change of speed, so 1000 on a Mass of 50
		// adds 20. With bVelChange the vector is the change itself and the mass plays no part.
		PhysicsLinearVelocity += bVelChange ? Impulse : Impulse / static_cast<double>(Mass);
	}
}

// The location is not used: the whole impulse goes into linear velocity and causes no spin.
void UPrimitiveComponent::AddImpulseAtLocation(FVector Impulse, FVector, FName BoneName) { AddImpulse(Impulse, BoneName, false); }

void UPrimitiveComponent::SetPhysicsLinearVelocity(FVector NewVel, bool bAddToCurrent, FName)
{
	PhysicsLinearVelocity = bAddToCurrent ? PhysicsLinearVelocity + NewVel : NewVel;
}

// A slot name that is not found leaves all materials as they are.
void UPrimitiveComponent::SetMaterialByName(FName MaterialSlotName, UMaterialInterface* Material)
{
	const int32 Index = GetMaterialIndex(MaterialSlotName);
	if (Index != INDEX_NONE)
	{
		SetMaterial(Index, Material);
	}
}

// Makes sure the slot holds a dynamic instance and returns it. A given source material is put into
// the slot first and replaces what was there; with no material at all the result is null.
UMaterialInstanceDynamic* UPrimitiveComponent::CreateDynamicMaterialInstance(
    int32 ElementIndex, UMaterialInterface* SourceMaterial, FName OptionalName)
{
	UMaterialInterface* Material = GetMaterial(ElementIndex);
	if (SourceMaterial)
	{
		SetMaterial(ElementIndex, SourceMaterial);
		Material = SourceMaterial;
	}
	UMaterialInstanceDynamic* Dynamic = Cast<UMaterialInstanceDynamic>(Material);
	// A material that is already dynamic is handed back as it is, so repeated calls without a
	// source share one instance and keep the parameters set on it.
	if (Material && !Dynamic)
	{
		Dynamic = UMaterialInstanceDynamic::Create(Material, this, OptionalName);
		SetMaterial(ElementIndex, Dynamic);
	}
	return Dynamic;
}

// Any handler may destroy the actor or this component, so validity is checked again before each
// further broadcast. The dispatchers for release, touch begin and touch end follow the same
// pattern.
void UPrimitiveComponent::DispatchOnClicked(FKey ButtonPressed)
{
	if (AActor* Owner = GetOwner(); Owner && IsValid(Owner))
	{
		Owner->NotifyActorOnClicked(ButtonPressed);
		if (IsValid(Owner))
		{
			Owner->OnClicked.Broadcast(Owner, ButtonPressed);
		}
	}
	if (IsValid(this))
	{
		OnClicked.Broadcast(this, ButtonPressed);
	}
}

void UPrimitiveComponent::DispatchOnReleased(FKey ButtonReleased)
{
	if (AActor* Owner = GetOwner(); Owner && IsValid(Owner))
	{
		Owner->NotifyActorOnReleased(ButtonReleased);
		if (IsValid(Owner))
		{
			Owner->OnReleased.Broadcast(Owner, ButtonReleased);
		}
	}
	if (IsValid(this))
	{
		OnReleased.Broadcast(this, ButtonReleased);
	}
}

void UPrimitiveComponent::DispatchOnInputTouchBegin(const ETouchIndex::Type FingerIndex)
{
	if (AActor* Owner = GetOwner(); Owner && IsValid(Owner))
	{
		Owner->NotifyActorOnInputTouchBegin(FingerIndex);
		if (IsValid(Owner))
		{
			Owner->OnInputTouchBegin.Broadcast(FingerIndex, Owner);
		}
	}
	if (IsValid(this))
	{
		OnInputTouchBegin.Broadcast(FingerIndex, this);
	}
}

void UPrimitiveComponent::DispatchOnInputTouchEnd(const ETouchIndex::Type FingerIndex)
{
	if (AActor* Owner = GetOwner(); Owner && IsValid(Owner))
	{
		Owner->NotifyActorOnInputTouchEnd(FingerIndex);
		if (IsValid(Owner))
		{
			Owner->OnInputTouchEnd.Broadcast(FingerIndex, Owner);
		}
	}
	if (IsValid(this))
	{
		OnInputTouchEnd.Broadcast(FingerIndex, this);
	}
}

// Handles the cursor going from one component to another, where either may be null for empty
// space. Leaving is reported before entering, so handlers see one thing under the cursor at a
// time.
void UPrimitiveComponent::DispatchMouseOverEvents(UPrimitiveComponent* CurrentComponent, UPrimitiveComponent* NewComponent)
{
	if (CurrentComponent == NewComponent)
	{
		return;
	}
	// Both owners are read before any handler runs, since the comparison below needs them even if
	// a handler destroys a component.
	AActor* CurrentOwner = (CurrentComponent && IsValid(CurrentComponent)) ? CurrentComponent->GetOwner() : nullptr;
	AActor* NewOwner = (NewComponent && IsValid(NewComponent)) ? NewComponent->GetOwner() : nullptr;
	if (CurrentComponent && IsValid(CurrentComponent))
	{
		CurrentComponent->OnEndCursorOver.Broadcast(CurrentComponent);
		// Moving between two components of the same actor does not leave the actor, so only the
		// component events fire.
		if (CurrentOwner != NewOwner && CurrentOwner && IsValid(CurrentOwner))
		{
			CurrentOwner->NotifyActorEndCursorOver();
			if (IsValid(CurrentOwner))
			{
				CurrentOwner->OnEndCursorOver.Broadcast(CurrentOwner);
			}
		}
	}
	// Checked again here because the leave handlers above may have destroyed the new component.
	if (NewComponent && IsValid(NewComponent))
	{
		if (NewOwner != CurrentOwner && NewOwner && IsValid(NewOwner))
		{
			NewOwner->NotifyActorBeginCursorOver();
			if (IsValid(NewOwner))
			{
				NewOwner->OnBeginCursorOver.Broadcast(NewOwner);
			}
		}
		if (IsValid(NewComponent))
		{
			NewComponent->OnBeginCursorOver.Broadcast(NewComponent);
		}
	}
}

// The counterpart of DispatchMouseOverEvents for one finger: the same order and the same rule for
// components sharing an actor, with the finger index passed along so that several fingers can be
// told apart.
void UPrimitiveComponent::DispatchTouchOverEvents(
    ETouchIndex::Type FingerIndex, UPrimitiveComponent* CurrentComponent, UPrimitiveComponent* NewComponent)
{
	if (CurrentComponent == NewComponent)
	{
		return;
	}
	AActor* CurrentOwner = (CurrentComponent && IsValid(CurrentComponent)) ? CurrentComponent->GetOwner() : nullptr;
	AActor* NewOwner = (NewComponent && IsValid(NewComponent)) ? NewComponent->GetOwner() : nullptr;
	if (CurrentComponent && IsValid(CurrentComponent))
	{
		CurrentComponent->OnInputTouchLeave.Broadcast(FingerIndex, CurrentComponent);
		if (CurrentOwner != NewOwner && CurrentOwner && IsValid(CurrentOwner))
		{
			CurrentOwner->NotifyActorOnInputTouchLeave(FingerIndex);
			CurrentOwner->OnInputTouchLeave.Broadcast(FingerIndex, CurrentOwner);
		}
	}
	if (NewComponent && IsValid(NewComponent))
	{
		if (NewOwner != CurrentOwner && NewOwner && IsValid(NewOwner))
		{
			NewOwner->NotifyActorOnInputTouchEnter(FingerIndex);
			NewOwner->OnInputTouchEnter.Broadcast(FingerIndex, NewOwner);
		}
		NewComponent->OnInputTouchEnter.Broadcast(FingerIndex, NewComponent);
	}
}

// Reports one side of a hit. The projectile movement calls it once on each component with the
// roles swapped, so Hit and OtherActor are always meant as seen from this component.
void UPrimitiveComponent::DispatchOnComponentHit(
    AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector NormalImpulse, const FHitResult& Hit)
{
	if (AActor* Owner = GetOwner(); Owner && IsValid(Owner))
	{
		Owner->NotifyHit(this, OtherActor, OtherComp, true, Hit.Location, Hit.Normal, NormalImpulse, Hit);
		if (IsValid(Owner))
		{
			Owner->OnActorHit.Broadcast(Owner, OtherActor, NormalImpulse, Hit);
		}
	}
	if (IsValid(this))
	{
		OnComponentHit.Broadcast(this, OtherActor, OtherComp, NormalImpulse, Hit);
	}
}

void UPrimitiveComponent::OnUnregister()
{
	// From here on the overlap queries of this component report nothing, until the list is filled
	// again.
	KalvOverlaps.Empty();
	Super::OnUnregister();
}
