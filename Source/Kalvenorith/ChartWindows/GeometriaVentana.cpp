#include "ChartWindows/GeometriaVentana.h"

namespace
{
	double Unidades(float Escala) { return 1.0 / double(Escala > 0.f ? Escala : 1.f); }
}

void FGeometriaVentana::CalculaBordes(FVector2D N, FVector2D S, float Escala)
{
	// Slots are in layout units: so are the half viewport and the distances kept from its edges.
	const double W2 = double(AnchoVista / 2) * Unidades(Escala);
	const double H2 = double(AltoVista / 2) * Unidades(Escala);
	WidDerecha = N.X >= 0.0 ? 1 : 0;
	DifXWid = FMath::RoundToInt(WidDerecha ? W2 - (N.X + S.X) : W2 + N.X);
	WidArriba = N.Y >= 0.0 ? 1 : 0;
	DifYWid = FMath::RoundToInt(WidArriba ? H2 - (N.Y + S.Y) : H2 + N.Y);
}

void FGeometriaVentana::CambiaEscala(float Antes, float Ahora)
{
	if (!(Antes > 0.f) || !(Ahora > 0.f) || Antes == Ahora)
	{
		return;
	}
	const double F = double(Antes) / double(Ahora);
	const auto Redondea = [](FVector2D V) { return FVector2D(FMath::RoundToDouble(V.X), FMath::RoundToDouble(V.Y)); };
	if (IsMaxiMini != 2)
	{
		Posicion = Redondea(Posicion * F);
		Tamano = Redondea(Tamano * F);
	}
	GuardoPosVentana = Redondea(GuardoPosVentana * F);
	GuardoSizeVentana = Redondea(GuardoSizeVentana * F);
	if (DifXWid != SinColocar)
	{
		DifXWid = FMath::RoundToInt(DifXWid * F);
		DifYWid = FMath::RoundToInt(DifYWid * F);
	}
}

bool FGeometriaVentana::PasoArrastre(FVector2D P, float Escala)
{
	if (IsMaxiMini != 0 || P.X <= 1.0 || P.Y <= 1.0 || UltimoRaton.X <= 1.0)
	{
		return false;
	}
	const bool Frente = AlFrente == 0;
	AlFrente = 1;
	const FVector2D D = (P - UltimoRaton) / double(Escala > 0.f ? Escala : 1.f);
	if (D.IsZero())
	{
		return Frente;
	}
	const FVector2D N = Limita(Posicion + D, Escala);
	UltimoRaton += (N - Posicion) * double(Escala > 0.f ? Escala : 1.f);
	CalculaBordes(N, Tamano, Escala);
	// Near the viewport's edges the pointer could leave the title bar behind: this step is the last.
	if (P.X < 10.0 || P.X > AnchoVista - 30.0 || P.Y < 2.0 || P.Y > AltoVista - 20.0)
	{
		Arrastrando = 0;
	}
	Posicion = N;
	return Frente;
}

FVector2D FGeometriaVentana::Limita(FVector2D N, float Escala) const
{
	if (AnchoVista <= 0 || AltoVista <= 0)
	{
		return N;
	}
	const double K = 1.0 / double(Escala > 0.f ? Escala : 1.f);
	const double Ancho = AnchoVista * K;
	const double Alto = AltoVista * K;
	// The left and top edges win over the right and the bottom for a frame that does not fit.
	const double X = FMath::Max(-Ancho / 2.0, FMath::Min(N.X, Ancho / 2.0 - Tamano.X));
	const double Y = FMath::Max(-Alto / 2.0, FMath::Min(N.Y, Alto / 2.0 - AbajoReservado - Tamano.Y));
	return FVector2D(X, Y);
}

FVector2D FGeometriaVentana::PasoRedimension(FVector2D P, float Escala)
{
	if (IsMaxiMini != 0)
	{
		return Tamano;
	}
	const FVector2D S = Tamano;
	if (P.X <= 1.0 || P.Y <= 1.0 || P.X >= AnchoVista || P.Y >= AltoVista)
	{
		Redimensionando = 0;
		return S;
	}
	FVector2D T = S + (P - UltimoRaton) / double(Escala > 0.f ? Escala : 1.f);
	UltimoRaton = P;
	const double M = Minimo();
	if (T.X < M - 10.0 && T.Y < M - 10.0)
	{
		Redimensionando = 0;
		return S;
	}
	if (T.Y < M)
	{
		T.Y = M;
		Redimensionando = 0;
	}
	if (T.X < M)
	{
		T.X = M;
		Redimensionando = 0;
	}
	Tamano = T;
	return T;
}

