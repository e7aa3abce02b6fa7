/*
 * Fills the settings dialog from the game instance and the engine and passes each change on at
 * once: sound, ambience and scale through the HUD, quality into ZendavoVariables, gamma into
 * GEngine. NativeConstruct binds buttons and spin boxes by child name and handler name, so these
 * names must match the layout and the KFUNC list. ButOK differs from ButCerrar only in calling
 * GuardarPartida first; closing does not undo a change already made.
 */
#include "Shell/UserWidgetConfigurar.h"

#include "Engine/Loop/Engine.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"

IMPLEMENT_KALV_CLASS(UUserWidgetConfigurar)
{
	KFUNC(ButSonido);
	KFUNC(ButAmbiente);
	KFUNC(ButtonMinQua);
	KFUNC(ButtonMaxQua);
	KFUNC(ButtonMaxQua_1);
	KFUNC(ButtonMaxQua_2);
	KFUNC(ButOK);
	KFUNC(ButCerrar);
	KFUNC(SpinEscalaChange);
	KFUNC(SpinEscalaGammaChange);
}

// The index is the quality level, the same number the matching handler passes to PonCalidad:
// ButtonMinQua is 0, ButtonMaxQua_2 is 3. A new order here without the handlers would mark the
// wrong button.
const TCHAR* const UUserWidgetConfigurar::BotonesCalidad[4] = {
    TEXT("ButtonMinQua"), TEXT("ButtonMaxQua"), TEXT("ButtonMaxQua_1"), TEXT("ButtonMaxQua_2")};

namespace
{
	// Any value but 0 counts as on, as in RefrescaSonido, so a stored 2 toggles to 0 just as a 1
	// does.
	int32 Contrario(int32 Ajuste) { return Ajuste == 0 ? 1 : 0; }

	void EnlazaGiro(UUserWidget* Dialogo, const TCHAR* Nombre, const TCHAR* Funcion, float Valor)
	{
		if (USpinBox* Giro = ShellUtil::Hijo<USpinBox>(Dialogo, Nombre))
		{
			FOnSpinBoxValueChangedEvent::FDelegate Enlace;
			Enlace.BindUFunction(Dialogo, FName(Funcion));
			// AddUnique keeps a second construction of the same dialog from binding the handler
			// twice.
			Giro->OnValueChanged.AddUnique(Enlace);
			Giro->SetValue(Valor);
		}
	}

	void PonIcono(UUserWidget* Dialogo, const TCHAR* Nombre, bool bEncendido)
	{
		UImage* Imagen = ShellUtil::Hijo<UImage>(Dialogo, Nombre);
		if (Imagen == nullptr)
		{
			return;
		}
		const TCHAR* Ruta =
		    bEncendido ? TEXT("'/Game/Geometry/Logos/volume_up.volume_up'") : TEXT("'/Game/Geometry/Logos/volume_off.volume_off'");
		Imagen->SetBrushFromTexture(LoadObject<UTexture2D>(nullptr, Ruta), false);
	}
}

