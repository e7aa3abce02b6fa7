/*
 * Checks how the chart engine turns a bracket-separated quote reply into a data record, and how
 * its records and indicators survive replacement and moves. A helper holds a complete sample reply
 * as a list of fields; each test alters a field or the tail, joins it into text and passes it to
 * the engine. The engine owns the records it parses, so tests compare returned addresses to tell
 * an accepted reply from a refused one. The last test fills an engine by hand and moves it,
 * without parsing.
 */
#include "Chart/GraficoIndicador.h"

#include "GraficoTestSupport.h"

#include <vector>

using namespace PruebaGrafico;

namespace
{
	// The 45 fields of a quote reply before its event lists, each closed by "[".
	struct FRespuesta
	{
		// The position is the field's meaning, and the tests overwrite by index: 0 is the code, 1
		// the long name, 4 the market, 6 the last price, 8 the volume, 9 the time. Indexes 25 to
		// 34 are five ask price and volume pairs, 35 to 44 the five bid pairs. Inserting a field
		// shifts all that follow.
		std::vector<FString> Campos = {TEXT("ES0113900J37"), TEXT("BANCO EJEMPLO SA"), TEXT("EJEMPLO"), TEXT("7"), TEXT("55"), TEXT("101"),
		    TEXT("4,52"), TEXT("4,40"), TEXT("12.345.678"), TEXT("2024-03-05 17:35:09"), TEXT("4,60"), TEXT("4,38"), TEXT("6.000.000"),
		    TEXT("4,41"), TEXT("12"), TEXT("texto uno"), TEXT("texto dos"), TEXT("4,53"), TEXT("1.500"), TEXT("4,51"), TEXT("2.500"),
		    TEXT("10"), TEXT("12"), TEXT("8"), TEXT("x"), TEXT("4,53"), TEXT("100"), TEXT("4,54"), TEXT("200"), TEXT("4,55"), TEXT("300"),
		    TEXT("4,56"), TEXT("400"), TEXT("4,57"), TEXT("500"), TEXT("4,51"), TEXT("110"), TEXT("4,50"), TEXT("210"), TEXT("4,49"),
		    TEXT("310"), TEXT("4,48"), TEXT("410"), TEXT("4,47"), TEXT("510")};
		// What follows the fields. By default the text ends in "510[[}": one empty field, then a
		// brace with no events before it, so both event lists come out empty.
		FString Cola = TEXT("[}");

		FString Texto() const
		{
			FString T;
			for (const FString& C : Campos)
			{
				T += C;
				T += TEXT("[");
			}
			return T + Cola;
		}
	};

	// The record returned belongs to the engine. When a reply is refused it is the earlier record,
	// not null.
	FDatosGrafico* Parsea(FGraficoMotor& Motor, const FRespuesta& R) { return Motor.ParseaCotizacion(R.Texto()); }
}

TEST(GraficoParseo, CotizacionCampos)
{
	FMotorPrueba M;
	FRespuesta R;
	const FDatosGrafico* D = Parsea(M.Motor, R);
	ASSERT_NE(D, nullptr);
	EXPECT_EQ(M.Motor.Datos, D);
	EXPECT_EQ(D->ISIN, FString(TEXT("ES0113900J37")));
	EXPECT_EQ(D->NombreLargo, FString(TEXT("BANCO EJEMPLO SA")));
	EXPECT_EQ(D->Nombre, FString(TEXT("EJEMPLO")));
	EXPECT_EQ(D->TipoValor, FString(TEXT("101")));
	EXPECT_FLOAT_EQ(D->Ultimo, 4.52f);
	EXPECT_FLOAT_EQ(D->Anterior, 4.40f);
	// Dots group thousands and commas mark decimals, so "12.345.678" is a whole number while
	// "4,52" is 4.52.
	EXPECT_EQ(D->Volumen, 12345678);
	EXPECT_EQ(D->FechaHora, Fecha(2024, 3, 5, 17, 35, 9));
	EXPECT_EQ(D->Acciones, 6000000);
	EXPECT_EQ(D->Mensajes, 12);
	EXPECT_EQ(D->TextoCotizacion2, FString(TEXT("texto dos")));
	EXPECT_FLOAT_EQ(D->Venta, 4.53f);
	EXPECT_EQ(D->VentaVolumen, 1500);
	EXPECT_EQ(D->CompraVolumen, 2500);
	// Pivot levels of close 10, high 12, low 8.
	EXPECT_NEAR(D->Pivote, 10.0f, 1e-5f);
	// With a pivot of 10, the first levels are 2*10-8=12 and 2*10-12=8, the second 10±(12-8), the
	// third 12+2*(10-8)=16 and 8-2*(12-10)=4.
	EXPECT_NEAR(D->Resistencia1, 12.0f, 1e-5f);
	EXPECT_NEAR(D->Soporte1, 8.0f, 1e-5f);
	EXPECT_NEAR(D->Resistencia2, 14.0f, 1e-5f);
	EXPECT_NEAR(D->Soporte2, 6.0f, 1e-5f);
	EXPECT_NEAR(D->Resistencia3, 16.0f, 1e-5f);
	EXPECT_NEAR(D->Soporte3, 4.0f, 1e-5f);
	ASSERT_EQ(D->PreciosVenta.Num(), 5);
	ASSERT_EQ(D->PreciosCompra.Num(), 5);
	EXPECT_FLOAT_EQ(D->PreciosVenta[4], 4.57f);
	EXPECT_EQ(D->VolumenesCompra[0], FString(TEXT("110")));
	EXPECT_TRUE(D->Dividendos.IsEmpty());
	EXPECT_TRUE(D->Ajustes.IsEmpty());
}

