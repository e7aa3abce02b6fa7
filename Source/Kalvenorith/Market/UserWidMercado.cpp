#include "Market/UserWidMercado.h"

#include "Chart/GraficoStockActor.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidMercado)
{
	KPROP(TipoFila);
	KFUNC(ButFavoritos);
	KFUNC(ButIbex35);
	KFUNC(ButContinuo);
	KFUNC(ButBME);
	KFUNC(ButMAB);
	KFUNC(ButDowJones);
	KFUNC(ButNasdaq);
}

FDatosGrafico* UUserWidMercado::ValorVentana() const
{
	UUserWidgetVetana* Ventana = VentanaValor.Get();
	return Ventana ? &Ventana->Valor : nullptr;
}

void UUserWidMercado::Selecciona(const TCHAR* Boton, const TCHAR* Clave, const TCHAR* Titulo)
{
	Llamadas.Add(Boton);
	if (FDatosGrafico* Valor = ValorVentana())
	{
		Valor->ISIN = Clave;
	}
	if (UTextBlock* Texto = TextoTitulo.Get())
	{
		Texto->SetText(FText::FromString(Titulo));
	}
	ShellUtil::PonTexto(this, TEXT("TextMercado"), Titulo);
}

void UUserWidMercado::ButFavoritos() { Selecciona(TEXT("ButFavoritos"), TEXT("Favoritos"), TEXT("Favoritos")); }
void UUserWidMercado::ButIbex35() { Selecciona(TEXT("ButIbex35"), TEXT("ES0SI0000005"), TEXT("IBEX 35")); }
void UUserWidMercado::ButContinuo() { Selecciona(TEXT("ButContinuo"), TEXT("ESI500000000"), TEXT("Continuo")); }
void UUserWidMercado::ButBME() { Selecciona(TEXT("ButBME"), TEXT("BMEGrowth"), TEXT("BME Growth")); }
void UUserWidMercado::ButMAB() { Selecciona(TEXT("ButMAB"), TEXT("MAB"), TEXT("MAB")); }
void UUserWidMercado::ButDowJones() { Selecciona(TEXT("ButDowJones"), TEXT("US2605661048"), TEXT("Dow Jones")); }
void UUserWidMercado::ButNasdaq() { Selecciona(TEXT("ButNasdaq"), TEXT("US6311011026"), TEXT("Nasdaq")); }

void UUserWidMercado::ActualizaValor(FDatosGrafico Cotizacion)
{
	for (FDatosGrafico& Fila : Filas)
	{
		if (Fila.ISIN.Equals(Cotizacion.ISIN) && Fila.Plaza.Equals(Cotizacion.Plaza))
		{
			Fila = Cotizacion;
		}
	}
}

void UUserWidMercado::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidMercado::PideMercado(FString ListaISIN, FString ListaPlaza)
{
	Llamadas.Add(TEXT("PideMercado ") + ListaISIN + TEXT(" ") + ListaPlaza);
}

void UUserWidMercado::AplicaTema() { Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro)); }

void UUserWidMercado::AplicaTamano() { Llamadas.Add(FString::Printf(TEXT("AplicaTamano %d"), Grande)); }

void UUserWidMercado::AjustaTamano(float Ancho, float Alto, int32 Marca)
{
	TamanoAjustado = FVector2D(Ancho, Alto);
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(Ancho), double(Alto), Marca));
}

void UUserWidMercado::ButPosi() { Llamadas.Add(TEXT("ButPosi")); }
