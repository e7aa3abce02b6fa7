/*
 * Connects game code to the engine loop, the viewport and the native window. Console commands and
 * disconnects become travel requests that are handed to FEngineLoop, which also supplies the
 * current world and game instance. Debug messages and the one pending screenshot request are kept
 * here as state for other code to read and clear. Window geometry lives in FGenericWindow, and
 * SWindow forwards to it when a native window is attached. UGameViewportClient copies the native
 * size into its FViewport and announces changes, so KalvSyncViewportSize has to run after a resize
 * before GetViewportSize reflects it.
 */
#include "Engine/Loop/Engine.h"

#include "Engine/GameFramework/GameInstance.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/EngineLoop.h"
#include "Engine/Platform/GenericPlatformMisc.h"
#include "Render2D/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

DEFINE_LOG_CATEGORY_STATIC(LogEngine, Log, All);

UEngine* GEngine = nullptr;

IMPLEMENT_KALV_CLASS(UNetDriver)
{
	KPROP(NetDriverName);
	KPROP(RemoteAddress);
}

IMPLEMENT_KALV_CLASS(UEngine) { KPROP(GameViewport); }

void UEngine::HandleNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString)
{
	UE_LOG(LogEngine, Warning, TEXT("Network failure (%s): %s"), ENetworkFailure::ToString(FailureType), *ErrorString);
	NetworkFailureEvent.Broadcast(World, NetDriver, FailureType, ErrorString);
}

void UEngine::HandleTravelFailure(UWorld* InWorld, ETravelFailure::Type FailureType, const FString& ErrorString)
{
	UE_LOG(LogEngine, Warning, TEXT("Travel failure (%s): %s"), ETravelFailure::ToString(FailureType), *ErrorString);
	TravelFailureEvent.Broadcast(InWorld, FailureType, ErrorString);
}

// With no default map the player stays in the current world; nothing is queued.
void UEngine::HandleDisconnect(UWorld* InWorld, UNetDriver* NetDriver)
{
	if (GameDefaultMap.IsEmpty())
	{
		UE_LOG(LogEngine, Warning, TEXT("Disconnected, and there is no default level to return to"));
		return;
	}
	SetClientTravel(InWorld, *GameDefaultMap, TRAVEL_Absolute);
}

// InWorld plays no part, as the loop holds the pending travel. NextURL is copied into an FString,
// so the caller's buffer need not outlive the call.
void UEngine::SetClientTravel(UWorld* InWorld, const TCHAR* NextURL, ETravelType InTravelType)
{
	FEngineLoop::Get().SetPendingTravel(FString(NextURL), InTravelType);
}

void UEngine::CancelPendingMapChange() { FEngineLoop::Get().CancelPendingTravel(); }

void UEngine::SetMaxFPS(float InMaxFPS) { MaxFPS = FMath::Max(0.f, InMaxFPS); }

// True means the command was recognised and accepted; for "open" the travel is only queued at that
// point. An "open" without a level falls through to false, like an unknown command.
bool UEngine::Exec(UWorld* InWorld, const TCHAR* Cmd)
{
	const FString Command = FString(Cmd).TrimStartAndEnd();
	FString Name = Command;
	FString Argument;
	// Split leaves both outputs untouched when there is no space, so "quit" keeps the whole
	// command that Name was preset to. "open  /Game/Test/TestLevel" splits at the first space, and
	// the trim below drops the second one.
	Command.Split(TEXT(" "), &Name, &Argument);
	Argument.TrimStartAndEndInline();
	if (Name == TEXT("quit") || Name == TEXT("exit"))
	{
		FGenericPlatformMisc::RequestExit(false, TEXT("console"));
		return true;
	}
	if (Name == TEXT("t.MaxFPS"))
	{
		// Atof turns text that is not a number into 0, so without this check "t.MaxFPS abc" would
		// silently set the limit to 0.
		if (Argument.IsEmpty() || !Argument.IsNumeric())
		{
			UE_LOG(LogEngine, Warning, TEXT("t.MaxFPS needs a number"));
			return false;
		}
		SetMaxFPS(FCString::Atof(*Argument));
		return true;
	}
	if (Name == TEXT("open") && !Argument.IsEmpty())
	{
		SetClientTravel(InWorld, *Argument, TRAVEL_Absolute);
		return true;
	}
	return false;
}

