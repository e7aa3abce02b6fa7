#pragma once

#include "Engine/Types/InputCoreTypes.h"
#include "Render2D/Painter.h"

class UWidget;
class UWidgetComponent;

// The user widgets of widget components: laid out at their draw size, painted into a surface the 3D
// view shows on the component's plane, pressed where the pointer meets that plane, and
// ticked while they are shown.
namespace KalvWorldWidgets
{
	// False when the component has no widget to show.
	bool Paint(UWidgetComponent& Component, FPainterSurface& Surface);
	// A press or release at one of the widget's pixels, bubbled from the widget under it.
	void DeliverPointer(UWidgetComponent& Component, const FVector2D& Pixel, const FKey& Button, bool bPressed);
	// The deepest widget at one of the widget's pixels, or null off the widget.
	UWidget* WidgetAt(UWidgetComponent& Component, const FVector2D& Pixel);
	// The frame's tick of a widget that has been shown, at its draw size.
	void Tick(UWidgetComponent& Component, float DeltaTime);
}