TEST(GraficoParseo, CotizacionNumerosYFechas)
{
	// Two of the time cases expect the current time as fallback, so the clock is fixed to give
	// them an exact value.
	FDateTime::SetNowOverride([] { return FDateTime(2026, 12, 16, 11, 0, 0); });
	struct FCaso
	{
		int32 Campo;
		const TCHAR* Texto;
		float Ultimo;
		int64 Volumen;
		// An hour of zero is expected as 8, keeping the minutes: "0:07:30" becomes 08:07:30.
		// "24:00:00" rolls over to the next day, and "31:75:99" leaves just the date at midnight.
		FDateTime FechaHora;
		bool bLeeMaximo; // the fields after the time were read
	} Casos[] = {
	    {6, TEXT("12,345"), 12.345f, 12345678, Fecha(2024, 3, 5, 17, 35, 9), true},
	    {6, TEXT("1.012,5"), 1012.5f, 12345678, Fecha(2024, 3, 5, 17, 35, 9), true},
	    {6, TEXT("abc"), 0.0f, 12345678, Fecha(2024, 3, 5, 17, 35, 9), true},
	    {8, TEXT("1.500.000.000"), 4.52f, 150000000, Fecha(2024, 3, 5, 17, 35, 9), true},
	    {8, TEXT("999.999.999"), 4.52f, 999999999, Fecha(2024, 3, 5, 17, 35, 9), true},
	    {9, TEXT("2001/01/01 0:00:00"), 4.52f, 12345678, Fecha(2026, 12, 16, 11), true},
	    {9, TEXT("00:00"), 4.52f, 12345678, Fecha(2026, 12, 16, 11), true},
	    {9, TEXT("2024-03-05 0:00:00"), 4.52f, 12345678, Fecha(2024, 3, 5, 8), true},
	    {9, TEXT("2024-03-05 09:05:00"), 4.52f, 12345678, Fecha(2024, 3, 5, 9, 5), true},
	    {9, TEXT("2024-07-09 0:07:30"), 4.52f, 12345678, Fecha(2024, 7, 9, 8, 7, 30), true},
	    {9, TEXT("2024-03-05 24:00:00"), 4.52f, 12345678, Fecha(2024, 3, 6), true},
	    {9, TEXT("2024-03-05 31:75:99"), 4.52f, 12345678, Fecha(2024, 3, 5), true},
	    {9, TEXT("2024-03-05 17:35"), 4.52f, 12345678, FDateTime(), false},
	};
	for (const FCaso& Caso : Casos)
	{
		FMotorPrueba M;
		FRespuesta R;
		R.Campos[Caso.Campo] = Caso.Texto;
		const FDatosGrafico* D = Parsea(M.Motor, R);
		ASSERT_NE(D, nullptr);
		EXPECT_FLOAT_EQ(D->Ultimo, Caso.Ultimo) << U8(Caso.Texto);
		EXPECT_EQ(D->Volumen, Caso.Volumen) << U8(Caso.Texto);
		EXPECT_EQ(D->FechaHora, Caso.FechaHora) << U8(Caso.Texto) << " " << Texto(D->FechaHora);
		EXPECT_FLOAT_EQ(D->Maximo, Caso.bLeeMaximo ? 4.60f : 0.0f) << U8(Caso.Texto);
		// The order book comes after the time in the reply, so a time without seconds, which stops
		// the reading, leaves it empty too.
		EXPECT_EQ(D->PreciosCompra.Num(), Caso.bLeeMaximo ? 5 : 0);
	}
	// The override is static state of FDateTime and would otherwise carry over into later tests.
	FDateTime::ClearNowOverrides();
}

