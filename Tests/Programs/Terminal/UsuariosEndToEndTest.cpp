// Users among themselves against the data server on loopback, driven through the UI, with a second
// user played by the test through the server's paths: the demo user opens the other's page from a
// forum message, follows them, writes privately and sees the answer arrive, lists the
// conversations, blocks the other from a message, logs out and in again; a throwaway account
// removes itself and cannot log in again.
#include "TerminalEndToEnd.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidMenChat.h"
#include "Social/UserWidMenPrivado.h"
#include "Social/UserWidReporte.h"
#include "Social/UserWidUser.h"
#include "UMG/TextWidgets.h"
#include "UMG/UMGSettings.h"

using namespace PruebaTerminal;

namespace
{
	const char* const Ahora = "16/12/2026 11:00:00";

	// A user the test plays through the server's paths: its id and session key from the login reply.
	struct FOtro
	{
		std::string Nombre;
		std::string Id;
		std::string Clave;

		std::string Sesion() const { return "&Uk=" + Clave + "&ik=" + Id; }
	};

	std::string Campo(const std::string& Texto, int32 Indice)
	{
		size_t Inicio = 0;
		for (int32 I = 0; I < Indice && Inicio != std::string::npos; ++I)
		{
			Inicio = Texto.find('[', Inicio);
			Inicio = Inicio == std::string::npos ? Inicio : Inicio + 1;
		}
		if (Inicio == std::string::npos)
		{
			return {};
		}
		return Texto.substr(Inicio, Texto.find('[', Inicio) - Inicio);
	}

