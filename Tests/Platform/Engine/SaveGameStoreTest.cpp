/*
 * Checks that saved text survives round trips, interrupted writes, damaged files, unsuitable slot
 * names and links. Each test works in its own temporary folder, where it calls the store and then
 * inspects or alters the files behind its back. A save goes to a hidden temporary file that is
 * renamed over the slot, and the tests stop, lock or block that path to see what remains. The
 * folder override and the stop switch are static settings, so the fixture resets them after each
 * test.
 */
#include "Engine/Platform/SaveGameStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	namespace fs = std::filesystem;
	using ELoadResult = FSaveGameStore::ELoadResult;

	// Reads raw bytes, so the store's header is included; a file that cannot be opened gives an
	// empty string.
	std::string ReadFile(const fs::path& Path)
	{
		std::ifstream In(Path, std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
	}

	// Writes the bytes as they are, without the store's header or rename, which lets tests damage
	// a slot or plant leftovers.
	void WriteFile(const fs::path& Path, const std::string& Bytes)
	{
		std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
		Out << Bytes;
	}

	int32 CountStartingWith(const fs::path& Dir, const std::string& Prefix)
	{
		int32 Count = 0;
		for (const auto& Entry : fs::directory_iterator(Dir))
		{
			// Searching backwards from position 0 can match at the very start and nowhere else, so
			// this is a prefix test.
			Count += Entry.path().filename().string().rfind(Prefix, 0) == 0 ? 1 : 0;
		}
		return Count;
	}

	// Letter case counts, so a save that came back as "OLD" would not pass for "old".
	bool SameText(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::CaseSensitive); }

	class SaveGameStore : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// mkdtemp replaces the six X in this buffer with the name it chose, so Root can be
			// read from it only after the call.
			std::string Template = (fs::temp_directory_path() / "kalv-save-XXXXXX").string();
			ASSERT_NE(::mkdtemp(Template.data()), nullptr);
			Root = Template;
			FPaths::SetSavedDirOverride(FString(Root.string()));
			// Asked for after the override is set; earlier it would name the folder outside the
			// test's Root.
			Dir = fs::path(FSaveGameStore::GetSaveDir().ToUtf8());
		}
		void TearDown() override
		{
			// An ASSERT that fails leaves a test early, perhaps with the switch still on, and
			// later saves would then fail too.
			FSaveGameStore::SetStopBeforeRenameForTests(false);
			FPaths::SetSavedDirOverride(FString());
			fs::remove_all(Root);
		}
		fs::path Root;
		fs::path Dir;
	};
}

TEST_F(SaveGameStore, RoundTripsTextInUserOnlyFiles)
{
	// Tabs, line breaks, quotes and accented letters have to come back unchanged.
	const FString Json = TEXT("{\n\t\"personaje\": { \"nombreUser\": \"Ana Núñez\" },\n\t\"autoLogin\": true\n}");
	ASSERT_TRUE(FSaveGameStore::Save(TEXT("Partida"), Json));
	FString Out;
	ASSERT_EQ(FSaveGameStore::Load(TEXT("Partida"), Out), ELoadResult::Loaded);
	EXPECT_TRUE(SameText(Out, Json));

	struct stat Info;
	ASSERT_EQ(::stat(FSaveGameStore::GetSlotPath(TEXT("Partida")).ToUtf8().c_str(), &Info), 0);
	// The mask drops the file type bits and leaves the permissions: read and write for the owner,
	// nothing for others.
	EXPECT_EQ(Info.st_mode & 0777, 0600u);
	ASSERT_EQ(::stat(Dir.c_str(), &Info), 0);
	EXPECT_EQ(Info.st_mode & 0777, 0700u);

	// A second save replaces the first; an empty text is a valid save.
	ASSERT_TRUE(FSaveGameStore::Save(TEXT("Partida"), FString()));
	// The marker tells the outcomes apart: loading an empty save must overwrite it, while a
	// missing slot must leave it alone.
	Out = TEXT("untouched");
	ASSERT_EQ(FSaveGameStore::Load(TEXT("Partida"), Out), ELoadResult::Loaded);
	EXPECT_TRUE(Out.IsEmpty());

	Out = TEXT("untouched");
	EXPECT_EQ(FSaveGameStore::Load(TEXT("Otra"), Out), ELoadResult::Missing);
	EXPECT_TRUE(SameText(Out, TEXT("untouched")));
	EXPECT_TRUE(FSaveGameStore::DoesSaveExist(TEXT("Partida")));
	EXPECT_TRUE(FSaveGameStore::Delete(TEXT("Partida")));
	EXPECT_EQ(FSaveGameStore::Load(TEXT("Partida"), Out), ELoadResult::Missing);
}

TEST_F(SaveGameStore, ACrashBeforeTheRenameKeepsTheOldSave)
{
	ASSERT_TRUE(FSaveGameStore::Save(TEXT("Partida"), TEXT("old")));
	// Ends the next save after its temporary file is written and before the rename, as if the
	// process had died there.
	FSaveGameStore::SetStopBeforeRenameForTests(true);
	EXPECT_FALSE(FSaveGameStore::Save(TEXT("Partida"), TEXT("new")));
	FSaveGameStore::SetStopBeforeRenameForTests(false);
	// The interrupted write is on disk, complete but never renamed.
	ASSERT_EQ(CountStartingWith(Dir, ".Partida.sav.tmp-"), 1);

	FString Out;
	ASSERT_EQ(FSaveGameStore::Load(TEXT("Partida"), Out), ELoadResult::Loaded);
	EXPECT_TRUE(SameText(Out, TEXT("old")));
	// The leftover file must not stand in the way of a later save to the same slot.
	ASSERT_TRUE(FSaveGameStore::Save(TEXT("Partida"), TEXT("newer")));
	ASSERT_EQ(FSaveGameStore::Load(TEXT("Partida"), Out), ELoadResult::Loaded);
	EXPECT_TRUE(SameText(Out, TEXT("newer")));
}

TEST_F(SaveGameStore, LeftoversOfKilledWritesAreRemovedButNotWritesUnderWay)
{
	// A write killed before its rename, as the terminal's saves and the credential file leave them.
	FSaveGameStore::SetStopBeforeRenameForTests(true);
	EXPECT_FALSE(FSaveGameStore::Save(TEXT("Partida"), TEXT("interrupted")));
	FSaveGameStore::SetStopBeforeRenameForTests(false);
	// Has the shape the sweep looks for: a leading dot, ".tmp-" and six letters or digits.
	WriteFile(Dir / ".credentials.tmp-Ab12Cd", "password");
	// One that another writer holds right now, and files that only look alike.
	WriteFile(Dir / ".Otra.sav.tmp-Zz99zz", "being written");
	// A flock belongs to the open file, so the sweep is refused the lock even though it runs in
	// this same process. A held lock marks a write still under way.
	const int Held = ::open((Dir / ".Otra.sav.tmp-Zz99zz").c_str(), O_RDONLY | O_CLOEXEC);
	ASSERT_GE(Held, 0);
	ASSERT_EQ(::flock(Held, LOCK_EX), 0);
	// Each misses the shape in one way: a suffix of two characters, no leading dot, a "!" in the
	// suffix, and a damaged save set aside.
	const char* const Others[] = {".credentials.tmp-ab", "credentials.tmp-Ab12Cd", ".notes.tmp-Ab12C!", "Partida.corrupt-20261219-080000"};
	for (const char* Name : Others)
	{
		WriteFile(Dir / Name, "keep");
	}
	// The name fits but it is a folder, which the sweep must leave alone.
	fs::create_directory(Dir / ".dir.tmp-Ab12Cd");

	// The two are the interrupted save and the credentials leftover; the locked file is not
	// counted.
	EXPECT_EQ(FSaveGameStore::RemoveStaleTemporaryFiles(), 2);
	EXPECT_EQ(CountStartingWith(Dir, ".Partida.sav.tmp-"), 0);
	EXPECT_FALSE(fs::exists(Dir / ".credentials.tmp-Ab12Cd"));
	EXPECT_TRUE(fs::exists(Dir / ".Otra.sav.tmp-Zz99zz"));
	for (const char* Name : Others)
	{
		EXPECT_EQ(ReadFile(Dir / Name), "keep") << Name;
	}
	EXPECT_TRUE(fs::is_directory(Dir / ".dir.tmp-Ab12Cd"));
	::close(Held);

	// A write that fails sweeps too, its own temporary file included.
	fs::create_directory(Dir / "Bloqueada.sav");
	WriteFile(Dir / ".credentials.tmp-Ef34Gh", "password");
	// A folder stands at the slot's path, so the file cannot be renamed over it and the save
	// fails.
	EXPECT_FALSE(FSaveGameStore::Save(TEXT("Bloqueada"), TEXT("x")));
	EXPECT_EQ(CountStartingWith(Dir, ".Bloqueada.sav.tmp-"), 0);
	EXPECT_FALSE(fs::exists(Dir / ".credentials.tmp-Ef34Gh"));
	// Its lock was released when Held was closed, so the same file now counts as a leftover.
	EXPECT_FALSE(fs::exists(Dir / ".Otra.sav.tmp-Zz99zz"));
}

