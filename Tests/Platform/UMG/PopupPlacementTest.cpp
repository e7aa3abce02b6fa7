// Where menus, combo lists and tooltips open near the viewport's edges.
#include "Backend/UIDriver.h"
#include "TestWidgets.h"

#include <gtest/gtest.h>

namespace
{
	const FVector2D Pantalla(800, 600);

	FString Texto(const FVector2D& V) { return FString::Printf(TEXT("(%.1f, %.1f)"), V.X, V.Y); }
}

TEST(PopupPlacement, AMenuWithoutRoomOpensAcrossItsAnchorOrIsMovedInside)
{
	struct FCaso
	{
		const char* Nombre;
		FSlateRect Ancla;
		// Where the placement asks for the menu (below the anchor unless said).
		FVector2D Pedida;
		FVector2D Tamano;
		FVector2D Esperada;
	};
	const FCaso Casos[] = {
	    {"room below", {100, 100, 180, 120}, {100, 120}, {120, 200}, {100, 120}},
	    // The bottom edge: above the anchor, its bottom on the anchor's top.
	    {"bottom edge", {100, 560, 180, 580}, {100, 580}, {120, 200}, {100, 360}},
	    {"bottom-right corner", {740, 560, 790, 580}, {740, 580}, {120, 200}, {680, 360}},
	    // Too tall for either side: moved up to the bottom edge.
	    {"too tall for both sides", {100, 300, 180, 320}, {100, 320}, {120, 400}, {100, 200}},
	    // Opened above the anchor at the top edge: below it instead.
	    {"top edge, above its anchor", {100, 10, 180, 30}, {100, -190}, {120, 200}, {100, 30}},
	    // A submenu right of its anchor at the right edge: left of it.
	    {"right edge, right of its anchor", {700, 100, 780, 120}, {780, 100}, {120, 200}, {580, 100}},
	    // A list below its anchor at the right edge only moves left.
	    {"right edge, below its anchor", {720, 100, 790, 120}, {720, 120}, {120, 200}, {680, 120}},
	    {"left edge, left of its anchor", {5, 100, 60, 120}, {-115, 100}, {120, 200}, {60, 100}},
	    // Without an anchor: kept inside.
	    {"no anchor", {}, {750, 550}, {120, 200}, {680, 400}},
	};
	for (const FCaso& C : Casos)
	{
		const FVector2D Lugar = FSlateApplication::PlacePopup(C.Pedida, C.Tamano, C.Ancla, Pantalla);
		EXPECT_EQ(Lugar, C.Esperada) << C.Nombre << ": " << Texto(Lugar).ToUtf8();
		EXPECT_GE(Lugar.X, 0.0) << C.Nombre;
		EXPECT_GE(Lugar.Y, 0.0) << C.Nombre;
		EXPECT_LE(Lugar.X + C.Tamano.X, Pantalla.X) << C.Nombre;
		EXPECT_LE(Lugar.Y + C.Tamano.Y, Pantalla.Y) << C.Nombre;
	}
}

TEST(PopupPlacement, ATooltipStaysInsideAndOffAnOpenMenu)
{
	const FVector2D Tamano(90, 20);
	struct FCaso
	{
		const char* Nombre;
		FVector2D Puntero;
		TArray<FSlateRect> Menus;
		FVector2D Esperada;
	};
	const FCaso Casos[] = {
	    {"room below and right", {100, 100}, {}, {112, 118}},
	    {"bottom edge: above the pointer", {100, 590}, {}, {112, 566}},
	    {"right edge: left of the pointer", {790, 100}, {}, {696, 118}},
	    {"bottom-right corner", {790, 590}, {}, {696, 566}},
	    // The pointer on the button that opened a menu below it: the tip goes above the pointer.
	    {"over the menu it opened", {100, 100}, {{90, 110, 250, 300}}, {112, 76}},
	    {"menus below and above", {100, 100}, {{110, 110, 250, 300}, {90, 0, 250, 98}}, {6, 118}},
	};
	for (const FCaso& C : Casos)
	{
		FVector2D Lugar;
		ASSERT_TRUE(FSlateApplication::PlaceToolTip(C.Puntero, Tamano, Pantalla, C.Menus, Lugar)) << C.Nombre;
		EXPECT_EQ(Lugar, C.Esperada) << C.Nombre << ": " << Texto(Lugar).ToUtf8();
		const FSlateRect Caja(Lugar.X, Lugar.Y, Lugar.X + Tamano.X, Lugar.Y + Tamano.Y);
		EXPECT_TRUE(Caja.Left >= 0 && Caja.Top >= 0 && Caja.Right <= Pantalla.X && Caja.Bottom <= Pantalla.Y) << C.Nombre;
		for (const FSlateRect& M : C.Menus)
		{
			EXPECT_FALSE(M.Intersects(Caja)) << C.Nombre;
		}
	}
	// Menus on every side: no tip rather than one over a menu.
	FVector2D Lugar;
	EXPECT_FALSE(FSlateApplication::PlaceToolTip({400, 300}, Tamano, Pantalla, {{0, 0, 800, 600}}, Lugar));
}

