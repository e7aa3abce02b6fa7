// Saved configurations and shared charts between two users against the data server on loopback:
// the demo user saves a configuration and shares a chart with a comment through the menus and the
// dialog; a second user finds both in the side panel's lists, opens the shared chart in a new window
// with its indicators and drawings and copies the configuration; the demo user makes a configuration
// the default and a chart opened afterwards applies it.
#include "TerminalEndToEnd.h"

#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Shell/HUDZendavo.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidMenChat.h"

using namespace PruebaTerminal;

namespace
{
	const FString Pane_ = TEXT("WidgetVetanaPC/BlueGrafico/");
	const FString Panel_ = TEXT("WidgetVetanaPC/BlueGrafico/GraficoInformacion/");

	class FCompartirEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void Reinicia(const FString& Nombre, const FString& Clave)
		{
			FEngineLoop::Get().Exit();
			FSlateApplication::Get().Reset();
			Juego = nullptr;
			IniciaTerminal();
			Juego->UrlIntradia = Url;
			Juego->Personaje.NombreUser = Nombre;
			Juego->Pass = Clave;
			Juego->AutoLogin = true;
			Juego->OnSesionAplicada.AddLambda([this] { Juego->Actualizar = 0; });
			CargaEscritorio();
			Juego->Actualizar = 0;
		}

		UUserWidGrafico* AbreSantander() const
		{
			FDatosGrafico Valor;
			Valor.ISIN = TEXT("ES0113900J37");
			Valor.Plaza = TEXT("55");
			Valor.Nombre = TEXT("SAN");
			AHUDZendavo* Hud = Juego->HUD.Get();
			const int32 I = Hud ? Hud->AbrirGrafico(nullptr, &Valor, -1, 0) : INDEX_NONE;
			return I == INDEX_NONE ? nullptr : Hud->VentanasAbiertas[I]->WindGrafico.Get();
		}

