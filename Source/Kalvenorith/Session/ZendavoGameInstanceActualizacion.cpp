// The game instance's once-a-second price update: the request of every value shown, and its reply handed out.
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/Components/WidgetComponent.h"
#include "Engine/GameFramework/World.h"
#include "Engine/Loop/Engine.h"
#include "Engine/Loop/GameViewportClient.h"
#include "Market/UserWidContenido.h"
#include "Market/UserWidTicker.h"
#include "Scene/ActorTicker.h"
#include "Scene/ActorTicker3D.h"
#include "Scene/ActorTickerMadrid.h"
#include "Scene/MeshCotizacion.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Session/ZendavoGameInstanceComun.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Social/UserWidChatMensajes.h"

#include <algorithm>
#include <limits>

using namespace JuegoComun;

namespace
{
	// These go out with every request, whatever is open. Each entry already holds both brackets,
	// so it is added whole through the one-argument Anade, and being added first it keeps its
	// place and spelling when a later source names the same value.
	const TCHAR* const ClavesFijas[] = {
	    TEXT("[ES0SI0000005[55"),
	    TEXT("[DE0008469008[22"),
	    TEXT("[US2605661048[145"),
	    TEXT("[394751213801333[3801"),
	    TEXT("[401495613801333[3801"),
	};

	// Ordered, each key once, compared without regard to case; the form met first is kept.
	struct FClaves
	{
		TArray<FString> Lista;
		// Hashed without regard to case, as texts compare.
		TSet<FString> Vistas;

		void Anade(const FString& Clave)
		{
			// The set decides and the array keeps the order: a key enters Lista only when the set
			// did not hold it yet, so "[abc[1" after "[ABC[1" adds nothing.
			if (Vistas.Add(Clave))
			{
				Lista.Add(Clave);
			}
		}
		// Builds the form the request uses: ISIN "ES0SI0000005" with Plaza "55" becomes
		// "[ES0SI0000005[55", the same text as the matching fixed key, so the two count as one.
		void Anade(const FString& ISIN, const FString& Plaza) { Anade(TEXT("[") + ISIN + TEXT("[") + Plaza); }
	};

