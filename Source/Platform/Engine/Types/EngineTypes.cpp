/*
 * Supplies the working parts behind the shared engine types: growing, testing and ray-casting an
 * FBox, deciding when an FTickFunction ticks, the ready-made attach and detach rules, and names
 * for failure codes. The box tests and += look at IsValid before the corners, because the corners
 * of an empty box mean nothing. Advance keeps its schedule in the tick function itself, so it must
 * be called once for each step of time. The FHitResult getters sit here because the header only
 * forward declares the actor and component classes.
 */
#include "Engine/Types/EngineTypes.h"

#include "Engine/Components/PrimitiveComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "Engine/Types/EngineBaseTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

const FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
const FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// Location and rotation snap while scale keeps its world value, so the four-argument constructor
// is needed; the other presets use one rule for all three.
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(
    EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
const FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);
const FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
const FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);
const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;

FBox& FBox::operator+=(const FVector& Point)
{
	// An empty box takes the point as both corners. Taking the minimum and maximum with its old
	// corners would pull those meaningless values into the box.
	if (IsValid)
	{
		Min = Min.ComponentMin(Point);
		Max = Max.ComponentMax(Point);
	}
	else
	{
		Min = Max = Point;
		IsValid = true;
	}
	return *this;
}

FBox& FBox::operator+=(const FBox& Other)
{
	// Adding an empty box changes nothing, so bounds can be summed without checking each part
	// first.
	if (!Other.IsValid)
	{
		return *this;
	}
	if (IsValid)
	{
		Min = Min.ComponentMin(Other.Min);
		Max = Max.ComponentMax(Other.Max);
	}
	else
	{
		*this = Other;
	}
	return *this;
}

bool FBox::Intersect(const FBox& Other) const
{
	if (!IsValid || !Other.IsValid)
	{
		return false;
	}
	return Min.X <= Other.Max.X && Max.X >= Other.Min.X && Min.Y <= Other.Max.Y && Max.Y >= Other.Min.Y && Min.Z <= Other.Max.Z &&
	       Max.Z >= Other.Min.Z;
}

bool FBox::IsInside(const FVector& P) const
{
	// Strict on each face: a point lying on a face is not inside, and a box with no thickness on
	// some axis holds no point. IsInsideOrOn counts the faces.
	return IsValid && P.X > Min.X && P.X < Max.X && P.Y > Min.Y && P.Y < Max.Y && P.Z > Min.Z && P.Z < Max.Z;
}

bool FBox::IsInsideOrOn(const FVector& P) const
{
	return IsValid && P.X >= Min.X && P.X <= Max.X && P.Y >= Min.Y && P.Y <= Max.Y && P.Z >= Min.Z && P.Z <= Max.Z;
}

FBox FBox::TransformBy(const FTransform& M) const
{
	if (!IsValid)
	{
		return FBox();
	}
	FBox Out;
	for (int32 I = 0; I < 8; ++I)
	{
		const FVector Corner((I & 1) ? Max.X : Min.X, (I & 2) ? Max.Y : Min.Y, (I & 4) ? Max.Z : Min.Z);
		Out += M.TransformPosition(Corner);
	}
	return Out;
}

// Clips the ray against the pair of planes on each axis, narrowing TMin..TMax until it is empty or
// all axes are done. For a box from 0 to 10 on each axis, a ray from (-5, 5, 5) along +X gets T1 =
// 5 and T2 = 15 on X, so the distance is 5 and the normal (-1, 0, 0). With MaxDistance 4 it
// misses.
bool FBox::IntersectRay(const FVector& Origin, const FVector& Direction, double MaxDistance, double& OutDistance, FVector& OutNormal) const
{
	if (!IsValid)
	{
		return false;
	}
	double TMin = 0.0;
	double TMax = MaxDistance;
	FVector EntryNormal;
	bool bInside = true;
	for (int32 Axis = 0; Axis < 3; ++Axis)
	{
		const double O = Origin[Axis];
		const double D = Direction[Axis];
		const double Lo = Min[Axis];
		const double Hi = Max[Axis];
		if (O < Lo || O > Hi)
		{
			bInside = false;
		}
		// A ray parallel to this pair of planes never crosses them: it misses if it starts outside
		// them, otherwise the axis sets no limit. This also avoids dividing by zero.
		if (std::abs(D) < 1e-12)
		{
			if (O < Lo || O > Hi)
			{
				return false;
			}
			continue;
		}
		double T1 = (Lo - O) / D;
		double T2 = (Hi - O) / D;
		if (T1 > T2)
		{
			// Travelling towards the negative side meets the high plane first, so the two are
			// swapped to keep T1 as the entry.
			std::swap(T1, T2);
		}
		if (T1 > TMin)
		{
			TMin = T1;
			EntryNormal = FVector::ZeroVector;
			// The latest entry over the axes is the real one, so its face replaces any earlier
			// normal; the sign makes it point against the ray.
			EntryNormal[Axis] = D > 0 ? -1.0 : 1.0;
		}
		TMax = std::min(TMax, T2);
		if (TMin > TMax)
		{
			return false;
		}
	}
	// Starting inside or on the box counts as a hit at distance 0, with the reversed direction as
	// the normal since no face was entered.
	OutDistance = bInside ? 0.0 : TMin;
	OutNormal = bInside ? -Direction : EntryNormal;
	return true;
}

