// The alarm watch and its desktop notifications: which quote or message fires which alarm, the
// counts, the toasts' titles and links, and what the link and "CANCEL" do.
#include "SessionTestSupport.h"

#include "Engine/Platform/NotificationManager.h"
#include "Render2D/Texture2D.h"
#include "Shell/HUDZendavo.h"
#include "UMG/AppStyle.h"

#include <gtest/gtest.h>

namespace
{
	// A HUD that notes the windows its openers were asked for.
	class AHUDAlarmas : public AHUDZendavo
	{
		DECLARE_KALV_CLASS(AHUDAlarmas, AHUDZendavo)

	public:
		TArray<FString> Aperturas;

		// Each opener logs its kind and the value's ISIN as one text. A null value leaves just the
		// kind and a space, so a lost value shows up as a mismatch instead of a crash.
		int32 AbrirGrafico(AGraficoStockActor*, const FDatosGrafico* Valor, int32, int32) override
		{
			Aperturas.Add(TEXT("Grafico ") + (Valor ? Valor->ISIN : FString()));
			return 0;
		}
		int32 AbrirForo(AGraficoStockActor*, const FDatosGrafico* Valor, int32) override
		{
			Aperturas.Add(TEXT("Foro ") + (Valor ? Valor->ISIN : FString()));
			return 0;
		}
		void AbrirTicks(AGraficoStockActor*, const FDatosGrafico* Valor, int32, int32) override
		{
			Aperturas.Add(TEXT("Ticks ") + (Valor ? Valor->ISIN : FString()));
		}
		// Name, id and section all go into the text, because the section is part of what tells an
		// author's messages (0) from a private message (1).
		void AbrirUsuario(int32, FString Nombre, int32 Id, int32 Seccion) override
		{
			Aperturas.Add(FString::Printf(TEXT("Usuario %s %d %d"), *Nombre, Id, Seccion));
		}
	};

	IMPLEMENT_KALV_CLASS(AHUDAlarmas) {}

	// A session with a registered HUD and no toast left from an earlier test.
	struct FVigilancia
	{
		FSesionDePrueba Sesion;
		// Members are initialised in declaration order, so Sesion must stay above J, which reads
		// its Juego.
		UZendavoGameInstance* J = Sesion.Juego;
		AHUDAlarmas* Hud = NewObject<AHUDAlarmas>();

		FVigilancia()
		{
			// The notification manager is one object for the whole process, so every count in
			// these tests relies on this reset.
			FSlateNotificationManager::Get().Reset();
			// Rooting keeps the HUD from being garbage collected while the fixture uses it; the
			// destructor has to undo it.
			Hud->AddToRoot();
			J->HUD = Hud;
		}
		~FVigilancia()
		{
			FSlateNotificationManager::Get().Reset();
			Hud->RemoveFromRoot();
		}
		static int32 Toasts() { return FSlateNotificationManager::Get().GetNotifications().Num(); }
		// Gives the last toast in the manager's list, or null when there is none, so callers
		// assert on the count or the pointer before they use it.
		static TSharedPtr<SNotificationItem> Ultimo()
		{
			const TArray<TSharedPtr<SNotificationItem>>& Items = FSlateNotificationManager::Get().GetNotifications();
			return Items.IsEmpty() ? nullptr : Items.Last();
		}
	};

	FDatosAlarma Alarma(int32 Tipo, float Precio, const TCHAR* ISIN = TEXT("ES0113900J37"))
	{
		FDatosAlarma A;
		// The id follows from the kind, so kind 4 gets 44. Two alarms of one kind share an id
		// unless a test sets another.
		A.IdAlarma = 40 + Tipo;
		A.Tipo = Tipo;
		A.Precio = Precio;
		A.Aviso = 1;
		A.ISIN = ISIN;
		A.Plaza = TEXT("55");
		A.Grafico.ISIN = ISIN;
		A.Grafico.Plaza = TEXT("55");
		A.Grafico.NombreLargo = TEXT("ACME");
		return A;
	}

