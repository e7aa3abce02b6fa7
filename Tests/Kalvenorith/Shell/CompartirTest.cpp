/*
 * Checks how a chart or a saved configuration is shared: the text limits, the exact bytes
 * uploaded, and what the dialog, the notice and the kept comment do after a reply. The tests open
 * the dialog from the pane's menu anchor, type into it and press OK, which puts a request on a
 * fake transport. Where the outcome matters, the reply is then scripted by request index and the
 * HTTP module ticked before anything is checked. Resetting the transport at the right moment is
 * therefore essential, because the indexes and counts start from there. The last test covers
 * fetching a shared chart and deleting its message.
 */
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "ChartWindows/UserWidGraficoDialogoCompartir.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ImageWrapper/IImageWrapperModule.h"
#include "PanePrueba.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/UserWidgetAviso.h"
#include "UMG/UMG.h"

#include <string>

namespace
{
	class FCompartir : public FPanePrueba
	{
	protected:
		UUserWidGrafico* Pane = nullptr;

		void SetUp() override
		{
			FPanePrueba::SetUp();
			// The session values reappear in the expected addresses as Uk=clave and ik=9, so
			// changing them here means changing those strings too.
			Juego->Logeado = 1;
			Juego->IkUser = TEXT("clave");
			Juego->Personaje.IdUser = 9;
			Pane = Abre();
			ASSERT_NE(Pane, nullptr);
			// Drops whatever was requested while the pane opened, so that request 0 is the first
			// one a test causes itself.
			Transporte->Reset();
		}

		UMenuAnchor* Ancla() const { return Cast<UMenuAnchor>(Pane->GetWidgetFromName(TEXT("MenuDibujoCompartir"))); }

		// The dialog opened for the chart (0) or the configuration (1).
		UUserWidGraficoDialogoCompartir* AbreDialogo(int32 Modo)
		{
			// Modo 1 goes through the configuration entry and any other value through the chart
			// entry; both open the same dialog class under the same anchor. The cast yields null
			// if the menu holds something else, which callers assert on.
			Modo == 1 ? Pane->CompartirConfiguracion() : Pane->ButCompartir();
			FUIDriver::AdvanceTime(1.f / 60.f);
			return Cast<UUserWidGraficoDialogoCompartir>(Ancla()->GetMenuWidget());
		}

		static void Escribe(UUserWidGraficoDialogoCompartir* D, const FString& Texto)
		{
			// Sets the text and then calls the change handler directly, so the length warning is
			// evaluated without relying on the widget to raise its event.
			Cast<UEditableTextBase>(D->GetWidgetFromName(TEXT("TextoDibu")))->SetText(FText::FromString(Texto));
			D->OnLoginTextChanged(FText::FromString(Texto));
		}

		static FString Info(UUserWidGraficoDialogoCompartir* D)
		{
			return Cast<UTextBlock>(D->GetWidgetFromName(TEXT("TextInfo")))->GetText().ToString();
		}

		int32 Subidas() const
		{
			int32 N = 0;
			for (const FHttpTestRequest& R : Transporte->Requests())
			{
				// The two fragments match around the part that differs, so
				// "Tipo=MensajeGraUnreal&Public=" counts as an upload while other requests, such
				// as the message deletion, do not.
				N += R.Url.Contains(TEXT("Tipo=Mensaje")) && R.Url.Contains(TEXT("Unreal&Public=")) ? 1 : 0;
			}
			return N;
		}
	};

