#pragma once

#include "UMG/UserWidget.h"

class FGraficoIndicador;
struct FDatosDibujo;
class UUserWidGrafico;

// One entry of a chart pane's list of indicators and drawn objects. Rows live from one rebuild of
// the list to the next, so the items they show outlive them.
class UUserWidGraficoIndiRow : public UUserWidget
{
	DECLARE_KALV_CLASS(UUserWidGraficoIndiRow, UUserWidget)

public:
	TWeakObjectPtr<UUserWidGrafico> Grafico;
	FGraficoIndicador* Indicador = nullptr;
	FDatosDibujo* Dibujo = nullptr;
	int32 Dark = 0;
	bool PosiAbierto = false;
	// 0 not filled yet, 1 indicator, 2 drawn object.
	int32 Tipo = 0;
	uint32 ColorFondo = 0xffffffffu;
	uint32 ColorTexto = 0xff000000u;

	static constexpr const TCHAR* Candado = TEXT("/Game/Geometry/Meshes/Icons/CandadoWhite.CandadoWhite");
	static constexpr const TCHAR* CandadoAbierto = TEXT("/Game/Geometry/Meshes/Icons/CandadoWhiteLock.CandadoWhiteLock");

	void IniciaIndicador(FGraficoIndicador* Item, int32 Oscuro);
	void IniciaDibujo(FDatosDibujo* Item, int32 Oscuro);
	void AplicaTema(int32 Oscuro);
	void PintaFondo(uint32 Color);
	void PonerCandado();

	void ButCheck(bool Che);
	void ButModificar();
	void ButBorrar();
	void ButBloquear();
	FEventReply OnMouseDowRow(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply OnMouseEnterBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent);
	FEventReply OnMouseLeaveBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent);

private:
	void EnlazaComunes();
};
