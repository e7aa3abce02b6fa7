#pragma once

#include "Chart/GraficoMotorCanvas.h"
#include "UMG/UserWidget.h"

// The 2D chart widget: the engine it shows, painted by the canvas renderer.
class UGraficoCanvas : public UUserWidget
{
	DECLARE_KALV_CLASS(UGraficoCanvas, UUserWidget)

public:
	UGraficoCanvas();

	FGraficoMotorCanvas Motor;
};
