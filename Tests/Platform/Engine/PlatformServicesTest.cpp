/*
 * Checks how addresses, file dialogs, clipboard text, window state and notifications pass through
 * the platform layer. Fixture tests swap recording services into the process-wide
 * FPlatformServices, call the public entry points, then read what the recorders hold. The launcher
 * test runs a real script from a temporary folder, and the zenity tests look at the argument list
 * or at the answer without a display. Services, environment variables and the notification manager
 * are shared by the whole process, so tests reset or restore what they change.
 */
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Engine/Platform/DesktopPlatform.h"
#include "Engine/Platform/NotificationManager.h"
#include "Engine/Platform/PlatformApplicationMisc.h"
#include "Engine/Platform/PlatformProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
	// Puts the recorders in place before the test body and the defaults back after it. GoogleTest
	// runs TearDown before the fixture's members are destroyed, so the defaults are back before
	// Services goes away.
	class FPlatformServicesTest : public ::testing::Test
	{
	protected:
		void SetUp() override { FPlatformServices::Get().SetForTests(Services.AsSet()); }
		void TearDown() override { FPlatformServices::Get().ResetToDefaults(); }
		FRecordingPlatformServices Services;
	};
}

TEST_F(FPlatformServicesTest, OnlyWebAddressesReachTheLauncher)
{
	struct FCase
	{
		const char* Url;
		// Drives three checks: whether the call succeeds, whether the launcher was reached, and
		// whether an error text came back.
		bool bOpened;
	};
	const FCase Cases[] = {
	    {"https://www.example.com/actualizar?version=112", true},
	    {"http://example.com", true},
	    {"HTTPS://Example.com/A b", true},
	    {"  https://example.com/trimmed  ", true},
	    {"file:///etc/passwd", false},
	    {"javascript:alert(1)", false},
	    {"ftp://example.com/file", false},
	    {"mailto:someone@example.com", false},
	    {"https://", false},
	    {"https:///path", false},
	    {"example.com", false},
	    {"", false},
	    {"https://example.com/\nrm -rf", false},
	};
	for (const FCase& C : Cases)
	{
		// Emptied for each address, so the count below is 0 or 1 for this case and not a running
		// total.
		Services.UrlLauncher->Launched.Empty();
		FString Error;
		EXPECT_EQ(FPlatformProcess::LaunchURL(*FString(C.Url), nullptr, &Error), C.bOpened) << C.Url;
		EXPECT_EQ(Services.UrlLauncher->Launched.Num(), C.bOpened ? 1 : 0) << C.Url;
		EXPECT_EQ(Error.IsEmpty(), C.bOpened) << C.Url;
	}
	// The second argument must not reach the launcher: the record holds the trimmed address and no
	// "--incognito". This call also passes no error pointer.
	Services.UrlLauncher->Launched.Empty();
	FPlatformProcess::LaunchURL(TEXT(" https://example.com/x "), TEXT("--incognito"), nullptr);
	EXPECT_EQ(Services.UrlLauncher->Launched, (TArray<FString>{TEXT("https://example.com/x")}));
}

TEST_F(FPlatformServicesTest, RefusedAndOpenedAddressesAreLoggedWithoutTheirQuery)
{
	TArray<FString> Lines;
	// The listener holds a reference to the local Lines, so it has to be removed before this
	// function returns.
	const int32 Listener = FLogSink::AddListener([&Lines](const FLogCategory&, ELogVerbosity, const FString& Line) { Lines.Add(Line); });
	FPlatformProcess::LaunchURL(TEXT("file:///home/user/notes?Uk=s3cr3t"), nullptr, nullptr);
	FPlatformProcess::LaunchURL(TEXT("https://user:pw@example.com/p?ik=777#frag"), nullptr, nullptr);
	FLogSink::RemoveListener(Listener);
	// Without this minimum an empty log would pass the loop below without checking anything.
	ASSERT_GE(Lines.Num(), 2);
	for (const FString& Line : Lines)
	{
		// The first address is refused and the second opened; neither may leave a query value or
		// the password before the host in the log.
		EXPECT_FALSE(Line.Contains(TEXT("s3cr3t"))) << Line.ToUtf8();
		EXPECT_FALSE(Line.Contains(TEXT("777"))) << Line.ToUtf8();
		EXPECT_FALSE(Line.Contains(TEXT("pw@"))) << Line.ToUtf8();
	}
	// Host and path stay readable while everything after the question mark becomes "...".
	EXPECT_EQ(KalvUrlForLog(TEXT("https://example.com/a/b?x=1")), TEXT("https://example.com/a/b?..."));
}

