/*
 * Drives the search window for values and users with typed texts, hand-written replies and picked
 * rows, and checks what it sends, draws and opens. A search waits in Transporte until the test
 * answers it; the reply then becomes FilasValores or FilasUsuarios, so rows can be read only after
 * Responde. SeleccionaValor gives the chosen value to the window's owner if one was set, and
 * otherwise acts by Modo. Picks in the HUD's windows also feed the recent lists, kept as JSON text
 * in Juego. Replies are plain text: a count and then the fields, each closed by "[".
 */
#include "Chart/GraficoStockActor.h"
#include "Market/UserWidBuscar.h"
#include "Market/UserWidBuscarRow.h"
#include "Market/UserWidBuscarUserRow.h"
#include "Market/UserWidMalla.h"
#include "Portfolio/UserWidDialogoComprar.h"
#include "Scene/ActorTicker.h"
#include "Scene/MeshCotizacion.h"
#include "Shell/ShellUtil.h"
#include "ShellTestSupport.h"
#include "Social/UserWidFoto.h"
#include "Json/JsonObjectConverter.h"

namespace
{
	using PruebaShell::Valor;

	// One value record of a search reply.
	FString Registro(const TCHAR* Nombre, const TCHAR* Ticker, const TCHAR* Dif, const TCHAR* ISIN, const TCHAR* Plaza)
	{
		// The last field is closed by "[" too, so records can be joined one after another with
		// nothing between them.
		return FString::Printf(TEXT("%s[%s[%s[%s[%s["), Nombre, Ticker, Dif, ISIN, Plaza);
	}

	// Fixture for the search tests. Replies are written by hand instead of coming from a server,
	// so a test can choose their order, status and faults. The windows come either from the HUD,
	// through Abre, or from Crea when a mode or an owner has to be set first.
	class FBuscar : public FEscritorioPrueba
	{
	protected:
		void SetUp() override
		{
			FEscritorioPrueba::SetUp();
			// A fixed host lets a test compare a whole address.
			Juego->UrlServidor = TEXT("http://datos.prueba");
		}

		// The HUD's search window of that mode, shown.
		UUserWidBuscar* Abre(int32 Modo)
		{
			// Any mode other than 1 opens the value search. A window that is not found is reported
			// here but the test goes on, so callers check the result for null.
			Modo == 1 ? Hud->ButBuscarUsuario() : Hud->ButBuscarValor();
			FUIDriver::AdvanceTime(1.f / 60.f);
			UUserWidBuscar* B = FUIDriver::Find<UUserWidBuscar>(TEXT("WidgetBuscarValor"));
			EXPECT_NE(B, nullptr);
			return B;
		}

		// A window of that mode made here, shown on the viewport, before anyone types.
		UUserWidBuscar* Crea(int32 Modo, const TFunction<void(UUserWidBuscar&)>& Prepara = nullptr)
		{
			// The window is built from its class and not asked of the HUD, because Modo and the
			// owner have to be in place before it is shown. A class that fails to load gives null,
			// reported below.
			UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetBuscarValor.WidgetBuscarValor_C"));
			UUserWidBuscar* B = Clase ? CreateWidget<UUserWidBuscar>(Hud->GetWorld(), Clase) : nullptr;
			EXPECT_NE(B, nullptr);
			if (B)
			{
				B->Modo = Modo;
				// Runs before AddToViewport, so the window already knows its owner when it
				// appears; the keyboard focus of a 3D owner's window is checked on that basis.
				// With no function given, the TFunction is empty and tests false.
				if (Prepara)
				{
					Prepara(*B);
				}
				B->AddToViewport(0);
				FUIDriver::AdvanceTime(1.f / 60.f);
			}
			return B;
		}

		void CierraVentanas()
		{
			// Goes over a copy, because closing a window can take it out of VentanasAbiertas
			// during the loop.
			for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
			{
				V->ButCerrar();
			}
			FUIDriver::AdvanceTime(1.f / 60.f);
		}

		// The searches sent, newest last, as "kind text".
		TArray<FString> Buscados() const
		{
			TArray<FString> B;
			for (const FHttpTestRequest& R : Transporte->Requests())
			{
				// Looks through answered requests as well as pending ones, and other kinds of
				// request are left out. The parameter comes back decoded: "%26" in the address
				// reads as "&" here.
				const FString Tipo = R.GetURLParameter(TEXT("Tipo"));
				if (Tipo == TEXT("BuVa") || Tipo == TEXT("BuUs"))
				{
					B.Add(Tipo + TEXT(" ") + R.GetURLParameter(TEXT("Buscar")));
				}
			}
			return B;
		}

		// Answers the newest search still waiting.
		void Responde(int32 Codigo, const FString& Cuerpo)
		{
			const TArray<int32> Pendientes = Transporte->PendingIndices();
			// A failed assertion leaves just this helper, so the calling test goes on and its own
			// checks on the rows have to catch the rest.
			ASSERT_FALSE(Pendientes.IsEmpty());
			// Answers the last pending request of whatever kind. A test that has other traffic
			// waiting must take care that the search was sent last.
			Transporte->Respond(Pendientes.Last(), Codigo, Cuerpo);
			FUIDriver::AdvanceTime(1.f / 60.f);
		}

		static TArray<FString> Tickers(const UUserWidBuscar* B)
		{
			TArray<FString> T;
			for (const UUserWidBuscarRow* F : B->FilasValores)
			{
				// Datos.Nombre holds the ticker; the long name is in Datos.NombreLargo.
				T.Add(F->Datos.Nombre);
			}
			return T;
		}

		// A reply of N Madrid values named V0 ... in that order.
		static FString Valores(int32 N, int32 Desde = 0)
		{
			// Desde shifts the numbering so that two replies can be told apart. Valores(2, 30)
			// gives "2[" followed by the records "Valor 30 SA[V30[0,00[ES0000000030[55[" and
			// "Valor 31 SA[V31[0,00[ES0000000031[55[".
			FString T = FString::FromInt(N) + TEXT("[");
			for (int32 I = Desde; I < Desde + N; ++I)
			{
				T += Registro(*FString::Printf(TEXT("Valor %d SA"), I), *FString::Printf(TEXT("V%d"), I), TEXT("0,00"),
				    *FString::Printf(TEXT("ES%010d"), I), TEXT("55"));
			}
			return T;
		}

