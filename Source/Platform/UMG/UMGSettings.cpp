/*
 * Ties the widget application to the engine loop and offers static helpers for DPI scale, viewport
 * geometry, slots, event replies and brushes. Once EnsureInitialized has registered the hooks,
 * input events go through RouteInput, ticks update the widgets, and the paint hook calls PaintNow
 * and then delivers any requested screenshot. PaintNow draws widgets and toasts into one shared
 * frame surface and adds the repainted rectangles to a pending list, which TakeFrameDamage hands
 * over and clears. Toasts are laid out twice per painted frame by the same function, first to find
 * the area to invalidate and then to draw.
 */
#include "UMG/UMGSettings.h"

#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/EngineLoop.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Engine/Platform/NotificationManager.h"
#include "Render2D/Painter.h"
#include "Render2D/Texture2D.h"
#include "UMG/Panels.h"
#include "UMG/SlateApplication.h"

IMPLEMENT_KALV_CLASS(UUserInterfaceSettings)
{
	KPROP(ApplicationScale);
	KPROP(DPICurve);
	KPROP(bUseDPICurve);
}
IMPLEMENT_KALV_CLASS(UWidgetLayoutLibrary) {}
IMPLEMENT_KALV_CLASS(UWidgetBlueprintLibrary) {}

// Interpolates linearly between curve keys, which must be sorted by ascending X; sizes beyond
// either end take the end key's value. With keys (480, 0.5) and (1080, 1.0), a 1280x720 viewport
// has Side 720, so T is 240/600 = 0.4 and the curve gives 0.7, which ApplicationScale then
// multiplies.
float UUserInterfaceSettings::GetDPIScaleBasedOnSize(FIntPoint Size) const
{
	float Curve = 1.0f;
	if (bUseDPICurve && !DPICurve.IsEmpty())
	{
		// The shorter side decides, so a portrait and a landscape viewport of the same dimensions
		// get the same scale.
		const double Side = FMath::Min(Size.X, Size.Y);
		if (Side <= DPICurve[0].X)
		{
			Curve = float(DPICurve[0].Y);
		}
		else if (Side >= DPICurve.Last().X)
		{
			Curve = float(DPICurve.Last().Y);
		}
		else
		{
			for (int32 I = 1; I < DPICurve.Num(); ++I)
			{
				if (Side <= DPICurve[I].X)
				{
					const FVector2D& A = DPICurve[I - 1];
					const FVector2D& B = DPICurve[I];
					// The loop stops at the first key at or beyond Side, so A.X < Side <= B.X and
					// T lies above 0 and at most 1. The floor on the divisor guards against keys
					// that almost coincide.
					const double T = (Side - A.X) / FMath::Max(1e-9, B.X - A.X);
					Curve = float(A.Y + (B.Y - A.Y) * T);
					break;
				}
			}
		}
	}
	const float Scale = Curve * ApplicationScale;
	// A zero or negative product becomes 0.01, so the result is always positive.
	return Scale > 0.01f ? Scale : 0.01f;
}

FVector2D UWidgetLayoutLibrary::GetViewportSize(UObject*)
{
	const FIntPoint S = FSlateApplication::Get().GetViewportSize();
	return FVector2D(S.X, S.Y);
}

float UWidgetLayoutLibrary::GetViewportScale(const UObject*) { return FSlateApplication::Get().GetViewportScale(); }

FVector2D UWidgetLayoutLibrary::GetMousePositionOnViewport(UObject*)
{
	// Dividing by the scale turns pixels into layout units: a cursor at (960, 540) with scale 1.5
	// gives (640, 360). GetMousePositionOnPlatform returns the undivided position.
	return FSlateApplication::Get().GetCursorPos() / FSlateApplication::Get().GetViewportScale();
}

FVector2D UWidgetLayoutLibrary::GetMousePositionOnPlatform() { return FSlateApplication::Get().GetCursorPos(); }

FGeometry UWidgetLayoutLibrary::GetViewportWidgetGeometry(UObject*)
{
	FSlateApplication& App = FSlateApplication::Get();
	return FGeometry::MakeRoot(App.GetViewportLayoutSize(), App.GetViewportScale());
}

void UWidgetLayoutLibrary::RemoveAllWidgets(UObject*) { FSlateApplication::Get().RemoveAllViewportWidgets(); }

