#include "Social/UserWidUser.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChatMensajes.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidUser)
{
	KPROP(ChatMensajes);
	KPROP(NombreUsuario);
	KPROP(IdUsuario);
	KPROP(ScrollMensajes);
}

void UUserWidUser::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	ChatMensajes = Cast<UUserWidChatMensajes>(GetWidgetFromName(TEXT("ChatMensajes")));
	if (ChatMensajes)
	{
		ChatMensajes->Anfitrion = this;
		ChatMensajes->ScrollAnfitrion = Cast<UScrollBox>(GetWidgetFromName(TEXT("ScrollMensajes")));
	}
}

void UUserWidUser::MuestraPrivados(FMensajeForo Mensaje, int32 Fila, int32 Nuevo)
{
	Llamadas.Add(FString::Printf(TEXT("MuestraPrivados %d %d %d"), Mensaje.IdMensaje, Fila, Nuevo));
	Privados.Add(std::move(Mensaje));
}

void UUserWidUser::MuestraUsuario(FString Nombre, int32 Id, int32 Seccion)
{
	NombreUsuario = Nombre;
	IdUsuario = Id;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	OtroUsuario = J && Nombre.Equals(J->Personaje.NombreUser) ? 0 : 1;
	// Section 1 lists the user's forum messages.
	ModoLista = Seccion == 1 ? 1 : 0;
	ScrollMensajes = Cast<UScrollBox>(GetWidgetFromName(TEXT("ScrollMensajes")));
	ShellUtil::PonTexto(this, TEXT("TextNombre"), Nombre);
	Llamadas.Add(FString::Printf(TEXT("MuestraUsuario %s %d %d"), *Nombre, Id, Seccion));
}

void UUserWidUser::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidUser::AjustaTamano(float Ancho, float Alto, int32 Marca) { TamanoAjustado = FVector2D(Ancho, Alto); }
