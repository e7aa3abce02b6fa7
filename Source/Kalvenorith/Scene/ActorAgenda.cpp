/*
 * Shows the events, recommendations and dividends of one day on a board in the scene. BeginPlay
 * builds the day buttons and asks for today; a click asks for another day; RespuestaAgenda clears
 * the rows and has LeeAgenda read the reply, and Coloca stacks each row below the last. PosicionY
 * is the height of the next row, FilasVisibles counts the rows that fitted when placed, and
 * PasosScroll counts the wheel steps taken since. The wheel handlers shift the rows and the thumb
 * from these counts, so a new list has to reset them before it is read.
 */
#include "Scene/ActorAgenda.h"

#include "CoreUObject/AssetRegistry.h"
#include "Engine/Assets/StaticMesh.h"
#include "Engine/GameFramework/World.h"
#include "Render2D/Texture2D.h"
#include "Scene/MeshAgenda.h"
#include "Scene/MeshBoton.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(AActorAgenda)
{
	KPROP(Root);
	KPROP(Monitor);
	KPROP(Scroll);
	KPROP(TamaLista);
	KPROP(ColorTexto);
	KPROP(ColorFondo);
	KPROP(SaltoLista);
	KPROP(ListaYInit);
	KPROP(ListaDivTamX);
	KPROP(ListaSumoYBotones);
	// CreaBoton and the event links refer to these handlers, so the names have to stay in step.
	KFUNC(ClickedAgenda);
	KFUNC(CustomOnBeginMouseOver);
	KFUNC(CustomOnEndMouseOver);
	KFUNC(CustomOnInputTouchBegin);
	KFUNC(CustomOnInputTouchEnd);
	KFUNC(CustomOnWheelDown);
	KFUNC(CustomOnWheelUp);
}

namespace
{
	const TCHAR* const Plano = TEXT("/Engine/BasicShapes/Plane.Plane");
	const TCHAR* const RutaAgenda = TEXT("/UsersFavoritosUnreal?Tipo=11&Fecha=");
	// Below this height a line is off the board.
	constexpr float LimiteVisible = -264.0f;
	// Above this height a row has scrolled off the top. It equals the height at which
	// RespuestaAgenda starts the first row, so one step upwards hides that row.
	constexpr float TopeVisible = -3.0f;
	// The thumb travels this far over the whole scroll range.
	constexpr float RecorridoScroll = 205.0f;
	// The engine's plane lies flat; this turn stands the rows and buttons upright on the board.
	const FRotator GiroFila(0, -90, 90);

	UStaticMesh* MallaPlano() { return LoadObject<UStaticMesh>(nullptr, Plano); }

	// FObjectFinder may run only inside a constructor, so this helper belongs to the actor's
	// constructor. MallaPlano uses LoadObject because rows and buttons are made during play.
	UTexture2D* Textura(const TCHAR* Ruta) { return ConstructorHelpers::FObjectFinder<UTexture2D>(Ruta).Object; }

	UZendavoGameInstance* Juego(const AActor* Actor) { return Actor->GetGameInstance<UZendavoGameInstance>(); }

	// A count at the head of a section: no whole number, or a negative one, counts no record.
	int32 Cuenta(FLectorCampos& Lector) { return std::max(UZendavoGameInstance::TextoAEntero(Lector.LeeTexto()), 0); }
}

