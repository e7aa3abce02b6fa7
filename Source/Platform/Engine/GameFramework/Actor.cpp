/*
 * Implements the actor: a set of owned components, one of which, the root, carries the actor's
 * transform. Transform and attachment calls are forwarded to that root, and without one they fall
 * back to defaults or do nothing. KalvDispatchBeginPlay and KalvRouteEndPlay bracket the time in
 * play: they guard against repeated entry, call the overridable BeginPlay and EndPlay, then pass
 * the event to the components again for overrides that skip the base. Life span, input and overlap
 * queries build on the same world, root and component list.
 */
#include "Engine/GameFramework/Actor.h"

#include "Engine/Components/CameraComponent.h"
#include "Engine/Components/InputComponent.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/Pawn.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"

DEFINE_LOG_CATEGORY_STATIC(LogActor, Log, All);

IMPLEMENT_KALV_CLASS(AActor)
{
	KPROP(Tags);
	KPROP(InitialLifeSpan);
	KPROP(bHidden);
	KPROP(bBlockInput);
	KPROP(RootComponent);
	KPROP(InputComponent);
	KPROP(OwnedComponents);
	KPROP(bFindCameraComponentWhenViewTarget);
}

// Actors do not tick unless a subclass turns this on.
AActor::AActor() { PrimaryActorTick.bCanEverTick = false; }

void AActor::BeginPlay()
{
	// As in the engine, components begin inside the base BeginPlay, so an override that calls it first
	// finds them begun.
	const TArray<TObjectPtr<UActorComponent>> Components = OwnedComponents;
	// Iterates over a copy because a component's begin code may add or remove components.
	// IsGarbage is tested on each pass, since one of them may also destroy this actor.
	for (const TObjectPtr<UActorComponent>& C : Components)
	{
		if (C && IsValid(C.Get()) && C->IsRegistered() && !IsGarbage())
		{
			C->KalvDispatchBeginPlay();
		}
	}
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Listeners are told first, before this method ends the components.
	OnEndPlay.Broadcast(this, EndPlayReason);
	const TArray<TObjectPtr<UActorComponent>> Components = OwnedComponents;
	for (const TObjectPtr<UActorComponent>& C : Components)
	{
		if (C)
		{
			C->KalvDispatchEndPlay(EndPlayReason);
		}
	}
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	// Destruction can happen earlier in the same frame, and Tick must not run on an actor that is
	// already going away.
	if (!bActorIsBeingDestroyed)
	{
		Tick(DeltaTime);
	}
}

void AActor::KalvSetWorld(UWorld* InWorld) { WorldPrivate = InWorld; }

UWorld* AActor::GetWorld() const
{
	// The world assigned by KalvSetWorld wins; the base class lookup is only the fallback.
	if (UWorld* World = WorldPrivate.Get())
	{
		return World;
	}
	return Super::GetWorld();
}

UObject* AActor::GetGameInstanceObject() const
{
	const UWorld* World = GetWorld();
	return World ? World->GetGameInstance() : nullptr;
}

FTimerManager& AActor::GetWorldTimerManager() const
{
	UWorld* World = GetWorld();
	// Callers must have a world here. GetGameInstanceObject, in contrast, returns null without
	// one.
	check(World);
	return World->GetTimerManager();
}

APawn* AActor::GetInstigator() const { return Instigator.Get(); }

void AActor::SetInstigator(APawn* InInstigator) { Instigator = InInstigator; }

