/*
 * Drives the entry overlay and the settings dialog through simulated clicks, typing and spin-box
 * broadcasts, then checks the result in three places: the calls that reach the HUD, the state held
 * in Juego, and the widgets and pixels on screen. The tests share one fixture under two names, and
 * with it Juego, Hud and the engine's settings, so several of them put back what they changed.
 * Settings live in Juego->ZendavoVariables, while Juego->Guardados is a counter compared before
 * and after an action to tell whether it saved. A frame is advanced after opening a widget and
 * before aiming at it or capturing it.
 */
#include "Engine/Loop/Engine.h"
#include "Render2D/Texture2D.h"
#include "Shell/UserWidEntrada.h"
#include "Shell/UserWidgetConfigurar.h"
#include "ShellTestSupport.h"

// A HUD that notes which of its operations the overlay calls, by the names it is called with.
class AHUDAnotado : public AHUDZendavo
{
	DECLARE_KALV_CLASS(AHUDAnotado, AHUDZendavo)

public:
	// Kept in call order and compared whole after a click, so a missing, repeated or wrong call
	// fails the test alike.
	TArray<FString> Llamadas;
	void ButConfi() { Llamadas.Add(TEXT("ButConfi")); }
	void ButBuscarValor() { Llamadas.Add(TEXT("ButBuscarValor")); }
	void ButMercados() { Llamadas.Add(TEXT("ButMercados")); }
	void ButCarteras() { Llamadas.Add(TEXT("ButCarteras")); }
	void ButAlarmas() { Llamadas.Add(TEXT("ButAlarmas")); }
	void ButFavoritos() { Llamadas.Add(TEXT("ButFavoritos")); }
	void ButForo() { Llamadas.Add(TEXT("ButForo")); }
	void MontaMundo3D() { Llamadas.Add(TEXT("MontaMundo3D")); }
	void MontaPantalla2D() { Llamadas.Add(TEXT("MontaPantalla2D")); }
	void ButtonCambio2() { Llamadas.Add(TEXT("ButtonCambio2")); }
	void ButEco() { Llamadas.Add(TEXT("ButEco")); }
	void ButUser3d() { Llamadas.Add(TEXT("ButUser3d")); }
	void ButMovimiento() { Llamadas.Add(TEXT("ButMovimiento")); }
	void ButPersonaje() { Llamadas.Add(TEXT("ButPersonaje")); }
	void SubirCamara() { Llamadas.Add(TEXT("SubirCamara")); }
	void BajarCamara() { Llamadas.Add(TEXT("BajarCamara")); }
	void ButSelfi() { Llamadas.Add(TEXT("ButSelfi")); }
};

// Holds the same seventeen names as the recording methods. A new shortcut needs both its method
// and its entry here, with the text it records equal to the operation's name.
IMPLEMENT_KALV_CLASS(AHUDAnotado)
{
	KFUNC(ButConfi);
	KFUNC(ButBuscarValor);
	KFUNC(ButMercados);
	KFUNC(ButCarteras);
	KFUNC(ButAlarmas);
	KFUNC(ButFavoritos);
	KFUNC(ButForo);
	KFUNC(MontaMundo3D);
	KFUNC(MontaPantalla2D);
	KFUNC(ButtonCambio2);
	KFUNC(ButEco);
	KFUNC(ButUser3d);
	KFUNC(ButMovimiento);
	KFUNC(ButPersonaje);
	KFUNC(SubirCamara);
	KFUNC(BajarCamara);
	KFUNC(ButSelfi);
}

namespace
{
	using FEntrada = FEscritorioPrueba;
	using FConfigurar = FEscritorioPrueba;

	const TCHAR* const ConEscena = TEXT("/Game/Geometry/Meshes/WidgetEntradaNew.WidgetEntradaNew_C");
	const TCHAR* const SinEscena = TEXT("/Game/Geometry/Meshes/WidgetEntradaSin3D.WidgetEntradaSin3D_C");
}

