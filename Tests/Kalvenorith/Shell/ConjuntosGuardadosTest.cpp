/*
 * Checks that the open desktop windows and the chart monitors of a 3D scene are saved as JSON text
 * and that the windows come back from it. A set is a group of parallel arrays in which one index
 * stands for one window or monitor. Window sets go to Juego->VentanasValor2D, while the monitors
 * go to one of two other strings, picked by Juego->Modo. The counter Juego->Guardados tells
 * whether a save took place. Before RestauraVentanas the tests set SesionLista to false.
 */
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/Components/WidgetComponent.h"
#include "Session/ZendavoGameInstanceBP.h"
#include "Shell/UserWidLogin.h"
#include "ShellTestSupport.h"
#include "Social/UserWidUser.h"
#include "Json/JsonObjectConverter.h"

namespace
{
	using FConjuntos = FEscritorioPrueba;

	// The market is always 55, which the first test looks for again in the saved set.
	FDatosGrafico Valor(const TCHAR* ISIN, const TCHAR* Nombre)
	{
		FDatosGrafico V;
		V.ISIN = ISIN;
		V.Plaza = TEXT("55");
		V.Nombre = Nombre;
		return V;
	}

	// Text that can't be parsed is recorded as a failure, and the test goes on with the struct as
	// far as it was filled.
	FDatosVentanas Leido(const FString& Json)
	{
		FDatosVentanas S;
		EXPECT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Json, &S)) << Json.ToUtf8();
		return S;
	}

	// What must come back of a window.
	struct FVentanaVista
	{
		int32 Tipo;
		FString ISIN;
		FVector2D Posicion;
		FVector2D Tamano;
		int32 Estado;
		int32 IdUsuario;
		// Compares every field, positions and sizes without tolerance, so a window that comes back
		// slightly moved counts as different.
		bool operator==(const FVentanaVista&) const = default;
	};

	// The test library uses this to print both windows when a comparison fails.
	std::ostream& operator<<(std::ostream& O, const FVentanaVista& V)
	{
		return O << "{kind " << V.Tipo << ", " << V.ISIN.ToUtf8() << ", at " << V.Posicion.X << "," << V.Posicion.Y << ", size "
		         << V.Tamano.X << "x" << V.Tamano.Y << ", state " << V.Estado << ", user " << V.IdUsuario << "}";
	}

	// Windows of kind 6 give the name and id held by their user page; the others give their ISIN
	// and user 0. The result is a copy in list order, so it outlives the windows and also shows a
	// changed order.
	TArray<FVentanaVista> Vista(const AHUDZendavo* Hud)
	{
		TArray<FVentanaVista> Todas;
		for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
		{
			Todas.Add({V->Tipo, V->Tipo == 6 ? V->WindUser->NombreUsuario : V->Valor.ISIN, V->DamePosicion(), V->DameTamano(),
			    V->Geometria.IsMaxiMini, V->Tipo == 6 ? V->WindUser->IdUsuario : 0});
		}
		return Todas;
	}
}