void AActor::KalvDispatchBeginPlay()
{
	if (bActorHasBegunPlay || IsGarbage() || bActorIsBeingDestroyed)
	{
		return;
	}
	// Set before BeginPlay runs, so a nested dispatch from inside it returns at the guard above.
	bActorHasBegunPlay = true;
	// Opens the end-of-play route again, which lets an actor that left play begin and end once
	// more.
	bEndPlayRouted = false;
	PrimaryActorTick.ResetCooldown();
	// Both conditions must hold: a tick that was switched off before play stays off even when
	// bStartWithTickEnabled is true.
	PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bStartWithTickEnabled && PrimaryActorTick.IsTickFunctionEnabled());
	// Applies a span that was set while there was no world to hold the timer.
	if (InitialLifeSpan > 0.f)
	{
		SetLifeSpan(InitialLifeSpan);
	}
	BeginPlay();
	// Components of an override that did not call the base BeginPlay begin now.
	const TArray<TObjectPtr<UActorComponent>> Components = OwnedComponents;
	for (const TObjectPtr<UActorComponent>& C : Components)
	{
		if (C && IsValid(C.Get()) && C->IsRegistered() && !IsGarbage())
		{
			// Components begun by the base BeginPlay are dispatched a second time here, so the
			// component's dispatch has to tolerate repeated calls.
			C->KalvDispatchBeginPlay();
		}
	}
}

void AActor::KalvRouteEndPlay(EEndPlayReason::Type Reason)
{
	if (bEndPlayRouted)
	{
		return;
	}
	// Marked before any callback, so an EndPlay that destroys the actor does not route the event
	// twice.
	bEndPlayRouted = true;
	// An actor that never began play gets no EndPlay, but its timers are still cleared below.
	if (bActorHasBegunPlay)
	{
		// Cleared first, so code running in EndPlay already sees the actor as out of play.
		bActorHasBegunPlay = false;
		EndPlay(Reason);
		const TArray<TObjectPtr<UActorComponent>> Components = OwnedComponents;
		for (const TObjectPtr<UActorComponent>& C : Components)
		{
			if (C)
			{
				C->KalvDispatchEndPlay(Reason);
			}
		}
	}
	// Timers bound to an actor that left play have nothing to call.
	if (UWorld* World = GetWorld(); World && World->GetGameInstance())
	{
		World->GetTimerManager().ClearAllTimersForObject(this);
	}
	// The timer behind this handle belongs to the actor and was cleared with the others, so the
	// handle must not be used again.
	LifeSpanTimer.Invalidate();
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	// False tells the caller that destruction has already started or finished.
	if (bActorIsBeingDestroyed || IsGarbage())
	{
		return false;
	}
	if (UWorld* World = GetWorld())
	{
		// In a world, the world carries out the destruction and decides the result.
		return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
	}
	// Never spawned in a world: it only becomes invalid.
	bActorIsBeingDestroyed = true;
	MarkAsGarbage();
	return true;
}

void AActor::SetLifeSpan(float InLifespan)
{
	// Stored even when no timer can be started; KalvDispatchBeginPlay passes a positive value back
	// in here.
	InitialLifeSpan = InLifespan;
	UWorld* World = GetWorld();
	if (!World || !World->GetGameInstance())
	{
		return;
	}
	FTimerManager& Timers = World->GetTimerManager();
	// The old timer goes first, so a new span replaces it. SetLifeSpan(5) followed by
	// SetLifeSpan(0) leaves no timer, and the actor stays.
	Timers.ClearTimer(LifeSpanTimer);
	if (InLifespan > 0.f)
	{
		Timers.SetTimer(LifeSpanTimer, this, &AActor::K2_DestroyActor, InLifespan, false);
	}
}

// The span as last set, not the time remaining.
float AActor::GetLifeSpan() const { return InitialLifeSpan; }

void AActor::BeginDestroy() { Super::BeginDestroy(); }

// Transform.

FVector AActor::GetActorLocation() const { return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector; }

// Without a root, the transform getters report the origin, no rotation, unit scale and the world
// axes, so an actor without a root looks the same as one placed at the origin.
FRotator AActor::GetActorRotation() const { return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator; }

FQuat AActor::GetActorQuat() const { return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity; }

FVector AActor::GetActorScale3D() const { return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector; }

FTransform AActor::GetActorTransform() const { return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity; }

