// What the shell's tests and the terminal's share: the desktop fixture, chart windows and the
// pages their series come in, and where screenshots go.
#pragma once

#include "Backend/SDLBackend.h"
#include "Backend/UIDriver.h"
#include "Chart/GraficoMotor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Core/CoreMinimal.h"
#include "Core/Function.h"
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

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>

inline void PrintTo(const FString& Texto, std::ostream* Salida) { *Salida << '"' << Texto.ToUtf8() << '"'; }

namespace PruebaShell
{
	// The folder named by that variable (KALV_SHOT_DIR unless told), where screenshots are kept to be
	// looked at; null when it is not set or empty.
	inline const char* DestinoCapturas(const char* Variable = "KALV_SHOT_DIR")
	{
		const char* Destino = std::getenv(Variable);
		return Destino && *Destino ? Destino : nullptr;
	}

	// Where a test's screenshots go: that folder when set, else the test's own.
	inline std::string CarpetaCapturas(const std::string& Carpeta, const char* Variable = "KALV_SHOT_DIR")
	{
		const char* Destino = DestinoCapturas(Variable);
		return Destino ? std::string(Destino) : Carpeta;
	}

	// The path of a screenshot of that name there.
	inline FString Captura(const std::string& Carpeta, const char* Nombre)
	{
		return FString((CarpetaCapturas(Carpeta) + "/" + Nombre).c_str());
	}

	// A value of the Madrid market by its code and short name; its long name adds " SA".
	inline FDatosGrafico Valor(const TCHAR* ISIN, const TCHAR* Nombre, const TCHAR* Plaza = TEXT("55"))
	{
		FDatosGrafico V;
		V.ISIN = ISIN;
		V.Plaza = Plaza;
		V.Nombre = Nombre;
		V.NombreLargo = FString(Nombre) + TEXT(" SA");
		return V;
	}

	// Today's page of the intraday server, 5 March 2024: a record a time (as "05/03/2024 09:05:00"),
	// opened and closed at the price Precio gives its bar (asked once a bar, in order), high and low
	// five cents either side, 100 traded.
	inline FString PaginaIntradia(const TArray<FString>& Horas, TFunctionRef<float(int32)> Precio)
	{
		FString T = TEXT("{05/03/2024[");
		for (int32 I = 0; I < Horas.Num(); ++I)
		{
			const float P = Precio(I);
			T += FString::Printf(TEXT("%s[%s[%s[%s[100[%s["), *FGraficoMotor::TextoValor(P, 2), *FGraficoMotor::TextoValor(P, 2),
			    *FGraficoMotor::TextoValor(P + 0.05f, 2), *FGraficoMotor::TextoValor(P - 0.05f, 2), *Horas[I]);
		}
		return T + TEXT("}");
	}

	// The same with the price rising a cent a bar from 4,40.
	inline FString PaginaIntradia(const TArray<FString>& Horas)
	{
		float Precio = 4.4f;
		return PaginaIntradia(Horas,
		    [&Precio](int32)
		    {
			    const float P = Precio;
			    Precio += 0.01f;
			    return P;
		    });
	}

	// The times of that many one-minute bars of 5 March 2024 from 09:00.
	inline TArray<FString> MinutosDesdeLasNueve(int32 Minutos)
	{
		TArray<FString> Horas;
		const FDateTime Inicio(2024, 3, 5, 9, 0, 0);
		for (int32 I = 0; I < Minutos; ++I)
		{
			Horas.Add((Inicio + FTimespan::FromMinutes(I)).ToString(TEXT("%d/%m/%Y %H:%M:%S")));
		}
		return Horas;
	}

