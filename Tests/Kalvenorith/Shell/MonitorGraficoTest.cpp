// The 3D chart monitors of a test level with one monitor per role: what each role does at start,
// the requests of a monitor and the handling of their replies, hover and press timing, the work
// windows on the monitor's surface, list mode and taking a value back.
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetMenuGra.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "CotizacionPrueba.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/Components/TextRenderComponent.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Market/UserWidInformacion.h"
#include "Market/UserWidMercado.h"
#include "Market/UserWidMercadoRow.h"
#include "Market/UserWidNoticias.h"
#include "Market/UserWidTicks.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render3D/Render3D.h"
#include "Render3D/WorldWidgets.h"
#include "Scene/MeshCotizacion.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"
#include "Social/UserWidChat.h"
#include "Json/JsonObjectConverter.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using PruebaShell::Cotizacion;

namespace
{
	// Today's page of the value: one-minute bars from 09:00, the price going up four minutes and down three.
	FString PaginaIntradia(int32 Minutos)
	{
		float Precio = 4.4f;
		return PruebaShell::PaginaIntradia(PruebaShell::MinutosDesdeLasNueve(Minutos),
		    [&Precio](int32 I)
		    {
			    const float P = Precio;
			    Precio += (I % 7 < 4 ? 0.01f : -0.008f);
			    return P;
		    });
	}

	// A daily page of weekdays up to 5 March 2024, high and low five cents off the close.
	FString PaginaDiaria(int32 Dias)
	{
		TArray<FDateTime> Fechas;
		FDateTime Dia = FDateTime(2024, 3, 5) - FTimespan::FromDays(Dias * 7 / 5 + 2);
		while (Fechas.Num() < Dias)
		{
			Dia += FTimespan::FromDays(1);
			if (Dia.GetDayOfWeek() != EDayOfWeek::Saturday && Dia.GetDayOfWeek() != EDayOfWeek::Sunday)
			{
				Fechas.Add(Dia);
			}
		}
		float Precio = 4.0f;
		return PruebaShell::PaginaDiaria(
		    Fechas,
		    [&Precio](int32 I)
		    {
			    Precio += (I % 5 < 3 ? 0.03f : -0.02f);
			    return Precio;
		    },
		    0.05f);
	}

	class FMonitores : public FEscritorioGraficos
	{
	protected:
		// Loads the test level in a scene kind; the monitors by name.
		void Carga(int32 Escena)
		{
			Juego->Modo = Escena;
			Juego->ValorMundo.ISIN = TEXT("ES0148396007");
			Juego->ValorMundo.Plaza = TEXT("55");
			Transporte->Reset();
			FString Error;
			ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/MonitorGrafico"), FString(), Error)) << Error.ToUtf8();
			FUIDriver::AdvanceTime(2.f / 60.f);
			Hud = Juego->HUD.Get();
			ASSERT_NE(Hud, nullptr);
			TArray<AActor*> Todos;
			UGameplayStatics::GetAllActorsOfClass(Mundo(), AGraficoStockActor::StaticClass(), Todos);
			Monitores.Reset();
			for (AActor* A : Todos)
			{
				Monitores.Add(Cast<AGraficoStockActor>(A));
			}
			ASSERT_EQ(Monitores.Num(), 15);
		}

		static UWorld* Mundo() { return GEngine->GameViewport->GetWorld(); }

		AGraficoStockActor* Monitor(const TCHAR* Nombre) const
		{
			for (AGraficoStockActor* A : Monitores)
			{
				if (A->GetName() == Nombre)
				{
					return A;
				}
			}
			ADD_FAILURE() << "no monitor " << FString(Nombre).ToUtf8();
			return nullptr;
		}

		// The request sent for a value's quote, or INDEX_NONE.
		int32 PeticionDe(const FString& Parte) const { return Transporte->FindByUrlPart(Parte); }

		// The principal monitor with its value's quote and today's bars, drawn as a 3D chart.
		AGraficoStockActor* Cargado(const TCHAR* Hora = TEXT("2024-03-05 17:35:09"))
		{
			AGraficoStockActor* A = Monitor(TEXT("MonitorPrincipal"));
			EXPECT_TRUE(Transporte->RespondByUrlPart(
			    TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55"), 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"), Hora)));
			Entrega();
			EXPECT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/GrINuES0113900J3755.html"), 200, PaginaIntradia(300)));
			Entrega();
			return A;
		}

		TArray<AGraficoStockActor*> Monitores;
	};

	FVector Lugar(const AGraficoStockActor* A) { return A->MyWidgetGra->GetRelativeLocation(); }
}

