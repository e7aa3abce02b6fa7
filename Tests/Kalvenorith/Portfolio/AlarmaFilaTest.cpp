// The alarm rows: their look by kind, the live quotes that flash them over fixed time steps, the
// unseen counts, the notice toggles and their requests, the theme and the screenshots.
#include "AlarmaPrueba.h"

using namespace PruebaAlarma;
using PruebaCartera::ComoBorde;
using PruebaCartera::TextoCaja;
using PruebaCartera::ValorSpin;

namespace
{
	// The name cell's background when Resaltada is 1; otherwise that cell takes the row's own
	// ColorFondo.
	const FColor Naranja(0xfff39c12u);
	// Flash background for a price that rose, here from the reply's 11 to a live 12,5.
	const FColor Verde(0xff009600u);

	// Ventana starts null in each test, because the test framework builds a new fixture for every
	// TEST_F. UnaFila then keeps one window for all the cases of a table, so a case is a reload
	// and not a new window.
	class FAlarmaFila : public FAlarmaPrueba
	{
	protected:
		// The window with one alarm and its value's quote; the row of it.
		UUserWidAlarmaRow* UnaFila(const FAlarma& A, const FString& Quote)
		{
			// Either branch leaves a list request pending, which RespondeAlarmas needs: opening
			// the window sends one by itself, and an open window has to be asked with PideAlarmas.
			if (Ventana == nullptr)
			{
				Ventana = AbreAlarmas();
			}
			else
			{
				Ventana->PideAlarmas();
			}
			// Each case on its own: no count carried over from the one before.
			Juego->Alarmas.Empty();
			// An ASSERT that fails inside RespondeAlarmas ends only that function, so the code
			// here goes on. That is why the callers check the row for null themselves.
			RespondeAlarmas(Respuesta({A}, {Quote}));
			return FilaDe(Ventana, 0);
		}

		static FString Boton(const UUserWidAlarmaRow* F)
		{
			// The three names are tried in this order and the first visible one is returned. A
			// child that is not found counts as hidden, and "-" stands for a row that shows none
			// of them, as the news kinds do.
			for (const TCHAR* B : {TEXT("ButGrafico"), TEXT("ButTicks1"), TEXT("ButChat1")})
			{
				const UWidget* W = ShellUtil::Hijo(F, B);
				if (W && W->GetVisibility() == ESlateVisibility::Visible)
				{
					return B;
				}
			}
			return TEXT("-");
		}

		UUserWidAlarma* Ventana = nullptr;
	};

	// The last price comes first here because it is what the cases vary, while Cotizacion wants
	// the previous close before it; the call below puts them back in its order. The code and the
	// market 55 are fixed, the same market that Vivo uses by default, so a live quote matches
	// unless a test changes one of them.
	FString Quote(const FString& Ultimo, const FString& Volumen = TEXT("1.000"), const FString& Anterior = TEXT("10"),
	    const FString& Hora = TEXT("2024-03-05 09:05:07"))
	{
		return Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), Anterior, Ultimo, Volumen, TEXT("55"), Hora);
	}
}

