/*
 * Drives a simple text row whose behaviour depends on Tipo: either its text can be copied, or a
 * click on it opens a user page or a link. Inicia reads Tipo and binds the matching events, so
 * Tipo must be set before it is called. The look is applied separately: AplicaTema colours the row
 * from Dark and ends by choosing the rich text tables, which also depend on TextoGrande.
 * PonMensaje keeps the raw text beside the displayed one, and the copy button uses the raw text.
 */
#include "Social/UserWidMenPrivado.h"

#include "Engine/Platform/PlatformApplicationMisc.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/OpenUrlIOS.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChatMensajes.h"
#include "UMG/UMG.h"

// Inicia binds the handlers by these names, so a renamed handler has to be changed in both places.
IMPLEMENT_KALV_CLASS(UUserWidMenPrivado)
{
	KPROP(TextoGrande);
	KPROP(Dark);
	KPROP(NombreUsuario);
	KPROP(IdUsuario);
	KPROP(Link);
	KPROP(Tipo);
	KFUNC(ButCopiar);
	KFUNC(BorderDown);
	KFUNC(BorderUp);
	KFUNC(MouseDow);
	KFUNC(MouseUp);
}

namespace
{
	const FLinearColor SinCopia(1.f, 1.f, 1.f, 0.f);
	const FLinearColor ConCopia(0.2f, 0.2f, 0.2f, 0.2f);

	// Looks up a style table by name among those the HUD holds. If the HUD, the table or the text
	// block is missing, the block keeps its current style.
	void Estilo(const UUserWidget* Fila, const TCHAR* Nombre, const FString& Tabla)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(Fila);
		const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
		const TObjectPtr<UDataTable>* Estilos = Hud ? Hud->EstilosTexto.Find(Tabla) : nullptr;
		URichTextBlock* Rico = ShellUtil::Hijo<URichTextBlock>(Fila, Nombre);
		if (Rico && Estilos && *Estilos)
		{
			Rico->SetTextStyleSet(Estilos->Get());
		}
	}

	// N is a grey level from 0 to 255, scaled to the 0 to 1 range of a linear colour: 244 gives
	// about 0.957 and 20 about 0.078.
	void ColorTexto(const UUserWidget* Fila, const TCHAR* Nombre, float N)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(Fila, Nombre))
		{
			T->SetColorAndOpacity(FSlateColor(FLinearColor(N / 255.f, N / 255.f, N / 255.f, 1.f)));
		}
	}
}

void UUserWidMenPrivado::Inicia()
{
	// Clickable rows listen on the whole "Border". They return here, so the copy button and
	// "BorderRich" are not bound for them.
	if (Tipo == 1 || Tipo == 2)
	{
		if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("Border")))
		{
			Fondo->SetCursor(EMouseCursor::Hand);
			Fondo->OnMouseButtonDownEvent.BindUFunction(this, TEXT("MouseDow"));
			Fondo->OnMouseButtonUpEvent.BindUFunction(this, TEXT("MouseUp"));
		}
		return;
	}
	if (Tipo == 0)
	{
		if (UBorder* Rico = ShellUtil::Hijo<UBorder>(this, TEXT("BorderRich")))
		{
			Rico->SetCursor(EMouseCursor::Hand);
			Rico->OnMouseButtonDownEvent.BindUFunction(this, TEXT("BorderDown"));
			Rico->OnMouseButtonUpEvent.BindUFunction(this, TEXT("BorderUp"));
		}
		ShellUtil::EnlazaBoton(this, TEXT("ButCopiar"), this, TEXT("ButCopiar"));
	}
}

// The name is built from size and look: dark and large gives "RichTextStylePre18W", light and
// small "RichTextStylePre14". The results must match keys of the HUD's EstilosTexto, or Estilo
// changes nothing.
FString UUserWidMenPrivado::TablaMensaje(bool bOscuro, bool bGrande)
{
	return FString(bGrande ? TEXT("RichTextStylePre18") : TEXT("RichTextStylePre14")) + (bOscuro ? TEXT("W") : TEXT(""));
}

FString UUserWidMenPrivado::TablaDescripcion(bool bOscuro, bool bGrande)
{
	return FString(bGrande ? TEXT("RichTextStyle14") : TEXT("RichTextStyle")) + (bOscuro ? TEXT("W") : TEXT(""));
}

// Can be called alone after a change of TextoGrande; the colours do not depend on the size.
void UUserWidMenPrivado::AplicaEstiloTexto()
{
	Estilo(this, TEXT("RichTexMensa"), TablaMensaje(Dark == 1, TextoGrande == 1));
	Estilo(this, TEXT("RichTexDescripcion"), TablaDescripcion(Dark == 1, TextoGrande == 1));
}