TEST_F(FMonitores, EachRoleStartsAsItsTagSays)
{
	struct FCaso
	{
		int32 Escena;
		const TCHAR* Monitor;
		int32 Tipo;
		// The widget class shown on the surface, by layout name; empty for none.
		const TCHAR* Ventana;
		FIntPoint Tamano;
		// What the window was told, in order; the quote request when it is a path.
		std::vector<const TCHAR*> Llamadas;
	};
	const FCaso Casos[] = {
	    {3, TEXT("MonitorPrincipal"), 9, TEXT(""), FIntPoint(400, 320),
	        {TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55&hif=0")}},
	    // A work monitor outside a value level is shown and does nothing else.
	    {3, TEXT("MonitorWorkChat"), 10, TEXT(""), FIntPoint(400, 320), {}},
	    {3, TEXT("MonitorWorkTicker"), 10, TEXT(""), FIntPoint(400, 320), {}},
	    {3, TEXT("MonitorWorkPrin2"), 0, TEXT(""), FIntPoint(400, 320), {TEXT("/ValoresPidoUnreal?")}},
	    {3, TEXT("MonitorIBEX"), 3, TEXT("WidgetMercado"), FIntPoint(545, 780),
	        {TEXT("PideMercado ES0SI0000005 55"), TEXT("AjustaTamano 528 790 0"), TEXT("AplicaTema 1"), TEXT("AplicaTamano 1")}},
	    {0, TEXT("MonitorIBEX"), 3, TEXT("WidgetMercado"), FIntPoint(630, 1000),
	        {TEXT("ButIbex35"), TEXT("AplicaTema 1"), TEXT("AjustaTamano 600 900 0"), TEXT("AplicaTamano 1")}},
	    {0, TEXT("MonitorContinuo"), 3, TEXT("WidgetMercado"), FIntPoint(630, 1000), {TEXT("ButContinuo")}},
	    {0, TEXT("MonitorFavoritos"), 3, TEXT("WidgetMercado"), FIntPoint(630, 1000), {TEXT("ButFavoritos")}},
	    {0, TEXT("MonitorWorkNoticias"), 3, TEXT("WidgetMercado"), FIntPoint(630, 1000), {TEXT("ButMAB")}},
	    {0, TEXT("MonitorNoticias"), 8, TEXT("WidgetNoticias"), FIntPoint(630, 1000),
	        {TEXT("AplicaTema 1"), TEXT("PideNoticias ES0000000023 55"), TEXT("AjustaTamano 550 790 0")}},
	    // In a value level each monitor shows the level's value.
	    {5, TEXT("MonitorInfo"), 7, TEXT("WidgetInfo"), FIntPoint(450, 640),
	        {TEXT("AplicaTema 1"), TEXT("PideGeneral ES0148396007 55"), TEXT("AjustaTamano 450 790 0")}},
	    {5, TEXT("MonitorNoticias"), 8, TEXT("WidgetNoticias"), FIntPoint(550, 640), {TEXT("PideNoticias ES0148396007 55")}},
	    {5, TEXT("MonitorChat"), 0, TEXT(""), FIntPoint(400, 320), {TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0148396007&Plaza=55")}},
	    {5, TEXT("MonitorTicks"), 2, TEXT(""), FIntPoint(400, 320), {TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0148396007&Plaza=55")}},
	    {5, TEXT("MonitorWorkChat"), 10, TEXT(""), FIntPoint(400, 320), {TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0148396007&Plaza=55")}},
	};
	int32 Cargada = -1;
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(testing::Message() << "scene " << C.Escena << " " << FString(C.Monitor).ToUtf8());
		if (Cargada != C.Escena)
		{
			Carga(C.Escena);
			Cargada = C.Escena;
		}
		AGraficoStockActor* A = Monitor(C.Monitor);
		ASSERT_NE(A, nullptr);
		EXPECT_EQ(A->Tipo, C.Tipo);
		EXPECT_EQ(A->MyWidgetGra->DrawSize, C.Tamano);
		const UClass* Clase = A->MyWidgetGra->GetWidgetClass();
		EXPECT_EQ(Clase ? Clase->GetName() : FString(), FString(C.Ventana) + (FString(C.Ventana).IsEmpty() ? TEXT("") : TEXT("_C")));
		const UObject* W = A->MyWidgetGra->Widget.Get();
		TArray<FString> Llamadas;
		if (const UUserWidMercado* L = Cast<UUserWidMercado>(W))
		{
			Llamadas = L->Llamadas;
			EXPECT_EQ(L->EnMonitor, 1);
			EXPECT_EQ(L->Monitor.Get(), A);
		}
		else if (const UUserWidNoticias* N = Cast<UUserWidNoticias>(W))
		{
			Llamadas = N->Llamadas;
		}
		else if (const UUserWidInformacion* I = Cast<UUserWidInformacion>(W))
		{
			Llamadas = I->Llamadas;
		}
		for (const TCHAR* Esperada : C.Llamadas)
		{
			const bool bRuta = Esperada[0] == '/';
			const bool bHecha = bRuta ? PeticionDe(Esperada) != INDEX_NONE
			                          : Llamadas.ContainsByPredicate([&](const FString& L) { return L.StartsWith(Esperada); });
			EXPECT_TRUE(bHecha) << FString(Esperada).ToUtf8();
		}
		if (C.Escena != 5 && (C.Llamadas.empty() || FString(C.Ventana).Len() > 0))
		{
			// A monitor that opens a window or only shows itself asks for no quote of its own; the
			// news and company windows ask for their own data.
			const FString Clave = TEXT("ISIN=") + A->ISIN + TEXT("&");
			EXPECT_FALSE(Transporte->Requests().ContainsByPredicate([&Clave](const FHttpTestRequest& R)
			    { return R.Url.Contains(Clave) && !R.Url.Contains(TEXT("Tipo=3Pc&")) && !R.Url.Contains(TEXT("Tipo=1&")); }));
		}
	}
	// A value level's fixed-window monitors and ranges.
	Carga(5);
	EXPECT_EQ(Monitor(TEXT("MonitorChat"))->TipoMonitor, 1);
	EXPECT_EQ(Monitor(TEXT("MonitorTicks"))->TipoInicial, 2);
	EXPECT_EQ(Monitor(TEXT("MonitorHisto1"))->Dibujado().Historico, 1);
	EXPECT_NEAR((FDateTime::Now() - Monitor(TEXT("MonitorHisto1"))->Dibujado().FechaInicio).GetTotalDays(), 90.0, 0.01);
	EXPECT_EQ(Monitor(TEXT("MonitorIntra2"))->Dibujado().Historico, 0);
	EXPECT_NEAR((FDateTime::Now() - Monitor(TEXT("MonitorIntra2"))->Dibujado().FechaInicio).GetTotalDays(), 15.0, 0.01);
	EXPECT_EQ(Monitor(TEXT("MonitorInfo"))->ModoValor, 1);
}

TEST_F(FMonitores, TheRequestsGoToTheHostOfTheirKind)
{
	Carga(3);
	AGraficoStockActor* A = Monitor(TEXT("MonitorPrincipal"));
	ASSERT_NE(A, nullptr);
	const int32 Quote = PeticionDe(TEXT("ISIN=ES0113900J37&Plaza=55"));
	ASSERT_NE(Quote, INDEX_NONE);
	EXPECT_EQ((*Transporte)[Quote].Url, Juego->UrlServidor + TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=55&hif=0"));
	EXPECT_EQ((*Transporte)[Quote].Verb, TEXT("GET"));
	EXPECT_EQ((*Transporte)[Quote].GetHeader(TEXT("User-Agent")), TEXT("X-UnrealEngine-Agent"));
	EXPECT_EQ((*Transporte)[Quote].GetHeader(TEXT("Content-Type")), TEXT("application/json"));

	struct FCaso
	{
		const TCHAR* Plaza;
		const TCHAR* Hora;
		int32 Intervalo;
		FString Serie;
	};
	const FCaso Casos[] = {
	    {TEXT("55"), TEXT("2024-03-05 11:59:59"), 1, FString(Web) + TEXT("/GrafIntraPruNu/GrINuES0113900J3755.html")},
	    {TEXT("55"), TEXT("2024-03-05 12:00:00"), 5, FString(Web) + TEXT("/GrafIntraPruNu/GrINuES0113900J3755.html")},
	    {TEXT("65"), TEXT("2024-03-05 12:00:00"), 5, FString(Intradia) + TEXT("/DatosIntradia.aspx?ISIN=ES0113900J37&Plaza=65")},
	    {TEXT("67"), TEXT("2024-03-05 09:30:00"), 1, FString(Intradia) + TEXT("/DatosIntradia.aspx?ISIN=ES0113900J37&Plaza=67")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(testing::Message() << FString(C.Plaza).ToUtf8() << " " << FString(C.Hora).ToUtf8());
		FDatosGrafico Valor;
		Valor.ISIN = TEXT("ES0113900J37");
		Valor.Plaza = C.Plaza;
		Transporte->Reset();
		A->PideValor(Valor);
		ASSERT_EQ(Transporte->Num(), 1);
		EXPECT_EQ((*Transporte)[0].Url,
		    Juego->UrlServidor + TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=") + C.Plaza + TEXT("&hif=0"));
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), C.Plaza, C.Hora)));
		Entrega();
		EXPECT_EQ(A->Dibujado().Intervalo, C.Intervalo);
		ASSERT_EQ(Transporte->Num(), 2);
		EXPECT_EQ((*Transporte)[1].Url, C.Serie);
	}
}

TEST_F(FMonitores, TheFirstReplyKeepsTheParsersViewAndLaterOnesTheUsers)
{
	Carga(3);
	AGraficoStockActor* A = Monitor(TEXT("MonitorPrincipal"));
	// A view written at start does not survive the first reply: the record it replaces has no price.
	A->Motor.Datos->Historico = 1;
	A->Motor.Datos->FechaInicio = FDateTime(2020, 1, 1);
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/ValoresPidoUnreal?"), 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	EXPECT_EQ(A->Dibujado().Historico, 0);
	EXPECT_NE(PeticionDe(TEXT("/GrafIntraPruNu/")), INDEX_NONE);
	EXPECT_EQ(PeticionDe(TEXT("/GrafHisto/")), INDEX_NONE);

	// Once a price is shown, the user's view is kept by the next reply.
	A->Motor.Datos->Historico = 1;
	A->Motor.Datos->Periodo = 2;
	Transporte->Reset();
	FDatosGrafico Valor;
	Valor.ISIN = TEXT("ES0113900J37");
	Valor.Plaza = TEXT("55");
	A->PideValor(Valor);
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/ValoresPidoUnreal?"), 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	EXPECT_EQ(A->Dibujado().Historico, 1);
	EXPECT_EQ(A->Dibujado().Periodo, 2);
	EXPECT_EQ((*Transporte)[Transporte->Num() - 1].Url, FString(Web) + TEXT("/GrafHisto/GrHES0113900J3755.html"));
}

TEST_F(FMonitores, LoadingAPeriodWorksLocallyWhenTheSeriesIsThere)
{
	Carga(3);
	// The pages are of 5 March 2024: the views count back from that evening.
	FScopedDateTimeNowOverride Hora(FDateTime(2024, 3, 5, 17, 40, 0));
	AGraficoStockActor* A = Cargado();
	ASSERT_FALSE(A->Motor.Barras.IsEmpty());
	A->Tipo = 9;

	// No history yet: it is asked for, and the period applies when it arrives.
	Transporte->Reset();
	A->CargaHistorico(12);
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_EQ((*Transporte)[0].Url, FString(Web) + TEXT("/GrafHisto/GrHES0113900J3755.html"));
	EXPECT_EQ(A->CargaPendiente, 12);
	ASSERT_TRUE(Transporte->Respond(0, 200, PaginaDiaria(300)));
	Entrega();
	EXPECT_EQ(A->CargaPendiente, 0);
	EXPECT_EQ(A->Dibujado().Historico, 1);
	EXPECT_EQ(A->Dibujado().HistoricoCargado, 1);
	const int32 Barras = A->Motor.Barras.Num();
	EXPECT_GT(Barras, 200);

	// With the history loaded nothing is sent and the chart is rebuilt at once.
	Transporte->Reset();
	A->CargaHistorico(6);
	EXPECT_EQ(Transporte->Num(), 0);
	EXPECT_LT(A->Motor.Barras.Num(), Barras);
	EXPECT_EQ(A->MyWidgetGra->DrawSize, FIntPoint(1, 1));

	// One day of intraday bars never asks for the several-day page; more days do, and apply on arrival.
	A->CargaIntradia(1);
	EXPECT_EQ(Transporte->Num(), 0);
	EXPECT_EQ(A->Dibujado().Historico, 0);
	A->CargaIntradia(5);
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_EQ((*Transporte)[0].Url, FString(Web) + TEXT("/GrafIntraHis/InTodNewES0113900J3755.html"));
	EXPECT_EQ(A->CargaPendiente, 5);

	// The chart type by name, in any case; an unknown name keeps the type and still rebuilds.
	A->PonTipoGrafico(TEXT("heiken ashi"));
	EXPECT_EQ(A->Motor.TipoGrafico, 5);
	A->PonTipoGrafico(TEXT("Barras"));
	EXPECT_EQ(A->Motor.TipoGrafico, 5);
	A->PonTipoGrafico(TEXT("Linea"));
	EXPECT_EQ(A->Motor.TipoGrafico, 0);
	ASSERT_EQ(A->Motor.PiezasGrafico.Num(), 3) << "a line and its two volume pieces";
}

TEST_F(FMonitores, RepliesReversedOrWithoutResponseChangeNothingTheyShouldNot)
{
	Carga(3);
	AGraficoStockActor* A = Monitor(TEXT("MonitorPrincipal"));
	FDatosGrafico Otro;
	Otro.ISIN = TEXT("ES0144580Y14");
	Otro.Plaza = TEXT("55");
	// The first value's reply arrives after the monitor moved on to another value.
	A->PideValor(Otro);
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("ISIN=ES0144580Y14"), 200, Cotizacion(TEXT("ES0144580Y14"), TEXT("55"))));
	Entrega();
	ASSERT_EQ(A->Dibujado().ISIN, TEXT("ES0144580Y14"));
	const int32 Antes = Transporte->Num();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("ISIN=ES0113900J37"), 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	EXPECT_EQ(A->Dibujado().ISIN, TEXT("ES0144580Y14")) << "one value's reply landed under another's header";
	EXPECT_EQ(Transporte->Num(), Antes) << "and asked for that value's series";

	// No response: the notice, and the record stays.
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("/GrafIntraPruNu/")));
	Entrega();
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(A->Dibujado().ISIN, TEXT("ES0144580Y14"));
	// Another status: nothing.
	A->PideValor(Otro);
	const int32 Enviadas = Transporte->Num();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("ISIN=ES0144580Y14"), 500, TEXT("")));
	Entrega();
	EXPECT_EQ(Transporte->Num(), Enviadas);
}

