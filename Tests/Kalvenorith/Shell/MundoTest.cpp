/*
 * Opens levels of the different scene kinds in a running game and checks which world request goes
 * out, what the reply leaves in the game object and which calls reach the monitors, walls and
 * charts. Abre sets the scene kind, loads the level and steps the frames; Sirve then passes the
 * pending world requests to an in-process data server and steps one more frame, so a test calls
 * them in that order. The results are read from the shared Juego object (rows, value, registered
 * actors) and from the Llamadas list that scene actors keep of the calls they received. Where
 * exact or broken replies matter, tests skip the server and hand over a body written by hand.
 */
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Database.h"
#include "DataServer/Service.h"
#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/LevelLoader.h"
#include "Market/UserWidInformacion.h"
#include "Scene/ActorAgenda.h"
#include "Scene/ActorNoticia.h"
#include "Scene/ActorTicker.h"
#include "Scene/ActorTicker3D.h"
#include "Scene/ActorTickerMadrid.h"
#include "Scene/MeshCotizacion.h"
#include "ServidorEnProceso.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"
#include "ShellTestSupport.h"

#include <set>

namespace
{
	const TCHAR* const Madrid = TEXT("/Game/Bolsas/BolsaMadrid/level/BolsaMadrid");
	const TCHAR* const Santander = TEXT("/Game/Acciones/Maps/BANCO_SANTANDER");
	const TCHAR* const Sabadell = TEXT("/Game/Acciones/Maps/BANCO_SABADELL");
	const TCHAR* const Oficina = TEXT("/Game/Offices/Levels/Room2");
	const TCHAR* const Estudio = TEXT("/Game/TV_Studio/Maps/TV_Studio");
	// A level of tag variants: numbers in and out of range, mixed case, two monitor names in one
	// tag, actors without a first tag. Opened with Modo 7 it sends no world request, so a test can
	// call PreparaMundo itself.
	const TCHAR* const NivelEtiquetas = TEXT("/Game/Test/Mundo/Etiquetas");

	// Looks at the first tag alone. A null actor and an actor without tags both give the empty
	// string, so an empty result does not tell them apart.
	FString Tag(const AActor* A) { return A && !A->Tags.IsEmpty() ? A->Tags[0].ToString() : FString(); }

	// Levels of every scene kind, set up against the data server's own handlers.
	class FMundo : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			FEscritorioPrueba::SetUp();
			Servidor = ServidorEnProceso();
		}

		// Opens a level as its opener would: the scene kind first.
		void Abre(const TCHAR* Nivel, int32 Modo)
		{
			// Modo has to be in place before the load because it picks the request, whatever the
			// level: the tag level asks for the Plaza=145 list when opened with 1 and for nothing
			// with 7.
			Juego->Modo = Modo;
			FString Error;
			ASSERT_TRUE(FEngineLoop::Get().LoadLevel(Nivel, FString(), Error)) << Error.ToUtf8();
			FUIDriver::AdvanceTime(2.f / 60.f);
			// Read again after each load, so that a test looks at the HUD the game holds now and
			// not at one from the level before. If the load assertion fails, only this function
			// returns and Hud keeps its old value.
			Hud = Juego->HUD.Get();
		}

		// The scene's requests still pending, answered by the server; their paths in order.
		TArray<FString> Sirve()
		{
			TArray<FString> Rutas;
			for (const int32 I : Transporte->PendingIndices())
			{
				const FHttpTestRequest R = (*Transporte)[I];
				// Cuts the server address off the front, so the prefixes below are compared with a
				// path that starts at the slash.
				const FString Ruta = R.Url.RightChop(Juego->UrlServidor.Len());
				// A list wall's own list ("hif=1") is not the scene's.
				if ((!Ruta.StartsWith(TEXT("/UsersFavoritosUnreal?Tipo=0&")) && !Ruta.StartsWith(TEXT("/ValoresPidoUnreal?Tipo=1&"))) ||
				    Ruta.EndsWith(TEXT("&hif=1")))
				{
					// A skipped request is not answered and stays pending. Only favourites with
					// Tipo=0 and values with Tipo=1 are served, and of those not the ones that end
					// in "&hif=1".
					continue;
				}
				Rutas.Add(ServirConServidor(*Servidor, *Transporte, I, Juego->UrlServidor));
			}
			// The game gets one frame to take in the replies before the caller looks at the scene.
			FUIDriver::AdvanceTime(1.f / 60.f);
			return Rutas;
		}

		// Counts answered requests as well as pending ones, over the whole test. The number is
		// therefore useful only as a difference: take it before Abre and compare it after.
		int32 PeticionesMundo() const
		{
			int32 N = 0;
			for (int32 I = 0; I < Transporte->Num(); ++I)
			{
				const FString& Url = (*Transporte)[I].Url;
				N +=
				    (Url.Contains(TEXT("Tipo=0&Plaza")) || Url.Contains(TEXT("ValoresPidoUnreal?Tipo=1&"))) && !Url.EndsWith(TEXT("&hif=1"))
				        ? 1
				        : 0;
			}
			return N;
		}

		// Finds the first actor of class T whose first tag is exactly this text, or null. Case
		// counts here, unlike in the game's own finders, so it serves as an independent check on
		// them. T matters too: a chart and a ticker wall in the office share the tag
		// GraficoWorkTicker.
		template <typename T>
		T* Actor(const FString& Etiqueta)
		{
			for (TActorIterator<T> It(Juego->GetWorld()); It; ++It)
			{
				if (Tag(*It).Equals(Etiqueta, ESearchCase::CaseSensitive))
				{
					return *It;
				}
			}
			return nullptr;
		}

		// Keeps one entry per list element, in order. An actor that no longer exists appears as
		// "<gone>" instead of being skipped, so a stale pointer makes a comparison fail.
		template <typename T>
		TArray<FString> Etiquetas(const TArray<TWeakObjectPtr<T>>& Lista)
		{
			TArray<FString> Out;
			for (const TWeakObjectPtr<T>& A : Lista)
			{
				Out.Add(A.IsValid() ? Tag(A.Get()) : FString(TEXT("<gone>")));
			}
			return Out;
		}

		// An empty result means the actor received no call, which lets tests compare with "" to
		// show that a monitor was left alone.
		static FString Ultima(const TArray<FString>& Llamadas) { return Llamadas.IsEmpty() ? FString() : Llamadas.Last(); }

		FDatosGrafico Valor(const TCHAR* ISIN, const TCHAR* Plaza)
		{
			FDatosGrafico D;
			D.ISIN = ISIN;
			D.Plaza = Plaza;
			D.Ultimo = 10.f;
			return D;
		}

		std::unique_ptr<DataServer::Service> Servidor;
	};
}

