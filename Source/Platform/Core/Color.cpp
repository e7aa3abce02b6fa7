/*
 * Converts colours between 8-bit sRGB bytes, linear floats, HSV, hex text and key=value text.
 * Bytes become linear through a lookup table, and ToFColor goes back through the sRGB formula and
 * a rounding step; alpha is scaled only and takes no part in the sRGB curve. HSV values travel in
 * an ordinary FLinearColor, with hue in degrees in R, saturation in G and value in B, so callers
 * must keep track of which form they hold. The text readers change their target only after all
 * required parts have been read.
 */
#include "Core/Color.h"

#include <cmath>

// Generated once from the exact sRGB decoding, evaluated to 60 significant digits and rounded
// to the nearest float:
//   s = c / 255;  linear = s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ^ 2.4
// Kept as literals so the values are the same on every machine and compiler.
const float FLinearColor::sRGBToLinearTable[256] = {
    0.0f,
    0.0003035269910469651f,
    0.0006070539820939302f,
    0.0009105809731408954f,
    0.0012141079641878605f,
    0.0015176349552348256f,
    0.0018211619462817907f,
    0.002124688820913434f,
    0.002428215928375721f,
    0.0027317428030073643f,
    0.0030352699104696512f,
    0.0033465358428657055f,
    0.0036765073891729116f,
    0.004024717025458813f,
    0.0043914420530200005f,
    0.004776953253895044f,
    0.005181516520678997f,
    0.005605391692370176f,
    0.006048833020031452f,
    0.006512090563774109f,
    0.006995410192757845f,
    0.007499032188206911f,
    0.00802319310605526f,
    0.008568125776946545f,
    0.009134058840572834f,
    0.009721217676997185f,
    0.01032982300966978f,
    0.010960093699395657f,
    0.011612244881689548f,
    0.012286487966775894f,
    0.012983032502233982f,
    0.013702083379030228f,
    0.014443843625485897f,
    0.015208514407277107f,
    0.01599629409611225f,
    0.016807375475764275f,
    0.017641954123973846f,
    0.01850022003054619f,
    0.019382361322641373f,
    0.020288562402129173f,
    0.021219009533524513f,
    0.022173885256052017f,
    0.023153366521000862f,
    0.024157632142305374f,
    0.02518685907125473f,
    0.026241222396492958f,
    0.027320891618728638f,
    0.028426039963960648f,
    0.02955683507025242f,
    0.03071344457566738f,
    0.03189603239297867f,
    0.03310476616024971f,
    0.03433980792760849f,
    0.03560131415724754f,
    0.03688944876194f,
    0.0382043719291687f,
    0.039546236395835876f,
    0.040915198624134064f,
    0.0423114113509655f,
    0.04373503103852272f,
    0.045186202973127365f,
    0.04666508734226227f,
    0.04817182570695877f,
    0.04970656707882881f,
    0.05126945674419403f,
    0.052860647439956665f,
    0.05448027700185776f,
    0.05612849071621895f,
    0.05780543014407158f,
    0.05951123684644699f,
    0.061246052384376526f,
    0.06301001459360123f,
    0.06480326503515244f,
    0.0666259378194809f,
    0.06847816705703735f,
    0.07036009430885315f,
    0.07227185368537903f,
    0.07421357184648514f,
    0.07618538290262222f,
    0.07818742096424103f,
    0.0802198201417923f,
    0.08228270709514618f,
    0.08437620848417282f,
    0.08650045841932297f,
    0.08865558356046677f,
    0.09084171056747437f,
    0.09305896610021591f,
    0.09530746936798096f,
    0.09758734703063965f,
    0.09989872574806213f,
    0.10224173218011856f,
    0.10461648553609848f,
    0.10702310502529144f,
    0.109461709856987f,
    0.1119324266910553f,
    0.11443537473678589f,
    0.11697066575288773f,
    0.11953842639923096f,
    0.12213877588510513f,
    0.12477181851863861f,
    0.12743768095970154f,
    0.13013647496700287f,
    0.13286831974983215f,
    0.13563333451747894f,
    0.1384316086769104f,
    0.14126329123973846f,
    0.1441284716129303f,
    0.14702726900577545f,
    0.14995978772640228f,
    0.15292614698410034f,
    0.15592646598815918f,
    0.15896083414554596f,
    0.16202937066555023f,
    0.16513219475746155f,
    0.16826939582824707f,
    0.17144110798835754f,
    0.17464740574359894f,
    0.177888423204422f,
    0.18116424977779388f,
    0.18447498977184296f,
    0.18782077729701996f,
    0.19120168685913086f,
    0.1946178376674652f,
    0.19806931912899017f,
    0.2015562504529953f,
    0.20507873594760895f,
    0.20863686501979828f,
    0.21223075687885284f,
    0.2158605009317398f,
    0.21952620148658752f,
    0.22322796285152435f,
    0.22696587443351746f,
    0.23074005544185638f,
    0.2345505803823471f,
    0.23839756846427917f,
    0.24228112399578094f,
    0.2462013214826584f,
    0.25015828013420105f,
    0.2541520893573761f,
    0.2581828534603119f,
    0.2622506618499756f,
    0.26635560393333435f,
    0.27049779891967773f,
    0.2746773064136505f,
    0.2788942754268646f,
    0.28314873576164246f,
    0.28744083642959595f,
    0.2917706370353699f,
    0.2961382567882538f,
    0.30054378509521484f,
    0.3049873113632202f,
    0.30946892499923706f,
    0.31398871541023254f,
    0.31854677200317383f,
    0.32314321398735046f,
    0.3277781009674072f,
    0.3324515223503113f,
    0.33716362714767456f,
    0.34191441535949707f,
    0.34670406579971313f,
    0.35153260827064514f,
    0.35640013217926025f,
    0.3613067865371704f,
    0.366252601146698f,
    0.37123769521713257f,
    0.3762621283531189f,
    0.38132601976394653f,
    0.38642942905426025f,
    0.3915724754333496f,
    0.3967552185058594f,
    0.4019777774810791f,
    0.40724021196365356f,
    0.4125426113605499f,
    0.41788506507873535f,
    0.423267662525177f,
    0.42869049310684204f,
    0.43415364623069763f,
    0.43965718150138855f,
    0.44520118832588196f,
    0.4507857859134674f,
    0.4564110338687897f,
    0.46207699179649353f,
    0.4677838087081909f,
    0.47353148460388184f,
    0.4793201684951782f,
    0.48514994978904724f,
    0.4910208582878113f,
    0.4969329833984375f,
    0.5028864741325378f,
    0.5088813304901123f,
    0.5149176716804504f,
    0.520995557308197f,
    0.5271151065826416f,
    0.533276379108429f,
    0.5394794940948486f,
    0.5457244515419006f,
    0.5520114302635193f,
    0.5583403706550598f,
    0.5647115111351013f,
    0.5711248517036438f,
    0.577580451965332f,
    0.5840784311294556f,
    0.5906188488006592f,
    0.5972017645835876f,
    0.6038273572921753f,
    0.6104955673217773f,
    0.6172065734863281f,
    0.6239603757858276f,
    0.6307571530342102f,
    0.637596845626831f,
    0.6444796919822693f,
    0.6514056324958801f,
    0.6583748459815979f,
    0.6653872728347778f,
    0.672443151473999f,
    0.6795424818992615f,
    0.68668532371521f,
    0.6938717365264893f,
    0.7011018991470337f,
    0.7083757519721985f,
    0.715693473815918f,
    0.7230551242828369f,
    0.7304607629776001f,
    0.7379103899002075f,
    0.7454041838645935f,
    0.7529422044754028f,
    0.7605245113372803f,
    0.7681511640548706f,
    0.7758222222328186f,
    0.7835378050804138f,
    0.7912979125976562f,
    0.7991027235984802f,
    0.8069522380828857f,
    0.8148465752601624f,
    0.8227857351303101f,
    0.8307698965072632f,
    0.838798999786377f,
    0.8468732237815857f,
    0.8549926280975342f,
    0.8631572127342224f,
    0.8713670969009399f,
    0.8796223998069763f,
    0.8879231214523315f,
    0.8962693810462952f,
    0.9046611785888672f,
    0.9130986332893372f,
    0.9215818643569946f,
    0.9301108717918396f,
    0.9386857151985168f,
    0.9473065137863159f,
    0.9559733271598816f,
    0.9646862745285034f,
    0.9734452962875366f,
    0.9822505712509155f,
    0.9911020994186401f,
    1.0f,
};

