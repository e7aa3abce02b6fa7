#pragma once

#include "Core/String.h"

// Where the program finds its assets and keeps the user's files.
struct FPaths
{
	// Content/ of the checkout, or $KALV_CONTENT_DIR when set.
	static FString ProjectContentDir();
	// $XDG_DATA_HOME/kalvenorith (or ~/.local/share/kalvenorith), created on demand.
	static FString ProjectSavedDir();
	static FString Combine(const FString& A, const FString& B);
	static FString GetCleanFilename(const FString& Path);
	static FString GetBaseFilename(const FString& Path);
	static FString GetExtension(const FString& Path, bool bIncludeDot = false);
	static FString GetPath(const FString& Path);
	static bool FileExists(const FString& Path);
	static bool DirectoryExists(const FString& Path);
	// Overrides for tests and for the terminal's flags.
	static void SetContentDirOverride(const FString& Dir);
	static void SetSavedDirOverride(const FString& Dir);
};
