/*
 * Moves an actor's chosen component frame by frame, either as a walking, falling or flying
 * character or as a projectile. Character input gathers on the pawn; the tick takes it once,
 * settles jumps and launches, then hands over to the step for the current mode. Walking keeps
 * recording the height it stands at and falling uses that height as its floor, so the two share
 * GroundZ. A projectile flies on its own velocity, sweeps once a frame and reports a hit to both
 * sides before it bounces or stops.
 */
#include "Engine/Components/ProjectileMovementComponent.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"

#include <cmath>

IMPLEMENT_KALV_CLASS(UMovementComponent)
{
	KPROP(UpdatedComponent);
	KPROP(Velocity);
	KPROP(bConstrainToPlane);
}

UMovementComponent::UMovementComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent) { UpdatedComponent = NewUpdatedComponent; }

void UMovementComponent::OnRegister()
{
	Super::OnRegister();
	// The owner's root is only a fallback, so a component picked earlier through
	// SetUpdatedComponent survives registration.
	if (!UpdatedComponent)
	{
		if (AActor* Owner = GetOwner())
		{
			UpdatedComponent = Owner->GetRootComponent();
		}
	}
}

IMPLEMENT_KALV_CLASS(UPawnMovementComponent) {}

APawn* UPawnMovementComponent::GetPawnOwner() const { return Cast<APawn>(GetOwner()); }

// Input is kept on the pawn, not here. With an owner that is no pawn it is dropped, and the two
// getters below give zero.
void UPawnMovementComponent::AddInputVector(FVector WorldVector, bool bForce)
{
	if (APawn* P = GetPawnOwner())
	{
		P->AddMovementInput(WorldVector, 1.f, bForce);
	}
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
	const APawn* P = GetPawnOwner();
	return P ? P->GetPendingMovementInputVector() : FVector::ZeroVector;
}

FVector UPawnMovementComponent::ConsumeInputVector()
{
	APawn* P = GetPawnOwner();
	return P ? P->ConsumeMovementInputVector() : FVector::ZeroVector;
}

IMPLEMENT_KALV_CLASS(UCharacterMovementComponent)
{
	KPROP(GravityScale);
	KPROP(MaxStepHeight);
	KPROP(JumpZVelocity);
	KPROP(MaxWalkSpeed);
	KPROP(MaxWalkSpeedCrouched);
	KPROP(MaxFlySpeed);
	KPROP(MinAnalogWalkSpeed);
	KPROP(MaxAcceleration);
	KPROP(BrakingDecelerationWalking);
	KPROP(BrakingDecelerationFalling);
	KPROP(GroundFriction);
	KPROP(BrakingFrictionFactor);
	KPROP(AirControl);
	KPROP(Mass);
	KPROP(RotationRate);
	KPROP(bOrientRotationToMovement);
	KPROP(bUseControllerDesiredRotation);
}

UCharacterMovementComponent::UCharacterMovementComponent() {}

// Each condition stands for work a tick would still have to do: a fall to finish, speed to brake,
// a stored launch, unread input or a jump still pushing.
bool UCharacterMovementComponent::KalvTickCanRest() const
{
	const ACharacter* Character = GetCharacterOwner();
	return IsMovingOnGround() && Velocity.IsNearlyZero() && !bHasPendingLaunch && GetPendingInputVector().IsNearlyZero() &&
	       (!Character || !Character->IsJumpProvidingForce());
}

ACharacter* UCharacterMovementComponent::GetCharacterOwner() const { return Cast<ACharacter>(GetOwner()); }

float UCharacterMovementComponent::GetMaxSpeed() const
{
	switch (MovementMode)
	{
	case MOVE_Flying: return MaxFlySpeed;
	case MOVE_Custom: return MaxCustomMovementSpeed;
	default: return MaxWalkSpeed;
	}
}

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode)
{
	MovementMode = NewMovementMode;
	// Entering a ground mode takes the present height as the one a later fall lands on.
	if (UpdatedComponent && IsMovingOnGround())
	{
		GroundZ = UpdatedComponent->GetComponentLocation().Z;
	}
}