TEST_F(FAlarmaFila, EachKindShowsItsNameWordButtonThresholdAndHighlight)
{
	const FString U = TEXT("Ana");
	// Each alarm lists its id, kind, key, detail and threshold, and what is left out keeps the
	// defaults of FAlarma. The rows of kinds 3, 6, 7, 9 and 10 that give no threshold therefore
	// carry 10, and still must show "-" and no highlight.
	const struct
	{
		const char* Caso;
		FAlarma Alarma;
		FString Ultimo;
		FString Volumen;
		FString Nombre;
		FString Palabra;
		FString Boton;
		FString TextoAlarma;
		// Expected highlight. For kinds 0 to 2 the comparison is strict, so 10 against 10 gives 0
		// and 10,0001 gives 1; for the counting kinds 4, 5 and 8 a count above zero gives 1.
		int32 Resaltada;
	} Casos[] = {
	    {"price equal to the threshold", {1, 0, TEXT("ES0113900J37"), TEXT("55"), TEXT("10")}, TEXT("10"), TEXT("1"), TEXT("SANTANDER SA"),
	        TEXT("Mayor de"), TEXT("ButGrafico"), TEXT("10,0000"), 0},
	    {"price just above it", {1, 0, TEXT("ES0113900J37"), TEXT("55"), TEXT("10")}, TEXT("10,0001"), TEXT("1"), TEXT("SANTANDER SA"),
	        TEXT("Mayor de"), TEXT("ButGrafico"), TEXT("10,0000"), 1},
	    {"below: price equal", {1, 1, TEXT("ES0113900J37"), TEXT("55"), TEXT("12,5")}, TEXT("12,5"), TEXT("1"), TEXT("SANTANDER SA"),
	        TEXT("Menor de"), TEXT("ButGrafico"), TEXT("12,5000"), 0},
	    {"below: price just under", {1, 1, TEXT("ES0113900J37"), TEXT("55"), TEXT("12,5")}, TEXT("12,4999"), TEXT("1"),
	        TEXT("SANTANDER SA"), TEXT("Menor de"), TEXT("ButGrafico"), TEXT("12,5000"), 1},
	    {"volume equal to the threshold", {1, 2, TEXT("ES0113900J37"), TEXT("55"), TEXT("1.000")}, TEXT("12"), TEXT("1.000"),
	        TEXT("SANTANDER SA"), TEXT("Volumen >"), TEXT("ButGrafico"), TEXT("1.000"), 0},
	    {"volume above it", {1, 2, TEXT("ES0113900J37"), TEXT("55"), TEXT("1.000")}, TEXT("12"), TEXT("1.001"), TEXT("SANTANDER SA"),
	        TEXT("Volumen >"), TEXT("ButGrafico"), TEXT("1.000"), 1},
	    {"forum, count 0: the layout's text", {1, 4, TEXT("ES0113900J37"), TEXT("55"), TEXT("0")}, TEXT("12"), TEXT("1"),
	        TEXT("SANTANDER SA"), TEXT("Foro Nuevo"), TEXT("ButChat1"), TEXT("-"), 0},
	    {"forum, count 3", {1, 4, TEXT("ES0113900J37"), TEXT("55"), TEXT("3")}, TEXT("12"), TEXT("1"), TEXT("SANTANDER SA"),
	        TEXT("Foro Nuevo"), TEXT("ButChat1"), TEXT("3"), 1},
	    {"trades, count 3", {1, 5, TEXT("ES0113900J37"), TEXT("55"), TEXT("3")}, TEXT("12"), TEXT("1"), TEXT("SANTANDER SA"),
	        TEXT("Venta Nueva"), TEXT("ButTicks1"), TEXT("3"), 1},
	    {"news", {1, 6, TEXT("N"), TEXT("N")}, TEXT("12"), TEXT("1"), TEXT("Noticias"), TEXT("Noticia Nueva"), TEXT("-"), TEXT("-"), 0},
	    {"private messages", {1, 7, TEXT("7"), TEXT("yo")}, TEXT("12"), TEXT("1"), TEXT("Privados"), TEXT("Privado Nuevo"),
	        TEXT("ButChat1"), TEXT("-"), 0},
	    {"a user's forum messages, count 3", {1, 8, TEXT("31"), U, TEXT("3")}, TEXT("12"), TEXT("1"), U, TEXT("Mensaje Usuario"),
	        TEXT("ButChat1"), TEXT("3"), 1},
	    {"a user connected", {1, 9, TEXT("31"), U}, TEXT("12"), TEXT("1"), U, TEXT("Conectado"), TEXT("ButChat1"), TEXT("-"), 0},
	    {"news of a value", {1, 10, TEXT("ES0113900J37"), TEXT("55")}, TEXT("12"), TEXT("1"), TEXT("SANTANDER SA"), TEXT("Noticia Nueva"),
	        TEXT("-"), TEXT("-"), 0},
	    {"kind 3: the name only", {1, 3, TEXT("ES0113900J37"), TEXT("55")}, TEXT("12"), TEXT("1"), TEXT("SANTANDER SA"), TEXT(""),
	        TEXT("-"), TEXT("-"), 0},
	};
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(C.Caso);
		// The same SANTANDER quote goes with each case, also where the key is a user or news.
		// Those rows must take their name from elsewhere, for example "Ana" from the detail field.
		UUserWidAlarmaRow* F = UnaFila(C.Alarma, Quote(C.Ultimo, C.Volumen));
		ASSERT_NE(F, nullptr);
		EXPECT_EQ(TextoDe(F, TEXT("TextNombre")), C.Nombre);
		EXPECT_EQ(TextoDe(F, TEXT("TextTipoAlarma")), C.Palabra);
		EXPECT_EQ(Boton(F), C.Boton);
		EXPECT_EQ(TextoDe(F, TEXT("TextAlarma")), C.TextoAlarma);
		EXPECT_EQ(F->Resaltada, C.Resaltada);
		// Without a highlight the expected colour is read from the row itself, so this check holds
		// for whatever plain colour the row was given.
		EXPECT_EQ(ColorFondo(F, TEXT("BorderNombre")), ComoBorde(C.Resaltada ? Naranja : F->ColorFondo));
		// Kinds 0, 1 and 2 compare a price or a volume, so they show the quote's figures. For the
		// others the last price must be empty even when the reply quotes their value.
		const bool bCifras = C.Alarma.Tipo <= 2;
		EXPECT_EQ(TextoDe(F, TEXT("TextUltimo")).IsEmpty(), !bCifras) << "figures only for price and volume alarms";
	}
}

