/*
 * Exercises the password store against a throwaway saved directory: round trips, file permissions,
 * log masking and the choice of backend. The fixture redirects the saved directory and forces the
 * file backend before each test, then undoes both. The backend, the directory override, the log's
 * list of secrets and the environment are process-wide, so whatever a test changes there has to be
 * put back. The last test switches to automatic choice and offers it three kinds of unusable bus.
 */
#include "Engine/Platform/CredentialStore.h"
#include "Engine/Platform/SaveGameStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
	namespace fs = std::filesystem;

	std::string ReadFile(const fs::path& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
	}

	// Passwords need an exact comparison: one that ignores case would accept a secret whose
	// letters came back in the wrong case.
	bool SameText(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::CaseSensitive); }

	// Sets an environment variable for the scope of a test.
	class FScopedEnv
	{
	public:
		// Name is kept as a pointer and used again by the destructor, so the text must outlive
		// this object; the tests pass literals.
		FScopedEnv(const char* InName, const char* Value) : Name(InName)
		{
			if (const char* Old = std::getenv(Name))
			{
				// The old value is copied, because the text getenv points at may change once the
				// variable is set.
				Previous = Old;
			}
			Value ? ::setenv(Name, Value, 1) : ::unsetenv(Name);
		}
		// The optional keeps a variable that was unset apart from one that was set but empty, so
		// each is restored as it was.
		~FScopedEnv() { Previous ? ::setenv(Name, Previous->c_str(), 1) : ::unsetenv(Name); }

	private:
		const char* Name;
		std::optional<std::string> Previous;
	};

	class CredentialStore : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// mkdtemp replaces the six X characters in place, so it needs a writable string, and
			// Template then holds the real directory name.
			std::string Template = (fs::temp_directory_path() / "kalv-cred-XXXXXX").string();
			ASSERT_NE(::mkdtemp(Template.data()), nullptr);
			Root = Template;
			FPaths::SetSavedDirOverride(FString(Root.string()));
			// Forcing the file backend keeps these tests away from the desktop user's own secret
			// service.
			FCredentialStore::SetBackendForTests(ECredentialBackend::File);
		}
		void TearDown() override
		{
			FCredentialStore::SetBackendForTests(ECredentialBackend::Auto);
			FPaths::SetSavedDirOverride(FString());
			fs::remove_all(Root);
		}
		fs::path CredentialFile() const { return fs::path(FCredentialStore::GetFilePath().ToUtf8()); }
		fs::path Root;
	};
}

TEST_F(CredentialStore, FileBackendRoundTrip)
{
	// Line breaks, quotes, equals signs and non-ASCII letters would upset a plain line-based file,
	// so they must survive the store's encoding.
	const FString Tricky = TEXT("p4ss wörd\n\"with\" = & spaces");
	ASSERT_TRUE(FCredentialStore::StorePassword(TEXT("Ana"), Tricky));
	// The third argument names a server. This entry is separate from Ana's default one, although
	// the user name differs in case alone.
	ASSERT_TRUE(FCredentialStore::StorePassword(TEXT("ana"), TEXT("other-server"), TEXT("srv2")));
	ASSERT_TRUE(FCredentialStore::StorePassword(TEXT("Luis"), TEXT("luis-pw")));

	FString Out;
	ASSERT_TRUE(FCredentialStore::LoadPassword(TEXT("ANA"), Out)); // user names match without regard to case
	EXPECT_TRUE(SameText(Out, Tricky));
	ASSERT_TRUE(FCredentialStore::LoadPassword(TEXT("Ana"), Out, TEXT("srv2")));
	EXPECT_TRUE(SameText(Out, TEXT("other-server")));

	// Storing again for the same account replaces the old password.
	ASSERT_TRUE(FCredentialStore::StorePassword(TEXT("Ana"), TEXT("changed")));
	ASSERT_TRUE(FCredentialStore::LoadPassword(TEXT("Ana"), Out));
	EXPECT_TRUE(SameText(Out, TEXT("changed")));

	FCredentialStore::Forget(TEXT("Ana"));
	// A marker value shows that a failed load leaves the output as it was.
	Out = TEXT("untouched");
	EXPECT_FALSE(FCredentialStore::LoadPassword(TEXT("Ana"), Out));
	EXPECT_TRUE(SameText(Out, TEXT("untouched")));
	EXPECT_TRUE(FCredentialStore::LoadPassword(TEXT("Ana"), Out, TEXT("srv2")));
	EXPECT_TRUE(FCredentialStore::LoadPassword(TEXT("Luis"), Out));

	// An empty secret forgets; an empty account is refused.
	ASSERT_TRUE(FCredentialStore::StorePassword(TEXT("Luis"), FString()));
	EXPECT_FALSE(FCredentialStore::LoadPassword(TEXT("Luis"), Out));
	EXPECT_FALSE(FCredentialStore::StorePassword(FString(), TEXT("x")));
}