// The slot helpers give null both for a null widget and for a slot of another class, so a caller
// can use them to test which kind of panel holds the widget.
UCanvasPanelSlot* UWidgetLayoutLibrary::SlotAsCanvasSlot(UWidget* W) { return W ? Cast<UCanvasPanelSlot>(W->Slot) : nullptr; }
UVerticalBoxSlot* UWidgetLayoutLibrary::SlotAsVerticalBoxSlot(UWidget* W) { return W ? Cast<UVerticalBoxSlot>(W->Slot) : nullptr; }
UHorizontalBoxSlot* UWidgetLayoutLibrary::SlotAsHorizontalBoxSlot(UWidget* W) { return W ? Cast<UHorizontalBoxSlot>(W->Slot) : nullptr; }
UGridSlot* UWidgetLayoutLibrary::SlotAsGridSlot(UWidget* W) { return W ? Cast<UGridSlot>(W->Slot) : nullptr; }
UOverlaySlot* UWidgetLayoutLibrary::SlotAsOverlaySlot(UWidget* W) { return W ? Cast<UOverlaySlot>(W->Slot) : nullptr; }
UUniformGridSlot* UWidgetLayoutLibrary::SlotAsUniformGridSlot(UWidget* W) { return W ? Cast<UUniformGridSlot>(W->Slot) : nullptr; }

// The reply passed in is changed as well as returned, so calls can be chained; the three helpers
// that follow work the same way.
FEventReply UWidgetBlueprintLibrary::CaptureMouse(FEventReply& Reply, UWidget* CapturingWidget)
{
	Reply.NativeReply.CaptureMouse(CapturingWidget);
	return Reply;
}

FEventReply UWidgetBlueprintLibrary::ReleaseMouseCapture(FEventReply& Reply)
{
	Reply.NativeReply.ReleaseMouseCapture();
	return Reply;
}

FEventReply UWidgetBlueprintLibrary::SetUserFocus(FEventReply& Reply, UWidget* FocusWidget, bool)
{
	Reply.NativeReply.SetUserFocus(FocusWidget);
	return Reply;
}

FEventReply UWidgetBlueprintLibrary::ClearUserFocus(FEventReply& Reply, bool)
{
	Reply.NativeReply.ClearUserFocus();
	return Reply;
}

// Starts a new reply instead of extending the caller's, and puts a mouse capture for the given
// widget on it.
FEventReply UWidgetBlueprintLibrary::DetectDragIfPressed(const FPointerEvent&, UWidget* WidgetDetectingDrag, FKey)
{
	FEventReply Reply(true);
	Reply.NativeReply.CaptureMouse(WidgetDetectingDrag);
	return Reply;
}

void UWidgetBlueprintLibrary::SetFocusToGameViewport() { FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::SetDirectly); }

void UWidgetBlueprintLibrary::GetAllWidgetsOfClass(
    UObject*, TArray<UUserWidget*>& FoundWidgets, TSubclassOf<UUserWidget> WidgetClass, bool TopLevelOnly)
{
	// Emptied before the class check, so a null class yields an empty result and not the caller's
	// old entries.
	FoundWidgets.Empty();
	if (!WidgetClass)
	{
		return;
	}
	// A std::function lets the lambda call itself. The walk is depth first and adds a parent
	// before its descendants, and it goes on below a match, so nested matches are found too.
	std::function<void(UWidget*)> Visit = [&](UWidget* W)
	{
		if (UUserWidget* U = Cast<UUserWidget>(W); U && U->IsA(WidgetClass.Get()))
		{
			FoundWidgets.Add(U);
		}
		TArray<UWidget*> Children;
		W->GetChildWidgets(Children);
		for (UWidget* C : Children)
		{
			Visit(C);
		}
	};
	for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
	{
		// Top-level mode tests just the widgets added to the viewport and never looks at their
		// children.
		if (TopLevelOnly)
		{
			if (W->IsA(WidgetClass.Get()))
			{
				FoundWidgets.Add(W);
			}
		}
		else
		{
			Visit(W);
		}
	}
}

FSlateBrush UWidgetBlueprintLibrary::MakeBrushFromTexture(UTexture2D* Texture, int32 Width, int32 Height)
{
	FSlateBrush Brush;
	if (Texture)
	{
		Brush.SetResourceObject(Texture);
		// Each axis falls back to the texture's size on its own: Width 0 and Height 64 on a
		// 256x128 texture give 256x64. A null texture leaves the brush at its defaults.
		Brush.ImageSize = FVector2D(Width > 0 ? Width : Texture->GetSurfaceWidth(), Height > 0 ? Height : Texture->GetSurfaceHeight());
	}
	return Brush;
}

