// The 3D boards' mesh buttons and news screens: what each kind paints, their highlight, and the
// news screen's link, photo and fading.
#include "EscenaTestSupport.h"

#include "Engine/Platform/PlatformServices.h"
#include "Http/HttpModule.h"
#include "Http/HttpTestTransport.h"
#include "Render2D/Texture.h"
#include "Render2D/Texture2D.h"
#include "Scene/MeshBoton.h"
#include "Scene/MeshNoticia.h"
#include "Scene/RelojEscena.h"
#include "Session/ZendavoGameInstance.h"

#include <fstream>
#include <iterator>

using namespace PruebaEscena;

namespace
{
	// Kind, text and size are set before PonMaterial, after which the tests expect Textura to
	// exist, so a caller can paint at once. No world or actor is needed.
	TObjectPtr<UMeshBoton> Boton(int32 Tipo, const TCHAR* Texto, int32 Ancho = 1200, int32 Alto = 60)
	{
		TObjectPtr<UMeshBoton> B = NewObject<UMeshBoton>();
		B->TipoBoton = Tipo;
		B->Texto = Texto;
		B->TamaX = Ancho;
		B->TamaY = Alto;
		B->PonMaterial(0, 0);
		return B;
	}

	// The picture drawn from the button's Imagen, or null.
	const FCanvasTileItem* Dibujo(const FGrabacion& G, const UTexture2D* Imagen)
	{
		// Canvas tiles hold a render resource and not the UTexture2D, so the match is made on
		// Imagen's resource. A null Imagen matches nothing, which is how the kinds without a
		// picture come out as null.
		for (const FCanvasTileItem* T : G.Items<FCanvasTileItem>())
		{
			if (Imagen && T->Texture == static_cast<const FTexture*>(Imagen->GetResource()))
			{
				return T;
			}
		}
		return nullptr;
	}

	// A file that cannot be opened gives an empty array and no error, so a caller that depends on
	// the content has to check for that.
	TArray<uint8> Bytes(const char* Ruta)
	{
		std::ifstream Archivo(Ruta, std::ios::binary);
		// The extra brackets round the first iterator keep the line from being parsed as a
		// function declaration.
		const std::string Todo((std::istreambuf_iterator<char>(Archivo)), std::istreambuf_iterator<char>());
		TArray<uint8> B;
		B.Append(reinterpret_cast<const uint8*>(Todo.data()), static_cast<int32>(Todo.size()));
		return B;
	}

	// KALV_SOURCE_DIR has to be a string literal, since the two parts are joined at compile time.
	const char* const Logo = KALV_SOURCE_DIR "/Content/Geometry/Logos/M_ES0113900J37.png";

	// The screen gets a web link by default, so it answers hover and clicks; a test that wants an
	// inert one empties Link afterwards. Foto is left alone, so a test that needs an address sets
	// it.
	TObjectPtr<UMeshNoticia> Noticia(int32 Tipo, const TCHAR* Texto, int32 Alto = 320)
	{
		TObjectPtr<UMeshNoticia> N = NewObject<UMeshNoticia>();
		N->Tipo = Tipo;
		N->TamaY = Alto;
		N->Texto = Texto;
		N->Fecha = TEXT("05/03/2024");
		N->Redactor = TEXT("Redaccion");
		N->Link = TEXT("https://noticias.prueba/una");
		N->PonMaterial(0);
		return N;
	}

	// A clock that tests move by hand.
	struct FRelojManual
	{
		FDateTime Ahora = FDateTime(2024, 3, 5, 10, 0, 0);
		FRelojManual()
		{
			// The installed function reads this object through its pointer, so the clock has to
			// stay where it was built while it is in use.
			FRelojEscena::PonReloj([this] { return Ahora; });
		}
		// Withdraws the function before Ahora goes away; otherwise the next reading of the scene's
		// clock would reach into a destroyed object.
		~FRelojManual() { FRelojEscena::PonReloj(nullptr); }
		void Pasa(double Segundos) { Ahora += FTimespan::FromSeconds(Segundos); }
	};
}

