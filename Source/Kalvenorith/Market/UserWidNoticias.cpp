#include "Market/UserWidNoticias.h"

#include "Chart/GraficoStockActor.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidNoticias) { KPROP(Valor); }

void UUserWidNoticias::PideNoticiasValor(FDatosGrafico Datos)
{
	Valor = std::move(Datos);
	Llamadas.Add(TEXT("PideNoticiasValor ") + Valor.ISIN + TEXT(" ") + Valor.Plaza);
}

void UUserWidNoticias::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidNoticias::AplicaTema() { Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro)); }

void UUserWidNoticias::PideNoticias(FString ValorISIN, FString ValorPlaza)
{
	Valor.ISIN = std::move(ValorISIN);
	Valor.Plaza = std::move(ValorPlaza);
	Llamadas.Add(TEXT("PideNoticias ") + Valor.ISIN + TEXT(" ") + Valor.Plaza);
}

void UUserWidNoticias::AjustaTamano(float Ancho, float Alto, int32 Marca)
{
	TamanoAjustado = FVector2D(Ancho, Alto);
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(Ancho), double(Alto), Marca));
}