AActorAgenda::AActorAgenda()
{
	// The board does nothing per frame; a ticking actor would only keep the idle loop awake.
	PrimaryActorTick.bCanEverTick = false;
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	RootComponent = Root.Get();
	Monitor = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Monitor"));
	Monitor->SetupAttachment(Root.Get());
	Monitor->SetStaticMesh(
	    ConstructorHelpers::FObjectFinder<UStaticMesh>(TEXT("/Game/Geometry/Meshes/PantallaTicker.PantallaTicker")).Object);
	Scroll = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("Scroll"));
	Scroll->SetupAttachment(Root.Get());
	Scroll->SetStaticMesh(ConstructorHelpers::FObjectFinder<UStaticMesh>(Plano).Object);
	Scroll->SetRelativeRotation(FRotator(-90, 0, 0));
	Scroll->SetRelativeLocation(FVector(4.2, -117, -33));
	Scroll->SetRelativeScale3D(FVector(1, 0.0525, 4.625));
	// Hidden until a reply brings more rows than fit.
	Scroll->SetVisibility(false);
	BanderaEspana = Textura(TEXT("/Game/Geometry/Grafico/espana.espana"));
	BanderaUE = Textura(TEXT("/Game/Geometry/Grafico/union-europea.union-europea"));
	BanderaAlemania = Textura(TEXT("/Game/Geometry/Grafico/alemania.alemania"));
	BanderaUSA = Textura(TEXT("/Game/Geometry/Grafico/estados-unidos256.estados-unidos256"));
	IconoAgenda = Textura(TEXT("/Game/Geometry/Grafico/fecha-limite.fecha-limite"));
	ModuloRed = &FHttpModule::Get();
}

// GetDayOfWeek counts from Monday as 0, so a Thursday, 3, goes back three days and a Sunday, 6, to
// the Monday before it. The time of day is kept.
FDateTime AActorAgenda::LunesDeLaSemana(const FDateTime& Dia)
{
	return Dia - FTimespan::FromDays(static_cast<double>(static_cast<int32>(Dia.GetDayOfWeek())));
}

// There are buttons for Monday to Friday alone: Saturday, 5, and Sunday, 6, both give 4, the
// Friday button.
int32 AActorAgenda::BotonDelDia(const FDateTime& Dia) { return std::min(static_cast<int32>(Dia.GetDayOfWeek()), 4); }

void AActorAgenda::BeginPlay()
{
	const UZendavoGameInstance* J = Juego(this);
	if (J && J->Modo == 5)
	{
		// The scene of one value shows no calendar.
		SetActorHiddenInGame(true);
		// Leaving here means no buttons, no hover events and no request.
		return;
	}
	Super::BeginPlay();
	OnBeginCursorOver.AddDynamic(this, &AActorAgenda::CustomOnBeginMouseOver);
	OnEndCursorOver.AddDynamic(this, &AActorAgenda::CustomOnEndMouseOver);
	// The height the constructor gave the thumb; ColocaScroll measures its travel from here.
	ScrollYInit = -33.0f;
	CreaBotones();
	EnviaPeticion(RutaAgenda + FDateTime::Now().ToString(TEXT("%d/%m/%Y")), 0);
}

// Fills Botones in a fixed order: Monday to Friday at 0 to 4, then the background bar at 5.
// BotonDelDia and ClickedAgenda depend on it. The title is kept apart in BotonTitulo.
void AActorAgenda::CreaBotones()
{
	const FDateTime Hoy = FDateTime::Now();
	FDateTime Dia = LunesDeLaSemana(Hoy);
	UMeshBoton* Titulo = NewObject<UMeshBoton>(this);
	Titulo->AttachToComponent(Root.Get(), FAttachmentTransformRules::KeepRelativeTransform);
	Titulo->RegisterComponent();
	Titulo->TamaX = 1200;
	Titulo->TamaY = 60;
	Titulo->SetRelativeRotation(GiroFila);
	Titulo->SetRelativeLocation(FVector(4.15, -5, 17));
	Titulo->SetRelativeScale3D(FVector(3.1f / ListaDivTamX, 0.11, 1));
	Titulo->SetStaticMesh(MallaPlano());
	Titulo->Texto = TEXT("AGENDA");
	Titulo->ColorFondo = FLinearColor(FColor(0, 60, 220));
	Titulo->ColorFondoOver = FLinearColor(FColor(0, 100, 150));
	Titulo->TipoBoton = 2;
	Titulo->Imagen = IconoAgenda;
	Titulo->PonMaterial(0, 0);
	Titulo->Pinta();
	BotonTitulo = Titulo;

	static const TCHAR* const Nombres[] = {TEXT("Lunes "), TEXT("Martes "), TEXT("Mierco. "), TEXT("Jueves "), TEXT("Viernes ")};
	// The places lie 42 apart, in the same order as the names.
	static const double Lugares[] = {90, 48, 6, -36, -78};
	for (int32 I = 0; I < 5; ++I)
	{
		UMeshBoton* B = CreaBoton(FString(Nombres[I]) + FString::FromInt(Dia.GetDay()), 200);
		// The label shows just the day of the month; this is the full date that a click puts in
		// the request.
		B->FechaDia = Dia.ToString(TEXT("%d/%m/%Y"));
		B->SetRelativeRotation(GiroFila);
		B->SetRelativeLocation(FVector(4.2, Lugares[I], -ListaSumoYBotones));
		B->SetRelativeScale3D(FVector(0.5f / ListaDivTamX, 0.14, 1));
		Botones.Add(B);
		Dia += FTimespan::FromDays(1.0);
	}
	// The empty text makes this a plain bar. Its depth of 4.18 against the buttons' 4.2 keeps the
	// two surfaces from coinciding.
	UMeshBoton* Barra = CreaBoton(FString(), 200);
	Barra->SetRelativeRotation(GiroFila);
	Barra->SetRelativeLocation(FVector(4.18, -5, -ListaSumoYBotones));
	Barra->SetRelativeScale3D(FVector(3.1f / ListaDivTamX, 0.159, 1));
	Botones.Add(Barra);
	OnInputTouchEnd.AddDynamic(this, &AActorAgenda::CustomOnInputTouchEnd);
	OnInputTouchBegin.AddDynamic(this, &AActorAgenda::CustomOnInputTouchBegin);
	UMeshBoton* DeHoy = Botones[BotonDelDia(Hoy)].Get();
	DeHoy->Seleccionado = true;
	// CreaBoton painted the button before it was selected, so it has to be painted again.
	DeHoy->Pinta();
}

