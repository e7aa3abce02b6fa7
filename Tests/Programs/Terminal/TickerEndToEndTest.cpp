// The HUD's ticker bar driven from its menu buttons against the data server on loopback: the
// three rankings, the favourites and the positions of the demo account, ten seconds of price
// updates and the cycle of info boxes, with a headless screenshot of the bar.
#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "Engine/CredentialStore.h"
#include "Engine/EngineLoop.h"
#include "Engine/PlatformServices.h"
#include "Market/UserWidTicker.h"
#include "ServerProcess.h"
#include "Session/ZendavoGameInstanceBP.h"
#include "Shell/HUDZendavo.h"
#include "UMG/SlateApplication.h"
#include "UMG/TextWidgets.h"
#include "UMG/UMGSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace
{
	const FString Menu = TEXT("WidgetMenuArribaPC/");

	class TickerEndToEnd : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			char Plantilla[] = "/tmp/kalv-ticker-e2e-XXXXXX";
			ASSERT_NE(mkdtemp(Plantilla), nullptr);
			Dir = Plantilla;
			const std::string Password = FServerProcess::MakePassword();
			std::string Error;
			// A Wednesday at 11:00 on a clock that runs: Madrid trades while the test watches.
			ASSERT_TRUE(Server.Start(KALV_DATASERVER_EXE,
			    {"--port", "0", "--memory", "--quiet", "--kdf-iterations", "1000", "--now", "16/12/2026 11:00:00"},
			    {{"KALV_DEMO_PASSWORD", Password}}, Error))
			    << Error;

			FPaths::SetSavedDirOverride(FString((Dir + "/saved").c_str()));
			FCredentialStore::SetBackendForTests(ECredentialBackend::File);
			FPlatformServices::Get().SetForTests(Servicios.AsSet());
			FEngineLoopSettings Ajustes;
			Ajustes.GameInstanceClass = UZendavoGameInstanceBP::StaticClass();
			Ajustes.Backend = MakeShared<FInjectedHeadlessBackend>();
			FString Fallo;
			ASSERT_TRUE(FEngineLoop::Get().Init(Ajustes, Fallo)) << Fallo.ToUtf8();
			GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
			GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
			Juego = Cast<UZendavoGameInstance>(FEngineLoop::Get().GetGameInstance());
			ASSERT_NE(Juego, nullptr);
			const FString Url = FString::Printf(TEXT("http://127.0.0.1:%d"), Server.GetPort());
			Juego->UrlServidor = Url;
			Juego->UrlWeb = Url;
			Juego->ZendavoVariables.PrimeraVez = false;
			Juego->Personaje.NombreUser = TEXT("demo");
			Juego->Pass = FString(Password.c_str());
			Juego->AutoLogin = true;
			// No price update until the bar is filled: each step below waits on its own reply.
			Juego->OnSesionAplicada.AddLambda([this] { Juego->Actualizar = 0; });
			ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"), FString(), Fallo))
			    << Fallo.ToUtf8();
			Juego->Actualizar = 0;
			ASSERT_TRUE(Espera([this] { return Juego->Logeado == 1; })) << "no session";
			Hud = Juego->HUD.Get();
			ASSERT_NE(Hud, nullptr);
		}

		void TearDown() override
		{
			if (Juego)
			{
				FEngineLoop::Get().Exit();
				FSlateApplication::Get().Reset();
			}
			FPlatformServices::Get().ResetToDefaults();
			FCredentialStore::SetBackendForTests(ECredentialBackend::Auto);
			FPaths::SetSavedDirOverride(FString());
			Server.Stop();
			std::error_code Ignorado;
			std::filesystem::remove_all(Dir, Ignorado);
		}

		// Pumps replies in small steps of the simulated clock, until the condition holds or that
		// much real time has passed.
		static bool Espera(const std::function<bool()>& Condicion, double Segundos = 30.0)
		{
			const auto Limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(Segundos);
			while (!Condicion())
			{
				if (std::chrono::steady_clock::now() > Limite)
				{
					return false;
				}
				FUIDriver::AdvanceTime(0.02, 0.02f);
				std::this_thread::sleep_for(std::chrono::milliseconds(2));
			}
			return true;
		}

		// Presses a ranking button and waits for the bar its reply fills: the entries on show are
		// marked, and every fill numbers its own entries anew.
		// A choice of the ticker's options panel, opened first as a user would.
		static bool Elige(const TCHAR* Boton) { return FUIDriver::Click(Menu + TEXT("ButZendavo")) && FUIDriver::Click(Menu + Boton); }

		bool PideRanking(const TCHAR* Boton)
		{
			for (const TObjectPtr<UUserWidTicker>& F : Hud->FilasTicker)
			{
				F->Indice = -1;
			}
			if (!Elige(Boton))
			{
				return false;
			}
			return Espera([this] { return !Hud->FilasTicker.IsEmpty() && Hud->FilasTicker[0]->Indice == 0; });
		}

		FString Texto(const FString& Ruta) const
		{
			const UTextBlock* T = FUIDriver::Find<UTextBlock>(Ruta);
			return T ? T->GetText().ToString() : FString(TEXT("<none>"));
		}

		std::string Dir;
		FServerProcess Server;
		FRecordingPlatformServices Servicios;
		UZendavoGameInstance* Juego = nullptr;
		AHUDZendavo* Hud = nullptr;
	};

	double Cambio(const FDatosGrafico& V) { return double(V.Ultimo) / double(V.Anterior) - 1.0; }
}

