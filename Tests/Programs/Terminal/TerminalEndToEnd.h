// What the terminal's end-to-end tests share: a data server on loopback in a temporary folder,
// the terminal's engine started in-process on the headless backend, and bounded waits on events.
#pragma once

#include "../../Kalvenorith/Shell/ShellTestSupport.h"
#include "ServerProcess.h"

#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "Core/Logging.h"
#include "Engine/Loop/EngineLoop.h"
#include "Engine/Platform/CredentialStore.h"
#include "Engine/Platform/NotificationManager.h"
#include "Engine/Platform/PlatformServices.h"
#include "Http/HttpModule.h"
#include "Session/ZendavoGameInstanceBP.h"
#include "Shell/HUDZendavo.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class UUserWidGrafico;

namespace PruebaTerminal
{
	// One plain HTTP/1.0 exchange with the server, as a browser or a script would make it; the
	// reply's body, empty when there was none.
	std::string Http(int Port, const std::string& Method, const std::string& Target, const std::string& Body = {});

	struct FRespuesta
	{
		int32 Codigo = 0;
		FString Texto;
	};

	// One GET through the engine's HTTP module, waited for (bounded) on its completion; code 0
	// when no response came.
	inline FRespuesta Pide(const FString& Url)
	{
		FRespuesta R;
		bool bHecha = false;
		TSharedRef<IHttpRequest> Peticion = FHttpModule::Get().CreateRequest();
		Peticion->SetURL(Url);
		Peticion->SetVerb(TEXT("GET"));
		Peticion->OnProcessRequestComplete().BindLambda(
		    [&](FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
		    {
			    bHecha = true;
			    if (bConectado && Respuesta)
			    {
				    R.Codigo = Respuesta->GetResponseCode();
				    R.Texto = Respuesta->GetContentAsString();
			    }
		    });
		Peticion->ProcessRequest();
		EXPECT_TRUE(FHttpModule::Get().PumpUntil([&] { return bHecha; }, 30.0)) << Url.ToUtf8();
		return R;
	}

	// The terminal in-process against a data server of its own, both torn down after the test.
	class FTerminalEndToEnd : public ::testing::Test
	{
	protected:
		// A fresh temporary folder for the server's database and the terminal's saves.
		void CreaDirectorio(const char* Nombre)
		{
			std::string Plantilla = std::string("/tmp/kalv-") + Nombre + "-XXXXXX";
			ASSERT_NE(mkdtemp(Plantilla.data()), nullptr);
			Dir = Plantilla;
		}

		// A data server on a free port with its database in the folder (unless Extra asks for
		// "--memory"); Extra goes after the common flags.
		bool ArrancaServidor(FServerProcess& Proceso, const std::vector<std::string>& Extra, std::string& Error)
		{
			std::vector<std::string> Args = {"--port", "0", "--kdf-iterations", "1000"};
			if (std::find(Extra.begin(), Extra.end(), "--memory") == Extra.end())
			{
				Args.insert(Args.end(), {"--db", Dir + "/servidor.db"});
			}
			Args.insert(Args.end(), Extra.begin(), Extra.end());
			const bool bArrancado = Proceso.Start(KALV_DATASERVER_EXE, Args, {{"KALV_DEMO_PASSWORD", Password}}, Error);
			if (bArrancado && &Proceso == &Server)
			{
				Url = FString(("http://127.0.0.1:" + std::to_string(Server.GetPort())).c_str());
			}
			return bArrancado;
		}

		// The engine with the terminal's game instance on the headless backend, its saves in the
		// folder, its log kept in Log and its addresses on the server.
		void IniciaTerminal()
		{
			LogId = FLogSink::AddListener(
			    [this](const FLogCategory& Categoria, ELogVerbosity, const FString& Texto) { AlLog(Categoria, Texto); });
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
		}

		// The home desktop's level; the HUD is there after the first frames.
		void CargaEscritorio()
		{
			FString Fallo;
			ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"), FString(), Fallo))
			    << Fallo.ToUtf8();
		}

		// Loads the home desktop to log in as the demo user, the price update held from the session on
		// (each reply a test waits for is its own); the login itself is for the test to wait on.
		void EntraComoDemo()
		{
			Juego->Personaje.NombreUser = TEXT("demo");
			Juego->Pass = FString(Password.c_str());
			Juego->AutoLogin = true;
			Juego->OnSesionAplicada.AddLambda([this] { Juego->Actualizar = 0; });
			CargaEscritorio();
			Juego->Actualizar = 0;
		}

		// Log lines as they come; a fixture that counts some of them overrides this.
		virtual void AlLog(const FLogCategory&, const FString& Texto) { Log.Add(Texto); }

		bool EnElLog(const FString& Texto) const
		{
			return Log.ContainsByPredicate([&Texto](const FString& L) { return L.Contains(Texto, ESearchCase::CaseSensitive); });
		}

		// Logged in as the demo user with the price update held (the bars stay as loaded), then the
		// HUD opens the chart window of SAN; its pane once its quote and series came, else null with
		// the failure reported. The server's market runs in real time: the waits pause between steps.
		UUserWidGrafico* AbreGraficoDemo();

		// Runs the terminal in steps of Paso simulated seconds until the condition holds, for at
		// most that many seconds of real time. Dormir lets a server that runs in real time move on.
		static bool Espera(const std::function<bool()>& Condicion, double Segundos = 30.0, float Paso = 0.05f, int32 DormirMs = 0)
		{
			const auto Limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(Segundos);
			while (!Condicion())
			{
				if (std::chrono::steady_clock::now() > Limite)
				{
					return false;
				}
				FUIDriver::AdvanceTime(Paso, Paso);
				if (DormirMs > 0)
				{
					std::this_thread::sleep_for(std::chrono::milliseconds(DormirMs));
				}
			}
			return true;
		}

		// The server's market runs in real time: small simulated steps, a pause between them.
		static bool EsperaReal(const std::function<bool()>& Condicion) { return Espera(Condicion, 20.0, 0.02f, 2); }

		// Where this test's screenshot of that name goes.
		FString Captura(const char* Nombre) const { return PruebaShell::Captura(Dir, Nombre); }

		void TearDown() override
		{
			if (Juego)
			{
				FEngineLoop::Get().Exit();
				FSlateApplication::Get().Reset();
				Juego = nullptr;
			}
			FSlateNotificationManager::Get().Reset();
			FLogSink::RemoveListener(LogId);
			FPlatformServices::Get().ResetToDefaults();
			FCredentialStore::SetBackendForTests(ECredentialBackend::Auto);
			FPaths::SetSavedDirOverride(FString());
			Server.Stop();
			if (!Dir.empty())
			{
				std::error_code Ignorado;
				std::filesystem::remove_all(Dir, Ignorado);
			}
		}

		std::string Dir;
		std::string Password = FServerProcess::MakePassword();
		FString Url;
		FServerProcess Server;
		FRecordingPlatformServices Servicios;
		TArray<FString> Log;
		int32 LogId = 0;
		UZendavoGameInstance* Juego = nullptr;
	};
}
