/*
 * Turns key values and injected values into action events once per ProcessInputStack call and
 * hands them to bound handlers. The applied mapping contexts say which keys feed an action;
 * modifiers reshape the value, triggers compare it with the previous one, and the change of
 * trigger state decides the events. The state kept per action between calls is what makes press
 * and release detectable. Events are collected first and delivered to the enhanced components
 * afterwards. A separate part traces a ray from a component to find the widget under it and
 * forwards pointer keys there.
 */
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystems.h"
#include "Input/EnhancedPlayerInput.h"
#include "Input/MotionControllerComponent.h"
#include "Input/WidgetInteractionComponent.h"

#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogEnhancedInput, Log, All);

// Values.

FInputActionValue::FInputActionValue(EInputActionValueType InType, const FVector& InValue) : ValueType(InType)
{
	// Components the type does not carry are zeroed here, so later code can read the whole vector.
	// For example (0, 0.5, 0) becomes 0 as Axis1D, but 1 as Boolean, because the zero test looks
	// at the whole input.
	switch (InType)
	{
	case EInputActionValueType::Boolean: Value = FVector(InValue.IsNearlyZero() ? 0.0 : 1.0, 0.0, 0.0); break;
	case EInputActionValueType::Axis1D: Value = FVector(InValue.X, 0.0, 0.0); break;
	case EInputActionValueType::Axis2D: Value = FVector(InValue.X, InValue.Y, 0.0); break;
	case EInputActionValueType::Axis3D: Value = InValue; break;
	}
}

float FInputActionValue::GetMagnitudeSq() const
{
	switch (ValueType)
	{
	// A Boolean is stored as 0 or 1 in X, so it shares the one-axis formula.
	case EInputActionValueType::Boolean:
	case EInputActionValueType::Axis1D: return static_cast<float>(Value.X * Value.X);
	case EInputActionValueType::Axis2D: return static_cast<float>(Value.SizeSquared2D());
	case EInputActionValueType::Axis3D: return static_cast<float>(Value.SizeSquared());
	}
	return 0.f;
}

float FInputActionValue::GetMagnitude() const { return std::sqrt(GetMagnitudeSq()); }

FString FInputActionValue::ToString() const
{
	switch (ValueType)
	{
	case EInputActionValueType::Boolean: return IsNonZero() ? TEXT("true") : TEXT("false");
	case EInputActionValueType::Axis1D: return FString::Printf(TEXT("%3.3f"), Value.X);
	case EInputActionValueType::Axis2D: return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), Value.X, Value.Y);
	case EInputActionValueType::Axis3D: return Value.ToString();
	}
	return FString();
}

// Modifiers and triggers.

IMPLEMENT_KALV_CLASS(UInputModifier) {}

IMPLEMENT_KALV_CLASS(UInputModifierNegate)
{
	KPROP(bX);
	KPROP(bY);
	KPROP(bZ);
}

FInputActionValue UInputModifierNegate::ModifyRaw(const FInputActionValue& CurrentValue, float)
{
	// The result is rebuilt with the incoming type, and for a Boolean the constructor would fold
	// -1 back to 1. ProcessInputStack passes Axis3D values, so the sign survives there.
	const FVector V = CurrentValue.Get<FVector>();
	return FInputActionValue(CurrentValue.GetValueType(), FVector(bX ? -V.X : V.X, bY ? -V.Y : V.Y, bZ ? -V.Z : V.Z));
}

IMPLEMENT_KALV_CLASS(UInputModifierSwizzleAxis) { KPROP(Order); }

FInputActionValue UInputModifierSwizzleAxis::ModifyRaw(const FInputActionValue& CurrentValue, float)
{
	const FVector V = CurrentValue.Get<FVector>();
	// Starts as the input, so an order without a case below leaves the value unchanged. The
	// letters name the source of X, Y and Z in turn: YZX makes (2, 3, 1) out of (1, 2, 3).
	FVector Out = V;
	switch (Order)
	{
	case EInputAxisSwizzle::YXZ: Out = FVector(V.Y, V.X, V.Z); break;
	case EInputAxisSwizzle::ZYX: Out = FVector(V.Z, V.Y, V.X); break;
	case EInputAxisSwizzle::XZY: Out = FVector(V.X, V.Z, V.Y); break;
	case EInputAxisSwizzle::YZX: Out = FVector(V.Y, V.Z, V.X); break;
	case EInputAxisSwizzle::ZXY: Out = FVector(V.Z, V.X, V.Y); break;
	}
	return FInputActionValue(CurrentValue.GetValueType(), Out);
}

