#include "Chart/GraficoCanvas.h"

IMPLEMENT_KALV_CLASS(UGraficoCanvas) {}

UGraficoCanvas::UGraficoCanvas() { Motor.Lienzo = this; }
