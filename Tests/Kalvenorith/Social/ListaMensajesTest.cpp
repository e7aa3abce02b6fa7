// The message list: its three reply layouts, paging, what it drops, what each row shows and
// fetches, live messages, the trim and threads.
#include "ForoPrueba.h"

#include "Render2D/Texture2D.h"
#include "UMG/UMG.h"

using namespace PruebaForo;

namespace
{
	// Fixture whose static helpers look at the list from two sides: Filas, the list's own records,
	// and the children of its vertical box, which are what the user sees. The two run in opposite
	// order, since Filas ends with the top row, so a test must choose the helper that matches the
	// order it means to check.
	class FListaMensajes : public FForoPrueba
	{
	protected:
		// The row widget of message Id, or null.
		static UUserWidMenChat* Fila(const UUserWidChatMensajes* L, int32 Id)
		{
			// A null list and an id that isn't listed both come back as null, so tests assert the
			// result before reading a row's widgets.
			const FFilaMensaje* F = L ? L->Filas.FindByPredicate([Id](const FFilaMensaje& R) { return R.IdMen == Id; }) : nullptr;
			return F ? F->Widget.Get() : nullptr;
		}

		// Gives the ids in the order of Filas, bottom row first: a page of 8, 2, 1 comes out as
		// {1, 2, 8}.
		static TArray<int32> Ids(const UUserWidChatMensajes* L)
		{
			TArray<int32> Out;
			for (const FFilaMensaje& F : L->Filas)
			{
				Out.Add(F.IdMen);
			}
			return Out;
		}

		// The message ids in the order the list shows them, top first.
		static TArray<int32> EnPantalla(const UUserWidChatMensajes* L)
		{
			TArray<int32> Out;
			// Read from the box and not from Filas, so a row that was recorded but placed wrongly
			// is caught. A missing box ends the loop at once and gives an empty array, and
			// children that aren't message rows are skipped. The list itself must not be null.
			const UVerticalBox* Caja = Cast<UVerticalBox>(L->GetWidgetFromName(TEXT("VerticalBoxMensajes")));
			for (int32 I = 0; Caja && I < Caja->GetChildrenCount(); ++I)
			{
				if (const UUserWidMenChat* W = Cast<UUserWidMenChat>(Caja->GetChildAt(I)))
				{
					Out.Add(W->Mensaje.IdMensaje);
				}
			}
			return Out;
		}

		// Builds a message as it arrives live. HoraMensaje stays empty, so the row has to take its
		// hour from FechaMensaje. Attachment "0" means no picture, and the default value is the
		// one the test list accepts.
		static FMensajeForo Vivo(int32 Id, const TCHAR* ISIN = TEXT("ES0113900J37"), int32 Autor = 7)
		{
			FMensajeForo M;
			M.IdMensaje = Id;
			M.IdUsuario = Autor;
			M.ISIN = ISIN;
			M.Plaza = TEXT("55");
			M.NombreUsuario = TEXT("ana");
			M.AvatarUsuario = TEXT("Fotos/ana.png");
			M.TextoMensaje = TEXT("En directo");
			M.Adjunto = TEXT("0");
			M.FechaMensaje = FDateTime(2024, 3, 5, 9, 5, 7);
			return M;
		}
	};
}

