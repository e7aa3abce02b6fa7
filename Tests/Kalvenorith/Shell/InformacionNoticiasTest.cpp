/*
 * Drives the company information window and the news window against a fake HTTP transport. The
 * helpers at the top write server replies by hand, as fields ended by "[", and the fixture opens a
 * window, answers its pending request and reads texts, colours and visibility back out of the
 * widgets. A test thus runs from request address through reply text to painted rows. A reply has
 * to be answered and a frame advanced before its effect is checked, which Responde does in one
 * call. Some tests call the reply reader directly, take replies and pictures from an in-process
 * data server, or feed live quotes to a panel hung on a 3D chart.
 */
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Service.h"
#include "Engine/Components/WidgetComponent.h"
#include "Market/UserWidInformacion.h"
#include "Market/UserWidNoticias.h"
#include "Render2D/Texture2D.h"
#include "ServidorEnProceso.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"
#include "Social/UserWidMenPrivado.h"

namespace
{
	// The _C suffix names the class generated from the widget blueprint, not the asset itself;
	// LoadClass in Crea needs the class.
	const TCHAR* const RutaInfo = TEXT("/Game/Geometry/Meshes/WidgetInfo.WidgetInfo_C");
	const TCHAR* const RutaNoticias = TEXT("/Game/Geometry/Meshes/WidgetNoticias.WidgetNoticias_C");

	// A quote record: ISIN, long name, a text, market, kind, previous close, last, high, low, volume,
	// shares, time, open, short name, messages, a text, ask, ask size, bid, bid size.
	FString Registro(
	    const TCHAR* ISIN, const TCHAR* Ultimo, const TCHAR* Anterior = TEXT("12,5"), const TCHAR* Acciones = TEXT("16.000.000.000"))
	{
		// The defaults are chosen for easy sums: against a previous close of 12,5 the high of
		// 13,00 is +4% and the low of 12,00 is -4%. Numbers use a comma for decimals and a point
		// for thousands.
		return FString::Printf(
		    TEXT("%s[Banco Prueba SA[x[55[101[%s[%s[13,00[12,00[1.000[%s[16/12/2026 10:00:00[1234,5678[PRUEBA[3[x[12,6[500[12,4[700["),
		    ISIN, Anterior, Ultimo, Acciones);
	}

	// The eight texts in the reply's order: tax id, listing code, sector, market, web, ticker, director, profile.
	FString Textos(const TCHAR* Codigo = TEXT("1001"))
	{
		// The listing code is the second field here, but the reader stores it in Textos[7] and
		// moves the later ones down, so the sector lands in Textos[1], the web in Textos[3] and
		// the profile in Textos[6]. The <br> in the profile checks the line break conversion.
		return FString::Printf(
		    TEXT("A12345678[%s[Banca[Mercado Continuo[www.prueba.com[PRB[Ana Beltran[Primera linea<br>Segunda linea["), Codigo);
	}

	// Writes the count first and then four fields per entry: broker, target, previous price and
	// date. Entry 0 is "Broker 1[10,50[9,00[01/12/2026[".
	FString Recomendaciones(int32 N)
	{
		FString T = FString::FromInt(N) + TEXT("[");
		for (int32 I = 0; I < N; ++I)
		{
			// 1 + I % 9 stays between 1 and 9, so the literal 0 before it always makes a two-digit
			// day.
			T += FString::Printf(TEXT("Broker %d[%d,50[%d,00[0%d/12/2026["), I + 1, 10 + I, 9 + I, 1 + I % 9);
		}
		return T;
	}

	// Dividends carry no count: the list runs until Fin, by default a closing brace. Passing "["
	// instead ends it with an empty field. Each entry is a date, an amount and a third field.
	FString Dividendos(int32 N, const TCHAR* Fin = TEXT("}"))
	{
		FString T;
		for (int32 I = 0; I < N; ++I)
		{
			// I % 28 keeps the day valid in any month, and the year grows by one per entry, so the
			// dates differ from each other.
			T += FString::Printf(TEXT("%d/6/%d[0,5[0["), 1 + I % 28, 2000 + I);
		}
		return T + Fin;
	}

	// A page of news: N items of nine fields, keys counting down from Clave.
	FString Pagina(int32 N, int32 Clave, const TFunction<FString(int32)>& Foto = nullptr, int32 Medio = 1)
	{
		FString T = FString::FromInt(N) + TEXT("[");
		for (int32 I = 0; I < N; ++I)
		{
			// Without a Foto function the items share three addresses in turn, n0, n1 and n2,
			// which lets a test check that one downloaded picture serves several items.
			const FString F = Foto ? Foto(I) : FString::Printf(TEXT("http://fotos.prueba/n%d.png"), I % 3);
			// The key is the eighth field and the medium the ninth. With N = 10 and Clave = 40 the
			// keys run from 40 to 31, and the window asks for the next page with the last one.
			T += FString::Printf(TEXT("Titular %d[Resumen %d[%s[https://noticias.prueba/%d[16/12/2026 10:%02d:00[PRUEBA[+1,20%%[%d[%d["),
			    Clave - I, Clave - I, *F, Clave - I, I, Clave - I, Medio);
		}
		return T;
	}

	// Adds made-up server addresses to the desktop fixture, plus helpers that open a window,
	// answer requests and read widgets by name.
	class FInformacionNoticias : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			// The base set-up has to run first, because the lines after it write through Juego.
			FEscritorioPrueba::SetUp();
			Juego->UrlServidor = TEXT("http://datos.prueba");
			Juego->UrlRegulador = TEXT("http://regulador.prueba");
			Juego->UrlCrecimiento = TEXT("http://crecimiento.prueba");
		}

		// Loads the layout, creates it on the Hud's world and casts it to T, so a layout bound to
		// another class gives null. The position and size are fixed, and one frame is run before
		// the window is handed back.
		template <typename T>
		T* Crea(const TCHAR* Ruta, FVector2D Tamano = FVector2D(450, 640))
		{
			UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
			T* W = Clase ? Cast<T>(CreateWidget<UUserWidget>(Hud->GetWorld(), Clase)) : nullptr;
			// EXPECT and not ASSERT: the fatal form returns without a value and does not compile
			// in a function that returns one.
			EXPECT_NE(W, nullptr);
			if (W)
			{
				W->AddToViewport(10);
				W->SetPositionInViewport(FVector2D(20, 20));
				W->SetDesiredSizeInViewport(Tamano);
				FUIDriver::AdvanceTime(1.f / 60.f);
			}
			return W;
		}

		// Answers the last pending request whose address holds Parte and delivers the reply.
		void Responde(const TCHAR* Parte, int32 Estado, const FString& Cuerpo)
		{
			int32 Ultima = INDEX_NONE;
			for (const int32 I : Transporte->PendingIndices())
			{
				if ((*Transporte)[I].Url.Contains(Parte))
				{
					// No break, so the last match wins. When one address part fits several pending
					// requests, the latest listed is answered and the earlier ones stay pending.
					Ultima = I;
				}
			}
			// A failed ASSERT leaves this helper but not the test that called it; it keeps an
			// index of INDEX_NONE from reaching the transport.
			ASSERT_NE(Ultima, INDEX_NONE) << FString(Parte).ToUtf8();
			Transporte->Respond(Ultima, Estado, Cuerpo);
			FUIDriver::AdvanceTime(1.f / 60.f);
		}

		// Opens the information window, asks for one value and answers that request with Cuerpo,
		// so the caller gets a window that is already filled.
		UUserWidInformacion* InfoCon(const FString& Cuerpo)
		{
			UUserWidInformacion* I = Crea<UUserWidInformacion>(RutaInfo);
			I->PideDividendos(PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN")));
			Responde(TEXT("Tipo=2"), 200, Cuerpo);
			return I;
		}

		static FString Texto(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UWidget* H = ShellUtil::Hijo(W, Nombre);
			if (const UTextBlock* T = Cast<UTextBlock>(H))
			{
				return T->GetText().ToString();
			}
			if (const URichTextBlock* R = Cast<URichTextBlock>(H))
			{
				return R->GetText().ToString();
			}
			return TEXT("<none>");
		}

		// Counts just Collapsed as not visible; a widget in the Hidden state would still give
		// true. A name that is not found gives false.
		static bool Visible(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UWidget* H = ShellUtil::Hijo(W, Nombre);
			return H && H->GetVisibility() != ESlateVisibility::Collapsed;
		}

		static TArray<FString> Columna(const UUserWidInformacion* I, const TCHAR* Nombre)
		{
			TArray<FString> C;
			for (const TObjectPtr<UUserWidget>& F : I->Filas)
			{
				C.Add(Texto(F.Get(), Nombre));
			}
			return C;
		}

		// Works on its own copy of the list. The minimum keeps SetNum from growing a short list
		// with empty strings.
		static TArray<FString> Primeras(TArray<FString> Lista, int32 N)
		{
			Lista.SetNum(FMath::Min(N, Lista.Num()));
			return Lista;
		}

		// Negative components match no theme colour, so a border that is not found fails the
		// comparison.
		static FLinearColor Fondo(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UBorder* B = ShellUtil::Hijo<UBorder>(W, Nombre);
			return B ? B->GetBrushColor() : FLinearColor(-1, -1, -1, -1);
		}

		// Counts requests still waiting for an answer; answered ones drop out. Pass "Tipo=3&" with
		// its ampersand to leave out the "Tipo=3Pc" requests.
		int32 Pendientes(const TCHAR* Parte) const
		{
			int32 N = 0;
			for (const int32 I : Transporte->PendingIndices())
			{
				N += (*Transporte)[I].Url.Contains(Parte) ? 1 : 0;
			}
			return N;
		}
	};
}

// Follows one complete reply through general data, profile, dividends and recommendations,
// pressing the section buttons in turn without asking the server again.
TEST_F(FInformacionNoticias, TheCompanyReplyFillsTheFourSections)
{
	// The parts must come in this order, since the reader takes them one after another: record
	// count, records, eight texts, counted recommendations, dividends up to the brace.
	UUserWidInformacion* I =
	    InfoCon(TEXT("1[") + Registro(TEXT("ES0113900J37"), TEXT("13,0")) + Textos() + Recomendaciones(2) + Dividendos(2));
	ASSERT_NE(I, nullptr);
	EXPECT_EQ(Transporte->Last()->Url, TEXT("http://datos.prueba/ValoresPidoUnreal?Tipo=2&ISIN=ES0113900J37&Plaza=55"));
	EXPECT_EQ(Transporte->Last()->Verb, TEXT("GET"));
	EXPECT_EQ(Texto(I, TEXT("TextValorNombre")), TEXT("Banco Prueba SA"));
	EXPECT_EQ(Texto(I, TEXT("TextBlockInfo")), TEXT("DATOS GENERALES"));
	// Position matters below, where rows 1 and 5 are read by index. The values follow from
	// Registro: 13,00 / 12,5 is +4%, 12,00 / 12,5 is -4%, and 1.000 shares at 13 make 13.000 EUR.
	// The open of 1234,5678 appears as 1234,56, so it is cut and not rounded.
	EXPECT_EQ(Columna(I, TEXT("TextNombre")),
	    TArray<FString>({TEXT("Acciones:"), TEXT("Capitalizacion:"), TEXT("Maximo hoy:"), TEXT("Minimo hoy:"), TEXT("Volumen:"),
	        TEXT("Volumen EUR:"), TEXT("Ayer:"), TEXT("Open:"), TEXT("ISIN:")}));
	// Sixteen thousand million shares at 13: every digit of the capitalisation, which a float loses.
	EXPECT_EQ(Columna(I, TEXT("TextDato")),
	    TArray<FString>({TEXT("16.000.000.000"), TEXT("208.000.000.000"), TEXT("13,0000 (4,00%)"), TEXT("12,0000 (-4,00%)"), TEXT("1.000"),
	        TEXT("13.000"), TEXT("12,5000"), TEXT("1234,56"), TEXT("ES0113900J37")}));
	ASSERT_NE(ShellUtil::Hijo<UImage>(I, TEXT("ImageValor")), nullptr);
	EXPECT_NE(ShellUtil::Hijo<UImage>(I, TEXT("ImageValor"))->GetBrush().GetResourceObject(), nullptr) << "the value's logo";
	// A price with a fraction still gives whole amounts.
	I->Valor.Ultimo = 14003.3f;
	// Repaints from Valor alone, with no request, so the changed price shows at once.
	I->PintaGeneral();
	const TArray<FString> Datos = Columna(I, TEXT("TextDato"));
	// Fatal, because the next lines index into the array.
	ASSERT_EQ(Datos.Num(), 9);
	// The comma is the decimal mark in these rows, so its absence means there is no fraction.
	EXPECT_FALSE(Datos[1].Contains(TEXT(","))) << Datos[1].ToUtf8();
	EXPECT_FALSE(Datos[5].Contains(TEXT(","))) << Datos[5].ToUtf8();
	// 1.000 shares at 14003,3 give about 14.003.300. A float holds that price as roughly
	// 14003.2998, so the last digits are not exact and just the leading part is compared.
	EXPECT_TRUE(Datos[5].StartsWith(TEXT("14.003"))) << Datos[5].ToUtf8();

	I->ButPerfil();
	EXPECT_EQ(I->Seccion, 1);
	EXPECT_EQ(Texto(I, TEXT("TextBlockInfo")), TEXT("PERFIL"));
	ASSERT_EQ(I->Filas.Num(), 4);
	// The fourth profile row holds the long text in a rich text block, so the name and data
	// columns are compared for the first three rows and the last is read separately.
	EXPECT_EQ(Primeras(Columna(I, TEXT("TextNombre")), 3), TArray<FString>({TEXT("WEB:"), TEXT("Sector:"), TEXT("Director:")}));
	EXPECT_EQ(Primeras(Columna(I, TEXT("TextDato")), 3), TArray<FString>({TEXT("www.prueba.com"), TEXT("Banca"), TEXT("Ana Beltran")}));
	// In Valor a <br> becomes a carriage return and line feed; the rich text block then gives back
	// a plain line feed.
	EXPECT_EQ(I->Valor.Textos[6], TEXT("Primera linea\r\nSegunda linea"));
	EXPECT_EQ(Texto(I->Filas[3].Get(), TEXT("RichTexMensa")), TEXT("Primera linea\nSegunda linea"));

	I->ButDividendos();
	EXPECT_TRUE(Visible(I, TEXT("GridPanelTicks")));
	EXPECT_FALSE(Visible(I, TEXT("GridPanelReco")));
	// The reply says 1/6/2000 and the row shows 01/06/2000, with day and month padded to two
	// digits.
	EXPECT_EQ(Columna(I, TEXT("TextNombre")), TArray<FString>({TEXT("01/06/2000"), TEXT("02/06/2001")}));
	EXPECT_EQ(Columna(I, TEXT("TextDato")), TArray<FString>({TEXT("0.5000"), TEXT("0.5000")}));

	I->ButRemenda();
	EXPECT_TRUE(Visible(I, TEXT("GridPanelReco")));
	EXPECT_FALSE(Visible(I, TEXT("GridPanelTicks")));
	EXPECT_EQ(Columna(I, TEXT("TextBroker")), TArray<FString>({TEXT("Broker 1"), TEXT("Broker 2")}));
	EXPECT_EQ(Columna(I, TEXT("TextFecha")), TArray<FString>({TEXT("01/12/2026"), TEXT("02/12/2026")}));
	// Prices in this section and in the dividends use a decimal point and four places, unlike the
	// comma of the general section.
	EXPECT_EQ(Columna(I, TEXT("TextAnterior")), TArray<FString>({TEXT("9.0000"), TEXT("10.0000")}));
	EXPECT_EQ(Columna(I, TEXT("TextObjetivo")), TArray<FString>({TEXT("10.5000"), TEXT("11.5000")}));
	const UButton* Elegido = ShellUtil::Hijo<UButton>(I, TEXT("ButRemenda"));
	const UButton* Otro = ShellUtil::Hijo<UButton>(I, TEXT("ButGeneral"));
	// The button of the open section is tinted and the others go back to white.
	EXPECT_EQ(Elegido->GetStyle().Normal.TintColor.GetSpecifiedColor(), FLinearColor(0.027f, 0.346f, 0.577f, 1.0f));
	EXPECT_EQ(Otro->GetStyle().Normal.TintColor.GetSpecifiedColor(), FLinearColor(1, 1, 1, 1));
}

// Calls the static reader without a window, with replies that are short, long or cut, and checks
// what it kept and whether it accepted them.
TEST_F(FInformacionNoticias, RepliesOfEveryShapeAreReadWithinTheirText)
{
	struct FCaso
	{
		const char* Nombre;
		FString Cuerpo;
		int32 Recomendaciones;
		int32 Dividendos;
		// The price expected after reading: 10.5 is the one set beforehand, 13 and 14 come from
		// the records, so the value tells which source won.
		float Ultimo;
	};
	const FString R = Registro(TEXT("ES0113900J37"), TEXT("13,0"));
	const FString R2 = Registro(TEXT("ES0113900J37"), TEXT("14,0"));
	// A reply cut inside the texts or the dividends is still accepted with what was read up to
	// there. In the cut dividend the last field has no closing "[", so that entry is dropped.
	// Twenty recommendations check that the one over the limit is skipped in the text as well, so
	// that the dividends start at the right field.
	const FCaso Casos[] = {
	    {"no quote record keeps the quote", TEXT("0[") + Textos() + Recomendaciones(1) + Dividendos(1), 1, 1, 10.5f},
	    {"of two records the second", TEXT("2[") + R + R2 + Textos() + TEXT("0[") + Dividendos(1), 0, 1, 14.f},
	    {"twenty recommendations: the first 19 kept, the dividends after them",
	        TEXT("1[") + R + Textos() + Recomendaciones(20) + Dividendos(3), 19, 3, 13.f},
	    {"a dividend list ended by an empty field", TEXT("1[") + R + Textos() + TEXT("0[") + Dividendos(2, TEXT("[")), 0, 2, 13.f},
	    {"the hundred and first dividend is never read", TEXT("1[") + R + Textos() + TEXT("0[") + Dividendos(101), 0, 100, 13.f},
	    {"a dividend whose third field is cut", TEXT("1[") + R + Textos() + TEXT("0[") + TEXT("1/6/2020[0,5[0[2/6/2021[0,4[0"), 0, 1, 13.f},
	    {"a reply cut in the texts", TEXT("1[") + R + TEXT("A12345678[1001[Ban"), 0, 0, 13.f},
	};
	for (const FCaso& C : Casos)
	{
		FDatosGrafico D = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN"));
		D.Ultimo = 10.5f;
		ASSERT_TRUE(UUserWidInformacion::LeeRespuesta(C.Cuerpo, D)) << C.Nombre;
		EXPECT_EQ(D.Recomendaciones.Num(), C.Recomendaciones) << C.Nombre;
		EXPECT_EQ(D.Dividendos.Num(), C.Dividendos) << C.Nombre;
		EXPECT_FLOAT_EQ(D.Ultimo, C.Ultimo) << C.Nombre;
		// Were the twentieth recommendation left unread, "Broker 20[29,50[28,00[" would be taken
		// as a dividend with a Cierre of 29.5 and not 0.5. The cut dividend of 0,4 would show up
		// here too.
		for (const FBarraGrafico& B : D.Dividendos)
		{
			EXPECT_FLOAT_EQ(B.Cierre, 0.5f) << C.Nombre << " reads no broker as a date";
		}
	}
	// Reading a reply about another ISIN is refused before its texts are stored, which the empty
	// Textos[0] shows.
	FDatosGrafico D = PruebaShell::Valor(TEXT("ES0113860A34"), TEXT("SAB"));
	EXPECT_FALSE(UUserWidInformacion::LeeRespuesta(TEXT("1[") + R + Textos() + TEXT("0[}"), D)) << "another value's reply";
	EXPECT_TRUE(D.Textos[0].IsEmpty());
	EXPECT_FALSE(UUserWidInformacion::LeeRespuesta(TEXT(""), D));
	EXPECT_FALSE(UUserWidInformacion::LeeRespuesta(TEXT("x[y["), D));
	EXPECT_FALSE(UUserWidInformacion::LeeRespuesta(TEXT("3[") + R, D)) << "fewer records than counted";
}

