/*
 * Implements the vector, rotator, quaternion, transform and box arithmetic that is too long for
 * the header. Rotators become three rotated unit axes or a quaternion, and quaternions return to
 * angles by reading those axes back, so the sign conventions in both routes must stay in step. The
 * text readers share one key parser and assign their fields after all keys have parsed. The
 * interpolation helpers return a new value for one time step and keep no state.
 */
#include "Core/MathTypes.h"

#include <cstdlib>
#include <string>

namespace
{
	struct FRotationAxes
	{
		FVector XAxis;
		FVector YAxis;
		FVector ZAxis;
	};

	// Images of the unit axes under the rotator (the rows of the engine's rotation matrix).
	FRotationAxes MakeAxes(const FRotator& R)
	{
		const double P = FMath::DegreesToRadians(R.Pitch);
		const double Y = FMath::DegreesToRadians(R.Yaw);
		const double Ro = FMath::DegreesToRadians(R.Roll);
		const double SP = FMath::Sin(P);
		const double CP = FMath::Cos(P);
		const double SY = FMath::Sin(Y);
		const double CY = FMath::Cos(Y);
		const double SR = FMath::Sin(Ro);
		const double CR = FMath::Cos(Ro);

		FRotationAxes Axes;
		// With Yaw 90 and the rest 0, X maps to (0,1,0), Y to (-1,0,0) and Z stays (0,0,1).
		Axes.XAxis = FVector(CP * CY, CP * SY, SP);
		Axes.YAxis = FVector(SR * SP * CY - CR * SY, SR * SP * SY + CR * CY, -SR * CP);
		Axes.ZAxis = FVector(-(CR * SP * CY + SR * SY), CY * SR - CR * SP * SY, CR * CP);
		return Axes;
	}

	// Rotator from the images of the unit axes.
	FRotator RotatorFromAxes(const FVector& XAxis, const FVector& YAxis, const FVector& ZAxis)
	{
		// The horizontal length is never negative, so pitch comes out between -90 and 90.
		const double Pitch = FMath::RadiansToDegrees(FMath::Atan2(XAxis.Z, FMath::Sqrt(FMath::Square(XAxis.X) + FMath::Square(XAxis.Y))));
		// With X almost vertical both arguments are tiny and yaw is poorly determined; roll is
		// measured against this yaw, so it takes up the difference.
		const double Yaw = FMath::RadiansToDegrees(FMath::Atan2(XAxis.Y, XAxis.X));
		// Y axis of the same pitch and yaw without roll; roll is the turn of the real axes about X from it.
		const FVector SYAxis = MakeAxes(FRotator(Pitch, Yaw, 0.0)).YAxis;
		// The two dot products are the sine and cosine of the roll. For Roll 90 alone, Z lands on
		// (0,1,0) and Y on (0,0,-1), giving Atan2(1, 0).
		const double Roll = FMath::RadiansToDegrees(FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis));
		return FRotator(Pitch, Yaw, Roll);
	}
}

// Case-sensitive search for the first "Key=" not preceded by an ASCII letter. OutValue is written
// on success alone.
bool KalvMath::ParseKeyValue(const FString& Text, const char* Key, double& OutValue)
{
	const std::string Utf8 = Text.ToUtf8();
	const std::string Needle = std::string(Key) + "=";
	SIZE_T Pos = 0;
	while ((Pos = Utf8.find(Needle, Pos)) != std::string::npos)
	{
		// In "MaxX=5 X=2" the first "X=" follows a letter and is passed over, so X reads as 2.
		const bool bWordStart =
		    Pos == 0 || !((Utf8[Pos - 1] >= 'A' && Utf8[Pos - 1] <= 'Z') || (Utf8[Pos - 1] >= 'a' && Utf8[Pos - 1] <= 'z'));
		if (bWordStart)
		{
			const char* Start = Utf8.c_str() + Pos + Needle.size();
			char* End = nullptr;
			const double Value = std::strtod(Start, &End);
			// A matching key with no number after it fails at once; later occurrences are not
			// tried.
			if (End == Start)
			{
				return false;
			}
			OutValue = Value;
			return true;
		}
		Pos += 1;
	}
	return false;
}

// ---- FVector ----

FVector FVector::GetSafeNormal(double Tolerance, const FVector& ResultIfZero) const
{
	const double SquareSum = SizeSquared();
	// An exactly unit vector is returned untouched, so repeated calls add no rounding error.
	if (SquareSum == 1.0)
	{
		return *this;
	}
	// Tolerance is compared with the squared length: 1e-8 rejects vectors shorter than 1e-4.
	if (SquareSum < Tolerance)
	{
		return ResultIfZero;
	}
	return *this * FMath::InvSqrt(SquareSum);
}

