// The forum panel's rooms: the favourite room buttons, entering a room, the room list's reply and
// its rows' looks.
#include "ForoPrueba.h"

#include "Render2D/Texture2D.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidListaChat.h"
#include "UMG/UMG.h"

using namespace PruebaForo;

namespace
{
	// One room record of the room list's reply.
	struct FSalaPrueba
	{
		// The defaults make a complete rising room, so a test changes just the fields it is about.
		// The count and the change are text because the reply carries text; the change uses a
		// decimal comma.
		FString ISIN = TEXT("ES0113900J37");
		FString Nombre = TEXT("BANCO SANTANDER");
		FString Mensajes = TEXT("12");
		FString Cambio = TEXT("1,25");

		FString Campos() const
		{
			return ISIN + TEXT("[55[") + Nombre + TEXT("[SAN[") + Mensajes + TEXT("[") + Cambio + TEXT("[10:15[Hola a todos[ana[");
		}
	};

	// Builds the reply body: the number of rooms, then the records one after another with no
	// separator of their own, since Campos already ends in "[". The count is taken from the array,
	// so it agrees with the records that follow.
	FString ListaSalas(const TArray<FSalaPrueba>& Salas)
	{
		FString T = FString::Printf(TEXT("%d["), Salas.Num());
		for (const FSalaPrueba& S : Salas)
		{
			T += S.Campos();
		}
		return T;
	}

	// Fixture with three favourites whose last price equals the previous one. Tests open the panel
	// with General, answer its pending request, and then read the child widgets by name through
	// Boton and Color.
	class FSalas : public FForoPrueba
	{
	protected:
		void SetUp() override
		{
			// GoogleTest calls only the overriding SetUp, so the base one must be called here, and
			// before Juego is used below.
			FForoPrueba::SetUp();
			// The order matters: Favoritos[0] is SAN, [1] SAB and [2] DAX, and the tests address
			// buttons by these positions.
			const TCHAR* const Codigos[][3] = {{TEXT("ES0113900J37"), TEXT("SAN"), TEXT("BANCO SANTANDER")},
			    {TEXT("ES0113860A34"), TEXT("SAB"), TEXT("BANCO SABADELL")}, {TEXT("DE0008469008"), TEXT("DAX"), TEXT("DAX 40")}};
			for (const auto& C : Codigos)
			{
				FDatosGrafico F = PruebaShell::Valor(C[0], C[1]);
				F.NombreLargo = C[2];
				// Equal prices give a change of zero, so a test that sets Ultimo to 11 against 10
				// gets exactly 10 percent.
				F.Ultimo = 10.f;
				F.Anterior = 10.f;
				Juego->Favoritos.Add(F);
			}
		}

		// The forum of all values, on its room list, its request still unanswered.
		UUserWidChat* General()
		{
			Hud->AbrirForo(nullptr, nullptr, -1);
			// The panel just opened is the last entry of the open windows.
			UUserWidChat* Chat = Hud->VentanasAbiertas.Last()->WindChat.Get();
			// An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be
			// used in a function that returns one. A caller that must stop on null asserts it
			// again.
			EXPECT_NE(Chat, nullptr);
			return Chat;
		}

		static UUserWidget* Boton(const UUserWidChat* Chat, int32 N)
		{
			// N counts from zero like Favoritos, while the widgets are named from one: N = 0 finds
			// BotonChatSelec1.
			return ShellUtil::Hijo<UUserWidget>(Chat, *FString::Printf(TEXT("BotonChatSelec%d"), N + 1));
		}

		static FLinearColor Color(const UUserWidget* W, const TCHAR* Nombre)
		{
			const UTextBlock* T = Cast<UTextBlock>(HijoDe(W, Nombre));
			// A missing text block gives a colour with zero alpha, which cannot equal a colour
			// from Bytes, whose alpha is 1. A wrong widget name therefore fails the comparison
			// instead of crashing.
			return T ? T->GetColorAndOpacity().GetSpecifiedColor() : FLinearColor::Transparent;
		}

