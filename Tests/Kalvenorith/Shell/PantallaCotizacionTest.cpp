// Quote screens in the home level's world, their requests answered by the test transport: the
// quote and series requests by kind and market, replies for a value no longer shown, the period
// and day-count sequences, a kept layout's carry-over, and presses and the pointer by kind.
#include "Chart/GraficoStockActor.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Scene/ActorTicker.h"
#include "Scene/MeshBoton.h"
#include "Scene/MeshCotizacion.h"
#include "Scene/RelojEscena.h"
#include "ShellTestSupport.h"

namespace
{
	// One quote record as the data server writes it for a screen.
	FString Registro(
	    const TCHAR* ISIN, const TCHAR* Plaza, const TCHAR* Ultimo = TEXT("4,52"), const TCHAR* Hora = TEXT("2024-03-05 10:35:09"))
	{
		return FString(ISIN) + TEXT("[BANCO EJEMPLO SA[x[") + Plaza + TEXT("[101[4,40[") + Ultimo + TEXT("[4,60[4,38[12.345.678[6000000[") +
		       Hora + TEXT("[4,41[EJEMPLO[12[y[4,53[1500[4,51[2500[");
	}

	// Bars of one-minute trades from 09:00 on each of those days of March 2024, rising a cent a bar.
	FString Barras(std::initializer_list<int32> Dias, int32 Minutos)
	{
		FString T;
		float Precio = 4.4f;
		for (const int32 Dia : Dias)
		{
			for (int32 I = 0; I < Minutos; ++I, Precio += 0.01f)
			{
				const FString P = FGraficoMotor::TextoValor(Precio, 2);
				T += FString::Printf(TEXT("%s[%s[%s[%s[100[%s["), *P, *P, *P, *P,
				    *(FDateTime(2024, 3, Dia, 9, 0, 0) + FTimespan::FromMinutes(I)).ToString(TEXT("%d/%m/%Y %H:%M:%S")));
			}
		}
		return T;
	}

	FString Hoy() { return TEXT("{05/03/2024[") + Barras({5}, 30) + TEXT("}"); }
	FString VariosDias() { return TEXT("{") + Barras({1, 4, 5}, 30) + TEXT("}"); }

	// A clock the tests move by hand.
	struct FRelojManual
	{
		FDateTime Ahora = FDateTime(2024, 3, 5, 10, 0, 0);
		FRelojManual()
		{
			FRelojEscena::PonReloj([this] { return Ahora; });
		}
		~FRelojManual() { FRelojEscena::PonReloj(nullptr); }
		void Pasa(double Segundos) { Ahora += FTimespan::FromSeconds(Segundos); }
	};

	class FPantallas : public FEscritorioGraficos
	{
	protected:
		// The requests of the desktop's start are not the screens'.
		void SetUp() override
		{
			FEscritorioGraficos::SetUp();
			Transporte->Reset();
		}

		UWorld* Mundo() const { return GEngine->GameViewport->GetWorld(); }

		UMeshCotizacion* Nueva(int32 Tipo, const TCHAR* ISIN = TEXT("ES0113900J37"), const TCHAR* Plaza = TEXT("55"))
		{
			AActor* Soporte = Mundo()->SpawnActor<AActor>();
			UMeshCotizacion* P = NewObject<UMeshCotizacion>(Soporte);
			P->RegisterComponent();
			P->Tipo = Tipo;
			P->TamaY = Tipo == 4 ? 62 : 965;
			P->ISIN = ISIN;
			P->Plaza = Plaza;
			P->PonMaterial(0, 0);
			return P;
		}

		// A screen that asked for its value and got it; its series request is left pending.
		UMeshCotizacion* Cargada(int32 Tipo, const TCHAR* ISIN = TEXT("ES0113900J37"), const TCHAR* Plaza = TEXT("55"))
		{
			UMeshCotizacion* P = Nueva(Tipo, ISIN, Plaza);
			P->PideValor();
			EXPECT_TRUE(Transporte->RespondByUrlPart(TEXT("/ValoresPidoUnreal?Tipo=4&&ISIN=") + FString(ISIN), 200, Registro(ISIN, Plaza)));
			Entrega();
			return P;
		}

		int32 Veces(const FString& Parte) const
		{
			int32 N = 0;
			for (const FHttpTestRequest& R : Transporte->Requests())
			{
				N += R.Url.Contains(Parte) ? 1 : 0;
			}
			return N;
		}

		bool Responde(const FString& Parte, const FString& Cuerpo, int32 Estado = 200)
		{
			const bool bHecho = Transporte->RespondByUrlPart(Parte, Estado, Cuerpo);
			Entrega();
			return bHecho;
		}
	};
}

