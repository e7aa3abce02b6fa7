/*
 * Registers the user record's fields for reflection by name; Imagen and Textura are left out.
 */
#include "Social/DatosUsuario.h"

IMPLEMENT_KALV_STRUCT(FDatosUsuario)
{
	KPROP(Nombre);
	KPROP(Dato16);
	KPROP(IdUsuario);
	KPROP(Seguidores);
	KPROP(MensajesEnviados);
	KPROP(Votos);
	KPROP(Puntos);
	KPROP(Dato9);
	KPROP(LeIgnoran);
	KPROP(Dato13);
	KPROP(Avatar);
	KPROP(Conectado);
	KPROP(Donde);
	KPROP(Dato5);
	KPROP(Desde);
}
