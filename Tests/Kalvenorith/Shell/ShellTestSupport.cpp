/*
 * Registers the test game instance's class and its two counting functions.
 */
#include "ShellTestSupport.h"

IMPLEMENT_KALV_CLASS(UJuegoShellPrueba)
{
	KFUNC(GuardarPartida);
	KFUNC(BorrarDeepLink);
}
