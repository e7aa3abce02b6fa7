/*
 * Presses the tabs of a chart pane's side panel and checks its look, the requests it sends and the
 * widgets it creates. The fixture opens a pane on the sample value, opens the panel from it, then
 * empties the request log, so each test counts from zero. No test here answers a request: traffic
 * is judged by address alone. Much of the panel's content depends on the login flag, which the
 * tests set themselves before pressing tabs.
 */
#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "Market/UserWidMercado.h"
#include "Market/UserWidTicks.h"
#include "PanePrueba.h"
#include "Session/ZendavoGameInstance.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "UMG/UMG.h"

namespace
{
	class FPanelInformacion : public FPanePrueba
	{
	protected:
		UUserWidGrafico* Pane = nullptr;
		UUserWidGraficoInfor* Panel = nullptr;

		void SetUp() override
		{
			FPanePrueba::SetUp();
			// The key and id come back in the addresses the tests look for, as Uk=clave, ik=9 and
			// IdUser=9.
			Juego->IkUser = TEXT("clave");
			Juego->Personaje.IdUser = 9;
			Pane = Abre();
			ASSERT_NE(Pane, nullptr);
			Pane->VerInformacion(0);
			Panel = Pane->GraficoInfor;
			ASSERT_NE(Panel, nullptr);
			Transporte->Reset();
		}

		// Matches by substring over the log since the last reset, so counts add up within a test:
		// a list asked for again gives 2, not 1.
		int32 Pedidas(const FString& Parte) const
		{
			int32 N = 0;
			for (const FHttpTestRequest& R : Transporte->Requests())
			{
				N += R.Url.Contains(Parte) ? 1 : 0;
			}
			return N;
		}

		FString Texto(const TCHAR* Nombre) const { return Cast<UTextBlock>(Panel->GetWidgetFromName(FName(Nombre)))->GetText().ToString(); }

		// Market, text and author are fixed, so a message differs from another by its ISIN and id
		// alone.
		FMensajeForo Mensaje(const TCHAR* ISIN, int32 Id) const
		{
			FMensajeForo M;
			M.ISIN = ISIN;
			M.Plaza = TEXT("55");
			M.IdMensaje = Id;
			M.TextoMensaje = TEXT("Sube con fuerza");
			M.NombreUsuario = TEXT("ana");
			return M;
		}
	};

