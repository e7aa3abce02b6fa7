/*
 * Runs a level: it spawns and destroys actors, answers line traces and sweeps, and drives begin
 * play, ticking, overlap events and tear-down. The Actors list is shared by nearly all of this, so
 * the begin-play, tick and tear-down loops walk a copy while actor code may change the original.
 * An actor's BeginPlay comes from KalvBeginPlay or, once play has begun, from the end of its
 * spawn. Traces and overlaps work on the bounding boxes of registered primitives, with an optional
 * hook for finer line traces.
 */
#include "Engine/GameFramework/World.h"

#include "Engine/Assets/ClassDefaults.h"
#include "Engine/Components/AudioComponent.h"
#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/GameStateBase.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/PlayerController.h"

DEFINE_LOG_CATEGORY_STATIC(LogWorld, Log, All);

IMPLEMENT_KALV_CLASS(UWorld)
{
	KPROP(Actors);
	KPROP(AuthorityGameMode);
	KPROP(GameState);
	KPROP(Sounds);
}

UWorld::UWorld() {}

UObject* UWorld::GetGameInstanceObject() const { return OwningGameInstance; }

UObject* UWorld::GetFirstPlayerControllerObject() const { return GetFirstPlayerController(); }

UObject* UWorld::GetAuthGameModeObject() const { return AuthorityGameMode.Get(); }

UObject* UWorld::GetGameStateObject() const { return GameState.Get(); }

FTimerManager& UWorld::GetTimerManager() const
{
	// Timers belong to the game instance, so a world that has not been through KalvSetup has none
	// to give and trips this check.
	check(OwningGameInstance);
	return OwningGameInstance->GetTimerManager();
}

void UWorld::KalvSetup(UGameInstance* InGameInstance, const FString& PackageName, const FString& ShortName, const FString& Options)
{
	OwningGameInstance = InGameInstance;
	MapPackageName = PackageName;
	MapShortName = ShortName;
	TravelOptions = Options;
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	// Spawning appends to Actors, so the first match is the controller that was spawned earliest
	// among those still alive.
	for (const TObjectPtr<AActor>& A : Actors)
	{
		// The destroyed flag is set before EndPlay runs, while the actor is still in the list, so
		// IsValid alone would still return a controller that is on its way out.
		if (APlayerController* PC = Cast<APlayerController>(A.Get()); PC && IsValid(PC) && !PC->IsActorBeingDestroyed())
		{
			return PC;
		}
	}
	return nullptr;
}

TArray<APlayerController*> UWorld::GetPlayerControllers() const
{
	TArray<APlayerController*> Out;
	for (const TObjectPtr<AActor>& A : Actors)
	{
		if (APlayerController* PC = Cast<APlayerController>(A.Get()); PC && IsValid(PC) && !PC->IsActorBeingDestroyed())
		{
			Out.Add(PC);
		}
	}
	return Out;
}

ULocalPlayer* UWorld::GetFirstLocalPlayerFromController() const
{
	const APlayerController* PC = GetFirstPlayerController();
	return PC ? PC->GetLocalPlayer() : nullptr;
}

// Spawning.

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	// When only one of the two is given, the other becomes zero: a rotation alone places the actor
	// at the origin.
	const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator, Location ? *Location : FVector::ZeroVector);
	// With neither given, a null transform is passed on, so the root keeps the placement its
	// constructor or class defaults gave it.
	const bool bHasTransform = Location || Rotation;
	return SpawnActor(Class, bHasTransform ? &Transform : nullptr, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
	if (!Class)
	{
		UE_LOG(LogWorld, Warning, TEXT("SpawnActor with no class"));
		return nullptr;
	}
	if (!Class->IsChildOf(AActor::StaticClass()))
	{
		UE_LOG(LogWorld, Warning, TEXT("SpawnActor: %s is not an actor class"), *Class->GetName());
		return nullptr;
	}
	// Tear-down works from a copy of the actor list taken at its start. An actor spawned by an
	// EndPlay handler would miss its own EndPlay and clean-up, so it is refused.
	if (bIsTearingDown)
	{
		UE_LOG(LogWorld, Warning, TEXT("SpawnActor of %s while the level is being torn down; refused"), *Class->GetName());
		return nullptr;
	}
	AActor* Actor = NewObject<AActor>(this, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags);
	if (!Actor)
	{
		UE_LOG(LogWorld, Warning, TEXT("SpawnActor: could not make an actor of class %s"), *Class->GetName());
		return nullptr;
	}
	// The world must be set before FinishSpawning, which ignores an actor whose world is not this
	// one. Owner and instigator are set here so that the construction hooks can read them.
	Actor->KalvSetWorld(this);
	Actor->SetOwner(SpawnParameters.Owner);
	Actor->SetInstigator(SpawnParameters.Instigator);
	Actors.Add(Actor);
	// Defaults a class asset gives its native parent come before the caller's set-up.
	KalvApplyClassDefaults(Actor);
	// Placed now as well as in FinishSpawning, so a caller that defers construction already sees
	// the actor where it asked for it.
	if (Transform && Actor->GetRootComponent())
	{
		Actor->GetRootComponent()->SetRelativeTransform(*Transform);
	}
	// A deferred actor is already in the list, but the caller must finish it with
	// FinishSpawningActor; until then this path has run none of its construction hooks.
	if (!SpawnParameters.bDeferConstruction)
	{
		// The last argument marks the identity transform as a mere filler, so it does not
		// overwrite the root's own placement.
		FinishSpawning(Actor, Transform ? *Transform : FTransform::Identity, Transform != nullptr);
	}
	return Actor;
}