// The code in Textos[7] selects the site: 1001 goes to the regulator, 5386 and 7024 to the growth
// market. Tax id and name are percent-encoded, as a raw "&" would start another parameter and "#"
// would cut the address.
TEST_F(FInformacionNoticias, TheOutsideLinksEncodeTheTextsOfTheReplyAndPickTheSiteByListingCode)
{
	struct FCaso
	{
		const TCHAR* Codigo;
		const TCHAR* Esperado;
	};
	const FCaso Casos[] = {
	    {TEXT("1001"), TEXT("http://regulador.prueba/Portal/Consultas/EE/PosicionesCortas.aspx?NIF=A1%26x%3D1%23")},
	    {TEXT("5386"), TEXT("http://crecimiento.prueba/esp/Ficha/Banco%20%26%20Co__ES0113900J37.aspx#ss_valor")},
	    {TEXT("7024"), TEXT("http://crecimiento.prueba/esp/Ficha/Banco%20%26%20Co__ES0113900J37.aspx#ss_valor")},
	};
	UUserWidInformacion* I = Crea<UUserWidInformacion>(RutaInfo);
	ASSERT_NE(I, nullptr);
	for (const FCaso& C : Casos)
	{
		// Emptied per case, so the comparison below also proves that the click opened exactly one
		// address.
		Servicios.UrlLauncher->Launched.Empty();
		FDatosGrafico D = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN"));
		D.NombreLargo = TEXT("Banco & Co");
		D.Textos[0] = TEXT("A1&x=1#");
		D.Textos[7] = C.Codigo;
		// Valor is set directly and nothing is repainted: the link is built from Valor when the
		// button is pressed.
		I->Valor = D;
		FUIDriver::Click(TEXT("WidgetInfo/ButCortas"));
		EXPECT_EQ(Servicios.UrlLauncher->Launched, TArray<FString>({C.Esperado})) << FString(C.Codigo).ToUtf8();
	}
	// The loop ended on 7024, so the regulator's code is put back before its other three pages are
	// checked.
	I->Valor.Textos[7] = TEXT("1001");
	const TCHAR* const Rutas[] = {TEXT("/Portal/Consultas/IFI/ListaIFI.aspx?nif="),
	    TEXT("/Portal/Informacion-Privilegiada/Resultado-IP.aspx?nif="),
	    TEXT("/Portal/Otra-Informacion-Relevante/Resultado-OIR.aspx?nif=")};
	EXPECT_EQ(I->EnlaceExterno(1), FString(TEXT("http://regulador.prueba")) + Rutas[0] + TEXT("A1%26x%3D1%23"));
	EXPECT_EQ(I->EnlaceExterno(2), FString(TEXT("http://regulador.prueba")) + Rutas[1] + TEXT("A1%26x%3D1%23"));
	EXPECT_EQ(I->EnlaceExterno(3), FString(TEXT("http://regulador.prueba")) + Rutas[2] + TEXT("A1%26x%3D1%23"));
	I->Valor.Textos[7] = TEXT("5386");
	// On the growth site the subject is chosen by the fragment after "#", not by a different path.
	EXPECT_TRUE(I->EnlaceExterno(3).EndsWith(TEXT(".aspx#ss_otraInfRelev")));
}

