#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "ShellTestSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	const TCHAR* const Web = TEXT("http://web.prueba");
	const TCHAR* const Intradia = TEXT("http://intradia.prueba");

	// A quote reply of the value on that market, last traded at that time.
	FString Cotizacion(const FString& ISIN, const FString& Plaza, const TCHAR* Hora = TEXT("2024-03-05 17:35:09"))
	{
		std::vector<FString> Campos = {ISIN, TEXT("BANCO EJEMPLO SA"), TEXT("EJEMPLO"), TEXT("7"), Plaza, TEXT("101"), TEXT("4,52"),
		    TEXT("4,40"), TEXT("12.345.678"), Hora, TEXT("4,60"), TEXT("4,38"), TEXT("6.000.000"), TEXT("4,41"), TEXT("12"), TEXT("uno"),
		    TEXT("dos"), TEXT("4,53"), TEXT("1.500"), TEXT("4,51"), TEXT("2.500"), TEXT("10"), TEXT("12"), TEXT("8"), TEXT("x")};
		for (int32 I = 0; I < 20; ++I)
		{
			Campos.push_back(I % 2 == 0 ? FString(TEXT("4,5")) : FString(TEXT("100")));
		}
		FString T;
		for (const FString& C : Campos)
		{
			T += C + TEXT("[");
		}
		return T + TEXT("[}");
	}

	FString PaginaIntradia(std::initializer_list<const TCHAR*> Horas)
	{
		FString T = TEXT("{05/03/2024[");
		float Precio = 4.4f;
		for (const TCHAR* Hora : Horas)
		{
			T += FString::Printf(TEXT("%s[%s[%s[%s[100[%s["), *FGraficoMotor::TextoValor(Precio, 2), *FGraficoMotor::TextoValor(Precio, 2),
			    *FGraficoMotor::TextoValor(Precio + 0.05f, 2), *FGraficoMotor::TextoValor(Precio - 0.05f, 2), Hora);
			Precio += 0.01f;
		}
		return T + TEXT("}");
	}

	class FPanelGrafico : public FEscritorioPrueba
	{
	protected:
		void Prepara(UZendavoGameInstance& J) override
		{
			FEscritorioPrueba::Prepara(J);
			J.UrlWeb = Web;
			J.UrlIntradia = Intradia;
		}

		// Opens the value's chart window from the HUD; the pane it holds.
		UUserWidGrafico* Abre(const FString& ISIN, const FString& Plaza)
		{
			FDatosGrafico Valor;
			Valor.ISIN = ISIN;
			Valor.Plaza = Plaza;
			Valor.Nombre = TEXT("EJEMPLO");
			Transporte->Reset();
			// A window of its own each time: the HUD only brings forward the open window of a value.
			for (UUserWidgetVetana* V : Hud->VentanasAbiertas)
			{
				V->RemoveFromParent();
			}
			Hud->VentanasAbiertas.Reset();
			const int32 I = Hud->AbrirGrafico(nullptr, &Valor, -1, 0);
			EXPECT_NE(I, INDEX_NONE);
			if (I == INDEX_NONE)
			{
				return nullptr;
			}
			UUserWidGrafico* Pane = Hud->VentanasAbiertas[I]->WindGrafico.Get();
			EXPECT_NE(Pane, nullptr);
			EXPECT_NE(Pane ? Pane->GrafCanvas.Get() : nullptr, nullptr) << "the pane builds its canvas";
			return Pane;
		}

		static void Entrega() { FHttpModule::Get().Tick(0.f); }

		FString Captura(const char* Nombre) const
		{
			const char* Destino = std::getenv("KALV_SHOT_DIR");
			return FString(((Destino && *Destino ? std::string(Destino) : Carpeta) + "/" + Nombre).c_str());
		}

		FString Url(int32 Indice) const { return Indice == INDEX_NONE ? FString(TEXT("<none>")) : (*Transporte)[Indice].Url; }
	};
}

