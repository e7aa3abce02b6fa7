#pragma once

#include "Core/CoreMinimal.h"

struct FGenericPlatformMisc
{
	// Asks the loop to end; it stops at the end of the current frame, forced or not.
	static void RequestExit(bool Force, const TCHAR* CallSite = nullptr);
	static void RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite = nullptr);
	static FString GetEnvironmentVariable(const TCHAR* VariableName);
	// The same 32 hex digits in every run for one user of this machine, different for another user
	// or machine; it names neither (a digest of the machine's id and the user's number).
	static FString GetLoginId();
	static const TCHAR* GetPlatformName() { return TEXT("Linux"); }
};
using FPlatformMisc = FGenericPlatformMisc;

bool IsEngineExitRequested();
void RequestEngineExit(const TCHAR* ReasonString);
