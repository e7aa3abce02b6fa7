// Linked into every test binary: the software GL driver keeps a few blocks of its own past exit
// now and then, which the leak checker would blame on whichever test drew the world last. Leaks
// anywhere else still fail the run.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }
