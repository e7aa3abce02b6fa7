/*
 * Checks how levels are named, read from files and travelled to. The name tests call the resolver
 * and the address parser directly, with no loop running. The file tests load a good level and then
 * faulty ones, and expect either a refusal that leaves the current world alone or a load with
 * warnings. The joining tests open a network address from the running level and tick until a new
 * world appears or the game instance records a failure. World pointers serve as the sign of
 * travel: the same pointer means the level was kept.
 */
#include "EngineTestClasses.h"

#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/ShapeComponent.h"
#include "Engine/GameFramework/GameModeBase.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/LevelLoader.h"
#include "Engine/GameFramework/StaticMeshActor.h"
#include "Engine/Loop/Engine.h"

#include <arpa/inet.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

TEST(LevelNames, ResolveByPathFolderOrShortName)
{
	struct FCase
	{
		const char* Name;
		// Null when the name must be refused; the resolver then has to leave an error text.
		const char* Package;
	};
	// A level is found by its full path in another letter case, with an object suffix after the
	// dot, by its folder or by its short name. Options after a question mark are ignored, so
	// "TestLevel?Sala=1" gives /Game/Test/TestLevel. A path that climbs with ".." is refused.
	const FCase Cases[] = {
	    {"/Game/Bolsas/BolsaMadrid/level/BolsaMadrid", "/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"},
	    {"/game/bolsas/bolsamadrid/Level/BolsaMadrid", "/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"},
	    {"/Game/Bolsas/BolsaMadrid/level/BolsaMadrid.BolsaMadrid", "/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"},
	    {"/Game/Bolsas/BolsaMadrid", "/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"},
	    {"BolsaMadrid", "/Game/Bolsas/BolsaMadrid/level/BolsaMadrid"},
	    {"TestLevel?Sala=1", "/Game/Test/TestLevel"},
	    {"/Game/Bolsas/Nope", nullptr},
	    {"/Game/../Test/TestLevel", nullptr},
	    {"Nope", nullptr},
	    {"", nullptr},
	};
	for (const FCase& C : Cases)
	{
		FLevelEntry Entry;
		FString Error;
		const bool bFound = KalvLevels::ResolveLevel(FString(C.Name), Entry, Error);
		EXPECT_EQ(bFound, C.Package != nullptr) << C.Name;
		if (bFound && C.Package)
		{
			EXPECT_EQ(Entry.PackageName.ToUtf8(), C.Package) << C.Name;
		}
		else if (!bFound)
		{
			EXPECT_FALSE(Error.IsEmpty()) << C.Name;
		}
	}
}

TEST(LevelNames, NetworkAddressesNeedAHostAndAPort)
{
	struct FCase
	{
		const char* Url;
		bool bAddress;
		const char* Host;
		int32 Port;
		const char* Options;
	};
	// Ports run from 1 to 65535, so 0 and 65536 fail. Text after the question mark becomes the
	// options, and the brackets around an IPv6 host are taken off. Without brackets a second colon
	// is refused, as in "1:2:3", and so is a host that holds a space or begins with a dash.
	const FCase Cases[] = {
	    {"127.0.0.1:7777", true, "127.0.0.1", 7777, ""},
	    {"rooms.example.net:80?Sala Madrid", true, "rooms.example.net", 80, "Sala Madrid"},
	    {"[::1]:7777", true, "::1", 7777, ""},
	    {"127.0.0.1:0", false, "", 0, ""},
	    {"127.0.0.1:65536", false, "", 0, ""},
	    {":7777", false, "", 0, ""},
	    {"host:80a", false, "", 0, ""},
	    {"a b:80", false, "", 0, ""},
	    {"-x:80", false, "", 0, ""},
	    {"/Game/Test/TestLevel", false, "", 0, ""},
	    {"1:2:3", false, "", 0, ""},
	};
	for (const FCase& C : Cases)
	{
		FString Host;
		int32 Port = 0;
		FString Options;
		ASSERT_EQ(KalvLevels::ParseNetworkAddress(FString(C.Url), Host, Port, Options), C.bAddress) << C.Url;
		// The outputs are compared for accepted addresses alone; what a refused one leaves in them
		// is not checked.
		if (C.bAddress)
		{
			EXPECT_EQ(Host.ToUtf8(), C.Host);
			EXPECT_EQ(Port, C.Port);
			EXPECT_EQ(Options.ToUtf8(), C.Options);
		}
	}
}