namespace
{
	// Gives 0 to 15 for a hex digit of either case and -1 for anything else, which TryFromHex
	// takes as a failure.
	int32 HexDigitValue(TCHAR C)
	{
		if (C >= u'0' && C <= u'9')
		{
			return C - u'0';
		}
		if (C >= u'a' && C <= u'f')
		{
			return C - u'a' + 10;
		}
		if (C >= u'A' && C <= u'F')
		{
			return C - u'A' + 10;
		}
		return -1;
	}

	// sRGB encoding of a linear value already clamped to [0, 1].
	double LinearToSRGB(double Value) { return Value <= 0.0031308 ? Value * 12.92 : 1.055 * std::pow(Value, 1.0 / 2.4) - 0.055; }

	// Clamped to [0, 1] (NaN gives 0), then rounded to the nearest byte.
	uint8 QuantizeUnit(double Value)
	{
		// Written as a negated comparison because every comparison with NaN is false, so NaN ends
		// here along with zero and negatives.
		if (!(Value > 0.0))
		{
			return 0;
		}
		if (Value >= 1.0)
		{
			return 255;
		}
		// Adding a half before the floor rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
		return static_cast<uint8>(std::floor(Value * 255.0 + 0.5));
	}
}

// ---- FColor ----

FColor& FColor::operator+=(const FColor& C)
{
	// The sum is made in int32 and capped, so 200 + 100 gives 255; in a byte it would wrap to 44.
	// Alpha is added the same way.
	R = static_cast<uint8>(FMath::Min(static_cast<int32>(R) + static_cast<int32>(C.R), 255));
	G = static_cast<uint8>(FMath::Min(static_cast<int32>(G) + static_cast<int32>(C.G), 255));
	B = static_cast<uint8>(FMath::Min(static_cast<int32>(B) + static_cast<int32>(C.B), 255));
	A = static_cast<uint8>(FMath::Min(static_cast<int32>(A) + static_cast<int32>(C.A), 255));
	return *this;
}

