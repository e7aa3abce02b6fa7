/*
 * Draws 2D shapes, images and text with cairo into 32-bit pixel surfaces: linear colours are
 * encoded to sRGB bytes, and the pixels are kept with premultiplied alpha. A surface owns or wraps
 * the pixels and converts them to and from straight alpha; a painter holds its own reference to
 * them plus a cairo context. The painter mirrors part of cairo's state to skip repeated settings,
 * so the mirror has to be read again after a restore that changes it. Opaque lines can be gathered
 * in a batch; other drawing calls and changes of transform or clip draw the batch first, which
 * keeps the painting order. Lines still waiting reach the pixels in Flush or in the destructor at
 * the latest.
 */
#include "Render2D/Painter.h"

#include "ImageWrapper/IImageWrapperModule.h"
#include "Render2D/Font.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogPainter, Log, All);

namespace
{
	// Thresholds of the sRGB encoding: a linear value at or above Thresholds[i - 1] encodes to at least
	// byte i. Rounds exactly as FLinearColor::ToFColor(true) does, without a pow per channel.
	struct FSRGBThresholds
	{
		float Values[255];
		FSRGBThresholds()
		{
			for (int32 I = 1; I <= 255; ++I)
			{
				const double S = (I - 0.5) / 255.0;
				const double Linear = S <= 0.04045 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
				Values[I - 1] = static_cast<float>(Linear);
			}
		}
	};
	const FSRGBThresholds GThresholds;

	inline uint8 EncodeChannel(float V)
	{
		// Negated so that NaN, which fails every comparison, also ends up as 0.
		if (!(V > 0.0f))
		{
			return 0;
		}
		if (V >= 1.0f)
		{
			return 255;
		}
		// The number of thresholds at or below V is the byte itself. V = 0.0002 lies above the
		// first threshold (0.000152) and below the second (0.000455), so it encodes to 1.
		return static_cast<uint8>(std::upper_bound(GThresholds.Values, GThresholds.Values + 255, V) - GThresholds.Values);
	}

	inline uint8 QuantizeAlpha(float A)
	{
		if (!(A > 0.0f))
		{
			return 0;
		}
		if (A >= 1.0f)
		{
			return 255;
		}
		// Alpha is not put through the sRGB curve, just rounded: 0.5 gives floor(127.5 + 0.5) =
		// 128.
		return static_cast<uint8>(std::floor(A * 255.0f + 0.5f));
	}

	// Beyond this cairo's fixed-point coordinates overflow; far-away geometry is cut to it.
	constexpr double CoordLimit = double(1 << 22);

	inline bool IsFinite(double V) { return std::isfinite(V); }
	inline bool IsFinite(const FVector2D& V) { return std::isfinite(V.X) && std::isfinite(V.Y); }
	// Clamping lets NaN through unchanged, so callers test for finite values before they come
	// here.
	inline double ClampCoord(double V) { return std::clamp(V, -CoordLimit, CoordLimit); }

	// Packs the colour as cairo's ARGB32 word, alpha in the top byte and each channel scaled by
	// alpha with rounding: 200 at alpha 128 becomes (25600 + 127) / 255 = 100. No channel can come
	// out above alpha, which the premultiplied format demands.
	inline uint32 Premultiply(FColor C)
	{
		const uint32 A = C.A;
		const auto Mul = [A](uint32 V) { return (V * A + 127) / 255; };
		return (A << 24) | (Mul(C.R) << 16) | (Mul(C.G) << 8) | Mul(C.B);
	}

	// Undoes Premultiply as far as the rounding allows: 100 at alpha 128 comes back as (25500 +
	// 64) / 128 = 199, not 200. At alpha 0 the colour is gone and there is nothing to divide by.
	// The cap at 255 is for pixels whose channel is larger than their alpha.
	inline FColor Unpremultiply(uint32 P)
	{
		const uint32 A = P >> 24;
		if (A == 0)
		{
			return FColor(0, 0, 0, 0);
		}
		const auto Div = [A](uint32 V) { return static_cast<uint8>(std::min<uint32>(255, (V * 255 + A / 2) / A)); };
		return FColor(Div((P >> 16) & 0xff), Div((P >> 8) & 0xff), Div(P & 0xff), static_cast<uint8>(A));
	}

	// Cuts a segment to the square of CoordLimit (Liang-Barsky); false when nothing is left.
	bool ClipSegment(double& X0, double& Y0, double& X1, double& Y1)
	{
		double T0 = 0.0;
		double T1 = 1.0;
		const double DX = X1 - X0;
		const double DY = Y1 - Y0;
		// One entry per edge (left, right, top, bottom); a point at parameter t is inside where P
		// * t <= Q. A negative P means the segment enters across that edge and raises T0, a
		// positive one means it leaves and lowers T1. From x = 0 to x = 2 * CoordLimit the right
		// edge gives T1 = 0.5.
		const double P[4] = {-DX, DX, -DY, DY};
		const double Q[4] = {X0 + CoordLimit, CoordLimit - X0, Y0 + CoordLimit, CoordLimit - Y0};
		for (int32 I = 0; I < 4; ++I)
		{
			// Parallel to this edge: no crossing to compute, and the segment is either wholly on
			// the outer side or not affected by it.
			if (P[I] == 0.0)
			{
				if (Q[I] < 0.0)
				{
					return false;
				}
				continue;
			}
			const double R = Q[I] / P[I];
			if (P[I] < 0.0)
			{
				T0 = std::max(T0, R);
			}
			else
			{
				T1 = std::min(T1, R);
			}
			if (T0 > T1)
			{
				return false;
			}
		}
		// The new start is held back until the new end is known, because both are measured from
		// the old X0 and Y0.
		const double NX0 = X0 + T0 * DX;
		const double NY0 = Y0 + T0 * DY;
		X1 = X0 + T1 * DX;
		Y1 = Y0 + T1 * DY;
		X0 = NX0;
		Y0 = NY0;
		return true;
	}

	inline cairo_surface_t* AsSurface(void* Handle) { return static_cast<cairo_surface_t*>(Handle); }

	void RoundedRectPath(cairo_t* Cr, double X, double Y, double W, double H, double R)
	{
		// At most half the shorter side, so that neighbouring arcs cannot overlap: a 100 x 20
		// rectangle asked for radius 50 gets 10 and becomes a capsule.
		R = std::clamp(R, 0.0, std::min(std::fabs(W), std::fabs(H)) * 0.5);
		if (R <= 0.0)
		{
			cairo_rectangle(Cr, X, Y, W, H);
			return;
		}
		const double Pi = 3.14159265358979323846;
		// Without a new sub-path cairo_arc would first draw a line from whatever point the path
		// ended on. Between the arcs that same joining line is wanted: it makes the straight
		// sides.
		cairo_new_sub_path(Cr);
		cairo_arc(Cr, X + W - R, Y + R, R, -Pi / 2, 0);
		cairo_arc(Cr, X + W - R, Y + H - R, R, 0, Pi / 2);
		cairo_arc(Cr, X + R, Y + H - R, R, Pi / 2, Pi);
		cairo_arc(Cr, X + R, Y + R, R, Pi, 3 * Pi / 2);
		cairo_close_path(Cr);
	}
}

FColor KalvEncodeLinearColor(const FLinearColor& Color)
{
	return FColor(EncodeChannel(Color.R), EncodeChannel(Color.G), EncodeChannel(Color.B), QuantizeAlpha(Color.A));
}

// ---------------------------------------------------------------------------------------------------
// FPainterSurface

FPainterSurface::FPainterSurface() = default;

FPainterSurface::~FPainterSurface() { Release(); }

// The arguments are 64 bits wide and each side is bounded before the product is taken, so the
// pixel count cannot overflow.
bool FPainterSurface::IsAcceptableSize(int64 InWidth, int64 InHeight)
{
	return InWidth > 0 && InHeight > 0 && InWidth <= MaxDimension && InHeight <= MaxDimension && InWidth * InHeight <= MaxPixels;
}

// The old pixels are let go before the size is checked, so a refusal or failure leaves the surface
// empty and not as it was. Newly allocated pixels start out as transparent black.
bool FPainterSurface::Allocate(int32 InWidth, int32 InHeight)
{
	Release();
	if (!IsAcceptableSize(InWidth, InHeight))
	{
		UE_LOG(LogPainter, Warning, TEXT("Refused a %dx%d surface (1 to %d pixels a side, at most %lld pixels)"), InWidth, InHeight,
		    MaxDimension, static_cast<long long>(MaxPixels));
		return false;
	}
	cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, InWidth, InHeight);
	// On failure cairo returns an error object, not null, so the status has to be asked, and the
	// object still has to be destroyed.
	if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS)
	{
		UE_LOG(LogPainter, Error, TEXT("Could not make a %dx%d surface: %s"), InWidth, InHeight,
		    cairo_status_to_string(cairo_surface_status(Surface)));
		cairo_surface_destroy(Surface);
		return false;
	}
	NativeSurface = Surface;
	Width = InWidth;
	Height = InHeight;
	// Cairo chooses the row length in bytes, which may include padding; rows have to be addressed
	// through Stride and not through Width * 4.
	Stride = cairo_image_surface_get_stride(Surface);
	Touch();
	return true;
}

// Uses the caller's memory in place, without a copy, so it has to outlive this surface and any
// painter's reference to it. The pixels are read as premultiplied ARGB32 words. A row of 100
// pixels needs a stride of at least 400, and a multiple of 4 so that each row starts on a whole
// word.
bool FPainterSurface::WrapExternal(uint8* Pixels, int32 InWidth, int32 InHeight, int32 InStride)
{
	Release();
	if (!Pixels || !IsAcceptableSize(InWidth, InHeight) || InStride < InWidth * 4 || InStride % 4 != 0)
	{
		UE_LOG(LogPainter, Warning, TEXT("Refused external pixels of %dx%d, stride %d"), InWidth, InHeight, InStride);
		return false;
	}
	cairo_surface_t* Surface = cairo_image_surface_create_for_data(Pixels, CAIRO_FORMAT_ARGB32, InWidth, InHeight, InStride);
	if (cairo_surface_status(Surface) != CAIRO_STATUS_SUCCESS)
	{
		cairo_surface_destroy(Surface);
		return false;
	}
	NativeSurface = Surface;
	Width = InWidth;
	Height = InHeight;
	Stride = InStride;
	Touch();
	return true;
}

void FPainterSurface::Release()
{
	if (NativeSurface)
	{
		// A painter still drawing on it holds its own reference.
		cairo_surface_destroy(AsSurface(NativeSurface));
		NativeSurface = nullptr;
	}
	Width = Height = Stride = 0;
	// The tinted copy was made from the pixels just released.
	TintCache.reset();
	Touch();
}

// Flushing completes pending cairo drawing before the memory is touched directly. Whoever writes
// through the pointer has to call MarkDirty afterwards, or cairo may go on using what it knew
// about the old pixels. Null when there is no surface.
uint8* FPainterSurface::GetData()
{
	if (!NativeSurface)
	{
		return nullptr;
	}
	cairo_surface_flush(AsSurface(NativeSurface));
	return cairo_image_surface_get_data(AsSurface(NativeSurface));
}

