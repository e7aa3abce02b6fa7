#include "Market/UserWidTicker.h"
#include "Shell/ShellUtil.h"
#include "ShellTestSupport.h"

#include <cstdlib>

namespace
{
	class FTicker : public FEscritorioPrueba
	{
	protected:
		// A choice of the options panel, opened first as a user would.
		static bool Elige(const TCHAR* Boton)
		{
			return FUIDriver::Click(TEXT("WidgetMenuArribaPC/ButZendavo")) &&
			       FUIDriver::Click(FString(TEXT("WidgetMenuArribaPC/")) + Boton);
		}
	};

	// A start whose saved settings show the strip.
	class FTickerGuardado : public FTicker
	{
	protected:
		void Prepara(UZendavoGameInstance& J) override
		{
			FTicker::Prepara(J);
			J.ZendavoVariables.TickersVer = true;
		}
	};

	// A quote record of the server's form, each field closed by "[".
	FString Registro(const TCHAR* ISIN, const TCHAR* Nombre, const TCHAR* Ultimo)
	{
		const FString C[20] = {ISIN, FString(Nombre) + TEXT(" SA"), TEXT("x"), TEXT("55"), TEXT("101"), TEXT("4,10"), Ultimo, TEXT("4,60"),
		    TEXT("4,00"), TEXT("1.234.567"), TEXT("9"), TEXT("2024-03-05 9:07:02"), TEXT("4,20"), Nombre, TEXT("12"), TEXT("y"),
		    TEXT("4,52"), TEXT("3.000"), TEXT("4,50"), TEXT("2.500")};
		FString Salida;
		for (const FString& Campo : C)
		{
			Salida += Campo + TEXT("[");
		}
		return Salida;
	}

	FString Lista(const TArray<FString>& Registros)
	{
		FString Salida = FString::FromInt(Registros.Num()) + TEXT("[");
		for (const FString& R : Registros)
		{
			Salida += R;
		}
		return Salida;
	}

	TArray<FString> Codigos(const AHUDZendavo* Hud)
	{
		TArray<FString> Todos;
		for (const TObjectPtr<UUserWidTicker>& F : Hud->FilasTicker)
		{
			Todos.Add(F->Valor.ISIN);
		}
		return Todos;
	}
}