TEST_F(FAlarmaFila, TheFiguresAreWrittenTheSpanishWay)
{
	// The first four fields are written as the server sends them, with a comma for decimals and
	// dots for thousands. The last four are the texts the row must show: prices with four
	// decimals, the change with two and the hour without its date.
	const struct
	{
		FString Ultimo;
		FString Anterior;
		FString Volumen;
		FString Hora;
		FString TextoUltimo;
		FString Dif;
		FString TextoVolumen;
		FString TextoHora;
	} Casos[] = {
	    {TEXT("12,5"), TEXT("10"), TEXT("1.200.000"), TEXT("2024-03-05 09:05:07"), TEXT("12,5000"), TEXT("25,00%"), TEXT("1.200.000"),
	        TEXT("09:05:07")},
	    {TEXT("10,1234"), TEXT("10"), TEXT("0"), TEXT("2024-03-05 23:59:59"), TEXT("10,1234"), TEXT("1,23%"), TEXT("0"), TEXT("23:59:59")},
	    // A previous close of 0 is no change, never an infinite one.
	    {TEXT("3"), TEXT("0"), TEXT("999"), TEXT("2024-03-05 17:30:00"), TEXT("3,0000"), TEXT("0,00%"), TEXT("999"), TEXT("17:30:00")},
	};
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(C.TextoUltimo.ToUtf8());
		// A default FAlarma is of kind 0, one of the kinds that show figures; with a kind above 2
		// these cells would be empty.
		UUserWidAlarmaRow* F = UnaFila(FAlarma{}, Quote(C.Ultimo, C.Volumen, C.Anterior, C.Hora));
		ASSERT_NE(F, nullptr);
		EXPECT_EQ(TextoDe(F, TEXT("TextUltimo")), C.TextoUltimo);
		// The change is measured against the previous close: 12,5 over 10 is 2,5 / 10, so 25,00%,
		// and 10,1234 over 10 is 1,234%, shown as 1,23%.
		EXPECT_EQ(TextoDe(F, TEXT("TextDif")), C.Dif);
		EXPECT_EQ(TextoDe(F, TEXT("TextVolumen")), C.TextoVolumen);
		EXPECT_EQ(TextoDe(F, TEXT("TextHora")), C.TextoHora);
	}
}

