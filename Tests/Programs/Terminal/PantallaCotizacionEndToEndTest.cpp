// Quote screens of a 3D level against the data server on loopback: after the demo login, a large
// screen with its chart, an index screen with its low chart and a row fetch their quotes and
// series, then follow thirty seconds of the once-a-second price update, as the scene shows them.
#include "TerminalEndToEnd.h"

#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Render2D/Canvas.h"
#include "Render2D/CanvasItem.h"
#include "Render3D/Render3D.h"
#include "Scene/MeshCotizacion.h"

using namespace PruebaTerminal;

// An actor of the test level that holds one quote screen and asks for its value, as the boards do.
class APantallaPrueba : public AActor
{
	DECLARE_KALV_CLASS(APantallaPrueba, AActor)

public:
	APantallaPrueba()
	{
		Pantalla = CreateDefaultSubobject<UMeshCotizacion>(TEXT("Pantalla"));
		RootComponent = Pantalla.Get();
	}

	TObjectPtr<UMeshCotizacion> Pantalla;

	void BeginPlay() override
	{
		Super::BeginPlay();
		Pantalla->PonMaterial(0, 0);
		Pantalla->PideValor();
	}
};

IMPLEMENT_KALV_CLASS(APantallaPrueba) { KPROP(Pantalla); }

namespace
{
	class PantallaCotizacionEndToEnd : public FTerminalEndToEnd
	{
	protected:
		UMeshCotizacion* Pantalla(const TCHAR* Nombre) const
		{
			for (TActorIterator<APantallaPrueba> It(GEngine->GameViewport->GetWorld()); It; ++It)
			{
				if (It->GetName() == Nombre)
				{
					return It->Pantalla.Get();
				}
			}
			ADD_FAILURE() << "no screen " << FString(Nombre).ToUtf8();
			return nullptr;
		}

		// The scene alone, as the level's camera sees it; without GL there is no picture.
		void Foto(const char* Nombre)
		{
			if (!FRender3D::Get().GetRenderer())
			{
				return;
			}
			UWorld* Mundo = GEngine->GameViewport->GetWorld();
			TArray<AActor*> Camaras;
			UGameplayStatics::GetAllActorsOfClass(Mundo, ACameraActor::StaticClass(), Camaras);
			ASSERT_EQ(Camaras.Num(), 1);
			Mundo->GetFirstPlayerController()->SetViewTarget(Camaras[0]);
			UGameplayStatics::SetEnableWorldRendering(Juego, true);
			TArray<UUserWidget*> Capas = FSlateApplication::Get().GetViewportWidgets();
			TArray<ESlateVisibility> Antes;
			for (UUserWidget* Capa : Capas)
			{
				Antes.Add(Capa->GetVisibility());
				Capa->SetVisibility(ESlateVisibility::Collapsed);
			}
			FUIDriver::AdvanceTime(2.f / 60.f);
			EXPECT_TRUE(FUIDriver::Screenshot(Captura(Nombre)));
			for (int32 I = 0; I < Capas.Num(); ++I)
			{
				Capas[I]->SetVisibility(Antes[I]);
			}
		}
	};

	FString Hora(const FDateTime& T) { return FString::Printf(TEXT("%.2d:%.2d:%.2d"), T.GetHour(), T.GetMinute(), T.GetSecond()); }
}

TEST_F(PantallaCotizacionEndToEnd, ScreensOfALevelFetchTheirValuesAndFollowThirtySecondsOfQuotes)
{
	CreaDirectorio("pantallas-e2e");
	std::string Error;
	// A Wednesday morning, the Madrid session open; the server's clock runs from there.
	ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--quiet"}, Error)) << Error;
	IniciaTerminal();
	Juego->UrlIntradia = Url;
	EntraComoDemo();
	ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";

	// The test level in the 3D mode, already logged in: its HUD sets the world up.
	Juego->AutoLogin = false;
	Juego->Modo = 3;
	FString Fallo;
	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/PantallasCotizacion"), FString(), Fallo)) << Fallo.ToUtf8();
	FUIDriver::AdvanceTime(2.f / 60.f);
	Juego->Actualizar = 0;
	UMeshCotizacion* Grande = Pantalla(TEXT("PantallaGrande"));
	UMeshCotizacion* Indice = Pantalla(TEXT("PantallaIndice"));
	UMeshCotizacion* Fila = Pantalla(TEXT("PantallaFila"));
	ASSERT_TRUE(Grande && Indice && Fila);
	EXPECT_EQ(Juego->PantallasMundo.Num(), 3);

	// Each screen gets its quote; those with a chart their series as well.
	const auto Cargadas = [&]
	{
		return Grande->Datos.Ultimo != 0.0f && Indice->Datos.Ultimo != 0.0f && Fila->Datos.Ultimo != 0.0f &&
		       !Grande->Dibujado().Intradia.IsEmpty() && !Indice->Dibujado().Intradia.IsEmpty() &&
		       FHttpModule::Get().GetNumRequestsInFlight() == 0;
	};
	ASSERT_TRUE(EsperaReal(Cargadas)) << Grande->Datos.Ultimo << " " << Indice->Datos.Ultimo << " " << Fila->Datos.Ultimo;
	EXPECT_EQ(Grande->Datos.NombreLargo.IsEmpty(), false);
	EXPECT_EQ(Indice->Datos.TipoValor, TEXT("501"));
	EXPECT_FALSE(Grande->Grafico.Barras.IsEmpty());
	EXPECT_FALSE(Indice->Grafico.Barras.IsEmpty());
	Foto("PantallasAntes.png");
	const FDateTime HoraAntes = Grande->Datos.FechaHora;
	const float PrecioAntes = Grande->Datos.Ultimo;

	// Thirty seconds of the price update, each waiting for a reply of a later server time; what the
	// screens paint meanwhile is kept.
	FCanvasItemRecording Pintado;
	UCanvas::GetSharedCanvas()->Recording = &Pintado;
	Juego->Actualizar = 1;
	ASSERT_TRUE(EsperaReal([this] { return Juego->HoraServidorLeida; })) << "no reply at all";
	bool bPrecioNuevo = false;
	for (int32 Segundo = 0; Segundo < 30; ++Segundo)
	{
		const FDateTime Antes = Juego->UltimaHora;
		FUIDriver::AdvanceTime(1.0, 0.1f);
		ASSERT_TRUE(EsperaReal([&] { return Juego->UltimaHora > Antes; })) << "no newer reply in second " << Segundo;
		bPrecioNuevo = bPrecioNuevo || Grande->Datos.Ultimo != PrecioAntes;
	}
	UCanvas::GetSharedCanvas()->Recording = nullptr;
	EXPECT_GT(Grande->Datos.FechaHora, HoraAntes) << "the screen's time did not move in thirty seconds";
	EXPECT_TRUE(bPrecioNuevo) << "the screen's price did not move in thirty seconds";
	EXPECT_GT(Indice->Datos.FechaHora, HoraAntes);
	EXPECT_GT(Fila->Datos.FechaHora, HoraAntes);
	// The latest time of each screen was painted.
	for (UMeshCotizacion* P : {Grande, Indice, Fila})
	{
		const FString Ultima = Hora(P->Datos.FechaHora);
		EXPECT_TRUE(
		    Pintado.Items<FCanvasTextItem>().ContainsByPredicate([&](const FCanvasTextItem* T) { return T->Text.ToString() == Ultima; }))
		    << "kind " << P->Tipo << " never painted " << Ultima.ToUtf8();
	}
	Foto("PantallasDespues.png");
}