// Needs no fixture, because the three readers are static and only turn text into records. A page
// is a count followed by the fields of each record, every one closed by "[".
TEST(FListaMensajesLectura, TheGeneralLayoutReadsEighteenOrTwentyTwoFieldsAndOnlyWholeRecords)
{
	FRegistro Simple;
	Simple.Id = 5;
	FRegistro Respuesta;
	Respuesta.Id = 6;
	// Answering another message is what gives the record its longer form of 22 fields; Simple
	// answers nothing and has 18.
	Respuesta.Responde = 3;
	Respuesta.VotosMensaje = 4;
	Respuesta.PuntosMensaje = 13;
	struct FCaso
	{
		const char* Que;
		FString Texto;
		// The count is an upper limit and the text is the other: 5 announced with two present
		// gives two, 1 announced with two present gives one, and a negative count gives none.
		// Cutting four characters off the end leaves the last record incomplete, so only id 5
		// survives.
		TArray<int32> Ids;
	} const Casos[] = {
	    {"18 then 22 fields", Pagina({Simple, Respuesta}), {5, 6}},
	    {"22 then 18 fields", Pagina({Respuesta, Simple}), {6, 5}},
	    {"a count beyond the records", Pagina({Simple, Respuesta}, 5), {5, 6}},
	    {"a count below the records", Pagina({Simple, Respuesta}, 1), {5}},
	    {"a negative count", Pagina({Simple}, -3).Replace(TEXT("1["), TEXT("-3["), ESearchCase::CaseSensitive), {}},
	    {"a record cut short", Pagina({Simple, Respuesta}).LeftChop(4), {5}},
	    {"no count at all", TEXT("abc"), {}},
	};
	for (const FCaso& C : Casos)
	{
		TArray<FMensajeForo> Leidos;
		UUserWidChatMensajes::LeeMensajes(C.Texto, Leidos);
		TArray<int32> Ids;
		for (const FMensajeForo& M : Leidos)
		{
			Ids.Add(M.IdMensaje);
		}
		EXPECT_EQ(Ids, C.Ids) << C.Que;
	}
	TArray<FMensajeForo> Leidos;
	// The long record goes first on purpose. If the reader advanced by the wrong number of fields,
	// the second record would start in the middle of the first and its id would not be 5.
	UUserWidChatMensajes::LeeMensajes(Pagina({Respuesta, Simple}), Leidos);
	ASSERT_EQ(Leidos.Num(), 2);
	const FMensajeForo& R = Leidos[0];
	EXPECT_EQ(R.ISIN, TEXT("ES0113900J37"));
	EXPECT_EQ(R.TickerValor, TEXT("SAN"));
	EXPECT_EQ(R.IdUsuario, 7);
	// Percentages stay as the text that was received, decimal comma included, while votes and
	// points become numbers.
	EXPECT_EQ(R.Porcentaje, TEXT("1,25"));
	EXPECT_EQ(R.NombreUsuario, TEXT("ana"));
	EXPECT_EQ(R.AvatarUsuario, TEXT("Fotos/ana.png"));
	EXPECT_EQ(R.HoraMensaje, TEXT("10:15"));
	EXPECT_EQ(R.TieneRespuesta, 3);
	EXPECT_EQ(R.TextoRespuesta, TEXT("Pregunta"));
	EXPECT_EQ(R.UsuarioRespuesta, TEXT("luis"));
	EXPECT_EQ(R.NumeroRespuestas, TEXT("2"));
	EXPECT_EQ(R.HoraRespuestaCitada, TEXT("09:00"));
	EXPECT_EQ(R.VotosMensaje, 4.f);
	EXPECT_EQ(R.PuntosMensaje, 13.f);
	// The next record starts after field 18 of the answer.
	EXPECT_EQ(Leidos[1].IdMensaje, 5);
	EXPECT_EQ(Leidos[1].TieneRespuesta, 0);

	// Charts and configurations: their own layouts, the number read twice.
	TArray<FMensajeForo> Graficos;
	// A chart has eight fields, from its number to its hour. The second one here stops after the
	// seventh, "Canal", so it is left out although the count says 2. The layout carries no
	// percentage, which is why the reader fills in "0", and the chart's number also becomes its
	// attachment.
	UUserWidChatMensajes::LeeGraficos(
	    TEXT("2[31[ES0113900J37[55[7[SAN[ana[Triangulo[10:00[30[ES0SI0000005[55[8[IBE[luis[Canal["), Graficos);
	ASSERT_EQ(Graficos.Num(), 1) << "the second record is cut short";
	EXPECT_EQ(Graficos[0].IdMensaje, 31);
	EXPECT_EQ(Graficos[0].Adjunto, TEXT("31"));
	EXPECT_EQ(Graficos[0].IdUsuario, 7);
	EXPECT_EQ(Graficos[0].TextoMensaje, TEXT("Triangulo"));
	EXPECT_EQ(Graficos[0].Porcentaje, TEXT("0"));
	TArray<FMensajeForo> Confis;
	// A configuration has only four fields: number, text, user name and hour.
	UUserWidChatMensajes::LeeConfiguraciones(TEXT("2[9[Medias[ana[10:00[8[Bandas[zendavo[09:00["), Confis);
	ASSERT_EQ(Confis.Num(), 2);
	EXPECT_EQ(Confis[1].IdMensaje, 8);
	EXPECT_EQ(Confis[1].NombreUsuario, TEXT("zendavo"));
}

