#include "Shell/UserWidWorkSpace.h"

IMPLEMENT_KALV_CLASS(UUserWidWorkSpace) { KPROP(Modo); }
