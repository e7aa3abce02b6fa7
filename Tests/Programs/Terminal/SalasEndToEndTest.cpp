// The rooms of the forums and the rating of a message against the data server on loopback, driven
// through the UI: the demo user opens the room list, enters a room from its row and another from a
// favourite button, sees a favourite's new message raise its counter, and rates another user's
// message. Pictures of the room list and of a forum with emoji in both themes at the three sizes.
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "DataServer/Database.h"
#include "DataServer/ForumText.h"
#include "DataServer/Store.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidListaChat.h"
#include "Social/UserWidMenChat.h"

using namespace PruebaTerminal;

namespace
{
	const char* const Ahora = "16/12/2026 11:00:00";

	class SalasEndToEnd : public FTerminalEndToEnd
	{
	protected:
		// The server's first start makes the demo account and its forums; a message with emoji is added
		// to Santander's forum before the second.
		void SetUp() override
		{
			CreaDirectorio("salas-e2e");
			std::string Error;
			{
				FServerProcess Primero;
				ASSERT_TRUE(ArrancaServidor(Primero, {"--now", Ahora, "--quiet"}, Error)) << Error;
			}
			{
				DataServer::Database Db(Dir + "/servidor.db");
				DataServer::Store Datos(Db);
				const std::optional<DataServer::UserRecord> Ana = Datos.FindUserByName("ana_bolsa");
				ASSERT_TRUE(Ana.has_value());
				DataServer::NewForumMessage M;
				M.UserId = Ana->Id;
				M.Isin = "ES0113900J37";
				M.Plaza = "55";
				M.Text = "Buenos resultados " + DataServer::ForumText::EmojiSpan(1) + DataServer::ForumText::EmojiSpan(10) +
				         " y el dividendo sube " + DataServer::ForumText::EmojiSpan(23) + " <img id=\"EmojiChat2\"/> no es un emoji";
				M.Attachment = "0";
				M.Percent = "1,25";
				Datos.AddForumMessage(M, *DataServer::ParseDmyHms(Ahora) - 60);
			}
			ASSERT_TRUE(ArrancaServidor(Server, {"--now", Ahora, "--quiet"}, Error)) << Error;
			IniciaTerminal();
			EntraComoDemo();
			ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session";
			Hud = Juego->HUD.Get();
			ASSERT_NE(Hud, nullptr);
		}

		// The forum window of that room, or of all values with an empty code.
		UUserWidChat* Foro(const FString& ISIN = FString()) const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
			{
				UUserWidChat* Chat = V ? V->WindChat.Get() : nullptr;
				if (Chat && (ISIN.IsEmpty() ? Chat->ForoValor == 0 : Chat->ISIN == ISIN))
				{
					return Chat;
				}
			}
			return nullptr;
		}

		static bool Cargada(const UUserWidChat* Chat)
		{
			const UUserWidChatMensajes* L = Chat ? Chat->ChatMensajes.Get() : nullptr;
			const UWidget* Marca = L ? L->GetWidgetFromName(TEXT("BorderCargando")) : nullptr;
			return Marca && Marca->GetVisibility() == ESlateVisibility::Collapsed && L->Cargando == 0 && !L->Filas.IsEmpty();
		}

		// A press and a release in the middle of that widget, as the pointer does it.
		static bool Pulsa(const UWidget* W)
		{
			FSlateApplication::Get().Layout();
			if (W == nullptr || W->GetCachedGeometry().GetAbsoluteSize().X <= 0)
			{
				return false;
			}
			const FGeometry& G = W->GetCachedGeometry();
			const FVector2D Centro = G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5;
			FUIDriver::MouseMove(Centro);
			FUIDriver::MouseDown(Centro);
			FUIDriver::MouseUp(Centro);
			FUIDriver::AdvanceTime(1.f / 60.f);
			return true;
		}

		static FString TextoDe(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UTextBlock* T = W ? Cast<UTextBlock>(W->GetWidgetFromName(FName(Nombre))) : nullptr;
			return T ? T->GetText().ToString() : FString(TEXT("<none>"));
		}

		AHUDZendavo* Hud = nullptr;
	};
}