	// The charts' receivers take 32-bit volumes: a larger one reads as the largest they hold.
	int32 Volumen32(int64 Volumen)
	{
		// The clamp comes before the narrowing: 3,000,000,000 gives 2,147,483,647, where a bare
		// cast would give a negative volume.
		return static_cast<int32>(std::clamp<int64>(Volumen, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
	}

	// Rows 10, 12 and 16 of the hand-out: the frame's change from the chart's own record, then the chart.
	void SirveGrafico(UUserWidgetVetana& Ventana, UUserWidGrafico* Grafico, const FDatosGrafico& Cotizacion)
	{
		// A quote of another value leaves both the frame and the chart untouched, so callers may
		// pass every quote through here.
		if (Grafico == nullptr || !MismoValor(Grafico->ValorMostrado(), Cotizacion))
		{
			return;
		}
		// The frame gets the chart's record as it stands before this quote goes in, so the order
		// of these two calls matters.
		Ventana.VerDiferencia(Grafico->ValorMostrado());
		Grafico->ActualizarCotizacion(Cotizacion.Ultimo, Volumen32(Cotizacion.Volumen), Cotizacion.FechaHora, Cotizacion.Maximo,
		    Cotizacion.Minimo, Cotizacion.Venta, Volumen32(Cotizacion.VentaVolumen), Cotizacion.Compra,
		    Volumen32(Cotizacion.CompraVolumen));
	}

	// A window's list view takes a live quote, when the window has that view.
	template <typename T>
	void ActualizaVista(const TObjectPtr<T>& Vista, const FDatosGrafico& Cotizacion)
	{
		// No value is compared here: the view gets every quote of the reply and has to pick out
		// its own rows.
		if (T* V = Vista.Get())
		{
			V->ActualizaValor(Cotizacion);
		}
	}

	// The chart pane shown above a forum or a technical summary; null without the view.
	template <typename T>
	UUserWidGrafico* GraficoDe(const TObjectPtr<T>& Vista)
	{
		const T* V = Vista.Get();
		// SirveGrafico accepts the null, so its callers need no test of their own for a missing
		// view or pane.
		return V ? V->GrafCanvas.Get() : nullptr;
	}

	// The tile notice of a minimised trades window: one more, at most 99.
	void AvisoMiniatura(UUserWidgetVetana& Ventana)
	{
		UUserWidget* Miniatura = Ventana.VentanaMini.Get();
		if (UBorder* Borde = ShellUtil::Hijo<UBorder>(Miniatura, TEXT("BorderAlarAviso")))
		{
			Borde->SetBrushColor(FLinearColor(0.027f, 0.586f, 1.0f, 1.0f));
			Borde->SetVisibility(ESlateVisibility::Visible);
		}
		if (UTextBlock* Texto = ShellUtil::Hijo<UTextBlock>(Miniatura, TEXT("TextAlarAviso")))
		{
			// The label itself is the counter: "4" becomes "5", and "99" stays "99" because the
			// sum of 100 is cut back.
			const int32 Cuenta = FMath::Min(UZendavoGameInstance::TextoAEntero(Texto->GetText().ToString()) + 1, 99);
			Texto->SetText(FText::FromString(FString::FromInt(Cuenta)));
		}
	}
}

// Gathers the keys in a fixed order of sources, from the fixed list through windows, world actors,
// favourites and alarms to the main panel; a value shown in several places is asked for once.
// False means that a market list in the world has no widget yet; Salida is then left as it was and
// CuerpoActualizacion gives up this round.
bool UZendavoGameInstance::ClavesActualizacion(TArray<FString>& Salida)
{
	FClaves Claves;
	for (const TCHAR* Clave : ClavesFijas)
	{
		Claves.Anade(FString(Clave));
	}
	AHUDZendavo* Hud = HUD.Get();
	const UWorld* Mundo = GetWorld();
	const float Ahora = float(Mundo ? Mundo->GetTimeSeconds() : 0.0);
	if (Hud)
	{
		for (const TObjectPtr<UUserWidgetVetana>& Ref : Hud->VentanasAbiertas)
		{
			UUserWidgetVetana* Ventana = Ref.Get();
			if (Ventana == nullptr)
			{
				continue;
			}
			// Clearing the tile's highlight rides on this walk, so it happens at the pace of the
			// requests. Zero means no highlight is running; it is set back to zero at once so that
			// the border is reset a single time.
			if (Ventana->FinColorMiniatura != 0.f && Ahora > Ventana->FinColorMiniatura)
			{
				Ventana->FinColorMiniatura = 0.f;
				if (UBorder* Dif = ShellUtil::Hijo<UBorder>(Ventana->VentanaMini.Get(), TEXT("BorderDif")))
				{
					// An alpha of 0 makes the border fully transparent, so the grey itself does
					// not show.
					Dif->SetBrushColor(FLinearColor::FromSRGBColor(FColor(100, 100, 100, 0)));
				}
			}
			// The type decides which view holds the value: a market list adds one key per row, a
			// chart or a forum adds one. A window of another type, or one whose view is not built,
			// adds nothing here.
			if (Ventana->Tipo == 3 && Ventana->WindMercado)
			{
				for (const FFilaMercado& Fila : Ventana->WindMercado->Filas)
				{
					Claves.Anade(Fila.Datos.ISIN, Fila.Datos.Plaza);
				}
			}
			else if (Ventana->Tipo == 1 && Ventana->WindGrafico)
			{
				Claves.Anade(Ventana->WindGrafico->ValorMostrado().ISIN, Ventana->WindGrafico->ValorMostrado().Plaza);
			}
			else if (Ventana->Tipo == 0 && Ventana->WindChat)
			{
				Claves.Anade(Ventana->WindChat->Valor.ISIN, Ventana->WindChat->Valor.Plaza);
			}
		}
	}
	for (const TWeakObjectPtr<AActorTicker>& Pared : TickersMundo)
	{
		// The world lists hold weak pointers: an actor already destroyed reads as null and is
		// passed over, with no need to take it off the list first.
		if (const AActorTicker* Ticker = Pared.Get())
		{
			// Type 0 shows one value on its monitor, while types 2 and 3 have a screen per row.
			if (Ticker->Tipo == 0 && Ticker->Monitor)
			{
				Claves.Anade(Ticker->Monitor->ISIN, Ticker->Monitor->Plaza);
			}
			else if (Ticker->Tipo == 2 || Ticker->Tipo == 3)
			{
				for (const TObjectPtr<UMeshCotizacion>& Pantalla : Ticker->Filas)
				{
					if (Pantalla)
					{
						Claves.Anade(Pantalla->ISIN, Pantalla->Plaza);
					}
				}
			}
		}
	}
	for (const TWeakObjectPtr<AGraficoStockActor>& Ref : GraficosMundo)
	{
		const AGraficoStockActor* Actor = Ref.Get();
		if (Actor == nullptr)
		{
			continue;
		}
		// The class is asked rather than the widget, because the component knows its class before
		// the widget exists. That is how a list still to be created is told apart from an actor
		// with a single value.
		const UClass* Clase = Actor->MyWidgetGra ? Actor->MyWidgetGra->GetWidgetClass() : nullptr;
		if (Clase && Clase->IsChildOf(UUserWidMercado::StaticClass()))
		{
			const UUserWidMercado* Lista = Cast<UUserWidMercado>(Actor->MyWidgetGra->Widget.Get());
			if (Lista == nullptr)
			{
				// The rows cannot be known yet, so the whole request is dropped rather than sent
				// without them.
				return false;
			}
			for (const FFilaMercado& Fila : Lista->Filas)
			{
				Claves.Anade(Fila.Datos.ISIN, Fila.Datos.Plaza);
			}
		}
		else
		{
			// Actors with no widget component come here too, since their class reads as null.
			Claves.Anade(Actor->ISIN, Actor->Plaza);
		}
	}
	for (const TWeakObjectPtr<UMeshCotizacion>& Ref : PantallasMundo)
	{
		if (const UMeshCotizacion* Pantalla = Ref.Get())
		{
			Claves.Anade(Pantalla->ISIN, Pantalla->Plaza);
		}
	}
	for (const FDatosGrafico& Favorito : Favoritos)
	{
		Claves.Anade(Favorito.ISIN, Favorito.Plaza);
	}
	for (const FDatosAlarma& Alarma : Alarmas)
	{
		Claves.Anade(Alarma.Grafico.ISIN, Alarma.Grafico.Plaza);
	}
	if (Hud)
	{
		for (const TObjectPtr<UUserWidTicker>& Fila : Hud->FilasTicker)
		{
			if (Fila)
			{
				Claves.Anade(Fila->Valor.ISIN, Fila->Valor.Plaza);
			}
		}
	}
	if (const AActorTickerMadrid* Tablero = TickerMadrid.Get())
	{
		for (const AActorTickerMadrid::FElemento& Elemento : Tablero->Elementos)
		{
			// Elements of other types are passed over, so only those of type 5 ask for a quote.
			if (Elemento.Tipo == 5)
			{
				Claves.Anade(Elemento.Valor.ISIN, Elemento.Valor.Plaza);
			}
		}
	}
	// The panel's chart counts in either mode as long as it is not closed; the panel's rows,
	// below, count only in 2D mode.
	if (const UUserWidContenido* Panel = Hud ? Cast<UUserWidContenido>(Hud->Contenido.Get()) : nullptr;
	    Panel && Panel->GrafCanvas0 && !Panel->GrafCanvas0->Cerrado)
	{
		Claves.Anade(Panel->GrafCanvas0->ValorMostrado().ISIN, Panel->GrafCanvas0->ValorMostrado().Plaza);
	}
	if (const UUserWidContenido* Panel = Hud && Hud->Modo2D ? Cast<UUserWidContenido>(Hud->Contenido.Get()) : nullptr)
	{
		for (const FFilaMercado& Fila : Panel->Filas)
		{
			Claves.Anade(Fila.Datos.ISIN, Fila.Datos.Plaza);
		}
	}
	// Salida is written only here, so a caller never sees a half-filled list.
	Salida = std::move(Claves.Lista);
	return true;
}

// Builds the form body from the keys and the state left by the last reply: its clock and its last
// forum message. An empty text tells PideActualizacion to send nothing. Calling it has an effect,
// since it uses up PedirDiaCompleto, so it must not be called just to look at the body.
FString UZendavoGameInstance::CuerpoActualizacion()
{
	TArray<FString> Claves;
	if (!ClavesActualizacion(Claves))
	{
		return FString();
	}
	int32 Anio = 0;
	int32 Mes = 0;
	int32 Dia = 0;
	UltimaHora.GetDate(Anio, Mes, Dia);
	// The full-day request replaces the hour with a bare "7". With a clock of 5 March 2024,
	// 09:07:03, the ordinary text is "05/03/2024 09:07:03" and the full-day one "05/03/2024
	// 7:07:03"; an ordinary seven o'clock is padded to "07".
	const FString Hora = PedirDiaCompleto ? FString(TEXT("7")) : FString::Printf(TEXT("%02d"), UltimaHora.GetHour());
	// Cleared once it has gone into a body, so one request carries it. When the keys were not
	// ready the method has already returned, and the flag waits for the next round.
	PedirDiaCompleto = false;
	const FString Tiempo = FString::Printf(TEXT("%02d/%02d/%04d "), Dia, Mes, Anio) + Hora +
	                       FString::Printf(TEXT(":%02d:%02d"), UltimaHora.GetMinute(), UltimaHora.GetSecond());

	FString Cuerpo = TEXT("Valores=");
	for (const FString& Clave : Claves)
	{
		// No separator is needed, as each key begins with its own "[". Two keys give "[A[1[B[2",
		// and the "[" added after the loop closes the last one.
		Cuerpo += Clave;
	}
	// Cuantos is the number of keys after duplicates are dropped, so it agrees with the list just
	// written. UltimoForo is 0 after a long gap.
	Cuerpo += TEXT("[&Hora=") + Tiempo + TEXT("&Cuantos=") + FString::FromInt(Claves.Num()) + TEXT("&Foro=") +
	          FString::FromInt(UltimoForo) + TEXT("&Not=35754&Men=") + FString::FromInt(ValorMen) + TEXT("&bhes=") +
	          FString::FromInt(Personaje.TrEsp) + TEXT("&IDB=") + FString::FromInt(Personaje.IdUser);
	return Cuerpo;
}

// Returns true on every path, which for a ticker callback means being called again: a round
// skipped for lack of a HUD or of keys does not stop the later ones.
bool UZendavoGameInstance::PideActualizacion(float Segundos)
{
	if (Actualizar != 1 || !HUD.IsValid())
	{
		return true;
	}
	const FString Cuerpo = CuerpoActualizacion();
	// The broadcast follows a request handed over for sending, so listeners hear nothing of a
	// skipped round.
	if (!Cuerpo.IsEmpty())
	{
		EnviaFormulario(TEXT("/ValoresActuUnreal"), Cuerpo, 0);
		OnActualizacionEnviada.Broadcast();
	}
	return true;
}

void UZendavoGameInstance::ActualizacionRecibida(FHttpRequestPtr Peticion, FHttpResponsePtr Respuesta, bool bConectado)
{
	// A lost connection passes without a notice; only a server that answers with a code other than
	// 200 raises one.
	if (!bConectado || !Respuesta.IsValid())
	{
		return;
	}
	if (Respuesta->GetResponseCode() == 200)
	{
		ParseaActualizacion(Respuesta->GetContentAsString());
	}
	else
	{
		MuestraAviso(0, TEXT("Error en Servidor"), TEXT("Se ha producido un error en el servidor."), FString());
	}
}

// Reads the reply strictly from left to right: count, server time, quotes, an optional private
// message, then the newest forum message. Fields are told apart by position alone, so each read
// must stay in its place, and exhaustion is checked after each group before its values are used.
void UZendavoGameInstance::ParseaActualizacion(FString Respuesta)
{
	// A reply that arrives while the connecting widget is up is dropped whole, before the clock
	// moves.
	if (WidgetConectando.IsValid())
	{
		return;
	}
	// The leading character is not read: the count runs from the second one to the first "[".
	FLectorCampos Lector(Respuesta, Respuesta.IsEmpty() ? INDEX_NONE : 0);
	const int32 Cuantos = TextoAEntero(Lector.LeeTexto());
	const FString TextoHora = Lector.LeeTexto();
	if (Lector.Agotado())
	{
		// A reply cut before its time says nothing about the server's clock.
		return;
	}
	// The first reply is accepted whatever its time, because HoraServidorLeida is still false.
	// After that an equal time passes as well, and only an earlier one is refused.
	const FDateTime HoraServidor = LeeFechaHoraFija(TextoHora);
	// Requests do not wait for each other: a reply that arrives after a newer one would put old
	// prices back and move the clock backwards.
	if (HoraServidorLeida && HoraServidor < UltimaHora)
	{
		UE_LOG(LogZendavo, Log, TEXT("Actualizacion atrasada ignorada: %s"), *TextoHora);
		return;
	}
	// This clock goes back to the server as Hora in the next request. It moves before the HUD
	// test, so it advances even when nobody is there to show the prices.
	UltimaHora = HoraServidor;
	HoraServidorLeida = true;
	// One line a second: what a headless run shows of the live prices.
	UE_LOG(LogZendavo, Log, TEXT("Actualizacion: %d cotizaciones, hora del servidor %s"), Cuantos, *UltimaHora.ToString(TEXT("%H:%M:%S")));
	AHUDZendavo* Hud = HUD.Get();
	if (Hud == nullptr)
	{
		return;
	}
	const UGameViewportClient* Viewport = GEngine ? GEngine->GameViewport : nullptr;
	// Without a viewport the world counts as painted, so a run with no window still serves the
	// scene.
	const bool bMundoPintado = Viewport == nullptr || !Viewport->bDisableWorldRendering;
	// A level of quote screens alone is a scene too.
	const bool bEscena = !Hud->Modo2D && bMundoPintado && (!GraficosMundo.IsEmpty() || !PantallasMundo.IsEmpty());
	UUserWidContenido* Panel = Cast<UUserWidContenido>(Hud->Contenido.Get());
	// A receiver may open or close windows: the walks use a copy of the list.
	const TArray<TObjectPtr<UUserWidgetVetana>> Ventanas = Hud->VentanasAbiertas;
	// Either limit ends the walk: the announced count or the end of the text. A count of zero goes
	// straight on to the messages.
	for (int32 I = 0; I < Cuantos && !Lector.Agotado(); ++I)
	{
		FDatosGrafico Cotizacion;
		Cotizacion.ISIN = Lector.LeeTexto();
		Cotizacion.Plaza = Lector.LeeTexto();
		Cotizacion.Ultimo = FLectorCampos::TextoAFloat(Lector.Siguiente());
		Lector.LeeEntero(Cotizacion.Volumen);
		Cotizacion.FechaHora = LeeFechaHoraFija(Lector.LeeTexto());
		Cotizacion.Maximo = FLectorCampos::TextoAFloat(Lector.Siguiente());
		Cotizacion.Minimo = FLectorCampos::TextoAFloat(Lector.Siguiente());
		// The skipped fields belong to the record: it takes fourteen reads, three of them skips.
		// Leaving one out would shift each later value by a field, for this quote and for those
		// after it.
		Lector.Salta();
		Cotizacion.Venta = FLectorCampos::TextoAFloat(Lector.Siguiente());
		Lector.LeeEntero(Cotizacion.VentaVolumen);
		Lector.Salta();
		Cotizacion.Compra = FLectorCampos::TextoAFloat(Lector.Siguiente());
		Lector.LeeEntero(Cotizacion.CompraVolumen);
		Lector.Salta();
		if (Lector.Agotado())
		{
			// A record cut short is no quote.
			break;
		}

		if (bEscena)
		{
			for (const TWeakObjectPtr<AGraficoStockActor>& Ref : GraficosMundo)
			{
				AGraficoStockActor* Actor = Ref.Get();
				if (Actor == nullptr)
				{
					continue;
				}
				// The type decides who does the matching. Types 11, 9 and 7 are compared here, the
				// last two by ISIN alone; types 1 and 3 are handed every quote.
				if (Actor->Tipo == 11)
				{
					UMeshCotizacion* Pantalla = Actor->PantallaLista.Get();
					if (Pantalla && MismoValor(Pantalla->Datos, Cotizacion))
					{
						Pantalla->ActualizaValor(Cotizacion, 0);
					}
				}
				else if (Actor->Tipo == 1)
				{
					if (UUserWidGrafico* Grafico = Actor->MyWidgetGra ? Cast<UUserWidGrafico>(Actor->MyWidgetGra->Widget.Get()) : nullptr)
					{
						Grafico->RecibeCotizacion(Cotizacion);
					}
				}
				else if (Actor->Tipo == 9)
				{
					FGraficoMotorStock& Motor = Actor->Motor;
					if (Motor.Datos && MismoTexto(Actor->ISIN, Cotizacion.ISIN))
					{
						const auto V32 = [](int64 V) {
							return static_cast<int32>(
							    FMath::Clamp<int64>(V, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
						};
						// The traded volume goes in at 64 bits; only the bid and ask volumes are
						// narrowed, with the same limits as Volumen32.
						const int32 Cambio = Motor.ActualizaTick(Cotizacion.Ultimo, Cotizacion.Volumen, Cotizacion.FechaHora,
						    Cotizacion.Maximo, Cotizacion.Minimo, Cotizacion.Venta, V32(Cotizacion.VentaVolumen), Cotizacion.Compra,
						    V32(Cotizacion.CompraVolumen));
						// Only results 1 and 2 cost a recalculation and a redraw, in that order,
						// so that the drawing uses the fresh figures.
						if (Cambio == 1 || Cambio == 2)
						{
							Motor.Recalcula(0);
							Motor.Redibuja(0, 0);
						}
					}
				}
				else if (Actor->Tipo == 3)
				{
					Actor->ActualizaMercado(Cotizacion);
				}
				else if (Actor->Tipo == 7 && MismoTexto(Actor->ISIN, Cotizacion.ISIN))
				{
					Actor->ActualizaInformacion(Cotizacion);
				}
			}
			if (AActorTickerMadrid* Tablero = TickerMadrid.Get())
			{
				Tablero->ActualizaValor(Cotizacion);
			}
			for (const TWeakObjectPtr<AActorTicker>& Pared : TickersMundo)
			{
				if (AActorTicker* Ticker = Pared.Get())
				{
					Ticker->ActualizaValor(Cotizacion);
				}
			}
			for (const TWeakObjectPtr<AActorTicker3D>& Monitor : MonitoresMundo)
			{
				if (AActorTicker3D* Pantalla = Monitor.Get(); Pantalla && Pantalla->EsSuValor(Cotizacion))
				{
					Pantalla->ActualizaValor(Cotizacion);
				}
			}
			for (const TWeakObjectPtr<UMeshCotizacion>& Ref : PantallasMundo)
			{
				// A screen takes quotes only once Iniciado is 1; until then they pass it by.
				if (UMeshCotizacion* Pantalla = Ref.Get(); Pantalla && Pantalla->Iniciado == 1 && MismoValor(Pantalla->Datos, Cotizacion))
				{
					Pantalla->ActualizaValor(Cotizacion, 0);
				}
			}
		}
		// The counterpart of the scene block: bEscena needs Modo2D off, so one quote never goes to
		// both.
		if (Hud->Modo2D && Panel)
		{
			Panel->ActualizaValor(Cotizacion);
		}
		for (const TObjectPtr<UUserWidgetVetana>& Ref : Ventanas)
		{
			UUserWidgetVetana* Ventana = Ref.Get();
			if (Ventana == nullptr || Ventana->Tipo != 2 || Ventana->WindTicks == nullptr ||
			    !MismoValor(Ventana->WindTicks->Datos, Cotizacion))
			{
				continue;
			}
			Ventana->VerDiferencia(Cotizacion);
			// The notice and the stored volume move together: with 1000 stored, a quote of 1200
			// adds one notice and stores 1200, and the next reply with 1200 adds none. A window
			// that is not minimised gets no notice.
			if (Cotizacion.Volumen != Ventana->WindTicks->UltimoVolumen && Ventana->Geometria.IsMaxiMini == 2)
			{
				AvisoMiniatura(*Ventana);
				Ventana->WindTicks->UltimoVolumen = Cotizacion.Volumen;
			}
		}
		for (const TObjectPtr<UUserWidgetVetana>& Ref : Ventanas)
		{
			UUserWidgetVetana* Ventana = Ref.Get();
			if (Ventana == nullptr)
			{
				continue;
			}
			// Types 13, 0 and 1 go through SirveGrafico, which compares the value first. The list
			// views get every quote unfiltered.
			switch (Ventana->Tipo)
			{
			case 13: SirveGrafico(*Ventana, GraficoDe(Ventana->WindTecnico), Cotizacion); break;
			case 3: ActualizaVista(Ventana->WindMercado, Cotizacion); break;
			case 0: SirveGrafico(*Ventana, GraficoDe(Ventana->WindChat), Cotizacion); break;
			case 12: ActualizaVista(Ventana->WindMalla, Cotizacion); break;
			case 4: ActualizaVista(Ventana->WindCartera, Cotizacion); break;
			case 5: ActualizaVista(Ventana->WindAlarmas, Cotizacion); break;
			case 1:
				if (UUserWidGrafico* Grafico = Ventana->WindGrafico.Get())
				{
					SirveGrafico(*Ventana, Grafico, Cotizacion);
					// The list beside the chart may hold other values, so it gets the quote even
					// when the chart did not match.
					if (Grafico->GraficoInfor && Grafico->GraficoInfor->Mercado)
					{
						Grafico->GraficoInfor->Mercado->ActualizaValor(Cotizacion);
					}
				}
				break;
			default: break;
			}
		}
		Hud->ActualizaTicker(Cotizacion);
		CompruebaAlarmas(Cotizacion);
		for (FDatosGrafico& Favorito : Favoritos)
		{
			if (!MismoValor(Favorito, Cotizacion))
			{
				continue;
			}
			Favorito.Ultimo = Cotizacion.Ultimo;
			Favorito.Volumen = Cotizacion.Volumen;
			Favorito.FechaHora = Cotizacion.FechaHora;
			// The range only widens: with 9.80 to 10.20 stored, a last price of 10.05 inside a
			// quote range of 9.90 to 10.10 changes neither end.
			if (Cotizacion.Ultimo > Favorito.Maximo)
			{
				Favorito.Maximo = Cotizacion.Ultimo;
			}
			else if (Cotizacion.Maximo > Favorito.Maximo)
			{
				Favorito.Maximo = Cotizacion.Maximo;
			}
			if (Cotizacion.Ultimo < Favorito.Minimo)
			{
				Favorito.Minimo = Cotizacion.Ultimo;
			}
			else if (Cotizacion.Minimo < Favorito.Minimo)
			{
				Favorito.Minimo = Cotizacion.Minimo;
			}
			// No previous close yet is no change, not a division by zero.
			Favorito.Diferencia = CalculaDiferencia(Favorito.Ultimo, Favorito.Anterior);
			Favorito.Venta = Cotizacion.Venta;
			Favorito.VentaVolumen = Cotizacion.VentaVolumen;
			Favorito.Compra = Cotizacion.Compra;
			Favorito.CompraVolumen = Cotizacion.CompraVolumen;
		}
	}
	// Covers both a record cut short and a reply that ends with its quotes; in either case no
	// message follows.
	if (Lector.Agotado())
	{
		return;
	}

	// This field is read whether or not a private message follows. "S" announces five more fields;
	// with anything else, the next field is already the forum message's number.
	if (Lector.LeeTexto().Equals(TEXT("S"), ESearchCase::IgnoreCase))
	{
		FMensajeForo Privado;
		Lector.LeeEntero(Privado.IdMensaje);
		Privado.TextoMensaje = Lector.LeeTexto();
		Privado.HoraMensaje = Lector.LeeTexto();
		Privado.EnlaceMensaje = Lector.LeeTexto();
		Lector.LeeEntero(Privado.IdUsuario);
		if (Lector.Agotado())
		{
			return;
		}
		AvisaPrivado(Privado);
		Hud->NuevoMensajePrivado(Privado);
	}
	const FString TextoForo = Lector.LeeTexto();
	if (Lector.Agotado())
	{
		return;
	}
	const int32 IdForo = TextoAEntero(TextoForo);
	const FDateTime Ahora = FDateTime::Now();
	// Measured on the local clock between replies that get this far. The cast drops the fraction,
	// so 10 minutes 59 seconds counts as 10 and is no gap, while 11 minutes is.
	const int64 Minutos = static_cast<int64>((Ahora - HoraRespuesta).GetTotalMinutes());
	HoraRespuesta = Ahora;
	if (Minutos > 10)
	{
		// After a gap more than one message may have been missed, so the chat is marked for a
		// refresh and this reply's message is left unread. The next request then carries Foro=0.
		Hud->MarcaRefrescoChat();
		UltimoForo = 0;
		return;
	}
	if (IdForo != UltimoForo)
	{
		// With 500 handed out and a gap behind, UltimoForo is 0: a reply with 500 looks new, is
		// stored here, and the test below stops it from being counted and shown twice.
		UltimoForo = IdForo;
		// After a gap reset UltimoForo, the newest message is the one already handed out.
		if (IdForo == UltimoForoEntregado)
		{
			return;
		}
		++MensajesHoy;
		FMensajeForo Mensaje;
		Mensaje.IdMensaje = IdForo;
		Mensaje.ISIN = Lector.LeeTexto();
		// A number without a value has no message to show. UltimoForo already holds it, so the
		// same number is not read again next time.
		if (Mensaje.ISIN.IsEmpty())
		{
			return;
		}
		Mensaje.Plaza = Lector.LeeTexto();
		Mensaje.TickerValor = Lector.LeeTexto();
		Lector.LeeEntero(Mensaje.IdUsuario);
		Mensaje.Porcentaje = Lector.LeeTexto();
		Mensaje.Adjunto = Lector.LeeTexto();
		Mensaje.Imagen = Lector.LeeTexto();
		Lector.LeeEntero(Mensaje.MarcaAutor);
		Mensaje.VotosUsuario = float(TextoAEntero(Lector.LeeTexto()));
		Mensaje.PuntosUsuario = float(TextoAEntero(Lector.LeeTexto()));
		Mensaje.NombreUsuario = Lector.LeeTexto();
		Mensaje.AvatarUsuario = Lector.LeeTexto();
		Mensaje.TextoMensaje = Lector.LeeTexto();
		Mensaje.FechaMensaje = LeeFechaHoraFija(Lector.LeeTexto());
		Lector.LeeEntero(Mensaje.TieneRespuesta);
		// The four fields of the quoted answer are sent only with this flag set; reading them
		// without it would run past the message.
		if (Mensaje.TieneRespuesta != 0)
		{
			Mensaje.TextoRespuesta = Lector.LeeTexto();
			Mensaje.UsuarioRespuesta = Lector.LeeTexto();
			Mensaje.NumeroRespuestas = Lector.LeeTexto();
			Mensaje.HoraRespuestaCitada = Lector.LeeTexto();
		}
		if (Lector.Agotado())
		{
			// A message cut short is not handed out.
			return;
		}
		// Set only once the message has been read whole, unlike UltimoForo, which moves as soon as
		// the number changes.
		UltimoForoEntregado = IdForo;
		for (const TWeakObjectPtr<AGraficoStockActor>& Ref : GraficosMundo)
		{
			const AGraficoStockActor* Actor = Ref.Get();
			const UUserWidChat* Chat = Actor && Actor->MyWidgetGra ? Cast<UUserWidChat>(Actor->MyWidgetGra->Widget.Get()) : nullptr;
			if (Chat && Chat->ChatMensajes)
			{
				Chat->ChatMensajes->AnadirMensaje(Mensaje, 0, 0, 1);
			}
		}
		Hud->NuevoMensajeForo(Mensaje);
		if (Hud->Modo2D && Panel)
		{
			Panel->NuevoMensajeForo(Mensaje);
		}
		// The alarms come after the HUD and the panel, which by then have the message.
		AvisaForo(Mensaje);
	}
	if (Panel)
	{
		// Also reached when the number has not changed, so the label is rewritten on ordinary
		// replies too.
		ShellUtil::PonTexto(Panel, TEXT("TextBlockMenHoy"), TEXT("Hoy ") + FormateaNumero(FormateaEntero(MensajesHoy), 0));
	}
}