// Scales the bytes without decoding sRGB: 128 becomes about 0.502 here, while the converting
// constructor gives about 0.216.
FLinearColor FColor::ReinterpretAsLinear() const { return FLinearColor(R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f); }

FColor FColor::MakeRedToGreenColorFromScalar(float Scalar)
{
	// Red stays full up to 0.5 and then fades, while green rises up to 0.5 and then stays full. 0
	// is red, 0.5 yellow and 1 green; 0.25 gives red 255 and green 127, since 127.5 is truncated.
	// Values outside 0 to 1 take the nearer end.
	const float RedScalar = FMath::Clamp((1.0f - Scalar) / 0.5f, 0.0f, 1.0f);
	const float GreenScalar = FMath::Clamp(Scalar / 0.5f, 0.0f, 1.0f);
	const uint8 RedValue = static_cast<uint8>(FMath::TruncToInt32(255.0f * RedScalar));
	const uint8 GreenValue = static_cast<uint8>(FMath::TruncToInt32(255.0f * GreenScalar));
	return FColor(RedValue, GreenValue, 0);
}

bool FColor::TryFromHex(const FString& HexString, FColor& OutColor)
{
	// Surrounding blanks and one leading "#" are dropped before the length is judged, so neither
	// counts as a digit.
	FString Text = HexString.TrimStartAndEnd();
	if (Text.Len() > 0 && Text[0] == u'#')
	{
		Text = Text.RightChop(1);
	}
	const int32 Length = Text.Len();
	// Only these lengths split evenly into three or four channels of one or two digits each.
	if (Length != 3 && Length != 4 && Length != 6 && Length != 8)
	{
		return false;
	}
	int32 Digits[8] = {};
	for (int32 Index = 0; Index < Length; ++Index)
	{
		Digits[Index] = HexDigitValue(Text[Index]);
		if (Digits[Index] < 0)
		{
			return false;
		}
	}
	// Alpha starts opaque, and the forms with three or six digits leave it so.
	uint8 Channels[4] = {0, 0, 0, 255};
	if (Length <= 4)
	{
		// One digit per channel, doubled: "F80" is "FF8800".
		for (int32 Index = 0; Index < Length; ++Index)
		{
			// Multiplying by 17 repeats the digit, d * 16 + d, so F reaches the full 255.
			Channels[Index] = static_cast<uint8>(Digits[Index] * 17);
		}
	}
	else
	{
		for (int32 Index = 0; Index < Length / 2; ++Index)
		{
			// The first digit of each pair is the high one: "80" gives 8 * 16 + 0 = 128.
			Channels[Index] = static_cast<uint8>(Digits[Index * 2] * 16 + Digits[Index * 2 + 1]);
		}
	}
	// Reached only when every digit was valid; on failure OutColor keeps what it had.
	OutColor = FColor(Channels[0], Channels[1], Channels[2], Channels[3]);
	return true;
}

