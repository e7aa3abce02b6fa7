/*
 * Runs a desktop window through SDL2: Startup opens it, PumpEvents turns SDL events into platform
 * events, and Present shows the widget layer's frame. Startup tries OpenGL first and falls back to
 * the window's own surface; later calls pick their path by whether Presenter is set. On the
 * surface path only damaged rectangles are copied, unless bPresentWhole, set by resizes, exposure
 * and gamma changes, asks for the entire frame. Event, present and cursor calls do nothing until
 * FinishStartup has set bStarted.
 */
#include "Backend/SDLBackend.h"

#include "Backend/DisplayGamma.h"
#include "Backend/SDLGLPresenter.h"
#include "Render3D/Render3D.h"

#include "Render2D/Painter.h"
#include "UMG/UMGSettings.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogSDLBackend, Log, All);

// The socket of the window's display connection, or -1 (defined last: the X11 headers define macros).
static int DisplayConnectionFd(SDL_Window* Window);

// ---- Window ----

FSDLWindow::FSDLWindow(SDL_Window* InWindow) : Window(InWindow)
{
	int W = 0, H = 0, X = 0, Y = 0;
	SDL_GetWindowSize(Window, &W, &H);
	SDL_GetWindowPosition(Window, &X, &Y);
	// The base class is told the geometry the window already has. Calling its version by name
	// keeps the SDL window from being moved or resized here.
	FGenericWindow::ReshapeWindow(X, Y, W, H);
}

void FSDLWindow::ReshapeWindow(int32 NewX, int32 NewY, int32 NewWidth, int32 NewHeight)
{
	SDL_SetWindowPosition(Window, NewX, NewY);
	// SDL refuses sizes below 1, so a request for 0 by 0 asks for 1 by 1.
	SDL_SetWindowSize(Window, FMath::Max(1, NewWidth), FMath::Max(1, NewHeight));
	FGenericWindow::ReshapeWindow(NewX, NewY, NewWidth, NewHeight);
}

void FSDLWindow::MoveWindowTo(int32 NewX, int32 NewY)
{
	SDL_SetWindowPosition(Window, NewX, NewY);
	FGenericWindow::MoveWindowTo(NewX, NewY);
}

void FSDLWindow::BringToFront(bool bForce)
{
	SDL_RaiseWindow(Window);
	FGenericWindow::BringToFront(bForce);
}

void FSDLWindow::Minimize()
{
	SDL_MinimizeWindow(Window);
	FGenericWindow::Minimize();
}

void FSDLWindow::Maximize()
{
	SDL_MaximizeWindow(Window);
	FGenericWindow::Maximize();
}

void FSDLWindow::Restore()
{
	SDL_RestoreWindow(Window);
	FGenericWindow::Restore();
}

void FSDLWindow::Show()
{
	SDL_ShowWindow(Window);
	FGenericWindow::Show();
}

void FSDLWindow::Hide()
{
	SDL_HideWindow(Window);
	FGenericWindow::Hide();
}

// Either source is enough: SDL's flags give the real window's state, the base class what was
// requested or reported through PumpEvents.
bool FSDLWindow::IsMaximized() const { return (SDL_GetWindowFlags(Window) & SDL_WINDOW_MAXIMIZED) != 0 || FGenericWindow::IsMaximized(); }

bool FSDLWindow::IsMinimized() const { return (SDL_GetWindowFlags(Window) & SDL_WINDOW_MINIMIZED) != 0 || FGenericWindow::IsMinimized(); }

void FSDLWindow::SetWindowFocus()
{
	// Input focus alone could go to a window that is still covered by others, so it is raised
	// first.
	SDL_RaiseWindow(Window);
	SDL_SetWindowInputFocus(Window);
	FGenericWindow::SetWindowFocus();
}

void FSDLWindow::SetText(const TCHAR* Text)
{
	SDL_SetWindowTitle(Window, FString(Text).ToUtf8().c_str());
	FGenericWindow::SetText(Text);
}

FIntPoint FSDLWindow::GetPosition() const
{
	int X = 0, Y = 0;
	SDL_GetWindowPosition(Window, &X, &Y);
	return FIntPoint(X, Y);
}

