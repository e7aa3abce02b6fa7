#include "Portfolio/UserWidAlarma.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidAlarma) { KFUNC(PideAlarmas); }

void UUserWidAlarma::ActualizaValor(FDatosGrafico Cotizacion) { Llamadas.Add(TEXT("ActualizaValor ") + Cotizacion.ISIN); }

void UUserWidAlarma::AlarmaVista(FString Clave, int32 Tipo) { Llamadas.Add(FString::Printf(TEXT("AlarmaVista %s %d"), *Clave, Tipo)); }

void UUserWidAlarma::AvisaForoNuevo(FMensajeForo Mensaje) { Llamadas.Add(TEXT("AvisaForoNuevo ") + Mensaje.ISIN); }

void UUserWidAlarma::AvisaMensajeUsuario(FMensajeForo Mensaje) { Llamadas.Add(TEXT("AvisaMensajeUsuario ") + Mensaje.NombreUsuario); }

void UUserWidAlarma::AvisaVentaNueva(FDatosGrafico Cotizacion) { Llamadas.Add(TEXT("AvisaVentaNueva ") + Cotizacion.ISIN); }

void UUserWidAlarma::PideAlarmas() { Llamadas.Add(TEXT("PideAlarmas")); }

void UUserWidAlarma::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidAlarma::AjustaTamano(float Ancho, float Alto, int32 Marca) { TamanoAjustado = FVector2D(Ancho, Alto); }
