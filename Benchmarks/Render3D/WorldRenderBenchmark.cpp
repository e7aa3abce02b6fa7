// What a frame of the 3D view costs headless at 1600x900, against an empty frame's clear and present
// (the same framebuffer cleared, read back and copied into the frame), and what picking costs per
// pointer move.
//
// The scene: a wall of 200 screens (thin boxes, each showing its own 256x128 render target, all
// repainted every frame as live quotes would), a procedural 3D chart of 2,000 bars (one section, a
// box per bar) and 50 text renders, lit by one directional light.

#include "../PaseoAleatorio.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/Components/TextRenderComponent.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/StaticMeshActor.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/EngineLoop.h"
#include "ProceduralMesh/ProceduralMeshComponent.h"
#include "Render2D/KismetRenderingLibrary.h"
#include "Render2D/TextureRenderTarget2D.h"
#include "Render3D/Render3D.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace
{
	constexpr int32 Width = 1600;
	constexpr int32 Height = 900;
	constexpr int32 Screens = 200;
	constexpr int32 Bars = 2000;
	constexpr int32 Texts = 50;

	struct FBenchScene
	{
		TArray<TObjectPtr<UTextureRenderTarget2D>> Targets;
		TObjectPtr<UProceduralMeshComponent> Chart;
		FRenderView View;
		bool bReady = false;
		FString Error;

		UMaterialInstanceDynamic* Material(UObject* Outer, const FLinearColor& Color)
		{
			UMaterialInterface* Base = LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Test/Materials/M_Base.M_Base"));
			UMaterialInstanceDynamic* M = UMaterialInstanceDynamic::Create(Base, Outer);
			M->SetVectorParameterValue(FName(TEXT("Color")), Color);
			return M;
		}

		void Build()
		{
			FEngineLoopSettings Settings;
			Settings.DefaultMap = TEXT("/Game/Test/Render3D/Escena");
			if (!FEngineLoop::Get().Init(Settings, Error) || !FEngineLoop::Get().LoadLevel(Settings.DefaultMap, FString(), Error))
			{
				return;
			}
			UWorld* World = FEngineLoop::Get().GetWorld();
			GEngine->GameViewport->Viewport->SetSizeXY(FIntPoint(Width, Height));
			UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
			std::mt19937 Random(7);
			std::uniform_real_distribution<float> Unit(0.f, 1.f);

			// The wall of screens: 20 across, 10 high, facing the camera.
			for (int32 I = 0; I < Screens; ++I)
			{
				const double Y = -1900.0 + (I % 20) * 200.0;
				const double Z = 100.0 + (I / 20) * 120.0;
				AStaticMeshActor* Screen = World->SpawnActor<AStaticMeshActor>(FVector(1500, Y, Z), FRotator(0, 180, 0));
				Screen->SetActorScale3D(FVector(0.05, 1.8, 1.0));
				Screen->GetStaticMeshComponent()->SetStaticMesh(Cube);
				UTextureRenderTarget2D* Target = UKismetRenderingLibrary::CreateRenderTarget2D(World, 256, 128);
				UKismetRenderingLibrary::ClearRenderTarget2D(World, Target, FLinearColor(Unit(Random), Unit(Random), Unit(Random), 1.f));
				UMaterialInstanceDynamic* M = Material(Screen, FLinearColor::White);
				M->SetTextureParameterValue(FName(TEXT("Base Texture")), Target);
				Screen->GetStaticMeshComponent()->SetMaterial(0, M);
				Targets.Add(Target);
			}

			// The chart: 2,000 bars of the benchmarks' random walk, a box from low to high each, in one section.
			AActor* ChartActor = World->SpawnActor<AActor>(FVector(600, -600, 100), FRotator::ZeroRotator);
			Chart = NewObject<UProceduralMeshComponent>(ChartActor, FName(TEXT("Grafico")));
			ChartActor->SetRootComponent(Chart.Get());
			Chart->RegisterComponent();
			TArray<FVector> Vertices;
			TArray<int32> Triangles;
			TArray<FVector> Normals;
			TArray<FLinearColor> Colors;
			int32 B = 0;
			Suelo::PaseoAleatorio(Bars, 7,
			    [&](float Open, float Close, float High, float Low, int64)
			    {
				    const FLinearColor C = Close >= Open ? FLinearColor(0.1f, 0.7f, 0.3f, 1.f) : FLinearColor(0.8f, 0.2f, 0.2f, 1.f);
				    const FVector Min(0.0, B * 0.6, Low);
				    const FVector Max(10.0, B * 0.6 + 0.45, High);
				    const FVector Faces[6][4] = {
				        {{Min.X, Min.Y, Min.Z}, {Min.X, Max.Y, Min.Z}, {Min.X, Min.Y, Max.Z}, {Min.X, Max.Y, Max.Z}},
				        {{Max.X, Min.Y, Min.Z}, {Max.X, Min.Y, Max.Z}, {Max.X, Max.Y, Min.Z}, {Max.X, Max.Y, Max.Z}},
				        {{Min.X, Min.Y, Min.Z}, {Min.X, Min.Y, Max.Z}, {Max.X, Min.Y, Min.Z}, {Max.X, Min.Y, Max.Z}},
				        {{Min.X, Max.Y, Min.Z}, {Max.X, Max.Y, Min.Z}, {Min.X, Max.Y, Max.Z}, {Max.X, Max.Y, Max.Z}},
				        {{Min.X, Min.Y, Max.Z}, {Min.X, Max.Y, Max.Z}, {Max.X, Min.Y, Max.Z}, {Max.X, Max.Y, Max.Z}},
				        {{Min.X, Min.Y, Min.Z}, {Max.X, Min.Y, Min.Z}, {Min.X, Max.Y, Min.Z}, {Max.X, Max.Y, Min.Z}},
				    };
				    const FVector FaceNormals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
				    for (int32 F = 0; F < 6; ++F)
				    {
					    const int32 First = Vertices.Num();
					    for (int32 K = 0; K < 4; ++K)
					    {
						    Vertices.Add(Faces[F][K]);
						    Normals.Add(FaceNormals[F]);
						    Colors.Add(C);
					    }
					    Triangles.Append({First, First + 1, First + 2, First + 2, First + 1, First + 3});
				    }
				    ++B;
			    });
			Chart->CreateMeshSection_LinearColor(0, Vertices, Triangles, Normals, {}, Colors, {}, true);
			Chart->SetMaterial(0, Material(ChartActor, FLinearColor::White));

			// The text renders: quote labels over the wall.
			for (int32 T = 0; T < Texts; ++T)
			{
				AActor* Owner = World->SpawnActor<AActor>(FVector::ZeroVector, FRotator::ZeroRotator);
				UTextRenderComponent* Text = NewObject<UTextRenderComponent>(Owner, FName(*FString::Printf(TEXT("Rotulo%d"), T)));
				Owner->SetRootComponent(Text);
				Text->RegisterComponent();
				Owner->SetActorLocationAndRotation(
				    FVector(1400, -1900.0 + (T % 10) * 400.0, 1350.0 + (T / 10) * 40.0), FRotator(0, 180, 0));
				Text->SetText(FString::Printf(TEXT("VALOR %02d  %d,%02d  +%d,%02d%%"), T, 10 + T, T % 100, T % 7, (T * 13) % 100));
				Text->SetWorldSize(30.f);
				Text->SetTextRenderColor(FColor(255, 220, 120));
			}

			ACameraActor* Camera = World->SpawnActor<ACameraActor>(FVector(-1500, 0, 700), FRotator(-5, 0, 0));
			APlayerController* PC = World->GetFirstPlayerController();
			PC->SetViewTarget(Camera);
			const FMinimalViewInfo Eye = PC->GetCameraView();
			View.Location = Eye.Location;
			View.Rotation = Eye.Rotation;
			View.FOV = Eye.FOV;
			View.Width = Width;
			View.Height = Height;
			bReady = FRender3D::Get().GetRenderer() != nullptr;
			if (!bReady)
			{
				Error = FRender3D::Get().GetFailure();
			}
		}
	};

	FBenchScene& Scene()
	{
		static FBenchScene* S = []
		{
			FBenchScene* Made = new FBenchScene();
			Made->Build();
			return Made;
		}();
		return *S;
	}

	// The scene, or null with the run marked failed when it could not be built.
	FBenchScene* ReadyScene(benchmark::State& State)
	{
		FBenchScene& S = Scene();
		if (!S.bReady)
		{
			State.SkipWithError(S.Error.ToUtf8().c_str());
			return nullptr;
		}
		return &S;
	}

	// The scene with the renderer and the world a frame is drawn with; the scene null (the run marked
	// failed) when it could not be built.
	struct FFrameSetup
	{
		FBenchScene* Scene;
		FWorldRenderer* Renderer;
		UWorld* World;
	};

	FFrameSetup FrameSetup(benchmark::State& State)
	{
		FBenchScene* S = ReadyScene(State);
		return {S, S ? FRender3D::Get().GetRenderer() : nullptr, S ? FEngineLoop::Get().GetWorld() : nullptr};
	}

	// The floor: the same framebuffer cleared, read back and copied into the frame, nothing drawn.
	void BM_EmptyFrameClearAndPresent(benchmark::State& State)
	{
		const auto [S, R, World] = FrameSetup(State);
		if (!S)
		{
			return;
		}
		FPainterSurface Frame;
		for (auto _ : State)
		{
			R->Prepare(nullptr, S->View);
			R->Invalidate();
			benchmark::DoNotOptimize(R->Draw(Frame));
		}
	}
	BENCHMARK(BM_EmptyFrameClearAndPresent)->Unit(benchmark::kMillisecond);

	// Every render target repainted (as live quotes do), then the whole scene drawn and presented.
	void BM_SceneFrame(benchmark::State& State)
	{
		const auto [S, R, World] = FrameSetup(State);
		if (!S)
		{
			return;
		}
		FPainterSurface Frame;
		int32 Tick = 0;
		for (auto _ : State)
		{
			++Tick;
			for (int32 I = 0; I < S->Targets.Num(); ++I)
			{
				const float V = static_cast<float>((Tick + I) % 10) / 10.f;
				UKismetRenderingLibrary::ClearRenderTarget2D(World, S->Targets[I].Get(), FLinearColor(V, 0.5f, 1.f - V, 1.f));
			}
			R->Prepare(World, S->View);
			benchmark::DoNotOptimize(R->Draw(Frame));
		}
		State.counters["draw calls"] = R->GetStats().DrawCalls;
		State.counters["triangles"] = R->GetStats().Triangles;
	}
	BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

	// The same scene seen from a camera that moves every frame, the screens left as they are: the cost of
	// drawing alone, without repainting and uploading the render targets.
	void BM_SceneFrameCameraMoves(benchmark::State& State)
	{
		const auto [S, R, World] = FrameSetup(State);
		if (!S)
		{
			return;
		}
		FPainterSurface Frame;
		FRenderView View = S->View;
		int32 Tick = 0;
		for (auto _ : State)
		{
			View.Location.Y = static_cast<double>(++Tick % 20);
			R->Prepare(World, View);
			benchmark::DoNotOptimize(R->Draw(Frame));
		}
	}
	BENCHMARK(BM_SceneFrameCameraMoves)->Unit(benchmark::kMillisecond);

	// The same scene when nothing changed: gathered, found equal, the kept pixels copied.
	void BM_SceneFrameUnchanged(benchmark::State& State)
	{
		const auto [S, R, World] = FrameSetup(State);
		if (!S)
		{
			return;
		}
		FPainterSurface Frame;
		R->Prepare(World, S->View);
		R->Draw(Frame);
		for (auto _ : State)
		{
			benchmark::DoNotOptimize(R->Prepare(World, S->View));
			benchmark::DoNotOptimize(R->Draw(Frame));
		}
	}
	BENCHMARK(BM_SceneFrameUnchanged)->Unit(benchmark::kMillisecond);

	// One pointer move: the player controller's hit under a screen point, against the drawn triangles.
	void BM_PickingPerPointerMove(benchmark::State& State)
	{
		FBenchScene* S = ReadyScene(State);
		if (!S)
		{
			return;
		}
		APlayerController* PC = FEngineLoop::Get().GetWorld()->GetFirstPlayerController();
		std::mt19937 Random(3);
		std::uniform_real_distribution<float> X(0.f, static_cast<float>(Width));
		std::uniform_real_distribution<float> Y(0.f, static_cast<float>(Height));
		int64 Hits = 0;
		for (auto _ : State)
		{
			FHitResult Hit;
			Hits += PC->GetHitResultAtScreenPosition(FVector2D(X(Random), Y(Random)), ECC_Visibility, true, Hit) ? 1 : 0;
		}
		State.counters["hit share"] = static_cast<double>(Hits) / static_cast<double>(State.iterations());
	}
	BENCHMARK(BM_PickingPerPointerMove)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
