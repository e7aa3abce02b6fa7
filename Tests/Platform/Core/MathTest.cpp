/*
 * Checks scalar maths, vectors, integer points, rotators, quaternions, transforms and 2D boxes
 * against values worked out by hand. Exact comparison is used where the arithmetic is exact in
 * floating point, while trigonometric results go through VectorNear, Equals or an explicit
 * tolerance. The rotation tests hold rotators, direction vectors and quaternions to the same axis
 * conventions, and the transform tests build on those conventions for composition and inversion.
 * The random test reseeds the shared generator with RandInit before it relies on a sequence.
 */
#include "Core/MathTypes.h"
#include "Core/UnrealMathUtility.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <type_traits>

namespace
{
	// Gives the UTF-8 bytes as a std::string, which gtest can stream into messages and compare
	// with narrow literals.
	std::string U8(const FString& S) { return S.ToUtf8(); }

	// Absolute tolerance for scalar results in double precision, equal to the default of
	// VectorNear.
	constexpr double Tol = 1e-9;

	::testing::AssertionResult VectorNear(const FVector& A, const FVector& B, double Tolerance = 1e-9)
	{
		if (A.Equals(B, Tolerance))
		{
			return ::testing::AssertionSuccess();
		}
		// Vector text has three decimals, so two vectors that differ by less than 0.001 may print
		// alike in this message.
		return ::testing::AssertionFailure() << U8(A.ToString()) << " vs " << U8(B.ToString());
	}
}

// ---- FMath ----

TEST(MathTest, RoundingTable)
{
	// One input with its expected result in the four rounding modes. The rows centre on ties and
	// on values just beside them, for both signs.
	struct FCase
	{
		double Value;
		int64 Floor;
		int64 Ceil;
		int64 Round;
		int64 Trunc;
	};
	// RoundToInt is Floor(X + 0.5): halves go towards +infinity, also when negative.
	const FCase Cases[] = {
	    {0.0, 0, 0, 0, 0},
	    {0.5, 0, 1, 1, 0},
	    {1.5, 1, 2, 2, 1},
	    {2.5, 2, 3, 3, 2},
	    {-0.5, -1, 0, 0, 0},
	    {-1.5, -2, -1, -1, -1},
	    {-2.5, -3, -2, -2, -2},
	    {-0.49, -1, 0, 0, 0},
	    {-0.51, -1, 0, -1, 0},
	    {1.2, 1, 2, 1, 1},
	    {-1.2, -2, -1, -1, -1},
	    {1.7, 1, 2, 2, 1},
	    {-1.7, -2, -1, -2, -1},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMath::FloorToInt(Case.Value), Case.Floor) << Case.Value;
		EXPECT_EQ(FMath::CeilToInt(Case.Value), Case.Ceil) << Case.Value;
		EXPECT_EQ(FMath::RoundToInt(Case.Value), Case.Round) << Case.Value;
		EXPECT_EQ(FMath::TruncToInt(Case.Value), Case.Trunc) << Case.Value;
		// The float overloads reuse the same rows. The ties 0.5, 1.5 and 2.5 are exact in float,
		// and the other values lie too far from a boundary for the narrowing to change a result.
		const float F = static_cast<float>(Case.Value);
		EXPECT_EQ(FMath::FloorToInt(F), Case.Floor) << Case.Value;
		EXPECT_EQ(FMath::CeilToInt(F), Case.Ceil) << Case.Value;
		EXPECT_EQ(FMath::RoundToInt(F), Case.Round) << Case.Value;
		EXPECT_EQ(FMath::TruncToInt(F), Case.Trunc) << Case.Value;
		// Negative zero compares equal to zero, so the -0.5 row passes whichever sign of zero
		// comes back.
		EXPECT_EQ(FMath::RoundToFloat(Case.Value), static_cast<double>(Case.Round)) << Case.Value;
		EXPECT_EQ(FMath::FloorToFloat(Case.Value), static_cast<double>(Case.Floor)) << Case.Value;
	}
	// Ties go away from zero here, so -2.5 gives -3, while RoundToInt gives -2 for the same input.
	EXPECT_EQ(FMath::RoundHalfFromZero(-2.5), -3.0);
	EXPECT_EQ(FMath::RoundHalfFromZero(2.5), 3.0);

	// Widths follow the argument type, as in the engine's 5.x.
	static_assert(std::is_same_v<decltype(FMath::RoundToInt(1.0f)), int32>);
	// The double overload returns int64, so code that stores the result in an int32 narrows it.
	// FloorToInt32 fixes the width by name instead.
	static_assert(std::is_same_v<decltype(FMath::RoundToInt(1.0)), int64>);
	static_assert(std::is_same_v<decltype(FMath::FloorToInt32(1.0)), int32>);

	// Conversions saturate instead of being undefined.
	EXPECT_EQ(FMath::FloorToInt32(1e20), std::numeric_limits<int32>::max());
	EXPECT_EQ(FMath::FloorToInt32(-1e20), std::numeric_limits<int32>::min());
	EXPECT_EQ(FMath::FloorToInt64(1e30), std::numeric_limits<int64>::max());
	// NaN has no nearest integer and maps to 0, while infinity below saturates like a value that
	// is too large.
	EXPECT_EQ(FMath::RoundToInt(std::numeric_limits<double>::quiet_NaN()), 0);
	EXPECT_EQ(FMath::TruncToInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int32>::max());
	// Both int32 limits are exact in a double and must pass through unchanged, so the saturation
	// check may not cut off the last valid value.
	EXPECT_EQ(FMath::FloorToInt32(2147483647.0), 2147483647);
	EXPECT_EQ(FMath::FloorToInt32(-2147483648.0), std::numeric_limits<int32>::min());
}