	// Logged out, three tabs must leave the panel on tab 0 with nothing created or sent. Logged
	// in, the same presses work.
	TEST_F(FPanelInformacion, TabsNeedASessionWhereTheySayAndSetTheirHeaderInsetAndTint)
	{
		Juego->Logeado = 0;
		for (const TCHAR* F : {TEXT("ButGraficos"), TEXT("ButConfigurar"), TEXT("ButTickers")})
		{
			ASSERT_TRUE(Panel->CallFunctionByNameWithArguments(F));
			EXPECT_EQ(Panel->Pestana, 0) << FString(F).ToUtf8();
		}
		EXPECT_EQ(Panel->ListaGraficos, nullptr);
		EXPECT_EQ(Panel->Ticks, nullptr);
		EXPECT_EQ(Transporte->Num(), 0);

		Juego->Logeado = 1;
		// Codigo is both the tab number expected and the index in Botones of the button to be
		// tinted. The order starts at 5 and ends at 0, so each press changes tab.
		struct FCaso
		{
			const TCHAR* Funcion;
			int32 Codigo;
			const TCHAR* Cabecera;
			float Margen;
		} Casos[] = {{TEXT("ButMercados"), 5, TEXT("MERCADOS"), 180}, {TEXT("ButGraficos"), 1, TEXT("GRAFICOS"), 25},
		    {TEXT("ButConfigurar"), 2, TEXT("CONFIGURACIONES"), 40}, {TEXT("ButForos"), 3, TEXT("FOROS"), 113},
		    {TEXT("ButTickers"), 4, TEXT("TICKS & HISTO"), 132}, {TEXT("ButIndicadores"), 0, TEXT("INDICADORES"), 0}};
		// Must stay in tab-code order: index 3 is ButForos, whose code is 3.
		const TCHAR* const Botones[] = {
		    TEXT("ButIndicadores"), TEXT("ButGraficos"), TEXT("ButConfigurar"), TEXT("ButForos"), TEXT("ButTickers"), TEXT("ButMercados")};
		for (const FCaso& C : Casos)
		{
			ASSERT_TRUE(Panel->CallFunctionByNameWithArguments(C.Funcion));
			EXPECT_EQ(Panel->Pestana, C.Codigo);
			EXPECT_EQ(Texto(TEXT("TextCabecera")), C.Cabecera);
			EXPECT_EQ(Cast<UVerticalBoxSlot>(Panel->GetWidgetFromName(TEXT("BorderCabecera"))->Slot)->GetPadding().Left, C.Margen);
			for (int32 I = 0; I < 6; ++I)
			{
				const FLinearColor Tinta =
				    Cast<UButton>(Panel->GetWidgetFromName(Botones[I]))->WidgetStyle.Normal.TintColor.GetSpecifiedColor();
				EXPECT_EQ(Tinta, I == C.Codigo ? FLinearColor(0, 0.25f, 1, 1) : FLinearColor(1, 1, 1, 1)) << C.Codigo << " " << I;
			}
			EXPECT_EQ(Vis(Panel, TEXT("HorizontalBoxMenu")),
			    C.Codigo == 1 || C.Codigo == 2 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
			if (C.Codigo == 2)
			{
				FUIDriver::AdvanceTime(0.1);
				ASSERT_TRUE(FUIDriver::Screenshot(Captura("side-panel-configurations.png")));
			}
		}
		ASSERT_NE(Panel->Ticks, nullptr);
		EXPECT_EQ(Panel->Ticks->Datos.ISIN, ISINPrueba);
		ASSERT_NE(Panel->Foro, nullptr);
		EXPECT_EQ(Panel->Foro->ISIN, ISINPrueba);
		// Exactly one, though other tabs were pressed before and after the forum.
		EXPECT_EQ(Pedidas(TEXT("/ForoUnreal?Tipo=0&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=9")), 1);
	}

	TEST_F(FPanelInformacion, RevisitsAskAgainOnlyWhereTheValueChanged)
	{
		Juego->Logeado = 1;
		Panel->ButConfigurar();
		// The three configuration lists share Tipo=60 and differ by IdAmigo: 9 for the user's own,
		// 4 for favourites, 0 for users.
		EXPECT_EQ(Pedidas(TEXT("/ForoUnreal?Tipo=60&&IdAmigo=9&IdMen=0&IdUser=9&Uk=clave&ik=9")), 1) << "the own list, with the session";
		Panel->ButFavoritos();
		EXPECT_EQ(Pedidas(TEXT("/ForoUnreal?Tipo=60&&IdAmigo=4&IdMen=0&IdUser=4")), 1);
		EXPECT_EQ(Panel->SubMenuConfi, 2);
		Panel->ButMenUsuarios();
		EXPECT_EQ(Pedidas(TEXT("/ForoUnreal?Tipo=60&&IdAmigo=0&IdMen=0&IdUser=9")), 1);
		// The whole log is counted, so a request to an unexpected address would show too.
		const int32 Antes = Transporte->Num();
		Panel->ButIndicadores();
		Panel->ButConfigurar();
		EXPECT_EQ(Transporte->Num(), Antes) << "configurations send nothing on a revisit";
		EXPECT_EQ(Panel->SubMenuConfi, 1);

		// The charts tab compares the panel's value with the list's.
		Panel->ButGraficos();
		const FString Propios = TEXT("/ForoUnreal?Tipo=50&ISIN=ES0113900J37&Plaza=55&IdAmigo=9&IdMen=0&IdUser=9");
		EXPECT_EQ(Pedidas(Propios), 1);
		EXPECT_EQ(Vis(Panel, TEXT("ButFavoritos")), ESlateVisibility::Collapsed);
		const int32 Total = Transporte->Num();
		Panel->ButFavoritos();
		EXPECT_EQ(Transporte->Num(), Total) << "no favourites for charts";
		Panel->ButGraficos();
		EXPECT_EQ(Pedidas(Propios), 2) << "the panel has not been filled for this value yet";
		// Set by hand to match the list's value, so the next press finds no change and the count
		// stays at 2.
		Panel->ISIN = ISINPrueba;
		Panel->ButGraficos();
		EXPECT_EQ(Pedidas(Propios), 2);
		Panel->ButMenUsuarios();
		EXPECT_EQ(Pedidas(TEXT("/ForoUnreal?Tipo=226&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdAmigo=0&IdUser=9")), 1);
	}

	TEST_F(FPanelInformacion, ForumMessagesOfTheValueAreQueuedAndCountedWhileAnotherTabShows)
	{
		Juego->Logeado = 1;
		Panel->ButForos();
		ASSERT_NE(Panel->Foro, nullptr);
		ASSERT_NE(Panel->Foro->ChatMensajes, nullptr);
		UUserWidChatMensajes* Lista = Panel->Foro->ChatMensajes;
		Panel->ButIndicadores();
		// Same market as the pane's value, so the ISIN alone makes it foreign.
		Panel->NuevoMensajeForo(Mensaje(TEXT("ES0113860A34"), 1));
		EXPECT_EQ(Texto(TEXT("TextChatAviso")), TEXT("0")) << "another value";
		EXPECT_EQ(Lista->Pendientes.Num(), 0);
		Panel->NuevoMensajeForo(Mensaje(ISINPrueba, 2));
		Panel->NuevoMensajeForo(Mensaje(ISINPrueba, 3));
		EXPECT_EQ(Texto(TEXT("TextChatAviso")), TEXT("2"));
		EXPECT_EQ(Vis(Panel, TEXT("BorderChatAviso")), ESlateVisibility::Visible);
		EXPECT_EQ(Lista->Pendientes.Num(), 2);
		Panel->ButForos();
		EXPECT_EQ(Texto(TEXT("TextChatAviso")), TEXT("0"));
		EXPECT_EQ(Vis(Panel, TEXT("BorderChatAviso")), ESlateVisibility::Collapsed);
		// On the forum tab, at the top: the queue, then the new one, shown at once.
		const int32 Filas = Lista->Filas.Num();
		// Returning to the tab cleared the counter but left messages 2 and 3 queued. This one
		// brings them in with it: 2 + 1 gives the three new rows.
		Panel->NuevoMensajeForo(Mensaje(ISINPrueba, 4));
		EXPECT_EQ(Lista->Pendientes.Num(), 0);
		EXPECT_EQ(Lista->Filas.Num(), Filas + 3);
	}

	TEST_F(FPanelInformacion, AResizeReachesTheEmbeddedWidgetsThatExistAndMakesNone)
	{
		// No tab has been opened yet, so the resize meets null widgets and must skip them.
		Panel->AjustaTamano(480, 300);
		EXPECT_EQ(Panel->Foro, nullptr);
		EXPECT_EQ(Panel->ListaConfi, nullptr);
		Juego->Logeado = 1;
		for (const TCHAR* F : {TEXT("ButGraficos"), TEXT("ButConfigurar"), TEXT("ButForos"), TEXT("ButTickers"), TEXT("ButMercados")})
		{
			ASSERT_TRUE(Panel->CallFunctionByNameWithArguments(F));
		}
		const FVector2D Ticks = Panel->Ticks->TamanoAjustado;
		// The fraction is dropped, not rounded: 512.6 becomes 512 for the forum, and 512 - 10 =
		// 502 for the lists.
		Panel->AjustaTamano(512.6f, 333);
		EXPECT_EQ(Panel->ListaGraficos->Ancho, 502);
		EXPECT_EQ(Panel->ListaConfi->Ancho, 502);
		EXPECT_EQ(Panel->Foro->TamanoAjustado, FVector2D(512, 333));
		// The list keeps a margin of 10 inside the width it is given.
		EXPECT_EQ(FIntPoint(Panel->Mercado->Ancho, Panel->Mercado->Alto), FIntPoint(502, 333));
		EXPECT_EQ(Panel->Ticks->TamanoAjustado, Ticks) << "the trades window keeps its size";
		// The theme and text size reach them too.
		Panel->PonerFormatoDark(1);
		Panel->PonerFormatoLarge(1);
		EXPECT_EQ(Panel->ListaConfi->Dark, 1);
		EXPECT_EQ(Panel->Foro->Dark, 1);
		EXPECT_EQ(Panel->Ticks->Oscuro, 1);
		// Both labels name the other setting, not the one in force: dark on reads Light, large on
		// reads Small.
		EXPECT_EQ(Texto(TEXT("TextDark")), TEXT("Light"));
		EXPECT_EQ(Texto(TEXT("TextButLarge")), TEXT("Small"));
		// A pick in the market list loads that value in the pane.
		FDatosGrafico Otro;
		Otro.ISIN = TEXT("ES0113860A34");
		Otro.Plaza = TEXT("55");
		// The value differs from the one the fixture loaded, so finding it in both panel and pane
		// proves the pick reached them.
		Panel->SeleccionaValor(Otro);
		EXPECT_EQ(Panel->ISIN, Otro.ISIN);
		EXPECT_EQ(Pane->DatosValor.ISIN, Otro.ISIN);
	}
}
