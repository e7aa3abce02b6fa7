/*
 * Feeds quotes to the market rows, lists and tickers and reads the result back from named child
 * widgets, flash end times and brush colours. Quotes arrive in two ways: directly through Inicia
 * or a live update, or as a text reply that the transport gives to a request the list has made,
 * followed by a frame. A row or ticker keeps its previous close and the day's extremes between
 * fills, so several tests fill it once with the same base quote and again with a changed copy.
 * Prices use a decimal comma and dots for thousands, in the replies and on the screen alike.
 */
#include "Market/UserWidContenido.h"
#include "Market/UserWidMercado.h"
#include "Market/UserWidMercadoRow.h"
#include "Market/UserWidTicker.h"
#include "Render2D/Texture2D.h"
#include "Session/DatosCartera.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"

namespace
{
	const TCHAR* const RutaFila = TEXT("/Game/Geometry/Meshes/WidgetMercadoRow.WidgetMercadoRow_C");
	const TCHAR* const RutaLista = TEXT("/Game/Geometry/Meshes/WidgetMercado.WidgetMercado_C");

	// A quote as the server writes it: ISIN, names, market, kind, previous close, last, high, low,
	// volume, shares, time, open, short name, messages, a text, ask, ask size, bid, bid size.
	FString Registro(const TCHAR* ISIN, const TCHAR* Nombre, const TCHAR* Ultimo, const TCHAR* Volumen = TEXT("1.000"))
	{
		// Each field ends with an opening bracket, the last one included, so records can be joined
		// without a separator. Nombre is written twice, with " SA" in the long form and alone as
		// the short name. The previous close, high, low and book are the same in each record.
		return FString::Printf(TEXT("%s[%s SA[x[55[101[10,00[%s[11,00[9,00[%s[100[2026-12-18 10:00:00[10,00[%s[3[x[10,10[500[9,90[700["),
		    ISIN, Nombre, Ultimo, Volumen, Nombre);
	}

	class FMercadoLista : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			FEscritorioPrueba::SetUp();
			Juego->UrlServidor = TEXT("http://datos.prueba");
			Juego->Logeado = 1;
			Juego->IkUser = TEXT("clave");
			Juego->Personaje.IdUser = 77;
		}

		template <typename T>
		T* Crea(const TCHAR* Ruta)
		{
			UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
			// The widget is created as its base type and then cast, so a blueprint of another
			// class gives null and a recorded failure.
			T* W = Clase ? Cast<T>(CreateWidget<UUserWidget>(Hud->GetWorld(), Clase)) : nullptr;
			EXPECT_NE(W, nullptr);
			if (W)
			{
				W->AddToViewport(0);
			}
			return W;
		}

		// Flash end times are compared with this value, so it is narrowed to float just as they
		// are stored.
		float Ahora() const { return float(Hud->GetWorld()->GetTimeSeconds()); }

		// The base quote. Tests rely on how its prices stand: the last, 10.5, is above the close
		// of 10 and lies between the bid of 10.4 and the ask of 10.6. Its time, 10:00, is outside
		// the auction times tested below.
		static FDatosGrafico Cotizacion()
		{
			FDatosGrafico V = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN"));
			V.TipoValor = TEXT("101");
			V.Anterior = 10.f;
			V.Ultimo = 10.5f;
			V.Maximo = 11.f;
			V.Minimo = 9.f;
			V.Compra = 10.4f;
			V.Venta = 10.6f;
			V.CompraVolumen = 700;
			V.VentaVolumen = 500;
			V.Volumen = 1000;
			V.FechaHora = FDateTime(2026, 12, 18, 10, 0, 0);
			return V;
		}

		static FString Texto(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UTextBlock* T = ShellUtil::Hijo<UTextBlock>(W, Nombre);
			return T ? T->GetText().ToString() : TEXT("<none>");
		}

		static FLinearColor Fondo(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UBorder* B = ShellUtil::Hijo<UBorder>(W, Nombre);
			// No real brush has negative channels, so a missing border cannot match an expected
			// colour.
			return B ? B->GetBrushColor() : FLinearColor(-1, -1, -1, -1);
		}

		static bool Visible(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UWidget* H = ShellUtil::Hijo(W, Nombre);
			// Looks at the widget's own setting and not at its parents. A widget that is Hidden
			// but not Collapsed counts as visible, because it still takes up its space.
			return H && H->GetVisibility() != ESlateVisibility::Collapsed;
		}

		FString ListaDe(const TArray<FString>& Registros) const
		{
			// A reply starts with the number of records, so three records begin with "3[".
			FString T = FString::FromInt(Registros.Num()) + TEXT("[");
			for (const FString& R : Registros)
			{
				T += R;
			}
			return T;
		}

		UUserWidMercado* Lista()
		{
			UUserWidMercado* L = Crea<UUserWidMercado>(RutaLista);
			FUIDriver::AdvanceTime(1.f / 60.f);
			return L;
		}

		// Names are read from the entries in Filas, not from the row widgets, so the result is the
		// order the sort works on.
		TArray<FString> Nombres(const UUserWidMercado* L) const
		{
			TArray<FString> N;
			for (const FFilaMercado& F : L->Filas)
			{
				N.Add(F.Datos.Nombre);
			}
			return N;
		}
	};
}

