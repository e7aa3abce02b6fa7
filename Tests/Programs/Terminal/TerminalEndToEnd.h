#pragma once

// The terminal run in-process and headless against a data server on loopback: a private folder
// for the server's database and the terminal's saves, the engine loop with recording platform
// services, and waits bounded in real time.
#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "Engine/CredentialStore.h"
#include "Engine/EngineLoop.h"
#include "Engine/PlatformServices.h"
#include "ServerProcess.h"
#include "Session/ZendavoGameInstanceBP.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class FTerminalEndToEnd : public ::testing::Test
{
protected:
	// A private folder for the server's database and the terminal's saves.
	bool CreaCarpeta(const char* Prefijo)
	{
		std::string Plantilla = (std::filesystem::temp_directory_path() / (std::string(Prefijo) + "-XXXXXX")).string();
		if (mkdtemp(Plantilla.data()) == nullptr)
		{
			return false;
		}
		Dir = Plantilla;
		return true;
	}

	// A data server with the demo account's password and these arguments after the port; the
	// terminal is pointed at the last one started.
	bool ArrancaServidor(FServerProcess& Proceso, const std::vector<std::string>& Args, std::string& Error)
	{
		std::vector<std::string> Todos = {"--port", "0"};
		Todos.insert(Todos.end(), Args.begin(), Args.end());
		if (!Proceso.Start(KALV_DATASERVER_EXE, Todos, {{"KALV_DEMO_PASSWORD", Password}}, Error))
		{
			return false;
		}
		Url = FString(("http://127.0.0.1:" + std::to_string(Proceso.GetPort())).c_str());
		return true;
	}

	// The engine loop up, with the game instance pointed at the server; no level yet.
	bool ArrancaTerminal(FString& Fallo)
	{
		FPaths::SetSavedDirOverride(FString((Dir + "/saved").c_str()));
		FCredentialStore::SetBackendForTests(ECredentialBackend::File);
		FPlatformServices::Get().SetForTests(Servicios.AsSet());
		FEngineLoopSettings Ajustes;
		Ajustes.GameInstanceClass = UZendavoGameInstanceBP::StaticClass();
		Ajustes.Backend = MakeShared<FInjectedHeadlessBackend>();
		if (!FEngineLoop::Get().Init(Ajustes, Fallo))
		{
			return false;
		}
		GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
		GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
		Juego = Cast<UZendavoGameInstance>(FEngineLoop::Get().GetGameInstance());
		if (Juego == nullptr)
		{
			Fallo = TEXT("no game instance");
			return false;
		}
		Juego->UrlServidor = Url;
		Juego->UrlWeb = Url;
		Juego->ZendavoVariables.PrimeraVez = false;
		return true;
	}

	static bool CargaMadrid(FString& Fallo)
	{
		return FEngineLoop::Get().LoadLevel(TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"), FString(), Fallo);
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

	// Runs the terminal in steps of that much simulated time until the condition holds, for at
	// most that many seconds of real time.
	static bool Espera(const std::function<bool()>& Condicion, double Segundos = 30.0, double Paso = 0.02)
	{
		const auto Limite = std::chrono::steady_clock::now() + std::chrono::duration<double>(Segundos);
		while (!Condicion())
		{
			if (std::chrono::steady_clock::now() > Limite)
			{
				return false;
			}
			FUIDriver::AdvanceTime(Paso, float(Paso));
			std::this_thread::sleep_for(std::chrono::milliseconds(2));
		}
		return true;
	}

	std::string Dir;
	std::string Password = FServerProcess::MakePassword();
	FString Url;
	FServerProcess Server;
	FRecordingPlatformServices Servicios;
	UZendavoGameInstance* Juego = nullptr;
};
