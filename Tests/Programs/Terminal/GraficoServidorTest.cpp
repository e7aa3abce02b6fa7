// A chart of the demo account's value painted headless from what the data server sends: its
// quote, daily history and today's page, with the account's position and alarm on it.
#include "Chart/GraficoMotorCanvas.h"
#include "Http/HttpModule.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "Session/ZendavoGameInstance.h"
#include "TerminalEndToEnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

using namespace PruebaTerminal;

namespace
{
	const TCHAR* const Valor = TEXT("ES0113900J37");

	FColor Sobre(const FColor& Fondo, FColor C, double Parte)
	{
		const double A = C.A / 255.0 * std::clamp(Parte, 0.0, 1.0);
		const auto M = [A](uint8 F, uint8 V) { return static_cast<uint8>(std::lround(V * A + F * (1.0 - A))); };
		return FColor(M(Fondo.R, C.R), M(Fondo.G, C.G), M(Fondo.B, C.B), 255);
	}

	bool Cerca(const FColor& A, const FColor& B, int32 T = 3)
	{
		return std::abs(A.R - B.R) <= T && std::abs(A.G - B.G) <= T && std::abs(A.B - B.B) <= T;
	}

	class GraficoServidorTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Password = FServerProcess::MakePassword();
			std::string Error;
			// A Friday at noon, the Madrid session open.
			ASSERT_TRUE(Server.Start(KALV_DATASERVER_EXE,
			    {"--port", "0", "--memory", "--quiet", "--kdf-iterations", "1000", "--demo-user", "demo", "--now", "18/12/2026 12:00:00",
			        "--frozen-clock"},
			    {{"KALV_DEMO_PASSWORD", Password}}, Error))
			    << Error;
			Url = FString::Printf(TEXT("http://127.0.0.1:%d"), Server.GetPort());
			FHttpModule::Get().SetTransport(nullptr);
			Juego = NewObject<UZendavoGameInstance>();
			Juego->AddToRoot();
			Juego->ModuloHttp = &FHttpModule::Get();
			Juego->UrlServidor = Url;
		}

		void TearDown() override
		{
			if (IsValid(Juego))
			{
				Juego->RemoveFromRoot();
			}
			CollectGarbage();
			Server.Stop();
		}

		// Logs the demo account in and waits (bounded) for the session to be applied.
		void Entra()
		{
			bool bAplicada = false;
			Juego->OnSesionAplicada.AddLambda([&bAplicada] { bAplicada = true; });
			Juego->Personaje.NombreUser = TEXT("demo");
			Juego->Pass = FString(Password.c_str());
			Juego->Login();
			ASSERT_TRUE(FHttpModule::Get().PumpUntil([&] { return bAplicada; }, 30.0));
			Juego->OnSesionAplicada.Clear();
			ASSERT_GT(Juego->Personaje.IdUser, 0);
		}

		std::string Password;
		FString Url;
		FServerProcess Server;
		UZendavoGameInstance* Juego = nullptr;
	};
}

