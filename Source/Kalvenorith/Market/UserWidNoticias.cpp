#include "Market/UserWidNoticias.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidNoticias) { KPROP(Valor); }

void UUserWidNoticias::PideNoticiasValor(FDatosGrafico Datos)
{
	Valor = std::move(Datos);
	Llamadas.Add(TEXT("PideNoticiasValor ") + Valor.ISIN + TEXT(" ") + Valor.Plaza);
}

void UUserWidNoticias::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidNoticias::AjustaTamano(float Ancho, float Alto, int32 Marca) { TamanoAjustado = FVector2D(Ancho, Alto); }
