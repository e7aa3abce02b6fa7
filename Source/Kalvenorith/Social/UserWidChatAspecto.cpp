// The forum panel's looks: the colour scheme, the text size, the sizing and the embedded chart.
#include "ChartWindows/UserWidGrafico.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidListaChat.h"
#include "Social/UserWidMenChat.h"
#include "UMG/UMG.h"

namespace
{
	constexpr const TCHAR* ClaseGrafico = TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C");

	// The panel's width is divided by this scale in Dimensiona and CrearGraficoCotiza, so a
	// missing game instance, or a scale of 0 or less, gives 1 and the division stays defined.
	float EscalaDe(const UZendavoGameInstance* J) { return J && J->EscalaActual > 0.0f ? J->EscalaActual : 1.0f; }
}

// A number other than 1 or 2 reads "Large", so a size out of range still gets a label.
const TCHAR* UUserWidChat::TextoTamano(int32 Tamano)
{
	switch (Tamano)
	{
	case 1: return TEXT("Small");
	case 2: return TEXT("XLarge");
	default: return TEXT("Large");
	}
}

void UUserWidChat::ButDark()
{
	Dark = Dark == 1 ? 0 : 1;
	AplicaTema();
}

// Hands Dark to the message list before colouring anything, because AnadirMensaje reads it there
// when it builds later rows. The existing rows recoloured are those of the list on show: room rows
// when TipoLista is 20, message rows otherwise.
void UUserWidChat::AplicaTema()
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Dark));
	const bool bOscuro = Dark == 1;
	const bool b3D = ActorGrafico.IsValid();
	if (ChatMensajes)
	{
		ChatMensajes->Dark = Dark;
	}
	const FColor Borde = bOscuro ? (b3D ? FColor(0x10, 0x10, 0x10, 0xFF) : FColor(10, 10, 10, 255))
	                             : (b3D ? FColor(0xF0, 0xF0, 0xF0, 0xFF) : FColor(0xFB, 0xFB, 0xFB, 0xFF));
	for (const TCHAR* Nombre : {TEXT("Border3d"), TEXT("BorderEnviar")})
	{
		if (UBorder* B = ShellUtil::Hijo<UBorder>(this, Nombre))
		{
			B->SetBrushColor(FLinearColor(Borde));
		}
	}
	ShellUtil::PonTexto(this, TEXT("TextDark"), bOscuro ? TEXT("Light") : TEXT("Dark"));
	if (GrafCanvas)
	{
		GrafCanvas->FormatoOscuro = bOscuro ? 1 : 0;
		bOscuro ? GrafCanvas->PonerDark() : GrafCanvas->PonerLight();
	}
	// The edit box has one background: its normal state's tint.
	for (const TCHAR* Nombre : {TEXT("TextEnviarChat"), TEXT("TextEnviarChat1")})
	{
		if (UEditableTextBase* Caja = ShellUtil::Hijo<UEditableTextBase>(this, Nombre))
		{
			const float Gris = bOscuro ? 0.6f : 1.0f;
			Caja->BackgroundColor = FLinearColor(Gris, Gris, Gris, 1.0f);
			Caja->ColorAndOpacity = FSlateColor(bOscuro ? FLinearColor(1, 1, 1, 1) : FLinearColor(0, 0, 0, 1));
			Caja->Invalidate(EInvalidateWidgetReason::Paint);
		}
	}
	if (TipoLista == 20)
	{
		for (int32 I = FilasSalas.Num() - 1; I >= 0; --I)
		{
			if (UUserWidListaChat* Fila = FilasSalas[I].Get())
			{
				bOscuro ? Fila->AplicaTemaOscuro() : Fila->AplicaTemaClaro();
			}
		}
	}
	else if (ChatMensajes)
	{
		for (int32 I = ChatMensajes->Filas.Num() - 1; I >= 0; --I)
		{
			if (UUserWidMenChat* Fila = ChatMensajes->Filas[I].Widget.Get())
			{
				bOscuro ? ChatMensajes->PonerColoresDark(Fila, b3D ? 1 : 0) : ChatMensajes->PonerColoresLight(Fila, b3D ? 1 : 0);
			}
		}
	}
}

// Steps 0, 1, 2 and back to 0, so the labels go from "Large" to "Small" to "XLarge". A value
// outside 0 to 2 is left as it is and simply applied again.
void UUserWidChat::ButLArge()
{
	if (TamanoTexto >= 0 && TamanoTexto <= 2)
	{
		TamanoTexto = (TamanoTexto + 1) % 3;
	}
	AplicaTamano();
}

