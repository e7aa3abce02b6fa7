/*
 * Shows the chart engine, Motor, in a widget: it paints through render targets, hands the engine
 * its sizes and colours, and owns the user's drawings. NativeConstruct makes the targets and binds
 * their callbacks, so it comes before any painting. The chart is painted into CanvasGrafico, and
 * CanvasRender copies that picture and adds the selected drawing on top, while the header strip
 * has a target of its own. Repaints asked for later go through the pane, Grafico, which may be
 * null, as may the game instance.
 */
#include "Chart/GraficoCanvas.h"

#include "Chart/DatosDibujo.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/SlateApplication.h"

#include <cmath>

IMPLEMENT_KALV_CLASS(UGraficoCanvas)
{
	// BindUFunction finds a handler by its name, so the names bound as text in NativeConstruct
	// have to match the ones listed here.
	KPROP(CanvasGrafico);
	KPROP(CanvasRender);
	KPROP(CanvasRenderBorderTop);
	KFUNC(MouseDow);
	KFUNC(MouseDow1);
	KFUNC(MouseMovePanel);
	KFUNC(MouseUp);
	KFUNC(MouseZoomDown);
	KFUNC(MouseZoomMove);
	KFUNC(MouseZoomUp);
	KFUNC(MouseZoomDouble);
	KFUNC(OnMouseWh);
	KFUNC(OnCanvasGrafico);
	KFUNC(OnCanvasUpdate);
	KFUNC(OnCanvasUpdateBorderTop);
	KFUNC(ButCerrar);
	KFUNC(ButInfo);
	KFUNC(ButChat);
	KFUNC(ButTicks);
}

namespace
{
	// Gives null when the widget is absent or of another class, which is why the results are
	// checked before use.
	template <typename T>
	T* Busca(const UUserWidget* W, const TCHAR* Nombre)
	{
		return Cast<T>(W->GetWidgetFromName(FName(Nombre)));
	}

	// Null also when the widget sits in something other than a canvas panel.
	UCanvasPanelSlot* SlotDe(UWidget* W) { return W ? Cast<UCanvasPanelSlot>(W->Slot) : nullptr; }

	void Pide(UCanvasRenderTarget2D* Target)
	{
		if (Target)
		{
			Target->UpdateResource();
		}
	}

	int32 Ancho(const UCanvasRenderTarget2D* T) { return T ? T->SizeX : 0; }
	int32 Alto(const UCanvasRenderTarget2D* T) { return T ? T->SizeY : 0; }
}

UGraficoCanvas::UGraficoCanvas() { Motor.Lienzo = this; }

// Deletes the drawings directly instead of through QuitaDibujo, because that one calls into
// Grafico.
UGraficoCanvas::~UGraficoCanvas()
{
	// The owner may be gone by now: only the list is cleared.
	for (FDatosDibujo* Dibujo : Motor.Dibujos)
	{
		delete Dibujo;
	}
	Motor.Dibujos.Reset();
	Motor.DibujoSeleccionado = nullptr;
	Motor.DibujoActivo = nullptr;
}

// The engine's own pointer wins, then the game reached from this widget, then the one reached from
// the pane. The result can still be null.
UZendavoGameInstance* UGraficoCanvas::JuegoCanvas() const
{
	if (Motor.Juego)
	{
		return Motor.Juego;
	}
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	return J ? J : (Grafico ? ShellUtil::GetJuego(Grafico) : nullptr);
}

// Falls back to 1 without a game or with a scale that is not positive, so the target sizes
// computed from it never become zero.
float UGraficoCanvas::EscalaInterfaz() const
{
	const UZendavoGameInstance* J = JuegoCanvas();
	return J && J->EscalaActual > 0.0f ? J->EscalaActual : 1.0f;
}

bool UGraficoCanvas::EsMovil() const
{
	const UZendavoGameInstance* J = JuegoCanvas();
	return J && J->Mobile;
}

// World time and the Slate clock are different time bases, so two values compare only while both
// come from the same one.
double UGraficoCanvas::Ahora() const
{
	const UWorld* Mundo = GetWorld();
	return Mundo ? Mundo->GetTimeSeconds() : FSlateApplication::Get().GetCurrentTime();
}

// Converts screen to widget units and then to render pixels, the units drawings are kept in: a
// local point (100, 40) at scale 1.5 becomes (150, 60). PonEnRender goes the other way.
FVector2D UGraficoCanvas::PuntoRender(const FGeometry& Geometria, const FPointerEvent& Evento) const
{
	return Geometria.AbsoluteToLocal(Evento.GetScreenSpacePosition()) * static_cast<double>(Motor.EscalaTexto);
}