	// The default ISIN is in lower case while Alarma uses upper case, so a quote that fires also
	// proves that the match ignores case.
	FDatosGrafico Cotizacion(float Ultimo, int64 Volumen, const TCHAR* ISIN = TEXT("es0113900j37"))
	{
		FDatosGrafico Q;
		Q.ISIN = ISIN;
		Q.Plaza = TEXT("55");
		Q.Ultimo = Ultimo;
		Q.Volumen = Volumen;
		return Q;
	}
}

TEST(CompruebaAlarmas, EachKindFiresOnItsStrictThreshold)
{
	struct FPaso
	{
		float Ultimo;
		int64 Volumen;
		// A running total since the start of the case, not the number of notices raised by this
		// step.
		int32 AvisosTrasElPaso;
	};
	struct FCaso
	{
		const char* Que;
		int32 Tipo;
		float Umbral;
		TArray<FPaso> Pasos;
	};
	const FCaso Casos[] = {
	    {"above: not on the threshold, once per run", 0, 10.f, {{10.f, 1, 0}, {10.01f, 1, 1}, {12.f, 1, 1}}},
	    {"below: not on the threshold, once per run", 1, 10.f, {{10.f, 1, 0}, {9.99f, 1, 1}, {8.f, 1, 1}}},
	    // 100000001 is the same single-precision number as the threshold; 100000005 is not.
	    {"volume as a float", 2, 100000000.f, {{1.f, 100000001, 0}, {1.f, 100000005, 1}, {1.f, 200000000, 1}}},
	    {"trade: every larger volume", 5, 0.f, {{1.f, 0, 0}, {1.f, 100, 1}, {1.f, 100, 1}, {1.f, 150, 2}, {1.f, 90, 2}}},
	    {"another value never fires", 0, 10.f, {{50.f, 1, 0}}},
	};
	for (const FCaso& C : Casos)
	{
		// A new fixture for each case puts both the toast list and the HUD count back to zero.
		FVigilancia V;
		V.J->Alarmas = {Alarma(C.Tipo, C.Umbral)};
		// The label decides which ISIN is sent. Without the word "another" in it, the last case
		// would send a matching quote of 50 against a threshold of 10 and fire.
		const bool bOtro = std::string(C.Que).find("another") != std::string::npos;
		for (const FPaso& P : C.Pasos)
		{
			V.J->CompruebaAlarmas(Cotizacion(P.Ultimo, P.Volumen, bOtro ? TEXT("OTRO") : TEXT("es0113900j37")));
			EXPECT_EQ(FVigilancia::Toasts(), P.AvisosTrasElPaso) << C.Que << " at " << P.Ultimo << "/" << P.Volumen;
			EXPECT_EQ(V.Hud->AvisosAlarmasHUD, P.AvisosTrasElPaso) << C.Que;
		}
		// Kind 5 compares each volume with the stored one: 0 does not fire, 100 does, the repeated
		// 100 does not, 150 does and 90 does not. That makes two notices, and for this kind Precio
		// holds their count.
		if (C.Tipo == 5)
		{
			// Counted, ready again after each notice, and it keeps the last volume it saw.
			EXPECT_FLOAT_EQ(V.J->Alarmas[0].Precio, 2.f);
			EXPECT_EQ(V.J->Alarmas[0].Disparada, 0);
			// The final quote of 90 leaves 150 in place, so a smaller volume neither fires nor
			// lowers the mark for the next one.
			EXPECT_EQ(V.J->Alarmas[0].Grafico.Volumen, 150);
		}
	}
}

