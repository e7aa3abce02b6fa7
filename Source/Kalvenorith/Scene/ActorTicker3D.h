#pragma once

#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/Components/TextRenderComponent.h"
#include "Engine/GameFramework/Actor.h"
#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"

class UTexture2D;

// The single-value 3D monitor: a monitor mesh with the value's logo and six texts (change, last
// price, ticker, volume, time of the last trade, long name), its screen coloured by the direction of
// the price in layouts 1 and 2. The level gives the value (ISIN, Plaza) and the layout (Tipo).
class AActorTicker3D : public AActor
{
	DECLARE_KALV_CLASS(AActorTicker3D, AActor)

public:
	AActorTicker3D();

	// Reflected, in this order; ISIN, Plaza and Tipo are editable per instance.
	// Element 0 carries the hover highlight, element 1 the colour of the price's direction.
	TObjectPtr<UStaticMeshComponent> Monitor;
	TObjectPtr<UStaticMeshComponent> Logo;
	// Empty: the monitor is inert (no request, no hover, no click).
	FString ISIN;
	FString Plaza;
	// Layout 0, 1 or 2; 1 and 2 also switch the screen's material by direction.
	int32 Tipo = 0;
	TObjectPtr<UTextRenderComponent> TextDif;
	TObjectPtr<UTextRenderComponent> TextUltimo;
	TObjectPtr<UTextRenderComponent> TextVolumen;
	TObjectPtr<UTextRenderComponent> TextHora;
	TObjectPtr<UTextRenderComponent> TextTicker;
	// Declared only; the long name is TextNombre1.
	TObjectPtr<UTextRenderComponent> TextNombre;
	TObjectPtr<UTextRenderComponent> TextNombre1;
	TObjectPtr<USceneComponent> Root;

	// The record kept as reference: its close is the change's base, a click shows it.
	FDatosGrafico DatosValor;
	int32 ValorRecibido = 0;
	// The screen material on: 0 rising, 1 falling (the mesh's own), 2 unchanged.
	int32 EstadoColor = 1;
	// The logo material and the ISIN it was made for: made again only when the value changes.
	TObjectPtr<UMaterialInstanceDynamic> MaterialLogo;
	FString ISINLogo;
	// What the game instance asked of the monitor, for the world set-up's checks.
	TArray<FString> Llamadas;

	void BeginPlay() override;
	void Tick(float DeltaSeconds) override;
	void NotifyActorOnClicked(FKey ButtonPressed = EKeys::LeftMouseButton) override;

	void ActualizaValor(FDatosGrafico Datos);
	void PideValor();
	void EnviaPeticion(const FString& Ruta, int32 Canal);
	void RespuestaValor(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	// Whether a quote belongs to the value the monitor shows (its ISIN and market).
	bool EsSuValor(const FDatosGrafico& Datos) const;

	void CustomOnBeginMouseOver(AActor* Actor);
	void CustomOnEndMouseOver(AActor* Actor);
	void CustomOnInputTouchBegin(ETouchIndex::Type FingerIndex, AActor* Actor);
	void NotifyActorRelease(AActor* Actor, FKey ButtonPressed);

	// "hh:mm:ss" of a date-time's time of day.
	static FString TextoHora(const FDateTime& Hora);
};
