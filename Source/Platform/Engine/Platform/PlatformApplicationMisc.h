/*
 * Declares static clipboard copy and paste calls, also under a generic alias.
 */
#pragma once

#include "Core/CoreMinimal.h"

struct FPlatformApplicationMisc
{
	static void ClipboardCopy(const TCHAR* Str);
	static void ClipboardPaste(FString& Dest);
};
using FGenericPlatformApplicationMisc = FPlatformApplicationMisc;