TEST_F(FEntrada, EachShortcutCallsItsHudOperationAndLeavesTheOverlayOnScreen)
{
	// Rooted because the test holds it by a plain pointer while frames are advanced, and garbage
	// collection must not take it meanwhile.
	AHUDAnotado* Anotado = NewObject<AHUDAnotado>();
	Anotado->AddToRoot();
	Juego->HUD = Anotado;
	// Here the flag and the layout change together; the block after the loop crosses them.
	for (const bool bSin3D : {true, false})
	{
		SCOPED_TRACE(bSin3D);
		// Set before the overlay is created, so that whatever it reads while being built already
		// sees the right mode.
		Juego->Sin3D = bSin3D;
		UUserWidEntrada* Entrada = CreateWidget<UUserWidEntrada>(Juego, LoadClass<UUserWidget>(nullptr, bSin3D ? SinEscena : ConEscena));
		ASSERT_NE(Entrada, nullptr);
		Entrada->AddToViewport(0);
		FUIDriver::AdvanceTime(1.f / 60.f);
		const FString Raiz = bSin3D ? TEXT("WidgetEntradaSin3D/") : TEXT("WidgetEntradaNew/");
		// Counts the shortcuts really clicked, since a button that is absent is skipped and would
		// otherwise go unnoticed.
		int32 Probados = 0;
		for (const UUserWidEntrada::FAcceso& A : UUserWidEntrada::Accesos())
		{
			SCOPED_TRACE(FString(A.Boton).ToUtf8());
			if (Entrada->GetWidgetFromName(FName(A.Boton)) == nullptr)
			{
				// The desktop layout has no scene buttons.
				EXPECT_TRUE(bSin3D && A.b3D);
				continue;
			}
			// Emptied before each click, so the comparison below sees the calls of this button
			// alone.
			Anotado->Llamadas.Empty();
			ASSERT_TRUE(FUIDriver::Click(Raiz + A.Boton));
			EXPECT_EQ(Anotado->Llamadas, (TArray<FString>{A.OperacionHUD}));
			EXPECT_TRUE(Entrada->IsInViewport());
			++Probados;
		}
		// The full layout has a button for each of the 17 entries; without the scene, 10 of them
		// are skipped and 7 remain.
		EXPECT_EQ(Probados, bSin3D ? 7 : 17);
		// Closing may destroy the overlay, so it is watched through a weak pointer: a destroyed
		// widget and one merely off the viewport both count as closed.
		const TWeakObjectPtr<UUserWidEntrada> Viva(Entrada);
		ASSERT_TRUE(FUIDriver::Click(Raiz + TEXT("ButCerrar_1")));
		EXPECT_FALSE(Viva.IsValid() && Viva->IsInViewport());
	}

	// With the desktop build's flag the scene buttons stay unbound even on the layout that has them.
	Juego->Sin3D = true;
	UUserWidEntrada* Entrada = CreateWidget<UUserWidEntrada>(Juego, LoadClass<UUserWidget>(nullptr, ConEscena));
	Entrada->AddToViewport(0);
	FUIDriver::AdvanceTime(1.f / 60.f);
	Anotado->Llamadas.Empty();
	for (const TCHAR* Boton : {TEXT("Button3D"), TEXT("SubirCamara"), TEXT("ButSelfi")})
	{
		// The click itself must succeed: the button is there and can be hit, and only its effect
		// is missing.
		ASSERT_TRUE(FUIDriver::Click(FString(TEXT("WidgetEntradaNew/")) + Boton));
	}
	EXPECT_TRUE(Anotado->Llamadas.IsEmpty());
	// An ordinary shortcut still arrives, which shows that the empty list above comes from the
	// unbound scene buttons and not from a HUD that no longer records.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetEntradaNew/ButFavorito")));
	EXPECT_EQ(Anotado->Llamadas, (TArray<FString>{TEXT("ButFavoritos")}));
	const TWeakObjectPtr<UUserWidEntrada> Viva(Entrada);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetEntradaNew/ButCerrar")));
	EXPECT_FALSE(Viva.IsValid() && Viva->IsInViewport());
	// The fixture's HUD goes back before the recording one leaves the root set, so Juego does not
	// keep pointing at an object that may be collected.
	Juego->HUD = Hud;
	Anotado->RemoveFromRoot();
}

// Uses the fixture's own HUD, not the recording one, so the clicks have their real effect and the
// settings dialog can be looked for at the end.
TEST_F(FEntrada, TheHelpButtonShowsTheDesktopOverlayAndItsScreenshot)
{
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButAyuda")));
	UUserWidEntrada* Entrada = Cast<UUserWidEntrada>(Hud->Ayuda.Get());
	ASSERT_NE(Entrada, nullptr);
	EXPECT_TRUE(Entrada->IsInViewport());
	EXPECT_EQ(Entrada->GetWidgetFromName(FName(TEXT("Button3D"))), nullptr) << "the desktop build shows the layout without the scene";
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("entrada.png")));
	// Settings from the overlay open the settings dialog.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetEntradaSin3D/ButConfi")));
	EXPECT_NE(FUIDriver::Find(TEXT("WidgetConfigurar/ButOK")), nullptr);
}

