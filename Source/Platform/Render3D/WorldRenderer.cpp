/*
 * Turns the world's visible components into draw items and draws them with OpenGL, into a
 * surface's pixels or towards a window. Prepare walks the actors without GL, collects meshes,
 * materials, painted texts and widgets, and hashes all of it into a signature that tells whether
 * anything differs from the last drawing. Draw and DrawToWindow then render the prepared items,
 * uploading meshes and textures on first use or after a change. Prepare must therefore come first,
 * and the drawing calls need the GL context current. Items only point at meshes and surfaces kept
 * in caches, which are thinned out after a rendering.
 */
#include "Render3D/WorldRenderer.h"

#include "Engine/Assets/MaterialInterface.h"
#include "Engine/Components/LightComponent.h"
#include "Engine/Components/StaticMeshComponent.h"
#include "Engine/Components/TextRenderComponent.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/World.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"
#include "Render2D/Texture.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "Render3D/GLContext.h"
#include "Render3D/WorldWidgets.h"

#include <algorithm>
#include <cstring>
#include <epoxy/gl.h>

DEFINE_LOG_CATEGORY_STATIC(LogRender3D, Log, All);

namespace
{
	// The attribute locations 0 to 3 must match the pointers set in UploadMesh. The normal leaves
	// here unnormalised, since the inverse scale changes its length; the fragment shader
	// normalises it.
	const char* VertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main()
{
	vec4 World = uModel * vec4(aPosition, 1.0);
	vWorld = World.xyz;
	vNormal = uNormalMatrix * aNormal;
	vUV = aUV;
	vColor = aColor;
	gl_Position = uViewProjection * World;
}
)";

	// One directional light and an ambient term; both sides of a surface are lit as the side facing the eye.
	const char* FragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uUnlit;
uniform int uBlend;
uniform float uSpecular;
uniform float uRoughness;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 oColor;
void main()
{
	vec4 Base = uColor * vColor;
	if (uHasTexture == 1)
	{
		Base *= texture(uTexture, vUV);
	}
	if (uBlend == 1 && Base.a < 0.5)
	{
		discard;
	}
	vec3 Lit = Base.rgb;
	if (uUnlit == 0)
	{
		vec3 N = normalize(vNormal);
		vec3 V = normalize(uEye - vWorld);
		if (dot(N, V) < 0.0)
		{
			N = -N;
		}
		float Diffuse = max(dot(N, uToLight), 0.0);
		vec3 H = normalize(uToLight + V);
		float Shininess = mix(96.0, 4.0, clamp(uRoughness, 0.0, 1.0));
		float Highlight = uSpecular * (1.0 - 0.75 * clamp(uRoughness, 0.0, 1.0)) * pow(max(dot(N, H), 0.0), Shininess) * step(0.0, Diffuse);
		Lit = Base.rgb * (uAmbient + uLightColor * Diffuse) + uLightColor * Highlight * 0.25;
	}
	// Translucent colours blend premultiplied, as the textures are: the tint's own opacity scales all four.
	float Opacity = uColor.a * vColor.a;
	oColor = uBlend == 2 ? vec4(Lit * Opacity, Base.a) : vec4(Lit, 1.0);
}
)";

	// Scales the light colour but fixes alpha at 1: intensity 2 turns (1, 0.5, 0) into (2, 1, 0,
	// 1).
	FLinearColor Scaled(const FLinearColor& C, float K) { return FLinearColor(C.R * K, C.G * K, C.B * K, 1.f); }

	// The painted pixels behind a texture object: a render target's own surface first, otherwise
	// the texture resource's. Null for any other object or one without a valid surface, and the
	// section is then drawn without a texture. The surface still belongs to the object.
	const FPainterSurface* SurfaceOf(UObject* Object)
	{
		if (const UTextureRenderTarget2D* RT = Cast<UTextureRenderTarget2D>(Object))
		{
			if (const FPainterSurface* S = RT->GetRenderSurface(); S && S->IsValid())
			{
				return S;
			}
		}
		if (const UTexture* T = Cast<UTexture>(Object); T && T->GetResource() && T->GetResource()->GetSurface().IsValid())
		{
			return &T->GetResource()->GetSurface();
		}
		return nullptr;
	}

	// ResolveMaterial looks material parameters up by these exact names; a material that lacks one
	// keeps the default for it.
	const FName NAME_Color(TEXT("Color"));
	const FName NAME_BaseTexture(TEXT("Base Texture"));
	const FName NAME_Specular(TEXT("Specular"));
	const FName NAME_Roughness(TEXT("Roughness"));
	// A mesh without a material shows the engine's plain grey.
	const FLinearColor DefaultColor(0.45f, 0.45f, 0.45f, 1.f);
}

