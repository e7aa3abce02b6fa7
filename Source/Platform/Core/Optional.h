/*
 * Wraps std::optional so that GetValue, and the dereferencing operators built on it, check that a
 * value is set, while Get falls back to a default.
 */
#pragma once

#include "Core/CoreTypes.h"

#include <optional>
#include <utility>

template <typename T>
class TOptional
{
public:
	TOptional() = default;
	TOptional(const T& V) : Value(V) {}
	TOptional(T&& V) : Value(std::move(V)) {}

	bool IsSet() const { return Value.has_value(); }
	explicit operator bool() const { return IsSet(); }
	const T& GetValue() const
	{
		check(IsSet());
		return *Value;
	}
	T& GetValue()
	{
		check(IsSet());
		return *Value;
	}
	/* Returns a copy, so passing a temporary Default leaves nothing dangling. */
	T Get(const T& Default) const { return Value.value_or(Default); }
	void Reset() { Value.reset(); }
	template <typename... ArgTypes>
	T& Emplace(ArgTypes&&... Args)
	{
		/* Any value already held is destroyed before the new one is built. */
		return Value.emplace(std::forward<ArgTypes>(Args)...);
	}
	const T* operator->() const { return &GetValue(); }
	T* operator->() { return &GetValue(); }
	const T& operator*() const { return GetValue(); }
	T& operator*() { return GetValue(); }
	bool operator==(const TOptional& Other) const { return Value == Other.Value; }

private:
	std::optional<T> Value;
};