FVector AActor::GetActorForwardVector() const { return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector; }

FVector AActor::GetActorRightVector() const { return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector; }

FVector AActor::GetActorUpVector() const { return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector; }

// The result says only whether there was a root to move. A sweep that stops early still returns
// true; read OutSweepHitResult to learn about a hit.
bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	// Rotation alone is never swept here, so no hit result is offered.
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldRotation(NewRotation, false, nullptr, Teleport);
	return true;
}

bool AActor::SetActorLocationAndRotation(
    FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent)
	{
		// Sets the world scale; SetActorRelativeScale3D sets it relative to the attach parent
		// instead.
		RootComponent->SetWorldScale3D(NewScale3D);
	}
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	return true;
}

void AActor::SetActorRelativeLocation(FVector NewRelativeLocation)
{
	if (RootComponent)
	{
		RootComponent->SetRelativeLocation(NewRelativeLocation);
	}
}

void AActor::SetActorRelativeRotation(FRotator NewRelativeRotation)
{
	if (RootComponent)
	{
		RootComponent->SetRelativeRotation(NewRelativeRotation);
	}
}

void AActor::SetActorRelativeScale3D(FVector NewRelativeScale)
{
	if (RootComponent)
	{
		RootComponent->SetRelativeScale3D(NewRelativeScale);
	}
}

void AActor::AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
	}
}

void AActor::AddActorWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->AddWorldRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
	}
}

void AActor::AddActorLocalOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->AddLocalOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
	}
}

void AActor::AddActorLocalRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->AddLocalRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
	}
}

bool AActor::TeleportTo(const FVector& DestLocation, const FRotator& DestRotation, bool bIsATest, bool bNoCheck)
{
	// A test moves nothing and answers only whether there is a root; the destination is not
	// examined.
	if (bIsATest)
	{
		return RootComponent != nullptr;
	}
	return SetActorLocationAndRotation(DestLocation, DestRotation, false, nullptr, ETeleportType::TeleportPhysics);
}

float AActor::GetDistanceTo(const AActor* OtherActor) const
{
	// Measured between the two root locations, not between surfaces. A null actor also gives 0, so
	// zero alone does not prove that two actors coincide.
	return OtherActor ? static_cast<float>(FVector::Dist(GetActorLocation(), OtherActor->GetActorLocation())) : 0.f;
}

FVector AActor::GetVelocity() const { return RootComponent ? RootComponent->GetComponentVelocity() : FVector::ZeroVector; }

void AActor::GetActorBounds(bool bOnlyCollidingComponents, FVector& Origin, FVector& BoxExtent, bool) const
{
	FBox Box;
	for (const TObjectPtr<UActorComponent>& C : OwnedComponents)
	{
		const UPrimitiveComponent* P = Cast<UPrimitiveComponent>(C.Get());
		// Unregistered primitives are left out, and with bOnlyCollidingComponents so are those
		// without collision.
		if (P && P->IsRegistered() && (!bOnlyCollidingComponents || P->IsCollisionEnabled()))
		{
			Box += P->Bounds.GetBox();
		}
	}
	// No component contributed, so the result is a point: the actor's location as origin and a
	// zero extent.
	if (!Box.IsValid)
	{
		Box = FBox(GetActorLocation(), GetActorLocation());
	}
	Box.GetCenterAndExtents(Origin, BoxExtent);
}

void AActor::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetActorLocation();
	OutRotation = GetActorRotation();
}

void AActor::CalcCamera(float DeltaTime, FMinimalViewInfo& OutResult)
{
	if (bFindCameraComponentWhenViewTarget)
	{
		for (const TObjectPtr<UActorComponent>& C : OwnedComponents)
		{
			UCameraComponent* Camera = Cast<UCameraComponent>(C.Get());
			// The first active camera in OwnedComponents order wins, so the order matters when an
			// actor has several.
			if (Camera && IsValid(Camera) && Camera->IsActive())
			{
				Camera->GetCameraView(DeltaTime, OutResult);
				return;
			}
		}
	}
	// The fallback fills in only location and rotation and leaves the other view settings as the
	// caller passed them.
	GetActorEyesViewPoint(OutResult.Location, OutResult.Rotation);
}

