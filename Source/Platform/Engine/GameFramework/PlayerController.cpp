/*
 * Links controllers to pawns and, for a player, turns device events into bindings, view rotation
 * and hits under the cursor or a finger. Key, axis and touch events go to PlayerInput as they
 * arrive; PlayerTick later runs the input stack, whose bindings may add to RotationInput, and then
 * folds that sum into ControlRotation and turns the pawn. Picking and projection share
 * GetCameraView and the viewport size, so both directions agree. InitInputSystem has to run first:
 * without PlayerInput, key, axis and touch events are refused.
 */
#include "Engine/GameFramework/PlayerController.h"

#include "Engine/Assets/EngineMisc.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/Character.h"
#include "Engine/GameFramework/HUD.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"

#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogPlayerController, Log, All);

// Controller.

IMPLEMENT_KALV_CLASS(AController)
{
	KPROP(Pawn);
	KPROP(ControlRotation);
}

AController::AController()
{
	PrimaryActorTick.bCanEverTick = true;
	bHidden = true;
}

void AController::Possess(APawn* InPawn)
{
	// Possessing the same pawn again changes nothing. A null pawn passes this test and so releases
	// the current one.
	if (InPawn == Pawn.Get() && InPawn)
	{
		return;
	}
	if (Pawn)
	{
		UnPossess();
	}
	if (InPawn && IsValid(InPawn))
	{
		// The former controller lets go before the new link is made; done afterwards, its
		// UnPossessed call would clear the pawn's new controller and destroy the new input
		// component.
		if (AController* Previous = InPawn->GetController(); Previous && Previous != this)
		{
			Previous->UnPossess();
		}
		OnPossess(InPawn);
	}
}

void AController::UnPossess()
{
	if (Pawn)
	{
		OnUnPossess();
	}
}

void AController::OnPossess(APawn* InPawn)
{
	// Pawn is set before PossessedBy, so bindings set up there already find it. Taking over the
	// pawn's rotation keeps the first FaceRotation from turning it to an old heading.
	Pawn = InPawn;
	SetControlRotation(InPawn->GetActorRotation());
	InPawn->PossessedBy(this);
}

void AController::OnUnPossess()
{
	APawn* Old = Pawn.Get();
	// Cleared before the pawn is told, so an UnPossess called again from there finds nothing to
	// do.
	Pawn = nullptr;
	if (Old && IsValid(Old))
	{
		Old->UnPossessed();
	}
}

ACharacter* AController::GetCharacter() const { return Cast<ACharacter>(GetPawn()); }

AActor* AController::GetViewTarget() const
{
	if (APawn* P = GetPawn())
	{
		return P;
	}
	// With no pawn the controller is its own view target, so callers get an actor in either case.
	return const_cast<AController*>(this);
}

void AController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (const APawn* P = GetPawn())
	{
		P->GetActorEyesViewPoint(OutLocation, OutRotation);
		return;
	}
	OutLocation = GetActorLocation();
	OutRotation = GetControlRotation();
}

void AController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (EndPlayReason == EEndPlayReason::Destroyed)
	{
		UnPossess();
	}
	Super::EndPlay(EndPlayReason);
}

// Player controller.

IMPLEMENT_KALV_CLASS(APlayerController)
{
	KPROP(Player);
	KPROP(PlayerInput);
	KPROP(MyHUD);
	KPROP(CurrentTouchInterface);
	KPROP(bShowMouseCursor);
	KPROP(bEnableClickEvents);
	KPROP(bEnableTouchEvents);
	KPROP(bEnableMouseOverEvents);
	KPROP(bEnableTouchOverEvents);
	KPROP(bAutoManageActiveCameraTarget);
	KPROP(HitResultTraceDistance);
	KPROP(InputYawScale);
	KPROP(InputPitchScale);
	KPROP(InputRollScale);
}

// Ticking through a pause lets input still be handled then; ProcessPlayerInput hands the pause
// state on to PlayerInput.
APlayerController::APlayerController() { PrimaryActorTick.bTickEvenWhenPaused = true; }

UObject* APlayerController::GetHUDObject() const { return MyHUD.Get(); }