void FSDLWindow::GetWorkArea(FIntPoint& OutOrigin, FIntPoint& OutSize) const
{
	SDL_Rect Usable{};
	const int Display = SDL_GetWindowDisplayIndex(Window);
	// A window on no known display, a failed query or an empty area all fall through to the base
	// class's answer.
	if (Display >= 0 && SDL_GetDisplayUsableBounds(Display, &Usable) == 0 && Usable.w > 0 && Usable.h > 0)
	{
		OutOrigin = FIntPoint(Usable.x, Usable.y);
		OutSize = FIntPoint(Usable.w, Usable.h);
		return;
	}
	FGenericWindow::GetWorkArea(OutOrigin, OutSize);
}

FIntPoint FSDLWindow::GetSize() const
{
	int W = 0, H = 0;
	SDL_GetWindowSize(Window, &W, &H);
	return FIntPoint(W, H);
}

// ---- Clipboard ----

void FSDLClipboard::Copy(const FString& Text) { SDL_SetClipboardText(Text.ToUtf8().c_str()); }

FString FSDLClipboard::Paste()
{
	// SDL allocates this text for the caller: it is copied into Out first and then released with
	// SDL_free, which accepts null.
	char* T = SDL_GetClipboardText();
	FString Out(T ? T : "");
	SDL_free(T);
	return Out;
}

// ---- Backend ----

namespace
{
	FKey KeyOf(SDL_Keycode K)
	{
		// SDL names a letter key by its lower-case character whatever Shift does, so the offset
		// from 'a' picks the key name: SDLK_c is 2 past SDLK_a and gives "C".
		if (K >= SDLK_a && K <= SDLK_z)
		{
			const TCHAR Name[2] = {TCHAR(u'A' + (K - SDLK_a)), 0};
			return FKey(Name);
		}
		switch (K)
		{
		case SDLK_0: return EKeys::Zero;
		case SDLK_1: return EKeys::One;
		case SDLK_2: return EKeys::Two;
		case SDLK_3: return EKeys::Three;
		case SDLK_4: return EKeys::Four;
		case SDLK_5: return EKeys::Five;
		case SDLK_6: return EKeys::Six;
		case SDLK_7: return EKeys::Seven;
		case SDLK_8: return EKeys::Eight;
		case SDLK_9: return EKeys::Nine;
		case SDLK_RETURN:
		case SDLK_KP_ENTER: return EKeys::Enter;
		case SDLK_ESCAPE: return EKeys::Escape;
		case SDLK_BACKSPACE: return EKeys::BackSpace;
		case SDLK_TAB: return EKeys::Tab;
		case SDLK_SPACE: return EKeys::SpaceBar;
		case SDLK_DELETE: return EKeys::Delete;
		case SDLK_INSERT: return EKeys::Insert;
		case SDLK_HOME: return EKeys::Home;
		case SDLK_END: return EKeys::End;
		case SDLK_PAGEUP: return EKeys::PageUp;
		case SDLK_PAGEDOWN: return EKeys::PageDown;
		case SDLK_LEFT: return EKeys::Left;
		case SDLK_RIGHT: return EKeys::Right;
		case SDLK_UP: return EKeys::Up;
		case SDLK_DOWN: return EKeys::Down;
		case SDLK_LSHIFT: return EKeys::LeftShift;
		case SDLK_RSHIFT: return EKeys::RightShift;
		case SDLK_LCTRL: return EKeys::LeftControl;
		case SDLK_RCTRL: return EKeys::RightControl;
		case SDLK_LALT: return EKeys::LeftAlt;
		case SDLK_RALT: return EKeys::RightAlt;
		case SDLK_F1: return EKeys::F1;
		case SDLK_F2: return EKeys::F2;
		case SDLK_F3: return EKeys::F3;
		case SDLK_F4: return EKeys::F4;
		case SDLK_F5: return EKeys::F5;
		case SDLK_F6: return EKeys::F6;
		case SDLK_F7: return EKeys::F7;
		case SDLK_F8: return EKeys::F8;
		case SDLK_F9: return EKeys::F9;
		case SDLK_F10: return EKeys::F10;
		case SDLK_F11: return EKeys::F11;
		case SDLK_F12: return EKeys::F12;
		// PumpEvents drops keys that end up here.
		default: return EKeys::Invalid;
		}
	}