IMPLEMENT_KALV_CLASS(UInputModifierScalar) { KPROP(Scalar); }

FInputActionValue UInputModifierScalar::ModifyRaw(const FInputActionValue& CurrentValue, float)
{
	return FInputActionValue(CurrentValue.GetValueType(), CurrentValue.Get<FVector>() * Scalar);
}

IMPLEMENT_KALV_CLASS(UInputModifierDeadZone)
{
	KPROP(LowerThreshold);
	KPROP(UpperThreshold);
}

FInputActionValue UInputModifierDeadZone::ModifyRaw(const FInputActionValue& CurrentValue, float)
{
	const double Lower = LowerThreshold;
	// Keeps the divisor in Remap above zero when the thresholds are equal or reversed; the ramp
	// then becomes practically a step at Lower.
	const double Upper = FMath::Max(static_cast<double>(UpperThreshold), Lower + 1e-6);
	// Rescales what lies beyond the dead zone so output starts at 0 instead of jumping, caps it at
	// 1 and restores the sign. With thresholds 0.2 and 1.0, 0.6 gives (0.6 - 0.2) / 0.8 = 0.5,
	// -0.6 gives -0.5 and 0.2 gives 0.
	auto Remap = [&](double X)
	{
		const double A = FMath::Abs(X);
		if (A <= Lower)
		{
			return 0.0;
		}
		return FMath::Min(1.0, (A - Lower) / (Upper - Lower)) * (X < 0.0 ? -1.0 : 1.0);
	};
	const FVector V = CurrentValue.Get<FVector>();
	// Each axis is cut on its own here, so with a lower threshold of 0.2 the input (0.9, 0.1, 0)
	// loses its Y entirely.
	if (Type == EDeadZoneType::Axial)
	{
		return FInputActionValue(CurrentValue.GetValueType(), FVector(Remap(V.X), Remap(V.Y), Remap(V.Z)));
	}
	// Otherwise the length is remapped and the direction kept. With thresholds 0.2 and 1.0, (0.3,
	// 0.4, 0) has length 0.5, which remaps to 0.375, giving (0.225, 0.3, 0).
	const double Size = V.Size();
	// With a lower threshold of zero or more, this return also keeps a zero vector away from the
	// division by Size.
	if (Size <= Lower)
	{
		return FInputActionValue(CurrentValue.GetValueType(), FVector::ZeroVector);
	}
	return FInputActionValue(CurrentValue.GetValueType(), V / Size * FMath::Abs(Remap(Size)));
}

IMPLEMENT_KALV_CLASS(UInputTrigger) { KPROP(ActuationThreshold); }

// Looks only at the current value, so it reports Triggered on each update while the value is
// actuated. The Pressed and Released versions compare with LastValue to find the edge.
ETriggerState UInputTrigger::UpdateState(const FInputActionValue& LastValue, const FInputActionValue& Value, float DeltaTime)
{
	return IsActuated(Value) ? ETriggerState::Triggered : ETriggerState::None;
}

IMPLEMENT_KALV_CLASS(UInputTriggerDown) {}

IMPLEMENT_KALV_CLASS(UInputTriggerPressed) {}

ETriggerState UInputTriggerPressed::UpdateState(const FInputActionValue& LastValue, const FInputActionValue& Value, float)
{
	// True only on the update where actuation begins. While the key stays down the result is None,
	// so the action gets Started and Triggered, then Completed on the next update.
	return (IsActuated(Value) && !IsActuated(LastValue)) ? ETriggerState::Triggered : ETriggerState::None;
}

IMPLEMENT_KALV_CLASS(UInputTriggerReleased) {}

