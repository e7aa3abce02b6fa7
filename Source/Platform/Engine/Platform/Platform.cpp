/*
 * Connects the engine's platform calls to Linux: opening web addresses, file dialogs, the
 * clipboard, exit requests and a stable login id. The static entry points hold no state; they go
 * through the FPlatformServices singleton, whose launcher, clipboard, dialog and window can be
 * replaced. The default launcher and dialog run other programs with fork and exec and learn the
 * outcome through a pipe and the exit status. Addresses are checked before launch and shortened by
 * KalvUrlForLog before they reach the log.
 */
#include "Engine/Platform/DesktopPlatform.h"
#include "Engine/Platform/GenericPlatformMisc.h"
#include "Engine/Platform/PlatformApplicationMisc.h"
#include "Engine/Platform/PlatformProcess.h"
#include "Engine/Platform/PlatformServices.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogPlatform, Log, All);

namespace
{
	// Reads everything from a descriptor, retrying interrupted reads.
	std::string ReadAll(int Fd)
	{
		std::string Out;
		char Buffer[4096];
		for (;;)
		{
			const ssize_t N = ::read(Fd, Buffer, sizeof(Buffer));
			if (N > 0)
			{
				Out.append(Buffer, static_cast<size_t>(N));
			}
			else if (N < 0 && errno == EINTR)
			{
				continue;
			}
			else
			{
				// End of file and errors other than an interruption both stop here, so the caller
				// gets whatever arrived before.
				break;
			}
		}
		return Out;
	}

	// Reaps the child and gives its exit code, or -1 when a signal ended it or waiting failed.
	int WaitFor(pid_t Pid)
	{
		int Status = 0;
		while (::waitpid(Pid, &Status, 0) < 0)
		{
			if (errno != EINTR)
			{
				return -1;
			}
		}
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	}

	FString FindInPath(const char* Program)
	{
		const char* Path = std::getenv("PATH");
		if (!Path || !*Path)
		{
			Path = "/usr/local/bin:/usr/bin:/bin";
		}
		std::string All(Path);
		size_t Start = 0;
		// The test includes the size itself so that a trailing colon ends in an empty entry, which
		// is skipped. "/a::/b" tries /a and then /b.
		while (Start <= All.size())
		{
			const size_t End = All.find(':', Start);
			const std::string Dir = All.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
			if (!Dir.empty())
			{
				const std::string Candidate = Dir + "/" + Program;
				if (::access(Candidate.c_str(), X_OK) == 0)
				{
					return FString(Candidate);
				}
			}
			if (End == std::string::npos)
			{
				break;
			}
			Start = End + 1;
		}
		return FString();
	}

	bool HasControlCharacters(const FString& Text)
	{
		for (int32 I = 0; I < Text.Len(); ++I)
		{
			if (Text[I] < 0x20 || Text[I] == 0x7f)
			{
				return true;
			}
		}
		return false;
	}
}

FString KalvUrlForLog(const FString& Url)
{
	FString Safe = Url;
	int32 Cut = INDEX_NONE;
	// The earlier of the two marks wins; a cut at "#" is also shown as "?...".
	for (const TCHAR Mark : {u'?', u'#'})
	{
		int32 At = INDEX_NONE;
		if (Safe.FindChar(Mark, At) && (Cut == INDEX_NONE || At < Cut))
		{
			Cut = At;
		}
	}
	if (Cut != INDEX_NONE)
	{
		Safe = Safe.Left(Cut) + TEXT("?...");
	}
	// "user:password@" in the authority is a credential too.
	const int32 Scheme = Safe.Find(TEXT("://"));
	if (Scheme != INDEX_NONE)
	{
		const int32 HostStart = Scheme + 3;
		int32 AuthorityEnd = Safe.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromStart, HostStart);
		if (AuthorityEnd == INDEX_NONE)
		{
			AuthorityEnd = Safe.Len();
		}
		const int32 At = Safe.Find(TEXT("@"), ESearchCase::CaseSensitive, ESearchDir::FromStart, HostStart);
		if (At != INDEX_NONE && At < AuthorityEnd)
		{
			Safe = Safe.Left(HostStart) + TEXT("...@") + Safe.Mid(At + 1);
		}
	}
	for (int32 I = 0; I < Safe.Len(); ++I)
	{
		if (Safe[I] < 0x20 || Safe[I] == 0x7f)
		{
			Safe[I] = u'?';
		}
	}
	// Shortening comes last, after the masking has seen the whole text.
	return Safe.Len() > 200 ? Safe.Left(200) + TEXT("...") : Safe;
}

