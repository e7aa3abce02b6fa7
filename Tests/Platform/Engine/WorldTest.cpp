/*
 * Runs a test world frame by frame and checks how its actors and components respond: overlap
 * events, attachment and visibility, cursor hits, walking, jumping and walls. A test picks actors
 * out of the fixture's world, changes them or injects input, then advances the engine loop with a
 * fixed time step and reads the result. Events arrive as strings in a listener's log, so their
 * order and number can be compared. The tick between a change and its check matters, since that is
 * where overlaps, hover, clicks and movement are worked out.
 */
#include "EngineTestClasses.h"

#include "Engine/Assets/StaticMesh.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/StaticMeshActor.h"
#include "Engine/GameFramework/TriggerBox.h"
#include "Engine/Loop/InputInjection.h"

namespace
{
	ACharacter* Player(UWorld* World) { return UGameplayStatics::GetPlayerCharacter(World, 0); }
}

TEST_F(FEngineWorldTest, TriggerBoxReportsActorsEnteringAndLeaving)
{
	ATriggerBox* Door = Find<ATriggerBox>(TEXT("Puerta"));
	AKalvTestTicker* Listener = Find<AKalvTestTicker>(TEXT("RelojRapido"));
	ACharacter* Character = Player(World());
	ASSERT_TRUE(Door && Listener && Character);
	EXPECT_TRUE(Door->IsHidden());
	Door->OnActorBeginOverlap.AddDynamic(Listener, &AKalvTestTicker::OnBegin);
	Door->OnActorEndOverlap.AddDynamic(Listener, &AKalvTestTicker::OnEnd);
	const FString Name = Character->GetName();

	// Nobody stands in the box yet, so these frames show that the log starts empty and that later
	// entries come from the moves below.
	FEngineLoop::Get().AdvanceFrames(3, 0.1f);
	EXPECT_TRUE(Listener->Log.IsEmpty());

	// The door is 100 units either side of (1000, 0, 100); the capsule is 34 wide.
	Character->SetActorLocation(FVector(880.0, 0.0, 100.0));
	// The capsule's centre at X 880 is outside the box, which starts at 900, but with a radius of
	// 34 it reaches 914. Three frames must still give a single entry: an overlap is reported on
	// entry, not once per frame.
	FEngineLoop::Get().AdvanceFrames(3, 0.1f);
	EXPECT_EQ(Listener->Log, (TArray<FString>{TEXT("begin ") + Name}));
	EXPECT_TRUE(Door->IsOverlappingActor(Character));
	EXPECT_TRUE(Character->IsOverlappingActor(Door));

	// Still touching at the edge: the capsule reaches from 76 to 144, the door to 100.
	Character->SetActorLocation(FVector(1000.0, 110.0, 100.0));
	FEngineLoop::Get().Tick(0.1f);
	EXPECT_EQ(Listener->Log.Num(), 1);

	// At Y 300 the capsule spans 266 to 334, clear of the box's edge at 100, so the next tick
	// reports the end.
	Character->SetActorLocation(FVector(1000.0, 300.0, 100.0));
	FEngineLoop::Get().Tick(0.1f);
	EXPECT_EQ(Listener->Log, (TArray<FString>{TEXT("begin ") + Name, TEXT("end ") + Name}));
	EXPECT_FALSE(Door->IsOverlappingActor(Character));

	// Leaving by being destroyed also ends the overlap.
	Character->SetActorLocation(FVector(1000.0, 0.0, 100.0));
	// This tick logs a second begin, the third entry, and so sets up the overlap that destruction
	// has to end.
	FEngineLoop::Get().Tick(0.1f);
	Character->Destroy();
	// No tick runs between Destroy and this check, so the end event has to be delivered inside
	// Destroy itself.
	EXPECT_EQ(Listener->Log.Num(), 4);
	EXPECT_EQ(Listener->Log.Last(), TEXT("end ") + Name);
	// The next frame must not report the same end again for an actor that is already gone.
	FEngineLoop::Get().Tick(0.1f);
	EXPECT_EQ(Listener->Log.Num(), 4);
}

TEST_F(FEngineWorldTest, OverlapsNeedBothSidesToAskForThem)
{
	ATriggerBox* Door = Find<ATriggerBox>(TEXT("Puerta"));
	AKalvTestTicker* Listener = Find<AKalvTestTicker>(TEXT("RelojRapido"));
	ACharacter* Character = Player(World());
	Door->OnActorBeginOverlap.AddDynamic(Listener, &AKalvTestTicker::OnBegin);
	// With its overlap events off, the capsule stays silent even though the character is put at
	// the middle of the door.
	Character->GetCapsuleComponent()->SetGenerateOverlapEvents(false);
	Character->SetActorLocation(FVector(1000.0, 0.0, 100.0));
	FEngineLoop::Get().AdvanceFrames(2, 0.1f);
	EXPECT_TRUE(Listener->Log.IsEmpty());
	// Both sides change before the next tick, so no frame sees a capsule that reports and a door
	// that can be queried at the same time.
	Character->GetCapsuleComponent()->SetGenerateOverlapEvents(true);
	Door->GetCollisionComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	FEngineLoop::Get().AdvanceFrames(2, 0.1f);
	EXPECT_TRUE(Listener->Log.IsEmpty());
	// The character has not moved since it was placed in the box. One tick is enough, so an
	// overlap is found from where things stand and not only from movement.
	Door->GetCollisionComponent()->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
	FEngineLoop::Get().Tick(0.1f);
	EXPECT_EQ(Listener->Log.Num(), 1);
}

TEST_F(FEngineWorldTest, ComponentsMadeAtRunTimeFollowTheirParentsAndTheirVisibility)
{
	AStaticMeshActor* Screen = Find<AStaticMeshActor>(TEXT("Pantalla"));
	ASSERT_TRUE(Screen);
	USceneComponent* Root = Screen->GetRootComponent();
	USceneComponent* Child = NewObject<USceneComponent>(Screen, FName(TEXT("Hijo")));
	// The two components join the tree in different ways: this one is attached before it gets its
	// offset, and the grandchild uses SetupAttachment before it is registered. Both must end up
	// following the root.
	Child->AttachToComponent(Root, FAttachmentTransformRules::KeepRelativeTransform);
	Child->SetRelativeLocation(FVector(0.0, 0.0, 10.0));
	Child->RegisterComponent();
	UStaticMeshComponent* Grandchild = NewObject<UStaticMeshComponent>(Screen, FName(TEXT("Nieto")));
	Grandchild->SetupAttachment(Child);
	Grandchild->RegisterComponent();
	// Only raw pointers are held here, so the new components survive the collection through
	// references held by the actor or the attachment tree.
	CollectGarbage();
	ASSERT_TRUE(IsValid(Grandchild));
	EXPECT_TRUE(Screen->GetComponents().Contains(Grandchild));
	EXPECT_TRUE(Grandchild->HasBegunPlay());
	// The actor stands at (400, 0, 100), the child adds 10 in Z and the grandchild adds nothing,
	// which gives 110.
	EXPECT_TRUE(Grandchild->GetComponentLocation().Equals(FVector(400.0, 0.0, 110.0)));

	Screen->SetActorLocation(FVector(0.0, 100.0, 0.0));
	// The middle value is yaw. The child's offset lies along Z, so the turn leaves its position
	// alone and only swings its forward vector from +X to +Y.
	Screen->SetActorRotation(FRotator(0.0, 90.0, 0.0));
	EXPECT_TRUE(Grandchild->GetComponentLocation().Equals(FVector(0.0, 100.0, 10.0), 1e-6));
	EXPECT_TRUE(Child->GetForwardVector().Equals(FVector(0.0, 1.0, 0.0), 1e-6));

	// The second argument passes the change on to the children.
	Root->SetVisibility(false, true);
	EXPECT_FALSE(Root->IsVisible());
	EXPECT_FALSE(Child->IsVisible());
	EXPECT_FALSE(Grandchild->IsVisible());
	// Without passing it on, only the root's own flag changes, so the child stays hidden under a
	// visible parent.
	Root->SetVisibility(true, false);
	EXPECT_TRUE(Root->IsVisible());
	EXPECT_FALSE(Child->IsVisible());
	Child->SetVisibility(true, true);
	EXPECT_TRUE(Grandchild->IsVisible());

	TWeakObjectPtr<USceneComponent> WeakChild = Child;
	Child->DestroyComponent();
	// The weak pointer goes invalid as soon as the component is destroyed, without waiting for a
	// collection.
	EXPECT_FALSE(WeakChild.IsValid());
	EXPECT_FALSE(Screen->GetComponents().ContainsByPredicate(
	    [](const TObjectPtr<UActorComponent>& C) { return C->GetFName() == FName(TEXT("Hijo")); }));
	// The grandchild stays where it was, without a parent.
	EXPECT_EQ(Grandchild->GetAttachParent(), nullptr);
	// Its place came entirely from its parents, so detaching has to turn that into a position of
	// its own; otherwise it would jump.
	EXPECT_TRUE(Grandchild->GetComponentLocation().Equals(FVector(0.0, 100.0, 10.0), 1e-6));
}

