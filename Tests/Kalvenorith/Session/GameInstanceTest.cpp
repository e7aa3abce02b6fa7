/*
 * Checks the game instance's defaults, its server address setting, the back button and the windows
 * opened from notices, with no real interface behind it. A HUD subclass replaces the
 * window-opening calls with lines of text, and tests put it in the instance's HUD pointer by hand.
 * Several calls are made before a HUD is set, because the instance has to cope with having none.
 */
#include "SessionTestSupport.h"

#include "ChartWindows/UserWidgetVetana.h"
#include "Shell/HUDZendavo.h"

#include <gtest/gtest.h>

namespace
{
	// A HUD that notes which windows it was asked to open.
	class AHUDPrueba : public AHUDZendavo
	{
		DECLARE_KALV_CLASS(AHUDPrueba, AHUDZendavo)

	public:
		// One line for each window asked for, in call order, so a test can compare the whole
		// sequence at once.
		TArray<FString> Aperturas;

		int32 AbrirGrafico(AGraficoStockActor*, const FDatosGrafico* Valor, int32 Indice, int32 Id) override
		{
			// A null value is written as "-", so a call without data shows up in the comparison
			// instead of crashing the test.
			Aperturas.Add(FString::Printf(TEXT("Grafico %s %d %d"), Valor ? *Valor->ISIN : TEXT("-"), Indice, Id));
			return 0;
		}
		int32 AbrirForo(AGraficoStockActor*, const FDatosGrafico* Valor, int32 Indice) override
		{
			Aperturas.Add(FString::Printf(TEXT("Foro %s %d"), Valor ? *Valor->ISIN : TEXT("-"), Indice));
			return 0;
		}
		// The last number is not recorded, so a change in what is passed there goes unnoticed by
		// these tests.
		void AbrirTicks(AGraficoStockActor*, const FDatosGrafico* Valor, int32 Indice, int32) override
		{
			Aperturas.Add(FString::Printf(TEXT("Ticks %s %d"), Valor ? *Valor->ISIN : TEXT("-"), Indice));
		}
		void AbrirUsuario(int32 Indice, FString Nombre, int32 Id, int32 Seccion) override
		{
			Aperturas.Add(FString::Printf(TEXT("Usuario %d %s %d %d"), Indice, *Nombre, Id, Seccion));
		}
	};

	IMPLEMENT_KALV_CLASS(AHUDPrueba) {}

	// Fixed names and number let the expected lines tell which field a notice type uses: "ana 77"
	// comes from Texto2 and Numero, "pepe" from Plaza.
	FDatosAlarma Alarma(int32 Id, int32 Tipo, const TCHAR* Isin)
	{
		FDatosAlarma A;
		A.IdAlarma = Id;
		A.Tipo = Tipo;
		A.ISIN = Isin;
		A.Plaza = TEXT("pepe");
		A.Texto2 = TEXT("ana");
		A.Numero = 77;
		A.Grafico.ISIN = Isin;
		return A;
	}
}

TEST(GameInstance, FreshDefaults)
{
	FSesionDePrueba Sesion;
	UZendavoGameInstance* J = Sesion.Juego;
	EXPECT_EQ(J->InitJuego(), TEXT("ES0113900J37"));
	EXPECT_EQ(J->Modo, 7);
	EXPECT_EQ(J->VersionCliente, 112);
	EXPECT_EQ(J->PlazaDefecto, TEXT("55"));
	EXPECT_EQ(J->IndiceDefecto, TEXT("ES0SI0000005"));
	EXPECT_TRUE(J->AutoLogin);
	EXPECT_EQ(J->ServerID, -1);
	EXPECT_EQ(J->ZendavoVariables.ServerID, -1);
	// The instance starts with its own chart type, 2, while a bare struct has 4; changing the
	// struct's default must not be taken as changing the instance's.
	EXPECT_EQ(J->GraficoDefecto.TipoGrafico, 2);
	EXPECT_EQ(FGraficoDefectoDef().TipoGrafico, 4);
	EXPECT_EQ(J->VenGraficoIns.Fuente, 1);
	EXPECT_TRUE(J->Sin3D);
	EXPECT_FALSE(J->EsMovil);

	// Callable by name, as the Blueprint side does.
	FString Isin;
	// The return value is written through the pointer, so its type has to match the function's.
	EXPECT_TRUE(J->CallFunctionByName(FName(TEXT("InitJuego")), &Isin));
	EXPECT_EQ(Isin, TEXT("ES0113900J37"));
	for (const TCHAR* Nombre : {TEXT("Login"), TEXT("DeepLink"), TEXT("BotonAtras"), TEXT("CambioMapa"), TEXT("OcultoUsuario"),
	         TEXT("AcceptClicked"), TEXT("AcceptClickedPrivado")})
	{
		// Looks the names up without calling them: renaming one in C++ would compile but break
		// callers that use the name.
		EXPECT_NE(J->FindFunction(FName(Nombre)), nullptr) << FString(Nombre).ToUtf8();
	}
}

