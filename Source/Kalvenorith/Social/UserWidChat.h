#pragma once

#include "Session/DatosGrafico.h"
#include "UMG/UserWidget.h"

class AGraficoStockActor;
class UUserWidChatMensajes;
class UUserWidgetVetana;
class UUserWidGrafico;

// The forum and chat content: a value's forum or the general forum.
class UUserWidChat : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidChat, UUserWidget)

public:
	FDatosGrafico Valor;
	FString ISIN;
	FString Plaza;
	TObjectPtr<UUserWidChatMensajes> ChatMensajes;
	TObjectPtr<UUserWidGrafico> GrafCanvas;
	// 1 a value's forum, 0 the general forum.
	int32 ForoValor = 1;
	// 0 while the forum's messages are on show.
	int32 TipoLista = 0;
	// The list reloads at its next refresh.
	bool Recargar = false;
	int32 IdUser = 0;
	FString IkUser;
	int32 TamanoTexto = 0;
	UUserWidgetVetana* VentanaPadre = nullptr;
	// The favourite buttons that were filled, by index, and the counts they showed.
	TArray<int32> BotonesFavoritos;
	// The 3D chart monitor that shows the window on its surface; null elsewhere.
	TWeakObjectPtr<AGraficoStockActor> Monitor;
	int32 Grande = 0;
	int32 Oscuro = 0;
	int32 IndiceFavoritos = 0;
	TArray<FString> Llamadas;

	void AplicaTema();
	void AplicaTamano();
	// Switches to that value's forum.
	void AbrirChatValor(FString ValorISIN, FString ValorPlaza, FString Nombre);
	// Sets the text of a child text block by name.
	void PonTextoHijo(const TCHAR* Nombre, const FString& Texto);
	// Lays the content out for a frame of that size (Marca 1) or an embedding (0).
	void AjustaTamano(float Ancho, float Alto, int32 Marca);
	// The last size it was laid out for.
	FVector2D TamanoAjustado = FVector2D(0, 0);
	void OcultaCajaChat();

	void NativeOnInitialized() override;

	void ButLista();
	void ButFoto();
	void CrearBotonesFavoritos();
	void EnviarPeticion(FString Ruta, int32 Tipo);
	void PonerTextoEntrada(FString Nombre);
	void RellenarBotonFavorito(int32 N);
};
