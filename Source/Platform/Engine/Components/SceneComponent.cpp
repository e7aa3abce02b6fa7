/*
 * Places components in a tree: each holds a location, rotation and scale relative to its parent,
 * and a cached world transform derived from them. The location, rotation and scale setters end in
 * one internal method that stores the relative values and then recomputes the cache for the
 * component and everything below it. World-space setters first convert their input into the
 * parent's space. Attaching, detaching and destroying edit the two sides of a link together, the
 * child's parent pointer and the parent's child list, since updates walk down one and loop checks
 * walk up the other.
 */
#include "Engine/Components/SceneComponent.h"

#include "Engine/GameFramework/Actor.h"

DEFINE_LOG_CATEGORY_STATIC(LogSceneComponent, Log, All);

IMPLEMENT_KALV_CLASS(USceneComponent)
{
	KPROP(AttachParent);
	KPROP(AttachChildren);
	KPROP(bHiddenInGame);
	KPROP(ComponentVelocity);
}

USceneComponent::USceneComponent() {}

// Computes the world transform once on registration, so it is right even if no setter has run
// before.
void USceneComponent::OnRegister()
{
	Super::OnRegister();
	UpdateComponentToWorld();
}

// Gives the parent's socket transform, or identity when there is no valid parent, so callers can
// convert without a check of their own.
FTransform USceneComponent::GetParentTransform() const
{
	const USceneComponent* Parent = AttachParent.Get();
	return (Parent && IsValid(Parent)) ? Parent->GetSocketTransform(AttachSocketName) : FTransform::Identity;
}

// Rebuilds the cached world transform from the relative values, then does the same for the whole
// subtree. A component whose parent is missing or no longer valid is placed as a root.
void USceneComponent::UpdateComponentToWorld()
{
	const FTransform Relative = GetRelativeTransform();
	if (!AttachParent || !IsValid(AttachParent.Get()))
	{
		ComponentToWorld = Relative;
	}
	else
	{
		// The left transform applies first: a child at (10,0,0) under a parent at (100,0,0) with
		// yaw 90 lands at (100,10,0). Each absolute flag then replaces its own part with the
		// stored value, taken as world space.
		FTransform World = Relative * GetParentTransform();
		if (bAbsoluteLocation)
		{
			World.SetTranslation(RelativeLocation);
		}
		if (bAbsoluteRotation)
		{
			World.SetRotation(FQuat(RelativeRotation));
		}
		if (bAbsoluteScale)
		{
			World.SetScale3D(RelativeScale3D);
		}
		ComponentToWorld = World;
	}
	// ComponentToWorld must be final by this point, because the children read it through
	// GetParentTransform.
	UpdateBounds();
	OnUpdateTransform();
	// Loops over a copy, so code that runs during a child's update can attach or detach children
	// without upsetting the loop.
	const TArray<TObjectPtr<USceneComponent>> Children = AttachChildren;
	for (const TObjectPtr<USceneComponent>& Child : Children)
	{
		if (Child && IsValid(Child.Get()))
		{
			Child->UpdateComponentToWorld();
		}
	}
}

// Stores all three values before the single update, so bounds and children are not computed from a
// half-changed transform.
void USceneComponent::SetRelativeTransformInternal(const FVector& Location, const FRotator& Rotation, const FVector& Scale)
{
	RelativeLocation = Location;
	RelativeRotation = Rotation;
	RelativeScale3D = Scale;
	UpdateComponentToWorld();
}

// The sweep flag, hit result and teleport type are unused here and in the other setters: the
// component goes straight to the new place and no hit is written.
void USceneComponent::SetRelativeLocation(FVector NewLocation, bool, FHitResult*, ETeleportType)
{
	SetRelativeTransformInternal(NewLocation, RelativeRotation, RelativeScale3D);
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool, FHitResult*, ETeleportType)
{
	SetRelativeTransformInternal(RelativeLocation, NewRotation, RelativeScale3D);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool, FHitResult*, ETeleportType)
{
	// Rotation is stored as a rotator, so a quaternion is converted to angles here and back again
	// when the transform is built.
	SetRelativeTransformInternal(RelativeLocation, NewRotation.Rotator(), RelativeScale3D);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	SetRelativeTransformInternal(RelativeLocation, RelativeRotation, NewScale3D);
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool, FHitResult*, ETeleportType)
{
	SetRelativeTransformInternal(NewTransform.GetLocation(), NewTransform.Rotator(), NewTransform.GetScale3D());
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool, FHitResult*, ETeleportType)
{
	SetRelativeTransformInternal(NewLocation, NewRotation, RelativeScale3D);
}