TEST_F(SaveGameStore, ADamagedSaveIsKeptAsideAndTheNextSaveWorks)
{
	struct FCase
	{
		const char* Name;
		// A plain function pointer, so the lambdas below cannot capture; each takes the good file
		// by value and returns the damaged one.
		std::string (*Damage)(std::string);
	};
	const FCase Cases[] = {
	    {"payload byte flipped",
	        [](std::string F)
	        {
		        // Flips one bit and keeps the length, so a check of the size alone would not
		        // notice.
		        F[F.size() - 3] ^= 0x20;
		        return F;
	        }},
	    {"checksum byte flipped",
	        [](std::string F)
	        {
		        F[12] ^= 0x01;
		        return F;
	        }},
	    {"magic changed",
	        [](std::string F)
	        {
		        F[0] = 'X';
		        return F;
	        }},
	    {"newer format version",
	        [](std::string F)
	        {
		        // A file marked 2 here is treated as corrupt, so raising the format to 2 would
		        // mean changing this case.
		        F[4] = 2;
		        return F;
	        }},
	    {"last byte cut",
	        [](std::string F)
	        {
		        F.pop_back();
		        return F;
	        }},
	    {"a byte appended", [](std::string F) { return F + "!"; }},
	    {"only half a header", [](std::string F) { return F.substr(0, 7); }},
	    {"empty", [](std::string) { return std::string(); }},
	    {"plain JSON", [](std::string) { return std::string("{\"autoLogin\": true}"); }},
	};
	const fs::path Slot = Dir / "Partida.sav";
	// Files set aside pile up over the cases, one for each, and reach 9 at the end.
	int32 Kept = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(FSaveGameStore::Save(TEXT("Partida"), TEXT("{\"autoLogin\": true}")));
		const std::string Damaged = Case.Damage(ReadFile(Slot));
		WriteFile(Slot, Damaged);

		FString Out = TEXT("defaults");
		// Damage must leave the caller's defaults in Out and move the file away from the slot,
		// which is why the next load reports Missing.
		EXPECT_EQ(FSaveGameStore::Load(TEXT("Partida"), Out), ELoadResult::Corrupt);
		EXPECT_TRUE(SameText(Out, TEXT("defaults")));
		EXPECT_FALSE(fs::exists(Slot));
		// Every damaged file is kept, also several within the same second.
		ASSERT_EQ(CountStartingWith(Dir, "Partida.corrupt-"), ++Kept);
		EXPECT_EQ(FSaveGameStore::Load(TEXT("Partida"), Out), ELoadResult::Missing);

		ASSERT_TRUE(FSaveGameStore::Save(TEXT("Partida"), TEXT("fresh")));
		ASSERT_EQ(FSaveGameStore::Load(TEXT("Partida"), Out), ELoadResult::Loaded);
		EXPECT_TRUE(SameText(Out, TEXT("fresh")));
	}
	bool bFoundDamagedBytes = false;
	for (const auto& Entry : fs::directory_iterator(Dir))
	{
		// These are the bytes of the plain JSON case. The slot itself holds "fresh" by now, so a
		// match must come from a file set aside.
		bFoundDamagedBytes = bFoundDamagedBytes || ReadFile(Entry.path()) == "{\"autoLogin\": true}";
	}
	EXPECT_TRUE(bFoundDamagedBytes) << "the aside copy holds the damaged file as it was";
}

TEST_F(SaveGameStore, RefusesSlotNamesThatCouldBePaths)
{
	// Dots are refused as well as slashes, so callers pass "Partida" and the store adds ".sav".
	// Blanks, line breaks, "~" and letters outside ASCII are refused too.
	const char* const Bad[] = {"", "../Partida", "a/b", "/etc/passwd", ".", "..", "Partida.sav", "a b", "Partida\n", "Ñandú", "~"};
	for (const char* Name : Bad)
	{
		SCOPED_TRACE(Name);
		EXPECT_FALSE(FSaveGameStore::IsValidSlotName(FString(Name)));
		EXPECT_FALSE(FSaveGameStore::Save(FString(Name), TEXT("x")));
		FString Out;
		// An unusable name is Failed and not Missing, so it cannot be taken for a slot that was
		// never saved.
		EXPECT_EQ(FSaveGameStore::Load(FString(Name), Out), ELoadResult::Failed);
	}
	// 64 characters is the longest name accepted.
	EXPECT_FALSE(FSaveGameStore::IsValidSlotName(FString(std::string(65, 'a'))));
	EXPECT_TRUE(FSaveGameStore::IsValidSlotName(FString(std::string(64, 'a'))));
	EXPECT_TRUE(FSaveGameStore::Save(TEXT("Slot_1-b"), TEXT("x")));
	// Nothing but the one valid save was written, here or in the folder above.
	EXPECT_EQ(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()), 1);
	// Root holds the save folder and nothing else, so "../Partida" left no file beside it.
	EXPECT_EQ(std::distance(fs::directory_iterator(Root), fs::directory_iterator()), 1);
}

TEST_F(SaveGameStore, NeverWritesThroughALink)
{
	const fs::path Outside = Root / "outside.txt";
	WriteFile(Outside, "keep me");
	fs::create_symlink(Outside, Dir / "Partida.sav");
	FString Out;
	// A slot that is a link gets the same answer as damaged bytes.
	EXPECT_EQ(FSaveGameStore::Load(TEXT("Partida"), Out), ELoadResult::Corrupt);
	fs::create_symlink(Outside, Dir / "Otra.sav");
	// The rename replaces the link itself, so the file it pointed to keeps its text and the slot
	// becomes an ordinary file.
	ASSERT_TRUE(FSaveGameStore::Save(TEXT("Otra"), TEXT("new")));
	EXPECT_EQ(ReadFile(Outside), "keep me");
	EXPECT_FALSE(fs::is_symlink(Dir / "Otra.sav"));
}
