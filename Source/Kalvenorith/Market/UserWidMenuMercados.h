#pragma once

#include "UMG/UserWidget.h"

class UUserWidMercado;

// The markets menu of a market list: each choice is the list's own handler of that name.
class UUserWidMenuMercados : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMenuMercados, UUserWidget)

public:
	TWeakObjectPtr<UUserWidMercado> Lista;

	void NativeConstruct() override;

	void ButBME();
	void ButContinuo();
	void ButDowJones();
	void ButIbex35();
	void ButMAB();
	void ButNasdaq();

private:
	bool bConstruido = false;
};