// ---- Engine loop hooks ----

namespace
{
	FPainterSurface& Frame()
	{
		// Allocated on first use and kept until the process ends, so it does not depend on the
		// order of static construction or destruction.
		static FPainterSurface* Surface = new FPainterSurface();
		return *Surface;
	}

	void SyncViewportSize()
	{
		// Until the engine has a viewport, the application keeps the size it already has.
		if (GEngine && GEngine->GameViewport && GEngine->GameViewport->Viewport)
		{
			FSlateApplication::Get().SetViewportSize(GEngine->GameViewport->Viewport->GetSizeXY());
		}
	}

	TArray<FPainterRect>& PendingDamage()
	{
		// Gathers the rectangles of every PaintNow since the last TakeFrameDamage.
		static TArray<FPainterRect>* Region = new TArray<FPainterRect>();
		return *Region;
	}
	bool bShowRepaints = false;
	uint32 RepaintFrame = 0;
	// Where the toasts were painted last, so that a fading or vanished toast is painted over.
	FSlateRect PaintedToastArea;

	// The pixels of a toast's image brush; null without an image or before its texture has pixels.
	const FPainterSurface* ToastImage(const FSlateBrush* Brush)
	{
		const UTexture* Texture = Brush ? Cast<UTexture>(Brush->GetResourceObject()) : nullptr;
		const FTextureResource* Resource = Texture ? Texture->GetResource() : nullptr;
		// The pointer refers to the surface inside the texture's resource and owns nothing, so it
		// is used within one layout pass and not stored.
		return Resource && Resource->GetSurface().IsValid() ? &Resource->GetSurface() : nullptr;
	}

