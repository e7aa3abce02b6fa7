/*
 * Sets up a player controller driven by cursor and touch, and reports what lies under the cursor
 * as red debug messages lasting two seconds. The constructor switches on click, touch and hover
 * events; the user name returns to its default whenever input is set up.
 */
#include "Shell/ZendavoControler.h"

#include "Engine/Components/PrimitiveComponent.h"
#include "Engine/Loop/Engine.h"

IMPLEMENT_KALV_CLASS(AZendavoControler)
{
	KPROP(NombreUser);
	KFUNC(OnMouseClick);
}

AZendavoControler::AZendavoControler()
{
	bShowMouseCursor = true;
	bEnableClickEvents = true;
	bEnableTouchEvents = true;
	bEnableMouseOverEvents = true;
	DefaultMouseCursor = EMouseCursor::Crosshairs;
}

void AZendavoControler::OnMouseClick()
{
	FHitResult Golpe;
	if (!GetHitResultUnderCursor(ECC_Pawn, false, Golpe))
	{
		return;
	}
	if (GEngine == nullptr)
	{
		return;
	}
	if (UPrimitiveComponent* Componente = Golpe.GetComponent())
	{
		GEngine->AddOnScreenDebugMessage(
		    -1, 2.f, FColor::Red, FString::Printf(TEXT("Mouse Click+++ Component: %s"), *Componente->GetName()));
	}
	// Tested apart from the component, so that a null one does not hide the other.
	if (AActor* Actor = Golpe.GetActor())
	{
		GEngine->AddOnScreenDebugMessage(-1, 2.f, FColor::Red, FString::Printf(TEXT("Mouse Click+++ Actor: %s"), *Actor->GetName()));
	}
}

void AZendavoControler::SetupInputComponent()
{
	Super::SetupInputComponent();
	NombreUser = NombrePorDefecto;
}