TEST_F(TickerEndToEnd, RankingsFavouritesPositionsUpdatesAndBoxes)
{
	// The bar on show: the demo account has favourites.
	ASSERT_FALSE(Juego->Favoritos.IsEmpty());
	Juego->ZendavoVariables.TickersVer = false;
	ASSERT_TRUE(Elige(TEXT("ButMostrarTick")));
	ASSERT_TRUE(Juego->ZendavoVariables.TickersVer);

	// Each ranking: Madrid shares, best first, read whole from the server's records.
	struct FRanking
	{
		const TCHAR* Boton;
		const TCHAR* Titulo;
		std::function<double(const FDatosGrafico&)> Medida; // larger first
		std::function<bool(const FDatosGrafico&)> Pertenece;
	};
	const FRanking Rankings[] = {
	    {TEXT("ButCambioSuben"), TEXT("+ Suben"), Cambio, [](const FDatosGrafico& V) { return V.Ultimo > V.Anterior; }},
	    {TEXT("ButCambioBajan"), TEXT("+ Bajan"), [](const FDatosGrafico& V) { return -Cambio(V); },
	        [](const FDatosGrafico& V) { return V.Ultimo < V.Anterior; }},
	    {TEXT("ButCambioVolumen"), TEXT("+ Volumen"), [](const FDatosGrafico& V) { return double(V.Volumen); },
	        [](const FDatosGrafico& V) { return V.Volumen > 0; }},
	};
	for (const FRanking& R : Rankings)
	{
		SCOPED_TRACE(FString(R.Boton).ToUtf8());
		ASSERT_TRUE(PideRanking(R.Boton)) << "no ranking reply";
		EXPECT_EQ(Texto(Menu + TEXT("TextTickerOp")), R.Titulo);
		EXPECT_GE(Hud->FilasTicker.Num(), 10);
		EXPECT_LE(Hud->FilasTicker.Num(), 30);
		for (int32 I = 0; I < Hud->FilasTicker.Num(); ++I)
		{
			const FDatosGrafico& V = Hud->FilasTicker[I]->Valor;
			EXPECT_EQ(V.Plaza, TEXT("55")) << V.ISIN.ToUtf8();
			EXPECT_FALSE(V.Nombre.IsEmpty()) << V.ISIN.ToUtf8();
			EXPECT_TRUE(R.Pertenece(V)) << V.ISIN.ToUtf8();
			EXPECT_EQ(Hud->FilasTicker[I]->CajaActual, 1);
			if (I > 0)
			{
				EXPECT_LE(R.Medida(V), R.Medida(Hud->FilasTicker[I - 1]->Valor) + 1e-6) << V.ISIN.ToUtf8();
			}
		}
	}

	// Favourites and positions, in the account's order.
	ASSERT_TRUE(Elige(TEXT("ButCambioFavorito")));
	ASSERT_EQ(Hud->FilasTicker.Num(), Juego->Favoritos.Num());
	for (int32 I = 0; I < Juego->Favoritos.Num(); ++I)
	{
		EXPECT_EQ(Hud->FilasTicker[I]->Valor.ISIN, Juego->Favoritos[I].ISIN);
	}
	EXPECT_EQ(Texto(Menu + TEXT("TextTickerOp")), TEXT("Favoritos"));
	ASSERT_TRUE(Elige(TEXT("ButCambioCartera")));
	ASSERT_FALSE(Juego->Posiciones.IsEmpty());
	ASSERT_EQ(Hud->FilasTicker.Num(), Juego->Posiciones.Num());
	for (int32 I = 0; I < Juego->Posiciones.Num(); ++I)
	{
		EXPECT_EQ(Hud->FilasTicker[I]->Valor.ISIN, Juego->Posiciones[I].Grafico.ISIN);
		EXPECT_EQ(Hud->FilasTicker[I]->Tipo, 1);
		EXPECT_EQ(Hud->FilasTicker[I]->CajaActual, 4);
	}
	// Positions cycle through five boxes.
	TArray<int32> Cajas;
	for (int32 I = 0; I < 5; ++I)
	{
		ASSERT_TRUE(Elige(TEXT("ButCambioPos")));
		Cajas.Add(Juego->CajaTicker);
	}
	EXPECT_EQ(Cajas, (TArray<int32>{0, 1, 2, 3, 4}));

	// Ten seconds of price updates on the risers. The server's market runs in real time, so each
	// second waits for a reply with a later server time than the last.
	ASSERT_TRUE(PideRanking(TEXT("ButCambioSuben")));
	for (const TObjectPtr<UUserWidTicker>& F : Hud->FilasTicker)
	{
		F->Llamadas.Reset();
	}
	Juego->Actualizar = 1;
	ASSERT_TRUE(Espera([this] { return Juego->HoraServidorLeida; })) << "no price update at all";
	for (int32 Segundo = 0; Segundo < 10; ++Segundo)
	{
		const FDateTime Antes = Juego->UltimaHora;
		FUIDriver::AdvanceTime(1.0, 0.1f);
		ASSERT_TRUE(Espera([&] { return Juego->UltimaHora > Antes; })) << "no newer reply in second " << Segundo;
	}
	Juego->Actualizar = 0;
	int32 Movidas = 0;
	for (int32 I = 0; I < Hud->FilasTicker.Num(); ++I)
	{
		UUserWidTicker* F = Hud->FilasTicker[I];
		// An entry shows the last quote it was given.
		EXPECT_EQ(
		    Texto(Menu + FString::Printf(TEXT("HorizontalTicker/#%d/TextUltimo"), I)), FString::Printf(TEXT("%.2f"), F->Valor.Ultimo));
		// Every live quote it got was its own value's.
		for (const FString& L : F->Llamadas)
		{
			EXPECT_TRUE(L.StartsWith(TEXT("Inicia ") + F->Valor.ISIN + TEXT(" "))) << L.ToUtf8();
		}
		Movidas += F->Llamadas.IsEmpty() ? 0 : 1;
	}
	EXPECT_GE(Movidas, 1) << "no quote for any of the risers in ten seconds";

	// Rankings cycle through four boxes.
	Cajas.Reset();
	TArray<FString> Titulos;
	for (int32 I = 0; I < 4; ++I)
	{
		ASSERT_TRUE(Elige(TEXT("ButCambioPos")));
		Cajas.Add(Juego->CajaTicker);
		Titulos.Add(Texto(Menu + TEXT("TextButPos")));
	}
	EXPECT_EQ(Cajas, (TArray<int32>{2, 3, 0, 1}));
	EXPECT_EQ(Titulos, (TArray<FString>{TEXT("Max Min"), TEXT("Mensajes"), TEXT("Posiciones"), TEXT("Volumen")}));

	// Painted: the strip fills the width less its margin, entries side by side with their names.
	FUIDriver::AdvanceTime(2.f / 60.f);
	const char* Destino = std::getenv("KALV_SHOT_DIR");
	const std::string Ruta = (Destino && *Destino ? std::string(Destino) : Dir) + "/ticker-servidor.png";
	ASSERT_TRUE(FUIDriver::Screenshot(FString(Ruta.c_str())));
	EXPECT_TRUE(std::filesystem::exists(Ruta));
	FVector2D Primera, Segunda;
	ASSERT_TRUE(FUIDriver::GetCenter(Menu + TEXT("HorizontalTicker/#0/BorderFondo"), Primera));
	ASSERT_TRUE(FUIDriver::GetCenter(Menu + TEXT("HorizontalTicker/#1/BorderFondo"), Segunda));
	EXPECT_GT(Segunda.X, Primera.X + 100);
	EXPECT_EQ(Texto(Menu + TEXT("HorizontalTicker/#0/TextNombre")), Hud->FilasTicker[0]->Valor.Nombre);
	// Below the texts: the entry's own colour.
	EXPECT_EQ(FUIDriver::GetPixel(int32(Primera.X), int32(Primera.Y) + 20), FColor(0x16, 0x32, 0x4F));
}