	FKey ButtonOf(uint8 B)
	{
		switch (B)
		{
		case SDL_BUTTON_LEFT: return EKeys::LeftMouseButton;
		case SDL_BUTTON_RIGHT: return EKeys::RightMouseButton;
		case SDL_BUTTON_MIDDLE: return EKeys::MiddleMouseButton;
		case SDL_BUTTON_X1: return EKeys::ThumbMouseButton;
		// The second side button and any button beyond it share this key.
		default: return EKeys::ThumbMouseButton2;
		}
	}

	SDL_SystemCursor SystemCursorOf(EMouseCursor::Type C)
	{
		switch (C)
		{
		case EMouseCursor::TextEditBeam: return SDL_SYSTEM_CURSOR_IBEAM;
		case EMouseCursor::ResizeLeftRight: return SDL_SYSTEM_CURSOR_SIZEWE;
		case EMouseCursor::ResizeUpDown: return SDL_SYSTEM_CURSOR_SIZENS;
		// The diagonal cursors are named by both ends: the south-east corner is dragged along the
		// line from north-west to south-east.
		case EMouseCursor::ResizeSouthEast: return SDL_SYSTEM_CURSOR_SIZENWSE;
		case EMouseCursor::ResizeSouthWest: return SDL_SYSTEM_CURSOR_SIZENESW;
		case EMouseCursor::CardinalCross: return SDL_SYSTEM_CURSOR_SIZEALL;
		case EMouseCursor::Crosshairs: return SDL_SYSTEM_CURSOR_CROSSHAIR;
		case EMouseCursor::Hand:
		case EMouseCursor::GrabHand:
		case EMouseCursor::GrabHandClosed: return SDL_SYSTEM_CURSOR_HAND;
		case EMouseCursor::SlashedCircle: return SDL_SYSTEM_CURSOR_NO;
		default: return SDL_SYSTEM_CURSOR_ARROW;
		}
	}
}

// Only stores the wishes for the window; nothing of SDL is touched before Startup.
FSDLBackend::FSDLBackend(int32 InWidth, int32 InHeight, FString InTitle) : Width(InWidth), Height(InHeight), Title(std::move(InTitle)) {}

FSDLBackend::~FSDLBackend() { Shutdown(); }

bool FSDLBackend::IsDisplayAvailable()
{
	const char* X = std::getenv("DISPLAY");
	const char* W = std::getenv("WAYLAND_DISPLAY");
	// A variable that is set but empty counts as no display.
	return (X && *X) || (W && *W);
}

