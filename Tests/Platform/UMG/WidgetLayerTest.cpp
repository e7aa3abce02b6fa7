/*
 * Drives the test layouts through the widget layer: loading, layout, hit testing, input, focus,
 * menus and painting. A test builds its panels with MakePanel or by hand, acts on them through
 * FUIDriver or direct calls, and reads the outcome from the panel's records, from cached geometry
 * or from pixels. Cached geometry comes from the last layout pass, so a test that changes a widget
 * and then measures it runs Layout() in between. The fixed coordinates rest on the 800 by 600
 * viewport and the scale of 1 that SetUp sets.
 */
#include "Backend/UIDriver.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "TestWidgets.h"
#include "UMG/WidgetLayout.h"

#include <gtest/gtest.h>

namespace
{
	class WidgetLayerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FSlateApplication::Get().Reset();
			FSlateApplication::Get().SetViewportSize(FIntPoint(800, 600));
			GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
			GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
			// Statics live on from test to test; without this the menus of an earlier test would
			// be counted as well.
			UKalvTestMenu::Constructions = 0;
			UKalvTestMenu::Destructions = 0;
		}
		void TearDown() override
		{
			FSlateApplication::Get().Reset();
			CollectGarbage();
		}

		// With bShow false the panel is created but not shown, so it is initialized and not yet
		// constructed. The result is null when CreateWidget gives nothing, which the callers that
		// need it check.
		UKalvTestPanel* MakePanel(int32 ZOrder = 0, bool bShow = true)
		{
			UClass* Class = LoadClass<UUserWidget>(nullptr, TestPanelPath);
			UKalvTestPanel* Panel = CreateWidget<UKalvTestPanel>(static_cast<UObject*>(nullptr), Class);
			if (Panel && bShow)
			{
				Panel->AddToViewport(ZOrder);
				// Gives the children their geometry at once, so that positions can be read and
				// points pressed without waiting for a tick.
				FSlateApplication::Get().Layout();
			}
			Held.Add(Panel);
			return Panel;
		}
		template <typename T>
		T* Child(UUserWidget* W, const TCHAR* Name)
		{
			return Cast<T>(W->GetWidgetFromName(FName(Name)));
		}
		// The rectangle on screen as of the last layout pass, not as of the last property change.
		static FSlateRect Rect(UWidget* W) { return FSlateRect::FromGeometry(W->GetCachedGeometry()); }

		// Strong references that keep the panels alive outside the viewport. A test that wants to
		// see a panel collected has to empty this first.
		TArray<TObjectPtr<UUserWidget>> Held;
	};
}

TEST_F(WidgetLayerTest, LayoutFileBuildsNamedTypedChildrenOnTheNativeClass)
{
	UClass* Class = LoadClass<UUserWidget>(nullptr, TestPanelPath);
	ASSERT_NE(Class, nullptr);
	EXPECT_TRUE(Class->IsChildOf(UKalvTestPanel::StaticClass()));
	EXPECT_TRUE(KalvGetWidgetLayoutErrors(Class).IsEmpty()) << FString::Join(KalvGetWidgetLayoutErrors(Class), TEXT("\n")).ToUtf8();
	// A class of another native type gives no widget.
	EXPECT_EQ(CreateWidget<UKalvOtherWidget>(static_cast<UObject*>(nullptr), Class), nullptr);

	UKalvTestPanel* Panel = MakePanel(0, false);
	ASSERT_NE(Panel, nullptr);
	EXPECT_NE(Child<UButton>(Panel, TEXT("ButCerrar")), nullptr);
	EXPECT_NE(Child<UMenuAnchor>(Panel, TEXT("MenuAnchorTest")), nullptr);
	// The name is in lower case here and still finds "TextTitulo", since an FName compares without
	// regard to case.
	EXPECT_EQ(Child<UTextBlock>(Panel, TEXT("texttitulo"))->GetText().ToString(), TEXT("Titulo"));
	EXPECT_TRUE(Child<UEditableText>(Panel, TEXT("EditablePass"))->GetIsPassword());
	EXPECT_TRUE(Child<UCheckBox>(Panel, TEXT("CheckRecordar"))->IsChecked());
	EXPECT_EQ(Child<UComboBoxString>(Panel, TEXT("ComboTipo"))->GetSelectedIndex(), 1);
	EXPECT_FLOAT_EQ(Child<USpinBox>(Panel, TEXT("SpinEscala"))->GetValue(), 1.5f);
	// Typed lookups of the wrong kind and unknown names find nothing.
	EXPECT_EQ(Child<UButton>(Panel, TEXT("TextTitulo")), nullptr);
	EXPECT_EQ(Panel->GetWidgetFromName(FName(TEXT("NoSuchChild"))), nullptr);
	UCanvasPanelSlot* BorderSlot = UWidgetLayoutLibrary::SlotAsCanvasSlot(Child<UBorder>(Panel, TEXT("BorderFondo")));
	ASSERT_NE(BorderSlot, nullptr);
	EXPECT_EQ(BorderSlot->GetPosition(), FVector2D(10, 10));
	EXPECT_EQ(BorderSlot->GetSize(), FVector2D(300, 400));
	EXPECT_EQ(Child<UBorder>(Panel, TEXT("BorderFondo"))->GetBrushColor(), FLinearColor(FColor(255, 0, 0)));
}