const uint8* FPainterSurface::GetData() const { return const_cast<FPainterSurface*>(this)->GetData(); }

void FPainterSurface::MarkDirty()
{
	if (NativeSurface)
	{
		cairo_surface_mark_dirty(AsSurface(NativeSurface));
	}
	Touch();
}

// Writes the pixel words directly, so nothing is blended, alpha is replaced as well, and a
// painter's clip or transform on this surface has no effect.
void FPainterSurface::Fill(FColor Color)
{
	uint8* Data = GetData();
	if (!Data)
	{
		return;
	}
	const uint32 Value = Premultiply(Color);
	for (int32 Y = 0; Y < Height; ++Y)
	{
		// Widened before multiplying, so that the byte offset of a row is not computed in int32.
		uint32* Row = reinterpret_cast<uint32*>(Data + static_cast<SIZE_T>(Y) * Stride);
		std::fill(Row, Row + Width, Value);
	}
	MarkDirty();
}

// Gives straight-alpha pixels, top row first and without row padding; a surface without pixels
// gives an empty array.
void FPainterSurface::ReadPixels(TArray<FColor>& OutPixels) const
{
	OutPixels.Reset(Width * Height);
	const uint8* Data = GetData();
	if (!Data)
	{
		return;
	}
	OutPixels.SetNum(Width * Height);
	FColor* Out = OutPixels.GetData();
	for (int32 Y = 0; Y < Height; ++Y)
	{
		const uint32* Row = reinterpret_cast<const uint32*>(Data + static_cast<SIZE_T>(Y) * Stride);
		for (int32 X = 0; X < Width; ++X)
		{
			*Out++ = Unpremultiply(Row[X]);
		}
	}
}

// Each call flushes the surface before it reads, so ReadPixels is the better choice for many
// pixels.
FColor FPainterSurface::GetPixel(int32 X, int32 Y) const
{
	const uint8* Data = GetData();
	if (!Data || X < 0 || Y < 0 || X >= Width || Y >= Height)
	{
		return FColor(0, 0, 0, 0);
	}
	return Unpremultiply(reinterpret_cast<const uint32*>(Data + static_cast<SIZE_T>(Y) * Stride)[X]);
}

// Source holds straight-alpha pixels of four bytes with no padding between rows, so 2 x 2 pixels
// need at least 16 bytes; extra bytes are ignored. Bad input is refused before anything is
// changed.
bool FPainterSurface::WritePixels(const uint8* Source, int64 SourceBytes, int32 InWidth, int32 InHeight, bool bSourceIsRGBA)
{
	if (!Source || !IsAcceptableSize(InWidth, InHeight) || SourceBytes < int64(InWidth) * InHeight * 4)
	{
		UE_LOG(LogPainter, Warning, TEXT("Pixels of %dx%d refused (%lld bytes given)"), InWidth, InHeight,
		    static_cast<long long>(SourceBytes));
		return false;
	}
	// A surface of the right size is written in place, wrapped memory included. Any other size is
	// replaced by newly allocated pixels, which ends the wrapping.
	if (!IsValid() || Width != InWidth || Height != InHeight)
	{
		if (!Allocate(InWidth, InHeight))
		{
			return false;
		}
	}
	uint8* Data = GetData();
	for (int32 Y = 0; Y < Height; ++Y)
	{
		const uint8* In = Source + static_cast<SIZE_T>(Y) * Width * 4;
		uint32* Row = reinterpret_cast<uint32*>(Data + static_cast<SIZE_T>(Y) * Stride);
		for (int32 X = 0; X < Width; ++X, In += 4)
		{
			const FColor C = bSourceIsRGBA ? FColor(In[0], In[1], In[2], In[3]) : FColor(In[2], In[1], In[0], In[3]);
			Row[X] = Premultiply(C);
		}
	}
	MarkDirty();
	return true;
}

// An empty source empties this surface too and reports false. Otherwise the premultiplied words
// are copied as they are, so no rounding is added.
bool FPainterSurface::CopyFrom(const FPainterSurface& Other)
{
	if (!Other.IsValid())
	{
		Release();
		return false;
	}
	if (!IsValid() || Width != Other.Width || Height != Other.Height)
	{
		if (!Allocate(Other.Width, Other.Height))
		{
			return false;
		}
	}
	const uint8* Src = Other.GetData();
	uint8* Dst = GetData();
	// Copied row by row because the two strides can differ, for example when one side wraps
	// external memory.
	for (int32 Y = 0; Y < Height; ++Y)
	{
		std::memcpy(Dst + static_cast<SIZE_T>(Y) * Stride, Src + static_cast<SIZE_T>(Y) * Other.Stride, static_cast<SIZE_T>(Width) * 4);
	}
	MarkDirty();
	return true;
}

bool FPainterSurface::SavePng(const FString& Path) const
{
	if (!IsValid())
	{
		UE_LOG(LogPainter, Warning, TEXT("Nothing to write to %s: the surface is empty"), *Path);
		return false;
	}
	TArray<FColor> Pixels;
	// PNG stores straight alpha, so the image is encoded from converted pixels and not from the
	// premultiplied rows.
	ReadPixels(Pixels);
	TSharedPtr<IImageWrapper> Wrapper = FImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
	if (!Wrapper || !Wrapper->SetRaw(Pixels.GetData(), int64(Pixels.Num()) * 4, Width, Height, ERGBFormat::BGRA, 8))
	{
		UE_LOG(LogPainter, Error, TEXT("Could not encode a %dx%d PNG for %s"), Width, Height, *Path);
		return false;
	}
	const TArray64<uint8> Png = Wrapper->GetCompressed();
	if (Png.IsEmpty())
	{
		UE_LOG(LogPainter, Error, TEXT("Could not encode a %dx%d PNG for %s"), Width, Height, *Path);
		return false;
	}
	std::ofstream File(Path.ToUtf8(), std::ios::binary | std::ios::trunc);
	File.write(reinterpret_cast<const char*>(Png.GetData()), Png.Num());
	// Closed before the test, because a write error may show up only when the stream's buffer goes
	// out. A file that could not be opened fails the same test.
	File.close();
	if (!File)
	{
		UE_LOG(LogPainter, Error, TEXT("Could not write %s"), *Path);
		return false;
	}
	return true;
}

// Returns this surface or its one cached copy multiplied by the tint's colour; the tint's alpha is
// left to the caller. The next call with another tint overwrites that copy, so a result should be
// used before asking for another.
const FPainterSurface& FPainterSurface::GetTinted(FColor Tint) const
{
	const uint32 Key = Tint.WithAlpha(255).DWColor();
	if (Key == 0xffffffffu || !IsValid())
	{
		return *this;
	}
	// The revision is part of the match: the same tint on pixels that have changed since has to be
	// computed again.
	if (TintCache && TintCacheColor == Key && TintCacheRevision == Revision)
	{
		return *TintCache;
	}
	if (!TintCache)
	{
		TintCache = std::make_unique<FPainterSurface>();
	}
	// Without memory for the copy the image is drawn untinted rather than not at all.
	if (!TintCache->CopyFrom(*this))
	{
		return *this;
	}
	// Multiplying the sRGB bytes is close to multiplying in linear light (both follow a power law),
	// and keeps the premultiplied channels within their alpha.
	uint8* Data = TintCache->GetData();
	const uint32 TR = Tint.R, TG = Tint.G, TB = Tint.B;
	for (int32 Y = 0; Y < Height; ++Y)
	{
		uint32* Row = reinterpret_cast<uint32*>(Data + static_cast<SIZE_T>(Y) * TintCache->Stride);
		for (int32 X = 0; X < Width; ++X)
		{
			const uint32 P = Row[X];
			// Rounded scaling by a byte: a red of 100 under a tint of 128 gives (12800 + 127) /
			// 255 = 50. Alpha is carried over as it is.
			const uint32 R = (((P >> 16) & 0xff) * TR + 127) / 255;
			const uint32 G = (((P >> 8) & 0xff) * TG + 127) / 255;
			const uint32 B = ((P & 0xff) * TB + 127) / 255;
			Row[X] = (P & 0xff000000u) | (R << 16) | (G << 8) | B;
		}
	}
	TintCache->MarkDirty();
	TintCacheColor = Key;
	TintCacheRevision = Revision;
	return *TintCache;
}

// ---------------------------------------------------------------------------------------------------
// FCairoPainter

namespace
{
	// Opaque lines gathered while the painter batches them: what one colour and width would have
	// drawn line by line, filled and stroked once each when something else is drawn. Pixel columns
	// a chain of lines crosses many times keep only their first, lowest, highest and last point,
	// and lines standing on whole pixels are laid into a grid of the target first, so that where
	// lines of several colours overlap the one drawn last still wins.
	struct FLineBatch
	{
		// All that was gathered for one colour and width: finished shapes in the three vectors,
		// and below them the state of a chain whose last points have not been put out yet.
		struct FKey
		{
			FColor Color;
			double Width = 1.0;
			// Axis-aligned lines off the pixel grid, as rectangles: x, y, w, h.
			std::vector<double> Rects;
			// The other lines, already offset onto the pixel centres: x0, y0, x1, y1.
			std::vector<double> Segments;
			// The grid's runs of this key: x, y, height.
			std::vector<int32> Runs;

			// The chain being reduced: where its last line ended, the pen of the reduced chain and
			// the points of the pixel column it is in.
			bool bChain = false;
			// The next line carries the chain on only when it starts at exactly this point.
			FVector2D ChainEnd;
			bool bPen = false;
			FVector2D Pen;
			// Lines the reduced chain has produced so far; still 0 at its end when all its points
			// were the same.
			int32 ChainLines = 0;
			int32 GroupPoints = 0;
			int64 GroupColumn = 0;
			// First and Last follow drawing order, Low has the smallest y (highest on screen) and
			// High the largest.
			FVector2D First, Low, High, Last;
			// Positions within the group at which Low and High were met, which tell the one passed
			// first.
			int32 LowAt = 0, HighAt = 0;
			// The order number of the group's last line.
			uint32 GroupOrder = 0;
			// The range of x the group's points span inside their pixel column.
			double Left = 0.0, Right = 0.0;
		};

		int32 Width = 0;
		int32 Height = 0;
		// The grid refers to a key by its index here, so keys are not removed or reordered before
		// the flush, which empties the vector. Adding a key may move the others in memory, so a
		// reference to one must not be held across KeyFor.
		std::vector<FKey> Keys;
		// Column by column, the order number of the line that last covered each pixel (above 8 bits)
		// and its key (index + 1, the low 8 bits): lines of a chain come out of it late.
		std::vector<uint32> Grid;
		// Counts the lines added since the last flush; a higher number was drawn later.
		uint32 Sequence = 0;
		// For each column the first and last covered row, Bottom included. Top greater than Bottom
		// marks a column without cover. FlushLines reads and clears just these rows instead of the
		// whole grid.
		std::vector<int32> Top;
		std::vector<int32> Bottom;
		std::vector<int32> Touched;
		bool bPending = false;