TEST_F(FMercadoLista, AFirstFillNeverFlashesAndALaterQuoteFlashesOnlyItsChangedCellsForHalfASecond)
{
	struct FCaso
	{
		const char* Nombre;
		void (*Cambia)(FDatosGrafico&);
		// Ultimo, Hora, Volumen, VolVenta, Venta, VolCompra, Compra.
		bool Flashes[7];
	};
	// Flags left out of an initialiser are false: {} means no flash and {true} means the last
	// price alone. The first case adds 0.00001 to 10.5, which vanishes at four decimals and so is
	// no change.
	const FCaso Casos[] = {
	    {"beyond the fourth decimal", [](FDatosGrafico& V) { V.Ultimo += 0.00001f; }, {}},
	    {"the same quote", [](FDatosGrafico&) {}, {}},
	    {"a new last price", [](FDatosGrafico& V) { V.Ultimo = 10.7f; }, {true}},
	    {"a new trade time", [](FDatosGrafico& V) { V.FechaHora += FTimespan::FromSeconds(5); }, {false, true}},
	    {"a new volume", [](FDatosGrafico& V) { V.Volumen = 1500; }, {false, false, true}},
	    {"the book moves",
	        [](FDatosGrafico& V)
	        {
		        // The bid, the ask and the ask size change, while the bid size stays at 700; that
		        // is why flag 5 is false.
		        V.Compra = 10.3f;
		        V.Venta = 10.65f;
		        V.VentaVolumen = 9;
	        },
	        {false, false, false, true, true, false, true}},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		UUserWidMercadoRow* Fila = Crea<UUserWidMercadoRow>(RutaFila);
		ASSERT_NE(Fila, nullptr);
		Fila->Inicia(Cotizacion());
		EXPECT_FALSE(Fila->HayFlash()) << "the first fill";
		FDatosGrafico Nueva = Cotizacion();
		Nueva.Anterior = 0.f; // live quotes carry no previous close
		C.Cambia(Nueva);
		// The world's time is read before the second fill and no frame passes in between, so each
		// flash must end exactly half a second after this value.
		const float Antes = Ahora();
		Fila->Inicia(Nueva);
		// The order must match that of Flashes, since both are read with the same index.
		const float Fines[7] = {Fila->FinFlashUltimo, Fila->FinFlashHora, Fila->FinFlashVolumen, Fila->FinFlashVolVenta,
		    Fila->FinFlashVenta, Fila->FinFlashVolCompra, Fila->FinFlashCompra};
		for (int32 I = 0; I < 7; ++I)
		{
			EXPECT_EQ(Fines[I] != 0.f, C.Flashes[I]) << "flash " << I;
			if (C.Flashes[I])
			{
				EXPECT_FLOAT_EQ(Fines[I], Antes + 0.5f) << "flash " << I;
			}
		}
		EXPECT_FLOAT_EQ(Fila->Datos.Anterior, 10.f) << "the row keeps its previous close";
		// At 0.4 seconds the half second is not yet over, so nothing may end, and the result must
		// agree with HayFlash. At 0.6 seconds the same call has to report that none is left.
		EXPECT_TRUE(Fila->TerminaFlashes(Antes + 0.4f) == Fila->HayFlash());
		EXPECT_EQ(Fila->HayFlash(), C.Flashes[0] || C.Flashes[1] || C.Flashes[2] || C.Flashes[3] || C.Flashes[4] || C.Flashes[6]);
		EXPECT_FALSE(Fila->TerminaFlashes(Antes + 0.6f)) << "every flash is over after half a second";
	}
}

TEST_F(FMercadoLista, BidAndAskFlashInTheirOwnColoursAndAnIndexRowHasNoBook)
{
	UUserWidMercadoRow* Fila = Crea<UUserWidMercadoRow>(RutaFila);
	Fila->Inicia(Cotizacion());
	FDatosGrafico Nueva = Cotizacion();
	// The bid goes from 10.4 down to 10.2 and the ask from 10.6 up to 10.8, so each side must take
	// a different colour within the same fill.
	Nueva.Compra = 10.2f;
	Nueva.Venta = 10.8f;
	Fila->Inicia(Nueva);
	// Brush colours are linear, so the sRGB bytes are converted before the comparison.
	const FLinearColor Rojo = FLinearColor::FromSRGBColor(FColor(235, 20, 20));
	const FLinearColor Verde = FLinearColor::FromSRGBColor(FColor(0, 150, 0));
	EXPECT_EQ(Fondo(Fila, TEXT("BordeTextCompraUlt")), Rojo) << "a falling bid";
	EXPECT_EQ(Fondo(Fila, TEXT("BordeTextVentaUlt")), Verde) << "a rising ask";
	EXPECT_EQ(Fondo(Fila, TEXT("BordeTextCompraDif")), Rojo);

	UUserWidMercadoRow* Indice = Crea<UUserWidMercadoRow>(RutaFila);
	FDatosGrafico Ibex = Cotizacion();
	Ibex.TipoValor = TEXT("501");
	Indice->Inicia(Ibex);
	// The text after the first fill is the reference. A bid of 1 and an ask of 99 would surely
	// change it if the second fill wrote the book.
	const FString Compra = Texto(Indice, TEXT("TextCompraUlt"));
	Ibex.Compra = 1.f;
	Ibex.Venta = 99.f;
	Indice->Inicia(Ibex);
	EXPECT_EQ(Indice->FinFlashCompra, 0.f);
	EXPECT_EQ(Indice->FinFlashVenta, 0.f);
	EXPECT_EQ(Texto(Indice, TEXT("TextCompraUlt")), Compra) << "a 501 row never shows its book";
	EXPECT_EQ(Texto(Indice, TEXT("TextVolumenEur")), TEXT("0")) << "only kind 101 has a turnover";
}