TEST(CompruebaAlarmas, TitlesLinksAndWhoRaisesNone)
{
	struct FCaso
	{
		int32 Tipo;
		float Precio;
		const TCHAR* Titulo;
		const TCHAR* Enlace;
	};
	// Prices are written with a decimal comma and four places, so 4.25 becomes 4,2500, while the
	// volume threshold has no decimals.
	const FCaso Casos[] = {
	    {0, 4.25f, TEXT("ACME - Sube de 4,2500"), TEXT("VER GRAFICO DE LA ACCION")},
	    {1, 10.5f, TEXT("ACME - Baja de 10,5000"), TEXT("VER GRAFICO DE LA ACCION")},
	    {2, 1500000.f, TEXT("ACME - Volumen > 1500000"), TEXT("VER GRAFICO DE LA ACCION")},
	    {4, 0.f, TEXT("ACME - Nuevo Mensaje"), TEXT("VER NUEVO MENSAJE")},
	    {5, 0.f, TEXT("ACME - Nueva Venta"), TEXT("VER NUEVA VENTA")},
	    {7, 0.f, TEXT("juan - Mensaje Privado"), TEXT("VER MENSAJE PRIVADO")},
	    {8, 0.f, TEXT("pepe - Mensaje en Foro"), TEXT("VER MENSAJES USUARIO")},
	};
	for (const FCaso& C : Casos)
	{
		FVigilancia V;
		FDatosAlarma A = Alarma(C.Tipo, C.Precio);
		// Texto2 names the sender for kind 7 and Plaza the author for kind 8. The other titles
		// start with the chart's NombreLargo, so these two values must not show up there.
		A.Texto2 = TEXT("juan");
		A.Plaza = TEXT("pepe");
		// Called directly, without a quote, so no threshold takes part and a price of 0 still
		// gives a toast.
		V.J->NotificaAlarma(A);
		ASSERT_EQ(FVigilancia::Toasts(), 1) << C.Tipo;
		const TSharedPtr<SNotificationItem> T = FVigilancia::Ultimo();
		EXPECT_EQ(T->GetText().ToString(), C.Titulo);
		EXPECT_EQ(T->GetHyperlinkText().ToString(), C.Enlace);
		EXPECT_TRUE(T->IsFireAndForget());
		EXPECT_FLOAT_EQ(T->GetExpireDuration(), 10.f);
		EXPECT_FLOAT_EQ(T->GetFadeInDuration(), 0.5f);
		ASSERT_EQ(T->GetButtons().Num(), 1);
		EXPECT_EQ(T->GetButtons()[0].Text.ToString(), TEXT("CANCEL"));
		EXPECT_EQ(T->GetVisibleButtons(), TArray<int32>({0}));
		// Only a new trade carries the style's warning image, an image of the engine's content.
		if (C.Tipo == 5)
		{
			ASSERT_NE(T->GetImage(), nullptr);
			// Compares pointers: the toast must hold the very brush that the style hands out, not
			// an equal copy.
			EXPECT_EQ(T->GetImage(), FAppStyle::Get().GetBrush(FName(TEXT("MessageLog.Warning"))));
			const UTexture2D* Icono = Cast<UTexture2D>(T->GetImage()->GetResourceObject());
			ASSERT_NE(Icono, nullptr);
			EXPECT_GT(Icono->GetSizeX(), 0);
		}
		else
		{
			EXPECT_EQ(T->GetImage(), nullptr) << C.Tipo;
		}
	}
	// An unknown name gives null and not a default brush, so the image check for kind 5 cannot
	// pass on a missing entry.
	EXPECT_EQ(FAppStyle::Get().GetBrush(FName(TEXT("MessageLog.Nada"))), nullptr);
	FVigilancia V;
	// No toast for a kind without a title, an alarm without notices, or a touch layout; the badge still counts there.
	V.J->NotificaAlarma(Alarma(10, 0.f));
	FDatosAlarma Callada = Alarma(0, 1.f);
	Callada.Aviso = 0;
	V.J->NotificaAlarma(Callada);
	V.J->Mobile = true;
	V.J->Alarmas = {Alarma(0, 1.f)};
	// A price of 2 against a threshold of 1 fires through the full path, which is the one that
	// raises the badge.
	V.J->CompruebaAlarmas(Cotizacion(2.f, 1));
	EXPECT_EQ(FVigilancia::Toasts(), 0);
	// The total of 1 also shows that the two direct NotificaAlarma calls before it left the badge
	// alone.
	EXPECT_EQ(V.Hud->AvisosAlarmasHUD, 1);
	// Kept on screen and pushed to the front when asked.
	V.J->Mobile = false;
	FDatosAlarma Arriba = Alarma(0, 1.f);
	Arriba.Top = 1;
	V.J->NotificaAlarma(Arriba);
	ASSERT_EQ(FVigilancia::Toasts(), 1);
	EXPECT_FALSE(FVigilancia::Ultimo()->IsFireAndForget());
	TArray<TSharedRef<SWindow>> Ventanas;
	FSlateNotificationManager::Get().GetWindows(Ventanas);
	// One toast has one window of its own, so index 0 below is the window of the toast just
	// raised.
	ASSERT_EQ(Ventanas.Num(), 1);
	EXPECT_EQ(Ventanas[0]->GetToolTip()->GetText().ToString(), TEXT("ACME"));
	EXPECT_GT(Ventanas[0]->GetNativeWindow()->GetFrontRequestCount(), 0);
}

