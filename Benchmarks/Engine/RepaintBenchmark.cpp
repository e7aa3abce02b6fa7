// What one button's hover change costs to paint, against a full repaint of the same frame.
//
// The frame: a 1600x900 viewport at scale 1 with the HUD's two menus (the top command bar and the
// bottom bar). The hover benchmark moves the pointer onto the first button of the top menu and off it
// again, one change per iteration, ticks the widgets and paints what changed, as a frame does; the
// floor repaints the whole frame. The hover benchmark also times full repaints in the same run and
// reports its cost as a share of one ("OfFullRepaint", in this thread's CPU time).

#include "Backend/UIDriver.h"
#include "Render2D/Painter.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
	constexpr int32 Width = 1600;
	constexpr int32 Height = 900;

	struct FScene
	{
		TArray<TObjectPtr<UUserWidget>> Menus;
		FVector2D OnButton;
		FVector2D OffButton;
		bool bReady = false;

		FScene()
		{
			GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
			FSlateApplication& App = FSlateApplication::Get();
			App.SetViewportSize(FIntPoint(Width, Height));
			for (const TCHAR* Path :
			    {TEXT("/Game/Geometry/WidgetMenuArribaPC.WidgetMenuArribaPC_C"), TEXT("/Game/Geometry/WidgetMenuAbajo.WidgetMenuAbajo_C")})
			{
				UClass* Class = LoadClass<UUserWidget>(nullptr, Path);
				UUserWidget* Menu = Class ? CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), Class) : nullptr;
				if (!Menu)
				{
					return;
				}
				Menu->AddToViewport(0);
				Menus.Add(Menu);
			}
			App.Tick(0.0f);
			FKalvWidgetLayer::PaintNow(true);
			UWidget* Button = Menus[0]->GetWidgetFromName(FName(TEXT("ButtonFavoritos")));
			if (!Button)
			{
				return;
			}
			const FSlateRect R = FSlateRect::FromGeometry(Button->GetCachedGeometry());
			OnButton = FVector2D((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
			OffButton = FVector2D(Width / 2, Height / 2);
			App.ProcessMouseMove(OffButton);
			FKalvWidgetLayer::PaintNow();
			bReady = true;
		}
	};

	// This thread's CPU time: the machine may be busy with other work.
	double ThreadSeconds()
	{
		timespec T{};
		clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
		return double(T.tv_sec) + double(T.tv_nsec) * 1e-9;
	}

	FScene& Scene()
	{
		static FScene* S = new FScene();
		return *S;
	}

	void FullRepaint() { FSlateApplication::Get().Paint(FKalvWidgetLayer::GetFrameSurface(), true); }
}

static void BM_FullRepaint(benchmark::State& State)
{
	if (!Scene().bReady)
	{
		State.SkipWithError("the menus did not load");
		return;
	}
	for (auto _ : State)
	{
		FullRepaint();
		benchmark::DoNotOptimize(FKalvWidgetLayer::GetFrameSurface().GetData());
	}
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

static void BM_ButtonHoverRepaint(benchmark::State& State)
{
	FScene& S = Scene();
	if (!S.bReady)
	{
		State.SkipWithError("the menus did not load");
		return;
	}
	constexpr int32 FloorRuns = 50;
	const double FloorStart = ThreadSeconds();
	for (int32 I = 0; I < FloorRuns; ++I)
	{
		FullRepaint();
	}
	const double Full = (ThreadSeconds() - FloorStart) / FloorRuns;

	FSlateApplication& App = FSlateApplication::Get();
	bool bOn = false;
	int64 Pixels = 0;
	const double Start = ThreadSeconds();
	for (auto _ : State)
	{
		bOn = !bOn;
		// A frame of the widget layer: the move, its tick, its paint.
		App.ProcessMouseMove(bOn ? S.OnButton : S.OffButton);
		App.Tick(1.0f / 60.0f);
		FKalvWidgetLayer::PaintNow();
		for (const FPainterRect& R : App.GetLastPaintedRegion())
		{
			Pixels += R.Area();
		}
	}
	const double Each = (ThreadSeconds() - Start) / FMath::Max<int64>(1, State.iterations());
	State.counters["OfFullRepaint"] = Each / Full;
	State.counters["PixelsPainted"] = double(Pixels) / FMath::Max<int64>(1, State.iterations());
}
BENCHMARK(BM_ButtonHoverRepaint)->Unit(benchmark::kMicrosecond);
