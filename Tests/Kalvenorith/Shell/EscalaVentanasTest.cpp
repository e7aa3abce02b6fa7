// Frames across changes of the interface scale: chosen in the settings dialog with windows open,
// through a minimise and restore, and maximised.
#include "ChartWindows/UserWidgetVetana.h"
#include "ShellTestSupport.h"

namespace
{
	// The desktop with the engine's scale curve on, as the program runs it.
	class FEscalaVentanas : public FEscritorioPrueba
	{
	protected:
		void Prepara(UZendavoGameInstance& J) override
		{
			FEscritorioPrueba::Prepara(J);
			GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = true;
		}
		void TearDown() override
		{
			GetMutableDefault<UUserInterfaceSettings>()->bUseDPICurve = false;
			FEscritorioPrueba::TearDown();
		}

		// Through the settings dialog's scale box, as a user changes it.
		void Escala(float Valor)
		{
			Hud->ButConfi();
			FUIDriver::AdvanceTime(1.f / 60.f);
			USpinBox* Caja = FUIDriver::Find<USpinBox>(TEXT("WidgetConfigurar/SpinEscala"));
			ASSERT_NE(Caja, nullptr);
			Caja->OnValueChanged.Broadcast(Valor);
			ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetConfigurar/ButOK")));
			FUIDriver::AdvanceTime(2.f / 60.f);
		}

		// The frame's box on the viewport, in pixels.
		static FSlateRect Caja(UUserWidgetVetana* V)
		{
			FUIDriver::AdvanceTime(1.f / 60.f);
			return FSlateRect::FromGeometry(V->GetWidgetFromName(TEXT("SizeBoxCaja"))->GetCachedGeometry());
		}

		// Slots hold whole units: each change of scale may round a unit.
		static void Igual(const FSlateRect& Visto, const FSlateRect& Esperado, const char* Cuando)
		{
			EXPECT_NEAR(Visto.Left, Esperado.Left, 2.5) << Cuando;
			EXPECT_NEAR(Visto.Top, Esperado.Top, 2.5) << Cuando;
			EXPECT_NEAR(Visto.Right, Esperado.Right, 2.5) << Cuando;
			EXPECT_NEAR(Visto.Bottom, Esperado.Bottom, 2.5) << Cuando;
		}
	};
}

TEST_F(FEscalaVentanas, TwoChartsKeepTheirPlaceOnTheScreenAtEveryScale)
{
	Juego->Logeado = 1;
	const FDatosGrafico Santander = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	const FDatosGrafico Bbva = PruebaShell::Valor(TEXT("ES0113211835"), TEXT("BBVA"));
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	Hud->AbrirGrafico(nullptr, &Bbva, -1, 0);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 2);
	UUserWidgetVetana* Ventanas[2] = {Hud->VentanasAbiertas[0].Get(), Hud->VentanasAbiertas[1].Get()};
	Ventanas[0]->PonerTamano(700, 460);
	Ventanas[0]->Mover(-620, -330);
	Ventanas[1]->PonerTamano(520, 400);
	Ventanas[1]->Mover(60, -200);
	const FVector2D Vista = Hud->TamanoViewport;
	ASSERT_GT(Vista.X, 0.0);
	FSlateRect Antes[2] = {Caja(Ventanas[0]), Caja(Ventanas[1])};

	for (const float Valor : {1.25f, 1.5f, 1.0f})
	{
		SCOPED_TRACE(Valor);
		Escala(Valor);
		ASSERT_FLOAT_EQ(Juego->ZendavoVariables.EscalaDPI, Valor);
		for (int32 I = 0; I < 2; ++I)
		{
			SCOPED_TRACE(I);
			UUserWidgetVetana* V = Ventanas[I];
			FUIDriver::AdvanceTime(3.f / 60.f);
			Igual(Caja(V), Antes[I], "after the scale changed");

			// Minimised from the frame and restored from its bar entry: as it was.
			V->ButMinimize();
			FUIDriver::AdvanceTime(1.f / 60.f);
			V->Restaurar();
			FUIDriver::AdvanceTime(3.f / 60.f);
			Igual(Caja(V), Antes[I], "after a minimise and restore");
		}

		// Maximised, a frame covers the viewport; restored, its place again.
		Ventanas[0]->ButMaximize();
		Igual(Caja(Ventanas[0]), FSlateRect(0, 0, Vista.X, Vista.Y), "maximised");
		Ventanas[0]->Restaurar();
		Igual(Caja(Ventanas[0]), Antes[0], "restored");
	}
}
