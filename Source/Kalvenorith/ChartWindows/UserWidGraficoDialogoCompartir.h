#pragma once

#include "UMG/UserWidget.h"

class UUserWidGrafico;

// The dialog that shares a pane's chart with a comment (mode 0) or saves its set-up as a named
// configuration (mode 1). It stays open until the upload's reply closes it.
class UUserWidGraficoDialogoCompartir : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidGraficoDialogoCompartir, UUserWidget)

public:
	TWeakObjectPtr<UUserWidGrafico> Grafico;
	int32 Modo = 0;

	// The refusal of a text, empty when it may be sent.
	static FString Rechazo(int32 Modo, const FString& Texto);
	// The warning a text being typed gets, empty when none.
	static FString Aviso(int32 Modo, const FString& Texto);

	void NativeConstruct() override;

	void ButCerrar();
	void ButOK();
	void ButCheckCompartir(bool bMarcado);
	void OnLoginTextChanged(const FText& Texto);
};
