#pragma once

#include "Core/CoreMinimal.h"

struct FGenericPlatformProcess
{
	// Opens an http or https address in the browser. Any other address is refused and logged without its
	// query; extra parameters are not passed on.
	static bool LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error);
	static bool CanLaunchURL(const TCHAR* URL);
	static void Sleep(float Seconds);
	static uint32 GetCurrentProcessId();
};
using FPlatformProcess = FGenericPlatformProcess;

// The parts of an address that are safe to log: scheme, host and path, without query or fragment.
FString KalvUrlForLog(const FString& Url);