TEST_F(WidgetLayerTest, ConstructRunsOnEachShowingAndTickGetsTheFrameTime)
{
	// Creating the widget initializes it, once for the life of the object; constructing waits
	// until it is shown.
	UKalvTestPanel* Panel = MakePanel(0, false);
	EXPECT_EQ(Panel->Initialized, 1);
	EXPECT_EQ(Panel->Constructed, 0);
	Panel->AddToViewport(0);
	EXPECT_EQ(Panel->Constructed, 1);
	EXPECT_TRUE(Panel->IsInViewport());
	FSlateApplication::Get().Tick(0.25f);
	EXPECT_EQ(Panel->Ticks, 1);
	EXPECT_FLOAT_EQ(Panel->LastDelta, 0.25f);

	Panel->RemoveFromParent();
	EXPECT_EQ(Panel->Destructed, 1);
	// Out of the viewport the panel gets no tick, so the count stays where it was.
	FSlateApplication::Get().Tick(0.25f);
	EXPECT_EQ(Panel->Ticks, 1);
	// The same object shown again is constructed a second time but not initialized again.
	Panel->AddToViewport(0);
	EXPECT_EQ(Panel->Constructed, 2);
	EXPECT_EQ(Panel->Initialized, 1);

	// Inside a shown panel a widget constructs when added and destructs when removed.
	UKalvTestPanel* Inner = MakePanel(0, false);
	UVerticalBox* Box = Child<UVerticalBox>(Panel, TEXT("Caja"));
	Box->AddChild(Inner);
	EXPECT_EQ(Inner->Constructed, 1);
	Box->RemoveChild(Inner);
	EXPECT_EQ(Inner->Destructed, 1);
	// A collapsed widget is not ticked.
	Panel->SetVisibility(ESlateVisibility::Collapsed);
	// The count is still 1: the panel has not been ticked since it was shown again, and this tick
	// passes it by.
	FSlateApplication::Get().Tick(0.1f);
	EXPECT_EQ(Panel->Ticks, 1);
}

TEST_F(WidgetLayerTest, CollapsedTakesNoSpaceHiddenKeepsIt)
{
	UKalvTestPanel* Panel = MakePanel();
	UWidget* Title = Child<UWidget>(Panel, TEXT("TextTitulo"));
	UWidget* Button = Child<UWidget>(Panel, TEXT("ButCerrar"));
	// Measures from the bottom of the title to the top of the button, which is the space the two
	// size boxes between them take up. The layout pass comes first because both rectangles are
	// cached.
	auto Gap = [&]
	{
		FSlateApplication::Get().Layout();
		return Rect(Button).Top - Rect(Title).Bottom;
	};
	// The slot padding above the button is 2; the hidden box keeps its 40, the collapsed one none.
	EXPECT_NEAR(Gap(), 42.0, 1e-6);
	Child<UWidget>(Panel, TEXT("SizeHidden"))->SetVisibility(ESlateVisibility::Collapsed);
	EXPECT_NEAR(Gap(), 2.0, 1e-6);
	// The roles are now swapped: the first box is collapsed and the second takes part, so the gap
	// is the padding of 2 plus the 30 of that box.
	Child<UWidget>(Panel, TEXT("SizeCollapsed"))->SetVisibility(ESlateVisibility::Visible);
	EXPECT_NEAR(Gap(), 32.0, 1e-6);
	EXPECT_EQ(Child<UWidget>(Panel, TEXT("SizeHidden"))->GetDesiredSize(), FVector2D());
}

TEST_F(WidgetLayerTest, ClickGoesToTheTopmostWidgetAndItsHandlerBoundByName)
{
	// Both panels come from the same layout and cover each other exactly, so only the Z order can
	// decide which one is clicked.
	UKalvTestPanel* Below = MakePanel(0);
	UKalvTestPanel* Above = MakePanel(1);
	ASSERT_TRUE(FUIDriver::Click(TEXT("TestPanel/ButCerrar")));
	EXPECT_EQ(Above->Clicks, 1);
	EXPECT_EQ(Below->Clicks, 0);
	// The button took the press: the border under it saw nothing.
	EXPECT_EQ(Above->BorderPresses, 0);

	// Equal Z: the later one is on top.
	UKalvTestPanel* Later = MakePanel(1);
	FVector2D At;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("TestPanel/ButCerrar"), At));
	// Pressing at a point instead of by path leaves the choice among the three overlapping panels
	// to hit testing.
	FUIDriver::MouseDown(At);
	FUIDriver::MouseUp(At);
	EXPECT_EQ(Later->Clicks, 1);
	EXPECT_EQ(Above->Clicks, 1);
	TArray<UUserWidget*> Order = FSlateApplication::Get().GetViewportWidgets();
	ASSERT_EQ(Order.Num(), 3);
	// The list runs from the bottom up: Z 0 first, then the two panels of Z 1 in the order they
	// were added.
	EXPECT_EQ(Order[0], Below);
	EXPECT_EQ(Order[2], Later);
}

TEST_F(WidgetLayerTest, UnhandledPressBubblesToTheParent)
{
	UKalvTestPanel* Panel = MakePanel();
	UTextBlock* Title = Child<UTextBlock>(Panel, TEXT("TextTitulo"));
	// Makes the title itself a target for the pointer, so that the press starts there and not at
	// the border.
	Title->SetVisibility(ESlateVisibility::Visible);
	FSlateApplication::Get().Layout();
	const TArray<UWidget*> Path = FSlateApplication::Get().HitTest(Title->GetCachedGeometry().LocalToAbsolute(FVector2D(2, 2)));
	ASSERT_FALSE(Path.IsEmpty());
	// The path ends with the innermost widget under the point.
	EXPECT_EQ(Path.Last(), Title);
	ASSERT_TRUE(FUIDriver::Click(TEXT("TestPanel/TextTitulo")));
	// The title has no handler of its own, so the press goes on up to the border, whose handler
	// counts it once.
	EXPECT_EQ(Panel->BorderPresses, 1);
	// A hit-test-invisible widget lets the press through to what is under it, here the border itself.
	Title->SetVisibility(ESlateVisibility::HitTestInvisible);
	FUIDriver::Click(TEXT("TestPanel/TextTitulo"));
	EXPECT_EQ(Panel->BorderPresses, 2);
}