TEST(MathTest, MinMaxClampAndFriends)
{
	EXPECT_EQ(FMath::Max(3, 7), 7);
	EXPECT_EQ(FMath::Min(3, 7), 3);
	// Mixed argument types must meet in a common type. If the result took the integer type, 2.5
	// would come back as 2, and 1.5f below as 1.
	EXPECT_EQ(FMath::Max(2.5, 1), 2.5);
	EXPECT_EQ(FMath::Min(2, 1.5f), 1.5f);
	EXPECT_EQ(FMath::Max3(1, 9, 4), 9);
	EXPECT_EQ(FMath::Min3(5, 2, 8), 2);
	EXPECT_EQ(FMath::Clamp(5, 0, 3), 3);
	EXPECT_EQ(FMath::Clamp(-5, 0, 3), 0);
	EXPECT_EQ(FMath::Clamp(2, 0, 3), 2);
	// Integer bounds must not drag the value down to an integer, or 0.5 would become 0.
	EXPECT_EQ(FMath::Clamp(0.5, 0, 1), 0.5);
	EXPECT_EQ(FMath::Abs(-4), 4);
	EXPECT_EQ(FMath::Abs(-4.5), 4.5);
	EXPECT_EQ(FMath::Sign(-3), -1);
	EXPECT_EQ(FMath::Sign(0.0), 0.0);
	EXPECT_EQ(FMath::Sign(2.5f), 1.0f);
	EXPECT_EQ(FMath::Square(-3), 9);
	EXPECT_EQ(FMath::Cube(2), 8);
	// IsWithin is half-open: the lower bound 1 is inside and the upper bound 2 is outside.
	// IsWithinInclusive accepts the upper bound as well.
	EXPECT_TRUE(FMath::IsWithin(1, 1, 2));
	EXPECT_FALSE(FMath::IsWithin(2, 1, 2));
	EXPECT_TRUE(FMath::IsWithinInclusive(2, 1, 2));
	// These two fail at compile time if Max or Clamp stops being usable in constant expressions.
	static_assert(FMath::Max(1, 2) == 2);
	static_assert(FMath::Clamp(10, 0, 5) == 5);
}

TEST(MathTest, PowersLogsTrig)
{
	EXPECT_DOUBLE_EQ(FMath::Sqrt(16.0), 4.0);
	EXPECT_FLOAT_EQ(FMath::Sqrt(2.0f), 1.41421356f);
	EXPECT_DOUBLE_EQ(FMath::InvSqrt(4.0), 0.5);
	EXPECT_DOUBLE_EQ(FMath::Pow(2.0, 10.0), 1024.0);
	EXPECT_DOUBLE_EQ(FMath::Loge(FMath::Exp(2.0)), 2.0);
	// The base comes first: 10 to the power 3 is 1000, so the result is 3.
	EXPECT_DOUBLE_EQ(FMath::LogX(10.0, 1000.0), 3.0);
	EXPECT_DOUBLE_EQ(FMath::LogX(2.0, 8.0), 3.0);
	EXPECT_DOUBLE_EQ(FMath::Log2(8.0), 3.0);
	EXPECT_NEAR(FMath::Sin(UE_DOUBLE_PI / 2), 1.0, Tol);
	EXPECT_NEAR(FMath::Cos(UE_DOUBLE_PI), -1.0, Tol);
	EXPECT_NEAR(FMath::Tan(UE_DOUBLE_PI / 4), 1.0, Tol);
	EXPECT_NEAR(FMath::Atan(1.0), UE_DOUBLE_PI / 4, Tol);
	// The Y argument comes first. Y = 1 with X = -1 lies in the second quadrant at 135 degrees,
	// whereas Atan of the ratio -1 would give -45 degrees.
	EXPECT_NEAR(FMath::Atan2(1.0, -1.0), 3 * UE_DOUBLE_PI / 4, Tol);
	EXPECT_NEAR(FMath::Acos(-1.0), UE_DOUBLE_PI, Tol);
	EXPECT_NEAR(FMath::Asin(1.0), UE_DOUBLE_PI / 2, Tol);
	// Out-of-domain arguments are clamped.
	EXPECT_NEAR(FMath::Acos(1.0000001), 0.0, Tol);
	// The input is pulled to -1 before the arc sine, giving -pi/2 where the standard function
	// returns NaN. The tolerance is wider because the argument is a float.
	EXPECT_NEAR(FMath::Asin(-2.0f), -UE_HALF_PI, 1e-6);
	EXPECT_NEAR(FMath::DegreesToRadians(180.0), UE_DOUBLE_PI, Tol);
	EXPECT_NEAR(FMath::RadiansToDegrees(UE_DOUBLE_PI / 2), 90.0, Tol);
	EXPECT_FLOAT_EQ(FMath::DegreesToRadians(90.0f), UE_HALF_PI);
	EXPECT_FLOAT_EQ(PI, 3.14159265f);
	EXPECT_FLOAT_EQ(UE_PI, PI);
	EXPECT_FLOAT_EQ(UE_SMALL_NUMBER, 1e-8f);
	EXPECT_FLOAT_EQ(UE_KINDA_SMALL_NUMBER, 1e-4f);
	double S = 0.0;
	double C = 0.0;
	// The sine goes to the first pointer and the cosine to the second. Angle 0 gives exact
	// results, so no tolerance is needed.
	FMath::SinCos(&S, &C, 0.0);
	EXPECT_EQ(S, 0.0);
	EXPECT_EQ(C, 1.0);
}

TEST(MathTest, FmodFracAndNearly)
{
	EXPECT_DOUBLE_EQ(FMath::Fmod(7.5, 2.0), 1.5);
	// The remainder takes the sign of the dividend: -7.5 is -3 * 2 - 1.5.
	EXPECT_DOUBLE_EQ(FMath::Fmod(-7.5, 2.0), -1.5);
	// A zero divisor yields 0, where the standard fmod yields NaN.
	EXPECT_DOUBLE_EQ(FMath::Fmod(1.0, 0.0), 0.0);
	EXPECT_DOUBLE_EQ(FMath::Frac(2.25), 0.25);
	// Frac measures up from the floor, so -2.25 - (-3) is 0.75. Fractional measures from the
	// truncated value, so -2.25 - (-2) is -0.25.
	EXPECT_DOUBLE_EQ(FMath::Frac(-2.25), 0.75);
	EXPECT_DOUBLE_EQ(FMath::Fractional(-2.25), -0.25);
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0, 1.0 + 1e-9));
	EXPECT_FALSE(FMath::IsNearlyEqual(1.0, 1.001));
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0, 1.001, 0.01));
	// Neighbouring floats near 1 are about 1e-7 apart, so this sum rounds back to exactly 1.0f.
	EXPECT_TRUE(FMath::IsNearlyEqual(1.0f, 1.0f + 1e-9f));
	EXPECT_TRUE(FMath::IsNearlyZero(1e-9));
	EXPECT_FALSE(FMath::IsNearlyZero(1e-3));
	EXPECT_TRUE(FMath::IsNearlyZero(1e-3f, 0.01f));
	EXPECT_TRUE(FMath::IsNaN(std::numeric_limits<double>::quiet_NaN()));
	EXPECT_FALSE(FMath::IsNaN(1.0f));
	EXPECT_TRUE(FMath::IsFinite(1.0));
	EXPECT_FALSE(FMath::IsFinite(std::numeric_limits<double>::infinity()));
	EXPECT_FALSE(FMath::IsFinite(std::numeric_limits<float>::quiet_NaN()));
}

