#pragma once

#include "Engine/Platform/PlatformBackend.h"
#include "Engine/Platform/PlatformServices.h"
#include "Render2D/Painter.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Cursor;
class FSDLGLPresenter;

// The OS window through SDL2: moving, sizing, maximising and focus act on the real window.
class FSDLWindow : public FGenericWindow
{
public:
	explicit FSDLWindow(SDL_Window* InWindow);
	void ReshapeWindow(int32 NewX, int32 NewY, int32 NewWidth, int32 NewHeight) override;
	void MoveWindowTo(int32 NewX, int32 NewY) override;
	void BringToFront(bool bForce = false) override;
	void Minimize() override;
	void Maximize() override;
	void Restore() override;
	void Show() override;
	void Hide() override;
	bool IsMaximized() const override;
	bool IsMinimized() const override;
	void SetWindowFocus() override;
	void SetText(const TCHAR* Text) override;
	FIntPoint GetPosition() const override;
	FIntPoint GetSize() const override;
	void GetWorkArea(FIntPoint& OutOrigin, FIntPoint& OutSize) const override;
	SDL_Window* GetNative() const { return Window; }

private:
	SDL_Window* Window = nullptr;
};

class FSDLClipboard : public IClipboard
{
public:
	void Copy(const FString& Text) override;
	FString Paste() override;
};

// A real desktop window: shows the painted viewport and feeds mouse, wheel, keys and text input.
// Startup fails (with the reason) where there is no display.
class FSDLBackend : public IPlatformBackend
{
public:
	FSDLBackend(int32 InWidth = 1280, int32 InHeight = 720, FString InTitle = TEXT("Kalvenorith"));
	~FSDLBackend() override;
	const TCHAR* GetName() const override { return TEXT("sdl"); }
	bool Startup(FString& OutError) override;
	void Shutdown() override;
	void PumpEvents(TArray<FPlatformInputEvent>& OutEvents) override;
	TSharedPtr<FGenericWindow> GetMainWindow() override { return Window; }
	void Present() override;
	bool PrepareToWait(std::vector<pollfd>& Fds, double& MaxSeconds) override;
	void SetMouseCursor(EMouseCursor::Type Cursor, bool bVisible) override;
	// True when a display can be opened here (DISPLAY or WAYLAND_DISPLAY set).
	static bool IsDisplayAvailable();
	int32 GetPresentedFrames() const { return PresentedFrames; }
	// What the window shows now (its surface's pixels), B, G, R, A.
	bool ReadWindowPixels(TArray<FColor>& OutPixels, int32& OutWidth, int32& OutHeight) const;
	// True when the window draws through OpenGL: the 3D view under the widget layer, composited there.
	bool IsUsingOpenGL() const { return Presenter != nullptr; }
	// The rectangles the last Present copied to the window.
	const TArray<FPainterRect>& GetLastPresentedRegion() const { return LastPresented; }

private:
	// The window's GL context under the widget layer; false (logged) leaves the window surface to show frames.
	bool StartOpenGL();
	void FinishStartup();
	// Copies the painted rectangles of the frame to the window and shows only those.
	void PresentRegion(const TArray<FPainterRect>& Region);

	int32 Width;
	int32 Height;
	FString Title;
	SDL_Window* NativeWindow = nullptr;
	// The window's surface the last present drew on; a new one (after a resize) is drawn whole.
	SDL_Surface* PresentedSurface = nullptr;
	// The window lost what it showed (exposed again): the next present draws it whole.
	bool bPresentWhole = true;
	// The display connection's socket, watched while the loop rests; -1 when there is none to watch.
	int DisplayFd = -1;
	TArray<FPainterRect> LastPresented;
	SDL_Cursor* Cursors[16] = {};
	// The OpenGL path; without it the window's surface shows the painted frame.
	TUniquePtr<FSDLGLPresenter> Presenter;
	// The display gamma of the last present, and the frame's rectangles through its table.
	float PresentedGamma = 2.2f;
	TArray<uint8> Shown;
	TSharedPtr<FSDLWindow> Window;
	bool bStarted = false;
	int32 PresentedFrames = 0;
};

// Headless: events are injected, frames painted when the loop paints; the last one is kept.
class FInjectedHeadlessBackend : public FHeadlessBackend
{
public:
	const TCHAR* GetName() const override { return TEXT("headless"); }
	void Inject(const FPlatformInputEvent& Event) { Pending.Add(Event); }
	void PumpEvents(TArray<FPlatformInputEvent>& OutEvents) override
	{
		OutEvents.Append(Pending);
		Pending.Empty();
	}
	// Counts frames that painted something; a frame that painted nothing shows nothing.
	void Present() override;
	bool PrepareToWait(std::vector<pollfd>& Fds, double& MaxSeconds) override { return Pending.IsEmpty(); }
	int32 GetPresentedFrames() const { return PresentedFrames; }

private:
	TArray<FPlatformInputEvent> Pending;
	int32 PresentedFrames = 0;
};
