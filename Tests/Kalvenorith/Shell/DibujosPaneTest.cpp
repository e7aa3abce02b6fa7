#include "../Chart/GraficoTestSupport.h"
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/TablaIndicadores.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoDialogoDibujo.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "CotizacionPrueba.h"
#include "ShellTestSupport.h"

#include <cstdlib>
#include <string>

using PruebaShell::Cotizacion;

namespace
{
	const TCHAR* const ClaseMenuDibujo = TEXT("/Game/Geometry/Meshes/MenuDibujo.MenuDibujo_C");

	// Today's page of one-minute bars from 09:00 on, the price rising a cent a minute.
	FString PaginaIntradia(int32 Minutos)
	{
		return PruebaShell::PaginaIntradia(
		    PruebaShell::MinutosDesdeLasNueve(Minutos), [](int32 I) { return 4.0f + 0.01f * static_cast<float>(I % 90); });
	}

	// A daily page of weekly records.
	FString PaginaDiaria(int32 Dias)
	{
		return PruebaShell::PaginaDiaria(
		    PruebaShell::SemanasDesde2014(Dias), [](int32 I) { return 4.0f + 0.01f * static_cast<float>(I % 70); });
	}

	FDatosDibujo* NuevoDibujo(const TCHAR* Nombre, int32 Tipo = FDatosDibujo::Linea)
	{
		FDatosDibujo* D = new FDatosDibujo();
		D->Inicializa(Tipo, 100, 100, nullptr, false, 1.0f);
		D->Nombre = Nombre;
		return D;
	}

	class FDibujosPane : public FEscritorioGraficos
	{
	protected:
		// A chart window of the value, its quote and today's series delivered as the servers send them.
		UUserWidGrafico* Abre()
		{
			UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
			if (!Pane)
			{
				return nullptr;
			}
			// Last traded in the afternoon session, today's bars up to then.
			EXPECT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"), TEXT("2024-03-05 15:00:09"))));
			Entrega();
			EXPECT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200, PaginaIntradia(360)));
			Entrega();
			EXPECT_EQ(Transporte->NumPending(), 0);
			EXPECT_EQ(Pane->Esperando, 0);
			FUIDriver::AdvanceTime(2.f / 60.f);
			return Pane;
		}

		// An indicator pane of that kind, made as the dialog's create makes it.
		static UGraficoCanvas* PanelDe(UUserWidGrafico* Pane, int32 Tipo)
		{
			FGraficoIndicador Ajustes;
			Ajustes.Indicador = Tipo;
			Ajustes.Lineas[0].Valor = 14;
			const int32 Antes = Pane->CanvasArray.Num();
			Pane->AnadirIndicador(&Ajustes);
			EXPECT_EQ(Pane->CanvasArray.Num(), Antes + 1);
			return Pane->CanvasArray.Num() == Antes + 1 ? Pane->CanvasArray.Last().Get() : nullptr;
		}

		static UMenuAnchor* Ancla(UUserWidGrafico* Pane, const TCHAR* Nombre)
		{
			return Cast<UMenuAnchor>(Pane->GetWidgetFromName(FName(Nombre)));
		}

		// The drawing dialog is a later widget: a plain one stands in so the anchor can open.
		static UMenuAnchor* AnclaDialogo(UUserWidGrafico* Pane)
		{
			UMenuAnchor* A = Ancla(Pane, TEXT("MenuDibujoDef"));
			if (A && !A->MenuClass)
			{
				A->MenuClass = UUserWidget::StaticClass();
			}
			return A;
		}

		// The open drawing dialog of the pane, or null.
		static UUserWidGraficoDialogoDibujo* DialogoAbierto(UUserWidGrafico* Pane)
		{
			UMenuAnchor* A = Ancla(Pane, TEXT("MenuDibujoDef"));
			return A ? Cast<UUserWidGraficoDialogoDibujo>(A->GetMenuWidget()) : nullptr;
		}

		static UMenuAnchor* AnclaHerramientas(UUserWidGrafico* Pane)
		{
			UMenuAnchor* A = Ancla(Pane, TEXT("MenuDibujo"));
			if (A && !A->MenuClass)
			{
				A->MenuClass = LoadClass<UUserWidget>(nullptr, ClaseMenuDibujo);
			}
			return A;
		}

		// The viewport point at a share of the price chart's plot.
		static FVector2D EnGrafico(UUserWidGrafico* Pane, double FX, double FY)
		{
			FSlateApplication::Get().Layout();
			const FGeometry& G = Pane->GrafCanvas->BorderGrafico->GetCachedGeometry();
			return G.LocalToAbsolute(FVector2D(G.GetLocalSize().X * FX, G.GetLocalSize().Y * FY));
		}

		// Press, moves and release; each event a little later, so none is dropped as too close in time.
		static void Traza(FVector2D Desde, FVector2D Hasta)
		{
			FUIDriver::AdvanceTime(0.6);
			FUIDriver::MouseMove(Desde);
			FUIDriver::AdvanceTime(0.02);
			FUIDriver::MouseDown(Desde);
			for (int32 I = 1; I <= 4; ++I)
			{
				FUIDriver::AdvanceTime(0.02);
				FUIDriver::MouseMove(Desde + (Hasta - Desde) * (I / 4.0));
			}
			FUIDriver::MouseUp(Hasta);
		}

		static TArray<FString> Nombres(const TArray<FDatosDibujo*>& Lista)
		{
			TArray<FString> Salida;
			for (const FDatosDibujo* D : Lista)
			{
				Salida.Add(D->Nombre);
			}
			return Salida;
		}
	};
}

