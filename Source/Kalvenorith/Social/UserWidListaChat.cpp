/*
 * Drives one row of the room list: its colours, fonts, hover tint and clicks. The row's data are
 * set from outside, and Tendencia, ModoHome, TamanoTexto and Chat must be in place before the
 * theme and size methods read them. Chat leads back to the panel, whose 3D chart affects the font
 * size and decides where a click goes. Oscuro remembers the theme, so that the row can be painted
 * again when the pointer leaves.
 */
#include "Social/UserWidListaChat.h"

#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChat.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidListaChat)
{
	KPROP(Tendencia);
	KPROP(TamanoTexto);
	KPROP(Oscuro);
	KPROP(ISIN);
	KPROP(Plaza);
	KPROP(NombreCorto);
	KPROP(NombreLargo);
	KFUNC(BorderClick);
	KFUNC(But2D);
	KFUNC(OnMouseEnterBlu);
	KFUNC(OnMouseLeaveBlu);
}

namespace
{
	FLinearColor Gris(float N) { return FLinearColor(N / 255.f, N / 255.f, N / 255.f, 1.f); }
	FLinearColor Bytes(float R, float G, float B) { return FLinearColor(R / 255.f, G / 255.f, B / 255.f, 1.f); }

	void Color(const UUserWidget* Fila, const TCHAR* Nombre, const FLinearColor& C)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(Fila, Nombre))
		{
			T->SetColorAndOpacity(FSlateColor(C));
		}
	}

	void Fuente(const UUserWidget* Fila, const TCHAR* Nombre, const TCHAR* Archivo, int32 Tamano)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(Fila, Nombre))
		{
			T->SetFont(FSlateFontInfo(Archivo, float(Tamano)));
		}
	}
}

void UUserWidListaChat::Inicia()
{
	ShellUtil::EnlazaBoton(this, TEXT("BorderClick"), this, TEXT("BorderClick"));
	ShellUtil::EnlazaBoton(this, TEXT("But2D"), this, TEXT("But2D"));
}

// Direction 1 is no change, below 1 a rise and above 1 a fall, so 0 gives green and 2 gives red,
// as TendenciaDe codes them.
FLinearColor UUserWidListaChat::ColorTendencia(int32 Direccion, bool bOscuro)
{
	if (Direccion == 1)
	{
		return bOscuro ? Bytes(0, 255, 255) : Bytes(0, 0, 255);
	}
	if (Direccion < 1)
	{
		return bOscuro ? Bytes(20, 190, 20) : Bytes(0, 80, 0);
	}
	return bOscuro ? Bytes(255, 10, 10) : Bytes(205, 0, 0);
}

// Changes three tints in a copy of the style and sets it back whole, so the button's other
// settings stay.
void UUserWidListaChat::Tinta(const FLinearColor& Normal, const FLinearColor& Encima)
{
	if (UButton* Boton = ShellUtil::Hijo<UButton>(this, TEXT("BorderClick")))
	{
		FButtonStyle Estilo = Boton->GetStyle();
		Estilo.Normal.TintColor = FSlateColor(Normal);
		Estilo.Hovered.TintColor = FSlateColor(Encima);
		Estilo.Pressed.TintColor = FSlateColor(Encima);
		Boton->SetStyle(Estilo);
	}
}

// Normal and hovered are the same black here; the lighter hover tint comes from OnMouseEnterBlu,
// and running this method again takes it off.
void UUserWidListaChat::AplicaTemaOscuro()
{
	Oscuro = 1;
	Tinta(FLinearColor(0, 0, 0, 1), FLinearColor(0, 0, 0, 1));
	Color(this, TEXT("ChatName"), Gris(210));
	Color(this, TEXT("ChatNumMensajes"), Gris(180));
	Color(this, TEXT("TextHora"), Gris(150));
	Color(this, TEXT("TextUserName"), FLinearColor(0.f, 200.f / 255.f, 240.f / 255.f, 1.f));
	Color(this, TEXT("TextMesaje"), Gris(240));
	Color(this, TEXT("ChatPorcentaje"), ColorTendencia(Tendencia, true));
	if (UImage* Linea = ShellUtil::Hijo<UImage>(this, TEXT("Separator")))
	{
		Linea->SetColorAndOpacity(FLinearColor(0.05f, 0.05f, 0.05f, 1.f));
	}
}

void UUserWidListaChat::AplicaTemaClaro()
{
	Oscuro = 0;
	Tinta(FLinearColor(1, 1, 1, 1), FLinearColor(1, 1, 1, 1));
	Color(this, TEXT("ChatName"), Gris(10));
	Color(this, TEXT("ChatNumMensajes"), FLinearColor(0, 0, 0, 1));
	Color(this, TEXT("TextHora"), Gris(40));
	Color(this, TEXT("TextUserName"), FColor::FromHex(TEXT("16109DFF")).ReinterpretAsLinear());
	Color(this, TEXT("TextMesaje"), FLinearColor(0, 0, 0, 1));
	Color(this, TEXT("ChatPorcentaje"), ColorTendencia(Tendencia, false));
	if (UImage* Linea = ShellUtil::Hijo<UImage>(this, TEXT("Separator")))
	{
		Linea->SetColorAndOpacity(FLinearColor(0.8f, 0.8f, 0.8f, 1.f));
	}
}