TEST_F(CredentialStore, FileIsTheUsersOnlyAndApartFromTheSave)
{
	const FString Secret = TEXT("hunter2-correct-horse");
	// The save is written both before and after the password, so the scan below also covers a save
	// made while a password is stored.
	ASSERT_TRUE(FSaveGameStore::Save(TEXT("Partida"), TEXT("{\"personaje\": {\"nombreUser\": \"Ana\"}, \"pass\": \"\"}")));
	ASSERT_TRUE(FCredentialStore::StorePassword(TEXT("Ana"), Secret));
	ASSERT_TRUE(FSaveGameStore::Save(TEXT("Partida"), TEXT("{\"personaje\": {\"nombreUser\": \"Ana\"}, \"pass\": \"\"}")));

	struct stat Info;
	ASSERT_EQ(::stat(CredentialFile().c_str(), &Info), 0);
	// The mask drops the file type bits; 0600 is read and write for the owner and nothing for
	// others.
	EXPECT_EQ(Info.st_mode & 0777, 0600u);
	const std::string Clear = Secret.ToUtf8();
	// Scans the whole saved directory, save file included, for the password in clear text.
	for (const auto& Entry : fs::recursive_directory_iterator(Root))
	{
		SCOPED_TRACE(Entry.path().string());
		if (Entry.is_regular_file())
		{
			EXPECT_EQ(ReadFile(Entry.path()).find(Clear), std::string::npos);
		}
	}

	// Made readable by others behind our back: the next read takes that away again.
	fs::permissions(CredentialFile(), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
	FString Out;
	ASSERT_TRUE(FCredentialStore::LoadPassword(TEXT("Ana"), Out));
	ASSERT_EQ(::stat(CredentialFile().c_str(), &Info), 0);
	EXPECT_EQ(Info.st_mode & 0777, 0600u);

	// A damaged file loses nothing else and never crashes: lines that do not parse are skipped.
	{
		std::ofstream Append(CredentialFile(), std::ios::app | std::ios::binary);
		Append << "not base64 at all\n\n= = =\n";
	}
	ASSERT_TRUE(FCredentialStore::LoadPassword(TEXT("Ana"), Out));
	EXPECT_TRUE(SameText(Out, Secret));
}

TEST_F(CredentialStore, SecretsNeverReachTheLog)
{
	TArray<FString> Lines;
	// The listener is added before the first store, so it also hears whatever storing itself logs.
	const int32 Listener = FLogSink::AddListener([&Lines](const FLogCategory&, ELogVerbosity, const FString& Line) { Lines.Add(Line); });
	const FString Secret = TEXT("zq-Secret-9931");
	ASSERT_TRUE(FCredentialStore::StorePassword(TEXT("Ana"), Secret));
	// Storing the password has already made it known to the log, so this line must arrive masked.
	UE_LOG(LogTemp, Warning, TEXT("careless caller: %s"), *Secret);

	// A later run knows nothing yet: loading the secret is what masks it.
	FLogSink::ForgetSecrets();
	FString Loaded;
	ASSERT_TRUE(FCredentialStore::LoadPassword(TEXT("Ana"), Loaded));
	UE_LOG(LogTemp, Warning, TEXT("careless caller again: %s"), *Loaded);
	FCredentialStore::Forget(TEXT("Ana"));
	// Failures are logged too, and the secret is not in them either.
	::chmod(FSaveGameStore::GetSaveDir().ToUtf8().c_str(), 0500);
	// The result is kept and checked later, because the directory must be writable again before
	// anything can end the test early.
	const bool bStoredReadOnly = FCredentialStore::StorePassword(TEXT("Ana"), Secret);
	::chmod(FSaveGameStore::GetSaveDir().ToUtf8().c_str(), 0700);
	FLogSink::RemoveListener(Listener);
	FLogSink::ForgetSecrets();

	// Root is not bound by permission bits, so the write is expected to fail for other users only.
	if (::geteuid() != 0)
	{
		EXPECT_FALSE(bStoredReadOnly);
	}
	// The two careless warnings must have arrived; with no lines the loop below would prove
	// nothing.
	ASSERT_GE(Lines.Num(), 2);
	for (const FString& Line : Lines)
	{
		EXPECT_FALSE(Line.Contains(Secret, ESearchCase::CaseSensitive)) << Line.ToUtf8();
	}
}

TEST_F(CredentialStore, FallsBackToTheFileWithoutAnAnsweringSecretService)
{
	{
		FScopedEnv NoBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
		// Automatic choice is requested after the variable is changed, so the backend is picked
		// with this environment in place.
		FCredentialStore::SetBackendForTests(ECredentialBackend::Auto);
		EXPECT_EQ(FCredentialStore::GetBackend(), ECredentialBackend::File);
	}
	{
		// The address points into the test's own directory, where no socket of that name exists,
		// so connecting fails.
		const std::string Address = "unix:path=" + (Root / "no-such-bus").string();
		FScopedEnv DeadBus("DBUS_SESSION_BUS_ADDRESS", Address.c_str());
		FCredentialStore::SetBackendForTests(ECredentialBackend::Auto);
		EXPECT_EQ(FCredentialStore::GetBackend(), ECredentialBackend::File);
	}
	{
		// A bus that takes the connection and never says a word: the store gives up in seconds.
		const fs::path Socket = Root / "mute-bus";
		const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
		ASSERT_GE(Fd, 0);
		sockaddr_un Addr{};
		Addr.sun_family = AF_UNIX;
		std::snprintf(Addr.sun_path, sizeof(Addr.sun_path), "%s", Socket.c_str());
		ASSERT_EQ(::bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)), 0);
		// Nothing ever calls accept: the kernel completes the connection from the backlog, and the
		// client then waits for a reply that does not come.
		ASSERT_EQ(::listen(Fd, 4), 0);
		const std::string Address = "unix:path=" + Socket.string();
		FScopedEnv MuteBus("DBUS_SESSION_BUS_ADDRESS", Address.c_str());
		FCredentialStore::SetBackendForTests(ECredentialBackend::Auto);
		// A steady clock is used because changes to the system time cannot distort the measured
		// wait.
		const auto Start = std::chrono::steady_clock::now();
		EXPECT_EQ(FCredentialStore::GetBackend(), ECredentialBackend::File);
		EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(10));
		::close(Fd);
	}
	// The bus variable has been restored by now, yet the password is expected in the file: the
	// backend picked for the mute bus stays in use.
	ASSERT_TRUE(FCredentialStore::StorePassword(TEXT("Ana"), TEXT("pw-from-auto")));
	FString Out;
	ASSERT_TRUE(FCredentialStore::LoadPassword(TEXT("Ana"), Out));
	EXPECT_TRUE(fs::exists(CredentialFile()));
}