	// Toasts stack up from the bottom-right corner, newest lowest. Without a painter, only measures:
	// the area they cover.
	FSlateRect LayOutNotifications(const FPainterSurface& Surface, FCairoPainter* Target)
	{
		const TArray<TSharedPtr<SNotificationItem>>& Items = FSlateNotificationManager::Get().GetNotifications();
		FSlateRect Area;
		if (Items.IsEmpty())
		{
			return Area;
		}
		const float Scale = FSlateApplication::Get().GetViewportScale();
		// Fonts are made at the viewport scale, so their measurements are in pixels and are not
		// multiplied by Scale again.
		const FPainterFont Big = FPainterFont::Make(KalvFlatStyle::DefaultFont(12.0f), FVector2D(Scale, Scale));
		const FPainterFont Small = FPainterFont::Make(KalvFlatStyle::DefaultFont(9.0f), FVector2D(Scale, Scale));
		// Toasts stack up from the bottom-right corner, newest lowest.
		double Bottom = Surface.GetHeight() - 16.0 * Scale;
		for (int32 I = Items.Num() - 1; I >= 0; --I)
		{
			const SNotificationItem* N = Items[I].Get();
			// Finished toasts take no room, so the ones above them move down.
			if (!N || N->IsDone())
			{
				continue;
			}
			const float Opacity = N->GetOpacity();
			const FPainterFont& F = N->UsesLargeFont() ? Big : Small;
			const FVector2D TextSize = F.Measure(N->GetText().ToString());
			// The image stands left of the text, its top on the text's.
			const FPainterSurface* Image = ToastImage(N->GetImage());
			const FVector2D ImageSize = Image ? N->GetImage()->ImageSize * Scale : FVector2D(0, 0);
			const double Indent = Image ? ImageSize.X + 8.0 * Scale : 0.0;
			const TArray<int32> Buttons = N->GetVisibleButtons();
			// The link and the buttons share one row, which the toast is wide enough for.
			double Row = N->HasHyperlink() ? Small.Measure(N->GetHyperlinkText().ToString()).X + 12.0 * Scale : 0.0;
			for (int32 B : Buttons)
			{
				// The 20 units are 12 of padding inside the button and 8 of gap after it; the
				// drawing code below must advance by the same amount.
				Row += Small.Measure(N->GetButtons()[B].Text.ToString()).X + 20.0 * Scale;
			}
			// Subtracting 8 drops the gap after the last button, and 24 adds a margin of 12 on
			// each side. At scale 1, text 300 wide beside an image 32 wide needs 300 + 40 + 24 =
			// 364, while a short text gets the minimum of 224.
			const double W = FMath::Max(FMath::Max(TextSize.X + Indent, Row - 8.0 * Scale), 200.0 * Scale) + 24.0 * Scale;
			// Ten units of margin above and below, plus the optional subtext line and the optional
			// row of link and buttons. Any change to the vertical steps in the drawing code must
			// be matched here.
			const double H = FMath::Max(TextSize.Y, ImageSize.Y) + 20.0 * Scale +
			                 (N->GetSubText().IsEmpty() ? 0.0 : Small.GetLineHeight()) +
			                 (Buttons.IsEmpty() && !N->HasHyperlink() ? 0.0 : Small.GetLineHeight() + 8.0 * Scale);
			const FVector2D Pos(Surface.GetWidth() - W - 16.0 * Scale, Bottom - H);
			const FSlateRect Toast(Pos.X - 2, Pos.Y - 2, Pos.X + W + 2, Pos.Y + H + 2);
			// The first toast replaces the empty Area; a union with it would stretch the result to
			// the empty rectangle's own coordinates.
			Area = Area.IsEmpty() ? Toast
			                      : FSlateRect(FMath::Min(Area.Left, Toast.Left), FMath::Min(Area.Top, Toast.Top),
			                            FMath::Max(Area.Right, Toast.Right), FMath::Max(Area.Bottom, Toast.Bottom));
			// Moves up for the next toast. At scale 1 on a surface 1080 high, Bottom starts at
			// 1064; a toast 50 high sits at 1014 and the next one ends at 1006.
			Bottom = Pos.Y - 8.0 * Scale;
			// The measuring pass leaves only after Area and Bottom are updated, so both passes
			// place the toasts alike.
			if (!Target)
			{
				continue;
			}
			FCairoPainter& Painter = *Target;
			Painter.FillRoundedRect(Pos, FVector2D(W, H), 4.0f * Scale, FLinearColor(0.08f, 0.08f, 0.09f, 0.92f * Opacity));
			if (Image)
			{
				Painter.DrawImage(
				    *Image, Pos + FVector2D(12, 10) * Scale, ImageSize, FVector2D(0, 0), FVector2D(1, 1), FLinearColor(1, 1, 1, Opacity));
			}
			Painter.DrawText(
			    F, N->GetText().ToString(), Pos + FVector2D(12, 10) * Scale + FVector2D(Indent, 0), FLinearColor(1, 1, 1, Opacity));
			// Starts below the taller of text and image, the same maximum that went into H.
			double Y = Pos.Y + 10.0 * Scale + FMath::Max(TextSize.Y, ImageSize.Y);
			if (!N->GetSubText().IsEmpty())
			{
				Painter.DrawText(
				    Small, N->GetSubText().ToString(), FVector2D(Pos.X + 12.0 * Scale, Y), FLinearColor(0.8f, 0.8f, 0.8f, Opacity));
				Y += Small.GetLineHeight();
			}
			double X = Pos.X + 12.0 * Scale;
			if (N->HasHyperlink())
			{
				Painter.DrawText(
				    Small, N->GetHyperlinkText().ToString(), FVector2D(X, Y + 4.0 * Scale), FLinearColor(0.4f, 0.7f, 1.0f, Opacity));
				X += Small.Measure(N->GetHyperlinkText().ToString()).X + 12.0 * Scale;
			}
			for (int32 B : Buttons)
			{
				const FString Label = N->GetButtons()[B].Text.ToString();
				const FVector2D LS = Small.Measure(Label);
				// The box is 6 units wider than the label on each side and 2 taller above and
				// below, which is why the label is drawn at X + 6 and Y + 4.
				Painter.FillRect(FVector2D(X, Y + 2.0 * Scale), LS + FVector2D(12, 4) * Scale, FLinearColor(0.25f, 0.25f, 0.28f, Opacity));
				Painter.DrawText(Small, Label, FVector2D(X + 6.0 * Scale, Y + 4.0 * Scale), FLinearColor(1, 1, 1, Opacity));
				X += LS.X + 20.0 * Scale;
			}
		}
		return Area;
	}

}

// Must run after the frame has been painted, since it reads the finished pixels; without a request
// it does nothing.
void FKalvWidgetLayer::DeliverScreenshot()
{
	{
		if (!FScreenshotRequest::IsScreenshotRequested())
		{
			return;
		}
		const FPainterSurface& S = Frame();
		TArray<FColor> Pixels;
		S.ReadPixels(Pixels);
		const FString File = FScreenshotRequest::GetFilename();
		// The file name is copied before the request is cleared, and the request is cleared before
		// the broadcast, so a listener that asks for another screenshot does not have its new
		// request wiped.
		FScreenshotRequest::Reset();
		// Without a file name no PNG is written, but listeners still receive the pixels.
		if (!File.IsEmpty())
		{
			S.SavePng(File);
		}
		UGameViewportClient::OnScreenshotCaptured().Broadcast(S.GetWidth(), S.GetHeight(), Pixels);
	}
}

