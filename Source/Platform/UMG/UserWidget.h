#pragma once

#include "UMG/Widget.h"

#include <functional>

class UWorld;

// The widgets of a user widget, built from its layout: names are unique in a tree.
class UWidgetTree : public UObject
{
	DECLARE_KALV_CLASS(UWidgetTree, UObject)
public:
	TObjectPtr<UWidget> RootWidget;

	// The widget of that name under the root, through panels (children added at run time too), not
	// looking into nested user widgets' own trees.
	UWidget* FindWidget(const FName& Name) const;
	template <typename T>
	T* FindWidget(const FName& Name) const
	{
		return Cast<T>(FindWidget(Name));
	}
	void GetAllWidgets(TArray<UWidget*>& OutWidgets) const;
	void ForEachWidget(const std::function<void(UWidget*)>& Visit) const;
	// Visits a widget and everything under it (not entering nested user widgets' trees).
	static void ForWidgetAndChildren(UWidget* Widget, const std::function<void(UWidget*)>& Visit);

	template <typename T>
	T* ConstructWidget(UClass* WidgetClass = T::StaticClass(), FName WidgetName = NAME_None);
};

// A widget with its own tree of named children (from its layout file) and the game's behaviour:
// every window, row, menu and dialog.
class UUserWidget : public UWidget
{
	DECLARE_KALV_CLASS(UUserWidget, UWidget)
public:
	UUserWidget();

	TObjectPtr<UWidgetTree> WidgetTree;
	FMargin Padding;
	FLinearColor ColorAndOpacity = FLinearColor::White;
	FSlateColor ForegroundColor;
	bool bIsFocusable = false;

	// Builds the tree from the layout (once) and runs NativeOnInitialized. CreateWidget calls it.
	bool Initialize();
	bool IsInitialized() const { return bInitialized; }

