/*
 * Fills a grid panel with chart widgets and starts them one after another instead of all at once.
 * A fill, from a server list or from the favourites, empties the grid, raises Relleno and adds
 * charts that stay dormant at EstadoMalla 0. The frame tick then starts the first one, and a later
 * one when the chart before it has finished. The same tick walks the staged indicator and range
 * steps through the Paso indexes, and turns itself off once HayTrabajo finds nothing left, so code
 * that creates new work has to set bTicksEveryFrame again. Live quotes are handed on to the charts
 * that show the quoted value.
 */
#include "Market/UserWidMalla.h"

#include "Chart/GraficoCanvas.h"
#include "ChartWindows/UserWidGrafico.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Market/UserWidBuscar.h"
#include "Market/UserWidMercado.h"
#include "Portfolio/UserWidDialogoBorrarModi.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "Xml/XmlParser.h"

#include <limits>

IMPLEMENT_KALV_CLASS(UUserWidMalla)
{
	// The KFUNC names are the ones the button tables and BindUFunction refer to by text, so
	// renaming a handler means changing both places.
	KPROP(NombreLista);
	KFUNC(ButAdd);
	KFUNC(ButCerrar);
	KFUNC(ButConfiMalla);
	KFUNC(ButConfigurar);
	KFUNC(ButListaConfi);
	KFUNC(ButListaIndi);
	KFUNC(ButListaLineas);
	KFUNC(ButListaTiempo);
	KFUNC(ButListaPredef);
	KFUNC(ButPosi);
	KFUNC(ButDark);
	KFUNC(ButLarge);
	KFUNC(OnBut1H);
	KFUNC(OnBut1D);
	KFUNC(OnBut2D);
	KFUNC(OnBut5D);
	KFUNC(OnBut15D);
	KFUNC(OnBut30D);
	KFUNC(OnBut60D);
	KFUNC(OnBut6M);
	KFUNC(OnButA);
	KFUNC(OnBut1A);
	KFUNC(OnBut2A);
	KFUNC(OnBut5A);
	KFUNC(OnBut10A);
	KFUNC(OnButALL);
}

namespace
{
	// One button to wire: the widget's name, the reflected function it calls and its caption's
	// text block, null for buttons without one.
	struct FBotonMalla
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
		const TCHAR* Texto;
	};
	// The period buttons with their functions and texts, in the bar's order.
	const FBotonMalla Periodos[] = {{TEXT("But1h"), TEXT("OnBut1H"), TEXT("TextBlock1H")},
	    {TEXT("But1d"), TEXT("OnBut1D"), TEXT("TextBlock1D")}, {TEXT("But2d"), TEXT("OnBut2D"), TEXT("TextBlock2D")},
	    {TEXT("But5d"), TEXT("OnBut5D"), TEXT("TextBlock5D")}, {TEXT("But15d"), TEXT("OnBut15D"), TEXT("TextBlock15D")},
	    {TEXT("But30d"), TEXT("OnBut30D"), TEXT("TextBlock30D")}, {TEXT("But60d"), TEXT("OnBut60D"), TEXT("TextBlock60D")},
	    {TEXT("But6M"), TEXT("OnBut6M"), TEXT("TextBlock6M")}, {TEXT("ButA"), TEXT("OnButA"), TEXT("TextBlockA")},
	    {TEXT("But1A"), TEXT("OnBut1A"), TEXT("TextBlock1A")}, {TEXT("But2A"), TEXT("OnBut2A"), TEXT("TextBlock2A")},
	    {TEXT("But5A"), TEXT("OnBut5A"), TEXT("TextBlock5A")}, {TEXT("But10A"), TEXT("OnBut10A"), TEXT("TextBlock10A")},
	    {TEXT("ButALL"), TEXT("OnButALL"), TEXT("TextBlockALL")}};

}

// Construction and the per-frame start of the charts.

void UUserWidMalla::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	// Found here already, so a chart can be added before NativeConstruct runs; AnadirGrafico gives
	// up when the panel is null.
	GridMalla = ShellUtil::Hijo<UGridPanel>(this, EsMovil() ? TEXT("GridMalla") : TEXT("GridMalla1"));
}

bool UUserWidMalla::EsMovil() const
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	return J && J->Mobile;
}

float UUserWidMalla::Ahora() const
{
	const UWorld* Mundo = GetWorld();
	return Mundo ? static_cast<float>(Mundo->GetTimeSeconds()) : 0.0f;
}