TEST_F(FAlarmaFila, ALiveQuoteFlashesThePriceRowsOfItsValueForHalfASecondAndNoOther)
{
	Ventana = AbreAlarmas();
	ASSERT_NE(Ventana, nullptr);
	// Rows 0 and 1 are price alarms on the quoted value, the second with its code in lower case.
	// Rows 2 and 3 are counting kinds on the same value, and row 4 is a price alarm on the same
	// code at market 22, so those three must stay still.
	RespondeAlarmas(Respuesta(
	    {FAlarma{1, 0, TEXT("ES0113900J37"), TEXT("55"), TEXT("12")}, FAlarma{2, 1, TEXT("es0113900j37"), TEXT("55"), TEXT("5")},
	        FAlarma{3, 4, TEXT("ES0113900J37"), TEXT("55"), TEXT("0")}, FAlarma{4, 5, TEXT("ES0113900J37"), TEXT("55"), TEXT("0")},
	        FAlarma{5, 0, TEXT("ES0113900J37"), TEXT("22"), TEXT("1")}},
	    {Quote(TEXT("11"))}));
	ASSERT_EQ(Ventana->Filas.Num(), 5);
	// Taken before the live quote, to prove later that a price leaves the texts of the counting
	// rows as they were.
	const FString OtrasAntes[] = {TextoDe(FilaDe(Ventana, 2), TEXT("TextAlarma")), TextoDe(FilaDe(Ventana, 3), TEXT("TextAlarma"))};

	// FinDestello holds the world time at which the flash ends, and 0 means no flash. The clock is
	// read just before the quote, with no step between them, so the end must be exactly half a
	// second later.
	const float T0 = Ahora();
	// Both things change at once: the price goes from 11 to 12,5 and the hour from 09:05:07 to
	// 09:06:00, so both cells flash.
	Ventana->ActualizaValor(Vivo(TEXT("ES0113900J37"), 12.5f, FDateTime(2024, 3, 5, 9, 6, 0)));
	for (const int32 I : {0, 1})
	{
		SCOPED_TRACE(I);
		const UUserWidAlarmaRow* F = FilaDe(Ventana, I);
		EXPECT_FLOAT_EQ(F->FinDestello, T0 + 0.5f);
		EXPECT_FLOAT_EQ(F->FinDestelloHora, T0 + 0.5f);
		EXPECT_EQ(ColorFondo(F, TEXT("BorderUltimo")), ComoBorde(Verde));
		EXPECT_EQ(ColorContenido(F, TEXT("BorderUltimo")), ComoBorde(FColor::White));
		EXPECT_EQ(TextoDe(F, TEXT("TextUltimo")), TEXT("12,5000"));
		EXPECT_EQ(TextoDe(F, TEXT("TextHora")), TEXT("09:06:00"));
	}
	EXPECT_EQ(FilaDe(Ventana, 0)->Resaltada, 1) << "12,5 is above 12";
	// This one is a "below" alarm with threshold 5, and 12,5 is not under it: a row can flash
	// without being highlighted.
	EXPECT_EQ(FilaDe(Ventana, 1)->Resaltada, 0);
	for (const int32 I : {2, 3, 4})
	{
		EXPECT_EQ(FilaDe(Ventana, I)->FinDestello, 0.f) << I;
	}
	EXPECT_EQ(TextoDe(FilaDe(Ventana, 2), TEXT("TextAlarma")), OtrasAntes[0]);
	EXPECT_EQ(TextoDe(FilaDe(Ventana, 3), TEXT("TextAlarma")), OtrasAntes[1]);
	EXPECT_TRUE(TextoDe(FilaDe(Ventana, 2), TEXT("TextUltimo")).IsEmpty());

	// Still flashing before half a second, over once it passed.
	FUIDriver::AdvanceTime(0.4);
	// 0.4 s have passed here and 0.6 s at the next check, a tenth on either side of the end, so
	// one frame more or less does not decide the result.
	EXPECT_NE(FilaDe(Ventana, 0)->FinDestello, 0.f);
	FUIDriver::AdvanceTime(0.2);
	for (const int32 I : {0, 1})
	{
		const UUserWidAlarmaRow* F = FilaDe(Ventana, I);
		EXPECT_EQ(F->FinDestello, 0.f) << I;
		EXPECT_EQ(F->FinDestelloHora, 0.f) << I;
		EXPECT_NE(ColorFondo(F, TEXT("BorderUltimo")), ComoBorde(Verde)) << I;
	}

	// The same price at a new time flashes the time alone.
	const float T1 = Ahora();
	// The price repeats the 12,5 the row already has and only the hour moves on, from 09:06 to
	// 09:07, so FinDestello must stay at 0.
	Ventana->ActualizaValor(Vivo(TEXT("ES0113900J37"), 12.5f, FDateTime(2024, 3, 5, 9, 7, 0)));
	EXPECT_EQ(FilaDe(Ventana, 0)->FinDestello, 0.f);
	EXPECT_FLOAT_EQ(FilaDe(Ventana, 0)->FinDestelloHora, T1 + 0.5f);
	EXPECT_EQ(ColorFondo(FilaDe(Ventana, 0), TEXT("BorderHora")), ComoBorde(FColor(160, 160, 160, 255)));
	EXPECT_EQ(TextoDe(FilaDe(Ventana, 0), TEXT("TextHora")), TEXT("09:07:00"));
}

