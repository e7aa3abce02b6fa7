// Applies arbitrary text as a chart document to a chart pane, as a shared chart (mode 0) and as a
// restored window (mode 1), then writes the pane's document and reads that back: whatever came in,
// the pane holds no more than a document may bring, only settings a user can make, and writes a
// document that reads back to the same indicators and drawings.
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Core/Logging.h"
#include "UMG/SlateApplication.h"
#include "Xml/XmlParser.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
	void Require(bool bCondition)
	{
		if (!bCondition)
		{
			std::abort();
		}
	}

	// One pane for the whole run, with a year of daily bars loaded.
	UUserWidGrafico* Pane()
	{
		static UUserWidGrafico* Unico = []
		{
			FSlateApplication::Get().SetViewportSize(FIntPoint(1280, 800));
			UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
			UUserWidGrafico* P = Cast<UUserWidGrafico>(CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), Clase));
			Require(P != nullptr);
			P->AddToRoot();
			P->AddToViewport(0);
			// Small, so its charts paint quickly.
			P->SetDesiredSizeInViewport(FVector2D(420, 320));
			FDatosGrafico Valor;
			Valor.ISIN = TEXT("ES0113900J37");
			Valor.Plaza = TEXT("55");
			Valor.Historico = 1;
			P->PonerDatos(Valor);
			Require(P->GrafCanvas && P->GrafCanvas->Motor.Datos);
			FDatosGrafico& D = *P->GrafCanvas->Motor.Datos;
			FDateTime Dia(2024, 1, 2);
			for (int32 I = 0; I < 250; ++I, Dia += FTimespan::FromDays(1))
			{
				FBarraGrafico& B = D.Diarias.AddDefaulted_GetRef();
				B.Fecha = Dia;
				B.Apertura = B.Cierre = 10.0f + float(I % 17) * 0.1f;
				B.Maximo = B.Cierre + 0.2f;
				B.Minimo = B.Cierre - 0.2f;
				B.Volumen = 1000 + I;
			}
			D.HistoricoCargado = 1;
			for (int32 F = 0; F < 3; ++F)
			{
				FSlateApplication::Get().Tick(1.f / 60.f);
			}
			return P;
		}();
		return Unico;
	}

	void Cuenta(UUserWidGrafico* P, int32& Indicadores, int32& Dibujos)
	{
		const auto Comprueba = [](const FDatosDibujo& D)
		{
			Require(D.PenWidth >= 1 && D.PenWidth <= 4 && D.PenEstilo >= 0 && D.PenEstilo <= 4);
			Require(D.TextoSize >= 8 && D.TextoSize <= 18);
			Require(std::isfinite(D.entryStartY) && std::isfinite(D.endPointY) && std::isfinite(D.startPuntoPara));
		};
		const auto Linea = [](const FGraficoIndicador& I)
		{
			for (const FLineaIndicador& L : I.Lineas)
			{
				Require(L.Grosor >= 1 && L.Grosor <= 4 && L.Estilo >= 0 && L.Estilo <= 4);
				Require(std::isfinite(L.Valor) && std::isfinite(L.ValorSecundario));
			}
		};
		const FGraficoMotorCanvas& M = P->GrafCanvas->Motor;
		Indicadores = M.Indicadores.Num() + P->CanvasArray.Num();
		Dibujos = M.Dibujos.Num();
		for (const FGraficoIndicador* I : M.Indicadores)
		{
			Linea(*I);
		}
		for (const FDatosDibujo* D : M.Dibujos)
		{
			Comprueba(*D);
		}
		for (const UGraficoCanvas* C : P->CanvasArray)
		{
			Require(C->Motor.Indicadores.Num() == 1);
			Linea(*C->Motor.Indicadores[0]);
			Dibujos += C->Motor.Dibujos.Num();
			for (const FDatosDibujo* D : C->Motor.Dibujos)
			{
				Comprueba(*D);
			}
		}
		Require(Indicadores <= UUserWidGrafico::MaximoIndicadoresDocumento && Dibujos <= UUserWidGrafico::MaximoDibujosDocumento);
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	// The pane's warnings about requests it cannot send (there is no game) would drown the run.
	FLogSink::SetConsoleOutput(false);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Texto(std::string(reinterpret_cast<const char*>(Data), Size));
	UUserWidGrafico* P = Pane();
	for (const int32 Modo : {0, 1})
	{
		P->CargarXml(Texto, Modo);
		int32 Indicadores = 0;
		int32 Dibujos = 0;
		Cuenta(P, Indicadores, Dibujos);
		// What the pane writes is a document, and it reads back to as much as the pane holds.
		const FString Escrito = P->GuardarXml(FString(), 0, 2);
		Require(FXmlFile(Escrito, EConstructMethod::ConstructFromBuffer).IsValid());
		P->CargarXml(Escrito, 0);
		int32 Otra = 0;
		int32 OtrosDibujos = 0;
		Cuenta(P, Otra, OtrosDibujos);
		Require(Otra == Indicadores && OtrosDibujos == Dibujos);
	}
	CollectGarbage();
	return 0;
}