void UUserWidMalla::NativeConstruct()
{
	Super::NativeConstruct();
	UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	// NativeConstruct may run again each time the widget is shown. Construido keeps the wiring and
	// the lookups to the first run, while menus, theme and ticking below are refreshed on every
	// run.
	if (Construido == 0)
	{
		// The game instance's module goes first; the global one is the fallback without an
		// instance or without a module in it.
		ModuloRed = J && J->ModuloHttp ? J->ModuloHttp : &FHttpModule::Get();
		GrafCanvaslassCan = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
		Construido = 1;
		static const FBotonMalla Botones[] = {{TEXT("ButAdd"), TEXT("ButAdd"), nullptr}, {TEXT("ButCerrarr"), TEXT("ButCerrar"), nullptr},
		    {TEXT("ButConfiMalla"), TEXT("ButConfiMalla"), nullptr}, {TEXT("ButListaConfi"), TEXT("ButListaConfi"), nullptr},
		    {TEXT("ButListaIndi"), TEXT("ButListaIndi"), nullptr}, {TEXT("ButListaLineas"), TEXT("ButListaLineas"), nullptr},
		    {TEXT("ButListaTiempo"), TEXT("ButListaTiempo"), nullptr}, {TEXT("ButListaPredef"), TEXT("ButListaPredef"), nullptr}};
		for (const FBotonMalla& B : Botones)
		{
			ShellUtil::EnlazaBoton(this, B.Boton, this, B.Funcion);
		}
		for (const FBotonMalla& B : Periodos)
		{
			ShellUtil::EnlazaBoton(this, B.Boton, this, B.Funcion);
		}
		// The toggle's own button keeps the default cursor.
		if (UButton* Posi = ShellUtil::Hijo<UButton>(ShellUtil::Hijo<UUserWidget>(this, TEXT("WidTooglePosi")), TEXT("Button")))
		{
			FOnButtonClickedEvent::FDelegate Enlace;
			Enlace.BindUFunction(this, FName(TEXT("ButPosi")));
			// AddUnique keeps a second binding of the same handler from making one click toggle
			// twice.
			Posi->OnClicked.AddUnique(Enlace);
		}
		// The two layouts have their own panel, and the one not in use is collapsed. GridMalla
		// must point to the visible one, because charts are placed in it and GraficosEnOrden reads
		// them from it.
		if (EsMovil())
		{
			ShellUtil::Visibilidad(this, TEXT("ScrollBoxMalla"), ESlateVisibility::Visible);
			ShellUtil::Visibilidad(this, TEXT("GridMalla1"), ESlateVisibility::Collapsed);
			GridMalla = ShellUtil::Hijo<UGridPanel>(this, TEXT("GridMalla"));
		}
		else
		{
			ShellUtil::Visibilidad(this, TEXT("ScrollBoxMalla"), ESlateVisibility::Collapsed);
			GridMalla = ShellUtil::Hijo<UGridPanel>(this, TEXT("GridMalla1"));
			ShellUtil::Visibilidad(this, TEXT("ButConfigurar"), ESlateVisibility::Visible);
			ShellUtil::EnlazaBoton(this, TEXT("ButConfigurar"), this, TEXT("ButConfigurar"));
			if (J && J->ConfiguracionDefecto != 0)
			{
				for (const TUniquePtr<FDatosCartera>& C : J->Configuraciones)
				{
					if (C && C->IdCartera == J->ConfiguracionDefecto)
					{
						ShellUtil::PonTexto(this, TEXT("TextConfiNombre"), UUserWidGrafico::NombreCorto(C->Nombre, 10));
						break;
					}
				}
			}
		}
	}
	MuestraMenus();
	AplicaTema();
	// Charts may have been added before this point; ticking has to stay on for them, or none would
	// start.
	bTicksEveryFrame = HayTrabajo();
}

bool UUserWidMalla::Terminado(const UUserWidGrafico* Grafico)
{
	// A chart whose requests all came back without data counts as done, or every later one would wait.
	return Grafico->EstadoMalla == 2 || (Grafico->EstadoMalla == 1 && Grafico->PeticionesEnCurso == 0);
}