TEST_F(WidgetLayerTest, WidgetRemovedInItsOwnHandlerIsSafe)
{
	UKalvTestPanel* Panel = MakePanel();
	Panel->bRemoveSelfOnClick = true;
	TWeakObjectPtr<UKalvTestPanel> Weak(Panel);
	// From here on nothing in the test keeps the panel alive; that is left to the viewport and to
	// whatever holds it while the click is handled.
	Held.Empty();
	ASSERT_TRUE(FUIDriver::Click(TEXT("TestPanel/ButCerrar")));
	// The panel has left the viewport but is not yet collected, so the weak pointer can still be
	// read here.
	EXPECT_EQ(Weak->Clicks, 1);
	EXPECT_FALSE(Weak->IsInViewport());
	// Lets time pass before the collection, so that references held only for the event or the
	// frame can lapse.
	FUIDriver::AdvanceTime(0.1);
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
}

TEST_F(WidgetLayerTest, ListRebuiltInsideItsOwnHandlerIsSafe)
{
	UKalvTestPanel* Panel = MakePanel();
	Panel->bClearBoxOnClick = true;
	// A weak pointer, as the test must not keep alive the button that it expects to be collected.
	TWeakObjectPtr<UWidget> Button(Panel->GetWidgetFromName(FName(TEXT("ButCerrar"))));
	ASSERT_TRUE(FUIDriver::Click(TEXT("TestPanel/ButCerrar")));
	EXPECT_EQ(Panel->Clicks, 1);
	EXPECT_EQ(Child<UPanelWidget>(Panel, TEXT("Caja"))->GetChildrenCount(), 0);
	FUIDriver::AdvanceTime(0.1);
	CollectGarbage();
	// The panel itself is still held; being taken out of the box has to be enough for the button
	// to go.
	EXPECT_FALSE(Button.IsValid());
	EXPECT_EQ(FUIDriver::Find(TEXT("TestPanel/ButCerrar")), nullptr);
}

TEST_F(WidgetLayerTest, CapturedDragFollowsThePointerOutsideAndDoubleClickIsItsOwnEvent)
{
	UKalvTestPanel* Panel = MakePanel();
	UBorder* Border = Child<UBorder>(Panel, TEXT("BorderFondo"));
	// Binding by name works because these three handlers are registered with KFUNC in the class's
	// implementation.
	Border->OnMouseButtonDownEvent.BindUFunction(Panel, FName(TEXT("DragDown")));
	Border->OnMouseMoveEvent.BindUFunction(Panel, FName(TEXT("DragMove")));
	Border->OnMouseDoubleClickEvent.BindUFunction(Panel, FName(TEXT("DragDouble")));
	// Inside the border, which ends at (310, 410), and below its last child, so that the border
	// itself gets the press.
	const FVector2D Start(300, 400);
	FUIDriver::MouseMove(Start);
	FUIDriver::MouseDown(Start);
	EXPECT_EQ(FSlateApplication::Get().GetMouseCaptor(), Border);
	FUIDriver::MouseMove(FVector2D(700, 500));
	// A single entry: the earlier move to Start came with no button held, so DragMove did not
	// record it.
	ASSERT_EQ(Panel->DragMoves.Num(), 1);
	// Far outside the border, in its own local units.
	EXPECT_EQ(Panel->DragMoves[0], FVector2D(690, 490));
	// No handler for the release is bound here, so letting go of the button must end the capture
	// by itself.
	FUIDriver::MouseUp(FVector2D(700, 500));
	EXPECT_EQ(FSlateApplication::Get().GetMouseCaptor(), nullptr);
	// A second press at once, at the same place, is a double click; later it is a press again.
	FUIDriver::MouseDown(Start);
	FUIDriver::MouseUp(Start);
	FUIDriver::MouseDown(Start);
	FUIDriver::MouseUp(Start);
	EXPECT_EQ(Panel->DoubleClicks, 1);
	// A second of pause keeps the next press from pairing with the one before, so the count stays
	// at 1.
	FUIDriver::AdvanceTime(1.0);
	FUIDriver::MouseDown(Start);
	FUIDriver::MouseUp(Start);
	EXPECT_EQ(Panel->DoubleClicks, 1);
}