void APlayerController::ClientSetHUD(UClass* NewHUDClass)
{
	// The old HUD goes before the new class is looked at, so a null class simply removes the HUD.
	if (MyHUD && IsValid(MyHUD.Get()))
	{
		MyHUD->Destroy();
	}
	MyHUD = nullptr;
	UWorld* World = GetWorld();
	if (!NewHUDClass || !World)
	{
		return;
	}
	FActorSpawnParameters Params;
	Params.Owner = this;
	Params.Instigator = GetPawn();
	AHUD* HUD = Cast<AHUD>(World->SpawnActor(NewHUDClass, static_cast<const FTransform*>(nullptr), Params));
	if (HUD)
	{
		HUD->PlayerOwner = this;
		MyHUD = HUD;
	}
}

EMouseCursor::Type APlayerController::GetMouseCursor() const { return bShowMouseCursor ? CurrentMouseCursor : EMouseCursor::None; }

void APlayerController::SetupInputComponent()
{
	// A component that already exists is kept, so calling this again loses no bindings.
	if (!InputComponent)
	{
		InputComponent =
		    NewObject<UInputComponent>(this, FInputClassSettings::DefaultInputComponentClass(), FName(TEXT("PC_InputComponent0")));
		if (InputComponent)
		{
			InputComponent->RegisterComponent();
		}
	}
}

void APlayerController::InitInputSystem()
{
	if (!PlayerInput)
	{
		// PlayerInput is made before SetupInputComponent runs, so an override of that can already
		// use it.
		PlayerInput = NewObject<UPlayerInput>(this, FInputClassSettings::DefaultPlayerInputClass());
		if (PlayerInput)
		{
			PlayerInput->OwningController = this;
		}
	}
	SetupInputComponent();
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
	if (!Input)
	{
		return;
	}
	// Pushing a component again moves it to the end, and entries whose component is gone are
	// dropped on the way.
	PushedInputComponents.RemoveAll([Input](const TWeakObjectPtr<UInputComponent>& W) { return W.Get() == Input || !W.IsValid(); });
	PushedInputComponents.Add(Input);
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
	// True when the component was on the list; expired entries do not count as a match.
	return PushedInputComponents.RemoveAll([Input](const TWeakObjectPtr<UInputComponent>& W) { return W.Get() == Input; }) > 0;
}

// Gathers the components to process in order: the pawn's, the controller's, then the pushed ones,
// oldest push first. Pushing A, B and A again gives pawn, controller, B, A.
TArray<UInputComponent*> APlayerController::BuildInputStack()
{
	TArray<UInputComponent*> Stack;
	// A pawn whose input was disabled by its controller drops out here, while the controller's own
	// bindings stay.
	if (APawn* P = GetPawn(); P && P->InputEnabled() && P->InputComponent)
	{
		Stack.Add(P->InputComponent.Get());
	}
	if (InputComponent)
	{
		Stack.Add(InputComponent.Get());
	}
	for (const TWeakObjectPtr<UInputComponent>& W : PushedInputComponents)
	{
		// A pushed component that is already the pawn's or the controller's is listed once, so its
		// bindings are not processed twice.
		if (UInputComponent* C = W.Get(); C && !Stack.Contains(C))
		{
			Stack.Add(C);
		}
	}
	return Stack;
}

void APlayerController::FlushPressedKeys()
{
	if (PlayerInput)
	{
		PlayerInput->FlushPressedKeys();
	}
}

bool APlayerController::IsInputKeyDown(FKey Key) const { return PlayerInput && PlayerInput->IsPressed(Key); }

bool APlayerController::WasInputKeyJustPressed(FKey Key) const { return PlayerInput && PlayerInput->WasJustPressed(Key); }

bool APlayerController::WasInputKeyJustReleased(FKey Key) const { return PlayerInput && PlayerInput->WasJustReleased(Key); }

float APlayerController::GetInputAnalogKeyState(FKey Key) const { return PlayerInput ? PlayerInput->GetKeyValueFloat(Key) : 0.f; }

void APlayerController::AddYawInput(float Val)
{
	if (!IsLookInputIgnored())
	{
		// Look input is summed and applied once by UpdateRotation: with InputYawScale at 2, calls
		// of 1.5 and 0.5 leave 4 degrees of yaw.
		RotationInput.Yaw += Val * InputYawScale;
	}
}

void APlayerController::AddPitchInput(float Val)
{
	if (!IsLookInputIgnored())
	{
		RotationInput.Pitch += Val * InputPitchScale;
	}
}

void APlayerController::AddRollInput(float Val)
{
	if (!IsLookInputIgnored())
	{
		RotationInput.Roll += Val * InputRollScale;
	}
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData) { InputMode = InData.GetMode(); }

void APlayerController::ActivateTouchInterface(UTouchInterface* NewTouchInterface) { CurrentTouchInterface = NewTouchInterface; }

