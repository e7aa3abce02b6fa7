// The home panel: its replies read as tables, its request paths and week strip, and on the desktop
// its reload clock, chart sizes, layouts, section watch, stale and failed replies, the deep link
// and the calendar's look.
#include "../Shell/ShellTestSupport.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMercadoRow.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

namespace
{
	// One quote record of the game instance's format.
	FString Registro(const FString& ISIN, const FString& Ultimo)
	{
		// An opening bracket ends every field, so records can be joined with nothing between them.
		// The last price is the seventh field, after ISIN, name, TCK, 55, 101 and 10,00. It is
		// passed as text with a decimal comma, which lets a caller give a plain 0.
		return ISIN + TEXT("[Nombre ") + ISIN + TEXT("[TCK[55[101[10,00[") + Ultimo +
		       TEXT("[10,50[9,50[1.000[5[2026-01-05 9:00:00[10,00[Corto[0[EUR[10,10[100[9,90[100[");
	}

	// A counted list as it stands in a reply: Lista(2, "F") gives "2[" and then the records F00
	// and F01. CeroEn is the index of the one record whose last price is 0; the default of -1
	// matches no index.
	FString Lista(int32 Cuantos, const TCHAR* Prefijo, int32 CeroEn = -1)
	{
		FString T = FString::FromInt(Cuantos) + TEXT("[");
		for (int32 I = 0; I < Cuantos; ++I)
		{
			// Two digits keep each ISIN distinct and easy to find in the joined text; the tests
			// cut a reply at "B02" this way.
			T += Registro(FString::Printf(TEXT("%s%02d"), Prefijo, I), I == CeroEn ? TEXT("0") : TEXT("10,20"));
		}
		return T;
	}

	FString Noticia(int32 I, const FString& Imagen, int32 Medio)
	{
		return FString::Printf(
		    TEXT("Titular %d[Texto %d[%s[http://web.prueba/n%d[05/01/2026 09:00:00[Valor %d[+1,0%%[%d[%d["), I, I, *Imagen, I, I, I, Medio);
	}

	// The whole home reply in its fixed order: news count, news, the list of eleven, risers,
	// fallers, favourites. N is passed apart from the news text, so the caller must keep the two
	// in step. Without news it holds 11 + 5 + 5 + Favoritos records.
	FString Home(const FString& Noticias, int32 N, int32 CeroEnPrimera = -1, int32 Favoritos = 2)
	{
		return FString::FromInt(N) + TEXT("[") + Noticias + Lista(11, TEXT("A"), CeroEnPrimera) + Lista(5, TEXT("S")) +
		       Lista(5, TEXT("B")) + Lista(Favoritos, TEXT("F"));
	}

	// The expected layouts when all rows share one value, for comparison with the layouts read
	// from the panel.
	TArray<int32> Iguales(int32 Valor, int32 Cuantos)
	{
		TArray<int32> T;
		T.Init(Valor, Cuantos);
		return T;
	}

	// Turns the position of each row into the name of its box and counts the rows per box. A box
	// that got no row is absent from the map, not present with 0.
	TMap<FString, int32> CuentaCajas(const UUserWidContenido::FRespuestaHome& R)
	{
		TMap<FString, int32> Cajas;
		for (const int32 P : R.Posiciones)
		{
			++Cajas.FindOrAdd(UUserWidContenido::CajaDePosicion(P));
		}
		return Cajas;
	}
}

