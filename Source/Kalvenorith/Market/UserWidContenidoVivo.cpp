// The home panel's live side: quotes and the reload after a pause, forum messages, the layout for a width, flashes and the wheel.
#include "ChartWindows/UserWidGrafico.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidMercadoRow.h"
#include "Portfolio/UserWidCartera.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChat.h"
#include "Social/UserWidChatMensajes.h"
#include "Social/UserWidMenPrivado.h"
#include "UMG/UMG.h"

namespace
{
	// Favourites whose forum messages are counted on their room buttons.
	constexpr int32 FavoritosContados = 9;
}

// Each quote takes the same path: data grown old is asked for again first, then the market rows,
// the chart and the portfolio receive the new figures.
void UUserWidContenido::ActualizaValor(FDatosGrafico& Cotizacion)
{
	Llamadas.Add(TEXT("ActualizaValor ") + Cotizacion.ISIN);
	const FDateTime Ahora = FDateTime::Now();
	// Whole minutes since the previous quote, the remainder cut off: 5 min 59 s gives 5 and
	// nothing is reloaded, 6 min gives 6 and the home data is asked for again. ValorMen is cleared
	// as well only from 31.
	const int64 Minutos = (Ahora - UltimaCotizacion).GetTicks() / ETimespan::TicksPerMinute;
	if (Minutos > 5)
	{
		if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
		{
			if (Minutos > 30)
			{
				J->ValorMen = 0;
			}
			J->UltimoForo = 0;
		}
		PedirHome();
	}
	// Set after the comparison, so that the pause measured is the one between two quotes. Set
	// earlier, the pause would come out as zero and nothing would reload.
	UltimaCotizacion = Ahora;
	// The search goes on after a match, so a value listed in several rows is updated in each of
	// them.
	for (FFilaMercado& F : Filas)
	{
		if (F.Tipo != 0 || !F.Datos.ISIN.Equals(Cotizacion.ISIN, ESearchCase::IgnoreCase) ||
		    !F.Datos.Plaza.Equals(Cotizacion.Plaza, ESearchCase::IgnoreCase))
		{
			continue;
		}
		// The quote carries only what trades move; the row keeps the record's names and close.
		F.Datos.Ultimo = Cotizacion.Ultimo;
		F.Datos.Volumen = Cotizacion.Volumen;
		F.Datos.FechaHora = Cotizacion.FechaHora;
		F.Datos.Maximo = Cotizacion.Maximo;
		F.Datos.Minimo = Cotizacion.Minimo;
		F.Datos.Venta = Cotizacion.Venta;
		F.Datos.VentaVolumen = Cotizacion.VentaVolumen;
		F.Datos.Compra = Cotizacion.Compra;
		F.Datos.CompraVolumen = Cotizacion.CompraVolumen;
		F.Datos.Diferencia = UZendavoGameInstance::CalculaDiferencia(F.Datos.Ultimo, F.Datos.Anterior);
		// The row's data above is kept current even when its widget no longer exists.
		if (UUserWidMercadoRow* Fila = F.Fila.Get())
		{
			Fila->Inicia(F.Datos);
		}
	}
	// A closed chart is let go before the quote is handed on, so it receives none.
	if (GrafCanvas0 && GrafCanvas0->Cerrado)
	{
		GrafCanvas0 = nullptr;
	}
	if (GrafCanvas0)
	{
		// Both ISIN and market: another market's price of the same ISIN is no bar of this chart.
		GrafCanvas0->RecibeCotizacion(Cotizacion);
	}
	if (Cartera)
	{
		Cartera->ActualizaValor(Cotizacion);
	}
}

void UUserWidContenido::PonValor(FDatosGrafico Valor)
{
	if (GrafCanvas0 && !Valor.ISIN.Equals(GrafCanvas0->ValorMostrado().ISIN, ESearchCase::IgnoreCase))
	{
		GrafCanvas0->PedirValor(Valor);
	}
}

