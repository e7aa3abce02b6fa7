// A message's rating panel (the votes reply by status, the stars, the rate reply) and the
// private-message row in its three kinds.
#include "ForoPrueba.h"

#include "Render2D/Texture2D.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "Social/UserWidMenPrivado.h"
#include "Social/UserWidUser.h"
#include "UMG/UMG.h"

using namespace PruebaForo;

namespace
{
	// Fixture for two widgets: the message row whose rating panel is opened through AbrePanel, and
	// the private row made directly by Fila without a forum around it.
	class FValoracion : public FForoPrueba
	{
	protected:
		UUserWidMenChat* Mensaje()
		{
			UUserWidChatMensajes* L = ForoCon(Pagina({FRegistro()}));
			// Null unless the page gave exactly one row, so the tests assert the result before
			// using it.
			return L && L->Filas.Num() == 1 ? L->Filas[0].Widget.Get() : nullptr;
		}

		// Opens the panel with that reply to the votes request.
		void AbrePanel(UUserWidMenChat* W, const FString& Cuerpo, int32 Codigo = 200)
		{
			// The press sends the votes request, which is then answered by hand. A failed ASSERT
			// here leaves just this helper, and the calling test goes on.
			W->ButValorar();
			ASSERT_EQ(
			    Pedidas(TEXT("VotoVerUnreal")).Last(), TEXT("http://datos.prueba/ForoUnreal?Tipo=VotoVerUnreal&IdMen=1&Uk=clave&ik=42"));
			ASSERT_TRUE(Responde(TEXT("VotoVerUnreal"), Cuerpo, Codigo));
		}

		static const UObject* Estrella(const UUserWidget* W, int32 N)
		{
			// Stars are numbered from one, as in Button1Valorar; the texture of the normal style
			// tells a filled star from an empty one.
			const UButton* B = Cast<UButton>(HijoDe(W, *FString::Printf(TEXT("Button%dValorar"), N)));
			return B ? B->GetStyle().Normal.GetResourceObject() : nullptr;
		}

		UUserWidMenPrivado* Fila(int32 Tipo, const TCHAR* Clase = TEXT("/Game/Geometry/Meshes/WidgetMenPrivado.WidgetMenPrivado_C"))
		{
			UClass* C = LoadClass<UUserWidget>(nullptr, Clase);
			UUserWidMenPrivado* F = C ? Cast<UUserWidMenPrivado>(CreateWidget<UUserWidget>(Hud->GetWorld(), C)) : nullptr;
			EXPECT_NE(F, nullptr);
			if (F)
			{
				// The kind is set before Inicia, so that it is already in place when the row sets
				// itself up.
				F->Tipo = Tipo;
				F->Inicia();
			}
			return F;
		}
	};
}

