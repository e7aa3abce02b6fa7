// The trade dialog: its four set-ups, the preview of value, gain and return, the request of each
// mode, and what its replies do.
#include "CarteraPrueba.h"

#include <functional>

using namespace PruebaCartera;

namespace
{
	// Logs in with three portfolios, opens the dialog in any of its four modes and types into its
	// controls as a user would. Mode 0 is a buy, 1 a sale, 2 a change to an open position and 3 a
	// change to a closed result.
	class FDialogoComprar : public FCarteraPrueba
	{
	protected:
		void SetUp() override
		{
			FCarteraPrueba::SetUp();
			Juego->Logeado = 1;
			Juego->IkUser = TEXT("clave");
			Juego->Personaje.IdUser = 7;
			Juego->UrlServidor = TEXT("http://datos.prueba");
			// Two portfolios share a name.
			for (const auto& [Nombre, Id] : {std::pair{TEXT("Uno"), 1}, std::pair{TEXT("Dos"), 2}, std::pair{TEXT("Dos"), 3}})
			{
				// The list owns its entries through unique pointers, so each is filled and then
				// moved in. Ids 1, 2 and 3 land at positions 0, 1 and 2: an id is one more than
				// its position, so confusing the two shows up in the tests.
				TUniquePtr<FDatosCartera> C = MakeUnique<FDatosCartera>();
				C->Nombre = Nombre;
				C->IdCartera = Id;
				Juego->Carteras.Add(std::move(C));
			}
		}

		// Removes any trade dialog still on screen, working on a copy of the widget list because
		// removal changes the viewport. The sale at the end of the screenshot test relies on this.
		void TearDown() override
		{
			for (UUserWidget* W : TArray<UUserWidget*>(FSlateApplication::Get().GetViewportWidgets()))
			{
				if (Cast<UUserWidDialogoComprar>(W))
				{
					W->RemoveFromParent();
				}
			}
			FCarteraPrueba::TearDown();
		}

		// The last price has a different role in each mode: the proposed price in a buy or a sale,
		// the current price when modifying a position, and no role in a result, which has its own
		// sale price.
		static FDatosGrafico Santander(float Ultimo)
		{
			FDatosGrafico V = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
			V.Ultimo = Ultimo;
			return V;
		}

		// A position or result in a portfolio.
		static FDatosCartera Registro(int32 Id, int32 Cartera, int32 Titulos, float Compra, float Venta, float Comisiones, float Dividendos,
		    FDateTime Fecha = FDateTime(2024, 3, 5, 10, 30, 0))
		{
			// Open positions are given a sale price of 0 in these tests; results carry a real one.
			FDatosCartera R;
			R.IdPosicion = Id;
			R.IdCartera = Cartera;
			R.Titulos = Titulos;
			R.PrecioCompra = Compra;
			R.PrecioVenta = Venta;
			R.Comisiones = Comisiones;
			R.Dividendos = Dividendos;
			R.FechaCompra = Fecha;
			return R;
		}

		// Opens the dialog in a mode as its openers do: the HUD for a buy, a new dialog otherwise.
		UUserWidDialogoComprar* Abre(int32 Modo, const FDatosGrafico& Valor, const FDatosCartera& R = FDatosCartera())
		{
			// A buy ignores the record, since there is no position yet.
			if (Modo == 0)
			{
				Hud->AbrirDialogoComprar(&Valor);
			}
			else
			{
				UClass* Clase = LoadClass<UUserWidget>(nullptr, UUserWidCartera::RutaDialogoComprar);
				UUserWidDialogoComprar* D = Clase ? CreateWidget<UUserWidDialogoComprar>(Hud->GetWorld(), Clase) : nullptr;
				if (D == nullptr)
				{
					// Recorded by hand because an ASSERT cannot be used in a function that returns
					// a pointer.
					ADD_FAILURE() << "no trade dialog";
					return nullptr;
				}
				// Indexed by mode, so the empty first entry holds the place of the buy and keeps
				// the others at 1, 2 and 3. The lambdas hold references to the arguments and are
				// called at once, while those are alive.
				const std::function<void()> SetUps[] = {[] {}, [&] { D->AbrirVender(Valor, R); }, [&] { D->AbrirModificar(Valor, R); },
				    [&] { D->AbrirModificarResultado(Valor, R); }};
				SetUps[Modo]();
				// Shown after the set-up, so the controls are filled before the dialog appears.
				Hud->MuestraEnCaja(D);
			}
			FUIDriver::AdvanceTime(2.f / 60.f);
			// Looked up again on screen, so both routes return the dialog that is really
			// displayed.
			UUserWidDialogoComprar* D = EnPantalla<UUserWidDialogoComprar>();
			EXPECT_NE(D, nullptr);
			return D;
		}