TEST_F(FMonitores, BadCodesSendNothing)
{
	Carga(3);
	AGraficoStockActor* A = Monitor(TEXT("MonitorPrincipal"));
	const std::pair<const TCHAR*, const TCHAR*> Malos[] = {{TEXT("ES0113900J37&Plaza=1"), TEXT("55")},
	    {TEXT("http://otro.host/x"), TEXT("55")}, {TEXT("ES0113900J37"), TEXT("55/../x")}, {TEXT(""), TEXT("55")},
	    {TEXT("ES0113900J37"), TEXT("5 5")}};
	for (const auto& [ISIN, Plaza] : Malos)
	{
		SCOPED_TRACE(FString(ISIN).ToUtf8() + " " + FString(Plaza).ToUtf8());
		Transporte->Reset();
		FDatosGrafico Valor;
		Valor.ISIN = ISIN;
		Valor.Plaza = Plaza;
		A->PideValor(Valor);
		A->Motor.Datos->HistoricoCargado = 0;
		A->Motor.Datos->ISIN = ISIN;
		A->Motor.Datos->Plaza = Plaza;
		A->CargaHistorico(12);
		A->CargaIntradia(5);
		EXPECT_EQ(Transporte->Num(), 0);
		EXPECT_EQ(A->CargaPendiente, 0);
	}
}

TEST_F(FMonitores, AShortPressOpensTheMenuAndALongOneNothing)
{
	Carga(3);
	AGraficoStockActor* A = Monitor(TEXT("MonitorPrincipal"));
	FDateTime Reloj = FDateTime(2024, 3, 5, 12, 0, 0);
	FScopedDateTimeNowOverride Hora([&Reloj] { return Reloj; });
	const auto Pulsa = [&](int64 Unidades)
	{
		A->Monitor->DispatchOnClicked(EKeys::LeftMouseButton);
		Reloj += FTimespan(Unidades * 1000);
		A->Monitor->DispatchOnReleased(EKeys::LeftMouseButton);
	};
	// Placed with the constructor's kind, the monitor ignores clicks.
	A->Tipo = 10;
	Pulsa(10);
	EXPECT_EQ(A->MenuAbierto, 0);
	A->Tipo = 9;
	Pulsa(3001);
	EXPECT_EQ(A->MenuAbierto, 0) << "a press longer than 0.3 s";
	Pulsa(3000);
	ASSERT_EQ(A->MenuAbierto, 1);
	const UUserWidgetMenuGra* Menu = Cast<UUserWidgetMenuGra>(A->MyWidgetGra->Widget.Get());
	ASSERT_NE(Menu, nullptr);
	EXPECT_EQ(Menu->Destino.Get(), A) << "the menu found its monitor while it was made";
	EXPECT_EQ(Menu->EnPantalla, 0);
	EXPECT_FALSE(Juego->GraficoStockMenu.IsValid());
	EXPECT_EQ(A->MyWidgetGra->DrawSize, FIntPoint(360, 334));
	EXPECT_TRUE(Lugar(A).Equals(FVector(24.0, 12.5, 15.0), 1e-4));
	EXPECT_FALSE(A->MyWidgetGra->bHiddenInGame);
	// A second short click closes it.
	Pulsa(100);
	EXPECT_EQ(A->MenuAbierto, 0);
	EXPECT_EQ(A->MyWidgetGra->DrawSize, FIntPoint(1, 1));
	EXPECT_TRUE(A->MyWidgetGra->bHiddenInGame);
	// A wide chart puts the menu at x 25.
	A->TaX = 501.0f;
	Pulsa(100);
	EXPECT_TRUE(Lugar(A).Equals(FVector(25.0, 12.5, 15.0), 1e-4));
	A->CierraSuperficie();

	// Hover: the hand and the highlight; leaving cancels a press.
	UPrimitiveComponent::DispatchMouseOverEvents(nullptr, A->Monitor.Get());
	APlayerController* PC = Mundo()->GetFirstPlayerController();
	ASSERT_NE(PC, nullptr);
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Hand);
	ASSERT_NE(A->Monitor->GetMaterial(0), nullptr);
	EXPECT_EQ(A->Monitor->GetMaterial(0)->GetName(), TEXT("ZENDAVO_ROJO"));
	A->Monitor->DispatchOnClicked(EKeys::LeftMouseButton);
	EXPECT_TRUE(A->Pulsado);
	UPrimitiveComponent::DispatchMouseOverEvents(A->Monitor.Get(), nullptr);
	EXPECT_FALSE(A->Pulsado);
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Crosshairs);
	A->Monitor->DispatchOnReleased(EKeys::LeftMouseButton);
	EXPECT_EQ(A->MenuAbierto, 0);
	// Fixed-window monitors neither highlight nor open the menu.
	A->TipoMonitor = 1;
	A->Monitor->SetMaterial(0, nullptr);
	UPrimitiveComponent::DispatchMouseOverEvents(nullptr, A->Monitor.Get());
	EXPECT_EQ(A->Monitor->GetMaterial(0), A->Monitor->GetStaticMesh()->GetMaterial(0));
	Pulsa(10);
	EXPECT_EQ(A->MenuAbierto, 0);
}