TEST_F(FTicker, RankingsFillTheBarRefusalsKeepItAndTheOtherListsReplaceIt)
{
	const TArray<FString> Tres = {Registro(TEXT("ES0113900J37"), TEXT("SAN"), TEXT("4,51")),
	    Registro(TEXT("ES0113211835"), TEXT("BBVA"), TEXT("9,02")), Registro(TEXT("ES0144580Y14"), TEXT("IBE"), TEXT("11,40"))};
	struct FRanking
	{
		const TCHAR* Boton;
		const TCHAR* Tipo;
		int32 Caja;
		const TCHAR* Titulo;
	};
	for (const FRanking& R :
	    {FRanking{TEXT("ButCambioSuben"), TEXT("1"), 1, TEXT("+ Suben")}, FRanking{TEXT("ButCambioBajan"), TEXT("2"), 1, TEXT("+ Bajan")},
	        FRanking{TEXT("ButCambioVolumen"), TEXT("3"), 1, TEXT("+ Volumen")},
	        FRanking{TEXT("ButCambioMensajes"), TEXT("3"), 3, TEXT("+ Mensajes")}})
	{
		SCOPED_TRACE(FString(R.Boton).ToUtf8());
		ASSERT_TRUE(Elige(R.Boton));
		const FString Parte = FString(TEXT("/UsersFavoritosUnreal?Tipo=")) + R.Tipo + TEXT("&Merca=ESI500000000&Plaza=55&hif=0");
		ASSERT_NE(Transporte->FindPendingByUrlPart(Parte), INDEX_NONE);
		EXPECT_EQ(Hud->CajaTickerHUD, R.Caja);
		EXPECT_EQ(Texto(TEXT("WidgetMenuArribaPC/TextTickerOp")), R.Titulo);
		EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("BorderTicker")), ESlateVisibility::Collapsed);
		ASSERT_TRUE(Transporte->RespondByUrlPart(Parte, 200, Lista(Tres)));
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(Codigos(Hud), (TArray<FString>{TEXT("ES0113900J37"), TEXT("ES0113211835"), TEXT("ES0144580Y14")}));
		EXPECT_EQ(Juego->CajaTicker, R.Caja);
		for (const TObjectPtr<UUserWidTicker>& F : Hud->FilasTicker)
		{
			EXPECT_EQ(F->CajaActual, R.Caja);
			EXPECT_EQ(F->Tipo, 0);
		}
		UPanelWidget* Tira = ShellUtil::Hijo<UPanelWidget>(Hud->MenuArriba, TEXT("HorizontalTicker"));
		ASSERT_NE(Tira, nullptr);
		EXPECT_EQ(Tira->GetChildrenCount(), 3);
		EXPECT_EQ(Hud->FilasTicker[2]->Indice, 2);
	}
	// A bare refusal keeps the bar; a longer reply with the count 0 empties it.
	Hud->ButCambioSuben();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=1&"), 200, TEXT("1[Error[")));
	FHttpModule::Get().Tick(0.f);
	EXPECT_EQ(Hud->FilasTicker.Num(), 3);
	Hud->ButCambioSuben();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=1&"), 500, Lista(Tres)));
	FHttpModule::Get().Tick(0.f);
	EXPECT_EQ(Hud->FilasTicker.Num(), 3);
	Hud->ButCambioSuben();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=1&"), 200, TEXT("0[sin valores hoy[")));
	FHttpModule::Get().Tick(0.f);
	EXPECT_TRUE(Hud->FilasTicker.IsEmpty());
	// A count larger than the records stops at the end of the text.
	Hud->ButCambioSuben();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=1&"), 200, TEXT("9[") + Tres[0]));
	FHttpModule::Get().Tick(0.f);
	EXPECT_EQ(Codigos(Hud), (TArray<FString>{TEXT("ES0113900J37")}));

	// Favourites: the gains box becomes positions; positions: none here, still box 4.
	FDatosGrafico A;
	A.ISIN = TEXT("ES0173516115");
	A.Plaza = TEXT("55");
	FDatosGrafico B = A;
	B.ISIN = TEXT("ES0148396007");
	Juego->Favoritos = {A, B};
	Juego->Posiciones.Empty();
	ASSERT_TRUE(Elige(TEXT("ButCambioCartera")));
	EXPECT_TRUE(Hud->FilasTicker.IsEmpty());
	EXPECT_EQ(Juego->CajaTicker, 4);
	ASSERT_TRUE(Elige(TEXT("ButCambioFavorito")));
	EXPECT_EQ(Codigos(Hud), (TArray<FString>{A.ISIN, B.ISIN}));
	EXPECT_EQ(Hud->CajaTickerHUD, 0);
	EXPECT_EQ(Hud->FilasTicker[0]->CajaActual, 0);
	// The next box cycles through four on favourites.
	TArray<int32> Cajas;
	for (int32 I = 0; I < 4; ++I)
	{
		ASSERT_TRUE(Elige(TEXT("ButCambioPos")));
		Cajas.Add(Juego->CajaTicker);
	}
	EXPECT_EQ(Cajas, (TArray<int32>{1, 2, 3, 0}));
	// The theme flips and is named.
	const int32 Tema = Juego->TemaTicker;
	ASSERT_TRUE(Elige(TEXT("ButDark")));
	EXPECT_EQ(Juego->TemaTicker, 1 - Tema);
	EXPECT_EQ(Texto(TEXT("WidgetMenuArribaPC/TextDarkBo")), Juego->TemaTicker ? TEXT("Light") : TEXT("Dark"));
	EXPECT_EQ(Hud->FilasTicker[1]->Tema, Juego->TemaTicker);
}

TEST_F(FTicker, NoReplyGivesTheNoticeAndThePingRestartsTheServerClock)
{
	Hud->ButCambioVolumen();
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("Tipo=3")));
	FHttpModule::Get().Tick(0.f);
	EXPECT_NE(FUIDriver::Find(TEXT("WidgetAviso")), nullptr);
	Hud->TiempoServidores = 42.f;
	Hud->EnviaPeticionHUD(TEXT("/UsersFavoritosUnreal?Tipo=Ping"), 10);
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=Ping"), 200, TEXT("0")));
	FHttpModule::Get().Tick(0.f);
	EXPECT_EQ(Hud->TiempoServidores, 0.f);
}

TEST_F(FTicker, ALiveQuoteRefreshesBothEntriesOfItsValueAndKeepsTheirNames)
{
	// The hall's calendar board asked for its day at start: answered, it is out of the way.
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=11&Fecha="), 200, TEXT("0[0[0[")));
	FHttpModule::Get().Tick(0.f);
	Hud->ButCambioSuben();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=1&"), 200,
	    Lista({Registro(TEXT("ES0113900J37"), TEXT("SAN"), TEXT("4,51")), Registro(TEXT("ES0113211835"), TEXT("BBVA"), TEXT("9,02")),
	        Registro(TEXT("ES0113900J37"), TEXT("SAN"), TEXT("4,51"))})));
	FHttpModule::Get().Tick(0.f);
	ASSERT_EQ(Hud->FilasTicker.Num(), 3);
	// What the price update builds: identity and live fields only.
	FDatosGrafico Cotizacion;
	Cotizacion.ISIN = TEXT("es0113900j37");
	Cotizacion.Plaza = TEXT("55");
	Cotizacion.Ultimo = 4.70f;
	Cotizacion.Maximo = 4.72f;
	Cotizacion.Minimo = 4.05f;
	Hud->ActualizaTicker(Cotizacion);
	for (int32 I : {0, 2})
	{
		const FDatosGrafico& V = Hud->FilasTicker[I]->Valor;
		EXPECT_FLOAT_EQ(V.Ultimo, 4.70f);
		EXPECT_FLOAT_EQ(V.Anterior, 4.10f);
		EXPECT_EQ(V.Nombre, TEXT("SAN"));
		EXPECT_FLOAT_EQ(V.Maximo, 4.72f);
		EXPECT_FLOAT_EQ(V.Minimo, 4.00f) << "the day's low seen stays";
		EXPECT_EQ(Texto(FString::Printf(TEXT("WidgetMenuArribaPC/HorizontalTicker/#%d/TextValor"), I)), TEXT("SAN"));
		EXPECT_EQ(Texto(FString::Printf(TEXT("WidgetMenuArribaPC/HorizontalTicker/#%d/TextUltimo"), I)), TEXT("4,7000"))
		    << "decimals with a comma, as everywhere else";
	}
	EXPECT_FLOAT_EQ(Hud->FilasTicker[1]->Valor.Ultimo, 9.02f);
}

TEST_F(FTicker, HidingAndShowingFollowTheSettingAndShowOnlyWithFavourites)
{
	FDatosGrafico Favorito;
	Favorito.ISIN = TEXT("ES0113900J37");
	Favorito.Plaza = TEXT("55");
	struct FCaso
	{
		bool Antes;
		int32 Favoritos;
		bool Despues;
	};
	// Only showing needs a favourite; hiding never does.
	for (const FCaso& C : {FCaso{false, 0, false}, FCaso{false, 1, true}, FCaso{true, 0, false}, FCaso{true, 1, false}})
	{
		SCOPED_TRACE(testing::Message() << "shown " << C.Antes << ", favourites " << C.Favoritos);
		Juego->Favoritos.Empty();
		for (int32 I = 0; I < C.Favoritos; ++I)
		{
			Juego->Favoritos.Add(Favorito);
		}
		Juego->ZendavoVariables.TickersVer = C.Antes;
		Hud->MenuArriba->GetWidgetFromName(TEXT("BorderTicker"))->SetVisibility(ESlateVisibility::Visible);
		const int32 Guardados = Juego->Guardados;
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuArribaPC/ButMostrarTick")));
		EXPECT_EQ(Juego->ZendavoVariables.TickersVer, C.Despues);
		EXPECT_EQ(Juego->Guardados, Guardados + 1);
		EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("BorderTicker")), ESlateVisibility::Collapsed);
		if (C.Antes || C.Despues)
		{
			const ESlateVisibility Tira = C.Despues ? ESlateVisibility::Visible : ESlateVisibility::Collapsed;
			EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("HorizontalBoxArriba")), Tira);
			EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("HorizontalTicker")), Tira);
			const UVerticalBoxSlot* Movil = Cast<UVerticalBoxSlot>(Hud->MenuArriba->GetWidgetFromName(TEXT("HorizontalBoxMobile"))->Slot);
			ASSERT_NE(Movil, nullptr);
			EXPECT_EQ(Movil->GetPadding(), FMargin(0.f, C.Despues ? 60.f : 0.f, 0.f, 100.f));
		}
		// The menu row with the button itself never goes.
		EXPECT_NE(Vis(Hud->MenuArriba, TEXT("HorizontalBoxMenu")), ESlateVisibility::Collapsed);
	}
}