// Only Dark equal to 1 selects the dark look; another value gives the light one. Call it again
// after changing Dark, since nothing here watches the field.
void UUserWidMenPrivado::AplicaTema()
{
	const bool bOscuro = Dark == 1;
	if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("Border")))
	{
		Fondo->SetBrushColor(bOscuro ? FLinearColor(0, 0, 0, 1) : FLinearColor(FColor(255, 255, 255, 255)));
	}
	if (UTextBlock* Fecha = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextFecha")))
	{
		Fecha->SetColorAndOpacity(FSlateColor(bOscuro ? FLinearColor(244.f / 255.f, 240.f / 255.f, 240.f / 255.f, 1.f)
		                                              : FLinearColor(20.f / 255.f, 20.f / 255.f, 20.f / 255.f, 1.f)));
	}
	ColorTexto(this, TEXT("TextNombre"), bOscuro ? 244 : 20);
	ColorTexto(this, TEXT("TextValor"), bOscuro ? 244 : 20);
	AplicaEstiloTexto();
}

void UUserWidMenPrivado::PonMensaje(const FString& Texto)
{
	// Stored unescaped for ButCopiar, because the text shown below has been converted for the rich
	// text block and would copy with its markup.
	Mensaje = Texto;
	ShellUtil::PonTexto(this, TEXT("RichTexMensa"), UUserWidChatMensajes::TextoRico(Texto));
}

void UUserWidMenPrivado::PonDescripcion(const FString& Texto)
{
	ShellUtil::PonTexto(this, TEXT("RichTexDescripcion"), UUserWidChatMensajes::TextoRico(Texto));
}

// Hides the copy button and makes the border's brush transparent, the resting state that BorderUp
// toggles from.
void UUserWidMenPrivado::CierraCopia()
{
	ShellUtil::Visibilidad(this, TEXT("ButCopiar"), ESlateVisibility::Collapsed);
	if (UBorder* Rico = ShellUtil::Hijo<UBorder>(this, TEXT("BorderRich")))
	{
		Rico->SetBrushColor(SinCopia);
	}
}

void UUserWidMenPrivado::ButCopiar()
{
	// The text as it was written, not as the row escapes it for the rich text.
	FPlatformApplicationMisc::ClipboardCopy(*Mensaje);
	CierraCopia();
}

FEventReply UUserWidMenPrivado::BorderDown(FGeometry, const FPointerEvent&) { return FEventReply(false); }

FEventReply UUserWidMenPrivado::BorderUp(FGeometry, const FPointerEvent&)
{
	const UWidget* Copiar = ShellUtil::Hijo(this, TEXT("ButCopiar"));
	// The button's visibility serves as the toggle's state: a release shows the button if it is
	// hidden and hides it if it is shown.
	if (Copiar && Copiar->GetVisibility() == ESlateVisibility::Visible)
	{
		CierraCopia();
	}
	else
	{
		ShellUtil::Visibilidad(this, TEXT("ButCopiar"), ESlateVisibility::Visible);
		if (UBorder* Rico = ShellUtil::Hijo<UBorder>(this, TEXT("BorderRich")))
		{
			Rico->SetBrushColor(ConCopia);
		}
	}
	return FEventReply(false);
}

FEventReply UUserWidMenPrivado::MouseDow(FGeometry, const FPointerEvent&)
{
	Pulsado = true;
	// The press is reported as handled, so it does not go on to the parent widgets.
	return FEventReply(true);
}

FEventReply UUserWidMenPrivado::MouseUp(FGeometry, const FPointerEvent&)
{
	// A release counts as a click only after a press on this row; a pointer pressed elsewhere and
	// released here does nothing.
	if (Pulsado)
	{
		if (Tipo == 1)
		{
			if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("Border")))
			{
				// White is the neutral tint: it multiplies by 1 and leaves the content in its own
				// colours.
				Fondo->SetContentColorAndOpacity(FLinearColor(FColor::FromHex(TEXT("FFFFFF"))));
			}
			const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
			if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
			{
				Hud->AbrirUsuario(-1, NombreUsuario, IdUsuario, 1);
			}
		}
		else if (Tipo == 2)
		{
			UOpenUrlIOS::LaunchURLForIos(Link);
		}
	}
	// Cleared on each release, whatever Tipo is, so one press gives at most one click.
	Pulsado = false;
	return FEventReply(false);
}