TEST_F(FMonitores, EveryMenuTakesItsOwnOpenerAndLeavesTheHandOverEmpty)
{
	Carga(3);
	AGraficoStockActor* A = Monitor(TEXT("MonitorPrincipal"));
	AGraficoStockActor* B = Monitor(TEXT("MonitorWorkPrin2"));
	AGraficoStockActor* C = Monitor(TEXT("MonitorInfo"));
	ASSERT_TRUE(A && B && C);
	FDateTime Reloj = FDateTime(2024, 3, 5, 12, 0, 0);
	FScopedDateTimeNowOverride Hora([&Reloj] { return Reloj; });
	const auto Pulsa = [&](AGraficoStockActor* M)
	{
		M->Tipo = 9;
		M->TipoMonitor = 0;
		M->Monitor->DispatchOnClicked(EKeys::LeftMouseButton);
		Reloj += FTimespan(100 * 1000);
		M->Monitor->DispatchOnReleased(EKeys::LeftMouseButton);
	};
	const auto MenuDe = [](const AGraficoStockActor* M) { return Cast<UUserWidgetMenuGra>(M->MyWidgetGra->Widget.Get()); };

	Pulsa(A);
	Pulsa(B);
	const UUserWidgetMenuGra* MenuA = MenuDe(A);
	const UUserWidgetMenuGra* MenuB = MenuDe(B);
	ASSERT_TRUE(MenuA && MenuB);
	EXPECT_EQ(MenuA->Destino.Get(), A);
	EXPECT_EQ(MenuB->Destino.Get(), B) << "the second menu took its own opener";
	EXPECT_FALSE(Juego->GraficoStockMenu.IsValid());
	A->CierraSuperficie();
	B->CierraSuperficie();

	// The 2D chart on the surface leaves no opener behind, and the next press shows the menu again.
	A->Restaura();
	ASSERT_NE(Cast<UUserWidGrafico>(A->MyWidgetGra->Widget.Get()), nullptr);
	EXPECT_FALSE(Juego->GraficoStockMenu.IsValid());
	A->MenuAbierto = 0;
	Pulsa(A);
	ASSERT_NE(MenuDe(A), nullptr) << "a press after the 2D chart opens the menu, not the chart";
	EXPECT_EQ(MenuDe(A)->Destino.Get(), A);
	A->CierraSuperficie();

	// On a touch device the menu goes on the viewport with its own opener.
	Juego->Mobile = true;
	Pulsa(C);
	UUserWidgetMenuGra* EnVista = nullptr;
	for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
	{
		EnVista = EnVista ? EnVista : Cast<UUserWidgetMenuGra>(W);
	}
	ASSERT_NE(EnVista, nullptr);
	EXPECT_EQ(EnVista->Destino.Get(), C);
	EXPECT_EQ(EnVista->EnPantalla, 1);
	EXPECT_FALSE(Juego->GraficoStockMenu.IsValid());
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("MonitorMenuMovil.png")));
	EnVista->RemoveFromParent();
	Juego->Mobile = false;
	C->CierraSuperficie();

	// A menu made after its opener went acts on nothing, and clears the field all the same.
	Juego->GraficoStockMenu = C;
	C->Destroy();
	Transporte->Reset();
	UUserWidgetMenuGra* Huerfano = CreateWidget<UUserWidgetMenuGra>(Mundo(), A->ClaseMenu);
	ASSERT_NE(Huerfano, nullptr);
	EXPECT_EQ(Huerfano->Destino.Get(), nullptr);
	EXPECT_FALSE(Juego->GraficoStockMenu.IsValid());
	Huerfano->OnBut5D();
	Huerfano->OnBut1A();
	Huerfano->ButGrafico2D();
	Huerfano->ButCerrar();
	EXPECT_EQ(Transporte->Num(), 0) << "no request for a value";
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 0) << "no window opened";
	// The hand-over serves one menu: the next one, made with nothing handed over, acts on nothing.
	Juego->GraficoStockMenu = B;
	const UUserWidgetMenuGra* Primero = CreateWidget<UUserWidgetMenuGra>(Mundo(), A->ClaseMenu);
	const UUserWidgetMenuGra* Siguiente = CreateWidget<UUserWidgetMenuGra>(Mundo(), A->ClaseMenu);
	ASSERT_TRUE(Primero && Siguiente);
	EXPECT_EQ(Primero->Destino.Get(), B);
	EXPECT_EQ(Juego->GraficoStockMenu.Get(), nullptr);
	EXPECT_EQ(Siguiente->Destino.Get(), nullptr);
}

TEST_F(FMonitores, EveryWorkWindowTakesItsPlaceFromTheTable)
{
	struct FCaso
	{
		const char* Nombre;
		int32 Escena;
		int32 TipoMonitor;
		const TCHAR* Etiqueta;
		std::function<void(AGraficoStockActor&)> Abre;
		FIntPoint Tamano;
		FVector Posicion;
		FVector Escala;
		int32 Tipo;
		// The call the window got about its size; empty for none.
		const TCHAR* Ajuste;
	};
	const auto Foro = [](AGraficoStockActor& A) { A.VentanaForos(0); };
	const auto Ticks = [](AGraficoStockActor& A) { A.VentanaTicker(0); };
	const FCaso Casos[] = {
	    {"chart", 3, 0, nullptr, [](AGraficoStockActor& A) { A.Restaura(); }, FIntPoint(800, 510), FVector(24.52, 11.28, 15.0),
	        FVector(0.06, 0.0836, 0.0738), 1, nullptr},
	    {"forum, standard", 3, 0, nullptr, Foro, FIntPoint(550, 400), FVector(24.3, 12.4, 15.3), FVector(0.06, 0.09, 0.084), 9, nullptr},
	    {"forum, fixed", 3, 1, nullptr, Foro, FIntPoint(550, 400), FVector(24.3, 12.4, 15.3), FVector(0.06, 0.09, 0.084), 9, nullptr},
	    {"forum, wide", 3, 3, nullptr, Foro, FIntPoint(750, 450), FVector(24.6, 11.28, 14.95), FVector(0.06, 0.0895, 0.084), 0,
	        TEXT("AjustaTamano 750 450 0")},
	    {"forum, wide, value level, chat tag", 5, 3, TEXT("GraficoWorkChat"), Foro, FIntPoint(550, 840), FVector(18.3, 11.28, -1.6),
	        FVector(0.06, 0.0895, 0.084), 0, TEXT("AjustaTamano 540 840 0")},
	    {"forum, wide, value level, no tag", 5, 3, nullptr, Foro, FIntPoint(750, 450), FVector(24.6, 11.28, 14.95),
	        FVector(0.06, 0.0895, 0.084), 0, nullptr},
	    {"trades, standard", 3, 0, nullptr, Ticks, FIntPoint(550, 400), FVector(24.3, 12.4, 15.3), FVector(0.06, 0.09, 0.084), 9,
	        TEXT("AjustaTamano 528 400 0")},
	    {"trades, fixed", 3, 1, nullptr, Ticks, FIntPoint(550, 790), FVector(23.05, 11.9, 15.3), FVector(0.06, 0.0905, 0.0435), 2,
	        TEXT("AjustaTamano 528 790 0")},
	    {"trades, wide", 3, 3, nullptr, Ticks, FIntPoint(700, 500), FVector(24.52, 11.28, 15.0), FVector(0.06, 0.0955, 0.075), 2, nullptr},
	    {"trades, wide, value level, ticker tag", 5, 3, TEXT("GraficoWorkTicker"), Ticks, FIntPoint(550, 840), FVector(18.3, 11.28, -1.6),
	        FVector(0.06, 0.0895, 0.084), 2, nullptr},
	    {"information", 3, 0, nullptr, [](AGraficoStockActor& A) { A.VentanaInformacion(); }, FIntPoint(450, 640),
	        FVector(23.0, 11.9, 15.3), FVector(0.09, 0.11, 0.054), 9, TEXT("AjustaTamano 450 790 0")},
	    {"news, Madrid", 0, 0, nullptr, [](AGraficoStockActor& A) { A.VentanaNoticias(); }, FIntPoint(630, 1000),
	        FVector(22.95, 10.38, 15.1), FVector(0.06, 0.082, 0.035), 9, TEXT("AjustaTamano 550 790 0")},
	    {"news, other scene", 3, 0, nullptr, [](AGraficoStockActor& A) { A.VentanaNoticias(); }, FIntPoint(550, 640),
	        FVector(23.0, 11.9, 15.3), FVector(0.09, 0.11, 0.054), 9, TEXT("AjustaTamano 550 790 0")},
	    {"market list, city", 1, 0, nullptr, [](AGraficoStockActor& A) { A.VentanaMercado(); }, FIntPoint(630, 1000),
	        FVector(22.95, 10.38, 15.1), FVector(0.06, 0.082, 0.035), 9, TEXT("AjustaTamano 600 900 0")},
	    {"market list, other scene", 3, 0, nullptr, [](AGraficoStockActor& A) { A.VentanaMercado(); }, FIntPoint(545, 780),
	        FVector(23.2, 12.0, 15.3), FVector(0.06, 0.091, 0.044), 9, TEXT("AjustaTamano 528 790 0")},
	};
	Carga(3);
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		AGraficoStockActor* A = Monitor(TEXT("MonitorPrincipal"));
		ASSERT_NE(A, nullptr);
		Juego->Modo = C.Escena;
		A->TipoMonitor = C.TipoMonitor;
		A->Tags.Reset();
		if (C.Etiqueta)
		{
			A->Tags.Add(FName(C.Etiqueta));
		}
		A->Tipo = 9;
		A->Motor.Recalcula(0);
		C.Abre(*A);
		EXPECT_EQ(A->MyWidgetGra->DrawSize, C.Tamano);
		EXPECT_TRUE(Lugar(A).Equals(C.Posicion, 1e-4)) << Lugar(A).ToString().ToUtf8();
		EXPECT_TRUE(A->MyWidgetGra->GetRelativeScale3D().Equals(C.Escala, 1e-6));
		EXPECT_NEAR(A->MyWidgetGra->GetRelativeRotation().Yaw, 90.0, 1e-4);
		EXPECT_EQ(A->Tipo, C.Tipo);
		EXPECT_EQ(A->MenuAbierto, 0);
		EXPECT_FALSE(A->MyWidgetGra->bHiddenInGame);
		EXPECT_TRUE(A->Motor.PiezasGrafico.IsEmpty() && A->Motor.Componentes.IsEmpty()) << "the window replaced the 3D chart";
		const UObject* W = A->MyWidgetGra->Widget.Get();
		ASSERT_NE(W, nullptr);
		TArray<FString> Llamadas;
		if (const UUserWidChat* Chat = Cast<UUserWidChat>(W))
		{
			Llamadas = Chat->Llamadas;
		}
		else if (const UUserWidTicks* T = Cast<UUserWidTicks>(W))
		{
			Llamadas = T->Llamadas;
			EXPECT_EQ(T->Propietario.Get(), A);
		}
		else if (const UUserWidInformacion* I = Cast<UUserWidInformacion>(W))
		{
			Llamadas = I->Llamadas;
		}
		else if (const UUserWidNoticias* N = Cast<UUserWidNoticias>(W))
		{
			Llamadas = N->Llamadas;
		}
		else if (const UUserWidMercado* L = Cast<UUserWidMercado>(W))
		{
			Llamadas = L->Llamadas;
		}
		else if (const UUserWidGrafico* G = Cast<UUserWidGrafico>(W))
		{
			// The chart window is sized for the surface.
			EXPECT_EQ(G->AnchoPanel, 800 - 12);
			EXPECT_EQ(G->AltoPanel, 505);
		}
		const TArray<FString> Ajustes = Llamadas.FilterByPredicate([](const FString& L) { return L.StartsWith(TEXT("AjustaTamano")); });
		if (C.Ajuste)
		{
			// The host's own size first; a list lays itself out again with what it kept.
			ASSERT_FALSE(Ajustes.IsEmpty());
			EXPECT_EQ(Ajustes[0], C.Ajuste);
		}
		else
		{
			EXPECT_TRUE(Ajustes.IsEmpty()) << (Ajustes.IsEmpty() ? std::string() : Ajustes[0].ToUtf8());
		}
		A->CierraSuperficie();
		A->Tipo = 9;
	}
}