// Follows the cursor through a first page, a second one and an empty one. IdMenMinimo is what the
// next request sends as IdMen, so a wrong value would repeat or skip messages.
TEST_F(FListaMensajes, APageSetsTheCursorToItsSmallestIdAndTheNextPageAsksBelowIt)
{
	TArray<FRegistro> Registros = Mensajes(3, 10);
	// Mensajes gives descending ids, and the swap turns 12, 11, 10 into 10, 11, 12. The smallest
	// id now comes first, so a cursor taken from the last record would be 12 and fail.
	Registros.Swap(0, 2);
	UUserWidChat* Chat = nullptr;
	UUserWidChatMensajes* L = ForoCon(Pagina(Registros), &Chat);
	ASSERT_NE(L, nullptr);
	EXPECT_EQ(L->IdMenMinimo, 10);
	// Rows of a page go below what is shown, in the order of the reply.
	EXPECT_EQ(EnPantalla(L), TArray<int32>({10, 11, 12}));
	EXPECT_TRUE(Visible(L, TEXT("ButtonMasMensajes")));
	EXPECT_FALSE(Visible(L, TEXT("BorderCargando")));
	Transporte->Reset();
	Chat->OnClickMasMensajes();
	// The second click comes while the first request is still unanswered and must not send
	// another, or the same page would be asked for twice.
	Chat->OnClickMasMensajes();
	ASSERT_EQ(Transporte->Num(), 1) << "one page at a time";
	EXPECT_EQ(Transporte->Last()->Url, TEXT("http://datos.prueba/ForoUnreal?Tipo=0&ISIN=ES0113900J37&Plaza=55&IdMen=10&Uk=clave&ik=42"));
	ASSERT_TRUE(Responde(TEXT("IdMen=10"), Pagina(Mensajes(2, 1))));
	EXPECT_EQ(EnPantalla(L), TArray<int32>({10, 11, 12, 2, 1}));
	EXPECT_EQ(L->IdMenMinimo, 1);
	// An empty page: no more pages and the no-data marker.
	Chat->OnClickMasMensajes();
	// The "&" after the number keeps this from matching the earlier request, whose address holds
	// IdMen=10.
	ASSERT_TRUE(Responde(TEXT("IdMen=1&"), TEXT("0[")));
	EXPECT_FALSE(Visible(L, TEXT("ButtonMasMensajes")));
	EXPECT_TRUE(Visible(L, TEXT("BorderNoDatos")));

	// Charts and configurations keep their last record's number.
	L->BorrarMensajes();
	L->Tipo = 50;
	// The ids rise from 31 to 35, so the expected 35 can only be the last record's number and not
	// the smallest.
	L->ParseaGraficos(TEXT("2[31[ES0113900J37[55[7[SAN[ana[a[10:00[35[ES0113900J37[55[7[SAN[ana[b[10:00["));
	EXPECT_EQ(L->IdMenMinimo, 35);
	L->BorrarMensajes();
	L->Tipo = 60;
	L->ParseaConfiguraciones(TEXT("2[9[Medias[ana[10:00[4[Bandas[ana[09:00["));
	EXPECT_EQ(L->IdMenMinimo, 4);
}

// Each case adds one message to the same list and checks whether it grew. The cases depend on
// their order: the last one is a duplicate only because the first one was accepted.
TEST_F(FListaMensajes, WhatTheListDrops)
{
	UUserWidChat* Chat = nullptr;
	UUserWidChatMensajes* L = ForoCon(TEXT("0["), &Chat);
	ASSERT_NE(L, nullptr);
	Juego->UsuariosBloqueados = {99};
	struct FCaso
	{
		const char* Que;
		FMensajeForo Mensaje;
		int32 Tipo;
		bool EnSalas;
		bool Entra;
	} const Casos[] = {
	    {"the list's value", Vivo(1), 0, false, true},
	    {"the same value in other letters", Vivo(2, TEXT("es0113900j37")), 0, false, true},
	    {"another value", Vivo(3, TEXT("ES0113860A34")), 0, false, false},
	    {"another value in the configurations list", Vivo(4, TEXT("ES0113860A34")), 60, false, true},
	    {"an ignored author", Vivo(5, TEXT("ES0113900J37"), 99), 0, false, false},
	    {"while the host shows its rooms", Vivo(6), 0, true, false},
	    {"a message already listed", Vivo(1), 0, false, false},
	};
	for (const FCaso& C : Casos)
	{
		// Counted again for every case because accepted rows stay in the list.
		const int32 Antes = L->Filas.Num();
		L->Tipo = C.Tipo;
		// 20 is the host's list kind while it shows its rooms. It is set for every case so that
		// one case's state doesn't leak into the next.
		Chat->TipoLista = C.EnSalas ? 20 : 0;
		L->AnadirMensaje(C.Mensaje, 0, 0, 1);
		EXPECT_EQ(L->Filas.Num() - Antes, C.Entra ? 1 : 0) << C.Que;
	}
	Chat->TipoLista = 0;
	// The forum of all values takes every value; a list without a host takes nothing.
	L->Tipo = 0;
	L->ISIN = TEXT("Todos");
	L->AnadirMensaje(Vivo(7, TEXT("ES0113860A34")), 0, 0, 1);
	EXPECT_EQ(L->Filas.Last().IdMen, 7);
	// Without its host the list ignores message 8, so 7 is still the last row.
	L->Anfitrion.Reset();
	L->AnadirMensaje(Vivo(8), 0, 0, 1);
	EXPECT_EQ(L->Filas.Last().IdMen, 7);
}

