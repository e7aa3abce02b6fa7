/*
 * Stores, loads and forgets passwords by account and server, using the desktop's Secret Service
 * through libsecret or a base64 text file in the save directory. GetBackend picks between them,
 * probing the service once and remembering the answer in GDetected. The file is also the fallback
 * when the service refuses a store or has no match for a lookup, so forgetting a password goes
 * through both places when the service is in use. Each change to the file reads all entries, edits
 * the list in memory and writes it back whole. Base64 is only an encoding here, which keeps
 * separators out of the fields.
 */
#include "Engine/Platform/CredentialStore.h"

#include "Engine/Platform/SaveGameStore.h"

#include <libsecret/secret.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogCredentials, Log, All);

namespace
{
	// A Secret Service call that takes longer is cancelled: the game thread waits for it.
	constexpr auto SecretServiceTimeout = std::chrono::seconds(2);
	// A larger file is ignored as a whole, which also bounds the buffer ReadEntries allocates in
	// one go.
	constexpr size_t MaxFileSize = 1024 * 1024;
	const char* const FileHeader = "KCRED 1";

	ECredentialBackend GRequested = ECredentialBackend::Auto;
	ECredentialBackend GDetected = ECredentialBackend::Auto;

	// Overwrites a copy of a secret before its memory is released.
	void Wipe(std::string& S)
	{
		// explicit_bzero is used because a compiler may drop an ordinary memset on memory that is
		// about to be released. It clears the string's current bytes, so it has to run before
		// clear() sets the size to 0.
		if (!S.empty())
		{
			explicit_bzero(S.data(), S.size());
		}
		S.clear();
	}

	// Lower-cased so that "Trader" and "trader" share one entry. Store, load and forget must all
	// build their key here; the server string is compared as given, case included.
	std::string AccountKey(const FString& Account) { return Account.ToLower().ToUtf8(); }

	// ---- Secret Service

	const SecretSchema* Schema()
	{
		// Built once and kept for the life of the program, so the returned pointer stays valid.
		// The attribute names must match those passed in the lookup, store and clear calls;
		// changing them would leave passwords already stored out of reach.
		static const SecretSchema Instance = []
		{
			SecretSchema S{};
			S.name = "org.kalvenorith.Terminal";
			S.flags = SECRET_SCHEMA_NONE;
			S.attributes[0] = {"user", SECRET_SCHEMA_ATTRIBUTE_STRING};
			S.attributes[1] = {"server", SECRET_SCHEMA_ATTRIBUTE_STRING};
			return S;
		}();
		return &Instance;
	}

