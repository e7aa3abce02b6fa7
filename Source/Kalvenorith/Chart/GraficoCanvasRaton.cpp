// The chart widget's pointer handling: cursor lines and read-outs, panning, zoom, and the drawn
// objects' creation, hit tests, selection and dragging.
#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidContenido.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"

#include <cmath>

namespace
{
	// Null widgets are ignored, so callers can pass bound pointers without testing them first.
	void Muestra(UWidget* W, ESlateVisibility V)
	{
		if (W)
		{
			W->SetVisibility(V);
		}
	}

	// Looks the text block up by name on each call. A null widget, an unknown name or a widget of
	// another class leaves the text as it was.
	void PonTexto(const UUserWidget* W, const TCHAR* Nombre, const FString& Texto)
	{
		if (UTextBlock* T = W ? Cast<UTextBlock>(W->GetWidgetFromName(FName(Nombre))) : nullptr)
		{
			T->SetText(FText::FromString(Texto));
		}
	}

	// The x of the first indicator's point at an index, or the fallback.
	double XDePunto(const FGraficoMotor& M, int32 Indice, double Otro)
	{
		const FGraficoIndicador* I = M.Indicadores.IsEmpty() ? nullptr : M.Indicadores[0];
		// An index of -1 or one past the end fails IsValidIndex, so callers can pass BarraRaton
		// unchecked.
		return I && I->Puntos.IsValidIndex(Indice) ? static_cast<double>(I->Puntos[Indice].PixelX) : Otro;
	}

	bool Toca(const FDatosDibujo& O, FVector2D A, FVector2D B, FVector2D P, int32 Exacto) { return O.TocaSegmento(&A, &B, &P, 4, Exacto); }

	// Tests the outline that suits the type. The single segment between the two ends is the
	// default; a rectangle replaces it with its four sides, so its inside does not count, and a
	// Fibonacci with the horizontals at Y1 and Y2. Text adds the inside of its box, and a parallel
	// its second line.
	bool HitDibujo(const FDatosDibujo& O, FVector2D P)
	{
		bool Q = Toca(O, FVector2D(O.X1, O.Y1), FVector2D(O.X2, O.Y2), P, 0);
		if (O.Tipo == FDatosDibujo::Rectangulo)
		{
			Q = Toca(O, FVector2D(O.X1, O.Y1), FVector2D(O.X2, O.Y1), P, 1) ||
			    Toca(O, FVector2D(O.X2, O.Y1), FVector2D(O.X2, O.Y2), P, 1) ||
			    Toca(O, FVector2D(O.X2, O.Y2), FVector2D(O.X1, O.Y2), P, 1) || Toca(O, FVector2D(O.X1, O.Y2), FVector2D(O.X1, O.Y1), P, 1);
		}
		else if (O.Tipo == FDatosDibujo::Fibonacci)
		{
			Q = Toca(O, FVector2D(O.X1, O.Y1), FVector2D(O.X2, O.Y1), P, 1) || Toca(O, FVector2D(O.X1, O.Y2), FVector2D(O.X2, O.Y2), P, 1);
		}
		else if (O.Tipo == FDatosDibujo::Texto_)
		{
			// The two corners can come in either order: X1 = 200 and X2 = 120 give a box from 120
			// to 200, with the edges themselves left out.
			const double X = std::min(O.X1, O.X2);
			const double Y = std::min(O.Y1, O.Y2);
			if (P.X > X && P.X < X + std::fabs(O.X2 - O.X1) && P.Y > Y && P.Y < Y + std::fabs(O.Y2 - O.Y1))
			{
				Q = true;
			}
		}
		if (O.Tipo == FDatosDibujo::Paralela && !Q)
		{
			// The second line is the first one shifted vertically by DesplazaPara. Each end uses
			// its extended point only where that side is extended, so the test follows what each
			// flag selects.
			const FVector2D Baja(0.0, O.DesplazaPara);
			const FVector2D A = O.ExtenderLinea1 ? FVector2D(O.X1Extendida, O.Y1Extendida) : FVector2D(O.X1, O.Y1);
			const FVector2D B = O.ExtenderLinea2 ? FVector2D(O.X2Extendida, O.Y2Extendida) : FVector2D(O.X2, O.Y2);
			Q = Toca(O, A + Baja, B + Baja, P, 1);
		}
		if (O.Tipo != FDatosDibujo::Texto_ && (O.TocaAsa(P, O.X1, O.Y1) || O.TocaAsa(P, O.X2, O.Y2)))
		{
			Q = true;
		}
		return Q;
	}
}

