// The photo window: a screenshot or a picture file as the picture, its addressing, the upload with
// the picture as the body, the share link and its pages, and its looks.
#include "ForoPrueba.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Render2D/Texture2D.h"
#include "Shell/ShellUtil.h"
#include "Shell/UserWidgetAviso.h"
#include "Social/UserWidFoto.h"
#include "UMG/UMG.h"

#include <filesystem>
#include <fstream>

using namespace PruebaForo;

namespace
{
	// Follows a picture through the photo window: pixels or a file become the kept bytes and a
	// preview, and the upload and the share request post those same bytes. Tests open the window
	// through the HUD, give it a picture, press its buttons by calling their methods, and answer
	// or fail the recorded request to see how the window reacts. A reply takes effect only once
	// the HTTP module is ticked, which Responde does itself and a forced failure needs Entrega
	// for. Picture files are written to the test's own folder.
	class FFoto : public FForoPrueba
	{
	protected:
		// The photo window of Santander as the HUD opens it for a screenshot.
		UUserWidFoto* AbreFoto(bool bConValor = true)
		{
			FDatosGrafico V = PruebaShell::Valor(TEXT("ES0113900J37"), TEXT("SAN"));
			V.NombreLargo = TEXT("Banco Santander");
			// A null value stands for a shot of all values. V is local, so the pointer is good
			// only during this call.
			const int32 I = Hud->AbrirFotos(bConValor ? &V : nullptr);
			EXPECT_NE(I, INDEX_NONE);
			return I == INDEX_NONE ? nullptr : Hud->VentanasAbiertas[I]->WindFotos.Get();
		}

		// Gives exactly Ancho * Alto pixels, row by row from the top, which is the count VerImagen
		// needs to accept them.
		static TArray<FColor> Pixeles(int32 Ancho, int32 Alto)
		{
			TArray<FColor> P;
			P.SetNum(Ancho * Alto);
			for (int32 Y = 0; Y < Alto; ++Y)
			{
				for (int32 X = 0; X < Ancho; ++X)
				{
					// Red grows with X and green with Y. Dividing by the full size keeps both
					// within a byte: X 1919 of 1920 gives 254.
					P[Y * Ancho + X] = FColor(uint8(X * 255 / Ancho), uint8(Y * 255 / Alto), 160, 255);
				}
			}
			return P;
		}

		static void Escribe(UUserWidFoto* Foto, const FString& Texto)
		{
			Cast<UEditableTextBase>(Foto->GetWidgetFromName(TEXT("TextEnviarChat")))->SetText(FText::FromString(Texto));
		}

		FString Archivo(const char* Nombre, const TArray<uint8>& Bytes) const
		{
			const std::string Ruta = Carpeta + "/" + Nombre;
			// The temporary stream closes at the end of this statement, so the file is complete
			// before its path is returned. A file of the same name is overwritten.
			std::ofstream(Ruta, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
			return FString(Ruta.c_str());
		}

		// Only addresses are compared and Foto is never dereferenced, so this can be asked about a
		// window that has already closed.
		bool Abierta(const UUserWidFoto* Foto) const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
			{
				if (V && V->WindFotos.Get() == Foto)
				{
					return true;
				}
			}
			return false;
		}

		void CierraAviso()
		{
			// The notice is taken off the screen and the reference cleared, so a later check for a
			// notice cannot be met by an old one.
			if (UUserWidgetAviso* Aviso = Juego->AvisoActual.Get())
			{
				Aviso->RemoveFromParent();
			}
			Juego->AvisoActual.Reset();
		}
	};
}

TEST(FotoTextos, SizesAsTheWindowShowsThem)
{
	EXPECT_EQ(UUserWidFoto::TextoPixeles(1920, 1080), TEXT("1920x1080 Pixels"));
	const struct
	{
		// Whole kilobytes of 1024, rounded down: 150000 / 1024 is 146.48 and shows as 146, and
		// 1023 bytes show as 0.
		int64 Bytes;
		const TCHAR* Texto;
	} Casos[] = {{150000, TEXT("146Kb")}, {1023, TEXT("0Kb")}, {1024, TEXT("1Kb")}, {3 * 1024 * 1024, TEXT("3072Kb")}};
	for (const auto& C : Casos)
	{
		EXPECT_EQ(UUserWidFoto::TextoKb(C.Bytes), C.Texto) << C.Bytes;
	}
	// The letter case of the extension does not matter, and a full path is accepted as well as a
	// bare name.
	for (const TCHAR* Si : {TEXT("a.png"), TEXT("/t/F.JPG"), TEXT("x.jpeg")})
	{
		EXPECT_TRUE(UUserWidFoto::EsNombreImagen(Si)) << FString(Si).ToUtf8();
	}
	// A name needs something before its extension, and only the last extension counts, so
	// "a.png.txt" is refused.
	for (const TCHAR* No : {TEXT(".png"), TEXT("/etc/passwd"), TEXT("a.png.txt"), TEXT("a.gif"), TEXT("")})
	{
		EXPECT_FALSE(UUserWidFoto::EsNombreImagen(No)) << FString(No).ToUtf8();
	}
}