// The text decides the kind: with one, a button that has its own hover colour; without one, a bar
// whose hover colour equals its background, so hovering does not change its colour.
UMeshBoton* AActorAgenda::CreaBoton(const FString& Texto, int32 Ancho)
{
	UMeshBoton* B = NewObject<UMeshBoton>(this);
	B->AttachToComponent(Root.Get(), FAttachmentTransformRules::KeepRelativeTransform);
	B->RegisterComponent();
	B->TamaX = Ancho;
	B->TamaY = 70;
	if (Texto.IsEmpty())
	{
		B->ColorFondo = ColorFondo;
		B->ColorFondoOver = ColorFondo;
		B->TipoBoton = 1;
	}
	else
	{
		B->ColorFondo = FLinearColor(FColor(10, 60, 190));
		B->ColorFondoOver = FLinearColor(FColor(0, 100, 150));
		B->TipoBoton = 0;
	}
	B->SetStaticMesh(MallaPlano());
	B->Texto = Texto;
	B->PonMaterial(0, 0);
	B->Pinta();
	B->OnClicked.AddDynamic(this, &AActorAgenda::ClickedAgenda);
	return B;
}

void AActorAgenda::EnviaPeticion(const FString& Ruta, int32 Tipo)
{
	const UZendavoGameInstance* J = Juego(this);
	FHttpModule& Modulo = ModuloRed ? *ModuloRed : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	if (Tipo == 0)
	{
		Peticion->OnProcessRequestComplete().BindUObject(this, &AActorAgenda::RespuestaAgenda);
		// Remembered so that RespuestaAgenda can drop late replies: after two quick clicks only
		// the second request counts.
		PeticionVigente = Peticion;
	}
	UZendavoGameInstance::PreparaPeticion(*Peticion, (J ? J->UrlServidor : FString()) + Ruta);
	Peticion->ProcessRequest();
}

void AActorAgenda::RespuestaAgenda(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	// The reply may arrive when the actor is already on its way to destruction.
	if (!IsValid(this))
	{
		return;
	}
	if (!bConectado || !Respuesta.IsValid())
	{
		if (UZendavoGameInstance* J = Juego(this))
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		return;
	}
	// A reply to a day asked for before the last click would show lines of a day not highlighted.
	if (Peticion != PeticionVigente)
	{
		return;
	}
	// Reset before LeeAgenda runs, which stacks down from PosicionY and adds to FilasVisibles.
	PosicionY = -3.0f;
	FilasVisibles = 0;
	PasosScroll = 0.0f;
	for (const TObjectPtr<UMeshAgenda>& Fila : Filas)
	{
		if (UMeshAgenda* F = Fila.Get(); F && IsValid(F))
		{
			// Emptying the array is not enough: the rows are registered components attached to the
			// root and would stay on the board.
			F->UnregisterComponent();
			F->DestroyComponent();
		}
	}
	Filas.Empty();
	if (Respuesta->GetResponseCode() == 200)
	{
		LeeAgenda(Respuesta->GetContentAsString());
	}
	// The thumb is needed only when some row did not fit: 12 rows with 9 visible show it, 9 of 9
	// do not.
	Scroll->SetVisibility(FilasVisibles != Filas.Num());
}

