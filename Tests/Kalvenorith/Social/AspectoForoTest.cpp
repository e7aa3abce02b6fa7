// The looks of the forum: inline pictures in rich text, the emoji conversion, a row's style tables
// by size, theme and highlight, its two colour sets, the change colour and the live highlight's fade.
#include "ForoPrueba.h"

#include "Core/Logging.h"
#include "Social/TestRichTextBlockImageDecorator.h"
#include "Social/TextoForo.h"
#include "UMG/UMG.h"
#include "UMG/WidgetLayout.h"

using namespace PruebaForo;

namespace
{
	// Builds a rich text whose emoji decorator is set from JSON text, with a picture box of the
	// given size. A setting that is refused is reported as a failure, but the block is still
	// returned.
	URichTextBlock* BloqueConEmojis(int32 Ancho, int32 Alto)
	{
		URichTextBlock* Rico = NewObject<URichTextBlock>();
		FString Error;
		const FString Ajuste = FString::Printf(TEXT("[{\"class\": \"UTestRichTextBlockImageDecorator\", \"imageSet\": "
		                                            "\"/Game/Geometry/Meshes/EmojiChat.EmojiChat\", \"Width\": %d, \"Height\": %d}]"),
		    Ancho, Alto);
		EXPECT_TRUE(KalvApplyWidgetSetting(Rico, TEXT("decorators"), Ajuste, Error)) << Error.ToUtf8();
		return Rico;
	}

	class FAspectoForo : public FForoPrueba
	{
	protected:
		// Looks a style table up by name. The check here is needed because a missing table gives
		// null, which would compare equal to a text that has no style set.
		UDataTable* Tabla(const TCHAR* Nombre) const
		{
			const TObjectPtr<UDataTable>* T = Hud->EstilosTexto.Find(Nombre);
			EXPECT_TRUE(T && *T) << FString(Nombre).ToUtf8();
			return T ? T->Get() : nullptr;
		}

		// A child that is missing or is no border gives Transparent instead of stopping the test;
		// ColorTexto does the same for texts.
		static FLinearColor Borde(const UUserWidget* Fila, const TCHAR* Nombre = TEXT("Border"))
		{
			const UBorder* B = Cast<UBorder>(Fila->GetWidgetFromName(FName(Nombre)));
			return B ? B->GetBrushColor() : FLinearColor::Transparent;
		}

		static FLinearColor ColorTexto(const UUserWidget* Fila, const TCHAR* Nombre)
		{
			const UTextBlock* T = Cast<UTextBlock>(Fila->GetWidgetFromName(FName(Nombre)));
			return T ? T->GetColorAndOpacity().GetSpecifiedColor() : FLinearColor::Transparent;
		}
	};
}