FColor FColor::FromHex(const FString& HexString)
{
	FColor Result;
	if (TryFromHex(HexString, Result))
	{
		return Result;
	}
	// Unreadable text gives opaque black, the same as "000000"; a caller that must tell them apart
	// uses TryFromHex.
	return FColor(0, 0, 0, 255);
}

// Writes eight digits in the order R, G, B, A, alpha included, which is the order TryFromHex
// reads.
FString FColor::ToHex() const { return FString::Printf(TEXT("%02X%02X%02X%02X"), R, G, B, A); }

FString FColor::ToString() const { return FString::Printf(TEXT("(R=%i,G=%i,B=%i,A=%i)"), R, G, B, A); }

bool FColor::InitFromString(const FString& InSourceString)
{
	double NewR = 0.0;
	double NewG = 0.0;
	double NewB = 0.0;
	// Alpha is optional and starts at 255, whereas a missing R, G or B makes the whole read fail.
	double NewA = 255.0;
	if (!KalvMath::ParseKeyValue(InSourceString, "R", NewR) || !KalvMath::ParseKeyValue(InSourceString, "G", NewG) ||
	    !KalvMath::ParseKeyValue(InSourceString, "B", NewB))
	{
		return false;
	}
	KalvMath::ParseKeyValue(InSourceString, "A", NewA);
	// Rounds and then clamps before narrowing, so 300 becomes 255 and -5 becomes 0 instead of
	// wrapping.
	const auto ToByte = [](double V) { return static_cast<uint8>(FMath::Clamp(FMath::RoundToInt32(V), 0, 255)); };
	*this = FColor(ToByte(NewR), ToByte(NewG), ToByte(NewB), ToByte(NewA));
	return true;
}

// ---- FLinearColor ----

FLinearColor::FLinearColor(const FColor& Color)
    : R(sRGBToLinearTable[Color.R]), G(sRGBToLinearTable[Color.G]), B(sRGBToLinearTable[Color.B]), A(static_cast<float>(Color.A) / 255.0f)
{
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	// Handles the colour channels only. The ends are settled before the curve is applied, so the
	// power function sees values strictly between 0 and 1. A linear 0.5 becomes 188 with bSRGB and
	// 128 without.
	const auto Encode = [bSRGB](float Value) -> uint8
	{
		double V = Value;
		if (!(V > 0.0))
		{
			return 0;
		}
		if (V >= 1.0)
		{
			return 255;
		}
		return QuantizeUnit(bSRGB ? LinearToSRGB(V) : V);
	};
	// Alpha skips Encode and is rounded directly whatever bSRGB says.
	return FColor(Encode(R), Encode(G), Encode(B), QuantizeUnit(A));
}

