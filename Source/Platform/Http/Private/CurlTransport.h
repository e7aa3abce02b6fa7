#pragma once

#include "Http/HttpTransport.h"

// libcurl's global state: set up once, before the first transport, and torn down with the module.
void KalvCurlGlobalInit();
void KalvCurlGlobalCleanup();

// The real transport: libcurl's multi interface, driven from the game thread by Poll and Wait.
TSharedPtr<IHttpTransport> KalvMakeCurlTransport();