// Runs each text at two font sizes and checks every run, so a picture too many fails just as a
// missing one does.
TEST(DecoradorImagenes, AKnownIdTakesTheDecoratorsBoxWhateverTheFontAndTheRunsOwnWidth)
{
	URichTextBlock* Rico = BloqueConEmojis(20, 20);
	TArray<FString> Avisos;
	// Lower verbosity values are more severe, so the comparison keeps warnings and errors and
	// drops plain messages. The listener writes into the local Avisos and must be removed before
	// the test ends.
	const int32 Oyente = FLogSink::AddListener(
	    [&Avisos](const FLogCategory&, ELogVerbosity V, const FString& M)
	    {
		    if (V <= ELogVerbosity::Warning)
		    {
			    Avisos.Add(M);
		    }
	    });
	struct FCaso
	{
		const TCHAR* Texto;
		int32 Imagen; // the run that is a picture, -1 none
	};
	// The first text splits into "hola ", the picture and " adios", so the picture is run 1. The
	// tag name matches in any case, the run's own width of 40 does not change the box, and 46 is
	// the highest id with a picture.
	const FCaso Casos[] = {
	    {TEXT("hola <img id=\"EmojiChat7\"/> adios"), 1},
	    {TEXT("<IMG id=\"EmojiChat7\"/>"), 0},
	    {TEXT("<img width=\"40\" id=\"EmojiChat46\"/>"), 0},
	    // No row of that id: another decorator's or plain text, and no warning about it.
	    {TEXT("<img id=\"EmojiChat47\"/>"), -1},
	    {TEXT("<span id=\"EmojiChat1\"/>"), -1},
	};
	// One size is below and one above the box of 20, so a picture scaled with the font would fail
	// in at least one of them.
	for (const float Tamano : {8.f, 30.f})
	{
		Rico->SetDefaultFont(FSlateFontInfo(TEXT("Slate/Fonts/Roboto-Regular.ttf"), Tamano));
		for (const FCaso& C : Casos)
		{
			SCOPED_TRACE(FString::Printf(TEXT("%s at %.0f"), C.Texto, double(Tamano)).ToUtf8());
			Rico->SetText(FText::FromString(C.Texto));
			const TArray<URichTextBlock::FRun>& Runs = Rico->GetRuns();
			for (int32 I = 0; I < Runs.Num(); ++I)
			{
				// With Imagen at -1 no index is equal, so the same line demands that no run is a
				// picture.
				EXPECT_EQ(Runs[I].Widget.IsValid(), I == C.Imagen) << I;
			}
			if (C.Imagen >= 0)
			{
				ASSERT_LT(C.Imagen, Runs.Num());
				EXPECT_EQ(Runs[C.Imagen].Size, FVector2D(20, 20));
			}
			else
			{
				FString Texto;
				// The runs are joined first, because the tag's text need not lie in a single run.
				for (const URichTextBlock::FRun& Run : Runs)
				{
					Texto += Run.Text;
				}
				EXPECT_TRUE(Texto.Contains(TEXT("EmojiChat"))) << "the run stays as its text";
			}
		}
	}
	FLogSink::RemoveListener(Oyente);
	// The message after << is evaluated only when the check fails, so Avisos[0] is read only if
	// there is an entry.
	EXPECT_TRUE(Avisos.IsEmpty()) << Avisos[0].ToUtf8();

	// Left at 0 x 0 the pictures take no room.
	URichTextBlock* Nulo = BloqueConEmojis(0, 0);
	Nulo->SetText(FText::FromString(TEXT("<img id=\"EmojiChat1\"/>")));
	ASSERT_EQ(Nulo->GetRuns().Num(), 1);
	// The run still becomes a picture and does not fall back to its text; only its size is zero.
	EXPECT_TRUE(Nulo->GetRuns()[0].Widget.IsValid());
	EXPECT_EQ(Nulo->GetRuns()[0].Size, FVector2D(0, 0));
}

TEST(ConvierteEmojis, TheServersSpansBecomeImageRunsAndNothingElseChanges)
{
	struct FCaso
	{
		FString Texto;
		FString Esperado;
	};
	// Tag, class and entity match in any case. Emoji 46 is converted and 47 is not, so a number
	// past the last picture leaves the server's text as it came.
	const FCaso Casos[] = {
	    // The closing quote keeps emoji 1 from matching emoji 10.
	    {FTextoForo::SpanEmoji(1) + TEXT(" y ") + FTextoForo::SpanEmoji(10), TEXT("<img id=\"EmojiChat1\"/> y <img id=\"EmojiChat10\"/>")},
	    {TEXT("<SPAN CLASS=\"emo46\">&EMSP;</SPAN>!"), TEXT("<img id=\"EmojiChat46\"/>!")},
	    {TEXT("<span class=\"Emo47\">&emsp;</span>"), TEXT("<span class=\"Emo47\">&emsp;</span>")},
	    {TEXT("sin nada <b>"), TEXT("sin nada <b>")},
	};
	for (const FCaso& C : Casos)
	{
		EXPECT_EQ(UUserWidChatMensajes::ConvierteEmojis(C.Texto), C.Esperado) << C.Texto.ToUtf8();
	}
}

TEST_F(FAspectoForo, ARowShowsTheServersEmojiAsPicturesAndARawImageTagAsText)
{
	FRegistro R;
	// Two emojis in the server's form surround an image tag written out in the message itself.
	// That tag has the form the conversion produces, so it must be neutralised or the row would
	// draw it.
	R.Texto = TEXT("Hola ") + FTextoForo::SpanEmoji(1) + TEXT(" <img id=\"EmojiChat2\"/> & ") + FTextoForo::SpanEmoji(10);
	UUserWidChatMensajes* L = ForoCon(Pagina({R}));
	ASSERT_NE(L, nullptr);
	ASSERT_EQ(L->Filas.Num(), 1);
	const URichTextBlock* Rico = L->Filas[0].Texto;
	ASSERT_NE(Rico, nullptr);
	int32 Imagenes = 0;
	for (const URichTextBlock::FRun& Run : Rico->GetRuns())
	{
		Imagenes += Run.Widget.IsValid() ? 1 : 0;
	}
	// A count of 3 would mean that the written tag had become a picture too.
	EXPECT_EQ(Imagenes, 2) << "emoji 1 and 10";
	EXPECT_TRUE(Rico->GetPlainText().Contains(TEXT("<img id=\"EmojiChat2\"/> & "))) << Rico->GetPlainText().ToUtf8();
}