TEST_F(FMundo, EachSceneKindSendsItsOneRequestAndTheListRepliesFillTheMonitors)
{
	struct FCaso
	{
		const TCHAR* Nivel;
		int32 Modo;
		const TCHAR* Peticion;
		int32 Monitores;
	};
	// The studio and Madrid ask for the same list under different Modo values, but register 3 and
	// 9 monitors: the request alone does not settle how many monitors take part.
	const FCaso Casos[] = {
	    {TEXT("/Game/BolsasCity/Levels/BolsasCity"), 1, TEXT("/UsersFavoritosUnreal?Tipo=0&Plaza=145&Merca=US2605661048&hif=0"), 9},
	    {TEXT("/Game/ShowRoom/Levels/Demo_map"), 2, TEXT("/UsersFavoritosUnreal?Tipo=0&Plaza=67&Merca=US6311011026&hif=0"), 5},
	    {Estudio, 4, TEXT("/UsersFavoritosUnreal?Tipo=0&Plaza=55&Merca=ES0SI0000005&hif=0"), 3},
	    {Madrid, 0, TEXT("/UsersFavoritosUnreal?Tipo=0&Plaza=55&Merca=ES0SI0000005&hif=0"), 9},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Nivel).ToUtf8());
		// The requests of the earlier cases are still counted, so each case is measured from its
		// own starting point.
		const int32 Antes = PeticionesMundo();
		Abre(C.Nivel, C.Modo);
		ASSERT_EQ(PeticionesMundo(), Antes + 1);
		if (C.Modo != 0)
		{
			// Nothing is shown before the reply: the monitors are the reply's.
			for (TActorIterator<AActorTicker3D> It(Juego->GetWorld()); It; ++It)
			{
				EXPECT_TRUE(It->Llamadas.IsEmpty()) << Tag(*It).ToUtf8();
			}
		}
		const TArray<FString> Rutas = Sirve();
		ASSERT_EQ(Rutas.Num(), 1);
		EXPECT_EQ(Rutas[0], C.Peticion);
		// Stops the test before the loop below reads FilasMundo at Abajo.Num(), an index that
		// grows with each lower monitor.
		ASSERT_GE(Juego->FilasMundo.Num(), 6);
		EXPECT_EQ(Juego->MonitoresMundo.Num(), C.Monitores);
		// The lower monitors take the rows in order; one above shows the row of the next one below.
		TArray<AActorTicker3D*> Abajo;
		for (TActorIterator<AActorTicker3D> It(Juego->GetWorld()); It; ++It)
		{
			if (Tag(*It).StartsWith(TEXT("A_Monitor3D")))
			{
				// Abajo.Num() is the number of lower monitors met so far, which is also the next
				// row: the first expects row 0, then Abajo grows to 1 and the second expects row
				// 1. The tag's number plays no part.
				EXPECT_EQ(Ultima(It->Llamadas), TEXT("ActualizaValor ") + Juego->FilasMundo[Abajo.Num()].Datos.ISIN) << Tag(*It).ToUtf8();
				Abajo.Add(*It);
			}
			else if (Tag(*It).StartsWith(TEXT("TickerArriba3d")))
			{
				// Abajo does not grow here, so an upper monitor uses up no row. Met after two
				// lower ones it expects row 2, the same row the third lower one will show.
				EXPECT_EQ(Ultima(It->Llamadas), TEXT("ActualizaValor ") + Juego->FilasMundo[Abajo.Num()].Datos.ISIN) << Tag(*It).ToUtf8();
			}
		}
		EXPECT_EQ(Juego->TickerMadrid.IsValid(), C.Modo == 0);
	}
	// The Madrid level's own logo is made visible by the reply.
	Juego->ISIN = TEXT("ES0SI0000005");
	// ISIN is set before the load, and the list is not served afterwards. The logo whose tag ends
	// in that ISIN is already visible while the request is pending, and the other logo is hidden.
	Abre(Madrid, 0);
	AActor* Logo = Actor<AActor>(TEXT("logo3d_ES0SI0000005"));
	ASSERT_NE(Logo, nullptr);
	EXPECT_TRUE(Logo->GetRootComponent()->IsVisible());
	EXPECT_FALSE(Actor<AActor>(TEXT("logo3d_ES0113900J37"))->GetRootComponent()->IsVisible());
}