TEST(BotonMalla, EachKindPlacesItsTextAndPicture)
{
	struct FCaso
	{
		int32 Tipo;
		const TCHAR* Cara;
		float Tamano;
		bool bCentrado;
		// A negative X means that no picture is expected.
		FVector2D LugarImagen;
		FVector2D TamanoImagen;
	};
	// For kind 2 the picture starts at 6 and is 58 wide, so it ends at 64 and the left-aligned
	// text starts clear of it at 80. For kind 6 the picture runs from 50 to 350 of 400, centred
	// under its text.
	const FCaso Casos[] = {
	    {0, TEXT("Normal"), 28, true, {-1, -1}, {0, 0}},
	    {1, TEXT("Normal"), 22, true, {-1, -1}, {0, 0}},
	    {2, TEXT("Bold"), 32, false, {6, 1}, {58, 58}},
	    {3, TEXT("Normal"), 28, true, {0, 0}, {400, 60}},
	    {4, TEXT("Normal"), 28, true, {-1, -1}, {0, 0}},
	    {5, TEXT("Normal"), 28, true, {-1, -1}, {0, 0}},
	    {6, TEXT("Bold"), 42, true, {50, 80}, {300, 200}},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Tipo);
		// Kind 6 needs the height of 300 because its picture reaches from 80 down to 280.
		TObjectPtr<UMeshBoton> B = Boton(C.Tipo, TEXT("IBEX 35"), 400, C.Tipo == 6 ? 300 : 60);
		// A fresh recording for each kind, begun before Pinta. The item pointers taken from it are
		// used only within this pass.
		FGrabacion G;
		B->Pinta();
		const FCanvasTextItem* T = G.Texto(TEXT("IBEX 35"));
		ASSERT_NE(T, nullptr);
		EXPECT_EQ(T->SlateFontInfo->TypefaceFontName, FName(C.Cara));
		EXPECT_EQ(T->SlateFontInfo->Size, C.Tamano);
		const FVector2D Caja = T->MeasureText();
		if (C.bCentrado)
		{
			// The middle of the text has to fall on half of the 400 width: a text 100 wide would
			// start at 150, give or take one unit.
			EXPECT_NEAR(T->Position.X + Caja.X / 2.0, 200.0, 1.0);
		}
		else
		{
			EXPECT_EQ(T->Position.X, 80.0);
		}
		// The conditional binds loosest here: kind 6 is checked for a top of exactly 2, and the
		// other kinds for a text box strictly inside the 60 units of height.
		EXPECT_TRUE(C.Tipo == 6 ? T->Position.Y == 2.0 : T->Position.Y > 0.0 && T->Position.Y + Caja.Y < 60.0) << T->Position.Y;
		const FCanvasTileItem* Imagen = Dibujo(G, B->Imagen.Get());
		if (C.LugarImagen.X < 0)
		{
			EXPECT_EQ(Imagen, nullptr);
		}
		else
		{
			ASSERT_NE(Imagen, nullptr);
			EXPECT_EQ(Imagen->Position, C.LugarImagen);
			EXPECT_EQ(Imagen->Size, C.TamanoImagen);
		}
		// Painted over the whole texture, first in its background.
		const auto Fondo = G.Rellenos(B->ColorFondo);
		// Rellenos returns only untextured or white tiles, so a picture is never taken for the
		// background. The check comes first because the next line reads element 0.
		ASSERT_FALSE(Fondo.IsEmpty());
		EXPECT_EQ(Fondo[0]->Size, FVector2D(400, C.Tipo == 6 ? 300 : 60));
		EXPECT_TRUE(G.Items<FCanvasLineItem>().IsEmpty()) << "a kind-1 button with a text has no underline";
		// Guarda is also false for a null texture, so this checks that the button has one. The
		// converted name lasts until the end of the full expression, long enough for the call.
		ASSERT_TRUE(Guarda(B->Textura.Get(), TCHAR_TO_UTF8(*FString::Printf(TEXT("Boton%d.png"), C.Tipo))));
	}
	// Kind 1 without a text: the background and the underline only.
	TObjectPtr<UMeshBoton> Vacio = Boton(1, TEXT(""));
	// The loop's recordings have ended by now. Two must not overlap: the later one takes over the
	// canvas, and whichever ends first leaves it with none.
	FGrabacion G;
	Vacio->Pinta();
	EXPECT_TRUE(G.Items<FCanvasTextItem>().IsEmpty());
	ASSERT_EQ(G.Items<FCanvasLineItem>().Num(), 1);
	const FCanvasLineItem* Raya = G.Items<FCanvasLineItem>()[0];
	// The button is 60 high, so the line runs two units above its lower edge and across the full
	// 1200.
	EXPECT_EQ(FVector2D(Raya->Origin), FVector2D(0, 58));
	EXPECT_EQ(FVector2D(Raya->EndPos), FVector2D(1200, 58));
	EXPECT_EQ(Raya->LineThickness, 3.0f);
}