bool UUserWidMalla::HayTrabajo() const
{
	// A staged step keeps the tick alive even after its last chart, since one more pass is needed
	// to enable the grid and set the index back to -1.
	if (PasoHistorico != -1 || PasoIntradia != -1 || PasoIndicador != -1)
	{
		return true;
	}
	for (const UUserWidGrafico* G : Graficos)
	{
		// Only dormant charts count. One that has started (1) or loaded (2) needs nothing more
		// from the tick, so a grid with states 2, 2, 1 can stop ticking, while 2, 1, 0 must go on.
		if (G && G->EstadoMalla == 0)
		{
			return true;
		}
	}
	return false;
}

// Switches the whole content box. Enabling also makes it visible; disabling leaves its visibility
// as it was.
void UUserWidMalla::Habilita(bool bActivo)
{
	if (UWidget* Caja = ShellUtil::Hijo(this, TEXT("VerticalBoxPrin")))
	{
		Caja->SetIsEnabled(bActivo);
		if (bActivo)
		{
			Caja->SetVisibility(ESlateVisibility::Visible);
		}
	}
}

void UUserWidMalla::HabilitaSiNadaEspera()
{
	if (!HayTrabajo())
	{
		Habilita(true);
	}
}

// Wakes a dormant chart. Clearing Construido lets its NativeConstruct do the set-up that
// AnadirGrafico held back, and repainting is released first. EstadoMalla becomes 1 before that
// call, so a state set during construction is not overwritten.
void UUserWidMalla::ArrancaGrafico(UUserWidGrafico* Grafico, float Tiempo)
{
	Grafico->Construido = 0;
	Grafico->RepintadoSuspendido = 0;
	Grafico->EstadoMalla = 1;
	TiempoArranque = Tiempo;
	Grafico->NativeConstruct();
	// AnchoCelda is -1 until the grid has been sized; until then the chart keeps its own size.
	if (AnchoCelda > 0)
	{
		Grafico->PonerTamanoGrafico(AnchoCelda, 225, 1);
	}
	// The grid is usable again as soon as the last chart has started, without waiting for its
	// data.
	if (Graficos.Last().Get() == Grafico)
	{
		Habilita(true);
	}
}

void UUserWidMalla::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	// Returning before the last line leaves bTicksEveryFrame untouched, so ticking resumes the
	// starts once the load is over.
	if (Cargando == 1)
	{
		return;
	}
	// Must come before the loops: they use the array's entries without a null check, and a closed
	// chart would otherwise hold up the one after it.
	SueltaCerrados();
	const float T = Ahora();
	// Starts are at least 0.1 s apart, and at most one happens per tick.
	if (T - TiempoArranque > 0.1f && !Graficos.IsEmpty())
	{
		bool bArrancado = false;
		for (int32 I = 0; I + 1 < Graficos.Num(); ++I)
		{
			// Looks at neighbours: with states 2, 2, 0 the third chart starts, but with 2, 1, 0 it
			// waits while the second still has requests running.
			if (Terminado(Graficos[I]) && Graficos[I + 1]->EstadoMalla == 0)
			{
				ArrancaGrafico(Graficos[I + 1], T);
				bArrancado = true;
				break;
			}
		}
		// The first chart has no predecessor to wait for, so the loop above never starts it.
		if (!bArrancado && Graficos[0]->EstadoMalla == 0)
		{
			ArrancaGrafico(Graficos[0], T);
		}
	}
	if (T - TiempoPaso > 0.1f && PasoIndicador != -1)
	{
		// One chart per pass. With three charts PasoIndicador goes 0, 1, 2, and the pass that
		// finds 3 enables the grid and ends the step. A missing indicator ends it the same way.
		if (PasoIndicador < Graficos.Num() && IndicadorPendiente)
		{
			Graficos[PasoIndicador]->AnadirIndicador(IndicadorPendiente.get());
			++PasoIndicador;
			TiempoPaso = T;
		}
		else
		{
			Habilita(true);
			PasoIndicador = -1;
		}
	}
	// A staged range waits for the previous chart to have that series.
	const auto Paso = [this, T](int32& Indice, bool bIntradia)
	{
		// TiempoPaso is shared by the indicator and both ranges, so a step taken earlier in this
		// same tick makes the difference 0 and holds this one back to a later tick.
		if (T - TiempoPaso <= 0.05f || Indice == -1)
		{
			return;
		}
		if (Indice >= Graficos.Num())
		{
			Habilita(true);
			Indice = -1;
			return;
		}
		bool bListo = Indice == 0;
		if (!bListo)
		{
			// Indice is at least 1 here, so the previous entry exists. Without a canvas or data it
			// counts as not loaded and the step keeps waiting.
			const UUserWidGrafico* Previo = Graficos[Indice - 1];
			const FDatosGrafico* D = Previo->GrafCanvas ? Previo->GrafCanvas->Motor.Datos : nullptr;
			bListo = D && (bIntradia ? D->IntradiaCargado : D->HistoricoCargado) != 0;
		}
		if (bListo)
		{
			bIntradia ? Graficos[Indice]->PedirIntradia(PeriodoPendiente) : Graficos[Indice]->PedirHistorico(PeriodoPendiente);
			// Moving on right after the request is enough: the next pass checks this chart's
			// loaded flag before asking the following one.
			++Indice;
			TiempoPaso = T;
		}
	};
	Paso(PasoIntradia, true);
	Paso(PasoHistorico, false);
	// Worked out last, so that it sees the starts and steps made in this tick.
	bTicksEveryFrame = HayTrabajo();
}

