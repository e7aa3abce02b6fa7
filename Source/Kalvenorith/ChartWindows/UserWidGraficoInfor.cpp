/*
 * Runs the chart's side panel. A tab click shows that tab's boxes through one shared routine, then
 * creates or refreshes the widget inside it. The chart pane is held weakly and supplies the
 * current value, so handlers test for it before use. The open tab's code decides what the shared
 * sub-menu and save buttons act on, and a special code lets them change their look without a
 * request. Size and colour formats are stored here first, so a widget made later starts from the
 * same settings as those already on screen.
 */
#include "ChartWindows/UserWidGraficoInfor.h"

#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "Market/UserWidMercado.h"
#include "Market/UserWidTicks.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidGraficoInfor)
{
	KPROP(Mercado);
	// Enlaza binds these handlers by name, so renaming a method means changing its entry here and
	// the text used there.
	KFUNC(ButIndicadores);
	KFUNC(ButGraficos);
	KFUNC(ButConfigurar);
	KFUNC(ButForos);
	KFUNC(ButTickers);
	KFUNC(ButMercados);
	KFUNC(ButMenUser);
	KFUNC(ButMenUsuarios);
	KFUNC(ButFavoritos);
	KFUNC(ButSave);
	KFUNC(ButCerrarVen);
	KFUNC(ButCheck);
}

namespace
{
	// The tab buttons in code order, the boxes each one shows, its header and the header's inset.
	struct FPestana
	{
		const TCHAR* Boton;
		// The second entry is null for a tab with a single box; the loops in MuestraPestana test
		// each entry for null.
		const TCHAR* Contenido[2];
		const TCHAR* Cabecera;
		// Left padding given to the header's slot, for example 25 for GRAFICOS.
		float Margen;
	};
	// MuestraPestana indexes this table directly with the tab code, so row order must match
	// EPestana: code 3, PestanaForos, has to be the ButForos row. Restilo is 10 and lies outside
	// the table, so it must not be passed there.
	const FPestana Pestanas[] = {
	    {TEXT("ButIndicadores"), {TEXT("VerticalIndicadores"), nullptr}, TEXT("INDICADORES"), 0},
	    {TEXT("ButGraficos"), {TEXT("VerticalGraficos"), TEXT("ScrollBoxGraficos")}, TEXT("GRAFICOS"), 25},
	    {TEXT("ButConfigurar"), {TEXT("VerticalConfigurar"), TEXT("ScrollBoxConfi")}, TEXT("CONFIGURACIONES"), 40},
	    {TEXT("ButForos"), {TEXT("VerticalChat"), nullptr}, TEXT("FOROS"), 113},
	    {TEXT("ButTickers"), {TEXT("VerticalTicks"), nullptr}, TEXT("TICKS & HISTO"), 132},
	    {TEXT("ButMercados"), {TEXT("VerticalMercados"), nullptr}, TEXT("MERCADOS"), 180},
	};
	// The sub-menu's labels and the separators under them.
	const TCHAR* const Etiquetas[] = {TEXT("TexMenUser"), TEXT("TexMenUsuarios"), TEXT("TexFavoritos")};
	// Runs parallel to Etiquetas: RestilaSubMenu uses one index, 0 to 2, for both arrays.
	const TCHAR* const Separadores[] = {TEXT("SeparatorMenUser"), TEXT("SeparatorMenUsuarios"), TEXT("SeparatorFavoritos")};

	// Changes the Normal brush only, so the hovered and pressed looks keep the layout's tint. A
	// missing button is ignored.
	void Tinta(UButton* B, const FLinearColor& Color)
	{
		if (B)
		{
			// The style is copied, edited and set back, because SetStyle is what hands the change
			// to the live Slate button.
			FButtonStyle Estilo = B->WidgetStyle;
			Estilo.Normal.TintColor = FSlateColor(Color);
			B->SetStyle(Estilo);
		}
	}

	// Adds the widget with a Fill slot, so it takes the height left in the box instead of its own
	// desired height.
	void Anade(UVerticalBox* Caja, UWidget* W)
	{
		if (Caja && W)
		{
			if (UVerticalBoxSlot* Hueco = Caja->AddChildToVerticalBox(W))
			{
				Hueco->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
			}
		}
	}
}