// Closes the open menu while DibujoSeleccionado still holds the previous object, then moves the
// pointer and opens the menu for the new one. Without an owner just the pointer changes.
void UGraficoCanvas::SeleccionaDibujo(FDatosDibujo* Dibujo)
{
	if (Grafico)
	{
		Grafico->CerrarMenuDibujo(0);
	}
	Motor.DibujoSeleccionado = Dibujo;
	if (Grafico)
	{
		Grafico->AbrirMenuDibujo(Dibujo);
	}
}

// Starts an object with both ends at the press point. It is left with its second end gripped and
// Colocando set, so that ProcesaDibujo stretches it with the following moves and finishes it on
// release.
void UGraficoCanvas::CreaDibujo(FVector2D Punto)
{
	if (!Grafico)
	{
		return;
	}
	FDatosDibujo* O = new FDatosDibujo();
	Motor.DibujoSeleccionado = O;
	const bool bMovil = EsMovil();
	O->Inicializa(Grafico->HerramientaDibujo.Tipo, Punto.X, Punto.Y, Motor.Datos, bMovil, EscalaInterfaz());
	O->Y1 = O->Y2 = Punto.Y;
	// Each end is kept twice, in render pixels and as price and date, so every change of one form
	// has to update the other.
	O->entryStartY = Motor.YAPrecio(static_cast<float>(O->Y1));
	O->endPointY = Motor.YAPrecio(static_cast<float>(O->Y2));
	if (!bMovil)
	{
		// With a mouse, the date and x come from the cursor state left by the last move. On mobile
		// both are worked out from the press point, with the scroll offset taken off before the x
		// is turned into a time.
		const UGraficoCanvas* Principal = CanvasPrincipal();
		O->entryStartFecha = O->endPointFecha = Principal ? Principal->Motor.FechaRaton : Motor.FechaRaton;
		O->X1 = O->X2 = CursorXBarra;
	}
	else
	{
		const float Desplazamiento = Motor.Datos ? Motor.Datos->DesplazamientoX : 0.0f;
		O->entryStartFecha = O->endPointFecha = Motor.TiempoDeX(static_cast<float>(Punto.X) - Desplazamiento);
		O->X1 = O->X2 = Punto.X;
	}
	Motor.EstadoArrastre = 1;
	O->Agarre = 2;
	O->Creando = 2;
	Grafico->HerramientaDibujo.Colocando = true;
	Motor.Dibujos.Add(O);
	Grafico->AbrirMenuDibujo(O);
	if (CanvasRender)
	{
		CanvasRender->UpdateResource();
	}
	Grafico->RehacerListaIndicadores();
	// A text needs no second end: grip, creation mark and drag state are undone within the same
	// press, and the tool is spent at once.
	if (O->Tipo == FDatosDibujo::Texto_)
	{
		O->Agarre = -1;
		O->Creando = 0;
		Motor.EstadoArrastre = 0;
		DibujoColocado();
	}
}

void UGraficoCanvas::DibujoColocado()
{
	if (Grafico)
	{
		// The whole tool is replaced by a default one, so neither its type nor Colocando outlives
		// the finished drawing.
		Grafico->HerramientaDibujo = UUserWidGrafico::FHerramientaDibujo();
		Grafico->SetCursor(EMouseCursor::Default);
	}
}