FLinearColor FLinearColor::GetClamped(float InMin, float InMax) const
{
	return FLinearColor(
	    FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax), FMath::Clamp(A, InMin, InMax));
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
	const float RGBMin = FMath::Min3(R, G, B);
	const float RGBMax = FMath::Max3(R, G, B);
	const float RGBRange = RGBMax - RGBMin;

	// Greys have no range between channels, so hue stays 0 and the divisions by RGBRange are not
	// reached.
	float Hue = 0.0f;
	if (RGBRange > 0.0f)
	{
		// Exact comparison works because RGBMax is a copy of one of the channels. On a tie red
		// goes before green and green before blue.
		if (RGBMax == R)
		{
			// Around red the angle can be negative, so a full turn is added and wrapped: (1, 0,
			// 0.5) gives -30, then 330.
			Hue = std::fmod(((G - B) / RGBRange) * 60.0f + 360.0f, 360.0f);
		}
		else if (RGBMax == G)
		{
			// Green is centred on 120 degrees and blue on 240, with the other two channels
			// shifting the hue by at most 60 either way.
			Hue = ((B - R) / RGBRange) * 60.0f + 120.0f;
		}
		else
		{
			Hue = ((R - G) / RGBRange) * 60.0f + 240.0f;
		}
	}
	// Black would divide by zero, so its saturation is set to 0.
	const float Saturation = (RGBMax == 0.0f) ? 0.0f : (RGBRange / RGBMax);
	const float Value = RGBMax;
	return FLinearColor(Hue, Saturation, Value, A);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
	// fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below. NaN fails the
	// comparison too and is set to 0.
	float Hue = std::fmod(R, 360.0f);
	if (!(Hue >= 0.0f))
	{
		Hue = (Hue < 0.0f) ? Hue + 360.0f : 0.0f;
	}
	// A tiny negative hue plus 360 can round to exactly 360 in a float, which would lie past the
	// last sector.
	if (Hue >= 360.0f)
	{
		Hue = 0.0f;
	}
	const float Saturation = G;
	const float Value = B;

	// The circle is cut into six sectors of 60 degrees; the floor picks the sector and the
	// fraction is the position inside it.
	const float HDiv60 = Hue / 60.0f;
	const float HDiv60Floor = std::floor(HDiv60);
	const float HDiv60Fraction = HDiv60 - HDiv60Floor;

	// The four levels a channel can take: the full value, the lowest, one falling across the
	// sector and one rising across it.
	const float RGBValues[4] = {
	    Value,
	    Value * (1.0f - Saturation),
	    Value * (1.0f - (HDiv60Fraction * Saturation)),
	    Value * (1.0f - ((1.0f - HDiv60Fraction) * Saturation)),
	};
	// Each row is a sector and names the level for R, G and B. Hue 90 with full saturation and
	// value is sector 1 at fraction 0.5: the row 2, 0, 1 gives (0.5, 1, 0).
	static const int32 RGBSwizzle[6][3] = {
	    {0, 3, 1},
	    {2, 0, 1},
	    {1, 0, 3},
	    {1, 2, 0},
	    {3, 1, 0},
	    {0, 1, 2},
	};
	// The clamp keeps the table index within the six rows.
	const int32 SwizzleIndex = FMath::Clamp(static_cast<int32>(HDiv60Floor), 0, 5);
	return FLinearColor(
	    RGBValues[RGBSwizzle[SwizzleIndex][0]], RGBValues[RGBSwizzle[SwizzleIndex][1]], RGBValues[RGBSwizzle[SwizzleIndex][2]], A);
}

FLinearColor FLinearColor::MakeFromHSV8(uint8 H, uint8 S, uint8 V)
{
	// Hue is divided by 256 because the circle closes on itself: 128 is 180 degrees, and 255 stops
	// just short of 360. Saturation and value divide by 255 so that 255 reaches exactly 1.
	return FLinearColor(H * 360.0f / 256.0f, S / 255.0f, V / 255.0f, 1.0f).HSVToLinearRGB();
}

