/*
 * Loads the trades of one value for one day, polls for newer ones, and applies the view, theme and
 * size to the window. PideTicks in mode 0 asks for the quote, whose reply calls it again in mode 1
 * for the day's file; once that file is parsed, NativeTick polls while the day is today. EnVivo
 * both allows the polls and tells ParseaTicks which text layout to read, so it has to be right
 * before a parse starts. Carga numbers the day loads, and trade replies that carry an older number
 * are dropped.
 */
#include "Market/UserWidTicks.h"

#include <algorithm>
#include <limits>

#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidHistoRow.h"
#include "Market/UserWidTickRow.h"
#include "Session/LectorCampos.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/UMG.h"

IMPLEMENT_KALV_CLASS(UUserWidTicks)
{
	KPROP(Datos);
	KPROP(ModoHistorico);
	KFUNC(ButDark);
	KFUNC(ButLarge);
	KFUNC(ButCerrar);
	KFUNC(ButtonSubir);
	KFUNC(ButTicksCambio);
	KFUNC(ButHistorico);
	KFUNC(ButTick);
	KFUNC(ButSec);
	KFUNC(But1M);
	KFUNC(But5M);
	KFUNC(But15M);
	KFUNC(But30M);
	KFUNC(But1H);
	KFUNC(ButVol);
	KFUNC(But3Meses);
	KFUNC(ButEsteAno);
	KFUNC(But1Ano);
	KFUNC(But2Ano);
	KFUNC(But5Ano);
	KFUNC(But10Ano);
	KFUNC(ButAllAno);
}

namespace
{
	// Button and handler names, bound on the first construction.
	const TCHAR* const Enlaces[][2] = {
	    {TEXT("ButDark"), TEXT("ButDark")},
	    {TEXT("ButLArge"), TEXT("ButLarge")},
	    {TEXT("ButCerrar"), TEXT("ButCerrar")},
	    {TEXT("ButtonSubir1"), TEXT("ButtonSubir")},
	    {TEXT("ButTicksCambio"), TEXT("ButTicksCambio")},
	    {TEXT("ButHistorico"), TEXT("ButHistorico")},
	    {TEXT("ButTicks"), TEXT("ButTick")},
	    {TEXT("ButSec"), TEXT("ButSec")},
	    {TEXT("But1M"), TEXT("But1M")},
	    {TEXT("But5M"), TEXT("But5M")},
	    {TEXT("But1H"), TEXT("But1H")},
	    {TEXT("ButVol"), TEXT("ButVol")},
	    {TEXT("But3Meses"), TEXT("But3Meses")},
	    {TEXT("ButEsteAno"), TEXT("ButEsteAno")},
	    {TEXT("But1Ano"), TEXT("But1Ano")},
	    {TEXT("But2Ano"), TEXT("But2Ano")},
	    {TEXT("But5Ano"), TEXT("But5Ano")},
	    {TEXT("But10Ano"), TEXT("But10Ano")},
	    {TEXT("ButAllAno"), TEXT("ButAllAno")},
	};

	// Trade times are read on this day; only their time of day is used.
	const TCHAR* const DiaFijo = TEXT("01/01/2000 ");

	// A size below 0 is no override.
	void PonMedidas(USizeBox& Caja, float W, float H)
	{
		// Ancho and Alto start at -1, so a window that was never laid out clears both overrides
		// here and takes its natural size.
		W < 0.0f ? Caja.ClearWidthOverride() : Caja.SetWidthOverride(W);
		H < 0.0f ? Caja.ClearHeightOverride() : Caja.SetHeightOverride(H);
	}

	// Compares calendar fields only: 09:00 and 17:30 of one date match, while 23:59 and 00:01 of
	// the next date do not.
	bool MismoDia(const FDateTime& A, const FDateTime& B)
	{
		return A.GetYear() == B.GetYear() && A.GetMonth() == B.GetMonth() && A.GetDay() == B.GetDay();
	}
}

