/*
 * Stores the data and size it is handed, and can collapse the BoxCabecera3d child.
 */
#include "ChartWindows/UserWidTecnico.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidTecnico)
{
	KPROP(Valor);
	KPROP(GrafCanvas);
}

void UUserWidTecnico::PonValor(FDatosGrafico Datos)
{
	Valor = std::move(Datos);
	// Read from Valor, because Datos has already been moved from.
	Llamadas.Add(TEXT("PonValor ") + Valor.ISIN + TEXT(" ") + Valor.Plaza);
}

void UUserWidTecnico::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidTecnico::Redimensiona(float Ancho, float Alto, int32 Marca) { TamanoAjustado = FVector2D(Ancho, Alto); }
