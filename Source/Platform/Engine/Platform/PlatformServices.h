#pragma once

#include "Engine/Platform/GenericWindow.h"

// Opens an address in the user's browser.
class IUrlLauncher
{
public:
	virtual ~IUrlLauncher() = default;
	virtual bool LaunchUrl(const FString& Url, FString& OutError) = 0;
};

// The system clipboard as plain text.
class IClipboard
{
public:
	virtual ~IClipboard() = default;
	virtual void Copy(const FString& Text) = 0;
	virtual FString Paste() = 0;
};

enum class EFileDialogResult : uint8
{
	Selected,
	Cancelled,
	// No dialog can be shown here (no display, no dialog program); callers treat it as a cancel.
	Unavailable
};

struct FFileDialogRequest
{
	FString Title;
	FString DefaultPath;
	FString DefaultFile;
	// The engine's form: "Description|*.png;*.jpg|Other|*.txt".
	FString FileTypes;
	bool bMultiple = false;
};

class IFileDialog
{
public:
	virtual ~IFileDialog() = default;
	virtual EFileDialogResult OpenFile(const FFileDialogRequest& Request, TArray<FString>& OutFiles) = 0;
};

// Runs a program with the address as its only argument (fork and exec, no shell), without waiting for it.
class FExecUrlLauncher : public IUrlLauncher
{
public:
	explicit FExecUrlLauncher(FString InProgram = TEXT("xdg-open")) : Program(std::move(InProgram)) {}
	bool LaunchUrl(const FString& Url, FString& OutError) override;
	const FString& GetProgram() const { return Program; }

private:
	FString Program;
};

// Kept in the process: what a headless run has. A platform backend installs the system's.
class FLocalClipboard : public IClipboard
{
public:
	void Copy(const FString& InText) override { Text = InText; }
	FString Paste() override { return Text; }

private:
	FString Text;
};

// The desktop's file chooser through zenity, when there is a display and the program is installed.
class FZenityFileDialog : public IFileDialog
{
public:
	EFileDialogResult OpenFile(const FFileDialogRequest& Request, TArray<FString>& OutFiles) override;
	// The zenity arguments for a request (one entry per argument).
	static TArray<FString> BuildArguments(const FFileDialogRequest& Request);
};

// Test doubles that record what they were asked.
class FRecordingUrlLauncher : public IUrlLauncher
{
public:
	bool LaunchUrl(const FString& Url, FString& OutError) override;
	TArray<FString> Launched;
	bool bSucceed = true;
};

class FRecordingClipboard : public IClipboard
{
public:
	void Copy(const FString& InText) override
	{
		Text = InText;
		Copies.Add(InText);
	}
	FString Paste() override
	{
		++Pastes;
		return Text;
	}
	FString Text;
	TArray<FString> Copies;
	int32 Pastes = 0;
};

class FRecordingFileDialog : public IFileDialog
{
public:
	EFileDialogResult OpenFile(const FFileDialogRequest& Request, TArray<FString>& OutFiles) override
	{
		Requests.Add(Request);
		if (Result == EFileDialogResult::Selected)
		{
			OutFiles = Files;
		}
		return Result;
	}
	EFileDialogResult Result = EFileDialogResult::Cancelled;
	TArray<FString> Files;
	TArray<FFileDialogRequest> Requests;
};

struct FPlatformServiceSet
{
	TSharedPtr<IUrlLauncher> UrlLauncher;
	TSharedPtr<IClipboard> Clipboard;
	TSharedPtr<IFileDialog> FileDialog;
	TSharedPtr<FGenericWindow> Window;
};

// A full set of recording services, for SetForTests.
struct FRecordingPlatformServices
{
	TSharedPtr<FRecordingUrlLauncher> UrlLauncher = MakeShared<FRecordingUrlLauncher>();
	TSharedPtr<FRecordingClipboard> Clipboard = MakeShared<FRecordingClipboard>();
	TSharedPtr<FRecordingFileDialog> FileDialog = MakeShared<FRecordingFileDialog>();
	TSharedPtr<FGenericWindow> Window = MakeShared<FGenericWindow>();
	FPlatformServiceSet AsSet() const { return FPlatformServiceSet{UrlLauncher, Clipboard, FileDialog, Window}; }
};

// The platform's services as the engine layer reaches them. The real ones by default; a backend installs
// its own window and clipboard; tests swap in recording ones.
class FPlatformServices
{
public:
	static FPlatformServices& Get();

	IUrlLauncher& GetUrlLauncher() { return *UrlLauncher; }
	IClipboard& GetClipboard() { return *Clipboard; }
	IFileDialog& GetFileDialog() { return *FileDialog; }
	// The OS window: the backend's, or one that keeps state when there is none.
	TSharedPtr<FGenericWindow> GetWindow() const { return Window; }

	void SetUrlLauncher(TSharedPtr<IUrlLauncher> InLauncher);
	void SetClipboard(TSharedPtr<IClipboard> InClipboard);
	void SetFileDialog(TSharedPtr<IFileDialog> InFileDialog);
	void SetWindow(TSharedPtr<FGenericWindow> InWindow);
	// Replaces the services the set names; the others stay.
	void SetForTests(const FPlatformServiceSet& Services);
	// Back to the real services (and no exit request).
	void ResetToDefaults();

	// The request to end the program; the loop stops at the end of the frame.
	void RequestExit(bool bForce);
	bool IsExitRequested() const { return bExitRequested; }
	void ClearExitRequest() { bExitRequested = false; }

private:
	FPlatformServices();
	TSharedPtr<IUrlLauncher> UrlLauncher;
	TSharedPtr<IClipboard> Clipboard;
	TSharedPtr<IFileDialog> FileDialog;
	TSharedPtr<FGenericWindow> Window;
	bool bExitRequested = false;
};
