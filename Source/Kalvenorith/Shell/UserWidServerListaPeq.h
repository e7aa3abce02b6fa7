#pragma once

#include "UMG/UserWidget.h"

// The small list entry: a room of the room list (mode 0) or a favourite of the top menu's strip (mode 1).
class UUserWidServerListaPeq : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidServerListaPeq, UUserWidget)

public:
	static constexpr const TCHAR* Ruta = TEXT("/Game/Geometry/Meshes/WidServerListaPeq.WidServerListaPeq_C");

	int32 Modo = 0;
	// The favourite's index in the game instance's Favoritos.
	int32 Indice = 0;
	FString ISIN;
	FString Plaza;

	void PonFavorito(int32 NuevoIndice, FString NuevoISIN, FString NuevaPlaza);
};
