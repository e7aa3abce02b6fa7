#pragma once

#include "CoreUObject/CoreUObject.h"

struct FDatosGrafico;

// A box at (X, Y) of W by H render pixels.
struct FCajaDibujo
{
	double X = 0.0;
	double Y = 0.0;
	double W = 0.0;
	double H = 0.0;
};

// One object the user drew on a chart: its points in render pixels (as last painted, moved by the
// mouse since) and the dates and prices they stand for, which are what the chart keeps.
struct FDatosDibujo
{
	// Kinds.
	static constexpr int32 Rectangulo = 1;
	static constexpr int32 Linea = 3;
	static constexpr int32 Soporte = 5;
	static constexpr int32 Fibonacci = 7;
	static constexpr int32 Paralela = 8;
	static constexpr int32 Texto_ = 12;
	static constexpr int32 Flecha = 18;

	FString Nombre;
	int32 Tipo = Linea;
	double X1 = 0.0;
	double Y1 = 0.0;
	double X2 = 0.0;
	double Y2 = 0.0;
	double AnchoTexto = 0.0;
	double AltoTexto = 0.0;
	FDateTime entryStartFecha = FDateTime(0);
	float entryStartY = 0.0f;
	FDateTime endPointFecha = FDateTime(0);
	float endPointY = 0.0f;
	uint32 Color = 0xff000000u;
	uint32 ColorLine = 0xff000000u;
	// 1 while the pointer is over it or it was picked.
	int32 Seleccionado = 0;
	// Set with RellenarColor when a chart document is read; nothing edits it.
	uint32 RellenarColor2 = 0;
	bool CuadroPintar = true;
	FString Texto;
	int32 TextoSize = 10;
	uint32 TextoColor = 0xff000000u;
	uint32 TextoRellenoColor = 0xff00ffffu;
	uint32 RellenarColor = 0xff00ffffu;
	bool TextoRelleno = false;
	bool Tactil = false;
	float EscalaTexto = 0.0f;
	double XMedioPara = 0.0;
	double YMedioPara = 0.0;
	float DesplazaPara = -80.0f;
	double X1Extendida = 0.0;
	double Y1Extendida = 0.0;
	double X2Extendida = 0.0;
	double Y2Extendida = 0.0;
	// 2 while it is being placed.
	int32 Creando = 0;
	bool Visible = true;
	bool Rellenar = true;
	bool ExtenderLinea1 = false;
	bool ExtenderLinea2 = false;
	double AnclaX = 0.0;
	double AnclaY = 0.0;
	// Part held: -1 none, 0 the whole object, 1 start, 2 end, 3 the parallel line.
	int32 Agarre = -1;
	FDateTime FechaPara1 = FDateTime(0);
	float startPuntoPara = 0.0f;
	FDateTime FechaPara2 = FDateTime(0);
	float endPuntoPara = 0.0f;
	// Button state last passed in: 0 up, 1 held, 2 released.
	int32 EstadoRaton = 0;
	int32 Bloqueado = 0;
	int32 PenWidth = 2;
	int32 PenEstilo = 0;

	void Inicializa(int32 InTipo, double X, double Y, const FDatosGrafico* Valor, bool bTactil, float Escala);

	// Distance hit test of the segment A-B. Unless Exacto, an extended end replaces A or B (the
	// caller's points change). A zero-length segment is never hit.
	bool TocaSegmento(FVector2D* A, FVector2D* B, FVector2D* P, int32 Tolerancia, int32 Exacto) const;

	// Caja is (x, y, width, height) and is widened in place to the handle's reach.
	bool TocaAsa(const FVector2D& P, FCajaDibujo& Caja) const;
	// The handle box of a point with the usual 20 x 20 size.
	bool TocaAsa(const FVector2D& P, double X, double Y) const;

	// The kind's name, "" for a kind that is not drawn.
	static FString NombreDeTipo(int32 InTipo);
};
