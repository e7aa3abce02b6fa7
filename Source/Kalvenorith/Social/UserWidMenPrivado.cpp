#include "Social/UserWidMenPrivado.h"

#include "Engine/Platform/PlatformProcess.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidMenPrivado)
{
	KPROP(Modo);
	KFUNC(MouseDownMensaje);
	KFUNC(MouseUpMensaje);
}

namespace
{
	const TCHAR* const TextosItem[] = {TEXT("TextFecha"), TEXT("TextNombre"), TEXT("TextValor")};
}

void UUserWidMenPrivado::Inicia()
{
	Llamadas.Add(FString::Printf(TEXT("Inicia %d"), Modo));
	if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("BorderFondo")))
	{
		Fondo->OnMouseButtonDownEvent.BindUFunction(this, TEXT("MouseDownMensaje"));
		Fondo->OnMouseButtonUpEvent.BindUFunction(this, TEXT("MouseUpMensaje"));
		Fondo->SetCursor(EMouseCursor::Hand);
	}
}

void UUserWidMenPrivado::AplicaTema()
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), FormatoDark));
	const bool bOscuro = FormatoDark == 1;
	ShellUtil::PonColorFondo(this, TEXT("BorderFondo"), bOscuro ? FColor(0xff141414u) : FColor(0xffffffffu));
	const FColor Letra = bOscuro ? FColor(0xffffffffu) : FColor(0xff000000u);
	for (const TCHAR* Nombre : TextosItem)
	{
		ShellUtil::PonColorTexto(this, Nombre, Letra);
	}
	for (const TCHAR* Nombre : {TEXT("RichTexMensa"), TEXT("RichTexDescripcion")})
	{
		if (URichTextBlock* Texto = ShellUtil::Hijo<URichTextBlock>(this, Nombre))
		{
			Texto->SetDefaultColorAndOpacity(FSlateColor(FLinearColor::FromSRGBColor(Letra)));
		}
	}
}

void UUserWidMenPrivado::AplicaEstiloTexto()
{
	Llamadas.Add(FString::Printf(TEXT("AplicaEstiloTexto %d"), FormatoLarge));
	const int32 Extra = FormatoLarge == 1 ? 1 : 0;
	for (const TCHAR* Nombre : TextosItem)
	{
		if (UTextBlock* Texto = ShellUtil::Hijo<UTextBlock>(this, Nombre))
		{
			FSlateFontInfo Fuente = Texto->GetFont();
			Fuente.Size = 9 + Extra;
			Texto->SetFont(Fuente);
		}
	}
}

FEventReply UUserWidMenPrivado::MouseDownMensaje(FGeometry, const FPointerEvent&)
{
	bPulsado = true;
	return FEventReply(true);
}

FEventReply UUserWidMenPrivado::MouseUpMensaje(FGeometry, const FPointerEvent&)
{
	const bool bEra = bPulsado;
	bPulsado = false;
	// A link of the reply opens only as a web address; anything else stays closed.
	if (bEra && Modo == 2 && UZendavoGameInstance::EsDireccionAbsoluta(Enlace))
	{
		Llamadas.Add(TEXT("Abre ") + Enlace);
		FPlatformProcess::LaunchURL(*Enlace, nullptr, nullptr);
	}
	return FEventReply(true);
}
