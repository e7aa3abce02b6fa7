// The chart pane's data loading: the value's requests and replies, the series of each period and the live quote.
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoStockActor.h"
#include "Chart/PeticionGrafico.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Http/HttpModule.h"
#include "Market/UserWidMercadoRow.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/ShellUtil.h"
#include "UMG/Panels.h"
#include "UMG/UMG.h"

#include <limits>

// EnviarPeticion passes its kind to the sender as a plain number, with no translation table
// between the two enumerations. If one side alone were renumbered, the pane would ask for one
// series and treat the reply as another, so a mismatch stops the build here.
static_assert(static_cast<int32>(UUserWidGrafico::PeticionValor) == FPeticionGrafico::Cotizacion &&
                  static_cast<int32>(UUserWidGrafico::PeticionHistorico) == FPeticionGrafico::Historico &&
                  static_cast<int32>(UUserWidGrafico::PeticionIntradia) == FPeticionGrafico::Intradia &&
                  static_cast<int32>(UUserWidGrafico::PeticionIntradiaDias) == FPeticionGrafico::IntradiaDias,
    "the pane's request kinds are the sender's");

namespace
{
	// The quote asks for the pane's value; a series for the value the chart shows.
	FPeticionGrafico PeticionDe(const UUserWidGrafico& Pane, int32 Tipo)
	{
		const UGraficoCanvas* Canvas = Pane.GrafCanvas.Get();
		// Without a canvas there is no engine to read an identity from, so each kind then falls
		// back to the pane's own record. This is also what guards the two dereferences of Canvas
		// below.
		const bool bDelPane = Tipo == UUserWidGrafico::PeticionValor || !Canvas;
		return {Tipo, bDelPane ? Pane.DatosValor.ISIN : Canvas->Motor.ISIN, bDelPane ? Pane.DatosValor.Plaza : Canvas->Motor.Plaza};
	}
}

// The engine takes the pane's identity before the request leaves, because the reply is checked
// against the engine's ISIN and Plaza. An engine still holding the previous value would have the
// reply refused.
void UUserWidGrafico::PedirCotizacion()
{
	if (GrafCanvas)
	{
		GrafCanvas->Motor.ISIN = DatosValor.ISIN;
		GrafCanvas->Motor.Plaza = DatosValor.Plaza;
	}
	EnviarPeticion(PeticionValor);
}

// Returns false, with no wait started, when there is no game instance or the request is not valid.
// Otherwise the wait is counted, the request goes out, and the reply comes back to the lambda,
// which ends the wait and hands the body to the handler of its kind.
bool UUserWidGrafico::EnviarPeticion(int32 Tipo)
{
	UZendavoGameInstance* J = Juego();
	const FPeticionGrafico Peticion = PeticionDe(*this, Tipo);
	if (!J || !Peticion.EsValida())
	{
		UE_LOG(LogTemp, Warning, TEXT("Chart pane: no request of kind %d for \"%s\""), Tipo, *DatosValor.ISIN);
		return false;
	}
	// Counted before the send, so a callback run inside Envia would still find its own wait to
	// end. In the other order TerminaEspera would stop at 0 and the late increment would leave the
	// circle showing.
	EmpiezaEspera();
	// A module held by the game instance goes before the engine's global one.
	FHttpModule& Modulo = J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get();
	return Peticion.Envia(Modulo, FPeticionGrafico::FServidores::De(*J), this,
	    [this](const FPeticionGrafico& Enviada, const FRespuestaGrafico& R)
	    {
		    // Waiting ends with the last request, whatever became of it.
		    TerminaEspera();
		    // A reply for a value the pane no longer shows changes nothing.
		    if (GrafCanvas && !Enviada.Acepta(R, GrafCanvas->Motor.ISIN, GrafCanvas->Motor.Plaza))
		    {
			    // The wait has already been ended above, so a dropped reply does not leave the
			    // circle turning.
			    return;
		    }
		    // The handlers stand in the same order as the kinds in the assertion at the top:
		    // value, history, intraday, several days. A new kind needs its entry in both places.
		    static constexpr FPeticionGrafico::TManejador<UUserWidGrafico> Manejadores[] = {&UUserWidGrafico::RespuestaValor,
		        &UUserWidGrafico::RespuestaHistorico, &UUserWidGrafico::RespuestaIntradia, &UUserWidGrafico::RespuestaIntradiaDias};
		    Enviada.Entrega(*this, Manejadores, R);
	    });
}

