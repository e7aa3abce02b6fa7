/*
 * Drives the workspace dialog in its two roles, the office chooser (Modo 0) and the go-to menu
 * (Modo 1), and follows each press to the layout it stores and the level it opens. A press only
 * requests the level; the load happens in the frames advanced afterwards, so the pending travel is
 * checked first and the level report later. The office tests then count the charts by tag, which
 * shows that the stored layout decides how many of them the room keeps.
 */
#include "Chart/GraficoStockActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Shell/UserWidLogin.h"
#include "Shell/UserWidWorkSpace.h"
#include "ShellTestSupport.h"

namespace
{
	using FEspacio = FEscritorioPrueba;

	// Asked for on each call, so a count made after a level has opened looks at the new world.
	UWorld* Mundo() { return FEngineLoop::Get().GetWorld(); }

	// The charts of the loaded level with that first tag.
	int32 Graficos(const FString& Etiqueta)
	{
		TArray<AActor*> Todos;
		UGameplayStatics::GetAllActorsOfClass(Mundo(), AGraficoStockActor::StaticClass(), Todos);
		int32 N = 0;
		for (const AActor* A : Todos)
		{
			// The order of the conditions matters: the tag list must be known to hold something
			// before Tags[0] is read.
			N += IsValid(A) && !A->Tags.IsEmpty() && A->Tags[0].ToString() == Etiqueta ? 1 : 0;
		}
		return N;
	}
}

TEST_F(FEspacio, EachButtonSetsTheOfficeLayoutAndOpensItsLevelInBothRoles)
{
	struct FCaso
	{
		int32 Modo;
		const TCHAR* Boton;
		// The layout after the press; -1 unchanged.
		int32 Espacio;
		// The level that opens; null none.
		const TCHAR* Nivel;
	};
	// In the chooser ButtonWorkN stores N - 1 and always opens Room2. In the go-to menu the three
	// buttons that travel all store 3 and differ in the level.
	const FCaso Casos[] = {
	    {0, TEXT("ButtonWork1"), 0, TEXT("/Game/Offices/Levels/Room2")},
	    {0, TEXT("ButtonWork2"), 1, TEXT("/Game/Offices/Levels/Room2")},
	    {0, TEXT("ButtonWork3"), 2, TEXT("/Game/Offices/Levels/Room2")},
	    {0, TEXT("ButtonWork4"), 3, TEXT("/Game/Offices/Levels/Room2")},
	    {0, TEXT("ButCerrar"), -1, nullptr},
	    {1, TEXT("ButtonWork1"), 3, TEXT("/Game/Offices/Levels/Room2")},
	    {1, TEXT("ButtonWork2"), -1, nullptr},
	    {1, TEXT("ButtonWork3"), 3, TEXT("/Game/TV_Studio/Maps/TV_Studio")},
	    {1, TEXT("ButtonWork4"), 3, TEXT("/Game/BolsasCity/Levels/BolsasCity")},
	    {1, TEXT("ButCerrar"), -1, nullptr},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString::Printf(TEXT("%d %s"), C.Modo, C.Boton).ToUtf8());
		// Read again on each pass instead of using the fixture's Hud, since the case before may
		// have opened another level.
		AHUDZendavo* Actual = Juego->HUD.Get();
		ASSERT_NE(Actual, nullptr);
		if (UUserWidget* Login = Actual->VentanaLogin.Get())
		{
			Login->RemoveFromParent();
		}
		// A layout other than the one the press sets.
		Juego->TipoWorkSpace = C.Espacio == 1 ? 2 : 1;
		// Starts at 1, or at 2 when the press should store 1, so a stored value always shows as a
		// change. For -1 it must still be 1 afterwards.
		const int32 Antes = Juego->TipoWorkSpace;
		C.Modo == 1 ? Actual->ButGoTo() : Actual->ButWorkDefino();
		FUIDriver::AdvanceTime(1.f / 60.f);
		const TCHAR* Raiz = C.Modo == 1 ? TEXT("WidgetGoTo") : TEXT("WidgetWorkSapace");
		UUserWidWorkSpace* Dialogo = FUIDriver::Find<UUserWidWorkSpace>(Raiz);
		ASSERT_NE(Dialogo, nullptr);
		EXPECT_EQ(Dialogo->Modo, C.Modo);
		if (C.Modo == 1 && FCString::Strcmp(C.Boton, TEXT("ButtonWork2")) == 0)
		{
			// The go-to menu has no second button of its own: its handler only closes.
			Dialogo->ButtonWork2();
		}
		else
		{
			ASSERT_TRUE(FUIDriver::Click(FString(Raiz) + TEXT("/") + C.Boton));
		}
		EXPECT_EQ(Juego->TipoWorkSpace, C.Espacio < 0 ? Antes : C.Espacio);
		EXPECT_EQ(FUIDriver::Find(Raiz), nullptr) << "every button closes the dialog";
		// Checked before any frame runs, while the travel is still waiting.
		EXPECT_EQ(FEngineLoop::Get().HasPendingTravel(), C.Nivel != nullptr);
		if (C.Nivel)
		{
			FUIDriver::AdvanceTime(3.f / 60.f);
			EXPECT_EQ(FEngineLoop::Get().GetLastLevelReport().PackageName, C.Nivel);
			ASSERT_NE(Juego->HUD.Get(), nullptr);
		}
	}
}

