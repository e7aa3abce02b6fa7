/*
 * Defines plain value types for points, directions, angles, rotations, placements and 2D boxes,
 * mostly inline. A placement holds a quaternion, a translation and a scale; rotators are the
 * readable angle form that converts to and from that quaternion. Operators return new values and
 * the compound forms assign their result back. Rotation code expects unit quaternions and doesn't
 * check for them. Constants and constructors that need several complete types come after the type
 * definitions, and hashes for the integer types close the header.
 */
#pragma once

#include "Core/CoreTypes.h"
#include "Core/String.h"
#include "Core/UnrealMathUtility.h"

// The engine's small maths value types (5.x layout: double components).
//
// Coordinate conventions are the engine's: left-handed, X forward, Y right, Z up.
// FRotator angles are degrees: positive Yaw turns X towards Y (about Z), positive Pitch
// raises X towards Z, positive Roll lowers Y towards -Z (right side down, looking along X).
// Default constructors zero the components (the engine leaves them uninitialised).

struct FIntPoint;
// FVector names these before they are defined; an incomplete type is enough for a reference
// parameter or a declared return type.
struct FRotator;
struct FQuat;

namespace KalvMath
{
	// Reads the number after "Key=" in Text; the key must start a word. The value types' InitFromString
	// read their fields with it.
	bool ParseKeyValue(const FString& Text, const char* Key, double& OutValue);
}

// Three doubles used for positions, directions and scales alike; nothing records which one a value
// is, so the caller picks the fitting operation.
struct FVector
{
	double X;
	double Y;
	double Z;

	// Just declared here: a class can't hold a constexpr object of its own still incomplete type.
	// The values are at the end of the header.
	static const FVector ZeroVector;
	static const FVector OneVector;
	static const FVector UpVector;
	static const FVector DownVector;
	static const FVector ForwardVector;
	static const FVector BackwardVector;
	static const FVector RightVector;
	static const FVector LeftVector;
	static const FVector XAxisVector;
	static const FVector YAxisVector;
	static const FVector ZAxisVector;

	constexpr FVector() : X(0.0), Y(0.0), Z(0.0) {}
	// Explicit, so a bare number is not silently turned into a vector with three equal components.
	constexpr explicit FVector(double InF) : X(InF), Y(InF), Z(InF) {}
	constexpr FVector(double InX, double InY, double InZ) : X(InX), Y(InY), Z(InZ) {}
	constexpr FVector(const FVector2D& V, double InZ);
	explicit FVector(const FIntPoint& P);