void UUserWidTicks::NativeConstruct()
{
	Super::NativeConstruct();
	// The widget can be constructed more than once; a second pass would bind the buttons again and
	// reset the view the user picked.
	if (Construido)
	{
		return;
	}
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// The game instance can supply its own HTTP module; the engine's global one is the fallback.
	ModuloRed = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
	for (const auto& Enlace : Enlaces)
	{
		// The first name is the button, the second the handler, and they can differ: ButTicks runs
		// ButTick and ButtonSubir1 runs ButtonSubir.
		ShellUtil::EnlazaBoton(this, Enlace[0], this, Enlace[1]);
	}
	if (UWidget* Subir = ShellUtil::Hijo(this, TEXT("ButtonSubir1")))
	{
		Subir->SetCursor(EMouseCursor::Default);
	}
	if (J && J->Mobile)
	{
		for (const TCHAR* Nombre : {TEXT("ScrollHisto"), TEXT("ScrollTicks")})
		{
			if (UScrollBox* Lista = ShellUtil::Hijo<UScrollBox>(this, Nombre))
			{
				Lista->SetScrollBarVisibility(ESlateVisibility::Collapsed);
			}
		}
	}
	// ModoHistorico may be set before construction, so the view it names is opened here; the
	// history branch can already send a request.
	if (ModoHistorico == 1)
	{
		ButHistorico();
	}
	else
	{
		ButTicksCambio();
	}
	Construido = true;
}

void UUserWidTicks::NativeTick(const FGeometry& Geometria, float Delta)
{
	Super::NativeTick(Geometria, Delta);
	const UWorld* Mundo = GetWorld();
	if (Mundo == nullptr)
	{
		return;
	}
	const float Ahora = float(Mundo->GetTimeSeconds());
	// One step runs when more than 4 seconds of world time have passed: after a step at 10.0
	// nothing happens up to and including 14.0. The row refresh below shares this step with the
	// poll.
	if (Ahora <= UltimoSondeo + 4.0f)
	{
		return;
	}
	UltimoSondeo = Ahora;
	if (EnVivo == 1 && EsHoy == 1)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		// Ticks is newest first, so element 0 holds the highest point reached so far and the
		// server is told that id. With no trade loaded the id sent is 0.
		const int32 Ultimo = Ticks.IsEmpty() ? 0 : Ticks[0].IdTick;
		EnviaPeticion(FString(J ? J->UrlPidoTicks : FString()) + TEXT("/PidoTicks.aspx?ISIN=") + Datos.ISIN + TEXT("&Plaza=") +
		                  Datos.Plaza + TEXT("&Id=") + FString::FromInt(Ultimo),
		    PeticionSondeo);
	}
	// Rows flagged as new drop the flag at the next step, whether or not a poll was sent, and get
	// their ordinary stripe again through PonAlterna.
	for (UUserWidTickRow* Fila : FilasTicks)
	{
		if (Fila && Fila->Nuevo == 1)
		{
			Fila->Nuevo = 0;
			Fila->PonAlterna(Fila->Alterna);
		}
	}
}

// Zero padding keeps the name at a fixed width: 5 March 2024 gives Tick20240305.
FString UUserWidTicks::NombreFichero(const FDateTime& Dia)
{
	return FString::Printf(TEXT("Tick%d%02d%02d"), Dia.GetYear(), Dia.GetMonth(), Dia.GetDay());
}

