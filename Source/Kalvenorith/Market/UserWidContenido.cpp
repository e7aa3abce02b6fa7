/*
 * Runs the home page: it embeds a chart and a forum, marks section tabs as the page scrolls, and
 * sends button commands to the HUD or the game instance. NativeConstruct binds the buttons and
 * creates the children once, then pushes theme, text size and row layout into them. FormatoDark
 * and FormatoLarge are the shared state that AplicaTema and AplicaTamano copy into rows, chart,
 * forum, portfolio and news. Tabs work both ways: a press scrolls the page, while a scroll marks a
 * tab through the same handlers with Seleccionando set, so that the page is not moved again.
 */
#include "Market/UserWidContenido.h"

#include "ChartWindows/UserWidGrafico.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidBuscar.h"
#include "Market/UserWidMercadoRow.h"
#include "Portfolio/UserWidCartera.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidMenPrivado.h"
#include "UMG/SlateApplication.h"
#include "UMG/UMG.h"

// Handlers are bound by name, so a function named in Enlaces or in a BindUFunction call below
// needs its entry here.
IMPLEMENT_KALV_CLASS(UUserWidContenido)
{
	KPROP(GrafCanvas0);
	KPROP(Cartera);
	KPROP(Chat);
	KFUNC(PideCarteras);
	KFUNC(PedirHome);
	KFUNC(AjustaTamano);
	KFUNC(ButDark);
	KFUNC(ButLarge);
	KFUNC(ButLista);
	KFUNC(ButListaPongo);
	KFUNC(ButComprar);
	KFUNC(ButPosi);
	KFUNC(MouseDownGrafico);
	KFUNC(ButAlarma);
	KFUNC(ButCarteras);
	KFUNC(ButVerCartera);
	KFUNC(MouseDownChat);
	KFUNC(ButFavorito);
	KFUNC(MouseDownTick);
	KFUNC(ButMalla);
	KFUNC(ButAyuda);
	KFUNC(ButPosiciones);
	KFUNC(ButAddFavorito);
	KFUNC(ButMercado1);
	KFUNC(ButMercado2);
	KFUNC(ButMercado3);
	KFUNC(ButMercado4);
	KFUNC(ButMercado5);
	KFUNC(ButMercado6);
	KFUNC(ButVerNoticiasTodas);
	KFUNC(ButIndices);
	KFUNC(ButFavoritosMen);
	KFUNC(ButForos);
	KFUNC(ButNoticias);
	KFUNC(ButImportantes);
	KFUNC(ButSuben);
	KFUNC(ButAgenda);
	KFUNC(ButDividendos);
	KFUNC(ButLunes);
	KFUNC(ButMartes);
	KFUNC(ButMiercoles);
	KFUNC(ButJueves);
	KFUNC(ButViernes);
	KFUNC(MyOnUserScrolledCallback);
	KFUNC(MouseMovePanel);
}

namespace
{
	struct FEnlace
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	// Button and handler names do not always match: "ButOcultar" runs ButPosi, and "ButFavoritos"
	// runs ButFavorito while "ButFavoritosMen" is a tab. Some handlers serve two buttons.
	const FEnlace Enlaces[] = {{TEXT("ButDark"), TEXT("ButDark")}, {TEXT("ButLArge"), TEXT("ButLarge")},
	    {TEXT("ButLista"), TEXT("ButLista")}, {TEXT("ButComprar"), TEXT("ButComprar")}, {TEXT("ButOcultar"), TEXT("ButPosi")},
	    {TEXT("ButGrafico"), TEXT("MouseDownGrafico")}, {TEXT("ButAlarma"), TEXT("ButAlarma")}, {TEXT("ButCarteras"), TEXT("ButCarteras")},
	    {TEXT("ButVerCartera"), TEXT("ButVerCartera")}, {TEXT("ButChat"), TEXT("MouseDownChat")},
	    {TEXT("ButFavoritos"), TEXT("ButFavorito")}, {TEXT("ButTicks"), TEXT("MouseDownTick")}, {TEXT("ButMalla"), TEXT("ButMalla")},
	    {TEXT("ButAyuda"), TEXT("ButAyuda")}, {TEXT("ButPosiciones1"), TEXT("ButPosiciones")},
	    {TEXT("ButAddFavorito"), TEXT("ButAddFavorito")}, {TEXT("ButAddFavorito1"), TEXT("ButAddFavorito")},
	    {TEXT("ButMercado1"), TEXT("ButMercado1")}, {TEXT("ButMercado2"), TEXT("ButMercado2")}, {TEXT("ButMercado3"), TEXT("ButMercado3")},
	    {TEXT("ButMercado4"), TEXT("ButMercado4")}, {TEXT("ButMercado5"), TEXT("ButMercado5")}, {TEXT("ButMercado6"), TEXT("ButMercado6")},
	    {TEXT("ButVerNoticiasTodas"), TEXT("ButVerNoticiasTodas")}, {TEXT("ButVerNoticiasTodas1"), TEXT("ButVerNoticiasTodas")},
	    {TEXT("ButIndices"), TEXT("ButIndices")}, {TEXT("ButFavoritosMen"), TEXT("ButFavoritosMen")}, {TEXT("ButForos"), TEXT("ButForos")},
	    {TEXT("ButNoticias"), TEXT("ButNoticias")}, {TEXT("ButImportantes"), TEXT("ButImportantes")}, {TEXT("ButSuben"), TEXT("ButSuben")},
	    {TEXT("ButAgenda"), TEXT("ButAgenda")}, {TEXT("ButDividendos"), TEXT("ButDividendos")}, {TEXT("ButLunes"), TEXT("ButLunes")},
	    {TEXT("ButMartes"), TEXT("ButMartes")}, {TEXT("ButMiercoles"), TEXT("ButMiercoles")}, {TEXT("ButJueves"), TEXT("ButJueves")},
	    {TEXT("ButViernes"), TEXT("ButViernes")}};