FVector FVector::GetSafeNormal2D(double Tolerance, const FVector& ResultIfZero) const
{
	const double SquareSum = SizeSquared2D();
	if (SquareSum == 1.0)
	{
		// The test looked at X and Y alone, so a non-zero Z must still be dropped.
		return Z == 0.0 ? *this : FVector(X, Y, 0.0);
	}
	if (SquareSum < Tolerance)
	{
		return ResultIfZero;
	}
	const double Scale = FMath::InvSqrt(SquareSum);
	return FVector(X * Scale, Y * Scale, 0.0);
}

bool FVector::Normalize(double Tolerance)
{
	// A NaN component makes the comparison false, so such a vector is left unchanged and reported
	// as a failure.
	const double SquareSum = SizeSquared();
	if (SquareSum > Tolerance)
	{
		*this *= FMath::InvSqrt(SquareSum);
		return true;
	}
	return false;
}

FVector FVector::GetClampedToSize(double Min, double Max) const
{
	double VecSize = Size();
	// A vector of almost no length has no direction, so the result is zero even when Min is
	// positive. (3,4,0) with Max 2 has size 5 and becomes (1.2,1.6,0).
	const FVector VecDir = (VecSize > UE_SMALL_NUMBER) ? (*this / VecSize) : FVector::ZeroVector;
	VecSize = FMath::Clamp(VecSize, Min, Max);
	return VecDir * VecSize;
}

FVector FVector::GetClampedToMaxSize(double MaxSize) const
{
	if (MaxSize < UE_KINDA_SMALL_NUMBER)
	{
		return FVector::ZeroVector;
	}
	const double VSq = SizeSquared();
	// Comparing squares avoids a root for vectors already short enough. (6,8,0) with MaxSize 5
	// scales by 5/10 to (3,4,0).
	if (VSq > FMath::Square(MaxSize))
	{
		return *this * (MaxSize * FMath::InvSqrt(VSq));
	}
	return *this;
}

void FVector::ToDirectionAndLength(FVector& OutDir, double& OutLength) const
{
	OutLength = Size();
	// For a tiny vector the direction is zero while OutLength still reports the real length.
	if (OutLength > UE_SMALL_NUMBER)
	{
		OutDir = *this / OutLength;
	}
	else
	{
		OutDir = FVector::ZeroVector;
	}
}

FVector FVector::Reciprocal() const
{
	return FVector(X != 0.0 ? 1.0 / X : UE_BIG_NUMBER, Y != 0.0 ? 1.0 / Y : UE_BIG_NUMBER, Z != 0.0 ? 1.0 / Z : UE_BIG_NUMBER);
}

// X of the result is the angle from +Z and Y the angle about Z from +X, in radians. The vector
// must not be zero, since Z is divided by its size.
FVector2D FVector::UnitCartesianToSpherical() const { return FVector2D(FMath::Acos(Z / Size()), FMath::Atan2(Y, X)); }

FRotator FVector::Rotation() const
{
	// (1,0,1) gives Yaw 0 and Pitch 45. A direction says nothing about bank, so Roll is 0.
	const double Yaw = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
	const double Pitch = FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)));
	return FRotator(Pitch, Yaw, 0.0);
}

FRotator FVector::ToOrientationRotator() const { return Rotation(); }

FQuat FVector::ToOrientationQuat() const { return FQuat(Rotation()); }

FString FVector::ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), X, Y, Z); }

bool FVector::InitFromString(const FString& InSourceString)
{
	// Parsed into locals so that a missing field leaves the vector as it was.
	double NewX = 0.0;
	double NewY = 0.0;
	double NewZ = 0.0;
	if (KalvMath::ParseKeyValue(InSourceString, "X", NewX) && KalvMath::ParseKeyValue(InSourceString, "Y", NewY) &&
	    KalvMath::ParseKeyValue(InSourceString, "Z", NewZ))
	{
		Set(NewX, NewY, NewZ);
		return true;
	}
	return false;
}

// ---- FVector2D ----

FVector2D FVector2D::GetSafeNormal(double Tolerance) const
{
	const double SquareSum = SizeSquared();
	if (SquareSum > Tolerance)
	{
		return *this * FMath::InvSqrt(SquareSum);
	}
	return FVector2D::ZeroVector;
}