// The transform given here is applied even if SpawnActor already applied another, so it replaces
// the earlier one.
void UWorld::FinishSpawningActor(AActor* Actor, const FTransform& Transform) { FinishSpawning(Actor, Transform, true); }

void UWorld::FinishSpawning(AActor* Actor, const FTransform& Transform, bool bHasTransform)
{
	// The actor may have been destroyed between a deferred spawn and this call, or belong to
	// another world.
	if (!Actor || !IsValid(Actor) || Actor->GetWorld() != this)
	{
		return;
	}
	if (bHasTransform && Actor->GetRootComponent())
	{
		Actor->GetRootComponent()->SetRelativeTransform(Transform);
	}
	// Registration comes before the later hooks, so OnConstruction and PostInitializeComponents
	// can work with registered components.
	Actor->PreInitializeComponents();
	Actor->RegisterAllComponents();
	Actor->PostActorCreated();
	Actor->OnConstruction(Actor->GetActorTransform());
	// OnConstruction may destroy the actor, so validity is tested again before each later stage.
	if (IsValid(Actor))
	{
		Actor->PostInitializeComponents();
	}
	// Before play has begun nothing is sent here; KalvBeginPlay reaches the actor through the
	// list.
	if (bBegunPlay && IsValid(Actor))
	{
		Actor->KalvDispatchBeginPlay();
	}
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
	// A handler that destroys the same actor again during its own EndPlay finds the flag already
	// set and gets false instead of recursing.
	if (!Actor || Actor->bActorIsBeingDestroyed || Actor->IsGarbage())
	{
		return false;
	}
	Actor->bActorIsBeingDestroyed = true;
	// The notifications run while the components and the list entry are still in place, so
	// handlers can still read the actor's state.
	Actor->KalvRouteEndPlay(EEndPlayReason::Destroyed);
	Actor->Destroyed();
	Actor->OnDestroyed.Broadcast(Actor);

	// Partners still overlapping it hear that it left.
	for (int32 I = OverlapPairs.Num() - 1; I >= 0; --I)
	{
		UPrimitiveComponent* A = OverlapPairs[I].Key.Get();
		UPrimitiveComponent* B = OverlapPairs[I].Value.Get();
		const bool bAIsDying = A && A->GetOwner() == Actor;
		const bool bBIsDying = B && B->GetOwner() == Actor;
		if (!bAIsDying && !bBIsDying)
		{
			continue;
		}
		// Removed before anyone is told, so the search for remaining contacts below does not count
		// this pair. Walking backwards means the removal shifts only entries already visited.
		OverlapPairs.RemoveAt(I);
		UPrimitiveComponent* Dying = bAIsDying ? A : B;
		UPrimitiveComponent* Survivor = bAIsDying ? B : A;
		if (!Survivor || !IsValid(Survivor) || Survivor->GetOwner() == Actor)
		{
			continue;
		}
		Survivor->KalvOverlaps.Remove(Dying);
		Survivor->OnComponentEndOverlap.Broadcast(Survivor, Actor, Dying, 0);
		AActor* SurvivorActor = Survivor->GetOwner();
		// The actor-level end is sent once, with the last shared pair. If the survivor touches two
		// parts of the dying actor, the first removal sends only a component event and the second
		// sends the actor event too.
		const bool bStillTouching = OverlapPairs.ContainsByPredicate(
		    [&](const auto& P)
		    {
			    const UPrimitiveComponent* X = P.Key.Get();
			    const UPrimitiveComponent* Y = P.Value.Get();
			    return X && Y &&
			           ((X->GetOwner() == SurvivorActor && Y->GetOwner() == Actor) ||
			               (Y->GetOwner() == SurvivorActor && X->GetOwner() == Actor));
		    });
		if (SurvivorActor && IsValid(SurvivorActor) && !bStillTouching)
		{
			SurvivorActor->NotifyActorEndOverlap(Actor);
			SurvivorActor->OnActorEndOverlap.Broadcast(SurvivorActor, Actor);
		}
	}

	// Components of other actors hanging from this one stay where they are.
	const TArray<TObjectPtr<UActorComponent>> Components = Actor->OwnedComponents;
	for (const TObjectPtr<UActorComponent>& C : Components)
	{
		if (USceneComponent* Scene = Cast<USceneComponent>(C.Get()))
		{
			// Detaching can change AttachChildren, so the loop walks a copy.
			const TArray<TObjectPtr<USceneComponent>> Children = Scene->AttachChildren;
			for (const TObjectPtr<USceneComponent>& Child : Children)
			{
				// Children owned by this actor are destroyed with it below and need no detaching.
				if (Child && Child->GetOwner() != Actor)
				{
					Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
				}
			}
		}
	}
	// A separate pass, so the foreign children of every component have been detached before any
	// component is marked destroyed.
	for (const TObjectPtr<UActorComponent>& C : Components)
	{
		if (C)
		{
			C->KalvMarkDestroyed();
		}
	}
	// Clears the world's own references, so its getters return null instead of a destroyed actor.
	if (AuthorityGameMode == Actor)
	{
		AuthorityGameMode = nullptr;
	}
	if (GameState == Actor)
	{
		GameState = nullptr;
	}
	// From here on IsValid fails for the actor, which is how loops walking an older copy of the
	// list know to skip it.
	Actor->MarkAsGarbage();
	KalvRemoveActor(Actor);
	return true;
}