TEST_F(FPanelGrafico, TheQuoteAsksTheSeriesFromTheHostOfItsKind)
{
	struct FCaso
	{
		const TCHAR* Plaza;
		FString Serie;
	};
	const FCaso Casos[] = {
	    {TEXT("55"), FString(Web) + TEXT("/GrafIntraPruNu/GrINuES0113900J3755.html")},
	    {TEXT("65"), FString(Intradia) + TEXT("/DatosIntradia.aspx?ISIN=ES0113900J37&Plaza=65")},
	};
	for (const FCaso& C : Casos)
	{
		UUserWidGrafico* Pane = Abre(TEXT("ES0113900J37"), C.Plaza);
		ASSERT_NE(Pane, nullptr);
		ASSERT_EQ(Transporte->Num(), 1);
		const FHttpTestRequest& Valor = (*Transporte)[0];
		EXPECT_EQ(Valor.Url, Juego->UrlServidor + TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=ES0113900J37&Plaza=") + C.Plaza + TEXT("&hif=0"));
		EXPECT_EQ(Valor.Verb, TEXT("GET"));
		EXPECT_EQ(Valor.GetHeader(TEXT("Content-Type")), TEXT("application/json"));
		EXPECT_EQ(Pane->Esperando, 1);
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), C.Plaza)));
		Entrega();
		EXPECT_EQ(Pane->Construido, 1);
		EXPECT_EQ(Pane->DatosValor.NombreLargo, TEXT("BANCO EJEMPLO SA"));
		ASSERT_EQ(Transporte->Num(), 2) << FString(C.Plaza).ToUtf8();
		EXPECT_EQ(Url(1), C.Serie);
		// The series is still awaited.
		EXPECT_EQ(Pane->Esperando, 1);
	}
}

TEST_F(FPanelGrafico, MorningAndAfternoonQuotesChooseTheBarInterval)
{
	const std::pair<const TCHAR*, int32> Casos[] = {{TEXT("2024-03-05 11:59:00"), 1}, {TEXT("2024-03-05 12:00:00"), 5}};
	for (const auto& [Hora, Intervalo] : Casos)
	{
		UUserWidGrafico* Pane = Abre(TEXT("ES0113900J37"), TEXT("55"));
		ASSERT_NE(Pane, nullptr);
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"), Hora)));
		Entrega();
		ASSERT_NE(Pane->GrafCanvas->Motor.Datos, nullptr);
		EXPECT_EQ(Pane->GrafCanvas->Motor.Datos->Intervalo, Intervalo) << FString(Hora).ToUtf8();
		EXPECT_EQ(Pane->DatosValor.Intervalo, Intervalo) << FString(Hora).ToUtf8();
	}
}

TEST_F(FPanelGrafico, AnEmptyIntradayPageFallsBackToSeveralDays)
{
	UUserWidGrafico* Pane = Abre(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Pane, nullptr);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200, TEXT("{05/03/2024[}")));
	Entrega();
	const int32 Dias = Transporte->FindPendingByUrlPart(TEXT("/GrafIntraHis/InTodNewES0113900J3755.html"));
	ASSERT_NE(Dias, INDEX_NONE);
	EXPECT_TRUE(Url(Dias).StartsWith(Web));
	EXPECT_EQ(Pane->Esperando, 1);
	// With bars the several-day page is not needed.
	UUserWidGrafico* Otro = Abre(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Otro, nullptr);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 200,
	    PaginaIntradia({TEXT("05/03/2024 09:05:00"), TEXT("05/03/2024 09:06:00"), TEXT("05/03/2024 09:07:00")})));
	Entrega();
	EXPECT_EQ(Transporte->NumPending(), 0);
	EXPECT_EQ(Otro->Esperando, 0);
	EXPECT_EQ(Otro->GrafCanvas->Motor.Datos->Intradia.Num(), 3);
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("panel-grafico-intradia.png")));
}

TEST_F(FPanelGrafico, WaitingEndsWithTheLastRequestWhateverBecameOfIt)
{
	UUserWidGrafico* Pane = Abre(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Pane, nullptr);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	// A historic and a several-day request on top of today's series: three outstanding.
	Pane->PedirHistorico(12);
	Pane->GrafCanvas->Motor.Datos->IntradiaCargado = 1;
	EXPECT_EQ(Transporte->NumPending(), 2);
	ASSERT_NE(Pane->CircularEspera, nullptr);
	EXPECT_EQ(Pane->CircularEspera->GetVisibility(), ESlateVisibility::Visible);
	// Reversed: the newest first, one failing, one with another status.
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("/GrafHisto/")));
	Entrega();
	EXPECT_EQ(Pane->Esperando, 1);
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("/GrafIntraPruNu/"), 500, TEXT("")));
	Entrega();
	EXPECT_EQ(Pane->Esperando, 0);
	EXPECT_EQ(Pane->PeticionesEnCurso, 0);
	EXPECT_EQ(Pane->CircularEspera->GetVisibility(), ESlateVisibility::Hidden);
	// Pressing the period again asks again.
	Pane->PedirHistorico(12);
	EXPECT_NE(Transporte->FindPendingByUrlPart(TEXT("/GrafHisto/GrHES0113900J3755.html")), INDEX_NONE);
	EXPECT_EQ(Pane->PeriodoPendiente, 12);
}

