/*
 * Defines a gauge widget and a host that listens to it, then checks that layout files and single
 * settings reach a class through nothing but its own registration. Plain properties are written
 * directly, two go through setters, and a hook turns one key into two fields; the gauge's event
 * ends up in a list on the host. The last two tests use a button and a border to check that a
 * failed struct value changes nothing and that a setting from code causes a repaint.
 */
#include "TestWidgets.h"
#include "UMG/Controls.h"
#include "UMG/Panels.h"
#include "UMG/WidgetLayout.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// A widget class written after the layout loader: it declares its reflected properties, one setter,
// one composite setting and one event, and layout files set them all without a change to the loader.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnGaugeFilled, float, Level);

class UKalvTestGauge : public UWidget
{
	DECLARE_KALV_CLASS(UKalvTestGauge, UWidget)
public:
	// The test for bad values compares several fields with these defaults after the refused
	// settings, so a changed default has to be changed there as well.
	float Level = 0.0f;
	EOrientation Orientation = Orient_Horizontal;
	FLinearColor FillColor = FLinearColor::White;
	FMargin Inset;
	bool bShowTicks = false;
	FText Caption;
	// Counts the calls of SetCaption, which shows that the loader used the setter, and used it
	// once, instead of writing Caption directly.
	int32 CaptionSets = 0;
	// The setter clamps, so a file cannot give a negative maximum.
	int32 MaxLevel = 1;
	// The two range fields are not registered as properties; the "range" hook below is what fills
	// them from a setting.
	float RangeMin = 0.0f;
	float RangeMax = 1.0f;
	FOnGaugeFilled OnFilled;

	void SetCaption(FText InCaption)
	{
		Caption = InCaption;
		++CaptionSets;
	}
	void SetMaxLevel(int32 In) { MaxLevel = FMath::Max(1, In); }
};

class UKalvTestGaugeHost : public UUserWidget
{
	DECLARE_KALV_CLASS(UKalvTestGaugeHost, UUserWidget)
public:
	TArray<float> Filled;
	// Has to take the same single float as FOnGaugeFilled to be bound to it. It stores each value
	// so that the test can see both how often it ran and with what.
	void GaugeFilled(float Level) { Filled.Add(Level); }
};

IMPLEMENT_KALV_CLASS(UKalvTestGauge)
{
	KPROP(Level);
	KPROP(Orientation);
	KPROP(FillColor);
	KPROP(Inset);
	KPROP(bShowTicks);
	// Named with its setter because a direct write would go past the call counter here, and past
	// the clamp for MaxLevel.
	KPROP_SET(Caption, SetCaption);
	KPROP_SET(MaxLevel, SetMaxLevel);
	KEVENT(OnFilled);
}
KALV_LAYOUT_SETTINGS(UKalvTestGauge)
{
	// Two fields from one list: not a property of its own.
	Settings.Hook(TEXT("range"),
	    [](UKalvTestGauge* G, const nlohmann::json& J, FString& E)
	    {
		    // Everything is checked before the first write, so a bad list such as [1] leaves both
		    // fields as they were. A false return goes with a filled E, as the tests expect an
		    // error text for every refused value.
		    if (!J.is_array() || J.size() != 2 || !J[0].is_number() || !J[1].is_number())
		    {
			    E = TEXT("[min, max] is expected");
			    return false;
		    }
		    G->RangeMin = J[0].get<float>();
		    G->RangeMax = J[1].get<float>();
		    return true;
	    });
}
// Registers the function by name, which is how a layout file can refer to it as an event handler.
IMPLEMENT_KALV_CLASS(UKalvTestGaugeHost) { KFUNC(GaugeFilled); }

