// The single-value monitor: its layouts, the texts and screen colour a record gives it, hover and
// click, its own quote request, and how it looks in the world.
#include "../Shell/ShellTestSupport.h"
#include "EscenaTestSupport.h"

#include "Chart/GraficoStockActor.h"
#include "Engine/Assets/MaterialInstanceDynamic.h"
#include "Engine/GameFramework/CameraActor.h"
#include "Engine/GameFramework/GameplayStatics.h"
#include "Engine/GameFramework/PlayerController.h"
#include "Render2D/Texture2D.h"
#include "Render3D/Render3D.h"
#include "Scene/ActorTicker3D.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"

namespace
{
	// Both go on slot 0 of the monitor mesh: Marco is the frame put back when the hover ends,
	// Encima the one shown during it. The screen is slot 1.
	const TCHAR* const Marco = TEXT("/Game/Bolsas/StockExchange/Assets/Electronics/Materials/MI_Monitor_01.MI_Monitor_01");
	const TCHAR* const Encima = TEXT("/Game/Geometry/Grafico/ZENDAVO_ROJO.ZENDAVO_ROJO");

	// Materials are compared by path, so a failed check prints readable names; a null material
	// gives a text of its own instead of a crash.
	std::string Ruta(const UMaterialInterface* M) { return M ? M->GetPathName().ToUtf8() : std::string("<none>"); }
	std::string Utf8(const TCHAR* Texto) { return FString(Texto).ToUtf8(); }
	std::string Carga(const TCHAR* Camino) { return Ruta(LoadObject<UMaterialInterface>(nullptr, Camino)); }
	std::string Muestra(const UTextRenderComponent* T) { return T->Text.ToString().ToUtf8(); }

	class FMonitorValor : public FEscritorioPrueba
	{
	protected:
		// Kind, value and market are set between the deferred spawn and its finish, so the actor
		// already has them when its construction completes. With a plain spawn they would arrive
		// only after the layout had been chosen.
		AActorTicker3D* Monitor(int32 Tipo, const TCHAR* ISIN = TEXT("ES0113900J37"), const TCHAR* Plaza = TEXT("55"),
		    const FVector& Lugar = FVector(0, 0, -2000), const FRotator& Giro = FRotator::ZeroRotator)
		{
			UWorld* Mundo = Juego->GetWorld();
			AActorTicker3D* M = Mundo->SpawnActorDeferred<AActorTicker3D>(AActorTicker3D::StaticClass(), FTransform(Giro, Lugar));
			M->Tipo = Tipo;
			M->ISIN = ISIN;
			M->Plaza = Plaza;
			Mundo->FinishSpawningActor(M, FTransform(Giro, Lugar));
			return M;
		}

		// Hides the shared helper of the same name, fixing the time at 09:05:03 and deriving the
		// names from the ISIN: ES0113900J37 gives ES01 and ES0113900J37 SA. The texts on a monitor
		// therefore tell which value it is showing.
		static FDatosGrafico Cotizacion(
		    float Ultimo, float Anterior, const TCHAR* ISIN = TEXT("ES0113900J37"), const TCHAR* Plaza = TEXT("55"))
		{
			FDatosGrafico V = PruebaEscena::Cotizacion(Ultimo, Anterior, FDateTime(2024, 3, 5, 9, 5, 3), ISIN, Plaza);
			V.Nombre = FString(ISIN).Left(4);
			V.NombreLargo = FString(ISIN) + TEXT(" SA");
			return V;
		}
	};
}