TEST_F(FMundo, WithoutASceneChosenTheSetUpStillListsAndShowsFavouritesWithoutARequest)
{
	Juego->Favoritos = {Valor(TEXT("ES0113900J37"), TEXT("55")), Valor(TEXT("ES0113860A34"), TEXT("55"))};
	const int32 Antes = PeticionesMundo();
	Abre(NivelEtiquetas, 7);
	// Loading with Modo 7 makes no calls on the monitors. The set-up is run by hand, once, which
	// is why a plain monitor below has exactly one call in its list.
	Juego->PreparaMundo();
	EXPECT_EQ(PeticionesMundo(), Antes);
	// Tag, the calls it got: a number within the favourites shows that favourite, any other asks for itself.
	struct FCaso
	{
		const TCHAR* Etiqueta;
		const TCHAR* Llamadas;
	};
	// With two favourites, number 1 picks the first. Numbers 3 and 0 fall outside 1 to 2, and a
	// missing or non-numeric ending gives no number; all of these end in PideValor. A tag that
	// holds both monitor names is handled once for each, hence two calls, and "Pantalla" matches
	// neither.
	const FCaso Casos[] = {
	    {TEXT("A_Monitor3D1"), TEXT("ActualizaValor ES0113900J37")},
	    {TEXT("A_Monitor3D3"), TEXT("PideValor ")},
	    {TEXT("A_Monitor3D0"), TEXT("PideValor ")},
	    {TEXT("A_Monitor3D"), TEXT("PideValor ")},
	    {TEXT("a_monitor3dX"), TEXT("PideValor ")},
	    {TEXT("TickerArriba3d2A_Monitor3D"), TEXT("PideValor ,PideValor ")},
	    {TEXT("Pantalla"), TEXT("")},
	};
	for (const FCaso& C : Casos)
	{
		AActorTicker3D* M = Actor<AActorTicker3D>(C.Etiqueta);
		ASSERT_NE(M, nullptr) << FString(C.Etiqueta).ToUtf8();
		EXPECT_EQ(FString::Join(M->Llamadas, TEXT(",")), C.Llamadas) << FString(C.Etiqueta).ToUtf8();
	}
	// The monitor with both tags is listed twice; one without a tag, or tagged only in second place, never.
	const TArray<FString> Listados = Etiquetas(Juego->MonitoresMundo);
	// Five monitors with one name in their tag, plus the one with both names counted twice.
	EXPECT_EQ(Listados.Num(), 7);
	EXPECT_EQ(std::count(Listados.begin(), Listados.end(), FString(TEXT("TickerArriba3d2A_Monitor3D"))), 2);
	EXPECT_EQ(Juego->GraficosMundo.Num(), 2);
	EXPECT_EQ(Juego->TickersMundo.Num(), 1);
	EXPECT_EQ(Ultima(Actor<AActorTickerMadrid>(TEXT("TickerMadridIbex"))->Llamadas), TEXT("PonFavoritos 2"));

	// Dubai's scene kind asks for nothing either, and shows the favourites too.
	Abre(TEXT("/Game/Bolsas/BolsaDubai/Levels/BolsaDubai"), 6);
	EXPECT_EQ(PeticionesMundo(), Antes);
	EXPECT_EQ(Juego->MonitoresMundo.Num(), 6);
	EXPECT_EQ(Ultima(Actor<AActorTicker3D>(TEXT("A_Monitor3D2"))->Llamadas), TEXT("ActualizaValor ES0113860A34"));
	// In the favourites set-up an upper monitor goes by its own number: 1 shows the first
	// favourite. This differs from a list reply, where it shares the row of the next lower
	// monitor.
	EXPECT_EQ(Ultima(Actor<AActorTicker3D>(TEXT("TickerArriba3d1"))->Llamadas), TEXT("ActualizaValor ES0113900J37"));
	EXPECT_EQ(Juego->TickersMundo.Num(), 1);
	Abre(NivelEtiquetas, 7);
	Juego->PreparaMundo();

	// With three favourites the third monitor shows the third.
	Juego->Favoritos.Add(Valor(TEXT("ES0144580Y14"), TEXT("55")));
	// The set-up can run again on a loaded level and reads Favoritos afresh. Monitor 3 asked for
	// itself while there were two favourites; now the third exists and is shown.
	Juego->PreparaMundo();
	EXPECT_EQ(Ultima(Actor<AActorTicker3D>(TEXT("A_Monitor3D3"))->Llamadas), TEXT("ActualizaValor ES0144580Y14"));
}