TEST(ContenidoRespuestas, TheHomeReplyReadsAsATable)
{
	// The three items differ where the reader has a case to decide: a real image address, "sin"
	// and "Sin" for the image, and the media 1, 5 and 0. The checks after the table rely on this
	// order.
	const FString Tres = Noticia(0, TEXT("http://web.prueba/a.png"), 1) + Noticia(1, TEXT("sin"), 5) + Noticia(2, TEXT("Sin"), 0);
	const FString Entera = Home(Tres, 3);
	// The first list of eleven fills three boxes, 3 + 6 + 2, and the other lists fill one box
	// each. With a price of 0 at index 1 the indices drop to 2 while the next boxes keep 6 and 2:
	// the row is left out and those after it do not move up.
	struct FCaso
	{
		const char* Nombre;
		FString Texto;
		bool bValida;
		int32 Noticias;
		// Rows of the indices, important values, crypto, risers, fallers and favourites sections.
		TArray<int32> Cajas;
	} const Casos[] = {
	    {"no news, lists 11 5 5 2", Home(FString(), 0), true, 0, {3, 6, 2, 5, 5, 2}},
	    {"three news", Entera, true, 3, {3, 6, 2, 5, 5, 2}},
	    {"a last price of 0 in the first list", Home(FString(), 0, 1), true, 0, {2, 6, 2, 5, 5, 2}},
	    {"no favourites", Home(FString(), 0, -1, 0), true, 0, {3, 6, 2, 5, 5, 0}},
	    {"cut in the third list", Entera.Left(Entera.Find(TEXT("B02"))), false, 0, {}},
	    {"cut in a news item", Entera.Left(Entera.Find(TEXT("Texto 2"))), false, 0, {}},
	    {"a news count that is no number", TEXT("x[") + Home(FString(), 0).Mid(2), false, 0, {}},
	    {"a list count that is no number", Home(FString(), 0).Replace(TEXT("5[S00"), TEXT("cinco[S00")), false, 0, {}},
	    {"empty", FString(), false, 0, {}},
	};
	// In the order of the numbers in Cajas, since one index walks both.
	const TCHAR* const Nombres[] = {TEXT("VerticalBoxIndices"), TEXT("VerticalBoxImportantes"), TEXT("VerticalBoxCripto"),
	    TEXT("VerticalBoxMasSuben"), TEXT("VerticalBoxMasBajan"), TEXT("VerticalBoxBusquedas")};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		UUserWidContenido::FRespuestaHome R;
		ASSERT_EQ(UUserWidContenido::LeeRespuestaHome(C.Texto, R), C.bValida);
		if (!C.bValida)
		{
			// A refused case has an empty Cajas, so going on would index past its end.
			continue;
		}
		EXPECT_EQ(R.Noticias.Num(), C.Noticias);
		const TMap<FString, int32> Cajas = CuentaCajas(R);
		for (int32 I = 0; I < 6; ++I)
		{
			// FindRef gives 0 for a box missing from the map, which is what the case without
			// favourites expects.
			EXPECT_EQ(Cajas.FindRef(Nombres[I]), C.Cajas[I]) << FString(Nombres[I]).ToUtf8();
		}
	}
	UUserWidContenido::FRespuestaHome R;
	ASSERT_TRUE(UUserWidContenido::LeeRespuestaHome(Entera, R));
	EXPECT_EQ(R.Noticias[0].Imagen, TEXT("http://web.prueba/a.png"));
	// The unknown medium 5 is kept as it was read; it is the logo lookup that answers null for it.
	EXPECT_EQ(R.Noticias[1].Medio, 5);
	EXPECT_EQ(UUserWidContenido::LogoDeMedio(5), nullptr) << "an unknown medium has no logo";
	EXPECT_NE(UUserWidContenido::LogoDeMedio(0), nullptr);
	EXPECT_EQ(R.Noticias[2].Titulo, TEXT("Titular 2"));
	// The rows keep the order of the reply: the first comes from the list of eleven, the last is
	// the second of the two favourites.
	EXPECT_EQ(R.Filas[0].ISIN, TEXT("A00"));
	EXPECT_EQ(R.Filas.Last().ISIN, TEXT("F01"));
}

