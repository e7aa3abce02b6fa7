/*
 * Takes a component through its life: construction joins it to its outer actor, registration
 * brings it into the world and may activate it, begin play follows once it is registered, and
 * destruction undoes these steps. Flags record how far it has come, so a repeated call does
 * nothing and each end step runs only if its begin step did.
 */
#include "Engine/Components/ActorComponent.h"

#include "Engine/GameFramework/Actor.h"
#include "Engine/GameFramework/World.h"

IMPLEMENT_KALV_CLASS(UActorComponent)
{
	KPROP(ComponentTags);
	KPROP(bAutoActivate);
	KPROP(bWantsInitializeComponent);
}

UActorComponent::UActorComponent() { PrimaryComponentTick.bCanEverTick = false; }

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	if (AActor* Actor = Cast<AActor>(GetOuter()))
	{
		OwnerPrivate = Actor;
		Actor->AddOwnedComponent(this);
	}
}

AActor* UActorComponent::GetOwner() const { return OwnerPrivate.Get(); }

UObject* UActorComponent::GetOwnerObject() const { return OwnerPrivate.Get(); }

UWorld* UActorComponent::GetWorld() const
{
	if (const AActor* Owner = GetOwner())
	{
		return Owner->GetWorld();
	}
	return Super::GetWorld();
}

void UActorComponent::RegisterComponent()
{
	if (bRegistered || IsGarbage() || bIsBeingDestroyed)
	{
		return;
	}
	AActor* Owner = GetOwner();
	// Only components of an actor in a world take part in the frame.
	if (!Owner || Owner->HasAnyFlags(RF_ClassDefaultObject) || !Owner->GetWorld())
	{
		return;
	}
	bRegistered = true;
	OnRegister();
	if (bAutoActivate && !bIsActive)
	{
		Activate(true);
	}
	// A component registered after its actor began play has missed the actor's dispatch, so it
	// catches up here.
	if (Owner->HasActorBegunPlay() && !bHasBegunPlay)
	{
		if (bWantsInitializeComponent && !bInitialized)
		{
			bInitialized = true;
			InitializeComponent();
		}
		KalvDispatchBeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	OnUnregister();
	bRegistered = false;
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	if (bIsBeingDestroyed)
	{
		return;
	}
	// Set before any handler runs: an EndPlay or OnUnregister that destroys the component again
	// returns at once, and RegisterComponent refuses it from now on.
	bIsBeingDestroyed = true;
	KalvDispatchEndPlay(EEndPlayReason::Destroyed);
	UnregisterComponent();
	if (AActor* Owner = GetOwner())
	{
		Owner->RemoveOwnedComponent(this);
	}
	MarkAsGarbage();
}

void UActorComponent::BeginPlay() {}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason) {}

void UActorComponent::Activate(bool bReset) { bIsActive = true; }

void UActorComponent::Deactivate() { bIsActive = false; }

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
	if (bNewActive)
	{
		Activate(bReset);
	}
	else
	{
		Deactivate();
	}
}

void UActorComponent::KalvDispatchBeginPlay()
{
	if (bHasBegunPlay || !bRegistered || IsGarbage())
	{
		return;
	}
	if (bWantsInitializeComponent && !bInitialized)
	{
		bInitialized = true;
		InitializeComponent();
	}
	bHasBegunPlay = true;
	PrimaryComponentTick.ResetCooldown();
	// A tick that was switched off before play stays off, since both flags must be true.
	PrimaryComponentTick.SetTickFunctionEnable(PrimaryComponentTick.bStartWithTickEnabled && PrimaryComponentTick.IsTickFunctionEnabled());
	BeginPlay();
}

void UActorComponent::KalvDispatchEndPlay(EEndPlayReason::Type Reason)
{
	if (!bHasBegunPlay)
	{
		return;
	}
	bHasBegunPlay = false;
	EndPlay(Reason);
	if (bInitialized)
	{
		bInitialized = false;
		UninitializeComponent();
	}
}

// Unlike DestroyComponent, this neither dispatches EndPlay nor leaves the owner's list; the caller
// has to see to both.
void UActorComponent::KalvMarkDestroyed()
{
	bIsBeingDestroyed = true;
	UnregisterComponent();
	MarkAsGarbage();
}