// Covers two ways data can reach an open window out of step: a quote that carries little more than
// a price, and replies that arrive late, with an error status or not at all.
TEST_F(FInformacionNoticias, ALiveQuoteKeepsTheCompanyDataAndTheSectionAndAStaleReplyChangesNothing)
{
	UUserWidInformacion* I =
	    InfoCon(TEXT("1[") + Registro(TEXT("ES0113900J37"), TEXT("13,0")) + Textos() + Recomendaciones(2) + Dividendos(2));
	ASSERT_NE(I, nullptr);
	I->ButPerfil();
	FDatosGrafico Cotizacion;
	Cotizacion.ISIN = TEXT("ES0113900J37");
	Cotizacion.Plaza = TEXT("55");
	Cotizacion.Ultimo = 13.5f;
	// The quote has no texts, lists or share count. PonValor must merge it into the value shown,
	// since a plain copy would blank the profile and the dividends.
	I->PonValor(Cotizacion);
	EXPECT_EQ(I->Seccion, 1);
	EXPECT_EQ(I->Valor.Textos[1], TEXT("Banca"));
	EXPECT_EQ(I->Valor.Recomendaciones.Num(), 2);
	EXPECT_EQ(I->Valor.Dividendos.Num(), 2);
	EXPECT_FLOAT_EQ(I->Valor.Ultimo, 13.5f);
	EXPECT_EQ(I->Valor.Acciones, 16000000000LL) << "what the update does not carry is kept";
	EXPECT_EQ(Texto(I->Filas[3].Get(), TEXT("RichTexMensa")), TEXT("Primera linea\nSegunda linea"));

	// Asked for another value, the first value's late reply changes nothing.
	I->PideDividendos(PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN")));
	// Two requests are now pending, and the window belongs to the second value. The first is then
	// answered with a well-formed reply, so that its ISIN is the reason to ignore it.
	I->PideDividendos(PruebaShell::Valor(TEXT("ES0113860A34"), TEXT("SAB")));
	int32 Primera = Transporte->FindPendingByUrlPart(TEXT("ES0113900J37"));
	ASSERT_NE(Primera, INDEX_NONE);
	Transporte->Respond(Primera, 200, TEXT("1[") + Registro(TEXT("ES0113900J37"), TEXT("20,0")) + TEXT("X[1001[Otro[a[b[c[d[e[0[}"));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(I->Valor.ISIN, TEXT("ES0113860A34"));
	EXPECT_NE(I->Valor.Textos[2], TEXT("Otro"));

	// No response: the notice, nothing else; a status other than 200: nothing.
	Responde(TEXT("ES0113860A34"), 500, TEXT("1[") + Registro(TEXT("ES0113860A34"), TEXT("20,0")));
	// The body sent with status 500 was readable and carried the name "Banco Prueba SA"; the old
	// name shows that it was not read.
	EXPECT_EQ(I->Valor.NombreLargo, TEXT("SAB SA"));
	I->PideDividendos(I->Valor);
	// Fail stands for no response at all, which raises a notice, and the data on screen stays as
	// it was.
	Transporte->Fail(Transporte->FindPendingByUrlPart(TEXT("Tipo=2")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(I->Valor.NombreLargo, TEXT("SAB SA"));
}

// Checks row colours, the theme switch, the size rules and the font sizes, then saves pictures of
// two sections in both themes.
TEST_F(FInformacionNoticias, ThemeAlternatesRowsFromTheLastAndSizesAndFontsFollowTheHost)
{
	UUserWidInformacion* I =
	    InfoCon(TEXT("1[") + Registro(TEXT("ES0113900J37"), TEXT("13,0")) + Textos() + Recomendaciones(2) + Dividendos(3));
	ASSERT_NE(I, nullptr);
	const FLinearColor Primero(Juego->ColoresFilaClaro[0]);
	const FLinearColor Segundo(Juego->ColoresFilaClaro[1]);
	// Odd and even row counts: the last row always gets the first background.
	for (const int32 Seccion : {2, 3})
	{
		// Three dividends and two recommendations give one odd and one even count. Colours
		// alternate upwards from the last row, so row 0 has the first colour when N is 3 and the
		// second when N is 2.
		Seccion == 2 ? I->ButDividendos() : I->ButRemenda();
		const TCHAR* Borde = Seccion == 2 ? TEXT("BorderNombre") : TEXT("BorderBroker");
		const int32 N = I->Filas.Num();
		EXPECT_EQ(Fondo(I->Filas[N - 1].Get(), Borde), Primero);
		EXPECT_EQ(Fondo(I->Filas[0].Get(), Borde), N % 2 == 1 ? Primero : Segundo) << N;
	}
	// From 2 the switch goes to 1, and from 1 to 0. The button is labelled with the theme that the
	// next press gives, hence "Light" while the dark colours are on.
	I->Oscuro = 2;
	I->ButDark();
	EXPECT_EQ(I->Oscuro, 1) << "2 counts as dark";
	EXPECT_EQ(Texto(I, TEXT("TextDark")), TEXT("Light"));
	EXPECT_EQ(Fondo(I->Filas.Last().Get(), TEXT("BorderBroker")), FLinearColor(Juego->ColoresFilaOscuro[0]));
	I->ButDark();
	EXPECT_EQ(I->Oscuro, 0);

	const USizeBox* Caja = ShellUtil::Hijo<USizeBox>(I, TEXT("SizeBoxInfo"));
	ASSERT_NE(Caja, nullptr);
	I->AplicaTamano();
	EXPECT_FALSE(Caja->bOverride_WidthOverride) << "no size before the first AjustaTamano";
	// The stored width is 10 less than the one passed, 450 giving 440, while the height is kept as
	// passed.
	I->AjustaTamano(450, 790, 0);
	EXPECT_EQ(I->Ancho, 440);
	EXPECT_EQ(I->Alto, 790);
	EXPECT_EQ(Caja->GetWidthOverride(), 440.f);
	EXPECT_EQ(Caja->GetHeightOverride(), 790.f);
	// 440 equals the stored width, so the call changes nothing, not even the height. Pass a
	// different width when the height has to change.
	I->AjustaTamano(440, 500, 0);
	EXPECT_EQ(I->Alto, 790) << "the stored width keeps both";

	struct FCaso
	{
		bool bMonitor;
		int32 Grande;
		int32 Cabecera;
		int32 Dato;
	};
	// The font grows with both a chart actor in Monitor and the large setting; ButGeneral repaints
	// so that the new sizes reach the header and the rows.
	for (const FCaso& C : {FCaso{false, 0, 16, 10}, FCaso{false, 1, 18, 11}, FCaso{true, 0, 18, 12}, FCaso{true, 1, 20, 14}})
	{
		I->Monitor = C.bMonitor ? Juego->GetWorld()->SpawnActor<AGraficoStockActor>() : nullptr;
		I->Grande = C.Grande;
		I->ButGeneral();
		EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(I, TEXT("TextValorNombre"))->Font.Size, C.Cabecera);
		EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(I->Filas[0].Get(), TEXT("TextDato"))->Font.Size, C.Dato);
		EXPECT_EQ(Texto(I, TEXT("TextButLarge")), C.Grande ? TEXT("Small") : TEXT("Large"));
	}
	I->Monitor = nullptr;
	I->Grande = 0;
	// 450 differs from the stored 440, so the new height of 560 is taken this time.
	I->AjustaTamano(450, 560, 0);
	I->ButGeneral();
	// Frames are run after each change, before the picture is taken, so that the picture shows it.
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("info-general-claro.png")));
	I->ButDark();
	I->ButPerfil();
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("info-perfil-oscuro.png")));
	I->ButDark();
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("info-perfil-claro.png")));
	I->ButDark();
	I->ButGeneral();
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("info-general-oscuro.png")));
}