TEST(NewWidgetSettingsTest, LayoutSetsTheReflectedPropertiesHooksAndEventsOfANewClass)
{
	UClass* Class = FAssetRegistry::LoadClass(TEXT("/Game/Test/UMG/TestGauge.TestGauge_C"));
	ASSERT_NE(Class, nullptr);
	EXPECT_TRUE(KalvGetWidgetLayoutErrors(Class).IsEmpty()) << FString::Join(KalvGetWidgetLayoutErrors(Class), TEXT("\n")).ToUtf8();
	UKalvTestGaugeHost* Host = CreateWidget<UKalvTestGaugeHost>(static_cast<UObject*>(nullptr), Class);
	ASSERT_NE(Host, nullptr);
	UKalvTestGauge* Gauge = Cast<UKalvTestGauge>(Host->GetWidgetFromName(FName(TEXT("GaugeNivel"))));
	ASSERT_NE(Gauge, nullptr);
	EXPECT_FLOAT_EQ(Gauge->Level, 0.75f);
	EXPECT_EQ(Gauge->Orientation, Orient_Vertical);
	EXPECT_EQ(Gauge->FillColor, FLinearColor(FColor(0, 255, 0)));
	// Two numbers mean horizontal and vertical: left and right are 1, top and bottom are 2.
	EXPECT_EQ(Gauge->Inset, FMargin(1, 2));
	EXPECT_TRUE(Gauge->bShowTicks);
	EXPECT_EQ(Gauge->Caption.ToString(), TEXT("Nivel"));
	EXPECT_EQ(Gauge->CaptionSets, 1);
	EXPECT_EQ(Gauge->MaxLevel, 3);
	EXPECT_FLOAT_EQ(Gauge->RangeMin, 10.0f);
	EXPECT_FLOAT_EQ(Gauge->RangeMax, 20.0f);
	// The base class's settings and the slot's still apply.
	EXPECT_EQ(Gauge->GetToolTipText().ToString(), TEXT("Llenado"));
	// The slot's type comes from the parent panel, so this cast also shows that the gauge sits in
	// a vertical box.
	UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(Gauge->Slot);
	ASSERT_NE(Slot, nullptr);
	EXPECT_EQ(Slot->Padding, FMargin(4));
	EXPECT_EQ(Slot->HorizontalAlignment, HAlign_Center);

	// The test binds nothing itself, so the value can reach the host only through the binding made
	// from the layout. A count of exactly one also rules out a double binding.
	Gauge->OnFilled.Broadcast(0.5f);
	ASSERT_EQ(Host->Filled.Num(), 1);
	EXPECT_FLOAT_EQ(Host->Filled[0], 0.5f);
}

TEST(NewWidgetSettingsTest, BadValuesForANewClassAreErrorsAndKeepTheValue)
{
	struct FCase
	{
		const TCHAR* Key;
		const TCHAR* Value;
		bool bOk;
	};
	// All cases share one gauge, and the refused ones come first, so the checks at the end see
	// whether any of them left a trace. Enum names are accepted in any case, as "orient_vertical"
	// shows, but the number 7 is refused.
	const FCase Cases[] = {{TEXT("level"), TEXT("\"high\""), false}, {TEXT("orientation"), TEXT("\"Diagonal\""), false},
	    {TEXT("orientation"), TEXT("7"), false}, {TEXT("inset"), TEXT("[1, 2, 3]"), false}, {TEXT("showTicks"), TEXT("1"), false},
	    {TEXT("range"), TEXT("[1]"), false}, {TEXT("fillColor"), TEXT("\"#12\""), false}, {TEXT("noSuch"), TEXT("1"), false},
	    // A clamping setter sees the value: the property ends up at the setter's floor, not the file's.
	    {TEXT("maxLevel"), TEXT("-4"), true}, {TEXT("orientation"), TEXT("\"orient_vertical\""), true}};
	UKalvTestGauge* Gauge = NewObject<UKalvTestGauge>();
	for (const FCase& C : Cases)
	{
		FString Error;
		EXPECT_EQ(KalvApplyWidgetSetting(Gauge, C.Key, C.Value, Error), C.bOk)
		    << FString(C.Key).ToUtf8() << " = " << FString(C.Value).ToUtf8();
		EXPECT_EQ(Error.IsEmpty(), C.bOk) << Error.ToUtf8();
	}
	EXPECT_FLOAT_EQ(Gauge->Level, 0.0f);
	EXPECT_EQ(Gauge->Inset, FMargin());
	EXPECT_FALSE(Gauge->bShowTicks);
	EXPECT_FLOAT_EQ(Gauge->RangeMax, 1.0f);
	EXPECT_EQ(Gauge->FillColor, FLinearColor::White);
	// The setting -4 is accepted and the setter turns it into FMath::Max(1, -4), which is 1.
	EXPECT_EQ(Gauge->MaxLevel, 1);
	EXPECT_EQ(Gauge->Orientation, Orient_Vertical);
}