bool UCharacterMovementComponent::DoJump(bool)
{
	if (!IsMovingOnGround())
	{
		return false;
	}
	// Max keeps a rise that is already faster: with a JumpZVelocity of 420, a Velocity.Z of 0
	// becomes 420 and one of 500 stays.
	Velocity.Z = FMath::Max(static_cast<double>(Velocity.Z), static_cast<double>(JumpZVelocity));
	MovementMode = MOVE_Falling;
	return true;
}

// Only stores the launch for the next tick. A second call before that tick replaces the first
// rather than adding to it.
void UCharacterMovementComponent::Launch(const FVector& LaunchVel)
{
	PendingLaunchVelocity = LaunchVel;
	bHasPendingLaunch = true;
}

void UCharacterMovementComponent::BeginPlay()
{
	Super::BeginPlay();
	if (UpdatedComponent)
	{
		GroundZ = UpdatedComponent->GetComponentLocation().Z;
	}
}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	ACharacter* Character = GetCharacterOwner();
	if (!Character || !UpdatedComponent || DeltaTime <= 0.f)
	{
		return;
	}
	// Runs before the mode switch, so that a jump begun here is already moved as a fall in this
	// frame.
	Character->CheckJumpInput(DeltaTime);
	if (bHasPendingLaunch)
	{
		// Coming after the jump check and replacing the whole velocity, a launch wins over a jump
		// made in the same frame.
		Velocity = PendingLaunchVelocity;
		MovementMode = MOVE_Falling;
		bHasPendingLaunch = false;
	}
	// Limits the length to 1 so that diagonal input is no stronger: (1, 1, 0) becomes about (0.71,
	// 0.71, 0). Shorter input keeps its analog strength.
	const FVector Input = ConsumeInputVector().GetClampedToMaxSize(1.0);
	switch (MovementMode)
	{
	case MOVE_Walking:
	case MOVE_NavWalking: PhysWalking(DeltaTime, Input); break;
	case MOVE_Falling: PhysFalling(DeltaTime, Input); break;
	case MOVE_Flying:
		Acceleration = Input * static_cast<double>(MaxAcceleration);
		Velocity = (Velocity + Acceleration * static_cast<double>(DeltaTime)).GetClampedToMaxSize(MaxFlySpeed);
		MoveWithSlide(Velocity * static_cast<double>(DeltaTime));
		break;
	default: break;
	}
	PhysicsRotation(DeltaTime);
	UpdatedComponent->ComponentVelocity = Velocity;
}

void UCharacterMovementComponent::PhysWalking(float DeltaTime, const FVector& InInput)
{
	FVector Input(InInput.X, InInput.Y, 0.0);
	const double Analog = FMath::Min(1.0, Input.Size());
	const double Dt = DeltaTime;
	Acceleration = Input * static_cast<double>(MaxAcceleration);
	Velocity.Z = 0.0;
	if (!Acceleration.IsNearlyZero())
	{
		// Partial input lowers the top speed: with a MaxWalkSpeed of 600, half input allows 300,
		// though not less than MinAnalogWalkSpeed.
		const double MaxSpeed = FMath::Max(static_cast<double>(MaxWalkSpeed) * Analog, static_cast<double>(MinAnalogWalkSpeed));
		// Friction turns the velocity towards the input, then the input accelerates it.
		const FVector AccelDir = Acceleration.GetSafeNormal();
		const double Speed = Velocity.Size();
		// Goes part of the way to the same speed along the input. With friction 8 and a step of
		// 0.016 the share is 0.128, so (100, 0) steered towards (0, 1) becomes (87.2, 12.8). The
		// cap of 1 keeps a long frame from overshooting.
		Velocity = Velocity - (Velocity - AccelDir * Speed) * FMath::Min(Dt * GroundFriction, 1.0);
		Velocity = (Velocity + Acceleration * Dt).GetClampedToMaxSize(MaxSpeed);
	}
	else if (!Velocity.IsNearlyZero())
	{
		const double Friction = static_cast<double>(GroundFriction) * BrakingFrictionFactor;
		const FVector Old = Velocity;
		const FVector Reverse = -(Velocity * Friction + Velocity.GetSafeNormal() * static_cast<double>(BrakingDecelerationWalking));
		Velocity += Reverse * Dt;
		// A velocity pointing against the old one means braking went past zero, so the character
		// stops instead of sliding backwards. For example, 20 slowed by 2368 per second over 0.01
		// s would end near -3.7.
		if ((Velocity | Old) <= 0.0)
		{
			Velocity = FVector::ZeroVector;
		}
	}
	MoveWithSlide(Velocity * Dt);
	// Sliding along a slanted surface can change the height, so the ground is read again after the
	// move.
	GroundZ = UpdatedComponent->GetComponentLocation().Z;
}

