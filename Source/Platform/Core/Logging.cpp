/*
 * Masks credentials in each log message, then hands the masked text to stderr and to the
 * registered listeners. The registered secrets, listeners and console switch sit in one
 * process-wide state object with no locking here. Write redacts first, so console and listeners
 * receive the same masked string.
 */
#include "Core/Logging.h"

#include "Core/Array.h"

#include <cstdio>
#include <map>

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);

namespace
{
	struct FLogState
	{
		TArray<FString> Secrets;
		std::map<int32, FLogSink::FListener> Listeners;
		int32 NextId = 1;
		bool bConsole = true;
	};

	FLogState& State()
	{
		// Built on first use, so logging from another file's static initialiser still finds a
		// constructed state.
		static FLogState Instance;
		return Instance;
	}

	const TCHAR* VerbosityName(ELogVerbosity V)
	{
		switch (V)
		{
		case ELogVerbosity::Fatal: return u"Fatal";
		case ELogVerbosity::Error: return u"Error";
		case ELogVerbosity::Warning: return u"Warning";
		case ELogVerbosity::Display: return u"Display";
		case ELogVerbosity::Verbose: return u"Verbose";
		case ELogVerbosity::VeryVerbose: return u"VeryVerbose";
		default: return u"Log";
		}
	}

	// Characters that end a parameter value; the end of the string is tested by the caller.
	bool IsParamEnd(TCHAR C)
	{
		return C == u'&' || C == u' ' || C == u'"' || C == u'\'' || C == u'\n' || C == u'\r' || C == u'\t' || C == u'#';
	}
}

FString FLogSink::Redact(const FString& Message)
{
	// Parameter names whose values are credentials; matched at a query boundary, ignoring case.
	static const TCHAR* const Keys[] = {
	    u"pass=", u"password=", u"pwd=", u"uk=", u"key=", u"token=", u"secret=", u"sessionkey=", u"idtick="};
	FString Out = Message;
	for (const TCHAR* Key : Keys)
	{
		const FString K(Key);
		int32 From = 0;
		while (true)
		{
			const int32 Pos = Out.Find(K, ESearchCase::IgnoreCase, ESearchDir::FromStart, From);
			if (Pos == INDEX_NONE)
			{
				break;
			}
			// Without the boundary test "key=" would also match inside "monkey=". "sessionkey="
			// fails here for "key=" too, and is caught by its own entry.
			const bool bBoundary = Pos == 0 || Out[Pos - 1] == u'?' || Out[Pos - 1] == u'&' || FChar::IsWhitespace(Out[Pos - 1]);
			int32 ValueStart = Pos + K.Len();
			if (!bBoundary)
			{
				From = ValueStart;
				continue;
			}
			int32 ValueEnd = ValueStart;
			while (ValueEnd < Out.Len() && !IsParamEnd(Out[ValueEnd]))
			{
				++ValueEnd;
			}
			if (ValueEnd > ValueStart)
			{
				// "?Pass=hunter&x=1" has its value at 6 to 12, becomes "?Pass=***&x=1", and the
				// search resumes at 9, past the mask.
				Out = Out.Left(ValueStart) + TEXT("***") + Out.Mid(ValueEnd);
			}
			From = ValueStart + 3;
		}
	}
	for (const FString& Secret : State().Secrets)
	{
		Out.ReplaceInline(Secret, TEXT("***"), ESearchCase::CaseSensitive);
		// A secret placed in a URL appears percent-encoded, which the plain replacement would not
		// match.
		const FString Encoded = FGenericPlatformHttp::UrlEncode(Secret);
		if (Encoded != Secret)
		{
			Out.ReplaceInline(Encoded, TEXT("***"), ESearchCase::CaseSensitive);
		}
	}
	return Out;
}

void FLogSink::RegisterSecret(const FString& Secret)
{
	// Very short values would mask ordinary words; they are still caught by parameter name.
	if (Secret.Len() >= 3)
	{
		State().Secrets.AddUnique(Secret);
	}
}

void FLogSink::ForgetSecrets() { State().Secrets.Empty(); }

void FLogSink::Write(const FLogCategory& Category, ELogVerbosity Verbosity, const FString& Message)
{
	const FString Safe = Redact(Message);
	FLogState& S = State();
	if (S.bConsole)
	{
		const std::string Line = (Category.Name.ToString() + TEXT(": ") + VerbosityName(Verbosity) + TEXT(": ") + Safe).ToUtf8();
		std::fprintf(stderr, "%s\n", Line.c_str());
	}
	// Iterates a copy, so a listener may add or remove listeners during its own call without
	// invalidating the loop.
	const auto Listeners = S.Listeners;
	for (const auto& [Id, Listener] : Listeners)
	{
		Listener(Category, Verbosity, Safe);
	}
	// Aborts last, so the fatal line has already reached the console and every listener.
	if (Verbosity == ELogVerbosity::Fatal)
	{
		std::abort();
	}
}

int32 FLogSink::AddListener(FListener Listener)
{
	FLogState& S = State();
	// Ids count up from 1 and are not reused after removal; the ordered map thus calls listeners
	// in registration order.
	const int32 Id = S.NextId++;
	S.Listeners.emplace(Id, std::move(Listener));
	return Id;
}

void FLogSink::RemoveListener(int32 Id) { State().Listeners.erase(Id); }

void FLogSink::SetConsoleOutput(bool bEnabled) { State().bConsole = bEnabled; }