TEST_F(FFoto, AScreenshotBecomesAJpegWithItsPreviewAndSizeTextsAndAddressesTheForum)
{
	UUserWidFoto* Foto = AbreFoto();
	ASSERT_NE(Foto, nullptr);
	EXPECT_FALSE(Visible(Foto, TEXT("BoxEnviar"))) << "the layout keeps it hidden until addressed";
	Foto->VerImagen(1920, 1080, Pixeles(1920, 1080));
	EXPECT_EQ(TextoDe(Foto, TEXT("TextTama")), TEXT("1920x1080 Pixels"));
	ASSERT_GT(Foto->BytesImagen.Num(), 1000);
	// The format is read from the bytes themselves, which proves that the raw pixels were really
	// encoded.
	EXPECT_EQ(FImageWrapperModule::Get().DetectImageFormat(Foto->BytesImagen.GetData(), Foto->BytesImagen.Num()), EImageFormat::JPEG);
	EXPECT_EQ(TextoDe(Foto, TEXT("TextSize")), FString::Printf(TEXT("%dKb"), Foto->BytesImagen.Num() / 1024));
	ASSERT_NE(Foto->Imagen, nullptr);
	EXPECT_EQ(Foto->Imagen->GetSizeX(), 1920);
	EXPECT_EQ(Foto->Imagen->GetSizeY(), 1080);
	EXPECT_EQ(Foto->Imagen->GetPixelFormat(), PF_R8G8B8A8);
	EXPECT_TRUE(Visible(Foto, TEXT("BoxEnviar")));
	// The caption takes the short name, while the hint and the tooltip take the long one; AbreFoto
	// sets the two differently so that a mix-up shows.
	EXPECT_EQ(TextoDe(Foto, TEXT("TextoEnviar")), TEXT("ENVIAR a SAN"));
	EXPECT_EQ(TextoDe(Foto, TEXT("TextEnviarChat")), TEXT(""));
	EXPECT_EQ(Cast<UEditableTextBase>(HijoDe(Foto, TEXT("TextEnviarChat")))->GetHintText().ToString(),
	    TEXT("Escriba su mensaje para Banco Santander"));
	EXPECT_EQ(HijoDe(Foto, TEXT("TextoEnviar"))->GetToolTipText().ToString(), TEXT("Enviar mensaje a Banco Santander"));

	// A shot for all values keeps its send area hidden until a forum is chosen.
	UUserWidFoto* Todas = AbreFoto(false);
	Todas->VerImagen(4, 2, Pixeles(4, 2));
	EXPECT_FALSE(Visible(Todas, TEXT("BoxEnviar")));
	// Only the long name is filled in at first, to see the caption drop the " a " along with the
	// missing short name.
	FDatosGrafico Sab = PruebaShell::Valor(TEXT("ES0113860A34"), TEXT(""));
	Sab.NombreLargo = TEXT("Banco Sabadell");
	Todas->PonerDestinatario(Sab);
	EXPECT_TRUE(Visible(Todas, TEXT("BoxEnviar")));
	EXPECT_EQ(TextoDe(Todas, TEXT("TextoEnviar")), TEXT("ENVIAR")) << "an empty short name";
	Sab.Nombre = TEXT("SAB");
	Todas->PonerDestinatario(Sab);
	EXPECT_EQ(TextoDe(Todas, TEXT("TextoEnviar")), TEXT("ENVIAR a SAB"));
	EXPECT_EQ(Todas->Valor.ISIN, TEXT("ES0113860A34"));

	// Pixels that do not match the size change nothing.
	const TArray<uint8> Antes = Foto->BytesImagen;
	// A 5x5 picture needs 25 pixels and gets one. It has to be refused before encoding, which
	// would read past the end of the array.
	Foto->VerImagen(5, 5, {FColor::Red});
	EXPECT_EQ(Foto->BytesImagen, Antes);
	EXPECT_EQ(TextoDe(Foto, TEXT("TextTama")), TEXT("1920x1080 Pixels"));
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("foto-ventana.png")));
}

