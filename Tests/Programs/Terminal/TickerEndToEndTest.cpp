// The HUD's ticker bar driven from its menu buttons against the data server on loopback: the
// three rankings, the favourites and the positions of the demo account, ten seconds of price
// updates and the cycle of info boxes, with a headless screenshot of the bar.
#include "Market/UserWidTicker.h"
#include "Shell/HUDZendavo.h"
#include "Shell/UserWidgetAviso.h"
#include "TerminalEndToEnd.h"
#include "UMG/TextWidgets.h"

#include <cstdlib>

using namespace PruebaTerminal;

namespace
{
	const FString Menu = TEXT("WidgetMenuArribaPC/");

	class TickerEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("ticker-e2e");
			std::string Error;
			// A Wednesday at 11:00 on a clock that runs: Madrid trades while the test watches.
			ASSERT_TRUE(ArrancaServidor(Server, {"--quiet", "--now", "16/12/2026 11:00:00"}, Error)) << Error;
			IniciaTerminal();
			// No price update until the bar is filled: each step below waits on its own reply.
			EntraComoDemo();
			ASSERT_TRUE(Espera([this] { return Juego->Logeado == 1; })) << "no session";
			Hud = Juego->HUD.Get();
			ASSERT_NE(Hud, nullptr);
			// The room list's minute would put its rooms into the menu row while the test clicks
			// there, moving the buttons from under the pointer: this test is the ticker's.
			Hud->TiempoServidores = -1.f;
		}

		// The server's market runs in real time: small simulated steps, a pause between them.
		static bool Espera(const std::function<bool()>& Condicion) { return FTerminalEndToEnd::Espera(Condicion, 30.0, 0.02f, 2); }

		// A choice of the ticker's options panel, opened first as a user would.
		bool Elige(const TCHAR* Boton)
		{
			if (FUIDriver::Click(Menu + TEXT("ButZendavo")) && FUIDriver::Click(Menu + Boton))
			{
				return true;
			}
			const UUserWidgetAviso* Aviso = Juego->AvisoActual.Get();
			ADD_FAILURE() << "options panel " << int(Vis(TEXT("BorderTicker"))) << ", notice "
			              << (Aviso ? (Aviso->Titulo + TEXT(": ") + Aviso->Mensaje).ToUtf8() : std::string("none"));
			return false;
		}

		ESlateVisibility Vis(const TCHAR* Nombre) const
		{
			const UWidget* W = Hud->MenuArriba ? Hud->MenuArriba->GetWidgetFromName(FName(Nombre)) : nullptr;
			return W ? W->GetVisibility() : ESlateVisibility::Hidden;
		}

		// Presses a ranking button and waits for the bar its reply fills: the entries on show are
		// marked, and every fill numbers its own entries anew.
		bool PideRanking(const TCHAR* Boton)
		{
			for (const TObjectPtr<UUserWidTicker>& F : Hud->FilasTicker)
			{
				F->Indice = -1;
			}
			if (!Elige(Boton))
			{
				return false;
			}
			return Espera([this] { return !Hud->FilasTicker.IsEmpty() && Hud->FilasTicker[0]->Indice == 0; });
		}

		FString Texto(const FString& Ruta) const
		{
			const UTextBlock* T = FUIDriver::Find<UTextBlock>(Ruta);
			return T ? T->GetText().ToString() : FString(TEXT("<none>"));
		}

		AHUDZendavo* Hud = nullptr;
	};

	double Cambio(const FDatosGrafico& V) { return double(V.Ultimo) / double(V.Anterior) - 1.0; }
}

