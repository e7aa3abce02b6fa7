#include "ChartWindows/UserWidGrafico.h"

#include "Chart/DatosDibujo.h"
#include "Chart/GraficoCanvas.h"
#include "Chart/GraficoIndicador.h"
#include "Chart/GraficoStockActor.h"
#include "ChartWindows/UserWidGraficoInfor.h"
#include "ChartWindows/UserWidgetVetana.h"
#include "Engine/GameFramework/World.h"
#include "Http/HttpModule.h"
#include "Market/UserWidMercadoRow.h"
#include "Render2D/Texture2D.h"
#include "Session/ZendavoGameInstance.h"
#include "Shell/HUDZendavo.h"
#include "Shell/ShellUtil.h"
#include "UMG/Panels.h"
#include "UMG/UMG.h"

#include <limits>

IMPLEMENT_KALV_CLASS(UUserWidGrafico)
{
	KPROP(DatosValor);
	KPROP(GraficoInfor);
	KPROP(GrafCanvas);
	KPROP(CanvasArray);
	KFUNC(ButCerrar);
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
	KFUNC(ComboTiempo);
	KFUNC(SelectTiempo);
	KFUNC(SelectLinea);
	KFUNC(ButListaLineas1);
	KFUNC(ButAplicar);
	KFUNC(ButListaIndi);
	KFUNC(ButInfo);
	KFUNC(ButListaTiempo);
	KFUNC(ButListaLineas);
	KFUNC(ButListaConfi);
	KFUNC(ButListaDibujo);
	KFUNC(ButCompartir);
	KFUNC(ButConfigurar);
	KFUNC(ButFullSize);
	KFUNC(ButGrafico);
	KFUNC(ButDark);
	KFUNC(ButLArge);
	KFUNC(CompartirConfiguracion);
	KFUNC(CerrarMenuConfi);
	KFUNC(CerrarMenuCompartir);
	KFUNC(PonerTamanoTexto);
	KFUNC(VerMenuPrincipal);
	KFUNC(ActivarModoMalla);
	KFUNC(DesactivarModoMalla);
	KFUNC(OnMouseWh);
}

const UUserWidGrafico::FBotonPeriodo UUserWidGrafico::BotonesPeriodo[NumBotonesPeriodo] = {
    {TEXT("But1h"), TEXT("TextBlock1H"), true, 1000, nullptr},
    {TEXT("But1d"), TEXT("TextBlock1D"), true, 1, TEXT("1D")},
    {TEXT("But2d"), TEXT("TextBlock2D"), true, 2, TEXT("2D")},
    {TEXT("But5d"), TEXT("TextBlock5D"), true, 5, TEXT("5D")},
    {TEXT("But15d"), TEXT("TextBlock15D"), true, 15, TEXT("15D")},
    {TEXT("But30d"), TEXT("TextBlock30D"), true, 30, TEXT("30D")},
    {TEXT("But60d"), TEXT("TextBlock60D"), true, 60, TEXT("60D")},
    {TEXT("But6M"), TEXT("TextBlock6M"), false, 6, TEXT("6M")},
    {TEXT("ButA"), TEXT("TextBlockA"), false, 1, TEXT("A")},
    {TEXT("But1A"), TEXT("TextBlock1A"), false, 12, TEXT("1A")},
    {TEXT("But2A"), TEXT("TextBlock2A"), false, 24, TEXT("2A")},
    {TEXT("But5A"), TEXT("TextBlock5A"), false, 60, TEXT("5A")},
    {TEXT("But10A"), TEXT("TextBlock10A"), false, 120, TEXT("10A")},
    {TEXT("ButALL"), TEXT("TextBlockALL"), false, 1000, TEXT("ALL")},
};

void UUserWidGrafico::NativeOnInitialized()
{
	Super::NativeOnInitialized();
	GraficoInfor = Cast<UUserWidGraficoInfor>(GetWidgetFromName(TEXT("GraficoInfor")));
	if (GraficoInfor)
	{
		GraficoInfor->Grafico = this;
	}
}

namespace
{
	bool EsAbsoluta(const FString& Ruta) { return Ruta.StartsWith(TEXT("http://")) || Ruta.StartsWith(TEXT("https://")); }

	// Kinds that hold the waiting state until they complete.
	bool EsDeDatos(int32 Tipo) { return (Tipo >= 0 && Tipo <= 3) || Tipo == 52 || Tipo == 60 || Tipo == 62; }

	bool MercadoDelServicio(const FString& Plaza) { return Plaza == TEXT("65") || Plaza == TEXT("67"); }

	// Adds a child that fills the named vertical box of a widget.
	bool Rellena(UUserWidget* Dueno, const TCHAR* Caja, UWidget* Hijo)
	{
		UVerticalBox* Box = Dueno ? Cast<UVerticalBox>(Dueno->GetWidgetFromName(Caja)) : nullptr;
		if (!Box || !Hijo)
		{
			return false;
		}
		if (UVerticalBoxSlot* Slot = Box->AddChildToVerticalBox(Hijo))
		{
			Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		}
		return true;
	}
}

void UUserWidGrafico::CreaCanvas()
{
	UClass* ClaseSplit = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/SplitGrafico.SplitGrafico_C"));
	UClass* ClaseCanvas = LoadClass<UUserWidget>(nullptr, TEXT("/Game/Geometry/Meshes/GraficoCanvas.GraficoCanvas_C"));
	UUserWidget* Split = ClaseSplit ? CreateWidget<UUserWidget>(GetWorld(), ClaseSplit) : nullptr;
	UGraficoCanvas* Canvas = ClaseCanvas ? Cast<UGraficoCanvas>(CreateWidget<UUserWidget>(GetWorld(), ClaseCanvas)) : nullptr;
	if (!Split || !Canvas || !Rellena(this, TEXT("VerticalBoxSplit"), Split) || !Rellena(Split, TEXT("VerticalBoxCanvas"), Canvas))
	{
		UE_LOG(LogTemp, Error, TEXT("Chart pane: the splitter or the chart canvas layout is missing"));
		return;
	}
	Divisor = Split;
	CajaLista = Split->GetWidgetFromName(TEXT("VerticalBoxLista"));
	CajaCotiza = GetWidgetFromName(TEXT("HorizontalBoxCotiza"));
	GrafCanvas = Canvas;
	Canvas->Grafico = this;
	Canvas->EnlazaBotones();
}