		static FString TextoDe(UUserWidget* W, const TCHAR* Nombre)
		{
			const UTextBlock* T = ShellUtil::Hijo<UTextBlock>(W, Nombre);
			return T ? T->GetText().ToString() : TEXT("<none>");
		}

		static FLinearColor ContenidoDe(UUserWidget* W, const TCHAR* Nombre)
		{
			const UBorder* B = ShellUtil::Hijo<UBorder>(W, Nombre);
			return B ? B->GetContentColorAndOpacity() : FLinearColor(0, 0, 0, 0);
		}
	};
}

TEST_F(FBuscar, EveryKeystrokeSendsOneEncodedSearchAndAnEmptyTextNone)
{
	UUserWidBuscar* B = Abre(0);
	ASSERT_NE(B, nullptr);
	// Drops what opening the window may have sent, so the counts below are about typing alone.
	Transporte->Reset();
	// Chosen for its characters: one takes two bytes in UTF-8, and the blanks and the "&" would
	// break an address if sent raw.
	const FString Texto = TEXT("Ibé & c");
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetBuscarValor/TextBuscarValor"), Texto));
	// Seven characters make seven searches. The texts that end in a blank are sent as they are,
	// without trimming.
	EXPECT_EQ(Buscados(), (TArray<FString>{TEXT("BuVa I"), TEXT("BuVa Ib"), TEXT("BuVa Ibé"), TEXT("BuVa Ibé "), TEXT("BuVa Ibé &"),
	                          TEXT("BuVa Ibé & "), TEXT("BuVa Ibé & c")}));
	// The text travels encoded as UTF-8: no blank, no "&" of its own in the address.
	const FHttpTestRequest& Ultima = *Transporte->Last();
	// The accented letter becomes its two bytes %C3%A9, a blank becomes %20 and not "+", and the
	// "&" becomes %26.
	EXPECT_EQ(Ultima.Url, TEXT("http://datos.prueba/ValoresPidoUnreal?Tipo=BuVa&Buscar=Ib%C3%A9%20%26%20c"));
	EXPECT_EQ(Ultima.Verb, TEXT("GET"));
	EXPECT_EQ(Ultima.GetHeader(TEXT("User-Agent")), TEXT("X-UnrealEngine-Agent"));
	EXPECT_EQ(Ultima.GetHeader(TEXT("Content-Type")), TEXT("application/x-www-form-urlencoded"));
	EXPECT_EQ(Ultima.GetURLParameter(TEXT("Uk")), FString()) << "a search carries no session";
	EXPECT_EQ(Vis(B, TEXT("BorderNoDatos")), ESlateVisibility::Collapsed);
	// Emptying the box asks for nothing more.
	const int32 Enviadas = Transporte->Num();
	for (int32 I = 0; I < Texto.Len(); ++I)
	{
		FUIDriver::PressKey(EKeys::BackSpace);
	}
	// Seven backspaces leave texts of 6, 5, 4, 3, 2, 1 and 0 characters. The first six are
	// searched and the empty one is not, so the count grows by 7 - 1 = 6 and the last search is
	// for "I".
	EXPECT_EQ(Transporte->Num(), Enviadas + Texto.Len() - 1);
	EXPECT_EQ(Buscados().Last(), TEXT("BuVa I"));
	// The user search is found under the same widget name, so the value window has to go before
	// the next one opens.
	B->RemoveFromParent();

	// The user search asks for users; a mode that is neither asks for nothing.
	UUserWidBuscar* U = Abre(1);
	ASSERT_NE(U, nullptr);
	Transporte->Reset();
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetBuscarValor/TextBuscarValor"), TEXT("jo")));
	EXPECT_EQ(Buscados(), (TArray<FString>{TEXT("BuUs j"), TEXT("BuUs jo")}));
	// The mode is changed on the live window and the text handler is called directly; it has to
	// look at Modo on each change and not only when the window is built.
	U->Modo = 7;
	Transporte->Reset();
	U->OnLoginTextChanged(FText::FromString(TEXT("ana")));
	EXPECT_EQ(Transporte->Num(), 0);
}

