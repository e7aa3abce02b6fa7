// What the tests of the scene's screens share: a recording of what a paint drew, its texts found
// by content, the records and pages a screen is given, and where the pictures go.
#pragma once

#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "Session/DatosGrafico.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace PruebaEscena
{
	// What is drawn on the shared canvas while it lives.
	struct FGrabacion : FCanvasItemRecording
	{
		FGrabacion() { UCanvas::GetSharedCanvas()->Recording = this; }
		~FGrabacion() { UCanvas::GetSharedCanvas()->Recording = nullptr; }
		FGrabacion(const FGrabacion&) = delete;
		FGrabacion& operator=(const FGrabacion&) = delete;

		// The first text item of that content, or null.
		const FCanvasTextItem* Texto(const FString& Contenido) const
		{
			for (const FCanvasTextItem* T : Items<FCanvasTextItem>())
			{
				if (T->Text.ToString() == Contenido)
				{
					return T;
				}
			}
			return nullptr;
		}

		// Every text item's content.
		TArray<FString> Textos() const
		{
			TArray<FString> Todos;
			for (const FCanvasTextItem* T : Items<FCanvasTextItem>())
			{
				Todos.Add(T->Text.ToString());
			}
			return Todos;
		}

		// The solid tiles of that colour, in the order drawn.
		TArray<const FCanvasTileItem*> Rellenos(const FLinearColor& Color) const
		{
			TArray<const FCanvasTileItem*> Salida;
			for (const FCanvasTileItem* T : Items<FCanvasTileItem>())
			{
				if (T->Color.Equals(Color, 1.0e-3f) && (T->Texture == nullptr || T->Texture == GWhiteTexture))
				{
					Salida.Add(T);
				}
			}
			return Salida;
		}
	};

	// Where a text's right edge lies.
	inline double Derecha(const FCanvasTextItem& T) { return T.Position.X + T.MeasureText().X; }

	// A quote of a value: its names, last price and previous close, last traded at that time.
	inline FDatosGrafico Cotizacion(float Ultimo, float Anterior, const FDateTime& Hora = FDateTime(2024, 3, 5, 10, 15, 30),
	    const TCHAR* ISIN = TEXT("ES0113900J37"), const TCHAR* Plaza = TEXT("55"))
	{
		FDatosGrafico V;
		V.ISIN = ISIN;
		V.Plaza = Plaza;
		V.Nombre = TEXT("EJEMPLO");
		V.NombreLargo = TEXT("EJEMPLO SA");
		V.TipoValor = TEXT("101");
		V.Ultimo = Ultimo;
		V.Anterior = Anterior;
		V.Maximo = std::max(Ultimo, Anterior) + 0.1f;
		V.Minimo = std::min(Ultimo, Anterior) - 0.1f;
		V.Volumen = 1234567;
		V.FechaHora = Hora;
		V.Venta = Ultimo + 0.01f;
		V.VentaVolumen = 1500;
		V.Compra = Ultimo - 0.01f;
		V.CompraVolumen = 2500;
		return V;
	}

	// Today's intraday page of 5 March 2024: Minutos one-minute bars from 09:00, the price walking
	// from Desde by Paso a bar with a swell of Ola either way, 100 traded a bar (or Volumen when given).
	inline FString PaginaIntradia(int32 Minutos, float Desde, float Paso, int64 Volumen = 100, float Ola = 0.0f)
	{
		FString T = TEXT("{05/03/2024[");
		const FDateTime Inicio(2024, 3, 5, 9, 0, 0);
		for (int32 I = 0; I < Minutos; ++I)
		{
			const float P = Desde + Paso * static_cast<float>(I) + (I % 7 < 4 ? 0.0f : -0.5f * Paso) + Ola * std::sin(I / 4.0f);
			const auto N = [](float V) { return FString::Printf(TEXT("%.2f"), static_cast<double>(V)).Replace(TEXT("."), TEXT(",")); };
			T += FString::Printf(TEXT("%s[%s[%s[%s[%lld[%s["), *N(P), *N(P), *N(P + 0.05f), *N(P - 0.05f), static_cast<long long>(Volumen),
			    *(Inicio + FTimespan::FromMinutes(I)).ToString(TEXT("%d/%m/%Y %H:%M:%S")));
		}
		return T + TEXT("}");
	}

	// The path of a picture of that name: in KALV_SHOT_DIR when it is set, else the tests' own folder.
	inline FString Captura(const char* Nombre)
	{
		const char* Destino = std::getenv("KALV_SHOT_DIR");
		const std::filesystem::path Carpeta =
		    Destino && *Destino ? std::filesystem::path(Destino) : std::filesystem::path("test-output") / "escena";
		std::filesystem::create_directories(Carpeta);
		return FString((Carpeta / Nombre).string().c_str());
	}

	inline bool Guarda(UTextureRenderTarget2D* Textura, const char* Nombre)
	{
		const FString Ruta = Captura(Nombre);
		return Textura &&
		       UKismetRenderingLibrary::ExportRenderTarget(nullptr, Textura, FPaths::GetPath(Ruta), FPaths::GetCleanFilename(Ruta));
	}
}