void UUserWidGrafico::CopiaDefectos()
{
	UZendavoGameInstance* J = Juego();
	if (!J || !GrafCanvas)
	{
		return;
	}
	FGraficoDefectoDef& G = J->GraficoDefecto;
	for (int32* Campo :
	    {&G.MostrarAlarmas, &G.MostrarCarteras, &G.VerPivotsPoint, &G.MostrarSoportes, &G.MostrarUltimo, &G.MostrarPosiciones})
	{
		if (*Campo == -1)
		{
			*Campo = 1;
		}
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	M.AjustoDividendos = G.GraficoAjustadoDividendo;
	M.TipoGrafico = G.TipoGrafico;
	M.MostrarAlarmas = G.MostrarAlarmas;
	M.MostrarCarteras = G.MostrarCarteras;
	M.MostrarPrimer = G.MostrarPrimer;
	M.VerPivotsPoint = G.VerPivotsPoint;
	M.MostrarSoportes = G.MostrarSoportes;
	M.MostrarUltimo = G.MostrarUltimo;
	M.VeoCotizacion = G.VeoCotizacion;
	M.FormatoDark = G.FormatoDark;
	M.FormatoLarge = G.FormatoLarge;
	M.MostrarPosiciones = G.MostrarPosiciones;
}

// The canvases' engines own the indicators and release them with the canvases.
UUserWidGrafico::~UUserWidGrafico() = default;

UZendavoGameInstance* UUserWidGrafico::Juego() const { return ShellUtil::GetJuego(this); }

void UUserWidGrafico::NativeConstruct()
{
	Super::NativeConstruct();
	Llamadas.Add(TEXT("PideCotizacion ") + DatosValor.ISIN);
	if (Construido == 0)
	{
		TamanoInicial = FVector2D(990, 520);
		DesplazamientoGrafico = FVector2D(0, 0);
		if (!GrafCanvas)
		{
			CreaCanvas();
			CopiaDefectos();
			EnlazaBotonesPane();
			// Scaled once, with the canvas: a second construction must not scale again.
			if (GrafCanvas)
			{
				FGraficoMotor& M = GrafCanvas->Motor;
				M.EscalaTexto = Escala();
				M.AnchoEscala = static_cast<int32>(static_cast<float>(M.AnchoEscala) * Escala());
				M.MargenSuperior = static_cast<int32>(static_cast<float>(M.MargenSuperior) * Escala());
			}
		}
		if (GrafCanvas)
		{
			GrafCanvas->Grafico = this;
			if (UWidget* Circulo = GrafCanvas->GetWidgetFromName(TEXT("CircularEspera")))
			{
				CircularEspera = Circulo;
				Circulo->SetVisibility(PeticionesEnCurso > 0 ? ESlateVisibility::Visible : ESlateVisibility::Hidden);
			}
		}
		if (!EsMovil())
		{
			ShellUtil::Visibilidad(this, TEXT("ButFullSize"), ESlateVisibility::Collapsed);
		}
		ShellUtil::Visibilidad(this, TEXT("BoxCabecera3d"), ESlateVisibility::Collapsed);
		ShellUtil::Visibilidad(this, TEXT("ButAplicar1"), ESlateVisibility::Collapsed);
		if (ActorGrafico.IsValid())
		{
			ShellUtil::Visibilidad(this, TEXT("ButAplicar1"), ESlateVisibility::Visible);
			PonerDatos(DatosValor, ActorGrafico.Get());
		}
		else if (!DatosValor.ISIN.IsEmpty())
		{
			PedirCotizacion();
		}
		if (UZendavoGameInstance* J = Juego(); J && J->ConfiguracionDefecto != 0 && !ModoForo && !J->ConfiguracionXML.IsEmpty())
		{
			ConfiguracionPendiente = J->ConfiguracionXML;
		}
		if (ModoInicio)
		{
			for (const TCHAR* Nombre : {TEXT("ButLArge"), TEXT("ButDark"), TEXT("ButCerrarr")})
			{
				ShellUtil::Visibilidad(this, Nombre, ESlateVisibility::Collapsed);
			}
			if (UTextBlock* Nombre = ShellUtil::Hijo<UTextBlock>(this, TEXT("TextNombre")))
			{
				FSlateFontInfo Fuente = Nombre->GetFont();
				Fuente.Size = 14;
				Nombre->SetFont(Fuente);
			}
			if (GrafCanvas)
			{
				GrafCanvas->Motor.TipoGrafico = 4;
			}
		}
		// The layout's item is only a placeholder until the engine has its type.
		PonerComboTipo();
		if (UScrollBox* Tiempo = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollBoxTiempo")))
		{
			Tiempo->ScrollToEnd();
		}
	}
	if (ModoMalla)
	{
		AplicaModoMalla();
	}
	bTicksEveryFrame = false;
}

void UUserWidGrafico::EnlazaBotonesPane()
{
	struct FEnlace
	{
		const TCHAR* Boton;
		const TCHAR* Funcion;
	};
	static const FEnlace Enlaces[] = {{TEXT("ButCerrarr"), TEXT("ButCerrar")}, {TEXT("ButAplicar1"), TEXT("ButAplicar")},
	    {TEXT("ButListaIndi"), TEXT("ButListaIndi")}, {TEXT("But1h"), TEXT("OnBut1H")}, {TEXT("But1d"), TEXT("OnBut1D")},
	    {TEXT("But2d"), TEXT("OnBut2D")}, {TEXT("But5d"), TEXT("OnBut5D")}, {TEXT("But15d"), TEXT("OnBut15D")},
	    {TEXT("But30d"), TEXT("OnBut30D")}, {TEXT("But60d"), TEXT("OnBut60D")}, {TEXT("But6M"), TEXT("OnBut6M")},
	    {TEXT("ButA"), TEXT("OnButA")}, {TEXT("But1A"), TEXT("OnBut1A")}, {TEXT("But2A"), TEXT("OnBut2A")},
	    {TEXT("But5A"), TEXT("OnBut5A")}, {TEXT("But10A"), TEXT("OnBut10A")}, {TEXT("ButALL"), TEXT("OnButALL")},
	    {TEXT("ButInfo"), TEXT("ButInfo")}, {TEXT("ButListaTiempo"), TEXT("ButListaTiempo")},
	    {TEXT("ButListaLineas"), TEXT("ButListaLineas")}, {TEXT("ButListaConfi"), TEXT("ButListaConfi")},
	    {TEXT("ButListaDibujo"), TEXT("ButListaDibujo")}, {TEXT("ButCompartir"), TEXT("ButCompartir")},
	    {TEXT("ButConfigurar"), TEXT("ButConfigurar")}, {TEXT("ButFullSize"), TEXT("ButFullSize")},
	    {TEXT("ButListaLineas1"), TEXT("ButListaLineas1")}, {TEXT("ButGrafico"), TEXT("ButGrafico")}};
	for (const FEnlace& E : Enlaces)
	{
		ShellUtil::EnlazaBoton(this, E.Boton, this, E.Funcion);
	}
	// The theme and text buttons keep the default cursor.
	for (const FEnlace& E : {FEnlace{TEXT("ButDark"), TEXT("ButDark")}, FEnlace{TEXT("ButLArge"), TEXT("ButLArge")}})
	{
		if (UButton* Boton = ShellUtil::Hijo<UButton>(this, E.Boton))
		{
			FOnButtonClickedEvent::FDelegate Enlace;
			Enlace.BindUFunction(this, FName(E.Funcion));
			Boton->OnClicked.AddUnique(Enlace);
		}
	}
}

void UUserWidGrafico::AplicaModoMalla()
{
	MenuVisible = 0;
	ShellUtil::Visibilidad(this, TEXT("BoxMenuPrin"), ESlateVisibility::Collapsed);
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxAbajo"), ESlateVisibility::Collapsed);
	for (const TCHAR* Nombre : {TEXT("Border3d"), TEXT("BorderSepa")})
	{
		if (UWidget* W = ShellUtil::Hijo(this, Nombre); W && W->Slot)
		{
			if (UAlignedPanelSlot* Ranura = Cast<UAlignedPanelSlot>(W->Slot))
			{
				Ranura->SetPadding(FMargin(1));
			}
		}
	}
	if (UBorder* Sepa = ShellUtil::Hijo<UBorder>(this, TEXT("BorderSepa")))
	{
		Sepa->SetBrushColor(FLinearColor(FColor::FromHex(FormatoOscuro ? TEXT("ccccccFF") : TEXT("444444FF"))));
	}
	if (FilaCotizacion && FilaCotizacion->ButQuitar)
	{
		FilaCotizacion->ButQuitar->SetVisibility(ESlateVisibility::Visible);
	}
}

bool UUserWidGrafico::EsMovil() const
{
	const UZendavoGameInstance* J = Juego();
	return J && (J->Mobile || J->EsMovil);
}

float UUserWidGrafico::Escala() const
{
	const UZendavoGameInstance* J = Juego();
	return J && J->EscalaActual > 0.0f ? J->EscalaActual : 1.0f;
}

float UUserWidGrafico::AhoraMundo() const
{
	const UWorld* Mundo = GetWorld();
	return Mundo ? static_cast<float>(Mundo->GetTimeSeconds()) : 0.0f;
}

void UUserWidGrafico::PedirCotizacion()
{
	if (GrafCanvas)
	{
		GrafCanvas->Motor.ISIN = DatosValor.ISIN;
		GrafCanvas->Motor.Plaza = DatosValor.Plaza;
	}
	EnviarPeticion(RutaPeticion(PeticionValor), PeticionValor);
}

FString UUserWidGrafico::RutaPeticion(int32 Tipo) const
{
	const FDatosGrafico& D = GrafCanvas && GrafCanvas->Motor.Datos && Tipo != PeticionValor ? *GrafCanvas->Motor.Datos : DatosValor;
	const FString& ISIN = Tipo == PeticionValor || !GrafCanvas ? D.ISIN : GrafCanvas->Motor.ISIN;
	const FString& Plaza = Tipo == PeticionValor || !GrafCanvas ? D.Plaza : GrafCanvas->Motor.Plaza;
	if (!ShellUtil::EsCodigo(ISIN) || !ShellUtil::EsCodigo(Plaza))
	{
		return FString();
	}
	const FString I = FPlatformHttp::UrlEncode(ISIN);
	const FString P = FPlatformHttp::UrlEncode(Plaza);
	switch (Tipo)
	{
	case PeticionValor: return TEXT("/ValoresPidoUnreal?Tipo=U&ISIN=") + I + TEXT("&Plaza=") + P;
	case PeticionHistorico: return TEXT("/GrafHisto/GrH") + I + P + TEXT(".html");
	case PeticionIntradia:
		return MercadoDelServicio(Plaza) ? TEXT("/DatosIntradia.aspx?ISIN=") + I + TEXT("&Plaza=") + P
		                                 : TEXT("/GrafIntraPruNu/GrINu") + I + P + TEXT(".html");
	case PeticionIntradiaDias: return TEXT("/GrafIntraHis/InTodNew") + I + P + TEXT(".html");
	default: return FString();
	}
}

bool UUserWidGrafico::EnviarPeticion(FString Ruta, int32 Tipo)
{
	UZendavoGameInstance* J = Juego();
	if (Ruta.IsEmpty() || !J)
	{
		UE_LOG(LogTemp, Warning, TEXT("Chart pane: no request of kind %d for \"%s\""), Tipo, *DatosValor.ISIN);
		return false;
	}
	if (!EsAbsoluta(Ruta))
	{
		const bool bServicio = Tipo == PeticionIntradia && Ruta.StartsWith(TEXT("/DatosIntradia.aspx"));
		const bool bWeb = Tipo == PeticionHistorico || Tipo == PeticionIntradiaDias || (Tipo == PeticionIntradia && !bServicio);
		Ruta = (bServicio ? J->UrlIntradia : bWeb ? J->UrlWeb : J->UrlServidor) + Ruta;
	}
	if (Tipo == PeticionValor)
	{
		Ruta += J->Personaje.TrEsp == 1 ? TEXT("&hif=1") : TEXT("&hif=0");
	}
	FHttpModule& Modulo = J->ModuloHttp ? *J->ModuloHttp : FHttpModule::Get();
	const TSharedRef<IHttpRequest> Peticion = Modulo.CreateRequest();
	const bool bDatos = EsDeDatos(Tipo);
	if ((Tipo >= PeticionValor && Tipo <= PeticionIntradiaDias) || bDatos)
	{
		const FString ISIN = GrafCanvas ? GrafCanvas->Motor.ISIN : DatosValor.ISIN;
		const FString Plaza = GrafCanvas ? GrafCanvas->Motor.Plaza : DatosValor.Plaza;
		Peticion->OnProcessRequestComplete().BindWeakLambda(this,
		    [this, Tipo, bDatos, ISIN, Plaza](FHttpRequestPtr, FHttpResponsePtr Respuesta, bool bConectado)
		    {
			    // Waiting ends with the last request, whatever became of it.
			    if (bDatos)
			    {
				    TerminaEspera();
			    }
			    const bool bRespuesta = bConectado && Respuesta.IsValid();
			    const int32 Estado = bRespuesta ? Respuesta->GetResponseCode() : 0;
			    const FString Cuerpo = bRespuesta ? Respuesta->GetContentAsString() : FString();
			    // A reply for a value the pane no longer shows changes nothing.
			    const bool bVigente = !GrafCanvas || (GrafCanvas->Motor.ISIN == ISIN && GrafCanvas->Motor.Plaza == Plaza);
			    if (bRespuesta && !bVigente)
			    {
				    return;
			    }
			    switch (Tipo)
			    {
			    case PeticionValor: RespuestaValor(Cuerpo, Estado, bRespuesta); break;
			    case PeticionHistorico: RespuestaHistorico(Cuerpo, Estado, bRespuesta); break;
			    case PeticionIntradia: RespuestaIntradia(Cuerpo, Estado, bRespuesta); break;
			    case PeticionIntradiaDias: RespuestaIntradiaDias(Cuerpo, Estado, bRespuesta); break;
			    default: break;
			    }
		    });
	}
	if (bDatos)
	{
		EmpiezaEspera();
	}
	Peticion->SetURL(Ruta);
	Peticion->SetVerb(TEXT("GET"));
	Peticion->SetHeader(TEXT("User-Agent"), TEXT("X-UnrealEngine-Agent"));
	Peticion->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
	Peticion->ProcessRequest();
	return true;
}

void UUserWidGrafico::EmpiezaEspera()
{
	++PeticionesEnCurso;
	Esperando = 1;
	VerEspera(true);
}

void UUserWidGrafico::TerminaEspera()
{
	PeticionesEnCurso = FMath::Max(0, PeticionesEnCurso - 1);
	if (PeticionesEnCurso == 0)
	{
		Esperando = 0;
		VerEspera(false);
	}
}

void UUserWidGrafico::VerEspera(bool bVisible)
{
	if (CircularEspera)
	{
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

bool UUserWidGrafico::SerieUtilizable(int32 Estado, bool bRespuesta) const
{
	if (!bRespuesta)
	{
		AvisoSinRespuesta();
		return false;
	}
	return Estado == 200 && GrafCanvas && GrafCanvas->Motor.Datos;
}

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
		M.Datos->FechaInicio = Vista.FechaInicio;
		M.Datos->Intervalo = Vista.Intervalo;
	}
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

void UUserWidGrafico::PonerDatos(FDatosGrafico Registro, AGraficoStockActor* Objeto)
{
	Llamadas.Add(TEXT("PonerDatos ") + Registro.ISIN);
	if (Objeto)
	{
		ActorGrafico = Objeto;
	}
	if (!GrafCanvas)
	{
		DatosValor = Registro;
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	if (!M.Datos)
	{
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
	if (!Objeto || ValorCambiado)
	{
		if (Registro.Historico == 0)
		{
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
		M.ISIN = Registro.ISIN;
		M.Plaza = Registro.Plaza;
		if (!DocumentoPendiente.IsEmpty())
		{
			CargarXml(DocumentoPendiente);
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
				EnviarPeticion(RutaPeticion(Tipo), Tipo);
			}
		}
		else if (!VentanaPadre || VentanaPadre->Geometria.IsMaxiMini != 2)
		{
			CargarXml(ConfiguracionPendiente);
			ConfiguracionPendiente.Reset();
			IndicadoresPuestos = 1;
		}
	}
	const int32 TipoFila = Objeto ? 3 : 2;
	if (Construido && FilaCotizacion)
	{
		FilaCotizacion->Anterior = Registro.Anterior;
		FilaCotizacion->FechaHora = Registro.FechaHora;
		FilaCotizacion->Dueno = this;
		FilaCotizacion->TipoFila = TipoFila;
		FilaCotizacion->Inicia(Registro);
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
			F.Anterior = Registro.Anterior;
			F.FechaHora = Registro.FechaHora;
			F.Dueno = this;
			F.TipoFila = TipoFila;
			F.FormatoDark = M.FormatoDark;
			F.VeoCotizacion = M.VeoCotizacion;
			if (ModoInicio)
			{
				F.VeoCotizacion = 0;
				M.MostrarSoportes = 0;
				M.MostrarPrimer = 0;
				M.MostrarUltimo = 0;
			}
			else if (ModoForo)
			{
				F.VeoCotizacion = 1;
			}
			F.AplicaDisposicion(F.VeoCotizacion, 1);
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
		DatosValor = Registro;
		Construido = 1;
	}
	M.ISIN = Registro.ISIN;
	M.Plaza = Registro.Plaza;
	if (CanvasArray.IsEmpty() && !IndicadoresPuestos)
	{
		PonerIndicadoresDefecto();
	}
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
		const int32 Esquema = ModoInicio || ActorGrafico.IsValid() ? 0 : 3;
		Arriba->SetBrushColor(FLinearColor(J->ColorCambio(DatosValor.Ultimo, DatosValor.Anterior, Esquema)));
	}
}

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
			B->Lineas[1].Visible = false;
			B->Lineas[2].Visible = false;
		}
	}
	IndicadoresPuestos = 1;
}

void UUserWidGrafico::CargarXml(const FString& Documento) { Llamadas.Add(TEXT("CargarXml ") + FString::FromInt(Documento.Len())); }

void UUserWidGrafico::PedirValor(const FDatosGrafico& Registro)
{
	if (GrafCanvas)
	{
		FGraficoMotor& M = GrafCanvas->Motor;
		if (FDatosGrafico* D = M.Datos)
		{
			if (D->Historico == 0 && D->VariosDias == 0)
			{
				D->FechaInicio = FDateTime(1900, 1, 1, 9);
			}
			D->VariosDias = 0;
			D->IntradiaCargado = 0;
			D->HistoricoCargado = 0;
			D->Intradia.Reset();
			D->Diarias.Reset();
		}
		M.ISIN = Registro.ISIN;
		M.Plaza = Registro.Plaza;
	}
	ValorCambiado = 1;
	DatosValor.ISIN = Registro.ISIN;
	DatosValor.Plaza = Registro.Plaza;
	EnviarPeticion(RutaPeticion(PeticionValor), PeticionValor);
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
	const int32 Pendiente = PeriodoPendiente;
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
		SinIntradiaHoy = true;
		EnviarPeticion(RutaPeticion(PeticionIntradiaDias), PeticionIntradiaDias);
		return;
	}
	if (PeriodoPendiente)
	{
		if (DiasPendientes > 1)
		{
			EnviarPeticion(RutaPeticion(PeticionIntradiaDias), PeticionIntradiaDias);
			return;
		}
		M.PreparaIntradia(FMath::Max(1, DiasPendientes));
		PeriodoPendiente = 0;
	}
	if (IntervaloPendiente)
	{
		M.Datos->Intervalo = IntervaloPendiente;
		IntervaloPendiente = 0;
	}
	if (!RepintadoSuspendido)
	{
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
		M.PreparaIntradia(2);
	}
	RecalcularIndicadores();
	Repintar();
}