bool FVector2D::Normalize(double Tolerance)
{
	const double SquareSum = SizeSquared();
	if (SquareSum > Tolerance)
	{
		*this *= FMath::InvSqrt(SquareSum);
		return true;
	}
	// Failure zeroes the vector, whereas FVector::Normalize leaves its input alone.
	X = 0.0;
	Y = 0.0;
	return false;
}

// Positive angles turn X towards Y: (1,0) by 90 gives (0,1).
FVector2D FVector2D::GetRotated(double AngleDeg) const
{
	const double A = FMath::DegreesToRadians(AngleDeg);
	const double S = FMath::Sin(A);
	const double C = FMath::Cos(A);
	return FVector2D(C * X - S * Y, S * X + C * Y);
}

FIntPoint FVector2D::IntPoint() const { return FIntPoint(FMath::RoundToInt32(X), FMath::RoundToInt32(Y)); }

// Undoes UnitCartesianToSpherical for unit vectors: X is the angle from +Z, Y the angle about it.
FVector FVector2D::SphericalToUnitCartesian() const
{
	const double SinTheta = FMath::Sin(X);
	return FVector(FMath::Cos(Y) * SinTheta, FMath::Sin(Y) * SinTheta, FMath::Cos(X));
}

FString FVector2D::ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), X, Y); }

bool FVector2D::InitFromString(const FString& InSourceString)
{
	double NewX = 0.0;
	double NewY = 0.0;
	if (KalvMath::ParseKeyValue(InSourceString, "X", NewX) && KalvMath::ParseKeyValue(InSourceString, "Y", NewY))
	{
		Set(NewX, NewY);
		return true;
	}
	return false;
}

// ---- FIntPoint / FIntVector ----

FString FIntPoint::ToString() const { return FString::Printf(TEXT("X=%d Y=%d"), X, Y); }

FString FIntVector::ToString() const { return FString::Printf(TEXT("X=%d Y=%d Z=%d"), X, Y, Z); }

// ---- FRotator ----

FRotator::FRotator(const FQuat& Quat) { *this = Quat.Rotator(); }

double FRotator::ClampAxis(double Angle)
{
	// fmod keeps the sign of its input: 725 gives 5, while -30 stays -30 and needs the added turn
	// to reach 330.
	Angle = std::fmod(Angle, 360.0);
	if (Angle < 0.0)
	{
		Angle += 360.0;
		// A tiny negative angle rounds up to 360 itself.
		if (Angle >= 360.0)
		{
			Angle = 0.0;
		}
	}
	return Angle;
}

double FRotator::NormalizeAxis(double Angle)
{
	Angle = ClampAxis(Angle);
	// 270 becomes -90. Exactly 180 is kept, so -180, which clamps to 180, also returns 180.
	if (Angle > 180.0)
	{
		Angle -= 360.0;
	}
	return Angle;
}

