#include "Market/UserWidContenido.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Engine/GameFramework/World.h"
#include "Portfolio/UserWidCartera.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/SlateApplication.h"

IMPLEMENT_KALV_CLASS(UUserWidContenido)
{
	KPROP(GrafCanvas0);
	KPROP(Cartera);
	KFUNC(PideCarteras);
}

void UUserWidContenido::ActualizaValor(FDatosGrafico& Cotizacion)
{
	Llamadas.Add(TEXT("ActualizaValor ") + Cotizacion.ISIN);
	if (GrafCanvas0 && GrafCanvas0->Cerrado)
	{
		GrafCanvas0 = nullptr;
	}
	if (GrafCanvas0)
	{
		GrafCanvas0->RecibeCotizacion(Cotizacion);
	}
	if (Cartera)
	{
		Cartera->ActualizaValor(Cotizacion);
	}
}

void UUserWidContenido::NuevoMensajeForo(FMensajeForo Mensaje)
{
	Llamadas.Add(FString::Printf(TEXT("NuevoMensajeForo %d"), Mensaje.IdMensaje));
}

void UUserWidContenido::ActualizaFavoritos() { Llamadas.Add(TEXT("ActualizaFavoritos")); }

void UUserWidContenido::PonValor(FDatosGrafico Valor, int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("PonValor %s %d"), *Valor.ISIN, Modo));
}

void UUserWidContenido::VerCarteras()
{
	if (Cartera == nullptr)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
		UClass* Clase = Hud ? Hud->ClaseCartera.Get() : nullptr;
		Cartera = Clase && GetWorld() ? CreateWidget<UUserWidCartera>(GetWorld(), Clase) : nullptr;
		if (Cartera == nullptr)
		{
			return;
		}
		// A summary: cards under the sort bar, without the window's own controls and portfolios.
		Cartera->Incrustado = true;
		Cartera->ModoLista = false;
		if (UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(this, TEXT("VerticalBoxCartera")))
		{
			Caja->AddChild(Cartera);
		}
		for (const TCHAR* Nombre : {TEXT("VerticalBoxInfo"), TEXT("BoxBotonesCarterasSel"), TEXT("VerticalBoxCarteras")})
		{
			ShellUtil::Visibilidad(Cartera, Nombre, ESlateVisibility::Collapsed);
		}
		ShellUtil::Visibilidad(Cartera, TEXT("ScrollBoxOrder"), ESlateVisibility::Visible);
		const FIntPoint Vista = FSlateApplication::Get().GetViewportSize();
		const FVector2D Tamano = Vista.X > 0 ? FVector2D(Vista.X, Vista.Y) : Hud->TamanoViewport;
		Cartera->AjustaTamano(Tamano.X, Tamano.Y, 0);
	}
	Cartera->PideCarteras();
	Cartera->AplicaTema();
}

void UUserWidContenido::PideCarteras()
{
	if (Cartera)
	{
		Cartera->PideCarteras();
	}
}