void UGraficoCanvas::PonEnRender(UCanvasPanelSlot* Slot, double X, double Y) const
{
	if (Slot)
	{
		// Before the engine has a positive scale, render pixels count as widget units, which also
		// avoids dividing by zero.
		const double S = Motor.EscalaTexto > 0.0f ? Motor.EscalaTexto : 1.0;
		Slot->SetPosition(FVector2D(X / S, Y / S));
	}
}

UGraficoCanvas* UGraficoCanvas::CanvasPrincipal() const { return Grafico ? Grafico->GrafCanvas.Get() : nullptr; }

void UGraficoCanvas::NativeConstruct()
{
	Super::NativeConstruct();
	// Construction can happen again when the widget is put back on screen. The guard keeps the
	// first targets and stops the callbacks from being bound twice; the repaint requests at the
	// end run every time.
	if (Construido == 0)
	{
		BorderGrafico = Busca<UBorder>(this, TEXT("BorderGrafico"));
		AnchoBase = 990.0;
		AltoBase = 520.0;
		const float S = EscalaInterfaz();
		// Sizes are cut to whole pixels: at scale 1.25 the chart target is 1237 x 650 and the
		// header 1237 x 22.
		const auto Crea = [this](double W, double H)
		{
			return UCanvasRenderTarget2D::CreateCanvasRenderTarget2D(
			    this, UCanvasRenderTarget2D::StaticClass(), static_cast<int32>(W), static_cast<int32>(H));
		};
		CanvasRender = Crea(S * 990.0, S * 520.0);
		CanvasRenderBorderTop = Crea(S * 990.0, S * 18.0);
		// Made the same size as CanvasRender, which later draws it over its whole surface.
		CanvasGrafico = Crea(S * 990.0, S * 520.0);
		ImageInfo = Busca<UImage>(this, TEXT("ImageInfo"));
		if (ImageInfo)
		{
			ImageInfo->SetBrushResourceObject(CanvasRenderBorderTop);
		}
		SlotImageInfo = SlotDe(ImageInfo);
		if (CanvasRenderBorderTop)
		{
			CanvasRenderBorderTop->OnCanvasRenderTargetUpdate.AddDynamic(this, &UGraficoCanvas::OnCanvasUpdateBorderTop);
		}
		if (CanvasGrafico)
		{
			CanvasGrafico->OnCanvasRenderTargetUpdate.AddDynamic(this, &UGraficoCanvas::OnCanvasGrafico);
		}
		CursorXimg = Busca<UImage>(this, TEXT("CursorXimg"));
		CursorYimg = Busca<UImage>(this, TEXT("CursorYimg"));
		BorderHoraGra = Busca<UBorder>(this, TEXT("BorderHoraGra"));
		BorderUltiCursor = Busca<UBorder>(this, TEXT("BorderUltiCursor"));
		BorderDifCursor = Busca<UBorder>(this, TEXT("BorderDifCursor"));
		SlotCursorXimg = SlotDe(CursorXimg);
		SlotCursorYimg = SlotDe(CursorYimg);
		SlotHoraGra = SlotDe(BorderHoraGra);
		SlotUltiCursor = SlotDe(BorderUltiCursor);
		SlotDifCursor = SlotDe(BorderDifCursor);
		if (SlotHoraGra)
		{
			PosicionHoraGra = SlotHoraGra->GetPosition();
		}
		if (UImage* Imagen = Busca<UImage>(this, TEXT("ImageGraf")))
		{
			Imagen->SetBrushResourceObject(CanvasRender);
		}
		if (BorderGrafico)
		{
			BorderGrafico->OnMouseButtonUpEvent.BindUFunction(this, TEXT("MouseUp"));
			BorderGrafico->OnMouseButtonDownEvent.BindUFunction(this, TEXT("MouseDow"));
			BorderGrafico->OnMouseMoveEvent.BindUFunction(this, TEXT("MouseMovePanel"));
		}
		if (CanvasRender)
		{
			CanvasRender->bAutoGenerateMips = false;
			CanvasRender->OnCanvasRenderTargetUpdate.AddDynamic(this, &UGraficoCanvas::OnCanvasUpdate);
		}
		BorderZommY = Busca<UBorder>(this, TEXT("BorderZommY"));
		if (BorderZommY)
		{
			BorderZommY->SetCursor(EMouseCursor::ResizeUpDown);
			BorderZommY->OnMouseButtonDownEvent.BindUFunction(this, TEXT("MouseZoomDown"));
			BorderZommY->OnMouseButtonUpEvent.BindUFunction(this, TEXT("MouseZoomUp"));
			BorderZommY->OnMouseDoubleClickEvent.BindUFunction(this, TEXT("MouseZoomDouble"));
			BorderZommY->OnMouseMoveEvent.BindUFunction(this, TEXT("MouseZoomMove"));
			BorderZommY->SetVisibility(ESlateVisibility::Visible);
		}
		Motor.Lienzo = this;
		// JuegoCanvas returns this pointer first from now on; if it is null here, later calls
		// search again.
		Motor.Juego = JuegoCanvas();
		Construido = 1;
	}
	// The chart is asked for before CanvasRender, which copies it.
	Pide(CanvasGrafico);
	Pide(CanvasRender);
	Pide(CanvasRenderBorderTop);
}