void USceneComponent::AddRelativeLocation(FVector DeltaLocation, bool, FHitResult*, ETeleportType)
{
	SetRelativeLocation(RelativeLocation + DeltaLocation);
}

void USceneComponent::AddRelativeRotation(FRotator DeltaRotation, bool, FHitResult*, ETeleportType)
{
	// The delta on the left is applied after the current rotation, so it turns about the parent's
	// axes. AddLocalRotation multiplies the other way round and turns about the component's own
	// axes.
	SetRelativeRotation(FQuat(DeltaRotation) * FQuat(RelativeRotation));
}

void USceneComponent::AddLocalOffset(FVector DeltaLocation, bool, FHitResult*, ETeleportType)
{
	// Rotates the offset into the parent's space first: with a relative yaw of 90, a local
	// (10,0,0) adds (0,10,0).
	SetRelativeLocation(RelativeLocation + FQuat(RelativeRotation).RotateVector(DeltaLocation));
}

void USceneComponent::AddLocalRotation(FRotator DeltaRotation, bool, FHitResult*, ETeleportType)
{
	SetRelativeRotation(FQuat(RelativeRotation) * FQuat(DeltaRotation));
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool, FHitResult*, ETeleportType)
{
	// Without a parent, or with an absolute location, the stored location already is the world
	// location and needs no conversion.
	if (!AttachParent || bAbsoluteLocation)
	{
		SetRelativeLocation(NewLocation);
		return;
	}
	SetRelativeLocation(GetParentTransform().InverseTransformPosition(NewLocation));
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldRotation(FQuat(NewRotation), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool, FHitResult*, ETeleportType)
{
	if (!AttachParent || bAbsoluteRotation)
	{
		SetRelativeRotation(NewRotation);
		return;
	}
	SetRelativeRotation(GetParentTransform().GetRotation().Inverse() * NewRotation);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	if (!AttachParent || bAbsoluteScale)
	{
		SetRelativeScale3D(NewScale);
		return;
	}
	// Divides by the parent's scale per axis: a world scale of 3 under a parent scaled by 2 is
	// stored as 1.5. The safe reciprocal gives 0 for an axis whose parent scale is near zero,
	// which avoids a division by zero.
	SetRelativeScale3D(NewScale * FTransform::GetSafeScaleReciprocal(GetParentTransform().GetScale3D()));
}

// Converts the three parts against one parent transform and stores them together, so the subtree
// updates once. Each absolute flag exempts only its own part.
void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool, FHitResult*, ETeleportType)
{
	if (!AttachParent)
	{
		SetRelativeTransform(NewTransform);
		return;
	}
	const FTransform Parent = GetParentTransform();
	const FVector Location = bAbsoluteLocation ? NewTransform.GetLocation() : Parent.InverseTransformPosition(NewTransform.GetLocation());
	const FQuat Rotation = bAbsoluteRotation ? NewTransform.GetRotation() : Parent.GetRotation().Inverse() * NewTransform.GetRotation();
	const FVector Scale =
	    bAbsoluteScale ? NewTransform.GetScale3D() : NewTransform.GetScale3D() * FTransform::GetSafeScaleReciprocal(Parent.GetScale3D());
	SetRelativeTransformInternal(Location, Rotation.Rotator(), Scale);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool, FHitResult*, ETeleportType)
{
	// Passes the current world scale, so converting it back leaves the scale as it was.
	SetWorldTransform(FTransform(NewRotation, NewLocation, GetComponentScale()));
}

void USceneComponent::AddWorldOffset(FVector DeltaLocation, bool, FHitResult*, ETeleportType)
{
	SetWorldLocation(GetComponentLocation() + DeltaLocation);
}

void USceneComponent::AddWorldRotation(FRotator DeltaRotation, bool, FHitResult*, ETeleportType)
{
	SetWorldRotation(FQuat(DeltaRotation) * GetComponentQuat());
}