void UEngine::AddOnScreenDebugMessage(
    int32 Key, float TimeToDisplay, FColor DisplayColor, const FString& DebugMessage, bool bNewerOnTop, const FVector2D&)
{
	UE_LOG(LogEngine, Display, TEXT("%s"), *DebugMessage);
	FOnScreenDebugMessage Message;
	Message.Key = Key;
	Message.TimeToDisplay = TimeToDisplay;
	Message.RemainingTime = TimeToDisplay;
	Message.DisplayColor = DisplayColor;
	Message.Message = DebugMessage;
	// Key -1 marks a message without identity: it is always added as a new entry and never
	// replaces another.
	if (Key != -1)
	{
		// A repeated key overwrites its entry in place with a fresh remaining time. The entry
		// keeps its position, so bNewerOnTop matters only for new entries.
		if (FOnScreenDebugMessage* Existing = DebugMessages.FindByPredicate([Key](const FOnScreenDebugMessage& M) { return M.Key == Key; }))
		{
			*Existing = Message;
			return;
		}
	}
	if (bNewerOnTop)
	{
		DebugMessages.Insert(Message, 0);
	}
	else
	{
		DebugMessages.Add(Message);
	}
}

void UEngine::TickDebugMessages(float DeltaSeconds)
{
	for (FOnScreenDebugMessage& M : DebugMessages)
	{
		M.RemainingTime -= DeltaSeconds;
	}
	DebugMessages.RemoveAll([](const FOnScreenDebugMessage& M) { return M.RemainingTime <= 0.f; });
}

UFont* UEngine::GetTinyFont() const { return UFont::GetTinyFont(); }

UFont* UEngine::GetSmallFont() const { return UFont::GetSmallFont(); }

UFont* UEngine::GetMediumFont() const { return UFont::GetMediumFont(); }

UFont* UEngine::GetLargeFont() const { return UFont::GetLargeFont(); }

UFont* UEngine::GetSubtitleFont() const { return UFont::GetSubtitleFont(); }

// ErrorMode only decides whether a missing world is logged. The result can be null in every mode,
// so callers must check it.
UWorld* UEngine::GetWorldFromContextObject(const UObject* Object, EGetWorldErrorMode ErrorMode) const
{
	UWorld* World = Object ? Object->GetWorld() : nullptr;
	if (!World && ErrorMode != EGetWorldErrorMode::ReturnNull)
	{
		UE_LOG(LogEngine, Warning, TEXT("No world for %s"), Object ? *Object->GetName() : TEXT("a null context object"));
	}
	return World;
}

UWorld* UEngine::GetCurrentPlayWorld() const { return FEngineLoop::Get().GetWorld(); }

// Viewport.

FViewportResizedEvent FViewport::ViewportResizedEvent;

namespace
{
	struct FScreenshotState
	{
		bool bRequested = false;
		bool bShowUI = false;
		FString Filename;
	};
	// One state shared by all FScreenshotRequest calls, built on first use. There is no queue: a
	// second request replaces the first.
	FScreenshotState& Screenshot()
	{
		static FScreenshotState State;
		return State;
	}
}

void FScreenshotRequest::RequestScreenshot(bool bInShowUI, bool bAddFilenameSuffix)
{
	RequestScreenshot(FString(), bInShowUI, bAddFilenameSuffix);
}

// With a suffix the shot gets the first free name of its kind: "ScreenShot00000.png" and on, in the saved
// folder's Screenshots unless a name says where.
void FScreenshotRequest::RequestScreenshot(const FString& InFilename, bool bInShowUI, bool bAddFilenameSuffix)
{
	FScreenshotState& S = Screenshot();
	S.bRequested = true;
	S.bShowUI = bInShowUI;
	S.Filename = InFilename;
	if (!bAddFilenameSuffix)
	{
		return;
	}
	FString Base = InFilename.IsEmpty() ? FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Screenshots/ScreenShot")) : InFilename;
	// Drops the extension so that the number goes before it: "shot.png" gives "shot00000.png", not
	// "shot.png00000.png".
	if (FPaths::GetExtension(Base).Equals(TEXT("png"), ESearchCase::IgnoreCase))
	{
		Base = Base.LeftChop(4);
	}
	// The error_code overload reports a failure instead of throwing; the request stands even if
	// the folder could not be made.
	std::error_code Ignored;
	std::filesystem::create_directories(std::filesystem::path(FPaths::GetPath(Base).ToUtf8()), Ignored);
	// Takes the lowest free number, so gaps are filled: with 00000 and 00002 on disk the shot
	// becomes 00001.
	for (int32 N = 0; N < 100000; ++N)
	{
		const FString Candidate = FString::Printf(TEXT("%s%05d.png"), *Base, N);
		if (!FPaths::FileExists(Candidate))
		{
			S.Filename = Candidate;
			return;
		}
	}
	// Reached only when all 100000 numbers are taken.
	S.Filename = Base + TEXT(".png");
}