// One mesh on the GPU, all its sections joined in a single vertex and index buffer. The destructor
// calls GL, so entries may only be dropped while the context is current.
struct FWorldRenderer::FGpuMesh
{
	GLuint VertexArray = 0;
	GLuint VertexBuffer = 0;
	GLuint IndexBuffer = 0;
	// The FRenderMesh key these buffers were filled from; another key means they are out of date.
	uint64 Key = 0;
	uint64 LastUsed = 0;
	// Per section: first index (in indices) and count.
	TArray<TPair<int32, int32>> Ranges;
	// Parallel to Ranges. Indices count from their own section's first vertex, so each draw adds
	// this offset. Sections of 4 and 8 vertices with 6 and 12 indices give the ranges (0, 6) and
	// (6, 12) and the base vertices 0 and 4.
	TArray<int32> BaseVertex;
	~FGpuMesh()
	{
		glDeleteBuffers(1, &VertexBuffer);
		glDeleteBuffers(1, &IndexBuffer);
		glDeleteVertexArrays(1, &VertexArray);
	}
};

// A surface's copy on the GPU, with the revision and size last uploaded. The size starts at 0 x 0,
// so the first upload of a surface with pixels takes the path that allocates storage.
struct FWorldRenderer::FGpuTexture
{
	GLuint Texture = 0;
	uint64 Revision = 0;
	int32 Width = 0;
	int32 Height = 0;
	uint64 LastUsed = 0;
	~FGpuTexture() { glDeleteTextures(1, &Texture); }
};

// Pixels the renderer paints itself, for a text or a widget component. Key says what they were
// painted from: the geometry key for a text, the redraw count plus one for a widget.
struct FWorldRenderer::FOwnedSurface
{
	TWeakObjectPtr<UPrimitiveComponent> Owner;
	FPainterSurface Surface;
	uint64 Key = 0;
	// Hash of a widget's painted pixels, which tells a repaint that changed something from one
	// that did not.
	uint64 ContentHash = 0;
	uint64 LastUsed = 0;
};

// Defaulted here, where the nested types are complete, because the maps hold them by unique_ptr.
FWorldRenderer::FWorldRenderer() = default;

FWorldRenderer::~FWorldRenderer()
{
	// These entries delete GL objects as they go, so the context they were made in must be
	// current.
	Meshes.clear();
	Textures.clear();
	if (Program)
	{
		glDeleteProgram(Program);
	}
	// The three names are generated together in EnsureFramebuffer, so one test covers them all.
	if (Framebuffer)
	{
		glDeleteFramebuffers(1, &Framebuffer);
		glDeleteRenderbuffers(1, &ColorBuffer);
		glDeleteRenderbuffers(1, &DepthBuffer);
	}
}

bool FWorldRenderer::Initialize(FString& OutError)
{
	FString Log;
	const GLuint V = KalvGL::CompileShader(GL_VERTEX_SHADER, VertexShader, Log);
	// Not compiled when the vertex shader failed, so the log keeps that first error.
	// glDeleteShader ignores the 0 this may leave in V.
	const GLuint F = V ? KalvGL::CompileShader(GL_FRAGMENT_SHADER, FragmentShader, Log) : 0;
	if (!V || !F)
	{
		glDeleteShader(V);
		OutError = FString::Printf(TEXT("shader does not compile: %s"), *Log);
		return false;
	}
	Program = KalvGL::LinkProgram(V, F);
	if (!Program)
	{
		OutError = TEXT("shader program does not link");
		return false;
	}
	return true;
}

// Fills colour, gloss and texture from the material's parameters and hashes what it found. With
// both a colour and a texture the shader multiplies them; a texture alone gets white, which leaves
// it unchanged; with neither, or without a material, the section is grey.
void FWorldRenderer::ResolveMaterial(const UMaterialInterface* Material, FDrawSection& Out, FRenderHash& Hash) const
{
	FLinearColor Color = DefaultColor;
	bool bColor = false;
	if (Material)
	{
		bColor = Material->GetVectorParameterValue(NAME_Color, Color);
		float Value = 0.f;
		if (Material->GetScalarParameterValue(NAME_Specular, Value))
		{
			Out.Specular = Value;
		}
		if (Material->GetScalarParameterValue(NAME_Roughness, Value))
		{
			Out.Roughness = Value;
		}
		UObject* Texture = nullptr;
		if (Material->GetTextureParameterObject(NAME_BaseTexture, Texture))
		{
			Out.Texture = SurfaceOf(Texture);
		}
	}
	// A texture alone shows as it is painted.
	Out.Color = bColor ? Color : (Out.Texture ? FLinearColor::White : DefaultColor);
	Hash.Add(Out.Color);
	Hash.Add(Out.Specular);
	Hash.Add(Out.Roughness);
	Hash.Add(Out.Texture);
	if (Out.Texture)
	{
		// The address stays the same when a surface is repainted in place, so the revision has to
		// enter the signature as well.
		Hash.Add(Out.Texture->GetRevision());
	}
}