void UUserWidGrafico::Refresca()
{
	if (GrafCanvas && GrafCanvas->Motor.Datos && !RepintadoSuspendido)
	{
		GrafCanvas->Motor.Recalcula(0);
	}
	PonerTextoTiempo();
	RecalcularIndicadores();
	Repintar();
}

void UUserWidGrafico::RecalcularIndicadores()
{
	if (Esperando || !GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	Llamadas.Add(TEXT("RecalcularIndicadores"));
	FGraficoMotor& M = GrafCanvas->Motor;
	// Every indicator reads the engine's bars in place: nothing changes them until all are done.
	const TArray<FBarraGrafico>& Barras = M.Barras;
	const auto Calcula = [&M, &Barras](FGraficoIndicador* Indicador, FPosicionesSerie& Posiciones)
	{
		if (Indicador)
		{
			Indicador->Datos = M.Datos;
			Indicador->Posiciones = &Posiciones;
			Indicador->Calcula(Barras);
			Indicador->Posiciones = nullptr;
		}
	};
	M.PosicionesBarras.Mide(Barras, M.Datos);
	for (FGraficoIndicador* Indicador : M.Indicadores)
	{
		Calcula(Indicador, M.PosicionesBarras);
	}
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel && !Panel->Motor.Indicadores.IsEmpty() && !Barras.IsEmpty())
		{
			Calcula(Panel->Motor.Indicadores[0], M.PosicionesBarras);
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
		PeriodoPendiente = Codigo;
	}
	EnviarPeticion(RutaPeticion(PeticionHistorico), PeticionHistorico);
}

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
			D.FechaInicio = FDateTime(1900, 1, 1, 9);
		}
		else if (Codigo != 0)
		{
			PeriodoPendiente = Codigo;
		}
		EnviarPeticion(RutaPeticion(PeticionIntradia), PeticionIntradia);
		return;
	}
	if (!bVarios)
	{
		if (Codigo != 1 && Codigo != 1000)
		{
			PeriodoPendiente = Codigo;
			EnviarPeticion(RutaPeticion(PeticionIntradiaDias), PeticionIntradiaDias);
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

void UUserWidGrafico::ActualizarCotizacion(float Ultimo, int32 Volumen, FDateTime Hora, float Maximo, float Minimo, float Venta,
    int32 VolumenVenta, float Compra, int32 VolumenCompra)
{
	Llamadas.Add(FString::Printf(TEXT("ActualizarCotizacion %.4f %d"), Ultimo, Volumen));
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
	const int64 Minutos = (Ahora - HoraUltimaRespuesta).GetTicks() / 600000000LL;
	if (Minutos < 11)
	{
		const int32 Cambio = M.ActualizaTick(Ultimo, Volumen, Hora, Maximo, Minimo, Venta, VolumenVenta, Compra, VolumenCompra);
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
		M.Datos->FechaHora = Hora;
		M.Datos->Volumen = Volumen;
		RecargarIntradia();
	}
	HoraUltimaRespuesta = Ahora;
	if (Hora <= DatosValor.FechaHora)
	{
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

bool UUserWidGrafico::RecibeCotizacion(const FDatosGrafico& Cotizacion)
{
	// One ISIN may trade on several markets, each with its own prices.
	if (Cotizacion.ISIN != DatosValor.ISIN || Cotizacion.Plaza != DatosValor.Plaza)
	{
		return false;
	}
	// The receiver takes 32-bit volumes: a larger one reads as the largest it holds.
	const auto V32 = [](int64 V)
	{ return static_cast<int32>(FMath::Clamp<int64>(V, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max())); };
	ActualizarCotizacion(Cotizacion.Ultimo, V32(Cotizacion.Volumen), Cotizacion.FechaHora, Cotizacion.Maximo, Cotizacion.Minimo,
	    Cotizacion.Venta, V32(Cotizacion.VentaVolumen), Cotizacion.Compra, V32(Cotizacion.CompraVolumen));
	return true;
}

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
		PeriodoPendiente = 100;
		EnviarPeticion(RutaPeticion(PeticionIntradia), PeticionIntradia);
	}
}

void UUserWidGrafico::CargarGraficoCompartido(int32 Id) { Llamadas.Add(FString::Printf(TEXT("CargarGraficoCompartido %d"), Id)); }

void UUserWidGrafico::GuardarDefecto() { Llamadas.Add(TEXT("GuardarDefecto")); }

FString UUserWidGrafico::GuardarXml(FString Nombre, int32 Indice, int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("GuardarXml %d %d"), Indice, Modo));
	return ConfiguracionGuardada;
}

