// The home panel against the data server process on loopback: after the demo user's login every
// section fills from the server, the price update moves a row and the embedded chart, a forum
// message counts on a favourite, a weekday button shows its day, and the wheel belongs to the chart
// while the pointer is over it.
#include "TerminalEndToEnd.h"

#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMercadoRow.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

using PruebaTerminal::FTerminalEndToEnd;

namespace
{
	// Brings the home panel to one known state, filled from the server for the demo user, and lets
	// each test go on from there. A test names its directory, calls EntraYEspera and then takes
	// the panel through Panel. Rows, favourites, news and calendar are read from the panel's
	// arrays and compared with the child widgets of its boxes. Live changes come in only after a
	// test sets Actualizar to 1, so values to compare with are recorded before that.
	class InicioEndToEnd : public FTerminalEndToEnd
	{
	protected:
		// Null until the HUD and its panel exist, which lets the wait conditions call it from the
		// first frame.
		UUserWidContenido* Panel() const { return Juego && Juego->HUD.IsValid() ? Juego->HUD->Contenido.Get() : nullptr; }

		// Returns -1 for a missing panel or box, so a wrong name can't pass for an empty box when
		// 0 rows are expected.
		int32 Hijos(const TCHAR* Caja) const
		{
			const UPanelWidget* P = Panel() ? ShellUtil::Hijo<UPanelWidget>(Panel(), Caja) : nullptr;
			return P ? P->GetChildrenCount() : -1;
		}

		// Two frames before the click let the layout settle, and two after it let its effects show
		// before the caller looks.
		bool Pulsa(const FString& Ruta)
		{
			FUIDriver::AdvanceTime(2.f / 60.f);
			const bool Hecho = FUIDriver::Click(Ruta);
			FUIDriver::AdvanceTime(2.f / 60.f);
			return Hecho;
		}

		// Logged in, with the home reply, its pictures and the day's calendar applied.
		void EntraYEspera()
		{
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--quiet"}, Error)) << Error;
			IniciaTerminal();
			EntraComoDemo();
			ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";
			ASSERT_TRUE(EsperaReal(
			    [this]
			    {
				    const UUserWidContenido* P = Panel();
				    // The fixed sections take 3 + 6 + 2 + 5 + 5 = 21 rows and each favourite adds
				    // one, so five favourites give 26. Asking for the exact sum waits until the
				    // rows match the favourites of the session, not just until some rows exist.
				    return P && P->Filas.Num() >= 21 && !P->Noticias.IsEmpty() && !P->FilasAgenda.IsEmpty() &&
				           P->Filas.Num() == 21 + Juego->Favoritos.Num();
			    }))
			    << "the home panel did not fill";
		}
	};
}