void UWorld::KalvRemoveActor(AActor* Actor)
{
	Actors.RemoveAll([Actor](const TObjectPtr<AActor>& A) { return A.Get() == Actor; });
}

// Traces.

namespace
{
	// Visits the registered primitives of live actors, in list order. It walks the live arrays
	// rather than copies, so the visitor must not spawn or destroy anything.
	template <typename Visit>
	void ForEachPrimitive(const UWorld& World, Visit&& V)
	{
		for (const TObjectPtr<AActor>& A : World.Actors)
		{
			AActor* Actor = A.Get();
			if (!Actor || !IsValid(Actor) || Actor->IsActorBeingDestroyed())
			{
				continue;
			}
			for (const TObjectPtr<UActorComponent>& C : Actor->OwnedComponents)
			{
				UPrimitiveComponent* P = Cast<UPrimitiveComponent>(C.Get());
				if (P && IsValid(P) && P->IsRegistered())
				{
					V(Actor, P);
				}
			}
		}
	}
}

namespace
{
	UWorld::FKalvComplexTrace& ComplexTrace()
	{
		// One hook shared by all worlds. As a local static it is built on first use, so it can be
		// set from any start-up code whatever the initialisation order.
		static UWorld::FKalvComplexTrace Instance;
		return Instance;
	}
}

void UWorld::KalvSetComplexTrace(FKalvComplexTrace Trace) { ComplexTrace() = std::move(Trace); }

