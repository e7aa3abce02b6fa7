// A photo post against the data server on loopback, driven through the UI: in Santander's forum the
// demo user takes a photo of the screen, writes a text for it and sends it; the message comes back
// in that forum with its picture, and a share link of the picture is asked for and shown.
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidFoto.h"
#include "Social/UserWidMenChat.h"

using namespace PruebaTerminal;

namespace
{
	class FotoEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("foto-e2e");
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, {"--now", "16/12/2026 11:00:00", "--quiet"}, Error)) << Error;
			IniciaTerminal();
			EntraComoDemo();
			ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";
			Hud = Juego->HUD.Get();
			ASSERT_NE(Hud, nullptr);
		}

		UUserWidgetVetana* Ventana(int32 Tipo) const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
			{
				if (V && V->Tipo == Tipo)
				{
					return V.Get();
				}
			}
			return nullptr;
		}

		static FString TextoDe(const FString& Ruta)
		{
			const UWidget* W = FUIDriver::Find(Ruta);
			if (const UTextBlock* T = Cast<UTextBlock>(W))
			{
				return T->GetText().ToString();
			}
			const UEditableTextBase* E = Cast<UEditableTextBase>(W);
			return E ? E->GetText().ToString() : FString(TEXT("<none>"));
		}

		AHUDZendavo* Hud = nullptr;
	};
}

TEST_F(FotoEndToEnd, AScreenshotIsPostedToTheValuesForumWithItsTextAndShared)
{
	FDatosGrafico Santander;
	Santander.ISIN = TEXT("ES0113900J37");
	Santander.Plaza = TEXT("55");
	Santander.Nombre = TEXT("SAN");
	Santander.NombreLargo = TEXT("Banco Santander");
	Hud->AbrirForo(nullptr, &Santander, -1);
	UUserWidChat* Chat = Ventana(0) ? Ventana(0)->WindChat.Get() : nullptr;
	ASSERT_NE(Chat, nullptr);
	ASSERT_TRUE(
	    EsperaReal([Chat] { return Chat->ChatMensajes && Chat->ChatMensajes->Cargando == 0 && !Chat->ChatMensajes->Filas.IsEmpty(); }));
	const int32 Antes = Chat->ChatMensajes->Filas.Num();

	// The photo button: the shot comes with a painted frame and opens the photo window.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/ButSacoFoto")));
	ASSERT_TRUE(
	    EsperaReal([this] { return Ventana(10) != nullptr && Ventana(10)->WindFotos && !Ventana(10)->WindFotos->BytesImagen.IsEmpty(); }));
	UUserWidFoto* Foto = Ventana(10)->WindFotos.Get();
	EXPECT_EQ(Foto->Valor.ISIN, Santander.ISIN);
	const FIntPoint Vista = FSlateApplication::Get().GetViewportSize();
	EXPECT_EQ(TextoDe(TEXT("WidgetVetanaPC/WidgetFoto/TextTama")), FString::Printf(TEXT("%dx%d Pixels"), Vista.X, Vista.Y));
	FUIDriver::AdvanceTime(0.1);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("foto-e2e-ventana.png")));

	// The user writes and sends; the window closes once the server kept it.
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetVetanaPC/WidgetFoto/TextEnviarChat"), TEXT("Mi foto de Santander & co")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetFoto/ButEnviarChat")));
	ASSERT_TRUE(EsperaReal([this] { return Ventana(10) == nullptr; })) << "the upload was not accepted";

	// The forum shows it on top, with its picture from the small copy.
	Chat->OnButMensajes();
	ASSERT_TRUE(EsperaReal(
	    [Chat, Antes]
	    {
		    return Chat->ChatMensajes->Cargando == 0 && Chat->ChatMensajes->Filas.Num() > 0 &&
		           Chat->ChatMensajes->Filas.Last().Widget->Mensaje.TextoMensaje.Contains(TEXT("Mi foto"));
	    }));
	const FFilaMensaje& Nueva = Chat->ChatMensajes->Filas.Last();
	EXPECT_EQ(Nueva.Widget->Mensaje.Adjunto, TEXT("10"));
	EXPECT_TRUE(Nueva.Widget->Mensaje.TextoMensaje.Contains(TEXT("&"))) << Nueva.Widget->Mensaje.TextoMensaje.ToUtf8();
	EXPECT_TRUE(Nueva.UrlImagen.Contains(TEXT("/GrafUserMenPeq/"))) << Nueva.UrlImagen.ToUtf8();
	ASSERT_TRUE(EsperaReal([&Nueva] { return Nueva.Widget->TamanoImagen.X > 0; })) << "the picture did not come";
	FUIDriver::AdvanceTime(0.1);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("foto-e2e-foro.png")));

	// A second shot asks for a share link and shows it.
	Chat->ButFoto();
	ASSERT_TRUE(
	    EsperaReal([this] { return Ventana(10) != nullptr && Ventana(10)->WindFotos && !Ventana(10)->WindFotos->BytesImagen.IsEmpty(); }));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetFoto/ButtonServidor")));
	ASSERT_TRUE(EsperaReal(
	    [this]
	    {
		    const FString L = TextoDe(TEXT("WidgetVetanaPC/WidgetFoto/TextLink"));
		    return !L.IsEmpty() && L != TEXT("<none>");
	    }));
	const FString Enlace = TextoDe(TEXT("WidgetVetanaPC/WidgetFoto/TextLink"));
	EXPECT_TRUE(Enlace.StartsWith(Juego->UrlServidor + TEXT("/FotoCompartida/"))) << Enlace.ToUtf8();
	EXPECT_TRUE(FUIDriver::Find(TEXT("WidgetVetanaPC/WidgetFoto/HorizontalBoxLink"))->GetVisibility() == ESlateVisibility::Visible);
}