TEST_F(FBuscar, BothRepliesAreReadIntoRows)
{
	UUserWidBuscar* B = Abre(0);
	ASSERT_NE(B, nullptr);
	// Calls the search directly instead of typing, so the box stays empty and exactly one request
	// goes out.
	B->BuscarValores(TEXT("ban"));
	// The first two records are complete and the third stops after its ticker, so its change, ISIN
	// and Plaza are missing.
	Responde(200, TEXT("3[") + Registro(TEXT("Banco Santander SA"), TEXT("SAN"), TEXT("1,5"), TEXT("ES0113900J37"), TEXT("55")) +
	                  Registro(TEXT("Bankinter SA"), TEXT("BKT"), TEXT("-0,75"), TEXT("ES0113679I37"), TEXT("55")) +
	                  TEXT("Bank of America[BAC["));
	ASSERT_EQ(B->FilasValores.Num(), 3) << "a record cut short still makes its row";
	UUserWidBuscarRow* San = B->FilasValores[0];
	EXPECT_EQ(San->Datos.ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(San->Datos.NombreLargo, TEXT("Banco Santander SA"));
	EXPECT_EQ(TextoDe(San, TEXT("TextTicker")), TEXT("SAN"));
	EXPECT_EQ(TextoDe(San, TEXT("TextNombre")), TEXT("Banco Santander SA"));
	EXPECT_EQ(TextoDe(San, TEXT("TextMercado")), TEXT("ESP"));
	// The change is read with a decimal comma and written with two decimals: "1,5" becomes
	// "1,50%". Its sign picks the colour of the border, ColorSube here and ColorBaja for the -0,75
	// below.
	EXPECT_EQ(TextoDe(San, TEXT("TextDif")), TEXT("1,50%"));
	EXPECT_EQ(ContenidoDe(San, TEXT("BorderDif")), FLinearColor(Juego->ColorSube));
	EXPECT_EQ(TextoDe(B->FilasValores[1], TEXT("TextDif")), TEXT("-0,75%"));
	EXPECT_EQ(ContenidoDe(B->FilasValores[1], TEXT("BorderDif")), FLinearColor(Juego->ColorBaja));
	EXPECT_EQ(B->FilasValores[2]->Datos.ISIN, FString()) << "fields the text lacks come out empty";
	// The rows follow the layout's two headers, with their places and parities.
	UPanelWidget* Lista = ShellUtil::Hijo<UPanelWidget>(B, TEXT("ScrollValores"));
	ASSERT_EQ(Lista->GetChildrenCount(), 5);
	EXPECT_EQ(Lista->GetChildAt(0), ShellUtil::Hijo(B, TEXT("GridPanel")));
	for (int32 I = 0; I < 3; ++I)
	{
		EXPECT_EQ(Lista->GetChildAt(I + 2), B->FilasValores[I].Get());
		EXPECT_EQ(B->FilasValores[I]->Indice, I);
		// The parities run 0, 1, 0; the rows use them to alternate their background.
		EXPECT_EQ(B->FilasValores[I]->Paridad, I % 2);
	}

	// A short reply and a count of none leave the value list empty; a user reply leaves both empty.
	struct FCaso
	{
		const char* Que;
		int32 Tipo;
		FString Cuerpo;
		int32 Valores;
		int32 Usuarios;
	};
	// The leading count does not make rows by itself: "40[" with nothing after it gives none. A
	// user record has five fields: name, id, avatar, state and place. State "1" shows the user as
	// connected together with the place; for the second user the state field holds a text, and
	// that text is shown instead of the place.
	const FCaso Casos[] = {
	    {"no values", 0, TEXT("0["), 0, 0},
	    {"an empty body", 0, TEXT(""), 0, 0},
	    {"a count with no records", 0, TEXT("40["), 0, 0},
	    {"two users", 1, TEXT("2[ana[16777217[/u/ana.png[1[Madrid[beatriz[7,9[[Desde 05/03/2024[["), 0, 2},
	    {"no users", 1, TEXT("0["), 0, 0},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(C.Que);
		// Rows there before the reply.
		B->BuscarValores(TEXT("ban"));
		Responde(200, Valores(2));
		// The list was filled with two rows just before, so an empty one afterwards means that the
		// reply removed them. A reply about users has to remove the value rows as well.
		C.Tipo == 0 ? B->BuscarValores(TEXT("bank")) : B->BuscarUsuarios(TEXT("a"));
		Responde(200, C.Cuerpo);
		EXPECT_EQ(B->FilasValores.Num(), C.Valores);
		EXPECT_EQ(B->FilasUsuarios.Num(), C.Usuarios);
	}
	// The users of the reply before last: the id read whole, the states shown.
	B->BuscarUsuarios(TEXT("a"));
	// Index 3 is the "two users" case; a case added above it would shift this index.
	Responde(200, Casos[3].Cuerpo);
	ASSERT_EQ(B->FilasUsuarios.Num(), 2);
	UUserWidBuscarUserRow* Ana = B->FilasUsuarios[0];
	// 16777217 is 2^24 + 1, the first whole number that a 32-bit float cannot hold; read through a
	// float it would come out as 16777216.
	EXPECT_EQ(Ana->Usuario.IdUsuario, 16777217) << "no float in between";
	EXPECT_EQ(Ana->Usuario.Avatar, TEXT("/u/ana.png"));
	EXPECT_EQ(TextoDe(Ana, TEXT("TextNombre")), TEXT("ana"));
	EXPECT_EQ(TextoDe(Ana, TEXT("TextOn")), TEXT("ON:"));
	EXPECT_EQ(TextoDe(Ana, TEXT("TextDonde")), TEXT("Madrid"));
	EXPECT_EQ(Vis(Ana, TEXT("ImageVerde")), ESlateVisibility::Visible);
	EXPECT_EQ(Vis(Ana, TEXT("ImageRojo")), ESlateVisibility::Collapsed);
	UUserWidBuscarUserRow* Bea = B->FilasUsuarios[1];
	// "7,9" becomes 7: the part after the comma is dropped and not rounded, which would give 8.
	EXPECT_EQ(Bea->Usuario.IdUsuario, 7) << "decimals are cut";
	EXPECT_EQ(TextoDe(Bea, TEXT("TextOn")), TEXT("OFF:"));
	EXPECT_EQ(TextoDe(Bea, TEXT("TextDonde")), TEXT("Desde 05/03/2024"));
	EXPECT_EQ(Vis(Bea, TEXT("ImageRojo")), ESlateVisibility::Visible);
	// Parity 0 is the grey one.
	EXPECT_EQ(ShellUtil::Hijo<UBorder>(Ana, TEXT("BorderNombre"))->GetBrushColor(), FLinearColor(FColor(0xfff5f5f5u)));
	// Parity 1 is the white one, so the second user's row differs from the first.
	EXPECT_EQ(ShellUtil::Hijo<UBorder>(Bea, TEXT("BorderNombre"))->GetBrushColor(), FLinearColor(FColor(0xffffffffu)));

	// Another status shows the rows again unchanged; no response keeps them and says so.
	B->BuscarValores(TEXT("ban"));
	Responde(200, Valores(2));
	B->BuscarValores(TEXT("bank"));
	// The body holds a count and the start of a record, so a window that read it in spite of the
	// status would lose V0 and V1.
	Responde(500, TEXT("1[roto["));
	EXPECT_EQ(Tickers(B), (TArray<FString>{TEXT("V0"), TEXT("V1")}));
	B->BuscarValores(TEXT("banks"));
	// The notice is noticed by counting the widgets on the viewport, so the count has to be taken
	// before the failure.
	const int32 Avisos = FSlateApplication::Get().GetViewportWidgets().Num();
	Transporte->Fail(Transporte->PendingIndices().Last());
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Tickers(B), (TArray<FString>{TEXT("V0"), TEXT("V1")}));
	EXPECT_GT(FSlateApplication::Get().GetViewportWidgets().Num(), Avisos) << "the connection notice";
}

