#pragma once

#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "Core/CoreMinimal.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/EngineLoop.h"
#include "Engine/Platform/CredentialStore.h"
#include "Engine/Platform/PlatformServices.h"
#include "Http/HttpModule.h"
#include "Http/HttpTestTransport.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

inline void PrintTo(const FString& Texto, std::ostream* Salida) { *Salida << '"' << Texto.ToUtf8() << '"'; }

// A game instance that counts its saves instead of writing them.
class UJuegoShellPrueba : public UZendavoGameInstance
{
	DECLARE_KALV_CLASS(UJuegoShellPrueba, UZendavoGameInstance)

public:
	int32 Guardados = 0;
	void GuardarPartida() { ++Guardados; }
	// The Blueprint side's clearing of a consumed deep link.
	int32 DeepLinksBorrados = 0;
	void BorrarDeepLink() { ++DeepLinksBorrados; }
};

// The home level running headless in the engine loop, with recording platform services, a test HTTP
// transport and a private save folder.
class FEscritorioPrueba : public testing::Test
{
protected:
	// Settings the game instance holds before the level starts.
	virtual void Prepara(UZendavoGameInstance& Juego)
	{
		Juego.ZendavoVariables.PrimeraVez = false;
		Juego.AutoLogin = false;
	}

	// Headless unless a test shows the desktop in a real window.
	virtual TSharedPtr<IPlatformBackend> CreaBackend() { return MakeShared<FInjectedHeadlessBackend>(); }

	void SetUp() override
	{
		namespace fs = std::filesystem;
		std::string Plantilla = (fs::temp_directory_path() / "kalv-shell-XXXXXX").string();
		ASSERT_NE(::mkdtemp(Plantilla.data()), nullptr);
		Carpeta = Plantilla;
		FPaths::SetSavedDirOverride(FString(Carpeta.c_str()));
		FCredentialStore::SetBackendForTests(ECredentialBackend::File);
		Transporte = MakeShared<FHttpTestTransport>();
		FHttpModule::Get().SetTransport(Transporte);
		FPlatformServices::Get().SetForTests(Servicios.AsSet());

		FEngineLoopSettings Ajustes;
		Ajustes.GameInstanceClass = UJuegoShellPrueba::StaticClass();
		Ajustes.Backend = CreaBackend();
		FString Error;
		ASSERT_TRUE(FEngineLoop::Get().Init(Ajustes, Error)) << Error.ToUtf8();
		GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
		GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
		Juego = Cast<UJuegoShellPrueba>(FEngineLoop::Get().GetGameInstance());
		ASSERT_NE(Juego, nullptr);
		Prepara(*Juego);
		ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"), FString(), Error)) << Error.ToUtf8();
		FUIDriver::AdvanceTime(2.f / 60.f);
		Hud = Juego->HUD.Get();
		ASSERT_NE(Hud, nullptr);
	}

	void TearDown() override
	{
		FEngineLoop::Get().Exit();
		FSlateApplication::Get().Reset();
		FHttpModule::Get().SetTransport(nullptr);
		FPlatformServices::Get().ResetToDefaults();
		FCredentialStore::SetBackendForTests(ECredentialBackend::Auto);
		FPaths::SetSavedDirOverride(FString());
		std::error_code Ignorado;
		std::filesystem::remove_all(Carpeta, Ignorado);
	}

	static FString Texto(const FString& Ruta)
	{
		UWidget* W = FUIDriver::Find(Ruta);
		if (UTextBlock* Bloque = Cast<UTextBlock>(W))
		{
			return Bloque->GetText().ToString();
		}
		if (UEditableTextBase* Caja = Cast<UEditableTextBase>(W))
		{
			return Caja->GetText().ToString();
		}
		return TEXT("<no text>");
	}

	static ESlateVisibility Vis(UUserWidget* Menu, const TCHAR* Nombre)
	{
		UWidget* W = Menu ? Menu->GetWidgetFromName(FName(Nombre)) : nullptr;
		EXPECT_NE(W, nullptr) << FString(Nombre).ToUtf8();
		return W ? W->GetVisibility() : ESlateVisibility::Visible;
	}

	std::string Carpeta;
	FRecordingPlatformServices Servicios;
	TSharedPtr<FHttpTestTransport> Transporte;
	UJuegoShellPrueba* Juego = nullptr;
	AHUDZendavo* Hud = nullptr;
};