bool FScreenshotRequest::IsScreenshotRequested() { return Screenshot().bRequested; }

bool FScreenshotRequest::ShouldShowUI() { return Screenshot().bShowUI; }

const FString& FScreenshotRequest::GetFilename() { return Screenshot().Filename; }

// Also empties the string that GetFilename refers to, so copy the name before resetting if it is
// still needed.
void FScreenshotRequest::Reset() { Screenshot() = FScreenshotState(); }

IMPLEMENT_KALV_CLASS(UGameViewportClient) { KPROP(bDisableWorldRendering); }

// Viewport only points at the object; ViewportStorage owns it and frees it with the client.
UGameViewportClient::UGameViewportClient() : ViewportStorage(MakeUnique<FViewport>()) { Viewport = ViewportStorage.get(); }

FOnScreenshotCaptured& UGameViewportClient::OnScreenshotCaptured()
{
	static FOnScreenshotCaptured Event;
	return Event;
}

void UGameViewportClient::GetViewportSize(FVector2D& OutViewportSize) const
{
	const FIntPoint Size = Viewport ? Viewport->GetSizeXY() : FIntPoint(0, 0);
	OutViewportSize = FVector2D(Size.X, Size.Y);
}

// False until the first KalvSetMousePosition, and OutMousePosition is then left unchanged.
bool UGameViewportClient::GetMousePosition(FVector2D& OutMousePosition) const
{
	if (!bMouseKnown)
	{
		return false;
	}
	OutMousePosition = MousePosition;
	return true;
}

UWorld* UGameViewportClient::GetWorld() const { return FEngineLoop::Get().GetWorld(); }

UGameInstance* UGameViewportClient::GetGameInstance() const { return FEngineLoop::Get().GetGameInstance(); }

// A null window detaches the current one; the sync then returns early and the viewport keeps its
// last size.
void UGameViewportClient::KalvSetNativeWindow(TSharedPtr<FGenericWindow> NativeWindow)
{
	Window = NativeWindow ? MakeShared<SWindow>(NativeWindow).ToSharedPtr() : TSharedPtr<SWindow>();
	KalvSyncViewportSize();
}

void UGameViewportClient::KalvSetMousePosition(const FVector2D& Position)
{
	MousePosition = Position;
	bMouseKnown = true;
	const FIntPoint Size = Viewport ? Viewport->GetSizeXY() : FIntPoint(0, 0);
	// The right and bottom edges are exclusive: in a 1280 wide viewport, 1279 is inside and 1280
	// is not. The flag is worked out only when the mouse position is set, not when the viewport is
	// resized.
	bMouseOver = Position.X >= 0 && Position.Y >= 0 && Position.X < Size.X && Position.Y < Size.Y;
}

void UGameViewportClient::KalvSyncViewportSize()
{
	if (!Viewport || !Window || !Window->GetNativeWindow())
	{
		return;
	}
	const FIntPoint Size = Window->GetNativeWindow()->GetSize();
	if (Size != Viewport->GetSizeXY())
	{
		// Set before the broadcast, so that listeners asking the viewport for its size get the new
		// one.
		Viewport->SetSizeXY(Size);
		FViewport::ViewportResizedEvent.Broadcast(Viewport, 0);
	}
}

void UGameViewportClient::BeginDestroy()
{
	Window.Reset();
	Super::BeginDestroy();
}

// Windows.