void UUserWidTicks::PideTicks(FDateTime Dia, int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("PideTicks %s %d"), *Dia.ToString(TEXT("%d/%m/%Y")), Modo));
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Mode 0 ignores Dia and leaves Carga and the loaded trades alone; the day is known only when
	// RespuestaCotizacion reads it from the quote.
	if (Modo == 0)
	{
		ButTicksCambio();
		EnviaPeticion(
		    FString(J ? J->UrlWeb : FString()) + TEXT("/DatHoy/TR") + Datos.ISIN + Datos.Plaza + TEXT(".html"), PeticionCotizacion);
		return;
	}
	// A window without a frame (a 3D monitor) is never minimised.
	if (!Integrado && Marco != nullptr && Marco->Geometria.IsMaxiMini == 2)
	{
		// Leaves before Carga, DiaCargado or the lists change, so the trades already loaded stay
		// as they were until the request is made again.
		PeticionPendiente = true;
		return;
	}
	// Must come before the request is sent, because EnviaPeticion captures the number. With Carga
	// going from 3 to 4, a late reply to load 3 no longer matches and is ignored.
	++Carga;
	DiaCargado = Dia;
	// Stops the polls until the new day's file has arrived. The lists are emptied as well, since
	// ParseaTicks puts what it reads in front of whatever Ticks still holds.
	EnVivo = 0;
	Ticks.Reset();
	TicksNuevos.Reset();
	RellenaListaTicks();
	if (MismoDia(Dia, FDateTime::Now()))
	{
		EsHoy = 1;
		ShellUtil::PonTexto(this, TEXT("TextPeriodoTicks"), TEXT("Hoy"));
		PrecioReferencia = Datos.Anterior;
	}
	else
	{
		EsHoy = 0;
		ShellUtil::PonTexto(this, TEXT("TextPeriodoTicks"), UZendavoGameInstance::FormateaFecha(Dia));
	}
	// For a past day the reference set by the caller is kept, such as the one AbreDiaHistorico
	// takes from the history row. Only a reference of 0, meaning none was set, falls back to the
	// quote's previous price.
	if (PrecioReferencia == 0.0f)
	{
		PrecioReferencia = Datos.Anterior;
	}
	if (const AGraficoStockActor* Dueno = Propietario.Get())
	{
		// With an owning chart, the value to load is the one the chart draws. Datos has to be
		// replaced before the address is built, as its ISIN and Plaza go into it.
		Datos = Dueno->Dibujado();
		ShellUtil::PonTexto(this, TEXT("TextNombre"), Datos.NombreLargo);
	}
	EnviaPeticion(FString(J ? J->UrlFicheroTicks : FString()) + TEXT("/") + NombreFichero(Dia) + Datos.ISIN + Datos.Plaza + TEXT(".html"),
	    PeticionFichero);
}