TEST(NotificaAlarma, TheLinkOpensTheWindowAndClosesTheToastAndCancelOnlyCloses)
{
	struct FCaso
	{
		int32 Tipo;
		const TCHAR* Ventana;
	};
	// Kind 8 opens the user whose id is in the ISIN field, 12, at section 0. Kind 7 takes the id
	// from Numero, 31, and opens section 1.
	const FCaso Casos[] = {{0, TEXT("Grafico ES0113900J37")}, {4, TEXT("Foro ES0113900J37")}, {5, TEXT("Ticks ES0113900J37")},
	    {8, TEXT("Usuario pepe 12 0")}, {7, TEXT("Usuario juan 31 1")}};
	for (const FCaso& C : Casos)
	{
		FVigilancia V;
		// An author's subscription carries the user id as text where the other kinds carry the
		// ISIN.
		FDatosAlarma A = Alarma(C.Tipo, 0.f, C.Tipo == 8 ? TEXT("12") : TEXT("ES0113900J37"));
		A.Plaza = TEXT("pepe");
		A.Texto2 = TEXT("juan");
		A.Numero = 31;
		// A private message's notice is never stored: the link must not need the list.
		if (C.Tipo != 7)
		{
			V.J->Alarmas = {A};
		}
		V.J->NotificaAlarma(A);
		const TSharedPtr<SNotificationItem> T = FVigilancia::Ultimo();
		ASSERT_TRUE(T) << C.Tipo;
		T->ClickHyperlink();
		// Compares the whole list, so a second window or one of the wrong kind fails as well.
		EXPECT_EQ(V.Hud->Aperturas, TArray<FString>({C.Ventana})) << C.Tipo;
		EXPECT_EQ(T->GetPhase(), SNotificationItem::EPhase::FadingOut);
		EXPECT_FLOAT_EQ(T->GetFadeOutDuration(), 0.5f);
		// Closing twice does nothing more.
		EXPECT_TRUE(T->ClickButton(0));
		// The button is clicked while the toast is already fading out; the click is accepted but
		// opens no further window.
		EXPECT_EQ(V.Hud->Aperturas.Num(), 1);
	}
	FVigilancia V;
	V.J->NotificaAlarma(Alarma(0, 1.f));
	const TSharedPtr<SNotificationItem> T = FVigilancia::Ultimo();
	ASSERT_TRUE(T->ClickButton(0));
	EXPECT_TRUE(V.Hud->Aperturas.IsEmpty());
	EXPECT_EQ(T->GetPhase(), SNotificationItem::EPhase::FadingOut);
	// Once faded out, the toast and the record it holds are gone.
	FSlateNotificationManager::Get().Tick(1.f);
	// The tick of one second is longer than the fade-out of 0.5 seconds, so the manager has
	// dropped the toast by now.
	EXPECT_EQ(FVigilancia::Toasts(), 0);
}