TEST_F(FMercadoLista, FiguresKeepTheirSixtyFourBitsAndAPercentOfNothingIsZero)
{
	struct FCaso
	{
		int64 Volumen;
		float Ultimo;
		float Anterior;
		const TCHAR* Volumenes;
		const TCHAR* Efectivo;
		const TCHAR* Dif;
	};
	// In the first case 1,000,000 x 2,500 gives 2,500,000,000, past the signed 32-bit limit of
	// 2,147,483,647; in the second the volume alone is past it. The percentage is (2500 - 2000) /
	// 2000 = 25%. The third case has a previous close of zero, where the division is avoided and
	// 0,00% is shown.
	const FCaso Casos[] = {
	    {1000000, 2500.f, 2000.f, TEXT("1.000.000"), TEXT("2.500.000.000"), TEXT("25,00%")},
	    {5000000000, 1.5f, 1.5f, TEXT("5.000.000.000"), TEXT("7.500.000.000"), TEXT("0,00%")},
	    {1234, 2.f, 0.f, TEXT("1.234"), TEXT("2.468"), TEXT("0,00%")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Volumenes).ToUtf8());
		UUserWidMercadoRow* Fila = Crea<UUserWidMercadoRow>(RutaFila);
		FDatosGrafico V = Cotizacion();
		V.Volumen = C.Volumen;
		V.Ultimo = C.Ultimo;
		V.Anterior = C.Anterior;
		V.Mensajes = 0;
		Fila->Inicia(V);
		EXPECT_EQ(Texto(Fila, TEXT("TextVolumen")), C.Volumenes);
		EXPECT_EQ(Texto(Fila, TEXT("TextVolumenEur")), C.Efectivo);
		EXPECT_EQ(Texto(Fila, TEXT("TextDif")), C.Dif);
	}
}

TEST_F(FMercadoLista, TheSideCellComparesTheBidDuringTheAuctions)
{
	struct FCaso
	{
		int32 Hora, Minuto;
		bool bSubasta;
	};
	// The times stand on both sides of the two auctions: 8:45 and 17:32 are inside, while 9:00 and
	// 17:35 are already outside. The exact starting minutes are not fixed by these cases.
	for (const FCaso& C : {FCaso{8, 29, false}, FCaso{8, 45, true}, FCaso{9, 0, false}, FCaso{17, 32, true}, FCaso{17, 35, false}})
	{
		SCOPED_TRACE(testing::Message() << C.Hora << ":" << C.Minuto);
		UUserWidMercadoRow* Fila = Crea<UUserWidMercadoRow>(RutaFila);
		FDatosGrafico V = Cotizacion(); // rising against the close, the bid below the last
		V.FechaHora = FDateTime(2026, 12, 18, C.Hora, C.Minuto, 0);
		Fila->Inicia(V);
		const FColor Esperado = C.bSubasta ? Juego->ColorCambio(V.Compra, V.Ultimo, 0) : Juego->ColorCambio(V.Ultimo, V.Anterior, 0);
		// Guards the test itself: the bid is below the last and the last is above the close, so
		// the two comparisons give different colours and the check below can tell them apart.
		EXPECT_NE(Juego->ColorCambio(V.Compra, V.Ultimo, 0), Juego->ColorCambio(V.Ultimo, V.Anterior, 0));
		EXPECT_EQ(Fondo(Fila, TEXT("BorderLado")), FLinearColor::FromSRGBColor(Esperado));
	}
}

TEST_F(FMercadoLista, TheRowKeepsTheDaysRangeItHasSeenAndShowsItsMarketsFlag)
{
	UUserWidMercadoRow* Fila = Crea<UUserWidMercadoRow>(RutaFila);
	Fila->Inicia(Cotizacion()); // high 11, low 9
	FDatosGrafico Nueva = Cotizacion();
	// The new high of 10.8 is under the kept 11 and the new low of 9.5 is over the kept 9, so
	// neither replaces it. The last price, 8.9, is below 9 and becomes the low, although the
	// quote's own low says otherwise.
	Nueva.Maximo = 10.8f;
	Nueva.Minimo = 9.5f;
	Nueva.Ultimo = 8.9f;
	Fila->Inicia(Nueva);
	EXPECT_FLOAT_EQ(Fila->Datos.Maximo, 11.f) << "a lower high keeps the kept one";
	EXPECT_FLOAT_EQ(Fila->Datos.Minimo, 8.9f) << "a last below the low is the new low";
	EXPECT_EQ(Texto(Fila, TEXT("TextMin")), TEXT("8,9000"));

	struct FCaso
	{
		const TCHAR* Plaza;
		const TCHAR* Textura;
	};
	// Two markets, 3801 and 145, share one flag. The unknown market 999 has no texture, which is
	// compared as an empty name.
	for (const FCaso& C : {FCaso{TEXT("55"), TEXT("espana")}, FCaso{TEXT("22"), TEXT("alemania")},
	         FCaso{TEXT("3801"), TEXT("estados-unidos256")}, FCaso{TEXT("145"), TEXT("estados-unidos256")}, FCaso{TEXT("999"), nullptr}})
	{
		SCOPED_TRACE(FString(C.Plaza).ToUtf8());
		UUserWidMercadoRow* Otra = Crea<UUserWidMercadoRow>(RutaFila);
		FDatosGrafico V = Cotizacion();
		V.Plaza = C.Plaza;
		Otra->Inicia(V);
		const UImage* Bandera = ShellUtil::Hijo<UImage>(Otra, TEXT("ImageBandera"));
		ASSERT_NE(Bandera, nullptr);
		const UObject* Recurso = Bandera->Brush.GetResourceObject();
		EXPECT_EQ(Recurso ? Recurso->GetName() : FString(), C.Textura ? FString(C.Textura) : FString());
	}
}

