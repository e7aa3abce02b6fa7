#pragma once

#include "Chart/GraficoMotor.h"

// The renderer of the 3D quote screen: its host paints the engine onto its own render target, and
// every text of the chart goes through this renderer's text operation. The screen's chart has a
// painter of its own (series, volume, frame, grid and levels), placed at the engine's origin.
class FGraficoMotorMesh : public FGraficoMotor
{
public:
	// Draws on Canvas and returns 0: the screen's texts advance nothing.
	int32 PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color) override;
	// The title line; none on a screen without a top margin.
	void PintaCabecera() override;
	// Updates RenderTarget when there is one; the quote screen sets none and repaints itself.
	void Redibuja(int32 A, int32 B) override;

	// The chart onto Destino: frame and grid, volume, series, title line and levels. Nothing
	// without bars. SinLineasPrecio leaves out the price lines, SinEjeIntradia the intraday axis.
	void PintaGrafico(UCanvas* Destino, int32 SinLineasPrecio, int32 SinEjeIntradia);
	// The strips around the panel and its right and bottom edges.
	void PintaMarco();
	// The price lines, about one every 120 pixels, and the time axis.
	void PintaRejilla(int32 SinLineasPrecio, int32 SinEjeIntradia);
	// The panel colours of the theme in FormatoDark (0 light, 1 dark); any other value leaves them.
	void PonTema();

	// Where PintaTexto puts a text, from its position, style and content.
	static FVector2D PosicionTexto(float X0, float Y0, const FString& Texto, int32 Estilo);
	// The typeface and size of a style.
	FName CaraEstilo(int32 Estilo) const;
	float TamanoEstilo(int32 Estilo) const;

	// Caption before the view's name: the site's name in capitals.
	FString TituloCabecera = TEXT("ZENDAVO");
};
