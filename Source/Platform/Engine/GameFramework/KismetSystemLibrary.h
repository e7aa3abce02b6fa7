/*
 * Declares static helpers for process-level services and for naming objects without checking them
 * for null first.
 */
#pragma once

#include "Engine/Assets/EngineMisc.h"
#include "Engine/Types/EngineTypes.h"

class APlayerController;

class UKismetSystemLibrary : public UBlueprintFunctionLibrary
{
	DECLARE_KALV_CLASS(UKismetSystemLibrary, UBlueprintFunctionLibrary)
public:
	// Asks the loop to end at the end of the frame.
	static void QuitGame(const UObject* WorldContextObject, APlayerController* SpecificPlayer, EQuitPreference::Type QuitPreference,
	    bool bIgnorePlatformRestrictions);
	// Reports no result to the caller; CanLaunchURL can be asked beforehand.
	static void LaunchURL(const FString& URL);
	static bool CanLaunchURL(const FString& URL);
	// Logs the text and, when asked, shows it as an on-screen message.
	static void PrintString(const UObject* WorldContextObject, const FString& InString = FString(TEXT("Hello")), bool bPrintToScreen = true,
	    bool bPrintToLog = true, FLinearColor TextColor = FLinearColor(0.f, 0.66f, 1.f, 1.f), float Duration = 2.f,
	    const FName Key = NAME_None);
	// The given player runs the command, otherwise the engine does.
	static void ExecuteConsoleCommand(
	    const UObject* WorldContextObject, const FString& Command, APlayerController* SpecificPlayer = nullptr);
	static double GetGameTimeInSeconds(const UObject* WorldContextObject);
	// The leading :: picks the global function; without it the name would resolve to this member,
	// which would call itself without end.
	static bool IsValid(const UObject* Object) { return ::IsValid(Object); }
	static bool IsValidClass(UClass* Class) { return Class != nullptr; }
	// Null gives the text "None", so the result can be printed directly. GetPathName differs and
	// gives an empty text for null.
	static FString GetObjectName(const UObject* Object) { return Object ? Object->GetName() : FString(TEXT("None")); }
	static FString GetDisplayName(const UObject* Object) { return GetObjectName(Object); }
	static FString GetPathName(const UObject* Object) { return Object ? Object->GetPathName() : FString(); }
	static FString GetPlatformUserName();
	static FString GetProjectContentDirectory();
	static FString GetProjectSavedDirectory();
};
