#include "Market/UserWidBuscar.h"

IMPLEMENT_KALV_CLASS(UUserWidBuscar) { KPROP(Modo); }

void UUserWidBuscar::BuscarValores(FString Texto) { Llamadas.Add(TEXT("BuscarValores ") + Texto); }

void UUserWidBuscar::BuscarUsuarios(FString Texto) { Llamadas.Add(TEXT("BuscarUsuarios ") + Texto); }