TEST_F(WidgetLayerTest, TypedTextCommitsWithTheKindOfCommit)
{
	UKalvTestPanel* Panel = MakePanel();
	ASSERT_TRUE(FUIDriver::Type(TEXT("TestPanel/EditableNombre"), TEXT("Ana")));
	// One change for each character typed, each with the whole text so far.
	EXPECT_EQ(Panel->Changes, (TArray<FString>{TEXT("A"), TEXT("An"), TEXT("Ana")}));
	// Deleting one letter and typing it again brings the text back to "Ana" but adds two changes.
	// With the three before, that makes the five that the later check expects.
	FUIDriver::PressKey(EKeys::BackSpace);
	FUIDriver::TypeText(TEXT("a"));
	FUIDriver::PressKey(EKeys::Enter);
	ASSERT_EQ(Panel->Commits.Num(), 1);
	EXPECT_EQ(Panel->Commits[0].Key, TEXT("Ana"));
	EXPECT_EQ(Panel->Commits[0].Value, int32(ETextCommit::OnEnter));
	// A press elsewhere takes the focus away: the user moved it.
	FUIDriver::Click(TEXT("TestPanel/TextTitulo"));
	// That a commit follows here shows that Enter had left the focus in the box.
	ASSERT_EQ(Panel->Commits.Num(), 2);
	EXPECT_EQ(Panel->Commits[1].Value, int32(ETextCommit::OnUserMovedFocus));
	// Focus cleared from code commits as cleared; setting text from code fires no change.
	Child<UEditableTextBox>(Panel, TEXT("EditableNombre"))->SetKeyboardFocus();
	FSlateApplication::Get().ClearKeyboardFocus(EFocusCause::Cleared);
	EXPECT_EQ(Panel->Commits.Last().Value, int32(ETextCommit::OnCleared));
	Child<UEditableTextBox>(Panel, TEXT("EditableNombre"))->SetText(FText::FromString(TEXT("x")));
	EXPECT_EQ(Panel->Changes.Num(), 5);
	// A password box shows bullets.
	UEditableText* Pass = Child<UEditableText>(Panel, TEXT("EditablePass"));
	Pass->SetText(FText::FromString(TEXT("abc")));
	// One bullet, U+2022, for each character of the text, so three for "abc".
	EXPECT_EQ(Pass->GetDisplayedText(), FString::ChrN(3, TCHAR(0x2022)));
}

TEST_F(WidgetLayerTest, DriverReachesANestedUserWidgetByItsClassName)
{
	// A panel nested in another: both have a "ButCerrar".
	UKalvTestPanel* Outer = MakePanel();
	UKalvTestPanel* Inner = MakePanel(0, false);
	Child<UPanelWidget>(Outer, TEXT("Caja"))->AddChild(Inner);
	FSlateApplication::Get().Layout();
	// The inner panel's own name must differ from "TestPanel"; otherwise the paths below could
	// match by name and say nothing about the class.
	ASSERT_NE(Inner->GetName(), FString(TEXT("TestPanel")));
	// A name found among the outer panel's own children wins: the path does not wander into the
	// nested panel, which has a button of the same name.
	EXPECT_EQ(FUIDriver::Find(TEXT("TestPanel/ButCerrar")), Child<UWidget>(Outer, TEXT("ButCerrar")));
	// The nested panel answers to its class name with the "_C" ending and, in the next check,
	// without it.
	EXPECT_EQ(FUIDriver::Find(TEXT("TestPanel/TestPanel_C")), Inner);
	EXPECT_EQ(FUIDriver::Find(TEXT("TestPanel/TestPanel/ButCerrar")), Child<UWidget>(Inner, TEXT("ButCerrar")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("TestPanel/TestPanel/ButCerrar")));
	EXPECT_EQ(Inner->Clicks, 1);
	EXPECT_EQ(Outer->Clicks, 0);
	// A name that is neither a child nor a nested class still finds nothing.
	EXPECT_EQ(FUIDriver::Find(TEXT("TestPanel/TestMenu")), nullptr);
}

TEST_F(WidgetLayerTest, MenuAnchorMakesAFreshMenuEachTime)
{
	UKalvTestPanel* Panel = MakePanel();
	UMenuAnchor* Anchor = Child<UMenuAnchor>(Panel, TEXT("MenuAnchorTest"));
	Anchor->Open(true);
	ASSERT_TRUE(Anchor->IsOpen());
	// Weak, so that the collection after Close() shows whether the anchor or the viewport still
	// holds the old menu.
	TWeakObjectPtr<UWidget> First(Anchor->GetMenuWidget());
	EXPECT_EQ(UKalvTestMenu::Constructions, 1);
	Anchor->Close();
	EXPECT_FALSE(Anchor->IsOpen());
	EXPECT_EQ(UKalvTestMenu::Destructions, 1);
	CollectGarbage();
	EXPECT_FALSE(First.IsValid());
	// The anchor is closed, so toggling opens it, and the second construction shows that the first
	// menu was not kept for reuse.
	Anchor->ToggleOpen();
	EXPECT_EQ(UKalvTestMenu::Constructions, 2);
	// The menu is on top and found by the driver; a press elsewhere closes it.
	EXPECT_NE(FUIDriver::Find(TEXT("TestMenu/TextOpcion")), nullptr);
	FUIDriver::Click(TEXT("TestPanel/TextTitulo"));
	EXPECT_FALSE(Anchor->IsOpen());
	EXPECT_EQ(UKalvTestMenu::Destructions, 2);
}

TEST_F(WidgetLayerTest, AComboInsideAMenuPicksWithoutClosingTheMenu)
{
	UKalvTestPanel* Panel = MakePanel();
	UMenuAnchor* Anchor = Child<UMenuAnchor>(Panel, TEXT("MenuAnchorTest"));
	Anchor->Open(false);
	ASSERT_TRUE(Anchor->IsOpen());
	// The menu has only just appeared; the layout pass gives its children the geometry that a
	// click needs.
	FSlateApplication::Get().Layout();
	UComboBoxString* Combo = FUIDriver::Find<UComboBoxString>(TEXT("TestMenu/ComboMenu"));
	ASSERT_NE(Combo, nullptr);
	FUIDriver::Click(TEXT("TestMenu/ComboMenu"));
	ASSERT_TRUE(Combo->IsOpen());
	EXPECT_TRUE(Anchor->IsOpen()) << "opening the list is a press inside the menu";
	FSlateApplication::Get().Layout();
	const FGeometry& G = Combo->OpenList->GetCachedGeometry();
	// Two and a half row heights down is the middle of the third row, whose option is "Tres".
	const FVector2D Tercera = G.LocalToAbsolute(FVector2D(10, Combo->GetRowHeight() * 2.5));
	// The open list is a widget apart from the menu, so a press on it could be taken for a press
	// elsewhere, which would close the menu.
	FUIDriver::MouseDown(Tercera);
	FUIDriver::MouseUp(Tercera);
	EXPECT_EQ(Combo->GetSelectedOption(), TEXT("Tres"));
	EXPECT_FALSE(Combo->IsOpen());
	EXPECT_TRUE(Anchor->IsOpen()) << "a pick in the menu's own list closed the menu";
	// Outside both, the menu goes as before.
	FUIDriver::Click(TEXT("TestMenu/ComboMenu"));
	ASSERT_TRUE(Combo->IsOpen());
	// The title belongs to the panel below, outside both the menu and the list, so this press
	// closes the menu even with the combo open.
	FUIDriver::Click(TEXT("TestPanel/TextTitulo"));
	EXPECT_FALSE(Anchor->IsOpen());
}