		// Typed into a spin box and committed, as the user does.
		static void Escribe(const TCHAR* Spin, const FString& Texto)
		{
			// A failed assertion leaves only this helper; the calling test goes on and fails at
			// its own checks.
			ASSERT_TRUE(FUIDriver::Type(FString(TEXT("DialogoComprar/")) + Spin, Texto)) << FString(Spin).ToUtf8();
			// Enter commits the typed text to the spin box, and the frame after it lets the change
			// be handled.
			FUIDriver::PressKey(EKeys::Enter);
			FUIDriver::AdvanceTime(1.f / 60.f);
		}

		// Each part is committed separately, so the date passes through mixed states on the way.
		// The three boxes are not checked against each other, which lets a test enter 31/4/2024.
		static void Fecha(int32 Dia, int32 Mes, int32 Ano)
		{
			Escribe(TEXT("SpinDia"), FString::FromInt(Dia));
			Escribe(TEXT("SpinMes"), FString::FromInt(Mes));
			Escribe(TEXT("SpinAno"), FString::FromInt(Ano));
		}

		// Joins value, gain and return into one text. An untouched buy gives three empty parts, so
		// only the separators remain.
		static FString Preview(const UUserWidDialogoComprar* D)
		{
			return TextoCaja(D, TEXT("EditableCoste")) + TEXT(" | ") + TextoCaja(D, TEXT("EditablePlus")) + TEXT(" | ") +
			       TextoCaja(D, TEXT("EditableRenta"));
		}

		// The request the confirm button sent; empty when none went out.
		FString Enviada()
		{
			const int32 I = Transporte->FindPendingByUrlPart(TEXT("/CotizacionComprar"));
			return I == INDEX_NONE ? FString() : (*Transporte)[I].Url;
		}
	};
}