TEST_F(FMercadoLista, LayoutsAndWidthsShowTheirColumns)
{
	struct FDisposicion
	{
		int32 Pedida, Guardada;
		bool bPosi, bLargo, bSegunda;
	};
	// Layout 7 is not a known one and is stored as 1, with the columns of layout 1.
	for (const FDisposicion& D : {FDisposicion{0, 0, false, false, false}, FDisposicion{1, 1, false, true, true},
	         FDisposicion{2, 2, true, true, true}, FDisposicion{7, 1, false, true, true}})
	{
		SCOPED_TRACE(D.Pedida);
		UUserWidMercadoRow* Fila = Crea<UUserWidMercadoRow>(RutaFila);
		Fila->Inicia(Cotizacion());
		Fila->AplicaDisposicion(D.Pedida, 1);
		EXPECT_EQ(Fila->Disposicion, D.Guardada);
		// The choice is also kept in the game instance, so it outlives this row and can reach the
		// rows made after it.
		EXPECT_EQ(Juego->DisposicionFilaMercado, D.Guardada) << "remembered for new lists";
		EXPECT_EQ(Visible(Fila, TEXT("GridPanelPosi")), D.bPosi);
		EXPECT_EQ(Visible(Fila, TEXT("HorizontalBoxNombreLargo")), D.bLargo);
		EXPECT_EQ(Visible(Fila, TEXT("GridPanel2")), D.bSegunda);
		EXPECT_FALSE(Visible(Fila, TEXT("BorderBotones"))) << "folded";
	}
	struct FAncho
	{
		int32 Ancho;
		int32 Estrecha;
		bool bVol, bMaximo, bMinimo;
	};
	// Widths come in pairs around each limit. In the normal mode the volume appears at 600 and
	// both extremes at 900; in the narrow mode the high appears at 620 and the low at 650.
	const FAncho Anchos[] = {
	    {599, 0, false, false, false},
	    {600, 0, true, false, false},
	    {899, 0, true, false, false},
	    {900, 0, true, true, true},
	    {619, 1, false, false, false},
	    {620, 1, false, true, false},
	    {649, 1, false, true, false},
	    {650, 1, false, true, true},
	};
	for (const FAncho& A : Anchos)
	{
		SCOPED_TRACE(testing::Message() << A.Ancho << " narrow " << A.Estrecha);
		UUserWidMercadoRow* Fila = Crea<UUserWidMercadoRow>(RutaFila);
		Fila->Inicia(Cotizacion());
		Fila->AjustaTamano(A.Ancho, 1, A.Estrecha);
		// The volume column is checked in the normal mode alone; bVol says nothing about the
		// narrow cases.
		if (!A.Estrecha)
		{
			EXPECT_EQ(Visible(Fila, TEXT("BorderVol")), A.bVol);
		}
		EXPECT_EQ(Visible(Fila, TEXT("BorderMaximo")), A.bMaximo);
		EXPECT_EQ(Visible(Fila, TEXT("BorderMinimo")), A.bMinimo);
		EXPECT_EQ(Fila->AnchoNombre, 300);
		EXPECT_EQ(Texto(Fila, TEXT("TextValor")), A.Ancho < 300 ? TEXT("SAN") : TEXT("SAN SA"));
	}
}