	// The section tabs: button, label, underline, what the page scrolls to, whether animated, and
	// the remembered offset cleared (0 none, 1 favourites, 2 forums, 3 important values, 4 risers).
	struct FPestana
	{
		const TCHAR* Boton;
		const TCHAR* Etiqueta;
		const TCHAR* Subrayado;
		const TCHAR* Destino;
		bool bAnimado;
		int32 Olvida;
	};
	// A row's position is the index its handler passes to Seccion, from 0 for ButIndices to 7 for
	// ButImportantes, so rows and handlers must be reordered together. Tabs 3 and 7 clear the same
	// offset because VigilaSecciones uses one for both.
	const FPestana Pestanas[UUserWidContenido::NumSecciones] = {
	    {TEXT("ButIndices"), TEXT("TextBlock1_1"), TEXT("Separator1"), TEXT("ButLista"), true, 0},
	    {TEXT("ButFavoritosMen"), TEXT("TextBlock2_1"), TEXT("Separator2"), TEXT("BorderFavoritos"), true, 1},
	    {TEXT("ButForos"), TEXT("TextBlock3_1"), TEXT("Separator3"), TEXT("BorderForos"), true, 2},
	    {TEXT("ButNoticias"), TEXT("TextBlock4_1"), TEXT("Separator4"), TEXT("BorderNoticias"), false, 3},
	    {TEXT("ButSuben"), TEXT("TextBlock5_1"), TEXT("Separator5"), TEXT("BorderMasSuben"), false, 4},
	    {TEXT("ButDividendos"), TEXT("TextBlock6_1"), TEXT("Separator6"), TEXT("ButAyuda"), true, 0},
	    {TEXT("ButAgenda"), TEXT("TextBlock7_1"), TEXT("Separator7"), TEXT("BorderAgenda"), false, 0},
	    {TEXT("ButImportantes"), TEXT("TextBlockImportantes"), TEXT("Separator8"), TEXT("BorderImportantes"), false, 3},
	};

	const TCHAR* const Iconos[] = {
	    TEXT("Imagecartera"), TEXT("ImageMalla"), TEXT("ImageFavo"), TEXT("ImageUsua"), TEXT("ImageAyuda"), TEXT("ImageSoloPc")};
	const TCHAR* const Titulos[] = {TEXT("TextBlock1"), TEXT("TextBlock2"), TEXT("TextBlock3"), TEXT("TextBlock4"), TEXT("TextBlock5"),
	    TEXT("TextBlock6"), TEXT("TextBlock7"), TEXT("TextBlock8"), TEXT("TextBlock9"), TEXT("TextBlock10"), TEXT("TextBlock11"),
	    TEXT("TextBlock12"), TEXT("TextBlockMenHoy"), TEXT("TextBlockConfi"), TEXT("TextBlockCartera"), TEXT("TextBlockMalla"),
	    TEXT("TextBlockFavori"), TEXT("TextBlockUsua"), TEXT("TextBlockAyuda")};

	constexpr int32 AnchoGrafico = 500;

	// Colours an image or, failing that, a text block. A name that is neither in this panel is
	// passed over, so the name lists may hold entries a layout lacks.
	void Colorea(const UUserWidget* Panel, const TCHAR* Nombre, const FLinearColor& Color)
	{
		if (UImage* Imagen = ShellUtil::Hijo<UImage>(Panel, Nombre))
		{
			Imagen->SetColorAndOpacity(Color);
		}
		else if (UTextBlock* Texto = ShellUtil::Hijo<UTextBlock>(Panel, Nombre))
		{
			Texto->SetColorAndOpacity(FSlateColor(Color));
		}
	}
}

