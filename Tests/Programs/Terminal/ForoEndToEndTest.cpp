// The forums against the data server on loopback, driven through the UI: the demo user opens a
// value's forum and the forum of all values, pages back, switches tabs, writes a message that comes
// back on top through the price update, answers it with a link, saves a message and deletes it from
// the saved tab. A picture of a forum with photos, a shared chart and answers is kept.
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Database.h"
#include "DataServer/Store.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidMenChat.h"

using namespace PruebaTerminal;

namespace
{
	const char* const Ahora = "16/12/2026 11:00:00";

	class ForoEndToEnd : public FTerminalEndToEnd
	{
	protected:
		// The server's first start makes the demo account and its forums; more messages are added
		// to the store before the second, so that the forum of all values has three pages.
		void SetUp() override
		{
			CreaDirectorio("foro-e2e");
			std::string Error;
			{
				FServerProcess Primero;
				ASSERT_TRUE(ArrancaServidor(Primero, {"--now", Ahora, "--quiet"}, Error)) << Error;
			}
			{
				DataServer::Database Db(Dir + "/servidor.db");
				DataServer::Store Datos(Db);
				const std::optional<DataServer::UserRecord> Demo = Datos.FindUserByName("demo");
				ASSERT_TRUE(Demo.has_value());
				for (int I = 0; I < 30; ++I)
				{
					DataServer::NewForumMessage M;
					M.UserId = Demo->Id;
					M.Isin = "ES0113860A34";
					M.Plaza = "55";
					M.Text = "Relleno " + std::to_string(I);
					M.Attachment = "0";
					Rellenos.push_back(Datos.AddForumMessage(M, *DataServer::ParseDmyHms(Ahora) - 600 + I * 10));
				}
			}
			ASSERT_TRUE(ArrancaServidor(Server, {"--now", Ahora, "--quiet"}, Error)) << Error;
			IniciaTerminal();
			EntraComoDemo();
			ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";
			Hud = Juego->HUD.Get();
			ASSERT_NE(Hud, nullptr);
		}

		UUserWidChat* Foro() const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
			{
				if (V && V->WindChat)
				{
					return V->WindChat.Get();
				}
			}
			return nullptr;
		}

		UUserWidChatMensajes* Lista() const { return Foro() ? Foro()->ChatMensajes.Get() : nullptr; }

		// The list's page came and nothing more is being loaded.
		bool Cargada() const
		{
			const UUserWidChatMensajes* L = Lista();
			const UWidget* Marca = L ? L->GetWidgetFromName(TEXT("BorderCargando")) : nullptr;
			return Marca && Marca->GetVisibility() == ESlateVisibility::Collapsed && L->Cargando == 0;
		}

		// The newest row shown.
		const UUserWidMenChat* Arriba() const
		{
			const UUserWidChatMensajes* L = Lista();
			return L && !L->Filas.IsEmpty() ? L->Filas.Last().Widget.Get() : nullptr;
		}

		// Every avatar and picture of the rows has come.
		bool ImagenesCargadas() const
		{
			const UUserWidChatMensajes* L = Lista();
			if (!L)
			{
				return false;
			}
			for (const FFilaMensaje& F : L->Filas)
			{
				if ((!F.UrlFoto.IsEmpty() && F.FotoCargada == 0) || (!F.UrlImagen.IsEmpty() && F.Widget->TamanoImagen.X == 0))
				{
					return false;
				}
			}
			return true;
		}

		// Wheels the forum's list down until the widget at that path is inside it, as a reader would.
		// Scrolls down until the widget is in view, or until Basta holds.
		static bool BajaHasta(const FString& Ruta, const std::function<bool()>& Basta = {})
		{
			const FString Scroll = TEXT("WidgetVetanaPC/WidgetChat/ScrollMensajesChat");
			for (int32 Paso = 0; Paso < 200; ++Paso)
			{
				if (Basta && Basta())
				{
					return true;
				}
				FSlateApplication::Get().Layout();
				const UWidget* W = FUIDriver::Find(Ruta);
				const UWidget* Caja = FUIDriver::Find(Scroll);
				if (!W || !Caja)
				{
					return false;
				}
				const FGeometry& G = W->GetCachedGeometry();
				const FGeometry& C = Caja->GetCachedGeometry();
				const double Abajo = G.GetAbsolutePosition().Y + G.GetAbsoluteSize().Y;
				if (G.GetAbsoluteSize().Y > 0 && G.GetAbsolutePosition().Y >= C.GetAbsolutePosition().Y &&
				    Abajo <= C.GetAbsolutePosition().Y + C.GetAbsoluteSize().Y)
				{
					return true;
				}
				FUIDriver::Scroll(Scroll, -2.f);
				FUIDriver::AdvanceTime(1.f / 60.f);
			}
			return false;
		}