TEST_F(FMonitores, ListModeShowsAQuoteScreenAndTakingTheValueBackReturnsToTheChart)
{
	Carga(3);
	AGraficoStockActor* A = Cargado();
	A->Tipo = 9;
	A->Motor.Recalcula(0);
	ASSERT_FALSE(A->Motor.PiezasGrafico.IsEmpty());
	A->ModoLista();
	EXPECT_EQ(A->Tipo, 11);
	EXPECT_EQ(A->TipoInicial, 11);
	UMeshCotizacion* Pantalla = A->PantallaLista.Get();
	ASSERT_NE(Pantalla, nullptr);
	EXPECT_TRUE(A->Motor.PiezasGrafico.IsEmpty());
	EXPECT_EQ(Pantalla->Tipo, 7);
	EXPECT_EQ(FIntPoint(Pantalla->TamaX, Pantalla->TamaY), FIntPoint(1200, 965));
	EXPECT_EQ(A->Monitor->GetMaterial(1), Pantalla->GetMaterial(1));
	EXPECT_EQ(Pantalla->Grafico.Datos, A->Motor.Datos) << "the screen draws the monitor's record";
	EXPECT_FALSE(Pantalla->Grafico.Barras.IsEmpty());
	EXPECT_TRUE(A->Cabecera->bHiddenInGame);
	ASSERT_NE(Pantalla->Textura.Get(), nullptr);
	const FString Png = Captura("MonitorListaPantalla.png");
	ASSERT_TRUE(
	    UKismetRenderingLibrary::ExportRenderTarget(nullptr, Pantalla->Textura.Get(), FPaths::GetPath(Png), FPaths::GetCleanFilename(Png)));
	// The chart's background is painted, not left as the target's clear colour.
	EXPECT_NE(UKismetRenderingLibrary::ReadRenderTargetPixel(nullptr, Pantalla->Textura.Get(), 600, 700), FColor(0, 0, 0, 0));

	// In list mode the loaders go to the screen: the monitor's record has today's bars only, so
	// the screen asks for the daily page and the several-day page; the later request keeps its days.
	Transporte->Reset();
	A->CargaHistorico(12);
	A->CargaIntradia(5);
	A->PonTipoGrafico(TEXT("Velas"));
	EXPECT_NE(PeticionDe(TEXT("/GrafHisto/GrHES0113900J3755.html")), INDEX_NONE);
	EXPECT_NE(PeticionDe(TEXT("/GrafIntraHis/InTodNewES0113900J3755.html")), INDEX_NONE);
	EXPECT_EQ(Pantalla->PeriodoPendiente, 5);
	EXPECT_EQ(Pantalla->Grafico.TipoGrafico, 2);

	// A quote reply in list mode makes the monitor's screen again, which asks for its own quote; the
	// new screen draws the monitor's record once it is brought up to date.
	FDatosGrafico Valor;
	Valor.ISIN = TEXT("ES0113900J37");
	Valor.Plaza = TEXT("55");
	A->Tipo = 9;
	A->PideValor(Valor);
	A->Tipo = 11;
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/ValoresPidoUnreal?Tipo=U"), 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	Pantalla = A->PantallaLista.Get();
	ASSERT_NE(Pantalla, nullptr);
	EXPECT_NE(PeticionDe(TEXT("/ValoresPidoUnreal?Tipo=4&&ISIN=ES0113900J37&Plaza=55&hif=1")), INDEX_NONE);
	A->ActualizaPantallaLista();
	EXPECT_EQ(Pantalla->Grafico.Datos, A->Motor.Datos);
	A->PonTipoGrafico(TEXT("Velas"));

	// Back to the chart with the screen's value and settings.
	Pantalla->Grafico.ISIN = TEXT("ES0144580Y14");
	Pantalla->Grafico.Plaza = TEXT("55");
	A->CambiaValor();
	EXPECT_EQ(A->Tipo, 9);
	EXPECT_EQ(A->TipoInicial, 9);
	EXPECT_EQ(A->ISIN, TEXT("ES0144580Y14"));
	EXPECT_EQ(A->Motor.TipoGrafico, 2);
	// The monitor shows a copy of its own, and the screen follows it.
	EXPECT_EQ(A->Motor.Datos, Pantalla->Grafico.Datos);
	EXPECT_EQ(A->Motor.Componentes.Num(), 25);
	EXPECT_TRUE(A->MyWidgetGra->bHiddenInGame);

	// From a forum of the favourites the index comes back on the Madrid market.
	A->ISIN = TEXT("Lista");
	A->Tipo = 0;
	Transporte->Reset();
	A->CambiaValor();
	EXPECT_EQ(A->ISIN, TEXT("ES0SI0000005"));
	EXPECT_NE(PeticionDe(TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0SI0000005&Plaza=55")), INDEX_NONE);
	// The configuration of no engine changes nothing.
	A->AplicaConfiguracion(nullptr);
	EXPECT_EQ(A->ISIN, TEXT("ES0SI0000005"));
}

TEST_F(FMonitores, TheFavouritesForumShowsAtMostNineRooms)
{
	Carga(3);
	AGraficoStockActor* A = Monitor(TEXT("MonitorPrincipal"));
	Juego->Favoritos.SetNum(12);
	A->TipoMonitor = 3;
	A->ISIN = TEXT("lista");
	A->VentanaForos(0);
	const UUserWidChat* Chat = Cast<UUserWidChat>(A->MyWidgetGra->Widget.Get());
	ASSERT_NE(Chat, nullptr);
	EXPECT_EQ(Chat->BotonesSala.Num(), 9);
	EXPECT_EQ(Chat->Llamadas
	              .FilterByPredicate(
	                  [](const FString& L) {
		                  return L == TEXT("RellenarBotonFavorito 9") || L == TEXT("RellenarBotonFavorito 10") ||
		                         L == TEXT("RellenarBotonFavorito 11");
	                  })
	              .Num(),
	    0)
	    << "the tenth favourite on has no button to refresh";
	EXPECT_TRUE(Chat->Llamadas.Contains(TEXT("TextNombre Foros")));
	EXPECT_TRUE(Chat->Llamadas.Contains(TEXT("ButLista")));
	EXPECT_EQ(Chat->ActorGrafico.Get(), A);
	EXPECT_EQ(A->Tipo, 0);
}

TEST_F(FMonitores, TheChartOfAValueIsBuiltOfPiecesInTheScene)
{
	Carga(3);
	AGraficoStockActor* A = Cargado();
	A->Tipo = 9;
	A->Motor.TipoGrafico = 2;
	A->Motor.Recalcula(0);
	ASSERT_FALSE(A->Motor.PiezasGrafico.IsEmpty());
	// The header's best prices end before "Max:" and "Min:", and its two sides keep apart: the
	// bid's texts are right-aligned at their x, the others start there.
	ASSERT_EQ(A->Motor.Componentes.Num(), 25);
	const auto X = [&](int32 I)
	{
		const UTextRenderComponent* T = Cast<UTextRenderComponent>(A->Motor.Componentes[I].Get());
		return T ? (T->GetRelativeLocation().X + A->Motor.AjuXpan) * A->Motor.EscalaPiezas : 0.0;
	};
	EXPECT_LT(X(23), X(10) - 5.0);
	EXPECT_LT(X(23), X(11) - 5.0);
	EXPECT_GT(X(21) - X(20), 30.0);
	// A 3D chart drawn by the world renderer, then the same monitor in list mode; without GL
	// there is nothing to look at.
	if (!FRender3D::Get().GetRenderer())
	{
		GTEST_SKIP() << "no GL here: " << FRender3D::Get().GetFailure().ToUtf8();
	}
	ACameraActor* Camara = nullptr;
	TArray<AActor*> Camaras;
	UGameplayStatics::GetAllActorsOfClass(Mundo(), ACameraActor::StaticClass(), Camaras);
	ASSERT_EQ(Camaras.Num(), 1);
	Camara = Cast<ACameraActor>(Camaras[0]);
	Mundo()->GetFirstPlayerController()->SetViewTarget(Camara);
	FSlateApplication::Get().RemoveAllViewportWidgets();
	GEngine->GameViewport->bDisableWorldRendering = false;
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("MonitorGrafico3D.png")));
}

