// The grid document: the grid's switches, its layout and each chart's own document.
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidMalla.h"
#include "Shell/ShellUtil.h"
#include "Xml/XmlParser.h"

namespace
{
	FString Escalar(const TCHAR* Etiqueta, int32 Valor) { return FString::Printf(TEXT("<%s>%d</%s>"), Etiqueta, Valor, Etiqueta); }

	FString Contenido(const FXmlNode* Nodo, const TCHAR* Etiqueta)
	{
		const FXmlNode* Hijo = Nodo ? Nodo->FindChildNode(Etiqueta) : nullptr;
		return Hijo ? Hijo->GetContent() : FString();
	}
}

FString UUserWidMalla::GuardarXml()
{
	if (!XmlGuardado.IsEmpty())
	{
		return XmlGuardado;
	}
	FString Texto = TEXT("<Malla>");
	Texto += Escalar(TEXT("MallaVerMenus"), MallaVerMenus);
	Texto += Escalar(TEXT("MallaVerPosis"), MallaVerPosis);
	Texto += Escalar(TEXT("TipoMalla"), TipoMalla);
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		Texto += G->GuardarXml(FString(), 0, 2);
	}
	return Texto + TEXT("</Malla>");
}

void UUserWidMalla::CargarXml(FString Texto)
{
	Llamadas.Add(TEXT("CargarXml"));
	Cargando = 1;
	// A minimised window loads when it is restored.
	if (VentanaPadre && VentanaPadre->Geometria.IsMaxiMini == 2)
	{
		XmlGuardado = Texto;
		return;
	}
	const FXmlFile Documento(Texto, EConstructMethod::ConstructFromBuffer);
	const FXmlNode* Raiz = Documento.IsValid() ? Documento.GetRootNode() : nullptr;
	if (!Raiz)
	{
		UE_LOG(LogTemp, Warning, TEXT("Grid: the document is no XML (%s)"), *Documento.GetLastError());
		Cargando = 0;
		return;
	}
	++Relleno;
	const int32 Menus = UUserWidGrafico::LeerXml(Raiz, TEXT("MallaVerMenus"));
	MallaVerPosis = UUserWidGrafico::LeerXml(Raiz, TEXT("MallaVerPosis"));
	const int32 Tipo = UUserWidGrafico::LeerXml(Raiz, TEXT("TipoMalla"));
	if (Menus == 1)
	{
		MuestraMenus();
	}
	else
	{
		OcultaMenus();
	}
	// An unknown layout reads as the square, as a missing one does.
	TipoMalla = Tipo >= 0 && Tipo <= 2 ? Tipo : 0;
	Recoloca();
	if (VentanaPadre)
	{
		VentanaPadre->PonerTextoMalla();
	}
	// Each chart takes the text of its own element, in order.
	FString Resto = Texto;
	const int32 Primero = Resto.Find(TEXT("<Ventana>"), ESearchCase::IgnoreCase);
	if (Primero != INDEX_NONE)
	{
		Resto.RightChopInline(Primero);
	}
	Resto.ReplaceInline(TEXT("<Malla>"), TEXT(""), ESearchCase::IgnoreCase);
	Resto.ReplaceInline(TEXT("</Malla>"), TEXT(""), ESearchCase::IgnoreCase);
	const FString Cierre = TEXT("</Ventana>");
	for (const FXmlNode* Nodo : Raiz->GetChildrenNodes())
	{
		if (!Nodo->GetTag().Equals(TEXT("Ventana"), ESearchCase::IgnoreCase))
		{
			continue;
		}
		// An element without a value still uses up its own text, so the next chart does not take it.
		FString Configuracion;
		const int32 Fin = Resto.Find(Cierre, ESearchCase::IgnoreCase);
		if (Fin != INDEX_NONE)
		{
			Configuracion = Resto.Left(Fin + Cierre.Len());
			Resto.RightChopInline(Fin + Cierre.Len());
		}
		const FXmlNode* Valores = Nodo->FindChildNode(TEXT("Valores"));
		if (!Valores)
		{
			continue;
		}
		FDatosGrafico Valor;
		Valor.ISIN = Contenido(Valores, TEXT("Codigo"));
		Valor.Plaza = Contenido(Valores, TEXT("Plaza"));
		AnadirGrafico(std::move(Valor), std::move(Configuracion));
	}
	Cargando = 0;
}
