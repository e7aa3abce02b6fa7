/*
 * Opens an OpenGL 3.3 core context without a window, through EGL, and offers helpers that check
 * the version and build shader programs. Create goes from display to API, config, context,
 * optional surface, binding and version check, each step resting on those before it. Handles go
 * into the object as soon as they exist, so an early return frees them through the destructor.
 */
#include "Render3D/GLContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace
{
	EGLDisplay OpenDisplay()
	{
		// A client extension, so it is asked for without a display. If the surfaceless display is
		// missing or does not initialize, the default one is tried.
		if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
		{
			EGLDisplay D = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
			EGLint Major = 0;
			EGLint Minor = 0;
			if (D != EGL_NO_DISPLAY && eglInitialize(D, &Major, &Minor))
			{
				return D;
			}
		}
		EGLDisplay D = eglGetDisplay(EGL_DEFAULT_DISPLAY);
		EGLint Major = 0;
		EGLint Minor = 0;
		if (D != EGL_NO_DISPLAY && eglInitialize(D, &Major, &Minor))
		{
			return D;
		}
		return EGL_NO_DISPLAY;
	}
}

FHeadlessGLContext::~FHeadlessGLContext()
{
	if (Display)
	{
		// The context is unbound first, because EGL puts off destroying a context or surface that
		// is still current. The display is terminated last, as the calls before it need it.
		eglMakeCurrent(static_cast<EGLDisplay>(Display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
		if (Surface)
		{
			eglDestroySurface(static_cast<EGLDisplay>(Display), static_cast<EGLSurface>(Surface));
		}
		if (Context)
		{
			eglDestroyContext(static_cast<EGLDisplay>(Display), static_cast<EGLContext>(Context));
		}
		eglTerminate(static_cast<EGLDisplay>(Display));
	}
}

TUniquePtr<FHeadlessGLContext> FHeadlessGLContext::Create(FString& OutError)
{
	// libepoxy answers without a driver too; a machine without libEGL has no entry points at all.
	EGLDisplay D = OpenDisplay();
	if (D == EGL_NO_DISPLAY)
	{
		OutError = TEXT("no EGL display (surfaceless or default)");
		return nullptr;
	}
	TUniquePtr<FHeadlessGLContext> Out(new FHeadlessGLContext());
	Out->Display = D;
	// EGL starts out bound to OpenGL ES; without this call the context created below would not be
	// a desktop one.
	if (!eglBindAPI(EGL_OPENGL_API))
	{
		OutError = TEXT("EGL has no desktop OpenGL");
		return nullptr;
	}
	const EGLint ConfigAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8,
	    EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
	EGLConfig Config = nullptr;
	EGLint NumConfigs = 0;
	// NumConfigs stays 0 when nothing matches, and the steps below test that count rather than the
	// return value.
	eglChooseConfig(D, ConfigAttributes, &Config, 1, &NumConfigs);
	const EGLint ContextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
	    EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
	EGLContext C = eglCreateContext(D, NumConfigs > 0 ? Config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ContextAttributes);
	if (C == EGL_NO_CONTEXT)
	{
		OutError = FString::Printf(TEXT("no OpenGL 3.3 core context (EGL error 0x%x)"), eglGetError());
		return nullptr;
	}
	Out->Context = C;
	// Surfaceless where the driver allows it; a small pbuffer otherwise. Drawing goes to framebuffers anyway.
	if (!epoxy_has_egl_extension(D, "EGL_KHR_surfaceless_context") && NumConfigs > 0)
	{
		const EGLint PbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
		Out->Surface = eglCreatePbufferSurface(D, Config, PbufferAttributes);
	}
	if (!Out->MakeCurrent())
	{
		OutError = FString::Printf(TEXT("the OpenGL context cannot be made current (EGL error 0x%x)"), eglGetError());
		return nullptr;
	}
	// Comes after MakeCurrent because the version is read from the current context.
	if (!KalvGL::CheckVersion(OutError))
	{
		return nullptr;
	}
	return Out;
}

bool FHeadlessGLContext::MakeCurrent()
{
	EGLSurface S = Surface ? static_cast<EGLSurface>(Surface) : EGL_NO_SURFACE;
	return eglMakeCurrent(static_cast<EGLDisplay>(Display), S, S, static_cast<EGLContext>(Context)) == EGL_TRUE;
}

bool KalvGL::CheckVersion(FString& OutError)
{
	const int Version = epoxy_gl_version();
	// The version is ten times the major number plus the minor: 3.3 is 33, and 31 is reported as
	// 3.1.
	if (Version < 33)
	{
		OutError = FString::Printf(TEXT("OpenGL %d.%d is too old (3.3 needed)"), Version / 10, Version % 10);
		return false;
	}
	return true;
}

uint32 KalvGL::CompileShader(uint32 Kind, const char* Source, FString& OutLog)
{
	GLuint S = glCreateShader(Kind);
	glShaderSource(S, 1, &Source, nullptr);
	glCompileShader(S);
	GLint Ok = 0;
	glGetShaderiv(S, GL_COMPILE_STATUS, &Ok);
	if (!Ok)
	{
		char Log[1024] = {};
		// A log longer than the buffer is cut.
		glGetShaderInfoLog(S, sizeof(Log) - 1, nullptr, Log);
		OutLog = FString(Log);
		glDeleteShader(S);
		// OpenGL gives no shader the name 0, so it can stand for failure.
		return 0;
	}
	return S;
}

uint32 KalvGL::LinkProgram(uint32 Vertex, uint32 Fragment)
{
	GLuint Program = glCreateProgram();
	glAttachShader(Program, Vertex);
	glAttachShader(Program, Fragment);
	glLinkProgram(Program);
	// An attached shader is only marked for deletion and lives until the program goes. Both
	// shaders are used up even when linking fails, so the caller must not use or delete them
	// afterwards.
	glDeleteShader(Vertex);
	glDeleteShader(Fragment);
	GLint Ok = 0;
	glGetProgramiv(Program, GL_LINK_STATUS, &Ok);
	if (!Ok)
	{
		glDeleteProgram(Program);
		return 0;
	}
	return Program;
}