// Changes the actor's flag alone; the components keep their own visibility flags.
void AActor::SetActorHiddenInGame(bool bNewHidden) { bHidden = bNewHidden; }

// Components.

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// Null passes this test and clears the root.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		UE_LOG(LogActor, Warning, TEXT("%s: %s belongs to another actor and cannot be its root"), *GetName(), *NewRootComponent->GetName());
		return false;
	}
	RootComponent = NewRootComponent;
	if (NewRootComponent)
	{
		// The cached world transform may predate this change, so it is recomputed, children
		// included.
		NewRootComponent->UpdateComponentToWorld();
	}
	return true;
}

UActorComponent* AActor::FindComponentByClass(const UClass* ComponentClass) const
{
	for (const TObjectPtr<UActorComponent>& C : OwnedComponents)
	{
		// Returns the first match in ownership order; derived classes match too.
		if (C && IsValid(C.Get()) && C->IsA(ComponentClass))
		{
			return C.Get();
		}
	}
	return nullptr;
}

TArray<UActorComponent*> AActor::GetComponentsByTag(UClass* ComponentClass, FName Tag) const
{
	TArray<UActorComponent*> Out;
	for (const TObjectPtr<UActorComponent>& C : OwnedComponents)
	{
		// A null class matches every component, so the tag alone can select.
		if (C && IsValid(C.Get()) && (!ComponentClass || C->IsA(ComponentClass)) && C->ComponentHasTag(Tag))
		{
			Out.Add(C.Get());
		}
	}
	return Out;
}

TArray<UActorComponent*> AActor::K2_GetComponentsByClass(UClass* ComponentClass) const
{
	TArray<UActorComponent*> Out;
	for (const TObjectPtr<UActorComponent>& C : OwnedComponents)
	{
		if (C && IsValid(C.Get()) && (!ComponentClass || C->IsA(ComponentClass)))
		{
			Out.Add(C.Get());
		}
	}
	return Out;
}

void AActor::RegisterAllComponents()
{
	// Parents before children, so every world transform is computed from a placed parent.
	if (RootComponent)
	{
		RootComponent->UpdateComponentToWorld();
	}
	const TArray<TObjectPtr<UActorComponent>> Components = OwnedComponents;
	for (const TObjectPtr<UActorComponent>& C : Components)
	{
		// Input components are skipped here; CreateInputComponent registers the one it makes.
		if (C && IsValid(C.Get()) && !C->IsA<UInputComponent>())
		{
			C->RegisterComponent();
		}
	}
}

void AActor::UnregisterAllComponents()
{
	// Copied for the same reason as in BeginPlay: unregistering may alter the owned list.
	const TArray<TObjectPtr<UActorComponent>> Components = OwnedComponents;
	for (const TObjectPtr<UActorComponent>& C : Components)
	{
		if (C)
		{
			C->UnregisterComponent();
		}
	}
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	// Keeps each component in the list once, so the loops over it do not handle one twice.
	if (Component && !OwnedComponents.Contains(Component))
	{
		OwnedComponents.Add(Component);
	}
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
	// The root is one of the owned components, so the actor must not keep pointing at one it no
	// longer owns.
	if (RootComponent == Component)
	{
		RootComponent = nullptr;
	}
}

// Attachment.

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// Actors attach root to root, so both sides need one.
	if (!ParentActor || !ParentActor->GetRootComponent() || !RootComponent)
	{
		return false;
	}
	return RootComponent->AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	return RootComponent && Parent && RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

AActor* AActor::GetAttachParentActor() const { return RootComponent ? RootComponent->GetAttachParentActor() : nullptr; }