TEST_F(FConfigurar, SoundAndAmbienceSwitchAndSaveAtOnce)
{
	struct FCaso
	{
		const TCHAR* Boton;
		// A pointer to member, so that one loop can read and write either setting.
		int32 FZendavoVar::*Ajuste;
		const TCHAR* Texto;
		const TCHAR* Imagen;
		const TCHAR* On;
		const TCHAR* Off;
	};
	const FCaso Casos[] = {
	    {TEXT("ButSonido"), &FZendavoVar::Sonido, TEXT("TextSonido"), TEXT("ImageSonido"), TEXT("Sonido On"), TEXT("Sonido Off")},
	    {TEXT("ButAmbiente"), &FZendavoVar::Ambiente, TEXT("TextAmbiente"), TEXT("ImageAmbiente"), TEXT("Ambiente On"),
	        TEXT("Ambiente Off")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Boton).ToUtf8());
		// Set before opening, because the caption and icon checked first must reflect the stored
		// value.
		Juego->ZendavoVariables.*C.Ajuste = 1;
		Hud->ButConfi();
		FUIDriver::AdvanceTime(1.f / 60.f);
		// Looks the image up afresh at each call. A missing image or brush resource gives an empty
		// string, which fails the comparison without a null access.
		auto Icono = [&C]
		{
			const UImage* I = FUIDriver::Find<UImage>(FString(TEXT("WidgetConfigurar/")) + C.Imagen);
			const UObject* T = I ? I->GetBrush().GetResourceObject() : nullptr;
			return T ? T->GetName() : FString();
		};
		EXPECT_EQ(Texto(FString(TEXT("WidgetConfigurar/")) + C.Texto), C.On);
		EXPECT_EQ(Icono(), TEXT("volume_up"));
		// From 1, the first click must give 0 and the second 1 again, so both directions are
		// covered.
		for (const int32 Esperado : {0, 1})
		{
			// Taken again before each click, so that exactly one save per click is required, not
			// two by the end.
			const int32 Guardados = Juego->Guardados;
			ASSERT_TRUE(FUIDriver::Click(FString(TEXT("WidgetConfigurar/")) + C.Boton));
			EXPECT_EQ(Juego->ZendavoVariables.*C.Ajuste, Esperado);
			EXPECT_EQ(Juego->Guardados, Guardados + 1);
			EXPECT_EQ(Texto(FString(TEXT("WidgetConfigurar/")) + C.Texto), Esperado ? C.On : C.Off);
			EXPECT_EQ(Icono(), Esperado ? TEXT("volume_up") : TEXT("volume_off"));
		}
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetConfigurar/ButCerrar")));
		EXPECT_EQ(FUIDriver::Find(TEXT("WidgetConfigurar/ButOK")), nullptr);
	}
}

TEST_F(FConfigurar, QualityIsMarkedWhenTheDialogOpensAndSavedOnlyByOk)
{
	// Names the quality buttons whose background is exactly opaque red, in the order of
	// BotonesCalidad. Buttons that are not found are passed over, so a closed dialog gives an
	// empty list.
	auto Marcados = []
	{
		TArray<FString> Rojos;
		for (const TCHAR* Boton : UUserWidgetConfigurar::BotonesCalidad)
		{
			const UButton* B = FUIDriver::Find<UButton>(FString(TEXT("WidgetConfigurar/")) + Boton);
			if (B && B->BackgroundColor == FLinearColor(1, 0, 0, 1))
			{
				Rojos.Add(Boton);
			}
		}
		return Rojos;
	};
	Juego->ZendavoVariables.CalidadGrafica = 1;
	Hud->ButConfi();
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Vis(Cast<UUserWidget>(FUIDriver::Find(TEXT("WidgetConfigurar"))), TEXT("ButOK")), ESlateVisibility::Visible);
	EXPECT_EQ(Marcados(), (TArray<FString>{TEXT("ButtonMaxQua")}));
	const int32 Guardados = Juego->Guardados;
	struct FCaso
	{
		const TCHAR* Boton;
		int32 Nivel;
	};
	// Level 1 is the one already marked, so these clicks cover the other three: 0, 2 and 3.
	for (const FCaso& C : {FCaso{TEXT("ButtonMinQua"), 0}, FCaso{TEXT("ButtonMaxQua_1"), 2}, FCaso{TEXT("ButtonMaxQua_2"), 3}})
	{
		ASSERT_TRUE(FUIDriver::Click(FString(TEXT("WidgetConfigurar/")) + C.Boton));
		EXPECT_EQ(Juego->ZendavoVariables.CalidadGrafica, C.Nivel);
	}
	// The mark is drawn at opening only.
	EXPECT_EQ(Marcados(), (TArray<FString>{TEXT("ButtonMaxQua")}));
	// Closing this way does not save, but neither does it undo: the level stays 3 in memory, and
	// the next opening marks the button of level 3.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetConfigurar/ButCerrarOk")));
	EXPECT_EQ(Juego->Guardados, Guardados);
	EXPECT_EQ(Juego->ZendavoVariables.CalidadGrafica, 3);

	Hud->ButConfi();
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Marcados(), (TArray<FString>{TEXT("ButtonMaxQua_2")}));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetConfigurar/ButOK")));
	EXPECT_EQ(Juego->Guardados, Guardados + 1);
	EXPECT_EQ(FUIDriver::Find(TEXT("WidgetConfigurar/ButOK")), nullptr);

	// A level with no button of its own must leave all of them unmarked.
	Juego->ZendavoVariables.CalidadGrafica = 4;
	Hud->ButConfi();
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_TRUE(Marcados().IsEmpty());
}