	TEST_F(FCompartir, TextsOutOfBoundsAreRefusedAndTheRestSent)
	{
		// Aviso is the warning expected while typing, Rechazo the refusal expected on OK; a null
		// Rechazo means the text is sent. Chart comments pass from 5 to 799 characters.
		// Configuration names pass from 4, and one of 150 gets the warning about 100 characters
		// but is still sent.
		struct FCaso
		{
			int32 Modo;
			int32 Largo;
			const TCHAR* Rechazo;
			const TCHAR* Aviso;
		} Casos[] = {
		    {0, 4, TEXT("Hay que poner un comentario de mas de 5 Caracteres"), TEXT("")},
		    {0, 5, nullptr, TEXT("")},
		    {0, 799, nullptr, TEXT("")},
		    {0, 800, TEXT("NO SE PUEDE ENVIAR HAY MAS DE 800 CARACTERES"), TEXT("Has sobrepasado los 800 caracteres en el mensaje")},
		    {1, 3, TEXT("Tienes que poner un nombre de mas de 4 Caracteres"), TEXT("")},
		    {1, 4, nullptr, TEXT("")},
		    {1, 150, nullptr, TEXT("Has sobrepasado los 100 caracteres en el mensaje")},
		};
		for (const FCaso& C : Casos)
		{
			UUserWidGraficoDialogoCompartir* D = AbreDialogo(C.Modo);
			ASSERT_NE(D, nullptr);
			EXPECT_EQ(D->Modo, C.Modo);
			// The transport is not reset between rows, so uploads are compared with the count just
			// before: one more when accepted, the same when refused.
			const int32 Antes = Subidas();
			Escribe(D, FString::ChrN(C.Largo, TEXT('a')));
			EXPECT_EQ(Info(D), C.Aviso) << C.Modo << " " << C.Largo;
			D->ButOK();
			EXPECT_EQ(Subidas(), Antes + (C.Rechazo ? 0 : 1)) << C.Modo << " " << C.Largo;
			if (C.Rechazo)
			{
				EXPECT_EQ(Info(D), C.Rechazo);
			}
			EXPECT_TRUE(Ancla()->IsOpen()) << "the reply closes the dialog, not the button";
		}
		UUserWidGraficoDialogoCompartir* D = AbreDialogo(1);
		EXPECT_EQ(Cast<UTextBlock>(D->GetWidgetFromName(TEXT("TextCabecera")))->GetText().ToString(), TEXT("GUARDAR CONFIGURACION"));
		ASSERT_TRUE(FUIDriver::Screenshot(Captura("share-dialog-configuration.png")));
	}

