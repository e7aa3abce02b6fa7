#include "Render3DTestScene.h"

#include "Engine/Components/WidgetComponent.h"
#include "Engine/Loop/InputInjection.h"
#include "UMG/Controls.h"
#include "UMG/UserWidget.h"

// Records what the pointer did to which component.
class UKalvPickSink : public UObject
{
	DECLARE_KALV_CLASS(UKalvPickSink, UObject)
public:
	TArray<FString> Events;
	TMap<const UPrimitiveComponent*, FString> Names;
	FString NameOf(const UPrimitiveComponent* C) const
	{
		const FString* N = Names.Find(C);
		return N ? *N : FString(TEXT("?"));
	}
	void Over(UPrimitiveComponent* C) { Events.Add(TEXT("over ") + NameOf(C)); }
	void Out(UPrimitiveComponent* C) { Events.Add(TEXT("out ") + NameOf(C)); }
	void Clicked(UPrimitiveComponent* C, FKey Key) { Events.Add(TEXT("click ") + NameOf(C)); }
	void Released(UPrimitiveComponent* C, FKey Key) { Events.Add(TEXT("release ") + NameOf(C)); }
	void Izquierda() { Events.Add(TEXT("button left")); }
	void Derecha() { Events.Add(TEXT("button right")); }
};

IMPLEMENT_KALV_CLASS(UKalvPickSink) {}

class FPickingTest : public FRender3DScene
{
protected:
	void SetUp() override
	{
		FRender3DScene::SetUp();
		Sink = NewObject<UKalvPickSink>();
		Controller()->bEnableMouseOverEvents = true;
		Controller()->bEnableClickEvents = true;
		Controller()->bShowMouseCursor = true;
	}
	void TearDown() override
	{
		Sink = nullptr;
		FRender3DScene::TearDown();
	}
	UPrimitiveComponent* Watch(AStaticMeshActor* Actor, const TCHAR* Name)
	{
		UPrimitiveComponent* C = Actor->GetStaticMeshComponent();
		Sink->Names.Add(C, Name);
		C->OnBeginCursorOver.AddDynamic(Sink.Get(), &UKalvPickSink::Over);
		C->OnEndCursorOver.AddDynamic(Sink.Get(), &UKalvPickSink::Out);
		C->OnClicked.AddDynamic(Sink.Get(), &UKalvPickSink::Clicked);
		C->OnReleased.AddDynamic(Sink.Get(), &UKalvPickSink::Released);
		return C;
	}
	void MoveTo(float X, float Y)
	{
		FInputInjection::MouseMove(X, Y);
		FEngineLoop::Get().Tick(1.f / 60.f);
	}
	void ClickAt(float X, float Y)
	{
		FInputInjection::Click(X, Y);
		FEngineLoop::Get().AdvanceFrames(2, 1.f / 60.f);
	}
	TObjectPtr<UKalvPickSink> Sink;
};

TEST_F(FPickingTest, CursorOverComesOnceAndOutWhenThePointerLeaves)
{
	// A sphere 500 away: about 64 pixels across its radius on a 1280-wide view.
	Watch(Spawn(TEXT("Sphere"), FVector(0, 0, 0), FRotator::ZeroRotator, FVector(1, 1, 1), FLinearColor(0, 0.5f, 1, 1)), TEXT("bola"));
	ASSERT_TRUE(Shot("picking-sphere.png"));
	const float CX = Width / 2.f;
	const float CY = Height / 2.f;
	MoveTo(CX, CY);
	MoveTo(CX + 10, CY - 10);
	MoveTo(CX - 30, CY + 20);
	EXPECT_EQ(Sink->Events, TArray<FString>{TEXT("over bola")});
	// The corner of its bounds is outside the sphere: the triangles decide, not the box.
	MoveTo(CX + 60, CY - 60);
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("over bola"), TEXT("out bola")}));
	MoveTo(20, 20);
	EXPECT_EQ(Sink->Events.Num(), 2);
	MoveTo(CX, CY);
	EXPECT_EQ(Sink->Events.Last(), TEXT("over bola"));
}

TEST_F(FPickingTest, ClickReachesTheFrontObjectNotTheOneBehind)
{
	Watch(Spawn(TEXT("Cube"), FVector(0, 0, 0), FRotator::ZeroRotator, FVector(1, 1, 1), FLinearColor(1, 0, 0, 1)), TEXT("delante"));
	Watch(Spawn(TEXT("Cube"), FVector(300, 0, 0), FRotator::ZeroRotator, FVector(2, 2, 2), FLinearColor(0, 0, 1, 1)), TEXT("detras"));
	Controller()->bEnableMouseOverEvents = false;
	ClickAt(Width / 2.f, Height / 2.f);
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("click delante"), TEXT("release delante")}));
	// Beside the front cube only the one behind is under the pointer.
	Sink->Events.Empty();
	ClickAt(Width / 2.f + Width * 0.065f, Height / 2.f);
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("click detras"), TEXT("release detras")}));
	// Nothing under the pointer: nothing clicked.
	Sink->Events.Empty();
	ClickAt(10, 10);
	EXPECT_TRUE(Sink->Events.IsEmpty());
	// A component that is not drawn cannot be pointed at.
	Cast<AStaticMeshActor>(Controller()->GetWorld()->Actors.Last().Get())->GetStaticMeshComponent()->SetVisibility(false);
	ClickAt(Width / 2.f + Width * 0.065f, Height / 2.f);
	EXPECT_TRUE(Sink->Events.IsEmpty());
}

