// The alarm window and dialog against the data server process on loopback: the demo user creates a
// price alarm, sees it fire once, modifies it, switches its notice off and on and deletes it.
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidToogle.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Database.h"
#include "DataServer/Store.h"
#include "Engine/Platform/NotificationManager.h"
#include "Portfolio/UserWidAlarma.h"
#include "Portfolio/UserWidAlarmaRow.h"
#include "Portfolio/UserWidDialogoAlarma.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"

namespace
{
	class AlarmasEndToEnd : public PruebaTerminal::FTerminalEndToEnd
	{
	protected:
		// Opens the server's database file afresh on each call, so the result is what the server
		// process has stored by then. It needs a logged-in session, since the user's id selects
		// the alarms.
		std::vector<DataServer::AlarmRecord> Guardadas()
		{
			DataServer::Database Db(Dir + "/servidor.db");
			DataServer::Store Datos(Db);
			return Datos.Alarms(Juego->Personaje.IdUser);
		}

		// The alarms window's content, found by window kind 5; null while no such window is open.
		// Callers that may run before it opens have to test for null.
		UUserWidAlarma* Ventana() const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Juego->HUD->VentanasAbiertas)
			{
				if (V && V->Tipo == 5)
				{
					return V->WindAlarmas.Get();
				}
			}
			return nullptr;
		}

		// The first viewport widget of type T, or null. The test uses it both to reach a dialog
		// and to show that one has closed.
		template <typename T>
		static T* EnPantalla()
		{
			for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
			{
				if (T* D = Cast<T>(W))
				{
					return D;
				}
			}
			return nullptr;
		}

		// The line of that id in the window's list; -1 none.
		int32 Linea(int64_t Id) const
		{
			const UUserWidAlarma* V = Ventana();
			for (int32 I = 0; V && I < V->Filas.Num(); ++I)
			{
				if (V->Filas[I].Alarma.IdAlarma == Id)
				{
					return I;
				}
			}
			return -1;
		}

		// Waits for a reload that brings that many lines.
		bool Recargada(int32 Lineas)
		{
			// The last line's widget must exist too, since the test goes on to use the rows.
			// Lineas must be at least 1, because Last() needs an element. Only the count is
			// compared, so a reload that keeps the number of lines needs another sign.
			return Espera([this, Lineas] { return Ventana() && Ventana()->Filas.Num() == Lineas && Ventana()->Filas.Last().Fila; });
		}
	};
}

