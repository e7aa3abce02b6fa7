// The ticker walls of a level: what each kind builds, the list's replies and market choice, its hand-out
// to the numbered walls, sorting, wheel scrolling, the auction mode, flashes, presses and the menu.
#include "../Shell/ShellTestSupport.h"
#include "EscenaTestSupport.h"

#include "ChartWindows/UserWidgetMenuTextura.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Render3D/Render3D.h"
#include "Scene/ActorTicker.h"
#include "Scene/MeshBoton.h"
#include "Scene/MeshCotizacion.h"
#include "Scene/MeshNoticia.h"
#include "Scene/RelojEscena.h"
#include "Shell/UserWidgetAviso.h"

#include <cmath>

namespace
{
	// A list reply's record of a value on a market: last price, volume, last-trade time and bid.
	FString Registro(const FString& ISIN, const FString& Nombre, float Ultimo, int64 Volumen = 1000, const TCHAR* Plaza = TEXT("55"),
	    const TCHAR* Hora = TEXT("2024-03-05 9:07:02"), float Compra = 0.0f)
	{
		// Two decimals with a decimal comma, as the replies write them: 10.5 becomes "10,50".
		const auto N = [](float V) { return FString::Printf(TEXT("%.2f"), static_cast<double>(V)).Replace(TEXT("."), TEXT(",")); };
		// Fields are found by their place, so the order matters. Each one ends with "[", the last
		// included, which lets records be joined with nothing between them. A Compra of 0 means
		// "not given" and becomes the last price less 0.01, so a bid of exactly 0 can't be asked
		// for here.
		return FString::Printf(TEXT("%s[%s[x[%s[101[%s[%s[%s[%s[%lld[9[%s[%s[%s[12[y[%s[3.000[%s[2.500["), *ISIN, *Nombre, Plaza,
		    *N(Ultimo), *N(Ultimo), *N(Ultimo + 1), *N(Ultimo - 1), static_cast<long long>(Volumen), Hora, *N(Ultimo), *Nombre.Left(4),
		    *N(Ultimo + 0.01f), *N(Compra == 0.0f ? Ultimo - 0.01f : Compra));
	}

	// Twelve characters, like a real ISIN: 2 gives ES0000000002. The number is the value's index
	// in the list, which lets tests work out which value a row or wall should hold.
	FString ValorN(int32 I) { return FString::Printf(TEXT("ES%010d"), I); }

	// A reply of N values named V00, V01 ... priced 1, 2 ...
	FString Lista(int32 N, const TCHAR* Plaza = TEXT("55"))
	{
		// The count comes first with its own "[", followed by the records: a list of 3 starts with
		// "3[". Prices start at 1 because a value priced 0 makes no row.
		FString T = FString::FromInt(N) + TEXT("[");
		for (int32 I = 0; I < N; ++I)
		{
			T += Registro(ValorN(I), FString::Printf(TEXT("V%02d"), I), static_cast<float>(I + 1), 1000, Plaza);
		}
		return T;
	}

	// Loads the level with the ticker walls for each test and keeps its list and indices walls at
	// hand. Requests go to a fake transport, and the time comes from Reloj, so a test decides when
	// replies arrive and what time it is.
	class FParedTicker : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			FEscritorioPrueba::SetUp();
			// A failed ASSERT in the base SetUp only returns from that function, so it has to be
			// asked about here before the desktop is used.
			if (HasFatalFailure())
			{
				return;
			}
			FString Error;
			// Cleared before the level loads, so that the requests found later are those the walls
			// make themselves.
			Transporte->Reset();
			ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/ParedesTicker"), FString(), Error)) << Error.ToUtf8();
			FUIDriver::AdvanceTime(2.f / 60.f);
			Pared = Juego->BuscaActorTicker(TEXT("TickerTexturaLista"));
			Indices = Juego->BuscaActorTicker(TEXT("TickerTexturaIndices"));
			ASSERT_TRUE(Pared && Indices);
			// The lambda reads the member at each call, so a test moves the time just by assigning
			// Reloj.
			FRelojEscena::PonReloj([this] { return Reloj; });
		}

		void TearDown() override
		{
			// The clock's lambda holds a pointer to this fixture and must be gone before the
			// fixture is.
			FRelojEscena::PonReloj(nullptr);
			FEscritorioPrueba::TearDown();
		}

		// Answers the oldest open list request.
		void Responde(const FString& Cuerpo, int32 Estado = 200, const TCHAR* Parte = TEXT("Tipo=0&Plaza="))
		{
			// A reply needs an open request. SetUp leaves the list wall's first one unanswered, so
			// a test can reply once at once and must press a market button before each further
			// reply. The default Parte fits a list request for any market; a longer one picks the
			// market. The frame afterwards lets the reply be handled.
			ASSERT_TRUE(Transporte->RespondByUrlPart(Parte, Estado, Cuerpo));
			FUIDriver::AdvanceTime(1.f / 60.f);
		}

		TArray<FString> Nombres() const
		{
			TArray<FString> Salida;
			for (const TObjectPtr<UMeshCotizacion>& F : Pared->Filas)
			{
				Salida.Add(F->Datos.NombreLargo);
			}
			return Salida;
		}

		// How far the thumb has moved from its starting height; down is negative.
		double Pulgar() const { return Pared->Scroll->GetRelativeLocation().Z - Pared->ScrollYInit; }

		AActorTicker* Pared = nullptr;
		AActorTicker* Indices = nullptr;
		FDateTime Reloj = FDateTime(2024, 3, 5, 12, 0, 0);
	};
}

