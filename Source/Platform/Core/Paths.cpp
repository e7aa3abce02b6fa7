/*
 * Locates the content and saved directories and takes paths apart as text. For both directories a
 * non-empty override wins, then the environment, then a built-in default, and the choice is made
 * afresh on each call. The splitting functions know only "/" as separator and do not touch the
 * disk.
 */
#include "Core/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
	FString GContentOverride;
	FString GSavedOverride;

	FString EnvOr(const char* Name, const FString& Fallback)
	{
		const char* Value = std::getenv(Name);
		// A variable that is set but empty counts as unset.
		return (Value && *Value) ? FString(Value) : Fallback;
	}
}

FString FPaths::ProjectContentDir()
{
	if (!GContentOverride.IsEmpty())
	{
		return GContentOverride;
	}
#ifdef KALV_DEFAULT_CONTENT_DIR
	return EnvOr("KALV_CONTENT_DIR", FString(KALV_DEFAULT_CONTENT_DIR));
#else
	return EnvOr("KALV_CONTENT_DIR", FString("Content"));
#endif
}

FString FPaths::ProjectSavedDir()
{
	FString Dir = GSavedOverride;
	if (Dir.IsEmpty())
	{
		const char* Xdg = std::getenv("XDG_DATA_HOME");
		const char* Home = std::getenv("HOME");
		if (Xdg && *Xdg)
		{
			Dir = Combine(FString(Xdg), TEXT("kalvenorith"));
		}
		else
		{
			Dir = Combine(FString(Home && *Home ? Home : "/tmp"), TEXT(".local/share/kalvenorith"));
		}
	}
	std::error_code Ignored;
	// Errors are dropped, so the caller gets the path even when the directory could not be
	// created.
	std::filesystem::create_directories(Dir.ToUtf8(), Ignored);
	return Dir;
}

FString FPaths::Combine(const FString& A, const FString& B)
{
	if (A.IsEmpty())
	{
		return B;
	}
	if (B.IsEmpty())
	{
		return A;
	}
	const bool bSlashA = A.EndsWith(TEXT("/"));
	const bool bSlashB = B.StartsWith(TEXT("/"));
	if (bSlashA && bSlashB)
	{
		return A + B.RightChop(1);
	}
	// Exactly one slash ends up at the seam: "a" with "b", "a/" with "b" and "a" with "/b" all
	// give "a/b".
	return (bSlashA || bSlashB) ? A + B : A + TEXT("/") + B;
}

FString FPaths::GetCleanFilename(const FString& Path)
{
	int32 Slash = INDEX_NONE;
	Path.FindLastChar(u'/', Slash);
	// Relies on INDEX_NONE being -1: without a slash, Slash + 1 is 0 and the whole path is
	// returned.
	return Path.Mid(Slash + 1);
}

FString FPaths::GetBaseFilename(const FString& Path)
{
	const FString Clean = GetCleanFilename(Path);
	int32 Dot = INDEX_NONE;
	// Cuts at the last dot only, so "dir/a.tar.gz" gives "a.tar".
	return Clean.FindLastChar(u'.', Dot) ? Clean.Left(Dot) : Clean;
}

FString FPaths::GetExtension(const FString& Path, bool bIncludeDot)
{
	const FString Clean = GetCleanFilename(Path);
	int32 Dot = INDEX_NONE;
	if (!Clean.FindLastChar(u'.', Dot))
	{
		return FString();
	}
	return Clean.Mid(bIncludeDot ? Dot : Dot + 1);
}

FString FPaths::GetPath(const FString& Path)
{
	int32 Slash = INDEX_NONE;
	return Path.FindLastChar(u'/', Slash) ? Path.Left(Slash) : FString();
}

bool FPaths::FileExists(const FString& Path)
{
	std::error_code Ec;
	// The error_code overload reports failure as false instead of throwing.
	return std::filesystem::is_regular_file(Path.ToUtf8(), Ec);
}

bool FPaths::DirectoryExists(const FString& Path)
{
	std::error_code Ec;
	return std::filesystem::is_directory(Path.ToUtf8(), Ec);
}

void FPaths::SetContentDirOverride(const FString& Dir) { GContentOverride = Dir; }

void FPaths::SetSavedDirOverride(const FString& Dir) { GSavedOverride = Dir; }