// The first field of the reply is the status. Every listed status shows the panel and its votes;
// status 0 alone leaves the star input usable, and the others replace it with a text.
TEST_F(FValoracion, TheVotesReplyShowsItsRowsAndItsStatusDecidesTheStarInput)
{
	UUserWidMenChat* W = Mensaje();
	ASSERT_NE(W, nullptr);
	struct FCaso
	{
		const TCHAR* Estado;
		const TCHAR* Texto; // null: left as it was
		bool bEstrellas;
	};
	const FCaso Casos[] = {
	    {TEXT("0"), nullptr, true},
	    {TEXT("4"), TEXT("Tus votos:"), false},
	    {TEXT("3"), TEXT("Ya has votado este mensaje"), false},
	    {TEXT("100"), TEXT("Te tiene ignorado"), false},
	    {TEXT("7"), TEXT("Mas de 5 votos al mismo usuario en 24H"), false},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString(C.Estado).ToUtf8());
		W->OnButtonCerrarValorar();
		// The star box and the info text are put back before each case. Otherwise a box hidden by
		// one status would still be hidden in the next, and "antes" shows whether the text was
		// touched.
		ShellUtil::Visibilidad(W, TEXT("HorizontalBoxValorar"), ESlateVisibility::Visible);
		ShellUtil::PonTexto(W, TEXT("TextBlockInfoVoto"), TEXT("antes"));
		// After the status come the number of votes and four fields per vote: "3[ana[7[10:00[" is
		// a vote of 3 stars by ana at 10:00.
		AbrePanel(W, FString(C.Estado) + TEXT("[2[3[ana[7[10:00[5[luis[8[ayer["));
		EXPECT_TRUE(Visible(W, TEXT("PanelValorar")));
		EXPECT_EQ(TextoDe(W, TEXT("TextBlockInfoVoto")), C.Texto ? C.Texto : TEXT("antes"));
		EXPECT_EQ(Visible(W, TEXT("HorizontalBoxValorar")), C.bEstrellas);
		const UPanelWidget* Votos = Cast<UPanelWidget>(HijoDe(W, TEXT("VerticalBoxVotos")));
		// Two rows in every round: votes left from the previous opening would make it four.
		ASSERT_EQ(Votos->GetChildrenCount(), 2) << "rebuilt from scratch";
		const UUserWidget* Ana = Cast<UUserWidget>(Votos->GetChildAt(0));
		EXPECT_EQ(TextoDe(Ana, TEXT("TextNombre")), TEXT("ana"));
		EXPECT_EQ(TextoDe(Ana, TEXT("TextFecha")), TEXT("10:00"));
		for (int32 I = 1; I <= 5; ++I)
		{
			EXPECT_EQ(Visible(Ana, *FString::Printf(TEXT("Image%d"), I)), I <= 3) << I;
		}
		EXPECT_FALSE(Visible(Ana, TEXT("RichTexMensa")));
	}
	// A record cut short ends the rows; another status or an empty body changes nothing.
	W->OnButtonCerrarValorar();
	// The reply announces three votes but holds one whole record and two fields of the next, so
	// just marta's row is built.
	AbrePanel(W, TEXT("0[3[4[marta[9[hoy[2[cortado["));
	EXPECT_EQ(Cast<UPanelWidget>(HijoDe(W, TEXT("VerticalBoxVotos")))->GetChildrenCount(), 1);
	W->OnButtonCerrarValorar();
	AbrePanel(W, TEXT("0[0["), 403);
	EXPECT_FALSE(Visible(W, TEXT("PanelValorar")));
	AbrePanel(W, TEXT(""));
	EXPECT_FALSE(Visible(W, TEXT("PanelValorar")));
	// No response: the notice.
	W->ButValorar();
	ASSERT_TRUE(Transporte->FailByUrlPart(TEXT("VotoVerUnreal")));
	Entrega();
	EXPECT_TRUE(Juego->AvisoActual.IsValid());
	// Not logged in: the login window, nothing asked.
	Juego->Logeado = 0;
	// Clears the requests made so far, so that a count of zero speaks for the press below.
	Transporte->Reset();
	W->ButValorar();
	EXPECT_EQ(Transporte->Num(), 0);
	EXPECT_TRUE(Hud->VentanaLogin.IsValid());
}