TEST_F(FParedTicker, EachKindBuildsItsOwnAndAsksOnlyForItsValues)
{
	// The list wall: headers, market buttons, title, and its first request.
	const UMeshBoton* Cabeceras[] = {Pared->BotonLista1, Pared->BotonLista2, Pared->BotonLista3, Pared->BotonLista4, Pared->BotonLista5};
	const TCHAR* const Textos[] = {TEXT("Valor"), TEXT("Ultimo"), TEXT("Dif"), TEXT("Hora"), TEXT("Volumen")};
	for (int32 I = 0; I < 5; ++I)
	{
		ASSERT_NE(Cabeceras[I], nullptr);
		EXPECT_EQ(Cabeceras[I]->Texto, Textos[I]);
		EXPECT_DOUBLE_EQ(Cabeceras[I]->GetRelativeLocation().Z, -7.0);
	}
	ASSERT_EQ(Pared->BotonesMercado.Num(), 7);
	EXPECT_EQ(Pared->BotonesMercado[0]->Texto, TEXT("Favoritos"));
	EXPECT_EQ(Pared->BotonesMercado[6]->Texto, TEXT("Nasdaq"));
	for (int32 I = 0; I < 7; ++I)
	{
		// The wall opens on the second button, IBEX 35, which is why the first request below is
		// for that market.
		EXPECT_EQ(Pared->BotonesMercado[I]->Seleccionado, I == 1) << I;
		EXPECT_DOUBLE_EQ(Pared->BotonesMercado[I]->GetRelativeLocation().Z, 5.4);
	}
	EXPECT_EQ(Pared->BotonTitulo->Texto, TEXT("IBEX 35"));
	EXPECT_FLOAT_EQ(Pared->ScrollYInit, -41.0f);
	const int32 Pedida = Transporte->FindByUrlPart(TEXT("/UsersFavoritosUnreal?Tipo=0&Plaza=55&Merca=ES0SI0000005&hif=1"));
	ASSERT_NE(Pedida, INDEX_NONE);
	EXPECT_EQ(Transporte->Requests()[Pedida].GetHeader(TEXT("Content-Type")), TEXT("application/x-www-form-urlencoded"));

	// The indices wall: three section headers and eight screens that each ask for their value.
	EXPECT_EQ(Indices->BotonTitulo->Texto, TEXT("INDICES"));
	EXPECT_EQ(Indices->BotonLista3->Texto, TEXT("CRIPTOMONEDAS"));
	EXPECT_EQ(Indices->BotonLista3->Imagen.Get(), Indices->IconoCripto.Get());
	EXPECT_EQ(Indices->BotonLista4, nullptr);
	ASSERT_EQ(Indices->Filas.Num(), 8);
	for (const TObjectPtr<UMeshCotizacion>& P : Indices->Filas)
	{
		EXPECT_EQ(P->Tipo, 5);
		// The doubled "&" is part of the address the screens really send, so it has to stay in the
		// search.
		EXPECT_NE(Transporte->FindByUrlPart(TEXT("Tipo=4&&ISIN=") + P->ISIN + TEXT("&Plaza=") + P->Plaza), INDEX_NONE) << P->ISIN.ToUtf8();
	}
	EXPECT_EQ(Indices->Filas[7]->Imagen.Get(), Indices->LogoEthereum.Get());
	EXPECT_NE(Indices->LogoEthereum.Get(), nullptr);

	// The monitor wall asks for its level's value; the news wall shows its item on the monitor.
	EXPECT_NE(Transporte->FindByUrlPart(TEXT("Tipo=4&&ISIN=ES0113900J37&Plaza=55")), INDEX_NONE);
	AActorTicker* Noticia = Juego->BuscaActorTicker(TEXT("NoticiaTextura"));
	ASSERT_NE(Noticia, nullptr);
	EXPECT_NE(Noticia->Monitor->GetMaterial(1), nullptr);
	// The news is painted on MoniNoticia, and the monitor's second material slot shows that same
	// material. Slot 0 is the frame, which the hover test sees change.
	EXPECT_EQ(Noticia->Monitor->GetMaterial(1), Noticia->MoniNoticia->GetMaterial(0));

	// Kinds beyond 3 bind their events and build nothing.
	for (const int32 Tipo : {4, 9})
	{
		const int32 Antes = Transporte->Num();
		// Deferred, so that Tipo is already set when the actor finishes spawning, and so that its
		// components can be counted before and after.
		AActorTicker* Otro = Juego->GetWorld()->SpawnActorDeferred<AActorTicker>(AActorTicker::StaticClass(), FTransform());
		Otro->Tipo = Tipo;
		const int32 Hechos = Otro->OwnedComponents.Num();
		Juego->GetWorld()->FinishSpawningActor(Otro, FTransform());
		EXPECT_EQ(Otro->OwnedComponents.Num(), Hechos) << Tipo;
		EXPECT_EQ(Transporte->Num(), Antes) << Tipo;
		EXPECT_TRUE(Otro->OnBeginCursorOver.IsBound()) << Tipo;
	}
}