TEST_F(FPickingTest, WidgetComponentGetsTheClickWhereThePointerMeetsIt)
{
	AActor* Owner = World()->SpawnActor<AActor>(FVector(0, 0, 0), FRotator::ZeroRotator);
	UWidgetComponent* Panel = NewObject<UWidgetComponent>(Owner, FName(TEXT("Panel")));
	Owner->SetRootComponent(Panel);
	Panel->SetDrawSize(FIntPoint(400, 200));
	Panel->RegisterComponent();
	Owner->SetActorRotation(FRotator(0, 180, 0));
	Panel->SetWidgetClass(LoadClass<UUserWidget>(nullptr, TEXT("/Game/Test/Render3D/PanelBotones.PanelBotones_C")));
	Panel->InitWidget();
	UUserWidget* W = Panel->GetUserWidgetObject();
	ASSERT_NE(W, nullptr);
	UButton* Left = Cast<UButton>(W->GetWidgetFromName(FName(TEXT("ButIzquierda"))));
	UButton* Right = Cast<UButton>(W->GetWidgetFromName(FName(TEXT("ButDerecha"))));
	ASSERT_TRUE(Left && Right);
	Left->OnClicked.AddDynamic(Sink.Get(), &UKalvPickSink::Izquierda);
	Right->OnClicked.AddDynamic(Sink.Get(), &UKalvPickSink::Derecha);
	ASSERT_TRUE(Shot("widget-component.png"));
	// Seen from the front the left button is on the left: green there, red on the right.
	EXPECT_TRUE(IsGreenish(Pixel(Width / 2 - Width / 10, Height / 2))) << Pixel(Width / 2 - Width / 10, Height / 2).ToString().ToUtf8();
	EXPECT_TRUE(IsReddish(Pixel(Width / 2 + Width / 10, Height / 2)));

	// 100 units right of the middle, 500 away: 128 pixels right of the view's centre.
	ClickAt(Width / 2.f + 128.f, Height / 2.f);
	EXPECT_EQ(Sink->Events, TArray<FString>{TEXT("button right")});
	ClickAt(Width / 2.f - 128.f, Height / 2.f + 40.f);
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("button right"), TEXT("button left")}));
	// Above the panel: no button.
	ClickAt(Width / 2.f - 128.f, Height / 2.f - 150.f);
	EXPECT_EQ(Sink->Events.Num(), 2);
	Controller()->bEnableTouchEvents = true;
	// A finger presses the same way.
	FInputInjection::TouchBegin(0, Width / 2.f - 128.f, Height / 2.f);
	FEngineLoop::Get().Tick(1.f / 60.f);
	FInputInjection::TouchEnd(0, Width / 2.f - 128.f, Height / 2.f);
	FEngineLoop::Get().Tick(1.f / 60.f);
	EXPECT_EQ(Sink->Events, (TArray<FString>{TEXT("button right"), TEXT("button left"), TEXT("button left")}));
	const FVector2D Pixel = Panel->GetWidgetPixelAt(Panel->GetComponentLocation() + FVector(0, 100, 50));
	EXPECT_NEAR(Pixel.X, 300.0, 1e-6);
	EXPECT_NEAR(Pixel.Y, 50.0, 1e-6);
}

// Counts its frames, as a widget with per-frame work would do them.
class UKalvTickCount : public UUserWidget
{
	DECLARE_KALV_CLASS(UKalvTickCount, UUserWidget)
public:
	int32 Ticks = 0;
	FVector2D Size;
	void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override
	{
		Super::NativeTick(MyGeometry, InDeltaTime);
		++Ticks;
		Size = MyGeometry.GetLocalSize();
	}
};

IMPLEMENT_KALV_CLASS(UKalvTickCount) {}

// A widget on a surface does its per-frame work at the surface's size while it is drawn, and rests a
// second after it is no longer drawn; one never drawn is neither built nor ticked.
TEST_F(FPickingTest, AWidgetOnASurfaceTicksWhileItIsDrawn)
{
	AActor* Owner = World()->SpawnActor<AActor>(FVector(0, 0, 0), FRotator::ZeroRotator);
	UWidgetComponent* Panel = NewObject<UWidgetComponent>(Owner, FName(TEXT("Panel")));
	Owner->SetRootComponent(Panel);
	Panel->SetDrawSize(FIntPoint(400, 200));
	Panel->RegisterComponent();
	Owner->SetActorRotation(FRotator(0, 180, 0));
	UKalvTickCount* W = CreateWidget<UKalvTickCount>(Panel, UKalvTickCount::StaticClass());
	ASSERT_NE(W, nullptr);
	Owner->SetActorHiddenInGame(true);
	Panel->SetWidget(W);
	FEngineLoop::Get().AdvanceFrames(5, 1.f / 60.f);
	EXPECT_FALSE(W->IsConstructed());
	EXPECT_EQ(W->Ticks, 0) << "not drawn yet";

	Owner->SetActorHiddenInGame(false);
	FEngineLoop::Get().AdvanceFrames(5, 1.f / 60.f);
	EXPECT_TRUE(W->IsConstructed());
	EXPECT_GE(W->Ticks, 4);
	EXPECT_EQ(W->Size, FVector2D(400, 200));

	// Out of sight: the renderer no longer draws it, and after a second it no longer ticks.
	Owner->SetActorHiddenInGame(true);
	FEngineLoop::Get().AdvanceFrames(90, 1.f / 60.f);
	const int32 Hechos = W->Ticks;
	FEngineLoop::Get().AdvanceFrames(30, 1.f / 60.f);
	EXPECT_EQ(W->Ticks, Hechos);
	// Asked to tick off screen, it does.
	Panel->SetTickWhenOffscreen(true);
	FEngineLoop::Get().AdvanceFrames(3, 1.f / 60.f);
	EXPECT_EQ(W->Ticks, Hechos + 3);
}
