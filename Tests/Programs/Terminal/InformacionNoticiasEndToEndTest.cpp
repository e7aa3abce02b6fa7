// The company information window and the news window against the data server on loopback: a
// value's company window through its four sections and an outside link, then all news paged by
// the wheel, with pictures and a link opened from an item.
#include "ChartWindows/UserWidgetVetana.h"
#include "Market/UserWidInformacion.h"
#include "Market/UserWidNoticias.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidMenPrivado.h"
#include "TerminalEndToEnd.h"
#include "UMG/Controls.h"

using namespace PruebaTerminal;

namespace
{
	// Drives both windows through one logged-in session. SetUp starts the server with a set clock,
	// signs in and keeps the HUD. The test then opens each window through that HUD, picks it up as
	// the last of VentanasAbiertas and waits for its reply before reading fields, since replies
	// come in while frames advance.
	class InformacionNoticiasEndToEnd : public FTerminalEndToEnd
	{
	protected:
		void SetUp() override
		{
			CreaDirectorio("info-noticias-e2e");
			std::string Error;
			ASSERT_TRUE(ArrancaServidor(Server, {"--quiet", "--memory", "--now", "16/12/2026 11:00:00"}, Error)) << Error;
			IniciaTerminal();
			EntraComoDemo();
			ASSERT_TRUE(Espera([this] { return Juego->Logeado == 1; })) << "no session";
			Hud = Juego->HUD.Get();
			ASSERT_NE(Hud, nullptr);
			Hud->TiempoServidores = -1.f;
			// A made-up host, so the whole address of the short positions link can be compared
			// below.
			Juego->UrlRegulador = TEXT("http://regulador.prueba");
		}

		// Hides the longer Espera of the base, so each wait in this fixture shares the same
		// settings.
		static bool Espera(const std::function<bool()>& Condicion) { return FTerminalEndToEnd::Espera(Condicion, 30.0, 0.02f, 2); }

		AHUDZendavo* Hud = nullptr;
	};
}

TEST_F(InformacionNoticiasEndToEnd, CompanySectionsAnOutsideLinkAndPagedNewsWithPictures)
{
	FDatosGrafico Santander;
	Santander.ISIN = TEXT("ES0113900J37");
	Santander.Plaza = TEXT("55");
	Santander.Nombre = TEXT("SANTANDER");
	Hud->AbrirInformacion(nullptr, &Santander, -1);
	ASSERT_FALSE(Hud->VentanasAbiertas.IsEmpty());
	UUserWidInformacion* Info = Hud->VentanasAbiertas.Last()->WindInfo.Get();
	ASSERT_NE(Info, nullptr);
	// Textos[0] has to be there before going on: it is the NIF in the outside link checked further
	// down.
	ASSERT_TRUE(Espera([Info] { return !Info->Valor.Textos[0].IsEmpty() && Info->Filas.Num() == 9; })) << "no company reply";
	EXPECT_FALSE(Info->Valor.Recomendaciones.IsEmpty());

	struct FSeccion
	{
		const TCHAR* Boton;
		int32 Seccion;
	};
	// General comes last, so its click has to switch from section 3 back to 0.
	for (const FSeccion& S : {FSeccion{TEXT("ButPerfil"), 1}, FSeccion{TEXT("ButDividendos"), 2}, FSeccion{TEXT("ButRemenda"), 3},
	         FSeccion{TEXT("ButGeneral"), 0}})
	{
		ASSERT_TRUE(FUIDriver::Click(FString(TEXT("WidgetVetanaPC/WidgetInfo/")) + S.Boton)) << FString(S.Boton).ToUtf8();
		FUIDriver::AdvanceTime(1.f / 60.f);
		EXPECT_EQ(Info->Seccion, S.Seccion);
		if (S.Seccion == 1)
		{
			EXPECT_EQ(Info->Filas.Num(), 4);
		}
		if (S.Seccion == 3)
		{
			EXPECT_EQ(Info->Filas.Num(), Info->Valor.Recomendaciones.Num());
		}
	}
	// Emptied so that the single launch counted next belongs to this click.
	Servicios.UrlLauncher->Launched.Empty();
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetInfo/ButCortas")));
	ASSERT_EQ(Servicios.UrlLauncher->Launched.Num(), 1);
	EXPECT_EQ(Servicios.UrlLauncher->Launched[0], TEXT("http://regulador.prueba/Portal/Consultas/EE/PosicionesCortas.aspx?NIF=") +
	                                                  FGenericPlatformHttp::UrlEncode(Info->Valor.Textos[0]));

	// All news: a first page, a second one asked for by the wheel, pictures from the server.
	Hud->AbrirNoticias(nullptr, nullptr, -1);
	UUserWidNoticias* N = Hud->VentanasAbiertas.Last()->WindNoticias.Get();
	ASSERT_NE(N, nullptr);
	ASSERT_TRUE(Espera([N] { return N->ListaNoticias.Num() == 10; })) << "no first page";
	EXPECT_EQ(N->Valor.ISIN, TEXT("Todas"));
	// The wheel turns inside the condition, once per poll, because one turn may not reach the end
	// of the list. Two pages of ten make the 20.
	ASSERT_TRUE(Espera(
	    [N]
	    {
		    FUIDriver::Scroll(TEXT("WidgetVetanaPC/WidgetNoticias/ScrollMensajes"), -5.f);
		    return N->ListaNoticias.Num() == 20;
	    }))
	    << "no second page";
	ASSERT_TRUE(Espera(
	    [N]
	    {
		    // One picture is enough; the brush has a resource object only once an image is set on
		    // it.
		    return N->ListaNoticias.ContainsByPredicate(
		        [](const FFilaNoticia& F) { return F.Imagen && F.Imagen->GetBrush().GetResourceObject() != nullptr; });
	    }))
	    << "no picture arrived";
	// The wheel left the list scrolled down, and item #0 must be back in view to be clicked.
	ShellUtil::Hijo<UScrollBox>(N, TEXT("ScrollMensajes"))->ScrollToStart();
	FUIDriver::AdvanceTime(2.f / 60.f);
	Servicios.UrlLauncher->Launched.Empty();
	ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetVetanaPC/WidgetNoticias/VerticalBoxMensajes/#0/Border")));
	// Comparing whole arrays also proves that only one link was opened.
	EXPECT_EQ(Servicios.UrlLauncher->Launched, TArray<FString>({N->ListaNoticias[0].Enlace}));
	EXPECT_TRUE(N->ListaNoticias[0].Enlace.StartsWith(Url + TEXT("/Noticias/")));
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("noticias-servidor.png")));
}