TEST_F(FPantallas, TheQuoteAndTheSeriesGoToTheHostOfTheirKindAndMarket)
{
	// Codes of five characters or fewer, or that are not plain letters and digits, ask for nothing.
	UMeshCotizacion* P = Nueva(1, TEXT("ES01"));
	P->PideValor();
	for (const TCHAR* Malo : {TEXT("ES0113900J37&Plaza=65"), TEXT("http://otro/x"), TEXT("../../x.html")})
	{
		P->ISIN = Malo;
		P->PideValor();
	}
	EXPECT_EQ(Transporte->Num(), 0);

	P->ISIN = TEXT("ES0113900J37");
	P->PideValor();
	ASSERT_EQ(Transporte->Num(), 1);
	const FHttpTestRequest& Valor = (*Transporte)[0];
	EXPECT_EQ(Valor.Url, Juego->UrlServidor + TEXT("/ValoresPidoUnreal?Tipo=4&&ISIN=ES0113900J37&Plaza=55&hif=1"));
	EXPECT_EQ(Valor.Verb, TEXT("GET"));
	EXPECT_EQ(Valor.GetHeader(TEXT("User-Agent")), TEXT("X-UnrealEngine-Agent"));
	EXPECT_EQ(Valor.GetHeader(TEXT("Content-Type")), TEXT("application/json"));
	ASSERT_TRUE(Responde(TEXT("Tipo=4"), Registro(TEXT("ES0113900J37"), TEXT("55"))));
	EXPECT_EQ(P->Datos.Ultimo, 4.52f);
	EXPECT_EQ(P->Datos.NombreLargo, TEXT("BANCO EJEMPLO SA"));
	EXPECT_EQ(P->Grafico.Datos, &P->Datos) << "the chart draws the screen's record";
	// Market 55: today's series is a page of the web server; before noon in one-minute bars.
	EXPECT_EQ(Transporte->Last()->Url, FString(Web) + TEXT("/GrafIntraPruNu/GrINuES0113900J3755.html"));
	EXPECT_EQ(P->Datos.Intervalo, 1);

	// Market 67: the intraday service's.
	Cargada(3, TEXT("US0378331005"), TEXT("67"));
	EXPECT_EQ(Transporte->Last()->Url, FString(Intradia) + TEXT("/DatosIntradia.aspx?ISIN=US0378331005&Plaza=67"));

	// A row has no chart, and asks for no series.
	const int32 Antes = Transporte->Num();
	UMeshCotizacion* Fila = Cargada(4);
	EXPECT_EQ(Transporte->Num(), Antes + 1);
	EXPECT_EQ(Fila->Datos.Ultimo, 4.52f);

	// Pointed at a value without loading: the layout and texture are made, nothing is sent.
	UMeshCotizacion* SinCarga = Nueva(1);
	SinCarga->Textura = nullptr;
	FDatosGrafico Otro = PruebaShell::Valor(TEXT("ES0144580Y14"), TEXT("IBERDROLA"));
	Otro.Ultimo = 11.0f;
	SinCarga->PonValor(Otro, 1);
	EXPECT_EQ(Transporte->Num(), Antes + 1);
	EXPECT_EQ(SinCarga->ISIN, TEXT("ES0144580Y14"));
	EXPECT_EQ(SinCarga->Configurado, 1);
	EXPECT_EQ(SinCarga->Iniciado, 0);
	EXPECT_NE(SinCarga->Textura.Get(), nullptr);
	EXPECT_EQ(SinCarga->Grafico.OrigenY, 320.0f);
	EXPECT_EQ(SinCarga->Grafico.AltoTotal, 640.0f);
}