TEST(MathTest, IntegerHelpers)
{
	struct FPowCase
	{
		uint32 Value;
		bool bPow;
	};
	// The engine's IsPowerOfTwo(0) is true.
	const FPowCase Cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {64, true}, {96, false}, {1u << 31, true}};
	// Zero counts as a power of two, so a caller that must exclude it needs a separate check. 96
	// is 64 + 32 and fails because two bits are set; the last row covers the top bit of a uint32.
	for (const FPowCase& Case : Cases)
	{
		EXPECT_EQ(FMath::IsPowerOfTwo(Case.Value), Case.bPow) << Case.Value;
	}
	EXPECT_EQ(FMath::DivideAndRoundUp(10, 3), 4);
	EXPECT_EQ(FMath::DivideAndRoundUp(9, 3), 3);
	EXPECT_EQ(FMath::DivideAndRoundUp(1, 8), 1);
	EXPECT_EQ(FMath::DivideAndRoundDown(10, 3), 3);
	// 10 / 4 is 2.5, and this tie goes up to 3, while 9 / 4 is 2.25 and goes down to 2.
	EXPECT_EQ(FMath::DivideAndRoundNearest(10, 4), 3);
	EXPECT_EQ(FMath::DivideAndRoundNearest(9, 4), 2);
	EXPECT_DOUBLE_EQ(FMath::GridSnap(12.4, 5.0), 10.0);
	// 12.5 / 5 is 2.5 steps, and the tie goes up to 3 steps, or 15. The 12.4 above is 2.48 steps
	// and drops to 2, or 10.
	EXPECT_DOUBLE_EQ(FMath::GridSnap(12.5, 5.0), 15.0);
	EXPECT_DOUBLE_EQ(FMath::GridSnap(-12.6, 5.0), -15.0);
	// A grid size of 0 means no snapping: the value comes back unchanged instead of being divided
	// by zero.
	EXPECT_DOUBLE_EQ(FMath::GridSnap(3.3, 0.0), 3.3);
}

TEST(MathTest, LerpAndInterp)
{
	EXPECT_DOUBLE_EQ(FMath::Lerp(10.0, 20.0, 0.25), 12.5);
	// Alpha is not clamped, so 2 extrapolates past the end point.
	EXPECT_FLOAT_EQ(FMath::Lerp(0.0f, 1.0f, 2.0f), 2.0f);
	EXPECT_EQ(FMath::Lerp(0, 10, 0.5), 5);
	EXPECT_TRUE(VectorNear(FMath::Lerp(FVector(0, 0, 0), FVector(2, 4, 6), 0.5), FVector(1, 2, 3)));

	// FInterpTo moves DeltaTime * Speed of the remaining distance.
	EXPECT_DOUBLE_EQ(FMath::FInterpTo(0.0, 10.0, 0.1, 5.0), 5.0);
	// The step fraction is 1.0 * 5.0 = 5, which is limited to the whole distance, so a long frame
	// lands on the target without overshooting.
	EXPECT_DOUBLE_EQ(FMath::FInterpTo(0.0, 10.0, 1.0, 5.0), 10.0);
	// A speed of 0 jumps straight to the target; it does not hold the current value.
	EXPECT_DOUBLE_EQ(FMath::FInterpTo(0.0, 10.0, 0.1, 0.0), 10.0);
	EXPECT_FLOAT_EQ(FMath::FInterpTo(0.0f, 10.0f, 0.1f, 1.0f), 1.0f);
	EXPECT_DOUBLE_EQ(FMath::InterpTo(2.0, 4.0, 0.25, 2.0), 3.0);
	// The constant form moves DeltaTime * Speed in units, here 0.5 * 4 = 2, whatever the distance.
	// Starting from 9 the remaining distance is 1, less than a step, so it stops at 10.
	EXPECT_DOUBLE_EQ(FMath::FInterpConstantTo(0.0, 10.0, 0.5, 4.0), 2.0);
	EXPECT_DOUBLE_EQ(FMath::FInterpConstantTo(9.0, 10.0, 0.5, 4.0), 10.0);

	EXPECT_TRUE(VectorNear(FMath::VInterpTo(FVector::ZeroVector, FVector(10, 0, 0), 0.1, 5.0), FVector(5, 0, 0)));
	EXPECT_TRUE(VectorNear(FMath::VInterpTo(FVector::ZeroVector, FVector(10, 0, 0), 0.1, 0.0), FVector(10, 0, 0)));
	EXPECT_TRUE(VectorNear(FMath::VInterpConstantTo(FVector::ZeroVector, FVector(10, 0, 0), 0.5, 4.0), FVector(2, 0, 0)));
	EXPECT_TRUE(FMath::Vector2DInterpTo(FVector2D(0, 0), FVector2D(0, 8), 0.25, 2.0).Equals(FVector2D(0, 4)));

	// RInterpTo takes the short way round.
	const FRotator R = FMath::RInterpTo(FRotator(0, 170, 0), FRotator(0, -170, 0), 0.5, 1.0);
	// The difference from 170 to -170 is -340, which unwinds to +20. Half of that is 10, so the
	// yaw reaches 180 instead of swinging back through 0.
	EXPECT_TRUE(R.Equals(FRotator(0, 180, 0), 1e-9)) << U8(R.ToString());
	// With no time elapsed the current rotator is returned exactly, unlike a speed of 0 in the
	// scalar form, which jumps.
	EXPECT_EQ(FMath::RInterpTo(FRotator(1, 2, 3), FRotator(4, 5, 6), 0.0, 1.0), FRotator(1, 2, 3));

	EXPECT_DOUBLE_EQ(FMath::GetRangePct(10.0, 20.0, 15.0), 0.5);
	// 20 lies at twice the input range. Clamping holds the result at 200, while the unclamped form
	// below gives 100 + 2 * 100 = 300.
	EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueClamped(0.0, 10.0, 100.0, 200.0, 20.0), 200.0);
	EXPECT_DOUBLE_EQ(FMath::GetMappedRangeValueUnclamped(0.0, 10.0, 100.0, 200.0, 20.0), 300.0);
	EXPECT_DOUBLE_EQ(FMath::SmoothStep(0.0, 1.0, 0.5), 0.5);
	EXPECT_DOUBLE_EQ(FMath::UnwindDegrees(270.0), -90.0);
	// The unwound range leaves out -180 and includes 180, so both spellings of a half turn end up
	// as one value.
	EXPECT_DOUBLE_EQ(FMath::UnwindDegrees(-180.0), 180.0);
	// 10 - 350 is -340, which unwinds to the shorter turn of +20.
	EXPECT_DOUBLE_EQ(FMath::FindDeltaAngleDegrees(350.0, 10.0), 20.0);
	EXPECT_NEAR(FMath::UnwindRadians(3 * UE_DOUBLE_PI / 2), -UE_DOUBLE_PI / 2, Tol);
}

