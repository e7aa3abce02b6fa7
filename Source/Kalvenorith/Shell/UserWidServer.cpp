#include "Shell/UserWidServer.h"

IMPLEMENT_KALV_CLASS(UUserWidServer) {}