void UUserWidGrafico::EmpiezaEspera()
{
	// Requests may overlap, so they are counted. Two sends give 2, the first reply leaves 1 with
	// the circle still shown, and the second brings 0 and hides it.
	++PeticionesEnCurso;
	Esperando = 1;
	VerEspera(true);
}

void UUserWidGrafico::TerminaEspera()
{
	// The floor keeps a surplus end from going negative. From -1 the next start would give 0 and
	// its end -1 again, so the test for 0 below would never be met.
	PeticionesEnCurso = FMath::Max(0, PeticionesEnCurso - 1);
	if (PeticionesEnCurso == 0)
	{
		// CalculaIndicadores refuses to work while this is set. It has to be cleared before the
		// reply's handler runs, or the indicators of the series just received would not be
		// calculated.
		Esperando = 0;
		VerEspera(false);
	}
}

void UUserWidGrafico::VerEspera(bool bVisible)
{
	if (CircularEspera)
	{
		// Hidden keeps the circle's place in the layout, so the widgets around it do not move when
		// a wait starts or ends.
		CircularEspera->SetVisibility(bVisible ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
	}
}

void UUserWidGrafico::AvisoSinRespuesta() const
{
	if (UZendavoGameInstance* J = Juego())
	{
		J->MuestraAviso(
		    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
	}
}

// The common gate of the three series handlers. No reply at all shows the notice, while a status
// other than 200 or a missing record is refused silently. After true, a handler may use GrafCanvas
// and its Motor.Datos without testing them again.
bool UUserWidGrafico::SerieUtilizable(int32 Estado, bool bRespuesta) const
{
	if (!bRespuesta)
	{
		AvisoSinRespuesta();
		return false;
	}
	return Estado == 200 && GrafCanvas && GrafCanvas->Motor.Datos;
}

// Parses the quote into a new record, carries the user's view over to it and passes it to
// PonerDatos, which in the ordinary case sends the request for the series. The first record of a
// pane has no earlier view and goes straight through.
void UUserWidGrafico::RespuestaValor(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (Cerrado)
	{
		return;
	}
	if (!bRespuesta)
	{
		AvisoSinRespuesta();
		return;
	}
	// Stamped before the status is looked at, so an error status counts as contact too.
	// ActualizarCotizacion measures its gap from this time.
	HoraUltimaRespuesta = FDateTime::Now();
	if (Estado != 200 || !GrafCanvas)
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	const FDatosGrafico* Antes = M.Datos;
	const bool bHabia = Antes != nullptr;
	// The view the user chose survives the new record; only its fields, not the bars, are kept.
	struct FVista
	{
		int32 Historico = 0;
		int32 Periodo = 1;
		int32 Intervalo = 1;
		FDateTime FechaInicio;
		FDateTime FechaFin;
	} Vista;
	if (bHabia)
	{
		// Copied before parsing. After ParseaCotizacion the old record is compared by address and
		// its fields are no longer read.
		Vista = {Antes->Historico, Antes->Periodo, Antes->Intervalo, Antes->FechaInicio, Antes->FechaFin};
	}
	FDatosGrafico* Nuevo = M.ParseaCotizacion(Cuerpo);
	if (!Nuevo || Nuevo == Antes)
	{
		UE_LOG(LogTemp, Warning, TEXT("Chart pane: the quote reply is not for %s"), *M.ISIN);
		return;
	}
	if (!bHabia)
	{
		PonerDatos(*Nuevo);
	}
	else
	{
		// Restored before PonerDatos, which reads Historico to choose between the daily and the
		// intraday request.
		Nuevo->Historico = Vista.Historico;
		Nuevo->Periodo = Vista.Periodo;
		Nuevo->Intervalo = Vista.Intervalo;
		Nuevo->FechaInicio = Vista.FechaInicio;
		Nuevo->FechaFin = Vista.FechaFin;
		PonerDatos(*Nuevo);
		if (VentanaPadre)
		{
			VentanaPadre->Valor = *M.Datos;
			VentanaPadre->VerDiferencia(*M.Datos);
		}
		// PonerDatos gives an intraday record the interval 1 or 5 according to the hour, so the
		// user's own is put back afterwards. With 15 chosen and a quote stamped 14:00, PonerDatos
		// writes 5 and this returns it to 15.
		M.Datos->FechaInicio = Vista.FechaInicio;
		M.Datos->Intervalo = Vista.Intervalo;
	}
	// The information panel opens by itself just for a wide pane standing alone. PanelMostrado
	// keeps a later quote reply from opening it over a panel already shown.
	if (!EsMovil() && !ModoForo && !ModoInicio && !ModoMalla && !PanelMostrado && AnchoPanel > 700)
	{
		VerInformacion(0);
		UZendavoGameInstance* J = Juego();
		if (GraficoInfor)
		{
			if (J && J->ZendavoVariables.PrimeraVez)
			{
				GraficoInfor->ButMercados();
			}
			else
			{
				GraficoInfor->ButIndicadores();
			}
		}
	}
}

// Puts a record on show: into the engine, the parent window, the quote row and the indicator
// panes, asking for its series where one is needed. Registro is a copy, since the body both
// overwrites the engine's record and changes fields of its own. Objeto is the 3D chart being
// edited, or null for an ordinary quote.
void UUserWidGrafico::PonerDatos(FDatosGrafico Registro, AGraficoStockActor* Objeto)
{
	Llamadas.Add(TEXT("PonerDatos ") + Registro.ISIN);
	if (Objeto)
	{
		// A call without an object keeps the earlier origin, which PonColorArriba still reads.
		ObjetoOrigen = Objeto;
	}
	if (!GrafCanvas)
	{
		// With no canvas the record is just kept. Its ISIN and Plaza are what a later
		// PedirCotizacion asks for.
		DatosValor = Registro;
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	if (!M.Datos)
	{
		// The engine starts without a record; pointing it at its own storage gives the copy below
		// somewhere to land.
		M.Datos = &M.DatosPropios;
	}
	*M.Datos = Registro;
	if (VentanaPadre)
	{
		VentanaPadre->Valor = Registro;
		if (!Registro.Nombre.IsEmpty())
		{
			ShellUtil::PonTexto(VentanaPadre, TEXT("TextNombreCabecera"), Registro.Nombre);
		}
		VentanaPadre->VerDiferencia(Registro);
	}
	// A pane opened from a 3D chart also comes this way once PedirValor has changed its value,
	// because the object's bars then belong to another one.
	if (!Objeto || ValorCambiado)
	{
		if (Registro.Historico == 0)
		{
			// An hour of 11 or less gives 1, a later one 5: a quote at 11:59 has hour 11 and gets
			// 1, one at 12:00 gets 5. The engine's record was filled above, so the interval is
			// written to both copies.
			const int32 Intervalo = ModoInicio ? 1 : (Registro.FechaHora.GetHour() > 11 ? 5 : 1);
			Registro.Intervalo = Intervalo;
			M.Datos->Intervalo = Intervalo;
			if (ModoInicio)
			{
				Registro.IntervaloFijo = true;
				M.Datos->IntervaloFijo = true;
				M.VerPivotsPoint = 0;
			}
		}
		DatosValor = Registro;
		// Set before any request below, because PeticionDe takes a series' identity from the
		// engine and not from DatosValor.
		M.ISIN = Registro.ISIN;
		M.Plaza = Registro.Plaza;
		if (!DocumentoPendiente.IsEmpty())
		{
			// Applied once: a later quote reply must not replace what the user added since.
			const FString Documento = DocumentoPendiente;
			// Emptied before CargarXml, so a call that came back here during the load would find
			// nothing pending.
			DocumentoPendiente.Reset();
			CargarXml(Documento, 1);
			// Tells the end of this method that the indicators are in place, so the default ones
			// do not join those of the document.
			IndicadoresPuestos = 1;
		}
		else if (ConfiguracionPendiente.IsEmpty())
		{
			if (ModoTecnico)
			{
				OnBut2A();
			}
			else
			{
				const int32 Tipo = Registro.Historico ? PeticionHistorico : PeticionIntradia;
				EnviarPeticion(Tipo);
			}
		}
		else if (!VentanaPadre || VentanaPadre->Geometria.IsMaxiMini != 2)
		{
			// With the parent window in state 2 this branch is skipped: the configuration stays
			// pending for a later call, and this one requests no series.
			const FString Documento = ConfiguracionPendiente;
			ConfiguracionPendiente.Reset();
			CargarXml(Documento, 1);
			IndicadoresPuestos = 1;
		}
	}
	else
	{
		// The pane edits the 3D chart as it stands: its record, its chart type and its theme.
		*M.Datos = Objeto->Dibujado();
		M.TipoGrafico = Objeto->Motor.TipoGrafico;
		const bool bOscuro = Objeto->Motor.FormatoDark != 0;
		bOscuro ? PonerDark() : PonerLight();
		FormatoOscuro = bOscuro ? 1 : 0;
	}
	const int32 TipoFila = Objeto ? 3 : 2;
	// The row is created once, with the first record; later records just refresh it. Construido is
	// set even when the row's class fails to load, so the load is not tried again and
	// FilaCotizacion stays null.
	if (Construido && FilaCotizacion)
	{
		FilaCotizacion->Grafico = this;
		FilaCotizacion->TipoFila = TipoFila;
		FilaCotizacion->PonValor(Registro);
	}
	else if (!Construido)
	{
		UClass* ClaseFila = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetMercadoRow.WidgetMercadoRow_C"));
		UUserWidget* Creada = ClaseFila ? CreateWidget<UUserWidget>(GetWorld(), ClaseFila) : nullptr;
		// A row of another class is no quote row.
		FilaCotizacion = Cast<UUserWidMercadoRow>(Creada);
		if (FilaCotizacion)
		{
			UUserWidMercadoRow& F = *FilaCotizacion;
			F.Grafico = this;
			F.TipoFila = TipoFila;
			F.Oscuro = M.FormatoDark;
			F.Disposicion = M.VeoCotizacion;
			if (ModoInicio)
			{
				F.Disposicion = 0;
				M.MostrarSoportes = 0;
				M.MostrarPrimer = 0;
				M.MostrarUltimo = 0;
			}
			else if (ModoForo)
			{
				F.Disposicion = 1;
			}
			F.AplicaDisposicion(F.Disposicion, 1);
			// The row's background follows a dark pane too, not only its figures.
			if (M.FormatoDark != 0)
			{
				F.AplicaTema(M.FormatoDark);
			}
			F.Inicia(Registro);
			if (UHorizontalBox* Caja = ShellUtil::Hijo<UHorizontalBox>(this, TEXT("HorizontalBoxCotiza")))
			{
				if (UHorizontalBoxSlot* Ranura = Caja->AddChildToHorizontalBox(&F))
				{
					Ranura->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
				}
			}
			if (ModoMalla && !ModoInicio && F.ButQuitar)
			{
				F.ButQuitar->SetVisibility(ESlateVisibility::Visible);
			}
		}
		// The branch that copies a 3D chart leaves DatosValor alone, so the first build fills it
		// here.
		DatosValor = Registro;
		Construido = 1;
	}
	M.ISIN = Registro.ISIN;
	M.Plaza = Registro.Plaza;
	// The first indicator pane shows the same value in its own target; every pane and its
	// indicator read the record now drawn, not the one it replaced.
	for (int32 I = 0; I < CanvasArray.Num(); ++I)
	{
		UGraficoCanvas* Panel = CanvasArray[I].Get();
		if (!Panel)
		{
			continue;
		}
		// The panes share the record by pointer, so a later write to it is seen in each of them
		// without another copy.
		Panel->Motor.Datos = M.Datos;
		for (FGraficoIndicador* Indicador : Panel->Motor.Indicadores)
		{
			Indicador->Datos = M.Datos;
		}
		if (I == 0)
		{
			Panel->Motor.ISIN = Registro.ISIN;
			Panel->Motor.Plaza = Registro.Plaza;
			if (Panel->CanvasGrafico)
			{
				Panel->CanvasGrafico->UpdateResource();
			}
		}
	}
	if (CanvasArray.IsEmpty() && !IndicadoresPuestos)
	{
		PonerIndicadoresDefecto();
	}
	// A series requested above may still be on its way. The engine then draws what the record
	// holds, and RecalcularIndicadores returns at once because the pane is waiting.
	if (!RepintadoSuspendido)
	{
		M.Recalcula(0);
		PonerTextoTiempo();
		RecalcularIndicadores();
	}
	ShellUtil::PonTexto(this, TEXT("TextNombre"), DatosValor.NombreLargo);
	PonColorArriba();
}

void UUserWidGrafico::PonColorArriba()
{
	UZendavoGameInstance* J = Juego();
	UBorder* Arriba = ShellUtil::Hijo<UBorder>(this, TEXT("BorderARRIBA"));
	if (J && Arriba)
	{
		// A home pane and one opened from a 3D chart use scheme 0, the others 3. The colour itself
		// comes from comparing the last price with the previous one.
		const int32 Esquema = ModoInicio || ObjetoOrigen.IsValid() ? 0 : 3;
		Arriba->SetBrushColor(FLinearColor(J->ColorCambio(DatosValor.Ultimo, DatosValor.Anterior, Esquema)));
	}
}

// Gives a pane without indicators two exponential averages, of 100 and 50, and, outside the home
// mode and mobile, Bollinger bands as well.
void UUserWidGrafico::PonerIndicadoresDefecto()
{
	if (!GrafCanvas)
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	CanvasPropio = GrafCanvas.Get();
	const auto Crea = [this, &M](int32 Tipo, std::initializer_list<float> Valores, uint32 Color)
	{
		FGraficoIndicador Plantilla;
		Plantilla.Indicador = Tipo;
		int32 I = 0;
		for (const float V : Valores)
		{
			Plantilla.Lineas[I].Valor = V;
			Plantilla.Lineas[I].Color = Color;
			++I;
		}
		FGraficoIndicador* Nuevo = M.CreaIndicador(Plantilla);
		if (Nuevo)
		{
			IndicadoresPropios.Add(Nuevo);
		}
		return Nuevo;
	};
	Crea(ETipoIndicador::EMA, {100.0f}, 0xff00ffff);
	Crea(ETipoIndicador::EMA, {50.0f}, 0xff0000ff);
	UZendavoGameInstance* J = Juego();
	const bool bMovil = J && (J->Mobile || J->EsMovil);
	if (!ModoInicio && !bMovil)
	{
		if (FGraficoIndicador* B = Crea(ETipoIndicador::BOLL, {20.0f, 2.0f, -2.0f}, 0xffa907e4))
		{
			B->Lineas[0].RellenarColor = 0xff00ffff;
			// The lines with the factors 2 and -2 are hidden, which leaves the line of 20 visible.
			B->Lineas[1].Visible = false;
			B->Lineas[2].Visible = false;
		}
	}
	IndicadoresPuestos = 1;
}

// Moves the pane to another value. Both identities must change before the request: DatosValor
// names what is asked for, and the engine's pair decides which reply is accepted, so a late reply
// for the old value is dropped.
void UUserWidGrafico::PedirValor(const FDatosGrafico& Registro)
{
	if (GrafCanvas)
	{
		FGraficoMotor& M = GrafCanvas->Motor;
		if (FDatosGrafico* D = M.Datos)
		{
			if (D->Historico == 0 && D->VariosDias == 0)
			{
				// RespuestaValor carries this start date into the new record. A daily or
				// several-day view keeps the date it had.
				D->FechaInicio = FDateTime(1900, 1, 1, 9);
			}
			D->VariosDias = 0;
			// PedirIntradia and PedirHistorico read these marks to decide whether to ask the
			// server. Left set, they would work on the series emptied here.
			D->IntradiaCargado = 0;
			D->HistoricoCargado = 0;
			D->Intradia.Reset();
			D->Diarias.Reset();
		}
		M.ISIN = Registro.ISIN;
		M.Plaza = Registro.Plaza;
	}
	// Makes PonerDatos request a series even for a pane with a 3D origin. RespuestaIntradiaDias
	// clears it.
	ValorCambiado = 1;
	DatosValor.ISIN = Registro.ISIN;
	DatosValor.Plaza = Registro.Plaza;
	EnviarPeticion(PeticionValor);
}

void UUserWidGrafico::RespuestaHistorico(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (Cerrado)
	{
		return;
	}
	if (!SerieUtilizable(Estado, bRespuesta))
	{
		return;
	}
	GrafCanvas->Motor.ParseaHistorico(Cuerpo);
	if (ModoTecnico)
	{
		AplicaDocumentoTecnico();
	}
	const int32 Pendiente = PeriodoPendiente;
	// Cleared before PedirHistorico is called again, since that method may store a new one. Codes
	// 0 and 100 need no cut and are simply redrawn.
	PeriodoPendiente = 0;
	if (Pendiente == 100 || Pendiente == 0)
	{
		Refresca();
	}
	else
	{
		PedirHistorico(Pendiente);
	}
}

void UUserWidGrafico::RespuestaIntradia(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (Cerrado)
	{
		return;
	}
	if (!SerieUtilizable(Estado, bRespuesta))
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	M.ParseaIntradia(Cuerpo, 0);
	if (M.Datos->Intradia.IsEmpty())
	{
		// With no bars today the several-day series is asked for instead. PeriodoPendiente is left
		// for that reply, which also shows two days because of this mark.
		SinIntradiaHoy = true;
		EnviarPeticion(PeticionIntradiaDias);
		return;
	}
	if (PeriodoPendiente)
	{
		// More than one day cannot be cut from today's bars, so the pending period waits for the
		// several-day reply. Otherwise DiasPendientes of 0 or 1 both prepare one day.
		if (DiasPendientes > 1)
		{
			EnviarPeticion(PeticionIntradiaDias);
			return;
		}
		M.PreparaIntradia(FMath::Max(1, DiasPendientes));
		PeriodoPendiente = 0;
	}
	if (IntervaloPendiente)
	{
		// Set before Recalcula, so the drawing already uses the chosen interval.
		M.Datos->Intervalo = IntervaloPendiente;
		IntervaloPendiente = 0;
	}
	if (!RepintadoSuspendido)
	{
		EstadoMalla = 2;
		M.Recalcula(0);
		PonerTextoTiempo();
	}
	RecalcularIndicadores();
	Repintar();
	if (UButton* Dia = ShellUtil::Hijo<UButton>(this, TEXT("But1d")))
	{
		MarcarBotonPeriodo(Dia);
	}
}

void UUserWidGrafico::RespuestaIntradiaDias(const FString& Cuerpo, int32 Estado, bool bRespuesta)
{
	if (Cerrado)
	{
		return;
	}
	if (!SerieUtilizable(Estado, bRespuesta))
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	// A second several-day page would adjust the older bars a second time.
	if (M.Datos->VariosDias == 0)
	{
		M.ParseaIntradia(Cuerpo, 1);
	}
	const int32 Pendiente = PeriodoPendiente;
	// Cleared first because PedirIntradia may store it again.
	PeriodoPendiente = 0;
	if (Pendiente == 100)
	{
		Refresca();
	}
	else if (Pendiente != 0)
	{
		PedirIntradia(Pendiente);
	}
	if (ValorCambiado)
	{
		M.Recalcula(0);
		ValorCambiado = 0;
	}
	if (SinIntradiaHoy)
	{
		// Comes after the pending period, so the two-day range has the last word when today has no
		// bars.
		M.PreparaIntradia(2);
	}
	RecalcularIndicadores();
	Repintar();
}

void UUserWidGrafico::Refresca()
{
	if (GrafCanvas && GrafCanvas->Motor.Datos && !RepintadoSuspendido)
	{
		// A grid's next chart starts once this one's series is in; the intraday reply does the same.
		EstadoMalla = 2;
		GrafCanvas->Motor.Recalcula(0);
	}
	// A suspended pane skips just the engine's recalculation; the text, the indicators and the
	// repaint still run.
	PonerTextoTiempo();
	RecalcularIndicadores();
	Repintar();
}

// Calculates without painting, which lets a tick bring the indicators up to date first. It returns
// false, with nothing changed, while a request is pending or there is no record.
bool UUserWidGrafico::CalculaIndicadores()
{
	if (Esperando || !GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return false;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	// Every indicator reads the engine's bars in place: nothing changes them until all are done.
	for (FGraficoIndicador* Indicador : M.Indicadores)
	{
		M.CalculaIndicador(Indicador);
	}
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel && !Panel->Motor.Indicadores.IsEmpty() && !M.Barras.IsEmpty())
		{
			// The main engine does the work for the other panes too, because the bars are in it.
			// Each pane's first indicator is the one calculated.
			M.CalculaIndicador(Panel->Motor.Indicadores[0]);
		}
	}
	return true;
}

void UUserWidGrafico::RecalcularIndicadores()
{
	if (!CalculaIndicadores())
	{
		// Past this point GrafCanvas is known to be set, which the loop relies on.
		return;
	}
	Llamadas.Add(TEXT("RecalcularIndicadores"));
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel && !Panel->Motor.Indicadores.IsEmpty() && !GrafCanvas->Motor.Barras.IsEmpty())
		{
			for (UCanvasRenderTarget2D* T : {Panel->CanvasGrafico.Get(), Panel->CanvasRender.Get()})
			{
				if (T)
				{
					T->UpdateResource();
				}
			}
		}
	}
}

