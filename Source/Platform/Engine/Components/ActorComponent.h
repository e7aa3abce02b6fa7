#pragma once

#include "Engine/Types/EngineBaseTypes.h"

class AActor;
class UWorld;

// A part of an actor. Made in the actor's constructor (CreateDefaultSubobject) or at run time
// (NewObject with the actor as outer, then RegisterComponent); the actor owns it from then on.
// Only registered components tick, collide and receive input.
class UActorComponent : public UObject
{
	DECLARE_KALV_CLASS(UActorComponent, UObject)
public:
	UActorComponent();

	FActorComponentTickFunction PrimaryComponentTick;
	TArray<FName> ComponentTags;
	bool bAutoActivate = true;
	bool bWantsInitializeComponent = false;

	AActor* GetOwner() const;
	template <typename T>
	T* GetOwner() const
	{
		return Cast<T>(GetOwnerObject());
	}
	UWorld* GetWorld() const override;

	void RegisterComponent();
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }
	// Unregisters, leaves the owner and becomes invalid at once.
	virtual void DestroyComponent(bool bPromoteChildren = false);
	bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

	virtual void OnRegister() {}
	virtual void OnUnregister() {}
	virtual void InitializeComponent() {}
	virtual void UninitializeComponent() {}
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) {}
	// As AActor::KalvTickCanRest.
	virtual bool KalvTickCanRest() const { return false; }
	bool HasBegunPlay() const { return bHasBegunPlay; }

	virtual void Activate(bool bReset = false);
	virtual void Deactivate();
	void SetActive(bool bNewActive, bool bReset = false);
	void ToggleActive() { SetActive(!IsActive()); }
	bool IsActive() const { return bIsActive; }
	void SetAutoActivate(bool bNewAutoActivate) { bAutoActivate = bNewAutoActivate; }

	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }
	void SetComponentTickInterval(float TickInterval) { PrimaryComponentTick.TickInterval = TickInterval; }
	float GetComponentTickInterval() const { return PrimaryComponentTick.TickInterval; }
	bool ComponentHasTag(FName Tag) const { return !Tag.IsNone() && ComponentTags.Contains(Tag); }

	void PostInitProperties() override;

	// Used by the actor and the world.
	void KalvDispatchBeginPlay();
	void KalvDispatchEndPlay(EEndPlayReason::Type Reason);
	void KalvMarkDestroyed();

private:
	UObject* GetOwnerObject() const;

	TWeakObjectPtr<AActor> OwnerPrivate;
	bool bRegistered = false;
	bool bHasBegunPlay = false;
	bool bIsActive = false;
	bool bIsBeingDestroyed = false;
	bool bInitialized = false;
};
