// The chart document of a chart window: what the pane writes, what it reads back and how, the range
// a saved set-up moves to, the documents it must never trust, and the documents it waits with.
#include "../Chart/GraficoTestSupport.h"
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/TablaIndicadores.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "CotizacionPrueba.h"
#include "Market/UserWidMalla.h"
#include "Market/UserWidMercadoRow.h"
#include "ShellTestSupport.h"
#include "Xml/XmlParser.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using PruebaShell::Cotizacion;

namespace
{
	// Reads a test document from the source tree into one string. A file that can't be opened
	// records a failure with its name but does not stop the test, and the caller gets an empty
	// string.
	FString Documento(const char* Nombre)
	{
		// Binary mode keeps the bytes as they are on disk, so no platform turns line breaks into
		// something else before the text is compared with what a pane writes.
		std::ifstream Archivo(std::string(KALV_SOURCE_DIR) + "/Tests/Kalvenorith/Shell/Documentos/" + Nombre, std::ios::binary);
		EXPECT_TRUE(Archivo.good()) << Nombre;
		std::stringstream Texto;
		Texto << Archivo.rdbuf();
		std::string S = Texto.str();
		// The files end with a line break for the editor; documents have none.
		while (!S.empty() && (S.back() == '\n' || S.back() == '\r'))
		{
			S.pop_back();
		}
		return FString(S.c_str());
	}

	// One element of a document: where it is, its text, and the indicator kind of its group.
	struct FElemento
	{
		// The path down to the element, with the position among its siblings after each tag. The
		// position counts siblings of every tag, so the second child of a group might be
		// "Ventana/Indicadores[4]/Valor1[1]". This keeps the paths unique when a document holds
		// several groups of the same name.
		FString Ruta;
		FString Etiqueta;
		FString Texto;
		// Stays -1 for an element that is not directly inside an "Indicadores" group, which no
		// case of an indicator kind matches later.
		int32 Tipo = -1;
	};

	// Lists the leaves of a document in document order, depth first. A group is not listed itself,
	// it only shows in the paths of its children, while an empty element counts as a leaf with its
	// own content. Two documents of the same shape therefore give lists that can be compared index
	// by index.
	TArray<FElemento> Aplana(const FString& Texto)
	{
		TArray<FElemento> Lista;
		const FXmlFile Archivo(Texto, EConstructMethod::ConstructFromBuffer);
		EXPECT_TRUE(Archivo.IsValid()) << Archivo.GetLastError().ToUtf8();
		// A std::function and not a plain lambda, because the visitor calls itself for nested
		// groups. It captures by reference, so it must not outlive this call.
		std::function<void(const FXmlNode*, const FString&, int32)> Visita = [&](const FXmlNode* Nodo, const FString& Ruta, int32 Tipo)
		{
			int32 I = 0;
			for (const FXmlNode* Hijo : Nodo->GetChildrenNodes())
			{
				const FString Aqui = Ruta + TEXT("/") + Hijo->GetTag() + FString::Printf(TEXT("[%d]"), I++);
				if (Hijo->GetChildrenNodes().IsEmpty())
				{
					Lista.Add({Aqui, Hijo->GetTag(), Hijo->GetContent(), Tipo});
					continue;
				}
				// The kind is read from the group before going down, so each leaf carries it even
				// if it comes before the "Indicador" element. A group of another name passes -1
				// on, so the kind reaches the direct children only.
				const bool bIndicador = Hijo->GetTag() == TEXT("Indicadores");
				Visita(Hijo, Aqui, bIndicador ? UUserWidGrafico::LeerXml(Hijo, TEXT("Indicador")) : -1);
			}
		};
		// A text that does not parse has already recorded a failure above. With no root node the
		// list stays empty, and callers see a count that differs.
		if (Archivo.GetRootNode())
		{
			Visita(Archivo.GetRootNode(), TEXT("Ventana"), -1);
		}
		return Lista;
	}

	// The expected colours pass through this and are compared with element text, so its digits
	// must have the order and form that the document's writer uses.
	FString Hex(uint32 Argb) { return FColor(Argb).ToHex(); }

	class FDocumento : public FEscritorioGraficos
	{
	protected:
		// A chart window of the value with its quote and today's series delivered, then its daily
		// history as if loaded, shown from Inicio.
		UUserWidGrafico* Listo(const TCHAR* ISIN = TEXT("ES0113900J37"))
		{
			// Returns null if the window did not open, so each test must check the result before
			// it uses the pane.
			UUserWidGrafico* Pane = AbreGrafico(ISIN, TEXT("55"));
			if (!Pane)
			{
				return nullptr;
			}
			// The quote has to be answered and delivered first: until then the pane's engine has
			// no data record, and the lines below dereference it. Today's series is then answered
			// by part of its address, which does not depend on its place in the queue.
			EXPECT_TRUE(Transporte->Respond(0, 200, Cotizacion(ISIN, TEXT("55"), TEXT("2024-03-05 15:00:09"))));
			Entrega();
			EXPECT_TRUE(Transporte->RespondByUrlPart(
			    TEXT("/GrafIntraPruNu/"), 200, PruebaShell::PaginaIntradia(PruebaShell::MinutosDesdeLasNueve(300))));
			Entrega();
			// No reply may still be due here. One arriving later could change the series that is
			// put in by hand next.
			EXPECT_EQ(Pane->Esperando, 0);
			FDatosGrafico& D = *Motor(Pane).Datos;
			// The history is written straight into the record, not sent as a reply, so nothing
			// recomputes by itself. Recalcula has to follow, and two frames at 60 per second then
			// let the window settle.
			PruebaGrafico::SerieAleatoria(D, 300);
			Motor(Pane).Recalcula(0);
			FUIDriver::AdvanceTime(2.f / 60.f);
			return Pane;
		}

		// Returns the engine by reference, and its Datos pointer can change: a change of value
		// replaces the record. Read Datos again after such a change and do not keep a reference to
		// the old one.
		static FGraficoMotorCanvas& Motor(UUserWidGrafico* Pane) { return Pane->GrafCanvas->Motor; }

		static FGraficoIndicador Ajustes(int32 Tipo, std::initializer_list<float> Valores, uint32 Color = 0xff2580e0u)
		{
			FGraficoIndicador S;
			S.Indicador = Tipo;
			int32 K = 0;
			for (const float V : Valores)
			{
				S.Lineas[K++].Valor = V;
			}
			S.Lineas[0].Color = Color;
			return S;
		}

		// Keeps the order of the list, so comparing the result checks the order of the indicators
		// as well as which ones there are.
		static TArray<int32> Tipos(const TArray<FGraficoIndicador*>& Lista)
		{
			TArray<int32> T;
			for (const FGraficoIndicador* I : Lista)
			{
				T.Add(I->Indicador);
			}
			return T;
		}

		// Gives one number for each pane, the kind of its first indicator, or -1 for a pane
		// without any. The result has as many entries as there are panes, which lets one
		// comparison check both count and order.
		static TArray<int32> TiposPaneles(UUserWidGrafico* Pane)
		{
			TArray<int32> T;
			for (const UGraficoCanvas* P : Pane->CanvasArray)
			{
				T.Add(P->Motor.Indicadores.IsEmpty() ? -1 : P->Motor.Indicadores[0]->Indicador);
			}
			return T;
		}

		// A drawing as a user leaves it after its dialog, on the price chart or a pane.
		static FDatosDibujo* Dibujo(
		    int32 Tipo, const FString& Nombre, const FDateTime& Desde, float PrecioDesde, const FDateTime& Hasta, float PrecioHasta)
		{
			// The object is allocated here and not freed here; the tests put the pointer in an
			// engine's Dibujos list. Dates and prices are set after Inicializa so that the values
			// passed in are the ones that remain.
			FDatosDibujo* D = new FDatosDibujo();
			D->Inicializa(Tipo, 100, 100, nullptr, false, 1.0f);
			D->Nombre = Nombre;
			D->entryStartFecha = Desde;
			D->entryStartY = PrecioDesde;
			D->endPointFecha = Hasta;
			D->endPointY = PrecioHasta;
			return D;
		}
	};
}