TEST_F(FDialogoComprar, EachSetUpFillsItsControlsAndPicksThePortfolioById)
{
	const FDatosGrafico V = Santander(10.5f);
	const struct
	{
		int32 Modo;
		FDatosCartera R;
		const TCHAR* Boton;
		const TCHAR* Cabecera;
		const TCHAR* EtiquetaPrecio;
		const TCHAR* EtiquetaActual;
		// Actual is what the second price box shows, which is the buy price in a sale or a result.
		// In the sale below Precio is the last price, 10.5, and Actual the record's 10.
		float Precio, Actual, Titulos, Comisiones, Dividendos;
		int32 Dia, Mes, Ano;
		// A position in the list, not an id: the sale's portfolio id 3 must select position 2,
		// although position 1 has the same name.
		int32 Cartera;
		// A buy cannot have dividends yet, and a sale cannot move to another portfolio, so those
		// controls are disabled.
		bool bDividendos, bCombo;
	} Casos[] = {
	    // The first portfolio of the list; today's date; dividends off.
	    {0, {}, TEXT("Comprar"), TEXT("Comprar SANTANDER SA"), TEXT("Precio Compra:"), TEXT("Precio Actual:"), 10.5f, 10.5f, 0, 0, 0,
	        FDateTime::Now().GetDay(), FDateTime::Now().GetMonth(), FDateTime::Now().GetYear(), 0, false, true},
	    // The second of the two "Dos", by its id; the combo box fixed.
	    {1, Registro(11, 3, 100, 10.f, 0.f, 12.f, 30.f), TEXT("Vender"), TEXT("Vender SANTANDER SA"), TEXT("Precio Venta:"),
	        TEXT("Precio Compra:"), 10.5f, 10.f, 100, 12, 30, FDateTime::Now().GetDay(), FDateTime::Now().GetMonth(),
	        FDateTime::Now().GetYear(), 2, true, false},
	    {2, Registro(12, 2, 40, 9.25f, 0.f, 5.f, 0.f), TEXT("Modificar"), TEXT("Modificar SANTANDER SA"), TEXT("Precio Compra:"),
	        TEXT("Precio Actual:"), 9.25f, 10.5f, 40, 5, 0, 5, 3, 2024, 1, true, true},
	    {3, Registro(13, 1, 50, 8.f, 11.f, 3.f, 7.f, FDateTime(2023, 12, 31)), TEXT("Modificar"), TEXT("Modificar SANTANDER SA"),
	        TEXT("Precio Venta:"), TEXT("Precio Compra:"), 11.f, 8.f, 50, 3, 7, 31, 12, 2023, 0, true, true},
	};
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(C.Modo);
		UUserWidDialogoComprar* D = Abre(C.Modo, V, C.R);
		ASSERT_NE(D, nullptr);
		EXPECT_EQ(D->Modo, C.Modo);
		// The position's id, which the requests of modes 1 to 3 send as IdVal; a buy has none to
		// send.
		EXPECT_EQ(D->IdVal, C.R.IdPosicion);
		EXPECT_EQ(D->ISIN, V.ISIN);
		EXPECT_EQ(D->Plaza, V.Plaza);
		EXPECT_EQ(TextoCaja(D, TEXT("TextComprar")), C.Boton);
		EXPECT_EQ(TextoCaja(D, TEXT("TextCabecera")), C.Cabecera);
		EXPECT_EQ(TextoCaja(D, TEXT("TextPrecioCompra")), C.EtiquetaPrecio);
		EXPECT_EQ(TextoCaja(D, TEXT("TextPrecioActual")), C.EtiquetaActual);
		EXPECT_FLOAT_EQ(ValorSpin(D, TEXT("SpinPrecio")), C.Precio);
		EXPECT_FLOAT_EQ(ValorSpin(D, TEXT("SpinPrecioActual")), C.Actual);
		EXPECT_FLOAT_EQ(ValorSpin(D, TEXT("SpinTitulos")), C.Titulos);
		EXPECT_FLOAT_EQ(ValorSpin(D, TEXT("SpinComisiones")), C.Comisiones);
		EXPECT_FLOAT_EQ(ValorSpin(D, TEXT("SpinDividendos")), C.Dividendos);
		EXPECT_EQ(ValorSpin(D, TEXT("SpinDia")), C.Dia);
		EXPECT_EQ(ValorSpin(D, TEXT("SpinMes")), C.Mes);
		EXPECT_EQ(ValorSpin(D, TEXT("SpinAno")), C.Ano);
		const UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(D, TEXT("ComboMenuCartera"));
		ASSERT_NE(Combo, nullptr);
		// Both entries named Dos must stay in the list; merging them would shift the positions
		// that map to ids.
		EXPECT_EQ(Combo->GetOptions(), TArray<FString>({TEXT("Uno"), TEXT("Dos"), TEXT("Dos")}));
		EXPECT_EQ(Combo->GetSelectedIndex(), C.Cartera);
		EXPECT_EQ(Combo->GetIsEnabled(), C.bCombo);
		EXPECT_EQ(ShellUtil::Hijo(D, TEXT("SpinDividendos"))->GetIsEnabled(), C.bDividendos);
		EXPECT_TRUE(ShellUtil::Hijo(D, TEXT("SpinPrecio"))->HasKeyboardFocus()) << "the price takes the keys";
		EXPECT_TRUE(Juego->TecladoShow);
		// The buy's preview waits for the user; the others show it at once.
		EXPECT_EQ(TextoCaja(D, TEXT("EditableCoste")).IsEmpty(), C.Modo == 0);
		D->ButCerrar();
		EXPECT_FALSE(Juego->TecladoShow);
		EXPECT_EQ(EnPantalla<UUserWidDialogoComprar>(), nullptr);
	}
}