bool UWorld::LineTraceSingleByChannel(
    FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel, const FCollisionQueryParams& Params) const
{
	// Reset before any early return, so a miss never leaves the caller with an older hit.
	OutHit = FHitResult(Start, End);
	const FVector Delta = End - Start;
	const double Length = Delta.Size();
	// A trace without length has no direction, and the division below would be by zero; it counts
	// as a miss.
	if (Length <= UE_SMALL_NUMBER)
	{
		return false;
	}
	const FVector Direction = Delta / Length;
	// Nearest hit so far. It also limits the later ray tests, so they look no further than what is
	// already found.
	double Best = Length;
	bool bHit = false;
	// Time is the fraction of the trace covered: a hit at 50 on a trace of length 200 gives 0.25.
	// A ray has no thickness, so Location and ImpactPoint are the same.
	auto Record = [&](AActor* Actor, UPrimitiveComponent* P, double Distance, const FVector& Normal, int32 FaceIndex)
	{
		bHit = true;
		Best = Distance;
		OutHit.bBlockingHit = true;
		OutHit.Distance = static_cast<float>(Distance);
		OutHit.Time = static_cast<float>(Distance / Length);
		OutHit.Location = OutHit.ImpactPoint = Start + Direction * Distance;
		OutHit.Normal = OutHit.ImpactNormal = Normal;
		OutHit.FaceIndex = FaceIndex;
		OutHit.HitActor = Actor;
		OutHit.Component = P;
	};
	const FKalvComplexTrace& Complex = ComplexTrace();
	// With no hook set, a complex request falls back to the plain box test.
	const bool bComplex = Params.bTraceComplex && static_cast<bool>(Complex);
	// Complex traces test the bounds first, then the triangles of the nearest boxes until no box can be nearer.
	struct FCandidate
	{
		double Entry;
		AActor* Actor;
		UPrimitiveComponent* Component;
		FVector BoxNormal;
		bool bStartInside;
	};
	TArray<FCandidate> Candidates;
	ForEachPrimitive(*this,
	    [&](AActor* Actor, UPrimitiveComponent* P)
	    {
		    if (!P->IsTraceableBy(TraceChannel) || Params.IgnoredActors.Contains(Actor) || Params.IgnoredComponents.Contains(P))
		    {
			    return;
		    }
		    // Flat shapes get a sliver of depth so a ray can still meet them.
		    FBox Box = P->Bounds.GetBox();
		    const FVector Size = Box.GetSize();
		    for (int32 Axis = 0; Axis < 3; ++Axis)
		    {
			    // A floor plane at height 10 with no thickness becomes a box from 9.995 to 10.005.
			    if (Size[Axis] < 0.01)
			    {
				    Box.Min[Axis] -= 0.005;
				    Box.Max[Axis] += 0.005;
			    }
		    }
		    const bool bInside = Box.IsInsideOrOn(Start);
		    if (bComplex)
		    {
			    double Entry = 0.0;
			    FVector Normal;
			    // Starting inside the box does not rule the component out here, since its
			    // triangles may still lie ahead. It enters at 0 and so sorts to the front.
			    if (bInside || Box.IntersectRay(Start, Direction, Length, Entry, Normal))
			    {
				    Candidates.Add(FCandidate{bInside ? 0.0 : Entry, Actor, P, Normal, bInside});
			    }
			    return;
		    }
		    // Shapes here are boxes around the real ones: a trace that starts inside one (a camera inside a room,
		    // inside its own pawn) would meet it at once, so such a box does not stop the trace.
		    if (bInside)
		    {
			    return;
		    }
		    double Distance = 0.0;
		    FVector Normal;
		    // The strict comparison keeps the first component visited when two are equally far.
		    if (Box.IntersectRay(Start, Direction, Best, Distance, Normal) && (!bHit || Distance < Best))
		    {
			    Record(Actor, P, Distance, Normal, INDEX_NONE);
		    }
	    });
	if (!bComplex)
	{
		return bHit;
	}
	Candidates.Sort([](const FCandidate& A, const FCandidate& B) { return A.Entry < B.Entry; });
	for (const FCandidate& C : Candidates)
	{
		// No triangle can be nearer than the point where the ray enters its box. With a hit at
		// 120, a box entered at 100 must still be tested, but one entered at 150 ends the search,
		// as all later ones are at least as far.
		if (bHit && C.Entry > Best)
		{
			break;
		}
		FKalvComplexHit Hit;
		switch (Complex(*C.Component, Start, Direction, Best, Hit))
		{
		case EKalvComplexTrace::Hit:
			if (!bHit || Hit.Distance < Best)
			{
				Record(C.Actor, C.Component, Hit.Distance, Hit.Normal, Hit.FaceIndex);
			}
			break;
		// The component has no triangles to test, so its box stands in for it, under the same rule
		// as a plain trace: a box around the start does not count.
		case EKalvComplexTrace::NoShape:
			if (!C.bStartInside && (!bHit || C.Entry < Best))
			{
				Record(C.Actor, C.Component, C.Entry, C.BoxNormal, INDEX_NONE);
			}
			break;
		// The ray crosses the box but none of the triangles, so the trace passes on to the next
		// candidate.
		case EKalvComplexTrace::Miss: break;
		}
	}
	return bHit;
}

bool UWorld::LineTraceTestByChannel(
    const FVector& Start, const FVector& End, ECollisionChannel TraceChannel, const FCollisionQueryParams& Params) const
{
	FHitResult Ignored;
	return LineTraceSingleByChannel(Ignored, Start, End, TraceChannel, Params);
}

