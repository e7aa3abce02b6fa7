#pragma once

#include "Engine/GameFramework/Actor.h"
#include "Engine/Loop/TimerManager.h"

class AGameModeBase;
class AGameStateBase;
class APlayerController;
class UAudioComponent;
class UGameInstance;
class ULocalPlayer;

// One loaded level: its actors in spawn order, its clock and its game mode. The world holds its actors;
// destroying an actor takes it out at once.
class UWorld : public UObject
{
	DECLARE_KALV_CLASS(UWorld, UObject)
public:
	UWorld();

	TArray<TObjectPtr<AActor>> Actors;
	TObjectPtr<AGameModeBase> AuthorityGameMode;
	TObjectPtr<AGameStateBase> GameState;
	// 2D sounds spawned in this world.
	TArray<TObjectPtr<UAudioComponent>> Sounds;

	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }
	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	template <typename T>
	T* GetGameInstance() const
	{
		return Cast<T>(GetGameInstanceObject());
	}
	// The game instance's timers, as in the engine: they outlive the level, but a timer bound to one of
	// its objects does nothing once the object is gone.
	FTimerManager& GetTimerManager() const;

	// Clock: game time stops while paused; real time does not.
	double GetTimeSeconds() const { return TimeSeconds; }
	double GetRealTimeSeconds() const { return RealTimeSeconds; }
	double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
	double GetAudioTimeSeconds() const { return TimeSeconds; }
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	double TimeSince(double Time) const { return TimeSeconds - Time; }
	bool IsPaused() const { return bPaused; }
	void SetPaused(bool bInPaused) { bPaused = bInPaused; }

	APlayerController* GetFirstPlayerController() const;
	template <typename T>
	T* GetFirstPlayerController() const
	{
		return Cast<T>(GetFirstPlayerControllerObject());
	}
	TArray<APlayerController*> GetPlayerControllers() const;
	ULocalPlayer* GetFirstLocalPlayerFromController() const;
	AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode.Get(); }
	template <typename T>
	T* GetAuthGameMode() const
	{
		return Cast<T>(GetAuthGameModeObject());
	}
	AGameStateBase* GetGameState() const { return GameState.Get(); }
	template <typename T>
	T* GetGameState() const
	{
		return Cast<T>(GetGameStateObject());
	}
	ENetMode GetNetMode() const { return NM_Standalone; }
	bool IsNetMode(ENetMode Mode) const { return Mode == NM_Standalone; }
	bool IsGameWorld() const { return true; }
	bool HasBegunPlay() const { return bBegunPlay; }
	bool bIsTearingDown = false;

	// The level this world loaded: its package path ("/Game/Test/TestLevel") and short name ("TestLevel").
	FString GetMapName() const { return MapShortName; }
	const FString& GetMapPackageName() const { return MapPackageName; }
	const FString& GetTravelOptions() const { return TravelOptions; }

	// Spawning. A class that is not an actor, or is abstract, gives null and a log line.
	AActor* SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
	    const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <typename T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastSpawned<T>(SpawnActor(T::StaticClass(), static_cast<const FTransform*>(nullptr), SpawnParameters));
	}
	template <typename T>
	T* SpawnActor(const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastSpawned<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template <typename T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastSpawned<T>(SpawnActor(Class, static_cast<const FTransform*>(nullptr), SpawnParameters));
	}
	template <typename T>
	T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
	    const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastSpawned<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
	}
	template <typename T>
	T* SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastSpawned<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}
	// Spawned but not finished: the caller sets it up, then calls FinishSpawning.
	template <typename T>
	T* SpawnActorDeferred(UClass* Class, const FTransform& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
	    ESpawnActorCollisionHandlingMethod CollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined)
	{
		FActorSpawnParameters Params;
		Params.Owner = Owner;
		Params.Instigator = Instigator;
		Params.bDeferConstruction = true;
		Params.SpawnCollisionHandlingOverride = CollisionHandlingOverride;
		return CastSpawned<T>(SpawnActor(Class, &Transform, Params));
	}
	// Completes a deferred spawn: registration, construction and (in a running world) BeginPlay.
	void FinishSpawningActor(AActor* Actor, const FTransform& Transform);
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	// A ray against the bounds of registered primitives that do not ignore the channel (with bTraceComplex, against
	// their triangles once the bounds are met); nearest hit wins.
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	    const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
	// The narrow phase of complex traces: a ray (unit Direction) against one component's triangles, no farther
	// than MaxDistance. Installed by the renderer, which owns the triangles; without it every trace uses bounds.
	enum class EKalvComplexTrace : uint8
	{
		NoShape,
		Hit,
		Miss
	};
	struct FKalvComplexHit
	{
		double Distance = 0.0;
		FVector Normal;
		int32 FaceIndex = INDEX_NONE;
	};
	using FKalvComplexTrace = TFunction<EKalvComplexTrace(
	    const UPrimitiveComponent& Component, const FVector& Start, const FVector& Direction, double MaxDistance, FKalvComplexHit& OutHit)>;
	static void KalvSetComplexTrace(FKalvComplexTrace Trace);
	bool LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	    const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;

	// A box of the mover's extent swept from Start to End against primitives that block it both ways.
	bool KalvSweep(FHitResult& OutHit, const UPrimitiveComponent* Mover, const FVector& Start, const FVector& End) const;

	// Used by the loop and the level loader.
	void KalvSetup(UGameInstance* InGameInstance, const FString& PackageName, const FString& ShortName, const FString& Options);
	void KalvBeginPlay();
	void KalvAdvanceTime(float DeltaSeconds);
	void KalvTickActors(float DeltaSeconds);
	// Seconds until an actor or component tick is due: 0 while one ticks every frame (and cannot rest)
	// or a sound plays; a large number when nothing ticks.
	double KalvSecondsUntilNextTick() const;
	void KalvUpdateOverlaps();
	void KalvTearDown(EEndPlayReason::Type Reason);
	void KalvRemoveActor(AActor* Actor);
	void KalvAddSound(UAudioComponent* Sound);

