// A trades window's notice toggle against the data server process on loopback: the create and the
// delete travel over HTTP, the server's "0" opens the alarms window, and the store holds the notice
// only between the two.
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidToogle.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Database.h"
#include "DataServer/Store.h"

namespace
{
	class AvisoVentanaEndToEnd : public PruebaTerminal::FTerminalEndToEnd
	{
	protected:
		// The demo user's notices of a kind on SANTANDER as the server's store holds them now.
		std::vector<DataServer::AlarmRecord> Avisos(int64_t Tipo)
		{
			DataServer::Database Db(Dir + "/servidor.db");
			DataServer::Store Datos(Db);
			std::vector<DataServer::AlarmRecord> Todos = Datos.Alarms(Juego->Personaje.IdUser);
			std::erase_if(Todos, [Tipo](const DataServer::AlarmRecord& A) { return A.Kind != Tipo || A.Text1 != "ES0113900J37"; });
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
	};
}

TEST_F(AvisoVentanaEndToEnd, ATradesWindowCreatesAndDeletesItsNoticeOnTheServer)
{
	CreaDirectorio("aviso-e2e");
	std::string Error;
	ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--quiet"}, Error)) << Error;
	IniciaTerminal();
	Juego->Personaje.NombreUser = TEXT("demo");
	Juego->Pass = FString(Password.c_str());
	Juego->AutoLogin = true;
	CargaEscritorio();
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

	const int32 CargasAntes = Alarmas()->WindAlarmas->Cargas;
	// The trades window in front again, over the alarms window that came up.
	V->RemoveFromParent();
	V->AddToViewport(0);
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidToogleAlarma/Button")));
	ASSERT_TRUE(Espera([this, CargasAntes] { return Alarmas()->WindAlarmas->Cargas > CargasAntes; }))
	    << "the delete's 0 did not reload the alarms window";
	EXPECT_TRUE(Avisos(5).empty());
	EXPECT_FALSE(Juego->AvisoActual.IsValid()) << "no notice dialog on success";
}