TEST_F(FTickerGuardado, ASavedShownStripWaitsForTheLoginsFavouritesInsteadOfBeingTurnedOff)
{
	// No favourites before the login: the strip stays hidden and the setting as saved.
	EXPECT_TRUE(Juego->ZendavoVariables.TickersVer);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("HorizontalBoxArriba")), ESlateVisibility::Collapsed);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuArribaPC/ButZendavo")));
	EXPECT_EQ(Texto(TEXT("WidgetMenuArribaPC/TexOcolya")), TEXT("Mostrar Ticker"));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuArribaPC/ButZendavo")));

	// A login without favourites leaves it waiting; one with favourites shows it.
	Juego->Logeado = 1;
	Hud->PonUsuario();
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("HorizontalBoxArriba")), ESlateVisibility::Collapsed);
	EXPECT_TRUE(Juego->ZendavoVariables.TickersVer);
	FDatosGrafico Favorito;
	Favorito.ISIN = TEXT("ES0113900J37");
	Favorito.Plaza = TEXT("55");
	Juego->Favoritos.Add(Favorito);
	const int32 Guardados = Juego->Guardados;
	Hud->PonUsuario();
	EXPECT_TRUE(Juego->ZendavoVariables.TickersVer);
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("HorizontalBoxArriba")), ESlateVisibility::Visible);
	EXPECT_EQ(Juego->Guardados, Guardados + 1);
	// From then on the button hides it as before, and a later login does not bring it back.
	ASSERT_TRUE(Elige(TEXT("ButMostrarTick")));
	EXPECT_FALSE(Juego->ZendavoVariables.TickersVer);
	Hud->PonUsuario();
	EXPECT_EQ(Vis(Hud->MenuArriba, TEXT("HorizontalBoxArriba")), ESlateVisibility::Collapsed);
}

