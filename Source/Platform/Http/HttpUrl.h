#pragma once

#include "Core/CoreMinimal.h"

struct FHttpUrl
{
	// The URL as it may appear in a log: no user info, no query, no fragment, no control characters.
	// Queries carry session keys and passwords, so every URL the module logs goes through here.
	static FString ForLog(const FString& Url);
	// "http" or "https" (lower case) when the URL starts with one of them and "://"; else empty.
	static FString GetScheme(const FString& Url);
	// The decoded value of the first query parameter of that name (ignoring case), or empty.
	static FString GetParameter(const FString& Url, const FString& ParameterName);
};
