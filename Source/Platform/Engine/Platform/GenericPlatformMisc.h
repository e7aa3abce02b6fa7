#pragma once

#include "Core/CoreMinimal.h"

struct FGenericPlatformMisc
{
	// Asks the loop to end; it stops at the end of the current frame, forced or not.
	static void RequestExit(bool Force, const TCHAR* CallSite = nullptr);
	static void RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite = nullptr);
	static FString GetEnvironmentVariable(const TCHAR* VariableName);
	static const TCHAR* GetPlatformName() { return TEXT("Linux"); }
};
using FPlatformMisc = FGenericPlatformMisc;

bool IsEngineExitRequested();
void RequestEngineExit(const TCHAR* ReasonString);