namespace
{
	// A button event that carries no valid key counts as the left button.
	FKey MouseButtonOf(const FPlatformInputEvent& E) { return E.Key.IsValid() ? E.Key : EKeys::LeftMouseButton; }
}

FPainterSurface& FKalvWidgetLayer::GetFrameSurface() { return Frame(); }

// Passing true repaints everything; otherwise only invalidated areas are painted, and a frame with
// none returns early and adds no damage.
void FKalvWidgetLayer::PaintNow(bool bWholeFrame)
{
	SyncViewportSize();
	FSlateApplication& App = FSlateApplication::Get();
	// The window shows every pixel through the display gamma: another gamma shows the whole frame
	// anew, world and all.
	static float PaintedGamma = 2.2f;
	if (GEngine && GEngine->DisplayGamma != PaintedGamma)
	{
		PaintedGamma = GEngine->DisplayGamma;
		App.InvalidateAll();
	}
	// Toasts fade every frame: their area, old and new, is painted again while any is up.
	const FSlateRect Toasts = LayOutNotifications(Frame(), nullptr);
	if (!Toasts.IsEmpty() || !PaintedToastArea.IsEmpty())
	{
		// Both calls must come before Paint, which is what repaints the widgets beneath the
		// toasts.
		App.InvalidateRect(PaintedToastArea);
		App.InvalidateRect(Toasts);
	}
	// Stored even when empty: the frame after the last toast vanishes clears its old area, and
	// later frames no longer invalidate anything for toasts.
	PaintedToastArea = Toasts;
	const TArray<FPainterRect>& Region = App.Paint(Frame(), bWholeFrame);
	if (Region.IsEmpty())
	{
		return;
	}
	{
		FCairoPainter Painter(Frame());
		if (Painter.IsValid())
		{
			// Toasts are translucent, so drawing them outside the freshly repainted region would
			// blend them over their own earlier pixels and make them denser each frame.
			Painter.SetRegionClip(Region);
			LayOutNotifications(Frame(), &Painter);
			if (bShowRepaints)
			{
				// A new hue each frame, so that neighbouring repaints tell apart.
				const float Hue = float((RepaintFrame++ * 47) % 360);
				// Hue runs from 0 to 359 in steps of 47 and is rescaled to a byte: the second
				// tinted frame has hue 47, which becomes 33.
				const FLinearColor Tint = FLinearColor::MakeFromHSV8(uint8(Hue * 255.0f / 360.0f), 255, 255).CopyWithNewOpacity(0.25f);
				for (const FPainterRect& R : Region)
				{
					Painter.FillRect(FVector2D(R.X, R.Y), FVector2D(R.Width, R.Height), Tint);
				}
			}
			Painter.Flush();
		}
	}
	// Appended, not assigned, because several paints may happen before the damage is taken. It is
	// recorded even if the toast painter was not valid, since the widgets have already been
	// repainted.
	PendingDamage().Append(Region);
}

// Replaces OutRegion with the gathered damage and clears the list, so a second call with no paint
// in between returns false.
bool FKalvWidgetLayer::TakeFrameDamage(TArray<FPainterRect>& OutRegion)
{
	OutRegion = PendingDamage();
	PendingDamage().Empty();
	FSlateApplication::SimplifyRegion(OutRegion, FIntPoint(Frame().GetWidth(), Frame().GetHeight()));
	return !OutRegion.IsEmpty();
}

void FKalvWidgetLayer::SetShowRepaints(bool bShow)
{
	bShowRepaints = bShow;
	// Everything is repainted on either change, which also removes tints left in the frame when
	// the display is turned off.
	FSlateApplication::Get().InvalidateAll();
}

bool FKalvWidgetLayer::IsShowingRepaints() { return bShowRepaints; }

