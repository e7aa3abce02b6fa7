#pragma once

#include <dlfcn.h>

// The user's pointer on the test's X display, through the server's test extension: moves and
// presses reach the window the way a real mouse's do (implicit grabs and all), and the keyboard
// focus can be taken away. The X libraries are loaded at run time, as SDL itself loads them.
namespace XvfbTest
{
	class FPunteroX
	{
	public:
		FPunteroX()
		{
			X11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
			Xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
			if (!X11 || !Xtst)
			{
				return;
			}
			OpenDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(X11, "XOpenDisplay"));
			CloseDisplay = reinterpret_cast<int (*)(void*)>(dlsym(X11, "XCloseDisplay"));
			Sync = reinterpret_cast<int (*)(void*, int)>(dlsym(X11, "XSync"));
			SetInputFocus = reinterpret_cast<int (*)(void*, unsigned long, int, unsigned long)>(dlsym(X11, "XSetInputFocus"));
			FakeMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(Xtst, "XTestFakeMotionEvent"));
			FakeButton = reinterpret_cast<int (*)(void*, unsigned int, int, unsigned long)>(dlsym(Xtst, "XTestFakeButtonEvent"));
			if (OpenDisplay && CloseDisplay && Sync && SetInputFocus && FakeMotion && FakeButton)
			{
				Display = OpenDisplay(nullptr);
			}
		}
		~FPunteroX()
		{
			if (Display)
			{
				CloseDisplay(Display);
			}
			if (Xtst)
			{
				dlclose(Xtst);
			}
			if (X11)
			{
				dlclose(X11);
			}
		}
		FPunteroX(const FPunteroX&) = delete;
		FPunteroX& operator=(const FPunteroX&) = delete;

		bool IsValid() const { return Display != nullptr; }
		// Screen pixels.
		void Mueve(int X, int Y)
		{
			FakeMotion(Display, -1, X, Y, 0);
			Sync(Display, 0);
		}
		void Pulsa() { Boton(true); }
		void Suelta() { Boton(false); }
		// The keyboard focus to no window: the one that had it loses it.
		void QuitaFoco()
		{
			SetInputFocus(Display, 0, 0, 0);
			Sync(Display, 0);
		}

	private:
		void Boton(bool bPulsado)
		{
			FakeButton(Display, 1, bPulsado ? 1 : 0, 0);
			Sync(Display, 0);
		}

		void* X11 = nullptr;
		void* Xtst = nullptr;
		void* Display = nullptr;
		void* (*OpenDisplay)(const char*) = nullptr;
		int (*CloseDisplay)(void*) = nullptr;
		int (*Sync)(void*, int) = nullptr;
		int (*SetInputFocus)(void*, unsigned long, int, unsigned long) = nullptr;
		int (*FakeMotion)(void*, int, int, int, unsigned long) = nullptr;
		int (*FakeButton)(void*, unsigned int, int, unsigned long) = nullptr;
	};
}