void UGraficoCanvas::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	Super::NativeOnMouseEnter(InGeometry, InMouseEvent);
}

FReply UGraficoCanvas::NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	// Inside its pane the pane zooms, and lets the wheel go on to what holds the pane.
	for (const UWidget* W = GetLogicalParent(); W; W = W->GetLogicalParent())
	{
		// W is never null inside the loop, so a canvas without a pane matches nothing and handles
		// the wheel itself.
		if (W == Grafico)
		{
			return FReply::Unhandled();
		}
	}
	return OnMouseWh(InGeometry, InMouseEvent).NativeReply;
}

// The total size is read from CanvasRender even while another target is being painted; a missing
// target counts as 0 x 0.
void UGraficoCanvas::ActualizaMotor()
{
	Motor.EscalaTexto = EscalaInterfaz();
	Motor.Tactil = EsMovil();
	Motor.AnchoTotal = static_cast<float>(Ancho(CanvasRender));
	Motor.AltoTotal = static_cast<float>(Alto(CanvasRender));
}

void UGraficoCanvas::OnCanvasGrafico(UCanvas* InCanvas, int32 Width, int32 Height)
{
	if (Width < 5 || Height < 5)
	{
		// Nothing painted, but nothing left pending either: a later request repaints.
		Pintando = 0;
		return;
	}
	// Has to come first, since the pane size below is derived from the scale and totals it sets.
	ActualizaMotor();
	if (Grafico)
	{
		Motor.FormatoLarge = Grafico->FormatoLarge;
	}
	Motor.AnchoEscala = static_cast<int32>(Motor.EscalaTexto * 54.0f);
	const float AnchoAntes = Motor.Ancho;
	// What remains after the price scale and the two margins. A 990 x 520 target at scale 1 with a
	// margin of 18 leaves 990 - 54 = 936 by 520 - 36 = 484.
	Motor.Ancho = Motor.AnchoTotal - static_cast<float>(Motor.AnchoEscala);
	Motor.Alto = Motor.AltoTotal - 2.0f * static_cast<float>(Motor.MargenSuperior);
	// Only a new width triggers the recalculation; a change of height alone does not.
	if (Motor.Ancho != AnchoAntes)
	{
		Motor.Recalcula(1);
	}
	// Without a canvas the sizes above are still brought up to date, but nothing is drawn.
	if (InCanvas && InCanvas->Canvas)
	{
		FCanvasTileItem Fondo(FVector2D(0, 0), FVector2D(Ancho(CanvasRender), Height), FLinearColor(Motor.ColorFondo));
		InCanvas->DrawItem(Fondo);
		Motor.PintaGrafico(InCanvas, 0, 0);
	}
	// Opens the gate in Refresca again, which drops requests while this is not 0.
	Pintando = 0;
}

void UGraficoCanvas::OnCanvasUpdate(UCanvas* InCanvas, int32 Width, int32 Height)
{
	if (Width < 5 || Height < 5 || !InCanvas)
	{
		return;
	}
	ActualizaMotor();
	Motor.Canvas = InCanvas;
	// Reuses the finished chart picture, so repainting the selected drawing alone does not need
	// PintaGrafico to run again.
	InCanvas->K2_DrawTexture(CanvasGrafico, FVector2D(0, 0), FVector2D(Ancho(CanvasRender), Alto(CanvasRender)), FVector2D(0, 0),
	    FVector2D(1, 1), FLinearColor::White, BLEND_Translucent, 0.0f, FVector2D(0.5, 0.5));
	if (Motor.DibujoSeleccionado)
	{
		Motor.PintaDibujo(InCanvas, Motor.DibujoSeleccionado);
	}
}