	// Returns a reference, so V[2] = 5.0 writes Z. The index is checked, not wrapped.
	double& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}
	double operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}

	constexpr FVector operator+(const FVector& V) const { return FVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr FVector operator-(const FVector& V) const { return FVector(X - V.X, Y - V.Y, Z - V.Z); }
	// Component by component, neither dot nor cross: (1,2,3) * (4,5,6) is (4,10,18).
	constexpr FVector operator*(const FVector& V) const { return FVector(X * V.X, Y * V.Y, Z * V.Z); }
	// No guard against zero components; these give infinity or NaN by the usual floating-point
	// rules.
	constexpr FVector operator/(const FVector& V) const { return FVector(X / V.X, Y / V.Y, Z / V.Z); }
	// Adds the same number to each component, which shifts the vector along (1,1,1) and does not
	// lengthen it in its own direction.
	constexpr FVector operator+(double Bias) const { return FVector(X + Bias, Y + Bias, Z + Bias); }
	constexpr FVector operator-(double Bias) const { return FVector(X - Bias, Y - Bias, Z - Bias); }
	constexpr FVector operator*(double Scale) const { return FVector(X * Scale, Y * Scale, Z * Scale); }
	constexpr FVector operator/(double Scale) const { return FVector(X / Scale, Y / Scale, Z / Scale); }
	constexpr FVector operator-() const { return FVector(-X, -Y, -Z); }
	friend constexpr FVector operator*(double Scale, const FVector& V) { return V * Scale; }

	// The right side is finished before the assignment, so V *= V or V -= V reads unmodified
	// components throughout.
	FVector& operator+=(const FVector& V) { return *this = *this + V; }
	FVector& operator-=(const FVector& V) { return *this = *this - V; }
	FVector& operator*=(const FVector& V) { return *this = *this * V; }
	FVector& operator/=(const FVector& V) { return *this = *this / V; }
	FVector& operator*=(double Scale) { return *this = *this * Scale; }
	FVector& operator/=(double Scale) { return *this = *this / Scale; }

	// Dot product.
	constexpr double operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	// Cross product.
	constexpr FVector operator^(const FVector& V) const { return FVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X); }
	// The named forms avoid a precedence trap: | and ^ bind more loosely than comparisons and
	// arithmetic, so A | B > 0 parses as A | (B > 0).
	static constexpr double DotProduct(const FVector& A, const FVector& B) { return A | B; }
	static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
	constexpr double Dot(const FVector& V) const { return *this | V; }
	constexpr FVector Cross(const FVector& V) const { return *this ^ V; }

	// Exact comparison: values that differ by rounding are unequal, and a vector holding NaN is
	// unequal even to itself.
	constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FVector& V) const { return !(*this == V); }
	// Tolerance applies to each axis separately, so two equal vectors may lie up to about 1.73
	// times Tolerance apart.
	bool Equals(const FVector& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}
	// All three pairs are needed because closeness doesn't carry over: with Tolerance 1, (0,1,2)
	// passes X-Y and Y-Z but fails X-Z.
	bool AllComponentsEqual(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
	}
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.0 && Y == 0.0 && Z == 0.0; }
	// Measures the squared length against 1, which saves a root.
	bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < UE_THRESH_VECTOR_NORMALIZED; }
	// True for infinite components as well as NaN.
	bool ContainsNaN() const { return !(FMath::IsFinite(X) && FMath::IsFinite(Y) && FMath::IsFinite(Z)); }

	double Size() const { return FMath::Sqrt(SizeSquared()); }
	double Length() const { return Size(); }
	// Prefer this to Size for comparisons, with the limit squared too: within 10 units means at
	// most 100.
	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
	constexpr double SquaredLength() const { return SizeSquared(); }
	double Size2D() const { return FMath::Sqrt(SizeSquared2D()); }
	// Ignores Z, so it measures distance along the ground plane.
	constexpr double SizeSquared2D() const { return X * X + Y * Y; }

	// Unit vector in the same direction; ResultIfZero when the squared size is below Tolerance.
	FVector GetSafeNormal(double Tolerance = UE_SMALL_NUMBER, const FVector& ResultIfZero = FVector()) const;
	// Unit vector of (X, Y, 0).
	FVector GetSafeNormal2D(double Tolerance = UE_SMALL_NUMBER, const FVector& ResultIfZero = FVector()) const;
	// For vectors known to be non-zero; there is no tolerance test or fallback as in
	// GetSafeNormal.
	FVector GetUnsafeNormal() const { return *this * FMath::InvSqrt(SizeSquared()); }
	// Scales to unit length and returns true, or leaves the vector alone and returns false when
	// its squared size is not above Tolerance.
	bool Normalize(double Tolerance = UE_SMALL_NUMBER);
	// Components clamped so the length stays within [Min, Max].
	FVector GetClampedToSize(double Min, double Max) const;
	FVector GetClampedToMaxSize(double MaxSize) const;
	void ToDirectionAndLength(FVector& OutDir, double& OutLength) const;

	double GetMax() const { return FMath::Max3(X, Y, Z); }
	double GetMin() const { return FMath::Min3(X, Y, Z); }
	// Ignores sign: for (-5,2,3) this is 5 and GetAbsMin is 2, while GetMax is 3 and GetMin is -5.
	double GetAbsMax() const { return FMath::Max3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	double GetAbsMin() const { return FMath::Min3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	FVector GetAbs() const { return FVector(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	// Picks per axis, so the result can mix both inputs, as the low corner of a bounding box does.
	FVector ComponentMin(const FVector& V) const { return FVector(FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z)); }
	FVector ComponentMax(const FVector& V) const { return FVector(FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z)); }
	// Zero counts as positive, so a component is 1 or -1 and never 0.
	FVector GetSignVector() const { return FVector(X >= 0.0 ? 1.0 : -1.0, Y >= 0.0 ? 1.0 : -1.0, Z >= 0.0 ? 1.0 : -1.0); }
	// Component-wise 1/V, with 0 components mapped to a huge value instead of infinity.
	FVector Reciprocal() const;
	FVector GridSnap(double GridSize) const
	{
		return FVector(FMath::GridSnap(X, GridSize), FMath::GridSnap(Y, GridSize), FMath::GridSnap(Z, GridSize));
	}
	FVector2D UnitCartesianToSpherical() const;
	// Dividing by A | A lets A have any non-zero length: (3,4,0) onto (2,0,0) scales by 6/4 and
	// gives (3,0,0).
	FVector ProjectOnTo(const FVector& A) const { return A * ((*this | A) / (A | A)); }
	// Skips that division, so Normal must be unit length; (2,0,0) would give (12,0,0) for the same
	// input.
	FVector ProjectOnToNormal(const FVector& Normal) const { return Normal * (*this | Normal); }
	// Reverses the part along the unit normal and keeps the rest: (1,-1,0) against (0,1,0) becomes
	// (1,1,0).
	FVector MirrorByVector(const FVector& MirrorNormal) const { return *this - MirrorNormal * (2.0 * (*this | MirrorNormal)); }

	// Direction as a rotator (Roll 0).
	FRotator Rotation() const;
	FRotator ToOrientationRotator() const;
	// Goes through the angles of Rotation, so the quaternion has no bank either.
	FQuat ToOrientationQuat() const;

	void Set(double InX, double InY, double InZ)
	{
		X = InX;
		Y = InY;
		Z = InZ;
	}

	static double Dist(const FVector& A, const FVector& B) { return (A - B).Size(); }
	static double Distance(const FVector& A, const FVector& B) { return Dist(A, B); }
	// Root-free distance for ranking or for range tests against a squared radius.
	static constexpr double DistSquared(const FVector& A, const FVector& B) { return (A - B).SizeSquared(); }
	static double Dist2D(const FVector& A, const FVector& B) { return (A - B).Size2D(); }
	static double DistXY(const FVector& A, const FVector& B) { return Dist2D(A, B); }
	static constexpr double DistSquared2D(const FVector& A, const FVector& B) { return (A - B).SizeSquared2D(); }

	// "X=%3.3f Y=%3.3f Z=%3.3f"
	FString ToString() const;
	// Reads text written by ToString ("X=1 Y=2 Z=3", any order, extra spaces allowed).
	bool InitFromString(const FString& InSourceString);
};

using FVector3d = FVector;

// Two doubles for screen positions, sizes and 2D directions, with the same conventions as FVector.
struct FVector2D
{
	double X;
	double Y;

	static const FVector2D ZeroVector;
	static const FVector2D UnitVector;
	static const FVector2D Unit45Deg;

	constexpr FVector2D() : X(0.0), Y(0.0) {}
	constexpr explicit FVector2D(double InF) : X(InF), Y(InF) {}
	constexpr FVector2D(double InX, double InY) : X(InX), Y(InY) {}
	// Implicit, so whole-number points can be passed where this type is expected. The way back
	// rounds and must be asked for with IntPoint.
	FVector2D(const FIntPoint& P);
	// Drops Z, and is explicit because that loses information.
	constexpr explicit FVector2D(const FVector& V) : X(V.X), Y(V.Y) {}

	double& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}
	double operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}

	constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	// Component by component, useful for scaling a size by separate X and Y factors.
	constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
	constexpr FVector2D operator+(double A) const { return FVector2D(X + A, Y + A); }
	constexpr FVector2D operator-(double A) const { return FVector2D(X - A, Y - A); }
	constexpr FVector2D operator*(double Scale) const { return FVector2D(X * Scale, Y * Scale); }
	constexpr FVector2D operator/(double Scale) const { return FVector2D(X / Scale, Y / Scale); }
	constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }
	friend constexpr FVector2D operator*(double Scale, const FVector2D& V) { return V * Scale; }

	FVector2D& operator+=(const FVector2D& V) { return *this = *this + V; }
	FVector2D& operator-=(const FVector2D& V) { return *this = *this - V; }
	FVector2D& operator*=(const FVector2D& V) { return *this = *this * V; }
	FVector2D& operator/=(const FVector2D& V) { return *this = *this / V; }
	FVector2D& operator*=(double Scale) { return *this = *this * Scale; }
	FVector2D& operator/=(double Scale) { return *this = *this / Scale; }

	// Dot product.
	constexpr double operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	// Z of the 3D cross product.
	constexpr double operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }
	static constexpr double DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	// Positive when B lies on the side reached by turning A from X towards Y: (1,0) and (0,1) give
	// 1, and swapping them gives -1.
	static constexpr double CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
	constexpr double Dot(const FVector2D& V) const { return *this | V; }

	constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const FVector2D& V) const { return !(*this == V); }
	// Component-wise ordering as the engine's: every component less / greater.
	constexpr bool operator<(const FVector2D& V) const { return X < V.X && Y < V.Y; }
	// These comparisons are not a total order: (1,5) and (2,3) are neither less nor greater. Don't
	// sort with them, and don't read !(A < B) as A >= B.
	constexpr bool operator>(const FVector2D& V) const { return X > V.X && Y > V.Y; }
	constexpr bool operator<=(const FVector2D& V) const { return X <= V.X && Y <= V.Y; }
	constexpr bool operator>=(const FVector2D& V) const { return X >= V.X && Y >= V.Y; }
	bool Equals(const FVector2D& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance; }
	constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }
	bool ContainsNaN() const { return !(FMath::IsFinite(X) && FMath::IsFinite(Y)); }

	double Size() const { return FMath::Sqrt(SizeSquared()); }
	double Length() const { return Size(); }
	constexpr double SizeSquared() const { return X * X + Y * Y; }
	constexpr double SquaredLength() const { return SizeSquared(); }
	FVector2D GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const;
	bool Normalize(double Tolerance = UE_SMALL_NUMBER);
	// Takes degrees, whereas the spherical conversion below works in radians.
	FVector2D GetRotated(double AngleDeg) const;
	FVector2D GetAbs() const { return FVector2D(FMath::Abs(X), FMath::Abs(Y)); }
	double GetMax() const { return FMath::Max(X, Y); }
	double GetMin() const { return FMath::Min(X, Y); }
	double GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
	FVector2D ComponentMin(const FVector2D& V) const { return FVector2D(FMath::Min(X, V.X), FMath::Min(Y, V.Y)); }
	FVector2D ComponentMax(const FVector2D& V) const { return FVector2D(FMath::Max(X, V.X), FMath::Max(Y, V.Y)); }
	// One range serves both axes; the direction may change, since each component is limited on its
	// own.
	FVector2D ClampAxes(double MinAxisVal, double MaxAxisVal) const
	{
		return FVector2D(FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal));
	}
	FVector2D RoundToVector() const { return FVector2D(FMath::RoundToFloat(X), FMath::RoundToFloat(Y)); }
	FVector2D GetSignVector() const { return FVector2D(X >= 0.0 ? 1.0 : -1.0, Y >= 0.0 ? 1.0 : -1.0); }
	// Components rounded with RoundToInt.
	FIntPoint IntPoint() const;
	FVector SphericalToUnitCartesian() const;

	void Set(double InX, double InY)
	{
		X = InX;
		Y = InY;
	}

	static double Distance(const FVector2D& A, const FVector2D& B) { return (A - B).Size(); }
	static constexpr double DistSquared(const FVector2D& A, const FVector2D& B) { return (A - B).SizeSquared(); }
	// Per axis, so the result may equal neither input: (1,5) and (2,3) give (2,5).
	static FVector2D Max(const FVector2D& A, const FVector2D& B) { return A.ComponentMax(B); }
	static FVector2D Min(const FVector2D& A, const FVector2D& B) { return A.ComponentMin(B); }

	// "X=%3.3f Y=%3.3f"
	FString ToString() const;
	// Needs both X and Y in the text; on failure the old components stay.
	bool InitFromString(const FString& InSourceString);
};

// Placed here because its body reads V.X and V.Y, which needs FVector2D to be complete.
constexpr FVector::FVector(const FVector2D& V, double InZ) : X(V.X), Y(V.Y), Z(InZ) {}

// Two int32 values for grid cells, pixels and whole-number sizes.
struct FIntPoint
{
	int32 X;
	int32 Y;

	static const FIntPoint ZeroValue;
	// Both components are INDEX_NONE, a marker for no point; it takes part in arithmetic like any
	// other value, so test for it first.
	static const FIntPoint NoneValue;

	constexpr FIntPoint() : X(0), Y(0) {}
	constexpr explicit FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}

	int32& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}
	int32 operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 2);
		return Index == 0 ? X : Y;
	}

	// Plain int32 arithmetic: overflow is undefined behaviour in C++, so operands must leave room
	// for the result.
	constexpr FIntPoint operator+(const FIntPoint& P) const { return FIntPoint(X + P.X, Y + P.Y); }
	constexpr FIntPoint operator-(const FIntPoint& P) const { return FIntPoint(X - P.X, Y - P.Y); }
	constexpr FIntPoint operator*(const FIntPoint& P) const { return FIntPoint(X * P.X, Y * P.Y); }
	// Integer division drops the fraction towards zero and needs non-zero divisors: (7,-7) / 2 is
	// (3,-3).
	constexpr FIntPoint operator/(const FIntPoint& P) const { return FIntPoint(X / P.X, Y / P.Y); }
	constexpr FIntPoint operator*(int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }
	constexpr FIntPoint operator/(int32 Divisor) const { return FIntPoint(X / Divisor, Y / Divisor); }
	constexpr FIntPoint operator-() const { return FIntPoint(-X, -Y); }
	FIntPoint& operator+=(const FIntPoint& P) { return *this = *this + P; }
	FIntPoint& operator-=(const FIntPoint& P) { return *this = *this - P; }
	FIntPoint& operator*=(const FIntPoint& P) { return *this = *this * P; }
	FIntPoint& operator/=(const FIntPoint& P) { return *this = *this / P; }
	FIntPoint& operator*=(int32 Scale) { return *this = *this * Scale; }
	FIntPoint& operator/=(int32 Divisor) { return *this = *this / Divisor; }
	constexpr bool operator==(const FIntPoint& P) const { return X == P.X && Y == P.Y; }
	constexpr bool operator!=(const FIntPoint& P) const { return !(*this == P); }

	constexpr int32 GetMax() const { return X > Y ? X : Y; }
	constexpr int32 GetMin() const { return X < Y ? X : Y; }
	// Widened before multiplying: 50000 squared is 2,500,000,000, more than an int32 can hold.
	constexpr int64 SizeSquared() const { return static_cast<int64>(X) * X + static_cast<int64>(Y) * Y; }
	// Length truncated to an integer.
	int32 Size() const { return static_cast<int32>(FMath::Sqrt(static_cast<double>(SizeSquared()))); }
	FIntPoint ComponentMin(const FIntPoint& P) const { return FIntPoint(FMath::Min(X, P.X), FMath::Min(Y, P.Y)); }
	FIntPoint ComponentMax(const FIntPoint& P) const { return FIntPoint(FMath::Max(X, P.X), FMath::Max(Y, P.Y)); }
	// Counts the tiles needed to cover a size: (5,8) with Divisor 4 gives (2,2), where rounding
	// down gives (1,2).
	static FIntPoint DivideAndRoundUp(FIntPoint Lhs, int32 Divisor)
	{
		return FIntPoint(FMath::DivideAndRoundUp(Lhs.X, Divisor), FMath::DivideAndRoundUp(Lhs.Y, Divisor));
	}
	static FIntPoint DivideAndRoundDown(FIntPoint Lhs, int32 Divisor)
	{
		return FIntPoint(FMath::DivideAndRoundDown(Lhs.X, Divisor), FMath::DivideAndRoundDown(Lhs.Y, Divisor));
	}

	// "X=%d Y=%d"
	FString ToString() const;
};