// Value is shares times price plus dividends. Gain is value minus the buy cost and the
// commissions, and return is gain over that total outlay. For the sale: 100 × 9.50 + 30 = 980, the
// outlay is 100 × 10 + 12 = 1012, the gain is 980 - 1012 = -32, and -32 / 1012 is -3,16%.
TEST_F(FDialogoComprar, ThePreviewValuesTheOperationAndColoursItsGain)
{
	// Green for a gain, red for a loss, blue for exactly zero. Both boxes take their colour from
	// the gain: a position with no cost shows 0,00% in green, because its gain is 50 and its
	// return is not divided by zero.
	const FColor Verde(0, 150, 0), Rojo(255, 0, 0), Azul(0, 0, 255);
	const struct
	{
		const char* Que;
		int32 Modo;
		// In the result case this is 3, far from the sale price of 10, so a value of 500 proves
		// that the market price is not used.
		float Ultimo;
		FDatosCartera R;
		// Typed in a buy: price, shares, commissions.
		const TCHAR* Precio;
		const TCHAR* Titulos;
		const TCHAR* Comisiones;
		// Value, gain and return as Preview joins them, with a point for thousands and a comma for
		// decimals. The value is cut, not rounded: 1000 × 12.3459 = 12345.9 shows as 12.345.
		const TCHAR* Vista;
		FColor Color;
	} Casos[] = {
	    {"a buy of 100 at 10 with 12 of commissions, at 10.50 now", 0, 10.5f, {}, TEXT("10"), TEXT("100"), TEXT("12"),
	        TEXT("1.050 | 38 | 3,75%"), Verde},
	    {"a value above a thousand, cut to whole units", 0, 12.3459f, {}, TEXT("12.3459"), TEXT("1000"), TEXT("0"),
	        TEXT("12.345 | 0 | 0,00%"), Azul},
	    {"the sale of 100 bought at 10 (12 of commissions, 30 of dividends) at 9.50", 1, 9.5f, Registro(11, 1, 100, 10.f, 0.f, 12.f, 30.f),
	        nullptr, nullptr, nullptr, TEXT("980 | -32 | -3,16%"), Rojo},
	    {"a modification that gains exactly nothing", 2, 10.f, Registro(12, 1, 100, 9.5f, 0.f, 80.f, 30.f), nullptr, nullptr, nullptr,
	        TEXT("1.030 | 0 | 0,00%"), Azul},
	    {"a result sold above its buy", 3, 3.f, Registro(13, 2, 50, 8.f, 10.f, 20.f, 0.f), nullptr, nullptr, nullptr,
	        TEXT("500 | 80 | 19,05%"), Verde},
	    {"a gain at a cost of 0", 2, 5.f, Registro(14, 1, 10, 0.f, 0.f, 0.f, 0.f), nullptr, nullptr, nullptr, TEXT("50 | 50 | 0,00%"),
	        Verde},
	};
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		UUserWidDialogoComprar* D = Abre(C.Modo, Santander(C.Ultimo), C.R);
		ASSERT_NE(D, nullptr);
		// Null in the other modes, whose figures come from the record and are shown without
		// typing.
		if (C.Precio)
		{
			Escribe(TEXT("SpinPrecio"), C.Precio);
			Escribe(TEXT("SpinTitulos"), C.Titulos);
			Escribe(TEXT("SpinComisiones"), C.Comisiones);
		}
		EXPECT_EQ(Preview(D), C.Vista);
		EXPECT_EQ(ColorContenido(D, TEXT("BorderPlus")), ComoBorde(C.Color));
		EXPECT_EQ(ColorContenido(D, TEXT("BorderRenta")), ComoBorde(C.Color));
		D->ButCerrar();
	}
}

