/*
 * Lists the two fields of a player's net id for reflection.
 */
#include "Engine/GameFramework/OnlineReplStructs.h"

IMPLEMENT_KALV_STRUCT(FUniqueNetIdRepl)
{
	KPROP(Type);
	KPROP(Id);
}
