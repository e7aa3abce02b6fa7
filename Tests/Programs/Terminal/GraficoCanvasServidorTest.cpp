// The chart widget end to end: a value's quote and daily history from the data server, shown by
// the widget in its pane, then panned, zoomed and drawn on with the pointer; a picture after each
// step. And the same widget in a real window under a virtual display.
#include "../../Kalvenorith/Chart/CanvasTestSupport.h"
#include "Backend/SDLBackend.h"
#include "Http/HttpModule.h"
#include "Render2D/Painter.h"
#include "TerminalEndToEnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace PruebaCanvas;
using namespace PruebaTerminal;

namespace
{
	const TCHAR* const Valor = TEXT("ES0113900J37");

	// A page's text when the server answered it, else empty.
	FString Texto(const FString& Url)
	{
		// A refused or failed request becomes an empty string, so callers need a single IsEmpty
		// check.
		const FRespuesta R = Pide(Url);
		return R.Codigo == 200 ? R.Texto : FString();
	}

	// Counts exact matches, alpha included. A null target or a failed read gives -1, which keeps
	// it apart from a picture without that colour. ReadPixels is not const, hence the cast.
	int32 Cuenta(const UCanvasRenderTarget2D* Target, const FColor& Color)
	{
		TArray<FColor> Pixeles;
		if (!Target || !const_cast<UCanvasRenderTarget2D*>(Target)->ReadPixels(Pixeles))
		{
			return -1;
		}
		int32 N = 0;
		for (const FColor& P : Pixeles)
		{
			N += P == Color;
		}
		return N;
	}

	class GraficoCanvasServidor : public ::testing::Test, public FAnfitrion
	{
	protected:
		// Port 0 lets the system pick a free port, so the address can only be built after Start
		// has succeeded. The frozen clock keeps the server's date the same however long the test
		// runs.
		void SetUp() override
		{
			const std::string Password = FServerProcess::MakePassword();
			std::string Error;
			ASSERT_TRUE(Server.Start(KALV_DATASERVER_EXE,
			    {"--port", "0", "--memory", "--quiet", "--kdf-iterations", "1000", "--now", "18/12/2026 12:00:00", "--frozen-clock"},
			    {{"KALV_DEMO_PASSWORD", Password}}, Error))
			    << Error;
			Url = FString::Printf(TEXT("http://127.0.0.1:%d"), Server.GetPort());
			FHttpModule::Get().SetTransport(nullptr);
		}
		// GoogleTest calls this even after a fatal failure in SetUp, so both calls can come before
		// a widget or server was ever started.
		void TearDown() override
		{
			Termina();
			Server.Stop();
		}

		FString Url;
		FServerProcess Server;
	};
}