void UUserWidContenido::NativeConstruct()
{
	Super::NativeConstruct();
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const bool bMovil = J && J->Mobile;
	// Everything inside happens once; a repeated construct would otherwise bind the buttons again
	// and add a second chart and forum.
	if (!Construido)
	{
		HttpModule = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
		for (const FEnlace& E : Enlaces)
		{
			ShellUtil::EnlazaBoton(this, E.Boton, this, E.Funcion);
		}
		ScrollMensajes = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollMensajes"));
		if (ScrollMensajes)
		{
			FOnUserScrolledEvent::FDelegate Enlace;
			Enlace.BindUFunction(this, TEXT("MyOnUserScrolledCallback"));
			ScrollMensajes->OnUserScrolled.Add(Enlace);
			// Touch devices get no scroll bar; the page is swiped there.
			if (bMovil)
			{
				ScrollMensajes->SetScrollBarVisibility(ESlateVisibility::Collapsed);
			}
		}
		if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("BorderFondo")))
		{
			Fondo->OnMouseMoveEvent.BindUFunction(this, TEXT("MouseMovePanel"));
		}
		UClass* ClaseGrafico = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
		GrafCanvas0 = ClaseGrafico && GetWorld() ? CreateWidget<UUserWidGrafico>(GetWorld(), ClaseGrafico) : nullptr;
		if (GrafCanvas0)
		{
			// The chart starts on the same code that the first market button uses. Its value and
			// modes are set before it joins the box, so that they are in place when it is built on
			// screen.
			FDatosGrafico Indice;
			Indice.ISIN = TEXT("ES0SI0000005");
			Indice.Plaza = TEXT("55");
			GrafCanvas0->DatosValor = Indice;
			GrafCanvas0->ModoInicio = 1;
			GrafCanvas0->EnPanelHUD = true;
			GrafCanvas0->Incrustado = true;
			GrafCanvas0->FormatoOscuro = FormatoDark;
			GrafCanvas0->ModoMalla = 0;
			GrafCanvas0->VerMenuPrincipal(0);
			if (UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(this, TEXT("VerticalBoxGraf")))
			{
				Caja->AddChild(GrafCanvas0);
			}
		}
		TamanoGrafico = 260;
		if (GrafCanvas0)
		{
			GrafCanvas0->PonerTamanoGrafico(AnchoGrafico, TamanoGrafico, 0);
		}
		ShellUtil::PonTexto(this, TEXT("TextButReducir"), TamanoGrafico == 400 ? TEXT("Ampliar Grafico") : TEXT("Reducir Grafico"));
		UClass* ClaseChat = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetChatMob.WidgetChatMob_C"));
		Chat = ClaseChat && GetWorld() ? CreateWidget<UUserWidChat>(GetWorld(), ClaseChat) : nullptr;
		if (Chat)
		{
			Chat->ModoHome = 1;
			if (UVerticalBox* Caja = ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalBoxChat")))
			{
				if (UVerticalBoxSlot* Ranura = Caja->AddChildToVerticalBox(Chat))
				{
					// Lets the forum take the height that the box's other children leave free.
					Ranura->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
				}
			}
		}
		if (!bMovil)
		{
			ShellUtil::Visibilidad(this, TEXT("VerticalBoxBoton"), ESlateVisibility::Collapsed);
		}
		// The three calls below come last because they pass the settings to the chart and the
		// forum and skip a child that does not exist yet.
		Construido = true;
		AplicaTema();
		AplicaTamano();
		ButListaPongo();
	}
	// Outside the guard, so each construct restarts this time.
	UltimaCotizacion = FDateTime::Now();
}

// Points into the chart's own record and is null without a chart. Callers should use it at once or
// copy it, as ConValor does.
const FDatosGrafico* UUserWidContenido::ValorGrafico() const { return GrafCanvas0 ? &GrafCanvas0->ValorMostrado() : nullptr; }

// ---- Section tabs ----

void UUserWidContenido::ReiniciaSecciones()
{
	// Dims all labels and hides the underlines. Hidden rather than collapsed keeps their space, so
	// the tabs do not shift when one is marked.
	const bool bOscuro = FormatoDark == 1;
	for (const FPestana& P : Pestanas)
	{
		Colorea(this, P.Etiqueta, bOscuro ? FLinearColor(0.5f, 0.5f, 0.5f, 1.0f) : FLinearColor(0.2f, 0.2f, 0.2f, 1.0f));
		Colorea(this, P.Subrayado, bOscuro ? FLinearColor::White : FLinearColor::Black);
		ShellUtil::Visibilidad(this, P.Subrayado, ESlateVisibility::Hidden);
	}
}

