// The trade and confirmation dialogs against the data server process on loopback: the demo user
// creates a portfolio, logs in again, buys a value into it, sells half of it, corrects the result,
// renames the portfolio and deletes it, each step recorded by the server and shown by the window.
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Database.h"
#include "DataServer/Store.h"
#include "Portfolio/UserWidCartera.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"
#include "Portfolio/UserWidDialogoComprar.h"
#include "Shell/ShellUtil.h"

namespace
{
	// One test follows a single portfolio from creation to deletion, and each step builds on the
	// ids and row positions left by the one before. Pulsa and Escribe act as the user, EnPantalla
	// and Ventana tell what is on screen, and Servidor reads what was recorded. A step usually
	// waits for its dialog to close, then checks the database, and waits for the window to reload
	// before using its rows.
	class DialogosCarteraEndToEnd : public PruebaTerminal::FTerminalEndToEnd
	{
	protected:
		// Looked up on every call instead of being kept, because the login in the middle of the
		// test closes the window and a new one is opened.
		UUserWidCartera* Ventana() const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Juego->HUD->VentanasAbiertas)
			{
				if (V && V->Tipo == 4)
				{
					return V->WindCartera.Get();
				}
			}
			return nullptr;
		}

		// Returns the first viewport widget of type T. Null means that no such dialog is open,
		// which the test uses as the sign that a step was accepted. Buying, selling and correcting
		// share one dialog class, so each must close before the next opens.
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

		bool Pulsa(const FString& Ruta)
		{
			FUIDriver::AdvanceTime(2.f / 60.f);
			const bool Hecho = FUIDriver::Click(Ruta);
			FUIDriver::AdvanceTime(2.f / 60.f);
			return Hecho;
		}

		// A fatal assertion needs a function that returns void and ends only this helper, not the
		// test that called it. With bIntro, Enter follows the text to commit it, as the numeric
		// fields here need; the name fields are typed without it.
		static void Escribe(const FString& Ruta, const FString& Texto, bool bIntro)
		{
			ASSERT_TRUE(FUIDriver::Type(Ruta, Texto)) << Ruta.ToUtf8();
			if (bIntro)
			{
				FUIDriver::PressKey(EKeys::Enter);
			}
			FUIDriver::AdvanceTime(2.f / 60.f);
		}

		// Serves where success cannot be seen on screen, as when a refused buy leaves its dialog
		// open.
		static bool SinPeticiones() { return FHttpModule::Get().GetNumRequestsInFlight() == 0; }

		// What the server holds for the user now.
		struct FServidor
		{
			std::vector<DataServer::PortfolioRecord> Carteras;
			std::vector<DataServer::PositionRecord> Abiertas, Cerradas;
		};
		// Opens the database anew on each call, so the result is a snapshot of that moment.
		// Earlier snapshots stay unchanged and can be compared with later ones.
		FServidor Servidor() const
		{
			DataServer::Database Db(Dir + "/servidor.db");
			DataServer::Store Datos(Db);
			const int64_t Usuario = Juego->Personaje.IdUser;
			return {Datos.Portfolios(Usuario), Datos.OpenPositions(Usuario), Datos.ClosedResults(Usuario)};
		}

		// The row index of the position or result of that id in the window's list.
		template <typename TFila>
		static int32 IndiceDe(const TArray<TFila>& Lista, int64_t Id)
		{
			// Gives INDEX_NONE while the id is not listed, so the same call serves both as a wait
			// condition and, afterwards, as the row number in a widget path.
			return Lista.IndexOfByPredicate([Id](const TFila& F) { return F.Datos.IdPosicion == Id; });
		}
	};
}