// Filling, adding and removing.

void UUserWidMalla::SueltaCerrados()
{
	// Removal shifts the later charts down and keeps their order, which the start sequence relies
	// on.
	Graficos.RemoveAll([](const TObjectPtr<UUserWidGrafico>& G) { return !G || G->Cerrado; });
}

void UUserWidMalla::QuitaTodos()
{
	SueltaCerrados();
	// Goes from the end because QuitarGrafico takes the entry out of the array. The 1 skips laying
	// out the cells again for each removal, as all of them go.
	for (int32 I = Graficos.Num() - 1; I >= 0; --I)
	{
		QuitarGrafico(Graficos[I].Get(), 1);
	}
}

void UUserWidMalla::PideListaValores(FString Lista)
{
	CierraAncla(TEXT("MenuMallaPre"));
	QuitaTodos();
	Llamadas.Add(TEXT("PideListaValores ") + Lista);
	// Raised before sending, because EnviaPeticion captures the number that the reply is compared
	// with.
	++Relleno;
	EnviaPeticion(TEXT("/UsersFavoritosUnreal?Tipo=Malla&Merca=") + Lista, 0);
}

// Builds and sends a GET. A relative path gets the server base in front, an absolute address stays
// as it is, and only spaces are escaped, so callers must encode other special characters
// themselves.
void UUserWidMalla::EnviaPeticion(FString Ruta, int32 Canal)
{
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	FHttpModule& Modulo = ModuloRed ? *ModuloRed : (J && J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get());
	FString Url = (UZendavoGameInstance::EsDireccionAbsoluta(Ruta) || J == nullptr ? FString() : J->UrlServidor) + Ruta;
	Url.ReplaceInline(TEXT(" "), TEXT("%20"), ESearchCase::CaseSensitive);
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	// Only channel 0 has a handler; replies on other channels are not looked at.
	if (Canal == 0)
	{
		// The widget may be gone when the reply arrives, hence the weak pointer. The fill number
		// is copied now, so later fills do not change it.
		const TWeakObjectPtr<UUserWidMalla> Yo(this);
		const int32 DeRelleno = Relleno;
		Peticion->OnProcessRequestComplete().BindLambda(
		    [Yo, DeRelleno](FHttpRequestPtr P, FHttpResponsePtr R, bool bConectado)
		    {
			    if (UUserWidMalla* M = Yo.Get())
			    {
				    M->RespuestaLista(P, R, bConectado, DeRelleno);
			    }
		    });
	}
	Peticion->SetURL(Url);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Peticion->ProcessRequest();
}

// Turns a list reply into charts. The text is a count followed by ISIN and market pairs, all
// separated by "[".
void UUserWidMalla::RespuestaLista(FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado, int32 DeRelleno)
{
	// A reply for an earlier fill would mix two lists.
	if (DeRelleno != Relleno)
	{
		return;
	}
	if (!bConectado || !Respuesta.IsValid())
	{
		if (UZendavoGameInstance* J = ShellUtil::GetJuego(this))
		{
			J->MuestraAviso(
			    0, TEXT("Error en Servidor"), TEXT("Se ha producido un error al enviar la configuracion,intentelo de nuevo."), FString());
		}
		return;
	}
	if (Respuesta->GetResponseCode() != 200)
	{
		// The charts of the earlier fill are gone: nothing is left to wait for.
		HabilitaSiNadaEspera();
		return;
	}
	TArray<FString> Partes;
	// Empty pieces are kept; dropping them would shift every later ISIN and market by one place.
	Respuesta->GetContentAsString().ParseIntoArray(Partes, TEXT("["), false);
	const int32 Cuenta = Partes.IsEmpty() ? 0 : UZendavoGameInstance::TextoAEntero(Partes[0]);
	// The count is cut to the complete pairs received: "3[A[B[C" gives four pieces, (4 - 1) / 2 =
	// 1, so one chart is added. A negative count gives 0.
	const int32 Registros = FMath::Clamp(Cuenta, 0, (Partes.Num() - 1) / 2);
	// No value, no chart to start: the grid stays usable.
	if (Registros > 0)
	{
		// Disabled until ArrancaGrafico starts the last chart.
		Habilita(false);
	}
	else
	{
		HabilitaSiNadaEspera();
	}
	for (int32 I = 0; I < Registros; ++I)
	{
		FDatosGrafico Valor;
		Valor.ISIN = Partes[1 + 2 * I].TrimStartAndEnd();
		Valor.Plaza = Partes[2 + 2 * I].TrimStartAndEnd();
		AnadirGrafico(std::move(Valor), FString());
	}
}

