#pragma once

#include "Core/Name.h"
#include "Core/String.h"

#include <functional>

enum class ELogVerbosity : uint8
{
	NoLogging = 0,
	Fatal,
	Error,
	Warning,
	Display,
	Log,
	Verbose,
	VeryVerbose
};

struct FLogCategory
{
	explicit FLogCategory(const TCHAR* InName, ELogVerbosity InDefault = ELogVerbosity::Log) : Name(InName), Verbosity(InDefault) {}
	FName GetCategoryName() const { return Name; }
	FName Name;
	ELogVerbosity Verbosity;
};

// One place every log line goes through, so credentials are masked before any sink sees them.
class FLogSink
{
public:
	using FListener = std::function<void(const FLogCategory&, ELogVerbosity, const FString&)>;

	static void Write(const FLogCategory& Category, ELogVerbosity Verbosity, const FString& Message);
	// Masks the values of credential parameters in URLs and query strings
	// ("Pass=", "Password=", "Uk=", "Key=", "Token=", ...) and every registered secret.
	static FString Redact(const FString& Message);
	// A value that must never appear in a log (a password, a session key).
	static void RegisterSecret(const FString& Secret);
	static void ForgetSecrets();

	// Extra sinks (tests, the terminal's log file). Returns an id for RemoveListener.
	static int32 AddListener(FListener Listener);
	static void RemoveListener(int32 Id);
	static void SetConsoleOutput(bool bEnabled);
};

#define DECLARE_LOG_CATEGORY_EXTERN(Name, Default, Compile) extern FLogCategory Name
#define DEFINE_LOG_CATEGORY(Name) FLogCategory Name(TEXT(#Name))
#define DEFINE_LOG_CATEGORY_STATIC(Name, Default, Compile) static FLogCategory Name(TEXT(#Name), ELogVerbosity::Default)

#define UE_LOG(Category, Level, Format, ...)                                                                                               \
	do                                                                                                                                     \
	{                                                                                                                                      \
		if (ELogVerbosity::Level <= (Category).Verbosity)                                                                                  \
		{                                                                                                                                  \
			FLogSink::Write((Category), ELogVerbosity::Level, FString::Printf(Format, ##__VA_ARGS__));                                     \
		}                                                                                                                                  \
	} while (0)

DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All);