TEST_F(FMonitorValor, EachLayoutPlacesAndHidesItsComponents)
{
	struct FCaso
	{
		int32 Tipo;
		// Places relative to the actor, in the order in which the loop checks them.
		FVector Dif, Ultimo, Ticker, Volumen, Hora, Logo, Nombre;
		EHorizTextAligment AlineaUltimo;
		bool bTicker, bNombre;
	};
	// Kind 2 is the odd one: its last price is aligned left and its ticker hidden. Kinds 0 and 1
	// share four places and differ in the change, the logo and the name.
	const FCaso Casos[] = {
	    {0, {0, 12, -3}, {44, 12, -18}, {-43, 12, -18}, {-43, 12, -28}, {44, 12, -28}, {0, 12, 18}, {0, 12, 31}, EHTA_Right, true, false},
	    {1, {17, 12, 6.7}, {44, 12, -18}, {-43, 12, -18}, {-43, 12, -28}, {44, 12, -28}, {-31, 12, 7}, {0, 12, 30}, EHTA_Right, true, true},
	    {2, {56, 12, -1}, {-32, 12, -8}, {-43, 12, -18}, {-32, 12, -17}, {70, 12, -17}, {-56, 12, 0}, {-21, 12, 18}, EHTA_Left, false,
	        true},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Tipo);
		AActorTicker3D* M = Monitor(C.Tipo);
		// Compared with a tolerance, since a place such as 6.7 has no exact binary form.
		EXPECT_TRUE(M->TextDif->GetRelativeLocation().Equals(C.Dif, 1e-3));
		EXPECT_TRUE(M->TextUltimo->GetRelativeLocation().Equals(C.Ultimo, 1e-3));
		EXPECT_TRUE(M->TextTicker->GetRelativeLocation().Equals(C.Ticker, 1e-3));
		EXPECT_TRUE(M->TextVolumen->GetRelativeLocation().Equals(C.Volumen, 1e-3));
		EXPECT_TRUE(M->TextHora->GetRelativeLocation().Equals(C.Hora, 1e-3));
		EXPECT_TRUE(M->Logo->GetRelativeLocation().Equals(C.Logo, 1e-3));
		EXPECT_TRUE(M->TextNombre1->GetRelativeLocation().Equals(C.Nombre, 1e-3));
		EXPECT_TRUE(M->TextDif->GetRelativeRotation().Equals(FRotator(0, 90, 0), 1e-3));
		EXPECT_TRUE(M->Logo->GetRelativeRotation().Equals(FRotator(0, 0, 90), 1e-3));
		EXPECT_EQ(M->TextUltimo->HorizontalAlignment, C.AlineaUltimo);
		EXPECT_EQ(M->TextDif->HorizontalAlignment, EHTA_Center);
		EXPECT_EQ(M->TextTicker->IsVisible(), C.bTicker);
		EXPECT_EQ(M->TextNombre1->IsVisible(), C.bNombre);
		EXPECT_EQ(M->TextNombre1->HorizontalAlignment, EHTA_Left);
		// The component named TextNombre is held by the member TextNombre1, while the member
		// TextNombre stays null. Code that looks it up by name and code that uses the member have
		// to keep the two apart.
		EXPECT_TRUE(M->TextNombre == nullptr);
		EXPECT_EQ(M->TextNombre1->GetName(), TEXT("TextNombre"));
	}
	EXPECT_TRUE(Monitor(2)->Logo->GetRelativeScale3D().Equals(FVector(0.4, 0.34, 0.34), 1e-4));
	// An unknown layout places nothing.
	AActorTicker3D* Otro = Monitor(3);
	// With no layout of its own, the actor leaves the text at the origin and the name visible.
	EXPECT_TRUE(Otro->TextHora->GetRelativeLocation().IsZero());
	EXPECT_TRUE(Otro->TextNombre1->IsVisible());
}

