#pragma once

#include "Backend/UIDriver.h"
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetMenuDibujo.h"
#include "GraficoTestSupport.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <filesystem>
#include <string>

namespace PruebaCanvas
{
	using namespace PruebaGrafico;

	inline const TCHAR* const ClaseCanvas = TEXT("/Game/Geometry/Meshes/GraficoCanvas.GraficoCanvas_C");
	inline const TCHAR* const ClaseMenuDibujo = TEXT("/Game/Geometry/Meshes/MenuDibujo.MenuDibujo_C");

	// A chart pane as a chart window builds it: the price chart's canvas on the viewport at (0, 0),
	// 990 x 520, and indicator panes stacked under it, all with the pane stand-in as their owner.
	class FAnfitrion
	{
	public:
		UUserWidGrafico* Ventana = nullptr;
		UGraficoCanvas* Canvas = nullptr;

		void Arranca(bool bConDatos = true)
		{
			FSlateApplication::Get().Reset();
			FSlateApplication::Get().SetViewportSize(FIntPoint(1000, 800));
			GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
			GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
			Ventana = NewObject<UUserWidGrafico>();
			Ventana->AddToRoot();
			Ventana->MuestraBotones = true;
			Canvas = NuevoCanvas();
			Ventana->GrafCanvas = Canvas;
			FGraficoMotorCanvas& M = Canvas->Motor;
			M.Plaza = TEXT("55");
			M.FormatoLarge = 0;
			M.AnchoEscala = 54;
			M.AnchoTotal = 990.0f;
			M.AltoTotal = 520.0f;
			M.Ancho = 936.0f;
			M.Alto = 520.0f - 2 * M.MargenSuperior;
			M.MostrarCarteras = 0;
			M.MostrarAlarmas = 0;
			M.MostrarPosiciones = 0;
			M.TipoGrafico = 2;
			if (bConDatos)
			{
				Carga(M);
			}
			Canvas->AplicaTema();
			Canvas->EnlazaBotones();
			Canvas->AddToViewport(0);
			Canvas->SetPositionInViewport(FVector2D(0, 0));
			Canvas->SetDesiredSizeInViewport(FVector2D(990, 520));
			Cuadro();
		}

		void Carga(FGraficoMotorCanvas& M)
		{
			M.Datos = &M.DatosPropios;
			M.DatosPropios.ISIN = TEXT("ES0113900J37");
			M.DatosPropios.Plaza = TEXT("55");
			SerieAleatoria(M.DatosPropios, 120);
			M.Recalcula(0);
		}

		// An indicator pane of that kind under the chart and the panes before it.
		UGraficoCanvas* AnadePanel(int32 Tipo, float Periodo)
		{
			UGraficoCanvas* P = NuevoCanvas();
			FGraficoMotorCanvas& PM = P->Motor;
			const FGraficoMotorCanvas& M = Canvas->Motor;
			PM.Datos = M.Datos;
			PM.PanelIndicador = 1;
			PM.Modo3D = 0;
			PM.Alto = 20.0f;
			PM.MargenSuperior = 0;
			PM.Ancho = 990.0f - M.AnchoEscala;
			PM.FormatoDark = M.FormatoDark;
			PM.FormatoLarge = 0;
			FGraficoIndicador Plantilla;
			Plantilla.Indicador = Tipo;
			Plantilla.Lineas[0].Valor = Periodo;
			Plantilla.Lineas[0].Color = 0xff2580e0u;
			if (FGraficoIndicador* I = PM.CreaIndicador(Plantilla))
			{
				I->Panel = P;
				I->Datos = M.Datos;
				I->Calcula(M.Barras);
			}
			P->AplicaTema();
			P->EnlazaBotones();
			Ventana->CanvasArray.Add(P);
			const double Y = 530.0 + 140.0 * (Ventana->CanvasArray.Num() - 1);
			P->AddToViewport(0);
			P->SetPositionInViewport(FVector2D(0, Y));
			P->SetDesiredSizeInViewport(FVector2D(990, 130));
			Ventana->AjustarCanvas(990, 130, P);
			Cuadro();
			Ventana->Repintar();
			return P;
		}

		void Termina()
		{
			if (Ventana)
			{
				for (UGraficoCanvas* P : TArray<TObjectPtr<UGraficoCanvas>>(Ventana->CanvasArray))
				{
					Ventana->QuitarFilaIndicador(P);
				}
				if (Canvas)
				{
					Canvas->LimpiaDibujos();
					Canvas->RemoveFromParent();
				}
				Ventana->RemoveFromRoot();
			}
			FSlateApplication::Get().Reset();
			CollectGarbage();
			Ventana = nullptr;
			Canvas = nullptr;
		}

		// One frame of the widget layer.
		static void Cuadro()
		{
			FSlateApplication::Get().Tick(1.f / 60.f);
			FUIDriver::AdvanceTime(1.f / 60.f);
		}

		// A pointer press, moves and release in viewport pixels, each move a little later than the
		// one before so none is dropped as too close in time.
		// Presses come apart in time, so two at one place are not taken for a double click.
		static void Pulsa(FVector2D P)
		{
			FUIDriver::AdvanceTime(0.6);
			FUIDriver::MouseDown(P);
		}
		static void Mueve(FVector2D P)
		{
			FUIDriver::AdvanceTime(0.02);
			FUIDriver::MouseMove(P);
		}
		static void Suelta(FVector2D P) { FUIDriver::MouseUp(P); }
		static void Arrastra(FVector2D Desde, FVector2D Hasta, int32 Pasos = 4)
		{
			Mueve(Desde);
			Pulsa(Desde);
			for (int32 I = 1; I <= Pasos; ++I)
			{
				Mueve(Desde + (Hasta - Desde) * (static_cast<double>(I) / Pasos));
			}
			Suelta(Hasta);
		}

		// Chooses a tool through the drawing menu, as its button would.
		void Herramienta(const TCHAR* Boton)
		{
			UClass* Clase = LoadClass<UUserWidget>(nullptr, ClaseMenuDibujo);
			UUserWidgetMenuDibujo* Menu = CreateWidget<UUserWidgetMenuDibujo>(static_cast<UObject*>(nullptr), Clase);
			ASSERT_NE(Menu, nullptr);
			Menu->AddToViewport(5);
			// No game instance hands the pane over here: the construction found none.
			Menu->Grafico = Ventana;
			Menu->SetPositionInViewport(FVector2D(0, 0));
			Cuadro();
			ASSERT_TRUE(FUIDriver::Click(FString(TEXT("MenuDibujo/")) + Boton)) << FString(Boton).ToUtf8();
			Cuadro();
		}

		// The viewport x of bar I's centre as last painted.
		double XBarra(int32 I) const { return Canvas->Motor.Barras[I].PixelX; }

		static bool Captura(const std::string& Nombre)
		{
			const std::filesystem::path Carpeta = std::filesystem::path("test-output") / "canvas";
			std::filesystem::create_directories(Carpeta);
			return FUIDriver::Screenshot(FString((Carpeta / Nombre).string()));
		}

	private:
		UGraficoCanvas* NuevoCanvas() const
		{
			UClass* Clase = LoadClass<UUserWidget>(nullptr, ClaseCanvas);
			UGraficoCanvas* C = CreateWidget<UGraficoCanvas>(static_cast<UObject*>(nullptr), Clase);
			C->Grafico = Ventana;
			return C;
		}
	};
}
