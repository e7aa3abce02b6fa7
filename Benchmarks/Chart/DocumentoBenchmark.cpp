// What the chart document costs: CargarXml and GuardarXml of a pane with the technical summary's 21
// indicators (15 over the price chart, 6 in panes of their own) and 50 drawings, on 7,500 daily
// bars that end this week. Reading applies the document as a restored window does (mode 1): every
// indicator and drawing replaced, the range moved to end now, the indicators recalculated once.
// The floor of both is the engine's XML parse of the same text, run right before each. "suelo_us"
// is the floor's median time, "x_suelo" the operation's over it.
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "SerieDiaria.h"
#include "SueloIndicador.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"
#include "Xml/XmlParser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
	constexpr int32 NumBarras = 7500;
	constexpr int32 NumDibujos = 50;

	struct FMontaje
	{
		UUserWidGrafico* Pane = nullptr;
		FString Documento;
	};

	// A chart window's pane on the viewport with the bars as its loaded history, the document's
	// indicators and the drawings; its document as the pane writes it.
	FMontaje Monta(benchmark::State& Estado)
	{
		FSlateApplication::Get().Reset();
		FSlateApplication::Get().SetViewportSize(FIntPoint(1280, 900));
		GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
		GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
		UUserWidGrafico* Pane = Cast<UUserWidGrafico>(CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), Clase));
		if (!Pane)
		{
			Estado.SkipWithError("no pane layout");
			return {};
		}
		Pane->AddToRoot();
		Pane->AddToViewport(0);
		Pane->SetDesiredSizeInViewport(FVector2D(1280, 900));
		FDatosGrafico Valor;
		Valor.ISIN = TEXT("ES0113900J37");
		Valor.Plaza = TEXT("55");
		Valor.NombreLargo = TEXT("BANCO EJEMPLO SA");
		Valor.Historico = 1;
		Pane->PonerDatos(Valor);
		if (!Pane->GrafCanvas || !Pane->GrafCanvas->Motor.Datos)
		{
			Estado.SkipWithError("the pane has no chart");
			return {};
		}
		FGraficoMotorCanvas& M = Pane->GrafCanvas->Motor;
		FDatosGrafico& D = *M.Datos;
		Suelo::SerieDiaria(D.Diarias, NumBarras, 7);
		// Whole weeks later, so the series ends this week on the same weekdays.
		const int64 Semanas = (FDateTime::Now() - D.Diarias.Last().Fecha).GetDays() / 7;
		for (FBarraGrafico& B : D.Diarias)
		{
			B.Fecha += FTimespan::FromDays(double(Semanas * 7));
		}
		D.HistoricoCargado = 1;
		D.Historico = 1;
		D.Periodo = 1;
		D.FechaInicio = D.Diarias[0].Fecha - FTimespan::FromDays(10);
		D.FechaFin = D.Diarias.Last().Fecha + FTimespan::FromDays(5);
		Pane->Esperando = 0;
		Pane->CargarXml(UUserWidGrafico::DocumentoTecnico, 0);
		const int32 Tipos[] = {FDatosDibujo::Linea, FDatosDibujo::Soporte, FDatosDibujo::Fibonacci, FDatosDibujo::Paralela,
		    FDatosDibujo::Rectangulo, FDatosDibujo::Texto_, FDatosDibujo::Flecha};
		for (int32 I = 0; I < NumDibujos; ++I)
		{
			FDatosDibujo* O = new FDatosDibujo();
			O->Inicializa(Tipos[I % 7], 100, 100, nullptr, false, 1.0f);
			const FBarraGrafico& A = D.Diarias[(I * 131) % NumBarras];
			const FBarraGrafico& B = D.Diarias[(I * 131 + 60) % NumBarras];
			O->entryStartFecha = A.Fecha;
			O->entryStartY = A.Cierre;
			O->endPointFecha = B.Fecha;
			O->endPointY = B.Cierre;
			O->Texto = O->Tipo == FDatosDibujo::Texto_ ? FString(TEXT("Nota de la zona\r\nsegunda linea")) : FString();
			// A few in the indicator panes, the rest on the price chart.
			UGraficoCanvas* Destino =
			    I % 10 == 9 && !Pane->CanvasArray.IsEmpty() ? Pane->CanvasArray[I % Pane->CanvasArray.Num()].Get() : Pane->GrafCanvas.Get();
			Destino->Motor.Dibujos.Add(O);
		}
		for (int32 F = 0; F < 3; ++F)
		{
			FSlateApplication::Get().Tick(1.f / 60.f);
		}
		FMontaje Montaje{Pane, Pane->GuardarXml(FString(), 0, 2)};
		int32 Dibujos = M.Dibujos.Num();
		for (const UGraficoCanvas* P : Pane->CanvasArray)
		{
			Dibujos += P->Motor.Dibujos.Num();
		}
		if (M.Indicadores.Num() != 15 || Pane->CanvasArray.Num() != 6 || Dibujos != NumDibujos || D.Diarias.Num() != NumBarras)
		{
			Estado.SkipWithError("the pane does not hold 21 indicators and 50 drawings on the bars");
			return {};
		}
		return Montaje;
	}

	void Desmonta(UUserWidGrafico* Pane)
	{
		if (Pane)
		{
			Pane->ButCerrar();
			Pane->RemoveFromRoot();
		}
		FSlateApplication::Get().Reset();
		CollectGarbage();
	}

	bool Analiza(const FString& Texto)
	{
		const FXmlFile Archivo(Texto, EConstructMethod::ConstructFromBuffer);
		benchmark::DoNotOptimize(Archivo.GetRootNode());
		return Archivo.IsValid();
	}

	void CargarXml(benchmark::State& Estado)
	{
		const FMontaje Montaje = Monta(Estado);
		UUserWidGrafico* Pane = Montaje.Pane;
		if (!Pane)
		{
			return;
		}
		FGraficoMotorCanvas& M = Pane->GrafCanvas->Motor;
		std::vector<double> Suelos;
		std::vector<double> Tiempos;
		bool bBien = true;
		const int32 RepintadosAntes = Pane->Repintados;
		for (auto _ : Estado)
		{
			const auto A = std::chrono::steady_clock::now();
			bBien &= Analiza(Montaje.Documento);
			const auto B = std::chrono::steady_clock::now();
			Pane->CargarXml(Montaje.Documento, 1);
			const auto C = std::chrono::steady_clock::now();
			benchmark::DoNotOptimize(M.Indicadores.GetData());
			Suelos.push_back(std::chrono::duration<double>(B - A).count());
			Tiempos.push_back(std::chrono::duration<double>(C - B).count());
			Estado.SetIterationTime(Tiempos.back());
			// The replaced panes go with the frame's collection, outside the time.
			CollectGarbage();
		}
		// Every indicator computed on every bar of the document's range.
		bBien &= M.Indicadores.Num() == 15 && Pane->CanvasArray.Num() == 6 && M.Barras.Num() == NumBarras &&
		         !M.Indicadores[14]->Puntos.IsEmpty() && !Pane->CanvasArray[5]->Motor.Indicadores[0]->Puntos.IsEmpty();
		if (!bBien)
		{
			Estado.SkipWithError("the document did not read back whole");
		}
		const double S = Suelo::Mediana(Suelos);
		Estado.counters["suelo_us"] = S * 1e6;
		Estado.counters["x_suelo"] = S > 0.0 ? Suelo::Mediana(Tiempos) / S : 0.0;
		Estado.counters["bytes"] = static_cast<double>(Montaje.Documento.Len());
		// Repaints of the whole pane a read costs.
		Estado.counters["repintados"] = double(Pane->Repintados - RepintadosAntes) / double(Estado.iterations());
		Desmonta(Pane);
	}

	void GuardarXml(benchmark::State& Estado)
	{
		const FMontaje Montaje = Monta(Estado);
		UUserWidGrafico* Pane = Montaje.Pane;
		if (!Pane)
		{
			return;
		}
		std::vector<double> Suelos;
		std::vector<double> Tiempos;
		bool bIgual = true;
		for (auto _ : Estado)
		{
			const auto A = std::chrono::steady_clock::now();
			Analiza(Montaje.Documento);
			const auto B = std::chrono::steady_clock::now();
			const FString Texto = Pane->GuardarXml(FString(), 0, 2);
			const auto C = std::chrono::steady_clock::now();
			bIgual &= Texto.Len() == Montaje.Documento.Len();
			Suelos.push_back(std::chrono::duration<double>(B - A).count());
			Tiempos.push_back(std::chrono::duration<double>(C - B).count());
			Estado.SetIterationTime(Tiempos.back());
		}
		if (!bIgual)
		{
			Estado.SkipWithError("the document changed between writes");
		}
		const double S = Suelo::Mediana(Suelos);
		Estado.counters["suelo_us"] = S * 1e6;
		Estado.counters["x_suelo"] = S > 0.0 ? Suelo::Mediana(Tiempos) / S : 0.0;
		Estado.counters["bytes"] = static_cast<double>(Montaje.Documento.Len());
		Desmonta(Pane);
	}
}

BENCHMARK(CargarXml)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GuardarXml)->UseManualTime()->Unit(benchmark::kMicrosecond);
