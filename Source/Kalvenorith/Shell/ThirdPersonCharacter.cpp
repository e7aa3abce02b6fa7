/*
 * Drives the avatar through two cameras: the follow camera on its spring arm, turned by the
 * controller, and the zoom camera, which flies in world space inside CajaCamaraZoom.
 * CamaraZoomActiva decides where input goes: Move, Look and one-finger drags steer the zoom camera
 * while it is 1, and otherwise the avatar or its view. TouchPressed and TouchReleased keep the
 * finger flags and starting points, from which TouchMove, run by Tick, works out the motion since
 * the last frame. In mode 0 a vertical drag is offered to the boards before a camera gets it.
 * Change, BajaCamara and SubeCamara share AlturaCamara, the follow camera's height.
 */
#include "Shell/ThirdPersonCharacter.h"

#include "Engine/Assets/MaterialInterface.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/LocalPlayer.h"
#include "Input/EnhancedInputComponent.h"
#include "Input/EnhancedInputSubsystems.h"
#include "Scene/ActorAgenda.h"
#include "Scene/ActorNoticia.h"
#include "Scene/ActorTicker.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(AThirdPersonCharacter)
{
	KPROP(CameraBoom);
	KPROP(FollowCamera);
	KPROP(CamaraZoom);
	KPROP(DefaultMappingContext);
	KPROP(JumpAction);
	KPROP(BailarAction);
	KPROP(Anim);
	KPROP(MoveAction);
	KPROP(WheelAction);
	KPROP(LookAction);
	KPROP(TouchInterfacePc);
	KPROP(Personaje1);
	// Functions registered here can be found by name. Change calls InvisilbleActivo and
	// InvisilbleDesActivo through such strings, so renaming one means changing the string as well,
	// with no compile error to warn of it.
	KFUNC(Change);
	KFUNC(TouchMove);
	KFUNC(PersonajeCambio);
	KFUNC(PongoNombre);
	KFUNC(InvisilbleActivo);
	KFUNC(InvisilbleDesActivo);
	KFUNC(ActivaEntrada);
	KFUNC(DesactivaEntrada);
}

// Y stays between -1300 and -400, which bounds the distance TouchMove takes its pan speed from to
// 400 to 1300.
const FBox AThirdPersonCharacter::CajaCamaraZoom(FVector(350.0, -1300.0, 100.0), FVector(2200.0, -400.0, 700.0));

namespace
{
	// The close view: the arm pulled in to the head.
	constexpr float BrazoCerca = 40.f;
	// The arm's length doubles as the close-view flag: it is compared for exact equality with
	// BrazoCerca, so a blended length between the two would count as the normal view.
	constexpr float BrazoNormal = 400.f;
	constexpr float XCerca = -145.f;

	const TCHAR* const TagAgenda = TEXT("AgendaIbex");
	const TCHAR* const TagNoticias = TEXT("NoticiasIbex");
	const TCHAR* const TagTicker = TEXT("TickerTexturaLista");

	// The three Madrid boards share what the avatar reads of them: the touch flag and the scroll list.
	template <typename T>
	bool Tocado(const T* Panel)
	{
		// Serves a board without an overload of its own below, here AActorNoticia; where both
		// match equally, C++ prefers the plain function to the template.
		return Panel && Panel->bTocado;
	}

	// The calendar board's flag follows the pointer and the finger on it.
	bool Tocado(const AActorAgenda* Panel) { return Panel && Panel->ScrollActivo; }
	// The list wall has the pointer or a finger on it.
	bool Tocado(const AActorTicker* Pared) { return Pared && Pared->ScrollActivo; }

	template <typename T>
	T* Carga(const TCHAR* Ruta)
	{
		// FObjectFinder may only be used while an object is being constructed, so Carga belongs to
		// the constructor and cannot be called during play.
		ConstructorHelpers::FObjectFinder<T> Buscador(Ruta);
		return Buscador.Object;
	}
}