TEST_F(FAlarmaFila, EventsCountOnTheirRowsAndSeeingThemClearsTheCount)
{
	Ventana = AbreAlarmas();
	ASSERT_NE(Ventana, nullptr);
	// The first forum row starts at 3 to show that events add to the reply's count. The two trade
	// rows differ only in their market, 55 and 22, and the last row follows user 31 and not a
	// value.
	RespondeAlarmas(
	    Respuesta({FAlarma{1, 4, TEXT("ES0113900J37"), TEXT("55"), TEXT("3")}, FAlarma{2, 5, TEXT("ES0113900J37"), TEXT("55"), TEXT("0")},
	                  FAlarma{3, 5, TEXT("ES0113900J37"), TEXT("22"), TEXT("0")}, FAlarma{4, 8, TEXT("31"), TEXT("Ana"), TEXT("0")}},
	        {Quote(TEXT("11"))}));
	ASSERT_EQ(Ventana->Filas.Num(), 4);
	// One message serves both kinds of notice: AvisaForoNuevo finds its row by the code, ignoring
	// case, and AvisaMensajeUsuario finds its row by the user's number, 31.
	FMensajeForo Foro;
	Foro.ISIN = TEXT("es0113900j37");
	Foro.IdUsuario = 31;
	Ventana->AvisaForoNuevo(Foro);
	EXPECT_EQ(TextoDe(FilaDe(Ventana, 0), TEXT("TextAlarma")), TEXT("4"));
	// Market 99 belongs to neither trade row, yet both go from 0 to 1. Live prices differ in this,
	// as they do have to match the market.
	Ventana->AvisaVentaNueva(Vivo(TEXT("ES0113900J37"), 1.f, FDateTime(), TEXT("99")));
	EXPECT_EQ(TextoDe(FilaDe(Ventana, 1), TEXT("TextAlarma")), TEXT("1")) << "the market is not compared";
	EXPECT_EQ(TextoDe(FilaDe(Ventana, 2), TEXT("TextAlarma")), TEXT("1"));
	EXPECT_EQ(FilaDe(Ventana, 2)->Resaltada, 1);
	Ventana->AvisaMensajeUsuario(Foro);
	EXPECT_EQ(TextoDe(FilaDe(Ventana, 3), TEXT("TextAlarma")), TEXT("1"));
	EXPECT_EQ(ColorFondo(FilaDe(Ventana, 3), TEXT("BorderNombre")), ComoBorde(Naranja));

	// The code and the kind together choose what is cleared. Row 1 has the same code with kind 5,
	// so its count of 1 and its highlight remain.
	Ventana->AlarmaVista(TEXT("ES0113900J37"), 4);
	// Clearing writes a "0", while a forum row that arrives with a count of 0 keeps the layout's
	// "-".
	EXPECT_EQ(TextoDe(FilaDe(Ventana, 0), TEXT("TextAlarma")), TEXT("0"));
	EXPECT_EQ(FilaDe(Ventana, 0)->Resaltada, 0);
	EXPECT_EQ(ColorFondo(FilaDe(Ventana, 0), TEXT("BorderNombre")), ComoBorde(FilaDe(Ventana, 0)->ColorFondo));
	EXPECT_EQ(FilaDe(Ventana, 1)->Resaltada, 1) << "another kind keeps its count";
}