// With Modo 1 and Ajuste -1 the sizes are 11, 10 and 11; a Modo other than 1 with Ajuste 2 gives
// 13, 12 and 13.
void UUserWidListaChat::Tamanos(int32 Modo, int32 Ajuste, int32& Titulo, int32& Detalle, int32& Mensaje)
{
	Titulo = (Modo == 1 ? 12 : 11) + Ajuste;
	Detalle = (Modo == 1 ? 11 : 10) + Ajuste;
	Mensaje = (Modo == 1 ? 12 : 11) + Ajuste;
}

void UUserWidListaChat::AplicaTamano()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const UUserWidChat* Panel = Chat.Get();
	int32 Ajuste = 0;
	// The home row is one point smaller whatever the device; two points more need a live 3D chart
	// and Mobile set.
	if (ModoHome == 1)
	{
		Ajuste = -1;
	}
	else if (Panel && Panel->ActorGrafico.IsValid() && J && J->Mobile)
	{
		Ajuste = 2;
	}
	int32 Titulo = 0, Detalle = 0, Mensaje = 0;
	Tamanos(TamanoTexto, Ajuste, Titulo, Detalle, Mensaje);
	const TCHAR* Negrita = TEXT("Slate/Fonts/Roboto-Bold.ttf");
	Fuente(this, TEXT("ChatName"), Negrita, Titulo);
	Fuente(this, TEXT("ChatNumMensajes"), Negrita, Titulo);
	for (const TCHAR* Nombre : {TEXT("ChatPorcentaje"), TEXT("TextHora"), TEXT("TextUserName")})
	{
		Fuente(this, Nombre, Negrita, Detalle);
	}
	Fuente(this, TEXT("TextMesaje"), TEXT("Slate/Fonts/Roboto-Regular.ttf"), Mensaje);
}

// Packs the room as a value and opens it, in 3D through AbrirGraficoWork or else in the HUD's
// forum. Without a game instance nothing opens, and the forum needs the HUD as well.
void UUserWidListaChat::Abre(bool bEn3D)
{
	FDatosGrafico Valor;
	Valor.ISIN = ISIN;
	Valor.Plaza = Plaza;
	Valor.Nombre = NombreCorto;
	Valor.NombreLargo = NombreLargo;
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr)
	{
		return;
	}
	if (bEn3D)
	{
		J->AbrirGraficoWork(Valor);
		return;
	}
	if (AHUDZendavo* Hud = J->HUD.Get())
	{
		Hud->AbrirForo(nullptr, &Valor, -1);
	}
}

// A click follows the panel: a row in a 3D chart's panel opens the chart, another one the forum.
// But2D gives the first kind a way to the forum too.
void UUserWidListaChat::BorderClick()
{
	const UUserWidChat* Panel = Chat.Get();
	Abre(Panel && Panel->ActorGrafico.IsValid());
}

void UUserWidListaChat::But2D() { Abre(false); }

FEventReply UUserWidListaChat::OnMouseEnterBlu(FGeometry, const FPointerEvent&)
{
	if (UButton* Boton = ShellUtil::Hijo<UButton>(this, TEXT("BorderClick")))
	{
		// Grey 50 on the dark theme and 230 on the light, so the row stands out from the black or
		// white the theme set.
		const uint8 N = Oscuro != 0 ? 50 : 230;
		FButtonStyle Estilo = Boton->GetStyle();
		Estilo.Hovered.TintColor = FSlateColor(FLinearColor(FColor(N, N, N, 255)));
		Estilo.Pressed.TintColor = Estilo.Hovered.TintColor;
		Boton->SetStyle(Estilo);
	}
	return FEventReply(false);
}

// Repaints the whole theme, which overwrites the hover tints.
FEventReply UUserWidListaChat::OnMouseLeaveBlu(FGeometry, const FPointerEvent&)
{
	if (Oscuro != 0)
	{
		AplicaTemaOscuro();
	}
	else
	{
		AplicaTemaClaro();
	}
	return FEventReply(false);
}

void UUserWidListaChat::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	Super::NativeOnMouseEnter(InGeometry, InMouseEvent);
	OnMouseEnterBlu(InGeometry, InMouseEvent);
}

void UUserWidListaChat::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
	Super::NativeOnMouseLeave(InMouseEvent);
	// The leave event brings no geometry, and OnMouseLeaveBlu ignores the empty one passed here.
	OnMouseLeaveBlu(FGeometry(), InMouseEvent);
}
