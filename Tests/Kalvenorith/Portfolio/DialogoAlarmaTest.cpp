// The alarm dialog: its new and modify set-ups, the three request forms, its reply and closing.
#include "AlarmaPrueba.h"

using namespace PruebaAlarma;
using PruebaCartera::ComoBorde;
using PruebaCartera::TextoCaja;
using PruebaCartera::ValorSpin;

namespace
{
	// Logs each test in against a fixed server, opens the dialog by either of its two routes and
	// reads back the request its confirm button sends. Nueva goes through the HUD, Modifica
	// through a line of the alarm window; both can return null, so the tests assert on the result
	// before using it.
	class FDialogoAlarma : public FAlarmaPrueba
	{
	protected:
		// The base set-up runs first and the session is written over it. The key and the user id
		// come back as Uk=clave and ik=7 at the end of each expected request.
		void SetUp() override
		{
			FAlarmaPrueba::SetUp();
			Juego->Logeado = 1;
			Juego->IkUser = TEXT("clave");
			Juego->Personaje.IdUser = 7;
			Juego->UrlServidor = TEXT("http://datos.prueba");
		}

		// Null when no such dialog is on screen, which the tests also use as proof that it closed.
		UUserWidDialogoAlarma* Dialogo() const { return EnPantalla<UUserWidDialogoAlarma>(); }

		static FDatosGrafico Santander()
		{
			FDatosGrafico V = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
			V.Ultimo = 12.5f;
			return V;
		}

		// The dialog from the HUD's opener, or for one of the alarm window's lines.
		UUserWidDialogoAlarma* Nueva(const FDatosGrafico& V)
		{
			Hud->AbrirDialogoAlarma(&V);
			FUIDriver::AdvanceTime(2.f / 60.f);
			return Dialogo();
		}

		UUserWidDialogoAlarma* Modifica(const FAlarma& A, const FString& Quote)
		{
			// The reply holds one alarm and its quote, so index 0 below is that alarm.
			UUserWidAlarma* Ventana = AbreAlarmasCon(Respuesta({A}, {Quote}));
			if (Ventana == nullptr)
			{
				return nullptr;
			}
			Ventana->ModificarAlarma(0);
			FUIDriver::AdvanceTime(2.f / 60.f);
			return Dialogo();
		}

		FString Enviado()
		{
			// EXPECT is used because ASSERT cannot leave a function that returns a value. If
			// nothing is pending, the marker text makes the caller's comparison fail legibly.
			EXPECT_TRUE(FUIDriver::Click(TEXT("DialogoAlarma/ButAlarma")));
			const int32 I = Transporte->FindPendingByUrlPart(TEXT("/CotizacionComprar"));
			if (I == INDEX_NONE)
			{
				return TEXT("<nothing sent>");
			}
			EXPECT_EQ((*Transporte)[I].Verb, TEXT("POST"));
			EXPECT_EQ((*Transporte)[I].GetHeader(TEXT("Content-Type")), TEXT("application/x-www-form-urlencoded"));
			// Cuts the server off the front, leaving the path and its parameters.
			return (*Transporte)[I].Url.Mid(FString(TEXT("http://datos.prueba")).Len());
		}
	};
}