// Reads three sections in a fixed order, each a count followed by its records: nine fields for an
// event, nine for a recommendation and eight for a dividend. Fields are told apart by position
// alone, so the order of the LeeTexto calls is the format and has to match the reply.
void AActorAgenda::LeeAgenda(const FString& Texto)
{
	FLectorCampos Lector(Texto);
	// A record is taken only whole: a count beyond the reply, or a cut record, ends the reading.
	const auto Completo = [&Lector] { return !Lector.Agotado(); };
	const int32 Eventos = Cuenta(Lector);
	for (int32 I = 0; I < Eventos && Completo(); ++I)
	{
		UMeshAgenda* F = NuevaFila();
		F->Referencia = Lector.LeeTexto();
		F->Fecha = UZendavoGameInstance::TextoAFechaHora(Lector.LeeTexto());
		F->Pais = Lector.LeeTexto();
		F->Importancia = Lector.LeeTexto();
		F->Nombre = Lector.LeeTexto();
		F->ColorDato = Lector.LeeTexto();
		F->Dato = Lector.LeeTexto();
		F->Dato2 = Lector.LeeTexto();
		F->Anterior = Lector.LeeTexto();
		if (!Completo())
		{
			// The row was only created, not yet attached or added to Filas, so nothing else has to
			// be undone.
			F->DestroyComponent();
			break;
		}
		// The heading waits for the first whole record, so a section without one gets no heading.
		// It comes before the record is placed because Coloca stacks rows in the order of the
		// calls.
		if (I == 0)
		{
			CreaCabeceraAgenda();
		}
		F->Tipo = 0;
		ColocaEvento(F);
	}
	// After a section that ran short there is no reliable place to read the next count from, so
	// the later sections count as empty.
	const int32 Recomendaciones = Completo() ? Cuenta(Lector) : 0;
	for (int32 I = 0; I < Recomendaciones && Completo(); ++I)
	{
		UMeshAgenda* F = NuevaFila();
		F->Referencia = Lector.LeeTexto();
		F->Fecha = UZendavoGameInstance::TextoAFechaHora(Lector.LeeTexto());
		F->Nombre = Lector.LeeTexto();
		F->ISIN = Lector.LeeTexto();
		F->Plaza = Lector.LeeTexto();
		F->Firma = Lector.LeeTexto();
		F->Anterior = Lector.LeeTexto();
		F->Dato = Lector.LeeTexto();
		F->Dato2 = Lector.LeeTexto();
		if (!Completo())
		{
			F->DestroyComponent();
			break;
		}
		if (I == 0)
		{
			CreaCabeceraRecomendaciones();
		}
		// Compared as numbers: Anterior 12 with Dato 10 gives "0", while 10 with 12, or two equal
		// figures, give "1".
		F->ColorDato = UZendavoGameInstance::TextoAFloat(F->Anterior) > UZendavoGameInstance::TextoAFloat(F->Dato) ? TEXT("0") : TEXT("1");
		F->Tipo = 1;
		ColocaRecomendacion(F);
	}
	const int32 Dividendos = Completo() ? Cuenta(Lector) : 0;
	for (int32 I = 0; I < Dividendos && Completo(); ++I)
	{
		UMeshAgenda* F = NuevaFila();
		F->Referencia = Lector.LeeTexto();
		F->Fecha = UZendavoGameInstance::TextoAFechaHora(Lector.LeeTexto());
		// Dividends carry a second date, so the fields after it sit one place later than in a
		// recommendation.
		F->FechaAbono = UZendavoGameInstance::TextoAFechaHora(Lector.LeeTexto());
		F->Nombre = Lector.LeeTexto();
		F->ISIN = Lector.LeeTexto();
		F->Plaza = Lector.LeeTexto();
		F->Dato = Lector.LeeTexto();
		F->Dato2 = Lector.LeeTexto();
		if (!Completo())
		{
			F->DestroyComponent();
			break;
		}
		if (I == 0)
		{
			CreaCabeceraDividendos();
		}
		F->Tipo = 2;
		ColocaDividendo(F);
	}
}

