#pragma once

#include "CoreUObject/CoreUObject.h"

#include <cmath>

// A polyline fed point by point and drawn through Dibuja(Desde, Hasta, Indice), Indice being the
// point the segment ends at. By columns, the points that fall in one pixel column are drawn as the
// column's first point, its highest and lowest in their order and its last: all that the column
// shows of them, in at most three segments however many points it holds. A column of one or two
// points draws its own segments, so a view of fewer points than pixels paints as it always did.
// Otherwise every point is drawn to from the one before.
template <typename FDibuja>
class TTrazoColumnas
{
public:
	TTrazoColumnas(bool bPorColumnas, FDibuja InDibuja) : bColumnas(bPorColumnas), Dibuja(InDibuja) {}

	bool Empezado() const { return bEmpezado; }
	// The last point fed.
	const FVector2D& Ultimo() const { return Fin.P; }

	// Where the line starts, without drawing anything.
	void Empieza(const FVector2D& P, int32 Indice)
	{
		Abre(P, Indice);
		bEmpezado = true;
	}

	// The next point. The first one is drawn as a line to itself, as the painters always did.
	void Punto(const FVector2D& P, int32 Indice)
	{
		if (!bEmpezado)
		{
			Dibuja(P, P, Indice);
			Empieza(P, Indice);
			return;
		}
		if (!bColumnas)
		{
			Dibuja(Fin.P, P, Indice);
			Fin = {P, Indice, ++Orden};
			return;
		}
		if (std::floor(P.X) == Columna)
		{
			const FPunto Nuevo{P, Indice, ++Orden};
			// The older point wins a tie.
			if (P.Y < Alto.P.Y)
			{
				Alto = Nuevo;
			}
			if (P.Y > Bajo.P.Y)
			{
				Bajo = Nuevo;
			}
			Fin = Nuevo;
			return;
		}
		Cierra();
		Dibuja(Fin.P, P, Indice);
		Abre(P, Indice);
	}

	// Draws what the column being filled holds; the line may go on afterwards.
	void Termina()
	{
		if (bColumnas && bEmpezado)
		{
			Cierra();
			Abre(Fin.P, Fin.Indice);
		}
	}

private:
	struct FPunto
	{
		FVector2D P;
		int32 Indice = 0;
		int64 Orden = 0;
	};

	void Abre(const FVector2D& P, int32 Indice)
	{
		Columna = std::floor(P.X);
		Inicio = Alto = Bajo = Fin = FPunto{P, Indice, ++Orden};
	}

	void Cierra()
	{
		const bool bAltoAntes = Alto.Orden <= Bajo.Orden;
		const FPunto* Recorrido[4] = {&Inicio, bAltoAntes ? &Alto : &Bajo, bAltoAntes ? &Bajo : &Alto, &Fin};
		const FPunto* Desde = Recorrido[0];
		for (int32 K = 1; K < 4; ++K)
		{
			if (Recorrido[K]->Orden != Desde->Orden)
			{
				Dibuja(Desde->P, Recorrido[K]->P, Recorrido[K]->Indice);
				Desde = Recorrido[K];
			}
		}
	}

	bool bColumnas;
	FDibuja Dibuja;
	bool bEmpezado = false;
	double Columna = 0.0;
	int64 Orden = 0;
	FPunto Inicio, Alto, Bajo, Fin;
};