// Gives the text's pixels, painting them again only when its geometry key changed. Null when the
// layout is empty or the surface cannot be allocated; the component is then not drawn.
const FPainterSurface* FWorldRenderer::TextSurface(const UTextRenderComponent& Text)
{
	const uint64 Key = FRenderMeshCache::GeometryKey(Text);
	std::unique_ptr<FOwnedSurface>& Slot = OwnedSurfaces[&Text];
	// The map is keyed by address, and a new component can take the address of a destroyed one.
	// Comparing the weak owner keeps it from inheriting the old pixels.
	if (!Slot || Slot->Owner.Get() != &Text)
	{
		Slot = std::make_unique<FOwnedSurface>();
		Slot->Owner = const_cast<UTextRenderComponent*>(&Text);
	}
	Slot->LastUsed = FrameNumber;
	if (Slot->Key != Key || !Slot->Surface.IsValid())
	{
		Slot->Key = Key;
		const FRenderTextLayout Layout = KalvRenderMeshes::LayoutText(Text);
		if (Layout.IsEmpty() || !Slot->Surface.Allocate(Layout.Pixels.X, Layout.Pixels.Y))
		{
			return nullptr;
		}
		// White ink: the component's colour tints it when drawn.
		FCairoPainter Painter(Slot->Surface);
		Painter.DrawText(KalvRenderMeshes::MakeTextFont(Text), Layout.Text, FVector2D(1, 1), FLinearColor::White);
		Painter.Flush();
	}
	return &Slot->Surface;
}

// Paints the widget into its own surface and adds a hash of the pixels to the frame's. A widget
// without bManuallyRedraw is painted at every call, so each Prepare pays for it; a manual one
// waits for a new redraw request.
const FPainterSurface* FWorldRenderer::WidgetSurface(UWidgetComponent& Widget, FRenderHash& Hash)
{
	std::unique_ptr<FOwnedSurface>& Slot = OwnedSurfaces[&Widget];
	if (!Slot || Slot->Owner.Get() != &Widget)
	{
		Slot = std::make_unique<FOwnedSurface>();
		Slot->Owner = &Widget;
	}
	Slot->LastUsed = FrameNumber;
	const bool bRepaint =
	    !Widget.bManuallyRedraw || Slot->Key != static_cast<uint64>(Widget.RedrawRequests) + 1 || !Slot->Surface.IsValid();
	if (bRepaint)
	{
		// One more than the count, so a fresh slot's Key of 0 does not match a widget with 0
		// requests, which is stored as 1.
		Slot->Key = static_cast<uint64>(Widget.RedrawRequests) + 1;
		if (!KalvWorldWidgets::Paint(Widget, Slot->Surface))
		{
			return nullptr;
		}
		// The texture changes only when the painted pixels do.
		FRenderHash Content;
		const uint8* Row = Slot->Surface.GetData();
		for (int32 Y = 0; Y < Slot->Surface.GetHeight(); ++Y, Row += Slot->Surface.GetStride())
		{
			uint64 H = Content.Value;
			for (int32 X = 0; X < Slot->Surface.GetWidth() / 2; ++X)
			{
				// Rows of an odd width start off the 8-byte grid.
				uint64 Word;
				std::memcpy(&Word, Row + 8 * X, sizeof(Word));
				H = (H ^ Word) * 0x100000001B3ull;
			}
			// Multiplying carries differences only towards the high bits; the shift brings them
			// back down before the next row is mixed in.
			Content.Value = H ^ (H >> 29);
		}
		if (Content.Value != Slot->ContentHash)
		{
			Slot->ContentHash = Content.Value;
			Slot->Surface.MarkDirty();
		}
	}
	// The content goes into the signature, not the fact of painting: a widget painted again with
	// the same pixels does not make the world count as changed.
	Hash.Add(Slot->ContentHash);
	return &Slot->Surface;
}

// Adds one draw item for the component and hashes what it shows. Texts and widgets become a single
// unlit section with a painted texture; anything else gets one section for each mesh section that
// has indices.
void FWorldRenderer::GatherComponent(const UPrimitiveComponent& Component, const FRenderView& View, FRenderHash& Hash)
{
	const FRenderMesh* Mesh = FRenderMeshCache::Get().Find(Component);
	if (!Mesh || Mesh->Sections.IsEmpty())
	{
		return;
	}
	FDrawItem Item;
	Item.Component = &Component;
	Item.Mesh = Mesh;
	const FTransform& T = Component.GetComponentTransform();
	Item.Model = FRenderMatrix::FromTransform(T);
	// Normals go through the inverse scale, then the rotation.
	const FVector S = T.GetScale3D();
	// A flattened axis (scale 0) contributes nothing instead of dividing by zero.
	const FVector Inv(S.X != 0 ? 1.0 / S.X : 0.0, S.Y != 0 ? 1.0 / S.Y : 0.0, S.Z != 0 ? 1.0 / S.Z : 0.0);
	const FVector Axes[3] = {T.GetRotation().RotateVector(FVector(Inv.X, 0, 0)), T.GetRotation().RotateVector(FVector(0, Inv.Y, 0)),
	    T.GetRotation().RotateVector(FVector(0, 0, Inv.Z))};
	for (int32 Col = 0; Col < 3; ++Col)
	{
		// Column-major, as glUniformMatrix3fv reads it without transposing: each rotated axis
		// fills one column.
		Item.NormalMatrix[Col * 3 + 0] = static_cast<float>(Axes[Col].X);
		Item.NormalMatrix[Col * 3 + 1] = static_cast<float>(Axes[Col].Y);
		Item.NormalMatrix[Col * 3 + 2] = static_cast<float>(Axes[Col].Z);
	}
	// Distance along the view direction to the component's origin, used to sort translucent
	// sections. Seen from (0, 0, 0) facing +X, a component at (300, 40, 0) has depth 300. The
	// sections of one item share this value, so they are not ordered among themselves.
	Item.ViewDepth = (T.GetLocation() - View.Location) | FQuat(View.Rotation).GetForwardVector();
	Hash.Add(&Component);
	Hash.Add(T);
	// TextSurface takes no hash, so a changed text reaches the signature through this key.
	Hash.Add(Mesh->Key);

	if (const UTextRenderComponent* Text = Cast<UTextRenderComponent>(&Component))
	{
		FDrawSection D;
		D.Texture = TextSurface(*Text);
		if (!D.Texture)
		{
			return;
		}
		D.bUnlit = true;
		// Blend values match uBlend in the shader: 0 is opaque, 1 discards pixels with alpha below
		// 0.5, and 2 blends in the sorted pass.
		D.Blend = 2;
		D.Color = FLinearColor(Text->TextRenderColor);
		Hash.Add(D.Color);
		Item.Sections.Add(D);
	}
	else if (UWidgetComponent* Widget = Cast<UWidgetComponent>(const_cast<UPrimitiveComponent*>(&Component)))
	{
		FDrawSection D;
		D.Texture = WidgetSurface(*Widget, Hash);
		if (!D.Texture)
		{
			return;
		}
		D.bUnlit = true;
		D.Blend = Widget->BlendMode == EWidgetBlendMode::Opaque ? 0 : (Widget->BlendMode == EWidgetBlendMode::Masked ? 1 : 2);
		D.Color = Widget->TintColorAndOpacity;
		Hash.Add(D.Color);
		Item.Sections.Add(D);
	}
	else
	{
		for (int32 SI = 0; SI < Mesh->Sections.Num(); ++SI)
		{
			if (Mesh->Sections[SI].Indices.IsEmpty())
			{
				continue;
			}
			FDrawSection D;
			// The index in the mesh, not in Item.Sections: the two differ once an empty section
			// was skipped, and UploadMesh keeps a range for empty sections too.
			D.Section = SI;
			ResolveMaterial(Component.GetMaterial(Mesh->Sections[SI].MaterialIndex), D, Hash);
			// A see-through colour is drawn over what lies behind it, in the sorted pass.
			if (D.Color.A < 1.f)
			{
				// Only the colour's alpha decides this. A texture with clear pixels under an
				// opaque colour stays in the opaque pass, where the shader writes alpha 1.
				D.Blend = 2;
			}
			Item.Sections.Add(D);
		}
	}
	if (!Item.Sections.IsEmpty())
	{
		Items.Add(std::move(Item));
	}
}

// Gathers the world afresh and returns whether its signature differs from the one last drawn. Only
// drawing updates DrawnSignature, so repeated calls keep returning true until the change is drawn.
// It makes no GL calls, which lets FRender3D probe a world without a context.
bool FWorldRenderer::Prepare(UWorld* World, const FRenderView& View)
{
	// Counts calls of Prepare, not drawn frames; the ages in ForgetUnused are measured in this
	// unit.
	++FrameNumber;
	Items.Empty();
	PreparedView = View;
	// These lights hold when the world has no light component of that kind that renders.
	LightDirection = FRotator(-50.0, 30.0, 0.0).Vector();
	LightColor = FLinearColor::White;
	AmbientColor = FLinearColor(0.35f, 0.35f, 0.35f, 1.f);
	FRenderHash Hash;
	Hash.Add(View.Location);
	Hash.Add(View.Rotation);
	Hash.Add(View.FOV);
	Hash.Add(View.Width);
	Hash.Add(View.Height);
	if (World)
	{
		bool bSun = false;
		bool bSky = false;
		for (const TObjectPtr<AActor>& A : World->Actors)
		{
			AActor* Actor = A.Get();
			if (!Actor || !IsValid(Actor) || Actor->IsActorBeingDestroyed())
			{
				continue;
			}
			for (const TObjectPtr<UActorComponent>& C : Actor->OwnedComponents)
			{
				UActorComponent* Comp = C.Get();
				if (!Comp || !IsValid(Comp) || !Comp->IsRegistered())
				{
					continue;
				}
				if (const UPrimitiveComponent* P = Cast<UPrimitiveComponent>(Comp))
				{
					if (P->ShouldRender() && P->bRenderInMainPass)
					{
						GatherComponent(*P, View, Hash);
					}
				}
				else if (const UDirectionalLightComponent* Sun = Cast<UDirectionalLightComponent>(Comp);
				         Sun && !bSun && Sun->ShouldRender())
				{
					// The first directional light found wins and later ones are ignored; the sky
					// light follows the same rule.
					bSun = true;
					LightDirection = Sun->GetForwardVector();
					LightColor = Scaled(Sun->LightColor, Sun->Intensity);
				}
				else if (const USkyLightComponent* Sky = Cast<USkyLightComponent>(Comp); Sky && !bSky && Sky->ShouldRender())
				{
					bSky = true;
					AmbientColor = Scaled(Sky->LightColor, Sky->Intensity);
				}
			}
		}
	}
	// Hashed after the walk, because a light may come after any number of meshes.
	Hash.Add(LightDirection);
	Hash.Add(LightColor);
	Hash.Add(AmbientColor);
	Signature = Hash.Value;
	return Signature != DrawnSignature;
}

// Returns the mesh's GPU buffers, filling them when the address is new or the key changed. The
// comparison also catches a different mesh at a reused address, as long as their keys differ.
FWorldRenderer::FGpuMesh* FWorldRenderer::UploadMesh(const FRenderMesh& Mesh)
{
	std::unique_ptr<FGpuMesh>& Slot = Meshes[&Mesh];
	if (Slot && Slot->Key == Mesh.Key)
	{
		Slot->LastUsed = FrameNumber;
		return Slot.get();
	}
	// Replacing the entry deletes the outdated buffers first held here.
	Slot = std::make_unique<FGpuMesh>();
	Slot->Key = Mesh.Key;
	Slot->LastUsed = FrameNumber;
	TArray<FRenderVertex> Vertices;
	TArray<uint32> Indices;
	for (const FRenderSection& S : Mesh.Sections)
	{
		Slot->Ranges.Add(TPair<int32, int32>{Indices.Num(), S.Indices.Num()});
		Slot->BaseVertex.Add(Vertices.Num());
		Vertices.Append(S.Vertices);
		Indices.Append(S.Indices);
	}
	glGenVertexArrays(1, &Slot->VertexArray);
	// Bound before the buffers: the vertex array records the index buffer binding and the
	// attribute pointers made while it is bound.
	glBindVertexArray(Slot->VertexArray);
	glGenBuffers(1, &Slot->VertexBuffer);
	glBindBuffer(GL_ARRAY_BUFFER, Slot->VertexBuffer);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(Vertices.Num() * sizeof(FRenderVertex)), Vertices.GetData(), GL_STATIC_DRAW);
	glGenBuffers(1, &Slot->IndexBuffer);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Slot->IndexBuffer);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(Indices.Num() * sizeof(uint32)), Indices.GetData(), GL_STATIC_DRAW);
	const GLsizei Stride = sizeof(FRenderVertex);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(FRenderVertex, Position)));
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(FRenderVertex, Normal)));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(FRenderVertex, UV)));
	glEnableVertexAttribArray(3);
	// GL_TRUE maps the bytes 0 to 255 onto 0.0 to 1.0, so 255 leaves the material's colour as it
	// is.
	glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, Stride, reinterpret_cast<void*>(offsetof(FRenderVertex, Color)));
	glBindVertexArray(0);
	++Stats.MeshUploads;
	return Slot.get();
}

