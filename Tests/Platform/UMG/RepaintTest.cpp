/*
 * Makes small changes to a shown panel and checks which rectangles the widget layer paints for the
 * next frame. The fixture puts one test panel on an 800 by 600 viewport and paints it once, so
 * that a test starts with nothing pending. Frame() then ticks, paints and returns the painted
 * region, which Covers and Within judge from both sides. The long sequence test goes further and
 * compares the frame surface, pixel by pixel, with a second surface painted whole. The application
 * object, the default UI settings and the show-repaints flag are shared by the process, so SetUp
 * puts them to known values before it builds the panel.
 */
#include "Backend/UIDriver.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/Painter.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "TestWidgets.h"
#include "UMG/Controls.h"
#include "UMG/Panels.h"

#include <functional>
#include <gtest/gtest.h>

// Painting only what changed: which rectangles a change paints again, and that a frame painted piece by
// piece holds the same pixels as one painted whole.
namespace
{
	class RepaintTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FSlateApplication::Get().Reset();
			FSlateApplication::Get().SetViewportSize(FIntPoint(800, 600));
			// With the DPI curve off and a scale of 1, one widget unit is one pixel, so widget
			// bounds compare directly with painted rectangles and fixed points such as (20, 400)
			// fall where the tests expect them.
			GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
			GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
			FKalvWidgetLayer::SetShowRepaints(false);
			Panel = MakePanel();
			// Away from every widget, then one whole frame to start from.
			FUIDriver::MouseMove(FVector2D(700, 580));
			// Without this frame, the first Frame() of a test would return the panel's own first
			// painting instead of the change under test.
			Frame();
		}
		void TearDown() override
		{
			FSlateApplication::Get().Reset();
			// The scale case leaves 1.25 in this settings object, which tests of other fixtures
			// read too.
			GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
			// The strong references go first; panels still held here would survive the collection.
			Held.Empty();
			CollectGarbage();
		}

		// Held keeps the panel alive even after a test takes it out of the viewport. Each call
		// uses Z order 0, so a second panel lies above the first only because it was added later.
		UKalvTestPanel* MakePanel()
		{
			UClass* Class = LoadClass<UUserWidget>(nullptr, TestPanelPath);
			UKalvTestPanel* P = CreateWidget<UKalvTestPanel>(static_cast<UObject*>(nullptr), Class);
			P->AddToViewport(0);
			Held.Add(P);
			return P;
		}
		template <typename T>
		T* Child(const TCHAR* Name)
		{
			// Null when the layout has no such name or the widget is of another type. Callers use
			// the result at once, so the names must match the layout. It searches only Panel; the
			// children of a second panel are looked up by hand.
			return Cast<T>(Panel->GetWidgetFromName(FName(Name)));
		}
		// One frame of the widget layer; what it painted.
		TArray<FPainterRect> Frame()
		{
			// The tick comes first so that its changes are in this paint. The region is read after
			// PaintNow() and belongs to that paint; an empty array means that nothing needed
			// painting.
			FSlateApplication::Get().Tick(1.f / 60.f);
			FKalvWidgetLayer::PaintNow();
			return FSlateApplication::Get().GetLastPaintedRegion();
		}
		// One painted rectangle must hold all of R. Two that cover it only together do not count,
		// so a false answer does not prove that R was left alone.
		static bool Covers(const TArray<FPainterRect>& Region, const FSlateRect& R)
		{
			for (const FPainterRect& P : Region)
			{
				if (P.X <= R.Left && P.Y <= R.Top && P.X + P.Width >= R.Right && P.Y + P.Height >= R.Bottom)
				{
					return true;
				}
			}
			return false;
		}
		// Allows one pixel on each side, since rounding to whole pixels can widen a rectangle:
		// bounds from 10.4 to 50.6 painted as 10 to 51 still pass. An empty region is within
		// everything, so callers check for emptiness first.
		static bool Within(const TArray<FPainterRect>& Region, const FSlateRect& R)
		{
			for (const FPainterRect& P : Region)
			{
				if (P.X < R.Left - 1 || P.Y < R.Top - 1 || P.X + P.Width > R.Right + 1 || P.Y + P.Height > R.Bottom + 1)
				{
					return false;
				}
			}
			return true;
		}
		// The smallest rectangle that holds both, along with whatever lies between them.
		static FSlateRect Union(const FSlateRect& A, const FSlateRect& B)
		{
			return FSlateRect(
			    FMath::Min(A.Left, B.Left), FMath::Min(A.Top, B.Top), FMath::Max(A.Right, B.Right), FMath::Max(A.Bottom, B.Bottom));
		}
		static int64 Area(const TArray<FPainterRect>& Region)
		{
			int64 A = 0;
			for (const FPainterRect& P : Region)
			{
				A += P.Area();
			}
			return A;
		}

		UKalvTestPanel* Panel = nullptr;
		TArray<TObjectPtr<UUserWidget>> Held;
	};
}

