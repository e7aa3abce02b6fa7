#pragma once

#include "Chart/GraficoMotor.h"

class AGraficoStockActor;
class UMaterialInterface;
class UProceduralMeshComponent;
class UTextRenderComponent;

// The renderer of the 3D chart monitor: the chart becomes mesh pieces and text components of the
// actor, attached to RaizPiezas, with a header of 25 texts.
class FGraficoMotorStock : public FGraficoMotor
{
public:
	void CreaPieza(FPiezaGrafico3D* Pieza, int32 TipoColor) override;
	void CreaTexto(FPiezaGrafico3D* Pieza) override;
	void CreaTexto2(FPiezaGrafico3D* Pieza) override;
	// Rebuilds the chart body, the levels and (unless told not to) the grid and the time axis.
	void Redibuja(int32 SinRejilla, int32 SinEjeIntradia) override;
	void PintaCabecera() override;
	FColor ColorCambio(float Valor, float Referencia) override;

	void PintaEscalas(int32 SinRejilla, int32 SinEjeIntradia);
	void PonTextoCabecera(UTextRenderComponent* Componente, FString Texto, float X, float Y, float Tamano, uint32 Color);
	// The material a colour kind gives a piece's mesh; false when the kind leaves the slot as it is.
	bool MaterialDeTipo(int32 TipoColor, UMaterialInterface*& Material) const;

	// The owner: its materials, Tipo, tags and root.
	AGraficoStockActor* Actor = nullptr;
	float ProfundidadCabecera = 11.31f;
	// Caption before the view's name: the site's name in capitals.
	FString TituloCabecera = TEXT("ZENDAVO");
	// A redraw takes the components of the pieces it replaces instead of making new ones.
	bool ReutilizaComponentes = true;
	// Mesh and text components made so far (not the reused ones).
	int32 ComponentesCreados = 0;

protected:
	void SueltaReserva() override;

private:
	// A component the chart stopped showing: kept hidden for the next piece, or destroyed.
	void Suelta(UActorComponent* Componente);
	void SueltaPiezas(TArray<FPiezaGrafico3D>& Lista, bool bTextos);
	UProceduralMeshComponent* NuevaMalla();
	UTextRenderComponent* NuevoTexto();

	TArray<TObjectPtr<UProceduralMeshComponent>> MallasLibres;
	TArray<TObjectPtr<UTextRenderComponent>> TextosLibres;
};