TEST_F(WidgetLayerTest, ScrollBoxScrollsByTheWheelAndReportsIt)
{
	UKalvTestPanel* Panel = MakePanel();
	UScrollBox* Scroll = Child<UScrollBox>(Panel, TEXT("ScrollLista"));
	// The furthest offset there is: the height of the rows less the height of the box.
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffsetOfEnd(), 90.0f);
	ASSERT_TRUE(FUIDriver::Scroll(TEXT("TestPanel/ScrollLista"), -1.0f));
	ASSERT_EQ(Panel->Scrolls.Num(), 1);
	// One step of the wheel moves the content by 48 units; a negative step goes down the list.
	EXPECT_FLOAT_EQ(Panel->Scrolls[0], 48.0f);
	FUIDriver::Scroll(TEXT("TestPanel/ScrollLista"), -1.0f);
	// Two steps would make 96, which is past the end, so the offset stops at 90. It did move, so
	// this step is still reported as the second entry.
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 90.0f);
	// At the end the wheel is not taken and nothing is reported.
	FUIDriver::Scroll(TEXT("TestPanel/ScrollLista"), -1.0f);
	EXPECT_EQ(Panel->Scrolls.Num(), 2);
	// From code: no event; the children move with the offset.
	Scroll->ScrollToStart();
	FSlateApplication::Get().Layout();
	// At offset 0 the first row starts exactly at the top of the box, but only once a layout pass
	// has moved it there.
	EXPECT_NEAR(Rect(Child<UWidget>(Panel, TEXT("Fila0"))).Top, Rect(Scroll).Top, 1e-6);
	Scroll->ScrollWidgetIntoView(Child<UWidget>(Panel, TEXT("Fila2")));
	// Bringing "Fila2" into view takes the box to its end, again without an event, so the count of
	// reports stays at 2.
	EXPECT_FLOAT_EQ(Scroll->GetScrollOffset(), 90.0f);
	EXPECT_EQ(Panel->Scrolls.Num(), 2);
}

TEST_F(WidgetLayerTest, RichTextRunTakesItsStyleFromTheTable)
{
	UKalvTestPanel* Panel = MakePanel();
	URichTextBlock* Rich = Child<URichTextBlock>(Panel, TEXT("RichTexto"));
	const TArray<URichTextBlock::FRun>& Runs = Rich->GetRuns();
	ASSERT_EQ(Runs.Num(), 3);
	EXPECT_EQ(Runs[0].Text, TEXT("Normal "));
	EXPECT_EQ(Runs[1].Text, TEXT("rojo"));
	EXPECT_EQ(Runs[1].StyleName, FName(TEXT("Rojo")));
	EXPECT_EQ(Runs[1].Style.ColorAndOpacity.GetSpecifiedColor(), FLinearColor(FColor(255, 0, 0)));
	EXPECT_FLOAT_EQ(Runs[1].Style.Font.Size, 14.0f);
	EXPECT_FLOAT_EQ(Runs[0].Style.Font.Size, 10.0f);
	// The styled run follows the plain one on the same line, so its position is further to the
	// right.
	EXPECT_GT(Runs[1].Position.X, Runs[0].Position.X);
	EXPECT_EQ(Rich->GetPlainText(), TEXT("Normal rojo fin"));
	// A style the table does not have shows in the default style; markup characters escape.
	Rich->SetText(FText::FromString(TEXT("<Nada>x</> &lt;b&gt;")));
	// The unknown style still forms a run of its own. The escaped brackets turn into plain
	// characters within the second run and do not open a tag.
	ASSERT_EQ(Rich->GetRuns().Num(), 2);
	EXPECT_EQ(Rich->GetRuns()[0].StyleName, FName(TEXT("Default")));
	EXPECT_EQ(Rich->GetRuns()[1].Text, TEXT(" <b>"));
}

