/*
 * Sends the player to another level when their pawn walks into the box. The constructor hooks both
 * overlap handlers, and OnOverlapBegin looks Tipo up in a fixed table of destinations. The
 * matching row fills the session fields in the game instance before the level opens, because that
 * object outlives the level change and this actor does not.
 */
#include "Shell/TriggerZendavo.h"

#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/Pawn.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(ATriggerZendavo)
{
	KPROP(Tipo);
	KFUNC(OnOverlapBegin);
	KFUNC(OnOverlapEnd);
}

namespace
{
	struct FDestino
	{
		const TCHAR* Tipo;
		int32 Modo;
		const TCHAR* ISIN;
		const TCHAR* Plaza;
		const TCHAR* Nivel;
	};

	const FDestino Destinos[] = {
	    {TEXT("Santander"), 5, TEXT("ES0113900J37"), TEXT("55"), TEXT("/Game/Acciones/Maps/BANCO_SANTANDER")},
	    {TEXT("Sabadell"), 5, TEXT("ES0113860A34"), TEXT("55"), TEXT("/Game/Acciones/Maps/BANCO_SABADELL")},
	    {TEXT("Evento"), 2, TEXT("ES0113860A34"), TEXT("55"), TEXT("/Game/ShowRoom/Levels/Demo_map")},
	};
}

ATriggerZendavo::ATriggerZendavo()
{
	OnActorBeginOverlap.AddDynamic(this, &ATriggerZendavo::OnOverlapBegin);
	OnActorEndOverlap.AddDynamic(this, &ATriggerZendavo::OnOverlapEnd);
}

void ATriggerZendavo::OnOverlapBegin(AActor* OverlappedActor, AActor* OtherActor)
{
	if (OtherActor == nullptr || OtherActor == this)
	{
		return;
	}
	// Only the local player walking in travels; a prop or another pawn drifting in must not.
	APawn* Jugador = UGameplayStatics::GetPlayerPawn(this, 0);
	if (Jugador == nullptr || OtherActor != Jugador || !Jugador->IsPlayerControlled())
	{
		return;
	}
	// With Tipo "sabadell" the second row matches despite the case, so Modo becomes 5 and
	// BANCO_SABADELL opens. Without a game instance the level still opens, with no session fields
	// written.
	for (const FDestino& Destino : Destinos)
	{
		if (!Tipo.Equals(Destino.Tipo, ESearchCase::IgnoreCase))
		{
			continue;
		}
		if (UZendavoGameInstance* Juego = ShellUtil::GetJuego(this))
		{
			Juego->Modo = Destino.Modo;
			Juego->ISIN = Destino.ISIN;
			Juego->PlazaDefecto = Destino.Plaza;
		}
		UGameplayStatics::OpenLevel(this, FName(Destino.Nivel), true);
		return;
	}
}

void ATriggerZendavo::OnOverlapEnd(AActor* OverlappedActor, AActor* OtherActor) {}
