// The HUD's clocks, counted in its own tick: no engine timers.
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Engine/Platform/PlatformServices.h"
#include "Market/UserWidTicker.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

namespace
{
	// The loop wakes the HUD on a half-second grid, so the ticks may add up to a hair under a
	// clock's period; a sum this close to it counts as the period.
	constexpr float Holgura = 0.05f;
}

void AHUDZendavo::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UZendavoGameInstance* J = Juego();
	const UWorld* Mundo = GetWorld();
	const double Ahora = Mundo ? Mundo->GetTimeSeconds() : 0.0;

	// The price update runs on every second tick of that grid. A busy frame makes a tick late and
	// the next one early, so two ticks can span well under a second: up to half a tick short of
	// it still counts, or one late tick would push every later update half a second on. One long
	// tick of exactly a second does not post.
	Acumulador1s += DeltaSeconds;
	++TicksActualizacion;
	const float Retraso = 0.5f * FMath::Max(PrimaryActorTick.TickInterval, 2.f * Holgura);
	if (Acumulador1s > 1.0f || (TicksActualizacion >= 2 && Acumulador1s > 1.0f - Retraso))
	{
		Acumulador1s = 0.f;
		TicksActualizacion = 0;
		if (J)
		{
			J->PideActualizacion(DeltaSeconds);
		}
	}

	Acumulador05s += DeltaSeconds;
	if (Acumulador05s > 0.5f - Holgura)
	{
		Acumulador05s = 0.f;
		VigilaVentanaOS();
	}
	RelojesMenuArriba(Ahora);
	RelojServidores(DeltaSeconds);
	ParpadeoPrivado(DeltaSeconds);
	FinesTicker(Ahora);
}

void AHUDZendavo::VigilaVentanaOS()
{
	UZendavoGameInstance* J = Juego();
	const TSharedPtr<FGenericWindow> Ventana = FPlatformServices::Get().GetWindow();
	if (J == nullptr || !Ventana)
	{
		return;
	}
	if (Ventana->IsMinimized())
	{
		if (VentanaMinimizada == 0)
		{
			MundoSinPintar();
			VentanaMinimizada = 1;
		}
		return;
	}
	if (VentanaMinimizada == 1)
	{
		if (!Modo2D)
		{
			PintaMundoSegunPantalla();
		}
		VentanaMinimizada = 0;
	}
	const FIntPoint Posicion = Ventana->GetPosition();
	FVector2D& Guardada = J->ZendavoVariables.VentanaPosi;
	if (float(Posicion.X) != float(Guardada.X) || float(Posicion.Y) != float(Guardada.Y))
	{
		if (Ventana->IsMaximized())
		{
			Guardada.Y = -1.0;
		}
		else
		{
			Guardada = FVector2D(Posicion.X, Posicion.Y);
		}
		J->GuardarPartida();
	}
}

void AHUDZendavo::RelojesMenuArriba(double Ahora)
{
	if (HoraControl != 0.0)
	{
		UWidget* Control = ShellUtil::Hijo(MenuArriba.Get(), TEXT("BorderControl"));
		if (Ahora - HoraControl > 4.0)
		{
			if (Control)
			{
				Control->SetVisibility(ESlateVisibility::Collapsed);
			}
			HoraControl = 0.0;
		}
		else if (Ahora - HoraControl > 2.0 && Control)
		{
			Control->SetRenderOpacity(0.6f);
		}
	}
	if (Ahora - double(HoraTicker) > 8.0)
	{
		ShellUtil::Visibilidad(MenuArriba.Get(), TEXT("BorderTicker"), ESlateVisibility::Collapsed);
		HoraTicker = float(Ahora);
	}
}

void AHUDZendavo::RelojServidores(float DeltaSeconds)
{
	UZendavoGameInstance* J = Juego();
	if (TiempoServidores == -1.f || J == nullptr)
	{
		return;
	}
	TiempoServidores += DeltaSeconds;
	if (TiempoServidores > 60.f)
	{
		TiempoServidores = -1.f;
		if (J->Mobile)
		{
			EnviaPeticionHUD(TEXT("/UsersFavoritosUnreal?Tipo=Ping&Merca=") + J->IndiceDefecto, 10);
		}
		else
		{
			J->EnviaPeticion(TEXT("/UsersFavoritosUnreal?Tipo=ServerLista"), 7);
		}
	}
}

void AHUDZendavo::ParpadeoPrivado(float DeltaSeconds)
{
	UZendavoGameInstance* J = Juego();
	if (J == nullptr || J->MensajesPrivados == 0)
	{
		return;
	}
	AcumuladorAviso += DeltaSeconds;
	if (AcumuladorAviso > 0.5f - Holgura)
	{
		if (UBorder* Aviso = ShellUtil::Hijo<UBorder>(MenuAbajo.Get(), TEXT("BorderUserAvisoPrivado")))
		{
			const FLinearColor Rojo(1.f, 0.f, 0.f, 1.f);
			Aviso->SetBrushColor(Aviso->GetBrushColor() == Rojo ? FLinearColor(0.f, 0.f, 0.f, 1.f) : Rojo);
		}
		AcumuladorAviso = 0.f;
	}
}

void AHUDZendavo::FinesTicker(double Ahora)
{
	const float T = float(Ahora);
	for (const TObjectPtr<UUserWidTicker>& Ref : FilasTicker)
	{
		UUserWidTicker* Fila = Ref.Get();
		if (Fila == nullptr)
		{
			continue;
		}
		if (Fila->FinBotones != 0.f && T > Fila->FinBotones)
		{
			Fila->FinBotones = 0.f;
			ShellUtil::Visibilidad(Fila, TEXT("BorderBotones"), ESlateVisibility::Collapsed);
			ShellUtil::Visibilidad(Fila, TEXT("BorderBotones1"), ESlateVisibility::Collapsed);
			ShellUtil::Visibilidad(Fila, TEXT("VerticalBoxPosi"), ESlateVisibility::Visible);
			Fila->BotonesAbiertos = 0;
		}
		bool bFlashTerminado = false;
		for (float& Fin : Fila->FinesFlash)
		{
			if (Fin != 0.f && Fin < T)
			{
				Fin = 0.f;
				bFlashTerminado = true;
			}
		}
		if (bFlashTerminado)
		{
			Fila->AplicaTema(Fila->Tema);
		}
	}
}

void AHUDZendavo::ActualizaTicker(FDatosGrafico Cotizacion)
{
	for (const TObjectPtr<UUserWidTicker>& Ref : FilasTicker)
	{
		UUserWidTicker* Fila = Ref.Get();
		if (Fila && Fila->Valor.ISIN.Equals(Cotizacion.ISIN, ESearchCase::IgnoreCase) &&
		    Fila->Valor.Plaza.Equals(Cotizacion.Plaza, ESearchCase::IgnoreCase))
		{
			Fila->Inicia(Cotizacion);
		}
	}
}