// Shows a daily period. Once the series is loaded, a period code cuts it in memory and 100 redraws
// it as it is; code 0 asks the server again whatever is loaded.
void UUserWidGrafico::PedirHistorico(int32 Codigo)
{
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	FDatosGrafico& D = *M.Datos;
	PeriodoHistorico = Codigo;
	M.MargenEscala = 0.15f;
	M.DesplazamientoPrecio = 0.0f;
	D.DesplazamientoX = 0.0f;
	if (D.HistoricoCargado && Codigo != 0)
	{
		if (Codigo != 100)
		{
			D.PreparaHistorico(Codigo);
			M.Recalcula(0);
		}
		else if (!RepintadoSuspendido)
		{
			M.Recalcula(0);
		}
		PonerTextoTiempo();
		RecalcularIndicadores();
		if (!ModoTecnico)
		{
			Repintar();
		}
		return;
	}
	if (Codigo != 0)
	{
		// RespuestaHistorico calls back with this code once the series is in. Code 0 leaves the
		// field alone.
		PeriodoPendiente = Codigo;
	}
	EnviarPeticion(PeticionHistorico);
}

// Shows an intraday range from what is loaded. With nothing loaded it asks for today; with today
// alone, codes 1 and 1000 are cut from it and others need the several-day series; with both, the
// range is prepared at once, or just recalculated for 100.
void UUserWidGrafico::PedirIntradia(int32 Codigo)
{
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	FDatosGrafico& D = *M.Datos;
	D.RangoIntradia = Codigo;
	M.MargenEscala = 0.15f;
	M.DesplazamientoPrecio = 0.0f;
	D.DesplazamientoX = 0.0f;
	const bool bHoy = D.IntradiaCargado != 0;
	const bool bVarios = D.VariosDias != 0;
	if (!bHoy)
	{
		if (Codigo == 1)
		{
			// One day needs no pending code: RespuestaIntradia draws it without one.
			D.FechaInicio = FDateTime(1900, 1, 1, 9);
		}
		else if (Codigo != 0)
		{
			PeriodoPendiente = Codigo;
		}
		EnviarPeticion(PeticionIntradia);
		return;
	}
	if (!bVarios)
	{
		if (Codigo != 1 && Codigo != 1000)
		{
			PeriodoPendiente = Codigo;
			EnviarPeticion(PeticionIntradiaDias);
		}
		else
		{
			M.PreparaIntradia(Codigo);
		}
	}
	else if (Codigo != 100)
	{
		M.PreparaIntradia(Codigo);
	}
	else if (!RepintadoSuspendido)
	{
		M.Recalcula(0);
	}
	PonerTextoTiempo();
	Repintar();
	RecalcularIndicadores();
}

