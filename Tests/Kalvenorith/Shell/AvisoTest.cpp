/*
 * Checks the notice window that MuestraAviso raises, from the texts and buttons it draws to what
 * pressing OK or close does. The tests call MuestraAviso on Juego, read the window back through
 * AvisoActual, then look at the addresses recorded by Servicios.UrlLauncher and at the exit
 * request held by FPlatformServices. That exit request is shared by the whole process, so the
 * tests that raise it clear it again before they end. Some tests click through FUIDriver and
 * others call ButOK or ButCerrar directly, which skips the lookup of the button on screen.
 */
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"

namespace
{
	// A kind 0 notice shows this pair in place of the caller's title and message, so the tests
	// pass it other texts on purpose.
	const TCHAR* const TituloFijo = TEXT("Error en la conexion a Internet.");
	const TCHAR* const MensajeFijo =
	    TEXT("No hay conexion a internet, verifica que estas conectado o que has dado permisos a Zendavo para poder acceder a internet.");
	const TCHAR* const Enlace = TEXT("https://descargas.prueba/version?c=1");

	using FAviso = FEscritorioPrueba;
}

// Each kind shows its texts and buttons and its OK does what the kind says.
TEST_F(FAviso, EachKindShowsItsTextsButtonsAndOk)
{
	// Cierres covers both close buttons at once. Sale covers three results after OK: the exit
	// request, the window still being on screen and AvisoActual still being valid.
	struct FCaso
	{
		int32 Tipo;
		const TCHAR* Titulo;
		const TCHAR* Mensaje;
		bool Cierres;
		const TCHAR* Boton;
		bool AbreEnlace;
		bool Sale;
	};
	// Kinds 5 and 6 share the button label and both open the link; what sets 5 apart is that it
	// has no close buttons, asks for the exit and stays up. Kind 8 keeps the plain label and yet
	// opens the link.
	const FCaso Casos[] = {
	    {0, TituloFijo, MensajeFijo, true, TEXT("Aceptar"), false, false},
	    {1, TEXT("Servidor Completo"), TEXT("Intentalo luego"), true, TEXT("Aceptar"), false, false},
	    {3, TEXT("Tres"), TEXT("Como uno"), true, TEXT("Aceptar"), false, false},
	    {5, TEXT("Version antigua"), TEXT("Actualiza"), false, TEXT("Actualizar"), true, true},
	    {6, TEXT("Nueva version"), TEXT("Hay otra"), true, TEXT("Actualizar"), true, false},
	    {8, TEXT("Mensaje"), TEXT("Mira esto"), true, TEXT("Aceptar"), true, false},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Tipo);
		// The launches and the exit request outlive a pass. Kind 5 leaves the exit request set, so
		// without these resets the kind 6 pass would find it and fail its Sale check.
		Servicios.UrlLauncher->Launched.Empty();
		FPlatformServices::Get().ClearExitRequest();
		// Kind 5 also leaves AvisoActual pointing at its window; the reset lets the next pass
		// start with no notice to reuse.
		Juego->AvisoActual.Reset();
		const bool Fallo = C.Tipo == 0;
		Juego->MuestraAviso(C.Tipo, Fallo ? TEXT("Error en Servidor") : C.Titulo,
		    Fallo ? TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo.") : C.Mensaje, Enlace);
		UUserWidgetAviso* Aviso = Juego->AvisoActual.Get();
		ASSERT_NE(Aviso, nullptr);
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_TRUE(Aviso->IsInViewport());
		EXPECT_EQ(Texto(TEXT("WidgetAviso/TextMensaje1")), C.Titulo);
		EXPECT_EQ(Texto(TEXT("WidgetAviso/TextMensaje3")), C.Mensaje);
		EXPECT_EQ(Texto(TEXT("WidgetAviso/TextContratar")), C.Boton);
		EXPECT_EQ(Vis(Aviso, TEXT("ButCerrar1")) == ESlateVisibility::Visible, C.Cierres);
		EXPECT_EQ(Vis(Aviso, TEXT("ButCerrarOk")) == ESlateVisibility::Visible, C.Cierres);
		EXPECT_EQ(Vis(Aviso, TEXT("ButOK")), ESlateVisibility::Visible);

		// The click may destroy the window, so what follows goes through a weak pointer; the raw
		// Aviso must not be touched after this point.
		const TWeakObjectPtr<UUserWidgetAviso> Vivo(Aviso);
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetAviso/ButOK")));
		// The same web link is passed for all the kinds, so a count of 0 for kinds 0, 1 and 3
		// comes from the kind and not from the address.
		EXPECT_EQ(Servicios.UrlLauncher->Launched.Num(), C.AbreEnlace ? 1 : 0);
		EXPECT_EQ(FPlatformServices::Get().IsExitRequested(), C.Sale);
		// The forced update stays on screen until the program ends; the others close.
		EXPECT_EQ(Vivo.IsValid() && Vivo->IsInViewport(), C.Sale);
		EXPECT_EQ(Juego->AvisoActual.IsValid(), C.Sale);
		if (Vivo.IsValid())
		{
			// The forced update does not close itself, and left on screen it would be a second
			// match for the "WidgetAviso" paths of the next pass.
			Vivo->RemoveFromParent();
		}
	}
	FPlatformServices::Get().ClearExitRequest();
}

