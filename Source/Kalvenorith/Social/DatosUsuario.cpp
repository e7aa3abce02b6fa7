#include "Social/DatosUsuario.h"

IMPLEMENT_KALV_STRUCT(FDatosUsuario)
{
	KPROP(Nombre);
	KPROP(IdUsuario);
	KPROP(Avatar);
	KPROP(Conectado);
	KPROP(Donde);
}
