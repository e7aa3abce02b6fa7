#include "Market/UserWidTickRow.h"

IMPLEMENT_KALV_CLASS(UUserWidTickRow) {}