		// A change of size drops the grid, since its columns lie Height words apart; GridRect
		// makes it again when it is needed. With the same size the grid is kept, and it is all
		// zeros because a flush clears what it used. The batch must be empty when this is called.
		void Prepare(int32 W, int32 H)
		{
			if (W != Width || H != Height)
			{
				Grid.clear();
				Top.clear();
				Bottom.clear();
			}
			Width = W;
			Height = H;
		}

		// The width has to match exactly. BatchLine flushes a full batch before adding, so there
		// are at most 254 keys and index + 1 fits the grid's low 8 bits, with 0 left to mean no
		// cover.
		int32 KeyFor(FColor Color, double LineWidth)
		{
			// Few colours are in use at once: a short walk beats a map.
			for (int32 I = static_cast<int32>(Keys.size()) - 1; I >= 0; --I)
			{
				if (Keys[static_cast<size_t>(I)].Color == Color && Keys[static_cast<size_t>(I)].Width == LineWidth)
				{
					return I;
				}
			}
			FKey& K = Keys.emplace_back();
			K.Color = Color;
			K.Width = LineWidth;
			return static_cast<int32>(Keys.size()) - 1;
		}

		// Covers the pixels from X0 up to X1 and Y0 up to Y1, the end values excluded, as far as
		// they lie on the target.
		void GridRect(uint32 Value, double X0, double Y0, double X1, double Y1)
		{
			// Pulled to just outside the target while still a double, so that the cast to int32
			// gets a small number.
			const int32 XA = std::max(0, static_cast<int32>(std::max(X0, -1.0)));
			const int32 XB = std::min(Width, static_cast<int32>(std::min(X1, Width + 1.0)));
			const int32 YA = std::max(0, static_cast<int32>(std::max(Y0, -1.0)));
			const int32 YB = std::min(Height, static_cast<int32>(std::min(Y1, Height + 1.0)));
			if (XA >= XB || YA >= YB)
			{
				return;
			}
			if (Grid.empty())
			{
				Grid.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), 0);
				Top.assign(static_cast<size_t>(Width), INT32_MAX);
				Bottom.assign(static_cast<size_t>(Width), -1);
			}
			for (int32 X = XA; X < XB; ++X)
			{
				// First cover in this column since the last flush, so it is listed exactly once.
				if (Top[static_cast<size_t>(X)] > Bottom[static_cast<size_t>(X)])
				{
					Touched.push_back(X);
				}
				Top[static_cast<size_t>(X)] = std::min(Top[static_cast<size_t>(X)], YA);
				Bottom[static_cast<size_t>(X)] = std::max(Bottom[static_cast<size_t>(X)], YB - 1);
				uint32* Column = Grid.data() + static_cast<size_t>(X) * static_cast<size_t>(Height);
				for (int32 Y = YA; Y < YB; ++Y)
				{
					// The larger value wins, not the one written last, because a chain comes out
					// only when it ends. Order 5 of key index 0 is 5 * 256 + 1 = 1281; a line with
					// order 4 of key index 1 arriving afterwards has 1026 and leaves the pixel
					// alone.
					Column[Y] = std::max(Column[Y], Value);
				}
			}
		}

		// A filled rectangle of the key: into the grid when it stands on whole pixels and is taller than
		// wide (a wick), else among the key's rectangles.
		void Box(int32 KeyIndex, uint32 Order, double X0, double Y0, double X1, double Y1)
		{
			FKey& K = Keys[static_cast<size_t>(KeyIndex)];
			const bool bWhole = X0 == std::floor(X0) && X1 == std::floor(X1) && Y0 == std::floor(Y0) && Y1 == std::floor(Y1);
			if (bWhole && Y1 - Y0 >= X1 - X0 && std::fabs(X0) < CoordLimit && std::fabs(Y0) < CoordLimit && std::fabs(X1) < CoordLimit &&
			    std::fabs(Y1) < CoordLimit)
			{
				GridRect((Order << 8) | static_cast<uint32>(KeyIndex + 1), X0, Y0, X1, Y1);
				return;
			}
			// Cut one pixel outside the target: the cut edges stay out of sight and cairo gets
			// small coordinates.
			const double CX0 = std::max(X0, -1.0), CY0 = std::max(Y0, -1.0);
			const double CX1 = std::min(X1, Width + 1.0), CY1 = std::min(Y1, Height + 1.0);
			if (CX1 > CX0 && CY1 > CY0)
			{
				K.Rects.insert(K.Rects.end(), {CX0, CY0, CX1 - CX0, CY1 - CY0});
			}
		}

		// One line as the painter would draw it on its own.
		void Line(int32 KeyIndex, uint32 Order, const FVector2D& From, const FVector2D& To)
		{
			FKey& K = Keys[static_cast<size_t>(KeyIndex)];
			const double T = K.Width;
			// Odd widths move by half a pixel so that their edges fall on pixel borders: width 1
			// at x = 10 covers 10 to 11, while width 2 needs no shift and covers 9 to 11.
			const double Off = (std::lround(T) % 2 == 1) ? 0.5 : 0.0;
			const double Half = T * 0.5;
			bPending = true;
			// The square ends reach half a width beyond each end, so a horizontal line of width 1
			// from x = 10 to x = 20 covers 10 to 21. A line of no length becomes a square of its
			// width.
			if (From.Y == To.Y || From.X == To.X)
			{
				Box(KeyIndex, Order, std::min(From.X, To.X) + Off - Half, std::min(From.Y, To.Y) + Off - Half,
				    std::max(From.X, To.X) + Off + Half, std::max(From.Y, To.Y) + Off + Half);
				return;
			}
			double X0 = From.X + Off, Y0 = From.Y + Off, X1 = To.X + Off, Y1 = To.Y + Off;
			// Wholly beyond one side of the target by more than a full width. Even the corner of a
			// square end reaches only about 0.71 widths out, so nothing of it could show.
			if ((X0 < -T && X1 < -T) || (Y0 < -T && Y1 < -T) || (X0 > Width + T && X1 > Width + T) || (Y0 > Height + T && Y1 > Height + T))
			{
				return;
			}
			if (ClipSegment(X0, Y0, X1, Y1))
			{
				K.Segments.insert(K.Segments.end(), {X0, Y0, X1, Y1});
			}
		}

		// Draws from the pen to P and moves the pen there. The first point of a chain just sets
		// the pen, and a point equal to the pen adds no line, so ChainLines stays 0 for a chain
		// that never moves.
		void ToPen(int32 KeyIndex, uint32 Order, const FVector2D& P)
		{
			FKey& K = Keys[static_cast<size_t>(KeyIndex)];
			if (K.bPen && P == K.Pen)
			{
				return;
			}
			if (K.bPen)
			{
				const FVector2D From = K.Pen;
				K.Pen = P;
				++K.ChainLines;
				Line(KeyIndex, Order, From, P);
				return;
			}
			K.Pen = P;
			K.bPen = true;
		}

		// Puts out the points gathered in one pixel column. A single point is simply joined to the
		// chain, two points are joined in the order they came, and three or more are replaced by
		// one box.
		void EndGroup(int32 KeyIndex)
		{
			FKey& K = Keys[static_cast<size_t>(KeyIndex)];
			if (K.GroupPoints == 0)
			{
				return;
			}
			const int32 N = K.GroupPoints;
			const FVector2D First = K.First, Low = K.Low, High = K.High, Last = K.Last;
			const bool bLowFirst = K.LowAt <= K.HighAt;
			const uint32 Order = K.GroupOrder;
			K.GroupPoints = 0;
			// Joins this column to the point where the previous one was left; for the chain's
			// first group it only sets the pen.
			ToPen(KeyIndex, Order, First);
			if (N > 2)
			{
				// Lines back and forth inside a pixel column cover it from their lowest to their highest
				// point across the x they span.
				const double T = K.Width;
				const double Off = (std::lround(T) % 2 == 1) ? 0.5 : 0.0;
				const double Half = T * 0.5;
				// Points (10.2, 5), (10.7, 30) and (10.4, 12) at width 1 become one box from x
				// 10.2 to 11.7 and y 5 to 31, however many lines ran between them.
				Box(KeyIndex, Order, K.Left + Off - Half, Low.Y + Off - Half, K.Right + Off + Half, High.Y + Off + Half);
				// Set without drawing: the box already covers the way to the last point, and the
				// next column continues from there.
				K.Pen = Last;
				++K.ChainLines;
			}
			else if (N > 1)
			{
				ToPen(KeyIndex, Order, bLowFirst ? Low : High);
				ToPen(KeyIndex, Order, bLowFirst ? High : Low);
				ToPen(KeyIndex, Order, Last);
			}
		}

		// Widens the current group when P falls into the same pixel column; otherwise puts that
		// group out and starts a new one with P.
		void Point(int32 KeyIndex, const FVector2D& P)
		{
			FKey& K = Keys[static_cast<size_t>(KeyIndex)];
			// Rounds down rather than towards zero, so that -0.5 and 0.5 count as different
			// columns.
			const int64 Column = static_cast<int64>(std::floor(P.X));
			const uint32 Previous = K.GroupOrder;
			K.GroupOrder = Sequence;
			if (K.GroupPoints > 0 && Column == K.GroupColumn)
			{
				if (P.Y < K.Low.Y)
				{
					K.Low = P;
					K.LowAt = K.GroupPoints;
				}
				if (P.Y > K.High.Y)
				{
					K.High = P;
					K.HighAt = K.GroupPoints;
				}
				K.Last = P;
				K.Left = std::min(K.Left, P.X);
				K.Right = std::max(K.Right, P.X);
				++K.GroupPoints;
				return;
			}
			// The group being closed must go out with the order number of its own last line, not
			// with that of the line that is now leaving the column.
			K.GroupOrder = Previous;
			EndGroup(KeyIndex);
			K.GroupOrder = Sequence;
			K.GroupColumn = Column;
			K.First = K.Low = K.High = K.Last = P;
			K.Left = K.Right = P.X;
			K.LowAt = K.HighAt = 0;
			K.GroupPoints = 1;
		}

		// Puts out the open group and makes the key ready for a new chain. Without an open chain
		// it does nothing, so it can be called for each key at a flush.
		void EndChain(int32 KeyIndex)
		{
			FKey& K = Keys[static_cast<size_t>(KeyIndex)];
			if (!K.bChain)
			{
				return;
			}
			EndGroup(KeyIndex);
			if (K.ChainLines == 0 && K.bPen)
			{
				// A chain of lines of no length is a dot.
				Line(KeyIndex, K.GroupOrder, K.Pen, K.Pen);
			}
			K.bChain = false;
			K.bPen = false;
			K.ChainLines = 0;
		}

		void Add(FColor Color, double LineWidth, const FVector2D& From, const FVector2D& To)
		{
			const int32 I = KeyFor(Color, LineWidth);
			FKey& K = Keys[static_cast<size_t>(I)];
			bPending = true;
			++Sequence;
			// A chain belongs to its key, so it goes on even when lines of other colours came in
			// between. A continued chain already has From as its last point; only a new one has to
			// add it.
			if (!(K.bChain && From == K.ChainEnd))
			{
				EndChain(I);
				K.bChain = true;
				Point(I, From);
			}
			Point(I, To);
			K.ChainEnd = To;
		}

		// Room for another key, and order numbers that fit above the key's 8 bits.
		bool IsFull() const { return Keys.size() >= 254 || Sequence >= (1u << 24) - 2; }
	};
}

