/*
 * Sets up a new drawing for its kind and answers the pointer hit tests on segments and handles.
 * Inicializa stores the scale and touch flag that both tests later turn into a reach in render
 * pixels, so it has to run before them.
 */
#include "Chart/DatosDibujo.h"

#include <cmath>

FString FDatosDibujo::NombreDeTipo(int32 InTipo)
{
	switch (InTipo)
	{
	case Rectangulo: return TEXT("Rectangulo");
	case Linea: return TEXT("Linea");
	case Soporte: return TEXT("Soporte");
	case Fibonacci: return TEXT("Fibonacci");
	case Paralela: return TEXT("Paralela");
	case Texto_: return TEXT("Texto");
	case Flecha: return TEXT("Flecha");
	default: return FString();
	}
}

void FDatosDibujo::Inicializa(int32 InTipo, double X, double Y, const FDatosGrafico*, bool bTactil, float Escala)
{
	EscalaTexto = Escala;
	Tipo = InTipo;
	Tactil = bTactil;
	// Both ends start on the same point, so the object has no length until one of them moves.
	X1 = X2 = X;
	Y1 = Y2 = Y;
	Nombre = NombreDeTipo(InTipo);
	switch (InTipo)
	{
	case Soporte: ExtenderLinea1 = ExtenderLinea2 = true; break;
	case Paralela: DesplazaPara = -80.0f * Escala; break;
	case Texto_:
		Rellenar = false;
		Texto = TEXT("Texto");
		TextoSize = 14;
		PenEstilo = 3;
		PenWidth = 1;
		CuadroPintar = false;
		break;
	case Fibonacci: PenWidth = 1; break;
	default: break;
	}
}

bool FDatosDibujo::TocaSegmento(FVector2D* A, FVector2D* B, FVector2D* P, int32 Tolerancia, int32 Exacto) const
{
	// A finger gets 6 more units of reach than a mouse. Tolerance 5 at scale 1.5 gives 11 * 1.5 =
	// 16.5, cut to 16 pixels.
	const int32 R = static_cast<int32>(static_cast<float>(Tactil ? Tolerancia + 6 : Tolerancia) * EscalaTexto);
	if (!Exacto)
	{
		if (ExtenderLinea1)
		{
			*A = FVector2D(X1Extendida, Y1Extendida);
		}
		if (ExtenderLinea2)
		{
			*B = FVector2D(X2Extendida, Y2Extendida);
		}
	}
	const double DX = B->X - A->X;
	const double DY = B->Y - A->Y;
	const float Q = static_cast<float>(DX * DX + DY * DY);
	// Q is the squared length and divides below, so zero and non-finite lengths leave here.
	if (Q == 0.0f || !std::isfinite(Q))
	{
		return false;
	}
	// T places the foot of the perpendicular from P along A-B: below 0 the nearest point is A,
	// above 1 it is B. For A (0,0), B (10,0), P (4,3), T is 0.4 and the distance 30 / 100 * 10 =
	// 3.
	const double T = ((P->X - A->X) * DX + (P->Y - A->Y) * DY) / Q;
	double Distancia;
	if (T < 0.0)
	{
		Distancia = std::hypot(P->X - A->X, P->Y - A->Y);
	}
	else if (T > 1.0)
	{
		Distancia = std::hypot(P->X - B->X, P->Y - B->Y);
	}
	else
	{
		Distancia = std::fabs((A->Y - P->Y) * DX - (A->X - P->X) * DY) / Q * std::sqrt(static_cast<double>(Q));
	}
	return R >= Distancia;
}

// The widening adds up if the same Caja is passed twice, so each test needs a fresh box. A point
// exactly on the border misses.
bool FDatosDibujo::TocaAsa(const FVector2D& P, FCajaDibujo& Caja) const
{
	const double S = EscalaTexto;
	if (Tactil)
	{
		Caja.X -= 15.0 * S + 15.0;
		Caja.Y -= 15.0 * S + 15.0;
		Caja.W += 30.0 * S;
		Caja.H += 30.0 * S;
	}
	else
	{
		Caja.X -= 10.0 * S;
		Caja.Y -= 10.0 * S;
		Caja.W += 20.0 * S;
		Caja.H += 20.0 * S;
	}
	return P.X > Caja.X && P.X < Caja.X + Caja.W && P.Y > Caja.Y && P.Y < Caja.Y + Caja.H;
}

bool FDatosDibujo::TocaAsa(const FVector2D& P, double X, double Y) const
{
	FCajaDibujo Caja{X, Y, 20.0, 20.0};
	return TocaAsa(P, Caja);
}