// Changes only how the stored location is read, without converting it, so the component can jump:
// (10,0,0) under a parent at (100,0,0) moves from x 110 to x 10. The rotation and scale versions
// work alike.
void USceneComponent::SetUsingAbsoluteLocation(bool bInAbsolute)
{
	bAbsoluteLocation = bInAbsolute;
	UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteRotation(bool bInAbsolute)
{
	bAbsoluteRotation = bInAbsolute;
	UpdateComponentToWorld();
}

void USceneComponent::SetUsingAbsoluteScale(bool bInAbsolute)
{
	bAbsoluteScale = bInAbsolute;
	UpdateComponentToWorld();
}

// Links to the parent but keeps the relative values, so the world place follows from the new
// parent. A null parent just unlinks. A parent that is this component or hangs below it is
// refused, because the recursive update would never end in a loop.
void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
	{
		UE_LOG(LogSceneComponent, Warning, TEXT("%s cannot hang from %s: that would make a loop"), *GetName(),
		    InParent ? *InParent->GetName() : TEXT("itself"));
		return;
	}
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (InParent)
	{
		InParent->AttachChildren.AddUnique(this);
	}
	UpdateComponentToWorld();
}

// Moves the component under a new parent and picks new relative values by rule. Returns false,
// with nothing changed, for a null or invalid parent or one that would make a loop.
bool USceneComponent::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& Rules, FName SocketName)
{
	if (!Parent || Parent == this || Parent->IsAttachedTo(this) || !IsValid(Parent))
	{
		UE_LOG(LogSceneComponent, Warning, TEXT("%s cannot be attached to %s"), *GetName(), Parent ? *Parent->GetName() : TEXT("nothing"));
		return false;
	}
	// Already attached there counts as success, and the rules are not applied: even SnapToTarget
	// leaves the relative transform alone.
	if (Parent == AttachParent.Get() && SocketName == AttachSocketName)
	{
		return true;
	}
	// The place under the old parent, which the KeepWorld rules convert into the new parent's
	// space.
	const FTransform World = ComponentToWorld;
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = Parent;
	AttachSocketName = SocketName;
	Parent->AttachChildren.AddUnique(this);

	const FTransform ParentTransform = Parent->GetSocketTransform(SocketName);
	FVector Location = RelativeLocation;
	FRotator Rotation = RelativeRotation;
	FVector Scale = RelativeScale3D;
	// Each part follows its own rule. For a component at world x 110 and an unrotated, unscaled
	// parent at x 100, KeepWorld stores 10, SnapToTarget stores 0 and KeepRelative leaves the old
	// value, now measured from the new parent.
	switch (Rules.LocationRule)
	{
	case EAttachmentRule::KeepWorld: Location = ParentTransform.InverseTransformPosition(World.GetLocation()); break;
	case EAttachmentRule::SnapToTarget: Location = FVector::ZeroVector; break;
	case EAttachmentRule::KeepRelative: break;
	}
	switch (Rules.RotationRule)
	{
	case EAttachmentRule::KeepWorld: Rotation = (ParentTransform.GetRotation().Inverse() * World.GetRotation()).Rotator(); break;
	case EAttachmentRule::SnapToTarget: Rotation = FRotator::ZeroRotator; break;
	case EAttachmentRule::KeepRelative: break;
	}
	switch (Rules.ScaleRule)
	{
	case EAttachmentRule::KeepWorld: Scale = World.GetScale3D() * FTransform::GetSafeScaleReciprocal(ParentTransform.GetScale3D()); break;
	case EAttachmentRule::SnapToTarget: Scale = FVector::OneVector; break;
	case EAttachmentRule::KeepRelative: break;
	}
	SetRelativeTransformInternal(Location, Rotation, Scale);
	return true;
}

// Does nothing without a parent. A part that is not KeepWorld keeps its relative value, which from
// now on counts as world space: (10,0,0) under a parent at (100,0,0) ends at x 10 instead of x
// 110.
void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& Rules)
{
	if (!AttachParent)
	{
		return;
	}
	const FTransform World = ComponentToWorld;
	AttachParent->AttachChildren.Remove(this);
	AttachParent = nullptr;
	AttachSocketName = NAME_None;
	SetRelativeTransformInternal(Rules.LocationRule == EDetachmentRule::KeepWorld ? World.GetLocation() : RelativeLocation,
	    Rules.RotationRule == EDetachmentRule::KeepWorld ? World.Rotator() : RelativeRotation,
	    Rules.ScaleRule == EDetachmentRule::KeepWorld ? World.GetScale3D() : RelativeScale3D);
}

AActor* USceneComponent::GetAttachParentActor() const { return AttachParent ? AttachParent->GetOwner() : nullptr; }

