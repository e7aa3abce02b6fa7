/*
 * Sends forum messages, private messages and screen captures to the HUD and checks which windows,
 * badges and unread counts change. The fixture opens three forums in a fixed order, and Foro and
 * Lista index into VentanasAbiertas by that order, so a test that opens more windows relies on
 * them being added at the end. Messages enter through the HUD, so the choice of receiving windows
 * is tested together with what those windows do. Counts in Juego and on the tiles add up during a
 * test, which makes the order of the sends part of the expected numbers.
 */
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Shell/ShellUtil.h"
#include "ShellTestSupport.h"
#include "Social/UserWidChatMensajes.h"

#include <chrono>
#include <cstdlib>

namespace
{
	// Three forum windows: Santander at the top of its list, Sabadell, and the all-values forum minimised.
	class FMensajes : public FEscritorioPrueba
	{
	protected:
		// The base SetUp comes first, as Juego and Hud are used right after it.
		void SetUp() override
		{
			FEscritorioPrueba::SetUp();
			Juego->Logeado = 1;
			Santander.ISIN = TEXT("ES0113900J37");
			Sabadell.ISIN = TEXT("ES0113860A34");
			// Santander first and seventh: only the first six favourites count.
			for (int32 I = 0; I < 7; ++I)
			{
				FDatosGrafico F;
				// Indexes 0 and 6 share Santander's ISIN, while 1 to 5 get fillers from
				// ES0000000001 to ES0000000005. Sabadell is not a favourite, so its messages raise
				// none of these counts.
				F.ISIN = I == 0 || I == 6 ? Santander.ISIN : FString::Printf(TEXT("ES000000000%d"), I);
				F.Plaza = TEXT("55");
				F.Nombre = FString::Printf(TEXT("V%d"), I);
				Juego->Favoritos.Add(F);
			}
			// A value goes with -1 and opens that value's forum; no value goes with -2 and opens
			// the forum for all values.
			Hud->AbrirForo(nullptr, &Santander, -1);
			Hud->AbrirForo(nullptr, &Sabadell, -1);
			Hud->AbrirForo(nullptr, nullptr, -2);
			// Stops before index 2 is read. A fatal failure in SetUp also makes the test framework
			// skip the test body.
			ASSERT_EQ(Hud->VentanasAbiertas.Num(), 3);
			Todos = Hud->VentanasAbiertas[2].Get();
			// The general forum shows its room list; this one enters the general room.
			Todos->WindChat->OnButChat0();
			ASSERT_EQ(Todos->WindChat->ISIN, TEXT("Todos"));
			Todos->Minimizar();
		}

		UUserWidChat* Foro(int32 I) const { return Hud->VentanasAbiertas[I]->WindChat.Get(); }
		UUserWidChatMensajes* Lista(int32 I) const { return Foro(I)->ChatMensajes.Get(); }

		// The author only matters to the user page test, so the other callers leave it at its
		// default.
		FMensajeForo Mensaje(const FString& ISIN, int32 Id, const TCHAR* Autor = TEXT("ana")) const
		{
			FMensajeForo M;
			M.IdMensaje = Id;
			M.ISIN = ISIN;
			M.NombreUsuario = Autor;
			M.TextoMensaje = TEXT("Hola");
			return M;
		}

		FDatosGrafico Santander;
		FDatosGrafico Sabadell;
		UUserWidgetVetana* Todos = nullptr;
	};

	FString TextoDe(UUserWidget* W, const TCHAR* Nombre)
	{
		UTextBlock* T = ShellUtil::Hijo<UTextBlock>(W, Nombre);
		return T ? T->GetText().ToString() : FString(TEXT("<none>"));
	}
}

