#pragma once

#include "UMG/UserWidget.h"

class UUserWidUser;

// A row of the followed and ignored users list; the room window builds its room rows from it too.
class UUserWidSiguiendo : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidSiguiendo, UUserWidget)

public:
	// The user's or the room's name and id.
	FString Nombre;
	int32 Id = 0;
	// The page that lists the user; none in the room list.
	TWeakObjectPtr<UUserWidUser> Pagina;
	// 0 followed, 1 ignored, 2 a room row.
	int32 ModoLista = 0;

	// Opens the user's page on their messages, or on the conversation with them.
	void ButNombre();
	void ButClick();
	// Takes the user off the row's list.
	void ButBorrar();
	// Joins the row's room.
	void ButConectar();
	// Makes the row a user row of its list.
	void Inicia();
	// Makes the row a room row: the room in use is marked and offers no join.
	void IniciaConectar(bool bEnUso);
};
