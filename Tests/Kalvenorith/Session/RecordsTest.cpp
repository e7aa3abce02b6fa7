/*
 * Pins down how the quote, bar, alarm and portfolio records behave as values: their defaults, that
 * copies share nothing, what a move leaves behind, and that a trip through JSON loses nothing. One
 * helper fills a quote record with texts, numbers and nested arrays, and the tests then change one
 * side and look at the other. Alarms and portfolio positions embed a whole quote record, so they
 * depend on its copy rules.
 */
#include "Session/DatosAlarma.h"
#include "Session/DatosCartera.h"
#include "Session/DatosGrafico.h"
#include "Json/JsonObjectConverter.h"

#include "SessionTestSupport.h"

#include <gtest/gtest.h>

namespace
{
	FDatosGrafico RegistroConDatos(int32 Barras)
	{
		FDatosGrafico R;
		R.ISIN = TEXT("ES0113900J37");
		R.Plaza = TEXT("55");
		R.Nombre = TEXT("SAN");
		R.Ultimo = 4.5f;
		R.Volumen = 123;
		R.Textos[6] = TEXT("perfil");
		R.VolumenesCompra.Add(TEXT("100"));
		R.Diarias.Reserve(Barras);
		for (int32 I = 0; I < Barras; ++I)
		{
			// The reference points into the array, and a later add may move the elements; it is
			// used only within its own iteration.
			FBarraGrafico& B = R.Diarias.AddDefaulted_GetRef();
			B.Cierre = static_cast<float>(I);
			B.Etiqueta = FString::Printf(TEXT("b%d"), I);
		}
		R.Piezas.AddDefaulted_GetRef().Etiqueta = TEXT("marca");
		return R;
	}
}

TEST(DatosGrafico, DefaultsAreTheDocumentedOnes)
{
	const FDatosGrafico R;
	EXPECT_EQ(R.FechaInicio, FDateTime(1900, 1, 1, 9, 0, 0));
	// Zero ticks is the value of an untouched FDateTime, so the end date starts unset although the
	// start date has a real default.
	EXPECT_EQ(R.FechaFin.GetTicks(), 0);
	EXPECT_EQ(R.AperturaMercado, FDateTime(2020, 1, 1, 9));
	EXPECT_EQ(R.CierreMercado, FDateTime(2020, 1, 1, 18));
	EXPECT_EQ(R.AperturaSesion, FDateTime(2020, 1, 1, 9));
	EXPECT_EQ(R.CierreSesion, FDateTime(2020, 1, 1, 18));
	EXPECT_EQ(R.Periodo, 1);
	EXPECT_EQ(R.Intervalo, 1);
	EXPECT_EQ(R.RangoHistorico, 1);
	EXPECT_EQ(R.RangoIntradia, 1);
	EXPECT_FALSE(R.IntervaloFijo);
	EXPECT_EQ(R.Historico, 0);
	for (const float V : {R.Apertura, R.Ultimo, R.Anterior, R.Diferencia, R.Maximo, R.Minimo, R.Compra, R.Venta, R.Pivote})
	{
		EXPECT_EQ(V, 0.0f);
	}
	EXPECT_EQ(R.CompraVolumen, 0);
	EXPECT_EQ(R.VentaVolumen, 0);
	EXPECT_EQ(R.Volumen, 0);
	EXPECT_EQ(R.PosicionFin, 0);
	EXPECT_EQ(R.FechaHora.GetTicks(), 0);
	EXPECT_TRUE(R.ISIN.IsEmpty() && R.Textos[7].IsEmpty() && R.Diarias.IsEmpty() && R.Piezas.IsEmpty());
}

TEST(BarraGrafico, DefaultsAreTheDocumentedOnes)
{
	const FBarraGrafico B;
	// These defaults are not zero, so clearing the memory of a bar would not be a correct way to
	// reset it.
	EXPECT_EQ(B.FactorAjuste, 1.0f);
	EXPECT_EQ(B.Dato4, 1.0f);
	EXPECT_EQ(B.Dato5, -1.0f);
	EXPECT_EQ(B.PixelX, -1);
	EXPECT_EQ(B.IndiceBarra, -1);
	for (const float V :
	    {B.Apertura, B.Cierre, B.Referencia, B.Maximo, B.Minimo, B.HAApertura, B.Dato1, B.Datos6[7], B.Datos11[3], B.PosicionX})
	{
		EXPECT_EQ(V, 0.0f);
	}
	EXPECT_EQ(B.Volumen, 0);
	EXPECT_EQ(B.Fecha.GetTicks(), 0);
}

TEST(DatosGrafico, CopyOfALongHistoryIsIndependent)
{
	// 55000 bars is also the most the history parser takes from one page. Every bar owns a text,
	// so an independent copy has to duplicate the elements and not just the array.
	const FDatosGrafico Fuente = RegistroConDatos(55000);
	FDatosGrafico Copia(Fuente);
	Copia.Diarias[54999].Etiqueta = TEXT("cambiada");
	Copia.Diarias[0].Cierre = -1.0f;
	Copia.Textos[6] = TEXT("otro");
	Copia.Piezas[0].Etiqueta = TEXT("otra");

	EXPECT_EQ(Fuente.Diarias[54999].Etiqueta, TEXT("b54999"));
	EXPECT_EQ(Fuente.Diarias[0].Cierre, 0.0f);
	EXPECT_EQ(Fuente.Textos[6], TEXT("perfil"));
	EXPECT_EQ(Fuente.Piezas[0].Etiqueta, TEXT("marca"));

	FDatosGrafico Asignada;
	// Assignment onto an existing record is a separate path from the copy constructor used above.
	Asignada = Fuente;
	EXPECT_EQ(Asignada.Diarias.Num(), 55000);
	EXPECT_EQ(Asignada.Diarias[123].Etiqueta, TEXT("b123"));
}