TEST_F(FEngineWorldTest, LevelFileSetsPropertiesComponentsAndMaterials)
{
	// SetUp has already loaded the test level, so the report describes that load.
	const FLevelLoadReport& Report = FEngineLoop::Get().GetLastLevelReport();
	EXPECT_TRUE(Report.Warnings.IsEmpty()) << (Report.Warnings.IsEmpty() ? std::string() : Report.Warnings[0].ToUtf8());
	EXPECT_EQ(Report.ActorsSpawned, 8);
	EXPECT_EQ(Report.GameModeClass, TEXT("AGameModeBase"));

	AKalvTestTicker* Slow = Find<AKalvTestTicker>(TEXT("RelojLento"));
	ASSERT_TRUE(Slow);
	EXPECT_FLOAT_EQ(Slow->Interval, 1.f);
	EXPECT_EQ(Slow->Etiqueta, TEXT("lento"));
	EXPECT_EQ(Slow->Tags, (TArray<FName>{FName(TEXT("RelojLento"))}));

	AStaticMeshActor* Screen = Find<AStaticMeshActor>(TEXT("Pantalla"));
	ASSERT_TRUE(Screen);
	EXPECT_TRUE(Screen->GetActorLocation().Equals(FVector(400.0, 0.0, 100.0)));
	UStaticMeshComponent* Mesh = Screen->GetStaticMeshComponent();
	ASSERT_TRUE(Mesh->GetStaticMesh());
	EXPECT_EQ(Mesh->GetMaterialSlotNames(), (TArray<FName>{FName(TEXT("Pantalla")), FName(TEXT("Marco"))}));
	// Slot indices follow the order of the names, so Marco, the second, has index 1.
	EXPECT_EQ(Mesh->GetMaterialIndex(FName(TEXT("Marco"))), 1);
	ASSERT_TRUE(Mesh->GetMaterial(0));
	EXPECT_EQ(Mesh->GetMaterial(0)->GetName(), TEXT("M_Prueba"));
	// A slot with a name but no material gives null rather than a default.
	EXPECT_EQ(Mesh->GetMaterial(1), nullptr);
	// The bounds are in world space: the centre (400, 0, 100) with 50 to each side gives X from
	// 350 to 450, Y from -50 to 50 and Z from 50 to 150.
	EXPECT_TRUE(Mesh->Bounds.GetBox().Equals(FBox(FVector(350.0, -50.0, 50.0), FVector(450.0, 50.0, 150.0))));

	UBoxComponent* Box = Cast<UBoxComponent>(Find<AActor>(TEXT("Puerta"))->GetRootComponent());
	ASSERT_TRUE(Box);
	EXPECT_TRUE(Box->GetUnscaledBoxExtent().Equals(FVector(100.0)));
	// The mode is the plain AGameModeBase, yet its HUD class is the test's own.
	EXPECT_EQ(UGameplayStatics::GetGameMode(World())->HUDClass.Get(), AKalvTestHUD::StaticClass());
}

namespace
{
	// A content folder of its own, for levels a test writes.
	class FScratchContent
	{
	public:
		FScratchContent()
		{
			// The process id keeps test processes that run side by side out of each other's
			// folder. Two objects in one process would share it, so use one at a time.
			Dir = std::filesystem::temp_directory_path() / ("kalv-levels-" + std::to_string(::getpid()));
			std::filesystem::create_directories(Dir / "Niveles");
			FPaths::SetContentDirOverride(FString(Dir.string()));
		}
		~FScratchContent()
		{
			// The override is cleared before the folder goes, so paths stop pointing at it first.
			FPaths::SetContentDirOverride(FString());
			// With an error code remove_all reports a failure instead of throwing, which matters
			// in a destructor.
			std::error_code Ignored;
			std::filesystem::remove_all(Dir, Ignored);
		}
		// The temporary stream closes at the end of the statement, so the text is on disk when
		// this returns. The folder must exist already; the constructor makes Niveles.
		void Write(const std::string& Relative, const std::string& Text) { std::ofstream(Dir / Relative) << Text; }

