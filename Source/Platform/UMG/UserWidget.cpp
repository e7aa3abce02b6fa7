/*
 * Creates user widgets, gives them their tree and carries their life on the viewport.
 * KalvCreateUserWidget makes the object, records its owner and runs Initialize, which builds the
 * tree from the layout; KalvConstructWidget sends user widget classes down the same path.
 * FSlateApplication then shows the widget at the place held in ViewportLayout, and
 * UWidget::SetLive calls back into OnTreeConstructed and OnTreeDestructed. The root widget is
 * handed to the walks of UWidget, and pointer events are passed on to the NativeOn handlers that
 * game classes override.
 */
#include "UMG/UserWidget.h"

#include "Engine/Loop/EngineLoop.h"
#include "UMG/Panels.h"
#include "UMG/SlateApplication.h"
#include "UMG/WidgetLayout.h"

IMPLEMENT_KALV_CLASS(UWidgetTree) { KPROP(RootWidget); }

IMPLEMENT_KALV_CLASS(UUserWidget)
{
	KPROP(WidgetTree);
	KPROP(Padding);
	KPROP(ColorAndOpacity);
	KPROP(ForegroundColor);
	KPROP(bIsFocusable);
}

namespace
{
	// A level change takes the old level's widgets off the viewport: they may hold on to its actors.
	const FKalvAutoRegister RemoveWidgetsOfAGoneWorld(
	    []
	    {
		    FEngineLoop::OnWorldCleanup.AddLambda(
		        [](UWorld* Old)
		        {
			        for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
			        {
				        // GetWorld asks the owning object first, so a widget is matched by the
				        // world of whatever made it; widgets of another world stay up.
				        if (W && W->GetWorld() == Old)
				        {
					        W->RemoveFromParent();
				        }
			        }
		        });
	    });
}