// Moves a box by growing each obstacle by the mover's half-size and tracing only the centre. With
// a half-size of 50 and a wall face at 200, the grown face is at 150, so a mover starting at 0
// stops with its centre at 150 and its front on the wall. Start and End are therefore positions of
// the box's centre.
bool UWorld::KalvSweep(FHitResult& OutHit, const UPrimitiveComponent* Mover, const FVector& Start, const FVector& End) const
{
	OutHit = FHitResult(Start, End);
	if (!Mover || !Mover->IsQueryCollisionEnabled())
	{
		return false;
	}
	const FVector Delta = End - Start;
	const double Length = Delta.Size();
	if (Length <= UE_SMALL_NUMBER)
	{
		return false;
	}
	const FVector Direction = Delta / Length;
	const FVector MoverExtent = Mover->Bounds.BoxExtent;
	const AActor* MoverActor = Mover->GetOwner();
	double Best = Length;
	bool bHit = false;
	ForEachPrimitive(*this,
	    [&](AActor* Actor, UPrimitiveComponent* P)
	    {
		    // Both components must answer Block to each other's channel; if either one only
		    // overlaps or ignores, the mover passes through. The mover's own actor never blocks
		    // it.
		    if (Actor == MoverActor || !P->IsQueryCollisionEnabled() || !P->HasCollisionGeometry() || !Actor->GetActorEnableCollision() ||
		        Mover->GetCollisionResponseToChannel(P->GetCollisionObjectType()) != ECR_Block ||
		        P->GetCollisionResponseToChannel(Mover->GetCollisionObjectType()) != ECR_Block)
		    {
			    return;
		    }
		    const FBox Box = P->Bounds.GetBox();
		    const FBox Expanded(Box.Min - MoverExtent, Box.Max + MoverExtent);
		    double Distance = 0.0;
		    FVector Normal;
		    // A distance of zero is not a hit, so an obstacle met right at the start does not stop
		    // the move.
		    if (Expanded.IntersectRay(Start, Direction, Best, Distance, Normal) && Distance > 0.0 && (!bHit || Distance < Best))
		    {
			    bHit = true;
			    Best = Distance;
			    OutHit.bBlockingHit = true;
			    OutHit.Distance = static_cast<float>(Distance);
			    OutHit.Time = static_cast<float>(Distance / Length);
			    OutHit.Location = Start + Direction * Distance;
			    OutHit.ImpactPoint = OutHit.Location - Normal * MoverExtent.GetAbsMax();
			    OutHit.Normal = OutHit.ImpactNormal = Normal;
			    OutHit.HitActor = Actor;
			    OutHit.Component = P;
		    }
	    });
	return bHit;
}

// The frame.

void UWorld::KalvBeginPlay()
{
	if (bBegunPlay)
	{
		return;
	}
	// Set before anything is called, so an actor spawned from StartPlay or from another actor's
	// BeginPlay gets its own BeginPlay when its spawn finishes.
	bBegunPlay = true;
	if (AuthorityGameMode)
	{
		AuthorityGameMode->StartPlay();
	}
	// Copied after StartPlay, so it also holds actors spawned there. KalvDispatchBeginPlay can
	// therefore be called on an actor whose spawn already called it.
	const TArray<TObjectPtr<AActor>> Snapshot = Actors;
	for (const TObjectPtr<AActor>& A : Snapshot)
	{
		if (A && IsValid(A.Get()))
		{
			A->KalvDispatchBeginPlay();
		}
	}
}

void UWorld::KalvAdvanceTime(float DeltaSeconds)
{
	DeltaTimeSeconds = DeltaSeconds;
	RealTimeSeconds += DeltaSeconds;
	// After 1 second of play and 2 seconds of pause, RealTimeSeconds has grown by 3 and
	// TimeSeconds by 1.
	if (!bPaused)
	{
		TimeSeconds += DeltaSeconds;
		UnpausedTimeSeconds += DeltaSeconds;
	}
}