		// Divides each byte by 255 directly, with no sRGB conversion: 80 becomes about 0.314.
		// Converting from FColor would give other linear values and the comparisons would fail.
		static FLinearColor Bytes(float R, float G, float B) { return FLinearColor(R / 255.f, G / 255.f, B / 255.f, 1.f); }
	};
}

// Follows one list from the request to its rows: the address asked, the loading border, the
// running total, then each row's change class, colours and hover. It ends with a new message's
// count and with replies that must leave the total alone.
TEST_F(FSalas, TheRoomListAsksForListAndShowsEachRoomWithItsChangeClass)
{
	UUserWidChat* Chat = General();
	ASSERT_NE(Chat, nullptr);
	EXPECT_EQ(Chat->TipoLista, 20);
	EXPECT_EQ(Chat->ISIN, TEXT("Lista"));
	EXPECT_TRUE(Visible(Chat, TEXT("BorderCargando")));
	const TArray<FString> Lista = Pedidas(TEXT("Tipo=20"));
	// Exactly one request: opening the panel must not ask for the list twice.
	ASSERT_EQ(Lista.Num(), 1);
	EXPECT_EQ(Lista[0], TEXT("http://datos.prueba/ForoUnreal?Tipo=20&ISIN=Lista&Plaza=55&IdMen=0&IdUser=42"));
	FSalaPrueba Sube;
	FSalaPrueba Igual;
	Igual.ISIN = TEXT("ES0113860A34");
	Igual.Cambio = TEXT("0,00");
	Igual.Mensajes = TEXT("1.234");
	FSalaPrueba Baja;
	// Path characters around a code, so that the logo check further down has a row whose code must
	// not become an asset name.
	Baja.ISIN = TEXT("../Otra/M_ES0113900J37");
	Baja.Cambio = TEXT("-2,10");
	// A starting value that the reply must replace, not add to: the total expected is 1258, not
	// 1263.
	Juego->MensajesHoy = 5;
	ASSERT_TRUE(Responde(TEXT("Tipo=20"), ListaSalas({Sube, Igual, Baja})));
	EXPECT_FALSE(Visible(Chat, TEXT("BorderCargando")));
	ASSERT_EQ(Chat->FilasSalas.Num(), 3);
	EXPECT_EQ(Juego->MensajesHoy, 12 + 1234 + 12) << "the counts' running total, thousands dot read";
	struct FCaso
	{
		int32 Fila;
		int32 Tendencia;
		const TCHAR* Texto;
		FLinearColor Claro;
		FLinearColor Oscuro;
	};
	// One row per sign of the change: 1,25 is class 0 in green, 0,00 is class 1 in blue or cyan,
	// and -2,10 is class 2 in red. The percentage text keeps the reply's comma and gains brackets
	// and the percent sign.
	const FCaso Casos[] = {
	    {0, 0, TEXT("(1,25%)"), Bytes(0, 80, 0), Bytes(20, 190, 20)},
	    {1, 1, TEXT("(0,00%)"), Bytes(0, 0, 255), Bytes(0, 255, 255)},
	    {2, 2, TEXT("(-2,10%)"), Bytes(205, 0, 0), Bytes(255, 10, 10)},
	};
	for (const FCaso& C : Casos)
	{
		UUserWidListaChat* Fila = Chat->FilasSalas[C.Fila].Get();
		EXPECT_EQ(Fila->Tendencia, C.Tendencia) << C.Fila;
		EXPECT_EQ(TextoDe(Fila, TEXT("ChatPorcentaje")), C.Texto);
		EXPECT_EQ(Color(Fila, TEXT("ChatPorcentaje")), C.Claro) << C.Fila;
		// The light colour is checked before this call because the row stays dark afterwards; the
		// check after the hover therefore expects the dark colour again.
		Fila->AplicaTemaOscuro();
		EXPECT_EQ(Color(Fila, TEXT("ChatPorcentaje")), C.Oscuro) << C.Fila;
		// Leaving the row restores its look after the hover's tint.
		Fila->OnMouseEnterBlu(FGeometry(), FPointerEvent());
		EXPECT_NE(
		    Cast<UButton>(HijoDe(Fila, TEXT("BorderClick")))->GetStyle().Hovered.TintColor.GetSpecifiedColor(), FLinearColor(0, 0, 0, 1));
		Fila->OnMouseLeaveBlu(FGeometry(), FPointerEvent());
		EXPECT_EQ(
		    Cast<UButton>(HijoDe(Fila, TEXT("BorderClick")))->GetStyle().Hovered.TintColor.GetSpecifiedColor(), FLinearColor(0, 0, 0, 1));
		EXPECT_EQ(Color(Fila, TEXT("ChatPorcentaje")), C.Oscuro);
	}
	const UUserWidListaChat* Primera = Chat->FilasSalas[0].Get();
	EXPECT_EQ(TextoDe(Primera, TEXT("ChatName")), TEXT("BANCO SANTANDER"));
	EXPECT_EQ(TextoDe(Primera, TEXT("TextUserName")), TEXT("ana"));
	EXPECT_EQ(TextoDe(Primera, TEXT("TextMesaje")), TEXT("Hola a todos"));
	// Reads the object behind the row's image brush; null means that no texture was set.
	const auto Logo = [](const UUserWidListaChat* F)
	{ return Cast<UImage>(HijoDe(F, TEXT("ImageValor")))->GetBrush().GetResourceObject(); };
	ASSERT_NE(Logo(Primera), nullptr) << "a value's own logo";
	EXPECT_EQ(Cast<UImage>(HijoDe(Primera, TEXT("ImageValor")))->GetBrush().ImageSize, FVector2D(50, 50));
	EXPECT_EQ(Logo(Chat->FilasSalas[2].Get()), nullptr) << "a code that is no plain code names no asset";

	// A new message of a room counts on its row, written without separators.
	FMensajeForo Nuevo;
	// Lower case on purpose: the message must still find the room listed as ES0113860A34. Its
	// shown 1.234 becomes 1235, and the first row keeps its 12.
	Nuevo.ISIN = TEXT("es0113860a34");
	Chat->ActualizarNumMensajes(Nuevo);
	EXPECT_EQ(TextoDe(Chat->FilasSalas[1].Get(), TEXT("ChatNumMensajes")), TEXT("1235"));
	EXPECT_EQ(TextoDe(Chat->FilasSalas[0].Get(), TEXT("ChatNumMensajes")), TEXT("12"));

	// A short or refused reply builds no rows and leaves the day's count.
	for (const auto& [Cuerpo, Codigo] : {std::pair<FString, int32>(TEXT("0["), 200), std::pair<FString, int32>(ListaSalas({Sube}), 500)})
	{
		// Asks again, so that there is a pending request for Responde to answer in each round.
		Chat->ButLista();
		ASSERT_TRUE(Responde(TEXT("Tipo=20"), Cuerpo, Codigo));
		EXPECT_TRUE(Chat->FilasSalas.IsEmpty()) << Codigo;
		// 1258 is the total of the first reply, 12 + 1234 + 12. The refused reply carries a
		// well-formed room worth 12, so this also shows that the status is looked at, not just the
		// body.
		EXPECT_EQ(Juego->MensajesHoy, 1258);
	}
}