int32 UUserWidGrafico::Veces(const FString& Nombre) const
{
	int32 N = 0;
	for (const FString& L : Llamadas)
	{
		N += L == Nombre || L.StartsWith(Nombre + TEXT(" "));
	}
	return N;
}

void UUserWidGrafico::Repintar()
{
	Llamadas.Add(TEXT("Repintar"));
	if (Ocupado || RepintadoSuspendido || Esperando || !GrafCanvas)
	{
		return;
	}
	if (GrafCanvas->Pintando == 1)
	{
		// A second request while one is pending also lifts a suspension left behind.
		RepintadoSuspendido = 0;
		return;
	}
	FGraficoMotor& Principal = GrafCanvas->Motor;
	// With nothing to paint yet no repaint is left pending, so the first one with data goes through.
	if (!Principal.Datos)
	{
		return;
	}
	GrafCanvas->Pintando = 1;
	++Repintados;
	const auto Pide = [](UGraficoCanvas* C)
	{
		for (UCanvasRenderTarget2D* T : {C->CanvasGrafico.Get(), C->CanvasRender.Get(), C->CanvasRenderBorderTop.Get()})
		{
			if (T)
			{
				T->UpdateResource();
			}
		}
	};
	Pide(GrafCanvas);
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel)
		{
			Panel->Motor.Datos = Principal.Datos;
			Pide(Panel);
		}
	}
}

