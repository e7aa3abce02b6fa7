#include "Market/FilaMercado.h"