// The market list comes from the layout and is not created on demand like the forum or the trades.
// If the name or the class doesn't match, Mercado stays null and ButMercados only switches the
// tab.
void UUserWidGraficoInfor::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	Mercado = Cast<UUserWidMercado>(GetWidgetFromName(TEXT("Mercado")));
}

void UUserWidGraficoInfor::NativeConstruct()
{
	Super::NativeConstruct();
	Enlaza();
}

void UUserWidGraficoInfor::Enlaza()
{
	// NativeConstruct can run again when the widget is put back on screen; the flag keeps the
	// bindings and the initial tick of the check box to the first time.
	if (Enlazado)
	{
		return;
	}
	Enlazado = true;
	for (const TCHAR* B : {TEXT("ButIndicadores"), TEXT("ButGraficos"), TEXT("ButConfigurar"), TEXT("ButMenUser"), TEXT("ButMenUsuarios"),
	         TEXT("ButFavoritos"), TEXT("ButForos"), TEXT("ButTickers"), TEXT("ButMercados")})
	{
		// The button and its handler share one name here; the pairs below differ, so several
		// buttons can reach one handler.
		ShellUtil::EnlazaPulsado(this, B, this, B);
	}
	ShellUtil::EnlazaPulsado(this, TEXT("ButCerrarVen1"), this, TEXT("ButCerrarVen"));
	for (const TCHAR* B : {TEXT("ButISave"), TEXT("ButISave2"), TEXT("ButCompartir")})
	{
		ShellUtil::EnlazaPulsado(this, B, this, TEXT("ButSave"));
	}
	if (UCheckBox* Check = ShellUtil::Hijo<UCheckBox>(this, TEXT("CheckValor")))
	{
		// Ticked before the delegate is bound, so setting the initial state doesn't call ButCheck.
		Check->SetIsChecked(true);
		Check->SetCursor(EMouseCursor::Hand);
		FOnCheckBoxComponentStateChanged::FDelegate Enlace;
		Enlace.BindUFunction(this, FName(TEXT("ButCheck")));
		Check->OnCheckStateChanged.AddUnique(Enlace);
	}
}

// Points into the pane's own data, so use it at once and don't keep it. It is null when the pane
// is gone.
const FDatosGrafico* UUserWidGraficoInfor::ValorPane() const
{
	const UUserWidGrafico* G = Grafico.Get();
	return G ? &G->DatosValor : nullptr;
}

// Gives 0 when there is no game instance.
int32 UUserWidGraficoInfor::Usuario() const
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	return J ? J->Personaje.IdUser : 0;
}

FString UUserWidGraficoInfor::SesionUsuario() const
{
	// Without the session key the server answers only what users made public.
	const UUserWidGrafico* G = Grafico.Get();
	// Callers append this at the end of the request path, so an empty text still leaves a
	// well-formed path.
	return G ? G->Sesion() : FString();
}

// Has a side effect: without a session it asks the HUD to open the login. The tab handlers call it
// before MuestraPestana, so a refused click leaves the current tab as it was.
bool UUserWidGraficoInfor::ConSesion() const
{
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J && J->Logeado != 0)
	{
		return true;
	}
	if (AHUDZendavo* H = J ? J->HUD.Get() : nullptr)
	{
		H->ButLogin();
	}
	return false;
}