	private:
		std::filesystem::path Dir;
	};
}

TEST(LevelFiles, BadFilesAreRefusedOrTrimmedWithoutLosingTheLevel)
{
	FScratchContent Content;
	Content.Write("Niveles/Bueno.level.json", R"({ "actors": [ { "class": "AKalvTestTicker", "name": "Uno", "tags": ["Uno"] } ] })");
	// Cut off in the middle, so it is not JSON at all. Lista below is valid JSON, but its actors
	// are an object where a list is expected.
	Content.Write("Niveles/Roto.level.json", R"({ "actors": [ { "class": "AKalvTestTicker", )");
	Content.Write("Niveles/Lista.level.json", R"({ "actors": { "class": "AKalvTestTicker" } })");
	// One file with many faults: an unknown mode, key, class, property and component, an entry
	// without a class, a short location, a tag that is a number, values of the wrong type or size,
	// and a repeated name. The expected warnings below name them one by one.
	Content.Write("Niveles/Mezcla.level.json", R"({
		"gameMode": "ANoSuchMode", "colour": 3,
		"actors": [
			{ "class": "ANoSuchActor", "name": "Fantasma" },
			{ "name": "SinClase" },
			{ "class": "AKalvTestTicker", "name": "Dos", "location": [1, 2], "tags": ["Dos", 7],
			  "properties": { "Interval": "pronto", "Nada": 1, "ComponentInterval": 0.5, "Ticks": 99999999999 },
			  "components": { "Counter": { "ComponentTags": ["Contador"] }, "NoHay": {} } },
			{ "class": "AKalvTestTicker", "name": "Dos" }
		] })");

	FEngineLoopSettings Settings;
	FString Error;
	// This test has no fixture, so it starts the loop itself and must call Exit at the end.
	ASSERT_TRUE(FEngineLoop::Get().Init(Settings, Error));
	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("Bueno"), FString(), Error)) << Error.ToUtf8();
	UWorld* Good = FEngineLoop::Get().GetWorld();
	// A weak pointer does not keep the actor alive, so it shows whether a failed travel destroyed
	// the old level's actors.
	TWeakObjectPtr<AActor> Uno = UGameplayStatics::GetActorOfClass(Good, AKalvTestTicker::StaticClass());
	ASSERT_TRUE(Uno.IsValid());

	TArray<ETravelFailure::Type> Failures;
	GEngine->OnTravelFailure().AddLambda([&Failures](UWorld*, ETravelFailure::Type Type, const FString&) { Failures.Add(Type); });
	for (const TCHAR* Bad : {TEXT("Roto"), TEXT("Lista"), TEXT("NoExiste")})
	{
		// OpenLevel asks for the travel and the next tick attempts it, so the failure is looked
		// for after the tick.
		UGameplayStatics::OpenLevel(Good, FName(Bad));
		FEngineLoop::Get().Tick(0.1f);
		EXPECT_EQ(FEngineLoop::Get().GetWorld(), Good) << FString(Bad).ToUtf8();
		EXPECT_TRUE(Uno.IsValid());
	}
	EXPECT_EQ(Failures.Num(), 3);
	// Called directly, the load reports its failure through the result and the error text.
	EXPECT_FALSE(FEngineLoop::Get().LoadLevel(TEXT("Roto"), FString(), Error));
	EXPECT_TRUE(Error.Contains(TEXT("not valid JSON"))) << Error.ToUtf8();

	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("Mezcla"), FString(), Error)) << Error.ToUtf8();
	const FLevelLoadReport& Report = FEngineLoop::Get().GetLastLevelReport();
	// Of the four entries two have a usable class. The second Dos still spawns, with a warning
	// about its name.
	EXPECT_EQ(Report.ActorsSpawned, 2);
	EXPECT_EQ(Report.GameModeClass, TEXT("AGameModeBase"));
	auto Mentions = [&Report](const TCHAR* Text)
	{ return Report.Warnings.ContainsByPredicate([Text](const FString& W) { return W.Contains(Text); }); };
	for (const TCHAR* Expected : {TEXT("ANoSuchMode"), TEXT("colour"), TEXT("ANoSuchActor"), TEXT("has no class"), TEXT("\"location\""),
	         TEXT("tag that is not a text"), TEXT("property Interval"), TEXT("no property Nada"), TEXT("out of range"),
	         TEXT("no component NoHay"), TEXT("another actor has the name Dos")})
	{
		EXPECT_TRUE(Mentions(Expected)) << FString(Expected).ToUtf8();
	}
	AKalvTestTicker* Dos =
	    Cast<AKalvTestTicker>(UGameplayStatics::GetActorOfClass(FEngineLoop::Get().GetWorld(), AKalvTestTicker::StaticClass()));
	ASSERT_TRUE(Dos);
	EXPECT_EQ(Dos->GetName(), TEXT("Dos"));
	// "pronto" is not a number, so Interval keeps its default of 0, while the valid
	// ComponentInterval beside it is applied.
	EXPECT_FLOAT_EQ(Dos->Interval, 0.f);
	EXPECT_FLOAT_EQ(Dos->ComponentInterval, 0.5f);
	// 99999999999 is above the int32 maximum of 2147483647, so the value is dropped rather than
	// cut to fit.
	EXPECT_EQ(Dos->Ticks, 0);
	// Two numbers do not make a location, so the actor stays at the origin. In the tags, 7 is
	// dropped and "Dos" kept.
	EXPECT_TRUE(Dos->GetActorLocation().IsZero());
	EXPECT_EQ(Dos->Tags, (TArray<FName>{FName(TEXT("Dos"))}));
	EXPECT_TRUE(Dos->Counter->ComponentHasTag(FName(TEXT("Contador"))));
	FEngineLoop::Get().Exit();
}