	// A daily page of ES0113900J37 on market 55: a record a day, closed at the price Cierre gives it
	// (asked once a day, in order), high and low Margen either side, 1.000 traded, opened at the close.
	inline FString PaginaDiaria(const TArray<FDateTime>& Dias, TFunctionRef<float(int32)> Cierre, float Margen = 0.0f)
	{
		FString T = TEXT("{ES0113900J3755[");
		for (int32 I = 0; I < Dias.Num(); ++I)
		{
			const float C = Cierre(I);
			const FString Texto = FGraficoMotor::TextoValor(C, 2);
			T += FString::Printf(TEXT("%s[%s[%s[1.000[%s[%s["), *Texto, *FGraficoMotor::TextoValor(C + Margen, 2),
			    *FGraficoMotor::TextoValor(C - Margen, 2), *Texto, *Dias[I].ToString(TEXT("%d/%m/%Y")));
		}
		return T + TEXT("}");
	}

	// That many days a week apart from 2 January 2014.
	inline TArray<FDateTime> SemanasDesde2014(int32 Dias)
	{
		TArray<FDateTime> Fechas;
		FDateTime Dia(2014, 1, 2);
		for (int32 I = 0; I < Dias; ++I, Dia += FTimespan::FromDays(7))
		{
			Fechas.Add(Dia);
		}
		return Fechas;
	}
}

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

	// Where this test's screenshot of that name goes.
	FString Captura(const char* Nombre) const { return PruebaShell::Captura(Carpeta, Nombre); }

	// On a logged-in desktop, the trades window of Sabadell, the forum of Santander and the IBEX 35
	// list, opened in that order.
	void AbreTresVentanas(const FDatosGrafico& Santander, const FDatosGrafico& Sabadell)
	{
		Juego->Logeado = 1;
		Hud->AbrirTicks(nullptr, &Sabadell, -1, 0);
		Hud->AbrirForo(nullptr, &Santander, -1);
		Hud->AbrirMercado(TEXT("ES0SI0000005"), TEXT("55"), TEXT("IBEX 35"), -1);
	}

	std::string Carpeta;
	FRecordingPlatformServices Servicios;
	TSharedPtr<FHttpTestTransport> Transporte;
	UJuegoShellPrueba* Juego = nullptr;
	AHUDZendavo* Hud = nullptr;
};

// The desktop with the chart servers' addresses set, for the tests of chart windows and monitors
// that answer their requests themselves.
class FEscritorioGraficos : public FEscritorioPrueba
{
protected:
	static constexpr const TCHAR* Web = TEXT("http://web.prueba");
	static constexpr const TCHAR* Intradia = TEXT("http://intradia.prueba");

	void Prepara(UZendavoGameInstance& J) override
	{
		FEscritorioPrueba::Prepara(J);
		J.UrlWeb = Web;
		J.UrlIntradia = Intradia;
	}

	// Hands the replies given so far to their requests.
	static void Entrega() { FHttpModule::Get().Tick(0.f); }

	// The HUD's chart window of the value, in a window of its own (the HUD only brings forward the
	// open window of a value) and with no request sent before it; its pane, or null with the fault
	// reported.
	UUserWidGrafico* AbreGrafico(const FString& ISIN, const FString& Plaza)
	{
		FDatosGrafico Valor;
		Valor.ISIN = ISIN;
		Valor.Plaza = Plaza;
		Valor.Nombre = TEXT("EJEMPLO");
		Transporte->Reset();
		for (UUserWidgetVetana* V : Hud->VentanasAbiertas)
		{
			V->RemoveFromParent();
		}
		Hud->VentanasAbiertas.Reset();
		const int32 I = Hud->AbrirGrafico(nullptr, &Valor, -1, 0);
		EXPECT_NE(I, INDEX_NONE);
		UUserWidGrafico* Pane = I == INDEX_NONE ? nullptr : Hud->VentanasAbiertas[I]->WindGrafico.Get();
		EXPECT_NE(Pane, nullptr);
		EXPECT_NE(Pane ? Pane->GrafCanvas.Get() : nullptr, nullptr) << "the pane builds its canvas";
		return Pane && Pane->GrafCanvas ? Pane : nullptr;
	}
};
