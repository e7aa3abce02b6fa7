#pragma once

#include "Core/CoreTypes.h"
#include "Core/MathTypes.h"
#include "Core/String.h"
#include "Core/UnrealMathUtility.h"

struct FLinearColor;

// 8-bit sRGB colour. The members are laid out B, G, R, A in memory as the engine's are on
// little-endian machines, so a row of FColor can be handed to APIs that expect BGRA8 pixels.
// DWColor() is the same four bytes read as a little-endian uint32: 0xAARRGGBB. (It returns a
// value; the engine also hands out a writable reference, use the uint32 constructor instead.)
// The default constructor gives transparent black (the engine leaves it uninitialised).
struct alignas(4) FColor
{
	uint8 B;
	uint8 G;
	uint8 R;
	uint8 A;

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;
	static const FColor Cyan;
	static const FColor Magenta;
	static const FColor Orange;
	static const FColor Purple;
	static const FColor Turquoise;
	static const FColor Silver;
	static const FColor Emerald;

	constexpr FColor() : B(0), G(0), R(0), A(0) {}
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
	// From 0xAARRGGBB.
	constexpr explicit FColor(uint32 InColor)
	    : B(static_cast<uint8>(InColor)), G(static_cast<uint8>(InColor >> 8)), R(static_cast<uint8>(InColor >> 16)),
	      A(static_cast<uint8>(InColor >> 24))
	{
	}

	// 0xAARRGGBB (the member bytes read as a little-endian uint32).
	constexpr uint32 DWColor() const
	{
		return (static_cast<uint32>(A) << 24) | (static_cast<uint32>(R) << 16) | (static_cast<uint32>(G) << 8) | static_cast<uint32>(B);
	}
	constexpr uint32 ToPackedARGB() const { return DWColor(); }
	constexpr uint32 ToPackedABGR() const
	{
		return (static_cast<uint32>(A) << 24) | (static_cast<uint32>(B) << 16) | (static_cast<uint32>(G) << 8) | static_cast<uint32>(R);
	}
	constexpr uint32 ToPackedRGBA() const
	{
		return (static_cast<uint32>(R) << 24) | (static_cast<uint32>(G) << 16) | (static_cast<uint32>(B) << 8) | static_cast<uint32>(A);
	}
	constexpr uint32 ToPackedBGRA() const
	{
		return (static_cast<uint32>(B) << 24) | (static_cast<uint32>(G) << 16) | (static_cast<uint32>(R) << 8) | static_cast<uint32>(A);
	}

	constexpr bool operator==(const FColor& C) const { return DWColor() == C.DWColor(); }
	constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
	// Channel-wise add, saturating at 255.
	FColor& operator+=(const FColor& C);

	constexpr FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }
	// Each byte / 255 with no sRGB decoding.
	FLinearColor ReinterpretAsLinear() const;
	// The engine's red (0) to yellow (0.5) to green (1) scale.
	static FColor MakeRedToGreenColorFromScalar(float Scalar);

	// "RRGGBB", "RRGGBBAA", "RGB" or "RGBA" (each digit doubled), upper or lower case, with or
	// without a leading "#", surrounding spaces ignored. Any other text gives opaque black
	// FColor(0, 0, 0, 255); use TryFromHex to tell that apart from a real "000000".
	static FColor FromHex(const FString& HexString);
	static bool TryFromHex(const FString& HexString, FColor& OutColor);
	// "RRGGBBAA", upper case.
	FString ToHex() const;
	// "(R=%i,G=%i,B=%i,A=%i)"
	FString ToString() const;
	// Reads text written by ToString; A is optional (255). False leaves the colour alone.
	bool InitFromString(const FString& InSourceString);
};

static_assert(sizeof(FColor) == 4, "FColor is four bytes");

// Linear-space colour with float channels.
struct FLinearColor
{
	float R;
	float G;
	float B;
	float A;

	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	// sRGB byte to linear value, from the exact sRGB transfer function.
	static const float sRGBToLinearTable[256];

	constexpr FLinearColor() : R(0.0f), G(0.0f), B(0.0f), A(0.0f) {}
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	// Decodes the sRGB colour channels; alpha is taken as linear (A / 255).
	FLinearColor(const FColor& Color);
	explicit FLinearColor(const FVector& Vector)
	    : R(static_cast<float>(Vector.X)), G(static_cast<float>(Vector.Y)), B(static_cast<float>(Vector.Z)), A(1.0f)
	{
	}

	static FLinearColor FromSRGBColor(const FColor& Color) { return FLinearColor(Color); }