TEST_F(FMercadoLista, AListShowsTheLatestChoiceOnlyAndSortsWithOneSharedDirection)
{
	UUserWidMercado* L = Lista();
	ASSERT_NE(L, nullptr);
	Transporte->Reset();
	L->ButIbex35();
	L->ButDowJones();
	// Both requests are still open here. They are answered in the order they were sent, so reply 0
	// belongs to a market the user has already left.
	ASSERT_EQ(Transporte->Num(), 2);
	// The earlier market's late reply is dropped.
	Transporte->Respond(0, 200, ListaDe({Registro(TEXT("ES0113900J37"), TEXT("SAN"), TEXT("4,00"))}));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_TRUE(L->Filas.IsEmpty());
	// Four records are sent and three are listed, because ZZZ has a price of 0. Price, volume and
	// name each put the other three in a different order, so a sort on the wrong column would
	// show.
	Transporte->Respond(1, 200,
	    ListaDe(
	        {Registro(TEXT("US1"), TEXT("BBB"), TEXT("30,00"), TEXT("500")), Registro(TEXT("US2"), TEXT("AAA"), TEXT("10,00"), TEXT("900")),
	            Registro(TEXT("US3"), TEXT("ZZZ"), TEXT("0"), TEXT("1")), Registro(TEXT("US4"), TEXT("CCC"), TEXT("20,00"), TEXT("100"))}));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_EQ(Nombres(L), TArray<FString>({TEXT("BBB"), TEXT("AAA"), TEXT("CCC")})) << "a value with no price is not listed";
	const UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(L, TEXT("ScrollValores"));
	ASSERT_NE(Caja, nullptr);
	EXPECT_EQ(Caja->GetChildrenCount(), 4) << "the header and three rows";
	EXPECT_EQ(Caja->GetChildAt(0), ShellUtil::Hijo(L, TEXT("VerticalBoxCabecera")));

	// A live quote moves the row, not the entry the sort reads.
	FDatosGrafico Vivo;
	// The ISIN is lower case while the list holds "US2". The price of 99 reaches the row's own
	// data but not the list entry, so the sort below still reads 10 for AAA and puts it first.
	Vivo.ISIN = TEXT("us2");
	Vivo.Plaza = TEXT("55");
	Vivo.Ultimo = 99.f;
	L->ActualizaValor(Vivo);
	EXPECT_FLOAT_EQ(L->Filas[1].Fila->Datos.Ultimo, 99.f) << "found whatever the case";
	struct FPaso
	{
		void (UUserWidMercado::*Boton)();
		TArray<FString> Orden;
	};
	// The steps depend on their order, since each press reverses one direction shared by all the
	// columns. Price goes up (10, 20, 30) and then down; volume goes up (100, 500, 900); name
	// starts downwards because the volume press came before it, and then goes up.
	const FPaso Pasos[] = {
	    {&UUserWidMercado::ButUltimo, {TEXT("AAA"), TEXT("CCC"), TEXT("BBB")}},
	    {&UUserWidMercado::ButUltimo, {TEXT("BBB"), TEXT("CCC"), TEXT("AAA")}},
	    {&UUserWidMercado::ButVolumen, {TEXT("CCC"), TEXT("BBB"), TEXT("AAA")}},
	    {&UUserWidMercado::ButValor, {TEXT("CCC"), TEXT("BBB"), TEXT("AAA")}},
	    {&UUserWidMercado::ButValor, {TEXT("AAA"), TEXT("BBB"), TEXT("CCC")}},
	};
	for (const FPaso& P : Pasos)
	{
		(L->*P.Boton)();
		EXPECT_EQ(Nombres(L), P.Orden);
		for (int32 I = 0; I < L->Filas.Num(); ++I)
		{
			EXPECT_EQ(L->Filas[I].Fila->Indice, I) << "rows take their new places";
			EXPECT_EQ(Caja->GetChildAt(I + 1), L->Filas[I].Fila.Get());
		}
	}
}

TEST_F(FMercadoLista, NoAnswerGivesTheNoticeAndNoRows)
{
	UUserWidMercado* L = Lista();
	Transporte->Reset();
	L->ButCripto();
	EXPECT_EQ(Texto(L, TEXT("TextBlockMercado")), TEXT("IBEX 35")) << "crypto leaves the market caption";
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_EQ((*Transporte)[0].Url, TEXT("http://datos.prueba/UsersFavoritosUnreal?Tipo=0&Plaza=3801&Merca=CRIPTO&hif=1"));
	Transporte->Fail(0);
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_TRUE(L->Filas.IsEmpty());
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(Juego->AvisoActual->Titulo, TEXT("Error en la conexion a Internet."));
	// Another status leaves the list empty too.
	L->ButDivisas();
	// The transport was not reset, so this is request 1. The body is a valid list on purpose: the
	// status alone must keep it from being shown.
	Transporte->Respond(1, 500, ListaDe({Registro(TEXT("EURUSD"), TEXT("EURUSD"), TEXT("1,10"))}));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_TRUE(L->Filas.IsEmpty());
}