// Collapses the boxes of all six tabs and then shows those of the chosen one, so it needn't know
// which tab was open before. Codigo must be 0 to 5.
void UUserWidGraficoInfor::MuestraPestana(int32 Codigo)
{
	// Set before anything else because ButMenUser, ButMenUsuarios, ButFavoritos and ButSave choose
	// their action by it.
	Pestana = Codigo;
	for (const FPestana& P : Pestanas)
	{
		for (const TCHAR* C : P.Contenido)
		{
			if (C)
			{
				ShellUtil::Visibilidad(this, C, ESlateVisibility::Collapsed);
			}
		}
		Tinta(ShellUtil::Hijo<UButton>(this, P.Boton), FLinearColor(1, 1, 1, 1));
	}
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxMenu"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("BoxAcciones"), ESlateVisibility::Collapsed);
	const FPestana& P = Pestanas[Codigo];
	for (const TCHAR* C : P.Contenido)
	{
		if (C)
		{
			ShellUtil::Visibilidad(this, C, ESlateVisibility::Visible);
		}
	}
	// The charts and configurations tabs share one sub-menu and one row of actions, which is why
	// their handlers rewrite the first label and the buttons on each visit.
	if (Codigo == PestanaGraficos || Codigo == PestanaConfi)
	{
		ShellUtil::Visibilidad(this, TEXT("HorizontalBoxMenu"), ESlateVisibility::Visible);
		ShellUtil::Visibilidad(this, TEXT("BoxAcciones"), ESlateVisibility::Visible);
	}
	Tinta(ShellUtil::Hijo<UButton>(this, P.Boton), FLinearColor(0.0f, 0.25f, 1.0f, 1.0f));
	ShellUtil::PonTexto(this, TEXT("TextCabecera"), P.Cabecera);
	if (UWidget* Cabecera = ShellUtil::Hijo(this, TEXT("BorderCabecera")))
	{
		// The inset exists only on a vertical box slot; under another kind of parent the header
		// keeps its position.
		if (UVerticalBoxSlot* Hueco = Cast<UVerticalBoxSlot>(Cabecera->Slot))
		{
			Hueco->SetPadding(FMargin(P.Margen, 0, 0, 0));
		}
	}
}

// Needs no session. The list is rebuilt by the pane on each visit, so it reflects the chart as it
// is now.
void UUserWidGraficoInfor::ButIndicadores()
{
	Llamadas.Add(TEXT("ButIndicadores"));
	MuestraPestana(PestanaIndicadores);
	if (UUserWidGrafico* G = Grafico.Get())
	{
		G->RehacerListaIndicadores();
	}
}

// Returns null when the class can't be loaded, is of another type, or the pane is gone. The
// callers store that null, so the next visit to the tab tries again.
UUserWidChatMensajes* UUserWidGraficoInfor::CreaLista(const TCHAR* Scroll, const TCHAR* Caja, int32 Autor)
{
	TSubclassOf<UUserWidget> Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidChatMensajes.WidChatMensajes_C"));
	UUserWidChatMensajes* Lista = Clase ? Cast<UUserWidChatMensajes>(CreateWidget(this, Clase)) : nullptr;
	const FDatosGrafico* V = ValorPane();
	if (!Lista || !V)
	{
		return nullptr;
	}
	Lista->Anfitrion = Grafico.Get();
	Lista->ScrollAnfitrion = ShellUtil::Hijo<UScrollBox>(this, Scroll);
	Lista->IdAmigo = Autor;
	Lista->ISIN = V->ISIN;
	Lista->Plaza = V->Plaza;
	// The value, host and theme are set before the list is sized and put in its box, so it first
	// appears with the right look.
	TemaLista(Lista);
	Lista->AjustaTamano(int32(Ancho), int32(Alto), 0);
	Anade(ShellUtil::Hijo<UVerticalBox>(this, Caja), Lista);
	return Lista;
}

// Hands over both formats and then lays the list out once. It serves new lists and later format
// changes alike, and accepts null.
void UUserWidGraficoInfor::TemaLista(UUserWidChatMensajes* Lista) const
{
	if (Lista)
	{
		Lista->Dark = FormatoDark;
		Lista->TamanoTexto = FormatoLarge;
		Lista->Recoloca();
	}
}