// Services.

FPlatformServices::FPlatformServices() { ResetToDefaults(); }

FPlatformServices& FPlatformServices::Get()
{
	static FPlatformServices Instance;
	return Instance;
}

// Null leaves the present launcher in place, so GetUrlLauncher has one to return; the clipboard
// and dialog setters do the same.
void FPlatformServices::SetUrlLauncher(TSharedPtr<IUrlLauncher> InLauncher)
{
	if (InLauncher)
	{
		UrlLauncher = InLauncher;
	}
}

void FPlatformServices::SetClipboard(TSharedPtr<IClipboard> InClipboard)
{
	if (InClipboard)
	{
		Clipboard = InClipboard;
	}
}

void FPlatformServices::SetFileDialog(TSharedPtr<IFileDialog> InFileDialog)
{
	if (InFileDialog)
	{
		FileDialog = InFileDialog;
	}
}

void FPlatformServices::SetWindow(TSharedPtr<FGenericWindow> InWindow)
{
	// Unlike the other setters, null here installs a fresh plain window, so Window is never left
	// null.
	Window = InWindow ? InWindow : MakeShared<FGenericWindow>().ToSharedPtr();
}

void FPlatformServices::SetForTests(const FPlatformServiceSet& Services)
{
	SetUrlLauncher(Services.UrlLauncher);
	SetClipboard(Services.Clipboard);
	SetFileDialog(Services.FileDialog);
	// Tested here because SetWindow would replace the current window when given null, while a
	// member left out of the set should change nothing.
	if (Services.Window)
	{
		SetWindow(Services.Window);
	}
}

// Also run by the constructor, so the services exist before first use. It withdraws a pending exit
// request as well.
void FPlatformServices::ResetToDefaults()
{
	UrlLauncher = MakeShared<FExecUrlLauncher>().ToSharedPtr();
	Clipboard = MakeShared<FLocalClipboard>().ToSharedPtr();
	FileDialog = MakeShared<FZenityFileDialog>().ToSharedPtr();
	Window = MakeShared<FGenericWindow>().ToSharedPtr();
	bExitRequested = false;
}

void FPlatformServices::RequestExit(bool bForce)
{
	if (!bExitRequested)
	{
		UE_LOG(LogPlatform, Display, TEXT("Exit requested%s"), bForce ? TEXT(" (forced)") : TEXT(""));
	}
	// Only raises the flag that IsEngineExitRequested reads. Repeated requests are harmless and
	// just the first is logged.
	bExitRequested = true;
}