TEST_F(FDialogoAlarma, TheThreeFormsSendTheDialogsStateWithTheTextsEncoded)
{
	const FString Sesion = TEXT("&Uk=clave&ik=7");
	// New on a value last at 12.5, untouched.
	UUserWidDialogoAlarma* D = Nueva(Santander());
	ASSERT_NE(D, nullptr);
	// A new alarm starts from the value's last price, sent later with four decimals as 12.5000.
	EXPECT_FLOAT_EQ(ValorSpin(D, TEXT("SpinAlarma")), 12.5f);
	EXPECT_EQ(TextoCaja(D, TEXT("TextCabecera")), TEXT("Alarma SANTANDER SA"));
	EXPECT_EQ(TextoCaja(D, TEXT("TextAlarmaBoton")), TEXT("Nueva Alarma"));
	EXPECT_TRUE(Juego->TecladoShow);
	EXPECT_EQ(Enviado(),
	    TEXT("/CotizacionComprar?Estado=Alar&ConEmail=0&Email=No&Sonido=1&Prio=0&ISIN=ES0113900J37&Plaza=55&Precio=12.5000&Tipo=0") +
	        Sesion);
	D->ButCerrar();
	// The first request was left unanswered and would still be pending, so it is dropped before
	// the next one is looked up.
	Transporte->Reset();

	// A user's own text in a code cannot add a parameter.
	FDatosGrafico Raro = Santander();
	// The ampersand must travel as %26 and the equals sign as %3D; sent raw, this code would add a
	// second Tipo.
	Raro.ISIN = TEXT("ES01&Tipo=9");
	Raro.Plaza = TEXT("5 5");
	D = Nueva(Raro);
	ASSERT_NE(D, nullptr);
	EXPECT_EQ(Enviado(),
	    TEXT("/CotizacionComprar?Estado=Alar&ConEmail=0&Email=No&Sonido=1&Prio=0&ISIN=ES01%26Tipo%3D9&Plaza=5%205&Precio=12.5000&Tipo=0") +
	        Sesion);
	D->ButCerrar();
	Transporte->Reset();

	// Modifying a price alarm: its threshold, kind and options, its id.
	D = Modifica(FAlarma{41, 1, TEXT("ES0113900J37"), TEXT("55"), TEXT("11,25"), 0, 1, 1},
	    Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12")));
	ASSERT_NE(D, nullptr);
	// The stored text 11,25 has a decimal comma; it is read as 11.25 and sent as 11.2500.
	EXPECT_FLOAT_EQ(ValorSpin(D, TEXT("SpinAlarma")), 11.25f);
	EXPECT_EQ(TextoCaja(D, TEXT("TextCabecera")), TEXT("Modificar SANTANDER SA"));
	EXPECT_EQ(TextoCaja(D, TEXT("TextAlarmaBoton")), TEXT("Modificar Alarma"));
	Transporte->Reset();
	// The three options all differ from a new alarm's (ConEmail=1, Sonido=0, Prio=1), so defaults
	// sent in their place would show.
	EXPECT_EQ(Enviado(), TEXT("/CotizacionComprar?Estado=AlarModNue&ConEmail=1&Email=No&Sonido=0&Prio=1&ISIN=ES0113900J37&Plaza=55&Precio="
	                          "11.2500&Tipo=1&IdAlar=41") +
	                         Sesion);
	D->ButCerrar();
	Transporte->Reset();

	// Modifying a kind-8 alarm: its key texts, an empty price and its own kind, whatever the hidden
	// spin and list hold.
	D = Modifica(
	    FAlarma{42, 8, TEXT("31"), TEXT("Ana Mª"), TEXT("2")}, Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12")));
	ASSERT_NE(D, nullptr);
	EXPECT_EQ(Vis(D, TEXT("HorizontalBoxAlarma")), ESlateVisibility::Collapsed);
	EXPECT_EQ(Vis(D, TEXT("HorizontalTipo")), ESlateVisibility::Collapsed);
	// Moves the hidden list, so Tipo=8 below can come only from the alarm itself. Its third text,
	// 2, is not sent as a price either.
	ShellUtil::Hijo<UComboBoxString>(D, TEXT("ComboTipoAlarma"))->SetSelectedIndex(0);
	Transporte->Reset();
	EXPECT_EQ(Enviado(), TEXT("/CotizacionComprar?Estado=AlarModNue&ConEmail=0&Email=No&Sonido=1&Prio=0&ISIN=31&Plaza=Ana%20M%C2%AA&Precio="
	                          "&Tipo=8&IdAlar=42") +
	                         Sesion);
}

TEST_F(FDialogoAlarma, ASavedAlarmReloadsTheWindowAndCloses_ARefusalOrNoResponseLeavesItOpen)
{
	UUserWidAlarma* Ventana = AbreAlarmasCon(Respuesta({}, {}));
	ASSERT_NE(Ventana, nullptr);
	UUserWidDialogoAlarma* D = Nueva(Santander());
	ASSERT_NE(D, nullptr);
	// One dialog serves all four cases, so the case that closes it has to be last. The 403 with
	// body 0 shows that the body alone is not enough: a save needs status 200 as well.
	const struct
	{
		int32 Codigo;
		FString Cuerpo;
		bool bCierra;
		bool bAviso;
	} Casos[] = {{200, TEXT("1"), false, false}, {403, TEXT("0"), false, false}, {0, TEXT(""), false, true}, {200, TEXT("0"), true, false}};
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(C.Codigo);
		Transporte->Reset();
		Juego->AvisoActual.Reset();
		// The window may already have loaded, so the difference is compared, not the total.
		const int32 CargasAntes = Ventana->Cargas;
		D->ButAlarma();
		// The closing ampersand keeps Estado=AlarModNue from matching.
		const int32 I = Transporte->FindPendingByUrlPart(TEXT("Estado=Alar&"));
		ASSERT_NE(I, INDEX_NONE);
		ASSERT_TRUE(C.Codigo == 0 ? Transporte->Fail(I) : Transporte->Respond(I, C.Codigo, C.Cuerpo));
		FUIDriver::AdvanceTime(2.f / 60.f);
		EXPECT_EQ(Dialogo() == nullptr, C.bCierra);
		EXPECT_EQ(Ventana->Cargas - CargasAntes, C.bCierra ? 1 : 0) << "only a save reloads the alarm window";
		EXPECT_EQ(Juego->AvisoActual.IsValid(), C.bAviso);
		EXPECT_EQ(Juego->TecladoShow, !C.bCierra);
	}
}

TEST_F(FDialogoAlarma, ClosingSendsNothing)
{
	UUserWidDialogoAlarma* D = Nueva(Santander());
	ASSERT_NE(D, nullptr);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-alarma-nueva.png")));
	Transporte->Reset();
	ASSERT_TRUE(FUIDriver::Click(TEXT("DialogoAlarma/ButCancel")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(Dialogo(), nullptr);
	EXPECT_FALSE(Juego->TecladoShow);
	EXPECT_EQ(Transporte->FindByUrlPart(TEXT("/CotizacionComprar")), INDEX_NONE);
}