TEST_F(FMensajes, AForumMessageReachesItsForumsCountsOnTheTileAndOnceOnTheFavourite)
{
	const auto Rellenos = [this](int32 I)
	{ return Foro(I)->Llamadas.FilterByPredicate([](const FString& L) { return L == TEXT("RellenarBotonFavorito 0"); }).Num(); };
	// Opening the windows may already have logged refills, so the checks compare against these
	// starting counts instead of fixed numbers.
	const int32 Antes[] = {Rellenos(0), Rellenos(1), Rellenos(2)};
	Hud->NuevoMensajeForo(Mensaje(Santander.ISIN, 1));
	EXPECT_EQ(Lista(0)->Filas.Num(), 1);
	EXPECT_EQ(Lista(1)->Filas.Num(), 0) << "another value's forum";
	EXPECT_EQ(Lista(2)->Filas.Num(), 1) << "the all-values forum takes every message";
	EXPECT_EQ(Todos->VentanaMini->GetWidgetFromName(TEXT("BorderAlarAviso"))->GetVisibility(), ESlateVisibility::Visible);
	// Two forums do not show it; the favourite still gains one unread message, and the seventh none.
	EXPECT_EQ(Juego->Favoritos[0].MensajesNuevos, 1);
	EXPECT_EQ(Juego->Favoritos[6].MensajesNuevos, 0);
	EXPECT_EQ(Rellenos(1), Antes[1] + 1) << "each window refreshes the favourite's button";
	EXPECT_EQ(Rellenos(2), Antes[2] + 1);
	EXPECT_EQ(Rellenos(0), Antes[0]) << "the forum that shows the message refills nothing";
	// The room button is a nested user widget with its own tree, so it is looked up first and the
	// text block is then searched inside it.
	EXPECT_EQ(TextoDe(ShellUtil::Hijo<UUserWidget>(Foro(2), TEXT("BotonChatSelec1")), TEXT("TextMensas")), TEXT("1"))
	    << "the general forum's room button shows the count";
	Hud->NuevoMensajeForo(Mensaje(Santander.ISIN, 2));
	Hud->NuevoMensajeForo(Mensaje(Sabadell.ISIN, 3));
	// The tile counts messages 1, 2 and 3 whatever their value, while Santander's favourite only
	// counts 1 and 2.
	EXPECT_EQ(TextoDe(Todos->VentanaMini.Get(), TEXT("TextAlarAviso")), TEXT("3"));
	EXPECT_EQ(Juego->Favoritos[0].MensajesNuevos, 2);
	// A room list gets no rows but still counts for the favourites.
	Foro(1)->TipoLista = 20;
	Hud->NuevoMensajeForo(Mensaje(Sabadell.ISIN, 4));
	// The single row is message 3. Message 4 came after TipoLista became 20 and added none.
	EXPECT_EQ(Lista(1)->Filas.Num(), 1);
	Hud->NuevoMensajeForo(Mensaje(Santander.ISIN, 5));
	EXPECT_EQ(Juego->Favoritos[0].MensajesNuevos, 3);
}