TEST_F(FAlarmaFila, ATogglePressSendsTheStateItTakesAndAFailedRequestPutsItBack)
{
	Ventana = AbreAlarmas();
	ASSERT_NE(Ventana, nullptr);
	Juego->Alarmas.Empty();
	// Id 41 must reappear in each request's IdAlar, and the options 1, 0, 0 are the Antes values
	// of the table below.
	RespondeAlarmas(Respuesta({FAlarma{41, 0, TEXT("ES0113900J37"), TEXT("55"), TEXT("12"), 1, 0, 0}}, {Quote(TEXT("11"))}));
	UUserWidAlarmaRow* F = FilaDe(Ventana, 0);
	ASSERT_NE(F, nullptr);
	EXPECT_FALSE(ImagenVisible(Toggle(F, TEXT("WidUserToogleAviso")))) << "on: the image hidden";
	EXPECT_TRUE(ImagenVisible(Toggle(F, TEXT("WidUserToogleTop"))));
	// Done once before the toggles are clicked by their path, with two frames for the screen to
	// follow.
	F->PonerOpciones(1);
	FUIDriver::AdvanceTime(2.f / 60.f);
	// Campo points to the member that each toggle changes, so one loop checks all three. Codigo is
	// the status to answer with, where 0 stands for a request that gets no response. Each case has
	// its own field, so what one leaves does not disturb the next.
	const struct
	{
		const TCHAR* Toggle;
		const TCHAR* Estado;
		int32 FDatosAlarma::*Campo;
		int32 Antes;
		int32 Codigo;
	} Casos[] = {
	    {TEXT("WidUserToogleAviso"), TEXT("AlarModAviso"), &FDatosAlarma::Aviso, 1, 200},
	    {TEXT("WidUserToogleTop"), TEXT("AlarModTop"), &FDatosAlarma::Top, 0, 500},
	    {TEXT("WidUserToogleEmail"), TEXT("AlarModEmail"), &FDatosAlarma::Email, 0, 0},
	};
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(FString(C.Estado).ToUtf8());
		// Old requests and the last notice are dropped, so that the search by Estado and the final
		// check on AvisoActual see only what this press caused.
		Transporte->Reset();
		Juego->AvisoActual.Reset();
		const int32 Nuevo = C.Antes == 1 ? 0 : 1;
		ASSERT_TRUE(FUIDriver::Click(FString(TEXT("WidgetVetanaPC/WidgetAlarmas/ScrollValores/#1/")) + C.Toggle + TEXT("/Button")));
		// The request is left unanswered for now. The checks up to the reply therefore show that
		// the new state is put in place before the server has confirmed it.
		const int32 I = Transporte->FindPendingByUrlPart(C.Estado);
		ASSERT_NE(I, INDEX_NONE);
		EXPECT_EQ((*Transporte)[I].Url,
		    FString::Printf(
		        TEXT("http://datos.prueba/CotizacionComprar?Tipo=Unreal&Estado=%s&Uk=clave&ik=7&IdAlar=41&Valor=%d"), C.Estado, Nuevo));
		EXPECT_EQ(Ventana->Filas[0].Alarma.*C.Campo, Nuevo);
		ASSERT_EQ(Juego->Alarmas.Num(), 1);
		EXPECT_EQ(Juego->Alarmas[0].*C.Campo, Nuevo) << "the game instance's copy follows at once";
		// The image is shown when the option is off, so a new value of 0 must make it visible.
		EXPECT_EQ(ImagenVisible(Toggle(F, C.Toggle)), Nuevo == 0) << "the toggle flipped after the press";
		if (C.Codigo == 0)
		{
			ASSERT_TRUE(Transporte->Fail(I));
		}
		else
		{
			ASSERT_TRUE(Transporte->Respond(I, C.Codigo, TEXT("0")));
		}
		FUIDriver::AdvanceTime(2.f / 60.f);
		// Only status 200 keeps the change: Aviso stays at 0, while Top goes from 1 back to 0
		// after the 500 and Email does the same after the failure. Both copies and the toggle must
		// agree on it.
		const int32 Queda = C.Codigo == 200 ? Nuevo : C.Antes;
		EXPECT_EQ(Ventana->Filas[0].Alarma.*C.Campo, Queda);
		EXPECT_EQ(Juego->Alarmas[0].*C.Campo, Queda);
		EXPECT_EQ(ImagenVisible(Toggle(F, C.Toggle)), Queda == 0);
		EXPECT_EQ(Juego->AvisoActual.IsValid(), C.Codigo == 0) << "only no response shows the notice";
	}
}