bool FExecUrlLauncher::LaunchUrl(const FString& Url, FString& OutError)
{
	// Everything the child needs is made before the fork.
	const std::string ProgramText = Program.ToUtf8();
	const std::string UrlText = Url.ToUtf8();
	// Argv points into the two strings above, which must outlive it. The address travels as one
	// argument, whatever characters it holds.
	std::vector<char*> Argv{const_cast<char*>(ProgramText.c_str()), const_cast<char*>(UrlText.c_str()), nullptr};
	int Report[2];
	// Close-on-exec makes the pipe report the exec: success closes the write end and the reader
	// gets nothing, failure sends errno through it.
	if (::pipe2(Report, O_CLOEXEC) != 0)
	{
		OutError = FString(std::string(std::strerror(errno)));
		return false;
	}
	const pid_t Child = ::fork();
	if (Child < 0)
	{
		OutError = FString(std::string(std::strerror(errno)));
		::close(Report[0]);
		::close(Report[1]);
		return false;
	}
	if (Child == 0)
	{
		// A second fork, so the browser's launcher is nobody's child here and never waits to be reaped.
		const pid_t Launcher = ::fork();
		if (Launcher == 0)
		{
			::close(Report[0]);
			// The launched program gets /dev/null for its standard streams, so it neither reads
			// our input nor writes into our output.
			const int Null = ::open("/dev/null", O_RDWR);
			if (Null >= 0)
			{
				::dup2(Null, 0);
				::dup2(Null, 1);
				::dup2(Null, 2);
			}
			::execvp(Argv[0], Argv.data());
			// Saved at once, before another call can change errno.
			const int Error = errno;
			[[maybe_unused]] const ssize_t Written = ::write(Report[1], &Error, sizeof(Error));
			::_exit(127);
		}
		::_exit(Launcher < 0 ? 1 : 0);
	}
	::close(Report[1]);
	// The middle child exits right after its own fork, so this wait is short; status 1 means that
	// the second fork failed.
	const int Status = WaitFor(Child);
	// Returns once the launcher has started or failed, not when it ends. It relies on our write
	// end being closed already, otherwise the end of the pipe would never come.
	const std::string Failure = ReadAll(Report[0]);
	::close(Report[0]);
	if (Status != 0)
	{
		OutError = TEXT("could not start the launcher");
		return false;
	}
	// Exactly one int is the errno of a failed exec. No bytes mean the program started, which says
	// nothing about whether a page opened.
	if (Failure.size() == sizeof(int))
	{
		int Error = 0;
		std::memcpy(&Error, Failure.data(), sizeof(Error));
		OutError = FString::Printf(TEXT("%s: %s"), *Program, *FString(std::string(std::strerror(Error))));
		return false;
	}
	return true;
}

bool FRecordingUrlLauncher::LaunchUrl(const FString& Url, FString& OutError)
{
	// Recorded before the outcome is decided, so failed launches are listed too.
	Launched.Add(Url);
	if (!bSucceed)
	{
		OutError = TEXT("the launcher failed");
	}
	return bSucceed;
}

