// The forum panel's input aids: emoji, paste, the on-screen keyboard's hooks, the photo button and
// the scrolling of the messages.
#include "Chart/GraficoStockActor.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Engine/Platform/PlatformApplicationMisc.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/TextoForo.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "UMG/UMG.h"

namespace
{
	// The position is the box number used by CajaEmoji, so the order must not change.
	const TCHAR* const CajasEntrada[] = {TEXT("TextEnviarChat"), TEXT("TextEnviarChat1")};
}

// Links buttons and boxes to functions by name, so a renamed function must be renamed here too.
// AddUnique keeps a repeated call from running the scroll or commit handler twice.
void UUserWidChat::EnlazaEntrada()
{
	// The first emoji's button is named apart in the layout.
	for (int32 N = 1; N <= FTextoForo::NumEmojis; ++N)
	{
		// The first emoji links button "ButEmo1a" to function "ButEmo1"; from the second on,
		// button and function share the name, as in "ButEmo2".
		const FString Boton = N == 1 ? FString(TEXT("ButEmo1a")) : FString::Printf(TEXT("ButEmo%d"), N);
		ShellUtil::EnlazaBoton(this, *Boton, this, *FString::Printf(TEXT("ButEmo%d"), N));
	}
	ShellUtil::EnlazaBoton(this, TEXT("ButVerEmojis"), this, TEXT("ButVerEmojis"));
	ShellUtil::EnlazaBoton(this, TEXT("ButPaste"), this, TEXT("ButPaste"));
	ShellUtil::EnlazaBoton(this, TEXT("ButtonSubir1"), this, TEXT("ButtonSubir"));
	if (UScrollBox* Mensajes = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajesChat")))
	{
		FOnUserScrolledEvent::FDelegate Enlace;
		Enlace.BindUFunction(this, TEXT("MyOnUserScrolledCallback"));
		Mensajes->OnUserScrolled.AddUnique(Enlace);
	}
	// Keeping the focus in the box only helps the on-screen keyboard: on a desktop it would hold
	// the focus the user moves away.
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, CajasEntrada[0]); Caja && J && J->Mobile)
	{
		FOnEditableTextCommittedEvent::FDelegate Fin;
		Fin.BindUFunction(this, TEXT("OnChatTextCommitted"));
		Caja->OnTextCommitted.AddUnique(Fin);
	}
}

// CajaEmoji changes only when one of the boxes has the focus. With the focus elsewhere it keeps
// the last box found, which is where AnadeEmoji then writes.
void UUserWidChat::MiraFoco()
{
	for (int32 Caja = 0; Caja < 2; ++Caja)
	{
		const UWidget* Entrada = ShellUtil::Hijo(this, CajasEntrada[Caja]);
		if (Entrada && Entrada->HasKeyboardFocus())
		{
			CajaEmoji = Caja;
		}
	}
}

void UUserWidChat::AnadeEmoji(int32 N)
{
	MiraFoco();
	if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, CajasEntrada[CajaEmoji == 1 ? 1 : 0]))
	{
		// The code is added at the end of the text, wherever the cursor is.
		Caja->SetText(FText::FromString(Caja->GetText().ToString() + CodigoEmoji(N)));
	}
}

void UUserWidChat::ButVerEmojis()
{
	const UWidget* Paleta = ShellUtil::Hijo(this, TEXT("WrapBoxEmoji"));
	// Any state other than Visible, a missing palette included, counts as closed.
	const bool bVisible = Paleta && Paleta->GetVisibility() == ESlateVisibility::Visible;
	ShellUtil::Visibilidad(this, TEXT("WrapBoxEmoji"), bVisible ? ESlateVisibility::Collapsed : ESlateVisibility::Visible);
}

// Pastes at the end of the first box. An empty clipboard leaves the text alone, but the button is
// hidden in both cases.
void UUserWidChat::ButPaste()
{
	FString Pegado;
	FPlatformApplicationMisc::ClipboardPaste(Pegado);
	if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, CajasEntrada[0]); Caja && !Pegado.IsEmpty())
	{
		Caja->SetText(FText::FromString(Caja->GetText().ToString() + Pegado));
	}
	ShellUtil::Visibilidad(this, TEXT("ButPaste"), ESlateVisibility::Collapsed);
}

