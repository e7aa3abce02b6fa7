#pragma once

#include "Engine/Platform/GenericWindow.h"

// A tooltip as a window carries it.
class FWindowToolTip
{
public:
	explicit FWindowToolTip(const FText& InText) : Text(InText) {}
	const FText& GetText() const { return Text; }
	bool IsEmpty() const { return Text.IsEmpty(); }

private:
	FText Text;
};

// A top-level window of the user interface around its native window: the game viewport's window and the
// notification window.
class SWindow
{
public:
	explicit SWindow(TSharedPtr<FGenericWindow> InNativeWindow) : NativeWindow(std::move(InNativeWindow)) {}
	virtual ~SWindow() = default;

	TSharedPtr<FGenericWindow> GetNativeWindow() const { return NativeWindow; }
	FVector2D GetPositionInScreen() const;
	FVector2D GetSizeInScreen() const;
	FVector2D GetClientSizeInScreen() const { return GetSizeInScreen(); }
	void MoveWindowTo(FVector2D NewPosition);
	void Resize(FVector2D NewClientSize);
	void ReshapeWindow(FVector2D NewPosition, FVector2D NewSize);
	void Maximize();
	void Minimize();
	void Restore();
	bool IsWindowMaximized() const;
	bool IsWindowMinimized() const;
	bool IsVisible() const;
	void ShowWindow();
	void HideWindow();
	void BringToFront(bool bForce = false);
	void HACK_ForceToFront();
	FText GetTitle() const { return Title; }
	void SetTitle(const FText& InTitle);

	// Empty until a tooltip text is set.
	TSharedPtr<FWindowToolTip> GetToolTip() const { return ToolTip; }
	void SetToolTipText(const FText& InToolTipText);

private:
	TSharedPtr<FGenericWindow> NativeWindow;
	TSharedPtr<FWindowToolTip> ToolTip;
	FText Title;
};
