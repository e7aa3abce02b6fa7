/*
 * Saves a filled game instance, starts another one from the same folder and compares the two,
 * covering what must come back, what must stay out of the file and what happens when the file is
 * missing or broken. Each test first creates the folder guard, since instances use the saved
 * folder and credential store it sets globally. Saving and Init communicate only through that
 * folder. Instances are rooted on creation and must be released by the test.
 */
#include "SessionTestSupport.h"

#include "Engine/GameFramework/LocalPlayer.h"
#include "Engine/Platform/CredentialStore.h"
#include "Engine/Platform/SaveGameStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
	// Saves and credentials go to a folder of the test's own.
	class FCarpetaGuardado
	{
	public:
		// The process id keeps simultaneous runs apart, and clearing the folder first removes what
		// an earlier process with the same id may have left. The file backend makes passwords land
		// in a file instead of the system's own store.
		FCarpetaGuardado()
		{
			Carpeta = std::filesystem::temp_directory_path() / ("kalv-session-" + std::to_string(::getpid()));
			std::filesystem::remove_all(Carpeta);
			std::filesystem::create_directories(Carpeta);
			FPaths::SetSavedDirOverride(FString(Carpeta.string()));
			FCredentialStore::SetBackendForTests(ECredentialBackend::File);
		}
		// Undoes both global settings before deleting the folder, so nothing keeps pointing at a
		// path that is gone.
		~FCarpetaGuardado()
		{
			FPaths::SetSavedDirOverride(FString());
			FCredentialStore::SetBackendForTests(ECredentialBackend::Auto);
			std::filesystem::remove_all(Carpeta);
		}

	private:
		std::filesystem::path Carpeta;
	};

	UZendavoGameInstance* NuevoJuego()
	{
		// Creates the derived class but hands it out as the base: saving is implemented by the
		// derived one, and the native class alone saves nothing.
		UZendavoGameInstance* Juego = NewObject<UZendavoGameInstance>(nullptr, UZendavoGameInstanceBP::StaticClass());
		// Rooting keeps the garbage collector away, since a local pointer does not count as a
		// reference. Every caller has to pair it with RemoveFromRoot.
		Juego->AddToRoot();
		return Juego;
	}

	void Rellena(UZendavoGameInstance& J)
	{
		J.Personaje.NombreUser = TEXT("Ana Pérez");
		J.Personaje.IdUser = 4021;
		J.Personaje.Icono = TEXT("https://web/fotos/4021.jpg");
		J.Personaje.AvatarPelo = 3;
		J.Personaje.TrEsp = 1;
		J.Personaje.Email = TEXT("ana@ejemplo.es");
		// The quote, ampersand and equals sign would damage a JSON or form text if written without
		// escaping, so the password must come back character for character.
		J.Pass = TEXT("s3creta\"&ik=1");
		// The default is true, so a lost field shows up; the server id likewise differs from its
		// default of -1.
		J.AutoLogin = false;
		J.ZendavoVariables.Entrada = 2;
		J.ZendavoVariables.EscalaDPI = 1.25f;
		J.ZendavoVariables.ServerID = 100;
		J.ZendavoVariables.PrimeraVez = false;
		J.ZendavoVariables.VentanaPosi = FVector2D(120.0, -1.0);
		J.VentanasWorkDef = TEXT("{\"actores\": 1}");
		J.VentanasValorDef = TEXT("{\"actores\": 2}");
		// JSON kept as plain text inside the JSON save: its quotes and line break need escaping
		// and must return unchanged.
		J.VentanasValor2D = TEXT("{\"ventanas\": 3,\n\"iSIN\": [\"ES0113900J37\"]}");
		J.BuscarValoresGuardo = TEXT("{\"ventanas\": 1}");
		J.BuscarUsuarioGuardo = TEXT("{\"ventanas\": 0}");
		FVentanasDef* Apariencias[] = {&J.VenMercadoIns, &J.VenCarteraIns, &J.VenChatIns, &J.VenAlarmasIns, &J.VenGraficoIns,
		    &J.VenTicksIns, &J.VenUserIns, &J.VenNoticiasIns, &J.VenTecnicoIns, &J.VenInfoIns};
		// The number and text are unique to each appearance, so two windows swapped on saving or
		// loading would be noticed even where Fondo and Fuente repeat.
		for (int32 I = 0; I < 10; ++I)
		{
			Apariencias[I]->Fondo = I % 2;
			Apariencias[I]->Fuente = I % 3;
			Apariencias[I]->Para1Int = I;
			Apariencias[I]->Para1String = FString::Printf(TEXT("v%d"), I);
		}
		J.ServerNombre = TEXT("Sala Ibex");
		J.ServerID = 100;
		J.IkUser = TEXT("clave-de-sesion");
	}
}