// Fills the grid from the stored favourites without a request. Raising Relleno also drops a list
// reply still on its way.
void UUserWidMalla::CargaFavoritos()
{
	CierraAncla(TEXT("MenuMallaPre"));
	QuitaTodos();
	++Relleno;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	if (J == nullptr || J->Favoritos.IsEmpty())
	{
		HabilitaSiNadaEspera();
		return;
	}
	Habilita(false);
	for (const FDatosGrafico& Favorito : J->Favoritos)
	{
		// Only the identifying pair is copied, not the favourite's stored figures.
		FDatosGrafico Valor;
		Valor.ISIN = Favorito.ISIN;
		Valor.Plaza = Favorito.Plaza;
		AnadirGrafico(std::move(Valor), FString());
	}
}

void UUserWidMalla::AnadirGrafico(FDatosGrafico Valor, FString Configuracion)
{
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxInfo"), ESlateVisibility::Collapsed);
	// Closed charts go first, so that they do not take up places against MaxGraficos.
	SueltaCerrados();
	if (Graficos.Num() >= MaxGraficos || GridMalla == nullptr)
	{
		return;
	}
	UClass* Clase =
	    GrafCanvaslassCan ? GrafCanvaslassCan : LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/BlueGrafico.BlueGrafico_C"));
	UUserWidGrafico* Grafico = Clase ? CreateWidget<UUserWidGrafico>(GetWorld(), Clase) : nullptr;
	if (Grafico == nullptr)
	{
		return;
	}
	// Logged before the move below, which may leave Valor empty.
	Llamadas.Add(TEXT("AnadirGrafico ") + Valor.ISIN);
	Grafico->DatosValor = std::move(Valor);
	Grafico->ModoMalla = 1;
	Grafico->MallaPadre = this;
	// Its set-up waits for the grid's turn, and it neither recalculates nor repaints until then.
	Grafico->Construido = 1;
	Grafico->RepintadoSuspendido = 1;
	Grafico->EstadoMalla = 0;
	Grafico->FormatoOscuro = Oscuro;
	Grafico->TamanoTexto = TamanoTexto;
	if (!Configuracion.IsEmpty() && !EsMovil())
	{
		Grafico->DocumentoPendiente = Configuracion;
	}
	if (EsMovil())
	{
		// Looks at the charts already present, as the new one is not in the array yet. If one has
		// not loaded, the grid is blocked until the last chart starts.
		for (const UUserWidGrafico* Otro : Graficos)
		{
			if (Otro && Otro->EstadoMalla != 2)
			{
				Habilita(false);
				break;
			}
		}
	}
	Graficos.Add(Grafico);
	ColocaGrafico(Grafico);
	// The tick may have switched itself off; without this the new chart would stay dormant.
	bTicksEveryFrame = true;
}

void UUserWidMalla::QuitarGrafico(UUserWidGrafico* Grafico, int32 SinColocar)
{
	// A chart that is not in the grid, or was already taken out, is ignored, so a repeated call
	// does no harm.
	if (Grafico == nullptr || !Graficos.Contains(Grafico))
	{
		return;
	}
	Llamadas.Add(FString::Printf(TEXT("QuitarGrafico %s %d"), *Grafico->DatosValor.ISIN, SinColocar));
	if (Grafico->GrafCanvas)
	{
		Grafico->LimpiarIndicadores();
	}
	// Late replies and live quotes find it closed.
	Grafico->Cerrado = true;
	Grafico->RemoveFromParent();
	Graficos.Remove(Grafico);
	if (SinColocar == 0)
	{
		Llamadas.Add(TEXT("ColocaGraficos"));
		AsignaCeldas();
	}
}