namespace
{
	// A loopback port nothing listens on, or one that listens when asked.
	int OpenSocket(bool bListen, int& OutPort)
	{
		const int Socket = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		// Port 0 lets the system pick a free port; getsockname then reads back which one it chose.
		Address.sin_port = 0;
		::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		socklen_t Len = sizeof(Address);
		::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Len);
		OutPort = ntohs(Address.sin_port);
		if (bListen)
		{
			::listen(Socket, 1);
			// The caller owns this descriptor and must close it. Without listening the socket is
			// closed here, the result is -1 and just the port number is of use.
			return Socket;
		}
		::close(Socket);
		return -1;
	}
}

namespace
{
	// Ticks until Done holds, bounded in real time: a host name is looked up on a thread of its
	// own and a connect is answered by the system, neither of which a count of frames waits for.
	template <typename FDone>
	bool TickUntil(FDone Done, double Seconds = 15.0)
	{
		// The steady clock does not jump when the system time is changed, so the limit holds.
		const auto Until = std::chrono::steady_clock::now() + std::chrono::duration<double>(Seconds);
		// Done is asked before the time limit, so a condition that already holds returns true
		// without a tick.
		while (!Done())
		{
			if (std::chrono::steady_clock::now() >= Until)
			{
				return false;
			}
			FEngineLoop::Get().Tick(0.02f);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return true;
	}
}

TEST_F(FEngineWorldTest, JoiningAServerThatIsNotThereRaisesTheNetworkFailure)
{
	GEngine->OnNetworkFailure().AddUObject(Instance(), &UKalvTestGameInstance::OnFailure);
	int32 TravelFailures = 0;
	GEngine->OnTravelFailure().AddLambda([&TravelFailures](UWorld*, ETravelFailure::Type, const FString&) { ++TravelFailures; });
	UWorld* Level = World();
	int Port = 0;
	// The result is dropped because there is no open socket to close; a connection to this port is
	// refused.
	OpenSocket(false, Port);
	// A numeric address is tried at once; a host name is looked up first, off the game thread.
	int32 Expected = 0;
	for (const TCHAR* Host : {TEXT("127.0.0.1"), TEXT("localhost")})
	{
		const FString Address = FString::Printf(TEXT("%s:%d"), Host, Port);
		UGameplayStatics::OpenLevel(Level, FName(Address), true, TEXT("Sala 1"));
		++Expected;
		// The wait accepts a count at or above the expected one; the exact check after it catches
		// a failure that is reported twice.
		EXPECT_TRUE(TickUntil([&] { return Instance()->Failures >= Expected; })) << Address.ToUtf8();
		EXPECT_EQ(Instance()->Failures, Expected);
		EXPECT_TRUE(Instance()->LastFailure.Contains(Address)) << Instance()->LastFailure.ToUtf8();
		// A failed join raises the travel failure as well as the network failure, once each per
		// attempt.
		EXPECT_EQ(TravelFailures, Expected);
		EXPECT_EQ(World(), Level);
		EXPECT_FALSE(FEngineLoop::Get().IsConnecting());
	}

	// A port out of range cannot even be tried: the failure comes on the next frame.
	UGameplayStatics::OpenLevel(Level, FName(TEXT("127.0.0.1:99999")));
	FEngineLoop::Get().Tick(0.02f);
	EXPECT_EQ(Instance()->Failures, Expected + 1);
	EXPECT_EQ(World(), Level);

	// The engine's disconnect handling goes back to the default level.
	GEngine->HandleDisconnect(Level, nullptr);
	FEngineLoop::Get().Tick(0.02f);
	EXPECT_NE(World(), Level);
	EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World()), TEXT("TestLevel"));
}