// Ties the handwritten replies above to what the data server really sends: both request kinds must
// be readable by the window's reader.
TEST_F(FInformacionNoticias, TheDataServerAnswersEachLayoutToItsOwnReader)
{
	const std::unique_ptr<DataServer::Service> Servidor = ServidorEnProceso();
	// Handles the request in-process, without a network, and converts the body to an FString. The
	// lambda refers to Servidor, so it must not outlive it.
	const auto Pide = [&](const char* Ruta) { return FString(Servidor->Handle(DataServer::Request::From("GET", Ruta)).Body.c_str()); };
	// The window's two requests: eight texts, the listing code second.
	for (const char* Ruta :
	    {"/ValoresPidoUnreal?Tipo=1&ISIN=ES0113900J37&Plaza=55", "/ValoresPidoUnreal?Tipo=2&ISIN=ES0113900J37&Plaza=55"})
	{
		FDatosGrafico D = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN"));
		ASSERT_TRUE(UUserWidInformacion::LeeRespuesta(Pide(Ruta), D)) << Ruta;
		EXPECT_EQ(D.ISIN, TEXT("ES0113900J37")) << Ruta;
		EXPECT_FALSE(D.Textos[7].IsEmpty()) << Ruta;
		// The fifth text of the reply lands in slot 3, because the second one, the listing code,
		// is stored in slot 7.
		EXPECT_TRUE(D.Textos[3].StartsWith(TEXT("www."))) << Ruta << " the web is the fifth text";
		EXPECT_FALSE(D.Recomendaciones.IsEmpty()) << Ruta;
		EXPECT_GT(D.Acciones, 0) << Ruta;
	}
	// The scene's request carries "hif": seven texts, read by the level's own reader.
	Juego->AplicaValorMundo(Pide("/ValoresPidoUnreal?Tipo=1&ISIN=ES0113900J37&Plaza=55&hif=1"));
	// With seven texts the web comes one field earlier, yet it ends up in the same slot 3 as with
	// the window's reader.
	EXPECT_TRUE(Juego->ValorMundo.Textos[3].StartsWith(TEXT("www."))) << "the web is the fourth text there";
	EXPECT_FALSE(Juego->ValorMundo.Recomendaciones.IsEmpty());
}

// Follows the news list from its first page to the last: keys, pictures, asking by scroll and by
// button, row colours and opening an item.
TEST_F(FInformacionNoticias, NewsPagesGrowTheListAndAskForTheNextPageOnce)
{
	Juego->EscalaActual = 1.f;
	UUserWidNoticias* N = Crea<UUserWidNoticias>(RutaNoticias, FVector2D(550, 700));
	ASSERT_NE(N, nullptr);
	N->AjustaTamano(550, 790, 0);
	N->PideNoticias(TEXT("ES0113900J37"), TEXT("55"));
	// The first page is asked for with the key 0 and, on a desktop, with "3Pc"; later pages use
	// "3" and the last key received.
	EXPECT_EQ(Transporte->Last()->Url, TEXT("http://datos.prueba/ValoresPidoUnreal?Tipo=3Pc&ISIN=ES0113900J37&Plaza=55&Buscar=0"));
	Responde(TEXT("Tipo=3Pc"), 200,
	    Pagina(10, 40,
	        [](int32 I) {
		        return I == 0 ? FString(TEXT("SIN")) : I == 1 ? FString() : FString::Printf(TEXT("http://fotos.prueba/n%d.png"), I % 3);
	        }));
	// Items 2 to 9 have real addresses: n0 for 3, 6 and 9, n1 for 4 and 7, n2 for 2, 5 and 8. That
	// makes eight downloads, one per item even where the address is shared.
	ASSERT_EQ(N->ListaNoticias.Num(), 10);
	// The first key is 40 and there are ten items, so the last key is 31.
	EXPECT_EQ(N->ClaveBuscar, 31);
	// A page of ten leaves the button for more in place; the page of nine further down hides it
	// and shows the end notice.
	EXPECT_TRUE(Visible(N, TEXT("ButtonMasMensajes")));
	EXPECT_FALSE(Visible(N, TEXT("BorderNoDatos")));
	EXPECT_FALSE(Visible(N->ListaNoticias[0].Widget, TEXT("ImageUser"))) << "Sin in any case";
	EXPECT_TRUE(Visible(N->ListaNoticias[1].Widget, TEXT("ImageUser"))) << "an empty picture keeps its widget";
	EXPECT_EQ(Pendientes(TEXT("fotos.prueba")), 8) << "no download for Sin or an empty address";
	EXPECT_EQ(Texto(N->ListaNoticias[2].Widget, TEXT("TextFecha")), TEXT("16/12/2026 10:02:00"));
	EXPECT_EQ(N->ListaNoticias[2].Widget->Link, TEXT("https://noticias.prueba/38"));
	EXPECT_TRUE(Visible(N->ListaNoticias[2].Widget, TEXT("Logo")));

	// The pictures are matched by address: every item that shares one gets it.
	TArray<uint8> Png;
	{
		const std::unique_ptr<DataServer::Service> Servidor = ServidorEnProceso();
		const std::string Cuerpo = Servidor->Handle(DataServer::Request::From("GET", "/FotosNoticias/noticia0.png")).Body;
		// Append copies the bytes, so the picture outlives both the reply and the server, which
		// end with this block.
		Png.Append(reinterpret_cast<const uint8*>(Cuerpo.data()), int32(Cuerpo.size()));
	}
	const int32 Foto0 = Transporte->FindPendingByUrlPart(TEXT("fotos.prueba/n0.png"));
	ASSERT_NE(Foto0, INDEX_NONE);
	// One of the three n0 requests is answered, yet items 3, 6 and 9 are all expected to show the
	// picture. It has to be a real PNG, as it must decode before a brush can hold it.
	Transporte->RespondBytes(Foto0, 200, Png);
	Transporte->RespondByUrlPart(TEXT("fotos.prueba/n2.png"), 200, FString());
	Transporte->RespondByUrlPart(TEXT("fotos.prueba/n1.png"), 404, TEXT("x"));
	FUIDriver::AdvanceTime(1.f / 60.f);
	for (const FFilaNoticia& F : N->ListaNoticias)
	{
		if (F.Foto.EndsWith(TEXT("n0.png")))
		{
			EXPECT_NE(F.Imagen->GetBrush().GetResourceObject(), nullptr) << F.Titular.ToUtf8();
		}
		if (F.Foto.EndsWith(TEXT("n2.png")))
		{
			EXPECT_EQ(F.Imagen->GetVisibility(), ESlateVisibility::Collapsed) << "an empty body";
		}
	}

	// Scrolling near the end asks once, until the reply.
	N->MyOnUserScrolledCallback(60.f);
	// At an offset of 60 the box with the button is still hidden; the next scroll, to 61 or more,
	// shows it.
	EXPECT_FALSE(Visible(N, TEXT("SizeBoxBoton")));
	UWidget* Caja = ShellUtil::Hijo(N, TEXT("VerticalBoxMensajes"));
	const float AltoLista = float(Caja->GetDesiredSize().Y);
	ASSERT_GT(AltoLista, 990.f);
	// The next page is asked for once less than 200 remains below the window height of 790. For a
	// list 1500 high the threshold is 510: 509 asks nothing and 511 asks. The check above keeps
	// the threshold above zero.
	const float Umbral = AltoLista - 790.f - 200.f;
	N->MyOnUserScrolledCallback(std::max(61.f, Umbral - 1.f));
	EXPECT_TRUE(Visible(N, TEXT("SizeBoxBoton")));
	EXPECT_EQ(Pendientes(TEXT("Tipo=3&")), 0);
	N->MyOnUserScrolledCallback(Umbral + 1.f);
	// The second scroll is also past the threshold but sends nothing, since a request is already
	// in flight. The reply sets Pidiendo back to 0.
	N->MyOnUserScrolledCallback(Umbral + 50.f);
	EXPECT_EQ(Pendientes(TEXT("Tipo=3&")), 1);
	EXPECT_TRUE(Transporte->Last()->Url.EndsWith(TEXT("Tipo=3&ISIN=ES0113900J37&Plaza=55&Buscar=31")));
	Responde(TEXT("Tipo=3&"), 200, Pagina(9, 30, nullptr, 77));
	EXPECT_EQ(N->Pidiendo, 0);
	ASSERT_EQ(N->ListaNoticias.Num(), 19);
	// Nine items counting down from 30 end at 22.
	EXPECT_EQ(N->ClaveBuscar, 22);
	EXPECT_FALSE(Visible(N, TEXT("ButtonMasMensajes")));
	EXPECT_TRUE(Visible(N, TEXT("BorderNoDatos")));
	EXPECT_FALSE(Visible(N->ListaNoticias.Last().Widget, TEXT("Logo"))) << "an unknown medium";
	// The last item always gets the first background.
	EXPECT_EQ(Fondo(N->ListaNoticias.Last().Widget, TEXT("Border")), FLinearColor(Juego->ColoresFilaClaro[0]));
	// With 19 items index 18 is the last, so index 17 gets the second background.
	EXPECT_EQ(Fondo(N->ListaNoticias[17].Widget, TEXT("Border")), FLinearColor(Juego->ColoresFilaClaro[1]));

	// An empty page adds nothing and keeps the key; the button asks whatever Pidiendo holds.
	EXPECT_FALSE(FUIDriver::Click(TEXT("WidgetNoticias/ButtonMasMensajes"))) << "hidden after the last page";
	// Called directly because the hidden button cannot be clicked.
	N->OnClickMasMensajes();
	EXPECT_EQ(Pendientes(TEXT("Tipo=3&")), 1);
	Responde(TEXT("Tipo=3&"), 200, TEXT("0["));
	EXPECT_EQ(N->ListaNoticias.Num(), 19);
	// The key must survive an empty page: 0 is the key that asks for the first page.
	EXPECT_EQ(N->ClaveBuscar, 22);

	// A click on an item opens its link.
	N->ButtonSubir();
	// The list was scrolled down; it goes back to the top first so that item 0 is in view for the
	// click.
	FUIDriver::AdvanceTime(2.f / 60.f);
	Servicios.UrlLauncher->Launched.Empty();
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetNoticias/VerticalBoxMensajes/#0/Border")));
	EXPECT_EQ(Servicios.UrlLauncher->Launched, TArray<FString>({TEXT("https://noticias.prueba/40")}));
}