TEST(ContenidoRespuestas, TheDayReplyReadsAsATable)
{
	// The third field is the country and the fourth the importance. The time of 00:30 is chosen
	// for its hour of 00, which the reader replaces.
	const FString Evento1 = TEXT("1[05/01/2026 00:30:00[0[2[Paro[2[3,1[3,0[2,9[");
	const FString Evento2 = TEXT("2[05/01/2026 14:30:00[7[3[Ventas[1[0,5[0,4[0,3[");
	// The target goes from 10,50 to 9,80, a fall of 0,70 or 6,67%, so the direction is 0. In the
	// second record both targets are 8,00, and equality falls on the raised side.
	const FString Reco1 = TEXT("1[05/01/2026[Valor A[ES0000000001[55[Broker A[10,50[9,80[-6,67%[");
	const FString Reco2 = TEXT("2[05/01/2026[Valor B[ES0000000002[55[Broker B[8,00[8,00[0,00%[");
	// The second date is the payment day, the one checked further down as the 7th.
	const FString Div = TEXT("1[05/01/2026[07/01/2026[Valor C[ES0000000003[55[0,250[2,10%[");
	// Each part brings its own count, 2, 2 and 1, with no mark between the parts: a wrong count
	// would shift all that follows.
	const FString Entera = TEXT("2[") + Evento1 + Evento2 + TEXT("2[") + Reco1 + Reco2 + TEXT("1[") + Div;
	// A negative count is read as no items and the reader goes on to the next part, so "-1[0[1["
	// still yields one dividend. Chopping four characters takes "10%[" off the end, which leaves
	// the last field open and the reply refused.
	struct FCaso
	{
		const char* Nombre;
		FString Texto;
		bool bValida;
		int32 A, R, D;
	} const Casos[] = {
	    {"counts of 0", TEXT("0[0[0["), true, 0, 0, 0},
	    {"a count below 0", TEXT("-1[0[1[") + Div, true, 0, 0, 1},
	    {"the three parts back to back", Entera, true, 2, 2, 1},
	    {"cut in the dividends", Entera.LeftChop(4), false, 0, 0, 0},
	    {"a count that is no number", TEXT("dos[") + Evento1, false, 0, 0, 0},
	    {"empty", FString(), false, 0, 0, 0},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		UUserWidContenido::FRespuestaAgenda R;
		ASSERT_EQ(UUserWidContenido::LeeRespuestaAgenda(C.Texto, R), C.bValida);
		// The counts are checked for refused replies as well. In the one cut in the dividends both
		// events and both recommendations were whole, yet all three lists must come out empty: a
		// reply is taken entire or not at all.
		EXPECT_EQ(R.Agenda.Num(), C.A);
		EXPECT_EQ(R.Recomendaciones.Num(), C.R);
		EXPECT_EQ(R.Dividendos.Num(), C.D);
	}
	UUserWidContenido::FRespuestaAgenda R;
	ASSERT_TRUE(UUserWidContenido::LeeRespuestaAgenda(Entera, R));
	// The first event's 00:30 comes out with hour 8, while the second keeps its 14.
	EXPECT_EQ(R.Agenda[0].FechaHora.GetHour(), 8) << "an hour 00 reads as the session's opening";
	EXPECT_EQ(R.Agenda[1].FechaHora.GetHour(), 14);
	EXPECT_EQ(R.Agenda[1].Pais, TEXT("7"));
	EXPECT_EQ(R.Recomendaciones[0].Direccion, TEXT("0")) << "a lowered target";
	EXPECT_EQ(R.Recomendaciones[1].Direccion, TEXT("1")) << "an unchanged target counts as raised";
	EXPECT_EQ(R.Dividendos[0].FechaAbono.GetDay(), 7);
	// An unknown country has no flag of its own, and two codes may share one, as 4 and 1 do.
	EXPECT_EQ(UUserWidContenido::BanderaDePais(TEXT("7")), nullptr);
	EXPECT_EQ(UUserWidContenido::BanderaDePais(TEXT("4")), UUserWidContenido::BanderaDePais(TEXT("1")));
}

TEST(ContenidoRespuestas, RequestPathsAndTheWeekStrip)
{
	TArray<FDatosGrafico> Favoritos;
	// With no favourites the path still carries the count of 0 and the opening bracket of the
	// list.
	EXPECT_EQ(UUserWidContenido::RutaHome(Favoritos), TEXT("/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=0&Valores=["));
	for (const TCHAR* ISIN : {TEXT("ES0113900J37"), TEXT("ES0SI0000005"), TEXT("394751213801333")})
	{
		FDatosGrafico F;
		F.ISIN = ISIN;
		// The markets differ so that the expected path shows each ISIN followed by its own market,
		// in the order of the array.
		F.Plaza = FString(ISIN).StartsWith(TEXT("39")) ? TEXT("3801") : TEXT("55");
		Favoritos.Add(F);
	}
	EXPECT_EQ(UUserWidContenido::RutaHome(Favoritos),
	    TEXT("/UsersFavoritosUnreal?Tipo=Home3&hif=1&Cuantos=3&Valores=[ES0113900J37[55[ES0SI0000005[55[394751213801333[3801["));

	// 5 January 2026 is a Monday, so the 7th gives index 2 even one minute before midnight.
	// Saturday the 10th and Sunday the 11th both give 4, the Friday just past.
	struct FCaso
	{
		FDateTime Ahora;
		int32 Elegido;
	} const Casos[] = {{FDateTime(2026, 1, 5, 10, 0, 0), 0}, {FDateTime(2026, 1, 7, 23, 59, 0), 2}, {FDateTime(2026, 1, 10, 12, 0, 0), 4},
	    {FDateTime(2026, 1, 11, 0, 1, 0), 4}};
	for (const FCaso& C : Casos)
	{
		const UUserWidContenido::FSemana S = UUserWidContenido::SemanaDe(C.Ahora);
		EXPECT_EQ(S.Elegido, C.Elegido) << C.Ahora.ToString().ToUtf8();
		// The same Monday holds for all four cases: at the weekend the strip stays on the week
		// that ends and does not jump to the next.
		EXPECT_EQ(S.Dias[0].ToString(TEXT("%d/%m/%Y")), TEXT("05/01/2026")) << "the Monday of that week";
		EXPECT_EQ(S.Dias[4].ToString(TEXT("%d/%m/%Y")), TEXT("09/01/2026"));
	}
	EXPECT_EQ(UUserWidContenido::RutaAgenda(TEXT("05/01/2026")), TEXT("/UsersFavoritosUnreal?Tipo=11&Fecha=05/01/2026"));
}