void UWorld::KalvTickActors(float DeltaSeconds)
{
	// Actors spawned during this pass are not in the copy, so their first tick comes in a later
	// frame.
	const TArray<TObjectPtr<AActor>> Snapshot = Actors;
	for (const TObjectPtr<AActor>& Ref : Snapshot)
	{
		AActor* A = Ref.Get();
		if (!A || !IsValid(A) || !A->HasActorBegunPlay() || A->IsActorBeingDestroyed())
		{
			continue;
		}
		FActorTickFunction& ActorTick = A->PrimaryActorTick;
		if (ActorTick.bCanEverTick && ActorTick.IsTickFunctionEnabled() && (!bPaused || ActorTick.bTickEvenWhenPaused))
		{
			double Delta = 0.0;
			// Advance is given the frame time, decides whether the tick is due and fills in the
			// time to pass to it.
			if (ActorTick.Advance(DeltaSeconds, Delta))
			{
				A->TickActor(static_cast<float>(Delta), LEVELTICK_All, ActorTick);
			}
		}
		// The actor may have destroyed itself in its tick; its components must not tick after
		// that.
		if (!IsValid(A))
		{
			continue;
		}
		const TArray<TObjectPtr<UActorComponent>> Components = A->OwnedComponents;
		for (const TObjectPtr<UActorComponent>& CRef : Components)
		{
			UActorComponent* C = CRef.Get();
			if (!C || !IsValid(C) || !C->IsRegistered() || !C->HasBegunPlay())
			{
				continue;
			}
			FActorComponentTickFunction& ComponentTick = C->PrimaryComponentTick;
			if (ComponentTick.bCanEverTick && ComponentTick.IsTickFunctionEnabled() && (!bPaused || ComponentTick.bTickEvenWhenPaused))
			{
				double Delta = 0.0;
				if (ComponentTick.Advance(DeltaSeconds, Delta))
				{
					C->TickComponent(static_cast<float>(Delta), LEVELTICK_All, &ComponentTick);
				}
			}
			// A component's tick may destroy the whole actor, which ends the loop over the
			// remaining components.
			if (!IsValid(A))
			{
				break;
			}
		}
	}
	// Sounds the world owns play on its clock.
	const TArray<TObjectPtr<UAudioComponent>> Playing = Sounds;
	for (const TObjectPtr<UAudioComponent>& S : Playing)
	{
		if (S && IsValid(S.Get()) && !bPaused)
		{
			S->AdvancePlayback(DeltaSeconds);
		}
	}
	// Sounds that became invalid are dropped only after the loop, along with empty entries.
	Sounds.RemoveAll([](const TObjectPtr<UAudioComponent>& S) { return !S || !IsValid(S.Get()); });
}

// Tells the caller how long it may wait before ticking again. Zero means at once; 1e9 seconds,
// over thirty years, stands for nothing being due.
double UWorld::KalvSecondsUntilNextTick() const
{
	for (const TObjectPtr<UAudioComponent>& S : Sounds)
	{
		// A live sound has to advance every frame, so a single one rules out any waiting.
		if (S && IsValid(S.Get()) && !bPaused)
		{
			return 0.0;
		}
	}
	auto Due = [this](const FTickFunction& F, bool bCanRest)
	{
		// These conditions mirror the ones in KalvTickActors. If the two drift apart, the caller
		// could wait past a tick that is due, or wake for one that will not run.
		if (!F.bCanEverTick || !F.IsTickFunctionEnabled() || (bPaused && !F.bTickEvenWhenPaused))
		{
			return 1e9;
		}
		// An interval of zero means every frame and would never allow a wait. An object that says
		// it can rest, as AController does, stops counting once it has ticked for the first time.
		if (F.TickInterval <= 0.f && F.bHasTicked && bCanRest)
		{
			return 1e9;
		}
		return F.GetSecondsUntilDue();
	};
	double Next = 1e9;
	for (const TObjectPtr<AActor>& Ref : Actors)
	{
		const AActor* A = Ref.Get();
		if (!A || !IsValid(A) || !A->HasActorBegunPlay() || A->IsActorBeingDestroyed())
		{
			continue;
		}
		Next = FMath::Min(Next, Due(A->PrimaryActorTick, A->KalvTickCanRest()));
		for (const TObjectPtr<UActorComponent>& CRef : A->OwnedComponents)
		{
			const UActorComponent* C = CRef.Get();
			if (C && IsValid(C) && C->IsRegistered() && C->HasBegunPlay())
			{
				Next = FMath::Min(Next, Due(C->PrimaryComponentTick, C->KalvTickCanRest()));
			}
		}
		if (Next <= 0.0)
		{
			return 0.0;
		}
	}
	return Next;
}

void UWorld::KalvAddSound(UAudioComponent* Sound)
{
	if (Sound)
	{
		// A sound listed twice would advance twice in one frame and play at double speed.
		Sounds.AddUnique(Sound);
	}
}