bool FKalvWidgetLayer::RouteInput(const FPlatformInputEvent& E)
{
	FSlateApplication& App = FSlateApplication::Get();
	FModifierKeysState Mods;
	Mods.bShift = E.bShift;
	Mods.bControl = E.bControl;
	Mods.bAlt = E.bAlt;
	// Set before the event is dispatched, so its handlers see the modifiers that came with it.
	App.SetModifierKeys(Mods);
	switch (E.Type)
	{
	case EPlatformEventType::MouseMove: return App.ProcessMouseMove(E.Position);
	case EPlatformEventType::MouseButtonDown: return App.ProcessMouseButtonDown(E.Position, MouseButtonOf(E));
	case EPlatformEventType::MouseButtonUp: return App.ProcessMouseButtonUp(E.Position, MouseButtonOf(E));
	case EPlatformEventType::MouseWheel: return App.ProcessMouseWheel(E.Position, E.WheelDelta);
	case EPlatformEventType::KeyDown: return App.ProcessKeyDown(E.Key, E.bRepeat);
	case EPlatformEventType::KeyUp: return App.ProcessKeyUp(E.Key);
	case EPlatformEventType::Char: return App.ProcessKeyChar(E.Character);
	// Touches follow the same path as the left mouse button, so widgets need no touch handling of
	// their own.
	case EPlatformEventType::TouchBegin: return App.ProcessMouseButtonDown(E.Position, EKeys::LeftMouseButton);
	case EPlatformEventType::TouchMove: return App.ProcessMouseMove(E.Position);
	case EPlatformEventType::TouchEnd: return App.ProcessMouseButtonUp(E.Position, EKeys::LeftMouseButton);
	case EPlatformEventType::FocusLost:
		// The player controller forgets its keys too.
		App.ProcessWindowFocusLost();
		// Returning false leaves the event unconsumed for the code after this preprocessor.
		return false;
	default: return false;
	}
}

// May be called repeatedly; the static flag keeps the hooks from being added twice, which would
// tick and paint the widgets twice per frame.
void FKalvWidgetLayer::EnsureInitialized()
{
	static bool bDone = false;
	if (bDone)
	{
		return;
	}
	bDone = true;
	FEngineLoop::OnWidgetTick.AddLambda(
	    [](float DeltaTime)
	    {
		    // The size is brought up to date first, so the tick works with the current viewport.
		    SyncViewportSize();
		    FSlateApplication::Get().Tick(DeltaTime);
	    });
	FEngineLoop::OnPaint.AddLambda(
	    []()
	    {
		    // A screenshot holds the whole frame, painted afresh.
		    FKalvWidgetLayer::PaintNow(FScreenshotRequest::IsScreenshotRequested());
		    // Follows PaintNow in the same hook, so the screenshot holds the frame just painted.
		    DeliverScreenshot();
	    });
	FEngineLoop::AddFrameDemand([]() { return FSlateApplication::Get().GetSecondsUntilNeeded(); });
	FEngineLoop::AddInputPreprocessor([](const FPlatformInputEvent& E) { return FKalvWidgetLayer::RouteInput(E); });
	// The loop shows the player controller's cursor; a widget under the pointer that sets its own wins.
	FEngineLoop::OnEndFrame.AddLambda(
	    []()
	    {
		    const EMouseCursor::Type Cursor = FSlateApplication::Get().GetCurrentCursor();
		    // A Default cursor means no widget asked for one, so the cursor already shown is left
		    // alone.
		    if (IPlatformBackend* Backend = FEngineLoop::Get().GetBackend(); Backend && Cursor != EMouseCursor::Default)
		    {
			    Backend->SetMouseCursor(Cursor, true);
		    }
	    });
	// A material brush shows its first texture parameter (a texture or a render target).
	KalvRegisterBrushResourceResolver(
	    [](UObject* Resource) -> const FPainterSurface*
	    {
		    const UMaterialInterface* M = Cast<UMaterialInterface>(Resource);
		    if (!M)
		    {
			    return nullptr;
		    }
		    // Parameters that hold no texture, or one whose surface is not yet valid, are passed
		    // over, so the first usable one wins; null means none was found.
		    for (const FName& Name : M->GetTextureParameterNames())
		    {
			    UObject* O = nullptr;
			    if (M->GetTextureParameterObject(Name, O))
			    {
				    if (const UTexture* T = Cast<UTexture>(O); T && T->GetResource() && T->GetResource()->GetSurface().IsValid())
				    {
					    return &T->GetResource()->GetSurface();
				    }
			    }
		    }
		    return nullptr;
	    });
	// Widget components create their user widgets through this callback, with the component itself
	// passed to CreateWidget as the owner.
	UWidgetComponent::SetWidgetFactory(
	    [](UWidgetComponent& Component, UClass* WidgetClass) -> UObject* { return CreateWidget<UUserWidget>(&Component, WidgetClass); });
}