// The row is neither attached nor registered until Coloca takes it.
UMeshAgenda* AActorAgenda::NuevaFila() { return NewObject<UMeshAgenda>(this); }

// Puts a row at PosicionY and then lowers PosicionY by Despues for the next one. Kinds 0, 1 and 2
// are an event, a recommendation and a dividend; 3, 4 and 5 are the headings of recommendations,
// dividends and events.
void AActorAgenda::Coloca(UMeshAgenda* Fila, int32 TipoFila, int32 Alto, float EscalaY, float Despues)
{
	Fila->AttachToComponent(Root.Get(), FAttachmentTransformRules::KeepRelativeTransform);
	Fila->RegisterComponent();
	Fila->SetStaticMesh(MallaPlano());
	Fila->TamaX = 1200;
	Fila->TamaY = Alto;
	Fila->Tipo = TipoFila;
	Fila->ColorFondo = ColorFondo;
	Fila->ColorTexto = ColorTexto;
	if (TipoFila == 0)
	{
		const FString& P = Fila->Pais;
		// Codes 1, 4 and 5 share one flag, and a code not listed leaves the row without an image.
		Fila->Imagen = P == TEXT("0")                                       ? BanderaEspana
		               : P == TEXT("1") || P == TEXT("4") || P == TEXT("5") ? BanderaUE
		               : P == TEXT("2")                                     ? BanderaAlemania
		               : P == TEXT("3")                                     ? BanderaUSA
		                                                                    : nullptr;
	}
	Fila->SetRelativeRotation(GiroFila);
	Fila->SetRelativeLocation(FVector(4.15, -5, PosicionY));
	Fila->SetRelativeScale3D(FVector(TamaLista, EscalaY, 1));
	Fila->PonMaterial(2, 0);
	Fila->Pinta();
	// Each row keeps its own height, which MueveFilas shifts from then on.
	Fila->PosicionY = PosicionY;
	// If the step were 30, rows starting at -3 would reach -243 with the ninth, still on the
	// board, and -273 with the tenth, which would be hidden and not counted.
	if (PosicionY < LimiteVisible)
	{
		Fila->SetVisibility(false, true);
	}
	else
	{
		// Counted only while placing. Scrolling leaves it alone, so it remains the number of rows
		// that fit from the top.
		++FilasVisibles;
	}
	Filas.Add(Fila);
	PosicionY -= Despues;
}

void AActorAgenda::CreaCabeceraAgenda() { Coloca(NuevaFila(), 5, 120, 0.23f, SaltoLista); }

void AActorAgenda::CreaCabeceraRecomendaciones()
{
	// One more step leaves a gap between the previous section and this heading.
	PosicionY -= SaltoLista;
	// The rows below are half as high as the heading, so half a step, plus 5 of margin, is enough
	// after it.
	Coloca(NuevaFila(), 3, 120, 0.23f, SaltoLista * 0.5f + 5.0f);
}

void AActorAgenda::CreaCabeceraDividendos()
{
	PosicionY -= SaltoLista;
	Coloca(NuevaFila(), 4, 120, 0.23f, SaltoLista * 0.5f + 5.0f);
}

void AActorAgenda::ColocaEvento(UMeshAgenda* Fila) { Coloca(Fila, 0, 120, 0.23f, SaltoLista); }

// Half an event row in everything: 60 for 120 in height, 0.115 for 0.23 in scale, and half the
// step.
void AActorAgenda::ColocaRecomendacion(UMeshAgenda* Fila) { Coloca(Fila, 1, 60, 0.115f, SaltoLista * 0.5f); }