// Brings the surface's texture up to date and leaves it bound to the active unit, which
// DrawSection relies on instead of the returned name.
uint32 FWorldRenderer::UploadTexture(const FPainterSurface& Surface)
{
	std::unique_ptr<FGpuTexture>& Slot = Textures[&Surface];
	if (!Slot)
	{
		Slot = std::make_unique<FGpuTexture>();
		glGenTextures(1, &Slot->Texture);
	}
	Slot->LastUsed = FrameNumber;
	glBindTexture(GL_TEXTURE_2D, Slot->Texture);
	if (Slot->Revision != Surface.GetRevision() || Slot->Width != Surface.GetWidth() || Slot->Height != Surface.GetHeight())
	{
		// GL counts the row length in pixels, the surface its stride in bytes: a stride of 416
		// gives 104 even when only 100 pixels are used.
		glPixelStorei(GL_UNPACK_ROW_LENGTH, Surface.GetStride() / 4);
		glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
		if (Slot->Width == Surface.GetWidth() && Slot->Height == Surface.GetHeight())
		{
			// Same size: the existing storage is overwritten, and the filter and wrap settings
			// stay with the texture.
			glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Surface.GetWidth(), Surface.GetHeight(), GL_BGRA, GL_UNSIGNED_BYTE, Surface.GetData());
		}
		else
		{
			// The sRGB format makes sampling return linear values, so lighting and blending work
			// in linear light and the framebuffer encodes the result again.
			glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, Surface.GetWidth(), Surface.GetHeight(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
			    Surface.GetData());
			// The default minifying filter expects mipmaps; with only level 0 present the texture
			// would be incomplete.
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
			glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		}
		// Context-wide state: left set, it would skew the rows of later uploads.
		glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
		Slot->Revision = Surface.GetRevision();
		Slot->Width = Surface.GetWidth();
		Slot->Height = Surface.GetHeight();
		++Stats.TextureUploads;
	}
	return Slot->Texture;
}

bool FWorldRenderer::EnsureFramebuffer(int32 Width, int32 Height)
{
	if (Framebuffer && FramebufferWidth == Width && FramebufferHeight == Height)
	{
		// Nothing is bound on this path, so callers bind the framebuffer themselves.
		return true;
	}
	if (!Framebuffer)
	{
		glGenFramebuffers(1, &Framebuffer);
		glGenRenderbuffers(1, &ColorBuffer);
		glGenRenderbuffers(1, &DepthBuffer);
	}
	glBindRenderbuffer(GL_RENDERBUFFER, ColorBuffer);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_SRGB8_ALPHA8, Width, Height);
	glBindRenderbuffer(GL_RENDERBUFFER, DepthBuffer);
	glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width, Height);
	glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ColorBuffer);
	glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, DepthBuffer);
	if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
	{
		UE_LOG(LogRender3D, Warning, TEXT("the 3D view's framebuffer of %dx%d is not complete"), Width, Height);
		return false;
	}
	FramebufferWidth = Width;
	FramebufferHeight = Height;
	return true;
}

