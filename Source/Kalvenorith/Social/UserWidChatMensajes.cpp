#include "Social/UserWidChatMensajes.h"

#include "Shell/ShellUtil.h"
#include "Social/UserWidChat.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidChatMensajes)
{
	KPROP(ScrollMensajes);
	KFUNC(MostrarFilas);
}

void UUserWidChatMensajes::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	ScrollMensajes = Cast<UScrollBox>(GetWidgetFromName(TEXT("ScrollMensajes")));
}

float UUserWidChatMensajes::Desplazamiento() const { return ScrollMensajes ? ScrollMensajes->GetScrollOffset() : 0.0f; }

void UUserWidChatMensajes::AnadirMensaje(FMensajeForo Mensaje, int32 TipoLista, int32 FilaPadre, int32 Nuevo)
{
	Llamadas.Add(FString::Printf(TEXT("AnadirMensaje %d %d %d %d"), Mensaje.IdMensaje, TipoLista, FilaPadre, Nuevo));
	if (ScrollMensajes)
	{
		UTextBlock* Fila = NewObject<UTextBlock>(this);
		Fila->SetText(FText::FromString(Mensaje.NombreUsuario + TEXT(": ") + Mensaje.TextoMensaje));
		Fila->SetAutoWrapText(true);
		FSlateFontInfo Letra = Fila->Font;
		Letra.Size = 10;
		Fila->SetFont(Letra);
		Fila->SetColorAndOpacity(FSlateColor(FLinearColor::FromSRGBColor(FColor::FromHex(TEXT("16324FFF")))));
		ScrollMensajes->InsertChildAt(0, Fila);
	}
	Filas.Insert(std::move(Mensaje), 0);
}

void UUserWidChatMensajes::MostrarFilas()
{
	Llamadas.Add(TEXT("MostrarFilas"));
	if (Desplazamiento() >= 600.0f)
	{
		return;
	}
	TArray<FMensajeForo> Retenidos = std::move(Pendientes);
	Pendientes.Empty();
	for (FMensajeForo& Mensaje : Retenidos)
	{
		AnadirMensaje(std::move(Mensaje), 0, 0, 1);
	}
	if (UUserWidChat* Chat = Foro.Get())
	{
		ShellUtil::Visibilidad(Chat, TEXT("BorderHayMensajes"), ESlateVisibility::Collapsed);
	}
}
