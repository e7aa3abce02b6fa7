/*
 * Shows a frame through OpenGL by composing the 3D world, the painted widget layer and, when
 * needed, the display gamma. Create must succeed first: it makes the context and programs. Present
 * uploads the layer if it changed, calls Compose and swaps; ReadPixels calls Compose again without
 * drawing the world anew and reads the back buffer. With a neutral gamma Compose draws straight
 * into the window, otherwise into a framebuffer whose picture DrawThroughGamma sends to the
 * window.
 */
#include "Backend/SDLGLPresenter.h"

#include "Backend/DisplayGamma.h"
#include "Backend/SDLBackend.h"

#include "Render3D/Render3D.h"

#include <SDL.h>
#include <epoxy/gl.h>

DEFINE_LOG_CATEGORY_STATIC(LogSDLGL, Log, All);

namespace
{
	// A quad over the whole window from its vertex number; rows of the layer run top-down.
	const char* LayerVertex = R"(#version 330 core
out vec2 vUV;
void main()
{
	vec2 P = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
	vUV = vec2(P.x, 1.0 - P.y);
	gl_Position = vec4(P * 2.0 - 1.0, 0.0, 1.0);
}
)";

	const char* LayerFragment = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uLayer;
out vec4 oColor;
void main()
{
	oColor = texture(uLayer, vUV);
}
)";

	// The composed picture, pixel for pixel, each channel looked up in the 256 entries of the table.
	const char* GammaVertex = R"(#version 330 core
void main()
{
	vec2 P = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
	gl_Position = vec4(P * 2.0 - 1.0, 0.0, 1.0);
}
)";

	// A channel arrives as 0 to 1 and is turned back into its byte: 128 / 255 times 255 plus 0.5
	// is 128.5, cut to entry 128. texelFetch reads single texels, so neighbouring entries are not
	// mixed.
	const char* GammaFragment = R"(#version 330 core
uniform sampler2D uImage;
uniform sampler2D uTable;
out vec4 oColor;
float Through(float C)
{
	return texelFetch(uTable, ivec2(int(C * 255.0 + 0.5), 0), 0).r;
}
void main()
{
	vec4 C = texelFetch(uImage, ivec2(gl_FragCoord.xy), 0);
	oColor = vec4(Through(C.r), Through(C.g), Through(C.b), 1.0);
}
)";
}

FSDLGLPresenter::~FSDLGLPresenter()
{
	if (Context)
	{
		// The names below belong to this context, so it must be current while they are deleted.
		// OpenGL ignores names that are 0, so a half-built presenter can be destroyed too.
		SDL_GL_MakeCurrent(Window, static_cast<SDL_GLContext>(Context));
		glDeleteTextures(1, &Texture);
		glDeleteTextures(1, &GammaColor);
		glDeleteTextures(1, &GammaTable);
		glDeleteFramebuffers(1, &GammaFramebuffer);
		glDeleteVertexArrays(1, &VertexArray);
		glDeleteProgram(Program);
		glDeleteProgram(GammaProgram);
		SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Context));
	}
}

TUniquePtr<FSDLGLPresenter> FSDLGLPresenter::Create(SDL_Window* InWindow, FString& OutError)
{
	// SDL reads these when the context is created, so they come before it.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	SDL_GLContext C = SDL_GL_CreateContext(InWindow);
	if (!C)
	{
		OutError = FString::Printf(TEXT("no OpenGL 3.3 core context for the window: %s"), SDL_GetError());
		return nullptr;
	}
	// From here Out owns the context, and every early return below releases it through the
	// destructor.
	TUniquePtr<FSDLGLPresenter> Out(new FSDLGLPresenter());
	Out->Window = InWindow;
	Out->Context = C;
	// The order counts: the version check and the shaders need a current context. A failed
	// MakeCurrent writes no reason, hence the general message below.
	if (!Out->MakeCurrent() || !KalvGL::CheckVersion(OutError) || !Out->MakeLayerProgram(OutError))
	{
		if (OutError.IsEmpty())
		{
			OutError = TEXT("the window's OpenGL context cannot be used");
		}
		return nullptr;
	}
	// Presenting waits for no vertical blank: the loop paces itself.
	SDL_GL_SetSwapInterval(0);
	return Out;
}

