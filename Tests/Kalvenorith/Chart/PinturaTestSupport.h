#pragma once

#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoMotorCanvas.h"
#include "GraficoTestSupport.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/TextureRenderTarget2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace PruebaPintura
{
	using namespace PruebaGrafico;

	// A render target the tests paint into and read back.
	struct FLienzo
	{
		int32 W;
		int32 H;
		TObjectPtr<UTextureRenderTarget2D> Target;
		TArray<FColor> Pixeles;

		FLienzo(int32 InW, int32 InH)
		    : W(InW), H(InH), Target(UKismetRenderingLibrary::CreateRenderTarget2D(nullptr, InW, InH, RTF_RGBA8, FLinearColor::White))
		{
		}

		// The background first, as the chart widget fills it, then the painting.
		void Pinta(const FColor& Fondo, const std::function<void(UCanvas*)>& Pintura)
		{
			UCanvas* Canvas = nullptr;
			FVector2D Tamano;
			FDrawToRenderTargetContext Contexto;
			UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(nullptr, Target, Canvas, Tamano, Contexto);
			FCanvasTileItem Relleno(FVector2D(0, 0), FVector2D(W, H), FLinearColor(Fondo));
			Canvas->DrawItem(Relleno);
			Pintura(Canvas);
			UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(nullptr, Contexto);
			Pixeles.Reset();
			ASSERT_TRUE(Target->ReadPixels(Pixeles));
		}

		FColor En(int32 X, int32 Y) const
		{
			if (X < 0 || Y < 0 || X >= W || Y >= H || Pixeles.Num() != W * H)
			{
				return FColor(1, 2, 3, 4);
			}
			return Pixeles[Y * W + X];
		}

		// Kept in the suite's output folder for a look.
		void Guarda(const std::string& Nombre) const
		{
			const std::filesystem::path Carpeta = std::filesystem::path("test-output") / "chart";
			std::filesystem::create_directories(Carpeta);
			EXPECT_TRUE(Target->ExportToPng(FString((Carpeta / Nombre).string())));
		}
	};

	// C over the background at its own alpha, as translucent items land.
	inline FColor Sobre(const FColor& Fondo, const FColor& C)
	{
		const double A = C.A / 255.0;
		const auto Mezcla = [A](uint8 F, uint8 V) { return static_cast<uint8>(std::lround(V * A + F * (1.0 - A))); };
		return FColor(Mezcla(Fondo.R, C.R), Mezcla(Fondo.G, C.G), Mezcla(Fondo.B, C.B), 255);
	}

	inline FColor Sobre(const FColor& Fondo, const FLinearColor& C) { return Sobre(Fondo, C.ToFColor(true)); }

	// C covering a share of a pixel, as an edge that falls between pixels does.
	inline FColor Cubre(const FColor& Fondo, FColor C, double Parte)
	{
		C.A = static_cast<uint8>(std::lround(C.A * std::clamp(Parte, 0.0, 1.0)));
		return Sobre(Fondo, C);
	}

	// The row a one-pixel line at Y covers most, and how much of it.
	inline std::pair<int32, double> FilaDeLinea(float Y)
	{
		const double Resto = Y - std::floor(Y);
		return Resto <= 0.5 ? std::make_pair(static_cast<int32>(std::floor(Y)), 1.0 - Resto)
		                    : std::make_pair(static_cast<int32>(std::floor(Y)) + 1, Resto);
	}

	inline ::testing::AssertionResult Cerca(const FColor& Visto, const FColor& Esperado, int32 Tolerancia = 3)
	{
		const bool bCerca = std::abs(Visto.R - Esperado.R) <= Tolerancia && std::abs(Visto.G - Esperado.G) <= Tolerancia &&
		                    std::abs(Visto.B - Esperado.B) <= Tolerancia;
		if (bCerca)
		{
			return ::testing::AssertionSuccess();
		}
		return ::testing::AssertionFailure() << "seen " << U8(Visto.ToHex()) << ", expected " << U8(Esperado.ToHex());
	}

	// A chart engine with the canvas renderer drawing its own record, with the levels, positions
	// and alarms off so each test turns on what it probes.
	struct FGrafico
	{
		FGraficoMotorCanvas Motor;
		FDatosGrafico& D;

		FGrafico(int32 AnchoTotal, int32 AltoTotal) : D(Motor.DatosPropios)
		{
			Motor.Datos = &Motor.DatosPropios;
			D.Plaza = TEXT("55");
			D.ISIN = TEXT("ES0113900J37");
			Motor.FormatoLarge = 0;
			Motor.AnchoEscala = 54;
			Motor.AnchoTotal = static_cast<float>(AnchoTotal);
			Motor.AltoTotal = static_cast<float>(AltoTotal);
			Motor.Ancho = static_cast<float>(AnchoTotal - Motor.AnchoEscala);
			Motor.Alto = static_cast<float>(AltoTotal - 2 * Motor.MargenSuperior);
			Motor.MostrarUltimo = 0;
			Motor.MostrarPrimer = 0;
			Motor.VerPivotsPoint = 0;
			Motor.MostrarSoportes = 0;
			Motor.MostrarCarteras = 0;
			Motor.MostrarAlarmas = 0;
			Motor.MostrarPosiciones = 0;
			Motor.CheckTiempo = 0;
		}

		// Weekday bars from 3 June 2024 with the given opens and closes (high and low one above
		// and below), shown from a week before the first one.
		void Diarias(const std::vector<std::pair<float, float>>& AperturaCierre, int64 Volumen = 1000)
		{
			FDateTime Dia = Fecha(2024, 6, 3);
			for (const auto& [Apertura, Cierre] : AperturaCierre)
			{
				Laborable(Dia);
				FBarraGrafico B = Barra(Dia, Cierre, Volumen, std::max(Apertura, Cierre) + 1.0f, std::min(Apertura, Cierre) - 1.0f);
				B.Apertura = Apertura;
				D.Diarias.Add(B);
				Dia += FTimespan::FromDays(1);
			}
			VistaHistorica(D, Fecha(2024, 5, 27, 9), 3);
			D.Maximo = D.Diarias.Last().Maximo;
			D.Minimo = D.Diarias.Last().Minimo;
			Motor.Recalcula(0);
		}

		// One-minute closes of 10 June 2024 from 09:00, in an intraday view of that session.
		void Intradia(std::initializer_list<float> Cierres, int32 HastaMinuto = 510)
		{
			D.Historico = 0;
			D.Intervalo = 1;
			D.IntervaloFijo = true;
			D.PonHorarioSesion();
			int32 I = 0;
			for (const float C : Cierres)
			{
				D.Intradia.Add(Barra(Fecha(2024, 6, 10, 9) + FTimespan::FromMinutes(I++), C, 100, C + 0.05f, C - 0.05f));
			}
			D.IntradiaCargado = 1;
			D.FechaInicio = Fecha(2024, 6, 10, 9);
			D.FechaFin = Fecha(2024, 6, 10, 9) + FTimespan::FromMinutes(HastaMinuto);
			D.Ultimo = D.Intradia.Last().Cierre;
			Motor.Recalcula(0);
		}

		void Pinta(FLienzo& L)
		{
			L.Pinta(Motor.ColorFondo, [this](UCanvas* C) { Motor.PintaGrafico(C, 0, 0); });
		}

		int32 Y(float Precio) const { return static_cast<int32>(Motor.PrecioAY(Precio)); }

		// Weekday bars of a seeded random walk from 2 January 2024, each with a range and a volume.
		void Aleatoria(int32 Num, uint32 Semilla = 11)
		{
			SerieAleatoria(D, Num, Semilla);
			Motor.Recalcula(0);
		}
	};

	inline FLineaIndicador Linea(float Valor, uint32 Color, float Secundario = 0.0f)
	{
		FLineaIndicador L;
		L.Valor = Valor;
		L.ValorSecundario = Secundario;
		L.Color = Color;
		return L;
	}

	// An indicator of the kind with the lines given, added to the engine.
	inline FGraficoIndicador* Indicador(FGraficoMotor& M, int32 Tipo, const std::vector<FLineaIndicador>& Lineas)
	{
		FGraficoIndicador Plantilla;
		Plantilla.Indicador = Tipo;
		int32 I = 0;
		for (const FLineaIndicador& L : Lineas)
		{
			Plantilla.Lineas[I++] = L;
		}
		FGraficoIndicador* Nuevo = M.CreaIndicador(Plantilla);
		EXPECT_NE(Nuevo, nullptr);
		return Nuevo;
	}

	// An indicator's own pane under a chart: a widget and its engine in pane mode, on the chart's
	// record and time axis, with the chart's theme.
	struct FPanel
	{
		TObjectPtr<UGraficoCanvas> Widget;
		FGraficoMotorCanvas& Motor;
		FGraficoIndicador* Ind = nullptr;

		FPanel(FGrafico& Principal, int32 Tipo, const std::vector<FLineaIndicador>& Lineas, int32 Alto = 120)
		    : Widget(NewObject<UGraficoCanvas>()), Motor(Widget->Motor)
		{
			const FGraficoMotor& P = Principal.Motor;
			Motor.Datos = P.Datos;
			Motor.PanelIndicador = 1;
			Motor.Modo3D = 0;
			Motor.MargenSuperior = 0;
			Motor.FormatoLarge = 0;
			Motor.FormatoDark = P.FormatoDark;
			Motor.ColorTexto = P.ColorTexto;
			Motor.ColorFondo = P.ColorFondo;
			Motor.ColorFondoGra = P.ColorFondoGra;
			Motor.AnchoEscala = P.AnchoEscala;
			Motor.AnchoTotal = P.AnchoTotal;
			Motor.AltoTotal = static_cast<float>(Alto);
			Motor.Ancho = P.Ancho;
			Motor.Alto = 20.0f;
			Ind = Indicador(Motor, Tipo, Lineas);
			if (Ind)
			{
				Ind->Panel = Widget.Get();
				Ind->Datos = P.Datos;
				Ind->Calcula(P.Barras);
			}
		}

		void Pinta(FLienzo& L)
		{
			L.Pinta(Motor.ColorFondo, [this](UCanvas* C) { Motor.PintaGrafico(C, 0, 0); });
		}

		// Outputs of one value per bar of the chart, in place of the computed ones.
		static TArray<FBarraGrafico> Serie(const FGrafico& Principal, std::initializer_list<float> Valores)
		{
			TArray<FBarraGrafico> Puntos;
			int32 I = 0;
			for (const float V : Valores)
			{
				FBarraGrafico P;
				P.Fecha = Principal.Motor.Barras[I].Fecha;
				P.PosicionX = Principal.Motor.Barras[I].PosicionX;
				P.Cierre = V;
				Puntos.Add(P);
				++I;
			}
			return Puntos;
		}

		float Y(float Valor) const { return Motor.PrecioAY(Valor); }
	};
}