TEST(GameInstance, TheDataServerAddressIsASetting)
{
	const char* Anterior = std::getenv("KALV_SERVER_URL");
	// Copied before setenv, which may invalidate the pointer getenv gave.
	const std::string Guardado = Anterior ? Anterior : "";
	// Set before the object is created, since the new instance already carries the address. Both
	// trailing slashes are dropped, because paths bring their own.
	setenv("KALV_SERVER_URL", "https://datos.ejemplo:9000//", 1);
	EXPECT_TRUE(NewObject<UZendavoGameInstance>()->UrlServidor.Equals(TEXT("https://datos.ejemplo:9000"), ESearchCase::CaseSensitive));
	// A scheme other than http or https is refused and the local default is used instead.
	setenv("KALV_SERVER_URL", "ftp://no", 1);
	EXPECT_TRUE(NewObject<UZendavoGameInstance>()->UrlServidor.Equals(TEXT("http://127.0.0.1:8421"), ESearchCase::CaseSensitive));
	if (Anterior)
	{
		setenv("KALV_SERVER_URL", Guardado.c_str(), 1);
	}
	else
	{
		// A variable that was not set is removed again, not left as an empty string, so later
		// tests see the same environment.
		unsetenv("KALV_SERVER_URL");
	}
}

TEST(GameInstance, BotonAtras)
{
	FSesionDePrueba Sesion;
	UZendavoGameInstance* J = Sesion.Juego;
	EXPECT_EQ(J->BotonAtras(), 0);

	AHUDPrueba* Hud = NewObject<AHUDPrueba>();
	J->HUD = Hud;
	EXPECT_EQ(J->BotonAtras(), 0);
	UUserWidgetVetana* Maxima = NewObject<UUserWidgetVetana>();
	Maxima->Geometria.IsMaxiMini = 1;
	UUserWidgetVetana* Minima = NewObject<UUserWidgetVetana>();
	Minima->Geometria.IsMaxiMini = 2;
	// Neither state 1 nor state 2 counts as something to go back from, so the button reports 0,
	// not handled.
	Hud->VentanasAbiertas = {Maxima, Minima};
	EXPECT_EQ(J->BotonAtras(), 0);

	UUserWidgetVetana* Normal = NewObject<UUserWidgetVetana>();
	Hud->VentanasAbiertas.Add(Normal);
	// An open keyboard uses up the press: the result is 1 but the normal window keeps its state.
	// Hidden menus do the same further down.
	J->TecladoShow = true;
	EXPECT_EQ(J->BotonAtras(), 1);
	EXPECT_EQ(Normal->Geometria.IsMaxiMini, 0);
	J->TecladoShow = false;
	J->MenusOcultos = 1;
	EXPECT_EQ(J->BotonAtras(), 1);
	EXPECT_EQ(Normal->Geometria.IsMaxiMini, 0);
	J->MenusOcultos = 0;
	// With keyboard and menus out of the way the press reaches the window and takes it from 0 to
	// 2; the one in state 1 is left alone.
	EXPECT_EQ(J->BotonAtras(), 1);
	EXPECT_EQ(Normal->Geometria.IsMaxiMini, 2);
	EXPECT_EQ(Maxima->Geometria.IsMaxiMini, 1);
}

TEST(GameInstance, AcceptClickedOpensTheWindowOfEveryMatchingNotice)
{
	FSesionDePrueba Sesion;
	UZendavoGameInstance* J = Sesion.Juego;
	// No HUD and no notices yet: the click must simply do nothing.
	J->AcceptClicked(1);
	AHUDPrueba* Hud = NewObject<AHUDPrueba>();
	// Rooted so that garbage collection cannot take the HUD while the test still reads it;
	// released at the end.
	Hud->AddToRoot();
	J->HUD = Hud;
	// Identifier 1 appears twice, with types 0 and 5, so one click opens a chart and a ticks
	// window. Type 8 takes the user's number from the ISIN text, "42", and type 10 opens nothing.
	J->Alarmas = {Alarma(1, 0, TEXT("A")), Alarma(2, 4, TEXT("B")), Alarma(1, 5, TEXT("C")), Alarma(3, 7, TEXT("D")),
	    Alarma(4, 8, TEXT("42")), Alarma(5, 2, TEXT("E")), Alarma(6, 10, TEXT("F"))};
	J->AcceptClicked(99);
	EXPECT_TRUE(Hud->Aperturas.IsEmpty());
	J->AcceptClicked(1);
	J->AcceptClicked(2);
	J->AcceptClicked(3);
	J->AcceptClicked(4);
	J->AcceptClicked(5);
	J->AcceptClicked(6);
	J->AcceptClickedPrivado(TEXT("luis"), 9);
	const TArray<FString> Esperadas = {TEXT("Grafico A -1 0"), TEXT("Ticks C -1"), TEXT("Foro B -1"), TEXT("Usuario -1 ana 77 1"),
	    TEXT("Usuario -1 pepe 42 0"), TEXT("Grafico E -1 0"), TEXT("Usuario -1 luis 9 1")};
	EXPECT_EQ(Hud->Aperturas, Esperadas);
	Hud->RemoveFromRoot();
}

TEST(GameInstance, CambioMapaIgnoresItsArgumentAndDecodingNothingGivesNull)
{
	FSesionDePrueba Sesion;
	for (const int32 Mapa : {0, 5})
	{
		// Both fields are reset on each pass, otherwise the second would find the 3 left by the
		// first and prove nothing.
		Sesion.Juego->Modo = 7;
		Sesion.Juego->TipoWorkSpace = 0;
		Sesion.Juego->CambioMapa(Mapa);
		EXPECT_EQ(Sesion.Juego->Modo, 3);
		EXPECT_EQ(Sesion.Juego->TipoWorkSpace, 3);
	}
	EXPECT_EQ(Sesion.Juego->DecodificaImagen({}), nullptr);
	// Bytes that are no image must give null, just as an empty array does.
	EXPECT_EQ(Sesion.Juego->DecodificaImagen({1, 2, 3, 4, 5}), nullptr);
	Sesion.Juego->OcultoUsuario();
	EXPECT_EQ(Sesion.Juego->DistanciaCamara(nullptr), 0.0f);
}