// Sends a GET and routes the reply by Tipo. A refused code returns before a list is emptied or a
// loading panel shown, so the window keeps what it had.
void UUserWidTicks::EnviaPeticion(FString Url, int32 Tipo)
{
	// The value's code and market go into the address: anything but letters and digits could
	// reach another path or query.
	if (!ShellUtil::EsCodigo(Datos.ISIN) || !ShellUtil::EsCodigo(Datos.Plaza))
	{
		UE_LOG(LogTemp, Warning, TEXT("trades window: no request for a value code that is not plain letters and digits"));
		return;
	}
	// Only the two full loads clear their list and show a loading panel; polls and quotes run in
	// the background over the rows on screen.
	if (Tipo == PeticionFichero)
	{
		VaciaLista(TEXT("ScrollTicks"));
		ShellUtil::Visibilidad(this, TEXT("BorderCargando"), ESlateVisibility::Visible);
	}
	else if (Tipo == PeticionHistorico)
	{
		ShellUtil::Visibilidad(this, TEXT("BorderCargandoHisto"), ESlateVisibility::Visible);
		VaciaLista(TEXT("ScrollHisto"));
	}
	// A host may ask for trades before NativeConstruct has chosen the module, so the same choice
	// is made here on demand.
	if (ModuloRed == nullptr)
	{
		const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
		ModuloRed = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
	}
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	const TSharedRef<IHttpRequest> Peticion = ModuloRed->CreateRequest();
	// The reply can arrive after the window is gone, so the lambda holds a weak pointer and does
	// nothing once it is stale.
	const TWeakObjectPtr<UUserWidTicks> Yo(this);
	// Load number, ISIN and Plaza are copied as they are at sending time. The handlers compare
	// them with the current members to tell whether the window has moved on.
	const int32 Cual = Carga;
	const FString ISIN = Datos.ISIN;
	const FString Plaza = Datos.Plaza;
	Peticion->OnProcessRequestComplete().BindLambda(
	    [Yo, Tipo, Cual, ISIN, Plaza](FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
	    {
		    UUserWidTicks* V = Yo.Get();
		    if (V == nullptr)
		    {
			    return;
		    }
		    switch (Tipo)
		    {
		    case PeticionFichero: V->RespuestaFicheroTicks(Respuesta, bConectado, Cual); break;
		    case PeticionSondeo: V->RespuestaPidoTicks(Respuesta, bConectado, Cual); break;
		    case PeticionCotizacion: V->RespuestaCotizacion(Respuesta, bConectado, ISIN, Plaza); break;
		    default: V->RespuestaHistorico(Respuesta, bConectado, ISIN, Plaza); break;
		    }
	    });
	Peticion->SetURL(Url);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/x-www-form-urlencoded"));
	Peticion->ProcessRequest();
}

void UUserWidTicks::RespuestaCotizacion(FHttpResponsePtr Respuesta, bool bConectado, FString ISIN, FString Plaza)
{
	if (!bConectado || !Respuesta.IsValid())
	{
		if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		return;
	}
	// The quote of a value the window no longer shows changes nothing.
	if (Respuesta->GetResponseCode() != 200 || ISIN != Datos.ISIN || Plaza != Datos.Plaza)
	{
		return;
	}
	FDatosGrafico Registro = UZendavoGameInstance::ParseaDatosGrafico(Respuesta->GetContentAsString(), 0, -1);
	// A reply without a usable record must not overwrite Datos, or the window would lose the value
	// it shows.
	if (Registro.ISIN.IsEmpty())
	{
		UE_LOG(LogTemp, Warning, TEXT("trades window: the quote reply holds no record"));
		return;
	}
	Datos = std::move(Registro);
	PrecioReferencia = Datos.Anterior;
	// The day comes from the quote's own time, not from the clock, so outside trading days the
	// last day with a quote is loaded.
	PideTicks(Datos.FechaHora, 1);
}

void UUserWidTicks::RespuestaFicheroTicks(FHttpResponsePtr Respuesta, bool bConectado, int32 Cual)
{
	// Another day or value asked for since: this day's trades would mix in.
	if (!bConectado || !Respuesta.IsValid() || Cual != Carga)
	{
		return;
	}
	ShellUtil::Visibilidad(this, TEXT("BorderCargando"), ESlateVisibility::Collapsed);
	if (Respuesta->GetResponseCode() != 200)
	{
		// Without a file the list stays empty and the polls stay off.
		EnVivo = 0;
		return;
	}
	// EnVivo is 0 during the parse, so the text is read as a whole day without a leading count,
	// and 1 afterwards, so polling can begin. For a past day EsHoy still holds the polls back.
	EnVivo = 0;
	ParseaTicks(Respuesta->GetContentAsString());
	EnVivo = 1;
}

void UUserWidTicks::RespuestaPidoTicks(FHttpResponsePtr Respuesta, bool bConectado, int32 Cual)
{
	if (!bConectado || !Respuesta.IsValid() || Cual != Carga)
	{
		return;
	}
	ShellUtil::Visibilidad(this, TEXT("BorderCargando"), ESlateVisibility::Collapsed);
	if (Respuesta->GetResponseCode() != 200)
	{
		EnVivo = 0;
		return;
	}
	// Set before the parse, because a poll reply starts with its count and ParseaTicks reads that
	// count only when EnVivo is 1.
	EnVivo = 1;
	ParseaTicks(Respuesta->GetContentAsString());
}

// Reads records into TicksNuevos, merges them into Ticks and rebuilds the list. Each record holds
// price, id, a skipped field, volume and time, in that order.
void UUserWidTicks::ParseaTicks(const FString& Texto)
{
	FLectorCampos Lector(Texto);
	int64 N = MaximoTicksDia;
	if (EnVivo == 1)
	{
		N = 0;
		FLectorCampos::TextoAEntero(Lector.Cabecera(), N);
		// A poll without new trades ends here, leaving both lists and the rows on screen
		// untouched.
		if (N <= 0 || Lector.Agotado())
		{
			return;
		}
	}
	TicksNuevos.Reset();
	const int32 Longitud = Texto.Len();
	int32 Inicio = EnVivo == 1 ? Lector.Posicion() + 1 : 0;
	int64 Leidos = 0;
	FString Momento;
	// The length test comes first, so the character at Inicio + 1 is inside the text when it is
	// read. The loop also stops at the announced count, or at MaximoTicksDia for a whole day.
	while (Leidos < N && Longitud - Inicio >= 8 && Texto[Inicio + 1] != TEXT('}'))
	{
		FDatosTick Tick;
		Tick.Precio = FLectorCampos::TextoAFloat(Lector.Siguiente());
		int64 Numero = 0;
		FLectorCampos::TextoAEntero(Lector.Siguiente(), Numero);
		// The id is read as 64 bits and clamped to what IdTick can hold: 3000000000 becomes
		// 2147483647, and a negative number becomes 0.
		Tick.IdTick = int32(FMath::Clamp<int64>(Numero, 0, std::numeric_limits<int32>::max()));
		Lector.Salta();
		FLectorCampos::TextoAEntero(Lector.Siguiente(), Tick.Volumen);
		const std::u16string_view Campo = Lector.Siguiente();
		// A record cut short ends the parse at the last whole one.
		if (Lector.Agotado())
		{
			break;
		}
		Momento = DiaFijo;
		Momento.Append(FString(Campo));
		Tick.Hora = UZendavoGameInstance::TextoAFechaHora(Momento);
		TicksNuevos.Add(Tick);
		++Leidos;
		Inicio = Lector.Posicion() + 1;
	}
	// Read oldest first; both lists keep the newest first. Appending and turning once costs one
	// move per trade where inserting each at the front costs the whole list.
	std::reverse(TicksNuevos.begin(), TicksNuevos.end());
	if (Ticks.IsEmpty())
	{
		Ticks = TicksNuevos;
	}
	else
	{
		// If Ticks holds ids 5, 4 and a poll brings 6 and 7, TicksNuevos is 7, 6 and the result 7,
		// 6, 5, 4. NativeTick relies on this order when it takes the newest id from the front.
		TArray<FDatosTick> Todos;
		Todos.Reserve(Ticks.Num() + TicksNuevos.Num());
		Todos.Append(TicksNuevos);
		Todos.Append(Ticks);
		Ticks = std::move(Todos);
	}
	// A poll keeps the grouping in use, while a freshly loaded day goes through But1M.
	if (EnVivo == 1)
	{
		AgrupaTicks();
	}
	else
	{
		But1M();
	}
}

FColor UUserWidTicks::ColorCambio(float Valor, float Referencia) const
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// Opaque black stands in when there is no game instance to give the theme's colours.
	return J ? J->ColorCambio(Valor, Referencia, Oscuro) : FColor(0xff000000u);
}

