#pragma once

#include "Engine/Platform/SWindow.h"

struct FSlateBrush;

// Core's simple delegates, spelled as the engine does (a second identical alias elsewhere is harmless).
DECLARE_DELEGATE(FSimpleDelegate);
DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);

// One toast on screen: fades in, stays, and (fire and forget) expires and fades out on its own. The
// manager advances it every frame; the widget layer draws it from this state.
class SNotificationItem
{
public:
	enum ECompletionState
	{
		CS_None,
		CS_Pending,
		CS_Success,
		CS_Fail,
	};
	enum class EPhase : uint8
	{
		FadingIn,
		Visible,
		FadingOut,
		Done
	};

	struct FButton
	{
		FText Text;
		FText ToolTip;
		FSimpleDelegate Callback;
		ECompletionState VisibleInState = CS_Pending;
	};

	void SetText(const FText& InText) { Text = InText; }
	void SetSubText(const FText& InSubText) { SubText = InSubText; }
	void SetHyperlink(const FSimpleDelegate& InHyperlink, const FText& InHyperlinkText = FText());
	void SetCompletionState(ECompletionState InState) { CompletionState = InState; }
	ECompletionState GetCompletionState() const { return CompletionState; }
	void SetExpireDuration(float InExpireDuration) { ExpireDuration = InExpireDuration; }
	void SetFadeInDuration(float InFadeInDuration) { FadeInDuration = InFadeInDuration; }
	void SetFadeOutDuration(float InFadeOutDuration) { FadeOutDuration = InFadeOutDuration; }
	// Starts the expiry now: after the expire duration it fades out.
	void ExpireAndFadeout();
	// Starts fading out now.
	void Fadeout();

	EPhase GetPhase() const { return Phase; }
	// Seconds until it looks different by itself: none while it fades or spins, the expiry while
	// it is up and counting, and never while it waits for the user.
	double GetSecondsUntilChange() const;
	bool IsDone() const { return Phase == EPhase::Done; }
	const FText& GetText() const { return Text; }
	const FText& GetSubText() const { return SubText; }
	const FText& GetHyperlinkText() const { return HyperlinkText; }
	bool HasHyperlink() const { return Hyperlink.IsBound(); }
	const FSlateBrush* GetImage() const { return Image; }
	bool UsesLargeFont() const { return bUseLargeFont; }
	bool IsFireAndForget() const { return bFireAndForget; }
	float GetExpireDuration() const { return ExpireDuration; }
	float GetFadeInDuration() const { return FadeInDuration; }
	float GetFadeOutDuration() const { return FadeOutDuration; }
	// 0 to 1 while fading in, 1 while shown, down to 0 while fading out.
	float GetOpacity() const;
	const TArray<FButton>& GetButtons() const { return Buttons; }
	// The buttons shown in the current completion state.
	TArray<int32> GetVisibleButtons() const;

	// What the user does; the widget layer (or a test) calls them.
	void ClickHyperlink();
	// False when that button is not shown now.
	bool ClickButton(int32 Index);

	void Tick(float DeltaTime);

private:
	friend class FSlateNotificationManager;

	FText Text;
	FText SubText;
	FSimpleDelegate Hyperlink;
	FText HyperlinkText;
	const FSlateBrush* Image = nullptr;
	TArray<FButton> Buttons;
	ECompletionState CompletionState = CS_None;
	EPhase Phase = EPhase::FadingIn;
	float FadeInDuration = 0.5f;
	float FadeOutDuration = 2.f;
	float ExpireDuration = 1.f;
	bool bFireAndForget = true;
	bool bUseLargeFont = true;
	// Time in the current phase, and whether an expiry is counting down.
	double PhaseTime = 0.0;
	double ExpireRemaining = -1.0;
};

struct FNotificationButtonInfo
{
	FNotificationButtonInfo(const FText& InText, const FText& InToolTip, FSimpleDelegate InCallback,
	    SNotificationItem::ECompletionState VisibleInState = SNotificationItem::CS_Pending)
	    : Text(InText), ToolTip(InToolTip), Callback(std::move(InCallback)), VisibleInState(VisibleInState)
	{
	}
	FText Text;
	FText ToolTip;
	FSimpleDelegate Callback;
	SNotificationItem::ECompletionState VisibleInState;
};

struct FNotificationInfo
{
	FNotificationInfo() = default;
	explicit FNotificationInfo(const FText& InText) : Text(InText) {}

	FText Text;
	FText SubText;
	FSimpleDelegate Hyperlink;
	FText HyperlinkText;
	const FSlateBrush* Image = nullptr;
	float FadeInDuration = 0.5f;
	float FadeOutDuration = 2.f;
	float ExpireDuration = 1.f;
	bool bUseThrobber = true;
	bool bUseSuccessFailIcons = true;
	bool bUseLargeFont = true;
	bool bFireAndForget = true;
	bool bAllowThrottleWhenFrameRateIsLow = true;
	TOptional<float> WidthOverride;
	TArray<FNotificationButtonInfo> ButtonDetails;
};

// The toasts of the run, advanced by the loop. They live in one notification window while any is shown.
class FSlateNotificationManager
{
public:
	static FSlateNotificationManager& Get();

	// Null while notifications are switched off.
	TSharedPtr<SNotificationItem> AddNotification(const FNotificationInfo& Info);
	void GetWindows(TArray<TSharedRef<SWindow>>& OutWindows) const;
	const TArray<TSharedPtr<SNotificationItem>>& GetNotifications() const { return Items; }
	void SetAllowNotifications(bool bInAllowNotifications) { bAllowNotifications = bInAllowNotifications; }
	bool AreNotificationsAllowed() const { return bAllowNotifications; }

	// Advances every toast and forgets the finished ones.
	void Tick(float DeltaTime);
	// Drops every toast and the window (a new run, a test).
	void Reset();

private:
	TArray<TSharedPtr<SNotificationItem>> Items;
	TSharedPtr<SWindow> Window;
	bool bAllowNotifications = true;
};