TEST_F(FAspectoForo, TheStyleTablesFollowSizeThemeAndHighlight)
{
	FRegistro Normal;
	FRegistro Destacado;
	Destacado.Id = 2;
	Destacado.Destacado = 1;
	// Both rows answer a message, since the quoted text is checked along with the row's own.
	Normal.Responde = Destacado.Responde = 9;
	UUserWidChatMensajes* L = ForoCon(Pagina({Destacado, Normal}));
	ASSERT_NE(L, nullptr);
	ASSERT_EQ(L->Filas.Num(), 2);
	struct FCaso
	{
		int32 Tamano;
		bool bOscuro;
		const TCHAR* Mensaje;
		const TCHAR* MensajeDestacado;
		const TCHAR* Respuesta;
		const TCHAR* RespuestaDestacada;
	};
	// W marks the dark tables and Pre the highlighted ones. Replies use the Ita tables at sizes 0
	// and 1 but the 14 tables at size 2, and only there, in the dark, does a highlighted row
	// change its reply's table.
	const FCaso Casos[] = {
	    {0, false, TEXT("RichTextStyle"), TEXT("RichTextStylePre"), TEXT("RichTextStyleIta"), TEXT("RichTextStyleIta")},
	    {0, true, TEXT("RichTextStyleW"), TEXT("RichTextStylePreW"), TEXT("RichTextStyleItaW"), TEXT("RichTextStyleItaW")},
	    {1, false, TEXT("RichTextStyle14"), TEXT("RichTextStylePre14"), TEXT("RichTextStyleIta14"), TEXT("RichTextStyleIta14")},
	    {1, true, TEXT("RichTextStyle14W"), TEXT("RichTextStylePre14W"), TEXT("RichTextStyleIta14W"), TEXT("RichTextStyleIta14W")},
	    {2, false, TEXT("RichTextStyle18"), TEXT("RichTextStylePre18"), TEXT("RichTextStyle14"), TEXT("RichTextStyle14")},
	    {2, true, TEXT("RichTextStyle18W"), TEXT("RichTextStylePre18W"), TEXT("RichTextStyle14W"), TEXT("RichTextStylePre14W")},
	};
	for (const FCaso& C : Casos)
	{
		SCOPED_TRACE(FString::Printf(TEXT("size %d dark %d"), C.Tamano, C.bOscuro ? 1 : 0).ToUtf8());
		// Set before the colours are applied, because the colour methods choose the table from the
		// list's size.
		L->TamanoTexto = C.Tamano;
		for (const FFilaMensaje& F : L->Filas)
		{
			C.bOscuro ? L->PonerColoresDark(F.Widget.Get(), 0) : L->PonerColoresLight(F.Widget.Get(), 0);
			// The highlight is read from the row itself, so the test does not depend on the order
			// of the rows.
			const bool bDestacado = F.Widget->Mensaje.MarcaAutor == 1;
			const URichTextBlock* Citado = Cast<URichTextBlock>(HijoDe(F.Widget.Get(), TEXT("RichMensajeRespuesta")));
			EXPECT_EQ(F.Texto->GetTextStyleSet(), Tabla(bDestacado ? C.MensajeDestacado : C.Mensaje)) << bDestacado;
			EXPECT_EQ(Citado->GetTextStyleSet(), Tabla(bDestacado ? C.RespuestaDestacada : C.Respuesta)) << bDestacado;
		}
		EXPECT_EQ(L->Dark, C.bOscuro ? 1 : 0);
		// What is drawn follows the table: its default row's font.
		const FRichTextStyleRow* Fila = Tabla(C.Mensaje)->FindRow<FRichTextStyleRow>(FName(TEXT("Default")), FString(), false);
		ASSERT_NE(Fila, nullptr);
		const FFilaMensaje* Normal_ = L->Filas.FindByPredicate([](const FFilaMensaje& F) { return F.Widget->Mensaje.MarcaAutor == 0; });
		ASSERT_FALSE(Normal_->Texto->GetRuns().IsEmpty());
		// Having the right table is not enough: the runs must have been laid out again with it, or
		// the text would keep its former font.
		EXPECT_EQ(Normal_->Texto->GetRuns()[0].Style.Font.Size, Fila->TextStyle.Font.Size);
		EXPECT_EQ(
		    Normal_->Texto->GetRuns()[0].Style.ColorAndOpacity.GetSpecifiedColor(), Fila->TextStyle.ColorAndOpacity.GetSpecifiedColor());
	}
	// One size on its own, whatever size the list holds.
	L->TamanoTexto = 0;
	L->Dark = 0;
	// Index of the highlighted row; with two rows, 1 - Alto is the other one.
	const int32 Alto = L->Filas[0].Widget->Mensaje.MarcaAutor == 1 ? 0 : 1;
	L->PonerTextoMuyGrande(L->Filas[Alto].Widget.Get());
	EXPECT_EQ(L->Filas[Alto].Texto->GetTextStyleSet(), Tabla(TEXT("RichTextStylePre18")));
	L->PonerTextoPequeno(L->Filas[1 - Alto].Widget.Get());
	// The list's size 0 would give RichTextStyle, so the 14 table shows that the method brings its
	// own size.
	EXPECT_EQ(L->Filas[1 - Alto].Texto->GetTextStyleSet(), Tabla(TEXT("RichTextStyle14")));
}

