// What a value search's reply costs until its rows are on the screen.
// RespuestaValores: a reply of 200 values read into rows of the window's row layout and the frame
// that lays them out and paints them, against making 200 empty rows of the same layout, putting
// them into the same list of another window and laying that frame out, in the same run.
// "x_suelo" is the median time over the floor's.
#include "Market/UserWidBuscar.h"
#include "Market/UserWidBuscarRow.h"
#include "Shell/ShellUtil.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMGSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
	// A reply as the HTTP module hands it over: status 200 and a body.
	class FRespuestaFija final : public IHttpResponse
	{
	public:
		explicit FRespuestaFija(const FString& Texto) : Cuerpo(Texto) {}
		int32 GetResponseCode() const override { return 200; }
		FString GetContentAsString() const override { return Cuerpo; }
		FString GetURL() const override { return FString(); }
		FString GetURLParameter(const FString&) const override { return FString(); }
		FString GetHeader(const FString&) const override { return FString(); }
		TArray<FString> GetAllHeaders() const override { return {}; }
		FString GetContentType() const override { return TEXT("text/plain"); }
		uint64 GetContentLength() const override { return 0; }
		const TArray<uint8>& GetContent() const override { return Bytes; }

	private:
		FString Cuerpo;
		TArray<uint8> Bytes;
	};

	constexpr int32 NumFilas = 200;

	// One frame as the terminal shows it: laid out, then painted (painting also ends the frame's
	// list of widgets to repaint, which would otherwise grow from one iteration to the next).
	void Fotograma()
	{
		FSlateApplication::Get().Tick(1.f / 60.f);
		FKalvWidgetLayer::PaintNow();
	}

	FString Respuesta()
	{
		FString T = FString::FromInt(NumFilas) + TEXT("[");
		for (int32 I = 0; I < NumFilas; ++I)
		{
			T += FString::Printf(TEXT("Valor numero %d SA[V%d[%s%d,%02d[ES%010d[%s["), I, I, I % 3 == 0 ? TEXT("-") : TEXT(""), I % 7,
			    I % 100, I, I % 4 == 0 ? TEXT("145") : TEXT("55"));
		}
		return T;
	}

	UUserWidBuscar* Ventana(FVector2D Donde)
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetBuscarValor.WidgetBuscarValor_C"));
		UUserWidBuscar* V = CreateWidget<UUserWidBuscar>(static_cast<UObject*>(nullptr), Clase);
		V->AddToViewport(0);
		V->SetPositionInViewport(Donde);
		V->SetDesiredSizeInViewport(FVector2D(520, 480));
		return V;
	}

	void RespuestaValores(benchmark::State& Estado)
	{
		FSlateApplication::Get().Reset();
		FSlateApplication::Get().SetViewportSize(FIntPoint(1100, 500));
		GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
		GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
		UUserWidBuscar* Buscar = Ventana(FVector2D(0, 0));
		UUserWidBuscar* Suelo = Ventana(FVector2D(540, 0));
		UClass* ClaseFila = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetValorBuscar.WidgetValorBuscar_C"));
		UPanelWidget* ListaSuelo = ShellUtil::Hijo<UPanelWidget>(Suelo, TEXT("ScrollValores"));
		Fotograma();
		const FHttpResponsePtr Cuerpo = MakeShared<FRespuestaFija>(Respuesta());
		std::vector<double> Tiempos;
		std::vector<double> Suelos;
		for (auto _ : Estado)
		{
			const auto A = std::chrono::steady_clock::now();
			// The floor: the same number of rows of the same layout, empty, into the same list.
			while (ListaSuelo->GetChildrenCount() > 2)
			{
				ListaSuelo->RemoveChildAt(ListaSuelo->GetChildrenCount() - 1);
			}
			for (int32 I = 0; I < NumFilas; ++I)
			{
				ListaSuelo->AddChild(CreateWidget<UUserWidget>(static_cast<UObject*>(nullptr), ClaseFila));
			}
			Fotograma();
			const auto B = std::chrono::steady_clock::now();
			Buscar->RespuestaValores(nullptr, Cuerpo, true);
			Fotograma();
			const auto C = std::chrono::steady_clock::now();
			Suelos.push_back(std::chrono::duration<double>(B - A).count());
			Tiempos.push_back(std::chrono::duration<double>(C - B).count());
			Estado.SetIterationTime(Tiempos.back());
			CollectGarbage();
		}
		if (Buscar->FilasValores.Num() != NumFilas || ListaSuelo->GetChildrenCount() != NumFilas + 2)
		{
			Estado.SkipWithError("the reply did not make its rows");
		}
		const auto Mediana = [](std::vector<double> T)
		{
			std::nth_element(T.begin(), T.begin() + static_cast<std::ptrdiff_t>(T.size() / 2), T.end());
			return T.empty() ? 0.0 : T[T.size() / 2];
		};
		const double S = Mediana(Suelos);
		Estado.counters["suelo_us"] = S * 1e6;
		Estado.counters["x_suelo"] = S > 0.0 ? Mediana(Tiempos) / S : 0.0;
		Estado.counters["filas"] = Buscar->FilasValores.Num();
		Buscar->RemoveFromParent();
		Suelo->RemoveFromParent();
		FSlateApplication::Get().Reset();
		CollectGarbage();
	}
}

BENCHMARK(RespuestaValores)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);