void UUserWidGrafico::Recalcular(int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("Recalcular %d"), Modo));
	if (!Ocupado && !RepintadoSuspendido && GrafCanvas && GrafCanvas->Motor.Datos)
	{
		EstadoMalla = 2;
		// Mode 0 also recomputes every indicator.
		GrafCanvas->Motor.Recalcula(Modo);
		if (Modo == 0)
		{
			PonerTextoTiempo();
		}
	}
}

void UUserWidGrafico::QuitarFilaIndicador(UGraficoCanvas* Canvas)
{
	Llamadas.Add(TEXT("QuitarFilaIndicador"));
	if (!Canvas || !CanvasArray.Contains(Canvas))
	{
		return;
	}
	if (!Canvas->Motor.Indicadores.IsEmpty())
	{
		SueltaIndicador(Canvas->Motor.Indicadores[0]);
	}
	CanvasArray.Remove(Canvas);
	Canvas->RemoveFromParent();
	Canvas->LimpiaDibujos();
	Canvas->Motor.LiberaIndicadores();
	RepartePaneles();
	if (CanvasArray.IsEmpty() && Divisor)
	{
		ShellUtil::Visibilidad(Divisor, TEXT("VerticalBoxIndicadores"), ESlateVisibility::Collapsed);
	}
	RehacerListaIndicadores();
}

void UUserWidGrafico::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	if (!Construido || !Divisor || !GrafCanvas)
	{
		return;
	}
	if (CajaLista && GraficoInfor)
	{
		const FVector2D Tamano = CajaLista->GetCachedGeometry().GetLocalSize();
		if (Tamano.Y != 0.0 && Tamano != TamanoLista)
		{
			TamanoLista = Tamano;
			GraficoInfor->AjustaTamano(static_cast<float>(Tamano.X), static_cast<float>(Tamano.Y));
		}
	}
	if (CajaCotiza && FilaCotizacion)
	{
		const int32 Ancho = static_cast<int32>(CajaCotiza->GetCachedGeometry().GetLocalSize().X);
		if (Ancho != 0 && Ancho != FilaCotizacion->AnchoReferencia)
		{
			FilaCotizacion->AjustaTamano(Ancho, 0, 1);
		}
	}
	bool bCambio = false;
	const auto Mide = [this, &bCambio](UGraficoCanvas* Canvas)
	{
		const FVector2D Tamano = Canvas->GetCachedGeometry().GetLocalSize();
		const float W = static_cast<float>(Tamano.X);
		const float H = static_cast<float>(Tamano.Y);
		if (H == 0.0f || (W == Canvas->TamanoX && H == Canvas->TamanoY))
		{
			return;
		}
		Canvas->TamanoX = W;
		Canvas->TamanoY = H;
		Canvas->Motor.AnchoTotal = W;
		Canvas->Motor.AltoTotal = H;
		if (!RepintadoSuspendido)
		{
			AjustarCanvas(W, H, Canvas);
		}
		bCambio = true;
	};
	Mide(GrafCanvas);
	for (UGraficoCanvas* Panel : CanvasArray)
	{
		if (Panel)
		{
			Mide(Panel);
		}
	}
	if (bCambio)
	{
		if (!RepintadoSuspendido && GrafCanvas->Motor.Datos)
		{
			GrafCanvas->Motor.Recalcula(1);
		}
		if (!ModoTecnico)
		{
			Repintar();
		}
	}
	const float Ahora = AhoraMundo();
	if (Ahora > HoraRaton + 0.5f)
	{
		TerminaHover(Ahora);
	}
	bool bDestello = false;
	if (FilaCotizacion)
	{
		bool bQuitado = false;
		for (float& Fin : FilaCotizacion->FinesFlash)
		{
			if (Fin != 0.0f && Ahora > Fin)
			{
				Fin = 0.0f;
				bQuitado = true;
			}
			bDestello |= Fin != 0.0f;
		}
		if (bQuitado)
		{
			FilaCotizacion->RepintaColores();
		}
	}
	// Frames keep coming only while a hover or a flash has to end; an idle pane lets the loop rest.
	const bool bHover = GrafCanvas->CursorXimg && GrafCanvas->CursorXimg->GetVisibility() == ESlateVisibility::Visible;
	bTicksEveryFrame = bHover || bDestello;
}

void UUserWidGrafico::TerminaHover(float Ahora)
{
	UImage* Linea = GrafCanvas->CursorXimg;
	if (!Linea || Linea->GetVisibility() != ESlateVisibility::Visible)
	{
		HoraRaton = Ahora;
		return;
	}
	FGraficoMotor& M = GrafCanvas->Motor;
	M.BarraRaton = -1;
	M.BarraRatonAnterior = -1;
	static const TCHAR* const Marcas[] = {
	    TEXT("CursorXimg"), TEXT("CursorYimg"), TEXT("BorderDifCursor"), TEXT("BorderUltiCursor"), TEXT("BorderHoraGra")};
	for (const TCHAR* Nombre : Marcas)
	{
		ShellUtil::Visibilidad(GrafCanvas, Nombre, ESlateVisibility::Hidden);
		for (UGraficoCanvas* Panel : CanvasArray)
		{
			ShellUtil::Visibilidad(Panel, Nombre, ESlateVisibility::Collapsed);
		}
	}
	if (ModoMalla)
	{
		for (const TCHAR* Nombre : {TEXT("ButInfo1"), TEXT("ButChat"), TEXT("ButTicks")})
		{
			ShellUtil::Visibilidad(GrafCanvas, Nombre, ESlateVisibility::Collapsed);
		}
	}
}

void UUserWidGrafico::PonerTamanoGrafico(int32 Ancho, int32 Alto, int32 Marca)
{
	if (Ancho == 0)
	{
		return;
	}
	if (!ModoMalla)
	{
		AltoPanel = Alto;
	}
	AnchoPanel = Ancho - 12;
	DesplazamientoGrafico = FVector2D(0, 0);
	if (USizeBox* Caja = ShellUtil::Hijo<USizeBox>(this, TEXT("SizeBoxGrafico")))
	{
		Caja->SetHeightOverride(static_cast<float>(Alto));
		Caja->SetWidthOverride(static_cast<float>(AnchoPanel));
	}
	const ESlateVisibility Bordes = static_cast<float>(Ancho) / Escala() > 499.0f ? ESlateVisibility::Visible : ESlateVisibility::Collapsed;
	for (const TCHAR* Nombre : {TEXT("Border_1"), TEXT("Border_3"), TEXT("Border_5"), TEXT("Border_269"), TEXT("Border_7")})
	{
		ShellUtil::Visibilidad(this, Nombre, Bordes);
	}
}