TEST_F(FEspacio, TheSmallestOfficeAndThenTheLargestBringsEveryChartBack)
{
	struct FPaso
	{
		const TCHAR* Boton;
		// These three hold the expected number of charts tagged GraficoWork5, GraficoWork9 and
		// GraficoWork18.
		int32 Quinto;
		int32 Noveno;
		int32 Ultimo;
	};
	// The smallest office comes first on purpose: charts 5 and 9 must return in the second step
	// and 18 in the third, though the first step left them out.
	for (const FPaso& P : {FPaso{TEXT("ButtonWork1"), 0, 0, 0}, FPaso{TEXT("ButtonWork3"), 1, 1, 0}, FPaso{TEXT("ButtonWork4"), 1, 1, 1}})
	{
		SCOPED_TRACE(FString(P.Boton).ToUtf8());
		AHUDZendavo* Actual = Juego->HUD.Get();
		ASSERT_NE(Actual, nullptr);
		if (UUserWidget* Login = Actual->VentanaLogin.Get())
		{
			Login->RemoveFromParent();
		}
		Actual->ButWorkDefino();
		FUIDriver::AdvanceTime(1.f / 60.f);
		ASSERT_TRUE(FUIDriver::Click(FString(TEXT("WidgetWorkSapace/")) + P.Boton));
		FUIDriver::AdvanceTime(3.f / 60.f);
		ASSERT_EQ(FEngineLoop::Get().GetLastLevelReport().ShortName, TEXT("Room2"));
		EXPECT_EQ(Graficos(TEXT("GraficoWork1")), 1);
		EXPECT_EQ(Graficos(TEXT("GraficoWork5")), P.Quinto);
		EXPECT_EQ(Graficos(TEXT("GraficoWork9")), P.Noveno);
		EXPECT_EQ(Graficos(TEXT("GraficoWork18")), P.Ultimo);
	}
}

TEST_F(FEspacio, HeadlessScreenshotsOfTheChooserInBothRoles)
{
	for (const int32 Modo : {0, 1})
	{
		Modo == 1 ? Hud->ButGoTo() : Hud->ButWorkDefino();
		FUIDriver::AdvanceTime(2.f / 60.f);
		ASSERT_TRUE(FUIDriver::Screenshot(Captura(Modo == 1 ? "workspace-goto.png" : "workspace-chooser.png")));
		UUserWidWorkSpace* Dialogo = FUIDriver::Find<UUserWidWorkSpace>(Modo == 1 ? TEXT("WidgetGoTo") : TEXT("WidgetWorkSapace"));
		ASSERT_NE(Dialogo, nullptr);
		// Closed so that the next picture shows its own dialog alone.
		Dialogo->ButCerrar();
	}
}