// Sweeps the move, stops short of what it hits and spends the rest along the surface. Without a
// world, or when the moved component is no primitive, there is nothing to sweep and the whole move
// is made at once.
void UCharacterMovementComponent::MoveWithSlide(const FVector& Delta)
{
	const UWorld* World = GetWorld();
	const UPrimitiveComponent* Mover = Cast<UPrimitiveComponent>(UpdatedComponent.Get());
	// Short of a surface by this much, so the next sweep starts outside it.
	constexpr double Skin = 0.1;
	FVector Remaining = Delta;
	// A corner takes two surfaces; a third pass would only meet one of them again.
	for (int32 Pass = 0; Pass < 3 && !Remaining.IsNearlyZero(); ++Pass)
	{
		const FVector Start = UpdatedComponent->GetComponentLocation();
		FHitResult Hit;
		if (!World || !Mover || !World->KalvSweep(Hit, Mover, Start, Start + Remaining))
		{
			UpdatedComponent->SetWorldLocation(Start + Remaining);
			return;
		}
		const FVector Normal = Hit.Normal;
		// Back along the way it came, so that no surface it reached, this one or another met at the
		// same time (a corner), is nearer than the skin.
		const FVector Direction = Remaining.GetSafeNormal();
		// Dividing by the cosine keeps the gap along the normal at the skin width: head-on it
		// backs off 0.1, at a cosine of 0.5 it backs off 0.2. The lower bound limits this to 100
		// units for a grazing hit.
		const double Back = Skin / FMath::Max(std::abs(Direction | Normal), 1e-3);
		UpdatedComponent->SetWorldLocation(Start + Direction * FMath::Max(0.0, static_cast<double>(Hit.Distance) - Back));
		// Hit.Time is the fraction travelled, so a move of 10 that hits at 0.4 has 6 left, from
		// which the part going into the surface is then taken out.
		Remaining = Remaining * (1.0 - static_cast<double>(Hit.Time));
		Remaining -= Normal * (Remaining | Normal);
		if ((Velocity | Normal) < 0.0)
		{
			Velocity -= Normal * (Velocity | Normal);
		}
	}
}