// Choosing, sending, reading the result and closing on one panel. A rating survives being sent,
// which lets the loop send again without a new choice; closing the panel is what drops it.
TEST_F(FValoracion, TheStarsChooseARatingThatIsSentOnceAndTheReplyShowsItsResult)
{
	UUserWidMenChat* W = Mensaje();
	ASSERT_NE(W, nullptr);
	AbrePanel(W, TEXT("0[0["));
	const UObject* Llena = Hud->EstrellaBu.Get();
	const UObject* Vacia = Hud->EstrellaVa.Get();
	ASSERT_NE(Llena, nullptr);
	// If both stars were the same texture, the comparisons below would pass whatever was chosen.
	ASSERT_NE(Llena, Vacia);
	// Four, then two: the later choice must also empty stars 3 and 4 again.
	W->OnButton4Valorar();
	W->OnButton2Valorar();
	for (int32 I = 1; I <= 5; ++I)
	{
		EXPECT_EQ(Estrella(W, I), I <= 2 ? Llena : Vacia) << I;
	}
	EXPECT_EQ(TextoDe(W, TEXT("TextValorar")), TEXT("2-Regular"));
	Transporte->Reset();
	W->OnButtonValorar();
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_EQ(Transporte->Last()->Url, TEXT("http://datos.prueba/ForoUnreal?Tipo=VotoUnreal&IdMen=1&IdAmigo=2&Uk=clave&ik=42"));
	EXPECT_FALSE(Visible(W, TEXT("HorizontalBoxValorar")));
	struct FCaso
	{
		const TCHAR* Cuerpo;
		int32 Codigo;
		const TCHAR* Texto;
	};
	// The first and last cases have the same body and differ in the status: 200 reports the vote
	// as accepted, 403 leaves the text alone.
	const FCaso Casos[] = {
	    {TEXT("0"), 200, UUserWidMenChat::VotoCorrecto},
	    {TEXT(""), 200, UUserWidMenChat::DemasiadosVotos},
	    {TEXT("0"), 403, TEXT("sin cambiar")},
	};
	for (const FCaso& C : Casos)
	{
		ShellUtil::PonTexto(W, TEXT("TextBlockInfoVoto"), TEXT("sin cambiar"));
		W->OnButtonValorar();
		ASSERT_TRUE(Responde(TEXT("VotoUnreal"), C.Cuerpo, C.Codigo));
		EXPECT_EQ(TextoDe(W, TEXT("TextBlockInfoVoto")), C.Texto) << FString(C.Cuerpo).ToUtf8() << " " << C.Codigo;
	}
	// Closing forgets the rating: sending then does nothing until a star is chosen.
	W->OnButtonCerrarValorar();
	EXPECT_FALSE(Visible(W, TEXT("PanelValorar")));
	// Starts the count afresh: zero after sending with no rating, then one once star 5 has been
	// chosen.
	Transporte->Reset();
	W->OnButtonValorar();
	EXPECT_EQ(Transporte->Num(), 0);
	W->OnButton5Valorar();
	EXPECT_EQ(TextoDe(W, TEXT("TextValorar")), TEXT("5-Excelente"));
	W->OnButtonValorar();
	EXPECT_EQ(Transporte->Num(), 1);
}

// The row keeps two forms of the text: the shown one, with markup escaped and the emoji span
// turned into an image tag, and the written one, which is what the copy button must deliver.
TEST_F(FValoracion, APrivateMessageRowCopiesItsTextAsWritten)
{
	UUserWidMenPrivado* F = Fila(0);
	ASSERT_NE(F, nullptr);
	const FString Escrito = TEXT("<b>hola</b> & ") + FTextoForo::SpanEmoji(3);
	F->PonMensaje(Escrito);
	EXPECT_EQ(TextoDe(F, TEXT("RichTexMensa")), TEXT("&lt;b&gt;hola&lt;/b&gt; &amp; <img id=\"EmojiChat3\"/>"));
	// Each release on the border toggles the copy button: shown, hidden, shown again, so that it
	// is visible when it is pressed.
	F->BorderUp(FGeometry(), FPointerEvent());
	EXPECT_TRUE(Visible(F, TEXT("ButCopiar")));
	F->BorderUp(FGeometry(), FPointerEvent());
	EXPECT_FALSE(Visible(F, TEXT("ButCopiar")));
	F->BorderUp(FGeometry(), FPointerEvent());
	F->ButCopiar();
	EXPECT_EQ(Servicios.Clipboard->Text, Escrito);
	EXPECT_FALSE(Visible(F, TEXT("ButCopiar")));
	// Copying also ends the highlight: the border's brush is back to zero alpha.
	EXPECT_EQ(Cast<UBorder>(HijoDe(F, TEXT("BorderRich")))->GetBrushColor(), FLinearColor(1.f, 1.f, 1.f, 0.f));
}