namespace
{
	class FPopupsEnPantalla : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FSlateApplication::Get().Reset();
			FSlateApplication::Get().SetViewportSize(FIntPoint(800, 600));
			GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
			GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
			UClass* Clase = LoadClass<UUserWidget>(nullptr, TestPanelPath);
			Panel = CreateWidget<UKalvTestPanel>(static_cast<UObject*>(nullptr), Clase);
			ASSERT_NE(Panel, nullptr);
			Panel->AddToViewport(0);
			FSlateApplication::Get().Layout();
		}
		void TearDown() override
		{
			Panel = nullptr;
			FSlateApplication::Get().Reset();
			CollectGarbage();
		}

		// The panel's box moved so that the named child's top-left corner lands at Donde (viewport pixels).
		void Lleva(const TCHAR* Nombre, const FVector2D& Donde)
		{
			UWidget* W = Panel->GetWidgetFromName(FName(Nombre));
			ASSERT_NE(W, nullptr);
			const FVector2D Ahora = W->GetCachedGeometry().GetAbsolutePosition();
			UCanvasPanelSlot* Ranura = Cast<UCanvasPanelSlot>(Panel->GetWidgetFromName(TEXT("BorderFondo"))->Slot);
			ASSERT_NE(Ranura, nullptr);
			Ranura->SetPosition(Ranura->GetPosition() + Donde - Ahora);
			FUIDriver::AdvanceTime(1.f / 60.f);
		}

		TObjectPtr<UKalvTestPanel> Panel;
	};
}

TEST_F(FPopupsEnPantalla, AComboListAtTheBottomEdgeOpensAboveItsBox)
{
	UComboBoxString* Combo = Cast<UComboBoxString>(Panel->GetWidgetFromName(TEXT("ComboTipo")));
	ASSERT_NE(Combo, nullptr);
	Lleva(TEXT("ComboTipo"), FVector2D(300, 600 - Combo->GetCachedGeometry().GetLocalSize().Y - 4));
	const FSlateRect Caja = FSlateRect::FromGeometry(Combo->GetCachedGeometry());
	ASSERT_TRUE(FUIDriver::Click(TEXT("TestPanel/ComboTipo")));
	ASSERT_TRUE(Combo->IsOpen());
	FUIDriver::AdvanceTime(1.f / 60.f);
	const FSlateRect Lista = FSlateRect::FromGeometry(Combo->OpenList->GetCachedGeometry());
	EXPECT_LE(Lista.Bottom, Caja.Top + 0.5) << "above its box, which stays visible";
	EXPECT_GE(Lista.Top, 0.0);
	EXPECT_NEAR(Lista.Left, Caja.Left, 0.5);
	// Its rows still answer: the first one is chosen.
	FUIDriver::MouseDown(FVector2D(Lista.Left + 10, Lista.Top + Combo->GetRowHeight() * 0.5));
	FUIDriver::MouseUp(FVector2D(Lista.Left + 10, Lista.Top + Combo->GetRowHeight() * 0.5));
	EXPECT_FALSE(Combo->IsOpen());
	EXPECT_EQ(Combo->GetSelectedIndex(), 0);
}

TEST_F(FPopupsEnPantalla, ATooltipAtTheBottomRightCornerIsShownWhole)
{
	UWidget* Boton = Panel->GetWidgetFromName(TEXT("ButCerrar"));
	ASSERT_NE(Boton, nullptr);
	Boton->SetToolTipText(FText::FromString(TEXT("Un consejo bastante largo")));
	const FVector2D Tamano = Boton->GetCachedGeometry().GetLocalSize();
	Lleva(TEXT("ButCerrar"), FVector2D(800, 600) - Tamano);
	const FVector2D Puntero(798, 598);
	FUIDriver::MouseMove(Puntero);
	FUIDriver::AdvanceTime(1.0);
	ASSERT_TRUE(FSlateApplication::Get().GetActiveToolTipText().ToString().Contains(TEXT("consejo")));
	const FSlateRect Tip = FSlateApplication::Get().GetToolTipRect();
	ASSERT_FALSE(Tip.IsEmpty());
	// The painted rectangle has a pixel of margin on each side.
	EXPECT_GE(Tip.Left + 1, 0.0);
	EXPECT_GE(Tip.Top + 1, 0.0);
	EXPECT_LE(Tip.Right - 1, 800.0);
	EXPECT_LE(Tip.Bottom - 1, 600.0);
	EXPECT_FALSE(Tip.ContainsPoint(Puntero)) << "the pointer is not covered";
}