void UUserWidContenido::Seccion(int32 Indice)
{
	// Indice must be 0 to 7, a row of Pestanas. All tabs are reset first, which leaves exactly one
	// marked.
	const FPestana& P = Pestanas[Indice];
	ReiniciaSecciones();
	Colorea(this, P.Etiqueta, FormatoDark == 1 ? FLinearColor::White : FLinearColor::Black);
	ShellUtil::Visibilidad(this, P.Subrayado, ESlateVisibility::Visible);
	SeccionMarcada = Indice;
	if (UScrollBox* Opciones = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollBoxOpci")))
	{
		// The tab strip moves even when the mark comes from scrolling, so the marked tab stays in
		// sight.
		Opciones->ScrollWidgetIntoView(ShellUtil::Hijo(this, P.Boton), true, 2, 0.0f);
	}
	// Set while VigilaSecciones marks a tab. Going on would move the page under the user's finger
	// and clear the offset that was just compared.
	if (Seleccionando)
	{
		return;
	}
	// Back to 0 means not learnt, so the watcher takes the section's offset afresh after this
	// jump.
	switch (P.Olvida)
	{
	case 1: PosFavoritos = 0.0f; break;
	case 2: PosForos = 0.0f; break;
	case 3: PosImportantes = 0.0f; break;
	case 4: PosSuben = 0.0f; break;
	default: break;
	}
	if (ScrollMensajes)
	{
		ScrollMensajes->ScrollWidgetIntoView(ShellUtil::Hijo(this, P.Destino), P.bAnimado, 1, 0.0f);
	}
}

void UUserWidContenido::ButIndices() { Seccion(0); }
void UUserWidContenido::ButFavoritosMen() { Seccion(1); }
void UUserWidContenido::ButForos() { Seccion(2); }
void UUserWidContenido::ButNoticias() { Seccion(3); }
void UUserWidContenido::ButSuben() { Seccion(4); }
void UUserWidContenido::ButDividendos() { Seccion(5); }
void UUserWidContenido::ButAgenda() { Seccion(6); }
void UUserWidContenido::ButImportantes() { Seccion(7); }

void UUserWidContenido::MyOnUserScrolledCallback(float scrollValue)
{
	// This order is the watcher's own and differs from the tabs: 4 is the important values here,
	// but the risers in Pestanas.
	static const TCHAR* const Bordes[7] = {TEXT("Border"), TEXT("BorderFavoritos"), TEXT("BorderForos"), TEXT("BorderNoticias"),
	    TEXT("BorderImportantes"), TEXT("BorderMasSuben"), TEXT("BorderAgenda")};
	// Where each section's top stands in the page's view, as last laid out.
	const double Arriba = ScrollMensajes ? ScrollMensajes->GetCachedGeometry().GetAbsolutePosition().Y : 0.0;
	// Absolute positions include the display scale. With the page's top at 200, a border at 500
	// and a scale of 1.5, the section stands at (500 - 200) / 1.5 = 200. Before the first layout
	// the scale may be 0, and 1 is used to avoid dividing by it.
	const double Escala =
	    ScrollMensajes && ScrollMensajes->GetCachedGeometry().GetScale() > 0.0f ? ScrollMensajes->GetCachedGeometry().GetScale() : 1.0;
	float Y[7] = {};
	for (int32 I = 0; I < 7; ++I)
	{
		const UWidget* Borde = ShellUtil::Hijo(this, Bordes[I]);
		// A missing border gives -1, which lies outside the band and so is never marked.
		Y[I] = Borde ? static_cast<float>((Borde->GetCachedGeometry().GetAbsolutePosition().Y - Arriba) / Escala) : -1.0f;
	}
	VigilaSecciones(Y, scrollValue);
}

void UUserWidContenido::VigilaSecciones(const float (&Y)[7], float scrollValue)
{
	// A section counts as current while its top is between 0 and 150 units below the page's top,
	// both ends excluded. The tests below run in a fixed order, so an earlier one wins when
	// several sections are in the band.
	const auto EnBanda = [&Y](int32 I) { return Y[I] > 0.0f && Y[I] < 150.0f; };
	const auto Marca = [this](void (UUserWidContenido::*Handler)())
	{
		// The flag turns the tab handler into a mark only; it must be cleared again, or later
		// presses would no longer scroll the page.
		Seleccionando = true;
		(this->*Handler)();
		Seleccionando = false;
	};
	// A remembered offset is learnt the first time its section comes into the band.
	const auto Cerca = [scrollValue](float& Pos)
	{
		// 0 stands for not learnt. The call that learns the offset returns false, so a section
		// tested this way is marked from a later scroll event on. With 900 learnt, offsets above
		// 700 and below 1100 count as near.
		if (Pos == 0.0f)
		{
			Pos = scrollValue;
			return false;
		}
		return Pos - 200.0f < scrollValue && scrollValue < Pos + 200.0f;
	};
	const auto Pasado = [scrollValue](float& Pos)
	{
		// Like Cerca but with no upper limit: with 900 learnt, every offset above 700 passes.
		if (Pos == 0.0f)
		{
			Pos = scrollValue;
			return false;
		}
		return scrollValue > Pos - 200.0f;
	};
	// The first section needs no learnt offset; it counts only while the page is scrolled less
	// than 300.
	if (EnBanda(0) && scrollValue < 300.0f)
	{
		Marca(&UUserWidContenido::ButIndices);
		return;
	}
	if (EnBanda(1) && Cerca(PosFavoritos))
	{
		Marca(&UUserWidContenido::ButFavoritosMen);
		return;
	}
	if (EnBanda(2) && Cerca(PosForos))
	{
		Marca(&UUserWidContenido::ButForos);
		return;
	}
	// The important values and the news share PosImportantes, so whichever comes into the band
	// first sets it for both.
	if (EnBanda(4) && Pasado(PosImportantes))
	{
		Marca(&UUserWidContenido::ButImportantes);
		return;
	}
	if (EnBanda(3) && Pasado(PosImportantes))
	{
		Marca(&UUserWidContenido::ButNoticias);
		return;
	}
	if (EnBanda(5) && Pasado(PosSuben))
	{
		Marca(&UUserWidContenido::ButSuben);
	}
	// The test above does not return, so with risers and agenda both in the band the agenda is
	// marked last and keeps the mark. Both use PosSuben.
	if (EnBanda(6) && Pasado(PosSuben))
	{
		Marca(&UUserWidContenido::ButAgenda);
	}
}

// ---- Commands on the chart's value ----

namespace
{
	// A command on the chart's value through the HUD; nothing without a HUD or a chart.
	template <typename FComando>
	void ConValor(const UUserWidContenido* Panel, const FDatosGrafico* Valor, FComando&& Comando)
	{
		UZendavoGameInstance* J = ShellUtil::GetJuego(Panel);
		if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr; Hud && Valor)
		{
			// The command gets a copy, so a change to the chart's record during the call cannot
			// reach it. The copy ends with this block; a window that keeps the value has to copy
			// it rather than hold the pointer.
			const FDatosGrafico Copia = *Valor;
			Comando(*Hud, Copia);
		}
	}
}