// The limit concerns the rows, not the counting: rooms beyond the tenth get no row but still add
// to the day's messages.
TEST_F(FSalas, InHomeModeTenOfFourteenRoomsAreKeptAndAllOfThemCount)
{
	UUserWidChat* Chat = General();
	ASSERT_NE(Chat, nullptr);
	// The mode and the panel size are set before the list is asked for again, so that the rows are
	// built with both in place.
	Chat->ModoHome = 1;
	Juego->ZendavoVariables.GrafTamaYHome = 700;
	Chat->ButLista();
	TArray<FSalaPrueba> Salas;
	// SetNum default-constructs the new elements, so there are fourteen equal rooms with 12
	// messages each. Sharing one code does not merge them.
	Salas.SetNum(14);
	ASSERT_TRUE(Responde(TEXT("Tipo=20"), ListaSalas(Salas)));
	ASSERT_EQ(Chat->FilasSalas.Num(), 10);
	EXPECT_EQ(Cast<UPanelWidget>(HijoDe(Chat, TEXT("VerticalBoxLista")))->GetChildrenCount(), 10);
	// 14 * 12 = 168; counting just the ten rows kept would give 120.
	EXPECT_EQ(Juego->MensajesHoy, 14 * 12);
	EXPECT_FALSE(Visible(Chat->FilasSalas[0].Get(), TEXT("HorizontalBoxMen"))) << "a short home panel hides the details";
	Chat->OcultaDetallesLista(false);
	// The last row is the one checked, to show that the call reaches beyond the first.
	EXPECT_TRUE(Visible(Chat->FilasSalas[9].Get(), TEXT("HorizontalBoxMen")));
}