// Asking for the same value again continues the list, while another value clears it at once,
// before any reply.
TEST_F(FInformacionNoticias, AnotherValueStartsOverAndAStalePageChangesNothing)
{
	UUserWidNoticias* N = Crea<UUserWidNoticias>(RutaNoticias);
	ASSERT_NE(N, nullptr);
	N->PideNoticias(TEXT("ES0113900J37"), TEXT("55"));
	Responde(TEXT("ES0113900J37"), 200, Pagina(10, 40));
	N->PideNoticias(TEXT("ES0113900J37"), TEXT("55"));
	EXPECT_TRUE(Transporte->Last()->Url.EndsWith(TEXT("Buscar=31"))) << "the same value pages on";
	N->PideNoticiasValor(PruebaShell::Valor(TEXT("ES0113860A34"), TEXT("SAB")));
	EXPECT_EQ(N->ListaNoticias.Num(), 0);
	EXPECT_TRUE(Transporte->Last()->Url.EndsWith(TEXT("Tipo=3Pc&ISIN=ES0113860A34&Plaza=55&Buscar=0")));
	// Answers the second request of the first value, still pending after the change. Adding its
	// page would mix two companies in one list.
	Responde(TEXT("ES0113900J37"), 200, Pagina(10, 30));
	EXPECT_EQ(N->ListaNoticias.Num(), 0) << "the old value's late page";
	Responde(TEXT("ES0113860A34"), 200, Pagina(3, 3));
	EXPECT_EQ(N->ListaNoticias.Num(), 3);
	ASSERT_NE(ShellUtil::Hijo<UPanelWidget>(N, TEXT("VerticalBoxMensajes")), nullptr);
	// The box must hold as many children as the list has entries, so the old value's widgets are
	// gone from the screen too.
	EXPECT_EQ(ShellUtil::Hijo<UPanelWidget>(N, TEXT("VerticalBoxMensajes"))->GetChildrenCount(), 3);

	// On a touch device every page is "Tipo=3"; no response keeps Pidiendo.
	Juego->Mobile = true;
	N->PideNoticias(TEXT("Todas"), TEXT("55"));
	EXPECT_TRUE(Transporte->Last()->Url.EndsWith(TEXT("Tipo=3&ISIN=Todas&Plaza=55&Buscar=0")));
	N->OnClickMasMensajes();
	// The last pending request is the one the button has just sent; the one before it stays
	// unanswered.
	Transporte->Fail(Transporte->PendingIndices().Last());
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(N->Pidiendo, 1);
	EXPECT_TRUE(Juego->AvisoActual.IsValid());
}

