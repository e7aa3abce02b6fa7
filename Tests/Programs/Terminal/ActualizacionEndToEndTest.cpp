// The HUD's once-a-second price update against the data server on loopback, in fixed time steps:
// a chart window's quote moves, and a private and a forum message seeded in the server's store
// reach the badges once each.
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/CivilTime.h"
#include "DataServer/Database.h"
#include "DataServer/Store.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"

using namespace PruebaTerminal;

namespace
{
	const char* const Ahora = "16/12/2026 11:00:00";

	class ActualizacionEndToEnd : public FTerminalEndToEnd
	{
	protected:
		bool ArrancaServidor(FServerProcess& Proceso, std::string& Error)
		{
			return FTerminalEndToEnd::ArrancaServidor(Proceso, {"--now", Ahora, "--quiet"}, Error);
		}

		void AlLog(const FLogCategory& Categoria, const FString& Texto) override
		{
			if (Categoria.GetCategoryName() == FName(TEXT("LogZendavo")) && Texto.StartsWith(TEXT("Actualizacion:")))
			{
				++Respuestas;
			}
		}

		int32 Respuestas = 0;
	};
}

TEST_F(ActualizacionEndToEnd, ThirtySecondsMoveAChartAndDeliverEachMessageOnce)
{
	CreaDirectorio("actualizacion-e2e");

	// A first start makes the demo account; the messages are then seeded in its store.
	std::string Error;
	{
		FServerProcess Primero;
		ASSERT_TRUE(ArrancaServidor(Primero, Error)) << Error;
	}
	int64_t IdDemo = 0;
	int64_t IdForo = 0;
	{
		DataServer::Database Db(Dir + "/servidor.db");
		DataServer::Store Datos(Db);
		const std::optional<DataServer::UserRecord> Demo = Datos.FindUserByName("demo");
		ASSERT_TRUE(Demo.has_value());
		IdDemo = Demo->Id;
		const DataServer::LocalSeconds Momento = *DataServer::ParseDmyHms(Ahora);
		Datos.AddPrivateMessage(IdDemo, IdDemo, "Mensaje privado de prueba", Momento);
		IdForo = Datos.AddForumMessage(IdDemo, "ES0113900J37", "55", "Mensaje de foro de prueba", 0, Momento);
	}
	ASSERT_TRUE(ArrancaServidor(Server, Error)) << Error;
	IniciaTerminal();
	Juego->Personaje.NombreUser = TEXT("demo");
	Juego->Pass = FString(Password.c_str());
	Juego->AutoLogin = true;
	// Only the subscription to the value's forum watches: the account's own alarms would add badges.
	FDatosAlarma Foro;
	Foro.IdAlarma = 1;
	Foro.Tipo = 4;
	Foro.Aviso = 1;
	Foro.ISIN = TEXT("ES0113900J37");
	// The update waits until the windows are open, so no message arrives before they are.
	Juego->OnSesionAplicada.AddLambda(
	    [this, Foro]
	    {
		    Juego->Alarmas = {Foro};
		    Juego->Actualizar = 0;
	    });
	CargaEscritorio();
	Juego->Actualizar = 0;
	ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";
	AHUDZendavo* Hud = Juego->HUD.Get();
	ASSERT_NE(Hud, nullptr);
	const int32 AvisosAntes = Hud->AvisosAlarmasHUD;
	const int32 PrivadosAntes = Hud->MensajesPrivadosHUD;
	// The home panel's room list sets the day's count from the server; the update then counts each
	// new message once on top of it.
	ASSERT_TRUE(EsperaReal([Hud] { return Hud->Contenido && Hud->Contenido->Chat && !Hud->Contenido->Chat->FilasSalas.IsEmpty(); }))
	    << "the home panel's room list";
	const int32 HoyAntes = Juego->MensajesHoy;
	const bool bYaContado = Juego->UltimoForoEntregado == IdForo;

	// A chart window's stand-in on the value.
	UClass* ClaseVentana = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetVetanaPC.WidgetVetanaPC_C"));
	UClass* ClaseGrafico = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
	ASSERT_TRUE(ClaseVentana && ClaseGrafico);
	UUserWidgetVetana* Ventana = Cast<UUserWidgetVetana>(CreateWidget<UUserWidget>(Hud->GetWorld(), ClaseVentana));
	UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(CreateWidget<UUserWidget>(Hud->GetWorld(), ClaseGrafico));
	ASSERT_TRUE(Ventana && Grafico);
	Grafico->DatosValor.ISIN = TEXT("ES0113900J37");
	Grafico->DatosValor.Plaza = TEXT("55");
	Ventana->Tipo = 1;
	Ventana->WindGrafico = Grafico;
	Ventana->PonContenido(Grafico);
	Ventana->AddToViewport(0);
	Hud->VentanasAbiertas.Add(Ventana);
	// And the general forum's.
	UClass* ClaseForo = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetChat.WidgetChat_C"));
	ASSERT_NE(ClaseForo, nullptr);
	UUserWidgetVetana* VentanaForo = Cast<UUserWidgetVetana>(CreateWidget<UUserWidget>(Hud->GetWorld(), ClaseVentana));
	UUserWidChat* General = Cast<UUserWidChat>(CreateWidget<UUserWidget>(Hud->GetWorld(), ClaseForo));
	ASSERT_TRUE(VentanaForo && General);
	General->ForoValor = 0;
	VentanaForo->Tipo = 0;
	VentanaForo->WindChat = General;
	VentanaForo->PonContenido(General);
	VentanaForo->AddToViewport(0);
	Hud->VentanasAbiertas.Add(VentanaForo);
	// The general room, its first page shown before the update starts.
	General->OnButChat0();
	ASSERT_TRUE(General->ChatMensajes);
	ASSERT_TRUE(EsperaReal([General] { return General->ChatMensajes->Cargando == 0 && !General->ChatMensajes->Filas.IsEmpty(); }));

	// Thirty seconds of the HUD's clock. The server's market runs in real time, so each second
	// waits for a reply that carries a later server time than the last one.
	Juego->Actualizar = 1;
	ASSERT_TRUE(EsperaReal([this] { return Juego->HoraServidorLeida; })) << "no reply at all";
	Respuestas = 0;
	for (int32 Segundo = 0; Segundo < 30; ++Segundo)
	{
		const FDateTime Antes = Juego->UltimaHora;
		FUIDriver::AdvanceTime(1.0, 0.1f);
		ASSERT_TRUE(EsperaReal([&] { return Juego->UltimaHora > Antes; })) << "no newer reply in second " << Segundo;
	}

	TArray<FString> Precios;
	for (const FString& Llamada : Grafico->Llamadas)
	{
		if (Llamada.StartsWith(TEXT("ActualizarCotizacion")) && !Precios.Contains(Llamada))
		{
			Precios.Add(Llamada);
		}
	}
	EXPECT_GE(Precios.Num(), 2) << "the chart's quote did not move in thirty seconds";
	EXPECT_EQ(Hud->MensajesPrivadosHUD, PrivadosAntes + 1);
	// The private message and the forum subscription, once each.
	EXPECT_EQ(Hud->AvisosAlarmasHUD, AvisosAntes + 2);
	EXPECT_EQ(Juego->UltimoForoEntregado, IdForo);
	EXPECT_EQ(General->ChatMensajes->Filas.FilterByPredicate([&](const FFilaMensaje& F) { return F.IdMen == int32(IdForo); }).Num(), 1)
	    << "the general forum shows it once, from its page and the update";
	ASSERT_NE(Grafico->GraficoInfor, nullptr);
	EXPECT_EQ(Grafico->GraficoInfor->MensajesRecibidos.Num(), 1) << "the chart's side panel";
	EXPECT_EQ(Juego->MensajesHoy, HoyAntes + (bYaContado ? 0 : 1));
	EXPECT_FLOAT_EQ(Juego->Alarmas[0].Precio, 1.f);
	EXPECT_GE(Respuestas, 30);
}