		static FString DelDialogo(const TCHAR* Hijo) { return FString(TEXT("DialogoCompartir/")) + Hijo; }
	};

	TEST_F(FCompartirEndToEnd, AUserSavesAndSharesAnotherFindsOpensAndCopiesThemAndADefaultReachesNewCharts)
	{
		CreaDirectorio("compartir");
		std::string Fallo;
		ASSERT_TRUE(ArrancaServidor(Server, {}, Fallo)) << Fallo;
		UUserWidGrafico* Pane = AbreGraficoDemo();
		ASSERT_NE(Pane, nullptr);
		// An indicator and a drawing, which the shared chart carries.
		Pane->NuevoIndicador(ETipoIndicador::RSI);
		Pane->AnadirIndicador(Pane->IndicadorEditado);
		FDatosDibujo* Linea = new FDatosDibujo();
		Linea->Nombre = TEXT("Soporte");
		Linea->ColorLine = 0xffb40100u;
		Pane->GrafCanvas->Motor.Dibujos.Add(Linea);
		FUIDriver::AdvanceTime(0.3);

		// A saves a configuration through the configuration menu and the dialog.
		ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButConfigurar")));
		FUIDriver::AdvanceTime(0.1);
		ASSERT_TRUE(FUIDriver::Click(TEXT("MenuConfiGra/ButtonSave")));
		FUIDriver::AdvanceTime(0.1);
		ASSERT_TRUE(FUIDriver::Type(DelDialogo(TEXT("TextoDibu")), TEXT("Mi RSI de A")));
		ASSERT_TRUE(FUIDriver::Click(DelDialogo(TEXT("CheckExtenderA"))));
		ASSERT_TRUE(FUIDriver::Screenshot(Captura("e2e-save-configuration.png")));
		ASSERT_TRUE(FUIDriver::Click(DelDialogo(TEXT("ButOk"))));
		ASSERT_TRUE(EsperaReal([&] { return !Juego->Configuraciones.IsEmpty() && Juego->Configuraciones.Last()->IdCartera != 0; }))
		    << "the upload's reply gives the entry its id";
		const int32 IdConfi = Juego->Configuraciones.Last()->IdCartera;
		EXPECT_EQ(Pane->GraficoInfor->Pestana, 2) << "the side panel opens on the configurations";

		// A shares the chart with a comment.
		ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButCompartir")));
		FUIDriver::AdvanceTime(0.1);
		ASSERT_TRUE(FUIDriver::Type(DelDialogo(TEXT("TextoDibu")), TEXT("Soporte en 4 euros, atentos")));
		ASSERT_TRUE(FUIDriver::Click(DelDialogo(TEXT("CheckExtenderA"))));
		ASSERT_TRUE(FUIDriver::Click(DelDialogo(TEXT("ButOk"))));
		ASSERT_TRUE(EsperaReal([&] { return Pane->GraficoInfor->Pestana == 1 && Pane->TextoCompartir.IsEmpty(); }));
		ASSERT_TRUE(EsperaReal([&] { return Pane->GraficoInfor->ListaGraficos && Pane->GraficoInfor->ListaGraficos->Filas.Num() == 1; }))
		    << "A's own charts list the new one";

		// B registers and logs in on a terminal of its own.
		const std::string Alta =
		    Http(Server.GetPort(), "POST", "/Login?Estado=RegisUnreal&Nombre=beatriz&Contra=beatriz-pass&Email=b%40ejemplo.es");
		ASSERT_FALSE(Alta.empty());
		Reinicia(TEXT("beatriz"), TEXT("beatriz-pass"));
		ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; }));
		UUserWidGrafico* PaneB = AbreSantander();
		ASSERT_NE(PaneB, nullptr);
		ASSERT_TRUE(EsperaReal([PaneB] { return PaneB->Construido == 1 && PaneB->Esperando == 0; }));
		UUserWidGraficoInfor* Panel = PaneB->GraficoInfor;
		// The side panel, shown by its button unless the pane showed it by itself.
		FUIDriver::AdvanceTime(0.1);
		if (!FUIDriver::Click(Panel_ + TEXT("ButGraficos")))
		{
			ASSERT_TRUE(FUIDriver::Click(Pane_ + TEXT("ButInfo")));
			FUIDriver::AdvanceTime(0.1);
			ASSERT_TRUE(FUIDriver::Click(Panel_ + TEXT("ButGraficos")));
		}
		// Other users' charts of the value.
		ASSERT_TRUE(FUIDriver::Click(Panel_ + TEXT("ButMenUsuarios")));
		const auto DeA = [&]() -> UUserWidMenChat*
		{
			const FFilaMensaje* F = Panel->ListaGraficos
			                            ? Panel->ListaGraficos->Filas.FindByPredicate([](const FFilaMensaje& R)
			                                  { return R.Widget && R.Widget->Mensaje.TextoMensaje == TEXT("Soporte en 4 euros, atentos"); })
			                            : nullptr;
			return F ? F->Widget.Get() : nullptr;
		};
		ASSERT_TRUE(EsperaReal([&] { return DeA() != nullptr; })) << "A's shared chart among the other users' charts";
		UUserWidMenChat* Fila = DeA();
		// All users' configurations: A's offered one is there; B copies it.
		ASSERT_TRUE(FUIDriver::Click(Panel_ + TEXT("ButConfigurar")));
		ASSERT_TRUE(FUIDriver::Click(Panel_ + TEXT("ButMenUsuarios")));
		ASSERT_TRUE(EsperaReal(
		    [&] {
			    return Panel->ListaConfi &&
			           Panel->ListaConfi->Filas.ContainsByPredicate([&](const FFilaMensaje& F) { return F.IdMen == IdConfi; });
		    }));
		PaneB->CopiarConfi(IdConfi);
		ASSERT_TRUE(EsperaReal(
		    [&]
		    {
			    return Juego->Configuraciones.ContainsByPredicate([&](const TUniquePtr<FDatosCartera>& C)
			        { return C->Nombre == TEXT("Mi RSI de A") && C->IdCartera != IdConfi && C->IdCartera != 0; });
		    }))
		    << "B owns a copy";

		// B opens the shared chart in a new window: A's indicator and drawing come with it.
		// The message's attachment is the chart's number.
		const int32 Numero = FCString::Atoi(*Fila->Mensaje.Adjunto);
		FDatosGrafico Valor = PaneB->DatosValor;
		const int32 Ventana = Juego->HUD->AbrirGrafico(nullptr, &Valor, -1, Numero);
		ASSERT_NE(Ventana, INDEX_NONE);
		UUserWidGrafico* Compartido = Juego->HUD->VentanasAbiertas[Ventana]->WindGrafico.Get();
		ASSERT_NE(Compartido, nullptr);
		ASSERT_NE(Compartido, PaneB);
		ASSERT_TRUE(EsperaReal([&] { return Compartido->CanvasArray.Num() == 1 && Compartido->Esperando == 0; }))
		    << "A's indicator pane; calls: " << FString::Join(Compartido->Llamadas, TEXT(", ")).Right(600).ToUtf8();
		EXPECT_TRUE(Compartido->GrafCanvas->Motor.Dibujos.ContainsByPredicate(
		    [](const FDatosDibujo* D) { return D && D->ColorLine == 0xffb40100u; }))
		    << "A's drawing";
		EXPECT_EQ(Compartido->DatosValor.ISIN, TEXT("ES0113900J37"));
		FUIDriver::AdvanceTime(0.5);
		ASSERT_TRUE(FUIDriver::Screenshot(Captura("e2e-shared-chart-of-b.png")));

		// A makes the configuration the default; a chart opened afterwards applies it.
		Reinicia(TEXT("demo"), FString(Password.c_str()));
		ASSERT_TRUE(EsperaReal([this] { return Juego->Logeado == 1; }));
		UUserWidGrafico* Primero = AbreSantander();
		ASSERT_NE(Primero, nullptr);
		ASSERT_TRUE(EsperaReal([Primero] { return Primero->Construido == 1 && Primero->Esperando == 0; }));
		Primero->DefectoConfi(IdConfi);
		ASSERT_TRUE(EsperaReal([&] { return Juego->ConfiguracionDefecto == IdConfi && !Juego->ConfiguracionXML.IsEmpty(); }));
		ASSERT_TRUE(Juego->ConfiguracionXML.Contains(TEXT("<Indicadores>")));
		for (UUserWidgetVetana* V : Juego->HUD->VentanasAbiertas)
		{
			V->RemoveFromParent();
		}
		Juego->HUD->VentanasAbiertas.Reset();
		UUserWidGrafico* Nuevo = AbreSantander();
		ASSERT_NE(Nuevo, nullptr);
		ASSERT_TRUE(
		    EsperaReal([Nuevo] { return Nuevo->Construido == 1 && Nuevo->Esperando == 0 && Nuevo->ConfiguracionPendiente.IsEmpty(); }));
		ASSERT_TRUE(EsperaReal([Nuevo] { return Nuevo->CanvasArray.Num() == 1; })) << "the default's indicator pane";
	}
}