// Turns a request into zenity's options. File types "Images (*.png;*.jpg)|*.png;*.jpg" become
// "--file-filter=Images (*.png;*.jpg) | *.png *.jpg".
TArray<FString> FZenityFileDialog::BuildArguments(const FFileDialogRequest& Request)
{
	TArray<FString> Args{TEXT("--file-selection")};
	if (!Request.Title.IsEmpty())
	{
		Args.Add(TEXT("--title=") + Request.Title);
	}
	if (!Request.DefaultPath.IsEmpty() || !Request.DefaultFile.IsEmpty())
	{
		FString Start = Request.DefaultPath;
		// The slash keeps folder and file apart: "/home" and "a.png" give "/home/a.png".
		if (!Start.IsEmpty() && !Start.EndsWith(TEXT("/")))
		{
			Start += TEXT("/");
		}
		Args.Add(TEXT("--filename=") + Start + Request.DefaultFile);
	}
	if (Request.bMultiple)
	{
		Args.Add(TEXT("--multiple"));
		Args.Add(TEXT("--separator=\n"));
	}
	// "Description|*.a;*.b|Description|*.c": pairs of a description and its patterns.
	TArray<FString> Parts;
	// Empty parts are kept, since dropping one would shift the pairs and turn patterns into
	// descriptions.
	Request.FileTypes.ParseIntoArray(Parts, TEXT("|"), false);
	// A single part is taken as patterns without a description.
	if (Parts.Num() == 1)
	{
		Parts.Insert(TEXT("Files"), 0);
	}
	// A last description without patterns is ignored.
	for (int32 I = 0; I + 1 < Parts.Num(); I += 2)
	{
		FString Description = Parts[I].TrimStartAndEnd();
		TArray<FString> Tokens;
		Parts[I + 1].Replace(TEXT(";"), TEXT(" ")).ParseIntoArray(Tokens, TEXT(" "));
		TArray<FString> Patterns;
		for (const FString& Token : Tokens)
		{
			// Punctuation around a pattern ("*.jpg)") is trimmed; a token with anything else in it is dropped.
			auto Allowed = [](TCHAR Ch)
			{ return FChar::IsAlpha(Ch) || FChar::IsDigit(Ch) || Ch == u'*' || Ch == u'.' || Ch == u'_' || Ch == u'-' || Ch == u'+'; };
			// Trims from both ends, so "(*.jpg)" becomes "*.jpg". A token of punctuation alone
			// ends with Last below First and gives an empty text, which the next test drops.
			int32 First = 0;
			int32 Last = Token.Len() - 1;
			while (First <= Last && !Allowed(Token[First]))
			{
				++First;
			}
			while (Last >= First && !Allowed(Token[Last]))
			{
				--Last;
			}
			const FString Clean = Token.Mid(First, Last - First + 1);
			// A pattern must start with "*", so "photo.jpg" is dropped, and so is "*.j?g" for its
			// inner question mark.
			bool bClean = Clean.StartsWith(TEXT("*"));
			for (int32 C = 0; C < Clean.Len() && bClean; ++C)
			{
				bClean = Allowed(Clean[C]);
			}
			if (bClean)
			{
				Patterns.AddUnique(Clean);
			}
		}
		if (Patterns.IsEmpty())
		{
			continue;
		}
		// Adds the closing brackets a description lacks: "Images (*.png" becomes "Images (*.png)".
		// Surplus closing ones stay.
		int32 Open = 0;
		int32 Close = 0;
		for (int32 C = 0; C < Description.Len(); ++C)
		{
			Open += Description[C] == u'(';
			Close += Description[C] == u')';
		}
		for (; Close < Open; ++Close)
		{
			Description += TEXT(")");
		}
		if (Description.IsEmpty())
		{
			Description = TEXT("Files");
		}
		Args.Add(TEXT("--file-filter=") + Description + TEXT(" | ") + FString::Join(Patterns, TEXT(" ")));
	}
	return Args;
}

// Shows the dialog and blocks the calling thread until the user closes it. OutFiles is emptied
// first, so every early return leaves it empty.
EFileDialogResult FZenityFileDialog::OpenFile(const FFileDialogRequest& Request, TArray<FString>& OutFiles)
{
	OutFiles.Reset();
	const char* X11 = std::getenv("DISPLAY");
	const char* Wayland = std::getenv("WAYLAND_DISPLAY");
	// Without an X11 or Wayland display zenity can't open a window; a variable set to nothing
	// counts as unset.
	if (!(X11 && *X11) && !(Wayland && *Wayland))
	{
		return EFileDialogResult::Unavailable;
	}
	const FString Zenity = FindInPath("zenity");
	if (Zenity.IsEmpty())
	{
		UE_LOG(LogPlatform, Warning, TEXT("No file dialog: zenity is not installed"));
		return EFileDialogResult::Unavailable;
	}
	const std::string ProgramText = Zenity.ToUtf8();
	std::vector<std::string> ArgText{ProgramText};
	for (const FString& A : BuildArguments(Request))
	{
		ArgText.push_back(A.ToUtf8());
	}
	std::vector<char*> Argv;
	// Pointers are taken only once ArgText is complete, because growing the vector could move the
	// strings they point to.
	for (std::string& A : ArgText)
	{
		Argv.push_back(A.data());
	}
	Argv.push_back(nullptr);
	int Output[2];
	if (::pipe2(Output, O_CLOEXEC) != 0)
	{
		return EFileDialogResult::Unavailable;
	}
	const pid_t Child = ::fork();
	if (Child < 0)
	{
		::close(Output[0]);
		::close(Output[1]);
		return EFileDialogResult::Unavailable;
	}
	if (Child == 0)
	{
		::dup2(Output[1], 1);
		// Standard output is already the pipe. Input and errors go to /dev/null, so zenity's
		// warnings don't reach our own error output.
		const int Null = ::open("/dev/null", O_RDWR);
		if (Null >= 0)
		{
			::dup2(Null, 0);
			::dup2(Null, 2);
		}
		::execv(Argv[0], Argv.data());
		::_exit(127);
	}
	::close(Output[1]);
	// Read before waiting: a long selection could fill the pipe, and zenity would then block on
	// writing while we waited for it to exit.
	const std::string Chosen = ReadAll(Output[0]);
	::close(Output[0]);
	const int Status = WaitFor(Child);
	// Zenity exits with 1 when the user cancels. Other nonzero values are failures, such as 127
	// from the child above when exec failed or -1 for a signal.
	if (Status == 1)
	{
		return EFileDialogResult::Cancelled;
	}
	if (Status != 0)
	{
		UE_LOG(LogPlatform, Warning, TEXT("The file dialog did not run (status %d)"), Status);
		return EFileDialogResult::Unavailable;
	}
	TArray<FString> Lines;
	// One path per line, matching the separator set in BuildArguments.
	FString(Chosen).ParseIntoArray(Lines, TEXT("\n"));
	for (const FString& L : Lines)
	{
		if (!L.IsEmpty())
		{
			OutFiles.Add(L);
		}
	}
	return OutFiles.IsEmpty() ? EFileDialogResult::Cancelled : EFileDialogResult::Selected;
}