TEST_F(FMundo, FindersMatchTheWholeTagInAnyCase)
{
	Abre(NivelEtiquetas, 7);
	// The finder is given another case than the tag has, and must return the very actor that the
	// exact lookup finds.
	EXPECT_EQ(Juego->BuscaActorGrafico(TEXT("graficowork5")), Actor<AGraficoStockActor>(TEXT("GraficoWork5")));
	EXPECT_EQ(Juego->BuscaActorGrafico(TEXT("GraficoWork51")), Actor<AGraficoStockActor>(TEXT("GraficoWork51")));
	// A common beginning is not a match: GraficoWork5 and GraficoWork51 both exist, yet their
	// shared stem finds neither.
	EXPECT_EQ(Juego->BuscaActorGrafico(TEXT("GraficoWork")), nullptr);
	EXPECT_EQ(Juego->BuscaActorGrafico(TEXT("")), nullptr) << "an actor without a tag is never found";
	EXPECT_NE(Juego->BuscaActorAgenda(TEXT("ACTORAGENDA")), nullptr);
	EXPECT_NE(Juego->BuscaActorNoticia(TEXT("NoticiasIbex")), nullptr);
	EXPECT_EQ(Juego->BuscaActorNoticia(TEXT("ActorAgenda")), nullptr) << "each finder keeps to its class";
	EXPECT_NE(Juego->BuscaActorTicker(TEXT("tickertexturalista")), nullptr);
	// No frame passes between Destroy and the next search, so the finder itself has to leave the
	// actor out.
	Juego->BuscaActorGrafico(TEXT("GraficoWork5"))->Destroy();
	EXPECT_EQ(Juego->BuscaActorGrafico(TEXT("GraficoWork5")), nullptr) << "an actor being destroyed is skipped";
}