AThirdPersonCharacter::AThirdPersonCharacter()
{
	PrimaryActorTick.bCanEverTick = true;
	GetCapsuleComponent()->InitCapsuleSize(42.f, 96.f);

	// The controller's rotation turns the view and not the body, which bOrientRotationToMovement
	// below turns towards where it walks.
	bUseControllerRotationPitch = false;
	bUseControllerRotationYaw = false;
	bUseControllerRotationRoll = false;

	UCharacterMovementComponent* Movimiento = GetCharacterMovement();
	Movimiento->bOrientRotationToMovement = true;
	Movimiento->JumpZVelocity = 400.f;
	Movimiento->AirControl = 0.35f;
	Movimiento->MaxWalkSpeed = 500.f;
	Movimiento->MinAnalogWalkSpeed = 20.f;
	Movimiento->BrakingDecelerationWalking = 2000.f;

	CameraBoom = CreateDefaultSubobject<USpringArmComponent>(TEXT("CameraBoom"));
	CameraBoom->SetupAttachment(GetCapsuleComponent());
	CameraBoom->TargetArmLength = BrazoNormal;
	// The arm keeps the capsule's direction and only the camera at its end takes the control
	// rotation, so looking around turns the camera in place instead of swinging it round the
	// avatar.
	CameraBoom->bUsePawnControlRotation = false;

	FollowCamera = CreateDefaultSubobject<UCameraComponent>(TEXT("FollowCamera"));
	FollowCamera->SetupAttachment(CameraBoom.Get(), USpringArmComponent::SocketName);
	FollowCamera->bUsePawnControlRotation = true;
	FollowCamera->SetRelativeLocation(FVector(0.0, 0.0, AlturaCamara));

	// Off until the values button: the view takes the first active camera.
	CamaraZoom = CreateDefaultSubobject<UCameraComponent>(TEXT("CamaraZoom"));
	CamaraZoom->SetupAttachment(GetCapsuleComponent());
	CamaraZoom->SetRelativeLocation(FVector(-200.0, 0.0, 0.0));
	CamaraZoom->SetAutoActivate(false);

	// The plain body the avatar window dresses; it takes no part in collisions or in picking.
	GetMesh()->SetSkeletalMeshAsset(Carga<USkeletalMesh>(TEXT("/Game/Characters/Avatar/SK_Avatar.SK_Avatar")));
	GetMesh()->SetMaterial(0, Carga<UMaterialInterface>(TEXT("/Game/Characters/Avatar/M_Avatar.M_Avatar")));
	GetMesh()->SetCollisionEnabled(ECollisionEnabled::NoCollision);

	DefaultMappingContext = Carga<UInputMappingContext>(TEXT("/Game/Input/IMC_Default.IMC_Default"));
	JumpAction = Carga<UInputAction>(TEXT("/Game/Input/Actions/IA_Jump.IA_Jump"));
	BailarAction = Carga<UInputAction>(TEXT("/Game/Input/Actions/IA_Bailar.IA_Bailar"));
	MoveAction = Carga<UInputAction>(TEXT("/Game/Input/Actions/IA_Move.IA_Move"));
	WheelAction = Carga<UInputAction>(TEXT("/Game/Input/Actions/IA_Wheel.IA_Wheel"));
	LookAction = Carga<UInputAction>(TEXT("/Game/Input/Actions/IA_Look.IA_Look"));
}

UZendavoGameInstance* AThirdPersonCharacter::Juego() const { return ShellUtil::GetJuego(this); }

bool AThirdPersonCharacter::EsMovil() const
{
	const UZendavoGameInstance* J = Juego();
	return J && J->Mobile;
}

int32 AThirdPersonCharacter::ModoEscena() const
{
	const UZendavoGameInstance* J = Juego();
	// Without a game instance the mode is 7, which Change treats as an ordinary scene and
	// SubeCamara as one with a low ceiling.
	return J ? J->Modo : 7;
}

void AThirdPersonCharacter::BeginPlay()
{
	Super::BeginPlay();
	APlayerController* Control = GetController<APlayerController>();
	// Mappings belong to a local player, so an avatar without a player controller at this point
	// adds none.
	auto* Subsistema = Control ? ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Control->GetLocalPlayer()) : nullptr;
	if (Subsistema && DefaultMappingContext)
	{
		Subsistema->AddMappingContext(DefaultMappingContext.Get(), 0);
	}
}