TEST_F(FEngineWorldTest, CursorTracesClicksAndHoverReachTheComponentUnderIt)
{
	APlayerController* Controller = World()->GetFirstPlayerController();
	ACameraActor* Camera = Find<ACameraActor>(TEXT("CamaraSeguridad"));
	AStaticMeshActor* Screen = Find<AStaticMeshActor>(TEXT("Pantalla"));
	UStaticMeshComponent* Mesh = Screen->GetStaticMeshComponent();
	Controller->SetViewTargetWithBlend(Camera, 0.5f);
	// The view target is the camera at once, before any tick and in spite of the blend time.
	EXPECT_EQ(Controller->GetViewTarget(), Camera);
	Controller->bEnableClickEvents = true;
	Controller->bEnableMouseOverEvents = true;
	// Held here: nothing else keeps the sink alive across frames.
	TObjectPtr<UKalvTestSink> Sink = NewObject<UKalvTestSink>(Screen);
	Mesh->OnClicked.AddDynamic(Sink.Get(), &UKalvTestSink::OnComponentClicked);
	Screen->OnClicked.AddDynamic(Sink.Get(), &UKalvTestSink::OnActorClicked);
	Screen->OnReleased.AddDynamic(Sink.Get(), &UKalvTestSink::OnActorReleased);
	Screen->OnBeginCursorOver.AddDynamic(Sink.Get(), &UKalvTestSink::OnCursorOver);
	Screen->OnEndCursorOver.AddDynamic(Sink.Get(), &UKalvTestSink::OnCursorOut);

	float X = 0.f;
	float Y = 0.f;
	// There is no cursor position until the first mouse input arrives.
	EXPECT_FALSE(Controller->GetMousePosition(X, Y));
	FInputInjection::MouseMove(640.f, 360.f);
	FEngineLoop::Get().Tick(0.1f);
	ASSERT_TRUE(Controller->GetMousePosition(X, Y));
	EXPECT_FLOAT_EQ(X, 640.f);
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("over Pantalla")}));

	// The camera sits at (0, 0, 100) looking along X; the screen's box spans X 350 to 450.
	FHitResult Hit;
	ASSERT_TRUE(Controller->GetHitResultUnderCursor(ECC_Visibility, false, Hit));
	EXPECT_EQ(Hit.GetActor(), Screen);
	EXPECT_EQ(Hit.GetComponent(), Mesh);
	// From the camera at X 0 to the near face at X 350. The normal points back along -X, towards
	// the camera.
	EXPECT_NEAR(Hit.Distance, 350.f, 0.01f);
	EXPECT_TRUE(Hit.ImpactNormal.Equals(FVector(-1.0, 0.0, 0.0)));
	FVector2D Projected;
	ASSERT_TRUE(Controller->ProjectWorldLocationToScreen(FVector(400.0, 0.0, 100.0), Projected));
	// Projection is the reverse of the cursor trace: a point straight ahead of the camera lands on
	// the pixel the cursor is at.
	EXPECT_TRUE(Projected.Equals(FVector2D(640.0, 360.0), 1e-6));

	FInputInjection::Click(640.f, 360.f);
	FEngineLoop::Get().Tick(0.1f);
	// One injected click gives both press and release within a single tick. The actor hears of the
	// click before its component, and "over" is not repeated because the cursor never left.
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("over Pantalla"), TEXT("clicked Pantalla LeftMouseButton"),
	                            TEXT("component StaticMeshComponent0"), TEXT("released Pantalla")}));

	Sink->Events.Empty();
	// This point misses the screen, so the actor hears only that the cursor left, and the click
	// reaches nothing.
	FInputInjection::MouseMove(5.f, 5.f);
	FInputInjection::Click(5.f, 5.f);
	FEngineLoop::Get().Tick(0.1f);
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("out Pantalla")}));
	EXPECT_FALSE(Controller->GetHitResultUnderCursor(ECC_Visibility, false, Hit));

	// Without click events the controller leaves the scene alone.
	Sink->Events.Empty();
	Controller->bEnableClickEvents = false;
	Controller->bEnableMouseOverEvents = false;
	FInputInjection::Click(640.f, 360.f);
	FEngineLoop::Get().Tick(0.1f);
	EXPECT_TRUE(Sink->Events.IsEmpty());
}

