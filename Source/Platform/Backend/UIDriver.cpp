/*
 * Resolves a slash-separated widget path, takes the centre of the widget's laid-out geometry and
 * turns user gestures into platform input events. The path methods go through GetCenter and then
 * the position-based mouse methods, and every event leaves through Send, which picks the engine
 * loop or the bare widget layer. Positions are computed once per gesture, so a widget that moves
 * in answer to the first event is still pressed at its old place. The picture methods arm the 3D
 * capture before they paint, since it applies to the next paint.
 */
#include "Backend/UIDriver.h"

#include "Backend/DisplayGamma.h"
#include "Render3D/Render3D.h"

#include "Engine/Loop/EngineLoop.h"
#include "Render2D/Painter.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

namespace
{
	bool NameMatches(const UWidget* W, const FString& Segment)
	{
		if (W->GetName().Equals(Segment, ESearchCase::IgnoreCase))
		{
			return true;
		}
		// The class name is tried because an instance's object name need not be known to the
		// script.
		FString ClassName = W->GetClass()->GetName();
		if (ClassName.Equals(Segment, ESearchCase::IgnoreCase))
		{
			return true;
		}
		// A class called "WidgetLogin_C" also answers to "WidgetLogin": the two-character suffix
		// is cut before comparing.
		if (ClassName.EndsWith(TEXT("_C")) && ClassName.LeftChop(2).Equals(Segment, ESearchCase::IgnoreCase))
		{
			return true;
		}
		return false;
	}

	// Breadth-first under a widget, through nested user widgets' trees. A nested user widget also
	// answers to its class name, since its object name carries a creation counter.
	UWidget* FindBelow(UWidget* From, const FString& Segment)
	{
		TArray<UWidget*> Queue;
		TArray<UWidget*> Children;
		From->GetChildWidgets(Children);
		Queue.Append(Children);
		// The queue grows while it is walked, so the loop goes by index and reads Num() again each
		// time. Nearer levels are tested before deeper ones, and the first match wins.
		for (int32 I = 0; I < Queue.Num(); ++I)
		{
			UWidget* W = Queue[I];
			if (!IsValid(W))
			{
				continue;
			}
			// Plain widgets match by object name alone; a class name such as a button's would
			// match far too many.
			if (W->GetName().Equals(Segment, ESearchCase::IgnoreCase) || (W->IsA<UUserWidget>() && NameMatches(W, Segment)))
			{
				return W;
			}
			TArray<UWidget*> More;
			W->GetChildWidgets(More);
			Queue.Append(More);
		}
		return nullptr;
	}

	// A hidden ancestor hides the widget too, so the whole logical parent chain must be visible.
	bool Shown(UWidget* W)
	{
		for (UWidget* P = W; P; P = P->GetLogicalParent())
		{
			if (!P->IsVisible())
			{
				return false;
			}
		}
		return W && W->IsConstructed();
	}
}

UWidget* FUIDriver::Find(const FString& Path)
{
	TArray<FString> Segments;
	Path.ParseIntoArray(Segments, TEXT("/"));
	if (Segments.IsEmpty())
	{
		return nullptr;
	}
	UWidget* Current = nullptr;
	TArray<UWidget*> Roots;
	for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
	{
		Roots.Add(W);
	}
	// Open menus are above every viewport widget.
	Roots.Append(FSlateApplication::Get().GetPopups());
	// The topmost match wins.
	for (int32 I = Roots.Num() - 1; I >= 0 && !Current; --I)
	{
		if (NameMatches(Roots[I], Segments[0]))
		{
			Current = Roots[I];
		}
	}
	for (int32 S = 1; S < Segments.Num() && Current; ++S)
	{
		const FString& Seg = Segments[S];
		// "#2" takes the child at index 2 of the current widget, counted from zero; on a widget
		// that is no panel the search ends with null.
		if (Seg.StartsWith(TEXT("#")))
		{
			UPanelWidget* Panel = Cast<UPanelWidget>(Current);
			Current = Panel ? Panel->GetChildAt(FCString::Atoi(*Seg.Mid(1))) : nullptr;
			continue;
		}
		// A user widget's own named widgets are asked first, and only then does the search descend
		// into nested trees.
		UWidget* Next = nullptr;
		if (UUserWidget* U = Cast<UUserWidget>(Current))
		{
			Next = U->GetWidgetFromName(FName(Seg));
		}
		Current = Next ? Next : FindBelow(Current, Seg);
	}
	return Current;
}

bool FUIDriver::GetCenter(const FString& Path, FVector2D& OutPosition)
{
	// The layout has to run before the cached geometry is read, or the centre could belong to an
	// earlier arrangement.
	FSlateApplication::Get().Layout();
	UWidget* W = Find(Path);
	if (!W || !Shown(W))
	{
		return false;
	}
	const FGeometry& G = W->GetCachedGeometry();
	OutPosition = G.LocalToAbsolute(G.GetLocalSize() * 0.5);
	return true;
}

void FUIDriver::Send(const FPlatformInputEvent& Event)
{
	FEngineLoop& Loop = FEngineLoop::Get();
	if (Loop.IsInitialized())
	{
		// Ticking with zero seconds right after queueing gives each event its own pass through the
		// loop without adding time.
		Loop.QueueInputEvent(Event);
		Loop.Tick(0.0f);
	}
	else
	{
		FKalvWidgetLayer::RouteInput(Event);
	}
}