TEST_F(FDialogoComprar, OnlyThePriceSharesCommissionsAndDividendsRecompute)
{
	const struct
	{
		int32 Modo;
		const TCHAR* Spin;
		// Whether committing a 7 in this box must change the preview. In the sale, 7 of dividends
		// raises the value from 1000 to 1007.
		bool bCalcula;
	} Casos[] = {{0, TEXT("SpinPrecio"), true}, {0, TEXT("SpinTitulos"), true}, {0, TEXT("SpinComisiones"), true},
	    {0, TEXT("SpinPrecioActual"), false}, {0, TEXT("SpinDia"), false}, {0, TEXT("SpinMes"), false}, {0, TEXT("SpinAno"), false},
	    {1, TEXT("SpinDividendos"), true}, {1, TEXT("SpinPrecioActual"), false}};
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(FString(C.Spin).ToUtf8());
		UUserWidDialogoComprar* D = Abre(C.Modo, Santander(10.f), Registro(11, 1, 100, 10.f, 0.f, 0.f, 0.f));
		ASSERT_NE(D, nullptr);
		const FString Antes = Preview(D);
		Escribe(C.Spin, TEXT("7"));
		// Proves that the 7 arrived; otherwise an unchanged preview would say nothing about the
		// boxes that must not recompute.
		EXPECT_FLOAT_EQ(ValorSpin(D, C.Spin), 7.f);
		EXPECT_EQ(Preview(D) != Antes, C.bCalcula) << Preview(D).ToUtf8();
		D->ButCerrar();
	}
	// The portfolio changes nothing either.
	UUserWidDialogoComprar* D = Abre(0, Santander(10.f));
	ASSERT_NE(D, nullptr);
	ShellUtil::Hijo<UComboBoxString>(D, TEXT("ComboMenuCartera"))->SelectFromList(1);
	// A buy's preview stays blank until one of its figures is committed, and choosing a portfolio
	// is not enough.
	EXPECT_EQ(Preview(D), TEXT(" |  | "));
}

