#pragma once

#include "UMG/UserWidget.h"

class UUserWidMercado;

// The strip of action buttons shown under one row of a market list.
class UUserWidValorBotonRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidValorBotonRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidMercado> Lista;
	// The position of the strip's row in the list.
	int32 Indice = 0;
	// The kind of list shown; 10 the favourites.
	int32 TipoLista = 0;
	FString ISIN;
	FString Plaza;
	bool Construido = false;

	void NativeConstruct() override;

	void ButGrafico();
	void ButTicks();
	void ButChat();
	void ButMundo();
	void ButBorrar();
	void ButCerrar();
	void ButFavoritos();
	void ButAlarma();
};