// Opens five windows of different kinds, saves them, takes the text through a file, closes them
// all and restores them. The list taken before the save must equal the one after the restore.
TEST_F(FConjuntos, FiveWindowsComeBackFromTheSaveAfterLogin)
{
	Juego->Logeado = 1;
	Juego->Personaje.NombreUser = TEXT("ana");
	Juego->Personaje.IdUser = 42;
	const FDatosGrafico Santander = Valor(TEXT("ES0113900J37"), TEXT("SANTANDER"));
	const FDatosGrafico Bbva = Valor(TEXT("ES0113211835"), TEXT("BBVA"));
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	Hud->AbrirForo(nullptr, &Bbva, -1);
	Hud->ButMercados();
	Hud->ButMalla();
	// Another user's page, with an id long enough for separators.
	Hud->AbrirUsuario(-1, TEXT("luis"), 1234567, 0);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 5);
	// No two windows share a place or a size, so values stored under the wrong index would show.
	const FVector2D Posiciones[] = {{-400, -300}, {-100, -250}, {20, -200}, {-300, -100}, {60, -150}};
	const FVector2D Tamanos[] = {{500, 380}, {420, 360}, {400, 300}, {450, 320}, {380, 330}};
	for (int32 I = 0; I < 5; ++I)
	{
		Hud->VentanasAbiertas[I]->PonerTamano(Tamanos[I].X, Tamanos[I].Y);
		Hud->VentanasAbiertas[I]->Mover(Posiciones[I].X, Posiciones[I].Y);
	}
	// Minimised: saved with the geometry it had.
	Hud->VentanasAbiertas[2]->Minimizar();
	// Taken after the third window is minimised, so its state 2 belongs to what must come back.
	const TArray<FVentanaVista> Antes = Vista(Hud);
	ASSERT_EQ(Antes[4].IdUsuario, 1234567);

	const int32 Guardados = Juego->Guardados;
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButSave")));
	EXPECT_EQ(Juego->Guardados, Guardados + 1);
	const FDatosVentanas Set = Leido(Juego->VentanasValor2D);
	EXPECT_EQ(Set.Ventanas, 5);
	// The kinds follow the order of opening: chart, forum, markets, grid and user page.
	EXPECT_EQ(Set.Tipo, (TArray<int32>{1, 0, 3, 12, 6}));
	EXPECT_EQ(Set.IsMaxiMini, (TArray<int32>{0, 0, 2, 0, 0}));
	// A user page has no ISIN or market, so its name and id travel in those two fields, the id as
	// text without separators.
	EXPECT_EQ(Set.ISIN[4], TEXT("luis"));
	EXPECT_EQ(Set.Plaza[4], TEXT("1234567")) << "a plain number";
	EXPECT_EQ(Set.Plaza[1], TEXT("55"));
	EXPECT_FALSE(Set.ConfiXML[3].IsEmpty()) << "the grid's document";
	EXPECT_EQ(Juego->Ventanas2D.Tipo, Set.Tipo);

	// Through the file: the running instance only counts its saves, so a saving one writes the same state.
	UZendavoGameInstanceBP* Escritor = NewObject<UZendavoGameInstanceBP>();
	// Nothing else refers to this object, so it is rooted to keep the garbage collector from
	// taking it before the test ends; the same goes for the second one.
	Escritor->AddToRoot();
	Escritor->VentanasValor2D = Juego->VentanasValor2D;
	Escritor->GuardarPartida();
	UZendavoGameInstanceBP* Nuevo = NewObject<UZendavoGameInstanceBP>();
	Nuevo->AddToRoot();
	Nuevo->CargarPartida();
	EXPECT_EQ(Nuevo->VentanasValor2D, Juego->VentanasValor2D);

	// Goes through a copy of the list, because closing a window takes it out of the original.
	for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
	{
		V->ButCerrar();
	}
	ASSERT_TRUE(Hud->VentanasAbiertas.IsEmpty());
	Juego->VentanasValor2D = Nuevo->VentanasValor2D;
	Juego->SesionLista = false;
	Hud->RestauraVentanas();
	EXPECT_EQ(Vista(Hud), Antes);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 5);
	EXPECT_EQ(Hud->VentanasAbiertas[1]->Valor.ISIN, Bbva.ISIN);
	Escritor->RemoveFromRoot();
	Nuevo->RemoveFromRoot();
}