ETriggerState UInputTriggerReleased::UpdateState(const FInputActionValue& LastValue, const FInputActionValue& Value, float)
{
	if (IsActuated(Value))
	{
		// Ongoing while held is what lets the release be reported later: values 0, 1, 1, 0, 0 give
		// None, Ongoing, Ongoing, Triggered, None.
		return ETriggerState::Ongoing;
	}
	return IsActuated(LastValue) ? ETriggerState::Triggered : ETriggerState::None;
}

// Actions and contexts.

IMPLEMENT_KALV_CLASS(UInputAction)
{
	KPROP(ActionDescription);
	KPROP(ValueType);
	KPROP(bConsumeInput);
	KPROP(Triggers);
	KPROP(Modifiers);
}

IMPLEMENT_KALV_CLASS(UInputMappingContext) { KPROP(ContextDescription); }

FEnhancedActionKeyMapping& UInputMappingContext::MapKey(const UInputAction* Action, FKey ToKey)
{
	// Duplicates are not checked, so the same pair can be mapped twice. The reference points into
	// the array: finish setting modifiers on it before the next call that adds or removes
	// mappings, which may move the elements.
	return Mappings.Emplace_GetRef(Action, ToKey);
}

void UInputMappingContext::UnmapKey(const UInputAction* Action, FKey Key)
{
	// Removes each entry with this pair, duplicates included.
	Mappings.RemoveAll([&](const FEnhancedActionKeyMapping& M) { return M.Action.Get() == Action && M.Key == Key; });
}

void UInputMappingContext::UnmapAllKeysFromAction(const UInputAction* Action)
{
	Mappings.RemoveAll([&](const FEnhancedActionKeyMapping& M) { return M.Action.Get() == Action; });
}

void UInputMappingContext::BeginDestroy()
{
	Mappings.Empty();
	Super::BeginDestroy();
}

// Component.

IMPLEMENT_KALV_CLASS(UEnhancedInputComponent) {}

FEnhancedInputActionEventBinding& UEnhancedInputComponent::BindAction(
    const UInputAction* Action, ETriggerEvent TriggerEvent, UObject* Object, FName FunctionName)
{
	// A missing function only earns a warning; the binding is still made, because the name is
	// looked up again whenever the event fires.
	if (Object && !Object->FindFunction(FunctionName))
	{
		UE_LOG(LogEnhancedInput, Warning, TEXT("%s has no function %s to bind"), *Object->GetName(), *FunctionName.ToString());
	}
	return AddBinding(Action, TriggerEvent, Object,
	    [Object, FunctionName](const FInputActionValue& V, const FInputActionInstance&)
	    {
		    UFunction* F = Object->FindFunction(FunctionName);
		    if (!F)
		    {
			    return;
		    }
		    // The arguments go to Invoke as an untyped pointer, so the tuple must match the
		    // function's signature exactly. A function with a signature other than these two is
		    // not called.
		    if (F->Signature == std::type_index(typeid(void(FInputActionValue))))
		    {
			    std::tuple<FInputActionValue> Args(V);
			    F->Invoke(Object, &Args, nullptr);
		    }
		    else if (F->Signature == std::type_index(typeid(void())))
		    {
			    std::tuple<> Args;
			    F->Invoke(Object, &Args, nullptr);
		    }
	    });
}

bool UEnhancedInputComponent::RemoveBindingByHandle(uint32 Handle)
{
	return EventBindings.RemoveAll([Handle](const std::shared_ptr<FEnhancedInputActionEventBinding>& B) { return B->Handle == Handle; }) >
	       0;
}

void UEnhancedInputComponent::ClearBindingsForObject(UObject* InOwner)
{
	EventBindings.RemoveAll(
	    [InOwner](const std::shared_ptr<FEnhancedInputActionEventBinding>& B) { return B->Delegate.GetOwner() == InOwner; });
}

void UEnhancedInputComponent::FireActionEvent(const UInputAction* Action, ETriggerEvent Event, const FInputActionInstance& Instance)
{
	// Iterates over a copy because a handler may add or remove bindings. The shared pointers keep
	// a removed binding alive until the loop ends; one added by a handler first takes part in the
	// next event.
	const TArray<std::shared_ptr<FEnhancedInputActionEventBinding>> Bindings = EventBindings;
	for (const std::shared_ptr<FEnhancedInputActionEventBinding>& B : Bindings)
	{
		if (B->Action.Get() == Action && B->TriggerEvent == Event)
		{
			B->Delegate.ExecuteIfBound(Instance.GetValue(), Instance);
		}
	}
}