bool FGeometriaVentana::Mover(FVector2D Nueva, FVector2D Vista, float Escala)
{
	const double K = 1.0 / double(Escala > 0.f ? Escala : 1.f);
	if (Vista.X <= 0.0 || Vista.Y <= 0.0)
	{
		Posicion = Nueva;
		return false;
	}
	const double Ancho = Vista.X * K;
	const double Alto = Vista.Y * K;
	Posicion = FVector2D(FMath::Max(Nueva.X, -Ancho / 2.0), FMath::Max(Nueva.Y, -Alto / 2.0));
	const FVector2D Antes = Tamano;
	if (Tamano.X > Ancho)
	{
		Tamano.X = Ancho - 20.0;
	}
	if (Tamano.Y > Alto)
	{
		Tamano.Y = Alto - 20.0;
	}
	// A placed frame moved from outside keeps its distances from where it is now, so a viewport
	// change or a saved set does not put it back where it was.
	if (DifXWid != SinColocar && AnchoVista > 0 && AltoVista > 0)
	{
		CalculaBordes(Posicion, Tamano, Escala);
	}
	return Tamano != Antes;
}

void FGeometriaVentana::GuardaNormal()
{
	if (IsMaxiMini == 0)
	{
		GuardoPosVentana = Posicion;
		GuardoSizeVentana = Tamano;
	}
}

void FGeometriaVentana::Maximiza(FVector2D Vista, float Escala)
{
	GuardaNormal();
	IsMaxiMini = 1;
	const double K = 1.0 / double(Escala > 0.f ? Escala : 1.f);
	Tamano = FVector2D(Vista.X * K, Vista.Y * K);
	Posicion = FVector2D(double(int32(double(int32(Vista.X * -0.5)) * K)), double(int32(double(int32(Vista.Y * -0.5)) * K)));
}

void FGeometriaVentana::Minimiza()
{
	GuardaNormal();
	IsMaxiMini = 2;
	Tamano = FVector2D(1.0, 1.0);
	Posicion = FVector2D(1000.0, -1000.0);
}

void FGeometriaVentana::Restaura()
{
	IsMaxiMini = 0;
	Tamano = GuardoSizeVentana;
	Posicion = GuardoPosVentana;
}

TArray<FVector2D> FGeometriaVentana::Coloca(int32 W, int32 H, FVector2D Vista, float Escala)
{
	TArray<FVector2D> Avisos;
	AnchoVista = W;
	AltoVista = H;
	const FVector2D P = DamePosicion();
	const FVector2D S = DameTamano();
	if (IsMaxiMini == 1)
	{
		Maximiza(Vista, Escala);
		Avisos.Add(Tamano);
	}
	if (DifXWid == SinColocar)
	{
		CalculaBordes(P, S, Escala);
		Avisos.Add(S);
		return Avisos;
	}
	const double W2 = double(W / 2) * Unidades(Escala);
	const double H2 = double(H / 2) * Unidades(Escala);
	const FVector2D Nueva(WidDerecha ? W2 - (DifXWid + S.X) : DifXWid - W2, WidArriba ? H2 - (DifYWid + S.Y) : DifYWid - H2);
	if (IsMaxiMini != 0)
	{
		GuardoPosVentana = Nueva;
	}
	else if (Mover(Nueva, Vista, Escala))
	{
		// A frame larger than the new viewport keeps the size it was cut to.
		Avisos.Add(Tamano);
	}
	return Avisos;
}

FGeometriaVentana::EAccionBarra FGeometriaVentana::AccionBarra(int32 Estado, bool HayMaximizada, bool PulsadoBarra)
{
	if (HayMaximizada)
	{
		// The clicked frame takes the maximised place; the maximised frame's own entry restores it.
		return Estado == 1 ? EAccionBarra::Restaurar : EAccionBarra::RestaurarYMaximizar;
	}
	if (!PulsadoBarra)
	{
		return EAccionBarra::Nada;
	}
	return Estado == 2 ? EAccionBarra::Restaurar : EAccionBarra::Minimizar;
}

int32 FGeometriaVentana::FTiraZoom::Mueve(double X)
{
	// Hovering the strip does not zoom: only a move with the strip pressed.
	if (!Pulsada)
	{
		return 0;
	}
	if (UltimaX == 0.0)
	{
		UltimaX = X;
		return 0;
	}
	const double Diferencia = UltimaX - X;
	if (Diferencia == 0.0)
	{
		return 0;
	}
	UltimaX = X;
	UltimaDiferencia = Diferencia;
	Contador += Diferencia > 0.0 ? 1 : -1;
	if (Contador >= 2)
	{
		Contador = 0;
		return 1;
	}
	if (Contador <= -2)
	{
		Contador = 0;
		return -1;
	}
	return 0;
}