TEST_F(FParedTicker, AReplyPlacesItsRowsAndHandsTheSecondOnwardToTheNumberedWalls)
{
	struct FCaso
	{
		int32 Valores;
		int32 Visibles;
		// The thumb shows only when some row doesn't fit: 25 values need none, 26 do.
		bool bPulgar;
	};
	// Each reply answers the latest request: a market button asks again.
	for (const FCaso& C : {FCaso{40, 25, true}, FCaso{0, 0, false}, FCaso{25, 25, false}, FCaso{26, 25, true}, FCaso{35, 25, true}})
	{
		SCOPED_TRACE(C.Valores);
		Responde(Lista(C.Valores));
		ASSERT_EQ(Pared->Filas.Num(), C.Valores);
		EXPECT_EQ(Pared->FilasVisibles, C.Visibles);
		EXPECT_EQ(Pared->Scroll->IsVisible(), C.bPulgar);
		for (int32 I = 0; I < C.Valores; ++I)
		{
			// Rows are 10.2 apart from -17.5 down, so row 4 lies at -58.3. Rows past the 25th get
			// their place too but stay hidden until scrolled to.
			EXPECT_NEAR(Pared->Filas[I]->PosicionY, -17.5 - 10.2 * I, 1e-3);
			EXPECT_EQ(Pared->Filas[I]->IsVisible(), I < 25) << I;
		}
		for (int32 N = 0; N < 35; ++N)
		{
			const AActorTicker* Numerada = Juego->BuscaActorTicker(TEXT("TickerTextura") + FString::FromInt(N));
			ASSERT_NE(Numerada, nullptr);
			// Wall N shows value N + 1, as the first value goes to no numbered wall. With 40
			// values the 35 walls take 1 to 35; with 26 only walls 0 to 24 are checked.
			if (N + 1 < C.Valores)
			{
				EXPECT_EQ(Numerada->Monitor->Datos.ISIN, ValorN(N + 1)) << N;
			}
		}
		// Opens the request that the next pass answers, and on the last pass the one for the list
		// of 3 below.
		Pared->CambiaMercado(Pared->BotonesMercado[1]);
	}
	// A later list gives the rows there are its values and makes only the ones it lacks.
	Responde(Lista(3));
	// Set by hand, so that the later check proves a reused row drops the flash of the value it
	// showed before.
	Pared->Filas[1]->TiempoFlash = 5.0f;
	// A copy of the pointers, taken to tell reused rows from new ones and to look at a dropped row
	// after the wall has let go of it.
	const TArray<TObjectPtr<UMeshCotizacion>> Antes = Pared->Filas;
	Pared->CambiaMercado(Pared->BotonesMercado[1]);
	FString Otra = TEXT("5[");
	for (int32 I = 0; I < 5; ++I)
	{
		Otra += Registro(ValorN(10 + I), FString::Printf(TEXT("W%d"), I), 7.0f);
	}
	Responde(Otra);
	ASSERT_EQ(Pared->Filas.Num(), 5);
	for (int32 I = 0; I < 3; ++I)
	{
		EXPECT_EQ(Pared->Filas[I].Get(), Antes[I].Get()) << I;
	}
	EXPECT_EQ(Nombres(), TArray<FString>({TEXT("W0"), TEXT("W1"), TEXT("W2"), TEXT("W3"), TEXT("W4")}));
	EXPECT_EQ(Pared->Filas[1]->TiempoFlash, 0.0f);
	EXPECT_NEAR(Pared->Filas[4]->PosicionY, -17.5 - 10.2 * 4, 1e-3);
	Pared->CambiaMercado(Pared->BotonesMercado[1]);
	Responde(Lista(1));
	EXPECT_EQ(Pared->Filas.Num(), 1);
	EXPECT_FALSE(IsValid(Antes[2].Get())) << "a shorter list drops the rest";
	Pared->CambiaMercado(Pared->BotonesMercado[1]);

	// A value without a price makes no row; the records after it still do, and a cut record ends the list.
	Responde(TEXT("4[") + Registro(ValorN(0), TEXT("A"), 0.0f) + Registro(ValorN(1), TEXT("B"), 2.0f) +
	         Registro(ValorN(2), TEXT("C"), 3.0f) + TEXT("ES99[cortado"));
	// The reply announces four values but gives two rows: A has a price of 0, and the fourth
	// record breaks off after its ISIN.
	EXPECT_EQ(Nombres(), TArray<FString>({TEXT("B"), TEXT("C")}));
	// A refusal keeps the rows; no answer at all shows the notice and keeps them too.
	Pared->CambiaMercado(Pared->BotonesMercado[2]);
	Responde(TEXT("x"), 500);
	EXPECT_EQ(Pared->Filas.Num(), 2);
	// The refusal used up the earlier request, so the button is pressed again to have one that can
	// fail.
	Pared->CambiaMercado(Pared->BotonesMercado[2]);
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("Merca=ESI500000000")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Pared->Filas.Num(), 2);
	EXPECT_NE(Juego->AvisoActual.Get(), nullptr);
}