// Clears the output, then walks the tree with a list of pending components instead of recursion.
// The last one added is expanded first: with children B and C, where B has E and C has D, the
// result is B, C, D, E. An invalid child is left out along with everything below it.
void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	Children.Reset();
	TArray<const USceneComponent*> Pending{this};
	while (!Pending.IsEmpty())
	{
		const USceneComponent* Current = Pending.Pop();
		for (const TObjectPtr<USceneComponent>& Child : Current->AttachChildren)
		{
			if (Child && IsValid(Child.Get()))
			{
				Children.Add(Child.Get());
				if (bIncludeAllDescendants)
				{
					Pending.Add(Child.Get());
				}
			}
		}
	}
}

USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
	// An index out of range, negative ones included, gives null.
	return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex].Get() : nullptr;
}

// Lists the nearest parent first and the root last, without this component itself.
void USceneComponent::GetParentComponents(TArray<USceneComponent*>& Parents) const
{
	Parents.Reset();
	for (USceneComponent* P = AttachParent.Get(); P; P = P->AttachParent.Get())
	{
		Parents.Add(P);
	}
}

// Tests ancestors only, so a component is not attached to itself; that is why the attach methods
// compare with this separately.
bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	for (const USceneComponent* P = AttachParent.Get(); P; P = P->AttachParent.Get())
	{
		if (P == TestComp)
		{
			return true;
		}
	}
	return false;
}

// At this level there are no sockets: the name is not used and the component's own transform
// stands in. Actor space falls back to the world transform when there is no owner.
FTransform USceneComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	switch (TransformSpace)
	{
	case RTS_Actor:
		if (const AActor* Owner = GetOwner())
		{
			return ComponentToWorld.GetRelativeTransform(Owner->GetActorTransform());
		}
		return ComponentToWorld;
	case RTS_Component: return FTransform::Identity;
	case RTS_ParentBoneSpace: return GetRelativeTransform();
	case RTS_World: break;
	}
	return ComponentToWorld;
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	// The change hook runs only on a real change, but propagation below happens either way, as
	// children may differ from this component.
	if (bVisible != bNewVisibility)
	{
		bVisible = bNewVisibility;
		OnVisibilityChanged();
	}
	if (bPropagateToChildren)
	{
		TArray<USceneComponent*> Descendants;
		GetChildrenComponents(true, Descendants);
		for (USceneComponent* Child : Descendants)
		{
			// Passes false because the list already holds the whole subtree.
			Child->SetVisibility(bNewVisibility, false);
		}
	}
}

void USceneComponent::SetHiddenInGame(bool NewHidden, bool bPropagateToChildren)
{
	bHiddenInGame = NewHidden;
	if (bPropagateToChildren)
	{
		TArray<USceneComponent*> Descendants;
		GetChildrenComponents(true, Descendants);
		for (USceneComponent* Child : Descendants)
		{
			Child->bHiddenInGame = NewHidden;
		}
	}
}

// Looks at this component's flags and its owner only; a hidden parent component has no effect
// unless its setter was told to propagate.
bool USceneComponent::ShouldRender() const
{
	const AActor* Owner = GetOwner();
	return bVisible && !bHiddenInGame && (!Owner || !Owner->IsHidden());
}

FBoxSphereBounds USceneComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// A point at the component's location; classes with a shape override this to give a real
	// extent.
	return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.0);
}

// Hands the children over before cutting its own link, keeping their world places. They go to this
// component's parent if promotion is asked for and there is one, otherwise they become roots. A
// repeated call returns at once.
void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	if (IsBeingDestroyed())
	{
		return;
	}
	USceneComponent* Parent = AttachParent.Get();
	// A copy is needed, since attaching or detaching a child removes it from AttachChildren during
	// the loop.
	const TArray<TObjectPtr<USceneComponent>> Children = AttachChildren;
	for (const TObjectPtr<USceneComponent>& Child : Children)
	{
		if (!Child || !IsValid(Child.Get()))
		{
			continue;
		}
		if (bPromoteChildren && Parent)
		{
			Child->AttachToComponent(Parent, FAttachmentTransformRules::KeepWorldTransform);
		}
		else
		{
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		}
	}
	DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	if (AActor* Owner = GetOwner(); Owner && Owner->GetRootComponent() == this)
	{
		// Cleared so the actor does not go on using a destroyed component as its root.
		Owner->RootComponent = nullptr;
	}
	Super::DestroyComponent(bPromoteChildren);
}