// Two records with opposite traits are checked side by side: Sin has no hour and exactly twenty
// author votes, Con has twenty-one votes, is highlighted and has fallen in price.
TEST_F(FListaMensajes, EachRowShowsItsHourNameStarsAndChange)
{
	FRegistro Sin;
	Sin.Id = 1;
	Sin.Hora = TEXT("");
	Sin.VotosUsuario = 20;
	// An average of 100 / 20 = 5 would earn the brightest star, so it is the number of votes alone
	// that hides this author's rating.
	Sin.PuntosUsuario = 100;
	FRegistro Con;
	Con.Id = 2;
	Con.VotosUsuario = 21;
	Con.PuntosUsuario = 52;
	Con.Destacado = 1;
	Con.Nombre = TEXT("Marta");
	Con.Variacion = TEXT("-0,40");
	Con.VotosMensaje = 3;
	Con.PuntosMensaje = 14;
	UUserWidChatMensajes* L = ForoCon(Pagina({Con, Sin}));
	ASSERT_NE(L, nullptr);
	const UUserWidMenChat* A = Fila(L, 1);
	const UUserWidMenChat* B = Fila(L, 2);
	ASSERT_TRUE(A && B);
	// With no time text, the clock time of the record's date-time: none here, so midnight.
	EXPECT_EQ(TextoDe(A, TEXT("Hora")), TEXT("0:00:00"));
	EXPECT_EQ(TextoDe(B, TEXT("Hora")), TEXT("10:15"));
	EXPECT_EQ(TextoDe(A, TEXT("UserName")), TEXT("ana"));
	// The highlighted record shows its name in capitals, while the plain one keeps the letters it
	// came with.
	EXPECT_EQ(TextoDe(B, TEXT("UserName")), TEXT("MARTA"));
	EXPECT_TRUE(Visible(B, TEXT("BorderLado")));
	EXPECT_FALSE(Visible(A, TEXT("BorderLado")));
	// Twenty votes are not enough for the author's stars; twenty-one are.
	EXPECT_FALSE(Visible(A, TEXT("TextEstrellasPun")));
	EXPECT_TRUE(Visible(B, TEXT("TextEstrellasPun")));
	// Averages are rounded to one decimal: 52 / 21 = 2.476 gives 2.5, and the message's own 14 / 3
	// = 4.667 gives 4.7. The unrounded 2.476 falls in the band that starts at 2, hence the grey
	// tint below.
	EXPECT_EQ(TextoDe(B, TEXT("TextEstrellasPun")), TEXT("2.5"));
	EXPECT_EQ(TextoDe(B, TEXT("TextEstrellasNum")), TEXT("(21)"));
	EXPECT_EQ(Cast<UImage>(HijoDe(B, TEXT("Estrella")))->GetColorAndOpacity(), FLinearColor(0.6f, 0.6f, 0.6f, 0.4f));
	EXPECT_EQ(TextoDe(B, TEXT("TextEstrellasPunMen")), TEXT("4.7"));
	EXPECT_EQ(TextoDe(B, TEXT("TextEstrellasNumMen")), TEXT("(3)"));
	EXPECT_FALSE(Visible(A, TEXT("TextEstrellasPunMen")));
	EXPECT_EQ(TextoDe(B, TEXT("Porcentaje")), TEXT("-0,40%"));
	EXPECT_EQ(Cast<UTextBlock>(HijoDe(B, TEXT("Porcentaje")))->GetColorAndOpacity().GetSpecifiedColor(), FLinearColor(1, 0, 0, 1));

	// The star tints by average, at the table's edges.
	struct FTinta
	{
		float Media;
		FLinearColor Tinta;
		bool Propio;
	} const Tintas[] = {{0.99f, FLinearColor(0.4f, 0.3f, 0.3f, 0.1f), false}, {1.f, FLinearColor(0.4f, 0.4f, 0.4f, 0.2f), false},
	    {2.f, FLinearColor(0.6f, 0.6f, 0.6f, 0.4f), false}, {3.99f, FLinearColor(0.8f, 0.8f, 0.8f, 0.6f), false},
	    {4.f, FLinearColor(1, 1, 1, 1), true}};
	for (const FTinta& T : Tintas)
	{
		// Propio is filled in by the call and starts false for each row; only an average of 4
		// turns it true. Colours are compared exactly, so the table must hold the same values as
		// the code, not rounded ones.
		bool Propio = false;
		EXPECT_EQ(UUserWidChatMensajes::TintaEstrella(T.Media, Propio), T.Tinta) << T.Media;
		EXPECT_EQ(Propio, T.Propio) << T.Media;
	}
	EXPECT_EQ(UUserWidChatMensajes::ColorCambio(TEXT("0,00"), false), FLinearColor(0.f, 150.f / 255.f, 250.f / 255.f, 1.f));
	EXPECT_EQ(UUserWidChatMensajes::ColorCambio(TEXT("0,01"), true), FLinearColor(38.f / 255.f, 200.f / 255.f, 115.f / 255.f, 1.f));

	// A live message has no time text: its date-time's clock, the hour without a leading zero.
	L->AnadirMensaje(Vivo(3), 0, 0, 1);
	EXPECT_EQ(TextoDe(Fila(L, 3), TEXT("Hora")), TEXT("9:05:07"));
}