// Children are read after Visit has run on the panel, so ones it adds there are walked too, and
// from a copy of the list, so removing a child does not upset the loop. A user widget is not a
// panel, which is why its own tree is not entered.
void UWidgetTree::ForWidgetAndChildren(UWidget* Widget, const std::function<void(UWidget*)>& Visit)
{
	if (!IsValid(Widget))
	{
		return;
	}
	Visit(Widget);
	if (UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
	{
		for (UWidget* Child : Panel->GetAllChildren())
		{
			ForWidgetAndChildren(Child, Visit);
		}
	}
}

void UWidgetTree::ForEachWidget(const std::function<void(UWidget*)>& Visit) const { ForWidgetAndChildren(RootWidget.Get(), Visit); }

namespace
{
	// The first widget of that name in the order ForEachWidget visits, found without copying the
	// children of every panel on the way: controls are looked up by name many times a frame.
	UWidget* FindInTree(UWidget* Widget, const FName& Name)
	{
		if (!IsValid(Widget))
		{
			return nullptr;
		}
		if (Widget->GetFName() == Name)
		{
			return Widget;
		}
		if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
		{
			const int32 N = Panel->GetChildrenCount();
			for (int32 I = 0; I < N; ++I)
			{
				if (UWidget* Found = FindInTree(Panel->GetChildAt(I), Name))
				{
					return Found;
				}
			}
		}
		return nullptr;
	}
}

UWidget* UWidgetTree::FindWidget(const FName& Name) const { return FindInTree(RootWidget.Get(), Name); }

void UWidgetTree::GetAllWidgets(TArray<UWidget*>& OutWidgets) const
{
	ForEachWidget([&](UWidget* W) { OutWidgets.Add(W); });
}

UWidget* KalvConstructWidget(UWidgetTree* Tree, UClass* WidgetClass, FName WidgetName)
{
	if (!WidgetClass)
	{
		return nullptr;
	}
	if (WidgetClass->IsChildOf(UUserWidget::StaticClass()))
	{
		UUserWidget* Owner = Tree ? Cast<UUserWidget>(Tree->GetOuter()) : nullptr;
		return KalvCreateUserWidget(Owner ? static_cast<UObject*>(Owner) : Tree, WidgetClass, WidgetName);
	}
	return NewObject<UWidget>(Tree, WidgetClass, WidgetName);
}

// Owner and outer can differ: for an owner with a tree the object is created inside that tree, yet
// SetOwningObject still records the widget. Null for a null, abstract or non-user-widget class.
UUserWidget* KalvCreateUserWidget(UObject* OwningObject, UClass* UserWidgetClass, FName WidgetName)
{
	if (!UserWidgetClass || !UserWidgetClass->IsChildOf(UUserWidget::StaticClass()) || UserWidgetClass->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// A widget made by another widget lives in that widget's tree, as the engine keeps it.
	UObject* Outer = OwningObject;
	if (UUserWidget* OwnerWidget = Cast<UUserWidget>(OwningObject); OwnerWidget && OwnerWidget->WidgetTree)
	{
		Outer = OwnerWidget->WidgetTree.Get();
	}
	UUserWidget* Widget = NewObject<UUserWidget>(Outer, UserWidgetClass, WidgetName);
	if (!Widget)
	{
		return nullptr;
	}
	// The owner has to be known before Initialize, since NativeOnInitialized may already ask for
	// GetWorld or GetOwningObject.
	Widget->SetOwningObject(OwningObject);
	Widget->Initialize();
	return Widget;
}

UUserWidget::UUserWidget()
{
	Visibility = ESlateVisibility::SelfHitTestInvisible;
	ForegroundColor = FSlateColor::UseForeground();
	ViewportLayout.Anchors = FAnchors(0, 0, 1, 1);
	ViewportLayout.Offsets = FMargin(0, 0, 0, 0);
}

bool UUserWidget::Initialize()
{
	if (bInitialized)
	{
		return true;
	}
	// Set before the build, so that a nested call, for instance from AddToViewport inside
	// NativeOnInitialized, returns at once instead of building again.
	bInitialized = true;
	if (!WidgetTree)
	{
		WidgetTree = NewObject<UWidgetTree>(this, FName(TEXT("WidgetTree")));
	}
	KalvBuildWidgetLayout(this);
	if (WidgetTree->RootWidget)
	{
		// The root sits in no slot; this link is what GetLogicalParent follows to get from the
		// tree to its user widget.
		WidgetTree->RootWidget->TreeOwner = this;
	}
	NativeOnInitialized();
	return true;
}

void UUserWidget::OnTreeConstructed()
{
	++ConstructCount;
	NativePreConstruct();
	NativeConstruct();
}

void UUserWidget::OnTreeDestructed() { NativeDestruct(); }

void UUserWidget::OnWidgetTick(const FGeometry& Geometry, float DeltaTime)
{
	if (bTicksEveryFrame)
	{
		FSlateApplication::Get().RequestNextFrame();
	}
	NativeTick(Geometry, DeltaTime);
}

void UUserWidget::AddToViewport(int32 ZOrder)
{
	Initialize();
	if (Slot)
	{
		// The engine refuses a widget that already has a parent.
		UE_LOG(LogTemp, Warning, TEXT("%s is inside another widget; it is not added to the viewport"), *GetName());
		return;
	}
	FSlateApplication::Get().AddViewportWidget(this, ZOrder);
}

void UUserWidget::RemoveFromParent()
{
	// A viewport widget has no slot, so the base version would find no parent and do nothing.
	if (bInViewport)
	{
		FSlateApplication::Get().RemoveViewportWidget(this);
		return;
	}
	Super::RemoveFromParent();
}

bool UUserWidget::IsInViewport() const { return bInViewport; }

UWidget* UUserWidget::GetWidgetFromName(const FName& Name) const { return WidgetTree ? WidgetTree->FindWidget(Name) : nullptr; }

// Pixels become layout units by dividing by the UI scale: (300, 150) at scale 1.5 is stored as
// (200, 100). The anchors go to the top-left point, so anchors chosen earlier are lost; call
// SetAnchorsInViewport afterwards.
void UUserWidget::SetPositionInViewport(FVector2D Position, bool bRemoveDPIScale)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	if (bRemoveDPIScale)
	{
		const float Scale = FSlateApplication::Get().GetViewportScale();
		Position = Position / (Scale > 0.0f ? Scale : 1.0f);
	}
	// Right and Bottom are a size only once SetDesiredSizeInViewport has run; under the default
	// stretched anchors they are margins and are dropped.
	const FVector2D Size = bViewportSizeSet ? FVector2D(ViewportLayout.Offsets.Right, ViewportLayout.Offsets.Bottom) : FVector2D();
	ViewportLayout.Anchors = FAnchors(0, 0);
	ViewportLayout.Offsets = FMargin(float(Position.X), float(Position.Y), float(Size.X), float(Size.Y));
}

void UUserWidget::SetDesiredSizeInViewport(FVector2D Size)
{
	Invalidate(EInvalidateWidgetReason::Layout);
	bViewportSizeSet = true;
	// Stretched anchors read the offsets as margins, so they give way to a top-left point at 0, 0;
	// point anchors and their position stay.
	if (ViewportLayout.Anchors.IsStretchedHorizontal() || ViewportLayout.Anchors.IsStretchedVertical())
	{
		ViewportLayout.Anchors = FAnchors(0, 0);
		ViewportLayout.Offsets.Left = 0;
		ViewportLayout.Offsets.Top = 0;
	}
	ViewportLayout.Offsets.Right = float(Size.X);
	ViewportLayout.Offsets.Bottom = float(Size.Y);
}

void UUserWidget::SetAnchorsInViewport(FAnchors Anchors)
{
	ViewportLayout.Anchors = Anchors;
	Invalidate(EInvalidateWidgetReason::Layout);
}

void UUserWidget::SetAlignmentInViewport(FVector2D Alignment)
{
	ViewportLayout.Alignment = Alignment;
	Invalidate(EInvalidateWidgetReason::Layout);
}

UWorld* UUserWidget::GetWorld() const
{
	// An owner that is the widget itself would recurse without end.
	if (UObject* Owner = OwningObject.Get(); Owner && Owner != this)
	{
		if (UWorld* World = Owner->GetWorld())
		{
			return World;
		}
	}
	return Super::GetWorld();
}

void UUserWidget::GetChildWidgets(TArray<UWidget*>& OutChildren) const
{
	if (WidgetTree && WidgetTree->RootWidget)
	{
		// Linked again on each gathering, so a root replaced after Initialize gets its way up as
		// well.
		WidgetTree->RootWidget->TreeOwner = const_cast<UUserWidget*>(this);
		OutChildren.Add(WidgetTree->RootWidget.Get());
	}
}

FVector2D UUserWidget::ComputeDesiredSize() const
{
	const FVector2D Root = (WidgetTree && WidgetTree->RootWidget) ? WidgetTree->RootWidget->GetDesiredSize() : FVector2D();
	return Root + Padding.GetDesiredSize();
}

void UUserWidget::ArrangeChildren(const FGeometry& AllottedGeometry, TArray<FArrangedWidget>& OutArranged) const
{
	if (WidgetTree && WidgetTree->RootWidget && WidgetTree->RootWidget->Visibility != ESlateVisibility::Collapsed)
	{
		// The reverse of ComputeDesiredSize: with a padding of 5 on each side, a 100 by 40 root
		// asks for 110 by 50, and 110 by 50 leaves it 100 by 40 at (5, 5). A width of 8 would give
		// -2, hence the floor at 0.
		const FVector2D Size = AllottedGeometry.GetLocalSize() - Padding.GetDesiredSize();
		OutArranged.Add({WidgetTree->RootWidget.Get(),
		    AllottedGeometry.MakeChild(Padding.GetTopLeft(), FVector2D(FMath::Max(0.0, Size.X), FMath::Max(0.0, Size.Y)))});
	}
}

FReply UUserWidget::SlateOnMouseButtonDown(const FGeometry& Geometry, const FPointerEvent& Event)
{
	return NativeOnMouseButtonDown(Geometry, Event);
}

FReply UUserWidget::SlateOnMouseButtonUp(const FGeometry& Geometry, const FPointerEvent& Event)
{
	return NativeOnMouseButtonUp(Geometry, Event);
}

FReply UUserWidget::SlateOnMouseMove(const FGeometry& Geometry, const FPointerEvent& Event) { return NativeOnMouseMove(Geometry, Event); }

FReply UUserWidget::SlateOnMouseDoubleClick(const FGeometry& Geometry, const FPointerEvent& Event)
{
	return NativeOnMouseButtonDoubleClick(Geometry, Event);
}

FReply UUserWidget::SlateOnMouseWheel(const FGeometry& Geometry, const FPointerEvent& Event) { return NativeOnMouseWheel(Geometry, Event); }