TEST_F(FDibujosPane, BorrarDibujoTakesEveryOccurrenceFromTheListThatHoldsItAndAnUnknownOneChangesNothing)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	Pane->VerInformacion(0);
	UGraficoCanvas* RSI = PanelDe(Pane, ETipoIndicador::RSI);
	ASSERT_NE(RSI, nullptr);
	FGraficoMotor& M = Pane->GrafCanvas->Motor;
	FDatosDibujo* A = NuevoDibujo(TEXT("A"));
	FDatosDibujo* B = NuevoDibujo(TEXT("B"));
	FDatosDibujo* C = NuevoDibujo(TEXT("C"));
	M.Dibujos = {A, B, A, C};
	FDatosDibujo* Solo = NuevoDibujo(TEXT("Solo"));
	RSI->Motor.Dibujos.Add(Solo);

	// Listed twice in the price chart: both go, the others keep their order.
	Pane->BorrarDibujo(A);
	EXPECT_EQ(Nombres(M.Dibujos), TArray<FString>({TEXT("B"), TEXT("C")}));

	// The only drawing of an indicator pane: the list empties and the pane stays where it was.
	UWidget* Caja = RSI->GetParent();
	ASSERT_NE(Caja, nullptr);
	RSI->Motor.DibujoSeleccionado = Solo;
	Pane->AbrirMenuDibujo(Solo);
	ASSERT_NE(DialogoAbierto(Pane), nullptr);
	ASSERT_EQ(DialogoAbierto(Pane)->Dibujo, Solo);
	Pane->Llamadas.Reset();
	Pane->BorrarDibujo(Solo);
	EXPECT_TRUE(RSI->Motor.Dibujos.IsEmpty());
	EXPECT_EQ(RSI->Motor.DibujoSeleccionado, nullptr);
	EXPECT_EQ(Pane->CanvasArray.Num(), 1);
	EXPECT_EQ(RSI->GetParent(), Caja);
	EXPECT_EQ(RSI->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(Juego->DibujoActual, nullptr) << "the hand-over field outlived its drawing";
	EXPECT_EQ(Pane->DibujoMenu, nullptr);
	EXPECT_EQ(Pane->Veces(TEXT("CerrarMenuDibujo 1")), 1);
	EXPECT_EQ(Pane->Veces(TEXT("RehacerListaIndicadores")), 1);
	// Rows: the three default overlays, B and C, the RSI; none for the deleted drawing.
	EXPECT_EQ(Pane->FilasIndicadores.Num(), M.Indicadores.Num() + 2 + 1);

	// A drawing no list holds: nothing moves, nothing is closed or rebuilt.
	FDatosDibujo Ajeno;
	M.DibujoSeleccionado = B;
	Juego->DibujoActual = C;
	Pane->Llamadas.Reset();
	Pane->BorrarDibujo(&Ajeno);
	EXPECT_EQ(Nombres(M.Dibujos), TArray<FString>({TEXT("B"), TEXT("C")}));
	EXPECT_EQ(M.DibujoSeleccionado, B);
	EXPECT_EQ(Juego->DibujoActual, C);
	EXPECT_EQ(Pane->Veces(TEXT("CerrarMenuDibujo")), 0);
	EXPECT_EQ(Pane->Veces(TEXT("RehacerListaIndicadores")), 0);
	Pane->BorrarDibujo(nullptr);
	EXPECT_EQ(M.Dibujos.Num(), 2);
}