bool APlayerController::GetMousePosition(float& LocationX, float& LocationY) const
{
	FVector2D Position;
	// On failure the outputs keep their old values, so callers set them beforehand.
	if (!GEngine || !GEngine->GameViewport || !GEngine->GameViewport->GetMousePosition(Position))
	{
		return false;
	}
	LocationX = static_cast<float>(Position.X);
	LocationY = static_cast<float>(Position.Y);
	return true;
}

void APlayerController::GetInputMouseDelta(float& DeltaX, float& DeltaY) const
{
	// Holds the movement since input was last processed. It is cleared after the bindings have
	// run, so they can still read it.
	DeltaX = static_cast<float>(MouseDelta.X);
	DeltaY = static_cast<float>(MouseDelta.Y);
}

void APlayerController::GetInputTouchState(
    ETouchIndex::Type FingerIndex, float& LocationX, float& LocationY, bool& bIsCurrentlyPressed) const
{
	if (PlayerInput && FingerIndex < ETouchIndex::MAX_TOUCHES)
	{
		// X and Y are the finger's position, and a Z other than zero means it is down.
		const FVector& Touch = PlayerInput->Touches[FingerIndex];
		LocationX = static_cast<float>(Touch.X);
		LocationY = static_cast<float>(Touch.Y);
		bIsCurrentlyPressed = Touch.Z != 0.0;
		return;
	}
	LocationX = LocationY = 0.f;
	bIsCurrentlyPressed = false;
}

void APlayerController::GetViewportSize(int32& SizeX, int32& SizeY) const
{
	// A size of zero tells the projection methods that there is no viewport, and they then return
	// false.
	SizeX = SizeY = 0;
	if (GEngine && GEngine->GameViewport && GEngine->GameViewport->Viewport)
	{
		const FIntPoint Size = GEngine->GameViewport->Viewport->GetSizeXY();
		SizeX = Size.X;
		SizeY = Size.Y;
	}
}

FMinimalViewInfo APlayerController::GetCameraView() const
{
	FMinimalViewInfo View;
	AActor* Target = GetViewTarget();
	// With neither a target nor a pawn GetViewTarget gives back this controller, and its own
	// location and control rotation serve as the camera.
	if (Target && Target != this)
	{
		Target->CalcCamera(0.f, View);
	}
	else
	{
		View.Location = GetActorLocation();
		View.Rotation = GetControlRotation();
	}
	return View;
}

bool APlayerController::DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation, FVector& WorldDirection) const
{
	int32 W = 0;
	int32 H = 0;
	GetViewportSize(W, H);
	if (W <= 0 || H <= 0)
	{
		return false;
	}
	const FMinimalViewInfo View = GetCameraView();
	// FOV spans the width of the view: 90 degrees gives a half-width of 1 at distance 1. The clamp
	// keeps the half angle below 90 degrees, where the tangent has no finite value.
	const double TanHalf = std::tan(FMath::DegreesToRadians(static_cast<double>(FMath::Clamp(View.FOV, 1.f, 179.f))) * 0.5);
	// Pixels become -1 to 1 across the viewport, with Y turned round because screen Y grows
	// downwards. On 1920x1080 the point (1440, 270) gives Nx 0.5 and Ny 0.5.
	const double Nx = 2.0 * ScreenX / W - 1.0;
	const double Ny = 1.0 - 2.0 * ScreenY / H;
	const FQuat Q(View.Rotation);
	// The height is scaled by H/W since the FOV is horizontal. For that point at FOV 90 the ray is
	// forward 1, right 0.5, up 0.28125 before it is normalised.
	const FVector Direction = Q.GetForwardVector() + Q.GetRightVector() * (Nx * TanHalf) +
	                          Q.GetUpVector() * (Ny * TanHalf * static_cast<double>(H) / static_cast<double>(W));
	WorldLocation = View.Location;
	WorldDirection = Direction.GetSafeNormal();
	return true;
}

bool APlayerController::DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const
{
	float X = 0.f;
	float Y = 0.f;
	return GetMousePosition(X, Y) && DeprojectScreenPositionToWorld(X, Y, WorldLocation, WorldDirection);
}

