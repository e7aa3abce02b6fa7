#pragma once

#include "Core/CoreTypes.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <type_traits>

// Scalar maths with the engine's names and semantics (FMath).
//
// Notes on the engine behaviour kept here on purpose:
// - RoundToInt / RoundToFloat are Floor(X + 0.5): halves round towards +infinity,
//   so RoundToInt(-0.5) == 0, RoundToInt(-1.5) == -1, RoundToInt(2.5) == 3.
// - The float overloads of FloorToInt / CeilToInt / RoundToInt / TruncToInt return int32,
//   the double overloads return int64 (as in the engine's 5.x); use the ...32 / ...64 names
//   to pick the width explicitly. Unlike a raw cast, the conversion saturates at the limits
//   of the integer type and NaN converts to 0, so no input is undefined behaviour.
// - IsPowerOfTwo(0) is true, as in the engine.
// - Frac(X) is X - Floor(X), in [0, 1) also for negative X; Fractional(X) keeps the sign.
// - Asin / Acos clamp their argument to [-1, 1].
// - The random functions share one process-wide generator (splitmix64, lock-free, safe to call
//   from several threads). RandInit(Seed) makes the sequence reproducible; FRand is in [0, 1).

#define UE_PI (3.1415926535897932f)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_EULERS_NUMBER (2.71828182845904523536f)
#define UE_GOLDEN_RATIO (1.6180339887498948482045868343656381f)
#define UE_INV_PI (0.31830988618f)
#define UE_HALF_PI (1.57079632679f)
#define UE_TWO_PI (6.28318530717f)
#define UE_PI_SQUARED (9.86960440108f)
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_DOUBLE_HALF_PI (1.570796326794896619231321691639751442)
#define UE_DOUBLE_TWO_PI (6.283185307179586476925286766559005768)
#define UE_DOUBLE_INV_PI (0.31830988618379067154)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_DOUBLE_BIG_NUMBER (3.4e+38)
#define UE_DELTA (0.00001f)
#define UE_DOUBLE_DELTA (0.00001)
#define UE_THRESH_VECTOR_NORMALIZED (0.01f)
#define UE_THRESH_QUAT_NORMALIZED (0.01f)

// The engine's older unprefixed names (DELTA is left out: too likely to clash with a market
// data identifier; use UE_DELTA).
#ifndef PI
#define PI UE_PI
#endif
#ifndef SMALL_NUMBER
#define SMALL_NUMBER UE_SMALL_NUMBER
#endif
#ifndef KINDA_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER
#endif
#ifndef BIG_NUMBER
#define BIG_NUMBER UE_BIG_NUMBER
#endif
#ifndef HALF_PI
#define HALF_PI UE_HALF_PI
#endif

struct FVector;
struct FVector2D;
struct FRotator;
struct FLinearColor;

namespace MathPrivate
{
	// Float to integer without undefined behaviour: saturates, NaN gives 0.
	template <typename IntType, typename FloatType>
	constexpr IntType SaturatingCast(FloatType Value)
	{
		if (!(Value == Value))
		{
			return 0;
		}
		constexpr FloatType Low = static_cast<FloatType>(std::numeric_limits<IntType>::min());
		// 2^(bits-1) is exact in every floating type; anything at or above it is out of range.
		constexpr FloatType High = -static_cast<FloatType>(std::numeric_limits<IntType>::min());
		if (Value <= Low)
		{
			return std::numeric_limits<IntType>::min();
		}
		if (Value >= High)
		{
			return std::numeric_limits<IntType>::max();
		}
		return static_cast<IntType>(Value);
	}

	inline std::atomic<uint64> RandState{0x853C49E6748FEA9BULL};

	inline uint64 NextRand64()
	{
		uint64 Z = RandState.fetch_add(0x9E3779B97F4A7C15ULL, std::memory_order_relaxed) + 0x9E3779B97F4A7C15ULL;
		Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ULL;
		Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBULL;
		return Z ^ (Z >> 31);
	}
}