// Works in stages. An object being placed follows the pointer and ends the call. A selected,
// unlocked object is then moved according to Agarre: 0 the whole object, 1 the first end, 2 the
// second, 3 the middle handle of a parallel, -1 nothing. Last, a hit test settles selection, hover
// and the part that the next drag will take.
void UGraficoCanvas::ProcesaDibujo(FDatosDibujo* Dibujo, FVector2D Punto, int32 Estado, int32 Tipo)
{
	if (!Dibujo)
	{
		return;
	}
	FDatosDibujo& O = *Dibujo;
	FGraficoMotor& M = Motor;
	const UGraficoCanvas* Principal = CanvasPrincipal();
	// Dates are read from the main chart even when the object lives in an indicator pane; this
	// engine's own date is the fallback.
	const FDateTime FechaPrincipal = Principal ? Principal->Motor.FechaRaton : M.FechaRaton;
	O.EstadoRaton = Estado;
	const auto PideRender = [this]()
	{
		if (CanvasRender)
		{
			CanvasRender->UpdateResource();
		}
	};

	// Presses stay out of this branch because MouseDow handles a press during placement itself.
	// Moves and the release both set the second end, and the release also finishes the drawing.
	if (Grafico && Grafico->HerramientaDibujo.Colocando && M.DibujoSeleccionado == Dibujo && Tipo != 1)
	{
		O.Y2 = Punto.Y;
		O.endPointY = M.YAPrecio(static_cast<float>(O.Y2));
		O.endPointFecha = FechaPrincipal;
		O.X2 = CursorXBarra;
		if (O.Tipo == FDatosDibujo::Paralela)
		{
			M.ActualizaParalela(Dibujo);
		}
		PideRender();
		O.AnclaX = CursorX;
		O.AnclaY = CursorY;
		if (Tipo == 2 && O.Tipo != FDatosDibujo::Texto_)
		{
			DibujoColocado();
			SeleccionaDibujo(Dibujo);
			Refresca();
		}
		return;
	}

	if (Estado == 1 && M.DibujoSeleccionado == Dibujo && O.Bloqueado == 0)
	{
		if (O.Tipo == FDatosDibujo::Paralela)
		{
			if (O.Agarre == 3)
			{
				// YMedioPara minus DesplazaPara is the first line's height at its middle. With 150
				// and 50 that is 100, so a pointer at 180 gives a new shift of 80.
				O.DesplazaPara = static_cast<float>(Punto.Y - (O.YMedioPara - O.DesplazaPara));
			}
			// A vertical line has no slope to divide by, so its middle handle keeps its place.
			// Otherwise, from (100, 200) to (300, 100) the slope is -0.5 and the middle x 200,
			// which puts the handle at 150 plus the shift.
			if (static_cast<float>(O.X2 - O.X1) != 0.0f)
			{
				O.XMedioPara = (O.X2 - O.X1) * 0.5 + O.X1;
				const double Pendiente = (O.Y2 - O.Y1) / (O.X2 - O.X1);
				O.YMedioPara = O.DesplazaPara + O.Y1 - Pendiente * O.X1 + Pendiente * O.XMedioPara;
				M.ActualizaParalela(Dibujo);
			}
		}
		const float Desplazamiento = M.Datos ? M.Datos->DesplazamientoX : 0.0f;
		if (O.Agarre == 1)
		{
			O.Y1 = Punto.Y;
			O.entryStartY = M.YAPrecio(static_cast<float>(O.Y1));
			O.entryStartFecha = FechaPrincipal;
			O.X1 = CursorXBarra;
		}
		else if (O.Agarre == 2)
		{
			O.Y2 = Punto.Y;
			O.endPointY = M.YAPrecio(static_cast<float>(O.Y2));
			O.endPointFecha = FechaPrincipal;
			O.X2 = CursorXBarra;
		}
		else if (O.Agarre == 0)
		{
			// The differences are old minus new, hence the subtractions below: a pointer going
			// from 100 to 110 gives DX = -10 and moves both ends 10 to the right.
			const float DX = static_cast<float>(O.AnclaX - Punto.X);
			const float DY = static_cast<float>(O.AnclaY - Punto.Y);
			O.X1 -= DX;
			// Dates and prices are worked out again just for the axis that moved, so a purely
			// vertical drag leaves the dates exactly as they were.
			if (DX != 0.0f)
			{
				O.entryStartFecha = M.TiempoDeX(static_cast<float>(O.X1) - Desplazamiento);
				if (M.Datos && M.Datos->Historico == 0)
				{
					O.entryStartFecha += FTimespan(600000000);
				}
			}
			if (DY != 0.0f)
			{
				O.Y1 -= DY;
				O.entryStartY = M.YAPrecio(static_cast<float>(O.Y1));
			}
			O.X2 -= DX;
			if (DX != 0.0f)
			{
				O.endPointFecha = M.TiempoDeX(static_cast<float>(O.X2) - Desplazamiento);
			}
			if (DY != 0.0f)
			{
				O.Y2 -= DY;
				O.endPointY = M.YAPrecio(static_cast<float>(O.Y2));
			}
		}
		if (O.Tipo == FDatosDibujo::Paralela && (O.Agarre == 1 || O.Agarre == 2 || O.Agarre == 0))
		{
			M.ActualizaParalela(Dibujo);
		}
		PideRender();
	}
	// The anchor follows every event that gets here, whether or not the object moved, so the next
	// drag step is measured from the latest pointer position.
	O.AnclaX = Punto.X;
	O.AnclaY = Punto.Y;

	if (O.Visible && HitDibujo(O, Punto))
	{
		if (Tipo == 1)
		{
			SeleccionaDibujo(Dibujo);
			if (Pintando == 0 && Grafico)
			{
				Grafico->Repintar();
			}
			return;
		}
		// With Tactil set, an object has to be selected by a press before it can take a grip.
		if (M.Tactil && M.DibujoSeleccionado != Dibujo)
		{
			return;
		}
		// Seleccionado is the hover mark. It is withheld while the selected object has a grip, so
		// dragging one object across another does not mark the second.
		if (O.Seleccionado == 0 && (!M.DibujoSeleccionado || M.DibujoSeleccionado->Agarre == -1))
		{
			O.Seleccionado = 1;
		}
		const auto Agarra = [&](int32 Parte)
		{
			SetCursor(EMouseCursor::Crosshairs);
			// The repaint is asked for when the gripped part changes, not on each move over the
			// same handle, and not while the object is being created.
			if (O.Agarre != Parte)
			{
				O.Agarre = Parte;
				if (O.Creando == 0)
				{
					Refresca();
				}
			}
		};
		// Handles are tried before the body, since they lie on it. Where both ends coincide, the
		// first one wins.
		if (O.Tipo != FDatosDibujo::Texto_ && O.TocaAsa(Punto, O.X1, O.Y1))
		{
			Agarra(1);
		}
		else if (O.Tipo != FDatosDibujo::Texto_ && O.TocaAsa(Punto, O.X2, O.Y2))
		{
			Agarra(2);
		}
		else if (O.Tipo == FDatosDibujo::Paralela && O.TocaAsa(Punto, O.XMedioPara, O.YMedioPara))
		{
			Agarra(3);
		}
		else
		{
			// The body takes the grip from -1 and from no other value, so a handle already held is
			// not lost when the pointer slips onto the line in mid-drag.
			if (O.Agarre == -1)
			{
				O.Agarre = 0;
				if (O.Creando == 0)
				{
					Refresca();
				}
			}
			SetCursor(EMouseCursor::Hand);
		}
		return;
	}
	if (Tipo == 1 && M.DibujoSeleccionado == Dibujo)
	{
		O.Creando = 0;
		M.DibujoSeleccionado = nullptr;
		O.Agarre = -1;
		O.Seleccionado = 0;
		if (Grafico)
		{
			Grafico->CerrarMenuDibujo(1);
		}
	}
	if (Tipo == 1 && M.DibujoActivo == Dibujo && Grafico)
	{
		Grafico->CerrarMenuDibujo(1);
	}
	// A held pointer can outrun the object between two moves. Estado 1 is therefore excluded, or a
	// fast drag would drop its own grip.
	if (Tipo == 0 && Estado != 1 && O.Seleccionado == 1)
	{
		O.Agarre = -1;
		O.Seleccionado = 0;
		SetCursor(EMouseCursor::Default);
		if (Pintando == 0 && Grafico)
		{
			Grafico->Repintar();
		}
	}
}