void UCharacterMovementComponent::PhysFalling(float DeltaTime, const FVector& InInput)
{
	const double Dt = DeltaTime;
	const FVector Input(InInput.X, InInput.Y, 0.0);
	Acceleration = Input * static_cast<double>(MaxAcceleration);
	const FVector AirAcceleration = Acceleration * static_cast<double>(AirControl);
	FVector Horizontal(Velocity.X, Velocity.Y, 0.0);
	const double SpeedBefore = Horizontal.Size();
	Horizontal += AirAcceleration * Dt;
	// Air control steers but does not speed the character past what it had or could walk.
	Horizontal = Horizontal.GetClampedToMaxSize(FMath::Max(SpeedBefore, static_cast<double>(MaxWalkSpeed)));
	Velocity = FVector(Horizontal.X, Horizontal.Y, Velocity.Z + GetGravityZ() * Dt);
	// Across, against the walls; up and down, to the height it lands at.
	MoveWithSlide(FVector(Velocity.X, Velocity.Y, 0.0) * Dt);
	FVector NewLocation = UpdatedComponent->GetComponentLocation() + FVector(0.0, 0.0, Velocity.Z * Dt);
	bool bLanded = false;
	// Only a body that is not rising can land. From 3 above GroundZ at a speed of -300, a step of
	// 0.016 would end 1.8 below it, so the height is set to GroundZ.
	if (NewLocation.Z <= GroundZ && Velocity.Z <= 0.0)
	{
		NewLocation.Z = GroundZ;
		Velocity.Z = 0.0;
		MovementMode = MOVE_Walking;
		bLanded = true;
	}
	// Position, speed and mode are settled before Landed is called, so a handler finds the
	// character standing and can start a new jump.
	UpdatedComponent->SetWorldLocation(NewLocation);
	if (bLanded)
	{
		// No sweep found the floor, so the hit passed on is built by hand, at the landing point
		// and facing straight up.
		FHitResult Hit(NewLocation, NewLocation);
		Hit.bBlockingHit = true;
		Hit.Location = Hit.ImpactPoint = NewLocation;
		Hit.Normal = Hit.ImpactNormal = FVector::UpVector;
		if (ACharacter* Character = GetCharacterOwner())
		{
			Character->Landed(Hit);
		}
	}
}

// Turns yaw only and sets pitch and roll to zero. Facing the movement takes precedence when both
// options are on.
void UCharacterMovementComponent::PhysicsRotation(float DeltaTime)
{
	if (!bOrientRotationToMovement && !bUseControllerDesiredRotation)
	{
		return;
	}
	const FRotator Current = UpdatedComponent->GetComponentRotation();
	FRotator Desired = Current;
	if (bOrientRotationToMovement)
	{
		if (Acceleration.SizeSquared2D() < UE_KINDA_SMALL_NUMBER)
		{
			return;
		}
		Desired = Acceleration.GetSafeNormal2D().Rotation();
	}
	else if (const APawn* P = GetPawnOwner(); P && P->GetController())
	{
		Desired = P->GetControlRotation();
	}
	else
	{
		return;
	}
	// A negative rate turns at once, since no normalized difference exceeds 180 degrees. Otherwise
	// the step is limited, for example to 6 degrees at 360 per second over 1/60 s.
	const double MaxStep = RotationRate.Yaw < 0.0 ? 360.0 : RotationRate.Yaw * DeltaTime;
	// Normalizing picks the short way round: from 170 to -170 the raw -340 becomes 20.
	const double Difference = FRotator::NormalizeAxis(Desired.Yaw - Current.Yaw);
	const double Step = FMath::Clamp(Difference, -MaxStep, MaxStep);
	UpdatedComponent->SetWorldRotation(FRotator(0.0, FRotator::NormalizeAxis(Current.Yaw + Step), 0.0));
}

IMPLEMENT_KALV_CLASS(UProjectileMovementComponent)
{
	KPROP(InitialSpeed);
	KPROP(MaxSpeed);
	KPROP(bRotationFollowsVelocity);
	KPROP(bShouldBounce);
	KPROP(Bounciness);
	KPROP(Friction);
	KPROP(ProjectileGravityScale);
	KPROP(bSimulationEnabled);
}

// A unit forward direction, which BeginPlay turns to the component's facing and scales to
// InitialSpeed.
UProjectileMovementComponent::UProjectileMovementComponent() { Velocity = FVector(1.0, 0.0, 0.0); }

void UProjectileMovementComponent::SetVelocityInLocalSpace(FVector NewVelocity)
{
	Velocity = UpdatedComponent ? UpdatedComponent->GetComponentQuat().RotateVector(NewVelocity) : NewVelocity;
}