void UUserWidTicks::VaciaLista(const TCHAR* Nombre)
{
	if (UPanelWidget* Lista = ShellUtil::Hijo<UPanelWidget>(this, Nombre))
	{
		// Removes from the end, so no remaining child changes its index: with 5 children, 4, 3 and
		// 2 go and the loop stops at two.
		while (Lista->GetChildrenCount() > 2)
		{
			Lista->RemoveChildAt(Lista->GetChildrenCount() - 1);
		}
	}
}

void UUserWidTicks::RepintaMarco()
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	if (Hud == nullptr)
	{
		return;
	}
	// A window that no HUD frame holds, such as one on a 3D monitor, finds no match and is left as
	// it is.
	for (UUserWidgetVetana* V : Hud->VentanasAbiertas)
	{
		if (V && V->WindTicks.Get() == this)
		{
			V->PonerDarkTodo();
			return;
		}
	}
}

void UUserWidTicks::PonTinte(const TCHAR* Boton, bool bSeleccionado)
{
	UButton* B = ShellUtil::Hijo<UButton>(this, Boton);
	if (B == nullptr)
	{
		return;
	}
	// Works on a copy of the style so that everything except the normal and hovered tints is kept
	// when it is set back.
	FButtonStyle Estilo = B->GetStyle();
	if (bSeleccionado)
	{
		Estilo.Normal.TintColor = FSlateColor(FLinearColor(0.38f, 0.38f, 0.38f, 1.0f));
		Estilo.Hovered.TintColor = FSlateColor(FLinearColor(0.38f, 0.38f, 0.38f, 1.0f));
	}
	else
	{
		Estilo.Normal.TintColor = FSlateColor(FLinearColor(0.027f, 0.346f, 0.577f, 1.0f));
		Estilo.Hovered.TintColor = FSlateColor(FLinearColor(0.027f, 0.28f, 0.477f, 1.0f));
	}
	B->SetStyle(Estilo);
}