TEST(MathTest, RandomIsSeedableAndInRange)
{
	// Seeding resets the generator, so drawing the same ranges in the same order after the second
	// RandInit must repeat the 16 values.
	FMath::RandInit(1234);
	int32 First[16];
	for (int32& V : First)
	{
		V = FMath::RandRange(-5, 5);
	}
	FMath::RandInit(1234);
	for (int32 V : First)
	{
		EXPECT_EQ(FMath::RandRange(-5, 5), V);
	}

	FMath::RandInit(42);
	// One flag for each value from -5 to 5, stored at V + 5. With 2000 draws a missing value is
	// vanishingly unlikely, and the fixed seed keeps the outcome repeatable.
	bool bSeen[11] = {};
	for (int32 I = 0; I < 2000; ++I)
	{
		const int32 V = FMath::RandRange(-5, 5);
		// The range checks must stop the test before V is used as an index, since a value outside
		// the range would write beyond bSeen.
		ASSERT_GE(V, -5);
		ASSERT_LE(V, 5);
		bSeen[V + 5] = true;
		const float F = FMath::FRand();
		ASSERT_GE(F, 0.0f);
		ASSERT_LT(F, 1.0f);
		const double D = FMath::FRandRange(2.0, 3.0);
		ASSERT_GE(D, 2.0);
		ASSERT_LT(D, 3.0);
		const int32 H = FMath::RandHelper(7);
		ASSERT_GE(H, 0);
		ASSERT_LT(H, 7);
		ASSERT_GE(FMath::Rand(), 0);
	}
	for (bool b : bSeen)
	{
		EXPECT_TRUE(b);
	}
	EXPECT_EQ(FMath::RandRange(3, 3), 3);
	// With the bounds reversed the first argument comes back, and the empty range below gives 0,
	// so neither case divides by an empty span.
	EXPECT_EQ(FMath::RandRange(5, 1), 5);
	EXPECT_EQ(FMath::RandHelper(0), 0);
	// This range holds 2^32 values, so computing Max - Min + 1 in int32 would overflow. The result
	// can be whatever int32 it likes; the call just has to complete.
	const int32 Extreme = FMath::RandRange(std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max());
	UNUSED(Extreme);
	// Here the count is 2^64, which wraps to 0 even in uint64, so it cannot serve directly as a
	// modulus.
	const int64 Wide = FMath::RandRange(std::numeric_limits<int64>::min(), std::numeric_limits<int64>::max());
	UNUSED(Wide);
}

// ---- Vectors ----

TEST(MathTest, VectorBasics)
{
	EXPECT_EQ(FVector::ZeroVector, FVector(0, 0, 0));
	EXPECT_EQ(FVector::OneVector, FVector(1, 1, 1));
	EXPECT_EQ(FVector::UpVector, FVector(0, 0, 1));
	EXPECT_EQ(FVector::ForwardVector, FVector(1, 0, 0));
	EXPECT_EQ(FVector::RightVector, FVector(0, 1, 0));
	EXPECT_EQ(FVector(), FVector::ZeroVector);
	static_assert(std::is_same_v<decltype(FVector::X), double>);

	const FVector A(1, 2, 3);
	const FVector B(4, 5, 6);
	EXPECT_EQ(A + B, FVector(5, 7, 9));
	EXPECT_EQ(B - A, FVector(3, 3, 3));
	EXPECT_EQ(A * 2.0, FVector(2, 4, 6));
	EXPECT_EQ(2.0 * A, FVector(2, 4, 6));
	EXPECT_EQ(A * B, FVector(4, 10, 18));
	EXPECT_EQ(B / 2.0, FVector(2, 2.5, 3));
	EXPECT_EQ(B / A, FVector(4, 2.5, 2));
	EXPECT_EQ(-A, FVector(-1, -2, -3));
	// The | operator is the dot product: 4 + 10 + 18 = 32. Both | and ^ bind more loosely than +
	// and ==, so mixed expressions need parentheses.
	EXPECT_DOUBLE_EQ(A | B, 32.0);
	// The ^ operator is the cross product: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) is (-3, 6, -3).
	// Swapping the operands flips the sign.
	EXPECT_EQ(A ^ B, FVector(-3, 6, -3));
	EXPECT_EQ(FVector::ForwardVector ^ FVector::RightVector, FVector::UpVector);
	EXPECT_DOUBLE_EQ(FVector::DotProduct(A, B), 32.0);
	EXPECT_EQ(FVector::CrossProduct(A, B), A ^ B);

	FVector C = A;
	C += B;
	C -= A;
	C *= 2.0;
	C /= 2.0;
	// A + B - A leaves B, and doubling then halving is exact for these small numbers, so plain
	// equality holds.
	EXPECT_EQ(C, B);
	EXPECT_DOUBLE_EQ(C[0], 4.0);
	EXPECT_DOUBLE_EQ(C[2], 6.0);

	EXPECT_DOUBLE_EQ(FVector(3, 4, 12).Size(), 13.0);
	EXPECT_DOUBLE_EQ(FVector(3, 4, 12).SizeSquared(), 169.0);
	EXPECT_DOUBLE_EQ(FVector(3, 4, 12).Size2D(), 5.0);
	EXPECT_DOUBLE_EQ(FVector::Dist(FVector(1, 1, 1), FVector(4, 5, 1)), 5.0);
	EXPECT_DOUBLE_EQ(FVector::DistSquared(FVector(1, 1, 1), FVector(4, 5, 1)), 25.0);
	// The height difference of 200 is ignored, leaving the 3-4-5 triangle in the ground plane.
	EXPECT_DOUBLE_EQ(FVector::Dist2D(FVector(0, 0, 100), FVector(3, 4, -100)), 5.0);
}