bool APlayerController::ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation, bool bPlayerViewportRelative) const
{
	int32 W = 0;
	int32 H = 0;
	GetViewportSize(W, H);
	if (W <= 0 || H <= 0)
	{
		return false;
	}
	const FMinimalViewInfo View = GetCameraView();
	// In camera space X runs forward, Y right and Z up.
	const FVector Local = FQuat(View.Rotation).UnrotateVector(WorldLocation - View.Location);
	// Points on or behind the camera plane have no place on the screen; dividing by their X would
	// fail or mirror them.
	if (Local.X <= UE_KINDA_SMALL_NUMBER)
	{
		return false;
	}
	const double TanHalf = std::tan(FMath::DegreesToRadians(static_cast<double>(FMath::Clamp(View.FOV, 1.f, 179.f))) * 0.5);
	// The inverse of DeprojectScreenPositionToWorld: a local point (100, 50, 28.125) at FOV 90 on
	// 1920x1080 gives 0.5 and 0.5, hence pixel (1440, 270). A point beyond the edges still returns
	// true, with coordinates outside the viewport.
	const double Nx = Local.Y / (Local.X * TanHalf);
	const double Ny = Local.Z / (Local.X * TanHalf * static_cast<double>(H) / static_cast<double>(W));
	ScreenLocation = FVector2D((Nx + 1.0) * 0.5 * W, (1.0 - Ny) * 0.5 * H);
	return true;
}

bool APlayerController::GetHitResultAtScreenPosition(
    const FVector2D ScreenPosition, const ECollisionChannel TraceChannel, bool bTraceComplex, FHitResult& HitResult) const
{
	FVector Origin;
	FVector Direction;
	const UWorld* World = GetWorld();
	if (!World ||
	    !DeprojectScreenPositionToWorld(static_cast<float>(ScreenPosition.X), static_cast<float>(ScreenPosition.Y), Origin, Direction))
	{
		return false;
	}
	// The trace starts at the camera and reaches HitResultTraceDistance, so anything farther away
	// is a miss.
	FCollisionQueryParams Params(FName(TEXT("ClickableTrace")), bTraceComplex);
	return World->LineTraceSingleByChannel(
	    HitResult, Origin, Origin + Direction * static_cast<double>(HitResultTraceDistance), TraceChannel, Params);
}

bool APlayerController::GetHitResultUnderCursor(ECollisionChannel TraceChannel, bool bTraceComplex, FHitResult& HitResult) const
{
	float X = 0.f;
	float Y = 0.f;
	// Cleared first, so that a missing cursor position does not leave an earlier hit in the
	// result.
	HitResult = FHitResult();
	return GetMousePosition(X, Y) && GetHitResultAtScreenPosition(FVector2D(X, Y), TraceChannel, bTraceComplex, HitResult);
}

bool APlayerController::GetHitResultUnderFinger(
    ETouchIndex::Type FingerIndex, ECollisionChannel TraceChannel, bool bTraceComplex, FHitResult& HitResult) const
{
	float X = 0.f;
	float Y = 0.f;
	bool bPressed = false;
	GetInputTouchState(FingerIndex, X, Y, bPressed);
	HitResult = FHitResult();
	// A finger that is not down is a miss, even if a position is still stored for it.
	return bPressed && GetHitResultAtScreenPosition(FVector2D(X, Y), TraceChannel, bTraceComplex, HitResult);
}

void APlayerController::SetViewTarget(AActor* NewViewTarget) { ViewTarget = NewViewTarget; }

void APlayerController::SetViewTargetWithBlend(AActor* NewViewTarget, float BlendTime, int32, float, bool)
{
	LastBlendTime = BlendTime;
	SetViewTarget(NewViewTarget);
}

AActor* APlayerController::GetViewTarget() const
{
	// A target that is gone or being destroyed is passed over, and the view falls back to the pawn
	// and then to the controller.
	if (AActor* Target = ViewTarget.Get(); Target && !Target->IsActorBeingDestroyed())
	{
		return Target;
	}
	return Super::GetViewTarget();
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	// Replaces the base's eye position with the camera's, so this agrees with what picking and
	// projection use.
	const FMinimalViewInfo View = GetCameraView();
	OutLocation = View.Location;
	OutRotation = View.Rotation;
}

void APlayerController::ClientTravel(const FString& URL, ETravelType TravelType, bool bSeamless)
{
	if (GEngine)
	{
		GEngine->SetClientTravel(GetWorld(), *URL, TravelType);
	}
}

void APlayerController::ClientCancelPendingMapChange()
{
	if (GEngine)
	{
		GEngine->CancelPendingMapChange();
	}
}

