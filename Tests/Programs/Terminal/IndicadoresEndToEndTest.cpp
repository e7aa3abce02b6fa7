// Indicators on a value's chart window against the data server on loopback, driven as a user
// would: the side panel, the indicator menu and dialog, a row's modify and delete, the dark format.
// A picture of the window with the side panel and the RSI pane, light and dark.
#include "TerminalEndToEnd.h"

#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoIndiRow.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"

#include <cstdlib>

using namespace PruebaTerminal;

namespace
{
	// The pane inside its window frame; the frame has buttons of the same names as the pane's.
	const FString Pane_ = TEXT("WidgetVetanaPC/BlueGrafico/");
	const FString Lista = Pane_ + TEXT("GraficoInfor/ScrollMensajes");
	const FString Menu = TEXT("MenuGraficoIndi/");
	const FString Dialogo = TEXT("DialogoIndicador/");

	class IndicadoresEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("indicadores-e2e");
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, {"--memory", "--quiet", "--now", "16/12/2026 11:00:00"}, Error)) << Error;
		}

		static FString Texto(const FString& Ruta)
		{
			UTextBlock* T = FUIDriver::Find<UTextBlock>(Ruta);
			return T ? T->GetText().ToString() : FString(TEXT("<none>"));
		}

		// The names the side panel lists, top to bottom.
		static TArray<FString> Filas()
		{
			TArray<FString> Nombres;
			UPanelWidget* Scroll = FUIDriver::Find<UPanelWidget>(Lista);
			for (int32 I = 0; Scroll && I < Scroll->GetChildrenCount(); ++I)
			{
				Nombres.Add(Texto(Lista + FString::Printf(TEXT("/#%d/TextNombre"), I)));
			}
			return Nombres;
		}

		static int32 FilaDe(const FString& Prefijo)
		{
			const TArray<FString> Nombres = Filas();
			return Nombres.IndexOfByPredicate([&Prefijo](const FString& N) { return N.StartsWith(Prefijo); });
		}

		static bool Abierto(const FString& Raiz) { return FUIDriver::Find(Raiz.LeftChop(1)) != nullptr; }

		// Picks a kind in the indicator menu, sets line 1's period in the dialog (which shows the
		// kind's default first) and creates it.
		static void Crea(const TCHAR* Boton, const TCHAR* Titulo, float Defecto, const TCHAR* Periodo)
		{
			ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButListaIndi")));
			ASSERT_TRUE(Abierto(Menu)) << "no indicator menu";
			ASSERT_TRUE(FUIDriver::Click(Menu + Boton)) << FString(Boton).ToUtf8();
			FUIDriver::AdvanceTime(0.05);
			EXPECT_FALSE(Abierto(Menu)) << "the pick closes the menu";
			ASSERT_TRUE(Abierto(Dialogo)) << "no dialog for " << FString(Boton).ToUtf8();
			EXPECT_EQ(Texto(Dialogo + TEXT("TextCabecera")), Titulo);
			EXPECT_EQ(Texto(Dialogo + TEXT("TextAlarmaBoton")), TEXT("CREAR INDICADOR"));
			USpinBox* Spin = FUIDriver::Find<USpinBox>(Dialogo + TEXT("SpinDatoLin1"));
			ASSERT_NE(Spin, nullptr);
			EXPECT_FLOAT_EQ(Spin->GetValue(), Defecto);
			if (Periodo)
			{
				ASSERT_TRUE(FUIDriver::Type(Dialogo + TEXT("SpinDatoLin1"), Periodo));
				FUIDriver::PressKey(EKeys::Enter);
			}
			ASSERT_TRUE(FUIDriver::Click(Dialogo + TEXT("ButCrearIndi")));
			FUIDriver::AdvanceTime(0.05);
			EXPECT_FALSE(Abierto(Dialogo)) << "create closes the dialog";
		}

		// The colour a user sees at the middle of a widget's lower part.
		static FColor ColorBajo(const FString& Ruta)
		{
			UWidget* W = FUIDriver::Find(Ruta);
			if (!W)
			{
				ADD_FAILURE() << "no " << Ruta.ToUtf8();
				return FColor();
			}
			const FGeometry& G = W->GetCachedGeometry();
			const FVector2D P = G.LocalToAbsolute(FVector2D(G.GetLocalSize().X * 0.5, G.GetLocalSize().Y - 8.0));
			return FUIDriver::GetPixel(int32(P.X), int32(P.Y));
		}

		static FString Hex(const FColor& C) { return FString::Printf(TEXT("%02x%02x%02x"), C.R, C.G, C.B); }

		// Points of a pane's plot area (below its caption, left of its scale) in a line's colour:
		// dark on the light format, light on the dark one.
		static int32 PuntosDeLinea(UWidget* Panel, bool bOscuro)
		{
			const FGeometry& G = Panel->GetCachedGeometry();
			const FVector2D Arriba = G.LocalToAbsolute(FVector2D(10, 24));
			const FVector2D Abajo = G.LocalToAbsolute(G.GetLocalSize() - FVector2D(70, 8));
			int32 N = 0;
			for (int32 Y = int32(Arriba.Y); Y < int32(Abajo.Y); ++Y)
			{
				for (int32 X = int32(Arriba.X); X < int32(Abajo.X); X += 2)
				{
					const FColor C = FUIDriver::GetPixel(X, Y);
					const int32 Luz = (int32(C.R) + C.G + C.B) / 3;
					N += bOscuro ? Luz > 160 : Luz < 90;
				}
			}
			return N;
		}
	};
}

