// The chart document against the data server on loopback, driven as a user would: a line, a
// channel and a text drawn through the drawing tools and their dialog and two indicators added on
// a chart window, the desktop saved and the terminal started again; the window comes back with the
// same document. Pictures before and after.
#include "TerminalEndToEnd.h"

#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Shell/DatosVentanas.h"
#include "Xml/XmlParser.h"
#include "Json/JsonObjectConverter.h"

#include <algorithm>
#include <iterator>

using namespace PruebaTerminal;

namespace
{
	const FString Pane_ = TEXT("WidgetVetanaPC/BlueGrafico/");
	const FString Dialogo_ = TEXT("DialogoDibujo/");

	// The document's elements by place, without those a restore moves or measures anew (the range
	// ends now, the panes' heights and the pane's size are its frame's) or does not read: the
	// engine's colours, read only under the colour marker; the restored pane's theme sets its own.
	TArray<FString> Elementos(const FString& Texto)
	{
		static const TCHAR* const Fuera[] = {TEXT("HastaInFe"), TEXT("DesdeInFe"), TEXT("TamaYIndi"), TEXT("Height"), TEXT("Width"),
		    TEXT("ColorFondo"), TEXT("ColorFondoGra"), TEXT("ColorFondo2"), TEXT("ColorLinea"), TEXT("ColorTexto"), TEXT("ColorRojo"),
		    TEXT("ColorVerde"), TEXT("ColorBlue")};
		TArray<FString> Lista;
		const FXmlFile Archivo(Texto, EConstructMethod::ConstructFromBuffer);
		EXPECT_TRUE(Archivo.IsValid()) << Texto.ToUtf8();
		TFunction<void(const FXmlNode*, const FString&)> Visita = [&](const FXmlNode* Nodo, const FString& Ruta)
		{
			for (const FXmlNode* Hijo : Nodo->GetChildrenNodes())
			{
				const FString Aqui = Ruta + TEXT("/") + Hijo->GetTag();
				if (!Hijo->GetChildrenNodes().IsEmpty())
				{
					Visita(Hijo, Aqui);
				}
				else if (Ruta != TEXT("Ventana") ||
				         !std::any_of(std::begin(Fuera), std::end(Fuera), [Hijo](const TCHAR* T) { return Hijo->GetTag() == T; }))
				{
					Lista.Add(Aqui + TEXT("=") + Hijo->GetContent());
				}
			}
		};
		if (Archivo.GetRootNode())
		{
			Visita(Archivo.GetRootNode(), TEXT("Ventana"));
		}
		return Lista;
	}

	class DocumentoEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("documento-e2e");
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, {"--memory", "--quiet", "--now", "16/12/2026 11:00:00"}, Error)) << Error;
		}

		static bool Abierto(const FString& Raiz) { return FUIDriver::Find(Raiz.LeftChop(1)) != nullptr; }

		// The viewport point at a share of the price chart's plot.
		static FVector2D EnGrafico(UUserWidGrafico* Pane, double FX, double FY)
		{
			FSlateApplication::Get().Layout();
			const FGeometry& G = Pane->GrafCanvas->BorderGrafico->GetCachedGeometry();
			return G.LocalToAbsolute(FVector2D(G.GetLocalSize().X * FX, G.GetLocalSize().Y * FY));
		}

		// Picks the tool in the tools menu and draws it from one point of the chart to another.
		static void Dibuja(UUserWidGrafico* Pane, const TCHAR* Boton, FVector2D Desde, FVector2D Hasta)
		{
			ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButListaDibujo")));
			FUIDriver::AdvanceTime(0.05);
			ASSERT_TRUE(FUIDriver::Click(FString(TEXT("MenuDibujo/")) + Boton)) << FString(Boton).ToUtf8();
			FUIDriver::AdvanceTime(0.6);
			const FVector2D A = EnGrafico(Pane, Desde.X, Desde.Y);
			const FVector2D B = EnGrafico(Pane, Hasta.X, Hasta.Y);
			FUIDriver::MouseMove(A);
			FUIDriver::AdvanceTime(0.02);
			FUIDriver::MouseDown(A);
			for (int32 I = 1; I <= 4; ++I)
			{
				FUIDriver::AdvanceTime(0.02);
				FUIDriver::MouseMove(A + (B - A) * (I / 4.0));
			}
			FUIDriver::MouseUp(B);
			FUIDriver::AdvanceTime(0.05);
			ASSERT_TRUE(Abierto(Dialogo_)) << "no dialog for the new drawing";
		}

		static void Pulsa(const TCHAR* Nombre)
		{
			ASSERT_TRUE(FUIDriver::Click(Dialogo_ + Nombre)) << FString(Nombre).ToUtf8();
			FUIDriver::AdvanceTime(1.f / 60.f);
		}

		// An indicator of that kind with the dialog's defaults.
		static void Indicador(const TCHAR* Boton)
		{
			ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButListaIndi")));
			FUIDriver::AdvanceTime(0.05);
			ASSERT_TRUE(FUIDriver::Click(FString(TEXT("MenuGraficoIndi/")) + Boton)) << FString(Boton).ToUtf8();
			FUIDriver::AdvanceTime(0.05);
			ASSERT_TRUE(FUIDriver::Click(TEXT("DialogoIndicador/ButCrearIndi")));
			FUIDriver::AdvanceTime(0.05);
		}

		// The restored chart window's pane once its document is applied and its series has come.
		UUserWidGrafico* PaneRestaurado() const
		{
			AHUDZendavo* Hud = Juego ? Juego->HUD.Get() : nullptr;
			for (int32 I = 0; Hud && I < Hud->VentanasAbiertas.Num(); ++I)
			{
				UUserWidgetVetana* V = Hud->VentanasAbiertas[I].Get();
				UUserWidGrafico* P = V && V->Tipo == 1 ? V->WindGrafico.Get() : nullptr;
				if (P && P->Construido && P->Esperando == 0 && P->ConfiguracionPendiente.IsEmpty() && !P->CanvasArray.IsEmpty())
				{
					return P;
				}
			}
			return nullptr;
		}
	};
}