	// Channels clamped to [0, 1] (NaN reads 0) and rounded to the nearest byte,
	// floor(V * 255 + 0.5); with bSRGB the colour channels are sRGB-encoded first (alpha never
	// is). So FLinearColor(C).ToFColor(true) == C for every FColor C.
	FColor ToFColor(bool bSRGB) const;
	FColor ToFColorSRGB() const { return ToFColor(true); }
	// Plain rounding of each channel to a byte, no sRGB encoding.
	FColor QuantizeRound() const { return ToFColor(false); }

	FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const;
	constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }
	// RGB to (Hue in degrees [0, 360), Saturation, Value) in R, G, B; alpha kept.
	FLinearColor LinearRGBToHSV() const;
	// The inverse: reads R as hue in degrees (any value, wrapped), G saturation, B value.
	FLinearColor HSVToLinearRGB() const;
	static FLinearColor MakeFromHSV8(uint8 H, uint8 S, uint8 V);
	// Interpolates in HSV, taking the short way round the hue circle.
	static FLinearColor LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress);
	// Lerp of the colour channels towards the grey of the same luminance; alpha is kept.
	FLinearColor Desaturate(float Desaturation) const;
	// 0.3 R + 0.59 G + 0.11 B.
	float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
	float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
	bool IsAlmostBlack() const { return FMath::Square(R) < UE_DELTA && FMath::Square(G) < UE_DELTA && FMath::Square(B) < UE_DELTA; }
	// Distance between the colours as 4D points.
	static float Dist(const FLinearColor& V1, const FLinearColor& V2);

	constexpr FLinearColor operator+(const FLinearColor& C) const { return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A); }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A); }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A); }
	constexpr FLinearColor operator/(const FLinearColor& C) const { return FLinearColor(R / C.R, G / C.G, B / C.B, A / C.A); }
	constexpr FLinearColor operator*(float Scalar) const { return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar); }
	constexpr FLinearColor operator/(float Scalar) const
	{
		const float InvScalar = 1.0f / Scalar;
		return FLinearColor(R * InvScalar, G * InvScalar, B * InvScalar, A * InvScalar);
	}
	friend constexpr FLinearColor operator*(float Scalar, const FLinearColor& C) { return C * Scalar; }
	FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
	FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
	FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
	FLinearColor& operator/=(const FLinearColor& C) { return *this = *this / C; }
	FLinearColor& operator*=(float Scalar) { return *this = *this * Scalar; }
	FLinearColor& operator/=(float Scalar) { return *this = *this / Scalar; }
	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
	bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - C.R) < Tolerance && FMath::Abs(G - C.G) < Tolerance && FMath::Abs(B - C.B) < Tolerance &&
		       FMath::Abs(A - C.A) < Tolerance;
	}

	// "(R=%f,G=%f,B=%f,A=%f)"
	FString ToString() const;
	// Reads text written by ToString; A is optional (1). False leaves the colour alone.
	bool InitFromString(const FString& InSourceString);
};

inline constexpr FColor FColor::White{255, 255, 255, 255};
inline constexpr FColor FColor::Black{0, 0, 0, 255};
inline constexpr FColor FColor::Transparent{0, 0, 0, 0};
inline constexpr FColor FColor::Red{255, 0, 0, 255};
inline constexpr FColor FColor::Green{0, 255, 0, 255};
inline constexpr FColor FColor::Blue{0, 0, 255, 255};
inline constexpr FColor FColor::Yellow{255, 255, 0, 255};
inline constexpr FColor FColor::Cyan{0, 255, 255, 255};
inline constexpr FColor FColor::Magenta{255, 0, 255, 255};
inline constexpr FColor FColor::Orange{243, 156, 18, 255};
inline constexpr FColor FColor::Purple{169, 7, 228, 255};
inline constexpr FColor FColor::Turquoise{26, 188, 156, 255};
inline constexpr FColor FColor::Silver{189, 195, 199, 255};
inline constexpr FColor FColor::Emerald{46, 204, 113, 255};

inline constexpr FLinearColor FLinearColor::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr FLinearColor FLinearColor::Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr FLinearColor FLinearColor::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr FLinearColor FLinearColor::Transparent{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr FLinearColor FLinearColor::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr FLinearColor FLinearColor::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr FLinearColor FLinearColor::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr FLinearColor FLinearColor::Yellow{1.0f, 1.0f, 0.0f, 1.0f};

inline uint32 GetTypeHash(const FColor& Color) { return Color.DWColor(); }

template <>
struct std::hash<FColor>
{
	size_t operator()(const FColor& C) const noexcept { return GetTypeHash(C); }
};