TEST_F(FConfigurar, ScaleAppliesAndSavesAtEachChangeGammaGoesToTheEngine)
{
	// The spin box shows the chosen scale, whatever the viewport makes of it.
	Juego->ZendavoVariables.EscalaDPI = 1.25f;
	// Differs from the chosen 1.25, so the value in the box tells which of the two it was filled
	// from.
	Juego->EscalaActual = 0.8f;
	GEngine->DisplayGamma = 2.4f;
	Hud->ButConfi();
	FUIDriver::AdvanceTime(1.f / 60.f);
	USpinBox* Escala = FUIDriver::Find<USpinBox>(TEXT("WidgetConfigurar/SpinEscala"));
	USpinBox* Gamma = FUIDriver::Find<USpinBox>(TEXT("WidgetConfigurar/SpinEscalaGamma"));
	ASSERT_NE(Escala, nullptr);
	ASSERT_NE(Gamma, nullptr);
	EXPECT_FLOAT_EQ(Escala->GetValue(), 1.25f);
	EXPECT_FLOAT_EQ(Gamma->GetValue(), 2.4f);

	int32 Guardados = Juego->Guardados;
	for (const float Valor : {1.5f, 2.0f})
	{
		// Fires the change event directly, with the new value as its argument, in place of typing
		// or dragging.
		Escala->OnValueChanged.Broadcast(Valor);
		EXPECT_FLOAT_EQ(Juego->EscalaActual, Valor);
		EXPECT_FLOAT_EQ(Juego->ZendavoVariables.EscalaDPI, Valor);
		EXPECT_FLOAT_EQ(GetDefault<UUserInterfaceSettings>()->ApplicationScale, Valor);
		// The expected count rises by one per value, so each change must save exactly once.
		EXPECT_EQ(Juego->Guardados, ++Guardados);
	}
	Gamma->OnValueChanged.Broadcast(1.8f);
	EXPECT_FLOAT_EQ(GEngine->DisplayGamma, 1.8f);
	EXPECT_EQ(Juego->Guardados, Guardados) << "the gamma is not saved";
	// The application scale sits on the settings' default object, shared by the whole process, and
	// would enlarge the interface in later tests if left at 2.
	GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 1.0f;
	Juego->EscalaActual = 1.0f;
	FUIDriver::Find<UUserWidgetConfigurar>(TEXT("WidgetConfigurar"))->ButCerrar();
	FUIDriver::AdvanceTime(1.f / 60.f);

	Juego->ZendavoVariables.Sonido = 1;
	Juego->ZendavoVariables.Ambiente = 0;
	Juego->ZendavoVariables.CalidadGrafica = 2;
	Hud->ButConfi();
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("configurar.png")));
}

namespace
{
	// The WCAG contrast of two colours: 1 for equal ones, 21 for black on white.
	double Contraste(const FColor& A, const FColor& B)
	{
		// Colours are made linear before weighting, as luminance is a sum of light and not of
		// stored sRGB values. The weights add up to 1, so white gives 1 and black 0.
		const auto Luz = [](const FColor& C)
		{
			const FLinearColor L = FLinearColor::FromSRGBColor(C);
			return 0.2126 * L.R + 0.7152 * L.G + 0.0722 * L.B;
		};
		const double La = Luz(A), Lb = Luz(B);
		// The lighter colour always goes on top, so the order of the arguments does not matter.
		// Black on white gives 1.05 / 0.05 = 21.
		return (FMath::Max(La, Lb) + 0.05) / (FMath::Min(La, Lb) + 0.05);
	}
}

