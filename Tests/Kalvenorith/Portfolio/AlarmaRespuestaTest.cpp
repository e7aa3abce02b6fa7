// The alarm window's list: its request, the reply read into lines, rows and the game instance's
// alarms, the counts and fired flags a reload keeps, loads that overlap, and failures.
#include "AlarmaPrueba.h"

using namespace PruebaAlarma;
using PruebaCartera::ComoBorde;
using PruebaCartera::TextoCaja;
using PruebaCartera::ValorSpin;

namespace
{
	class FRespuestaAlarma : public FAlarmaPrueba
	{
	protected:
		// The scroll box holds one child that is not an alarm's row, so one is taken off; an empty
		// list must give 0.
		int32 FilasEnPantalla(const UUserWidAlarma* V) const { return Filas(V, TEXT("ScrollValores")) - 1; }
	};

	// Written with the code in upper case, so an alarm with a lower-case key tests the match that
	// ignores case.
	FString Santander() { return Cotizacion(TEXT("ES0113900J37"), TEXT("SANTANDER"), TEXT("11"), TEXT("12,5")); }
}

TEST_F(FRespuestaAlarma, TheRequestNamesTheSessionAndTheListKind)
{
	ASSERT_NE(AbreAlarmas(), nullptr);
	const int32 I = Transporte->FindPendingByUrlPart(TEXT("/CarterasUnreal?Tipo=1"));
	ASSERT_NE(I, INDEX_NONE);
	// Uk and ik are the session's key and user number, which AbreAlarmas sets before it opens the
	// window.
	EXPECT_EQ((*Transporte)[I].Url, TEXT("http://datos.prueba/CarterasUnreal?Tipo=1&Uk=clave&ik=7"));
	EXPECT_EQ((*Transporte)[I].Verb, TEXT("GET"));
	EXPECT_EQ((*Transporte)[I].GetHeader(TEXT("User-Agent")), TEXT("X-UnrealEngine-Agent"));
}

TEST_F(FRespuestaAlarma, EachReplyGivesItsLinesRowsAndTheGameInstancesList)
{
	// Each field differs from the defaults, so a value read from the wrong place shows up. The "x"
	// takes the place of a number in the second field, and the record must still be read.
	FAlarma Cambiada{2, 1, TEXT("es0113900j37"), TEXT("55"), TEXT("9,75"), 0, 1, 1, TEXT("x")};
	FAlarma SinCotizacion{3, 0, TEXT("ES0000000009"), TEXT("55")};
	// With no quotes the text ends in "0[". Cutting eight characters removes that and six more
	// from the second record, so the count still says 2 but only the first alarm is whole.
	const FString Dos = Respuesta({FAlarma{}, SinCotizacion}, {});
	const struct
	{
		const char* Caso;
		FString Cuerpo;
		int32 Lineas;
		// The first line: its id, kind, threshold, options and the name its quote gave.
		int32 Id;
		int32 Tipo;
		float Umbral;
		// The three options as decimal digits, Aviso, Top and Email: 1, 0, 0 gives 100 and 0, 1, 1
		// gives 11.
		int32 Opciones;
		FString Nombre;
	} Casos[] = {
	    {"two records, no quotes: empty names", Dos, 2, 1, 0, 10.f, 100, TEXT("")},
	    {"a quote matched ignoring case, a second field that is no number skipped", Respuesta({Cambiada, SinCotizacion}, {Santander()}), 2,
	        2, 1, 9.75f, 11, TEXT("SANTANDER SA")},
	    {"a bare 0 is an empty list", TEXT("0"), 0, 0, 0, 0.f, 0, TEXT("")},
	    {"a count that is no number is an empty list", TEXT("x[1[0["), 0, 0, 0, 0.f, 0, TEXT("")},
	    {"a record cut by the end is not kept", Dos.Left(Dos.Len() - 8), 1, 1, 0, 10.f, 100, TEXT("")},
	};
	UUserWidAlarma* Ventana = AbreAlarmas();
	ASSERT_NE(Ventana, nullptr);
	for (const auto& C : Casos)
	{
		SCOPED_TRACE(C.Caso);
		// An alarm that no reply contains, put in first so that a list that was merely added to,
		// or left alone by an empty reply, would fail the count.
		FDatosAlarma Vieja;
		Vieja.IdAlarma = 99;
		Juego->Alarmas = {Vieja};
		Ventana->PideAlarmas();
		RespondeAlarmas(C.Cuerpo);
		ASSERT_EQ(Ventana->Filas.Num(), C.Lineas);
		ASSERT_EQ(Juego->Alarmas.Num(), C.Lineas) << "the game instance's list is replaced";
		EXPECT_EQ(FilasEnPantalla(Ventana), C.Lineas);
		// There is no first line to read in an empty list, and Filas[0] would be out of range.
		if (C.Lineas == 0)
		{
			continue;
		}
		const FDatosAlarma& A = Ventana->Filas[0].Alarma;
		EXPECT_EQ(A.IdAlarma, C.Id);
		EXPECT_EQ(A.Tipo, C.Tipo);
		EXPECT_FLOAT_EQ(A.Precio, C.Umbral);
		EXPECT_EQ(A.Aviso * 100 + A.Top * 10 + A.Email, C.Opciones);
		EXPECT_EQ(A.Grafico.NombreLargo, C.Nombre);
		EXPECT_EQ(Juego->Alarmas[0].IdAlarma, C.Id);
		EXPECT_EQ(FilaDe(Ventana, 0)->Indice, 0);
		EXPECT_EQ(TextoDe(FilaDe(Ventana, 0), TEXT("TextNombre")), C.Nombre);
	}
}