void UUserWidChat::AplicaTamano()
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTamano %d"), TamanoTexto));
	if (ChatMensajes)
	{
		ChatMensajes->TamanoTexto = TamanoTexto;
	}
	if (TipoLista == 20)
	{
		for (int32 I = FilasSalas.Num() - 1; I >= 0; --I)
		{
			if (UUserWidListaChat* Fila = FilasSalas[I].Get())
			{
				Fila->TamanoTexto = TamanoTexto;
				Fila->AplicaTamano();
			}
		}
	}
	else if (ChatMensajes)
	{
		for (int32 I = ChatMensajes->Filas.Num() - 1; I >= 0; --I)
		{
			UUserWidMenChat* Fila = ChatMensajes->Filas[I].Widget.Get();
			if (Fila == nullptr)
			{
				continue;
			}
			switch (TamanoTexto)
			{
			case 0: ChatMensajes->PonerTextoGrande(Fila); break;
			case 1: ChatMensajes->PonerTextoPequeno(Fila); break;
			case 2: ChatMensajes->PonerTextoMuyGrande(Fila); break;
			default: break;
			}
		}
	}
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), TextoTamano(TamanoTexto));
	if (GrafCanvas)
	{
		// The chart has two sizes.
		GrafCanvas->TamanoTexto = TamanoTexto == 2 ? 1 : TamanoTexto;
		GrafCanvas->FormatoGrande = GrafCanvas->TamanoTexto;
		GrafCanvas->PonerTamanoTexto();
	}
	// Passes the stored Ancho, so Dimensiona finds no change of width and lays the same frame out
	// again with the new text size.
	Dimensiona(Ancho, Alto);
}

// Marca does not affect the layout; it is just noted in Llamadas. TamanoAjustado keeps the size
// before rounding.
void UUserWidChat::AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca)
{
	TamanoAjustado = FVector2D(NuevoAncho, NuevoAlto);
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(NuevoAncho), double(NuevoAlto), Marca));
	Dimensiona(FMath::RoundToInt(NuevoAncho), FMath::RoundToInt(NuevoAlto));
}

void UUserWidChat::Dimensiona(int32 W, int32 H)
{
	if (W == 0)
	{
		return;
	}
	// Ancho is the frame's width less 10. A frame of 500 stores 490; when AplicaTamano comes back
	// with 490 it matches and stays. Without this test each change of text size would take another
	// 10 off.
	if (W != Ancho)
	{
		Alto = H;
		Ancho = W - 10;
	}
	// On the home page the size is remembered but no widget is resized.
	if (ModoHome == 1)
	{
		return;
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const float Escala = EscalaDe(J);
	if (ChatMensajes)
	{
		ChatMensajes->AjustaTamano(W, H, 0);
	}
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxChat")))
	{
		Caja->SetHeightOverride(float(H));
		Caja->SetWidthOverride(float(Ancho) / Escala);
	}
	if (GrafCanvas)
	{
		GrafCanvas->PonerTamanoGrafico(int32(float(Ancho) / Escala + (J && J->Mobile ? 20.0f : 10.0f)), 280, 1);
	}
	// The buttons need more than 300 units once the scale is taken out: Ancho 490 at scale 1.5
	// gives about 327 and shows them, 440 gives about 293 and hides them. The room list hides them
	// at any width.
	ShellUtil::Visibilidad(this, TEXT("BoxBotones"),
	    float(Ancho) / Escala > 300.0f && TipoLista != 20 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

// Applies just to a panel held by a window; elsewhere the input box stays in view.
void UUserWidChat::OcultaCajaChat()
{
	Llamadas.Add(TEXT("OcultaCajaChat"));
	if (Ventana)
	{
		ShellUtil::Visibilidad(this, TEXT("HorizontalBoxChat"), ESlateVisibility::Collapsed);
	}
}

void UUserWidChat::CrearGraficoCotiza()
{
	// At most one chart per panel, and none when ModoLateral is not 0. GrafCanvas is set only once
	// the chart is in its box, so a class or box that cannot be found leaves it null and a later
	// call can try again.
	if (GrafCanvas || ModoLateral != 0)
	{
		return;
	}
	UClass* Clase = LoadClass<UUserWidget>(nullptr, ClaseGrafico);
	UUserWidGrafico* Grafico = Clase ? Cast<UUserWidGrafico>(CreateWidget<UUserWidget>(this, Clase)) : nullptr;
	UPanelWidget* Caja = ShellUtil::Hijo<UPanelWidget>(this, TEXT("HorizontalBoxCotiza"));
	if (Grafico == nullptr || Caja == nullptr)
	{
		return;
	}
	// A chart inside another window: it keeps its display settings to itself.
	Grafico->DatosValor = Valor;
	Grafico->Incrustado = true;
	Grafico->ModoForo = 1;
	Grafico->ModoInicio = 0;
	Grafico->FormatoOscuro = Dark == 1 ? 1 : 0;
	Grafico->VentanaPadre = Ventana;
	Grafico->TamanoTexto = TamanoTexto == 2 ? 1 : TamanoTexto;
	Grafico->FormatoGrande = Grafico->TamanoTexto;
	const float Escala = EscalaDe(ShellUtil::GetJuego(this));
	// Dimensiona skips the chart while GrafCanvas is null, so its first size has to be given here.
	Grafico->PonerTamanoGrafico(int32(float(Ancho) / Escala), 280, 1);
	Grafico->MenuVisible = 0;
	Grafico->VerMenuPrincipal(1);
	Caja->SetVisibility(ESlateVisibility::Visible);
	Caja->AddChild(Grafico);
	Grafico->PonerTipoLinea(4);
	GrafCanvas = Grafico;
	Dark == 1 ? Grafico->PonerDark() : Grafico->PonerLight();
	Grafico->PonerTamanoTexto();
}