TEST_F(SalasEndToEnd, RoomsFavouritesAndARating)
{
	// The all-values forum from the bottom menu opens on the room list.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetMenuAbajo/ButForo")));
	ASSERT_TRUE(EsperaReal([this] { return Foro() && Foro()->FilasSalas.Num() >= 3; })) << "no room list";
	UUserWidChat* General = Foro();
	const UUserWidListaChat* Santander = nullptr;
	for (const TObjectPtr<UUserWidListaChat>& Fila : General->FilasSalas)
	{
		if (Fila->ISIN == TEXT("ES0113900J37"))
		{
			Santander = Fila.Get();
		}
	}
	ASSERT_NE(Santander, nullptr);
	EXPECT_EQ(TextoDe(Santander, TEXT("TextUserName")), TEXT("ana_bolsa")) << "its newest message";
	EXPECT_GE(Juego->MensajesHoy, 5);
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("salas-lista.png")));

	// A room from its row: the first row's forum opens in a window of its own.
	const FString Primera = General->FilasSalas[0]->ISIN;
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/WidgetListaChat/BorderClick")));
	ASSERT_TRUE(EsperaReal([&] { return Cargada(Foro(Primera)); })) << "the room's forum did not open";
	for (const FFilaMensaje& F : Foro(Primera)->ChatMensajes->Filas)
	{
		EXPECT_EQ(F.Widget->Mensaje.ISIN, Primera);
	}
	for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
	{
		if (V && V->WindChat.Get() == Foro(Primera))
		{
			V->ButCerrar();
			break;
		}
	}
	FUIDriver::AdvanceTime(0.1);

	// Another from a favourite button: Santander, the second favourite, in the same panel.
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/BotonChatSelec2/ButChat")));
	ASSERT_TRUE(EsperaReal([&] { return General->ISIN == TEXT("ES0113900J37") && Cargada(General); })) << "no Santander room";
	UUserWidChatMensajes* Lista = General->ChatMensajes.Get();

	// A new message of another favourite (the DAX) raises its button's counter.
	const UUserWidget* Dax = Cast<UUserWidget>(General->GetWidgetFromName(TEXT("BotonChatSelec3")));
	ASSERT_NE(Dax, nullptr);
	const FString Sesion = TEXT("&Uk=") + Juego->IkUser + TEXT("&ik=") + FString::FromInt(Juego->Personaje.IdUser);
	ASSERT_EQ(Pide(Url + TEXT("/MensajeNuevo?Tipo=Unreal&ISIN=DE0008469008&Plaza=22&Men=Nuevo%20maximo") + Sesion).Texto, TEXT("1"));
	Juego->Actualizar = 1;
	ASSERT_TRUE(EsperaReal([&] { return TextoDe(Dax, TEXT("TextMensas")) == TEXT("1"); })) << "the counter did not rise";
	Juego->Actualizar = 0;
	EXPECT_EQ(Dax->GetWidgetFromName(TEXT("BorderChat"))->GetVisibility(), ESlateVisibility::Visible);

	// Rating the newest message, another user's: the stars, the vote, and on reopening the panel
	// the server knows it.
	UUserWidMenChat* Fila = Lista->Filas.Last().Widget.Get();
	ASSERT_NE(Fila->Mensaje.NombreUsuario, TEXT("demo"));
	ASSERT_TRUE(Pulsa(Fila->GetWidgetFromName(TEXT("ButValorar"))));
	ASSERT_TRUE(EsperaReal([&] { return Fila->GetWidgetFromName(TEXT("PanelValorar"))->GetVisibility() == ESlateVisibility::Visible; }));
	ASSERT_TRUE(Pulsa(Fila->GetWidgetFromName(TEXT("Button4Valorar"))));
	EXPECT_EQ(TextoDe(Fila, TEXT("TextValorar")), TEXT("4-Bueno"));
	ASSERT_TRUE(Pulsa(Fila->GetWidgetFromName(TEXT("ButtonValorar"))));
	ASSERT_TRUE(EsperaReal([&] { return TextoDe(Fila, TEXT("TextBlockInfoVoto")) == TEXT("Voto Correcto"); }));
	ASSERT_TRUE(Pulsa(Fila->GetWidgetFromName(TEXT("ButtonCerrarValorar"))));
	ASSERT_TRUE(Pulsa(Fila->GetWidgetFromName(TEXT("ButValorar"))));
	ASSERT_TRUE(EsperaReal([&] { return TextoDe(Fila, TEXT("TextBlockInfoVoto")) == TEXT("Ya has votado este mensaje"); }));
	EXPECT_EQ(Fila->GetWidgetFromName(TEXT("HorizontalBoxValorar"))->GetVisibility(), ESlateVisibility::Collapsed);
	const UPanelWidget* Votos = Cast<UPanelWidget>(Fila->GetWidgetFromName(TEXT("VerticalBoxVotos")));
	ASSERT_NE(Votos, nullptr);
	bool bMio = false;
	for (int32 I = 0; I < Votos->GetChildrenCount(); ++I)
	{
		bMio = bMio || TextoDe(Cast<UUserWidget>(Votos->GetChildAt(I)), TEXT("TextNombre")) == TEXT("demo");
	}
	EXPECT_TRUE(bMio) << "the vote is among the message's votes";
	ASSERT_TRUE(Pulsa(Fila->GetWidgetFromName(TEXT("ButtonCerrarValorar"))));

	// The emoji message in both themes at the three text sizes, as the hosts restyle their rows.
	const FFilaMensaje* Emojis =
	    Lista->Filas.FindByPredicate([](const FFilaMensaje& F) { return F.Widget->Mensaje.TextoMensaje.Contains(TEXT("Emo10")); });
	ASSERT_NE(Emojis, nullptr);
	int32 Imagenes = 0;
	for (const URichTextBlock::FRun& Run : Emojis->Texto->GetRuns())
	{
		Imagenes += Run.Widget.IsValid() ? 1 : 0;
	}
	EXPECT_EQ(Imagenes, 3);
	UUserWidgetVetana* Ventana = nullptr;
	for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
	{
		Ventana = V && V->WindChat.Get() == General ? V.Get() : Ventana;
	}
	ASSERT_NE(Ventana, nullptr);
	Ventana->PonerTamano(520, 720);
	for (const int32 Oscuro : {0, 1})
	{
		for (const int32 Tamano : {0, 1, 2})
		{
			Lista->TamanoTexto = Tamano;
			for (const FFilaMensaje& F : Lista->Filas)
			{
				Oscuro ? Lista->PonerColoresDark(F.Widget.Get(), 0) : Lista->PonerColoresLight(F.Widget.Get(), 0);
			}
			FUIDriver::AdvanceTime(0.2);
			const std::string Nombre = "salas-emoji-" + std::string(Oscuro ? "oscuro" : "claro") + "-" + std::to_string(Tamano) + ".png";
			ASSERT_TRUE(FUIDriver::Screenshot(Captura(Nombre.c_str())));
		}
	}
}
