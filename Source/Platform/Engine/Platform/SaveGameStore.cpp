/*
 * Stores each slot's text as one file with a checksummed header. Save encodes the text, puts the
 * header before it and hands the bytes to WriteFileAtomically; Load reads the file back, verifies
 * it and renames a damaged one before reporting it. Writers and the sweep for leftover temporary
 * files cooperate through an flock and a name pattern, so both sides must change together.
 * Building a slot path also creates the save folder when it is absent.
 */
#include "Engine/Platform/SaveGameStore.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogSaveGame, Log, All);

namespace
{
	// A save file: "KSAV", format version (u16), flags (u16, 0), payload length (u32), CRC-32 of the
	// payload (u32), all little-endian, then the payload as UTF-8.
	constexpr char Magic[4] = {'K', 'S', 'A', 'V'};
	// Load treats any other version as damage, so raising this number sends existing saves aside.
	constexpr uint16 FormatVersion = 1;
	constexpr size_t HeaderSize = 16;
	// Counts UTF-8 bytes, not characters. Save refuses more, and Load allows this plus HeaderSize
	// for the whole file.
	constexpr size_t MaxPayload = 64u * 1024 * 1024;

	bool GStopBeforeRename = false;

	// Table-driven CRC-32, one lookup per byte. The table is built on the first call and then
	// shared. With Size 0 the loop is skipped and the result is ~0xFFFFFFFF, which is 0.
	uint32 Crc32(const char* Data, size_t Size)
	{
		static const std::vector<uint32> Table = []
		{
			std::vector<uint32> T(256);
			for (uint32 I = 0; I < 256; ++I)
			{
				uint32 C = I;
				for (int K = 0; K < 8; ++K)
				{
					C = (C & 1u) ? 0xEDB88320u ^ (C >> 1) : C >> 1;
				}
				T[I] = C;
			}
			return T;
		}();
		uint32 Crc = 0xFFFFFFFFu;
		for (size_t I = 0; I < Size; ++I)
		{
			Crc = Table[(Crc ^ static_cast<uint8>(Data[I])) & 0xFFu] ^ (Crc >> 8);
		}
		return ~Crc;
	}

	void PutLE(std::string& Out, uint32 Value, int Bytes)
	{
		for (int I = 0; I < Bytes; ++I)
		{
			Out.push_back(static_cast<char>((Value >> (8 * I)) & 0xFFu));
		}
	}

	uint32 GetLE(const std::string& In, size_t At, int Bytes)
	{
		uint32 Value = 0;
		for (int I = 0; I < Bytes; ++I)
		{
			// The cast to uint8 keeps bytes of 0x80 and above from being sign-extended over the
			// higher bits. Bytes 0x34 0x12 give 0x1234. No bounds are checked here, so the caller
			// must know that At + Bytes fits.
			Value |= uint32(static_cast<uint8>(In[At + I])) << (8 * I);
		}
		return Value;
	}

	FString ErrnoText(int Error) { return FString(std::strerror(Error)); }

	// write may accept only part of the data, so the loop moves on by what was taken and retries
	// after a signal. On false, errno still holds the cause for the caller's message.
	bool WriteAll(int Fd, const char* Data, size_t Size)
	{
		while (Size > 0)
		{
			const ssize_t Written = ::write(Fd, Data, Size);
			if (Written < 0)
			{
				if (errno == EINTR)
				{
					continue;
				}
				return false;
			}
			Data += Written;
			Size -= size_t(Written);
		}
		return true;
	}

	enum class EReadResult
	{
		Ok,
		Missing,
		NotAFile,
		TooLarge,
		Error,
	};

	EReadResult ReadWholeFile(const std::string& Path, size_t MaxSize, std::string& Out, int& OutErrno)
	{
		// O_NOFOLLOW makes a symbolic link in the last path component fail with ELOOP, which is
		// reported as NotAFile rather than as a read error.
		const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
		if (Fd < 0)
		{
			OutErrno = errno;
			return errno == ENOENT ? EReadResult::Missing : errno == ELOOP ? EReadResult::NotAFile : EReadResult::Error;
		}
		struct stat Info;
		// Type and size come from the open descriptor, so they describe the very file being read
		// even if the path is replaced meanwhile.
		if (::fstat(Fd, &Info) != 0)
		{
			OutErrno = errno;
			::close(Fd);
			return EReadResult::Error;
		}
		if (!S_ISREG(Info.st_mode))
		{
			::close(Fd);
			return EReadResult::NotAFile;
		}
		if (uint64(Info.st_size) > MaxSize)
		{
			::close(Fd);
			return EReadResult::TooLarge;
		}
		Out.clear();
		char Buffer[16384];
		while (true)
		{
			const ssize_t Got = ::read(Fd, Buffer, sizeof(Buffer));
			if (Got < 0 && errno == EINTR)
			{
				continue;
			}
			if (Got < 0)
			{
				OutErrno = errno;
				::close(Fd);
				return EReadResult::Error;
			}
			if (Got == 0)
			{
				break;
			}
			// Checked again per block because the file can grow after fstat; memory use stays
			// bounded by MaxSize.
			if (Out.size() + size_t(Got) > MaxSize)
			{
				::close(Fd);
				return EReadResult::TooLarge;
			}
			Out.append(Buffer, size_t(Got));
		}
		::close(Fd);
		return EReadResult::Ok;
	}