// Three int32 values for 3D grid cells, following the overflow and division rules of FIntPoint.
struct FIntVector
{
	int32 X;
	int32 Y;
	int32 Z;

	static const FIntVector ZeroValue;
	// A marker built like the one in FIntPoint, with INDEX_NONE in each component.
	static const FIntVector NoneValue;

	constexpr FIntVector() : X(0), Y(0), Z(0) {}
	constexpr explicit FIntVector(int32 InValue) : X(InValue), Y(InValue), Z(InValue) {}
	constexpr FIntVector(int32 InX, int32 InY, int32 InZ) : X(InX), Y(InY), Z(InZ) {}
	// Components truncated towards zero.
	explicit FIntVector(const FVector& V) : X(FMath::TruncToInt32(V.X)), Y(FMath::TruncToInt32(V.Y)), Z(FMath::TruncToInt32(V.Z)) {}

	int32& operator[](int32 Index)
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}
	int32 operator[](int32 Index) const
	{
		check(Index >= 0 && Index < 3);
		return Index == 0 ? X : (Index == 1 ? Y : Z);
	}

	constexpr FIntVector operator+(const FIntVector& V) const { return FIntVector(X + V.X, Y + V.Y, Z + V.Z); }
	constexpr FIntVector operator-(const FIntVector& V) const { return FIntVector(X - V.X, Y - V.Y, Z - V.Z); }
	constexpr FIntVector operator*(const FIntVector& V) const { return FIntVector(X * V.X, Y * V.Y, Z * V.Z); }
	constexpr FIntVector operator*(int32 Scale) const { return FIntVector(X * Scale, Y * Scale, Z * Scale); }
	// Truncates towards zero, so cells either side of the origin both land on 0: 3 / 4 and -3 / 4
	// are each 0.
	constexpr FIntVector operator/(int32 Divisor) const { return FIntVector(X / Divisor, Y / Divisor, Z / Divisor); }
	constexpr FIntVector operator-() const { return FIntVector(-X, -Y, -Z); }
	FIntVector& operator+=(const FIntVector& V) { return *this = *this + V; }
	FIntVector& operator-=(const FIntVector& V) { return *this = *this - V; }
	FIntVector& operator*=(int32 Scale) { return *this = *this * Scale; }
	FIntVector& operator/=(int32 Divisor) { return *this = *this / Divisor; }
	constexpr bool operator==(const FIntVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
	constexpr bool operator!=(const FIntVector& V) const { return !(*this == V); }

	constexpr int32 GetMax() const { return X > Y ? (X > Z ? X : Z) : (Y > Z ? Y : Z); }
	constexpr int32 GetMin() const { return X < Y ? (X < Z ? X : Z) : (Y < Z ? Y : Z); }
	constexpr bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
	// Length truncated to an integer.
	int32 Size() const
	{
		// The cast makes each product a double, so large components don't overflow int32 before
		// the root. (3,4,12) gives 13.
		const double S = static_cast<double>(X) * X + static_cast<double>(Y) * Y + static_cast<double>(Z) * Z;
		return static_cast<int32>(FMath::Sqrt(S));
	}

	// "X=%d Y=%d Z=%d"
	FString ToString() const;
};