// In mode 1 a stored historic range gives only its length; the range itself is moved to the
// present. With 45 days stored and now at 16 December 2026 11:00, the view starts on 1 November
// 11:00 and ends two days ahead, on 18 December 11:00.
TEST_F(FDocumento, ModeOneMovesAHistoricRangeToEndNowWithItsMargin)
{
	UUserWidGrafico* Pane = Listo();
	ASSERT_NE(Pane, nullptr);
	const FDateTime Ahora(2026, 12, 16, 11, 0, 0);
	// Freezes the clock for the rest of the test. The expected dates are compared exactly, so even
	// a small step of real time between the load and the check would fail them.
	FScopedDateTimeNowOverride Reloj(Ahora);
	struct FCaso
	{
		int32 Dias;
		int32 Margen;
	};
	// Days of the stored range and the days the range then ends after now.
	const FCaso Casos[] = {{10, 1}, {30, 1}, {31, 2}, {45, 2}, {60, 2}, {61, 4}, {120, 4}, {121, 8}, {220, 8}, {221, 10}, {900, 10}};
	// The cases stand on both sides of each step: 30 and 31, 60 and 61, 120 and 121, 220 and 221.
	// A comparison with the wrong end included would fail at one of them.
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Dias);
		const FDateTime Desde(2023, 1, 2, 9, 0, 0);
		const FString Texto = TEXT("<Ventana><Rango>1</Rango><IntervaloIntradia>1</IntervaloIntradia><DesdeInFe>") +
		                      UUserWidGrafico::FechaATexto(Desde) + TEXT("</DesdeInFe><HastaInFe>") +
		                      UUserWidGrafico::FechaATexto(Desde + FTimespan::FromDays(C.Dias)) + TEXT("</HastaInFe></Ventana>");
		// Requests of earlier rounds are cleared first, so the count of 0 below speaks of this
		// load alone.
		Transporte->Reset();
		Pane->CargarXml(Texto, 1);
		const FDatosGrafico& D = *Motor(Pane).Datos;
		EXPECT_EQ(D.Historico, 1);
		EXPECT_EQ(D.FechaFin, Ahora + FTimespan::FromDays(C.Margen));
		EXPECT_EQ(D.FechaInicio, Ahora - FTimespan::FromDays(C.Dias));
		EXPECT_EQ(Pane->DiasPendientes, 1);
		// The daily history is there: nothing is asked for again.
		EXPECT_EQ(Transporte->Num(), 0);
	}
	// Mode 0 keeps the stored range as it is.
	const FDateTime Desde(2023, 1, 2, 0, 0, 0);
	// The end has a time of day, 17:30, so the check also notices a reader that keeps the date and
	// drops the time.
	const FDateTime Hasta(2023, 2, 16, 17, 30, 0);
	Pane->CargarXml(TEXT("<Ventana><Rango>1</Rango><DesdeInFe>") + UUserWidGrafico::FechaATexto(Desde) + TEXT("</DesdeInFe><HastaInFe>") +
	                    UUserWidGrafico::FechaATexto(Hasta) + TEXT("</HastaInFe></Ventana>"),
	    0);
	EXPECT_EQ(Motor(Pane).Datos->FechaInicio, Desde);
	EXPECT_EQ(Motor(Pane).Datos->FechaFin, Hasta);
	// One that gives no range leaves the pane's, instead of a range from year 1.
	Pane->CargarXml(TEXT("<Ventana><Rango>1</Rango><HastaInFe></HastaInFe></Ventana>"), 0);
	EXPECT_EQ(Motor(Pane).Datos->FechaInicio, Desde);
	EXPECT_EQ(Motor(Pane).Datos->FechaFin, Hasta);
}

// For an intraday document, mode 1 counts the trading days of the stored range and picks how many
// days to load from that. Three trading days give 5 days: the view starts 5 days and 30 minutes
// before yesterday's close and ends 30 minutes after now, at 11:30.
TEST_F(FDocumento, ModeOneLoadsIntradayDaysByTheTradingDaysItSpanned)
{
	UUserWidGrafico* Pane = Listo();
	ASSERT_NE(Pane, nullptr);
	const FDateTime Ahora(2026, 12, 16, 11, 0, 0);
	FScopedDateTimeNowOverride Reloj(Ahora);
	FDatosGrafico& D = *Motor(Pane).Datos;
	struct FCaso
	{
		int32 Habiles;
		int32 Dias;
		int32 MinutosFin;
		int32 DiasInicio;
		int32 MinutosInicio;
	};
	// The K table: under 3 trading days one, under 5 five, under 15 fifteen, under 30 thirty, else sixty.
	const FCaso Casos[] = {{0, 1, 6, 0, 5}, {2, 1, 6, 0, 5}, {3, 5, 30, 5, 30}, {4, 5, 30, 5, 30}, {5, 15, 60, 15, 30},
	    {14, 15, 60, 15, 30}, {15, 30, 120, 30, 30}, {29, 30, 120, 30, 30}, {30, 60, 240, 60, 60}, {80, 60, 240, 60, 60}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Habiles);
		// A range of that many trading days of the value's market, from a Monday.
		const FDateTime Desde(2024, 4, 8, 9, 0, 0);
		FDateTime Hasta = Desde;
		// Steps the end forward one calendar day at a time until the market's own count reaches
		// the number wanted, so days without trading are passed over. For 0 the loop does not run
		// and both dates are equal. The assertion after it makes sure that the count was hit
		// exactly and not jumped over.
		while (D.DiasHabiles(Desde, Hasta) < C.Habiles)
		{
			Hasta += FTimespan::FromDays(1);
		}
		ASSERT_EQ(D.DiasHabiles(Desde, Hasta), C.Habiles);
		const FString Texto = TEXT("<Ventana><Rango>0</Rango><IntervaloIntradia>15</IntervaloIntradia><DesdeInFe>") +
		                      UUserWidGrafico::FechaATexto(Desde) + TEXT("</DesdeInFe><HastaInFe>") + UUserWidGrafico::FechaATexto(Hasta) +
		                      TEXT("</HastaInFe></Ventana>");
		// The bars and the loaded mark are cleared for each case. Otherwise the series of an
		// earlier round would be there, the range could end at its last bar and today's series
		// might not be asked for.
		D.Intradia.Reset();
		D.IntradiaCargado = 0;
		Transporte->Reset();
		Pane->CargarXml(Texto, 1);
		EXPECT_EQ(D.Historico, 0);
		EXPECT_EQ(Pane->DiasPendientes, C.Dias);
		EXPECT_EQ(D.RangoIntradia, C.Dias);
		EXPECT_EQ(D.Intervalo, 15);
		EXPECT_EQ(Pane->IntervaloPendiente, 15);
		// Without bars of today the range ends now; it starts before the eve's close.
		EXPECT_EQ(D.FechaFin, Ahora + FTimespan::FromMinutes(C.MinutosFin));
		// Yesterday's date with the session's closing time. The start of the range is counted back
		// from this moment, not from now, so the time of day in the expected start comes from the
		// market.
		const FDateTime Vispera =
		    (Ahora - FTimespan::FromDays(1)).GetDate() + FTimespan(D.CierreSesion.GetHour(), D.CierreSesion.GetMinute(), 0);
		// One day asks for today's series from the start of time; more days keep the range.
		if (C.Dias > 1)
		{
			EXPECT_EQ(D.FechaInicio, Vispera - FTimespan::FromDays(C.DiasInicio) - FTimespan::FromMinutes(C.MinutosInicio));
		}
		EXPECT_NE(Transporte->FindPendingByUrlPart(TEXT("/GrafIntraPruNu/")), INDEX_NONE) << "today's series is asked for";
	}
	// Today's series comes and takes the stored interval.
	Transporte->Reset();
	// This document has no dates, so there is no stored span to count and the pane asks for one
	// day.
	Pane->CargarXml(TEXT("<Ventana><Rango>0</Rango><IntervaloIntradia>15</IntervaloIntradia></Ventana>"), 1);
	ASSERT_EQ(Pane->DiasPendientes, 1);
	// The interval is spoiled on purpose. Only the reply can bring 15 back, from the pending
	// value, so the check below can't pass just because the load had set it already.
	D.Intervalo = 1;
	ASSERT_TRUE(
	    Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200, PruebaShell::PaginaIntradia(PruebaShell::MinutosDesdeLasNueve(90))));
	Entrega();
	EXPECT_EQ(D.Intervalo, 15);
	// Back at 0, the pending interval is used up by the reply that applied it.
	EXPECT_EQ(Pane->IntervaloPendiente, 0);
}

