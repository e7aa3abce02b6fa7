#include "Market/UserWidMalla.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidMalla) { KPROP(NombreLista); }

void UUserWidMalla::ActualizaValor(FDatosGrafico Cotizacion)
{
	Llamadas.Add(TEXT("ActualizaValor ") + Cotizacion.ISIN);
	// The grid's charts are the children of its chart panel.
	if (UPanelWidget* Panel = ShellUtil::Hijo<UPanelWidget>(this, TEXT("GridMalla")))
	{
		for (int32 I = 0; I < Panel->GetChildrenCount(); ++I)
		{
			if (UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(Panel->GetChildAt(I)))
			{
				Grafico->RecibeCotizacion(Cotizacion);
			}
		}
	}
}

void UUserWidMalla::CargarXml(FString Texto)
{
	Documento = Texto;
	Llamadas.Add(TEXT("CargarXml"));
}

FString UUserWidMalla::GuardarXml() { return Documento.IsEmpty() ? FString(TEXT("<Malla></Malla>")) : Documento; }

void UUserWidMalla::PideListaValores(FString Lista) { Llamadas.Add(TEXT("PideListaValores ") + Lista); }

void UUserWidMalla::PonLista(FString Nombre) { Llamadas.Add(TEXT("PonLista ") + Nombre); }

void UUserWidMalla::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

namespace
{
	void CierraAncla(UUserWidget* W, const TCHAR* Nombre)
	{
		if (UMenuAnchor* Ancla = ShellUtil::Hijo<UMenuAnchor>(W, Nombre))
		{
			Ancla->Close();
		}
	}
}

void UUserWidMalla::CerrarMenuIndi() { CierraAncla(this, TEXT("MenuIndi")); }

void UUserWidMalla::CerrarMenuIndica() { CierraAncla(this, TEXT("MenuAnchorIndica")); }

void UUserWidMalla::SueltaCerrados()
{
	Graficos.RemoveAll([](const TObjectPtr<UUserWidGrafico>& G) { return !G || G->Cerrado; });
}

void UUserWidMalla::AbreDialogoIndicador(int32 Tipo)
{
	CerrarMenuIndica();
	SueltaCerrados();
	if (Graficos.IsEmpty())
	{
		return;
	}
	IndicadorPendiente = FGraficoIndicador();
	IndicadorPendiente.Indicador = Tipo;
	IndicadorPendiente.Nuevo = 1;
	UMenuAnchor* Ancla = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuIndi"));
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (Ancla && J)
	{
		J->MallaMenu = this;
		Ancla->Open(false);
	}
}

void UUserWidMalla::AnadirIndicador(FGraficoIndicador* Ajustes)
{
	CerrarMenuIndi();
	if (!Ajustes)
	{
		return;
	}
	SueltaCerrados();
	for (UUserWidGrafico* G : Graficos)
	{
		if (G)
		{
			G->AnadirIndicador(Ajustes);
		}
	}
}

void UUserWidMalla::LimpiarIndicadores()
{
	SueltaCerrados();
	for (UUserWidGrafico* G : Graficos)
	{
		if (G)
		{
			G->LimpiarIndicadores();
		}
	}
	CerrarMenuIndica();
}

void UUserWidMalla::AjustaTamano(float Ancho, float Alto, int32 Marca) { TamanoAjustado = FVector2D(Ancho, Alto); }

void UUserWidMalla::PonTipoMalla(int32 Tipo)
{
	TipoMalla = Tipo;
	Llamadas.Add(FString::Printf(TEXT("PonTipoMalla %d"), Tipo));
}

void UUserWidMalla::MuestraMenus() { Llamadas.Add(TEXT("MuestraMenus")); }

void UUserWidMalla::OcultaMenus() { Llamadas.Add(TEXT("OcultaMenus")); }

void UUserWidMalla::ButCerrar() { Llamadas.Add(TEXT("ButCerrar")); }
