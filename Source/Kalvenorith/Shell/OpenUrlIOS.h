#pragma once

#include "CoreUObject/CoreUObject.h"
#include "Engine/Assets/EngineMisc.h"

// The one way the program opens a web address in the user's browser.
class UOpenUrlIOS : public UBlueprintFunctionLibrary
{
	DECLARE_KALV_CLASS(UOpenUrlIOS, UBlueprintFunctionLibrary)

public:
	// Only http and https addresses are opened; anything else is refused and logged without its query.
	static void LaunchURLForIos(FString URL);
};