void AThirdPersonCharacter::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	UEnhancedInputComponent* Entrada = Cast<UEnhancedInputComponent>(PlayerInputComponent);
	if (Entrada == nullptr)
	{
		return;
	}
	Entrada->BindAction(JumpAction.Get(), ETriggerEvent::Triggered, this, &ACharacter::Jump);
	Entrada->BindAction(JumpAction.Get(), ETriggerEvent::Completed, this, &ACharacter::StopJumping);
	Entrada->BindAction(BailarAction.Get(), ETriggerEvent::Triggered, this, &AThirdPersonCharacter::Bailar);
	Entrada->BindAction(BailarAction.Get(), ETriggerEvent::Triggered, this, &AThirdPersonCharacter::Bailar);
	Entrada->BindAction(MoveAction.Get(), ETriggerEvent::Triggered, this, &AThirdPersonCharacter::Move);
	Entrada->BindAction(LookAction.Get(), ETriggerEvent::Triggered, this, &AThirdPersonCharacter::Look);
	Entrada->BindAction(WheelAction.Get(), ETriggerEvent::Triggered, this, &AThirdPersonCharacter::Wheel);
	Entrada->BindTouch(IE_Pressed, this, &AThirdPersonCharacter::TouchPressed);
	Entrada->BindTouch(IE_Released, this, &AThirdPersonCharacter::TouchReleased);
}

void AThirdPersonCharacter::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	TouchMove();
}

// Dancing starts from the avatar window, through the character's Blueprint.
void AThirdPersonCharacter::Bailar() {}

void AThirdPersonCharacter::PersonajeCambio() {}

void AThirdPersonCharacter::PongoNombre() {}

void AThirdPersonCharacter::InvisilbleActivo()
{
	if (USkeletalMeshComponent* Cuerpo = GetMesh())
	{
		// The second argument carries the change to attached components, so whatever hangs from
		// the body hides with it.
		Cuerpo->SetVisibility(false, true);
	}
}

void AThirdPersonCharacter::InvisilbleDesActivo()
{
	if (USkeletalMeshComponent* Cuerpo = GetMesh())
	{
		Cuerpo->SetVisibility(true, true);
	}
}

void AThirdPersonCharacter::LlamaEnEstadoJuego(const TCHAR* Funcion)
{
	if (AGameStateBase* Estado = UGameplayStatics::GetGameState(this))
	{
		FOutputDeviceNull Nulo;
		// The last argument allows a function that is not marked Exec to be called by name. The
		// output is discarded and the result ignored, so a game state without that function passes
		// unnoticed.
		Estado->CallFunctionByNameWithArguments(Funcion, Nulo, nullptr, true);
	}
}

void AThirdPersonCharacter::ActivaEntrada()
{
	APlayerController* Control = GetController<APlayerController>();
	if (Control == nullptr)
	{
		return;
	}
	if (EsMovil())
	{
		Control->ActivateTouchInterface(TouchInterfacePc.Get());
	}
	Control->bShowMouseCursor = true;
	Control->bEnableClickEvents = true;
	Control->bEnableTouchEvents = true;
	Control->bEnableMouseOverEvents = true;
	EnableInput(Control);
}

void AThirdPersonCharacter::DesactivaEntrada()
{
	APlayerController* Control = GetController<APlayerController>();
	if (Control == nullptr)
	{
		return;
	}
	if (EsMovil())
	{
		Control->ActivateTouchInterface(nullptr);
	}
	// The pointer stays visible here too; what goes off is the scene's click, touch and hover
	// events and this actor's input.
	Control->bShowMouseCursor = true;
	Control->bEnableClickEvents = false;
	Control->bEnableTouchEvents = false;
	Control->bEnableMouseOverEvents = false;
	DisableInput(Control);
}

void AThirdPersonCharacter::ColocaFollowCamera(float X, float Z)
{
	// The position is relative to the arm's end, and the camera keeps the rotation it has.
	FollowCamera->SetRelativeLocationAndRotation(FVector(X, 0.0, Z), FollowCamera->GetRelativeRotation().GetNormalized());
}

void AThirdPersonCharacter::BajaCamara(float Paso)
{
	const float P = Paso != 0.f ? Paso : 10.f;
	// Once at or below the floor it stays there.
	if (AlturaCamara > 0.f)
	{
		// The height is tested before the step, not after, so it can end below zero: from 5 a step
		// of 10 gives -5, and further calls change nothing.
		AlturaCamara -= P;
	}
	ColocaFollowCamera(CameraBoom->TargetArmLength == BrazoCerca ? XCerca : 0.f, AlturaCamara);
}