TEST_F(RepaintTest, UnchangedFramePaintsNothing)
{
	TArray<FColor> Before;
	FKalvWidgetLayer::GetFrameSurface().ReadPixels(Before);
	// An empty region says that no rectangle was reported; an unchanged revision also shows that
	// the surface itself was not written to.
	const uint64 Revision = FKalvWidgetLayer::GetFrameSurface().GetRevision();
	for (int32 I = 0; I < 5; ++I)
	{
		EXPECT_TRUE(Frame().IsEmpty()) << "frame " << I;
	}
	EXPECT_EQ(FKalvWidgetLayer::GetFrameSurface().GetRevision(), Revision);
	TArray<FPainterRect> Damage;
	// Takes the damage left by the whole frame of SetUp, so that the second call can report only
	// what the PaintNow() between them added.
	FKalvWidgetLayer::TakeFrameDamage(Damage);
	FKalvWidgetLayer::PaintNow();
	EXPECT_FALSE(FKalvWidgetLayer::TakeFrameDamage(Damage)) << "nothing to show";
	// Reading state marks nothing.
	UTextBlock* Title = Child<UTextBlock>(TEXT("TextTitulo"));
	(void)Title->GetText();
	(void)Title->GetDesiredSize();
	(void)Child<UButton>(TEXT("ButCerrar"))->IsHovered();
	EXPECT_FALSE(FSlateApplication::Get().HasPendingRepaint());
	EXPECT_TRUE(Frame().IsEmpty());
}

TEST_F(RepaintTest, TextChangeDirtiesItsRectangleAndItsParentsWhenItsSizeChanges)
{
	UTextBlock* Title = Child<UTextBlock>(TEXT("TextTitulo"));
	UButton* Button = Child<UButton>(TEXT("ButCerrar"));
	UWidget* Box = Child<UWidget>(TEXT("Caja"));
	struct FCase
	{
		const TCHAR* Text;
		// Whether the siblings of the text have to move, which decides which of the two groups of
		// checks applies.
		bool bSizeChanges;
	};
	// Each case starts from the text the one before it left. "Tituli" stays on one line, the
	// second text adds a line and pushes the button down, and the third takes that line away, so
	// the button moves up again.
	const FCase Cases[] = {{TEXT("Tituli"), false}, {TEXT("Titulo\nen dos lineas"), true}, {TEXT("Titulo"), true}};
	for (const FCase& C : Cases)
	{
		SCOPED_TRACE(FString(C.Text).ToUtf8());
		FSlateRect Old;
		// Has to be read before Frame(), which paints the title with its new text and so replaces
		// its last bounds.
		ASSERT_TRUE(Title->GetLastPaintBounds(Old));
		const FSlateRect ButtonBefore = Button->GetPaintBounds();
		Title->SetText(FText::FromString(C.Text));
		const TArray<FPainterRect> Painted = Frame();
		ASSERT_FALSE(Painted.IsEmpty());
		const FSlateRect New = Title->GetPaintBounds();
		EXPECT_TRUE(Covers(Painted, New));
		if (!C.bSizeChanges)
		{
			// Only the text's own place: the button below it is not painted.
			EXPECT_TRUE(Within(Painted, Union(Old, New)));
			EXPECT_FALSE(Covers(Painted, ButtonBefore));
		}
		else
		{
			// The siblings moved: where they were and where they are now, inside the parent.
			EXPECT_TRUE(Covers(Painted, ButtonBefore));
			EXPECT_TRUE(Covers(Painted, Button->GetPaintBounds()));
			EXPECT_TRUE(Within(Painted, Box->GetPaintBounds()));
		}
		EXPECT_TRUE(Frame().IsEmpty()) << "the change is painted once";
	}
}