TEST_F(FDialogoComprar, EachModeSendsItsRequestWithThePortfoliosId)
{
	// Each reserved character in the codes must be encoded: the blank as %20, the ampersand as
	// %26, the equals sign as %3D and the slash as %2F. The slashes of the date are sent as they
	// are.
	FDatosGrafico Raro = Santander(10.f);
	Raro.ISIN = TEXT("ES01 X&Plaza=9");
	Raro.Plaza = TEXT("5/5");
	const FString Sesion = TEXT("&Uk=clave&ik=7");
	const struct
	{
		const char* Que;
		int32 Modo;
		FDatosGrafico Valor;
		FDatosCartera R;
		const TCHAR* Precio;
		// Commissions go out as whole numbers, rounded to the nearest: 12.4 is sent as 12 and 12.6
		// as 13.
		const TCHAR* Comisiones;
		int32 Dia, Mes, Ano;
		// The list position to choose, or -1 to keep what the set-up selected. Position 2 is sent
		// as IdCartera=3.
		int32 Cartera;
		FString Ruta;
	} Casos[] = {
	    {"a buy: four decimals and a decimal point, whole shares and commissions, no dividends", 0, Santander(10.f), {}, TEXT("10.5"),
	        TEXT("12.4"), 5, 3, 2024, -1,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=Com&ISIN=ES0113900J37&Plaza=55&Precio=10.5000&Titulos=0&Comisiones=12&Fecha=5/3/"
	             "2024&IdCartera=1") +
	            Sesion},
	    {"a buy of codes that would add parameters", 0, Raro, {}, TEXT("3"), TEXT("12.6"), 31, 4, 2024, 2,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=Com&ISIN=ES01%20X%26Plaza%3D9&Plaza=5%2F5&Precio=3.0000&Titulos=0&Comisiones=13&"
	             "Fecha=31/4/2024&IdCartera=3") +
	            Sesion},
	    {"a sale of the second portfolio of a shared name", 1, Santander(9.5f), Registro(11, 3, 100, 10.f, 0.f, 12.f, 30.f), nullptr,
	        nullptr, 7, 11, 2025, -1,
	        TEXT(
	            "/CotizacionComprar?Tipo=Unreal&Estado=VenUnReal&IdVal=11&Precio=9.5000&Titulos=100&Comisiones=12&Dividendos=30&Fecha=7/11/"
	            "2025&IdCartera=3") +
	            Sesion},
	    {"a position moved to the first portfolio", 2, Santander(9.5f), Registro(12, 2, 40, 9.25f, 0.f, 5.f, 0.f), nullptr, nullptr, 5, 3,
	        2024, 0,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=ModUnReal&IdVal=12&Precio=9.2500&Titulos=40&Comisiones=5&Dividendos=0&Fecha=5/3/"
	             "2024&IdCartera=1") +
	            Sesion},
	    {"a result", 3, Santander(9.5f), Registro(13, 2, 50, 8.f, 11.f, 3.f, 7.f), nullptr, nullptr, 5, 3, 2024, -1,
	        TEXT(
	            "/CotizacionComprar?Tipo=Unreal&Estado=ModResUnReal&IdVal=13&Precio=11.0000&Titulos=50&Comisiones=3&Dividendos=7&Fecha=5/3/"
	            "2024&IdCartera=2") +
	            Sesion},
	};
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		// Cleared before the dialog opens, so the count of pending requests below also shows that
		// opening sends nothing.
		Transporte->Reset();
		UUserWidDialogoComprar* D = Abre(C.Modo, C.Valor, C.R);
		ASSERT_NE(D, nullptr);
		if (C.Precio)
		{
			Escribe(TEXT("SpinPrecio"), C.Precio);
			Escribe(TEXT("SpinComisiones"), C.Comisiones);
		}
		Fecha(C.Dia, C.Mes, C.Ano);
		if (C.Cartera >= 0)
		{
			ShellUtil::Hijo<UComboBoxString>(D, TEXT("ComboMenuCartera"))->SelectFromList(C.Cartera);
		}
		// Composing the request does not send it, so the text can be compared before the click and
		// again in the address actually used.
		EXPECT_EQ(D->ComponePeticion(), C.Ruta);
		ASSERT_TRUE(FUIDriver::Click(TEXT("DialogoComprar/ButComprar")));
		FUIDriver::AdvanceTime(1.f / 60.f);
		const int32 I = Transporte->FindPendingByUrlPart(TEXT("/CotizacionComprar"));
		ASSERT_NE(I, INDEX_NONE);
		EXPECT_EQ((*Transporte)[I].Url, TEXT("http://datos.prueba") + C.Ruta);
		EXPECT_EQ((*Transporte)[I].Verb, TEXT("POST"));
		// The parameters travel in the address even though the verb is POST.
		EXPECT_TRUE((*Transporte)[I].Body.IsEmpty());
		EXPECT_EQ((*Transporte)[I].GetHeader(TEXT("Content-Type")), TEXT("application/x-www-form-urlencoded"));
		// Nothing is checked, and every press sends again.
		ASSERT_TRUE(FUIDriver::Click(TEXT("DialogoComprar/ButComprar")));
		// The first request is still unanswered, so the second press makes two pending.
		EXPECT_EQ(Transporte->NumPending(), 2);
		D->ButCerrar();
	}
}

