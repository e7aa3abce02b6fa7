#include "Market/UserWidInformacion.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidInformacion)
{
	KPROP(Valor);
	KPROP(Oscuro);
}

void UUserWidInformacion::PideDividendos(FDatosGrafico Datos)
{
	Valor = std::move(Datos);
	Llamadas.Add(TEXT("PideDividendos ") + Valor.ISIN + TEXT(" ") + Valor.Plaza);
}

void UUserWidInformacion::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidInformacion::AjustaTamano(float Ancho, float Alto, int32 Marca) { TamanoAjustado = FVector2D(Ancho, Alto); }
