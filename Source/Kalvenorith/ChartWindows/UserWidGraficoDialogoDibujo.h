#pragma once

#include "UMG/UserWidget.h"

struct FDatosDibujo;
class UImage;
class UUserWidGrafico;

// The properties dialog of one drawn object. Colours, thickness, dash and the check boxes are
// written into the drawing at once and shown on the chart; the name, the text and the two prices
// only by "ButOk".
class UUserWidGraficoDialogoDibujo : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidGraficoDialogoDibujo, UUserWidget)

public:
	// The drawing edited, owned by its canvas; null once it has gone.
	FDatosDibujo* Dibujo = nullptr;
	// The pane whose "MenuDibujoDef" holds the dialog; weak, it may close first.
	TWeakObjectPtr<UUserWidGrafico> Grafico;
	// Which colour the palette sets: 1 line, 2 fill, 3 text, 4 text background.
	int32 DestinoColor = 1;
	// The body at its full size.
	bool Completo = false;

	static constexpr FVector2D TamanoCompacto = FVector2D(350, 42);
	static constexpr FVector2D TamanoCompleto = FVector2D(350, 300);
	static constexpr const TCHAR* IconosDash[3] = {TEXT("/Game/Geometry/Meshes/Icons/Dash.Dash"),
	    TEXT("/Game/Geometry/Meshes/Icons/Dash1.Dash1"), TEXT("/Game/Geometry/Meshes/Icons/Dash2.Dash2")};

	void NativeOnInitialized() override;
	void NativeConstruct() override;
	void NativeDestruct() override;

	void ButCerrar();
	void ButOk();
	void ButBorrar();
	void ButBloquear();
	void ButCompleto();
	void ButColorLin1();
	void ButColorReyenar();
	void ButColorTexto();
	void ButColorReyenarTexto();
	void ButTamaLin1();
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
	void ButCheckA(bool bMarcado);
	void ButCheckB(bool bMarcado);
	void CheckRellenar(bool bMarcado);
	void CheckRellenarTexto(bool bMarcado);
	void ComboSizeText(FString Opcion, ESelectInfo::Type Tipo);
	void ButTextoTama();

	// The drawing is about to be deleted: the dialog lets go of it.
	void DibujoQuitado(const FDatosDibujo* Quitado);

private:
	void CierraPickers();
	void AbrePicker(const TCHAR* Nombre);
	void EligeColor(int32 Destino);
	// The swatch's colour into the colour DestinoColor names, and its sample.
	void AplicaColor(int32 Muestra);
	void PonGrosor(int32 Grosor);
	void PonEstilo(int32 Estilo);
	void PonCandado();
	void PonTamano(const FVector2D& Tamano);
	void Repinta();
	void Relista();
};