// Checks the picture layout at two widths, then the colours and text styles that items already in
// the list take when theme or size changes.
TEST_F(FInformacionNoticias, PicturePaddingsFollowTheWidthAndTheThemeColoursTheItems)
{
	UUserWidNoticias* N = Crea<UUserWidNoticias>(RutaNoticias, FVector2D(560, 700));
	ASSERT_NE(N, nullptr);
	N->PideNoticiasValor(PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN")));
	Responde(TEXT("Tipo=3Pc"), 200,
	    Pagina(3, 3, [](int32 I) { return I == 1 ? FString(TEXT("Sin")) : FString(TEXT("http://fotos.prueba/a.png")); }));
	Juego->EscalaActual = 1.f;
	struct FCaso
	{
		float Ancho;
		float Lado;
		FVector2D Tamano;
	};
	for (const FCaso& C : {FCaso{950, 160, FVector2D(300, 360)}, FCaso{710, 0, FVector2D(300, 240)}})
	{
		// Resizing is applied to items that are already there, so the new padding and picture size
		// can be read without loading the page again.
		EXPECT_EQ(N->AjustaTamano(C.Ancho, 790, 0), 0);
		// The slot's type is that of the parent panel, so the cast also checks that the picture
		// sits directly in a vertical box.
		const UVerticalBoxSlot* Ranura = Cast<UVerticalBoxSlot>(N->ListaNoticias[0].Imagen->Slot);
		ASSERT_NE(Ranura, nullptr);
		EXPECT_EQ(Ranura->GetPadding(), FMargin(C.Lado, 10, C.Lado, 10)) << C.Ancho;
		EXPECT_EQ(N->ListaNoticias[0].Imagen->GetBrush().ImageSize, C.Tamano) << C.Ancho;
	}
	TArray<uint8> Png;
	{
		const std::unique_ptr<DataServer::Service> Servidor = ServidorEnProceso();
		const std::string Cuerpo = Servidor->Handle(DataServer::Request::From("GET", "/FotosNoticias/noticia1.png")).Body;
		Png.Append(reinterpret_cast<const uint8*>(Cuerpo.data()), int32(Cuerpo.size()));
	}
	// Items 0 and 2 share a.png, and item 1 has no picture because of its "Sin".
	Transporte->RespondBytes(Transporte->FindPendingByUrlPart(TEXT("a.png")), 200, Png);
	N->AjustaTamano(550, 680, 0);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("noticias-claro.png")));
	N->ButDark();
	EXPECT_EQ(Texto(N, TEXT("TextDark")), TEXT("Light"));
	EXPECT_EQ(Fondo(N->ListaNoticias.Last().Widget, TEXT("Border")), FLinearColor(Juego->ColoresFilaOscuro[0]));
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(N->ListaNoticias[0].Widget, TEXT("TextFecha"))->GetColorAndOpacity().GetSpecifiedColor(),
	    FLinearColor(244.f / 255.f, 240.f / 255.f, 240.f / 255.f, 1.f));
	N->ButLarge();
	EXPECT_EQ(Texto(N, TEXT("TextButLarge")), TEXT("Small"));
	// The rich text changes size by swapping its whole style set, found by name in the Hud's
	// table, and not by a font size.
	EXPECT_EQ(Cast<URichTextBlock>(ShellUtil::Hijo(N->ListaNoticias[0].Widget, TEXT("RichTexMensa")))->GetTextStyleSet(),
	    Hud->EstilosTexto.FindRef(TEXT("RichTextStylePre18W")).Get());
	// A second press goes back to the small size before the dark picture is taken.
	N->ButLarge();
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("noticias-oscuro.png")));
}

// The panel is hung on a chart actor in the world, and price updates arrive as server text through
// ParseaActualizacion, the full way to the widget.
TEST_F(FInformacionNoticias, TheCompanyPanelOfA3DChartKeepsItsProfileThroughTenPriceUpdates)
{
	UUserWidInformacion* I =
	    InfoCon(TEXT("1[") + Registro(TEXT("ES0113900J37"), TEXT("13,0")) + Textos() + Recomendaciones(2) + Dividendos(2));
	ASSERT_NE(I, nullptr);
	I->ButPerfil();
	AGraficoStockActor* A = Juego->GetWorld()->SpawnActor<AGraficoStockActor>();
	ASSERT_NE(A, nullptr);
	A->Tipo = 7;
	A->ISIN = TEXT("ES0113900J37");
	// The window is already filled and open on the profile, so any loss below comes from the
	// updates.
	A->MyWidgetGra->SetWidget(I);
	// Another value's actor showing the same kind of panel takes none of these quotes.
	AGraficoStockActor* Otro = Juego->GetWorld()->SpawnActor<AGraficoStockActor>();
	Otro->Tipo = 7;
	Otro->ISIN = TEXT("ES0113860A34");
	Juego->GraficosMundo = {A, Otro};
	Hud->Modo2D = false;
	Juego->HoraRespuesta = FDateTime::Now();
	GEngine->GameViewport->bDisableWorldRendering = false;
	for (int32 S = 0; S < 10; ++S)
	{
		// S from 0 to 9 gives 13,00 to 13,90, and the time in the next line moves on one second
		// per update.
		const FString Ultimo = FString::Printf(TEXT("13,%d0"), S);
		const FString Hora = FString::Printf(TEXT("16/12/2026 11:00:%02d"), S + 1);
		Juego->ParseaActualizacion(TEXT("01[") + Hora + TEXT("[ES0113900J37[55[") + Ultimo +
		                           TEXT("[7.000[16/12/2026 11:00:00[14,00[12,00[0[13,5[10[0[13,1[20[0[N[0["));
	}
	// GEngine is global, so the flag is put back for the tests that run after this one.
	GEngine->GameViewport->bDisableWorldRendering = true;
	// One call per update. The other actor has the same kind but another ISIN, and gets none.
	EXPECT_EQ(A->Llamadas.FilterByPredicate([](const FString& L) { return L.StartsWith(TEXT("ActualizaInformacion")); }).Num(), 10);
	EXPECT_TRUE(Otro->Llamadas.IsEmpty());
	EXPECT_FLOAT_EQ(I->Valor.Ultimo, 13.9f);
	EXPECT_EQ(I->Seccion, 1);
	ASSERT_EQ(I->Filas.Num(), 4);
	EXPECT_EQ(Texto(I->Filas[1].Get(), TEXT("TextDato")), TEXT("Banca"));
	EXPECT_EQ(Texto(I->Filas[3].Get(), TEXT("RichTexMensa")), TEXT("Primera linea\nSegunda linea"));
	EXPECT_EQ(I->Valor.Dividendos.Num(), 2);
}