TEST_F(IndicadoresEndToEnd, RsiAndMacdAddedRsiModifiedMacdDeletedThenDark)
{
	// No price update: the bars stay as loaded, so a changed RSI comes from its period alone.
	UUserWidGrafico* Pane = AbreGraficoDemo();
	ASSERT_NE(Pane, nullptr);
	FUIDriver::AdvanceTime(0.1);
	ASSERT_EQ(FUIDriver::Find(Pane_.LeftChop(1)), Pane);
	FGraficoMotor& M = Pane->GrafCanvas->Motor;
	ASSERT_GT(M.Barras.Num(), 40);
	UWidget* Panel = FUIDriver::Find(Pane_ + TEXT("VerticalBoxLista"));
	ASSERT_NE(Panel, nullptr);

	// A wide window shows the side panel with its quote; the info button hides it and shows it again.
	const bool bAlPrincipio = Panel->IsVisible();
	ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButInfo")));
	EXPECT_NE(Panel->IsVisible(), bAlPrincipio);
	if (!Panel->IsVisible())
	{
		ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButInfo")));
	}
	ASSERT_TRUE(Panel->IsVisible()) << "the info button does not show the side panel";
	FUIDriver::AdvanceTime(0.05);
	EXPECT_EQ(Texto(Pane_ + TEXT("GraficoInfor/TextCabecera")), TEXT("INDICADORES"));
	// The pane's own overlays, in the order it made them.
	const TArray<FString> Defecto = Filas();
	ASSERT_EQ(Defecto, (TArray<FString>{TEXT("EMA (100)"), TEXT("EMA (50)"), TEXT("BOLL (20,2)")}));
	EXPECT_EQ(Defecto.Num(), M.Indicadores.Num());
	UWidget* Paneles = FUIDriver::Find(Pane_ + TEXT("VerticalBoxIndicadores"));
	ASSERT_NE(Paneles, nullptr);
	EXPECT_FALSE(Paneles->IsVisible()) << "no indicator pane yet";

	// An RSI of 21 sessions and a MACD with its defaults, each in a pane of its own below the chart.
	Crea(TEXT("ButtonIndRSI"), TEXT("RSI (Relative Strength Index)"), 14.0f, TEXT("21"));
	ASSERT_EQ(Pane->CanvasArray.Num(), 1);
	UGraficoCanvas* PanelRSI = Pane->CanvasArray[0];
	ASSERT_EQ(PanelRSI->Motor.Indicadores.Num(), 1);
	FGraficoIndicador* RSI = PanelRSI->Motor.Indicadores[0];
	EXPECT_EQ(RSI->Indicador, ETipoIndicador::RSI);
	EXPECT_FLOAT_EQ(RSI->Lineas[0].Valor, 21.0f);
	Crea(TEXT("ButtonIndMACD"), TEXT("MACD"), 12.0f, nullptr);
	ASSERT_EQ(Pane->CanvasArray.Num(), 2);
	UGraficoCanvas* PanelMACD = Pane->CanvasArray[1];
	TWeakObjectPtr<UGraficoCanvas> MACDVivo(PanelMACD);
	FUIDriver::AdvanceTime(0.1);
	EXPECT_TRUE(Paneles->IsVisible());
	for (UGraficoCanvas* P : {PanelRSI, PanelMACD})
	{
		EXPECT_TRUE(P->IsVisible());
		EXPECT_GT(P->GetCachedGeometry().GetLocalSize().Y, 20.0) << "an indicator pane without height";
	}
	TArray<FString> Esperadas = Defecto;
	Esperadas.Append({TEXT("RSI (21)"), TEXT("MACD (12,26,9)")});
	EXPECT_EQ(Filas(), Esperadas);

	// Modify the RSI from its row: the dialog opens on it with 21; 30 recomputes it.
	const int32 FilaRSI = FilaDe(TEXT("RSI"));
	ASSERT_EQ(FilaRSI, Defecto.Num());
	const TArray<FBarraGrafico> Con21 = RSI->Puntos;
	ASSERT_EQ(Con21.Num(), M.Barras.Num() - 21 - 2);
	ASSERT_TRUE(FUIDriver::Click(Lista + FString::Printf(TEXT("/#%d/ButModificar"), FilaRSI)));
	ASSERT_TRUE(Abierto(Dialogo)) << "the row's modify opens no dialog";
	EXPECT_EQ(Texto(Dialogo + TEXT("TextCabecera")), TEXT("RSI (Relative Strength Index)"));
	EXPECT_EQ(Texto(Dialogo + TEXT("TextAlarmaBoton")), TEXT("MODIFICAR INDICADOR"));
	USpinBox* Periodo = FUIDriver::Find<USpinBox>(Dialogo + TEXT("SpinDatoLin1"));
	ASSERT_NE(Periodo, nullptr);
	EXPECT_FLOAT_EQ(Periodo->GetValue(), 21.0f);
	ASSERT_TRUE(FUIDriver::Type(Dialogo + TEXT("SpinDatoLin1"), TEXT("30")));
	FUIDriver::PressKey(EKeys::Enter);
	ASSERT_TRUE(FUIDriver::Click(Dialogo + TEXT("ButCrearIndi")));
	FUIDriver::AdvanceTime(0.05);
	EXPECT_FALSE(Abierto(Dialogo)) << "modify closes the dialog";
	ASSERT_EQ(Pane->CanvasArray.Num(), 2);
	EXPECT_EQ(Pane->CanvasArray[0], PanelRSI) << "the same pane, not a new one";
	EXPECT_FLOAT_EQ(RSI->Lineas[0].Valor, 30.0f);
	ASSERT_EQ(RSI->Puntos.Num(), M.Barras.Num() - 30 - 2);
	// The last value of both runs is of the same bar; a longer period smooths it differently.
	EXPECT_EQ(RSI->Puntos.Last().IndiceBarra, Con21.Last().IndiceBarra);
	EXPECT_NE(RSI->Puntos.Last().Maximo, Con21.Last().Maximo);
	Esperadas[FilaRSI] = TEXT("RSI (30)");
	EXPECT_EQ(Filas(), Esperadas);

	// Delete the MACD from its row: its pane and its row go.
	const int32 FilaMACD = FilaDe(TEXT("MACD"));
	ASSERT_EQ(FilaMACD, Defecto.Num() + 1);
	ASSERT_TRUE(FUIDriver::Click(Lista + FString::Printf(TEXT("/#%d/ButBorrar"), FilaMACD)));
	FUIDriver::AdvanceTime(0.1);
	ASSERT_EQ(Pane->CanvasArray.Num(), 1);
	EXPECT_EQ(Pane->CanvasArray[0], PanelRSI);
	EXPECT_FALSE(MACDVivo.IsValid() && MACDVivo->GetParent()) << "the MACD pane is still on screen";
	Esperadas.RemoveAt(FilaMACD);
	EXPECT_EQ(Filas(), Esperadas);
	EXPECT_TRUE(Paneles->IsVisible());
	EXPECT_GT(PanelRSI->GetCachedGeometry().GetLocalSize().Y, 20.0);

	// Light: the side panel white and its rows in the light colours.
	const FString Fondo = Pane_ + TEXT("GraficoInfor/BorderFondo");
	EXPECT_EQ(Hex(ColorBajo(Fondo)), TEXT("e9eef4"));
	EXPECT_EQ(Texto(Pane_ + TEXT("TextDark")), TEXT("Dark"));
	FUIDriver::AdvanceTime(0.1);
	EXPECT_GT(PuntosDeLinea(PanelRSI, false), 80) << "the RSI pane shows no line";
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("indicadores-e2e-claro.png")));

	// Dark: the chart, the RSI pane, the side panel and every row take the dark colours.
	ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButDark")));
	FUIDriver::AdvanceTime(0.1);
	EXPECT_EQ(Pane->FormatoOscuro, 1);
	EXPECT_EQ(Texto(Pane_ + TEXT("TextDark")), TEXT("Light"));
	EXPECT_EQ(M.FormatoDark, 1);
	EXPECT_EQ(M.ColorFondo, FColor(0xff000000u));
	EXPECT_EQ(M.ColorFondoGra, FColor(0xff141414u));
	EXPECT_EQ(PanelRSI->Motor.FormatoDark, 1);
	EXPECT_EQ(PanelRSI->Motor.ColorFondoGra, M.ColorFondoGra);
	EXPECT_EQ(Hex(ColorBajo(Fondo)), TEXT("141414"));
	ASSERT_EQ(Filas(), Esperadas) << "dark rebuilds nothing away";
	for (int32 I = 0; I < Esperadas.Num(); ++I)
	{
		UUserWidGraficoIndiRow* Fila = FUIDriver::Find<UUserWidGraficoIndiRow>(Lista + FString::Printf(TEXT("/#%d"), I));
		ASSERT_NE(Fila, nullptr);
		EXPECT_EQ(Fila->Dark, 1) << Esperadas[I].ToUtf8();
		EXPECT_EQ(Fila->ColorFondo, Juego->ColoresFilaOscuro[1].ToPackedARGB()) << Esperadas[I].ToUtf8();
		EXPECT_EQ(Hex(ColorBajo(Lista + FString::Printf(TEXT("/#%d/BorderRow"), I))), Hex(Juego->ColoresFilaOscuro[1]))
		    << Esperadas[I].ToUtf8();
	}
	EXPECT_GT(PuntosDeLinea(PanelRSI, true), 80) << "the dark RSI pane shows no line";
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("indicadores-e2e-oscuro.png")));
}
