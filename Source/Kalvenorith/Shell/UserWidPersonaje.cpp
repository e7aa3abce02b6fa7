/*
 * Registers the widget class and exposes its Modo by name.
 */
#include "Shell/UserWidPersonaje.h"

IMPLEMENT_KALV_CLASS(UUserWidPersonaje) { KPROP(Modo); }