TEST_F(FFoto, TheUploadSendsTheKeptBytesAsTheBodyWithTheTextEncodedInTheQuery)
{
	UUserWidFoto* Foto = AbreFoto();
	ASSERT_NE(Foto, nullptr);
	Foto->VerImagen(64, 48, Pixeles(64, 48));
	// The text and how it must appear in the query. An ampersand becomes a fixed run of letters,
	// an apostrophe goes out as an encoded double quote, a space as %20 and ñ as its two UTF-8
	// bytes.
	struct FCaso
	{
		const TCHAR* Texto;
		const TCHAR* Men;
	} const Casos[] = {
	    {TEXT("a&b"), TEXT("&Men=aaajikijb&")}, {TEXT("it's"), TEXT("&Men=it%22s&")}, {TEXT("mira ñ"), TEXT("&Men=mira%20%C3%B1&")}};
	for (const FCaso& C : Casos)
	{
		// Forgets the previous round's request, so the count of one below covers this upload
		// alone.
		Transporte->Reset();
		Escribe(Foto, C.Texto);
		Foto->ButEnviarChat();
		ASSERT_EQ(Transporte->Num(), 1) << FString(C.Texto).ToUtf8();
		const FHttpTestRequest& R = *Transporte->Last();
		EXPECT_EQ(R.Verb, TEXT("POST"));
		EXPECT_TRUE(R.Url.StartsWith(TEXT("http://datos.prueba/MensajeNuevo?Tipo=FotoUnreal&ISIN=ES0113900J37&Plaza=55&Men=")))
		    << R.Url.ToUtf8();
		EXPECT_TRUE(R.Url.Contains(C.Men)) << R.Url.ToUtf8();
		// The user id and key come from the values SetUp gave the game instance.
		EXPECT_TRUE(R.Url.EndsWith(TEXT("&ik=42&Uk=clave"))) << R.Url.ToUtf8();
		EXPECT_EQ(R.GetHeader(TEXT("Content-Type")), TEXT("image/jpeg"));
		EXPECT_EQ(R.Body, Foto->BytesImagen) << "byte for byte";
		// The box and the button stay hidden while the request is under way, so the same message
		// cannot be sent twice from them.
		EXPECT_FALSE(Visible(Foto, TEXT("TextEnviarChat")));
		EXPECT_FALSE(Visible(Foto, TEXT("ButEnviarChat")));
		EXPECT_EQ(TextoDe(Foto, TEXT("TextEnviandoMensaje")), TEXT("Enviando Mensaje"));
		// A refusal gives the text back for another try.
		ASSERT_TRUE(Responde(TEXT("FotoUnreal"), TEXT("0"), 500));
		EXPECT_TRUE(Visible(Foto, TEXT("TextEnviarChat")));
		EXPECT_TRUE(Visible(Foto, TEXT("ButEnviarChat")));
		EXPECT_FALSE(Visible(Foto, TEXT("TextEnviandoMensaje")));
		EXPECT_EQ(TextoDe(Foto, TEXT("TextEnviarChat")), C.Texto);
	}

	// A code from a reply cannot change the query.
	Foto->Valor.ISIN = TEXT("ES01&Tipo=1");
	// The last refusal put its text back in the box, so this press has something to send.
	Foto->ButEnviarChat();
	// The ampersand and the equals sign are encoded as %26 and %3D, so all of it stays inside the
	// ISIN parameter and no second Tipo appears.
	EXPECT_TRUE(Transporte->Last()->Url.Contains(TEXT("ISIN=ES01%26Tipo%3D1&Plaza=55&Men=")));
	// No response: the notice, and the text back.
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("FotoUnreal")));
	// FailByUrlPart alone does not run the completion handler here; the tick does, and only then
	// can the notice appear.
	Entrega();
	EXPECT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_TRUE(Visible(Foto, TEXT("ButEnviarChat")));
	CierraAviso();

	// An empty text sends nothing; logged out, the login window instead.
	Transporte->Reset();
	Escribe(Foto, TEXT(""));
	Foto->ButEnviarChat();
	EXPECT_EQ(Transporte->Num(), 0);
	// The button stays because no upload was started.
	EXPECT_TRUE(Visible(Foto, TEXT("ButEnviarChat")));
	Juego->Logeado = 0;
	Escribe(Foto, TEXT("hola"));
	Foto->ButEnviarChat();
	// Sharing needs a login just as sending does, so neither press may leave a request.
	Foto->ButtonFace();
	EXPECT_EQ(Transporte->Num(), 0);
	EXPECT_TRUE(Hud->VentanaLogin.IsValid());
	// "hola" is still in the box, so after logging in again the next press sends it.
	Juego->Logeado = 1;

	// Accepted: the window closes.
	Foto->ButEnviarChat();
	// Acceptance takes a body of "1" with the default status 200; the refusals above used "0" with
	// 500.
	ASSERT_TRUE(Responde(TEXT("FotoUnreal"), TEXT("1")));
	EXPECT_FALSE(Abierta(Foto));
}

