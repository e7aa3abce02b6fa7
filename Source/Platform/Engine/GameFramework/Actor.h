/*
 * Ties together a component tree, a tick function, a set of events and a place in a world.
 * Location, rotation and scale come from the root component, so the private state is limited to
 * flags, a timer handle and weak links to the world, owner, instigator and input controllers. The
 * world drives an actor through the Kalv entry points, subclasses override the hooks with empty
 * bodies, and outside code binds to the delegates. Template lookups filter the owned components by
 * class and hand back typed pointers.
 */
#pragma once

#include "Engine/Components/PrimitiveComponent.h"
#include "Engine/Loop/TimerManager.h"
#include "Engine/Types/InputCoreTypes.h"

class APawn;
class APlayerController;
class UGameInstance;
class UInputComponent;
class UWorld;
class FTimerManager;
// Declared ahead of the delegate signatures because they name AActor* before the class body is
// reached.
class AActor;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorBeginOverlapSignature, AActor*, OverlappedActor, AActor*, OtherActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorEndOverlapSignature, AActor*, OverlappedActor, AActor*, OtherActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorBeginCursorOverSignature, AActor*, TouchedActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorEndCursorOverSignature, AActor*, TouchedActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorOnClickedSignature, AActor*, TouchedActor, FKey, ButtonPressed);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorOnReleasedSignature, AActor*, TouchedActor, FKey, ButtonReleased);
// The touch signatures put the finger first and the actor second, the reverse of the click
// signatures, which start with the actor. A handler has to take its parameters in the order of the
// signature it binds to.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorOnInputTouchBeginSignature, ETouchIndex::Type, FingerIndex, AActor*, TouchedActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorOnInputTouchEndSignature, ETouchIndex::Type, FingerIndex, AActor*, TouchedActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorBeginTouchOverSignature, ETouchIndex::Type, FingerIndex, AActor*, TouchedActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorEndTouchOverSignature, ETouchIndex::Type, FingerIndex, AActor*, TouchedActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorDestroyedSignature, AActor*, DestroyedActor);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorEndPlaySignature, AActor*, Actor, EEndPlayReason::Type, EndPlayReason);
// SelfActor, OtherActor, NormalImpulse, Hit.
using FActorHitSignature = TDynamicMulticastDelegate<void(AActor*, AActor*, FVector, const FHitResult&)>;

// Something placed or spawned in a world: a set of components under a root, ticking, tags and events.
class AActor : public UObject
{
	DECLARE_KALV_CLASS(AActor, UObject)
public:
	AActor();

	// The tick setters below write straight into this. Constructors opt in through bCanEverTick,
	// as AHUD and AGameModeBase do.
	FActorTickFunction PrimaryActorTick;
	// Looked up by name; the game compares the first one without regard to case.
	TArray<FName> Tags;
	// Seconds until the actor destroys itself after BeginPlay; 0 lives forever.
	float InitialLifeSpan = 0.f;
	bool bHidden = false;
	bool bBlockInput = false;
	EAutoReceiveInput::Type AutoReceiveInput = EAutoReceiveInput::Disabled;

	// Can be null: ATriggerBase and AGameModeBase set no root in their constructors, so test
	// GetRootComponent() before using it. Constructors assign the field directly after creating
	// the component.
	TObjectPtr<USceneComponent> RootComponent;
	TObjectPtr<UInputComponent> InputComponent;
	// Every component whose outer is this actor.
	TArray<TObjectPtr<UActorComponent>> OwnedComponents;

	// These events are for listeners outside the class. The Notify functions further down cover
	// the same moments for subclasses, which override them instead of binding.
	FActorBeginOverlapSignature OnActorBeginOverlap;
	FActorEndOverlapSignature OnActorEndOverlap;
	FActorBeginCursorOverSignature OnBeginCursorOver;
	FActorEndCursorOverSignature OnEndCursorOver;
	FActorOnClickedSignature OnClicked;
	FActorOnReleasedSignature OnReleased;
	FActorOnInputTouchBeginSignature OnInputTouchBegin;
	FActorOnInputTouchEndSignature OnInputTouchEnd;
	FActorBeginTouchOverSignature OnInputTouchEnter;
	FActorEndTouchOverSignature OnInputTouchLeave;
	FActorDestroyedSignature OnDestroyed;
	FActorEndPlaySignature OnEndPlay;
	FActorHitSignature OnActorHit;

	// Lifecycle.
	virtual void OnConstruction(const FTransform& Transform) {}
	virtual void PostActorCreated() {}
	virtual void PreInitializeComponents() {}
	virtual void PostInitializeComponents() {}
	// Unlike the hooks above, BeginPlay and EndPlay are not empty in this class, so an override
	// that skips Super drops the base work.
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	// Empty here, so a direct subclass loses nothing by not calling Super::Tick.
	virtual void Tick(float DeltaSeconds) {}
	// Whether a tick every frame may wait while the loop rests for input: true only for classes whose
	// per-frame tick has nothing to do now. A subclass whose Tick works every frame returns false.
	virtual bool KalvTickCanRest() const { return false; }
	virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
	virtual void Destroyed() {}
	// Reads the stored flag, which starts false; code running in a constructor therefore sees an
	// actor that has not begun play.
	bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
	// Ends play, leaves the world and becomes invalid at once. False when it was already going.
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	// Calls Destroy with its default arguments and drops the result, so a caller who must know
	// whether the actor was already going should call Destroy itself.
	void K2_DestroyActor() { Destroy(); }
	void SetLifeSpan(float InLifespan);
	float GetLifeSpan() const;