// The painter's state: the cairo context, its own reference to the target and a mirror of cairo's
// settings. Cr stays null when the painter could not be set up, and the drawing calls test for
// that.
struct FCairoPainter::FImpl
{
	cairo_t* Cr = nullptr;
	cairo_surface_t* Target = nullptr;
	// Needed to tell the surface object that its pixels changed. It is a plain pointer that Flush
	// follows, so the surface object has to outlive the painter.
	FPainterSurface* Owner = nullptr;
	int32 Width = 0;
	int32 Height = 0;

	EPainterBlend Blend = EPainterBlend::Translucent;
	bool bAntialias = true;
	// True while user space is the same as target pixels. Line batching and the cutting of
	// rectangles to the target depend on it; a transform clears it, and ResetTransform or Restore
	// can set it again.
	bool bIdentity = true;
	struct FSaved
	{
		EPainterBlend Blend;
		bool bAntialias;
		bool bIdentity;
	};
	// One entry for each cairo_save made by Save, so its depth tells whether a Restore has a
	// partner.
	std::vector<FSaved> Stack;
	// The region every clip stays inside; empty for the whole target.
	std::vector<FPainterRect> Region;

	// What cairo has now, so that a run of primitives in one colour sets it once.
	cairo_operator_t Operator = CAIRO_OPERATOR_OVER;
	bool bSolidSource = false;
	uint32 SourceKey = 0;
	double LineWidth = 2.0;
	cairo_line_join_t LineJoin = CAIRO_LINE_JOIN_MITER;
	cairo_scaled_font_t* ScaledFont = nullptr;
	FLinearColor LastLinear = FLinearColor(-1, -1, -1, -1);
	FColor LastEncoded;

	// One list per face slot, because cairo draws a list of glyphs with one font. Kept here, like
	// Laid, so that their memory serves the next text too.
	std::vector<cairo_glyph_t> Glyphs[2];
	TArray<FLaidGlyph> Laid;

	bool bBatchLines = false;
	std::unique_ptr<FLineBatch> Batch;

	// Needed after a cairo_restore that may have changed mirrored settings behind the painter's
	// back. Source and font are not read back but marked unknown, so the next use sets them again.
	void Resync()
	{
		Operator = cairo_get_operator(Cr);
		bSolidSource = false;
		LineWidth = cairo_get_line_width(Cr);
		LineJoin = cairo_get_line_join(Cr);
		ScaledFont = nullptr;
	}

	// Remembers the last colour, so a run of shapes in one colour is encoded once.
	FColor Encode(const FLinearColor& C)
	{
		if (!(C == LastLinear))
		{
			LastLinear = C;
			LastEncoded = KalvEncodeLinearColor(C);
		}
		return LastEncoded;
	}

	void SetOperator(cairo_operator_t Op)
	{
		if (Op != Operator)
		{
			cairo_set_operator(Cr, Op);
			Operator = Op;
		}
	}

	// Opaque images replace what is there, alpha included. Opaque solid colours have their alpha
	// forced to 255, and plain OVER covers with those.
	cairo_operator_t OperatorFor(bool bImage) const
	{
		switch (Blend)
		{
		case EPainterBlend::Opaque: return bImage ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER;
		case EPainterBlend::Additive: return CAIRO_OPERATOR_ADD;
		case EPainterBlend::Modulate: return CAIRO_OPERATOR_MULTIPLY;
		case EPainterBlend::Holdout: return CAIRO_OPERATOR_DEST_OUT;
		case EPainterBlend::Translucent:
		default: return CAIRO_OPERATOR_OVER;
		}
	}

	// Sets the colour as cairo's source; false when the primitive would change nothing.
	bool ApplySolid(const FLinearColor& C)
	{
		FColor E = Encode(C);
		if (Blend == EPainterBlend::Opaque)
		{
			E.A = 255;
		}
		else if (E.A == 0 && Blend != EPainterBlend::Modulate)
		{
			// With zero alpha, blending over, adding and cutting out leave the target unchanged,
			// so the caller can skip the shape altogether.
			return false;
		}
		SetOperator(OperatorFor(false));
		const uint32 Key = E.DWColor();
		if (!bSolidSource || Key != SourceKey)
		{
			cairo_set_source_rgba(Cr, E.R / 255.0, E.G / 255.0, E.B / 255.0, E.A / 255.0);
			bSolidSource = true;
			SourceKey = Key;
		}
		return true;
	}

	void SetLineWidth(double W)
	{
		if (W != LineWidth)
		{
			cairo_set_line_width(Cr, W);
			LineWidth = W;
		}
	}

	void SetLineJoin(cairo_line_join_t J)
	{
		if (J != LineJoin)
		{
			cairo_set_line_join(Cr, J);
			LineJoin = J;
		}
	}

	// A rectangle in user space, cut to the target when no transform is set.
	bool PathRect(double X, double Y, double W, double H)
	{
		if (!IsFinite(X) || !IsFinite(Y) || !IsFinite(W) || !IsFinite(H))
		{
			return false;
		}
		// Negative sizes are accepted: X = 10 with W = -4 is the rectangle from 6 to 10.
		double X0 = std::min(X, X + W), X1 = std::max(X, X + W);
		double Y0 = std::min(Y, Y + H), Y1 = std::max(Y, Y + H);
		// Cut one pixel outside the target, so that the new edges cannot be seen and cairo is
		// spared huge shapes.
		if (bIdentity)
		{
			X0 = std::max(X0, -1.0);
			Y0 = std::max(Y0, -1.0);
			X1 = std::min(X1, Width + 1.0);
			Y1 = std::min(Y1, Height + 1.0);
		}
		else
		{
			// Under a transform the target's borders are not known in these coordinates, so the
			// values are just kept within cairo's range.
			X0 = ClampCoord(X0);
			Y0 = ClampCoord(Y0);
			X1 = ClampCoord(X1);
			Y1 = ClampCoord(Y1);
		}
		// Returns without touching the path, so the caller has nothing to clean up when the
		// rectangle is empty or off the target.
		if (!(X1 > X0) || !(Y1 > Y0))
		{
			return false;
		}
		cairo_rectangle(Cr, X0, Y0, X1 - X0, Y1 - Y0);
		return true;
	}

	// Filling takes no extra alpha for an image source, so for less than 1 the path becomes a clip
	// and the source is painted through it. The save and restore keep that clip from outliving
	// this one shape.
	void FillPathWithAlpha(double Alpha)
	{
		if (Alpha >= 1.0)
		{
			cairo_fill(Cr);
			return;
		}
		cairo_save(Cr);
		cairo_clip(Cr);
		cairo_paint_with_alpha(Cr, Alpha);
		cairo_restore(Cr);
		Resync();
	}

	// Draws what the batch gathered and empties it.
	void FlushLines()
	{
		if (!Batch || !Batch->bPending || !Cr)
		{
			return;
		}
		FLineBatch& B = *Batch;
		for (size_t I = 0; I < B.Keys.size(); ++I)
		{
			// Chains hold back their last points until they end, so this has to come before the
			// grid and the vectors are read.
			B.EndChain(static_cast<int32>(I));
		}
		const size_t H = static_cast<size_t>(B.Height);
		// Turns each touched column into vertical runs of one key. Slots 1 1 1 2 2 1 1 from row 3
		// on give key 0 the rows 3 to 5, key 1 the rows 6 and 7, and key 0 again the rows 8 and 9.
		for (const int32 X : B.Touched)
		{
			uint32* Column = B.Grid.data() + static_cast<size_t>(X) * H;
			const int32 Start = B.Top[static_cast<size_t>(X)];
			const int32 End = B.Bottom[static_cast<size_t>(X)] + 1;
			for (int32 Y = Start; Y < End;)
			{
				const uint32 Slot = Column[Y] & 0xffu;
				int32 Y2 = Y + 1;
				while (Y2 < End && (Column[Y2] & 0xffu) == Slot)
				{
					++Y2;
				}
				// Slot 0 is a gap between two covered stretches of the column.
				if (Slot != 0)
				{
					B.Keys[Slot - 1u].Runs.insert(B.Keys[Slot - 1u].Runs.end(), {X, Y, Y2 - Y});
				}
				Y = Y2;
			}
			// Back to zeros and an empty range, so the next batch finds a clean grid without
			// wiping all of it.
			std::memset(Column + Start, 0, static_cast<size_t>(End - Start) * sizeof(uint32));
			B.Top[static_cast<size_t>(X)] = INT32_MAX;
			B.Bottom[static_cast<size_t>(X)] = -1;
		}
		B.Touched.clear();
		// Grid runs of different keys do not overlap any more, so their order is free. Rectangles
		// and segments are painted in the order in which their keys were first used.
		for (FLineBatch::FKey& K : B.Keys)
		{
			if (K.Runs.empty() && K.Rects.empty() && K.Segments.empty())
			{
				continue;
			}
			// Set outright and not taken from Blend, which may have changed since the lines were
			// gathered.
			SetOperator(CAIRO_OPERATOR_OVER);
			const uint32 Key = K.Color.DWColor();
			if (!bSolidSource || Key != SourceKey)
			{
				cairo_set_source_rgba(Cr, K.Color.R / 255.0, K.Color.G / 255.0, K.Color.B / 255.0, 1.0);
				bSolidSource = true;
				SourceKey = Key;
			}
			if (!K.Runs.empty() || !K.Rects.empty())
			{
				cairo_new_path(Cr);
				for (size_t I = 0; I < K.Runs.size();)
				{
					// Runs side by side at the same rows (a thick line) go as one rectangle.
					const int32 X = K.Runs[I], Y = K.Runs[I + 1], Rows = K.Runs[I + 2];
					int32 Columns = 1;
					// A wick of width 3 leaves the runs (9, 5, 20), (10, 5, 20) and (11, 5, 20),
					// which become one rectangle 3 wide and 20 high.
					for (I += 3; I < K.Runs.size() && K.Runs[I] == X + Columns && K.Runs[I + 1] == Y && K.Runs[I + 2] == Rows; I += 3)
					{
						++Columns;
					}
					cairo_rectangle(Cr, X, Y, Columns, Rows);
				}
				for (size_t I = 0; I < K.Rects.size(); I += 4)
				{
					cairo_rectangle(Cr, K.Rects[I], K.Rects[I + 1], K.Rects[I + 2], K.Rects[I + 3]);
				}
				cairo_fill(Cr);
			}
			if (!K.Segments.empty())
			{
				// Each line's outline with its square ends, filled: what stroking them covers, without
				// the stroker's work per line.
				const double Half = K.Width * 0.5;
				cairo_new_path(Cr);
				for (size_t I = 0; I < K.Segments.size(); I += 4)
				{
					const double X0 = K.Segments[I], Y0 = K.Segments[I + 1], X1 = K.Segments[I + 2], Y1 = K.Segments[I + 3];
					const double Length = std::hypot(X1 - X0, Y1 - Y0);
					// Clipping can shrink a segment to a point, which has no direction to build an
					// outline from.
					if (!(Length > 0.0))
					{
						continue;
					}
					// Half a width along the line; (-DY, DX) is the same length across it, and
					// each corner is an end plus or minus both. From (0, 0) to (30, 40) at width
					// 10 this is (3, 4), and the first corner is (-7, -1). The outlines all wind
					// the same way, so overlapping ones add up in the single fill.
					const double DX = (X1 - X0) / Length * Half, DY = (Y1 - Y0) / Length * Half;
					cairo_move_to(Cr, X0 - DX - DY, Y0 - DY + DX);
					cairo_line_to(Cr, X1 + DX - DY, Y1 + DY + DX);
					cairo_line_to(Cr, X1 + DX + DY, Y1 + DY - DX);
					cairo_line_to(Cr, X0 - DX + DY, Y0 - DY - DX);
					cairo_close_path(Cr);
				}
				cairo_fill(Cr);
			}
		}
		// The grid and its column ranges keep their memory, while the keys and their shapes go.
		B.Keys.clear();
		B.Sequence = 0;
		B.bPending = false;
	}