TEST_F(FAviso, ConnectionFailuresReuseTheOpenNotice)
{
	Juego->MuestraAviso(
	    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
	UUserWidgetAviso* Primero = Juego->AvisoActual.Get();
	ASSERT_NE(Primero, nullptr);
	Juego->MuestraAviso(0, TEXT("a"), TEXT("b"), FString());
	Juego->MuestraAviso(0, TEXT("c"), TEXT("d"), FString());
	EXPECT_EQ(Juego->AvisoActual.Get(), Primero);
	EXPECT_EQ(Primero->Titulo, TituloFijo);

	// A plain notice goes on top; closing the first forgets the reference, so the next failure is new.
	Juego->MuestraAviso(1, TEXT("Servidor Completo"), TEXT("Lleno"), FString());
	// The plain notice takes over AvisoActual although Primero is still on screen under it.
	UUserWidgetAviso* Segundo = Juego->AvisoActual.Get();
	ASSERT_NE(Segundo, Primero);
	// Closing Primero clears AvisoActual even though it refers to Segundo by now. The next kind 0
	// then has nothing to reuse and gets a window of its own while Segundo stays up.
	Primero->ButCerrar();
	EXPECT_FALSE(Primero->IsInViewport());
	EXPECT_TRUE(Segundo->IsInViewport());
	EXPECT_FALSE(Juego->AvisoActual.IsValid());
	Juego->MuestraAviso(0, TEXT("e"), TEXT("f"), FString());
	EXPECT_NE(Juego->AvisoActual.Get(), Segundo);
	EXPECT_NE(Juego->AvisoActual.Get(), nullptr);
}

TEST_F(FAviso, AFailureNeverDowngradesAForcedUpdate)
{
	Juego->MuestraAviso(5, TEXT("Version antigua"), TEXT("Actualiza"), Enlace);
	UUserWidgetAviso* Forzado = Juego->AvisoActual.Get();
	ASSERT_NE(Forzado, nullptr);
	// This failure arrives with an empty link. If it overwrote the open notice, Tipo would drop to
	// 0 and OK would no longer lead to the update.
	Juego->MuestraAviso(0, TEXT("x"), TEXT("y"), FString());
	EXPECT_EQ(Juego->AvisoActual.Get(), Forzado);
	EXPECT_EQ(Forzado->Tipo, 5);
	EXPECT_EQ(Forzado->Enlace, Enlace);
	Forzado->ButOK();
	ASSERT_EQ(Servicios.UrlLauncher->Launched.Num(), 1);
	EXPECT_EQ(Servicios.UrlLauncher->Launched[0], Enlace);
	EXPECT_TRUE(FPlatformServices::Get().IsExitRequested());
	FPlatformServices::Get().ClearExitRequest();
}

TEST_F(FAviso, ButtonsForgetTheConnectingScreenAndLinksAreOnlyWeb)
{
	struct FCaso
	{
		const TCHAR* Enlace;
		bool Abierto;
	};
	// The scheme decides: http and https reach the launcher, javascript and file do not. OK closes
	// the notice in all of these cases, launch or no launch.
	const FCaso Casos[] = {{TEXT("https://zendavo.prueba/a"), true}, {TEXT("http://zendavo.prueba/b"), true},
	    {TEXT("javascript:alert(1)"), false}, {TEXT("file:///etc/passwd"), false}, {TEXT(""), false}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Enlace).ToUtf8());
		Servicios.UrlLauncher->Launched.Empty();
		// A bare widget is enough here, because the test looks just at the reference in
		// WidgetConectando, which OK must clear.
		UUserWidget* Conectando = CreateWidget<UUserWidget>(Juego, UUserWidget::StaticClass());
		Juego->WidgetConectando = Conectando;
		Juego->MuestraAviso(8, TEXT("Mensaje"), TEXT("Enlace"), C.Enlace);
		ASSERT_TRUE(Juego->AvisoActual.IsValid());
		Juego->AvisoActual->ButOK();
		EXPECT_EQ(Servicios.UrlLauncher->Launched.Num(), C.Abierto ? 1 : 0);
		EXPECT_FALSE(Juego->WidgetConectando.IsValid());
		EXPECT_FALSE(Juego->AvisoActual.IsValid());
	}
	// Close opens nothing.
	Juego->MuestraAviso(6, TEXT("Nueva"), TEXT("Version"), Enlace);
	Juego->AvisoActual->ButCerrar();
	// The last pass of the loop launched nothing and began with an emptied list, so a launch found
	// here could come only from the close.
	EXPECT_TRUE(Servicios.UrlLauncher->Launched.IsEmpty());
}

TEST_F(FAviso, OnTouchLayoutsUpdateNoticesGoToTheHudBox)
{
	// Set before the notices are made. A kind 6 and then a kind 1 notice must both report being in
	// the viewport, and the first is closed in between so that it cannot stand in for the second.
	Juego->Mobile = true;
	Juego->MuestraAviso(6, TEXT("Nueva"), TEXT("Version"), Enlace);
	EXPECT_TRUE(Juego->AvisoActual->IsInViewport());
	Juego->AvisoActual->ButCerrar();
	Juego->MuestraAviso(1, TEXT("Info"), TEXT("Texto"), FString());
	EXPECT_TRUE(Juego->AvisoActual->IsInViewport());
}