// The first visit creates the list and asks for the user's own charts; later visits either restyle
// the sub-menu or ask again.
void UUserWidGraficoInfor::ButGraficos()
{
	Llamadas.Add(TEXT("ButGraficos"));
	if (!ConSesion())
	{
		return;
	}
	MuestraPestana(PestanaGraficos);
	if (UButton* Guardar = ShellUtil::Hijo<UButton>(this, TEXT("ButISave")))
	{
		// The configurations tab shows this same button again, with its own tooltip, so each of
		// the two handlers must set both.
		Guardar->SetVisibility(ESlateVisibility::Collapsed);
		Guardar->SetToolTipText(FText::FromString(TEXT("Guardar Grafico")));
	}
	ShellUtil::Visibilidad(this, TEXT("ButFavoritos"), ESlateVisibility::Collapsed);
	ShellUtil::PonTexto(this, TEXT("TexMenUser"), TEXT("Mis Graficos"));
	const FDatosGrafico* V = ValorPane();
	if (!ListaGraficos)
	{
		ListaGraficos = CreaLista(TEXT("ScrollBoxGraficos"), TEXT("VerticalGraficos"), Usuario());
		// This call sends the first request. If CreaLista returned null it only restyles the
		// labels.
		ButMenUser();
		return;
	}
	if (V && ListaGraficos->ISIN == ISIN)
	{
		// The same value: only the sub-menu's look, no request.
		Pestana = Restilo;
		SubMenuGraficos == 0 ? ButMenUser() : ButMenUsuarios();
		// While Pestana held Restilo, the sub-menu handlers matched neither tab and sent nothing.
		// The real code must come back, or the next sub-menu or save click would do nothing.
		Pestana = PestanaGraficos;
		return;
	}
	if (V)
	{
		ListaGraficos->ISIN = V->ISIN;
		ListaGraficos->Plaza = V->Plaza;
	}
	// Goes back to the user's own charts, setting SubMenuGraficos to 0, and sends a new request if
	// the pane has a value.
	ButMenUser();
}

// Configurations don't depend on the pane's value, so unlike the charts tab there is no comparison
// that could trigger a reload.
void UUserWidGraficoInfor::ButConfigurar()
{
	Llamadas.Add(TEXT("ButConfigurar"));
	if (!ConSesion())
	{
		return;
	}
	MuestraPestana(PestanaConfi);
	if (UButton* Guardar = ShellUtil::Hijo<UButton>(this, TEXT("ButISave")))
	{
		Guardar->SetVisibility(ESlateVisibility::Visible);
		Guardar->SetToolTipText(FText::FromString(TEXT("Guardar configuracion")));
	}
	// The charts tab collapses this button, so it has to be shown again here.
	ShellUtil::Visibilidad(this, TEXT("ButFavoritos"), ESlateVisibility::Visible);
	ShellUtil::PonTexto(this, TEXT("TexMenUser"), TEXT("Mis Configu."));
	if (!ListaConfi)
	{
		ListaConfi = CreaLista(TEXT("ScrollBoxConfi"), TEXT("VerticalConfigurar"), Usuario());
		ButMenUser();
		return;
	}
	// A revisit sends nothing: the list is restyled as it was left.
	Pestana = Restilo;
	if (SubMenuConfi == 0)
	{
		ButMenUser();
	}
	else if (SubMenuConfi == 1)
	{
		ButMenUsuarios();
	}
	// Ends the restyle-only state, so the next click on the sub-menu sends its request again.
	Pestana = PestanaConfi;
}

// Elegido is 0 to 2. With 1, TexMenUsuarios turns bold and its separator red, while the other two
// go regular and grey. Widgets missing from the layout are skipped.
void UUserWidGraficoInfor::RestilaSubMenu(int32 Elegido)
{
	for (int32 I = 0; I < 3; ++I)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(this, Etiquetas[I]))
		{
			// Works on a copy of the current font, so the family set in the layout is kept and
			// just the typeface and size change.
			FSlateFontInfo Letra = T->GetFont();
			Letra.TypefaceFontName = FName(I == Elegido ? TEXT("Bold") : TEXT("Regular"));
			Letra.Size = 10;
			T->SetFont(Letra);
		}
		if (UImage* S = ShellUtil::Hijo<UImage>(this, Separadores[I]))
		{
			S->SetBrushTintColor(FSlateColor(FLinearColor::FromSRGBColor(I == Elegido ? FColor(180, 1, 0) : FColor(100, 100, 100))));
			S->SetBrushSize(FVector2D(I == 0 ? 80 : 60, 2));
		}
	}
}

