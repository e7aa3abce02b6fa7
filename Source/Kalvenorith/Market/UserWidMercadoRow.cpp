#include "Market/UserWidMercadoRow.h"

#include "Chart/GraficoMotor.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidMalla.h"
#include "Market/UserWidMercado.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidMercadoRow)
{
	KPROP(Valor);
	KFUNC(ButQuitarFila);
	KFUNC(ButBorrar);
}

namespace
{
	const TCHAR* const Celdas[UUserWidMercadoRow::NumFlashes] = {TEXT("TextUltimo"), TEXT("TextDiferencia"), TEXT("TextVolumen"),
	    TEXT("TextCompra"), TEXT("TextVenta"), TEXT("TextMaximo"), TEXT("TextMinimo")};
	// Texts that never flash: the name, the captions, the time and the remove button.
	const TCHAR* const Etiquetas[] = {TEXT("TextNombre"), TEXT("TextEtiquetaMaximo"), TEXT("TextEtiquetaMinimo"),
	    TEXT("TextEtiquetaCompra"), TEXT("TextEtiquetaVenta"), TEXT("TextHora"), TEXT("TextQuitar")};
}

void UUserWidMercadoRow::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	ButQuitar = ShellUtil::Hijo<UButton>(this, TEXT("ButQuitar"));
	if (ButQuitar)
	{
		ButQuitar->SetVisibility(ESlateVisibility::Collapsed);
		ShellUtil::EnlazaBoton(this, TEXT("ButQuitar"), this, TEXT("ButQuitarFila"));
	}
	ShellUtil::EnlazaBoton(this, TEXT("ButBorrar"), this, TEXT("ButBorrar"));
}

float UUserWidMercadoRow::Ahora() const
{
	const UWorld* Mundo = GetWorld();
	return Mundo ? static_cast<float>(Mundo->GetTimeSeconds()) : 0.0f;
}

void UUserWidMercadoRow::PonTexto(const TCHAR* Nombre, const FString& Texto) { ShellUtil::PonTexto(this, Nombre, Texto); }

void UUserWidMercadoRow::Inicia(const FDatosGrafico& Datos)
{
	Llamadas.Add(TEXT("Inicia ") + Datos.ISIN);
	const float Cifras[NumFlashes] = {
	    Datos.Ultimo, Datos.Diferencia, static_cast<float>(Datos.Volumen), Datos.Compra, Datos.Venta, Datos.Maximo, Datos.Minimo};
	const float Antes[NumFlashes] = {
	    Valor.Ultimo, Valor.Diferencia, static_cast<float>(Valor.Volumen), Valor.Compra, Valor.Venta, Valor.Maximo, Valor.Minimo};
	// The first fill shows the value; only later changes flash.
	if (bIniciada && Datos.ISIN == Valor.ISIN)
	{
		const float Fin = Ahora() + DuracionFlash;
		for (int32 I = 0; I < NumFlashes; ++I)
		{
			if (Cifras[I] != Antes[I])
			{
				FinesFlash[I] = Fin;
			}
		}
	}
	bIniciada = true;
	Valor = Datos;
	const float Diferencia = UZendavoGameInstance::CalculaDiferencia(Datos.Ultimo, Anterior > 0.0f ? Anterior : Datos.Anterior);
	PonTexto(TEXT("TextNombre"), Datos.Nombre.IsEmpty() ? Datos.ISIN : Datos.Nombre);
	PonTexto(TEXT("TextUltimo"), FGraficoMotor::TextoValor(Datos.Ultimo, 4));
	PonTexto(TEXT("TextDiferencia"), FString::Printf(TEXT("%+.2f%%"), Diferencia).Replace(TEXT("."), TEXT(",")));
	PonTexto(TEXT("TextMaximo"), FGraficoMotor::TextoValor(Datos.Maximo, 4));
	PonTexto(TEXT("TextMinimo"), FGraficoMotor::TextoValor(Datos.Minimo, 4));
	PonTexto(TEXT("TextVolumen"), FGraficoMotor::TextoValor(static_cast<float>(Datos.Volumen), 0));
	PonTexto(TEXT("TextCompra"), FGraficoMotor::TextoValor(Datos.Compra, 4));
	PonTexto(TEXT("TextVenta"), FGraficoMotor::TextoValor(Datos.Venta, 4));
	PonTexto(TEXT("TextHora"), Datos.FechaHora.ToString(TEXT("%H:%M:%S")));
	RepintaColores();
}