TEST_F(FBuscar, AnOlderTextsReplyArrivingLastChangesNothing)
{
	UUserWidBuscar* B = Abre(0);
	ASSERT_NE(B, nullptr);
	Transporte->Reset();
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetBuscarValor/TextBuscarValor"), TEXT("san")));
	// One request per letter: index 0 is "s", 1 is "sa" and 2 is "san". The replies below are
	// given by these indices.
	ASSERT_EQ(Transporte->NumPending(), 3);
	// The newest text's reply first, then the older ones, newest to oldest.
	Transporte->Respond(2, 200, Valores(1, 30));
	FUIDriver::AdvanceTime(1.f / 60.f);
	EXPECT_EQ(Tickers(B), (TArray<FString>{TEXT("V30")}));
	Transporte->Respond(1, 200, Valores(3, 20));
	Transporte->Respond(0, 200, Valores(5, 10));
	FUIDriver::AdvanceTime(1.f / 60.f);
	// The late replies carried V20 to V22 and V10 to V14. None of them may replace V30, the answer
	// to the newest text.
	EXPECT_EQ(Tickers(B), (TArray<FString>{TEXT("V30")}));
	// A pending reply of a text since emptied does not bring its rows back.
	FUIDriver::PressKey(EKeys::BackSpace);
	FUIDriver::PressKey(EKeys::BackSpace);
	FUIDriver::PressKey(EKeys::BackSpace);
	// Going back from "san" sends "sa" and "s" again and nothing for the empty text, which leaves
	// two requests waiting.
	ASSERT_EQ(Transporte->NumPending(), 2);
	Transporte->RespondAll(200, Valores(2, 40));
	FUIDriver::AdvanceTime(1.f / 60.f);
	// Emptying the box also makes the two waiting searches out of date, although no newer request
	// was sent. V40 and V41 are ignored, and the rows already there stay.
	EXPECT_EQ(Tickers(B), (TArray<FString>{TEXT("V30")}));
}

TEST_F(FBuscar, MarketLabels)
{
	struct FCaso
	{
		const TCHAR* Plaza;
		const TCHAR* Etiqueta;
	};
	// Several codes share a label, and a code with no label of its own, such as 22, is shown as it
	// came.
	for (const FCaso& C : {FCaso{TEXT("55"), TEXT("ESP")}, FCaso{TEXT("145"), TEXT("EEUU")}, FCaso{TEXT("144"), TEXT("EEUU")},
	         FCaso{TEXT("67"), TEXT("EEUU")}, FCaso{TEXT("65"), TEXT("EEUU")}, FCaso{TEXT("244"), TEXT("DIV")},
	         FCaso{TEXT("3801"), TEXT("CRIP")}, FCaso{TEXT("22"), TEXT("22")}, FCaso{TEXT(""), TEXT("")}})
	{
		EXPECT_EQ(UUserWidBuscarRow::EtiquetaMercado(C.Plaza), C.Etiqueta) << FString(C.Plaza).ToUtf8();
	}
	UUserWidBuscar* B = Abre(0);
	ASSERT_NE(B, nullptr);
	B->BuscarValores(TEXT("x"));
	Responde(200, TEXT("1[") + Registro(TEXT("Apple Inc"), TEXT("AAPL"), TEXT("0"), TEXT("US0378331005"), TEXT("144")));
	ASSERT_EQ(B->FilasValores.Num(), 1);
	EXPECT_EQ(TextoDe(B->FilasValores[0], TEXT("TextMercado")), TEXT("EEUU"));
	EXPECT_EQ(TextoDe(B->FilasValores[0], TEXT("TextDif")), TEXT("0,00%"));
	// A change of zero has a colour of its own, neither that of a rise nor that of a fall.
	EXPECT_EQ(ContenidoDe(B->FilasValores[0], TEXT("BorderDif")), FLinearColor(Juego->ColorIgual));
}