TEST_F(FDibujosPane, BorrarDibujosEmptiesEveryListEndsTheEditAndClosesTheToolsMenu)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	UGraficoCanvas* RSI = PanelDe(Pane, ETipoIndicador::RSI);
	UGraficoCanvas* MACD = PanelDe(Pane, ETipoIndicador::MACD);
	ASSERT_TRUE(RSI && MACD);
	FGraficoMotor& M = Pane->GrafCanvas->Motor;
	// With drawings everywhere, and again on a pane without any.
	for (const bool bConDibujos : {true, false})
	{
		SCOPED_TRACE(bConDibujos ? "with drawings" : "without drawings");
		if (bConDibujos)
		{
			M.Dibujos = {NuevoDibujo(TEXT("A")), NuevoDibujo(TEXT("B"))};
			RSI->Motor.Dibujos.Add(NuevoDibujo(TEXT("C")));
			MACD->Motor.Dibujos.Add(NuevoDibujo(TEXT("D")));
			MACD->Motor.DibujoSeleccionado = MACD->Motor.Dibujos[0];
			Pane->AbrirMenuDibujo(M.Dibujos[1]);
		}
		UMenuAnchor* Herramientas = AnclaHerramientas(Pane);
		ASSERT_NE(Herramientas, nullptr);
		Herramientas->Open(true);
		ASSERT_TRUE(Herramientas->IsOpen());
		Pane->Llamadas.Reset();
		Pane->BorrarDibujos();
		EXPECT_TRUE(M.Dibujos.IsEmpty());
		EXPECT_TRUE(RSI->Motor.Dibujos.IsEmpty());
		EXPECT_TRUE(MACD->Motor.Dibujos.IsEmpty());
		EXPECT_EQ(MACD->Motor.DibujoSeleccionado, nullptr);
		EXPECT_EQ(Juego->DibujoActual, nullptr);
		EXPECT_FALSE(Herramientas->IsOpen());
		EXPECT_FALSE(AnclaDialogo(Pane)->IsOpen());
		EXPECT_EQ(Pane->Veces(TEXT("CerrarMenuDibujo 1")), 1);
		EXPECT_EQ(Pane->Veces(TEXT("RehacerListaIndicadores")), 1);
		EXPECT_EQ(Pane->CanvasArray.Num(), 2) << "the panes stay";
	}

	// A drawing pressed but not yet released goes too, and with it the tool that was placing it.
	Pane->IniciarDibujo(FDatosDibujo::Linea);
	const FVector2D Punto = EnGrafico(Pane, 0.3, 0.5);
	FUIDriver::AdvanceTime(0.6);
	FUIDriver::MouseMove(Punto);
	FUIDriver::MouseDown(Punto);
	ASSERT_EQ(M.Dibujos.Num(), 1);
	ASSERT_TRUE(Pane->HerramientaDibujo.Colocando);
	Pane->BorrarDibujos();
	EXPECT_FALSE(Pane->HerramientaDibujo.Activa || Pane->HerramientaDibujo.Colocando);
	EXPECT_EQ(Pane->GetCursor(), EMouseCursor::Default);
	FUIDriver::MouseMove(Punto + FVector2D(40, 0));
	FUIDriver::MouseUp(Punto + FVector2D(40, 0));
	EXPECT_TRUE(M.Dibujos.IsEmpty());
}