FString APlayerController::ConsoleCommand(const FString& Command, bool bWriteToLog)
{
	// The returned string is empty either way; a command that was not handled shows in the log.
	if (!GEngine || !GEngine->Exec(GetWorld(), *Command))
	{
		UE_LOG(LogPlayerController, Warning, TEXT("Unknown console command: %s"), *Command);
	}
	return FString();
}

void APlayerController::PlayerTick(float DeltaTime)
{
	const UWorld* World = GetWorld();
	// Input runs before rotation, so look input added by this tick's bindings turns the view in
	// the same tick.
	ProcessPlayerInput(DeltaTime, World && World->IsPaused());
	UpdateRotation(DeltaTime);
}

void APlayerController::ProcessPlayerInput(float DeltaTime, bool bGamePaused)
{
	if (!PlayerInput)
	{
		return;
	}
	PlayerInput->ProcessInputStack(BuildInputStack(), DeltaTime, bGamePaused);
	MouseDelta = FVector2D(0.0, 0.0);
	if (bEnableMouseOverEvents)
	{
		UpdateMouseOver();
	}
	else
	{
		// Sends the leave event to whatever was hovered when the events were switched off.
		SetHovered(nullptr);
	}
}

void APlayerController::UpdateRotation(float DeltaTime)
{
	if (!RotationInput.IsZero())
	{
		// Pitch is normalised before it is clamped: 350 means -10, and clamping it directly would
		// make it 89.9. Yaw 350 plus 20 becomes 10.
		FRotator Rotation = ControlRotation + RotationInput;
		// The engine's camera limits: pitch stays short of straight up and down, yaw wraps.
		Rotation.Pitch = FMath::Clamp(FRotator::NormalizeAxis(Rotation.Pitch), -89.9, 89.9);
		Rotation.Yaw = FRotator::ClampAxis(Rotation.Yaw);
		Rotation.Roll = FRotator::NormalizeAxis(Rotation.Roll);
		SetControlRotation(Rotation);
	}
	// Cleared each time, so one tick's look input is not applied again in the next.
	RotationInput = FRotator::ZeroRotator;
	if (APawn* P = GetPawn())
	{
		// Done without look input too, since the control rotation may have been set from
		// elsewhere.
		P->FaceRotation(ControlRotation, DeltaTime);
	}
}

void APlayerController::UpdateMouseOver()
{
	FHitResult Hit;
	UPrimitiveComponent* Under = nullptr;
	// A miss leaves the component null, which ends the current hover.
	if (GetHitResultUnderCursor(CurrentClickTraceChannel, true, Hit))
	{
		Under = Hit.GetComponent();
	}
	SetHovered(Under);
}

void APlayerController::SetHovered(UPrimitiveComponent* NewComponent)
{
	UPrimitiveComponent* Current = HoveredComponent.Get();
	if (Current == NewComponent)
	{
		return;
	}
	// Stored before the events go out, so a handler that asks again sees the new component.
	HoveredComponent = NewComponent;
	UPrimitiveComponent::DispatchMouseOverEvents(Current, NewComponent);
}

bool APlayerController::InputKey(const FKey& Key, EInputEvent EventType, float AmountDepressed, bool bGamepad)
{
	if (!PlayerInput)
	{
		return false;
	}
	// The key reaches PlayerInput whether or not it also clicks something, so bindings and click
	// events both get it.
	PlayerInput->InputKey(Key, EventType, AmountDepressed);
	if (bEnableClickEvents && Key == EKeys::LeftMouseButton &&
	    (EventType == IE_Pressed || EventType == IE_Released || EventType == IE_DoubleClick))
	{
		FHitResult Hit;
		float X = 0.f;
		float Y = 0.f;
		if (GetMousePosition(X, Y) && GetHitResultAtScreenPosition(FVector2D(X, Y), CurrentClickTraceChannel, true, Hit))
		{
			if (UPrimitiveComponent* Clicked = Hit.GetComponent())
			{
				// A click handler may destroy the component. The weak pointer then reads null, the
				// cast fails and the widget step is skipped.
				TWeakObjectPtr<UPrimitiveComponent> Target(Clicked);
				if (EventType == IE_Released)
				{
					Clicked->DispatchOnReleased(Key);
				}
				else
				{
					// The click is sent on the press, not on the release, and a double click
					// counts as another press.
					Clicked->DispatchOnClicked(Key);
				}
				if (UWidgetComponent* Shown = Cast<UWidgetComponent>(Target.Get()))
				{
					Shown->KalvDispatchPointer(Hit.Location, Key, EventType != IE_Released);
				}
			}
		}
	}
	return true;
}