TEST_F(FMonitores, ThemeSwitchesAndQuoteRepliesSetTheSameMaterialInstancesAfresh)
{
	Carga(3);
	AGraficoStockActor* A = Cargado();
	using FMiembro = TObjectPtr<UMaterialInstanceDynamic> AGraficoStockActor::*;
	const FMiembro Miembros[] = {&AGraficoStockActor::MatFondo, &AGraficoStockActor::MatFondoLineas, &AGraficoStockActor::MatFondoTitulo,
	    &AGraficoStockActor::MaterialRojo, &AGraficoStockActor::MaterialVerde, &AGraficoStockActor::MaterialAzul};
	const FName Color(TEXT("Color"));
	const FName Specular(TEXT("Specular"));
	const FName Roughness(TEXT("Roughness"));
	const auto Tema = [&](int32 Oscuro)
	{
		A->Motor.FormatoDark = Oscuro;
		A->AplicaTema();
	};
	// The light theme sets a roughness on the background that the dark one does not: switching to
	// dark leaves none behind, and the colours and specular of each theme are its own.
	Tema(0);
	EXPECT_FLOAT_EQ(A->MatFondo->K2_GetScalarParameterValue(Roughness), 0.0f);
	EXPECT_FLOAT_EQ(A->MatFondo->K2_GetScalarParameterValue(Specular), 0.5f);
	EXPECT_EQ(A->MatFondo->K2_GetVectorParameterValue(Color), FLinearColor(0.47f, 0.47f, 0.47f, 1.0f));
	EXPECT_FLOAT_EQ(A->MatFondoLineas->K2_GetScalarParameterValue(Roughness), 1.0f);
	Tema(1);
	EXPECT_FALSE(A->MatFondo->ScalarParameters.Contains(Roughness));
	EXPECT_FLOAT_EQ(A->MatFondo->K2_GetScalarParameterValue(Specular), 0.3f);
	EXPECT_EQ(A->MatFondo->K2_GetVectorParameterValue(Color), FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_FLOAT_EQ(A->MatFondoLineas->K2_GetScalarParameterValue(Roughness), 0.0f);
	EXPECT_FALSE(A->MaterialAzul->ScalarParameters.Contains(Roughness));
	EXPECT_EQ(A->Monitor->GetMaterial(1), static_cast<UMaterialInterface*>(A->MatFondo.Get()));
	EXPECT_EQ(A->Cabecera->GetMaterial(0), static_cast<UMaterialInterface*>(A->MatFondoTitulo.Get()));

	// A hundred theme switches and quote replies make no new instance.
	TArray<const UMaterialInstanceDynamic*> Antes;
	for (FMiembro M : Miembros)
	{
		ASSERT_NE((A->*M).Get(), nullptr);
		Antes.Add((A->*M).Get());
	}
	const FString Cuerpo = Cotizacion(TEXT("ES0113900J37"), TEXT("55"));
	for (int32 I = 0; I < 100; ++I)
	{
		Tema(I % 2);
		A->RespuestaCotizacion(Cuerpo, 200, true);
	}
	for (int32 I = 0; I < static_cast<int32>(std::size(Miembros)); ++I)
	{
		EXPECT_EQ((A->*Miembros[I]).Get(), Antes[I]) << "material " << I;
	}
	EXPECT_EQ(A->Monitor->GetMaterial(1), static_cast<UMaterialInterface*>(A->MatFondo.Get()));
}

TEST_F(FMonitores, InListModeTheMonitorShowsItsQuoteScreenInTheScene)
{
	Carga(3);
	AGraficoStockActor* A = Cargado();
	A->ModoLista();
	ASSERT_NE(A->PantallaLista.Get(), nullptr);
	EXPECT_EQ(A->Monitor->GetMaterial(1), A->PantallaLista->GetMaterial(1));
	if (!FRender3D::Get().GetRenderer())
	{
		GTEST_SKIP() << "no GL here: " << FRender3D::Get().GetFailure().ToUtf8();
	}
	TArray<AActor*> Camaras;
	UGameplayStatics::GetAllActorsOfClass(Mundo(), ACameraActor::StaticClass(), Camaras);
	ASSERT_EQ(Camaras.Num(), 1);
	Mundo()->GetFirstPlayerController()->SetViewTarget(Cast<ACameraActor>(Camaras[0]));
	FSlateApplication::Get().RemoveAllViewportWidgets();
	GEngine->GameViewport->bDisableWorldRendering = false;
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("MonitorLista3D.png")));
	// The screen's face shows the painted texture (its rising stripe), not the frame's plastic.
	const FColor Franja = FUIDriver::GetPixel(303, 300);
	EXPECT_GT(Franja.G, Franja.R + 40) << Franja.ToString().ToUtf8();
}

TEST_F(FMonitores, ASavedSetEntryGivesItsMonitorTheValueAndView)
{
	FDatosActorGra& S = Juego->ActoresGuardados;
	S.Actores = 2;
	S.Nombre = {TEXT("graficohisto2"), TEXT("")};
	S.ISIN = {TEXT("ES0144580Y14"), TEXT("ES0173516115")};
	S.Plaza = {TEXT("55"), TEXT("55")};
	S.Tipo = {2, 0};
	S.Intradia = {0, 1};
	S.FormatoDark = {0, 0};
	S.FormatoLarge = {1, 1};
	// Shorter than the set: the chart types are not applied.
	S.TipoGrafico = {4};
	const FDateTime Desde(2026, 12, 1, 9);
	S.Desde = {Desde, Desde};
	S.Hasta = {Desde + FTimespan::FromDays(3.0), Desde + FTimespan::FromHours(3.0)};
	Carga(3);
	AGraficoStockActor* Sala = Monitor(TEXT("MonitorHisto2"));
	EXPECT_EQ(Sala->ISIN, TEXT("ES0144580Y14"));
	EXPECT_EQ(Sala->TipoInicial, 2);
	EXPECT_EQ(Sala->Motor.FormatoDark, 0);
	EXPECT_EQ(Sala->Motor.FormatoLarge, 1);
	EXPECT_EQ(Sala->Motor.TipoGrafico, 0);
	EXPECT_NE(PeticionDe(TEXT("ISIN=ES0144580Y14&")), INDEX_NONE);
	// An intraday range longer than a day starts five days back.
	EXPECT_NEAR((FDateTime::Now() - Sala->Dibujado().FechaInicio).GetTotalDays(), 5.0, 0.01);
	EXPECT_EQ(Sala->Dibujado().FechaFin, S.Hasta[0]);
	// Two empty names are equal: the untagged monitor takes the second entry.
	AGraficoStockActor* Principal = Monitor(TEXT("MonitorPrincipal"));
	EXPECT_EQ(Principal->ISIN, TEXT("ES0173516115"));
	EXPECT_EQ(Principal->Dibujado().Historico, 1);
	EXPECT_EQ(Principal->Dibujado().FechaInicio, Desde);
	// Entries whose names the set lacks are ignored.
	S.Nombre = {TEXT("graficohisto2")};
	Carga(3);
	EXPECT_EQ(Monitor(TEXT("MonitorHisto2"))->ISIN, TEXT("ES0000000020"));
}