TEST_F(FFoto, APictureFileReplacesThePictureOnlyWhenItIsOneAndACancelledDialogChangesNothing)
{
	UUserWidFoto* Foto = AbreFoto();
	ASSERT_NE(Foto, nullptr);
	Foto->VerImagen(32, 16, Pixeles(32, 16));
	// A copy, so the later comparisons are against the bytes as they were and not against the
	// window's own array.
	const TArray<uint8> Captura = Foto->BytesImagen;

	// Cancelled or unavailable, the dialog changes nothing.
	for (const EFileDialogResult Resultado : {EFileDialogResult::Cancelled, EFileDialogResult::Unavailable})
	{
		Servicios.FileDialog->Result = Resultado;
		Foto->ButCargarImagen();
		EXPECT_EQ(Foto->BytesImagen, Captura);
		EXPECT_NE(Foto->Imagen, nullptr);
		EXPECT_EQ(TextoDe(Foto, TEXT("TextTama")), TEXT("32x16 Pixels"));
	}
	// One dialog per press: two results tried, two requests recorded.
	ASSERT_EQ(Servicios.FileDialog->Requests.Num(), 2);
	EXPECT_EQ(Servicios.FileDialog->Requests[0].Title, TEXT("Choose Image"));
	EXPECT_FALSE(Servicios.FileDialog->Requests[0].bMultiple);

	// A PNG file goes up as it is.
	const TArray<uint8> Png = PruebaForo::Png(40, 30);
	Servicios.FileDialog->Result = EFileDialogResult::Selected;
	Servicios.FileDialog->Files = {Archivo("vista.png", Png)};
	Foto->ButCargarImagen();
	// A file's bytes are kept unchanged and not encoded again, unlike a screenshot's pixels, which
	// become a JPEG.
	EXPECT_EQ(Foto->BytesImagen, Png);
	EXPECT_EQ(TextoDe(Foto, TEXT("TextTama")), TEXT("40x30 Pixels"));
	EXPECT_EQ(TextoDe(Foto, TEXT("TextSize")), UUserWidFoto::TextoKb(Png.Num()));
	ASSERT_NE(Foto->Imagen, nullptr);
	EXPECT_EQ(Foto->Imagen->GetSizeX(), 40);

	// A file that is no picture clears preview and bytes together: what is not seen is not sent.
	Servicios.FileDialog->Files = {Archivo("roto.png", {1, 2, 3, 4, 5, 6, 7, 8})};
	// The name passes as a picture, so it is the contents that fail. A file chosen in the dialog
	// clears the picture when it is bad; one given by path below does not.
	Foto->ButCargarImagen();
	EXPECT_EQ(Foto->Imagen, nullptr);
	EXPECT_TRUE(Foto->BytesImagen.IsEmpty());
	EXPECT_EQ(TextoDe(Foto, TEXT("TextSize")), TEXT(""));
	Transporte->Reset();
	Foto->ButtonServidor();
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_TRUE(Transporte->Last()->Body.IsEmpty()) << "a share request before any picture posts an empty body";

	// The layout's path: four characters are left alone, five or more are taken once.
	Foto->ImagenLoad = Archivo("a.pn", Png).Right(4);
	// Right(4) cuts the full path down to "a.pn", exactly four characters, so the tick must
	// neither load it nor clear it.
	Foto->NativeTick(FGeometry(), 0.f);
	EXPECT_EQ(Foto->ImagenLoad, TEXT("a.pn"));
	EXPECT_EQ(Foto->Imagen, nullptr);
	Foto->ImagenLoad = Archivo("vista.png", Png);
	Foto->NativeTick(FGeometry(), 0.f);
	// Taking the path empties it, so the following ticks do not load the same file again.
	EXPECT_TRUE(Foto->ImagenLoad.IsEmpty());
	EXPECT_EQ(Foto->BytesImagen, Png);
	// Refused, each leaves the picture as it was: no such file, a file that is not named as a picture,
	// a directory, a file that is no picture, one too large.
	TArray<uint8> Grande = Png;
	// The copy still begins as a valid PNG, so being one byte over the limit is the reason to
	// refuse it.
	Grande.SetNum(UUserWidFoto::MaxBytesImagen + 1);
	// Each path fails for a different reason: the text file holds real PNG bytes and only its name
	// is wrong, while the broken JPEG has a fitting name and the right first bytes but no picture.
	const FString Rechazados[] = {TEXT("a.png"), Archivo("png-falso.txt", Png), FString(Carpeta.c_str()) + TEXT("/dir.png"),
	    Archivo("roto.jpg", {0xFF, 0xD8, 0xFF, 0, 1}), Archivo("grande.png", Grande)};
	// The directory has to exist before the loop. Its name passes as a picture's, so the check
	// must look at what the path is.
	std::filesystem::create_directory(Carpeta + "/dir.png");
	for (const FString& Ruta : Rechazados)
	{
		Foto->ImagenLoad = Ruta;
		Foto->NativeTick(FGeometry(), 0.f);
		// A refused path is emptied too, or every tick would try it again.
		EXPECT_TRUE(Foto->ImagenLoad.IsEmpty()) << Ruta.ToUtf8();
		EXPECT_EQ(Foto->BytesImagen, Png) << Ruta.ToUtf8();
		EXPECT_NE(Foto->Imagen, nullptr) << Ruta.ToUtf8();
	}
}

