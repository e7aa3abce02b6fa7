#include "Market/UserWidInformacion.h"

#include "Chart/GraficoStockActor.h"
#include "Session/ZendavoGameInstance.h"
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

namespace
{
	void AnadeFila(UUserWidInformacion* Ventana, UScrollBox* Lista, const FString& Texto, bool bTitulo)
	{
		UTextBlock* Fila = NewObject<UTextBlock>(Ventana);
		Fila->SetText(FText::FromString(Texto));
		Fila->SetAutoWrapText(true);
		FSlateFontInfo Letra = Fila->Font;
		Letra.Size = bTitulo ? 11 : 10;
		if (bTitulo)
		{
			Letra.TypefaceFontName = FName(TEXT("Bold"));
		}
		Fila->SetFont(Letra);
		Fila->SetColorAndOpacity(FSlateColor(FLinearColor::FromSRGBColor(FColor::FromHex(bTitulo ? TEXT("16324FFF") : TEXT("2E3A46FF")))));
		Lista->AddChild(Fila);
	}
}

void UUserWidInformacion::PonValor(FDatosGrafico Datos)
{
	Valor = std::move(Datos);
	Llamadas.Add(TEXT("PonValor ") + Valor.ISIN);
	ShellUtil::PonTexto(this, TEXT("TextCabecera3d"), Valor.NombreLargo);
	UScrollBox* Lista = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollInfo"));
	if (Lista == nullptr)
	{
		return;
	}
	Lista->ClearChildren();
	AnadeFila(this, Lista, TEXT("Sector: ") + Valor.Textos[1], false);
	AnadeFila(this, Lista, TEXT("WEB: ") + Valor.Textos[3], false);
	AnadeFila(this, Lista, TEXT("Director: ") + Valor.Textos[5], false);
	AnadeFila(this, Lista, Valor.Textos[6], false);
	if (!Valor.Recomendaciones.IsEmpty())
	{
		AnadeFila(this, Lista, TEXT("Recomendaciones"), true);
		for (const FBarraGrafico& R : Valor.Recomendaciones)
		{
			AnadeFila(this, Lista,
			    FString::Printf(
			        TEXT("%s  %s  %.4f -> %.4f"), *R.Etiqueta, *UZendavoGameInstance::FormateaFecha(R.Fecha), R.Apertura, R.Cierre),
			    false);
		}
	}
	if (!Valor.Dividendos.IsEmpty())
	{
		AnadeFila(this, Lista, TEXT("Dividendos"), true);
		for (const FBarraGrafico& D : Valor.Dividendos)
		{
			AnadeFila(this, Lista, FString::Printf(TEXT("%s  %.4f"), *UZendavoGameInstance::FormateaFecha(D.Fecha), D.Cierre), false);
		}
	}
}

void UUserWidInformacion::AplicaTema() { Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro)); }

void UUserWidInformacion::PideGeneral(FString ValorISIN, FString ValorPlaza)
{
	Valor.ISIN = std::move(ValorISIN);
	Valor.Plaza = std::move(ValorPlaza);
	Llamadas.Add(TEXT("PideGeneral ") + Valor.ISIN + TEXT(" ") + Valor.Plaza);
}

void UUserWidInformacion::AjustaTamano(float Ancho, float Alto, int32 Marca)
{
	TamanoAjustado = FVector2D(Ancho, Alto);
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(Ancho), double(Alto), Marca));
}
