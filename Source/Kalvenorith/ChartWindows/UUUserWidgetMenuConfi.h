#pragma once

#include "Chart/CamposGraficoMotor.h"
#include "UMG/UserWidget.h"

class UUserWidGrafico;

// The display-toggle menu: nine on/off switches of the chart display, for a chart pane or every
// chart of a grid, each chart flipping its own switch. Its layouts know it as "UUUserWidgetMenuConfi".
class UUUUserWidgetMenuConfi : public UUserWidget
{
	DECLARE_KALV_CLASS(UUUUserWidgetMenuConfi, UUserWidget)

public:
	TWeakObjectPtr<UObject> Destino;
	bool Multi = false;

	// What a flip does next on each chart.
	enum class ESiguiente : uint8
	{
		Recarga,
		Escala,
		Repinta,
	};
	// One row: button, handler, check image, the engine's switch, its value when on, and the follow-up.
	struct FFila
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
		const TCHAR* Imagen;
		int32 FCamposGraficoMotor::*Campo;
		int32 Encendido;
		ESiguiente Siguiente;
	};
	static const TArray<FFila>& Filas();

	void NativeConstruct() override;

	void ButtonConfiDivide();
	void ButtonConfiPivots();
	void ButtonConfiEscala();
	void ButtonConfiAgenda();
	void ButtonConfiPosiciones();
	void ButtonConfiCartera();
	void ButtonConfiAlarmas();
	void ButtonConfiSoportes();
	void ButtonConfiPrimer();

private:
	void Conmuta(int32 Fila);
};