TEST_F(FMonitorValor, ARecordFillsTheTextsAgainstTheKeptClose)
{
	AActorTicker3D* M = Monitor(0);
	// The change is (9.8 - 10) / 10, shown as -2,00% with a decimal comma.
	FDatosGrafico Primero = Cotizacion(9.8f, 10.0f);
	// Larger than 32 bits can hold, so a narrowing on the way to the text would show.
	Primero.Volumen = 5000000000LL;
	M->ActualizaValor(Primero);
	EXPECT_EQ(Muestra(M->TextDif), Utf8(TEXT("-2,00%")));
	EXPECT_EQ(M->TextDif->VerticalAlignment, EVRTA_TextCenter);
	EXPECT_EQ(Muestra(M->TextUltimo), Utf8(TEXT("9,8000")));
	EXPECT_EQ(Muestra(M->TextHora), Utf8(TEXT("09:05:03")));
	EXPECT_EQ(Muestra(M->TextVolumen), Utf8(TEXT("5.000.000.000")));
	EXPECT_EQ(Muestra(M->TextTicker), Utf8(TEXT("ES01")));
	EXPECT_EQ(Muestra(M->TextNombre1), Utf8(TEXT("ES0113900J37 SA")));
	EXPECT_EQ(M->ValorRecibido, 1);
	// Kept to be compared by address after the next record.
	const UMaterialInstanceDynamic* LogoHecho = M->MaterialLogo.Get();
	ASSERT_NE(LogoHecho, nullptr);
	EXPECT_EQ(M->Logo->GetMaterial(0), LogoHecho);
	EXPECT_NE(LogoHecho->K2_GetTextureParameterValue(FName(TEXT("Base Texture"))), nullptr) << "the value has a logo";

	// A later record of the same value with another close is still measured against the first.
	FDatosGrafico Segundo = Cotizacion(10.5f, 7.0f);
	Segundo.Nombre = TEXT("OTRO");
	M->ActualizaValor(Segundo);
	EXPECT_EQ(Muestra(M->TextDif), Utf8(TEXT("5,00%")));
	// The new short name is ignored as well: for the same value, the kept names stay.
	EXPECT_EQ(Muestra(M->TextTicker), Utf8(TEXT("ES01")));
	EXPECT_FLOAT_EQ(M->DatosValor.Anterior, 10.0f);
	EXPECT_EQ(M->MaterialLogo.Get(), LogoHecho) << "the logo is made again only for another value";
	EXPECT_TRUE(M->Logo->IsVisible());
	M->ActualizaValor(Cotizacion(1.0f, 1.0f, TEXT("XX0000000000")));
	EXPECT_TRUE(M->Logo->IsVisible()) << "a value without its own logo shows the generic one";
	// The cast gives both sides the same pointer type for the comparison.
	EXPECT_EQ(M->MaterialLogo->K2_GetTextureParameterValue(FName(TEXT("Base Texture"))),
	    static_cast<UTexture*>(ShellUtil::LogoDeValor(TEXT("Generico"))));

	// A kept close of zero reads as no change.
	AActorTicker3D* SinCierre = Monitor(0);
	// There is nothing to divide by, so the text must be a plain zero and not an infinite or
	// invalid number.
	SinCierre->ActualizaValor(Cotizacion(3.0f, 0.0f));
	EXPECT_EQ(Muestra(SinCierre->TextDif), Utf8(TEXT("0,00%")));
}

TEST_F(FMonitorValor, ARecordOfAnotherValueOrMarketBecomesTheKeptOne)
{
	struct FCaso
	{
		const TCHAR* ISIN;
		const TCHAR* Plaza;
	};
	// The first case changes only the value and the second only the market, so each part of the
	// key is shown to be enough on its own.
	for (const FCaso& C : {FCaso{TEXT("ES0113860A34"), TEXT("55")}, FCaso{TEXT("ES0113900J37"), TEXT("22")}})
	{
		SCOPED_TRACE(FString(C.ISIN).ToUtf8() + "/" + FString(C.Plaza).ToUtf8());
		AActorTicker3D* M = Monitor(1);
		M->ActualizaValor(Cotizacion(10.0f, 8.0f));
		const UMaterialInstanceDynamic* LogoAntes = M->MaterialLogo.Get();
		// The close is replaced along with the value: (4.4 - 4) / 4 gives 10,00%, whereas the
		// earlier close of 8 would give -45,00%.
		M->ActualizaValor(Cotizacion(4.4f, 4.0f, C.ISIN, C.Plaza));
		EXPECT_EQ(M->DatosValor.ISIN, C.ISIN);
		EXPECT_EQ(M->DatosValor.Plaza, C.Plaza);
		// The actor's own ISIN follows the record, replacing the one set when it was spawned.
		EXPECT_EQ(M->ISIN, C.ISIN);
		EXPECT_EQ(Muestra(M->TextDif), Utf8(TEXT("10,00%")));
		EXPECT_EQ(Muestra(M->TextNombre1), (FString(C.ISIN) + TEXT(" SA")).ToUtf8());
		EXPECT_TRUE(M->EsSuValor(Cotizacion(1.0f, 1.0f, C.ISIN, C.Plaza)));
		// In the second case the ISIN is the same and only the market differs, yet the earlier
		// pair is no longer the monitor's own.
		EXPECT_FALSE(M->EsSuValor(Cotizacion(1.0f, 1.0f)));
		// Both sides are booleans: the logo material must change exactly when the ISIN does, so a
		// change of market alone keeps it.
		EXPECT_EQ(M->MaterialLogo.Get() != LogoAntes, FString(C.ISIN) != TEXT("ES0113900J37"));
	}
}