	TEST_F(FCompartir, TheUploadIsTheDocumentABracketAndOnePictureOfTheVisiblePanes)
	{
		// Two indicators with panes of their own, one of them collapsed and so left out of the picture.
		for (const int32 Tipo : {ETipoIndicador::RSI, ETipoIndicador::MACD, ETipoIndicador::MOM})
		{
			Pane->NuevoIndicador(Tipo);
			Pane->AnadirIndicador(Pane->IndicadorEditado);
		}
		ASSERT_EQ(Pane->CanvasArray.Num(), 3);
		// The collapsed pane must add nothing to the picture's height, which is summed below from
		// the main canvas and the first two panes.
		Pane->CanvasArray[2]->SetVisibility(ESlateVisibility::Collapsed);
		FUIDriver::AdvanceTime(0.3);
		Transporte->Reset();
		for (const bool bMarcado : {true, false})
		{
			UUserWidGraficoDialogoCompartir* D = AbreDialogo(0);
			ASSERT_NE(D, nullptr);
			Cast<UCheckBox>(D->GetWidgetFromName(TEXT("CheckExtenderA")))->SetIsChecked(bMarcado);
			// The bracket separates document from picture in the body, so one typed by the user
			// has to be replaced: "Rompe ] la" travels as "Rompe%20-%20la". The ñ checks UTF-8
			// escaping, as %C3%B1.
			Escribe(D, TEXT("Rompe ] la resistencia ñ"));
			D->ButOK();
			const FHttpTestRequest* R = Transporte->Last();
			ASSERT_NE(R, nullptr);
			EXPECT_EQ(R->Verb, TEXT("POST"));
			// A ticked box sends Public=0 and a cleared one Public=1, the reverse of what the
			// parameter's name suggests.
			EXPECT_EQ(R->Url, Juego->UrlServidor + TEXT("/MensajeNuevo?Tipo=MensajeGraUnreal&Public=") +
			                      (bMarcado ? TEXT("0") : TEXT("1")) +
			                      TEXT("&Men=Rompe%20-%20la%20resistencia%20%C3%B1&ISIN=ES0113900J37&Plaza=55&Uk=clave&ik=9"));
			EXPECT_EQ(R->GetHeader(TEXT("Content-Type")), TEXT("image/jpeg"));
			EXPECT_TRUE(R->GetHeader(TEXT("User-Agent")).IsEmpty());
			// The body: one UTF-8 document ending "</Ventana>]", then the PNG.
			const std::string Cuerpo(reinterpret_cast<const char*>(R->Body.GetData()), R->Body.Num());
			const size_t Corte = Cuerpo.find("</Ventana>]");
			ASSERT_NE(Corte, std::string::npos);
			EXPECT_EQ(Cuerpo.find("</Ventana>"), Corte) << "one document";
			// The last opening tag before the end marker sits at byte 0, so the body begins with
			// the document and holds no second one in front of the picture.
			EXPECT_EQ(Cuerpo.rfind("<Ventana>", Corte), 0u);
			// Skips the 11 characters of "</Ventana>]"; the picture's first byte follows directly.
			const size_t Inicio = Corte + 11;
			IImageWrapperModule& Modulo = FImageWrapperModule::Get();
			ASSERT_EQ(Modulo.DetectImageFormat(Cuerpo.data() + Inicio, int64(Cuerpo.size() - Inicio)), EImageFormat::PNG);
			TSharedPtr<IImageWrapper> Png = Modulo.CreateImageWrapper(EImageFormat::PNG);
			ASSERT_TRUE(Png->SetCompressed(Cuerpo.data() + Inicio, int64(Cuerpo.size() - Inicio)));
			const UTextureRenderTarget2D* Principal = Pane->GrafCanvas->CanvasGrafico;
			EXPECT_EQ(Png->GetWidth(), Principal->SizeX);
			// Panes are stacked under the main canvas at its width. A main canvas 600 high with
			// two visible panes of 150 would expect 900.
			EXPECT_EQ(Png->GetHeight(),
			    Principal->SizeY + Pane->CanvasArray[0]->CanvasGrafico->SizeY + Pane->CanvasArray[1]->CanvasGrafico->SizeY);
			TArray<uint8> Pixeles;
			ASSERT_TRUE(Png->GetRaw(ERGBFormat::BGRA, 8, Pixeles));
			EXPECT_EQ(Pixeles, Pane->PixelesImagen) << "the captured pixels, losslessly";
			// No reply is delivered in this test, so the dialog is closed by hand before the next
			// pass opens it again.
			Ancla()->Close();
		}
		// The pane keeps the comment as typed, bracket included; the replacement applies to what
		// is sent.
		EXPECT_EQ(Pane->TextoCompartir, TEXT("Rompe ] la resistencia ñ")) << "kept until an upload succeeds";
	}

