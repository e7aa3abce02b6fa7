/*
 * Declares the controllers that stand between a player and a pawn. The base holds the possessed
 * pawn, the look rotation and two counters that block move and look input. The player version
 * overrides the locality test and adds input, cursor, touch, view and travel. Input modes are
 * small value types read through a common base, so SetInputMode can take any of them by reference
 * and learn which one it has from GetMode.
 */
#pragma once

#include "Engine/Components/InputComponent.h"
#include "Engine/GameFramework/Pawn.h"

// The header uses these only through pointers, so forward declarations are enough and their
// headers stay out of every file that includes this one.
class ACharacter;
class AHUD;
class ULocalPlayer;
class UTouchInterface;
class SWidget;

// Possesses a pawn and holds the rotation it looks with.
class AController : public AActor
{
	DECLARE_KALV_CLASS(AController, AActor)
public:
	// Its own tick has nothing to do every frame.
	bool KalvTickCanRest() const override { return true; }
	AController();

	// A strong pointer that may still name a pawn that has been destroyed; read it through
	// GetPawn, which tests for that.
	TObjectPtr<APawn> Pawn;
	FRotator ControlRotation;

	virtual void Possess(APawn* InPawn);
	virtual void UnPossess();
	// A pawn marked as garbage comes back as null, so callers need only a null test.
	APawn* GetPawn() const { return IsValid(Pawn.Get()) ? Pawn.Get() : nullptr; }
	template <typename T>
	T* GetPawn() const
	{
		// Null means either no valid pawn or a pawn of another class; the two cases look the same
		// to the caller.
		return Cast<T>(GetPawn());
	}
	ACharacter* GetCharacter() const;
	// Stored as given, with no clamping or normalising in this base. It is virtual, so a subclass
	// that limits the view can do so here.
	virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }
	virtual FRotator GetControlRotation() const { return ControlRotation; }
	virtual AActor* GetViewTarget() const;
	// The two tests below go through this virtual call, so one override changes the answer of all
	// three.
	virtual bool IsLocalController() const { return false; }
	bool IsLocalPlayerController() const { return IsLocalController(); }
	bool IsPlayerController() const { return IsLocalController(); }
	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

	// Counts requests instead of storing a flag, so several systems can block movement
	// independently. Two calls with true give 2, and one call with false leaves 1, still ignored.
	// The clamp turns an extra false at 0 into 0 rather than -1, so it cannot cancel a later true.
	void SetIgnoreMoveInput(bool bNewMoveInput) { IgnoreMoveInput = FMath::Max(IgnoreMoveInput + (bNewMoveInput ? 1 : -1), 0); }
	// Drops the requests of every caller at once, including those that have not yet sent their
	// matching false.
	void ResetIgnoreMoveInput() { IgnoreMoveInput = 0; }
	bool IsMoveInputIgnored() const { return IgnoreMoveInput > 0; }
	// Same counting as for movement, in a separate counter, so looking can be blocked while
	// walking still works, and the other way round.
	void SetIgnoreLookInput(bool bNewLookInput) { IgnoreLookInput = FMath::Max(IgnoreLookInput + (bNewLookInput ? 1 : -1), 0); }
	void ResetIgnoreLookInput() { IgnoreLookInput = 0; }
	bool IsLookInputIgnored() const { return IgnoreLookInput > 0; }

	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

protected:
	virtual void OnPossess(APawn* InPawn);
	virtual void OnUnPossess();

private:
	int32 IgnoreMoveInput = 0;
	int32 IgnoreLookInput = 0;
};

enum class EMouseLockMode : uint8
{
	DoNotLock,
	LockOnCapture,
	LockAlways,
	LockInFullscreen,
};

// Tag returned by GetMode, which lets code holding only the base type tell the modes apart without
// a cast.
enum class EKalvInputMode : uint8
{
	GameOnly,
	UIOnly,
	GameAndUI
};

// All options live in the base, so a reader needs no cast to reach them. A mode that lacks a
// setter for an option simply carries the default below, unless the public field is written
// directly.
struct FInputModeDataBase
{
	// Virtual, so deleting a derived mode through a base pointer also destroys the derived part.
	virtual ~FInputModeDataBase() = default;
	virtual EKalvInputMode GetMode() const = 0;
	// Null unless set. The shared pointer keeps the widget alive for as long as the mode object
	// holds it.
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
	bool bHideCursorDuringCapture = true;
	bool bConsumeCaptureMouseDown = false;
};