void UGraficoCanvas::OnCanvasUpdateBorderTop(UCanvas* InCanvas, int32 Width, int32 Height)
{
	if (Width < 5 || Height < 5 || !InCanvas)
	{
		return;
	}
	FCanvasTileItem Fondo(
	    FVector2D(0, 0), FVector2D(Ancho(CanvasRenderBorderTop), Motor.EscalaTexto * 18.0f), FLinearColor(Motor.ColorMarco));
	InCanvas->DrawItem(Fondo);
	Motor.EscalaTexto = EscalaInterfaz();
	Motor.Tactil = EsMovil();
	if (Grafico)
	{
		Motor.FormatoLarge = Grafico->FormatoLarge;
	}
	// The same 54 units as in OnCanvasGrafico; change both together or the header and the chart
	// will disagree on the scale's width.
	Motor.AnchoEscala = static_cast<int32>(Motor.EscalaTexto * 54.0f);
	// Any other value of PanelIndicador leaves a plain strip without header text.
	if (Motor.PanelIndicador == 0 || Motor.PanelIndicador == 1)
	{
		Motor.Canvas = InCanvas;
		Motor.PintaCabecera();
	}
}

// A request made during a paint is dropped, not queued, and without a pane nothing happens.
void UGraficoCanvas::Refresca()
{
	if (Pintando == 0 && Grafico)
	{
		Grafico->Repintar();
	}
}

// Fills the engine's colours from the light or dark theme, with TemaGris choosing the grey
// variant. It only sets fields and asks for no repaint. A FormatoDark other than 0 or 1 keeps the
// colours already there.
void UGraficoCanvas::AplicaTema()
{
	FGraficoMotor& M = Motor;
	if (M.FormatoDark != 0 && M.FormatoDark != 1)
	{
		return;
	}
	const bool bOscuro = M.FormatoDark == 1;
	const bool bGris = M.TemaGris == 1;
	const UZendavoGameInstance* J = JuegoCanvas();
	// The game's theme: background, second background, text, second text.
	static const TArray<FColor> ClaroPorDefecto = {FColor(0xffffffffu), FColor(0xfffafafau), FColor(0xff282828u), FColor(0xff464646u)};
	static const TArray<FColor> OscuroPorDefecto = {FColor(0xff000000u), FColor(0xff141414u), FColor(0xffffffffu), FColor(0xdce6e6e6u)};
	// T only refers to a list and copies nothing; the fallback lists are static, so the reference
	// stays valid.
	const TArray<FColor>& T = J ? (bOscuro ? J->ColoresFilaOscuro : J->ColoresFilaClaro) : (bOscuro ? OscuroPorDefecto : ClaroPorDefecto);
	// A theme list that is too short gives mid grey instead of a read past its end.
	const auto Del = [&T](int32 I) { return T.IsValidIndex(I) ? T[I] : FColor(0xff808080u); };
	const auto H = [](const TCHAR* Texto) { return FColor::FromHex(Texto); };
	if (!bOscuro)
	{
		M.ColorTexto = Del(2);
		M.ColorTexto2 = Del(3);
		M.ColorFondo = bGris ? H(TEXT("DDDDDDFF")) : Del(0);
		M.ColorFondoGra = bGris ? H(TEXT("AAAAAAFF")) : Del(1);
		M.ColorFondo2 = H(TEXT("c0c0c0FF"));
		M.ColorFuente = TEXT("Black");
		M.ColorLinea = FColor(0xff000000u);
		M.ColorMarco = FColor(bGris ? 0xffc3c3c3u : 0xffebebebu);
		M.ColorMarco2 = FColor(bGris ? 0xffafafafu : 0xffd7d7d7u);
		M.ColorBlue = FColor(0xff2580e0u);
		// Packed colours carry alpha first, while FromHex takes it last. 0x96 is 150 of 255, so
		// the volume colours are partly transparent; the dark theme uses 0x78, or 120.
		M.ColorVolumenBaja = FColor(0x96eb1414u);
		M.ColorVolumenSube = FColor(0x96269d73u);
		M.ColorArea = FColor(0x964394ccu);
		M.ColorRelleno = FLinearColor(FColor(37, 128, 224, 60));
	}
	else
	{
		M.ColorTexto = bGris ? H(TEXT("FFFFFFFF")) : Del(2);
		M.ColorTexto2 = bGris ? H(TEXT("C0C0C0FF")) : Del(3);
		M.ColorFondo = bGris ? H(TEXT("000000FF")) : Del(0);
		M.ColorFondoGra = bGris ? H(TEXT("404040FF")) : Del(1);
		M.ColorFondo2 = bGris ? H(TEXT("606060FF")) : H(TEXT("4a4a4aFF"));
		M.ColorFuente = TEXT("White");
		M.ColorLinea = FColor(bGris ? 0xffc8c8c8u : 0xffdcdcdcu);
		M.ColorMarco = FColor(bGris ? 0xff646464u : 0xff323232u);
		M.ColorMarco2 = FColor(bGris ? 0xff787878u : 0xff4b4b4bu);
		M.ColorBlue = FColor(bGris ? 0xff116cccu : 0xff2580e0u);
		M.ColorVolumenBaja = FColor(0x78cd1414u);
		M.ColorVolumenSube = FColor(0x78269d73u);
		M.ColorArea = FColor(bGris ? 0x78009ef4u : 0x78009eccu);
		M.ColorRelleno = FLinearColor(FColor(37, 128, 224, bGris ? 30 : 20));
	}
	// Set after the branches because both themes share this red and green.
	M.ColorRojo = FColor(0xffcd3c3cu);
	M.ColorVerde = FColor(0xff269d73u);
}

