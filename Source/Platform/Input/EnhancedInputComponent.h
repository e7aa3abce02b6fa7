/*
 * Stores which handler runs for which action and event, and offers typed ways to register one. The
 * BindAction overloads wrap their handler in a lambda of one common shape and pass it to
 * AddBinding, so firing does not need to know what a handler accepts. FireActionEvent then selects
 * bindings by action and event.
 */
#pragma once

#include "Engine/Components/InputComponent.h"
#include "Input/InputAction.h"

#include <type_traits>

// One handler of an action event.
struct FEnhancedInputActionEventBinding
{
	TWeakObjectPtr<const UInputAction> Action;
	ETriggerEvent TriggerEvent = ETriggerEvent::None;
	// Numbers start at 1 within each component, so 0 marks a binding that was not registered.
	uint32 Handle = 0;
	TDelegate<void(const FInputActionValue&, const FInputActionInstance&)> Delegate;

	const UInputAction* GetAction() const { return Action.Get(); }
	ETriggerEvent GetTriggerEvent() const { return TriggerEvent; }
	uint32 GetHandle() const { return Handle; }
};

// The enhanced input component: action events to handlers. Handlers take nothing, the action's value or
// the action's instance; a handler of a destroyed object is not called.
class UEnhancedInputComponent : public UInputComponent
{
	DECLARE_KALV_CLASS(UEnhancedInputComponent, UInputComponent)
public:
	// type_identity_t keeps Func out of template deduction: UserClass comes from Object alone, so
	// a member function inherited from a base class can be passed too. The parameter type of the
	// handler then selects the overload.
	template <typename UserClass>
	FEnhancedInputActionEventBinding& BindAction(
	    const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object, std::type_identity_t<void (UserClass::*)()> Func)
	{
		return AddBinding(
		    Action, TriggerEvent, Object, [Object, Func](const FInputActionValue&, const FInputActionInstance&) { (Object->*Func)(); });
	}
	template <typename UserClass>
	FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
	    std::type_identity_t<void (UserClass::*)(const FInputActionValue&)> Func)
	{
		return AddBinding(
		    Action, TriggerEvent, Object, [Object, Func](const FInputActionValue& V, const FInputActionInstance&) { (Object->*Func)(V); });
	}
	template <typename UserClass>
	FEnhancedInputActionEventBinding& BindAction(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object,
	    std::type_identity_t<void (UserClass::*)(const FInputActionInstance&)> Func)
	{
		return AddBinding(
		    Action, TriggerEvent, Object, [Object, Func](const FInputActionValue&, const FInputActionInstance& I) { (Object->*Func)(I); });
	}
	// By reflected function name: a function taking nothing or an FInputActionValue.
	FEnhancedInputActionEventBinding& BindAction(
	    const UInputAction* Action, ETriggerEvent TriggerEvent, UObject* Object, FName FunctionName);

	bool RemoveBindingByHandle(uint32 Handle);
	void ClearActionEventBindings() { EventBindings.Empty(); }
	void ClearBindingsForObject(UObject* InOwner);
	int32 GetNumActionEventBindings() const { return EventBindings.Num(); }
	const TArray<std::shared_ptr<FEnhancedInputActionEventBinding>>& GetActionEventBindings() const { return EventBindings; }

	// Runs the handlers of one action event (the enhanced player input calls it).
	void FireActionEvent(const UInputAction* Action, ETriggerEvent Event, const FInputActionInstance& Instance);

private:
	template <typename UserClass, typename Fn>
	FEnhancedInputActionEventBinding& AddBinding(const UInputAction* Action, ETriggerEvent TriggerEvent, UserClass* Object, Fn&& Function)
	{
		// Held by shared pointer so the returned reference survives growth of EventBindings, and
		// so FireActionEvent can keep a binding alive while its handler removes it. After removal
		// the reference must not be used.
		auto Binding = std::make_shared<FEnhancedInputActionEventBinding>();
		Binding->Action = Action;
		Binding->TriggerEvent = TriggerEvent;
		Binding->Handle = ++LastHandle;
		// Bound weakly to Object because the lambdas capture it as a raw pointer, which must not
		// be followed after the object is destroyed.
		Binding->Delegate.BindWeakLambda(Object, std::forward<Fn>(Function));
		EventBindings.Add(Binding);
		return *Binding;
	}

	TArray<std::shared_ptr<FEnhancedInputActionEventBinding>> EventBindings;
	uint32 LastHandle = 0;
};
