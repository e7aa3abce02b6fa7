#pragma once

#include "UMG/UserWidget.h"

// A row of a private conversation (Tipo 0, its text can be copied), of the list of conversations or
// of votes (1, a click opens the user's page) or of the news (2, a click opens the news link).
class UUserWidMenPrivado : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidMenPrivado, UUserWidget)

public:
	// 1: the larger text styles.
	int32 TextoGrande = 0;
	int32 Dark = 0;
	FString NombreUsuario;
	int32 IdUsuario = 0;
	FString Link;
	// Between a press and a release on "Border".
	bool Pulsado = false;
	TWeakObjectPtr<UUserWidget> Propietario;
	int32 Tipo = 0;

	// Binds the row's events by Tipo; each call binds them again.
	void Inicia();
	void AplicaTema();
	void AplicaEstiloTexto();
	// The message and the description as written: shown escaped, emoji as pictures.
	void PonMensaje(const FString& Texto);
	void PonDescripcion(const FString& Texto);
	const FString& TextoMensaje() const { return Mensaje; }

	// The style tables of the message and of the description.
	static FString TablaMensaje(bool bOscuro, bool bGrande);
	static FString TablaDescripcion(bool bOscuro, bool bGrande);

	// Reflected handlers.
	void ButCopiar();
	FEventReply BorderDown(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply BorderUp(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply MouseDow(FGeometry Geometria, const FPointerEvent& Evento);
	FEventReply MouseUp(FGeometry Geometria, const FPointerEvent& Evento);

private:
	void CierraCopia();
	FString Mensaje;
};