TEST_F(InicioEndToEnd, EverySectionFillsAndFollowsTheLiveUpdate)
{
	CreaDirectorio("inicio-e2e");
	EntraYEspera();
	UUserWidContenido* P = Panel();
	ASSERT_NE(P, nullptr);

	struct FSeccion
	{
		const TCHAR* Caja;
		int32 Filas;
	} const Secciones[] = {{TEXT("VerticalBoxIndices"), 3}, {TEXT("VerticalBoxImportantes"), 6}, {TEXT("VerticalBoxCripto"), 2},
	    {TEXT("VerticalBoxMasSuben"), 5}, {TEXT("VerticalBoxMasBajan"), 5}, {TEXT("VerticalBoxBusquedas"), Juego->Favoritos.Num()},
	    {TEXT("VerticalBoxNoticias"), P->Noticias.Num()}};
	for (const FSeccion& S : Secciones)
	{
		EXPECT_EQ(Hijos(S.Caja), S.Filas) << FString(S.Caja).ToUtf8();
	}
	EXPECT_GT(Hijos(TEXT("VerticalBoxAgenda")), 0);
	for (int32 I = 0; I < Juego->Favoritos.Num(); ++I)
	{
		// The favourites start at index 21, right after the fixed sections, so favourite 0 is row
		// 21.
		EXPECT_EQ(P->Filas[21 + I].Datos.ISIN, Juego->Favoritos[I].ISIN) << "the favourites come last, in their order";
	}
	// Every news picture the server names arrives; the item without one shows none.
	ASSERT_TRUE(EsperaReal(
	    [P]
	    {
		    for (const FNoticiaHome& N : P->Noticias)
		    {
			    // "Sin" in place of a picture name marks an item without one; waiting for its
			    // image would never end.
			    const bool bSin = N.Imagen.Equals(TEXT("Sin"), ESearchCase::IgnoreCase);
			    if (!bSin && (N.ImageUser == nullptr || N.ImageUser->GetBrush().GetResourceObject() == nullptr))
			    {
				    return false;
			    }
		    }
		    return true;
	    }))
	    << "a news picture did not come";
	const FNoticiaHome* Sin = P->Noticias.FindByPredicate([](const FNoticiaHome& N) { return N.Imagen == TEXT("Sin"); });
	// At least one item without a picture is required, or the collapsed image would go unchecked.
	ASSERT_NE(Sin, nullptr);
	EXPECT_EQ(Sin->ImageUser->GetVisibility(), ESlateVisibility::Collapsed);

	// The four looks, from the panel's own toggles: theme, then size, then theme again.
	const int32 Oscuro = P->FormatoDark;
	const int32 Grande = P->FormatoLarge;
	const TCHAR* const Toggles[] = {TEXT("WidgetMenuArribaPC/WidgetContenido/HorizontalBoxAtajos/ButDark"),
	    TEXT("WidgetMenuArribaPC/WidgetContenido/HorizontalBoxAtajos/ButLArge"),
	    TEXT("WidgetMenuArribaPC/WidgetContenido/HorizontalBoxAtajos/ButDark")};
	// Four pictures but three clicks: as found, theme changed, theme and size changed, then theme
	// changed back. The theme therefore ends equal to Oscuro while the size differs from Grande.
	const char* const Nombres[] = {"inicio-a", "inicio-b", "inicio-c", "inicio-d"};
	for (int32 I = 0; I < 4; ++I)
	{
		FUIDriver::AdvanceTime(0.1f);
		ASSERT_TRUE(FUIDriver::Screenshot(Captura(Nombres[I]))) << Nombres[I];
		if (I < 3)
		{
			ASSERT_TRUE(Pulsa(Toggles[I])) << I;
		}
	}
	EXPECT_EQ(P->FormatoDark, Oscuro);
	EXPECT_NE(P->FormatoLarge, Grande);
	// Both choices must also reach the game's stored variables, not just the panel.
	EXPECT_EQ(Juego->ZendavoVariables.FormatoDarkHome, P->FormatoDark);
	EXPECT_EQ(Juego->ZendavoVariables.FormatoLargeHome, P->FormatoLarge);

	// Scrolled down to the calendar, as a user reads it.
	ASSERT_TRUE(Pulsa(TEXT("WidgetMenuArribaPC/WidgetContenido/ButAgenda")));
	FUIDriver::AdvanceTime(0.5f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("inicio-agenda")));
	ASSERT_TRUE(Pulsa(TEXT("WidgetMenuArribaPC/WidgetContenido/ButNoticias")));
	FUIDriver::AdvanceTime(0.5f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("inicio-noticias")));

	// The price update moves rows and the chart.
	UUserWidGrafico* Grafico = P->GrafCanvas0;
	ASSERT_NE(Grafico, nullptr);
	// The chart loads apart from the rows, so a filled panel doesn't mean that its data is there.
	ASSERT_TRUE(EsperaReal([Grafico] { return Grafico->GrafCanvas && Grafico->GrafCanvas->Motor.Datos; })) << "the chart did not load";
	TArray<float> Antes;
	for (const FFilaMercado& F : P->Filas)
	{
		Antes.Add(F.Datos.Ultimo);
	}
	// Only calls logged from this index on count as live ones. It is taken before the update is
	// switched on, so none is missed.
	const int32 LlamadasGrafico = Grafico->Llamadas.Num();
	Juego->Actualizar = 1;
	ASSERT_TRUE(Espera(
	    [&]
	    {
		    bool bFila = false;
		    // Bounded by both arrays, because the rows may change in number while the updates run.
		    for (int32 I = 0; I < P->Filas.Num() && I < Antes.Num(); ++I)
		    {
			    const UUserWidMercadoRow* Fila = P->Filas[I].Fila.Get();
			    // The new price must be in the panel's data and in the row widget's own copy; a
			    // change in the data alone would not show on screen.
			    bFila |= P->Filas[I].Datos.Ultimo != Antes[I] && Fila && Fila->Datos.Ultimo == P->Filas[I].Datos.Ultimo;
		    }
		    bool bGrafico = false;
		    for (int32 I = LlamadasGrafico; I < Grafico->Llamadas.Num(); ++I)
		    {
			    bGrafico |= Grafico->Llamadas[I].StartsWith(TEXT("ActualizarCotizacion"));
		    }
		    // Both are measured from the state before the update, so the row and the chart may
		    // move in different polls.
		    return bFila && bGrafico;
	    },
	    60.0, 0.1f, 20))
	    << "no live quote moved a row and the chart";
}