TEST_F(FEngineWorldTest, CharacterWalksWithInputAndComesBackFromAJump)
{
	ACharacter* Character = Player(World());
	ASSERT_TRUE(Character && Character->GetController());
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Movement->MaxWalkSpeed = 500.f;
	Movement->bOrientRotationToMovement = true;
	// Keeps the controller's yaw out of it, so the direction of movement alone decides where the
	// character faces.
	Character->bUseControllerRotationYaw = false;
	const FVector Start = Character->GetActorLocation();

	for (int32 Frame = 0; Frame < 20; ++Frame)
	{
		// Input is added again for each frame; once the loop stops adding it, the character
		// brakes.
		Character->AddMovementInput(FVector(0.0, 1.0, 0.0), 1.f);
		FEngineLoop::Get().Tick(0.05f);
	}
	const FVector Moved = Character->GetActorLocation() - Start;
	EXPECT_GT(Moved.Y, 100.0);
	// Twenty steps of 0.05 make one second, so 500 units is the most it can cover. The lower bound
	// of 100 leaves room for speeding up from rest.
	EXPECT_LE(Moved.Y, 500.0 * 1.0 + 1.0);
	EXPECT_NEAR(Moved.X, 0.0, 1e-6);
	EXPECT_NEAR(Moved.Z, 0.0, 1e-6);
	EXPECT_LE(Character->GetVelocity().Size(), 500.0 + 1e-3);
	// Turned towards where it walks: +Y is yaw 90.
	EXPECT_NEAR(Character->GetActorRotation().Yaw, 90.0, 1e-3);

	// Without input it brakes to a stop.
	FEngineLoop::Get().AdvanceSeconds(2.0, 0.05f);
	EXPECT_TRUE(Character->GetVelocity().IsNearlyZero());

	const double GroundZ = Character->GetActorLocation().Z;
	Character->Jump();
	// Checked while still in the air; the two seconds that follow are enough to land at the same
	// height it left from.
	FEngineLoop::Get().AdvanceSeconds(0.2, 0.05f);
	EXPECT_TRUE(Movement->IsFalling());
	EXPECT_GT(Character->GetActorLocation().Z, GroundZ + 10.0);
	FEngineLoop::Get().AdvanceSeconds(2.0, 0.05f);
	EXPECT_TRUE(Movement->IsMovingOnGround());
	EXPECT_NEAR(Character->GetActorLocation().Z, GroundZ, 1e-6);
}