	class FUsuariosEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("usuarios-e2e");
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, {"--now", Ahora, "--quiet"}, Error)) << Error;
		}

		// Registered and logged in through the server's paths.
		bool Registra(FOtro& Otro, const std::string& Nombre, const std::string& Clave)
		{
			Otro.Nombre = Nombre;
			Http(Server.GetPort(), "POST",
			    "/Login?Estado=RegisUnreal&Nombre=" + Nombre + "&Contra=" + Clave + "&Email=" + Nombre + "%40ejemplo.es");
			const std::string Login =
			    Http(Server.GetPort(), "POST", "/Login?Estado=LogUnreal&Nombre=" + Nombre + "&Contra=" + Clave + "&Version=112");
			Otro.Id = Campo(Login, 0);
			Otro.Clave = Campo(Login, 1);
			return std::atoi(Otro.Id.c_str()) > 0 && !Otro.Clave.empty();
		}

		void Entra(const FString& Nombre, const FString& Clave)
		{
			IniciaTerminal();
			Juego->Personaje.NombreUser = Nombre;
			Juego->Pass = Clave;
			Juego->AutoLogin = true;
			Juego->OnSesionAplicada.AddLambda([this] { Juego->Actualizar = 0; });
			CargaEscritorio();
			Juego->Actualizar = 0;
			ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; })) << "no session for " << Nombre.ToUtf8();
			Hud = Juego->HUD.Get();
			ASSERT_NE(Hud, nullptr);
		}

		void Sale()
		{
			FEngineLoop::Get().Exit();
			FSlateApplication::Get().Reset();
			Juego = nullptr;
			Hud = nullptr;
		}

		UUserWidUser* Pagina(const FString& Nombre) const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
			{
				UUserWidUser* P = V && V->Tipo == 6 ? V->WindUser.Get() : nullptr;
				if (P && P->NombreUsuario.Equals(Nombre, ESearchCase::IgnoreCase))
				{
					return P;
				}
			}
			return nullptr;
		}

		UUserWidChat* ForoSantander() const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
			{
				UUserWidChat* Chat = V ? V->WindChat.Get() : nullptr;
				if (Chat && Chat->ISIN == TEXT("ES0113900J37"))
				{
					return Chat;
				}
			}
			return nullptr;
		}

		static bool Cargada(const UUserWidChat* Chat)
		{
			const UUserWidChatMensajes* L = Chat ? Chat->ChatMensajes.Get() : nullptr;
			return L && L->Cargando == 0 && !L->Filas.IsEmpty();
		}

		// The forum of Santander, the demo user's second favourite, from the bottom menu.
		UUserWidChat* AbreForoSantander()
		{
			if (!FUIDriver::Click(TEXT("WidgetMenuAbajo/ButForo")) || !EsperaReal([this] { return Hud->VentanasAbiertas.Num() > 0; }))
			{
				return nullptr;
			}
			FUIDriver::AdvanceTime(0.2);
			if (!FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetChat/BotonChatSelec2/ButChat")))
			{
				return nullptr;
			}
			return EsperaReal([this] { return Cargada(ForoSantander()); }) ? ForoSantander() : nullptr;
		}

		static UUserWidMenChat* MensajeDe(const UUserWidChat* Chat, const FString& Nombre)
		{
			for (const FFilaMensaje& F : Chat->ChatMensajes->Filas)
			{
				if (F.Widget && F.Widget->Mensaje.NombreUsuario.Equals(Nombre, ESearchCase::IgnoreCase))
				{
					return F.Widget.Get();
				}
			}
			return nullptr;
		}

		// A press and a release in the middle of that widget, the pointer first resting on the row
		// it belongs to (some buttons show only then).
		static bool Pulsa(const UWidget* W, const UWidget* Sobre = nullptr)
		{
			FSlateApplication::Get().Layout();
			if (Sobre && Sobre->GetCachedGeometry().GetAbsoluteSize().X > 0)
			{
				const FGeometry& G = Sobre->GetCachedGeometry();
				FUIDriver::MouseMove(G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5);
				FUIDriver::AdvanceTime(1.f / 60.f);
				FSlateApplication::Get().Layout();
			}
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

		// The one report dialog on the screen.
		UUserWidReporte* Dialogo() const
		{
			TArray<UUserWidget*> Dialogos;
			UWidgetBlueprintLibrary::GetAllWidgetsOfClass(Hud, Dialogos, UUserWidReporte::StaticClass());
			return Dialogos.Num() == 1 ? Cast<UUserWidReporte>(Dialogos[0]) : nullptr;
		}

		// Its window closed by its own button.
		void Cierra(const UUserWidUser* P) const
		{
			for (const TObjectPtr<UUserWidgetVetana>& V : Hud->VentanasAbiertas)
			{
				if (V && V->WindUser.Get() == P)
				{
					V->ButCerrar();
					break;
				}
			}
			FUIDriver::AdvanceTime(0.1);
		}

		// What a conversation row shows.
		static FString Texto(const FFilaPrivado* F)
		{
			const URichTextBlock* R = F && F->Widget ? Cast<URichTextBlock>(F->Widget->GetWidgetFromName(TEXT("RichTexMensa"))) : nullptr;
			return R ? R->GetText().ToString() : FString(TEXT("?"));
		}

		static FString Textos(const UUserWidUser* P)
		{
			FString Todos;
			for (const TUniquePtr<FFilaPrivado>& F : P->FilasPrivados)
			{
				Todos += Texto(F.get()) + TEXT(" | ");
			}
			return Todos;
		}

		static bool Conversa(const UUserWidUser* P, const FString& Buscado)
		{
			return P && P->FilasPrivados.ContainsByPredicate(
			                [&](const TUniquePtr<FFilaPrivado>& F) { return Texto(F.get()).Contains(Buscado); });
		}

		AHUDZendavo* Hud = nullptr;
	};
}