// Shows the user's own entries in whichever of the two list tabs is open. With Pestana at Restilo
// it changes the labels and sends nothing.
void UUserWidGraficoInfor::ButMenUser()
{
	Llamadas.Add(TEXT("ButMenUser"));
	RestilaSubMenu(0);
	const FDatosGrafico* V = ValorPane();
	const FString U = FString::FromInt(Usuario());
	if (Pestana == PestanaGraficos && ListaGraficos && V)
	{
		SubMenuGraficos = 0;
		// The old rows are removed before the request goes out, so the answer fills an empty list.
		ListaGraficos->BorrarMensajes();
		// The number after the path repeats its Tipo, 50 here and 60 or 226 in the other requests;
		// change both together.
		ListaGraficos->IdAmigo = Usuario();
		ListaGraficos->EnviarPeticion(TEXT("/ForoUnreal?Tipo=50&ISIN=") + V->ISIN + TEXT("&Plaza=") + V->Plaza + TEXT("&IdAmigo=") + U +
		                                  TEXT("&IdMen=0&IdUser=") + U + SesionUsuario(),
		    50);
	}
	else if (Pestana == PestanaConfi && ListaConfi)
	{
		SubMenuConfi = 0;
		ListaConfi->BorrarMensajes();
		ListaConfi->IdAmigo = Usuario();
		ListaConfi->EnviarPeticion(TEXT("/ForoUnreal?Tipo=60&&IdAmigo=") + U + TEXT("&IdMen=0&IdUser=") + U + SesionUsuario(), 60);
	}
	else if (Pestana == Restilo)
	{
		// Restyled only.
	}
}

// Same pattern as ButMenUser for the second label, but it also hides the BorderNoTienesGraf
// notice.
void UUserWidGraficoInfor::ButMenUsuarios()
{
	Llamadas.Add(TEXT("ButMenUsuarios"));
	RestilaSubMenu(1);
	ShellUtil::Visibilidad(this, TEXT("BorderNoTienesGraf"), ESlateVisibility::Collapsed);
	const FDatosGrafico* V = ValorPane();
	const FString U = FString::FromInt(Usuario());
	if (Pestana == PestanaGraficos && ListaGraficos && V)
	{
		SubMenuGraficos = 1;
		ListaGraficos->BorrarMensajes();
		ListaGraficos->IdAmigo = Usuario();
		ListaGraficos->EnviarPeticion(TEXT("/ForoUnreal?Tipo=226&ISIN=") + V->ISIN + TEXT("&Plaza=") + V->Plaza +
		                                  TEXT("&IdMen=0&IdAmigo=0&IdUser=") + U + SesionUsuario(),
		    226);
	}
	else if (Pestana == PestanaConfi && ListaConfi)
	{
		SubMenuConfi = 1;
		ListaConfi->BorrarMensajes();
		// The request type is the same 60 as for the user's own configurations; IdAmigo 0 instead
		// of the user's id is what makes the difference.
		ListaConfi->IdAmigo = 0;
		ListaConfi->EnviarPeticion(TEXT("/ForoUnreal?Tipo=60&&IdAmigo=0&IdMen=0&IdUser=") + U + SesionUsuario(), 60);
	}
}

// The tab is tested before RestilaSubMenu, so a call made outside the configurations tab leaves
// the highlighted label alone.
void UUserWidGraficoInfor::ButFavoritos()
{
	Llamadas.Add(TEXT("ButFavoritos"));
	// The charts tab has no favourites.
	if (Pestana != PestanaConfi || !ListaConfi)
	{
		return;
	}
	RestilaSubMenu(2);
	SubMenuConfi = 2;
	ListaConfi->BorrarMensajes();
	ListaConfi->IdAmigo = 0;
	ListaConfi->EnviarPeticion(TEXT("/ForoUnreal?Tipo=60&&IdAmigo=4&IdMen=0&IdUser=4") + SesionUsuario(), 60);
}

// Three buttons lead here, and the open tab decides whether the chart or its configuration is
// shared. On the other tabs it does nothing.
void UUserWidGraficoInfor::ButSave()
{
	UUserWidGrafico* G = Grafico.Get();
	if (!G)
	{
		return;
	}
	if (Pestana == PestanaGraficos)
	{
		G->ButCompartir();
	}
	else if (Pestana == PestanaConfi)
	{
		G->CompartirConfiguracion();
	}
}