TEST_F(FConjuntos, SetLimitsEmptySetsAndNoSession)
{
	// Without a session: the login window, nothing saved.
	Juego->VentanasValor2D = TEXT("previo");
	const int32 Guardados = Juego->Guardados;
	Hud->ButSave();
	EXPECT_TRUE(Hud->VentanaLogin.IsValid());
	// The marker text shows that the old set was neither overwritten nor emptied.
	EXPECT_EQ(Juego->VentanasValor2D, TEXT("previo"));
	EXPECT_EQ(Juego->Guardados, Guardados);

	Juego->Logeado = 1;
	Hud->ButSave();
	FDatosVentanas Vacio = Leido(Juego->VentanasValor2D);
	// With a session, an empty desktop does save: a set of zero windows replaces the marker.
	EXPECT_EQ(Vacio.Ventanas, 0);
	EXPECT_TRUE(Vacio.Tipo.IsEmpty());
	EXPECT_TRUE(Vacio.GuardoPosVentana.IsEmpty());

	// Twelve windows: the first ten of the list.
	TArray<FString> Codigos;
	for (int32 I = 0; I < 12; ++I)
	{
		// The codes end in 00 to 11, so the saved list shows which windows were left out as well
		// as how many.
		const FString Codigo = FString::Printf(TEXT("ES00000000%02d"), I);
		Codigos.Add(Codigo);
		const FDatosGrafico V = Valor(*Codigo, *Codigo);
		Hud->AbrirGrafico(nullptr, &V, -1, 0);
	}
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 12);
	Hud->ButSave();
	const FDatosVentanas Diez = Leido(Juego->VentanasValor2D);
	EXPECT_EQ(Diez.Ventanas, 10);
	TArray<FString> Esperados = Codigos;
	// Drops the codes ending in 10 and 11, leaving 00 to 09.
	Esperados.SetNum(10);
	EXPECT_EQ(Diez.ISIN, Esperados);
	// The arrays are read by window index, so each one has to stop at ten together with the count.
	for (const TArray<int32>* Campo : {&Diez.Tipo, &Diez.IsMaxiMini, &Diez.FormatoDark, &Diez.DifYWid})
	{
		EXPECT_EQ(Campo->Num(), 10);
	}

	// The general forum and the own page save no value.
	for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
	{
		V->ButCerrar();
	}
	Juego->Personaje.NombreUser = TEXT("ana");
	Juego->Personaje.IdUser = 42;
	Hud->ButForo();
	Hud->ButTarjeta();
	Hud->ButSave();
	const FDatosVentanas Propios = Leido(Juego->VentanasValor2D);
	EXPECT_EQ(Propios.Tipo, (TArray<int32>{0, 6}));
	// Without a name and an id the own page differs from another user's page, which has the same
	// kind 6 but carries both.
	EXPECT_EQ(Propios.ISIN, (TArray<FString>{FString(), FString()}));
	EXPECT_EQ(Propios.Plaza, (TArray<FString>{FString(), FString()}));
}

TEST_F(FConjuntos, SavedUserIdsReadBackAsNumbers)
{
	Juego->Logeado = 1;
	struct FCaso
	{
		const TCHAR* Plaza;
		// The whole text must be a number once the separators are out: "12a" gives 0, not 12, and
		// 99999999999 gives 0 because it doesn't fit in 32 bits.
		int32 Id;
	};
	// Older builds wrote separators; anything else is no id.
	const FCaso Casos[] = {{TEXT("1234567"), 1234567}, {TEXT("1,234,567"), 1234567}, {TEXT(""), 0}, {TEXT("12a"), 0}, {TEXT("-5"), 0},
	    {TEXT("99999999999"), 0}};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Plaza).ToUtf8());
		FDatosVentanas Set;
		// Only the fields of a user page are filled in; the other arrays stay as the struct makes
		// them, and the restore has to manage with that.
		Set.Ventanas = 1;
		Set.Tipo = {6};
		Set.ISIN = {TEXT("luis")};
		Set.Plaza = {C.Plaza};
		Set.Nombre = {TEXT("luis")};
		FJsonObjectConverter::UStructToJsonObjectString(Set, Juego->VentanasValor2D);
		Juego->SesionLista = false;
		Hud->RestauraVentanas();
		// Nothing closes the window of the round before, so a count of one also shows that a
		// restore replaces what was open.
		ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
		EXPECT_EQ(Hud->VentanasAbiertas[0]->WindUser->IdUsuario, C.Id);
		EXPECT_EQ(Hud->VentanasAbiertas[0]->WindUser->NombreUsuario, TEXT("luis"));
	}
}