TEST_F(RepaintTest, HoverInAndOutRepaintsTheButtonTwice)
{
	UButton* Button = Child<UButton>(TEXT("ButCerrar"));
	const FSlateRect Bounds = Button->GetPaintBounds();
	const FVector2D Centre((Bounds.Left + Bounds.Right) / 2, (Bounds.Top + Bounds.Bottom) / 2);
	// Over it, resting, moving inside it, out, resting.
	const FVector2D Path[] = {Centre, Centre, Centre + FVector2D(1, 0), Centre + FVector2D(2, 1), FVector2D(700, 580), FVector2D(701, 580)};
	// Of the six moves only the first, which enters the button, and the fifth, which leaves it,
	// change how it looks. Painting after each move keeps the two changes from merging into one
	// repaint.
	int32 Repaints = 0;
	for (const FVector2D& P : Path)
	{
		FUIDriver::MouseMove(P);
		const TArray<FPainterRect> Painted = Frame();
		if (!Painted.IsEmpty())
		{
			++Repaints;
			EXPECT_TRUE(Within(Painted, Bounds));
		}
	}
	EXPECT_EQ(Repaints, 2);
}

TEST_F(RepaintTest, ResizeScaleAndThemeRepaintAll)
{
	// The changes add up: the scale case runs at 1024 by 700, and the theme case at that size and
	// a scale of 1.25. That is why the expected rectangle is taken from GetViewportSize() each
	// time.
	const std::pair<const char*, std::function<void()>> Changes[] = {
	    {"resize", [] { FSlateApplication::Get().SetViewportSize(FIntPoint(1024, 700)); }},
	    {"scale", [] { GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.25f; }},
	    {"theme", [] { FSlateApplication::Get().InvalidateAll(); }},
	};
	for (const auto& [Name, Change] : Changes)
	{
		SCOPED_TRACE(Name);
		Change();
		// The scale case only writes a settings field and tells nobody, so the tick or the paint
		// has to notice the new value by itself.
		const TArray<FPainterRect> Painted = Frame();
		EXPECT_TRUE(FSlateApplication::Get().WasLastPaintWhole());
		const FIntPoint Size = FSlateApplication::Get().GetViewportSize();
		ASSERT_EQ(Painted.Num(), 1);
		EXPECT_TRUE(Painted[0] == (FPainterRect{0, 0, Size.X, Size.Y}));
		EXPECT_EQ(FKalvWidgetLayer::GetFrameSurface().GetWidth(), Size.X);
		EXPECT_TRUE(Frame().IsEmpty());
	}
}

TEST_F(RepaintTest, ScreenshotHoldsTheWholeFrame)
{
	// A small change painted on its own, then the screenshot: the whole frame, painted afresh.
	Child<UTextBlock>(TEXT("TextTitulo"))->SetText(FText::FromString(TEXT("Otro")));
	// The last paint is now a partial one, so WasLastPaintWhole() can hold below only if the
	// screenshot painted again.
	Frame();
	const FString Png = FPaths::Combine(FString(testing::TempDir()), TEXT("repaint-screenshot.png"));
	ASSERT_TRUE(FUIDriver::Screenshot(Png));
	EXPECT_TRUE(FSlateApplication::Get().WasLastPaintWhole());
	EXPECT_TRUE(FPaths::FileExists(Png));
	// The border runs from (10, 10) to (310, 410): (20, 400) is inside it near the lower left
	// corner, and (700, 500) is well outside.
	EXPECT_EQ(FUIDriver::GetPixel(20, 400), FColor(0xFF, 0, 0)) << "the panel's red background";
	EXPECT_EQ(FUIDriver::GetPixel(700, 500), FColor(0, 0, 0)) << "the empty viewport";
}