// Direccion is both the address the row must keep and the one it must request; when empty, no
// request goes out and the image stays hidden. Attachment 10 takes its file name from Imagen, a
// chart builds it from its own number, and mode 1 picks the small-picture folders. Names that lead
// out of the folder or to another host give an empty address.
TEST_F(FListaMensajes, PicturesAndAvatarsComeFromTheWebServersFoldersOnly)
{
	struct FCaso
	{
		const char* Que;
		FString Adjunto;
		FString Imagen;
		int32 Modo;
		const TCHAR* Direccion;
		bool Botones;
	} const Casos[] = {
	    {"no attachment", TEXT("0"), TEXT(""), 1, TEXT(""), false},
	    {"12 is none either", TEXT("12"), TEXT("x.png"), 1, TEXT(""), false},
	    {"a photo of a page", TEXT("10"), TEXT("foto1.png"), 1, TEXT("http://web.prueba/GrafUserMenPeq/foto1.png"), false},
	    {"a live photo", TEXT("10"), TEXT("foto1.png"), 0, TEXT("http://web.prueba/GrafUserMen/foto1.png"), false},
	    {"a shared chart", TEXT("31"), TEXT(""), 1, TEXT("http://web.prueba/FilesCompartirPeq/31Grafico.jpg"), true},
	    {"a photo outside its folder", TEXT("10"), TEXT("../ForoUnreal?Tipo=GuardoForoBorrar&IdMen=1"), 1, TEXT(""), false},
	    {"a photo on another site", TEXT("10"), TEXT("http://otro.sitio/x.png"), 1, TEXT(""), false},
	    {"a chart number that is no number", TEXT("3/../../x"), TEXT(""), 1, TEXT(""), false},
	};
	UUserWidChatMensajes* L = ForoCon(TEXT("0["));
	ASSERT_NE(L, nullptr);
	int32 Id = 100;
	for (const FCaso& C : Casos)
	{
		Transporte->Reset();
		// A new id each time, since a repeated one would be dropped as already listed.
		FMensajeForo M = Vivo(++Id);
		M.Adjunto = C.Adjunto;
		M.Imagen = C.Imagen;
		// Without an avatar the picture is the only thing the row can request, so the count below
		// is exact.
		M.AvatarUsuario.Reset();
		L->AnadirMensaje(M, C.Modo, 0, C.Modo == 0 ? 1 : 0);
		const UUserWidMenChat* W = Fila(L, Id);
		ASSERT_NE(W, nullptr) << C.Que;
		EXPECT_EQ(W->Mensaje.Imagen, C.Direccion) << C.Que;
		EXPECT_EQ(Transporte->Num(), FString(C.Direccion).IsEmpty() ? 0 : 1) << C.Que;
		if (Transporte->Num() == 1)
		{
			EXPECT_EQ(Transporte->Last()->Url, C.Direccion) << C.Que;
			EXPECT_EQ(Transporte->Last()->Verb, TEXT("GET")) << C.Que;
		}
		EXPECT_EQ(Visible(W, TEXT("ImageGra")), !FString(C.Direccion).IsEmpty()) << C.Que;
		EXPECT_EQ(Visible(W, TEXT("ButtonVer")), C.Botones) << C.Que;
		EXPECT_EQ(Visible(W, TEXT("ButtonVerWeb")), C.Botones) << C.Que;
	}
	// A configuration's picture in its own folder.
	L->Tipo = 60;
	FMensajeForo Confi = Vivo(200);
	Confi.Adjunto = TEXT("9");
	L->AnadirMensaje(Confi, 1, 0, 0);
	EXPECT_EQ(Fila(L, 200)->Mensaje.Imagen, TEXT("http://web.prueba/ConfiguracionesPeq/9Confi.jpg"));

	// The picture comes square from a full-size folder, at its own size from a small one.
	L->Tipo = 0;
	Transporte->Reset();
	FMensajeForo Foto = Vivo(201);
	Foto.Adjunto = TEXT("10");
	Foto.Imagen = TEXT("vista.png");
	L->AnadirMensaje(Foto, 0, 0, 1);
	FMensajeForo Grafico = Vivo(202);
	Grafico.Adjunto = TEXT("5");
	L->AnadirMensaje(Grafico, 1, 0, 0);
	// These rows also ask for their avatar, so each picture request is found by its address and
	// not by its position.
	ASSERT_TRUE(Transporte->RespondBytes(Transporte->FindByUrlPart(TEXT("/GrafUserMen/vista.png")), 200, Png(64, 48)));
	ASSERT_TRUE(Transporte->RespondBytes(Transporte->FindByUrlPart(TEXT("/FilesCompartirPeq/5Grafico.jpg")), 200, Png(40, 30)));
	Entrega();
	// The 64 by 48 picture is shown at a fixed 350 by 350, while the 40 by 30 one keeps its size.
	EXPECT_EQ(Fila(L, 201)->TamanoImagen, FVector2D(350, 350));
	EXPECT_EQ(Fila(L, 202)->TamanoImagen, FVector2D(40, 30));
	EXPECT_EQ(Cast<UImage>(HijoDe(Fila(L, 202), TEXT("ImageGra")))->GetBrush().ImageSize, FVector2D(40, 30));
}