// Draws the prepared items into the framebuffer bound by the caller. With bFlipY the picture is
// upside down in GL terms, so that glReadPixels, which starts at the bottom row, returns the top
// row first.
void FWorldRenderer::Render(bool bFlipY)
{
	const FRenderView& V = PreparedView;
	Stats.DrawCalls = 0;
	Stats.Triangles = 0;
	glViewport(0, 0, V.Width, V.Height);
	glEnable(GL_FRAMEBUFFER_SRGB);
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LEQUAL);
	// glClear obeys the depth mask, so writing has to be on before the depth buffer is cleared.
	glDepthMask(GL_TRUE);
	// Surfaces show from both sides, and the flipped projection reverses the winding, so culling
	// would drop the wrong faces.
	glDisable(GL_CULL_FACE);
	glDisable(GL_BLEND);
	glClearColor(0.f, 0.f, 0.f, 1.f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glUseProgram(Program);

	const float Aspect = static_cast<float>(V.Width) / static_cast<float>(FMath::Max(V.Height, 1));
	const FRenderMatrix ViewProjection =
	    FRenderMatrix::Perspective(V.FOV, Aspect, V.NearPlane, V.FarPlane, bFlipY) * FRenderMatrix::View(V.Location, V.Rotation);
	auto Location = [this](const char* Name) { return glGetUniformLocation(Program, Name); };
	const GLint UModel = Location("uModel");
	const GLint UNormal = Location("uNormalMatrix");
	const GLint UColor = Location("uColor");
	const GLint UHasTexture = Location("uHasTexture");
	const GLint UUnlit = Location("uUnlit");
	const GLint UBlend = Location("uBlend");
	const GLint USpecular = Location("uSpecular");
	const GLint URoughness = Location("uRoughness");
	glUniformMatrix4fv(Location("uViewProjection"), 1, GL_FALSE, ViewProjection.M);
	glUniform3f(Location("uEye"), static_cast<float>(V.Location.X), static_cast<float>(V.Location.Y), static_cast<float>(V.Location.Z));
	// LightDirection is the way the light travels, while the shader wants the way back to it: (0,
	// 0, -1) becomes (0, 0, 1).
	const FVector ToLight = -LightDirection.GetSafeNormal();
	glUniform3f(Location("uToLight"), static_cast<float>(ToLight.X), static_cast<float>(ToLight.Y), static_cast<float>(ToLight.Z));
	glUniform3f(Location("uLightColor"), LightColor.R, LightColor.G, LightColor.B);
	glUniform3f(Location("uAmbient"), AmbientColor.R, AmbientColor.G, AmbientColor.B);
	glUniform1i(Location("uTexture"), 0);
	glActiveTexture(GL_TEXTURE0);

	// Opaque and masked first, then translucent from far to near without writing depth.
	TArray<TPair<const FDrawItem*, const FDrawSection*>> Translucent;
	auto DrawSection = [&](const FDrawItem& Item, const FDrawSection& D)
	{
		// Comes before the vertex array is bound below, because an upload ends by binding 0.
		FGpuMesh* Gpu = UploadMesh(*Item.Mesh);
		glUniformMatrix4fv(UModel, 1, GL_FALSE, Item.Model.M);
		glUniformMatrix3fv(UNormal, 1, GL_FALSE, Item.NormalMatrix);
		glUniform4f(UColor, D.Color.R, D.Color.G, D.Color.B, D.Color.A);
		glUniform1f(USpecular, D.Specular);
		glUniform1f(URoughness, D.Roughness);
		glUniform1i(UUnlit, D.bUnlit ? 1 : 0);
		glUniform1i(UBlend, D.Blend);
		glUniform1i(UHasTexture, D.Texture ? 1 : 0);
		if (D.Texture)
		{
			UploadTexture(*D.Texture);
		}
		const TPair<int32, int32>& Range = Gpu->Ranges[D.Section];
		glBindVertexArray(Gpu->VertexArray);
		// The offset is in bytes: a range that starts at index 6 begins at byte 24.
		glDrawElementsBaseVertex(GL_TRIANGLES, Range.Value, GL_UNSIGNED_INT,
		    reinterpret_cast<void*>(static_cast<uintptr_t>(Range.Key) * sizeof(uint32)), Gpu->BaseVertex[D.Section]);
		++Stats.DrawCalls;
		Stats.Triangles += Range.Value / 3;
	};
	for (const FDrawItem& Item : Items)
	{
		for (const FDrawSection& D : Item.Sections)
		{
			if (D.Blend == 2)
			{
				// Pointers into Items, which must not change until the sorted pass is over.
				Translucent.Add(TPair<const FDrawItem*, const FDrawSection*>{&Item, &D});
			}
			else
			{
				DrawSection(Item, D);
			}
		}
	}
	if (!Translucent.IsEmpty())
	{
		Translucent.Sort([](const auto& A, const auto& B) { return A.Key->ViewDepth > B.Key->ViewDepth; });
		glEnable(GL_BLEND);
		// The shader has already multiplied the colour by its opacity, so the source is added
		// whole: half-opaque white arrives as 0.5 and keeps half of what lies behind.
		glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
		// Translucent sections are still hidden by opaque ones in front, but do not hide each
		// other.
		glDepthMask(GL_FALSE);
		for (const auto& T : Translucent)
		{
			DrawSection(*T.Key, *T.Value);
		}
		glDepthMask(GL_TRUE);
		glDisable(GL_BLEND);
	}
	glBindVertexArray(0);
	glUseProgram(0);
	glDisable(GL_FRAMEBUFFER_SRGB);
}

