// A window frame dragged and resized by a real pointer: the desktop in an SDL window under a
// virtual X display, the pointer moved and pressed through the X server, as a user's mouse is.
#include "../../Platform/Backend/PunteroX.h"
#include "../../Platform/Backend/XvfbTestSupport.h"
#include "Shell/ShellUtil.h"
#include "ShellTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <functional>

namespace
{
	const char* const Interior = "KALV_ARRASTRE_WINDOW_TEST_INNER";

	FString CapturaArrastre() { return FPaths::Combine(FString(testing::TempDir()), TEXT("arrastre-ventana.png")); }

	// The terminal's desktop at the size scripts/run opens, with the engine's scale curve on as in
	// the program (at 1280 x 720 it draws the widgets at two thirds of their units).
	class FArrastreVentana : public FEscritorioPrueba
	{
	protected:
		TSharedPtr<IPlatformBackend> CreaBackend() override
		{
			return std::getenv(Interior) ? MakeShared<FSDLBackend>(1280, 720, TEXT("Arrastre")) : FEscritorioPrueba::CreaBackend();
		}
		void Prepara(UZendavoGameInstance& J) override
		{
			FEscritorioPrueba::Prepara(J);
			GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = true;
		}

		// Frames run until the condition holds, for at most five seconds of real time: the X server
		// hands the events to the window's own connection.
		static bool Espera(const std::function<bool()>& Condicion)
		{
			const auto Limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
			while (!Condicion())
			{
				if (std::chrono::steady_clock::now() > Limite)
				{
					return false;
				}
				FUIDriver::AdvanceTime(1.f / 60.f);
			}
			return true;
		}

		// The window's top-left corner on the screen.
		static FIntPoint Origen() { return FPlatformServices::Get().GetWindow()->GetPosition(); }

		// The pointer to viewport pixel P (or beyond the window), waited for until the widgets see it.
		bool Mueve(FVector2D P)
		{
			const FIntPoint O = Origen();
			Raton.Mueve(O.X + int(P.X), O.Y + int(P.Y));
			const FVector2D Dentro(FMath::Clamp(P.X, 0.0, 1279.0), FMath::Clamp(P.Y, 0.0, 719.0));
			return Espera(
			    [&]
			    {
				    const FVector2D C = FSlateApplication::Get().GetCursorPos();
				    return C == P || C == Dentro;
			    });
		}
		bool Pulsa()
		{
			// A pause first, as a hand makes: two presses in a row on one place are a double click.
			FUIDriver::AdvanceTime(0.6);
			Raton.Pulsa();
			return Espera([] { return FSlateApplication::Get().IsMouseButtonDown(EKeys::LeftMouseButton); });
		}
		bool Suelta()
		{
			Raton.Suelta();
			return Espera([] { return !FSlateApplication::Get().IsMouseButtonDown(EKeys::LeftMouseButton); });
		}
		// A quick flick to P (viewport pixels, maybe outside the window) and the release there, both
		// before the next frame: the frame has not followed yet, so the release is not over it.
		bool SueltaEn(FVector2D P)
		{
			const FIntPoint O = Origen();
			Raton.Mueve(O.X + int(P.X), O.Y + int(P.Y));
			return Suelta();
		}

		// The frame's box on the viewport, in pixels.
		static FSlateRect Caja(UUserWidgetVetana* V)
		{
			FUIDriver::AdvanceTime(1.f / 60.f);
			return FSlateRect::FromGeometry(V->GetWidgetFromName(TEXT("SizeBoxCaja"))->GetCachedGeometry());
		}
		static FVector2D Centro(const TCHAR* Ruta)
		{
			FVector2D C;
			EXPECT_TRUE(FUIDriver::GetCenter(Ruta, C)) << FString(Ruta).ToUtf8();
			return FVector2D(FMath::RoundToDouble(C.X), FMath::RoundToDouble(C.Y));
		}

		XvfbTest::FPunteroX Raton;
	};
}

TEST_F(FArrastreVentana, AFrameFollowsThePointerAndLetsGoWhereverTheButtonIsReleased)
{
	if (!std::getenv(Interior))
	{
		XvfbTest::RunInner(Interior, 240, CapturaArrastre(), "1600x900x24");
		return;
	}
	ASSERT_TRUE(Raton.IsValid()) << "no X test extension on the display";
	const FDatosGrafico Santander = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	UUserWidgetVetana* V = Hud->VentanasAbiertas[0].Get();
	const TCHAR* Titulo = TEXT("WidgetVetanaPC/TextNombreCabecera");

	// At each scale, a title bar dragged 200 px right and 100 px down in 20 steps takes the frame as far.
	for (const float Escala : {1.0f, 1.25f, 1.5f})
	{
		Hud->PonEscala(Escala);
		V->PonerTamano(500, 350);
		V->Mover(-600, -350);
		const FSlateRect Antes = Caja(V);
		const FVector2D Desde = Centro(Titulo);
		ASSERT_TRUE(Mueve(Desde));
		ASSERT_TRUE(Pulsa());
		for (int32 I = 1; I <= 20; ++I)
		{
			ASSERT_TRUE(Mueve(Desde + FVector2D(10 * I, 5 * I)));
		}
		FUIDriver::AdvanceTime(2.f / 60.f);
		const FSlateRect Despues = Caja(V);
		EXPECT_NEAR(Despues.Left - Antes.Left, 200.0, 1.5) << "scale " << Escala;
		EXPECT_NEAR(Despues.Top - Antes.Top, 100.0, 1.5) << "scale " << Escala;
		ASSERT_TRUE(Suelta());
		EXPECT_EQ(V->Geometria.Arrastrando, 0);
	}
	Hud->PonEscala(1.0f);
	V->PonerTamano(500, 350);
	V->Mover(-600, -350);
	FUIDriver::AdvanceTime(2.f / 60.f);

	struct FCaso
	{
		const char* Nombre;
		// Where the release happens, from the title bar's centre (far ones are outside the window).
		FVector2D Suelta;
		bool bQuitaFoco;
	};
	const FCaso Casos[] = {
	    {"released over the desktop, outside the frame", {-150, 300}, false},
	    {"released outside the window", {1500, 900}, false},
	    {"the window lost the focus", {0, 0}, true},
	};
	for (const FCaso& C : Casos)
	{
		const FVector2D Desde = Centro(Titulo);
		ASSERT_TRUE(Mueve(Desde));
		ASSERT_TRUE(Pulsa());
		ASSERT_TRUE(Mueve(Desde + FVector2D(30, 20)));
		ASSERT_EQ(V->Geometria.Arrastrando, 1) << C.Nombre;
		if (C.bQuitaFoco)
		{
			Raton.QuitaFoco();
			EXPECT_TRUE(Espera([&] { return V->Geometria.Arrastrando == 0; })) << C.Nombre;
		}
		else
		{
			ASSERT_TRUE(SueltaEn(Desde + C.Suelta)) << C.Nombre;
		}
		EXPECT_EQ(V->Geometria.Arrastrando, 0) << C.Nombre;
		EXPECT_EQ(FSlateApplication::Get().GetMouseCaptor(), nullptr) << C.Nombre;
		// Back over the desktop, the frame stays where the drag left it.
		const FSlateRect Dejada = Caja(V);
		ASSERT_TRUE(Mueve(FVector2D(900, 500)));
		ASSERT_TRUE(Mueve(FVector2D(950, 560)));
		const FSlateRect Luego = Caja(V);
		EXPECT_EQ(Luego.Left, Dejada.Left) << C.Nombre;
		EXPECT_EQ(Luego.Top, Dejada.Top) << C.Nombre;
		if (C.bQuitaFoco)
		{
			Raton.Suelta();
			FUIDriver::AdvanceTime(5.f / 60.f);
		}
		V->Mover(-600, -350);
		FUIDriver::AdvanceTime(2.f / 60.f);
	}

	// The grip resizes by the pointer's pixels, and a release outside the window ends the resize.
	const FSlateRect Antes = Caja(V);
	const FVector2D Asa = Centro(TEXT("WidgetVetanaPC/BorderResize"));
	ASSERT_TRUE(Mueve(Asa));
	ASSERT_TRUE(Pulsa());
	for (int32 I = 1; I <= 6; ++I)
	{
		ASSERT_TRUE(Mueve(Asa + FVector2D(10 * I, 8 * I)));
	}
	FUIDriver::AdvanceTime(2.f / 60.f);
	const FSlateRect Crecida = Caja(V);
	EXPECT_NEAR(Crecida.GetSize().X - Antes.GetSize().X, 60.0, 1.5);
	EXPECT_NEAR(Crecida.GetSize().Y - Antes.GetSize().Y, 48.0, 1.5);
	ASSERT_TRUE(SueltaEn(FVector2D(1500, 900)));
	EXPECT_EQ(V->Geometria.Redimensionando, 0);
	const FSlateRect Final = Caja(V);
	EXPECT_LE(Final.Right, 1280.0) << "the release beyond the window did not take the grip along";
	ASSERT_TRUE(Mueve(FVector2D(700, 400)));
	ASSERT_TRUE(Mueve(FVector2D(800, 450)));
	EXPECT_EQ(Caja(V).GetSize(), Final.GetSize()) << "the resize ended";

	// Dragged down onto the bottom menu, the frame stops above it.
	const FVector2D Desde = Centro(Titulo);
	ASSERT_TRUE(Mueve(Desde));
	ASSERT_TRUE(Pulsa());
	for (int32 I = 1; I <= 20; ++I)
	{
		ASSERT_TRUE(Mueve(Desde + FVector2D(0, 30 * I)));
		if (V->Geometria.Arrastrando == 0)
		{
			break;
		}
	}
	ASSERT_TRUE(Suelta());
	UWidget* Menu = ShellUtil::Hijo(Hud->MenuAbajo.Get(), TEXT("VerticalBoxAbajo"));
	ASSERT_NE(Menu, nullptr);
	EXPECT_LE(Caja(V).Bottom, FSlateRect::FromGeometry(Menu->GetCachedGeometry()).Top + 1.0) << "not under the bottom menu";
	ASSERT_TRUE(FUIDriver::Screenshot(CapturaArrastre()));
}
