#pragma once

#include "Engine/Components/SceneComponent.h"
#include "Engine/Types/InputCoreTypes.h"

class UMaterialInterface;
class UMaterialInstanceDynamic;
class UPrimitiveComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FComponentBeginCursorOverSignature, UPrimitiveComponent*, TouchedComponent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FComponentEndCursorOverSignature, UPrimitiveComponent*, TouchedComponent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FComponentOnClickedSignature, UPrimitiveComponent*, TouchedComponent, FKey, ButtonPressed);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FComponentOnReleasedSignature, UPrimitiveComponent*, TouchedComponent, FKey, ButtonReleased);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(
    FComponentOnInputTouchBeginSignature, ETouchIndex::Type, FingerIndex, UPrimitiveComponent*, TouchedComponent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(
    FComponentOnInputTouchEndSignature, ETouchIndex::Type, FingerIndex, UPrimitiveComponent*, TouchedComponent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(
    FComponentBeginTouchOverSignature, ETouchIndex::Type, FingerIndex, UPrimitiveComponent*, TouchedComponent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(
    FComponentEndTouchOverSignature, ETouchIndex::Type, FingerIndex, UPrimitiveComponent*, TouchedComponent);
// HitComponent, OtherActor, OtherComp, NormalImpulse, Hit.
using FComponentHitSignature =
    TDynamicMulticastDelegate<void(UPrimitiveComponent*, AActor*, UPrimitiveComponent*, FVector, const FHitResult&)>;
// OverlappedComponent, OtherActor, OtherComp, OtherBodyIndex, bFromSweep, SweepResult.
using FComponentBeginOverlapSignature =
    TDynamicMulticastDelegate<void(UPrimitiveComponent*, AActor*, UPrimitiveComponent*, int32, bool, const FHitResult&)>;
// OverlappedComponent, OtherActor, OtherComp, OtherBodyIndex.
using FComponentEndOverlapSignature = TDynamicMulticastDelegate<void(UPrimitiveComponent*, AActor*, UPrimitiveComponent*, int32)>;

// The engine's collision presets by name.
class UCollisionProfile
{
public:
	static const FName NoCollision_ProfileName;
	static const FName BlockAll_ProfileName;
	static const FName BlockAllDynamic_ProfileName;
	static const FName OverlapAll_ProfileName;
	static const FName OverlapAllDynamic_ProfileName;
	static const FName Pawn_ProfileName;
	static const FName PhysicsActor_ProfileName;
	static const FName CustomCollisionProfileName;

	struct FPreset
	{
		ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
		ECollisionChannel ObjectType = ECC_WorldStatic;
		ECollisionResponse Responses[KalvCollisionChannelCount] = {};
	};
	// False for a name that is not a preset.
	static bool FindPreset(FName ProfileName, FPreset& Out);
};

// A component with a shape in the world: collision, cursor and touch events, materials and render flags.
class UPrimitiveComponent : public USceneComponent
{
	DECLARE_KALV_CLASS(UPrimitiveComponent, USceneComponent)
public:
	UPrimitiveComponent();

	FComponentHitSignature OnComponentHit;
	FComponentBeginOverlapSignature OnComponentBeginOverlap;
	FComponentEndOverlapSignature OnComponentEndOverlap;
	FComponentBeginCursorOverSignature OnBeginCursorOver;
	FComponentEndCursorOverSignature OnEndCursorOver;
	FComponentOnClickedSignature OnClicked;
	FComponentOnReleasedSignature OnReleased;
	FComponentOnInputTouchBeginSignature OnInputTouchBegin;
	FComponentOnInputTouchEndSignature OnInputTouchEnd;
	FComponentBeginTouchOverSignature OnInputTouchEnter;
	FComponentEndTouchOverSignature OnInputTouchLeave;

	// Render settings, kept for the painter.
	bool CastShadow = true;
	bool bCastDynamicShadow = true;
	bool bAffectDynamicIndirectLighting = true;
	bool bReceivesDecals = true;
	bool bOnlyOwnerSee = false;
	bool bOwnerNoSee = false;
	bool bRenderCustomDepth = false;
	bool bForceMipStreaming = false;
	bool bVisibleInReflectionCaptures = true;
	bool bRenderInMainPass = true;
	int32 TranslucencySortPriority = 0;
	float BoundsScale = 1.f;
	ECanBeCharacterBase CanCharacterStepUpOn = ECB_Yes;

	void SetCastShadow(bool NewCastShadow) { CastShadow = NewCastShadow; }
	void SetOnlyOwnerSee(bool bNewOnlyOwnerSee) { bOnlyOwnerSee = bNewOnlyOwnerSee; }
	void SetOwnerNoSee(bool bNewOwnerNoSee) { bOwnerNoSee = bNewOwnerNoSee; }
	void SetRenderCustomDepth(bool bValue) { bRenderCustomDepth = bValue; }
	void SetReceivesDecals(bool bNewReceivesDecals) { bReceivesDecals = bNewReceivesDecals; }
	void SetTranslucentSortPriority(int32 NewTranslucentSortPriority) { TranslucencySortPriority = NewTranslucentSortPriority; }
	void SetRenderInMainPass(bool bValue) { bRenderInMainPass = bValue; }

	// Collision.
	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }
	bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(CollisionEnabled); }
	// A preset name sets the collision, the object type and every response; an unknown name is logged and ignored.
	void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return CollisionProfileName; }
	void SetCollisionObjectType(ECollisionChannel Channel);
	ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const;
	void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents) { bGenerateOverlapEvents = bInGenerateOverlapEvents; }
	bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }
	void SetNotifyRigidBodyCollision(bool bNewNotifyRigidBodyCollision) { bNotifyRigidBodyCollision = bNewNotifyRigidBodyCollision; }
	bool bNotifyRigidBodyCollision = false;
	void SetWalkableSlopeOverride(const FWalkableSlopeOverride& NewOverride) { WalkableSlopeOverride = NewOverride; }
	const FWalkableSlopeOverride& GetWalkableSlopeOverride() const { return WalkableSlopeOverride; }

	// Overlaps as the world last evaluated them.
	void GetOverlappingActors(TArray<AActor*>& OverlappingActors, UClass* ClassFilter = nullptr) const;
	void GetOverlappingComponents(TArray<UPrimitiveComponent*>& OutOverlappingComponents) const;
	bool IsOverlappingActor(const AActor* Other) const;
	bool IsOverlappingComponent(const UPrimitiveComponent* OtherComp) const;

	// Physics is kept as state: impulses change the velocity, nothing integrates it.
	void SetSimulatePhysics(bool bSimulate) { bSimulatePhysics = bSimulate; }
	bool IsSimulatingPhysics(FName BoneName = NAME_None) const { return bSimulatePhysics; }
	void SetEnableGravity(bool bGravityEnabled) { bEnableGravity = bGravityEnabled; }
	bool IsGravityEnabled() const { return bEnableGravity; }
	void AddImpulse(FVector Impulse, FName BoneName = NAME_None, bool bVelChange = false);
	void AddImpulseAtLocation(FVector Impulse, FVector Location, FName BoneName = NAME_None);
	void SetPhysicsLinearVelocity(FVector NewVel, bool bAddToCurrent = false, FName BoneName = NAME_None);
	FVector GetPhysicsLinearVelocity(FName BoneName = NAME_None) const { return PhysicsLinearVelocity; }
	float GetMass() const { return Mass; }
	void SetMassOverrideInKg(FName BoneName = NAME_None, float MassInKg = 1.f, bool bOverrideMass = true)
	{
		Mass = MassInKg > 0.f ? MassInKg : 1.f;
	}

	// Materials: none at this level; mesh components have slots.
	virtual int32 GetNumMaterials() const { return 0; }
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const { return nullptr; }
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) {}
	virtual void SetMaterialByName(FName MaterialSlotName, UMaterialInterface* Material);
	virtual int32 GetMaterialIndex(FName MaterialSlotName) const { return INDEX_NONE; }
	virtual TArray<FName> GetMaterialSlotNames() const { return {}; }
	// A dynamic instance of Source (or of the slot's material) set on the slot; null for a slot without a material.
	UMaterialInstanceDynamic* CreateDynamicMaterialInstance(
	    int32 ElementIndex, UMaterialInterface* SourceMaterial = nullptr, FName OptionalName = NAME_None);
	UMaterialInstanceDynamic* CreateAndSetMaterialInstanceDynamic(int32 ElementIndex)
	{
		return CreateDynamicMaterialInstance(ElementIndex);
	}
	UMaterialInstanceDynamic* CreateAndSetMaterialInstanceDynamicFromMaterial(int32 ElementIndex, UMaterialInterface* Parent)
	{
		return CreateDynamicMaterialInstance(ElementIndex, Parent);
	}

	// Whether a trace on Channel sees this component: query collision on and blocking the channel.
	bool IsTraceableBy(ECollisionChannel Channel) const;
	// False for a component that has no shape now: a mesh component without a mesh, a procedural mesh
	// without collision sections.
	virtual bool HasCollisionGeometry() const;
	// Local-space box the world keeps the bounds from; zero-sized by default.
	virtual FBox GetLocalBox() const { return FBox(FVector::ZeroVector, FVector::ZeroVector); }
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

	// Input dispatch: the owning actor first, then this component, as the engine does.
	void DispatchOnClicked(FKey ButtonPressed = EKeys::LeftMouseButton);
	void DispatchOnReleased(FKey ButtonReleased = EKeys::LeftMouseButton);
	void DispatchOnInputTouchBegin(const ETouchIndex::Type Key);
	void DispatchOnInputTouchEnd(const ETouchIndex::Type Key);
	static void DispatchMouseOverEvents(UPrimitiveComponent* CurrentComponent, UPrimitiveComponent* NewComponent);
	static void DispatchTouchOverEvents(
	    ETouchIndex::Type FingerIndex, UPrimitiveComponent* CurrentComponent, UPrimitiveComponent* NewComponent);
	void DispatchOnComponentHit(AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector NormalImpulse, const FHitResult& Hit);

	void OnUnregister() override;

	// Used by the world's overlap pass.
	TArray<TWeakObjectPtr<UPrimitiveComponent>> KalvOverlaps;

private:
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldDynamic;
	ECollisionResponse Responses[KalvCollisionChannelCount];
	FName CollisionProfileName;
	bool bGenerateOverlapEvents = true;
	bool bSimulatePhysics = false;
	bool bEnableGravity = true;
	float Mass = 1.f;
	FVector PhysicsLinearVelocity;
	FWalkableSlopeOverride WalkableSlopeOverride;
};