TEST(MathTest, VectorNormalsAndTolerance)
{
	EXPECT_TRUE(VectorNear(FVector(0, 3, 4).GetSafeNormal(), FVector(0, 0.6, 0.8)));
	EXPECT_EQ(FVector::ZeroVector.GetSafeNormal(), FVector::ZeroVector);
	// The tolerance applies to the squared length: 1e-5 squared is 1e-10, below 1e-8, so the
	// fallback is returned. Compared with the plain length, this vector would be normalized.
	EXPECT_EQ(FVector(1e-5, 0, 0).GetSafeNormal(UE_SMALL_NUMBER, FVector::UpVector), FVector::UpVector);
	// Z is dropped before the length is taken, so (3, 4) is divided by 5 and the result lies flat.
	EXPECT_TRUE(VectorNear(FVector(3, 4, 7).GetSafeNormal2D(), FVector(0.6, 0.8, 0)));

	FVector V(10, 0, 0);
	EXPECT_TRUE(V.Normalize());
	EXPECT_EQ(V, FVector(1, 0, 0));
	FVector Zero;
	// A vector without direction makes Normalize report false and stays as it was, so callers can
	// test the result before using it.
	EXPECT_FALSE(Zero.Normalize());
	EXPECT_EQ(Zero, FVector::ZeroVector);

	EXPECT_TRUE(FVector(1, 2, 3).Equals(FVector(1.00001, 2, 3)));
	// The default tolerance sits between 1e-5, accepted above, and 1e-3, refused here.
	EXPECT_FALSE(FVector(1, 2, 3).Equals(FVector(1.001, 2, 3)));
	EXPECT_TRUE(FVector(1, 2, 3).Equals(FVector(1.001, 2, 3), 0.01));
	EXPECT_TRUE(FVector(1e-5, -1e-5, 0).IsNearlyZero());
	EXPECT_FALSE(FVector(1e-3, 0, 0).IsNearlyZero());
	EXPECT_TRUE(FVector::ZeroVector.IsZero());
	EXPECT_TRUE(FVector(0, 0, 1).IsNormalized());
	EXPECT_DOUBLE_EQ(FVector(1, -7, 3).GetMax(), 3.0);
	EXPECT_DOUBLE_EQ(FVector(1, -7, 3).GetAbsMax(), 7.0);
	EXPECT_TRUE(VectorNear(FVector(10, 0, 0).GetClampedToMaxSize(2.0), FVector(2, 0, 0)));
	// Zero components turn into UE_BIG_NUMBER instead of infinity, which keeps later arithmetic
	// finite.
	EXPECT_EQ(FVector(0, 2, 0).Reciprocal(), FVector(UE_BIG_NUMBER, 0.5, UE_BIG_NUMBER));

	EXPECT_EQ(U8(FVector(1, 2.5, -3.25).ToString()), "X=1.000 Y=2.500 Z=-3.250");
	FVector Parsed;
	ASSERT_TRUE(Parsed.InitFromString(FString("X=1.5 Y=-2 Z=3e2")));
	EXPECT_EQ(Parsed, FVector(1.5, -2, 300));
	// A missing component makes parsing fail. What Parsed holds afterwards is not checked, so do
	// not rely on it.
	EXPECT_FALSE(Parsed.InitFromString(FString("X=1 Y=2")));
}

TEST(MathTest, Vector2DBasics)
{
	EXPECT_EQ(FVector2D::ZeroVector, FVector2D(0, 0));
	EXPECT_EQ(FVector2D::UnitVector, FVector2D(1, 1));
	const FVector2D A(3, 4);
	const FVector2D B(1, 2);
	EXPECT_EQ(A + B, FVector2D(4, 6));
	EXPECT_EQ(A - B, FVector2D(2, 2));
	EXPECT_EQ(A * B, FVector2D(3, 8));
	EXPECT_EQ(A / B, FVector2D(3, 2));
	EXPECT_EQ(A * 2.0, FVector2D(6, 8));
	EXPECT_EQ(0.5 * A, FVector2D(1.5, 2));
	EXPECT_EQ(A / 2.0, FVector2D(1.5, 2));
	EXPECT_EQ(A + 1.0, FVector2D(4, 5));
	EXPECT_EQ(-A, FVector2D(-3, -4));
	EXPECT_DOUBLE_EQ(A | B, 11.0);
	// In two dimensions the cross product is a single number, 3*2 - 4*1 = 2, positive when B lies
	// on the +Y side of A.
	EXPECT_DOUBLE_EQ(A ^ B, 2.0);
	EXPECT_DOUBLE_EQ(A.Size(), 5.0);
	EXPECT_DOUBLE_EQ(A.SizeSquared(), 25.0);
	EXPECT_TRUE(A.GetSafeNormal().Equals(FVector2D(0.6, 0.8)));
	EXPECT_EQ(FVector2D::ZeroVector.GetSafeNormal(), FVector2D::ZeroVector);
	EXPECT_DOUBLE_EQ(FVector2D::Distance(FVector2D(1, 1), FVector2D(4, 5)), 5.0);
	EXPECT_DOUBLE_EQ(FVector2D::DistSquared(FVector2D(1, 1), FVector2D(4, 5)), 25.0);
	EXPECT_TRUE(FVector2D(1, 2).Equals(FVector2D(1.00001, 2)));
	EXPECT_FALSE(FVector2D(1, 2).Equals(FVector2D(1.1, 2)));
	EXPECT_TRUE(FVector2D().IsZero());
	// IsZero is an exact test, with no tolerance for tiny components.
	EXPECT_FALSE(FVector2D(0, 1e-9).IsZero());
	// The angle is in degrees, and a positive turn carries +X towards +Y.
	EXPECT_TRUE(FVector2D(1, 0).GetRotated(90).Equals(FVector2D(0, 1)));
	// Conversion rounds ties towards +infinity, so 1.5 gives 2 and -1.5 gives -1.
	EXPECT_EQ(FVector2D(1.5, -1.5).IntPoint(), FIntPoint(2, -1));
	FVector2D C = A;
	C *= B;
	C /= B;
	C += B;
	C -= B;
	EXPECT_EQ(C, A);
	EXPECT_EQ(U8(FVector2D(1, 2.5).ToString()), "X=1.000 Y=2.500");
	FVector2D Parsed;
	// The text keeps three decimals, so the round trip is exact for -1.25 but would lose finer
	// digits.
	ASSERT_TRUE(Parsed.InitFromString(FVector2D(-1.25, 8).ToString()));
	EXPECT_EQ(Parsed, FVector2D(-1.25, 8));
	EXPECT_EQ(FVector(FVector2D(1, 2), 3), FVector(1, 2, 3));
}