// Applies a live quote twice: to the engine's bars, and then to the pane's own record and its row.
// A closed pane or one without a record ignores it.
void UUserWidGrafico::ActualizarCotizacion(float Ultimo, int64 Volumen, FDateTime Hora, float Maximo, float Minimo, float Venta,
    int32 VolumenVenta, float Compra, int32 VolumenCompra)
{
	Llamadas.Add(FString::Printf(TEXT("ActualizarCotizacion %.4f %lld"), Ultimo, static_cast<long long>(Volumen)));
	if (Cerrado)
	{
		return;
	}
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	const FDateTime Ahora = FDateTime::Now();
	// A tick is 100 nanoseconds, so 600,000,000 make a minute. The division drops the remainder:
	// 10 minutes 59 seconds gives 10 and is still applied as a tick, 11 minutes reloads.
	const int64 Minutos = (Ahora - HoraUltimaRespuesta).GetTicks() / 600000000LL;
	if (Minutos < 11)
	{
		// Noted before the tick; a difference in either afterwards means that a bar changed.
		const uint64 Serie = M.CambiosBarras.Serie;
		const int64 Cambios = M.CambiosBarras.Numero;
		const int32 Cambio = M.ActualizaTick(Ultimo, Volumen, Hora, Maximo, Minimo, Venta, VolumenVenta, Compra, VolumenCompra);
		// The indicators follow every tick that changed a bar, before anything is painted; only
		// the points the tick reaches are calculated again.
		if (M.CambiosBarras.Serie != Serie || M.CambiosBarras.Numero != Cambios)
		{
			CalculaIndicadores();
		}
		if (Cambio == 1)
		{
			if (!RepintadoSuspendido)
			{
				M.Recalcula(1);
			}
			PonerTextoTiempo();
			RecalcularIndicadores();
		}
		else if (Cambio == 2)
		{
			Repintar();
		}
	}
	else
	{
		// After so long a gap the bars in between are missing, so the series is fetched again
		// instead of being extended.
		M.Datos->FechaHora = Hora;
		M.Datos->Volumen = Volumen;
		RecargarIntradia();
	}
	HoraUltimaRespuesta = Ahora;
	if (Hora <= DatosValor.FechaHora)
	{
		// A quote no newer than the pane's has already reached the chart above, but it does not
		// alter the record or the row.
		return;
	}
	FDatosGrafico& V = DatosValor;
	const auto Pon = [](auto& Campo, auto Nuevo)
	{
		if (Campo != Nuevo)
		{
			Campo = Nuevo;
		}
	};
	Pon(V.Ultimo, Ultimo);
	Pon(V.FechaHora, Hora);
	Pon(V.Volumen, static_cast<int64>(Volumen));
	Pon(V.Maximo, Maximo);
	Pon(V.Minimo, Minimo);
	// An index has no order book: its bid and ask stay as the quote reply gave them.
	if (V.TipoValor != TEXT("501"))
	{
		Pon(V.Compra, Compra);
		Pon(V.CompraVolumen, static_cast<int64>(VolumenCompra));
		Pon(V.Venta, Venta);
		Pon(V.VentaVolumen, static_cast<int64>(VolumenVenta));
	}
	if (FilaCotizacion)
	{
		FilaCotizacion->Inicia(V);
	}
}