TEST_F(WidgetLayerTest, RichTextWrapsALongRunAtItsWords)
{
	UKalvTestPanel* Panel = MakePanel();
	URichTextBlock* Rich = Child<URichTextBlock>(Panel, TEXT("RichTexto"));
	Rich->SetText(FText::FromString(TEXT("uno dos tres cuatro cinco seis siete ocho nueve diez <Rojo>once doce</>")));
	// The height of one line, taken from a run that is not wrapped yet; the checks below count
	// lines with it.
	const double Linea = Rich->GetRuns()[0].Size.Y;
	const FVector2D Entero = Rich->ComputeDesiredSize();
	// Lines no wider than a third of the whole width cannot hold the text in fewer than three
	// lines.
	Rich->SetWrapTextAt(float(Entero.X / 3));
	const FVector2D Envuelto = Rich->ComputeDesiredSize();
	EXPECT_LE(Envuelto.X, Entero.X / 3 + 1e-6) << "no line is wider than the wrap";
	EXPECT_GE(Envuelto.Y, 3 * Linea - 1e-6) << "the words go on below";
	// The runs stay as the markup has them; only what is painted is cut.
	ASSERT_EQ(Rich->GetRuns().Num(), 2);
	EXPECT_EQ(Rich->GetRuns()[0].Text, TEXT("uno dos tres cuatro cinco seis siete ocho nueve diez "));
	EXPECT_EQ(Rich->GetPlainText(), TEXT("uno dos tres cuatro cinco seis siete ocho nueve diez once doce"));
	// Blanks that end a line take no width: a wrap just wider than "uno dos" holds both words.
	Rich->SetText(FText::FromString(TEXT("uno dos")));
	// A wrap width of 0 turns wrapping off, which gives the true width of the two words.
	Rich->SetWrapTextAt(0);
	const double DosPalabras = Rich->ComputeDesiredSize().X;
	Rich->SetText(FText::FromString(TEXT("uno dos tres")));
	// If the blank after "dos" counted, the first line would measure more than the two words, or
	// "dos" would drop to the second line beside "tres".
	Rich->SetWrapTextAt(float(DosPalabras + 1));
	EXPECT_NEAR(Rich->ComputeDesiredSize().X, DosPalabras, 1e-6);
	EXPECT_NEAR(Rich->ComputeDesiredSize().Y, 2 * Linea, 1e-6);
	// A word wider than a whole line is cut where the line ends, line after line.
	const TCHAR* const Enlace = TEXT("https://www.example.com/analisis/larguisimo");
	Rich->SetText(FText::FromString(Enlace));
	Rich->SetWrapTextAt(0);
	// The full width of the uncut word, from which the number of lines it needs is worked out
	// below.
	const double Ancho = Rich->ComputeDesiredSize().X;
	Rich->SetText(FText::FromString(FString(TEXT("a ")) + Enlace + TEXT(" b")));
	Rich->SetWrapTextAt(60);
	const FVector2D Cortado = Rich->ComputeDesiredSize();
	EXPECT_LE(Cortado.X, 60 + 1e-6);
	// A word 250 wide cut at 60 fills five lines, and "a" stands on a line before it, so at least
	// six. The check allows more but does not ask for a line of its own for "b", which may fit
	// after the last piece.
	EXPECT_GE(Cortado.Y, (1 + FMath::CeilToDouble(Ancho / 60)) * Linea - 1e-6) << "\"a\", then the cut word";
}

TEST_F(WidgetLayerTest, ScreenshotShowsTheBorderColour)
{
	UKalvTestPanel* Panel = MakePanel();
	UBorder* Border = Child<UBorder>(Panel, TEXT("BorderFondo"));
	int32 Width = 0, Height = 0;
	TArray<FColor> Pixels;
	// Copies the size and the pixels into locals, which are checked once the delegate has been
	// called.
	FDelegateHandle H = UGameViewportClient::OnScreenshotCaptured().AddLambda(
	    [&](int32 W, int32 Hh, const TArray<FColor>& C)
	    {
		    Width = W;
		    Height = Hh;
		    Pixels = C;
	    });
	// The order matters: the request comes first, then the paint that makes the frame, then the
	// delivery that hands its pixels to the delegate.
	FScreenshotRequest::RequestScreenshot(false, false);
	FKalvWidgetLayer::PaintNow();
	FKalvWidgetLayer::DeliverScreenshot();
	// The lambda refers to locals of this test, so it must be gone before they are, and before a
	// failing assertion below can return early.
	UGameViewportClient::OnScreenshotCaptured().Remove(H);
	ASSERT_EQ(Width, 800);
	ASSERT_EQ(Height, 600);
	// Pixels lie row by row without gaps, (x, y) at y * 800 + x: (300, 400) is at index 320300.
	ASSERT_EQ(Pixels.Num(), 800 * 600);
	// Below the border's last child, inside the border; and outside it the black of the viewport.
	EXPECT_EQ(Pixels[400 * 800 + 300], FColor(255, 0, 0));
	EXPECT_EQ(Pixels[500 * 800 + 500], FColor(0, 0, 0));
	Border->SetBrushColor(FLinearColor(FColor(0, 128, 255)));
	// No paint is called between the new colour and this read, so the driver has to bring the
	// frame up to date itself.
	EXPECT_EQ(FUIDriver::GetPixel(300, 400), FColor(0, 128, 255));
	const FString Png = FPaths::Combine(FString(testing::TempDir()), TEXT("umg-panel.png"));
	EXPECT_TRUE(FUIDriver::Screenshot(Png));
	EXPECT_TRUE(FPaths::FileExists(Png));
}