// Opens without a session. It clears the unread notice, settles which value the forum is about,
// then creates the forum or moves the existing one to that value.
void UUserWidGraficoInfor::ButForos()
{
	Llamadas.Add(TEXT("ButForos"));
	MuestraPestana(PestanaForos);
	ShellUtil::Visibilidad(this, TEXT("BorderChatAviso"), ESlateVisibility::Collapsed);
	ShellUtil::PonTexto(this, TEXT("TextChatAviso"), TEXT("0"));
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const UUserWidGrafico* G = Grafico.Get();
	if (!J || !G)
	{
		return;
	}
	// The value counts as loaded only when it has an ISIN and the canvas's engine holds data;
	// otherwise the title stays empty or takes the default below.
	const bool bConDatos = !G->DatosValor.ISIN.IsEmpty() && G->GrafCanvas && G->GrafCanvas->Motor.Datos;
	FString Valor = G->DatosValor.ISIN;
	FString Plaza = G->DatosValor.Plaza;
	FString Titulo = bConDatos ? G->DatosValor.NombreLargo : FString();
	// On a first run with no chart loaded, the general forum stands in for a value. In other cases
	// without data the pane's own ISIN and Plaza are used as they are.
	if (!bConDatos && J->ZendavoVariables.PrimeraVez)
	{
		Valor = TEXT("Todos");
		Plaza = TEXT("55");
		Titulo = TEXT("IBEX 35");
	}
	const FString Ruta =
	    TEXT("/ForoUnreal?Tipo=0&ISIN=") + Valor + TEXT("&Plaza=") + Plaza + TEXT("&IdMen=0&IdUser=") + FString::FromInt(Usuario());
	if (!Foro)
	{
		TSubclassOf<UUserWidget> Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetChat.WidgetChat_C"));
		Foro = Clase ? Cast<UUserWidChat>(CreateWidget(this, Clase)) : nullptr;
		// Foro stays null after a failure, so the next visit tries to create it again.
		if (!Foro)
		{
			return;
		}
		// The panel's forum shows no chart of its own.
		Foro->ForoValor = 1;
		Foro->ModoLateral = 1;
		Foro->Bloqueado = 1;
		Foro->IdUser = Usuario();
		Foro->IkUser = J->IkUser;
		Foro->ISIN = Valor;
		Foro->Plaza = Plaza;
		if (bConDatos)
		{
			Foro->Valor = G->DatosValor;
		}
		Foro->PonerTextoEntrada(Titulo);
		ISIN = Valor;
		Foro->AjustaTamano(Ancho, Alto, 0);
		Anade(ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalChat")), Foro);
		Foro->EnviarPeticion(Ruta, 0);
		ShellUtil::Visibilidad(Foro, TEXT("BoxBotones"), ESlateVisibility::Collapsed);
		Foro->Dark = FormatoDark;
		Foro->TamanoTexto = FormatoLarge;
		Foro->AplicaTema();
		Foro->AplicaTamano();
		return;
	}
	// Both must match: the same ISIN on another Plaza still reloads the messages.
	if (Foro->ISIN == Valor && Foro->Plaza == Plaza)
	{
		return;
	}
	ISIN = Valor;
	Foro->ISIN = Valor;
	Foro->Plaza = Plaza;
	Foro->PonerTextoEntrada(Titulo);
	if (Foro->ChatMensajes)
	{
		// The rows of the former value are cleared before the list asks for the new ones.
		Foro->ChatMensajes->BorrarMensajes();
		Foro->ChatMensajes->ISIN = Valor;
		Foro->ChatMensajes->Plaza = Plaza;
		Foro->ChatMensajes->EnviarPeticion(Ruta, 0);
	}
	else
	{
		Foro->EnviarPeticion(Ruta, 0);
	}
}

// Needs a session. The trades widget is made once and then reused; a visit with the same ISIN and
// Plaza sends no request.
void UUserWidGraficoInfor::ButTickers()
{
	Llamadas.Add(TEXT("ButTickers"));
	if (!ConSesion())
	{
		return;
	}
	MuestraPestana(PestanaTicks);
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const UUserWidGrafico* G = Grafico.Get();
	if (!J || !G)
	{
		return;
	}
	const FDatosGrafico& V = G->DatosValor;
	if (Ticks && Ticks->Datos.ISIN == V.ISIN && Ticks->Datos.Plaza == V.Plaza)
	{
		return;
	}
	// Noted before the widget is created, since Ticks is no longer null afterwards and the
	// first-time steps below still depend on it.
	const bool bPrimera = !Ticks;
	if (bPrimera)
	{
		TSubclassOf<UUserWidget> Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetTicks.WidgetTicks_C"));
		Ticks = Clase ? Cast<UUserWidTicks>(CreateWidget(this, Clase)) : nullptr;
		if (!Ticks)
		{
			return;
		}
	}
	// Embedded: it loads its trades without a window frame of its own.
	Ticks->Marco = nullptr;
	Ticks->Integrado = true;
	// The value is copied in before PideTicks, and it is also what the next visit compares with
	// the pane.
	Ticks->Datos = V;
	ISIN = V.ISIN;
	if (bPrimera)
	{
		Ticks->AjustaTamano(Ancho, Alto, 0);
		Anade(ShellUtil::Hijo<UVerticalBox>(this, TEXT("VerticalTicks")), Ticks);
		Ticks->ModoHistorico = 0;
	}
	Ticks->PideTicks(V.FechaHora, 0);
	if (bPrimera)
	{
		// The formats are applied on creation only; later changes arrive through PonerFormatoDark
		// and PonerFormatoLarge.
		Ticks->Grande = FormatoLarge;
		Ticks->Oscuro = FormatoDark;
		Ticks->AplicaTamano();
		Ticks->AplicaTema();
		Ticks->OcultaCabecera3d();
		J->AlarmaVista(V.ISIN, 5);
	}
}

// The list is set up on the first visit only. Until then MercadoPreparado makes resizes and format
// changes skip it, and the stored size and formats are applied here in one go.
void UUserWidGraficoInfor::ButMercados()
{
	Llamadas.Add(TEXT("ButMercados"));
	MuestraPestana(PestanaMercados);
	if (!Mercado || MercadoPreparado)
	{
		return;
	}
	MercadoPreparado = true;
	Mercado->AjustaTamano(Ancho, Alto, 0);
	Mercado->Grande = FormatoLarge;
	Mercado->Oscuro = FormatoDark;
	Mercado->AplicaTema();
	Mercado->AplicaTamano();
	Mercado->ButIbex35();
	Mercado->OcultaCabecera3d();
}

// Records the ISIN and leaves the loading to the pane; the panel's other tabs aren't refilled at
// this point.
void UUserWidGraficoInfor::SeleccionaValor(FDatosGrafico Valor)
{
	Llamadas.Add(TEXT("SeleccionaValor ") + Valor.ISIN);
	ISIN = Valor.ISIN;
	if (UUserWidGrafico* G = Grafico.Get())
	{
		G->PedirValor(Valor);
	}
}

// Every message is recorded, but only those for the pane's ISIN and Plaza go on to the forum list
// and the notice.
void UUserWidGraficoInfor::NuevoMensajeForo(FMensajeForo Mensaje)
{
	MensajesRecibidos.Add(Mensaje);
	const FDatosGrafico* V = ValorPane();
	if (!V || Mensaje.ISIN != V->ISIN || Mensaje.Plaza != V->Plaza)
	{
		return;
	}
	const bool bOtraPestana = Pestana != PestanaForos;
	if (UUserWidChatMensajes* Lista = Foro ? Foro->ChatMensajes.Get() : nullptr)
	{
		// A message is inserted at once only if the forum tab is open and scrolled no further than
		// 300. At 120 it is added directly; at 450, or with another tab open, it waits in
		// Pendientes.
		if (bOtraPestana || Lista->Desplazamiento() > 300.0f)
		{
			Lista->Pendientes.Add(Mensaje);
		}
		else
		{
			Lista->MostrarFilas();
			Lista->AnadirMensaje(Mensaje, 0, 0, 0);
		}
	}
	if (bOtraPestana)
	{
		ShellUtil::Visibilidad(this, TEXT("BorderChatAviso"), ESlateVisibility::Visible);
		const UTextBlock* Contador = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextChatAviso"));
		// The label's text is itself the counter: "2" becomes "3", and a missing label counts from
		// 0. ButForos sets it back to "0".
		const int32 N = Contador ? FCString::Atoi(*Contador->GetText().ToString()) : 0;
		ShellUtil::PonTexto(this, TEXT("TextChatAviso"), FString::FromInt(N + 1));
	}
}

void UUserWidGraficoInfor::AjustaTamano(float NuevoAncho, float NuevoAlto)
{
	Ancho = NuevoAncho;
	Alto = NuevoAlto;
	AjustaTamano();
}

void UUserWidGraficoInfor::AjustaTamano()
{
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %d %d"), int32(Ancho), int32(Alto)));
	// The trades window keeps its size.
	for (UUserWidChatMensajes* Lista : {ListaGraficos.Get(), ListaConfi.Get()})
	{
		// The lists exist only once their tab has been opened; one created later takes Ancho and
		// Alto in CreaLista.
		if (Lista)
		{
			Lista->AjustaTamano(int32(Ancho), int32(Alto), 0);
		}
	}
	if (Foro)
	{
		// The fraction is dropped so that the embedded widgets get whole sizes: 412.7 is passed as
		// 412.
		Foro->AjustaTamano(float(int32(Ancho)), float(int32(Alto)), 0);
	}
	if (Mercado && MercadoPreparado)
	{
		Mercado->AjustaTamano(float(int32(Ancho)), float(int32(Alto)), 0);
	}
}

void UUserWidGraficoInfor::ButCerrarVen()
{
	if (UUserWidGrafico* G = Grafico.Get())
	{
		G->VerInformacion(0);
	}
}

// Bound by name to the check box's state event, so it must keep a single bool parameter.
void UUserWidGraficoInfor::ButCheck(bool che)
{
	if (UUserWidGrafico* G = Grafico.Get())
	{
		G->MostrarIndicadores(che);
	}
}

// Only 1 means dark; any other value gives the light format.
void UUserWidGraficoInfor::PonerFormatoDark(int32 Oscuro)
{
	// Stored first because TemaLista reads it, as do widgets created later.
	FormatoDark = Oscuro;
	const bool bOscuro = Oscuro == 1;
	if (UBorder* Fondo = ShellUtil::Hijo<UBorder>(this, TEXT("BorderFondo")))
	{
		// The layout's brush is white, so this is the colour shown, also in the light format.
		Fondo->SetBrushColor(FLinearColor::FromSRGBColor(FColor(bOscuro ? 0xff141414u : 0xffe9eef4u)));
	}
	if (UBorder* Barra = ShellUtil::Hijo<UBorder>(this, TEXT("Border3d")))
	{
		Barra->SetBrushColor(FLinearColor::FromSRGBColor(bOscuro ? FColor(10, 10, 10) : FColor(60, 60, 60)));
	}
	if (UTextBlock* Todos = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextTodos")))
	{
		Todos->SetColorAndOpacity(FSlateColor(bOscuro ? FLinearColor::White : FLinearColor::FromSRGBColor(FColor(0xff16324fu))));
	}
	for (UUserWidChatMensajes* Lista : {ListaGraficos.Get(), ListaConfi.Get()})
	{
		TemaLista(Lista);
	}
	if (ListaGraficos || ListaConfi)
	{
		// The label names the format a click would change to, not the current one.
		ShellUtil::PonTexto(this, TEXT("TextDark"), bOscuro ? TEXT("Light") : TEXT("Dark"));
	}
	if (Foro)
	{
		Foro->Dark = Oscuro;
		Foro->AplicaTema();
	}
	if (Ticks)
	{
		Ticks->Oscuro = Oscuro;
		Ticks->AplicaTema();
	}
	if (Mercado && MercadoPreparado)
	{
		Mercado->Oscuro = Oscuro;
		Mercado->AplicaTema();
	}
}

// Same scheme as PonerFormatoDark for text size: it is stored, then passed to the widgets that
// exist, and the label offers the opposite size.
void UUserWidGraficoInfor::PonerFormatoLarge(int32 Grande)
{
	FormatoLarge = Grande;
	for (UUserWidChatMensajes* Lista : {ListaGraficos.Get(), ListaConfi.Get()})
	{
		TemaLista(Lista);
	}
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), Grande == 1 ? TEXT("Small") : TEXT("Large"));
	if (Foro)
	{
		Foro->TamanoTexto = Grande;
		Foro->AplicaTamano();
	}
	if (Ticks)
	{
		Ticks->Grande = Grande;
		Ticks->AplicaTamano();
	}
	if (Mercado && MercadoPreparado)
	{
		Mercado->Grande = Grande;
		Mercado->AplicaTamano();
	}
}