// Only switches visibility and sends no request; the trades already in the list are shown again as
// they were.
void UUserWidTicks::ButTicksCambio()
{
	Llamadas.Add(TEXT("ButTicksCambio"));
	ModoHistorico = 0;
	ShellUtil::Visibilidad(this, TEXT("BoxBotonesHistorico"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxHistorico1"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("ScrollHisto"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("BoxBotonesTicks"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxTicks1"), ESlateVisibility::Visible);
	ShellUtil::Visibilidad(this, TEXT("ScrollTicks"), ESlateVisibility::Visible);
	RepintaMarco();
}

void UUserWidTicks::ButDark()
{
	Oscuro = Oscuro == 1 ? 0 : 1;
	AplicaTema();
}

void UUserWidTicks::AplicaTema()
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTema %d"), Oscuro));
	// The label names the theme a press would switch to, not the current one: with Oscuro at 1 it
	// reads Light.
	ShellUtil::PonTexto(this, TEXT("TextDark"), Oscuro == 1 ? TEXT("Light") : TEXT("Dark"));
	if (const UZendavoGameInstance* J = ShellUtil::GetJuego(this))
	{
		ShellUtil::PonColorFondo(this, TEXT("Border3d"), Oscuro == 1 ? J->ColorNegro : J->ColorBlanco);
		// Entry 2 of a theme's colours is the text colour; ColoresFila reads the same array, with
		// the two stripe colours in entries 0 and 1.
		const FColor Texto = (Oscuro == 1 ? J->ColoresFilaOscuro : J->ColoresFilaClaro)[2];
		for (const TCHAR* Nombre : {TEXT("TextNombre"), TEXT("TextPeriodoTicks"), TEXT("TextVolTicks"), TEXT("TextOpeTicks"),
		         TEXT("TextEurTicks"), TEXT("TextPeriodo"), TEXT("TextPrimerDia"), TEXT("TextMedia"), TEXT("TextDivi")})
		{
			ShellUtil::PonColorTexto(this, Nombre, Texto);
		}
	}
	for (int32 I = FilasTicks.Num() - 1; I >= 0; --I)
	{
		if (FilasTicks[I])
		{
			FilasTicks[I]->AplicaTema(Oscuro);
		}
	}
	for (UUserWidHistoRow* Fila : FilasHisto)
	{
		if (Fila)
		{
			Fila->AplicaTema(Oscuro);
		}
	}
}

void UUserWidTicks::ButLarge()
{
	Grande = Grande == 0 ? 1 : 0;
	AplicaTamano();
}

// Grande must be set before this call, as the rows are told to resize without being given a size.
void UUserWidTicks::AplicaTamano()
{
	Llamadas.Add(FString::Printf(TEXT("AplicaTamano %d"), Grande));
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), Grande == 1 ? TEXT("Small") : TEXT("Large"));
	for (UUserWidTickRow* Fila : FilasTicks)
	{
		if (Fila)
		{
			Fila->AplicaTamano();
		}
	}
	for (UUserWidHistoRow* Fila : FilasHisto)
	{
		if (Fila)
		{
			Fila->AplicaTamano();
		}
	}
	AjustaColumna5();
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxTicks")))
	{
		PonMedidas(*Caja, float(Ancho), float(Alto));
	}
	AplicaFuentes();
}

void UUserWidTicks::PonFuentes(
    const UUserWidget* W, int32 Tamano, std::initializer_list<const TCHAR*> Negritas, std::initializer_list<const TCHAR*> Normales)
{
	const FSlateFontInfo Negrita(TEXT("Slate/Fonts/Roboto-Bold.ttf"), Tamano);
	const FSlateFontInfo Normal(TEXT("Slate/Fonts/Roboto-Regular.ttf"), Tamano);
	for (const TCHAR* Nombre : Negritas)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(W, Nombre))
		{
			T->SetFont(Negrita);
		}
	}
	for (const TCHAR* Nombre : Normales)
	{
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(W, Nombre))
		{
			T->SetFont(Normal);
		}
	}
}

