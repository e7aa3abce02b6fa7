/*
 * Loads the window layouts by asset path and checks that each yields a widget of the expected C++
 * class, then puts one window frame through its life. Widgets are created without being shown,
 * which matters because some parts are built late: the chat's list with its first request, the
 * frame's bar entry when it enters the viewport. The frame test therefore runs in a fixed order:
 * show, size and move, minimise, restore. It compares the frame's stored geometry with the canvas
 * slot that really places it.
 */
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Portfolio/UserWidDialogoAlarma.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"
#include "Portfolio/UserWidDialogoComprar.h"
#include "Shell/ShellUtil.h"
#include "ShellTestSupport.h"
#include "Social/UserWidChatMensajes.h"

namespace
{
	using FVentanas = FEscritorioPrueba;

	// Gives null when the class does not load, so callers check the result before using it. The
	// widget is not added to the viewport; a test that needs it shown does that itself.
	UUserWidget* Crea(const TCHAR* Ruta)
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
		return Clase ? CreateWidget<UUserWidget>(GEngine->GameViewport->GetWorld(), Clase) : nullptr;
	}
}

TEST_F(FVentanas, EveryContentLayoutMakesItsOwnClass)
{
	struct FCaso
	{
		const TCHAR* Ruta;
		UClass* Clase;
	};
	// Both frame layouts, WidgetVetanaPC and WidgetVetana, are expected to share one class.
	const FCaso Casos[] = {{TEXT("/Game/Geometry/Meshes/WidgetVetanaPC.WidgetVetanaPC_C"), UUserWidgetVetana::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetVetana.WidgetVetana_C"), UUserWidgetVetana::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"), UUserWidGrafico::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetGraficoInfor.WidgetGraficoInfor_C"), UUserWidGraficoInfor::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetTecnico.WidgetTecnico_C"), UUserWidTecnico::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetChat.WidgetChat_C"), UUserWidChat::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidChatMensajes.WidChatMensajes_C"), UUserWidChatMensajes::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetTicks.WidgetTicks_C"), UUserWidTicks::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetInfo.WidgetInfo_C"), UUserWidInformacion::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetNoticias.WidgetNoticias_C"), UUserWidNoticias::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetMercado.WidgetMercado_C"), UUserWidMercado::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/Malla.Malla_C"), UUserWidMalla::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetUser.WidgetUser_C"), UUserWidUser::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetFoto.WidgetFoto_C"), UUserWidFoto::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetAlarmas.WidgetAlarmas_C"), UUserWidAlarma::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/WidgetCartera.WidgetCartera_C"), UUserWidCartera::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/DialogoAlarma.DialogoAlarma_C"), UUserWidDialogoAlarma::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/DialogoComprar.DialogoComprar_C"), UUserWidDialogoComprar::StaticClass()},
	    {TEXT("/Game/Geometry/Meshes/DialogoBorrarCambiar.DialogoBorrarCambiar_C"), UUserWidDialogoBorrarModi::StaticClass()}};
	for (const FCaso& C : Casos)
	{
		UUserWidget* W = Crea(C.Ruta);
		ASSERT_NE(W, nullptr) << FString(C.Ruta).ToUtf8();
		// IsChildOf and not equality, since the class loaded from a layout derives from the C++
		// class it is based on.
		EXPECT_TRUE(W->GetClass()->IsChildOf(C.Clase)) << FString(C.Ruta).ToUtf8();
	}
	// Nested contents are found by their names.
	UUserWidChat* Chat = Cast<UUserWidChat>(Crea(TEXT("/Game/Geometry/Meshes/WidgetChat.WidgetChat_C")));
	ASSERT_NE(Chat, nullptr);
	EXPECT_EQ(Chat->ChatMensajes, nullptr) << "the list is made with the first page";
	// An empty request is enough to make the list, which was still null on the line before.
	Chat->EnviarPeticion(FString(), 0);
	ASSERT_NE(Chat->ChatMensajes, nullptr);
	EXPECT_NE(Chat->ChatMensajes->ScrollAnfitrion.Get(), nullptr);
	UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(Crea(TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C")));
	ASSERT_NE(Grafico, nullptr);
	// Asserted before its Mercado is read, as a null here would crash the whole run.
	ASSERT_NE(Grafico->GraficoInfor, nullptr);
	EXPECT_NE(Grafico->GraficoInfor->Mercado, nullptr);
}

TEST_F(FVentanas, FrameKeepsItsGeometryAndItsTileThroughMinimiseAndRestore)
{
	UUserWidgetVetana* V = Cast<UUserWidgetVetana>(Crea(TEXT("/Game/Geometry/Meshes/WidgetVetanaPC.WidgetVetanaPC_C")));
	ASSERT_NE(V, nullptr);
	EXPECT_EQ(V->VentanaMini, nullptr) << "the bar entry is made when the frame is first shown";
	V->AddToViewport(0);
	ASSERT_NE(V->CajaContenido, nullptr);
	ASSERT_NE(V->VentanaMini, nullptr);
	EXPECT_NE(V->VentanaMini->GetParent(), nullptr) << "the tile sits in the bottom bar";
	V->PonerTamano(470, 500);
	V->Mover(-250, -250);
	// The slot of the sized box shows where the frame is really laid out, not just what the frame
	// remembers.
	UCanvasPanelSlot* Ranura = Cast<UCanvasPanelSlot>(V->GetWidgetFromName(TEXT("SizeBoxCaja"))->Slot);
	ASSERT_NE(Ranura, nullptr);
	EXPECT_EQ(Ranura->GetPosition(), FVector2D(-250, -250));
	EXPECT_EQ(Ranura->GetSize(), FVector2D(470, 500));
	V->Minimizar();
	// Minimising keeps the widget alive: it is parked as a 1 x 1 box at (1000, -1000), while the
	// former position and size must survive for Restaurar.
	EXPECT_EQ(V->Geometria.IsMaxiMini, 2);
	EXPECT_EQ(Ranura->GetPosition(), FVector2D(1000, -1000)) << "out of sight";
	EXPECT_EQ(Ranura->GetSize(), FVector2D(1, 1));
	// The alarm mark is shown by hand, so that finding it collapsed below proves that restoring
	// clears it.
	ShellUtil::Visibilidad(V->VentanaMini.Get(), TEXT("BorderAlarAviso"), ESlateVisibility::Visible);
	V->Restaurar();
	EXPECT_EQ(V->Geometria.IsMaxiMini, 0);
	EXPECT_EQ(V->DamePosicion(), FVector2D(-250, -250));
	EXPECT_EQ(V->DameTamano(), FVector2D(470, 500));
	EXPECT_EQ(Ranura->GetPosition(), FVector2D(-250, -250));
	EXPECT_EQ(V->VentanaMini->GetWidgetFromName(TEXT("BorderAlarAviso"))->GetVisibility(), ESlateVisibility::Collapsed);
	// Further left than half the viewport is clamped to it.
	V->Mover(-100000, 10);
	// The limit follows the viewport: at a width of 1920, for example, X stops at -960.
	EXPECT_EQ(V->DamePosicion().X, -double(FSlateApplication::Get().GetViewportSize().X) / 2.0);
}