TEST_F(FMonitores, TheMonitorHandsItsValueToTheDesktopWindows)
{
	Carga(3);
	AGraficoStockActor* A = Cargado();
	ASSERT_EQ(A->Dibujado().NombreLargo, TEXT("BANCO EJEMPLO SA"));
	// The trades window wants a session.
	Juego->Logeado = 1;
	struct FCaso
	{
		const char* Nombre;
		std::function<void(AGraficoStockActor&)> Abre;
		int32 TipoVentana;
	};
	const FCaso Casos[] = {
	    {"forum in 2D", [](AGraficoStockActor& M) { M.VentanaForos(1); }, 0},
	    {"trades in 2D", [](AGraficoStockActor& M) { M.VentanaTicker(1); }, 2},
	    {"chart in 2D", [](AGraficoStockActor& M) { M.AbrirVentanaGrafico(); }, 1},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Nombre);
		// A window of its own each time: the HUD brings an open window of the value forward.
		for (UUserWidgetVetana* V : Hud->VentanasAbiertas)
		{
			V->RemoveFromParent();
		}
		Hud->VentanasAbiertas.Reset();
		C.Abre(*A);
		ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
		const UUserWidgetVetana* V = Hud->VentanasAbiertas.Last().Get();
		EXPECT_EQ(V->Tipo, C.TipoVentana);
		EXPECT_EQ(V->Valor.ISIN, TEXT("ES0113900J37"));
		EXPECT_EQ(V->Valor.NombreLargo, TEXT("BANCO EJEMPLO SA")) << "the drawn record, not the bare identity";
		EXPECT_TRUE(A->MyWidgetGra->bHiddenInGame);
		EXPECT_EQ(A->MyWidgetGra->DrawSize, FIntPoint(1, 1));
	}
	// The exchange level on the monitor's value.
	A->AbrirMundo();
	EXPECT_EQ(Juego->Modo, 5);
	EXPECT_EQ(Juego->ISIN, TEXT("ES0113900J37"));
}

namespace
{
	// Constructs the widget on a monitor's surface, as its first drawing would.
	UUserWidget* Construido(AGraficoStockActor* A)
	{
		KalvWorldWidgets::WidgetAt(*A->MyWidgetGra, FVector2D(1, 1));
		return Cast<UUserWidget>(A->MyWidgetGra->Widget.Get());
	}
}

TEST_F(FMonitores, ASavedSetGivesEachMonitorBackItsFormatsAndView)
{
	const FDateTime Desde(2026, 6, 1, 9);
	const FDateTime Hasta(2026, 12, 1, 17, 30);
	struct FRol
	{
		const char* Que;
		const TCHAR* Monitor;
		// Puts the role on the monitor; the record and the formats it gives the engine in use.
		std::function<void(AGraficoStockActor&, FGraficoMotor&)> Pon;
		int32 Tipo;
		FIntPoint Formatos;
		int32 TipoGrafico;
		int32 Historico;
		FTimespan Rango;
	};
	const auto Formatos = [](UUserWidget* W, int32 Oscuro, int32 Grande)
	{
		if (UUserWidTicks* T = Cast<UUserWidTicks>(W))
		{
			T->Oscuro = Oscuro;
			T->Grande = Grande;
		}
		else if (UUserWidChat* C = Cast<UUserWidChat>(W))
		{
			C->Dark = Oscuro;
			C->TamanoTexto = Grande;
		}
		else if (UUserWidMercado* L = Cast<UUserWidMercado>(W))
		{
			L->Oscuro = Oscuro;
			L->Grande = Grande;
		}
		else
		{
			ADD_FAILURE() << "no content with formats";
		}
	};
	const FRol Roles[] = {
	    {"its own 3D chart: its engine's theme, no text size", TEXT("MonitorWorkPrin2"),
	        [](AGraficoStockActor& A, FGraficoMotor& M)
	        {
		        A.CierraSuperficie();
		        M.FormatoDark = 0;
		        M.FormatoLarge = 1;
	        },
	        10, FIntPoint(0, 0), 5, 1, FTimespan::FromDays(183.0)},
	    {"a market list", TEXT("MonitorIBEX"), [&](AGraficoStockActor& A, FGraficoMotor&) { Formatos(Construido(&A), 0, 2); }, 3,
	        FIntPoint(0, 2), 4, 0, FTimespan::FromDays(3.0)},
	    {"the 2D chart pane: the pane's engine", TEXT("MonitorContinuo"),
	        [](AGraficoStockActor& A, FGraficoMotor&)
	        {
		        A.Restaura();
		        UUserWidGrafico* Pane = Cast<UUserWidGrafico>(Construido(&A));
		        ASSERT_TRUE(Pane && Pane->GrafCanvas);
		        Pane->GrafCanvas->Motor.FormatoDark = 1;
	        },
	        1, FIntPoint(1, 0), 2, 1, FTimespan::FromDays(30.0)},
	    {"trades", TEXT("MonitorFavoritos"),
	        [&](AGraficoStockActor& A, FGraficoMotor&)
	        {
		        A.TipoMonitor = 3;
		        A.VentanaTicker(0);
		        Formatos(Construido(&A), 1, 1);
	        },
	        2, FIntPoint(1, 1), 0, 0, FTimespan::FromHours(2.0)},
	    {"a forum", TEXT("MonitorWorkNoticias"),
	        [&](AGraficoStockActor& A, FGraficoMotor&)
	        {
		        A.TipoMonitor = 1;
		        A.VentanaForos(0);
		        Formatos(Construido(&A), 1, 2);
	        },
	        0, FIntPoint(1, 2), 5, 1, FTimespan::FromDays(10.0)},
	};
	Carga(3);
	for (const FRol& R : Roles)
	{
		SCOPED_TRACE(R.Que);
		AGraficoStockActor* A = Monitor(R.Monitor);
		ASSERT_NE(A, nullptr);
		R.Pon(*A, A->Motor);
		const UUserWidGrafico* Pane = Cast<UUserWidGrafico>(A->MyWidgetGra->Widget.Get());
		FGraficoMotor& M = Pane ? static_cast<FGraficoMotor&>(Pane->GrafCanvas->Motor) : A->Motor;
		ASSERT_NE(M.Datos, nullptr);
		M.TipoGrafico = R.TipoGrafico;
		M.Datos->Historico = R.Historico;
		M.Datos->FechaInicio = Hasta - R.Rango;
		M.Datos->FechaFin = Hasta;
	}
	Hud->ButSave3d();
	const FDatosActorGra S = Juego->ActoresGuardados;
	for (const FRol& R : Roles)
	{
		SCOPED_TRACE(R.Que);
		const int32 I = S.Nombre.IndexOfByPredicate([&](const FString& N) { return N == Monitor(R.Monitor)->PrimeraEtiqueta(); });
		ASSERT_NE(I, INDEX_NONE);
		EXPECT_EQ(S.Tipo[I], R.Tipo);
		EXPECT_EQ(FIntPoint(S.FormatoDark[I], S.FormatoLarge[I]), R.Formatos);
		EXPECT_EQ(S.TipoGrafico[I], R.TipoGrafico);
		EXPECT_EQ(S.Intradia[I], R.Historico);
		EXPECT_EQ(S.Desde[I], Hasta - R.Rango);
		EXPECT_EQ(S.Hasta[I], Hasta);
	}

	// The level again: each monitor starts as it was saved.
	Carga(3);
	for (const FRol& R : Roles)
	{
		SCOPED_TRACE(R.Que);
		const AGraficoStockActor* A = Monitor(R.Monitor);
		EXPECT_EQ(A->TipoInicial, R.Tipo);
		EXPECT_EQ(FIntPoint(A->Motor.FormatoDark, A->Motor.FormatoLarge), R.Formatos);
		EXPECT_EQ(A->Motor.TipoGrafico, R.TipoGrafico);
		const FDatosGrafico& D = A->Dibujado();
		EXPECT_EQ(D.Historico, R.Historico);
		EXPECT_EQ(D.FechaFin, Hasta);
		if (R.Historico == 1)
		{
			EXPECT_EQ(D.FechaInicio, Hasta - R.Rango);
		}
		else if (R.Rango >= FTimespan::FromDays(1.0))
		{
			// An intraday range of days starts five days back from today.
			EXPECT_NEAR((FDateTime::Now() - D.FechaInicio).GetTotalDays(), 5.0, 0.01);
		}
	}
	// The content a market list shows takes the formats back.
	const UUserWidMercado* Lista = Cast<UUserWidMercado>(Monitor(TEXT("MonitorIBEX"))->MyWidgetGra->Widget.Get());
	ASSERT_NE(Lista, nullptr);
	EXPECT_EQ(FIntPoint(Lista->Oscuro, Lista->Grande), FIntPoint(0, 2));

	// A set saved before the formats were kept: zeros and empty dates. The value and kind come back, the
	// monitor keeps its own formats and view.
	FDatosActorGra& Viejo = Juego->ActoresGuardados;
	Viejo = FDatosActorGra();
	Viejo.Actores = 1;
	Viejo.Nombre = {TEXT("GraficoWorkPrin2")};
	Viejo.ISIN = {TEXT("ES0144580Y14")};
	Viejo.Plaza = {TEXT("55")};
	Viejo.Tipo = {10};
	Viejo.Intradia = {0};
	Viejo.FormatoDark = {0};
	Viejo.FormatoLarge = {0};
	Viejo.TipoGrafico = {0};
	Viejo.Desde = {FDateTime()};
	Viejo.Hasta = {FDateTime()};
	FString Json;
	ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Viejo, Json));
	Viejo = FDatosActorGra();
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Json, &Viejo));
	Carga(3);
	const AGraficoStockActor* A = Monitor(TEXT("MonitorWorkPrin2"));
	EXPECT_EQ(A->ISIN, TEXT("ES0144580Y14"));
	EXPECT_EQ(A->TipoInicial, 10);
	EXPECT_EQ(A->Motor.FormatoDark, 1) << "the monitor's own dark theme";
	EXPECT_EQ(A->Motor.TipoGrafico, A->TipoGrafico);
	EXPECT_EQ(A->Dibujado().FechaFin, FDatosGrafico().FechaFin);
	EXPECT_EQ(A->Dibujado().FechaInicio, FDatosGrafico().FechaInicio);
	EXPECT_NE(PeticionDe(TEXT("ISIN=ES0144580Y14&")), INDEX_NONE) << "it asks for the saved value";
}