TEST_F(FMercadoLista, FavouritesHideTheUnpricedAndARemovalWaitsForTheServer)
{
	// Stands in for the home panel, so that its call log shows whether the list told it of a
	// change.
	UUserWidContenido* Inicio = NewObject<UUserWidContenido>(Hud);
	Hud->Contenido = Inicio;
	FDatosGrafico A = Cotizacion();
	A.IdValor = 5;
	FDatosGrafico B = Cotizacion();
	B.ISIN = TEXT("ES0113860A34");
	B.Nombre = TEXT("SAB");
	B.IdValor = 6;
	// SinPrecio copies the ISIN of B and differs in price and id, so a removal that matched by
	// ISIN could take the wrong favourite.
	FDatosGrafico SinPrecio = B;
	SinPrecio.Ultimo = 0.f;
	SinPrecio.IdValor = 7;
	// The unpriced favourite sits in the middle, so the indices differ: row 1 of the list is B
	// with id 6, while Favoritos[1] has id 7. The removal must take its id from the list.
	Juego->Favoritos = {A, SinPrecio, B};
	UUserWidMercado* L = Lista();
	L->ButFavoritos();
	ASSERT_EQ(Nombres(L), TArray<FString>({TEXT("SAN"), TEXT("SAB")}));
	EXPECT_EQ(L->Filas[1].Fila->TipoFila, 1);
	EXPECT_TRUE(Visible(L->Filas[1].Fila.Get(), TEXT("ButBorrar"))) << "favourite rows can be removed";
	struct FCaso
	{
		const char* Nombre;
		int32 Estado; // 0 no answer
		int32 Quedan;
	};
	// The confirmed case comes last because it changes the favourites; the two before it must
	// leave all three in place for the next pass. State 0 means the request fails without an
	// answer.
	for (const FCaso& C : {FCaso{"refused", 403, 3}, FCaso{"no answer", 0, 3}, FCaso{"confirmed", 200, 2}})
	{
		SCOPED_TRACE(C.Nombre);
		Transporte->Reset();
		Inicio->Llamadas.Reset();
		L->BorraFavorito(1);
		ASSERT_EQ(Transporte->Num(), 1);
		EXPECT_EQ((*Transporte)[0].Url,
		    TEXT("http://datos.prueba/CotizacionComprar?Tipo=Unreal&Estado=FavoritoBorro&IdVal=6&Uk=clave&ik=77&hif=1"));
		EXPECT_EQ(Juego->Favoritos.Num(), 3) << "nothing leaves before the answer";
		C.Estado ? (void)Transporte->Respond(0, C.Estado, TEXT("1")) : (void)Transporte->Fail(0);
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_EQ(Juego->Favoritos.Num(), C.Quedan);
		EXPECT_EQ(Inicio->Llamadas.Contains(TEXT("ActualizaFavoritos")), C.Estado == 200) << "the home panel is told only of a removal";
	}
	EXPECT_EQ(Nombres(L), TArray<FString>({TEXT("SAN")}));
	// The HUD lets go of the panel before the fixture is torn down.
	Hud->Contenido = nullptr;
}

TEST_F(FMercadoLista, SizesThemeAndHeaderFollowTheHost)
{
	UUserWidMercado* L = Lista();
	// The same size is given twice. The margin of 10 comes off the width passed in, 700 - 10 =
	// 690; taken from the stored width, it would shrink again on the second call.
	for (int32 Vez = 0; Vez < 2; ++Vez)
	{
		L->AjustaTamano(700, 500, 0);
		EXPECT_EQ(L->Ancho, 690);
	}
	// Passing the stored width back is treated as no change at all, so the height of 300 is
	// ignored too and 500 stays.
	L->AjustaTamano(float(L->Ancho), 300, 1);
	EXPECT_EQ(L->Ancho, 690) << "its own width changes nothing";
	EXPECT_EQ(L->Alto, 500);
	const UGridPanel* Cabecera = ShellUtil::Hijo<UGridPanel>(L, TEXT("GridPanel"));
	ASSERT_NE(Cabecera, nullptr);
	struct FCaso
	{
		int32 Modo, Ancho;
		float Vol, Maximo, Minimo;
	};
	// Ten is taken off each width first, so 910 becomes 900 and 909 becomes 899, which puts the
	// header's limits level with those of the rows. A fill of 0.01 all but closes a column while
	// keeping its place in the grid.
	const FCaso Casos[] = {{0, 910, 2, 2, 2}, {0, 909, 2, 0.01f, 0.01f}, {0, 609, 0.01f, 0.01f, 0.01f}, {1, 630, 2, 2, 0.01f},
	    {1, 660, 2, 2, 2}, {1, 629, 2, 0.01f, 0.01f}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(testing::Message() << "mode " << C.Modo << " width " << C.Ancho);
		L->ModoEscala = C.Modo;
		L->AjustaTamano(float(C.Ancho), 500, 0);
		EXPECT_FLOAT_EQ(Cabecera->ColumnFill[4], C.Vol);
		EXPECT_FLOAT_EQ(Cabecera->ColumnFill[5], C.Maximo);
		EXPECT_FLOAT_EQ(Cabecera->ColumnFill[6], C.Minimo);
	}
	// The list starts light, so the first press gives 1 and the second 0. The button's caption
	// names the theme that the next press would bring.
	for (const int32 Oscuro : {1, 0})
	{
		L->ButDark();
		EXPECT_EQ(L->Oscuro, Oscuro);
		EXPECT_EQ(Texto(L, TEXT("TextDark")), Oscuro ? TEXT("Light") : TEXT("Dark"));
		const FColor Esperado = (Oscuro ? Juego->ColoresFilaOscuro : Juego->ColoresFilaClaro)[0];
		EXPECT_EQ(Fondo(L, TEXT("Border3d")), FLinearColor::FromSRGBColor(Esperado));
	}
	L->ButLarge();
	EXPECT_EQ(Texto(L, TEXT("TextButLarge")), TEXT("Small"));
}

