// The Madrid hall in 3D with its avatar, for the tests of the cameras and of the avatar.
#pragma once

#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Shell/ThirdPersonCharacter.h"
#include "Shell/UserWidLogin.h"
#include "ShellTestSupport.h"

class FEscenaMadrid : public FEscritorioPrueba
{
protected:
	void Prepara(UZendavoGameInstance& J) override
	{
		FEscritorioPrueba::Prepara(J);
		J.Modo = 0;
	}

	void SetUp() override
	{
		FEscritorioPrueba::SetUp();
		if (HasFatalFailure())
		{
			return;
		}
		Hud->MontaMundo3D();
		// No session: the login window covers the scene until it is closed.
		if (UUserWidget* Login = Hud->VentanaLogin.Get())
		{
			Login->RemoveFromParent();
		}
		UGameplayStatics::SetEnableWorldRendering(Mundo(), true);
		P = Cast<AThirdPersonCharacter>(UGameplayStatics::GetPlayerCharacter(Mundo(), 0));
		ASSERT_NE(P, nullptr);
		Control = Cast<APlayerController>(P->GetController());
		ASSERT_NE(Control, nullptr);
	}

	static UWorld* Mundo() { return FEngineLoop::Get().GetWorld(); }

	AThirdPersonCharacter* P = nullptr;
	APlayerController* Control = nullptr;
};