void UUserWidContenido::NuevoMensajeForo(FMensajeForo Mensaje)
{
	Llamadas.Add(FString::Printf(TEXT("NuevoMensajeForo %d"), Mensaje.IdMensaje));
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const bool bListaValor = Chat && Chat->TipoLista == 0;
	const bool bDelValor = Chat && Mensaje.ISIN.Equals(Chat->ISIN, ESearchCase::IgnoreCase);
	UUserWidChatMensajes* Lista = Chat ? Chat->ChatMensajes.Get() : nullptr;
	if (bListaValor && Lista && (bDelValor || Chat->ISIN.Equals(TEXT("Todos"), ESearchCase::IgnoreCase)))
	{
		// Beyond an offset of 300 the message waits in Pendientes and the rows on screen stay as
		// they are; at 300 or less it is added at once.
		if (Lista->Desplazamiento() > 300.0f)
		{
			Lista->Pendientes.Add(Mensaje);
		}
		else
		{
			Lista->MostrarFilas();
			Lista->AnadirMensaje(Mensaje, 0, -1, 0);
		}
	}
	if (Chat)
	{
		Chat->Llamadas.Add(TEXT("ActualizarNumMensajes ") + Mensaje.ISIN);
	}
	const bool bVisible =
	    Lista && Lista->GetVisibility() != ESlateVisibility::Collapsed && Lista->GetVisibility() != ESlateVisibility::Hidden;
	if (bListaValor && bDelValor && bVisible)
	{
		return;
	}
	if (J == nullptr)
	{
		return;
	}
	// Favourites after the ninth keep their counter. The counter also rises without a chat; only
	// the button's refresh needs one.
	for (int32 I = 0; I < J->Favoritos.Num() && I < FavoritosContados; ++I)
	{
		if (J->Favoritos[I].ISIN.Equals(Mensaje.ISIN, ESearchCase::IgnoreCase))
		{
			++J->Favoritos[I].MensajesNuevos;
			if (Chat)
			{
				Chat->RellenarBotonFavorito(I);
			}
		}
	}
}

void UUserWidContenido::AjustaTamano(int32 Ancho, int32 Alto)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const bool bMovil = J && J->Mobile;
	// Off mobile the column stays 500 wide whatever Ancho says; the rows' 470 is the same margin
	// of 30 that mobile takes off.
	const int32 Usado = bMovil ? Ancho : 500;
	if (bMovil)
	{
		if (Cartera)
		{
			Cartera->AjustaTamano(static_cast<float>(Usado), static_cast<float>(TamanoGrafico), 0);
		}
	}
	if (GrafCanvas0)
	{
		GrafCanvas0->PonerTamanoGrafico(Usado, TamanoGrafico, 0);
	}
	if (Chat)
	{
		Chat->AjustaTamano(static_cast<float>(Usado), 1500.0f, 0);
	}
	for (const FFilaMercado& F : Filas)
	{
		if (UUserWidMercadoRow* Fila = F.Tipo == 0 ? F.Fila.Get() : nullptr)
		{
			Fila->AjustaTamano(bMovil ? Usado - 30 : 470, 0, 0);
		}
	}
	const float Escala = J && J->EscalaActual > 0.0f ? J->EscalaActual : 1.0f;
	const float W = static_cast<float>(Usado) / Escala;
	const bool bAncho = W > 700.0f;
	// At scale 1 a width of 1000 gives (1000 - 300) / 4 = 175 on each side of the picture; up to
	// 700 there is no side padding and the picture is lower.
	const float Lado = bAncho ? (W - 300.0f) * 0.25f : 0.0f;
	for (const FNoticiaHome& N : Noticias)
	{
		if (N.ImageUser == nullptr)
		{
			continue;
		}
		if (UVerticalBoxSlot* Ranura = Cast<UVerticalBoxSlot>(N.ImageUser->Slot))
		{
			Ranura->SetPadding(FMargin(Lado, 10, Lado, 10));
		}
		N.ImageUser->SetDesiredSizeOverride(FVector2D(300, bAncho ? 360 : 240));
	}
	(void)Alto;
}

void UUserWidContenido::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	const UWorld* Mundo = GetWorld();
	// Read once before the loop, so that the flashes of all rows are judged against the same
	// moment.
	const float Ahora = Mundo ? static_cast<float>(Mundo->GetTimeSeconds()) : 0.0f;
	for (const FFilaMercado& F : Filas)
	{
		UUserWidMercadoRow* Fila = F.Tipo == 0 ? F.Fila.Get() : nullptr;
		if (Fila == nullptr)
		{
			continue;
		}
		Fila->TerminaFlashes(Ahora);
	}
}

FEventReply UUserWidContenido::MouseMovePanel(FGeometry, const FPointerEvent& MouseEvent)
{
	// The move reaches the page's background also from over the chart, which keeps the wheel.
	const bool bSobreGrafico = GrafCanvas0 && GrafCanvas0->GetCachedGeometry().IsUnderLocation(MouseEvent.GetScreenSpacePosition());
	// The page takes the wheel back once the pointer is off the chart. The property is written
	// only when it differs, since moves arrive constantly.
	if (ScrollMensajes && !bSobreGrafico && ScrollMensajes->ConsumeMouseWheel != EConsumeMouseWheel::WhenScrollingPossible)
	{
		ScrollMensajes->SetConsumeMouseWheel(EConsumeMouseWheel::WhenScrollingPossible);
	}
	return FEventReply(false);
}