		std::vector<int64_t> Rellenos;
		AHUDZendavo* Hud = nullptr;
	};
}

TEST_F(ForoEndToEnd, ReadWriteAnswerAndSaveInTheForums)
{
	// The all-values forum from the bottom menu: it opens on its rooms; the general room shows every forum.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButForo")));
	FUIDriver::AdvanceTime(0.1);
	ASSERT_NE(Foro(), nullptr);
	FUIDriver::Screenshot(Captura("foro-salas.png"));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/ButChat0")));
	ASSERT_TRUE(EsperaReal([this] { return Cargada() && Lista()->Filas.Num() == 20; })) << "no first page";
	EXPECT_EQ(Foro()->ISIN, TEXT("Todos"));
	EXPECT_EQ(Arriba()->Mensaje.IdMensaje, int32(Rellenos.back()));
	// Older pages, twenty at a time, until the first message of all.
	int32 Filas = 20;
	for (int32 Pagina = 2; Filas % 20 == 0; ++Pagina)
	{
		ASSERT_LT(Pagina, 5);
		// The button is at the end of the list: the reader scrolls down to it, unless coming near
		// the end asks for the page by itself.
		bool bPorScroll = false;
		ASSERT_TRUE(BajaHasta(TEXT("WidgetVetanaPC/WidgetChat/WidChatMensajes/ButtonMasMensajes"),
		    [&] { return bPorScroll = Lista()->Cargando != 0 || Lista()->Filas.Num() > Filas; }))
		    << Pagina;
		if (!bPorScroll)
		{
			ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/WidChatMensajes/ButtonMasMensajes"))) << Pagina;
		}
		ASSERT_TRUE(EsperaReal([this, Filas] { return Cargada() && Lista()->Filas.Num() > Filas; })) << Pagina;
		Filas = Lista()->Filas.Num();
	}
	EXPECT_GT(Filas, 40);
	EXPECT_EQ(Lista()->IdMenMinimo, 1) << "the oldest message came last";
	EXPECT_EQ(Lista()->Filas[0].IdMen, 1);

	// The tabs: the photos of all values, then the messages again.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/ButFotos")));
	ASSERT_TRUE(EsperaReal([this] { return Cargada() && !Lista()->Filas.IsEmpty(); }));
	for (const FFilaMensaje& F : Lista()->Filas)
	{
		EXPECT_EQ(F.Widget->Mensaje.Adjunto, TEXT("10"));
		EXPECT_TRUE(F.UrlImagen.Contains(TEXT("/GrafUserMenPeq/")));
	}
	Hud->VentanasAbiertas.Last()->ButCerrar();
	FUIDriver::AdvanceTime(0.1);

	// A value's forum, from its chart window's forum button.
	FDatosGrafico Ibex;
	Ibex.ISIN = TEXT("ES0SI0000005");
	Ibex.Plaza = TEXT("55");
	Ibex.Nombre = TEXT("IBEX 35");
	Ibex.NombreLargo = TEXT("IBEX 35");
	Hud->AbrirGrafico(nullptr, &Ibex, -1, 0);
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/ButChat")));
	ASSERT_NE(Foro(), nullptr);
	ASSERT_TRUE(EsperaReal([this] { return Cargada() && !Lista()->Filas.IsEmpty(); }));
	EXPECT_EQ(Foro()->ISIN, TEXT("ES0SI0000005"));
	for (const FFilaMensaje& F : Lista()->Filas)
	{
		EXPECT_EQ(F.Widget->Mensaje.ISIN, TEXT("ES0SI0000005"));
	}
	// The picture: photos, a shared chart, answers with their quoted messages, the avatars.
	UUserWidgetVetana* Ventana = Hud->VentanasAbiertas.Last().Get();
	ASSERT_EQ(Ventana->WindChat.Get(), Foro());
	Ventana->PonerTamano(520, 700);
	ASSERT_TRUE(EsperaReal([this] { return ImagenesCargadas(); })) << "pictures and avatars";
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("foro-ibex.png")));
	// Further down, the shared chart and the photo.
	ASSERT_TRUE(FUIDriver::Scroll(TEXT("WidgetVetanaPC/WidgetChat/ScrollMensajesChat"), -8.f));
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("foro-ibex-imagenes.png")));
	ASSERT_TRUE(FUIDriver::Scroll(TEXT("WidgetVetanaPC/WidgetChat/ScrollMensajesChat"), 20.f));
	FUIDriver::AdvanceTime(0.1);

	// Writing: the message is sent, the box comes back empty and the price update brings it on top.
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetVetanaPC/WidgetChat/TextEnviarChat"), TEXT("Probando el foro & sus 'comillas'")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/ButEnviarChat")));
	ASSERT_TRUE(EsperaReal([this] { return Foro()->CuentaAtras[0] != 0; })) << "no reply to the send";
	EXPECT_EQ(Cast<UTextBlock>(Foro()->GetWidgetFromName(TEXT("TextEnviandoMensaje")))->GetText().ToString(),
	    TEXT("Mensaje Enviado Correctamente"));
	Juego->Actualizar = 1;
	ASSERT_TRUE(EsperaReal([this] { return Arriba() && Arriba()->Mensaje.TextoMensaje == TEXT("Probando el foro & sus \"comillas\""); }))
	    << "the message did not come back";
	const int32 Mio = Arriba()->Mensaje.IdMensaje;
	EXPECT_EQ(Arriba()->Mensaje.NombreUsuario, TEXT("demo"));
	ASSERT_TRUE(Espera([this] { return Foro()->CuentaAtras[0] == 0; }, 20.0, 1.f / 60.f));
	EXPECT_EQ(Cast<UEditableTextBase>(Foro()->GetWidgetFromName(TEXT("TextEnviarChat")))->GetText().ToString(), TEXT(""));

	// Answering it with a link: the answer quotes it and offers the link.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/WidgetMenChat/ButResponder")));
	ASSERT_TRUE(
	    FUIDriver::Type(TEXT("WidgetVetanaPC/WidgetChat/WidgetMenChat/TextEnviarChat"), TEXT("Mas en https://example.org/foro/nota hoy")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/WidgetMenChat/ButEnviarChat")));
	ASSERT_TRUE(EsperaReal([this, Mio] { return Arriba() && Arriba()->Mensaje.TieneRespuesta == Mio; })) << "the answer did not come";
	EXPECT_EQ(Arriba()->Mensaje.EnlaceMensaje, TEXT("https://example.org/foro/nota"));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/WidgetMenChat/ButVerLink")));
	EXPECT_EQ(Servicios.UrlLauncher->Launched.Last(), TEXT("https://example.org/foro/nota"));
	Juego->Actualizar = 0;

	// Saving the answer, then deleting it from the saved tab.
	const int32 Respuesta = Arriba()->Mensaje.IdMensaje;
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/WidgetMenChat/ButGuardar")));
	const FString Guardados = Url + TEXT("/ForoUnreal?Tipo=150&IdMen=0&ISIN=Todos&Uk=") + Juego->IkUser + TEXT("&ik=") +
	                          FString::FromInt(Juego->Personaje.IdUser);
	ASSERT_TRUE(EsperaReal([&] { return Pide(Guardados).Texto.StartsWith(TEXT("1[")); })) << "not saved";
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/ButGuardo")));
	ASSERT_TRUE(EsperaReal([this] { return Cargada() && Lista()->Filas.Num() == 1; }));
	EXPECT_EQ(Lista()->Filas[0].IdMen, Respuesta);
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("foro-guardados.png")));
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/WidgetMenChat/ButtonBorrar")));
	EXPECT_TRUE(Lista()->Filas.IsEmpty()) << "at once";
	ASSERT_TRUE(EsperaReal([&] { return Pide(Guardados).Texto == TEXT("0["); })) << "still saved on the server";
}