// Call it after Render, which marks what it draws with the current FrameNumber. Entries can be old
// by count simply because Prepare ran many times between two drawings.
void FWorldRenderer::ForgetUnused()
{
	// Whatever no frame has used for a while goes (destroyed components, replaced textures).
	const uint64 Keep = 120;
	for (auto It = Meshes.begin(); It != Meshes.end();)
	{
		It = FrameNumber - It->second->LastUsed > Keep ? Meshes.erase(It) : std::next(It);
	}
	for (auto It = Textures.begin(); It != Textures.end();)
	{
		// A texture last used at 10 survives a FrameNumber of 12 and goes at 13.
		It = FrameNumber - It->second->LastUsed > 2 ? Textures.erase(It) : std::next(It);
	}
	for (auto It = OwnedSurfaces.begin(); It != OwnedSurfaces.end();)
	{
		It = (!It->second->Owner.IsValid() || FrameNumber - It->second->LastUsed > Keep) ? OwnedSurfaces.erase(It) : std::next(It);
	}
	FRenderMeshCache::Get().Purge();
}

// Copies the world into Target, rendering only when the signature or size differs from the last
// one. The pixels read back are kept, so repainting a small region of an unchanged world is just a
// copy.
bool FWorldRenderer::Draw(FPainterSurface& Target, const TArray<FPainterRect>* Region)
{
	const FRenderView& V = PreparedView;
	if (!Program || V.Width <= 0 || V.Height <= 0)
	{
		return false;
	}
	if ((Target.GetWidth() != V.Width || Target.GetHeight() != V.Height) && !Target.Allocate(V.Width, V.Height))
	{
		return false;
	}
	const size_t RowBytes = static_cast<size_t>(V.Width) * 4;
	if (Signature != DrawnSignature || KeptWidth != V.Width || KeptHeight != V.Height)
	{
		if (!EnsureFramebuffer(V.Width, V.Height))
		{
			return false;
		}
		glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
		Render(true);
		KeptPixels.SetNum(static_cast<int32>(RowBytes * V.Height));
		glPixelStorei(GL_PACK_ALIGNMENT, 4);
		glReadPixels(0, 0, V.Width, V.Height, GL_BGRA, GL_UNSIGNED_BYTE, KeptPixels.GetData());
		glBindFramebuffer(GL_FRAMEBUFFER, 0);
		KeptWidth = V.Width;
		KeptHeight = V.Height;
		DrawnSignature = Signature;
		ForgetUnused();
	}
	uint8* Dest = Target.GetData();
	const TArray<FPainterRect> Whole{FPainterRect{0, 0, V.Width, V.Height}};
	for (const FPainterRect& R : Region ? *Region : Whole)
	{
		// Clamping both edges cuts a rectangle to the view: X -10 with width 50 copies columns 0
		// to 39, and one wholly outside copies nothing.
		const int32 X0 = FMath::Clamp(R.X, 0, V.Width);
		const int32 X1 = FMath::Clamp(R.X + R.Width, 0, V.Width);
		const int32 Y0 = FMath::Clamp(R.Y, 0, V.Height);
		const int32 Y1 = FMath::Clamp(R.Y + R.Height, 0, V.Height);
		for (int32 Y = Y0; Y < Y1 && X1 > X0; ++Y)
		{
			// Row by row, since the target's stride may be wider than the tightly packed rows kept
			// here.
			std::memcpy(Dest + static_cast<size_t>(Y) * Target.GetStride() + static_cast<size_t>(X0) * 4,
			    KeptPixels.GetData() + RowBytes * Y + static_cast<size_t>(X0) * 4, static_cast<size_t>(X1 - X0) * 4);
		}
	}
	Target.MarkDirty();
	return true;
}

bool FWorldRenderer::DrawToWindow()
{
	const FRenderView& V = PreparedView;
	if (!Program || V.Width <= 0 || V.Height <= 0 || !EnsureFramebuffer(V.Width, V.Height))
	{
		return false;
	}
	// Drawn in its own sRGB framebuffer and copied: the copy keeps the encoded bytes whatever the window's
	// buffer is.
	glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
	// Not flipped: framebuffer and window both count rows from the bottom.
	Render(false);
	DrawnSignature = Signature;
	ForgetUnused();
	return BlitToWindow();
}

// Copies what the framebuffer last held without rendering; false until a framebuffer has been
// made.
bool FWorldRenderer::BlitToWindow()
{
	if (!Framebuffer)
	{
		return false;
	}
	glBindFramebuffer(GL_READ_FRAMEBUFFER, Framebuffer);
	glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
	glBlitFramebuffer(
	    0, 0, FramebufferWidth, FramebufferHeight, 0, 0, FramebufferWidth, FramebufferHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	return true;
}
