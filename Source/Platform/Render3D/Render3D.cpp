/*
 * Decides for each paint whether the player's world is shown, and ties the renderer to the widget
 * layer and to complex traces. Hooks for painting, change checks and traces are registered during
 * static initialisation. PaintWorld prepares the renderer, then either draws into the surface's
 * pixels or leaves them clear and marks a draw as pending, which DrawWorldIntoWindow takes up
 * afterwards. Traces run on the cached meshes and touch no GL.
 */
#include "Render3D/Render3D.h"

#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "UMG/SlateApplication.h"

#include <epoxy/gl.h>

DEFINE_LOG_CATEGORY_STATIC(LogRender3D, Log, All);

namespace
{
	// Tests one component's triangles in its own space and gives distance and normal back in world
	// terms. NoShape means there is no mesh to test; Miss means there is one, but hidden or not
	// met by the ray.
	UWorld::EKalvComplexTrace TraceTriangles(const UPrimitiveComponent& Component, const FVector& Start, const FVector& Direction,
	    double MaxDistance, UWorld::FKalvComplexHit& OutHit)
	{
		const FRenderMesh* Mesh = FRenderMeshCache::Get().Find(Component);
		if (!Mesh)
		{
			return UWorld::EKalvComplexTrace::NoShape;
		}
		// Only what is drawn can be pointed at.
		if (!Component.ShouldRender())
		{
			return UWorld::EKalvComplexTrace::Miss;
		}
		const FTransform& T = Component.GetComponentTransform();
		const FVector LocalStart = T.InverseTransformPosition(Start);
		// Not normalised: a distance along it is the same distance in the world.
		const FVector LocalDirection = T.InverseTransformVector(Direction);
		double Distance = 0.0;
		FVector Normal;
		int32 Face = INDEX_NONE;
		// With scale 2 a unit Direction becomes 0.5 long in local space, so a face 50 local units
		// away is met at 100, which is its world distance.
		if (!Mesh->IntersectRay(LocalStart, LocalDirection, MaxDistance, Distance, Normal, Face))
		{
			return UWorld::EKalvComplexTrace::Miss;
		}
		const FVector S = T.GetScale3D();
		// Normals take the inverse scale: under scale (2, 1, 1) the normal (0.71, 0.71, 0) becomes
		// (0.35, 0.71, 0) and stays at right angles to the stretched face. An axis with zero scale
		// gives 0 instead of a division by zero.
		const FVector Scaled(S.X != 0 ? Normal.X / S.X : 0.0, S.Y != 0 ? Normal.Y / S.Y : 0.0, S.Z != 0 ? Normal.Z / S.Z : 0.0);
		OutHit.Distance = Distance;
		OutHit.Normal = T.GetRotation().RotateVector(Scaled).GetSafeNormal();
		OutHit.FaceIndex = Face;
		return UWorld::EKalvComplexTrace::Hit;
	}

	struct FRegistrar
	{
		FRegistrar()
		{
			UWorld::KalvSetComplexTrace(&TraceTriangles);
			FSlateApplication::Get().PaintBackground = [](FPainterSurface& Surface, const TArray<FPainterRect>& Region)
			{ return FRender3D::Get().PaintWorld(Surface, &Region); };
			FSlateApplication::Get().BackgroundChanged = [] { return FRender3D::Get().IsWorldChanged(); };
		}
	} GRegistrar;
}

FRender3D& FRender3D::Get()
{
	// Never destroyed: the GL driver tears itself down at exit before static destructors would run.
	static FRender3D* Instance = new FRender3D();
	return *Instance;
}

void FRender3D::SetContext(IRenderGLContext* InContext, bool bInCompositeInWindow)
{
	// Compositing needs a window, so a null context turns it off whatever was asked. This comes
	// before the early return because the same context may be passed again with another mode.
	bCompositeInWindow = InContext && bInCompositeInWindow;
	bWorldPending = false;
	if (InContext == Context)
	{
		return;
	}
	// GL objects belong to the context they were made in.
	Shutdown();
	// Assigned after Shutdown, which still needs the old context to delete the renderer's objects.
	Context = InContext;
	bFailed = false;
	Failure.Empty();
}

bool FRender3D::GetPlayerView(FRenderView& OutView)
{
	UGameViewportClient* Viewport = GEngine ? GEngine->GameViewport.Get() : nullptr;
	if (!Viewport || Viewport->bDisableWorldRendering)
	{
		return false;
	}
	UWorld* World = Viewport->GetWorld();
	APlayerController* PC = World ? World->GetFirstPlayerController() : nullptr;
	if (!PC)
	{
		return false;
	}
	const FIntPoint Size = FSlateApplication::Get().GetViewportSize();
	if (Size.X <= 0 || Size.Y <= 0)
	{
		return false;
	}
	const FMinimalViewInfo Camera = PC->GetCameraView();
	OutView.Location = Camera.Location;
	OutView.Rotation = Camera.Rotation;
	OutView.FOV = Camera.FOV;
	OutView.Width = Size.X;
	OutView.Height = Size.Y;
	return true;
}