void FGenericWindow::ReshapeWindow(int32 NewX, int32 NewY, int32 NewWidth, int32 NewHeight)
{
	X = NewX;
	Y = NewY;
	NotifyResized(NewWidth, NewHeight);
	// NotifyResized saves the restored size but returns early when the size is unchanged, so the
	// position is saved separately here.
	if (!bMaximized && !bMinimized)
	{
		RestoredX = X;
		RestoredY = Y;
	}
}

void FGenericWindow::MoveWindowTo(int32 NewX, int32 NewY)
{
	X = NewX;
	Y = NewY;
	if (!bMaximized && !bMinimized)
	{
		RestoredX = X;
		RestoredY = Y;
	}
}

void FGenericWindow::GetWorkArea(FIntPoint& OutOrigin, FIntPoint& OutSize) const
{
	OutOrigin = WorkOrigin;
	OutSize = WorkSize;
}

void FGenericWindow::SetWorkArea(FIntPoint Origin, FIntPoint Size)
{
	WorkOrigin = Origin;
	// At least 1 by 1, so a window always has room for a pixel.
	WorkSize = FIntPoint(FMath::Max(1, Size.X), FMath::Max(1, Size.Y));
}

void FGenericWindow::FitToWorkArea(FVector2D Position, FVector2D Size, FIntPoint& OutPosition, FIntPoint& OutSize) const
{
	FIntPoint Origin;
	FIntPoint Area;
	GetWorkArea(Origin, Area);
	// Clamped as doubles: a saved 1e12 does not fit an int32.
	auto Fit = [](double Value, double Low, double High) { return int32(std::isfinite(Value) ? std::clamp(Value, Low, High) : Low); };
	// Size comes first because the position's range depends on it. In a 1920x1040 area at (0, 0),
	// a 2500x600 window at (300, 900) becomes 1920x600 at (0, 440). NaN and infinity take the low
	// bound: size 1, or the area's origin.
	OutSize.X = Fit(Size.X, 1.0, double(FMath::Max(1, Area.X)));
	OutSize.Y = Fit(Size.Y, 1.0, double(FMath::Max(1, Area.Y)));
	OutPosition.X = Fit(Position.X, double(Origin.X), double(Origin.X + FMath::Max(0, Area.X - OutSize.X)));
	OutPosition.Y = Fit(Position.Y, double(Origin.Y), double(Origin.Y + FMath::Max(0, Area.Y - OutSize.Y)));
}

void FGenericWindow::Minimize() { bMinimized = true; }

void FGenericWindow::Maximize()
{
	// Saves the geometry only when leaving the normal state, so a second Maximize does not
	// overwrite it with the maximized one.
	if (!bMaximized && !bMinimized)
	{
		RestoredX = X;
		RestoredY = Y;
		RestoredWidth = Width;
		RestoredHeight = Height;
	}
	bMaximized = true;
	bMinimized = false;
}

void FGenericWindow::Restore()
{
	// A window of 800x600 at (100, 50) gets those values back here. The flags are cleared
	// afterwards, so OnResized listeners still see it as maximized.
	if (bMaximized && !bMinimized)
	{
		X = RestoredX;
		Y = RestoredY;
		NotifyResized(RestoredWidth, RestoredHeight);
	}
	bMinimized = false;
	bMaximized = false;
}

// In the normal state the live values are the restored ones; otherwise the saved ones are
// returned.
bool FGenericWindow::GetRestoredDimensions(int32& OutX, int32& OutY, int32& OutWidth, int32& OutHeight)
{
	const bool bRestoredNow = !bMaximized && !bMinimized;
	OutX = bRestoredNow ? X : RestoredX;
	OutY = bRestoredNow ? Y : RestoredY;
	OutWidth = bRestoredNow ? Width : RestoredWidth;
	OutHeight = bRestoredNow ? Height : RestoredHeight;
	return true;
}

void FGenericWindow::NotifyMoved(int32 NewX, int32 NewY)
{
	X = NewX;
	Y = NewY;
	if (!bMaximized && !bMinimized)
	{
		RestoredX = X;
		RestoredY = Y;
	}
}