TEST_F(DocumentoEndToEnd, DrawingsAndIndicatorsComeBackAfterTheDesktopIsSavedAndTheTerminalRestarts)
{
	UUserWidGrafico* Pane = AbreGraficoDemo();
	ASSERT_NE(Pane, nullptr);
	FUIDriver::AdvanceTime(0.1);
	// The window made a little shorter by its corner, so the bottom menu's save button shows.
	FVector2D Esquina;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetVetanaPC/BorderResize"), Esquina));
	Esquina = FVector2D(FMath::RoundToDouble(Esquina.X), FMath::RoundToDouble(Esquina.Y));
	FUIDriver::MouseMove(Esquina);
	FUIDriver::MouseDown(Esquina);
	for (int32 I = 1; I <= 4; ++I)
	{
		FUIDriver::MouseMove(Esquina + FVector2D(0, -20 * I));
	}
	FUIDriver::MouseUp(Esquina + FVector2D(0, -80));
	FUIDriver::AdvanceTime(0.1);
	FGraficoMotor& M = Pane->GrafCanvas->Motor;
	ASSERT_GT(M.Barras.Num(), 40);

	// Two indicators: an SMA over the price chart and an RSI in a pane of its own.
	Indicador(TEXT("ButtonIndSMA"));
	Indicador(TEXT("ButtonIndRSI"));
	ASSERT_EQ(Pane->CanvasArray.Num(), 1);
	const int32 Superpuestos = M.Indicadores.Num();

	// A line named in its dialog, a channel made thicker, a text typed into.
	Dibuja(Pane, TEXT("ButtonLinea"), {0.15, 0.75}, {0.45, 0.3});
	Pulsa(TEXT("ButCompleto"));
	ASSERT_TRUE(FUIDriver::Type(Dialogo_ + TEXT("EditableNombreLinea"), TEXT(" alcista")));
	Pulsa(TEXT("ButOk"));
	EXPECT_FALSE(Abierto(Dialogo_)) << "OK closes the dialog";
	Dibuja(Pane, TEXT("ButtonCanal"), {0.5, 0.7}, {0.75, 0.55});
	Pulsa(TEXT("ButTamaLin1"));
	Pulsa(TEXT("ButTamaLin1_3"));
	Pulsa(TEXT("ButCerrar"));
	Dibuja(Pane, TEXT("ButtonTexto"), {0.3, 0.15}, {0.3, 0.15});
	ASSERT_TRUE(FUIDriver::Type(Dialogo_ + TEXT("TextoDibu"), TEXT(" de prueba")));
	Pulsa(TEXT("ButOk"));
	ASSERT_EQ(M.Dibujos.Num(), 3);
	EXPECT_EQ(M.Dibujos[0]->Nombre, TEXT("Linea alcista"));
	EXPECT_EQ(M.Dibujos[1]->Tipo, FDatosDibujo::Paralela);
	EXPECT_EQ(M.Dibujos[1]->PenWidth, 3);
	EXPECT_EQ(M.Dibujos[2]->Texto, TEXT("Texto de prueba"));
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("documento-antes.png")));

	// The desktop saved from the bottom menu: the chart window's entry holds its document.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButSave")));
	FDatosVentanas Set;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Juego->VentanasValor2D, &Set)) << Juego->VentanasValor2D.Left(300).ToUtf8();
	const int32 Entrada = Set.Tipo.Find(1);
	ASSERT_NE(Entrada, INDEX_NONE);
	const FString Guardado = Set.ConfiXML[Entrada];
	ASSERT_TRUE(Guardado.StartsWith(TEXT("<Ventana>")));
	EXPECT_EQ(Guardado, Pane->GuardarXml(FString(), 0, 2));

	// The terminal ends and starts again on the same saved state.
	FEngineLoop::Get().Exit();
	FSlateApplication::Get().Reset();
	Juego = nullptr;
	FLogSink::RemoveListener(LogId);
	IniciaTerminal();
	Juego->UrlIntradia = Url;
	EntraComoDemo();
	ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session after the restart";
	ASSERT_TRUE(EsperaReal([this] { return PaneRestaurado() != nullptr; })) << "the chart window did not come back with its panes";
	UUserWidGrafico* Otro = PaneRestaurado();
	FGraficoMotor& M2 = Otro->GrafCanvas->Motor;
	EXPECT_EQ(M2.Indicadores.Num(), Superpuestos);
	ASSERT_EQ(Otro->CanvasArray.Num(), 1);
	EXPECT_EQ(Otro->CanvasArray[0]->Motor.Indicadores[0]->Indicador, ETipoIndicador::RSI);
	ASSERT_EQ(M2.Dibujos.Num(), 3);
	EXPECT_EQ(M2.Dibujos[0]->Nombre, TEXT("Linea alcista"));
	EXPECT_EQ(M2.Dibujos[1]->PenWidth, 3);
	EXPECT_EQ(M2.Dibujos[2]->Texto, TEXT("Texto de prueba"));
	EXPECT_EQ(Elementos(Otro->GuardarXml(FString(), 0, 2)), Elementos(Guardado));
	FUIDriver::AdvanceTime(0.3);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("documento-despues.png")));
}