void UProjectileMovementComponent::BeginPlay()
{
	Super::BeginPlay();
	if (!UpdatedComponent)
	{
		return;
	}
	// The starting velocity is given along the component's axes.
	FVector World = UpdatedComponent->GetComponentQuat().RotateVector(Velocity.IsNearlyZero() ? FVector(1.0, 0.0, 0.0) : Velocity);
	// InitialSpeed replaces the length and keeps the direction, while 0 leaves the given speed.
	// MaxSpeed then limits the result, with 0 meaning no limit.
	if (InitialSpeed > 0.f)
	{
		World = World.GetSafeNormal() * static_cast<double>(InitialSpeed);
	}
	if (MaxSpeed > 0.f)
	{
		World = World.GetClampedToMaxSize(MaxSpeed);
	}
	Velocity = World;
}

void UProjectileMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (!bSimulationEnabled || !UpdatedComponent || DeltaTime <= 0.f)
	{
		return;
	}
	const double Dt = DeltaTime;
	Velocity.Z += -980.0 * ProjectileGravityScale * Dt;
	if (MaxSpeed > 0.f)
	{
		Velocity = Velocity.GetClampedToMaxSize(MaxSpeed);
	}
	// A hit handler reads the velocity the body hit with, not the last frame's.
	UpdatedComponent->ComponentVelocity = Velocity;
	const FVector Start = UpdatedComponent->GetComponentLocation();
	const FVector End = Start + Velocity * Dt;
	FHitResult Hit;
	const UWorld* World = GetWorld();
	UPrimitiveComponent* Mover = Cast<UPrimitiveComponent>(UpdatedComponent.Get());
	if (World && Mover && World->KalvSweep(Hit, Mover, Start, End))
	{
		// Placed at the contact before the handlers run, so they find it there. The rest of this
		// frame's travel is dropped, and a bounce goes on from here next tick.
		UpdatedComponent->SetWorldLocation(Hit.Location);
		AActor* OtherActor = Hit.GetActor();
		UPrimitiveComponent* OtherComp = Hit.GetComponent();
		Mover->DispatchOnComponentHit(OtherActor, OtherComp, FVector::ZeroVector, Hit);
		if (OtherComp && IsValid(OtherComp))
		{
			// The other side gets the same hit seen from its end, with this owner and component as
			// the other party and the normal turned round.
			FHitResult Reverse = Hit;
			Reverse.HitActor = GetOwner();
			Reverse.Component = Mover;
			Reverse.Normal = Reverse.ImpactNormal = -Hit.Normal;
			OtherComp->DispatchOnComponentHit(GetOwner(), Mover, FVector::ZeroVector, Reverse);
		}
		// A hit handler may have destroyed this component or cleared the one it moves.
		if (!IsValid(this) || !UpdatedComponent)
		{
			return;
		}
		if (bShouldBounce)
		{
			const FVector N = Hit.Normal;
			const FVector Normal = N * (Velocity | N);
			const FVector Tangent = Velocity - Normal;
			// Friction slows the part along the surface and Bounciness returns the part into it:
			// (100, 0, -200) on a floor with Friction 0.2 and Bounciness 0.6 leaves as (80, 0,
			// 120).
			Velocity = Tangent * (1.0 - FMath::Clamp(static_cast<double>(Friction), 0.0, 1.0)) - Normal * static_cast<double>(Bounciness);
		}
		else
		{
			Velocity = FVector::ZeroVector;
			// Makes later ticks return early, so the projectile stays where it hit until the flag
			// is set again.
			bSimulationEnabled = false;
		}
	}
	else
	{
		UpdatedComponent->SetWorldLocation(End);
	}
	if (bRotationFollowsVelocity && !Velocity.IsNearlyZero())
	{
		UpdatedComponent->SetWorldRotation(Velocity.Rotation());
	}
	// Written a second time because a bounce or a stop has changed the velocity since the handlers
	// read it.
	UpdatedComponent->ComponentVelocity = Velocity;
}