// Tells the caller whether the quote is for this pane's value. True does not mean that it changed
// anything, as ActualizarCotizacion may still ignore it.
bool UUserWidGrafico::RecibeCotizacion(const FDatosGrafico& Cotizacion)
{
	// One ISIN may trade on several markets, each with its own prices.
	if (Cotizacion.ISIN != DatosValor.ISIN || Cotizacion.Plaza != DatosValor.Plaza)
	{
		return false;
	}
	// The book's volumes are 32-bit in the engine: a larger one reads as the largest it holds.
	const auto V32 = [](int64 V)
	{ return static_cast<int32>(FMath::Clamp<int64>(V, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max())); };
	// A volume of 3,000,000,000 goes in as 2,147,483,647, where a plain cast would turn negative.
	ActualizarCotizacion(Cotizacion.Ultimo, Cotizacion.Volumen, Cotizacion.FechaHora, Cotizacion.Maximo, Cotizacion.Minimo,
	    Cotizacion.Venta, V32(Cotizacion.VentaVolumen), Cotizacion.Compra, V32(Cotizacion.CompraVolumen));
	return true;
}

// Throws away the intraday series and its marks. A daily chart stops there, and its next
// PedirIntradia fetches them again; an intraday chart asks at once.
void UUserWidGrafico::RecargarIntradia()
{
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	FDatosGrafico& D = *M.Datos;
	D.Intradia.Reset();
	D.IntradiaCargado = 0;
	D.VariosDias = 0;
	D.FechaInicio = FDateTime(1900, 1, 1, 9);
	if (D.Historico == 0)
	{
		M.Barras.Reset();
		// Code 100 asks for no particular range: if the several-day reply is needed too, it ends
		// in a plain refresh.
		PeriodoPendiente = 100;
		EnviarPeticion(PeticionIntradia);
	}
}