TEST_F(FDibujosPane, CerrarMenuDibujoEndsTheEditInTheMainEngineAndTheFirstPaneThatHasOne)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	UGraficoCanvas* Paneles[] = {
	    PanelDe(Pane, ETipoIndicador::RSI), PanelDe(Pane, ETipoIndicador::MOM), PanelDe(Pane, ETipoIndicador::CCI)};
	ASSERT_TRUE(Paneles[0] && Paneles[1] && Paneles[2]);
	FGraficoMotor& M = Pane->GrafCanvas->Motor;
	struct FCaso
	{
		const char* Que;
		int32 Marca;
		// What the price chart holds: 0 nothing, 1 a selected drawing, 2 an edited one.
		int32 Principal;
	};
	const FCaso Casos[] = {
	    {"flag 0, a selected drawing", 0, 1},
	    {"flag 1, a selected drawing", 1, 1},
	    {"flag 0, an edited drawing", 0, 2},
	    {"flag 1, nothing on the price chart", 1, 0},
	    {"flag 0, nothing on the price chart", 0, 0},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		// A drawing being dragged by its end, as the canvas leaves it.
		const auto EnEdicion = [](const TCHAR* Nombre)
		{
			FDatosDibujo* D = NuevoDibujo(Nombre);
			D->Seleccionado = 1;
			D->Agarre = 2;
			D->Creando = 2;
			D->EstadoRaton = 1;
			return D;
		};
		M.Dibujos.Add(EnEdicion(TEXT("Precio")));
		FDatosDibujo* EnPrecio = M.Dibujos.Last();
		M.DibujoSeleccionado = C.Principal == 1 ? EnPrecio : nullptr;
		M.DibujoActivo = C.Principal == 2 ? EnPrecio : nullptr;
		// The first pane has none; the second a selected one, the third one too.
		FDatosDibujo* Segundo = EnEdicion(TEXT("Segundo"));
		FDatosDibujo* Tercero = EnEdicion(TEXT("Tercero"));
		Paneles[1]->Motor.Dibujos.Add(Segundo);
		Paneles[1]->Motor.DibujoSeleccionado = Segundo;
		Paneles[2]->Motor.Dibujos.Add(Tercero);
		Paneles[2]->Motor.DibujoSeleccionado = Tercero;
		UMenuAnchor* Dialogo = AnclaDialogo(Pane);
		Pane->AbrirMenuDibujo(EnPrecio);
		ASSERT_TRUE(Dialogo->IsOpen());
		ASSERT_TRUE(Juego->TecladoShow);
		Pane->Llamadas.Reset();

		Pane->CerrarMenuDibujo(C.Marca);
		EXPECT_FALSE(Dialogo->IsOpen());
		EXPECT_FALSE(Juego->TecladoShow);
		EXPECT_EQ(M.DibujoSeleccionado, nullptr);
		EXPECT_EQ(M.DibujoActivo, nullptr);
		const bool bPrecio = C.Principal != 0;
		EXPECT_EQ(EnPrecio->Agarre, bPrecio ? -1 : 2);
		EXPECT_EQ(EnPrecio->Seleccionado, bPrecio ? 0 : 1);
		EXPECT_EQ(EnPrecio->Creando, bPrecio ? 0 : 2);
		EXPECT_EQ(EnPrecio->EstadoRaton, C.Principal == 1 ? 0 : 1) << "only a selected one lets go of the button";
		// The first pane that has one is reset; the next keeps its selection.
		EXPECT_EQ(Paneles[1]->Motor.DibujoSeleccionado, nullptr);
		EXPECT_EQ(Paneles[1]->Motor.DibujoActivo, nullptr);
		EXPECT_EQ(Segundo->Agarre, -1);
		EXPECT_EQ(Segundo->Seleccionado, 0);
		EXPECT_EQ(Segundo->Creando, 0);
		EXPECT_EQ(Paneles[2]->Motor.DibujoSeleccionado, Tercero);
		EXPECT_EQ(Tercero->Agarre, 2);
		// A repaint for the price chart's edit, and one more for flag 1.
		EXPECT_EQ(Pane->Veces(TEXT("Repintar")), (bPrecio ? 1 : 0) + (C.Marca == 1 ? 1 : 0));
		Pane->BorrarDibujos();
	}
}

