#pragma once

#include "Core/CoreMinimal.h"

namespace EFileDialogFlags
{
	enum Type : uint32
	{
		None = 0x00,
		Multiple = 0x01
	};
}

// The desktop's native dialogs.
class IDesktopPlatform
{
public:
	virtual ~IDesktopPlatform() = default;
	// True when the user chose at least one file. A cancelled or unavailable dialog gives false.
	virtual bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
	    const FString& DefaultFile, const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames) = 0;
};

struct FDesktopPlatformModule
{
	static IDesktopPlatform* Get();
	static IDesktopPlatform* TryGet() { return Get(); }
};