private:
	template <typename T>
	static T* CastSpawned(AActor* Actor)
	{
		return Cast<T>(Actor);
	}
	UObject* GetGameInstanceObject() const;
	UObject* GetFirstPlayerControllerObject() const;
	UObject* GetAuthGameModeObject() const;
	UObject* GetGameStateObject() const;
	void FinishSpawning(AActor* Actor, const FTransform& Transform, bool bHasTransform);

	UGameInstance* OwningGameInstance = nullptr;
	FString MapPackageName;
	FString MapShortName;
	FString TravelOptions;
	double TimeSeconds = 0.0;
	double RealTimeSeconds = 0.0;
	double UnpausedTimeSeconds = 0.0;
	float DeltaTimeSeconds = 0.f;
	bool bBegunPlay = false;
	bool bPaused = false;
	// Component pairs that overlapped at the last evaluation.
	TArray<TPair<TWeakObjectPtr<UPrimitiveComponent>, TWeakObjectPtr<UPrimitiveComponent>>> OverlapPairs;
};

// Iterates a world's actors of a class (subclasses included) in spawn order, over a snapshot taken when
// the iterator is made; actors destroyed meanwhile are skipped.
template <typename T>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, UClass* InClass = T::StaticClass()) : Class(InClass)
	{
		if (InWorld)
		{
			for (const TObjectPtr<AActor>& A : InWorld->Actors)
			{
				Snapshot.Add(A.Get());
			}
		}
		Index = -1;
		Advance();
	}
	explicit operator bool() const { return Index < Snapshot.Num(); }
	T* operator*() const { return static_cast<T*>(Snapshot[Index].Get()); }
	T* operator->() const { return **this; }
	TActorIterator& operator++()
	{
		Advance();
		return *this;
	}

private:
	void Advance()
	{
		for (++Index; Index < Snapshot.Num(); ++Index)
		{
			AActor* A = Snapshot[Index].Get();
			if (A && IsValid(A) && !A->IsActorBeingDestroyed() && (!Class || A->IsA(Class)))
			{
				return;
			}
		}
	}
	UClass* Class = nullptr;
	TArray<TWeakObjectPtr<AActor>> Snapshot;
	int32 Index = 0;
};

// for (AFoo* Foo : TActorRange<AFoo>(World)), with the iterator's snapshot and skipping.
template <typename T>
class TActorRange
{
public:
	explicit TActorRange(const UWorld* InWorld, UClass* InClass = T::StaticClass()) : World(InWorld), Class(InClass) {}

	struct FIterator
	{
		std::shared_ptr<TActorIterator<T>> It;
		T* operator*() const { return **It; }
		FIterator& operator++()
		{
			++(*It);
			if (!*It)
			{
				It.reset();
			}
			return *this;
		}
		bool operator!=(const FIterator& Other) const { return It != Other.It; }
	};
	FIterator begin() const
	{
		FIterator Result;
		auto It = std::make_shared<TActorIterator<T>>(World, Class);
		if (*It)
		{
			Result.It = It;
		}
		return Result;
	}
	FIterator end() const { return FIterator(); }

private:
	const UWorld* World;
	UClass* Class;
};