TEST_F(FSalas, ARowsFontsFollowTheTextSizeTheHomePanelAndA3DPanelOnATouchDevice)
{
	struct FCaso
	{
		int32 Tamano;
		int32 Home;
		bool bMovil3D;
		int32 Titulo, Detalle, Mensaje;
	};
	// Title and message share a size and the detail is one smaller. Without adjustment the title
	// is 12 for text size 1 and 11 for size 0; size 2 starts from 11 too, as 11 + 2 gives the 13
	// of the last case.
	const FCaso Casos[] = {{1, 0, false, 12, 11, 12}, {0, 0, false, 11, 10, 11}, {1, 1, false, 11, 10, 11}, {0, 1, false, 10, 9, 10},
	    {1, 0, true, 14, 13, 14}, {2, 0, true, 13, 12, 13}};
	for (const FCaso& C : Casos)
	{
		int32 T = 0, D = 0, M = 0;
		// The home panel is tested first, so its -1 would win over the +2 of a 3D panel on a touch
		// device.
		const int32 Ajuste = C.Home == 1 ? -1 : (C.bMovil3D ? 2 : 0);
		UUserWidListaChat::Tamanos(C.Tamano, Ajuste, T, D, M);
		EXPECT_EQ(T, C.Titulo);
		EXPECT_EQ(D, C.Detalle);
		EXPECT_EQ(M, C.Mensaje);
	}
	// Through a row: the home panel's adjustment wins over the size mode.
	UUserWidChat* Chat = General();
	ASSERT_TRUE(Responde(TEXT("Tipo=20"), ListaSalas({FSalaPrueba()})));
	UUserWidListaChat* Fila = Chat->FilasSalas[0].Get();
	Fila->ModoHome = 1;
	Fila->TamanoTexto = 1;
	Fila->AplicaTamano();
	// Text size 1 starts at 12 for the name and 11 for the hour; the home panel takes one from
	// both, giving 11 and 10.
	EXPECT_EQ(Cast<UTextBlock>(HijoDe(Fila, TEXT("ChatName")))->GetFont().Size, 11);
	EXPECT_EQ(Cast<UTextBlock>(HijoDe(Fila, TEXT("TextHora")))->GetFont().Size, 10);
}