// Subsystem.

IMPLEMENT_KALV_CLASS(UEnhancedInputLocalPlayerSubsystem) {}

void UEnhancedInputLocalPlayerSubsystem::AddMappingContext(
    const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions&)
{
	if (!MappingContext)
	{
		UE_LOG(LogEnhancedInput, Warning, TEXT("AddMappingContext with no context"));
		return;
	}
	// Adding a context again replaces its entry, so this is also the way to change its priority.
	AppliedContexts.RemoveAll([MappingContext](const FAppliedContext& C) { return C.Context.Get() == MappingContext; });
	AppliedContexts.Add({MappingContext, Priority});
	// Highest priority first. The stable sort keeps equal priorities in order of addition: A(0),
	// B(1), C(0) ends as B, A, C, and adding A again gives B, C, A.
	AppliedContexts.StableSort([](const FAppliedContext& A, const FAppliedContext& B) { return A.Priority > B.Priority; });
}

void UEnhancedInputLocalPlayerSubsystem::RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions&)
{
	AppliedContexts.RemoveAll([MappingContext](const FAppliedContext& C) { return C.Context.Get() == MappingContext; });
}

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* MappingContext) const
{
	int32 Ignored = 0;
	return HasMappingContext(MappingContext, Ignored);
}

bool UEnhancedInputLocalPlayerSubsystem::HasMappingContext(const UInputMappingContext* MappingContext, int32& OutFoundPriority) const
{
	for (const FAppliedContext& C : AppliedContexts)
	{
		if (C.Context.Get() == MappingContext)
		{
			// Written only on success; when the context is not applied the caller's variable keeps
			// its old value.
			OutFoundPriority = C.Priority;
			return true;
		}
	}
	return false;
}

TArray<FKey> UEnhancedInputLocalPlayerSubsystem::QueryKeysMappedToAction(const UInputAction* Action) const
{
	TArray<FKey> Keys;
	for (const FAppliedContext& C : AppliedContexts)
	{
		if (!C.Context)
		{
			continue;
		}
		for (const FEnhancedActionKeyMapping& M : C.Context->GetMappings())
		{
			if (M.Action.Get() == Action)
			{
				// Keys come out in context priority order, and a key mapped in several contexts is
				// listed once, at its first place.
				Keys.AddUnique(M.Key);
			}
		}
	}
	return Keys;
}

void UEnhancedInputLocalPlayerSubsystem::InjectInputForAction(const UInputAction* Action, FInputActionValue RawValue)
{
	if (Action)
	{
		// Entries queue up until the next TakeInjectedInput. Several for the same action are
		// merged there by largest magnitude, not added together.
		Injected.Add({Action, RawValue});
	}
}

TArray<TPair<TWeakObjectPtr<const UInputAction>, FInputActionValue>> UEnhancedInputLocalPlayerSubsystem::TakeInjectedInput()
{
	TArray<TPair<TWeakObjectPtr<const UInputAction>, FInputActionValue>> Out = Injected;
	// Emptying the queue makes an injection count for one update only; to hold an action down,
	// inject its value again before each update.
	Injected.Empty();
	return Out;
}

void UEnhancedInputLocalPlayerSubsystem::Deinitialize()
{
	AppliedContexts.Empty();
	Injected.Empty();
	Super::Deinitialize();
}

// Player input.

IMPLEMENT_KALV_CLASS(UEnhancedPlayerInput) {}

