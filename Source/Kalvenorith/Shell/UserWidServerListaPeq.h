#pragma once

#include "UMG/UserWidget.h"

// The small list entry: a room of the room list (kind 0) or a favourite of the top menu's strip (kind 1).
class UUserWidServerListaPeq : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidServerListaPeq, UUserWidget)

public:
	static constexpr const TCHAR* Ruta = TEXT("/Game/Geometry/Meshes/WidServerListaPeq.WidServerListaPeq_C");

	int32 Tipo = 0;
	// The room's id (kind 0), or the favourite's index in the game instance's Favoritos (kind 1).
	int32 Indice = 0;
	FString ISIN;
	FString Plaza;

	void NativeConstruct() override;

	void PonFavorito(int32 NuevoIndice, FString NuevoISIN, FString NuevaPlaza);
	void ButClick();
};