// The tool decides what a press means: without one it goes to the objects and may start a pan,
// with one armed it creates an object, and during placement it ends the drawing.
FEventReply UGraficoCanvas::MouseDow(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	bIsFocusable = true;
	const FVector2D P = PuntoRender(MyGeometry, MouseEvent);
	const UUserWidGrafico::FHerramientaDibujo Herramienta = Grafico ? Grafico->HerramientaDibujo : UUserWidGrafico::FHerramientaDibujo();
	if (!Herramienta.Activa)
	{
		// A copy: a handler may take objects out of the list.
		const TArray<FDatosDibujo*> Lista = Motor.Dibujos;
		for (FDatosDibujo* O : Lista)
		{
			// A handler may have deleted this object since the copy was made, so its pointer is
			// looked up in the live list before it is followed.
			if (Motor.Dibujos.Contains(O))
			{
				ProcesaDibujo(O, P, 0, 1);
			}
		}
		Motor.EstadoArrastre = 1;
		// Checked after the objects have seen the press, because they set or clear the selection.
		// The pan origin is stored when no unlocked object is selected to take the drag.
		if (!Motor.DibujoSeleccionado || Motor.DibujoSeleccionado->Bloqueado)
		{
			Motor.ArrastreY = static_cast<int32>(P.Y);
			Motor.ArrastreX = static_cast<int32>(P.X);
		}
	}
	else if (!Herramienta.Colocando)
	{
		CreaDibujo(P);
	}
	else
	{
		DibujoColocado();
		Motor.DibujoActivo = Motor.DibujoSeleccionado;
		SetCursor(EMouseCursor::Default);
		if (Pintando == 0)
		{
			Grafico->Repintar();
		}
	}
	return FEventReply(true);
}