void FGenericWindow::NotifyResized(int32 NewWidth, int32 NewHeight)
{
	NewWidth = FMath::Max(0, NewWidth);
	NewHeight = FMath::Max(0, NewHeight);
	// An unchanged size raises no event, which also ends the recursion if a listener sets the same
	// size again.
	if (NewWidth == Width && NewHeight == Height)
	{
		return;
	}
	Width = NewWidth;
	Height = NewHeight;
	if (!bMaximized && !bMinimized)
	{
		RestoredWidth = Width;
		RestoredHeight = Height;
	}
	OnResized.Broadcast(Width, Height);
}

void FGenericWindow::NotifyFocusChanged(bool bNewFocus)
{
	if (bFocused == bNewFocus)
	{
		return;
	}
	// Updated before the broadcast, so listeners see the new state and a repeated notification
	// stops at the check above.
	bFocused = bNewFocus;
	OnFocusChanged.Broadcast(bNewFocus);
}

FVector2D SWindow::GetPositionInScreen() const
{
	if (!NativeWindow)
	{
		return FVector2D(0.0, 0.0);
	}
	const FIntPoint P = NativeWindow->GetPosition();
	return FVector2D(P.X, P.Y);
}

FVector2D SWindow::GetSizeInScreen() const
{
	if (!NativeWindow)
	{
		return FVector2D(0.0, 0.0);
	}
	const FIntPoint S = NativeWindow->GetSize();
	return FVector2D(S.X, S.Y);
}

void SWindow::MoveWindowTo(FVector2D NewPosition)
{
	if (NativeWindow)
	{
		// Rounded to the nearest pixel rather than truncated: 99.6 becomes 100.
		NativeWindow->MoveWindowTo(FMath::RoundToInt(NewPosition.X), FMath::RoundToInt(NewPosition.Y));
	}
}

void SWindow::Resize(FVector2D NewClientSize)
{
	if (NativeWindow)
	{
		// The native call sets position and size together, so the current position is passed back
		// to keep the window in place.
		const FIntPoint P = NativeWindow->GetPosition();
		NativeWindow->ReshapeWindow(P.X, P.Y, FMath::RoundToInt(NewClientSize.X), FMath::RoundToInt(NewClientSize.Y));
	}
}

void SWindow::ReshapeWindow(FVector2D NewPosition, FVector2D NewSize)
{
	if (NativeWindow)
	{
		NativeWindow->ReshapeWindow(
		    FMath::RoundToInt(NewPosition.X), FMath::RoundToInt(NewPosition.Y), FMath::RoundToInt(NewSize.X), FMath::RoundToInt(NewSize.Y));
	}
}

void SWindow::Maximize()
{
	if (NativeWindow)
	{
		NativeWindow->Maximize();
	}
}

void SWindow::Minimize()
{
	if (NativeWindow)
	{
		NativeWindow->Minimize();
	}
}

void SWindow::Restore()
{
	if (NativeWindow)
	{
		NativeWindow->Restore();
	}
}

// Without a native window this and the next two queries answer false.
bool SWindow::IsWindowMaximized() const { return NativeWindow && NativeWindow->IsMaximized(); }

bool SWindow::IsWindowMinimized() const { return NativeWindow && NativeWindow->IsMinimized(); }

bool SWindow::IsVisible() const { return NativeWindow && NativeWindow->IsVisible(); }

void SWindow::ShowWindow()
{
	if (NativeWindow)
	{
		NativeWindow->Show();
	}
}

void SWindow::HideWindow()
{
	if (NativeWindow)
	{
		NativeWindow->Hide();
	}
}

void SWindow::BringToFront(bool bForce)
{
	if (NativeWindow)
	{
		NativeWindow->BringToFront(bForce);
	}
}

void SWindow::HACK_ForceToFront()
{
	if (NativeWindow)
	{
		NativeWindow->HACK_ForceToFront();
	}
}

void SWindow::SetTitle(const FText& InTitle)
{
	// Kept even when there is no native window to show it.
	Title = InTitle;
	if (NativeWindow)
	{
		NativeWindow->SetText(*InTitle.ToString());
	}
}

void SWindow::SetToolTipText(const FText& InToolTipText)
{
	// Empty text removes the tooltip, leaving a null pointer instead of a blank one.
	ToolTip = InToolTipText.IsEmpty() ? TSharedPtr<FWindowToolTip>() : MakeShared<FWindowToolTip>(InToolTipText).ToSharedPtr();
}