TEST_F(FFoto, AShareLinkIsShownAndOpensTheSharePagesWithTheLinkEncoded)
{
	UUserWidFoto* Foto = AbreFoto();
	ASSERT_NE(Foto, nullptr);
	Foto->VerImagen(16, 16, Pixeles(16, 16));
	// The space and the ampersand make it visible whether the link was encoded before being put
	// inside another address.
	const FString Enlace = TEXT("http://datos.prueba/FotoCompartida/a b&c.html");
	struct FCaso
	{
		// A pointer to the button's method, so the three buttons run through the same steps; only
		// the page opened at the end differs.
		void (UUserWidFoto::*Boton)();
		FString Abierta; // empty: nothing opened
	} const Casos[] = {
	    {&UUserWidFoto::ButtonServidor, FString()},
	    {&UUserWidFoto::ButtonFace,
	        TEXT("https://www.facebook.com/sharer/sharer.php?u=http%3A%2F%2Fdatos.prueba%2FFotoCompartida%2Fa%20b%26c.html")},
	    {&UUserWidFoto::ButtonTwitter,
	        TEXT("https://twitter.com/intent/tweet?text=Zendavo&url=http%3A%2F%2Fdatos.prueba%2FFotoCompartida%2Fa%20b%26c.html")},
	};
	for (const FCaso& C : Casos)
	{
		Transporte->Reset();
		// The launcher's list is not reset between cases, so each case counts from where it stood.
		const int32 Antes = Servicios.UrlLauncher->Launched.Num();
		(Foto->*C.Boton)();
		ASSERT_EQ(Transporte->Num(), 1);
		// A share request goes to ForoUnreal with "Foto" in place of the ISIN and an empty Plaza;
		// the window's own value does not appear in it.
		EXPECT_EQ(Transporte->Last()->Url, TEXT("http://datos.prueba/ForoUnreal?Tipo=Foto&ISIN=Foto&Plaza=&Uk=clave&ik=42"));
		EXPECT_EQ(Transporte->Last()->GetHeader(TEXT("Content-Type")), TEXT("image/jpeg"));
		EXPECT_EQ(Transporte->Last()->Body, Foto->BytesImagen);
		// Any other status changes nothing.
		ShellUtil::PonTexto(Foto, TEXT("TextLink"), FString());
		ASSERT_TRUE(Responde(TEXT("Tipo=Foto"), TEXT("0"), 403));
		EXPECT_EQ(TextoDe(Foto, TEXT("TextLink")), TEXT(""));
		(Foto->*C.Boton)();
		ASSERT_TRUE(Responde(TEXT("Tipo=Foto"), Enlace));
		// The text shows the link exactly as received; only the copy placed in a share page's
		// address is encoded.
		EXPECT_EQ(TextoDe(Foto, TEXT("TextLink")), Enlace);
		EXPECT_TRUE(Visible(Foto, TEXT("HorizontalBoxLink")));
		EXPECT_TRUE(Visible(Foto, TEXT("ButLink")));
		if (C.Abierta.IsEmpty())
		{
			EXPECT_EQ(Servicios.UrlLauncher->Launched.Num(), Antes);
		}
		else
		{
			// Each case pressed its button twice, so a count of one also shows that the refused
			// request opened nothing.
			ASSERT_EQ(Servicios.UrlLauncher->Launched.Num(), Antes + 1);
			EXPECT_EQ(Servicios.UrlLauncher->Launched.Last(), C.Abierta);
		}
	}
	EXPECT_FALSE(Visible(Foto, TEXT("ButtonServidor"))) << "hidden after its first use";
	Foto->ButLink();
	EXPECT_EQ(Servicios.UrlLauncher->Launched.Last(), Enlace);
	// No response: the notice, and the link stays.
	Foto->ButtonFace();
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("Tipo=Foto")));
	Entrega();
	EXPECT_TRUE(Juego->AvisoActual.IsValid());
	EXPECT_EQ(TextoDe(Foto, TEXT("TextLink")), Enlace);
	CierraAviso();
}