TEST(DatosGrafico, MoveTakesTextsAndArraysAndKeepsNumbers)
{
	FDatosGrafico Fuente = RegistroConDatos(3);
	FDatosGrafico Destino;
	Destino = std::move(Fuente);

	EXPECT_EQ(Destino.ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(Destino.Diarias.Num(), 3);
	EXPECT_EQ(Destino.Textos[6], TEXT("perfil"));
	// Reading the source after the move is intended: the record promises empty texts and arrays
	// there, while its numbers stay as they were. Code that reuses a moved-from record must not
	// take those leftover numbers for a reset.
	EXPECT_TRUE(Fuente.ISIN.IsEmpty() && Fuente.Nombre.IsEmpty() && Fuente.Textos[6].IsEmpty());
	EXPECT_TRUE(Fuente.Diarias.IsEmpty() && Fuente.VolumenesCompra.IsEmpty() && Fuente.Piezas.IsEmpty());
	EXPECT_EQ(Fuente.Ultimo, 4.5f);
	EXPECT_EQ(Fuente.Volumen, 123);
}

TEST(DatosGrafico, SelfAssignmentChangesNothing)
{
	FDatosGrafico R = RegistroConDatos(4);
	FDatosGrafico& Alias = R;
	// Source and destination are the same object. An assignment that first clears its target, or a
	// move that empties its source afterwards, would lose the four bars.
	R = Alias;
	EXPECT_EQ(R.Diarias.Num(), 4);
	EXPECT_EQ(R.ISIN, TEXT("ES0113900J37"));
	R = std::move(Alias);
	EXPECT_EQ(R.Diarias.Num(), 4);
	EXPECT_EQ(R.Diarias[3].Etiqueta, TEXT("b3"));
	EXPECT_EQ(R.ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(R.Textos[6], TEXT("perfil"));
}

TEST(DatosAlarma, CopiesAreIndependent)
{
	FDatosAlarma Fuente;
	Fuente.Grafico = RegistroConDatos(10);
	Fuente.Texto2 = TEXT("pepe");
	EXPECT_EQ(Fuente.Disparada + Fuente.IdAlarma + Fuente.Tipo + Fuente.Aviso + Fuente.Top + Fuente.Email + Fuente.Numero, 0);

	FDatosAlarma Copia(Fuente);
	Copia.Grafico.Ultimo = 99.0f;
	Copia.Grafico.Diarias[9].Etiqueta = TEXT("x");
	Copia.Texto2 = TEXT("juan");
	EXPECT_EQ(Fuente.Grafico.Ultimo, 4.5f);
	EXPECT_EQ(Fuente.Grafico.Diarias[9].Etiqueta, TEXT("b9"));
	EXPECT_EQ(Fuente.Texto2, TEXT("pepe"));

	FDatosCartera Posicion;
	Posicion.Grafico = Fuente.Grafico;
	FDatosCartera OtraPosicion = Posicion;
	// The alarm's quote was copied into one position and that into another; emptying the last copy
	// must not reach back along the chain.
	OtraPosicion.Grafico.Diarias.Empty();
	EXPECT_EQ(Posicion.Grafico.Diarias.Num(), 10);
	EXPECT_EQ(Posicion.Grafico.Periodo, 1);
}

TEST(DatosGrafico, ConvertsToJsonAndBack)
{
	FDatosGrafico Fuente = RegistroConDatos(2);
	Fuente.FechaHora = FDateTime(2024, 3, 5, 9, 7, 2);
	// Too large for 32 bits, so the value survives only if both writing and reading keep 64.
	Fuente.CompraVolumen = 5000000000;
	Fuente.Diarias[1].Volumen = 7;
	// A list inside an element of another list, which makes the conversion recurse through two
	// levels of arrays.
	Fuente.Piezas[0].Vertices.Add(FVector(1.0, 2.0, 3.0));
	FDatosAlarma Alarma;
	Alarma.Grafico = Fuente;
	Alarma.Texto1 = TEXT("ñandú");

	FString Texto;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Alarma, Texto));
	// The JSON key starts in lower case although the member is Grafico. The search respects case
	// because otherwise either spelling would pass.
	EXPECT_TRUE(Texto.Contains(TEXT("\"grafico\""), ESearchCase::CaseSensitive));
	FDatosAlarma Leida;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Texto, &Leida));
	// The comparison respects case, as Unreal's == on FString ignores it; the accented letters
	// have to come back exactly.
	EXPECT_TRUE(Leida.Texto1.Equals(TEXT("ñandú"), ESearchCase::CaseSensitive));
	EXPECT_EQ(Leida.Grafico.ISIN, Fuente.ISIN);
	EXPECT_EQ(Leida.Grafico.FechaHora, Fuente.FechaHora);
	EXPECT_EQ(Leida.Grafico.CompraVolumen, 5000000000);
	ASSERT_EQ(Leida.Grafico.Diarias.Num(), 2);
	EXPECT_EQ(Leida.Grafico.Diarias[1].Volumen, 7);
	EXPECT_EQ(Leida.Grafico.Diarias[1].Etiqueta, TEXT("b1"));
	EXPECT_EQ(Leida.Grafico.Diarias[1].FactorAjuste, 1.0f);
	EXPECT_EQ(Leida.Grafico.FechaInicio, FDateTime(1900, 1, 1, 9));
	ASSERT_EQ(Leida.Grafico.Piezas.Num(), 1);
	EXPECT_EQ(Leida.Grafico.Piezas[0].Vertices[0], FVector(1.0, 2.0, 3.0));
}