TEST_F(FMercadoLista, TheListInBothThemes)
{
	// Other windows of the desktop ask for the same index: answer the request the list made.
	const int32 Antes = Transporte->Num();
	Hud->AbrirMercado(TEXT("ES0SI0000005"), TEXT("55"), TEXT("IBEX 35"), -1);
	UUserWidMercado* L = Hud->VentanasAbiertas.Last()->WindMercado;
	ASSERT_NE(L, nullptr);
	// The search starts at the number of requests counted before the window opened, so an earlier
	// request for the same index is not answered by mistake.
	const int32 I = Transporte->FindByUrlPart(TEXT("Tipo=0&Plaza=55&Merca=ES0SI0000005"), Antes);
	ASSERT_NE(I, INDEX_NONE);
	Transporte->Respond(I, 200,
	    ListaDe({Registro(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("10,52"), TEXT("12.345.678")),
	        Registro(TEXT("ES0113860A34"), TEXT("SABADELL"), TEXT("9,40"), TEXT("3.456.789")),
	        Registro(TEXT("ES0SI0000005"), TEXT("IBEX"), TEXT("10,00"), TEXT("100"))}));
	FUIDriver::AdvanceTime(3.f / 60.f);
	ASSERT_EQ(L->Filas.Num(), 3);
	// The live quote fills in just the price and volume besides its ISIN and market; the other
	// fields keep their defaults.
	FDatosGrafico Vivo;
	Vivo.ISIN = TEXT("ES0113900J37");
	Vivo.Plaza = TEXT("55");
	Vivo.Ultimo = 10.6f;
	Vivo.Volumen = 12345999;
	L->ActualizaValor(Vivo);
	L->Filas[1].Fila->ButtonPrin();
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_TRUE(Visible(L->Filas[1].Fila.Get(), TEXT("BorderBotones"))) << "a click unfolds the row's buttons";
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("lista-mercado-claro.png")));
	L->ButDark();
	// A whole second is longer than the half second of a flash. The test does not call
	// TerminaFlashes itself, so the check below depends on the list doing it from its own frames.
	FUIDriver::AdvanceTime(1.f);
	EXPECT_FALSE(L->Filas[0].Fila->HayFlash()) << "the list ends its rows' flashes";
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("lista-mercado-oscuro.png")));
}

TEST_F(FMercadoLista, TickerFlashesKeepsExtremesAndShowsPercentagesUnderThePointer)
{
	UUserWidTicker* T = Crea<UUserWidTicker>(TEXT("/Game/Geometry/Meshes/WidgetTicker.WidgetTicker_C"));
	ASSERT_NE(T, nullptr);
	T->Inicia(Cotizacion());
	for (const float F : T->FinesFlash)
	{
		EXPECT_EQ(F, 0.f) << "the first fill";
	}
	FDatosGrafico Nueva = Cotizacion();
	// The later quote has no previous close, so the percentage must use the 10 kept from the first
	// fill: (8.5 - 10) / 10 = -15%.
	Nueva.Anterior = 0.f;
	Nueva.Ultimo = 8.5f;
	Nueva.Maximo = 10.f;
	Nueva.Minimo = 9.f;
	Nueva.Compra = 8.4f;
	T->Inicia(Nueva);
	EXPECT_NE(T->FinesFlash[UUserWidTicker::FlashUltimo], 0.f);
	EXPECT_NE(T->FinesFlash[UUserWidTicker::FlashCompra], 0.f);
	EXPECT_EQ(T->FinesFlash[UUserWidTicker::FlashVenta], 0.f);
	EXPECT_EQ(T->FinesFlash[UUserWidTicker::FlashHora], 0.f);
	// The colour is opaque with red 235, green 20 and blue 20, the same red a row uses for a
	// falling bid.
	EXPECT_EQ(T->ColorFlashUltimo, FColor(0xffeb1414u));
	EXPECT_FLOAT_EQ(T->Valor.Maximo, 11.f);
	EXPECT_FLOAT_EQ(T->Valor.Minimo, 8.5f) << "the last price below the low";
	EXPECT_EQ(Texto(T, TEXT("TextDif")), TEXT("-15,00%")) << "against the kept previous close";
	// A change beyond the fourth decimal is none.
	T->FinesFlash[UUserWidTicker::FlashUltimo] = 0.f;
	// The flash was set to zero by hand just above, so any value found after this fill would come
	// from it. 8.5 and 8.50001 are equal at four decimals.
	Nueva.Ultimo = 8.50001f;
	T->Inicia(Nueva);
	EXPECT_EQ(T->FinesFlash[UUserWidTicker::FlashUltimo], 0.f);

	struct FCaso
	{
		const TCHAR* Nombre;
		const TCHAR* Normal;
		const TCHAR* Encima;
	};
	// The percentages do not share a base. The ask is set against the last price, 10.6 / 8.5 - 1 =
	// 24.71%, while the high and the low are set against the previous close of 10.
	const FCaso Casos[] = {{TEXT("TextVentaUlt"), TEXT("10,6000"), TEXT("24,71%")}, {TEXT("TextMaximo"), TEXT("11,0000"), TEXT("10,00%")},
	    {TEXT("TextMinimo"), TEXT("8,5000"), TEXT("-15,00%")}};
	T->OnMouseEnterBlu(FGeometry(), FPointerEvent());
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(Texto(T, C.Nombre), C.Encima) << FString(C.Nombre).ToUtf8();
	}
	EXPECT_TRUE(Visible(T, TEXT("BorderNombre")));
	EXPECT_EQ(T->FinBotones, 0.f);
	T->OnMouseLeaveBlu(FPointerEvent());
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(Texto(T, C.Nombre), C.Normal) << FString(C.Nombre).ToUtf8();
	}
	// While the pointer is inside, the time limit is zero; leaving starts a countdown of 2.2
	// seconds from the current world time.
	EXPECT_FLOAT_EQ(T->FinBotones, Ahora() + 2.2f);
}