// Orientation as three angles, easy to read and edit but not unique: different angles can describe
// one orientation. Angles are stored as given and may lie outside a single turn until normalised.
struct FRotator
{
	// Degrees: up/down (about Y), left/right (about Z), bank (about X).
	double Pitch;
	double Yaw;
	double Roll;

	static const FRotator ZeroRotator;

	constexpr FRotator() : Pitch(0.0), Yaw(0.0), Roll(0.0) {}
	constexpr explicit FRotator(double InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
	// The order is pitch, yaw, roll, not the X, Y, Z axis order: FRotator(0, 90, 0) is a turn to
	// the right.
	constexpr FRotator(double InPitch, double InYaw, double InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
	// The angles are worked out anew, so they may differ from those the quaternion was built from
	// while meaning the same rotation.
	explicit FRotator(const FQuat& Quat);

	// Adds angles axis by axis without wrapping, so 350 plus 20 is 370. To chain two rotations,
	// multiply their quaternions instead.
	constexpr FRotator operator+(const FRotator& R) const { return FRotator(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
	constexpr FRotator operator-(const FRotator& R) const { return FRotator(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
	constexpr FRotator operator*(double Scale) const { return FRotator(Pitch * Scale, Yaw * Scale, Roll * Scale); }
	// Flips each angle, which in general is not the opposite rotation when more than one is set;
	// GetInverse gives that.
	constexpr FRotator operator-() const { return FRotator(-Pitch, -Yaw, -Roll); }
	friend constexpr FRotator operator*(double Scale, const FRotator& R) { return R * Scale; }
	FRotator& operator+=(const FRotator& R) { return *this = *this + R; }
	FRotator& operator-=(const FRotator& R) { return *this = *this - R; }
	FRotator& operator*=(double Scale) { return *this = *this * Scale; }
	// Compares the raw numbers, so 0 and 360 are unequal here though Equals accepts them.
	constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
	constexpr bool operator!=(const FRotator& R) const { return !(*this == R); }

	// Same orientation per axis within Tolerance degrees (360 apart counts as equal).
	bool Equals(const FRotator& R, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	// Whole turns count as zero, so 720 passes, but no tolerance is allowed for rounding.
	bool IsZero() const { return ClampAxis(Pitch) == 0.0 && ClampAxis(Yaw) == 0.0 && ClampAxis(Roll) == 0.0; }
	bool ContainsNaN() const { return !(FMath::IsFinite(Pitch) && FMath::IsFinite(Yaw) && FMath::IsFinite(Roll)); }

	// Changes this rotator and returns a copy of it, so a chained second Add would alter the copy
	// alone. The sums are not wrapped.
	FRotator Add(double DeltaPitch, double DeltaYaw, double DeltaRoll)
	{
		Pitch += DeltaPitch;
		Yaw += DeltaYaw;
		Roll += DeltaRoll;
		return *this;
	}

	// Unit forward vector (X axis after rotation).
	FVector Vector() const;
	FQuat Quaternion() const;
	// (Roll, Pitch, Yaw) as X, Y, Z.
	FVector Euler() const { return FVector(Roll, Pitch, Yaw); }
	// Reorders the vector that Euler returns: (10,20,30) means Roll 10, Pitch 20, Yaw 30.
	static FRotator MakeFromEuler(const FVector& Euler) { return FRotator(Euler.Y, Euler.Z, Euler.X); }
	FVector RotateVector(const FVector& V) const;
	// Undoes RotateVector, up to rounding, for the same angles.
	FVector UnrotateVector(const FVector& V) const;
	FRotator GetInverse() const;
	// Each axis in (-180, 180].
	FRotator GetNormalized() const { return FRotator(NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll)); }
	void Normalize() { *this = GetNormalized(); }
	// Each axis in [0, 360).
	FRotator GetDenormalized() const { return FRotator(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)); }
	// Wraps rather than limits: -90 becomes 270, not 0.
	FRotator Clamp() const { return GetDenormalized(); }
	FRotator GridSnap(const FRotator& RotGrid) const
	{
		return FRotator(FMath::GridSnap(Pitch, RotGrid.Pitch), FMath::GridSnap(Yaw, RotGrid.Yaw), FMath::GridSnap(Roll, RotGrid.Roll));
	}

	// Angle in [0, 360).
	static double ClampAxis(double Angle);
	// Angle in (-180, 180].
	static double NormalizeAxis(double Angle);

	// "P=%f Y=%f R=%f"
	FString ToString() const;
	// Reads P, Y and R, where Y is the yaw; a missing key leaves all three angles unchanged.
	bool InitFromString(const FString& InSourceString);
};

// Rotation quaternion (X, Y, Z imaginary, W real). A * B applies B first, then A.
struct FQuat
{
	// For a rotation, X, Y and Z hold the unit axis times the sine of half the angle, and W the
	// cosine of that half.
	double X;
	double Y;
	double Z;
	double W;

	static const FQuat Identity;

	// The default is no rotation. All four at zero would describe no rotation at all and could not
	// be normalised.
	constexpr FQuat() : X(0.0), Y(0.0), Z(0.0), W(1.0) {}
	constexpr FQuat(double InX, double InY, double InZ, double InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	// Rotation of AngleRad radians about the unit vector Axis.
	FQuat(const FVector& Axis, double AngleRad);
	explicit FQuat(const FRotator& R);

	FQuat operator*(const FQuat& Q) const;
	// Puts Q on the right, so Q is applied before the rotation already held, that is, about the
	// local axes.
	FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
	FVector operator*(const FVector& V) const { return RotateVector(V); }
	// A plain sum is not a rotation; Slerp uses it for weighted blends and normalises afterwards.
	constexpr FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
	constexpr FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
	// Scaling by -1 keeps the same rotation, which Slerp relies on to choose the shorter arc.
	constexpr FQuat operator*(double Scale) const { return FQuat(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	// Compares the raw components, so Q and -Q are unequal here; use Equals to compare rotations.
	constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }
	// For unit quaternions this is the cosine of half the angle between the two rotations,
	// negative when they sit on opposite signs.
	constexpr double operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }
	// Same rotation within Tolerance per component (Q and -Q count as the same rotation).
	bool Equals(const FQuat& Q, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	// Also true for (0,0,0,-1), which is the same rotation with its sign flipped.
	bool IsIdentity(double Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

	FVector RotateVector(const FVector& V) const;
	// Rotates by the conjugate, so it undoes RotateVector for unit quaternions alone.
	FVector UnrotateVector(const FVector& V) const;
	// Conjugate (the inverse of a unit quaternion).
	constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }
	double Size() const { return FMath::Sqrt(SizeSquared()); }
	constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	void Normalize(double Tolerance = UE_SMALL_NUMBER);
	// Works on a copy; when the squared size is below Tolerance the copy becomes Identity, not an
	// error.
	FQuat GetNormalized(double Tolerance = UE_SMALL_NUMBER) const
	{
		FQuat Result(*this);
		Result.Normalize(Tolerance);
		return Result;
	}
	bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < UE_THRESH_QUAT_NORMALIZED; }
	// Radians, for unit quaternions. A negative W gives more than half a turn: the long way round
	// for the rotation that -Q describes the short way.
	double GetAngle() const { return 2.0 * FMath::Acos(W); }
	FVector GetRotationAxis() const;
	// The three axes are the images of the unit axes, and Rotator reads its angles from them.
	FVector GetAxisX() const { return RotateVector(FVector(1.0, 0.0, 0.0)); }
	FVector GetAxisY() const { return RotateVector(FVector(0.0, 1.0, 0.0)); }
	FVector GetAxisZ() const { return RotateVector(FVector(0.0, 0.0, 1.0)); }
	FVector GetForwardVector() const { return GetAxisX(); }
	FVector GetRightVector() const { return GetAxisY(); }
	FVector GetUpVector() const { return GetAxisZ(); }
	FVector Vector() const { return GetAxisX(); }
	FRotator Rotator() const;
	FVector Euler() const;
	// Takes degrees in Roll, Pitch, Yaw order, as Euler returns them.
	static FQuat MakeFromEuler(const FVector& Euler);
	// Shortest-path spherical interpolation, normalised.
	static FQuat Slerp(const FQuat& A, const FQuat& B, double Alpha);
	// Rotation turning unit vector A into unit vector B.
	static FQuat FindBetweenNormals(const FVector& A, const FVector& B);
	// Angle in radians of the turn that leads from one rotation to the other; both must be unit
	// length.
	static double AngularDistance(const FQuat& A, const FQuat& B);

	// "X=%.9f Y=%.9f Z=%.9f W=%.9f"
	FString ToString() const;
};

// Scale, then rotate, then translate. A * B is the transform that applies A first, then B.
// Non-uniform scale combined with rotation is composed component-wise as the engine does
// (no shear is represented).
struct FTransform
{
	static const FTransform Identity;

	// Scale starts at one, not zero, so a fresh transform leaves points where they are.
	constexpr FTransform() : Rotation(0.0, 0.0, 0.0, 1.0), Translation(0.0, 0.0, 0.0), Scale3D(1.0, 1.0, 1.0) {}
	explicit FTransform(const FVector& InTranslation) : Rotation(FQuat::Identity), Translation(InTranslation), Scale3D(FVector::OneVector)
	{
	}
	explicit FTransform(const FQuat& InRotation) : Rotation(InRotation), Translation(FVector::ZeroVector), Scale3D(FVector::OneVector) {}
	explicit FTransform(const FRotator& InRotation) : Rotation(InRotation), Translation(FVector::ZeroVector), Scale3D(FVector::OneVector) {}
	// The rotation is stored as passed, without normalising, so it must be unit length already.
	FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
	    : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
	    : Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
	{
	}

	// With scale 2, Yaw 90 and translation (0,0,5), the point (1,0,0) goes to (2,0,0), then
	// (0,2,0), then (0,2,5).
	FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
	FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
	// For directions and offsets: translation is left out because moving an object doesn't change
	// which way something points.
	FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(Scale3D * V); }
	FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	FVector InverseTransformPosition(const FVector& V) const
	{
		// Undoes the steps in reverse order, so it also holds for non-uniform scale, where going
		// through Inverse may not. An axis with zero scale comes back as 0.
		return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
	}
	FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
	FVector InverseTransformVector(const FVector& V) const { return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D); }
	FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
	// Takes a rotation from local space to the outer one: Q acts first, then this transform's
	// rotation. Scale plays no part.
	FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }
	FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

	FTransform operator*(const FTransform& Other) const;
	// Applies Other after the existing transform, the opposite of what FQuat::operator*= does with
	// its argument.
	FTransform& operator*=(const FTransform& Other) { return *this = *this * Other; }
	// Exact inverse for uniform scale.
	FTransform Inverse() const;
	// This relative to Other: this == Result * Other.
	FTransform GetRelativeTransform(const FTransform& Other) const { return *this * Other.Inverse(); }

	FVector GetLocation() const { return Translation; }
	void SetLocation(const FVector& V) { Translation = V; }
	// Refers to the stored member, so it follows later changes and must not outlive the transform;
	// GetLocation returns a copy.
	const FVector& GetTranslation() const { return Translation; }
	void SetTranslation(const FVector& V) { Translation = V; }
	void AddToTranslation(const FVector& V) { Translation += V; }
	const FQuat& GetRotation() const { return Rotation; }
	// Not normalised here; a non-unit quaternion would distort each later transformed point.
	void SetRotation(const FQuat& Q) { Rotation = Q; }
	FRotator Rotator() const { return Rotation.Rotator(); }
	const FVector& GetScale3D() const { return Scale3D; }
	void SetScale3D(const FVector& S) { Scale3D = S; }
	// Takes 0, 1 or 2 for X, Y or Z and asserts on anything else. The axis is unit length because
	// scale is not applied.
	FVector GetUnitAxis(int32 AxisIndex) const;
	void SetIdentity() { *this = FTransform(); }
	bool IsIdentity(double Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }
	void SetComponents(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D)
	{
		Rotation = InRotation;
		Translation = InTranslation;
		Scale3D = InScale3D;
	}

	// One Tolerance serves quaternion components, distances and scale factors, so a value chosen
	// for position may be loose for rotation.
	bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance) &&
		       Scale3D.Equals(Other.Scale3D, Tolerance);
	}

	// Component-wise 1/S; components not above Tolerance in size give 0.
	static FVector GetSafeScaleReciprocal(const FVector& InScale, double Tolerance = UE_SMALL_NUMBER);

	// "TX,TY,TZ|Pitch,Yaw,Roll|SX,SY,SZ"
	FString ToString() const;

private:
	// Meant to stay unit length; the setters and constructors leave that to the caller.
	FQuat Rotation;
	FVector Translation;
	FVector Scale3D;
};

// Axis-aligned rectangle; the default is empty (invalid) and grows with +=.
struct FBox2D
{
	FVector2D Min;
	FVector2D Max;
	// Tells an empty box from a real one of zero size at the origin, whose corners are the same
	// numbers.
	bool bIsValid;