TEST_F(FPanelGrafico, AReplyForAnotherValueChangesNothing)
{
	UUserWidGrafico* Pane = Abre(TEXT("ES0113900J37"), TEXT("55"));
	ASSERT_NE(Pane, nullptr);
	ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
	Entrega();
	FDatosGrafico Otro;
	Otro.ISIN = TEXT("ES0178430E18");
	Otro.Plaza = TEXT("55");
	Pane->PedirValor(Otro);
	EXPECT_NE(Transporte->FindPendingByUrlPart(TEXT("ISIN=ES0178430E18&Plaza=55")), INDEX_NONE);
	// The old value's series arrives after the change.
	ASSERT_TRUE(Transporte->RespondByUrlPart(
	    TEXT("/GrafIntraPruNu/GrINuES0113900J37"), 200, PaginaIntradia({TEXT("05/03/2024 09:05:00"), TEXT("05/03/2024 09:06:00")})));
	Entrega();
	EXPECT_TRUE(Pane->GrafCanvas->Motor.Datos->Intradia.IsEmpty());
	EXPECT_EQ(Pane->Esperando, 1) << "the new quote is still awaited";
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("ISIN=ES0178430E18"), 200, Cotizacion(TEXT("ES0178430E18"), TEXT("55"))));
	Entrega();
	EXPECT_EQ(Pane->GrafCanvas->Motor.Datos->ISIN, TEXT("ES0178430E18"));
	EXPECT_NE(Transporte->FindPendingByUrlPart(TEXT("/GrafIntraPruNu/GrINuES0178430E1855.html")), INDEX_NONE);
}

TEST_F(FPanelGrafico, ACodeThatIsNotPlainIsNeverRequested)
{
	for (const TCHAR* ISIN : {TEXT("ES01&Plaza=1"), TEXT("../x"), TEXT("ES 01"), TEXT("")})
	{
		UUserWidGrafico* Pane = Abre(ISIN, TEXT("55"));
		ASSERT_NE(Pane, nullptr);
		EXPECT_EQ(Transporte->Num(), 0) << FString(ISIN).ToUtf8();
		EXPECT_EQ(Pane->Esperando, 0);
	}
	UUserWidGrafico* Pane = Abre(TEXT("ES0113900J37"), TEXT("5&5"));
	ASSERT_NE(Pane, nullptr);
	EXPECT_EQ(Transporte->Num(), 0);
}

TEST_F(FPanelGrafico, DefaultIndicatorsFollowTheDocumentAndTheDevice)
{
	struct FCaso
	{
		bool bDocumento;
		bool bMovil;
		std::vector<int32> Tipos;
	};
	const FCaso Casos[] = {
	    {false, false, {ETipoIndicador::EMA, ETipoIndicador::EMA, ETipoIndicador::BOLL}},
	    {false, true, {ETipoIndicador::EMA, ETipoIndicador::EMA}},
	    {true, false, {}},
	};
	for (const FCaso& C : Casos)
	{
		Juego->EsMovil = C.bMovil;
		UUserWidGrafico* Pane = Abre(TEXT("ES0113900J37"), TEXT("55"));
		ASSERT_NE(Pane, nullptr);
		if (C.bDocumento)
		{
			Pane->DocumentoPendiente = TEXT("<Ventana/>");
		}
		ASSERT_TRUE(Transporte->Respond(0, 200, Cotizacion(TEXT("ES0113900J37"), TEXT("55"))));
		Entrega();
		const TArray<FGraficoIndicador*>& Lista = Pane->GrafCanvas->Motor.Indicadores;
		ASSERT_EQ(Lista.Num(), static_cast<int32>(C.Tipos.size()));
		for (int32 I = 0; I < Lista.Num(); ++I)
		{
			EXPECT_EQ(Lista[I]->Indicador, C.Tipos[I]);
		}
		if (Lista.Num() == 3)
		{
			EXPECT_FLOAT_EQ(Lista[0]->Lineas[0].Valor, 100.0f);
			EXPECT_EQ(Lista[1]->Lineas[0].Color, 0xff0000ffu);
			EXPECT_FALSE(Lista[2]->Lineas[1].Visible);
			EXPECT_FALSE(Lista[2]->Lineas[2].Visible);
		}
		EXPECT_EQ(Pane->Veces(TEXT("CargarXml")), C.bDocumento ? 1 : 0);
		EXPECT_EQ(Pane->IndicadoresPuestos, 1);
	}
	Juego->EsMovil = false;
}