void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray, bool bRecursivelyIncludeAttachedActors) const
{
	if (bResetArray)
	{
		OutActors.Reset();
	}
	if (!RootComponent)
	{
		return;
	}
	TArray<USceneComponent*> Descendants;
	RootComponent->GetChildrenComponents(true, Descendants);
	for (USceneComponent* C : Descendants)
	{
		AActor* Owner = C->GetOwner();
		// One actor can own several of these components. The Contains test lists it once and also
		// ends the recursion, because an actor is descended into only when first added.
		if (Owner && Owner != this && !OutActors.Contains(Owner))
		{
			OutActors.Add(Owner);
			if (bRecursivelyIncludeAttachedActors)
			{
				// Passes false for the reset, or the nested call would wipe what has been
				// collected so far.
				Owner->GetAttachedActors(OutActors, false, true);
			}
		}
	}
}

// Input.

void AActor::CreateInputComponent(UClass* InputComponentToCreate)
{
	// An existing input component is kept, so repeated EnableInput calls share one.
	if (InputComponent || !InputComponentToCreate)
	{
		return;
	}
	UInputComponent* Created = NewObject<UInputComponent>(this, InputComponentToCreate, FName(TEXT("InputComponent")));
	if (Created)
	{
		// Assigned before registration, so code that runs during registration can already find it
		// on the actor.
		InputComponent = Created;
		Created->RegisterComponent();
	}
}

void AActor::EnableInput(APlayerController* PlayerController)
{
	if (!PlayerController)
	{
		return;
	}
	CreateInputComponent(FInputClassSettings::DefaultInputComponentClass());
	if (InputComponent)
	{
		PlayerController->PushInputComponent(InputComponent.Get());
		// Remembered so that DisableInput without a controller knows which ones to release;
		// enabling twice leaves one entry.
		InputEnabledFor.AddUnique(PlayerController);
	}
}

void AActor::DisableInput(APlayerController* PlayerController)
{
	if (!InputComponent)
	{
		return;
	}
	if (PlayerController)
	{
		PlayerController->PopInputComponent(InputComponent.Get());
		InputEnabledFor.Remove(PlayerController);
	}
	else
	{
		// No controller given means all of them. The entries are weak, and controllers that are
		// gone are skipped.
		for (const TWeakObjectPtr<APlayerController>& PC : InputEnabledFor)
		{
			if (APlayerController* P = PC.Get())
			{
				P->PopInputComponent(InputComponent.Get());
			}
		}
		InputEnabledFor.Empty();
	}
}

bool AActor::IsInputEnabledFor(const APlayerController* PlayerController) const
{
	return InputEnabledFor.ContainsByPredicate(
	    [PlayerController](const TWeakObjectPtr<APlayerController>& P) { return P.Get() == PlayerController; });
}

// Overlaps.

void AActor::GetOverlappingActors(TArray<AActor*>& OverlappingActors, UClass* ClassFilter) const
{
	OverlappingActors.Reset();
	for (const TObjectPtr<UActorComponent>& C : OwnedComponents)
	{
		if (const UPrimitiveComponent* P = Cast<UPrimitiveComponent>(C.Get()))
		{
			TArray<AActor*> ForComponent;
			P->GetOverlappingActors(ForComponent, ClassFilter);
			for (AActor* A : ForComponent)
			{
				// Overlaps between the actor's own components do not count, and an actor touching
				// several of them is listed once.
				if (A != this)
				{
					OverlappingActors.AddUnique(A);
				}
			}
		}
	}
}

bool AActor::IsOverlappingActor(const AActor* Other) const
{
	TArray<AActor*> Actors;
	GetOverlappingActors(Actors);
	// The list holds non-const pointers, so the cast serves only the comparison; nothing is
	// modified.
	return Other && Actors.Contains(const_cast<AActor*>(Other));
}
