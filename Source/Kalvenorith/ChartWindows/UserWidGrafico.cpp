#include "ChartWindows/UserWidGrafico.h"

#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGraficoInfor.h"

IMPLEMENT_KALV_CLASS(UUserWidGrafico)
{
	KPROP(Valor);
	KPROP(GraficoInfor);
	KPROP(GrafCanvas);
	KPROP(CanvasArray);
	KFUNC(ButCerrar);
}

void UUserWidGrafico::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	GraficoInfor = Cast<UUserWidGraficoInfor>(GetWidgetFromName(TEXT("GraficoInfor")));
}

void UUserWidGrafico::NativeConstruct()
{
	Super::NativeConstruct();
	// The pane asks for its quote and series once it is on screen with its value.
	Llamadas.Add(TEXT("PideCotizacion ") + Valor.ISIN);
}

void UUserWidGrafico::ActualizarCotizacion(float Ultimo, int32 Volumen, FDateTime Hora, float Maximo, float Minimo, float Venta,
    int32 VolumenVenta, float Compra, int32 VolumenCompra)
{
	Llamadas.Add(FString::Printf(TEXT("ActualizarCotizacion %.4f %d"), Ultimo, Volumen));
}

void UUserWidGrafico::ButCerrar() { Llamadas.Add(TEXT("ButCerrar")); }

void UUserWidGrafico::CargarGraficoCompartido(int32 Id) { Llamadas.Add(FString::Printf(TEXT("CargarGraficoCompartido %d"), Id)); }

void UUserWidGrafico::GuardarDefecto() { Llamadas.Add(TEXT("GuardarDefecto")); }

FString UUserWidGrafico::GuardarXml(FString Nombre, int32 Indice, int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("GuardarXml %d %d"), Indice, Modo));
	return ConfiguracionGuardada;
}

int32 UUserWidGrafico::Veces(const FString& Nombre) const
{
	int32 N = 0;
	for (const FString& L : Llamadas)
	{
		N += L == Nombre || L.StartsWith(Nombre + TEXT(" "));
	}
	return N;
}

void UUserWidGrafico::Repintar()
{
	Llamadas.Add(TEXT("Repintar"));
	if (Ocupado || !GrafCanvas || GrafCanvas->Pintando == 1)
	{
		return;
	}
	FGraficoMotor& Principal = GrafCanvas->Motor;
	// With nothing to paint yet no repaint is left pending, so the first one with data goes through.
	if (!Principal.Datos)
	{
		return;
	}
	GrafCanvas->Pintando = 1;
	++Repintados;
	const auto Pide = [](UGraficoCanvas* C)
	{
		for (UCanvasRenderTarget2D* T : {C->CanvasGrafico.Get(), C->CanvasRender.Get(), C->CanvasRenderBorderTop.Get()})
		{
			if (T)
			{
				T->UpdateResource();
			}
		}
	};
	Pide(GrafCanvas);
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel)
		{
			Panel->Motor.Datos = Principal.Datos;
			Pide(Panel);
		}
	}
}

void UUserWidGrafico::Recalcular(int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("Recalcular %d"), Modo));
	if (!Ocupado && GrafCanvas && GrafCanvas->Motor.Datos)
	{
		GrafCanvas->Motor.Recalcula(Modo);
	}
}

void UUserWidGrafico::AbrirMenuDibujo(FDatosDibujo* Dibujo)
{
	Llamadas.Add(TEXT("AbrirMenuDibujo ") + (Dibujo ? Dibujo->Nombre : FString()));
	DibujoMenu = Dibujo;
}

void UUserWidGrafico::CerrarMenuDibujo(int32 Marca)
{
	Llamadas.Add(FString::Printf(TEXT("CerrarMenuDibujo %d"), Marca));
	DibujoMenu = nullptr;
	const auto Suelta = [](UGraficoCanvas* C)
	{
		if (!C)
		{
			return;
		}
		FGraficoMotor& M = C->Motor;
		if (FDatosDibujo* D = M.DibujoSeleccionado ? M.DibujoSeleccionado : M.DibujoActivo)
		{
			D->Seleccionado = 0;
			D->Agarre = -1;
			D->Creando = 0;
		}
		M.DibujoSeleccionado = nullptr;
		M.DibujoActivo = nullptr;
	};
	Suelta(GrafCanvas);
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		Suelta(Panel);
	}
	Repintar();
}

void UUserWidGrafico::RehacerListaIndicadores() { Llamadas.Add(TEXT("RehacerListaIndicadores")); }

void UUserWidGrafico::VerMenuPrincipal(int32 Modo) { Llamadas.Add(FString::Printf(TEXT("VerMenuPrincipal %d"), Modo)); }

void UUserWidGrafico::QuitarFilaIndicador(UGraficoCanvas* Canvas)
{
	Llamadas.Add(TEXT("QuitarFilaIndicador"));
	if (!Canvas || !CanvasArray.Contains(Canvas))
	{
		return;
	}
	CanvasArray.Remove(Canvas);
	Canvas->RemoveFromParent();
	if (DibujoMenu && Canvas->Motor.Dibujos.Contains(DibujoMenu))
	{
		DibujoMenu = nullptr;
	}
	Canvas->LimpiaDibujos();
	for (FGraficoIndicador* Indicador : Canvas->Motor.Indicadores)
	{
		delete Indicador;
	}
	Canvas->Motor.Indicadores.Reset();
}

void UUserWidGrafico::AjustaCanvas(UGraficoCanvas* Canvas, FVector2D Tamano)
{
	if (!Canvas || Tamano.X < 1.0 || Tamano.Y < 1.0)
	{
		return;
	}
	const float W = static_cast<float>(Tamano.X);
	const float H = static_cast<float>(Tamano.Y);
	if (W == Canvas->TamanoX && H == Canvas->TamanoY)
	{
		return;
	}
	Canvas->TamanoX = W;
	Canvas->TamanoY = H;
	Canvas->Motor.AnchoTotal = W;
	Canvas->Motor.AltoTotal = H;
	const float S = Canvas->Motor.EscalaTexto > 0.0f ? Canvas->Motor.EscalaTexto : 1.0f;
	if (Canvas->CanvasGrafico)
	{
		Canvas->CanvasGrafico->ResizeTarget(static_cast<uint32>(W), static_cast<uint32>(H));
	}
	if (Canvas->CanvasRender)
	{
		Canvas->CanvasRender->ResizeTarget(static_cast<uint32>(W), static_cast<uint32>(H));
	}
	if (Canvas->CanvasRenderBorderTop)
	{
		Canvas->CanvasRenderBorderTop->ResizeTarget(static_cast<uint32>(W), static_cast<uint32>(18.0f * S));
	}
}
