#include "Market/UserWidMalla.h"

#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "Xml/XmlParser.h"

IMPLEMENT_KALV_CLASS(UUserWidMalla)
{
	KPROP(NombreLista);
	KFUNC(ButConfiMalla);
}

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
	Llamadas.Add(TEXT("CargarXml"));
	SueltaCerrados();
	// Without charts of its own yet the grid keeps the text whole, so saving loses nothing.
	if (Graficos.IsEmpty())
	{
		Documento = Texto;
		return;
	}
	if (!FXmlFile(Texto, EConstructMethod::ConstructFromBuffer).IsValid())
	{
		return;
	}
	// Each chart takes the text of its own "Ventana", in order; values never hold the closing tag.
	const FString Cierre = TEXT("</Ventana>");
	int32 Desde = Texto.Find(TEXT("<Ventana>"));
	for (int32 I = 0; I < Graficos.Num() && Desde != INDEX_NONE; ++I)
	{
		const int32 Fin = Texto.Find(Cierre, ESearchCase::IgnoreCase, ESearchDir::FromStart, Desde);
		if (Fin == INDEX_NONE)
		{
			break;
		}
		if (UUserWidGrafico* G = Graficos[I].Get())
		{
			G->CargarXml(Texto.Mid(Desde, Fin + Cierre.Len() - Desde), 1);
		}
		Desde = Texto.Find(TEXT("<Ventana>"), ESearchCase::IgnoreCase, ESearchDir::FromStart, Fin);
	}
	Documento.Reset();
}

FString UUserWidMalla::GuardarXml()
{
	if (!Documento.IsEmpty())
	{
		return Documento;
	}
	SueltaCerrados();
	FString Texto = TEXT("<Malla>");
	for (UUserWidGrafico* G : Graficos)
	{
		if (G)
		{
			Texto += G->GuardarXml(FString(), 0, 2);
		}
	}
	return Texto + TEXT("</Malla>");
}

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

void UUserWidMalla::AnadirGrafico(FDatosGrafico Valor, FString Configuracion)
{
	SueltaCerrados();
	UPanelWidget* Panel = ShellUtil::Hijo<UPanelWidget>(this, TEXT("GridMalla"));
	if (Graficos.Num() >= MaxGraficos || Panel == nullptr)
	{
		return;
	}
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
	UUserWidGrafico* Grafico = Clase ? CreateWidget<UUserWidGrafico>(GetWorld(), Clase) : nullptr;
	if (Grafico == nullptr)
	{
		return;
	}
	Llamadas.Add(TEXT("AnadirGrafico ") + Valor.ISIN);
	Grafico->DatosValor = std::move(Valor);
	Grafico->ModoMalla = 1;
	Grafico->MallaPadre = this;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (!Configuracion.IsEmpty() && !(J && J->Mobile))
	{
		Grafico->ConfiguracionPendiente = Configuracion;
	}
	Graficos.Add(Grafico);
	Panel->AddChild(Grafico);
}

void UUserWidMalla::QuitarGrafico(UUserWidGrafico* Grafico, int32 SinColocar)
{
	if (Grafico == nullptr || !Graficos.Contains(Grafico))
	{
		return;
	}
	Llamadas.Add(FString::Printf(TEXT("QuitarGrafico %s %d"), *Grafico->DatosValor.ISIN, SinColocar));
	Grafico->LimpiarIndicadores();
	Grafico->RemoveFromParent();
	Graficos.Remove(Grafico);
	if (SinColocar == 0)
	{
		Llamadas.Add(TEXT("ColocaGraficos"));
	}
}

void UUserWidMalla::CargaFavoritos()
{
	CierraAncla(this, TEXT("MenuMallaPre"));
	SueltaCerrados();
	for (int32 I = Graficos.Num() - 1; I >= 0; --I)
	{
		QuitarGrafico(Graficos[I].Get(), 1);
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	for (const FDatosGrafico& Favorito : J->Favoritos)
	{
		FDatosGrafico Valor;
		Valor.ISIN = Favorito.ISIN;
		Valor.Plaza = Favorito.Plaza;
		AnadirGrafico(std::move(Valor), FString());
	}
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

void UUserWidMalla::ButConfiMalla()
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/DialogoBorrarCambiar.DialogoBorrarCambiar_C"));
	UWorld* Mundo = GetWorld();
	UUserWidDialogoBorrarModi* Dialogo =
	    Clase && Mundo && VentanaPadre ? Cast<UUserWidDialogoBorrarModi>(CreateWidget<UUserWidget>(Mundo, Clase)) : nullptr;
	if (Dialogo)
	{
		Dialogo->AbrirRenombrarMalla(VentanaPadre);
		Dialogo->AddToViewport(0);
	}
}

TArray<UUserWidGrafico*> UUserWidMalla::GraficosEnOrden() const
{
	TArray<UUserWidGrafico*> Lista;
	if (const UPanelWidget* Panel = ShellUtil::Hijo<UPanelWidget>(this, TEXT("GridMalla")))
	{
		for (int32 I = 0; I < Panel->GetChildrenCount(); ++I)
		{
			UUserWidGrafico* G = Cast<UUserWidGrafico>(Panel->GetChildAt(I));
			if (G && !G->Cerrado)
			{
				Lista.Add(G);
			}
		}
	}
	return Lista;
}

void UUserWidMalla::PonerIntervalo(int32 Minutos)
{
	Llamadas.Add(FString::Printf(TEXT("PonerIntervalo %d"), Minutos));
	CierraAncla(this, TEXT("MenuAnchorTiempo"));
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		G->PonerIntervalo(Minutos);
	}
}

void UUserWidMalla::PonerPeriodo(int32 Periodo)
{
	Llamadas.Add(FString::Printf(TEXT("PonerPeriodo %d"), Periodo));
	CierraAncla(this, TEXT("MenuAnchorTiempo"));
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		G->PonerPeriodo(Periodo);
	}
}

void UUserWidMalla::PonerTipoLinea(int32 Tipo)
{
	Llamadas.Add(FString::Printf(TEXT("PonerTipoLinea %d"), Tipo));
	CierraAncla(this, TEXT("MenuAnchorLineas"));
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		G->PonerTipoLinea(Tipo);
	}
}

void UUserWidMalla::CargarConfi(int32 Numero)
{
	Llamadas.Add(FString::Printf(TEXT("CargarConfi %d"), Numero));
	CierraAncla(this, TEXT("MenuAnchorConfiGra"));
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		G->CargarConfi(Numero);
	}
}

void UUserWidMalla::DefectoConfi(int32 Numero)
{
	Llamadas.Add(FString::Printf(TEXT("DefectoConfi %d"), Numero));
	CierraAncla(this, TEXT("MenuAnchorConfiGra"));
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		G->DefectoConfi(Numero);
	}
}

void UUserWidMalla::CierraMenuConfi() { CierraAncla(this, TEXT("MenuAnchorConfi")); }