void UUserWidGrafico::AjustarCanvas(float Ancho, float Alto, UGraficoCanvas* Canvas)
{
	if (!Canvas)
	{
		return;
	}
	FGraficoMotor& M = Canvas->Motor;
	const float S = Escala();
	M.AnchoTotal = Ancho;
	M.AltoTotal = Alto;
	M.EscalaTexto = S;
	M.AnchoEscala = static_cast<int32>(S * 54.0f);
	const float H = FMath::Max(Alto, 10.0f);
	const float W = FMath::Max(Ancho, 10.0f);
	float Cabecera = FMath::Max(W - 54.0f, 10.0f);
	const ESlateVisibility Info = M.PanelIndicador || H > 169.0f ? ESlateVisibility::Visible : ESlateVisibility::Collapsed;
	if (Canvas->ImageInfo)
	{
		Canvas->ImageInfo->SetVisibility(Info);
	}
	if (M.PanelIndicador)
	{
		M.MargenSuperior = 0;
		Cabecera = 140.0f;
	}
	else
	{
		M.MargenSuperior = H > 169.0f ? static_cast<int32>(S * 18.0f) : 0;
	}
	M.EstadoArrastre = 0;
	const auto Redimensiona = [](UCanvasRenderTarget2D* T, float X, float Y)
	{
		if (T)
		{
			T->ResizeTarget(static_cast<uint32>(X), static_cast<uint32>(Y));
		}
	};
	Redimensiona(Canvas->CanvasGrafico, S * W, S * H);
	Redimensiona(Canvas->CanvasRender, S * W, S * H);
	Redimensiona(Canvas->CanvasRenderBorderTop, S * Cabecera, S * 18.0f);
	const auto Tamano = [Canvas](const TCHAR* Nombre, float X, float Y)
	{
		UWidget* Hijo = ShellUtil::Hijo(Canvas, Nombre);
		if (UCanvasPanelSlot* Ranura = Hijo ? Cast<UCanvasPanelSlot>(Hijo->Slot) : nullptr)
		{
			Ranura->SetSize(FVector2D(X, Y));
		}
	};
	Tamano(TEXT("CursorXimg"), 1.0f, H - static_cast<float>(M.MargenSuperior) / S);
	Tamano(TEXT("CursorYimg"), W - 54.0f, 1.0f);
	Tamano(TEXT("ImageInfo"), Cabecera, 18.0f);
	Tamano(TEXT("ImageGraf"), W, H);
	Tamano(TEXT("BorderGrafico"), W, H);
}

void UUserWidGrafico::VerInformacion(int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("VerInformacion %d"), Modo));
	CierraMenu(TEXT("MenuAnchorConfiGra"));
	UVerticalBox* Lista = Cast<UVerticalBox>(CajaLista);
	if (!Lista)
	{
		return;
	}
	// The panel comes with the pane's layout; its first showing moves it beside the chart.
	if (UWidget* Caja = ShellUtil::Hijo(this, TEXT("SizeBoxInfor")); Caja && Caja->GetParent() != Lista)
	{
		Caja->RemoveFromParent();
		Caja->SetVisibility(ESlateVisibility::Visible);
		if (UVerticalBoxSlot* Ranura = Lista->AddChildToVerticalBox(Caja))
		{
			Ranura->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
		}
		if (GraficoInfor)
		{
			GraficoInfor->ButIndicadores();
			GraficoInfor->PonerFormatoDark(GrafCanvas ? GrafCanvas->Motor.FormatoDark : 0);
		}
		if (Modo == 0)
		{
			RehacerListaIndicadores();
		}
	}
	// Modes 1 and 2 always show the panel, on a tab that is not built yet.
	const bool bVisible = Modo != 0 || Lista->GetVisibility() != ESlateVisibility::Visible;
	Lista->SetVisibility(bVisible ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
	PanelMostrado = true;
	// The button shows which way the panel moves next.
	const TCHAR* Icono = bVisible ? TEXT("/Game/Geometry/Logos/right_panel_open_24dp.right_panel_open_24dp")
	                              : TEXT("/Game/Geometry/Logos/left_panel_open_24dp.left_panel_open_24dp");
	if (UImage* Imagen = ShellUtil::Hijo<UImage>(this, TEXT("ImageOpenCarpeta")))
	{
		Imagen->SetBrushResourceObject(LoadObject<UTexture2D>(nullptr, Icono));
	}
}

// ---------------------------------------------------------------------------------------------
// Periods, intervals and chart types

void UUserWidGrafico::MarcarBotonPeriodo(UButton* Boton)
{
	PintaBotonesPeriodo(Boton);
	if (!Boton)
	{
		return;
	}
	if (UScrollBox* Tira = ShellUtil::Hijo<UScrollBox>(this, TEXT("ScrollBoxTiempo")))
	{
		Tira->ScrollWidgetIntoView(Boton, true, 2);
	}
}

void UUserWidGrafico::PintaPeriodos()
{
	UButton* Marcado = nullptr;
	for (const FBotonPeriodo& P : BotonesPeriodo)
	{
		if (UButton* B = ShellUtil::Hijo<UButton>(this, P.Boton); B && B->GetStyle().Normal.DrawAs == ESlateBrushDrawType::RoundedBox)
		{
			Marcado = B;
		}
	}
	PintaBotonesPeriodo(Marcado);
}

void UUserWidGrafico::PintaBotonesPeriodo(UButton* Marcado)
{
	const bool bOscuro = GrafCanvas && GrafCanvas->Motor.FormatoDark == 1;
	const FLinearColor Fondo = bOscuro ? FLinearColor(0.027f, 0.046f, 0.077f, 1.0f) : FLinearColor(0.727f, 0.746f, 0.777f, 1.0f);
	const FLinearColor Letra = bOscuro ? FLinearColor(1, 1, 1, 1) : FLinearColor(0, 0, 0, 1);
	const auto Pinta = [](UButton* B, const FLinearColor& Color, bool bMarcado)
	{
		FButtonStyle Estilo = B->GetStyle();
		for (FSlateBrush* Brocha : {&Estilo.Normal, &Estilo.Hovered, &Estilo.Pressed})
		{
			Brocha->TintColor = FSlateColor(Color);
			Brocha->DrawAs = bMarcado ? ESlateBrushDrawType::RoundedBox : ESlateBrushDrawType::Image;
		}
		B->SetStyle(Estilo);
	};
	for (const FBotonPeriodo& P : BotonesPeriodo)
	{
		if (UButton* B = ShellUtil::Hijo<UButton>(this, P.Boton))
		{
			Pinta(B, Fondo, false);
		}
		if (UTextBlock* T = ShellUtil::Hijo<UTextBlock>(this, P.Texto))
		{
			T->SetColorAndOpacity(FSlateColor(Letra));
		}
	}
	if (Marcado)
	{
		Pinta(Marcado, FLinearColor(0.4f, 0.4f, 0.77f, 1.0f), true);
	}
}

void UUserWidGrafico::PulsaPeriodo(int32 Indice)
{
	if (Indice < 0 || Indice >= NumBotonesPeriodo)
	{
		return;
	}
	const FBotonPeriodo& P = BotonesPeriodo[Indice];
	Llamadas.Add(FString(TEXT("Periodo ")) + P.Boton);
	MarcarBotonPeriodo(ShellUtil::Hijo<UButton>(this, P.Boton));
	if (P.bIntradia)
	{
		PedirIntradia(P.Codigo);
	}
	else
	{
		PedirHistorico(P.Codigo);
	}
}

void UUserWidGrafico::OnBut1H() { PulsaPeriodo(0); }
void UUserWidGrafico::OnBut1D() { PulsaPeriodo(1); }
void UUserWidGrafico::OnBut2D() { PulsaPeriodo(2); }
void UUserWidGrafico::OnBut5D() { PulsaPeriodo(3); }
void UUserWidGrafico::OnBut15D() { PulsaPeriodo(4); }
void UUserWidGrafico::OnBut30D() { PulsaPeriodo(5); }
void UUserWidGrafico::OnBut60D() { PulsaPeriodo(6); }
void UUserWidGrafico::OnBut6M() { PulsaPeriodo(7); }
void UUserWidGrafico::OnButA() { PulsaPeriodo(8); }
void UUserWidGrafico::OnBut1A() { PulsaPeriodo(9); }
void UUserWidGrafico::OnBut2A() { PulsaPeriodo(10); }
void UUserWidGrafico::OnBut5A() { PulsaPeriodo(11); }
void UUserWidGrafico::OnBut10A() { PulsaPeriodo(12); }
void UUserWidGrafico::OnButALL() { PulsaPeriodo(13); }