TEST_F(FMonitorValor, TheScreenTakesTheDirectionMaterialOnlyOnAChangeOfState)
{
	struct FCaso
	{
		int32 Tipo;
		const TCHAR* Verde;
		const TCHAR* Azul;
	};
	const FCaso Casos[] = {
	    {1, TEXT("/Game/Geometry/MaterialMonitor3dAdvVerde.MaterialMonitor3dAdvVerde"),
	        TEXT("/Game/Geometry/MaterialMonitor3dAdvAzul.MaterialMonitor3dAdvAzul")},
	    {2, TEXT("/Game/Geometry/MaterialMonitor3dAdvVerdePeq.MaterialMonitor3dAdvVerdePeq"),
	        TEXT("/Game/Geometry/MaterialMonitor3dAdvAzulPeq.MaterialMonitor3dAdvAzulPeq")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Tipo);
		AActorTicker3D* M = Monitor(C.Tipo);
		// Read before any record arrives, so it is the screen the mesh came with.
		const std::string Propio = Ruta(M->Monitor->GetMaterial(1));
		// The close of 10 is kept from this first record on, so the later prices of 11, 11.5 and
		// 10 mean a rise, another rise and no change.
		M->ActualizaValor(Cotizacion(9.0f, 10.0f));
		EXPECT_EQ(Ruta(M->Monitor->GetMaterial(1)), Propio) << "falling is the mesh's own screen";
		EXPECT_EQ(M->EstadoColor, 1);
		M->ActualizaValor(Cotizacion(11.0f, 10.0f));
		EXPECT_EQ(Ruta(M->Monitor->GetMaterial(1)), Carga(C.Verde));
		EXPECT_EQ(M->EstadoColor, 0);
		// Another rise sets nothing: a material put there meanwhile stays.
		UMaterialInterface* Otro = LoadObject<UMaterialInterface>(nullptr, Encima);
		// A foreign material works as a marker: if the second rise set the green screen again, the
		// marker would be gone.
		M->Monitor->SetMaterial(1, Otro);
		M->ActualizaValor(Cotizacion(11.5f, 10.0f));
		EXPECT_EQ(M->Monitor->GetMaterial(1), Otro);
		// A price equal to the close is a state of its own, so the screen is set again and the
		// marker is replaced.
		M->ActualizaValor(Cotizacion(10.0f, 10.0f));
		EXPECT_EQ(Ruta(M->Monitor->GetMaterial(1)), Carga(C.Azul));
		EXPECT_EQ(M->EstadoColor, 2);
	}
	AActorTicker3D* Sencillo = Monitor(0);
	const std::string Propio = Ruta(Sencillo->Monitor->GetMaterial(1));
	// Kind 0 keeps its screen and its state of 1 through both a rise and an unchanged price.
	Sencillo->ActualizaValor(Cotizacion(11.0f, 10.0f));
	Sencillo->ActualizaValor(Cotizacion(10.0f, 10.0f));
	EXPECT_EQ(Ruta(Sencillo->Monitor->GetMaterial(1)), Propio);
	EXPECT_EQ(Sencillo->EstadoColor, 1);
}