// The engine's platform entry points.

bool FGenericPlatformProcess::CanLaunchURL(const TCHAR* URL)
{
	const FString Url = FString(URL).TrimStartAndEnd();
	const int32 Scheme = Url.Find(TEXT("://"));
	if (Scheme == INDEX_NONE || HasControlCharacters(Url))
	{
		return false;
	}
	const FString Name = Url.Left(Scheme);
	if (!Name.Equals(TEXT("http"), ESearchCase::IgnoreCase) && !Name.Equals(TEXT("https"), ESearchCase::IgnoreCase))
	{
		return false;
	}
	const FString Rest = Url.Mid(Scheme + 3);
	return !Rest.IsEmpty() && Rest[0] != u'/' && Rest[0] != u'?' && Rest[0] != u'#';
}

// Trims, checks and then launches. Error may be null; otherwise it gets the reason on failure and
// is emptied on success. Parms only cause a warning, and the launch goes on without them.
bool FGenericPlatformProcess::LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error)
{
	const FString Url = FString(URL).TrimStartAndEnd();
	if (!CanLaunchURL(*Url))
	{
		UE_LOG(LogPlatform, Warning, TEXT("Refused to open \"%s\": only http and https addresses are opened"), *KalvUrlForLog(Url));
		if (Error)
		{
			*Error = TEXT("only http and https addresses are opened");
		}
		return false;
	}
	if (Parms && *Parms)
	{
		UE_LOG(LogPlatform, Warning, TEXT("Extra launch parameters are not passed on"));
	}
	FString LaunchError;
	if (!FPlatformServices::Get().GetUrlLauncher().LaunchUrl(Url, LaunchError))
	{
		UE_LOG(LogPlatform, Warning, TEXT("Could not open %s: %s"), *KalvUrlForLog(Url), *LaunchError);
		if (Error)
		{
			*Error = LaunchError;
		}
		return false;
	}
	UE_LOG(LogPlatform, Log, TEXT("Opened %s"), *KalvUrlForLog(Url));
	if (Error)
	{
		Error->Empty();
	}
	return true;
}

void FGenericPlatformProcess::Sleep(float Seconds)
{
	// Zero, negative and NaN durations return at once.
	if (Seconds > 0.f)
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
	}
}

uint32 FGenericPlatformProcess::GetCurrentProcessId() { return static_cast<uint32>(::getpid()); }

void FPlatformApplicationMisc::ClipboardCopy(const TCHAR* Str) { FPlatformServices::Get().GetClipboard().Copy(FString(Str)); }

void FPlatformApplicationMisc::ClipboardPaste(FString& Dest) { Dest = FPlatformServices::Get().GetClipboard().Paste(); }

void FGenericPlatformMisc::RequestExit(bool Force, const TCHAR* CallSite) { FPlatformServices::Get().RequestExit(Force); }

