#include "Portfolio/UserWidCarteraResRow.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidCarteraResRow)
{
	KFUNC(ButCheck);
	KFUNC(ButModificar);
	KFUNC(ButBorrar);
	KFUNC(OnMouseDowRow);
}

void UUserWidCarteraResRow::PonerDatos(const FDatosCartera& Resultado, const FImportesCartera& Calculados, FDatosGrafico& Cotizacion)
{
	if (const UUserWidCartera* Ventana = Lista.Get())
	{
		Oscuro = Ventana->Oscuro;
	}
	SetCursor(EMouseCursor::Hand);
	Datos = Resultado;
	Importes = Calculados;
	if (Iniciada == 0)
	{
		Grafico = Cotizacion;
		ShellUtil::PonTexto(this, TEXT("TextNombre"), Cotizacion.Nombre);
		ShellUtil::EnlazaCasilla(this, TEXT("CheckValor"), this, TEXT("ButCheck"));
		ShellUtil::EnlazaPulsado(this, TEXT("ButModificar"), this, TEXT("ButModificar"));
		ShellUtil::EnlazaPulsado(this, TEXT("ButBorrar"), this, TEXT("ButBorrar"));
	}
	else
	{
		Cotizacion.Anterior = Grafico.Anterior;
	}
	Iniciada = 1;
	PonerDetalle(Detalle);
}

void UUserWidCarteraResRow::Refresca(int32) {}

void UUserWidCarteraResRow::PonerDetalle(int32 Valor)
{
	Detalle = Valor;
	ShellUtil::Visibilidad(this, TEXT("GridPanelPosi"), Valor == 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

void UUserWidCarteraResRow::ButCheck(bool Che)
{
	Marcada = Che;
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->CalculaTotalesRes();
	}
}

void UUserWidCarteraResRow::ButModificar()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->ModificarResultado(Indice);
	}
}

void UUserWidCarteraResRow::ButBorrar()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->BorrarResultado(Indice);
	}
}

FEventReply UUserWidCarteraResRow::OnMouseDowRow(FGeometry, const FPointerEvent&)
{
	PonerDetalle(Detalle == 1 ? 0 : 1);
	return FEventReply(false);
}
