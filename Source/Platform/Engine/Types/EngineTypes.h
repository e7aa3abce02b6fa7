/*
 * Declares the small value types and enums for bounds, collision, attachment, spawning, ticking,
 * movement and views. They are mostly passive data: a caller fills one in or reads it, and the
 * longer bodies are in EngineTypes.cpp. Actors, components and levels are only forward declared,
 * so code that looks inside them must include their own headers. The options structs hold plain
 * pointers that keep nothing alive, while FHitResult holds weak ones. Many enums rely on implicit
 * numbering, so inserting a value in the middle renumbers those after it.
 */
#pragma once

#include "CoreUObject/CoreUObject.h"

class AActor;
class APawn;
class UPrimitiveComponent;
class ULevel;

// World-space axis-aligned box; the default is empty and grows with +=.
struct FBox
{
	FVector Min;
	FVector Max;
	// False means empty, whatever the corners hold. Code that sets Min and Max by hand must set
	// this too, or the tests and += treat the box as empty.
	bool IsValid = false;

	FBox() = default;
	FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(true) {}

	// Extent is half the size, matching GetExtent: origin (5, 2, 1) with extent (5, 2, 1) gives a
	// box from (0, 0, 0) to (10, 4, 2).
	static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

	FBox& operator+=(const FVector& Point);
	FBox& operator+=(const FBox& Other);
	// Works on a copy, so the left-hand box stays as it was.
	FBox operator+(const FVector& Point) const { return FBox(*this) += Point; }
	FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
	// Exact comparison, corners included; use Equals for boxes that went through arithmetic, where
	// rounding may differ.
	bool operator==(const FBox& Other) const { return IsValid == Other.IsValid && Min == Other.Min && Max == Other.Max; }
	bool Equals(const FBox& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return IsValid == Other.IsValid && Min.Equals(Other.Min, Tolerance) && Max.Equals(Other.Max, Tolerance);
	}

	FVector GetCenter() const { return (Min + Max) * 0.5; }
	// Half the size, measured from the centre to a face; GetSize gives the full width.
	FVector GetExtent() const { return (Max - Min) * 0.5; }
	FVector GetSize() const { return Max - Min; }
	void GetCenterAndExtents(FVector& Center, FVector& Extents) const
	{
		Center = GetCenter();
		Extents = GetExtent();
	}
	// Touching faces count as intersecting.
	bool Intersect(const FBox& Other) const;
	bool IsInside(const FVector& Point) const;
	bool IsInsideOrOn(const FVector& Point) const;
	// W is added on both sides, so the size grows by twice as much: a box 10 wide expanded by 3
	// becomes 16 wide.
	FBox ExpandBy(double W) const { return FBox(Min - FVector(W), Max + FVector(W)); }
	FBox ShiftBy(const FVector& Offset) const { return FBox(Min + Offset, Max + Offset); }
	// The box around the eight transformed corners.
	FBox TransformBy(const FTransform& M) const;
	// Ray test: distance along the unit direction to the entry point, and the face normal there.
	bool IntersectRay(const FVector& Origin, const FVector& Direction, double MaxDistance, double& OutDistance, FVector& OutNormal) const;
	FString ToString() const;
};

// A box and the sphere around it.
struct FBoxSphereBounds
{
	FVector Origin;
	FVector BoxExtent;
	// Set independently of BoxExtent by the three-argument constructor, so it may be smaller than
	// the box's corner distance, as for a ball.
	double SphereRadius = 0.0;

	FBoxSphereBounds() = default;
	FBoxSphereBounds(const FVector& InOrigin, const FVector& InExtent, double InRadius)
	    : Origin(InOrigin), BoxExtent(InExtent), SphereRadius(InRadius)
	{
	}
	// The radius reaches the corners of the box: extent (3, 4, 12) gives 13.
	explicit FBoxSphereBounds(const FBox& Box) : Origin(Box.GetCenter()), BoxExtent(Box.GetExtent()), SphereRadius(Box.GetExtent().Size())
	{
	}

	FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
	// Only the box is transformed, and the radius is worked out again from the result; a radius
	// tighter than the corners is not carried over. Under rotation the new box encloses the turned
	// one, so it can grow.
	FBoxSphereBounds TransformBy(const FTransform& M) const { return FBoxSphereBounds(GetBox().TransformBy(M)); }
};

namespace ECollisionEnabled
{
	enum Type : uint8
	{
		NoCollision,
		QueryOnly,
		PhysicsOnly,
		QueryAndPhysics,
		ProbeOnly,
		QueryAndProbe
	};
}

// True for the modes that traces may hit; PhysicsOnly and ProbeOnly are left out along with
// NoCollision.
inline bool CollisionEnabledHasQuery(ECollisionEnabled::Type T)
{
	return T == ECollisionEnabled::QueryOnly || T == ECollisionEnabled::QueryAndPhysics || T == ECollisionEnabled::QueryAndProbe;
}

// The engine's numbering: scenes refer to channels by number (2 is Pawn).
enum ECollisionChannel : uint8
{
	ECC_WorldStatic = 0,
	ECC_WorldDynamic = 1,
	ECC_Pawn = 2,
	ECC_Visibility = 3,
	ECC_Camera = 4,
	ECC_PhysicsBody = 5,
	ECC_Vehicle = 6,
	ECC_Destructible = 7,
	// Numbering carries on from 7, so the engine trace channels are 8 to 13 and the game trace
	// channels 14 to 31.
	ECC_EngineTraceChannel1,
	ECC_EngineTraceChannel2,
	ECC_EngineTraceChannel3,
	ECC_EngineTraceChannel4,
	ECC_EngineTraceChannel5,
	ECC_EngineTraceChannel6,
	ECC_GameTraceChannel1,
	ECC_GameTraceChannel2,
	ECC_GameTraceChannel3,
	ECC_GameTraceChannel4,
	ECC_GameTraceChannel5,
	ECC_GameTraceChannel6,
	ECC_GameTraceChannel7,
	ECC_GameTraceChannel8,
	ECC_GameTraceChannel9,
	ECC_GameTraceChannel10,
	ECC_GameTraceChannel11,
	ECC_GameTraceChannel12,
	ECC_GameTraceChannel13,
	ECC_GameTraceChannel14,
	ECC_GameTraceChannel15,
	ECC_GameTraceChannel16,
	ECC_GameTraceChannel17,
	ECC_GameTraceChannel18,
	// Number 32, one past the last channel that KalvCollisionChannelCount covers.
	ECC_OverlapAll_Deprecated,
	ECC_MAX,
};

// Covers channels 0 to 31, ending with ECC_GameTraceChannel18. ECC_MAX is 33 because it also
// counts ECC_OverlapAll_Deprecated, so it is not the size for a table of channels.
inline constexpr int32 KalvCollisionChannelCount = 32;

// Ordered from weakest to strongest, so the smaller of two responses is the weaker one.
enum ECollisionResponse : uint8
{
	ECR_Ignore,
	ECR_Overlap,
	ECR_Block,
	ECR_MAX
};

namespace EEndPlayReason
{
	enum Type : uint8
	{
		Destroyed,
		LevelTransition,
		EndPlayInEditor,
		RemovedFromWorld,
		Quit
	};
}

enum ETravelType
{
	TRAVEL_Absolute,
	TRAVEL_Partial,
	TRAVEL_Relative,
	TRAVEL_MAX
};

namespace ENetworkFailure
{
	enum Type
	{
		NetDriverAlreadyExists,
		NetDriverCreateFailure,
		NetDriverListenFailure,
		ConnectionLost,
		ConnectionTimeout,
		FailureReceived,
		OutdatedClient,
		OutdatedServer,
		PendingConnectionFailure,
		NetGuidMismatch,
		NetChecksumMismatch
	};
	// A value added above needs its own case in EngineTypes.cpp, otherwise it reads as unknown in
	// text.
	const TCHAR* ToString(Type FailureType);
}