void FGenericPlatformMisc::RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite)
{
	FPlatformServices::Get().RequestExit(Force);
}

FString FGenericPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
	// An unset variable and an empty one both give an empty string.
	const char* Value = std::getenv(FString(VariableName).ToUtf8().c_str());
	return Value ? FString(Value) : FString();
}

// Builds the id from the first machine-id file that yields text, or the host name if neither does,
// together with the user number. A change in any of these gives another id.
FString FGenericPlatformMisc::GetLoginId()
{
	std::string Maquina;
	for (const char* Archivo : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
	{
		const int Fd = ::open(Archivo, O_RDONLY | O_CLOEXEC);
		if (Fd >= 0)
		{
			Maquina = ReadAll(Fd);
			::close(Fd);
		}
		// Trailing newlines and blanks are cut so that they don't influence the digest.
		while (!Maquina.empty() && (Maquina.back() == '\n' || Maquina.back() == ' '))
		{
			Maquina.pop_back();
		}
		if (!Maquina.empty())
		{
			break;
		}
	}
	if (Maquina.empty())
	{
		// One byte is held back so that the name stays terminated even if it is cut off.
		char Nombre[256] = {};
		if (::gethostname(Nombre, sizeof(Nombre) - 1) == 0)
		{
			Maquina = Nombre;
		}
	}
	// The slash keeps the parts distinct: "ab1" with user 1 and "ab" with user 11 would otherwise
	// read the same.
	const std::string Fuente = Maquina + "/" + std::to_string(static_cast<unsigned long long>(::getuid()));
	// Two 64-bit FNV-1a digests of differing offsets: stable, and telling nothing of what went in.
	const auto Digest = [&Fuente](uint64 Base)
	{
		uint64 H = Base;
		for (const unsigned char C : Fuente)
		{
			// The product wraps modulo 2^64, as FNV-1a expects. The order of xor and multiply
			// matters: swapping them would change every id.
			H = (H ^ C) * 0x100000001b3ull;
		}
		return H;
	};
	// Zero padding keeps each half at 16 digits. The second offset is the first with its 32-bit
	// halves swapped.
	return FString::Printf(TEXT("%016llx%016llx"), static_cast<unsigned long long>(Digest(0xcbf29ce484222325ull)),
	    static_cast<unsigned long long>(Digest(0x84222325cbf29ce4ull)));
}

bool IsEngineExitRequested() { return FPlatformServices::Get().IsExitRequested(); }

void RequestEngineExit(const TCHAR* ReasonString) { FPlatformServices::Get().RequestExit(false); }

namespace
{
	// Adapts the engine's dialog call to the current IFileDialog service, translating the Multiple
	// bit into bMultiple and the three results into true or false.
	class FDesktopPlatform : public IDesktopPlatform
	{
	public:
		bool OpenFileDialog(const void*, const FString& DialogTitle, const FString& DefaultPath, const FString& DefaultFile,
		    const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames) override
		{
			FFileDialogRequest Request;
			Request.Title = DialogTitle;
			Request.DefaultPath = DefaultPath;
			Request.DefaultFile = DefaultFile;
			Request.FileTypes = FileTypes;
			Request.bMultiple = (Flags & EFileDialogFlags::Multiple) != 0;
			OutFilenames.Reset();
			const EFileDialogResult Result = FPlatformServices::Get().GetFileDialog().OpenFile(Request, OutFilenames);
			if (Result == EFileDialogResult::Unavailable)
			{
				UE_LOG(LogPlatform, Log, TEXT("No file dialog is available here"));
			}
			if (Result != EFileDialogResult::Selected)
			{
				// Cleared again so that a false result leaves no names behind, whatever the
				// service wrote.
				OutFilenames.Reset();
				return false;
			}
			return !OutFilenames.IsEmpty();
		}
	};
}

IDesktopPlatform* FDesktopPlatformModule::Get()
{
	// One shared instance for the whole run; callers must not delete the pointer.
	static FDesktopPlatform Instance;
	return &Instance;
}