TEST_F(FMundo, AnIndexListReplyDropsZeroPricesAndASecondReplyReplacesTheRows)
{
	Abre(NivelEtiquetas, 1);
	// Builds one quote record. Each field ends with "[", so records can simply be joined; the ISIN
	// comes first and the last price seventh. Decimals use a comma: "10,5" is 10.5.
	const auto Registro = [](const TCHAR* ISIN, const TCHAR* Ultimo)
	{ return FString::Printf(TEXT("%s[Nombre[N[55[101[10,0[%s[11[9[100[1[2026-12-16 10:00:00[10[NOM[0[EUR[0[0[0[0["), ISIN, Ultimo); };
	// The leading count covers all the records sent, including the one with price 0. A count of 3
	// therefore ends as two rows, and the second row is the third record.
	const FString Cuerpo = TEXT("3[") + Registro(TEXT("AAA000000001"), TEXT("10,5")) + Registro(TEXT("BBB000000002"), TEXT("0")) +
	                       Registro(TEXT("CCC000000003"), TEXT("12"));
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=0&Plaza=145"), 200, Cuerpo));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_EQ(Juego->FilasMundo.Num(), 2);
	// In iteration order: the first three "A_Monitor3D" monitors get rows one and three, then nothing.
	TArray<FString> Vistos;
	for (TActorIterator<AActorTicker3D> It(Juego->GetWorld()); It; ++It)
	{
		// The name is matched in any case, so "a_monitor3dX" counts as a lower monitor. The
		// monitor whose tag holds both names is kept out of this list.
		if (Tag(*It).Contains(TEXT("A_Monitor3D"), ESearchCase::IgnoreCase) && !Tag(*It).Contains(TEXT("TickerArriba3d")))
		{
			Vistos.Add(Ultima(It->Llamadas));
		}
	}
	ASSERT_GE(Vistos.Num(), 3);
	EXPECT_EQ(Vistos[0], TEXT("ActualizaValor AAA000000001"));
	EXPECT_EQ(Vistos[1], TEXT("ActualizaValor CCC000000003"));
	EXPECT_EQ(Vistos[2], TEXT(""));
	EXPECT_TRUE(Juego->TickerMadrid.IsValid()) << "a tag that contains TickerMadrid";

	// Sends the list request again without a reload, so the next reply meets rows that are already
	// filled.
	Juego->PreparaMundo();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=0&Plaza=145"), 200, TEXT("1[") + Registro(TEXT("DDD000000004"), TEXT("3"))));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_EQ(Juego->FilasMundo.Num(), 1);
	EXPECT_EQ(Juego->FilasMundo[0].Datos.ISIN, TEXT("DDD000000004"));
	// The only row goes to A_Monitor3D3 because rows from a reply are dealt out in iteration
	// order. Its number, 3, would point past the end of a one-row list.
	EXPECT_EQ(Ultima(Actor<AActorTicker3D>(TEXT("A_Monitor3D3"))->Llamadas), TEXT("ActualizaValor DDD000000004"));

	// No answer: the connection notice; an error status: nothing.
	Juego->PreparaMundo();
	ASSERT_TRUE(Transporte->RespondByUrlPart(TEXT("Tipo=0&Plaza=145"), 500, TEXT("0[")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	// The body "0[" would mean an empty list, but with status 500 it is not applied and the
	// earlier row stays.
	EXPECT_EQ(Juego->FilasMundo.Num(), 1);
	Juego->PreparaMundo();
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("Tipo=0&Plaza=145")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	ASSERT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(Juego->AvisoActual->Tipo, 0);
	// A failed connection also keeps the last good row; only the notice is added.
	EXPECT_EQ(Juego->FilasMundo.Num(), 1);
}

TEST_F(FMundo, AWorldReplyForALevelThatWasLeftIsDropped)
{
	Abre(Madrid, 0);
	// The user leaves for the TV studio before the Madrid list arrives.
	Juego->Modo = 7;
	Abre(NivelEtiquetas, 7);
	// Modo 7 sends no request, so the one answered here is Madrid's, still pending from the level
	// before. It really is delivered, which means the checks below show a reply being ignored and
	// not one that never came.
	ASSERT_EQ(Sirve().Num(), 1);
	EXPECT_TRUE(Juego->FilasMundo.IsEmpty());
	for (TActorIterator<AActorTicker3D> It(Juego->GetWorld()); It; ++It)
	{
		EXPECT_TRUE(It->Llamadas.IsEmpty()) << Tag(*It).ToUtf8();
	}
	EXPECT_FALSE(Juego->TickerMadrid.IsValid());
}

TEST_F(FMundo, TheWorkSpaceSizeChoosesWhichMonitorsStay)
{
	struct FCaso
	{
		int32 Tipo;
		// The highest GraficoWork number that stays. With 8, GraficoWork1 to GraficoWork8 are
		// found and 9 to 18 are not.
		int32 Graficos;
		bool bAgenda;
		bool bIndices;
	};
	// Eighteen numbered monitors and four named ones.
	const FCaso Casos[] = {
	    {0, 4, false, false}, {1, 8, false, true}, {2, 10, true, true}, {3, 18, true, true}, {7, 18, true, true}, {-1, 18, true, true}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Tipo);
		// Set before the level opens, since the set-up reads it. Values outside 0 to 3, here 7 and
		// -1, give the full layout of 3.
		Juego->TipoWorkSpace = C.Tipo;
		const int32 Antes = PeticionesMundo();
		Abre(Oficina, 3);
		EXPECT_EQ(PeticionesMundo(), Antes);
		for (int32 N = 1; N <= 18; ++N)
		{
			EXPECT_EQ(Juego->BuscaActorGrafico(FString::Printf(TEXT("GraficoWork%d"), N)) != nullptr, N <= C.Graficos) << N;
		}
		EXPECT_EQ(Juego->BuscaActorAgenda(TEXT("ActorAgenda")) != nullptr, C.bAgenda);
		EXPECT_EQ(Juego->BuscaActorTicker(TEXT("TickerTexturaIndices")) != nullptr, C.bIndices);
		// The four named monitors stay in each size and are added to the numbered ones: size 1
		// gives 8 + 4 = 12.
		EXPECT_EQ(Juego->GraficosMundo.Num(), C.Graficos + 4);
		// The work monitor's wall and the list wall stay in every size.
		EXPECT_EQ(Juego->TickersMundo.Num(), C.bIndices ? 3 : 2);
		// Monitors that were removed must also be gone from the list, not left in it as dead
		// pointers.
		for (const TWeakObjectPtr<AGraficoStockActor>& G : Juego->GraficosMundo)
		{
			EXPECT_TRUE(G.IsValid());
		}
	}
	// The last case set -1. It was treated as the full layout, but the stored value was not
	// replaced by 3.
	EXPECT_EQ(Juego->TipoWorkSpace, -1) << "the set-up does not change the size";
	EXPECT_EQ(Juego->Modo, 3);
}

TEST_F(FMundo, AValueGoesToTheMainMonitorsInTheStudioAndToTheWorkMonitors)
{
	Abre(Estudio, 4);
	// The favourites list has not been served at this point; opening a value does not wait for it.
	Juego->AbrirGraficoPrin(Valor(TEXT("ES0113900J37"), TEXT("55")));
	EXPECT_EQ(Ultima(Actor<AGraficoStockActor>(TEXT("GraficoPrin1"))->Llamadas), TEXT("PideValor ES0113900J37"));
	EXPECT_EQ(Ultima(Actor<AGraficoStockActor>(TEXT("GraficoPrin2"))->Llamadas), TEXT("PideValor ES0113900J37"));
	EXPECT_TRUE(Hud->VentanasAbiertas.IsEmpty());

	Abre(Oficina, 3);
	Juego->AbrirGraficoWork(Valor(TEXT("ES0113860A34"), TEXT("55")));
	// A set compares the complete group whatever the iteration order, so it also shows that no
	// other monitor, GraficoWork2 for instance, received the value.
	std::set<std::string> Cargados;
	for (TActorIterator<AGraficoStockActor> It(Juego->GetWorld()); It; ++It)
	{
		if (Ultima(It->Llamadas) == TEXT("PideValor ES0113860A34"))
		{
			Cargados.insert(Tag(*It).ToUtf8());
		}
	}
	EXPECT_EQ(
	    Cargados, (std::set<std::string>{"GraficoWork1", "GraficoWorkPrin1", "GraficoWorkPrin2", "GraficoWorkChat", "GraficoWorkTicker"}));
	// This wall is a different actor from the chart with the same tag. It is told to reload, and
	// its Monitor must carry the new ISIN as well.
	AActorTicker* Pared = Actor<AActorTicker>(TEXT("GraficoWorkTicker"));
	ASSERT_NE(Pared, nullptr);
	EXPECT_EQ(Ultima(Pared->Llamadas), TEXT("RecargaMonitor ES0113860A34"));
	EXPECT_EQ(Pared->Monitor->ISIN, TEXT("ES0113860A34"));

	// Outside the studio a value opens a chart window.
	Juego->AbrirGraficoPrin(Valor(TEXT("ES0113900J37"), TEXT("55")));
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	EXPECT_EQ(Hud->VentanasAbiertas[0]->Tipo, 1);
	// Modo decides the route, not the level: with 4 the game looks for main monitors, and when it
	// finds none it does not fall back to a chart window as it did with 3.
	Abre(NivelEtiquetas, 4);
	Juego->AbrirGraficoPrin(Valor(TEXT("ES0113900J37"), TEXT("55")));
	EXPECT_TRUE(Hud->VentanasAbiertas.IsEmpty()) << "the studio without main monitors does nothing";
}

TEST_F(FMundo, TheValueLevelShowsTheServersRowsTextsRecommendationsAndDividends)
{
	// Favourites, ISIN and Plaza are all set before the load: the favourites feed the monitors
	// during set-up, and the other two become part of the request path checked below.
	Juego->Favoritos = {Valor(TEXT("ES0SI0000005"), TEXT("55"))};
	Juego->ISIN = TEXT("ES0113900J37");
	Juego->PlazaDefecto = TEXT("55");
	Abre(Santander, 5);
	// The general set-up gave the favourite monitor its favourite.
	EXPECT_EQ(Ultima(Actor<AActorTicker3D>(TEXT("A_Monitor3D1"))->Llamadas), TEXT("ActualizaValor ES0SI0000005"));
	const TArray<FString> Rutas = Sirve();
	ASSERT_EQ(Rutas.Num(), 1);
	EXPECT_EQ(Rutas[0], TEXT("/ValoresPidoUnreal?Tipo=1&ISIN=ES0113900J37&Plaza=55&hif=0"));

	// A reference, so it follows ValorMundo through the rest of the test instead of keeping a
	// copy.
	const FDatosGrafico& V = Juego->ValorMundo;
	EXPECT_EQ(V.ISIN, TEXT("ES0113900J37"));
	EXPECT_GT(V.Ultimo, 0.f);
	ASSERT_GE(Juego->FilasMundo.Num(), 3);
	EXPECT_EQ(Juego->FilasMundo[0].Datos.ISIN, TEXT("ES0113900J37"));
	EXPECT_TRUE(V.Textos[1].Len() > 0) << "the sector";
	EXPECT_TRUE(V.Textos[3].StartsWith(TEXT("www."))) << V.Textos[3].ToUtf8();
	TArray<FString> Lineas;
	// The profile's line breaks are stored as "\r\n", so two of them split the text into three
	// lines.
	V.Textos[6].ParseIntoArray(Lineas, TEXT("\r\n"), true);
	EXPECT_EQ(Lineas.Num(), 3) << "two line breaks in the profile";
	EXPECT_TRUE(V.Textos[7].IsEmpty()) << "the scene reads seven texts";
	ASSERT_GE(V.Recomendaciones.Num(), 3);
	EXPECT_FALSE(V.Recomendaciones[0].Etiqueta.IsEmpty());
	EXPECT_GT(V.Recomendaciones[0].Cierre, 0.f);
	// The reply's dates carry a day but no hour; the parsed date stands at noon.
	EXPECT_EQ(V.Recomendaciones[0].Fecha.GetHour(), 12);
	// The dividends the server's market paid up to today.
	const DataServer::ValueInfo* Datos = Servidor->Values().Find("ES0113900J37", "55");
	// The expected dividends come from the same server that built the reply, up to the session day
	// of its current quote, so the test needs no fixed amounts or dates.
	const auto Pagados = Servidor->Prices().Dividends(*Datos, Servidor->Prices().QuoteAt(*Datos, Servidor->Time().Now()).SessionDay);
	// The scene keeps at most 100 dividends, so the expected count is cut at the same limit.
	ASSERT_EQ(V.Dividendos.Num(), static_cast<int32>(std::min<size_t>(Pagados.size(), 100)));
	if (!Pagados.empty())
	{
		EXPECT_NEAR(V.Dividendos.Last().Cierre, Pagados.back().Amount, 0.001);
	}

	// The dressing: the walls that receive updates, the information monitor, the top and sector monitors.
	EXPECT_EQ(
	    Etiquetas(Juego->TickersMundo), (TArray<FString>{TEXT("TickerTextura0"), TEXT("TickerTextura1"), TEXT("TickerTexturaIndices")}));
	EXPECT_EQ(Ultima(Actor<AGraficoStockActor>(TEXT("GraficoInfo"))->Llamadas), TEXT("ActualizaInformacion ES0113900J37"));
	EXPECT_EQ(Ultima(Actor<AActorTicker3D>(TEXT("TickerArribaPri"))->Llamadas), TEXT("ActualizaValor ES0113900J37"));
	const int32 Filas = Juego->FilasMundo.Num();
	TArray<FString> Esperados = {TEXT("TickerArribaPri")};
	for (int32 N = 0; N < 4; ++N)
	{
		AActorTicker3D* Sector = Actor<AActorTicker3D>(FString::Printf(TEXT("TickerArribaSector%d"), N));
		ASSERT_NE(Sector, nullptr);
		// Sector monitor N shows row N, starting with the value's own row 0. With three rows,
		// monitors 0 to 2 are filled and 3 is hidden, and a hidden one is also left out of the
		// expected update list.
		EXPECT_EQ(Sector->IsHidden(), N >= Filas) << N;
		if (N < Filas)
		{
			EXPECT_EQ(Ultima(Sector->Llamadas), TEXT("ActualizaValor ") + Juego->FilasMundo[N].Datos.ISIN);
			Esperados.Add(Tag(Sector));
		}
	}
	EXPECT_EQ(Etiquetas(Juego->MonitoresMundo), Esperados) << "the favourite monitor keeps its picture but leaves the updates";
	// The value's logo and its poster; the other value's logo stays hidden.
	EXPECT_TRUE(Actor<AActor>(TEXT("logo3d_ES0113900J37"))->GetRootComponent()->IsVisible());
	EXPECT_FALSE(Actor<AActor>(TEXT("logo3d_ES0113860A34"))->GetRootComponent()->IsVisible());
	UStaticMeshComponent* Cartel = Actor<AActor>(TEXT("CartelLamina"))->FindComponentByClass<UStaticMeshComponent>();
	ASSERT_NE(Cartel->GetMaterial(0), nullptr);
	// Compares pointers: LoadObject returns the object already in memory, so this is the same
	// material and not just one with an equal name.
	EXPECT_EQ(Cartel->GetMaterial(0),
	    LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Acciones/Materials/Carteles/cartel_ES0113900J37_Mat.cartel_ES0113900J37_Mat")));

	// The information monitor's widget, as the monitor shows it.
	UClass* Clase = LoadClass<UUserWidInformacion>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetInfo.WidgetInfo_C"));
	UUserWidInformacion* Info = CreateWidget<UUserWidInformacion>(Juego->GetWorld(), Clase);
	ASSERT_NE(Info, nullptr);
	// The widget is created by the test and filled directly from ValorMundo, apart from the
	// monitor in the scene.
	Info->PonValor(Juego->ValorMundo);
	// Logged out in 3D, the login window opened over the scene; it is not what this picture shows.
	if (UWidget* Login = FUIDriver::Find(TEXT("WidgetLogin")))
	{
		Login->RemoveFromParent();
	}
	Info->AddToViewport(10);
	Info->SetPositionInViewport(FVector2D(40, 40));
	Info->SetDesiredSizeInViewport(FVector2D(450, 560));
	// Two frames let the widget take its position and size before its header is read and the
	// picture is taken.
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_EQ(Texto(TEXT("WidgetInfo/TextCabecera3d")), V.NombreLargo);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("world-value-info.png")));
}

TEST_F(FMundo, AValueWithoutPosterShowsItsMeshsOwnMaterial)
{
	Juego->ISIN = TEXT("ES0113860A34");
	Abre(Sabadell, 5);
	// Fetched before the reply is served, so the same component can be examined before and after
	// it.
	UStaticMeshComponent* Cartel = Actor<AActor>(TEXT("CartelLamina"))->FindComponentByClass<UStaticMeshComponent>();
	ASSERT_NE(Cartel->GetMaterial(0), nullptr) << "the level gives the mesh a material";
	ASSERT_EQ(Sirve().Num(), 1);
	ASSERT_GE(Cartel->GetNumOverrideMaterials(), 1);
	// The override slot exists but holds null. GetMaterial then falls back to the material of the
	// mesh asset, which is what the poster shows.
	EXPECT_EQ(Cartel->OverrideMaterials[0].Get(), nullptr);
	EXPECT_TRUE(Actor<AActor>(TEXT("logo3d_ES0113860A34"))->GetRootComponent()->IsVisible());
}

TEST_F(FMundo, ValueReplyEdgeCases)
{
	Juego->ISIN = TEXT("ES0113900J37");
	Abre(Santander, 5);
	const FString Registro = TEXT("ES0113900J37[Santander[SAN[55[101[4,0[4,5[4,6[3,9[100[1[2026-12-16 10:00:00[4[SANTANDER[0[EUR[0[0[0[0[");
	// Seven texts in reply order, so they land in Textos[0] to Textos[6]: the sector at 1, the web
	// address at 3 and the profile, with its "<br>" marks, at 6.
	const FString Textos = TEXT("A1[Banca[t3[www.san.com[t5[Ana[uno<br>dos<br>tres[");
	FString Dividendos;
	for (int32 I = 0; I < 101; ++I)
	{
		// Three fields for each dividend: date, amount and a closing 0. The day runs from 1 to 28
		// and starts again at I = 28, so each date is valid.
		Dividendos += FString::Printf(TEXT("%d/1/2020[0,%d[0["), 1 + I % 28, I + 1);
	}
	struct FCaso
	{
		const TCHAR* Nombre;
		FString Cuerpo;
		int32 Filas;
		int32 Recomendaciones;
		int32 Dividendos;
	};
	// A body is a record count, the records, the seven texts, a recommendation count, four fields
	// for each recommendation, then dividends of three fields up to "}". In the second case "2["
	// takes B1 and B2, and 3/3/2026 is left as the one dividend. A dividend that ends before its
	// third field is closed is dropped, so the cut body keeps 1 of 2.
	const FCaso Casos[] = {
	    {TEXT("one record, no lists"), TEXT("1[") + Registro + Textos + TEXT("0[}"), 1, 0, 0},
	    {TEXT("two recommendations"), TEXT("1[") + Registro + Textos + TEXT("2[B1[5,5[5[1/12/2026[B2[6[5,5[2/12/2026[3/3/2026[0,25[0[}"), 1,
	        2, 1},
	    // Twenty is no count: what follows is read as dividends.
	    {TEXT("count of twenty"), TEXT("1[") + Registro + Textos + TEXT("20[4/4/2026[0,3[0[}"), 1, 0, 1},
	    {TEXT("a hundred and one dividends"), TEXT("1[") + Registro + Textos + TEXT("0[") + Dividendos + TEXT("}"), 1, 0, 100},
	    {TEXT("a dividend cut short"), TEXT("1[") + Registro + Textos + TEXT("0[1/1/2026[0,5[0[2/1/2026[0,5"), 1, 0, 1},
	    // No quote record: the record stays, the lists are replaced, not doubled.
	    {TEXT("no record, twice"), TEXT("0[") + Textos + TEXT("1[B1[5[5[1/12/2026[3/3/2026[0,25[0[}"), 0, 1, 1},
	    {TEXT("no record, again"), TEXT("0[") + Textos + TEXT("1[B1[5[5[1/12/2026[3/3/2026[0,25[0[}"), 0, 1, 1},
	    {TEXT("cut after the count"), TEXT("1["), 0, 0, 0},
	    {TEXT("not a reply"), TEXT("<html>error</html>"), 0, 0, 0},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Nombre).ToUtf8());
		// The cases run in order on the same ValorMundo, so anything left over would show in the
		// next count: after 100 dividends the following case must give 1, and the last two must
		// bring the lists back to 0.
		Juego->AplicaValorMundo(C.Cuerpo);
		EXPECT_EQ(Juego->FilasMundo.Num(), C.Filas);
		EXPECT_EQ(Juego->ValorMundo.Recomendaciones.Num(), C.Recomendaciones);
		EXPECT_EQ(Juego->ValorMundo.Dividendos.Num(), C.Dividendos);
	}
	// Applied again because the last case left the lists empty.
	Juego->AplicaValorMundo(Casos[1].Cuerpo);
	EXPECT_EQ(Juego->ValorMundo.Textos[6], TEXT("uno\r\ndos\r\ntres"));
	EXPECT_EQ(Juego->ValorMundo.Recomendaciones[1].Etiqueta, TEXT("B2"));
	// The field after the label goes to Cierre and the next one to Apertura: "B2[6[5,5" gives 6
	// and 5.5. A dividend's amount is kept in Cierre too.
	EXPECT_FLOAT_EQ(Juego->ValorMundo.Recomendaciones[1].Cierre, 6.f);
	EXPECT_FLOAT_EQ(Juego->ValorMundo.Recomendaciones[1].Apertura, 5.5f);
	EXPECT_FLOAT_EQ(Juego->ValorMundo.Dividendos[0].Cierre, 0.25f);
	// A record whose price is 0 is no row, but it is the level's value all the same.
	Juego->AplicaValorMundo(TEXT("1[") + Registro.Replace(TEXT("[4,5["), TEXT("[0[")) + Textos + TEXT("0[}"));
	// Only the last price changes from 4,5 to 0. That empties the rows, and with no row left all
	// four sector monitors are hidden, the first included.
	EXPECT_TRUE(Juego->FilasMundo.IsEmpty());
	EXPECT_EQ(Juego->ValorMundo.ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(Juego->ValorMundo.Ultimo, 0.f);
	for (int32 N = 0; N < 4; ++N)
	{
		EXPECT_TRUE(Actor<AActorTicker3D>(FString::Printf(TEXT("TickerArribaSector%d"), N))->IsHidden()) << N;
	}
}