void AThirdPersonCharacter::SubeCamara(float Paso)
{
	const float P = Paso != 0.f ? Paso : 10.f;
	const int32 Modo = ModoEscena();
	// The exchanges' halls are tall; the other scenes have low ceilings.
	const float Techo = (Modo == 0 || Modo == 1) ? 800.f : 250.f;
	// As with the floor, the last step may overshoot: 245 rises by 10 to 255 under a ceiling of
	// 250 and stops there.
	if (AlturaCamara < Techo)
	{
		AlturaCamara += P;
	}
	ColocaFollowCamera(CameraBoom->TargetArmLength == BrazoCerca ? XCerca : 0.f, AlturaCamara);
}

void AThirdPersonCharacter::Change()
{
	// Both views start again from 80, so a height set with SubeCamara or BajaCamara is lost; only
	// the close view of modes 0 and 5 replaces it, with 190.
	AlturaCamara = 80.f;
	const int32 Modo = ModoEscena();
	const bool Cerca = CameraBoom->TargetArmLength == BrazoCerca;
	FOutputDeviceNull Nulo;
	if (Modo != 0 && Modo != 5)
	{
		if (!Cerca)
		{
			CameraBoom->TargetArmLength = BrazoCerca;
			ColocaFollowCamera(XCerca, AlturaCamara);
			// Calling by name looks the function up on the object's actual class, so one of the
			// same name in the character's Blueprint is found before the native one.
			CallFunctionByNameWithArguments(TEXT("InvisilbleActivo"), Nulo, nullptr, true);
		}
		else
		{
			CameraBoom->TargetArmLength = BrazoNormal;
			ColocaFollowCamera(0.f, AlturaCamara);
			CallFunctionByNameWithArguments(TEXT("InvisilbleDesActivo"), Nulo, nullptr, true);
		}
		return;
	}
	// The rooms: every avatar hides, and the close view sits higher among them.
	if (!Cerca)
	{
		AlturaCamara = 190.f;
		CameraBoom->TargetArmLength = BrazoCerca;
		ColocaFollowCamera(XCerca, AlturaCamara);
		LlamaEnEstadoJuego(TEXT("InvisibleActivoALL"));
	}
	else
	{
		CameraBoom->TargetArmLength = BrazoNormal;
		ColocaFollowCamera(0.f, AlturaCamara);
		LlamaEnEstadoJuego(TEXT("InvisilbleDesActivoALL"));
	}
}

void AThirdPersonCharacter::ActivaCamaraZoom()
{
	// A second call while the camera is on would otherwise throw it back to its starting point.
	if (CamaraZoomActiva != 0)
	{
		return;
	}
	CamaraZoomActiva = 1;
	if (EsMovil())
	{
		if (APlayerController* Control = GetController<APlayerController>())
		{
			Control->ActivateTouchInterface(nullptr);
		}
	}
	CamaraZoom->SetActive(true);
	FollowCamera->SetActive(false);
	// Set in world space, since the camera hangs from the capsule and would otherwise start
	// wherever the avatar stands. The point lies inside the box, and a yaw of 90 looks along +Y,
	// so flying forward goes from Y -1049 towards the limit at -400.
	CamaraZoom->SetWorldTransform(FTransform(FRotator(0.0, 90.0, 0.0), FVector(1353.0, -1049.0, 350.0), FVector::OneVector));
}

void AThirdPersonCharacter::DesactivaCamaraZoom()
{
	// There is no test of the current state: calling this with the follow camera already on just
	// sets the same state again and, on mobile, puts the touch interface back.
	CamaraZoomActiva = 0;
	CamaraZoom->SetActive(false);
	FollowCamera->SetActive(true);
	if (EsMovil())
	{
		if (APlayerController* Control = GetController<APlayerController>())
		{
			Control->ActivateTouchInterface(TouchInterfacePc.Get());
		}
	}
}