bool APlayerController::InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
	if (!PlayerInput)
	{
		return false;
	}
	PlayerInput->InputAxis(Key, Delta);
	return true;
}

bool APlayerController::InputTouch(uint32 Handle, ETouchType::Type Type, const FVector2D& TouchLocation, float Force)
{
	// The handle indexes the per-finger arrays, so one past the last finger is refused before it
	// is used.
	if (!PlayerInput || Handle >= ETouchIndex::MAX_TOUCHES)
	{
		return false;
	}
	const ETouchIndex::Type Finger = static_cast<ETouchIndex::Type>(Handle);
	PlayerInput->InputTouch(Finger, Type, TouchLocation);
	if (bEnableTouchEvents || bEnableTouchOverEvents)
	{
		FHitResult Hit;
		UPrimitiveComponent* Touched = nullptr;
		// One trace serves both the touch events and the touch-over events.
		if (GetHitResultAtScreenPosition(TouchLocation, CurrentClickTraceChannel, true, Hit))
		{
			Touched = Hit.GetComponent();
		}
		if (bEnableTouchEvents && Touched)
		{
			// As with clicks, a touch handler may destroy the component before the widget step.
			TWeakObjectPtr<UPrimitiveComponent> Target(Touched);
			if (Type == ETouchType::Began)
			{
				Touched->DispatchOnInputTouchBegin(Finger);
			}
			else if (Type == ETouchType::Ended)
			{
				Touched->DispatchOnInputTouchEnd(Finger);
			}
			// A finger on a widget drawn in the world presses it as the left button would.
			UWidgetComponent* Shown = Cast<UWidgetComponent>(Target.Get());
			if (Shown && (Type == ETouchType::Began || Type == ETouchType::Ended))
			{
				Shown->KalvDispatchPointer(Hit.Location, EKeys::LeftMouseButton, Type == ETouchType::Began);
			}
		}
		if (bEnableTouchOverEvents)
		{
			// The previous component is read before its slot is overwritten. An ended touch counts
			// as leaving, even if the finger was lifted over the same component.
			UPrimitiveComponent* Previous = TouchedComponents[Finger].Get();
			TouchedComponents[Finger] = Type == ETouchType::Ended ? nullptr : Touched;
			UPrimitiveComponent::DispatchTouchOverEvents(Finger, Previous, Type == ETouchType::Ended ? nullptr : Touched);
		}
	}
	return true;
}

void APlayerController::KalvSetMousePosition(const FVector2D& Position)
{
	if (GEngine && GEngine->GameViewport)
	{
		GEngine->GameViewport->KalvSetMousePosition(Position);
	}
}

void APlayerController::KalvMouseMoved(const FVector2D& Delta)
{
	// This sum keeps the screen's direction, unlike the axes below: moving the mouse 5 up adds -5
	// here and sends +5 to MouseY.
	MouseDelta += Delta;
	if (PlayerInput)
	{
		// Screen Y grows downwards; the engine's mouse Y axis grows upwards.
		PlayerInput->InputAxis(EKeys::MouseX, static_cast<float>(Delta.X));
		PlayerInput->InputAxis(EKeys::MouseY, static_cast<float>(-Delta.Y));
		PlayerInput->InputAxis2D(EKeys::Mouse2D, FVector2D(Delta.X, -Delta.Y));
	}
}

void APlayerController::OnPossess(APawn* InPawn)
{
	// The base sets the pawn first. With bAutoManageActiveCameraTarget off, the view target is
	// left as it was.
	Super::OnPossess(InPawn);
	if (bAutoManageActiveCameraTarget)
	{
		SetViewTarget(InPawn);
	}
}

void APlayerController::OnUnPossess()
{
	// Compared before the base call, which clears Pawn. A target chosen elsewhere does not match
	// and stays in place.
	if (bAutoManageActiveCameraTarget && ViewTarget.Get() == Pawn.Get())
	{
		ViewTarget = nullptr;
	}
	Super::OnUnPossess();
}

void APlayerController::BeginPlay() { Super::BeginPlay(); }

void APlayerController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	// Forgets the hovered component without sending it a leave event.
	HoveredComponent.Reset();
	Super::EndPlay(EndPlayReason);
}

void APlayerController::Destroyed()
{
	// The HUD was spawned for this controller, so it goes with it.
	if (MyHUD && IsValid(MyHUD.Get()))
	{
		MyHUD->Destroy();
	}
	Super::Destroyed();
}
