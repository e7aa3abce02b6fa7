// A trades window's notice toggle against the data server process on loopback: the create and the
// delete travel over HTTP, the server's "0" opens the alarms window, and the store holds the notice
// only between the two.
#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "ChartWindows/UserWidToogle.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Database.h"
#include "DataServer/Store.h"
#include "Engine/CredentialStore.h"
#include "Engine/EngineLoop.h"
#include "Engine/NotificationManager.h"
#include "Engine/PlatformServices.h"
#include "ServerProcess.h"
#include "Session/ZendavoGameInstanceBP.h"
#include "Shell/HUDZendavo.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace
{
	class AvisoVentanaEndToEnd : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			if (Juego)
			{
				FEngineLoop::Get().Exit();
				FSlateApplication::Get().Reset();
			}
			FSlateNotificationManager::Get().Reset();
			FPlatformServices::Get().ResetToDefaults();
			FCredentialStore::SetBackendForTests(ECredentialBackend::Auto);
			FPaths::SetSavedDirOverride(FString());
			Server.Stop();
			std::error_code Ignorado;
			std::filesystem::remove_all(Dir, Ignorado);
		}

		// Pumps replies until the condition holds or that much real time has passed.
		static bool Espera(const std::function<bool()>& Condicion, double Segundos = 20.0)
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

		// The demo user's notices of a kind as the server's store holds them now.
		std::vector<DataServer::AlarmRecord> Avisos(int64_t Tipo)
		{
			DataServer::Database Db(Dir + "/servidor.db");
			DataServer::Store Datos(Db);
			std::vector<DataServer::AlarmRecord> Todos = Datos.Alarms(Juego->Personaje.IdUser);
			std::erase_if(Todos, [Tipo](const DataServer::AlarmRecord& A) { return A.Kind != Tipo; });
			return Todos;
		}

		UUserWidgetVetana* Alarmas() const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Juego->HUD->VentanasAbiertas)
			{
				if (V && V->Tipo == 5)
				{
					return V.Get();
				}
			}
			return nullptr;
		}

		std::string Dir;
		std::string Password = FServerProcess::MakePassword();
		FServerProcess Server;
		FRecordingPlatformServices Servicios;
		UZendavoGameInstance* Juego = nullptr;
	};
}

TEST_F(AvisoVentanaEndToEnd, ATradesWindowCreatesAndDeletesItsNoticeOnTheServer)
{
	char Plantilla[] = "/tmp/kalv-aviso-e2e-XXXXXX";
	ASSERT_NE(mkdtemp(Plantilla), nullptr);
	Dir = Plantilla;
	std::string Error;
	const std::vector<std::string> Args = {
	    "--port", "0", "--db", Dir + "/servidor.db", "--kdf-iterations", "1000", "--now", "16/12/2026 11:00:00", "--quiet"};
	ASSERT_TRUE(Server.Start(KALV_DATASERVER_EXE, Args, {{"KALV_DEMO_PASSWORD", Password}}, Error)) << Error;
	const FString Url = FString(("http://127.0.0.1:" + std::to_string(Server.GetPort())).c_str());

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
	Juego->UrlServidor = Url;
	Juego->UrlWeb = Url;
	Juego->ZendavoVariables.PrimeraVez = false;
	Juego->Personaje.NombreUser = TEXT("demo");
	Juego->Pass = FString(Password.c_str());
	Juego->AutoLogin = true;
	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"), FString(), Fallo)) << Fallo.ToUtf8();
	Juego->Actualizar = 0;
	ASSERT_TRUE(Espera([this] { return Juego->Logeado == 1; })) << "no session";
	AHUDZendavo* Hud = Juego->HUD.Get();
	ASSERT_NE(Hud, nullptr);

	FDatosGrafico Santander;
	Santander.ISIN = TEXT("ES0113900J37");
	Santander.Plaza = TEXT("55");
	Santander.Nombre = TEXT("SANTANDER");
	Hud->AbrirTicks(nullptr, &Santander, -1, 0);
	UUserWidgetVetana* V = Hud->VentanasAbiertas.Last().Get();
	ASSERT_EQ(V->Tipo, 2);
	UUserWidToogle* Interruptor = Cast<UUserWidToogle>(V->GetWidgetFromName(TEXT("WidToogleAlarma")));
	ASSERT_NE(Interruptor, nullptr);
	EXPECT_FALSE(Interruptor->Encendido);
	ASSERT_TRUE(Avisos(5).empty());

	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidToogleAlarma/Button")));
	ASSERT_TRUE(Espera([this] { return Alarmas() != nullptr; })) << "the server's 0 did not open the alarms window";
	const std::vector<DataServer::AlarmRecord> Creados = Avisos(5);
	ASSERT_EQ(Creados.size(), 1u);
	EXPECT_EQ(Creados[0].Text1, "ES0113900J37");

	// The alarm list as it reloads, then the toggles redrawn: on.
	FDatosAlarma Aviso;
	Aviso.IdAlarma = int32(Creados[0].Id);
	Aviso.Tipo = 5;
	Aviso.ISIN = Santander.ISIN;
	Juego->Alarmas.Add(Aviso);
	Hud->RefrescaAvisos();
	EXPECT_TRUE(Interruptor->Encendido);

	Alarmas()->WindAlarmas->Llamadas.Empty();
	// The trades window in front again, over the alarms window that came up.
	V->RemoveFromParent();
	V->AddToViewport(0);
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidToogleAlarma/Button")));
	ASSERT_TRUE(Espera([this] { return Alarmas()->WindAlarmas->Llamadas.Contains(TEXT("PideAlarmas")); }))
	    << "the delete's 0 did not reload the alarms window";
	EXPECT_TRUE(Avisos(5).empty());
	EXPECT_FALSE(Juego->AvisoActual.IsValid()) << "no notice dialog on success";
}