TEST_F(FParedTicker, TitleSelectionAndRowsAlwaysNameTheLatestChoice)
{
	Pared->CambiaMercado(Pared->BotonesMercado[5]);
	EXPECT_EQ(Pared->BotonTitulo->Texto, TEXT("DOW JONES"));
	EXPECT_TRUE(Pared->BotonesMercado[5]->Seleccionado);
	EXPECT_FALSE(Pared->BotonesMercado[1]->Seleccionado);
	ASSERT_NE(Transporte->FindByUrlPart(TEXT("Tipo=0&Plaza=145&Merca=US2605661048&hif=1")), INDEX_NONE);
	// The first request's late reply changes nothing.
	Responde(Lista(35), 200, TEXT("Merca=ES0SI0000005"));
	// The request made at level load was still open when the market changed. Its 35 values must
	// not fill a wall that is now titled DOW JONES.
	EXPECT_TRUE(Pared->Filas.IsEmpty());
	Responde(Lista(30, TEXT("145")), 200, TEXT("Merca=US2605661048"));
	ASSERT_EQ(Pared->Filas.Num(), 30);
	EXPECT_EQ(Pared->Filas[0]->Datos.Plaza, TEXT("145"));

	// Favourites are built at once; a list asked before them stays out.
	Pared->CambiaMercado(Pared->BotonesMercado[6]);
	Juego->Favoritos = {PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN")), PruebaShell::Valor(TEXT("ES0113860A34"), TEXT("SAB"))};
	for (FDatosGrafico& F : Juego->Favoritos)
	{
		// Priced so that a favourite without a price can't be the reason for a missing row.
		F.Ultimo = 4.0f;
	}
	Pared->CambiaMercado(Pared->BotonesMercado[0]);
	EXPECT_EQ(Pared->BotonTitulo->Texto, TEXT("FAVORITOS"));
	ASSERT_EQ(Pared->Filas.Num(), 2);
	EXPECT_FALSE(Pared->Scroll->IsVisible());
	// This reply belongs to the Nasdaq button pressed before the favourites, so the two favourites
	// must survive it.
	Responde(Lista(30, TEXT("67")), 200, TEXT("Merca=US6311011026"));
	ASSERT_EQ(Pared->Filas.Num(), 2);
	EXPECT_EQ(Pared->Filas[1]->Datos.ISIN, TEXT("ES0113860A34"));
	Juego->Favoritos.Empty();
	Pared->CambiaMercado(Pared->BotonesMercado[0]);
	EXPECT_TRUE(Pared->Filas.IsEmpty());
	EXPECT_FALSE(Pared->Scroll->IsVisible());
}

TEST_F(FParedTicker, TheWheelMovesOneRowAFrameAndTheThumbByItsTwoFactors)
{
	Responde(Lista(35));
	// The wheel only counts while the pointer is on the wall; this flag stands in for the hover.
	Pared->ScrollActivo = true;
	struct FPaso
	{
		int32 Rueda;
		double Pulgar;
		float Pasos;
	};
	// The thumb sits at the step count times a factor that depends on the direction: 19.8 going
	// down and 20.5 going up. So step 4 is at -79.2 on the way down but at -82 on the way back.
	// The last turn up, already at the top, changes nothing.
	const FPaso Pasos[] = {{1, -19.8, 1}, {1, -39.6, 2}, {1, -59.4, 3}, {1, -79.2, 4}, {1, -99, 5}, {-1, -82, 4}, {-1, -61.5, 3},
	    {-1, -41, 2}, {-1, -20.5, 1}, {-1, 0, 0}, {-1, 0, 0}};
	for (const FPaso& P : Pasos)
	{
		P.Rueda > 0 ? Pared->CustomOnWheelDown() : Pared->CustomOnWheelUp();
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_NEAR(Pulgar(), P.Pulgar, 1e-3) << P.Pasos;
		EXPECT_FLOAT_EQ(Pared->PasosScroll, P.Pasos);
	}
	EXPECT_NEAR(Pared->Filas[0]->PosicionY, -17.5, 1e-3);
	// Eleven steps at once: one a frame, and only ten rows can go.
	for (int32 I = 0; I < 11; ++I)
	{
		Pared->CustomOnWheelDown();
	}
	FUIDriver::AdvanceTime(1.f / 60.f);
	// Wheel turns wait in RuedaPendiente and each frame takes one, so eleven turns have moved a
	// single row by now.
	EXPECT_FLOAT_EQ(Pared->PasosScroll, 1.0f);
	FUIDriver::AdvanceTime(12.f / 60.f, 1.f / 60.f);
	// 35 rows with 25 in view leave ten steps. The eleventh turn is used up without moving, so
	// nothing stays pending.
	EXPECT_FLOAT_EQ(Pared->PasosScroll, 10.0f);
	EXPECT_EQ(Pared->RuedaPendiente, 0);
	EXPECT_NEAR(Pulgar(), -198, 1e-3);
	// After ten steps rows 0 to 9 are out of view and rows 10 to 34 fill the wall.
	EXPECT_FALSE(Pared->Filas[9]->IsVisible());
	EXPECT_TRUE(Pared->Filas[34]->IsVisible());
	// With the pointer off the wall a step is dropped.
	Pared->CustomOnEndMouseOver(Pared);
	Pared->CustomOnWheelUp();
	EXPECT_EQ(Pared->RuedaPendiente, 0);
	// A new list starts at the top with its own rows: steps before it never scroll past them.
	Pared->CambiaMercado(Pared->BotonesMercado[1]);
	Responde(Lista(3));
	EXPECT_FLOAT_EQ(Pared->PasosScroll, 0.0f);
	// With three rows there is nothing to scroll, so the turn down and the turn up below both
	// leave the wall at the top.
	EXPECT_EQ(Pared->FilasVisibles, 3);
	Pared->ScrollActivo = true;
	Pared->CustomOnWheelDown();
	Pared->CustomOnWheelUp();
	FUIDriver::AdvanceTime(3.f / 60.f, 1.f / 60.f);
	EXPECT_FLOAT_EQ(Pared->PasosScroll, 0.0f);
	EXPECT_NEAR(Pulgar(), 0, 1e-3);
}

TEST_F(FParedTicker, HeadersSortWithOneDirectionFlag)
{
	FString Cuerpo = TEXT("4[");
	Cuerpo += Registro(TEXT("ES0000000001"), TEXT("beta"), 3.0f, 500, TEXT("55"), TEXT("2024-03-05 9:00:00"), 2.0f);
	Cuerpo += Registro(TEXT("ES0000000002"), TEXT("Alfa"), 1.0f, 900, TEXT("55"), TEXT("2024-03-05 9:30:00"), 0.99f);
	Cuerpo += Registro(TEXT("ES0000000003"), TEXT("ALFA"), 2.0f, 100, TEXT("55"), TEXT("2024-03-05 9:10:00"), 1.0f);
	Cuerpo += Registro(TEXT("ES0000000004"), TEXT("gamma"), 4.0f, 300, TEXT("55"), TEXT("2024-03-05 9:20:00"), 3.9f);
	Responde(Cuerpo);
	// Gives the order by the last digit of each ISIN, since two of the names differ only in case.
	const auto Orden = [this]
	{
		TArray<int32> Salida;
		for (const TObjectPtr<UMeshCotizacion>& F : Pared->Filas)
		{
			Salida.Add(FCString::Atoi(*F->Datos.ISIN.Right(1)));
		}
		return Salida;
	};
	// "Valor" ascends then descends; "Ultimo" next descends, as the flag was left at 1.
	Pared->ClickedBotLista1(Pared->BotonLista1, FKey());
	// The two "alfa" come first in either order, then beta, then gamma.
	EXPECT_EQ(Nombres()[2], TEXT("beta"));
	EXPECT_TRUE(Nombres()[0].Equals(TEXT("alfa"), ESearchCase::IgnoreCase) && Nombres()[1].Equals(TEXT("alfa"), ESearchCase::IgnoreCase))
	    << "names apart only in case are equal";
	// A touch on the header does the same as a click and turns the shared direction over.
	Pared->TocuhBotLista1(ETouchIndex::Touch1, Pared->BotonLista1);
	EXPECT_EQ(Nombres()[0], TEXT("gamma"));
	Pared->ClickedBotLista1(Pared->BotonLista1, FKey());
	Pared->ClickedBotLista2(Pared->BotonLista2, FKey());
	// All columns share one flag that turns at each press. "Valor" has just ascended, so the price
	// goes down: 4, 3, 2, 1. The time then ascends from 9:00 to 9:30, and the volume descends from
	// 900 to 100.
	EXPECT_EQ(Orden(), TArray<int32>({4, 1, 3, 2}));
	Pared->ClickedBotLista4(Pared->BotonLista4, FKey());
	EXPECT_EQ(Orden(), TArray<int32>({1, 3, 4, 2}));
	Pared->ClickedBotLista5(Pared->BotonLista5, FKey());
	EXPECT_EQ(Orden(), TArray<int32>({2, 1, 4, 3}));
	EXPECT_NEAR(Pared->Filas[0]->PosicionY, -17.5, 1e-3);
	// In the auction the fifth column is the bid's distance from the price.
	Reloj = FDateTime(2024, 3, 5, 8, 45, 0);
	// Moving the clock alone changes nothing; the wall looks at the time when a quote arrives. An
	// empty one will do, as it belongs to no row.
	Pared->ActualizaValor(FDatosGrafico());
	ASSERT_EQ(Pared->EnSubasta, 1);
	Pared->ClickedBotLista5(Pared->BotonLista5, FKey());
	// Ascending by the bid's distance in percent: -50 for value 3 (1 against 2), about -33 for 1
	// (2 against 3), -2.5 for 4 and -1 for 2.
	EXPECT_EQ(Orden(), TArray<int32>({3, 1, 4, 2}));
}

TEST_F(FParedTicker, TheAuctionModeFollowsTheLocalClockOnQuotes)
{
	FString Cuerpo =
	    TEXT("2[") + Registro(ValorN(0), TEXT("MADRID"), 5.0f) + Registro(ValorN(1), TEXT("NUEVA YORK"), 5.0f, 10, TEXT("145"));
	Responde(Cuerpo);
	struct FHora
	{
		int32 H, M;
		int32 Subasta;
	};
	// The windows include their first minute and leave out their end: 8:30 up to 9:00 and 17:30 up
	// to 17:35. Each edge is tried on both sides except the start at 17:30.
	for (const FHora& C :
	    {FHora{8, 29, 0}, FHora{8, 30, 1}, FHora{8, 59, 1}, FHora{9, 0, 0}, FHora{17, 30, 1}, FHora{17, 34, 1}, FHora{17, 35, 0}})
	{
		SCOPED_TRACE(testing::Message() << C.H << ":" << C.M);
		Reloj = FDateTime(2024, 3, 5, C.H, C.M, 0);
		EXPECT_EQ(AActorTicker::EsHoraSubasta(Reloj), C.Subasta == 1);
		Pared->ActualizaValor(FDatosGrafico());
		EXPECT_EQ(Pared->EnSubasta, C.Subasta);
		EXPECT_EQ(Pared->BotonLista5->Texto, C.Subasta ? TEXT("Subasta") : TEXT("Volumen"));
		EXPECT_TRUE(Pared->BotonLista5->ColorFondo.Equals(FLinearColor(C.Subasta ? FColor(255, 0, 0) : FColor(70, 70, 70))));
		// The mode switches the rows as well as the header, but only those on market 55; the row
		// on market 145 keeps its volume column.
		EXPECT_EQ(Pared->Filas[0]->VerCompra, C.Subasta);
		EXPECT_EQ(Pared->Filas[1]->VerCompra, 0) << "only Madrid's rows show the bid";
	}
}

TEST_F(FParedTicker, QuotesReachTheirRowsAndAPassedFlashIsRepaintedOnce)
{
	Responde(Lista(3));
	UMeshCotizacion* Fila = Pared->Filas[1];
	FDatosGrafico Cotizacion = Fila->Datos;
	// In lower case, to show that a quote finds its row whatever the case of the ISIN.
	Cotizacion.ISIN = Cotizacion.ISIN.ToLower();
	Cotizacion.Ultimo = 9.5f;
	Pared->ActualizaValor(Cotizacion);
	EXPECT_FLOAT_EQ(Fila->Datos.Ultimo, 9.5f);
	EXPECT_FLOAT_EQ(Pared->Filas[0]->Datos.Ultimo, 1.0f);
	ASSERT_NE(Fila->TiempoFlash, 0.0f);
	{
		// Recording starts after the flash was painted, so the price can turn up only in the
		// repaint that ends it. A repaint on each frame would give many more than one.
		PruebaEscena::FGrabacion Pintado;
		FUIDriver::AdvanceTime(1.5f, 1.f / 60.f);
		EXPECT_EQ(Fila->TiempoFlash, 0.0f);
		EXPECT_EQ(Pintado.Textos().FilterByPredicate([](const FString& T) { return T == TEXT("9,5000"); }).Num(), 1) << "one repaint";
	}
	// The monitor wall takes only its own value and market, the indices wall its screens'.
	AActorTicker* Monitor = Juego->BuscaActorTicker(TEXT("GraficoWorkTicker"));
	FDatosGrafico Suyo = PruebaEscena::Cotizacion(4.5f, 4.0f);
	// Cleared by hand, so that it would show if the monitor took the quote for market 22, which
	// has the right ISIN but the wrong market.
	Monitor->Monitor->Iniciado = 0;
	Monitor->ActualizaValor(PruebaEscena::Cotizacion(4.5f, 4.0f, FDateTime(2024, 3, 5, 10, 0, 0), TEXT("ES0113900J37"), TEXT("22")));
	EXPECT_EQ(Monitor->Monitor->Iniciado, 0);
	Monitor->ActualizaValor(Suyo);
	EXPECT_EQ(Monitor->Monitor->Datos.ISIN, TEXT("ES0113900J37"));
	FDatosGrafico Indice = PruebaEscena::Cotizacion(11000.0f, 10900.0f, FDateTime(2024, 3, 5, 10, 0, 0), TEXT("de0008469008"), TEXT("22"));
	// A quote must match the screen's market as well as its ISIN, so the screen is moved to the
	// market the quote carries.
	Indices->Filas[4]->Datos.Plaza = TEXT("22");
	Indices->ActualizaValor(Indice);
	EXPECT_FLOAT_EQ(Indices->Filas[4]->Datos.Ultimo, 11000.0f);

	// The price update asks for the values the real walls show.
	Juego->TickersMundo = {Pared, Indices, Monitor};
	TArray<FString> Claves;
	Juego->ClavesActualizacion(Claves);
	const FString Todas = FString::Join(Claves, TEXT("|"));
	// Each key holds the ISIN and the market, each after a "[". One key is looked for from each
	// wall, so a wall that is left out gets noticed.
	for (const FString& Esperada :
	    {TEXT("[") + ValorN(2) + TEXT("[55"), FString(TEXT("[401495613801333[3801")), FString(TEXT("[ES0113900J37[55"))})
	{
		EXPECT_TRUE(Todas.Contains(Esperada)) << Esperada.ToUtf8();
	}
}

TEST_F(FParedTicker, AShortPressOnAMonitorWallTogglesTheMenuWhoseButtonsReachTheWall)
{
	AActorTicker* Monitor = Juego->BuscaActorTicker(TEXT("GraficoWorkTicker"));
	Monitor->Monitor->Datos = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN"));
	// The clock moves between press and release, so the length of the press is exact and no real
	// time passes. With bSale the pointer leaves the wall while the button is still down.
	const auto Pulsa = [&](AActorTicker* P, double Segundos, bool bSale = false)
	{
		P->Monitor->DispatchOnClicked(EKeys::LeftMouseButton);
		Reloj += FTimespan::FromSeconds(Segundos);
		if (bSale)
		{
			P->CustomOnEndMouseOver(P);
		}
		P->Monitor->DispatchOnReleased(EKeys::LeftMouseButton);
	};
	struct FCaso
	{
		double Segundos;
		bool bSale;
		int32 Menu;
	};
	// The cases run on one wall and build on each other. A press of 0.5 seconds is too long and
	// one that leaves the wall doesn't count, so the menu stays shut; then 0.2 opens it, 0.2 shuts
	// it and 0.3 opens it for the checks below.
	for (const FCaso& C : {FCaso{0.5, false, 0}, FCaso{0.2, true, 0}, FCaso{0.2, false, 1}, FCaso{0.2, false, 0}, FCaso{0.3, false, 1}})
	{
		Pulsa(Monitor, C.Segundos, C.bSale);
		EXPECT_EQ(Monitor->MenuAbierto, C.Menu) << C.Segundos;
	}
	const UUserWidgetMenuTextura* Menu = Cast<UUserWidgetMenuTextura>(Monitor->WidgetMenu->Widget.Get());
	ASSERT_NE(Menu, nullptr);
	// The menu's buttons act on its Destino, so it has to be this very wall.
	EXPECT_EQ(Menu->Destino.Get(), Monitor);
	EXPECT_FALSE(Juego->TickerMenu.IsValid());
	// A list wall and an indices wall open no menu.
	Pulsa(Pared, 0.1);
	Pulsa(Indices, 0.1);
	EXPECT_EQ(Pared->MenuAbierto + Indices->MenuAbierto, 0);

	// Hover: hand and the red frame; leaving: crosshairs and the plastic frame; the list keeps its frame.
	APlayerController* PC = Juego->GetWorld()->GetFirstPlayerController();
	ASSERT_NE(PC, nullptr);
	Monitor->CustomOnBeginMouseOver(Monitor);
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Hand);
	EXPECT_EQ(Monitor->Monitor->GetMaterial(0),
	    LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Geometry/Grafico/ZENDAVO_ROJO.ZENDAVO_ROJO")));
	Monitor->CustomOnEndMouseOver(Monitor);
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Crosshairs);
	EXPECT_EQ(Monitor->Monitor->GetMaterial(0),
	    LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/TV_Studio/Materials/MI_Plastic_02.MI_Plastic_02")));

	// A touch within the time is a click; on a news wall it opens the item's link.
	AActorTicker* Noticia = Juego->BuscaActorTicker(TEXT("NoticiaTextura"));
	Noticia->CustomOnInputTouchBegin(ETouchIndex::Touch1, Noticia);
	EXPECT_TRUE(Noticia->ScrollActivo);
	Reloj += FTimespan::FromSeconds(0.2);
	Noticia->CustomOnInputTouchEnd(ETouchIndex::Touch1, Noticia);
	// Comparing the whole list also shows that the touch opened the link just once.
	EXPECT_EQ(Servicios.UrlLauncher->Launched, TArray<FString>({TEXT("https://noticias.prueba/apertura")}));
	EXPECT_EQ(Noticia->MenuAbierto, 0);
}

TEST_F(FParedTicker, TheListAndIndicesWallsInTheWorld)
{
	// The picture needs a real renderer; without one the test is skipped, not failed.
	if (!FRender3D::Get().GetRenderer())
	{
		GTEST_SKIP() << "no GL here";
	}
	FString Cuerpo = TEXT("35[");
	const TCHAR* const Nombres[] = {TEXT("ACCIONA"), TEXT("ACERINOX"), TEXT("AENA"), TEXT("AMADEUS"), TEXT("ARCELORMITTAL")};
	for (int32 I = 0; I < 35; ++I)
	{
		Cuerpo +=
		    Registro(ValorN(I), FString::Printf(TEXT("%s %d"), Nombres[I % 5], I), 10.0f + static_cast<float>(I) * 1.37f, 125000 * (I + 1));
	}
	Responde(Cuerpo);
	for (const TObjectPtr<UMeshCotizacion>& P : Indices->Filas)
	{
		// The "&" after the ISIN makes the match end there, so one ISIN can't be taken for the
		// start of a longer one.
		const int32 Pedida = Transporte->FindPendingByUrlPart(TEXT("ISIN=") + P->ISIN + TEXT("&"));
		ASSERT_NE(Pedida, INDEX_NONE);
		// A single value is answered with the bare record, without the count that starts a list.
		ASSERT_TRUE(Transporte->Respond(Pedida, 200, Registro(P->ISIN, P->ISIN.Left(8), 11250.5f, 90000000, *P->Plaza)));
	}
	FUIDriver::AdvanceTime(2.f / 60.f);
	UWorld* Mundo = Juego->GetWorld();
	TArray<AActor*> Camaras;
	UGameplayStatics::GetAllActorsOfClass(Mundo, ACameraActor::StaticClass(), Camaras);
	ASSERT_EQ(Camaras.Num(), 1);
	Mundo->GetFirstPlayerController()->SetViewTarget(Camaras[0]);
	UGameplayStatics::SetEnableWorldRendering(Juego, true);
	Pared->CustomOnBeginMouseOver(Pared);
	for (UUserWidget* Capa : FSlateApplication::Get().GetViewportWidgets())
	{
		// The desktop's widgets lie over the world and would hide the walls in the picture.
		Capa->SetVisibility(ESlateVisibility::Collapsed);
	}
	FUIDriver::AdvanceTime(2.f / 60.f);
	// 35 rows are more than the 25 that fit, so the thumb has to be in the picture too.
	EXPECT_TRUE(Pared->Scroll->IsVisible());
	EXPECT_TRUE(FUIDriver::Screenshot(PruebaEscena::Captura("paredes-ticker.png")));
}