	// Why the bytes are not a save of ours, or empty when they are.
	FString CheckSave(const std::string& File, std::string& OutPayload)
	{
		// The size test must come first: the header reads below rely on at least 16 bytes being
		// present.
		if (File.size() < HeaderSize || std::memcmp(File.data(), Magic, sizeof(Magic)) != 0)
		{
			return TEXT("not a save file");
		}
		const uint32 Version = GetLE(File, 4, 2);
		if (Version != FormatVersion)
		{
			return FString::Printf(TEXT("format version %u is not %u"), Version, uint32(FormatVersion));
		}
		const uint32 Length = GetLE(File, 8, 4);
		// The length must match exactly, so both truncated files and trailing bytes are rejected:
		// a 20-byte file has to say 4.
		if (Length != File.size() - HeaderSize)
		{
			return FString::Printf(TEXT("%zu bytes of data where the header says %u"), File.size() - HeaderSize, Length);
		}
		if (Crc32(File.data() + HeaderSize, Length) != GetLE(File, 12, 4))
		{
			return TEXT("checksum mismatch");
		}
		OutPayload.assign(File, HeaderSize, std::string::npos);
		return FString();
	}

	// Keeps a damaged save beside the others under a name no slot can have, so nothing is lost.
	bool MoveAside(const FString& SlotName, const std::string& Path)
	{
		const std::time_t Now = std::time(nullptr);
		std::tm Utc{};
		gmtime_r(&Now, &Utc);
		char Stamp[32];
		std::strftime(Stamp, sizeof(Stamp), "%Y%m%d-%H%M%S", &Utc);
		const FString Base = FPaths::Combine(FSaveGameStore::GetSaveDir(), SlotName + TEXT(".corrupt-") + FString(Stamp));
		// Two saves set aside within the same second would get the same name, so later ones take a
		// suffix: no suffix first, then "-2" up to "-99".
		for (int32 Attempt = 1; Attempt < 100; ++Attempt)
		{
			const FString Aside = Attempt == 1 ? Base : Base + FString::Printf(TEXT("-%d"), Attempt);
			const std::string AsidePath = Aside.ToUtf8();
			struct stat Existing;
			// rename would silently replace an existing target, hence the look beforehand. lstat
			// also counts a dangling link as taken.
			if (::lstat(AsidePath.c_str(), &Existing) == 0)
			{
				continue;
			}
			if (::rename(Path.c_str(), AsidePath.c_str()) == 0)
			{
				UE_LOG(LogSaveGame, Warning, TEXT("Save \"%s\" kept as %s"), *SlotName, *FPaths::GetCleanFilename(Aside));
				return true;
			}
			UE_LOG(LogSaveGame, Error, TEXT("Could not keep the damaged save \"%s\" aside: %s"), *SlotName, *ErrnoText(errno));
			return false;
		}
		UE_LOG(LogSaveGame, Error, TEXT("Could not keep the damaged save \"%s\" aside: too many earlier ones"), *SlotName);
		return false;
	}

