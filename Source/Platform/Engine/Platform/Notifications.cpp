/*
 * Runs the life of a toast: it fades in, stays visible, fades out and is dropped. The manager
 * copies each request into an item, and its Tick advances the items, removes those that are done
 * and releases the shared window once none is left. Two clocks drive an item: PhaseTime, the time
 * spent in the current phase, and ExpireRemaining, a countdown that is off while negative. Clicks
 * run the caller's delegates and leave the phase alone, so a callback that wants the toast gone
 * must fade it out itself.
 */
#include "Engine/Platform/NotificationManager.h"

void SNotificationItem::SetHyperlink(const FSimpleDelegate& InHyperlink, const FText& InHyperlinkText)
{
	Hyperlink = InHyperlink;
	HyperlinkText = InHyperlinkText;
}

void SNotificationItem::ExpireAndFadeout()
{
	if (Phase == EPhase::FadingOut || Phase == EPhase::Done)
	{
		return;
	}
	// With a duration of zero nothing is left to count, so the fade starts at once instead of on
	// the next Tick.
	ExpireRemaining = FMath::Max(0.f, ExpireDuration);
	if (ExpireRemaining <= 0.0)
	{
		Fadeout();
	}
}

void SNotificationItem::Fadeout()
{
	if (Phase == EPhase::FadingOut || Phase == EPhase::Done)
	{
		return;
	}
	// PhaseTime restarts because GetOpacity measures the fade from it: 0.5 s into a 2 s fade gives
	// 0.75. A fade of zero length goes straight to Done.
	Phase = EPhase::FadingOut;
	PhaseTime = 0.0;
	ExpireRemaining = -1.0;
	if (FadeOutDuration <= 0.f)
	{
		Phase = EPhase::Done;
	}
}

float SNotificationItem::GetOpacity() const
{
	switch (Phase)
	{
	case EPhase::FadingIn: return FadeInDuration > 0.f ? static_cast<float>(FMath::Min(1.0, PhaseTime / FadeInDuration)) : 1.f;
	case EPhase::Visible: return 1.f;
	case EPhase::FadingOut: return FadeOutDuration > 0.f ? static_cast<float>(FMath::Max(0.0, 1.0 - PhaseTime / FadeOutDuration)) : 0.f;
	case EPhase::Done: return 0.f;
	}
	return 0.f;
}

TArray<int32> SNotificationItem::GetVisibleButtons() const
{
	TArray<int32> Visible;
	for (int32 I = 0; I < Buttons.Num(); ++I)
	{
		if (Buttons[I].VisibleInState == CompletionState)
		{
			Visible.Add(I);
		}
	}
	return Visible;
}

void SNotificationItem::ClickHyperlink()
{
	if (Phase != EPhase::Done)
	{
		Hyperlink.ExecuteIfBound();
	}
}

bool SNotificationItem::ClickButton(int32 Index)
{
	if (Phase == EPhase::Done || !Buttons.IsValidIndex(Index) || Buttons[Index].VisibleInState != CompletionState)
	{
		return false;
	}
	// The copy keeps the delegate alive while it runs, even if the callback drops this toast.
	const FSimpleDelegate Callback = Buttons[Index].Callback;
	Callback.ExecuteIfBound();
	return true;
}

double SNotificationItem::GetSecondsUntilChange() const
{
	if (Phase != EPhase::Visible || CompletionState == CS_Pending)
	{
		return 0.0;
	}
	// 1e9 seconds stands for never: no countdown is running.
	return ExpireRemaining >= 0.0 ? ExpireRemaining : 1e9;
}

void SNotificationItem::Tick(float DeltaTime)
{
	PhaseTime += DeltaTime;
	switch (Phase)
	{
	case EPhase::FadingIn:
		if (PhaseTime >= FadeInDuration)
		{
			// Time beyond the fade carries over into the next phase: 0.6 s against a 0.5 s fade
			// leaves 0.1 s.
			PhaseTime -= FMath::Max(0.f, FadeInDuration);
			Phase = EPhase::Visible;
		}
		break;
	case EPhase::Visible: break;
	case EPhase::FadingOut:
		if (PhaseTime >= FadeOutDuration)
		{
			Phase = EPhase::Done;
		}
		return;
	case EPhase::Done: return;
	}
	// The expiry counts while the toast is up, from when it started.
	if (ExpireRemaining >= 0.0)
	{
		ExpireRemaining -= DeltaTime;
		if (ExpireRemaining <= 0.0)
		{
			Fadeout();
		}
	}
}

FSlateNotificationManager& FSlateNotificationManager::Get()
{
	static FSlateNotificationManager Instance;
	return Instance;
}

TSharedPtr<SNotificationItem> FSlateNotificationManager::AddNotification(const FNotificationInfo& Info)
{
	if (!bAllowNotifications)
	{
		return nullptr;
	}
	TSharedPtr<SNotificationItem> Item = MakeShared<SNotificationItem>().ToSharedPtr();
	Item->Text = Info.Text;
	Item->SubText = Info.SubText;
	Item->Hyperlink = Info.Hyperlink;
	Item->HyperlinkText = Info.HyperlinkText;
	Item->Image = Info.Image;
	Item->FadeInDuration = FMath::Max(0.f, Info.FadeInDuration);
	Item->FadeOutDuration = FMath::Max(0.f, Info.FadeOutDuration);
	Item->ExpireDuration = FMath::Max(0.f, Info.ExpireDuration);
	Item->bFireAndForget = Info.bFireAndForget;
	Item->bUseLargeFont = Info.bUseLargeFont;
	for (const FNotificationButtonInfo& B : Info.ButtonDetails)
	{
		Item->Buttons.Add({B.Text, B.ToolTip, B.Callback, B.VisibleInState});
	}
	if (Info.bFireAndForget)
	{
		// The countdown starts here and also runs during the fade-in. With the defaults (0.5 in, 1
		// expiry, 2 out) the toast is fully visible for about half a second and done after about
		// three.
		Item->ExpireRemaining = Item->ExpireDuration;
	}
	if (Item->FadeInDuration <= 0.f)
	{
		Item->Phase = SNotificationItem::EPhase::Visible;
	}
	Items.Add(Item);
	if (!Window)
	{
		Window = MakeShared<SWindow>(MakeShared<FGenericWindow>().ToSharedPtr()).ToSharedPtr();
	}
	return Item;
}

void FSlateNotificationManager::GetWindows(TArray<TSharedRef<SWindow>>& OutWindows) const
{
	OutWindows.Reset();
	if (Window && !Items.IsEmpty())
	{
		OutWindows.Add(Window.ToSharedRef());
	}
}

void FSlateNotificationManager::Tick(float DeltaTime)
{
	const TArray<TSharedPtr<SNotificationItem>> Current = Items;
	for (const TSharedPtr<SNotificationItem>& Item : Current)
	{
		Item->Tick(DeltaTime);
	}
	// Removal waits until the items have been advanced, so one that finishes in this Tick is gone
	// before the next.
	Items.RemoveAll([](const TSharedPtr<SNotificationItem>& Item) { return Item->IsDone(); });
	if (Items.IsEmpty())
	{
		Window.Reset();
	}
}

void FSlateNotificationManager::Reset()
{
	Items.Empty();
	Window.Reset();
	bAllowNotifications = true;
}
