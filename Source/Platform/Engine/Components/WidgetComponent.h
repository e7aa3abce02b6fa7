#pragma once

#include "Engine/Components/MeshComponent.h"

class UUserWidget;
class UWidgetComponent;

enum class EWidgetSpace : uint8
{
	World,
	Screen
};

enum class EWidgetBlendMode : uint8
{
	Opaque,
	Masked,
	Transparent
};

// A widget drawn on a plane in the world, facing +X: DrawSize pixels across Y (width) and Z (height); seen from
// the front its left edge is on the +Y side and its top edge up.
// The widget layer creates the widget from the class through the factory it registers.
class UWidgetComponent : public UMeshComponent
{
	DECLARE_KALV_CLASS(UWidgetComponent, UMeshComponent)
public:
	UWidgetComponent();

	// Makes the user widget of a class for a component; set by the widget layer.
	using FWidgetFactory = TFunction<UObject*(UWidgetComponent& Component, UClass* WidgetClass)>;
	static void SetWidgetFactory(FWidgetFactory Factory);
	// Delivers pointer buttons to the widget at one of its pixels; set by the widget layer.
	using FPointerHandler = TFunction<void(UWidgetComponent& Component, const FVector2D& WidgetPixel, const FKey& Button, bool bPressed)>;
	static void SetPointerHandler(FPointerHandler Handler);
	// The deepest widget at one of the widget's pixels, or null; set by the widget layer.
	using FWidgetFinder = TFunction<UObject*(UWidgetComponent& Component, const FVector2D& WidgetPixel)>;
	static void SetWidgetFinder(FWidgetFinder Finder);
	// Ticks the widget of a component as the viewport ticks its own; set by the widget layer.
	using FWidgetTicker = TFunction<void(UWidgetComponent& Component, float DeltaTime)>;
	static void SetWidgetTicker(FWidgetTicker Ticker);

	UClass* WidgetClass = nullptr;
	TObjectPtr<UObject> Widget;
	FIntPoint DrawSize = FIntPoint(500, 500);
	FVector2D Pivot = FVector2D(0.5, 0.5);
	EWidgetSpace Space = EWidgetSpace::World;
	EWidgetBlendMode BlendMode = EWidgetBlendMode::Masked;
	bool bDrawAtDesiredSize = false;
	bool bManuallyRedraw = false;
	bool bTwoSided = false;
	bool bReceiveHardwareInput = false;
	bool bTickWhenOffscreen = false;
	float RedrawTime = 0.f;
	FLinearColor TintColorAndOpacity = FLinearColor::White;
	FLinearColor BackgroundColor = FLinearColor::Transparent;
	int32 RedrawRequests = 0;

	// A class that is not a user widget is refused with a log line. After BeginPlay the widget is remade.
	void SetWidgetClass(UClass* InWidgetClass);
	UClass* GetWidgetClass() const { return WidgetClass; }
	template <typename T = UUserWidget>
	T* GetUserWidgetObject() const
	{
		return static_cast<T*>(Widget.Get());
	}
	template <typename T = UUserWidget>
	T* GetWidget() const
	{
		return static_cast<T*>(Widget.Get());
	}
	template <typename T>
	void SetWidget(T* InWidget)
	{
		SetWidgetObject(static_cast<UObject*>(InWidget));
	}
	void SetWidget(std::nullptr_t) { SetWidgetObject(nullptr); }
	void SetWidgetObject(UObject* InWidget);
	void InitWidget();

	void SetDrawSize(FVector2D Size);
	void SetDrawSize(FIntPoint Size) { DrawSize = Size; }
	FVector2D GetDrawSize() const { return FVector2D(DrawSize.X, DrawSize.Y); }
	FVector2D GetCurrentDrawSize() const { return GetDrawSize(); }
	void SetPivot(const FVector2D& InPivot) { Pivot = InPivot; }
	FVector2D GetPivot() const { return Pivot; }
	void SetWidgetSpace(EWidgetSpace NewSpace) { Space = NewSpace; }
	EWidgetSpace GetWidgetSpace() const { return Space; }
	void SetBlendMode(EWidgetBlendMode NewBlendMode) { BlendMode = NewBlendMode; }
	void SetTwoSided(bool bWantTwoSided) { bTwoSided = bWantTwoSided; }
	void SetDrawAtDesiredSize(bool bInDrawAtDesiredSize) { bDrawAtDesiredSize = bInDrawAtDesiredSize; }
	void SetManuallyRedraw(bool bUseManualRedraw) { bManuallyRedraw = bUseManualRedraw; }
	void SetRedrawTime(float InRedrawTime) { RedrawTime = InRedrawTime; }
	void SetTickWhenOffscreen(bool bWantTickWhenOffscreen) { bTickWhenOffscreen = bWantTickWhenOffscreen; }
	void SetTintColorAndOpacity(const FLinearColor& NewTintColorAndOpacity) { TintColorAndOpacity = NewTintColorAndOpacity; }
	void SetBackgroundColor(const FLinearColor& NewBackgroundColor) { BackgroundColor = NewBackgroundColor; }
	void RequestRedraw() { ++RedrawRequests; }
	void RequestRenderUpdate() { ++RedrawRequests; }

	// The widget's pixel under a world point of the component's plane (outside 0..DrawSize off the widget).
	FVector2D GetWidgetPixelAt(const FVector& WorldLocation) const;
	// A press or release the player's pointer made where a trace met this component.
	void KalvDispatchPointer(const FVector& WorldLocation, const FKey& Button, bool bPressed);
	// The widget where a trace met this component, or null.
	UObject* KalvWidgetAt(const FVector& WorldLocation);

	// The renderer drew the widget in this frame.
	void KalvMarkDrawn();

	FBox GetLocalBox() const override;
	void BeginPlay() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	bool KalvTickCanRest() const override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

private:
	// World time of the last frame that drew the widget; negative before the first.
	double LastDrawnTime = -1.0;
	// Whether the widget ticks now: drawn within the last second, or asked to tick off screen.
	bool WidgetTicks() const;
};
