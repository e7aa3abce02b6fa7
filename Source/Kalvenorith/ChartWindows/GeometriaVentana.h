#pragma once

#include "Core/CoreMinimal.h"

// Where a window frame sits and how big it is, with the state of its drag, resize, maximise and
// minimise: the arithmetic of the frame's slot, apart from any widget. Positions are the frame's
// top-left corner relative to the viewport centre and sizes are in layout units; pointer positions
// and the viewport are in pixels, converted by the interface scale (pixels per unit).
struct FGeometriaVentana
{
	// A frame that has never been placed against a viewport.
	static constexpr int32 SinColocar = -5000;

	// The slot.
	FVector2D Posicion = FVector2D(0.0, 0.0);
	FVector2D Tamano = FVector2D(600.0, 500.0);
	// The window kind: a chart (1) may not be made as small as the others.
	int32 Tipo = 0;
	// 0 normal, 1 maximised, 2 minimised.
	int32 IsMaxiMini = 0;
	// The normal-state slot, kept when the frame leaves state 0.
	FVector2D GuardoPosVentana = FVector2D(0.0, 0.0);
	FVector2D GuardoSizeVentana = FVector2D(0.0, 0.0);
	// 1: the frame keeps its distance DifXWid to the right (DifYWid to the bottom) edge; 0 to the left (top).
	int32 WidDerecha = 0;
	int32 WidArriba = 0;
	int32 DifXWid = SinColocar;
	int32 DifYWid = SinColocar;
	// The viewport as last given to the placement, -1 before.
	int32 AnchoVista = -1;
	int32 AltoVista = -1;
	int32 Arrastrando = 0;
	int32 AlFrente = 0;
	int32 Redimensionando = 0;
	FVector2D UltimoRaton = FVector2D(0.0, 0.0);
	// Layout units at the viewport's bottom that a dragged frame keeps clear of: the bottom menu.
	double AbajoReservado = 0.0;
	bool PulsadoTitulo = false;
	bool PulsadoBarra = false;

	// What a click on the frame's entry in the window bar does.
	enum class EAccionBarra : uint8
	{
		Nada,
		Restaurar,
		// Restore, then take the maximised place another frame holds.
		RestaurarYMaximizar,
		Minimizar,
	};

	// The zoom strip's state, shared by every frame: the last local x (0 after a release), the
	// step counter and the last difference.
	struct FTiraZoom
	{
		double UltimaX = 0.0;
		int32 Contador = 0;
		double UltimaDiferencia = 0.0;
		bool Pulsada = false;

		// One pointer move at local x: +1 or -1 for a zoom step of the chart, 0 for none.
		int32 Mueve(double X);
		void Suelta()
		{
			Pulsada = false;
			UltimaX = 0.0;
		}
	};

	// The smallest width and height a resize may leave.
	int32 Minimo() const { return Tipo == 1 ? 320 : 270; }

	// The normal-state slot in states 1 and 2, else the slot.
	FVector2D DamePosicion() const { return IsMaxiMini != 0 ? GuardoPosVentana : Posicion; }
	FVector2D DameTamano() const { return IsMaxiMini != 0 ? GuardoSizeVentana : Tamano; }

	// The edge values of a slot at N of size S against the remembered viewport, in layout units.
	void CalculaBordes(FVector2D N, FVector2D S, float Escala);

	// One drag step with the pointer at P. True when the frame must first come to the front. The
	// frame stays on the viewport above the reserved bottom; where that holds it back, the pointer
	// position it was last moved for holds back as much, so it keeps its grip on the frame.
	bool PasoArrastre(FVector2D P, float Escala);
	// A position N for the slot's size kept wholly on the remembered viewport and above its reserved bottom.
	FVector2D Limita(FVector2D N, float Escala) const;
	// One resize step with the pointer at P; the size the content is to take.
	FVector2D PasoRedimension(FVector2D P, float Escala);

	// Moves the slot, its corner kept inside the left and top edges and its size inside the viewport
	// (pixels); a placed frame takes its edge distances from the new place. True when the size had to shrink.
	bool Mover(FVector2D Nueva, FVector2D Vista, float Escala);

	// Keeps the normal-state slot when leaving state 0.
	void GuardaNormal();
	// The slot over the whole viewport (pixels); state 1.
	void Maximiza(FVector2D Vista, float Escala);
	// Out of sight, only the bar entry left; state 2.
	void Minimiza();
	// Back to the kept normal slot; state 0.
	void Restaura();
	// The interface scale went from Antes to Ahora: the slot, the kept slot and the edge distances
	// become the units that cover the same pixels, so the frame stays where it is on the screen.
	void CambiaEscala(float Antes, float Ahora);

	// Placement against a viewport of w x h pixels: keeps the remembered edge distances, or takes
	// them on a first placement. Returns the sizes to tell the content, in order.
	TArray<FVector2D> Coloca(int32 W, int32 H, FVector2D Vista, float Escala);

	// A release on the bar entry, with a maximised frame anywhere on the desktop or not.
	static EAccionBarra AccionBarra(int32 Estado, bool HayMaximizada, bool PulsadoBarra);
	// A double click on the title: true maximises, false restores.
	static bool DobleClicMaximiza(int32 Estado) { return Estado == 0; }
};