namespace
{
	bool WantsOverlaps(const AActor* Actor, const UPrimitiveComponent* P)
	{
		return P->IsRegistered() && P->GetGenerateOverlapEvents() && P->IsQueryCollisionEnabled() && P->HasCollisionGeometry() &&
		       Actor->GetActorEnableCollision();
	}

	bool ResponsesOverlap(const UPrimitiveComponent* A, const UPrimitiveComponent* B)
	{
		// The responses rank Ignore 0, Overlap 1, Block 2, so the smaller one decides: Overlap
		// with Block gives 1 and overlaps, Ignore with Block gives 0 and Block with Block gives 2,
		// neither of which does.
		const ECollisionResponse AB = A->GetCollisionResponseToChannel(B->GetCollisionObjectType());
		const ECollisionResponse BA = B->GetCollisionResponseToChannel(A->GetCollisionObjectType());
		// Both must care, and one of them only overlap: two blocking bodies collide instead.
		return FMath::Min(static_cast<int32>(AB), static_cast<int32>(BA)) == ECR_Overlap;
	}

	// True if any pair links the two actors, in either order. Pairs with a component that is gone
	// do not count.
	bool ActorsTouch(const TArray<TPair<TWeakObjectPtr<UPrimitiveComponent>, TWeakObjectPtr<UPrimitiveComponent>>>& Pairs, const AActor* X,
	    const AActor* Y)
	{
		return Pairs.ContainsByPredicate(
		    [&](const auto& P)
		    {
			    const UPrimitiveComponent* A = P.Key.Get();
			    const UPrimitiveComponent* B = P.Value.Get();
			    return A && B && ((A->GetOwner() == X && B->GetOwner() == Y) || (A->GetOwner() == Y && B->GetOwner() == X));
		    });
	}
}