TEST_F(FAspectoForo, DarkAndBackToLightIsTheLightLookAndTheChangeTakesItsThemesColour)
{
	TArray<FRegistro> Registros;
	for (const TCHAR* Cambio : {TEXT("-1,25"), TEXT("0,00"), TEXT("2,50"), TEXT("-0,00")})
	{
		FRegistro R;
		// Gives the ids 1 to 4, so no two records count as the same message.
		R.Id = Registros.Num() + 1;
		R.Variacion = Cambio;
		R.Responde = 3;
		Registros.Add(R);
	}
	UUserWidChatMensajes* L = ForoCon(Pagina(Registros));
	ASSERT_NE(L, nullptr);
	ASSERT_EQ(L->Filas.Num(), 4);
	const TCHAR* const Hijos[] = {TEXT("UserName"), TEXT("Hora"), TEXT("Ticker"), TEXT("TextEstrellasNum"), TEXT("VerTodas"),
	    TEXT("HoraRespuesta"), TEXT("Porcentaje")};
	const TCHAR* const Bordes[] = {TEXT("Border"), TEXT("Border1"), TEXT("BorderRespuesta"), TEXT("BorderRespuesta1")};
	// Row A stays light as the reference for the borders while B goes dark and back. B's text
	// colours are compared with its own earlier ones, as the two rows hold different changes.
	UUserWidMenChat* A = L->Filas[0].Widget.Get();
	UUserWidMenChat* B = L->Filas[1].Widget.Get();
	L->PonerColoresLight(A, 0);
	L->PonerColoresLight(B, 0);
	TArray<FLinearColor> Claro;
	for (const TCHAR* N : Hijos)
	{
		Claro.Add(ColorTexto(B, N));
	}
	L->PonerColoresDark(B, 0);
	// Without these two checks, a dark call that did nothing would pass the comparison with the
	// light look.
	EXPECT_NE(ColorTexto(B, TEXT("UserName")), Claro[0]);
	EXPECT_NE(Borde(B, TEXT("Border1")), Borde(A, TEXT("Border1")));
	L->PonerColoresLight(B, 0);
	for (int32 I = 0; I < int32(std::size(Hijos)); ++I)
	{
		EXPECT_EQ(ColorTexto(B, Hijos[I]), Claro[I]) << FString(Hijos[I]).ToUtf8();
	}
	for (const TCHAR* N : Bordes)
	{
		EXPECT_EQ(Borde(B, N), Borde(A, N)) << FString(N).ToUtf8();
	}
	// A 3D host gives the dark row lighter frames.
	L->PonerColoresDark(A, 0);
	L->PonerColoresDark(B, 1);
	EXPECT_NE(Borde(A), Borde(B));

	struct FCambio
	{
		const TCHAR* Cambio;
		FLinearColor Claro;
		FLinearColor Oscuro;
	};
	const FLinearColor Azul(0.f, 150.f / 255.f, 250.f / 255.f, 1.f);
	const FLinearColor Rojo(1.f, 0.f, 0.f, 1.f);
	// The sign in the text decides, not the value: "-0,00" is red although it is zero, and "0,00"
	// is blue. Only a rise has a different colour in each theme.
	const FCambio Cambios[] = {
	    {TEXT("-1,25"), Rojo, Rojo},
	    {TEXT("0,00"), Azul, Azul},
	    {TEXT("2,50"), FLinearColor(0.f, 120.f / 255.f, 0.f, 1.f), FLinearColor(38.f / 255.f, 200.f / 255.f, 115.f / 255.f, 1.f)},
	    {TEXT("-0,00"), Rojo, Rojo},
	};
	for (const FCambio& C : Cambios)
	{
		// The row is found by its change text, because the list may hold the records in another
		// order.
		const FFilaMensaje* Fila =
		    L->Filas.FindByPredicate([&C](const FFilaMensaje& F) { return F.Widget->Mensaje.Porcentaje == C.Cambio; });
		ASSERT_NE(Fila, nullptr);
		UUserWidMenChat* F = Fila->Widget.Get();
		L->PonerColoresLight(F, 0);
		EXPECT_EQ(ColorTexto(F, TEXT("Porcentaje")), C.Claro) << FString(C.Cambio).ToUtf8();
		L->PonerColoresDark(F, 0);
		EXPECT_EQ(ColorTexto(F, TEXT("Porcentaje")), C.Oscuro) << FString(C.Cambio).ToUtf8();
	}
}