TEST_F(FListaMensajes, AnAvatarIsFetchedOnceAndSharedByItsRows)
{
	FRegistro Otro;
	Otro.Id = 9;
	Otro.Nombre = TEXT("luis");
	Otro.Foto = TEXT("Fotos/luis.png");
	FRegistro Malo;
	Malo.Id = 8;
	Malo.Foto = TEXT("http://otro.sitio/Fotos/x.png");
	TArray<FRegistro> Registros = Mensajes(3);
	Registros.Insert(Otro, 0);
	Registros.Add(Malo);
	UUserWidChatMensajes* L = ForoCon(Pagina(Registros));
	ASSERT_NE(L, nullptr);
	const TArray<FString> Ana = Pedidas(TEXT("/FotosPeq/ana.png"));
	ASSERT_EQ(Ana.Num(), 1) << "three rows, one request";
	// The stored path Fotos/ana.png is requested from the small-photo folder, and the double slash
	// is part of the expected address.
	EXPECT_EQ(Ana[0], TEXT("http://web.prueba//FotosPeq/ana.png"));
	EXPECT_EQ(Pedidas(TEXT("/FotosPeq/luis.png")).Num(), 1);
	EXPECT_TRUE(Pedidas(TEXT("otro.sitio")).IsEmpty()) << "an avatar on another site";
	ASSERT_TRUE(Transporte->RespondBytes(Transporte->FindByUrlPart(TEXT("/FotosPeq/ana.png")), 200, Png(8, 8)));
	Entrega();
	const UObject* Textura = nullptr;
	for (int32 Id = 1; Id <= 3; ++Id)
	{
		const FFilaMensaje* F = L->Filas.FindByPredicate([Id](const FFilaMensaje& R) { return R.IdMen == Id; });
		ASSERT_TRUE(F && F->ImagenUsuario);
		EXPECT_EQ(F->FotoCargada, 1);
		const UObject* Esta = F->ImagenUsuario->GetBrush().GetResourceObject();
		EXPECT_NE(Esta, nullptr);
		// The first row has nothing to compare with; from the second on, each must use the same
		// texture object as the row before it.
		EXPECT_TRUE(Textura == nullptr || Textura == Esta) << "one texture for every row of that avatar";
		Textura = Esta;
	}
	// Undecodable bytes leave the avatar as it was.
	ASSERT_TRUE(Transporte->RespondBytes(Transporte->FindByUrlPart(TEXT("/FotosPeq/luis.png")), 200, {1, 2, 3}));
	Entrega();
	EXPECT_EQ(L->Filas.FindByPredicate([](const FFilaMensaje& R) { return R.IdMen == 9; })->FotoCargada, 0);
	// A later row of a loaded avatar copies it and asks nothing.
	Transporte->Reset();
	// Vivo uses the same avatar path as the three rows already loaded, so this row can be
	// completed without a request.
	L->AnadirMensaje(Vivo(20), 0, 0, 1);
	EXPECT_TRUE(Pedidas(TEXT("FotosPeq")).IsEmpty());
	const FFilaMensaje& Nueva = L->Filas.Last();
	EXPECT_EQ(Nueva.FotoCargada, 1);
}

