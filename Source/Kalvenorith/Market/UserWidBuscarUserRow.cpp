/*
 * Shows one user of the search window with the online state, and passes a click back to the window
 * by index. Usuario has to be filled before the row is constructed, because the texts and images
 * are set only once, on the first construct. The background always follows from Paridad, so the
 * hover handlers can paint over it and work it out again on leaving.
 */
#include "Market/UserWidBuscarUserRow.h"

#include "Market/UserWidBuscar.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidBuscarUserRow)
{
	KFUNC(MouseDow);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
}

void UUserWidBuscarUserRow::NativeConstruct()
{
	Super::NativeConstruct();
	if (bConstruida)
	{
		return;
	}
	bConstruida = true;
	SetCursor(EMouseCursor::Hand);
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Either border chooses the user: on the lift on touch devices, so that a swipe can still
	// scroll the list, and on the press elsewhere.
	for (const TCHAR* Nombre : {TEXT("BorderNombre"), TEXT("BorderOnLine")})
	{
		if (UBorder* Borde = ShellUtil::Hijo<UBorder>(this, Nombre))
		{
			(J && J->Mobile ? Borde->OnMouseButtonUpEvent : Borde->OnMouseButtonDownEvent).BindUFunction(this, FName(TEXT("MouseDow")));
		}
	}
	// Only the exact text "1" counts as online. Any other text, an empty one included, gives
	// "OFF:" and the red image, and is itself shown where the place would stand.
	const bool bEnLinea = Usuario.Conectado == TEXT("1");
	ShellUtil::PonTexto(this, TEXT("TextOn"), bEnLinea ? TEXT("ON:") : TEXT("OFF:"));
	ShellUtil::PonTexto(this, TEXT("TextDonde"), bEnLinea ? Usuario.Donde : Usuario.Conectado);
	ShellUtil::Visibilidad(this, TEXT("ImageVerde"), bEnLinea ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("ImageRojo"), bEnLinea ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
	ShellUtil::PonTexto(this, TEXT("TextNombre"), Usuario.Nombre);
	PintaColor(Paridad == 0 ? ColorParidad0 : ColorParidad1);
}

void UUserWidBuscarUserRow::PintaColor(FColor Fondo)
{
	const FLinearColor F(Fondo);
	if (UBorder* Nombre = ShellUtil::Hijo<UBorder>(this, TEXT("BorderNombre")))
	{
		Nombre->SetBrushColor(F);
		Nombre->SetContentColorAndOpacity(FLinearColor(ColorTexto));
	}
	if (UBorder* EnLinea = ShellUtil::Hijo<UBorder>(this, TEXT("BorderOnLine")))
	{
		EnLinea->SetBrushColor(F);
	}
}

void UUserWidBuscarUserRow::PonParidad(int32 NuevaParidad)
{
	Paridad = NuevaParidad;
	// Unlike the value row, this one repaints at once, so the parity can be changed after the row
	// is on screen.
	PintaColor(Paridad == 0 ? ColorParidad0 : ColorParidad1);
}

FEventReply UUserWidBuscarUserRow::MouseDow(FGeometry, const FPointerEvent&)
{
	// The owner is a weak pointer; once the window is gone the click does nothing.
	if (UUserWidBuscar* Ventana = Dueno.Get())
	{
		Ventana->SeleccionaUsuario(Indice);
	}
	return FEventReply(false);
}

void UUserWidBuscarUserRow::OnMouseEnterBlu() { PintaColor(FormatoDark == 1 ? FColor(0x5a, 0x5a, 0x5a) : FColor(0xdc, 0xdc, 0xdc)); }

void UUserWidBuscarUserRow::OnMouseLeaveBlu() { PintaColor(Paridad == 0 ? ColorParidad0 : ColorParidad1); }

void UUserWidBuscarUserRow::NativeOnMouseEnter(const FGeometry& Geometria, const FPointerEvent& Evento)
{
	Super::NativeOnMouseEnter(Geometria, Evento);
	OnMouseEnterBlu();
}

void UUserWidBuscarUserRow::NativeOnMouseLeave(const FPointerEvent& Evento)
{
	Super::NativeOnMouseLeave(Evento);
	OnMouseLeaveBlu();
}
