#pragma once

#include "UMG/UserWidget.h"

// A row of the followed and ignored users list; the room window builds its room rows from it too.
class UUserWidSiguiendo : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidSiguiendo, UUserWidget)

public:
	// The user's or the room's name and id.
	FString Nombre;
	int32 Id = 0;
	// 2 a room row.
	int32 ModoLista = 0;

	// Joins the row's room.
	void ButConectar();
	// Makes the row a room row: the room in use is marked and offers no join.
	void IniciaConectar(bool bEnUso);
};