namespace
{
	void AccumulateHighest(FVector& Into, const FVector& Value)
	{
		// Compares magnitudes but stores the signed value, axis by axis: 0.3 then -0.8 gives -0.8,
		// while (1, 0, 0) and (0, 1, 0) combine to (1, 1, 0). On a tie the value already there
		// stays, so the earlier mapping wins.
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			if (FMath::Abs(Value[Axis]) > FMath::Abs(Into[Axis]))
			{
				Into[Axis] = Value[Axis];
			}
		}
	}

	// Translates a change of trigger state into events, in the order handlers see them. None to
	// None adds nothing. A hold that ends without triggering gives Canceled, while leaving
	// Triggered for None gives Completed.
	void AddEvents(ETriggerState From, ETriggerState To, TArray<ETriggerEvent>& Out)
	{
		using S = ETriggerState;
		if (From == S::None && To == S::Ongoing)
		{
			Out.Add(ETriggerEvent::Started);
		}
		else if (From == S::None && To == S::Triggered)
		{
			Out.Add(ETriggerEvent::Started);
			Out.Add(ETriggerEvent::Triggered);
		}
		else if (From == S::Ongoing && To == S::Ongoing)
		{
			Out.Add(ETriggerEvent::Ongoing);
		}
		else if (From == S::Ongoing && To == S::Triggered)
		{
			Out.Add(ETriggerEvent::Triggered);
		}
		else if (From == S::Ongoing && To == S::None)
		{
			Out.Add(ETriggerEvent::Canceled);
		}
		else if (From == S::Triggered && To == S::Triggered)
		{
			Out.Add(ETriggerEvent::Triggered);
		}
		else if (From == S::Triggered && To == S::Ongoing)
		{
			Out.Add(ETriggerEvent::Ongoing);
		}
		else if (From == S::Triggered && To == S::None)
		{
			Out.Add(ETriggerEvent::Completed);
		}
	}
}

void UEnhancedPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime, bool bGamePaused)
{
	// Without a controller, player or subsystem no new input is gathered, but the remaining states
	// are still processed below with zero values, so held actions can finish.
	APlayerController* PC = OwningController.Get();
	ULocalPlayer* Player = PC ? PC->GetLocalPlayer() : nullptr;
	UEnhancedInputLocalPlayerSubsystem* Subsystem =
	    Player ? ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player) : nullptr;

	struct FRaw
	{
		const UInputAction* Action;
		FVector Value;
	};
	TArray<FRaw> Raw;
	// Finds or adds the entry of an action. The reference points into Raw and may dangle after the
	// next call that adds an entry, so it is used at once.
	auto RawFor = [&Raw](const UInputAction* Action) -> FVector&
	{
		for (FRaw& R : Raw)
		{
			if (R.Action == Action)
			{
				return R.Value;
			}
		}
		return Raw.Emplace_GetRef(FRaw{Action, FVector::ZeroVector}).Value;
	};
	if (Subsystem)
	{
		for (const UEnhancedInputLocalPlayerSubsystem::FAppliedContext& Applied : Subsystem->GetAppliedContexts())
		{
			if (!Applied.Context || !IsValid(Applied.Context.Get()))
			{
				continue;
			}
			for (const FEnhancedActionKeyMapping& M : Applied.Context->GetMappings())
			{
				const UInputAction* Action = M.Action.Get();
				if (!Action || !IsValid(Action))
				{
					continue;
				}
				// Mapping modifiers work on all three axes whatever the action's type. A key value
				// of (1, 0, 0) swizzled with YXZ becomes (0, 1, 0); in a one-axis value that Y
				// would be dropped.
				FInputActionValue Value(EInputActionValueType::Axis3D, GetKeyValue(M.Key));
				for (const TObjectPtr<UInputModifier>& Modifier : M.Modifiers)
				{
					if (Modifier)
					{
						Value = Modifier->ModifyRaw(Value, DeltaTime);
					}
				}
				AccumulateHighest(RawFor(Action), Value.Get<FVector>());
			}
		}
		// Injected values have no key mapping, so they skip the mapping modifiers but still pass
		// through the action's own modifiers and triggers.
		for (const auto& [Action, Value] : Subsystem->TakeInjectedInput())
		{
			if (const UInputAction* A = Action.Get())
			{
				AccumulateHighest(RawFor(A), Value.Get<FVector>());
			}
		}
	}
	// Gives actions with a remembered state a zero entry when nothing feeds them any more, for
	// example after their context was removed. Without it they would stay in their last state and
	// never report Completed or Canceled.
	for (const FActionState& S : States)
	{
		if (const UInputAction* A = S.Action.Get())
		{
			RawFor(A);
		}
	}

	struct FFired
	{
		const UInputAction* Action;
		ETriggerEvent Event;
		FInputActionInstance Instance;
	};
	// Handlers run only after the loop below, so they cannot disturb States while it is being
	// updated, and GetActionValue already answers with this update's values.
	TArray<FFired> Fired;
	for (const FRaw& R : Raw)
	{
		const UInputAction* Action = R.Action;
		FInputActionValue Value(EInputActionValueType::Axis3D, R.Value);
		for (const TObjectPtr<UInputModifier>& Modifier : Action->Modifiers)
		{
			if (Modifier)
			{
				Value = Modifier->ModifyRaw(Value, DeltaTime);
			}
		}
		// Only now is the value cut down to the action's type, after mapping and action modifiers
		// have both run.
		Value = FInputActionValue(Action->ValueType, Value.Get<FVector>());
		// Points into States, which may move when an entry is added, so it is looked up afresh for
		// each action.
		FActionState* State = States.FindByPredicate([Action](const FActionState& S) { return S.Action.Get() == Action; });
		if (!State)
		{
			State = &States.AddDefaulted_GetRef();
			State->Action = Action;
			// A new state starts from zero, so a key that is already down counts as newly pressed.
			State->Value = FInputActionValue(Action->ValueType, FVector::ZeroVector);
		}
		ETriggerState NewState = ETriggerState::None;
		if (Action->Triggers.IsEmpty())
		{
			// With no triggers listed, the action behaves as held down for as long as its value is
			// non-zero.
			NewState = Value.IsNonZero() ? ETriggerState::Triggered : ETriggerState::None;
		}
		else
		{
			for (const TObjectPtr<UInputTrigger>& Trigger : Action->Triggers)
			{
				if (!Trigger)
				{
					continue;
				}
				// State->Value still holds the previous update's value here; storing the new one
				// before this loop would hide presses and releases from the triggers.
				const ETriggerState T = Trigger->UpdateState(State->Value, Value, DeltaTime);
				// The strongest answer wins whatever the trigger order: Triggered replaces
				// anything, Ongoing replaces only None.
				if (T == ETriggerState::Triggered || (T == ETriggerState::Ongoing && NewState == ETriggerState::None))
				{
					NewState = T;
				}
			}
		}
		TArray<ETriggerEvent> Events;
		// Must run before State->State is overwritten below, since the events come from the
		// difference.
		AddEvents(State->State, NewState, Events);
		// Times include this update's delta. Both drop to zero when the state returns to None, so
		// Completed and Canceled carry zero times.
		State->ElapsedTime = NewState == ETriggerState::None ? 0.f : State->ElapsedTime + DeltaTime;
		State->TriggeredTime = NewState == ETriggerState::Triggered ? State->TriggeredTime + DeltaTime : 0.f;
		State->Value = Value;
		State->State = NewState;
		for (ETriggerEvent E : Events)
		{
			Fired.Add({Action, E, FInputActionInstance(Action, Value, E, State->ElapsedTime, State->TriggeredTime)});
		}
	}
	// A state at None is kept while its value is non-zero. A held key with a Pressed trigger is in
	// that situation: dropping the entry would restart it from zero and fire the press again.
	States.RemoveAll([](const FActionState& S) { return !S.Action.IsValid() || (S.State == ETriggerState::None && !S.Value.IsNonZero()); });

	// Goes from the end of the stack to its start, and each valid enhanced component receives the
	// full list of events.
	for (int32 I = InputComponentStack.Num() - 1; I >= 0; --I)
	{
		UEnhancedInputComponent* C = Cast<UEnhancedInputComponent>(InputComponentStack[I]);
		if (!C || !IsValid(C))
		{
			continue;
		}
		for (const FFired& F : Fired)
		{
			C->FireActionEvent(F.Action, F.Event, F.Instance);
		}
	}
	// The base class gets the same stack after the enhanced handlers have run.
	Super::ProcessInputStack(InputComponentStack, DeltaTime, bGamePaused);
}

FInputActionValue UEnhancedPlayerInput::GetActionValue(const UInputAction* Action) const
{
	const int32 Index = States.IndexOfByPredicate([Action](const FActionState& S) { return S.Action.Get() == Action; });
	// Idle actions have no state, so the answer is a zero of the action's own type, or a Boolean
	// zero for a null action.
	return Index != INDEX_NONE ? States[Index].Value
	                           : FInputActionValue(Action ? Action->ValueType : EInputActionValueType::Boolean, FVector::ZeroVector);
}