// Reads PanelIndicador, Incrustado and MuestraBotones once, so they have to be set before this is
// called. An indicator's pane gets the close button, the main one the info, chat and ticks
// buttons.
void UGraficoCanvas::EnlazaBotones()
{
	if (Motor.PanelIndicador == 1)
	{
		ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
		ShellUtil::Visibilidad(this, TEXT("ButCerrar"), ESlateVisibility::Visible);
		if (ImageInfo)
		{
			ImageInfo->SetColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 0.8f));
		}
		// An embedded pane hides the button just shown; ButCerrar checks the same flag before
		// removing the row.
		if (Grafico && Grafico->Incrustado)
		{
			ShellUtil::Visibilidad(this, TEXT("ButCerrar"), ESlateVisibility::Collapsed);
		}
	}
	if (Grafico && Grafico->MuestraBotones && Motor.PanelIndicador == 0)
	{
		ShellUtil::EnlazaBoton(this, TEXT("ButInfo1"), this, TEXT("ButInfo"));
		ShellUtil::EnlazaBoton(this, TEXT("ButChat"), this, TEXT("ButChat"));
		ShellUtil::EnlazaBoton(this, TEXT("ButTicks"), this, TEXT("ButTicks"));
	}
}

void UGraficoCanvas::ButCerrar()
{
	if (Grafico && !Grafico->Incrustado)
	{
		Grafico->QuitarFilaIndicador(this);
	}
}

void UGraficoCanvas::ButInfo()
{
	if (Grafico)
	{
		Grafico->VerMenuPrincipal(0);
	}
}

void UGraficoCanvas::ButChat()
{
	UZendavoGameInstance* J = JuegoCanvas();
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		// Motor.Datos is passed as it stands, and it starts out null.
		Hud->AbrirForo(nullptr, Motor.Datos, -1);
	}
}

void UGraficoCanvas::ButTicks()
{
	UZendavoGameInstance* J = JuegoCanvas();
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->AbrirTicks(nullptr, Motor.Datos, -1, 0);
	}
}

void UGraficoCanvas::QuitaDibujo(FDatosDibujo* Dibujo)
{
	// Contains compares addresses only, so a pointer this canvas does not hold is ignored without
	// being read.
	if (!Dibujo || !Motor.Dibujos.Contains(Dibujo))
	{
		return;
	}
	// Every reference goes before the delete at the end: the list, the engine's two pointers, then
	// the pane or the game.
	Motor.Dibujos.Remove(Dibujo);
	if (Motor.DibujoSeleccionado == Dibujo)
	{
		Motor.DibujoSeleccionado = nullptr;
	}
	if (Motor.DibujoActivo == Dibujo)
	{
		Motor.DibujoActivo = nullptr;
	}
	if (Grafico)
	{
		// Called while the object still exists. Without a pane, the game's current drawing is
		// cleared here instead.
		Grafico->SueltaDibujo(Dibujo);
	}
	else if (UZendavoGameInstance* J = JuegoCanvas(); J && J->DibujoActual == Dibujo)
	{
		J->DibujoActual = nullptr;
	}
	delete Dibujo;
}

void UGraficoCanvas::LimpiaDibujos()
{
	// Each call takes the last entry out, which ends the loop. The list must hold no null entry,
	// as QuitaDibujo returns on null without removing it.
	while (!Motor.Dibujos.IsEmpty())
	{
		QuitaDibujo(Motor.Dibujos.Last());
	}
	Motor.DibujoSeleccionado = nullptr;
	Motor.DibujoActivo = nullptr;
}