void UUserWidContenido::MouseDownGrafico()
{
	ConValor(this, ValorGrafico(), [](AHUDZendavo& Hud, const FDatosGrafico& V) { Hud.AbrirGrafico(nullptr, &V, -1, 0); });
}

void UUserWidContenido::MouseDownChat()
{
	ConValor(this, ValorGrafico(), [](AHUDZendavo& Hud, const FDatosGrafico& V) { Hud.AbrirForo(nullptr, &V, -1); });
}

void UUserWidContenido::MouseDownTick()
{
	ConValor(this, ValorGrafico(), [](AHUDZendavo& Hud, const FDatosGrafico& V) { Hud.AbrirTicks(nullptr, &V, -1, 0); });
}

void UUserWidContenido::ButAlarma()
{
	ConValor(this, ValorGrafico(), [](AHUDZendavo& Hud, const FDatosGrafico& V) { Hud.AbrirDialogoAlarma(&V); });
}

void UUserWidContenido::ButCarteras()
{
	// Despite the handler's name, this opens the buy dialog for the chart's value.
	ConValor(this, ValorGrafico(), [](AHUDZendavo& Hud, const FDatosGrafico& V) { Hud.AbrirDialogoComprar(&V); });
}

void UUserWidContenido::ButFavorito()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Needs only the game instance and a chart, not the HUD, and therefore does not go through
	// ConValor.
	if (J && ValorGrafico())
	{
		J->AnadirFavorito(ValorGrafico()->ISIN, ValorGrafico()->Plaza);
	}
}

// ---- Other commands ----