TEST_F(FMercadoLista, TickerBoxesCycleByKindAndAPositionShowsItsGain)
{
	for (const int32 Tipo : {0, 1})
	{
		UUserWidTicker* T = Crea<UUserWidTicker>(TEXT("/Game/Geometry/Meshes/WidgetTicker.WidgetTicker_C"));
		T->Tipo = Tipo;
		T->PonTitulosCajas(0);
		TArray<FString> Titulos;
		for (int32 I = 0; I < 5; ++I)
		{
			Titulos.Add(T->SiguienteCaja());
		}
		// Five steps are taken for each kind. Kind 0 has four boxes, so the fifth step is Volumen
		// again; kind 1 adds Plusvalias before Posiciones and uses all five steps to get there.
		EXPECT_EQ(Titulos,
		    Tipo == 0 ? TArray<FString>({TEXT("Volumen"), TEXT("Max Min"), TEXT("Mensajes"), TEXT("Posiciones"), TEXT("Volumen")})
		              : TArray<FString>({TEXT("Volumen"), TEXT("Max Min"), TEXT("Mensajes"), TEXT("Plusvalias"), TEXT("Posiciones")}));
	}
	FDatosCartera Posicion;
	// A position is matched to a quote by IdValor, so this 9 must equal the id given to V below.
	Posicion.Grafico.IdValor = 9;
	Posicion.Titulos = 100;
	Posicion.PrecioCompra = 10.f;
	Posicion.Comisiones = 50.f;
	Posicion.Dividendos = 20.f;
	Juego->Posiciones = {Posicion};
	FDatosGrafico V = Cotizacion();
	V.IdValor = 9;
	UUserWidTicker* T = Crea<UUserWidTicker>(TEXT("/Game/Geometry/Meshes/WidgetTicker.WidgetTicker_C"));
	T->Tipo = 1;
	T->Inicia(V);
	EXPECT_EQ(Texto(T, TEXT("TextPlus")), TEXT("20")) << "100 x 10.5 + 20 against 100 x 10 + 50";
	// The gain is 1,070 - 1,050 = 20, and it is divided by the cost with its commission: 20 /
	// 1,050 = 1.90%.
	EXPECT_EQ(Texto(T, TEXT("TextRentPlus")), TEXT("1,90%"));
	UUserWidTicker* Otra = Crea<UUserWidTicker>(TEXT("/Game/Geometry/Meshes/WidgetTicker.WidgetTicker_C"));
	Otra->Tipo = 1;
	V.IdValor = 10;
	Otra->Inicia(V);
	EXPECT_EQ(Texto(Otra, TEXT("TextPlus")), TEXT("")) << "no position of that value";
	V.TipoValor = TEXT("501");
	// The turnover text is kept before the ticker is filled again as kind 501 with a much larger
	// volume; if that fill wrote the turnover, the text would differ.
	const FString Efectivo = Texto(T, TEXT("TextVolumenEur"));
	V.Volumen = 999999;
	V.IdValor = 9;
	T->Inicia(V);
	EXPECT_EQ(Texto(T, TEXT("TextVolumenEur")), Efectivo) << "an index leaves its turnover";
}

TEST_F(FMercadoLista, TheTickerBarWithAnEntrysButtonsOpen)
{
	FDatosGrafico A = Cotizacion();
	FDatosGrafico B = Cotizacion();
	B.ISIN = TEXT("ES0113860A34");
	B.Nombre = TEXT("SABADELL");
	B.Ultimo = 9.2f;
	Juego->Favoritos = {A, B};
	// The flag is set by hand so that the press that follows starts from a known state.
	Juego->ZendavoVariables.TickersVer = false;
	Hud->ButOcultarTicker();
	Hud->ButCambioFavorito();
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_EQ(Hud->FilasTicker.Num(), 2);
	UUserWidTicker* T = Hud->FilasTicker[0];
	// The event is a default one, so opening the buttons does not depend on where the pointer is.
	T->MouseDown(FGeometry(), FPointerEvent());
	EXPECT_EQ(T->BotonesAbiertos, 1);
	EXPECT_TRUE(Visible(T, TEXT("BorderBotones")));
	EXPECT_FALSE(Visible(T, TEXT("VerticalBoxPosi")));
	// The live price goes to the second entry while the first has its buttons open, so one picture
	// shows both states. The change from 9.2 to 9.5 is what starts the flash checked at the end.
	FDatosGrafico Vivo = B;
	Vivo.Ultimo = 9.5f;
	Hud->ActualizaTicker(Vivo);
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("ticker-botones.png")));
	// The HUD hides the buttons once their time is up, and ends the flash.
	FUIDriver::AdvanceTime(3.5, 0.1f);
	// The 3.5 seconds that have passed are longer than both the buttons' time and the half second
	// of the flash, and the test itself made no call to end either.
	EXPECT_EQ(T->BotonesAbiertos, 0);
	EXPECT_TRUE(Visible(T, TEXT("VerticalBoxPosi")));
	EXPECT_EQ(Hud->FilasTicker[1]->FinesFlash[UUserWidTicker::FlashUltimo], 0.f);
}