struct FInputModeGameOnly : FInputModeDataBase
{
	EKalvInputMode GetMode() const override { return EKalvInputMode::GameOnly; }
	FInputModeGameOnly& SetConsumeCaptureMouseDown(bool bInConsume)
	{
		bConsumeCaptureMouseDown = bInConsume;
		// Returning the object itself lets calls be chained, even on a temporary passed straight
		// to SetInputMode, which lives until that call has finished.
		return *this;
	}
};

struct FInputModeUIOnly : FInputModeDataBase
{
	EKalvInputMode GetMode() const override { return EKalvInputMode::UIOnly; }
	FInputModeUIOnly& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
	{
		WidgetToFocus = InWidgetToFocus;
		return *this;
	}
	FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return *this;
	}
};

// Has the widest choice of setters. FInputModeGameAndUI().SetHideCursorDuringCapture(false)
// changes that one option and leaves the focus widget null and the lock mode at DoNotLock.
struct FInputModeGameAndUI : FInputModeDataBase
{
	EKalvInputMode GetMode() const override { return EKalvInputMode::GameAndUI; }
	FInputModeGameAndUI& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
	{
		WidgetToFocus = InWidgetToFocus;
		return *this;
	}
	FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return *this;
	}
	FInputModeGameAndUI& SetHideCursorDuringCapture(bool InHideCursorDuringCapture)
	{
		bHideCursorDuringCapture = InHideCursorDuringCapture;
		return *this;
	}
};

// The local player's controller: turns the frame's input into bindings, cursor, click and touch events on
// the scene's components, keeps the view target and travels between levels.
class APlayerController : public AController
{
	DECLARE_KALV_CLASS(APlayerController, AController)
public:
	APlayerController();

	TObjectPtr<ULocalPlayer> Player;
	TObjectPtr<UPlayerInput> PlayerInput;
	TObjectPtr<AHUD> MyHUD;
	TObjectPtr<UTouchInterface> CurrentTouchInterface;

	bool bShowMouseCursor = false;
	bool bEnableClickEvents = false;
	bool bEnableTouchEvents = true;
	bool bEnableMouseOverEvents = false;
	bool bEnableTouchOverEvents = false;
	bool bAutoManageActiveCameraTarget = true;
	EMouseCursor::Type DefaultMouseCursor = EMouseCursor::Default;
	EMouseCursor::Type CurrentMouseCursor = EMouseCursor::Default;
	ECollisionChannel DefaultClickTraceChannel = ECC_Visibility;
	ECollisionChannel CurrentClickTraceChannel = ECC_Visibility;
	float HitResultTraceDistance = 100000.f;
	// The engine's legacy look scales: controller yaw and pitch input are multiplied by them.
	float InputYawScale = 2.5f;
	// Negative, so pitch is flipped as well as scaled: an input of 1 becomes -2.5, where the same
	// yaw input becomes 2.5.
	float InputPitchScale = -2.5f;
	float InputRollScale = 1.f;
	FRotator RotationInput;

	ULocalPlayer* GetLocalPlayer() const { return Player.Get(); }
	bool IsLocalController() const override { return true; }
	AHUD* GetHUD() const { return MyHUD.Get(); }
	template <typename T>
	T* GetHUD() const
	{
		// AHUD is only forward declared in this header, so the cast starts from the plain UObject
		// that GetHUDObject returns. A HUD of another class gives null.
		return Cast<T>(GetHUDObject());
	}
	// Replaces the HUD with a new one of the class (none for a null class).
	void ClientSetHUD(UClass* NewHUDClass);
	// The cursor the platform should show now.
	EMouseCursor::Type GetMouseCursor() const;
	bool ShouldShowMouseCursor() const { return bShowMouseCursor; }

	// Input.
	virtual void SetupInputComponent();
	void InitInputSystem();
	void PushInputComponent(UInputComponent* Input);
	bool PopInputComponent(UInputComponent* Input);
	// The stack the frame's input runs through, highest priority last.
	TArray<UInputComponent*> BuildInputStack();
	void FlushPressedKeys();
	bool IsInputKeyDown(FKey Key) const;
	bool WasInputKeyJustPressed(FKey Key) const;
	bool WasInputKeyJustReleased(FKey Key) const;
	float GetInputAnalogKeyState(FKey Key) const;
	void AddYawInput(float Val);
	void AddPitchInput(float Val);
	void AddRollInput(float Val);
	void SetInputMode(const FInputModeDataBase& InData);
	EKalvInputMode GetCurrentInputMode() const { return InputMode; }
	void ActivateTouchInterface(UTouchInterface* NewTouchInterface);