bool FRotator::Equals(const FRotator& R, double Tolerance) const
{
	// The wrapped difference makes 359 and 1 differ by 2, not 358. Angles are compared one by one,
	// so (180,180,180) is unequal to zero although it turns nothing.
	return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
	       FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

bool FRotator::IsNearlyZero(double Tolerance) const
{
	return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
	       FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
}

// Roll turns about X and can't move the X axis, so it is passed as 0.
FVector FRotator::Vector() const { return MakeAxes(FRotator(Pitch, Yaw, 0.0)).XAxis; }

FQuat FRotator::Quaternion() const { return FQuat(*this); }

FVector FRotator::RotateVector(const FVector& V) const
{
	const FRotationAxes Axes = MakeAxes(*this);
	// The rotated vector is the same mix of the rotated axes as V was of the original ones.
	return Axes.XAxis * V.X + Axes.YAxis * V.Y + Axes.ZAxis * V.Z;
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	const FRotationAxes Axes = MakeAxes(*this);
	// The axes are perpendicular and of unit length, so dot products against them undo the
	// rotation without a matrix inverse.
	return FVector(V | Axes.XAxis, V | Axes.YAxis, V | Axes.ZAxis);
}

// Negating the three angles would not undo them in reverse order, so the inverse is taken on the
// quaternion.
FRotator FRotator::GetInverse() const { return Quaternion().Inverse().Rotator(); }

FString FRotator::ToString() const { return FString::Printf(TEXT("P=%f Y=%f R=%f"), Pitch, Yaw, Roll); }

bool FRotator::InitFromString(const FString& InSourceString)
{
	double NewPitch = 0.0;
	double NewYaw = 0.0;
	double NewRoll = 0.0;
	if (KalvMath::ParseKeyValue(InSourceString, "P", NewPitch) && KalvMath::ParseKeyValue(InSourceString, "Y", NewYaw) &&
	    KalvMath::ParseKeyValue(InSourceString, "R", NewRoll))
	{
		Pitch = NewPitch;
		Yaw = NewYaw;
		Roll = NewRoll;
		return true;
	}
	return false;
}

// ---- FQuat ----

FQuat::FQuat(const FVector& Axis, double AngleRad)
{
	// Half the angle, because rotating a vector applies the quaternion twice. A turn of 90 degrees
	// about Z gives (0,0,0.7071,0.7071).
	const double HalfA = 0.5 * AngleRad;
	const double S = FMath::Sin(HalfA);
	X = S * Axis.X;
	Y = S * Axis.Y;
	Z = S * Axis.Z;
	W = FMath::Cos(HalfA);
}

FQuat::FQuat(const FRotator& R)
{
	// Roll about X, then pitch about Y, then yaw about Z. Positive pitch and roll turn the
	// opposite way to a right-handed rotation about their axis (see the header).
	const FQuat YawQ(FVector(0.0, 0.0, 1.0), FMath::DegreesToRadians(R.Yaw));
	// The minus sign sends X to +Z at Pitch 90, matching the SP term in MakeAxes; the roll sign
	// matches -SR * CP likewise.
	const FQuat PitchQ(FVector(0.0, 1.0, 0.0), -FMath::DegreesToRadians(R.Pitch));
	const FQuat RollQ(FVector(1.0, 0.0, 0.0), -FMath::DegreesToRadians(R.Roll));
	*this = YawQ * PitchQ * RollQ;
}

// Not commutative, and not renormalised, so rounding error builds up over long chains of products.
FQuat FQuat::operator*(const FQuat& Q) const
{
	return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X, W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
	    W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
}

bool FQuat::Equals(const FQuat& Q, double Tolerance) const
{
	const bool bSame = FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance &&
	                   FMath::Abs(W - Q.W) <= Tolerance;
	const bool bNegated = FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance &&
	                      FMath::Abs(W + Q.W) <= Tolerance;
	return bSame || bNegated;
}

FVector FQuat::RotateVector(const FVector& V) const
{
	// V' = V + 2W (Q x V) + 2 Q x (Q x V), with Q the vector part.
	const FVector Q(X, Y, Z);
	// The doubled cross product is formed once and serves both terms. The formula assumes a unit
	// quaternion.
	const FVector T = (Q ^ V) * 2.0;
	return V + T * W + (Q ^ T);
}

FVector FQuat::UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }

void FQuat::Normalize(double Tolerance)
{
	// A quaternion too small to scale, or one holding NaN, becomes Identity instead of staying
	// unusable.
	const double SquareSum = SizeSquared();
	if (SquareSum >= Tolerance)
	{
		const double Scale = FMath::InvSqrt(SquareSum);
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		W *= Scale;
	}
	else
	{
		*this = Identity;
	}
}

FVector FQuat::GetRotationAxis() const
{
	// Sine of half the angle. Max stops a W rounded just past 1 from putting a negative number
	// under the root; near zero rotation the axis is undefined and X is returned.
	const double S = FMath::Sqrt(FMath::Max(1.0 - W * W, 0.0));
	if (S >= 0.0001)
	{
		return FVector(X / S, Y / S, Z / S);
	}
	return FVector(1.0, 0.0, 0.0);
}

FRotator FQuat::Rotator() const
{
	// The axis formulas need unit length, so a scaled quaternion is normalised first.
	const FQuat N = GetNormalized();
	return RotatorFromAxes(N.GetAxisX(), N.GetAxisY(), N.GetAxisZ());
}

FVector FQuat::Euler() const { return Rotator().Euler(); }

FQuat FQuat::MakeFromEuler(const FVector& Euler) { return FQuat(FRotator::MakeFromEuler(Euler)); }