TEST_F(FBuscar, TheRecentValuesAndUsersKeepElevenNewestFirst)
{
	Juego->Logeado = 1;
	// Twelve values chosen one after the other, each in a window of its own.
	for (int32 I = 0; I < 12; ++I)
	{
		UUserWidBuscar* B = Abre(0);
		ASSERT_NE(B, nullptr);
		B->BuscarValores(TEXT("v"));
		Responde(200, Valores(1, I));
		// Clicks the first row for real, and the chart it opens is closed again at the end of the
		// pass, so the passes do not pile up windows.
		ASSERT_TRUE(FUIDriver::Click(TEXT("WidgetBuscarValor/ScrollValores/#2/BorderGrafico")));
		EXPECT_EQ(FUIDriver::Find(TEXT("WidgetBuscarValor")), nullptr) << "the chart opened and the window closed";
		CierraVentanas();
	}
	FDatosVentanas Leido;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Juego->BuscarValoresGuardo, &Leido));
	EXPECT_EQ(Leido.Ventanas, 11);
	ASSERT_EQ(Leido.ISIN.Num(), 11);
	// The picks were numbered 0 to 11 and the list holds 11, so it runs from 11 down to 1 and the
	// value numbered 0 has dropped out.
	EXPECT_EQ(Leido.ISIN[0], TEXT("ES0000000011"));
	EXPECT_EQ(Leido.ISIN[10], TEXT("ES0000000001")) << "the oldest went";
	EXPECT_EQ(Leido.Nombre[0], TEXT("Valor 11 SA"));
	EXPECT_EQ(Leido.ConfiXML[0], TEXT("V11"));
	EXPECT_EQ(Leido.Plaza[0], TEXT("55"));
	EXPECT_TRUE(Juego->BuscarValoresGuardo.Contains(TEXT("\n"))) << "pretty-printed";
	// The same ISIN in another case changes and saves nothing, but still opens the chart.
	const int32 Guardados = Juego->Guardados;
	const FString Antes = Juego->BuscarValoresGuardo;
	UUserWidBuscar* B = Abre(0);
	ASSERT_NE(B, nullptr);
	B->BuscarValores(TEXT("v"));
	// The name and the ticker differ from those saved for number 5 and only the ISIN matches,
	// without regard to case. So the ISIN alone decides that the value is known already.
	Responde(200, TEXT("1[") + Registro(TEXT("Otro"), TEXT("O"), TEXT("0"), TEXT("es0000000005"), TEXT("55")));
	// Counted before the pick, so the one window more is the chart.
	const int32 Abiertas = Hud->VentanasAbiertas.Num();
	B->SeleccionaValor(0);
	EXPECT_EQ(Juego->BuscarValoresGuardo, Antes);
	EXPECT_EQ(Juego->Guardados, Guardados);
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Abiertas + 1);
	CierraVentanas();

	// A new window shows them, newest first, with no change of the day.
	UUserWidBuscar* Recientes = Crea(0);
	ASSERT_NE(Recientes, nullptr);
	// Nothing has been searched in this window; its rows come from the saved list.
	ASSERT_EQ(Recientes->FilasValores.Num(), 11);
	EXPECT_EQ(Recientes->FilasValores[0]->Datos.ISIN, TEXT("ES0000000011"));
	EXPECT_EQ(TextoDe(Recientes->FilasValores[0], TEXT("TextTicker")), TEXT("V11"));
	// The day's change is not saved with a recent value, so the row shows zero in the neutral
	// colour even if the value had moved when it was picked.
	EXPECT_EQ(TextoDe(Recientes->FilasValores[0], TEXT("TextDif")), TEXT("0,00%"));
	EXPECT_EQ(ContenidoDe(Recientes->FilasValores[0], TEXT("BorderDif")), FLinearColor(Juego->ColorIgual));
	Recientes->RemoveFromParent();

	// Users the same way, compared by name; an old one still gets the page.
	for (int32 I = 0; I < 12; ++I)
	{
		UUserWidBuscar* U = Abre(1);
		ASSERT_NE(U, nullptr);
		U->BuscarUsuarios(TEXT("u"));
		// The ids start at 2^24, so a path through a 32-bit float would alter the odd ones:
		// 16777227, the last, could not come back whole.
		Responde(200, FString::Printf(TEXT("1[Usuario%d[%d[/u/%d.png[1[Madrid["), I, 16777216 + I, I));
		ASSERT_EQ(U->FilasUsuarios.Num(), 1);
		U->SeleccionaUsuario(0);
		EXPECT_EQ(FUIDriver::Find(TEXT("WidgetBuscarValor")), nullptr);
		CierraVentanas();
	}
	FDatosVentanas Usuarios;
	ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Juego->BuscarUsuarioGuardo, &Usuarios));
	EXPECT_EQ(Usuarios.Ventanas, 11);
	EXPECT_EQ(Usuarios.Nombre[0], TEXT("Usuario11"));
	// The same structure serves for users with its fields reused: ISIN holds the id and Plaza the
	// avatar.
	EXPECT_EQ(Usuarios.ISIN[0], TEXT("16777227"));
	EXPECT_EQ(Usuarios.Plaza[0], TEXT("/u/11.png"));
	EXPECT_EQ(Usuarios.Nombre[10], TEXT("Usuario1"));
	const FString UsuariosAntes = Juego->BuscarUsuarioGuardo;
	UUserWidBuscar* U = Abre(1);
	ASSERT_NE(U, nullptr);
	ASSERT_EQ(U->FilasUsuarios.Num(), 11) << "the recent users first";
	EXPECT_EQ(U->FilasUsuarios[0]->Usuario.IdUsuario, 16777227);
	// The saved list keeps no state for a user, so a recent one is drawn as not connected,
	// although the replies above had them all connected.
	EXPECT_EQ(TextoDe(U->FilasUsuarios[0], TEXT("TextOn")), TEXT("OFF:"));
	EXPECT_EQ(Vis(U->FilasUsuarios[0], TEXT("ImageRojo")), ESlateVisibility::Visible);
	U->BuscarUsuarios(TEXT("u"));
	// The id and the avatar are new, and the name matches a saved one but for its case. That is
	// enough to leave the list as it is.
	Responde(200, TEXT("1[USUARIO5[99[/u/x.png[0[["));
	const int32 Paginas = Hud->VentanasAbiertas.Num();
	U->SeleccionaUsuario(0);
	EXPECT_EQ(Juego->BuscarUsuarioGuardo, UsuariosAntes);
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Paginas + 1) << "the user's page";
}