// Live messages enter through the HUD, as they do in the game, and the scroll offset decides
// whether they are shown or kept in Pendientes. The offsets 601 and 599 sit on either side of the
// limit.
TEST_F(FListaMensajes, ALiveMessageGoesOnTopOrWaitsWhileTheReaderIsScrolledDown)
{
	UUserWidChat* Chat = nullptr;
	UUserWidChatMensajes* L = ForoCon(Pagina(Mensajes(3)), &Chat);
	ASSERT_NE(L, nullptr);
	Hud->NuevoMensajeForo(Vivo(10));
	EXPECT_EQ(EnPantalla(L), TArray<int32>({10, 3, 2, 1}));
	// Past 600 it waits, with the marker shown.
	L->ScrollAnfitrion->SetScrollOffset(601.f);
	Hud->NuevoMensajeForo(Vivo(11));
	EXPECT_EQ(L->Pendientes.Num(), 1);
	EXPECT_TRUE(Visible(Chat, TEXT("BorderHayMensajes")));
	L->TickMensajes();
	EXPECT_EQ(L->Pendientes.Num(), 1) << "still scrolled down";
	L->ScrollAnfitrion->SetScrollOffset(599.f);
	// MostrarFilas returns how many waiting messages it placed, so a second call gives 0. It also
	// hides the marker on the host.
	EXPECT_EQ(L->MostrarFilas(), 1);
	EXPECT_EQ(L->MostrarFilas(), 0) << "nothing left";
	EXPECT_EQ(EnPantalla(L), TArray<int32>({11, 10, 3, 2, 1}));
	EXPECT_FALSE(Visible(Chat, TEXT("BorderHayMensajes")));
}

// The page fills Filas with ids 1 to 31, oldest first. Message 40 makes 32, and removing ids 1 and
// 2 leaves 30 with 3 at the front.
TEST_F(FListaMensajes, ThirtyOneRowsAtTheTopLoseTheirTwoOldestToALiveMessage)
{
	UUserWidChatMensajes* L = ForoCon(Pagina(Mensajes(31)));
	ASSERT_NE(L, nullptr);
	ASSERT_EQ(L->Filas.Num(), 31) << "pages loaded below are not trimmed";
	// Taken before the trim because the entry at index 0 is about to go, and its image can't be
	// reached through the list afterwards.
	UImage* Avatar = L->Filas[0].ImagenUsuario;
	ASSERT_NE(Avatar, nullptr);
	L->AnadirMensaje(Vivo(40), 0, 0, 1);
	ASSERT_EQ(L->Filas.Num(), 30);
	EXPECT_EQ(L->Filas[0].IdMen, 3);
	EXPECT_EQ(L->Filas.Last().IdMen, 40);
	EXPECT_EQ(Avatar->GetParent(), nullptr) << "the removed row's images are taken away";
	EXPECT_EQ(EnPantalla(L).Num(), 30);
	// Scrolled down, nothing is trimmed.
	L->ScrollAnfitrion->SetScrollOffset(700.f);
	L->AnadirMensaje(Vivo(41), 0, 0, 1);
	EXPECT_EQ(L->Filas.Num(), 31);
}

