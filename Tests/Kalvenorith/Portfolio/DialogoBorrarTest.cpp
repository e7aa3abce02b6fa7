// The confirmation and name dialog: the texts and name line of its seven modes, each request, the
// window each recorded reply reloads, and the grid's rename.
#include "CarteraPrueba.h"

#include "Market/UserWidMalla.h"
#include "Portfolio/UserWidAlarma.h"

#include <functional>

using namespace PruebaCartera;

namespace
{
	// Builds the dialog directly in any mode and gives the tests two ways to see a reload:
	// requests counted for the portfolios, and a load counter for the alarm window.
	class FDialogoBorrar : public FCarteraPrueba
	{
	protected:
		// Takes away a dialog that a test left open, whether by a failed assertion or because its
		// last step does not close it. The viewport's list is copied first, so that removing a
		// widget cannot disturb the loop, and the base tear-down follows.
		void TearDown() override
		{
			for (UUserWidget* W : TArray<UUserWidget*>(FSlateApplication::Get().GetViewportWidgets()))
			{
				if (Cast<UUserWidDialogoBorrarModi>(W))
				{
					W->RemoveFromParent();
				}
			}
			FCarteraPrueba::TearDown();
		}

		// Prepara runs before the dialog reaches the viewport, so its mode and texts are set by
		// the time it is shown. Returns null, with a failure recorded, when the class cannot be
		// loaded or the widget created.
		UUserWidDialogoBorrarModi* Crea(const std::function<void(UUserWidDialogoBorrarModi&)>& Prepara)
		{
			UClass* Clase = LoadClass<UUserWidget>(nullptr, UUserWidCartera::RutaDialogoBorrar);
			UUserWidDialogoBorrarModi* D = Clase ? CreateWidget<UUserWidDialogoBorrarModi>(Hud->GetWorld(), Clase) : nullptr;
			EXPECT_NE(D, nullptr);
			if (D)
			{
				Prepara(*D);
				D->AddToViewport(0);
				FUIDriver::AdvanceTime(2.f / 60.f);
			}
			return D;
		}

		// The alarm window the HUD keeps, opened on the desktop.
		UUserWidAlarma* Alarmas()
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
			{
				// A frame of Tipo 5 carries the alarm window. Empty entries are skipped, and null
				// is returned when no frame matches.
				if (V && V->Tipo == 5)
				{
					return V->WindAlarmas.Get();
				}
			}
			return nullptr;
		}

		// Counts answered and pending requests alike since the last Reset, so a caller has to
		// reset the transport before the action it measures.
		int32 PeticionesCarteras() const
		{
			int32 N = 0;
			for (const FHttpTestRequest& R : Transporte->Requests())
			{
				N += R.Url.Contains(TEXT("/CarterasUnreal?Tipo=0")) ? 1 : 0;
			}
			return N;
		}
	};
}