TEST_F(FBuscar, AnOwnerTakesTheChosenValueBeforeTheMode)
{
	UWorld* Mundo = Hud->GetWorld();
	Juego->Logeado = 1;
	// Fills a window with two rows by hand: row 0 carries ES0113900J37 and row 1 ES0113860A34. The
	// checks below tell by the ISIN which row was taken.
	const auto ConResultados = [this](UUserWidBuscar* B)
	{
		B->BuscarValores(TEXT("san"));
		Responde(200, TEXT("2[") + Registro(TEXT("Banco Santander SA"), TEXT("SAN"), TEXT("1"), TEXT("ES0113900J37"), TEXT("55")) +
		                  Registro(TEXT("Banco Sabadell SA"), TEXT("SAB"), TEXT("1"), TEXT("ES0113860A34"), TEXT("55")));
	};
	const auto Abierta = [](const UUserWidBuscar* B) { return B->IsInViewport(); };

	// The photo panel.
	UClass* ClaseFoto = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetFoto.WidgetFoto_C"));
	// Held here: nothing else refers to it.
	const TObjectPtr<UUserWidFoto> Foto = CreateWidget<UUserWidFoto>(Mundo, ClaseFoto);
	ASSERT_NE(Foto, nullptr);
	// The owner is set inside the callback of Crea, before the window is shown. The pick must go
	// to the photo and bypass mode 0, which would open a chart.
	UUserWidBuscar* B = Crea(0, [&Foto](UUserWidBuscar& W) { W.DuenoFoto = Foto.Get(); });
	ConResultados(B);
	const int32 Abiertas = Hud->VentanasAbiertas.Num();
	B->SeleccionaValor(0);
	EXPECT_EQ(Foto->Valor.ISIN, TEXT("ES0113900J37"));
	EXPECT_FALSE(Abierta(B));
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Abiertas) << "no chart for a photo's forum";
	EXPECT_TRUE(Juego->BuscarValoresGuardo.IsEmpty()) << "an owner's choice is no recent value";

	// The grid keeps the window open for several picks.
	Hud->ButMalla();
	UUserWidgetVetana* VentanaMalla = Hud->VentanasAbiertas.Last();
	ASSERT_NE(VentanaMalla->WindMalla, nullptr);
	UUserWidMalla* Malla = VentanaMalla->WindMalla;
	B = Crea(0, [Malla](UUserWidBuscar& W) { W.DuenoMalla = Malla; });
	ConResultados(B);
	B->SeleccionaValor(0);
	// A second pick from the same rows works because the first did not close the window; the
	// charts are added in the order of the picks.
	B->SeleccionaValor(1);
	EXPECT_TRUE(Abierta(B));
	ASSERT_EQ(Malla->Graficos.Num(), 2);
	EXPECT_EQ(Malla->Graficos[0]->DatosValor.ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(Malla->Graficos[1]->DatosValor.ISIN, TEXT("ES0113860A34"));
	B->ButCerrar();
	EXPECT_FALSE(Abierta(B));
	CierraVentanas();

	// A 3D chart asks for the value's quote; a ticker wall points its monitor at it.
	AGraficoStockActor* Grafico = Mundo->SpawnActor<AGraficoStockActor>();
	ASSERT_NE(Grafico, nullptr);
	B = Crea(0, [Grafico](UUserWidBuscar& W) { W.DuenoGrafico = Grafico; });
	EXPECT_TRUE(ShellUtil::Hijo(B, TEXT("TextBuscarValor"))->HasKeyboardFocus()) << "a 3D owner's window takes the keys";
	ConResultados(B);
	// Removes the search itself from the record, so the address found next was sent by the pick.
	Transporte->Reset();
	B->SeleccionaValor(1);
	EXPECT_NE(Transporte->FindByUrlPart(TEXT("Tipo=U&ISIN=ES0113860A34")), INDEX_NONE);
	EXPECT_FALSE(Abierta(B));
	AActorTicker* Pared = Mundo->SpawnActor<AActorTicker>();
	ASSERT_NE(Pared, nullptr);
	B = Crea(0, [Pared](UUserWidBuscar& W) { W.DuenoTicker = Pared; });
	ConResultados(B);
	B->SeleccionaValor(0);
	// Both the call and its result are checked: the wall's own list of calls, and the ISIN its
	// monitor holds afterwards.
	EXPECT_EQ(Pared->Llamadas.Last(), TEXT("RecargaMonitor ES0113900J37"));
	EXPECT_EQ(Pared->Monitor->ISIN, TEXT("ES0113900J37"));
	EXPECT_FALSE(Abierta(B));
	// An owner gone while the window was up takes nothing, and nothing takes its place.
	B = Crea(0, [Pared](UUserWidBuscar& W) { W.DuenoTicker = Pared; });
	ConResultados(B);
	// The wall goes away between the search and the pick. The window must still treat the pick as
	// meant for an owner: it closes, but opens no chart and saves no recent value.
	Pared->Destroy();
	const int32 AntesOwnerIdo = Hud->VentanasAbiertas.Num();
	B->SeleccionaValor(1);
	EXPECT_FALSE(Abierta(B));
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), AntesOwnerIdo);
	// None of the picks so far, made for five windows with an owner, has written to the recent
	// values.
	EXPECT_TRUE(Juego->BuscarValoresGuardo.IsEmpty());

	// No owner: the mode. 0 the chart, 2 a favourite, 3 the buy dialog, 1 nothing and the window stays.
	Juego->Carteras.Add(MakeUnique<FDatosCartera>());
	struct FModo
	{
		int32 Modo;
		bool Cierra;
	};
	// In mode 1 the rows are still values, because ConResultados calls BuscarValores directly. A
	// value picked in a user search has no action, so the window stays.
	for (const FModo& M : {FModo{0, true}, FModo{2, true}, FModo{3, true}, FModo{1, false}})
	{
		SCOPED_TRACE(M.Modo);
		B = Crea(M.Modo);
		ConResultados(B);
		Transporte->Reset();
		const int32 Ventanas = Hud->VentanasAbiertas.Num();
		B->SeleccionaValor(0);
		EXPECT_EQ(Abierta(B), !M.Cierra);
		// Mode 0 alone adds a frame to VentanasAbiertas. The buy dialog of mode 3 is not counted
		// there, so it is looked for among the viewport's widgets instead.
		EXPECT_EQ(Hud->VentanasAbiertas.Num(), Ventanas + (M.Modo == 0 ? 1 : 0));
		EXPECT_EQ(Transporte->FindByUrlPart(TEXT("Estado=FavoritoAdd&ISIN=ES0113900J37")) != INDEX_NONE, M.Modo == 2);
		const bool bDialogo = FSlateApplication::Get().GetViewportWidgets().ContainsByPredicate(
		    [](const UUserWidget* W) { return Cast<UUserWidDialogoComprar>(W) != nullptr; });
		EXPECT_EQ(bDialogo, M.Modo == 3);
		// A dialog left over from mode 3 would be found again in the mode 1 pass. The loop runs
		// over a copy because removing a widget changes the viewport's list.
		for (UUserWidget* W : TArray<UUserWidget*>(FSlateApplication::Get().GetViewportWidgets()))
		{
			if (Cast<UUserWidDialogoComprar>(W))
			{
				W->RemoveFromParent();
			}
		}
		// Takes off the window that mode 1 leaves open; otherwise it would still be there for
		// whatever comes next.
		B->RemoveFromParent();
		CierraVentanas();
	}
}

