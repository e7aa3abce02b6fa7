#pragma once

#include "Core/MathTypes.h"

// A 4x4 float matrix in the column-major order GL takes; M[Column * 4 + Row].
struct FRenderMatrix
{
	float M[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

	float& At(int32 Row, int32 Column) { return M[Column * 4 + Row]; }
	float At(int32 Row, int32 Column) const { return M[Column * 4 + Row]; }

	FRenderMatrix operator*(const FRenderMatrix& B) const
	{
		FRenderMatrix R;
		for (int32 Row = 0; Row < 4; ++Row)
		{
			for (int32 Col = 0; Col < 4; ++Col)
			{
				float Sum = 0.f;
				for (int32 K = 0; K < 4; ++K)
				{
					Sum += At(Row, K) * B.At(K, Col);
				}
				R.At(Row, Col) = Sum;
			}
		}
		return R;
	}

	// Scale, rotation and translation of a transform (the engine's order: scale first).
	static FRenderMatrix FromTransform(const FTransform& T)
	{
		FRenderMatrix R;
		const FVector S = T.GetScale3D();
		const FQuat Q = T.GetRotation();
		const FVector Axes[3] = {
		    Q.RotateVector(FVector(S.X, 0, 0)), Q.RotateVector(FVector(0, S.Y, 0)), Q.RotateVector(FVector(0, 0, S.Z))};
		for (int32 Col = 0; Col < 3; ++Col)
		{
			R.At(0, Col) = static_cast<float>(Axes[Col].X);
			R.At(1, Col) = static_cast<float>(Axes[Col].Y);
			R.At(2, Col) = static_cast<float>(Axes[Col].Z);
		}
		const FVector L = T.GetLocation();
		R.At(0, 3) = static_cast<float>(L.X);
		R.At(1, 3) = static_cast<float>(L.Y);
		R.At(2, 3) = static_cast<float>(L.Z);
		return R;
	}

	// World (X forward, Y right, Z up) to GL eye space (x right, y up, looking down -z) for a view.
	static FRenderMatrix View(const FVector& Eye, const FRotator& Rotation)
	{
		const FQuat Q(Rotation);
		const FVector F = Q.GetForwardVector();
		const FVector Rt = Q.GetRightVector();
		const FVector U = Q.GetUpVector();
		FRenderMatrix R;
		const FVector Rows[3] = {Rt, U, -F};
		for (int32 Row = 0; Row < 3; ++Row)
		{
			R.At(Row, 0) = static_cast<float>(Rows[Row].X);
			R.At(Row, 1) = static_cast<float>(Rows[Row].Y);
			R.At(Row, 2) = static_cast<float>(Rows[Row].Z);
			R.At(Row, 3) = static_cast<float>(-(Rows[Row] | Eye));
		}
		return R;
	}

	// Perspective with a horizontal field of view, as the player's view has; bFlipY draws rows top-down.
	static FRenderMatrix Perspective(float HorizontalFovDegrees, float Aspect, float Near, float Far, bool bFlipY)
	{
		const double TanHalf = std::tan(FMath::DegreesToRadians(static_cast<double>(FMath::Clamp(HorizontalFovDegrees, 1.f, 179.f))) * 0.5);
		FRenderMatrix R;
		R.At(0, 0) = static_cast<float>(1.0 / TanHalf);
		R.At(1, 1) = static_cast<float>(Aspect / TanHalf) * (bFlipY ? -1.f : 1.f);
		R.At(2, 2) = -(Far + Near) / (Far - Near);
		R.At(2, 3) = -2.f * Far * Near / (Far - Near);
		R.At(3, 2) = -1.f;
		R.At(3, 3) = 0.f;
		return R;
	}
};