FVector AThirdPersonCharacter::LimitaCamaraZoom(FVector Posicion)
{
	// Each axis is limited on its own, so a camera pushed against a wall slides along it: (2500,
	// -1000, 50) becomes (2200, -1000, 100).
	return FVector(FMath::Clamp(Posicion.X, CajaCamaraZoom.Min.X, CajaCamaraZoom.Max.X),
	    FMath::Clamp(Posicion.Y, CajaCamaraZoom.Min.Y, CajaCamaraZoom.Max.Y),
	    FMath::Clamp(Posicion.Z, CajaCamaraZoom.Min.Z, CajaCamaraZoom.Max.Z));
}

void AThirdPersonCharacter::MueveCamaraZoom(const FVector& Destino) { CamaraZoom->SetWorldLocation(LimitaCamaraZoom(Destino)); }

void AThirdPersonCharacter::Move(const FInputActionValue& Valor)
{
	// Input can still arrive while the world is not being drawn; it is dropped so that nothing
	// moves unseen.
	if (!UGameplayStatics::GetEnableWorldRendering(this))
	{
		return;
	}
	const FVector2D V = Valor.Get<FVector2D>();
	if (CamaraZoomActiva == 1)
	{
		const bool Movil = EsMovil();
		const double A = Movil ? 0.22 : 3.45;
		const double B = Movil ? 0.12 : 3.45;
		MueveCamaraZoom(
		    CamaraZoom->GetComponentLocation() + CamaraZoom->GetForwardVector() * (V.Y * A) + CamaraZoom->GetRightVector() * (V.X * B));
		// The avatar must stand still here: the camera is attached to its capsule, and walking
		// would carry it along.
		return;
	}
	if (Controller == nullptr)
	{
		return;
	}
	// Only the yaw is used. With the pitch included, looking down would aim the forward axis at
	// the floor and weaken the walk.
	const FRotator Giro(0.0, GetControlRotation().Yaw, 0.0);
	const FQuat Q(Giro);
	AddMovementInput(Q.GetAxisX(), static_cast<float>(V.Y));
	AddMovementInput(Q.GetAxisY(), static_cast<float>(V.X));
}

void AThirdPersonCharacter::Look(const FInputActionValue& Valor)
{
	if (!UGameplayStatics::GetEnableWorldRendering(this))
	{
		return;
	}
	const FVector2D V = Valor.Get<FVector2D>();
	const bool Movil = EsMovil();
	if (CamaraZoomActiva == 1)
	{
		const FVector L = CamaraZoom->GetComponentLocation();
		const FVector Arriba = CamaraZoom->GetUpVector();
		const FVector Derecha = CamaraZoom->GetRightVector();
		// Both directions are reversed between the platforms: an input of (1, 1) moves the camera
		// 3.55 right and 2.75 down on mobile, but 9.45 left and 9.45 up elsewhere.
		MueveCamaraZoom(Movil ? L + Arriba * (V.Y * -2.75) + Derecha * (V.X * 3.55) : L + Arriba * (V.Y * 9.45) - Derecha * (V.X * 9.45));
		return;
	}
	if (Controller == nullptr)
	{
		return;
	}
	AddControllerYawInput(static_cast<float>(V.X * 0.4));
	if (!Movil)
	{
		// Only off mobile does a vertical look tilt the view. On mobile it changes the camera's
		// height: V.Y of 2 lowers it by 8 and -2 raises it by 8. Zero is left out of both
		// branches, because BajaCamara and SubeCamara read a step of 0 as 10.
		AddControllerPitchInput(static_cast<float>(V.Y * 0.5));
	}
	else if (V.Y > 0.0)
	{
		BajaCamara(static_cast<float>(4.0 * V.Y));
	}
	else if (V.Y < 0.0)
	{
		SubeCamara(static_cast<float>(-4.0 * V.Y));
	}
}