FQuat FQuat::Slerp(const FQuat& A, const FQuat& B, double Alpha)
{
	double CosOmega = A | B;
	FQuat Target = B;
	// Target and its negation are the same rotation; flipping to a non-negative dot product takes
	// the shorter arc.
	if (CosOmega < 0.0)
	{
		CosOmega = -CosOmega;
		Target = B * -1.0;
	}
	double ScaleA;
	double ScaleB;
	// Near-equal rotations have a sine close to zero to divide by, so they are blended linearly
	// instead.
	if (CosOmega < 0.9999)
	{
		const double Omega = FMath::Acos(CosOmega);
		const double InvSin = 1.0 / FMath::Sin(Omega);
		ScaleA = FMath::Sin((1.0 - Alpha) * Omega) * InvSin;
		ScaleB = FMath::Sin(Alpha * Omega) * InvSin;
	}
	else
	{
		ScaleA = 1.0 - Alpha;
		ScaleB = Alpha;
	}
	// The linear blend falls slightly short of unit length, which normalising restores. Alpha is
	// not clamped, so values outside 0 to 1 extrapolate.
	return (A * ScaleA + Target * ScaleB).GetNormalized();
}

FQuat FQuat::FindBetweenNormals(const FVector& A, const FVector& B)
{
	const double NormAB = 1.0;
	// One plus the cosine, paired with the cross product, points along the half-angle quaternion
	// without any trigonometry. X to Y gives (0,0,1,1), normalised to 90 degrees about Z.
	double WValue = NormAB + (A | B);
	FQuat Result;
	if (WValue >= 1e-6 * NormAB)
	{
		const FVector Axis = A ^ B;
		Result = FQuat(Axis.X, Axis.Y, Axis.Z, WValue);
	}
	else
	{
		// Opposite vectors: half a turn about any axis perpendicular to A.
		WValue = 0.0;
		// Uses the larger of X and Y so the axis can't vanish; for A = (0,0,1) it is (0,-1,0).
		Result = FMath::Abs(A.X) > FMath::Abs(A.Y) ? FQuat(-A.Z, 0.0, A.X, WValue) : FQuat(0.0, -A.Z, A.Y, WValue);
	}
	Result.Normalize();
	return Result;
}

double FQuat::AngularDistance(const FQuat& A, const FQuat& B)
{
	const double InnerProd = A | B;
	// The dot product is the cosine of half the angle, and this is the double-angle formula.
	// Squaring makes Q and -Q give the same distance.
	return FMath::Acos(2.0 * InnerProd * InnerProd - 1.0);
}

FString FQuat::ToString() const { return FString::Printf(TEXT("X=%.9f Y=%.9f Z=%.9f W=%.9f"), X, Y, Z, W); }

// ---- FTransform ----

FTransform FTransform::operator*(const FTransform& Other) const
{
	FTransform Result;
	// The transform product applies its left side first but the quaternion product its right side,
	// hence the swapped order.
	Result.Rotation = Other.Rotation * Rotation;
	Result.Scale3D = Scale3D * Other.Scale3D;
	// Moving by (1,0,0), then scaling by 3 and moving by (0,1,0), gives (3,1,0): this translation
	// passes through the other's scale and rotation.
	Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
	return Result;
}

FTransform FTransform::Inverse() const
{
	const FQuat InvRotation = Rotation.Inverse();
	const FVector InvScale = GetSafeScaleReciprocal(Scale3D);
	// Where the original sends the origin to Translation, this sends Translation back to the
	// origin. A scale axis flattened to 0 stays 0 and can't be recovered.
	const FVector InvTranslation = InvScale * InvRotation.RotateVector(-Translation);
	return FTransform(InvRotation, InvTranslation, InvScale);
}

FVector FTransform::GetSafeScaleReciprocal(const FVector& InScale, double Tolerance)
{
	return FVector(FMath::Abs(InScale.X) <= Tolerance ? 0.0 : 1.0 / InScale.X, FMath::Abs(InScale.Y) <= Tolerance ? 0.0 : 1.0 / InScale.Y,
	    FMath::Abs(InScale.Z) <= Tolerance ? 0.0 : 1.0 / InScale.Z);
}

FVector FTransform::GetUnitAxis(int32 AxisIndex) const
{
	check(AxisIndex >= 0 && AxisIndex < 3);
	return AxisIndex == 0 ? Rotation.GetAxisX() : (AxisIndex == 1 ? Rotation.GetAxisY() : Rotation.GetAxisZ());
}

FString FTransform::ToString() const
{
	const FRotator R = Rotator();
	return FString::Printf(TEXT("%f,%f,%f|%f,%f,%f|%f,%f,%f"), Translation.X, Translation.Y, Translation.Z, R.Pitch, R.Yaw, R.Roll,
	    Scale3D.X, Scale3D.Y, Scale3D.Z);
}

// ---- FBox2D ----