void UUserWidChat::OnLoginTextChanged(const FText& text)
{
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		J->TecladoShow = true;
	}
	ShellUtil::PonTexto(this, CajasEntrada[0], text.ToString());
	// With no text or a single character, writing has just begun or the box was cleared, so the
	// messages go back to their start.
	if (text.ToString().Len() <= 1 && ScrollChat)
	{
		ScrollChat->ScrollToStart();
	}
}

void UUserWidChat::OnChatTextCommitted(const FText& InText, ETextCommit::Type CommitMethod)
{
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		J->TecladoShow = false;
	}
	// A box that loses the focus with text in it takes it back; an empty one, or a commit made in
	// another way, lets it go.
	if (CommitMethod == ETextCommit::OnUserMovedFocus && !InText.IsEmpty())
	{
		if (UWidget* Caja = ShellUtil::Hijo(this, CajasEntrada[0]))
		{
			Caja->SetKeyboardFocus();
		}
	}
}

void UUserWidChat::ButFoto()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	// Without a login no picture is taken: the HUD, if there is one, gets the login request
	// instead.
	if (J == nullptr || J->Logeado == 0)
	{
		if (Hud)
		{
			Hud->ButLogin();
		}
		return;
	}
	if (Hud)
	{
		// The value is noted before the request, since the engine takes the screenshot later. In a
		// 3D window it is the one the chart has drawn, otherwise the panel's own.
		const AGraficoStockActor* Actor = ActorGrafico.Get();
		Hud->ValorFoto = Actor ? Actor->Dibujado() : Valor;
	}
	FScreenshotRequest::RequestScreenshot(true, true);
}

void UUserWidChat::ButtonSubir()
{
	if (ScrollChat)
	{
		ScrollChat->ScrollToStart();
	}
	ShellUtil::Visibilidad(this, TEXT("SizeBoxBoton"), ESlateVisibility::Collapsed);
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J && J->MenusOcultos == 0 && Ventana)
	{
		ShellUtil::Visibilidad(this, TEXT("HorizontalBoxChat"), ESlateVisibility::Collapsed);
	}
}

void UUserWidChat::ButtonChat()
{
	if (ScrollChat)
	{
		ScrollChat->ScrollToStart();
	}
}

void UUserWidChat::ButtonChatPc()
{
	ButtonChat();
	if (UWidget* Caja = ShellUtil::Hijo(this, CajasEntrada[0]))
	{
		Caja->SetKeyboardFocus();
	}
}

FEventReply UUserWidChat::OnMouseUp(FGeometry, const FPointerEvent&)
{
	ButtonChat();
	ShellUtil::Visibilidad(this, TEXT("SizeBoxBoton"), ESlateVisibility::Collapsed);
	// Replies as handled, so the click does not go on to the widgets behind.
	return FEventReply(true);
}

// Height from the last layout pass, so rows added in this frame are not counted yet.
float UUserWidChat::AltoMensajes() const
{
	const UWidget* Caja = ShellUtil::Hijo(this, TEXT("VerticalBoxChat"));
	return Caja ? float(Caja->GetCachedGeometry().GetLocalSize().Y) : 0.0f;
}

void UUserWidChat::MyOnUserScrolledCallback(float scrollValue)
{
	if (ModoHome == 1)
	{
		return;
	}
	const float H = AltoMensajes();
	// Saved messages come in one page, so there is nothing more to ask for on reaching the end.
	if (TipoLista == 150)
	{
		return;
	}
	if (scrollValue > UmbralSubir())
	{
		ShellUtil::Visibilidad(this, TEXT("SizeBoxBoton"), ESlateVisibility::Visible);
	}
	else
	{
		ShellUtil::Visibilidad(this, TEXT("SizeBoxBoton"), ESlateVisibility::Collapsed);
		if (Ventana)
		{
			ShellUtil::Visibilidad(this, TEXT("HorizontalBoxChat"), ESlateVisibility::Collapsed);
		}
	}
	// The next page is asked for 200 units before the end: with messages 3000 high and Alto 800,
	// from offset 2000 on.
	if (scrollValue > H - float(Alto) - 200.0f)
	{
		// Asks nothing while a page is on its way.
		OnClickMasMensajes();
	}
}
