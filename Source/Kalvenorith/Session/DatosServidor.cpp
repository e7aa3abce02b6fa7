#include "Session/DatosServidor.h"