TEST_F(GraficoServidorTest, ElGraficoDelValorMuestraPosicionAlarmaYPivotes)
{
	Entra();
	const FDatosCartera* Posicion = Juego->Posiciones.FindByPredicate([](const FDatosCartera& P) { return P.ISIN == Valor; });
	const FDatosAlarma* Alarma =
	    Juego->Alarmas.FindByPredicate([](const FDatosAlarma& A) { return A.ISIN == Valor && (A.Tipo == 0 || A.Tipo == 1); });
	ASSERT_NE(Posicion, nullptr) << "the demo account holds no position on the value";
	ASSERT_NE(Alarma, nullptr) << "the demo account has no price alarm on the value";

	const FRespuesta Cotizacion = Pide(Url + TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=") + Valor + TEXT("&Plaza=55&hif=0"));
	const FRespuesta Diario = Pide(Url + TEXT("/GrafHisto/GrH") + Valor + TEXT("55.html"));
	const FRespuesta Hoy = Pide(Url + TEXT("/GrafIntraPruNu/GrINu") + Valor + TEXT("55.html"));
	ASSERT_EQ(Cotizacion.Codigo, 200);
	ASSERT_EQ(Diario.Codigo, 200);
	ASSERT_EQ(Hoy.Codigo, 200);

	FGraficoMotorCanvas M;
	M.Plaza = TEXT("55");
	M.ISIN = Valor;
	FDatosGrafico* D = M.ParseaCotizacion(Cotizacion.Texto);
	ASSERT_NE(D, nullptr);
	ASSERT_EQ(D->ISIN, FString(Valor));
	ASSERT_GT(D->Ultimo, 0.0f);
	ASSERT_EQ(D->PreciosVenta.Num(), 5);
	M.ParseaHistorico(Diario.Texto);
	M.ParseaIntradia(Hoy.Texto, 0);
	ASSERT_FALSE(D->Intradia.IsEmpty());

	// A 990 x 520 chart of today's session in the light theme, with the switches the chart
	// window starts with.
	M.Juego = Juego;
	M.FormatoLarge = 0;
	M.AnchoEscala = 54;
	M.AnchoTotal = 990.0f;
	M.AltoTotal = 520.0f;
	M.Ancho = M.AnchoTotal - M.AnchoEscala;
	M.Alto = M.AltoTotal - 2 * M.MargenSuperior;
	M.TipoGrafico = 4;
	M.PreparaIntradia(1);
	ASSERT_FALSE(M.Barras.IsEmpty());
	// The scale takes in the day's range and the account's levels, as a user would look at them.
	M.DesplazamientoPrecio = 0.0f;
	M.MaximoVisible = std::max({M.MaximoVisible, Posicion->PrecioCompra, Alarma->Precio, D->Resistencia1}) * 1.01f;
	M.MinimoVisible = std::min({M.MinimoVisible, Posicion->PrecioCompra, Alarma->Precio, D->Soporte1}) * 0.99f;
	M.CalculaEscala();

	TObjectPtr<UTextureRenderTarget2D> Target =
	    UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, 990, 520, RTF_RGBA8, FLinearColor::White);
	const auto Pinta = [&](bool bNiveles, TArray<FColor>& Pixeles)
	{
		M.MostrarCarteras = bNiveles ? 1 : 0;
		M.MostrarAlarmas = bNiveles ? 1 : 0;
		UCanvas* Canvas = nullptr;
		FVector2D Tamano;
		FDrawToRenderTargetContext Contexto;
		UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Target, Canvas, Tamano, Contexto);
		FCanvasTileItem Fondo(FVector2D(0, 0), FVector2D(990, 520), FLinearColor(M.ColorFondo));
		Canvas->DrawItem(Fondo);
		M.PintaGrafico(Canvas, 0, 0);
		UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Contexto);
		ASSERT_TRUE(Target->ReadPixels(Pixeles));
	};
	TArray<FColor> Sin, Con;
	Pinta(false, Sin);
	Pinta(true, Con);
	const std::filesystem::path Carpeta = std::filesystem::path("test-output") / "chart";
	std::filesystem::create_directories(Carpeta);
	EXPECT_TRUE(Target->ExportToPng(FString((Carpeta / "servidor-intradia.png").string())));
	const auto En = [](const TArray<FColor>& P, int32 X, int32 Y) { return P[Y * 990 + X]; };

	// The position's and the alarm's lines lie over the chart at their prices' y: each row there
	// is the chart without them, tinted by the level's colour as much as the line covers it.
	struct FNivel
	{
		const char* Nombre;
		float Precio;
		FColor Color;
	};
	const float Ultimo = D->Ultimo;
	const auto ColorDe = [Ultimo](float Precio, bool bCartera)
	{
		if (Precio == Ultimo)
		{
			return FColor::FromHex(TEXT("2080f088"));
		}
		const bool bVerde = bCartera ? Ultimo > Precio : Precio < Ultimo;
		return FColor::FromHex(bVerde ? TEXT("10aa1077") : TEXT("f0101077"));
	};
	const FNivel Niveles[] = {
	    {"position", Posicion->PrecioCompra, ColorDe(Posicion->PrecioCompra, true)},
	    {"alarm", Alarma->Precio, ColorDe(Alarma->Precio, false)},
	};
	// Levels at the same price (the demo account's alarm watches its buy price) tint that row
	// once each.
	const int32 X = 700;
	const auto Fila = [](float Y)
	{
		const double Resto = Y - std::floor(Y);
		return std::make_pair(static_cast<int32>(std::floor(Y)) + (Resto > 0.5 ? 1 : 0), Resto > 0.5 ? Resto : 1.0 - Resto);
	};
	for (const FNivel& N : Niveles)
	{
		const float Y = M.PrecioAY(N.Precio);
		ASSERT_GT(Y, M.MargenSuperior) << N.Nombre;
		ASSERT_LT(Y, M.MargenSuperior + M.Alto) << N.Nombre;
		const auto [F, Parte] = Fila(Y);
		FColor Esperado = En(Sin, X, F);
		for (const FNivel& Otro : Niveles)
		{
			const auto [FO, ParteO] = Fila(M.PrecioAY(Otro.Precio));
			if (FO == F)
			{
				Esperado = Sobre(Esperado, Otro.Color, ParteO);
			}
		}
		EXPECT_TRUE(Cerca(En(Con, X, F), Esperado))
		    << N.Nombre << " at " << N.Precio << ", row " << F << ": " << En(Con, X, F).ToHex().ToUtf8();
	}
	// The amounts of the position follow the last price.
	EXPECT_NEAR(Posicion->Plusvalias, Posicion->Titulos * (Ultimo - Posicion->PrecioCompra) - Posicion->Comisiones, 0.05f);

	// The pivot levels, dashed across the pane from its left edge, in the theme's colours.
	const FNivel Pivotes[] = {
	    {"Pivot", D->Pivote, M.ColorBlue},
	    {"R1", D->Resistencia1, M.ColorRojo},
	    {"S1", D->Soporte1, M.ColorVerde},
	};
	for (const FNivel& N : Pivotes)
	{
		const int32 G = static_cast<int32>(M.PrecioAY(N.Precio));
		ASSERT_GT(G, M.MargenSuperior) << N.Nombre;
		ASSERT_LT(G, M.MargenSuperior + M.Alto) << N.Nombre;
		EXPECT_TRUE(Cerca(En(Con, 12, G), N.Color)) << N.Nombre << ": " << En(Con, 12, G).ToHex().ToUtf8();
		EXPECT_TRUE(Cerca(En(Con, 17, G), En(Sin, 17, G))) << N.Nombre << " gap";
	}
}

TEST_F(GraficoServidorTest, LaCotizacionRechazaEntradasMalasSinCambiarNada)
{
	Entra();
	const int32 Posiciones = Juego->Posiciones.Num();
	const int32 Alarmas = Juego->Alarmas.Num();
	const TCHAR* const Malas[] = {
	    TEXT("/ValoresPidoUnreal?Tipo=U"),
	    TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37"),
	    TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37'%20OR%20'1'='1&Plaza=55"),
	    TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55&hif=1;%20DROP%20TABLE%20positions"),
	};
	for (const TCHAR* Ruta : Malas)
	{
		const FRespuesta R = Pide(Url + Ruta);
		EXPECT_TRUE(R.Codigo == 400 || R.Codigo == 404) << FString(Ruta).ToUtf8() << " answered " << R.Codigo;
		EXPECT_EQ(R.Texto, FString(TEXT("0"))) << FString(Ruta).ToUtf8();
	}
	// The account's data is as it was: the next login brings the same positions and alarms.
	Juego->Posiciones.Empty();
	Juego->Alarmas.Empty();
	Entra();
	EXPECT_EQ(Juego->Posiciones.Num(), Posiciones);
	EXPECT_EQ(Juego->Alarmas.Num(), Alarmas);
}
