#include "ShellTestSupport.h"

IMPLEMENT_KALV_CLASS(UJuegoShellPrueba)
{
	KFUNC(GuardarPartida);
	KFUNC(BorrarDeepLink);
}

// The software GL driver keeps a few blocks of its own past a world render now and then; leaks
// anywhere else still fail the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }
