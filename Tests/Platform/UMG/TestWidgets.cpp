/*
 * Registers the test widget classes and the handlers that are found by name, and defines the menu
 * counters.
 */
#include "TestWidgets.h"

IMPLEMENT_KALV_CLASS(UKalvTestPanel)
{
	KFUNC(ButCerrar);
	KFUNC(MouseDown);
	KFUNC(NombreCommitted);
	KFUNC(NombreChanged);
	KFUNC(ListaScrolled);
	KFUNC(DragDown);
	KFUNC(DragMove);
	KFUNC(DragDouble);
}
IMPLEMENT_KALV_CLASS(UKalvTestMenu) {}
IMPLEMENT_KALV_CLASS(UKalvOtherWidget) {}

int32 UKalvTestMenu::Constructions = 0;
int32 UKalvTestMenu::Destructions = 0;
