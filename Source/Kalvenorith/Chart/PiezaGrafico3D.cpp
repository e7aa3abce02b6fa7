#include "Chart/PiezaGrafico3D.h"

IMPLEMENT_KALV_STRUCT(FPiezaGrafico3D)
{
	KPROP(NumBloques);
	KPROP(Activa);
	KPROP(Vertices);
	KPROP(Normales);
	KPROP(Triangulos);
	KPROP(UV);
	KPROP(Colores);
	KPROP(ProfundidadTexto);
	KPROP(X1);
	KPROP(Y1);
	KPROP(X2);
	KPROP(Y2);
	KPROP(NombreColor);
	KPROP(Etiqueta);
	KPROP(Texto3);
	KPROP(Texto4);
	KPROP(Tipo);
	KPROP(EscalaPieza);
	KPROP(DesplazaX);
	KPROP(DesplazaZ);
}
