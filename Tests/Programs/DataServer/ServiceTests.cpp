/*
 * Checks how a server is set up: the command line read into Options, and a database file that
 * outlives the Service that opened it. The file tests switch off InMemory, open the same path more
 * than once in separate scopes, and delete the file before and after themselves.
 */
#include <unistd.h>

#include <filesystem>

#include "TestSupport.h"

namespace DataServerTest
{
	namespace
	{

		// Keeps its own error string, so a caller that expects success can leave the pointer out.
		std::optional<Options> Parse(std::vector<std::string> args, std::string* error = nullptr)
		{
			std::string e;
			auto o = ParseOptions(args, e);
			if (error)
				*error = e;
			return o;
		}

		TEST(DataServerOptions, FlagsAndTheirChecks)
		{
			// Mixes the two spellings of a flag with a value, "--seed=42" and "--port 0", in one
			// command line.
			const auto o = Parse({"--port", "0", "--memory", "--seed=42", "--now", "16/12/2026 11:00:00", "--frozen-clock", "--fault-drop",
			    "0.25", "--fault-reorder-ms=1500", "--quiet", "--demo-password", "pw"});
			ASSERT_TRUE(o);
			EXPECT_EQ(o->Port, 0);
			EXPECT_TRUE(o->InMemory);
			EXPECT_EQ(o->Seed, 42u);
			EXPECT_EQ(*o->StartTime, Wednesday11());
			EXPECT_TRUE(o->FrozenClock);
			EXPECT_EQ(o->Faults.Drop, 0.25);
			EXPECT_EQ(o->Faults.ReorderMs, 1500);
			EXPECT_FALSE(o->LogRequests);
			EXPECT_EQ(*o->DemoPassword, "pw");

			const auto defaults = Parse({});
			ASSERT_TRUE(defaults);
			EXPECT_FALSE(defaults->Faults.Any());
			EXPECT_FALSE(defaults->DemoPassword);

			// In order: a port above 65535, a missing value, a probability above 1, a value that
			// is no number, an unreadable time, a frozen clock without --now, a value on a plain
			// switch, an unknown flag, a stray word and zero threads.
			for (const std::vector<std::string>& bad :
			    std::vector<std::vector<std::string>>{{"--port", "70000"}, {"--port"}, {"--fault-drop", "1.5"}, {"--fault-500", "x"},
			        {"--now", "yesterday"}, {"--frozen-clock"}, {"--memory=1"}, {"--nope"}, {"stray"}, {"--threads", "0"}})
			{
				std::string error;
				EXPECT_FALSE(Parse(bad, &error)) << bad[0];
				EXPECT_FALSE(error.empty());
			}
			std::string error;
			EXPECT_FALSE(Parse({"--demo-password="}, &error));
			EXPECT_EQ(Parse({"--kdf-iterations", "secret-looking"}, &error), std::nullopt);
		}

		TEST(DataServerService, DatabaseFileKeepsTheAccountAcrossStarts)
		{
			// The process id in the name keeps test runs at the same time from sharing a file.
			const std::filesystem::path path =
			    std::filesystem::temp_directory_path() / ("dataserver-test-" + std::to_string(getpid()) + ".db");
			std::filesystem::remove(path);
			Options o = TestOptions();
			o.InMemory = false;
			o.DatabasePath = path.string();
			// Without a password in the options the first start has to generate one, which is what
			// this test follows.
			o.DemoPassword.reset();
			std::string password;
			{
				// The scope destroys the first service before the second opens the same file, as a
				// real restart would.
				auto first = MakeService(Wednesday11(), o);
				ASSERT_TRUE(first->GeneratedDemoPassword());
				password = *first->GeneratedDemoPassword();
				EXPECT_GE(password.size(), 16u);
			}
			{
				auto second = MakeService(Wednesday11(), o);
				EXPECT_FALSE(second->GeneratedDemoPassword()); // shown once, on the start that made it
				const Reply r = second->Handle(Post("/Login?Estado=LogUnreal&Nombre=demo&Contra=" + password + "&Version=112"));
				EXPECT_NE(r.Body, "1[");
				EXPECT_EQ(second->Data().Favourites(second->DemoUserId()).size(), 5u); // seeded once, not twice
			}
			// SQLite may leave "-wal" and "-shm" files beside the database; the empty suffix is
			// the database itself. Removing a file that is not there is no error.
			for (const char* suffix : {"", "-wal", "-shm"})
				std::filesystem::remove(path.string() + suffix);
		}

		TEST(DataServerService, RefusesADatabaseFromANewerServer)
		{
			const std::filesystem::path path =
			    std::filesystem::temp_directory_path() / ("dataserver-newer-" + std::to_string(getpid()) + ".db");
			std::filesystem::remove(path);
			{
				// user_version is a number SQLite stores in the file itself, so it is still there
				// when the service opens the path after this scope has closed it.
				Database db(path.string());
				db.Exec("PRAGMA user_version = 99");
			}
			Options o = TestOptions();
			o.InMemory = false;
			o.DatabasePath = path.string();
			EXPECT_THROW(MakeService(Wednesday11(), o), DatabaseError);
			for (const char* suffix : {"", "-wal", "-shm"})
				std::filesystem::remove(path.string() + suffix);
		}

	} // namespace
} // namespace DataServerTest