namespace
{
	// Helpers for tests that drive the panel by answering its requests by hand. They look requests
	// up by a part of the address, so a test need not know how many others the desktop has sent.
	class FPanelInicio : public FEscritorioPrueba
	{
	protected:
		UUserWidContenido* Panel() const { return Hud->Contenido.Get(); }

		// Counts answered and pending requests alike since the transport was last reset. Tests
		// therefore compare it with a count taken just before the step.
		int32 Pedidas(const TCHAR* Parte) const
		{
			int32 N = 0;
			for (const FHttpTestRequest& R : Transporte->Requests())
			{
				N += R.Url.Contains(Parte) ? 1 : 0;
			}
			return N;
		}

		// The pending request whose address holds that text, the newest first; -1 none.
		int32 Pendiente(const TCHAR* Parte, bool bPrimera = false) const
		{
			int32 Encontrada = -1;
			for (const int32 I : Transporte->PendingIndices())
			{
				if (Transporte->Requests()[I].Url.Contains(Parte))
				{
					Encontrada = I;
					if (bPrimera)
					{
						break;
					}
				}
			}
			return Encontrada;
		}

		// An index of -1 from Pendiente stops here, before the transport is asked to answer it.
		// The assertion leaves only this helper, so the test itself goes on. After the answer two
		// frames of 1/60 s pass before the caller looks at the panel.
		void Responde(int32 Indice, int32 Codigo, const FString& Cuerpo)
		{
			ASSERT_GE(Indice, 0);
			Transporte->Respond(Indice, Codigo, Cuerpo);
			FUIDriver::AdvanceTime(2.f / 60.f);
		}
	};
}

TEST_F(FPanelInicio, TheReloadFollowsThePauseBeforeALiveQuote)
{
	UUserWidContenido* P = Panel();
	ASSERT_NE(P, nullptr);
	FDateTime Reloj(2026, 1, 7, 10, 0, 0);
	// The lambda holds Reloj by reference, so adding to Reloj moves the time the panel sees. Reloj
	// is declared first and thus outlives the override.
	FScopedDateTimeNowOverride Fijo([&Reloj] { return Reloj; });
	// 4 and 6 minutes lie on either side of the pause that reloads the panel and clears
	// UltimoForo; 6 and 31 lie on either side of the longer one that also clears ValorMen.
	struct FCaso
	{
		int32 Minutos;
		bool bRecarga;
		bool bForoACero;
		bool bMenACero;
	} const Casos[] = {{4, false, false, false}, {6, true, true, false}, {31, true, true, true}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Minutos);
		// Each case starts from a quote received now and from values other than 0, so that a reset
		// to 0 can be seen and no case depends on the one before.
		P->UltimaCotizacion = Reloj;
		Juego->UltimoForo = 77;
		Juego->ValorMen = 9;
		Reloj += FTimespan::FromMinutes(C.Minutos);
		const int32 Antes = Pedidas(TEXT("Tipo=Home3"));
		FDatosGrafico Cotizacion;
		Cotizacion.ISIN = TEXT("ES0113900J37");
		Cotizacion.Plaza = TEXT("55");
		P->ActualizaValor(Cotizacion);
		EXPECT_EQ(Pedidas(TEXT("Tipo=Home3")) - Antes, C.bRecarga ? 1 : 0);
		EXPECT_EQ(Juego->UltimoForo == 0, C.bForoACero);
		EXPECT_EQ(Juego->ValorMen == 0, C.bMenACero);
		// The stamp moves with the quote whether or not it caused a reload; the pause is measured
		// between quotes, not between reloads.
		EXPECT_EQ(P->UltimaCotizacion, Reloj);
	}
	// A new construction restarts the clock.
	P->UltimaCotizacion = Reloj;
	// By the old stamp 10 + 4 = 14 minutes would have passed, enough to reload. Only the restart
	// by the construction in between brings the pause down to 4.
	Reloj += FTimespan::FromMinutes(10);
	P->RemoveFromParent();
	P->AddToViewport();
	Reloj += FTimespan::FromMinutes(4);
	// Counted after the panel is back on screen, so a request made by the construction itself is
	// not taken for a reload.
	const int32 Antes = Pedidas(TEXT("Tipo=Home3"));
	FDatosGrafico Cotizacion;
	P->ActualizaValor(Cotizacion);
	EXPECT_EQ(Pedidas(TEXT("Tipo=Home3")), Antes);
}