TEST(BotonMalla, TheHighlightSparesASelectedButtonAndAKindTwoOne)
{
	TObjectPtr<UMeshBoton> Seleccionado = Boton(0, TEXT("Lunes"));
	Seleccionado->Seleccionado = true;
	{
		// The block ends this recording before the next one begins.
		FGrabacion G;
		// The handlers are called directly with a null component, so what is checked here cannot
		// depend on which component was hovered.
		Seleccionado->CustomOnBeginMouseOverSkel(nullptr);
		EXPECT_FALSE(Seleccionado->Encima);
		EXPECT_EQ(G.Rellenos(Seleccionado->ColorFondoSelec).Num(), 1) << "the selected background stays";
	}
	TObjectPtr<UMeshBoton> Normal = Boton(0, TEXT("Martes"));
	{
		FGrabacion G;
		Normal->CustomOnBeginMouseOverSkel(nullptr);
		EXPECT_TRUE(Normal->Encima);
		EXPECT_EQ(G.Rellenos(Normal->ColorFondoOver).Num(), 1);
		ASSERT_TRUE(Guarda(Normal->Textura.Get(), "BotonEncima.png"));
	}
	Normal->CustomOnEndMouseOverSkel(nullptr);
	EXPECT_FALSE(Normal->Encima);
	TObjectPtr<UMeshBoton> Titulo = Boton(2, TEXT("IBEX 35"));
	FGrabacion G;
	Titulo->CustomOnBeginMouseOverSkel(nullptr);
	EXPECT_FALSE(Titulo->Encima);
	// Zero items tells this case from the selected button, which does repaint but in its selected
	// colour.
	EXPECT_EQ(G.Num(), 0) << "a kind-2 button does not even repaint";
	// A texture without a material on the mesh for any kind but 0.
	TObjectPtr<UMeshBoton> Otro = NewObject<UMeshBoton>();
	EXPECT_NE(Otro->PonMaterial(1, 0), nullptr);
	EXPECT_NE(Otro->Textura.Get(), nullptr);
	EXPECT_EQ(Otro->GetMaterial(0), nullptr);
	EXPECT_EQ(Otro->TipoMaterial, 1);
}

TEST(PantallaNoticia, AHeadingOfOneLineStandsAt120AndOfTwoAt40And100)
{
	struct FCaso
	{
		const TCHAR* Texto;
		// Its length is also the number of lines expected.
		TArray<double> Alturas;
	};
	// The two-line heading steps from 40 to 100, which is the font size of 60.
	const FCaso Casos[] = {{TEXT("Agenda"), {120.0}}, {TEXT("Los resultados del trimestre superan lo esperado"), {40.0, 100.0}}};
	for (const FCaso& C : Casos)
	{
		TObjectPtr<UMeshNoticia> N = Noticia(3, C.Texto);
		// Recording starts after Noticia has set the screen up, so only what Repinta draws is
		// counted.
		FGrabacion G;
		N->Repinta();
		const auto Lineas = G.Items<FCanvasTextItem>();
		// Stops before the loop can index past Alturas, and prints the lines as they were wrapped.
		ASSERT_EQ(Lineas.Num(), C.Alturas.Num()) << FString::Join(G.Textos(), TEXT("|")).ToUtf8();
		for (int32 I = 0; I < Lineas.Num(); ++I)
		{
			EXPECT_EQ(Lineas[I]->Position, FVector2D(40, C.Alturas[I]));
			EXPECT_EQ(Lineas[I]->SlateFontInfo->Size, 60.0f);
			EXPECT_LE(Lineas[I]->MeasureText().X, 1200.0) << "wrapped to the screen's width";
		}
		// The large font is a shared object: a size left changed would carry over to whatever
		// measures with it next.
		EXPECT_EQ(UFont::GetLargeFont()->LegacyFontSize, 12) << "the wrapper's size is given back";
	}
}