TEST_F(FDialogoComprar, ARecordOfNoPortfolioOfTheListSendsNothing)
{
	// No portfolio has id 99, so the list stays without a selection. Confirming then must send
	// nothing and leave the dialog open, rather than fall back on the first portfolio.
	UUserWidDialogoComprar* D = Abre(2, Santander(10.f), Registro(12, 99, 40, 9.25f, 0.f, 5.f, 0.f));
	ASSERT_NE(D, nullptr);
	EXPECT_EQ(ShellUtil::Hijo<UComboBoxString>(D, TEXT("ComboMenuCartera"))->GetSelectedIndex(), INDEX_NONE);
	Transporte->Reset();
	D->ButComprar();
	EXPECT_EQ(Transporte->Num(), 0);
	EXPECT_EQ(EnPantalla<UUserWidDialogoComprar>(), D);
}

TEST_F(FDialogoComprar, OnlyARecordedOperationClosesAndReloadsThePortfolios)
{
	// With the portfolio window open, a reload can be seen as a pending request for the
	// portfolios.
	ASSERT_NE(AbreCon(Ejemplo()), nullptr);
	const struct
	{
		const char* Que;
		int32 Codigo; // 0: no response
		const TCHAR* Cuerpo;
		// True for a single case: status 200 with body 0. The same body under 400 or 500 must not
		// count as recorded.
		bool bCierra;
	} Casos[] = {{"recorded", 200, TEXT("0"), true}, {"refused", 200, TEXT("1"), false}, {"a bad request", 400, TEXT("0"), false},
	    {"a server fault", 500, TEXT("0"), false}, {"no response", 0, TEXT(""), false}};
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		Juego->AvisoActual.Reset();
		// A new dialog for each case, since the first one closes its own.
		UUserWidDialogoComprar* D = Abre(0, Santander(10.5f));
		ASSERT_NE(D, nullptr);
		Escribe(TEXT("SpinTitulos"), TEXT("25"));
		// Cleared after opening and typing, so a portfolio request found later was caused by the
		// reply.
		Transporte->Reset();
		D->ButComprar();
		if (C.Codigo == 0)
		{
			ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("/CotizacionComprar")));
		}
		else
		{
			ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/CotizacionComprar"), C.Codigo, C.Cuerpo));
		}
		FUIDriver::AdvanceTime(2.f / 60.f);
		EXPECT_EQ(EnPantalla<UUserWidDialogoComprar>() == nullptr, C.bCierra);
		EXPECT_EQ(Transporte->FindPendingByUrlPart(TEXT("/CarterasUnreal?Tipo=0")) != INDEX_NONE, C.bCierra) << "the window reloads";
		EXPECT_EQ(Juego->TecladoShow, !C.bCierra);
		EXPECT_EQ(Juego->AvisoActual.IsValid(), C.Codigo == 0) << "the no-connection notice";
		// D is used again only while the dialog is still open.
		if (!C.bCierra)
		{
			EXPECT_FLOAT_EQ(ValorSpin(D, TEXT("SpinTitulos")), 25.f) << "the figures stay for another try";
			D->ButCerrar();
		}
	}
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 1) << "a reload opens no window";
}

TEST_F(FDialogoComprar, HeadlessScreenshotOfTheBuyWithItsPreview)
{
	UUserWidDialogoComprar* D = Abre(0, Santander(10.5f));
	ASSERT_NE(D, nullptr);
	// The same figures as the first preview case, so the picture should show 1.050, 38 and 3,75%.
	Escribe(TEXT("SpinPrecio"), TEXT("10"));
	Escribe(TEXT("SpinTitulos"), TEXT("100"));
	Escribe(TEXT("SpinComisiones"), TEXT("12"));
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-comprar.png")));
	D->ButCerrar();
	// The sale of the first portfolio test's record at 9.50, with its preview filled in from the
	// start and a loss to show.
	UUserWidDialogoComprar* V = Abre(1, Santander(9.5f), Registro(11, 3, 100, 10.f, 0.f, 12.f, 30.f));
	ASSERT_NE(V, nullptr);
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-vender.png")));
}