void AThirdPersonCharacter::Wheel(const FInputActionValue& Valor)
{
	if (!UGameplayStatics::GetEnableWorldRendering(this))
	{
		return;
	}
	const float W = Valor.Get<float>();
	// A board under the finger takes the wheel itself; the list wall steps once a notch is gathered.
	if (UZendavoGameInstance* J = Juego())
	{
		AActorTicker* Lista = J->BuscaActorTicker(TagTicker);
		if (Lista)
		{
			// Small turns add up until they reach 1 either way: three of 0.4 make 1.2 and give one
			// step. The sum then restarts from 0, so the extra 0.2 is lost, and a single turn of 3
			// is still one step.
			AcumuladoRueda += W;
			if (AcumuladoRueda >= 1.f)
			{
				AcumuladoRueda = 0.f;
				Lista->CustomOnWheelDown();
			}
			else if (AcumuladoRueda <= -1.f)
			{
				AcumuladoRueda = 0.f;
				Lista->CustomOnWheelUp();
			}
		}
		// The list holds the wheel only while its Scroll is visible; the other two boards need
		// just their flag.
		const bool bLista = Tocado(Lista) && Lista->Scroll && Lista->Scroll->IsVisible();
		if (Tocado(J->BuscaActorNoticia(TagNoticias)) || Tocado(J->BuscaActorAgenda(TagAgenda)) || bLista)
		{
			return;
		}
	}
	const double Factor = EsMovil() ? 1.0 : 20.45;
	// A turn of 1 flies 20.45 units along the view, or 1 on mobile. A move made while the follow
	// camera is on does not last, since ActivaCamaraZoom sets its own starting point.
	MueveCamaraZoom(CamaraZoom->GetComponentLocation() + CamaraZoom->GetForwardVector() * (W * Factor));
}

FVector2D AThirdPersonCharacter::Dedo(ETouchIndex::Type Indice) const
{
	float X = 0.f;
	float Y = 0.f;
	bool Pulsado = false;
	if (const APlayerController* Control = GetController<APlayerController>())
	{
		// Pulsado is not handed on, and without a player controller the result is (0, 0), so
		// callers go by Tocando and DosDedos to know whether a finger is down.
		Control->GetInputTouchState(Indice, X, Y, Pulsado);
	}
	return FVector2D(X, Y);
}

void AThirdPersonCharacter::TouchPressed(ETouchIndex::Type Indice, FVector Posicion)
{
	if (!UGameplayStatics::GetEnableWorldRendering(this) || GetController<APlayerController>() == nullptr)
	{
		return;
	}
	if (Indice == ETouchIndex::Touch2)
	{
		DosDedos = true;
		PosDedo2 = Dedo(ETouchIndex::Touch2);
		// The first gap TouchMove compares with: 200 here and 230 on the next frame fly the zoom
		// camera 30 units forward.
		DistanciaDedos = static_cast<float>(FVector2D::Distance(PosDedo2, PosDedo1));
		return;
	}
	Tocando = true;
	PosDedo1 = Dedo(ETouchIndex::Touch1);
}

void AThirdPersonCharacter::TouchReleased(ETouchIndex::Type Indice, FVector Posicion)
{
	if (Indice == ETouchIndex::Touch2)
	{
		DosDedos = false;
		DistanciaDedos = 0.f;
		// The finger left down goes on from where it is now.
		PosDedo1 = Dedo(ETouchIndex::Touch1);
		return;
	}
	// Lifting a third or later finger must not end the drag of the first.
	if (Indice != ETouchIndex::Touch1)
	{
		return;
	}
	Tocando = false;
	DistanciaDedos = 0.f;
	// The agenda board keeps its own flag.
	if (UZendavoGameInstance* J = Juego())
	{
		if (AActorTicker* Ticker = J->BuscaActorTicker(TagTicker))
		{
			Ticker->ScrollActivo = false;
		}
		if (AActorNoticia* Noticias = J->BuscaActorNoticia(TagNoticias))
		{
			Noticias->bTocado = false;
		}
	}
}

