#pragma once

#include "UMG/UserWidget.h"

class FGraficoIndicador;
class UImage;

// The indicator dialog: the settings of one indicator, for a new one picked in the indicator menu
// or for one already on a pane. Colour, thickness and dash choices are written at once; values and
// check boxes on create or apply.
class UUserWidGraficoDialogoIndicador : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidGraficoDialogoIndicador, UUserWidget)

public:
	// The pane or the grid whose "MenuIndi" holds the dialog; weak, it may close first.
	TWeakObjectPtr<UObject> Destino;
	bool Multi = false;
	// The settings being edited; owned by the opener (its pending settings or its live indicator).
	FGraficoIndicador* Indicador = nullptr;
	// The line the open pop-up edits: 1 to 5, 6 the fill colour.
	int32 LineaActiva = 0;
	float ValorSpin = 20.0f;

	void NativeOnInitialized() override;
	void NativeConstruct() override;

	void ButCerrar();
	void ButCrearIndi();
	void ButColorLin1();
	void ButColorLin2();
	void ButColorLin3();
	void ButColorLin4();
	void ButColorLin5();
	void ButColorRelleno();
	void ButTamaLin1();
	void ButTamaLin2();
	void ButTamaLin3();
	void ButTamaLin4();
	void ButTamaLin5();
	void ButDohsLin1();
	void ButTamaLin1_1();
	void ButTamaLin1_2();
	void ButTamaLin1_3();
	void ButTamaLin1_4();
	void ButTamaLin1_5();
	void ButTamaLin1_6();
	void ButTamaLin1_7();
	void ButTamaLin1_8();
	void ButColorLin1_1();
	void ButColorLin1_2();
	void ButColorLin1_3();
	void ButColorLin1_4();
	void ButColorLin1_5();
	void ButColorLin1_6();
	void ButColorLin1_7();
	void ButColorLin1_8();
	void ButColorLin1_9();
	void ButColorLin1_10();
	void ButColorLin1_11();
	void ButColorLin1_12();
	void ButColorLin1_13();
	void ButColorLin1_14();
	void ButColorLin1_15();
	void ButColorLin1_16();
	void OnChangeValueSptin(float Value);

	// The swatch image's colour into the active line (or the fill) and its sample.
	void AplicarColor(UImage* Muestra);
	// Thickness n (1 to 4) into the active line, and its sample 50 by n.
	void AplicarGrosor(int32 Grosor);
	// The settings object's colour as the samples show it: each channel over 255, no gamma.
	static FLinearColor ColorDeArgb(uint32 Argb);
	// A picked colour as stored: clamped, times 255, plus a half, truncated.
	static uint32 ArgbDeColor(const FLinearColor& Color);
	// The indicator goes away (its row, a clear-all, its pane closing): the dialog closes with it.
	void IndicadorQuitado(const FGraficoIndicador* Quitado);

private:
	void CierraPopups();
	void AbrePopup(const TCHAR* Nombre);
	void EligeColor(int32 Linea);
	void EligeGrosor(int32 Linea);
	void EligeEstilo(int32 Estilo);
	// The per-kind title, labels, visibilities and, for a new indicator, defaults.
	void PreparaTipo();
};