	constexpr FBox2D() : Min(), Max(), bIsValid(false) {}
	// Corners are taken as given and not sorted; InMin must not exceed InMax on either axis for
	// the tests below to work.
	constexpr FBox2D(const FVector2D& InMin, const FVector2D& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}

	FBox2D& operator+=(const FVector2D& Point);
	// Grows a copy, so this box is unchanged.
	FBox2D operator+(const FVector2D& Point) const { return FBox2D(*this) += Point; }
	FBox2D& operator+=(const FBox2D& Other);
	FBox2D operator+(const FBox2D& Other) const { return FBox2D(*this) += Other; }
	// Includes the flag, so an empty box differs from a valid one whose corners are both zero.
	bool operator==(const FBox2D& Other) const { return Min == Other.Min && Max == Other.Max && bIsValid == Other.bIsValid; }
	bool operator!=(const FBox2D& Other) const { return !(*this == Other); }

	void Init() { *this = FBox2D(); }
	FVector2D GetCenter() const { return (Min + Max) * 0.5; }
	FVector2D GetSize() const { return Max - Min; }
	// Half the size, measured from the centre: for (0,0) to (4,2) the centre is (2,1), the size
	// (4,2) and the extent (2,1).
	FVector2D GetExtent() const { return (Max - Min) * 0.5; }
	double GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
	// Strictly inside (points on the edge are not).
	bool IsInside(const FVector2D& P) const { return P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y; }
	bool IsInsideOrOn(const FVector2D& P) const { return P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y; }
	// Uses the strict point test, so a box is not inside itself or inside one that shares an edge
	// with it.
	bool IsInside(const FBox2D& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
	// Overlap test; touching edges count as intersecting.
	bool Intersect(const FBox2D& Other) const;
	FBox2D Overlap(const FBox2D& Other) const;
	// Each side moves by W, so width and height grow by twice that: 0 to 4 expanded by 1 is -1 to
	// 5. A negative W shrinks.
	FBox2D ExpandBy(double W) const { return FBox2D(Min - FVector2D(W, W), Max + FVector2D(W, W)); }
	FBox2D ShiftBy(const FVector2D& Offset) const { return FBox2D(Min + Offset, Max + Offset); }
	FVector2D GetClosestPointTo(const FVector2D& Point) const;

	FString ToString() const;
};

// Defined once the types are complete. Being inline, each constant is one object across all files
// that include the header, and being constexpr it is ready before any dynamic initialiser runs.
inline constexpr FVector FVector::ZeroVector{0.0, 0.0, 0.0};
inline constexpr FVector FVector::OneVector{1.0, 1.0, 1.0};
inline constexpr FVector FVector::UpVector{0.0, 0.0, 1.0};
inline constexpr FVector FVector::DownVector{0.0, 0.0, -1.0};
inline constexpr FVector FVector::ForwardVector{1.0, 0.0, 0.0};
inline constexpr FVector FVector::BackwardVector{-1.0, 0.0, 0.0};
inline constexpr FVector FVector::RightVector{0.0, 1.0, 0.0};
inline constexpr FVector FVector::LeftVector{0.0, -1.0, 0.0};
inline constexpr FVector FVector::XAxisVector{1.0, 0.0, 0.0};
inline constexpr FVector FVector::YAxisVector{0.0, 1.0, 0.0};
inline constexpr FVector FVector::ZAxisVector{0.0, 0.0, 1.0};
inline constexpr FVector2D FVector2D::ZeroVector{0.0, 0.0};
inline constexpr FVector2D FVector2D::UnitVector{1.0, 1.0};
// The square root of one half in both components, so the length is 1.
inline constexpr FVector2D FVector2D::Unit45Deg{0.70710678118654752440, 0.70710678118654752440};
inline constexpr FIntPoint FIntPoint::ZeroValue{0, 0};
inline constexpr FIntPoint FIntPoint::NoneValue{INDEX_NONE, INDEX_NONE};
inline constexpr FIntVector FIntVector::ZeroValue{0, 0, 0};
inline constexpr FIntVector FIntVector::NoneValue{INDEX_NONE, INDEX_NONE, INDEX_NONE};
inline constexpr FRotator FRotator::ZeroRotator{0.0, 0.0, 0.0};
inline constexpr FQuat FQuat::Identity{0.0, 0.0, 0.0, 1.0};
// Depends on the default constructor staying constexpr.
inline constexpr FTransform FTransform::Identity{};

// Waits until here because it reads the members of FIntPoint, which is incomplete where FVector is
// declared.
inline FVector::FVector(const FIntPoint& P) : X(P.X), Y(P.Y), Z(0.0) {}
inline FVector2D::FVector2D(const FIntPoint& P) : X(P.X), Y(P.Y) {}

inline uint32 GetTypeHash(const FIntPoint& P)
{
	// The casts make negative coordinates wrap in a defined way. X and Y are treated differently
	// because a plain XOR would give (1,2) and (2,1) the same hash.
	return (static_cast<uint32>(P.X) * 0x9E3779B1u) ^ (static_cast<uint32>(P.Y) + 0x7F4A7C15u);
}
inline uint32 GetTypeHash(const FIntVector& V)
{
	uint32 H = static_cast<uint32>(V.X) * 0x9E3779B1u;
	// Mixes shifted copies of the running hash into each step, so the order of the components
	// affects the result.
	H ^= static_cast<uint32>(V.Y) + 0x7F4A7C15u + (H << 6) + (H >> 2);
	H ^= static_cast<uint32>(V.Z) + 0x7F4A7C15u + (H << 6) + (H >> 2);
	return H;
}

// Lets the type be a key in std::unordered_map and so in TMap. Equality and hash read the same
// fields, so equal keys hash equally; a field added to one must be added to the other.
template <>
struct std::hash<FIntPoint>
{
	size_t operator()(const FIntPoint& P) const noexcept { return GetTypeHash(P); }
};
template <>
struct std::hash<FIntVector>
{
	size_t operator()(const FIntVector& V) const noexcept { return GetTypeHash(V); }
};