ETriggerState UEnhancedPlayerInput::GetActionState(const UInputAction* Action) const
{
	const int32 Index = States.IndexOfByPredicate([Action](const FActionState& S) { return S.Action.Get() == Action; });
	return Index != INDEX_NONE ? States[Index].State : ETriggerState::None;
}

// Inert XR components.

IMPLEMENT_KALV_CLASS(UMotionControllerComponent)
{
	KPROP(PlayerIndex);
	KPROP(MotionSource);
	KPROP(bDisableLowLatencyUpdate);
	KPROP(bDisplayDeviceModel);
}

IMPLEMENT_KALV_CLASS(UWidgetInteractionComponent)
{
	KPROP(VirtualUserIndex);
	KPROP(PointerIndex);
	KPROP(InteractionDistance);
	KPROP(bEnableHitTesting);
	KPROP(bShowDebug);
	KPROP(DebugSphereLineThickness);
	KPROP(DebugLineThickness);
	KPROP(DebugColor);
}

UWidgetInteractionComponent::UWidgetInteractionComponent()
{
	// TickComponent refreshes the hover, so the component has to tick from the start.
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.bStartWithTickEnabled = true;
}

UWidgetComponent* UWidgetInteractionComponent::GetHoveredWidgetComponent() const { return HoveredWidgetComponent.Get(); }

void UWidgetInteractionComponent::UpdateHover()
{
	// Cleared first, so each early return below leaves nothing hovered and a hit result that
	// describes a miss over the full distance.
	HoveredWidgetComponent.Reset();
	HoveredWidget.Reset();
	LastLocalHitLocation = FVector2D::ZeroVector;
	const UWorld* World = GetWorld();
	const FVector Start = GetComponentLocation();
	const FVector End = Start + GetForwardVector() * static_cast<double>(InteractionDistance);
	LastHitResult = FHitResult(Start, End);
	if (!World || !bEnableHitTesting || InteractionSource != EWidgetInteractionSource::World)
	{
		return;
	}
	FCollisionQueryParams Params;
	Params.bTraceComplex = true;
	// The ray starts at this component, so its own actor could otherwise block it.
	Params.AddIgnoredActor(GetOwner());
	if (!World->LineTraceSingleByChannel(LastHitResult, Start, End, TraceChannel, Params))
	{
		return;
	}
	// The trace yields only the first blocking hit, so a wall in front of a widget means nothing
	// is hovered.
	UWidgetComponent* Shown = Cast<UWidgetComponent>(LastHitResult.GetComponent());
	if (!Shown)
	{
		return;
	}
	HoveredWidgetComponent = Shown;
	LastLocalHitLocation = Shown->GetWidgetPixelAt(LastHitResult.Location);
	HoveredWidget = Shown->KalvWidgetAt(LastHitResult.Location);
}

void UWidgetInteractionComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	UpdateHover();
}

void UWidgetInteractionComponent::PressPointerKey(FKey Key)
{
	// Recorded even when nothing is hovered. The press itself uses the widget and location of the
	// last UpdateHover; no new trace is made.
	PressedKeys.AddUnique(Key);
	if (UWidgetComponent* Shown = HoveredWidgetComponent.Get())
	{
		Shown->KalvDispatchPointer(LastHitResult.Location, Key, true);
	}
}

void UWidgetInteractionComponent::ReleasePointerKey(FKey Key)
{
	PressedKeys.Remove(Key);
	if (UWidgetComponent* Shown = HoveredWidgetComponent.Get())
	{
		Shown->KalvDispatchPointer(LastHitResult.Location, Key, false);
	}
}

namespace
{
	// Pawns and controllers made from now on get the enhanced component and player input.
	const FKalvAutoRegister UseEnhancedInput(
	    []
	    {
		    // The two settings belong together: the enhanced player input fires events only into
		    // enhanced components, which it finds by cast.
		    FInputClassSettings::DefaultInputComponentClass() = UEnhancedInputComponent::StaticClass();
		    FInputClassSettings::DefaultPlayerInputClass() = UEnhancedPlayerInput::StaticClass();
	    });
}