TEST(PantallaNoticia, EachLayoutPaintsItsPhotoWhiteUntilItComes)
{
	struct FCaso
	{
		int32 Tipo;
		FVector2D LugarFoto;
		FVector2D TamanoFoto;
		FVector2D LugarTitular;
	};
	// Kinds 0 and 4 stack the heading under the photo: 320 high with the text at 330, and 10 + 220
	// = 230 with the text at 250. Kinds 1 and 2 set it beside a photo 380 wide, at 400.
	const FCaso Casos[] = {{0, {0, 0}, {1200, 320}, {10, 330}}, {1, {0, 10}, {380, 280}, {400, 20}}, {2, {0, 8}, {380, 304}, {400, 20}},
	    {4, {10, 10}, {1180, 220}, {10, 250}}};
	const TArray<uint8> Png = Bytes(Logo);
	ASSERT_FALSE(Png.IsEmpty());
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Tipo);
		// The stacked kinds get 520 because the photo of kind 0 alone fills the default 320.
		TObjectPtr<UMeshNoticia> N = Noticia(C.Tipo, TEXT("El banco gana un 10%"), C.Tipo == 0 ? 520 : (C.Tipo == 4 ? 520 : 320));
		{
			FGrabacion G;
			N->Repinta();
			// Place, size and texture are all compared, so the screen's own background is not
			// counted as the photo's place.
			const auto Blancos = G.Items<FCanvasTileItem>().FilterByPredicate([&](const FCanvasTileItem* T)
			    { return T->Position == C.LugarFoto && T->Size == C.TamanoFoto && T->Texture == GWhiteTexture; });
			EXPECT_EQ(Blancos.Num(), 1) << "the photo's place is white";
			const FCanvasTextItem* Titular = G.Texto(TEXT("El banco gana un 10%"));
			ASSERT_NE(Titular, nullptr);
			EXPECT_EQ(Titular->Position, C.LugarTitular);
			EXPECT_NE(G.Texto(TEXT("Redaccion")), nullptr);
		}
		// Decoding goes through the class default object, so no running game instance is needed,
		// and the picture is set directly without a request.
		N->Imagen = GetMutableDefault<UZendavoGameInstance>()->DecodificaImagen(Png);
		ASSERT_NE(N->Imagen.Get(), nullptr);
		N->Repinta();
		ASSERT_TRUE(Guarda(N->Textura.Get(), TCHAR_TO_UTF8(*FString::Printf(TEXT("Noticia%d.png"), C.Tipo))));
	}
	// A heading with a photo is the photo alone.
	TObjectPtr<UMeshNoticia> Cartel = Noticia(3, TEXT("Agenda"));
	Cartel->Foto = TEXT("https://fotos.prueba/cartel.png");
	Cartel->Imagen = GetMutableDefault<UZendavoGameInstance>()->DecodificaImagen(Png);
	FGrabacion G;
	Cartel->Repinta();
	EXPECT_TRUE(G.Items<FCanvasTextItem>().IsEmpty());
	ASSERT_TRUE(Guarda(Cartel->Textura.Get(), "Noticia3.png"));
	// The same kind without a Foto, saved to be looked at beside the one above.
	TObjectPtr<UMeshNoticia> Titulo = Noticia(3, TEXT("Noticias del IBEX"));
	Titulo->Repinta();
	ASSERT_TRUE(Guarda(Titulo->Textura.Get(), "Noticia3Titulo.png"));
}

TEST(PantallaNoticia, TheHoverShowsOnlyWithALinkAndFramesTheSmallNormalItem)
{
	TObjectPtr<UMeshNoticia> Grande = Noticia(0, TEXT("Uno"));
	{
		FGrabacion G;
		Grande->CustomOnBeginMouseOverSkel(nullptr);
		EXPECT_TRUE(Grande->Encima);
		EXPECT_EQ(G.Rellenos(FLinearColor(FColor::FromHex(TEXT("0000daFF")))).Num(), 1);
	}
	TObjectPtr<UMeshNoticia> Marco = Noticia(2, TEXT("Dos"));
	{
		FGrabacion G;
		Marco->CustomOnBeginMouseOverSkel(nullptr);
		// Only a tile of the full 1200 by 320 counts as background; a smaller fill in the same
		// colour is left out.
		const auto Fondos =
		    G.Rellenos(Marco->ColorFondo).FilterByPredicate([](const FCanvasTileItem* T) { return T->Size == FVector2D(1200, 320); });
		EXPECT_EQ(Fondos.Num(), 1) << "its own background stays";
		ASSERT_EQ(G.Items<FCanvasBoxItem>().Num(), 1);
		EXPECT_EQ(G.Items<FCanvasBoxItem>()[0]->LineThickness, 6.0f);
		EXPECT_TRUE(G.Items<FCanvasBoxItem>()[0]->Color.Equals(FLinearColor(1, 0, 0, 1)));
		ASSERT_TRUE(Guarda(Marco->Textura.Get(), "Noticia2Encima.png"));
	}
	TObjectPtr<UMeshNoticia> Inerte = Noticia(0, TEXT("Tres"));
	Inerte->Link.Empty();
	FGrabacion G;
	Inerte->CustomOnBeginMouseOverSkel(nullptr);
	EXPECT_FALSE(Inerte->Encima);
	// Nothing drawn means the handler stopped before repainting, not merely that it kept the old
	// colours.
	EXPECT_EQ(G.Num(), 0);
}