TEST(ExecUrlLauncher, PassesTheAddressAsOneArgumentWithoutAShell)
{
	// The process id in the folder name keeps test processes running at the same time apart.
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("kalv-launch-" + std::to_string(::getpid()));
	std::filesystem::create_directories(Dir);
	const std::filesystem::path Script = Dir / "opener";
	const std::filesystem::path Out = Dir / "args";
	const std::filesystem::path Marker = Dir / "marker";
	{
		std::ofstream S(Script);
		// Writes the argument count and the first argument to a temporary name and then renames
		// it. Out therefore appears complete, and the polling loop below cannot read a
		// half-written file.
		S << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << Out.string() << ".tmp' && mv '" << Out.string() << ".tmp' '" << Out.string()
		  << "'\n";
	}
	::chmod(Script.c_str(), 0700);
	// The blank, the semicolon and the $(...) would each mean something to a shell. Were one to
	// parse this address, a touch would create Marker.
	const FString Url = FString(std::string("https://example.com/a b;touch ") + Marker.string() + "$(touch " + Marker.string() + ")");
	FExecUrlLauncher Launcher(FString(Script.string()));
	FString Error;
	ASSERT_TRUE(Launcher.LaunchUrl(Url, Error)) << Error.ToUtf8();
	// The launcher does not wait for the program; the script reports when it ran.
	for (const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	     !std::filesystem::exists(Out) && std::chrono::steady_clock::now() < Until;)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	std::ifstream In(Out);
	std::stringstream Text;
	Text << In.rdbuf();
	// The leading 1 is the script's argument count: the address arrived whole despite its blanks.
	EXPECT_EQ(Text.str(), "1\n" + Url.ToUtf8() + "\n");
	EXPECT_FALSE(std::filesystem::exists(Marker));

	// A program that cannot be started must be reported by the call itself, although a started one
	// is not waited for.
	FExecUrlLauncher Missing(FString((Dir / "no-such-program").string()));
	EXPECT_FALSE(Missing.LaunchUrl(TEXT("https://example.com"), Error));
	EXPECT_FALSE(Error.IsEmpty());
	std::filesystem::remove_all(Dir);
}

TEST(FileDialog, ZenityGetsTheFiltersAsSeparateArguments)
{
	FFileDialogRequest Request;
	Request.Title = TEXT("Choose Image");
	Request.DefaultPath = TEXT("/srv/content");
	// The bracket opens in the label but closes after the patterns. The expected filter has it
	// back on the label and the patterns parted by blanks instead of semicolons; the default
	// folder gains a trailing slash.
	Request.FileTypes = TEXT("Image Files (*.png; *.jpg| *.png;*.jpg)");
	EXPECT_EQ(FZenityFileDialog::BuildArguments(Request),
	    (TArray<FString>{TEXT("--file-selection"), TEXT("--title=Choose Image"), TEXT("--filename=/srv/content/"),
	        TEXT("--file-filter=Image Files (*.png; *.jpg) | *.png *.jpg")}));

	// Starts from a fresh request, so the title and folder above do not turn up as arguments here.
	Request = FFileDialogRequest();
	// Labels and pattern lists alternate between the bars, giving one filter per pair. In the
	// first list "$(rm)*.gif" is dropped while "*.png" beside it stays.
	Request.FileTypes = TEXT("Pictures|*.png;$(rm)*.gif|Text|*.txt");
	Request.bMultiple = true;
	EXPECT_EQ(
	    FZenityFileDialog::BuildArguments(Request), (TArray<FString>{TEXT("--file-selection"), TEXT("--multiple"), TEXT("--separator=\n"),
	                                                    TEXT("--file-filter=Pictures | *.png"), TEXT("--file-filter=Text | *.txt")}));
}

