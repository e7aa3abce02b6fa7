#pragma once

#include "Engine/Components/CameraComponent.h"
#include "Engine/Components/SpringArmComponent.h"
#include "Engine/GameFramework/Character.h"
#include "Input/InputActionValue.h"
#include "Session/UsuariosDef.h"

class UAnimMontage;
class UInputAction;
class UInputMappingContext;
class UTouchInterface;
class UZendavoGameInstance;

// The avatar of the 3D levels: seen from behind on a spring arm, with a second camera (the values camera)
// that flies over the trading floor inside a fixed box, and touch handling that looks, pans, zooms and
// scrolls the Madrid level's boards.
class AThirdPersonCharacter : public ACharacter
{
	DECLARE_KALV_CLASS(AThirdPersonCharacter, ACharacter)

public:
	AThirdPersonCharacter();
	// A finger on the screen is read every frame.
	bool KalvTickCanRest() const override { return !Tocando; }

	TObjectPtr<USpringArmComponent> CameraBoom;
	TObjectPtr<UCameraComponent> FollowCamera;
	TObjectPtr<UCameraComponent> CamaraZoom;
	TObjectPtr<UInputMappingContext> DefaultMappingContext;
	TObjectPtr<UInputAction> JumpAction;
	TObjectPtr<UInputAction> BailarAction;
	TObjectPtr<UAnimMontage> Anim;
	TObjectPtr<UInputAction> MoveAction;
	TObjectPtr<UInputAction> WheelAction;
	TObjectPtr<UInputAction> LookAction;
	TObjectPtr<UTouchInterface> TouchInterfacePc;
	FUsuariosDef Personaje1;

	float AlturaCamara = 100.f;
	int32 CamaraZoomActiva = 0;
	bool Tocando = false;
	bool DosDedos = false;
	FVector2D PosDedo1;
	FVector2D PosDedo2;
	float DistanciaDedos = 0.f;
	float AcumuladoPanel = 0.f;
	// The wheel gathered towards the next step of the hall's list wall.
	float AcumuladoRueda = 0.f;

	// The box the values camera flies in, world coordinates.
	static const FBox CajaCamaraZoom;

	void BeginPlay() override;
	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
	void Tick(float DeltaSeconds) override;

	// Normal or close view, hiding or showing the avatars.
	void Change();
	void TouchMove();

	// Called by name after a login or an avatar change, and when the HUD shows or hides the user;
	// the character's Blueprint gives them their look.
	void PersonajeCambio();
	void PongoNombre();
	void InvisilbleActivo();
	void InvisilbleDesActivo();

	// The scene's input on or off, as the 2D desktop gives the screen back or takes it.
	void ActivaEntrada();
	void DesactivaEntrada();

	// The follow camera's height; a step of 0 means 10 units.
	void BajaCamara(float Paso);
	void SubeCamara(float Paso);
	void ActivaCamaraZoom();
	void DesactivaCamaraZoom();

	void Move(const FInputActionValue& Valor);
	void Look(const FInputActionValue& Valor);
	void Wheel(const FInputActionValue& Valor);
	void Bailar();
	void TouchPressed(ETouchIndex::Type Dedo, FVector Posicion);
	void TouchReleased(ETouchIndex::Type Dedo, FVector Posicion);
	// A vertical drag offered to the Madrid boards; true when one of them took it.
	bool DesplazaPanel(float Vertical);
	float DistanciaPanel(AActor* Panel) const;
	static FVector LimitaCamaraZoom(FVector Posicion);

private:
	UZendavoGameInstance* Juego() const;
	bool EsMovil() const;
	int32 ModoEscena() const;
	// Moves the values camera to a point, kept inside its box.
	void MueveCamaraZoom(const FVector& Destino);
	// The follow camera at the given height, in front of the head in the close view.
	void ColocaFollowCamera(float X, float Z);
	FVector2D Dedo(ETouchIndex::Type Indice) const;
	void LlamaEnEstadoJuego(const TCHAR* Funcion);
	template <typename T>
	bool DesplazaUnPanel(T* Panel, float Vertical);
};