TEST_F(FAspectoForo, ALiveMessageFadesInThreeStepsFourSecondsApartAndAloneKeepsItsHighlight)
{
	struct FTema
	{
		int32 Oscuro;
		// From the full highlight at 0 to the normal border at 3.
		FLinearColor Pasos[4];
	};
	const FTema Temas[] = {
	    {0, {FLinearColor(FColor(252, 211, 132, 255)), FLinearColor(FColor(255, 226, 169, 255)), FLinearColor(FColor(255, 240, 191, 255)),
	            FLinearColor(FColor(255, 255, 255, 255))}},
	    {1, {FLinearColor(FColor::FromHex(TEXT("aa1818FF"))), FLinearColor(FColor::FromHex(TEXT("880E0EFF"))),
	            FLinearColor(FColor::FromHex(TEXT("500a0EaF"))), FLinearColor(FColor(35, 35, 35, 255))}},
	};
	for (const FTema& T : Temas)
	{
		SCOPED_TRACE(T.Oscuro);
		UUserWidChatMensajes* L = ForoCon(Pagina(Mensajes(1)));
		ASSERT_NE(L, nullptr);
		L->Dark = T.Oscuro;
		FMensajeForo Vivo = L->Filas[0].Widget->Mensaje;
		// A copy of the page's message with its own id, so it does not pass for the one already
		// loaded.
		Vivo.IdMensaje = 50;
		// Alone in its list, a live row keeps its highlight.
		L->BorrarMensajes();
		L->AnadirMensaje(Vivo, 0, 0, 1);
		ASSERT_EQ(L->Filas.Num(), 1);
		// Three steps of 4 s take 12 s, so after 13 s a fade would have finished; the first colour
		// shows that none took place.
		FUIDriver::AdvanceTime(13.f);
		EXPECT_EQ(Borde(L->Filas[0].Widget.Get()), T.Pasos[0]);
		// With a row below it, it steps towards the normal border every 4 s.
		FMensajeForo Otro = Vivo;
		Otro.IdMensaje = 10;
		L->AnadirMensaje(Otro, 1, 0, 1);
		ASSERT_EQ(L->Filas.Num(), 2);
		// The row with id 10 goes in front of this one in Filas, so the live row is now the last
		// and is fetched again.
		UUserWidMenChat* Fila = L->Filas.Last().Widget.Get();
		ASSERT_EQ(Fila->Mensaje.IdMensaje, 50);
		// The looks fall at 2.0 and 4.2 s, 6.2 and 8.4 s, then 10.4 and 12.6 s, so the changes at
		// 4, 8 and 12 s each lie between a pair. The extra 0.2 s keeps the second look clear of
		// the change itself.
		for (int32 Paso = 1; Paso < 4; ++Paso)
		{
			FUIDriver::AdvanceTime(2.f);
			EXPECT_EQ(Borde(Fila), T.Pasos[Paso - 1]) << "not before 4 s, step " << Paso;
			FUIDriver::AdvanceTime(2.2f);
			EXPECT_EQ(Borde(Fila), T.Pasos[Paso]) << "step " << Paso;
		}
		EXPECT_NE(Borde(L->Filas[0].Widget.Get()), T.Pasos[0]) << "a row of a page is not highlighted";
		// Closes this theme's window, so that the next pass starts with a list of its own.
		Hud->VentanasAbiertas.Last()->ButCerrar();
		FUIDriver::AdvanceTime(0.1f);
	}
}