TEST(FileDialog, NoDisplayMeansUnavailableWhichCallersSeeAsACancel)
{
	const char* Display = std::getenv("DISPLAY");
	const char* Wayland = std::getenv("WAYLAND_DISPLAY");
	// Copied before the variables are unset, since the pointers from getenv need not stay valid
	// afterwards. Later the pointers are tested for null and not read.
	const std::string SavedDisplay = Display ? Display : "";
	const std::string SavedWayland = Wayland ? Wayland : "";
	::unsetenv("DISPLAY");
	::unsetenv("WAYLAND_DISPLAY");
	// The old entry shows that OpenFile empties the list even when no dialog can be shown.
	TArray<FString> Files{TEXT("stale")};
	EXPECT_EQ(FZenityFileDialog().OpenFile(FFileDialogRequest(), Files), EFileDialogResult::Unavailable);
	EXPECT_TRUE(Files.IsEmpty());
	// The bool result has no room for Unavailable, so it is the same false that a cancelled dialog
	// gives.
	EXPECT_FALSE(
	    FDesktopPlatformModule::Get()->OpenFileDialog(nullptr, TEXT("Choose Image"), FString(), FString(), TEXT("*.png"), 0, Files));
	// A variable that was not set before stays unset instead of coming back empty.
	if (Display)
	{
		::setenv("DISPLAY", SavedDisplay.c_str(), 1);
	}
	if (Wayland)
	{
		::setenv("WAYLAND_DISPLAY", SavedWayland.c_str(), 1);
	}
}

TEST_F(FPlatformServicesTest, DesktopDialogAndClipboardGoThroughTheServices)
{
	// Sets the answer the recording dialog will give; the request it received is checked
	// afterwards.
	Services.FileDialog->Result = EFileDialogResult::Selected;
	Services.FileDialog->Files = {TEXT("/home/user/foto.png")};
	TArray<FString> Files;
	ASSERT_TRUE(FDesktopPlatformModule::Get()->OpenFileDialog(
	    nullptr, TEXT("Choose Image"), TEXT("/c"), FString(), TEXT("Images|*.png"), EFileDialogFlags::None, Files));
	EXPECT_EQ(Files, Services.FileDialog->Files);
	EXPECT_EQ(Services.FileDialog->Requests[0].Title, TEXT("Choose Image"));
	Services.FileDialog->Result = EFileDialogResult::Cancelled;
	// Files still holds the picture from the first call, so an empty list proves that cancelling
	// clears it.
	EXPECT_FALSE(FDesktopPlatformModule::Get()->OpenFileDialog(nullptr, TEXT("t"), FString(), FString(), FString(), 0, Files));
	EXPECT_TRUE(Files.IsEmpty());

	FPlatformApplicationMisc::ClipboardCopy(TEXT("Mensaje Enviado"));
	FString Pasted;
	FPlatformApplicationMisc::ClipboardPaste(Pasted);
	EXPECT_EQ(Pasted, TEXT("Mensaje Enviado"));
	EXPECT_EQ(Services.Clipboard->Copies.Num(), 1);
}

TEST_F(FPlatformServicesTest, TheWindowKeepsItsStateAndReportsFocus)
{
	// Wrapper and Window share one state: Minimize is called on the window and seen through the
	// wrapper.
	TSharedPtr<FGenericWindow> Window = FPlatformServices::Get().GetWindow();
	SWindow Wrapper(Window);
	Wrapper.MoveWindowTo(FVector2D(120.0, 30.0));
	EXPECT_EQ(Wrapper.GetPositionInScreen(), FVector2D(120.0, 30.0));
	Wrapper.Maximize();
	EXPECT_TRUE(Wrapper.IsWindowMaximized());
	Wrapper.Restore();
	EXPECT_FALSE(Wrapper.IsWindowMaximized());
	// Maximizing and restoring must not lose the position set before.
	EXPECT_EQ(Wrapper.GetPositionInScreen(), FVector2D(120.0, 30.0));
	Window->Minimize();
	EXPECT_TRUE(Wrapper.IsWindowMinimized());
	TArray<bool> Focus;
	Window->OnFocusChanged.AddLambda([&Focus](bool bFocused) { Focus.Add(bFocused); });
	// Repeating the same state is not broadcast again, so three notices give two entries.
	Window->NotifyFocusChanged(false);
	Window->NotifyFocusChanged(false);
	Window->NotifyFocusChanged(true);
	EXPECT_EQ(Focus, (TArray<bool>{false, true}));
}