TEST_F(FPanelInicio, ChartSizeListLayoutPositionsAndPictureLayout)
{
	UUserWidContenido* P = Panel();
	ASSERT_NE(P, nullptr);
	ASSERT_NE(P->GrafCanvas0, nullptr);
	EXPECT_EQ(P->TamanoGrafico, 260);
	// The first press leaves the starting 260 for 400; from there the button swaps 400 and 700.
	// Its text names what the next press will do, hence "Reducir" at 700.
	struct FPaso
	{
		int32 Alto;
		const TCHAR* Texto;
	} const Pasos[] = {{400, TEXT("Ampliar Grafico")}, {700, TEXT("Reducir Grafico")}, {400, TEXT("Ampliar Grafico")}};
	for (const FPaso& S : Pasos)
	{
		P->ButPosi();
		EXPECT_EQ(P->TamanoGrafico, S.Alto);
		EXPECT_EQ(P->GrafCanvas0->AltoPanel, S.Alto);
		EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(P, TEXT("TextButReducir"))->GetText().ToString(), S.Texto);
	}

	// Fifteen rows: the positions layout has no row to change.
	Responde(Pendiente(TEXT("Tipo=Home3")), 200, FString(TEXT("0[")) + Lista(11, TEXT("A")) + Lista(4, TEXT("S")) + TEXT("0[0["));
	// 11 + 4 rows, with the last two lists empty. This is one short of the sixteenth row, where
	// the positions layout begins.
	ASSERT_EQ(P->Filas.Num(), 15);
	// A row whose widget is gone gives -1, which matches no expected layout, so a lost row fails
	// the comparison.
	const auto Disposiciones = [P]
	{
		TArray<int32> D;
		for (const FFilaMercado& F : P->Filas)
		{
			D.Add(F.Fila.IsValid() ? F.Fila->Disposicion : -1);
		}
		return D;
	};
	const TArray<int32> Antes = Disposiciones();
	P->ButPosiciones();
	EXPECT_EQ(Disposiciones(), Antes);
	// The list layout: 700 shows layout 0, anything else becomes 700 on the next toggle.
	Juego->ZendavoVariables.GrafTamaYHome = 700;
	P->ButListaPongo();
	EXPECT_EQ(Disposiciones(), Iguales(0, 15));
	// ButListaPongo above only applied the stored height; this one first swaps it, 700 to 400, and
	// then applies it, which puts the rows in layout 1.
	P->ButLista();
	EXPECT_EQ(Juego->ZendavoVariables.GrafTamaYHome, 400);
	EXPECT_EQ(Disposiciones(), Iguales(1, 15));
	Juego->ZendavoVariables.GrafTamaYHome = 555;
	P->ButLista();
	EXPECT_EQ(Juego->ZendavoVariables.GrafTamaYHome, 700);

	// Twenty-one rows: the six from the sixteenth take the positions layout, then all go back.
	P->PedirHome();
	Responde(Pendiente(TEXT("Tipo=Home3")), 200, Home(FString(), 0, -1, 0));
	ASSERT_EQ(P->Filas.Num(), 21);
	P->ButPosiciones();
	TArray<int32> Esperadas = Iguales(0, 21);
	// Indices 15 to 20 are the last riser, S04, and the five fallers, as the list of eleven takes
	// 0 to 10 and the risers 11 to 15.
	for (int32 I = 15; I < 21; ++I)
	{
		Esperadas[I] = 2;
	}
	EXPECT_EQ(Disposiciones(), Esperadas);
	P->ButPosiciones();
	EXPECT_EQ(Disposiciones(), Iguales(0, 21));

	// At a UI scale of 0.5 the desktop's width of 500 counts as 1000.
	P->PedirHome();
	Responde(Pendiente(TEXT("Tipo=Home3")), 200, Home(Noticia(0, TEXT("Sin"), 0), 1));
	ASSERT_EQ(P->Noticias.Num(), 1);
	Juego->EscalaActual = 0.5f;
	// The size passed is the same here and in the second call, so the change in padding and
	// picture height comes from the scale alone.
	P->AjustaTamano(1600, 900);
	const UVerticalBoxSlot* Ranura = Cast<UVerticalBoxSlot>(P->Noticias[0].ImageUser->Slot);
	ASSERT_NE(Ranura, nullptr);
	EXPECT_EQ(Ranura->GetPadding(), FMargin(175, 10, 175, 10));
	EXPECT_EQ(P->Noticias[0].ImageUser->GetBrush().ImageSize, FVector2D(300, 360));
	Juego->EscalaActual = 1.0f;
	P->AjustaTamano(1600, 900);
	EXPECT_EQ(Ranura->GetPadding(), FMargin(0, 10, 0, 10));
	EXPECT_EQ(P->Noticias[0].ImageUser->GetBrush().ImageSize, FVector2D(300, 240));
}