// With the technical mode on, a reply of the daily series applies a fixed set-up: overlays on the
// price chart and one pane for each remaining indicator. The test checks its order, its settings
// and that a second reply does not add to it.
TEST_F(FDocumento, TheTechnicalSummaryDocumentGivesFifteenOverlaysAndSixPanes)
{
	UUserWidGrafico* Pane = Listo();
	ASSERT_NE(Pane, nullptr);
	Pane->ModoTecnico = 1;
	// As after the summary's period button: the whole history once it has come.
	Pane->PeriodoPendiente = 1000;
	// The reply is handed straight to its handler, without the transport. The 400 weekly prices
	// run from 4.00 to 4.49 and start over every 50 weeks, so the indicators have changing data to
	// work on.
	Pane->RespuestaHistorico(
	    PruebaShell::PaginaDiaria(PruebaShell::SemanasDesde2014(400), [](int32 I) { return 4.0f + 0.01f * float(I % 50); }), 200, true);
	const FGraficoMotorCanvas& M = Motor(Pane);
	// The positions matter below: 0, 1, 4 and 14 are read by index as the average of 100, the
	// bands, the SAR and the last line. If the set-up is reordered, those indices must move with
	// it.
	EXPECT_EQ(Tipos(M.Indicadores), (TArray<int32>{0, 2, 0, 1, 15, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
	EXPECT_EQ(TiposPaneles(Pane), (TArray<int32>{4, 7, 6, 5, 10, 17}));
	// Fatal checks, because the lines below index up to overlay 14 and pane 2 and would read past
	// the end of a shorter list.
	ASSERT_EQ(M.Indicadores.Num(), 15);
	ASSERT_EQ(Pane->CanvasArray.Num(), 6);
	// Their settings as the summary reads them.
	const FGraficoIndicador& SMA = *M.Indicadores[0];
	EXPECT_EQ(SMA.Lineas[0].Valor, 100.0f);
	EXPECT_EQ(SMA.Lineas[0].Color, 0xff90d0fbu);
	const FGraficoIndicador& BOLL = *M.Indicadores[1];
	EXPECT_EQ(BOLL.Lineas[1].Valor, 2.0f);
	EXPECT_EQ(BOLL.Lineas[2].Valor, -2.0f);
	EXPECT_EQ(BOLL.Lineas[0].RellenarColor, 0xff78c8fau);
	EXPECT_FALSE(BOLL.Lineas[1].Visible || BOLL.Lineas[2].Visible);
	const FGraficoIndicador& SAR = *M.Indicadores[4];
	EXPECT_FLOAT_EQ(SAR.Lineas[0].Valor, 0.02f);
	EXPECT_FLOAT_EQ(SAR.Lineas[0].ValorSecundario, 0.2f);
	EXPECT_EQ(M.Indicadores[14]->Lineas[0].Color, 0xff00bfffu);
	EXPECT_EQ(M.Indicadores[14]->Lineas[0].Grosor, 2);
	EXPECT_EQ(M.Indicadores[14]->Lineas[0].Estilo, 2);
	const FGraficoIndicador& MACD = *Pane->CanvasArray[1]->Motor.Indicadores[0];
	EXPECT_EQ(MACD.Lineas[0].Color, 0xff008800u);
	EXPECT_EQ(MACD.Lineas[1].Valor, 26.0f);
	EXPECT_EQ(MACD.Lineas[2].Valor, 9.0f);
	EXPECT_EQ(MACD.Lineas[3].Valor, 20.0f);
	const FGraficoIndicador& STO = *Pane->CanvasArray[2]->Motor.Indicadores[0];
	EXPECT_EQ(STO.Lineas[1].Valor, 5.0f);
	EXPECT_EQ(STO.Lineas[0].ValorSecundario, 3.0f);
	EXPECT_EQ(STO.Lineas[1].Color, 0xffff0000u);
	// The quote columns go and every indicator is hidden.
	EXPECT_EQ(M.VeoCotizacion, 0);
	ASSERT_NE(Pane->FilaCotizacion, nullptr);
	EXPECT_EQ(Pane->FilaCotizacion->Disposicion, 0);
	for (const FGraficoIndicador* I : M.Indicadores)
	{
		EXPECT_FALSE(I->Activo);
	}
	// Computed on the series that came.
	EXPECT_FALSE(M.Indicadores[5]->Puntos.IsEmpty());
	// Each reply of the series applies it afresh, never twice over.
	Pane->RespuestaHistorico(PruebaShell::PaginaDiaria(PruebaShell::SemanasDesde2014(400), [](int32 I) { return 4.0f; }), 200, true);
	EXPECT_EQ(M.Indicadores.Num(), 15);
	EXPECT_EQ(Pane->CanvasArray.Num(), 6);
}

// A round trip through two panes: one is filled and saved, a second loads that text and is saved
// too. First the objects in memory are compared, then the two texts element by element. Where the
// reader is known to change something, a rule gives the exact text expected instead.
TEST_F(FDocumento, EveryIndicatorAndDrawingComesBackAndTheDocumentsDifferOnlyWhereTheReaderSays)
{
	UUserWidGrafico* Pane = Listo();
	ASSERT_NE(Pane, nullptr);
	Pane->LimpiarIndicadores();
	// Every kind the factory builds, with settings of its own.
	int32 Semilla = 0;
	// Goes through the factory's own table, so a kind added there is covered without a change
	// here. If the new kind opens a pane of its own, the fixed count of panes after the loop has
	// to be raised.
	for (const FFilaIndicador& Fila : FTablaIndicadores::Filas())
	{
		FGraficoIndicador S;
		S.Indicador = Fila.Indicador;
		for (int32 K = 0; K < FGraficoIndicador::NumLineas; ++K)
		{
			FLineaIndicador& L = S.Lineas[K];
			// Values differ between the lines of one indicator, and mostly between indicators, so
			// settings that end up in the wrong line show. The first kind gets 5, 8 and 11 for its
			// first three lines and the colours 0xff102030, 0xff204060 and so on; the alpha is
			// or-ed in and stays ff.
			L.Valor = float(5 + K * 3 + Semilla % 7);
			L.Color = 0xff000000u | (0x102030u * uint32(K + 1) + uint32(Semilla) * 0x010101u);
			// The remainders keep the thickness within 1 to 4 and the dash within 0 to 3. Numbers
			// outside what the reader accepts would be replaced on loading and the comparison
			// would fail for the wrong reason.
			L.Grosor = 1 + (K + Semilla) % 4;
			L.Estilo = (K + Semilla) % 4;
			L.Calculo = Semilla % 3;
			L.Visible = (K + Semilla) % 2 == 0;
			L.Rellenar = Semilla % 2 == 0;
			L.RellenarColor = 0xff00ffffu;
		}
		// Some kinds get settings of their own after the general ones: the SAR small steps, the
		// bands one distance above and one below. The general formula would give them numbers such
		// as 8 or 11.
		switch (S.Indicador)
		{
		case ETipoIndicador::SAR:
			S.Lineas[0].Valor = 0.02f;
			S.Lineas[0].ValorSecundario = 0.2f;
			break;
		case ETipoIndicador::BOLL:
			S.Lineas[1].Valor = 2.0f;
			S.Lineas[2].Valor = -2.0f;
			S.Lineas[0].RellenarColor = 0xff78c8fau;
			break;
		// The stochastic has one number in two places, the third line's value and the first line's
		// second value. They are made equal here, as they also are after a load.
		case ETipoIndicador::STO: S.Lineas[0].ValorSecundario = S.Lineas[2].Valor; break;
		case ETipoIndicador::IVN:
		case ETipoIndicador::IVP: S.Lineas[0].Valor = 1000.0f; break;
		default: break;
		}
		++Semilla;
		Pane->AnadirIndicador(&S);
	}
	FGraficoMotorCanvas& M = Motor(Pane);
	// Each row of the table must end in one of two places, as an overlay on the price chart or in
	// a pane of its own. A kind refused by the pane would make the sum too small.
	ASSERT_EQ(M.Indicadores.Num() + Pane->CanvasArray.Num(), FTablaIndicadores::Filas().Num());
	ASSERT_EQ(Pane->CanvasArray.Num(), 16);

	// Every drawing kind, texts and names holding what a document must keep.
	const FString Raro = TEXT("a<b & c>d ] \"e\" 'f'");
	const FDateTime Dia(2024, 3, 5, 0, 15, 0);
	const int32 TiposDibujo[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 17, 18};
	int32 N = 0;
	for (const int32 Tipo : TiposDibujo)
	{
		// Prices at the document's precision: four decimals below 100, two above.
		FDatosDibujo* D = Dibujo(Tipo, FString::Printf(TEXT("%d %s"), Tipo, *Raro), Dia + FTimespan::FromHours(N),
		    static_cast<float>(4.4012 + 0.1 * N), Dia + FTimespan::FromDays(3 + N), static_cast<float>(123.45 + N));
		D->Color = 0xff112233u + uint32(N);
		D->ColorLine = 0xff445566u + uint32(N);
		D->PenWidth = 1 + N % 4;
		D->PenEstilo = N % 5;
		// Kind 5 is given both extensions whatever N is. It comes at N = 4, where the second
		// remainder is 1 and would leave that side off, and a support is read back as extended
		// both ways.
		D->ExtenderLinea1 = N % 2 == 0 || Tipo == 5;
		D->ExtenderLinea2 = N % 3 == 0 || Tipo == 5;
		D->Bloqueado = N % 2;
		D->Visible = N % 4 != 1;
		D->Rellenar = N % 2 == 1;
		D->RellenarColor = 0x80ff8000u + uint32(N);
		D->TextoSize = 8 + 2 * (N % 6);
		D->TextoColor = 0xff0000aau + uint32(N);
		D->TextoRellenoColor = 0xffaa0000u + uint32(N);
		D->TextoRelleno = N % 2 == 0;
		// Set for kind 8 only. Vista compares this number for that kind and takes 0 for the
		// others.
		D->startPuntoPara = Tipo == 8 ? 3.5f : 0.0f;
		// The text holds what is most likely to be damaged: markup signs, two sorts of line break,
		// and a hyphen followed by n. Since a hyphen can start an escape in these documents, the
		// literal "-n" must not come back as a line break.
		D->Texto = Tipo == 12 ? FString(TEXT("Primera <linea>\r\nsegunda & long-range\n-n literal")) : FString();
		if (Tipo == 12)
		{
			D->CuadroPintar = true;
		}
		M.Dibujos.Add(D);
		++N;
	}
	// And two in the RSI's pane.
	UGraficoCanvas* RSI = nullptr;
	for (UGraficoCanvas* P : Pane->CanvasArray)
	{
		// Keeps the last match and the loop goes on to the end; with one RSI among the panes that
		// is the same as the first. It reads the first indicator of each pane, so no pane may be
		// empty.
		RSI = P->Motor.Indicadores[0]->Indicador == ETipoIndicador::RSI ? P : RSI;
	}
	ASSERT_NE(RSI, nullptr);
	RSI->Motor.Dibujos.Add(Dibujo(3, TEXT("Sobrecompra"), Dia, 70.0f, Dia + FTimespan::FromDays(9), 70.0f));
	FDatosDibujo* TextoRSI = Dibujo(12, TEXT("Nota RSI"), Dia, 30.0f, Dia, 30.0f);
	TextoRSI->Texto = TEXT("Divergencia\r\nclara");
	RSI->Motor.Dibujos.Add(TextoRSI);

	// Kind of save 2 only returns the text: it captures no image and shares nothing, which a later
	// test checks.
	const FString Primero = Pane->GuardarXml(FString(), 0, 2);
	ASSERT_FALSE(Primero.IsEmpty());
	// What came in: each drawing's fields as written, the pane's drawings by index.
	struct FVisto
	{
		// Vista fills this struct by position, so the order of the fields here and of the values
		// there must stay the same. Several neighbours share a type, and two that are swapped
		// would compile without a word.
		FString Nombre;
		int32 Tipo;
		FDateTime Desde, Hasta;
		float PrecioDesde, PrecioHasta;
		uint32 Color, ColorLine, TextoColor, TextoRellenoColor, RellenarColor;
		int32 PenWidth, PenEstilo, TextoSize, Bloqueado;
		bool Ext1, Ext2, Visible, Rellenar, TextoRelleno, Cuadro;
		float Para;
		FString Texto;
		bool operator==(const FVisto&) const = default;
		// The names of the fields that differ, for the failure's message.
		std::string Diferencias(const FVisto& O) const
		{
			// Collects the names of the fields that differ, so a failure reads "Color Texto "
			// instead of just false. An empty string means equal.
			std::string T;
			const auto Campo = [&T](bool bIgual, const char* Nombre)
			{
				if (!bIgual)
				{
					T += std::string(Nombre) + " ";
				}
			};
			// The second comparison is needed because == on FString ignores case. A name that came
			// back in capitals would otherwise pass.
			Campo(Nombre == O.Nombre && Nombre.Equals(O.Nombre, ESearchCase::CaseSensitive), "Nombre");
			Campo(Tipo == O.Tipo, "Tipo");
			Campo(Desde == O.Desde, "Desde");
			Campo(Hasta == O.Hasta, "Hasta");
			Campo(PrecioDesde == O.PrecioDesde, "PrecioDesde");
			Campo(PrecioHasta == O.PrecioHasta, "PrecioHasta");
			Campo(Color == O.Color, "Color");
			Campo(ColorLine == O.ColorLine, "ColorLine");
			Campo(TextoColor == O.TextoColor, "TextoColor");
			Campo(TextoRellenoColor == O.TextoRellenoColor, "TextoRellenoColor");
			Campo(RellenarColor == O.RellenarColor, "RellenarColor");
			Campo(PenWidth == O.PenWidth, "PenWidth");
			Campo(PenEstilo == O.PenEstilo, "PenEstilo");
			Campo(TextoSize == O.TextoSize, "TextoSize");
			Campo(Bloqueado == O.Bloqueado, "Bloqueado");
			Campo(Ext1 == O.Ext1, "Ext1");
			Campo(Ext2 == O.Ext2, "Ext2");
			Campo(Visible == O.Visible, "Visible");
			Campo(Rellenar == O.Rellenar, "Rellenar");
			Campo(TextoRelleno == O.TextoRelleno, "TextoRelleno");
			Campo(Cuadro == O.Cuadro, "Cuadro");
			Campo(Para == O.Para, "Para");
			Campo(Texto.Equals(O.Texto, ESearchCase::CaseSensitive), "Texto");
			return T;
		}
	};
	const auto Vista = [](const FDatosDibujo& D)
	{
		// The kinds whose fill is compared. For the others Vista puts fixed values, 0 for the
		// colour and true for the switch, so a difference the document does not carry is not
		// reported. The kind is levelled too: 4 is recorded as 3 before the save and matches the
		// line that comes back.
		const bool bRelleno = D.Tipo == 1 || D.Tipo == 2 || D.Tipo == 5 || D.Tipo == 7 || D.Tipo == 8 || D.Tipo == 12;
		// A kind without a code comes back as a line; fill only of the kinds that write it.
		return FVisto{D.Nombre, D.Tipo == 4 ? 3 : D.Tipo, D.entryStartFecha, D.endPointFecha, D.entryStartY, D.endPointY, D.Color,
		    D.ColorLine, D.TextoColor, D.TextoRellenoColor, bRelleno ? D.RellenarColor : 0u, D.PenWidth, D.PenEstilo, D.TextoSize,
		    D.Bloqueado, D.ExtenderLinea1, D.ExtenderLinea2, D.Visible, bRelleno ? D.Rellenar : true, D.TextoRelleno,
		    D.Tipo == 12 ? D.CuadroPintar : true, D.Tipo == 8 ? D.startPuntoPara : 0.0f, D.Texto};
	};
	TArray<FVisto> Antes;
	for (const FDatosDibujo* D : M.Dibujos)
	{
		Antes.Add(Vista(*D));
	}
	// These are copies made before the second pane exists, so nothing that happens to the first
	// pane afterwards can change what is expected.
	TArray<FVisto> AntesRSI = {Vista(*RSI->Motor.Dibujos[0]), Vista(*RSI->Motor.Dibujos[1])};
	TArray<int32> TiposAntes = Tipos(M.Indicadores);
	TArray<int32> PanelesAntes = TiposPaneles(Pane);

	// Read into a fresh pane of another value, as a shared chart is (mode 0), and written again.
	UUserWidGrafico* Otro = Listo(TEXT("ES0113211835"));
	// The second pane starts with another value, its own defaults and no drawings of the first
	// one. What is found in it after the load therefore comes from the document.
	ASSERT_NE(Otro, nullptr);
	Otro->CargarXml(Primero, 0);
	FGraficoMotorCanvas& M2 = Motor(Otro);
	EXPECT_EQ(M2.ISIN, TEXT("ES0113900J37")) << "mode 0 takes the stored value";
	EXPECT_EQ(Tipos(M2.Indicadores), TiposAntes);
	EXPECT_EQ(TiposPaneles(Otro), PanelesAntes);
	ASSERT_EQ(M2.Dibujos.Num(), Antes.Num());
	for (int32 I = 0; I < Antes.Num(); ++I)
	{
		SCOPED_TRACE(I);
		const FVisto Leido = Vista(*M2.Dibujos[I]);
		EXPECT_EQ(Leido.Diferencias(Antes[I]), "") << Leido.Nombre.ToUtf8();
	}
	UGraficoCanvas* RSI2 = nullptr;
	for (UGraficoCanvas* P : Otro->CanvasArray)
	{
		RSI2 = P->Motor.Indicadores[0]->Indicador == ETipoIndicador::RSI ? P : RSI2;
	}
	ASSERT_NE(RSI2, nullptr);
	ASSERT_EQ(RSI2->Motor.Dibujos.Num(), 2);
	EXPECT_EQ(Vista(*RSI2->Motor.Dibujos[0]).Diferencias(AntesRSI[0]), "");
	EXPECT_EQ(Vista(*RSI2->Motor.Dibujos[1]).Diferencias(AntesRSI[1]), "");
	EXPECT_EQ(RSI2->Motor.Dibujos[1]->Texto, TEXT("Divergencia\r\nclara"));
	// Index 10 is kind 12 in TiposDibujo, the one drawing of the price chart that was given a
	// text. It is checked against the literal as well, so a text already damaged before the first
	// save is noticed.
	EXPECT_EQ(M2.Dibujos[10]->Texto, TEXT("Primera <linea>\r\nsegunda & long-range\n-n literal"));

	const FString Segundo = Otro->GuardarXml(FString(), 0, 2);
	const TArray<FElemento> A = Aplana(Primero);
	const TArray<FElemento> B = Aplana(Segundo);
	// Fatal, because the loop further down reads both lists with one index.
	ASSERT_EQ(A.Num(), B.Num());
	// What the reader does not take as written (the document's colours are the kinds' defaults here:
	// "FormatoDark" is 0): the second document's text, or "" for anything.
	const auto Esperado = [&A](int32 I) -> TOptional<FString>
	{
		// The third outcome is an unset result, which means that the element must come back
		// exactly as it was written. A new change made by the reader therefore fails until a rule
		// for it is added here.
		const FElemento& E = A[I];
		// The text of a sibling element of that tag in the same group.
		const auto Vecino = [&](const TCHAR* Etiqueta)
		{
			// Cutting the path at its last slash leaves the group:
			// "Ventana/Indicadores[4]/Color2[9]" gives "Ventana/Indicadores[4]". Only elements of
			// the same group are searched, so another indicator's colour is not taken. If the tag
			// is missing the result is empty, and that counts as anything allowed.
			const FString Grupo = E.Ruta.Left(E.Ruta.Find(TEXT("/"), ESearchCase::IgnoreCase, ESearchDir::FromEnd));
			for (const FElemento& Otro : A)
			{
				if (Otro.Etiqueta == Etiqueta &&
				    Otro.Ruta.Left(Otro.Ruta.Find(TEXT("/"), ESearchCase::IgnoreCase, ESearchDir::FromEnd)) == Grupo)
				{
					return Otro.Texto;
				}
			}
			return FString();
		};
		const FString T = E.Etiqueta;
		// The sizes are left out of the comparison, in whatever group they stand: the empty result
		// lets any text pass.
		if (T == TEXT("Height") || T == TEXT("Width") || T == TEXT("TamaYIndi"))
		{
			return FString();
		}
		const FString Verde = Hex(0xff00ff00u), Rojo = Hex(0xffff0000u), Negro = Hex(0xff000000u), Magenta = Hex(0xffff00ffu);
		// The tag "Color" alone means something else for each kind, so the rules are chosen by the
		// kind of the group. Elements outside the indicators carry -1, fall to the default and
		// must come back unchanged.
		switch (E.Tipo)
		{
		case ETipoIndicador::MACD:
			if (T == TEXT("Color"))
				return Verde;
			if (T == TEXT("Color1"))
				return Rojo;
			// Its "Color2" went into the second line: the third keeps the default colour.
			if (T == TEXT("Color2"))
				return Hex(FLineaIndicador().Color);
			break;
		case ETipoIndicador::ICHIMOKU:
			if (T == TEXT("Color"))
				return Verde;
			if (T == TEXT("Color1"))
				return Magenta;
			if (T == TEXT("Color2"))
				return Verde;
			if (T == TEXT("Color3"))
				return Rojo;
			break;
		case ETipoIndicador::STO:
			if (T == TEXT("Color"))
				return Verde;
			if (T == TEXT("Color1"))
				return Rojo;
			break;
		case ETipoIndicador::ADX:
			if (T == TEXT("Color"))
				return Negro;
			if (T == TEXT("Color1") || T == TEXT("Color2"))
				return Verde;
			if (T == TEXT("Color3"))
				return Rojo;
			// Its third line's thickness and dash are read from elements it never writes.
			if (T == TEXT("Grosor4"))
				return FString(TEXT("1"));
			if (T == TEXT("Estilo4"))
				return FString(TEXT("0"));
			break;
		case ETipoIndicador::TRIX:
			if (T == TEXT("Color"))
				return Verde;
			if (T == TEXT("Color1"))
				return Rojo;
			break;
		case ETipoIndicador::AROON:
		case ETipoIndicador::ElderRay:
		case ETipoIndicador::IVN:
		case ETipoIndicador::IVP:
			if (T == TEXT("Color"))
				return Negro;
			break;
		case ETipoIndicador::BOLL:
			// The third band takes the second's colour and thickness.
			if (T == TEXT("Color2"))
				return Vecino(TEXT("Color1"));
			if (T == TEXT("Grosor3"))
				return Vecino(TEXT("Grosor2"));
			break;
		case ETipoIndicador::MaxMin:
			// "Color1" is not read: the second line keeps the default colour.
			if (T == TEXT("Color1"))
				return Hex(FLineaIndicador().Color);
			break;
		default: break;
		}
		return TOptional<FString>();
	};
	int32 Diferencias = 0;
	for (int32 I = 0; I < A.Num(); ++I)
	{
		SCOPED_TRACE(A[I].Ruta.ToUtf8());
		// Equal counts are not enough. The paths must match too, or two different elements would
		// be compared.
		ASSERT_EQ(A[I].Ruta, B[I].Ruta);
		const TOptional<FString> Regla = Esperado(I);
		if (!Regla.IsSet())
		{
			EXPECT_TRUE(A[I].Texto.Equals(B[I].Texto, ESearchCase::CaseSensitive))
			    << A[I].Texto.ToUtf8() << " became " << B[I].Texto.ToUtf8();
		}
		else if (!Regla->IsEmpty())
		{
			EXPECT_EQ(B[I].Texto, *Regla);
			// Counts only the elements where a rule applied and the text really changed. If the
			// settings above happened to be the reader's defaults, the rules would hold without
			// having been tried, and the check after the loop catches that.
			Diferencias += A[I].Texto != B[I].Texto;
		}
	}
	EXPECT_GT(Diferencias, 10) << "the settings were the defaults already: the rules were not tried";
}

// Compares a whole saved text with a stored file. Everything that could vary is therefore set by
// hand first, including sizes, dates and colours. A wanted change in the written format needs the
// same change in the stored document.
TEST_F(FDocumento, APlainSetUpWritesItsGoldenTextByteForByte)
{
	UUserWidGrafico* Pane = Listo();
	ASSERT_NE(Pane, nullptr);
	Pane->LimpiarIndicadores();
	FGraficoIndicador SMA = Ajustes(ETipoIndicador::SMA, {20}, 0xff0000ffu);
	Pane->AnadirIndicador(&SMA);
	FGraficoIndicador RSI = Ajustes(ETipoIndicador::RSI, {14}, 0xff000000u);
	Pane->AnadirIndicador(&RSI);
	ASSERT_EQ(Pane->CanvasArray.Num(), 1);
	FGraficoMotorCanvas& M = Motor(Pane);
	FDatosGrafico& D = *M.Datos;
	// Every value the document carries, set as the golden text has it.
	Pane->AltoPanel = 520;
	Pane->AnchoPanel = 978;
	M.VeoCotizacion = 1;
	M.FormatoLarge = 0;
	M.FormatoDark = 0;
	M.ColorFondo = FColor(0xffffffffu);
	M.ColorFondoGra = FColor(0xfffafafau);
	M.ColorFondo2 = FColor(0xffb0b0b0u);
	M.ColorLinea = FColor(0xff000000u);
	M.ColorTexto = FColor(0xff282828u);
	M.ColorRojo = FColor(0xffeb1414u);
	M.ColorVerde = FColor(0xff14c814u);
	M.ColorBlue = FColor(0xff2580e0u);
	M.VerPivotsPoint = 1;
	M.Escala = 0;
	M.MostrarAlarmas = 1;
	M.MostrarCarteras = 1;
	M.MostrarPosiciones = 0;
	M.MostrarPrimer = 1;
	M.MostrarSoportes = 1;
	M.MostrarUltimo = 1;
	M.AjustoDividendos = 1;
	M.CheckTiempo = 0;
	M.TipoGrafico = 2;
	D.NombreLargo = TEXT("BANCO EJEMPLO SA");
	D.Historico = 1;
	D.Periodo = 1;
	D.FechaInicio = FDateTime(2024, 1, 2, 9, 0, 0);
	D.FechaFin = FDateTime(2024, 3, 8, 0, 0, 0);
	// The height of the RSI's pane is part of the text as well, so it is fixed like the window's
	// sizes.
	Pane->CanvasArray[0]->TamanoY = 130.0f;
	FDatosDibujo* Linea =
	    Dibujo(FDatosDibujo::Linea, TEXT("Tendencia"), FDateTime(2024, 1, 15, 9, 0, 0), 4.25f, FDateTime(2024, 2, 20, 17, 30, 0), 4.6f);
	Linea->ColorLine = 0xffff0000u;
	M.Dibujos.Add(Linea);
	FDatosDibujo* Nota =
	    Dibujo(FDatosDibujo::Texto_, TEXT("Nota"), FDateTime(2024, 3, 1, 0, 0, 0), 4.5f, FDateTime(2024, 3, 1, 0, 0, 0), 4.5f);
	Nota->Texto = TEXT("Resistencia\r\nfuerte");
	M.Dibujos.Add(Nota);
	EXPECT_EQ(Pane->GuardarXml(FString(), 0, 2), Documento("sencillo.xml"));
}

TEST_F(FDocumento, AnOlderDocumentReadsAsThePartSaysAndItsMidnightStays)
{
	UUserWidGrafico* Pane = Listo();
	ASSERT_NE(Pane, nullptr);
	FGraficoMotorCanvas& M = Motor(Pane);
	// Both switches start at 0 so that the missing elements can be seen to turn them on; had they
	// been 1 already, the checks below would prove nothing.
	M.AjustoDividendos = 0;
	M.CheckTiempo = 0;
	const FColor FondoAntes = M.ColorFondo;
	Pane->CargarXml(Documento("antiguo.xml"), 0);
	// "FormatoDark" 1: the switches are read, the colours stay the pane's.
	EXPECT_EQ(M.ColorFondo, FondoAntes);
	EXPECT_EQ(M.VerPivotsPoint, 0);
	EXPECT_EQ(M.MostrarAlarmas, 0);
	EXPECT_EQ(M.MostrarCarteras, 1);
	EXPECT_EQ(M.MostrarPosiciones, 0);
	EXPECT_EQ(M.MostrarPrimer, 1);
	EXPECT_EQ(M.MostrarSoportes, 0);
	EXPECT_EQ(M.MostrarUltimo, 1);
	// "Escala" wins over "Logaritmico"; missing "AjustoDividendos" and "CheckTiempo" switch on.
	EXPECT_EQ(M.Escala, 0);
	EXPECT_EQ(M.AjustoDividendos, 1);
	EXPECT_EQ(M.CheckTiempo, 1);
	EXPECT_EQ(M.TipoGrafico, 5);
	EXPECT_EQ(M.Datos->Historico, 1);
	EXPECT_EQ(M.Datos->Periodo, 2);
	EXPECT_EQ(M.Datos->FechaInicio, FDateTime(2024, 2, 1, 0, 0, 0));
	EXPECT_EQ(M.Datos->FechaFin, FDateTime(2024, 3, 20, 0, 0, 0));
	EXPECT_EQ(M.ISIN, TEXT("ES0113211835"));
	// A MACD with the default colours, its second line's settings from "Color2" and its values.
	ASSERT_EQ(Pane->CanvasArray.Num(), 1);
	const FGraficoIndicador& MACD = *Pane->CanvasArray[0]->Motor.Indicadores[0];
	EXPECT_EQ(MACD.Indicador, ETipoIndicador::MACD);
	EXPECT_EQ(MACD.Lineas[0].Color, 0xff00ff00u);
	EXPECT_EQ(MACD.Lineas[1].Color, 0xffff0000u);
	EXPECT_EQ(MACD.Lineas[1].Valor, 26.0f);
	EXPECT_EQ(MACD.Lineas[1].Grosor, 2);
	EXPECT_EQ(MACD.Lineas[2].Valor, 9.0f);
	EXPECT_EQ(MACD.Lineas[3].Valor, 20.0f);
	EXPECT_EQ(MACD.Lineas[0].Grosor, 3) << "read as a decimal, truncated";
	// MaxMin: "Color1" is not read.
	ASSERT_EQ(M.Indicadores.Num(), 1);
	const FGraficoIndicador& MaxMin = *M.Indicadores[0];
	EXPECT_EQ(MaxMin.Lineas[1].Color, FLineaIndicador().Color);
	EXPECT_EQ(MaxMin.Lineas[1].Grosor, 3);
	EXPECT_EQ(MaxMin.Lineas[1].Estilo, 2);
	ASSERT_EQ(M.Dibujos.Num(), 3);
	// A text: "Texto" ignored for "TextoRectangle"; a hyphen escape for the line break; the
	// colour saved signed; "ColorLine" empty takes "Color"; no thickness gives the new object's.
	const FDatosDibujo& Texto = *M.Dibujos[0];
	EXPECT_EQ(Texto.Tipo, FDatosDibujo::Texto_);
	EXPECT_EQ(Texto.Nombre, TEXT("Compra & venta"));
	EXPECT_EQ(Texto.Texto, TEXT("Linea uno\nLinea dos"));
	EXPECT_EQ(Texto.entryStartFecha, FDateTime(2024, 3, 5, 0, 15, 0)) << "midnight moved";
	EXPECT_EQ(Texto.Color, 0xff90d0fbu);
	EXPECT_EQ(Texto.ColorLine, 0xff90d0fbu);
	// This is the width a new drawing starts with. The same number comes back in the test of
	// out-of-range values, where a width of 40 is refused.
	EXPECT_EQ(Texto.PenWidth, 2);
	EXPECT_EQ(Texto.TextoSize, 12);
	EXPECT_TRUE(Texto.CuadroPintar);
	EXPECT_FLOAT_EQ(Texto.entryStartY, 4.4012f);
	// A rectangle named by its class; fill on when "Rellenar" is missing; an empty extension unread.
	const FDatosDibujo& Cuadro = *M.Dibujos[1];
	EXPECT_EQ(Cuadro.Tipo, FDatosDibujo::Rectangulo);
	EXPECT_TRUE(Cuadro.Rellenar);
	EXPECT_EQ(Cuadro.RellenarColor, 0x80ff0000u);
	EXPECT_EQ(Cuadro.RellenarColor2, 0x80ff0000u);
	EXPECT_FALSE(Cuadro.ExtenderLinea1);
	EXPECT_EQ(Cuadro.Bloqueado, 1);
	EXPECT_FALSE(Cuadro.Visible);
	EXPECT_FLOAT_EQ(Cuadro.endPointY, 1234.56f);
	// A support is extended both ways whatever it says.
	const FDatosDibujo& Soporte = *M.Dibujos[2];
	EXPECT_EQ(Soporte.Tipo, FDatosDibujo::Soporte);
	EXPECT_TRUE(Soporte.ExtenderLinea1 && Soporte.ExtenderLinea2);
	EXPECT_EQ(Soporte.PenEstilo, 0) << "a dash of 7 is none a user can pick";
}

TEST_F(FDocumento, ColoursAreReadOnlyUnderTheMarkerAndThenTheKindsKeepTheColoursRead)
{
	UUserWidGrafico* Pane = Listo();
	ASSERT_NE(Pane, nullptr);
	FGraficoMotorCanvas& M = Motor(Pane);
	// Known starting values for the two checks below: the first must survive the load as 1, the
	// second must change from 0 to 2.
	M.VerPivotsPoint = 1;
	M.Escala = 0;
	Pane->CargarXml(Documento("colores.xml"), 1);
	EXPECT_EQ(M.ColorFondo, FColor(0xff101010u));
	EXPECT_EQ(M.ColorFondoGra, FColor(0xff202020u));
	EXPECT_EQ(M.ColorFondo2, FColor(0xff303030u));
	EXPECT_EQ(M.ColorLinea, FColor(0xffc0c0c0u));
	EXPECT_EQ(M.ColorTexto, FColor(0xffeeeeeeu)) << "from \"TextoColor\", not \"ColorTexto\"";
	EXPECT_EQ(M.ColorRojo, FColor(0xffff3030u));
	EXPECT_EQ(M.ColorVerde, FColor(0xff30ff30u));
	EXPECT_EQ(M.ColorBlue, FColor(0xff3030ffu));
	// Under the marker the switches are not read, but "Escala" always is.
	EXPECT_EQ(M.VerPivotsPoint, 1);
	EXPECT_EQ(M.Escala, 2);
	// The kinds keep the colours read, with the reader's own choices.
	ASSERT_EQ(Tipos(M.Indicadores), (TArray<int32>{ETipoIndicador::ICHIMOKU, ETipoIndicador::BOLL}));
	const FGraficoIndicador& I = *M.Indicadores[0];
	EXPECT_EQ(I.Lineas[0].Color, 0xff111111u);
	EXPECT_EQ(I.Lineas[1].Color, 0xff222222u) << "from the fill colour";
	EXPECT_EQ(I.Lineas[1].Valor, 2.0f) << "a second parameter of 0 becomes 2";
	EXPECT_EQ(I.Lineas[1].Grosor, 3) << "line 1's thickness again";
	EXPECT_EQ(I.Lineas[2].Valor, 26.0f);
	EXPECT_EQ(I.Lineas[2].Color, 0xff333333u);
	EXPECT_EQ(I.Lineas[4].Valor, 52.0f);
	EXPECT_EQ(I.Lineas[4].Color, 0xff555555u);
	EXPECT_FALSE(I.Lineas[0].Rellenar);
	const FGraficoIndicador& B = *M.Indicadores[1];
	EXPECT_TRUE(B.Lineas[0].Rellenar);
	EXPECT_TRUE(B.Lineas[1].Visible) << "\"true\" in any case";
	EXPECT_FALSE(B.Lineas[2].Visible);
	EXPECT_EQ(B.Lineas[2].Color, 0xff777777u) << "no default colours: the third band keeps its own";
	ASSERT_EQ(TiposPaneles(Pane), (TArray<int32>{ETipoIndicador::STO, ETipoIndicador::ADX}));
	const FGraficoIndicador& S = *Pane->CanvasArray[0]->Motor.Indicadores[0];
	EXPECT_EQ(S.Lineas[0].ValorSecundario, 3.0f);
	EXPECT_EQ(S.Lineas[2].Valor, 3.0f);
	EXPECT_EQ(S.Lineas[1].Valor, 5.0f);
	EXPECT_EQ(S.Lineas[1].Color, 0xff888888u);
	const FGraficoIndicador& A = *Pane->CanvasArray[1]->Motor.Indicadores[0];
	EXPECT_EQ(A.Lineas[1].Color, 0xffaaaaaau) << "from \"Color2\"";
	EXPECT_EQ(A.Lineas[2].Color, 0xffbbbbbbu);
	EXPECT_EQ(A.Lineas[2].Grosor, 3) << "from \"Grosor3\"";
	EXPECT_EQ(A.Lineas[1].Valor, 0.0f);
}

// Each case loads one bad document into a new pane and then checks what was kept. The reader has
// several answers: it leaves the pane alone, drops the single element, or puts a default in place
// of the number. A last document tests the limits on counts and on the length of the range.
TEST_F(FDocumento, OtherUsersDocumentsAreCheckedBeforeAnythingIsUsed)
{
	// Builds one indicator group from plain text, so a case can hold numbers that a real indicator
	// would not write. Extra goes in after the first value and may hold any further elements.
	const auto Indicador = [](const FString& Tipo, const FString& Valor, const FString& Extra = FString())
	{
		return TEXT("<Indicadores><Indicador>") + Tipo + TEXT("</Indicador><Valor1>") + Valor + TEXT("</Valor1>") + Extra +
		       TEXT("</Indicadores>");
	};
	struct FCaso
	{
		const char* Que;
		FString Texto;
		std::function<void(UUserWidGrafico*)> Comprueba;
	};
	const FCaso Casos[] = {
	    {"not XML: nothing changes", TEXT("<Ventana><Indicadores>"),
	        [](UUserWidGrafico* P) { EXPECT_EQ(P->GrafCanvas->Motor.Indicadores.Num(), 3) << "the default overlays stay"; }},
	    {"kinds the factory does not build",
	        TEXT("<Ventana>") + Indicador(TEXT("3"), TEXT("10")) + Indicador(TEXT("99"), TEXT("10")) + Indicador(TEXT("-1"), TEXT("10")) +
	            Indicador(TEXT("0"), TEXT("10")) + TEXT("</Ventana>"),
	        [](UUserWidGrafico* P) { EXPECT_EQ(Tipos(P->GrafCanvas->Motor.Indicadores), TArray<int32>{0}); }},
	    {"parameters out of range",
	        TEXT("<Ventana>") + Indicador(TEXT("0"), TEXT("1e30")) + Indicador(TEXT("4"), TEXT("nan")) +
	            Indicador(TEXT("1"), TEXT("-1000000")) + Indicador(TEXT("7"), TEXT("12"), TEXT("<Valor2>9e9</Valor2>")) +
	            Indicador(TEXT("0"), TEXT("50")) + TEXT("</Ventana>"),
	        [](UUserWidGrafico* P)
	        {
		        // "nan" is no number and reads 0, which is a period in range.
		        EXPECT_EQ(Tipos(P->GrafCanvas->Motor.Indicadores), TArray<int32>{0});
		        // Two of the five indicators remain. A value out of range drops the whole
		        // indicator and is not moved to the nearest limit: if 1e30 were, there would be
		        // two of kind 0 here. The same goes for a bad second value, so the 9e9 opens no
		        // pane.
		        EXPECT_EQ(TiposPaneles(P), TArray<int32>{4});
	        }},
	    {"thickness, dash and text size out of range",
	        TEXT("<Ventana>") + Indicador(TEXT("0"), TEXT("20"), TEXT("<Grosor1>9</Grosor1><Estilo1>-3</Estilo1>")) +
	            TEXT("<Dibujo><TipoLinea>18</TipoLinea><PenWidth>40</PenWidth><PenEstilo>5</PenEstilo><TextoSize>50</TextoSize></Dibujo>") +
	            TEXT("</Ventana>"),
	        [](UUserWidGrafico* P)
	        {
		        const FGraficoMotorCanvas& M = P->GrafCanvas->Motor;
		        ASSERT_EQ(M.Indicadores.Num(), 1);
		        // Unlike a parameter, a bad thickness or dash does not cost the indicator its
		        // place: 9 becomes 1 and -3 becomes 0. The drawing below is kept in the same way,
		        // with its width, dash and text size replaced.
		        EXPECT_EQ(M.Indicadores[0]->Lineas[0].Grosor, 1);
		        EXPECT_EQ(M.Indicadores[0]->Lineas[0].Estilo, 0);
		        ASSERT_EQ(M.Dibujos.Num(), 1);
		        EXPECT_EQ(M.Dibujos[0]->PenWidth, 2);
		        EXPECT_EQ(M.Dibujos[0]->PenEstilo, 0);
		        EXPECT_EQ(M.Dibujos[0]->TextoSize, 12);
	        }},
	    {"a value code that could change a request",
	        TEXT("<Ventana><Valores><Codigo>../../x?a=1</Codigo><Plaza>55</Plaza></Valores></Ventana>"),
	        [](UUserWidGrafico* P) { EXPECT_EQ(P->GrafCanvas->Motor.ISIN, TEXT("ES0113900J37")); }},
	    {"switches and modes of no meaning",
	        TEXT("<Ventana><FormatoDark>7</FormatoDark><Rango>5</Rango><TipoGrafico>40</TipoGrafico><Escala>-9</Escala>"
	             "<VerPivotsPoint>3</VerPivotsPoint><IntervaloIntradia>-20</IntervaloIntradia></Ventana>"),
	        [](UUserWidGrafico* P)
	        {
		        const FGraficoMotorCanvas& M = P->GrafCanvas->Motor;
		        // Each number without a meaning leaves the setting as it was or as a new pane has
		        // it, and the rest of the document is still read.
		        EXPECT_EQ(M.FormatoDark, 0);
		        EXPECT_EQ(M.Datos->Historico, 1);
		        EXPECT_EQ(M.TipoGrafico, 2);
		        EXPECT_EQ(M.Escala, 0);
		        EXPECT_EQ(M.VerPivotsPoint, 1);
		        EXPECT_EQ(M.Datos->Periodo, 1);
	        }},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		// A new pane for every case, since a load changes the indicators, the drawings and the
		// switches that the next case relies on.
		UUserWidGrafico* P = Listo();
		ASSERT_NE(P, nullptr);
		ASSERT_EQ(P->GrafCanvas->Motor.Indicadores.Num(), 3);
		// Fixed before the load so that the chart type of 40 can be seen to be refused: the 2 must
		// still be there afterwards.
		P->GrafCanvas->Motor.TipoGrafico = 2;
		P->CargarXml(C.Texto, 0);
		C.Comprueba(P);
	}
	// Bounded counts: the first 64 indicators and 500 drawings; a century of range at most.
	FString Muchos = TEXT("<Ventana><Rango>1</Rango><DesdeInFe>1/1/1 0:00:00</DesdeInFe><HastaInFe>31/12/9999 0:00:00</HastaInFe>");
	// 100 averages with periods from 5 to 104 and 700 drawings, all valid on their own. Only their
	// number is too high, so what is missing after the load was cut by the limits and by nothing
	// else.
	for (int32 I = 0; I < 100; ++I)
	{
		Muchos += Indicador(TEXT("0"), FString::FromInt(5 + I));
	}
	for (int32 I = 0; I < 700; ++I)
	{
		Muchos += TEXT("<Dibujo><TipoLinea>0</TipoLinea><Nombre>L</Nombre></Dibujo>");
	}
	Muchos += TEXT("</Ventana>");
	const FDateTime Ahora(2026, 12, 16, 11, 0, 0);
	FScopedDateTimeNowOverride Reloj(Ahora);
	UUserWidGrafico* Pane = Listo();
	ASSERT_NE(Pane, nullptr);
	const FGraficoMotorCanvas& M = Motor(Pane);
	Pane->CargarXml(Muchos, 1);
	EXPECT_EQ(M.Indicadores.Num(), UUserWidGrafico::MaximoIndicadoresDocumento);
	EXPECT_EQ(M.Dibujos.Num(), UUserWidGrafico::MaximoDibujosDocumento);
	// The stored range covers more than 3.6 million days and is cut to 36525, a hundred years of
	// 365.25 days. The end gets the margin of the longest ranges, 10 days.
	EXPECT_EQ(M.Datos->FechaInicio, Ahora - FTimespan::FromDays(36525));
	EXPECT_EQ(M.Datos->FechaFin, Ahora + FTimespan::FromDays(10));
}

// Follows a document that arrives before the pane has a value: it is kept as text, its value's
// quote is asked for, and it is applied when that quote comes. Later replies must then leave alone
// what the user has added.
TEST_F(FDocumento, APendingDocumentWaitsForTheQuoteAndIsAppliedOnlyOnce)
{
	UUserWidGrafico* Pane = AbreGrafico(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Pane, nullptr);
	ASSERT_EQ(Pane->GrafCanvas->Motor.Datos, nullptr);
	const FString Texto = TEXT("<Ventana><Rango>0</Rango><Valores><Codigo>ES0113211835</Codigo><Plaza>55</Plaza></Valores>") +
	                      FString(TEXT("<Indicadores><Indicador>4</Indicador><Valor1>14</Valor1></Indicadores>")) +
	                      TEXT("<Dibujo><Nombre>Techo</Nombre><TipoLinea>1</TipoLinea></Dibujo></Ventana>");
	// Drops the request made when the window opened, so the one request counted below is the one
	// the document caused.
	Transporte->Reset();
	// No value shown yet: the document waits, and the quote of its value is asked for.
	Pane->CargarXml(Texto, 1);
	EXPECT_EQ(Pane->DocumentoPendiente, Texto);
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_EQ((*Transporte)[0].GetURLParameter(TEXT("ISIN")), TEXT("ES0113211835"));
	EXPECT_TRUE(Pane->CanvasArray.IsEmpty());
	// A save meanwhile keeps it.
	EXPECT_EQ(Pane->GuardarXml(FString(), 0, 2), Texto);

	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113211835"), TEXT("55"), TEXT("2024-03-05 15:00:09"))));
	Entrega();
	FGraficoMotorCanvas& M = Motor(Pane);
	EXPECT_TRUE(Pane->DocumentoPendiente.IsEmpty());
	EXPECT_EQ(TiposPaneles(Pane), TArray<int32>{ETipoIndicador::RSI});
	ASSERT_EQ(M.Dibujos.Num(), 1);
	EXPECT_TRUE(M.Indicadores.IsEmpty()) << "no default overlays under a document";
	ASSERT_TRUE(
	    Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200, PruebaShell::PaginaIntradia(PruebaShell::MinutosDesdeLasNueve(120))));
	Entrega();

	// The user adds to it; a later quote reply (the dividend switch asks for one) keeps it all.
	FGraficoIndicador SMA = Ajustes(ETipoIndicador::SMA, {20});
	Pane->AnadirIndicador(&SMA);
	M.Dibujos.Add(Dibujo(FDatosDibujo::Linea, TEXT("Mia"), FDateTime(2024, 3, 5, 10, 0, 0), 4.5f, FDateTime(2024, 3, 5, 12, 0, 0), 4.6f));
	Transporte->Reset();
	Pane->PedirCotizacion();
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113211835"), TEXT("55"), TEXT("2024-03-05 15:01:09"))));
	Entrega();
	// Answers whatever the second quote led to with a series one minute longer than before, so the
	// reply brings new data, as it would during the day.
	Transporte->RespondAll(200, PruebaShell::PaginaIntradia(PruebaShell::MinutosDesdeLasNueve(121)));
	Entrega();
	// Applying the document a second time would show here: the average and the drawing "Mia" would
	// be gone, or the RSI's pane and the first drawing would be there twice.
	EXPECT_EQ(Tipos(M.Indicadores), TArray<int32>{ETipoIndicador::SMA});
	EXPECT_EQ(TiposPaneles(Pane), TArray<int32>{ETipoIndicador::RSI});
	EXPECT_EQ(M.Dibujos.Num(), 2);
}

TEST_F(FDocumento, APendingConfigurationIsWhatASaveReturnsAndNothingIsSent)
{
	UUserWidGrafico* Pane = Listo();
	ASSERT_NE(Pane, nullptr);
	Pane->ConfiguracionPendiente = TEXT("<Ventana><Nombre>guardada</Nombre></Ventana>");
	// The list may already have entries, so the test compares with the number found at the start
	// and not with 0.
	const int32 Configuraciones = Juego->Configuraciones.Num();
	for (const int32 Tipo : {0, 1, 2})
	{
		Pane->Llamadas.Reset();
		// The pending text comes back for all three kinds of save, even with a name given. The
		// counts after it show that no image was captured and nothing was shared.
		EXPECT_EQ(Pane->GuardarXml(TEXT("Mia"), 1, Tipo), Pane->ConfiguracionPendiente);
		EXPECT_EQ(Pane->Veces(TEXT("CapturarImagen")) + Pane->Veces(TEXT("EnviarCompartir")), 0);
	}
	EXPECT_EQ(Juego->Configuraciones.Num(), Configuraciones);
	// Without one: sharing captures and sends; saving a configuration also lists it with id 0.
	Pane->ConfiguracionPendiente.Reset();
	for (const int32 Tipo : {0, 1, 2})
	{
		Pane->Llamadas.Reset();
		const FString Texto = Pane->GuardarXml(TEXT("Mia"), 1, Tipo);
		// The name inside the text is the value's long name, not the "Mia" passed in. That one is
		// used for the entry in the list.
		EXPECT_TRUE(Texto.StartsWith(TEXT("<Ventana><Nombre>BANCO EJEMPLO SA</Nombre><Height>")));
		EXPECT_EQ(Pane->Veces(TEXT("CapturarImagen")), Tipo == 2 ? 0 : 1);
		EXPECT_EQ(Pane->Veces(TEXT("EnviarCompartir")), Tipo == 2 ? 0 : 1);
	}
	// One more entry after three saves: only one of the three kinds adds to the list.
	ASSERT_EQ(Juego->Configuraciones.Num(), Configuraciones + 1);
	EXPECT_EQ(Juego->Configuraciones.Last()->IdCartera, 0);
	EXPECT_EQ(Juego->Configuraciones.Last()->Nombre, TEXT("Mia"));
	// A pane without a value writes nothing.
	UUserWidGrafico* Vacio = AbreGrafico(TEXT("ES0113211835"), TEXT("55"));
	ASSERT_NE(Vacio, nullptr);
	// The quote of this window was not answered, so it has neither a value nor a waiting document,
	// and the result is empty.
	EXPECT_TRUE(Vacio->GuardarXml(FString(), 0, 2).IsEmpty());
}

// The panes below the chart hold the value's code and a pointer to its data record. When the value
// changes the record is replaced, so every pane and its indicator must be given the new one.
TEST_F(FDocumento, AValueChangeReachesTheFirstIndicatorPane)
{
	UUserWidGrafico* Pane = Listo();
	ASSERT_NE(Pane, nullptr);
	FGraficoIndicador RSI = Ajustes(ETipoIndicador::RSI, {14});
	Pane->AnadirIndicador(&RSI);
	FGraficoIndicador MOM = Ajustes(ETipoIndicador::MOM, {10});
	Pane->AnadirIndicador(&MOM);
	ASSERT_EQ(Pane->CanvasArray.Num(), 2);
	// Changes to another value and then back to the first, so the replacement is tried twice on
	// the same panes.
	for (const TCHAR* ISIN : {TEXT("ES0113211835"), TEXT("ES0113900J37")})
	{
		SCOPED_TRACE(FString(ISIN).ToUtf8());
		FDatosGrafico Otro;
		Otro.ISIN = ISIN;
		Otro.Plaza = TEXT("55");
		Transporte->Reset();
		Pane->PedirValor(Otro);
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(ISIN, TEXT("55"), TEXT("2024-03-05 15:00:09"))));
		Entrega();
		const FGraficoMotorCanvas& M = Motor(Pane);
		EXPECT_EQ(M.ISIN, ISIN);
		EXPECT_EQ(Pane->CanvasArray[0]->Motor.ISIN, ISIN);
		EXPECT_EQ(Pane->CanvasArray[0]->Motor.Plaza, TEXT("55"));
		for (const UGraficoCanvas* P : Pane->CanvasArray)
		{
			// Compares addresses, not contents. A pane left with the old record could still show
			// plausible numbers, and equal contents would hide it.
			EXPECT_EQ(P->Motor.Datos, M.Datos) << "a pane reads the record that was replaced";
			EXPECT_EQ(P->Motor.Indicadores[0]->Datos, M.Datos);
		}
		// The view stays historic: its whole series comes and the panes paint with the new record.
		Pane->PeriodoPendiente = 1000;
		ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafHisto/"), 200,
		    PruebaShell::PaginaDiaria(PruebaShell::SemanasDesde2014(300), [](int32 I) { return 4.0f + 0.02f * float(I % 40); })));
		Entrega();
		EXPECT_EQ(Pane->Esperando, 0);
		// Painting after the series has come makes each pane really use its pointer, so a stale
		// one has a chance to show here and not only in the comparison above.
		Pane->Repintar();
		FUIDriver::AdvanceTime(2.f / 60.f);
	}
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("documento-cambio-valor.png")));
}

