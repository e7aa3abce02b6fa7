/*
 * Fills the room window from the session's list of servers and offers a way to leave for solo
 * play. NativeConstruct creates one row widget per room, gives it the room's name, id, user count
 * and logo, and marks the room in use. ButSolo clears the room from the session, saves it and
 * opens the home level.
 */
#include "Shell/UserWidServer.h"

#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidSiguiendo.h"

IMPLEMENT_KALV_CLASS(UUserWidServer)
{
	KFUNC(ButSolo);
	KFUNC(ButCerrar);
}

void UUserWidServer::NativeConstruct()
{
	Super::NativeConstruct();
	ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	ShellUtil::EnlazaBoton(this, TEXT("ButSolo"), this, TEXT("ButSolo"));
	UZendavoGameInstance* Juego = ShellUtil::GetJuego(this);
	UScrollBox* Lista = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes"));
	UClass* Clase = LoadClass<UUserWidSiguiendo>(nullptr, RutaFila);
	if (Juego == nullptr || Lista == nullptr || Clase == nullptr)
	{
		return;
	}
	for (const FDatosServidor& Sala : Juego->Servidores)
	{
		UUserWidSiguiendo* Fila = CreateWidget<UUserWidSiguiendo>(GetWorld(), Clase);
		if (Fila == nullptr)
		{
			continue;
		}
		Fila->Nombre = Sala.Nombre;
		Fila->Id = Sala.Id;
		ShellUtil::PonTexto(Fila, TEXT("UserName"), Sala.Nombre);
		ShellUtil::PonTexto(Fila, TEXT("TextUsers"), FString::FromInt(Sala.Usuarios));
		if (UImage* Logo = ShellUtil::Hijo<UImage>(Fila, TEXT("ImageUser")))
		{
			UTexture2D* Textura = ShellUtil::LogoDeValor(Sala.ISIN);
			Logo->SetBrushFromTexture(Textura, false);
			// A room without a value: no picture, rather than an empty white box.
			Logo->SetVisibility(Textura ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
		}
		Lista->AddChild(Fila);
		// The flag is true only for the row whose id equals the session's ServerID, the room the
		// player is in.
		Fila->IniciaConectar(Sala.Id == Juego->ServerID);
	}
}

void UUserWidServer::ButSolo()
{
	if (UZendavoGameInstance* Juego = ShellUtil::GetJuego(this))
	{
		Juego->ServerNombre.Empty();
		// The id is held in two places, and both must become -1 before GuardarPartida, or the
		// saved session could still name the old room.
		Juego->ServerID = -1;
		Juego->ZendavoVariables.ServerID = -1;
		Juego->Modo = 0;
		Juego->TickerMadrid.Reset();
		Juego->GuardarPartida();
	}
	UGameplayStatics::OpenLevel(this, FName(TEXT("/Game/Bolsas/BolsaMadrid/Level/BolsaMadrid")), true, TEXT("IBEX35"));
	RemoveFromParent();
}

void UUserWidServer::ButCerrar() { RemoveFromParent(); }