TEST_F(FAlarmaFila, TheThemeHoverAndColumnsAndTheScreenshotsLightAndDark)
{
	Ventana = AbreAlarmas();
	ASSERT_NE(Ventana, nullptr);
	ASSERT_NE(Marco, nullptr);
	Marco->PonerTamano(760, 420);
	// With the last price at 12,34 the first row is highlighted, being above 12, and the second is
	// not, as it is not below 11,5. The hover checks further on need one row of each sort.
	RespondeAlarmas(Respuesta(
	    {FAlarma{1, 0, TEXT("ES0113900J37"), TEXT("55"), TEXT("12")}, FAlarma{2, 1, TEXT("ES0113900J37"), TEXT("55"), TEXT("11,5")},
	        FAlarma{3, 2, TEXT("ES0113900J37"), TEXT("55"), TEXT("500.000")}, FAlarma{4, 4, TEXT("ES0113900J37"), TEXT("55"), TEXT("2")},
	        FAlarma{5, 5, TEXT("ES0113900J37"), TEXT("55"), TEXT("0")}, FAlarma{6, 8, TEXT("31"), TEXT("Ana"), TEXT("1")},
	        FAlarma{7, 7, TEXT("7"), TEXT("demo")}},
	    {Quote(TEXT("12,34"), TEXT("1.200.000"), TEXT("12,1"))}));
	ASSERT_EQ(Ventana->Filas.Num(), 7);
	FilaDe(Ventana, 1)->PonerOpciones(1);
	FUIDriver::AdvanceTime(2.f / 60.f);
	// A fill of 2 is the wide layout's share for this column; the narrow one gives it 0.01, which
	// leaves it almost no width.
	EXPECT_FLOAT_EQ(ShellUtil::Hijo<UGridPanel>(FilaDe(Ventana, 0), TEXT("GridPanel"))->ColumnFill[3], 2.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("alarmas-claro.png")));

	// The switch is pressed on the frame, and the window inside and its existing rows must follow.
	// The caption then names the theme the next press would give.
	Marco->ButDark();
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(Ventana->Oscuro, 1);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextDark")), TEXT("Light"));
	UUserWidAlarmaRow* F = FilaDe(Ventana, 1);
	EXPECT_EQ(F->ColorFondo, FColor(0xff141414u));
	// The handlers are called directly with an empty geometry and event, so the result does not
	// depend on where the pointer is.
	F->OnMouseEnterBlu(FGeometry(), FPointerEvent());
	EXPECT_EQ(ColorFondo(F, TEXT("BorderNombre")), ComoBorde(FColor(0xff5a5a5au)));
	F->OnMouseLeaveBlu(FGeometry(), FPointerEvent());
	EXPECT_EQ(ColorFondo(F, TEXT("BorderNombre")), ComoBorde(FColor(0xff141414u)));
	F = FilaDe(Ventana, 0);
	// The next check means something only on a highlighted row, so the test stops here if the row
	// is not one.
	ASSERT_EQ(F->Resaltada, 1);
	F->OnMouseEnterBlu(FGeometry(), FPointerEvent());
	EXPECT_EQ(ColorFondo(F, TEXT("BorderNombre")), ComoBorde(Naranja)) << "a highlighted row stays orange";
	F->OnMouseLeaveBlu(FGeometry(), FPointerEvent());
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("alarmas-oscuro.png")));

	// Narrow: the columns 3 to 5 give way; the frame's large text is 1, its third size is not.
	Marco->PonerTamano(560, 420);
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_FLOAT_EQ(ShellUtil::Hijo<UGridPanel>(FilaDe(Ventana, 0), TEXT("GridPanel"))->ColumnFill[3], 0.01f);
	// The window's own grid has to change together with those of the rows, or its columns would no
	// longer line up with theirs.
	EXPECT_FLOAT_EQ(ShellUtil::Hijo<UGridPanel>(Ventana, TEXT("GridPanel"))->ColumnFill[5], 0.01f);
	// The size is set by hand to a third value to show that the button goes from 2 to 0 and not on
	// to 3. The caption again names the next size.
	Ventana->Grande = 2;
	Ventana->ButLarge();
	EXPECT_EQ(Ventana->Grande, 0);
	EXPECT_EQ(TextoDe(Ventana, TEXT("TextButLarge")), TEXT("Large"));
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("alarmas-oscuro-estrecha.png")));
}