TEST(Partida, SavedStateComesBackAndThePasswordStaysOutOfTheFile)
{
	FCarpetaGuardado Carpeta;
	UZendavoGameInstance* Original = NuevoJuego();
	Rellena(*Original);
	Original->GuardarPartida();

	// Looks at the raw text of the save rather than a loaded object, because only there can a
	// secret written by mistake be seen. The server name is searched as well, to show that the
	// text really holds the state.
	FString Archivo;
	ASSERT_EQ(FSaveGameStore::Load(UZendavoGameInstanceBP::RanuraPartida, Archivo), FSaveGameStore::ELoadResult::Loaded);
	EXPECT_FALSE(Archivo.Contains(TEXT("s3creta"), ESearchCase::CaseSensitive));
	EXPECT_FALSE(Archivo.Contains(TEXT("clave-de-sesion"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(Archivo.Contains(TEXT("Sala Ibex"), ESearchCase::CaseSensitive));

	UZendavoGameInstance* Leido = NuevoJuego();
	// Init does the loading; until it runs the new instance has only its defaults. The password
	// must return although the file lacks it.
	Leido->Init();
	const UZendavoGameInstance& A = *Original;
	const UZendavoGameInstance& B = *Leido;
	EXPECT_TRUE(B.Pass.Equals(A.Pass, ESearchCase::CaseSensitive));
	EXPECT_TRUE(B.Personaje.NombreUser.Equals(A.Personaje.NombreUser, ESearchCase::CaseSensitive));
	EXPECT_EQ(B.Personaje.IdUser, 4021);
	EXPECT_EQ(B.Personaje.Icono, A.Personaje.Icono);
	EXPECT_EQ(B.Personaje.AvatarPelo, 3);
	EXPECT_EQ(B.Personaje.TrEsp, 1);
	EXPECT_EQ(B.Personaje.Email, A.Personaje.Email);
	EXPECT_FALSE(B.AutoLogin);
	EXPECT_EQ(B.ZendavoVariables.Entrada, 2);
	EXPECT_FLOAT_EQ(B.ZendavoVariables.EscalaDPI, 1.25f);
	EXPECT_EQ(B.ZendavoVariables.ServerID, 100);
	EXPECT_FALSE(B.ZendavoVariables.PrimeraVez);
	EXPECT_EQ(B.ZendavoVariables.VentanaPosi, FVector2D(120.0, -1.0));
	// Pointers to members run the same exact comparison over the six texts, and the streamed value
	// tells which one failed.
	for (const auto Campo :
	    {&UZendavoGameInstance::VentanasWorkDef, &UZendavoGameInstance::VentanasValorDef, &UZendavoGameInstance::VentanasValor2D,
	        &UZendavoGameInstance::BuscarValoresGuardo, &UZendavoGameInstance::BuscarUsuarioGuardo, &UZendavoGameInstance::ServerNombre})
	{
		EXPECT_TRUE((B.*Campo).Equals(A.*Campo, ESearchCase::CaseSensitive)) << (B.*Campo).ToUtf8();
	}
	for (const auto Campo : {&UZendavoGameInstance::VenMercadoIns, &UZendavoGameInstance::VenCarteraIns, &UZendavoGameInstance::VenChatIns,
	         &UZendavoGameInstance::VenAlarmasIns, &UZendavoGameInstance::VenGraficoIns, &UZendavoGameInstance::VenTicksIns,
	         &UZendavoGameInstance::VenUserIns, &UZendavoGameInstance::VenNoticiasIns, &UZendavoGameInstance::VenTecnicoIns,
	         &UZendavoGameInstance::VenInfoIns})
	{
		EXPECT_EQ((B.*Campo).Fondo, (A.*Campo).Fondo);
		EXPECT_EQ((B.*Campo).Fuente, (A.*Campo).Fuente);
		EXPECT_EQ((B.*Campo).Para1Int, (A.*Campo).Para1Int);
		EXPECT_EQ((B.*Campo).Para1String, (A.*Campo).Para1String);
	}
	EXPECT_EQ(B.ServerID, 100);
	// The session key is not part of the saved state.
	EXPECT_TRUE(B.IkUser.IsEmpty());
	Original->RemoveFromRoot();
	Leido->RemoveFromRoot();
}

TEST(Partida, AMissingOrBrokenSaveLeavesTheDefaults)
{
	FCarpetaGuardado Carpeta;
	UZendavoGameInstance* Nuevo = NuevoJuego();
	Nuevo->Init();
	EXPECT_TRUE(Nuevo->AutoLogin);
	EXPECT_EQ(Nuevo->ServerID, -1);

	// Three kinds of damage: text that is not JSON, JSON whose root is an array, and an object
	// with text where a number belongs. In each case the server id must stay at -1.
	for (const TCHAR* Roto : {TEXT("{no es json"), TEXT("[1, 2]"), TEXT("{\"serverID\": \"abc\", \"autoLogin\": false}")})
	{
		ASSERT_TRUE(FSaveGameStore::Save(UZendavoGameInstanceBP::RanuraPartida, Roto));
		UZendavoGameInstance* Juego = NuevoJuego();
		Juego->Init();
		EXPECT_EQ(Juego->ServerID, -1) << FString(Roto).ToUtf8();
		EXPECT_EQ(Juego->ZendavoVariables.GrafTamaYHome, 400);
		Juego->RemoveFromRoot();
	}
	Nuevo->RemoveFromRoot();
}

TEST(Partida, AnUnreadableSaveIsSetAsideAndLeftoversGoAtStart)
{
	FCarpetaGuardado Carpeta;
	const std::filesystem::path Dir(FSaveGameStore::GetSaveDir().ToUtf8());
	// The count of set-aside files carries over between rounds, because the folder is not emptied
	// and every broken save must remain: 1, 2 and then 3.
	int32 Apartados = 0;
	for (const TCHAR* Roto : {TEXT("{no es json"), TEXT("[1, 2]"), TEXT("{\"serverID\": \"abc\", \"autoLogin\": false}")})
	{
		ASSERT_TRUE(FSaveGameStore::Save(UZendavoGameInstanceBP::RanuraPartida, Roto));
		// Imitates a temporary credentials file left by an interrupted write; Init has to remove
		// it.
		std::ofstream(Dir / ".credentials.tmp-Qw12Er") << "password";
		UZendavoGameInstance* Juego = NuevoJuego();
		Juego->Init();
		EXPECT_FALSE(std::filesystem::exists(Dir / ".credentials.tmp-Qw12Er"));
		// The file is kept as it was, and the next save does not replace it.
		Juego->GuardarPartida();
		int32 Encontrados = 0;
		for (const auto& Entrada : std::filesystem::directory_iterator(Dir))
		{
			// Searching backwards from position 0 can match only at the start of the name, so this
			// adds 1 for each file beginning with the slot's name and the set-aside mark, whatever
			// follows.
			Encontrados +=
			    Entrada.path().filename().string().rfind(FString(UZendavoGameInstanceBP::RanuraPartida).ToUtf8() + ".corrupt-", 0) == 0;
		}
		EXPECT_EQ(Encontrados, ++Apartados) << FString(Roto).ToUtf8();
		Juego->RemoveFromRoot();
	}
	// A save that reads well stays where it is.
	UZendavoGameInstance* Bueno = NuevoJuego();
	// Reads the save written by the last round of the loop, so that call must stay for this check
	// to have a file.
	Bueno->Init();
	EXPECT_TRUE(FSaveGameStore::DoesSaveExist(UZendavoGameInstanceBP::RanuraPartida));
	Bueno->RemoveFromRoot();
}

TEST(Partida, OtherFunctionsCalledByName)
{
	FCarpetaGuardado Carpeta;
	UZendavoGameInstance* Juego = NuevoJuego();
	Juego->DeepLinkPendiente = TEXT("forosapp/ES0113900J37");
	// Calls by name go through the reflection lookup, and the result tells whether a function of
	// that name was found.
	EXPECT_TRUE(Juego->CallFunctionByNameWithArguments(TEXT("BorrarDeepLink")));
	EXPECT_TRUE(Juego->DeepLinkPendiente.IsEmpty());
	Juego->VenGraficoIns.Para1String = TEXT("{\"tipoGrafico\": 3}");
	EXPECT_TRUE(Juego->CallFunctionByNameWithArguments(TEXT("GuardarDefectoGrafico")));
	// The folder started empty, so the file can only come from storing the chart defaults, which
	// therefore writes the whole save.
	EXPECT_TRUE(FSaveGameStore::DoesSaveExist(UZendavoGameInstanceBP::RanuraPartida));
	// The native class has no save of its own: calling it by name does nothing.
	UZendavoGameInstance* Nativo = NewObject<UZendavoGameInstance>();
	EXPECT_FALSE(Nativo->CallFunctionByNameWithArguments(TEXT("GuardarPartida")));
	Nativo->GuardarPartida();
	Juego->RemoveFromRoot();
}

TEST(Partida, ALoginFillsBothNetIdsAndTheSaveKeepsTheLocalOne)
{
	FCarpetaGuardado Carpeta;
	UZendavoGameInstance* Juego = NuevoJuego();
	FString Error;
	// The player must exist before the login reply arrives, because the reply puts the id on it.
	const ULocalPlayer* Jugador = Juego->CreateInitialPlayer(Error);
	ASSERT_NE(Jugador, nullptr) << Error.ToUtf8();
	Juego->Pass = TEXT("s3creta");
	// A user record from the server that names an id of its own: the local one wins.
	ASSERT_TRUE(Juego->RespuestaLogin(TEXT("42[KEY123[[{\"myReplicatedId\": {\"type\": \"X\", \"id\": \"ajeno\"}}[1[2[1/1/2020 1:1:1[")
	                                      TEXT("1/1/2020 1:1:1[1/1/2020 1:1:1[0[0[0[0[0[0[0[0[0[0[a@b.c[Ana["),
	    0));
	const FUniqueNetIdRepl Local = Jugador->GetPreferredUniqueNetId();
	ASSERT_TRUE(Local.IsValid());
	EXPECT_EQ(Local.GetType(), FName(TEXT("NULL")));
	// A stable digest: the same for every run of this user, and neither the password nor the key.
	EXPECT_EQ(Local.ToString().Len(), 32);
	EXPECT_EQ(Local, Jugador->GetPreferredUniqueNetId());
	EXPECT_FALSE(Local.ToString().Contains(TEXT("s3creta")) || Local.ToString().Contains(TEXT("KEY123")));
	EXPECT_EQ(Juego->UserIDUnreal, Local);
	EXPECT_EQ(Juego->Personaje.MyReplicatedId, Local);

	UZendavoGameInstance* Leido = NuevoJuego();
	// Nothing in this test asks for a save, so the ids found here show that the login reply stored
	// them itself.
	Leido->Init();
	EXPECT_EQ(Leido->UserIDUnreal, Local);
	EXPECT_EQ(Leido->Personaje.MyReplicatedId, Local);
	// A save written before the ids were kept reads with them empty.
	ASSERT_TRUE(FSaveGameStore::Save(UZendavoGameInstanceBP::RanuraPartida, TEXT("{\"personaje\": {\"nombreUser\": \"Ana\"}}")));
	UZendavoGameInstance* Antiguo = NuevoJuego();
	Antiguo->Init();
	// The name proves that the short save was accepted; the absent ids simply stay invalid instead
	// of making the load fail.
	EXPECT_EQ(Antiguo->Personaje.NombreUser, TEXT("Ana"));
	EXPECT_FALSE(Antiguo->UserIDUnreal.IsValid());
	Juego->RemoveFromRoot();
	Leido->RemoveFromRoot();
	Antiguo->RemoveFromRoot();
}