	TEST_F(FCompartir, EachReplyClosesOrKeepsTheDialogAndTheCommentForARetry)
	{
		struct FCaso
		{
			int32 Modo;
			int32 Estado; // 0 no response
			bool bAbierto;
			bool bAviso;
			bool bTextoGuardado;
		} Casos[] = {
		    {0, 200, false, false, false},
		    {0, 500, false, true, true},
		    {0, 0, true, true, true},
		    {1, 200, false, false, false},
		    {1, 403, false, true, true},
		    {1, 0, true, true, true},
		};
		for (const FCaso& C : Casos)
		{
			// Clears what the previous row may have left, since a remaining notice, configuration
			// or comment would satisfy or spoil the checks for this one.
			Juego->Configuraciones.Reset();
			if (UUserWidget* Aviso = Juego->AvisoActual.Get())
			{
				Aviso->RemoveFromParent();
			}
			Juego->AvisoActual = nullptr;
			Pane->TextoCompartir.Reset();
			UUserWidGraficoDialogoCompartir* D = AbreDialogo(C.Modo);
			ASSERT_NE(D, nullptr);
			Escribe(D, TEXT("Mi ]nombre"));
			// Reset after the dialog is open and before OK, so that the upload is request 0 for
			// the scripted reply.
			Transporte->Reset();
			D->ButOK();
			ASSERT_EQ(Transporte->Num(), 1);
			if (C.Modo == 1)
			{
				// The configuration is listed before the server answers, with id 0 and the bracket
				// already replaced. A 200 reply then fills in the id from its body, here 77; after
				// a failure the entry remains with id 0.
				ASSERT_EQ(Juego->Configuraciones.Num(), 1) << "entered at once";
				EXPECT_EQ(Juego->Configuraciones[0]->Nombre, TEXT("Mi -nombre"));
				EXPECT_EQ(Juego->Configuraciones[0]->IdCartera, 0);
			}
			C.Estado == 0 ? Transporte->Fail(0) : Transporte->Respond(0, C.Estado, TEXT("77"));
			FHttpModule::Get().Tick(0.f);
			const FString Que = FString::Printf(TEXT("mode %d status %d"), C.Modo, C.Estado);
			EXPECT_EQ(Ancla()->IsOpen(), C.bAbierto) << Que.ToUtf8();
			EXPECT_EQ(Juego->AvisoActual.IsValid(), C.bAviso) << Que.ToUtf8();
			EXPECT_EQ(Pane->TextoCompartir.IsEmpty(), !C.bTextoGuardado) << Que.ToUtf8();
			if (C.Modo == 1)
			{
				EXPECT_EQ(Juego->Configuraciones[0]->IdCartera, C.Estado == 200 ? 77 : 0) << Que.ToUtf8();
			}
			if (C.Estado == 200)
			{
				// Tab 2 lists the configurations and tab 1 the shared charts, so the user lands on
				// what was just saved.
				EXPECT_EQ(Pane->GraficoInfor->Pestana, C.Modo == 1 ? 2 : 1) << "the side panel opens on its list";
			}
			if (C.bTextoGuardado && C.Modo == 0)
			{
				// Without a response the dialog is still open, so it is closed first; the reopened
				// one must be filled from the kept comment, with its original bracket.
				Ancla()->Close();
				UUserWidGraficoDialogoCompartir* Otra = AbreDialogo(0);
				EXPECT_EQ(Cast<UEditableTextBase>(Otra->GetWidgetFromName(TEXT("TextoDibu")))->GetText().ToString(), TEXT("Mi ]nombre"));
				if (C.Estado == 500)
				{
					ASSERT_TRUE(FUIDriver::Screenshot(Captura("share-dialog-retry.png")));
				}
			}
			Ancla()->Close();
			FUIDriver::AdvanceTime(1.f / 60.f);
		}
	}

	TEST_F(FCompartir, ASharedChartIsFetchedByItsIdAndItsMessageDeletedWithTheSession)
	{
		Pane->CargarGraficoCompartido(31);
		ASSERT_EQ(Transporte->Num(), 1);
		EXPECT_EQ(Transporte->Last()->Url, Juego->UrlWeb + TEXT("/FilesCompartir/31Grafico.xml"));
		// The waiting flag is checked while the request is still unanswered.
		EXPECT_EQ(Pane->Esperando, 1);
		// Loads are compared with the count taken before the reply, because opening the pane may
		// already have logged some.
		const int32 Cargas = Pane->Veces(TEXT("CargarXml 0"));
		Transporte->Respond(0, 200, TEXT("<Ventana><TipoGrafico>0</TipoGrafico></Ventana>"));
		FHttpModule::Get().Tick(0.f);
		EXPECT_EQ(Pane->Veces(TEXT("CargarXml 0")), Cargas + 1);
		Pane->BorrarMensajeCompartido(31);
		EXPECT_EQ(Transporte->Last()->Url, Juego->UrlServidor + TEXT("/ForoUnreal?Tipo=51&IdMen=31&Uk=clave&ik=9"));
		// The earlier fetch is still in the transport's list, so the deletion is addressed as the
		// last entry and not as 0. Its failure must reach the user as a notice.
		Transporte->Fail(Transporte->Num() - 1);
		FHttpModule::Get().Tick(0.f);
		EXPECT_TRUE(Juego->AvisoActual.IsValid());
	}
}
