#include "Social/UserWidChat.h"

#include "Chart/GraficoStockActor.h"
#include "UMG/TextWidgets.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChatMensajes.h"

IMPLEMENT_KALV_CLASS(UUserWidChat)
{
	KPROP(Valor);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(ChatMensajes);
	KPROP(GrafCanvas);
	KFUNC(ButLista);
	KFUNC(ButFoto);
}

void UUserWidChat::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	ChatMensajes = Cast<UUserWidChatMensajes>(GetWidgetFromName(TEXT("ChatMensajes")));
	if (ChatMensajes)
	{
		ChatMensajes->Foro = this;
	}
	ShellUtil::EnlazaBoton(this, TEXT("ButFoto"), this, TEXT("ButFoto"));
}

void UUserWidChat::ButLista()
{
	TipoLista = 1;
	Llamadas.Add(TEXT("ButLista"));
}

void UUserWidChat::ButFoto()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->ValorFoto = Valor;
	}
	FScreenshotRequest::RequestScreenshot(true, false);
}

void UUserWidChat::CrearBotonesFavoritos() { Llamadas.Add(TEXT("CrearBotonesFavoritos")); }

void UUserWidChat::EnviarPeticion(FString Ruta, int32 Tipo) { Llamadas.Add(FString::Printf(TEXT("EnviarPeticion %s %d"), *Ruta, Tipo)); }

void UUserWidChat::PonerTextoEntrada(FString Nombre)
{
	ShellUtil::PonTexto(this, TEXT("TextEnviarChat"), FString());
	Llamadas.Add(TEXT("PonerTextoEntrada ") + Nombre);
}

void UUserWidChat::RellenarBotonFavorito(int32 N)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const int32 Nuevos = J && J->Favoritos.IsValidIndex(N) ? J->Favoritos[N].MensajesNuevos : 0;
	if (BotonesFavoritos.Num() <= N && N >= 0)
	{
		BotonesFavoritos.SetNum(N + 1);
	}
	if (N >= 0)
	{
		BotonesFavoritos[N] = Nuevos;
	}
	Llamadas.Add(FString::Printf(TEXT("RellenarBotonFavorito %d"), N));
}

void UUserWidChat::AplicaTema() { Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro)); }

void UUserWidChat::AplicaTamano() { Llamadas.Add(FString::Printf(TEXT("AplicaTamano %d"), Grande)); }

void UUserWidChat::AbrirChatValor(FString ValorISIN, FString ValorPlaza, FString Nombre)
{
	ISIN = std::move(ValorISIN);
	Plaza = std::move(ValorPlaza);
	ForoValor = 1;
	Llamadas.Add(TEXT("AbrirChatValor ") + ISIN + TEXT(" ") + Plaza + TEXT(" ") + Nombre);
}

void UUserWidChat::PonTextoHijo(const TCHAR* Nombre, const FString& Texto)
{
	ShellUtil::PonTexto(this, Nombre, Texto);
	Llamadas.Add(FString(Nombre) + TEXT(" ") + Texto);
}

void UUserWidChat::AjustaTamano(float Ancho, float Alto, int32 Marca)
{
	TamanoAjustado = FVector2D(Ancho, Alto);
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(Ancho), double(Alto), Marca));
}

void UUserWidChat::OcultaCajaChat() { Llamadas.Add(TEXT("OcultaCajaChat")); }