TEST_F(FDibujosPane, AbrirMenuDibujoHandsTheDrawingOverWithoutFocusAndNoRemovalLeavesItDangling)
{
	struct FCaso
	{
		const char* Que;
		// Where the drawing is: 0 the price chart, 1 an indicator pane.
		int32 Donde;
		// How it goes.
		TFunction<void(UUserWidGrafico*, FDatosDibujo*)> Quita;
	};
	const FCaso Casos[] = {
	    {"deleted from its row", 0, [](UUserWidGrafico* P, FDatosDibujo* D) { P->BorrarDibujo(D); }},
	    {"deleted from a pane's row", 1, [](UUserWidGrafico* P, FDatosDibujo* D) { P->BorrarDibujo(D); }},
	    {"all cleared", 1, [](UUserWidGrafico* P, FDatosDibujo*) { P->BorrarDibujos(); }},
	    {"its pane's indicator deleted", 1,
	        [](UUserWidGrafico* P, FDatosDibujo*) { P->BorrarIndicador(P->CanvasArray[0]->Motor.Indicadores[0]); }},
	    {"every indicator cleared", 1, [](UUserWidGrafico* P, FDatosDibujo*) { P->LimpiarIndicadores(); }},
	    {"the pane closed", 0, [](UUserWidGrafico* P, FDatosDibujo*) { P->ButCerrar(); }},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		UUserWidGrafico* Pane = Abre();
		ASSERT_NE(Pane, nullptr);
		UGraficoCanvas* Dueno = C.Donde == 0 ? Pane->GrafCanvas.Get() : PanelDe(Pane, ETipoIndicador::RSI);
		ASSERT_NE(Dueno, nullptr);
		FDatosDibujo* Primero = NuevoDibujo(TEXT("Primero"));
		FDatosDibujo* Segundo = NuevoDibujo(TEXT("Segundo"));
		Dueno->Motor.Dibujos = {Primero, Segundo};
		UMenuAnchor* Dialogo = AnclaDialogo(Pane);
		ASSERT_NE(Dialogo, nullptr);
		Juego->GraficoMenu = nullptr;
		Juego->TecladoShow = false;
		FSlateApplication::Get().ClearKeyboardFocus();

		Pane->AbrirMenuDibujo(Primero);
		// The dialog took both hand-over fields and cleared them.
		ASSERT_NE(DialogoAbierto(Pane), nullptr);
		EXPECT_EQ(DialogoAbierto(Pane)->Dibujo, Primero);
		EXPECT_EQ(DialogoAbierto(Pane)->Grafico.Get(), Pane);
		EXPECT_EQ(Juego->DibujoActual, nullptr);
		EXPECT_EQ(Juego->GraficoMenu.Get(), nullptr);
		EXPECT_TRUE(Juego->TecladoShow);
		ASSERT_TRUE(Dialogo->IsOpen());
		UWidget* Abierto = Dialogo->GetMenuWidget();
		EXPECT_NE(FSlateApplication::Get().GetKeyboardFocusedWidget(), Abierto) << "opened with focus";
		// Another drawing closes the dialog and opens it again on that one.
		Pane->AbrirMenuDibujo(Segundo);
		ASSERT_NE(DialogoAbierto(Pane), nullptr);
		EXPECT_EQ(DialogoAbierto(Pane)->Dibujo, Segundo);
		EXPECT_TRUE(Dialogo->IsOpen());
		EXPECT_NE(Dialogo->GetMenuWidget(), Abierto);

		C.Quita(Pane, Segundo);
		EXPECT_EQ(Juego->DibujoActual, nullptr) << "the hand-over field outlived its drawing";
		EXPECT_EQ(Pane->DibujoMenu, nullptr);
		EXPECT_FALSE(Dialogo->IsOpen());
		EXPECT_FALSE(Juego->TecladoShow);
		if (!Pane->Cerrado)
		{
			Pane->ButCerrar();
		}
		// A closed pane opens nothing.
		FDatosDibujo Suelto;
		Pane->AbrirMenuDibujo(&Suelto);
		EXPECT_EQ(Juego->DibujoActual, nullptr);
		CollectGarbage();
	}
}