TEST_F(FUsuariosEndToEnd, APageAFollowAPrivateConversationABlockAndAnAccountThatGoes)
{
	FOtro Carla;
	ASSERT_TRUE(Registra(Carla, "carla_inversora", "carla-pass"));
	ASSERT_EQ(Http(Server.GetPort(), "POST",
	              "/MensajeNuevo?Tipo=Unreal&ISIN=ES0113900J37&Plaza=55&Men=El%20soporte%20aguanta%20en%204%20euros" + Carla.Sesion()),
	    "1");
	Entra(TEXT("demo"), FString(Password.c_str()));
	const std::string Demo = "&Uk=" + Juego->IkUser.ToUtf8() + "&ik=" + std::to_string(Juego->Personaje.IdUser);

	// Carla's page from her message's name.
	UUserWidChat* Foro = AbreForoSantander();
	ASSERT_NE(Foro, nullptr) << "no Santander forum";
	UUserWidMenChat* SuMensaje = MensajeDe(Foro, TEXT("carla_inversora"));
	ASSERT_NE(SuMensaje, nullptr) << "Carla's message is in the forum";
	ASSERT_TRUE(Pulsa(SuMensaje->GetWidgetFromName(TEXT("ButNombre")), SuMensaje));
	ASSERT_TRUE(EsperaReal([&] { return Pagina(TEXT("carla_inversora")) && Pagina(TEXT("carla_inversora"))->Usuario.IdUsuario > 0; }))
	    << "Carla's page";
	UUserWidUser* DeCarla = Pagina(TEXT("carla_inversora"));
	EXPECT_EQ(DeCarla->Usuario.IdUsuario, std::atoi(Carla.Id.c_str()));
	EXPECT_EQ(DeCarla->OtroUsuario, 1);
	FUIDriver::AdvanceTime(0.3);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("usuarios-pagina-de-otro.png")));

	// Following her opens the own page on the users followed, and the server lists her there.
	ASSERT_TRUE(Pulsa(DeCarla->GetWidgetFromName(TEXT("ButSeguir"))));
	ASSERT_TRUE(EsperaReal([&] { return Pagina(TEXT("demo")) && Pagina(TEXT("demo"))->Modo == 3; })) << "the own page in view 3";
	ASSERT_TRUE(EsperaReal([&] { return Pagina(TEXT("demo"))->FilasSiguiendo.Num() == 1; })) << "Carla among the followed";
	EXPECT_NE(Http(Server.GetPort(), "GET", "/ForoUnreal?Tipo=Si1" + Demo).find("carla_inversora"), std::string::npos);
	Cierra(Pagina(TEXT("demo")));

	// A private message: Carla reads it through the server and answers; the answer arrives in the
	// open conversation through the price update.
	ASSERT_TRUE(Pulsa(DeCarla->GetWidgetFromName(TEXT("ButMensaPrivado"))));
	ASSERT_TRUE(EsperaReal([&] { return DeCarla->Modo == 1 && DeCarla->ScrollMensajes != nullptr; }));
	FUIDriver::AdvanceTime(0.2);
	UEditableTextBase* Caja = Cast<UEditableTextBase>(DeCarla->GetWidgetFromName(TEXT("TextEnviarChat")));
	ASSERT_NE(Caja, nullptr);
	Caja->SetText(FText::FromString(TEXT("Hola Carla, ¿compras en 4?")));
	ASSERT_TRUE(Pulsa(DeCarla->GetWidgetFromName(TEXT("ButEnviarChat"))));
	ASSERT_TRUE(EsperaReal([&] { return Conversa(DeCarla, TEXT("compras en 4")); }))
	    << "the message in the conversation: " << Textos(DeCarla).ToUtf8();
	const std::string Leida = Http(Server.GetPort(), "GET", "/ForoUnreal?Tipo=Us1&Per=demo" + Carla.Sesion());
	EXPECT_NE(Leida.find("compras en 4"), std::string::npos) << Leida;
	ASSERT_EQ(Campo(Http(Server.GetPort(), "POST",
	                    "/MensajeNuevo?Tipo=UnrealUs&IdUsu=" + std::to_string(Juego->Personaje.IdUser) +
	                        "&Men=Si%2C%20con%20stop%20en%203%2C80" + Carla.Sesion()),
	              0),
	    "Si, con stop en 3,80");
	Juego->Actualizar = 1;
	ASSERT_TRUE(EsperaReal([&] { return Conversa(DeCarla, TEXT("stop en 3,80")); })) << "the answer came with the price update";
	Juego->Actualizar = 0;
	FUIDriver::AdvanceTime(0.3);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("usuarios-conversacion.png")));
	// Both messages in sight, inside the scrolled view above the input box.
	FSlateApplication::Get().Layout();
	const FGeometry& Vista = DeCarla->GetWidgetFromName(TEXT("ScrollMensajes"))->GetCachedGeometry();
	for (const TUniquePtr<FFilaPrivado>& F : DeCarla->FilasPrivados)
	{
		const FGeometry& G = F->Widget->GetCachedGeometry();
		EXPECT_GE(G.GetAbsolutePosition().Y, Vista.GetAbsolutePosition().Y) << Texto(F.get()).ToUtf8();
		EXPECT_LE(G.GetAbsolutePosition().Y + G.GetAbsoluteSize().Y, Vista.GetAbsolutePosition().Y + Vista.GetAbsoluteSize().Y)
		    << Texto(F.get()).ToUtf8();
	}

	// The list of conversations on the own page has the one with Carla.
	Cierra(DeCarla);
	Hud->AbrirUsuario(-1, Juego->Personaje.NombreUser, Juego->Personaje.IdUser, 0);
	ASSERT_TRUE(EsperaReal([&] { return Pagina(TEXT("demo")) != nullptr; }));
	FUIDriver::AdvanceTime(0.2);
	UUserWidUser* Propia = Pagina(TEXT("demo"));
	ASSERT_TRUE(Pulsa(Propia->GetWidgetFromName(TEXT("ButPrivados"))));
	ASSERT_TRUE(EsperaReal([&] { return Propia->Modo == 2 && !Propia->FilasPrivados.IsEmpty(); })) << "the list of conversations";
	EXPECT_TRUE(Propia->FilasPrivados[0]->Widget->NombreUsuario.Equals(TEXT("carla_inversora"), ESearchCase::IgnoreCase));

	Cierra(Propia);

	// Blocking her from her message: after a reload her messages are gone from the forum.
	ASSERT_TRUE(Pulsa(SuMensaje->GetWidgetFromName(TEXT("ButBlock")), SuMensaje));
	UUserWidReporte* Reporte = Dialogo();
	ASSERT_NE(Reporte, nullptr) << "the report dialog";
	ASSERT_TRUE(Pulsa(Reporte->GetWidgetFromName(TEXT("ButtonBloquear"))));
	ASSERT_TRUE(Pulsa(Reporte->GetWidgetFromName(TEXT("ButtonBloquearUser"))));
	ASSERT_TRUE(EsperaReal(
	    [&] { return Http(Server.GetPort(), "GET", "/ForoUnreal?Tipo=Si2" + Demo).find("carla_inversora") != std::string::npos; }))
	    << "the server has her among the ignored";
	Reporte->ButCerrar();
	Sale();
	Entra(TEXT("demo"), FString(Password.c_str()));
	Foro = AbreForoSantander();
	ASSERT_NE(Foro, nullptr);
	EXPECT_EQ(MensajeDe(Foro, TEXT("carla_inversora")), nullptr) << "a blocked user's messages are not shown";

	// Logging out from the own page's button, and in again.
	Hud->AbrirUsuario(-1, Juego->Personaje.NombreUser, Juego->Personaje.IdUser, 0);
	ASSERT_TRUE(EsperaReal([&] { return Pagina(TEXT("demo")) != nullptr; }));
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(Pulsa(Pagina(TEXT("demo"))->GetWidgetFromName(TEXT("ButDesconectar"))));
	EXPECT_EQ(Juego->Logeado, 0);
	EXPECT_TRUE(Juego->IkUser.IsEmpty());
	Sale();
	Entra(TEXT("demo"), FString(Password.c_str()));
	EXPECT_EQ(Juego->Logeado, 1);
	Sale();

	// A throwaway account removes itself from its own page: logged out, and no login after.
	FOtro Temporal;
	ASSERT_TRUE(Registra(Temporal, "cuenta_temporal", "temporal-pass"));
	Entra(TEXT("cuenta_temporal"), TEXT("temporal-pass"));
	Hud->AbrirUsuario(-1, Juego->Personaje.NombreUser, Juego->Personaje.IdUser, 0);
	ASSERT_TRUE(EsperaReal([&] { return Pagina(TEXT("cuenta_temporal")) != nullptr; }));
	FUIDriver::AdvanceTime(0.2);
	ASSERT_TRUE(Pulsa(Pagina(TEXT("cuenta_temporal"))->GetWidgetFromName(TEXT("ButBorrar"))));
	UUserWidReporte* Baja = Dialogo();
	ASSERT_NE(Baja, nullptr);
	ASSERT_TRUE(Pulsa(Baja->GetWidgetFromName(TEXT("ButtonDarBaja"))));
	ASSERT_TRUE(EsperaReal([&] { return Baja->CuentaBorrada == 1; })) << "the server removed the account";
	Baja->ButCerrar();
	EXPECT_EQ(Juego->Logeado, 0);
	EXPECT_TRUE(Juego->Personaje.NombreUser.IsEmpty());
	const std::string Otra =
	    Http(Server.GetPort(), "POST", "/Login?Estado=LogUnreal&Nombre=cuenta_temporal&Contra=temporal-pass&Version=112");
	EXPECT_EQ(Otra, "1[") << "refused as a wrong name or password";
}
