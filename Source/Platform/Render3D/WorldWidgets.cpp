/*
 * Lays out, paints, ticks and hit-tests the user widget held by a widget component, all in pixels
 * of the component's DrawSize. Each operation goes through LaidOutWidget first, so geometry is
 * current before anything reads it. A static registrar hands the pointer, finder and tick entry
 * points to UWidgetComponent as callbacks, while Paint is called directly with a surface supplied
 * by the caller.
 */
#include "Render3D/WorldWidgets.h"

#include "Engine/Components/WidgetComponent.h"
#include "UMG/SlateApplication.h"
#include "UMG/UserWidget.h"

namespace
{
	UUserWidget* LaidOutWidget(UWidgetComponent& Component)
	{
		UUserWidget* W = Cast<UUserWidget>(Component.Widget.Get());
		if (!IsValid(W) || Component.DrawSize.X <= 0 || Component.DrawSize.Y <= 0)
		{
			return nullptr;
		}
		// Shown from now on: its construction runs as it would on the viewport.
		W->SetLive(true);
		// One slate unit is one pixel here: the root scale is 1.0, so a 500 by 300 DrawSize gives
		// a 500 by 300 root. Prepass comes before Arrange, which relies on the sizes it measures.
		const FVector2D Size(Component.DrawSize.X, Component.DrawSize.Y);
		W->Prepass();
		W->Arrange(FGeometry::MakeRoot(Size, 1.0), FSlateRect(0, 0, Size.X, Size.Y));
		return W;
	}

	struct FRegistrar
	{
		FRegistrar()
		{
			UWidgetComponent::SetPointerHandler([](UWidgetComponent& Component, const FVector2D& Pixel, const FKey& Button, bool bPressed)
			    { KalvWorldWidgets::DeliverPointer(Component, Pixel, Button, bPressed); });
			UWidgetComponent::SetWidgetFinder([](UWidgetComponent& Component, const FVector2D& Pixel) -> UObject*
			    { return KalvWorldWidgets::WidgetAt(Component, Pixel); });
			UWidgetComponent::SetWidgetTicker(
			    [](UWidgetComponent& Component, float DeltaTime) { KalvWorldWidgets::Tick(Component, DeltaTime); });
		}
	} GRegistrar;
}

bool KalvWorldWidgets::Paint(UWidgetComponent& Component, FPainterSurface& Surface)
{
	UUserWidget* W = LaidOutWidget(Component);
	if (!W)
	{
		return false;
	}
	// Allocate runs only on a size mismatch, so a surface that already fits is reused.
	if ((Surface.GetWidth() != Component.DrawSize.X || Surface.GetHeight() != Component.DrawSize.Y) &&
	    !Surface.Allocate(Component.DrawSize.X, Component.DrawSize.Y))
	{
		return false;
	}
	FCairoPainter Painter(Surface);
	if (!Painter.IsValid())
	{
		return false;
	}
	Painter.Clear(Component.BackgroundColor);
	FPaintContext Context{Painter, FSlateRect(0, 0, Component.DrawSize.X, Component.DrawSize.Y)};
	W->Paint(Context);
	Painter.Flush();
	return true;
}

void KalvWorldWidgets::Tick(UWidgetComponent& Component, float DeltaTime)
{
	// Only a widget the renderer has constructed: a tick never builds one that was not shown.
	const UUserWidget* Shown = Cast<UUserWidget>(Component.Widget.Get());
	// This has to come before LaidOutWidget, whose SetLive(true) would start construction.
	if (!IsValid(Shown) || !Shown->IsConstructed())
	{
		return;
	}
	if (UUserWidget* W = LaidOutWidget(Component))
	{
		W->Tick(DeltaTime);
	}
}

UWidget* KalvWorldWidgets::WidgetAt(UWidgetComponent& Component, const FVector2D& Pixel)
{
	UUserWidget* Root = LaidOutWidget(Component);
	// The upper bounds are exclusive: with a DrawSize.X of 500, 499.5 hits and 500 misses.
	if (!Root || Pixel.X < 0 || Pixel.Y < 0 || Pixel.X >= Component.DrawSize.X || Pixel.Y >= Component.DrawSize.Y)
	{
		return nullptr;
	}
	const TArray<UWidget*> Path = FSlateApplication::HitTestTree(Root, Pixel);
	return Path.IsEmpty() ? nullptr : Path.Last();
}

void KalvWorldWidgets::DeliverPointer(UWidgetComponent& Component, const FVector2D& Pixel, const FKey& Button, bool bPressed)
{
	UUserWidget* Root = LaidOutWidget(Component);
	if (!Root || Pixel.X < 0 || Pixel.Y < 0 || Pixel.X >= Component.DrawSize.X || Pixel.Y >= Component.DrawSize.Y)
	{
		return;
	}
	// Weak pointers, because a handler run below may destroy widgets still waiting in the path.
	TArray<TWeakObjectPtr<UWidget>> Path;
	for (UWidget* W : FSlateApplication::HitTestTree(Root, Pixel))
	{
		Path.Add(W);
	}
	// A press lists its own button as held; a release leaves the set empty.
	TSet<FKey> Pressed;
	if (bPressed)
	{
		Pressed.Add(Button);
	}
	const FPointerEvent Event(Pixel, Pixel, Pressed, Button, 0.0f);
	// The path runs from the root to the deepest widget, so walking it backwards bubbles the event
	// outwards until one handles it.
	for (int32 I = Path.Num() - 1; I >= 0; --I)
	{
		UWidget* W = Path[I].Get();
		if (!W || !IsValid(W))
		{
			continue;
		}
		const FReply Reply =
		    bPressed ? W->SlateOnMouseButtonDown(W->GetCachedGeometry(), Event) : W->SlateOnMouseButtonUp(W->GetCachedGeometry(), Event);
		if (Reply.IsEventHandled())
		{
			return;
		}
	}
}