TEST(Notifications, FadeExpireAndAnswerTheirButtons)
{
	FSlateNotificationManager& Manager = FSlateNotificationManager::Get();
	// The manager is shared by the process, so notifications left by another test would spoil the
	// counts below.
	Manager.Reset();
	int32 Links = 0;
	int32 Cancels = 0;
	FNotificationInfo Info(FText::FromString(TEXT("ACME - Sube de 4,2500")));
	Info.FadeInDuration = 0.5f;
	Info.ExpireDuration = 10.f;
	Info.bFireAndForget = true;
	Info.Hyperlink = FSimpleDelegate::CreateLambda([&Links] { ++Links; });
	Info.HyperlinkText = FText::FromString(TEXT("VER GRAFICO DE LA ACCION"));
	Info.ButtonDetails.Add(FNotificationButtonInfo(
	    FText::FromString(TEXT("CANCEL")), FText(), FSimpleDelegate::CreateLambda([&Cancels] { ++Cancels; }), SNotificationItem::CS_None));
	TSharedPtr<SNotificationItem> Item = Manager.AddNotification(Info);
	ASSERT_TRUE(Item);
	TArray<TSharedRef<SWindow>> Windows;
	Manager.GetWindows(Windows);
	EXPECT_EQ(Windows.Num(), 1);

	Manager.Tick(0.25f);
	EXPECT_EQ(Item->GetPhase(), SNotificationItem::EPhase::FadingIn);
	// 0.25 s into a fade of 0.5 s is half the opacity.
	EXPECT_NEAR(Item->GetOpacity(), 0.5f, 1e-5);
	Manager.Tick(0.25f);
	EXPECT_EQ(Item->GetPhase(), SNotificationItem::EPhase::Visible);
	EXPECT_TRUE(Item->ClickButton(0));
	Item->ClickHyperlink();
	EXPECT_EQ(Cancels, 1);
	EXPECT_EQ(Links, 1);
	Item->SetCompletionState(SNotificationItem::CS_Pending);
	// The button was added for CS_None, so it does not answer while the item is pending.
	EXPECT_FALSE(Item->ClickButton(0));
	Item->SetCompletionState(SNotificationItem::CS_None);

	// Ten seconds after it was shown it fades out, over the default two seconds.
	for (int32 I = 0; I < 94; ++I)
	{
		// 94 steps of 0.1 s and the 0.5 s before make 9.9 s, just short of the expiry. The next
		// 0.2 s reach 10.1 s, so rounding in the float sums cannot decide the result.
		Manager.Tick(0.1f);
	}
	EXPECT_EQ(Item->GetPhase(), SNotificationItem::EPhase::Visible);
	Manager.Tick(0.2f);
	EXPECT_EQ(Item->GetPhase(), SNotificationItem::EPhase::FadingOut);
	Manager.Tick(2.1f);
	EXPECT_TRUE(Item->IsDone());
	EXPECT_TRUE(Manager.GetNotifications().IsEmpty());
	// Windows still holds the entry from the first call, so GetWindows has to replace the contents
	// and not add to them.
	Manager.GetWindows(Windows);
	EXPECT_TRUE(Windows.IsEmpty());

	// One that stays until it is closed: expiry 0 and a short fade, then gone.
	Info.bFireAndForget = false;
	TSharedPtr<SNotificationItem> Sticky = Manager.AddNotification(Info);
	// Info still carries its expiry of 10 s, but without bFireAndForget even 60 s do not close the
	// item.
	Manager.Tick(60.f);
	EXPECT_FALSE(Sticky->IsDone());
	// Set before ExpireAndFadeout, so the fade starts at once instead of after the 10 s taken from
	// Info.
	Sticky->SetExpireDuration(0.f);
	Sticky->SetFadeOutDuration(0.5f);
	Sticky->ExpireAndFadeout();
	EXPECT_EQ(Sticky->GetPhase(), SNotificationItem::EPhase::FadingOut);
	Manager.Tick(0.6f);
	EXPECT_TRUE(Sticky->IsDone());
	EXPECT_TRUE(Manager.GetNotifications().IsEmpty());
}