TEST_F(FMensajes, AScrolledListHoldsMessagesBackPastSixHundred)
{
	struct FCaso
	{
		float Desplazamiento;
		int32 Filas;
		int32 Pendientes;
		ESlateVisibility Marca;
	};
	// The limit itself still inserts: 600 gives a row, and 601 is the first whole offset that
	// holds the message back.
	const FCaso Casos[] = {
	    {0.f, 1, 0, ESlateVisibility::Collapsed}, {600.f, 1, 0, ESlateVisibility::Collapsed}, {601.f, 0, 1, ESlateVisibility::Visible}};
	int32 Id = 10;
	for (const FCaso& C : Casos)
	{
		UUserWidChatMensajes* L = Lista(0);
		// Rows, held-back messages and marker are cleared by hand. Otherwise the case at 600 would
		// find two rows, its own and the one from the case at 0.
		L->Filas.Empty();
		L->Pendientes.Empty();
		ShellUtil::Visibilidad(Foro(0), TEXT("BorderHayMensajes"), ESlateVisibility::Collapsed);
		L->ScrollAnfitrion->SetScrollOffset(C.Desplazamiento);
		// The ids run 11, 12, 13. Id still holds 13 after the loop, which is the held-back message
		// expected in Filas[0] below.
		Hud->NuevoMensajeForo(Mensaje(Santander.ISIN, ++Id));
		EXPECT_EQ(L->Filas.Num(), C.Filas) << C.Desplazamiento;
		EXPECT_EQ(L->Pendientes.Num(), C.Pendientes) << C.Desplazamiento;
		EXPECT_EQ(Foro(0)->GetWidgetFromName(TEXT("BorderHayMensajes"))->GetVisibility(), C.Marca) << C.Desplazamiento;
	}
	// Back at the top, the held-back message comes in first and the marker goes.
	Lista(0)->ScrollAnfitrion->SetScrollOffset(0.f);
	Hud->NuevoMensajeForo(Mensaje(Santander.ISIN, 20));
	ASSERT_EQ(Lista(0)->Filas.Num(), 2);
	// Oldest first: the held-back message, then the new one on top.
	EXPECT_EQ(Lista(0)->Filas[0].IdMen, Id);
	EXPECT_EQ(Lista(0)->Filas[1].IdMen, 20);
	EXPECT_EQ(Foro(0)->GetWidgetFromName(TEXT("BorderHayMensajes"))->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(FMensajes, UserPagesTakeTheirUsersForumAndPrivateMessages)
{
	Hud->AbrirUsuario(-1, TEXT("ana"), 7, 0);
	// The new page is added at the end, so Last() finds it and the forums keep indexes 0 to 2.
	UUserWidgetVetana* Pagina = Hud->VentanasAbiertas.Last().Get();
	UUserWidUser* Usuario = Pagina->WindUser.Get();
	ASSERT_NE(Usuario, nullptr);
	Usuario->ModoLista = 1;
	// The page was opened for "ana" and "ANA" must match it, so names are compared without regard
	// to case. The message from "luis" adds no row.
	Hud->NuevoMensajeForo(Mensaje(Santander.ISIN, 1, TEXT("ANA")));
	Hud->NuevoMensajeForo(Mensaje(Santander.ISIN, 2, TEXT("luis")));
	EXPECT_EQ(Usuario->ChatMensajes->Filas.Num(), 1);
	Usuario->ChatMensajes->ScrollAnfitrion->SetScrollOffset(301.f);
	Hud->NuevoMensajeForo(Mensaje(Santander.ISIN, 3, TEXT("ana")));
	EXPECT_EQ(Usuario->ChatMensajes->Pendientes.Num(), 1) << "scrolled past 300";

	FMensajeForo Privado;
	Privado.IdMensaje = 9;
	// A private message finds its page through EnlaceMensaje; the author's name stays unset here.
	Privado.EnlaceMensaje = TEXT("ana");
	Hud->NuevoMensajePrivado(Privado);
	EXPECT_EQ(Usuario->Privados.Num(), 1);
	EXPECT_EQ(Juego->MensajesPrivados, 0) << "the page took it; the bottom menu's badge stays";
	Pagina->Minimizar();
	Hud->NuevoMensajePrivado(Privado);
	// The same message has now been sent twice, yet the tile shows 1, because the first one
	// arrived before the page was minimised.
	EXPECT_EQ(TextoDe(Pagina->VentanaMini.Get(), TEXT("TextAlarAviso")), TEXT("1"));
	UBorder* Aviso = Cast<UBorder>(Pagina->VentanaMini->GetWidgetFromName(TEXT("BorderAlarAviso")));
	EXPECT_EQ(Aviso->GetVisibility(), ESlateVisibility::Visible);
	// FLinearColor compares its floats exactly, so these literals have to equal the ones the tile
	// uses.
	EXPECT_EQ(Aviso->BrushColor, FLinearColor(1.0f, 0.286f, 0.0f, 1.0f));
	// Nobody's page is open for this one: the bottom menu counts it.
	Privado.EnlaceMensaje = TEXT("luis");
	Hud->NuevoMensajePrivado(Privado);
	// Two counts rise together, one in Juego and one in the HUD. The badge follows the HUD's,
	// which is the one checked for zero once a user page opens.
	EXPECT_EQ(Juego->MensajesPrivados, 1);
	EXPECT_EQ(Hud->MensajesPrivadosHUD, 1);
	EXPECT_EQ(Hud->MenuAbajo->GetWidgetFromName(TEXT("SizeBoxMensa"))->GetVisibility(), ESlateVisibility::Visible);
	EXPECT_EQ(TextoDe(Hud->MenuAbajo.Get(), TEXT("TextUserAviso")), TEXT("1"));
	// Opening a user page clears that badge.
	Hud->AbrirUsuario(-1, TEXT("luis"), 8, 0);
	EXPECT_EQ(Hud->MensajesPrivadosHUD, 0);
	EXPECT_EQ(Hud->MenuAbajo->GetWidgetFromName(TEXT("SizeBoxMensa"))->GetVisibility(), ESlateVisibility::Collapsed);
}

TEST_F(FMensajes, ChartWindowsSidePanelsAndReloadMarks)
{
	Hud->AbrirGrafico(nullptr, &Santander, -1, 0);
	UUserWidGrafico* Pane = Hud->VentanasAbiertas.Last()->WindGrafico.Get();
	Hud->NuevoMensajeForo(Mensaje(Santander.ISIN, 1));
	ASSERT_EQ(Pane->GraficoInfor->MensajesRecibidos.Num(), 1);
	EXPECT_EQ(Pane->GraficoInfor->MensajesRecibidos[0].IdMensaje, 1);
	Hud->MarcaRefrescoChat();
	for (int32 I = 0; I < 3; ++I)
	{
		// The third forum is minimised and still has to be marked.
		EXPECT_EQ(Foro(I)->RefrescoPendiente, 1) << I;
	}
}

TEST(FMensajesSinVentanas, NothingOpenNothingChanges)
{
	// Made without the fixture, so the HUD has no windows and both calls have to cope with an
	// empty list.
	AHUDZendavo* Hud = NewObject<AHUDZendavo>();
	FMensajeForo M;
	M.ISIN = TEXT("ES0113900J37");
	Hud->NuevoMensajeForo(M);
	Hud->MarcaRefrescoChat();
	EXPECT_EQ(Hud->VentanasAbiertas.Num(), 0);
	EXPECT_EQ(Hud->MensajesPrivadosHUD, 0);
}

TEST_F(FMensajes, AScreenshotOpensThePhotoWindowWithTheValuesCopyAfterItsForumClosed)
{
	Santander.NombreLargo = TEXT("Banco Santander");
	Foro(0)->Valor = Santander;
	Foro(0)->ButFoto();
	// The forum closes before the picture arrives, so the value has to survive outside it, in the
	// HUD's ValorFoto. Two windows remain, Sabadell's and the one for all values.
	Hud->VentanasAbiertas[0]->ButCerrar();
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 2);
	// The shot comes with the next painted frame.
	const auto Limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	// Ends when the third window appears or after ten real seconds, and the ASSERT below turns a
	// timeout into a failure.
	while (Hud->VentanasAbiertas.Num() == 2 && std::chrono::steady_clock::now() < Limite)
	{
		FUIDriver::AdvanceTime(1.f / 60.f);
	}
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 3);
	UUserWidgetVetana* Foto = Hud->VentanasAbiertas.Last().Get();
	EXPECT_EQ(Foto->Tipo, 10);
	ASSERT_NE(Foto->WindFotos, nullptr);
	EXPECT_EQ(Foto->WindFotos->Valor.ISIN, Santander.ISIN);
	EXPECT_EQ(Foto->Valor.NombreLargo, TEXT("Banco Santander"));
	EXPECT_EQ(TextoDe(Foto, TEXT("TextNombreCabecera")), TEXT("Foto para Banco Santander"));
	EXPECT_EQ(Foto->WindFotos->Oscuro, 0) << "the photo opens light";
	const FIntPoint Vista = FSlateApplication::Get().GetViewportSize();
	EXPECT_EQ(Foto->WindFotos->Ancho, Vista.X);
	EXPECT_EQ(Foto->WindFotos->Alto, Vista.Y);
	EXPECT_NE(Foto->WindFotos->Imagen, nullptr);
	// The kept value is used up by one capture. If it stayed set, the next capture would be titled
	// for Santander too.
	EXPECT_FALSE(Hud->ValorFoto.IsSet());
	// Taken otherwise, the shot is for all values.
	Hud->CapturaRecibida(2, 1, {FColor::Red, FColor::Blue});
	UUserWidgetVetana* Otra = Hud->VentanasAbiertas.Last().Get();
	EXPECT_EQ(TextoDe(Otra, TEXT("TextNombreCabecera")), TEXT("Foto"));
	EXPECT_EQ(Otra->WindFotos->Llamadas[0], TEXT("PonValor Todas 55"));
	// A picture whose size does not match its pixels is not shown.
	Hud->CapturaRecibida(5, 5, {FColor::Red});
	// A size of 5 by 5 needs 25 pixels and only one is handed over.
	EXPECT_EQ(Hud->VentanasAbiertas.Last()->WindFotos->Imagen, nullptr);
}