void AActorAgenda::ColocaDividendo(UMeshAgenda* Fila) { Coloca(Fila, 2, 60, 0.115f, SaltoLista * 0.5f); }

void AActorAgenda::ClickedAgenda(UPrimitiveComponent* Actor, FKey)
{
	PosicionY = ListaYInit;
	PasosScroll = 0.0f;
	for (const TObjectPtr<UMeshBoton>& B : Botones)
	{
		B->Seleccionado = false;
		B->Pinta();
	}
	// Only the five day buttons are compared; the bar behind them at index 5 has no date to ask
	// for.
	for (int32 I = 0; I < 5 && I < Botones.Num(); ++I)
	{
		UMeshBoton* B = Botones[I].Get();
		if (B == Actor)
		{
			B->Seleccionado = true;
			B->Encima = false;
			B->Pinta();
			EnviaPeticion(RutaAgenda + B->FechaDia, 0);
			break;
		}
	}
	// Puts the thumb back at its start, in line with the PasosScroll of 0 set above.
	Scroll->SetRelativeLocation(FVector(4.2, -117, ScrollYInit));
}

void AActorAgenda::CustomOnBeginMouseOver(AActor*)
{
	// Both wheel handlers check this flag, so the wheel moves the list only while the pointer or a
	// finger is on the board.
	ScrollActivo = true;
	ShellUtil::PonCursor(this, EMouseCursor::Hand);
	Scroll->SetVisibility(FilasVisibles != Filas.Num());
}

void AActorAgenda::CustomOnEndMouseOver(AActor*)
{
	ScrollActivo = false;
	Scroll->SetVisibility(false);
	ShellUtil::PonCursor(this, EMouseCursor::Crosshairs);
}

// Touch has no hover, so a press switches scrolling on and its release switches it off.
void AActorAgenda::CustomOnInputTouchBegin(ETouchIndex::Type, AActor*) { ScrollActivo = true; }

void AActorAgenda::CustomOnInputTouchEnd(ETouchIndex::Type, AActor*) { ScrollActivo = false; }

// A positive Delta moves the rows up. Visibility is worked out again from each new height: with a
// Delta of 30, a row at -273 comes into view at -243 and one at -3 leaves over the top at 27.
void AActorAgenda::MueveFilas(float Delta)
{
	for (const TObjectPtr<UMeshAgenda>& Fila : Filas)
	{
		UMeshAgenda* F = Fila.Get();
		F->PosicionY += Delta;
		F->SetRelativeLocation(FVector(4.15, -5, F->PosicionY));
		F->SetVisibility(F->PosicionY >= LimiteVisible && F->PosicionY <= TopeVisible, true);
	}
}

// The travel is shared out over the rows that do not fit. With 12 rows and 9 visible each step is
// 205 / 3, about 68.3, so the third puts the thumb at -33 - 205 = -238. When all rows fit there is
// nothing to divide by and the thumb stays at its start.
void AActorAgenda::ColocaScroll()
{
	const float Rango = static_cast<float>(Filas.Num() - FilasVisibles);
	const float Z = Rango > 0.0f ? ScrollYInit - RecorridoScroll / Rango * PasosScroll : ScrollYInit;
	Scroll->SetRelativeLocation(FVector(4.2, -117, Z));
}

void AActorAgenda::CustomOnWheelDown()
{
	// With 9 of 12 rows visible, three steps are allowed: at the third, 9 + 3 reaches 12 and
	// further turns are ignored.
	if (!ScrollActivo || static_cast<float>(FilasVisibles) + PasosScroll >= static_cast<float>(Filas.Num()))
	{
		return;
	}
	// The rows, the step count and the thumb have to change together, or the limits would no
	// longer match what the board shows.
	MueveFilas(SaltoLista);
	PasosScroll += 1.0f;
	ColocaScroll();
}

// The exact reverse of one step down. It stops at 0 steps, where the first row is back at its
// starting height.
void AActorAgenda::CustomOnWheelUp()
{
	if (!ScrollActivo || PasosScroll <= 0.0f)
	{
		return;
	}
	MueveFilas(-SaltoLista);
	PasosScroll -= 1.0f;
	ColocaScroll();
}