FLinearColor FLinearColor::LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress)
{
	const FLinearColor FromHSV = From.LinearRGBToHSV();
	const FLinearColor ToHSV = To.LinearRGBToHSV();

	float FromHue = FromHSV.R;
	float ToHue = ToHSV.R;
	// Take the short way round the hue circle.
	if (FMath::Abs(FromHue - ToHue) > 180.0f)
	{
		// The smaller hue gets a full turn added. From 350 to 10 the target becomes 370, so
		// halfway is 360, wrapped to 0, instead of 180 on the far side.
		if (ToHue > FromHue)
		{
			FromHue += 360.0f;
		}
		else
		{
			ToHue += 360.0f;
		}
	}
	float NewHue = FMath::Lerp(FromHue, ToHue, Progress);
	NewHue = std::fmod(NewHue, 360.0f);
	// A Progress outside 0 to 1 can carry the hue below zero, and fmod leaves it negative.
	if (NewHue < 0.0f)
	{
		NewHue += 360.0f;
	}
	const float NewSaturation = FMath::Lerp(FromHSV.G, ToHSV.G, Progress);
	const float NewValue = FMath::Lerp(FromHSV.B, ToHSV.B, Progress);
	FLinearColor Interpolated = FLinearColor(NewHue, NewSaturation, NewValue).HSVToLinearRGB();
	// The HSV colour was built without alpha, so it is blended separately from the two inputs.
	Interpolated.A = FMath::Lerp(From.A, To.A, Progress);
	return Interpolated;
}

FLinearColor FLinearColor::Desaturate(float Desaturation) const
{
	// Each colour channel moves towards the luminance: 0 leaves the colour as it is and 1 gives a
	// grey of that luminance. Alpha is kept.
	const float Lum = GetLuminance();
	return FLinearColor(FMath::Lerp(R, Lum, Desaturation), FMath::Lerp(G, Lum, Desaturation), FMath::Lerp(B, Lum, Desaturation), A);
}

float FLinearColor::Dist(const FLinearColor& V1, const FLinearColor& V2)
{
	// The straight-line distance over all four channels, so two colours that differ only in alpha
	// are still apart.
	return FMath::Sqrt(FMath::Square(V2.R - V1.R) + FMath::Square(V2.G - V1.G) + FMath::Square(V2.B - V1.B) + FMath::Square(V2.A - V1.A));
}

// %f prints six decimals, so a colour read back with InitFromString can differ slightly from the
// one written.
FString FLinearColor::ToString() const { return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A); }

bool FLinearColor::InitFromString(const FString& InSourceString)
{
	double NewR = 0.0;
	double NewG = 0.0;
	double NewB = 0.0;
	// Alpha is optional and starts at 1. Unlike the FColor reader, this one does not clamp, so
	// values above 1 or below 0 are kept.
	double NewA = 1.0;
	if (!KalvMath::ParseKeyValue(InSourceString, "R", NewR) || !KalvMath::ParseKeyValue(InSourceString, "G", NewG) ||
	    !KalvMath::ParseKeyValue(InSourceString, "B", NewB))
	{
		return false;
	}
	KalvMath::ParseKeyValue(InSourceString, "A", NewA);
	*this = FLinearColor(static_cast<float>(NewR), static_cast<float>(NewG), static_cast<float>(NewB), static_cast<float>(NewA));
	return true;
}

// ---- FMath ----

FLinearColor FMath::CInterpTo(const FLinearColor& Current, const FLinearColor& Target, float DeltaTime, float InterpSpeed)
{
	// A speed of zero or less means no smoothing: the target is returned at once.
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	// The share of the remaining distance covered in this step: 0.1 seconds at speed 5 goes half
	// the way. The clamp stops a long frame from overshooting the target.
	const float Alpha = FMath::Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
	const FLinearColor Result = FMath::Lerp(Current, Target, Alpha);
	// Each step covers only part of what remains, so a colour that has come very close is set to
	// the target exactly and the approach can end.
	return (FLinearColor::Dist(Result, Target) < UE_KINDA_SMALL_NUMBER) ? Target : Result;
}