TEST_F(RepaintTest, IncrementalFramesEqualAFullRepaintAfterEachChange)
{
	// Empty until the steps "second panel" and "image added" fill them. The lambdas capture by
	// reference, so later steps see what earlier ones made; "render target redrawn" and "second's
	// text" must therefore stay behind those two.
	UKalvTestPanel* Second = nullptr;
	TObjectPtr<UTextureRenderTarget2D> Target;
	const std::pair<const char*, std::function<void()>> Steps[] = {
	    {"text", [&] { Child<UTextBlock>(TEXT("TextTitulo"))->SetText(FText::FromString(TEXT("Cotizaciones del dia"))); }},
	    {"text colour", [&] { Child<UTextBlock>(TEXT("TextTitulo"))->SetColorAndOpacity(FSlateColor(FLinearColor::Yellow)); }},
	    {"border colour", [&] { Child<UBorder>(TEXT("BorderFondo"))->SetBrushColor(FLinearColor(0.1f, 0.5f, 0.2f)); }},
	    {"hover", [&] { FUIDriver::Hover(TEXT("TestPanel/ButCerrar")); }},
	    {"hidden", [&] { Child<UWidget>(TEXT("ButCerrar"))->SetVisibility(ESlateVisibility::Hidden); }},
	    {"collapsed", [&] { Child<UWidget>(TEXT("ButCerrar"))->SetVisibility(ESlateVisibility::Collapsed); }},
	    {"shown", [&] { Child<UWidget>(TEXT("ButCerrar"))->SetVisibility(ESlateVisibility::Visible); }},
	    {"typed", [&] { FUIDriver::Type(TEXT("TestPanel/EditableNombre"), TEXT("Bolsa")); }},
	    {"checked", [&] { FUIDriver::Click(TEXT("TestPanel/CheckRecordar")); }},
	    {"scrolled", [&] { FUIDriver::Scroll(TEXT("TestPanel/ScrollLista"), -1.0f); }},
	    {"menu open", [&] { FUIDriver::Click(TEXT("TestPanel/MenuAnchorTest")); }},
	    {"menu closed", [&] { FUIDriver::Click(TEXT("TestPanel/TextTitulo")); }},
	    {"opacity", [&] { Child<UWidget>(TEXT("RichTexto"))->SetRenderOpacity(0.4f); }},
	    {"moved", [&] { Panel->SetPositionInViewport(FVector2D(120, 60), false); }},
	    {"spin dragged", [&] { FUIDriver::Drag(TEXT("TestPanel/SpinEscala"), FVector2D(40, 0)); }},
	    {"slot moved", [&] { Cast<UCanvasPanelSlot>(Child<UWidget>(TEXT("BorderFondo"))->Slot)->SetPosition(FVector2D(30, 20)); }},
	    {"child added",
	        [&]
	        {
		        UTextBlock* Extra = NewObject<UTextBlock>(Panel);
		        Extra->SetText(FText::FromString(TEXT("Fila nueva")));
		        // Put in among the existing rows, so the rows after it move and both their old and
		        // new places need painting.
		        Child<UPanelWidget>(TEXT("Caja"))->InsertChildAt(1, Extra);
	        }},
	    {"image added",
	        [&]
	        {
		        Target = UKismetRenderingLibrary::CreateRenderTarget2D(Panel, 40, 20);
		        UKismetRenderingLibrary::ClearRenderTarget2D(Panel, Target, FLinearColor::Blue);
		        UImage* Image = NewObject<UImage>(Panel);
		        Image->SetBrushResourceObject(Target);
		        Image->SetBrushSize(FVector2D(40, 20));
		        Child<UPanelWidget>(TEXT("Caja"))->InsertChildAt(0, Image);
	        }},
	    // Drawn into from outside the widget layer, as a chart draws its canvas.
	    {"render target redrawn", [&] { UKismetRenderingLibrary::ClearRenderTarget2D(Panel, Target, FLinearColor::Green); }},
	    {"child removed", [&] { Child<UWidget>(TEXT("SpinEscala"))->RemoveFromParent(); }},
	    {"second panel",
	        [&]
	        {
		        Second = MakePanel();
		        Second->SetPositionInViewport(FVector2D(380, 150), false);
	        }},
	    {"second's text",
	        [&] { Cast<UTextBlock>(Second->GetWidgetFromName(TEXT("TextTitulo")))->SetText(FText::FromString(TEXT("Arriba"))); }},
	    {"first removed", [&] { Panel->RemoveFromParent(); }},
	};
	FPainterSurface Whole;
	// Counts the steps painted in pieces. If each step fell back to a whole paint, the pixels
	// would match without testing anything, hence the lower bound after the loop.
	int32 Partial = 0;
	for (const auto& [Name, Step] : Steps)
	{
		SCOPED_TRACE(Name);
		Step();
		Frame();
		// The pieces painted went onto the last frame; now the same frame painted whole, elsewhere.
		Partial += FSlateApplication::Get().WasLastPaintWhole() ? 0 : 1;
		// The count above has to be taken first, because this paint is a whole one too.
		FSlateApplication::Get().Paint(Whole, true);
		TArray<FColor> A, B;
		FKalvWidgetLayer::GetFrameSurface().ReadPixels(A);
		Whole.ReadPixels(B);
		ASSERT_EQ(A.Num(), B.Num());
		const int32 W = Whole.GetWidth();
		// First keeps the index of the first differing pixel so that the message can give its
		// place: index 8120 on a surface 800 wide is (120, 10).
		int32 First = INDEX_NONE, Count = 0;
		for (int32 I = 0; I < A.Num(); ++I)
		{
			if (A[I] != B[I])
			{
				First = First == INDEX_NONE ? I : First;
				++Count;
			}
		}
		EXPECT_EQ(Count, 0) << "first at (" << (First % FMath::Max(W, 1)) << ", " << (First / FMath::Max(W, 1)) << ")";
	}
	// Moving a panel as large as the viewport repaints it all; the other steps prove something.
	EXPECT_GE(Partial, int32(std::size(Steps)) - 3);
	const FString Png = FPaths::Combine(FString(testing::TempDir()), TEXT("repaint-sequence.png"));
	EXPECT_TRUE(FKalvWidgetLayer::GetFrameSurface().SavePng(Png));
}