TEST_F(FTicker, HeadlessScreenshotShowsTheBarPainted)
{
	// The hall's calendar board asked for its day at start: answered, it is out of the way.
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=11&Fecha="), 200, TEXT("0[0[0[")));
	FHttpModule::Get().Tick(0.f);
	Hud->ButCambioSuben();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=1&"), 200,
	    Lista({Registro(TEXT("ES0113900J37"), TEXT("SAN"), TEXT("4,51")), Registro(TEXT("ES0113211835"), TEXT("BBVA"), TEXT("9,02"))})));
	FHttpModule::Get().Tick(0.f);
	// The bar on show, which needs a favourite.
	Juego->Favoritos.Add(Hud->FilasTicker[0]->Valor);
	Juego->ZendavoVariables.TickersVer = false;
	Hud->ButOcultarTicker();
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("ticker-bar.png")));
	EXPECT_EQ(Hud->FilasTicker.Num(), 2);
	// Both entries painted beside each other, with their names.
	FVector2D Primera, Segunda;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/HorizontalTicker/#0/Border"), Primera));
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/HorizontalTicker/#1/Border"), Segunda));
	EXPECT_GT(Segunda.X, Primera.X + 100);
	// The side strip is painted in the colour of the entry's change.
	FVector2D Lado;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/HorizontalTicker/#0/BorderLado"), Lado));
	const UUserWidTicker* Entrada = Hud->FilasTicker[0];
	const FColor Pixel = FUIDriver::GetPixel(int32(Lado.X), int32(Lado.Y));
	const FColor Cambio = Entrada->ColorCambio(Entrada->Valor.Ultimo, Entrada->Valor.Anterior);
	// The strip is narrow: its pixel is the change colour's hue, blended at the edges.
	EXPECT_EQ(Pixel.G > Pixel.R + 40, Cambio.G > Cambio.R + 40) << int32(Pixel.R) << " " << int32(Pixel.G) << " " << int32(Pixel.B);
	EXPECT_EQ(Pixel.R > Pixel.G + 40, Cambio.R > Cambio.G + 40) << int32(Pixel.R) << " " << int32(Pixel.G) << " " << int32(Pixel.B);
	EXPECT_EQ(Texto(TEXT("WidgetMenuArribaPC/HorizontalTicker/#1/TextValor")), TEXT("BBVA"));

	// The options panel opens between the menu row and the strip, with the list's name first.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuArribaPC/ButZendavo")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("ticker-bar-options.png")));
	FVector2D Menu, Nombre, Cerrar, Tira;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/ButZendavo"), Menu));
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/TextTickerOp"), Nombre));
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/ButCambioFavo"), Cerrar));
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetMenuArribaPC/HorizontalTicker/#0/Border"), Tira));
	EXPECT_GT(Nombre.Y, Menu.Y + 10);
	EXPECT_GT(Tira.Y, Nombre.Y + 10);
	EXPECT_EQ(Texto(TEXT("WidgetMenuArribaPC/TextTickerOp")), TEXT("+ Suben"));
	EXPECT_LT(Cerrar.X, float(FSlateApplication::Get().GetViewportSize().X)) << "every choice on screen";
}
