#include "Shell/UserWidPersonaje.h"

#include "Engine/GameFramework/GameplayStatics.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "Shell/ThirdPersonCharacter.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidPersonaje)
{
	KPROP(Modo);
	KPROP(AvatarInicial);
	KFUNC(ButBaile1);
	KFUNC(ButBaile2);
	KFUNC(ButBaile3);
	KFUNC(ButBaile4);
	KFUNC(ButBaile5);
	KFUNC(ButBaile6);
	KFUNC(ButCerrar);
	KFUNC(ButChica);
	KFUNC(ButSeleciono);
	KFUNC(SpinPantalonColor);
}

void UUserWidPersonaje::NativeConstruct()
{
	Super::NativeConstruct();
	if (bEnlazado)
	{
		return;
	}
	bEnlazado = true;
	if (Modo == 0)
	{
		// The boy's button chooses what the spin box shows, as the choose button does.
		const TCHAR* const Botones[][2] = {{TEXT("ButCerrar"), TEXT("ButCerrar")}, {TEXT("ButChico"), TEXT("ButSeleciono")},
		    {TEXT("ButSeleciono"), TEXT("ButSeleciono")}, {TEXT("ButChica"), TEXT("ButChica")}};
		for (const auto& B : Botones)
		{
			ShellUtil::EnlazaBoton(this, B[0], this, B[1]);
		}
		const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		AvatarInicial = J ? J->Personaje.Avatar : 0;
		if (USpinBox* Giro = ShellUtil::Hijo<USpinBox>(this, TEXT("SpinPantalonColor")))
		{
			Giro->SetValue(float(AvatarInicial));
			FOnSpinBoxValueChangedEvent::FDelegate Cambio;
			Cambio.BindUFunction(this, TEXT("SpinPantalonColor"));
			Giro->OnValueChanged.AddUnique(Cambio);
		}
	}
	else if (Modo == 1)
	{
		for (int32 N = 1; N <= 6; ++N)
		{
			const FString Nombre = FString::Printf(TEXT("ButBaile%d"), N);
			ShellUtil::EnlazaBoton(this, *Nombre, this, *Nombre);
		}
		ShellUtil::EnlazaBoton(this, TEXT("ButCerrar"), this, TEXT("ButCerrar"));
	}
}

AThirdPersonCharacter* UUserWidPersonaje::Personaje() const
{
	return Cast<AThirdPersonCharacter>(UGameplayStatics::GetPlayerCharacter(this, 0));
}

void UUserWidPersonaje::Llama(const TCHAR* Orden) const
{
	if (AThirdPersonCharacter* P = Personaje())
	{
		FOutputDeviceNull Nulo;
		P->CallFunctionByNameWithArguments(Orden, Nulo, nullptr, true);
	}
}

void UUserWidPersonaje::Baile(int32 Numero)
{
	Llama(*FString::Printf(TEXT("MovimientoEnvio %d"), Numero));
	RemoveFromParent();
}

void UUserWidPersonaje::SpinPantalonColor(float Valor)
{
	if (AThirdPersonCharacter* P = Personaje())
	{
		P->Personaje1.Avatar = int32(Valor);
		Llama(TEXT("PrueboAvatar"));
	}
}

void UUserWidPersonaje::ButChica()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J)
	{
		J->Personaje.Avatar = 1;
	}
	Llama(TEXT("CambioAvatar 1"));
	if (J)
	{
		J->CambiaPersonaje();
	}
	RemoveFromParent();
}

void UUserWidPersonaje::ButSeleciono()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AThirdPersonCharacter* P = Personaje();
	if (J && P)
	{
		J->Personaje.Avatar = P->Personaje1.Avatar;
	}
	Llama(TEXT("PersonajeCambio"));
	if (J)
	{
		J->CambiaPersonaje();
	}
	RemoveFromParent();
}

void UUserWidPersonaje::ButCerrar()
{
	if (Modo == 0)
	{
		SpinPantalonColor(float(AvatarInicial));
	}
	RemoveFromParent();
}