TEST_F(FBuscar, TheRowButtonsOpenTheValuesWindowsAndLeaveTheRecentValues)
{
	Juego->Logeado = 1;
	struct FCaso
	{
		const TCHAR* Boton;
		int32 Tipo;
		bool Cierra;
	};
	// A Tipo of -1 means that the button opens no window: the favourite button sends a request and
	// leaves the search open.
	for (const FCaso& C : {FCaso{TEXT("ButTicks1"), 2, true}, FCaso{TEXT("ButChat1"), 0, true}, FCaso{TEXT("ButFavoritos1"), -1, false}})
	{
		SCOPED_TRACE(FString(C.Boton).ToUtf8());
		// Held: the window may close and go while the click is delivered.
		const TObjectPtr<UUserWidBuscar> B = Abre(0);
		ASSERT_NE(B, nullptr);
		ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetBuscarValor/TextBuscarValor"), TEXT("s")));
		Responde(200, TEXT("1[") + Registro(TEXT("Banco Santander SA"), TEXT("SAN"), TEXT("1"), TEXT("ES0113900J37"), TEXT("55")));
		Transporte->Reset();
		ASSERT_TRUE(FUIDriver::Click(FString(TEXT("WidgetBuscarValor/ScrollValores/#2/")) + C.Boton));
		if (C.Tipo >= 0)
		{
			ASSERT_FALSE(Hud->VentanasAbiertas.IsEmpty());
			EXPECT_EQ(Hud->VentanasAbiertas.Last()->Tipo, C.Tipo);
			// The box is emptied when the window closes. It can still be read here because B keeps
			// the widget alive after it has left the screen.
			EXPECT_EQ(ShellUtil::Hijo<UEditableTextBase>(B, TEXT("TextBuscarValor"))->GetText().ToString(), FString());
		}
		else
		{
			EXPECT_NE(Transporte->FindByUrlPart(TEXT("Estado=FavoritoAdd&ISIN=ES0113900J37&Plaza=55")), INDEX_NONE);
		}
		EXPECT_EQ(B->IsInViewport(), !C.Cierra);
		// Unlike a click on the row's chart area, these buttons do not count as choosing a value,
		// so the recent list stays empty.
		EXPECT_TRUE(Juego->BuscarValoresGuardo.IsEmpty());
		B->RemoveFromParent();
		CierraVentanas();
	}
}

TEST_F(FBuscar, TheMenusListClosesIntoItsMenuAndServesTheNextSearch)
{
	// This list is a child of the menu and not a window on the viewport, so closing it must hide
	// it and leave it in place.
	UUserWidBuscar* Lista = ShellUtil::Hijo<UUserWidBuscar>(Hud->MenuArriba, TEXT("WidgetBuscarValor"));
	ASSERT_NE(Lista, nullptr);
	EXPECT_FALSE(Juego->TecladoShow) << "the list built with the menu holds no keyboard";
	EXPECT_EQ(Vis(Lista, TEXT("TextBuscarValor")), ESlateVisibility::Collapsed) << "the menu's boxes type into it";
	// The second pass is the real check: the list collapsed by the first pick has to come back
	// into view for a new search, with one row and not two.
	for (int32 Vez = 0; Vez < 2; ++Vez)
	{
		SCOPED_TRACE(Vez);
		ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetMenuArribaPC/TextBuscarValor"), TEXT("sa")));
		Responde(200, TEXT("1[") + Registro(TEXT("Banco Santander SA"), TEXT("SAN"), TEXT("1"), TEXT("ES0113900J37"), TEXT("55")));
		ASSERT_EQ(Lista->GetVisibility(), ESlateVisibility::Visible);
		ASSERT_EQ(Lista->FilasValores.Num(), 1);
		EXPECT_EQ(Vis(Lista, TEXT("BorderNoDatos")), ESlateVisibility::Collapsed) << "no hint over the results";
		Lista->SeleccionaValor(0);
		EXPECT_EQ(Lista->GetVisibility(), ESlateVisibility::Collapsed);
		EXPECT_EQ(Lista->GetParent() != nullptr, true) << "still in its menu";
		// The pick empties the menu's own box too, so the next pass types "sa" into an empty box.
		EXPECT_EQ(Texto(TEXT("WidgetMenuArribaPC/TextBuscarValor")), FString());
		ASSERT_FALSE(Hud->VentanasAbiertas.IsEmpty());
		EXPECT_EQ(Hud->VentanasAbiertas.Last()->Tipo, 1);
		CierraVentanas();
	}
}