TEST_F(FFoto, LooksSizeAndClosing)
{
	UUserWidFoto* Foto = AbreFoto();
	ASSERT_NE(Foto, nullptr);
	EXPECT_EQ(Foto->Oscuro, 0) << "opened light";
	EXPECT_EQ(TextoDe(Foto, TEXT("TextDark")), TEXT("Dark"));
	// Looks the border up on every call, so the colour is the current one and not the one from
	// when the lambda was made.
	const auto Fondo = [Foto] { return Cast<UBorder>(Foto->GetWidgetFromName(TEXT("Border3d")))->GetBrushColor(); };
	EXPECT_EQ(Fondo(), FLinearColor(FColor(0x9C, 0xBC, 0xFF, 0xCC)));
	Foto->ButDark();
	EXPECT_EQ(Foto->Oscuro, 1);
	EXPECT_EQ(TextoDe(Foto, TEXT("TextDark")), TEXT("Light"));
	EXPECT_EQ(Fondo(), FLinearColor(FColor(100, 100, 100, 255)));
	// There are two sizes here, so the captions alternate and the third press repeats the first.
	for (const TCHAR* Rotulo : {TEXT("Small"), TEXT("Large"), TEXT("Small")})
	{
		Foto->ButLarge();
		EXPECT_EQ(TextoDe(Foto, TEXT("TextButLarge")), Rotulo);
	}
	Foto->AjustaTamano(750, 540, 1);
	// As in the forum panel, the stored width is the given one less 10: 750 becomes 740.
	EXPECT_EQ(Foto->AnchoInfo, 740);
	EXPECT_EQ(Foto->AltoInfo, 540);
	const USizeBox* Caja = Cast<USizeBox>(HijoDe(Foto, TEXT("SizeBoxInfo")));
	ASSERT_NE(Caja, nullptr);
	EXPECT_EQ(Caja->WidthOverride, 740.f);
	EXPECT_EQ(Caja->HeightOverride, 540.f);
	// A width equal to the stored one keeps the stored height; the box takes the new one.
	Foto->AjustaTamano(740, 500, 1);
	// 740 is already the reduced width, so it is not cut again to 730, and the stored height of
	// 540 survives for AplicaTamano to restore.
	EXPECT_EQ(Foto->AnchoInfo, 740);
	EXPECT_EQ(Foto->AltoInfo, 540);
	EXPECT_EQ(Caja->HeightOverride, 500.f);
	Foto->AplicaTamano();
	EXPECT_EQ(Caja->HeightOverride, 540.f);
	// The desktop's frame closes it; its own close buttons are for touch screens.
	EXPECT_FALSE(Visible(Foto, TEXT("ButCerrar")));
	EXPECT_FALSE(Visible(Foto, TEXT("ButCargarImagen")));
	EXPECT_TRUE(Visible(Foto, TEXT("ButCargarImagen1")));
	// The method is called directly, so it works although the button is hidden here; the window
	// goes from the HUD's list.
	Foto->ButCerrar();
	EXPECT_FALSE(Abierta(Foto));
	// Not in a frame: closing does nothing.
	UUserWidFoto* Suelta = CreateWidget<UUserWidFoto>(Hud->GetWorld(), Hud->ClaseFoto.Get());
	ASSERT_NE(Suelta, nullptr);
	// No window in the HUD's list holds this one, so there is nothing to close. The check is that
	// the call returns normally.
	Suelta->ButCerrar();
}