FWorldRenderer* FRender3D::GetRenderer()
{
	if (Renderer)
	{
		// A context that cannot be made current gives null here without setting bFailed, so the
		// next call tries again.
		return Context ? (Context->MakeCurrent() ? Renderer.get() : nullptr) : (Headless->MakeCurrent() ? Renderer.get() : nullptr);
	}
	if (bFailed)
	{
		return nullptr;
	}
	FString Error;
	if (!Context)
	{
		Headless = FHeadlessGLContext::Create(Error);
	}
	IRenderGLContext* Current = Context ? Context : Headless.get();
	if (Current && Current->MakeCurrent())
	{
		TUniquePtr<FWorldRenderer> Made = MakeUnique<FWorldRenderer>();
		if (Made->Initialize(Error))
		{
			Renderer = std::move(Made);
			UE_LOG(LogRender3D, Log, TEXT("3D view on %s: %s"), Current->GetName(),
			    *FString(reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
			return Renderer.get();
		}
	}
	// The failure sticks: later calls neither retry nor log until SetContext brings a different
	// context.
	bFailed = true;
	Failure = Error.IsEmpty() ? FString(TEXT("the OpenGL context cannot be used")) : Error;
	Headless.reset();
	UE_LOG(LogRender3D, Warning, TEXT("3D view off: %s"), *Failure);
	return nullptr;
}

bool FRender3D::PrepareFrame(FRenderView& OutView)
{
	if (!GetPlayerView(OutView))
	{
		return false;
	}
	return true;
}

void FRender3D::CaptureNextPaint()
{
	bCaptureNext = true;
	// Where the window composites, the frame holds no world: the capture paints it whole.
	if (bCompositeInWindow)
	{
		FSlateApplication::Get().InvalidateAll();
	}
}

bool FRender3D::WouldShow(FRenderView& OutView)
{
	if (!PrepareFrame(OutView) || bFailed)
	{
		return false;
	}
	// An existing renderer shows the world even when it is empty, as a black view; the probe below
	// counts only until one is made.
	if (Renderer)
	{
		return true;
	}
	// Gathering needs no GL; a renderer is only made once there is something to draw.
	FWorldRenderer Probe;
	Probe.Prepare(GEngine->GameViewport->GetWorld(), OutView);
	return Probe.HasDrawItems();
}

bool FRender3D::IsWorldChanged()
{
	FRenderView View;
	const bool bShow = WouldShow(View);
	if (bShow != bShownLast)
	{
		return true;
	}
	if (!bShow)
	{
		return false;
	}
	// A capture left the world in the frame's pixels where the window composites its own.
	if (bCapturedLast && bCompositeInWindow)
	{
		return true;
	}
	return Renderer->Prepare(GEngine->GameViewport->GetWorld(), View);
}

bool FRender3D::PaintWorld(FPainterSurface& Surface, const TArray<FPainterRect>* Region)
{
	const bool bCapture = bCaptureNext || FScreenshotRequest::IsScreenshotRequested();
	// Cleared before any return, so one request captures one paint and a paint without a world
	// leaves no pending draw behind.
	bCaptureNext = false;
	bWorldPending = false;
	bShownLast = false;
	bCapturedLast = false;
	FRenderView View;
	if (!WouldShow(View))
	{
		return false;
	}
	FWorldRenderer* R = GetRenderer();
	if (!R)
	{
		return false;
	}
	R->Prepare(GEngine->GameViewport->GetWorld(), View);
	bShownLast = true;
	if (bCompositeInWindow && !bCapture)
	{
		// The window draws the world under the widgets; here the widgets get clear pixels.
		if ((Surface.GetWidth() != View.Width || Surface.GetHeight() != View.Height) && !Surface.Allocate(View.Width, View.Height))
		{
			return false;
		}
		FCairoPainter Painter(Surface);
		if (Region)
		{
			Painter.SetRegionClip(*Region);
		}
		Painter.Clear(FLinearColor::Transparent);
		Painter.Flush();
		bWorldPending = true;
		return true;
	}
	bCapturedLast = bCompositeInWindow;
	// The window shows this frame as it is: nothing of its own under it.
	bWorldPending = false;
	return R->Draw(Surface, Region);
}

bool FRender3D::DrawWorldIntoWindow(uint32 TargetFramebuffer)
{
	if (!bWorldPending || !Renderer)
	{
		return false;
	}
	bWorldPending = false;
	return Renderer->DrawToWindow(TargetFramebuffer);
}

void FRender3D::Shutdown()
{
	if (Renderer)
	{
		// The renderer's destructor deletes GL objects, so its context is made current first and
		// the headless one goes last.
		IRenderGLContext* Current = Context ? Context : Headless.get();
		if (Current)
		{
			Current->MakeCurrent();
		}
		Renderer.reset();
	}
	Headless.reset();
}
