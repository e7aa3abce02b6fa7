#pragma once

#include "Session/ZendavoGameInstance.h"

// The game instance that runs: the functions the code calls by name on it, and the save.
class UZendavoGameInstanceBP : public UZendavoGameInstance
{
	DECLARE_KALV_CLASS(UZendavoGameInstanceBP, UZendavoGameInstance)

public:
	// The save slot of the user's state.
	static constexpr const TCHAR* RanuraPartida = TEXT("ZendavoPartida");

	// Restores the saved members; a missing or damaged save leaves the defaults.
	void CargarPartida();
	// Writes the saved members; the password goes to the credential store only.
	void GuardarPartida();
	// The chart defaults travel inside VenGraficoIns, so saving them is a save.
	void GuardarDefectoGrafico();
	// A followed deep link is consumed.
	void BorrarDeepLink();
};