// Prepares the favourites before the panel opens, since the buttons are filled then. The texts can
// be read at once, but the colour of the change is applied by the next NativeTick, so the test
// ticks by hand.
TEST_F(FSalas, TheFavouriteButtonsShowNameChangeAndUnseenCountAndTakeTheirColourNextTick)
{
	Juego->Favoritos[0].Ultimo = 11.f;
	Juego->Favoritos[1].Ultimo = 9.f;
	// A previous price of zero cannot be divided by; the button must show 0.00% instead.
	Juego->Favoritos[2].Anterior = 0.f;
	Juego->Favoritos[1].MensajesNuevos = 3;
	// A changed copy, so that Favoritos[0] keeps its short name. It becomes entry 3, and with the
	// six copies added below there are 3 + 1 + 6 = 10 favourites.
	FDatosGrafico SinNombre = Juego->Favoritos[0];
	SinNombre.Nombre.Reset();
	Juego->Favoritos.Add(SinNombre);
	for (int32 I = 0; I < 6; ++I)
	{
		Juego->Favoritos.Add(Juego->Favoritos[0]);
	}
	ASSERT_EQ(Juego->Favoritos.Num(), 10);
	UUserWidChat* Chat = General();
	ASSERT_NE(Chat, nullptr);
	EXPECT_EQ(Chat->BotonesSala.Num(), 9) << "ten favourites, nine buttons";
	EXPECT_EQ(TextoDe(Boton(Chat, 0), TEXT("TexValor")), TEXT("SAN"));
	EXPECT_EQ(TextoDe(Boton(Chat, 0), TEXT("TextPor")), TEXT("10.00%"));
	EXPECT_EQ(TextoDe(Boton(Chat, 1), TEXT("TextPor")), TEXT("-10.00%"));
	EXPECT_EQ(TextoDe(Boton(Chat, 2), TEXT("TextPor")), TEXT("0.00%")) << "no previous close, no change";
	EXPECT_TRUE(Visible(Boton(Chat, 1), TEXT("TextMensas")));
	EXPECT_EQ(TextoDe(Boton(Chat, 1), TEXT("TextMensas")), TEXT("3"));
	EXPECT_FALSE(Visible(Boton(Chat, 0), TEXT("BorderChat")));
	EXPECT_EQ(HijoDe(Boton(Chat, 3), TEXT("ButChat"))->GetVisibility(), ESlateVisibility::Hidden) << "no short name, no button";
	const FLinearColor Marcador = Bytes(189, 195, 199);
	// Before the tick the change has a neutral grey; the green and red appear only after it.
	EXPECT_EQ(Color(Boton(Chat, 0), TEXT("TextPor")), Marcador);
	Chat->NativeTick(FGeometry(), 1.f / 60.f);
	EXPECT_EQ(Color(Boton(Chat, 0), TEXT("TextPor")), Bytes(0, 100, 1));
	EXPECT_EQ(Color(Boton(Chat, 1), TEXT("TextPor")), Bytes(255, 0, 0));
	// Unchanged: cyan in the dark colours, blue in the light ones, for a change shown anew.
	for (const int32 Oscuro : {1, 0})
	{
		// Dark uses button 6 and light uses button 5. Each round needs a button whose change
		// differs from what it last showed, because an unchanged one keeps its colour.
		const int32 N = 5 + Oscuro;
		Juego->Favoritos[N].Ultimo = Juego->Favoritos[N].Anterior;
		Chat->Dark = Oscuro;
		Chat->RellenarBotonFavorito(N);
		Chat->NativeTick(FGeometry(), 1.f / 60.f);
		EXPECT_EQ(Color(Boton(Chat, N), TEXT("TextPor")), Oscuro ? Bytes(0, 255, 255) : Bytes(0, 0, 255)) << Oscuro;
	}
	// The same change shown again keeps its colour.
	Chat->Dark = 0;
	Chat->RellenarBotonFavorito(0);
	Chat->NativeTick(FGeometry(), 1.f / 60.f);
	EXPECT_EQ(Color(Boton(Chat, 0), TEXT("TextPor")), Bytes(0, 100, 1));
	// A second set-up appends nothing beyond the first nine.
	Chat->CrearBotonesFavoritos();
	EXPECT_EQ(Chat->BotonesSala[0].Get(), Boton(Chat, 0));
}