namespace ETravelFailure
{
	enum Type
	{
		NoLevel,
		LoadMapFailure,
		InvalidURL,
		PackageMissing,
		PackageVersion,
		NoDownload,
		TravelFailure,
		CheatCommands,
		PendingNetGameCreateFailure,
		CloudSaveFailure,
		ServerTravelFailure,
		ClientTravelFailure
	};
	// Returns fixed text that the caller must not free; new values need a case here as well.
	const TCHAR* ToString(Type FailureType);
}

enum ENetMode
{
	NM_Standalone,
	NM_DedicatedServer,
	NM_ListenServer,
	NM_Client,
	NM_MAX
};

// Undefined is the default in FActorSpawnParameters, so a caller who sets nothing can be told
// apart from one who asks for a method.
enum class ESpawnActorCollisionHandlingMethod : uint8
{
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding
};

namespace EComponentMobility
{
	enum Type : uint8
	{
		Static,
		Stationary,
		Movable
	};
}

enum class ETeleportType : uint8
{
	None,
	TeleportPhysics,
	ResetPhysics
};

enum ERelativeTransformSpace : uint8
{
	RTS_World,
	RTS_Actor,
	RTS_Component,
	RTS_ParentBoneSpace
};

enum class EAttachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
	SnapToTarget
};

// Has no snap rule, unlike EAttachmentRule: once detached there is no target to snap to.
enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld
};

// Location, rotation and scale each follow their own rule, so an attachment may snap into place
// and still keep its world size. The one-rule constructor gives the same rule to all three.
struct FAttachmentTransformRules
{
	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeld)
	    : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeld)
	{
	}
	FAttachmentTransformRules(EAttachmentRule InLocation, EAttachmentRule InRotation, EAttachmentRule InScale, bool bInWeld)
	    : LocationRule(InLocation), RotationRule(InRotation), ScaleRule(InScale), bWeldSimulatedBodies(bInWeld)
	{
	}

	// These presets are built at program start in EngineTypes.cpp; a static object in another
	// source file should not read them while it is being built itself, as the order is not fixed.
	static const FAttachmentTransformRules KeepRelativeTransform;
	static const FAttachmentTransformRules KeepWorldTransform;
	static const FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static const FAttachmentTransformRules SnapToTargetIncludingScale;
};

struct FDetachmentTransformRules
{
	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
	    : LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}

	static const FDetachmentTransformRules KeepRelativeTransform;
	static const FDetachmentTransformRules KeepWorldTransform;
};

enum ELevelTick
{
	LEVELTICK_TimeOnly = 0,
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,
	LEVELTICK_PauseTick = 3,
};

enum ETickingGroup : uint8
{
	TG_PrePhysics,
	TG_StartPhysics,
	TG_DuringPhysics,
	TG_EndPhysics,
	TG_PostPhysics,
	TG_PostUpdateWork,
	TG_LastDemotable,
	TG_NewlySpawned,
	TG_MAX
};

enum EMovementMode : uint8
{
	MOVE_None,
	MOVE_Walking,
	MOVE_NavWalking,
	MOVE_Falling,
	MOVE_Swimming,
	MOVE_Flying,
	MOVE_Custom,
	MOVE_MAX
};

enum ECanBeCharacterBase : uint8
{
	ECB_No,
	ECB_Yes,
	ECB_Owner,
	ECB_MAX
};

enum EWalkableSlopeBehavior : uint8
{
	WalkableSlope_Default,
	WalkableSlope_Increase,
	WalkableSlope_Decrease,
	WalkableSlope_Unwalkable,
	WalkableSlope_Max
};

// Pairs a behaviour with its angle. The angle is stored as given, with no clamping, and means
// something only together with the behaviour.
struct FWalkableSlopeOverride
{
	EWalkableSlopeBehavior WalkableSlopeBehavior = WalkableSlope_Default;
	float WalkableSlopeAngle = 0.f;

	FWalkableSlopeOverride() = default;
	FWalkableSlopeOverride(EWalkableSlopeBehavior InBehavior, float InAngle)
	    : WalkableSlopeBehavior(InBehavior), WalkableSlopeAngle(InAngle)
	{
	}
	EWalkableSlopeBehavior GetWalkableSlopeBehavior() const { return WalkableSlopeBehavior; }
	float GetWalkableSlopeAngle() const { return WalkableSlopeAngle; }
};