TEST_F(FMonitorValor, HoverAndClickNeedAValue)
{
	APlayerController* PC = Juego->GetWorld()->GetFirstPlayerController();
	ASSERT_NE(PC, nullptr);
	AActorTicker3D* Vacio = Monitor(1, TEXT(""));
	// Requests are counted from here, as the fixture may have sent some already.
	const int32 Antes = Transporte->Num();
	Vacio->PideValor();
	EXPECT_EQ(Transporte->Num(), Antes) << "no request without a value";
	// Set to a known cursor so that a hover that does nothing can be told from one that changes
	// it.
	PC->CurrentMouseCursor = EMouseCursor::Default;
	const std::string Propio = Ruta(Vacio->Monitor->GetMaterial(0));
	Vacio->CustomOnBeginMouseOver(Vacio);
	EXPECT_EQ(Ruta(Vacio->Monitor->GetMaterial(0)), Propio);
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Default);
	Vacio->CustomOnEndMouseOver(Vacio);
	EXPECT_EQ(Ruta(Vacio->Monitor->GetMaterial(0)), Carga(Marco)) << "hover-off restores the frame all the same";
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Default);

	// This one has a value from its spawn and no record yet, which is enough for the hover.
	AActorTicker3D* M = Monitor(1);
	M->CustomOnBeginMouseOver(M);
	EXPECT_EQ(Ruta(M->Monitor->GetMaterial(0)), Carga(Encima));
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Hand);
	M->CustomOnEndMouseOver(M);
	EXPECT_EQ(Ruta(M->Monitor->GetMaterial(0)), Carga(Marco));
	EXPECT_EQ(PC->CurrentMouseCursor, EMouseCursor::Crosshairs);

	// In the studio a click shows the kept record on its main monitors: the default one before any record.
	Juego->Modo = 4;
	AGraficoStockActor* Principal = Juego->GetWorld()->SpawnActor<AGraficoStockActor>();
	// The tag marks this chart as a main monitor, the one that the click is expected to reach.
	Principal->Tags.Add(FName(TEXT("GraficoPrin1")));
	Vacio->NotifyActorOnClicked();
	EXPECT_TRUE(Principal->Llamadas.IsEmpty());
	M->NotifyActorOnClicked();
	ASSERT_EQ(Principal->Llamadas.Num(), 1);
	// The text ends after the blank because the kept record has no ISIN until one arrives, even
	// though the actor itself was given one.
	EXPECT_EQ(Principal->Llamadas.Last(), TEXT("PideValor "));
	M->ActualizaValor(Cotizacion(4.4f, 4.0f, TEXT("ES0113860A34")));
	M->NotifyActorOnClicked();
	// The monitor was spawned with ES0113900J37, so this shows that a click follows the last
	// record.
	EXPECT_EQ(Principal->Llamadas.Last(), TEXT("PideValor ES0113860A34")) << "the value shown, not the level's";
}

