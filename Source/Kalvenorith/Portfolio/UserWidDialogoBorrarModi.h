#pragma once

#include "UMG/UserWidget.h"

// The create, rename and delete confirmations of portfolios and alarms.
class UUserWidDialogoBorrarModi : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidDialogoBorrarModi, UUserWidget)

public:
	TArray<FString> Llamadas;

	void AbrirCrearCartera();
	// The entry's id and the name the dialog shows.
	void AbrirBorrarCartera(int32 Id, FString Nombre);
	void AbrirRenombrarCartera(int32 Id, FString Nombre);
	void AbrirBorrarValor(int32 Id, FString Nombre);
	void AbrirBorrarResultado(int32 Id, FString Nombre);
	void ButCerrar();

private:
	void Abre(const TCHAR* Modo, int32 Id, const FString& Nombre);
};
