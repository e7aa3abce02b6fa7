#pragma once

#include "Core/CoreMinimal.h"

// An OpenGL 3.3 core context the 3D view draws with.
class IRenderGLContext
{
public:
	virtual ~IRenderGLContext() = default;
	virtual const TCHAR* GetName() const = 0;
	// Makes it current on this thread; false when it is lost.
	virtual bool MakeCurrent() = 0;
};

// A context of its own with no window, through EGL on Mesa's surfaceless platform (or a pbuffer on the
// default display): the headless runs and the tests draw with it.
class FHeadlessGLContext : public IRenderGLContext
{
public:
	~FHeadlessGLContext() override;
	// Null with the reason when no usable driver is there.
	static TUniquePtr<FHeadlessGLContext> Create(FString& OutError);
	const TCHAR* GetName() const override { return TEXT("EGL"); }
	bool MakeCurrent() override;

private:
	FHeadlessGLContext() = default;
	void* Display = nullptr;
	void* Context = nullptr;
	void* Surface = nullptr;
};

namespace KalvGL
{
	// After a context became current: the GL version is at least 3.3 (false with the reason otherwise).
	bool CheckVersion(FString& OutError);
	// A compiled shader of that kind, or 0 with the compiler's log in OutLog.
	uint32 CompileShader(uint32 Kind, const char* Source, FString& OutLog);
	// The two shaders linked into a program, which then holds them alone; 0 when they do not link.
	uint32 LinkProgram(uint32 Vertex, uint32 Fragment);
}