bool FSDLGLPresenter::MakeLayerProgram(FString& OutError)
{
	// Returns 0 on failure with the reason in OutError. Deleting a shader that is 0 is ignored, so
	// one failed stage needs no special case.
	const auto Make = [&OutError](const char* Vertex, const char* Fragment, const TCHAR* Name) -> GLuint
	{
		FString Log;
		const GLuint V = KalvGL::CompileShader(GL_VERTEX_SHADER, Vertex, Log);
		const GLuint F = KalvGL::CompileShader(GL_FRAGMENT_SHADER, Fragment, Log);
		if (!V || !F)
		{
			glDeleteShader(V);
			glDeleteShader(F);
			OutError = FString::Printf(TEXT("the window's %s shader does not compile"), Name);
			return 0;
		}
		const GLuint Linked = KalvGL::LinkProgram(V, F);
		if (!Linked)
		{
			OutError = FString::Printf(TEXT("the window's %s shader does not link"), Name);
		}
		return Linked;
	};
	Program = Make(LayerVertex, LayerFragment, TEXT("layer"));
	// Tried only once the layer program exists, so that the first error is the one reported.
	GammaProgram = Program ? Make(GammaVertex, GammaFragment, TEXT("gamma")) : 0;
	if (!Program || !GammaProgram)
	{
		return false;
	}
	// The core profile draws nothing without a bound vertex array, even though the shaders make
	// their corners from gl_VertexID alone.
	glGenVertexArrays(1, &VertexArray);
	glGenTextures(1, &Texture);
	return true;
}

bool FSDLGLPresenter::MakeCurrent() { return SDL_GL_MakeCurrent(Window, static_cast<SDL_GLContext>(Context)) == 0; }

void FSDLGLPresenter::Present(const FPainterSurface& Layer)
{
	if (!MakeCurrent())
	{
		return;
	}
	int W = 0;
	int H = 0;
	SDL_GL_GetDrawableSize(Window, &W, &H);
	// The upload is skipped while the same surface has the same revision and size; the texture
	// still holds its pixels.
	if (Layer.IsValid() && (TextureSource != &Layer || TextureRevision != Layer.GetRevision() || TextureWidth != Layer.GetWidth() ||
	                           TextureHeight != Layer.GetHeight()))
	{
		glActiveTexture(GL_TEXTURE0);
		glBindTexture(GL_TEXTURE_2D, Texture);
		// OpenGL counts row length in pixels: a stride of 5120 bytes is 1280. It is set back to 0
		// afterwards so that later uploads, such as the gamma table, are read as tightly packed.
		glPixelStorei(GL_UNPACK_ROW_LENGTH, Layer.GetStride() / 4);
		// Premultiplied and already encoded: blended as the painter blends, byte for byte.
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Layer.GetWidth(), Layer.GetHeight(), 0, GL_BGRA, GL_UNSIGNED_BYTE, Layer.GetData());
		glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
		// The default minifying filter expects mipmaps, which this texture lacks; without this it
		// would be incomplete and not sample properly.
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		TextureSource = &Layer;
		TextureRevision = Layer.GetRevision();
		TextureWidth = Layer.GetWidth();
		TextureHeight = Layer.GetHeight();
	}
	Compose(W, H, true);
	SDL_GL_SwapWindow(Window);
}

void FSDLGLPresenter::Compose(int32 Width, int32 Height, bool bDrawWorld)
{
	const float Gamma = KalvDisplayGamma::Current();
	// When the gamma target cannot be prepared, the frame is still drawn, directly and without
	// gamma.
	bLastGamma = !KalvDisplayGamma::IsNeutral(Gamma) && PrepareGamma(Width, Height, Gamma);
	const uint32 Target = bLastGamma ? GammaFramebuffer : 0;
	glBindFramebuffer(GL_FRAMEBUFFER, Target);
	glViewport(0, 0, Width, Height);
	// The bytes are already encoded for display; a conversion on write would encode them twice.
	glDisable(GL_FRAMEBUFFER_SRGB);
	// Drawn anew for a frame, blitted again when reading back what the window shows.
	const bool bWorld =
	    bDrawWorld ? FRender3D::Get().DrawWorldIntoWindow(Target) : bLastHadWorld && FRender3D::Get().BlitWorldIntoWindow(Target);
	// Kept from the last real draw, so that a read-back repeats the world only if that frame had
	// one.
	if (bDrawWorld)
	{
		bLastHadWorld = bWorld;
	}
	// Without a world the layer lies over opaque black, not over leftovers of an earlier frame.
	if (!bWorld)
	{
		glClearColor(0.f, 0.f, 0.f, 1.f);
		glClear(GL_COLOR_BUFFER_BIT);
	}
	DrawLayer();
	if (bLastGamma)
	{
		DrawThroughGamma();
	}
}