TEST(PantallaNoticia, AShortClickOpensAWebLinkOnlyAndALongOneNothing)
{
	// The recorder is local, so the defaults have to be restored before it goes out of scope. The
	// checks in this test are all EXPECTs, which carry on after a failure; an ASSERT could return
	// before that reset.
	FRecordingPlatformServices Servicios;
	FPlatformServices::Get().SetForTests(Servicios.AsSet());
	FRelojManual Reloj;
	TObjectPtr<UMeshNoticia> N = Noticia(1, TEXT("Uno"));
	// Press and release are separated only by the manual clock, so the test never waits.
	const auto Pulsa = [&](double Segundos)
	{
		N->NotifyActorOnClicked(nullptr, FKey());
		Reloj.Pasa(Segundos);
		N->NotifyActorRelease(nullptr, FKey());
	};
	Pulsa(0.2);
	Pulsa(0.5);
	// A release with no press before it, and a touch.
	N->NotifyActorRelease(nullptr, FKey());
	N->CustomOnInputTouchBegin(ETouchIndex::Touch1, nullptr);
	Reloj.Pasa(0.1);
	N->CustomOnInputTouchEnd(ETouchIndex::Touch1, nullptr);
	// Two launches are expected: one for the 0.2 second click and one for the 0.1 second touch.
	// The 0.5 second press and the lone release add none, so the limit lies somewhere between 0.2
	// and 0.5.
	EXPECT_EQ(Servicios.UrlLauncher->Launched, TArray<FString>({TEXT("https://noticias.prueba/una"), TEXT("https://noticias.prueba/una")}));
	// Only the web: a file is not opened, and an empty link is no link.
	N->Link = TEXT("file:///etc/passwd");
	// A press of 0.1 is short enough to open a link, so only the address can hold it back.
	Pulsa(0.1);
	N->Link.Empty();
	Pulsa(0.1);
	EXPECT_EQ(Servicios.UrlLauncher->Launched.Num(), 2);
	FPlatformServices::Get().ResetToDefaults();
}

TEST(PantallaNoticia, ThePhotoComesOnlyFromTheWebAndOnlyFromAnAnswerThatHoldsOne)
{
	TSharedPtr<FHttpTestTransport> Transporte = MakeShared<FHttpTestTransport>();
	// The test keeps its own reference to the transport so that it can count the requests and
	// answer them by index.
	FHttpModule::Get().SetTransport(Transporte);
	TObjectPtr<UMeshNoticia> N = Noticia(0, TEXT("Uno"), 520);
	// A local file, a path without a scheme and an empty address: none of them may reach the
	// transport.
	for (const TCHAR* Mala : {TEXT("file:///etc/passwd"), TEXT("/fotos/uno.png"), TEXT("")})
	{
		N->Foto = Mala;
		N->PideFoto();
	}
	EXPECT_EQ(Transporte->Num(), 0);
	N->Foto = TEXT("https://fotos.prueba/uno.png");
	// Shown, it asks once; far down the board it fades, near the top it comes back.
	N->PosicionY = 420;
	N->PonVisible(true);
	EXPECT_EQ(N->EstadoMaterial, 1);
	N->DesplazamientoTablero = 200;
	// The new scroll shows in EstadoMaterial after this second call, which must not send a second
	// request.
	N->PonVisible(true);
	EXPECT_EQ(N->EstadoMaterial, 0);
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_EQ(Transporte->Last()->Url, TEXT("https://fotos.prueba/uno.png"));
	EXPECT_TRUE(N->FotoPedida);
	// A page that is not found, or bytes that are no picture, give no photo.
	ASSERT_TRUE(Transporte->RespondBytes(0, 404, Bytes(Logo)));
	// The answer is delivered during the module's Tick, so the result is checked after it.
	FHttpModule::Get().Tick(0.f);
	EXPECT_EQ(N->Imagen.Get(), nullptr);
	// Asking directly after a failure sends again: this is request 1, and the next one is request
	// 2.
	N->PideFoto();
	// Here the status is good and the body is not an image, so it is the decoding that has to
	// refuse it.
	ASSERT_TRUE(Transporte->Respond(1, 200, TEXT("<html>no</html>")));
	FHttpModule::Get().Tick(0.f);
	EXPECT_EQ(N->Imagen.Get(), nullptr);
	N->PideFoto();
	ASSERT_TRUE(Transporte->RespondBytes(2, 200, Bytes(Logo)));
	FHttpModule::Get().Tick(0.f);
	ASSERT_NE(N->Imagen.Get(), nullptr);
	EXPECT_GT(N->Imagen->GetSizeX(), 0);
	N->PonVisible(false);
	EXPECT_FALSE(N->IsVisible());
	// The module is shared by the whole process, so the test's transport is taken out again.
	FHttpModule::Get().SetTransport(nullptr);
}