TEST_F(FMonitores, APaneHandedAnObjectEditsItAndAnOrdinaryOneAsksForItsQuote)
{
	Carga(3);
	AGraficoStockActor* A = Cargado();
	A->Motor.TipoGrafico = 2;
	UClass* Clase = A->ClaseGrafico;
	ASSERT_NE(Clase, nullptr);
	const auto Vis = [](UUserWidget* W, const TCHAR* Nombre) { return ShellUtil::Hijo(W, Nombre)->GetVisibility(); };
	struct FCaso
	{
		const char* Que;
		bool bEntregado;
		bool bDelCreador;
	};
	for (const FCaso& C : {FCaso{"handed over for editing", true, false}, FCaso{"opened from the object by its creator", false, true},
	         FCaso{"an ordinary pane", false, false}})
	{
		SCOPED_TRACE(C.Que);
		Transporte->Reset();
		Juego->GraficoStockMenu = C.bEntregado ? A : nullptr;
		UUserWidGrafico* Pane = CreateWidget<UUserWidGrafico>(Mundo(), Clase);
		ASSERT_NE(Pane, nullptr);
		EXPECT_FALSE(Juego->GraficoStockMenu.IsValid()) << "taken as the pane is made";
		if (C.bDelCreador)
		{
			Pane->ObjetoOrigen = A;
		}
		Pane->DatosValor.ISIN = TEXT("ES0144580Y14");
		Pane->DatosValor.Plaza = TEXT("55");
		Pane->AddToViewport(0);
		ASSERT_NE(Pane->GrafCanvas.Get(), nullptr);
		const FGraficoMotor& M = Pane->GrafCanvas->Motor;
		EXPECT_EQ(M.TemaGris, C.bEntregado ? 1 : 0);
		EXPECT_EQ(Pane->FormatoGrande, C.bEntregado ? 1 : 0);
		EXPECT_EQ(Pane->EditaObjeto, C.bEntregado);
		EXPECT_EQ(Vis(Pane, TEXT("BoxCabecera3d")), C.bEntregado ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		const bool bObjeto = C.bEntregado || C.bDelCreador;
		EXPECT_EQ(Vis(Pane, TEXT("ButAplicar1")), bObjeto ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		EXPECT_EQ(Pane->ObjetoOrigen.Get(), bObjeto ? A : nullptr);
		if (bObjeto)
		{
			// The object's record, bars and all; nothing asked of the servers; the quote row of a 3D object.
			EXPECT_EQ(Pane->DatosValor.ISIN, TEXT("ES0113900J37"));
			ASSERT_NE(M.Datos, nullptr);
			EXPECT_EQ(M.Datos->Intradia.Num(), A->Dibujado().Intradia.Num());
			EXPECT_EQ(Transporte->Num(), 0);
			ASSERT_NE(Pane->FilaCotizacion.Get(), nullptr);
			EXPECT_EQ(Pane->FilaCotizacion->TipoFila, 3);
			// The object's chart type and theme, not the user's chart defaults.
			EXPECT_EQ(M.TipoGrafico, 2);
			EXPECT_EQ(M.FormatoDark, A->Motor.FormatoDark);
			EXPECT_EQ(Pane->FormatoOscuro, A->Motor.FormatoDark != 0 ? 1 : 0);
		}
		else
		{
			EXPECT_NE(PeticionDe(TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0144580Y14&Plaza=55")), INDEX_NONE);
		}
		Pane->RemoveFromParent();
	}
	// The field never keeps an object alive nor points at one that is gone.
	Juego->GraficoStockMenu = A;
	A->Destroy();
	EXPECT_FALSE(Juego->GraficoStockMenu.IsValid());
	UUserWidGrafico* Huerfano = CreateWidget<UUserWidGrafico>(Mundo(), Clase);
	Huerfano->AddToViewport(0);
	EXPECT_FALSE(Huerfano->EditaObjeto);
	EXPECT_EQ(Huerfano->GrafCanvas->Motor.TemaGris, 0);
	Huerfano->RemoveFromParent();
}

TEST_F(FMonitores, TheEditorOnTheSurfaceAppliesToItsObjectAndClosingItTakesTheChartBack)
{
	Carga(3);
	AGraficoStockActor* A = Cargado();
	A->Tipo = 9;
	A->Motor.TipoGrafico = 0;
	A->Motor.Recalcula(0);
	A->Restaura();
	EXPECT_FALSE(Juego->GraficoStockMenu.IsValid());
	UUserWidGrafico* Pane = Cast<UUserWidGrafico>(Construido(A));
	ASSERT_TRUE(Pane && Pane->GrafCanvas);
	EXPECT_TRUE(Pane->EditaObjeto);
	EXPECT_EQ(A->Tipo, 1);

	// Apply: the object takes the pane's chart type.
	Pane->PonerTipoLinea(2);
	Pane->ButAplicar();
	EXPECT_EQ(A->Motor.TipoGrafico, 2);
	EXPECT_EQ(A->MyWidgetGra->Widget.Get(), Pane) << "applying leaves the editor open";

	// Close: the object's work window closes and the object shows its 3D chart with the pane's set-up.
	Pane->PonerTipoLinea(4);
	Pane->ButCerrar();
	EXPECT_TRUE(Pane->Cerrado);
	EXPECT_EQ(Pane->GrafCanvas.Get(), nullptr);
	EXPECT_EQ(A->MyWidgetGra->Widget.Get(), nullptr);
	EXPECT_EQ(A->MenuAbierto, 0);
	EXPECT_EQ(A->Tipo, 9);
	EXPECT_EQ(A->Motor.TipoGrafico, 4);
	EXPECT_FALSE(A->Motor.PiezasGrafico.IsEmpty()) << "the 3D chart is drawn again";

	// An object destroyed while its editor is open: applying does nothing, closing closes the pane.
	AGraficoStockActor* B = Monitor(TEXT("MonitorWorkPrin2"));
	B->Restaura();
	UUserWidGrafico* Otro = Cast<UUserWidGrafico>(Construido(B));
	ASSERT_TRUE(Otro && Otro->GrafCanvas);
	TObjectPtr<UUserWidGrafico> Sujeto = Otro;
	B->Destroy();
	Otro->PonerTipoLinea(5);
	Otro->ButAplicar();
	Otro->ButCerrar();
	EXPECT_TRUE(Otro->Cerrado);
	EXPECT_EQ(Otro->GrafCanvas.Get(), nullptr);
	FUIDriver::AdvanceTime(2.f / 60.f);
}
