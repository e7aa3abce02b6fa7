/*
 * Fills and drives one row of the chart's list, which shows either an indicator or a drawing; Tipo
 * tells the handlers which of the two pointers to use. IniciaIndicador or IniciaDibujo fills the
 * row with a name, colour and theme, and binds the buttons on the first fill. The handlers write
 * straight into the shown item or pass it to the owning pane, held weakly in Grafico. Painting
 * goes through PintaFondo, while ColorFondo keeps the theme's background so that it can be
 * restored after a hover.
 */
#include "ChartWindows/UserWidGraficoIndiRow.h"

#include "Chart/DatosDibujo.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoDialogoIndicador.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidGraficoIndiRow)
{
	KFUNC(ButCheck);
	KFUNC(ButModificar);
	KFUNC(ButBorrar);
	KFUNC(ButBloquear);
	KFUNC(OnMouseDowRow);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
}

namespace
{
	void MuestraColor(UUserWidget* W, uint32 Argb)
	{
		if (UImage* Muestra = ShellUtil::Hijo<UImage>(W, TEXT("ImageColorIndi")))
		{
			Muestra->SetColorAndOpacity(UUserWidGraficoDialogoIndicador::ColorDeArgb(Argb));
		}
	}
}

void UUserWidGraficoIndiRow::EnlazaComunes()
{
	ShellUtil::EnlazaCasilla(this, TEXT("CheckValor"), this, TEXT("ButCheck"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButModificar"), this, TEXT("ButModificar"));
	ShellUtil::EnlazaPulsado(this, TEXT("ButBorrar"), this, TEXT("ButBorrar"));
}

void UUserWidGraficoIndiRow::IniciaIndicador(FGraficoIndicador* Item, int32 Oscuro)
{
	if (!Item)
	{
		return;
	}
	SetCursor(EMouseCursor::Hand);
	Indicador = Item;
	ShellUtil::PonTexto(this, TEXT("TextNombre"), Item->Nombre);
	// Tipo is 0 only until the first fill, so the handlers are bound once. A later call refreshes
	// name, colour and theme but leaves the check box as it is.
	if (Tipo == 0)
	{
		if (UCheckBox* Check = ShellUtil::Hijo<UCheckBox>(this, TEXT("CheckValor")))
		{
			Check->SetIsChecked(Item->Activo);
		}
		EnlazaComunes();
		ShellUtil::Visibilidad(this, TEXT("ButBloquear"), ESlateVisibility::Collapsed);
	}
	Tipo = 1;
	// Needs an element 0 in Lineas; the first line's colour stands for the whole indicator.
	MuestraColor(this, Item->Lineas[0].Color);
	AplicaTema(Oscuro);
}

void UUserWidGraficoIndiRow::IniciaDibujo(FDatosDibujo* Item, int32 Oscuro)
{
	if (!Item)
	{
		return;
	}
	SetCursor(EMouseCursor::Hand);
	Dibujo = Item;
	ShellUtil::PonTexto(this, TEXT("TextNombre"), Item->Nombre);
	if (Tipo == 0)
	{
		if (UCheckBox* Check = ShellUtil::Hijo<UCheckBox>(this, TEXT("CheckValor")))
		{
			Check->SetIsChecked(Item->Visible);
		}
		EnlazaComunes();
		// Only a drawing can be locked, so this button is bound here, while IniciaIndicador
		// collapses it.
		ShellUtil::EnlazaPulsado(this, TEXT("ButBloquear"), this, TEXT("ButBloquear"));
	}
	Tipo = 2;
	MuestraColor(this, Item->ColorLine);
	AplicaTema(Oscuro);
	ShellUtil::Visibilidad(this, TEXT("BorderDibu"), ESlateVisibility::Visible);
	PonerCandado();
}

void UUserWidGraficoIndiRow::AplicaTema(int32 Oscuro)
{
	Dark = Oscuro;
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Without a game instance the class defaults supply the scheme. The chosen array needs at
	// least three entries, and any value of Dark other than 1 takes the light one.
	const UZendavoGameInstance* Esquema = J ? J : GetDefault<UZendavoGameInstance>();
	const TArray<FColor>& Colores = Dark == 1 ? Esquema->ColoresFilaOscuro : Esquema->ColoresFilaClaro;
	// Light rows: scheme colours 1 and 3; dark rows: 2 and 3.
	ColorFondo = (Dark == 1 ? Colores[1] : Colores[0]).ToPackedARGB();
	ColorTexto = Colores[2].ToPackedARGB();
	if (UImage* Separador = ShellUtil::Hijo<UImage>(this, TEXT("Separator2")))
	{
		Separador->SetColorAndOpacity(Dark == 1 ? FLinearColor(0.1f, 0.1f, 0.1f, 1.0f) : FLinearColor(0.7f, 0.7f, 0.7f, 1.0f));
	}
	PintaFondo(ColorFondo);
}

void UUserWidGraficoIndiRow::PintaFondo(uint32 Color)
{
	FLinearColor Fondo = FLinearColor::FromSRGBColor(FColor(Color));
	// The colour is packed as ARGB, so the top byte is the alpha: 0xff5a5a5a gives 255 / 255 =
	// 1.0, fully opaque.
	Fondo.A = float(Color >> 24) / 255.0f;
	for (const TCHAR* N : {TEXT("BorderRow"), TEXT("BorderSepa")})
	{
		if (UBorder* B = ShellUtil::Hijo<UBorder>(this, N))
		{
			B->SetBrushColor(Fondo);
		}
	}
	if (UTextBlock* Nombre = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextNombre")))
	{
		Nombre->SetColorAndOpacity(FSlateColor(UUserWidGraficoDialogoIndicador::ColorDeArgb(ColorTexto)));
	}
}

void UUserWidGraficoIndiRow::PonerCandado()
{
	if (!Dibujo)
	{
		return;
	}
	// Anything but 1 counts as unlocked and is written back to the drawing, so a stored 5 becomes
	// 0.
	if (Dibujo->Bloqueado != 1)
	{
		Dibujo->Bloqueado = 0;
	}
	UImage* Imagen = ShellUtil::Hijo<UImage>(this, TEXT("ImageBloqueo"));
	UTexture2D* Textura = LoadObject<UTexture2D>(nullptr, Dibujo->Bloqueado == 1 ? Candado : CandadoAbierto);
	if (Imagen && Textura)
	{
		// The brush keeps the size the layout gives it.
		FSlateBrush Pincel = Imagen->Brush;
		Pincel.SetResourceObject(Textura);
		Imagen->SetBrush(Pincel);
	}
}

// The flag goes into the item before the rebuild, because the rebuild reads Activo to show or
// collapse an indicator's pane and fills the new check boxes from these flags. With the pane gone
// the flag still changes, but nothing is redrawn.
void UUserWidGraficoIndiRow::ButCheck(bool Che)
{
	if (Tipo == 1 && Indicador)
	{
		Indicador->Activo = Che;
	}
	else if (Tipo == 2 && Dibujo)
	{
		Dibujo->Visible = Che;
	}
	if (UUserWidGrafico* G = Grafico.Get())
	{
		G->RehacerListaIndicadores();
		G->Repintar();
	}
}

void UUserWidGraficoIndiRow::ButModificar()
{
	UUserWidGrafico* G = Grafico.Get();
	if (!G)
	{
		return;
	}
	if (Tipo == 1)
	{
		G->EditarIndicador(Indicador);
	}
	else if (Tipo == 2)
	{
		G->SeleccionarDibujo(Dibujo);
	}
}

void UUserWidGraficoIndiRow::ButBorrar()
{
	UUserWidGrafico* G = Grafico.Get();
	if (!G)
	{
		return;
	}
	// The rebuild that follows removes this row; it stays alive until the end of the frame.
	if (Tipo == 1)
	{
		FGraficoIndicador* Item = Indicador;
		// Cleared before the call, so that this row, which outlasts the deletion, holds no pointer
		// to the item.
		Indicador = nullptr;
		G->BorrarIndicador(Item);
	}
	else if (Tipo == 2)
	{
		FDatosDibujo* Item = Dibujo;
		Dibujo = nullptr;
		G->BorrarDibujo(Item);
	}
}

void UUserWidGraficoIndiRow::ButBloquear()
{
	if (!Dibujo)
	{
		return;
	}
	Dibujo->Bloqueado = Dibujo->Bloqueado == 1 ? 0 : 1;
	PonerCandado();
}

FEventReply UUserWidGraficoIndiRow::OnMouseDowRow(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	PosiAbierto = !PosiAbierto;
	ShellUtil::Visibilidad(this, TEXT("GridPanelPosi"), PosiAbierto ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	// Reported as handled, so the click stops here; the hover handlers below return false and let
	// their events pass on.
	return FEventReply(true);
}

FEventReply UUserWidGraficoIndiRow::OnMouseEnterBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	// The hover colour is painted without touching ColorFondo, which OnMouseLeaveBlu needs to put
	// the row back.
	PintaFondo(Dark == 1 ? 0xff5a5a5au : 0xffdcdcdcu);
	return FEventReply(false);
}

FEventReply UUserWidGraficoIndiRow::OnMouseLeaveBlu(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	PintaFondo(ColorFondo);
	return FEventReply(false);
}