void UUserWidContenido::AbreBuscarValor(int32 Modo, const TCHAR* Titulo)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	if (Hud == nullptr)
	{
		return;
	}
	// A user who is not logged in gets the login instead; the search does not open by itself
	// afterwards.
	if (J->Logeado != 1)
	{
		Hud->ButLogin();
		return;
	}
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetBuscarValor.WidgetBuscarValor_C"));
	UUserWidBuscar* Ventana = Clase && GetWorld() ? CreateWidget<UUserWidBuscar>(GetWorld(), Clase) : nullptr;
	if (Ventana == nullptr)
	{
		return;
	}
	// Set before the window is shown, so the mode is there from the start; it decides what a
	// chosen value is used for.
	Ventana->Modo = Modo;
	ShellUtil::PonTexto(Ventana, TEXT("TextNombre"), Titulo);
	// The same widget class can search users or values, so the user parts are put away and the
	// value parts shown.
	ShellUtil::Visibilidad(Ventana, TEXT("ImageUser"), ESlateVisibility::Hidden);
	ShellUtil::Visibilidad(Ventana, TEXT("ImageMercado"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(Ventana, TEXT("GridPanelUser"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(Ventana, TEXT("GridPanel"), ESlateVisibility::Visible);
	Hud->MuestraEnCaja(Ventana);
	if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(Ventana, TEXT("TextBuscarValor")))
	{
		// Comes after showing the window, because a widget that is not on screen yet cannot take
		// the focus.
		Caja->SetKeyboardFocus();
	}
}

// Mode 2 gives the chosen value to the favourites; mode 3, below, takes it as a value to buy.
void UUserWidContenido::ButAddFavorito() { AbreBuscarValor(2, TEXT("Agregar Favorito")); }

void UUserWidContenido::ButComprar() { AbreBuscarValor(3, TEXT("Agregar a Cartera")); }

void UUserWidContenido::ButMalla()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->ButMalla();
	}
}

void UUserWidContenido::ButAyuda()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		Hud->ButAyuda();
	}
}

void UUserWidContenido::ButVerNoticiasTodas()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		// Not a real value: the code "Todas" asks for the news of all values. The record is local,
		// so its address is good only during the call.
		FDatosGrafico Todas;
		Todas.ISIN = TEXT("Todas");
		Todas.Plaza = TEXT("1");
		Hud->AbrirNoticias(nullptr, &Todas, -1);
	}
}

void UUserWidContenido::Mercado(const TCHAR* Clave)
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr)
	{
		// The market window picks the list by its key; market and name are always these.
		Hud->AbrirMercado(Clave, TEXT("55"), TEXT("IBEX 35"), -1);
	}
}

// The key may be an index code, as here, or a list name such as "BMEGrowth".
void UUserWidContenido::ButMercado1() { Mercado(TEXT("ES0SI0000005")); }
void UUserWidContenido::ButMercado2() { Mercado(TEXT("ESI500000000")); }
void UUserWidContenido::ButMercado3() { Mercado(TEXT("BMEGrowth")); }
void UUserWidContenido::ButMercado4() { Mercado(TEXT("MAB")); }
void UUserWidContenido::ButMercado5() { Mercado(TEXT("US2605661048")); }
void UUserWidContenido::ButMercado6() { Mercado(TEXT("US6311011026")); }

void UUserWidContenido::ButPosi()
{
	// Switches between two heights: 400 goes to 700, and any other height goes to 400. The
	// button's text is changed along with it.
	if (TamanoGrafico == 400)
	{
		ShellUtil::PonTexto(this, TEXT("TextButReducir"), TEXT("Reducir Grafico"));
		TamanoGrafico = 700;
	}
	else
	{
		ShellUtil::PonTexto(this, TEXT("TextButReducir"), TEXT("Ampliar Grafico"));
		TamanoGrafico = 400;
	}
	if (GrafCanvas0)
	{
		GrafCanvas0->PonerTamanoGrafico(AnchoGrafico, TamanoGrafico, 0);
	}
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		J->GuardarPartida();
	}
}

// ---- Theme, text size and layouts ----

void UUserWidContenido::ButDark()
{
	// Any value other than 1 turns dark on. The page is repainted first; then the choice is stored
	// and saved, if there is a game instance.
	FormatoDark = FormatoDark == 1 ? 0 : 1;
	AplicaTema();
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		J->ZendavoVariables.FormatoDarkHome = FormatoDark;
		J->GuardarPartida();
	}
}

