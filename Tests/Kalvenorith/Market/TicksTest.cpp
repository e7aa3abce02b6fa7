// The trades window: its parser and request paths, the list views and their groups, the rows, the
// daily history and its statistics, stale replies and its hosts, on the shell's desktop fixture.
#include "../Shell/ShellTestSupport.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidHistoRow.h"
#include "Market/UserWidTickRow.h"
#include "Market/UserWidTicks.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

namespace
{
	// The _C suffix names the class generated from the widget asset, which is what LoadClass
	// needs; the asset itself would not load as a class.
	const TCHAR* const RutaTicks = TEXT("/Game/Geometry/Meshes/WidgetTicks.WidgetTicks_C");

	// One trade record: price, number, an unread field, shares, time of day.
	FString Reg(const TCHAR* Precio, int32 Id, int64 Acciones, const TCHAR* Hora)
	{
		// Every field, the last included, ends in a bracket, so records can be joined with a plain
		// +. Price 10,5, number 1, 100 shares at 9:00:10 gives 10,5[1[0[100[9:00:10[. The price is
		// text so that it keeps its decimal comma.
		return FString::Printf(TEXT("%s[%d[0[%lld[%s["), Precio, Id, static_cast<long long>(Acciones), Hora);
	}

	// Tests drive a real window: they make it with Ventana, feed it through canned HTTP replies or
	// straight into ParseaTicks, then read its widgets by name. Missing widgets give marker values
	// rather than a crash.
	class FTicks : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			FEscritorioPrueba::SetUp();
			// Quote and history pages, tick files and polls each get their own host, so a test can
			// tell from the address alone which kind of request went out.
			Juego->UrlWeb = TEXT("http://web.prueba");
			Juego->UrlFicheroTicks = TEXT("http://ficheros.prueba");
			Juego->UrlPidoTicks = TEXT("http://ticks.prueba");
		}

		static FDatosGrafico Santander()
		{
			// Previous 10 and last 10.5 keep percentages easy to check by hand. The long name
			// matters too: without one, ButHistorico asks for the quote page instead of the
			// history.
			FDatosGrafico V = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN"));
			V.NombreLargo = TEXT("BANCO SANTANDER");
			V.Anterior = 10.0f;
			V.Ultimo = 10.5f;
			V.FechaHora = FDateTime::Now();
			return V;
		}

		// Can return null after recording a failure that does not stop the test, so each caller
		// asserts on the result before using it.
		UUserWidTicks* Ventana()
		{
			UClass* Clase = LoadClass<UUserWidget>(nullptr, RutaTicks);
			UUserWidTicks* T = Clase ? CreateWidget<UUserWidTicks>(Hud->GetWorld(), Clase) : nullptr;
			EXPECT_NE(T, nullptr);
			if (T)
			{
				// The record goes in before the window reaches the viewport, so it is already
				// there when the widget is constructed. One frame then runs before the test
				// touches it.
				T->Datos = Santander();
				T->AddToViewport(0);
				FUIDriver::AdvanceTime(1.f / 60.f);
			}
			return T;
		}

		// Loads a day of these records into the window through its tick-file request.
		void CargaDia(UUserWidTicks* T, const FString& Registros, FDateTime Dia = FDateTime::Now())
		{
			// The 1 asks for the tick file directly; with 0 the window asks for the quote page
			// first and no tick file would be waiting for the reply below.
			T->PideTicks(Dia, 1);
			// A failed assertion here leaves only this helper, not the calling test, which is why
			// callers check the loaded trades or rows themselves.
			ASSERT_TRUE(Transporte->RespondByUrlPart(UUserWidTicks::NombreFichero(Dia), 200, Registros));
			FHttpModule::Get().Tick(0.f);
		}

		static FString Texto(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UTextBlock* B = ShellUtil::Hijo<UTextBlock>(W, Nombre);
			// The marker keeps a missing text block apart from one that is present but empty,
			// which some rows are expected to show.
			return B ? B->GetText().ToString() : TEXT("<none>");
		}

		static int32 Hijos(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UPanelWidget* P = ShellUtil::Hijo<UPanelWidget>(W, Nombre);
			// -1 means the panel was not found; 0 means it was found empty.
			return P ? P->GetChildrenCount() : -1;
		}

		// Counts polls in the request log from index Desde on. Tests save Transporte->Num()
		// beforehand and pass it, so earlier polls do not count.
		int32 Sondeos(int32 Desde = 0) const
		{
			int32 N = 0;
			for (int32 I = Desde; I < Transporte->Num(); ++I)
			{
				N += (*Transporte)[I].Url.Contains(TEXT("/PidoTicks.aspx")) ? 1 : 0;
			}
			return N;
		}

		// Texts come in list order, top row first, so comparing the array checks the number of
		// rows, their order and their contents together.
		static TArray<FString> Columna(const UUserWidTicks* T, const TCHAR* Nombre)
		{
			TArray<FString> Out;
			for (const UUserWidTickRow* F : T->FilasTicks)
			{
				Out.Add(Texto(F, Nombre));
			}
			return Out;
		}
	};

	TEST_F(FTicks, ParsesWholeDaysAndPollsUpToTheirStops)
	{
		// Records run oldest first, as in a day's file, while the parsed list must come out newest
		// first: number 3 ends at index 0 and number 1 at index 2.
		const FString Tres = Reg(TEXT("10,5"), 1, 100, TEXT("9:00:10")) + Reg(TEXT("10,6"), 2, 200, TEXT("9:00:40")) +
		                     Reg(TEXT("10,7"), 3, 300, TEXT("10:01:05"));
		struct FCaso
		{
			const char* Nombre;
			// Chooses the format: 0 reads records from the first character, 1 expects a leading
			// count and reads no more records than it says.
			int32 EnVivo;
			FString Texto;
			int32 Leidos;
			int32 IdMasNuevo;
		};
		// Each case ends the reading in a different way. The tail 1[2[0[ has 6 characters, under
		// the 8 needed to go on. Chopping 4 characters from the three trades leaves the last time
		// as 10:01 with no closing bracket, so that record is dropped and number 2 is the newest.
		const TArray<FCaso> Casos = {
		    {"whole day", 0, Tres, 3, 3},
		    {"poll", 1, TEXT("2[") + Reg(TEXT("10,8"), 4, 5, TEXT("11:00:00")) + Reg(TEXT("10,9"), 5, 6, TEXT("11:00:01")), 2, 5},
		    {"poll of 0", 1, TEXT("0[") + Reg(TEXT("10,8"), 4, 5, TEXT("11:00:00")), 0, 0},
		    {"poll counts fewer than it holds", 1,
		        TEXT("1[") + Reg(TEXT("10,8"), 4, 5, TEXT("11:00:00")) + Reg(TEXT("1"), 9, 9, TEXT("11:00:09")), 1, 4},
		    {"ends after fewer than 8 characters", 0, Reg(TEXT("10,5"), 1, 100, TEXT("9:00:10")) + TEXT("1[2[0["), 1, 1},
		    {"ends where the second character is }", 0,
		        Reg(TEXT("10,5"), 1, 100, TEXT("9:00:10")) + TEXT("1}") + Reg(TEXT("9"), 8, 1, TEXT("9:00:11")), 1, 1},
		    {"a record cut mid-field", 0, Tres.LeftChop(4), 2, 2},
		};
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		for (const FCaso& C : Casos)
		{
			// Both lists are emptied so that trades of one case cannot be counted in the next; a
			// poll adds to what is already held.
			T->Ticks.Reset();
			T->FilasTicks.Reset();
			T->EnVivo = C.EnVivo;
			T->ParseaTicks(C.Texto);
			EXPECT_EQ(T->Ticks.Num(), C.Leidos) << C.Nombre;
			// The count check above does not stop the test, so the second condition keeps Ticks[0]
			// in range when nothing was read.
			if (C.Leidos > 0 && T->Ticks.Num() > 0)
			{
				EXPECT_EQ(T->Ticks[0].IdTick, C.IdMasNuevo) << C.Nombre << ": newest first";
				// TicksNuevos is not cleared by this loop, so an equal count also shows that each
				// parse starts it afresh.
				EXPECT_EQ(T->TicksNuevos.Num(), C.Leidos) << C.Nombre;
			}
		}
		// The fields of one trade, its time on the fixed day.
		T->Ticks.Reset();
		T->EnVivo = 0;
		T->ParseaTicks(Tres);
		ASSERT_EQ(T->Ticks.Num(), 3);
		EXPECT_FLOAT_EQ(T->Ticks[0].Precio, 10.7f);
		EXPECT_EQ(T->Ticks[0].Volumen, 300);
		EXPECT_EQ(T->Ticks[0].Hora.GetHour(), 10);
		EXPECT_EQ(T->Ticks[0].Hora.GetMinute(), 1);
		EXPECT_EQ(T->Ticks[0].Hora.GetSecond(), 5);
		EXPECT_EQ(T->Ticks[2].IdTick, 1);
		// A poll puts its trades ahead of the held ones.
		T->EnVivo = 1;
		// The list is deliberately not reset here: three held trades plus one polled make four.
		T->ParseaTicks(TEXT("1[") + Reg(TEXT("10,8"), 4, 5, TEXT("11:00:00")));
		ASSERT_EQ(T->Ticks.Num(), 4);
		EXPECT_EQ(T->Ticks[0].IdTick, 4);
		EXPECT_EQ(T->Ticks[1].IdTick, 3);
	}

	TEST_F(FTicks, AWholeDayIsReadUpTo20000Trades)
	{
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		FString Dia;
		// Five trades more than the limit, numbered in file order, so the numbers at both ends of
		// the list show which ones were left out.
		for (int32 I = 1; I <= 20005; ++I)
		{
			Dia += Reg(TEXT("10"), I, 1, TEXT("9:30:00"));
		}
		T->EnVivo = 0;
		T->ParseaTicks(Dia);
		ASSERT_EQ(T->Ticks.Num(), 20000);
		// Reading stops after 20000 records from the start of the file, so it is the latest
		// trades, 20001 to 20005, that are missing and not the earliest.
		EXPECT_EQ(T->Ticks[0].IdTick, 20000);
		EXPECT_EQ(T->Ticks.Last().IdTick, 1);
	}

	TEST_F(FTicks, DaysAskTheirTickFileAndOnlyTodayPolls)
	{
		// Month and day are padded to two digits: 5 March gives 0305.
		EXPECT_EQ(UUserWidTicks::NombreFichero(FDateTime(2024, 3, 5)), TEXT("Tick20240305"));
		EXPECT_EQ(UUserWidTicks::NombreFichero(FDateTime(2024, 11, 15)), TEXT("Tick20241115"));
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		int32 Antes = Transporte->Num();
		CargaDia(T, Reg(TEXT("10,5"), 7, 100, TEXT("9:00:10")), FDateTime(2024, 3, 5, 17, 0, 0));
		// The address is the host, the day's file name, the ISIN and the 55 that a poll sends as
		// Plaza. The hour in the requested date leaves no trace in it.
		EXPECT_NE(Transporte->FindByUrlPart(TEXT("http://ficheros.prueba/Tick20240305ES0113900J3755.html"), Antes), INDEX_NONE);
		EXPECT_EQ(Texto(T, TEXT("TextPeriodoTicks")), TEXT("05/03/2024"));
		// EnVivo is 1 for a past day as well, so the flag alone does not mean that polls go out;
		// the day shown counts too.
		EXPECT_EQ(T->EnVivo, 1);
		// Nine seconds cover two polling steps of 4 seconds, so a poll would have had two chances
		// to appear.
		FUIDriver::AdvanceTime(9.0);
		EXPECT_EQ(Sondeos(Antes), 0) << "a past day is never polled";

		// Today polls every 4 seconds from the newest trade number; with no trade from 0.
		Antes = Transporte->Num();
		T->PideTicks(FDateTime::Now(), 1);
		EXPECT_EQ(Texto(T, TEXT("TextPeriodoTicks")), TEXT("Hoy"));
		// An empty file is a valid answer for a day with no trades yet: the list stays empty and
		// polling goes on.
		ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("ficheros.prueba/Tick"), 200, TEXT("")));
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(T->Ticks.Num(), 0);
		// Slightly more than one step, so exactly one polling time passes.
		FUIDriver::AdvanceTime(4.2);
		const int32 Primero = Transporte->FindByUrlPart(TEXT("/PidoTicks.aspx"), Antes);
		ASSERT_NE(Primero, INDEX_NONE);
		EXPECT_TRUE((*Transporte)[Primero].Url.EndsWith(TEXT("http://ticks.prueba/PidoTicks.aspx?ISIN=ES0113900J37&Plaza=55&Id=0")))
		    << (*Transporte)[Primero].Url.ToUtf8();
		// The reply carries number 41, which the next poll must send back as its Id.
		ASSERT_TRUE(Transporte->Respond(Primero, 200, TEXT("1[") + Reg(TEXT("10,8"), 41, 5, TEXT("11:00:00"))));
		FHttpModule::Get().Tick(0.f);
		ASSERT_EQ(T->Ticks.Num(), 1);
		FUIDriver::AdvanceTime(4.2);
		// The search starts after the first poll, so only a later request can match.
		EXPECT_NE(Transporte->FindByUrlPart(TEXT("&Id=41"), Primero + 1), INDEX_NONE);

		// A 404 for the tick file collapses the indicator and stops polling.
		Antes = Transporte->Num();
		T->PideTicks(FDateTime::Now(), 1);
		// The indicator must already show while the request is waiting; otherwise its collapse
		// after the 404 would prove nothing.
		EXPECT_EQ(ShellUtil::Hijo(T, TEXT("BorderCargando"))->GetVisibility(), ESlateVisibility::Visible);
		ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("ficheros.prueba/Tick"), 404, TEXT("0")));
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(ShellUtil::Hijo(T, TEXT("BorderCargando"))->GetVisibility(), ESlateVisibility::Collapsed);
		EXPECT_EQ(T->EnVivo, 0);
		FUIDriver::AdvanceTime(9.0);
		EXPECT_EQ(Sondeos(Antes), 0);
	}

	TEST_F(FTicks, TimeAndSizeViewsGroupTheTrades)
	{
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		CargaDia(T,
		    Reg(TEXT("10"), 1, 100, TEXT("9:00:10")) + Reg(TEXT("11"), 2, 100, TEXT("9:00:40")) + Reg(TEXT("12"), 3, 50, TEXT("9:01:05")),
		    FDateTime(2024, 3, 5));
		struct FCaso
		{
			const char* Vista;
			// Calls the handler of the view's button directly, which regroups the trades already
			// held without loading the day again.
			TFunction<void()> Pulsa;
			TArray<FString> Horas;
			TArray<FString> Volumenes;
			TArray<FString> Precios;
		};
		// A group's price is weighted by shares. The minute 9:00 holds 100 at 10 and 100 at 11, so
		// 2100 / 200 = 10,5000. The hour adds 50 at 12: 2700 / 250 = 10,8000. Volumes read shares,
		// then the number of trades in brackets. A size group mixes times and prices, so it shows
		// -- for both.
		const TArray<FCaso> Casos = {
		    {"1 minute", [T] { T->But1M(); }, {TEXT("9:01:00"), TEXT("9:00:00")}, {TEXT("50 (1)"), TEXT("200 (2)")},
		        {TEXT("12,0000"), TEXT("10,5000")}},
		    {"seconds", [T] { T->ButSec(); }, {TEXT("9:01:05"), TEXT("9:00:40"), TEXT("9:00:10")},
		        {TEXT("50 (1)"), TEXT("100 (1)"), TEXT("100 (1)")}, {TEXT("12,0000"), TEXT("11,0000"), TEXT("10,0000")}},
		    {"1 hour", [T] { T->But1H(); }, {TEXT("9:00:00")}, {TEXT("250 (3)")}, {TEXT("10,8000")}},
		    {"15 minutes", [T] { T->But15M(); }, {TEXT("9:00:00")}, {TEXT("250 (3)")}, {TEXT("10,8000")}},
		    {"sizes", [T] { T->ButVol(); }, {TEXT("--"), TEXT("--")}, {TEXT("100 (2)"), TEXT("50 (1)")}, {TEXT("--"), TEXT("--")}},
		    {"single trades", [T] { T->ButTick(); }, {TEXT("9:01:05"), TEXT("9:00:40"), TEXT("9:00:10")},
		        {TEXT("50"), TEXT("100"), TEXT("100")}, {TEXT("12,0000"), TEXT("11,0000"), TEXT("10,0000")}},
		};
		for (const FCaso& C : Casos)
		{
			C.Pulsa();
			EXPECT_EQ(Columna(T, TEXT("TextHora")), C.Horas) << C.Vista;
			EXPECT_EQ(Columna(T, TEXT("TextVolumen")), C.Volumenes) << C.Vista;
			EXPECT_EQ(Columna(T, TEXT("TextValor")), C.Precios) << C.Vista;
			// The scroll box holds two children that are not trade rows, hence the 2.
			EXPECT_EQ(Hijos(T, TEXT("ScrollTicks")), 2 + T->FilasTicks.Num()) << C.Vista;
			EXPECT_EQ(Texto(T, TEXT("TextOpeTicks")), TEXT("3")) << C.Vista;
		}
		// The size view sums no totals; the time views do.
		T->ButVol();
		EXPECT_EQ(Texto(T, TEXT("TextVolTicks")), TEXT("0"));
		EXPECT_EQ(Texto(T, TEXT("TextEurTicks")), TEXT("0"));
		// A size group adds up the real amounts of its trades: 100 x 10 + 100 x 11 = 2.100, and 50
		// x 12 = 600.
		EXPECT_EQ(Columna(T, TEXT("TextEur")), TArray<FString>({TEXT("2.100"), TEXT("600")}));
		T->But5M();
		EXPECT_EQ(Texto(T, TEXT("TextVolTicks")), TEXT("250"));
		EXPECT_EQ(Texto(T, TEXT("TextEurTicks")), TEXT("2.700"));
		EXPECT_EQ(T->PasoGrupo, 5);
		EXPECT_EQ(T->VistaPendiente, 0);

		// A trade before 09:00 leaves the walk without a group.
		CargaDia(T, Reg(TEXT("10"), 1, 100, TEXT("8:59:59")) + Reg(TEXT("11"), 2, 100, TEXT("9:00:40")), FDateTime(2024, 3, 5));
		// The five-minute view is still selected. The one early trade leaves the list without any
		// row, the 9:00:40 trade included.
		EXPECT_TRUE(T->FilasTicks.IsEmpty());
	}

	TEST_F(FTicks, APollOfThreeOnAFullListDropsTheOldestAndButTickRevivesPolling)
	{
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		FString Dia;
		for (int32 I = 1; I <= 2000; ++I)
		{
			// The share count equals the trade number, and the times rise from 9:00:01 to 9:33:20.
			// The temporary string behind the pointer lives until the whole statement ends, by
			// which time Reg has copied it.
			Dia += Reg(TEXT("10"), I, I, FString::Printf(TEXT("9:%02d:%02d"), I / 60 % 60, I % 60).GetCharArray().GetData());
		}
		CargaDia(T, Dia);
		T->ButTick();
		ASSERT_EQ(T->FilasTicks.Num(), 2000);
		// In the single-trade view Padre holds the trade's own number, which lets the checks below
		// tell which rows stayed.
		EXPECT_EQ(T->FilasTicks.Last()->Padre, 1);
		// Makes ParseaTicks read the text below as a poll, with its leading count.
		T->EnVivo = 1;
		T->ParseaTicks(TEXT("3[") + Reg(TEXT("11"), 2001, 1, TEXT("10:00:00")) + Reg(TEXT("11"), 2002, 1, TEXT("10:00:01")) +
		               Reg(TEXT("11"), 2003, 1, TEXT("10:00:02")));
		ASSERT_EQ(T->FilasTicks.Num(), 2000);
		EXPECT_EQ(T->FilasTicks[0]->Padre, 2003);
		EXPECT_EQ(T->FilasTicks[2]->Padre, 2001);
		EXPECT_EQ(T->FilasTicks[0]->Nuevo, 1) << "polled trades flash";
		// The list is held at 2000 rows: three go in on top, so numbers 1, 2 and 3 leave at the
		// bottom and 4 becomes the last.
		EXPECT_EQ(T->FilasTicks.Last()->Padre, 4) << "the three oldest rows went";
		EXPECT_EQ(Hijos(T, TEXT("ScrollTicks")), 2002);
		// The flash ends at the next 4-second step.
		FUIDriver::AdvanceTime(4.2);
		// The same step also sends a poll, which is the pending request answered with a 500 below.
		EXPECT_EQ(T->FilasTicks[0]->Nuevo, 0);

		// A failed poll stops polling; ButTick starts it again.
		const int32 I = Transporte->FindPendingByUrlPart(TEXT("/PidoTicks.aspx"));
		ASSERT_NE(I, INDEX_NONE);
		ASSERT_TRUE(Transporte->Respond(I, 500, TEXT("0")));
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(T->EnVivo, 0);
		int32 Antes = Transporte->Num();
		FUIDriver::AdvanceTime(4.2);
		EXPECT_EQ(Sondeos(Antes), 0);
		T->ButTick();
		EXPECT_EQ(T->EnVivo, 1);
		// Taken again after the button press, so that the count covers only what the next step
		// sends.
		Antes = Transporte->Num();
		FUIDriver::AdvanceTime(4.2);
		EXPECT_EQ(Sondeos(Antes), 1);
	}

	TEST_F(FTicks, GroupsOpenAndCloseTheirOwnTrades)
	{
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		CargaDia(T, Reg(TEXT("10"), 1, 100, TEXT("9:00:10")) + Reg(TEXT("11"), 2, 100, TEXT("9:00:40")) +
		                Reg(TEXT("12"), 3, 50, TEXT("9:01:05")) + Reg(TEXT("13"), 4, 70, TEXT("9:02:05")));
		// The minutes 9:02, 9:01 and 9:00 give three groups, newest on top, so 9:00 is at index 2.
		ASSERT_EQ(T->FilasTicks.Num(), 3);
		// Rows are kept by pointer because their positions shift as groups open and polls arrive.
		UUserWidTickRow* Nueve = T->FilasTicks[2];
		UUserWidTickRow* NueveUno = T->FilasTicks[1];
		// A click is a press followed by a release, both sent to the row with empty events.
		const auto Pulsa = [](UUserWidTickRow* F)
		{
			F->MouseDow(FGeometry(), FPointerEvent());
			F->MouseUp(FGeometry(), FPointerEvent());
		};
		Pulsa(Nueve);
		ASSERT_EQ(T->FilasTicks.Num(), 5);
		// Here Padre ties an opened trade to its group through the group's Indice and not its
		// place in the list. That is how a group still finds its own trades after rows are
		// inserted above it.
		EXPECT_EQ(T->FilasTicks[3]->Padre, Nueve->Indice);
		EXPECT_EQ(Texto(T->FilasTicks[3], TEXT("TextHora")), TEXT("9:00:40")) << "newest first, beneath the group";
		EXPECT_EQ(Texto(T->FilasTicks[4], TEXT("TextHora")), TEXT("9:00:10"));
		// A group above it opens, then a poll puts a trade on top: the first still closes its own.
		Pulsa(NueveUno);
		EXPECT_EQ(T->FilasTicks.Num(), 6);
		T->EnVivo = 1;
		T->ParseaTicks(TEXT("1[") + Reg(TEXT("14"), 5, 1, TEXT("9:03:00")));
		// Six rows plus the new 9:03 group make seven; the groups that were open stay open.
		ASSERT_EQ(T->FilasTicks.Num(), 7);
		Pulsa(Nueve);
		// -1 marks a closed group; any other value means its trades are showing.
		EXPECT_EQ(Nueve->Desplegado, -1);
		EXPECT_NE(NueveUno->Desplegado, -1) << "only the clicked group is closed";
		TArray<FString> Horas = Columna(T, TEXT("TextHora"));
		// Only the two trades of 9:00 have gone. The 9:01:05 trade still sits under its own group.
		EXPECT_EQ(Horas, TArray<FString>({TEXT("9:03:00"), TEXT("9:02:00"), TEXT("9:01:00"), TEXT("9:01:05"), TEXT("9:00:00")}));
		Pulsa(NueveUno);
		EXPECT_EQ(T->FilasTicks.Num(), 4);
		// Trade sizes open the same way.
		T->ButVol();
		UUserWidTickRow* Cien = T->FilasTicks[0];
		// The sizes 100, 50, 70 and 1 give four groups, and the 100 group holds two trades, so
		// opening it makes six rows.
		ASSERT_EQ(Texto(Cien, TEXT("TextVolumen")), TEXT("100 (2)"));
		Pulsa(Cien);
		EXPECT_EQ(T->FilasTicks.Num(), 6);
		// Type 2 is a trade shown beneath an open group, 0 a single trade and 1 a group.
		EXPECT_EQ(T->FilasTicks[1]->Tipo, 2);
		Pulsa(Cien);
		EXPECT_EQ(T->FilasTicks.Num(), 4);
	}

	TEST_F(FTicks, RowsShowTheirTradeGroupOrSize)
	{
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		// Row percentages are taken against this price: 10.5 over 10 gives 5,00%.
		T->PrecioReferencia = 10.0f;
		FDatosTick Uno;
		Uno.IdTick = 1;
		Uno.Precio = 10.5f;
		Uno.Volumen = 250;
		Uno.Hora = FDateTime(2000, 1, 1, 9, 5, 3);
		FDatosTick Grupo = Uno;
		Grupo.IdTick = 0;
		Grupo.Volumen = 1500;
		Grupo.NumOperaciones = 12;
		FDatosTick Tamano;
		// No price or time is set, so those cells and the percentage show --. With no price to
		// multiply by, the amount has to come from Importe, whose value here is beyond 32 bits.
		Tamano.Volumen = 300;
		Tamano.NumOperaciones = 4;
		Tamano.Importe = 3000000000LL;
		FDatosTick Grande = Uno;
		Grande.Volumen = 5000000000LL;
		struct FCaso
		{
			const char* Nombre;
			FDatosTick Tick;
			int32 Tipo;
			TArray<FString> Textos; // valor, volumen, eur, dif, hora
		};
		const TArray<FCaso> Casos = {
		    {"single trade", Uno, 0, {TEXT("10,5000"), TEXT("250"), TEXT("2.625"), TEXT("5,00%"), TEXT("9:05:03")}},
		    {"group", Grupo, 1, {TEXT("10,5000"), TEXT("1.500 (12)"), TEXT("15.750"), TEXT("5,00%"), TEXT("9:05:03")}},
		    {"trade size", Tamano, 1, {TEXT("--"), TEXT("300 (4)"), TEXT("3.000.000.000"), TEXT("--"), TEXT("--")}},
		    {"64-bit shares", Grande, 0, {TEXT("10,5000"), TEXT("5.000.000.000"), TEXT("52.500.000.000"), TEXT("5,00%"), TEXT("9:05:03")}},
		};
		for (const FCaso& C : Casos)
		{
			const UUserWidTickRow* F = T->CreaFilaTick(C.Tick, 0, C.Tipo);
			ASSERT_NE(F, nullptr);
			// The outer parentheses keep the commas inside the braces from being read as separate
			// macro arguments.
			EXPECT_EQ((TArray<FString>{Texto(F, TEXT("TextValor")), Texto(F, TEXT("TextVolumen")), Texto(F, TEXT("TextEur")),
			              Texto(F, TEXT("TextDif")), Texto(F, TEXT("TextHora"))}),
			    C.Textos)
			    << C.Nombre;
		}
		// The second argument marks the row as just polled, which is what makes it flash.
		UUserWidTickRow* F = T->CreaFilaTick(Uno, 1, 0);
		// Theme colours are stored as sRGB bytes while widgets hold linear colours, so they are
		// converted before comparing.
		const FLinearColor Sube = FLinearColor::FromSRGBColor(Juego->ColorSube);
		EXPECT_EQ(ShellUtil::Hijo<UBorder>(F, TEXT("BorderDif"))->GetContentColorAndOpacity(), Sube);
		// On a new row the flash wins over the stripe asked for here; the stripe appears once the
		// flash ends. Stripe 0 uses colour 1 of the pair and stripe 1 uses colour 0.
		F->PonAlterna(0);
		const auto Fondo = [](const UUserWidget* W) { return ShellUtil::Hijo<UBorder>(W, TEXT("BorderHora"))->GetBrushColor(); };
		EXPECT_EQ(Fondo(F), FLinearColor::FromSRGBColor(UUserWidTickRow::ColorDestello(0))) << "a polled trade flashes";
		F->AplicaTema(0);
		EXPECT_EQ(Fondo(F), FLinearColor::FromSRGBColor(Juego->ColoresFilaClaro[1])) << "a theme change ends the flash";
		// Hovering changes only a row that opens.
		F->OnMouseEnterBlu(FGeometry(), FPointerEvent());
		EXPECT_EQ(Fondo(F), FLinearColor::FromSRGBColor(Juego->ColoresFilaClaro[1]));
		UUserWidTickRow* G = T->CreaFilaTick(Grupo, 0, 1);
		G->PonAlterna(1);
		G->OnMouseEnterBlu(FGeometry(), FPointerEvent());
		EXPECT_EQ(Fondo(G), FLinearColor::FromSRGBColor(UUserWidTickRow::ColorEncima(0)));
		G->OnMouseLeaveBlu(FGeometry(), FPointerEvent());
		EXPECT_EQ(Fondo(G), FLinearColor::FromSRGBColor(Juego->ColoresFilaClaro[0]));
		// A value without turnover leaves the amount as the layout has it.
		T->Datos.TipoValor = TEXT("501");
		EXPECT_EQ(Texto(T->CreaFilaTick(Uno, 0, 0), TEXT("TextEur")), TEXT(""));
		// A history row that closed at 9 after 10.
		FBarraGrafico Barra;
		Barra.Fecha = FDateTime(2024, 3, 4);
		Barra.Referencia = 10.0f;
		Barra.Cierre = 9.0f;
		Barra.Volumen = 1234567;
		const UUserWidHistoRow* H = T->CreaFilaHisto(Barra);
		ASSERT_NE(H, nullptr);
		EXPECT_EQ(Texto(H, TEXT("TextDif")), TEXT("-10,00%"));
		EXPECT_EQ(Texto(H, TEXT("TextFecha")), TEXT("04/03/2024"));
		EXPECT_EQ(Texto(H, TEXT("TextVolumen")), TEXT("1.234.567"));
		EXPECT_EQ(
		    ShellUtil::Hijo<UBorder>(H, TEXT("BorderDif"))->GetContentColorAndOpacity(), FLinearColor::FromSRGBColor(Juego->ColorBaja));
		// The percentage divides by this value, so zero needs its own result.
		Barra.Referencia = 0.0f;
		EXPECT_EQ(Texto(T->CreaFilaHisto(Barra), TEXT("TextDif")), TEXT("0,00%")) << "no previous close, no change";
	}

	TEST_F(FTicks, HistoryStatisticsOverThePeriod)
	{
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		const FDateTime Inicio(2024, 1, 10);
		const auto Barra = [](FDateTime Fecha, float Cierre, float Maximo, float Minimo, int64 Volumen)
		{
			FBarraGrafico B;
			B.Fecha = Fecha;
			B.Cierre = B.Apertura = B.Referencia = Cierre;
			B.Maximo = Maximo;
			B.Minimo = Minimo;
			B.Volumen = Volumen;
			return B;
		};
		// The return runs from the first close in the period to this last price, not to the last
		// bar's close: (11 - 10) / 10 = 10,00%. With the last close of 10.5 it would read 5,00%.
		T->Datos.Ultimo = 11.0f;
		// Bars run oldest first. The two that must be left out carry extreme highs and lows, 90
		// and 1, 80 and 2, so either of them slipping in would change the maximum and minimum.
		T->Datos.Diarias = {Barra(FDateTime(2024, 1, 9), 50.f, 90.f, 1.f, 7), Barra(Inicio, 40.f, 80.f, 2.f, 7),
		    Barra(FDateTime(2024, 1, 11), 10.f, 10.5f, 9.f, 100), Barra(FDateTime(2024, 1, 12), 10.5f, 12.f, 10.f, 201)};
		T->FechaInicioHisto = Inicio;
		T->RellenaHistorico();
		EXPECT_EQ(T->FilasHisto.Num(), 2) << "a bar exactly at the start is left out";
		EXPECT_EQ(T->FilasHisto[0]->Fecha, FDateTime(2024, 1, 12)) << "newest first";
		EXPECT_EQ(Texto(T, TEXT("TextRenta")), TEXT("10,00%"));
		EXPECT_EQ(Texto(T, TEXT("TextPrimerDia")), TEXT("10,0000"));
		// The percentages of the extremes are also measured from the first close: 12 over 10 is
		// 20,00%, and 9 over 10 is -10,00%.
		EXPECT_EQ(Texto(T, TEXT("TextMax")), TEXT("12,0000(20,00%)"));
		EXPECT_EQ(Texto(T, TEXT("TextMin")), TEXT("9,0000(-10,00%)"));
		// (100 + 201) / 2 = 150.5, shown without its fraction.
		EXPECT_EQ(Texto(T, TEXT("TextMedia")), TEXT("150"));
		EXPECT_EQ(Hijos(T, TEXT("ScrollHisto")), 4);
		// A period without a day after its start, and no bars at all, show "--" and no rows.
		for (const bool bVacio : {false, true})
		{
			if (bVacio)
			{
				T->Datos.Diarias.Reset();
			}
			// Equal to the date of the last bar, and a bar on the start date does not count, so
			// the first pass has bars but none inside the period.
			T->FechaInicioHisto = FDateTime(2024, 1, 12);
			T->RellenaHistorico();
			EXPECT_TRUE(T->FilasHisto.IsEmpty());
			EXPECT_EQ(Hijos(T, TEXT("ScrollHisto")), 2);
			for (const TCHAR* N : {TEXT("TextRenta"), TEXT("TextPrimerDia"), TEXT("TextMax"), TEXT("TextMin"), TEXT("TextMedia")})
			{
				EXPECT_EQ(Texto(T, N), TEXT("--")) << FString(N).ToUtf8();
			}
		}
		// A first close of 0 reads 0,00%.
		T->Datos.Diarias = {Barra(FDateTime(2024, 1, 11), 0.f, 0.f, 0.f, 0)};
		T->FechaInicioHisto = Inicio;
		T->RellenaHistorico();
		EXPECT_EQ(Texto(T, TEXT("TextRenta")), TEXT("0,00%"));
		// The same day some years back; 29 February falls on the 28th in a common year.
		EXPECT_EQ(UUserWidTicks::MismoDiaAnosAtras(FDateTime(2024, 2, 29, 15, 0, 0), 1), FDateTime(2023, 2, 28));
		EXPECT_EQ(UUserWidTicks::MismoDiaAnosAtras(FDateTime(2024, 2, 29, 15, 0, 0), 4), FDateTime(2020, 2, 29));
		EXPECT_EQ(UUserWidTicks::MismoDiaAnosAtras(FDateTime(2026, 12, 20, 15, 0, 0), 5), FDateTime(2021, 12, 20));
	}

	TEST_F(FTicks, TheHistoryLoadsOnceAndShowsThreeMonths)
	{
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		int32 Antes = Transporte->Num();
		T->ButHistorico();
		const int32 I = Transporte->FindByUrlPart(TEXT("http://web.prueba/GrafHisto/GrHES0113900J3755.html"), Antes);
		ASSERT_NE(I, INDEX_NONE);
		// Yesterday keeps the single bar inside the three-month period whatever day the test runs.
		const FDateTime Ayer = FDateTime::Now() - FTimespan::FromDays(1);
		const FString Pagina =
		    TEXT("{ES0113900J3755[10,0000[10,5000[9,5000[1.000[9,8000[") + UZendavoGameInstance::FormateaFecha(Ayer) + TEXT("[}");
		ASSERT_TRUE(Transporte->Respond(I, 200, Pagina));
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(T->Datos.HistoricoCargado, 1);
		EXPECT_EQ(Texto(T, TEXT("TextPeriodo")), TEXT("3 months"));
		ASSERT_FALSE(T->FilasHisto.IsEmpty());
		// The selected period is shown only by its button's normal tint: grey for the chosen one,
		// blue for the rest.
		const auto Tinte = [T](const TCHAR* B) { return ShellUtil::Hijo<UButton>(T, B)->GetStyle().Normal.TintColor.GetSpecifiedColor(); };
		EXPECT_EQ(Tinte(TEXT("But3Meses")), FLinearColor(0.38f, 0.38f, 0.38f, 1.0f));
		for (const TCHAR* B : {TEXT("ButEsteAno"), TEXT("But1Ano"), TEXT("But2Ano"), TEXT("But5Ano"), TEXT("But10Ano"), TEXT("ButAllAno")})
		{
			EXPECT_EQ(Tinte(B), FLinearColor(0.027f, 0.346f, 0.577f, 1.0f)) << FString(B).ToUtf8();
		}
		T->But5Ano();
		EXPECT_EQ(Texto(T, TEXT("TextPeriodo")), TEXT("5 Years"));
		Antes = Transporte->Num();
		// Going to the trades and back must reuse the bars already held, so the number of requests
		// does not move.
		T->ButTicksCambio();
		T->ButHistorico();
		EXPECT_EQ(Transporte->Num(), Antes) << "the bars are loaded once per record";
		// A row opens its day's trades without a poll.
		T->FilasHisto[0]->ButtonClick();
		EXPECT_EQ(T->ModoHistorico, 0);
		EXPECT_NE(Transporte->FindByUrlPart(UUserWidTicks::NombreFichero(T->FilasHisto[0]->Fecha), Antes), INDEX_NONE);
		// A record without a long name asks for the quote page first.
		T->Datos = Santander();
		T->Datos.NombreLargo.Reset();
		Antes = Transporte->Num();
		T->ButHistorico();
		EXPECT_NE(Transporte->FindByUrlPart(TEXT("http://web.prueba/DatHoy/TRES0113900J3755.html"), Antes), INDEX_NONE);
		EXPECT_EQ(Transporte->FindByUrlPart(TEXT("/GrafHisto/"), Antes), INDEX_NONE);
	}

	TEST_F(FTicks, StaleRepliesChangeNothing)
	{
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		// A past day asked, then today: the past day's file arrives last and is dropped.
		T->PideTicks(FDateTime(2024, 3, 5), 1);
		// The index is kept so that this request can be answered after the newer one, out of
		// order.
		const int32 Viejo = Transporte->FindPendingByUrlPart(TEXT("Tick20240305"));
		CargaDia(T, Reg(TEXT("10"), 1, 100, TEXT("9:00:10")));
		ASSERT_EQ(T->Ticks.Num(), 1);
		// Two trades with other numbers, so an accepted reply would change both the count and the
		// first trade.
		ASSERT_TRUE(Transporte->Respond(Viejo, 200, Reg(TEXT("20"), 9, 900, TEXT("9:00:10")) + Reg(TEXT("20"), 10, 900, TEXT("9:00:11"))));
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(T->Ticks.Num(), 1);
		EXPECT_EQ(T->Ticks[0].IdTick, 1);
		// Today's poll answered after a past day was asked for lands nowhere.
		FUIDriver::AdvanceTime(4.2);
		const int32 Sondeo = Transporte->FindPendingByUrlPart(TEXT("/PidoTicks.aspx"));
		ASSERT_NE(Sondeo, INDEX_NONE);
		T->PideTicks(FDateTime(2024, 3, 5), 1);
		ASSERT_TRUE(Transporte->Respond(Sondeo, 200, TEXT("1[") + Reg(TEXT("10"), 2, 100, TEXT("9:00:11"))));
		FHttpModule::Get().Tick(0.f);
		// Asking for another day had already emptied the list, and the late poll must not put its
		// trade there.
		EXPECT_TRUE(T->Ticks.IsEmpty());
		// Another value's quote or history changes nothing either.
		T->PideTicks(FDateTime::Now(), 0);
		const int32 Cotizacion = Transporte->FindPendingByUrlPart(TEXT("/DatHoy/TR"));
		T->ButHistorico();
		const int32 Historico = Transporte->FindPendingByUrlPart(TEXT("/GrafHisto/"));
		// The record is swapped while both requests are waiting. Each reply names the old ISIN, so
		// neither may write into the new record.
		T->Datos = PruebaShell::Valor(TEXT("ES0113860A34"), TEXT("SAB"));
		ASSERT_TRUE(Transporte->Respond(Cotizacion, 200,
		    TEXT(
		        "ES0113900J37[BANCO SANTANDER[x[55[101[10,00[10,50[11,00[9,00[1[1[2026-12-18 10:00:00[10,00[SAN[3[x[10,10[500[9,90[700[")));
		ASSERT_TRUE(Transporte->Respond(Historico, 200, TEXT("{ES0113900J3755[10,0000[10,5000[9,5000[1.000[9,8000[04/03/2024[}")));
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(T->Datos.ISIN, TEXT("ES0113860A34"));
		EXPECT_EQ(T->Datos.HistoricoCargado, 0);
	}

	TEST_F(FTicks, HostsWithAndWithoutAFrame)
	{
		// A window without a frame (a 3D host) counts as not minimised and loads its day.
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		ASSERT_EQ(T->Marco, nullptr);
		int32 Antes = Transporte->Num();
		T->PideTicks(FDateTime::Now(), 0);
		const int32 I = Transporte->FindByUrlPart(TEXT("http://web.prueba/DatHoy/TRES0113900J3755.html"), Antes);
		ASSERT_NE(I, INDEX_NONE);
		ASSERT_TRUE(Transporte->Respond(I, 200,
		    TEXT("ES0113900J37[BANCO SANTANDER[x[55[101[9,00[10,50[11,00[9,00[1[1[2024-03-05 17:30:00[10,00[SAN[3[x[10,10[500[9,90[700[")));
		FHttpModule::Get().Tick(0.f);
		// The window started with a previous close of 10, so 9 can only have come from this reply.
		EXPECT_FLOAT_EQ(T->PrecioReferencia, 9.0f);
		// Today was asked for, but the quote is dated 5 March 2024, and the day of the tick file
		// follows the quote.
		EXPECT_NE(Transporte->FindByUrlPart(TEXT("Tick20240305ES0113900J3755.html"), Antes), INDEX_NONE);
		// A trades window in a minimised frame puts its day off until the frame is restored.
		Juego->Logeado = 1;
		FDatosGrafico V = Santander();
		V.ISIN = TEXT("ES0113860A34");
		Hud->AbrirTicks(nullptr, &V, -1, 0);
		UUserWidgetVetana* Marco = Hud->VentanasAbiertas.Last();
		UUserWidTicks* EnMarco = Marco->WindTicks.Get();
		ASSERT_NE(EnMarco, nullptr);
		EXPECT_EQ(EnMarco->Marco, Marco);
		// 2 is the minimised state.
		Marco->Geometria.IsMaxiMini = 2;
		Antes = Transporte->Num();
		EnMarco->PideTicks(FDateTime::Now(), 1);
		EXPECT_TRUE(EnMarco->PeticionPendiente);
		// The request is only remembered in the flag; nothing goes out while the frame is
		// minimised.
		EXPECT_EQ(Transporte->Num(), Antes);
		// A code that is not plain letters and digits never reaches an address.
		T->Datos.ISIN = TEXT("../Login?Estado=Baja");
		Antes = Transporte->Num();
		// Both the tick path and the history path are tried, since each builds its own address
		// from the ISIN.
		T->PideTicks(FDateTime::Now(), 1);
		T->ButHistorico();
		EXPECT_EQ(Transporte->Num(), Antes);
	}

	TEST_F(FTicks, ThemeSizeAndTheScreenshots)
	{
		UUserWidTicks* T = Ventana();
		ASSERT_NE(T, nullptr);
		T->AjustaTamano(470, 440, 1);
		FString Dia;
		for (int32 I = 1; I <= 60; ++I)
		{
			// Every third trade is below the reference of 10 and the others above it, so the
			// picture shows falling and rising colours. Sizes run from 100 to 700 shares, and the
			// minutes from 9:00 to 9:15 fill several groups.
			Dia += Reg(I % 3 ? TEXT("10,52") : TEXT("9,94"), I, 100 * (I % 7 + 1),
			    FString::Printf(TEXT("9:%02d:%02d"), I / 4, (I * 13) % 60).GetCharArray().GetData());
		}
		CargaDia(T, Dia);
		// A few frames let the new rows be laid out before the picture is taken.
		FUIDriver::AdvanceTime(3.f / 60.f);
		ASSERT_TRUE(FUIDriver::Screenshot(Captura("ticks-1-minuto.png")));
		T->ButDark();
		// The label names the theme that the next press brings, so it reads Light while the window
		// is dark; the size button works the same way.
		EXPECT_EQ(Texto(T, TEXT("TextDark")), TEXT("Light"));
		T->ButLarge();
		EXPECT_EQ(Texto(T, TEXT("TextButLarge")), TEXT("Small"));
		FUIDriver::AdvanceTime(3.f / 60.f);
		ASSERT_TRUE(FUIDriver::Screenshot(Captura("ticks-oscuro-grande.png")));
		T->ButDark();
		T->ButLarge();
		EXPECT_EQ(Texto(T, TEXT("TextDark")), TEXT("Dark"));
		EXPECT_EQ(Texto(T, TEXT("TextButLarge")), TEXT("Large"));
		// Column 5 of the history shows from 800 units at the interface scale.
		struct FCaso
		{
			float Escala;
			int32 Ancho;
			float Relleno;
		};
		// The width is divided by the scale: 1600 / 2.0 = 800 just shows the column, 1600 / 2.1 is
		// about 762 and does not. A hidden column keeps a fill of 0.01, not 0.
		for (const FCaso& C : {FCaso{2.0f, 1600, 2.0f}, FCaso{2.1f, 1600, 0.01f}, FCaso{1.0f, 1000, 2.0f}, FCaso{1.5f, 1000, 0.01f}})
		{
			Juego->EscalaActual = C.Escala;
			EXPECT_FLOAT_EQ(UUserWidHistoRow::RellenoColumna5(T, C.Ancho), C.Relleno) << C.Escala << " " << C.Ancho;
		}
		// Puts the scale back to 1 so that the loop's last value does not stay on the game
		// instance.
		Juego->EscalaActual = 1.0f;
	}
}