TEST(MathTest, IntPointAndIntVector)
{
	const FIntPoint P(3, -4);
	EXPECT_EQ(P + FIntPoint(1, 1), FIntPoint(4, -3));
	EXPECT_EQ(P - FIntPoint(1, 1), FIntPoint(2, -5));
	EXPECT_EQ(P * 2, FIntPoint(6, -8));
	// Integer division truncates towards zero, so 3 / 2 is 1.
	EXPECT_EQ(P / 2, FIntPoint(1, -2));
	EXPECT_EQ(P * FIntPoint(2, 3), FIntPoint(6, -12));
	EXPECT_EQ(P.Size(), 5);
	EXPECT_EQ(P.SizeSquared(), 25);
	EXPECT_EQ(P.GetMax(), 3);
	EXPECT_EQ(P.GetMin(), -4);
	EXPECT_EQ(FIntPoint::ZeroValue, FIntPoint(0, 0));
	EXPECT_EQ(FIntPoint::NoneValue, FIntPoint(INDEX_NONE, INDEX_NONE));
	EXPECT_EQ(FIntPoint::DivideAndRoundUp(FIntPoint(10, 9), 3), FIntPoint(4, 3));
	EXPECT_EQ(U8(P.ToString()), "X=3 Y=-4");
	// The hash must depend on the order of the coordinates, or mirrored points would collide
	// systematically in hashed containers.
	EXPECT_NE(GetTypeHash(FIntPoint(1, 2)), GetTypeHash(FIntPoint(2, 1)));
	EXPECT_EQ(FVector2D(P), FVector2D(3, -4));

	const FIntVector V(1, 2, 3);
	EXPECT_EQ(V + FIntVector(1), FIntVector(2, 3, 4));
	EXPECT_EQ(V - FIntVector(1), FIntVector(0, 1, 2));
	EXPECT_EQ(V * 2, FIntVector(2, 4, 6));
	EXPECT_EQ(V / 2, FIntVector(0, 1, 1));
	EXPECT_EQ(V.GetMax(), 3);
	EXPECT_EQ(V.GetMin(), 1);
	EXPECT_EQ(FIntVector(2, 3, 6).Size(), 7);
	// Conversion from FVector truncates towards zero, so 1.9 gives 1 and -1.9 gives -1.
	// FVector2D::IntPoint rounds instead.
	EXPECT_EQ(FIntVector(FVector(1.9, -1.9, 0.2)), FIntVector(1, -1, 0));
	EXPECT_EQ(U8(V.ToString()), "X=1 Y=2 Z=3");
	EXPECT_TRUE(FIntVector::ZeroValue.IsZero());
}

// ---- Rotations ----