TEST_F(FDocumento, TheGridsChartsWriteAndReadTheirOwnDocuments)
{
	UUserWidGrafico* A = Listo();
	ASSERT_NE(A, nullptr);
	A->LimpiarIndicadores();
	FGraficoIndicador SMA = Ajustes(ETipoIndicador::SMA, {30});
	A->AnadirIndicador(&SMA);
	const FString Uno = A->GuardarXml(FString(), 0, 2);
	// The second document is the first with one number changed, 30 to 45, so the two can be told
	// apart and are otherwise equal. The check after it fails if the element was not written in
	// this form and the replacement found nothing.
	const FString Otro = Uno.Replace(TEXT("<Valor1>30</Valor1>"), TEXT("<Valor1>45</Valor1>"));
	ASSERT_NE(Otro, Uno);
	// Each chart of a grid document takes the document of its place, and the grid writes them back.
	UUserWidMalla* Malla = Cast<UUserWidMalla>(
	    CreateWidget<UUserWidget>(A->GetWorld(), LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/Malla.Malla_C"))));
	ASSERT_NE(Malla, nullptr);
	// The changed document goes first, so a grid that gave both charts the same text or swapped
	// them would be noticed.
	Malla->CargarXml(TEXT("<Malla>") + Otro + Uno + TEXT("</Malla>"));
	ASSERT_EQ(Malla->Graficos.Num(), 2);
	EXPECT_EQ(Malla->Graficos[0]->DocumentoPendiente, Otro);
	EXPECT_EQ(Malla->Graficos[1]->DocumentoPendiente, Uno);
	// The charts have no value yet, so each returns its waiting text unchanged and the grid joins
	// them in the order of their places. The three settings at the front were not in the document
	// that was read, so they are the grid's own.
	EXPECT_EQ(
	    Malla->GuardarXml(), TEXT("<Malla><MallaVerMenus>0</MallaVerMenus><MallaVerPosis>-1</MallaVerPosis><TipoMalla>0</TipoMalla>") +
	                             Otro + Uno + TEXT("</Malla>"));
}
