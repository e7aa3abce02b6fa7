// The avatar window: each button's command to the walking avatar, previews by the spin box that
// only closing undoes, and the avatar change that goes to the server.
#include "EscenaMadridPrueba.h"
#include "Shell/ThirdPersonCharacter.h"
#include "Shell/UserWidPersonaje.h"
#include "UMG/UMG.h"

namespace
{
	// Opens the window, presses its buttons and counts the profile requests it sends. The tests
	// then compare these with the orders logged for the avatar.
	class FVentanaAvatar : public FEscenaMadrid
	{
	protected:
		UUserWidPersonaje* Abre(int32 Modo)
		{
			// Mode 0 is the avatar choice; any other value opens the dances. The search below
			// compares Modo as well as the class, because one class serves both windows.
			Modo == 0 ? Hud->ButPersonaje() : Hud->ButMovimiento();
			for (UUserWidget* W : FSlateApplication::Get().GetViewportWidgets())
			{
				if (UUserWidPersonaje* V = Cast<UUserWidPersonaje>(W); V && V->Modo == Modo)
				{
					return V;
				}
			}
			// ASSERT macros only work in functions returning void, so a missing window is recorded
			// here and null goes back to the caller.
			ADD_FAILURE() << "no avatar window of mode " << Modo;
			return nullptr;
		}

		static void Pulsa(UUserWidPersonaje* V, const TCHAR* Boton)
		{
			UButton* B = Cast<UButton>(V->GetWidgetFromName(FName(Boton)));
			// This ASSERT leaves Pulsa only; the calling test runs on.
			ASSERT_NE(B, nullptr) << FString(Boton).ToUtf8();
			B->OnClicked.Broadcast();
		}

		int32 Envios() const
		{
			int32 N = 0;
			for (const FHttpTestRequest& R : Transporte->Requests())
			{
				N += R.Url.Contains(TEXT("/Login?Estado=Perso")) ? 1 : 0;
			}
			return N;
		}
	};
}

TEST_F(FVentanaAvatar, EachDanceButtonSendsItsOneCommandAndCloses)
{
	for (int32 N = 1; N <= 6; ++N)
	{
		UUserWidPersonaje* V = Abre(1);
		ASSERT_NE(V, nullptr);
		if (N == 1)
		{
			FUIDriver::AdvanceTime(2.f / 60.f);
			ASSERT_TRUE(FUIDriver::Screenshot(Captura("avatar-bailes.png")));
		}
		// Emptied after the window is open, so the exact comparison below sees only what the
		// button orders.
		P->Ordenes.Empty();
		Pulsa(V, *FString::Printf(TEXT("ButBaile%d"), N));
		// Buttons count from 1 and commands from 0: ButBaile1 sends "MovimientoEnvio 0" and
		// ButBaile6 sends "MovimientoEnvio 5".
		EXPECT_EQ(P->Ordenes, TArray<FString>({FString::Printf(TEXT("MovimientoEnvio %d"), N - 1)}));
		EXPECT_EQ(P->Baile, N - 1);
		EXPECT_FALSE(V->IsInViewport());
	}
	EXPECT_EQ(Envios(), 0);
	// Closing the dances window sends nothing.
	UUserWidPersonaje* V = Abre(1);
	P->Ordenes.Empty();
	Pulsa(V, TEXT("ButCerrar"));
	EXPECT_TRUE(P->Ordenes.IsEmpty());
	EXPECT_FALSE(V->IsInViewport());
}

TEST_F(FVentanaAvatar, SpinningPreviewsOnlyAndClosingPutsTheFirstAvatarBack)
{
	Juego->Personaje.Avatar = 3;
	UUserWidPersonaje* V = Abre(0);
	ASSERT_NE(V, nullptr);
	EXPECT_EQ(V->AvatarInicial, 3);
	EXPECT_EQ(Cast<USpinBox>(V->GetWidgetFromName(TEXT("SpinPantalonColor")))->GetValue(), 3.f);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("avatar-eleccion.png")));
	const struct
	{
		float Giro;
		int32 Avatar;
	} Casos[] = {{2.9f, 2}, {-0.5f, 0}, {5.f, 5}};
	for (const auto& C : Casos)
	{
		P->Ordenes.Empty();
		Cast<USpinBox>(V->GetWidgetFromName(TEXT("SpinPantalonColor")))->OnValueChanged.Broadcast(C.Giro);
		EXPECT_EQ(P->Personaje1.Avatar, C.Avatar) << C.Giro;
		EXPECT_EQ(P->AvatarVisto, C.Avatar);
		EXPECT_EQ(P->Ordenes, TArray<FString>({TEXT("PrueboAvatar")}));
	}
	EXPECT_EQ(Juego->Personaje.Avatar, 3) << "a preview is no choice";
	Pulsa(V, TEXT("ButCerrar"));
	// The last preview was 5, so a 3 here can only come from the restore on closing.
	EXPECT_EQ(P->Personaje1.Avatar, 3);
	EXPECT_EQ(P->AvatarVisto, 3);
	EXPECT_FALSE(V->IsInViewport());
	EXPECT_EQ(Envios(), 0);
}

TEST_F(FVentanaAvatar, TheBoyAndChooseButtonsKeepThePreviewAndTheGirlButtonTakesOne)
{
	Juego->Logeado = 1;
	Juego->IkUser = TEXT("clave");
	struct FCaso
	{
		const TCHAR* Boton;
		int32 Avatar;
		TArray<FString> Ordenes;
	} const Casos[] = {
	    {TEXT("ButChico"), 4, {TEXT("PrueboAvatar"), TEXT("PersonajeCambio"), TEXT("PersonajeCambio")}},
	    {TEXT("ButSeleciono"), 4, {TEXT("PrueboAvatar"), TEXT("PersonajeCambio"), TEXT("PersonajeCambio")}},
	    {TEXT("ButChica"), 1, {TEXT("PrueboAvatar"), TEXT("CambioAvatar 1"), TEXT("PersonajeCambio")}},
	};
	for (const FCaso& C : Casos)
	{
		// Saved 2, previewed 4: a result of 4 proves the preview was kept, and 1 that ButChica put
		// its own avatar in place of it.
		Juego->Personaje.Avatar = 2;
		UUserWidPersonaje* V = Abre(0);
		ASSERT_NE(V, nullptr);
		P->Ordenes.Empty();
		const int32 Antes = Envios();
		V->SpinPantalonColor(4.f);
		Pulsa(V, C.Boton);
		EXPECT_EQ(Juego->Personaje.Avatar, C.Avatar) << FString(C.Boton).ToUtf8();
		EXPECT_EQ(P->AvatarVisto, C.Avatar);
		// The first order comes from the spin, the other two from the button.
		EXPECT_EQ(P->Ordenes, C.Ordenes) << FString(C.Boton).ToUtf8();
		EXPECT_EQ(Envios(), Antes + 1);
		// The avatar travels as percent-encoded JSON, "avatar": 4, in plain form. Lowering the
		// case makes %3A and %3a equal, and the closing comma keeps 1 from matching 10.
		EXPECT_TRUE(Transporte->Last()->Url.ToLower().Contains(FString::Printf(TEXT("%%22avatar%%22%%3a%%20%d%%2c"), C.Avatar)))
		    << Transporte->Last()->Url.ToUtf8();
		EXPECT_FALSE(V->IsInViewport());
	}
}