// Runs the room buttons in sequence on one panel, so each case starts from the room the previous
// one left. The input hint, the code and the request are checked per case, the counts and tints at
// the end.
TEST_F(FSalas, EnteringARoomSetsItsValueAsksForItsMessagesOnceAndClearsItsCount)
{
	UUserWidChat* Chat = General();
	ASSERT_NE(Chat, nullptr);
	Juego->Favoritos[1].MensajesNuevos = 4;
	struct FCaso
	{
		const TCHAR* Boton;
		const TCHAR* ISIN;
		const TCHAR* Pista;
		const TCHAR* Pedida; // null: nothing asked
	};
	// The order of the cases matters: the second repeats the room of the first, and the last
	// enters favourite 0, which the tint checks after the loop rely on.
	const FCaso Casos[] = {
	    {TEXT("OnButChat2"), TEXT("ES0113860A34"), TEXT("Escriba en BANCO SABADELL"),
	        TEXT("http://datos.prueba/ForoUnreal?Tipo=0&ISIN=ES0113860A34&Plaza=55&IdMen=0&IdUser=42")},
	    // The room already shown: its button refreshed and its count cleared, nothing asked.
	    {TEXT("OnButChat2"), TEXT("ES0113860A34"), TEXT("Escriba en BANCO SABADELL"), nullptr},
	    {TEXT("OnButChat0"), TEXT("Todos"), TEXT("Escriba en IBEX 35"),
	        TEXT("http://datos.prueba/ForoUnreal?Tipo=0&ISIN=Todos&Plaza=55&IdMen=0&IdUser=42")},
	    {TEXT("OnButChat1"), TEXT("ES0113900J37"), TEXT("Escriba en BANCO SANTANDER"),
	        TEXT("http://datos.prueba/ForoUnreal?Tipo=0&ISIN=ES0113900J37&Plaza=55&IdMen=0&IdUser=42")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Boton).ToUtf8());
		// Forgets earlier requests, so the addresses gathered below belong to this button alone.
		Transporte->Reset();
		// The handler is called by its name, which lets the table choose it; a name that is not
		// found fails the case.
		ASSERT_TRUE(Chat->CallFunctionByNameWithArguments(C.Boton));
		EXPECT_EQ(Chat->ISIN, C.ISIN);
		EXPECT_EQ(Cast<UEditableTextBase>(HijoDe(Chat, TEXT("TextEnviarChat1")))->GetHintText().ToString(), C.Pista);
		const TArray<FString> Urls = Pedidas(TEXT("/ForoUnreal"));
		if (C.Pedida)
		{
			ASSERT_EQ(Urls.Num(), 1);
			EXPECT_EQ(Urls[0], C.Pedida);
			EXPECT_EQ(Chat->TipoLista, 0);
		}
		else
		{
			EXPECT_TRUE(Urls.IsEmpty());
		}
	}
	// The 4 set at the start was cleared by entering the room with OnButChat2.
	EXPECT_EQ(Juego->Favoritos[1].MensajesNuevos, 0);
	EXPECT_FALSE(Visible(Boton(Chat, 1), TEXT("TextMensas")));
	EXPECT_EQ(Chat->Valor.NombreLargo, TEXT("BANCO SANTANDER"));
	// The chosen button's tint, the others' plain.
	const auto Tinta = [](const UUserWidget* W, const TCHAR* Nombre)
	{ return Cast<UButton>(HijoDe(W, Nombre))->GetStyle().Normal.TintColor.GetSpecifiedColor(); };
	// OnButChat1 ran last, so favourite 0 carries the grey tint. ButChat0, the button for all
	// values, is a child of the panel itself and not one of the numbered favourite widgets.
	EXPECT_EQ(Tinta(Boton(Chat, 0), TEXT("ButChat")), FLinearColor(0.7f, 0.7f, 0.7f, 1.f));
	EXPECT_EQ(Tinta(Boton(Chat, 1), TEXT("ButChat")), FLinearColor(1.f, 1.f, 1.f, 1.f));
	EXPECT_EQ(Tinta(Chat, TEXT("ButChat0")), FLinearColor(1.f, 1.f, 1.f, 1.f));
}

// Clicking a row must add a window and leave the list's own window open, hence the count of
// windows before and after. The new panel takes both the code and the long name from the room's
// record.
TEST_F(FSalas, ARoomRowOpensItsForum)
{
	UUserWidChat* Chat = General();
	ASSERT_TRUE(Responde(TEXT("Tipo=20"), ListaSalas({FSalaPrueba()})));
	const int32 Antes = Hud->VentanasAbiertas.Num();
	Chat->FilasSalas[0]->BorderClick();
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), Antes + 1);
	const UUserWidChat* Foro = Hud->VentanasAbiertas.Last()->WindChat.Get();
	ASSERT_NE(Foro, nullptr);
	EXPECT_EQ(Foro->ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(Foro->Valor.NombreLargo, TEXT("BANCO SANTANDER"));
}
