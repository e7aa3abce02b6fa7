#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/GameFramework/OnlineReplStructs.h"

// The user record; also the JSON text exchanged with the server, field names as keys.
struct FUsuariosDef
{
	DECLARE_KALV_STRUCT(FUsuariosDef)

	FString NombreUser;
	// The local player's net id, copied in at login.
	FUniqueNetIdRepl MyReplicatedId;
	// Address of the user's photo.
	FString Icono;
	// 0: no user.
	int32 IdUser = 0;
	int32 Avatar = 0;
	int32 AvatarColor = 0;
	int32 AvatarCamisa = 0;
	int32 AvatarChaqueta = 0;
	int32 AvatarPantalon = 0;
	int32 AvatarGafas = 0;
	int32 AvatarPelo = 0;
	int32 AvatarZapato = 0;
	// Sent as stored with the 3D-scene requests ("&hif=") and the price update ("&bhes=").
	int32 TrEsp = 0;
	FString Email;
};
