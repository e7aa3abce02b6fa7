#pragma once

#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "Http/HttpModule.h"

class UMeshAgenda;
class UMeshBoton;
class UTexture2D;
class FLectorCampos;

// The economic-calendar board of a level: a title, the day buttons of the current week and, below
// them, a scrolling list of the chosen day's events, today's recommendations and the upcoming
// dividends, painted on UMeshAgenda lines. It asks for today at start and for a day when its
// button is clicked; only the reply to the day asked for last rebuilds the list.
class AActorAgenda : public AActor
{
	DECLARE_KALV_CLASS(AActorAgenda, AActor)

public:
	AActorAgenda();

	// Reflected, in this order.
	TObjectPtr<USceneComponent> Root;
	TObjectPtr<UStaticMeshComponent> Monitor;
	// The scroll bar's thumb; shown while some line is hidden.
	TObjectPtr<UStaticMeshComponent> Scroll;
	// Width scale of the list lines.
	float TamaLista = 3.1f;
	FLinearColor ColorTexto = FLinearColor::White;
	FLinearColor ColorFondo = FLinearColor::Black;
	// Height between lines, and of one wheel step.
	float SaltoLista = 18.0f;
	float ListaYInit = -10.0f;
	// Divides the width scale of the title, day and bar buttons.
	float ListaDivTamX = 1.0f;
	// The day row stands at minus this height.
	float ListaSumoYBotones = -5.3f;

	TObjectPtr<UTexture2D> BanderaEspana;
	TObjectPtr<UTexture2D> BanderaUE;
	TObjectPtr<UTexture2D> BanderaAlemania;
	TObjectPtr<UTexture2D> BanderaUSA;
	TObjectPtr<UTexture2D> IconoAgenda;
	TObjectPtr<UMeshBoton> BotonTitulo;
	// Monday to Friday, then the bar behind them.
	TArray<TObjectPtr<UMeshBoton>> Botones;
	TArray<TObjectPtr<UMeshAgenda>> Filas;
	// Where the next line goes.
	float PosicionY = -3.0f;
	// Wheel steps the list is scrolled down.
	float PasosScroll = 0.0f;
	// Lines that were shown when placed.
	int32 FilasVisibles = 0;
	// The pointer or a finger is on the board: only then does the wheel scroll.
	bool ScrollActivo = false;
	// The thumb's height at the top of its travel.
	float ScrollYInit = -33.0f;
	FHttpModule* ModuloRed = nullptr;
	// The request whose reply may rebuild the list: the last one sent.
	FHttpRequestPtr PeticionVigente;

	void BeginPlay() override;

	void ClickedAgenda(UPrimitiveComponent* Actor, FKey ButtonPressed);
	void CustomOnBeginMouseOver(AActor* Actor);
	void CustomOnEndMouseOver(AActor* Actor);
	void CustomOnInputTouchBegin(ETouchIndex::Type FingerIndex, AActor* Actor);
	void CustomOnInputTouchEnd(ETouchIndex::Type FingerIndex, AActor* Actor);
	void CustomOnWheelDown();
	void CustomOnWheelUp();

	void CreaBotones();
	UMeshBoton* CreaBoton(const FString& Texto, int32 Ancho);
	void EnviaPeticion(const FString& Ruta, int32 Tipo);
	void RespuestaAgenda(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	// Reads a reply's three sections into new lines.
	void LeeAgenda(const FString& Texto);
	void CreaCabeceraAgenda();
	void CreaCabeceraRecomendaciones();
	void CreaCabeceraDividendos();
	void ColocaEvento(UMeshAgenda* Fila);
	void ColocaRecomendacion(UMeshAgenda* Fila);
	void ColocaDividendo(UMeshAgenda* Fila);

	// The Monday of the week of that date, at the same time of day.
	static FDateTime LunesDeLaSemana(const FDateTime& Dia);
	// The day button of a date's weekday: Saturday and Sunday take Friday's.
	static int32 BotonDelDia(const FDateTime& Dia);

private:
	// Places a line at PosicionY with that height, scale and step after it.
	void Coloca(UMeshAgenda* Fila, int32 TipoFila, int32 Alto, float EscalaY, float Despues);
	UMeshAgenda* NuevaFila();
	void MueveFilas(float Delta);
	void ColocaScroll();
};
