#pragma once

#include "Core/CoreMinimal.h"

enum class ECredentialBackend : uint8
{
	// The Secret Service when a session bus answers, the file otherwise; decided on first use.
	Auto,
	SecretService,
	// A file in the save folder, mode 0600, replaced atomically.
	File,
};

// Passwords and external-login texts. They never go into the save file, and every value stored or
// loaded here is registered with the log so that it is masked wherever it would appear.
class FCredentialStore
{
public:
	// An empty secret forgets the account. Accounts match without regard to case.
	static bool StorePassword(const FString& Account, const FString& Secret, const FString& Server = FString());
	static bool LoadPassword(const FString& Account, FString& OutSecret, const FString& Server = FString());
	static void Forget(const FString& Account, const FString& Server = FString());

	// The backend in use (never Auto).
	static ECredentialBackend GetBackend();
	static FString GetFilePath();

	// Auto detects again on next use.
	static void SetBackendForTests(ECredentialBackend Backend);
};
