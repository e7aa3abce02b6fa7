#include "Market/UserWidInformacion.h"

#include "Chart/GraficoStockActor.h"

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

void UUserWidInformacion::AplicaTema() { Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro)); }

void UUserWidInformacion::PideGeneral(FString ValorISIN, FString ValorPlaza)
{
	Valor.ISIN = std::move(ValorISIN);
	Valor.Plaza = std::move(ValorPlaza);
	Llamadas.Add(TEXT("PideGeneral ") + Valor.ISIN + TEXT(" ") + Valor.Plaza);
}

void UUserWidInformacion::PonValor(FDatosGrafico Datos)
{
	Valor = std::move(Datos);
	Llamadas.Add(TEXT("PonValor ") + Valor.ISIN);
}

void UUserWidInformacion::AjustaTamano(int32 Ancho, int32 Alto, int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %d %d %d"), Ancho, Alto, Modo));
}