TEST_F(GraficoCanvasServidor, AValueFromTheServerIsPannedZoomedAndDrawnOn)
{
	const FString Cotizacion = Texto(Url + TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=") + Valor + TEXT("&Plaza=55&hif=0"));
	const FString Diario = Texto(Url + TEXT("/GrafHisto/GrH") + Valor + TEXT("55.html"));
	ASSERT_FALSE(Cotizacion.IsEmpty());
	ASSERT_FALSE(Diario.IsEmpty());

	Arranca(false);
	FGraficoMotorCanvas& M = Canvas->Motor;
	M.ISIN = Valor;
	// The quote comes first: it creates the data object the engine then holds as Datos, and the
	// daily history is parsed into that same object.
	FDatosGrafico* D = M.ParseaCotizacion(Cotizacion);
	ASSERT_NE(D, nullptr);
	ASSERT_EQ(M.Datos, D);
	M.ParseaHistorico(Diario);
	ASSERT_GT(D->Diarias.Num(), 100);
	D->PreparaHistorico(6);
	M.Recalcula(0);
	ASSERT_GT(M.Barras.Num(), 50);
	Ventana->Repintar();
	EXPECT_EQ(Canvas->Pintando, 0);
	// Bars may be of either colour, so the counts are added. Two failed reads would give -2 and
	// still fail the check.
	EXPECT_GT(Cuenta(Canvas->CanvasRender, M.ColorVerde) + Cuenta(Canvas->CanvasRender, M.ColorRojo), 200);
	ASSERT_TRUE(Captura("servidor-1-cargado.png"));

	// Panning: a drag to the right scrolls the bars right by as much.
	const int32 I = M.PrimeraBarraVisible + 20;
	// Remembers one bar by index, 20 past the first visible one, to follow it through the drag:
	// 680 - 600 = 80 pixels.
	const int32 X0 = M.Barras[I].PixelX;
	Arrastra(FVector2D(600, 250), FVector2D(680, 250), 8);
	EXPECT_EQ(D->DesplazamientoX, 80.0f);
	// The offset is checked straight after the drag, the bar's PixelX only after a repaint.
	Ventana->Repintar();
	EXPECT_EQ(M.Barras[I].PixelX, X0 + 80);
	ASSERT_TRUE(Captura("servidor-2-desplazado.png"));

	// Zoom: two wheel notches narrow the range.
	D->DesplazamientoX = 0.0f;
	// Taken after the offset is reset, so the comparison below measures the wheel alone. A later
	// start date means a narrower range.
	const FDateTime Desde = D->FechaInicio;
	const float Antes = D->PixelesPorUnidad;
	FUIDriver::Wheel(FVector2D(500, 250), 1.0f);
	FUIDriver::Wheel(FVector2D(500, 250), 1.0f);
	EXPECT_GT(D->FechaInicio, Desde);
	Ventana->Repintar();
	EXPECT_GT(D->PixelesPorUnidad, Antes);
	ASSERT_TRUE(Captura("servidor-3-zoom.png"));

	// A trend line and a Fibonacci retracement drawn with the tools.
	Herramienta(TEXT("ButtonLinea"));
	Arrastra(FVector2D(150, 380), FVector2D(700, 120), 10);
	ASSERT_EQ(M.Dibujos.Num(), 1);
	const FDatosDibujo* Linea = M.Dibujos[0];
	EXPECT_EQ(Linea->Tipo, 3);
	// The line's ends are stored as prices, so the pointer's y goes through the chart's current
	// scale before comparing.
	EXPECT_NEAR(Linea->entryStartY, M.YAPrecio(380.0f), 1e-3);
	EXPECT_NEAR(Linea->endPointY, M.YAPrecio(120.0f), 1e-3);
	ASSERT_TRUE(Captura("servidor-4-linea.png"));
	Herramienta(TEXT("ButtonFibo"));
	Arrastra(FVector2D(300, 100), FVector2D(800, 400), 10);
	ASSERT_EQ(M.Dibujos.Num(), 2);
	EXPECT_EQ(M.Dibujos[1]->Tipo, 7);
	EXPECT_EQ(M.DibujoSeleccionado, M.Dibujos[1]);
	ASSERT_TRUE(Captura("servidor-5-fibonacci.png"));
	// Deselected, both are part of the full picture.
	Mueve(FVector2D(880, 470));
	// The point lies right of and below both drags, which end at x 700 and 800 and go no lower
	// than y 400.
	Pulsa(FVector2D(880, 470));
	Suelta(FVector2D(880, 470));
	EXPECT_EQ(M.DibujoSeleccionado, nullptr);
	ASSERT_TRUE(Captura("servidor-6-dibujos.png"));
}

namespace
{
	// Tells the two runs of the window test apart: unset in the outer one, set in the copy it
	// launches.
	const char* const Interior = "KALV_CANVAS_WINDOW_TEST_INNER";

	// Both runs build this path for themselves; the inner one writes the picture and the outer one
	// looks for it.
	FString CapturaVentana() { return FPaths::Combine(FString(testing::TempDir()), TEXT("canvas-ventana.png")); }

	bool Programa(const char* Nombre) { return std::system((std::string("command -v ") + Nombre + " > /dev/null 2>&1").c_str()) == 0; }
}

TEST(GraficoCanvasVentana, TheChartShowsInARealWindow)
{
	if (!std::getenv(Interior))
	{
		if (!Programa("xvfb-run") || !Programa("timeout"))
		{
			GTEST_SKIP() << "xvfb-run is not installed";
		}
		char Yo[4096] = {};
		// readlink writes no terminator; the zeroed buffer and the byte held back supply it.
		const ssize_t N = readlink("/proc/self/exe", Yo, sizeof(Yo) - 1);
		ASSERT_GT(N, 0);
		// Without this, a picture left by an earlier run would satisfy the check below.
		std::remove(CapturaVentana().ToUtf8().c_str());
		// The display libraries keep allocations for the process's life: no leak check in that run.
		const std::string Orden = std::string("LSAN_OPTIONS=detect_leaks=0 ") + Interior +
		                          "=1 timeout -k 5 90 xvfb-run -a -s '-screen 0 1024x800x24' '" + Yo +
		                          "' --gtest_filter=GraficoCanvasVentana.TheChartShowsInARealWindow > /dev/null 2>&1";
		// After 90 seconds timeout ends the run, and kills it 5 seconds later if it is still
		// there. Its output is discarded, so only the exit status and the picture come back.
		EXPECT_EQ(std::system(Orden.c_str()), 0) << "the run under xvfb-run failed (or timed out)";
		EXPECT_TRUE(FPaths::FileExists(CapturaVentana()));
		return;
	}

	// Only the inner run gets here. The 1000 x 800 window fits the 1024 x 800 virtual screen.
	FSDLBackend Backend(1000, 800, TEXT("Grafico"));
	FString Error;
	ASSERT_TRUE(Backend.Startup(Error)) << Error.ToUtf8();
	FAnfitrion Anfitrion;
	Anfitrion.Arranca();
	FSlateApplication::Get().SetViewportSize(Backend.GetMainWindow()->GetSize());
	Anfitrion.Ventana->Repintar();
	TArray<FPlatformInputEvent> Eventos;
	// A few frames with short sleeps give the display time to deliver the window's events before
	// its pixels are read.
	for (int32 I = 0; I < 5; ++I)
	{
		Backend.PumpEvents(Eventos);
		FSlateApplication::Get().Tick(1.f / 60.f);
		FKalvWidgetLayer::PaintNow();
		Backend.Present();
		usleep(10000);
	}
	TArray<FColor> Pixeles;
	int32 W = 0, H = 0;
	ASSERT_TRUE(Backend.ReadWindowPixels(Pixeles, W, H));
	const FColor Verde = Anfitrion.Canvas->Motor.ColorVerde;
	int32 Verdes = 0;
	for (const FColor& P : Pixeles)
	{
		// Allows 2 levels per channel, unlike Cuenta's exact match, since these pixels are read
		// back from the window.
		Verdes += std::abs(P.R - Verde.R) <= 2 && std::abs(P.G - Verde.G) <= 2 && std::abs(P.B - Verde.B) <= 2;
	}
	EXPECT_GT(Verdes, 100) << "the window does not show the chart's candles";
	EXPECT_TRUE(FUIDriver::Screenshot(CapturaVentana()));
	Anfitrion.Termina();
	Backend.Shutdown();
}
