#include "ChartWindows/UserWidGraficoInfor.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidMercado.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidGraficoInfor)
{
	KPROP(Mercado);
	KFUNC(ButIndicadores);
	KFUNC(ButMercados);
	KFUNC(ButCerrarVen);
	KFUNC(ButCheck);
}

namespace
{
	// The tab buttons and the content box each one shows.
	struct FPestana
	{
		const TCHAR* Boton;
		const TCHAR* Contenido;
	};
	const FPestana Pestanas[] = {{TEXT("ButIndicadores"), TEXT("VerticalIndicadores")}, {TEXT("ButGraficos"), TEXT("VerticalGraficos")},
	    {TEXT("ButConfigurar"), TEXT("VerticalConfigurar")}, {TEXT("ButForos"), TEXT("VerticalForos")},
	    {TEXT("ButTickers"), TEXT("VerticalTickers")}, {TEXT("ButMercados"), TEXT("VerticalMercados")}};
}

void UUserWidGraficoInfor::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	Mercado = Cast<UUserWidMercado>(GetWidgetFromName(TEXT("Mercado")));
}

void UUserWidGraficoInfor::NativeConstruct()
{
	Super::NativeConstruct();
	Enlaza();
}

void UUserWidGraficoInfor::Enlaza()
{
	if (Enlazado)
	{
		return;
	}
	Enlazado = true;
	ShellUtil::EnlazaPulsado(this, TEXT("ButIndicadores"), this, TEXT("ButIndicadores"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButCerrarVen1"), this, TEXT("ButCerrarVen"));
	if (UCheckBox* Check = ShellUtil::Hijo<UCheckBox>(this, TEXT("CheckValor")))
	{
		Check->SetIsChecked(true);
		Check->SetCursor(EMouseCursor::Hand);
		FOnCheckBoxComponentStateChanged::FDelegate Enlace;
		Enlace.BindUFunction(this, FName(TEXT("ButCheck")));
		Check->OnCheckStateChanged.AddUnique(Enlace);
	}
}

void UUserWidGraficoInfor::NuevoMensajeForo(FMensajeForo Mensaje) { MensajesRecibidos.Add(std::move(Mensaje)); }

void UUserWidGraficoInfor::AjustaTamano(float Ancho, float Alto)
{
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %d %d"), int32(Ancho), int32(Alto)));
}

void UUserWidGraficoInfor::ButMercados() { Llamadas.Add(TEXT("ButMercados")); }

void UUserWidGraficoInfor::ButIndicadores()
{
	Llamadas.Add(TEXT("ButIndicadores"));
	Pestana = 0;
	for (const FPestana& P : Pestanas)
	{
		ShellUtil::Visibilidad(this, P.Contenido, ESlateVisibility::Collapsed);
		if (UButton* B = ShellUtil::Hijo<UButton>(this, P.Boton))
		{
			FButtonStyle Estilo = B->WidgetStyle;
			Estilo.Normal.TintColor = FSlateColor(FLinearColor(1, 1, 1, 1));
			B->SetStyle(Estilo);
		}
	}
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxMenu"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("VerticalIndicadores"), ESlateVisibility::Visible);
	if (UButton* B = ShellUtil::Hijo<UButton>(this, TEXT("ButIndicadores")))
	{
		FButtonStyle Estilo = B->WidgetStyle;
		Estilo.Normal.TintColor = FSlateColor(FLinearColor(0.0f, 0.25f, 1.0f, 1.0f));
		B->SetStyle(Estilo);
	}
	ShellUtil::PonTexto(this, TEXT("TextCabecera"), TEXT("INDICADORES"));
	if (UWidget* Cabecera = ShellUtil::Hijo(this, TEXT("BorderCabecera")))
	{
		if (UVerticalBoxSlot* Hueco = Cast<UVerticalBoxSlot>(Cabecera->Slot))
		{
			Hueco->SetPadding(FMargin(0, 0, 0, 0));
		}
	}
	if (UUserWidGrafico* G = Grafico.Get())
	{
		G->RehacerListaIndicadores();
	}
}

void UUserWidGraficoInfor::ButCerrarVen()
{
	if (UUserWidGrafico* G = Grafico.Get())
	{
		G->VerInformacion(0);
	}
}

void UUserWidGraficoInfor::ButCheck(bool che)
{
	if (UUserWidGrafico* G = Grafico.Get())
	{
		G->MostrarIndicadores(che);
	}
}

void UUserWidGraficoInfor::PonerFormatoDark(int32 Oscuro)
{
	FormatoDark = Oscuro;
	const bool bOscuro = Oscuro == 1;
	if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("BorderFondo")))
	{
		// The layout's brush is white, so this is the colour shown, also in the light format.
		Fondo->SetBrushColor(FLinearColor::FromSRGBColor(FColor(bOscuro ? 0xff141414u : 0xffe9eef4u)));
	}
	if (UTextBlock* Todos = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextTodos")))
	{
		Todos->SetColorAndOpacity(FSlateColor(bOscuro ? FLinearColor::White : FLinearColor::FromSRGBColor(FColor(0xff16324fu))));
	}
}

void UUserWidGraficoInfor::PonerFormatoLarge(int32 Grande) { FormatoLarge = Grande; }
