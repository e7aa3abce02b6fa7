#pragma once

#include "Chart/GraficoMotorMesh.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Http/HttpModule.h"
#include "Session/DatosGrafico.h"

class UCanvas;
class UMaterialInstanceDynamic;
class UTexture2D;
class UTextureRenderTarget2D;
class UZendavoGameInstance;

// A live screen of one value on a mesh of the scene: the value's quote panel and, for the kinds
// that have one, its chart, painted into a texture that the mesh's material shows. It fetches the
// value's quote and series itself and repaints on every live quote. Kinds (Tipo): 0 and 2 large
// panels, 1 large with a chart, 3 compact with a chart, 4 a row, 5 compact with a low chart, 6
// compact with the ask and bid boxes, 7 the same with a chart whose layout is kept across values.
class UMeshCotizacion : public UStaticMeshComponent
{
	DECLARE_KALV_CLASS(UMeshCotizacion, UStaticMeshComponent)

public:
	UMeshCotizacion();

	// Reflected, in this order.
	int32 Tipo = 1;
	// Editable only.
	TObjectPtr<UMeshCotizacion> Monitor;
	// Panel backgrounds: below, equal to and above the previous close.
	TObjectPtr<UTexture2D> FondoRojo;
	TObjectPtr<UTexture2D> FondoAzul;
	TObjectPtr<UTexture2D> FondoVerde;
	FString ISIN;
	FString Plaza;
	// 0 line, 2 candles, 4 area, 5 Heikin-Ashi.
	int32 TipoGrafico = 4;
	// 1: line and area take the colour of the shown period's direction.
	int32 TipoMontana = 1;
	// 1: Imagen is also drawn as an icon before the name.
	int32 IconoSi = 0;
	int32 TamaX = 1200;
	int32 TamaY = 320;
	// 1: a 90-pixel header band above the panel.
	int32 Cabecera = 0;
	FLinearColor ColorGrafico = FLinearColor(FColor(0, 100, 200, 40));
	FLinearColor ColorLinea = FLinearColor(FColor(0, 0, 200, 255));
	FLinearColor ColorTexto = FLinearColor(FColor(255, 255, 255, 255));
	FLinearColor ColorLineaGrafico = FLinearColor(FColor(0, 100, 255, 255));
	FLinearColor ColorFondo = FLinearColor(FColor(0, 0, 40, 255));
	// Editable only.
	FLinearColor ColorFondo1 = FLinearColor(FColor(58, 58, 8, 255));
	// The value's logo.
	TObjectPtr<UTexture2D> Imagen;

	// The chart engine; once the screen is pointed at a value with loading it draws Datos.
	FGraficoMotorMesh Grafico;
	FDatosGrafico Datos;
	TObjectPtr<UTextureRenderTarget2D> Textura;
	// 0 until the first record after PonValor is taken into Datos.
	int32 Iniciado = 0;
	// 1 once the chart layout is set; only kind 7 keeps it.
	int32 Configurado = 0;
	int32 MaterialPuesto = 0;
	int32 TipoMaterial = 0;
	FHttpModule* ModuloRed = nullptr;
	bool Encima = false;
	bool Pulsado = false;
	// When the press began, in FRelojEscena units.
	int64 TiempoPulsado = 0;
	// The period code or day count waiting for a series reply.
	int32 PeriodoPendiente = 0;
	// Written by the ticker wall: the row shows the bid in place of the volume.
	int32 VerCompra = 0;
	// The row's change flash (ARGB) and when it ends, in world seconds; 0 none.
	uint32 ColorFlash = 0;
	float TiempoFlash = 0.0f;
	// Places kept by the ticker wall and the Madrid board.
	float PosicionY = 0.0f;
	int32 PosicionLista = 0;

	// The reply channels.
	enum ECanal : int32
	{
		CanalValor = 0,
		CanalHistorico = 1,
		CanalIntradia = 2,
		CanalIntradiaDias = 3,
	};

	// Points the screen at a value; SinCarga 0 also paints it and requests its series.
	void PonValor(FDatosGrafico Valor, int32 SinCarga);
	// Applies a quote and repaints; Forzar 1 redraws the chart as well.
	void ActualizaValor(FDatosGrafico Valor, int32 Forzar);
	// Asks for the quote of ISIN on Plaza; a code of five characters or fewer asks for nothing.
	void PideValor();
	// Creates the texture when needed and shows it on the slot through a material of that kind.
	UMaterialInstanceDynamic* PonMaterial(int32 TipoMat, int32 Slot);
	void PonPeriodoHistorico(int32 Codigo);
	void PonDiasIntradia(int32 Dias);
	// "Linea", "Velas", "Area" or "Heiken Ashi", letter case ignored; the next forced repaint shows it.
	void PonTipoGrafico(FString Nombre);
	// One request; a path that is no absolute address goes to the data server. Nothing is sent for
	// a channel other than 0 to 3.
	void EnviaPeticion(FString Ruta, int32 Canal);

	void RespuestaValor(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaHistorico(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaIntradia(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);
	void RespuestaIntradiaDias(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado);

	// The quote panel in the row (Tipo 4) or the screen layout; true when the last price changed.
	bool PintaCotizacion(FDatosGrafico Valor, int32 X, int32 Y, UCanvas* Canvas, int32 Forzar);

	// Reflected; bound to the component's own pointer events.
	void CustomOnBeginMouseOverSkel(UPrimitiveComponent* Actor);
	void CustomOnEndMouseOverSkel(UPrimitiveComponent* Actor);
	void CustomOnInputTouchBegin(ETouchIndex::Type FingerIndex, UPrimitiveComponent* Actor);
	void CustomOnInputTouchEnd(ETouchIndex::Type FingerIndex, UPrimitiveComponent* Actor);
	void NotifyActorOnClicked(UPrimitiveComponent* Actor, FKey ButtonPressed);
	void NotifyActorRelease(UPrimitiveComponent* Actor, FKey ButtonPressed);

	// Whether the kind carries a chart: 1, 3, 5 and 7.
	bool TieneGrafico() const;
	// The record the chart draws; Datos when it is pointed at none.
	FDatosGrafico& Dibujado();

private:
	UZendavoGameInstance* Juego() const;
	// A repaint with a copy of Datos.
	void Repinta(int32 Forzar);
	// The theme's rising, falling or unchanged colour of a value against its reference.
	FLinearColor Cambio(float Valor, float Referencia) const;
	void PintaFila(UCanvas* Canvas, int32 X, int32 Y);
	void PintaPantalla(UCanvas* Canvas, int32 X, int32 Y);
	// The series page of the kind for a value, as an absolute address; empty when its codes cannot
	// go into an address.
	FString RutaSerie(int32 Canal, const FString& ValorISIN, const FString& ValorPlaza) const;
	void PideSerie(int32 Canal, const FString& ValorISIN, const FString& ValorPlaza);
	// The page for the value of Datos.
	void PideSerie(int32 Canal);
	void AvisoSinRespuesta() const;
	// A reply's body when its status is 200; no response at all shows the connection notice.
	bool CuerpoDe(const FHttpResponsePtr& R, bool bConectado, FString& Cuerpo) const;
};