TEST_F(FBuscar, DarkAndLargeTogglesAndTheSize)
{
	UUserWidBuscar* B = Abre(0);
	ASSERT_NE(B, nullptr);
	B->BuscarValores(TEXT("ban"));
	Responde(200, TEXT("2[") + Registro(TEXT("Banco Santander SA"), TEXT("SAN"), TEXT("1,5"), TEXT("ES0113900J37"), TEXT("55")) +
	                  Registro(TEXT("Bankinter SA"), TEXT("BKT"), TEXT("-0,75"), TEXT("ES0113679I37"), TEXT("55")));
	UBorder* Fondo = ShellUtil::Hijo<UBorder>(B, TEXT("Border3d"));
	ASSERT_NE(Fondo, nullptr);
	B->ButDark();
	EXPECT_EQ(B->FormatoDark, 1);
	EXPECT_EQ(TextoDe(B, TEXT("TextDark")), TEXT("Light"));
	EXPECT_EQ(Fondo->GetBrushColor(), FLinearColor(FColor(100, 100, 100)));
	// The toggle has to reach the rows that are already there, not just the ones a later reply
	// makes.
	for (const UUserWidBuscarRow* F : B->FilasValores)
	{
		EXPECT_EQ(F->FormatoDark, 1);
		// In the row palettes entry 0 is the background and entry 2 the text.
		EXPECT_EQ(ShellUtil::Hijo<UBorder>(F, TEXT("BorderNombre"))->GetBrushColor(), FLinearColor(Juego->ColoresFilaOscuro[0]));
		EXPECT_EQ(
		    ShellUtil::Hijo<UBorder>(F, TEXT("BorderNombre"))->GetContentColorAndOpacity(), FLinearColor(Juego->ColoresFilaOscuro[2]));
	}
	// The pointer over a dark row greys it; leaving it gives the theme's background back.
	B->FilasValores[0]->OnMouseEnterBlu();
	EXPECT_EQ(ShellUtil::Hijo<UBorder>(B->FilasValores[0], TEXT("BorderTicker"))->GetBrushColor(), FLinearColor(FColor(0x5a, 0x5a, 0x5a)));
	// The background comes back from the theme in force. A row that went back to a fixed light
	// colour would stand out in the dark list.
	B->FilasValores[0]->OnMouseLeaveBlu();
	EXPECT_EQ(
	    ShellUtil::Hijo<UBorder>(B->FilasValores[0], TEXT("BorderTicker"))->GetBrushColor(), FLinearColor(Juego->ColoresFilaOscuro[0]));
	B->ButDark();
	EXPECT_EQ(TextoDe(B, TEXT("TextDark")), TEXT("Dark"));
	EXPECT_EQ(Fondo->GetBrushColor(), FLinearColor(FColor::FromHex(TEXT("9CBCFFCC"))));
	// The second toggle switches existing rows back as well, this time seen on the other row.
	EXPECT_EQ(
	    ShellUtil::Hijo<UBorder>(B->FilasValores[1], TEXT("BorderNombre"))->GetBrushColor(), FLinearColor(Juego->ColoresFilaClaro[0]));

	// The large text: 11, or 12 for a 3D chart's window; the unset size leaves the box free.
	B->AjustaTamano(510, 300);
	// The width passed is 510 and the one kept is 500; the box further down takes 500 by 300.
	EXPECT_EQ(B->AnchoGuardado, 500);
	B->ButLarge();
	EXPECT_EQ(B->FormatoLarge, 1);
	EXPECT_EQ(TextoDe(B, TEXT("TextButLarge")), TEXT("Small"));
	// The text sizes are 10 for small, 11 for large, and 12 for large when the window belongs to a
	// 3D chart.
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(B->FilasValores[0], TEXT("TextNombre"))->GetFont().Size, 11);
	// Fonts are compared by the file they resolve to. Large text keeps the weights apart: bold for
	// the name, regular for the ticker.
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(B->FilasValores[0], TEXT("TextNombre"))->GetFont().ResolveFontFile(),
	    FSlateFontInfo(TEXT("Slate/Fonts/Roboto-Bold.ttf"), 11).ResolveFontFile());
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(B->FilasValores[0], TEXT("TextTicker"))->GetFont().ResolveFontFile(),
	    FSlateFontInfo(TEXT("Slate/Fonts/Roboto-Regular.ttf"), 11).ResolveFontFile());
	USizeBox* Caja = ShellUtil::Hijo<USizeBox>(B, TEXT("SizeBoxTicks"));
	EXPECT_TRUE(Caja->bOverride_WidthOverride);
	EXPECT_EQ(Caja->WidthOverride, 500.f);
	EXPECT_EQ(Caja->HeightOverride, 300.f);
	B->ButLarge();
	EXPECT_EQ(TextoDe(B, TEXT("TextButLarge")), TEXT("Large"));
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(B->FilasValores[0], TEXT("TextTicker"))->GetFont().Size, 10);
	// The owner is given to a window that is already open. The text is back at small here, so the
	// next toggle makes it large and takes the owner into account.
	B->DuenoGrafico = Hud->GetWorld()->SpawnActor<AGraficoStockActor>();
	B->ButLarge();
	EXPECT_EQ(ShellUtil::Hijo<UTextBlock>(B->FilasValores[0], TEXT("TextDif"))->GetFont().Size, 12);
}

TEST_F(FBuscar, HeadlessScreenshotsOfTheSearchInBothThemes)
{
	UUserWidBuscar* B = Abre(0);
	ASSERT_NE(B, nullptr);
	ASSERT_TRUE(FUIDriver::Type(TEXT("WidgetBuscarValor/TextBuscarValor"), TEXT("ban")));
	Responde(200, TEXT("4[") + Registro(TEXT("Banco Santander SA"), TEXT("SAN"), TEXT("1,52"), TEXT("ES0113900J37"), TEXT("55")) +
	                  Registro(TEXT("Bankinter SA"), TEXT("BKT"), TEXT("-0,75"), TEXT("ES0113679I37"), TEXT("55")) +
	                  Registro(TEXT("Bank of America Corp"), TEXT("BAC"), TEXT("0,00"), TEXT("US0605051046"), TEXT("145")) +
	                  Registro(TEXT("Banco Bilbao Vizcaya Argentaria"), TEXT("BBVA"), TEXT("2,10"), TEXT("ES0113211835"), TEXT("55")));
	// Lets two frames pass before the picture is taken, so the new rows are laid out and drawn.
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("buscar-claro.png")));
	FVector2D Fila;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetBuscarValor/ScrollValores/#2/BorderNombre"), Fila));
	// The point is measured once and used again after the theme change: 8 pixels above the centre
	// of the first row's name, white in the light theme and black in the dark one.
	EXPECT_EQ(FUIDriver::GetPixel(int32(Fila.X), int32(Fila.Y) - 8), FColor(0xff, 0xff, 0xff)) << "a light row";
	B->ButDark();
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("buscar-oscuro.png")));
	EXPECT_EQ(FUIDriver::GetPixel(int32(Fila.X), int32(Fila.Y) - 8), FColor(0, 0, 0)) << "a dark row";
	// Clears the name "WidgetBuscarValor" for the user search, which is opened for the third
	// picture.
	B->RemoveFromParent();
	UUserWidBuscar* U = Abre(1);
	ASSERT_NE(U, nullptr);
	U->BuscarUsuarios(TEXT("an"));
	// One user is connected and the other has a date text as state, so the picture shows both
	// looks of a user row.
	Responde(200, TEXT("2[ana_lopez[12[/u/a.png[1[Zendavo[anabel[13[/u/b.png[Desde 05/03/2024[["));
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("buscar-usuarios.png")));
}