bool FSDLGLPresenter::PrepareGamma(int32 Width, int32 Height, float Gamma)
{
	if (Width <= 0 || Height <= 0)
	{
		return false;
	}
	if (!GammaFramebuffer)
	{
		glGenFramebuffers(1, &GammaFramebuffer);
		glGenTextures(1, &GammaColor);
		glGenTextures(1, &GammaTable);
	}
	// Storage is made again only for a new size. A failure sets the stored size to 0, which no
	// valid request equals, so the next call tries again.
	if (GammaWidth != Width || GammaHeight != Height)
	{
		glBindTexture(GL_TEXTURE_2D, GammaColor);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width, Height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		glBindFramebuffer(GL_FRAMEBUFFER, GammaFramebuffer);
		glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GammaColor, 0);
		const bool bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		if (!bComplete)
		{
			UE_LOG(LogSDLGL, Warning, TEXT("the window's gamma framebuffer of %dx%d is not complete; gamma is not applied"), Width, Height);
			GammaWidth = GammaHeight = 0;
			return false;
		}
		GammaWidth = Width;
		GammaHeight = Height;
	}
	// The table depends on the gamma alone and outlives resizes.
	if (TableGamma != Gamma)
	{
		uint8 Table[256];
		KalvDisplayGamma::BuildTable(Gamma, Table);
		glBindTexture(GL_TEXTURE_2D, GammaTable);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 256, 1, 0, GL_RED, GL_UNSIGNED_BYTE, Table);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		TableGamma = Gamma;
	}
	return true;
}

void FSDLGLPresenter::DrawThroughGamma()
{
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	// One to one with the composed picture, because the shader fetches the texel at its own window
	// position.
	glViewport(0, 0, GammaWidth, GammaHeight);
	glDisable(GL_BLEND);
	glDisable(GL_DEPTH_TEST);
	glUseProgram(GammaProgram);
	glActiveTexture(GL_TEXTURE0);
	glBindTexture(GL_TEXTURE_2D, GammaColor);
	glActiveTexture(GL_TEXTURE1);
	glBindTexture(GL_TEXTURE_2D, GammaTable);
	glUniform1i(glGetUniformLocation(GammaProgram, "uImage"), 0);
	glUniform1i(glGetUniformLocation(GammaProgram, "uTable"), 1);
	glBindVertexArray(VertexArray);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	glBindVertexArray(0);
	glUseProgram(0);
	// PrepareGamma binds textures without choosing a unit, so unit 0 is left active.
	glActiveTexture(GL_TEXTURE0);
}

void FSDLGLPresenter::DrawLayer()
{
	// No layer has been uploaded yet.
	if (TextureWidth <= 0 || TextureHeight <= 0)
	{
		return;
	}
	glActiveTexture(GL_TEXTURE0);
	glBindTexture(GL_TEXTURE_2D, Texture);
	glDisable(GL_DEPTH_TEST);
	glEnable(GL_BLEND);
	// The layer's colours already contain their alpha, so they are added unscaled: 64 with alpha
	// 128 over 100 gives 64 + 100 * 127 / 255, about 114.
	glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
	glUseProgram(Program);
	glUniform1i(glGetUniformLocation(Program, "uLayer"), 0);
	glBindVertexArray(VertexArray);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	glBindVertexArray(0);
	glUseProgram(0);
	glDisable(GL_BLEND);
}

bool FSDLGLPresenter::ReadPixels(TArray<FColor>& OutPixels, int32& OutWidth, int32& OutHeight)
{
	int W = 0;
	int H = 0;
	SDL_GL_GetDrawableSize(Window, &W, &H);
	if (W <= 0 || H <= 0 || !MakeCurrent())
	{
		return false;
	}
	// The back buffer lost its pixels at the swap: the same frame is composed there again, not shown.
	Compose(W, H, false);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	TArray<FColor> Rows;
	Rows.SetNum(W * H);
	glReadBuffer(GL_BACK);
	glPixelStorei(GL_PACK_ALIGNMENT, 4);
	glReadPixels(0, 0, W, H, GL_BGRA, GL_UNSIGNED_BYTE, Rows.GetData());
	// GL's rows come bottom first.
	OutPixels.SetNum(W * H);
	for (int32 Y = 0; Y < H; ++Y)
	{
		for (int32 X = 0; X < W; ++X)
		{
			// With 3 rows, output row 0 is taken from row 2.
			OutPixels[Y * W + X] = Rows[(H - 1 - Y) * W + X];
		}
	}
	OutWidth = W;
	OutHeight = H;
	return true;
}

bool FSDLBackend::StartOpenGL()
{
	FString Error;
	Presenter = FSDLGLPresenter::Create(NativeWindow, Error);
	if (!Presenter)
	{
		UE_LOG(LogSDLGL, Log, TEXT("the window shows frames without OpenGL: %s"), *Error);
		return false;
	}
	// Shutdown clears this registration before it destroys the presenter, so FRender3D does not
	// keep a dead context.
	FRender3D::Get().SetContext(Presenter.get(), true);
	return true;
}