TEST_F(DialogosCarteraEndToEnd, APortfolioIsCreatedTradedRenamedAndDeleted)
{
	CreaDirectorio("dialogos-cartera-e2e");
	std::string Error;
	ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--frozen-clock", "--quiet"}, Error)) << Error;
	IniciaTerminal();
	EntraComoDemo();
	ASSERT_TRUE(Espera([this] { return Juego->Logeado == 1; })) << "no session";
	// The baseline for the whole test: later counts are measured against it, and the last checks
	// expect to be back at it.
	const FServidor Antes = Servidor();
	ASSERT_EQ(Antes.Carteras.size(), 2u);
	ASSERT_EQ(Juego->Carteras.Num(), 2);

	ASSERT_TRUE(Pulsa(TEXT("WidgetMenuAbajo/ButCarteras")));
	ASSERT_TRUE(Espera([this] { return Ventana() && Ventana()->Carteras.Num() == 2; })) << "the portfolios did not come";

	// A new portfolio from the window's button.
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/WidgetCartera/ButNuevaCartera")));
	ASSERT_NE(EnPantalla<UUserWidDialogoBorrarModi>(), nullptr);
	Escribe(TEXT("DialogoBorrarCambiar/EditableNombre"), TEXT("Cartera E2E"), false);
	ASSERT_TRUE(Pulsa(TEXT("DialogoBorrarCambiar/ButOk")));
	ASSERT_TRUE(Espera([this] { return EnPantalla<UUserWidDialogoBorrarModi>() == nullptr && Ventana()->Carteras.Num() == 3; }));
	EXPECT_EQ(Ventana()->Carteras[2].Datos.Nombre, TEXT("Cartera E2E"));
	// The new portfolio is the third entry, after the two the user had. Its id is kept to check
	// which portfolio the trades land in.
	const int32 Nueva = Ventana()->Carteras[2].Datos.IdCartera;
	EXPECT_EQ(Juego->Carteras.Num(), 2) << "the session's list waits for the next login";

	// Logged in again, the trade dialog offers it.
	Juego->Login();
	ASSERT_TRUE(Espera([this] { return Juego->Carteras.Num() == 3; })) << "the login did not bring the new portfolio";
	// A login closes the windows: the portfolio window opens again.
	ASSERT_TRUE(Espera([this] { return Juego->SesionLista && Ventana() == nullptr; }));
	ASSERT_TRUE(Pulsa(TEXT("WidgetMenuAbajo/ButCarteras")));
	ASSERT_TRUE(Espera([this] { return Ventana() && Ventana()->Carteras.Num() == 3 && !Ventana()->Valores.IsEmpty(); }));

	// A buy through the HUD's opener: refused with no shares, recorded with 100.
	const int32 I =
	    Ventana()->Valores.IndexOfByPredicate([](const FFilaValorCartera& P) { return P.Datos.Grafico.ISIN == TEXT("ES0113900J37"); });
	ASSERT_NE(I, INDEX_NONE);
	// Copied out of the list, so the dialog gets data that does not depend on the window's rows,
	// which are reloaded after the buy.
	const FDatosGrafico Santander = Ventana()->Valores[I].Datos.Grafico;
	Juego->HUD->AbrirDialogoComprar(&Santander);
	FUIDriver::AdvanceTime(2.f / 60.f);
	UUserWidDialogoComprar* Comprar = EnPantalla<UUserWidDialogoComprar>();
	ASSERT_NE(Comprar, nullptr);
	UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(Comprar, TEXT("ComboMenuCartera"));
	ASSERT_TRUE(Combo && Combo->GetOptionCount() == 3);
	// Option 2 is the third one, the new portfolio; the count checked above makes sure it exists.
	Combo->SelectFromList(2);
	ASSERT_TRUE(Pulsa(TEXT("DialogoComprar/ButComprar")));
	// The dialog is expected to stay, so there is no closing to wait for. Once no request is in
	// flight, the same dialog must still be open and the server must hold no new position.
	ASSERT_TRUE(Espera(SinPeticiones));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(EnPantalla<UUserWidDialogoComprar>(), Comprar) << "a buy of 0 shares stays open";
	EXPECT_EQ(Servidor().Abiertas.size(), Antes.Abiertas.size());
	Escribe(TEXT("DialogoComprar/SpinTitulos"), TEXT("100"), true);
	Escribe(TEXT("DialogoComprar/SpinComisiones"), TEXT("12"), true);
	FUIDriver::AdvanceTime(0.2);
	EXPECT_FALSE(ShellUtil::Hijo<UEditableTextBase>(Comprar, TEXT("EditableCoste"))->GetText().IsEmpty()) << "the preview";
	ASSERT_TRUE(FUIDriver::Screenshot(PruebaShell::Captura(Dir, "dialogo-comprar-e2e.png")));
	ASSERT_TRUE(Pulsa(TEXT("DialogoComprar/ButComprar")));
	ASSERT_TRUE(Espera([this] { return EnPantalla<UUserWidDialogoComprar>() == nullptr; })) << "the buy was not recorded";
	const FServidor Comprado = Servidor();
	ASSERT_EQ(Comprado.Abiertas.size(), Antes.Abiertas.size() + 1);
	// The newest position is taken from the end of the list, after the count has shown that
	// exactly one was added. The portfolio id and share count confirm that it is this buy.
	const DataServer::PositionRecord Compra = Comprado.Abiertas.back();
	EXPECT_EQ(Compra.PortfolioId, Nueva);
	EXPECT_DOUBLE_EQ(Compra.Shares, 100);
	EXPECT_DOUBLE_EQ(Compra.Commissions, 12);
	// The server has the position before the window shows it. Without this wait, the row path
	// below could be built from INDEX_NONE.
	ASSERT_TRUE(Espera([&] { return IndiceDe(Ventana()->Valores, Compra.Id) != INDEX_NONE; })) << "the window did not reload";

	// Half of it sold from its row.
	const FString Fila = FString::Printf(TEXT("WidgetVetanaPC/VerticalBoxValoresCartera/#%d/"), IndiceDe(Ventana()->Valores, Compra.Id));
	ASSERT_TRUE(Pulsa(Fila + TEXT("TextNombre")));
	ASSERT_TRUE(Pulsa(Fila + TEXT("ButVender")));
	UUserWidDialogoComprar* Vender = EnPantalla<UUserWidDialogoComprar>();
	ASSERT_NE(Vender, nullptr);
	// The sale uses the same class as the buy, so only Modo shows that the dialog opened for
	// selling.
	EXPECT_EQ(Vender->Modo, 1);
	Escribe(TEXT("DialogoComprar/SpinTitulos"), TEXT("50"), true);
	ASSERT_TRUE(Pulsa(TEXT("DialogoComprar/ButComprar")));
	ASSERT_TRUE(Espera([this] { return EnPantalla<UUserWidDialogoComprar>() == nullptr; })) << "the sale was not recorded";
	const FServidor Vendido = Servidor();
	// The rest is looked up by id because a partial sale keeps the original position: 100 shares
	// less 50 leaves 50 under the same id, while the 50 sold become a new closed result.
	const auto Resto = std::find_if(
	    Vendido.Abiertas.begin(), Vendido.Abiertas.end(), [&](const DataServer::PositionRecord& P) { return P.Id == Compra.Id; });
	ASSERT_NE(Resto, Vendido.Abiertas.end()) << "the rest stays open";
	EXPECT_DOUBLE_EQ(Resto->Shares, 50);
	ASSERT_EQ(Vendido.Cerradas.size(), Antes.Cerradas.size() + 1);
	const DataServer::PositionRecord Resultado = Vendido.Cerradas.back();
	EXPECT_DOUBLE_EQ(Resultado.Shares, 50);
	EXPECT_EQ(Resultado.PortfolioId, Nueva);

	// The result corrected from the results view.
	ASSERT_TRUE(Pulsa(TEXT("WidgetVetanaPC/WidgetCartera/ButResumen")));
	ASSERT_TRUE(Espera([&] { return IndiceDe(Ventana()->Resultados, Resultado.Id) != INDEX_NONE; }));
	const FString FilaRes =
	    FString::Printf(TEXT("WidgetVetanaPC/VerticalBoxValoresCartera/#%d/"), IndiceDe(Ventana()->Resultados, Resultado.Id));
	ASSERT_TRUE(Pulsa(FilaRes + TEXT("TextNombre")));
	ASSERT_TRUE(Pulsa(FilaRes + TEXT("ButModificar")));
	ASSERT_NE(EnPantalla<UUserWidDialogoComprar>(), nullptr);
	Escribe(TEXT("DialogoComprar/SpinPrecio"), TEXT("12.5"), true);
	ASSERT_TRUE(Pulsa(TEXT("DialogoComprar/ButComprar")));
	ASSERT_TRUE(Espera([this] { return EnPantalla<UUserWidDialogoComprar>() == nullptr; })) << "the correction was not recorded";
	// The correction changes the existing result without adding one, so it is still the last in
	// the list.
	EXPECT_DOUBLE_EQ(Servidor().Cerradas.back().SoldPrice, 12.5);

	// Renamed from its summary row, then deleted with what it holds.
	const FString FilaCartera = TEXT("WidgetVetanaPC/VerticalBoxCartera/#2/");
	ASSERT_TRUE(Pulsa(FilaCartera + TEXT("TextNombre")));
	ASSERT_TRUE(Pulsa(FilaCartera + TEXT("ButModificar")));
	UUserWidDialogoBorrarModi* Renombrar = EnPantalla<UUserWidDialogoBorrarModi>();
	ASSERT_NE(Renombrar, nullptr);
	// The field is emptied first, so that the typed text does not join a name already there.
	ShellUtil::PonTexto(Renombrar, TEXT("EditableNombre"), FString());
	Escribe(TEXT("DialogoBorrarCambiar/EditableNombre"), TEXT("Renombrada & Co"), false);
	ASSERT_TRUE(Pulsa(TEXT("DialogoBorrarCambiar/ButOk")));
	ASSERT_TRUE(Espera([this] { return EnPantalla<UUserWidDialogoBorrarModi>() == nullptr; }));
	// An ampersand has a meaning of its own in query strings and in XML, so this name shows that
	// it reaches the database intact; the wait below checks it again in the window.
	EXPECT_EQ(Servidor().Carteras.back().Name, "Renombrada & Co");
	ASSERT_TRUE(
	    Espera([this] { return Ventana()->Carteras.Num() == 3 && Ventana()->Carteras[2].Datos.Nombre == TEXT("Renombrada & Co"); }));

	ASSERT_TRUE(Pulsa(FilaCartera + TEXT("TextNombre")));
	ASSERT_TRUE(Pulsa(FilaCartera + TEXT("ButBorrar")));
	ASSERT_NE(EnPantalla<UUserWidDialogoBorrarModi>(), nullptr);
	ASSERT_TRUE(Pulsa(TEXT("DialogoBorrarCambiar/ButOk")));
	ASSERT_TRUE(Espera([this] { return EnPantalla<UUserWidDialogoBorrarModi>() == nullptr && Ventana()->Carteras.Num() == 2; }));
	const FServidor Despues = Servidor();
	EXPECT_EQ(Despues.Carteras.size(), 2u);
	// Deleting the portfolio also removes the 50 shares left open and the closed result of the
	// other 50, so both counts return to the baseline.
	EXPECT_EQ(Despues.Abiertas.size(), Antes.Abiertas.size());
	EXPECT_EQ(Despues.Cerradas.size(), Antes.Cerradas.size());
}
