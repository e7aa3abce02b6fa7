#pragma once

#include "Core/CoreMinimal.h"

#include <string>

// The user's saved state: one file per slot in the user's data folder, replaced atomically and
// checked when read back, so a crash or a damaged disk costs at most the last save, never the old one.
class FSaveGameStore
{
public:
	enum class ELoadResult : uint8
	{
		Loaded,
		// No save yet: the caller starts from its defaults.
		Missing,
		// The file failed its check; it was renamed "<slot>.corrupt-<time>" and the caller starts from defaults.
		Corrupt,
		// A bad slot name or an unreadable file; nothing was changed.
		Failed,
	};

	// 1 to 64 letters, digits, '_' or '-': a slot name never reaches the file system as a path.
	static bool IsValidSlotName(const FString& SlotName);

	static bool Save(const FString& SlotName, const FString& Text);
	static ELoadResult Load(const FString& SlotName, FString& OutText);
	static bool DoesSaveExist(const FString& SlotName);
	// Renames the slot's file "<slot>.corrupt-<time>", as Load does with a damaged one: for a save
	// whose check passed but whose content the caller cannot read.
	static bool SetAside(const FString& SlotName);
	// Removes the temporary files a write killed before its rename left in the save folder (they may
	// hold a password). Files being written right now are locked by their writer and kept.
	// Returns how many were removed.
	static int32 RemoveStaleTemporaryFiles();
	static bool Delete(const FString& SlotName);

	// The folder of the saves and of the credential file, created readable by the user only.
	static FString GetSaveDir();
	// Empty for an invalid slot name.
	static FString GetSlotPath(const FString& SlotName);

	// Replaces Path with Bytes (mode 0600): a temporary file in the same folder is written, synced and
	// renamed over Path, then the folder is synced. Readers see the old file or the new one, never a mix.
	static bool WriteFileAtomically(const FString& Path, const std::string& Bytes);

	// Makes WriteFileAtomically stop after the temporary file is synced, as a crash before the rename would.
	static void SetStopBeforeRenameForTests(bool bStop);
};