int32 UUserWidTicks::TamanoFilas() const
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	const bool bMovil = J && J->Mobile;
	// A touch screen and a 3D host share one bonus of 2, so both together still add 2 once. The
	// result runs from 8 to 12: a large window on a 3D host gives 8 + 2 + 2 = 12.
	return 8 + (bMovil || Propietario.IsValid() ? 2 : 0) + (Grande == 1 ? 2 : 0);
}

bool UUserWidTicks::ColoresFila(const UObject* Contexto, int32 Tema, FColor& Impar, FColor& Par, FColor& Texto)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(Contexto);
	// On an unknown theme or without a game instance the three outputs are not written, so the
	// caller keeps its own colours.
	if (J == nullptr || (Tema != 0 && Tema != 1))
	{
		return false;
	}
	const TArray<FColor>& C = Tema == 1 ? J->ColoresFilaOscuro : J->ColoresFilaClaro;
	Impar = C[0];
	Par = C[1];
	Texto = C[2];
	return true;
}

void UUserWidTicks::AplicaFuentes()
{
	const bool b3d = Propietario.IsValid();
	PonFuentes(this, b3d ? (Grande == 1 ? 13 : 11) : (Grande == 1 ? 11 : 10),
	    {TEXT("TextPrimerDia"), TEXT("TextRenta"), TEXT("TextMax"), TEXT("TextMin"), TEXT("TextVolTicks"), TEXT("TextOpeTicks"),
	        TEXT("TextEurTicks")},
	    {TEXT("TextPeriodo"), TEXT("TextDivi"), TEXT("TextMedia"), TEXT("TextPeriodoTicks")});
}

void UUserWidTicks::AjustaTamano(float NuevoAncho, float NuevoAlto, int32 Marca)
{
	TamanoAjustado = FVector2D(NuevoAncho, NuevoAlto);
	Llamadas.Add(FString::Printf(TEXT("AjustaTamano %.0f %.0f %d"), double(NuevoAncho), double(NuevoAlto), Marca));
	// The fraction is cut, 320.7 becoming 320. The width is stored because history rows created
	// later are laid out from it in RellenaHistorico.
	Ancho = int32(NuevoAncho);
	AjustaColumna5();
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxTicks")))
	{
		PonMedidas(*Caja, float(Ancho), NuevoAlto);
	}
}

void UUserWidTicks::AjustaColumna5()
{
	for (UUserWidHistoRow* Fila : FilasHisto)
	{
		if (Fila)
		{
			Fila->AjustaAncho(Ancho);
		}
	}
	// The header gets its fill from the same width as the rows, to keep column 5 lined up. Its
	// caption shows only for a fill above 1; at exactly 1 it is hidden.
	const float Relleno = UUserWidHistoRow::RellenoColumna5(this, Ancho);
	if (UGridPanel* Cabecera = ShellUtil::Hijo<UGridPanel>(this, TEXT("GridPanelHisto")))
	{
		Cabecera->SetColumnFill(5, Relleno);
	}
	ShellUtil::Visibilidad(this, TEXT("TextCabHisto5"), Relleno > 1.0f ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
}

void UUserWidTicks::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidTicks::ButCerrar()
{
	// Only the work window of a 3D chart closes with its own button, back to the chart's value.
	if (AGraficoStockActor* Dueno = Propietario.Get())
	{
		Dueno->CierraVentana(1);
	}
}

void UUserWidTicks::ButtonSubir()
{
	// Both lists go to the top, including the hidden one, so no check of the current view is
	// needed.
	for (const TCHAR* Nombre : {TEXT("ScrollTicks"), TEXT("ScrollHisto")})
	{
		if (UScrollBox* Lista = ShellUtil::Hijo<UScrollBox>(this, Nombre))
		{
			Lista->ScrollToStart();
		}
	}
}
