/*
 * Places components in an attachment tree and answers where each one is in the world. A component
 * stores its location, rotation and scale relative to its parent, and the world getters read
 * ComponentToWorld, a cached result, instead of walking up the tree. UpdateComponentToWorld
 * refreshes that cache from the parent down to the children, so a relative part or an absolute
 * flag shows in world space only once it has run. Bounds derive from the same cache, and the
 * virtual socket query lets a subclass choose where its children hang.
 */
#pragma once

#include "Engine/Components/ActorComponent.h"

// A component with a transform relative to its attach parent (or the world, at the root), children and a
// visibility flag. The world transform is kept up to date whenever the component or a parent moves.
class USceneComponent : public UActorComponent
{
	DECLARE_KALV_CLASS(USceneComponent, UActorComponent)
public:
	USceneComponent();

	// Read through the getters; reflected so that a destroyed component lets go of them.
	TObjectPtr<USceneComponent> AttachParent;
	// The other half of the AttachParent link. Change both through the attachment methods, since
	// editing one side alone leaves the tree inconsistent.
	TArray<TObjectPtr<USceneComponent>> AttachChildren;

	bool bHiddenInGame = false;
	EComponentMobility::Type Mobility = EComponentMobility::Movable;
	// Holds the result of the last UpdateBounds, so a change to the local shape does not show here
	// until that runs again.
	FBoxSphereBounds Bounds;
	FVector ComponentVelocity;

	// Relative transform.
	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	// Built from the three stored parts on each call; the result is a copy, and editing it moves
	// nothing.
	FTransform GetRelativeTransform() const { return FTransform(RelativeRotation, RelativeLocation, RelativeScale3D); }
	void SetRelativeLocation(
	    FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(
	    FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	    ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(FVector NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	    ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
	    FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddRelativeLocation(
	    FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddRelativeRotation(
	    FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddLocalOffset(
	    FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddLocalRotation(
	    FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// World transform.
	void SetWorldLocation(
	    FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(
	    FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	    ETeleportType Teleport = ETeleportType::None);
	void SetWorldScale3D(FVector NewScale);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	    ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
	    FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddWorldOffset(
	    FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddWorldRotation(
	    FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void K2_SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult& SweepHitResult, bool bTeleport)
	{
		SetWorldTransform(NewTransform, bSweep, &SweepHitResult);
	}

	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	// The cache holds the rotation as a quaternion and this converts it on each call.
	// GetComponentQuat returns the stored form directly.
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	// A reference to the live cache, which changes when the component moves. Copy it to compare
	// the pose before and after a move.
	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
	// The axis getters use the rotation alone, so the vector keeps unit length whatever the scale
	// is.
	FVector GetForwardVector() const { return ComponentToWorld.GetRotation().GetForwardVector(); }
	FVector GetRightVector() const { return ComponentToWorld.GetRotation().GetRightVector(); }
	FVector GetUpVector() const { return ComponentToWorld.GetRotation().GetUpVector(); }
	FVector GetComponentVelocity() const { return ComponentVelocity; }

	// The three flags are independent: a component can follow its parent's location and still keep
	// its own world rotation.
	void SetUsingAbsoluteLocation(bool bInAbsolute);
	void SetUsingAbsoluteRotation(bool bInAbsolute);
	void SetUsingAbsoluteScale(bool bInAbsolute);
	bool IsUsingAbsoluteLocation() const { return bAbsoluteLocation; }
	bool IsUsingAbsoluteRotation() const { return bAbsoluteRotation; }
	bool IsUsingAbsoluteScale() const { return bAbsoluteScale; }

	// Attachment. SetupAttachment is for constructors; AttachToComponent for later.
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	bool K2_AttachToComponent(USceneComponent* Parent, FName SocketName, EAttachmentRule LocationRule, EAttachmentRule RotationRule,
	    EAttachmentRule ScaleRule, bool bWeldSimulatedBodies)
	{
		// The socket name comes second in this signature but last in AttachToComponent. Location,
		// rotation and scale may each follow a different rule.
		return AttachToComponent(
		    Parent, FAttachmentTransformRules(LocationRule, RotationRule, ScaleRule, bWeldSimulatedBodies), SocketName);
	}
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	// Null for a component at the root of its tree.
	USceneComponent* GetAttachParent() const { return AttachParent.Get(); }
	AActor* GetAttachParentActor() const;
	FName GetAttachSocketName() const { return AttachSocketName; }
	// The live list, not a copy. Attaching or detaching a child while iterating over it changes
	// the array under the loop.
	const TArray<TObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }
	void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
	int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
	USceneComponent* GetChildComponent(int32 ChildIndex) const;
	void GetParentComponents(TArray<USceneComponent*>& Parents) const;
	bool IsAttachedTo(const USceneComponent* TestComp) const;

	// Sockets: a component without sockets answers with its own transform.
	virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const;
	// Goes through the virtual GetSocketTransform, so an override there covers location and
	// rotation too. Ask for the whole transform once when both are needed.
	FVector GetSocketLocation(FName InSocketName) const { return GetSocketTransform(InSocketName).GetLocation(); }
	FRotator GetSocketRotation(FName InSocketName) const { return GetSocketTransform(InSocketName).Rotator(); }
	// A subclass that gives sockets their own transforms overrides this as well, as
	// USpringArmComponent does for its SocketName.
	virtual bool DoesSocketExist(FName InSocketName) const { return false; }

	// Visibility. Propagating applies the same flag to every descendant.
	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	// With propagation the descendants receive this component's new flag and are not toggled one
	// by one: a visible parent with a hidden child ends with both hidden.
	void ToggleVisibility(bool bPropagateToChildren = false) { SetVisibility(!bVisible, bPropagateToChildren); }
	// Only this component's own flag. A hidden actor or bHiddenInGame does not change the answer;
	// ShouldRender takes those into account.
	bool IsVisible() const { return bVisible; }
	bool GetVisibleFlag() const { return bVisible; }
	void SetHiddenInGame(bool NewHidden, bool bPropagateToChildren = false);
	// Visible, not hidden in game, and its actor not hidden.
	bool ShouldRender() const;
	virtual void OnVisibilityChanged() {}

	// Records the value only; neither the transform nor the bounds are recomputed.
	void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }

	// Bounds in world space, kept with the transform.
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
	// Uses the cached world transform, so it must run after ComponentToWorld is current, or the
	// bounds stay at the old place. The virtual CalcBounds supplies the shape.
	void UpdateBounds() { Bounds = CalcBounds(ComponentToWorld); }

	// Recomputes the world transform from the parent, then the children's.
	void UpdateComponentToWorld();
	virtual void OnUpdateTransform() {}

	void OnRegister() override;
	void DestroyComponent(bool bPromoteChildren = false) override;

protected:
	// The parent's transform at the socket this component hangs from.
	FTransform GetParentTransform() const;
	void SetRelativeTransformInternal(const FVector& Location, const FRotator& Rotation, const FVector& Scale);

private:
	FVector RelativeLocation;
	FRotator RelativeRotation;
	// Starts at one because a zero scale would collapse this component and the children scaled by
	// it to a point.
	FVector RelativeScale3D = FVector::OneVector;
	// With all three false, every part of the relative transform is taken relative to the parent.
	bool bAbsoluteLocation = false;
	bool bAbsoluteRotation = false;
	bool bAbsoluteScale = false;
	bool bVisible = true;
	FName AttachSocketName;
	// Derived data: a value written here directly is lost at the next UpdateComponentToWorld, so
	// moves have to go through the relative parts.
	FTransform ComponentToWorld;
};