// Builds the set of pairs touching now, compares it with the stored OverlapPairs, and sends end
// events for pairs that vanished and begin events for new ones. Pairs in both sets send nothing.
void UWorld::KalvUpdateOverlaps()
{
	struct FCandidate
	{
		AActor* Actor;
		UPrimitiveComponent* Component;
		FBox Box;
	};
	TArray<FCandidate> Candidates;
	ForEachPrimitive(*this,
	    [&](AActor* Actor, UPrimitiveComponent* P)
	    {
		    // An actor joins only after its BeginPlay, so it never hears of an overlap before it
		    // has started.
		    if (Actor->HasActorBegunPlay() && WantsOverlaps(Actor, P))
		    {
			    Candidates.Add({Actor, P, P->Bounds.GetBox()});
		    }
	    });
	using FPair = TPair<TWeakObjectPtr<UPrimitiveComponent>, TWeakObjectPtr<UPrimitiveComponent>>;
	TArray<FPair> Now;
	for (int32 I = 0; I < Candidates.Num(); ++I)
	{
		// Starting at I + 1 tests each pair once and never a component against itself: 4
		// candidates make 6 tests, not 16.
		for (int32 J = I + 1; J < Candidates.Num(); ++J)
		{
			const FCandidate& A = Candidates[I];
			const FCandidate& B = Candidates[J];
			if (A.Actor != B.Actor && ResponsesOverlap(A.Component, B.Component) && A.Box.Intersect(B.Box))
			{
				Now.Add(FPair{A.Component, B.Component});
			}
		}
	}
	// The same two components count as one pair whichever of them comes first.
	auto SamePair = [](const FPair& X, const FPair& Y)
	{ return (X.Key == Y.Key && X.Value == Y.Value) || (X.Key == Y.Value && X.Value == Y.Key); };

	// Ends first, so an actor that moves from one part of a trigger to another never hears a gap.
	const TArray<FPair> Old = OverlapPairs;
	// Handlers may destroy actors, which edits OverlapPairs, so the loop walks a copy.
	for (const FPair& P : Old)
	{
		if (Now.ContainsByPredicate([&](const FPair& N) { return SamePair(N, P); }))
		{
			continue;
		}
		// Taken out before the events go out, so the ActorsTouch test below sees only the contacts
		// that remain.
		OverlapPairs.RemoveAll([&](const FPair& X) { return SamePair(X, P); });
		UPrimitiveComponent* A = P.Key.Get();
		UPrimitiveComponent* B = P.Value.Get();
		if (!A || !B)
		{
			continue;
		}
		A->KalvOverlaps.Remove(B);
		B->KalvOverlaps.Remove(A);
		AActor* ActorA = A->GetOwner();
		AActor* ActorB = B->GetOwner();
		A->OnComponentEndOverlap.Broadcast(A, ActorB, B, 0);
		B->OnComponentEndOverlap.Broadcast(B, ActorA, A, 0);
		if (ActorA && ActorB && IsValid(ActorA) && IsValid(ActorB) && !ActorsTouch(OverlapPairs, ActorA, ActorB))
		{
			ActorA->NotifyActorEndOverlap(ActorB);
			ActorA->OnActorEndOverlap.Broadcast(ActorA, ActorB);
			// The first actor's handlers may have destroyed either side, so both are tested again
			// before the second is told.
			if (IsValid(ActorB) && IsValid(ActorA))
			{
				ActorB->NotifyActorEndOverlap(ActorA);
				ActorB->OnActorEndOverlap.Broadcast(ActorB, ActorA);
			}
		}
	}
	for (const FPair& P : Now)
	{
		if (OverlapPairs.ContainsByPredicate([&](const FPair& X) { return SamePair(X, P); }))
		{
			continue;
		}
		UPrimitiveComponent* A = P.Key.Get();
		UPrimitiveComponent* B = P.Value.Get();
		// The end events above may have destroyed components that were collected at the start of
		// this update.
		if (!A || !B || !IsValid(A) || !IsValid(B))
		{
			continue;
		}
		AActor* ActorA = A->GetOwner();
		AActor* ActorB = B->GetOwner();
		// Must be worked out before the pair is added; afterwards the pair itself would make the
		// actors count as already touching and no actor-level begin would be sent.
		const bool bFirstBetweenActors = !ActorsTouch(OverlapPairs, ActorA, ActorB);
		// Stored before the events, so if a handler destroys one of the actors, DestroyActor finds
		// the pair and sends the survivor its end event.
		OverlapPairs.Add(P);
		A->KalvOverlaps.AddUnique(B);
		B->KalvOverlaps.AddUnique(A);
		// These overlaps come from comparing boxes, not from a movement, so the events carry an
		// empty hit and say they are not from a sweep.
		const FHitResult NoSweep;
		A->OnComponentBeginOverlap.Broadcast(A, ActorB, B, 0, false, NoSweep);
		if (IsValid(B))
		{
			B->OnComponentBeginOverlap.Broadcast(B, ActorA, A, 0, false, NoSweep);
		}
		if (bFirstBetweenActors && ActorA && ActorB && IsValid(ActorA) && IsValid(ActorB))
		{
			ActorA->NotifyActorBeginOverlap(ActorB);
			ActorA->OnActorBeginOverlap.Broadcast(ActorA, ActorB);
			if (IsValid(ActorB) && IsValid(ActorA))
			{
				ActorB->NotifyActorBeginOverlap(ActorA);
				ActorB->OnActorBeginOverlap.Broadcast(ActorB, ActorA);
			}
		}
	}
}

void UWorld::KalvTearDown(EEndPlayReason::Type Reason)
{
	// Set first, so that EndPlay handlers cannot spawn into the dying world. It is not cleared
	// here, so later spawns are refused too.
	bIsTearingDown = true;
	const TArray<TObjectPtr<AActor>> Snapshot = Actors;
	for (const TObjectPtr<AActor>& A : Snapshot)
	{
		if (A && IsValid(A.Get()))
		{
			// Makes DestroyActor return false for this actor from now on, so it does not get a
			// second EndPlay from there.
			A->bActorIsBeingDestroyed = true;
			A->KalvRouteEndPlay(Reason);
		}
	}
	// A second pass, so that every EndPlay has run before the first component is destroyed; a
	// handler can still reach other actors while the level ends.
	for (const TObjectPtr<AActor>& A : Snapshot)
	{
		if (!A)
		{
			continue;
		}
		const TArray<TObjectPtr<UActorComponent>> Components = A->OwnedComponents;
		for (const TObjectPtr<UActorComponent>& C : Components)
		{
			if (C)
			{
				C->KalvMarkDestroyed();
			}
		}
		A->MarkAsGarbage();
	}
	for (const TObjectPtr<UAudioComponent>& S : Sounds)
	{
		if (S)
		{
			S->Stop();
			S->MarkAsGarbage();
		}
	}
	// Pairs are dropped without end events: leaving the level is reported through EndPlay only.
	OverlapPairs.Empty();
	Actors.Empty();
	Sounds.Empty();
	AuthorityGameMode = nullptr;
	GameState = nullptr;
	bBegunPlay = false;
	MarkAsGarbage();
}