TEST_F(FPanelInicio, TheSectionWatchHighlightsWithoutScrolling)
{
	UUserWidContenido* P = Panel();
	ASSERT_NE(P, nullptr);
	ASSERT_NE(P->ScrollMensajes, nullptr);
	// Border, favourites, forums, news, important values, risers, calendar.
	const float Fuera = 400.0f;
	// The steps run in order on one panel and share what it has learnt. Favourites are first seen
	// at 1200; 1300 is 100 away and marks them, 1500 is 300 away and does not. The news is judged
	// by the 600 learnt for the important values: 900 is past it, 300 is not.
	struct FPaso
	{
		const char* Nombre;
		float Y[7];
		float Scroll;
		int32 Marcada;
		float PosFavoritos;
		float PosImportantes;
	} const Pasos[] = {
	    {"the indices near the top", {50, Fuera, Fuera, Fuera, Fuera, Fuera, Fuera}, 100, 0, 0, 0},
	    {"the indices far down the page", {50, Fuera, Fuera, Fuera, Fuera, Fuera, Fuera}, 350, -1, 0, 0},
	    {"favourites seen once: learnt", {Fuera, 80, Fuera, Fuera, Fuera, Fuera, Fuera}, 1200, -1, 1200, 0},
	    {"favourites again near it", {Fuera, 80, Fuera, Fuera, Fuera, Fuera, Fuera}, 1300, 1, 1200, 0},
	    {"favourites again far from it", {Fuera, 80, Fuera, Fuera, Fuera, Fuera, Fuera}, 1500, -1, 1200, 0},
	    {"important values learnt", {Fuera, Fuera, Fuera, Fuera, 20, Fuera, Fuera}, 600, -1, 1200, 600},
	    {"news past the shared offset", {Fuera, Fuera, Fuera, 20, Fuera, Fuera, Fuera}, 900, 3, 1200, 600},
	    {"news above it", {Fuera, Fuera, Fuera, 20, Fuera, Fuera, Fuera}, 300, -1, 1200, 600},
	};
	for (const FPaso& S : Pasos)
	{
		SCOPED_TRACE(S.Nombre);
		// Only the mark is cleared between steps, so that -1 means this step marked nothing. The
		// learnt offsets must stay.
		P->SeccionMarcada = -1;
		const float Offset = P->ScrollMensajes->GetScrollOffset();
		P->VigilaSecciones(S.Y, S.Scroll);
		EXPECT_EQ(P->SeccionMarcada, S.Marcada);
		EXPECT_EQ(P->PosFavoritos, S.PosFavoritos);
		EXPECT_EQ(P->PosImportantes, S.PosImportantes);
		EXPECT_EQ(P->ScrollMensajes->GetScrollOffset(), Offset) << "a highlight does not scroll";
		EXPECT_FALSE(P->Seleccionando);
	}
	// A click on the news tab forgets the offset it shares with the important values.
	P->ButNoticias();
	// The offset of the favourites survives, since the news tab shares its offset with the
	// important values alone.
	EXPECT_EQ(P->PosImportantes, 0.0f);
	EXPECT_EQ(P->PosFavoritos, 1200.0f);
}

TEST_F(FPanelInicio, OnlyTheNewestWholeReplyReplacesTheRows)
{
	UUserWidContenido* P = Panel();
	ASSERT_NE(P, nullptr);
	// The request sent before the test began is still unanswered, which gives two in flight after
	// the next call.
	const int32 Primera = Pendiente(TEXT("Tipo=Home3"));
	ASSERT_GE(Primera, 0);
	P->PedirHome();
	const int32 Segunda = Pendiente(TEXT("Tipo=Home3"));
	ASSERT_NE(Segunda, Primera);
	Responde(Segunda, 200, Home(FString(), 0, -1, 1));
	// 11 + 5 + 5 + 1 rows. The older reply carries three favourites and would make 24, so the
	// number tells which of the two was applied.
	ASSERT_EQ(P->Filas.Num(), 22);
	Responde(Primera, 200, Home(FString(), 0, -1, 3));
	EXPECT_EQ(P->Filas.Num(), 22) << "the older reply came last and changed nothing";

	// A failed, cut or garbled reply leaves the rows that take the live quotes.
	for (const TPair<int32, FString>& Mala : {TPair<int32, FString>(500, Home(FString(), 0)),
	         TPair<int32, FString>(200, TEXT("12[Titular[")), TPair<int32, FString>(200, TEXT("<html>"))})
	{
		// The body sent with status 500 is a whole reply of 23 rows, so the status alone must
		// refuse it. The other two come with 200 and must fail in the reading.
		P->PedirHome();
		Responde(Pendiente(TEXT("Tipo=Home3")), Mala.Key, Mala.Value);
		EXPECT_EQ(P->Filas.Num(), 22);
		EXPECT_EQ(ShellUtil::Hijo<UPanelWidget>(P, TEXT("VerticalBoxIndices"))->GetChildrenCount(), 3);
	}
	// A copy of the first row's data, so ISIN and market both match that row until the market is
	// changed below.
	FDatosGrafico Cotizacion = P->Filas[0].Datos;
	Cotizacion.Ultimo = 11.5f;
	P->ActualizaValor(Cotizacion);
	EXPECT_EQ(P->Filas[0].Fila->Datos.Ultimo, 11.5f);
	// The same ISIN on another market is another value.
	Cotizacion.Plaza = TEXT("22");
	Cotizacion.Ultimo = 12.5f;
	P->ActualizaValor(Cotizacion);
	EXPECT_EQ(P->Filas[0].Fila->Datos.Ultimo, 11.5f);
}

