// What a chart repaint costs through the canvas, against cairo drawing the same primitives itself.
//
// The frame: a 1600x900 render target, a background, a price grid of 12 labelled lines, 2,000 candles
// (a body rectangle and a wick line each, as tile and line items) and one 2,000-point polyline (as
// line items, the way the chart draws its series). The cairo floor paints the same shapes with the
// same colours and font straight onto an image surface. The layout benchmarks measure 500 short
// labels the way the chart measures its price labels.

#include "Render2D/Canvas.h"
#include "Render2D/KismetRenderingLibrary.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
	constexpr int32 Width = 1600;
	constexpr int32 Height = 900;
	// The polyline reads one close per point, so PolylinePoints must not exceed Candles or FScene
	// indexes past its list of closes.
	constexpr int32 Candles = 2000;
	constexpr int32 PolylinePoints = 2000;
	constexpr int32 GridLines = 12;
	constexpr int32 Labels = 500;
	// Pixels at the right edge kept for the price labels. The plot gets the other 1540, which is
	// 0.77 of a pixel per candle.
	constexpr double ScaleColumn = 60;
	constexpr float LabelPoints = 8.0f;

	const FColor Paper(255, 255, 255);
	const FColor Frame(0xeb, 0xeb, 0xeb);
	const FColor Rising(0x26, 0x9d, 0x73);
	const FColor Falling(0xcd, 0x3c, 0x3c);
	const FColor Line(0x25, 0x80, 0xe0);
	const FColor Ink(0, 0, 0);

	struct FCandle
	{
		double X, Open, Close, High, Low;
		bool bRising;
	};

	// Geometry and texts shared by both painters, already in pixels. Each label is also kept as
	// UTF-8 so that the cairo loops don't pay for a conversion.
	struct FScene
	{
		std::vector<FCandle> Bars;
		std::vector<FVector2D> Polyline;
		std::vector<double> GridY;
		std::vector<FString> GridLabels;
		std::vector<std::string> GridLabelsUtf8;
		std::vector<FString> ShortLabels;
		std::vector<std::string> ShortLabelsUtf8;
		double BodyWidth = 0;

		FScene()
		{
			// The fixed seed makes every run paint the same candles.
			std::mt19937 Random(42);
			std::normal_distribution<double> Step(0.0, 1.0);
			const double Plot = Width - ScaleColumn;
			const double Spacing = Plot / Candles;
			// With 2,000 candles 0.77 * 0.7 is about 0.54, so the minimum applies: bodies are 1
			// pixel wide and overlap their neighbours.
			BodyWidth = std::max(1.0, Spacing * 0.7);
			double Price = 100;
			std::vector<double> Closes;
			for (int32 I = 0; I < Candles; ++I)
			{
				const double Open = Price;
				const double Close = Open + Step(Random);
				const double High = std::max(Open, Close) + std::fabs(Step(Random)) * 0.5;
				const double Low = std::min(Open, Close) - std::fabs(Step(Random)) * 0.5;
				// The direction is settled here, while open and close are still prices; once they
				// are pixels a higher price has the smaller value.
				Bars.push_back({I * Spacing + Spacing / 2, Open, Close, High, Low, Close >= Open});
				Closes.push_back(Close);
				Price = Close;
			}
			double Top = -1e9, Bottom = 1e9;
			for (const FCandle& Bar : Bars)
			{
				Top = std::max(Top, Bar.High);
				Bottom = std::min(Bottom, Bar.Low);
			}
			// Maps a price to a pixel row with 20 pixels of margin: Top lands on 20 and Bottom on
			// 880. It captures Top and Bottom by reference, so it may only be used once the loop
			// above has settled them.
			const auto Y = [&](double P) { return 20 + (Top - P) / (Top - Bottom) * (Height - 40); };
			for (FCandle& Bar : Bars)
			{
				Bar.Open = Y(Bar.Open);
				Bar.Close = Y(Bar.Close);
				Bar.High = Y(Bar.High);
				Bar.Low = Y(Bar.Low);
			}
			for (int32 I = 0; I < PolylinePoints; ++I)
			{
				// Takes the close from Closes because the bars were converted to pixels in place
				// above. Dividing by PolylinePoints - 1 puts the last point exactly on the plot's
				// right edge, x = 1540.
				Polyline.push_back(FVector2D(I * Plot / (PolylinePoints - 1), Y(Closes[I] + 3 * std::sin(I * 0.05))));
			}
			for (int32 I = 0; I < GridLines; ++I)
			{
				const double P = Bottom + (Top - Bottom) * (I + 0.5) / GridLines;
				GridY.push_back(std::floor(Y(P)));
				const FString Label = FString::Printf(TEXT("%.2f"), P).Replace(TEXT("."), TEXT(","));
				GridLabels.push_back(Label);
				GridLabelsUtf8.push_back(Label.ToUtf8());
			}
			for (int32 I = 0; I < Labels; ++I)
			{
				// Varies digits, sign and length: label 0 is "10,00 -3.70%" and label 10 is "20,10
				// +0.00%".
				const FString Label = FString::Printf(TEXT("%d,%02d %+.2f%%"), 10 + I % 990, I % 100, (I % 21 - 10) * 0.37);
				ShortLabels.push_back(Label);
				ShortLabelsUtf8.push_back(Label.ToUtf8());
			}
		}
	};

	const FScene& Scene()
	{
		// Built on the first call; later calls return the same object, so both painters work from
		// identical data.
		static const FScene S;
		return S;
	}

	// ------------------------------------------------------------------------------------------------
	// Through the canvas

	void PaintThroughCanvas(UCanvas* Canvas, UFont* Font, const FSlateFontInfo& LabelFont)
	{
		// Items are drawn back to front: background, grid and labels, candles, then the polyline
		// on top.
		const FScene& S = Scene();
		FCanvasTileItem Background(FVector2D(0, 0), FVector2D(Width, Height), FLinearColor(Paper));
		Canvas->DrawItem(Background);
		for (size_t I = 0; I < S.GridY.size(); ++I)
		{
			FCanvasLineItem Grid(FVector2D(0, S.GridY[I]), FVector2D(Width - ScaleColumn, S.GridY[I]));
			Grid.SetColor(FLinearColor(Frame));
			Canvas->DrawItem(Grid);
			// Right-aligned in the scale column, as the price labels are.
			Font->LegacyFontSize = static_cast<int32>(LabelPoints);
			// K2_TextSize is given the font but no size, so the size is set on the font object
			// first. The cast drops any fraction, whereas LabelFont keeps it; the two agree only
			// while LabelPoints is a whole number.
			const FVector2D Size = Canvas->K2_TextSize(Font, S.GridLabels[I]);
			FCanvasTextItem Label(
			    FVector2D(Width - 4 - Size.X, S.GridY[I] - Size.Y), FText::FromString(S.GridLabels[I]), LabelFont, FLinearColor(Ink));
			Canvas->DrawItem(Label);
		}
		const FLinearColor Up(Rising), Down(Falling);
		for (const FCandle& Bar : S.Bars)
		{
			const FLinearColor& Color = Bar.bRising ? Up : Down;
			FCanvasLineItem Wick(FVector2D(Bar.X, Bar.High), FVector2D(Bar.X, Bar.Low));
			Wick.SetColor(Color);
			Canvas->DrawItem(Wick);
			// The smaller pixel value is the body's upper edge whichever way the candle went. A
			// candle that closes where it opened still gets a body 1 pixel high.
			FCanvasTileItem Body(FVector2D(Bar.X - S.BodyWidth / 2, std::min(Bar.Open, Bar.Close)),
			    FVector2D(S.BodyWidth, std::max(1.0, std::fabs(Bar.Close - Bar.Open))), Color);
			Canvas->DrawItem(Body);
		}
		const FLinearColor Series(Line);
		// Starts at 1 because each segment joins a point to the one before it: 2,000 points give
		// 1,999 items.
		for (size_t I = 1; I < S.Polyline.size(); ++I)
		{
			FCanvasLineItem Segment(S.Polyline[I - 1], S.Polyline[I]);
			Segment.LineThickness = 2.0f;
			Segment.SetColor(Series);
			Canvas->DrawItem(Segment);
		}
	}

	void BM_CanvasChartFrame(benchmark::State& State)
	{
		// Created outside the loop, so allocating the target is not timed; beginning and ending
		// the canvas on it is.
		TObjectPtr<UTextureRenderTarget2D> Target =
		    UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, Width, Height, RTF_RGBA8, FLinearColor::White);
		UFont* Font = UFont::GetLargeFont();
		const FSlateFontInfo LabelFont(Font, LabelPoints, FName(TEXT("Regular")));
		for (auto _ : State)
		{
			UCanvas* Canvas = nullptr;
			FVector2D Size;
			FDrawToRenderTargetContext Context;
			UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Target, Canvas, Size, Context);
			PaintThroughCanvas(Canvas, Font, LabelFont);
			UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Context);
			benchmark::DoNotOptimize(Target->GetRenderSurface()->GetData());
		}
	}
	BENCHMARK(BM_CanvasChartFrame)->Unit(benchmark::kMicrosecond);

	void BM_CanvasTextLayout(benchmark::State& State)
	{
		const FScene& S = Scene();
		UCanvas* Canvas = UCanvas::GetSharedCanvas();
		UFont* Font = UFont::GetLargeFont();
		for (auto _ : State)
		{
			double Total = 0;
			for (const FString& Label : S.ShortLabels)
			{
				// Set before every measurement, as the frame does for its grid labels, so that
				// this cost is counted here too.
				Font->LegacyFontSize = static_cast<int32>(LabelPoints);
				Total += Canvas->K2_TextSize(Font, Label).X;
			}
			benchmark::DoNotOptimize(Total);
		}
		// Reports throughput in labels rather than in passes over the 500.
		State.SetItemsProcessed(State.iterations() * Labels);
	}
	BENCHMARK(BM_CanvasTextLayout)->Unit(benchmark::kMicrosecond);

	// ------------------------------------------------------------------------------------------------
	// cairo by hand: the floor

	struct FCairoFont
	{
		// The cairo face uses the FreeType face, which in turn belongs to the library, so all
		// three must live as long as cairo may draw with them.
		FT_Library Library = nullptr;
		FT_Face Face = nullptr;
		cairo_font_face_t* CairoFace = nullptr;
		FCairoFont()
		{
			FT_Init_FreeType(&Library);
			FT_New_Face(Library, FFontFileResolver::Resolve(TEXT("Slate/Fonts/Roboto-Regular.ttf")).ToUtf8().c_str(), 0, &Face);
			CairoFace = cairo_ft_font_face_create_for_ft_face(Face, 0);
		}
		// Font, size and options are state of the cairo context, so this must run on every new
		// context before text is measured or shown.
		void Use(cairo_t* Cr) const
		{
			cairo_set_font_face(Cr, CairoFace);
			cairo_set_font_size(Cr, KalvFont::PointsToPixels(LabelPoints));
			cairo_font_options_t* Options = cairo_font_options_create();
			cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
			cairo_font_options_set_hint_style(Options, CAIRO_HINT_STYLE_NONE);
			cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_OFF);
			cairo_set_font_options(Cr, Options);
			// The context keeps its own copy of the options, so they can be released at once.
			cairo_font_options_destroy(Options);
		}
	};

	const FCairoFont& CairoFont()
	{
		static const FCairoFont F;
		return F;
	}

	void SetColor(cairo_t* Cr, FColor C) { cairo_set_source_rgb(Cr, C.R / 255.0, C.G / 255.0, C.B / 255.0); }

	void PaintWithCairo(cairo_t* Cr)
	{
		const FScene& S = Scene();
		SetColor(Cr, Paper);
		cairo_paint(Cr);
		cairo_font_extents_t FontExtents;
		cairo_font_extents(Cr, &FontExtents);
		for (size_t I = 0; I < S.GridY.size(); ++I)
		{
			SetColor(Cr, Frame);
			// One pixel wider than the plot, so that the column at x = 1540 where the line ends is
			// covered too.
			cairo_rectangle(Cr, 0, S.GridY[I], Width - ScaleColumn + 1, 1);
			cairo_fill(Cr);
			cairo_text_extents_t Extents;
			cairo_text_extents(Cr, S.GridLabelsUtf8[I].c_str(), &Extents);
			SetColor(Cr, Ink);
			// cairo places text by its baseline. Going up a full line height and back down by the
			// ascent leaves the baseline one descent above the grid line, so the label's box rests
			// on it.
			cairo_move_to(Cr, Width - 4 - Extents.x_advance, S.GridY[I] - (FontExtents.ascent + FontExtents.descent) + FontExtents.ascent);
			cairo_show_text(Cr, S.GridLabelsUtf8[I].c_str());
		}
		for (const FCandle& Bar : S.Bars)
		{
			SetColor(Cr, Bar.bRising ? Rising : Falling);
			// Wicks are 1-pixel vertical lines, filled as the 1-pixel-wide rectangle they cover.
			cairo_rectangle(Cr, Bar.X, Bar.High, 1, Bar.Low - Bar.High + 1);
			cairo_fill(Cr);
			cairo_rectangle(
			    Cr, Bar.X - S.BodyWidth / 2, std::min(Bar.Open, Bar.Close), S.BodyWidth, std::max(1.0, std::fabs(Bar.Close - Bar.Open)));
			cairo_fill(Cr);
		}
		SetColor(Cr, Line);
		cairo_set_line_width(Cr, 2);
		// Square caps extend each segment by half the line width, 1 pixel, at both ends, which
		// covers the joints between segments stroked separately.
		cairo_set_line_cap(Cr, CAIRO_LINE_CAP_SQUARE);
		for (size_t I = 1; I < S.Polyline.size(); ++I)
		{
			cairo_move_to(Cr, S.Polyline[I - 1].X, S.Polyline[I - 1].Y);
			cairo_line_to(Cr, S.Polyline[I].X, S.Polyline[I].Y);
			// Stroked one by one, to match the canvas's one item per segment; a single path would
			// be one stroke with joins.
			cairo_stroke(Cr);
		}
	}

	void BM_CairoChartFrame(benchmark::State& State)
	{
		cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
		for (auto _ : State)
		{
			cairo_t* Cr = cairo_create(Surface);
			// Each iteration has a new context, which starts with cairo's default font.
			CairoFont().Use(Cr);
			PaintWithCairo(Cr);
			cairo_destroy(Cr);
			// Completes any pending drawing before the pixels are accessed directly.
			cairo_surface_flush(Surface);
			benchmark::DoNotOptimize(cairo_image_surface_get_data(Surface));
		}
		cairo_surface_destroy(Surface);
	}
	BENCHMARK(BM_CairoChartFrame)->Unit(benchmark::kMicrosecond);

	void BM_CairoTextLayout(benchmark::State& State)
	{
		const FScene& S = Scene();
		// Text is only measured here, never drawn, so a tiny surface is enough to hold a context.
		cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
		cairo_t* Cr = cairo_create(Surface);
		CairoFont().Use(Cr);
		for (auto _ : State)
		{
			double Total = 0;
			for (const std::string& Label : S.ShortLabelsUtf8)
			{
				cairo_text_extents_t Extents;
				cairo_text_extents(Cr, Label.c_str(), &Extents);
				// Adds the advance, which includes the space around the glyphs, not the width of
				// the ink.
				Total += Extents.x_advance;
			}
			benchmark::DoNotOptimize(Total);
		}
		cairo_destroy(Cr);
		cairo_surface_destroy(Surface);
		State.SetItemsProcessed(State.iterations() * Labels);
	}
	BENCHMARK(BM_CairoTextLayout)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