	// True when the line went into the batch.
	bool BatchLine(const FVector2D& From, const FVector2D& To, double T, const FLinearColor& Color)
	{
		// The batch works in target pixels, so lines drawn under a transform cannot go into it.
		if (!bBatchLines || !bIdentity || !Batch)
		{
			return false;
		}
		FColor E = Encode(Color);
		if (Blend == EPainterBlend::Opaque)
		{
			E.A = 255;
		}
		// Only what covers what is under it: then the order of the lines inside a batch matters
		// only where two colours cross.
		if (E.A != 255 || OperatorFor(false) != CAIRO_OPERATOR_OVER)
		{
			return false;
		}
		// Tested before adding, so that the new line's key and order number still fit together
		// into one grid word.
		if (Batch->IsFull())
		{
			FlushLines();
		}
		Batch->Add(E, T, From, To);
		return true;
	}

	void SetScaledFont(cairo_scaled_font_t* Font)
	{
		if (Font != ScaledFont)
		{
			cairo_set_scaled_font(Cr, Font);
			ScaledFont = Font;
		}
	}
};

namespace
{
	// Batches outlive their painters (a render target gets a painter per paint), so the grid is
	// not allocated again on every paint.
	// Never destroyed: a painter may go after the statics at exit.
	std::vector<std::unique_ptr<FLineBatch>>& BatchPool()
	{
		static auto* Pool = new std::vector<std::unique_ptr<FLineBatch>>();
		return *Pool;
	}

	// Guards the pool alone; a batch taken out of it belongs to one painter and needs no lock.
	std::mutex& BatchPoolLock()
	{
		static auto* Lock = new std::mutex();
		return *Lock;
	}
}

FCairoPainter::FCairoPainter(FPainterSurface& Target) : Impl(std::make_unique<FImpl>())
{
	if (!Target.IsValid())
	{
		return;
	}
	// The painter's own reference keeps the pixels alive even if the surface object releases or
	// replaces them while painting goes on.
	Impl->Target = cairo_surface_reference(AsSurface(Target.GetNativeHandle()));
	Impl->Owner = &Target;
	Impl->Width = Target.GetWidth();
	Impl->Height = Target.GetHeight();
	Impl->Cr = cairo_create(Impl->Target);
	if (cairo_status(Impl->Cr) != CAIRO_STATUS_SUCCESS)
	{
		UE_LOG(LogPainter, Error, TEXT("Could not paint on a %dx%d surface: %s"), Impl->Width, Impl->Height,
		    cairo_status_to_string(cairo_status(Impl->Cr)));
		// The failed context goes at once, while the reference to the surface is left for the
		// destructor.
		cairo_destroy(Impl->Cr);
		Impl->Cr = nullptr;
		return;
	}
	// The rectangles and outlines that stand in for stroked lines are computed with square ends,
	// so this cap has to match them. The winding rule set next lets overlapping shapes in one path
	// add up instead of cutting holes.
	cairo_set_line_cap(Impl->Cr, CAIRO_LINE_CAP_SQUARE);
	cairo_set_fill_rule(Impl->Cr, CAIRO_FILL_RULE_WINDING);
	Impl->Resync();
}

FCairoPainter::~FCairoPainter()
{
	if (Impl->Cr)
	{
		// Has to come before the context is destroyed, since waiting lines are drawn with it. It
		// also leaves the batch empty, as its next owner expects.
		Flush();
		cairo_destroy(Impl->Cr);
	}
	if (Impl->Batch)
	{
		const std::lock_guard<std::mutex> Guard(BatchPoolLock());
		// At most four batches are kept for later painters; a further one is freed together with
		// this painter.
		if (BatchPool().size() < 4)
		{
			BatchPool().push_back(std::move(Impl->Batch));
		}
	}
	if (Impl->Target)
	{
		cairo_surface_destroy(Impl->Target);
	}
}

void FCairoPainter::SetLineBatching(bool bEnabled)
{
	if (!Impl->Cr)
	{
		return;
	}
	if (!bEnabled)
	{
		// Switching off draws what is waiting but keeps the batch, so switching on again does not
		// go back to the pool.
		Impl->FlushLines();
	}
	else if (!Impl->Batch)
	{
		// One of the target's size keeps its grid.
		const std::lock_guard<std::mutex> Guard(BatchPoolLock());
		std::vector<std::unique_ptr<FLineBatch>>& Pool = BatchPool();
		auto Found = std::find_if(Pool.begin(), Pool.end(),
		    [&](const std::unique_ptr<FLineBatch>& B) { return B->Width == Impl->Width && B->Height == Impl->Height; });
		// None of the right size: take the last one anyway. Prepare empties its grid, but the
		// memory behind it can be used again.
		if (Found == Pool.end() && !Pool.empty())
		{
			Found = Pool.end() - 1;
		}
		if (Found == Pool.end())
		{
			Impl->Batch = std::make_unique<FLineBatch>();
		}
		else
		{
			Impl->Batch = std::move(*Found);
			Pool.erase(Found);
		}
		Impl->Batch->Prepare(Impl->Width, Impl->Height);
	}
	Impl->bBatchLines = bEnabled;
}

bool FCairoPainter::IsBatchingLines() const { return Impl->bBatchLines; }

bool FCairoPainter::IsValid() const { return Impl->Cr != nullptr; }

int32 FCairoPainter::GetWidth() const { return Impl->Width; }

int32 FCairoPainter::GetHeight() const { return Impl->Height; }

void FCairoPainter::Save()
{
	Impl->FlushLines();
	if (!Impl->Cr)
	{
		return;
	}
	cairo_save(Impl->Cr);
	// Cairo's own stack does not hold these three values, so they are stacked beside it, one entry
	// per cairo_save.
	Impl->Stack.push_back({Impl->Blend, Impl->bAntialias, Impl->bIdentity});
}

void FCairoPainter::Restore()
{
	Impl->FlushLines();
	// A Restore without a Save is ignored; passed on to cairo, it would put the context into an
	// error state that stops all later drawing.
	if (!Impl->Cr || Impl->Stack.empty())
	{
		return;
	}
	cairo_restore(Impl->Cr);
	const FImpl::FSaved Saved = Impl->Stack.back();
	Impl->Stack.pop_back();
	Impl->Blend = Saved.Blend;
	Impl->bAntialias = Saved.bAntialias;
	Impl->bIdentity = Saved.bIdentity;
	Impl->Resync();
}

void FCairoPainter::Translate(const FVector2D& Offset)
{
	// The waiting lines were given under the present transform, so they are drawn before it
	// changes.
	Impl->FlushLines();
	if (Impl->Cr && IsFinite(Offset) && (Offset.X != 0.0 || Offset.Y != 0.0))
	{
		cairo_translate(Impl->Cr, Offset.X, Offset.Y);
		Impl->bIdentity = false;
	}
}

void FCairoPainter::Rotate(double Degrees)
{
	Impl->FlushLines();
	if (Impl->Cr && IsFinite(Degrees) && Degrees != 0.0)
	{
		cairo_rotate(Impl->Cr, FMath::DegreesToRadians(Degrees));
		Impl->bIdentity = false;
	}
}

void FCairoPainter::Scale(const FVector2D& Factors)
{
	Impl->FlushLines();
	// A zero factor would leave cairo with a matrix it cannot invert, and every later call would fail.
	if (Impl->Cr && IsFinite(Factors) && Factors.X != 0.0 && Factors.Y != 0.0 && std::fabs(Factors.X) < 1e6 && std::fabs(Factors.Y) < 1e6)
	{
		cairo_scale(Impl->Cr, Factors.X, Factors.Y);
		Impl->bIdentity = false;
	}
}

void FCairoPainter::ResetTransform()
{
	Impl->FlushLines();
	if (Impl->Cr)
	{
		cairo_identity_matrix(Impl->Cr);
		Impl->bIdentity = true;
	}
}

// Narrows the present clip; ResetClip or Restore widens it again. An empty or non-finite rectangle
// shuts out all drawing until then.
void FCairoPainter::ClipRect(const FVector2D& Position, const FVector2D& Size)
{
	Impl->FlushLines();
	if (!Impl->Cr)
	{
		return;
	}
	if (!Impl->PathRect(Position.X, Position.Y, Size.X, Size.Y))
	{
		// Nothing left to draw into.
		cairo_rectangle(Impl->Cr, 0, 0, 0, 0);
	}
	cairo_clip(Impl->Cr);
}

void FCairoPainter::ClipRoundedRect(const FVector2D& Position, const FVector2D& Size, float Radius)
{
	Impl->FlushLines();
	if (!Impl->Cr)
	{
		return;
	}
	if (!IsFinite(Position) || !IsFinite(Size) || !std::isfinite(Radius))
	{
		cairo_rectangle(Impl->Cr, 0, 0, 0, 0);
	}
	else
	{
		RoundedRectPath(Impl->Cr, ClampCoord(Position.X), ClampCoord(Position.Y), ClampCoord(Size.X), ClampCoord(Size.Y), Radius);
	}
	cairo_clip(Impl->Cr);
}

void FCairoPainter::ResetClip()
{
	Impl->FlushLines();
	cairo_t* Cr = Impl->Cr;
	if (!Cr)
	{
		return;
	}
	cairo_reset_clip(Cr);
	if (Impl->Region.empty())
	{
		return;
	}
	// The region is given in target pixels, so it is set without a transform, and the caller's
	// matrix is put back afterwards.
	cairo_matrix_t Matrix;
	cairo_get_matrix(Cr, &Matrix);
	cairo_identity_matrix(Cr);
	cairo_new_path(Cr);
	for (const FPainterRect& R : Impl->Region)
	{
		cairo_rectangle(Cr, R.X, R.Y, R.Width, R.Height);
	}
	cairo_clip(Cr);
	cairo_set_matrix(Cr, &Matrix);
}