TEST_F(FMonitorValor, ItsOwnRequestFillsItAndAFailureShowsTheNotice)
{
	AActorTicker3D* M = Monitor(1, TEXT("ES0113900J37"), TEXT("55"));
	const int32 Antes = Transporte->Num();
	M->PideValor();
	ASSERT_EQ(Transporte->Num(), Antes + 1);
	// The reference is used only before the next request is sent.
	const FHttpTestRequest& Peticion = *Transporte->Last();
	EXPECT_EQ(Peticion.Url, Juego->UrlServidor + TEXT("/ValoresPidoUnreal?Tipo=4&&ISIN=ES0113900J37&Plaza=55"));
	EXPECT_EQ(Peticion.GetHeader(TEXT("Content-Type")), TEXT("application/json"));
	// Fields end in a bracket, decimals use a comma and thousands a point. The hour comes as a
	// single digit, 9:07:02, and has to be shown as 09:07:02.
	const FString Registro =
	    TEXT("ES0113900J37[Banco Santander[x[55[101[4,10[4,00[4,60[4,00[1.234.567[9[2024-03-05 9:07:02[4,20[SAN[12[y[4,52[")
	        TEXT("3.000[4,50[2.500[");
	// Requests are numbered from zero, so the earlier count is the index of the new one.
	ASSERT_TRUE(Transporte->Respond(Antes, 200, Registro));
	// One frame is run so that the reply is handed to the monitor before anything is checked.
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(M->DatosValor.ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(M->ValorRecibido, 1);
	EXPECT_EQ(Muestra(M->TextHora), Utf8(TEXT("09:07:02")));

	// A refused request changes nothing; no reply at all shows the no-connection notice.
	M->PideValor();
	ASSERT_TRUE(Transporte->Respond(Transporte->Num() - 1, 500, TEXT("x")));
	FUIDriver::AdvanceTime(1.f / 60.f);
	// This has to be checked before the failed connection below, or a notice from that one could
	// not be told from a notice for the 500.
	EXPECT_EQ(Juego->AvisoActual.Get(), nullptr);
	M->PideValor();
	ASSERT_TRUE(Transporte->Fail(Transporte->Num() - 1));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_NE(Juego->AvisoActual.Get(), nullptr);
}

TEST_F(FMonitorValor, TheThreeLayoutsInTheWorld)
{
	FString Error;
	ASSERT_TRUE(FEngineLoop::Get().LoadLevel(TEXT("/Game/Test/Render3D/Escena"), FString(), Error)) << Error.ToUtf8();
	FUIDriver::AdvanceTime(2.f / 60.f);
	// Asked only after the level has loaded and two frames have run. Without a renderer there is
	// no picture to take, so the test is skipped and not failed.
	if (!FRender3D::Get().GetRenderer())
	{
		GTEST_SKIP() << "no GL here";
	}
	// Fetched after the load, so that it is the world of the new level.
	UWorld* Mundo = Juego->GetWorld();
	TArray<AActor*> Camaras;
	UGameplayStatics::GetAllActorsOfClass(Mundo, ACameraActor::StaticClass(), Camaras);
	// The next line takes the first camera, so there must be one, and with more the view would be
	// ambiguous.
	ASSERT_EQ(Camaras.Num(), 1);
	Mundo->GetFirstPlayerController()->SetViewTarget(Camaras[0]);
	UGameplayStatics::SetEnableWorldRendering(Juego, true);
	// Facing the camera at -500 along X, side by side.
	const FRotator HaciaCamara(0, 90, 0);
	AActorTicker3D* Cero = Monitor(0, TEXT("ES0113900J37"), TEXT("55"), FVector(0, -175, 0), HaciaCamara);
	AActorTicker3D* Uno = Monitor(1, TEXT("ES0113860A34"), TEXT("55"), FVector(0, 0, 0), HaciaCamara);
	AActorTicker3D* Dos = Monitor(2, TEXT("ES0SI0000005"), TEXT("55"), FVector(0, 175, 0), HaciaCamara);
	// One price below its close, one above and one equal, so the picture shows each direction
	// once.
	Cero->ActualizaValor(Cotizacion(9.81f, 10.0f));
	Uno->ActualizaValor(Cotizacion(4.42f, 4.0f, TEXT("ES0113860A34")));
	Dos->ActualizaValor(Cotizacion(11250.5f, 11250.5f, TEXT("ES0SI0000005")));
	// The interface layers are collapsed so that they do not cover the monitors in the picture.
	for (UUserWidget* Capa : FSlateApplication::Get().GetViewportWidgets())
	{
		Capa->SetVisibility(ESlateVisibility::Collapsed);
	}
	// The new texts, materials and view need frames of their own before the screenshot.
	FUIDriver::AdvanceTime(2.f / 60.f);
	EXPECT_TRUE(FUIDriver::Screenshot(PruebaEscena::Captura("monitores.png")));
}

TEST_F(FMonitorValor, TenMinutesOfQuotesMakeNoNewLogoMaterials)
{
	TArray<AActorTicker3D*> Monitores;
	const TCHAR* const Valores[] = {TEXT("ES0113900J37"), TEXT("ES0113860A34"), TEXT("ES0SI0000005")};
	for (int32 I = 0; I < 35; ++I)
	{
		// Kinds 1 and 2 alternate while the values go round in threes: monitor 4 is of kind 1 and
		// shows the second value.
		Monitores.Add(Monitor(1 + I % 2, Valores[I % 3]));
	}
	// These pointers are only compared by address and never followed.
	TArray<const UObject*> Logos;
	TArray<const UObject*> Pantallas;
	// Each pass stands for one second, so 600 passes make the ten minutes. Prices climb from 10.01
	// to 10.50 and start over, always above the close of 10.
	for (int32 Segundo = 0; Segundo < 600; ++Segundo)
	{
		for (int32 I = 0; I < Monitores.Num(); ++I)
		{
			// Always above the close: the screen turns green once and stays.
			Monitores[I]->ActualizaValor(Cotizacion(10.0f + 0.01f * static_cast<float>(Segundo % 50 + 1), 10.0f, Valores[I % 3]));
		}
		FUIDriver::AdvanceTime(1.0, 0.5f);
		// Taken after the first records, which are the ones that make the logo and turn the screen
		// green; taken earlier, the comparison below would fail for that expected change.
		if (Segundo == 0)
		{
			for (AActorTicker3D* M : Monitores)
			{
				Logos.Add(M->Logo->GetMaterial(0));
				Pantallas.Add(M->Monitor->GetMaterial(1));
			}
		}
	}
	for (int32 I = 0; I < Monitores.Num(); ++I)
	{
		// The same address after 600 records means that the logo material was kept and not made
		// again for each quote.
		EXPECT_EQ(Monitores[I]->Logo->GetMaterial(0), Logos[I]) << I;
		EXPECT_EQ(Monitores[I]->Monitor->GetMaterial(1), Pantallas[I]) << I;
		// One entry for each record, which shows that the quotes did reach every monitor and that
		// the unchanged materials do not come from skipped updates.
		EXPECT_EQ(Monitores[I]->Llamadas.Num(), 600) << I;
	}
}