TEST(GraficoParseo, CotizacionEventos)
{
	FMotorPrueba M;
	FRespuesta R;
	// After the "x" field come dividends of three fields, date, amount and one more, up to the
	// first brace. Adjustments follow as pairs with the ratio before the date, up to the second
	// brace.
	R.Cola = TEXT("x[15/06/2024[0,25[0[05/01/2023[0,5[0[}[1,5[15/06/2020[2[3/3/2019[}");
	const FDatosGrafico* D = Parsea(M.Motor, R);
	ASSERT_EQ(D->Dividendos.Num(), 2);
	EXPECT_EQ(D->Dividendos[0].Fecha, Fecha(2024, 6, 15));
	EXPECT_FLOAT_EQ(D->Dividendos[0].Cierre, 0.25f);
	EXPECT_EQ(D->Dividendos[1].Fecha, Fecha(2023, 1, 5));
	ASSERT_EQ(D->Ajustes.Num(), 2);
	// Adjustments are dated one day before the text's date: 15/06/2020 is stored as 14 June.
	EXPECT_EQ(D->Ajustes[0].Fecha, Fecha(2020, 6, 14));
	EXPECT_FLOAT_EQ(D->Ajustes[0].Cierre, 1.5f);
	EXPECT_EQ(D->Ajustes[1].Fecha, Fecha(2019, 3, 2));
	// The ratio read, 2 here, goes into Cierre as in the entry above; FactorAjuste is still 1.
	EXPECT_FLOAT_EQ(D->Ajustes[1].FactorAjuste, 1.0f);

	// More than a hundred dividends: the first hundred are kept.
	FString Muchos = TEXT("x[");
	for (int32 I = 0; I < 120; ++I)
	{
		Muchos += TEXT("01/02/2020[0,1[0[");
	}
	R.Cola = Muchos + TEXT("}[");
	EXPECT_EQ(Parsea(M.Motor, R)->Dividendos.Num(), 100);

	// A list cut short ends at the missing separator; nothing half-read is kept.
	R.Cola = TEXT("x[15/06/2024[0,25");
	EXPECT_TRUE(Parsea(M.Motor, R)->Dividendos.IsEmpty());
	// Unreadable event texts take the readers' defaults.
	EXPECT_EQ(FGraficoMotor::TextoAFecha(TEXT("sin fecha")), Fecha(2000, 1, 1));
	// Each part of the date defaults separately: the month 07 is read, while day and year fall
	// back to 1 and 2000.
	EXPECT_EQ(FGraficoMotor::TextoAFecha(TEXT("xx/07/")), Fecha(2000, 7, 1));
	// The fallback here is 1, unlike the quote's last price, where "abc" gives 0.
	EXPECT_FLOAT_EQ(FGraficoMotor::TextoAFloat(TEXT("n/a")), 1.0f);
	EXPECT_FLOAT_EQ(FGraficoMotor::TextoAFloat(TEXT("1.234,5")), 1234.5f);
}

TEST(GraficoParseo, CotizacionDeOtroValorNoCambiaNada)
{
	FMotorPrueba M;
	FRespuesta R;
	FDatosGrafico* Primera = Parsea(M.Motor, R);
	// A mark on the record: equal addresses alone would not reveal that it had been overwritten in
	// place.
	Primera->Historico = 1;
	FRespuesta Otra;
	Otra.Campos[0] = TEXT("US0378331005");
	EXPECT_EQ(Parsea(M.Motor, Otra), Primera);
	EXPECT_EQ(M.Motor.Datos, Primera);
	EXPECT_EQ(Primera->Historico, 1);
	// Same code on another market, and a bare refusal.
	Otra.Campos[0] = TEXT("ES0113900J37");
	Otra.Campos[4] = TEXT("22");
	EXPECT_EQ(Parsea(M.Motor, Otra), Primera);
	EXPECT_EQ(M.Motor.ParseaCotizacion(TEXT("0")), Primera);
	// The value asked for is matched without regard to case.
	FRespuesta Minusculas;
	Minusculas.Campos[0] = TEXT("es0113900j37");
	EXPECT_NE(Parsea(M.Motor, Minusculas), Primera);
}

