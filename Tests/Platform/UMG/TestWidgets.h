/*
 * Widgets that record what the widget layer calls on them, so that tests can check the number,
 * order and arguments of the calls. UKalvTestPanel keeps its records per object and supplies the
 * handlers that layouts and tests bind. UKalvTestMenu counts in statics, because a menu anchor
 * creates the instances itself; a test has to zero them first.
 */
#pragma once

#include "UMG/SlateApplication.h"
#include "UMG/TextWidgets.h"
#include "UMG/UMGSettings.h"

// The user widgets of the test layouts under Content/Test/UMG/, recording what happens to them.
class UKalvTestPanel : public UUserWidget
{
	DECLARE_KALV_CLASS(UKalvTestPanel, UUserWidget)
public:
	int32 Initialized = 0;
	int32 Constructed = 0;
	int32 Destructed = 0;
	int32 Ticks = 0;
	float LastDelta = 0.0f;
	int32 Clicks = 0;
	int32 BorderPresses = 0;
	TArray<TPair<FString, int32>> Commits;
	TArray<FString> Changes;
	TArray<float> Scrolls;
	// Takes the panel out of the viewport while its own button's click is still being handled.
	bool bRemoveSelfOnClick = false;
	// Empties the box that holds the very button being clicked.
	bool bClearBoxOnClick = false;
	TArray<FVector2D> DragMoves;
	int32 DoubleClicks = 0;

	void NativeOnInitialized() override { ++Initialized; }
	void NativeConstruct() override { ++Constructed; }
	void NativeDestruct() override { ++Destructed; }
	void NativeTick(const FGeometry& G, float Delta) override
	{
		++Ticks;
		LastDelta = Delta;
	}
	void ButCerrar()
	{
		++Clicks;
		if (bRemoveSelfOnClick)
		{
			RemoveFromParent();
		}
		if (bClearBoxOnClick)
		{
			Cast<UPanelWidget>(GetWidgetFromName(FName(TEXT("Caja"))))->ClearChildren();
		}
	}
	// Drag handlers bound from code: the press takes the mouse so moves arrive wherever the pointer goes.
	FEventReply DragDown(FGeometry G, const FPointerEvent& E)
	{
		FEventReply Reply = UWidgetBlueprintLibrary::Handled();
		// The capture goes to the border by name, whichever widget the handler was bound to.
		return UWidgetBlueprintLibrary::CaptureMouse(Reply, GetWidgetFromName(FName(TEXT("BorderFondo"))));
	}
	FEventReply DragMove(FGeometry G, const FPointerEvent& E)
	{
		// Moves without the button held leave no entry, so a test can place the pointer first.
		if (E.IsMouseButtonDown(EKeys::LeftMouseButton))
		{
			// Kept in the widget's own units: with the border at (10, 10) and a scale of 1, the
			// screen point (700, 500) becomes (690, 490).
			DragMoves.Add(G.AbsoluteToLocal(E.GetScreenSpacePosition()));
		}
		return UWidgetBlueprintLibrary::Unhandled();
	}
	FEventReply DragDouble(FGeometry G, const FPointerEvent& E)
	{
		++DoubleClicks;
		return UWidgetBlueprintLibrary::Handled();
	}
	FEventReply MouseDown(FGeometry G, const FPointerEvent& E)
	{
		++BorderPresses;
		// Handled ends the bubbling, so one press counts once.
		return UWidgetBlueprintLibrary::Handled();
	}
	void NombreCommitted(const FText& Text, ETextCommit::Type Method) { Commits.Add({Text.ToString(), int32(Method)}); }
	void NombreChanged(const FText& Text) { Changes.Add(Text.ToString()); }
	void ListaScrolled(float Offset) { Scrolls.Add(Offset); }
	// One list for all the controls, so the order of events between different controls can be
	// checked too.
	TArray<FString> Events;
	void CheckChanged(bool bChecked) { Events.Add(FString::Printf(TEXT("check %d"), bChecked ? 1 : 0)); }
	void ComboChanged(FString Item, ESelectInfo::Type How) { Events.Add(FString::Printf(TEXT("combo %s %d"), *Item, int32(How))); }
	void SpinChanged(float Value) { Events.Add(FString::Printf(TEXT("spin changed %g"), Value)); }
	void SpinCommitted(float Value, ETextCommit::Type How) { Events.Add(FString::Printf(TEXT("spin committed %g %d"), Value, int32(How))); }
};

class UKalvTestMenu : public UUserWidget
{
	DECLARE_KALV_CLASS(UKalvTestMenu, UUserWidget)
public:
	static int32 Constructions;
	static int32 Destructions;
	void NativeConstruct() override { ++Constructions; }
	void NativeDestruct() override { ++Destructions; }
};

// A plain user widget that is not the layout's class (CreateWidget of the wrong type).
class UKalvOtherWidget : public UUserWidget
{
	DECLARE_KALV_CLASS(UKalvOtherWidget, UUserWidget)
};

inline const TCHAR* TestPanelPath = TEXT("/Game/Test/UMG/TestPanel.TestPanel_C");