// What a trace or a sweep found. The actor and component read empty once they are gone.
struct FHitResult
{
	int32 FaceIndex = INDEX_NONE;
	// Fraction of the way from TraceStart to TraceEnd. The default of 1 is the far end, so an
	// untouched result reads as a trace that met nothing.
	float Time = 1.f;
	float Distance = 0.f;
	FVector Location;
	FVector ImpactPoint;
	FVector Normal;
	FVector ImpactNormal;
	FVector TraceStart;
	FVector TraceEnd;
	float PenetrationDepth = 0.f;
	// INDEX_NONE here and in FaceIndex says there is no such index; 0 would be a real one.
	int32 Item = INDEX_NONE;
	FName BoneName;
	FName MyBoneName;
	bool bBlockingHit = false;
	bool bStartPenetrating = false;
	// Weak, so a kept hit result neither holds the actor in memory nor leaves a dangling pointer;
	// check GetActor for null on each use.
	TWeakObjectPtr<AActor> HitActor;
	TWeakObjectPtr<UPrimitiveComponent> Component;

	FHitResult() = default;
	FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End) {}

	// Clears everything, including the trace start and end, so those must be set again afterwards.
	void Init() { *this = FHitResult(); }
	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;
	// A trace that began inside something has no meaningful surface point, so it is refused even
	// when it was blocked.
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }
};

// Options of a trace.
struct FCollisionQueryParams
{
	FName TraceTag;
	bool bTraceComplex = false;
	// Plain pointers: the parameters should be used while these actors still exist, and not stored
	// for later.
	TArray<const AActor*> IgnoredActors;
	TArray<const UPrimitiveComponent*> IgnoredComponents;

	FCollisionQueryParams() = default;
	FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr)
	    : TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
	{
		// Null is skipped, so callers can pass an optional actor without checking it; the list
		// then holds no null entries.
		if (InIgnoreActor)
		{
			IgnoredActors.Add(InIgnoreActor);
		}
	}
	void AddIgnoredActor(const AActor* Actor)
	{
		if (Actor)
		{
			// Adding the same actor twice keeps one entry.
			IgnoredActors.AddUnique(Actor);
		}
	}
	void AddIgnoredComponent(const UPrimitiveComponent* Component)
	{
		if (Component)
		{
			IgnoredComponents.AddUnique(Component);
		}
	}
	static const FCollisionQueryParams DefaultQueryParam;
};

// Every field has a default, so a caller sets only what differs. The pointers are not owned, and
// null means that nothing was given.
struct FActorSpawnParameters
{
	FName Name;
	AActor* Template = nullptr;
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;
	ULevel* OverrideLevel = nullptr;
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	bool bNoFail = false;
	// The caller finishes spawning (FinishSpawning) after setting things up.
	bool bDeferConstruction = false;
	bool bAllowDuringConstructionScript = false;
	uint32 ObjectFlags = RF_Transient;
};

// What a camera sees: where from, which way, how wide (horizontal field of view, degrees).
struct FMinimalViewInfo
{
	FVector Location;
	FRotator Rotation;
	float FOV = 90.f;
	float AspectRatio = 1.33333333f;
	bool bConstrainAspectRatio = false;
};

namespace EAutoReceiveInput
{
	// Disabled takes 0, so the player index is the value minus one: Player0 is 1 and Player7 is 8.
	enum Type : uint8
	{
		Disabled,
		Player0,
		Player1,
		Player2,
		Player3,
		Player4,
		Player5,
		Player6,
		Player7
	};
}

// The engine spells these without the second "n".
enum EHorizTextAligment : uint8
{
	EHTA_Left,
	EHTA_Center,
	EHTA_Right
};

enum EVerticalTextAligment : uint8
{
	EVRTA_TextTop,
	EVRTA_TextCenter,
	EVRTA_TextBottom,
	EVRTA_QuadTop
};

namespace EQuitPreference
{
	enum Type : uint8
	{
		Quit,
		Background
	};
}