namespace
{
	// A cube scaled to Size (units), standing at Center, that blocks what moves into it.
	AStaticMeshActor* Muro(UWorld* World, const FVector& Center, const FVector& Size)
	{
		AStaticMeshActor* Wall = World->SpawnActor<AStaticMeshActor>(Center, FRotator::ZeroRotator);
		Wall->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
		// The cube measures 100 units a side at scale 1, so a size of (3000, 10, 400) becomes a
		// scale of (30, 0.1, 4).
		Wall->SetActorScale3D(Size / 100.0);
		return Wall;
	}
}

TEST_F(FEngineWorldTest, ACharacterStopsAtAWallAndSlidesAlongIt)
{
	ACharacter* Character = Player(World());
	ASSERT_TRUE(Character && Character->GetController());
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Movement->MaxWalkSpeed = 600.f;
	const double Radio = Character->GetCapsuleComponent()->GetScaledCapsuleRadius();
	const FVector Inicio = Character->GetActorLocation();
	// Walls thinner than what a step covers (600 units a second, steps of a tenth): a wall across +Y
	// whose near face is 300 ahead, and one across +X closing a corner 400 to the right.
	const double CaraY = Inicio.Y + 300.0;
	const double CaraX = Inicio.X + 400.0;
	// Half the thickness is added to the centre so that the near face lies exactly on CaraY. The
	// second wall is 2000 long and centred 1000 before that face, so it ends right at it and
	// leaves no gap in the corner.
	Muro(World(), FVector(Inicio.X, CaraY + 5.0, Inicio.Z), FVector(3000, 10, 400));
	Muro(World(), FVector(CaraX + 5.0, CaraY - 1000.0, Inicio.Z), FVector(10, 2000, 400));

	struct FCaso
	{
		const char* Nombre;
		FVector Entrada;
		// Measured from Inicio, not from where the case begins. A negative X means there is no
		// exact position to compare, only a distance to exceed.
		FVector2D Esperado;
	};
	// The cases run in order on the same character, each starting where the last one ended. With a
	// radius of 34 the first two expect (0, 266) and (366, 266).
	const FCaso Casos[] = {
	    // Straight at the wall: stopped just short of it.
	    {"into the wall", {0, 1, 0}, {0, 300 - Radio}},
	    // At an angle: along the wall to the corner, where both walls hold it.
	    {"along the wall into the corner", {1, 1, 0}, {400 - Radio, 300 - Radio}},
	    // Away from the wall the character walks freely again.
	    {"back off", {-1, -1, 0}, {-1, -1}},
	};
	for (const FCaso& C : Casos)
	{
		for (int32 Frame = 0; Frame < 40; ++Frame)
		{
			Character->AddMovementInput(C.Entrada, 1.f);
			FEngineLoop::Get().Tick(0.1f);
			const FVector Aqui = Character->GetActorLocation();
			// Checked on every frame, so passing through a wall and coming back would not go
			// unnoticed.
			ASSERT_LE(Aqui.Y, CaraY - Radio + 1e-6) << C.Nombre << ": through the wall at frame " << Frame;
			ASSERT_LE(Aqui.X, CaraX - Radio + 1e-6) << C.Nombre << ": through the corner at frame " << Frame << " " << Aqui.Y;
		}
		const FVector Movido = Character->GetActorLocation() - Inicio;
		if (C.Esperado.X >= 0)
		{
			EXPECT_NEAR(Movido.X, C.Esperado.X, 0.5) << C.Nombre;
			EXPECT_NEAR(Movido.Y, C.Esperado.Y, 0.5) << C.Nombre;
		}
		else
		{
			// Starting from the corner, the character must have backed off more than 500 units on
			// each axis: with a radius of 34, X has to fall below -134.
			EXPECT_LT(Movido.X, 400 - Radio - 500) << C.Nombre;
			EXPECT_LT(Movido.Y, 300 - Radio - 500) << C.Nombre;
		}
		EXPECT_NEAR(Movido.Z, 0.0, 1e-6) << C.Nombre << ": on the floor it walks on";
		// Lets it brake to a stop, so no speed is carried into the next case.
		FEngineLoop::Get().AdvanceSeconds(2.0, 0.1f);
	}
}