struct FMath
{
	// ---- Comparison ----

	template <typename T>
	static constexpr T Max(const T A, const T B)
	{
		return (B < A) ? A : B;
	}
	template <typename T>
	static constexpr T Min(const T A, const T B)
	{
		return (A < B) ? A : B;
	}
	// Mixed arithmetic types promote as C++ does; mixing signed and unsigned integers is refused.
	template <typename A, typename B,
	    typename = std::enable_if_t<!std::is_same_v<A, B> && std::is_arithmetic_v<A> && std::is_arithmetic_v<B>>>
	static constexpr std::common_type_t<A, B> Max(const A X, const B Y)
	{
		static_assert(!(std::is_integral_v<A> && std::is_integral_v<B> && std::is_signed_v<A> != std::is_signed_v<B>),
		    "FMath::Max of a signed and an unsigned integer");
		using R = std::common_type_t<A, B>;
		return Max<R>(static_cast<R>(X), static_cast<R>(Y));
	}
	template <typename A, typename B,
	    typename = std::enable_if_t<!std::is_same_v<A, B> && std::is_arithmetic_v<A> && std::is_arithmetic_v<B>>>
	static constexpr std::common_type_t<A, B> Min(const A X, const B Y)
	{
		static_assert(!(std::is_integral_v<A> && std::is_integral_v<B> && std::is_signed_v<A> != std::is_signed_v<B>),
		    "FMath::Min of a signed and an unsigned integer");
		using R = std::common_type_t<A, B>;
		return Min<R>(static_cast<R>(X), static_cast<R>(Y));
	}
	template <typename T>
	static constexpr T Max3(const T A, const T B, const T C)
	{
		return Max(Max(A, B), C);
	}
	template <typename T>
	static constexpr T Min3(const T A, const T B, const T C)
	{
		return Min(Min(A, B), C);
	}
	// Min when X < Min, Max when X > Max, X otherwise (Min wins if the range is inverted).
	template <typename T>
	static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}
	template <typename T, typename U, typename V,
	    typename = std::enable_if_t<std::is_arithmetic_v<T> && std::is_arithmetic_v<U> && std::is_arithmetic_v<V> &&
	                                !(std::is_same_v<T, U> && std::is_same_v<T, V>)>>
	static constexpr std::common_type_t<T, U, V> Clamp(const T X, const U MinValue, const V MaxValue)
	{
		using R = std::common_type_t<T, U, V>;
		return Clamp<R>(static_cast<R>(X), static_cast<R>(MinValue), static_cast<R>(MaxValue));
	}
	template <typename T>
	static constexpr T Abs(const T A)
	{
		return (A < T(0)) ? -A : A;
	}
	// 1, 0 or -1 with the type of the argument.
	template <typename T>
	static constexpr T Sign(const T A)
	{
		return (A > T(0)) ? T(1) : ((A < T(0)) ? T(-1) : T(0));
	}
	template <typename T>
	static constexpr T Square(const T A)
	{
		return A * A;
	}
	template <typename T>
	static constexpr T Cube(const T A)
	{
		return A * A * A;
	}
	template <typename T>
	static constexpr bool IsWithin(const T& TestValue, const T& MinValue, const T& MaxValue)
	{
		return TestValue >= MinValue && TestValue < MaxValue;
	}
	template <typename T>
	static constexpr bool IsWithinInclusive(const T& TestValue, const T& MinValue, const T& MaxValue)
	{
		return TestValue >= MinValue && TestValue <= MaxValue;
	}

	static bool IsNearlyEqual(float A, float B, float ErrorTolerance = UE_SMALL_NUMBER) { return Abs(A - B) <= ErrorTolerance; }
	static bool IsNearlyEqual(double A, double B, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER) { return Abs(A - B) <= ErrorTolerance; }
	static bool IsNearlyZero(float Value, float ErrorTolerance = UE_SMALL_NUMBER) { return Abs(Value) <= ErrorTolerance; }
	static bool IsNearlyZero(double Value, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER) { return Abs(Value) <= ErrorTolerance; }
	static bool IsFinite(float A) { return std::isfinite(A); }
	static bool IsFinite(double A) { return std::isfinite(A); }
	static bool IsNaN(float A) { return std::isnan(A); }
	static bool IsNaN(double A) { return std::isnan(A); }

	// ---- Powers, roots, logarithms ----

	static float Sqrt(float Value) { return std::sqrt(Value); }
	static double Sqrt(double Value) { return std::sqrt(Value); }
	static float InvSqrt(float Value) { return 1.0f / std::sqrt(Value); }
	static double InvSqrt(double Value) { return 1.0 / std::sqrt(Value); }
	static float Pow(float A, float B) { return std::pow(A, B); }
	static double Pow(double A, double B) { return std::pow(A, B); }
	static float Exp(float Value) { return std::exp(Value); }
	static double Exp(double Value) { return std::exp(Value); }
	static float Exp2(float Value) { return std::exp2(Value); }
	static double Exp2(double Value) { return std::exp2(Value); }
	static float Loge(float Value) { return std::log(Value); }
	static double Loge(double Value) { return std::log(Value); }
	static float Log2(float Value) { return std::log2(Value); }
	static double Log2(double Value) { return std::log2(Value); }
	// Logarithm of Value in the given Base.
	static float LogX(float Base, float Value) { return Loge(Value) / Loge(Base); }
	static double LogX(double Base, double Value) { return Loge(Value) / Loge(Base); }

	// ---- Trigonometry (radians) ----

	static float Sin(float Value) { return std::sin(Value); }
	static double Sin(double Value) { return std::sin(Value); }
	static float Cos(float Value) { return std::cos(Value); }
	static double Cos(double Value) { return std::cos(Value); }
	static float Tan(float Value) { return std::tan(Value); }
	static double Tan(double Value) { return std::tan(Value); }
	static float Asin(float Value) { return std::asin(Clamp(Value, -1.0f, 1.0f)); }
	static double Asin(double Value) { return std::asin(Clamp(Value, -1.0, 1.0)); }
	static float Acos(float Value) { return std::acos(Clamp(Value, -1.0f, 1.0f)); }
	static double Acos(double Value) { return std::acos(Clamp(Value, -1.0, 1.0)); }
	static float Atan(float Value) { return std::atan(Value); }
	static double Atan(double Value) { return std::atan(Value); }
	static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static double Atan2(double Y, double X) { return std::atan2(Y, X); }
	template <typename T>
	static void SinCos(T* ScalarSin, T* ScalarCos, T Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	template <typename T>
	static constexpr auto DegreesToRadians(const T& DegVal)
	{
		if constexpr (std::is_same_v<T, float>)
		{
			return DegVal * (UE_PI / 180.0f);
		}
		else
		{
			return DegVal * (UE_DOUBLE_PI / 180.0);
		}
	}
	template <typename T>
	static constexpr auto RadiansToDegrees(const T& RadVal)
	{
		if constexpr (std::is_same_v<T, float>)
		{
			return RadVal * (180.0f / UE_PI);
		}
		else
		{
			return RadVal * (180.0 / UE_DOUBLE_PI);
		}
	}
	// Angle in degrees mapped to (-180, 180].
	template <typename T>
	static T UnwindDegrees(T A)
	{
		A = std::fmod(A, T(360));
		if (A > T(180))
		{
			A -= T(360);
		}
		else if (A <= T(-180))
		{
			A += T(360);
		}
		return A;
	}
	// Angle in radians mapped to (-PI, PI].
	template <typename T>
	static T UnwindRadians(T A)
	{
		const T TwoPi = static_cast<T>(UE_DOUBLE_TWO_PI);
		const T Pi = static_cast<T>(UE_DOUBLE_PI);
		A = std::fmod(A, TwoPi);
		if (A > Pi)
		{
			A -= TwoPi;
		}
		else if (A <= -Pi)
		{
			A += TwoPi;
		}
		return A;
	}
	// Shortest signed angle in degrees that turns A1 into A2.
	template <typename T>
	static T FindDeltaAngleDegrees(T A1, T A2)
	{
		return UnwindDegrees(A2 - A1);
	}

	// ---- Rounding ----

	static float FloorToFloat(float F) { return std::floor(F); }
	static double FloorToFloat(double F) { return std::floor(F); }
	static double FloorToDouble(double F) { return std::floor(F); }
	static float CeilToFloat(float F) { return std::ceil(F); }
	static double CeilToFloat(double F) { return std::ceil(F); }
	static double CeilToDouble(double F) { return std::ceil(F); }
	static float TruncToFloat(float F) { return std::trunc(F); }
	static double TruncToFloat(double F) { return std::trunc(F); }
	static double TruncToDouble(double F) { return std::trunc(F); }
	// Floor(F + 0.5): halves go up (towards +infinity).
	static float RoundToFloat(float F) { return std::floor(F + 0.5f); }
	static double RoundToFloat(double F) { return std::floor(F + 0.5); }
	static double RoundToDouble(double F) { return std::floor(F + 0.5); }

	static int32 FloorToInt32(float F) { return MathPrivate::SaturatingCast<int32>(std::floor(F)); }
	static int32 FloorToInt32(double F) { return MathPrivate::SaturatingCast<int32>(std::floor(F)); }
	static int64 FloorToInt64(double F) { return MathPrivate::SaturatingCast<int64>(std::floor(F)); }
	static int32 FloorToInt(float F) { return FloorToInt32(F); }
	static int64 FloorToInt(double F) { return FloorToInt64(F); }
	static int32 CeilToInt32(float F) { return MathPrivate::SaturatingCast<int32>(std::ceil(F)); }
	static int32 CeilToInt32(double F) { return MathPrivate::SaturatingCast<int32>(std::ceil(F)); }
	static int64 CeilToInt64(double F) { return MathPrivate::SaturatingCast<int64>(std::ceil(F)); }
	static int32 CeilToInt(float F) { return CeilToInt32(F); }
	static int64 CeilToInt(double F) { return CeilToInt64(F); }
	static int32 TruncToInt32(float F) { return MathPrivate::SaturatingCast<int32>(std::trunc(F)); }
	static int32 TruncToInt32(double F) { return MathPrivate::SaturatingCast<int32>(std::trunc(F)); }
	static int64 TruncToInt64(double F) { return MathPrivate::SaturatingCast<int64>(std::trunc(F)); }
	static int32 TruncToInt(float F) { return TruncToInt32(F); }
	static int64 TruncToInt(double F) { return TruncToInt64(F); }
	// Floor(F + 0.5), see the note at the top.
	static int32 RoundToInt32(float F) { return FloorToInt32(F + 0.5f); }
	static int32 RoundToInt32(double F) { return FloorToInt32(F + 0.5); }
	static int64 RoundToInt64(double F) { return FloorToInt64(F + 0.5); }
	static int32 RoundToInt(float F) { return RoundToInt32(F); }
	static int64 RoundToInt(double F) { return RoundToInt64(F); }
	// Round half away from zero (C's round), for callers that want that instead.
	static float RoundHalfFromZero(float F) { return std::round(F); }
	static double RoundHalfFromZero(double F) { return std::round(F); }

	// X - Floor(X): always in [0, 1).
	static float Frac(float Value) { return Value - FloorToFloat(Value); }
	static double Frac(double Value) { return Value - FloorToFloat(Value); }
	// X - Trunc(X): keeps the sign of X.
	static float Fractional(float Value) { return Value - TruncToFloat(Value); }
	static double Fractional(double Value) { return Value - TruncToFloat(Value); }
	// C's fmod (result has the sign of X); a divisor too close to zero gives 0.
	static float Fmod(float X, float Y) { return Abs(Y) <= 1.e-8f ? 0.0f : std::fmod(X, Y); }
	static double Fmod(double X, double Y) { return Abs(Y) <= 1.e-8 ? 0.0 : std::fmod(X, Y); }

	// Location snapped to the nearest multiple of Grid (Grid 0 leaves it alone).
	template <typename T>
	static T GridSnap(T Location, T Grid)
	{
		return (Grid == T(0)) ? Location : (FloorToFloat((Location + T(0.5) * Grid) / Grid) * Grid);
	}

	// ---- Integers ----

	template <typename T>
	static constexpr bool IsPowerOfTwo(T Value)
	{
		return (Value & (Value - 1)) == T(0);
	}
	template <typename T>
	static constexpr T DivideAndRoundUp(T Dividend, T Divisor)
	{
		return (Dividend + Divisor - 1) / Divisor;
	}
	template <typename T>
	static constexpr T DivideAndRoundDown(T Dividend, T Divisor)
	{
		return Dividend / Divisor;
	}
	template <typename T>
	static constexpr T DivideAndRoundNearest(T Dividend, T Divisor)
	{
		return (Dividend >= 0) ? (Dividend + Divisor / 2) / Divisor : (Dividend - Divisor / 2 + 1) / Divisor;
	}

	// ---- Interpolation ----

	// A + Alpha * (B - A).
	template <typename T, typename U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return static_cast<T>(A + Alpha * (B - A));
	}
	template <typename T>
	static T SmoothStep(T A, T B, T X)
	{
		if (X < A)
		{
			return T(0);
		}
		if (X >= B)
		{
			return T(1);
		}
		const T InterpFraction = (X - A) / (B - A);
		return InterpFraction * InterpFraction * (T(3) - T(2) * InterpFraction);
	}
	// Where Value lies between MinValue and MaxValue as a fraction (unclamped).
	template <typename T>
	static T GetRangePct(T MinValue, T MaxValue, T Value)
	{
		const T Divisor = MaxValue - MinValue;
		if (IsNearlyZero(Divisor))
		{
			return (Value >= MaxValue) ? T(1) : T(0);
		}
		return (Value - MinValue) / Divisor;
	}
	template <typename T>
	static T GetMappedRangeValueUnclamped(T InMin, T InMax, T OutMin, T OutMax, T Value)
	{
		return Lerp(OutMin, OutMax, GetRangePct(InMin, InMax, Value));
	}
	template <typename T>
	static T GetMappedRangeValueClamped(T InMin, T InMax, T OutMin, T OutMax, T Value)
	{
		return Lerp(OutMin, OutMax, Clamp(GetRangePct(InMin, InMax, Value), T(0), T(1)));
	}

	// Moves Current towards Target by the fraction DeltaTime * InterpSpeed of the distance
	// (clamped to [0, 1]); InterpSpeed <= 0 jumps to Target, as does a tiny remaining distance.
	template <typename T>
	static T InterpTo(T Current, T Target, T DeltaTime, T InterpSpeed)
	{
		if (InterpSpeed <= T(0))
		{
			return Target;
		}
		const T Dist = Target - Current;
		if (Square(Dist) < static_cast<T>(UE_SMALL_NUMBER))
		{
			return Target;
		}
		return Current + Dist * Clamp(DeltaTime * InterpSpeed, T(0), T(1));
	}
	static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
	{
		return InterpTo(Current, Target, DeltaTime, InterpSpeed);
	}
	static double FInterpTo(double Current, double Target, double DeltaTime, double InterpSpeed)
	{
		return InterpTo(Current, Target, DeltaTime, InterpSpeed);
	}
	// Moves Current towards Target by at most DeltaTime * InterpSpeed.
	template <typename T>
	static T FInterpConstantTo(T Current, T Target, T DeltaTime, T InterpSpeed)
	{
		const T Dist = Target - Current;
		if (Square(Dist) < static_cast<T>(UE_SMALL_NUMBER))
		{
			return Target;
		}
		const T Step = InterpSpeed * DeltaTime;
		return Current + Clamp(Dist, -Step, Step);
	}
	// Defined in MathTypes.cpp / Color.cpp.
	static FVector VInterpTo(const FVector& Current, const FVector& Target, double DeltaTime, double InterpSpeed);
	static FVector VInterpConstantTo(const FVector& Current, const FVector& Target, double DeltaTime, double InterpSpeed);
	static FVector2D Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, double DeltaTime, double InterpSpeed);
	static FRotator RInterpTo(const FRotator& Current, const FRotator& Target, double DeltaTime, double InterpSpeed);
	static FLinearColor CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime, float InterpSpeed);

	// ---- Random numbers ----

	// Reseeds the shared generator: the same seed gives the same sequence.
	static void RandInit(int32 Seed)
	{
		MathPrivate::RandState.store(
		    (static_cast<uint64>(static_cast<uint32>(Seed)) * 0x9E3779B97F4A7C15ULL) ^ 0x853C49E6748FEA9BULL, std::memory_order_relaxed);
	}
	// Uniform in [0, 0x7fffffff].
	static int32 Rand() { return static_cast<int32>(MathPrivate::NextRand64() >> 33); }
	// Uniform in [0, 1).
	static float FRand() { return static_cast<float>(MathPrivate::NextRand64() >> 40) * (1.0f / 16777216.0f); }
	static double DRand() { return static_cast<double>(MathPrivate::NextRand64() >> 11) * (1.0 / 9007199254740992.0); }
	// Uniform in [0, A - 1]; 0 when A <= 0.
	static int32 RandHelper(int32 A)
	{
		return A > 0 ? static_cast<int32>((static_cast<uint64>(MathPrivate::NextRand64() >> 32) * static_cast<uint64>(A)) >> 32) : 0;
	}
	// Uniform in [Min, Max], both ends included; Min when Max < Min.
	static int32 RandRange(int32 MinValue, int32 MaxValue)
	{
		if (MaxValue <= MinValue)
		{
			return MinValue;
		}
		const uint64 Range = static_cast<uint64>(static_cast<int64>(MaxValue) - static_cast<int64>(MinValue)) + 1;
		const uint64 Offset = (static_cast<uint64>(MathPrivate::NextRand64() >> 32) * Range) >> 32;
		return static_cast<int32>(static_cast<int64>(MinValue) + static_cast<int64>(Offset));
	}
	static int64 RandRange(int64 MinValue, int64 MaxValue)
	{
		if (MaxValue <= MinValue)
		{
			return MinValue;
		}
		const uint64 Range = static_cast<uint64>(MaxValue) - static_cast<uint64>(MinValue);
		const uint64 Offset =
		    (Range == std::numeric_limits<uint64>::max()) ? MathPrivate::NextRand64() : MathPrivate::NextRand64() % (Range + 1);
		return static_cast<int64>(static_cast<uint64>(MinValue) + Offset);
	}
	static float RandRange(float MinValue, float MaxValue) { return FRandRange(MinValue, MaxValue); }
	static double RandRange(double MinValue, double MaxValue) { return FRandRange(MinValue, MaxValue); }
	// Uniform in [Min, Max).
	static float FRandRange(float MinValue, float MaxValue) { return MinValue + (MaxValue - MinValue) * FRand(); }
	static double FRandRange(double MinValue, double MaxValue) { return MinValue + (MaxValue - MinValue) * DRand(); }
	static bool RandBool() { return (MathPrivate::NextRand64() >> 63) != 0; }
};