	// Runs Call with a cancellable that a watchdog cancels after the timeout: libsecret waits on
	// D-Bus, and a bus that accepts but never answers would otherwise hang the caller.
	template <typename FCall>
	auto WithTimeout(FCall&& Call)
	{
		// Call runs on the calling thread and the watchdog only waits beside it. A cancelled
		// libsecret call returns with its GError set, so callers see a timeout as an ordinary
		// failure.
		GCancellable* Cancellable = g_cancellable_new();
		std::mutex Mutex;
		std::condition_variable Finished;
		bool bDone = false;
		std::thread Watchdog(
		    [&]
		    {
			    std::unique_lock<std::mutex> Lock(Mutex);
			    // The predicate covers a call that finishes before the watchdog starts waiting, as
			    // well as spurious wake-ups. It is false here only when the time ran out with the
			    // call still going.
			    if (!Finished.wait_for(Lock, SecretServiceTimeout, [&] { return bDone; }))
			    {
				    g_cancellable_cancel(Cancellable);
			    }
		    });
		auto Result = Call(Cancellable);
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bDone = true;
		}
		Finished.notify_one();
		// The watchdog uses Cancellable and the locals above by reference, so it must have ended
		// before the unref and the return.
		Watchdog.join();
		g_object_unref(Cancellable);
		return Result;
	}

	// Copies the message before freeing the error and resets the pointer. A null error is allowed,
	// which KeyringStore needs when a store fails without giving a reason.
	FString TakeError(GError*& Error)
	{
		const FString Message = Error && Error->message ? FString(Error->message) : FString(TEXT("unknown error"));
		if (Error)
		{
			g_error_free(Error);
			Error = nullptr;
		}
		return Message;
	}

	// True when the lookup ran (whatever it found); OutFound is set when a secret was there.
	bool KeyringLookup(const std::string& Account, const std::string& Server, std::string& OutSecret, bool& bOutFound)
	{
		GError* Error = nullptr;
		gchar* Found = WithTimeout(
		    [&](GCancellable* Cancellable)
		    {
			    return secret_password_lookup_sync(
			        Schema(), Cancellable, &Error, "user", Account.c_str(), "server", Server.c_str(), static_cast<const char*>(nullptr));
		    });
		// A failed call returns false and leaves bOutFound alone, while a plain miss returns true
		// with bOutFound false. Detect relies on the difference to tell a missing service from a
		// missing password.
		if (Error)
		{
			UE_LOG(LogCredentials, Warning, TEXT("Secret Service lookup failed: %s"), *TakeError(Error));
			if (Found)
			{
				secret_password_free(Found);
			}
			return false;
		}
		bOutFound = Found != nullptr;
		if (Found)
		{
			OutSecret = Found;
			secret_password_free(Found);
		}
		return true;
	}

	bool KeyringStore(const std::string& Account, const std::string& Server, const std::string& Secret)
	{
		GError* Error = nullptr;
		const std::string Label = "Kalvenorith terminal: " + Account;
		const gboolean bStored = WithTimeout(
		    [&](GCancellable* Cancellable)
		    {
			    return secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, Label.c_str(), Secret.c_str(), Cancellable, &Error,
			        "user", Account.c_str(), "server", Server.c_str(), static_cast<const char*>(nullptr));
		    });
		if (!bStored || Error)
		{
			UE_LOG(LogCredentials, Warning, TEXT("Secret Service did not store the password: %s"), *TakeError(Error));
			return false;
		}
		return true;
	}

	void KeyringClear(const std::string& Account, const std::string& Server)
	{
		GError* Error = nullptr;
		WithTimeout(
		    [&](GCancellable* Cancellable)
		    {
			    return secret_password_clear_sync(
			        Schema(), Cancellable, &Error, "user", Account.c_str(), "server", Server.c_str(), static_cast<const char*>(nullptr));
		    });
		if (Error)
		{
			UE_LOG(LogCredentials, Warning, TEXT("Secret Service did not forget the password: %s"), *TakeError(Error));
		}
	}

	ECredentialBackend Detect()
	{
		// Without a session bus, libsecret would try to start one; with one, it must answer a lookup.
		const char* Address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
		// An unset variable and an empty one both count as no session bus.
		if (!Address || !*Address)
		{
			UE_LOG(LogCredentials, Log, TEXT("No session bus: credentials are kept in a file readable by the user only"));
			return ECredentialBackend::File;
		}
		std::string Ignored;
		bool bFound = false;
		// Only whether the service answered matters, so a miss is as good as a hit. A bus that
		// never answers costs the two-second timeout and then selects the file.
		if (!KeyringLookup(std::string(), std::string(), Ignored, bFound))
		{
			UE_LOG(LogCredentials, Log, TEXT("No Secret Service: credentials are kept in a file readable by the user only"));
			return ECredentialBackend::File;
		}
		Wipe(Ignored);
		return ECredentialBackend::SecretService;
	}

	// ---- The file: a header line, then one line per account: server, account and secret, each base64.

	const char* const Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

	// Turns each three bytes into four characters of six bits: "Man" is 0x4D616E, which splits
	// into 19, 22, 5 and 46 and gives "TWFu". The uint8 casts stop bytes above 127 from being
	// sign-extended into the other bits.
	std::string ToBase64(const std::string& In)
	{
		std::string Out;
		size_t I = 0;
		for (; I + 2 < In.size(); I += 3)
		{
			const uint32 V = uint32(uint8(In[I])) << 16 | uint32(uint8(In[I + 1])) << 8 | uint8(In[I + 2]);
			Out += Base64Alphabet[V >> 18];
			Out += Base64Alphabet[(V >> 12) & 63];
			Out += Base64Alphabet[(V >> 6) & 63];
			Out += Base64Alphabet[V & 63];
		}
		// One or two bytes are left. "Ma" becomes "TWE=" and "M" becomes "TQ==", so the output
		// length is always a multiple of four.
		if (I < In.size())
		{
			const bool bTwo = I + 1 < In.size();
			const uint32 V = uint32(uint8(In[I])) << 16 | (bTwo ? uint32(uint8(In[I + 1])) << 8 : 0u);
			Out += Base64Alphabet[V >> 18];
			Out += Base64Alphabet[(V >> 12) & 63];
			Out += bTwo ? Base64Alphabet[(V >> 6) & 63] : '=';
			Out += '=';
		}
		return Out;
	}

	// Strict decoder: a bad length, an unknown character or misplaced padding returns false, and
	// Out may then hold the part already decoded. An empty input is valid and gives an empty
	// result.
	bool FromBase64(const std::string& In, std::string& Out)
	{
		Out.clear();
		if (In.size() % 4 != 0)
		{
			return false;
		}
		uint32 Bits = 0;
		int Count = 0;
		size_t Padding = 0;
		for (size_t I = 0; I < In.size(); ++I)
		{
			const char C = In[I];
			// Padding counts only in the last two positions; anywhere else '=' falls through to
			// the alphabet search and is rejected.
			if (C == '=' && I + 2 >= In.size())
			{
				++Padding;
				Bits <<= 6;
			}
			else
			{
				// strchr also matches the terminating zero, so a zero byte has to be ruled out
				// first. The Padding test below refuses a digit after '=', as in "AA=A".
				const char* At = C ? std::strchr(Base64Alphabet, C) : nullptr;
				if (!At || Padding > 0)
				{
					return false;
				}
				Bits = Bits << 6 | uint32(At - Base64Alphabet);
			}
			if (++Count == 4)
			{
				Out += char(Bits >> 16);
				Out += char((Bits >> 8) & 0xFF);
				Out += char(Bits & 0xFF);
				Bits = 0;
				Count = 0;
			}
		}
		// Padding was decoded as zero bits, so its bytes are cut off here: "TQ==" yields 'M' and
		// two zero bytes, and the last two go.
		Out.resize(Out.size() - Padding);
		return true;
	}

	struct FEntry
	{
		std::string Server;
		std::string Account;
		std::string Secret;
	};

	void WipeEntries(std::vector<FEntry>& Entries)
	{
		for (FEntry& E : Entries)
		{
			Wipe(E.Secret);
		}
		Entries.clear();
	}

	std::vector<FEntry> ReadEntries()
	{
		std::vector<FEntry> Entries;
		const std::string Path = FCredentialStore::GetFilePath().ToUtf8();
		// O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link. The
		// checks that follow use the descriptor, so they describe the very file that is read.
		const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
		if (Fd < 0)
		{
			// No file simply means nothing has been stored yet, so that case isn't logged.
			if (errno != ENOENT)
			{
				UE_LOG(LogCredentials, Warning, TEXT("Cannot read the credential file: %s"), FString(std::strerror(errno)));
			}
			return Entries;
		}
		struct stat Info;
		if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode) || uint64(Info.st_size) > MaxFileSize)
		{
			::close(Fd);
			UE_LOG(LogCredentials, Warning, TEXT("Ignoring the credential file: not a small regular file"));
			return Entries;
		}
		// Looks for permission bits of the group and others: mode 0644 leaves 044 and is reset,
		// while 0600 leaves 0.
		if ((Info.st_mode & 077) != 0)
		{
			UE_LOG(LogCredentials, Warning, TEXT("The credential file was readable by others; it is now the user's only"));
			::fchmod(Fd, 0600);
		}
		std::string Text(size_t(Info.st_size), '\0');
		size_t Got = 0;
		// read may return fewer bytes than asked for, and a signal may interrupt it. End of file
		// or an error stops the loop, and the text is cut to what arrived.
		while (Got < Text.size())
		{
			const ssize_t N = ::read(Fd, Text.data() + Got, Text.size() - Got);
			if (N < 0 && errno == EINTR)
			{
				continue;
			}
			if (N <= 0)
			{
				break;
			}
			Got += size_t(N);
		}
		::close(Fd);
		Text.resize(Got);

		size_t LineStart = 0;
		bool bHeader = true;
		while (LineStart < Text.size())
		{
			size_t LineEnd = Text.find('\n', LineStart);
			if (LineEnd == std::string::npos)
			{
				LineEnd = Text.size();
			}
			std::string Line = Text.substr(LineStart, LineEnd - LineStart);
			LineStart = LineEnd + 1;
			if (bHeader)
			{
				bHeader = false;
				if (Line != FileHeader)
				{
					UE_LOG(LogCredentials, Warning, TEXT("Ignoring the credential file: unknown format"));
					break;
				}
				continue;
			}
			const size_t A = Line.find(' ');
			// Passes npos on when there is no first space, so the single test on B below rejects
			// lines with too few fields.
			const size_t B = A == std::string::npos ? A : Line.find(' ', A + 1);
			FEntry Entry;
			if (B == std::string::npos || !FromBase64(Line.substr(0, A), Entry.Server) ||
			    !FromBase64(Line.substr(A + 1, B - A - 1), Entry.Account) || !FromBase64(Line.substr(B + 1), Entry.Secret))
			{
				// The secret is decoded last and may be partly filled when it fails. Only this
				// line is skipped; reading goes on with the next one.
				Wipe(Entry.Secret);
			}
			else
			{
				Entries.push_back(std::move(Entry));
			}
			Wipe(Line);
		}
		Wipe(Text);
		return Entries;
	}

	bool WriteEntries(std::vector<FEntry>& Entries)
	{
		const FString Path = FCredentialStore::GetFilePath();
		// The last entry's removal deletes the file instead of leaving a bare header. A file that
		// is already missing counts as success.
		if (Entries.empty())
		{
			return ::unlink(Path.ToUtf8().c_str()) == 0 || errno == ENOENT;
		}
		std::string Text = std::string(FileHeader) + "\n";
		for (const FEntry& E : Entries)
		{
			std::string Secret64 = ToBase64(E.Secret);
			// Base64 contains neither spaces nor newlines, so both can separate fields. An empty
			// server gives a line that starts with a space, which ReadEntries takes as an empty
			// first field.
			Text += ToBase64(E.Server) + " " + ToBase64(E.Account) + " " + Secret64 + "\n";
			Wipe(Secret64);
		}
		const bool bWritten = FSaveGameStore::WriteFileAtomically(Path, Text);
		Wipe(Text);
		return bWritten;
	}

	// Replaces the account's entry; an empty secret only removes it.
	bool FileStore(const std::string& Account, const std::string& Server, const std::string& Secret)
	{
		std::vector<FEntry> Entries = ReadEntries();
		const size_t Before = Entries.size();
		std::erase_if(Entries,
		    [&](FEntry& E)
		    {
			    const bool bMatch = E.Account == Account && E.Server == Server;
			    if (bMatch)
			    {
				    Wipe(E.Secret);
			    }
			    return bMatch;
		    });
		// Nothing matched and nothing is to be added, so the file isn't rewritten.
		if (Secret.empty() && Entries.size() == Before)
		{
			return true;
		}
		if (!Secret.empty())
		{
			Entries.push_back({Server, Account, Secret});
		}
		const bool bWritten = WriteEntries(Entries);
		WipeEntries(Entries);
		return bWritten;
	}

	bool FileLookup(const std::string& Account, const std::string& Server, std::string& OutSecret)
	{
		std::vector<FEntry> Entries = ReadEntries();
		bool bFound = false;
		for (const FEntry& E : Entries)
		{
			if (E.Account == Account && E.Server == Server)
			{
				OutSecret = E.Secret;
				// The search goes on after a match, so if the file holds duplicates the last one
				// wins.
				bFound = true;
			}
		}
		WipeEntries(Entries);
		return bFound;
	}
}