	// Ticking.
	void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.SetTickFunctionEnable(bEnabled); }
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }
	// Plain write of the interval: it does not enable or disable the tick, which
	// SetActorTickEnabled does.
	void SetActorTickInterval(float TickInterval) { PrimaryActorTick.TickInterval = TickInterval; }
	float GetActorTickInterval() const { return PrimaryActorTick.TickInterval; }

	// Where it is: the root component's transform (the origin without one).
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FTransform GetActorTransform() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	FVector K2_GetActorLocation() const { return GetActorLocation(); }
	FRotator K2_GetActorRotation() const { return GetActorRotation(); }
	// OutSweepHitResult defaults to null here and in the other movers, so their implementations
	// must test it before writing a hit.
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	    ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
	    FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
	    ETeleportType Teleport = ETeleportType::None);
	void SetActorRelativeLocation(FVector NewRelativeLocation);
	void SetActorRelativeRotation(FRotator NewRelativeRotation);
	void SetActorRelativeScale3D(FVector NewRelativeScale);
	void AddActorWorldOffset(
	    FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddActorWorldRotation(
	    FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	// Local offsets follow the actor's own axes and world offsets the world's. For an actor yawed
	// by 90 degrees, a local delta of (100, 0, 0) moves it 100 units along world +Y, while the
	// same world delta moves it along +X.
	void AddActorLocalOffset(
	    FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddActorLocalRotation(
	    FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest = false, bool bNoCheck = false);
	float GetDistanceTo(const AActor* OtherActor) const;
	virtual FVector GetVelocity() const;
	void GetActorBounds(bool bOnlyCollidingComponents, FVector& Origin, FVector& BoxExtent, bool bIncludeFromChildActors = false) const;
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;
	// The view of this actor as a view target: its first active camera component, else its eyes.
	virtual void CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult);
	bool bFindCameraComponentWhenViewTarget = true;

	// Visibility and collision as a whole.
	void SetActorHiddenInGame(bool bNewHidden);
	bool IsHidden() const { return bHidden; }
	// Only writes the flag; no component is touched or told. Use SetActorHiddenInGame to hide a
	// running actor as a whole.
	void SetHidden(bool bInHidden) { bHidden = bInHidden; }
	// Stores the switch without visiting the components, so it has effect only where code asks
	// GetActorEnableCollision.
	void SetActorEnableCollision(bool bNewActorEnableCollision) { bActorEnableCollision = bNewActorEnableCollision; }
	bool GetActorEnableCollision() const { return bActorEnableCollision; }

	// Tags.
	bool ActorHasTag(FName Tag) const { return !Tag.IsNone() && Tags.Contains(Tag); }

	// Components.
	USceneComponent* GetRootComponent() const { return RootComponent.Get(); }
	bool SetRootComponent(USceneComponent* NewRootComponent);
	USceneComponent* K2_GetRootComponent() const { return GetRootComponent(); }
	// Collects the owned components that are a T, in the order of OwnedComponents. The result is
	// an array of raw pointers, so the caller may destroy or add components while walking it
	// without disturbing the walk; the pointers themselves do not keep anything alive.
	template <typename T>
	void GetComponents(TArray<T*>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		// Emptied first, so the results of an earlier call with the same array do not pile up.
		OutComponents.Reset();
		for (const TObjectPtr<UActorComponent>& C : OwnedComponents)
		{
			// Cast gives null for a component of another class, and IsValid then drops one that is
			// already being destroyed but still listed.
			if (T* Typed = Cast<T>(C.Get()); Typed && IsValid(Typed))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	// This is the live list, not a copy. Adding or removing a component during a loop over it can
	// invalidate the loop; use the template above when the loop body may do that.
	const TArray<TObjectPtr<UActorComponent>>& GetComponents() const { return OwnedComponents; }
	UActorComponent* FindComponentByClass(const UClass* ComponentClass) const;
	template <typename T>
	T* FindComponentByClass() const
	{
		// The static_cast makes no check of its own. It relies on the lookup returning null or an
		// object of the class asked for.
		return static_cast<T*>(FindComponentByClass(T::StaticClass()));
	}
	UActorComponent* GetComponentByClass(UClass* ComponentClass) const { return FindComponentByClass(ComponentClass); }
	TArray<UActorComponent*> GetComponentsByTag(UClass* ComponentClass, FName Tag) const;
	TArray<UActorComponent*> K2_GetComponentsByClass(UClass* ComponentClass) const;
	void RegisterAllComponents();
	void UnregisterAllComponents();
	// Used by components: ownership follows the outer.
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);

	// Ownership and the world.
	UWorld* GetWorld() const override;
	// Null when there is no game instance and also when it is of a class other than T. The lookup
	// goes through a plain UObject*, so this header needs no more than the forward declaration of
	// UGameInstance.
	template <typename T = UGameInstance>
	T* GetGameInstance() const
	{
		return Cast<T>(GetGameInstanceObject());
	}
	// Returns a reference, so it has no way to report an actor that has no world. Check GetWorld()
	// first where that can happen.
	FTimerManager& GetWorldTimerManager() const;
	// The owner is held weakly: setting it does not keep the owner alive, and GetOwner returns
	// null once the owner is gone. It is separate from the outer that decides component ownership.
	void SetOwner(AActor* NewOwner) { Owner = NewOwner; }
	AActor* GetOwner() const { return Owner.Get(); }
	// Null means either no owner or an owner that is not a T; call the plain GetOwner to tell the
	// two apart.
	template <typename T>
	T* GetOwner() const
	{
		return Cast<T>(GetOwner());
	}
	APawn* GetInstigator() const;
	void SetInstigator(APawn* InInstigator);
	// Fixed answers: the game runs as a single standalone process, so code that branches on
	// authority takes the authority side. SetReplicates just stores a value for GetIsReplicated to
	// return.
	ENetMode GetNetMode() const { return NM_Standalone; }
	bool HasAuthority() const { return true; }
	void SetReplicates(bool bInReplicates) { bReplicates = bInReplicates; }
	bool GetIsReplicated() const { return bReplicates; }

	// Attachment of the whole actor.
	bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
	AActor* GetAttachParentActor() const;
	// Pass false for bResetArray to gather the attached actors of several parents into one array.
	void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true, bool bRecursivelyIncludeAttachedActors = false) const;

	// Input: pushes this actor's input component onto the controller's stack.
	virtual void EnableInput(APlayerController* PlayerController);
	virtual void DisableInput(APlayerController* PlayerController);
	bool IsInputEnabledFor(const APlayerController* PlayerController) const;
	void CreateInputComponent(UClass* InputComponentToCreate);

	// Overlaps as the world last evaluated them.
	void GetOverlappingActors(TArray<AActor*>& OverlappingActors, UClass* ClassFilter = nullptr) const;
	bool IsOverlappingActor(const AActor* Other) const;

	// Notifications the world and the player controller send.
	virtual void NotifyActorBeginOverlap(AActor* OtherActor) {}
	// The Notify functions have empty bodies, so overriding one does not suppress any base
	// behaviour.
	virtual void NotifyActorEndOverlap(AActor* OtherActor) {}
	virtual void NotifyActorBeginCursorOver() {}
	virtual void NotifyActorEndCursorOver() {}
	virtual void NotifyActorOnClicked(FKey ButtonPressed = EKeys::LeftMouseButton) {}
	virtual void NotifyActorOnReleased(FKey ButtonReleased = EKeys::LeftMouseButton) {}
	virtual void NotifyActorOnInputTouchBegin(const ETouchIndex::Type FingerIndex) {}
	virtual void NotifyActorOnInputTouchEnd(const ETouchIndex::Type FingerIndex) {}
	virtual void NotifyActorOnInputTouchEnter(const ETouchIndex::Type FingerIndex) {}
	virtual void NotifyActorOnInputTouchLeave(const ETouchIndex::Type FingerIndex) {}
	virtual void NotifyHit(UPrimitiveComponent* MyComp, AActor* Other, UPrimitiveComponent* OtherComp, bool bSelfMoved, FVector HitLocation,
	    FVector HitNormal, FVector NormalImpulse, const FHitResult& Hit)
	{
	}

	// Used by the world.
	void KalvDispatchBeginPlay();
	void KalvRouteEndPlay(EEndPlayReason::Type Reason);
	void KalvSetWorld(UWorld* InWorld);
	void BeginDestroy() override;

private:
	// The world can read and write the private fields below directly, so changing the meaning of
	// one means checking UWorld as well as this class.
	friend class UWorld;
	// Typed as UObject* so that the GetGameInstance template can cast it to whichever class the
	// caller names.
	UObject* GetGameInstanceObject() const;

	// Weak, so an actor does not keep its world alive.
	TWeakObjectPtr<UWorld> WorldPrivate;
	TWeakObjectPtr<AActor> Owner;
	TWeakObjectPtr<APawn> Instigator;
	// Entries can go stale when a controller is destroyed; code walking this list must allow for a
	// null Get().
	TArray<TWeakObjectPtr<APlayerController>> InputEnabledFor;
	// Keeps hold of the life span timer, since the timer manager needs the handle to clear it or
	// tell the time left.
	FTimerHandle LifeSpanTimer;
	bool bActorHasBegunPlay = false;
	bool bActorIsBeingDestroyed = false;
	// Starts true: an actor takes part in collision until told otherwise.
	bool bActorEnableCollision = true;
	bool bReplicates = false;
	bool bEndPlayRouted = false;
};
