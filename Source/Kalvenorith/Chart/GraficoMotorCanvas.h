#pragma once

#include "Chart/GraficoMotor.h"

class UGraficoCanvas;

// The renderer of the 2D chart widget: the engine's texts go onto the canvas it is painting.
class FGraficoMotorCanvas : public FGraficoMotor
{
public:
	// Returns the advance for the next text: its width in the label font plus 4.
	int32 PintaTexto(int32 X, int32 Y, FString Texto, int32 Estilo, uint32 Color) override;

	// The widget that shows this engine; null until it has one.
	UGraficoCanvas* Lienzo = nullptr;
};