TEST_F(FAspectoForo, AThreadsAnswersTakeTheirThemesBorder)
{
	FRegistro R;
	R.Responde = 0;
	R.NumRespuestas = TEXT("1");
	UUserWidChatMensajes* L = ForoCon(Pagina({R}));
	ASSERT_NE(L, nullptr);
	for (const int32 Oscuro : {0, 1})
	{
		L->Dark = Oscuro;
		FMensajeForo Respuesta = L->Filas[0].Widget->Mensaje;
		// Ids 30 and 31, so the second answer is not a repeat of the first.
		Respuesta.IdMensaje = 30 + Oscuro;
		// With 26 as the second argument the row is added to FilasHilo, the answers of a thread,
		// and not to Filas.
		L->AnadirMensaje(Respuesta, 26, 0, 0);
		const uint8 Gris = Oscuro ? 90 : 200;
		EXPECT_EQ(Borde(L->FilasHilo.Last().Widget.Get()), FLinearColor(FColor(Gris, Gris, Gris, 255))) << Oscuro;
	}
}

TEST_F(FAspectoForo, TheSocialLayoutsLoadWithTheirClassesAndDecorators)
{
	for (const TCHAR* Ruta : {TEXT("/Game/Geometry/Meshes/WidgetMenChat.WidgetMenChat_C"),
	         TEXT("/Game/Geometry/Meshes/WidgetChat.WidgetChat_C"), TEXT("/Game/Geometry/Meshes/WidgetMenPrivado.WidgetMenPrivado_C"),
	         TEXT("/Game/Geometry/Meshes/WidgetMenNoticia.WidgetMenNoticia_C"),
	         TEXT("/Game/Geometry/Meshes/WidgetListaChat.WidgetListaChat_C"),
	         TEXT("/Game/Geometry/Meshes/WidgetBotonChat.WidgetBotonChat_C")})
	{
		UClass* Clase = LoadClass<UUserWidget>(nullptr, Ruta);
		ASSERT_NE(Clase, nullptr) << FString(Ruta).ToUtf8();
		// A class may load and still have layout errors, so the list is checked separately and
		// printed whole when it is not empty.
		const TArray<FString>& Errores = KalvGetWidgetLayoutErrors(Clase);
		EXPECT_TRUE(Errores.IsEmpty()) << FString(Ruta).ToUtf8() << ": " << FString::Join(Errores, TEXT("\n")).ToUtf8();
	}
	// Each message text lists the emoji decorator with its box.
	UUserWidMenChat* Fila = Cast<UUserWidMenChat>(CreateWidget<UUserWidget>(
	    Hud->GetWorld(), LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetMenChat.WidgetMenChat_C"))));
	ASSERT_NE(Fila, nullptr);
	const URichTextBlock* Rico = Cast<URichTextBlock>(HijoDe(Fila, TEXT("RichMensaje")));
	const UTestRichTextBlockImageDecorator* D =
	    Cast<UTestRichTextBlockImageDecorator>(Rico->GetDecoratorByClass(UTestRichTextBlockImageDecorator::StaticClass()));
	ASSERT_NE(D, nullptr);
	// A box of 0 would load without error and draw pictures that take no room.
	EXPECT_GT(D->Width, 0);
	EXPECT_EQ(D->Width, D->Height);
}