TEST_F(FPantallas, AReplyForAnotherValueOrMarketChangesNothing)
{
	UMeshCotizacion* P = Nueva(1);
	P->PideValor();
	P->ISIN = TEXT("ES0144580Y14");
	P->PideValor();
	// The answer to the first request comes when the screen shows another value.
	ASSERT_TRUE(Responde(TEXT("ISIN=ES0113900J37"), Registro(TEXT("ES0113900J37"), TEXT("55"))));
	EXPECT_EQ(P->Datos.Ultimo, 0.0f);
	EXPECT_EQ(P->Iniciado, 0);
	EXPECT_EQ(Veces(TEXT("/GrafIntraPruNu/")), 0);
	// A quote of the same code on another market is another value.
	ASSERT_TRUE(Responde(TEXT("ISIN=ES0144580Y14"), Registro(TEXT("ES0144580Y14"), TEXT("22"))));
	EXPECT_EQ(P->Datos.Ultimo, 0.0f);
	P->PideValor();
	ASSERT_TRUE(Responde(TEXT("ISIN=ES0144580Y14"), Registro(TEXT("ES0144580Y14"), TEXT("55"))));
	EXPECT_EQ(P->Datos.ISIN, TEXT("ES0144580Y14"));
	ASSERT_EQ(Veces(TEXT("/GrafIntraPruNu/GrINuES0144580Y1455.html")), 1);

	// Its series comes after the screen was pointed at another value: not drawn.
	FDatosGrafico Tercero = PruebaShell::Valor(TEXT("ES0173516115"), TEXT("REPSOL"));
	Tercero.Ultimo = 14.0f;
	Tercero.FechaHora = FDateTime(2024, 3, 5, 10, 0, 0);
	P->PonValor(Tercero, 0);
	ASSERT_TRUE(Responde(TEXT("GrINuES0144580Y1455"), Hoy()));
	EXPECT_TRUE(P->Datos.Intradia.IsEmpty());
	EXPECT_EQ(P->Datos.IntradiaCargado, 0);
	ASSERT_TRUE(Responde(TEXT("GrINuES0173516115"), Hoy()));
	EXPECT_EQ(P->Datos.Intradia.Num(), 30);
	EXPECT_FALSE(P->Grafico.Barras.IsEmpty());

	// A status other than 200 is ignored; no response at all is told.
	P->PideValor();
	ASSERT_TRUE(Responde(TEXT("Tipo=4"), TEXT("fallo"), 500));
	EXPECT_EQ(P->Datos.Ultimo, 14.0f);
	EXPECT_FALSE(Juego->AvisoActual.IsValid());
	P->PideValor();
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("Tipo=4")));
	Entrega();
	EXPECT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(P->Datos.Ultimo, 14.0f);
}

TEST_F(FPantallas, TheDayCountWaitsInItsOneSlotForTheSeriesThatCanShowIt)
{
	// One day before any bars: the range starts afresh and today's page is asked for again.
	UMeshCotizacion* Uno = Cargada(1);
	Uno->Datos.FechaInicio = FDateTime(2024, 3, 1, 9, 0, 0);
	Uno->PonDiasIntradia(1);
	EXPECT_EQ(Veces(TEXT("GrINuES0113900J3755")), 2);
	EXPECT_EQ(Uno->Datos.FechaInicio, FDateTime(1900, 1, 1, 9, 0, 0));
	EXPECT_EQ(Uno->PeriodoPendiente, 0);

	// Five days: today's page first, the five days wait; with bars today shows alone. A second
	// call then asks for the several-day page, whose reply applies them.
	Transporte->Reset();
	UMeshCotizacion* Cinco = Cargada(1);
	Cinco->PonDiasIntradia(5);
	EXPECT_EQ(Cinco->PeriodoPendiente, 5);
	EXPECT_EQ(Veces(TEXT("GrINuES0113900J3755")), 2);
	EXPECT_EQ(Transporte->RespondAll(200, Hoy()), 2);
	Entrega();
	EXPECT_EQ(Cinco->PeriodoPendiente, 5);
	EXPECT_EQ(Cinco->Datos.VariosDias, 0);
	EXPECT_EQ(Veces(TEXT("InTodNew")), 0);
	Cinco->PonDiasIntradia(5);
	ASSERT_TRUE(Responde(TEXT("/GrafIntraHis/InTodNewES0113900J3755.html"), VariosDias()));
	EXPECT_EQ(Cinco->PeriodoPendiente, 0);
	EXPECT_EQ(Cinco->Datos.VariosDias, 1);
	EXPECT_LT(Cinco->Datos.FechaInicio, FDateTime(2024, 3, 4));

	// A day without trades yet goes on to the several-day page.
	Transporte->Reset();
	UMeshCotizacion* Vacia = Cargada(1);
	Vacia->PonDiasIntradia(5);
	EXPECT_EQ(Transporte->RespondAll(200, TEXT("{05/03/2024[}")), 2);
	Entrega();
	ASSERT_EQ(Veces(TEXT("InTodNew")), 2) << "one for each today-reply";
	EXPECT_EQ(Transporte->RespondAll(200, VariosDias()), 2);
	Entrega();
	EXPECT_EQ(Vacia->Datos.VariosDias, 1);
	EXPECT_EQ(Vacia->PeriodoPendiente, 0);
}