bool FSDLBackend::Startup(FString& OutError)
{
	if (bStarted)
	{
		return true;
	}
	if (!IsDisplayAvailable())
	{
		OutError = TEXT("no display (DISPLAY is not set)");
		return false;
	}
	// SDL counts the starts of a subsystem, so each failure after this one succeeds must be paired
	// with SDL_QuitSubSystem before returning.
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		OutError = FString::Printf(TEXT("SDL could not start: %s"), SDL_GetError());
		return false;
	}
	NativeWindow = SDL_CreateWindow(Title.ToUtf8().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
	    SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
	if (!NativeWindow)
	{
		OutError = FString::Printf(TEXT("no window: %s"), SDL_GetError());
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return false;
	}
	// StartOpenGL leaves Presenter set on success and null on failure, which is what later calls
	// test to choose their path.
	if (StartOpenGL())
	{
		FinishStartup();
		return true;
	}
	// Without OpenGL the window keeps its own copy of the frame, so that only what changed is sent to
	// the display; a window made for OpenGL cannot, so it is made again without.
	SDL_DestroyWindow(NativeWindow);
	NativeWindow = SDL_CreateWindow(
	    Title.ToUtf8().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
	// Asking for the surface already here turns a window that cannot have one into a failed
	// startup, with a reason, instead of a window that stays blank.
	if (!NativeWindow || !SDL_GetWindowSurface(NativeWindow))
	{
		// The message is taken before the cleanup, since further SDL calls may replace the error
		// text.
		OutError = FString::Printf(TEXT("no window surface: %s"), SDL_GetError());
		SDL_DestroyWindow(NativeWindow);
		NativeWindow = nullptr;
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return false;
	}
	FinishStartup();
	return true;
}

// The end shared by both startup paths, called once NativeWindow is final. It resets what a former
// run left in the present state, so that the first Present draws everything, then wraps the native
// window and hands it to the platform services. bStarted comes last because the other methods take
// it as proof that all of this is done.
void FSDLBackend::FinishStartup()
{
	DisplayFd = DisplayConnectionFd(NativeWindow);
	bPresentWhole = true;
	PresentedSurface = nullptr;
	// Without this SDL need not send SDL_TEXTINPUT, the only source of Char events in PumpEvents.
	SDL_StartTextInput();
	Window = MakeShared<FSDLWindow>(NativeWindow);
	Window->SetText(*Title);
	FPlatformServices::Get().SetWindow(Window);
	FPlatformServices::Get().SetClipboard(MakeShared<FSDLClipboard>());
	FKalvWidgetLayer::EnsureInitialized();
	bStarted = true;
}

void FSDLBackend::Shutdown()
{
	if (!bStarted)
	{
		return;
	}
	// Cleared first, so that the destructor's call after an explicit Shutdown returns at once. The
	// order below matters: the presenter's destructor makes its context current on the native
	// window, so it must run while that window exists, and the video subsystem goes after
	// everything made from it.
	bStarted = false;
	// Taken by reference so that the slot itself becomes null; after another Startup,
	// SetMouseCursor then makes the cursor anew instead of using a freed one.
	for (SDL_Cursor*& C : Cursors)
	{
		if (C)
		{
			SDL_FreeCursor(C);
			C = nullptr;
		}
	}
	if (Presenter)
	{
		// The 3D view's objects live in this context: they go first.
		FRender3D::Get().SetContext(nullptr);
		Presenter.reset();
	}
	PresentedSurface = nullptr;
	DisplayFd = -1;
	if (NativeWindow)
	{
		SDL_DestroyWindow(NativeWindow);
		NativeWindow = nullptr;
	}
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void FSDLBackend::PumpEvents(TArray<FPlatformInputEvent>& OutEvents)
{
	if (!bStarted)
	{
		return;
	}
	SDL_Event E;
	// Drains the whole queue, so one call can add many events or none. SDL events without a
	// counterpart are dropped.
	while (SDL_PollEvent(&E))
	{
		FPlatformInputEvent Out;
		// These are the modifiers SDL holds now, not a record stored in the event. They are set
		// before the switch so that every event built from Out carries them, the Char copies
		// included.
		const SDL_Keymod Mods = SDL_GetModState();
		Out.bShift = (Mods & KMOD_SHIFT) != 0;
		Out.bControl = (Mods & KMOD_CTRL) != 0;
		Out.bAlt = (Mods & KMOD_ALT) != 0;
		switch (E.type)
		{
		case SDL_QUIT:
			Out.Type = EPlatformEventType::WindowClose;
			OutEvents.Add(Out);
			break;
		case SDL_MOUSEMOTION:
			Out.Type = EPlatformEventType::MouseMove;
			Out.Position = FVector2D(E.motion.x, E.motion.y);
			Out.Delta = FVector2D(E.motion.xrel, E.motion.yrel);
			OutEvents.Add(Out);
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			Out.Type = E.type == SDL_MOUSEBUTTONDOWN ? EPlatformEventType::MouseButtonDown : EPlatformEventType::MouseButtonUp;
			Out.Position = FVector2D(E.button.x, E.button.y);
			Out.Key = ButtonOf(E.button.button);
			OutEvents.Add(Out);
			break;
		case SDL_MOUSEWHEEL:
		{
			// The position is asked for separately, so that the wheel event can be matched with
			// what lies under the pointer.
			int X = 0, Y = 0;
			SDL_GetMouseState(&X, &Y);
			Out.Type = EPlatformEventType::MouseWheel;
			Out.Position = FVector2D(X, Y);
			Out.Key = EKeys::MouseWheelAxis;
			// With flipped ("natural") scrolling SDL reports the opposite sign; undoing it gives
			// one meaning for both settings. A flipped y of -1 becomes 1.
			Out.WheelDelta = float(E.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -E.wheel.y : E.wheel.y);
			OutEvents.Add(Out);
			break;
		}
		case SDL_KEYDOWN:
		case SDL_KEYUP:
			Out.Type = E.type == SDL_KEYDOWN ? EPlatformEventType::KeyDown : EPlatformEventType::KeyUp;
			Out.Key = KeyOf(E.key.keysym.sym);
			Out.bRepeat = E.key.repeat != 0;
			// A key that KeyOf does not know is left out here, but the text it types still arrives
			// through SDL_TEXTINPUT.
			if (Out.Key.IsValid())
			{
				OutEvents.Add(Out);
			}
			break;
		case SDL_TEXTINPUT:
		{
			const FString Text(E.text.text);
			// SDL may deliver several characters in one event, for instance from an input method.
			// Each stored TCHAR becomes its own Char event, in typing order.
			for (TCHAR C : Text.GetStorage())
			{
				FPlatformInputEvent Ch = Out;
				Ch.Type = EPlatformEventType::Char;
				Ch.Character = C;
				OutEvents.Add(Ch);
			}
			break;
		}
		case SDL_WINDOWEVENT:
			if (!Window)
			{
				break;
			}
			switch (E.window.event)
			{
			// SDL sends this for resizes by the user and by the program alike, so
			// SDL_WINDOWEVENT_RESIZED needs no case of its own.
			case SDL_WINDOWEVENT_SIZE_CHANGED:
				Window->NotifyResized(E.window.data1, E.window.data2);
				bPresentWhole = true;
				break;
			case SDL_WINDOWEVENT_EXPOSED: bPresentWhole = true; break;
			case SDL_WINDOWEVENT_MOVED: Window->NotifyMoved(E.window.data1, E.window.data2); break;
			case SDL_WINDOWEVENT_FOCUS_GAINED: Window->NotifyFocusChanged(true); break;
			case SDL_WINDOWEVENT_FOCUS_LOST:
				Window->NotifyFocusChanged(false);
				Out.Type = EPlatformEventType::FocusLost;
				OutEvents.Add(Out);
				break;
			case SDL_WINDOWEVENT_MINIMIZED: Window->NotifyMinimized(true); break;
			case SDL_WINDOWEVENT_MAXIMIZED: Window->NotifyMaximized(true); break;
			// SDL has one event for leaving either state, so both flags are cleared.
			case SDL_WINDOWEVENT_RESTORED:
				Window->NotifyMinimized(false);
				Window->NotifyMaximized(false);
				break;
			case SDL_WINDOWEVENT_CLOSE:
				Out.Type = EPlatformEventType::WindowClose;
				OutEvents.Add(Out);
				break;
			default: break;
			}
			break;
		default: break;
		}
	}
}

void FSDLBackend::Present()
{
	if (!bStarted)
	{
		return;
	}
	// The damage is taken before the paths part. The OpenGL path only asks whether there is any;
	// the surface path copies exactly these rectangles.
	TArray<FPainterRect> Region;
	FKalvWidgetLayer::TakeFrameDamage(Region);
	const FPainterSurface& Frame = FKalvWidgetLayer::GetFrameSurface();
	// Another display gamma changes every pixel shown.
	if (KalvDisplayGamma::Current() != PresentedGamma)
	{
		PresentedGamma = KalvDisplayGamma::Current();
		bPresentWhole = true;
	}
	if (Presenter)
	{
		// The window is composed whole (the world, then the layer), and only when something was painted.
		LastPresented.Empty();
		// A frame without damage costs no drawing and no buffer swap: the window keeps showing the
		// last one.
		if (Frame.IsValid() && (!Region.IsEmpty() || bPresentWhole))
		{
			Presenter->Present(Frame);
			LastPresented.Add(FPainterRect{0, 0, Frame.GetWidth(), Frame.GetHeight()});
			bPresentWhole = false;
			++PresentedFrames;
		}
		return;
	}
	SDL_Surface* Target = SDL_GetWindowSurface(NativeWindow);
	// SDL replaces the window's surface after a resize, and the new one holds none of the earlier
	// frame. A changed pointer therefore has the same effect as bPresentWhole: the damage list
	// gives way to one rectangle over the frame.
	if (Frame.IsValid() && (bPresentWhole || Target != PresentedSurface))
	{
		Region = {FPainterRect{0, 0, Frame.GetWidth(), Frame.GetHeight()}};
	}
	LastPresented.Empty();
	if (!Region.IsEmpty())
	{
		PresentRegion(Region);
	}
}

void FSDLBackend::PresentRegion(const TArray<FPainterRect>& Region)
{
	FPainterSurface& Frame = FKalvWidgetLayer::GetFrameSurface();
	SDL_Surface* Target = SDL_GetWindowSurface(NativeWindow);
	if (!Frame.IsValid() || !Target)
	{
		return;
	}
	// The last copy goes through the display gamma's table: the rectangles to show, into a copy of the frame.
	uint8* Pixels = Frame.GetData();
	// The frame itself must keep its unencoded bytes: parts not repainted are sent again later,
	// and encoding them in place would apply the table twice.
	if (!KalvDisplayGamma::IsNeutral(PresentedGamma))
	{
		uint8 Table[256];
		KalvDisplayGamma::BuildTable(PresentedGamma, Table);
		// Sized for the whole frame although only the damaged rectangles are filled. Offsets and
		// stride then match the frame's, and the blits below read just those rectangles.
		Shown.SetNum(Frame.GetStride() * Frame.GetHeight());
		for (const FPainterRect& R : Region)
		{
			// Clipped to the frame before raw memory is touched: X -5 with width 20 gives columns
			// 0 to 15, the end exclusive. A rectangle wholly outside leaves an empty range and
			// copies nothing.
			const int32 X0 = FMath::Clamp(R.X, 0, Frame.GetWidth());
			const int32 X1 = FMath::Clamp(R.X + R.Width, 0, Frame.GetWidth());
			const int32 Y0 = FMath::Clamp(R.Y, 0, Frame.GetHeight());
			const int32 Y1 = FMath::Clamp(R.Y + R.Height, 0, Frame.GetHeight());
			for (int32 Y = Y0; Y < Y1 && X1 > X0; ++Y)
			{
				// Byte offset of the row's first pixel: with a stride of 5120, row 2 and column 10
				// give 10240 + 40 = 10280.
				const size_t At = static_cast<size_t>(Y) * Frame.GetStride() + static_cast<size_t>(X0) * 4;
				std::memcpy(Shown.GetData() + At, Pixels + At, static_cast<size_t>(X1 - X0) * 4);
				KalvDisplayGamma::Apply(Table, Shown.GetData() + At, X1 - X0, 1, Frame.GetStride());
			}
		}
		Pixels = Shown.GetData();
	}
	// ARGB8888 is B, G, R, A in memory on this machine: the painter's own layout.
	SDL_Surface* Source =
	    SDL_CreateRGBSurfaceWithFormatFrom(Pixels, Frame.GetWidth(), Frame.GetHeight(), 32, Frame.GetStride(), SDL_PIXELFORMAT_ARGB8888);
	if (!Source)
	{
		return;
	}
	// A surface with alpha blends by default, which would mix translucent pixels with the window's
	// previous picture instead of replacing it.
	SDL_SetSurfaceBlendMode(Source, SDL_BLENDMODE_NONE);
	TArray<SDL_Rect> Rects;
	for (const FPainterRect& R : Region)
	{
		// The blit writes the clipped destination back into Copy. In a window 800 wide, a
		// rectangle at X 780 with width 40 comes back 20 wide, and only that part is updated and
		// reported.
		SDL_Rect Rect{R.X, R.Y, R.Width, R.Height};
		SDL_Rect Copy = Rect;
		// The window can be a little smaller or larger than the frame while a resize settles.
		if (SDL_BlitSurface(Source, &Rect, Target, &Copy) == 0 && Copy.w > 0 && Copy.h > 0)
		{
			Rects.Add(Copy);
			LastPresented.Add(FPainterRect{Copy.x, Copy.y, Copy.w, Copy.h});
		}
	}
	// Frees only SDL's wrapper: the pixels still belong to the frame or to Shown, which had to
	// outlive the blits.
	SDL_FreeSurface(Source);
	// The state moves on only when the update succeeded, so a whole present that failed is still
	// owed at the next call.
	if (!Rects.IsEmpty() && SDL_UpdateWindowSurfaceRects(NativeWindow, Rects.GetData(), Rects.Num()) == 0)
	{
		PresentedSurface = Target;
		bPresentWhole = false;
		++PresentedFrames;
	}
}

// Tells the loop whether it may rest: false means events are ready now. On true, the loop has
// either a socket to watch or a shorter limit on its sleep.
bool FSDLBackend::PrepareToWait(std::vector<pollfd>& Fds, double& MaxSeconds)
{
	if (!bStarted)
	{
		return true;
	}
	// Reads what the display sent; anything queued means no rest.
	SDL_PumpEvents();
	// The pump may already have emptied the socket into SDL's queue. Waiting on the socket would
	// then not wake for those events, so the queue is checked before it is offered.
	if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
	{
		return false;
	}
	if (DisplayFd >= 0)
	{
		Fds.push_back(pollfd{DisplayFd, POLLIN, 0});
	}
	else
	{
		// A display whose connection cannot be watched is looked at often instead.
		MaxSeconds = FMath::Min(MaxSeconds, 0.01);
	}
	return true;
}

bool FSDLBackend::ReadWindowPixels(TArray<FColor>& OutPixels, int32& OutWidth, int32& OutHeight) const
{
	if (bStarted && Presenter)
	{
		return Presenter->ReadPixels(OutPixels, OutWidth, OutHeight);
	}
	if (!bStarted || !NativeWindow)
	{
		return false;
	}
	SDL_Surface* Surface = SDL_GetWindowSurface(NativeWindow);
	if (!Surface || Surface->w <= 0 || Surface->h <= 0)
	{
		return false;
	}
	// Rows are packed without padding, Width * 4 bytes each, whereas the surface may pad its own;
	// SDL converts between the two pitches and pixel formats. The output sizes are written only on
	// success.
	OutPixels.SetNum(Surface->w * Surface->h);
	if (SDL_ConvertPixels(Surface->w, Surface->h, Surface->format->format, Surface->pixels, Surface->pitch, SDL_PIXELFORMAT_ARGB8888,
	        OutPixels.GetData(), Surface->w * 4) != 0)
	{
		return false;
	}
	OutWidth = Surface->w;
	OutHeight = Surface->h;
	return true;
}

// Takes the damage as a real window would, but only counts the frame.
void FInjectedHeadlessBackend::Present()
{
	TArray<FPainterRect> Region;
	if (FKalvWidgetLayer::TakeFrameDamage(Region))
	{
		++PresentedFrames;
	}
}

void FSDLBackend::SetMouseCursor(EMouseCursor::Type Cursor, bool bVisible)
{
	if (!bStarted)
	{
		return;
	}
	// The shape below is set even while the cursor is hidden, so it is already right when shown
	// again.
	SDL_ShowCursor(bVisible && Cursor != EMouseCursor::None ? SDL_ENABLE : SDL_DISABLE);
	const int32 Index = FMath::Clamp(int32(Cursor), 0, 15);
	// System cursors are made on first use and kept until Shutdown; if SDL cannot make one, the
	// present cursor stays.
	if (!Cursors[Index])
	{
		Cursors[Index] = SDL_CreateSystemCursor(SystemCursorOf(Cursor));
	}
	if (Cursors[Index])
	{
		SDL_SetCursor(Cursors[Index]);
	}
}

// Last in the file: the window system's headers define short macros (None, Status) that clash with our names.
#include <SDL_syswm.h>

static int DisplayConnectionFd(SDL_Window* Window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
	SDL_SysWMinfo Info;
	// SDL compares this version with its own before filling Info, so it must be set before the
	// query.
	SDL_VERSION(&Info.version);
	if (SDL_GetWindowWMInfo(Window, &Info) && Info.subsystem == SDL_SYSWM_X11)
	{
		return ConnectionNumber(Info.info.x11.display);
	}
#endif
	// Other window systems, such as Wayland, and a failed query end here; PrepareToWait then polls
	// by time.
	return -1;
}