TEST_F(RepaintTest, ShowRepaintsTintsOnlyWhatWasPainted)
{
	FKalvWidgetLayer::SetShowRepaints(true);
	// Gives anything that switching the tint on may mark a frame of its own, so that the next
	// frame holds the text change alone.
	Frame();
	const FColor Untouched = FUIDriver::GetPixel(700, 500);
	Child<UTextBlock>(TEXT("TextTitulo"))->SetText(FText::FromString(TEXT("Tinte")));
	const TArray<FPainterRect> Painted = Frame();
	ASSERT_FALSE(Painted.IsEmpty());
	FPainterSurface Whole;
	// The same widgets on a separate surface serve as the reference without tint.
	FSlateApplication::Get().Paint(Whole, true);
	// The sample lies just inside the top right corner: for X 10 and width 100 it reads column
	// 108, one row below the top edge.
	const FPainterRect& R = Painted[0];
	EXPECT_NE(FKalvWidgetLayer::GetFrameSurface().GetPixel(R.X + R.Width - 2, R.Y + 1), Whole.GetPixel(R.X + R.Width - 2, R.Y + 1))
	    << "tinted";
	EXPECT_EQ(FKalvWidgetLayer::GetFrameSurface().GetPixel(700, 500), Untouched) << "outside what was painted";
	// The flag outlives this test, and the SetUp of WidgetLayerTest does not clear it.
	FKalvWidgetLayer::SetShowRepaints(false);
}