FString FBox::ToString() const
{
	return FString::Printf(
	    TEXT("IsValid=%s, Min=(%s), Max=(%s)"), IsValid ? TEXT("true") : TEXT("false"), *Min.ToString(), *Max.ToString());
}

AActor* FHitResult::GetActor() const { return HitActor.Get(); }

UPrimitiveComponent* FHitResult::GetComponent() const { return Component.Get(); }

bool FTickFunction::Advance(double Delta, double& OutDelta)
{
	// The first call ticks at once with the plain frame delta and starts the interval from there.
	if (!bHasTicked)
	{
		bHasTicked = true;
		SinceLastTick = 0.0;
		Cooldown = TickInterval;
		OutDelta = Delta;
		return true;
	}
	SinceLastTick += Delta;
	Cooldown -= Delta;
	// A small tolerance, so an interval stepped in tenths does not slip a frame to rounding.
	if (TickInterval <= 0.f || Cooldown <= 1e-6)
	{
		OutDelta = SinceLastTick;
		SinceLastTick = 0.0;
		// The overrun is carried over. With an interval of 0.1 and frames of 0.03, the fourth
		// frame leaves -0.02, passes on 0.12 and sets the next wait to 0.08. After a frame longer
		// than a whole interval the wait stops at 0, so missed ticks are not made up one by one.
		Cooldown = TickInterval > 0.f ? std::max(0.0, Cooldown + TickInterval) : 0.0;
		return true;
	}
	return false;
}

const TCHAR* ENetworkFailure::ToString(ENetworkFailure::Type FailureType)
{
	switch (FailureType)
	{
	case NetDriverAlreadyExists: return TEXT("NetDriverAlreadyExists");
	case NetDriverCreateFailure: return TEXT("NetDriverCreateFailure");
	case NetDriverListenFailure: return TEXT("NetDriverListenFailure");
	case ConnectionLost: return TEXT("ConnectionLost");
	case ConnectionTimeout: return TEXT("ConnectionTimeout");
	case FailureReceived: return TEXT("FailureReceived");
	case OutdatedClient: return TEXT("OutdatedClient");
	case OutdatedServer: return TEXT("OutdatedServer");
	case PendingConnectionFailure: return TEXT("PendingConnectionFailure");
	case NetGuidMismatch: return TEXT("NetGuidMismatch");
	case NetChecksumMismatch: return TEXT("NetChecksumMismatch");
	}
	// Reached for a number outside the enum; with no default case above, compilers can warn when a
	// new value lacks its text.
	return TEXT("Unknown ENetworkFailure");
}

const TCHAR* ETravelFailure::ToString(ETravelFailure::Type FailureType)
{
	switch (FailureType)
	{
	case NoLevel: return TEXT("NoLevel");
	case LoadMapFailure: return TEXT("LoadMapFailure");
	case InvalidURL: return TEXT("InvalidURL");
	case PackageMissing: return TEXT("PackageMissing");
	case PackageVersion: return TEXT("PackageVersion");
	case NoDownload: return TEXT("NoDownload");
	case TravelFailure: return TEXT("TravelFailure");
	case CheatCommands: return TEXT("CheatCommands");
	case PendingNetGameCreateFailure: return TEXT("PendingNetGameCreateFailure");
	case CloudSaveFailure: return TEXT("CloudSaveFailure");
	case ServerTravelFailure: return TEXT("ServerTravelFailure");
	case ClientTravelFailure: return TEXT("ClientTravelFailure");
	}
	return TEXT("Unknown ETravelFailure");
}
