#include "Portfolio/USerWidCarteraRow.h"

#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUSerWidCarteraRow)
{
	KFUNC(ButCheck);
	KFUNC(ButModificar);
	KFUNC(ButBorrar);
	KFUNC(OnMouseDowRow);
}

void UUSerWidCarteraRow::PonerDatos(const FDatosCartera& Cartera, const FImportesCartera& Sumas)
{
	if (const UUserWidCartera* Ventana = Lista.Get())
	{
		Oscuro = Ventana->Oscuro;
	}
	Datos = Cartera;
	Importes = Sumas;
	SetCursor(EMouseCursor::Hand);
	if (Iniciada == 0)
	{
		ShellUtil::PonTexto(this, TEXT("TextNombre"), Cartera.Nombre);
		ShellUtil::EnlazaCasilla(this, TEXT("CheckValor"), this, TEXT("ButCheck"));
		ShellUtil::EnlazaPulsado(this, TEXT("ButModificar"), this, TEXT("ButModificar"));
		ShellUtil::EnlazaPulsado(this, TEXT("ButBorrar"), this, TEXT("ButBorrar"));
	}
	Iniciada = 1;
	PonerDetalle(Detalle);
}

void UUSerWidCarteraRow::Refresca(int32) {}

void UUSerWidCarteraRow::PonerDetalle(int32 Valor)
{
	Detalle = Valor;
	ShellUtil::Visibilidad(this, TEXT("GridPanelPosi"), Valor == 1 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

void UUSerWidCarteraRow::ButCheck(bool Che)
{
	Marcada = Che;
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		if (Ventana->VerOperaciones == 1)
		{
			Ventana->CalculaTotalesRes();
		}
		else
		{
			Ventana->CalculaTotales();
		}
	}
}

void UUSerWidCarteraRow::ButModificar()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->ModificarCartera(Indice);
	}
}

void UUSerWidCarteraRow::ButBorrar()
{
	if (UUserWidCartera* Ventana = Lista.Get())
	{
		Ventana->BorrarCartera(Indice);
	}
}

FEventReply UUSerWidCarteraRow::OnMouseDowRow(FGeometry, const FPointerEvent&)
{
	PonerDetalle(Detalle == 1 ? 0 : 1);
	return FEventReply(false);
}