// Two ids are in play: the request asks for the answers to message 3, which row 8 replies to,
// while IdMenHilo remembers 8, the row the answers will be placed under.
TEST_F(FListaMensajes, AThreadGoesUnderTheMessageWhoseAnswersWereAskedFor)
{
	FRegistro Respuesta;
	Respuesta.Id = 8;
	Respuesta.Responde = 3;
	Respuesta.Texto = TEXT("Respondo");
	TArray<FRegistro> Registros = {Respuesta};
	Registros.Append(Mensajes(2));
	UUserWidChat* Chat = nullptr;
	UUserWidChatMensajes* L = ForoCon(Pagina(Registros), &Chat);
	ASSERT_NE(L, nullptr);
	UUserWidMenChat* Padre = Fila(L, 8);
	ASSERT_NE(Padre, nullptr);
	EXPECT_TRUE(Visible(Padre, TEXT("VerticalBoxRespuesta")));
	EXPECT_EQ(TextoDe(Padre, TEXT("RespuetasNum")), TEXT("Respuestas (2)"));
	EXPECT_EQ(TextoDe(Padre, TEXT("HoraRespuesta")), TEXT("Hora: 09:00"));
	// Set before the click because the thread request carries it as IdUser.
	Chat->IdUser = 42;
	Transporte->Reset();
	Padre->ButVerTodas();
	ASSERT_EQ(Transporte->Num(), 1);
	EXPECT_EQ(Transporte->Last()->Url, TEXT("http://datos.prueba/ForoUnreal?ISIN=Resp&Tipo=26&IdMen=3&IdUser=42"));
	EXPECT_EQ(L->IdMenHilo, 8);
	FRegistro A = Mensajes(1, 20)[0];
	FRegistro B = Mensajes(1, 21)[0];
	ASSERT_TRUE(Responde(TEXT("Tipo=26"), Pagina({A, B})));
	const UVerticalBox* Hilo = Cast<UVerticalBox>(HijoDe(Padre, TEXT("VerticalBoxVerTodos")));
	ASSERT_NE(Hilo, nullptr);
	ASSERT_EQ(Hilo->GetChildrenCount(), 2);
	EXPECT_EQ(Cast<UUserWidMenChat>(Hilo->GetChildAt(0))->Mensaje.IdMensaje, 20);
	EXPECT_FALSE(Visible(Padre, TEXT("HorizontalBoxArriba")));
	EXPECT_FALSE(Visible(Padre, TEXT("BoxBotonesAbajo")));
	EXPECT_EQ(Ids(L), TArray<int32>({1, 2, 8})) << "answers are not rows of the list";
	EXPECT_EQ(L->Tipo, 0) << "a thread request keeps the list's kind";

	// Answers whose message is no longer listed have nowhere to go.
	Padre->ButVerTodas();
	// The row goes away while its request is still pending, so the reply must find no parent and
	// add nothing to either the thread or the list.
	L->QuitarMensaje(8);
	ASSERT_TRUE(Responde(TEXT("Tipo=26"), Pagina({A})));
	EXPECT_EQ(L->FilasHilo.Num(), 0);
	EXPECT_EQ(Ids(L), TArray<int32>({1, 2}));
}

// Two tabs are opened before either is answered, and the replies arrive in the opposite order. The
// news reply comes last, so without a check against the tab on show it would replace or join the
// photos.
TEST_F(FListaMensajes, AReplyForATabNoLongerShownIsDroppedAndOneOfTheShownTabStays)
{
	UUserWidChat* Chat = nullptr;
	UUserWidChatMensajes* L = ForoCon(Pagina(Mensajes(2)), &Chat);
	ASSERT_NE(L, nullptr);
	Chat->OnButNoticias();
	Chat->OnButFotos();
	// The photos' reply first, then the news that the user left.
	FRegistro Foto = Mensajes(1, 30)[0];
	Foto.Adjunto = TEXT("10");
	Foto.Imagen = TEXT("f.png");
	ASSERT_TRUE(Responde(TEXT("Tipo=228"), Pagina({Foto})));
	ASSERT_TRUE(Responde(TEXT("Tipo=224"), Pagina(Mensajes(2, 40))));
	EXPECT_EQ(Ids(L), TArray<int32>({30}));
	EXPECT_EQ(Chat->TipoLista, 228);
	// A live message that a later page also brings shows once.
	Chat->OnButMensajes();
	// Added while the page request is pending. The page then brings 51 and 50; 51 is already
	// listed and skipped, and 50 goes below it.
	L->AnadirMensaje(Vivo(51), 0, 0, 1);
	ASSERT_TRUE(Responde(TEXT("ForoUnreal?Tipo=0"), Pagina(Mensajes(2, 50))));
	EXPECT_EQ(EnPantalla(L), TArray<int32>({51, 50}));
}

// What users write must not act as rich-text tags, so the row escapes it before display.
TEST_F(FListaMensajes, OtherUsersMarkupIsShownAsText)
{
	FRegistro R;
	R.Texto = TEXT("<Rojo>grito</> <img id=\"EmojiChat1\"/> & <b>x</b>");
	R.Responde = 4;
	R.TextoRespuesta = TEXT("<i>citado</i>");
	UUserWidChatMensajes* L = ForoCon(Pagina({R}));
	ASSERT_NE(L, nullptr);
	const UUserWidMenChat* W = Fila(L, 1);
	ASSERT_NE(W, nullptr);
	// Only "<", ">" and "&" change; quotes stay. The ampersand has to be replaced first or in the
	// same pass, otherwise "&lt;" would turn into "&amp;lt;".
	EXPECT_EQ(
	    TextoDe(W, TEXT("RichMensaje")), TEXT("&lt;Rojo&gt;grito&lt;/&gt; &lt;img id=\"EmojiChat1\"/&gt; &amp; &lt;b&gt;x&lt;/b&gt;"));
	// The quoted message is also written by a user and goes to its own text block, so it needs the
	// same escaping.
	EXPECT_EQ(TextoDe(W, TEXT("RichMensajeRespuesta")), TEXT("&lt;i&gt;citado&lt;/i&gt;"));
	// The record keeps what was written.
	EXPECT_EQ(W->Mensaje.TextoMensaje, R.Texto);
}