TEST_F(FEngineWorldTest, JoiningAServerThatAnswersOpensTheLevelItsOptionsName)
{
	GEngine->OnNetworkFailure().AddUObject(Instance(), &UKalvTestGameInstance::OnFailure);
	int Port = 0;
	// Nothing calls accept: the system completes the handshake for a listening socket by itself,
	// and that is enough for the join to count as answered.
	const int Listener = OpenSocket(true, Port);
	ASSERT_GE(Listener, 0);
	UWorld* Level = World();
	UGameplayStatics::OpenLevel(Level, FName(FString::Printf(TEXT("127.0.0.1:%d"), Port)), true, TEXT("Map=/Game/Test/TestLevel"));
	// Stops on a failure too, so a broken join shows at once instead of after the full wait. The
	// listener stays open until the wait is over.
	EXPECT_TRUE(TickUntil([&] { return World() != Level || Instance()->Failures > 0; }));
	::close(Listener);
	EXPECT_EQ(Instance()->Failures, 0);
	// The level opened is the same map as before, so the new world pointer is what proves that
	// travel took place.
	EXPECT_NE(World(), Level);
	EXPECT_EQ(UGameplayStatics::GetCurrentLevelName(World()), TEXT("TestLevel"));
}

TEST_F(FEngineWorldTest, JoiningAServerThatAnswersWithNoLevelNamedOpensTheOwnLevelAgain)
{
	GEngine->OnNetworkFailure().AddUObject(Instance(), &UKalvTestGameInstance::OnFailure);
	int Port = 0;
	const int Listener = OpenSocket(true, Port);
	ASSERT_GE(Listener, 0);
	UWorld* Level = World();
	// Copied before the travel, since the old world may be gone when the names are compared.
	const FString Own = Level->GetMapPackageName();
	UGameplayStatics::OpenLevel(Level, FName(FString::Printf(TEXT("127.0.0.1:%d"), Port)), true, TEXT("Sala 1"));
	EXPECT_TRUE(TickUntil([&] { return World() != Level || Instance()->Failures > 0; }));
	::close(Listener);
	EXPECT_EQ(Instance()->Failures, 0);
	EXPECT_NE(World(), Level);
	EXPECT_EQ(World()->GetMapPackageName(), Own);
	// Options that name no map are not lost: they become the travel options of the reopened level.
	EXPECT_EQ(World()->GetTravelOptions(), TEXT("Sala 1"));
}