void UUserWidContenido::AplicaTema()
{
	const bool bOscuro = FormatoDark == 1;
	// The button names the theme that a press would switch to, not the present one.
	ShellUtil::PonTexto(this, TEXT("TextDark"), bOscuro ? TEXT("Light") : TEXT("Dark"));
	if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("BorderFondo")))
	{
		Fondo->SetBrushColor(bOscuro ? FLinearColor::Black : FLinearColor::White);
	}
	const FLinearColor Letra = bOscuro ? FLinearColor::White : FLinearColor::Black;
	for (const TCHAR* Nombre : Iconos)
	{
		Colorea(this, Nombre, Letra);
	}
	for (const TCHAR* Nombre : Titulos)
	{
		Colorea(this, Nombre, Letra);
	}
	Colorea(this, TEXT("Separator"), bOscuro ? FLinearColor(0.05f, 0.05f, 0.05f, 1.0f) : FLinearColor(0.8f, 0.8f, 0.8f, 1.0f));
	for (const FFilaMercado& F : Filas)
	{
		// Only entries of Tipo 0 with a live row are themed; the others are skipped.
		if (UUserWidMercadoRow* Fila = F.Tipo == 0 ? F.Fila.Get() : nullptr)
		{
			Fila->AplicaTema(FormatoDark);
		}
	}
	if (Cartera)
	{
		// The child's flag is written before its AplicaTema, which takes no argument and could
		// otherwise paint the old theme. The news items and the forum follow the same order.
		Cartera->Oscuro = FormatoDark;
		Cartera->AplicaTema();
	}
	for (const FNoticiaHome& N : Noticias)
	{
		if (N.Item)
		{
			N.Item->Dark = FormatoDark;
			N.Item->AplicaTema();
		}
	}
	if (GrafCanvas0)
	{
		GrafCanvas0->FormatoOscuro = FormatoDark;
		bOscuro ? GrafCanvas0->PonerDark() : GrafCanvas0->PonerLight();
	}
	if (Chat)
	{
		Chat->Dark = FormatoDark;
		Chat->AplicaTema();
	}
	// Recolours the tabs and also removes the current mark; the next press or scroll that selects
	// a section sets one again.
	ReiniciaSecciones();
	AplicaAspectoAgenda();
}

void UUserWidContenido::ButLarge()
{
	FormatoLarge = FormatoLarge == 1 ? 0 : 1;
	AplicaTamano();
	if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		J->ZendavoVariables.FormatoLargeHome = FormatoLarge;
		J->GuardarPartida();
	}
}

void UUserWidContenido::AplicaTamano()
{
	// As with the theme, the text names the size a press would give.
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), FormatoLarge == 1 ? TEXT("Small") : TEXT("Large"));
	for (const FFilaMercado& F : Filas)
	{
		if (UUserWidMercadoRow* Fila = F.Tipo == 0 ? F.Fila.Get() : nullptr)
		{
			// Each child gets the flag first and is then told to apply it, since the apply calls
			// carry no size themselves.
			Fila->Grande = FormatoLarge;
			Fila->AplicaTamano();
		}
	}
	if (GrafCanvas0)
	{
		GrafCanvas0->FormatoGrande = FormatoLarge;
		GrafCanvas0->PonerTamanoTexto();
	}
	if (Chat)
	{
		// The forum counts "Large" as 0 and "Small" as 1.
		Chat->TamanoTexto = FormatoLarge == 1 ? 0 : 1;
		Chat->AplicaTamano();
	}
	if (Cartera)
	{
		Cartera->TextoGrande = FormatoLarge;
		Cartera->AplicaTamano();
	}
	for (const FNoticiaHome& N : Noticias)
	{
		if (N.Item)
		{
			N.Item->TextoGrande = FormatoLarge;
			N.Item->AplicaEstiloTexto();
		}
	}
	// Called after a change of theme as well as of text size, so the agenda follows both.
	AplicaAspectoAgenda();
}

void UUserWidContenido::ButLista()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	// Here 700 and 400 serve as a saved choice of row layout: 700 is the list. Any value other
	// than 700 becomes 700.
	J->ZendavoVariables.GrafTamaYHome = J->ZendavoVariables.GrafTamaYHome == 700 ? 400 : 700;
	ButListaPongo();
	J->GuardarPartida();
}

void UUserWidContenido::PonDisposicion(bool bDeUltimaAPrimera)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Without a game instance the rows get layout 1, the one for a saved value other than 700.
	const bool bLista = J && J->ZendavoVariables.GrafTamaYHome == 700;
	for (int32 K = 0; K < Filas.Num(); ++K)
	{
		// With 20 rows and the reverse order, K = 0 takes row 19 and K = 19 takes row 0. The rows
		// end up with the same layout either way.
		const FFilaMercado& F = Filas[bDeUltimaAPrimera ? Filas.Num() - 1 - K : K];
		if (UUserWidMercadoRow* Fila = F.Tipo == 0 ? F.Fila.Get() : nullptr)
		{
			Fila->AplicaDisposicion(bLista ? 0 : 1, 1);
		}
	}
	if (Chat)
	{
		// The forum is not called directly; the request is added to its list as text, for example
		// "OcultaDetallesLista 1" for the list layout.
		Chat->Llamadas.Add(FString::Printf(TEXT("OcultaDetallesLista %d"), bLista ? 1 : 0));
	}
}

// Applies the saved choice without changing it, so it can run at construction and again after
// ButLista has switched it.
void UUserWidContenido::ButListaPongo() { PonDisposicion(false); }

