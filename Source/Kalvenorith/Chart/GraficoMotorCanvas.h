#pragma once

#include "Chart/GraficoMotor.h"

class UGraficoCanvas;

// The renderer of the 2D chart widget: the engine's texts go onto the canvas it is painting.
class FGraficoMotorCanvas : public FGraficoMotor
{
public:
	// Returns the advance for the next text: its width in the label font plus 4.
	int32 PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color) override;
	// A full repaint of the widget, unless one is pending.
	void Redibuja(int32 A, int32 B) override;
	// Repaints the header strip alone.
	void ActualizaBorde(int32 A, int32 B) override;
	// The header strip: the pane's indicator values, or the bar under the pointer, or the return.
	void PintaCabecera() override;

	// Caption of the header strip before the view's name: the site's name in capitals.
	FString TituloCabecera = TEXT("ZENDAVO");

	// The widget that shows this engine; null until it has one.
	UGraficoCanvas* Lienzo = nullptr;
};
