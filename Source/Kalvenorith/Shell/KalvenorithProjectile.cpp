/*
 * Sets up a fast bouncing sphere and handles what it strikes. The sphere is at once the root, the
 * collision body and the component that the movement moves, so the actor travels with it. Its hit
 * event leads to OnHit, which either ignores the contact or pushes the other body and ends the
 * projectile.
 */
#include "Shell/KalvenorithProjectile.h"

IMPLEMENT_KALV_CLASS(AKalvenorithProjectile)
{
	KPROP(CollisionComp);
	KPROP(ProjectileMovement);
	KFUNC(OnHit);
}

AKalvenorithProjectile::AKalvenorithProjectile()
{
	CollisionComp = CreateDefaultSubobject<USphereComponent>(TEXT("SphereComp"));
	CollisionComp->InitSphereRadius(5.f);
	CollisionComp->SetCollisionProfileName(FName(TEXT("Projectile")));
	CollisionComp->OnComponentHit.AddDynamic(this, &AKalvenorithProjectile::OnHit);
	CollisionComp->SetWalkableSlopeOverride(FWalkableSlopeOverride(WalkableSlope_Unwalkable, 0.f));
	CollisionComp->CanCharacterStepUpOn = ECB_No;
	RootComponent = CollisionComp.Get();

	ProjectileMovement = CreateDefaultSubobject<UProjectileMovementComponent>(TEXT("ProjectileComp"));
	ProjectileMovement->SetUpdatedComponent(CollisionComp.Get());
	ProjectileMovement->InitialSpeed = 3000.f;
	ProjectileMovement->MaxSpeed = 3000.f;
	ProjectileMovement->bRotationFollowsVelocity = true;
	ProjectileMovement->bShouldBounce = true;

	InitialLifeSpan = 3.0f;
}

void AKalvenorithProjectile::OnHit(
    UPrimitiveComponent* HitComp, AActor* OtherActor, UPrimitiveComponent* OtherComp, FVector NormalImpulse, const FHitResult& Hit)
{
	// Only a body that simulates is pushed; walls and static props just bounce the ball.
	if (OtherActor == nullptr || OtherActor == this || OtherComp == nullptr || !OtherComp->IsSimulatingPhysics())
	{
		return;
	}
	const FVector Donde = GetRootComponent() ? GetActorLocation() : FVector::ZeroVector;
	// At the full speed of 3000 the impulse has a magnitude of 300000. Velocity and location come
	// from this actor, so the push precedes Destroy.
	OtherComp->AddImpulseAtLocation(GetVelocity() * 100.0, Donde);
	Destroy();
}