TEST_F(FDibujosPane, IniciarDibujoArmsTheToolAndAPressOnTheChartPlacesIt)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	FGraficoMotor& M = Pane->GrafCanvas->Motor;
	struct FCaso
	{
		int32 Tipo;
		const TCHAR* Nombre;
		FVector2D Desde;
		FVector2D Hasta;
	};
	const FCaso Casos[] = {
	    {FDatosDibujo::Linea, TEXT("Linea"), {0.15, 0.75}, {0.45, 0.25}},
	    {FDatosDibujo::Rectangulo, TEXT("Rectangulo"), {0.55, 0.3}, {0.75, 0.6}},
	    {FDatosDibujo::Soporte, TEXT("Soporte"), {0.5, 0.85}, {0.5, 0.85}},
	    // Complete on the press: the release sets no end.
	    {FDatosDibujo::Texto_, TEXT("Texto"), {0.2, 0.15}, {0.2, 0.15}},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Nombre).ToUtf8());
		// A drawing selected before the tool is picked.
		FDatosDibujo* Previo = M.Dibujos.IsEmpty() ? nullptr : M.Dibujos.Last();
		M.DibujoSeleccionado = Previo;
		UMenuAnchor* Herramientas = AnclaHerramientas(Pane);
		ASSERT_NE(Herramientas, nullptr);
		Herramientas->Open(true);
		ASSERT_TRUE(Herramientas->IsOpen());
		Pane->Llamadas.Reset();

		Pane->IniciarDibujo(C.Tipo);
		EXPECT_FALSE(Herramientas->IsOpen());
		EXPECT_EQ(Pane->Veces(TEXT("CerrarMenuDibujo 0")), 1);
		EXPECT_EQ(M.DibujoSeleccionado, nullptr);
		EXPECT_TRUE(Pane->HerramientaDibujo.Activa);
		EXPECT_FALSE(Pane->HerramientaDibujo.Colocando);
		EXPECT_EQ(Pane->HerramientaDibujo.Tipo, C.Tipo);
		EXPECT_EQ(Pane->GetCursor(), EMouseCursor::Crosshairs);
		const int32 Antes = M.Dibujos.Num();

		Traza(EnGrafico(Pane, C.Desde.X, C.Desde.Y), EnGrafico(Pane, C.Hasta.X, C.Hasta.Y));
		ASSERT_EQ(M.Dibujos.Num(), Antes + 1);
		FDatosDibujo* Nuevo = M.Dibujos.Last();
		EXPECT_EQ(Nuevo->Tipo, C.Tipo);
		EXPECT_EQ(Nuevo->Nombre, C.Nombre);
		EXPECT_EQ(Nuevo->Creando, 0);
		EXPECT_FALSE(Pane->HerramientaDibujo.Activa || Pane->HerramientaDibujo.Colocando);
		EXPECT_EQ(Pane->GetCursor(), EMouseCursor::Default);
		ASSERT_NE(DialogoAbierto(Pane), nullptr);
		EXPECT_EQ(DialogoAbierto(Pane)->Dibujo, Nuevo);
		EXPECT_EQ(Pane->DibujoMenu, Nuevo);
		if (C.Desde != C.Hasta)
		{
			EXPECT_GT(std::abs(Nuevo->endPointY - Nuevo->entryStartY), 0.0f) << "the drag set the end";
		}
		// The tool is spent: a further press places nothing.
		Traza(EnGrafico(Pane, 0.9, 0.9), EnGrafico(Pane, 0.9, 0.9));
		EXPECT_EQ(M.Dibujos.Num(), Antes + 1);
		Pane->CerrarMenuDibujo(1);
	}
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("pane-dibujos.png")));
}