TEST_F(FPanelInicio, APendingDeepLinkIsHandedOnOncePerLogin)
{
	UUserWidContenido* P = Panel();
	ASSERT_NE(P, nullptr);
	// Counts the hand-overs in the panel's list of calls, where other calls may stand between
	// them.
	const auto Entregados = [P]
	{
		int32 N = 0;
		for (const FString& L : P->Llamadas)
		{
			N += L.StartsWith(TEXT("DeepLink ")) ? 1 : 0;
		}
		return N;
	};
	// The link is looked at when a home reply is applied, so each round needs a fresh request and
	// a good answer to it.
	const auto Respuesta = [this]
	{
		Panel()->PedirHome();
		Responde(Pendiente(TEXT("Tipo=Home3")), 200, Home(FString(), 0));
	};
	// An automatic login is still to come: the link waits for it.
	Juego->AutoLogin = true;
	// With a user, a password and Logeado at 0 the automatic login counts as still to come. The
	// link set here is not set again before the second round, so it must have survived the first.
	Juego->Personaje.NombreUser = TEXT("demo");
	Juego->Pass = TEXT("secreto");
	Juego->Logeado = 0;
	Juego->DeepLinkPendiente = TEXT("https://web.prueba/graficoapp/ES0113900J37");
	Respuesta();
	EXPECT_EQ(Entregados(), 0);
	Juego->Logeado = 1;
	Respuesta();
	EXPECT_EQ(Entregados(), 1);
	// A new link within the same login is put in place to show that the limit goes by login and
	// not by link.
	Juego->DeepLinkPendiente = TEXT("https://web.prueba/graficoapp/ES0113900J37");
	Respuesta();
	EXPECT_EQ(Entregados(), 1) << "once per login";
}