void UUserWidMalla::ButCerrar()
{
	Llamadas.Add(TEXT("ButCerrar"));
	QuitaTodos();
}

void UUserWidMalla::PonLista(FString Nombre) { Llamadas.Add(TEXT("PonLista ") + Nombre); }

void UUserWidMalla::OcultaCabecera3d() { ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed); }

void UUserWidMalla::ButAdd()
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/WidgetBuscarValor.WidgetBuscarValor_C"));
	UUserWidBuscar* Buscar = Clase && GetWorld() ? CreateWidget<UUserWidBuscar>(GetWorld(), Clase) : nullptr;
	if (Buscar == nullptr)
	{
		return;
	}
	// The search window needs its owner before it is shown, to know which grid it was opened from.
	Buscar->DuenoMalla = this;
	const UZendavoGameInstance* J = ShellUtil::GetJuego(this);
	AHUDZendavo* Hud = J ? J->HUD.Get() : nullptr;
	// On mobile it goes into the HUD's box; on desktop, or without a HUD, straight to the
	// viewport.
	if (EsMovil() && Hud)
	{
		Hud->MuestraEnCaja(Buscar);
	}
	else
	{
		Buscar->AddToViewport(0);
	}
}

void UUserWidMalla::ButConfiMalla()
{
	UClass* Clase = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/DialogoBorrarCambiar.DialogoBorrarCambiar_C"));
	UWorld* Mundo = GetWorld();
	// No dialog is made without a parent window, since that window is what gets renamed.
	UUserWidDialogoBorrarModi* Dialogo =
	    Clase && Mundo && VentanaPadre ? Cast<UUserWidDialogoBorrarModi>(CreateWidget<UUserWidget>(Mundo, Clase)) : nullptr;
	if (Dialogo)
	{
		Dialogo->AbrirRenombrarMalla(VentanaPadre);
		Dialogo->AddToViewport(0);
	}
}

// Reads the panel rather than Graficos, so the order is that of the cells. Closed charts that are
// still children are skipped.
TArray<UUserWidGrafico*> UUserWidMalla::GraficosEnOrden() const
{
	TArray<UUserWidGrafico*> Lista;
	if (GridMalla)
	{
		for (int32 I = 0; I < GridMalla->GetChildrenCount(); ++I)
		{
			UUserWidGrafico* G = Cast<UUserWidGrafico>(GridMalla->GetChildAt(I));
			if (G && !G->Cerrado)
			{
				Lista.Add(G);
			}
		}
	}
	return Lista;
}

// Live quotes.

void UUserWidMalla::ActualizaValor(FDatosGrafico Cotizacion)
{
	Llamadas.Add(TEXT("ActualizaValor ") + Cotizacion.ISIN);
	for (UUserWidGrafico* G : GraficosEnOrden())
	{
		if (!G->GrafCanvas)
		{
			continue;
		}
		const FGraficoMotor& M = G->GrafCanvas->Motor;
		// Both ISIN and market must match, ignoring case, as one ISIN can be quoted on several
		// markets. Several charts of the same value are all updated.
		if (M.ISIN.Equals(Cotizacion.ISIN, ESearchCase::IgnoreCase) && M.Plaza.Equals(Cotizacion.Plaza, ESearchCase::IgnoreCase))
		{
			// The day's volume stays 64-bit; the book's volumes are 32-bit in the engine.
			const auto V32 = [](int64 V) { return static_cast<int32>(FMath::Clamp<int64>(V, 0, std::numeric_limits<int32>::max())); };
			// The clamp turns a book volume of 3,000,000,000 into 2,147,483,647 instead of letting
			// it wrap to a negative number.
			G->ActualizarCotizacion(Cotizacion.Ultimo, Cotizacion.Volumen, Cotizacion.FechaHora, Cotizacion.Maximo, Cotizacion.Minimo,
			    Cotizacion.Venta, V32(Cotizacion.VentaVolumen), Cotizacion.Compra, V32(Cotizacion.CompraVolumen));
		}
		// Outside the match above: the market panel gets the quotes of other values too.
		if (G->GraficoInfor && G->GraficoInfor->Mercado)
		{
			G->GraficoInfor->Mercado->ActualizaValor(Cotizacion);
		}
	}
}