void FUIDriver::MouseMove(const FVector2D& Position)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::MouseMove;
	E.Position = Position;
	// The delta is taken before sending, while the cursor still has its old position: from (100,
	// 50) to (130, 40) it is (30, -10).
	E.Delta = Position - FSlateApplication::Get().GetCursorPos();
	Send(E);
}

void FUIDriver::MouseDown(const FVector2D& Position, const FKey& Button)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::MouseButtonDown;
	E.Position = Position;
	E.Key = Button;
	Send(E);
}

void FUIDriver::MouseUp(const FVector2D& Position, const FKey& Button)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::MouseButtonUp;
	E.Position = Position;
	E.Key = Button;
	Send(E);
}

void FUIDriver::Wheel(const FVector2D& Position, float Delta)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::MouseWheel;
	E.Position = Position;
	E.Key = EKeys::MouseWheelAxis;
	E.WheelDelta = Delta;
	Send(E);
}

void FUIDriver::PressKey(const FKey& Key, bool bControl, bool bShift)
{
	FPlatformInputEvent E;
	E.Type = EPlatformEventType::KeyDown;
	E.Key = Key;
	E.bControl = bControl;
	E.bShift = bShift;
	Send(E);
	// The same event is sent again as the release, so key and modifiers match the press. No Char
	// event is sent; text needs TypeText.
	E.Type = EPlatformEventType::KeyUp;
	Send(E);
}

void FUIDriver::TypeText(const FString& Text)
{
	for (TCHAR C : Text.GetStorage())
	{
		FPlatformInputEvent E;
		E.Type = EPlatformEventType::Char;
		E.Character = C;
		Send(E);
	}
}

bool FUIDriver::Click(const FString& Path, const FKey& Button)
{
	FVector2D At;
	if (!GetCenter(Path, At))
	{
		return false;
	}
	MouseMove(At);
	MouseDown(At, Button);
	MouseUp(At, Button);
	return true;
}

bool FUIDriver::DoubleClick(const FString& Path)
{
	FVector2D At;
	if (!GetCenter(Path, At))
	{
		return false;
	}
	MouseMove(At);
	MouseDown(At);
	MouseUp(At);
	MouseDown(At);
	MouseUp(At);
	return true;
}

bool FUIDriver::Hover(const FString& Path)
{
	FVector2D At;
	if (!GetCenter(Path, At))
	{
		return false;
	}
	MouseMove(At);
	return true;
}

bool FUIDriver::Type(const FString& Path, const FString& Text)
{
	if (!Click(Path))
	{
		return false;
	}
	// Character events carry no position or path, so the click before them has to choose the
	// receiver.
	TypeText(Text);
	return true;
}

bool FUIDriver::Scroll(const FString& Path, float Notches)
{
	FVector2D At;
	if (!GetCenter(Path, At))
	{
		return false;
	}
	MouseMove(At);
	Wheel(At, Notches);
	return true;
}

bool FUIDriver::Drag(const FString& Path, const FVector2D& Delta)
{
	FVector2D At;
	if (!GetCenter(Path, At))
	{
		return false;
	}
	MouseMove(At);
	MouseDown(At);
	const int32 Steps = 4;
	for (int32 I = 1; I <= Steps; ++I)
	{
		// The button stays down over four equal moves: a Delta of (80, 0) visits 20, 40, 60 and 80
		// pixels. The cast to double keeps I / Steps from being an integer division.
		MouseMove(At + Delta * (double(I) / Steps));
	}
	MouseUp(At + Delta);
	return true;
}

void FUIDriver::AdvanceTime(double Seconds, float StepSeconds)
{
	FEngineLoop& Loop = FEngineLoop::Get();
	if (Loop.IsInitialized())
	{
		Loop.AdvanceSeconds(Seconds, StepSeconds);
		return;
	}
	// Only whole steps are run: 1 second in steps of 0.3 takes four ticks. The small tolerance
	// keeps rounding in T from adding one more, and StepSeconds must be above zero for the loop to
	// end.
	for (double T = 0.0; T < Seconds - 1e-9; T += StepSeconds)
	{
		FSlateApplication::Get().Tick(StepSeconds);
		CollectGarbage();
	}
}

bool FUIDriver::Screenshot(const FString& PngPath, EPicture Picture)
{
	// A window that composites the world itself still gets it into the picture.
	FRender3D::Get().CaptureNextPaint();
	FKalvWidgetLayer::PaintNow(true);
	const FPainterSurface& Frame = FKalvWidgetLayer::GetFrameSurface();
	if (Picture == EPicture::Painted || KalvDisplayGamma::IsNeutral(KalvDisplayGamma::Current()))
	{
		return Frame.SavePng(PngPath);
	}
	// The gamma is applied to a copy, so the layer's own frame surface keeps its painted colours.
	FPainterSurface Shown;
	if (!Shown.CopyFrom(Frame))
	{
		return false;
	}
	KalvDisplayGamma::ApplyCurrent(Shown);
	return Shown.SavePng(PngPath);
}

// Paints the viewport anew on each call and returns the painted colour, without the display gamma.
FColor FUIDriver::GetPixel(int32 X, int32 Y)
{
	FRender3D::Get().CaptureNextPaint();
	FKalvWidgetLayer::PaintNow();
	return FKalvWidgetLayer::GetFrameSurface().GetPixel(X, Y);
}