	// Cursor and fingers, in viewport pixels.
	bool GetMousePosition(float& LocationX, float& LocationY) const;
	void GetInputMouseDelta(float& DeltaX, float& DeltaY) const;
	void GetInputTouchState(ETouchIndex::Type FingerIndex, float& LocationX, float& LocationY, bool& bIsCurrentlyPressed) const;
	void GetViewportSize(int32& SizeX, int32& SizeY) const;
	// A ray from the view through a screen point, tested against registered primitives' bounds.
	bool GetHitResultAtScreenPosition(
	    const FVector2D ScreenPosition, const ECollisionChannel TraceChannel, bool bTraceComplex, FHitResult& HitResult) const;
	bool GetHitResultUnderCursor(ECollisionChannel TraceChannel, bool bTraceComplex, FHitResult& HitResult) const;
	bool GetHitResultUnderFinger(
	    ETouchIndex::Type FingerIndex, ECollisionChannel TraceChannel, bool bTraceComplex, FHitResult& HitResult) const;
	bool DeprojectScreenPositionToWorld(float ScreenX, float ScreenY, FVector& WorldLocation, FVector& WorldDirection) const;
	bool DeprojectMousePositionToWorld(FVector& WorldLocation, FVector& WorldDirection) const;
	bool ProjectWorldLocationToScreen(FVector WorldLocation, FVector2D& ScreenLocation, bool bPlayerViewportRelative = false) const;

	// View.
	virtual void SetViewTarget(AActor* NewViewTarget);
	void SetViewTargetWithBlend(
	    AActor* NewViewTarget, float BlendTime = 0.f, int32 BlendFunc = 0, float BlendExp = 0.f, bool bLockOutgoing = false);
	AActor* GetViewTarget() const override;
	float GetLastViewTargetBlendTime() const { return LastBlendTime; }
	void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;
	FMinimalViewInfo GetCameraView() const;

	// Travel, at the start of the next frame.
	void ClientTravel(const FString& URL, ETravelType TravelType, bool bSeamless = false);
	void ClientCancelPendingMapChange();
	// "quit", "exit", "t.MaxFPS N" and "open <level>"; anything else is logged and returns an empty text.
	FString ConsoleCommand(const FString& Command, bool bWriteToLog = true);

	// Per-frame work, run by the world.
	virtual void PlayerTick(float DeltaTime);
	virtual void UpdateRotation(float DeltaTime);
	void ProcessPlayerInput(float DeltaTime, bool bGamePaused);

	// Input arriving from the loop.
	bool InputKey(const FKey& Key, EInputEvent EventType, float AmountDepressed = 1.f, bool bGamepad = false);
	bool InputAxis(const FKey& Key, float Delta, float DeltaTime = 0.f, int32 NumSamples = 1, bool bGamepad = false);
	bool InputTouch(uint32 Handle, ETouchType::Type Type, const FVector2D& TouchLocation, float Force = 1.f);
	void KalvSetMousePosition(const FVector2D& Position);
	void KalvMouseMoved(const FVector2D& Delta);

	void OnPossess(APawn* InPawn) override;
	void OnUnPossess() override;
	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void Destroyed() override;

private:
	UObject* GetHUDObject() const;
	void UpdateMouseOver();
	void SetHovered(UPrimitiveComponent* NewComponent);

	// Weak entries: a component that is destroyed while pushed leaves an entry that resolves to
	// null, so readers must test each one.
	TArray<TWeakObjectPtr<UInputComponent>> PushedInputComponents;
	// Weak, like the component references below, so looking at or hovering over something does not
	// keep it alive.
	TWeakObjectPtr<AActor> ViewTarget;
	TWeakObjectPtr<UPrimitiveComponent> HoveredComponent;
	// One slot for each touch index, so fingers are followed independently of one another.
	TWeakObjectPtr<UPrimitiveComponent> TouchedComponents[ETouchIndex::MAX_TOUCHES];
	FVector2D MouseDelta;
	float LastBlendTime = 0.f;
	EKalvInputMode InputMode = EKalvInputMode::GameOnly;
};