	virtual void NativeOnInitialized() {}
	virtual void NativePreConstruct() {}
	// Each time the widget joins a tree shown in the viewport (added to the viewport, or to a
	// panel that is shown), after its children.
	virtual void NativeConstruct() {}
	// Each time it leaves that tree.
	virtual void NativeDestruct() {}
	// In every frame the loop runs while constructed and shown, with the frame time. The loop rests
	// between events when nothing needs every frame: a widget that animates or counts frame time sets
	// bTicksEveryFrame, and the loop keeps its frame cadence while it is shown.
	virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) {}
	bool bTicksEveryFrame = false;

	virtual FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
	virtual FReply NativeOnPreviewMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
	{
		return FReply::Unhandled();
	}
	virtual FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
	virtual FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
	virtual FReply NativeOnMouseButtonDoubleClick(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
	{
		return FReply::Unhandled();
	}
	virtual FReply NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) { return FReply::Unhandled(); }
	virtual void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {}
	virtual void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) {}
	virtual FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
	virtual FReply NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) { return FReply::Unhandled(); }
	virtual FReply NativeOnKeyChar(const FGeometry& InGeometry, const FCharacterEvent& InCharEvent) { return FReply::Unhandled(); }
	virtual FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent) { return FReply::Handled(); }
	virtual void NativeOnFocusLost(const FFocusEvent& InFocusEvent) {}
	virtual void NativeOnMouseCaptureLost() {}

	// On the viewport, above widgets of lower Z (and earlier ones of the same Z).
	void AddToViewport(int32 ZOrder = 0);
	void AddToPlayerScreen(int32 ZOrder = 0) { AddToViewport(ZOrder); }
	// Off the viewport or out of its panel; a no-op when it is in neither.
	void RemoveFromParent() override;
	void RemoveFromViewport() { RemoveFromParent(); }
	// On the viewport itself (not inside another widget).
	bool IsInViewport() const;
	int32 GetViewportZOrder() const { return ViewportZOrder; }

	UWidget* GetWidgetFromName(const FName& Name) const;

	// Placement on the viewport: anchors, offsets (as a canvas slot's) and alignment.
	void SetPositionInViewport(FVector2D Position, bool bRemoveDPIScale = true);
	void SetDesiredSizeInViewport(FVector2D Size);
	void SetAnchorsInViewport(FAnchors Anchors);
	void SetAlignmentInViewport(FVector2D Alignment);
	FAnchors GetAnchorsInViewport() const { return ViewportLayout.Anchors; }
	FVector2D GetAlignmentInViewport() const { return ViewportLayout.Alignment; }
	const FAnchorData& GetViewportLayout() const { return ViewportLayout; }

	void SetPadding(FMargin InPadding)
	{
		Padding = InPadding;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetColorAndOpacity(FLinearColor InColorAndOpacity)
	{
		ColorAndOpacity = InColorAndOpacity;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	void SetForegroundColor(FSlateColor InForegroundColor)
	{
		ForegroundColor = InForegroundColor;
		Invalidate(EInvalidateWidgetReason::Layout);
	}

	// The object that made it (a player controller, a world's game instance, another widget).
	UObject* GetOwningObject() const { return OwningObject.Get(); }
	void SetOwningObject(UObject* Owner)
	{
		OwningObject = Owner;
		Invalidate(EInvalidateWidgetReason::Layout);
	}
	template <typename T = UObject>
	T* GetOwningPlayer() const
	{
		return Cast<T>(OwningObject.Get());
	}
	UWorld* GetWorld() const override;

	// Widget layer.
	void GetChildWidgets(TArray<UWidget*>& OutChildren) const override;
	FVector2D ComputeDesiredSize() const override;
	void ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const override;
	bool SupportsKeyboardFocus() const override { return bIsFocusable; }
	FLinearColor GetForegroundColorForChildren(const FLinearColor& Inherited) const override { return ForegroundColor.GetColor(Inherited); }
	void OnWidgetTick(const FGeometry& Geometry, float DeltaTime) override;
	FReply SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseDoubleClick(const FGeometry& Geometry, const FPointerEvent& Event) override;
	FReply SlateOnMouseWheel(const FGeometry& Geometry, const FPointerEvent& Event) override;
	void SlateOnMouseEnter(const FGeometry& Geometry, const FPointerEvent& Event) override { NativeOnMouseEnter(Geometry, Event); }
	void SlateOnMouseLeave(const FPointerEvent& Event) override { NativeOnMouseLeave(Event); }
	FReply SlateOnKeyDown(const FGeometry& Geometry, const FKeyEvent& Event) override { return NativeOnKeyDown(Geometry, Event); }
	FReply SlateOnKeyUp(const FGeometry& Geometry, const FKeyEvent& Event) override { return NativeOnKeyUp(Geometry, Event); }
	FReply SlateOnKeyChar(const FGeometry& Geometry, const FCharacterEvent& Event) override { return NativeOnKeyChar(Geometry, Event); }
	void SlateOnFocusReceived(const FFocusEvent& Event) override { NativeOnFocusReceived(CachedGeometry, Event); }
	void SlateOnFocusLost(const FFocusEvent& Event) override { NativeOnFocusLost(Event); }
	void SlateOnMouseCaptureLost() override { NativeOnMouseCaptureLost(); }
	void OnTreeConstructed() override;
	void OnTreeDestructed() override;

	// Construction count of this widget (tests and the UI driver read it).
	int32 GetConstructCount() const { return ConstructCount; }

	// Viewport bookkeeping (the viewport sets these).
	int32 ViewportZOrder = 0;
	bool bInViewport = false;

protected:
	FAnchorData ViewportLayout;
	TWeakObjectPtr<UObject> OwningObject;
	bool bInitialized = false;
	bool bViewportSizeSet = false;
	int32 ConstructCount = 0;
};

// Makes a user widget of a class (a native class or one loaded from a layout) owned by a player
// controller, a world, a game instance or another widget. Null for a null class or one that is not
// a WidgetT.
template <typename WidgetT = UUserWidget, typename OwnerT = UObject>
WidgetT* CreateWidget(OwnerT* OwningObject, UClass* UserWidgetClass = WidgetT::StaticClass(), FName WidgetName = NAME_None);

UUserWidget* KalvCreateUserWidget(UObject* OwningObject, UClass* UserWidgetClass, FName WidgetName);

template <typename WidgetT, typename OwnerT>
WidgetT* CreateWidget(OwnerT* OwningObject, UClass* UserWidgetClass, FName WidgetName)
{
	if (!UserWidgetClass || !UserWidgetClass->IsChildOf(WidgetT::StaticClass()))
	{
		return nullptr;
	}
	return static_cast<WidgetT*>(KalvCreateUserWidget(static_cast<UObject*>(OwningObject), UserWidgetClass, WidgetName));
}

template <typename WidgetT = UUserWidget, typename OwnerT = UObject>
WidgetT* CreateWidget(OwnerT* OwningObject, const TSubclassOf<WidgetT>& UserWidgetClass, FName WidgetName = NAME_None)
{
	return CreateWidget<WidgetT, OwnerT>(OwningObject, UserWidgetClass.Get(), WidgetName);
}

UWidget* KalvConstructWidget(UWidgetTree* Tree, UClass* WidgetClass, FName WidgetName);

template <typename T>
T* UWidgetTree::ConstructWidget(UClass* WidgetClass, FName WidgetName)
{
	if (!WidgetClass || !WidgetClass->IsChildOf(T::StaticClass()))
	{
		return nullptr;
	}
	return static_cast<T*>(KalvConstructWidget(this, WidgetClass, WidgetName));
}