ECredentialBackend FCredentialStore::GetBackend()
{
	if (GRequested != ECredentialBackend::Auto)
	{
		return GRequested;
	}
	// Detect never returns Auto, so Auto can stand for "not probed yet" and the probe runs once.
	if (GDetected == ECredentialBackend::Auto)
	{
		GDetected = Detect();
	}
	return GDetected;
}

void FCredentialStore::SetBackendForTests(ECredentialBackend Backend)
{
	GRequested = Backend;
	// Drops the remembered result, so going back to Auto probes again.
	GDetected = ECredentialBackend::Auto;
}

FString FCredentialStore::GetFilePath() { return FPaths::Combine(FSaveGameStore::GetSaveDir(), TEXT("credentials")); }

bool FCredentialStore::StorePassword(const FString& Account, const FString& Secret, const FString& Server)
{
	if (Account.IsEmpty())
	{
		return false;
	}
	if (Secret.IsEmpty())
	{
		Forget(Account, Server);
		return true;
	}
	// Registered with the log sink before the calls below, which can write log lines.
	FLogSink::RegisterSecret(Secret);
	const std::string Key = AccountKey(Account);
	const std::string ServerKey = Server.ToUtf8();
	std::string Value = Secret.ToUtf8();
	bool bStored = false;
	if (GetBackend() == ECredentialBackend::SecretService)
	{
		bStored = KeyringStore(Key, ServerKey, Value);
		if (bStored)
		{
			// An older copy from a session without the Secret Service must not outlive this one.
			FileStore(Key, ServerKey, std::string());
		}
		else
		{
			UE_LOG(LogCredentials, Warning, TEXT("Keeping the password in the file readable by the user only"));
		}
	}
	// Reached with bStored false both when the file is the chosen backend and when the Secret
	// Service refused the password.
	if (!bStored)
	{
		bStored = FileStore(Key, ServerKey, Value);
	}
	Wipe(Value);
	return bStored;
}