void UUserWidgetConfigurar::NativeConstruct()
{
	Super::NativeConstruct();
	// Button and handler are named apart because ButCerrarOk has no handler of its own and shares
	// ButCerrar.
	struct FEnlace
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	const FEnlace Enlaces[] = {{TEXT("ButCerrar"), TEXT("ButCerrar")}, {TEXT("ButCerrarOk"), TEXT("ButCerrar")},
	    {TEXT("ButOK"), TEXT("ButOK")}, {TEXT("ButSonido"), TEXT("ButSonido")}, {TEXT("ButAmbiente"), TEXT("ButAmbiente")},
	    {TEXT("ButtonMinQua"), TEXT("ButtonMinQua")}, {TEXT("ButtonMaxQua"), TEXT("ButtonMaxQua")},
	    {TEXT("ButtonMaxQua_1"), TEXT("ButtonMaxQua_1")}, {TEXT("ButtonMaxQua_2"), TEXT("ButtonMaxQua_2")}};
	for (const FEnlace& E : Enlaces)
	{
		ShellUtil::EnlazaBoton(this, E.Boton, this, E.Funcion);
	}
	ShellUtil::Visibilidad(this, TEXT("ButOK"), ESlateVisibility::Visible);
	// A scale typed into its box is applied when the box loses the focus, at the press on these
	// buttons: the dialog is laid out again at the new scale under the pointer, so they act on the press.
	for (const TCHAR* Cierra : {TEXT("ButOK"), TEXT("ButCerrar"), TEXT("ButCerrarOk")})
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(this, Cierra))
		{
			Boton->SetClickMethod(EButtonClickMethod::MouseDown);
		}
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// The scale the user chose; the one in force also follows the viewport's size.
	EnlazaGiro(this, TEXT("SpinEscala"), TEXT("SpinEscalaChange"), J ? J->ZendavoVariables.EscalaDPI : 1.0f);
	EnlazaGiro(this, TEXT("SpinEscalaGamma"), TEXT("SpinEscalaGammaChange"), GEngine ? GEngine->DisplayGamma : 2.2f);
	RefrescaSonido();
	// Without a game instance the level is -1, which the range test below rejects. A stored level
	// outside 0 to 3 likewise marks no button, so the name array is not read out of bounds.
	const int32 Calidad = J ? J->ZendavoVariables.CalidadGrafica : -1;
	if (Calidad >= 0 && Calidad < 4)
	{
		if (UButton* Marca = ShellUtil::Hijo<UButton>(this, BotonesCalidad[Calidad]))
		{
			Marca->SetBackgroundColor(FLinearColor(1, 0, 0, 1));
			// The caption of the marked level reads on the red in both themes.
			if (UTextBlock* Texto = Cast<UTextBlock>(Marca->GetContent()))
			{
				Texto->SetColorAndOpacity(FSlateColor(FLinearColor::White));
			}
		}
	}
}

// Reads both switches back from the game instance instead of trusting the press, so captions and
// icons show what is stored after the HUD call, even when there was no HUD and nothing changed.
void UUserWidgetConfigurar::RefrescaSonido()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	const bool bSonido = J->ZendavoVariables.Sonido != 0;
	const bool bAmbiente = J->ZendavoVariables.Ambiente != 0;
	ShellUtil::PonTexto(this, TEXT("TextSonido"), bSonido ? TEXT("Sonido On") : TEXT("Sonido Off"));
	PonIcono(this, TEXT("ImageSonido"), bSonido);
	ShellUtil::PonTexto(this, TEXT("TextAmbiente"), bAmbiente ? TEXT("Ambiente On") : TEXT("Ambiente Off"));
	PonIcono(this, TEXT("ImageAmbiente"), bAmbiente);
}

void UUserWidgetConfigurar::ButSonido()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->PonSonido(Contrario(J->ZendavoVariables.Sonido));
	}
	RefrescaSonido();
}

void UUserWidgetConfigurar::ButAmbiente()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->PonAmbiente(Contrario(J->ZendavoVariables.Ambiente));
	}
	RefrescaSonido();
}

namespace
{
	// Only the stored level changes here; the red mark is placed by NativeConstruct from that
	// level.
	void PonCalidad(const UObject* Dialogo, int32 Nivel)
	{
		if (UZendavoGameInstance* J = ShellUtil::GetJuego(Dialogo))
		{
			J->ZendavoVariables.CalidadGrafica = Nivel;
		}
	}
}

void UUserWidgetConfigurar::ButtonMinQua() { PonCalidad(this, 0); }
void UUserWidgetConfigurar::ButtonMaxQua() { PonCalidad(this, 1); }
void UUserWidgetConfigurar::ButtonMaxQua_1() { PonCalidad(this, 2); }
void UUserWidgetConfigurar::ButtonMaxQua_2() { PonCalidad(this, 3); }

void UUserWidgetConfigurar::ButOK()
{
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		J->GuardarPartida();
	}
	RemoveFromParent();
}

void UUserWidgetConfigurar::ButCerrar() { RemoveFromParent(); }

// The scale goes through the HUD, so without one the new value is dropped.
void UUserWidgetConfigurar::SpinEscalaChange(float Valor)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->PonEscala(Valor);
	}
}

void UUserWidgetConfigurar::SpinEscalaGammaChange(float Valor)
{
	if (GEngine)
	{
		GEngine->DisplayGamma = Valor;
	}
}