// Starts a drag without offering the press to the objects. The position is taken in
// BorderGrafico's geometry, so it is relative to the chart whichever widget received the press.
FEventReply UGraficoCanvas::MouseDow1(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	bIsFocusable = true;
	const FGeometry& Geometria = BorderGrafico ? BorderGrafico->GetCachedGeometry() : MyGeometry;
	const FVector2D P = Geometria.AbsoluteToLocal(MouseEvent.GetScreenSpacePosition());
	CursorX = P.X;
	CursorY = P.Y;
	Motor.EstadoArrastre = 1;
	if (!Motor.DibujoSeleccionado || Motor.DibujoSeleccionado->Bloqueado)
	{
		Motor.ArrastreY = static_cast<int32>(CursorY);
		Motor.ArrastreX = static_cast<int32>(CursorX);
	}
	return FEventReply(true);
}

// The objects get the release before EstadoArrastre becomes 2. Later moves pass that 2 on as
// Estado, which no longer drags anything.
FEventReply UGraficoCanvas::MouseUp(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	const FVector2D P = PuntoRender(MyGeometry, MouseEvent);
	const TArray<FDatosDibujo*> Lista = Motor.Dibujos;
	for (FDatosDibujo* O : Lista)
	{
		if (Motor.Dibujos.Contains(O))
		{
			ProcesaDibujo(O, P, 0, 2);
		}
	}
	Motor.EstadoArrastre = 2;
	Motor.ArrastreY = static_cast<int32>(P.Y);
	Motor.ArrastreX = static_cast<int32>(P.X);
	return FEventReply(true);
}