TEST_F(FConfigurar, TheMarkedQualityReadsOnItsRedInBothThemes)
{
	for (const bool Oscuro : {false, true})
	{
		Juego->TemaTicker = Oscuro ? 1 : 0;
		Juego->ZendavoVariables.CalidadGrafica = 2;
		Hud->ButConfi();
		FUIDriver::AdvanceTime(1.f / 60.f);
		ASSERT_TRUE(FUIDriver::Screenshot(Captura(Oscuro ? "settings-quality-dark.png" : "settings-quality.png")));
		UWidget* Boton = FUIDriver::Find(TEXT("WidgetConfigurar/ButtonMaxQua_1"));
		ASSERT_NE(Boton, nullptr);
		// The cached geometry is that of the last layout, hence the frame advanced after opening.
		const FSlateRect R = FSlateRect::FromGeometry(Boton->GetCachedGeometry());
		// The button's own colour is the one at its corner; its caption is what differs most from it.
		const FColor Fondo = FUIDriver::GetPixel(int32(R.Left) + 2, int32(R.Top) + 2);
		// 1 is the lowest ratio possible, so the maximum can start from it.
		double Mejor = 1.0;
		// Scans the inside of the button, leaving a 2-pixel margin for its edge. Blended pixels at
		// the rim of a letter score lower than its solid strokes, and the maximum ignores them.
		for (int32 Y = int32(R.Top) + 2; Y < int32(R.Bottom) - 2; ++Y)
		{
			for (int32 X = int32(R.Left) + 2; X < int32(R.Right) - 2; ++X)
			{
				Mejor = FMath::Max(Mejor, Contraste(Fondo, FUIDriver::GetPixel(X, Y)));
			}
		}
		EXPECT_GT(Fondo.R, 150) << "marked red";
		EXPECT_LT(Fondo.G, 60);
		EXPECT_GE(Mejor, 4.5) << "\"Alta\" legible on the mark" << (Oscuro ? " (dark theme)" : "");
		FUIDriver::Find<UUserWidgetConfigurar>(TEXT("WidgetConfigurar"))->ButCerrar();
		FUIDriver::AdvanceTime(1.f / 60.f);
	}
}

TEST_F(FConfigurar, AScaleTypedInItsBoxIsAppliedAndEachClosingButtonStillClosesTheDialog)
{
	// The scale typed in the box is applied when the box loses the focus: at the press on the
	// button, which the dialog, laid out again at the new scale, no longer has under the pointer.
	for (const TCHAR* Boton : {TEXT("ButOK"), TEXT("ButCerrarOk"), TEXT("ButCerrar")})
	{
		SCOPED_TRACE(FString(Boton).ToUtf8());
		// The previous pass left the scale at 1.5; without going back to 1, typing 1.5 again would
		// change nothing.
		Hud->PonEscala(1.0f);
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButConfi")));
		FUIDriver::AdvanceTime(2.f / 60.f);
		// Read after the reset and the opening, so that saves made by those do not count.
		const int32 Guardados = Juego->Guardados;
		FVector2D Centro;
		// Measured while the scale is still 1 and used for both press and release, as a hand that
		// does not move would do.
		ASSERT_TRUE(FUIDriver::GetCenter(FString(TEXT("WidgetConfigurar/")) + Boton, Centro));
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetConfigurar/SpinEscala")));
		FUIDriver::PressKey(EKeys::A, true);
		FUIDriver::TypeText(TEXT("1.5"));
		FUIDriver::AdvanceTime(1.f / 60.f);
		FUIDriver::MouseMove(Centro);
		// Press and release are sent apart, with a frame between them, so that the dialog is laid
		// out at the new scale before the button is released.
		FUIDriver::MouseDown(Centro);
		FUIDriver::AdvanceTime(1.f / 60.f);
		FUIDriver::MouseUp(Centro);
		FUIDriver::AdvanceTime(2.f / 60.f);
		EXPECT_FLOAT_EQ(Juego->ZendavoVariables.EscalaDPI, 1.5f);
		EXPECT_EQ(FUIDriver::Find(TEXT("WidgetConfigurar")), nullptr);
		// Only an increase is asked for, because the number depends on the button: the scale
		// change saves once, and ButOK adds a save of its own.
		EXPECT_GT(Juego->Guardados, Guardados);
	}
	Hud->PonEscala(1.0f);
}
