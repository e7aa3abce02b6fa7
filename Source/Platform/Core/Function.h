/*
 * Three callable aliases over one type: std::function, which owns a copyable target.
 */
#pragma once

#include <functional>

template <typename Signature>
using TFunction = std::function<Signature>;

template <typename Signature>
using TUniqueFunction = std::function<Signature>;

template <typename Signature>
using TFunctionRef = std::function<Signature>;