TEST(MathTest, RotatorDirectionTable)
{
	// A rotator, built as pitch, yaw, roll, and the unit vector its forward axis should point
	// along. Roll turns around that axis, so the row with roll 90 still points along +X.
	struct FCase
	{
		FRotator Rotator;
		FVector Direction;
	};
	// X forward, Y right, Z up; positive yaw turns towards +Y, positive pitch towards +Z.
	const FCase Cases[] = {
	    {FRotator(0, 0, 0), FVector(1, 0, 0)},
	    {FRotator(0, 90, 0), FVector(0, 1, 0)},
	    {FRotator(0, 180, 0), FVector(-1, 0, 0)},
	    {FRotator(0, -90, 0), FVector(0, -1, 0)},
	    {FRotator(90, 0, 0), FVector(0, 0, 1)},
	    {FRotator(-90, 0, 0), FVector(0, 0, -1)},
	    {FRotator(0, 0, 90), FVector(1, 0, 0)},
	    {FRotator(45, 90, 0), FVector(0, 0.70710678118654752, 0.70710678118654752)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_TRUE(VectorNear(Case.Rotator.Vector(), Case.Direction, 1e-12)) << U8(Case.Rotator.ToString());
		EXPECT_TRUE(VectorNear(Case.Rotator.RotateVector(FVector::ForwardVector), Case.Direction, 1e-12)) << U8(Case.Rotator.ToString());
		// Near pitch 90 or -90 the direction is vertical and its yaw is lost, so those rows skip
		// the way back. Roll cannot be recovered from a direction either, hence the expected 0
		// below.
		if (!Case.Rotator.Vector().IsNearlyZero() && FMath::Abs(Case.Rotator.Pitch) < 89.0)
		{
			const FRotator Back = Case.Direction.Rotation();
			EXPECT_TRUE(Back.Equals(FRotator(Case.Rotator.Pitch, Case.Rotator.Yaw, 0), 1e-9)) << U8(Back.ToString());
		}
	}
}

TEST(MathTest, RotatorRotateVectorAxes)
{
	struct FCase
	{
		FRotator Rotator;
		FVector Input;
		FVector Expected;
	};
	// Roll is applied first, then pitch, then yaw. In the last row, roll 90 takes +Z to +Y, and
	// yaw 90 then takes +Y to -X.
	const FCase Cases[] = {
	    {FRotator(0, 90, 0), FVector(0, 1, 0), FVector(-1, 0, 0)},
	    {FRotator(90, 0, 0), FVector(0, 0, 1), FVector(-1, 0, 0)},
	    // Positive roll: right side down, top to the right.
	    {FRotator(0, 0, 90), FVector(0, 1, 0), FVector(0, 0, -1)},
	    {FRotator(0, 0, 90), FVector(0, 0, 1), FVector(0, 1, 0)},
	    {FRotator(0, 90, 90), FVector(0, 0, 1), FVector(-1, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		const FVector Rotated = Case.Rotator.RotateVector(Case.Input);
		EXPECT_TRUE(VectorNear(Rotated, Case.Expected, 1e-12)) << U8(Case.Rotator.ToString()) << " -> " << U8(Rotated.ToString());
		EXPECT_TRUE(VectorNear(Case.Rotator.UnrotateVector(Rotated), Case.Input, 1e-12));
		// The quaternion agrees with the matrix.
		EXPECT_TRUE(VectorNear(Case.Rotator.Quaternion().RotateVector(Case.Input), Case.Expected, 1e-12));
	}
}

TEST(MathTest, RotatorQuaternionRoundTrip)
{
	const FRotator Rotators[] = {
	    FRotator(10, 20, 30),
	    FRotator(-45, 170, -60),
	    FRotator(89, -179, 5),
	    FRotator(0, 0, 0),
	    FRotator(-30, 0, 179),
	    FRotator(60, -120, -150),
	};
	// The components differ in size and sign, so a swapped axis or a wrong sign shows up in the
	// rotated result.
	const FVector Probe(0.3, -1.7, 2.9);
	for (const FRotator& R : Rotators)
	{
		const FQuat Q(R);
		EXPECT_NEAR(Q.Size(), 1.0, 1e-12);
		EXPECT_TRUE(VectorNear(Q.RotateVector(Probe), R.RotateVector(Probe), 1e-9)) << U8(R.ToString());
		const FRotator Back = Q.Rotator();
		// The tolerance is looser than for the vectors because recovering angles loses precision
		// near vertical pitch, as in the row with pitch 89.
		EXPECT_TRUE(Back.Equals(R, 1e-6)) << U8(R.ToString()) << " -> " << U8(Back.ToString());
		EXPECT_TRUE(FRotator(Q).Equals(R, 1e-6));
		EXPECT_TRUE(VectorNear(Q.UnrotateVector(Q.RotateVector(Probe)), Probe, 1e-9));
		EXPECT_TRUE(VectorNear(R.GetInverse().RotateVector(R.RotateVector(Probe)), Probe, 1e-9));
	}
	// Composition: (A * B) applies B first.
	const FQuat Yaw90(FRotator(0, 90, 0));
	const FQuat Pitch90(FRotator(90, 0, 0));
	// Pitch goes first and lifts +X to +Z, which yaw leaves alone. In the reverse order below, yaw
	// takes +X to +Y, the pitch axis, so pitch changes nothing.
	EXPECT_TRUE(VectorNear((Yaw90 * Pitch90).RotateVector(FVector::ForwardVector), FVector(0, 0, 1), 1e-12));
	EXPECT_TRUE(VectorNear((Pitch90 * Yaw90).RotateVector(FVector::ForwardVector), FVector(0, 1, 0), 1e-12));
	EXPECT_TRUE(FQuat::Identity.IsIdentity());
	// A half turn about opposite axes is the same rotation, but the quaternions have opposite
	// signs. Equals must treat Q and -Q as equal.
	EXPECT_TRUE(FQuat(FVector(0, 0, 1), UE_DOUBLE_PI).Equals(FQuat(FVector(0, 0, -1), UE_DOUBLE_PI)));
	const FQuat Half = FQuat::Slerp(FQuat::Identity, Yaw90, 0.5);
	EXPECT_TRUE(Half.Rotator().Equals(FRotator(0, 45, 0), 1e-9));
	const FQuat Between = FQuat::FindBetweenNormals(FVector::ForwardVector, FVector::RightVector);
	EXPECT_TRUE(VectorNear(Between.RotateVector(FVector::ForwardVector), FVector::RightVector, 1e-12));
	// Opposite vectors have a zero cross product, so the axis has to be chosen another way.
	// Several perpendicular axes would do, so the check looks at the rotated vector instead of the
	// quaternion.
	const FQuat Opposite = FQuat::FindBetweenNormals(FVector::ForwardVector, FVector::BackwardVector);
	EXPECT_TRUE(VectorNear(Opposite.RotateVector(FVector::ForwardVector), FVector::BackwardVector, 1e-12));
}

TEST(MathTest, RotatorNormalizeAndEquals)
{
	// Normalized lies above -180 and up to 180, while Clamped runs from 0 up to but not including
	// 360.
	struct FCase
	{
		double In;
		double Normalized;
		double Clamped;
	};
	// For -190, adding 360 gives 170 in both ranges. The last row guards the open upper end:
	// -1e-20 + 360 rounds to exactly 360 in a double, yet 0 is expected.
	const FCase Cases[] = {
	    {0, 0, 0},
	    {180, 180, 180},
	    {-180, 180, 180},
	    {190, -170, 190},
	    {-190, 170, 170},
	    {360, 0, 0},
	    {720 + 45, 45, 45},
	    {-45, -45, 315},
	    {-1e-20, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_DOUBLE_EQ(FRotator::NormalizeAxis(Case.In), Case.Normalized) << Case.In;
		EXPECT_DOUBLE_EQ(FRotator::ClampAxis(Case.In), Case.Clamped) << Case.In;
	}
	EXPECT_EQ(FRotator(370, -190, 540).GetNormalized(), FRotator(10, 170, 180));
	EXPECT_EQ(FRotator(-10, -190, 0).GetDenormalized(), FRotator(350, 170, 0));
	EXPECT_TRUE(FRotator(0, 360, 0).Equals(FRotator::ZeroRotator));
	// Equality looks at the wrapped difference: 179.99999 - (-180) is 359.99999, which is -0.00001
	// after unwinding and within tolerance.
	EXPECT_TRUE(FRotator(0, 179.99999, 0).Equals(FRotator(0, -180, 0)));
	EXPECT_FALSE(FRotator(0, 10, 0).Equals(FRotator(0, 11, 0)));
	EXPECT_TRUE(FRotator(0, 10, 0).Equals(FRotator(0, 11, 0), 1.5));
	EXPECT_TRUE(FRotator(0, 720, -360).IsNearlyZero());
	EXPECT_EQ(FRotator(1, 2, 3) + FRotator(1, 1, 1), FRotator(2, 3, 4));
	EXPECT_EQ(FRotator(1, 2, 3) - FRotator(1, 1, 1), FRotator(0, 1, 2));
	EXPECT_EQ(FRotator(1, 2, 3) * 2.0, FRotator(2, 4, 6));
	EXPECT_EQ(FRotator::ZeroRotator, FRotator());
	// Euler order is roll, pitch, yaw, while the constructor takes pitch, yaw, roll, so (1, 2, 3)
	// becomes (3, 1, 2). MakeFromEuler reverses the shuffle.
	EXPECT_EQ(FRotator(1, 2, 3).Euler(), FVector(3, 1, 2));
	EXPECT_EQ(FRotator::MakeFromEuler(FVector(3, 1, 2)), FRotator(1, 2, 3));
	EXPECT_EQ(U8(FRotator(10, 20.5, -30).ToString()), "P=10.000000 Y=20.500000 R=-30.000000");
	FRotator Parsed;
	ASSERT_TRUE(Parsed.InitFromString(FRotator(10, 20.5, -30).ToString()));
	EXPECT_EQ(Parsed, FRotator(10, 20.5, -30));
}

// ---- FTransform ----

TEST(MathTest, TransformBasics)
{
	const FTransform Identity = FTransform::Identity;
	EXPECT_TRUE(Identity.IsIdentity());
	EXPECT_EQ(Identity.TransformPosition(FVector(1, 2, 3)), FVector(1, 2, 3));

	const FTransform T(FRotator(0, 90, 0), FVector(10, 0, 0), FVector(2, 2, 2));
	// Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), then (0, 2,
	// 0), then (10, 2, 0).
	EXPECT_TRUE(VectorNear(T.TransformPosition(FVector(1, 0, 0)), FVector(10, 2, 0), 1e-12));
	// Vectors skip the translation, and the NoScale form below skips the scale too, leaving the
	// pure rotation.
	EXPECT_TRUE(VectorNear(T.TransformVector(FVector(1, 0, 0)), FVector(0, 2, 0), 1e-12));
	EXPECT_TRUE(VectorNear(T.TransformVectorNoScale(FVector(1, 0, 0)), FVector(0, 1, 0), 1e-12));
	EXPECT_TRUE(VectorNear(T.InverseTransformPosition(FVector(10, 2, 0)), FVector(1, 0, 0), 1e-12));
	EXPECT_TRUE(VectorNear(T.InverseTransformVector(FVector(0, 2, 0)), FVector(1, 0, 0), 1e-12));
	EXPECT_EQ(T.GetLocation(), FVector(10, 0, 0));
	EXPECT_EQ(T.GetScale3D(), FVector(2, 2, 2));
	EXPECT_TRUE(T.Rotator().Equals(FRotator(0, 90, 0), 1e-9));
	EXPECT_TRUE(T.GetRotation().Equals(FQuat(FRotator(0, 90, 0))));
	EXPECT_TRUE(VectorNear(T.GetUnitAxis(0), FVector(0, 1, 0), 1e-12));

	FTransform M;
	M.SetLocation(FVector(1, 2, 3));
	M.SetScale3D(FVector(1, 2, 3));
	M.SetRotation(FQuat(FRotator(0, 0, 0)));
	EXPECT_EQ(M.TransformPosition(FVector(1, 1, 1)), FVector(2, 4, 6));
	EXPECT_EQ(M.GetTranslation(), FVector(1, 2, 3));

	const FTransform Zeroed(FQuat::Identity, FVector::ZeroVector, FVector(0, 1, 1));
	// A zero scale cannot be undone, so the inverse treats its reciprocal as 0 and X collapses to
	// 0 rather than infinity. The other axes still invert normally.
	EXPECT_EQ(Zeroed.InverseTransformPosition(FVector(5, 5, 5)), FVector(0, 5, 5));
}

TEST(MathTest, TransformCompositionOrder)
{
	// A * B applies A first, then B.
	const FTransform A(FRotator::ZeroRotator, FVector(1, 0, 0));
	const FTransform B(FRotator(0, 90, 0), FVector::ZeroVector);
	const FVector P(0, 0, 0);
	EXPECT_TRUE(VectorNear((A * B).TransformPosition(P), B.TransformPosition(A.TransformPosition(P)), 1e-12));
	// A moves the origin to (1, 0, 0) and B turns that to (0, 1, 0). With B first, the origin does
	// not move under the turn, so A gives (1, 0, 0).
	EXPECT_TRUE(VectorNear((A * B).TransformPosition(P), FVector(0, 1, 0), 1e-12));
	EXPECT_TRUE(VectorNear((B * A).TransformPosition(P), FVector(1, 0, 0), 1e-12));

	struct FCase
	{
		FTransform First;
		FTransform Second;
	};
	// Scales are uniform within each transform. A non-uniform scale mixed with rotation can
	// produce shear, which one rotation plus one scale cannot represent, and the inverse
	// identities below would then fail.
	const FCase Cases[] = {
	    {FTransform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(2, 2, 2)),
	        FTransform(FRotator(-40, 50, 60), FVector(-3, 5, 7), FVector(0.5, 0.5, 0.5))},
	    {FTransform(FRotator(0, 45, 0), FVector(100, 0, 0)), FTransform(FRotator(30, 0, 0), FVector(0, 0, 50), FVector(3, 3, 3))},
	    {FTransform(FVector(5, 5, 5)), FTransform::Identity},
	};
	const FVector Probes[] = {FVector(0, 0, 0), FVector(1, -2, 3), FVector(-10, 4, 0.5)};
	for (const FCase& Case : Cases)
	{
		const FTransform Composed = Case.First * Case.Second;
		const FTransform Inverse = Composed.Inverse();
		for (const FVector& Probe : Probes)
		{
			const FVector Expected = Case.Second.TransformPosition(Case.First.TransformPosition(Probe));
			EXPECT_TRUE(VectorNear(Composed.TransformPosition(Probe), Expected, 1e-9));
			EXPECT_TRUE(VectorNear(Inverse.TransformPosition(Composed.TransformPosition(Probe)), Probe, 1e-9));
			EXPECT_TRUE(VectorNear(Composed.InverseTransformPosition(Composed.TransformPosition(Probe)), Probe, 1e-9));
		}
		EXPECT_TRUE((Composed * Inverse).Equals(FTransform::Identity, 1e-9));
		// The relative transform undoes Second on the right: First * Second * Second inverse
		// leaves First.
		EXPECT_TRUE(Composed.GetRelativeTransform(Case.Second).Equals(Case.First, 1e-9));
	}
	EXPECT_EQ(
	    U8(FTransform(FVector(1, 2, 3)).ToString()), "1.000000,2.000000,3.000000|0.000000,0.000000,0.000000|1.000000,1.000000,1.000000");
}

TEST(MathTest, Box2D)
{
	// A new box is invalid, and the first point sets both corners. Merging into a valid box at the
	// origin would wrongly leave Min at (0, 0).
	FBox2D Box;
	EXPECT_FALSE(Box.bIsValid);
	Box += FVector2D(1, 5);
	EXPECT_TRUE(Box.bIsValid);
	EXPECT_EQ(Box.Min, FVector2D(1, 5));
	Box += FVector2D(-1, 2);
	Box += FVector2D(3, 3);
	EXPECT_EQ(Box.Min, FVector2D(-1, 2));
	EXPECT_EQ(Box.Max, FVector2D(3, 5));
	EXPECT_EQ(Box.GetCenter(), FVector2D(1, 3.5));
	EXPECT_EQ(Box.GetSize(), FVector2D(4, 3));
	EXPECT_EQ(Box.GetExtent(), FVector2D(2, 1.5));
	EXPECT_DOUBLE_EQ(Box.GetArea(), 12.0);
	EXPECT_TRUE(Box.IsInside(FVector2D(0, 3)));
	// IsInside excludes the edges, and X = -1 is the left edge. IsInsideOrOn accepts it.
	EXPECT_FALSE(Box.IsInside(FVector2D(-1, 3)));
	EXPECT_TRUE(Box.IsInsideOrOn(FVector2D(-1, 3)));
	// Sharing just the corner (3, 5) already counts as intersecting.
	EXPECT_TRUE(Box.Intersect(FBox2D(FVector2D(3, 5), FVector2D(10, 10))));
	EXPECT_FALSE(Box.Intersect(FBox2D(FVector2D(3.1, 5), FVector2D(10, 10))));
	// The overlap takes the larger Min and the smaller Max on each axis, giving (0, 2) to (2, 4).
	// Boxes that do not meet give an invalid box, so check bIsValid before using the corners.
	EXPECT_EQ(Box.Overlap(FBox2D(FVector2D(0, 0), FVector2D(2, 4))), FBox2D(FVector2D(0, 2), FVector2D(2, 4)));
	EXPECT_FALSE(Box.Overlap(FBox2D(FVector2D(10, 10), FVector2D(20, 20))).bIsValid);
	EXPECT_EQ(Box.ExpandBy(1), FBox2D(FVector2D(-2, 1), FVector2D(4, 6)));
	EXPECT_EQ(Box.ShiftBy(FVector2D(1, 1)), FBox2D(FVector2D(0, 3), FVector2D(4, 6)));
	// Each coordinate is clamped on its own: 10 drops to 3, and 0 rises to 2.
	EXPECT_EQ(Box.GetClosestPointTo(FVector2D(10, 0)), FVector2D(3, 2));
	FBox2D Empty;
	// Adding to an invalid box copies the other one, so an empty box is a neutral start for
	// accumulating bounds.
	Empty += Box;
	EXPECT_EQ(Empty, Box);
}