TEST_F(FRespuestaAlarma, AReloadKeepsTheUnseenCountsAndFiredFlagsTheGameInstanceHad)
{
	FDatosAlarma Foro;
	Foro.Tipo = 4;
	Foro.ISIN = TEXT("ES0113900J37");
	Foro.Precio = 3.f;
	FDatosAlarma Precio;
	Precio.Tipo = 0;
	Precio.ISIN = TEXT("es0113900j37");
	Precio.Disparada = 1;
	// These must be in place before the reply arrives, since the counts and flags are carried over
	// from this list while the new one replaces it.
	Juego->Alarmas = {Foro, Precio};
	UUserWidAlarma* Ventana = AbreAlarmasCon(
	    Respuesta({FAlarma{1, 0}, FAlarma{2, 4, TEXT("ES0113900J37"), TEXT("55"), TEXT("0")}, FAlarma{3, 5}}, {Santander()}));
	ASSERT_NE(Ventana, nullptr);
	ASSERT_EQ(Ventana->Filas.Num(), 3);
	EXPECT_EQ(Ventana->Filas[0].Alarma.Disparada, 1);
	// The reply says 0, but the 3 not yet seen is kept; otherwise each reload would wipe the
	// user's unseen count.
	EXPECT_FLOAT_EQ(Ventana->Filas[1].Alarma.Precio, 3.f);
	EXPECT_FLOAT_EQ(Ventana->Filas[2].Alarma.Precio, 10.f) << "none of its kind in the game instance: the reply's count";
	EXPECT_EQ(TextoDe(FilaDe(Ventana, 1), TEXT("TextAlarma")), TEXT("3"));
	EXPECT_EQ(FilaDe(Ventana, 1)->Resaltada, 1);
	ASSERT_EQ(Juego->Alarmas.Num(), 3);
	EXPECT_FLOAT_EQ(Juego->Alarmas[1].Precio, 3.f);
	EXPECT_EQ(Juego->Alarmas[0].Disparada, 1);
}

TEST_F(FRespuestaAlarma, TwoLoadsInFlightLeaveOneCopyOfEachAlarmInEitherOrder)
{
	const FString Cuerpo = Respuesta({FAlarma{1}, FAlarma{2, 5}}, {Santander()});
	// Starts from an empty list, so whatever the loop finds comes from its own two loads.
	UUserWidAlarma* Ventana = AbreAlarmasCon(TEXT("0["));
	ASSERT_NE(Ventana, nullptr);
	for (const bool bAlReves : {true, false})
	{
		SCOPED_TRACE(bAlReves ? "newest answered first" : "oldest answered first");
		Ventana->PideAlarmas();
		Ventana->PideAlarmas();
		const TArray<int32> Pendientes = CargasPendientes();
		ASSERT_EQ(Pendientes.Num(), 2);
		// Both replies carry the same two alarms. If each one were added to the lists the counts
		// would be 4, whichever came first.
		for (const int32 I : bAlReves ? TArray<int32>{Pendientes[1], Pendientes[0]} : Pendientes)
		{
			ASSERT_TRUE(Transporte->Respond(I, 200, Cuerpo));
			FUIDriver::AdvanceTime(1.f / 60.f);
		}
		FUIDriver::AdvanceTime(2.f / 60.f);
		EXPECT_EQ(Ventana->Filas.Num(), 2);
		EXPECT_EQ(Juego->Alarmas.Num(), 2);
		EXPECT_EQ(FilasEnPantalla(Ventana), 2);
	}
}

TEST_F(FRespuestaAlarma, NoResponseShowsTheNoticeAndAnotherStatusLeavesTheListEmpty)
{
	UUserWidAlarma* Ventana = AbreAlarmasCon(Respuesta({FAlarma{}}, {Santander()}));
	ASSERT_NE(Ventana, nullptr);
	ASSERT_EQ(FilasEnPantalla(Ventana), 1);
	Ventana->PideAlarmas();
	// The body holds two complete alarms, so the empty list can only come from the status 500.
	RespondeAlarmas(Respuesta({FAlarma{}, FAlarma{2}}, {}), 500);
	EXPECT_TRUE(Ventana->Filas.IsEmpty());
	EXPECT_EQ(FilasEnPantalla(Ventana), 1) << "the old rows stay on screen";
	EXPECT_FALSE(Juego->AvisoActual.IsValid());
	Ventana->PideAlarmas();
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("/CarterasUnreal?Tipo=1")));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_TRUE(Ventana->Filas.IsEmpty());
	// Row actions meanwhile do nothing.
	Ventana->ModAviso(0);
	Ventana->BorrarAlarma(0);
	EXPECT_EQ(Transporte->FindPendingByUrlPart(TEXT("Estado=AlarModAviso")), INDEX_NONE);
}