TEST_F(FDibujosPane, NoIndicatorIsRecomputedWhileASeriesRequestIsOutstanding)
{
	UUserWidGrafico* Pane = Abre();
	ASSERT_NE(Pane, nullptr);
	UGraficoCanvas* RSI = PanelDe(Pane, ETipoIndicador::RSI);
	ASSERT_NE(RSI, nullptr);
	FGraficoMotor& M = Pane->GrafCanvas->Motor;
	ASSERT_FALSE(M.Indicadores.IsEmpty());
	FGraficoIndicador* Superpuesto = M.Indicadores.Last();
	FGraficoIndicador* EnPanel = RSI->Motor.Indicadores[0];
	// What each indicator gives when computed afresh on the engine's bars as they are now.
	const auto Fresco = [&M](const FGraficoIndicador& I)
	{
		const TUniquePtr<FGraficoIndicador> Copia(CreaIndicadorDeTipo(I));
		Copia->Datos = M.Datos;
		Copia->Calcula(M.Barras);
		return Copia->Puntos;
	};
	const auto Valores = [](const TArray<FBarraGrafico>& Puntos)
	{
		TArray<float> V;
		for (const FBarraGrafico& P : Puntos)
		{
			V.Add(P.Cierre);
		}
		return V;
	};
	ASSERT_EQ(Valores(Superpuesto->Puntos), Valores(Fresco(*Superpuesto)));
	ASSERT_GT(Superpuesto->Puntos.Num(), 0);

	// A period whose series is not loaded asks for it.
	Transporte->Reset();
	Pane->OnButALL();
	ASSERT_NE(Transporte->FindPendingByUrlPart(TEXT("/GrafHisto/")), INDEX_NONE);
	ASSERT_EQ(Pane->Esperando, 1);
	const TArray<float> Superpuesto0 = Valores(Superpuesto->Puntos);
	const TArray<float> EnPanel0 = Valores(EnPanel->Puntos);
	const int32 Calculos = Pane->Veces(TEXT("RecalcularIndicadores"));

	// A live tick meanwhile changes the bars, a minute after the last one and a euro higher.
	const FDatosGrafico& D = *M.Datos;
	const float Precio = D.Ultimo + 1.0f;
	Pane->ActualizarCotizacion(
	    Precio, static_cast<int32>(D.Volumen) + 500, D.FechaHora + FTimespan::FromMinutes(1), Precio, D.Minimo, Precio, 10, Precio, 10);
	// As would an indicator change or a chart setting.
	Pane->RecalcularIndicadores();
	ASSERT_NE(Valores(Fresco(*Superpuesto)), Superpuesto0) << "the tick did not change the bars";
	EXPECT_EQ(Valores(Superpuesto->Puntos), Superpuesto0);
	EXPECT_EQ(Valores(EnPanel->Puntos), EnPanel0);
	EXPECT_EQ(Pane->Veces(TEXT("RecalcularIndicadores")), Calculos);

	// The reply completes: the indicators follow the bars shown.
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafHisto/"), 200, PaginaDiaria(300)));
	Entrega();
	EXPECT_EQ(Pane->Esperando, 0);
	EXPECT_EQ(M.Datos->Historico, 1);
	EXPECT_GT(Pane->Veces(TEXT("RecalcularIndicadores")), Calculos);
	EXPECT_EQ(Valores(Superpuesto->Puntos), Valores(Fresco(*Superpuesto)));
	EXPECT_EQ(Valores(EnPanel->Puntos), Valores(Fresco(*EnPanel)));
	EXPECT_NE(Valores(EnPanel->Puntos), EnPanel0);
}