// Replaces the region and, through ResetClip, drops clips set earlier. An empty list lifts the
// limit, while a list holding only empty rectangles forbids painting altogether.
void FCairoPainter::SetRegionClip(const TArray<FPainterRect>& InRegion)
{
	Impl->Region.clear();
	for (const FPainterRect& R : InRegion)
	{
		if (!R.IsEmpty())
		{
			Impl->Region.push_back(R);
		}
	}
	if (Impl->Region.empty() && !InRegion.IsEmpty())
	{
		// Only empty rectangles: nothing may be painted.
		Impl->Region.push_back(FPainterRect{0, 0, 0, 0});
	}
	ResetClip();
}

// Needs no flush: the batch holds only lines that cover what is under them, and FlushLines sets
// the operator for those itself.
void FCairoPainter::SetBlend(EPainterBlend InBlend) { Impl->Blend = InBlend; }

EPainterBlend FCairoPainter::GetBlend() const { return Impl->Blend; }

void FCairoPainter::SetAntialias(bool bEnabled)
{
	// Waiting lines have to be drawn with the setting they were given under.
	Impl->FlushLines();
	if (Impl->Cr && bEnabled != Impl->bAntialias)
	{
		cairo_set_antialias(Impl->Cr, bEnabled ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
		Impl->bAntialias = bEnabled;
	}
}

void FCairoPainter::Clear(const FLinearColor& Color)
{
	Impl->FlushLines();
	cairo_t* Cr = Impl->Cr;
	if (!Cr)
	{
		return;
	}
	const FColor E = KalvEncodeLinearColor(Color);
	cairo_save(Cr);
	// Replaces the pixels, alpha included, where OVER would blend with them. Painting still
	// respects the clip, unlike FPainterSurface::Fill.
	cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
	cairo_set_source_rgba(Cr, E.R / 255.0, E.G / 255.0, E.B / 255.0, E.A / 255.0);
	cairo_paint(Cr);
	cairo_restore(Cr);
	Impl->Resync();
}

void FCairoPainter::FillRect(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Color)
{
	Impl->FlushLines();
	if (!Impl->Cr || !Impl->ApplySolid(Color))
	{
		return;
	}
	if (Impl->PathRect(Position.X, Position.Y, Size.X, Size.Y))
	{
		cairo_fill(Impl->Cr);
	}
}

void FCairoPainter::FillRoundedRect(const FVector2D& Position, const FVector2D& Size, float Radius, const FLinearColor& Color)
{
	Impl->FlushLines();
	if (!Impl->Cr || !IsFinite(Position) || !IsFinite(Size) || !std::isfinite(Radius) || Size.X == 0.0 || Size.Y == 0.0)
	{
		return;
	}
	if (Radius <= 0.0f)
	{
		// Square corners take the plain rectangle, which is also cut to the target.
		FillRect(Position, Size, Color);
		return;
	}
	if (!Impl->ApplySolid(Color))
	{
		return;
	}
	RoundedRectPath(Impl->Cr, ClampCoord(Position.X), ClampCoord(Position.Y), ClampCoord(Size.X), ClampCoord(Size.Y), Radius);
	cairo_fill(Impl->Cr);
}

void FCairoPainter::StrokeRect(const FVector2D& Position, const FVector2D& Size, float Thickness, const FLinearColor& Color)
{
	StrokeRoundedRect(Position, Size, 0.0f, Thickness, Color);
}

void FCairoPainter::StrokeRoundedRect(
    const FVector2D& Position, const FVector2D& Size, float Radius, float Thickness, const FLinearColor& Color)
{
	Impl->FlushLines();
	if (!Impl->Cr || !IsFinite(Position) || !IsFinite(Size) || !std::isfinite(Thickness) || !std::isfinite(Radius))
	{
		return;
	}
	if (!Impl->ApplySolid(Color))
	{
		return;
	}
	// A thickness of 0 or less draws a line one pixel wide.
	const double T = Thickness > 0.0f ? std::min<double>(Thickness, CoordLimit) : 1.0;
	// The stroke is centred on the border: a 5 x 5 rectangle at (10, 10) with thickness 1 is
	// stroked from 10.5 to 15.5 and covers pixels 10 to 15, one more than its size.
	const double Off = (std::lround(T) % 2 == 1) ? 0.5 : 0.0;
	Impl->SetLineWidth(T);
	Impl->SetLineJoin(CAIRO_LINE_JOIN_MITER);
	RoundedRectPath(Impl->Cr, ClampCoord(Position.X) + Off, ClampCoord(Position.Y) + Off, ClampCoord(Size.X), ClampCoord(Size.Y), Radius);
	cairo_stroke(Impl->Cr);
}

void FCairoPainter::FillEllipse(const FVector2D& Center, const FVector2D& Radius, const FLinearColor& Color)
{
	Impl->FlushLines();
	// Radii of 0 or less are turned away here, because the unit circle below is scaled by them and
	// cairo cannot work with a scale of 0.
	if (!Impl->Cr || !IsFinite(Center) || !IsFinite(Radius) || Radius.X <= 0.0 || Radius.Y <= 0.0 || !Impl->ApplySolid(Color))
	{
		return;
	}
	cairo_t* Cr = Impl->Cr;
	cairo_save(Cr);
	cairo_translate(Cr, ClampCoord(Center.X), ClampCoord(Center.Y));
	cairo_scale(Cr, std::min(Radius.X, CoordLimit), std::min(Radius.Y, CoordLimit));
	cairo_new_sub_path(Cr);
	cairo_arc(Cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
	cairo_restore(Cr);
	// The path keeps its shape after the transform is restored; source and operator are unchanged.
	cairo_fill(Cr);
}

void FCairoPainter::DrawLine(const FVector2D& From, const FVector2D& To, float Thickness, const FLinearColor& Color)
{
	if (!Impl->Cr || !IsFinite(From) || !IsFinite(To) || !std::isfinite(Thickness))
	{
		return;
	}
	const double T = Thickness > 0.0f ? std::min<double>(Thickness, CoordLimit) : 1.0;
	// Offered to the batch before anything is flushed. If the batch refuses the line, for example
	// for a translucent colour, the lines gathered earlier are drawn first so that this one lies
	// on top.
	if (Impl->BatchLine(From, To, T, Color))
	{
		return;
	}
	Impl->FlushLines();
	if (!Impl->ApplySolid(Color))
	{
		return;
	}
	const double Off = (std::lround(T) % 2 == 1) ? 0.5 : 0.0;
	const double Half = T * 0.5;
	if (From.Y == To.Y || From.X == To.X)
	{
		// Axis-aligned lines (grids, wicks, separators) are filled as rectangles: the same pixels as the
		// stroke with square ends, for much less work.
		const double X0 = std::min(From.X, To.X) + Off - Half;
		const double X1 = std::max(From.X, To.X) + Off + Half;
		const double Y0 = std::min(From.Y, To.Y) + Off - Half;
		const double Y1 = std::max(From.Y, To.Y) + Off + Half;
		if (Impl->PathRect(X0, Y0, X1 - X0, Y1 - Y0))
		{
			cairo_fill(Impl->Cr);
		}
		return;
	}
	double X0 = From.X + Off, Y0 = From.Y + Off, X1 = To.X + Off, Y1 = To.Y + Off;
	// Cut along its own direction; limiting each coordinate by itself would change the slope of a
	// long line.
	if (!ClipSegment(X0, Y0, X1, Y1))
	{
		return;
	}
	Impl->SetLineWidth(T);
	cairo_move_to(Impl->Cr, X0, Y0);
	cairo_line_to(Impl->Cr, X1, Y1);
	cairo_stroke(Impl->Cr);
}

void FCairoPainter::DrawPolyline(const FVector2D* Points, int32 Count, float Thickness, const FLinearColor& Color, bool bClosed)
{
	Impl->FlushLines();
	if (!Impl->Cr || !Points || Count < 2 || !std::isfinite(Thickness) || !Impl->ApplySolid(Color))
	{
		return;
	}
	const double T = Thickness > 0.0f ? std::min<double>(Thickness, CoordLimit) : 1.0;
	const double Off = (std::lround(T) % 2 == 1) ? 0.5 : 0.0;
	cairo_t* Cr = Impl->Cr;
	bool bStarted = false;
	for (int32 I = 0; I < Count; ++I)
	{
		if (!IsFinite(Points[I]))
		{
			// A hole in the series breaks the line there.
			bStarted = false;
			continue;
		}
		const double X = ClampCoord(Points[I].X) + Off;
		const double Y = ClampCoord(Points[I].Y) + Off;
		if (bStarted)
		{
			cairo_line_to(Cr, X, Y);
		}
		else
		{
			cairo_move_to(Cr, X, Y);
			bStarted = true;
		}
	}
	// Joins the last point to the start of the piece it belongs to; after a hole in the points
	// that is the first point behind the hole, not Points[0].
	if (bClosed)
	{
		cairo_close_path(Cr);
	}
	Impl->SetLineWidth(T);
	// Mitred joins would throw long spikes at the sharp turns of a zigzag series.
	Impl->SetLineJoin(CAIRO_LINE_JOIN_ROUND);
	cairo_stroke(Cr);
}

void FCairoPainter::FillPolygon(const FVector2D* Points, int32 Count, const FLinearColor& Color)
{
	Impl->FlushLines();
	if (!Impl->Cr || !Points || Count < 3)
	{
		return;
	}
	for (int32 I = 0; I < Count; ++I)
	{
		if (!IsFinite(Points[I]))
		{
			// A polygon with a missing corner has no clear shape, so all of it is dropped. The
			// points are checked before the path is begun, so no half-built path is left in the
			// context.
			return;
		}
	}
	if (!Impl->ApplySolid(Color))
	{
		return;
	}
	cairo_move_to(Impl->Cr, ClampCoord(Points[0].X), ClampCoord(Points[0].Y));
	for (int32 I = 1; I < Count; ++I)
	{
		cairo_line_to(Impl->Cr, ClampCoord(Points[I].X), ClampCoord(Points[I].Y));
	}
	cairo_close_path(Impl->Cr);
	cairo_fill(Impl->Cr);
}

namespace
{
	bool IsFiniteTriangle(const FPainterVertex* V) { return IsFinite(V[0].Position) && IsFinite(V[1].Position) && IsFinite(V[2].Position); }

	// Adds a triangle to the path, always counter-clockwise, so overlapping triangles of one fill add
	// up instead of cancelling under the winding rule.
	void TrianglePath(cairo_t* Cr, const FPainterVertex* V)
	{
		const FVector2D& A = V[0].Position;
		FVector2D B = V[1].Position;
		FVector2D C = V[2].Position;
		// The sign tells the turning direction. A (0, 0), B (0, 10), C (10, 0) gives 0 * 0 - 10 *
		// 10 = -100, so B and C change places and the triangle turns the same way as the others.
		const double Cross = (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
		if (Cross < 0.0)
		{
			std::swap(B, C);
		}
		cairo_move_to(Cr, ClampCoord(A.X), ClampCoord(A.Y));
		cairo_line_to(Cr, ClampCoord(B.X), ClampCoord(B.Y));
		cairo_line_to(Cr, ClampCoord(C.X), ClampCoord(C.Y));
		cairo_close_path(Cr);
	}
}

namespace
{
	// Corners A, B, C then A, C, D of one axis-aligned rectangle in one colour, as triangle lists of
	// rectangles are made.
	bool IsRectanglePair(const FPainterVertex* V)
	{
		// Reads six vertices, so the caller has to know that they exist, and that the first three
		// share a colour, which is not tested again here. The two cases below differ in whether
		// the side from A to B is horizontal or vertical.
		const FVector2D& A = V[0].Position;
		const FVector2D& B = V[1].Position;
		const FVector2D& C = V[2].Position;
		const FVector2D& D = V[5].Position;
		return V[3].Position == A && V[4].Position == C && V[3].Color == V[0].Color && V[4].Color == V[0].Color &&
		       V[5].Color == V[0].Color &&
		       ((A.Y == B.Y && B.X == C.X && C.Y == D.Y && D.X == A.X) || (A.X == B.X && B.Y == C.Y && C.X == D.X && D.Y == A.Y));
	}
}

void FCairoPainter::FillTriangles(const FPainterVertex* Vertices, int32 Count)
{
	Impl->FlushLines();
	cairo_t* Cr = Impl->Cr;
	if (!Cr || !Vertices || Count < 3)
	{
		return;
	}
	// Consecutive triangles of one colour are filled as one path.
	bool bRun = false;
	FLinearColor RunColor;
	const auto FlushRun = [&]()
	{
		if (bRun)
		{
			if (Impl->ApplySolid(RunColor))
			{
				cairo_fill(Cr);
			}
			else
			{
				// The colour would change nothing, but its path must still go, or the next fill
				// would include it.
				cairo_new_path(Cr);
			}
			bRun = false;
		}
	};
	// Vertices left over after the last whole triangle are ignored: 7 vertices draw two triangles.
	for (int32 I = 0; I + 2 < Count; I += 3)
	{
		const FPainterVertex* V = Vertices + I;
		if (!IsFiniteTriangle(V))
		{
			continue;
		}
		const bool bUniform = V[0].Color == V[1].Color && V[0].Color == V[2].Color;
		if (bUniform)
		{
			if (bRun && !(RunColor == V[0].Color))
			{
				FlushRun();
			}
			RunColor = V[0].Color;
			bRun = true;
			// A rectangle's two triangles go as the rectangle: a path of rectangles alone is filled as
			// boxes, far faster than as a polygon of thousands of edges.
			if (I + 5 < Count && IsRectanglePair(V) && IsFiniteTriangle(V + 3))
			{
				const FVector2D& A = V[0].Position;
				const FVector2D& C = V[2].Position;
				const double X0 = ClampCoord(std::min(A.X, C.X)), X1 = ClampCoord(std::max(A.X, C.X));
				const double Y0 = ClampCoord(std::min(A.Y, C.Y)), Y1 = ClampCoord(std::max(A.Y, C.Y));
				cairo_rectangle(Cr, X0, Y0, X1 - X0, Y1 - Y0);
				// Together with the loop's own step this passes over both triangles of the
				// rectangle.
				I += 3;
				continue;
			}
			TrianglePath(Cr, V);
			continue;
		}
		// The corner colours differ, so this triangle is painted on its own; the run gathered
		// before it goes first to keep the order.
		FlushRun();
		cairo_pattern_t* Mesh = cairo_pattern_create_mesh();
		// Two sides are given and end_patch closes the patch back to its first corner. The corner
		// colours are encoded bytes, so the blend between them runs on the sRGB scale and not in
		// linear light.
		cairo_mesh_pattern_begin_patch(Mesh);
		cairo_mesh_pattern_move_to(Mesh, ClampCoord(V[0].Position.X), ClampCoord(V[0].Position.Y));
		cairo_mesh_pattern_line_to(Mesh, ClampCoord(V[1].Position.X), ClampCoord(V[1].Position.Y));
		cairo_mesh_pattern_line_to(Mesh, ClampCoord(V[2].Position.X), ClampCoord(V[2].Position.Y));
		for (uint32 Corner = 0; Corner < 3; ++Corner)
		{
			const FColor E = KalvEncodeLinearColor(V[Corner].Color);
			const double A = Impl->Blend == EPainterBlend::Opaque ? 1.0 : E.A / 255.0;
			cairo_mesh_pattern_set_corner_color_rgba(Mesh, Corner, E.R / 255.0, E.G / 255.0, E.B / 255.0, A);
		}
		cairo_mesh_pattern_end_patch(Mesh);
		// A broken pattern set as source would put the whole context into an error state, so the
		// triangle is skipped instead.
		if (cairo_pattern_status(Mesh) != CAIRO_STATUS_SUCCESS)
		{
			cairo_pattern_destroy(Mesh);
			continue;
		}
		Impl->SetOperator(Impl->OperatorFor(false));
		cairo_set_source(Cr, Mesh);
		// Makes the next solid colour set the source again, even if it is the one used before this
		// pattern.
		Impl->bSolidSource = false;
		TrianglePath(Cr, V);
		cairo_fill(Cr);
		cairo_pattern_destroy(Mesh);
	}
	FlushRun();
}

void FCairoPainter::DrawImageTriangles(const FPainterSurface& Image, const FPainterVertex* Vertices, int32 Count)
{
	Impl->FlushLines();
	cairo_t* Cr = Impl->Cr;
	if (!Cr || !Vertices || Count < 3)
	{
		return;
	}
	if (!Image.IsValid())
	{
		// Without a texture the vertex colours alone are drawn.
		FillTriangles(Vertices, Count);
		return;
	}
	FPainterSurface SelfCopy;
	const FPainterSurface* Source = &Image;
	// If the image is the target itself, triangles painted here would turn up as texels in the
	// later ones.
	if (Image.GetNativeHandle() == Impl->Target)
	{
		SelfCopy.CopyFrom(Image);
		Source = &SelfCopy;
	}
	const double IW = Source->GetWidth();
	const double IH = Source->GetHeight();
	for (int32 I = 0; I + 2 < Count; I += 3)
	{
		const FPainterVertex* V = Vertices + I;
		if (!IsFiniteTriangle(V) || !IsFinite(V[0].UV) || !IsFinite(V[1].UV) || !IsFinite(V[2].UV))
		{
			continue;
		}
		// The first corner's colour and alpha tint the whole triangle; those of the other two
		// corners are not looked at.
		const FColor Tint = KalvEncodeLinearColor(V[0].Color);
		const double Alpha = Impl->Blend == EPainterBlend::Opaque ? 1.0 : Tint.A / 255.0;
		if (Alpha <= 0.0)
		{
			continue;
		}
		const FPainterSurface& Tinted = Source->GetTinted(Tint);
		// The affine map from texel space to the screen that takes the three UVs to the three corners.
		const double U0 = V[0].UV.X * IW, V0 = V[0].UV.Y * IH;
		const double DU1 = V[1].UV.X * IW - U0, DV1 = V[1].UV.Y * IH - V0;
		const double DU2 = V[2].UV.X * IW - U0, DV2 = V[2].UV.Y * IH - V0;
		const double DX1 = V[1].Position.X - V[0].Position.X, DY1 = V[1].Position.Y - V[0].Position.Y;
		const double DX2 = V[2].Position.X - V[0].Position.X, DY2 = V[2].Position.Y - V[0].Position.Y;
		// Twice the signed area of the triangle in texels. Near 0 the three UVs lie on one line
		// and no map to the screen can be solved from them.
		const double Det = DU1 * DV2 - DU2 * DV1;
		if (std::fabs(Det) < 1e-12)
		{
			// All corners on one texel row or column: the triangle takes that texel's colour.
			const FColor Texel =
			    Tinted.GetPixel(static_cast<int32>(std::clamp(U0, 0.0, IW - 1)), static_cast<int32>(std::clamp(V0, 0.0, IH - 1)));
			FPainterVertex Flat[3] = {V[0], V[1], V[2]};
			// The texel already carries the tint's colour, so only the alphas are left to combine:
			// texel alpha 128 with Alpha 0.5 gives about 0.25.
			const FLinearColor Lin = FLinearColor(Texel).CopyWithNewOpacity(static_cast<float>(Alpha * Texel.A / 255.0));
			Flat[0].Color = Flat[1].Color = Flat[2].Color = Lin;
			FillTriangles(Flat, 3);
			continue;
		}
		cairo_matrix_t M;
		// On a 100 x 100 image, UVs (0, 0), (1, 0), (1, 1) at (10, 10), (30, 10), (30, 30) give
		// Det = 10000, A = D = 0.2 and B = C = 0: 100 texels over 20 pixels, moved by (10, 10).
		const double A = (DX1 * DV2 - DX2 * DV1) / Det;
		const double C = (DX2 * DU1 - DX1 * DU2) / Det;
		const double B = (DY1 * DV2 - DY2 * DV1) / Det;
		const double D = (DY2 * DU1 - DY1 * DU2) / Det;
		cairo_matrix_init(&M, A, B, C, D, V[0].Position.X - A * U0 - C * V0, V[0].Position.Y - B * U0 - D * V0);
		// Cairo wants the opposite direction in a pattern matrix, from user space to texels.
		if (cairo_matrix_invert(&M) != CAIRO_STATUS_SUCCESS)
		{
			continue;
		}
		cairo_pattern_t* Pattern = cairo_pattern_create_for_surface(AsSurface(Tinted.GetNativeHandle()));
		cairo_pattern_set_matrix(Pattern, &M);
		// Texture coordinates outside 0 to 1 wrap around, so the image tiles.
		cairo_pattern_set_extend(Pattern, CAIRO_EXTEND_REPEAT);
		cairo_pattern_set_filter(Pattern, CAIRO_FILTER_BILINEAR);
		if (cairo_pattern_status(Pattern) != CAIRO_STATUS_SUCCESS)
		{
			cairo_pattern_destroy(Pattern);
			continue;
		}
		Impl->SetOperator(Impl->OperatorFor(true));
		cairo_set_source(Cr, Pattern);
		Impl->bSolidSource = false;
		TrianglePath(Cr, V);
		Impl->FillPathWithAlpha(Alpha);
		cairo_pattern_destroy(Pattern);
	}
}

void FCairoPainter::DrawImage(const FPainterSurface& Image, const FVector2D& Position, const FVector2D& Size, const FVector2D& UV0,
    const FVector2D& UV1, const FLinearColor& Tint, float RotationDegrees, const FVector2D& Pivot)
{
	Impl->FlushLines();
	cairo_t* Cr = Impl->Cr;
	// Sizes and texture coordinates far outside any screen would make a pattern matrix cairo cannot
	// invert, and an error in a pattern stops every later draw of the context.
	const auto Sane = [](double V, double Limit) { return std::fabs(V) <= Limit; };
	if (!Cr || !Image.IsValid() || !IsFinite(Position) || !IsFinite(Size) || !IsFinite(UV0) || !IsFinite(UV1) || std::fabs(Size.X) < 1e-3 ||
	    std::fabs(Size.Y) < 1e-3 || !Sane(Size.X, CoordLimit) || !Sane(Size.Y, CoordLimit) || !Sane(UV0.X, 1e6) || !Sane(UV0.Y, 1e6) ||
	    !Sane(UV1.X, 1e6) || !Sane(UV1.Y, 1e6))
	{
		return;
	}
	const FColor TintBytes = KalvEncodeLinearColor(Tint);
	const double Alpha = Impl->Blend == EPainterBlend::Opaque ? 1.0 : TintBytes.A / 255.0;
	if (Alpha <= 0.0)
	{
		return;
	}
	FPainterSurface SelfCopy;
	const FPainterSurface* Source = &Image;
	if (Image.GetNativeHandle() == Impl->Target)
	{
		// Drawing a target into itself reads what it writes: take a copy first.
		SelfCopy.CopyFrom(Image);
		Source = &SelfCopy;
	}
	const FPainterSurface& Tinted = Source->GetTinted(TintBytes);
	const double IW = Tinted.GetWidth();
	const double IH = Tinted.GetHeight();
	const double U0 = UV0.X * IW, V0 = UV0.Y * IH;
	const double U1 = UV1.X * IW, V1 = UV1.Y * IH;

	const bool bRotated = std::isfinite(RotationDegrees) && RotationDegrees != 0.0f && IsFinite(Pivot);
	if (bRotated)
	{
		cairo_save(Cr);
		// Pivot is a fraction of the size: position (10, 10), size (20, 40) and pivot (0.5, 0.5)
		// turn about (20, 30). Moving there, rotating and moving back leaves that point where it
		// was.
		const double PX = Position.X + Size.X * Pivot.X;
		const double PY = Position.Y + Size.Y * Pivot.Y;
		cairo_translate(Cr, PX, PY);
		cairo_rotate(Cr, FMath::DegreesToRadians(static_cast<double>(RotationDegrees)));
		cairo_translate(Cr, -PX, -PY);
	}

	if (U1 == U0 || V1 == V0)
	{
		// A zero-sized UV range stretches one texel over the rectangle.
		const FColor Texel =
		    Tinted.GetPixel(static_cast<int32>(std::clamp(U0, 0.0, IW - 1)), static_cast<int32>(std::clamp(V0, 0.0, IH - 1)));
		if (Impl->ApplySolid(FLinearColor(Texel).CopyWithNewOpacity(static_cast<float>(Alpha * Texel.A / 255.0))))
		{
			cairo_rectangle(Cr, ClampCoord(Position.X), ClampCoord(Position.Y), ClampCoord(Size.X), ClampCoord(Size.Y));
			cairo_fill(Cr);
		}
	}
	else
	{
		// Texels per unit of user space: 64 texels over 32 units is 2. The value is negative, and
		// the image mirrored, when the UV range and the size run in opposite directions.
		const double SX = (U1 - U0) / Size.X;
		const double SY = (V1 - V0) / Size.Y;
		cairo_matrix_t M;
		// Built directly from user space to texels, so no inversion is needed; at Position it
		// gives (U0, V0) and at Position + Size (U1, V1).
		cairo_matrix_init(&M, SX, 0, 0, SY, U0 - Position.X * SX, V0 - Position.Y * SY);
		cairo_pattern_t* Pattern = cairo_pattern_create_for_surface(AsSurface(Tinted.GetNativeHandle()));
		cairo_pattern_set_matrix(Pattern, &M);
		const bool bInside = std::min(UV0.X, UV1.X) >= -1e-6 && std::max(UV0.X, UV1.X) <= 1 + 1e-6 && std::min(UV0.Y, UV1.Y) >= -1e-6 &&
		                     std::max(UV0.Y, UV1.Y) <= 1 + 1e-6;
		// Inside 0 to 1 the border texels are extended, so smooth filtering does not mix in the
		// opposite edge. Beyond that range the image tiles.
		cairo_pattern_set_extend(Pattern, bInside ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_REPEAT);
		// A copy at its own size on whole pixels takes each texel as it is.
		const bool bOneToOne = !bRotated && Impl->bIdentity && std::fabs(SX - 1.0) < 1e-9 && std::fabs(SY - 1.0) < 1e-9 &&
		                       std::floor(M.x0) == M.x0 && std::floor(M.y0) == M.y0;
		cairo_pattern_set_filter(Pattern, bOneToOne ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
		if (cairo_pattern_status(Pattern) != CAIRO_STATUS_SUCCESS)
		{
			cairo_pattern_destroy(Pattern);
			// The save made for the rotation has to be undone on this early way out as well.
			if (bRotated)
			{
				cairo_restore(Cr);
				Impl->Resync();
			}
			return;
		}
		Impl->SetOperator(Impl->OperatorFor(true));
		cairo_set_source(Cr, Pattern);
		Impl->bSolidSource = false;
		// bIdentity knows nothing of the rotation set directly on cairo above, so PathRect may cut
		// the rectangle, or reject it, as if it were upright. For a rotated image its answer is
		// ignored and the path is built again from the whole rectangle.
		if (Impl->PathRect(Position.X, Position.Y, Size.X, Size.Y) || bRotated)
		{
			if (bRotated)
			{
				cairo_new_path(Cr);
				cairo_rectangle(Cr, ClampCoord(Position.X), ClampCoord(Position.Y), ClampCoord(Size.X), ClampCoord(Size.Y));
			}
			Impl->FillPathWithAlpha(Alpha);
		}
		cairo_pattern_destroy(Pattern);
	}

	if (bRotated)
	{
		cairo_restore(Cr);
		Impl->Resync();
	}
}

FVector2D FCairoPainter::DrawText(
    const FPainterFont& Font, const FString& Text, const FVector2D& TopLeft, const FLinearColor& Color, const FPainterTextEffects& Effects)
{
	Impl->FlushLines();
	cairo_t* Cr = Impl->Cr;
	if (!Font.IsValid() || Text.IsEmpty())
	{
		return FVector2D::ZeroVector;
	}
	const FVector2D Extent = Font.Measure(Text);
	// The text's extent is returned even when nothing can be drawn, so callers can still advance
	// by it.
	if (!Cr || !IsFinite(TopLeft) || std::fabs(TopLeft.X) > CoordLimit || std::fabs(TopLeft.Y) > CoordLimit)
	{
		return Extent;
	}
	FFontFaceSize* Face = Font.GetFace();
	const double Stretch = Font.GetStretch();
	const double LineHeight = Font.GetLineHeight();
	const double Ascent = Font.GetAscent();

	// Lay every line out once; the passes below (shadow, outline, fill) reuse it. Glyph x are before the
	// horizontal stretch, which the transform applies.
	Impl->Glyphs[0].clear();
	Impl->Glyphs[1].clear();
	const TCHAR* S = *Text;
	const int32 Len = Text.Len();
	int32 LineStart = 0;
	int32 Line = 0;
	// Runs one step past the last character so that the final line is laid out without a line
	// break behind it.
	for (int32 I = 0; I <= Len; ++I)
	{
		if (I < Len && S[I] != u'\n')
		{
			continue;
		}
		Font.Layout(S + LineStart, I - LineStart, Impl->Laid);
		// With an ascent of 12 and a line height of 15, the second line's baseline is at 27. These
		// are offsets from the text's top; each pass moves them to its own origin.
		const double Baseline = Ascent + Line * LineHeight;
		for (const FLaidGlyph& G : Impl->Laid)
		{
			Impl->Glyphs[G.Slot].push_back(cairo_glyph_t{G.GlyphIndex, G.X, Baseline});
		}
		LineStart = I + 1;
		++Line;
	}

	// Either adds the glyph outlines to the path, for stroking, or paints the glyphs, one call per
	// face slot that has both glyphs and a font.
	const auto ShowGlyphs = [&](bool bPath)
	{
		for (int32 Slot = 0; Slot < 2; ++Slot)
		{
			if (Impl->Glyphs[Slot].empty() || !Face->ScaledFonts[Slot])
			{
				continue;
			}
			Impl->SetScaledFont(static_cast<cairo_scaled_font_t*>(Face->ScaledFonts[Slot]));
			if (bPath)
			{
				cairo_glyph_path(Cr, Impl->Glyphs[Slot].data(), static_cast<int>(Impl->Glyphs[Slot].size()));
			}
			else
			{
				cairo_show_glyphs(Cr, Impl->Glyphs[Slot].data(), static_cast<int>(Impl->Glyphs[Slot].size()));
			}
		}
	};
	const auto Pass = [&](const FVector2D& Origin, const FLinearColor& PassColor, double OutlineWidth)
	{
		if (!Impl->ApplySolid(PassColor))
		{
			return;
		}
		cairo_save(Cr);
		cairo_translate(Cr, Origin.X, Origin.Y);
		if (Stretch != 1.0 && std::isfinite(Stretch) && Stretch > 0.0)
		{
			cairo_scale(Cr, Stretch, 1.0);
		}
		// Makes the face be set again under the transform of this pass.
		Impl->ScaledFont = nullptr;
		if (OutlineWidth > 0.0)
		{
			cairo_new_path(Cr);
			ShowGlyphs(true);
			// Set on cairo directly, past the mirrored values; the restore and Resync below bring
			// both back into step.
			cairo_set_line_width(Cr, OutlineWidth);
			cairo_set_line_join(Cr, CAIRO_LINE_JOIN_ROUND);
			cairo_stroke(Cr);
		}
		else
		{
			ShowGlyphs(false);
		}
		cairo_restore(Cr);
		Impl->Resync();
	};

	// The larger of the two outline sizes counts, but the colour comes from the effects as soon as
	// they ask for an outline at all.
	const float Outline = std::max(Effects.OutlineSize, Font.GetOutlineSize());
	const FLinearColor& OutlineColor = Effects.OutlineSize > 0.0f ? Effects.OutlineColor : Font.GetOutlineColor();
	if (IsFinite(Effects.ShadowOffset) && (Effects.ShadowOffset.X != 0.0 || Effects.ShadowOffset.Y != 0.0))
	{
		Pass(TopLeft + Effects.ShadowOffset, Effects.ShadowColor, 0.0);
	}
	if (Outline > 0.0f && std::isfinite(Outline))
	{
		// The stroke is centred on the glyph's edge, so only half of it lies outside: an outline
		// of 2 is stroked 4 wide. The fill that follows is painted over the inner half.
		Pass(TopLeft, OutlineColor, 2.0 * std::min(Outline, 256.0f));
	}
	Pass(TopLeft, Color, 0.0);
	return Extent;
}

void FCairoPainter::Flush()
{
	Impl->FlushLines();
	if (Impl->Target)
	{
		cairo_surface_flush(Impl->Target);
		// The surface object may have released or replaced its pixels since the painter was made;
		// then what was drawn here is no longer its content and it is not told of a change.
		if (Impl->Owner && Impl->Owner->GetNativeHandle() == Impl->Target)
		{
			Impl->Owner->Touch();
		}
	}
}
