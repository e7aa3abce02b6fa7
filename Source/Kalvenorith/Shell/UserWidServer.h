#pragma once

#include "UMG/UserWidget.h"

// The room window: every room of the list with its logo and users, and the way out to play alone.
class UUserWidServer : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidServer, UUserWidget)

public:
	static constexpr const TCHAR* RutaFila = TEXT("/Game/Geometry/Meshes/WidServerRow.WidServerRow_C");

	void NativeConstruct() override;

	// Leaves the room in use for the home level.
	void ButSolo();
	void ButCerrar();
};
