// A tour of the terminal against the data server on loopback: every kind of window and menu the HUD
// opens on the desktop, then every level the terminal travels to, each shown as its 3D scene. Every
// asset the code asks for on the way must be in Content/: no "Missing asset" line.
#include "TerminalEndToEnd.h"

#include "CoreUObject/AssetRegistry.h"
#include "Engine/GameFramework/GameplayStatics.h"

using namespace PruebaTerminal;

namespace
{
	class RecorridoEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("recorrido-e2e");
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, {"--quiet"}, Error)) << Error;
			IniciaTerminal();
			Juego->UrlIntradia = Url;
			EntraComoDemo();
			ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";
		}

		void AlLog(const FLogCategory& Categoria, const FString& Texto) override
		{
			FTerminalEndToEnd::AlLog(Categoria, Texto);
			if (Texto.Contains(TEXT("Missing asset"), ESearchCase::CaseSensitive))
			{
				Faltan.Add(Donde + TEXT(": ") + Texto);
			}
		}

		// Runs the terminal a moment (replies on loopback included), closing what a step left
		// over the desktop so the next click reaches its button.
		void Deja(double Segundos = 0.3)
		{
			Espera([] { return false; }, Segundos, 0.05f, 2);
		}

		// The level opened by Abre, once its HUD is up, shown as its 3D scene for a moment.
		void Visita(const TCHAR* Nombre, const TFunction<void()>& Abre)
		{
			Donde = Nombre;
			const UWorld* Antes = Juego->GetWorld();
			Abre();
			ASSERT_TRUE(
			    Espera([&] { return Juego->GetWorld() != Antes && Juego->HUD.IsValid() && Juego->HUD->GetWorld() == Juego->GetWorld(); }))
			    << FString(Nombre).ToUtf8() << ": the level did not come up";
			if (Juego->Modo != 7)
			{
				Juego->HUD->MontaMundo3D();
			}
			Deja(1.0);
			// The scene's own buttons: the cameras and the avatar.
			for (const TCHAR* Boton :
			    {TEXT("ButCamaraTour"), TEXT("ButCamaraSeguridad"), TEXT("ButCamaraValores"), TEXT("ButCamaraPersonaje")})
			{
				Juego->HUD->CallFunctionByNameWithArguments(Boton, Nulo, nullptr, true);
				Deja(0.1);
			}
			FUIDriver::Screenshot(Captura(FString::Printf(TEXT("recorrido-%s.png"), Nombre).ToUtf8().c_str()));
		}

		FString Donde = TEXT("desktop");
		TArray<FString> Faltan;
		FOutputDeviceNull Nulo;
	};
}