TEST_F(FMensajes, HeadlessScreenshotOfThePhotoWindowAndTheAlarmDialog)
{
	// Walks a copy, because ButCerrar takes the window out of VentanasAbiertas while the loop
	// runs.
	for (const TObjectPtr<UUserWidgetVetana>& V : TArray<TObjectPtr<UUserWidgetVetana>>(Hud->VentanasAbiertas))
	{
		V->ButCerrar();
	}
	// A picture of four bands, as a capture would hand it over.
	const int32 Ancho = 320;
	const int32 Alto = 180;
	TArray<FColor> Pixeles;
	for (int32 Y = 0; Y < Alto; ++Y)
	{
		for (int32 X = 0; X < Ancho; ++X)
		{
			const FColor Bandas[] = {FColor(30, 90, 160), FColor(240, 180, 40), FColor(60, 160, 90), FColor(200, 60, 60)};
			// Integer division picks the band: X from 0 to 79 gives 0, 80 gives 1, and 319 gives
			// 1276 / 320 = 3, so the index stays inside the four colours.
			Pixeles.Add(Bandas[X * 4 / Ancho]);
		}
	}
	Santander.NombreLargo = TEXT("Banco Santander");
	// Set by hand in place of ButFoto, so that the capture below is titled for Santander.
	Hud->ValorFoto = Santander;
	Hud->CapturaRecibida(Ancho, Alto, Pixeles);
	ASSERT_EQ(Hud->VentanasAbiertas.Num(), 1);
	Hud->VentanasAbiertas[0]->Mover(-620, -300);
	Hud->AbrirDialogoAlarma(&Santander);
	FUIDriver::AdvanceTime(2.f / 60.f);
	ASSERT_TRUE(FUIDriver::Screenshot(Captura("foto-y-alarma.png")));
	// The picture is shown in the window's image.
	FVector2D Centro;
	ASSERT_TRUE(FUIDriver::GetCenter(TEXT("WidgetVetanaPC/ImageFoto"), Centro));
	EXPECT_NE(Hud->VentanasAbiertas[0]->WindFotos->Imagen, nullptr);
}