void UUserWidContenido::ButPosiciones()
{
	if (Filas.IsEmpty())
	{
		return;
	}
	bool bYaEstaban = false;
	// The first 15 entries are never moved to layout 2, so with 15 or fewer this loop does
	// nothing.
	for (int32 I = 15; I < Filas.Num(); ++I)
	{
		UUserWidMercadoRow* Fila = Filas[I].Tipo == 0 ? Filas[I].Fila.Get() : nullptr;
		if (Fila == nullptr)
		{
			continue;
		}
		if (Fila->Disposicion < 2)
		{
			Fila->AplicaDisposicion(2, 1);
		}
		else
		{
			bYaEstaban = true;
		}
	}
	// With 20 market rows, a first press moves entries 15 to 19 to layout 2. A second press finds
	// them there and puts all 20 back in the saved layout. One row already in layout 2 is enough
	// for that, even if others were moved just now.
	if (bYaEstaban)
	{
		PonDisposicion(true);
	}
}

// ---- Portfolio box ----

void UUserWidContenido::VerCarteras()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	// The portfolio is created on the first call and reused later. Its class comes from the HUD,
	// so without a HUD that first call ends here and a later one can try again.
	if (Cartera == nullptr)
	{
		UClass* Clase = Hud ? Hud->ClaseCartera.Get() : nullptr;
		Cartera = Clase && GetWorld() ? CreateWidget<UUserWidCartera>(GetWorld(), Clase) : nullptr;
		if (Cartera == nullptr)
		{
			return;
		}
		// A summary: cards under the sort bar, without the window's own controls and portfolios.
		Cartera->Incrustado = true;
		Cartera->ModoLista = false;
		if (UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(this, TEXT("VerticalBoxCartera")))
		{
			Caja->AddChild(Cartera);
		}
		for (const TCHAR* Nombre : {TEXT("VerticalBoxInfo"), TEXT("BoxBotonesCarterasSel"), TEXT("VerticalBoxCarteras")})
		{
			ShellUtil::Visibilidad(Cartera, Nombre, ESlateVisibility::Collapsed);
		}
		ShellUtil::Visibilidad(Cartera, TEXT("ScrollBoxOrder"), ESlateVisibility::Visible);
	}
	// Runs on each call, so opening the summary again asks for fresh portfolios and takes up a
	// theme changed meanwhile.
	Cartera->PideCarteras();
	Cartera->AplicaTema();
	const FIntPoint Vista = FSlateApplication::Get().GetViewportSize();
	// A viewport width of 0 means no size is known yet; then the HUD's stored size is used, or
	// 1280 by 720 without a HUD.
	const FVector2D Tamano = Vista.X > 0 ? FVector2D(Vista.X, Vista.Y) : (Hud ? Hud->TamanoViewport : FVector2D(1280, 720));
	Cartera->AjustaTamano(Tamano.X, Tamano.Y, 0);
}

void UUserWidContenido::PideCarteras()
{
	// Does nothing until VerCarteras has created the portfolio.
	if (Cartera)
	{
		Cartera->PideCarteras();
	}
}

void UUserWidContenido::ButVerCartera()
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	// Without a login the box stays as it is and the login opens, provided there is a HUD.
	if (J == nullptr || J->Logeado != 1)
	{
		if (Hud)
		{
			Hud->ButLogin();
		}
		return;
	}
	// Counts the positions the portfolio holds at this moment, 0 before it exists; the text is
	// renewed at each press, whether the box opens or closes.
	const int32 Posiciones = Cartera ? Cartera->Valores.Num() : 0;
	ShellUtil::PonTexto(
	    this, TEXT("TextVerCartera1"), UZendavoGameInstance::FormateaPrecio(static_cast<float>(Posiciones), 0) + TEXT(" Posiciones"));
	UWidget* Caja = ShellUtil::Hijo(this, TEXT("VerticalBoxCartera"));
	// Only Visible counts as open; any other state, such as Collapsed, opens the box. This handler
	// just shows or hides it, while VerCarteras creates and fills what is inside.
	if (Caja && Caja->GetVisibility() == ESlateVisibility::Visible)
	{
		Caja->SetVisibility(ESlateVisibility::Collapsed);
		ShellUtil::PonTexto(this, TEXT("TextVerCartera"), TEXT("VER CARTERA"));
		ShellUtil::Visibilidad(this, TEXT("ButVerCartera1"), ESlateVisibility::Collapsed);
	}
	else if (Caja)
	{
		Caja->SetVisibility(ESlateVisibility::Visible);
		ShellUtil::PonTexto(this, TEXT("TextVerCartera"), TEXT("OCULTAR CARTERA"));
		ShellUtil::Visibilidad(this, TEXT("ButVerCartera1"), ESlateVisibility::Visible);
	}
}