void UGraficoCanvas::MuestraBotonesRapidos(bool bMostrar)
{
	// Stacks the three buttons 32 apart: at 20, 52 and 84 under a top margin, or at 0, 32 and 64
	// without one.
	const double Y0 = Motor.MargenSuperior != 0 ? 20.0 : 0.0;
	const TCHAR* const Nombres[] = {TEXT("ButInfo1"), TEXT("ButChat"), TEXT("ButTicks")};
	for (int32 I = 0; I < 3; ++I)
	{
		UWidget* Boton = GetWidgetFromName(FName(Nombres[I]));
		if (!Boton)
		{
			continue;
		}
		Boton->SetVisibility(bMostrar ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		if (UCanvasPanelSlot* Slot = bMostrar ? Cast<UCanvasPanelSlot>(Boton->Slot) : nullptr)
		{
			Slot->SetPosition(FVector2D(0.0, Y0 + 32.0 * I));
		}
	}
}

// Moves the engine's cursor, then lets the objects react, then updates the read-outs here and in
// the other canvases. That order matters, as the read-outs depend on the bar under the cursor and
// on the grips just decided.
FEventReply UGraficoCanvas::MouseMovePanel(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	ZoomActivo = 0;
	if (!Grafico)
	{
		return FEventReply(false);
	}
	const float T = static_cast<float>(Ahora());
	// Thins out moves while dragging or placing: after one handled at 5.000, a move at 5.004 is
	// dropped and one at 5.012 goes through. The time is kept in the owner, so all its canvases
	// share the limit.
	if (T < Grafico->HoraRaton + 0.01f && (Motor.EstadoArrastre == 1 || Grafico->HerramientaDibujo.Colocando))
	{
		return FEventReply(false);
	}
	Grafico->HoraRaton = T;
	if (!Motor.Datos)
	{
		return FEventReply(false);
	}
	const bool bMovil = EsMovil();
	// Over the home panel's chart the wheel zooms the chart instead of scrolling the page.
	if (Grafico->EnPanelHUD && !bMovil)
	{
		const UZendavoGameInstance* J = JuegoCanvas();
		const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
		if (Hud && Hud->Contenido && Hud->Contenido->ScrollMensajes)
		{
			Hud->Contenido->ScrollMensajes->SetConsumeMouseWheel(EConsumeMouseWheel::Never);
		}
	}
	bool B = Motor.DibujoSeleccionado && !Motor.DibujoSeleccionado->Bloqueado;
	const FVector2D P = PuntoRender(MyGeometry, MouseEvent);
	CursorX = P.X;
	CursorY = P.Y;
	if (!(Grafico->MuestraBotones && bMovil) && Motor.MueveCursor(FVector2D(CursorX, CursorY), B) == 1)
	{
		Grafico->Recalcular(1);
	}
	const TArray<FDatosDibujo*> Lista = Motor.Dibujos;
	for (FDatosDibujo* O : Lista)
	{
		if (Motor.Dibujos.Contains(O))
		{
			ProcesaDibujo(O, FVector2D(CursorX, CursorY), Motor.EstadoArrastre, 0);
		}
	}
	// An unmoved pointer skips the read-outs. Leaving the plot zeroes the stored position, so
	// coming back to the same spot counts as a move again.
	const bool bIgual = CursorX == Motor.RatonX && CursorY == Motor.RatonY;
	const bool bFuera =
	    CursorX < 0.0 || CursorX > Motor.Ancho || CursorY < Motor.MargenSuperior || CursorY > Motor.MargenSuperior + Motor.Alto;
	if (bFuera && !bIgual)
	{
		Motor.RatonX = 0.0;
		Motor.RatonY = 0.0;
	}
	if (!bIgual && !bFuera)
	{
		UGraficoCanvas* Principal = CanvasPrincipal();
		if (Motor.DibujoSeleccionado)
		{
			MuestraBotonesRapidos(false);
		}
		else if (Grafico->MuestraBotones && Motor.PanelIndicador == 0)
		{
			MuestraBotonesRapidos(true);
		}
		Motor.RatonY = CursorY;
		Motor.RatonX = CursorX;
		Muestra(CursorXimg, ESlateVisibility::Visible);
		Muestra(CursorYimg, ESlateVisibility::Visible);
		Muestra(BorderDifCursor, ESlateVisibility::Visible);
		Muestra(BorderUltiCursor, ESlateVisibility::Visible);
		Muestra(BorderHoraGra, ESlateVisibility::Collapsed);
		PonEnRender(SlotCursorYimg, 0.0, CursorY);
		if (Principal && Principal->SlotHoraGra)
		{
			// Turns render pixels into widget units, with 1 standing in for a missing scale. At
			// scale 2, a cursor at 250 puts the label at (250 - 50) / 2 = 100.
			const double S = Motor.EscalaTexto > 0.0f ? Motor.EscalaTexto : 1.0;
			Principal->SlotHoraGra->SetPosition(FVector2D((CursorX - 50.0) / S, PosicionHoraGra.Y + 5.0));
		}
		if (Motor.PanelIndicador == 0)
		{
			PonTexto(Principal, TEXT("TextHoraGra"), Principal ? Principal->Motor.TextoFechaRaton() : Motor.TextoFechaRaton());
			const double X = Motor.Barras.IsValidIndex(Motor.BarraRaton) ? Motor.Barras[Motor.BarraRaton].PixelX : Motor.RatonX;
			PonEnRender(SlotCursorXimg, X, Motor.MargenSuperior);
			CursorXBarra = static_cast<int32>(Motor.RatonX);
			const float Precio = Motor.YAPrecio(static_cast<float>(Motor.RatonY));
			const float D = FGraficoMotor::CambioPorCiento(Precio, Motor.Datos->Anterior, true);
			const UZendavoGameInstance* J = JuegoCanvas();
			const FLinearColor K = FLinearColor(J ? J->ColorCambio(D, 0.0f, 0) : Motor.ColorCambio(D, 0.0f));
			if (BorderUltiCursor)
			{
				BorderUltiCursor->SetBrushColor(K);
			}
			if (BorderDifCursor)
			{
				BorderDifCursor->SetBrushColor(K);
			}
			PonEnRender(SlotUltiCursor, Motor.Ancho + 3.0, CursorY - Motor.MargenSuperior - 1.0);
			PonTexto(this, TEXT("TextUltiCursor"), FGraficoMotor::TextoNivel(Precio));
			PonEnRender(SlotDifCursor, Motor.Ancho + 3.0, CursorY - Motor.MargenSuperior + 16.0);
			PonTexto(this, TEXT("TextDifCursor"), FString::Printf(TEXT("%.2f%%"), D));
			// Overrides the visibility set further up: while an object is gripped, the price,
			// change and time labels give way to it.
			const bool bAgarrado = Motor.DibujoSeleccionado && Motor.DibujoSeleccionado->Agarre != -1;
			const ESlateVisibility V = bAgarrado ? ESlateVisibility::Collapsed : ESlateVisibility::Visible;
			Muestra(BorderUltiCursor, V);
			Muestra(BorderDifCursor, V);
			Muestra(BorderHoraGra, bAgarrado ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
			// The other panes get the cursor first, because the last loop places their vertical
			// lines by the BarraRaton this call leaves in them.
			for (UGraficoCanvas* Panel : Grafico->CanvasArray)
			{
				if (Panel && Panel != this)
				{
					Panel->Motor.MueveCursor(FVector2D(Motor.RatonX, Motor.RatonY), B);
				}
			}
		}
		else
		{
			const double X = Motor.BarraRaton != -1 ? XDePunto(Motor, Motor.BarraRaton, Motor.RatonX) : Motor.RatonX;
			PonEnRender(SlotCursorXimg, X, Motor.MargenSuperior);
			CursorXBarra = static_cast<int32>(X);
			if (BorderUltiCursor)
			{
				BorderUltiCursor->SetBrushColor(FLinearColor(Motor.ColorBlue));
			}
			PonEnRender(SlotUltiCursor, Motor.Ancho + 3.0, CursorY - 5.0);
			PonTexto(this, TEXT("TextUltiCursor"), FGraficoMotor::TextoNivel(Motor.YAPrecio(static_cast<float>(Motor.RatonY))));
			B = Motor.DibujoSeleccionado && !Motor.DibujoSeleccionado->Bloqueado;
			if (Principal && Principal != this)
			{
				// The main chart is moved too, so that the date text read from it below belongs to
				// this position.
				Principal->Motor.MueveCursor(FVector2D(Motor.RatonX, Motor.RatonY), B);
			}
			for (UGraficoCanvas* Panel : Grafico->CanvasArray)
			{
				if (Panel && Panel != this)
				{
					Panel->Motor.MueveCursor(FVector2D(Motor.RatonX, Motor.RatonY), B);
				}
			}
		}
		// Away from the pane under the pointer just the vertical line is wanted, so the horizontal
		// line and value labels are hidden there.
		if (Principal && Principal != this)
		{
			Principal->PonEnRender(Principal->SlotCursorXimg, CursorXBarra, Motor.MargenSuperior);
			Muestra(Principal->CursorYimg, ESlateVisibility::Collapsed);
			Muestra(Principal->BorderUltiCursor, ESlateVisibility::Collapsed);
			Muestra(Principal->BorderDifCursor, ESlateVisibility::Collapsed);
			Principal->Motor.RatonX = Motor.RatonX;
			PonTexto(Principal, TEXT("TextHoraGra"), Principal->Motor.TextoFechaRaton());
		}
		for (UGraficoCanvas* Panel : Grafico->CanvasArray)
		{
			if (!Panel || Panel == this)
			{
				continue;
			}
			const double X = XDePunto(Panel->Motor, Panel->Motor.BarraRaton, Motor.RatonX);
			Panel->PonEnRender(Panel->SlotCursorXimg, X, Panel->Motor.MargenSuperior);
			Muestra(Panel->CursorXimg, ESlateVisibility::Visible);
			Muestra(Panel->CursorYimg, ESlateVisibility::Collapsed);
			Muestra(Panel->BorderUltiCursor, ESlateVisibility::Collapsed);
			Muestra(Panel->BorderDifCursor, ESlateVisibility::Collapsed);
			Muestra(Panel->BorderHoraGra, ESlateVisibility::Collapsed);
		}
	}
	Grafico->HoraRaton = T;
	return FEventReply(false);
}

FEventReply UGraficoCanvas::OnMouseWh(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	// The wheel acts on the main chart's engine even over an indicator pane; this pane's own
	// engine is used if there is no main chart.
	UGraficoCanvas* Principal = CanvasPrincipal();
	FGraficoMotor& M = Principal ? Principal->Motor : Motor;
	M.Zoom(static_cast<int32>(MouseEvent.GetWheelDelta()), 0);
	return FEventReply(true);
}

// On mobile this is a toggle: the first tap arms the zoom and notes the time, the second disarms
// it and, if it comes within 0.5, also resets the scale. With a mouse the zoom is armed while the
// button is down.
FEventReply UGraficoCanvas::MouseZoomDown(FGeometry geo, const FPointerEvent& fevent)
{
	if (!EsMovil())
	{
		ZoomActivo = 1;
		return FEventReply(true);
	}
	const double T = Ahora();
	if (ZoomActivo == 1)
	{
		ZoomActivo = 0;
		if (T - ZoomTiempoToque <= 0.5)
		{
			MouseZoomDouble(geo, fevent);
		}
	}
	else
	{
		ZoomActivo = 1;
		ZoomTiempoToque = T;
	}
	return FEventReply(true);
}

FEventReply UGraficoCanvas::MouseZoomMove(FGeometry geo, const FPointerEvent& fevent)
{
	const float Y = static_cast<float>(geo.AbsoluteToLocal(fevent.GetScreenSpacePosition()).Y);
	if (ZoomActivo != 1)
	{
		return FEventReply(true);
	}
	// Zero means that no reference exists yet, so the first move of a drag sets it and changes
	// nothing.
	if (ZoomUltimaY == 0.0f)
	{
		ZoomUltimaY = Y;
		return FEventReply(true);
	}
	ZoomDiferencia = ZoomUltimaY - Y;
	if (ZoomDiferencia == 0.0f)
	{
		return FEventReply(true);
	}
	ZoomUltimaY = Y;
	// Two moves in one direction make one step of 0.05, and a move the other way cancels one. Two
	// upward moves take the margin from 0.15 to 0.10 and restart the count; up then down leaves it
	// alone. Steps stop around -0.8 and 4.9.
	if (ZoomDiferencia > 0.0f)
	{
		ZoomPasos += 1.0f;
		if (ZoomPasos >= 2.0f)
		{
			if (Motor.MargenEscala > -0.8f)
			{
				Motor.MargenEscala -= 0.05f;
			}
			Motor.Recalcula(1);
			ZoomPasos = 0.0f;
		}
	}
	else
	{
		ZoomPasos -= 1.0f;
		if (ZoomPasos <= -2.0f)
		{
			if (Motor.MargenEscala < 4.9f)
			{
				Motor.MargenEscala += 0.05f;
			}
			Motor.Recalcula(1);
			ZoomPasos = 0.0f;
		}
	}
	return FEventReply(true);
}

FEventReply UGraficoCanvas::MouseZoomUp(FGeometry geo, const FPointerEvent& fevent)
{
	// On mobile the zoom stays armed after the finger lifts, which is what lets the second tap be
	// recognised. The reference is cleared in both cases, so the next drag does not start with a
	// jump.
	if (!EsMovil())
	{
		ZoomActivo = 0;
	}
	ZoomUltimaY = 0.0f;
	return FEventReply(true);
}

FEventReply UGraficoCanvas::MouseZoomDouble(FGeometry geo, const FPointerEvent& fevent)
{
	Motor.MargenEscala = 0.15f;
	Motor.DesplazamientoPrecio = 0.0f;
	Motor.Recalcula(1);
	return FEventReply(true);
}