void UUserWidMercadoRow::AplicaDisposicion(int32 NuevaDisposicion, int32 Marca)
{
	Llamadas.Add(FString::Printf(TEXT("AplicaDisposicion %d %d"), NuevaDisposicion, Marca));
	Disposicion = NuevaDisposicion;
	if (UWidget* Caja = ShellUtil::Hijo(this, TEXT("BoxCotizacion")))
	{
		Caja->SetVisibility(Disposicion != 0 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	}
}

void UUserWidMercadoRow::AplicaTamano() { Llamadas.Add(FString::Printf(TEXT("AplicaTamano %d"), TamanoModo)); }

void UUserWidMercadoRow::AplicaTema(int32 Oscuro)
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro));
	FormatoDark = Oscuro;
	if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("BorderFila")))
	{
		Fondo->SetBrushColor(Oscuro ? FLinearColor(0.02f, 0.03f, 0.05f, 1.0f) : FLinearColor(0.96f, 0.97f, 0.98f, 1.0f));
	}
	const FLinearColor Letra = Oscuro ? FLinearColor::White : FLinearColor::FromSRGBColor(FColor(0xff16324fu));
	for (const TCHAR* Nombre : Etiquetas)
	{
		if (UTextBlock* Bloque = ShellUtil::Hijo<UTextBlock>(this, Nombre))
		{
			Bloque->SetColorAndOpacity(FSlateColor(Letra));
		}
	}
	RepintaColores();
}

void UUserWidMercadoRow::AjustaTamano(int32 Ancho, int32 A, int32 B)
{
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %d %d %d"), Ancho, A, B));
	AnchoReferencia = Ancho;
	// Narrow rows drop the range columns first.
	if (UWidget* Rango = ShellUtil::Hijo(this, TEXT("BoxRango")))
	{
		Rango->SetVisibility(Ancho < 600 ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
	}
	// With bid and ask shown, a row under 900 pixels leaves the name no room for the volume as well.
	if (UWidget* Volumen = ShellUtil::Hijo(this, TEXT("TextVolumen")))
	{
		Volumen->SetVisibility(Disposicion != 0 && Ancho < 900 ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
	}
}

void UUserWidMercadoRow::RepintaColores()
{
	const FLinearColor Normal = FormatoDark ? FLinearColor::White : FLinearColor::Black;
	const float Referencia = Anterior > 0.0f ? Anterior : Valor.Anterior;
	const FLinearColor Cambio = Valor.Ultimo > Referencia   ? FLinearColor(0.0f, 0.45f, 0.1f, 1.0f)
	                            : Valor.Ultimo < Referencia ? FLinearColor(0.8f, 0.05f, 0.05f, 1.0f)
	                                                        : Normal;
	const FLinearColor Destello(0.95f, 0.75f, 0.1f, 1.0f);
	for (int32 I = 0; I < NumFlashes; ++I)
	{
		if (UTextBlock* Bloque = ShellUtil::Hijo<UTextBlock>(this, Celdas[I]))
		{
			const FLinearColor Base = I == CeldaUltimo || I == CeldaDiferencia ? Cambio : Normal;
			Bloque->SetColorAndOpacity(FSlateColor(FinesFlash[I] != 0.0f ? Destello : Base));
		}
	}
}

void UUserWidMercadoRow::ButQuitarFila()
{
	Llamadas.Add(TEXT("ButQuitar"));
	UUserWidGrafico* Grafico = Cast<UUserWidGrafico>(Dueno.Get());
	UUserWidMalla* Malla = Grafico && Grafico->ModoMalla ? Grafico->MallaPadre.Get() : nullptr;
	if (Malla)
	{
		Malla->QuitarGrafico(Grafico, 0);
	}
}

void UUserWidMercadoRow::ButBorrar()
{
	if (UUserWidMercado* L = Lista.Get())
	{
		L->BorraFavorito(Indice);
	}
}
