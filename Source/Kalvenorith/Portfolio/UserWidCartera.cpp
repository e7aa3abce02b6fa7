#include "Portfolio/UserWidCartera.h"

IMPLEMENT_KALV_CLASS(UUserWidCartera)
{
	KFUNC(PideCarteras);
	KFUNC(RehacerLista);
}

void UUserWidCartera::ActualizaValor(FDatosGrafico Cotizacion) { Llamadas.Add(TEXT("ActualizaValor ") + Cotizacion.ISIN); }

void UUserWidCartera::PideCarteras()
{
	Carteras.Empty();
	Posiciones.Empty();
	Resultados.Empty();
	Llamadas.Add(TEXT("PideCarteras"));
}

void UUserWidCartera::RehacerLista() { Llamadas.Add(TEXT("RehacerLista")); }

void UUserWidCartera::AjustaTamano(float Ancho, float Alto, int32 Marca) { TamanoAjustado = FVector2D(Ancho, Alto); }