TEST_F(InicioEndToEnd, AForumMessageCountsOnItsFavouriteAndAWeekdayShowsItsDay)
{
	CreaDirectorio("inicio-foro-e2e");
	EntraYEspera();
	UUserWidContenido* P = Panel();
	ASSERT_NE(P, nullptr);
	ASSERT_FALSE(Juego->Favoritos.IsEmpty()) << "the demo user has favourites";

	// A message on the first favourite, posted as another client would.
	const FDatosGrafico Favorito = Juego->Favoritos[0];
	// The count before posting. The favourite itself was copied for the same reason: an update may
	// replace the list, so the condition below reads it again and checks that it isn't empty.
	const int32 Antes = Juego->Favoritos[0].MensajesNuevos;
	Juego->Actualizar = 1;
	const std::string Ruta = "/MensajeNuevo?Tipo=Unreal&ISIN=" + Favorito.ISIN.ToUtf8() + "&Plaza=" + Favorito.Plaza.ToUtf8() +
	                         "&Men=Sube%20con%20fuerza&Uk=" + Juego->IkUser.ToUtf8() + "&ik=" + std::to_string(Juego->Personaje.IdUser);
	// Sent straight to the server, past the terminal, so the count can rise only through the
	// periodic update. A reply of "1" means the message was accepted.
	ASSERT_EQ(PruebaTerminal::Http(Server.GetPort(), "POST", Ruta), "1");
	ASSERT_TRUE(Espera([&] { return !Juego->Favoritos.IsEmpty() && Juego->Favoritos[0].MensajesNuevos > Antes; }, 60.0, 0.1f, 20))
	    << "the message did not count on the favourite";
	// Updates stop here so that the calendar steps run without them.
	Juego->Actualizar = 0;

	// Monday of that week: its calendar replaces the one shown, once the tab brought it into view.
	ASSERT_TRUE(Pulsa(TEXT("WidgetMenuArribaPC/WidgetContenido/ButAgenda")));
	FUIDriver::AdvanceTime(0.3f);
	ASSERT_TRUE(Pulsa(TEXT("WidgetMenuArribaPC/WidgetContenido/ButLunes")));
	// The server's day is Wednesday 16, so Monday is the 14th. The row widget is required as well,
	// since the data may be in place before it is drawn.
	ASSERT_TRUE(EsperaReal(
	    [P] { return !P->FilasAgenda.IsEmpty() && P->FilasAgenda[0].FechaHora.GetDay() == 14 && P->FilasAgenda[0].Fila != nullptr; }))
	    << "Monday's calendar did not come";
	// Equal counts show that Wednesday's rows were removed and not added to.
	EXPECT_EQ(Hijos(TEXT("VerticalBoxAgenda")), P->FilasAgenda.Num());
	const UTextBlock* Lunes = ShellUtil::Hijo<UTextBlock>(P, TEXT("TextLunes"));
	ASSERT_NE(Lunes, nullptr);
	EXPECT_EQ(Lunes->GetText().ToString(), TEXT("Lunes 14"));
	EXPECT_EQ(Lunes->GetColorAndOpacity().GetSpecifiedColor(), FLinearColor::White);
}

TEST_F(InicioEndToEnd, TheWheelZoomsTheChartAndTheBackgroundGivesThePageItsWheelBack)
{
	CreaDirectorio("inicio-rueda-e2e");
	EntraYEspera();
	UUserWidContenido* P = Panel();
	ASSERT_NE(P, nullptr);
	UUserWidGrafico* Grafico = P->GrafCanvas0;
	ASSERT_TRUE(EsperaReal([Grafico] { return Grafico->GrafCanvas && Grafico->GrafCanvas->Motor.Datos; })) << "the chart did not load";
	FUIDriver::AdvanceTime(0.2f);
	FVector2D Centro;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/WidgetContenido/BlueGrafico/BorderGrafico"), Centro));
	ASSERT_NE(P->ScrollMensajes, nullptr);
	// Page position before any wheel; it must hold over the chart and grow once the pointer is off
	// it.
	const float Pagina = P->ScrollMensajes->GetScrollOffset();
	FUIDriver::MouseMove(Centro);
	// A second, small move with the pointer already over the chart.
	FUIDriver::MouseMove(Centro + FVector2D(3, 1));
	FUIDriver::AdvanceTime(0.05f);
	// With Never the scroll box leaves wheel events alone, so they are free for the chart.
	EXPECT_EQ(P->ScrollMensajes->ConsumeMouseWheel, EConsumeMouseWheel::Never);
	// Copied by value, because the zoom changes the start date inside the same Datos.
	const FDateTime Inicio = Grafico->GrafCanvas->Motor.Datos->FechaInicio;
	FUIDriver::Wheel(Centro, 3.0f);
	FUIDriver::AdvanceTime(0.05f);
	EXPECT_EQ(P->ScrollMensajes->GetScrollOffset(), Pagina) << "the page stays while the chart zooms";
	EXPECT_NE(Grafico->GrafCanvas->Motor.Datos->FechaInicio, Inicio) << "the wheel zoomed the chart";

	// Off the chart, over the page: the page scrolls with the wheel again.
	FVector2D Fuera;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/WidgetContenido/Border"), Fuera));
	FUIDriver::MouseMove(Fuera);
	FUIDriver::AdvanceTime(0.05f);
	EXPECT_EQ(P->ScrollMensajes->ConsumeMouseWheel, EConsumeMouseWheel::WhenScrollingPossible);
	// Negative turns go down the page, so the offset has to end above Pagina.
	FUIDriver::Wheel(Fuera, -3.0f);
	FUIDriver::AdvanceTime(0.05f);
	EXPECT_GT(P->ScrollMensajes->GetScrollOffset(), Pagina);
}