	// ".<name>.tmp-XXXXXX", the names WriteFileAtomically gives its temporary files.
	bool IsTemporaryName(const char* Name)
	{
		const size_t Length = std::strlen(Name);
		const char* const Tail = ".tmp-";
		// The shortest match has 13 characters: a dot, one name character, ".tmp-" and six random
		// ones, as in ".a.tmp-Ab12Cd". The length is tested before strncmp, so Length - 11 cannot
		// point before the start of the name.
		if (Name[0] != '.' || Length < 1 + 1 + 5 + 6 || std::strncmp(Name + Length - 11, Tail, 5) != 0)
		{
			return false;
		}
		for (size_t I = Length - 6; I < Length; ++I)
		{
			const char C = Name[I];
			if (!((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9')))
			{
				return false;
			}
		}
		return true;
	}

	// Removes Path when it is a temporary file of ours that no writer holds.
	bool RemoveIfStale(int DirFd, const char* Name)
	{
		// O_NONBLOCK keeps the open from hanging on a FIFO that happens to carry a matching name.
		const int Fd = ::openat(DirFd, Name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
		if (Fd < 0)
		{
			return false;
		}
		struct stat Info;
		bool bRemoved = false;
		// The lock attempt fails at once while a writer holds its own lock, and the file is then
		// kept. Once a writer has died the kernel has dropped its lock, so the attempt succeeds.
		if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_uid == ::getuid() && ::flock(Fd, LOCK_EX | LOCK_NB) == 0)
		{
			bRemoved = ::unlinkat(DirFd, Name, 0) == 0;
		}
		::close(Fd);
		return bRemoved;
	}
}

// Since a dot is not accepted, no slot can collide with the ".corrupt-" copies or the temporary
// files in the same folder.
bool FSaveGameStore::IsValidSlotName(const FString& SlotName)
{
	if (SlotName.IsEmpty() || SlotName.Len() > 64)
	{
		return false;
	}
	for (const TCHAR C : SlotName.GetStorage())
	{
		if (!FChar::IsAlpha(C) && !FChar::IsDigit(C) && C != u'_' && C != u'-')
		{
			return false;
		}
	}
	return true;
}

FString FSaveGameStore::GetSaveDir()
{
	const FString Dir = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"));
	const std::string Path = Dir.ToUtf8();
	// An existing folder is the normal case. On other errors the path is still returned, and the
	// caller's own file operation then fails.
	if (::mkdir(Path.c_str(), 0700) != 0 && errno != EEXIST)
	{
		UE_LOG(LogSaveGame, Error, TEXT("Cannot create %s: %s"), *Dir, *ErrnoText(errno));
		return Dir;
	}
	// The credential file lives here too: nobody else may even list it.
	struct stat Info;
	// Permissions are tightened only on a real folder owned by this user: mode 0755 has 055 left
	// after the mask and becomes 0700.
	if (::lstat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode) && Info.st_uid == ::getuid() && (Info.st_mode & 077) != 0)
	{
		::chmod(Path.c_str(), 0700);
	}
	return Dir;
}

FString FSaveGameStore::GetSlotPath(const FString& SlotName)
{
	return IsValidSlotName(SlotName) ? FPaths::Combine(GetSaveDir(), SlotName + TEXT(".sav")) : FString();
}

bool FSaveGameStore::WriteFileAtomically(const FString& Path, const std::string& Bytes)
{
	const FString Dir = FPaths::GetPath(Path).IsEmpty() ? FString(TEXT(".")) : FPaths::GetPath(Path);
	// The temporary file shares the target's folder because rename cannot cross file systems.
	// mkostemp overwrites the X characters in this string, so Temp afterwards holds the real name.
	std::string Temp = FPaths::Combine(Dir, TEXT(".") + FPaths::GetCleanFilename(Path) + TEXT(".tmp-XXXXXX")).ToUtf8();
	// mkostemp creates the file 0600 and never reuses an existing name.
	const int Fd = ::mkostemp(Temp.data(), O_CLOEXEC);
	if (Fd < 0)
	{
		UE_LOG(LogSaveGame, Error, TEXT("Cannot create a temporary file in %s: %s"), *Dir, *ErrnoText(errno));
		RemoveStaleTemporaryFiles();
		return false;
	}
	// Held until the rename, so that a sweep for leftovers of killed writes passes this one by.
	::flock(Fd, LOCK_EX);
	// Error is passed by value, so errno is captured before the clean-up calls can change it.
	auto Fail = [&](const TCHAR* What, int Error)
	{
		UE_LOG(LogSaveGame, Error, TEXT("%s %s: %s"), What, *Path, *ErrnoText(Error));
		::unlink(Temp.c_str());
		::close(Fd);
		RemoveStaleTemporaryFiles();
		return false;
	};
	// The data must reach the disk before the rename; otherwise a crash could leave the final name
	// pointing at incomplete contents.
	if (::fchmod(Fd, 0600) != 0 || !WriteAll(Fd, Bytes.data(), Bytes.size()) || ::fsync(Fd) != 0)
	{
		return Fail(TEXT("Cannot write"), errno);
	}
	if (GStopBeforeRename)
	{
		// As a kill here would: the temporary file stays behind.
		::close(Fd);
		return false;
	}
	if (::rename(Temp.c_str(), Path.ToUtf8().c_str()) != 0)
	{
		return Fail(TEXT("Cannot replace"), errno);
	}
	// From here on the new contents are already in place, so close and folder sync problems are
	// logged but the write still counts as done.
	if (::close(Fd) != 0)
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Closing %s: %s"), *Path, *ErrnoText(errno));
	}
	// The rename itself is durable only once the folder is synced.
	const int DirFd = ::open(Dir.ToUtf8().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (DirFd < 0 || ::fsync(DirFd) != 0)
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Cannot sync %s: %s"), *Dir, *ErrnoText(errno));
	}
	if (DirFd >= 0)
	{
		::close(DirFd);
	}
	return true;
}

void FSaveGameStore::SetStopBeforeRenameForTests(bool bStop) { GStopBeforeRename = bStop; }

int32 FSaveGameStore::RemoveStaleTemporaryFiles()
{
	const std::string Dir = GetSaveDir().ToUtf8();
	DIR* Listing = ::opendir(Dir.c_str());
	if (!Listing)
	{
		return 0;
	}
	int32 Removed = 0;
	while (const dirent* Entry = ::readdir(Listing))
	{
		// The name is resolved against the open directory, not through the path again.
		if (IsTemporaryName(Entry->d_name) && RemoveIfStale(::dirfd(Listing), Entry->d_name))
		{
			++Removed;
		}
	}
	::closedir(Listing);
	if (Removed > 0)
	{
		UE_LOG(LogSaveGame, Log, TEXT("Removed %d temporary file(s) left by an interrupted save"), Removed);
	}
	return Removed;
}

// The contents are not examined. A slot without a file gives false, as the rename fails.
bool FSaveGameStore::SetAside(const FString& SlotName)
{
	const FString Path = GetSlotPath(SlotName);
	return !Path.IsEmpty() && MoveAside(SlotName, Path.ToUtf8());
}

bool FSaveGameStore::Save(const FString& SlotName, const FString& Text)
{
	if (!IsValidSlotName(SlotName))
	{
		UE_LOG(LogSaveGame, Error, TEXT("Refused to save: invalid slot name"));
		return false;
	}
	const std::string Payload = Text.ToUtf8();
	if (Payload.size() > MaxPayload)
	{
		UE_LOG(LogSaveGame, Error, TEXT("Refused to save \"%s\": %zu bytes"), *SlotName, Payload.size());
		return false;
	}
	// The field order and widths must match the offsets in CheckSave, and add up to HeaderSize: 4
	// + 2 + 2 + 4 + 4 = 16. The text "hi" makes an 18-byte file.
	std::string File(Magic, sizeof(Magic));
	PutLE(File, FormatVersion, 2);
	PutLE(File, 0, 2);
	PutLE(File, uint32(Payload.size()), 4);
	PutLE(File, Crc32(Payload.data(), Payload.size()), 4);
	File += Payload;
	return WriteFileAtomically(GetSlotPath(SlotName), File);
}

// OutText is written only for Loaded, so the caller's defaults survive every other result.
FSaveGameStore::ELoadResult FSaveGameStore::Load(const FString& SlotName, FString& OutText)
{
	if (!IsValidSlotName(SlotName))
	{
		UE_LOG(LogSaveGame, Error, TEXT("Refused to load: invalid slot name"));
		return ELoadResult::Failed;
	}
	const std::string Path = GetSlotPath(SlotName).ToUtf8();
	std::string File;
	int Error = 0;
	FString Problem;
	// Missing and Error return at once and leave the disk alone; the other failures set Problem
	// and share the damage path below.
	switch (ReadWholeFile(Path, HeaderSize + MaxPayload, File, Error))
	{
	case EReadResult::Missing: return ELoadResult::Missing;
	case EReadResult::Error:
		UE_LOG(LogSaveGame, Error, TEXT("Cannot read save \"%s\": %s"), *SlotName, *ErrnoText(Error));
		return ELoadResult::Failed;
	case EReadResult::NotAFile: Problem = TEXT("not a regular file"); break;
	case EReadResult::TooLarge: Problem = TEXT("too large"); break;
	case EReadResult::Ok: break;
	}
	std::string Payload;
	if (Problem.IsEmpty())
	{
		Problem = CheckSave(File, Payload);
	}
	if (!Problem.IsEmpty())
	{
		UE_LOG(LogSaveGame, Warning, TEXT("Save \"%s\" is damaged (%s); starting from defaults"), *SlotName, *Problem);
		MoveAside(SlotName, Path);
		return ELoadResult::Corrupt;
	}
	OutText = FString(Payload);
	return ELoadResult::Loaded;
}

// Tests presence only; Load may still find the file damaged.
bool FSaveGameStore::DoesSaveExist(const FString& SlotName)
{
	const FString Path = GetSlotPath(SlotName);
	return !Path.IsEmpty() && FPaths::FileExists(Path);
}

// Also false when there is no file. Copies set aside earlier stay.
bool FSaveGameStore::Delete(const FString& SlotName)
{
	const FString Path = GetSlotPath(SlotName);
	return !Path.IsEmpty() && ::unlink(Path.ToUtf8().c_str()) == 0;
}