TEST_F(TickerEndToEnd, RankingsFavouritesPositionsUpdatesAndBoxes)
{
	// The bar on show: the demo account has favourites.
	ASSERT_FALSE(Juego->Favoritos.IsEmpty());
	Juego->ZendavoVariables.TickersVer = false;
	ASSERT_TRUE(Elige(TEXT("ButMostrarTick")));
	ASSERT_TRUE(Juego->ZendavoVariables.TickersVer);

	// Each ranking: Madrid shares, best first, read whole from the server's records.
	struct FRanking
	{
		const TCHAR* Boton;
		const TCHAR* Titulo;
		std::function<double(const FDatosGrafico&)> Medida; // larger first
		std::function<bool(const FDatosGrafico&)> Pertenece;
	};
	const FRanking Rankings[] = {
	    {TEXT("ButCambioSuben"), TEXT("+ Suben"), Cambio, [](const FDatosGrafico& V) { return V.Ultimo > V.Anterior; }},
	    {TEXT("ButCambioBajan"), TEXT("+ Bajan"), [](const FDatosGrafico& V) { return -Cambio(V); },
	        [](const FDatosGrafico& V) { return V.Ultimo < V.Anterior; }},
	    {TEXT("ButCambioVolumen"), TEXT("+ Volumen"), [](const FDatosGrafico& V) { return double(V.Volumen); },
	        [](const FDatosGrafico& V) { return V.Volumen > 0; }},
	};
	for (const FRanking& R : Rankings)
	{
		SCOPED_TRACE(FString(R.Boton).ToUtf8());
		ASSERT_TRUE(PideRanking(R.Boton)) << "no ranking reply";
		EXPECT_EQ(Texto(Menu + TEXT("TextTickerOp")), R.Titulo);
		EXPECT_GE(Hud->FilasTicker.Num(), 10);
		EXPECT_LE(Hud->FilasTicker.Num(), 30);
		for (int32 I = 0; I < Hud->FilasTicker.Num(); ++I)
		{
			const FDatosGrafico& V = Hud->FilasTicker[I]->Valor;
			EXPECT_EQ(V.Plaza, TEXT("55")) << V.ISIN.ToUtf8();
			EXPECT_FALSE(V.Nombre.IsEmpty()) << V.ISIN.ToUtf8();
			EXPECT_TRUE(R.Pertenece(V)) << V.ISIN.ToUtf8();
			EXPECT_EQ(Hud->FilasTicker[I]->CajaActual, 1);
			if (I > 0)
			{
				EXPECT_LE(R.Medida(V), R.Medida(Hud->FilasTicker[I - 1]->Valor) + 1e-6) << V.ISIN.ToUtf8();
			}
		}
	}

	// Favourites and positions, in the account's order.
	ASSERT_TRUE(Elige(TEXT("ButCambioFavorito")));
	ASSERT_EQ(Hud->FilasTicker.Num(), Juego->Favoritos.Num());
	for (int32 I = 0; I < Juego->Favoritos.Num(); ++I)
	{
		EXPECT_EQ(Hud->FilasTicker[I]->Valor.ISIN, Juego->Favoritos[I].ISIN);
	}
	EXPECT_EQ(Texto(Menu + TEXT("TextTickerOp")), TEXT("Favoritos"));
	ASSERT_TRUE(Elige(TEXT("ButCambioCartera")));
	ASSERT_FALSE(Juego->Posiciones.IsEmpty());
	ASSERT_EQ(Hud->FilasTicker.Num(), Juego->Posiciones.Num());
	for (int32 I = 0; I < Juego->Posiciones.Num(); ++I)
	{
		EXPECT_EQ(Hud->FilasTicker[I]->Valor.ISIN, Juego->Posiciones[I].Grafico.ISIN);
		EXPECT_EQ(Hud->FilasTicker[I]->Tipo, 1);
		EXPECT_EQ(Hud->FilasTicker[I]->CajaActual, 4);
	}
	// Positions cycle through five boxes.
	TArray<int32> Cajas;
	for (int32 I = 0; I < 5; ++I)
	{
		ASSERT_TRUE(Elige(TEXT("ButCambioPos")));
		Cajas.Add(Juego->CajaTicker);
	}
	EXPECT_EQ(Cajas, (TArray<int32>{0, 1, 2, 3, 4}));

	// Ten seconds of price updates on the most traded, which trade every few seconds. The server's
	// market runs in real time, so each second waits for a reply with a later server time.
	ASSERT_TRUE(PideRanking(TEXT("ButCambioVolumen")));
	for (const TObjectPtr<UUserWidTicker>& F : Hud->FilasTicker)
	{
		F->Llamadas.Reset();
	}
	Juego->Actualizar = 1;
	ASSERT_TRUE(Espera([this] { return Juego->HoraServidorLeida; })) << "no price update at all";
	for (int32 Segundo = 0; Segundo < 10; ++Segundo)
	{
		const FDateTime Antes = Juego->UltimaHora;
		FUIDriver::AdvanceTime(1.0, 0.1f);
		ASSERT_TRUE(Espera([&] { return Juego->UltimaHora > Antes; })) << "no newer reply in second " << Segundo;
	}
	Juego->Actualizar = 0;
	int32 Movidas = 0;
	for (int32 I = 0; I < Hud->FilasTicker.Num(); ++I)
	{
		UUserWidTicker* F = Hud->FilasTicker[I];
		// An entry shows the last quote it was given.
		const FString Ultimo = Texto(Menu + FString::Printf(TEXT("HorizontalTicker/#%d/TextUltimo"), I));
		EXPECT_EQ(Ultimo, UZendavoGameInstance::FormateaNumero(FString::Printf(TEXT("%.4f"), F->Valor.Ultimo), 1));
		EXPECT_FALSE(Ultimo.Contains(TEXT("."))) << Ultimo.ToUtf8();
		// Every live quote it got was its own value's.
		const TArray<FString> Inicias = F->Llamadas.FilterByPredicate([](const FString& L) { return L.StartsWith(TEXT("Inicia ")); });
		for (const FString& L : Inicias)
		{
			EXPECT_TRUE(L.StartsWith(TEXT("Inicia ") + F->Valor.ISIN + TEXT(" "))) << L.ToUtf8();
		}
		Movidas += Inicias.IsEmpty() ? 0 : 1;
	}
	EXPECT_GE(Movidas, 5) << "quotes for too few of the most traded in ten seconds";

	// Rankings cycle through four boxes.
	Cajas.Reset();
	TArray<FString> Titulos;
	for (int32 I = 0; I < 4; ++I)
	{
		ASSERT_TRUE(Elige(TEXT("ButCambioPos")));
		Cajas.Add(Juego->CajaTicker);
		Titulos.Add(Texto(Menu + TEXT("TextButPos")));
	}
	EXPECT_EQ(Cajas, (TArray<int32>{2, 3, 0, 1}));
	EXPECT_EQ(Titulos, (TArray<FString>{TEXT("Max Min"), TEXT("Mensajes"), TEXT("Posiciones"), TEXT("Volumen")}));

	// Painted: the strip fills the width less its margin, entries side by side with their names.
	FUIDriver::AdvanceTime(2.f / 60.f);
	const std::string Ruta = PruebaShell::CarpetaCapturas(Dir) + "/ticker-servidor.png";
	ASSERT_TRUE(FUIDriver::Screenshot(FString(Ruta.c_str())));
	EXPECT_TRUE(std::filesystem::exists(Ruta));
	FVector2D Primera, Segunda;
	ASSERT_TRUE(FUIDriver::GetCenter(Menu + TEXT("HorizontalTicker/#0/Border"), Primera));
	ASSERT_TRUE(FUIDriver::GetCenter(Menu + TEXT("HorizontalTicker/#1/Border"), Segunda));
	EXPECT_GT(Segunda.X, Primera.X + 100);
	EXPECT_EQ(Texto(Menu + TEXT("HorizontalTicker/#0/TextValor")), Hud->FilasTicker[0]->Valor.Nombre);
	// The side strip: the colour of the entry's change.
	FVector2D Lado;
	ASSERT_TRUE(FUIDriver::GetCenter(Menu + TEXT("HorizontalTicker/#0/BorderLado"), Lado));
	const UUserWidTicker* Entrada = Hud->FilasTicker[0];
	const FColor Pixel = FUIDriver::GetPixel(int32(Lado.X), int32(Lado.Y));
	const FColor Cambio = Entrada->ColorCambio(Entrada->Valor.Ultimo, Entrada->Valor.Anterior);
	// The strip is narrow: its pixel is the change colour's hue, blended at the edges.
	EXPECT_EQ(Pixel.G > Pixel.R + 40, Cambio.G > Cambio.R + 40) << int32(Pixel.R) << " " << int32(Pixel.G) << " " << int32(Pixel.B);
	EXPECT_EQ(Pixel.R > Pixel.G + 40, Cambio.R > Cambio.G + 40) << int32(Pixel.R) << " " << int32(Pixel.G) << " " << int32(Pixel.B);
}