TEST(AvisaForo, SubscriptionsToTheValueAndToTheAuthor)
{
	FMensajeForo M;
	M.ISIN = TEXT("ES0113900J37");
	M.IdUsuario = 12;
	M.NombreUsuario = TEXT("pepe");
	{
		FVigilancia V;
		// One message matches both records: the first by its ISIN, the second because its ISIN
		// text "12" equals the author's id. Precio counts the messages for both kinds.
		V.J->Alarmas = {Alarma(4, 0.f), Alarma(8, 0.f, TEXT("12"))};
		V.J->AvisaForo(M);
		EXPECT_FLOAT_EQ(V.J->Alarmas[0].Precio, 1.f);
		EXPECT_FLOAT_EQ(V.J->Alarmas[1].Precio, 1.f);
		EXPECT_EQ(V.J->Alarmas[1].Disparada, 1);
		EXPECT_EQ(V.Hud->AvisosAlarmasHUD, 2);
		EXPECT_EQ(FVigilancia::Toasts(), 2);
		// Looking at the forum clears its count only.
		V.J->AlarmaVista(TEXT("es0113900j37"), 4);
		// The lookup ignores case here too, and the kind keeps the author's record out of it.
		EXPECT_FLOAT_EQ(V.J->Alarmas[0].Precio, 0.f);
		EXPECT_FLOAT_EQ(V.J->Alarmas[1].Precio, 1.f);
	}
	{
		// Without a subscription to the value, the author's is still served.
		FVigilancia V;
		V.J->Alarmas = {Alarma(8, 0.f, TEXT("12"))};
		V.J->AvisaForo(M);
		EXPECT_EQ(V.Hud->AvisosAlarmasHUD, 1);
	}
}

TEST(Alarmas, LookupsAndReplacementTakeTheFirstMatch)
{
	FVigilancia V;
	FDatosAlarma Segunda = Alarma(4, 3.f);
	Segunda.IdAlarma = 99;
	// Indexes 1 and 2 have the same kind and ISIN but the ids 44 and 99, so the lookups below show
	// that the lower index wins.
	V.J->Alarmas = {Alarma(0, 1.f), Alarma(4, 2.f), Segunda, Alarma(10, 0.f)};
	EXPECT_EQ(V.J->BuscaAlarma(4, TEXT("es0113900j37")), 1);
	EXPECT_EQ(V.J->IdAlarma(4, TEXT("ES0113900J37")), 44);
	EXPECT_EQ(V.J->BuscaAlarma(5, TEXT("ES0113900J37")), -1);
	// Both lookups answer -1 when nothing matches, so callers must test for it before using the
	// result as an index or id.
	EXPECT_EQ(V.J->IdAlarma(4, TEXT("OTRO")), -1);
	FDatosAlarma Cambiada = Alarma(4, 7.f);
	Cambiada.Email = 1;
	// Cambiada has id 44, so index 1 is replaced as a whole, Email included, and index 2 with id
	// 99 keeps its 3.
	V.J->ActualizaAlarma(Cambiada);
	EXPECT_FLOAT_EQ(V.J->Alarmas[1].Precio, 7.f);
	EXPECT_EQ(V.J->Alarmas[1].Email, 1);
	EXPECT_FLOAT_EQ(V.J->Alarmas[2].Precio, 3.f);
	FDatosAlarma Nadie = Alarma(4, 5.f);
	Nadie.IdAlarma = 1234;
	V.J->ActualizaAlarma(Nadie);
	// An id that no record has adds nothing to the list.
	EXPECT_EQ(V.J->Alarmas.Num(), 4);
}