TEST_F(FPantallas, APeriodAskedForTwiceBeforeItsPageKeepsOneCodeAndAKeptLayoutCarriesItOver)
{
	UMeshCotizacion* Siete = Cargada(7);
	ASSERT_TRUE(Responde(TEXT("GrINu"), Hoy()));
	Siete->PonPeriodoHistorico(12);
	Siete->PonPeriodoHistorico(12);
	EXPECT_EQ(Siete->PeriodoPendiente, 12);
	EXPECT_EQ(Veces(TEXT("/GrafHisto/GrHES0113900J3755.html")), 2);
	const FString Diaria = PruebaShell::PaginaDiaria(PruebaShell::SemanasDesde2014(530), [](int32 I) { return 4.0f + 0.002f * I; });
	EXPECT_EQ(Transporte->RespondAll(200, Diaria), 2);
	Entrega();
	EXPECT_EQ(Siete->PeriodoPendiente, 0);
	EXPECT_EQ(Siete->Datos.Historico, 1);
	// Loaded, a period is shown at once.
	Siete->PonPeriodoHistorico(60);
	EXPECT_EQ(Veces(TEXT("/GrafHisto/")), 2);
	const FDatosGrafico Antes = Siete->Datos;

	// The next value keeps the view of the one before and asks for its own daily page.
	FDatosGrafico Otro = PruebaShell::Valor(TEXT("ES0144580Y14"), TEXT("IBERDROLA"));
	Otro.Ultimo = 11.0f;
	Otro.Anterior = 10.5f;
	Otro.FechaHora = FDateTime(2024, 3, 5, 15, 0, 0);
	Siete->PonValor(Otro, 0);
	EXPECT_EQ(Siete->Datos.Historico, 1);
	EXPECT_EQ(Siete->Datos.Periodo, Antes.Periodo);
	EXPECT_EQ(Siete->Datos.FechaInicio, Antes.FechaInicio);
	EXPECT_EQ(Siete->Datos.FechaFin, Antes.FechaFin);
	EXPECT_EQ(Siete->Datos.Intervalo, Antes.Intervalo);
	EXPECT_EQ(Transporte->Last()->Url, FString(Web) + TEXT("/GrafHisto/GrHES0144580Y1455.html"));

	// A screen whose layout is made again shows the new value as its record says: today, in
	// five-minute bars after noon.
	UMeshCotizacion* Uno = Cargada(1);
	Uno->PonValor(Otro, 0);
	EXPECT_EQ(Uno->Datos.Historico, 0);
	EXPECT_EQ(Uno->Datos.Intervalo, 5);
	EXPECT_EQ(Transporte->Last()->Url, FString(Web) + TEXT("/GrafIntraPruNu/GrINuES0144580Y1455.html"));
}

TEST_F(FPantallas, AShortPressOpensTheValueByKindAndTheHandFollowsThePointer)
{
	FRelojManual Reloj;
	APlayerController* PC = Mundo()->GetFirstPlayerController();
	ASSERT_NE(PC, nullptr);
	UMeshCotizacion* Indice = Cargada(5);
	const int32 Ventanas = Hud->VentanasAbiertas.Num();
	const auto Pulsa = [&](UMeshCotizacion* P, double Segundos)
	{
		P->NotifyActorOnClicked(P, FKey());
		Reloj.Pasa(Segundos);
		P->NotifyActorRelease(P, FKey());
	};
	Pulsa(Indice, 0.5);
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Ventanas) << "held too long";
	// Leaving with the button down ends the press.
	Indice->CustomOnBeginMouseOverSkel(Indice);
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Hand);
	Indice->NotifyActorOnClicked(Indice, FKey());
	Indice->CustomOnEndMouseOverSkel(Indice);
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Crosshairs);
	Reloj.Pasa(0.1);
	Indice->NotifyActorRelease(Indice, FKey());
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Ventanas);
	Pulsa(Indice, 0.2);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), Ventanas + 1) << "the value's chart window opens";
	// A chart screen opens nothing; a row opens the value in the work rooms.
	Pulsa(Cargada(1), 0.2);
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Ventanas + 1);
	AActorTicker* Pared = Mundo()->SpawnActor<AActorTicker>();
	Pared->Tags.Add(FName(TEXT("GraficoWorkTicker")));
	UMeshCotizacion* Fila = Cargada(4);
	Fila->CustomOnInputTouchBegin(ETouchIndex::Touch1, Fila);
	Reloj.Pasa(0.2);
	Fila->CustomOnInputTouchEnd(ETouchIndex::Touch1, Fila);
	EXPECT_EQ(Pared->Llamadas, TArray<FString>({TEXT("RecargaMonitor ES0113900J37")}));

	// A mesh button: the hand over it even when selected; a kind-2 one leaves the cursor alone.
	AActor* Soporte = Mundo()->SpawnActor<AActor>();
	UMeshBoton* Boton = NewObject<UMeshBoton>(Soporte);
	Boton->RegisterComponent();
	Boton->PonMaterial(0, 0);
	Boton->Seleccionado = true;
	Boton->CustomOnBeginMouseOverSkel(Boton);
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Hand);
	Boton->CustomOnEndMouseOverSkel(Boton);
	Boton->TipoBoton = 2;
	Boton->CustomOnBeginMouseOverSkel(Boton);
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Crosshairs);
}