TEST_F(FDialogoBorrar, EachModeShowsItsTextsSendsItsRequestAndReloadsItsWindow)
{
	// Both windows are open before the cases run, so a reload of the wrong one would be noticed as
	// well as a missing reload of the right one.
	ASSERT_NE(AbreCon(Ejemplo()), nullptr);
	Hud->AbrirAlarmas(-1);
	UUserWidAlarma* Alarma = Alarmas();
	ASSERT_NE(Alarma, nullptr);
	const FString Sesion = TEXT("&Uk=clave&ik=7");
	const struct
	{
		const char* Que;
		// Calls one of the dialog's set-up methods; Crea runs it on the new widget.
		std::function<void(UUserWidDialogoBorrarModi&)> Prepara;
		// Typed over the name, when not null.
		const TCHAR* Escrito;
		// The mode number the set-up must leave in the dialog. The table covers 0 to 5; mode 6,
		// the grid's rename, has its own test below.
		int32 Modo;
		const TCHAR* Cabecera;
		const TCHAR* Texto;
		bool bNombre;
		const TCHAR* Nombre;
		// Deleting a portfolio shows its name but locks the box, while renaming leaves it
		// editable.
		bool bSoloLectura;
		FString Ruta;
		// True when a recorded reply must reload the alarm window, false when it must reload the
		// portfolios.
		bool bAlarmas;
	} Casos[] = {
	    {"an open position", [](auto& D) { D.AbrirBorrarValor(11, TEXT("SANTANDER SA")); }, nullptr, 0, TEXT("Borrar"),
	        TEXT("Desea borrar SANTANDER SA ?"), false, TEXT(""), false,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=Bor&IdVal=11") + Sesion, false},
	    {"a portfolio", [](auto& D) { D.AbrirBorrarCartera(2, TEXT("Dos")); }, nullptr, 1, TEXT("Borrar Cartera"),
	        TEXT("Borrar la cartera y todos sus datos ?"), true, TEXT("Dos"), true,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=BorCar&IdVal=2") + Sesion, false},
	    {"a rename, the name unchanged", [](auto& D) { D.AbrirRenombrarCartera(2, TEXT("Dos")); }, nullptr, 2, TEXT("Renombrar Cartera"),
	        TEXT("Cambiar nombre de la cartera"), true, TEXT("Dos"), false,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=RenCar&IdVal=2&Nombre=Dos") + Sesion, false},
	    {"a rename to a name with a blank and an ampersand", [](auto& D) { D.AbrirRenombrarCartera(2, TEXT("Dos")); },
	        TEXT("Largo & Corto"), 2, TEXT("Renombrar Cartera"), TEXT("Cambiar nombre de la cartera"), true, TEXT("Dos"), false,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=RenCar&IdVal=2&Nombre=Largo%20%26%20Corto") + Sesion, false},
	    {"a new portfolio", [](auto& D) { D.AbrirCrearCartera(); }, TEXT("Mi cartera"), 3, TEXT("Crear Cartera"),
	        TEXT("Crear nueva cartera"), true, TEXT(""), false,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=CreCar&Publi=1&Nombre=Mi%20cartera") + Sesion, false},
	    {"a closed result", [](auto& D) { D.AbrirBorrarResultado(23, TEXT("SABADELL SA")); }, nullptr, 4, TEXT("Borrar"),
	        TEXT("Desea borrar SABADELL SA ?"), false, TEXT(""), false,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=BorRes&IdVal=23") + Sesion, false},
	    {"an alarm", [](auto& D) { D.AbrirBorrarAlarma(31, TEXT("la alarma")); }, nullptr, 5, TEXT("Borrar Alarma"),
	        TEXT("Desea borrar la alarma ?"), false, TEXT(""), false,
	        TEXT("/CotizacionComprar?Tipo=Unreal&Estado=AlarBor&IdAlar=31") + Sesion, true},
	};
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		UUserWidDialogoBorrarModi* D = Crea(C.Prepara);
		ASSERT_NE(D, nullptr);
		EXPECT_EQ(D->Modo, C.Modo);
		EXPECT_EQ(TextoCaja(D, TEXT("TextCabecera")), C.Cabecera);
		EXPECT_EQ(TextoCaja(D, TEXT("TextTexto")), C.Texto);
		EXPECT_EQ(ShellUtil::Hijo(D, TEXT("HorizontalBoxNombre"))->GetVisibility(),
		    C.bNombre ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		// The box is looked up in every mode, because hiding the name line collapses it without
		// removing it. Its contents are compared only where the line is visible.
		const UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(D, TEXT("EditableNombre"));
		ASSERT_NE(Caja, nullptr);
		if (C.bNombre)
		{
			EXPECT_EQ(TextoCaja(D, TEXT("TextNombre")), TEXT("Nombre Cartera:"));
			EXPECT_EQ(Caja->GetText().ToString(), C.Nombre);
			EXPECT_EQ(Caja->GetIsReadOnly(), C.bSoloLectura);
		}
		if (C.Escrito)
		{
			// Emptied first, so that what is typed is the whole name. In the fourth case Dos gives
			// way to Largo & Corto, which is sent as Largo%20%26%20Corto.
			ShellUtil::PonTexto(D, TEXT("EditableNombre"), FString());
			ASSERT_TRUE(FUIDriver::Type(TEXT("DialogoBorrarCambiar/EditableNombre"), C.Escrito));
		}

		// Drops what opening the dialog and earlier cases sent, so the counts below belong to this
		// confirmation alone.
		Transporte->Reset();
		const int32 CargasAntes = Alarma->Cargas;
		ASSERT_TRUE(FUIDriver::Click(TEXT("DialogoBorrarCambiar/ButOk")));
		FUIDriver::AdvanceTime(1.f / 60.f);
		const int32 I = Transporte->FindPendingByUrlPart(TEXT("/CotizacionComprar"));
		ASSERT_NE(I, INDEX_NONE);
		EXPECT_EQ((*Transporte)[I].Url, TEXT("http://datos.prueba") + C.Ruta);
		EXPECT_EQ((*Transporte)[I].Verb, TEXT("POST"));
		// A refusal leaves it open; a recorded one reloads the window of its kind, and only that one.
		ASSERT_TRUE(Transporte->Respond(I, 200, TEXT("1")));
		FUIDriver::AdvanceTime(2.f / 60.f);
		EXPECT_EQ(EnPantalla<UUserWidDialogoBorrarModi>(), D);
		// The same dialog confirms a second time after the refusal, so a refused request must
		// leave it able to send again.
		D->ButOK();
		ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/CotizacionComprar"), 200, TEXT("0")));
		FUIDriver::AdvanceTime(2.f / 60.f);
		EXPECT_EQ(EnPantalla<UUserWidDialogoBorrarModi>(), nullptr);
		// The count spans both replies: one request for the portfolio modes means the refusal
		// caused none and the recorded reply exactly one.
		EXPECT_EQ(PeticionesCarteras(), C.bAlarmas ? 0 : 1);
		EXPECT_EQ(Alarma->Cargas - CargasAntes, C.bAlarmas ? 1 : 0);
	}
}

TEST_F(FDialogoBorrar, AnEmptyNewNameAndFailedRepliesKeepTheDialogOpen)
{
	UUserWidDialogoBorrarModi* D = Crea([](UUserWidDialogoBorrarModi& Dialogo) { Dialogo.AbrirCrearCartera(); });
	ASSERT_NE(D, nullptr);
	EXPECT_EQ(ShellUtil::Hijo<UEditableTextBase>(D, TEXT("EditableNombre"))->GetHintText().ToString(), TEXT("Nombre Cartera"));
	EXPECT_TRUE(ShellUtil::Hijo(D, TEXT("EditableNombre"))->HasKeyboardFocus());
	Transporte->Reset();
	// An empty name stops the request inside the dialog, so nothing reaches the transport. The
	// loop below needs a name for its requests to go out.
	D->ButOK();
	EXPECT_EQ(Transporte->Num(), 0) << "no name, no request";
	ShellUtil::PonTexto(D, TEXT("EditableNombre"), TEXT("Nueva"));

	// Only the first case is a refusal by body; 500 and 403 carry the body 0 that would mean
	// success under status 200. The case without a response must stay last, because its notice is
	// removed through AvisoActual after the loop.
	const struct
	{
		int32 Codigo; // 0: no response
		const TCHAR* Cuerpo;
	} Fallos[] = {{200, TEXT("1")}, {500, TEXT("0")}, {403, TEXT("0")}, {0, TEXT("")}};
	for (const auto& F : Fallos)
	{
		SCOPED_TRACE(F.Codigo);
		// Cleared each time, so a notice found afterwards was raised by this case.
		Juego->AvisoActual.Reset();
		D->ButOK();
		if (F.Codigo == 0)
		{
			ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("Estado=CreCar")));
		}
		else
		{
			ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Estado=CreCar"), F.Codigo, F.Cuerpo));
		}
		FUIDriver::AdvanceTime(2.f / 60.f);
		EXPECT_EQ(EnPantalla<UUserWidDialogoBorrarModi>(), D);
		EXPECT_EQ(Juego->AvisoActual.IsValid(), F.Codigo == 0);
		// No portfolio request at all has gone out since the Reset above, so none of the failures
		// was taken for a recorded change.
		EXPECT_EQ(Transporte->FindByUrlPart(TEXT("/CarterasUnreal")), INDEX_NONE);
	}
	// The cancel button closes without a request.
	Juego->AvisoActual->RemoveFromParent();
	Transporte->Reset();
	ASSERT_TRUE(FUIDriver::Click(TEXT("DialogoBorrarCambiar/ButCancel")));
	EXPECT_EQ(EnPantalla<UUserWidDialogoBorrarModi>(), nullptr);
	EXPECT_EQ(Transporte->Num(), 0);
}

TEST_F(FDialogoBorrar, TheGridsRenameChangesOnlyItsWindowsTitle)
{
	Juego->Logeado = 1;
	Hud->AbrirMalla(-1, TEXT("IBEX 35"), 0);
	FUIDriver::AdvanceTime(2.f / 60.f);
	UUserWidgetVetana* Marco = nullptr;
	for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
	{
		// Keeps the last frame of Tipo 12, the one that carries a grid. The assertion below also
		// needs its WindMalla, which is used without further checks.
		Marco = V && V->Tipo == 12 ? V.Get() : Marco;
	}
	ASSERT_TRUE(Marco && Marco->WindMalla) << Hud->VentanasAbiertas.Num();
	// The window's title before the rename, which the dialog must offer as the starting name.
	const FString Antes = TextoCaja(Marco, TEXT("TextNombreCabecera"));
	// The grid's own button opens the dialog.
	UButton* Boton = ShellUtil::Hijo<UButton>(Marco->WindMalla, TEXT("ButConfiMalla"));
	ASSERT_NE(Boton, nullptr);
	// Fires the button's click event directly instead of going through the pointer.
	Boton->OnClicked.Broadcast();
	FUIDriver::AdvanceTime(2.f / 60.f);
	UUserWidDialogoBorrarModi* D = EnPantalla<UUserWidDialogoBorrarModi>();
	ASSERT_NE(D, nullptr);
	EXPECT_EQ(D->Modo, 6);
	EXPECT_EQ(TextoCaja(D, TEXT("TextCabecera")), TEXT("Renombrar Malla"));
	EXPECT_EQ(TextoCaja(D, TEXT("TextTexto")), TEXT("Cambiar nombre de la Malla"));
	EXPECT_EQ(TextoCaja(D, TEXT("TextNombre")), TEXT("Nombre Malla:"));
	EXPECT_EQ(TextoCaja(D, TEXT("EditableNombre")), Antes);
	EXPECT_TRUE(ShellUtil::Hijo(D, TEXT("EditableNombre"))->HasKeyboardFocus());
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-renombrar-malla.png")));

	ShellUtil::PonTexto(D, TEXT("EditableNombre"), FString());
	ASSERT_TRUE(FUIDriver::Type(TEXT("DialogoBorrarCambiar/EditableNombre"), TEXT("Mis bancos")));
	Transporte->Reset();
	// The grid's own heading, kept to show that it does not follow the window's title.
	const FString Contenido = TextoCaja(Marco->WindMalla, TEXT("TextCabecera3d"));
	ASSERT_TRUE(FUIDriver::Click(TEXT("DialogoBorrarCambiar/ButOk")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(EnPantalla<UUserWidDialogoBorrarModi>(), nullptr);
	EXPECT_EQ(TextoCaja(Marco, TEXT("TextNombreCabecera")), TEXT("Mis bancos"));
	EXPECT_EQ(TextoCaja(Marco->WindMalla, TEXT("TextCabecera3d")), Contenido) << "only the window's title";
	EXPECT_EQ(Marco->WindMalla->NombreLista, TEXT("IBEX 35"));
	// This rename is applied to the window on the spot, without a request, and the dialog closes
	// without waiting for a reply.
	EXPECT_EQ(Transporte->Num(), 0);
}

TEST_F(FDialogoBorrar, HeadlessScreenshotOfTheDeleteAndTheNewPortfolio)
{
	// Each dialog is closed before the next is built, so a capture shows one at a time; the last
	// is left for TearDown.
	UUserWidDialogoBorrarModi* D = Crea([](UUserWidDialogoBorrarModi& Dialogo) { Dialogo.AbrirBorrarCartera(2, TEXT("Largo Plazo")); });
	ASSERT_NE(D, nullptr);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-borrar-cartera.png")));
	D->ButCerrar();
	D = Crea([](UUserWidDialogoBorrarModi& Dialogo) { Dialogo.AbrirBorrarValor(11, TEXT("SANTANDER SA")); });
	ASSERT_NE(D, nullptr);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-borrar-valor.png")));
	D->ButCerrar();
	D = Crea([](UUserWidDialogoBorrarModi& Dialogo) { Dialogo.AbrirCrearCartera(); });
	ASSERT_NE(D, nullptr);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("dialogo-crear-cartera.png")));
}