TEST_F(WidgetLayerTest, ImageBrushesPaintTheirResource)
{
	UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>();
	// The target is filled with plain blue, so a blue pixel in the widget can only have come from
	// it.
	Target->ClearColor = FLinearColor(FColor(0, 0, 255));
	Target->InitAutoFormat(4, 4);
	UMaterial* Material = NewObject<UMaterial>();
	// The material's one texture parameter is the same target, so the material case has to come
	// out blue as well.
	Material->TextureParameters.Add(FName(TEXT("Base Texture")), TObjectPtr<UObject>(Target));

	UUserWidget* Root = CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), UUserWidget::StaticClass());
	Held.Add(Root);
	// There is no layout file here: the tree is built by hand, and its root is set before the
	// widget is shown.
	UCanvasPanel* Canvas = Root->WidgetTree->ConstructWidget<UCanvasPanel>();
	Root->WidgetTree->RootWidget = Canvas;
	UImage* Image = Root->WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), FName(TEXT("Imagen")));
	UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Image);
	// The image covers (100, 100) to (150, 150); the cases read its centre at (125, 125) and the
	// empty canvas at (90, 90).
	Slot->SetPosition(FVector2D(100, 100));
	Slot->SetSize(FVector2D(50, 50));
	Root->AddToViewport(0);

	struct FCase
	{
		const char* What;
		std::function<void()> Set;
		FColor Expected;
	};
	const FCase Cases[] = {
	    {"render target", [&] { Image->SetBrushResourceObject(Target); }, FColor(0, 0, 255)},
	    {"material", [&] { Image->SetBrushFromMaterial(Material); }, FColor(0, 0, 255)},
	    {"tinted colour",
	        [&]
	        {
		        // Takes away the material of the case before, as the cases share one image;
		        // otherwise the tint would colour that material and not fill the box by itself.
		        Image->SetBrushResourceObject(nullptr);
		        Image->SetColorAndOpacity(FLinearColor(FColor(0, 255, 0)));
	        },
	        FColor(0, 255, 0)},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.What);
		C.Set();
		EXPECT_EQ(FUIDriver::GetPixel(125, 125), C.Expected);
		EXPECT_EQ(FUIDriver::GetPixel(90, 90), FColor(0, 0, 0));
	}
	// A dynamic material is made once from the brush's material and kept as the brush.
	Image->SetBrushFromMaterial(Material);
	UMaterialInstanceDynamic* Dynamic = Image->GetDynamicMaterial();
	ASSERT_NE(Dynamic, nullptr);
	EXPECT_EQ(Image->GetDynamicMaterial(), Dynamic);
	EXPECT_EQ(Image->GetBrush().GetResourceObject(), Dynamic);
}

TEST_F(WidgetLayerTest, ControlsReportWhatTheUserDoesNotWhatCodeSets)
{
	UKalvTestPanel* Panel = MakePanel();
	UCheckBox* Check = Child<UCheckBox>(Panel, TEXT("CheckRecordar"));
	UComboBoxString* Combo = Child<UComboBoxString>(Panel, TEXT("ComboTipo"));
	USpinBox* Spin = Child<USpinBox>(Panel, TEXT("SpinEscala"));
	Check->OnCheckStateChanged.AddDynamic(Panel, &UKalvTestPanel::CheckChanged);
	Combo->OnSelectionChanged.AddDynamic(Panel, &UKalvTestPanel::ComboChanged);
	Spin->OnValueChanged.AddDynamic(Panel, &UKalvTestPanel::SpinChanged);
	Spin->OnValueCommitted.AddDynamic(Panel, &UKalvTestPanel::SpinCommitted);

	// The layout starts the box checked and the spin box at 1.5, so both calls are real changes
	// and the empty list means that they were not reported.
	Check->SetIsChecked(false);
	Spin->SetValue(2.0f);
	EXPECT_TRUE(Panel->Events.IsEmpty());
	// Turns the box on again, which gives the first entry, "check 1".
	FUIDriver::Click(TEXT("TestPanel/CheckRecordar"));
	EXPECT_TRUE(Check->IsChecked());

	// Selecting from code reports Direct; picking from the open list reports a mouse click.
	Combo->SetSelectedOption(TEXT("Tres"));
	FUIDriver::Click(TEXT("TestPanel/ComboTipo"));
	ASSERT_TRUE(Combo->IsOpen());
	UComboBoxList* List = Cast<UComboBoxList>(Combo->OpenList.Get());
	ASSERT_NE(List, nullptr);
	// The list has just opened; without a layout pass its geometry could not tell where its rows
	// are.
	FSlateApplication::Get().Layout();
	const FGeometry& G = List->GetCachedGeometry();
	// Half a row height down is the middle of the first row, whose option is "Uno".
	const FVector2D FirstRow = G.LocalToAbsolute(FVector2D(10, Combo->GetRowHeight() * 0.5));
	FUIDriver::MouseDown(FirstRow);
	FUIDriver::MouseUp(FirstRow);
	EXPECT_FALSE(Combo->IsOpen());
	EXPECT_EQ(Combo->GetSelectedOption(), TEXT("Uno"));

	// A click without a drag types into the spin box; Enter commits, clamped to its range.
	FUIDriver::Click(TEXT("TestPanel/SpinEscala"));
	EXPECT_TRUE(Spin->IsEditingText());
	FUIDriver::TypeText(TEXT("9"));
	FUIDriver::PressKey(EKeys::Enter);
	// The typed 9 is cut to the upper end of the range, 3, before the events go out, so both the
	// change and the commit report 3.
	EXPECT_FLOAT_EQ(Spin->GetValue(), 3.0f);
	// Compares the whole list, so an event that is missing, doubled or out of order fails the
	// test.
	EXPECT_EQ(Panel->Events, (TArray<FString>{TEXT("check 1"), FString::Printf(TEXT("combo Tres %d"), int32(ESelectInfo::Direct)),
	                             FString::Printf(TEXT("combo Uno %d"), int32(ESelectInfo::OnMouseClick)), TEXT("spin changed 3"),
	                             FString::Printf(TEXT("spin committed 3 %d"), int32(ETextCommit::OnEnter))}));
}

