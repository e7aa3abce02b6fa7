#include "Shell/OpenUrlIOS.h"

#include "Engine/Platform/PlatformProcess.h"

IMPLEMENT_KALV_CLASS(UOpenUrlIOS) {}

void UOpenUrlIOS::LaunchURLForIos(FString URL)
{
	// The platform launcher refuses every scheme but http and https and logs the refusal without the query.
	FPlatformProcess::LaunchURL(*URL, nullptr, nullptr);
}