TEST_F(FPanelInicio, TheCalendarsLookFollowsOutcomeDirectionSignAndTime)
{
	UUserWidContenido* P = Panel();
	ASSERT_NE(P, nullptr);
	FScopedDateTimeNowOverride Fijo(FDateTime(2026, 1, 11, 12, 0, 0));
	// A Sunday: the home reply asks for Friday's calendar.
	Responde(Pendiente(TEXT("Tipo=Home3")), 200, Home(FString(), 0));
	// The clock was fixed before the home reply was answered because that reply picks the day:
	// Sunday the 11th leads back to Friday the 9th.
	const int32 Dia = Pendiente(TEXT("Tipo=11&Fecha=09/01/2026"));
	ASSERT_GE(Dia, 0);
	// Against the clock of the 11th at noon the first event is past and the two of the 12th are to
	// come. Their outcomes are 2, 1 and 0 and their importances 2, 3 and 1, so one body covers the
	// cases.
	const FString Cuerpo = TEXT("3[1[09/01/2026 09:00:00[0[2[Paro[2[3,1[3,0[2,9[2[12/01/2026 14:30:00[7[3[Ventas[1[0,5[0,4[0,3[") +
	                       FString(TEXT("3[12/01/2026 16:00:00[3[1[Crudo[0[[1,0[1,1[")) +
	                       TEXT("2[1[09/01/2026[Valor A[X[55[Broker[10,50[9,80[-6,67%[2[09/01/2026[Valor B[Y[55[Broker[8,00[8,00[0,00%[") +
	                       TEXT("1[1[09/01/2026[11/01/2026[Valor C[Z[55[0,250[2,10%[");
	Responde(Dia, 200, Cuerpo);
	ASSERT_EQ(P->FilasAgenda.Num(), 3);
	const FLinearColor Rojo(0.76f, 0, 0, 1);
	const FLinearColor Verde(0, 0.7f, 0, 1);
	const auto Color = [](const UUserWidget* Fila, const TCHAR* Nombre)
	{ return ShellUtil::Hijo<UTextBlock>(Fila, Nombre)->GetColorAndOpacity().GetSpecifiedColor(); };
	const auto Vis = [](const UUserWidget* Fila, const TCHAR* Nombre) { return ShellUtil::Hijo(Fila, Nombre)->GetVisibility(); };
	const UUserWidget* Pasado = P->FilasAgenda[0].Fila;
	const UUserWidget* Futuro = P->FilasAgenda[1].Fila;
	const UUserWidget* Marca = P->FilasAgenda[2].Fila;
	EXPECT_EQ(Color(Pasado, TEXT("TextDato")), Rojo);
	EXPECT_EQ(Color(Futuro, TEXT("TextDato")), Verde);
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(Pasado, TEXT("TextHora"))->GetText().ToString(), TEXT("09:00"));
	EXPECT_EQ(ShellUtil::Hijo<UBorder>(Pasado, TEXT("Border"))->GetBrushColor(), FLinearColor(0.4f, 0.72f, 1.0f, 0.2f));
	EXPECT_NE(ShellUtil::Hijo<UBorder>(Futuro, TEXT("Border"))->GetBrushColor(), FLinearColor(0.4f, 0.72f, 1.0f, 0.2f));
	// Importance 2 shows both marks, 1 one, 3 none; country 7 keeps the layout's flag.
	EXPECT_EQ(Vis(Pasado, TEXT("Image4")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Marca, TEXT("Image3")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Marca, TEXT("Image4")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Vis(Futuro, TEXT("Image3")), ESlateVisibility::Collapsed);
	const UImage* Bandera = ShellUtil::Hijo<UImage>(Futuro, TEXT("Image1"));
	const UImage* Espana = ShellUtil::Hijo<UImage>(Pasado, TEXT("Image1"));
	// Code 7 has no flag, so its row keeps the picture of the layout, which must differ from the
	// one set for the first event's country.
	EXPECT_NE(Bandera->GetBrush().GetResourceObject(), Espana->GetBrush().GetResourceObject());
	ASSERT_EQ(P->FilasRecomendacion.Num(), 2);
	// The fall from 10,50 to 9,80 is red in both target and difference; the unchanged 8,00 counts
	// as raised and is green in both.
	EXPECT_EQ(Color(P->FilasRecomendacion[0].Fila, TEXT("TextObjetivo")), Rojo);
	EXPECT_EQ(Color(P->FilasRecomendacion[0].Fila, TEXT("TextDif")), Rojo);
	EXPECT_EQ(Color(P->FilasRecomendacion[1].Fila, TEXT("TextObjetivo")), Verde);
	EXPECT_EQ(Color(P->FilasRecomendacion[1].Fila, TEXT("TextDif")), Verde);
	ASSERT_EQ(P->FilasDividendo.Num(), 1);
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(P->FilasDividendo[0].Fila, TEXT("TextAbono"))->GetText().ToString(), TEXT("11/01/2026"));

	// Large text in the light theme.
	P->FormatoDark = 1;
	P->FormatoLarge = 0;
	// Both buttons toggle, so the two formats were set just above to make the outcome the light
	// theme and the large text whatever they were before.
	P->ButDark();
	P->ButLarge();
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(Futuro, TEXT("TextNombre"))->GetFont().Size, 12);
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(P->FilasRecomendacion[0].Fila, TEXT("TextDif"))->GetFont().Size, 10);
	EXPECT_EQ(ShellUtil::Hijo<UBorder>(Futuro, TEXT("Border"))->GetBrushColor(), FLinearColor::White);
	EXPECT_EQ(Color(Futuro, TEXT("TextNombre")), FLinearColor::Black);

	// A failed day keeps the rows and the lists that reach them.
	P->ButLunes();
	Responde(Pendiente(TEXT("Fecha=05/01/2026")), 500, TEXT("0"));
	EXPECT_EQ(P->FilasAgenda.Num(), 3);
	EXPECT_EQ(ShellUtil::Hijo<UPanelWidget>(P, TEXT("VerticalBoxAgenda"))->GetChildrenCount(), 3);
	// Only the day chosen last is applied.
	P->ButMartes();
	// Looked up before Wednesday is chosen, to be answered after it. Wednesday's reply is empty
	// and Tuesday's holds three events, so any row left at the end would come from the stale one.
	const int32 Martes = Pendiente(TEXT("Fecha=06/01/2026"));
	P->ButMiercoles();
	Responde(Pendiente(TEXT("Fecha=07/01/2026")), 200, TEXT("0[0[0["));
	Responde(Martes, 200, Cuerpo);
	EXPECT_TRUE(P->FilasAgenda.IsEmpty());
}