TEST_F(WidgetLayerTest, PanelsPlaceTheirChildren)
{
	UUserWidget* Root = CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), UUserWidget::StaticClass());
	Held.Add(Root);
	UWidgetTree* T = Root->WidgetTree;
	UCanvasPanel* Canvas = T->ConstructWidget<UCanvasPanel>();
	T->RootWidget = Canvas;
	// The size given here counts only where the parent asks for it, as in the auto parts of a box
	// or grid; a canvas slot with a size of its own overrides it.
	auto Spacer = [&](double W, double H)
	{
		USpacer* S = T->ConstructWidget<USpacer>();
		S->SetSize(FVector2D(W, H));
		return S;
	};
	// Canvas: centred point anchor with alignment; stretched anchors with insets.
	USpacer* Centred = Spacer(10, 10);
	UCanvasPanelSlot* C1 = Canvas->AddChildToCanvas(Centred);
	// The anchor is the middle of the viewport, (400, 300). An alignment of one half moves the 100
	// by 40 child back by (50, 20), which puts its top left corner at (350, 280).
	C1->SetAnchors(FAnchors(0.5f, 0.5f));
	C1->SetAlignment(FVector2D(0.5, 0.5));
	C1->SetPosition(FVector2D(0, 0));
	C1->SetSize(FVector2D(100, 40));
	USpacer* Stretched = Spacer(10, 10);
	UCanvasPanelSlot* C2 = Canvas->AddChildToCanvas(Stretched);
	// Stretched across and fixed to the bottom edge, the four offsets change meaning: left and
	// right are insets, so the child runs from 10 to 790, while top is a position and bottom a
	// height, so it runs from 600 - 50 = 550 down 50 to 600.
	C2->SetAnchors(FAnchors(0, 1, 1, 1));
	C2->SetOffsets(FMargin(10, -50, 10, 50));
	// Box: fill weights share what auto children leave.
	UHorizontalBox* Box = T->ConstructWidget<UHorizontalBox>();
	UCanvasPanelSlot* C3 = Canvas->AddChildToCanvas(Box);
	C3->SetSize(FVector2D(300, 20));
	USpacer* Auto = Spacer(60, 20);
	USpacer* One = Spacer(1, 1);
	USpacer* Two = Spacer(1, 1);
	Box->AddChildToHorizontalBox(Auto);
	// The auto child takes 60 of the 300, which leaves 240 for weights 1 and 2: 80 for the first,
	// from 60 to 140, and 160 for the second, from 140 to 300.
	UHorizontalBoxSlot* S1 = Box->AddChildToHorizontalBox(One);
	S1->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
	UHorizontalBoxSlot* S2 = Box->AddChildToHorizontalBox(Two);
	FSlateChildSize Double(ESlateSizeRule::Fill);
	Double.Value = 2.0f;
	S2->SetSize(Double);
	// Grid: a filled column next to an auto one; a switcher shows one child.
	UGridPanel* Grid = T->ConstructWidget<UGridPanel>();
	UCanvasPanelSlot* C4 = Canvas->AddChildToCanvas(Grid);
	C4->SetPosition(FVector2D(0, 100));
	C4->SetSize(FVector2D(200, 50));
	USpacer* G0 = Spacer(30, 50);
	USpacer* G1 = Spacer(5, 50);
	Grid->AddChildToGrid(G0, 0, 0);
	Grid->AddChildToGrid(G1, 0, 1);
	// The first column keeps the 30 its child asks for, and the filled one takes the remaining 170
	// of the 200.
	Grid->SetColumnFill(1, 1.0f);
	UWidgetSwitcher* Switcher = T->ConstructWidget<UWidgetSwitcher>();
	Canvas->AddChildToCanvas(Switcher);
	USpacer* PageA = Spacer(5, 5);
	USpacer* PageB = Spacer(5, 5);
	Switcher->AddChild(PageA);
	Switcher->AddChild(PageB);
	// Index 1 is the second page added, so PageA is the one left out.
	Switcher->SetActiveWidgetIndex(1);
	Root->AddToViewport(0);
	FSlateApplication::Get().Layout();

	struct FCase
	{
		const char* What;
		UWidget* Widget;
		FSlateRect Expected;
	};
	const FCase Cases[] = {
	    {"centred", Centred, FSlateRect(350, 280, 450, 320)},
	    {"stretched", Stretched, FSlateRect(10, 550, 790, 600)},
	    {"auto", Auto, FSlateRect(0, 0, 60, 20)},
	    {"fill 1", One, FSlateRect(60, 0, 140, 20)},
	    {"fill 2", Two, FSlateRect(140, 0, 300, 20)},
	    {"grid auto", G0, FSlateRect(0, 100, 30, 150)},
	    {"grid fill", G1, FSlateRect(30, 100, 200, 150)},
	};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(C.What);
		const FSlateRect R = Rect(C.Widget);
		EXPECT_NEAR(R.Left, C.Expected.Left, 1e-6);
		EXPECT_NEAR(R.Top, C.Expected.Top, 1e-6);
		EXPECT_NEAR(R.Right, C.Expected.Right, 1e-6);
		EXPECT_NEAR(R.Bottom, C.Expected.Bottom, 1e-6);
	}
	// Only the active page is laid out and hit; the switcher is as large as its largest page.
	EXPECT_EQ(FSlateApplication::Get().HitTest(FVector2D(2, 2)).Contains(PageA), false);
	EXPECT_EQ(Switcher->GetActiveWidget(), PageB);
	// A render transform moves what is drawn and hit, and the geometry events get.
	Centred->SetRenderTransformAngle(90.0f);
	Centred->SetVisibility(ESlateVisibility::Visible);
	FSlateApplication::Get().Layout();
	const FGeometry& Turned = Centred->GetCachedGeometry();
	EXPECT_TRUE(Turned.IsUnderLocation(FVector2D(400, 340)));
	EXPECT_FALSE(Turned.IsUnderLocation(FVector2D(440, 300)));
	// Going to the screen and back must return the same local point, which shows that the inverse
	// includes the turn.
	EXPECT_TRUE(Turned.AbsoluteToLocal(Turned.LocalToAbsolute(FVector2D(7, 3))).Equals(FVector2D(7, 3), 1e-9));
}