TEST(NewWidgetSettingsTest, AStructValueThatFailsHalfWayLeavesTheWholeStruct)
{
	UButton* Button = NewObject<UButton>();
	// A copy, not a reference, so it still holds the old style when the button's own is compared
	// with it.
	const FButtonStyle Before = Button->WidgetStyle;
	FString Error;
	// The default nlohmann object order is by key, which puts "hovered" ahead of "normal": a good
	// part can be read before the 5 is refused, and it must not stay behind in the button.
	EXPECT_FALSE(KalvApplyWidgetSetting(Button, TEXT("style"), TEXT("{\"hovered\": \"#FF0000\", \"normal\": 5}"), Error));
	EXPECT_FALSE(Error.IsEmpty());
	EXPECT_EQ(Button->WidgetStyle.Hovered.TintColor.GetSpecifiedColor(), Before.Hovered.TintColor.GetSpecifiedColor());
	// The same "hovered" value is accepted on its own, so the refusal above was due to "normal".
	EXPECT_TRUE(KalvApplyWidgetSetting(Button, TEXT("style"), TEXT("{\"hovered\": \"#FF0000\"}"), Error)) << Error.ToUtf8();
	EXPECT_EQ(Button->WidgetStyle.Hovered.TintColor.GetSpecifiedColor(), FLinearColor(FColor(255, 0, 0)));
}

TEST(NewWidgetSettingsTest, ASettingFromCodeRepaintsItsWidget)
{
	// The Slate application is shared by the whole process, so it is reset here and again at the
	// end to keep this panel out of other tests.
	FSlateApplication::Get().Reset();
	FSlateApplication::Get().SetViewportSize(FIntPoint(800, 600));
	GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
	TObjectPtr<UKalvTestPanel> Panel =
	    CreateWidget<UKalvTestPanel>(static_cast<UObject*>(nullptr), LoadClass<UUserWidget>(nullptr, TestPanelPath));
	ASSERT_NE(Panel, nullptr);
	Panel->AddToViewport(0);
	// Each call runs one tick and one paint and returns what that paint covered. Calls are
	// therefore not repeatable reads: an extra one uses up the repaint a later check waits for.
	const auto Frame = []
	{
		FSlateApplication::Get().Tick(1.f / 60.f);
		FKalvWidgetLayer::PaintNow();
		return FSlateApplication::Get().GetLastPaintedRegion();
	};
	const auto Covers = [](const TArray<FPainterRect>& Region, const FSlateRect& R)
	{
		// One painted rectangle must contain all of R. Two halves that cover it together do not
		// count.
		return Region.ContainsByPredicate(
		    [&](const FPainterRect& P) { return P.X <= R.Left && P.Y <= R.Top && P.X + P.Width >= R.Right && P.Y + P.Height >= R.Bottom; });
	};
	// The first frame paints the new panel. The second must paint nothing, or a later repaint
	// could not be put down to the setting.
	Frame();
	ASSERT_TRUE(Frame().IsEmpty());

	// A colour is a field past the border's setter, and moves nothing.
	UBorder* Border = Cast<UBorder>(Panel->GetWidgetFromName(FName(TEXT("BorderFondo"))));
	ASSERT_NE(Border, nullptr);
	FString Error;
	ASSERT_TRUE(KalvApplyWidgetSetting(Border, TEXT("brushColor"), TEXT("\"#0000FF\""), Error)) << Error.ToUtf8();
	EXPECT_TRUE(Covers(Frame(), Border->GetPaintBounds()));
	// The frame after the repaint is empty again, so the setting marks the border once and does
	// not keep it repainting.
	EXPECT_TRUE(Frame().IsEmpty());

	Panel->RemoveFromParent();
	FSlateApplication::Get().Reset();
}
