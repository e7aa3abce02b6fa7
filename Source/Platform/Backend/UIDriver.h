#pragma once

#include "Engine/Platform/PlatformBackend.h"
#include "UMG/TextWidgets.h"

// Drives the interface as a user would, for tests and scripted runs: finds widgets by a path of
// names, clicks, hovers, types, scrolls, presses keys, advances time and takes screenshots. With a
// running engine loop, input goes through the loop (the game sees what the widgets leave); without
// one it goes to the widget layer directly and time advances the widget layer alone.
class FUIDriver
{
public:
	// "WidgetLogin/ButEntrar": the first name is a viewport widget (its object name, or its class
	// name with or without "_C"), each further one a widget of the tree reached so far, looked up
	// through nested user widgets (a nested user widget also by its class name, so
	// "WidgetVetanaPC/BlueGrafico/ButDark" is the pane's button, not the frame's of the same name).
	// "#N" picks the N-th child of a panel. Null when nothing matches.
	static UWidget* Find(const FString& Path);
	template <typename T>
	static T* Find(const FString& Path)
	{
		return Cast<T>(Find(Path));
	}
	// The centre of a widget in viewport pixels (after a layout).
	static bool GetCenter(const FString& Path, FVector2D& OutPosition);

	// Each returns false when the path finds nothing (or the widget is not shown).
	static bool Click(const FString& Path, const FKey& Button = EKeys::LeftMouseButton);
	static bool DoubleClick(const FString& Path);
	static bool Hover(const FString& Path);
	// Clicks into the widget and types the text, character by character.
	static bool Type(const FString& Path, const FString& Text);
	// Wheel notches over the widget (positive scrolls up).
	static bool Scroll(const FString& Path, float Notches);
	// Presses and releases the pointer from one widget's centre to a point Delta pixels away.
	static bool Drag(const FString& Path, const FVector2D& Delta);

	static void MouseMove(const FVector2D& Position);
	static void MouseDown(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton);
	static void MouseUp(const FVector2D& Position, const FKey& Button = EKeys::LeftMouseButton);
	static void Wheel(const FVector2D& Position, float Delta);
	static void PressKey(const FKey& Key, bool bControl = false, bool bShift = false);
	static void TypeText(const FString& Text);

	// Runs the loop's fixed steps (or the widget layer's ticks) for that long.
	static void AdvanceTime(double Seconds, float StepSeconds = 1.f / 60.f);
	// Which picture a screenshot holds: the frame as painted, or as the window shows it (through the
	// display gamma).
	enum class EPicture : uint8
	{
		Painted,
		Shown
	};
	// Paints the viewport and writes it as a PNG; false when it cannot be written.
	static bool Screenshot(const FString& PngPath, EPicture Picture = EPicture::Painted);
	static FColor GetPixel(int32 X, int32 Y);

private:
	static void Send(const FPlatformInputEvent& Event);
};