TEST(GraficoParseo, CotizacionSustituyeRegistrosSinFugas)
{
	FMotorPrueba M;
	FRespuesta R;
	FDatosGrafico* Anterior = nullptr;
	for (int32 I = 0; I < 50; ++I)
	{
		FDatosGrafico* Nuevo = Parsea(M.Motor, R);
		// The record just replaced is still readable, so a caller can take its view settings back.
		if (Anterior)
		{
			EXPECT_EQ(M.Motor.DatosAnteriores(), Anterior);
			EXPECT_EQ(Anterior->ISIN, FString(TEXT("ES0113900J37")));
		}
		Anterior = Nuevo;
	}
	// An empty long name stops the reply there.
	R.Campos[1] = FString();
	// The code precedes the empty name and is kept; the market name and prices after it stay at
	// their defaults.
	const FDatosGrafico* Vacio = Parsea(M.Motor, R);
	EXPECT_EQ(Vacio->ISIN, FString(TEXT("ES0113900J37")));
	EXPECT_TRUE(Vacio->Plaza.IsEmpty());
	EXPECT_FLOAT_EQ(Vacio->Ultimo, 0.0f);
	// Moving the engine carries the records along; nothing is freed twice.
	FGraficoMotor Otro;
	Otro = std::move(M.Motor);
	EXPECT_EQ(Otro.Datos, Vacio);
}

TEST(GraficoParseo, MoverMotorTomaCadaCampoYConservaSuRenderer)
{
	// Stands for a record owned outside the engine, declared before the loop so that it outlives
	// the engines pointing to it.
	FDatosGrafico Externo;
	for (const bool bPropio : {true, false})
	{
		SCOPED_TRACE(bPropio ? "own record" : "record of the host");
		FGraficoMotor Origen;
		Origen.DatosPropios.ISIN = TEXT("ES0000000001");
		Origen.Datos = bPropio ? &Origen.DatosPropios : &Externo;
		// The engine owns its indicators: the one moved goes with the target, which releases it.
		FGraficoIndicador* Indicador = new FGraficoIndicador();
		Origen.Indicadores.Add(Indicador);
		Origen.Barras.Add(Barra(Fecha(2024, 1, 2), 5.0f));
		Origen.Ancho = 900.0f;
		Origen.ColorFuente = TEXT("white");
		Origen.ArrastreX = 7;
		// Noted before the move, since afterwards the source holds a different piece.
		const FPiezaGrafico3D* Pieza = Origen.PiezaActual.get();

		FMotorContador Destino;
		// The cast limits the assignment to the engine part, leaving what FMotorContador adds
		// untouched.
		static_cast<FGraficoMotor&>(Destino) = std::move(Origen);
		// A pointer to the source's own record must be redirected to the target's copy, or it
		// would dangle once the source is gone. A pointer to an outside record is carried over as
		// it is.
		EXPECT_EQ(Destino.Datos, bPropio ? &Destino.DatosPropios : &Externo);
		EXPECT_EQ(U8(Destino.DatosPropios.ISIN), "ES0000000001");
		ASSERT_EQ(Destino.Indicadores.Num(), 1);
		EXPECT_EQ(Destino.Indicadores[0], Indicador);
		EXPECT_TRUE(Origen.Indicadores.IsEmpty()) << "only one engine may release it";
		EXPECT_EQ(Destino.Barras.Num(), 1);
		EXPECT_EQ(Destino.Ancho, 900.0f);
		EXPECT_EQ(U8(Destino.ColorFuente), "white");
		EXPECT_EQ(Destino.ArrastreX, 7);
		EXPECT_EQ(Destino.PiezaActual.get(), Pieza);
		// The source keeps a piece to fill, and the target its own renderer.
		ASSERT_NE(Origen.PiezaActual, nullptr);
		EXPECT_NE(Origen.PiezaActual.get(), Pieza);
		// Calling through the base type shows that a redraw still reaches the target's counter
		// after the move.
		static_cast<FGraficoMotor&>(Destino).Redibuja(0, 0);
		EXPECT_EQ(Destino.Redibujos, 1);
	}
}