void UUserWidGrafico::ComboTiempo(FString Item, ESelectInfo::Type Tipo)
{
	for (int32 I = 0; I < NumBotonesPeriodo; ++I)
	{
		// Items compare without regard to case, as texts do.
		if (BotonesPeriodo[I].Item && Item == BotonesPeriodo[I].Item)
		{
			PulsaPeriodo(I);
			return;
		}
	}
}

void UUserWidGrafico::AplicarTextoTiempo(const FString& Texto)
{
	static const std::pair<const TCHAR*, int32> Intervalos[] = {{TEXT("1 M"), 1}, {TEXT("2 M"), 2}, {TEXT("5 M"), 5}, {TEXT("15 M"), 15},
	    {TEXT("30 M"), 30}, {TEXT("1 H"), 60}, {TEXT("2 H"), 120}, {TEXT("4 H"), 240}};
	static const std::pair<const TCHAR*, int32> Periodos[] = {{TEXT("Dia"), 1}, {TEXT("Semana"), 2}, {TEXT("Mes"), 3}};
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	FDatosGrafico& D = *GrafCanvas->Motor.Datos;
	for (const auto& [Nombre, Minutos] : Intervalos)
	{
		if (Texto == Nombre)
		{
			D.Intervalo = Minutos;
		}
	}
	for (const auto& [Nombre, Periodo] : Periodos)
	{
		if (Texto == Nombre)
		{
			D.Periodo = Periodo;
		}
	}
	GrafCanvas->Motor.Recalcula(0);
}

void UUserWidGrafico::SelectTiempo(FString Item, ESelectInfo::Type Tipo)
{
	AplicarTextoTiempo(Item);
	RecalcularIndicadores();
}

namespace
{
	const std::pair<const TCHAR*, int32> ItemsTipo[] = {
	    {TEXT("Linea"), 0}, {TEXT("Velas"), 2}, {TEXT("Area"), 4}, {TEXT("Heiken Ashi"), 5}};
}

void UUserWidGrafico::SelectLinea(FString Item, ESelectInfo::Type Tipo)
{
	if (!GrafCanvas || bComboSiguiendo)
	{
		return;
	}
	for (const auto& [Nombre, Codigo] : ItemsTipo)
	{
		if (Item == Nombre)
		{
			GrafCanvas->Motor.TipoGrafico = Codigo;
		}
	}
	Recalcular(1);
	Repintar();
}

