#pragma once

#include "CoreUObject/CoreUObject.h"

class UUserWidServerListaPeq;

// One multi-user room of the room list.
struct FDatosServidor
{
	int32 Id = 0;
	// Shown to the user and passed as the level options when joining.
	FString Nombre;
	FString Host;
	int32 Puerto = 0;
	int32 Usuarios = 0;
	int32 MaxUsuarios = 0;
	// The room's value; the default index names the room's logo too.
	FString ISIN;
	FString Plaza;
	// The room's entry in the HUD's list; never keeps it alive.
	TWeakObjectPtr<UUserWidServerListaPeq> Entrada;
};