FBox2D& FBox2D::operator+=(const FVector2D& Point)
{
	if (bIsValid)
	{
		Min = Min.ComponentMin(Point);
		Max = Max.ComponentMax(Point);
	}
	else
	{
		// The first point replaces the default corners; otherwise the box would reach to the
		// origin.
		Min = Point;
		Max = Point;
		bIsValid = true;
	}
	return *this;
}

FBox2D& FBox2D::operator+=(const FBox2D& Other)
{
	if (bIsValid && Other.bIsValid)
	{
		Min = Min.ComponentMin(Other.Min);
		Max = Max.ComponentMax(Other.Max);
	}
	else if (Other.bIsValid)
	{
		*this = Other;
	}
	return *this;
}

// Two boxes miss each other when a gap separates them on either axis. bIsValid is not read here.
bool FBox2D::Intersect(const FBox2D& Other) const
{
	if (Min.X > Other.Max.X || Other.Min.X > Max.X)
	{
		return false;
	}
	if (Min.Y > Other.Max.Y || Other.Min.Y > Max.Y)
	{
		return false;
	}
	return true;
}

// Disjoint boxes give the invalid default; boxes that just touch give a valid box of zero area.
FBox2D FBox2D::Overlap(const FBox2D& Other) const
{
	if (!Intersect(Other))
	{
		return FBox2D();
	}
	return FBox2D(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
}

FVector2D FBox2D::GetClosestPointTo(const FVector2D& Point) const
{
	// A point inside the box is its own closest point.
	return FVector2D(FMath::Clamp(Point.X, Min.X, Max.X), FMath::Clamp(Point.Y, Min.Y, Max.Y));
}

FString FBox2D::ToString() const
{
	return FString::Printf(
	    TEXT("bIsValid=%s, Min=(%s), Max=(%s)"), bIsValid ? TEXT("true") : TEXT("false"), Min.ToString(), Max.ToString());
}

// ---- FMath helpers on the value types ----

FVector FMath::VInterpTo(const FVector& Current, const FVector& Target, double DeltaTime, double InterpSpeed)
{
	if (InterpSpeed <= 0.0)
	{
		return Target;
	}
	const FVector Dist = Target - Current;
	// Each step covers a fraction of what remains, so without this snap the value would creep
	// towards Target.
	if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	// DeltaTime 0.1 at speed 5 closes half the gap. The upper clamp prevents overshoot on long
	// frames.
	return Current + Dist * FMath::Clamp(DeltaTime * InterpSpeed, 0.0, 1.0);
}

FVector FMath::VInterpConstantTo(const FVector& Current, const FVector& Target, double DeltaTime, double InterpSpeed)
{
	const FVector Delta = Target - Current;
	const double DeltaM = Delta.Size();
	// Speed is in units per second here: at 20 with DeltaTime 0.1, a gap of 10 shrinks by 2.
	const double MaxStep = InterpSpeed * DeltaTime;
	if (DeltaM > MaxStep)
	{
		// Zero or negative speed holds still, whereas VInterpTo jumps to Target.
		if (MaxStep > 0.0)
		{
			return Current + Delta / DeltaM * MaxStep;
		}
		return Current;
	}
	return Target;
}

FVector2D FMath::Vector2DInterpTo(const FVector2D& Current, const FVector2D& Target, double DeltaTime, double InterpSpeed)
{
	if (InterpSpeed <= 0.0)
	{
		return Target;
	}
	const FVector2D Dist = Target - Current;
	if (Dist.SizeSquared() < UE_KINDA_SMALL_NUMBER)
	{
		return Target;
	}
	return Current + Dist * FMath::Clamp(DeltaTime * InterpSpeed, 0.0, 1.0);
}

FRotator FMath::RInterpTo(const FRotator& Current, const FRotator& Target, double DeltaTime, double InterpSpeed)
{
	// Tested before the speed, so a zero-length step never moves, even with a speed that means
	// jump.
	if (DeltaTime == 0.0 || Current == Target)
	{
		return Current;
	}
	if (InterpSpeed <= 0.0)
	{
		return Target;
	}
	// Shortest way round on each axis.
	const FRotator Delta = (Target - Current).GetNormalized();
	if (Delta.IsNearlyZero())
	{
		return Target;
	}
	const FRotator DeltaMove = Delta * FMath::Clamp(DeltaTime * InterpSpeed, 0.0, 1.0);
	// Half way from Yaw 170 to -170 the delta is 20, not -340, and the result is 180; wrapping
	// keeps sums past 180 in range.
	return (Current + DeltaMove).GetNormalized();
}