void UUserWidGrafico::PonerPeriodo(int32 Periodo)
{
	if (UMenuAnchor* Menu = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuAnchorTiempo")))
	{
		Menu->Close();
	}
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	GrafCanvas->Motor.Datos->Periodo = Periodo;
	GrafCanvas->Motor.Recalcula(0);
	RecalcularIndicadores();
	PonerTextoTiempo();
}

void UUserWidGrafico::PonerIntervalo(int32 Minutos)
{
	if (UMenuAnchor* Menu = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuAnchorTiempo")))
	{
		Menu->Close();
	}
	if (!GrafCanvas || !GrafCanvas->Motor.Datos)
	{
		return;
	}
	GrafCanvas->Motor.Datos->Intervalo = Minutos;
	GrafCanvas->Motor.Recalcula(0);
	RecalcularIndicadores();
	PonerTextoTiempo();
}

void UUserWidGrafico::PonerTipoLinea(int32 Tipo)
{
	if (UMenuAnchor* Menu = ShellUtil::Hijo<UMenuAnchor>(this, TEXT("MenuAnchorLineas")))
	{
		Menu->Close();
	}
	if (!GrafCanvas)
	{
		return;
	}
	GrafCanvas->Motor.TipoGrafico = Tipo;
	Recalcular(1);
	Repintar();
	PonerIconoTipo();
	GuardarDefecto();
}

void UUserWidGrafico::ButListaLineas1()
{
	if (!GrafCanvas)
	{
		return;
	}
	static const std::pair<int32, int32> Ciclo[] = {{0, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}};
	for (const auto& [Desde, Hacia] : Ciclo)
	{
		if (GrafCanvas->Motor.TipoGrafico == Desde)
		{
			PonerTipoLinea(Hacia);
			return;
		}
	}
}

FString UUserWidGrafico::TextoTiempo(const FDatosGrafico& Datos)
{
	if (Datos.Historico == 0)
	{
		static const std::pair<int32, const TCHAR*> Intervalos[] = {{1, TEXT("1M")}, {2, TEXT("2M")}, {5, TEXT("5M")}, {10, TEXT("10M")},
		    {15, TEXT("15M")}, {30, TEXT("30M")}, {60, TEXT("1H")}, {120, TEXT("2H")}, {240, TEXT("4H")}};
		for (const auto& [Minutos, Texto] : Intervalos)
		{
			if (Datos.Intervalo == Minutos)
			{
				return Texto;
			}
		}
		return FString();
	}
	static const TCHAR* const Periodos[] = {TEXT("1D"), TEXT("S"), TEXT("M")};
	return Datos.Periodo >= 1 && Datos.Periodo <= 3 ? FString(Periodos[Datos.Periodo - 1]) : FString();
}

const TCHAR* UUserWidGrafico::IconoTipo(int32 Tipo)
{
	switch (Tipo)
	{
	case 0:
	case 3: return TEXT("/Game/Geometry/Logos/show_chart_24dp.show_chart_24dp");
	case 2: return TEXT("/Game/Geometry/Logos/candlestick_chart_24dp.candlestick_chart_24dp");
	case 4: return TEXT("/Game/Geometry/Logos/area_chart_24dp.area_chart_24dp");
	case 5: return TEXT("/Game/Geometry/Meshes/Icons/ToolsGraHeiken.ToolsGraHeiken");
	default: return nullptr;
	}
}

void UUserWidGrafico::PonerTextoTiempo()
{
	if (GrafCanvas && GrafCanvas->Motor.Datos)
	{
		const FString Texto = TextoTiempo(*GrafCanvas->Motor.Datos);
		// A bar size without a label leaves the one shown.
		if (!Texto.IsEmpty())
		{
			ShellUtil::PonTexto(this, TEXT("TextBlockTiempo"), Texto);
		}
	}
	PonerIconoTipo();
}

void UUserWidGrafico::PonerComboTipo()
{
	UComboBoxString* Combo = ShellUtil::Hijo<UComboBoxString>(this, TEXT("ComboBoxLineas"));
	if (!Combo || !GrafCanvas)
	{
		return;
	}
	const TCHAR* Item = nullptr;
	for (const auto& [Nombre, Codigo] : ItemsTipo)
	{
		if (GrafCanvas->Motor.TipoGrafico == Codigo)
		{
			Item = Nombre;
		}
	}
	bComboSiguiendo = true;
	if (Item)
	{
		Combo->SetSelectedOption(Item);
	}
	else
	{
		Combo->ClearSelection();
	}
	bComboSiguiendo = false;
}

void UUserWidGrafico::PonerIconoTipo()
{
	// The combo names the type the icon shows.
	PonerComboTipo();
	const TCHAR* Ruta = GrafCanvas ? IconoTipo(GrafCanvas->Motor.TipoGrafico) : nullptr;
	UTexture2D* Icono = Ruta ? LoadObject<UTexture2D>(nullptr, Ruta) : nullptr;
	if (!Icono)
	{
		return;
	}
	for (const TCHAR* Nombre : {TEXT("ImageLineasBut"), TEXT("ImageLineasBut_2")})
	{
		if (UImage* Imagen = ShellUtil::Hijo<UImage>(this, Nombre); Imagen && Imagen->GetBrush().GetResourceObject() != Icono)
		{
			Imagen->SetBrushResourceObject(Icono);
		}
	}
}

// ---------------------------------------------------------------------------------------------
// Header and menu commands

void UUserWidGrafico::AbreMenu(const TCHAR* Nombre, bool bFoco)
{
	if (Cerrado)
	{
		return;
	}
	UMenuAnchor* A = Ancla(Nombre);
	UZendavoGameInstance* J = Juego();
	if (A && J)
	{
		J->GraficoMenu = this;
		A->Open(bFoco);
	}
}

void UUserWidGrafico::CierraMenu(const TCHAR* Nombre)
{
	if (UMenuAnchor* A = Ancla(Nombre))
	{
		A->Close();
	}
}

void UUserWidGrafico::ButAplicar()
{
	Llamadas.Add(TEXT("ButAplicar"));
	AGraficoStockActor* Objeto = ActorGrafico.Get();
	if (Cerrado || !Objeto || !GrafCanvas)
	{
		return;
	}
	Objeto->AplicaConfiguracion(&GrafCanvas->Motor);
}

void UUserWidGrafico::ButInfo() { VerInformacion(0); }

void UUserWidGrafico::ButListaTiempo() { AbreMenu(TEXT("MenuAnchorTiempo"), true); }

void UUserWidGrafico::ButListaLineas()
{
	if (!Cerrado)
	{
		CerrarMenuDibujo(0);
	}
	AbreMenu(TEXT("MenuAnchorLineas"), true);
}

void UUserWidGrafico::ButListaConfi()
{
	if (!Cerrado)
	{
		CerrarMenuDibujo(0);
	}
	AbreMenu(TEXT("MenuAnchorConfi"), true);
}

void UUserWidGrafico::ButListaDibujo()
{
	if (!Cerrado)
	{
		CerrarMenuDibujo(0);
	}
	AbreMenu(TEXT("MenuDibujo"), true);
}

void UUserWidGrafico::ButConfigurar() { AbreMenu(TEXT("MenuAnchorConfiGra"), true); }

void UUserWidGrafico::ButCompartir()
{
	if (Cerrado)
	{
		return;
	}
	// Opened afresh, so the dialog reads what to share at its construction.
	CierraMenu(TEXT("MenuDibujoCompartir"));
	TipoCompartir = 0;
	AbreMenu(TEXT("MenuDibujoCompartir"), false);
}

void UUserWidGrafico::CompartirConfiguracion()
{
	if (Cerrado)
	{
		return;
	}
	CierraMenu(TEXT("MenuDibujoCompartir"));
	TipoCompartir = 1;
	AbreMenu(TEXT("MenuDibujoCompartir"), false);
	CierraMenu(TEXT("MenuAnchorConfiGra"));
}

void UUserWidGrafico::CerrarMenuConfi()
{
	if (Cerrado)
	{
		return;
	}
	GuardarDefecto();
	CierraMenu(TEXT("MenuAnchorConfi"));
}

void UUserWidGrafico::CerrarMenuCompartir() { CierraMenu(TEXT("MenuDibujoCompartir")); }

void UUserWidGrafico::ButFullSize()
{
	if (Cerrado)
	{
		return;
	}
	const AHUDZendavo* H = Juego() ? Juego()->HUD.Get() : nullptr;
	const double Ancho = H ? H->TamanoViewport.X / Escala() : 0.0;
	UUserWidgetVetana* Marco = VentanaPadre;
	if (PantallaCompleta == 0)
	{
		PantallaCompleta = 1;
		ShellUtil::Visibilidad(this, TEXT("HorizontalBoxCotiza"), ESlateVisibility::Collapsed);
		if (Marco)
		{
			if (Marco->Geometria.IsMaxiMini != 1)
			{
				Marco->Maximizar();
			}
			ShellUtil::Visibilidad(Marco, TEXT("BoxCabecera"), ESlateVisibility::Collapsed);
			if (Ancho < 700.0)
			{
				ShellUtil::Visibilidad(Marco, TEXT("BoxAbajo"), ESlateVisibility::Collapsed);
			}
		}
		return;
	}
	PantallaCompleta = 0;
	ShellUtil::Visibilidad(this, TEXT("HorizontalBoxCotiza"), ESlateVisibility::Visible);
	if (Marco)
	{
		ShellUtil::Visibilidad(Marco, TEXT("BoxCabecera"), ESlateVisibility::Visible);
		if (Ancho > 700.0)
		{
			ShellUtil::Visibilidad(Marco, TEXT("BoxAbajo"), ESlateVisibility::Visible);
		}
	}
}

void UUserWidGrafico::ButGrafico()
{
	UZendavoGameInstance* J = Juego();
	AHUDZendavo* H = J ? J->HUD.Get() : nullptr;
	if (Cerrado || !H)
	{
		return;
	}
	// A copy: the new window may be this very pane's frame brought forward.
	const FDatosGrafico Valor = GrafCanvas && GrafCanvas->Motor.Datos ? *GrafCanvas->Motor.Datos : DatosValor;
	H->AbrirGrafico(nullptr, &Valor, -1, 0);
}

void UUserWidGrafico::ButLArge()
{
	if (Cerrado)
	{
		return;
	}
	FormatoGrande = FormatoGrande == 1 ? 0 : 1;
	ShellUtil::PonTexto(this, TEXT("TextButLarge"), FormatoGrande == 1 ? TEXT("Small") : TEXT("Large"));
	PonerTamanoTexto();
}

void UUserWidGrafico::PonerTamanoTexto()
{
	if (GraficoInfor)
	{
		GraficoInfor->PonerFormatoLarge(FormatoGrande);
	}
	if (FilaCotizacion)
	{
		FilaCotizacion->TamanoModo = FormatoGrande;
		FilaCotizacion->AplicaTamano();
	}
}

void UUserWidGrafico::VerMenuPrincipal(int32 Modo)
{
	Llamadas.Add(FString::Printf(TEXT("VerMenuPrincipal %d"), Modo));
	const ESlateVisibility Visible = ESlateVisibility::Visible;
	const ESlateVisibility Plegado = ESlateVisibility::Collapsed;
	MenuVisible = MenuVisible == 1 ? 0 : 1;
	for (const TCHAR* Nombre : {TEXT("BoxMenuPrin"), TEXT("HorizontalBoxAbajo")})
	{
		ShellUtil::Visibilidad(this, Nombre, MenuVisible == 1 ? Visible : Plegado);
	}
	if (Modo == 1 || ModoInicio)
	{
		ShellUtil::Visibilidad(this, TEXT("BoxMenuPrin"), Plegado);
		ShellUtil::Visibilidad(this, TEXT("ButConfigurar"), Plegado);
		for (const TCHAR* Nombre : {TEXT("HorizontalBoxAbajo"), TEXT("ButListaLineas1"), TEXT("ButGrafico")})
		{
			ShellUtil::Visibilidad(this, Nombre, Visible);
		}
	}
}

void UUserWidGrafico::PonVeoCotizacion(int32 Veo)
{
	if (GrafCanvas)
	{
		GrafCanvas->Motor.VeoCotizacion = Veo;
	}
	if (FilaCotizacion)
	{
		FilaCotizacion->VeoCotizacion = Veo;
		FilaCotizacion->AplicaDisposicion(Veo, 1);
	}
}

void UUserWidGrafico::ActivarModoMalla() { PonVeoCotizacion(1); }

void UUserWidGrafico::DesactivarModoMalla() { PonVeoCotizacion(0); }

FEventReply UUserWidGrafico::OnMouseWh(FGeometry MyGeometry, const FPointerEvent& MouseEvent)
{
	if (!Cerrado && GrafCanvas)
	{
		GrafCanvas->Motor.Zoom(static_cast<int32>(MouseEvent.GetWheelDelta()), 0);
	}
	return FEventReply(false);
}

FReply UUserWidGrafico::NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
	return OnMouseWh(InGeometry, InMouseEvent).NativeReply;
}
