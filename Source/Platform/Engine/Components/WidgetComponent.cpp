/*
 * Hosts a widget object on a component and connects it to a widget layer this code does not call
 * by name. That layer registers four callbacks, shared by all widget components, which create,
 * tick, search and send pointer input to widgets; without a callback the matching operation does
 * nothing. The widget is created from WidgetClass at BeginPlay, ticks while it was drawn recently,
 * and is released at EndPlay.
 */
#include "Engine/Components/WidgetComponent.h"

#include "Engine/GameFramework/Actor.h"
#include "Engine/GameFramework/World.h"

DEFINE_LOG_CATEGORY_STATIC(LogWidgetComponent, Log, All);

namespace
{
	// A function-local static is built on first use, so a callback can be registered during static
	// initialization in any order.
	UWidgetComponent::FWidgetFactory& Factory()
	{
		static UWidgetComponent::FWidgetFactory Instance;
		return Instance;
	}

	UWidgetComponent::FPointerHandler& PointerHandler()
	{
		static UWidgetComponent::FPointerHandler Instance;
		return Instance;
	}

	UWidgetComponent::FWidgetFinder& WidgetFinder()
	{
		static UWidgetComponent::FWidgetFinder Instance;
		return Instance;
	}

	UWidgetComponent::FWidgetTicker& WidgetTicker()
	{
		static UWidgetComponent::FWidgetTicker Instance;
		return Instance;
	}
}

IMPLEMENT_KALV_CLASS(UWidgetComponent)
{
	KPROP(WidgetClass);
	KPROP(Widget);
	KPROP(DrawSize);
	KPROP(Pivot);
	KPROP(bDrawAtDesiredSize);
	KPROP(bManuallyRedraw);
	KPROP(bTwoSided);
	KPROP(bReceiveHardwareInput);
	KPROP(bTickWhenOffscreen);
	KPROP(RedrawTime);
	KPROP(TintColorAndOpacity);
	KPROP(BackgroundColor);
}

UWidgetComponent::UWidgetComponent()
{
	SetCollisionProfileName(FName(TEXT("UI")));
	SetGenerateOverlapEvents(false);
	PrimaryComponentTick.bCanEverTick = true;
}

void UWidgetComponent::SetWidgetFactory(FWidgetFactory InFactory) { Factory() = std::move(InFactory); }

void UWidgetComponent::SetPointerHandler(FPointerHandler Handler) { PointerHandler() = std::move(Handler); }

void UWidgetComponent::SetWidgetFinder(FWidgetFinder Finder) { WidgetFinder() = std::move(Finder); }

void UWidgetComponent::SetWidgetTicker(FWidgetTicker Ticker) { WidgetTicker() = std::move(Ticker); }

void UWidgetComponent::KalvMarkDrawn()
{
	const UWorld* World = GetWorld();
	LastDrawnTime = World ? World->GetTimeSeconds() : 0.0;
}

bool UWidgetComponent::WidgetTicks() const
{
	if (!Widget || !WidgetTicker())
	{
		return false;
	}
	const UWorld* World = GetWorld();
	const double Now = World ? World->GetTimeSeconds() : 0.0;
	// The negative start value means not drawn yet. A widget last drawn at 10.0 still ticks at
	// 11.0 and rests at 11.5.
	return bTickWhenOffscreen || (LastDrawnTime >= 0.0 && Now - LastDrawnTime <= 1.0);
}

void UWidgetComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (WidgetTicks())
	{
		WidgetTicker()(*this, DeltaTime);
	}
}

bool UWidgetComponent::KalvTickCanRest() const { return !WidgetTicks(); }

FVector2D UWidgetComponent::GetWidgetPixelAt(const FVector& WorldLocation) const
{
	const FVector Local = GetComponentTransform().InverseTransformPosition(WorldLocation);
	// Local Y and Z grow left and up while pixels grow right and down, hence the subtraction. With
	// a 500 by 500 size and a centred pivot, the origin maps to (250, 250) and local Y 250 to
	// pixel column 0.
	return FVector2D(Pivot.X * DrawSize.X - Local.Y, Pivot.Y * DrawSize.Y - Local.Z);
}

void UWidgetComponent::KalvDispatchPointer(const FVector& WorldLocation, const FKey& Button, bool bPressed)
{
	if (Widget && PointerHandler())
	{
		PointerHandler()(*this, GetWidgetPixelAt(WorldLocation), Button, bPressed);
	}
}

UObject* UWidgetComponent::KalvWidgetAt(const FVector& WorldLocation)
{
	return Widget && WidgetFinder() ? WidgetFinder()(*this, GetWidgetPixelAt(WorldLocation)) : nullptr;
}

void UWidgetComponent::SetWidgetClass(UClass* InWidgetClass)
{
	if (InWidgetClass)
	{
		UClass* UserWidget = FClassRegistry::FindClass(TEXT("UUserWidget"));
		// The check is skipped when UUserWidget is not registered, so the component works without
		// the widget layer's classes.
		if (UserWidget && !InWidgetClass->IsChildOf(UserWidget))
		{
			UE_LOG(LogWidgetComponent, Warning, TEXT("%s: %s is not a user widget class"), *GetName(), *InWidgetClass->GetName());
			return;
		}
	}
	if (WidgetClass == InWidgetClass)
	{
		return;
	}
	WidgetClass = InWidgetClass;
	// Before play only the class is stored; InitWidget creates the widget later.
	if (HasBegunPlay())
	{
		if (WidgetClass)
		{
			SetWidgetObject(Factory() ? Factory()(*this, WidgetClass) : nullptr);
		}
		else
		{
			SetWidgetObject(nullptr);
		}
	}
}

void UWidgetComponent::SetWidgetObject(UObject* InWidget)
{
	Widget = InWidget;
	RequestRedraw();
}

void UWidgetComponent::InitWidget()
{
	// A widget set by hand before play is kept.
	if (!Widget && WidgetClass && Factory())
	{
		SetWidgetObject(Factory()(*this, WidgetClass));
	}
}

void UWidgetComponent::SetDrawSize(FVector2D Size)
{
	DrawSize = FIntPoint(FMath::RoundToInt(Size.X), FMath::RoundToInt(Size.Y));
	UpdateBounds();
}

FBox UWidgetComponent::GetLocalBox() const
{
	const double W = DrawSize.X;
	const double H = DrawSize.Y;
	// The box mirrors the pixel mapping: width 500 and pivot X 0.25 give Y from -375 to 125. X
	// gets a thickness of one unit so the box is not flat.
	return FBox(FVector(-0.5, -(1.0 - Pivot.X) * W, -(1.0 - Pivot.Y) * H), FVector(0.5, Pivot.X * W, Pivot.Y * H));
}

void UWidgetComponent::BeginPlay()
{
	Super::BeginPlay();
	InitWidget();
}

void UWidgetComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Widget = nullptr;
	Super::EndPlay(EndPlayReason);
}
