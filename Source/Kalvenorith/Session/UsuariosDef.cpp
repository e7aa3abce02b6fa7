/*
 * Reflects every field of the user record; renaming one also changes its key in the JSON text.
 */
#include "Session/UsuariosDef.h"

IMPLEMENT_KALV_STRUCT(FUsuariosDef)
{
	KPROP(NombreUser);
	KPROP(MyReplicatedId);
	KPROP(Icono);
	KPROP(IdUser);
	KPROP(Avatar);
	KPROP(AvatarColor);
	KPROP(AvatarCamisa);
	KPROP(AvatarChaqueta);
	KPROP(AvatarPantalon);
	KPROP(AvatarGafas);
	KPROP(AvatarPelo);
	KPROP(AvatarZapato);
	KPROP(TrEsp);
	KPROP(Email);
}