TEST_F(AlarmasEndToEnd, ThePriceAlarmOfTheDemoUserFromCreationToDeletion)
{
	CreaDirectorio("alarmas-e2e");
	std::string Error;
	ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--quiet"}, Error)) << Error;
	IniciaTerminal();
	Juego->Personaje.NombreUser = TEXT("demo");
	Juego->Pass = FString(Password.c_str());
	Juego->AutoLogin = true;
	CargaEscritorio();
	// Holds the periodic update, so the alarm watch is driven by the quotes the test passes in.
	Juego->Actualizar = 0;
	ASSERT_TRUE(Espera([this] { return Juego->Logeado == 1; })) << "no session";
	AHUDZendavo* Hud = Juego->HUD.Get();
	ASSERT_NE(Hud, nullptr);

	Hud->AbrirAlarmas(-1);
	// The seeded count is read from the store and not fixed here, so the later checks are relative
	// to it.
	const size_t Sembradas = Guardadas().size();
	ASSERT_TRUE(Recargada(int32(Sembradas))) << "the seeded alarms did not arrive";
	// SANTANDER's quote came with its kind-1 alarm.
	const FDatosGrafico Santander = Ventana()->Filas[1].Alarma.Grafico;
	ASSERT_EQ(Santander.ISIN, TEXT("ES0113900J37"));
	// Both thresholds are derived from this price, so it has to be positive.
	ASSERT_GT(Santander.Ultimo, 0.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("alarmas-servidor.png")));

	// A new alarm from the HUD's opener, a threshold below the last price.
	Hud->AbrirDialogoAlarma(&Santander);
	FUIDriver::AdvanceTime(2.f / 60.f);
	UUserWidDialogoAlarma* Dialogo = EnPantalla<UUserWidDialogoAlarma>();
	ASSERT_NE(Dialogo, nullptr);
	// Ninety per cent of the price, rounded to cents: 4.30 gives 387 / 100 = 3.87.
	const float Umbral = FMath::RoundToFloat(Santander.Ultimo * 90.f) / 100.f;
	ShellUtil::Hijo<USpinBox>(Dialogo, TEXT("SpinAlarma"))->SetValue(Umbral);
	ASSERT_TRUE(FUIDriver::Click(TEXT("DialogoAlarma/ButAlarma")));
	ASSERT_TRUE(Recargada(int32(Sembradas) + 1)) << "the save did not reload the window";
	EXPECT_EQ(EnPantalla<UUserWidDialogoAlarma>(), nullptr);
	const DataServer::AlarmRecord Nueva = Guardadas().back();
	EXPECT_EQ(Nueva.Kind, 0);
	EXPECT_NEAR(Nueva.Threshold, Umbral, 1e-3);
	const int32 I = Linea(Nueva.Id);
	ASSERT_EQ(I, int32(Sembradas));
	EXPECT_EQ(Ventana()->Filas[I].Fila->Resaltada, 1) << "the price is above the threshold";

	// The watch fires once, however many quotes follow.
	FSlateNotificationManager::Get().Reset();
	Juego->CompruebaAlarmas(Santander);
	// The same quote again still satisfies the alarm; the Disparada mark and the single
	// notification show that it was not announced twice.
	Juego->CompruebaAlarmas(Santander);
	const int32 G = Juego->BuscaAlarma(0, Santander.ISIN);
	ASSERT_NE(G, INDEX_NONE);
	EXPECT_EQ(Juego->Alarmas[G].Disparada, 1);
	EXPECT_EQ(FSlateNotificationManager::Get().GetNotifications().Num(), 1);

	// Modified: a threshold above the price, no longer highlighted.
	Ventana()->ModificarAlarma(I);
	FUIDriver::AdvanceTime(2.f / 60.f);
	Dialogo = EnPantalla<UUserWidDialogoAlarma>();
	ASSERT_NE(Dialogo, nullptr);
	// One and a half times the price, again in cents: 4.30 gives 645 / 100 = 6.45.
	const float Otro = FMath::RoundToFloat(Santander.Ultimo * 150.f) / 100.f;
	ShellUtil::Hijo<USpinBox>(Dialogo, TEXT("SpinAlarma"))->SetValue(Otro);
	// Modifying keeps the number of lines, so Recargada alone would accept the old rows at once.
	// The load counter tells when the new ones have arrived.
	const int32 CargasAntes = Ventana()->Cargas;
	ASSERT_TRUE(FUIDriver::Click(TEXT("DialogoAlarma/ButAlarma")));
	ASSERT_TRUE(Espera([&] { return Ventana()->Cargas > CargasAntes && Ventana()->Filas.Num() == int32(Sembradas) + 1; }));
	ASSERT_TRUE(Recargada(int32(Sembradas) + 1));
	EXPECT_NEAR(Guardadas().back().Threshold, Otro, 1e-3);
	EXPECT_EQ(Ventana()->Filas[I].Fila->Resaltada, 0);

	// The notice off, then on, each found after a reload.
	for (const int32 Estado : {0, 1})
	{
		// Each click flips the toggle and the new alarm starts with its notice on, so off has to
		// come before on.
		SCOPED_TRACE(Estado);
		Ventana()->Filas[I].Fila->PonerOpciones(1);
		FUIDriver::AdvanceTime(2.f / 60.f);
		const FString Ruta = FString::Printf(TEXT("WidgetVetanaPC/WidgetAlarmas/ScrollValores/#%d/WidUserToogleAviso/Button"), I + 1);
		ASSERT_TRUE(FUIDriver::Click(Ruta));
		// Waits for the store before asking for the reload, which could otherwise bring back the
		// previous state.
		ASSERT_TRUE(Espera([&] { return Guardadas().back().Flags[0] == Estado; })) << "the server did not take the option";
		Hud->AbrirAlarmas(-2);
		ASSERT_TRUE(Recargada(int32(Sembradas) + 1));
		EXPECT_EQ(Ventana()->Filas[I].Alarma.Aviso, Estado);
		const UUserWidToogle* T = ShellUtil::Hijo<UUserWidToogle>(Ventana()->Filas[I].Fila.Get(), TEXT("WidUserToogleAviso"));
		ASSERT_NE(T, nullptr);
		EXPECT_EQ(T->Encendido, Estado == 1);
	}

	// Deleted through the confirmation dialog.
	Ventana()->BorrarAlarma(I);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_NE(EnPantalla<UUserWidDialogoBorrarModi>(), nullptr);
	// The row's delete only opens the dialog; this button is what sends the deletion.
	ASSERT_TRUE(FUIDriver::Click(TEXT("DialogoBorrarCambiar/ButOk")));
	ASSERT_TRUE(Recargada(int32(Sembradas))) << "the delete did not reload the window";
	EXPECT_EQ(Guardadas().size(), Sembradas);
	// The count alone would not show which alarm went, so the id is looked up as well.
	EXPECT_EQ(Linea(Nueva.Id), -1);
	EXPECT_FALSE(Juego->AvisoActual.IsValid()) << "no error notice on the way";
}