TEST_F(FMundo, EveryLevelFileLoadsWithoutWarnings)
{
	int32 Niveles = 0;
	for (const FLevelEntry& Nivel : KalvLevels::FindAllLevels())
	{
		// The engine's own test levels use test classes of another binary.
		if (Nivel.PackageName.StartsWith(TEXT("/Game/Test/")) && !Nivel.PackageName.StartsWith(TEXT("/Game/Test/Mundo/")))
		{
			continue;
		}
		SCOPED_TRACE(Nivel.PackageName.ToUtf8());
		// Each level is opened with Modo 0, whatever its own kind, as this test is about the file
		// loading without warnings.
		Abre(*Nivel.PackageName, 0);
		EXPECT_TRUE(FEngineLoop::Get().GetLastLevelReport().Warnings.IsEmpty())
		    << FString::Join(FEngineLoop::Get().GetLastLevelReport().Warnings, TEXT("\n")).ToUtf8();
		EXPECT_NE(Hud, nullptr);
		// The scene as the player's camera sees it from the level's start.
		UGameplayStatics::SetEnableWorldRendering(Juego, true);
		// The list is taken once, so the widgets collapsed for the picture are the same ones that
		// are shown again afterwards.
		TArray<UUserWidget*> Capas = FSlateApplication::Get().GetViewportWidgets();
		for (UUserWidget* Capa : Capas)
		{
			Capa->SetVisibility(ESlateVisibility::Collapsed);
		}
		FUIDriver::AdvanceTime(2.f / 60.f);
		const std::string Ruta = PruebaShell::CarpetaCapturas(Carpeta) + "/world-" + Nivel.ShortName.ToUtf8() + ".png";
		EXPECT_TRUE(FUIDriver::Screenshot(FString(Ruta.c_str())));
		for (UUserWidget* Capa : Capas)
		{
			Capa->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
		}
		++Niveles;
	}
	// Without a minimum, a search that finds no levels would pass with nothing checked.
	EXPECT_GE(Niveles, 9);
}

TEST_F(FMundo, ACodeInAnAssetPathKeepsOnlyLettersDigitsAndUnderscores)
{
	const struct
	{
		const TCHAR* Codigo;
		const TCHAR* Limpio;
	} Casos[] = {
	    {TEXT("ES0113900J37"), TEXT("ES0113900J37")},
	    {TEXT("../../Geometry/Logos/M_X"), TEXT("GeometryLogosM_X")},
	    {TEXT("ES0113900J37.M_ES0113900J37"), TEXT("ES0113900J37M_ES0113900J37")},
	    {TEXT("a b%2F..\\c"), TEXT("ab2Fc")},
	    {TEXT(""), TEXT("")},
	};
	// Unwanted characters are removed, not replaced, so the rest closes up: "a b%2F..\c" loses the
	// space, the percent sign, the dots and the backslash and becomes "ab2Fc". With no slash or
	// dot left, a code stays one single name inside the asset path; an empty code stays empty.
	for (const auto& C : Casos)
	{
		EXPECT_EQ(ShellUtil::CodigoDeRuta(C.Codigo), C.Limpio) << FString(C.Codigo).ToUtf8();
	}
}