void AThirdPersonCharacter::TouchMove()
{
	if (!UGameplayStatics::GetEnableWorldRendering(this) || GetController<APlayerController>() == nullptr)
	{
		return;
	}
	const bool Zoom = CamaraZoomActiva == 1;
	if (DosDedos)
	{
		// Spreading the fingers flies forward, pinching flies back.
		if (Tocando && Zoom)
		{
			const float D = static_cast<float>(FVector2D::Distance(Dedo(ETouchIndex::Touch1), Dedo(ETouchIndex::Touch2)));
			if (D != DistanciaDedos)
			{
				MueveCamaraZoom(CamaraZoom->GetComponentLocation() + CamaraZoom->GetForwardVector() * (D - DistanciaDedos));
				DistanciaDedos = D;
			}
		}
		// Two fingers end here even outside the zoom view; going on would pan or turn the camera
		// during a pinch.
		return;
	}
	if (!Tocando)
	{
		return;
	}
	const FVector2D Nueva = Dedo(ETouchIndex::Touch1);
	if (Nueva == PosDedo1)
	{
		return;
	}
	// Old minus new, so with screen Y growing downwards a finger that slides up from 500 to 480
	// gives Dy of 20. The zoom camera then moves down, and the scene seems to follow the finger.
	const double Dx = PosDedo1.X - Nueva.X;
	const double Dy = PosDedo1.Y - Nueva.Y;
	PosDedo1 = Nueva;
	// Far from the boards the camera pans faster.
	double K = 0.3;
	if (Zoom)
	{
		const double H = -CamaraZoom->GetComponentLocation().Y;
		// At the starting Y of -1049, H is 1049 and K is 1.1, so a drag of 20 moves the camera 22
		// units. The box keeps H at 400 or more, which leaves 0.3 for the near limit itself.
		K = H > 1100.0 ? 1.6 : H > 800.0 ? 1.1 : H > 600.0 ? 0.6 : H > 500.0 ? 0.5 : H > 400.0 ? 0.4 : 0.3;
	}
	if (Dy != 0.0)
	{
		// A board that takes the drag ends the frame's work, so the sideways part of the same
		// movement is dropped too instead of panning the camera behind the board.
		if (DesplazaPanel(static_cast<float>(Dy)))
		{
			return;
		}
		if (Zoom)
		{
			MueveCamaraZoom(CamaraZoom->GetComponentLocation() - CamaraZoom->GetUpVector() * (K * Dy));
		}
		else
		{
			AddControllerPitchInput(static_cast<float>(Dy * -0.05));
		}
	}
	if (Dx != 0.0)
	{
		if (Zoom)
		{
			MueveCamaraZoom(CamaraZoom->GetComponentLocation() + CamaraZoom->GetRightVector() * (K * Dx));
		}
		else
		{
			AddControllerYawInput(static_cast<float>(Dx * -0.05));
		}
	}
}

float AThirdPersonCharacter::DistanciaPanel(AActor* Panel) const
{
	// A null board, or one without a root component, counts as standing at the origin.
	const FVector Donde = Panel && Panel->GetRootComponent() ? Panel->GetActorLocation() : FVector::ZeroVector;
	// Measured along Y only, the zoom camera's viewing axis: a board at Y -300 seen from -1049 is
	// 749 away, wherever the two are in X and Z.
	return static_cast<float>(Donde.Y - CamaraZoom->GetComponentLocation().Y);
}

template <typename T>
bool AThirdPersonCharacter::DesplazaUnPanel(T* Panel, float Vertical)
{
	if (Panel == nullptr)
	{
		return false;
	}
	// The nearer the camera is to the board, the shorter the drag that scrolls it one step.
	const float D = DistanciaPanel(Panel);
	// With one board met at distance 749, drags of 20 a frame reach 760 on the 38th frame and
	// scroll one step down. The sum then returns to 0 and the extra 11 are not carried over.
	AcumuladoPanel += Vertical;
	if (D < AcumuladoPanel)
	{
		AcumuladoPanel = 0.f;
		Panel->CustomOnWheelDown();
	}
	else if (AcumuladoPanel < -D)
	{
		AcumuladoPanel = 0.f;
		Panel->CustomOnWheelUp();
	}
	// The answer does not depend on a step having been made: a touched board with its Scroll
	// visible holds the drag back from the camera even while the sum is still growing.
	return Tocado(Panel) && Panel->Scroll && Panel->Scroll->IsVisible();
}

bool AThirdPersonCharacter::DesplazaPanel(float Vertical)
{
	UZendavoGameInstance* J = Juego();
	// In other modes the boards are not even looked up, and the whole drag is left to the camera.
	if (J == nullptr || J->Modo != 0)
	{
		return false;
	}
	// Each board met adds the drag again, in this order.
	return DesplazaUnPanel(J->BuscaActorAgenda(TagAgenda), Vertical) || DesplazaUnPanel(J->BuscaActorNoticia(TagNoticias), Vertical) ||
	       DesplazaUnPanel(J->BuscaActorTicker(TagTicker), Vertical);
}