// A press arms the row and the release acts on it, so a release that began elsewhere does nothing.
// A user entry opens a window; a news row hands its link to the launcher.
TEST_F(FValoracion, AUserEntryAndANewsRowOpenOnlyOnAReleaseAfterAPress)
{
	UUserWidMenPrivado* Usuario = Fila(1);
	ASSERT_NE(Usuario, nullptr);
	Usuario->NombreUsuario = TEXT("ana_bolsa");
	Usuario->IdUsuario = 9;
	const int32 Antes = Hud->VentanasAbiertas.Num();
	Usuario->MouseUp(FGeometry(), FPointerEvent());
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), Antes) << "a release without a press opens nothing";
	Usuario->MouseDow(FGeometry(), FPointerEvent());
	Usuario->MouseUp(FGeometry(), FPointerEvent());
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), Antes + 1);
	const UUserWidUser* Pagina = Hud->VentanasAbiertas.Last()->WindUser.Get();
	ASSERT_NE(Pagina, nullptr);
	EXPECT_EQ(Pagina->NombreUsuario, TEXT("ana_bolsa"));

	UUserWidMenPrivado* Noticia = Fila(2, TEXT("/Game/Geometry/Meshes/WidgetMenNoticia.WidgetMenNoticia_C"));
	ASSERT_NE(Noticia, nullptr);
	for (const TCHAR* Enlace : {TEXT("https://example.org/noticia"), TEXT("javascript:alert(1)"), TEXT("file:///etc/passwd")})
	{
		// Emptied for each link, so the count is 0 or 1 for that link alone. Just the https one
		// may reach the launcher.
		Servicios.UrlLauncher->Launched.Reset();
		Noticia->Link = Enlace;
		Noticia->MouseDow(FGeometry(), FPointerEvent());
		Noticia->MouseUp(FGeometry(), FPointerEvent());
		EXPECT_EQ(Servicios.UrlLauncher->Launched.Num(), FString(Enlace).StartsWith(TEXT("https:")) ? 1 : 0) << FString(Enlace).ToUtf8();
		// The press is cleared even when the link was refused, so a later stray release finds
		// nothing armed.
		EXPECT_FALSE(Noticia->Pulsado);
	}
}

// Dark adds a "W" to both style names. Large text takes the message from Pre14 to Pre18 and the
// description from the plain style to the 14 one, so dark and large together give
// RichTextStylePre18W and RichTextStyle14W.
TEST_F(FValoracion, APrivateRowsStylesFollowThemeAndSize)
{
	struct FCaso
	{
		int32 Oscuro;
		int32 Grande;
		const TCHAR* Mensaje;
		const TCHAR* Descripcion;
	};
	const FCaso Casos[] = {{0, 0, TEXT("RichTextStylePre14"), TEXT("RichTextStyle")},
	    {0, 1, TEXT("RichTextStylePre18"), TEXT("RichTextStyle14")}, {1, 0, TEXT("RichTextStylePre14W"), TEXT("RichTextStyleW")},
	    {1, 1, TEXT("RichTextStylePre18W"), TEXT("RichTextStyle14W")}};
	UUserWidMenPrivado* F = Fila(2, TEXT("/Game/Geometry/Meshes/WidgetMenNoticia.WidgetMenNoticia_C"));
	ASSERT_NE(F, nullptr);
	for (const FCaso& C : Casos)
	{
		F->Dark = C.Oscuro;
		F->TextoGrande = C.Grande;
		// Both fields are set first, because this call is what applies them. The same row goes
		// through all four combinations, so each call must replace what the one before left.
		F->AplicaTema();
		EXPECT_EQ(Cast<URichTextBlock>(HijoDe(F, TEXT("RichTexMensa")))->GetTextStyleSet(), Hud->EstilosTexto.FindRef(C.Mensaje).Get());
		EXPECT_EQ(
		    Cast<URichTextBlock>(HijoDe(F, TEXT("RichTexDescripcion")))->GetTextStyleSet(), Hud->EstilosTexto.FindRef(C.Descripcion).Get());
		EXPECT_EQ(
		    Cast<UBorder>(HijoDe(F, TEXT("Border")))->GetBrushColor(), C.Oscuro ? FLinearColor(0, 0, 0, 1) : FLinearColor(1, 1, 1, 1));
	}
}