TEST_F(FConjuntos, ThreeDChartSetsRoundTripPerScene)
{
	UWorld* Mundo = FEngineLoop::Get().GetWorld();
	struct FMonitor
	{
		const TCHAR* Etiqueta;
		// The saved type is worked out from this class. With none set the type is 10, as for
		// "graficowork2" in both scenes.
		UClass* Clase;
		const TCHAR* ISIN;
	};
	// The tags mix upper and lower case because the match has to ignore it, and "Pantalla"
	// contains neither tag word, so it must be left out of both sets.
	const FMonitor Monitores[] = {{TEXT("Grafico1"), Hud->ClaseTicks.Get(), TEXT("ES0113900J37")},
	    {TEXT("GraficoWork1"), Hud->ClaseInfo.Get(), TEXT("ES0113211835")}, {TEXT("Pantalla"), Hud->ClaseChat.Get(), TEXT("ES0173516115")},
	    {TEXT("graficowork2"), nullptr, TEXT("ES0144580Y14")}, {TEXT("GRAFICO3"), Hud->ClaseGrafico.Get(), TEXT("ES0148396007")}};
	for (const FMonitor& M : Monitores)
	{
		AGraficoStockActor* A = Mundo->SpawnActor<AGraficoStockActor>();
		ASSERT_NE(A, nullptr);
		A->Tags.Add(FName(M.Etiqueta));
		A->ISIN = M.ISIN;
		A->Plaza = TEXT("55");
		A->MyWidgetGra = NewObject<UWidgetComponent>(A);
		A->MyWidgetGra->WidgetClass = M.Clase;
		Juego->GraficosMundo.Add(A);
	}
	// Untagged monitors are skipped.
	Juego->GraficosMundo.Add(Mundo->SpawnActor<AGraficoStockActor>());

	struct FEscena
	{
		int32 Modo;
		// A pointer to a member, so that one loop can read a different string of the game instance
		// for each scene.
		FString UZendavoGameInstance::*Destino;
		TArray<FString> Nombres;
		TArray<int32> Tipos;
	};
	const FEscena Escenas[] = {
	    // A value's level: every monitor whose tag names a chart; "GraficoWork" contains "Grafico".
	    {5, &UZendavoGameInstance::VentanasValorDef, {TEXT("Grafico1"), TEXT("GraficoWork1"), TEXT("graficowork2"), TEXT("GRAFICO3")},
	        {2, 7, 10, 1}},
	    // The office: its own tag word, and the information content counts as the monitor's own chart.
	    {3, &UZendavoGameInstance::VentanasWorkDef, {TEXT("GraficoWork1"), TEXT("graficowork2")}, {10, 10}},
	};
	FOutputDeviceNull Nulo;
	for (const FEscena& E : Escenas)
	{
		SCOPED_TRACE(E.Modo);
		Juego->Modo = E.Modo;
		// Both sets are emptied in each round, so text found in the other scene's set could only
		// come from this save.
		Juego->VentanasValorDef.Empty();
		Juego->VentanasWorkDef.Empty();
		const int32 Guardados = Juego->Guardados;
		// Called by name through reflection, so the function has to stay exposed under this name;
		// the direct call at the end of the test wouldn't show that.
		ASSERT_TRUE(Hud->CallFunctionByNameWithArguments(TEXT("ButSave3d"), Nulo, nullptr, true));
		EXPECT_EQ(Juego->Guardados, Guardados + 1);
		FDatosActorGra Set;
		ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Juego->*E.Destino, &Set));
		EXPECT_EQ(Set.Actores, E.Nombres.Num());
		EXPECT_EQ(Set.Nombre, E.Nombres);
		EXPECT_EQ(Set.Tipo, E.Tipos);
		for (const TArray<int32>* Campo : {&Set.Intradia, &Set.FormatoDark, &Set.FormatoLarge, &Set.TipoGrafico})
		{
			EXPECT_EQ(Campo->Num(), Set.Actores);
		}
		EXPECT_EQ(Set.Desde.Num(), Set.Actores);
		EXPECT_TRUE(Set.GuardoPosVentana.IsEmpty());
		EXPECT_EQ(Juego->ActoresGuardados.Nombre, E.Nombres);
		// The other scene's set is untouched.
		EXPECT_TRUE((E.Modo == 5 ? Juego->VentanasWorkDef : Juego->VentanasValorDef).IsEmpty());
	}
	// Any other scene saves the settings and changes no set.
	Juego->Modo = 7;
	Juego->VentanasValorDef = TEXT("valor");
	const int32 Guardados = Juego->Guardados;
	Hud->ButSave3d();
	EXPECT_EQ(Juego->Guardados, Guardados + 1);
	// The marker stays although the save counter has gone up, so only the set is skipped.
	EXPECT_EQ(Juego->VentanasValorDef, TEXT("valor"));
}