TEST_F(RecorridoEndToEnd, EveryWindowKindAndEveryLevelFindTheirAssets)
{
	AHUDZendavo* Hud = Juego->HUD.Get();
	ASSERT_NE(Hud, nullptr);
	FDatosGrafico Santander;
	Santander.ISIN = TEXT("ES0113900J37");
	Santander.Plaza = TEXT("55");
	Santander.Nombre = TEXT("SANTANDER");
	Santander.NombreLargo = TEXT("Santander");

	// Every kind of window of a value, and the lists and pages of the account.
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	Hud->AbrirForo(nullptr, &Santander, -1);
	Hud->AbrirTicks(nullptr, &Santander, -1, 0);
	Hud->AbrirTicks(nullptr, &Santander, -1, 1);
	Hud->AbrirInformacion(nullptr, &Santander, -1);
	Hud->AbrirNoticias(nullptr, &Santander, -1);
	Hud->AbrirTecnico(nullptr, &Santander, -1);
	Hud->AbrirFotos(&Santander);
	Hud->AbrirAlarmas(-1);
	Hud->AbrirCarteras(-1);
	Hud->AbrirMercado(TEXT("ES0SI0000005"), TEXT("55"), TEXT("IBEX 35"), -1);
	Hud->AbrirMalla(-1, TEXT("IBEX 35"), 0);
	Hud->AbrirUsuario(-1, Juego->Personaje.NombreUser, Juego->Personaje.IdUser, 5);
	Deja(1.0);
	Hud->AbrirDialogoAlarma(&Santander);
	Deja();
	Hud->AbrirDialogoComprar(&Santander);
	Deja();

	// The chart pane's menus, each opened by its button.
	for (const TCHAR* Boton : {TEXT("ButListaIndi"), TEXT("ButListaTiempo"), TEXT("ButListaLineas"), TEXT("ButListaConfi"),
	         TEXT("ButListaDibujo"), TEXT("ButConfigurar"), TEXT("ButCompartir"), TEXT("ButInfo")})
	{
		Donde = Boton;
		FUIDriver::Click(FString(TEXT("WidgetVetanaPC/BlueGrafico/")) + Boton);
		Deja(0.2);
		FUIDriver::PressKey(EKeys::Escape);
	}

	// The menus' buttons: their windows, dialogs and panels.
	for (const TCHAR* Boton : {TEXT("ButMercados"), TEXT("ButFavoritos"), TEXT("ButCarteras"), TEXT("ButAlarmas"), TEXT("ButForo"),
	         TEXT("ButEco"), TEXT("ButMalla"), TEXT("ButConfi"), TEXT("ButAyuda"), TEXT("ButTarjeta"), TEXT("ButtonServidores"),
	         TEXT("ButBuscarValor"), TEXT("ButBuscarUsuario"), TEXT("ButZendavo"), TEXT("ButMenus"), TEXT("ButMenus1"), TEXT("ButEco")})
	{
		Donde = Boton;
		Hud->CallFunctionByNameWithArguments(Boton, Nulo, nullptr, true);
		Deja(0.2);
	}
	Donde = TEXT("desktop");
	FUIDriver::Screenshot(Captura("recorrido-escritorio.png"));

	// Every level the terminal travels to, as its buttons and doors send it there.
	const auto Puerta = [this](int32 Modo, const TCHAR* Nivel)
	{
		return [this, Modo, Nivel]
		{
			Juego->Modo = Modo;
			Juego->ISIN = TEXT("ES0113900J37");
			Juego->PlazaDefecto = TEXT("55");
			UGameplayStatics::OpenLevel(Juego->GetWorld(), FName(Nivel), true);
		};
	};
	Visita(TEXT("madrid"), [this] { Juego->HUD->AbrirBolsaMadrid(TEXT("ES0113900J37"), TEXT("55")); });
	Visita(TEXT("santander"), Puerta(5, TEXT("/Game/Acciones/Maps/BANCO_SANTANDER")));
	Visita(TEXT("sabadell"), Puerta(5, TEXT("/Game/Acciones/Maps/BANCO_SABADELL")));
	Visita(TEXT("evento"), Puerta(2, TEXT("/Game/ShowRoom/Levels/Demo_map")));
	Visita(TEXT("dubai"), [this] { Juego->HUD->ButDubai(); });
	Visita(TEXT("nasdaq"), [this] { Juego->HUD->ButNasdaq(); });
	Visita(TEXT("ciudad"), [this] { Juego->HUD->ButDowJones(); });
	Visita(TEXT("estudio"), [this] { Juego->HUD->ButTvStudio(); });
	Visita(TEXT("oficina"), [this] { Juego->HUD->ButWorkSpace(); });
	Visita(TEXT("espacio"), [this] { Juego->CambioMapa(0); });
	Visita(TEXT("solo"),
	    [this]
	    {
		    Juego->HUD->ButtonServidores();
		    FUIDriver::Click(TEXT("WidServer/ButSolo"));
	    });

	EXPECT_TRUE(Faltan.IsEmpty()) << FString::Join(Faltan, TEXT("\n")).ToUtf8();
	EXPECT_TRUE(FAssetRegistry::GetMissing().IsEmpty()) << FString::Join(FAssetRegistry::GetMissing(), TEXT("\n")).ToUtf8();
}