bool FCredentialStore::LoadPassword(const FString& Account, FString& OutSecret, const FString& Server)
{
	if (Account.IsEmpty())
	{
		return false;
	}
	const std::string Key = AccountKey(Account);
	const std::string ServerKey = Server.ToUtf8();
	std::string Value;
	bool bFound = false;
	if (GetBackend() == ECredentialBackend::SecretService)
	{
		KeyringLookup(Key, ServerKey, Value, bFound);
	}
	// A failed lookup and a miss both lead here, which finds passwords that StorePassword had to
	// put in the file.
	if (!bFound)
	{
		bFound = FileLookup(Key, ServerKey, Value);
	}
	if (bFound)
	{
		OutSecret = FString(Value);
		FLogSink::RegisterSecret(OutSecret);
	}
	Wipe(Value);
	return bFound;
}

void FCredentialStore::Forget(const FString& Account, const FString& Server)
{
	if (Account.IsEmpty())
	{
		return;
	}
	const std::string Key = AccountKey(Account);
	const std::string ServerKey = Server.ToUtf8();
	if (GetBackend() == ECredentialBackend::SecretService)
	{
		KeyringClear(Key, ServerKey);
	}
	// Runs with either backend, because the file can hold a copy from a time when the Secret
	// Service was absent or refused the store. The empty secret asks FileStore only to remove.
	if (!FileStore(Key, ServerKey, std::string()))
	{
		UE_LOG(LogCredentials, Warning, TEXT("Could not remove the password from the credential file"));
	}
}
